/*
 * Tests the operations that build a new array from their inputs: matrix and cross products, sums
 * along one dimension, sequence synthesis, outer products, lookups, concatenation, and splitting
 * and joining parameters. Each test builds inputs with the fixture's Make, runs one operation, and
 * reads the id left in the part's first slot through Result, Cells, Codes and Sizes. Where numpy
 * has a counterpart, the expected cells come from the Numpy helper, given a script that sets r.
 * Arrays are reshaped there with order='F' because cells here run with the first index fastest.
 */
#include <cmath>
#include <string>
#include <vector>

#include "arrays/concatenate.h"
#include "arrays/inner_sum.h"
#include "arrays/lookup.h"
#include "arrays/matrix_ops.h"
#include "arrays/parameter_ops.h"
#include "arrays/synthesizer.h"
#include "op_fixture.h"

namespace {

using CombineOpsTest = ArrayOpTest;

// Gives n whole numbers round(sin(i*k)*8), all within -8..8, so sums and products of them stay
// exact in doubles and can be compared with EXPECT_EQ; Wave(3, 0.37) gives {0, 3, 5}.
std::vector<double> Wave(int n, double k) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(std::round(std::sin(i * k) * 8));
  return v;
}

// Each case gives the shapes of a and b and the numpy expression MatrixMultiplyOp must match. A
// one-entry shape is a list: two lists of 3 make a one-cell dot product, lists of 2 and 3 make the
// 2 x 3 outer product, and a 2 x 3 matrix by a list of 3 makes a 2 x 1 column.
TEST_F(CombineOpsTest, MatrixProductsMatchNumpy) {
  struct Case {
    std::vector<int32_t> a, b;
    const char* numpy;
  };
  const std::vector<Case> cases = {
      {{3}, {3}, "np.atleast_1d(np.dot(a, b))"},
      {{2}, {3}, "np.outer(a, b)"},
      {{3}, {3, 2}, "a @ b"},
      {{2, 3}, {3, 4}, "a @ b"},
      {{2, 3}, {3}, "(a @ b).reshape(2, 1)"},
      {{40, 30}, {30, 20}, "a @ b"},
  };
  // All cases go into one script that appends each raveled result to out, so numpy runs once and
  // want holds every case's cells in case order.
  std::string script = "out = []\n";
  std::vector<std::vector<double>> as, bs;
  for (const Case& c : cases) {
    const int na = c.a.size() == 1 ? c.a[0] : c.a[0] * c.a[1];
    const int nb = c.b.size() == 1 ? c.b[0] : c.b[0] * c.b[1];
    as.push_back(Wave(na, 0.37));
    bs.push_back(Wave(nb, 0.91));
    // Renders a shape as a numpy tuple: {3} as "(3,)" and {2, 3} as "(2,3)".
    auto shape = [](const std::vector<int32_t>& s) {
      return s.size() == 1 ? "(" + std::to_string(s[0]) + ",)" : "(" + std::to_string(s[0]) + "," + std::to_string(s[1]) + ")";
    };
    script += "a = np.reshape(" + PyList(as.back()) + ", " + shape(c.a) + ", order='F')\n" +
              "b = np.reshape(" + PyList(bs.back()) + ", " + shape(c.b) + ", order='F')\n" +
              "c = " + c.numpy + "\nout += list(np.ravel(c, order='F'))\n";
  }
  const std::vector<double> want = Numpy(script + "r = out\n");
  size_t at = 0;
  for (size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(k);
    const double in[2] = {Make(1, cases[k].a, "S", as[k]), Make(2, cases[k].b, "D", bs[k])};
    ASSERT_TRUE(MatrixMultiplyOp(parts(), 0, in));
    EXPECT_EQ("D", Codes(Result()));
    const std::vector<double> got = Cells(Result());
    // Keeps the slice below inside want if an operation returns more cells than numpy did.
    ASSERT_LE(at + got.size(), want.size());
    EXPECT_EQ(std::vector<double>(want.begin() + static_cast<long>(at), want.begin() + static_cast<long>(at + got.size())), got);
    at += got.size();
  }
  // Every cell of want was matched, so no case came out shorter than numpy's.
  EXPECT_EQ(want.size(), at);
}

