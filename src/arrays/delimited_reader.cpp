/*
 * Reads delimited text into slot 0 in two passes over the same stream. The first pass counts rows
 * and the widest row. From these the shape and byte size are checked against the 100-column limit,
 * a budget tied to the file's size, and the store's cap; a refusal reports the counted table and
 * leaves the slot unchanged. The second pass rewinds, skips the same header lines and parses each
 * field into its cell. CharSource feeds both passes, with CR LF read as LF.
 */
#include "arrays/delimited_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "arrays/array_file.h"
#include "arrays/array_file_text.h"
#include "arrays/array_folders.h"
#include "arrays/arraylist.h"
#include "support/say_once.h"

namespace {

constexpr int kEnd = -1;

// Characters of the file with CR LF read as one LF, as text mode reads them.
struct CharSource {
  FILE* f;
  // Reads go through a 64 KiB buffer, and bytesRead totals what fread returned, which after the
  // first pass is the whole stream's length.
  std::vector<char> buf = std::vector<char>(1 << 16);
  size_t pos = 0;
  size_t len = 0;
  int64_t bytesRead = 0;

  int Raw() {
    if (pos == len) {
      len = std::fread(buf.data(), 1, buf.size(), f);
      pos = 0;
      bytesRead += static_cast<int64_t>(len);
      if (len == 0) return kEnd;
    }
    return static_cast<unsigned char>(buf[pos++]);
  }
  // -2 means nothing is held; the character read after a lone CR waits here for the next call, and
  // it may be kEnd.
  int pending = -2;
  int Next() {
    int c = pending != -2 ? pending : Raw();
    pending = -2;
    // A lone CR comes back as an ordinary character and so becomes part of a field.
    if (c == '\r') {
      int d = Raw();
      if (d == '\n') return '\n';
      pending = d;
    }
    return c;
  }
  void Rewind() {
    std::rewind(f);
    pos = len = 0;
    pending = -2;
  }
};

void SkipLines(CharSource& src, int lines) {
  for (int n = 0; n < lines;) {
    int c = src.Next();
    if (c == kEnd) return;
    if (c == '\n') ++n;
  }
}

bool IsSeparator(const ArrayTabbedReadSettings& s, int c) {
  return (s.tab && c == '\t') || (s.comma && c == ',') || (s.other >= 0 && c == s.other);
}

int64_t WholeMegabytes(double bytes) { return static_cast<int64_t>(std::ceil(bytes / (1 << 20))); }

std::string Counted(int64_t n, const char* thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

std::string Megabytes(double bytes) { return std::to_string(WholeMegabytes(bytes)) + " MB"; }

}  // namespace

int64_t ArrayTabbedReadLimit(int64_t fileBytes) {
  // A negative size counts as zero; a 1 MiB file gets the 64 MiB floor, a 10 MiB file 320 MiB.
  return std::max(ARRAY_TABBED_FLOOR_BYTES, ARRAY_TABBED_BYTES_PER_FILE_BYTE * std::max<int64_t>(fileBytes, 0));
}

ArrayTabbedReadSettings ArrayTabbedReadSettingsOf(const Part& part) {
  ArrayTabbedReadSettings s;
  s.mode = part.choice == 1 ? 1 : 0;
  s.code = (part.choice2 >= 0 && part.choice2 < ARRAY_TYPE_COUNT) ? ArrayTypeTable[part.choice2].code : 'D';
  double skip = part.setting;
  // Values below 1, values at or above the int32 maximum, and NaN skip no lines; other values are
  // cut to whole lines.
  s.skipLines = (skip >= 1.0 && skip < 2147483647.0) ? static_cast<int>(skip) : 0;
  s.tab = part.shorts[0] != 0;
  s.comma = part.shorts[1] != 0;
  // Only the low byte of a nonzero shorts[9] is taken as the extra separator.
  s.other = part.shorts[9] != 0 ? (part.shorts[9] & 0xFF) : -1;
  return s;
}

bool ArrayTabbedReadStream(FILE* f, const ArrayTabbedReadSettings& s, Part* parts, int partIndex,
                           std::string* refusal) {
  CharSource src{f};
  SkipLines(src, s.skipLines);
  // First pass: rows and the widest row.
  int64_t rows = 0;
  int64_t widest = 0;
  int64_t fields = 0;
  int64_t fieldLength = 0;
  for (;;) {
    int c = src.Next();
    if (c == kEnd) {
      if (fields > 0 || fieldLength > 0) {
        // A field counts at a line's end only if it has characters, so "a,b" gives 2 fields,
        // "a,b," also 2 and "a,,b" 3; an unterminated last line is a row only if it has content.
        fields += fieldLength > 0;
        ++rows;
        widest = std::max(widest, fields);
      }
      break;
    }
    if (IsSeparator(s, c)) {
      ++fields;
      fieldLength = 0;
    } else if (c == '\n') {
      fields += fieldLength > 0;
      ++rows;
      widest = std::max(widest, fields);
      fields = 0;
      fieldLength = 0;
    } else {
      ++fieldLength;
    }
  }
  const std::string table = Counted(rows, "row") + " of up to " + Counted(widest, "field");
  auto refuse = [&](const std::string& why) {
    if (refusal) *refusal = table + why;
    return false;
  };
  if (rows > INT32_MAX || widest > INT32_MAX) return refuse(", more than an array can index");
  const int R = static_cast<int>(rows);
  const int W = static_cast<int>(widest);
  int np;
  int nd;
  int32_t sizes[2];
  if (s.mode == 1) {
    np = 1;
    nd = 2;
    sizes[0] = R;
    sizes[1] = W;
  } else {
    if (W > ARRAY_TABBED_MAX_COLUMNS)
      return refuse(", and columns read as parameters may be at most " +
                    std::to_string(ARRAY_TABBED_MAX_COLUMNS));
    np = W;
    nd = 1;
    sizes[0] = R;
  }
  // At least one code is kept, so the data pointer is valid when a file of empty lines gives no
  // columns.
  std::vector<char> codes(static_cast<size_t>(std::max(np, 1)), s.code);
  // Short rows are padded to the widest: a few bytes of empty lines under
  // one wide line would otherwise ask for gigabytes.
  const double bytes = static_cast<double>(rows) * static_cast<double>(widest) * ArrayTypeSize(s.code);
  const int64_t limit = ArrayTabbedReadLimit(src.bytesRead);
  if (bytes > static_cast<double>(limit))
    return refuse(" would make an array of " + Megabytes(bytes) + ", and a file of " +
                  Counted(src.bytesRead, "byte") + " may make at most " + Megabytes(static_cast<double>(limit)));
  if (!ArrayShapeFits(np, nd, sizes, codes.data()))
    return refuse(" would make an array of " + Megabytes(bytes) + ", and an array may hold at most " +
                  Megabytes(static_cast<double>(ArraySizeCap())));
  const std::string notMade = " would make an array of " + Megabytes(bytes) + ", which could not be made";

  int t = 0;
  Part& part = parts[partIndex];
  if (ArrayFind(part.arraySlots[0], &t)) {
    const ArrayRecord& r = ArrayRecordAt(t);
    bool same = r.parameters == np && r.dimensions == nd;
    for (int d = 0; same && d < nd; ++d) same = r.sizes[d] == sizes[d];
    for (int p = 0; same && p < np; ++p) same = r.types[p] == s.code;
    // A slot already of this shape and type is kept and only cleared; otherwise it is reshaped or
    // made.
    if (!same && !ArrayResizePartArray(parts, partIndex, 0, np, nd, sizes, codes.data())) return refuse(notMade);
  } else if (!ArrayNewPartArray(parts, partIndex, 0, np, nd, sizes, codes.data())) {
    return refuse(notMade);
  }
  // Clearing before the fields leaves the missing cells of short rows empty, and the index is
  // found again because reshaping or making may have moved it.
  if (!ArrayClear(part.arraySlots[0]) || !ArrayFind(part.arraySlots[0], &t)) return refuse(notMade);

  // Second pass: the fields into the cells.
  src.Rewind();
  SkipLines(src, s.skipLines);
  ArrayOperationScope scope;
  const bool text = ArrayIsTextCode(s.code);
  const bool integer = ArrayIsIntegerCode(s.code);
  const int width = text ? ArrayTypeSize(s.code) : 0;
  char field[2048];
  int length = 0;
  int64_t r = 0;
  int64_t col = 0;
  bool rowHasContent = false;
  for (;;) {
    int c = src.Next();
    const bool sep = c != kEnd && IsSeparator(s, c);
    if (c != kEnd && !sep && c != '\n') {
      // Characters past 2047 in one field are dropped.
      if (length < 2047) field[length++] = static_cast<char>(c);
      rowHasContent = true;
      continue;
    }
    // Reaching the end right after a line break ends the pass without adding a row.
    if (c == kEnd && !rowHasContent && length == 0) break;
    field[length] = '\0';
    // Fields outside the counted rows and the widest row are skipped.
    if (col < W && r < R) {
      // In mode 1, column col of row r is element r + col·R of the single parameter, with the
      // first index fastest; in mode 0 the column picks the parameter and the row the element.
      const int e = s.mode == 1 ? static_cast<int>(r + col * R) : static_cast<int>(r);
      const int p = s.mode == 1 ? 0 : static_cast<int>(col);
      if (text) {
        ArrayStoreText(ArrayTextCell(t, e, p), width, field, static_cast<size_t>(length));
      } else if (integer) {
        ArraySetLong(t, e, p, ArrayParseLong(field, field + length));
      } else {
        ArraySetValue(t, e, p, ArrayParseDouble(field, field + length));
      }
    }
    length = 0;
    if (c == kEnd) break;
    if (c == '\n') {
      ++r;
      col = 0;
      rowHasContent = false;
    } else {
      ++col;
      // After a separator the row has content, so a file ending in a separator still stores its
      // trailing empty field.
      rowHasContent = true;
    }
  }
  ArrayChanged(t);
  return true;
}

bool ArrayTabbedReaderOp(Part* parts, int partIndex, double inputs[2]) {
  const Part& part = parts[partIndex];
  std::string name(part.text2, strnlen(part.text2, PART_TEXT_SIZE - 1));
  name += ArrayInputTextSuffix(parts, partIndex, 1, inputs[1]);
  // The name is cut to 501 characters.
  if (name.size() > 501) name.resize(501);
  std::filesystem::path path;
  ArrayFilePtr f;
  if (ArrayResolveFileName(ArrayStartupFolder(), name, false, &path, nullptr)) f = ArrayOpenForReading(path);
  // A name that cannot be resolved or opened is printed to stderr and gives false.
  if (!f) {
    std::fprintf(stderr, "can't open %s\n", name.c_str());
    return false;
  }
  std::string refusal;
  const bool read = ArrayTabbedReadStream(f.get(), ArrayTabbedReadSettingsOf(part), parts, partIndex, &refusal);
  // Refusals from the stream are said once, naming the file.
  if (!refusal.empty()) SayOnce("The file " + name + " is not read: " + refusal + ".");
  return read;
}
