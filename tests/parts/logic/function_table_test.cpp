/*
 * Tests the function table on its own, with no parts: its rows and lookups, the angle scales, and
 * the one-, two- and three-input evaluators at their edge cases. It also checks overflow caps,
 * integer saturation and the shared random stream. The case tables all pass through ExpectSame,
 * which wants NaN for NaN and exact equality for infinities, zero and NOVALUE. Any other value may
 * differ by a relative 1e-12.
 */
#include "parts/logic/function_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>

#include "core/part.h"
#include "support/numeric_helpers.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kDeg = FUNCTION_DEGREES_SCALE;
constexpr double kGrad = FUNCTION_GRADS_SCALE;

// One row for EvaluateFunction: the function id, its input, the angle scale passed along, and the
// wanted output.
struct Case1 {
  int id;
  double x;
  double scale;
  double expected;
};

// One row for EvaluateFunction2: the id, both inputs, the scale argument and the wanted output.
struct Case2 {
  int id;
  double a;
  double b;
  double scale;
  double expected;
};

void ExpectSame(double expected, double got, const char* what) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(got)) << what << " gave " << got;
  } else if (std::isinf(expected) || expected == 0.0 || expected == NOVALUE) {
    EXPECT_EQ(expected, got) << what;
  } else {
    EXPECT_NEAR(expected, got, std::fabs(expected) * 1e-12) << what;
  }
}

TEST(FunctionTable, HasFiftyOneRowsWithDistinctIds) {
  // The ids go into a set, so a duplicate would leave fewer than 51 entries. Each row must take
  // one or two inputs.
  std::set<int> ids;
  for (const FunctionTableEntry& e : FunctionTable) {
    ids.insert(e.id);
    EXPECT_TRUE(e.inputs == 1 || e.inputs == 2) << e.longName;
  }
  EXPECT_EQ(51u, ids.size());
  EXPECT_STREQ("Tangent", FunctionTable[50].longName);
  EXPECT_STREQ(" ! / !", FunctionTable[22].shortName);
}

TEST(FunctionTable, RowAndNameLookups) {
  EXPECT_EQ(0, FunctionTableRow(0));
  EXPECT_EQ(4, FunctionTableRow(20));
  EXPECT_EQ(44, FunctionTableRow(11));
  // An id that is not in the table maps to row 0, the same row as id 0, while FunctionName answers
  // null for an unknown id.
  EXPECT_EQ(0, FunctionTableRow(56));  // not in the table
  EXPECT_STREQ("Arc Tangent 2", FunctionName(20));
  EXPECT_STREQ("Logarithm (Base 10)", FunctionName(10));
  EXPECT_EQ(nullptr, FunctionName(52));
}

TEST(FunctionTable, AngleScales) {
  // Mode 0 and an unknown mode such as 7 give a scale of 1. FunctionScaleFor applies the mode's
  // scale only to functions that take an angle.
  EXPECT_EQ(1.0, FunctionAngleScale(0));
  EXPECT_EQ(kDeg, FunctionAngleScale(1));
  EXPECT_EQ(63.66198, FunctionAngleScale(2));
  EXPECT_EQ(1.0, FunctionAngleScale(7));
  EXPECT_EQ(kDeg, FunctionScaleFor(13, 1));  // Sine takes an angle
  EXPECT_EQ(1.0, FunctionScaleFor(9, 1));    // Logarithm does not
}

