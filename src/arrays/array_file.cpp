/*
 * Reads and writes arrays as tab-separated text files: the parameter count, one line per parameter
 * with its type code and label, the dimension count, one line per dimension with its size and
 * label, and then all values of each parameter in turn. For writing, the file name is the part's
 * name, with the number or first text cell driving an input pin put in before the extension.
 * Readers check the header's cell count against the file's length before any buffer is sized.
 * ArrayFileReadArray stages every value, so a file that ends early leaves the target array as it
 * was. A part's read failure is posted once, until a read succeeds or the message changes.
 */
#include "arrays/array_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "arrays/array_folders.h"
#include "arrays/array_messages.h"
#include "arrays/arraylist.h"
#include "support/part_files.h"

namespace fs = std::filesystem;

namespace {

// Highest parameter and dimension count that a full array read accepts, and the size of the buffer
// ArrayFileReadHeaderForPart reads its sizes into.
constexpr int kMaxCounts = 32;

bool IsFileTypeCode(char c) { return ArrayIsTypeCode(c); }

// The leading number of a header line, as atoi reads it.
int32_t LineNumber(std::string_view line) {
  return ArrayParseLong(line.data(), line.data() + line.size());
}

// Label text: at most 19 characters.
std::string_view CutLabel(std::string_view s) { return s.substr(0, ARRAY_LABEL_SIZE - 1); }

std::string_view AfterFirstTab(std::string_view line) {
  size_t tab = line.find('\t');
  // Empty when the line has no tab, so a size line without a label gives an empty label.
  return tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
}

void CopyLabel(char* dst, std::string_view s) {
  s = CutLabel(s);
  // The rest of the label buffer is zero-filled, so the copied text always ends in a terminator
  // and no earlier bytes remain.
  if (!s.empty()) std::memcpy(dst, s.data(), s.size());
  std::memset(dst + s.size(), 0, static_cast<size_t>(ARRAY_LABEL_SIZE) - s.size());
}

// A label as written into a header line: line ends would break the file.
std::string CleanLabel(const char* text) {
  // strnlen stops at ARRAY_LABEL_SIZE - 1, so a label that fills its buffer without a terminator
  // is still cut off.
  std::string s(text, strnlen(text, ARRAY_LABEL_SIZE - 1));
  for (char& ch : s) {
    if (ch == '\n' || ch == '\r') ch = ' ';
  }
  return s;
}

// Bytes from the stream's position to its end (-1 when unknown); the
// position is kept.
int64_t StreamLength(FILE* f) {
  // Seeks to the end and back; a stream that cannot seek gives -1, and CellsFit then lets any
  // count through.
  const off_t at = ftello(f);
  if (at < 0 || fseeko(f, 0, SEEK_END) != 0) return -1;
  const off_t end = ftello(f);
  if (fseeko(f, at, SEEK_SET) != 0 || end < at) return -1;
  return static_cast<int64_t>(end - at);
}

// Cells of the given sizes, or INT64_MAX once past any file's size.
int64_t Product(const int32_t sizes[], int count) {
  int64_t n = 1;
  for (int d = 0; d < count; ++d) {
    // Any zero or negative size means an empty array, which fits any file.
    if (sizes[d] <= 0) return 0;
    // Checked before multiplying, so n never overflows; e.g. sizes 2^20 and 2^21 give INT64_MAX,
    // since 2^41 is past the 2^40 cap.
    if (n > (int64_t{1} << 40) / sizes[d]) return INT64_MAX;
    n *= sizes[d];
  }
  return n;
}

// Every value of the data stream takes at least one byte of the file (its
// tab, or one character before a line end).
bool CellsFit(int parameters, int64_t elements, int64_t fileLength) {
  // An empty array or an unknown length always passes.
  if (parameters == 0 || elements == 0 || fileLength < 0) return true;
  // Dividing rather than multiplying keeps a huge element count from overflowing; e.g. 3
  // parameters of 100 cells need at least 300 bytes from the current position.
  return elements <= fileLength / parameters;
}

bool DriverValue(Part* parts, int partIndex, int pin, double* v) {
  // Gives a value only when the pin is in range and driven, the driver's pin is in range and the
  // driving part has a value; v is left alone otherwise.
  if (pin < 0 || pin >= MAX_TERMINALS) return false;
  const Part& p = parts[partIndex];
  if (!p.term[pin].driven) return false;
  int dp = p.term[pin].driverPart;
  int dpin = p.term[pin].driverPin;
  if (dp < 0 || dpin < 0 || dpin >= MAX_TERMINALS) return false;
  if (!parts[dp].hasValue) return false;
  *v = parts[dp].term[dpin].value;
  return true;
}

// The first cell of a text array, or nullopt when value is no such array.
bool FirstTextCell(double value, std::string* out) {
  // False when value is no array or its first parameter is not text; an array with no elements
  // gives true and an empty string.
  int t = 0;
  if (!ArrayFind(value, &t)) return false;
  if (ArrayParameterCountAt(t) < 1 || !ArrayIsTextParameter(t, 0)) return false;
  if (ArrayElementCountAt(t) < 1) {
    out->clear();
    return true;
  }
  // strnlen keeps a cell that fills its width without a terminator from being read past its end.
  const char* cell = ArrayTextCell(t, 0, 0);
  *out = std::string(cell, strnlen(cell, static_cast<size_t>(ArrayTextLength(t, 0))));
  return true;
}

}  // namespace

