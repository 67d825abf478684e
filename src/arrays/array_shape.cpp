/*
 * Answers questions about an array given its id value. Each entry point resolves the id through
 * Lookup, which searches the table with index 0 as its hint, and then reads counts, sizes, type
 * codes, labels or one formatted cell from the record. Label edits go through SetLabels, which
 * clears a label vector and refills it from tab-separated fields. SplitAtTab divides one string
 * between the parameter labels and the dimension labels. Cell text for the Array Lister picks a
 * format by the parameter's type code and copies it into the caller's bounded buffer.
 */
#include "arrays/array_shape.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "arrays/arraylist.h"
#include "arrays/multi_index.h"
#include "support/value_colors.h"

namespace {

// Passes t = 0 as ArrayFind's cached-index hint, so table index 0 is compared first and any other
// id falls to the search; tableIndex, when given, receives the index found.
ArrayRecord* Lookup(double value, int* tableIndex = nullptr) {
  uint32_t t = 0;
  if (!ArrayFind(value, &t)) return nullptr;
  if (tableIndex) *tableIndex = static_cast<int>(t);
  return &ArrayRecordAt(static_cast<int>(t));
}

// Copies at most len - 1 characters and terminates.
void CopyBounded(char* buf, int len, std::string_view text) {
  // A null buffer or a length below 1 leaves nothing to write, not even the terminator; with len 1
  // only the terminator is written.
  if (!buf || len < 1) return;
  const size_t n = std::min(text.size(), static_cast<size_t>(len - 1));
  std::memcpy(buf, text.data(), n);
  buf[n] = 0;
}

bool GetLabel(const std::vector<ArrayLabel>& labels, int n, char* buf, int len) {
  // The buffer is emptied before any check, so a false answer leaves an empty text in any usable
  // buffer.
  if (buf && len > 0) buf[0] = 0;
  if (n < 0 || static_cast<size_t>(n) >= labels.size()) return false;
  const char* label = labels[static_cast<size_t>(n)].text;
  // strnlen is bounded by the label field, so a label without a terminator still stops at
  // ARRAY_LABEL_SIZE - 1 characters; an empty label counts as absent and answers false.
  const size_t size = strnlen(label, ARRAY_LABEL_SIZE - 1);
  if (size == 0) return false;
  CopyBounded(buf, len, std::string_view(label, size));
  return true;
}

// Reads a LabelString into labels: one leading tab skipped, fields split at
// tabs, each cut to 19 characters, labels without a field left empty.
void SetLabels(std::vector<ArrayLabel>& labels, std::string_view text) {
  // Every label is cleared first, so labels beyond the last field end up empty, and an empty text
  // leaves all of them empty; example: "\tA\tB" into three labels gives A, B and an empty third.
  for (ArrayLabel& l : labels) l.text[0] = 0;
  if (text.empty()) return;
  if (text.front() == '\t') text.remove_prefix(1);
  for (ArrayLabel& l : labels) {
    const size_t tab = text.find('\t');
    const std::string_view field = text.substr(0, tab);
    const size_t n = std::min(field.size(), static_cast<size_t>(ARRAY_LABEL_SIZE - 1));
    std::memcpy(l.text, field.data(), n);
    l.text[n] = 0;
    // Without another tab this field was the last; fields beyond the label count are never read.
    if (tab == std::string_view::npos) break;
    text.remove_prefix(tab + 1);
  }
}

// Splits text before its n-th tab (the tab itself belongs to neither part).
void SplitAtTab(std::string_view text, int n, std::string_view* first, std::string_view* rest) {
  // at ends on the n-th tab found; example: "a\tb\tc\td" with n = 3 stops at the third tab, giving
  // first "a\tb\tc" and rest "d".
  size_t at = std::string_view::npos;
  size_t from = 0;
  for (int k = 0; k < n; ++k) {
    at = text.find('\t', from);
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  // With n below 1, or with fewer than n tabs, the whole text is the first part and the rest is
  // empty.
  if (n < 1 || at == std::string_view::npos) {
    *first = text;
    *rest = {};
  } else {
    *first = text.substr(0, at);
    *rest = text.substr(at + 1);
  }
}

bool SetLabelsSplit(double value, const char* text, int n) {
  ArrayRecord* r = Lookup(value);
  if (!r) return false;
  std::string_view first, rest;
  // A null text is treated as empty, which clears both label sets.
  SplitAtTab(text ? std::string_view(text) : std::string_view(), n, &first, &rest);
  // rest, the part after the n-th tab, fills the dimension labels and first fills the parameter
  // labels; each SetLabels call strips at most one leading tab of its own part.
  SetLabels(r->dimensionLabels, rest);
  SetLabels(r->parameterLabels, first);
  return true;
}

}  // namespace

int ArrayElementCount(double value) {
  const ArrayRecord* r = Lookup(value);
  return r ? r->elementCount : 0;
}

int ArrayParameterCount(double value) {
  const ArrayRecord* r = Lookup(value);
  return r ? r->parameters : 0;
}

char ArrayTypeCode(double value, int param) {
  const ArrayRecord* r = Lookup(value);
  // param is checked against the record's parameter count before types is indexed, so an
  // out-of-range request answers 0.
  if (!r || param < 0 || param >= r->parameters) return 0;
  return r->types[static_cast<size_t>(param)];
}

int ArrayIndexOf(double value) {
  int t = -1;
  return Lookup(value, &t) ? t : -1;
}

bool ArrayGetChangeCount(double value, uint16_t* count) {
  const ArrayRecord* r = Lookup(value);
  if (!r) return false;
  *count = r->changeCount;
  return true;
}

bool ArrayGetShape(double value, uint16_t* parameters, uint16_t* dimensions, uint32_t sizes[],
                   int maxDims) {
  const ArrayRecord* r = Lookup(value);
  if (!r) return false;
  *parameters = static_cast<uint16_t>(r->parameters);
  *dimensions = static_cast<uint16_t>(r->dimensions);
  // *dimensions reports the array's full count, but only the first maxDims sizes are written; the
  // caller's sizes array needs at least min(maxDims, dimensions) slots.
  const int n = std::min(maxDims, static_cast<int>(r->dimensions));
  for (int d = 0; d < n; ++d) sizes[d] = static_cast<uint32_t>(r->sizes[static_cast<size_t>(d)]);
  return true;
}

bool ArrayGetShapeAndTypes(double value, uint16_t* parameters, uint16_t* dimensions,
                           uint32_t sizes[], int maxDims, char codes[], int maxParams) {
  if (!ArrayGetShape(value, parameters, dimensions, sizes, maxDims)) return false;
  // This second lookup finds the same record, because ArrayGetShape has just found the same id.
  const ArrayRecord* r = Lookup(value);
  // Like the sizes, the type codes are cut at maxParams while *parameters still gives the full
  // count.
  const int n = std::min(maxParams, static_cast<int>(r->parameters));
  for (int p = 0; p < n; ++p) codes[p] = r->types[static_cast<size_t>(p)];
  return true;
}

bool ArrayGetShape3(double value, uint16_t* parameters, uint16_t* dimensions, uint32_t* size0,
                    uint32_t* size1, uint32_t* size2) {
  *size0 = *size1 = *size2 = 0;
  // The sizes were zeroed before the lookup, so a non-array reads 0 in all three, and so does any
  // dimension past the array's count.
  const ArrayRecord* r = Lookup(value);
  if (!r) return false;
  *parameters = static_cast<uint16_t>(r->parameters);
  *dimensions = static_cast<uint16_t>(r->dimensions);
  uint32_t* out[3] = {size0, size1, size2};
  // Only three sizes fit; an array with more dimensions reports its full count in *dimensions, but
  // the sizes after the third are dropped.
  for (int d = 0; d < std::min(3, static_cast<int>(r->dimensions)); ++d)
    *out[d] = static_cast<uint32_t>(r->sizes[static_cast<size_t>(d)]);
  return true;
}

bool ArrayParameterToDoubles(double value, int param, double* out) {
  const ArrayRecord* r = Lookup(value);
  if (!r) return false;
  // out must hold elementCount doubles.
  const int n = r->elementCount;
  for (int e = 0; e < n; ++e) out[e] = ArrayGetClamped(value, e, param);
  return true;
}

// ArrayChecksumOf answers 0 for a non-array, so the colour is then derived from 0.
uint32_t ArrayColor(double value) { return ClampColorBrightness(ArrayChecksumOf(value)); }

bool ArrayColorIfArray(double value, uint32_t* colour) {
  if (!IsArray(value)) return false;
  *colour = ArrayColor(value);
  return true;
}

bool ArrayListerFormat(double value, const int indices[], int /*reserved*/, int param, char* buf,
                       int len) {
  // Three characters are needed for "--" and its terminator; that text stays in buf for every
  // no-value case and every refused case below.
  if (!buf || len < 3) return false;
  std::strcpy(buf, "--");
  int t = 0;
  const ArrayRecord* r = Lookup(value, &t);
  // Arrays with ARRAY_MAX_OP_DIMS or more dimensions are refused, as is any index outside its
  // dimension's size, before the flat index is formed.
  if (!r || param < 0 || param >= r->parameters || r->dimensions >= ARRAY_MAX_OP_DIMS)
    return false;
  for (int d = 0; d < r->dimensions; ++d)
    if (indices[d] < 0 || indices[d] >= r->sizes[static_cast<size_t>(d)]) return false;
  // ArrayFlatIndex maps the per-dimension indices to one element number within the parameter's
  // buffer.
  const int e = ArrayFlatIndex(r->dimensions, r->elementCount, r->sizes.data(), indices);
  const char code = r->types[static_cast<size_t>(param)];
  char text[64];
  char* end = text;
  switch (code) {
    case 'C':
      // Character codes print as their numeric value, through int, and not as the character
      // itself.
      end = std::to_chars(text, text + sizeof text, static_cast<int>(ArrayGetChar(t, e, param))).ptr;
      break;
    case 'c':
      end = std::to_chars(text, text + sizeof text, static_cast<int>(ArrayGetByte(t, e, param))).ptr;
      break;
    case 'S':
      end = std::to_chars(text, text + sizeof text, ArrayGetShort(t, e, param)).ptr;
      break;
    case 'L': {
      const int32_t v = ArrayGetInt(t, e, param);
      // A cell holding the no-value marker returns true with "--" already in buf; the D and F
      // cases below do the same.
      if (v == ARRAY_LONG_NOVALUE) return true;
      end = std::to_chars(text, text + sizeof text, v).ptr;
      break;
    }
    case 'D': {
      const double v = ArrayGetValue(t, e, param);
      if (v == NOVALUE) return true;
      // Doubles print in general format with 15 significant digits and singles, below, with 6;
      // example: 0.1 + 0.2 shows as 0.3.
      end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15).ptr;
      break;
    }
    case 'F': {
      const float v = ArrayGetSingle(t, e, param);
      if (std::bit_cast<uint32_t>(v) == ARRAY_SINGLE_NOVALUE_BITS) return true;
      end = std::to_chars(text, text + sizeof text, static_cast<double>(v),
                          std::chars_format::general, 6)
                .ptr;
      break;
    }
    // Every other code is treated as text: the cell is read up to its terminator or its full
    // width, whichever comes first, and copied straight into buf.
    default: {
      const char* cell = ArrayTextCell(t, e, param);
      CopyBounded(buf, len, std::string_view(cell, strnlen(cell, static_cast<size_t>(ArrayTypeSize(code)))));
      return true;
    }
  }
  // Numeric text is cut to len - 1 characters when the buffer is small.
  CopyBounded(buf, len, std::string_view(text, static_cast<size_t>(end - text)));
  return true;
}