TEST_F(CombineOpsTest, MatrixMultiplyRefusesWhatHasNoProductAndKeepsNoValue) {
  const double a23 = Make(1, {2, 3}, "D", {1, 2, 3, 4, 5, 6});
  // The inner sizes differ: a has 3 columns and this b has 2 rows.
  double in[2] = {a23, Make(2, {2, 3}, "D")};
  EXPECT_FALSE(MatrixMultiplyOp(parts(), 0, in));
  in[1] = Make(3, {2, 3}, "DD");
  EXPECT_FALSE(MatrixMultiplyOp(parts(), 0, in));
  // A list of 3 against a 2 x 3 matrix: refused with a message.
  in[0] = Make(4, {3}, "D", {1, 2, 3});
  in[1] = a23;
  EXPECT_FALSE(MatrixMultiplyOp(parts(), 0, in));
  // The refused call leaves part 0's first slot at 0.0, so no result id is kept.
  EXPECT_EQ(0.0, parts_[0].arraySlots[0]);
  // NOVALUE in A's row 1 spoils that row only.
  const double a = Make(5, {2, 2}, "D", {1, NOVALUE, 2, 3});
  const double b = Make(6, {2, 2}, "D", {1, 0, 0, 1});
  const double ab[2] = {a, b};
  ASSERT_TRUE(MatrixMultiplyOp(parts(), 0, ab));
  // Read column by column, a is [[1, 2], [NOVALUE, 3]] and b is the identity. Row 0 keeps 1 and 2,
  // and both cells of row 1 are NOVALUE.
  EXPECT_EQ((std::vector<double>{1, NOVALUE, 2, NOVALUE}), Cells(Result()));
}

TEST_F(CombineOpsTest, CrossProductsMatchNumpy) {
  const std::vector<double> av = Wave(15, 0.5);
  const std::vector<double> bv = {1, -2, 3};
  // a has 5 elements of three parameters, so the (5, 3) reshape makes each parameter a column;
  // np.cross broadcasts the single row b over all five.
  const std::vector<double> want = Numpy(
      "a = np.reshape(" + PyList(av) + ", (5, 3), order='F')\n"
      "r = np.cross(a, np.array(" + PyList(bv) + "))\n");
  const double in[2] = {Make(1, {5}, "DDD", av), Make(2, {1}, "DDD", bv)};
  ASSERT_TRUE(VectorCrossProductOp(parts(), 0, in));
  std::vector<double> got;
  for (int p = 0; p < 3; ++p)
    for (double v : Cells(Result(), p)) got.push_back(v);
  EXPECT_EQ(want, got);
  // Lists of 3 in one parameter are taken as vectors too: x cross y gives z.
  const double unit[2] = {Make(3, {3}, "D", {1, 0, 0}), Make(4, {3}, "D", {0, 1, 0})};
  ASSERT_TRUE(VectorCrossProductOp(parts(), 0, unit));
  EXPECT_EQ((std::vector<double>{0, 0, 1}), Cells(Result()));
  // Element counts 5 and 4 neither match nor, unlike 5 against 1 above, leave one side a single
  // element.
  const double bad[2] = {Make(5, {5}, "DDD"), Make(6, {4}, "DDD")};
  EXPECT_FALSE(VectorCrossProductOp(parts(), 0, bad));
}

