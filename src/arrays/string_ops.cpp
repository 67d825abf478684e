/*
 * Text operations on arrays whose cells hold terminated text of a fixed width per parameter.
 * ArrayCellText and ArraySetCellText do every cell read and write: reads stop at the terminator or
 * the cell width, and writes keep room for a terminator and zero the tail. Each operation follows
 * the same order. It validates its inputs by id, then prepares slot 0 as the result, usually
 * shaped like the text input through PrepareLike. It looks its inputs up again because preparing
 * can move table indices, then fills the cells and calls ArrayChanged.
 */
#include "arrays/string_ops.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/op_steps.h"
#include "support/crc32.h"

// An array with no parameters passes. Codes are compared as characters, so the accepted range runs
// from s to widest inclusive.
bool StringWidthRuleHolds(int t, char widest) {
  for (int p = 0; p < ArrayParameterCountAt(t); ++p) {
    const char c = ArrayTypeCodeAt(t, p);
    if (c < 's' || c > widest) return false;
  }
  return true;
}

std::string_view ArrayCellText(int t, int e, int p) {
  if (!ArrayCheckCell(t, e, p)) return {};
  const char* cell = ArrayTextCell(t, e, p);
  if (!cell) return {};
  // strnlen keeps the read inside the cell even when the cell holds no terminator.
  return {cell, strnlen(cell, static_cast<size_t>(ArrayTextLength(t, p)))};
}

void ArraySetCellText(int t, int e, int p, std::string_view text) {
  if (!ArrayCheckCell(t, e, p)) return;
  char* cell = ArrayTextCell(t, e, p);
  if (!cell) return;
  const size_t width = static_cast<size_t>(ArrayTextLength(t, p));
  // One byte is kept for the terminator. Example: with width 16, a 20-character text stores its
  // first 15 characters.
  const size_t n = std::min(text.size(), width - 1);
  if (n) std::memmove(cell, text.data(), n);
  // Zeroing up to the end of the cell also writes the terminator.
  std::memset(cell + n, 0, width - n);
}

namespace {

// Slot 0 shaped as the array on `inputId` with the given codes (empty: the
// input's own); the input is looked up again into *st. -1 on failure.
int PrepareLike(Part* parts, int partIndex, double inputId, std::vector<char> codes, int* st,
                bool copyLabels = true) {
  if (!ArrayFind(inputId, st)) return -1;
  // The sizes and types are copied out of the input's record before the result is prepared. After
  // that, only the copies and a fresh lookup of the input are used.
  const std::vector<int32_t> sizes = ArrayRecordAt(*st).sizes;
  if (codes.empty()) codes = ArrayRecordAt(*st).types;
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, static_cast<int>(codes.size()),
                                      static_cast<int>(sizes.size()), sizes.data(), codes.data(),
                                      true, true, nullptr);
  if (rt < 0 || !ArrayFind(inputId, st)) return -1;
  if (copyLabels) ArrayCopyLabels(rt, *st);
  return rt;
}

// A text input that passes the width rule, or -1.
int WidthRuleInput(double id, char widest = 'x') {
  int t = -1;
  return ArrayFind(id, &t) && StringWidthRuleHolds(t, widest) ? t : -1;
}

// A start or size pin: one number, or an array of numbers matching the text.
struct PerCell {
  // When isArray is set, id holds the array's id rather than a table index, so CellOf can find the
  // array again after slot 0 is prepared.
  bool isArray = false;
  int value = 0;
  double id = 0.0;
};

bool ReadPerCell(double v, int textT, PerCell* out) {
  int t = 0;
  if (ArrayFind(v, &t)) {
    // A number array must match the text in both parameter and element counts and must hold no
    // text parameter.
    if (ArrayParameterCountAt(t) != ArrayParameterCountAt(textT) ||
        ArrayElementCountAt(t) != ArrayElementCountAt(textT))
      return false;
    for (int p = 0; p < ArrayParameterCountAt(t); ++p)
      if (ArrayIsTextParameter(t, p)) return false;
    out->isArray = true;
    out->id = v;
    return true;
  }
  // A single number is truncated to an integer and used for every cell.
  out->value = ArrayTruncToLong(v);
  return true;
}

int CellOf(const PerCell& c, int e, int p) {
  if (!c.isArray) return c.value;
  int t = 0;
  // Array cells are read as Short.
  return ArrayFind(c.id, &t) ? ArrayGetShort(t, e, p) : 0;
}

