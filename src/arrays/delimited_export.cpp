/*
 * Writes an array of at most two dimensions as delimited text. ArrayTabbedWrite finds slot 0,
 * resolves the file name inside the start-up folder and hands an ArrayFileSaver's stream to
 * ArrayTabbedFormat. ArrayTabbedFormat writes an optional header block and then the rows.
 * WriteCell reads each cell from the parameter's raw bytes by its type and passes it to one of the
 * three cell writers, which end every cell they write with the separator.
 */
#include "arrays/delimited_export.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "arrays/array_file.h"
#include "arrays/array_file_text.h"
#include "arrays/array_folders.h"
#include "arrays/array_messages.h"
#include "arrays/arraylist.h"
#include "support/part_files.h"

// The order gives the layout numbers: 0 to 3 are tab layouts and 4 to 7 comma layouts, each group
// going from header and index down to data only.
const ArrayTabbedLayout ArrayTabbedLayouts[ARRAY_TABBED_LAYOUTS] = {
    {"Tab Delimited With Header and Index", true, true, '\t'},
    {"Tab Delimited With Header", true, false, '\t'},
    {"Tab Delimited With Index", false, true, '\t'},
    {"Tab Delimited Data only", false, false, '\t'},
    {"Comma Delimited With Header and Index", true, true, ','},
    {"Comma Delimited With Header", true, false, ','},
    {"Comma Delimited With Index", false, true, ','},
    {"Comma Delimited Data only", false, false, ','},
};

namespace {

// A line through the text-line rule: line ends at its end removed, one LF.
void WriteTextLine(const std::string& text, FILE* f) {
  size_t n = text.size();
  while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r')) --n;
  std::fwrite(text.data(), 1, n, f);
  std::fputc('\n', f);
}

std::string Label(const ArrayLabel& l) { return std::string(l.text, strnlen(l.text, ARRAY_LABEL_SIZE - 1)); }

void WriteCell(int t, int e, int p, FILE* f, char separator) {
  const ArrayRecord& r = ArrayRecordAt(t);
  // Cells are read with memcpy from byte offset e times the type's width, so the store needs no
  // alignment.
  const char code = r.types[p];
  const unsigned char* d = r.data[p].data();
  const size_t i = static_cast<size_t>(e);
  switch (code) {
    case 'F': {
      float v;
      std::memcpy(&v, d + i * 4, 4);
      ArrayTabbedWriteDouble(code, v, f, separator);
      break;
    }
    case 'L': {
      int32_t v;
      std::memcpy(&v, d + i * 4, 4);
      ArrayTabbedWriteInteger(code, v, f, separator);
      break;
    }
    case 'S': {
      int16_t v;
      std::memcpy(&v, d + i * 2, 2);
      ArrayTabbedWriteInteger(code, v, f, separator);
      break;
    }
    // C is read as a signed byte and c as an unsigned one.
    case 'C': ArrayTabbedWriteInteger(code, static_cast<int8_t>(d[i]), f, separator); break;
    case 'c': ArrayTabbedWriteInteger(code, d[i], f, separator); break;
    // Text codes write at most their width less one characters; every other code, D included, is
    // read as an eight-byte double.
    default:
      if (ArrayIsTextCode(code)) {
        const size_t w = static_cast<size_t>(ArrayTypeSize(code));
        const char* cell = reinterpret_cast<const char*>(d) + i * w;
        std::string text(cell, strnlen(cell, w - 1));
        ArrayTabbedWriteText(text.c_str(), f, separator);
      } else {
        double v;
        std::memcpy(&v, d + i * 8, 8);
        ArrayTabbedWriteDouble(code, v, f, separator);
      }
      break;
  }
}

}  // namespace

void ArrayTabbedWriteDouble(char code, double v, FILE* f, char separator) {
  char buf[ARRAY_NUMBER_TEXT];
  // A single is formatted even when it holds NOVALUE, while any other code writes an empty cell
  // for NOVALUE.
  if (code == 'F') {
    ArrayFormatSingle(buf, static_cast<float>(v));
    std::fputs(buf, f);
  } else if (v != NOVALUE) {
    ArrayFormatDouble(buf, v);
    std::fputs(buf, f);
  }
  std::fputc(separator, f);
}