TEST_F(CombineOpsTest, InnerSumsMatchNumpyAlongEachDimension) {
  const std::vector<double> v = Wave(24, 0.7);
  // Expected cells in loop order: per axis np.sum then np.prod; then np.cumsum and np.cumprod;
  // then, per axis, the first slice kept and each later slice replaced by its difference from the
  // one before.
  const std::vector<double> want = Numpy(
      "a = np.reshape(" + PyList(v) + ", (2, 3, 4), order='F')\n"
      "r = [x for d in range(3) for f in (np.sum, np.prod) for x in np.ravel(f(a, axis=d), order='F')]"
      " + [x for d in range(3) for f in (np.cumsum, np.cumprod) for x in np.ravel(f(a, axis=d), order='F')]"
      " + [x for d in range(3) for x in np.ravel(np.concatenate([np.take(a, [0], axis=d), np.diff(a, axis=d)], axis=d), order='F')]\n");
  const double in = Make(1, {2, 3, 4}, "D", v);
  std::vector<double> got;
  for (int d = 0; d < 3; ++d)
    for (int process : {INNER_ROW_SUM, INNER_ROW_PRODUCT}) {
      parts_[0].choice = d, parts_[0].choice2 = process;
      ASSERT_TRUE(ArrayInnerSumOp(parts(), 0, &in));
      for (double x : Cells(Result())) got.push_back(x);
    }
  for (int d = 0; d < 3; ++d)
    for (int process : {INNER_ADD, INNER_MULTIPLY}) {
      parts_[0].choice = d, parts_[0].choice2 = process;
      // ArrayInnerSumOp2 keeps the shape and writes a running result along the chosen dimension,
      // where ArrayInnerSumOp collapses it.
      ASSERT_TRUE(ArrayInnerSumOp2(parts(), 0, &in));
      for (double x : Cells(Result())) got.push_back(x);
    }
  for (int d = 0; d < 3; ++d) {
    parts_[0].choice = d, parts_[0].choice2 = INNER_SUBTRACT;
    ASSERT_TRUE(ArrayInnerSumOp2(parts(), 0, &in));
    for (double x : Cells(Result())) got.push_back(x);
  }
  EXPECT_EQ(want, got);

  // NOVALUE is skipped by the row sums and carried by the running ones.
  const double list = Make(2, {4}, "D", {2, NOVALUE, 3, 4});
  parts_[0].choice = 0, parts_[0].choice2 = INNER_ROW_PRODUCT;
  EXPECT_FALSE(ArrayInnerSumOp(parts(), 0, &list));  // one dimension
  parts_[0].choice2 = INNER_ADD;
  // Running sum of {2, NOVALUE, 3, 4}: the first cell stays 2, and every cell from the NOVALUE on
  // is NOVALUE.
  ASSERT_TRUE(ArrayInnerSumOp2(parts(), 0, &list));
  EXPECT_EQ((std::vector<double>{2, NOVALUE, NOVALUE, NOVALUE}), Cells(Result()));
  parts_[0].choice = 1;
  EXPECT_FALSE(ArrayInnerSumOp2(parts(), 0, &list));
  const double col = Make(3, {1, 3}, "D", {2, NOVALUE, 3});
  parts_[0].choice = 1, parts_[0].choice2 = INNER_ROW_PRODUCT;
  // The product along dimension 1 of the 1 x 3 array skips NOVALUE: 2 * 3 = 6.
  ASSERT_TRUE(ArrayInnerSumOp(parts(), 0, &col));
  EXPECT_EQ((std::vector<double>{6}), Cells(Result()));
  parts_[0].choice = 5;
  EXPECT_FALSE(ArrayInnerSumOp(parts(), 0, &col));

  const double three = Make(4, {2}, "DDD", {1, 5, 2, NOVALUE, 3, 7});
  parts_[0].choice2 = 0;
  // ArrayCombineOp works across the three parameters of each element. Element 0 turns 1, 2 and 3
  // into 6, and element 1, with NOVALUE in parameter 1, comes out NOVALUE.
  ASSERT_TRUE(ArrayCombineOp(parts(), 0, &three));
  EXPECT_EQ((std::vector<double>{6, NOVALUE}), Cells(Result()));
}

