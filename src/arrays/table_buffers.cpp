/*
 * Moves an array text file to and from fixed per-column buffers. Reading resolves the name in the
 * Funcgen folder and reads the header: counts, type codes, labels and sizes. It then checks that
 * the shape fits the buffers and reads one column per parameter, or per index of the second
 * dimension. Writing checks the shape before resolving the name, writes the same header and
 * columns through an ArrayTextOut, and reports success only if every write went through and the
 * saver commits.
 */
#include "arrays/table_buffers.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "arrays/array_file.h"
#include "arrays/array_file_text.h"
#include "arrays/array_folders.h"
#include "arrays/array_messages.h"
#include "arrays/arraylist.h"

namespace {

enum class Column { Longs, Doubles, Texts, None };

// Integer and text codes are tested first; 'D' and 'F' select doubles, and any other code gives
// None.
Column ColumnOf(char code) {
  if (ArrayIsIntegerCode(code)) return Column::Longs;
  if (ArrayIsTextCode(code)) return Column::Texts;
  if (code == 'D' || code == 'F') return Column::Doubles;
  return Column::None;
}

// One column of `count` tokens by the code; text tokens at most width - 1.
bool ReadColumn(ArrayTextCursor& c, char code, int count, int width, double* doubles,
                int32_t* longs, char (*texts)[TABLE_TEXT]) {
  // Any code that is neither integer nor text, including one ColumnOf reports as None, is read as
  // double tokens.
  const Column kind = ColumnOf(code);
  for (int i = 0; i < count; ++i) {
    bool ok;
    if (kind == Column::Longs) {
      ok = ArrayFileReadLongToken(c, &longs[i]);
    } else if (kind == Column::Texts) {
      ok = ArrayFileReadTextToken(c, texts[i], width);
    } else {
      ok = ArrayFileReadDoubleToken(c, &doubles[i]);
    }
    if (!ok) return false;
  }
  return true;
}

void WriteColumn(ArrayTextOut& out, char code, int count, const double* doubles,
                 const int32_t* longs, const char (*texts)[TABLE_TEXT]) {
  switch (ColumnOf(code)) {
    case Column::Longs:
      for (int i = 0; i < count; ++i) ArrayFileWriteIntegerToken(out, code, longs[i]);
      break;
    case Column::Doubles:
      for (int i = 0; i < count; ++i) ArrayFileWriteDoubleToken(out, code, doubles[i]);
      break;
    case Column::Texts:
      for (int i = 0; i < count; ++i) {
        std::string text(texts[i], strnlen(texts[i], TABLE_TEXT - 1));
        ArrayFileWriteTextToken(out, code, text.c_str());
      }
      break;
    case Column::None:
      break;
  }
}

// A null label becomes empty. Line breaks become spaces so a label cannot split its header line,
// which the writer ends after the label.
std::string LabelText(const char* label) {
  if (!label) return {};
  std::string s(label, strnlen(label, ARRAY_LABEL_SIZE - 1));
  for (char& ch : s) {
    if (ch == '\n' || ch == '\r') ch = ' ';
  }
  return s;
}

}  // namespace

