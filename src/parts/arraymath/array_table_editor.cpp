// The table editor: a modal window in which the values of a small array
// are typed as lines of text (one line per row, one column per parameter,
// or one parameter in two dimensions), with the shape, the column types
// and the labels, and saved as an array file of the Funcgen folder.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "arrays/array_file.h"
#include "arrays/arraylist.h"
#include "arrays/table_buffers.h"
#include "parts/arraymath/array_table_parts.h"
#include "parts/logic/part_common.h"
#include "support/array_label_edit.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "toolkit/xvt_res.h"

// The handler reaches the type lists as 60 + k and the column headers as 20 + k, so the ten of
// each here have to cover every column k below TABLE_COLUMNS.
XVT_RES_WINDOW(4948, "Array Table", Text(4, "Name:"), Edit(5).W(220), Button(6, "Edit Labels...").SameRow(),
               ListButton(42).W(220), Text(59, "Type:"), ListButton(60).W(70).SameRow(),
               ListButton(61).W(70).SameRow(), ListButton(62).W(70).SameRow(), ListButton(63).W(70).SameRow(),
               ListButton(64).W(70).SameRow(), ListButton(65).W(70).SameRow(), ListButton(66).W(70).SameRow(),
               ListButton(67).W(70).SameRow(), ListButton(68).W(70).SameRow(), ListButton(69).W(70).SameRow(),
               Text(10, "Index").W(40), Text(20, "").W(70).SameRow(), Text(21, "").W(70).SameRow(),
               Text(22, "").W(70).SameRow(), Text(23, "").W(70).SameRow(), Text(24, "").W(70).SameRow(),
               Text(25, "").W(70).SameRow(), Text(26, "").W(70).SameRow(), Text(27, "").W(70).SameRow(),
               Text(28, "").W(70).SameRow(), Text(29, "").W(70).SameRow(), TextEdit(40).W(40).H(300).NoWrap().ReadOnly(),
               TextEdit(7).W(740).H(300).NoWrap().SameRow(), VScroll(32).H(300).SameRow(), DefButton(1, "OK"),
               Button(2, "Cancel").SameRow(), Button(3, "Clear").SameRow());