// One text array with a single text parameter, or -1.
int OneTextParameter(double id) {
  int t = -1;
  return ArrayFind(id, &t) && ArrayParameterCountAt(t) == 1 && ArrayIsTextParameter(t, 0) ? t : -1;
}

struct SubsetStrings {
  std::vector<std::string> starts, ends, prefixes, suffixes;
};

// Element k of a list of 1 or n texts.
const std::string& Pick(const std::vector<std::string>& list, size_t k) {
  static const std::string empty;
  if (list.empty()) return empty;
  // Callers ensure that a list holds either one entry, shared by every start string, or one entry
  // per start string.
  return list.size() == 1 ? list[0] : list[k];
}

bool MatchesAt(const std::string& text, size_t at, const std::string& s) {
  return at + s.size() <= text.size() && text.compare(at, s.size(), s) == 0;
}

// The subset scan over text into out.
void StringSubsetScan(const std::string& text, const SubsetStrings& s, int startMode, int endMode,
                      bool repeat, char separator, std::string* out) {
  // at is the read position and closed counts finished pieces. opened is the size of out before
  // the open piece began, and piece is the start string that opened it.
  size_t at = 0, closed = 0, opened = 0, piece = 0;
  bool inside = false;
  while (at < text.size()) {
    if (!inside) {
      size_t k = 0;
      // Start strings are tried in order, and the first non-empty one that matches wins.
      for (; k < s.starts.size(); ++k)
        if (!s.starts[k].empty() && MatchesAt(text, at, s.starts[k])) break;
      if (k == s.starts.size()) {
        ++at;
        continue;
      }
      inside = true;
      piece = k;
      opened = out->size();
      // A separator goes only between pieces, never before the first.
      if (closed > 0 && separator) out->push_back(separator);
      *out += Pick(s.prefixes, k);
      if (startMode == 1) *out += s.starts[k];
      at += s.starts[k].size();
      continue;
    }
    const std::string& end = Pick(s.ends, piece);
    // An empty end string matches at once, giving an empty piece right after the start.
    if (MatchesAt(text, at, end)) {
      if (endMode == 1) *out += end;
      *out += Pick(s.suffixes, piece);
      ++closed;
      inside = false;
      at += end.size();
      if (!repeat) return;
      continue;
    }
    out->push_back(text[at++]);
  }
  // An unclosed piece is dropped together with its separator and prefix. Example: text "a[b]c[d"
  // with start "[", end "]", separator ',' and repeat builds "b,d" during the scan, which this cut
  // turns into "b".
  if (inside) out->resize(opened);
}

std::vector<std::string> TextsOf(int t) {
  std::vector<std::string> v;
  for (int e = 0; e < ArrayElementCountAt(t); ++e) v.emplace_back(ArrayCellText(t, e, 0));
  return v;
}

}  // namespace

bool SubstringOp(Part* parts, int partIndex, int textPin, int startPin, int sizePin) {
  ArrayOperationScope scope;
  if (!parts) return false;
  const double textId = ArrayPinValue(parts, partIndex, textPin);
  int st = WidthRuleInput(textId);
  if (st < 0) return false;
  PerCell start, size;
  if (!ReadPerCell(ArrayPinValue(parts, partIndex, startPin), st, &start) ||
      !ReadPerCell(ArrayPinValue(parts, partIndex, sizePin), st, &size))
    return false;
  // Only single numbers are range-checked here; array cells are checked one by one below.
  if ((!start.isArray && start.value < 0) || (!size.isArray && size.value < 1)) return false;
  const int rt = PrepareLike(parts, partIndex, textId, {}, &st);
  if (rt < 0) return false;
  const int np = ArrayParameterCountAt(st), n = ArrayElementCountAt(st);
  std::string cell;
  for (int p = 0; p < np; ++p)
    for (int e = 0; e < n; ++e) {
      cell = ArrayCellText(st, e, p);
      // Example: text "hello" with start 1 and size 10 gives "ello"; start 5 gives the empty text.
      const int s = CellOf(start, e, p), k = CellOf(size, e, p);
      const int len = static_cast<int>(cell.size());
      if (s < 0 || k < 1 || s >= len)
        ArraySetCellText(rt, e, p, {});
      else
        ArraySetCellText(rt, e, p, std::string_view(cell).substr(static_cast<size_t>(s),
                                                                 static_cast<size_t>(std::min(k, len - s))));
    }
  ArrayChanged(rt);
  return true;
}

