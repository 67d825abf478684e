/*
 * Checks the array list: records indexed from 0 and looked up by negative whole-number ids, the
 * two identity arrays made at start-up, deletion, arrays held in a part's slots, resizing, shape
 * and size checks, zeroed storage, the wrapping change counter, the CRC-32 checksum, and cell
 * bounds messages with their per-operation limit. Ids count down from -999000000 and each new
 * array takes the next one. Deletions shift indices, but ids are kept and never reused. Each test
 * resets the list, reinitialises it and clears posted messages, so records 0 and 1 are the
 * identity arrays.
 */
#include "arrays/arraylist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "support/crc32.h"
#include "toolkit/xvt_test.h"

namespace {

// Keeps only error messages, in posting order.
std::vector<std::string> Errors() {
  std::vector<std::string> out;
  for (const XvtTestMessage& m : xvt_test_messages())
    if (m.kind == XVT_MSG_ERROR) out.push_back(m.text);
  return out;
}

class ArrayListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ArrayListResetForTests();
    ASSERT_TRUE(ArrayListInit());
    xvt_test_clear_messages();
    // Two blank parts: part 0 for the slot tests and part 1 to carry nested parts.
    parts_.assign(2, Part{});
  }
  // Returns the new record's index, or -1 when the shape is refused.
  static int Make(std::vector<int32_t> sizes, const char* codes) {
    return ArrayNew(static_cast<int>(std::strlen(codes)), static_cast<int>(sizes.size()),
                    sizes.data(), codes);
  }
  // Creates an array and stores its id in the given slot of part 0.
  bool MakeInSlot(int slot, std::vector<int32_t> sizes, const char* codes) {
    return ArrayNewPartArray(parts_.data(), 0, slot, static_cast<int>(std::strlen(codes)),
                             static_cast<int>(sizes.size()), sizes.data(), codes);
  }
  std::vector<Part> parts_;
};

TEST_F(ArrayListTest, IdentityArraysExistFromStartUp) {
  uint32_t t = 99;
  ASSERT_TRUE(ArrayFind(-999000000.0, &t));
  EXPECT_EQ(t, 0u);
  ASSERT_TRUE(ArrayFind(-999000001.0, &t));
  EXPECT_EQ(t, 1u);
  EXPECT_FALSE(IsArray(-999000002.0));
  EXPECT_FALSE(IsArray(-998999999.0));
  for (int t2 : {0, 1}) {
    EXPECT_EQ(ArrayRecordAt(t2).changeCount, 1);
    EXPECT_EQ(ArrayRecordAt(t2).checksum, 0u);
  }
  // Index 0 is a 3 by 3 identity (ones at 0, 4, 8) and index 1 a 4 by 4 one (ones at 0, 5, 10,
  // 15).
  EXPECT_EQ(ArrayRecordAt(0).elementCount, 9);
  for (int e = 0; e < 16; ++e) EXPECT_EQ(ArrayGetValue(1, e, 0), e % 5 == 0 ? 1.0 : 0.0);
  for (int e = 0; e < 9; ++e) EXPECT_EQ(ArrayGetValue(0, e, 0), e % 4 == 0 ? 1.0 : 0.0);
  // The first new array takes index 2 and id -999000002.
  EXPECT_EQ(Make({2}, "D"), 2);
  EXPECT_TRUE(IsArray(-999000002.0));
}

TEST_F(ArrayListTest, LookupRejectsNonIds) {
  // Zero, NOVALUE, NaN, a fraction, the next unused id and a positive value are all rejected.
  for (double v : {0.0, NOVALUE, std::nan(""), -999000000.5, -999000003.0, 5.0})
    EXPECT_FALSE(IsArray(v)) << v;
  uint32_t t = 7;
  EXPECT_FALSE(ArrayFind(-999000005.0, &t));
  EXPECT_EQ(t, 7u);  // untouched on failure
}

TEST_F(ArrayListTest, StaleCachedIndexStillFindsTheRecord) {
  Make({1}, "D");
  Make({1}, "D");
  // t is taken as a starting guess; wrong or out-of-range guesses still find index 3.
  for (uint32_t cached : {0u, 3u, 1000u, 0xFFFFFFFFu}) {
    uint32_t t = cached;
    ASSERT_TRUE(ArrayFind(-999000003.0, &t));
    EXPECT_EQ(t, 3u);
  }
}

