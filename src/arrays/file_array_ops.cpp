/*
 * Loads a whole file into memory and turns its bytes into the array in the part's slot 0, or
 * writes an array's cells back out to a file. The reader first works out the target shape from the
 * mode: one cell per byte, per line, per raw number, or whatever a leading header describes. It
 * checks that shape against the size cap and the file length, and only then prepares slot 0
 * through PrepareSlot, so every early failure leaves the old array untouched. The writer emits the
 * same header layout that header mode reads, followed by the cells parameter after parameter.
 */
#include "arrays/file_array_ops.h"

#include <bit>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "arrays/array_file.h"
#include "arrays/array_file_text.h"
#include "arrays/array_folders.h"
#include "arrays/array_messages.h"
#include "arrays/arraylist.h"
#include "support/part_files.h"

// Raw modes copy file bytes straight into cell memory, and the writer dumps cell memory unchanged,
// so the host's byte order must match the file's.
static_assert(std::endian::native == std::endian::little, "raw cells are stored little-endian");

// Display names indexed by FileArrayReaderMode, in the order of the enum values 0 to 8.
const char* const FileArrayReaderModeNames[FILE_ARRAY_MODES] = {
    "Single Character",  "Break at Return",    "Break at Linefeed",
    "Break at CRLF",     "Raw with Header",    "Raw Short Integers",
    "Raw Long Integers", "Raw Singles",        "Raw Doubles",
};

namespace {

// Target shape built before any array is touched. The defaults of one parameter and one dimension
// serve every mode except the header mode, which overwrites both.
struct Shape {
  int parameters = 1;
  int dimensions = 1;
  std::vector<int32_t> sizes;
  std::vector<char> codes;
};

// Little-endian 16-bit fields; a field the file does not hold reads as 0.
uint16_t ReadU16(const std::vector<unsigned char>& bytes, size_t at) {
  // Reading past the end yields 0 instead of failing. A truncated header therefore decodes to
  // small counts, and the length check against what the header promises catches it later.
  uint16_t lo = at < bytes.size() ? bytes[at] : 0;
  uint16_t hi = at + 1 < bytes.size() ? bytes[at + 1] : 0;
  return static_cast<uint16_t>(lo | (hi << 8));
}

bool ReadAll(FILE* f, int64_t length, std::vector<unsigned char>* out) {
  out->resize(static_cast<size_t>(length));
  return length == 0 || std::fread(out->data(), 1, out->size(), f) == out->size();
}

// Makes or reshapes slot 0 to the shape; a fitting array is kept.
bool PrepareSlot(Part* parts, int partIndex, const Shape& s, int* t) {
  Part& part = parts[partIndex];
  // A slot array whose parameter count, dimension count, every size and every type code all match
  // is kept with its old cells, which the caller then overwrites; any mismatch resizes it.
  if (ArrayFind(part.arraySlots[0], t)) {
    const ArrayRecord& r = ArrayRecordAt(*t);
    bool same = r.parameters == s.parameters && r.dimensions == s.dimensions;
    for (int d = 0; same && d < s.dimensions; ++d) same = r.sizes[d] == s.sizes[d];
    for (int p = 0; same && p < s.parameters; ++p) same = r.types[p] == s.codes[p];
    if (!same && !ArrayResizePartArray(parts, partIndex, 0, s.parameters, s.dimensions,
                                       s.sizes.data(), s.codes.data())) {
      return false;
    }
  } else if (!ArrayNewPartArray(parts, partIndex, 0, s.parameters, s.dimensions, s.sizes.data(),
                                s.codes.data())) {
    return false;
  }
  // The table index of slot 0 is looked up again after resizing or creating, and t is what the
  // caller then uses.
  return ArrayFind(part.arraySlots[0], t);
}

// Cells of text split at a line end: mode 1 CR, 2 LF, 3 CR and the byte
// after it whatever it is.
int64_t CountLines(const std::vector<unsigned char>& bytes, int mode) {
  // Starts at one, so an empty file still gives one empty cell and a trailing line end adds a
  // final empty cell; in LF mode "ab\ncd\n" counts 3.
  int64_t n = 1;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (mode == FILE_ARRAY_BREAK_AT_RETURN && bytes[i] == '\r') ++n;
    if (mode == FILE_ARRAY_BREAK_AT_LINEFEED && bytes[i] == '\n') ++n;
    // In CRLF mode only a CR followed by LF adds a cell, and the byte after every CR is stepped
    // over, so "a\r\nb" counts 2.
    if (mode == FILE_ARRAY_BREAK_AT_CRLF && bytes[i] == '\r') {
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++n;
      ++i;  // the byte after each CR is consumed by the test
    }
  }
  return n;
}