namespace {

// The whole-number cell's empty marker, set by ClearCells and returned for an empty or unreadable
// cell.
constexpr int kLong = ARRAY_LONG_NOVALUE;

// 'D' and 'F' cells live in doubles, 's', 't' and 'u' in texts, and every other code in longs.
bool IsDoubleCode(char c) { return c == 'D' || c == 'F'; }
bool IsTextCode(char c) { return c == 's' || c == 't' || c == 'u'; }
// Only called for text codes; 's' holds 15 characters, 't' 31 and 'u' 63.
int TextWidth(char c) { return c == 's' ? 15 : c == 't' ? 31 : 63; }

// Separators for number cells only; text cells end at a tab alone, so they may hold spaces and
// commas.
bool IsSeparator(char c) { return c == '\t' || c == ' ' || c == ','; }

// In two dimensions the count is the columns found in use, in one dimension the parameter count.
int ColumnCount(const ArrayTableBuffer& b) { return b.dimensions == 2 ? b.columns : b.parameters; }
// All columns of a two-dimensional table share the first code.
char CodeOf(const ArrayTableBuffer& b, int column) { return b.dimensions == 2 ? b.codes[0] : b.codes[column]; }

bool CellEmpty(const ArrayTableBuffer& b, int column, int row) {
  const char c = CodeOf(b, column);
  if (IsDoubleCode(c)) return b.doubles[column][row] == NOVALUE;
  if (IsTextCode(c)) return b.texts[column][row][0] == '\0';
  return b.longs[column][row] == kLong;
}

// Empty cells give "", so they show as nothing between tabs.
std::string FormatCell(const ArrayTableBuffer& b, int column, int row) {
  if (CellEmpty(b, column, row)) return {};
  char buf[TABLE_TEXT + 8];
  switch (CodeOf(b, column)) {
    // 'D' prints up to 15 significant digits, 'F' the six of %g.
    case 'D': FormatTableDouble(buf, sizeof buf, b.doubles[column][row]); break;
    case 'F': FormatTableSingle(buf, sizeof buf, b.doubles[column][row]); break;
    case 's':
    case 't':
    case 'u': return b.texts[column][row];
    default: FormatTableLong(buf, sizeof buf, b.longs[column][row]); break;
  }
  return buf;
}

void RefreshHeaders(WINDOW win, ArrayTableBuffer& b) {
  // Set while titles and enabled states change, so the handler ignores the control events that
  // follow.
  b.refreshing = true;
  if (WINDOW t = xvt_win_get_ctl(win, 10)) xvt_vobj_set_title(t, b.dimensionLabels[0][0] ? b.dimensionLabels[0] : "Index");
  for (int k = 0; k < TABLE_COLUMNS; ++k) {
    char text[48] = {};
    // In one dimension, headers past the parameter count stay empty.
    if (b.dimensions == 1) {
      if (k < b.parameters) {
        if (b.parameterLabels[k][0]) PartFormat(text, sizeof text, "%s", b.parameterLabels[k]);
        else PartFormat(text, sizeof text, "Param %d", k);
      }
    } else if (b.dimensionLabels[1][0]) {
      // In two dimensions every column is numbered under the second dimension's label, or "dim0"
      // without one, such as "dim0:3".
      PartFormat(text, sizeof text, "%s:%d", b.dimensionLabels[1], k);
    } else {
      PartFormat(text, sizeof text, "dim0:%d", k);
    }
    if (WINDOW t = xvt_win_get_ctl(win, 20 + k)) xvt_vobj_set_title(t, text);
    // In two dimensions parameters is 1, so only the first type list stays enabled.
    if (WINDOW l = xvt_win_get_ctl(win, 60 + k)) xvt_vobj_set_enabled(l, k < b.parameters);
  }
  b.refreshing = false;
}

void ClearCells(ArrayTableBuffer& b) {
  // Every cell of every column becomes empty; codes, labels and shape are left as they are.
  for (int k = 0; k < TABLE_COLUMNS; ++k) {
    for (int r = 0; r < TABLE_POINTS; ++r) {
      b.doubles[k][r] = NOVALUE;
      b.longs[k][r] = kLong;
      b.texts[k][r][0] = '\0';
    }
  }
  b.rows = 0;
  b.columns = 0;
}

constexpr int kValues = 7, kIndex = 40, kBar = 32;

// The value text scrolled (by keys, typing or the bar): the bar and the row
// numbers follow it.
void ScrollCallback(TXEDIT, int origin, int range, void* data) {
  // data is the editor window given when the callback was registered.
  const WINDOW win = static_cast<WINDOW>(data);
  const WINDOW bar = xvt_win_get_ctl(win, kBar);
  if (!bar) return;
  // A range or origin of 65535 or more leaves the bar as it is.
  if (range < 65535) xvt_sbar_set_range(bar, HVSCROLL, 0, range);
  if (origin < 65535) {
    xvt_sbar_set_pos(bar, HVSCROLL, origin);
    // The row numbers scroll to the same first line so they stay beside their rows.
    if (TXEDIT index = xvt_win_get_tx(win, kIndex)) xvt_tx_set_first_line(index, origin);
  }
}

int32_t EditorHandler(WINDOW win, EVENT* ev) {
  auto* b = static_cast<ArrayTableBuffer*>(xvt_vobj_get_data(win));
  if (!b) return 0;
  const TXEDIT values = xvt_win_get_tx(win, 7);
  switch (ev->type) {
    case E_CREATE: {
      // Set while the controls are filled, so their events are ignored.
      b->refreshing = true;
      WINDOW name = xvt_win_get_ctl(win, 5);
      xvt_vobj_set_title(name, b->name.c_str());
      xvt_ctl_set_text_sel(name, 0, 32767);
      WINDOW shape = xvt_win_get_ctl(win, 42);
      // Entry k - 1 is k parameters in one dimension, and the two-dimensional entry follows them;
      // the selection below and the sel == 10 test rely on this order.
      xvt_list_add(shape, -1, "1 Parameter in 1 Dimension");
      for (int k = 2; k <= TABLE_COLUMNS; ++k) {
        char text[48];
        PartFormat(text, sizeof text, "%d Parameters in 1 Dimension", k);
        xvt_list_add(shape, -1, text);
      }
      xvt_list_add(shape, -1, "1 Parameter in 2 Dimensions");
      xvt_list_set_sel(shape, b->dimensions == 2 ? 10 : b->parameters - 1, true);
      for (int k = 0; k < TABLE_COLUMNS; ++k) {
        WINDOW list = xvt_win_get_ctl(win, 60 + k);
        for (int t = 0; t < 9; ++t) {
          xvt_list_add(list, -1, ArrayTypeTable[t].shortName);
          // A code not in the first nine types leaves that list without a selection.
          if (ArrayTypeTable[t].code == b->codes[k]) xvt_list_set_sel(list, t, true);
        }
      }
      RefreshHeaders(win, *b);
      // Registered before the text is set, so filling the text already moves the bar.
      xvt_tx_set_scroll_callback(values, ScrollCallback, win);
      ArrayTableFillText(values, *b);
      ArrayTableFillIndex(xvt_win_get_tx(win, kIndex), values);
      if (WINDOW bar = xvt_win_get_ctl(win, kBar)) {
        xvt_sbar_set_range(bar, HVSCROLL, 0, TABLE_POINTS);
        // The proportion is kept at least 1.
        xvt_sbar_set_proportion(bar, HVSCROLL, std::max(1, xvt_tx_get_view_height(values) / 16));
      }
      b->refreshing = false;
      break;
    }
    case E_UPDATE:
      xvt_dwin_clear(win, static_cast<COLOR>(xvt_vobj_get_attr(NULL_WIN, ATTR_BACK_COLOR)));
      break;
    case E_CLOSE: xvt_vobj_destroy(win); break;
    case E_CONTROL: {
      // Events caused by the editor setting its own controls are skipped.
      if (b->refreshing) break;
      const int id = ev->v.ctl.id;
      if (id == 1) {
        if (b->name.empty()) {
          xvt_dm_post_note("Please enter a file name.");
          break;
        }
        // A name the caller cannot hold whole is refused, never cut.
        if (b->name.size() + 4 >= b->nameRoom) {
          xvt_dm_post_error("File name - too long.");
          break;
        }
        // A cell that is not a number keeps the window open: it would be
        // saved as a number the user never typed.
        const std::string note = ArrayTableParseText(values, *b);
        // The parse has already written into the buffer even when it returns a note.
        if (!note.empty()) {
          xvt_dm_post_error("%s", note.c_str());
          break;
        }
        // EditArrayTable reads result once the window has closed.
        b->result = 1;
        xvt_vobj_destroy(win);
      } else if (id == 2) {
        b->result = 2;
        xvt_vobj_destroy(win);
      } else if (id == 3) {
        // Clear empties cells and name but keeps the shape, types and labels.
        ClearCells(*b);
        b->name.clear();
        b->refreshing = true;
        ArrayTableFillText(values, *b);
        ArrayTableFillIndex(xvt_win_get_tx(win, kIndex), values);
        xvt_vobj_set_title(xvt_win_get_ctl(win, 5), "");
        b->refreshing = false;
      } else if (id == 5) {
        char text[PART_TEXT_SIZE] = {};
        // The name is taken on each edit, cut to PART_TEXT_SIZE.
        xvt_vobj_get_title(xvt_win_get_ctl(win, 5), text, sizeof text);
        b->name = text;
      } else if (id == 6) {
        char* params[TABLE_COLUMNS];
        char* dims[2] = {b->dimensionLabels[0], b->dimensionLabels[1]};
        for (int k = 0; k < TABLE_COLUMNS; ++k) params[k] = b->parameterLabels[k];
        // The labels are edited in place through pointers into the buffer, then the headers show
        // them.
        EditParameterNamesDialog(b->parameters, b->dimensions, params, dims);
        RefreshHeaders(win, *b);
      } else if (id == kValues) {
        // Any change to the value text redraws the row numbers.
        ArrayTableFillIndex(xvt_win_get_tx(win, kIndex), values);
      } else if (id == kBar) {
        DialogScrollText(win, kValues, ev);
      } else if (id == 42) {
        const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(win, 42));
        // Changing the shape keeps the cells; only the headers and type lists follow.
        if (sel == 10) {
          b->parameters = 1;
          b->dimensions = 2;
        } else if (sel >= 0) {
          b->parameters = sel + 1;
          b->dimensions = 1;
        }
        RefreshHeaders(win, *b);
      } else if (id >= 60 && id < 60 + TABLE_COLUMNS) {
        const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(win, id));
        // A selection outside the nine types is ignored.
        if (sel >= 0 && sel < 9) b->codes[id - 60] = ArrayTypeTable[sel].code;
      }
      break;
    }
    default: break;
  }
  return 0;
}

}  // namespace

