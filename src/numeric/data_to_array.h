// Text files of numbers in columns read into one multi-parameter array: a
// column per field of the first line, a row per line, parameter labels from
// a header line that begins with a tab.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/part.h"

inline constexpr int DATA_TO_ARRAY_MAX_COLUMNS = 32;

struct DataTable {
  int columns = 0;                  // 0: the text holds no line
  bool header = false;
  std::vector<std::string> labels;  // one per column, at most 19 characters
  std::vector<std::vector<double>> rows;
};

// Lines end at LF, CR LF or a lone CR; a last line without a line end is a
// line too, and empty lines are skipped. The first line fixes the columns: its tabs plus one (a header's
// leading tab not counted). Rows follow it (or start with it, without a
// header) up to the end or the next line that begins with a tab; fields
// split at runs of blanks, tabs and commas; a field's leading number, 0.0
// when it has none or is missing. False when there are more than 32 columns.
bool DataToArrayParse(std::string_view text, DataTable* out);

// Reads the file named by the part's name text into slot 0 (Double
// parameters, one dimension of rows) and puts its id on outputPin. A file
// that does not open puts NOVALUE there, clears the kept array and fails; a
// file without lines leaves the array and succeeds.
bool DataToArrayReadOp(Part* parts, int partIndex, int inputPin, int outputPin);
