// Get Value, Statistics, SVD, Segmenter, Constant, Generator, Synthesizer,
// Simplex and Sequencer driven through the shell.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "arraybuild_fixture.h"
#include "arrays/arraylist.h"
#include "arrays/array_stats.h"
#include "arrays/element_access.h"
#include "circuit/circuit_scan.h"
#include "circuit/circuit_writer.h"
#include "circuit/folders.h"
#include "core/dispatch.h"
#include "core/part_dialog.h"
#include "core/parts_array.h"
#include "core/undo.h"
#include "parts/arraybuild/array_search_parts.h"
#include "parts/logic/constant_offset.h"
#include "support/progress.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using namespace vxtest;

namespace {

// Adds nothing to ArrayShellTest beyond a name; SequencerParts builds on it.
class ValueParts : public ArrayShellTest {};

// Writes each value with %.17g, enough digits for the double to read back exactly in the Python
// script, with a comma after each; a trailing comma is valid in a Python list, so {1, 2} becomes
// "[1,2,]".
std::string Join(const std::vector<double>& v) {
  std::string s = "[";
  char buf[40];
  for (double x : v) {
    std::snprintf(buf, sizeof buf, "%.17g,", x);
    s += buf;
  }
  return s + "]";
}

TEST_F(ValueParts, GetValueModes) {
  // position feeds pin 0 and the list pin 1, mode is the part's mode; a want of NOVALUE also means
  // Ready 0.
  struct Case {
    double position;
    int mode;
    double want;
  };
  // On {10, 20, 30}: mode 0 cuts toward zero, so 1.7 reads element 1 (20), 2.1 element 2 (30) and
  // -0.5 element 0 (10); mode 1 takes 1.7 to element 2, 30; mode 2 interpolates, 20 + 0.7 x 10 =
  // 27, and gives NOVALUE at 2.1 and -0.5, where a neighbour would lie past an end; 3.0 is past
  // the end in mode 0.
  const Case cases[] = {{1.7, 0, 20},      {1.7, 1, 30}, {1.7, 2, 27},      {2.0, 2, 30}, {2.1, 2, NOVALUE},
                        {2.1, 0, 30},      {3.0, 0, NOVALUE}, {-0.5, 0, 10}, {-0.5, 2, NOVALUE}};
  const double list = List({10, 20, 30});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position << " mode " << c.mode);
    const int i = RunWith(ARRAYGETVALUE_TYPE, {{0, c.position}, {1, list}}, c.mode);
    EXPECT_NEAR(Out(i, 2), c.want, 1e-9);
    // Output 2 is the value and output 3 Ready, 5 with a value and 0 without.
    EXPECT_EQ(Out(i, 3), c.want == NOVALUE ? 0.0 : 5.0);
  }
  // An array of positions gives an array; one outside is NOVALUE, Ready stays.
  int i = RunWith(ARRAYGETVALUE_TYPE, {{0, List({0, 5, 2})}, {1, list}}, 0);
  EXPECT_EQ(Cells(Out(i, 2)), (std::vector<double>{10, NOVALUE, 30}));
  EXPECT_EQ(Out(i, 3), 5.0);
  // A 2-D array needs a position of two parameters.
  const double grid = NewArray({3, 3}, "D", [](int e, int) { return e * 1.0; });
  // A plain position on a 3 x 3 grid gives Ready 0; the one-element "DD" position (2, 1) reads
  // flat index 2 + 3 x 1 = 5.
  EXPECT_EQ(Out(RunWith(ARRAYGETVALUE_TYPE, {{0, 1}, {1, grid}}, 0), 3), 0.0);
  const double at = NewArray({1}, "DD", [](int, int p) { return p == 0 ? 2.0 : 1.0; });
  EXPECT_EQ(Cells(Out(RunWith(ARRAYGETVALUE_TYPE, {{0, at}, {1, grid}}, 0), 2)), std::vector<double>{5});
  // With no position linked the value is NOVALUE.
  EXPECT_EQ(Out(RunWith(ARRAYGETVALUE_TYPE, {{1, list}}, 0), 2), NOVALUE);
}

