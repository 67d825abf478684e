/*
 * Holds the function table and the scalar evaluators behind it. EvaluateFunction handles one-input
 * ids, EvaluateFunction2 handles two-input ids and operators, and EvaluateLogic3 handles
 * three-input AND and OR. The lookup helpers turn an id into a table row, a long name or an angle
 * scale; the caller passes that scale into the evaluators. Logic results are 5.0 or 0.0, and an
 * input counts as high above 2.0. No function keeps state between calls, apart from the draws of
 * the random-number cases.
 */
#include "parts/logic/function_table.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/part.h"
#include "support/numeric_helpers.h"

// Rows are sorted by long name, not by id, so a row index and an id differ. FunctionTableRow and
// FunctionName search the table linearly by id.
const FunctionTableEntry FunctionTable[FUNCTION_TABLE_ROWS] = {
    {0, "Absolute Value", "Abs", 1, 0},
    {1, "Arc Cosine", "ACos", 1, 1},
    {2, "Arc Sine", "ASin", 1, 1},
    {3, "Arc Tangent", "ATan", 1, 1},
    {20, "Arc Tangent 2", "ATan", 2, 1},
    {48, "Average", "Ave", 2, 0},
    {31, "Bitwise AND", "And", 2, 0},
    {32, "Bitwise OR", "Or", 2, 0},
    {33, "Bitwise XOR", "Xor", 2, 0},
    {34, "Bitwise NOT", "Not", 1, 0},
    {35, "Bitwise Shift Left", "<Shift", 2, 0},
    {36, "Bitwise Rotate Right", "Shift>", 2, 0},
    {4, "Ceiling", "Ceiling", 1, 0},
    {39, "Coin", "Coin", 1, 0},
    {5, "Cosine", "Cos", 1, 1},
    {40, "Die", "Die", 1, 0},
    {21, "Equals", " =", 2, 0},
    {30, "Equals Zero", " = 0", 1, 0},
    {7, "Exponential", "Exp", 1, 0},
    {8, "Floor", "Floor", 1, 0},
    {38, "Fraction", "Frac", 1, 0},
    {49, "Factorial", " !", 1, 0},
    {50, "Factorial2", " ! / !", 2, 0},
    {26, "Greater Than", " >", 2, 0},
    {19, "Greater Than Zero", " > 0", 1, 0},
    {42, "Greater or Equal", " > =", 2, 0},
    {43, "Greater or Equal Zero", " > = 0", 1, 0},
    {6, "Hyperbolic Cosine", "HCos", 1, 0},
    {14, "Hyperbolic Sine", "HSin", 1, 0},
    {17, "Hyperbolic Tangent", "HTan", 1, 0},
    {37, "Integer", "Int", 1, 0},
    {18, "Negative", "Neg", 1, 0},
    {28, "Less Than", " <", 2, 0},
    {29, "Less Than Zero", " < 0", 1, 0},
    {44, "Less or Equal", " < =", 2, 0},
    {45, "Less or Equal Zero", " < = 0", 1, 0},
    {9, "Logarithm (Natural)", "Log", 1, 0},
    {10, "Logarithm (Base 10)", "Log10", 1, 0},
    {22, "Maximum", "Max", 2, 0},
    {23, "Minimum", "Min", 2, 0},
    {24, "Modulo", "Mod", 2, 0},
    {46, "Not Equal", " ! =", 2, 0},
    {47, "Not Equal Zero", " ! = 0", 1, 0},
    {25, "Power", "Power", 2, 0},
    {11, "Random Number", "Rand", 1, 0},
    {12, "Reciprocal", "1/x", 1, 0},
    {41, "Sign", "Sign", 1, 0},
    {13, "Sine", "Sin", 1, 1},
    {27, "Square", "Sqr", 1, 0},
    {15, "Square Root", "Sqrt", 1, 0},
    {16, "Tangent", "Tan", 1, 1},
};

namespace {

// Every logic result is one of these two levels. High() reads any value above 2.0 as true.
constexpr double kTrue = 5.0;
constexpr double kFalse = 0.0;

inline double Logic(bool b) { return b ? kTrue : kFalse; }
inline bool High(double v) { return v > 2.0; }  // NaN is never high

// Truncation toward zero to 32 bits, saturating beyond the range.
inline int32_t FunctionTrunc(double v) { return SaturateToInt32(v); }

// Random Number, Coin and Die draw from this function. Each call advances the generator's
// sequence.
inline int FunctionRandom() { return VxRand(); }

}  // namespace