// ---- Names -------------------------------------------------------------------------

std::string ArrayFileNameString(Part* parts, int partIndex, int inputPin) {
  const Part& p = parts[partIndex];
  std::string out(p.name, strnlen(p.name, PART_TEXT_SIZE - 1));
  std::string ext;
  // A four-character extension is set aside so the suffix goes before it, e.g. part name data.txt
  // with 7 on the pin gives "data 7.txt".
  if (out.size() >= 4 && out[out.size() - 4] == '.') {
    ext = out.substr(out.size() - 4);
    out.resize(out.size() - 4);
  }
  double v = 0.0;
  if (inputPin >= 0 && DriverValue(parts, partIndex, inputPin, &v)) {
    std::string text;
    if (!IsArray(v)) {
      if (v >= 0.0) {  // NaN and negative numbers add nothing
        // Fractions are dropped and values at or above 2147483647 are capped there, so 3.9 adds "
        // 3".
        int64_t n = v < 2147483647.0 ? static_cast<int64_t>(v) : 2147483647;
        std::string suffix(1, ' ');
        suffix += std::to_string(n);
        // The number is added only while the name stays under ARRAY_FILE_NAME_MAX; otherwise the
        // plain name is used.
        if (out.size() + suffix.size() < ARRAY_FILE_NAME_MAX) out += suffix;
      }
    } else if (FirstTextCell(v, &text)) {
      out += text;
      // A text suffix is not checked against ARRAY_FILE_NAME_MAX; the name before the extension is
      // cut to 501 characters instead.
      if (out.size() > 501) out.resize(501);
    }
  }
  return out + ext;
}

void ArrayFileName(Part* parts, int partIndex, int inputPin, char* out, int size) {
  if (!out || size < 1) return;
  std::string s = ArrayFileNameString(parts, partIndex, inputPin);
  // Copies as much as fits in size - 1 bytes and always terminates; a null out or a size under 1
  // leaves out untouched.
  size_t n = std::min(s.size(), static_cast<size_t>(size - 1));
  std::memcpy(out, s.data(), n);
  out[n] = '\0';
}

std::string ArrayInputTextSuffix(Part* parts, int partIndex, int pin, double value) {
  double driven = 0.0;
  // The pin's driven value only decides whether there is a suffix at all; the text itself comes
  // from value.
  if (!DriverValue(parts, partIndex, pin, &driven)) return {};
  std::string text;
  if (!FirstTextCell(value, &text)) return {};
  return text;
}

// ---- Writing -----------------------------------------------------------------------