bool StringSubsetOp(Part* parts, int partIndex, int textPin, int prefixPin, int startPin, int endPin,
                    int suffixPin) {
  ArrayOperationScope scope;
  if (!parts) return false;
  const Part& part = parts[partIndex];
  int tt = 0;
  const double textId = ArrayPinValue(parts, partIndex, textPin);
  // The input must have exactly one parameter. A Character array is read as raw bytes over all its
  // elements; for a text parameter only the first element is scanned.
  if (!ArrayFind(textId, &tt) || ArrayParameterCountAt(tt) != 1) return false;
  const bool chars = ArrayTypeCodeAt(tt, 0) == 'C';
  if (!chars && !ArrayIsTextParameter(tt, 0)) return false;

  SubsetStrings s;
  const int startT = OneTextParameter(ArrayPinValue(parts, partIndex, startPin));
  const int endT = OneTextParameter(ArrayPinValue(parts, partIndex, endPin));
  if (startT < 0 || endT < 0) return false;
  s.starts = TextsOf(startT);
  s.ends = TextsOf(endT);
  // The end, prefix and suffix lists must each hold one text or exactly as many texts as the start
  // list.
  const size_t ns = s.starts.size();
  auto fits = [ns](const std::vector<std::string>& list) {
    return list.size() == 1 || list.size() == ns;
  };
  if (!fits(s.ends)) return false;
  for (auto [pin, list] : {std::pair{prefixPin, &s.prefixes}, std::pair{suffixPin, &s.suffixes}}) {
    const double v = ArrayPinValue(parts, partIndex, pin);
    // A prefix or suffix pin that is not an array leaves its list empty, which adds nothing to the
    // output.
    if (!IsArray(v)) continue;
    const int t = OneTextParameter(v);
    if (t < 0) return false;
    *list = TextsOf(t);
    if (!fits(*list)) return false;
  }

  // A text input is scanned up to its terminator only.
  std::string text;
  if (chars) {
    const unsigned char* d = ArrayParameterData(tt, 0);
    // A Character array is taken whole, including any zero bytes.
    text.assign(reinterpret_cast<const char*>(d), static_cast<size_t>(ArrayElementCountAt(tt)));
  } else if (ArrayElementCountAt(tt) > 0) {
    text = ArrayCellText(tt, 0, 0);
  }
  const int sep = part.shorts[2];
  std::string out;
  StringSubsetScan(text, s, part.choice, part.choice2, part.shorts[1] != 0,
                   sep >= 0 && sep < 10 ? STRING_SUBSET_SEPARATORS[sep] : 0, &out);
  // The result size has to fit the int32_t used for the result's dimension size.
  if (out.size() > static_cast<size_t>(INT32_MAX)) return false;

  const int32_t size = static_cast<int32_t>(out.size());
  const char code = 'C';
  // The result is a one-dimensional Character array of exactly the scanned length.
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, 1, 1, &size, &code, false, false, nullptr);
  if (rt < 0 || !ArrayFind(textId, &tt)) return false;
  if (size > 0) std::memcpy(ArrayParameterData(rt, 0), out.data(), out.size());
  ArrayRecord& r = ArrayRecordAt(rt);
  const ArrayRecord& in = ArrayRecordAt(tt);
  // Labels are copied only when the result is not the input array itself. An input without
  // dimensions gives an empty dimension label.
  if (rt != tt) {
    ArraySetLabelText(r.parameterLabels[0], in.parameterLabels[0].text);
    ArraySetLabelText(r.dimensionLabels[0], in.dimensions > 0 ? in.dimensionLabels[0].text : "");
  }
  ArrayChanged(rt);
  return true;
}

void StringTrimmerSet(int bits, char set[3]) {
  int n = 0;
  // Example: bits 3 give " \t", and bits 0 give the empty set, which trims nothing.
  if (bits & 1) set[n++] = ' ';
  if (bits & 2) set[n++] = '\t';
  set[n] = 0;
}