bool ArrayFileReadBuffers(const char* fileName, int maxPoints, int* parameters, int* dimensions,
                          int sizes[2], double doubles[TABLE_COLUMNS][TABLE_POINTS],
                          int32_t longs[TABLE_COLUMNS][TABLE_POINTS],
                          char texts[TABLE_COLUMNS][TABLE_POINTS][TABLE_TEXT],
                          char* dimensionLabels[2], char* parameterLabels[TABLE_COLUMNS],
                          char codes[TABLE_COLUMNS]) {
  if (!fileName) return false;
  // maxPoints is clamped to TABLE_POINTS, so a larger request cannot overrun a column buffer.
  maxPoints = std::min(maxPoints, TABLE_POINTS);
  std::filesystem::path path;
  if (!ArrayResolveFileName(ArrayFuncgenFolder(), fileName, false, &path, nullptr)) return false;
  ArrayFilePtr f = ArrayOpenForReading(path);
  if (!f) return false;
  ArrayTextLines in;
  ArrayTextLinesInit(in, f.get());
  int np = 0;
  int nd = 0;
  int32_t s[2] = {0, 0};
  char pl[TABLE_COLUMNS][20] = {};
  char dl[2][20] = {};
  // The header read is limited to TABLE_COLUMNS parameters and 2 dimensions, so np and nd index
  // pl, dl and sizes within their bounds.
  if (!ArrayFileReadHeaderLines(in, TABLE_COLUMNS, 2, &np, &nd, s, codes, pl, dl)) return false;
  for (int p = 0; p < np; ++p) {
    if (parameterLabels && parameterLabels[p]) std::memcpy(parameterLabels[p], pl[p], 20);
  }
  for (int d = 0; d < nd; ++d) {
    if (dimensionLabels && dimensionLabels[d]) std::memcpy(dimensionLabels[d], dl[d], 20);
    sizes[d] = s[d];
  }
  *parameters = np;
  *dimensions = nd;
  // The shape is checked only after the counts, sizes and labels are stored, so on a false return
  // the caller's outputs may already hold the file's header.
  if (nd == 1) {
    if (sizes[0] > maxPoints) return false;
  } else if (nd == 2) {
    if (np > 1 || sizes[0] > maxPoints || sizes[1] > TABLE_COLUMNS) return false;
  } else {
    return false;
  }
  ArrayTextCursor c;
  c.in = &in;
  if (nd == 1) {
    for (int k = 0; k < np; ++k) {
      // A text column's token width is the type's size, capped at the TABLE_TEXT buffer entry.
      const int width = std::min(ArrayTypeSize(codes[k]), TABLE_TEXT);
      if (!ReadColumn(c, codes[k], sizes[0], width, doubles[k], longs[k], texts[k])) return false;
    }
  } else if (np == 1) {
    // In two dimensions, index k of the second dimension fills buffer column k with sizes[0]
    // values of the single parameter, at a fixed text width of 16.
    for (int k = 0; k < sizes[1]; ++k) {
      if (!ReadColumn(c, codes[0], sizes[0], 16, doubles[k], longs[k], texts[k])) return false;
    }
  }
  return true;
}

bool ArrayFileWriteBuffers(const char* fileName, const int sizes[], int parameters, int dimensions,
                           const double doubles[][TABLE_POINTS], const int32_t longs[][TABLE_POINTS],
                           const char texts[][TABLE_POINTS][TABLE_TEXT],
                           const char* const dimensionLabels[], const char* const parameterLabels[],
                           const char codes[]) {
  // All shape checks come before the name is resolved or the saver is opened.
  if (!fileName || parameters < 0) return false;
  if (dimensions == 1) {
    if (parameters > TABLE_COLUMNS || sizes[0] < 0 || sizes[0] > TABLE_POINTS) return false;
  } else if (dimensions == 2) {
    if (parameters > 1 || sizes[0] < 0 || sizes[0] > TABLE_POINTS || sizes[1] < 0 ||
        sizes[1] > TABLE_COLUMNS) {
      return false;
    }
  } else {
    return false;
  }
  std::filesystem::path path;
  std::string why;
  // A rejected name posts the reason text before failing; a failed open fails with no message.
  if (!ArrayResolveFileName(ArrayFuncgenFolder(), fileName, true, &path, &why)) {
    ArrayPostError(why.c_str());
    return false;
  }
  ArrayFileSaver saver;
  if (!saver.Open(path)) return false;
  ArrayTextOut out;
  out.file = saver.file();
  // The header is the parameter count, one "code<TAB>label" line per parameter, the dimension
  // count, then one "size<TAB>label" line per dimension.
  ArrayTextWriteLine(out, std::to_string(parameters) + "\tparameters");
  for (int p = 0; p < parameters; ++p) {
    ArrayTextWriteLine(out, std::string(1, codes[p]) + '\t' + LabelText(parameterLabels ? parameterLabels[p] : nullptr));
  }
  ArrayTextWriteLine(out, std::to_string(dimensions) + "\tdimensions");
  for (int d = 0; d < dimensions; ++d) {
    ArrayTextWriteLine(out, std::to_string(sizes[d]) + '\t' + LabelText(dimensionLabels ? dimensionLabels[d] : nullptr));
  }
  if (dimensions == 1) {
    for (int k = 0; k < parameters; ++k) WriteColumn(out, codes[k], sizes[0], doubles[k], longs[k], texts[k]);
  } else if (parameters == 1) {
    for (int k = 0; k < sizes[1]; ++k) WriteColumn(out, codes[0], sizes[0], doubles[k], longs[k], texts[k]);
  }
  ArrayTextFlush(out);
  // The saver commits only when no token or line write failed.
  return !out.failed && saver.Commit();
}