void ArrayFileWriteArray(int t, ArrayTextOut& out) {
  ArrayRecord& r = ArrayRecordAt(t);
  char line[64 + ARRAY_LABEL_SIZE];
  // These header lines are what ArrayFileReadHeaderLines reads back: a count line, a code and
  // label per parameter, a count line, and a size and label per dimension.
  std::snprintf(line, sizeof line, "%d\tparameters", r.parameters);
  ArrayTextWriteLine(out, line);
  for (int p = 0; p < r.parameters; ++p) {
    std::string s(1, r.types[p]);
    s += '\t';
    // The label follows a tab after the one-character code; readers take it from the third
    // character on.
    s += CleanLabel(r.parameterLabels[p].text);
    ArrayTextWriteLine(out, s);
  }
  std::snprintf(line, sizeof line, "%d\tdimensions", r.dimensions);
  ArrayTextWriteLine(out, line);
  for (int d = 0; d < r.dimensions; ++d) {
    std::string s = std::to_string(r.sizes[d]) + '\t' + CleanLabel(r.dimensionLabels[d].text);
    ArrayTextWriteLine(out, s);
  }
  const int n = r.elementCount;
  for (int p = 0; p < r.parameters; ++p) {
    const char code = r.types[p];
    const unsigned char* data = r.data[p].data();
    // Values go out parameter by parameter, all cells of one before the next, in the same order as
    // ArrayFileReadArray fills its staging buffers.
    switch (code) {
      case 'F': {
        const float* v = reinterpret_cast<const float*>(data);
        for (int e = 0; e < n; ++e) ArrayFileWriteDoubleToken(out, code, v[e]);
        break;
      }
      case 'L': {
        const int32_t* v = reinterpret_cast<const int32_t*>(data);
        for (int e = 0; e < n; ++e) ArrayFileWriteIntegerToken(out, code, v[e]);
        break;
      }
      case 'S': {
        const int16_t* v = reinterpret_cast<const int16_t*>(data);
        for (int e = 0; e < n; ++e) ArrayFileWriteIntegerToken(out, code, v[e]);
        break;
      }
      case 'C': {
        const int8_t* v = reinterpret_cast<const int8_t*>(data);
        for (int e = 0; e < n; ++e) ArrayFileWriteIntegerToken(out, code, v[e]);
        break;
      }
      // 'c' cells are written as unsigned bytes and 'C' cells as signed ones, so the byte 255
      // comes out as 255 or as -1.
      case 'c':
        for (int e = 0; e < n; ++e) ArrayFileWriteIntegerToken(out, code, data[e]);
        break;
      default:
        // Text cells are written up to their terminator, at most width - 1 characters.
        if (ArrayIsTextCode(code)) {
          const int w = ArrayTypeSize(code);
          std::string cell;
          for (int e = 0; e < n; ++e) {
            const char* c = reinterpret_cast<const char*>(data) + static_cast<size_t>(e) * w;
            cell.assign(c, strnlen(c, static_cast<size_t>(w - 1)));
            ArrayFileWriteTextToken(out, code, cell.c_str());
          }
        } else {
          // Any other code is taken as 8-byte doubles, matching the reader's default case.
          const double* v = reinterpret_cast<const double*>(data);
          for (int e = 0; e < n; ++e) ArrayFileWriteDoubleToken(out, code, v[e]);
        }
        break;
    }
  }
  ArrayTextFlush(out);
}

bool ArrayFileWriteFromPart(Part* parts, int partIndex, int inputPin) {
  int t = 0;
  // Only the array in slot 0 is saved; with no array there, nothing is written and nothing is
  // posted.
  if (!ArrayFind(parts[partIndex].arraySlots[0], &t)) return false;
  std::string name = ArrayFileNameString(parts, partIndex, inputPin);
  fs::path path;
  std::string why;
  if (!ArrayResolveFileName(ArrayFuncgenFolder(), name, true, &path, &why)) {
    PartFileRefused(name.c_str());  // said without a box that would hold a run
    return false;
  }
  ArrayFileSaver saver;
  // The text goes through the saver and is committed only when no line failed; otherwise an error
  // naming the file is posted and false returned.
  bool ok = saver.Open(path);
  if (ok) {
    ArrayTextOut out;
    out.file = saver.file();
    ArrayFileWriteArray(t, out);
    ok = !out.failed && saver.Commit();
  }
  if (!ok) {
    const std::string text = "Can't save the array file \"" + name + "\".";
    ArrayPostError(text.c_str());
  }
  return ok;
}