// Fills cells 0 to n-1 in order. Each cell takes the bytes up to the next break byte, which is LF
// in linefeed mode and CR in the other two, and the break itself is not stored. In linefeed mode
// "ab\ncd" gives "ab" and "cd".
void SplitLines(const std::vector<unsigned char>& bytes, int mode, int t, int n) {
  const int w = ArrayTextLength(t, 0);
  size_t i = 0;
  for (int e = 0; e < n; ++e) {
    size_t start = i;
    while (i < bytes.size()) {
      unsigned char b = bytes[i];
      if ((mode == FILE_ARRAY_BREAK_AT_LINEFEED && b == '\n') || (mode != FILE_ARRAY_BREAK_AT_LINEFEED && b == '\r')) break;
      ++i;
    }
    ArrayStoreText(ArrayTextCell(t, e, 0), w, reinterpret_cast<const char*>(bytes.data()) + start, i - start);
    if (i < bytes.size()) ++i;  // the line end
    // In CRLF mode the byte after the CR, normally the LF, is dropped as well.
    if (mode == FILE_ARRAY_BREAK_AT_CRLF && i < bytes.size()) ++i;  // the byte after CR
  }
}

}  // namespace

bool FileArrayReadStream(FILE* f, int mode, char code, Part* parts, int partIndex) {
  int64_t length = ArrayFileLength(f);
  // A negative length means the size could not be read. A file above the array size cap is refused
  // before any buffer is allocated for it.
  if (length < 0 || length > ArraySizeCap()) return false;
  std::vector<unsigned char> bytes;
  if (!ReadAll(f, length, &bytes)) return false;

  Shape s;
  size_t dataStart = 0;
  int64_t count = 0;
  switch (mode) {
    case FILE_ARRAY_RAW_WITH_HEADER: {
      // Header fields are little-endian 16-bit words: the dimension count, one size per dimension,
      // the parameter count, then one type code per parameter in the low byte. For example, the
      // words 1, 3, 1, 'L' describe a three-element Long array whose cells start at byte 8.
      int nd = ReadU16(bytes, 0);
      if (nd > FILE_ARRAY_HEADER_MAX_COUNT) return false;
      s.dimensions = nd;
      for (int d = 0; d < nd; ++d) s.sizes.push_back(ReadU16(bytes, 2 + 2 * static_cast<size_t>(d)));
      size_t at = 2 + 2 * static_cast<size_t>(nd);
      int np = ReadU16(bytes, at);
      if (np > FILE_ARRAY_HEADER_MAX_COUNT) return false;
      s.parameters = np;
      for (int p = 0; p < np; ++p) s.codes.push_back(static_cast<char>(ReadU16(bytes, at + 2 + 2 * static_cast<size_t>(p)) & 0xFF));
      dataStart = at + 2 + 2 * static_cast<size_t>(np);
      break;
    }
    // Raw modes take only whole cells: a 10-byte file read as Longs gives 2 cells and ignores the
    // last 2 bytes.
    case FILE_ARRAY_RAW_SHORTS: s.codes = {'S'}; count = length / 2; break;
    case FILE_ARRAY_RAW_LONGS: s.codes = {'L'}; count = length / 4; break;
    case FILE_ARRAY_RAW_SINGLES: s.codes = {'F'}; count = length / 4; break;
    case FILE_ARRAY_RAW_DOUBLES: s.codes = {'D'}; count = length / 8; break;
    case FILE_ARRAY_SINGLE_CHARACTER: s.codes = {code}; count = length; break;
    case FILE_ARRAY_BREAK_AT_RETURN:
    case FILE_ARRAY_BREAK_AT_LINEFEED:
    case FILE_ARRAY_BREAK_AT_CRLF: s.codes = {code}; count = CountLines(bytes, mode); break;
    // An unknown mode yields an empty array of the chosen code, and no cells are filled.
    default: s.codes = {code}; count = 0; break;
  }
  if (mode != FILE_ARRAY_RAW_WITH_HEADER) {
    // Counts that an int32 size cannot hold are refused rather than wrapped.
    if (count > INT32_MAX) return false;
    s.sizes = {static_cast<int32_t>(count)};
  }
  int64_t elements = 0;
  if (!ArrayShapeFits(s.parameters, s.dimensions, s.sizes.data(), s.codes.data(), &elements)) return false;
  const bool textLines = mode >= FILE_ARRAY_BREAK_AT_RETURN && mode <= FILE_ARRAY_BREAK_AT_CRLF;
  // Line modes store text, so a non-text element type fails here, still before the slot changes.
  if (textLines && !ArrayIsTextCode(code)) return false;
  if (mode == FILE_ARRAY_RAW_WITH_HEADER) {
    // Every cell the header promises must be in the file.
    int64_t need = static_cast<int64_t>(dataStart);
    // Each parameter occupies elements times its type size. In the header example above, need is 8
    // + 3 × 4 = 20 bytes.
    for (char c : s.codes) need += elements * ArrayTypeSize(c);
    if (need > length) return false;
  }

  int t = 0;
  if (!PrepareSlot(parts, partIndex, s, &t)) return false;
  const int n = ArrayRecordAt(t).elementCount;
  switch (mode) {
    case FILE_ARRAY_SINGLE_CHARACTER: {
      ArrayOperationScope scope;
      for (int e = 0; e < n; ++e) {
        // A text code gets a one-character string and a one-byte type gets the raw byte. Any wider
        // type gets the byte's value, 0 to 255, through ArraySetLong.
        if (ArrayIsTextCode(code)) {
          ArrayStoreText(ArrayTextCell(t, e, 0), ArrayTextLength(t, 0), reinterpret_cast<const char*>(&bytes[e]), 1);
        } else if (ArrayTypeSize(code) == 1) {
          ArrayParameterData(t, 0)[e] = bytes[e];
        } else {
          ArraySetLong(t, e, 0, bytes[e]);
        }
      }
      break;
    }
    case FILE_ARRAY_BREAK_AT_RETURN:
    case FILE_ARRAY_BREAK_AT_LINEFEED:
    case FILE_ARRAY_BREAK_AT_CRLF:
      SplitLines(bytes, mode, t, n);
      break;
    case FILE_ARRAY_RAW_WITH_HEADER: {
      // Cells follow the header parameter by parameter: all elements of parameter 0, then all
      // elements of parameter 1, which is the order the writer emits.
      size_t at = dataStart;
      for (int p = 0; p < s.parameters; ++p) {
        const size_t size = static_cast<size_t>(n) * static_cast<size_t>(ArrayElementSize(t, p));
        if (size > 0) std::memcpy(ArrayParameterData(t, p), bytes.data() + at, size);
        at += size;
        if (ArrayIsTextParameter(t, p)) {
          // A raw text cell must still end inside its width.
          const int w = ArrayTextLength(t, p);
          for (int e = 0; e < n; ++e) ArrayTextCell(t, e, p)[w - 1] = '\0';
        }
      }
      break;
    }
    case FILE_ARRAY_RAW_SHORTS:
    case FILE_ARRAY_RAW_LONGS:
    case FILE_ARRAY_RAW_SINGLES:
    case FILE_ARRAY_RAW_DOUBLES:
      // Raw numeric modes have no header, so the copy starts at byte 0. The n cells fit because
      // count was floored from the length.
      if (n > 0)
        std::memcpy(ArrayParameterData(t, 0), bytes.data(),
                    static_cast<size_t>(n) * static_cast<size_t>(ArrayElementSize(t, 0)));
      break;
    default:
      break;
  }
  ArrayChanged(t);
  return true;
}

