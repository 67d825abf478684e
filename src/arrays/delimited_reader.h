// Delimited text reader: tab-, comma- or other-character-separated values,
// one row per line, into the array in a part's slot 0, either one parameter
// per column or one two-dimension parameter. Files are looked up in the
// start-up folder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/part.h"

inline constexpr int ARRAY_TABBED_MAX_COLUMNS = 100;  // columns as parameters
// The array a file may make: rows are padded to the widest, so its size is
// bounded by the file's own size (32 bytes per byte, 64 MiB at least).
inline constexpr int64_t ARRAY_TABBED_FLOOR_BYTES = int64_t{64} << 20;
inline constexpr int64_t ARRAY_TABBED_BYTES_PER_FILE_BYTE = 32;
int64_t ArrayTabbedReadLimit(int64_t fileBytes);

struct ArrayTabbedReadSettings {
  int mode = 0;            // 0 columns are parameters, 1 two-dimensional data
  char code = 'D';         // element type of every parameter
  int skipLines = 0;       // header lines to skip
  bool tab = true;
  bool comma = false;
  int other = -1;          // one more separator character, or -1
};

// The part's settings: choice (mode), choice2 (type row), setting (lines to
// skip), shorts[0] tab, shorts[1] comma, shorts[9] other separator.
ArrayTabbedReadSettings ArrayTabbedReadSettingsOf(const Part& part);
// Reads the file named by the part's second text (plus the first cell of a
// text array arriving on pin 1) into slot 0; false when the file cannot be
// opened, or when it would make more than 100 columns in mode 0, an array
// beyond the store's cap or beyond what the file's size allows, or an array
// that cannot be had: each refusal is said once, naming the file and the
// limit.
bool ArrayTabbedReaderOp(Part* parts, int partIndex, double inputs[2]);
// The same from an open stream into slot 0 of the part; a refusal sets
// refusal to why.
bool ArrayTabbedReadStream(FILE* f, const ArrayTabbedReadSettings& s, Part* parts, int partIndex,
                           std::string* refusal = nullptr);