TEST_F(ArrayListTest, DeletedIdsNameNothingAndAreNeverReused) {
  Make({2}, "D");  // -999000002 at index 2
  Make({2}, "L");  // -999000003 at index 3
  Make({2}, "F");  // -999000004 at index 4
  // Deleting index 2 moves later records down one index but keeps their ids.
  ArrayDelete(2);
  EXPECT_FALSE(IsArray(-999000002.0));
  uint32_t t = 0;
  ASSERT_TRUE(ArrayFind(-999000003.0, &t));
  EXPECT_EQ(t, 2u);
  ASSERT_TRUE(ArrayFind(-999000004.0, &t));
  EXPECT_EQ(t, 3u);
  // The new array gets -999000005, not the freed -999000002.
  EXPECT_EQ(Make({1}, "D"), 4);
  EXPECT_EQ(ArrayRecordAt(4).id, -999000005.0);
}

TEST_F(ArrayListTest, DeletingIndexZeroMovesTheOthersDown) {
  // An identity array can be deleted too; the other start-up array moves to index 0.
  ArrayDelete(0);
  Make({1}, "D");
  uint32_t t = 0;
  ASSERT_TRUE(ArrayFind(-999000001.0, &t));
  EXPECT_EQ(t, 0u);
  ASSERT_TRUE(ArrayFind(-999000002.0, &t));
  EXPECT_EQ(t, 1u);
}

TEST_F(ArrayListTest, NewPartArrayIntoFreeSlotKeepsOthers) {
  ASSERT_TRUE(MakeInSlot(0, {3}, "D"));
  ASSERT_TRUE(MakeInSlot(1, {3}, "D"));
  const double a = parts_[0].arraySlots[0];
  const double b = parts_[0].arraySlots[1];
  // Filling a free slot leaves the part's other arrays alive.
  ASSERT_TRUE(MakeInSlot(2, {3}, "D"));
  EXPECT_TRUE(IsArray(a));
  EXPECT_TRUE(IsArray(b));
  EXPECT_TRUE(IsArray(parts_[0].arraySlots[2]));
}

TEST_F(ArrayListTest, NewPartArrayIntoUsedSlotFreesAllTheParts) {
  ASSERT_TRUE(MakeInSlot(0, {3}, "D"));
  ASSERT_TRUE(MakeInSlot(1, {3}, "D"));
  ASSERT_TRUE(MakeInSlot(2, {3}, "D"));
  const double old[3] = {parts_[0].arraySlots[0], parts_[0].arraySlots[1],
                         parts_[0].arraySlots[2]};
  // Writing into a slot that already holds an array deletes every array of the part and zeroes
  // their slots; the list then holds the two identity arrays and the new one.
  ASSERT_TRUE(MakeInSlot(0, {4}, "L"));
  for (double id : old) EXPECT_FALSE(IsArray(id));
  EXPECT_EQ(parts_[0].arraySlots[1], 0.0);
  EXPECT_EQ(parts_[0].arraySlots[2], 0.0);
  EXPECT_EQ(ArrayElementCount(parts_[0].arraySlots[0]), 4);
  EXPECT_EQ(ArrayListCount(), 3);
}

TEST_F(ArrayListTest, NewPartArrayFailuresChangeNothingOrLeaveSlotsEmpty) {
  const int32_t sizes[1] = {3};
  // Slot 16 is refused before anything is created.
  EXPECT_FALSE(ArrayNewPartArray(parts_.data(), 0, 16, 1, 1, sizes, "D"));
  EXPECT_EQ(ArrayListCount(), 2);
  ASSERT_TRUE(MakeInSlot(0, {3}, "D"));
  ASSERT_TRUE(MakeInSlot(1, {3}, "D"));
  // The unknown code fails after the part's arrays were freed, so both slots end up empty rather
  // than holding the old ids.
  EXPECT_FALSE(MakeInSlot(0, {3}, "Q"));
  EXPECT_EQ(parts_[0].arraySlots[0], 0.0);
  EXPECT_EQ(parts_[0].arraySlots[1], 0.0);
  EXPECT_EQ(ArrayListCount(), 2);
}

TEST_F(ArrayListTest, FreePartArraysLeavesNonArraySlotValues) {
  ASSERT_TRUE(MakeInSlot(0, {3}, "D"));
  parts_[0].arraySlots[5] = 42.0;
  parts_[0].arraySlots[6] = -999000777.0;
  // Only slots holding live array ids are freed and zeroed; a plain number and an id-like value
  // naming no array are kept.
  EXPECT_TRUE(ArrayFreePartArrays(parts_.data(), 0));
  EXPECT_EQ(parts_[0].arraySlots[0], 0.0);
  EXPECT_EQ(parts_[0].arraySlots[5], 42.0);
  EXPECT_EQ(parts_[0].arraySlots[6], -999000777.0);
  EXPECT_EQ(ArrayListCount(), 2);
}

