/*
 * Copies an array into the part's slot 0 with matching cells replaced, and counts how many cells
 * matched and how many were replaced. ArrayReplaceOp tests numeric cells against the find value
 * and text cells against a find text, one cell at a time. ArrayReplaceOp2 rewrites runs of
 * characters inside character arrays. Both look the input up again after ArrayPrepareResultIn.
 * ArrayExpandOp reads the first values of a one-dimension array into a caller's buffer.
 */
#include "arrays/replace_expand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/op_steps.h"

const char* const ReplaceTestNames[REPLACE_TEST_COUNT] = {
    "Equals", "Less than", "Less than or Equal", "Greater than", "Greater than or Equal",
    "Not Equal", "String Replace"};

// Choice 6, String Replace, falls to the default case and matches no number, so a numeric
// parameter under that choice is copied unchanged.
bool ArrayReplaceTest(int test, double v, double find) {
  switch (test) {
    case 0: return v == find;
    case 1: return v < find;
    case 2: return v <= find;
    case 3: return v > find;
    case 4: return v >= find;
    case 5: return !(v == find);  // NaN on either side differs
    default: return false;
  }
}

namespace {

// "%g" keeps six significant digits: 0.5 gives "0.5" and 1234567 gives "1.23457e+06". The text
// comparisons see these strings.
std::string Formatted(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Text of cell (e, p): a text cell as it is, any other cell's value "%g";
// empty when the array has no such cell.
std::string CellText(int t, int e, int p) {
  if (p >= ArrayParameterCountAt(t) || e >= ArrayElementCountAt(t)) return {};
  if (ArrayIsTextParameter(t, p)) {
    const char* cell = ArrayTextCell(t, e, p);
    // strnlen stops at the parameter's width, so a cell that fills its whole width without a
    // terminator still reads correctly.
    return {cell, strnlen(cell, static_cast<size_t>(ArrayTextLength(t, p)))};
  }
  return Formatted(ArrayGetValue(t, e, p));
}

// Text for parameter p from a pin: an array's first cell there, or a number.
std::string PinText(double v, int p) {
  int t = 0;
  // A pin that holds an array id gives that array's element 0 in parameter p. Any other value is
  // formatted, so a find of 3 matches text cells that read "3".
  return ArrayFind(v, &t) ? CellText(t, 0, p) : Formatted(v);
}

int64_t Limit(double times, int elements) {
  // NOVALUE on the times pin lets every element be replaced. Otherwise the limit is
  // ArrayTruncToLong's result, and a negative limit replaces nothing but still counts matches.
  return times == NOVALUE ? elements : ArrayTruncToLong(times);
}

}  // namespace

bool ArrayReplaceOp(Part* parts, int partIndex, int* found, int* replaced) {
  ArrayOperationScope scope;
  if (!parts || !found || !replaced) return false;
  *found = *replaced = 0;
  const Part& part = parts[partIndex];
  const double input = part.term[3].value;
  int st = 0;
  if (!ArrayFind(input, &st) || ArrayDimensionCountAt(st) > ARRAY_MAX_OP_DIMS) return false;
  // These are copies, because the input is looked up again after the result is prepared.
  const std::vector<int32_t> sizes = ArrayRecordAt(st).sizes;
  const std::vector<char> codes = ArrayRecordAt(st).types;
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, static_cast<int>(codes.size()),
                                      static_cast<int>(sizes.size()), sizes.data(), codes.data(),
                                      true, true, nullptr);
  if (rt < 0 || !ArrayFind(input, &st)) return false;
  const int n = ArrayElementCountAt(st);
  // Parameters are scanned in order and share one limit. With times 2 and three matches in
  // parameter 0, none of parameter 1's matches is replaced.
  const int64_t limit = Limit(part.term[2].value, n);
  const double find = part.term[0].value;
  const double with = part.term[1].value;
  for (int p = 0; p < static_cast<int>(codes.size()); ++p) {
    if (ArrayIsTextParameter(st, p)) {
      const std::string from = PinText(find, p);
      const std::string to = PinText(with, p);
      const int width = ArrayTextLength(rt, p);
      for (int e = 0; e < n; ++e) {
        // For example, find "ab" with times 1 on cells "ab", "x", "ab" gives found 2 and replaced
        // 1. Only element 0 takes the replacement; the other cells are copied.
        if (CellText(st, e, p) == from) {
          ++*found;
          if (*replaced < limit) {
            // snprintf keeps at most width-1 characters and a terminator, so a replacement longer
            // than the cell is cut short.
            std::snprintf(ArrayTextCell(rt, e, p), static_cast<size_t>(width), "%s", to.c_str());
            ++*replaced;
            continue;
          }
        }
        ArrayCopyElement(rt, e, p, st, e, p);
      }
      continue;
    }
    for (int e = 0; e < n; ++e) {
      if (ArrayReplaceTest(part.choice, ArrayGetValue(st, e, p), find)) {
        ++*found;
        if (*replaced < limit) {
          ArraySetValue(rt, e, p, with);
          ++*replaced;
          continue;
        }
      }
      ArrayCopyElement(rt, e, p, st, e, p);
    }
  }
  ArrayCopyLabels(rt, st);
  ArrayChanged(rt);
  return true;
}