void ArrayTabbedWriteInteger(char code, int32_t v, FILE* f, char separator) {
  // For a non-integer code nothing is written, not even the separator.
  if (code != 'C' && code != 'L' && code != 'S' && code != 'c') return;
  char buf[ARRAY_NUMBER_TEXT];
  ArrayFormatInteger(buf, v);
  std::fputs(buf, f);
  std::fputc(separator, f);
}

void ArrayTabbedWriteText(const char* text, FILE* f, char separator) {
  std::fputs(text ? text : "", f);
  std::fputc(separator, f);
}

bool ArrayTabbedFormat(int t, int layout, FILE* f) {
  const ArrayRecord& r = ArrayRecordAt(t);
  // Three or more dimensions write nothing and give false; an array with no dimensions gets only
  // the header.
  if (r.dimensions > 2) return false;
  if (layout < 0 || layout >= ARRAY_TABBED_LAYOUTS) layout = 7;
  const ArrayTabbedLayout& L = ArrayTabbedLayouts[layout];
  const char S = L.separator;
  const int np = r.parameters;
  const int nd = r.dimensions;
  if (L.header) {
    // The header holds the parameter count and labels, then the dimension count, the sizes and the
    // dimension labels, each list on a line of its own.
    WriteTextLine(std::to_string(np) + S + "Parameters:", f);
    for (int p = 0; p < np; ++p) ArrayTabbedWriteText(Label(r.parameterLabels[p]).c_str(), f, S);
    std::fputc('\n', f);
    WriteTextLine(std::to_string(nd) + S + "Dimensions:", f);
    for (int d = 0; d < nd; ++d) ArrayTabbedWriteInteger('S', r.sizes[d], f, S);
    std::fputc('\n', f);
    for (int d = 0; d < nd; ++d) ArrayTabbedWriteText(Label(r.dimensionLabels[d]).c_str(), f, S);
    std::fputc('\n', f);
  }
  if (nd == 1) {
    if (L.header) {
      for (int p = 0; p < np; ++p) {
        // Each label follows a separator, so the row starts with an empty cell over the index
        // column.
        std::fputc(S, f);
        std::fputs(Label(r.parameterLabels[p]).c_str(), f);
      }
      std::fputc('\n', f);
    }
    for (int e = 0; e < r.elementCount; ++e) {
      if (L.index) ArrayTabbedWriteInteger('S', e, f, S);
      // The last cell of a row is ended by a space rather than by the separator.
      for (int p = 0; p < np; ++p) WriteCell(t, e, p, f, p == np - 1 ? ' ' : S);
      std::fputc('\n', f);
    }
  } else if (nd == 2) {
    const int rows = r.sizes[0];
    const int cols = r.sizes[1];
    // Each parameter gets its own block of rows by columns.
    for (int p = 0; p < np; ++p) {
      if (L.header) WriteTextLine(Label(r.parameterLabels[p]), f);
      if (L.index) {
        std::fputc(S, f);  // above the index column, so each label sits over its column
        for (int j = 0; j < cols; ++j) ArrayTabbedWriteInteger('S', j, f, S);
        std::fputc('\n', f);
      }
      for (int i = 0; i < rows; ++i) {
        if (L.index) ArrayTabbedWriteInteger('S', i, f, S);
        // Elements are stored with the first index fastest, so row i, column j is element i +
        // j·rows: row 1, column 2 of a 3-row array is element 7.
        for (int j = 0; j < cols; ++j) WriteCell(t, i + j * rows, p, f, S);
        std::fputc('\n', f);
      }
    }
  }
  return true;
}

int ArrayTabbedWrite(Part* parts, int partIndex, int inputPin, int layout, int append) {
  int t = 0;
  if (!ArrayFind(parts[partIndex].arraySlots[0], &t) || ArrayDimensionCountAt(t) > 2) return 0;
  std::string name = ArrayFileNameString(parts, partIndex, inputPin);
  std::filesystem::path path;
  std::string why;
  if (!ArrayResolveFileName(ArrayStartupFolder(), name, true, &path, &why)) {
    PartFileRefused(name.c_str());  // said without a box that would hold a run
    return -1;
  }
  ArrayFileSaver saver;
  const bool opened = saver.Open(path, append != 0);
  if (opened) ArrayTabbedFormat(t, layout, saver.file());
  // Success depends on the commit; a failed open or commit posts one error and gives -1.
  if (opened && saver.Commit()) return 1;
  const std::string text = "Can't save the file \"" + name + "\".";
  ArrayPostError(text.c_str());
  return -1;
}