bool FileArrayReaderOp(Part* parts, int partIndex, double inputs[2]) {
  const Part& part = parts[partIndex];
  // The name is the part's second text, bounded to PART_TEXT_SIZE - 1 bytes, followed by whatever
  // text pin 1 supplies, and cut to 501 characters.
  std::string name(part.text2, strnlen(part.text2, PART_TEXT_SIZE - 1));
  name += ArrayInputTextSuffix(parts, partIndex, 1, inputs[1]);
  if (name.size() > 501) name.resize(501);
  std::filesystem::path path;
  ArrayFilePtr f;
  // If resolution fails, f stays empty and the load is reported as unopenable.
  if (ArrayResolveFileName(ArrayStartupFolder(), name, false, &path, nullptr)) f = ArrayOpenForReading(path);
  if (!f) {
    std::fprintf(stderr, "can't open %s\n", name.c_str());
    return false;
  }
  // The mode comes from choice and the element code from the low byte of choice2.
  return FileArrayReadStream(f.get(), part.choice, static_cast<char>(part.choice2 & 0xFF), parts, partIndex);
}

namespace {

// Writes the low byte first, mirroring ReadU16; values above 65535 keep only their low 16 bits.
void PutU16(FILE* f, uint32_t v) {
  std::fputc(static_cast<int>(v & 0xFF), f);
  std::fputc(static_cast<int>((v >> 8) & 0xFF), f);
}

}  // namespace

