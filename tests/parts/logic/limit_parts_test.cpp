// Limit, In Range and Is Prime: element functions over single values and
// arrays (types kept, or 16-bit integers for the Is Prime), no value in
// gives none out, the limits drawn on the body and the dialog's OK rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "parts/control/constant.h"
#include "parts/logic/limit_parts.h"
#include "parts_fixture.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using namespace vxtest;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class LimitParts : public PartsTest {
 protected:
  // Builds a one-part Bench with limits -10 and 10, links input 0 to a source of the given value,
  // propagates once and returns output 1. When hasValue is given, it receives the part's flag.
  double Eval(int type, double in, bool* hasValue = nullptr) {
    Bench b;
    const int i = b.Add(type);
    b[i].setting = -10.0;
    b[i].setting2 = 10.0;
    b.Link(i, 0, b.Source(in));
    PropagatePart(NULL_WIN, b.data(), b.count(), i);
    if (hasValue) *hasValue = b[i].hasValue != 0;
    return b[i].term[1].value;
  }
};

TEST_F(LimitParts, ScalarCases) {
  struct Case {
    int type;
    double in;
    double out;
  };
  // Limit clamps into [−10, 10]. In Range gives 5.0 inside the range, both ends included, and for
  // NaN, and 0.0 outside it. Is Prime gives 5.0 or 0.0, with 2.9 counted as prime like 2 and 1.99
  // not.
  const Case cases[] = {
      {LIMITER_TYPE, 25.0, 10.0},    {LIMITER_TYPE, -25.0, -10.0}, {LIMITER_TYPE, 3.5, 3.5},
      {LIMITER_TYPE, 10.0, 10.0},    {INRANGE_TYPE, -10.0, 5.0},   {INRANGE_TYPE, 10.0, 5.0},
      {INRANGE_TYPE, 10.0001, 0.0},  {INRANGE_TYPE, kNaN, 5.0},    {ISPRIME_TYPE, 2.0, 5.0},
      {ISPRIME_TYPE, 2.9, 5.0},      {ISPRIME_TYPE, 1.99, 0.0},    {ISPRIME_TYPE, 9.0, 0.0},
      {ISPRIME_TYPE, 97.0, 5.0},     {ISPRIME_TYPE, -7.0, 0.0},    {ISPRIME_TYPE, 100000007.0, 0.0},
      {ISPRIME_TYPE, 4.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.in);
    EXPECT_EQ(Eval(c.type, c.in), c.out);
  }
  EXPECT_TRUE(std::isnan(Eval(LIMITER_TYPE, kNaN)));  // NaN passes the Limit
  for (int type : {LIMITER_TYPE, INRANGE_TYPE, ISPRIME_TYPE}) {
    bool has = true;
    // A NOVALUE input comes out as NOVALUE with hasValue cleared, for all three types.
    EXPECT_EQ(Eval(type, NOVALUE, &has), NOVALUE) << type;
    EXPECT_FALSE(has);
  }
}

