/*
 * Moves values in and out of typed array cells, whose buffers are plain bytes holding doubles,
 * singles, 32-bit, 16-bit and 8-bit integers or fixed-width texts. Each public accessor checks the
 * cell with ArrayCheckCell, finds its address with Cell, and hands it to ReadCell or WriteCell.
 * ReadCell and WriteCell switch on the stored type code and call the conversion hooks of one value
 * policy (DoubleValue, SingleValue, LongValue or NarrowValue). CopyCell and the bulk operations
 * reuse these paths. Only ArraySetAllNoValue and ArrayFillOrCopy call ArrayChanged, once at their
 * end.
 */
#include "arrays/element_access.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "arrays/arraylist.h"

namespace {

// Cells are read and written by memcpy: the buffers are plain bytes.
template <class T>
T Load(const unsigned char* p) {
  // memcpy avoids alignment and aliasing trouble, since a cell may start at any byte offset of its
  // buffer.
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class T>
void Store(unsigned char* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

struct CellRef {
  unsigned char* p;
  char code;
  int width;
};

// The cell address is the parameter's buffer plus element times type width; for a 'D' cell of
// width 8, element 3 starts at byte 24. The caller must have checked the cell first.
inline CellRef Cell(int t, int e, int p) {
  ArrayRecord& r = ArrayRecordAt(t);
  const char code = r.types[static_cast<size_t>(p)];
  const int width = ArrayTypeSize(code);
  return {r.data[static_cast<size_t>(p)].data() + static_cast<size_t>(e) * static_cast<size_t>(width),
          code, width};
}

// Compares the bit pattern rather than the float value, so the marker is found even if its pattern
// is a NaN, which never compares equal.
inline bool IsSingleMarker(float f) {
  return std::bit_cast<uint32_t>(f) == ARRAY_SINGLE_NOVALUE_BITS;
}

// Writes a text into a cell of the given width, cut to width - 1 characters.
// Bytes after the terminator are left as they were.
void PutText(unsigned char* cell, int width, const char* text, size_t len) {
  // Keeps one byte for the terminator: with a width of 16, a 20-character text is cut to 15
  // characters.
  if (len > static_cast<size_t>(width - 1)) len = static_cast<size_t>(width - 1);
  std::memcpy(cell, text, len);
  cell[len] = 0;
}

// "%.<precision>g" of v in the C locale.
size_t FormatG(double v, int precision, char* out, size_t size) {
  // One byte is kept back so the terminator written at res.ptr always fits in the buffer.
  auto res = std::to_chars(out, out + size - 1, v, std::chars_format::general, precision);
  *res.ptr = 0;
  return static_cast<size_t>(res.ptr - out);
}

size_t FormatInt(int32_t v, char* out, size_t size) {
  auto res = std::to_chars(out, out + size - 1, v);
  *res.ptr = 0;
  return static_cast<size_t>(res.ptr - out);
}

// Right-aligns a formatted text to 15 columns with blanks ("%15...").
size_t PadTo15(char* text, size_t len) {
  // Example: "1.5" has length 3, so the text and its terminator move 12 places right and 12 blanks
  // fill the front, giving length 15.
  if (len >= 15) return len;
  const size_t pad = 15 - len;
  std::memmove(text + pad, text, len + 1);
  std::memset(text, ' ', pad);
  return 15;
}

// The formatting of a number into a text cell by ArraySetValue: "%15g" for
// Text 16 and "%.16g" for the wider types, trimmed.
void PutNumberText(const CellRef& c, double v) {
  // Precision 6 for code 's' matches "%g"; any other text width gets 16 significant digits.
  char text[64];
  size_t len = FormatG(v, c.code == 's' ? 6 : 16, text, sizeof text);
  PutText(c.p, c.width, text, len);
}

// The typed setters' formatting: padded to 15 columns for Text 16.
void PutDoubleTextUntrimmed(const CellRef& c, double v) {
  char text[64];
  size_t len = FormatG(v, c.code == 's' ? 6 : 16, text, sizeof text);
  if (c.code == 's') len = PadTo15(text, len);
  PutText(c.p, c.width, text, len);
}

void PutIntTextUntrimmed(const CellRef& c, int32_t v) {
  char text[32];
  size_t len = FormatInt(v, text, sizeof text);
  if (c.code == 's') len = PadTo15(text, len);
  PutText(c.p, c.width, text, len);
}

const char* CellText(const CellRef& c) { return reinterpret_cast<const char*>(c.p); }

// A text cell may be full to its last byte only through raw writes; read it
// through a terminated copy then.
template <class F>
auto WithTerminatedText(const CellRef& c, F f) {
  // The usual case is a terminator inside the cell, so the cell is read in place. Otherwise a copy
  // gets a terminator at index width; the copy has room for a width of up to 2048 bytes plus that
  // terminator.
  if (std::memchr(c.p, 0, static_cast<size_t>(c.width))) return f(CellText(c));
  char copy[2049];
  std::memcpy(copy, c.p, static_cast<size_t>(c.width));
  copy[c.width] = 0;
  return f(copy);
}

// How each value type reads from and writes to the stored kinds. D, F and L
// carry no-value markers, which only some of them translate; S, C and c
// convert plainly and share one rule for all (ReadCell, WriteCell).
struct DoubleValue {
  using Value = double;
  // Reads translate the single and long markers into NOVALUE, and writes translate NOVALUE back
  // into the target's marker. ToInteger has no marker case, so a NOVALUE bound for 'S', 'C' or 'c'
  // is truncated like any other number.
  static double FromDouble(double d) { return d; }
  static double FromSingle(float f) { return IsSingleMarker(f) ? NOVALUE : static_cast<double>(f); }
  static double FromLong(int32_t l) { return l == ARRAY_LONG_NOVALUE ? NOVALUE : static_cast<double>(l); }
  static double FromText(const char* s) { return ArrayTextToDouble(s); }
  static double ToDouble(double v) { return v; }
  static float ToSingle(double v) { return v == NOVALUE ? ARRAY_SINGLE_NOVALUE : ArrayRoundToSingle(v); }
  static int32_t ToLong(double v) { return v == NOVALUE ? ARRAY_LONG_NOVALUE : ArrayTruncToLong(v); }
  static int32_t ToInteger(double v) { return ArrayTruncToLong(v); }
  static void ToText(const CellRef& c, double v) { PutNumberText(c, v); }
};

// ToLong and ToInteger do not translate the single marker, and FromDouble and FromLong map their
// markers onto the single marker. Text output is padded to 15 columns for 's'.
struct SingleValue {
  using Value = float;
  static float FromDouble(double d) { return d == NOVALUE ? ARRAY_SINGLE_NOVALUE : ArrayRoundToSingle(d); }
  static float FromSingle(float f) { return f; }
  static float FromLong(int32_t l) {
    return l == ARRAY_LONG_NOVALUE ? ARRAY_SINGLE_NOVALUE : static_cast<float>(l);
  }
  static float FromText(const char* s) { return ArrayRoundToSingle(ArrayTextToDouble(s)); }
  static double ToDouble(float v) { return v; }
  static float ToSingle(float v) { return v; }
  static int32_t ToLong(float v) { return ArrayTruncToLong(v); }
  static int32_t ToInteger(float v) { return ArrayTruncToLong(v); }
  static void ToText(const CellRef& c, float v) { PutDoubleTextUntrimmed(c, v); }
};

// Only FromDouble and FromSingle translate markers. ToSingle converts every value plainly, the
// long marker included.
struct LongValue {
  using Value = int32_t;
  static int32_t FromDouble(double d) { return d == NOVALUE ? ARRAY_LONG_NOVALUE : ArrayTruncToLong(d); }
  static int32_t FromSingle(float f) { return IsSingleMarker(f) ? ARRAY_LONG_NOVALUE : ArrayTruncToLong(f); }
  static int32_t FromLong(int32_t l) { return l; }
  static int32_t FromText(const char* s) { return ArrayTextToLong(s); }
  static double ToDouble(int32_t v) { return v; }
  static float ToSingle(int32_t v) { return static_cast<float>(v); }
  static int32_t ToLong(int32_t v) { return v; }
  static int32_t ToInteger(int32_t v) { return v; }
  static void ToText(const CellRef& c, int32_t v) { PutIntTextUntrimmed(c, v); }
};

// Narrow readers: no markers translated, the value cut to the type.
template <class T>
struct NarrowValue {
  using Value = T;
  // Double and single inputs go through ArrayTruncToLong before the cast, so NaN or out-of-range
  // input becomes INT32_MIN cut to T.
  static T FromDouble(double d) { return static_cast<T>(ArrayTruncToLong(d)); }
  static T FromSingle(float f) { return static_cast<T>(ArrayTruncToLong(f)); }
  static T FromLong(int32_t l) { return static_cast<T>(l); }
  static T FromText(const char* s) { return static_cast<T>(ArrayTextToLong(s)); }
};

// 'S', 'C' and 'c' are cast straight to the value type. 'C' reads its byte as signed and 'c' as
// unsigned, so byte 0xFF gives -1 and 255. Any other code is taken as text.
template <class V>
typename V::Value ReadCell(const CellRef& c) {
  using T = typename V::Value;
  switch (c.code) {
    case 'D':
      return V::FromDouble(Load<double>(c.p));
    case 'F':
      return V::FromSingle(Load<float>(c.p));
    case 'L':
      return V::FromLong(Load<int32_t>(c.p));
    case 'S':
      return static_cast<T>(Load<int16_t>(c.p));
    case 'C':
      return static_cast<T>(static_cast<signed char>(c.p[0]));
    case 'c':
      return static_cast<T>(c.p[0]);
    default:
      return WithTerminatedText(c, V::FromText);
  }
}

// 'C' and 'c' both keep only the low byte of the integer: 300 is stored as 44 and -1 as 255.
template <class V>
void WriteCell(const CellRef& c, typename V::Value v) {
  switch (c.code) {
    case 'D':
      Store(c.p, V::ToDouble(v));
      break;
    case 'F':
      Store(c.p, V::ToSingle(v));
      break;
    case 'L':
      Store(c.p, V::ToLong(v));
      break;
    case 'S':
      Store(c.p, static_cast<int16_t>(V::ToInteger(v)));
      break;
    case 'C':
    case 'c':
      c.p[0] = static_cast<unsigned char>(V::ToInteger(v));
      break;
    default:
      V::ToText(c, v);
      break;
  }
}

// Plain double access with marker translation, shared by ArrayGetValue, ArraySetValue and
// CopyCell.
double ReadDouble(const CellRef& c) { return ReadCell<DoubleValue>(c); }
void WriteDouble(const CellRef& c, double v) { WriteCell<DoubleValue>(c, v); }

}  // namespace

// ---------------------------------------------------------------------------

int32_t ArrayTruncToLong(double v) {
  // The negated test also rejects NaN. The bounds are exclusive one step beyond the int32 range,
  // so -2147483648.5 truncates to -2147483648 and 2147483647.9 to 2147483647.
  if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Converting a finite double beyond the float range is undefined in C++, so those values are
// mapped by hand. FLT_MAX has an odd mantissa, so a value exactly at the halfway point rounds to
// even, which is infinity.
float ArrayRoundToSingle(double v) {
  if (std::isfinite(v) && std::fabs(v) > FLT_MAX) {
    // Halfway between FLT_MAX and the next power of two rounds to infinity.
    constexpr double kHalfway = static_cast<double>(FLT_MAX) + 0x1p103;
    const float edge = std::fabs(v) >= kHalfway ? INFINITY : FLT_MAX;
    return v < 0 ? -edge : edge;
  }
  return static_cast<float>(v);
}

double ArrayTextToDouble(const char* text) {
  // The C locale is created once, so '.' is the decimal point whatever the process locale is.
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  if (!text) return 0.0;
  return strtod_l(text, nullptr, cLocale);
}

// Skips leading C whitespace, takes one sign and reads digits, stopping at the first non-digit. "
// -42abc" gives -42, and a null or empty text gives 0.
int32_t ArrayTextToLong(const char* text) {
  if (!text) return 0;
  const char* s = text;
  while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  int64_t n = 0;
  while (*s >= '0' && *s <= '9') {
    // Digits stop adding once n passes 2147483648; n stays within int64 and the result clamps:
    // "99999999999" gives INT32_MAX, and "-2147483648" gives exactly INT32_MIN.
    if (n <= int64_t{INT32_MAX} + 1) n = n * 10 + (*s - '0');
    ++s;
  }
  if (negative) n = -n;
  if (n > INT32_MAX) return INT32_MAX;
  if (n < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(n);
}

// A failed check gives 0.0, which cannot be told apart from a stored zero.
double ArrayGetValue(int t, int e, int p) {
  if (!ArrayCheckCell(t, e, p)) return 0.0;
  return ReadDouble(Cell(t, e, p));
}

// Routes through DoubleValue, so a NOVALUE becomes the target type's marker and a text cell gets
// the trimmed "%g" form.
void ArraySetValue(int t, int e, int p, double v) {
  if (!ArrayCheckCell(t, e, p)) return;
  WriteDouble(Cell(t, e, p), v);
}

// LongValue turns a 'D' NOVALUE or a single marker into the long marker and reads text with
// ArrayTextToLong.
int32_t ArrayGetInt(int t, int e, int p) {
  if (!ArrayCheckCell(t, e, p)) return 0;
  return ReadCell<LongValue>(Cell(t, e, p));
}

float ArrayGetSingle(int t, int e, int p) {
  if (!ArrayCheckCell(t, e, p)) return 0.0f;
  return ReadCell<SingleValue>(Cell(t, e, p));
}

int16_t ArrayGetShort(int t, int e, int p) {
  if (!ArrayCheckCell(t, e, p)) return 0;
  return ReadCell<NarrowValue<int16_t>>(Cell(t, e, p));
}

uint8_t ArrayGetByte(int t, int e, int p) {
  if (!ArrayCheckCell(t, e, p)) return 0;
  return ReadCell<NarrowValue<uint8_t>>(Cell(t, e, p));
}

// The byte value is reinterpreted: a stored 200 reads as -56.
signed char ArrayGetChar(int t, int e, int p) {
  return static_cast<signed char>(ArrayGetByte(t, e, p));
}

void ArraySetSingle(int t, int e, int p, float v) {
  if (!ArrayCheckCell(t, e, p)) return;
  WriteCell<SingleValue>(Cell(t, e, p), v);
}

// Integer formatting for text cells, padded to 15 columns for 's'.
void ArraySetLong(int t, int e, int p, int32_t v) {
  if (!ArrayCheckCell(t, e, p)) return;
  WriteCell<LongValue>(Cell(t, e, p), v);
}

// Both widen to int32 and reuse the long path, including its text formatting.
void ArraySetShort(int t, int e, int p, int16_t v) { ArraySetLong(t, e, p, v); }
void ArraySetChar(int t, int e, int p, signed char v) { ArraySetLong(t, e, p, v); }

// ---------------------------------------------------------------------------

bool ArraySetAllNoValue(double value) {
  // Returns false without touching anything when value names no array.
  uint32_t t = 0;
  if (!ArrayFind(value, &t)) return false;
  ArrayRecord& r = ArrayRecordAt(static_cast<int>(t));
  for (int p = 0; p < r.parameters; ++p) {
    auto& buf = r.data[static_cast<size_t>(p)];
    const char code = r.types[static_cast<size_t>(p)];
    const size_t n = static_cast<size_t>(r.elementCount);
    unsigned char* cells = buf.data();
    switch (code) {
      case 'D':
        // Byte offsets assume width 8 for 'D' and width 4 for 'F' and 'L'.
        for (size_t e = 0; e < n; ++e) Store(cells + 8 * e, NOVALUE);
        break;
      case 'F':
        for (size_t e = 0; e < n; ++e) Store(cells + 4 * e, ARRAY_SINGLE_NOVALUE);
        break;
      case 'L':
        for (size_t e = 0; e < n; ++e) Store(cells + 4 * e, ARRAY_LONG_NOVALUE);
        break;
      case 'S':
      case 'C':
      case 'c':
        // These types have no marker, so the whole buffer is zeroed; the empty check avoids
        // calling memset with a null data pointer.
        if (!buf.empty()) std::memset(cells, 0, buf.size());
        break;
      default: {
        const size_t width = static_cast<size_t>(ArrayTypeSize(code));
        // Only the first byte of each text cell is cleared, which leaves an empty string; the
        // older bytes after it remain.
        for (size_t e = 0; e < n; ++e) cells[e * width] = 0;
        break;
      }
    }
  }
  // One change notice after all parameters, not one per cell.
  ArrayChanged(static_cast<int>(t));
  return true;
}

namespace {

// The cell copy rule for one checked cell pair.
void CopyCell(const CellRef& dst, const CellRef& src) {
  // Identical codes, or two texts of any widths, are copied raw. A text copy is bounded by the
  // source width through strnlen and cut to dst.width - 1. When both cells are the same cell the
  // move is skipped but the terminator is still written.
  if (dst.code == src.code || (ArrayIsTextCode(dst.code) && ArrayIsTextCode(src.code))) {
    if (ArrayIsTextCode(src.code)) {
      const size_t len = strnlen(reinterpret_cast<const char*>(src.p), static_cast<size_t>(src.width));
      if (dst.p != src.p) std::memmove(dst.p, src.p, std::min(len, static_cast<size_t>(dst.width - 1)));
      dst.p[std::min(len, static_cast<size_t>(dst.width - 1))] = 0;
    } else {
      std::memmove(dst.p, src.p, static_cast<size_t>(src.width));
    }
    return;
  }
  // none records a marker in a 'D', 'F' or 'L' source, so the marker reaches a 'D', 'F' or 'L'
  // target as that target's own marker.
  bool none = false;
  double v = 0.0;
  switch (src.code) {
    case 'D':
      v = Load<double>(src.p);
      none = v == NOVALUE;
      break;
    case 'F': {
      const float f = Load<float>(src.p);
      none = IsSingleMarker(f);
      v = f;
      break;
    }
    case 'L': {
      const int32_t l = Load<int32_t>(src.p);
      none = l == ARRAY_LONG_NOVALUE;
      v = l;
      break;
    }
    default:
      // 'S', 'C', 'c' and text sources carry no marker and are read as plain doubles.
      v = ReadDouble(src);
      break;
  }
  switch (dst.code) {
    case 'D':
      Store(dst.p, none ? NOVALUE : v);
      break;
    case 'F':
      Store(dst.p, none ? ARRAY_SINGLE_NOVALUE : ArrayRoundToSingle(v));
      break;
    case 'L':
      Store(dst.p, none ? ARRAY_LONG_NOVALUE : ArrayTruncToLong(v));
      break;
    default:
      // Integer and text targets have no marker, so a marker source is written as 0.
      WriteDouble(dst, none ? 0.0 : v);
      break;
  }
}

}  // namespace

void ArrayCopyParameter(int dt, int dp, int st, int sp) {
  // With a bad table index, ArrayCheckCell runs only to report it: the source is checked only when
  // the destination passes, so at most one error is raised.
  if (dt < 0 || dt >= ArrayListCount() || st < 0 || st >= ArrayListCount()) {
    // Report the bad table index through the cell check.
    if (ArrayCheckCell(dt, 0, dp)) ArrayCheckCell(st, 0, sp);
    return;
  }
  // Only the shorter element count is copied; the destination's remaining cells stay unchanged.
  const int n = std::min(ArrayRecordAt(dt).elementCount, ArrayRecordAt(st).elementCount);
  if (n < 1) return;
  // Checking element n - 1 covers the whole range, since every element below it is in range too.
  if (!ArrayCheckCell(dt, n - 1, dp) || !ArrayCheckCell(st, n - 1, sp)) return;
  const CellRef d0 = Cell(dt, 0, dp);
  const CellRef s0 = Cell(st, 0, sp);
  // Same non-text type: one memmove of n cells; memmove allows overlap when both parameters are
  // the same.
  if (d0.code == s0.code && !ArrayIsTextCode(d0.code)) {
    if (d0.p != s0.p) std::memmove(d0.p, s0.p, static_cast<size_t>(n) * static_cast<size_t>(d0.width));
    return;
  }
  for (int e = 0; e < n; ++e) CopyCell(Cell(dt, e, dp), Cell(st, e, sp));
}

// Both cells are checked before any write, so a bad source leaves the destination untouched.
void ArrayCopyElement(int dt, int de, int dp, int st, int se, int sp) {
  if (!ArrayCheckCell(dt, de, dp) || !ArrayCheckCell(st, se, sp)) return;
  CopyCell(Cell(dt, de, dp), Cell(st, se, sp));
}

bool ArrayFillOrCopy(double dst, double src) {
  // The scope covers both the copy and the fill path.
  ArrayOperationScope scope;
  uint32_t d = 0;
  if (!ArrayFind(dst, &d)) return false;
  uint32_t s = 0;
  const int dt = static_cast<int>(d);
  // src is first tried as an array handle; if none is found it is used as a number.
  if (ArrayFind(src, &s)) {
    const ArrayRecord& a = ArrayRecordAt(dt);
    const ArrayRecord& b = ArrayRecordAt(static_cast<int>(s));
    // Mismatched counts return false without calling ArrayChanged.
    if (a.parameters != b.parameters || a.elementCount != b.elementCount) return false;
    for (int p = 0; p < a.parameters; ++p) ArrayCopyParameter(dt, p, static_cast<int>(s), p);
  } else {
    // Each cell goes through ArraySetValue, so a NOVALUE src becomes each type's marker and text
    // cells get the number's text.
    const ArrayRecord& a = ArrayRecordAt(dt);
    for (int p = 0; p < a.parameters; ++p)
      for (int e = 0; e < a.elementCount; ++e) ArraySetValue(dt, e, p, src);
  }
  ArrayChanged(dt);
  return true;
}

// Only ' ' counts as a blank; tabs stay. "  ab  " becomes "ab", and an all-blank text becomes
// empty.
void TrimSpaces(char* text) {
  if (!text) return;
  size_t len = std::strlen(text);
  while (len > 0 && text[len - 1] == ' ') --len;
  size_t start = 0;
  while (start < len && text[start] == ' ') ++start;
  // memmove because source and destination overlap whenever there are leading blanks.
  std::memmove(text, text + start, len - start);
  text[len - start] = 0;
}
