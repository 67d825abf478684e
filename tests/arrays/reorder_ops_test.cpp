/*
 * Checks the mirror, rotate, converter and copy-to-slot operations through the array fixture. Part
 * 0 computes into its array slots, higher parts own the inputs, and term 0 of part 0 carries the
 * input id. Mirror and rotate results are compared with numpy's flip and rot90 answers, which are
 * gathered for all cases in a single Python run. Later tests check that result slots are reused in
 * place, that refusals leave a slot untouched, that conversion keeps labels and empty markers, and
 * that a slot's id survives a reshape.
 */
#include "arrays/reorder_ops.h"

#include <string>
#include <vector>

#include "op_fixture.h"

namespace {

using ReorderTest = ArrayOpTest;

// Counts up from `from` in flat order, e.g. Iota(3, 10) gives 10, 11, 12; n of zero gives an empty
// vector.
std::vector<double> Iota(int n, double from = 1.0) {
  std::vector<double> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = from + i;
  return v;
}

// Puts a comma after every size, so {5} becomes "(5,)", which Python reads as a one-element tuple
// rather than a parenthesised number.
std::string NpShape(const std::vector<int32_t>& s) {
  std::string t = "(";
  for (int32_t x : s) t += std::to_string(x) + ",";
  return t + ")";
}

TEST_F(ReorderTest, MirrorAndRotateMatchNumpyFlipAndRot90) {
  struct Case {
    std::vector<int32_t> sizes;
    int op;  // 0 mirror, 1 rotate
    // For mirror this is the dimension to flip; for rotate it is split at the call below.
    int arg;
    const char* numpy;  // expression over a
  };
  const std::vector<Case> cases = {
      {{5}, 0, 0, "np.flip(a, 0)"},
      {{3, 2}, 0, 0, "np.flip(a, 0)"},
      {{3, 2}, 0, 1, "np.flip(a, 1)"},
      {{2, 3, 4}, 0, 2, "np.flip(a, 2)"},
      {{5}, 1, 0, "np.flip(a, 0)"},
      {{3, 2}, 1, 0, "np.rot90(a, 1, axes=(1, 0))"},
      {{3, 2}, 1, 1, "np.rot90(a, 1, axes=(0, 1))"},
      {{3, 2}, 1, 2, "np.rot90(a, 2)"},
      {{2, 3, 4}, 1, 10 + 0, "np.rot90(a, 1, axes=(2, 1))"},
      {{2, 3, 4}, 1, 10 + 1, "np.rot90(a, 1, axes=(1, 2))"},
      {{2, 3, 4}, 1, 10 + 2, "np.rot90(a, 2, axes=(1, 2))"},
      {{2, 3, 4}, 1, 10 + 3, "np.rot90(a, 1, axes=(0, 2))"},
      {{2, 3, 4}, 1, 10 + 4, "np.rot90(a, 1, axes=(2, 0))"},
      {{2, 3, 4}, 1, 10 + 5, "np.rot90(a, 2, axes=(0, 2))"},
      {{2, 3, 4}, 1, 10 + 6, "np.rot90(a, 1, axes=(1, 0))"},
      {{2, 3, 4}, 1, 10 + 7, "np.rot90(a, 1, axes=(0, 1))"},
      {{2, 3, 4}, 1, 10 + 8, "np.rot90(a, 2, axes=(0, 1))"},
  };
  // All cases go into one script so Python and numpy start only once; each case appends its
  // result's shape and then its Fortran-order cells to out.
  std::string script = "out = []\n";
  std::vector<std::vector<double>> inputs;
  for (const Case& c : cases) {
    int n = 1;
    for (int32_t s : c.sizes) n *= s;
    inputs.push_back(Iota(n));
    // order='F' gives numpy's a the same cell layout as the fixture's arrays, which run first
    // dimension fastest.
    script += "a = np.reshape(" + PyList(inputs.back()) + ", " + NpShape(c.sizes) +
              ", order='F')\nb = " + c.numpy + "\nout += list(b.shape) + list(np.ravel(b, order='F'))\n";
  }
  // expected holds, case after case, the shape sizes followed by the cells; at walks through it in
  // the same order, so every case must consume exactly its own share.
  const std::vector<double> expected = Numpy(script + "r = out\n");
  size_t at = 0;
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE("case " + std::to_string(k));
    // The input lives in part 1; the label written on it next must reach the result at position 0,
    // whatever happens to the sizes.
    SetPin(0, Make(1, c.sizes, "L", inputs[k]));
    std::strcpy(ArrayRecordAt(Index(parts_[0].term[0].value)).dimensionLabels[0].text, "rows");
    // Below 10, rotate gets arg as its fourth argument and a negative fifth; from 10 up, 10 + k
    // passes k in both, e.g. 14 passes 4 and 4.
    const bool ok = c.op == 0 ? ArrayMirrorOp(parts(), 0, 0, c.arg)
                              : ArrayRotateOp(parts(), 0, 0, c.arg % 10, c.arg - 10);
    ASSERT_TRUE(ok);
    const int r = Result();
    // flip and rot90 keep the number of dimensions, so the shape takes c.sizes.size() entries even
    // when the sizes swap, e.g. (3,2) comes back as (2,3).
    ASSERT_LE(at + c.sizes.size(), expected.size());
    std::vector<int32_t> shape(expected.begin() + static_cast<long>(at),
                               expected.begin() + static_cast<long>(at + c.sizes.size()));
    at += c.sizes.size();
    EXPECT_EQ(shape, Sizes(r));
    // The result's own cell count sets how far at moves; a wrong count would shift every later
    // case out of line.
    const std::vector<double> cells = Cells(r);
    EXPECT_EQ(std::vector<double>(expected.begin() + static_cast<long>(at),
                                  expected.begin() + static_cast<long>(at + cells.size())),
              cells);
    at += cells.size();
    EXPECT_EQ("L", Codes(r));
    // Labels stay by position, not with the sizes.
    EXPECT_STREQ("rows", ArrayRecordAt(r).dimensionLabels[0].text);
  }
}

