// Delimited array export: an array of one or two dimensions as tab- or
// comma-separated text that spreadsheets read, with an optional header
// block and index column. Files live in the start-up folder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/part.h"

struct ArrayTabbedLayout {
  const char* name;
  bool header;
  bool index;
  char separator;
};

inline constexpr int ARRAY_TABBED_LAYOUTS = 8;
extern const ArrayTabbedLayout ArrayTabbedLayouts[ARRAY_TABBED_LAYOUTS];

// Writes the array in slot 0 under the name ArrayFileName composes from the
// part's name text and inputPin; layouts outside 0..7 write as 7. Nothing
// happens for an empty slot, three or more dimensions, or a name that leaves
// the folder (which is said). With append each write adds a whole block.
// 1 when written, 0 when there was nothing to write, -1 when the name was
// refused or the file could not be written.
int ArrayTabbedWrite(Part* parts, int partIndex, int inputPin, int layout, int append);
// The cell writers: the cell text, then the separator.
void ArrayTabbedWriteDouble(char code, double v, FILE* f, char separator);
void ArrayTabbedWriteInteger(char code, int32_t v, FILE* f, char separator);
void ArrayTabbedWriteText(const char* text, FILE* f, char separator);
// The whole text of the array at tableIndex in a layout (no file).
bool ArrayTabbedFormat(int tableIndex, int layout, FILE* f);
