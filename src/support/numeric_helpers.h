// Numeric helpers shared by every subsystem: locale-independent number text,
// the saturating double-to-integer conversion, the process-wide 15-bit random
// generator, and the small numeric, calendar, hex and bit routines of the
// part families.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/xvt_types.h"

struct Part;

// ---- Conversions -----------------------------------------------------------
// double -> int32 without undefined behaviour: truncates toward zero, clamps
// to the int32 range, NaN gives 0.
int32_t SaturateToInt32(double v);
// The same, rounding half away from zero first.
int32_t SaturateRoundToInt32(double v);
// double -> int64 saturating, NaN gives 0.
int64_t SaturateToInt64(double v);

template <typename T>
inline T SaturatingCast(double v);
template <>
inline int32_t SaturatingCast<int32_t>(double v) { return SaturateToInt32(v); }
template <>
inline int64_t SaturatingCast<int64_t>(double v) { return SaturateToInt64(v); }
template <>
inline int16_t SaturatingCast<int16_t>(double v) {
  int32_t i = SaturateToInt32(v);
  return static_cast<int16_t>(i > 32767 ? 32767 : (i < -32768 ? -32768 : i));
}

// ---- Number text (never depends on the locale) ---------------------------
// atoi: leading white space, optional sign, digits; 0 without digits;
// saturates instead of overflowing.
int TextToInt(const char* s);
// atof: leading white space, then the longest number prefix (decimal with
// exponent, inf, nan); 0.0 when there is none.
double TextToDouble(const char* s);
// Like atof but tells whether a number was found and where it ended.
bool TextToDoubleChecked(const char* s, double* out, const char** end = nullptr);
// True when the whole text (blanks around it allowed) is one finite number:
// what an entry field may take where "abc" must not silently become 0.
bool TextIsFiniteNumber(const char* s, double* out);
// How an entry field's text reads: one finite number; a number beyond what
// the field holds ("1e400", "inf", or for whole numbers "3000000000"); or
// no number at all ("abc", "4x", "", "nan", or for whole numbers "2.5").
enum class NumberText { Number, OutOfRange, NotANumber };
NumberText ReadNumberText(const char* s, double* out);
// The same for a whole number of 32 bits.
NumberText ReadWholeNumberText(const char* s, int32_t* out);
// What a dialog says when it refuses text: "\"<text>\" is out of range."
// or "\"<text>\" is not a number." ("... a whole number." when whole).
std::string NumberTextRefusal(const std::string& text, NumberText reading, bool whole);
// printf "%.<precision>g" in the C locale; returns the length written.
int FormatDoubleG(double v, int precision, char* buf, int size);

// ---- Random numbers --------------------------------------------------------
// The process-wide generator: x = x * 214013 + 2531011, result (x >> 16) &
// 0x7FFF (0..32767), seeded 1 at start.
inline constexpr int VX_RAND_MAX = 0x7FFF;
int VxRand();
void VxSrand(uint32_t seed);
void VxRandResetForTests();

// ---- Chart axes, calendar, screen range, primes ---------------------------
// Round 1-2-5 minor and major tick steps for an axis of range span.
void AxisTickSteps(double span, double* minorStep, double* majorStep);
// Calendar date of a Julian day number (Gregorian from day 2299161 on,
// Julian before); day carries the fraction.
void JulianDayToDate(double jd, int* year, int* month, double* day);
// Into -32760..32760, truncated toward zero (NaN gives 0).
int ClampToShort(double v);
// True for a prime from 2 up to 1e8 (the value truncated).
bool IsPrime(double v);

// ---- Hex text ----------------------------------------------------------------
int HexDigitValue(char c);
// 0..15 to '0'..'F'; '-' for negative, '+' for 16 and above.
char HexDigitChar(int n);
bool IsHexDigit(char c);
// Bytes of a hex text; non-hex characters separate, a lone digit is a byte
// of its own. out gets a 0 byte after the count bytes (room for
// strlen(s) + 1 bytes always suffices).
int HexStringToBytes(const char* s, unsigned char* out);
// Two upper-case digits per byte, one blank between pairs when spaced.
void BytesToHexString(const unsigned char* in, int n, char* out, bool spaced);

// ---- Three 4-bit fields in one integer --------------------------------------
inline int Pack4BitFields(int a, int b, int c) {
  return ((c & 15) << 16) | ((b & 15) << 8) | (a & 15);
}
inline int Unpack4BitLow(int v) { return v & 15; }
inline int Unpack4BitMid(int v) { return (v >> 8) & 15; }
inline int Unpack4BitHigh(int v) { return (v >> 16) & 15; }

// ---- Workspace counts and part checks ---------------------------------------
// Parts of the simulation template types in the workspace of ws.
int CountTemplateParts(WINDOW ws);
int CountIntegratedCircuits(WINDOW ws);
// Truncates toward zero to fewer decimals the larger v is.
double RoundForDisplay(double v);
int ValueToPixelOffset(Part* parts, int part, double v);