// An unknown id returns row 0, the same row Absolute Value has. A caller cannot tell the two cases
// apart from the result.
int FunctionTableRow(int id) {
  for (int row = 0; row < FUNCTION_TABLE_ROWS; ++row) {
    if (FunctionTable[row].id == id) return row;
  }
  return 0;
}

const char* FunctionName(int id) {
  for (const FunctionTableEntry& e : FunctionTable) {
    if (e.id == id) return e.longName;
  }
  return nullptr;
}

// For example, Degrees gives 57.2957…. Cosine then turns 90 into 90/57.2957 ≈ 1.5708 radians.
double FunctionAngleScale(int angleMode) {
  if (angleMode == 1) return FUNCTION_DEGREES_SCALE;
  if (angleMode == 2) return FUNCTION_GRADS_SCALE;
  return 1.0;
}

// Ids that are not in the table, such as the operators 52..59, fall through to 1.0.
double FunctionScaleFor(int id, int angleMode) {
  for (const FunctionTableEntry& e : FunctionTable) {
    if (e.id == id) return e.angle ? FunctionAngleScale(angleMode) : 1.0;
  }
  return 1.0;
}

// The loop multiplies 2..n, so 5 gives 120. From 171 on the product overflows a double, so
// infinity is returned without running the loop.
double Factorial(int32_t n) {
  if (n < 1) return 1.0;
  if (n >= 171) return std::numeric_limits<double>::infinity();
  double r = 1.0;
  for (int32_t i = 2; i <= n; ++i) r *= i;
  return r;
}

// For example, n=5 and k=2 gives 3×4×5 = 60. The 64-bit counter lets k+1 and i+1 go past INT32_MAX
// without overflowing.
double FactorialQuotient(int32_t n, int32_t k) {
  if (n <= k) return 1.0;
  // The range may hold two billion factors: stop as soon as the product is
  // settled (zero, or infinite with only its sign left to decide).
  double r = 1.0;
  for (int64_t i = int64_t{k} + 1; i <= n; ++i) {
    r *= static_cast<double>(i);
    if (r == 0.0) return 0.0;
    if (std::isinf(r)) {
      int64_t next = i + 1;
      if (next > n) return r;
      // The factors still to come run through zero while the product is infinite.
      if (next <= 0 && n >= 0) return std::numeric_limits<double>::quiet_NaN();  // inf x 0
      // When n is negative, every remaining factor is negative. For example, next=-3 and n=-1
      // leave three factors, so the sign flips.
      if (n < 0 && ((n - next + 1) & 1)) r = -r;  // an odd count of negative factors left
      return r;
    }
  }
  return r;
}

double EvaluateFunction(int id, double x, double s) {
  switch (id) {
    case 0: return std::fabs(x);
    // An input outside [-1, 1] returns 0.0 instead of NaN. The result in radians is multiplied by
    // the scale, giving degrees or grads.
    case 1: return (x < -1.0 || x > 1.0) ? 0.0 : std::acos(x) * s;
    case 2: return (x < -1.0 || x > 1.0) ? 0.0 : std::asin(x) * s;
    case 3: return std::atan(x) * s;
    case 4: return std::ceil(x);
    // The angle is divided by the scale to bring it back to radians before std::cos runs.
    case 5: return std::cos(x / s);
    case 6: return std::cosh(x);
    case 7: {
      // Capped where exp leaves the range (from about 709.78 on), not +inf.
      const double r = std::exp(x);
      return r > FUNCTION_HUGE ? FUNCTION_HUGE : r;
    }
    case 8: return std::floor(x);
    case 9: return std::log(x);
    case 10: return std::log10(x);
    // Scales the draw by x. For example, a draw of 16384 with x=10 gives 5.0.
    case 11: return FunctionRandom() * x / 32768.0;
    // Both +0.0 and -0.0 compare equal to 0.0, so either one returns FUNCTION_HUGE.
    case 12: return x == 0.0 ? FUNCTION_HUGE : 1.0 / x;
    case 13: return std::sin(x / s);
    case 14: return std::sinh(x);
    // A negative input returns 0.0 instead of NaN.
    case 15: return x < 0.0 ? 0.0 : std::sqrt(x);
    case 16: return std::tan(x / s);
    case 17: return std::tanh(x);
    case 18: return -x;
    case 19: return Logic(x > 0.0);
    case 27: return x * x;
    case 29: return Logic(x < 0.0);
    case 30: return Logic(x == 0.0);
    // Truncates and saturates to int32, then takes the bitwise complement. For example, 5.7
    // becomes 5, and ~5 is -6.
    case 34: return static_cast<double>(~FunctionTrunc(x));
    // Rounding and fraction work on the double's own integer part, which is
    // the 32-bit truncation wherever that exists and stays meaningful beyond.
    case 37: return x > 0.0 ? std::trunc(x + 0.49999999999999) : std::trunc(x - 0.49999999999999);
    case 38: return x - std::trunc(x);
    // A draw below 16384 gives the high level 5.0.
    case 39: return Logic(FunctionRandom() < 16384);
    // For example, a draw of 16000 gives trunc(2.93) + 1 = 3.
    case 40: return std::trunc(FunctionRandom() / 5461.33333333333) + 1.0;
    case 41: return x < 0.0 ? -1.0 : (x > 0.0 ? 1.0 : 0.0);
    case 43: return Logic(x >= 0.0);
    case 45: return Logic(x <= 0.0);
    case 47: return Logic(!(x == 0.0));
    case 49: return Factorial(FunctionTrunc(x));
    case FUNCTION_LOGIC_NOT: return Logic(!High(x));
    default: return NOVALUE;
  }
}

