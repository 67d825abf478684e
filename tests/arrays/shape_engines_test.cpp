/*
 * Checks the shape engines, which pass values through coordinate systems to a callback, and the
 * readers that pull matrices, polylines, point pairs and sample buffers out of arrays. A Recorder
 * handed over as the context logs each call's inputs, label, element number and one matrix entry.
 * Record3 also writes back a mapped value, so the engines' output arrays can be checked. Systems
 * are given either as one of two constant ids or as an array of stacked matrices whose last
 * dimension counts the systems.
 */
#include "arrays/shape_engines.h"

#include <cmath>
#include <string>
#include <vector>

#include "op_fixture.h"

namespace {

using ShapeEngineTest = ArrayOpTest;

// These are passed where a systems array id would go; with kIdentity3D and plain numbers, a single
// draw is expected.
constexpr double kIdentity2D = -999000000.0;
constexpr double kIdentity3D = -999000001.0;

struct Drawn {
  std::vector<double> values;
  std::string label;
  int element;
  double m03;  // x offset of the system
};

// nIn tells the callbacks how many values to copy from each call.
struct Recorder {
  int nIn = 0;
  std::vector<Drawn> calls;
};

// Copies nIn values, records m[3] and writes values[nIn] = x + m[3] as the output, e.g. x 5 in
// system 7 gives 12; values needs room for nIn + 1 entries.
int Record3(void* context, double* values, const double* m) {
  auto* r = static_cast<Recorder*>(context);
  r->calls.push_back({std::vector<double>(values, values + r->nIn), "", -1, m[3]});
  values[r->nIn] = values[0] + m[3];  // a mapping: x shifted by the system's offset
  return 1;
}

int Record2(void* context, double* values, const double* m, const char* label, int e) {
  auto* r = static_cast<Recorder*>(context);
  r->calls.push_back({std::vector<double>(values, values + r->nIn), label ? label : "<none>", e, m[2]});
  return 1;
}

TEST_F(ShapeEngineTest, ThreeDShapesDrawOncePerElementOrPerSystem) {
  Recorder rec{2, {}};
  double in[3] = {1, 2, 0};
  // The argument after the matrix size behaves as the number of outputs written to part 0's slots,
  // as later cases with 1 and 2 show.
  ASSERT_TRUE(ArrayApply3DShape(in, 2, kIdentity3D, 4, 0, parts(), 0, &rec, Record3));
  EXPECT_EQ(1u, rec.calls.size());
  // NaN and 0 are not usable as systems.
  EXPECT_FALSE(ArrayApply3DShape(in, 2, std::nan(""), 4, 0, parts(), 0, &rec, Record3));
  EXPECT_FALSE(ArrayApply3DShape(in, 2, 0.0, 4, 0, parts(), 0, &rec, Record3));

  // Twelve systems, each offset by its number.
  std::vector<double> cells(16 * 12, 0.0);
  // Entry 3 of each stacked 4x4 matrix holds that system's number, which is the entry Record3
  // reads as m[3].
  for (int e = 0; e < 12; ++e) cells[static_cast<size_t>(e * 16 + 3)] = e;
  const double systems = Make(1, {4, 4, 12}, "D", cells);
  rec.calls.clear();
  ASSERT_TRUE(ArrayApply3DShape(in, 2, systems, 4, 0, parts(), 0, &rec, Record3));
  ASSERT_EQ(12u, rec.calls.size());
  EXPECT_EQ(11.0, rec.calls[11].m03);

  // An x array of 12 with one NOVALUE cell: 11 shapes, sphere e in system e.
  std::vector<double> xs(12, 5.0);
  xs[4] = NOVALUE;
  in[0] = Make(2, {12}, "F", xs);
  rec.calls.clear();
  // The NOVALUE x is skipped: 11 calls; the output keeps F and NOVALUE at cell 4, and cell 7 gets
  // 5 + 7.
  ASSERT_TRUE(ArrayApply3DShape(in, 2, systems, 4, 1, parts(), 0, &rec, Record3));
  EXPECT_EQ(11u, rec.calls.size());
  const int out = Result();
  EXPECT_EQ("F", Codes(out));
  EXPECT_EQ(NOVALUE, ArrayGetValue(out, 4, 0));
  EXPECT_EQ(5.0 + 7, ArrayGetValue(out, 7, 0));
  // An array of another count than the systems fails.
  in[0] = Make(3, {5}, "D");
  // Five values against twelve systems do not pair up.
  EXPECT_FALSE(ArrayApply3DShape(in, 2, systems, 4, 0, parts(), 0, &rec, Record3));
  // Too many values.
  double many[11] = {};
  // Ten input values are more than the engine takes.
  EXPECT_FALSE(ArrayApply3DShape(many, 10, kIdentity3D, 4, 1, parts(), 0, &rec, Record3));
}

TEST_F(ShapeEngineTest, TwoDTransformFillsOneOutputPerMappedValue) {
  Recorder rec{2, {}};
  const double xs = Make(1, {10}, "S", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  double in[4] = {xs, Make(2, {10}, "D"), 0, 0};
  // Two outputs: slot 0 takes the x array's S code, and its cell 9 reads 9, so kIdentity2D added
  // nothing to x.
  ASSERT_TRUE(ArrayApply3DShape(in, 2, kIdentity2D, 3, 2, parts(), 0, &rec, Record3));
  EXPECT_EQ(10u, rec.calls.size());
  EXPECT_EQ("S", Codes(Result(0)));
  EXPECT_EQ((std::vector<int32_t>{10}), Sizes(Result(1)));
  EXPECT_EQ(9.0, ArrayGetValue(Result(0), 9, 0));
}

TEST_F(ShapeEngineTest, TwoDShapesLabelEveryElement) {
  struct Case {
    const char* name;
    double label;  // number, or array made below
    int xCount;
    std::vector<std::string> labels;
    std::vector<int> elements;
  };
  // in holds eight values with the label at index 7, matching the 7 passed after the matrix size.
  Recorder rec{8, {}};
  const double xs5 = Make(1, {5}, "D", {1, 2, NOVALUE, 4, 5});
  const double long7 = Make(2, {1}, "L", {7});
  const double texts5 = MakeTexts(3, {5}, 's', {"a", "b", "c", "d", "e"});
  const double texts3 = MakeTexts(4, {3}, 's', {"p", "q", "r"});
  // A C array spells the label one cell at a time up to the 0 in cell 5.
  const double chars = MakeTexts(5, {8}, 'C', {});
  const char* hello = "hello";
  for (int i = 0; i < 5; ++i) ArraySetChar(Index(chars), i, 0, hello[i]);
  ArraySetChar(Index(chars), 5, 0, 0);
  // A NOVALUE label gives no label at all; the NOVALUE x at element 2 drops that element; a text
  // list shorter than the x count labels every element with its first text.
  const std::vector<Case> cases = {
      {"number", 3.5, 0, {"3.5"}, {0}},
      {"novalue", NOVALUE, 0, {"<none>"}, {0}},
      {"long", long7, 0, {"7"}, {0}},
      {"chars", chars, 0, {"hello"}, {0}},
      {"bad x skipped", 1.0, 5, {"1", "1", "1", "1"}, {0, 1, 3, 4}},
      {"texts per element", texts5, 5, {"a", "b", "d", "e"}, {0, 1, 3, 4}},
      {"short text list labels all", texts3, 5, {"p", "p", "p", "p"}, {0, 1, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double in[8] = {c.xCount ? xs5 : 1.0, 2, 3, 4, 5, 6, 7, c.label};
    rec.calls.clear();
    ASSERT_TRUE(ArrayApply2DShape(in, 8, kIdentity2D, 3, 7, 0, parts(), 0, &rec, Record2));
    std::vector<std::string> labels;
    std::vector<int> elements;
    for (const Drawn& d : rec.calls) {
      labels.push_back(d.label);
      elements.push_back(d.element);
    }
    EXPECT_EQ(c.labels, labels);
    EXPECT_EQ(c.elements, elements);
  }
  // A misfitting array that is not a text label fails.
  double in[8] = {xs5, Make(6, {3}, "D"), 3, 4, 5, 6, 7, 1.0};
  // A 3-cell D array beside 5 x values fails because it is not a text label.
  EXPECT_FALSE(ArrayApply2DShape(in, 8, kIdentity2D, 3, 7, 0, parts(), 0, &rec, Record2));
  // Four stacked systems and numbers: four shapes; with five x values: no.
  const double four = Make(7, {3, 3, 4}, "D");
  double nums[8] = {1, 2, 3, 4, 5, 6, 7, 1.0};
  rec.calls.clear();
  ASSERT_TRUE(ArrayApply2DShape(nums, 8, four, 3, 7, 0, parts(), 0, &rec, Record2));
  EXPECT_EQ(4u, rec.calls.size());
  nums[0] = xs5;
  EXPECT_FALSE(ArrayApply2DShape(nums, 8, four, 3, 7, 0, parts(), 0, &rec, Record2));
}

TEST_F(ShapeEngineTest, MatrixAndBulkReaders) {
  double m[16];
  for (double& v : m) v = -1;
  // The call returns true for a Long array, yet m keeps its -1s.
  EXPECT_TRUE(ArrayGetMatrix(Make(1, {3, 3}, "L", {1, 2, 3, 4, 5, 6, 7, 8, 9}), 3, m));
  EXPECT_EQ(-1, m[0]);  // a Long array leaves the matrix alone
  const double d = Make(2, {3, 3}, "D");
  // want is laid out four to a row, so entries 3, 7 and 11 are ignored and the 3x3 cells come out
  // as 1..9; m[1 * 4 + 2] is row 1, column 2.
  const double want[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0};
  ASSERT_TRUE(ArraySetMatrix(d, 3, want));
  EXPECT_EQ((std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}), Cells(Index(d)));
  ASSERT_TRUE(ArrayGetMatrix(d, 3, m));
  EXPECT_EQ(6.0, m[1 * 4 + 2]);
  EXPECT_FALSE(ArrayGetMatrix(d, 4, m));
  EXPECT_FALSE(ArrayGetMatrixAt(d, 3, 0, m));

  // A 4 x 6 grid of (x, y) = (i0, i1).
  std::vector<double> grid;
  for (int p = 0; p < 2; ++p)
    for (int i1 = 0; i1 < 6; ++i1)
      for (int i0 = 0; i0 < 4; ++i0) grid.push_back(p == 0 ? i0 : i1);
  const double g = Make(3, {4, 6}, "DD", grid);
  double pairs[24];
  // The second and third arguments act as a fixed index and the dimension to walk: index 2 along
  // dimension 1 gives six pairs, the last being (2, 5); index 4 lies past dimension 0's four
  // entries, which gives 0; index 5 along dimension 0 gives 4 pairs.
  ASSERT_EQ(6, ArrayGetPolyline(g, 2, 1, pairs));
  EXPECT_EQ(2.0, pairs[10]);
  EXPECT_EQ(5.0, pairs[11]);
  EXPECT_EQ(0, ArrayGetPolyline(g, 4, 1, pairs));
  EXPECT_EQ(4, ArrayGetPolyline(g, 5, 0, pairs));
  // One empty y leaves 23 of the 24 point pairs.
  ArraySetValue(Index(g), 3, 1, NOVALUE);
  std::vector<double> all(48);
  EXPECT_EQ(23, ArrayGetPointPairs(g, all.data()));

  double doubles[4];
  // A NOVALUE cell reads as 0 in the double buffer.
  ASSERT_EQ(4, ArrayGetParameterDoubles(Make(4, {4}, "D", {1, NOVALUE, 3, 4}), 0, doubles));
  EXPECT_EQ(0.0, doubles[1]);

  std::vector<double> stereo;
  // Parameter 0 rises from 0 to 99 and parameter 1 falls from 0 to -99, so the interleaved samples
  // 14 and 15 are element 7 of each channel: 7 and -7.
  for (int e = 0; e < 200; ++e) stereo.push_back(e < 100 ? e : -(e - 100));
  const double s = Make(5, {100}, "DD", stereo);
  std::vector<int16_t> samples(200);
  ASSERT_EQ(200, ArrayGetStereo16(s, 0, 1, samples.data()));
  EXPECT_EQ(7, samples[14]);
  EXPECT_EQ(-7, samples[15]);
  // A plain number is not an array, so no samples are read.
  EXPECT_EQ(0, ArrayGetSamples16(5.0, 0, samples.data()));
}

}  // namespace