TEST_F(ValueParts, StatisticsAgreeWithNumpy) {
  const std::vector<double> data = {3.5, -1.25, 7, 2, 2, 9.5, -4, 0.5};
  // The script computes the fourteen expected statistics in code order, with ddof=1 for variance
  // and deviation and the moments taken from that sample deviation, and prints them on one line.
  const std::vector<double> want = Numpy(
      "x = np.array(" + Join(data) + ")\n"
      "n = len(x); m = x.mean(); s = x.std(ddof=1)\n"
      "out = [x.sum(), m, x.min(), x.max(), x.argmin(), x.argmax(), n, x.var(ddof=1), s,\n"
      "       np.abs(x - m).mean(), x.prod(), (((x - m) / s) ** 3).mean(), (((x - m) / s) ** 4).mean() - 3,\n"
      "       x.max() - x.min()]\n"
      "print(' '.join(repr(float(v)) for v in out))");
  ASSERT_EQ(want.size(), 14u);
  const double list = List(data);
  for (int code = 0; code < 14; ++code) {
    SCOPED_TRACE(ArrayStatisticNames[code]);
    // The statistic code goes in as the mode and parameter 0 is read; the tolerance scales with
    // each value's size.
    const int i = RunWith(ARRAYSTATISTICS_TYPE, {{0, list}}, code, 0);
    EXPECT_NEAR(Out(i, 1), want[static_cast<size_t>(code)], 1e-9 * (1 + std::fabs(want[static_cast<size_t>(code)])));
    EXPECT_EQ(Out(i, 2), 5.0);
  }
}

TEST_F(ValueParts, StatisticsEdgeCases) {
  struct Case {
    std::vector<double> data;
    int code;
    double want;  // NOVALUE: no value, Ready 0
  };
  // In {NOVALUE, 5, 1} the skipped cell still counts in indices, so the minimum is at 2 and the
  // maximum at 1, while entries counts 2; one value has a mean but no variance, skewness or range;
  // in {1, 3, 3, 2} the peak of 3 is reported at index 2, the end of the flat top; {1, 2, 3} rises
  // to its end and has no peak.
  const Case cases[] = {
      {{NOVALUE, 5, 1}, STAT_INDEX_OF_MINIMUM, 2}, {{NOVALUE, 5, 1}, STAT_INDEX_OF_MAXIMUM, 1},
      {{NOVALUE, 5, 1}, STAT_ENTRIES, 2},          {{4}, STAT_VARIANCE, NOVALUE},
      {{4}, STAT_SKEWNESS, NOVALUE},               {{4}, STAT_VALUE_RANGE, NOVALUE},
      {{4}, STAT_MEAN, 4},                          {{1, 3, 3, 2}, STAT_NEXT_PEAK, 3},
      {{1, 3, 3, 2}, STAT_INDEX_OF_NEXT_PEAK, 2},   {{1, 2, 3}, STAT_NEXT_PEAK, NOVALUE},
      {{3, 1, 2}, STAT_INDEX_OF_NEXT_VALLEY, 1},
      // Constant data: no spread, so no moments (never a NaN with Ready).
      {{2, 2, 2}, STAT_SKEWNESS, NOVALUE},          {{2, 2, 2}, STAT_KURTOSIS, NOVALUE},
      {{2, 2, 2}, STAT_VARIANCE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << ArrayStatisticNames[c.code] << " " << c.data.size());
    const int i = RunWith(ARRAYSTATISTICS_TYPE, {{0, List(c.data)}}, c.code, 0);
    EXPECT_EQ(Out(i, 1), c.want);
    EXPECT_EQ(Out(i, 2), c.want == NOVALUE ? 0.0 : 5.0);
  }
  // Parameter 1 does not exist in a one-parameter list, and code 18 gives no statistic; both leave
  // Ready at 0.
  EXPECT_EQ(Out(RunWith(ARRAYSTATISTICS_TYPE, {{0, List({1})}}, 0, 1), 2), 0.0);  // no parameter 1
  EXPECT_EQ(Out(RunWith(ARRAYSTATISTICS_TYPE, {{0, List({1})}}, 18, 0), 2), 0.0);
}