TEST_F(ArrayListTest, ResizeOfLastDimensionKeepsCellsAndLabels) {
  ASSERT_TRUE(MakeInSlot(0, {4, 5}, "Dt"));
  const double id = parts_[0].arraySlots[0];
  int t = ArrayIndexOf(id);
  for (int e = 0; e < 20; ++e) {
    ArraySetValue(t, e, 0, e + 0.5);
    ArraySetValue(t, e, 1, e);
  }
  ArraySetParameterLabels(id, "X\tName");
  ArrayChanged(t);
  const uint16_t counter = ArrayRecordAt(t).changeCount;
  const uint32_t checksum = ArrayRecordAt(t).checksum;
  const int32_t sizes[2] = {4, 7};
  // Growing only the last dimension with the same codes keeps cells, labels, change count and
  // checksum, and new numeric cells are zero.
  ASSERT_TRUE(ArrayResizePartArray(parts_.data(), 0, 0, 2, 2, sizes, "Dt"));
  t = ArrayIndexOf(id);
  const ArrayRecord& r = ArrayRecordAt(t);
  EXPECT_EQ(r.elementCount, 28);
  EXPECT_EQ(r.changeCount, counter);
  EXPECT_EQ(r.checksum, checksum);
  EXPECT_STREQ(r.parameterLabels[0].text, "X");
  for (int e = 0; e < 20; ++e) EXPECT_EQ(ArrayGetValue(t, e, 0), e + 0.5);
  for (int e = 20; e < 28; ++e) {
    EXPECT_EQ(ArrayGetValue(t, e, 0), 0.0);
    EXPECT_STREQ(ArrayTextCell(t, e, 1), "0");
  }
}

TEST_F(ArrayListTest, OtherResizesRebuildTheRecord) {
  struct Case {
    std::vector<int32_t> sizes;
    const char* codes;
  };
  // Growing the first dimension, changing the type or changing the number of dimensions rebuilds
  // the record: same id, checksum 0, change count one higher, labels and cells cleared.
  for (const Case& c : {Case{{5, 5}, "D"}, Case{{4, 5}, "F"}, Case{{20}, "D"}}) {
    const int t = Make({4, 5}, "D");
    const double id = ArrayRecordAt(t).id;
    ArraySetValue(t, 0, 0, 9.0);
    ArraySetParameterLabels(id, "X");
    ArrayChanged(t);
    const uint16_t counter = ArrayRecordAt(t).changeCount;
    ASSERT_TRUE(ArrayResize(t, 1, static_cast<int>(c.sizes.size()), c.sizes.data(), c.codes));
    const ArrayRecord& r = ArrayRecordAt(t);
    EXPECT_EQ(r.id, id);
    EXPECT_EQ(r.checksum, 0u);
    EXPECT_EQ(r.changeCount, counter + 1);
    EXPECT_EQ(r.parameterLabels[0].text[0], 0);
    EXPECT_EQ(ArrayGetValue(t, 0, 0), 0.0);
  }
}

TEST_F(ArrayListTest, FailedResizeLeavesTheRecordWhole) {
  const int t = Make({4, 5}, "D");
  ArraySetValue(t, 3, 0, 7.0);
  // The cap counts bytes: 4 by 50 doubles need 1600.
  ArraySetSizeCap(1000);
  const int32_t grow[2] = {4, 50};
  EXPECT_FALSE(ArrayResize(t, 1, 2, grow, "D"));
  const int32_t rebuild[2] = {50, 5};
  // 50 by 5 doubles need 2000 bytes, so the rebuild path is refused as well.
  EXPECT_FALSE(ArrayResize(t, 1, 2, rebuild, "D"));
  EXPECT_FALSE(ArrayResize(t, 1, 2, grow, "?"));
  // After each refusal the old record is intact.
  EXPECT_EQ(ArrayRecordAt(t).elementCount, 20);
  EXPECT_EQ(ArrayGetValue(t, 3, 0), 7.0);
}