TEST_F(ReorderTest, RotationsUndoEachOtherAndTheResultIsReusedInPlace) {
  const std::vector<double> start = Iota(6);
  SetPin(0, Make(1, {3, 2}, "D", start));
  // Mode 0 followed by mode 1 on its result must restore the 3x2 start, so the two modes turn in
  // opposite directions.
  ASSERT_TRUE(ArrayRotateOp(parts(), 0, 0, 0, 0));
  const double first = parts_[0].arraySlots[0];
  // Part 2 copies part 0 but clears slot 0, so it allocates its own result and does not write over
  // the array it is reading.
  parts_[2] = parts_[0];  // part 2 rotates part 0's result back
  parts_[2].arraySlots[0] = 0.0;
  parts_[2].term[0].value = first;
  ASSERT_TRUE(ArrayRotateOp(parts(), 2, 0, 1, 0));
  EXPECT_EQ(start, Cells(Index(parts_[2].arraySlots[0])));
  EXPECT_EQ((std::vector<int32_t>{3, 2}), Sizes(Index(parts_[2].arraySlots[0])));

  // Same shape again: same id, new cells, a new checksum.
  const uint32_t sum = ArrayChecksumOf(first);
  SetPin(0, Make(1, {3, 2}, "D", Iota(6, 10)));
  ASSERT_TRUE(ArrayRotateOp(parts(), 0, 0, 2, 0));
  EXPECT_EQ(first, parts_[0].arraySlots[0]);
  EXPECT_NE(sum, ArrayChecksumOf(first));
  // A half turn reverses both axes, which in flat order simply reverses 10..15.
  EXPECT_EQ((std::vector<double>{15, 14, 13, 12, 11, 10}), Cells(Result()));

  // A part fed its own result mirrors it correctly.
  SetPin(0, first);
  ASSERT_TRUE(ArrayMirrorOp(parts(), 0, 0, 0));
  EXPECT_EQ((std::vector<double>{13, 14, 15, 10, 11, 12}), Cells(Result()));
}