TEST(FunctionTable, OneArgumentFunctionsAtTheirEdges) {
  // The logic rows pass 0 as the scale. NOT treats exactly 2.0, NaN and NOVALUE as low and so
  // answers 5.0. Id 37 sends halves toward zero (2.5 gives 2, -2.5 gives -2) but 2.6 gives 3. Id
  // 49 truncates 5.9 to give 120, answers 1 for 0 and negatives, and overflows at 171. An id
  // outside the one-input set, such as 99, gives NOVALUE.
  const Case1 cases[] = {
      {0, -2.5, 1, 2.5},
      {1, 1.0000001, 1, 0.0},
      {1, -1, kDeg, 180.0},
      {1, -1, kGrad, M_PI * 63.66198},
      {2, -1.5, 1, 0.0},
      {2, 1, kDeg, 90.0},
      {3, 1, kDeg, 45.0},
      {4, 2.1, 1, 3.0},
      {5, 180, kDeg, -1.0},
      {7, 1000.5, 1, 1.79769e308},
      {8, -2.1, 1, -3.0},
      {12, 0.0, 1, 1.79769e308},
      {12, 4.0, 1, 0.25},
      {13, 90, kDeg, 1.0},
      {15, -4, 1, 0.0},
      {15, 16, 1, 4.0},
      {18, 3, 1, -3},
      {19, 0.0, 1, 0.0},
      {19, 0.1, 1, 5.0},
      {19, kNaN, 1, 0.0},
      {27, -3, 1, 9},
      {29, -0.1, 1, 5.0},
      {30, kNaN, 1, 0.0},
      {30, 0.0, 1, 5.0},
      {34, 0, 1, -1},
      {34, 5.9, 1, -6},
      {37, 2.5, 1, 2.0},
      {37, -2.5, 1, -2.0},
      {37, 2.6, 1, 3.0},
      {37, -2.6, 1, -3.0},
      {38, -2.25, 1, -0.25},
      {41, kNaN, 1, 0.0},
      {41, -0.5, 1, -1.0},
      {41, 7, 1, 1.0},
      {43, 0.0, 1, 5.0},
      {45, 0.0, 1, 5.0},
      {47, kNaN, 1, 5.0},
      {47, 0.0, 1, 0.0},
      {49, 5.9, 1, 120.0},
      {49, 0, 1, 1.0},
      {49, -3, 1, 1.0},
      {49, 170, 1, Factorial(170)},
      {49, 171, 1, kInf},
      {FUNCTION_LOGIC_NOT, 2.0, 0, 5.0},  // exactly 2.0 is low
      {FUNCTION_LOGIC_NOT, 2.0000001, 0, 0.0},
      {FUNCTION_LOGIC_NOT, kNaN, 0, 5.0},
      {FUNCTION_LOGIC_NOT, NOVALUE, 0, 5.0},
      {99, 1.0, 1, NOVALUE},
  };
  for (const Case1& c : cases) {
    std::string what = "id " + std::to_string(c.id) + " of " + std::to_string(c.x);
    // The label carries the id and the input, so a failing row can be found among the many cases.
    ExpectSame(c.expected, EvaluateFunction(c.id, c.x, c.scale), what.c_str());
  }
  // 170! is the largest factorial that stays finite as a double, so the step to 171 must overflow.
  EXPECT_TRUE(std::isinf(Factorial(171)));
  EXPECT_FALSE(std::isinf(Factorial(170)));
}

TEST(FunctionTable, TwoArgumentFunctionsAtTheirEdges) {
  // In the logic rows the scale argument acts as the inversion: AND of 5 and 5 gives 5.0 with 0
  // but 0.0 with 1. Dividing by zero answers NOVALUE rather than an infinity, and a one-input id
  // (1) answers NOVALUE here too.
  const Case2 cases[] = {
      {20, 1, 1, kDeg, 45.0},
      {20, 1, -1, 1, 3 * M_PI / 4},
      {21, 2, 2, 1, 5.0},
      {21, kNaN, kNaN, 1, 0.0},
      {22, kNaN, 3, 1, 3},
      {22, 4, 3, 1, 4},
      {23, kNaN, 3, 1, kNaN},
      {23, 4, 3, 1, 3},
      {24, 7, 0, 1, 0.0},
      {24, -7, 3, 1, -1.0},
      {25, 2, 3, 1, 8.0},
      {25, -8, 0.5, 1, kNaN},
      {26, 2, 2, 1, 0.0},
      {28, 1, 2, 1, 5.0},
      {31, 12.9, 10, 1, 8},
      {32, 12, 3, 1, 15},
      {33, 12, 10, 1, 6},
      {35, 1, 31, 1, -2147483648.0},
      {35, 3, 33, 1, 6},
      {36, -8, 1, 1, -4},
      {36, 5, 33, 1, 2},
      {42, 2, 2, 1, 5.0},
      {44, 3, 2, 1, 0.0},
      {46, kNaN, 1, 1, 5.0},
      {46, 1, 1, 1, 0.0},
      {48, 1, 4, 1, 2.5},
      {50, 5, 3, 1, 20},
      {50, 3, 5, 1, 1},
      {50, 3, -2, 1, 0},  // the factors run through zero
      {FUNCTION_ADD, 1, 2, 1, 3},
      {FUNCTION_SUBTRACT, 1, 2, 1, -1},
      {FUNCTION_MULTIPLY, 3, 2, 1, 6},
      {FUNCTION_DIVIDE, 3, 0, 1, NOVALUE},
      {FUNCTION_DIVIDE, 3, 2, 1, 1.5},
      {FUNCTION_LOGIC_AND, 5, 5, 0, 5.0},
      {FUNCTION_LOGIC_AND, 5, 2.0, 0, 0.0},
      {FUNCTION_LOGIC_AND, 5, 5, 1, 0.0},
      {FUNCTION_LOGIC_AND, 0, 5, 1, 5.0},
      {FUNCTION_LOGIC_OR, 0, 2.5, 0, 5.0},
      {FUNCTION_LOGIC_OR, kNaN, 0, 0, 0.0},
      {FUNCTION_LOGIC_OR, kNaN, 0, 1, 5.0},
      {FUNCTION_LOGIC_XOR, 5, 0, 1, 5.0},
      {FUNCTION_LOGIC_XOR, 5, 5, 0, 0.0},
      {1, 1, 1, 1, NOVALUE},
  };
  for (const Case2& c : cases) {
    std::string what = "id " + std::to_string(c.id) + " of " + std::to_string(c.a) + ", " +
                       std::to_string(c.b);
    ExpectSame(c.expected, EvaluateFunction2(c.id, c.a, c.b, c.scale), what.c_str());
  }
}