// Builds a one-dimensional array of three Double parameters, one element per point holding x, y
// and z, marks it changed and returns its record id, the value fed to a pin; the three vectors
// must be the same size.
double Points(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z) {
  const int32_t n[1] = {static_cast<int32_t>(x.size())};
  const int t = ArrayNew(3, 1, n, "DDD");
  for (size_t e = 0; e < x.size(); ++e) {
    ArraySetValue(t, static_cast<int>(e), 0, x[e]);
    ArraySetValue(t, static_cast<int>(e), 1, y[e]);
    ArraySetValue(t, static_cast<int>(e), 2, z[e]);
  }
  ArrayChanged(t);
  return ArrayRecordAt(t).id;
}

TEST_F(ValueParts, SvdFitsSurfacesAsNumpyDoes) {
  const std::vector<double> x = {0, 1, 2, 0, 1, 2, 0.5, 1.5, 3, -1, 2.5, 0.2};
  const std::vector<double> y = {0, 0, 0, 1, 1, 1, 2, 2, 0.5, 3, -1, 1.7};
  std::vector<double> plane, bumpy;
  for (size_t k = 0; k < x.size(); ++k) {
    // plane is exactly z = 1 + 2x + 3y; bumpy is curved, so only a least-squares fit matches it.
    plane.push_back(1 + 2 * x[k] + 3 * y[k]);
    bumpy.push_back(std::sin(x[k]) + y[k] * y[k] * 0.3 - x[k] * y[k]);
  }
  // Order 2 fits three terms: outputs 1..3 give 1, 2, 3, output 11 the squared residual near 0 and
  // output 12 Ready, while outputs 4..10 stay NOVALUE.
  int i = RunWith(ARRAYSINGVARDEC_TYPE, {{0, Points(x, y, plane)}}, 2);
  EXPECT_NEAR(Out(i, 1), 1, 1e-9);
  EXPECT_NEAR(Out(i, 2), 2, 1e-9);
  EXPECT_NEAR(Out(i, 3), 3, 1e-9);
  EXPECT_NEAR(Out(i, 11), 0, 1e-12);
  EXPECT_EQ(Out(i, 12), 5.0);
  for (int k = 4; k <= 10; ++k) EXPECT_EQ(Out(i, k), NOVALUE);
  // Degree 2 against numpy's least squares.
  const std::vector<double> want = Numpy(
      "x = np.array(" + Join(x) + "); y = np.array(" + Join(y) + "); z = np.array(" + Join(bumpy) + ")\n"
      "A = np.column_stack([np.ones_like(x), x, y, x * x, x * y, y * y])\n"
      "c, res, rank, sv = np.linalg.lstsq(A, z, rcond=None)\n"
      "print(' '.join(repr(float(v)) for v in list(c) + [float(((A @ c - z) ** 2).sum())]))");
  // The script's columns 1, x, y, x*x, x*y, y*y match the six coefficients the part puts on
  // outputs 1..6 at order 5; the seventh printed value is the residual sum of squares, compared
  // with output 11.
  ASSERT_EQ(want.size(), 7u);
  i = RunWith(ARRAYSINGVARDEC_TYPE, {{0, Points(x, y, bumpy)}}, 5);
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(Out(i, k), want[static_cast<size_t>(k - 1)], 1e-8) << k;
  EXPECT_NEAR(Out(i, 11), want[6], 1e-8);
  // An order without a full degree, and points on one x: no fit.
  i = RunWith(ARRAYSINGVARDEC_TYPE, {{0, Points(x, y, plane)}}, 3);
  EXPECT_EQ(Out(i, 12), 0.0);
  EXPECT_EQ(Out(i, 1), NOVALUE);
  EXPECT_EQ(Out(RunWith(ARRAYSINGVARDEC_TYPE, {{0, Points({1, 1, 1, 1}, {0, 1, 2, 3}, {1, 2, 3, 4})}}, 2), 12), 0.0);
}