void FormatTableDouble(char* out, int size, double v) { PartFormat(out, size, "%.15g", v); }
void FormatTableSingle(char* out, int size, double v) { PartFormat(out, size, "%g", v); }
void FormatTableLong(char* out, int size, int32_t v) { PartFormat(out, size, "%ld", static_cast<long>(v)); }

double ParseTableDouble(const char* line, int* position, NumberText* bad) {
  const int start = *position;
  int k = start;
  while (line[k] && !IsSeparator(line[k])) ++k;
  const std::string cell(line + start, line + k);
  *position = line[k] ? k + 1 : k;
  // An empty cell is NOVALUE without touching *bad; only text that fails to read sets it.
  if (cell.empty()) return NOVALUE;
  double v = 0.0;
  const NumberText reading = ReadNumberText(cell.c_str(), &v);
  if (reading == NumberText::Number) return v;
  if (bad) *bad = reading;
  return NOVALUE;
}

int32_t ParseTableLong(const char* line, int* position, NumberText* bad) {
  const int start = *position;
  int k = start;
  while (line[k] && !IsSeparator(line[k])) ++k;
  const std::string cell(line + start, line + k);
  *position = line[k] ? k + 1 : k;
  // An empty cell is kLong without touching *bad; only text that fails to read sets it.
  if (cell.empty()) return kLong;
  int32_t v = 0;
  const NumberText reading = ReadWholeNumberText(cell.c_str(), &v);
  if (reading == NumberText::Number) return v;
  if (bad) *bad = reading;
  return kLong;
}