// Power is the power for every exponent (checked by exact identities);
// zero to a negative power, which has none, answers 0.0.
TEST(FunctionTable, PowerOfZeroAndNegativeExponents) {
  const Case2 cases[] = {
      {25, 3, 0, 1, 1.0},      {25, 0, 0, 1, 1.0},        {25, -7.5, 0, 1, 1.0},
      {25, 2, -1, 1, 0.5},     {25, 2, -3, 1, 0.125},     {25, -2, -3, 1, -0.125},
      {25, 4, -0.5, 1, 0.5},   {25, 1024, -0.1, 1, 0.5},  {25, 0.5, -10, 1, 1024.0},
      {25, 0, -1, 1, 0.0},     {25, 0, -0.5, 1, 0.0},     {25, -8, -0.5, 1, kNaN},
      {25, 10, -400, 1, 0.0},  {25, 2, -1074, 1, std::ldexp(1.0, -1074)},
  };
  for (const Case2& c : cases) {
    std::string what = "power " + std::to_string(c.a) + ", " + std::to_string(c.b);
    ExpectSame(c.expected, EvaluateFunction2(c.id, c.a, c.b, c.scale), what.c_str());
  }
  // x^-n x^n = 1 and x^-n = 1 / x^n.
  for (double x : {1.5, 3.0, 7.25, 0.1}) {
    for (double n : {1.0, 2.0, 5.0, 0.5}) {
      const double down = EvaluateFunction2(25, x, -n, 1);
      const double up = EvaluateFunction2(25, x, n, 1);
      // Dividing 1e-15 by up scales the tolerance to the size of down, which is small when up is
      // large.
      EXPECT_NEAR(down * up, 1.0, 1e-15) << x << "^" << n;
      EXPECT_NEAR(down, 1.0 / up, 1e-15 / up) << x << "^" << n;
    }
  }
}

// Exponential is capped where exp leaves the doubles, never infinite, and
// rises to the cap without a step back.
TEST(FunctionTable, ExponentialIsCappedWhereItOverflows) {
  // The sweep runs from x = 700 to 700 + 30100 × 0.01 = 1001, through the point where exp
  // overflows. previous starts at 0, so the first value only has to be non-negative.
  double previous = 0.0;
  for (int k = 0; k <= 30100; ++k) {
    const double x = 700.0 + k * 0.01;
    const double y = EvaluateFunction(7, x, 1);
    ASSERT_FALSE(std::isinf(y)) << x;
    ASSERT_GE(y, previous) << x;
    ASSERT_LE(y, FUNCTION_HUGE) << x;
    previous = y;
    // Below 709.7, exp is still finite, so the identity can be checked. Past that point the cap
    // takes over and the identity no longer holds.
    if (x < 709.7) {
      // exp(x) = exp(x/2)^2
      const double half = EvaluateFunction(7, x / 2, 1);
      ASSERT_NEAR(y, half * half, y * 1e-13) << x;
    }
  }
  EXPECT_EQ(EvaluateFunction(7, 709.79, 1), FUNCTION_HUGE);
  EXPECT_EQ(EvaluateFunction(7, 1000.0, 1), FUNCTION_HUGE);
  EXPECT_EQ(EvaluateFunction(7, kInf, 1), FUNCTION_HUGE);
  // The cap begins only past the overflow point. -inf still gives 0.0, and NaN passes through as
  // NaN.
  EXPECT_LT(EvaluateFunction(7, 709.7, 1), FUNCTION_HUGE);
  EXPECT_EQ(EvaluateFunction(7, -kInf, 1), 0.0);
  EXPECT_TRUE(std::isnan(EvaluateFunction(7, kNaN, 1)));
}

