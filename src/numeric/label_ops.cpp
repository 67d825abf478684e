/*
 * Builds a copy of an array with new labels, two text arrays that list an array's parameter and
 * dimension labels, and the number read from a text array's first cell. Each operation looks its
 * input up by id, prepares result slots in the part, and then looks the input up again so the
 * table index it uses is current. Field and Relabel serve only the copy, reading labels one
 * tab-separated field at a time.
 */
#include "numeric/label_ops.h"

#include <string>
#include <string_view>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/op_steps.h"
#include "arrays/string_ops.h"

namespace {

// Field k of a tab-separated text ("" past its end).
std::string_view Field(const char* text, int k) {
  // A null text reads as empty, so every field it yields is empty.
  std::string_view s = text ? text : "";
  for (; k > 0; --k) {
    const size_t tab = s.find('\t');
    // Fewer than k tabs means field k lies past the end: Field("a\tb", 2) gives an empty view,
    // while Field("a\tb", 1) gives "b".
    if (tab == std::string_view::npos) return {};
    s.remove_prefix(tab + 1);
  }
  return s.substr(0, s.find('\t'));
}

// Labels from the text, else the label array, else left as they are.
void Relabel(std::vector<ArrayLabel>& labels, const char* text, double labelArray) {
  int lt = -1;
  // The label array counts only when it is found, has a parameter and its parameter 0 is text;
  // otherwise supplied stays 0 and only the text fields apply.
  const bool fromArray = ArrayFind(labelArray, &lt) && ArrayParameterCountAt(lt) > 0 && ArrayIsTextParameter(lt, 0);
  const int supplied = fromArray ? ArrayElementCountAt(lt) : 0;
  for (size_t k = 0; k < labels.size(); ++k) {
    std::string field(Field(text, static_cast<int>(k)));
    // A non-empty text field wins; cell k of the label array is used only when the field is empty
    // and k is below the array's element count.
    if (field.empty() && static_cast<int>(k) < supplied) field = ArrayCellText(lt, static_cast<int>(k), 0);
    // When both are empty the label keeps what ArrayCopyLabels gave it in the caller.
    if (!field.empty()) ArraySetLabelText(labels[k], field.c_str());
  }
}

}  // namespace

bool ArrayLabelerOp(Part* parts, int partIndex, double input, double parameterLabels,
                    double dimensionLabels, const char* parameterText, const char* dimensionText) {
  ArrayOperationScope scope;
  int st = 0;
  if (!parts || !ArrayFind(input, &st)) return false;
  // Sizes and type codes are held by value so they stay usable while the result is prepared.
  const std::vector<int32_t> sizes = ArrayRecordAt(st).sizes;
  const std::vector<char> codes = ArrayRecordAt(st).types;
  const int np = static_cast<int>(codes.size());
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, np, static_cast<int>(sizes.size()), sizes.data(),
                                      codes.data(), true, true, nullptr);
  if (rt < 0 || !ArrayFind(input, &st)) return false;
  for (int p = 0; p < np; ++p) ArrayCopyParameter(rt, p, st, p);
  // Labels are copied before Relabel so any label not supplied keeps the input's.
  ArrayCopyLabels(rt, st);
  ArrayRecord& r = ArrayRecordAt(rt);
  Relabel(r.parameterLabels, parameterText, parameterLabels);
  Relabel(r.dimensionLabels, dimensionText, dimensionLabels);
  ArrayChanged(rt);
  return true;
}

bool ArrayLabelsOp(Part* parts, int partIndex, double input) {
  ArrayOperationScope scope;
  int st = 0;
  if (!parts || !ArrayFind(input, &st)) return false;
  // The two label counts become the lengths of the one-dimensional text results in slots 0 and 1.
  const int32_t counts[2] = {ArrayParameterCountAt(st), ArrayDimensionCountAt(st)};
  const char code = 't';
  for (int slot = 0; slot < 2; ++slot)
    if (ArrayPrepareResultIn(parts, partIndex, slot, 1, 1, &counts[slot], &code, true, true, nullptr) < 0)
      return false;
  int out[2] = {0, 0};
  if (!ArrayFind(input, &st) || !ArrayFind(parts[partIndex].arraySlots[0], &out[0]) ||
      !ArrayFind(parts[partIndex].arraySlots[1], &out[1]))
    return false;
  const ArrayRecord& in = ArrayRecordAt(st);
  for (int p = 0; p < counts[0]; ++p) ArraySetCellText(out[0], p, 0, in.parameterLabels[static_cast<size_t>(p)].text);
  for (int d = 0; d < counts[1]; ++d) ArraySetCellText(out[1], d, 0, in.dimensionLabels[static_cast<size_t>(d)].text);
  ArrayChanged(out[0]);
  ArrayChanged(out[1]);
  return true;
}

bool ArrayScanOp(Part*, int, double input, double* value) {
  int st = 0;
  if (!value || !ArrayFind(input, &st) || ArrayParameterCountAt(st) < 1 || !ArrayIsTextParameter(st, 0)) return false;
  // An array with no elements is scanned as an empty string instead of reading cell 0.
  const std::string cell = ArrayElementCountAt(st) > 0 ? std::string(ArrayCellText(st, 0, 0)) : std::string();
  *value = ArrayTextToDouble(cell.c_str());
  return true;
}
