#include <gtest/gtest.h>

#include <cstdint>

#include "core/connectivity.h"
#include "core/parts_array.h"
#include "engine_fixture.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

using namespace vxtest;

namespace {

class PartsArray : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPartClasses();
    RegisterTestTypes();
  }
};

TEST_F(PartsArray, GrowingZeroFillsAndInitPartSetsOnlyTheMagic) {
  Part* parts = nullptr;
  int capacity = 0;
  SetPartsCapacity(&parts, &capacity, 2);
  ASSERT_NE(parts, nullptr);
  parts[1].type = 5;
  SetPartsCapacity(&parts, &capacity, 3);
  EXPECT_EQ(capacity, 3);
  EXPECT_EQ(parts[1].type, 5);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&parts[2]);
  bool allZero = true;
  for (size_t k = 0; k < sizeof(Part); ++k) allZero &= bytes[k] == 0;
  EXPECT_TRUE(allZero);
  InitPart(parts, 2);
  EXPECT_EQ(parts[2].magic, PART_MAGIC);
  EXPECT_EQ(parts[2].type, 0);
  SetPartsCapacity(&parts, &capacity, 0);
  EXPECT_EQ(parts, nullptr);
  EXPECT_EQ(capacity, 0);
}

// Lets an impossible allocation fail with null under the address sanitizer,
// as it does on a plain heap.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

// Loads grow arrays that a file sizes: running out of memory there leaves the
// array as it was instead of ending the program.
TEST_F(PartsArray, AGrowthThatCannotBeMadeLeavesTheArrayAsItWas) {
  Part* parts = nullptr;
  int capacity = 0;
  EXPECT_FALSE(TrySetPartsCapacity(&parts, &capacity, INT32_MAX));
  EXPECT_EQ(parts, nullptr);
  EXPECT_EQ(capacity, 0);
  ASSERT_TRUE(TrySetPartsCapacity(&parts, &capacity, 2));
  parts[1].type = 7;
  Part* before = parts;
  EXPECT_FALSE(TrySetPartsCapacity(&parts, &capacity, INT32_MAX));
  EXPECT_EQ(parts, before);
  EXPECT_EQ(capacity, 2);
  EXPECT_EQ(parts[1].type, 7);
  SetPartsCapacity(&parts, &capacity, 0);
}

// A large array grown part by part, as a user adds parts: it keeps its
// records, gives zeroed new ones, sits on huge-page boundaries and moves
// only now and then, not at every part.
TEST_F(PartsArray, ALargeArrayGrowsPartByPartWithoutMovingEachTime) {
  Part* parts = nullptr;
  int capacity = 0;
  const int large = static_cast<int>((size_t{4} << 20) / sizeof(Part)) + 1;
  SetPartsCapacity(&parts, &capacity, large);
  int moves = 0;
  for (int n = large; n < 4 * large; ++n) {
    parts[n - 1].type = n % 300 + 1;
    Part* before = parts;
    SetPartsCapacity(&parts, &capacity, n + 1);
    moves += parts != before;
    EXPECT_EQ(parts[n].type, 0);
    EXPECT_EQ(parts[n].magic, 0u);
  }
  EXPECT_LT(moves, 8);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(parts) % (uintptr_t{2} << 20), 0u);
  for (int k = large - 1; k < 4 * large - 1; ++k) ASSERT_EQ(parts[k].type, (k + 1) % 300 + 1) << k;
  // Shrunk a little it stays; shrunk far it gives memory back; both keep
  // the records that remain.
  SetPartsCapacity(&parts, &capacity, 3 * large);
  EXPECT_EQ(parts[3 * large - 1].type, 3 * large % 300 + 1);
  SetPartsCapacity(&parts, &capacity, large + 2);
  EXPECT_EQ(capacity, large + 2);
  EXPECT_EQ(parts[large + 1].type, (large + 2) % 300 + 1);
  SetPartsCapacity(&parts, &capacity, 10);
  SetPartsCapacity(&parts, &capacity, 0);
}

