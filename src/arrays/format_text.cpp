#include "arrays/format_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/string_ops.h"

namespace {

enum class ListKind { None, Long, Double, Text };

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Fields between "[" and the first "]", and the kind they make.
ListKind ReadList(const std::string& text, std::vector<std::string>* fields) {
  if (text.empty() || text[0] != '[') return ListKind::None;
  const size_t close = text.find(']');
  if (close == std::string::npos) return ListKind::None;
  bool digit = false, point = false, letter = false;
  std::string field;
  for (size_t i = 1; i < close; ++i) {
    const char c = text[i];
    digit |= IsDigit(c);
    point |= c == '.';
    letter |= IsLetter(c);
    if (c == ',') {
      fields->push_back(field);
      field.clear();
    } else {
      field.push_back(c);
    }
  }
  fields->push_back(field);
  if (letter) return ListKind::Text;
  if (!digit) return ListKind::None;
  return point ? ListKind::Double : ListKind::Long;
}

// Accepts exactly one conversion: %, optional 0, width digits, optional
// .digits, then d (decimals 0) or f (decimals above 0); nothing else but
// plain characters around it.
bool SafeFormat(const char* format, int decimals) {
  if (!format) return false;
  int conversions = 0;
  for (const char* c = format; *c; ++c) {
    if (*c != '%') continue;
    if (c[1] == '%') {
      ++c;
      continue;
    }
    ++c;
    if (*c == '0') ++c;
    while (IsDigit(*c)) ++c;
    if (*c == '.') {
      ++c;
      while (IsDigit(*c)) ++c;
    }
    if (*c != (decimals > 0 ? 'f' : 'd')) return false;
    ++conversions;
  }
  return conversions == 1;
}

// The one conversion of a format SafeFormat accepted: where it starts (its
// '%'), where it ends (after its letter), its zero fill and its width.
struct Conversion {
  size_t start = 0, end = 0;
  bool zero = false;
  int width = 0;
};

Conversion ConversionOf(const char* format) {
  Conversion c;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      ++p;
      continue;
    }
    c.start = static_cast<size_t>(p - format);
    ++p;
    if (*p == '0') {
      c.zero = true;
      ++p;
    }
    for (; IsDigit(*p); ++p) c.width = c.width < 1000 ? c.width * 10 + (*p - '0') : c.width;
    while (*p == '.' || IsDigit(*p)) ++p;
    c.end = static_cast<size_t>(p - format) + 1;
    break;
  }
  return c;
}

// The format with its conversion replaced by one of the same width and fill.
std::string WithConversion(const char* format, const Conversion& c, const std::string& precisionAndLetter) {
  return std::string(format, c.start) + "%" + (c.zero ? "0" : "") + std::to_string(c.width) + precisionAndLetter +
         std::string(format + c.end);
}

bool Fits(int n, size_t size) { return n >= 0 && static_cast<size_t>(n) < size; }

// Width of the text cells an array is formatted into: Text 32 while the
// field fits it, wider cells for the wider fields the dialog allows.
char CellCodeFor(int width) { return width < 32 ? 't' : width < 64 ? 'u' : 'v'; }

}  // namespace

bool ArrayFromFormatText(Part* parts, int partIndex, const char* input) {
  ArrayOperationScope scope;
  if (!parts) return false;
  const std::string text = input ? std::string(input, strnlen(input, 511)) : std::string();
  std::vector<std::string> fields;
  ListKind kind = ReadList(text, &fields);
  if (kind == ListKind::None) fields.assign(1, text);
  // A whole number past 32 bits would be clamped in a Long cell: the list
  // becomes Double, which holds it (exactly up to 2^53).
  if (kind == ListKind::Long)
    for (const std::string& f : fields) {
      const double v = ArrayTextToDouble(f.c_str());
      if (v < INT32_MIN || v > INT32_MAX) kind = ListKind::Double;
    }
  const int32_t count = static_cast<int32_t>(fields.size());
  const char code = kind == ListKind::Long ? 'L' : kind == ListKind::Double ? 'D' : 'x';
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, 1, 1, &count, &code, true, true, nullptr);
  if (rt < 0) return false;
  for (int32_t e = 0; e < count; ++e) {
    const std::string& f = fields[static_cast<size_t>(e)];
    switch (kind) {
      case ListKind::Long: ArraySetLong(rt, e, 0, ArrayTextToLong(f.c_str())); break;
      case ListKind::Double: ArraySetValue(rt, e, 0, ArrayTextToDouble(f.c_str())); break;
      default: ArraySetCellText(rt, e, 0, f); break;
    }
  }
  ArrayChanged(rt);
  return true;
}

