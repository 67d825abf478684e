/*
 * Turns text of numbers in tab-separated columns into a multi-parameter Double array.
 * DataToArrayParse splits the text into lines and fields and builds a DataTable. DataToArrayReadOp
 * reads the part's file whole, parses it, and copies the table into slot 0 with one parameter per
 * column, attaching header labels as tab-joined parameter labels.
 */
#include "numeric/data_to_array.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/element_access.h"
#include "support/part_files.h"

namespace {

// The lines of the text. Empty lines are left out: a blank line between
// data lines makes no row of zeros.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '\n' && text[k] != '\r') continue;
    if (k > start) lines.push_back(text.substr(start, k - start));
    // A CR LF pair counts as one line end: k steps over the LF.
    if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
    start = k + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Fields are runs of characters that are not blanks, tabs or commas. The line[k] test stops a zero
// byte from matching strchr's terminator.
std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> out;
  size_t k = 0;
  while (k < line.size()) {
    while (k < line.size() && std::strchr(" \t,", line[k]) && line[k]) ++k;
    const size_t start = k;
    while (k < line.size() && !(std::strchr(" \t,", line[k]) && line[k])) ++k;
    if (k > start) out.emplace_back(line.substr(start, k - start));
  }
  return out;
}

}  // namespace

bool DataToArrayParse(std::string_view text, DataTable* out) {
  *out = DataTable{};
  const std::vector<std::string_view> lines = SplitLines(text);
  if (lines.empty()) return true;
  const std::string_view first = lines[0];
  out->header = !first.empty() && first[0] == '\t';
  const std::string_view counted = out->header ? first.substr(1) : first;
  size_t tabs = 0;
  for (char c : counted) tabs += c == '\t';
  if (tabs + 1 > DATA_TO_ARRAY_MAX_COLUMNS) return false;
  out->columns = static_cast<int>(tabs) + 1;
  const auto columns = static_cast<size_t>(out->columns);
  if (out->header) {
    // Header fields are split like data fields, then padded with empty names or cut to the column
    // count.
    std::vector<std::string> names = Fields(first);
    names.resize(columns);
    for (std::string& s : names)
      if (s.size() > 19) s.resize(19);
    out->labels = std::move(names);
  } else {
    out->labels.assign(columns, std::string());
  }
  for (size_t r = out->header ? 1 : 0; r < lines.size(); ++r) {
    // A later line that starts with a tab ends the data.
    if (!lines[r].empty() && lines[r][0] == '\t') break;
    const std::vector<std::string> fields = Fields(lines[r]);
    std::vector<double> row(columns, 0.0);
    // Missing fields stay 0.0 and extra fields are dropped; atof reads each field's leading
    // number.
    for (size_t c = 0; c < columns && c < fields.size(); ++c) row[c] = std::atof(fields[c].c_str());
    out->rows.push_back(std::move(row));
  }
  return true;
}

bool DataToArrayReadOp(Part* parts, int partIndex, int, int outputPin) {
  Part& p = parts[partIndex];
  FILE* f = OpenPartFile(p.name, "rb");
  if (!f) {
    p.term[outputPin].value = NOVALUE;
    if (IsArray(p.arraySlots[0])) ArrayClear(p.arraySlots[0]);
    return false;
  }
  std::string text;
  char buf[65536];
  // Reads the whole file in 64 KiB chunks until fread returns 0.
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  std::fclose(f);
  DataTable table;
  if (!DataToArrayParse(text, &table)) return false;
  // With no lines, the output gets slot 0 as it stands.
  if (table.columns == 0) {
    parts[partIndex].term[outputPin].value = parts[partIndex].arraySlots[0];
    return true;
  }
  if (table.rows.empty()) return false;  // a header alone makes no array
  const auto rows = static_cast<int32_t>(table.rows.size());
  const std::string codes(static_cast<size_t>(table.columns), 'D');
  // One Double parameter per column and one dimension of rows.
  const int t = ArrayPrepareResult(parts, partIndex, table.columns, 1, &rows, codes.c_str(), true, nullptr);
  if (t < 0) return false;
  for (int32_t r = 0; r < rows; ++r)
    for (int c = 0; c < table.columns; ++c)
      ArraySetValue(t, r, c, table.rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
  ArrayChanged(t);
  const double id = ArrayRecordAt(t).id;
  if (table.header) {
    std::string labels;
    for (const std::string& l : table.labels) labels += "\t" + l;
    // Labels are set through the array's id, each preceded by a tab.
    ArraySetParameterLabels(id, labels.c_str());
  }
  parts[partIndex].term[outputPin].value = id;
  return true;
}