// ---- Reading -----------------------------------------------------------------------

bool ArrayFileReadHeaderStream(FILE* f, int maxParameters, int maxDimensions, int* parameters,
                               int* dimensions, int32_t sizes[], char codes[],
                               char (*parameterLabels)[20], char (*dimensionLabels)[20]) {
  // The length is measured from the stream's current position before any line is read, so it
  // covers the header as well as the values.
  const int64_t length = StreamLength(f);
  ArrayTextLines in;
  ArrayTextLinesInit(in, f);
  int np = 0;
  int nd = 0;
  if (!ArrayFileReadHeaderLines(in, maxParameters, maxDimensions, &np, &nd, sizes, codes,
                                parameterLabels, dimensionLabels)) {
    return false;
  }
  // A header may not promise more cells than the file can hold, or the
  // caller would make a huge array for a tiny file.
  if (!CellsFit(np, Product(sizes, nd), length)) return false;
  *parameters = np;
  *dimensions = nd;
  return true;
}

bool ArrayFileReadHeaderLines(ArrayTextLines& in, int maxParameters, int maxDimensions,
                              int* parameters, int* dimensions, int32_t sizes[], char codes[],
                              char (*parameterLabels)[20], char (*dimensionLabels)[20]) {
  std::string_view line;
  // Any missing line, bad type code or out-of-range count returns false before *parameters and
  // *dimensions are set.
  if (!ArrayTextReadLine(in, &line)) return false;
  int32_t np = LineNumber(line);
  // Counts outside 0..max are refused before codes or sizes are written, so neither array gets
  // more than max entries.
  if (np < 0 || np > maxParameters) return false;
  for (int p = 0; p < np; ++p) {
    if (!ArrayTextReadLine(in, &line) || line.empty() || !IsFileTypeCode(line[0])) return false;
    codes[p] = line[0];
    // The label starts at the third character, after the code and one separator; a line of one or
    // two characters gives an empty label.
    if (parameterLabels) CopyLabel(parameterLabels[p], line.size() > 2 ? line.substr(2) : "");
  }
  if (!ArrayTextReadLine(in, &line)) return false;
  int32_t nd = LineNumber(line);
  if (nd < 0 || nd > maxDimensions) return false;
  for (int d = 0; d < nd; ++d) {
    if (!ArrayTextReadLine(in, &line)) return false;
    int32_t size = LineNumber(line);
    // A negative size is refused; a zero size is allowed and gives an empty array.
    if (size < 0) return false;
    sizes[d] = size;
    if (dimensionLabels) CopyLabel(dimensionLabels[d], AfterFirstTab(line));
  }
  *parameters = np;
  *dimensions = nd;
  return true;
}