TEST_F(CombineOpsTest, SynthesizerSequencesAndOuterProducts) {
  const double stops[3] = {0, 1, 0.25};
  const int kind0[1] = {SYNTH_START_STOP_STEP};
  ASSERT_TRUE(ArraySynthesizerOp(parts(), 0, stops, kind0, "D", 1));
  // The stop is included, so 0 to 1 by 0.25 gives five values.
  EXPECT_EQ((std::vector<double>{0, 0.25, 0.5, 0.75, 1}), Cells(Result()));
  const double zero[3] = {0, 1, 0};
  EXPECT_FALSE(ArraySynthesizerOp(parts(), 0, zero, kind0, "D", 1));  // a step of 0 never ends
  const double huge[3] = {0, 1e12, 1};
  EXPECT_FALSE(ArraySynthesizerOp(parts(), 0, huge, kind0, "D", 1));
  const double two[6] = {1, 3, 1, 10, 2, 10};
  const int kinds[2] = {SYNTH_START_STOP_STEP, SYNTH_START_COUNT_STEP};
  ASSERT_TRUE(ArraySynthesizerOp(parts(), 0, two, kinds, "DL", 2));
  // Each dimension's sequence goes into its own parameter of the 3 x 2 result. Parameter 0 follows
  // the first index (1, 2, 3) and parameter 1 the second (10, 20).
  EXPECT_EQ((std::vector<double>{1, 2, 3, 1, 2, 3}), Cells(Result(), 0));
  EXPECT_EQ((std::vector<double>{10, 10, 10, 20, 20, 20}), Cells(Result(), 1));
  const double big[6] = {0, 70000, 1, 0, 70000, 1};  // 4.9e9 elements
  const int counts[2] = {SYNTH_START_COUNT_STEP, SYNTH_START_COUNT_STEP};
  EXPECT_FALSE(ArraySynthesizerOp(parts(), 0, big, counts, "DD", 2));

  const double sum[6] = {0, 3, 1, 10, 2, 10};
  // ArraySynthesizerOp2 adds the count sequences {0, 1, 2} and {10, 20} into one parameter. Cell
  // (i, j) holds the i-th of the first plus the j-th of the second.
  ASSERT_TRUE(ArraySynthesizerOp2(parts(), 0, sum, counts, "D", 2, 2));
  EXPECT_EQ((std::vector<double>{10, 11, 12, 20, 21, 22}), Cells(Result()));
  EXPECT_FALSE(ArraySynthesizerOp2(parts(), 0, sum, counts, "D", 4, 2));

  const std::vector<double> av = {1, 2, 3};
  const std::vector<double> bv = {0.5, 4};
  const std::vector<double> want = Numpy("r = [np.subtract.outer(" + PyList(av) + ", " + PyList(bv) + ")]\n");
  const double ab[2] = {Make(1, {3}, "L", av), Make(2, {2}, "F", bv)};
  std::strcpy(ArrayRecordAt(Index(ab[0])).parameterLabels[0].text, "volts");
  std::strcpy(ArrayRecordAt(Index(ab[1])).parameterLabels[0].text, "amps");
  parts_[0].choice = 2;
  ASSERT_TRUE(ArrayOuterProductOp(parts(), 0, ab));
  // Inputs L and F give an F result.
  EXPECT_EQ("F", Codes(Result()));
  EXPECT_EQ((std::vector<int32_t>{3, 2}), Sizes(Result()));
  EXPECT_EQ(want, Cells(Result()));
  EXPECT_STREQ("volts-amps", ArrayRecordAt(Result()).parameterLabels[0].text);
  // Cell (i, j) sits at i + 3 * j. With element 1 of a now NOVALUE, cell 4, (1, 1), turns NOVALUE
  // while cell 3, (0, 1), keeps numpy's value.
  ArraySetValue(Index(ab[0]), 1, 0, NOVALUE);
  ASSERT_TRUE(ArrayOuterProductOp(parts(), 0, ab));
  EXPECT_EQ(NOVALUE, Cells(Result())[4]);
  EXPECT_EQ(want[3], Cells(Result())[3]);
}