// For 57 and 58, any nonzero s inverts the result (NAND or NOR). No other id reads s except atan2,
// which multiplies its result by s.
double EvaluateFunction2(int id, double a, double b, double s) {
  switch (id) {
    case 20: return std::atan2(a, b) * s;
    case 21: return Logic(a == b);
    case 22: return b < a ? a : b;
    case 23: return b < a ? b : a;
    // A zero divisor returns 0.0 instead of NaN. fmod takes the sign of a: fmod(-7, 3) is -1.
    case 24: return b == 0.0 ? 0.0 : std::fmod(a, b);
    // Zero to a negative power has no value: it answers 0.0 as before.
    case 25: return a == 0.0 && b < 0.0 ? 0.0 : std::pow(a, b);
    case 26: return Logic(a > b);
    case 28: return Logic(a < b);
    case 31: return static_cast<double>(FunctionTrunc(a) & FunctionTrunc(b));
    case 32: return static_cast<double>(FunctionTrunc(a) | FunctionTrunc(b));
    case 33: return static_cast<double>(FunctionTrunc(a) ^ FunctionTrunc(b));
    case 35: {
      // The shift count is masked to its low five bits, so 33 shifts by 1. The unsigned shift is
      // cast back to int32, so 1 shifted by 31 reads as -2147483648.
      uint32_t v = static_cast<uint32_t>(FunctionTrunc(a)) << (FunctionTrunc(b) & 31);
      return static_cast<double>(static_cast<int32_t>(v));
    }
    // Shifts the truncated value right by the masked count. For example, 8 with b=33 gives 4.
    case 36: return static_cast<double>(FunctionTrunc(a) >> (FunctionTrunc(b) & 31));
    case 42: return Logic(a >= b);
    case 44: return Logic(a <= b);
    case 46: return Logic(!(a == b));
    case 48: return (a + b) / 2.0;
    // Both arguments are truncated to int32 first. For example, 5.9 and 2.1 give 3×4×5 = 60.
    case 50: return FactorialQuotient(FunctionTrunc(a), FunctionTrunc(b));
    case FUNCTION_ADD: return a + b;
    case FUNCTION_SUBTRACT: return a - b;
    case FUNCTION_MULTIPLY: return a * b;
    // Unlike Reciprocal, a zero divisor here returns NOVALUE.
    case FUNCTION_DIVIDE: return b == 0.0 ? NOVALUE : a / b;
    case FUNCTION_LOGIC_AND: {
      bool r = High(a) && High(b);
      return Logic(s != 0.0 ? !r : r);
    }
    case FUNCTION_LOGIC_OR: {
      bool r = High(a) || High(b);
      return Logic(s != 0.0 ? !r : r);
    }
    // XOR takes no inversion flag; s is ignored.
    case FUNCTION_LOGIC_XOR: return Logic(High(a) != High(b));
    default: return NOVALUE;
  }
}

// Ids other than 57 and 58 return NOVALUE. Each input counts as high above 2.0, as in the
// two-input cases.
double EvaluateLogic3(int id, double a, double b, double c, int invert) {
  bool r;
  if (id == FUNCTION_LOGIC_AND) {
    r = High(a) && High(b) && High(c);
  } else if (id == FUNCTION_LOGIC_OR) {
    r = High(a) || High(b) || High(c);
  } else {
    return NOVALUE;
  }
  return Logic(invert ? !r : r);
}