bool ArrayGetParameterLabel(double value, int param, char* buf, int len) {
  if (buf && len > 0) buf[0] = 0;
  const ArrayRecord* r = Lookup(value);
  return r && GetLabel(r->parameterLabels, param, buf, len);
}

bool ArrayGetDimensionLabel(double value, int dim, char* buf, int len) {
  if (buf && len > 0) buf[0] = 0;
  const ArrayRecord* r = Lookup(value);
  return r && GetLabel(r->dimensionLabels, dim, buf, len);
}

bool ArrayGetAxisLabel(double value, int axis, char* buf, int len) {
  // Example: axis 4 asks for dimension label 1, and axis 2 for parameter label 2.
  return axis < 3 ? ArrayGetParameterLabel(value, axis, buf, len)
                  : ArrayGetDimensionLabel(value, axis - 3, buf, len);
}

bool ArraySetParameterLabels(double value, const char* text) {
  ArrayRecord* r = Lookup(value);
  if (!r) return false;
  SetLabels(r->parameterLabels, text ? std::string_view(text) : std::string_view());
  return true;
}

bool ArraySetDimensionLabels(double value, const char* text) {
  ArrayRecord* r = Lookup(value);
  if (!r) return false;
  SetLabels(r->dimensionLabels, text ? std::string_view(text) : std::string_view());
  return true;
}

bool ArraySetLabels(double value, const char* text) {
  const ArrayRecord* r = Lookup(value);
  if (!r) return false;
  // The split point is the array's parameter count; example: with two parameters, "P0\tP1\tD0\tD1"
  // gives parameter labels P0 and P1 and dimension labels D0 and D1.
  return SetLabelsSplit(value, text, r->parameters);
}

// Splits after the third field whatever the parameter count; fields beyond a record's label counts
// are dropped.
bool ArraySetLabels3(double value, const char* text) { return SetLabelsSplit(value, text, 3); }
