// The function table: the named scalar functions of the Function part and
// the evaluators that compute them. The evaluators are shared with the gates,
// the Inverter, the arithmetic parts and the array engines, which apply them
// cell by cell; they allocate nothing and never fail (domain edges answer
// with fixed values).
#pragma once

#include <cstdint>

struct FunctionTableEntry {
  int id;
  const char* longName;
  const char* shortName;  // drawn on the part's body, leading blanks included
  int inputs;             // 1 or 2
  uint16_t angle;         // the function takes or gives an angle
};

inline constexpr int FUNCTION_TABLE_ROWS = 51;
extern const FunctionTableEntry FunctionTable[FUNCTION_TABLE_ROWS];

// Ids that are not rows of the table but are evaluated for other parts.
inline constexpr int FUNCTION_LOGIC_NOT = 56;
inline constexpr int FUNCTION_ADD = 52;
inline constexpr int FUNCTION_SUBTRACT = 53;
inline constexpr int FUNCTION_MULTIPLY = 54;
inline constexpr int FUNCTION_DIVIDE = 55;
inline constexpr int FUNCTION_LOGIC_AND = 57;
inline constexpr int FUNCTION_LOGIC_OR = 58;
inline constexpr int FUNCTION_LOGIC_XOR = 59;
inline constexpr int FUNCTION_EQUALS = 21;

inline constexpr double FUNCTION_DEGREES_SCALE = 57.29577951308232;
inline constexpr double FUNCTION_GRADS_SCALE = 63.66198;
// The stand-in for "infinite" that Exponential and Reciprocal answer.
inline constexpr double FUNCTION_HUGE = 1.79769e308;

// Row of the first entry with this id; 0 (Absolute Value) when none has it.
int FunctionTableRow(int id);
// Long name of the entry with this id; nullptr when none has it.
const char* FunctionName(int id);
// Angle mode 0 Radians, 1 Degrees, 2 Grads; any other mode gives 1.0.
double FunctionAngleScale(int angleMode);
// The scale a function of this id uses in that angle mode: 1.0 for a
// function that takes no angle.
double FunctionScaleFor(int id, int angleMode);

// n! as a double: 1.0 for n < 1, +infinity from 171 on.
double Factorial(int32_t n);
// (k+1) x ... x n, that is n!/k!; 1.0 when n <= k.
double FactorialQuotient(int32_t n, int32_t k);

// One-argument functions; Arc Cosine, Arc Sine and Arc Tangent results are
// multiplied by scale, Cosine, Sine and Tangent arguments divided by it.
// An id without an entry gives NOVALUE.
double EvaluateFunction(int id, double x, double scale);
// Two-argument functions and operators (ids 20..59); for 57 and 58 the
// scale is the inversion flag. An id without an entry gives NOVALUE.
double EvaluateFunction2(int id, double a, double b, double scale);
// Three-input AND (57) and OR (58), 5.0 or 0.0, swapped when invert is set.
double EvaluateLogic3(int id, double a, double b, double c, int invert);