TEST_F(ReorderTest, RefusalsLeaveTheSlotAsItWas) {
  SetPin(0, Make(1, {3, 2}, "D", Iota(6)));
  ASSERT_TRUE(ArrayMirrorOp(parts(), 0, 0, 1));
  // The good result is recorded here so each later refusal can be checked for not having touched
  // slot 0.
  const double held = parts_[0].arraySlots[0];
  const std::vector<double> cells = Cells(Result());
  EXPECT_FALSE(ArrayMirrorOp(parts(), 0, 0, 2));   // no such dimension
  EXPECT_FALSE(ArrayMirrorOp(parts(), 0, 0, -1));
  EXPECT_FALSE(ArrayRotateOp(parts(), 0, 0, 3, 0));  // no such mode
  // Four dimensions are refused by rotate, which accepts the three-dimensional cases above.
  SetPin(0, Make(2, {2, 2, 2, 2}, "D"));
  EXPECT_FALSE(ArrayRotateOp(parts(), 0, 0, 0, 0));  // four dimensions
  // A plain number on the pin is not an array id, so mirror, converter and copy must all refuse
  // it.
  SetPin(0, 5.0);
  EXPECT_FALSE(ArrayMirrorOp(parts(), 0, 0, 0));
  EXPECT_FALSE(ArrayConverterOp(parts(), 0, 0, 'D'));
  EXPECT_FALSE(ArrayCopyInputToSlot(parts(), 0, 0, 0));
  EXPECT_EQ(held, parts_[0].arraySlots[0]);
  EXPECT_EQ(cells, Cells(Result()));
}

TEST_F(ReorderTest, ConverterTranslatesValuesAndMarkers) {
  // The NOVALUE cell has to become the Long array's own empty marker and read back as NOVALUE; the
  // parameter label has to follow the data.
  SetPin(0, Make(1, {3}, "D", {2.7, NOVALUE, 2.5}));
  std::strcpy(ArrayRecordAt(Index(parts_[0].term[0].value)).parameterLabels[0].text, "volts");
  ASSERT_TRUE(ArrayConverterOp(parts(), 0, 0, 'L'));
  int r = Result();
  EXPECT_EQ("L", Codes(r));
  // 2.7 comes back as 2, so the fraction is dropped when converting to L.
  EXPECT_EQ(2, ArrayGetInt(r, 0, 0));
  EXPECT_EQ(ARRAY_LONG_NOVALUE, ArrayParameterDataAs<int32_t>(r, 0)[1]);
  EXPECT_EQ(NOVALUE, ArrayGetValue(r, 1, 0));
  EXPECT_STREQ("volts", ArrayRecordAt(r).parameterLabels[0].text);
  // Converting the L result to 's' stores text; cell 2 parses back to exactly 2.5.
  ASSERT_TRUE(ArrayConverterOp(parts(), 0, 0, 's'));
  r = Result();
  EXPECT_EQ("s", Codes(r));
  EXPECT_EQ(2.5, ArrayTextToDouble(ArrayTextCell(r, 2, 0)));
}

TEST_F(ReorderTest, CopyToSlotKeepsTheSlotsIdWhileReshaping) {
  SetPin(0, Make(1, {4}, "F", {1, 2, 3, 4}));
  // Slot 1 first gets its own 4-cell F array, so the copy has an existing id that it must keep.
  ASSERT_TRUE(ArrayNewPartArray(parts(), 0, 1, 1, 1, std::vector<int32_t>{4}.data(), "F"));
  const double slot1 = parts_[0].arraySlots[1];
  ASSERT_TRUE(ArrayCopyInputToSlot(parts(), 0, 0, 1));
  EXPECT_EQ(slot1, parts_[0].arraySlots[1]);
  EXPECT_EQ((std::vector<double>{1, 2, 3, 4}), Cells(Result(1)));
  // The new input differs in shape and codes, so the slot's array is reshaped to 2x3 DS in place
  // rather than being given a new id.
  SetPin(0, Make(1, {2, 3}, "DS", Iota(12)));
  ASSERT_TRUE(ArrayCopyInputToSlot(parts(), 0, 0, 1));
  EXPECT_EQ(slot1, parts_[0].arraySlots[1]);
  const int r = Result(1);
  EXPECT_EQ("DS", Codes(r));
  EXPECT_EQ((std::vector<int32_t>{2, 3}), Sizes(r));
  // Parameter 0 takes the first six of the twelve Iota values, which leaves 7..12 for parameter 1.
  EXPECT_EQ(Iota(6, 7), Cells(r, 1));
}

}  // namespace
