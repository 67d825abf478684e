#include "arrays/format_text.h"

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

// Where the one conversion letter of a format SafeFormat accepted stands.
size_t ConversionAt(const char* format) {
  for (const char* c = format; *c; ++c) {
    if (*c != '%') continue;
    if (c[1] == '%') {
      ++c;
      continue;
    }
    ++c;
    while (*c == '0' || *c == '.' || IsDigit(*c)) ++c;
    return static_cast<size_t>(c - format);
  }
  return 0;
}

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
  // Wide fields and huge fixed-point numbers (NOVALUE has over 300 digits)
  // are cut by snprintf to what the buffer holds.
  if (decimals > 0) {
    std::snprintf(out, size, format, value);
  } else if (value > -2147483649.0 && value < 2147483648.0) {
    std::snprintf(out, size, format, static_cast<int>(ArrayTruncToLong(value)));
  } else {
    // Past 32 bits (or not a number): the whole number through the same
    // width and fill, as "%W.0f" of the value truncated, never a wrapped one.
    std::string wide(format);
    wide.replace(ConversionAt(format), 1, ".0f");
    std::snprintf(out, size, wide.c_str(), std::trunc(value));
  }
}

bool ArrayFormatOp(Part* parts, int partIndex, const char* format, double input, int decimals) {
  ArrayOperationScope scope;
  int st = 0;
  if (!parts || !ArrayFind(input, &st) || ArrayParameterCountAt(st) > 32) return false;
  if (!SafeFormat(format, decimals)) return false;
  const std::vector<int32_t> sizes = ArrayRecordAt(st).sizes;
  const int np = ArrayParameterCountAt(st);
  const std::vector<char> codes(static_cast<size_t>(np), 't');
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, np, static_cast<int>(sizes.size()),
                                      sizes.data(), codes.data(), true, true, nullptr);
  if (rt < 0 || !ArrayFind(input, &st)) return false;
  char cell[32];
  for (int p = 0; p < np; ++p)
    for (int e = 0; e < ArrayElementCountAt(st); ++e) {
      const double v = ArrayGetValue(st, e, p);
      if (decimals > 0)
        ArrayFormatNumber(format, v, decimals, cell, sizeof cell);
      else if (v != NOVALUE && !(v > -2147483649.0 && v < 2147483648.0))
        ArrayFormatNumber(format, v, decimals, cell, sizeof cell);  // past 32 bits: the whole number
      else
        ArrayFormatNumber(format, ArrayGetInt(st, e, p), decimals, cell, sizeof cell);
      ArraySetCellText(rt, e, p, cell);
    }
  ArrayChanged(rt);
  return true;
}