TEST_F(PartsArray, DeletingPartZeroRelinksTheMovedParts) {
  TestWindow tw;
  Circuit c;
  c.Gate(500, 500);                 // 0: goes
  const int w = c.Wire(0, 0, 50, 0);
  const int s = c.Source(0, 0, 2.0);
  (void)w;
  (void)s;
  tw.Adopt(c);
  RebuildCircuit(tw.win);
  ASSERT_EQ(tw.ws.parts[1].term[0].driverPart, 2);
  tw.ws.heldPart = 2;
  tw.ws.statusPart = 1;
  DeletePart(tw.win, 0);
  ASSERT_EQ(tw.ws.partCount, 2);
  EXPECT_EQ(tw.ws.capacity, 2);
  EXPECT_EQ(tw.ws.parts[0].type, kWire);
  EXPECT_EQ(tw.ws.parts[0].term[0].driverPart, 1);  // the source moved to index 1
  EXPECT_EQ(tw.ws.heldPart, -1);
  EXPECT_EQ(tw.ws.statusPart, 1);  // below the count: kept, though it names another part
}

TEST_F(PartsArray, DeletingTheOnlyPartEmptiesTheWorkspaceAndItsMenus) {
  TestWindow tw;
  Circuit c;
  c.Gate(0, 0);
  tw.Adopt(c);
  SetWorkspaceModified(tw.win, 1, 1);
  EXPECT_EQ(tw.ws.modified, 1);
  EXPECT_TRUE(xvt_menu_is_item_enabled(tw.win, 114));
  SelectAllParts(tw.win);
  EXPECT_EQ(CountSelectedParts(tw.win), 1);
  EXPECT_TRUE(DeleteSelectedParts(tw.win));
  EXPECT_EQ(tw.ws.parts, nullptr);
  EXPECT_EQ(tw.ws.partCount, 0);
  EXPECT_EQ(tw.ws.capacity, 0);
  EXPECT_EQ(tw.ws.modified, 0);
  SetWorkspaceModified(tw.win, 1, 1);
  EXPECT_EQ(tw.ws.modified, 0);  // an empty workspace is never modified
  for (int item : {112, 114, 116, 130, 113, 220, 214})
    EXPECT_FALSE(xvt_menu_is_item_enabled(tw.win, item)) << item;
}

TEST_F(PartsArray, SelectionRespectsLessonPartsAndEditMenus) {
  TestWindow tw;
  Circuit c;
  for (int k = 0; k < 4; ++k) c.Gate(100 * k, 0);
  tw.Adopt(c);
  tw.ws.lesson.instructionWindow = tw.win;  // any open window
  tw.ws.lesson.firstUnlockedPart = 2;
  SelectAllParts(tw.win);
  EXPECT_EQ(tw.ws.parts[1].selected, 0);
  EXPECT_EQ(tw.ws.parts[2].selected, 1);
  EXPECT_EQ(CountSelectedParts(tw.win), 2);
  UpdateEditMenus(tw.win);
  EXPECT_TRUE(xvt_menu_is_item_enabled(tw.win, 214));
  tw.ws.lesson.instructionWindow = NULL_WIN;
  tw.ws.parts[2].startAnchored = 1;
  ClearSelection(tw.win);
  EXPECT_EQ(CountSelectedParts(tw.win), 0);
  EXPECT_EQ(tw.ws.parts[2].startAnchored, 0);
  UpdateEditMenus(tw.win);
  EXPECT_FALSE(xvt_menu_is_item_enabled(tw.win, 214));
  EXPECT_TRUE(xvt_menu_is_item_enabled(tw.win, 220));
  EnableEditingMenus(tw.win, 0);
  EXPECT_FALSE(xvt_menu_is_item_enabled(tw.win, 400));
  EnableEditingMenus(tw.win, 1);
  EXPECT_TRUE(xvt_menu_is_item_enabled(tw.win, 500));
}

}  // namespace
