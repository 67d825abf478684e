// Delimited text reader: tab-, comma- or other-character-separated values,
// one row per line, into the array in a part's slot 0, either one parameter
// per column or one two-dimension parameter. Files are looked up in the
// start-up folder.
#pragma once

#include <cstdio>

#include "core/part.h"

inline constexpr int ARRAY_TABBED_MAX_COLUMNS = 100;  // columns as parameters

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
// opened, has more than 100 columns in mode 0 or needs an array beyond the
// store's cap.
bool ArrayTabbedReaderOp(Part* parts, int partIndex, double inputs[2]);
// The same from an open stream into slot 0 of the part.
bool ArrayTabbedReadStream(FILE* f, const ArrayTabbedReadSettings& s, Part* parts, int partIndex);