TEST(FunctionTable, HugeFactorialQuotientsEndQuickly) {
  // FactorialQuotient(a, b) multiplies the integers from b + 1 through a: for (-1, -4) that is
  // (-3)(-2)(-1) = -6. These extreme bounds check that it still returns, with the sign set by how
  // many negative factors there are.
  EXPECT_TRUE(std::isinf(FactorialQuotient(2147483647, 0)));
  EXPECT_TRUE(std::isnan(FactorialQuotient(2147483647, -2147483647 - 1)));  // inf x 0
  double neg = FactorialQuotient(-1, -2147483647 - 1);  // 2^31 - 1 negative factors
  EXPECT_TRUE(std::isinf(neg));
  EXPECT_LT(neg, 0.0);
  EXPECT_GT(FactorialQuotient(-1, -2147483647 + 0), 0.0);  // 2^31 - 2 factors
  EXPECT_EQ(-6.0, FactorialQuotient(-1, -4));
}

TEST(FunctionTable, OutOfRangeIntegersSaturate) {
  // Inputs beyond the 32-bit range clamp to its ends, 2147483647 and -2147483648, instead of
  // wrapping.
  EXPECT_EQ(2147483647.0, EvaluateFunction2(31, 1e12, -1, 1));
  EXPECT_EQ(-2147483648.0, EvaluateFunction2(31, -1e12, -1, 1));
  EXPECT_EQ(-1.0, EvaluateFunction(34, kNaN, 1));
  // 1e15 + 0.25 is exact in a double, since the spacing there is 0.125, so the fraction must be
  // exactly 0.25.
  EXPECT_EQ(0.25, EvaluateFunction(38, 1e15 + 0.25, 1));  // fraction of a big number
  EXPECT_EQ(1e15, EvaluateFunction(37, 1e15, 1));
}

TEST(FunctionTable, ThreeInputLogic) {
  // EvaluateLogic3 takes three inputs and then the inversion flag. In these cases 57 is high only
  // when every input is above 2.0, and 58 when any one is. NaN and exactly 2.0 count as low, and
  // an id outside the set (59) gives NOVALUE.
  EXPECT_EQ(5.0, EvaluateLogic3(57, 5, 5, 5, 0));
  EXPECT_EQ(0.0, EvaluateLogic3(57, 5, 5, 2.0, 0));
  EXPECT_EQ(5.0, EvaluateLogic3(57, 5, 0, 5, 1));
  EXPECT_EQ(0.0, EvaluateLogic3(58, kNaN, 0, 2.0, 0));
  EXPECT_EQ(5.0, EvaluateLogic3(58, 0, 0, 3, 0));
  EXPECT_EQ(0.0, EvaluateLogic3(58, 0, 0, 3, 1));
  EXPECT_EQ(NOVALUE, EvaluateLogic3(59, 5, 5, 5, 0));
}

TEST(FunctionTable, RandomFunctionsStayInTheirRanges) {
  // VxRandResetForTests restarts the shared stream. Id 11 with a range of 32768 returns exactly
  // the first VxRand value, which shows it draws from that same stream. Coins give 0 or 5, and
  // dice give a whole number from 1 to 6.
  VxRandResetForTests();
  const double first = EvaluateFunction(11, 32768.0, 1.0);
  VxRandResetForTests();
  EXPECT_EQ(first, EvaluateFunction(11, 32768.0, 1.0));  // the program's one stream
  VxRandResetForTests();
  EXPECT_EQ(static_cast<double>(VxRand()), first);
  for (int i = 0; i < 200; ++i) {
    double r = EvaluateFunction(11, 10.0, 1.0);
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 10.0);
    double coin = EvaluateFunction(39, 0, 1);
    EXPECT_TRUE(coin == 0.0 || coin == 5.0);
    double die = EvaluateFunction(40, 0, 1);
    EXPECT_GE(die, 1.0);
    EXPECT_LE(die, 6.0);
    EXPECT_EQ(die, std::trunc(die));
  }
}

}  // namespace