bool StringTrimmerOp(Part* parts, int partIndex, int textPin, const char* leftSet,
                     const char* rightSet) {
  ArrayOperationScope scope;
  if (!parts) return false;
  const double textId = ArrayPinValue(parts, partIndex, textPin);
  int st = WidthRuleInput(textId);
  if (st < 0) return false;
  const int rt = PrepareLike(parts, partIndex, textId, {}, &st);
  if (rt < 0) return false;
  const std::string_view left = leftSet ? leftSet : "", right = rightSet ? rightSet : "";
  std::string cell;
  for (int p = 0; p < ArrayParameterCountAt(st); ++p)
    for (int e = 0; e < ArrayElementCountAt(st); ++e) {
      cell = ArrayCellText(st, e, p);
      std::string_view v = cell;
      if (!left.empty()) {
        // A text made only of set characters becomes empty. Example: "  ab\t" with left set " "
        // and right set "\t" gives "ab".
        const size_t first = v.find_first_not_of(left);
        v = first == std::string_view::npos ? std::string_view{} : v.substr(first);
      }
      if (!right.empty()) {
        const size_t last = v.find_last_not_of(right);
        v = last == std::string_view::npos ? std::string_view{} : v.substr(0, last + 1);
      }
      ArraySetCellText(rt, e, p, v);
    }
  ArrayChanged(rt);
  return true;
}

// Each round searches only the text that ends before the previous match's end, so matches may
// overlap. Example: "aaaa" and "aa" with occurrence 1: round one finds 2, ending at 4; round two
// searches "aaa" and finds 1.
int StringFindFromEnd(std::string_view text, std::string_view find, int occurrence) {
  if (find.size() > text.size()) return -1;
  size_t limit = text.size();  // matches end at or before this
  size_t pos = std::string_view::npos;
  for (int k = 0; k <= occurrence; ++k) {
    if (limit < find.size()) return -1;
    pos = text.substr(0, limit).rfind(find);
    if (pos == std::string_view::npos) return -1;
    limit = pos + find.size();
    // limit reaches 0 only for an empty find at position 0. Stopping here keeps the unsigned
    // decrement below from wrapping.
    if (limit == 0) {
      if (k < occurrence) return -1;
      break;
    }
    --limit;  // the next one ends one character further left
  }
  return static_cast<int>(pos);
}

int StringFindIn(std::string_view text, std::string_view find, int mode, int occurrence) {
  switch (mode) {
    case STRING_FIND_FROM_BEGINNING: {
      size_t pos = text.find(find);
      for (int k = 0; k < occurrence && pos != std::string_view::npos; ++k)
        pos = pos + 1 > text.size() ? std::string_view::npos : text.find(find, pos + 1);
      return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
    }
    case STRING_FIND_FROM_END:
      return StringFindFromEnd(text, find, occurrence);
    case STRING_FIND_STARTS_WITH:
      // substr clamps its length, so a text shorter than find never compares equal.
      return text.substr(0, find.size()) == find ? 0 : -1;
    case STRING_FIND_ENDS_WITH:
      return find.size() <= text.size() && text.substr(text.size() - find.size()) == find
                 ? static_cast<int>(text.size() - find.size())
                 : -1;
    case STRING_FIND_FULL_MATCH:
      return text == find ? 0 : -1;
    default:
      return -1;
  }
}

