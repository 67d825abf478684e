/*
 * Exercises the array operations that build stacks of 3 x 3 transform matrices, list an array's
 * sizes and assemble items into a growing array. Each transform test hands ArrayTransformOp a
 * small callback that fills one matrix from a row of input numbers. The op calls it for every
 * element of any array input and multiplies the matrix input by it from the right, storing the
 * result id in the part's first array slot. The assemble tests feed ArrayAssembleOp one item at a
 * time, with the part's choice as the maximum item count. After each step they check the shape
 * rules, the size cap and the running checksum.
 */
#include "arrays/transform_ops.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "op_fixture.h"
#include "support/crc32.h"

namespace {

using TransformTest = ArrayOpTest;

// Passed where the matrix input goes; in the first test a translate against it gives back the bare
// translate matrix.
constexpr double kIdentity2D = -999000000.0;

// The callback writes rows starting at t[0], t[4] and t[8], and the op reads the cells back in row
// order, so {3, 4} gives 1 0 3 / 0 1 4 / 0 0 1.
void Translate2D(const double* v, int, int, double* t) {
  t[0] = 1, t[1] = 0, t[2] = v[0];
  t[4] = 0, t[5] = 1, t[6] = v[1];
  t[8] = 0, t[9] = 0, t[10] = 1;
}

// Angle unit 1 reads v[0] in degrees and any other unit reads radians; 90 degrees gives cos 0 and
// sin 1, hence the 0, -1 / 1, 0 block checked below.
void RotateDegrees2D(const double* v, int unit, int, double* t) {
  const double a = unit == 1 ? v[0] * M_PI / 180.0 : v[0];
  t[0] = std::cos(a), t[1] = -std::sin(a), t[2] = 0;
  t[4] = std::sin(a), t[5] = std::cos(a), t[6] = 0;
  t[8] = 0, t[9] = 0, t[10] = 1;
}

// Writes only the diagonal slots; the tests read just the x and y scale cells of its systems.
void Scale2D(const double* v, int, int, double* t) {
  t[0] = v[0], t[5] = v[1], t[10] = 1;
}

TEST_F(TransformTest, TranslateThenRotateComposesByPostMultiplication) {
  double in[3] = {3, 4, kIdentity2D};
  ASSERT_TRUE(ArrayTransformOp(parts(), 0, 3, 0, 0, in, 2, 2, Translate2D));
  EXPECT_EQ((std::vector<int32_t>{3, 3}), Sizes(Result()));
  EXPECT_EQ((std::vector<double>{1, 0, 3, 0, 1, 4, 0, 0, 1}), Cells(Result()));

  parts_[1] = parts_[0];  // the rotate part reads the translate part's system
  // Cleared so the copy does not start out holding the translate part's array id as its own
  // result; that id goes in as the matrix input instead.
  parts_[1].arraySlots[0] = 0.0;
  double rot[2] = {90, parts_[0].arraySlots[0]};
  ASSERT_TRUE(ArrayTransformOp(parts(), 1, 3, 1, 0, rot, 1, 1, RotateDegrees2D));
  const std::vector<double> cells = Cells(Index(parts_[1].arraySlots[0]));
  // T x R keeps the offset column at 3, 4 and turns only the upper block; R x T would have put -4,
  // 3 in that column.
  const std::vector<double> want = {0, -1, 3, 1, 0, 4, 0, 0, 1};
  ASSERT_EQ(want.size(), cells.size());
  for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(want[k], cells[k], 1e-12) << k;
}

TEST_F(TransformTest, ArraysAndStackedMatricesGiveOneSystemPerElement) {
  const double xs = Make(1, {5}, "D", {1, 2, 3, 4, 5});
  // A five-element x array against a plain y of 2 gives five scale systems, stacked as a third
  // dimension of 5.
  double in[3] = {xs, 2.0, kIdentity2D};
  ASSERT_TRUE(ArrayTransformOp(parts(), 0, 3, 0, 0, in, 2, 2, Scale2D));
  // System s occupies cells 9s to 9s + 8 in row order, so cell 27 is the x scale of system 3
  // (xs[3] = 4) and cell 31 is its y scale.
  const int r = Result();
  EXPECT_EQ((std::vector<int32_t>{3, 3, 5}), Sizes(r));
  EXPECT_EQ(4.0, ArrayGetValue(r, 3 * 9 + 0, 0));  // x scale of system 3
  EXPECT_EQ(2.0, ArrayGetValue(r, 3 * 9 + 4, 0));

  // That stack through a translate with numbers: 3 x 3 x 5 again.
  parts_[2].arraySlots[0] = 0.0;
  double t2[3] = {7, 8, parts_[0].arraySlots[0]};
  ASSERT_TRUE(ArrayTransformOp(parts(), 2, 3, 0, 0, t2, 2, 2, Translate2D));
  // System 4 has x scale 5, so its offset cell 4 * 9 + 2 holds 5 * 7 = 35.
  const int r2 = Index(parts_[2].arraySlots[0]);
  EXPECT_EQ((std::vector<int32_t>{3, 3, 5}), Sizes(r2));
  EXPECT_EQ(5.0 * 7, ArrayGetValue(r2, 4 * 9 + 2, 0));  // M x T: scale applied to the offset
  // With an x array of 4 against 5 matrices it fails and keeps its result.
  const double four = Make(3, {4}, "D");
  double t3[3] = {four, 8, parts_[0].arraySlots[0]};
  EXPECT_FALSE(ArrayTransformOp(parts(), 2, 3, 0, 0, t3, 2, 2, Translate2D));
  EXPECT_EQ((std::vector<int32_t>{3, 3, 5}), Sizes(Index(parts_[2].arraySlots[0])));

  // 3 x 3 x 2 x 5 matrices and numbers give 3 x 3 x 10.
  const double stack = Make(4, {3, 3, 2, 5}, "D");
  double t4[3] = {1, 1, stack};
  // Dimensions after the first two are counted together as 2 * 5 = 10 systems, each paired with
  // the same numbers 1, 1.
  ASSERT_TRUE(ArrayTransformOp(parts(), 5, 3, 0, 0, t4, 2, 2, Translate2D));
  EXPECT_EQ((std::vector<int32_t>{3, 3, 10}), Sizes(Index(parts_[5].arraySlots[0])));
}

TEST_F(TransformTest, NoValueAnglesGiveNoSystemAndBadMatricesAreRefused) {
  const double angles = Make(1, {2}, "D", {90, NOVALUE});
  double in[2] = {angles, kIdentity2D};
  // The second angle is NOVALUE, so system 1 (cells 9 to 17) is all NOVALUE while system 0 holds
  // the 90 degree rotation.
  ASSERT_TRUE(ArrayTransformOp(parts(), 0, 3, 1, 0, in, 1, 1, RotateDegrees2D));
  const std::vector<double> cells = Cells(Result());
  for (int k = 9; k < 18; ++k) EXPECT_EQ(NOVALUE, cells[static_cast<size_t>(k)]);
  EXPECT_NEAR(-1.0, cells[1], 1e-12);

  // Zero, NaN, a 2 x 2 array and a nine-element one-dimensional array are each refused as the
  // matrix input, so part 4 never gets a result id.
  for (double m : {0.0, std::nan(""), Make(2, {2, 2}, "D"), Make(3, {9}, "D")}) {
    double bad[2] = {1, m};
    EXPECT_FALSE(ArrayTransformOp(parts(), 4, 3, 0, 0, bad, 1, 1, RotateDegrees2D));
  }
  EXPECT_EQ(0.0, parts_[4].arraySlots[0]);
}

TEST_F(TransformTest, RangesListTheSizes) {
  double out[3] = {9, 9, 9};
  // Outputs beyond the array's dimension count are written as 0: a 4 x 7 array into three outputs
  // gives 4, 7, 0.
  ASSERT_TRUE(ArrayRangesOp(Make(1, {4, 7}, "D"), 3, out));
  EXPECT_EQ((std::vector<double>{4, 7, 0}), std::vector<double>(out, out + 3));
  EXPECT_FALSE(ArrayRangesOp(1.0, 3, out));
}

TEST_F(TransformTest, AssembleKeepsTheNewestItemsUpToItsMaximum) {
  parts_[0].choice = 3;
  // With a maximum of 3, the first two of five items fall off, leaving 3, 4, 5.
  for (double v : {1, 2, 3, 4, 5}) ASSERT_TRUE(ArrayAssembleOp(parts(), 0, v));
  EXPECT_EQ((std::vector<double>{3, 4, 5}), Cells(Result()));
  parts_[0].choice = 2;  // a smaller maximum drops the oldest at once
  ASSERT_TRUE(ArrayAssembleOp(parts(), 0, 6));
  EXPECT_EQ((std::vector<double>{5, 6}), Cells(Result()));

  parts_[2].choice = 0;  // no maximum: keeps growing, the id stays
  for (int k = 0; k < 1000; ++k) ASSERT_TRUE(ArrayAssembleOp(parts(), 2, k));
  const int r = Index(parts_[2].arraySlots[0]);
  EXPECT_EQ((std::vector<int32_t>{1000}), Sizes(r));
  EXPECT_EQ(999.0, ArrayGetValue(r, 999, 0));
  // The checksum carried along item by item must equal the one ArrayChanged returns for the whole
  // array.
  EXPECT_EQ(ArrayRecordAt(r).checksum, ArrayChanged(r));
}

TEST_F(TransformTest, AssembleStacksArraysOfOneShapeOnly) {
  parts_[0].choice = 0;
  // The eight values fill parameter 0 with 1..4 and parameter 1 with 5..8, and the first item
  // opens a third dimension of 1.
  ASSERT_TRUE(ArrayAssembleOp(parts(), 0, Make(1, {2, 2}, "LS", {1, 2, 3, 4, 5, 6, 7, 8})));
  EXPECT_EQ((std::vector<int32_t>{2, 2, 1}), Sizes(Result()));
  ASSERT_TRUE(ArrayAssembleOp(parts(), 0, Make(1, {2, 2}, "LS", {9, 10, 11, 12, 13, 14, 15, 16})));
  EXPECT_EQ((std::vector<int32_t>{2, 2, 2}), Sizes(Result()));
  // Parameter 1 of the stack is the first item's 5..8 followed by the second item's 13..16.
  EXPECT_EQ((std::vector<double>{5, 6, 7, 8, 13, 14, 15, 16}), Cells(Result(), 1));
  const double held = parts_[0].arraySlots[0];
  // A different shape, a different dimension count, different type codes and a plain number are
  // each refused, and none of them changes the held array.
  EXPECT_FALSE(ArrayAssembleOp(parts(), 0, Make(1, {2, 3}, "LS")));
  EXPECT_FALSE(ArrayAssembleOp(parts(), 0, Make(1, {4}, "LS")));
  EXPECT_FALSE(ArrayAssembleOp(parts(), 0, Make(1, {2, 2}, "LD")));
  EXPECT_FALSE(ArrayAssembleOp(parts(), 0, 7.0));
  EXPECT_EQ(held, parts_[0].arraySlots[0]);
  EXPECT_EQ((std::vector<int32_t>{2, 2, 2}), Sizes(Result()));
}

// The checksum read straight through the record's bytes in order: header,
// each parameter's cells and label, the dimension labels.
uint32_t StraightChecksum(const ArrayRecord& r) {
  // Bytes are taken in memory order: a 2-byte parameter count, a 2-byte dimension count and a
  // 4-byte element count, then cells and labels. Each label is at most 20 bytes with no
  // terminator, and one CRC from seed 0 is taken over the whole buffer.
  std::vector<uint8_t> bytes;
  auto put = [&bytes](const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  };
  const uint16_t np = static_cast<uint16_t>(r.parameters), nd = static_cast<uint16_t>(r.dimensions);
  const uint32_t ne = static_cast<uint32_t>(r.elementCount);
  put(&np, 2), put(&nd, 2), put(&ne, 4);
  if (np > 0) put(r.types.data(), 1);
  for (int p = 0; p < np; ++p) {
    put(r.data[static_cast<size_t>(p)].data(), r.data[static_cast<size_t>(p)].size());
    put(r.parameterLabels[static_cast<size_t>(p)].text, strnlen(r.parameterLabels[static_cast<size_t>(p)].text, 20));
  }
  for (int d = 0; d < nd; ++d)
    put(r.dimensionLabels[static_cast<size_t>(d)].text, strnlen(r.dimensionLabels[static_cast<size_t>(d)].text, 20));
  return Crc32UpdateSize(0, bytes.data(), bytes.size());
}

TEST_F(TransformTest, AssembleChecksumEqualsOneReadOfTheWholeArray) {
  struct Case {
    const char* why;
    int maximum;
    const char* codes;  // "" for single numbers
    std::vector<int32_t> itemSizes;
  };
  const Case cases[] = {
      {"numbers, unbounded", 0, "", {}},
      {"numbers, dropping the oldest", 7, "", {}},
      {"two-parameter items", 0, "LS", {3}},
      {"text and byte items", 0, "tC", {2, 2}},
      {"single items, bounded", 5, "F", {1}},
  };
  for (const Case& c : cases) {
    // SetUp is called again so that each case starts with part 0 holding no result.
    SetUp();
    parts_[0].choice = c.maximum;
    for (int k = 0; k < 300; ++k) {
      double item = k * 1.25 - 40;
      if (*c.codes) {
        // Cells per item are the product of at most two sizes, with one value per type code: tC at
        // 2 x 2 takes 4 * 2 = 8 values, and LS at 3 takes 6.
        const size_t cells = c.itemSizes.empty() ? 1 : static_cast<size_t>(c.itemSizes[0]) *
                                                            (c.itemSizes.size() > 1 ? c.itemSizes[1] : 1);
        std::vector<double> values;
        for (size_t n = 0; n < cells * std::strlen(c.codes); ++n) values.push_back(static_cast<double>(k + n));
        item = Make(1, c.itemSizes, c.codes, values);
      }
      if (k == 100) {
        // Labels written between items reach the next item's checksum.
        ArraySetParameterLabels(parts_[0].arraySlots[0], "first\tsecond");
        ArraySetDimensionLabels(parts_[0].arraySlots[0], "rows\tcols\tdepth");
      }
      ASSERT_TRUE(ArrayAssembleOp(parts(), 0, item)) << c.why;
      const ArrayRecord& r = ArrayRecordAt(Result());
      // Checked after every item, so the bounded cases also cover the checksum once the oldest
      // items are dropped.
      ASSERT_EQ(StraightChecksum(r), ArrayChecksumOf(parts_[0].arraySlots[0])) << c.why << " at item " << k;
    }
  }
}

TEST_F(TransformTest, AssembleRefusesItemsBeyondTheSizeCap) {
  parts_[0].choice = 0;
  ASSERT_TRUE(ArrayAssembleOp(parts(), 0, Make(1, {1000}, "D")));
  // The cap is set after the first item. 8 * 2500 bytes holds 2500 doubles, so the second item
  // (2000 doubles in all) fits and a third (3000) is refused, leaving 1000 x 2.
  ArraySetSizeCap(8 * 2500);
  ASSERT_TRUE(ArrayAssembleOp(parts(), 0, Make(1, {1000}, "D")));
  EXPECT_FALSE(ArrayAssembleOp(parts(), 0, Make(1, {1000}, "D")));
  EXPECT_EQ((std::vector<int32_t>{1000, 2}), Sizes(Result()));
}

}  // namespace