TEST_F(ValueParts, SegmenterCases) {
  // The values -1 and 0 break this data into runs.
  const double data = List({1, 2, -1, 3, 0, 4, 5});
  struct Case {
    int outputs, gap, length;
    double found;
    std::vector<std::vector<double>> segments;
  };
  // With pin 0 fed 0 the runs are {1,2}, {3}, {4,5}; one output shows only the first while found
  // still counts 3; a gap of 2 bridges the one-cell breaks, so the whole list is one segment; a
  // length of 2 drops {3}, leaving 2 found.
  const Case cases[] = {
      {3, 0, 0, 3, {{1, 2}, {3}, {4, 5}}},
      {1, 0, 0, 3, {{1, 2}}},
      {3, 2, 0, 1, {{1, 2, -1, 3, 0, 4, 5}, {}, {}}},
      {3, 0, 2, 2, {{1, 2}, {4, 5}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.found);
    const int i = Make(ARRAYSEGMENTER_TYPE);
    // choice holds the output count in the hundreds and the rest, here 3, below it: 100 x 3 + 3 =
    // 303; Layout then gives 4 + outputs terminals.
    P(i).choice = 100 * c.outputs + 3;
    P(i).setting = c.gap;
    P(i).setting2 = c.length;
    Layout(i);
    EXPECT_EQ(P(i).terminalCount, 4 + c.outputs);
    Link(i, 0, Feed(0));
    Link(i, 2, Feed(data));
    Propagate(i);
    EXPECT_EQ(Out(i, 3), c.found);
    for (int k = 0; k < c.outputs; ++k) {
      if (c.segments[static_cast<size_t>(k)].empty()) EXPECT_EQ(Out(i, 4 + k), NOVALUE);
      else EXPECT_EQ(Cells(Out(i, 4 + k)), c.segments[static_cast<size_t>(k)]);
    }
  }
  // Empty and not empty need no A or B.
  const double gaps = List({1, NOVALUE, NOVALUE, 2});
  int i = Make(ARRAYSEGMENTER_TYPE);
  P(i).choice = 214;
  Layout(i);
  Link(i, 2, Feed(gaps));
  Propagate(i);
  EXPECT_EQ(Out(i, 3), 1);
  EXPECT_EQ(Cells(Out(i, 4)).size(), 2u);
  P(i).choice = 215;
  Propagate(i);
  EXPECT_EQ(Out(i, 3), 2);
  EXPECT_EQ(Cells(Out(i, 5)), std::vector<double>{2});
}

TEST_F(ValueParts, ConstantTexts) {
  struct Case {
    const char* text;
    char code;
    std::vector<std::string> cells;
  };
  // Bracketed whole numbers become 'L', a decimal makes 'D', words or an unclosed bracket give
  // text, and an empty text still gives one empty cell; 3000000000 lies outside a 32-bit integer,
  // so that list is 'D'.
  const Case cases[] = {
      {"[1,2,3]", 'L', {"1", "2", "3"}}, {"[1.5,2]", 'D', {"1.5", "2"}}, {"[a,b]", 'w', {"a", "b"}},
      {"hello", 'w', {"hello"}},         {"", 'w', {""}},               {"[1,2", 'w', {"[1,2"}},
      {"[3000000000,-5000000000,7]", 'D', {"3000000000", "-5000000000", "7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int i = Make(ARRAYCONSTANT_TYPE);
    // text2 is filled with snprintf, which cuts a case text that is too long to fit.
    std::snprintf(P(i).text2, sizeof P(i).text2, "%s", c.text);
    Propagate(i);
    const int t = ArrayIndexOf(Out(i, 0));
    ASSERT_GE(t, 0);
    const char code = ArrayTypeCodeAt(t, 0);
    // Any text type code passes for a 'w' case.
    EXPECT_TRUE(code == c.code || (c.code == 'w' && ArrayIsTextCode(code))) << code;
    ASSERT_EQ(ArrayElementCountAt(t), static_cast<int>(c.cells.size()));
    for (size_t e = 0; e < c.cells.size(); ++e) {
      if (ArrayIsTextCode(code)) EXPECT_EQ(Text(Out(i, 0), static_cast<int>(e), 0), c.cells[e]);
      else EXPECT_EQ(ArrayGetValue(t, static_cast<int>(e), 0), std::stod(c.cells[e]));
    }
  }
  // The class is flagged a Source.
  EXPECT_TRUE(PartClassOf(ARRAYCONSTANT_TYPE).Source);
}

TEST_F(ValueParts, GeneratorShapes) {
  // Pulse: x runs -5 .. 4; the elements at -2 .. 2 are 2.
  int i = RunWith(ARRAYGENERATOR_TYPE, {{1, 10}, {2, 1}, {3, 2}, {4, 0}, {6, 4}}, 1);
  EXPECT_EQ(Cells(Out(i, 0)), (std::vector<double>{0, 0, 0, 2, 2, 2, 2, 2, 0, 0}));
  // Random reads only Count and Amplitude.
  i = RunWith(ARRAYGENERATOR_TYPE, {{1, 5}, {3, 1}}, 4);
  EXPECT_EQ(Shape(Out(i, 0)), std::vector<int>{5});
  // A missing Width stops the other kinds.
  EXPECT_EQ(Out(RunWith(ARRAYGENERATOR_TYPE, {{1, 10}, {2, 1}, {3, 2}, {4, 0}}, 1), 0), NOVALUE);
  // A list {20, 10} as Count gives a 20 x 10 array.
  i = RunWith(ARRAYGENERATOR_TYPE, {{1, List({20, 10})}, {2, 1}, {3, 1}, {4, 0}, {6, 1}}, 0);
  EXPECT_EQ(Shape(Out(i, 0)), (std::vector<int>{20, 10}));
}

TEST_F(ValueParts, SynthesizerRanges) {
  // One parameter 0 .. 1 by 0.25.
  int i = RunWith(ARRAYSYNTH_TYPE, {{1, 0}, {2, 1}, {3, 0.25}}, 1, 0);
  EXPECT_EQ(Cells(Out(i, 0)), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
  // Two parameters, counts 2 and 3 (Start, Count, Step), parameter 0 fastest.
  i = Make(ARRAYSYNTH_TYPE);
  P(i).choice = 2;
  // All eight shorts get the same packed value; with it the second pin of each triple is read as a
  // count, so (0, 2, 1) and (0, 3, 1) give 2 x 3 = 6 elements.
  for (int k = 0; k < 8; ++k) P(i).shorts[k] = static_cast<int16_t>('D' | (1 << 8));
  Layout(i);
  const double pins[6] = {0, 2, 1, 0, 3, 1};
  for (int k = 0; k < 6; ++k) Link(i, 1 + k, Feed(pins[k]));
  Propagate(i);
  EXPECT_EQ(Cells(Out(i, 0), 0), (std::vector<double>{0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(Cells(Out(i, 0), 1), (std::vector<double>{0, 0, 1, 1, 2, 2}));
  // Start unconnected with the centred default: -2 .. 2.
  i = Make(ARRAYSYNTH_TYPE);
  P(i).choice = 1;
  // Adding (1 << 12) to that value gives the centred default: Count 5 on pin 2 and Step 1 on pin 3
  // run from -2 to 2.
  P(i).shorts[0] = static_cast<int16_t>('D' | (1 << 8) | (1 << 12));
  Link(i, 2, Feed(5));
  Link(i, 3, Feed(1));
  Propagate(i);
  EXPECT_EQ(Cells(Out(i, 0)), (std::vector<double>{-2, -1, 0, 1, 2}));
  // No Stop: NOVALUE; four dimensions: NOVALUE.
  EXPECT_EQ(Out(RunWith(ARRAYSYNTH_TYPE, {{1, 0}, {3, 1}}, 1, 0), 0), NOVALUE);
  // Sum fill of 0..2 by 0..1: i + j, first dimension fastest.
  i = Make(ARRAYSYNTH_TYPE);
  P(i).choice = 2;
  // Without the shorts set the second pin is a Stop: (0, 2, 1) gives 3 values and (0, 1, 1) gives
  // 2, so the shape is 3 x 2, and choice2 3 fills each cell with the sum of its coordinates.
  P(i).choice2 = 3;
  Layout(i);
  const double sums[6] = {0, 2, 1, 0, 1, 1};
  for (int k = 0; k < 6; ++k) Link(i, 1 + k, Feed(sums[k]));
  Propagate(i);
  EXPECT_EQ(Shape(Out(i, 0)), (std::vector<int>{3, 2}));
  EXPECT_EQ(Cells(Out(i, 0)), (std::vector<double>{0, 1, 2, 1, 2, 3}));
}

TEST_F(ValueParts, SimplexFindsTheMinimum) {
  const int i = Make(ARRAYSIMPLEX_TYPE);
  ws.running = 1;  // while stopped the part only shows its start
  // Pins: 0 function value, 1 tolerance, 2 start point, 3 step, 4 clock, 5 reset; output 6 is the
  // point to evaluate and output 7 reads 5 when done.
  const int f = Feed(0), tol = Feed(1e-9), start = Feed(List({0, 0})), step = Feed(1), clock = Feed(0),
            reset = Feed(0);
  Link(i, 0, f);
  Link(i, 1, tol);
  Link(i, 2, start);
  Link(i, 3, step);
  Link(i, 4, clock);
  Link(i, 5, reset);
  Propagate(i);
  // A bowl whose minimum, 0, lies at (1, -2).
  auto fn = [](const std::vector<double>& v) { return (v[0] - 1) * (v[0] - 1) + (v[1] + 2) * (v[1] + 2); };
  int edges = 0;
  // Each pass feeds f at the current point and gives one rising and one falling clock edge; 2000
  // passes bound the loop should it never finish.
  while (Out(i, 7) != 5.0 && edges < 2000) {
    const std::vector<double> at = Cells(Out(i, 6));
    // Until the part shows a two-element point, the function pin is left as it was.
    if (at.size() == 2) SetFeed(f, fn(at));
    SetFeed(clock, 5);
    Propagate(i);
    SetFeed(clock, 0);
    Propagate(i);
    ++edges;
  }
  ASSERT_EQ(Out(i, 7), 5.0);
  const std::vector<double> best = Cells(Out(i, 6));
  EXPECT_NEAR(best[0], 1, 1e-3);
  EXPECT_NEAR(best[1], -2, 1e-3);
  // A rising Reset starts again from the starting point.
  SetFeed(reset, 5);
  Propagate(i);
  EXPECT_EQ(Out(i, 7), 0.0);
  EXPECT_EQ(Cells(Out(i, 6)), (std::vector<double>{0, 0}));
}

class SequencerParts : public ValueParts {
 protected:
  // The fixture drops the records; their interiors go first.
  void TearDown() override {
    // Frees each part's own resources by index before the base fixture drops the part records.
    for (int i = 0; i < count(); ++i) FreePartResources(ws.parts, i);
    ValueParts::TearDown();
  }
  // "addone.cct": Input -> Constant Offset (+1) -> Output, saved in the
  // Circuits folder; the workspace is emptied after.
  void WriteAddOne(const char* file = "addone.cct", double offset = 1) {
    ResetFoldersForTests();
    ASSERT_TRUE(InitDirectories());
    // The three parts are placed in the order in, add, out, so the offset part sits at index 1 of
    // the saved circuit and its setting is the offset.
    const int in = Place(45, 100, 100), add = Place(OFFSET_TYPE, 100, 250), out = Place(46, 100, 400);
    P(add).setting = offset;
    Wire(in, 0, add, 0);
    Wire(add, 1, out, 0);
    Rebuild();
    const std::filesystem::path dir = FolderPath(FOLDER_CIRCUITS);
    // The folder may not exist yet, so it is made before writing.
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(WriteCircuitFile((dir / file).string().c_str(), &ws));
    // The workspace is emptied and the found sequencer circuits forgotten, so each test starts
    // with no parts.
    Clear();
    ForgetSequencerCircuits();
  }
  // Makes a Sequencer naming addone.cct and loads its interior; a failed load is flagged, but the
  // index is still returned.
  int Sequencer() {
    const int i = Make(ARRAYSEQUENCER_TYPE);
    std::snprintf(P(i).name, sizeof P(i).name, "addone.cct");
    EXPECT_TRUE(LoadPartSubcircuit(ws.parts, i, 0));
    return i;
  }
};

TEST_F(SequencerParts, AddOneOverOneAndTwoDimensions) {
  WriteAddOne();
  int i = Sequencer();
  ASSERT_NE(P(i).interior, nullptr);
  const int times = Feed(3);
  Link(i, 1, times);
  Link(i, 2, Feed(List({0, 10})));
  Propagate(i);
  // Input {0, 10} with times 3: each element gets times + 1 = 4 results, the input and then three
  // passes of +1, in a 2 x 4 array with the element index fastest: 0, 10, 1, 11, 2, 12, 3, 13.
  ASSERT_EQ(Shape(Out(i, 0)), (std::vector<int>{2, 4}));
  EXPECT_EQ(Cells(Out(i, 0)), (std::vector<double>{0, 10, 1, 11, 2, 12, 3, 13}));
  // A single element: one dimension of times + 1; times below 1 count as 1.
  i = Sequencer();
  Link(i, 1, Feed(4));
  Link(i, 2, Feed(List({7})));
  Propagate(i);
  EXPECT_EQ(Cells(Out(i, 0)), (std::vector<double>{7, 8, 9, 10, 11}));
  i = Sequencer();
  Link(i, 1, Feed(-2));
  Link(i, 2, Feed(List({7})));
  Propagate(i);
  // Times -2 counts as 1: 7 and then 8.
  EXPECT_EQ(Cells(Out(i, 0)), (std::vector<double>{7, 8}));
  // A 2 x 2 input: a 2 x 2 x 3 result.
  i = Sequencer();
  Link(i, 1, Feed(2));
  Link(i, 2, Feed(NewArray({2, 2}, "D", [](int e, int) { return 10.0 * e; })));
  Propagate(i);
  // The extra dimension of 3 (times 2 + 1) comes after both input dimensions.
  EXPECT_EQ(Shape(Out(i, 0)), (std::vector<int>{2, 2, 3}));
  EXPECT_EQ(Cells(Out(i, 0)), (std::vector<double>{0, 10, 20, 30, 1, 11, 21, 31, 2, 12, 22, 32}));
  // Two parameters against one Input: NOVALUE.
  i = Sequencer();
  Link(i, 1, Feed(1));
  Link(i, 2, Feed(NewArray({2}, "DD", [](int, int) { return 1.0; })));
  Propagate(i);
  // The saved circuit has one Input, so a two-parameter element does not fit it.
  EXPECT_EQ(Out(i, 0), NOVALUE);
}

TEST_F(SequencerParts, DialogListsCircuitsWithPins) {
  // No circuit with pins: a message and no dialog.
  ResetFoldersForTests();
  ASSERT_TRUE(InitDirectories());
  ForgetSequencerCircuits();
  // With no circuit found Dialog returns 0 and makes no part.
  EXPECT_EQ(PartClassOf(ARRAYSEQUENCER_TYPE).Dialog(win, -1), 0);
  EXPECT_EQ(count(), 0);
  WriteAddOne();
  // OK makes part 0 from the circuit, named for its file, with choice2 1 and its interior loaded.
  xvt_test_script_dialog(2928, XvtDlgScript().Choose(35, 0).Choose(45, 1).Press(11));
  EXPECT_EQ(PartClassOf(ARRAYSEQUENCER_TYPE).Dialog(win, -1), 1);
  ASSERT_EQ(count(), 1);
  EXPECT_STREQ(P(0).name, "addone.cct");
  EXPECT_EQ(P(0).choice2, 1);
  EXPECT_NE(P(0).interior, nullptr);
}

// The search shows its progress window only when it runs past two seconds,
// and then steps it by the files searched so far, to the whole.
TEST_F(SequencerParts, SearchShowsProgressOnlyWhenLong) {
  for (const char* file : {"a.cct", "b.cct", "c.cct", "d.cct", "e.cct"}) WriteAddOne(file);
  auto progressWindows = [] {
    std::vector<XvtDlgSnapshot> found;
    for (const XvtDlgSnapshot& d : xvt_test_dialogs())
      if (d.rid == PROGRESS_RESOURCE) found.push_back(d);
    return found;
  };
  // Progress windows already on record are counted first, so only new ones are compared.
  const size_t before = progressWindows().size();
  // A fixed clock makes the search take no time, so no window shows.
  xvt_test_set_clock(1000);
  FindSequencerCircuits();
  EXPECT_EQ(progressWindows().size(), before);
  // Each reading of the clock now costs a second.
  xvt_test_set_clock_step(1000);
  FindSequencerCircuits();
  xvt_test_release_clock();
  const std::vector<XvtDlgSnapshot> shown = progressWindows();
  // The slow search shows exactly one window, and control 12 reaches 100% after all five files.
  ASSERT_EQ(shown.size(), before + 1);
  const XvtCtlSnapshot* title = shown.back().Find(10);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text, "Seaching for Integrated Circuits");
  const XvtCtlSnapshot* done = shown.back().Find(12);
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->text, "100% done");
}

// OK on a placed part makes it again from the chosen circuit, last in the
// parts; one Undo gives back the old part with its own circuit loaded.
TEST_F(SequencerParts, OkRemakesThePartAndUndoBringsItBack) {
  // The two circuits differ only in their offset: 2 for addtwo.cct, 1 for addone.cct.
  WriteAddOne("addtwo.cct", 2);
  WriteAddOne();
  const int i = Sequencer();
  Link(i, 1, Feed(1));
  Link(i, 2, Feed(List({5})));
  const int x = P(i).x[0], y = P(i).y[0];
  xvt_test_script_dialog(2928, XvtDlgScript().Choose(35, 1).Choose(45, 1).Press(11));
  // The Sequencer is opened through OpenPartDialog rather than the class Dialog, so the remade
  // part takes the old part's place at the same position.
  ASSERT_EQ(OpenPartDialog(win, i), 1);
  // The count is unchanged and the remade part is the last index.
  ASSERT_EQ(count(), 3);
  const int made = count() - 1;
  ASSERT_EQ(P(made).type, ARRAYSEQUENCER_TYPE);
  EXPECT_STREQ(P(made).name, "addtwo.cct");
  EXPECT_EQ(P(made).choice, 1);
  EXPECT_EQ(P(made).choice2, 1);
  EXPECT_EQ(P(made).x[0], x);
  EXPECT_EQ(P(made).y[0], y);
  ASSERT_NE(P(made).interior, nullptr);
  // interior[1] is the offset part written by WriteAddOne, so its setting shows which circuit was
  // loaded: 2 for addtwo.cct.
  EXPECT_EQ(P(made).interior[1].setting, 2.0);
  // Undo brings back the original at its own index, with choice2 0 and an offset of 1.
  ASSERT_TRUE(UndoCommand(win));
  ASSERT_EQ(count(), 3);
  ASSERT_EQ(P(i).type, ARRAYSEQUENCER_TYPE);
  EXPECT_STREQ(P(i).name, "addone.cct");
  EXPECT_EQ(P(i).choice2, 0);
  ASSERT_NE(P(i).interior, nullptr);
  EXPECT_EQ(P(i).interior[1].setting, 1.0);
  // The old part runs its own circuit again (the rebuild dropped the links
  // made by hand).
  Link(i, 1, Feed(1));
  Link(i, 2, Feed(List({5})));
  Propagate(i);
  EXPECT_EQ(Cells(Out(i, 0)), (std::vector<double>{5, 6}));
}

}  // namespace