bool StringFindOp(Part* parts, int partIndex, int textPin, int findPin) {
  ArrayOperationScope scope;
  if (!parts) return false;
  const Part& part = parts[partIndex];
  const double textId = ArrayPinValue(parts, partIndex, textPin);
  const double findId = ArrayPinValue(parts, partIndex, findPin);
  // Every text width, so that String Builder's texts (Text 2048 unless
  // changed) can be searched.
  int st = WidthRuleInput(textId, 'z');
  int ft = WidthRuleInput(findId, 'z');
  // The find array must have one element, with one text per parameter. Parameter p of every text
  // is searched for the find text of parameter p.
  if (st < 0 || ft < 0 || ArrayElementCountAt(ft) != 1 ||
      ArrayParameterCountAt(ft) != ArrayParameterCountAt(st))
    return false;
  const int mode = part.choice, output = part.choice2;
  // The occurrence applies only to the two substring modes, and a negative setting counts as 0.
  const int occurrence = mode <= STRING_FIND_FROM_END ? std::max<int>(0, part.shorts[0]) : 0;
  const int np = ArrayParameterCountAt(st);
  // Index output needs Long cells to hold element indices; the other outputs use Short cells.
  const std::vector<char> codes(static_cast<size_t>(np), output == STRING_FIND_INDEX ? 'L' : 'S');
  const int rt = PrepareLike(parts, partIndex, textId, codes, &st);
  if (rt < 0 || !ArrayFind(findId, &ft)) return false;
  std::string text, find;
  for (int p = 0; p < np; ++p) {
    find = ArrayCellText(ft, 0, p);
    int written = 0;
    for (int e = 0; e < ArrayElementCountAt(st); ++e) {
      text = ArrayCellText(st, e, p);
      const int at = StringFindIn(text, find, mode, occurrence);
      switch (output) {
        case STRING_FIND_START: ArraySetShort(rt, e, p, static_cast<int16_t>(at)); break;
        case STRING_FIND_END:
          // The end output is the position just past the match.
          ArraySetShort(rt, e, p, static_cast<int16_t>(at < 0 ? -1 : at + static_cast<int>(find.size())));
          break;
        case STRING_FIND_TRUE_FALSE: ArraySetShort(rt, e, p, at < 0 ? 0 : 5); break;
        default:
          // Index output lists the indices of matching elements at the front of each parameter, in
          // element order. Example: texts "ab", "x" and "abc" with find "ab" give 0, 2,
          // ARRAY_LONG_NOVALUE.
          if (at >= 0) ArraySetLong(rt, written++, p, e);
          break;
      }
    }
    if (output == STRING_FIND_INDEX)
      for (int e = written; e < ArrayElementCountAt(st); ++e) ArraySetLong(rt, e, p, ARRAY_LONG_NOVALUE);
  }
  ArrayChanged(rt);
  return true;
}

namespace {

// One number per text cell into a result of the text's shape, every
// parameter of type code.
template <class Fn>
bool PerTextNumber(Part* parts, int partIndex, int textPin, char code, Fn number) {
  ArrayOperationScope scope;
  if (!parts) return false;
  const double textId = ArrayPinValue(parts, partIndex, textPin);
  int st = WidthRuleInput(textId);
  if (st < 0) return false;
  const int np = ArrayParameterCountAt(st);
  // PrepareLike gets one code per parameter, so the result keeps the input's shape and only its
  // types change.
  const int rt = PrepareLike(parts, partIndex, textId, std::vector<char>(static_cast<size_t>(np), code), &st);
  if (rt < 0) return false;
  for (int p = 0; p < np; ++p)
    for (int e = 0; e < ArrayElementCountAt(st); ++e) number(rt, e, p, ArrayCellText(st, e, p));
  ArrayChanged(rt);
  return true;
}

}  // namespace

bool StringLengthOp(Part* parts, int partIndex, int textPin) {
  return PerTextNumber(parts, partIndex, textPin, 'S', [](int rt, int e, int p, std::string_view text) {
    // The length counts the text up to its terminator, so it is at most the cell width minus 1.
    ArraySetShort(rt, e, p, static_cast<int16_t>(text.size()));
  });
}

bool StringCrcOp(Part* parts, int partIndex, int textPin) {
  // Only the text up to its terminator: bytes after it are not the text.
  return PerTextNumber(parts, partIndex, textPin, 'L', [](int rt, int e, int p, std::string_view text) {
    const uint32_t crc = Crc32UpdateSize(0, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // The unsigned checksum is stored as the signed 32-bit value with the same bits.
    ArraySetLong(rt, e, p, static_cast<int32_t>(crc));
  });
}

bool StringBuilderOp(Part* parts, int partIndex, char typeCode, int count, int index, char c) {
  ArrayOperationScope scope;
  if (!parts || !ArrayIsTextCode(typeCode) || count < 0 || index < 0 || index >= count) return false;
  const int32_t size = count;
  // Texts already in slot 0 are kept, so each call appends to what earlier calls built.
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, 1, 1, &size, &typeCode, false, true, nullptr);
  if (rt < 0) return false;
  std::string text(ArrayCellText(rt, index, 0));
  // One byte of the cell stays free for the terminator. A full text is left unchanged, and the
  // call still succeeds.
  if (static_cast<int>(text.size()) < ArrayTextLength(rt, 0) - 1) {
    text.push_back(c);
    ArraySetCellText(rt, index, 0, text);
  }
  ArrayChanged(rt);
  return true;
}