bool ArrayFileReadArray(FILE* f, int t, std::string* labels, std::string* message) {
  ArrayRecord& r = ArrayRecordAt(t);
  const int np = r.parameters;
  const int nd = r.dimensions;
  // The file must match the existing record exactly: its parameter count, dimension count and
  // every size.
  const int64_t length = StreamLength(f);
  ArrayTextLines in;
  ArrayTextLinesInit(in, f);
  std::string_view line;
  auto endsEarly = [&]() {
    if (message) *message = "The array file ends before all of its values were read.";
    return false;
  };

  if (!ArrayTextReadLine(in, &line)) return false;
  int32_t fileParams = LineNumber(line);
  if (fileParams != np || fileParams > kMaxCounts) return false;
  std::vector<ArrayLabel> parameterLabels(static_cast<size_t>(np));
  for (int p = 0; p < np; ++p) {
    // The file's type codes are only checked for validity; values are read with the record's own
    // types.
    if (!ArrayTextReadLine(in, &line) || line.empty() || !IsFileTypeCode(line[0])) return false;
    CopyLabel(parameterLabels[p].text, line.size() > 2 ? line.substr(2) : "");
  }
  if (!ArrayTextReadLine(in, &line)) return false;
  int32_t fileDims = LineNumber(line);
  if (fileDims != nd || fileDims > kMaxCounts) return false;
  std::vector<ArrayLabel> dimensionLabels(static_cast<size_t>(nd));
  for (int d = 0; d < nd; ++d) {
    if (!ArrayTextReadLine(in, &line)) return false;
    int32_t size = LineNumber(line);
    // A size mismatch names both counts, e.g. "File has 10 points, Array is allocated for 12
    // points."
    if (size != r.sizes[d]) {
      if (message) {
        char text[128];
        std::snprintf(text, sizeof text, "File has %d points, Array is allocated for %d points.",
                      static_cast<int>(size), static_cast<int>(r.sizes[d]));
        *message = text;
      }
      return false;
    }
    CopyLabel(dimensionLabels[d].text, AfterFirstTab(line));
  }

  // Cells go to staging buffers first, so a damaged file changes nothing.
  const int n = r.elementCount;
  // The record's cell count is checked against the bytes left in the file before any buffer is
  // sized.
  if (!CellsFit(np, n, length)) return endsEarly();
  std::vector<std::vector<unsigned char>> staged(static_cast<size_t>(np));
  ArrayTextCursor c;
  c.in = &in;
  for (int p = 0; p < np; ++p) {
    const char code = r.types[p];
    const size_t w = static_cast<size_t>(ArrayTypeSize(code));
    std::vector<unsigned char>& buf = staged[p];
    // Each buffer starts as n zeroed cells of the type's width.
    buf.assign(static_cast<size_t>(n) * w, 0);
    unsigned char* data = buf.data();
    if (ArrayIsTextCode(code)) {
      std::vector<char> cell(w);
      for (int e = 0; e < n; ++e) {
        if (!ArrayFileReadTextToken(c, cell.data(), static_cast<int>(w))) return endsEarly();
        ArrayStoreText(reinterpret_cast<char*>(data) + static_cast<size_t>(e) * w,
                       static_cast<int>(w), cell.data(), std::strlen(cell.data()));
      }
      continue;
    }
    for (int e = 0; e < n; ++e) {
      switch (code) {
        case 'F': {
          float v;
          if (!ArrayFileReadSingleToken(c, &v)) return endsEarly();
          std::memcpy(data + static_cast<size_t>(e) * 4, &v, 4);
          break;
        }
        case 'L':
        case 'S':
        case 'C':
        case 'c': {
          int32_t v;
          if (!ArrayFileReadLongToken(c, &v)) return endsEarly();
          if (code == 'L') {
            std::memcpy(data + static_cast<size_t>(e) * 4, &v, 4);
          } else if (code == 'S') {
            // 'S' keeps the low 16 bits, so 70000 is stored as 4464; 'C' and 'c' keep the low 8
            // bits.
            int16_t s = static_cast<int16_t>(static_cast<uint16_t>(v));
            std::memcpy(data + static_cast<size_t>(e) * 2, &s, 2);
          } else {
            data[e] = static_cast<unsigned char>(v);
          }
          break;
        }
        default: {
          double v;
          if (!ArrayFileReadDoubleToken(c, &v)) return endsEarly();
          std::memcpy(data + static_cast<size_t>(e) * 8, &v, 8);
          break;
        }
      }
    }
  }

  // The staged buffers and the labels are swapped in only after every value was read, so any
  // earlier failure leaves data and labels as they were.
  for (int p = 0; p < np; ++p) r.data[p].swap(staged[p]);
  r.parameterLabels = parameterLabels;
  r.dimensionLabels = dimensionLabels;
  // labels holds each parameter label followed by a tab, then the dimension labels joined by tabs,
  // e.g. "x\ty\ttime" for two parameters and one dimension.
  if (labels) {
    std::string s;
    for (int p = 0; p < np; ++p) {
      s += r.parameterLabels[p].text;
      s += '\t';
    }
    for (int d = 0; d < nd; ++d) {
      if (d > 0) s += '\t';
      s += r.dimensionLabels[d].text;
    }
    *labels = s;
  }
  ArrayChanged(t);
  return true;
}

