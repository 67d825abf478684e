/*
 * Checks union, intersection and the three difference modes over two input arrays, where one
 * element is a row taken across every parameter. Union keeps all of a and adds b's elements not
 * found in a; intersection keeps b's elements found in a; the differences match elements one to
 * one, and the symmetric difference is only-A followed by only-B. A Python reference built the
 * same way checks large lists.
 */
#include "numeric/set_ops.h"

#include <cmath>
#include <string>
#include <vector>

#include "op_fixture.h"

namespace {

using SetOpsTest = ArrayOpTest;

TEST_F(SetOpsTest, UnionIntersectionAndDifferencesKeepTheirOrders) {
  struct Case {
    std::vector<double> a, b;
    std::vector<double> onion, inter, sym, onlyA, onlyB;
  };
  // 0.0 matches -0.0, and intersection returns b's -0.0; NaN matches nothing, not even another
  // NaN, while NOVALUE matches itself.
  const Case cases[] = {
      {{1, 2, 3}, {3, 4, 4}, {1, 2, 3, 4, 4}, {3}, {1, 2, 4, 4}, {1, 2}, {4, 4}},
      {{1, 1}, {1}, {1, 1}, {1}, {1}, {1}, {}},
      {{2}, {2, 2}, {2}, {2, 2}, {2}, {}, {2}},
      {{0.0, NAN}, {-0.0, NAN}, {0.0, NAN, NAN}, {-0.0}, {NAN, NAN}, {NAN}, {NAN}},
      {{NOVALUE, 5}, {NOVALUE}, {NOVALUE, 5}, {NOVALUE}, {5}, {5}, {}},
  };
  // Expected NaNs would fail a plain == test, so NaN is allowed to equal NaN here; 0.0 and -0.0
  // still compare equal.
  auto same = [](const std::vector<double>& want, const std::vector<double>& got) {
    if (want.size() != got.size()) return false;
    for (size_t i = 0; i < want.size(); ++i)
      if (!(want[i] == got[i] || (std::isnan(want[i]) && std::isnan(got[i])))) return false;
    return true;
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh fixture, so the ids from the last case do not build up.
    SetUp();
    const double in[2] = {Make(1, {static_cast<int32_t>(c.a.size())}, "D", c.a),
                          Make(2, {static_cast<int32_t>(c.b.size())}, "D", c.b)};
    ASSERT_TRUE(ArraySetUnionOp(parts(), 0, in));
    EXPECT_TRUE(same(c.onion, Cells(Result()))) << "union " << c.a[0];
    ASSERT_TRUE(ArraySetIntersectionOp(parts(), 0, in));
    EXPECT_TRUE(same(c.inter, Cells(Result()))) << "intersection " << c.a[0];
    const std::vector<double>* want[3] = {&c.sym, &c.onlyA, &c.onlyB};
    for (int mode = 0; mode < 3; ++mode) {
      ASSERT_TRUE(ArraySetDifferenceOp(parts(), 0, in, mode));
      EXPECT_TRUE(same(*want[mode], Cells(Result()))) << "difference " << mode << " " << c.a[0];
    }
    // Only modes 0 to 2 exist.
    EXPECT_FALSE(ArraySetDifferenceOp(parts(), 0, in, 3));
  }
}

TEST_F(SetOpsTest, ElementsAreRowsAcrossParametersAndTypesMustMatch) {
  // The rows are (1,a), (1,b), (2,a), (2,b) and b's rows are (1,b), (2,a), so matching has to use
  // the text as well as the number.
  const double a = Make(1, {2, 2}, "Ds", {1, 1, 2, 2});
  const int ta = Index(a);
  const char* names[4] = {"a", "b", "a", "b"};
  for (int e = 0; e < 4; ++e) std::snprintf(ArrayTextCell(ta, e, 1), 16, "%s", names[e]);
  const double in[2] = {a, Make(2, {2}, "Ds", {1, 2})};
  const int tb = Index(in[1]);
  std::snprintf(ArrayTextCell(tb, 0, 1), 16, "b");
  std::snprintf(ArrayTextCell(tb, 1, 1), 16, "a");
  ArraySetDimensionLabels(in[1], "rows");
  ArrayChanged(tb);
  ASSERT_TRUE(ArraySetIntersectionOp(parts(), 0, in));
  EXPECT_EQ((std::vector<int32_t>{2}), Sizes(Result()));
  EXPECT_EQ((std::vector<double>{1, 2}), Cells(Result()));
  // The intersection comes back in b's order, and it also takes b's dimension label.
  EXPECT_EQ((std::vector<std::string>{"b", "a"}), Texts(Result(), 1));
  EXPECT_STREQ("rows", ArrayRecordAt(Result()).dimensionLabels[0].text);
  ASSERT_TRUE(ArraySetDifferenceOp(parts(), 0, in, SET_DIFFERENCE_ONLY_A));
  // The rows of a that b lacks are (1,a) and (2,b).
  EXPECT_EQ((std::vector<double>{1, 2}), Cells(Result()));
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), Texts(Result(), 1));
  // Parameter types and parameter counts must both match.
  const double bad[2] = {Make(3, {2}, "D"), Make(4, {2}, "L")};
  EXPECT_FALSE(ArraySetUnionOp(parts(), 0, bad));
  const double bad2[2] = {Make(3, {2}, "D"), Make(4, {2}, "DD")};
  EXPECT_FALSE(ArraySetUnionOp(parts(), 0, bad2));
}

TEST_F(SetOpsTest, LargeListsMatchAPlainReference) {
  std::vector<double> a, b;
  // a holds each of 0..999 three times; b holds 0..1499 once and then 500 repeats.
  for (int i = 0; i < 3000; ++i) a.push_back((i * 37) % 1000);
  for (int i = 0; i < 2000; ++i) b.push_back((i * 53) % 1500);
  // The remove loop uses up one match for each value of b, which gives multiset differences; a
  // length is placed before each list, so a miscount cannot hide inside the joined output.
  const std::vector<double> want = Numpy(
      "a = " + PyList(a) + "\nb = " + PyList(b) + "\nsa = set(a)\n"
      "u = a + [x for x in b if x not in sa]\ni = [x for x in b if x in sa]\n"
      "left = list(a)\nonlyb = []\nfor x in b:\n"
      "    if x in left: left.remove(x)\n    else: onlyb.append(x)\n"
      "r = [len(u)] + u + [len(i)] + i + [len(left)] + left + onlyb\n");
  const double in[2] = {Make(1, {3000}, "D", a), Make(2, {2000}, "D", b)};
  std::vector<double> got;
  ASSERT_TRUE(ArraySetUnionOp(parts(), 0, in));
  // The pushed counts line up with the reference's len entries; only-B has no count on either
  // side.
  got.push_back(ArrayElementCountAt(Result()));
  for (double v : Cells(Result())) got.push_back(v);
  ASSERT_TRUE(ArraySetIntersectionOp(parts(), 0, in));
  got.push_back(ArrayElementCountAt(Result()));
  for (double v : Cells(Result())) got.push_back(v);
  ASSERT_TRUE(ArraySetDifferenceOp(parts(), 0, in, SET_DIFFERENCE_ONLY_A));
  got.push_back(ArrayElementCountAt(Result()));
  for (double v : Cells(Result())) got.push_back(v);
  ASSERT_TRUE(ArraySetDifferenceOp(parts(), 0, in, SET_DIFFERENCE_ONLY_B));
  for (double v : Cells(Result())) got.push_back(v);
  EXPECT_EQ(want, got);
}

}  // namespace