bool FileArrayWriterOp(Part* parts, int partIndex, int inputPin) {
  int t = 0;
  // The array to save is the current value on pin 2. Anything else fails before any file is
  // touched.
  if (!ArrayFind(parts[partIndex].term[2].value, &t)) return false;
  std::string name = ArrayFileNameString(parts, partIndex, inputPin);
  std::filesystem::path path;
  std::string why;
  // A name that cannot be resolved for writing is reported through PartFileRefused, and nothing is
  // created.
  if (!ArrayResolveFileName(ArrayStartupFolder(), name, true, &path, &why)) {
    PartFileRefused(name.c_str());  // said without a box that would hold a run
    return false;
  }
  ArrayFileSaver saver;
  // Bytes go to the saver's file, and only Commit finishes the save, so a failure of either Open
  // or Commit is reported as "can't create".
  if (!saver.Open(path)) {
    std::fprintf(stderr, "can't create %s\n", name.c_str());
    return false;
  }
  FILE* f = saver.file();
  const ArrayRecord& r = ArrayRecordAt(t);
  // With choice set, the writer first emits the same header that header mode parses, with type
  // codes widened to 16 bits.
  if (parts[partIndex].choice != 0) {
    PutU16(f, static_cast<uint32_t>(r.dimensions));
    for (int d = 0; d < r.dimensions; ++d) PutU16(f, static_cast<uint32_t>(r.sizes[d]));
    PutU16(f, static_cast<uint32_t>(r.parameters));
    for (int p = 0; p < r.parameters; ++p) PutU16(f, static_cast<unsigned char>(r.types[p]));
  }
  // When parameter 0 is text, only that parameter is written, as lines joined by CR LF with none
  // after the last. Each cell contributes the bytes before its terminator, at most w - 1 of them.
  if (r.parameters > 0 && ArrayIsTextCode(r.types[0])) {
    const size_t w = static_cast<size_t>(ArrayTypeSize(r.types[0]));
    for (int e = 0; e < r.elementCount; ++e) {
      if (e > 0) std::fputs("\r\n", f);
      const char* cell = reinterpret_cast<const char*>(r.data[0].data()) + static_cast<size_t>(e) * w;
      std::fwrite(cell, 1, strnlen(cell, w - 1), f);
    }
  } else {
    // Otherwise every parameter's whole cell buffer is written in parameter order, which is the
    // layout header mode reads back.
    for (int p = 0; p < r.parameters; ++p) std::fwrite(r.data[p].data(), 1, r.data[p].size(), f);
  }
  if (!saver.Commit()) {
    std::fprintf(stderr, "can't create %s\n", name.c_str());
    return false;
  }
  return true;
}