TEST_F(ArrayListTest, ShapesAreCheckedBeforeAllocating) {
  struct Case {
    std::vector<int32_t> sizes;
    const char* codes;
  };
  // A cap of 1 MiB.
  ArraySetSizeCap(int64_t{1} << 20);
  const Case refused[] = {
      {{65536, 65536}, "D"},          // element count beyond 32 bits
      {{1 << 20}, "D"},               // 8 MiB over the cap
      {{1 << 16, 1 << 16, 2}, "c"},   // products overflow 32-bit arithmetic
      {{-4, 5}, "D"},                 // negative size
      {{4}, "DQ"},                    // unknown code
  };
  for (const Case& c : refused) EXPECT_EQ(Make(c.sizes, c.codes), -1);
  EXPECT_EQ(ArrayListCount(), 2);
  // Refused shapes consume no id.
  EXPECT_EQ(ArrayNextId(), -999000002.0);
  // 131072 doubles take exactly 1 MiB, which is allowed.
  EXPECT_EQ(Make({1 << 17}, "D"), 2);  // exactly at the cap
  EXPECT_EQ(Make({0}, "D"), 3);        // empty arrays are allowed
  EXPECT_EQ(ArrayRecordAt(3).elementCount, 0);
}

TEST_F(ArrayListTest, NewCellsAreZeroBytes) {
  const int t = Make({100}, "Dz");
  // data holds one byte buffer per parameter; both start all zero.
  for (unsigned char b : ArrayRecordAt(t).data[0]) ASSERT_EQ(b, 0);
  for (unsigned char b : ArrayRecordAt(t).data[1]) ASSERT_EQ(b, 0);
}

TEST_F(ArrayListTest, ChangeCounterWrapsAfter30001) {
  const int t = Make({1}, "D");
  // Starts near the top so the wrap shows within five changes.
  ArrayRecordAt(t).changeCount = 29998;
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    ArrayChanged(t);
    seen.push_back(ArrayRecordAt(t).changeCount);
  }
  // After 30001 the counter goes to 0.
  EXPECT_EQ(seen, (std::vector<int>{29999, 30000, 30001, 0, 1}));
}

TEST_F(ArrayListTest, ChecksumCoversCountsFirstCodeDataAndLabels) {
  const int t = Make({2}, "cS");
  const double id = ArrayRecordAt(t).id;
  ArraySetValue(t, 0, 0, 1);
  ArraySetValue(t, 1, 0, 2);
  ArraySetValue(t, 0, 1, 0x0304);
  ArraySetValue(t, 1, 1, -1);
  ArraySetParameterLabels(id, "ab\tc");
  ArraySetDimensionLabels(id, "xy");
  EXPECT_EQ(ArrayChecksumOf(id), 0u);  // labels reach it only with ArrayChanged
  // CRC-32 from 0 over: parameter count 2 and dimension count 1 as two little-endian bytes each,
  // size 2 as four, only the first type code, then each parameter's cells followed by its label
  // characters with no terminator, then the dimension label characters; the 'S' cells 0x0304 and
  // -1 appear as 04 03 and FF FF.
  const uint8_t bytes[] = {2,   0,   1,   0,   2,    0,    0,    0,    'c',  1,  2,   'a',
                           'b', 0x04, 0x03, 0xFF, 0xFF, 'c', 'x', 'y'};
  const uint32_t expected = Crc32Update(0, bytes, sizeof bytes);
  // ArrayChanged returns the checksum it stores.
  EXPECT_EQ(ArrayChanged(t), expected);
  EXPECT_EQ(ArrayChecksumOf(id), expected);
  // A non-array has checksum 0.
  EXPECT_EQ(ArrayChecksumOf(5.0), 0u);
}

TEST_F(ArrayListTest, ChecksumMovesWithEveryCellChange) {
  const int t = Make({1000}, "D");
  const uint32_t first = ArrayChanged(t);
  // Even a change as small as 1e-300 in the last cell moves the checksum.
  ArraySetValue(t, 999, 0, 1e-300);
  EXPECT_NE(ArrayChanged(t), first);
}

TEST_F(ArrayListTest, ClearEmptiesTextAndZeroesNumbers) {
  const int t = Make({3}, "tF");
  const double id = ArrayRecordAt(t).id;
  for (int e = 0; e < 3; ++e) {
    ArraySetValue(t, e, 0, 12.5);
    ArraySetValue(t, e, 1, NOVALUE);
  }
  const uint16_t before = ArrayRecordAt(t).changeCount;
  // Clearing raises the change count once; text cells become empty and numeric cells, NOVALUE
  // included, become 0.
  ASSERT_TRUE(ArrayClear(id));
  EXPECT_FALSE(ArrayClear(3.0));
  for (int e = 0; e < 3; ++e) {
    EXPECT_STREQ(ArrayTextCell(t, e, 0), "");
    EXPECT_EQ(ArrayGetValue(t, e, 1), 0.0);
  }
  EXPECT_EQ(ArrayRecordAt(t).changeCount, before + 1);
}