bool ArrayReplaceOp2(Part* parts, int partIndex, int* found, int* replaced) {
  ArrayOperationScope scope;
  if (!parts || !found || !replaced) return false;
  *found = *replaced = 0;
  const Part& part = parts[partIndex];
  int ft = 0;
  int wt = 0;
  int st = 0;
  if (!ArrayFind(part.term[0].value, &ft) || !ArrayFind(part.term[1].value, &wt) ||
      !ArrayFind(part.term[3].value, &st) || ArrayParameterCountAt(ft) < 1 ||
      ArrayParameterCountAt(wt) < 1 || ArrayDimensionCountAt(st) > ARRAY_MAX_OP_DIMS) {
    return false;
  }
  const int nf = ArrayElementCountAt(ft);
  const int nw = ArrayElementCountAt(wt);
  // Either one replacement serves every find text, or there is one replacement per find text,
  // paired by element. Any other count is refused.
  if (nw != 1 && nw != nf) return false;
  const int np = ArrayParameterCountAt(st);
  for (int p = 0; p < np; ++p)
    if (ArrayTypeCodeAt(st, p) != 'C') return false;
  std::vector<std::string> from;
  std::vector<std::string> to;
  for (int k = 0; k < nf; ++k) {
    from.push_back(CellText(ft, k, 0));
    to.push_back(CellText(wt, nw == 1 ? 0 : k, 0));
  }
  const int64_t limit = Limit(part.term[2].value, ArrayElementCountAt(st));
  const int n = ArrayElementCountAt(st);
  std::vector<std::string> produced(static_cast<size_t>(np));
  for (int p = 0; p < np; ++p) {
    const char* chars = reinterpret_cast<const char*>(ArrayParameterData(st, p));
    std::string& out = produced[static_cast<size_t>(p)];
    for (int i = 0; i < n;) {
      int match = -1;
      // Find texts are tried in order and the first match wins. With finds "a" and "ab", the text
      // "ab" matches "a" and keeps its "b".
      for (int k = 0; k < nf && match < 0; ++k) {
        const std::string& f = from[static_cast<size_t>(k)];
        // An empty find text matches nothing (it would never move the scan).
        if (!f.empty() && f.size() <= static_cast<size_t>(n - i) &&
            std::memcmp(chars + i, f.data(), f.size()) == 0)
          match = k;
      }
      if (match >= 0) {
        ++*found;
        // Past the limit, a match is counted but not replaced, and the scan moves on by one
        // character. Overlaps are therefore counted: in "aaa", find "aa" counts at positions 0 and
        // 1.
        if (*found <= limit) {
          out += to[static_cast<size_t>(match)];
          ++*replaced;
          i += static_cast<int>(from[static_cast<size_t>(match)].size());
          continue;
        }
      }
      out += chars[i++];
    }
  }
  // Parameters can end up with different lengths. The result is one dimension as long as the
  // longest, and shorter parameters are padded with zero bytes below.
  size_t longest = 0;
  for (const std::string& s : produced) longest = std::max(longest, s.size());
  if (longest > static_cast<size_t>(INT32_MAX)) return false;
  const int32_t sizes[1] = {static_cast<int32_t>(longest)};
  const std::vector<char> codes(static_cast<size_t>(np), 'C');
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, np, 1, sizes, codes.data(), true, true,
                                      nullptr);
  if (rt < 0 || !ArrayFind(part.term[3].value, &st)) return false;
  for (int p = 0; p < np; ++p) {
    unsigned char* d = ArrayParameterData(rt, p);
    const std::string& s = produced[static_cast<size_t>(p)];
    std::memset(d, 0, longest);
    if (!s.empty()) std::memcpy(d, s.data(), s.size());
  }
  ArrayRecord& r = ArrayRecordAt(rt);
  const ArrayRecord& in = ArrayRecordAt(st);
  for (int p = 0; p < np; ++p)
    ArraySetLabelText(r.parameterLabels[static_cast<size_t>(p)], in.parameterLabels[static_cast<size_t>(p)].text);
  if (in.dimensions > 0) ArraySetLabelText(r.dimensionLabels[0], in.dimensionLabels[0].text);
  ArrayChanged(rt);
  return true;
}

bool ArrayExpandOp(double arrayId, int count, int param, double values[]) {
  ArrayOperationScope scope;
  int t = 0;
  if (!values || !ArrayFind(arrayId, &t) || ArrayDimensionCountAt(t) != 1 ||
      ArrayParameterCountAt(t) < std::max(param, 1)) {
    return false;
  }
  const int n = ArrayElementCountAt(t);
  // Values come from parameter 0. Elements past the array's end give 0.0, so three elements with
  // count 5 give v0, v1, v2, 0, 0.
  for (int k = 0; k < count; ++k) values[k] = k < n ? ArrayGetValue(t, k, 0) : 0.0;
  return true;
}