std::string ParseTableText(const char* line, int* position, int width) {
  const int start = *position;
  int k = start;
  while (line[k] && line[k] != '\t') ++k;
  std::string cell(line + start, line + k);
  *position = line[k] ? k + 1 : k;
  if (static_cast<int>(cell.size()) > width) cell.resize(static_cast<size_t>(width));
  return cell;
}

std::string ArrayTableText(const ArrayTableBuffer& b) {
  std::string text;
  const int columns = ColumnCount(b);
  // Always TABLE_POINTS lines joined by newlines; lines past rows are empty.
  for (int r = 0; r < TABLE_POINTS; ++r) {
    if (r < b.rows) {
      for (int k = 0; k < columns; ++k) {
        if (k > 0) text += '\t';
        text += FormatCell(b, k, r);
      }
    }
    if (r < TABLE_POINTS - 1) text += '\n';
  }
  return text;
}

void ArrayTableFillText(TXEDIT values, const ArrayTableBuffer& b) { xvt_tx_set_text(values, ArrayTableText(b).c_str()); }

std::string ArrayTableRowNumbers(const std::string& text) {
  std::string numbers;
  int row = 0, line = 0;
  size_t at = 0;
  for (;;) {
    // For "1\n\n2" the result is "0\n\n1": the empty middle line has no number, and the third line
    // is row 1.
    size_t nl = text.find('\n', at);
    const bool last = nl == std::string::npos;
    if (last) nl = text.size();
    // Only the first lines are read; an empty line becomes no row.
    if (nl > at && line < TABLE_POINTS && row < TABLE_POINTS) numbers += std::to_string(row++);
    if (last) break;
    numbers += '\n';
    at = nl + 1;
    ++line;
  }
  return numbers;
}

void ArrayTableFillIndex(TXEDIT index, TXEDIT values) {
  // Without an index text nothing is done.
  if (!index) return;
  xvt_tx_set_text(index, ArrayTableRowNumbers(xvt_tx_get_text(values)).c_str());
  xvt_tx_set_first_line(index, xvt_tx_get_first_line(values));
}

