// Subset, Assemble, Params Dims and Ranges driven through the shell.
#include <gtest/gtest.h>

#include <string>

#include "arraybuild_fixture.h"
#include "arrays/arraylist.h"
#include "parts/arraybuild/arraybuild_parts.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using namespace vxtest;

namespace {

// Adds nothing to ArrayShellTest; the separate name only groups these tests in gtest output.
class SubsetAssemble : public ArrayShellTest {};

// Element makers for NewArray take an element index and a parameter index and ignore the second,
// so Tens fills six elements with 0, 10, ..., 50 and Flat gives each element its own index.
double Tens(int e, int) { return 10.0 * e; }
double Flat(int e, int) { return e; }

TEST_F(SubsetAssemble, SubsetDimensionAndRangeModes) {
  const double ten = NewArray({10}, "D", Flat);
  const double grid = NewArray({10, 4}, "D", Flat);
  const double six = NewArray({6}, "D", Tens);
  // Marks a pin in a case that is left unlinked rather than fed.
  const double none = NOVALUE;
  // dims goes into choice, ranges into shorts[0], startMode into choice2 and endMode into
  // direction; an empty cells list checks the shape only.
  struct Case {
    const char* what;
    double source;
    int dims, ranges, startMode, endMode;
    std::vector<double> pins;  // start, size (or end) per pair; NOVALUE: unconnected
    std::vector<int> shape;    // empty: NOVALUE
    std::vector<double> cells;
  };
  // Worked readings on the elements 0..9: start 2 with size 20 is cut to the 8 elements 2..9;
  // start -3 keeps its size of 3 from element 0; in end mode 2..4 is inclusive, 3 elements; the
  // ranges (6,2), (1,3), (2,2) merge into 1, 2, 3, 6, 7, sorted with the overlap kept once; in the
  // grid the flat index is i + 10j, so the 2 x 2 window at (1,1) holds 11, 12, 21, 22; float start
  // 2.5 on Tens gives 25, 35, 45.
  const Case cases[] = {
      {"size", ten, 1, 1, 0, 0, {2, 3}, {3}, {2, 3, 4}},
      {"size 0", ten, 1, 1, 0, 0, {2, 0}, {1}, {2}},
      {"size unconnected", ten, 1, 1, 0, 0, {2, none}, {1}, {2}},
      {"size past the end", ten, 1, 1, 0, 0, {2, 20}, {8}, {2, 3, 4, 5, 6, 7, 8, 9}},
      {"start at the end", ten, 1, 1, 0, 0, {10, 2}, {}, {}},
      {"negative start", ten, 1, 1, 0, 0, {-3, 3}, {3}, {0, 1, 2}},
      {"end", ten, 1, 1, 0, 1, {2, 4}, {3}, {2, 3, 4}},
      {"end, negative start", ten, 1, 1, 0, 1, {-2, 4}, {5}, {0, 1, 2, 3, 4}},
      {"second dimension whole", grid, 1, 1, 0, 0, {2, 3}, {3, 4}, {}},
      {"two dimensions", grid, 2, 1, 0, 0, {1, 2, 1, 2}, {2, 2}, {11, 12, 21, 22}},
      {"float", six, 1, 1, 1, 0, {2.5, 3}, {3}, {25, 35, 45}},
      {"float, whole start", six, 1, 1, 1, 0, {2.0, 3}, {3}, {20, 30, 40}},
      {"float past the end", six, 1, 1, 1, 0, {4.5, 3}, {}, {}},
      {"ranges", ten, 1, 3, 0, 0, {6, 2, 1, 3, 2, 2}, {5}, {1, 2, 3, 6, 7}},
      {"range dropped and cut", ten, 1, 2, 0, 0, {12, 2, 8, 5}, {2}, {8, 9}},
      {"ranges of a grid", grid, 1, 2, 0, 0, {0, 1, 2, 1}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int s = Make(ARRAYSUBSET_TYPE);
    P(s).choice = c.dims;
    P(s).shorts[0] = static_cast<int16_t>(c.ranges);
    P(s).choice2 = c.startMode;
    P(s).direction = c.endMode;
    // Layout must follow the settings, since the terminal count comes from dims and ranges.
    Layout(s);
    // Terminal 0 is the result and terminal 1 the source, so the pins start at 2; the "ranges"
    // case has 6 pins and 8 terminals.
    ASSERT_EQ(P(s).terminalCount, 2 + static_cast<int>(c.pins.size()));
    Link(s, 1, Feed(c.source));
    for (size_t k = 0; k < c.pins.size(); ++k)
      if (c.pins[k] != NOVALUE) Link(s, 2 + static_cast<int>(k), Feed(c.pins[k]));
    Propagate(s);
    // No expected shape means the part must give NOVALUE, as for start 10 on ten elements or float
    // start 4.5 on six.
    if (c.shape.empty()) {
      EXPECT_EQ(Out(s, 0), NOVALUE);
      continue;
    }
    ASSERT_TRUE(IsArray(Out(s, 0)));
    EXPECT_EQ(Shape(Out(s, 0)), c.shape);
    if (!c.cells.empty()) { EXPECT_EQ(Cells(Out(s, 0)), c.cells); }
  }
}

TEST_F(SubsetAssemble, SubsetDialogExcludesDimensionsAndRanges) {
  const int s = Make(ARRAYSUBSET_TYPE);
  const int32_t res = 91000 + ARRAYSUBSET_TYPE;
  // Control 11 ends disabled once three ranges are chosen on control 21, so its choice of 3 is not
  // taken and choice stays 1; three ranges of two pins each give 2 + 6 = 8 terminals.
  xvt_test_script_dialog(res, XvtDlgScript().Choose(21, 2).Choose(11, 3).Choose(31, 1).Choose(41, 1).Press(1));
  EXPECT_EQ(PartClassOf(ARRAYSUBSET_TYPE).Dialog(win, s), 1);
  // The Dimensions list was closed once Ranges was 3.
  EXPECT_EQ(P(s).choice, 1);
  EXPECT_EQ(P(s).shorts[0], 3);
  EXPECT_EQ(P(s).choice2, 1);
  EXPECT_EQ(P(s).direction, 1);
  EXPECT_EQ(P(s).terminalCount, 8);
  const XvtDlgSnapshot& d = xvt_test_dialogs().back();
  EXPECT_FALSE(d.Find(11)->enabled);
  EXPECT_TRUE(d.Find(21)->enabled);
  // The Ranges and end-mode choices are also kept in the settings.
  EXPECT_EQ(SettingsGetInt("ARRAYSUBSET_RANGES", 0), 3);
  EXPECT_EQ(SettingsGetInt("ARRAYSUBSET_ENDMODE", 0), 1);
}

TEST_F(SubsetAssemble, AssembleAppendsOnRisingTriggers) {
  const int a = Make(ARRAYASSEMBLE_TYPE);
  // Pin 1 is the trigger, pin 2 clear and pin 3 the data; all start low except the data.
  const int trig = Feed(0), clear = Feed(0), data = Feed(1);
  Link(a, 1, trig);
  Link(a, 2, clear);
  Link(a, 3, data);
  for (double v : {1.0, 2.0, 3.0}) Pulse(a, trig, data, v);
  EXPECT_EQ(Cells(Out(a, 0)), (std::vector<double>{1, 2, 3}));
  // A trigger that stays high appends once; exactly 2.0 is not high.
  SetFeed(data, 4);
  // A level of 5 appends 4 on the first evaluation only; 2.0 set at 108, and again at 112 after 0,
  // never counts as high, so no second 4 is added.
  SetFeed(trig, 5);
  Propagate(a);
  Propagate(a);
  SetFeed(trig, 2.0);
  Propagate(a);
  SetFeed(trig, 0);
  Propagate(a);
  SetFeed(trig, 2.0);
  Propagate(a);
  EXPECT_EQ(Cells(Out(a, 0)), (std::vector<double>{1, 2, 3, 4}));
  // Clear empties; the next trigger starts with one element.
  SetFeed(clear, 5);
  Propagate(a);
  EXPECT_EQ(Out(a, 0), NOVALUE);
  EXPECT_EQ(P(a).hasValue, 0);
  // Clear is lowered before the next trigger, so the append of 9 starts a one-element array.
  SetFeed(clear, 0);
  Pulse(a, trig, data, 9);
  EXPECT_EQ(Cells(Out(a, 0)), (std::vector<double>{9}));
}

TEST_F(SubsetAssemble, AssembleLimitAndSlices) {
  const int a = Make(ARRAYASSEMBLE_TYPE);
  // choice is the size limit: after appending 1, 2, 3, 4 with a limit of 3 the oldest value is
  // dropped, leaving 2, 3, 4.
  P(a).choice = 3;
  const int trig = Feed(0), data = Feed(0);
  Link(a, 1, trig);
  Link(a, 3, data);
  for (double v : {1.0, 2.0, 3.0, 4.0}) Pulse(a, trig, data, v);
  EXPECT_EQ(Cells(Out(a, 0)), (std::vector<double>{2, 3, 4}));
  // Slices: 3 x 2 arrays give 3 x 2 x n; another shape is refused and the
  // next trigger starts afresh.
  const int s = Make(ARRAYASSEMBLE_TYPE);
  const int t2 = Feed(0), d2 = Feed(0);
  Link(s, 1, t2);
  Link(s, 3, d2);
  const auto slice = [&](double v) { Pulse(s, t2, d2, v); };
  slice(NewArray({3, 2}, "D", Flat));
  EXPECT_EQ(Shape(Out(s, 0)), (std::vector<int>{3, 2, 1}));
  slice(NewArray({3, 2}, "D", Tens));
  EXPECT_EQ(Shape(Out(s, 0)), (std::vector<int>{3, 2, 2}));
  slice(NewArray({3, 3}, "D", Flat));
  EXPECT_EQ(Out(s, 0), NOVALUE);
  slice(NewArray({3, 3}, "D", Flat));
  EXPECT_EQ(Shape(Out(s, 0)), (std::vector<int>{3, 3, 1}));
}

TEST_F(SubsetAssemble, AssembleDialogSetsTheLimitAndStartsAgain) {
  const int a = Make(ARRAYASSEMBLE_TYPE);
  // Both pins start set, so the first evaluation appends 7 and there is an array to hold.
  const int trig = Feed(5), data = Feed(7);
  Link(a, 1, trig);
  Link(a, 3, data);
  Propagate(a);
  const double held = Out(a, 0);
  ASSERT_TRUE(IsArray(held));
  const int32_t res = 91000 + ARRAYASSEMBLE_TYPE;
  // Long numbers are read whole (leading zeros too); "None", or any text that
  // is no number, means no limit.
  for (auto [text, limit] : {std::pair{"12", 12}, std::pair{"000000000000012", 12}, std::pair{"None", 0},
                             std::pair{"x7", 0}, std::pair{"5 cells", 0}}) {
    SCOPED_TRACE(text);
    // Each accepted entry stores the limit in choice and in the settings and drops the held array,
    // so the output is NOVALUE each time.
    xvt_test_script_dialog(res, XvtDlgScript().Text(24, text).Press(11));
    EXPECT_EQ(PartClassOf(ARRAYASSEMBLE_TYPE).Dialog(win, a), 1);
    EXPECT_EQ(P(a).choice, limit);
    EXPECT_EQ(SettingsGetInt("ARRAYASSEMBLE_SIZELIMIT", -1), limit);
    EXPECT_EQ(Out(a, 0), NOVALUE);
  }
  // The array held before the dialogs no longer exists.
  EXPECT_FALSE(IsArray(held));
  // A number too large to hold, or one that is not whole, is refused.
  xvt_test_script_dialog(res, XvtDlgScript().Text(24, "5").Press(11));
  PartClassOf(ARRAYASSEMBLE_TYPE).Dialog(win, a);
  for (const char* text : {"99999999999", "2.5"}) {
    SCOPED_TRACE(text);
    xvt_test_script_dialog(res, XvtDlgScript().Text(24, text).Press(11));
    // A refused entry makes Dialog return 0 and puts up a message that quotes the text.
    EXPECT_EQ(PartClassOf(ARRAYASSEMBLE_TYPE).Dialog(win, a), 0);
    EXPECT_EQ(P(a).choice, 5);
    EXPECT_NE(xvt_test_messages().back().text.find(text), std::string::npos);
  }
  xvt_test_script_dialog(res, XvtDlgScript().Press(13));
  PartClassOf(ARRAYASSEMBLE_TYPE).Dialog(win, a);
  // The dialog opened again shows the kept limit 5 in field 24.
  EXPECT_EQ(xvt_test_dialogs().back().Find(24)->text, "5");
}

TEST_F(SubsetAssemble, ParamsDimsAndRanges) {
  // A 10 x 4 array with three parameters, "DDL".
  const double a = NewArray({10, 4}, "DDL", Flat);
  const int pd = Make(ARRAYPARAMDIM_TYPE);
  const int f = Feed(a);
  Link(pd, 0, f);
  Propagate(pd);
  // Output 1 is the parameter count, 3, and output 2 the dimension count, 2.
  EXPECT_EQ(Out(pd, 1), 3);
  EXPECT_EQ(Out(pd, 2), 2);
  EXPECT_EQ(P(pd).hasValue, 1);
  const int r = Make(ARRAYRANGES_TYPE);
  Link(r, 0, f);
  Propagate(r);
  // One range per output: 10, 4, and 0 for a third dimension the array lacks.
  EXPECT_EQ(Out(r, 1), 10);
  EXPECT_EQ(Out(r, 2), 4);
  EXPECT_EQ(Out(r, 3), 0.0);
  const int one = Make(ARRAYRANGES_TYPE);
  // inputCount2 sets how many range outputs Layout makes: 1 leaves terminals 0 and 1 only.
  P(one).inputCount2 = 1;
  Layout(one);
  Link(one, 0, f);
  Propagate(one);
  EXPECT_EQ(P(one).terminalCount, 2);
  EXPECT_EQ(Out(one, 1), 10);
  // A plain number and NOVALUE are both not arrays; each clears every output and hasValue.
  for (double bad : {5.0, NOVALUE}) {
    SetFeed(f, bad);
    Propagate(pd);
    Propagate(r);
    EXPECT_EQ(Out(pd, 1), NOVALUE);
    EXPECT_EQ(Out(pd, 2), NOVALUE);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(Out(r, k), NOVALUE);
    EXPECT_EQ(P(pd).hasValue, 0);
  }
}

}  // namespace