TEST_F(CombineOpsTest, LookupTakeMatchesNumpy) {
  const std::vector<double> table = {10, 20, 30, 40};
  const std::vector<double> want = Numpy("r = np.take(" + PyList(table) + ", [2, 0, 1])\n");
  SetPin(1, Make(1, {4}, "D", table));
  SetPin(0, Make(2, {4}, "D", {2, 0, NOVALUE, 1}));
  // Pin 1 is the table and pin 0 the indexes; the NOVALUE index is dropped, leaving three cells.
  ASSERT_TRUE(ArrayLookupOp(parts(), 0, 1, 0, LOOKUP_INDEXES));
  EXPECT_EQ(want, Cells(Result()));
  SetPin(0, Make(2, {5}, "D", {5, 0, 5, 0, 5}));
  // The flags pick the table cells where they are nonzero. Flags 0 and 2 give 10 and 30, and flag
  // 4 lies past the 4-cell table and gives NOVALUE.
  ASSERT_TRUE(ArrayLookupOp(parts(), 0, 1, 0, LOOKUP_BOOLEANS));
  EXPECT_EQ((std::vector<double>{10, 30, NOVALUE}), Cells(Result()));
  SetPin(0, 3.0);
  ASSERT_TRUE(ArrayLookupOp(parts(), 0, 1, 0, LOOKUP_INDEXES));
  EXPECT_EQ((std::vector<double>{40}), Cells(Result()));
  SetPin(1, Make(3, {3, 2}, "D", {1, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(ArrayLookupOp(parts(), 0, 1, 0, LOOKUP_INDEXES));
  SetPin(0, Make(4, {1}, "LL", {2, 1}));
  // One element with two long parameters names row 2 and column 1. In column order that is cell 2
  // + 3 * 1 = 5, which holds 6.
  ASSERT_TRUE(ArrayLookupOp(parts(), 0, 1, 0, LOOKUP_INDEXES));
  EXPECT_EQ((std::vector<double>{6}), Cells(Result()));

  char text[8];
  // With room for 8 characters, the text is cut to 7 plus the terminator.
  EXPECT_TRUE(TextDisplayArrayText(parts(), 0, MakeTexts(5, {1}, 's', {"a longer text"}), text, 8));
  EXPECT_STREQ("a longe", text);
  EXPECT_FALSE(TextDisplayArrayText(parts(), 0, Make(6, {2}, "D"), text, 8));
  EXPECT_STREQ("", text);
}

TEST_F(CombineOpsTest, ConcatenateInEachMode) {
  const double t1 = MakeTexts(1, {2}, 's', {"ab", "c"});
  const double t2 = MakeTexts(2, {2}, 't', {"x", "yz"});
  double in[2] = {t1, t2};
  // Texts join element by element, "ab" + "x" and "c" + "yz", and the result takes the first
  // input's code.
  ASSERT_TRUE(ArrayConcatenateOp(parts(), 0, in, 2));
  EXPECT_EQ("s", Codes(Result()));
  EXPECT_EQ((std::vector<std::string>{"abx", "cyz"}), Texts(Result()));
  const std::string longText(1500, 'q');
  in[0] = MakeTexts(1, {1}, 'z', {longText});
  in[1] = MakeTexts(2, {1}, 'z', {longText});
  ASSERT_TRUE(ArrayConcatenateOp(parts(), 0, in, 2));
  // Two 1500-character texts make 3000, cut to 2047.
  EXPECT_EQ(2047u, Texts(Result())[0].size());

  in[0] = Make(1, {3}, "D", {1, 2, 3});
  in[1] = Make(2, {3, 2}, "L", {4, 5, 6, 7, 8, 9});
  std::strcpy(ArrayRecordAt(Index(in[1])).parameterLabels[0].text, "volts");
  // ArrayConcatenateOp2 puts the list of 3 in as the first column and the 3 x 2 array's two
  // columns after it, giving 3 x 3. The label set on the second input is kept.
  ASSERT_TRUE(ArrayConcatenateOp2(parts(), 0, in, 2));
  EXPECT_EQ((std::vector<int32_t>{3, 3}), Sizes(Result()));
  EXPECT_EQ((std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}), Cells(Result()));
  EXPECT_STREQ("volts", ArrayRecordAt(Result()).parameterLabels[0].text);
  EXPECT_FALSE(ArrayConcatenateOp(parts(), 0, in, 2));
  in[0] = Make(3, {1, 1, 3}, "D");
  EXPECT_FALSE(ArrayConcatenateOp2(parts(), 0, in, 2));

  const std::vector<double> av = Wave(8, 0.3);
  const std::vector<double> bv = Wave(12, 0.8);
  const std::vector<double> want = Numpy("r = np.concatenate([np.reshape(" + PyList(av) +
                                         ", (2, 4), order='F'), np.reshape(" + PyList(bv) +
                                         ", (3, 4), order='F')], axis=0)\n");
  in[0] = Make(1, {2, 4}, "D", av);
  in[1] = Make(2, {3, 4}, "D", bv);
  // ArrayConcatenateOp3 stacks along the first dimension: 2 x 4 over 3 x 4 gives 5 x 4, as
  // np.concatenate with axis=0 does.
  ASSERT_TRUE(ArrayConcatenateOp3(parts(), 0, in, 2));
  EXPECT_EQ(want, Cells(Result()));
  in[1] = Make(2, {2, 5}, "D");
  EXPECT_FALSE(ArrayConcatenateOp3(parts(), 0, in, 2));
}

TEST_F(CombineOpsTest, ParametersSplitJoinAndCombine) {
  // Values are given parameter by parameter, so parameter 0 is {1, 2} and parameter 4 is {9, 10}.
  const double five = Make(1, {2}, "DLSFC", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  double io[17] = {five};
  // io[0] is the input and the pieces go to io[1] onward. With two parameters per piece, five
  // parameters make three pieces, the last holding only C.
  ASSERT_TRUE(ArrayParameterSplitterOp(parts(), 0, io, 4, 2));
  EXPECT_EQ("DL", Codes(Index(io[1])));
  EXPECT_EQ("SF", Codes(Index(io[2])));
  EXPECT_EQ("C", Codes(Index(io[3])));
  EXPECT_EQ((std::vector<double>{9, 10}), Cells(Index(io[3])));
  EXPECT_EQ(NOVALUE, io[4]);

  ASSERT_TRUE(ArrayParameterOp(parts(), 2, five, 1));
  const double first = parts_[2].arraySlots[0];
  EXPECT_EQ((std::vector<double>{3, 4}), Cells(Index(first)));
  ASSERT_TRUE(ArrayParameterOp(parts(), 2, five, 0));  // another type: a new id
  EXPECT_NE(first, parts_[2].arraySlots[0]);
  // Only parameters 0 to 4 exist.
  EXPECT_FALSE(ArrayParameterOp(parts(), 2, five, 5));
  EXPECT_FALSE(ArrayParameterOp(parts(), 2, five, -1));

  double in[2] = {Make(3, {2}, "DD", {1, 2, 3, 4}), Make(4, {2}, "LLL")};
  ASSERT_TRUE(ArrayParameterJoinerOp(parts(), 5, in, 2, true));
  EXPECT_EQ("DDLLL", Codes(Index(parts_[5].arraySlots[0])));
  in[1] = Make(4, {3}, "D", {5, 6, 7});
  EXPECT_FALSE(ArrayParameterJoinerOp(parts(), 5, in, 2, false));
  // ArrayParameterJoinerOp2 spans a 2 x 3 grid. Cell (i, j), at i + 2 * j, takes element i of the
  // first input and element j of the second.
  ASSERT_TRUE(ArrayParameterJoinerOp2(parts(), 5, in, 2, false));
  const int r = Index(parts_[5].arraySlots[0]);
  EXPECT_EQ((std::vector<double>{1, 2, 1, 2, 1, 2}), Cells(r, 0));
  EXPECT_EQ((std::vector<double>{5, 5, 6, 6, 7, 7}), Cells(r, 1));
}

}  // namespace
