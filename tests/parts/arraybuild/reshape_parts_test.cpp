// Mirror, Rotate, Converter, Sorter and Resample driven through the shell:
// tables of inputs (types, shapes, NOVALUE cells, labels) and what comes
// out on the output pin.
#include <gtest/gtest.h>

#include <cmath>

#include "arraybuild_fixture.h"
#include "arrays/arraylist.h"
#include "parts/arraybuild/arraybuild_parts.h"

using namespace vxtest;

namespace {

class ReshapeParts : public ArrayShellTest {
 protected:
  // A part of the type fed `in` on pin `pin`, with its fields set, propagated.
  int RunOne(int type, int pin, double in, int choice = 0, int choice2 = 0, int out = 1) {
    const int i = Make(type);
    P(i).choice = choice;
    P(i).choice2 = choice2;
    Link(i, pin, Feed(in));
    Propagate(i);
    out_ = Out(i, out);
    return i;
  }
  double out_ = NOVALUE;
};

double Flat(int e, int) { return e; }

TEST_F(ReshapeParts, MirrorAgreesWithNumpyAndKeepsLabels) {
  const double a = NewArray({4, 3}, "DL", [](int e, int p) { return e * 10.0 + p; });
  SetLabels(a, "first\tsecond", "rows\tcols");
  for (int dim : {0, 1}) {
    SCOPED_TRACE(dim);
    RunOne(ARRAYMIRROR_TYPE, 0, a, dim);
    ASSERT_TRUE(IsArray(out_));
    EXPECT_EQ(Shape(out_), (std::vector<int>{4, 3}));
    const std::vector<double> want = Numpy(
        "a = np.arange(12).reshape((4, 3), order='F') * 10\n"
        "print(*np.flip(a, axis=" + std::to_string(dim) + ").flatten(order='F'))");
    EXPECT_EQ(Cells(out_, 0), want);
    EXPECT_EQ(ArrayTypeCode(out_, 1), 'L');
    EXPECT_EQ(ParamLabel(out_, 1), "second");
    EXPECT_EQ(DimLabel(out_, 1), "cols");
  }
  RunOne(ARRAYMIRROR_TYPE, 0, a, 2);
  EXPECT_EQ(out_, NOVALUE);
  RunOne(ARRAYMIRROR_TYPE, 0, List({1, NOVALUE, 3, 4, 5}), 0);
  EXPECT_EQ(Cells(out_), (std::vector<double>{5, 4, 3, NOVALUE, 1}));
  RunOne(ARRAYMIRROR_TYPE, 0, Texts({"ab", "c", ""}), 0);
  EXPECT_EQ(Text(out_, 0, 0), "");
  EXPECT_EQ(Text(out_, 2, 0), "ab");
}

TEST_F(ReshapeParts, RotateTurnsAndUndoes) {
  // 1-D: reversed whatever the modes say.
  RunOne(ARRAYROTATE_TYPE, 0, List({1, 2, 3}), 2, 7);
  EXPECT_EQ(Cells(out_), (std::vector<double>{3, 2, 1}));
  const double a = NewArray({2, 3}, "D", Flat);
  RunOne(ARRAYROTATE_TYPE, 0, a, 0);
  EXPECT_EQ(Shape(out_), (std::vector<int>{3, 2}));
  // +90 then -90 gives the input back; so does 180 twice.
  for (auto [first, second] : {std::pair{0, 1}, std::pair{2, 2}}) {
    RunOne(ARRAYROTATE_TYPE, 0, a, first);
    const double once = out_;
    RunOne(ARRAYROTATE_TYPE, 0, once, second);
    EXPECT_EQ(Shape(out_), (std::vector<int>{2, 3}));
    EXPECT_EQ(Cells(out_), Cells(a));
  }
  // 3-D about Y a quarter turn exchanges dimensions 0 and 2; labels stay.
  const double b = NewArray({2, 3, 4}, "D", Flat);
  SetLabels(b, "v", "x\ty\tz");
  RunOne(ARRAYROTATE_TYPE, 0, b, 0, 4);
  EXPECT_EQ(Shape(out_), (std::vector<int>{4, 3, 2}));
  EXPECT_EQ(DimLabel(out_, 0), "x");
  EXPECT_EQ(DimLabel(out_, 2), "z");
  RunOne(ARRAYROTATE_TYPE, 0, NewArray({2, 2, 2, 2}, "D", Flat), 0, 0);
  EXPECT_EQ(out_, NOVALUE);
  // Modes only a circuit file can hold are refused.
  RunOne(ARRAYROTATE_TYPE, 0, a, 3, 0);
  EXPECT_EQ(out_, NOVALUE);
}

TEST_F(ReshapeParts, ConverterCases) {
  RunOne(ARRAYCONVERTER_TYPE, 0, List({1.7, -2.2, NOVALUE}), 'L');
  EXPECT_EQ(ArrayTypeCode(out_, 0), 'L');
  EXPECT_EQ(Cells(out_), (std::vector<double>{1, -2, NOVALUE}));
  RunOne(ARRAYCONVERTER_TYPE, 0, List({1.5, -2}), 's');
  EXPECT_EQ(ArrayTypeCode(out_, 0), 's');
  EXPECT_EQ(std::stod(Text(out_, 0, 0)), 1.5);
  EXPECT_EQ(std::stod(Text(out_, 1, 0)), -2.0);
  const double t = Texts({"12.5"});
  RunOne(ARRAYCONVERTER_TYPE, 0, t, 'D');
  EXPECT_EQ(Cells(out_), (std::vector<double>{12.5}));
  // The same type: a copy with the input's checksum.
  const double a = NewArray({3, 2}, "D", Flat);
  SetLabels(a, "p", "r\tc");
  RunOne(ARRAYCONVERTER_TYPE, 0, a, 'D');
  EXPECT_EQ(ArrayChecksumOf(out_), ArrayChecksumOf(a));
  EXPECT_EQ(DimLabel(out_, 1), "c");
  RunOne(ARRAYCONVERTER_TYPE, 0, a, 'Q');
  EXPECT_EQ(out_, NOVALUE);
}

TEST_F(ReshapeParts, SorterCases) {
  const double keys = NewArray({3}, "Ds", [](int e, int) { return std::vector<double>{3, 1, 2}[e]; });
  RunOne(ARRAYSORTER_TYPE, 0, keys, 0, 0);
  EXPECT_EQ(Cells(out_), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(Text(out_, 0, 1), "1");
  RunOne(ARRAYSORTER_TYPE, 0, keys, 0, 1);
  EXPECT_EQ(Cells(out_), (std::vector<double>{3, 2, 1}));
  EXPECT_EQ(Text(out_, 0, 1), "3");
  // Unique keys.
  const int u = Make(ARRAYSORTER_TYPE);
  P(u).shorts[0] = 1;
  Link(u, 0, Feed(List({2, 1, 2, 1})));
  Propagate(u);
  EXPECT_EQ(Cells(Out(u, 1)), (std::vector<double>{1, 2}));
  // No sort, unique: adjacent equal rows only.
  const double rows = NewArray({4}, "Ds", [](int e, int) { return std::vector<double>{1, 1, 2, 1}[e]; });
  const int n = Make(ARRAYSORTER_TYPE);
  P(n).choice2 = 2;
  P(n).shorts[0] = 1;
  Link(n, 0, Feed(rows));
  Propagate(n);
  EXPECT_EQ(Cells(Out(n, 1)), (std::vector<double>{1, 2, 1}));
  // A 2 x 2 array gives 4 rows; a key parameter beyond the array is refused.
  RunOne(ARRAYSORTER_TYPE, 0, NewArray({2, 2}, "D", Flat), 0, 0);
  EXPECT_EQ(Shape(out_), (std::vector<int>{4}));
  RunOne(ARRAYSORTER_TYPE, 0, keys, 3, 0);
  EXPECT_EQ(out_, NOVALUE);
  RunOne(ARRAYSORTER_TYPE, 0, keys, -1, 0);
  EXPECT_EQ(out_, NOVALUE);
}

TEST_F(ReshapeParts, ResampleSamplesTheGridAndRefusesWhatPassesTheEnd) {
  const double a = NewArray({10}, "D", [](int e, int) { return e * e * 1.0; });
  struct Case {
    double start, count, step;
    bool ok;
  };
  const Case cases[] = {{0, 4, 3, true}, {0, 5, 3, false}, {1, 5, 0.5, true}, {-1, 2, 1, false}, {8, 3, -2, true},
                        {1, 3, -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    const int r = Make(ARRAYRESAMPLE_TYPE);
    P(r).choice = 1;
    Link(r, 1, Feed(a));
    Link(r, 2, Feed(c.start));
    Link(r, 3, Feed(c.count));
    Link(r, 4, Feed(c.step));
    Propagate(r);
    if (!c.ok) {
      EXPECT_EQ(Out(r, 0), NOVALUE);
      continue;
    }
    const std::vector<double> want = Numpy(
        "x = np.arange(10.0)\nprint(*np.interp(" + std::to_string(c.start) + " + np.arange(" +
        std::to_string(int(c.count)) + ") * " + std::to_string(c.step) + ", x, x * x))");
    const std::vector<double> got = Cells(Out(r, 0));
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-9);
  }
  // Two dimensions asked of a list.
  const int r = Make(ARRAYRESAMPLE_TYPE);
  P(r).choice = 2;
  Layout(r);
  Link(r, 1, Feed(a));
  Propagate(r);
  EXPECT_EQ(Out(r, 0), NOVALUE);
}

// An array of no cells goes through every single-input shell without a
// read past its end; the shape questions still answer.
TEST_F(ReshapeParts, EmptyArraysPassEveryShell) {
  const double empty = NewArray({0}, "D", Flat);
  const double emptyText = NewArray({0, 3}, "t", Flat);
  for (double in : {empty, emptyText}) {
    for (int type : {ARRAYMIRROR_TYPE, ARRAYROTATE_TYPE, ARRAYCONVERTER_TYPE, ARRAYSORTER_TYPE, ARRAYEXPAND_TYPE,
                     ARRAYSPLITTER_TYPE, ARRAYRANGES_TYPE, ARRAYPARAMDIM_TYPE}) {
      SCOPED_TRACE(type);
      const int i = RunOne(type, 0, in, type == ARRAYCONVERTER_TYPE ? 'D' : 0);
      // Pin 1 is the result of the reshaping shells, the first output of the others.
      if (IsArray(Out(i, 1))) { EXPECT_EQ(ArrayElementCount(Out(i, 1)), 0); }
    }
  }
  const int pd = RunOne(ARRAYPARAMDIM_TYPE, 0, emptyText);
  EXPECT_EQ(Out(pd, 1), 1);
  EXPECT_EQ(Out(pd, 2), 2);
  const int r = RunOne(ARRAYRANGES_TYPE, 0, emptyText);
  EXPECT_EQ(Out(r, 1), 0);
  EXPECT_EQ(Out(r, 2), 3);
}

}  // namespace
