/*
 * Implements the three Concatenate modes on one shared path. FindInputs turns the ids into table
 * indices and checks the counts, and each mode checks the shapes it needs and works out the
 * result's sizes and codes. Prepare then readies slot 0 and looks the inputs up again, the cells
 * are copied, and FirstLabels fills in labels before ArrayChanged. Input table indices taken
 * before Prepare are not used after it, since readying the result can move them.
 */
#include "arrays/concatenate.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/op_steps.h"

namespace {

// The checks of every mode; tables receives the inputs' table indices.
bool FindInputs(const double inputs[], int count, std::vector<int>& tables) {
  // Accepts 1 to 32 inputs, each with the same parameter count, which may itself be at most 32.
  if (!inputs || count < 1 || count > 32) return false;
  tables.assign(static_cast<size_t>(count), 0);
  if (!ArrayFindAll(inputs, tables.data(), count)) return false;
  const int np = ArrayParameterCountAt(tables[0]);
  if (np > 32) return false;
  for (int t : tables)
    if (ArrayParameterCountAt(t) != np) return false;
  return true;
}

// Each label from the first input, in input order, that has one there.
void FirstLabels(int rt, const std::vector<int>& tables) {
  ArrayRecord& r = ArrayRecordAt(rt);
  for (int p = 0; p < r.parameters; ++p) {
    // Each label is cleared first, so a label that no input has stays empty instead of keeping an
    // older text.
    r.parameterLabels[static_cast<size_t>(p)].text[0] = '\0';
    for (int t : tables) {
      const ArrayLabel& l = ArrayRecordAt(t).parameterLabels[static_cast<size_t>(p)];
      if (!ArrayLabelEmpty(l)) {
        ArraySetLabelText(r.parameterLabels[static_cast<size_t>(p)], l.text);
        break;
      }
    }
  }
  for (int d = 0; d < r.dimensions; ++d) {
    r.dimensionLabels[static_cast<size_t>(d)].text[0] = '\0';
    for (int t : tables) {
      const ArrayRecord& in = ArrayRecordAt(t);
      // Inputs with fewer dimensions than the result are passed over for the dimensions they lack.
      if (d < in.dimensions && !ArrayLabelEmpty(in.dimensionLabels[static_cast<size_t>(d)])) {
        ArraySetLabelText(r.dimensionLabels[static_cast<size_t>(d)], in.dimensionLabels[static_cast<size_t>(d)].text);
        break;
      }
    }
  }
}

std::vector<char> FoldedCodes(const std::vector<int>& tables) {
  // Codes fold left to right through ArrayCommonType, so with a text and a number the first
  // input's kind decides.
  std::vector<char> codes = ArrayRecordAt(tables[0]).types;
  for (size_t k = 1; k < tables.size(); ++k)
    for (size_t p = 0; p < codes.size(); ++p)
      codes[p] = ArrayCommonType(codes[p], ArrayRecordAt(tables[k]).types[p]);
  return codes;
}

int Prepare(Part* parts, int partIndex, const std::vector<int32_t>& sizes, const std::vector<char>& codes,
            const double inputs[], std::vector<int>& tables) {
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, static_cast<int>(codes.size()),
                                      static_cast<int>(sizes.size()), sizes.data(), codes.data(),
                                      true, true, nullptr);
  // The inputs are found again by id because preparing the result may have moved their table
  // indices.
  if (rt < 0 || !ArrayFindAll(inputs, tables.data(), static_cast<int>(tables.size()))) return -1;
  return rt;
}

std::string_view TextAt(int t, int e, int p) {
  const char* cell = ArrayTextCell(t, e, p);
  // The view ends at the cell's terminator or at its type width less one, whichever comes first.
  return {cell, strnlen(cell, static_cast<size_t>(ArrayTextLength(t, p)))};
}

}  // namespace

bool ArrayConcatenateOp(Part* parts, int partIndex, const double inputs[], int count) {
  ArrayOperationScope scope;
  std::vector<int> in;
  if (!parts || !FindInputs(inputs, count, in)) return false;
  const ArrayRecord& first = ArrayRecordAt(in[0]);
  const int np = first.parameters;
  for (int t : in) {
    const ArrayRecord& r = ArrayRecordAt(t);
    if (r.dimensions != first.dimensions || r.sizes != first.sizes) return false;
    for (int p = 0; p < np; ++p)
      if (!ArrayIsTextParameter(t, p)) return false;
  }
  const int n = first.elementCount;
  const std::vector<int32_t> sizes = first.sizes;
  // A parameter whose longest join fits none of s to y keeps z.
  std::vector<char> codes(static_cast<size_t>(np), 'z');
  for (int p = 0; p < np; ++p) {
    // longest is the greatest joined length over all elements: with "ab" plus "cde" in cell 0 and
    // "abcd" plus "xyz" in cell 1 it is 7.
    size_t longest = 0;
    for (int e = 0; e < n; ++e) {
      size_t total = 0;
      for (int t : in) total += TextAt(t, e, p).size();
      longest = std::max(longest, total);
    }
    for (char c : {'s', 't', 'u', 'v', 'w', 'x', 'y'}) {
      // The narrowest code whose width holds the text plus its terminator is chosen.
      if (longest + 1 < static_cast<size_t>(ArrayTypeSize(c))) {
        codes[static_cast<size_t>(p)] = c;
        break;
      }
    }
  }
  const int rt = Prepare(parts, partIndex, sizes, codes, inputs, in);
  if (rt < 0) return false;
  for (int p = 0; p < np; ++p) {
    // Texts past 2047 characters are cut there.
    const size_t room = static_cast<size_t>(ArrayTextLength(rt, p)) - 1;
    for (int e = 0; e < n; ++e) {
      char* cell = ArrayTextCell(rt, e, p);
      size_t len = 0;
      for (int t : in) {
        const std::string_view s = TextAt(t, e, p);
        // Each piece is clipped to the room left, so once a cell is full, later inputs add nothing
        // to it.
        const size_t take = std::min(s.size(), room - len);
        std::memmove(cell + len, s.data(), take);
        len += take;
      }
      cell[len] = '\0';
    }
  }
  FirstLabels(rt, in);
  ArrayChanged(rt);
  return true;
}