TEST_F(ArrayListTest, CellCheckPostsTheSixMessages) {
  const int t = Make({3}, "DDD");
  struct Case {
    int t, e, p;
    const char* text;
  };
  // Each of the six bounds checks has its own message text.
  const Case cases[] = {
      {-2, 0, 0, "Memory Error: ArrayList of -2 < 0"},
      {9, 0, 0, "Memory Error: ArrayList of 9 > ArrayListCount"},
      {t, 0, -1, "Memory Error: parameter of -1 < 0"},
      {t, 0, 3, "Memory Error: parameter of 3 >= parameters"},
      {t, -1, 0, "Memory Error: element of -1 < 0"},
      {t, 3, 0, "Memory Error: element of 3 >= elementCount"},
  };
  for (const Case& c : cases) {
    xvt_test_clear_messages();
    // A refused read returns 0 and a refused write changes nothing, and each posts one message, so
    // every case yields two.
    EXPECT_EQ(ArrayGetValue(c.t, c.e, c.p), 0.0);
    ArraySetValue(c.t, c.e, c.p, 1.0);
    EXPECT_EQ(Errors(), (std::vector<std::string>{c.text, c.text}));
  }
  // None of the refused writes reached a cell.
  for (int e = 0; e < 3; ++e) EXPECT_EQ(ArrayGetValue(t, e, 0), 0.0);
}

TEST_F(ArrayListTest, AnOperationPostsAtMostOneMessage) {
  const int t = Make({3}, "D");
  {
    // Within a scope, nested scopes included, only the first of many bad accesses posts a message.
    ArrayOperationScope scope;
    for (int e = 0; e < 1000; ++e) ArraySetValue(t, e, 0, 1.0);
    {
      ArrayOperationScope inner;
      ArrayGetValue(t, 5000, 0);
    }
  }
  EXPECT_EQ(Errors().size(), 1u);
  // Outside any scope each access counts as its own operation.
  ArrayGetValue(t, 7, 0);  // a new operation may post again
  EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(ArrayListTest, ValidatePartSlotsNamesTheFirstBadSlot) {
  ASSERT_TRUE(MakeInSlot(0, {3}, "D"));
  // Two parts at level 0 with only live ids or empty slots pass.
  EXPECT_TRUE(ArrayValidatePartSlots(parts_.data(), 2, 0));
  std::vector<Part> inner(3, Part{});
  inner[2].arraySlots[4] = -999000050.0;
  // Validation walks into a part's interior parts, one level down.
  parts_[1].interior = inner.data();
  parts_[1].interiorCount = 3;
  EXPECT_FALSE(ArrayValidatePartSlots(parts_.data(), 2, 0));
  // The message gives the level, the interior part's index, the slot and the bad id.
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{"level 1 Part 2 id 4 has bad array -999000050"}));
}

TEST_F(ArrayListTest, TypeTableAndAccessors) {
  const char* codes = "DFLSCcstuvwxyz";
  const int sizes[] = {8, 4, 4, 2, 1, 1, 16, 32, 64, 128, 256, 512, 1024, 2048};
  // Each code's table index follows its position in the string, and its byte size matches.
  for (int i = 0; i < ARRAY_TYPE_COUNT; ++i) {
    EXPECT_EQ(ArrayTypeIndex(codes[i]), i);
    EXPECT_EQ(ArrayTypeSize(codes[i]), sizes[i]);
  }
  // An unknown code gives index 0, the same as 'D', so only its size 0 marks it as unknown.
  EXPECT_EQ(ArrayTypeIndex('?'), 0);
  EXPECT_EQ(ArrayTypeSize('?'), 0);
  EXPECT_STREQ(ArrayTypeTable[12].shortName, "Tx 1K");
  EXPECT_STREQ(ArrayTypeTable[2].longName, "Long Integer");
  const int t = Make({2, 3}, "Lw");
  EXPECT_TRUE(ArrayIsIntegerParameter(t, 0));
  EXPECT_FALSE(ArrayIsTextParameter(t, 0));
  // Non-text parameters have text length 0 and no text cell.
  EXPECT_EQ(ArrayTextLength(t, 0), 0);
  EXPECT_EQ(ArrayTextLength(t, 1), 256);
  EXPECT_EQ(ArrayTextCell(t, 0, 0), nullptr);
  // Text cells lie 256 bytes apart per element, so element 2 starts 512 bytes after element 0.
  EXPECT_EQ(ArrayTextCell(t, 2, 1) - ArrayTextCell(t, 0, 1), 512);
  EXPECT_EQ(ArrayDimensionSizeAt(t, 1), 3);
  EXPECT_EQ(ArrayTypeCodeAt(t, 1), 'w');
}

}  // namespace