std::string ArrayTableParseLines(const std::string& text, ArrayTableBuffer& b) {
  // Two dimensions read every possible column of a line; one dimension reads one per parameter.
  const int columns = b.dimensions == 2 ? TABLE_COLUMNS : b.parameters;
  std::string note;
  int row = 0;
  size_t at = 0;
  // Ends after TABLE_POINTS lines, TABLE_POINTS rows, or once the text is used up; a final line
  // with no newline sets at past the end.
  for (int line = 0; line < TABLE_POINTS && at <= text.size() && row < TABLE_POINTS; ++line) {
    size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    const std::string s = text.substr(at, nl - at);
    at = nl + 1;
    // An empty line is no row, but a line of only spaces is a row of empty cells.
    if (s.empty()) continue;
    int pos = 0;
    for (int k = 0; k < columns; ++k) {
      const char c = b.dimensions == 2 ? b.codes[0] : b.codes[k];
      const int start = pos;
      NumberText bad = NumberText::Number;
      // Each cell is written, and a cell that does not read is written as empty; columns missing
      // from a line read as empty.
      if (IsDoubleCode(c)) b.doubles[k][row] = ParseTableDouble(s.c_str(), &pos, &bad);
      else if (IsTextCode(c))
        std::snprintf(b.texts[k][row], TABLE_TEXT, "%s", ParseTableText(s.c_str(), &pos, TextWidth(c)).c_str());
      else b.longs[k][row] = ParseTableLong(s.c_str(), &pos, &bad);
      // Only the first cell that does not read gives the note.
      if (bad != NumberText::Number && note.empty()) {
        std::string cell = s.substr(static_cast<size_t>(start), static_cast<size_t>(pos - start));
        // The shown cell loses its trailing separator and is cut at 40 characters plus "...".
        if (!cell.empty() && IsSeparator(cell.back())) cell.pop_back();
        if (cell.size() > 40) cell = cell.substr(0, 40) + "...";
        // Counted as the row numbers beside the text and the headers count.
        note = "Row " + std::to_string(row) + ", column " + std::to_string(k) + ": " +
               NumberTextRefusal(cell, bad, !IsDoubleCode(c));
      }
    }
    ++row;
  }
  // Rows past this count keep older values but lie outside the saved size.
  b.rows = row;
  if (b.dimensions == 2) {
    b.columns = 0;
    for (int k = 0; k < TABLE_COLUMNS; ++k)
      for (int r = 0; r < row; ++r)
        if (!CellEmpty(b, k, r)) b.columns = k + 1;
  }
  return note;
}

std::string ArrayTableParseText(TXEDIT values, ArrayTableBuffer& b) {
  return ArrayTableParseLines(xvt_tx_get_text(values), b);
}

bool EditArrayTable(char* name, int size, short load) {
  // The buffer is allocated for this call and dropped on return.
  auto b = std::make_unique<ArrayTableBuffer>();
  // A negative size counts as no room, so OK refuses every name.
  b->nameRoom = static_cast<size_t>(std::max(size, 0));
  ClearCells(*b);
  for (char& c : b->codes) c = 'D';
  if (load) {
    b->name = name;
    int sizes[2] = {};
    char* dims[2] = {b->dimensionLabels[0], b->dimensionLabels[1]};
    char* params[TABLE_COLUMNS];
    for (int k = 0; k < TABLE_COLUMNS; ++k) params[k] = b->parameterLabels[k];
    const std::string file = std::string(name) + ".arr";
    // The file is read in the shape it was saved with, up to TABLE_POINTS rows.
    if (ArrayFileReadBuffers(file.c_str(), TABLE_POINTS, &b->parameters, &b->dimensions, sizes, b->doubles,
                             b->longs, b->texts, dims, params, b->codes)) {
      b->rows = sizes[0];
      b->columns = b->dimensions == 2 ? sizes[1] : 0;
    } else {
      // A file that does not read opens as a new table, "Untitled", with cleared cells and 'D'
      // types.
      load = 0;
      ClearCells(*b);
      for (char& c : b->codes) c = 'D';
    }
  }
  if (!load) {
    b->name = "Untitled";
    b->parameters = 1;
    b->dimensions = 1;
  }
  xvt_win_create_res(4948, xvt_app_task_window(), EM_ALL, EditorHandler, b.get());
  // Cancel or close leaves the caller's name untouched.
  if (b->result != 1) return false;
  std::string file = b->name + ".arr";
  // The OK check on nameRoom means the name with ".arr" fits size here.
  std::snprintf(name, static_cast<size_t>(size), "%s", file.c_str());
  const int sizes[2] = {b->rows, b->columns};
  const char* dims[2] = {b->dimensionLabels[0], b->dimensionLabels[1]};
  const char* params[TABLE_COLUMNS];
  for (int k = 0; k < TABLE_COLUMNS; ++k) params[k] = b->parameterLabels[k];
  // A failed write is reported on both channels, yet the call still returns true with the name
  // set.
  if (!ArrayFileWriteBuffers(file.c_str(), sizes, b->parameters, b->dimensions, b->doubles, b->longs, b->texts,
                             dims, params, b->codes)) {
    ArraySaveFailed(file);
    xvt_dm_post_error("Couldn't write file %s", file.c_str());
  }
  return true;
}