namespace {

// The last failure message, so that a part that reads the same file at
// every propagation shows it once.
std::string lastReadMessage;

void ReportReadFailure(const std::string& message) {
  // A repeated message is not posted again; an empty one posts nothing but still resets the
  // memory, so the next failure shows.
  if (!message.empty() && message != lastReadMessage) ArrayPostMessage(message.c_str());
  lastReadMessage = message;
}

bool OpenPartFile(Part* parts, int partIndex, ArrayFilePtr* f, std::string* why) {
  // Reading uses the part's name as it stands, without the input suffix ArrayFileNameString adds
  // when writing.
  const Part& p = parts[partIndex];
  std::string name(p.name, strnlen(p.name, PART_TEXT_SIZE - 1));
  fs::path path;
  if (!ArrayResolveFileName(ArrayFuncgenFolder(), name, false, &path, why)) return false;
  *f = ArrayOpenForReading(path);
  return static_cast<bool>(*f);
}

}  // namespace

bool ArrayFileReadIntoPart(Part* parts, int partIndex) {
  int t = 0;
  if (!ArrayFind(parts[partIndex].arraySlots[0], &t)) return false;
  ArrayFilePtr f;
  std::string message;
  if (!OpenPartFile(parts, partIndex, &f, &message)) {
    ReportReadFailure(message);
    return false;
  }
  std::string labels;
  if (!ArrayFileReadArray(f.get(), t, &labels, &message)) {
    ReportReadFailure(message);
    return false;
  }
  // A successful read forgets the last failure, so the same failure after it is shown again.
  lastReadMessage.clear();
  Part& p = parts[partIndex];
  // The labels line is cut to fit text2 and terminated.
  size_t n = std::min(labels.size(), static_cast<size_t>(PART_TEXT_SIZE - 1));
  std::memcpy(p.text2, labels.data(), n);
  p.text2[n] = '\0';
  return true;
}

bool ArrayFileReadHeader(const char* fileName, ArrayFileHeader* h) {
  if (!fileName || !h) return false;
  fs::path path;
  if (!ArrayResolveFileName(ArrayFuncgenFolder(), fileName, false, &path, nullptr)) return false;
  ArrayFilePtr f = ArrayOpenForReading(path);
  if (!f) return false;
  int np = 0;
  int nd = 0;
  // This header read allows at most 10 parameters and 8 dimensions.
  if (!ArrayFileReadHeaderStream(f.get(), 10, 8, &np, &nd, h->sizes, h->types, h->parameterLabels,
                                 h->dimensionLabels)) {
    return false;
  }
  h->parameters = np;
  h->dimensions = nd;
  return true;
}

bool ArrayFileReadHeaderForPart(Part* parts, int partIndex, int* parameters, int* dimensions,
                                int sizes[32], char codes[32]) {
  ArrayFilePtr f;
  // No message is asked for here, so a file that cannot be opened just gives false.
  if (!OpenPartFile(parts, partIndex, &f, nullptr)) return false;
  int32_t s[kMaxCounts];
  int np = 0;
  int nd = 0;
  if (!ArrayFileReadHeaderStream(f.get(), kMaxCounts, kMaxCounts, &np, &nd, s, codes, nullptr,
                                 nullptr)) {
    return false;
  }
  // Only after the whole header passed are the nd sizes copied from the int32_t buffer into the
  // caller's int array.
  for (int d = 0; d < nd; ++d) sizes[d] = s[d];
  *parameters = np;
  *dimensions = nd;
  return true;
}
