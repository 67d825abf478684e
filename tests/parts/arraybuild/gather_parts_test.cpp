// Compress, Expand, Concatenate, the Parameter Joiner and Splitter and
// Array Parameter: values and arrays gathered into one array and taken
// apart again, with their pin counts.
#include <gtest/gtest.h>

#include "arraybuild_fixture.h"
#include "arrays/arraylist.h"
#include "parts/arraybuild/arraybuild_parts.h"

using namespace vxtest;

namespace {

// Adds a runner that feeds many pins and a setter for each type's counted field.
class GatherParts : public ArrayShellTest {
 protected:
  // A part of the type with `count` in its counted field, pins from `first`
  // fed the values (NOVALUE: left unconnected), propagated.
  int RunMany(int type, const std::vector<double>& values, int first = 1) {
    const int i = Make(type);
    for (size_t k = 0; k < values.size(); ++k)
      if (values[k] != NOVALUE) Link(i, first + static_cast<int>(k), Feed(values[k]));
    Propagate(i);
    return i;
  }
  void SetCount(int i, int n) {
    // The count lives in a different field for each type: inputCount2 for the expand, choice for
    // the parameter splitter and inputCount for the rest; Layout then rebuilds the pins.
    if (P(i).type == ARRAYEXPAND_TYPE) P(i).inputCount2 = n;
    else if (P(i).type == ARRAYSPLITTER_TYPE) P(i).choice = n;
    else P(i).inputCount = n;
    Layout(i);
  }
};

// Cell makers for NewArray: Flat gives each cell its flat index, and Hundreds adds 100 to it.
double Flat(int e, int) { return e; }
double Hundreds(int e, int) { return 100 + e; }

TEST_F(GatherParts, CompressCases) {
  // Three plain numbers become the list {1, 2, 3} on output pin 0, but one unconnected input, or
  // all three, gives NOVALUE.
  EXPECT_EQ(Cells(Out(RunMany(ARRAYCOMPRESS_TYPE, {1, 2, 3}), 0)), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(Out(RunMany(ARRAYCOMPRESS_TYPE, {1, 2, NOVALUE}), 0), NOVALUE);
  EXPECT_EQ(Out(RunMany(ARRAYCOMPRESS_TYPE, {NOVALUE, NOVALUE, NOVALUE}), 0), NOVALUE);
  const auto two = [&](double a, double b) {
    const int i = Make(ARRAYCOMPRESS_TYPE);
    SetCount(i, 2);
    Link(i, 1, Feed(a));
    Link(i, 2, Feed(b));
    Propagate(i);
    return Out(i, 0);
  };
  // Two 2x3 arrays stack along a new last dimension into 2x3x2; flat cell 6 is the first cell of
  // the second input, 100.
  const double stacked = two(NewArray({2, 3}, "D", Flat), NewArray({2, 3}, "D", Hundreds));
  EXPECT_EQ(Shape(stacked), (std::vector<int>{2, 3, 2}));
  EXPECT_EQ(Cells(stacked)[6], 100);
  // Shapes 2x3 and 3x2 differ, and an array beside a number cannot be stacked either, so both give
  // NOVALUE.
  EXPECT_EQ(two(NewArray({2, 3}, "D", Flat), NewArray({3, 2}, "D", Flat)), NOVALUE);
  EXPECT_EQ(two(NewArray({2, 3}, "D", Flat), 4.0), NOVALUE);
  // Two one-element lists give shape {2}, not 2x1.
  EXPECT_EQ(Shape(two(List({7}), List({8}))), (std::vector<int>{2}));
}

TEST_F(GatherParts, ExpandSpreadsAListOverItsOutputs) {
  // first = 0 puts the list on pin 0, the expand's input.
  const int e = RunMany(ARRAYEXPAND_TYPE, {List({4, 5})}, 0);
  EXPECT_EQ(Out(e, 1), 4);
  EXPECT_EQ(Out(e, 2), 5);
  // A list shorter than the outputs leaves the extra output at 0, not NOVALUE, and the part still
  // counts as having a value.
  EXPECT_EQ(Out(e, 3), 0.0);
  EXPECT_EQ(P(e).hasValue, 1);
  // A 2x2 array is not a list, so every output is NOVALUE and hasValue is 0.
  const int bad = RunMany(ARRAYEXPAND_TYPE, {NewArray({2, 2}, "D", Flat)}, 0);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(Out(bad, k), NOVALUE);
  EXPECT_EQ(P(bad).hasValue, 0);
}

TEST_F(GatherParts, ConcatenateModes) {
  struct Case {
    const char* what;
    int mode;
    double a, b;
    std::vector<int> shape;  // empty: NOVALUE
  };
  // Mode 0 joins along the first dimension (3x4 and 5x4 give 8x4, and the widths must match), mode
  // 1 along the last (3x4 and 3x2 give 3x6, and a 3-list adds one column to make 3x5), and mode 2
  // joins texts cell by cell.
  const Case cases[] = {
      {"first", 0, NewArray({3, 4}, "D", Flat), NewArray({5, 4}, "D", Hundreds), {8, 4}},
      {"first, other widths", 0, NewArray({3, 4}, "D", Flat), NewArray({3, 5}, "D", Flat), {}},
      {"last", 1, NewArray({3, 4}, "D", Flat), NewArray({3, 2}, "D", Flat), {3, 6}},
      {"last, a slice", 1, NewArray({3, 4}, "D", Flat), NewArray({3}, "D", Flat), {3, 5}},
      {"last, lists", 1, NewArray({3}, "D", Flat), NewArray({4}, "D", Flat), {7}},
      {"last, 1 and 3 dimensions", 1, NewArray({3}, "D", Flat), NewArray({3, 1, 1}, "D", Flat), {}},
      {"text", 2, Texts({"ab", "c"}), Texts({"x", "yz"}), {2}},
      {"text, a number", 2, Texts({"ab", "c"}), List({1, 2}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int i = Make(ARRAYCONCAT_TYPE);
    P(i).choice = c.mode;
    Link(i, 1, Feed(c.a));
    Link(i, 2, Feed(c.b));
    Propagate(i);
    if (c.shape.empty()) {
      EXPECT_EQ(Out(i, 0), NOVALUE);
      continue;
    }
    EXPECT_EQ(Shape(Out(i, 0)), c.shape);
  }
  // Pin 1's rows come first; the types meet in the wider one.
  const int i = Make(ARRAYCONCAT_TYPE);
  // An 'L' list {0, 1} and a 'D' list {0.5} join into 'D' cells {0, 1, 0.5}.
  Link(i, 1, Feed(NewArray({2}, "L", Flat)));
  Link(i, 2, Feed(List({0.5})));
  Propagate(i);
  EXPECT_EQ(Cells(Out(i, 0)), (std::vector<double>{0, 1, 0.5}));
  EXPECT_EQ(ArrayTypeCode(Out(i, 0), 0), 'D');
  const int t = Make(ARRAYCONCAT_TYPE);
  P(t).choice = 2;
  Link(t, 1, Feed(Texts({"ab", "c"})));
  Link(t, 2, Feed(Texts({"x", "yz"})));
  Propagate(t);
  // Text mode appends pin 2's text to pin 1's in each cell, so "ab" and "x" give "abx".
  EXPECT_EQ(Text(Out(t, 0), 0, 0), "abx");
  EXPECT_EQ(Text(Out(t, 0), 1, 0), "cyz");
  // One input unconnected.
  const int u = Make(ARRAYCONCAT_TYPE);
  Link(u, 1, Feed(List({1})));
  Propagate(u);
  EXPECT_EQ(Out(u, 0), NOVALUE);
}

TEST_F(GatherParts, ParameterJoinerUseAndCombine) {
  const double a = List({1, 2, 3}), b = List({10, 20, 30});
  SetLabels(a, "alpha", "");
  SetLabels(b, "beta", "time");
  // By default b's parameter sits beside a's: parameter 1 holds b's cells and label, and the
  // dimension label "time" comes from b, the only input that has one.
  int j = RunMany(ARRAYJOINER_TYPE, {a, b});
  ASSERT_TRUE(IsArray(Out(j, 0)));
  EXPECT_EQ(ArrayParameterCount(Out(j, 0)), 2);
  EXPECT_EQ(Cells(Out(j, 0), 1), (std::vector<double>{10, 20, 30}));
  EXPECT_EQ(ParamLabel(Out(j, 0), 1), "beta");
  EXPECT_EQ(DimLabel(Out(j, 0), 0), "time");
  // Lists of 3 and 2 elements cannot be set side by side, so the result is NOVALUE.
  EXPECT_EQ(Out(RunMany(ARRAYJOINER_TYPE, {a, List({1, 2})}), 0), NOVALUE);
  // Combine First: every pair, the first input fastest.
  j = Make(ARRAYJOINER_TYPE);
  P(j).choice2 = 1;
  Link(j, 1, Feed(a));
  Link(j, 2, Feed(List({7, 8})));
  Propagate(j);
  // 3 x 2 pairs: a's value changes fastest, so parameter 0 repeats 1, 2, 3 and parameter 1 holds 7
  // three times, then 8 three times.
  EXPECT_EQ(Cells(Out(j, 0), 0), (std::vector<double>{1, 2, 3, 1, 2, 3}));
  EXPECT_EQ(Cells(Out(j, 0), 1), (std::vector<double>{7, 7, 7, 8, 8, 8}));
  // Use All beyond 32 parameters.
  const double wide = NewArray({1}, std::string(31, 'D'), Flat);
  j = Make(ARRAYJOINER_TYPE);
  P(j).choice = 1;
  Link(j, 1, Feed(wide));
  Link(j, 2, Feed(NewArray({1}, "DD", Flat)));
  Propagate(j);
  EXPECT_EQ(Out(j, 0), NOVALUE);
}

TEST_F(GatherParts, ParameterSplitterDealsOutParameters) {
  // Cell (e, p) holds 10p + e, so parameter p's cells read 10p and 10p + 1.
  const double five = NewArray({2}, "DDDDD", [](int e, int p) { return p * 10.0 + e; });
  const int s = Make(ARRAYSPLITTER_TYPE);
  // Three outputs with two parameters each: outputs 1 and 2 get two parameters and output 3 the
  // one left over, so output 2 starts at parameter 2 (20, 21) and output 3 holds parameter 4 (40,
  // 41).
  P(s).choice = 3;
  P(s).choice2 = 2;
  Layout(s);
  ASSERT_EQ(P(s).terminalCount, 4);
  Link(s, 0, Feed(five));
  Propagate(s);
  EXPECT_EQ(ArrayParameterCount(Out(s, 1)), 2);
  EXPECT_EQ(Cells(Out(s, 2), 0), (std::vector<double>{20, 21}));
  EXPECT_EQ(ArrayParameterCount(Out(s, 3)), 1);
  EXPECT_EQ(Cells(Out(s, 3), 0), (std::vector<double>{40, 41}));
  // Four outputs of one parameter each over a two-parameter array: outputs past the second have
  // nothing to carry and give NOVALUE.
  const int f = Make(ARRAYSPLITTER_TYPE);
  P(f).choice = 4;
  P(f).choice2 = 1;
  Layout(f);
  Link(f, 0, Feed(NewArray({2}, "DD", Flat)));
  Propagate(f);
  EXPECT_TRUE(IsArray(Out(f, 2)));
  EXPECT_EQ(Out(f, 3), NOVALUE);
  EXPECT_EQ(Out(f, 4), NOVALUE);
  // Feeding the number 3 in place of the array clears all four outputs.
  SetFeed(P(f).term[0].driverPart, 3.0);
  Propagate(f);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(Out(f, k), NOVALUE);
}

TEST_F(GatherParts, ArrayParameterByPinOrChoice) {
  const double three = NewArray({2}, "DDD", [](int e, int p) { return p * 10.0 + e; });
  struct Case {
    double index;  // NOVALUE: unconnected
    int choice;
    double first;  // NOVALUE: refused
  };
  // Unconnected, choice 2 picks parameter 2, whose first cell is 20; once the pin is connected its
  // value wins, so -0.5 still picks parameter 0 and 1 picks parameter 1 (10), while 3.9, past the
  // last parameter, and -1 are refused.
  const Case cases[] = {{NOVALUE, 2, 20}, {3.9, 0, NOVALUE}, {-0.5, 2, 0}, {1, 0, 10}, {-1, 0, NOVALUE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const int i = Make(ARRAYPARAMETER_TYPE);
    P(i).choice = c.choice;
    if (c.index != NOVALUE) Link(i, 1, Feed(c.index));
    Link(i, 2, Feed(three));
    Propagate(i);
    if (c.first == NOVALUE) {
      EXPECT_EQ(Out(i, 0), NOVALUE);
    } else {
      ASSERT_TRUE(IsArray(Out(i, 0)));
      EXPECT_EQ(Cells(Out(i, 0))[0], c.first);
    }
  }
}

}  // namespace