TEST_F(LimitParts, ArraysKeepTheShape) {
  const int32_t sizes[2] = {2, 2};
  const int t = ArrayNew(1, 2, sizes, "L");
  const double cells[4] = {-25.0, 3.0, 97.0, NOVALUE};
  for (int e = 0; e < 4; ++e) ArraySetValue(t, e, 0, cells[e]);
  ArrayChanged(t);
  const double id = ArrayRecordAt(t).id;
  struct Case {
    int type;
    char code;
    std::vector<double> out;
  };
  // Limit and In Range keep the input's type code 'L' and its NOVALUE cell. Is Prime gives type
  // code 'S', and only its first three cells are compared.
  const Case cases[] = {{LIMITER_TYPE, 'L', {-10.0, 3.0, 10.0, NOVALUE}},
                        {INRANGE_TYPE, 'L', {0.0, 5.0, 0.0, NOVALUE}},
                        {ISPRIME_TYPE, 'S', {0.0, 5.0, 5.0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Bench b;
    const int i = b.Add(c.type);
    b[i].setting = -10.0;
    b[i].setting2 = 10.0;
    b.Link(i, 0, b.Source(id));
    PropagatePart(NULL_WIN, b.data(), b.count(), i);
    const double out = b[i].term[1].value;
    ASSERT_TRUE(IsArray(out));
    const int r = ArrayIndexOf(out);
    EXPECT_EQ(ArrayDimensionCountAt(r), 2);
    EXPECT_EQ(ArrayTypeCodeAt(r, 0), c.code);
    for (size_t e = 0; e < c.out.size(); ++e) EXPECT_EQ(ArrayGetValue(r, static_cast<int>(e), 0), c.out[e]) << e;
  }
}

TEST_F(LimitParts, LimitTexts) {
  struct Case {
    double v;
    const char* text;
  };
  // 250.0 and NaN both print as two asterisks while 100.0 prints in full. Trailing zeros are
  // dropped.
  const Case cases[] = {{5.0, "5"}, {2.5, "2.5"}, {-10.0, "-10"}, {0.05, "0.05"}, {-2.5, "-2.5"},
                        {250.0, "**"}, {100.0, "100"}, {kNaN, "**"}};
  for (const Case& c : cases) {
    char text[40];
    LimitText(c.v, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.v;
  }
}

TEST_F(LimitParts, DialogOkOnlyWithHighAboveLow) {
  const int lim = Place(LIMITER_TYPE, 200, 200);
  EXPECT_EQ(P(lim).setting, -10.0);
  EXPECT_EQ(P(lim).setting2, 10.0);
  // Equal limits disable OK, and Enter leaves the dialog open (closed by the script's end).
  xvt_test_script_dialog(743, XvtDlgScript().Text(5, "5").Text(7, "5").Key(K_ENTER));
  // The dialog returns 0 and setting2 keeps 10.0, so nothing from the refused Enter was stored.
  EXPECT_EQ(LimiterDialog(win, lim), 0);
  EXPECT_FALSE(xvt_test_dialogs().back().Find(1)->enabled);
  EXPECT_EQ(P(lim).setting2, 10.0);
  // Field 5 takes the high limit and field 7 the low one: 20 goes to setting2 and −2.5 to setting.
  xvt_test_script_dialog(743, XvtDlgScript().Text(5, "20").Text(7, "-2.5").Press(1));
  EXPECT_EQ(LimiterDialog(win, lim), 1);
  EXPECT_EQ(P(lim).setting, -2.5);
  EXPECT_EQ(P(lim).setting2, 20.0);
  EXPECT_EQ(SettingsGetFloat("LIMITER_LOW_SETTING", 0.0), -2.5);
  // OK writes both limits to the settings file under the Limiter's keys.
  EXPECT_NE(folder_.ReadFile("userset.dat").find("LIMITER_HIGH_SETTING = 20"), std::string::npos);
  const int r = Place(INRANGE_TYPE, 300, 200);
  EXPECT_EQ(P(r).setting, -10.0);  // the In Range keeps its own keys
  // Text that is no number is refused until it is mended.
  xvt_test_script_dialog(7433, XvtDlgScript().Text(5, "abc").Text(7, "-1").Key(K_ENTER).Text(5, "0").Key(K_ENTER));
  // The first Enter is refused with a message naming the text. After field 5 becomes 0 the second
  // Enter is accepted, giving the range −1 to 0.
  EXPECT_EQ(InRangeDialog(win, r), 1);
  EXPECT_EQ(xvt_test_messages().back().text, "\"abc\" is not a number.");
  EXPECT_EQ(P(r).setting2, 0.0);
  EXPECT_EQ(SettingsGetFloat("INRANGE_LOW_SETTING", 0.0), -1.0);
  const int pr = Place(ISPRIME_TYPE, 400, 200);
  xvt_test_script_dialog(7443, XvtDlgScript().Press(3));
  EXPECT_EQ(IsPrimeDialog(win, pr), 1);
  // Button 3 of the Is Prime dialog deletes the part, leaving the Limit and the In Range.
  EXPECT_EQ(count(), 2);
}

TEST_F(LimitParts, RunsInACircuit) {
  const int k = Place(CONSTANT_TYPE, 100, 200);
  P(k).choice = 0;
  P(k).setting = 13.0;
  ConstantLayout(win, k);
  const int lim = Place(LIMITER_TYPE, 300, 200);
  const int pr = Place(ISPRIME_TYPE, 450, 200);
  Wire(k, 0, lim, 0);
  Wire(lim, 1, pr, 0);
  Rebuild();
  EXPECT_EQ(Out(lim, 1), 10.0);
  // The Limit clamps 13 to 10, and 10 is not prime, so the Is Prime gives 0.0.
  EXPECT_EQ(Out(pr, 1), 0.0);
  P(lim).setting2 = 11.0;
  Rebuild();
  // Raising the high limit to 11 lets 11 through, which is prime, so after a rebuild the output is
  // 5.0.
  EXPECT_EQ(Out(pr, 1), 5.0);
}

}  // namespace