bool ArrayConcatenateOp2(Part* parts, int partIndex, const double inputs[], int count) {
  ArrayOperationScope scope;
  std::vector<int> in;
  if (!parts || !FindInputs(inputs, count, in)) return false;
  int dims = 0;
  for (int t : in) dims = std::max(dims, ArrayDimensionCountAt(t));
  if (dims > 32 || dims < 1) return false;
  const ArrayRecord& first = ArrayRecordAt(in[0]);
  int64_t last = 0;
  for (int t : in) {
    const ArrayRecord& r = ArrayRecordAt(t);
    // Every input has the result's dimension count or one fewer, and must match the first input in
    // all dimensions but the last.
    if (r.dimensions < dims - 1) return false;
    for (int d = 0; d < dims - 1; ++d) {
      const int32_t s0 = d < first.dimensions ? first.sizes[static_cast<size_t>(d)] : 1;
      if (r.sizes[static_cast<size_t>(d)] != s0) return false;
    }
    // An input that lacks the last dimension counts as one layer, so a 3 by 4 array and a
    // 3-element list give 3 by 5.
    last += r.dimensions == dims ? r.sizes[static_cast<size_t>(dims - 1)] : 1;
  }
  // The sum is kept in 64 bits so that a total beyond the int32 size is caught.
  if (last > INT32_MAX) return false;
  std::vector<int32_t> sizes(static_cast<size_t>(dims));
  for (int d = 0; d < dims - 1; ++d) sizes[static_cast<size_t>(d)] = first.sizes[static_cast<size_t>(d)];
  sizes[static_cast<size_t>(dims - 1)] = static_cast<int32_t>(last);
  const std::vector<char> codes = FoldedCodes(in);
  const int rt = Prepare(parts, partIndex, sizes, codes, inputs, in);
  if (rt < 0) return false;
  // The last dimension varies slowest, so appending each input's elements in order places them
  // after the previous input along that dimension.
  for (int p = 0; p < static_cast<int>(codes.size()); ++p) {
    int at = 0;
    for (int t : in) {
      const int n = ArrayElementCountAt(t);
      for (int e = 0; e < n; ++e) ArrayCopyElement(rt, at++, p, t, e, p);
    }
  }
  FirstLabels(rt, in);
  ArrayChanged(rt);
  return true;
}

bool ArrayConcatenateOp3(Part* parts, int partIndex, const double inputs[], int count) {
  ArrayOperationScope scope;
  std::vector<int> in;
  if (!parts || !FindInputs(inputs, count, in)) return false;
  const ArrayRecord& first = ArrayRecordAt(in[0]);
  const int dims = first.dimensions;
  if (dims < 1 || dims > 32) return false;
  int64_t rows = 0;
  for (int t : in) {
    const ArrayRecord& r = ArrayRecordAt(t);
    if (r.dimensions != dims) return false;
    // Dimension 0 may differ between inputs and is summed; every other dimension must match the
    // first input's.
    for (int d = 1; d < dims; ++d)
      if (r.sizes[static_cast<size_t>(d)] != first.sizes[static_cast<size_t>(d)]) return false;
    rows += r.sizes[0];
  }
  if (rows > INT32_MAX) return false;
  std::vector<int32_t> sizes = first.sizes;
  sizes[0] = static_cast<int32_t>(rows);
  const std::vector<char> codes = FoldedCodes(in);
  const int rt = Prepare(parts, partIndex, sizes, codes, inputs, in);
  if (rt < 0) return false;
  // Element e of the result: row i of dimension 0 belongs to the input whose
  // rows it falls in; the rest of the indices stay.
  const int n = ArrayElementCountAt(rt);
  // With inputs of 2 and 3 rows by 4 columns the result is 5 by 4; for element 13, i is 3 and rest
  // is 2, the loop passes input 0 leaving i at 1 in input 1, and from is 1 + 2·3 = 7.
  for (int e = 0; e < n; ++e) {
    int i = e % sizes[0];
    const int rest = e / sizes[0];
    size_t k = 0;
    while (i >= ArrayDimensionSizeAt(in[k], 0)) i -= ArrayDimensionSizeAt(in[k++], 0);
    const int from = i + rest * ArrayDimensionSizeAt(in[k], 0);
    for (int p = 0; p < static_cast<int>(codes.size()); ++p) ArrayCopyElement(rt, e, p, in[k], from, p);
  }
  FirstLabels(rt, in);
  ArrayChanged(rt);
  return true;
}