void ArrayFormatPattern(int width, int decimals, bool leadingZeros, char* out, size_t size) {
  width = width < 1 ? 1 : width > 100 ? 100 : width;
  decimals = decimals < 0 ? 0 : decimals > width - 1 ? width - 1 : decimals;
  if (decimals > 0)
    std::snprintf(out, size, "%%%d.%df", width, decimals);
  else if (leadingZeros)
    std::snprintf(out, size, "%%0%dd", width);
  else
    std::snprintf(out, size, "%%%dd", width);
}

void ArrayFormatNumber(const char* format, double value, int decimals, char* out, size_t size) {
  if (!out || size == 0) return;
  out[0] = 0;
  if (!SafeFormat(format, decimals)) return;
  const Conversion c = ConversionOf(format);
  int n = 0;
  if (decimals > 0) {
    n = std::snprintf(out, size, format, value);
  } else if (value > -2147483649.0 && value < 2147483648.0) {
    n = std::snprintf(out, size, format, static_cast<int>(ArrayTruncToLong(value)));
  } else {
    // Past 32 bits (or not a number): the whole number through the same
    // width and fill, as "%W.0f" of the value truncated, never a wrapped one.
    value = std::trunc(value);
    n = std::snprintf(out, size, WithConversion(format, c, ".0f").c_str(), value);
  }
  if (Fits(n, size)) return;
  // A prefix of the digits would read as another number: the value in
  // exponent form with as many of its decimals as fit, else stars.
  for (int places = decimals; places >= 0; --places)
    if (Fits(std::snprintf(out, size, WithConversion(format, c, "." + std::to_string(places) + "e").c_str(), value),
             size))
      return;
  const size_t stars = std::min(static_cast<size_t>(std::max(c.width, 1)), size - 1);
  std::memset(out, '*', stars);
  out[stars] = 0;
}

bool ArrayFormatOp(Part* parts, int partIndex, const char* format, double input, int decimals) {
  ArrayOperationScope scope;
  int st = 0;
  if (!parts || !ArrayFind(input, &st) || ArrayParameterCountAt(st) > 32) return false;
  if (!SafeFormat(format, decimals)) return false;
  const std::vector<int32_t> sizes = ArrayRecordAt(st).sizes;
  const int np = ArrayParameterCountAt(st);
  const char code = CellCodeFor(ConversionOf(format).width);
  const std::vector<char> codes(static_cast<size_t>(np), code);
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, np, static_cast<int>(sizes.size()),
                                      sizes.data(), codes.data(), true, true, nullptr);
  if (rt < 0 || !ArrayFind(input, &st)) return false;
  char cell[128];
  const size_t room = std::min(sizeof cell, static_cast<size_t>(ArrayTypeSize(code)));
  for (int p = 0; p < np; ++p)
    for (int e = 0; e < ArrayElementCountAt(st); ++e) {
      const double v = ArrayGetValue(st, e, p);
      if (decimals > 0)
        ArrayFormatNumber(format, v, decimals, cell, room);
      else if (v != NOVALUE && !(v > -2147483649.0 && v < 2147483648.0))
        ArrayFormatNumber(format, v, decimals, cell, room);  // past 32 bits: the whole number
      else
        ArrayFormatNumber(format, ArrayGetInt(st, e, p), decimals, cell, room);
      ArraySetCellText(rt, e, p, cell);
    }
  ArrayChanged(rt);
  return true;
}
