// The modal "Advanced Logic Table Editor": a grid of 50 rows by 33 pin
// columns with the row names at the left and the pin kinds and names on
// top; the selected cell, row or column is edited through the controls and
// the keys.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "parts/display/display_common.h"
#include "parts/logic/advanced_logic.h"
#include "parts/logic/part_common.h"
#include "core/workspace_window.h"
#include "support/value_colors.h"
#include "support/dialog_common.h"
#include "support/small_dialogs.h"

namespace {

// These ids tie EditorHandler's switches to the controls laid out in the two resources below; the
// viewer uses only kName, kFrame and kCancel.
constexpr int kOk = 1, kCancel = 2, kClear = 3, kName = 10, kRowName = 21, kPinName = 31, kLabel = 41,
              kDescribe = 42, kInput = 51, kOutput = 53, kReference = 54, kFrame = 55, kStartHigh = 58;
// Each cell is 50 by 17 pixels. The row header strip is 50 wide, and the pin header is 34 tall:
// two 17-pixel strips, pin kind above and pin name below.
constexpr int kCellW = 50, kCellH = 17, kRowHeader = 50, kPinHeader = 34;
// The cells scroll under the fixed header strips.
constexpr int kContentW = LOGIC_PINS * kCellW, kContentH = LOGIC_ROWS * kCellH;
// kNavy marks the selection. In the viewer, kRed marks the matched row and a terminal above 2.0,
// and kBlue marks a driven terminal at or below it.
constexpr COLOR kNavy = 0x000080, kCellFill = 0xEEEEEE, kHeaderFill = 0xC0C0C0, kGrey = 0x808080,
                kRed = 0xFF3333, kBlue = 0x6666FF;

// Both label lists are in code order, so the picked list index is the code stored in the table.
const char* const kInputs[5] = {"Don't care", "Low", "High", "Rising Edge", "Falling Edge"};
const char* const kOutputs[5] = {"Don't care", "Low", "High", "Internal", "Int Rev"};

// The viewer is modeless and shows a read-only grid with a Done button. The editor below is run
// modally through PartRunDialog.
XVT_RES_WINDOW_F(LOGIC_TABLE_VIEWER, "Advanced Logic Table Viewer", WRESF_MODELESS, Text(kName, "").W(400),
                 Group(kFrame, "").Size(700, 330), DefButton(kCancel, "Done"));
// The kFrame group only reserves the area over which CreateGrid places the child grid window.
XVT_RES_WINDOW(LOGIC_TABLE_EDITOR, "Advanced Logic Table Editor", Text(kName, "Untitled").W(300),
               Text(40, "Icon Label:"), Edit(kLabel).W(160), Button(kDescribe, "Edit Icon Description...").Inline(),
               Text(20, "Line Name:"), Edit(kRowName).W(90), Text(30, "Pin Name:").SameRow(),
               Edit(kPinName).W(100).SameRow(), Check(kStartHigh, "Pin Starts High").SameRow(), Text(50, "Input:"),
               ListButton(kInput).W(120), Text(52, "Output:").SameRow(), ListButton(kOutput).W(100).SameRow(),
               ListButton(kReference).W(60).SameRow(), Group(kFrame, "").Size(700, 330), DefButton(kOk, "OK"),
               Button(kClear, "Clear"), Button(kCancel, "Cancel"));

// One record backs an editor or a viewer. It is the window data of both the dialog and its grid,
// so either handler reaches the same table and selection.
struct EditorRecord {
  LogicTable table;
  // Both start at -2, which selects nothing and disables every edit control. A -1 row with a
  // column selects that pin's header, and a -1 column with a row selects that row's header.
  int row = -2, column = -2;
  // Set when an existing table is opened. SaveEdited asks for a file name only when it is false or
  // the file name is empty.
  bool existing = false;
  // True while UpdateControls writes the controls, so that EditorHandler ignores the control
  // events those writes raise.
  bool refreshing = false;
  // Preset to Cancel, so closing the window without OK reports Cancel.
  int result = kCancel;
  WINDOW grid = NULL_WIN;
  // Pixel offsets of the view into the 1650 by 850 cell area.
  int hScroll = 0, vScroll = 0;
  // The viewer: the workspace window of its part (found by its window).
  bool viewer = false;
  // owner is the workspace window that opened the viewer, and self is the viewer dialog. Together
  // they let ViewedPart find the part.
  WINDOW owner = NULL_WIN;
  WINDOW self = NULL_WIN;
  std::string title;
};

// The part a viewer shows: the one whose child window it is.
Part* ViewedPart(const EditorRecord& e, int* index = nullptr) {
  // The part is found by a scan for the one whose window is this viewer. It is null once the
  // part's window was cleared or the part is gone.
  Workspace* ws = e.owner ? PartWorkspaceOf(e.owner) : nullptr;
  if (!ws || !e.self) return nullptr;
  for (int i = 0; i < ws->partCount; ++i)
    if (ws->parts[i].window == e.self) {
      if (index) *index = i;
      return &ws->parts[i];
    }
  return nullptr;
}

bool ColumnHasInput(const LogicTable& t, int c) {
  for (int r = 0; r < LOGIC_ROWS; ++r)
    if (t.inputCode[r][c] != 0) return true;
  return false;
}
bool ColumnHasOutput(const LogicTable& t, int c) {
  for (int r = 0; r < LOGIC_ROWS; ++r)
    if (t.outputCode[r][c] != 0) return true;
  return false;
}
// A column counts as referenced when any cell with output code 3 or 4 names it in its reference,
// so a pin read only that way still shows as an input.
bool ColumnIsReference(const LogicTable& t, int c) {
  for (int r = 0; r < LOGIC_ROWS; ++r)
    for (int k = 0; k < LOGIC_PINS; ++k)
      if ((t.outputCode[r][k] == 3 || t.outputCode[r][k] == 4) && t.reference[r][k] == c) return true;
  return false;
}
bool RowHasCode(const LogicTable& t, int r) {
  for (int c = 0; c < LOGIC_PINS; ++c)
    if (t.inputCode[r][c] != 0 || t.outputCode[r][c] != 0) return true;
  return false;
}

// Cell text is input, then ":" if both sides are set, then output, with the zero-based reference
// shown one-based. For example, input 2 with output 3 and reference 4 gives "H:Q5", and an unknown
// code shows "?".
std::string CellText(const LogicTable& t, int r, int c) {
  static const char* const kIn[5] = {"", "L", "H", "/", "\\"};
  static const char* const kOut[5] = {"", "L", "H", "Q", "R"};
  const int in = t.inputCode[r][c], out = t.outputCode[r][c];
  std::string s = in >= 0 && in <= 4 ? kIn[in] : "?";
  const std::string o = out >= 0 && out <= 4 ? kOut[out] : "?";
  if (!s.empty() && !o.empty()) s += ":";
  s += o;
  if (out == 3 || out == 4) s += std::to_string(t.reference[r][c] + 1);
  return s;
}

// Draws the rectangle with a one-pixel black border, filled with the given colour.
void Fill(WINDOW win, const RCT& r, COLOR fill) {
  display::SetTools(win, 1, COLOR_BLACK, fill);
  xvt_dwin_draw_rect(win, &r);
}

// Centres the text on left+25, the middle of a cell, with its baseline 3 pixels above the bottom.
// The colour is reset to black afterwards.
void Text(WINDOW win, const RCT& r, const std::string& s, COLOR colour) {
  xvt_dwin_set_fore_color(win, colour);
  const int w = xvt_dwin_get_text_width(win, s.c_str(), -1);
  xvt_dwin_draw_text(win, r.left + 25 - w / 2, r.bottom - 3, s.c_str(), -1);
  xvt_dwin_set_fore_color(win, COLOR_BLACK);
}

// Cells are drawn first, then the row headers, the pin headers and the corner. The later strips
// paint over any cell scrolled under them, so this order keeps the headers fixed on top.
void PaintGrid(WINDOW win, const EditorRecord& e) {
  const LogicTable& t = e.table;
  const Part* part = e.viewer ? ViewedPart(e) : nullptr;
  // A value of 100 or more in the part's innerPin[0] names row value-100 for red highlighting.
  // Anything smaller gives -1, which matches no row.
  const int matched = part && part->innerPin[0] >= 100 ? part->innerPin[0] - 100 : -1;
  RCT client{};
  xvt_vobj_get_client_rect(win, &client);
  xvt_dwin_clear(win, COLOR_WHITE);
  // Only rows and columns meeting the client area are drawn. For example, vScroll 34 with a client
  // bottom of 300 gives rows 2 through min(49, 334/17=19).
  const int firstRow = e.vScroll / kCellH, lastRow = std::min(LOGIC_ROWS - 1, (e.vScroll + client.bottom) / kCellH);
  const int firstCol = e.hScroll / kCellW, lastCol = std::min(LOGIC_PINS - 1, (e.hScroll + client.right) / kCellW);
  for (int r = firstRow; r <= lastRow; ++r) {
    // The -1 shift and the 18 by 51 rectangles make neighbouring cells share their border lines.
    const int top = kPinHeader + r * kCellH - 1 - e.vScroll;
    for (int c = firstCol; c <= lastCol; ++c) {
      const int left = kRowHeader + c * kCellW - 1 - e.hScroll;
      const RCT cell{top, left, top + 18, left + 51};
      const bool selected = e.row == r && e.column == c;
      Fill(win, cell, selected ? kNavy : !e.viewer ? kCellFill : r == matched ? kRed : kHeaderFill);
      Text(win, cell, CellText(t, r, c), selected ? COLOR_WHITE : COLOR_BLACK);
    }
  }
  for (int r = firstRow; r <= lastRow; ++r) {
    const int top = kPinHeader + r * kCellH - 1 - e.vScroll;
    const RCT head{top, -1, top + 18, kRowHeader};
    const bool rowSelected = e.column == -1 && e.row == r;
    Fill(win, head, rowSelected ? kNavy : r == matched ? kRed : kHeaderFill);
    // Names are not always nul-terminated within their 8 bytes, hence strnlen. An empty name shows
    // the one-based row number.
    const std::string name = t.rowNames[r][0] ? std::string(t.rowNames[r], strnlen(t.rowNames[r], 8)) : std::to_string(r + 1);
    Text(win, head, name, rowSelected ? COLOR_WHITE : RowHasCode(t, r) ? COLOR_BLACK : kGrey);
  }
  for (int c = firstCol; c <= lastCol; ++c) {
    const int left = kRowHeader + c * kCellW - 1 - e.hScroll;
    const RCT kind{-1, left, 16, left + 51};
    COLOR kindFill = kHeaderFill;
    if (part && c < part->terminalCount)
      kindFill = part->term[c].isInput && !part->term[c].driven ? kCellFill : part->term[c].value > 2.0 ? kRed : kBlue;
    Fill(win, kind, kindFill);
    // The kind is "I:O" when the column has both sides, "Out" for outputs only, "In" for inputs or
    // references only, and blank when unused.
    const bool in = ColumnHasInput(t, c) || ColumnIsReference(t, c), out = ColumnHasOutput(t, c);
    Text(win, kind, in && out ? "I:O" : out ? "Out" : in ? "In" : "", COLOR_BLACK);
    const RCT name{16, left, 34, left + 51};
    const bool selected = e.row == -1 && e.column == c;
    Fill(win, name, selected ? kNavy : kHeaderFill);
    std::string label = std::to_string(c + 1);
    if (t.pinNames[c][0]) label += std::string(" - ") + std::string(t.pinNames[c], strnlen(t.pinNames[c], 10));
    while (label.size() > 1 && xvt_dwin_get_text_width(win, label.c_str(), -1) > 51) label.pop_back();
    Text(win, name, label, selected ? COLOR_WHITE : (in || out) ? COLOR_BLACK : kGrey);
  }
  const RCT corner{-1, -1, kPinHeader, kRowHeader};
  Fill(win, corner, kHeaderFill);
  display::SetDefaultTools(win);
}

// The cell area: the grid's client area less the header strips.
void GridView(WINDOW grid, int* width, int* height) {
  // The result is clamped to 0 through the content size, so a tiny window gives 0 and a large one
  // never exceeds the grid.
  RCT r{};
  xvt_vobj_get_client_rect(grid, &r);
  *width = std::clamp(r.right - r.left - kRowHeader, 0, kContentW);
  *height = std::clamp(r.bottom - r.top - kPinHeader, 0, kContentH);
}

// After a resize the offsets are clamped so the view never runs past the content end. For example,
// a 650-pixel view of 1650 allows hScroll up to 1000. The proportion is the visible part.
void SetGridBars(EditorRecord& e) {
  int w = 0, h = 0;
  GridView(e.grid, &w, &h);
  e.hScroll = std::clamp(e.hScroll, 0, kContentW - w);
  e.vScroll = std::clamp(e.vScroll, 0, kContentH - h);
  xvt_sbar_set_range(e.grid, HSCROLL, 0, kContentW);
  xvt_sbar_set_range(e.grid, VSCROLL, 0, kContentH);
  xvt_sbar_set_proportion(e.grid, HSCROLL, w);
  xvt_sbar_set_proportion(e.grid, VSCROLL, h);
  xvt_sbar_set_pos(e.grid, HSCROLL, e.hScroll);
  xvt_sbar_set_pos(e.grid, VSCROLL, e.vScroll);
}

// Lines are 40 pixels; a page is the view less 40 across and less 100 down.
void ScrollGrid(EditorRecord& e, const EVENT* ev, bool vertical) {
  int w = 0, h = 0;
  GridView(e.grid, &w, &h);
  // at aliases the offset being scrolled, so setting it updates the record directly.
  int& at = vertical ? e.vScroll : e.hScroll;
  const int page = vertical ? h - 100 : w - 40;
  int to = at;
  switch (ev->v.scroll.what) {
    case SC_LINE_UP: to -= 40; break;
    case SC_LINE_DOWN: to += 40; break;
    case SC_PAGE_UP: to -= page; break;
    case SC_PAGE_DOWN: to += page; break;
    case SC_THUMB:
    // Thumb events carry the absolute position, which is then clamped like the relative moves.
    case SC_THUMBTRACK: to = ev->v.scroll.pos; break;
    default: return;
  }
  to = std::clamp(to, 0, vertical ? kContentH - h : kContentW - w);
  // An unchanged position skips the bar update and the repaint, for example a line up when already
  // at 0.
  if (to == at) return;
  at = to;
  xvt_sbar_set_pos(e.grid, vertical ? VSCROLL : HSCROLL, at);
  xvt_dwin_invalidate_rect(e.grid, nullptr);
}

// Copies the selected cell, row or pin into the controls and enables only those that apply to the
// kind of selection. The writes are bracketed by refreshing so their control events are not taken
// as user edits.
void UpdateControls(WINDOW dlg, EditorRecord& e) {
  const LogicTable& t = e.table;
  e.refreshing = true;
  DialogSetText(dlg, kLabel, t.iconLabel);
  const bool column = e.row == -1 && e.column >= 0;
  DialogSetEnabled(dlg, kStartHigh, column);
  DialogSetEnabled(dlg, kPinName, column);
  DialogSetText(dlg, kPinName, e.column >= 0 ? std::string(t.pinNames[e.column], strnlen(t.pinNames[e.column], 10)).c_str() : "");
  if (column) xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kStartHigh), t.startHigh[e.column] != 0);
  const bool row = e.column == -1 && e.row >= 0;
  DialogSetEnabled(dlg, kRowName, row);
  DialogSetText(dlg, kRowName, e.row >= 0 ? std::string(t.rowNames[e.row], strnlen(t.rowNames[e.row], 8)).c_str() : "");
  const bool cell = e.row >= 0 && e.column >= 0;
  DialogSetEnabled(dlg, kInput, cell);
  DialogSetEnabled(dlg, kOutput, cell);
  // The reference list applies only to output codes 3 and 4, which are the ones that show a
  // reference.
  DialogSetEnabled(dlg, kReference, cell && (t.outputCode[e.row][e.column] == 3 || t.outputCode[e.row][e.column] == 4));
  if (cell) {
    // Clamping maps an unknown code of -1 to row 0. References are clamped to 0 through 32, the 33
    // list entries.
    xvt_list_set_sel(xvt_win_get_ctl(dlg, kInput), std::clamp(t.inputCode[e.row][e.column], 0, 4), true);
    xvt_list_set_sel(xvt_win_get_ctl(dlg, kOutput), std::clamp(t.outputCode[e.row][e.column], 0, 4), true);
    xvt_list_set_sel(xvt_win_get_ctl(dlg, kReference), std::clamp(t.reference[e.row][e.column], 0, 32), true);
  }
  e.refreshing = false;
  // Focus moves to the name field of a selected pin or row only after refreshing is cleared.
  if (column) DialogSelectField(dlg, kPinName);
  if (row) DialogSelectField(dlg, kRowName);
  if (e.grid) xvt_dwin_invalidate_rect(e.grid, nullptr);
}

// Out-of-range targets are ignored, so the arrows stop at the edges. Moving up from row 0 reaches
// the pin header (row -1), and moving up again is refused.
void Select(WINDOW dlg, EditorRecord& e, int row, int column) {
  if (row < -1 || row >= LOGIC_ROWS || column < -1 || column >= LOGIC_PINS) return;
  e.row = row;
  e.column = column;
  UpdateControls(dlg, e);
}

// The "H" and "L" keys: the level as an input code in an input column, as
// an output code in an output column, swapping sides on a second press.
void LevelKey(EditorRecord& e, int level) {
  LogicTable& t = e.table;
  const int r = e.row, c = e.column;
  const bool in = ColumnHasInput(t, c), out = ColumnHasOutput(t, c);
  if (!out) {
    if (t.inputCode[r][c] == level) {
      t.inputCode[r][c] = 0;
      t.outputCode[r][c] = level;
    } else {
      t.inputCode[r][c] = level;
    }
  } else if (!in) {
    if (t.outputCode[r][c] == level) {
      t.outputCode[r][c] = 0;
      t.inputCode[r][c] = level;
    } else {
      t.outputCode[r][c] = level;
    }
  }
}

// Navigation works from any selection. Enter moves to column 0 of the next row, so from the
// initial -2 it selects pin 1's header. Edit keys act only on a selected cell.
void EditorKey(WINDOW dlg, EditorRecord& e, int key) {
  switch (key) {
    case K_UP: Select(dlg, e, e.row - 1, e.column); return;
    case K_DOWN: Select(dlg, e, e.row + 1, e.column); return;
    case K_RIGHT:
    case K_TAB: Select(dlg, e, e.row, e.column + 1); return;
    case K_LEFT: Select(dlg, e, e.row, e.column - 1); return;
    case K_ENTER: Select(dlg, e, e.row + 1, 0); return;
    default: break;
  }
  if (e.row < 0 || e.column < 0) return;
  LogicTable& t = e.table;
  const int r = e.row, c = e.column;
  switch (key) {
    case K_BS:
    // Backspace and space clear both codes but keep the cell's reference.
    case ' ': t.inputCode[r][c] = t.outputCode[r][c] = 0; break;
    case '/':
    case 'R':
      // Edge inputs are refused in a column with outputs, and pressing an edge already set returns
      // without a repaint.
      if (ColumnHasOutput(t, c) || t.inputCode[r][c] == 3) return;
      t.inputCode[r][c] = 3;
      break;
    case 'F':
    case '\\':
      if (ColumnHasOutput(t, c) || t.inputCode[r][c] == 4) return;
      t.inputCode[r][c] = 4;
      break;
    case 'H':
    case 'h': LevelKey(e, 2); break;
    case 'L':
    case 'l': LevelKey(e, 1); break;
    default: return;
  }
  UpdateControls(dlg, e);
}

// The viewer's grid only paints, scrolls and resizes. Mouse and key events are consumed only in
// the editor.
int32_t GridHandler(WINDOW win, EVENT* ev) {
  auto* e = static_cast<EditorRecord*>(xvt_vobj_get_data(win));
  if (!e) return 0;
  if (ev->type == E_UPDATE) {
    PaintGrid(win, *e);
  } else if (ev->type == E_HSCROLL || ev->type == E_VSCROLL) {
    ScrollGrid(*e, ev, ev->type == E_VSCROLL);
  } else if (ev->type == E_SIZE) {
    SetGridBars(*e);
  } else if (e->viewer) {
    return 0;
  } else if (ev->type == E_MOUSE_DOWN || ev->type == E_MOUSE_DBL) {
    const PNT p = ev->v.mouse.where;
    WINDOW dlg = xvt_vobj_get_parent(win);
    // A click maps through the scroll offsets to a cell. For example, (h 130, v 60) with no
    // scrolling gives row (60-34)/17=1 and column (130-50)/50=1. Rows past 49 are refused by
    // Select.
    const int row = (p.v - kPinHeader + e->vScroll) / kCellH, column = (p.h - kRowHeader + e->hScroll) / kCellW;
    if (p.v >= kPinHeader && p.h >= kRowHeader)
      Select(dlg, *e, row, column);
    else if (p.v >= kPinHeader)
      Select(dlg, *e, row, -1);
    else if (p.h >= kRowHeader && p.v / kCellH - 2 == -1)
      Select(dlg, *e, -1, column);
  } else if (ev->type == E_CHAR) {
    // Keys typed while the grid has focus take the same path as keys sent to the dialog.
    EditorKey(xvt_vobj_get_parent(win), *e, ev->v.chr.ch);
  }
  return 0;
}

// Scrolling restarts at the top left. The grid gets both scroll bars and the record as its data,
// and its bars are set at once because no size event is guaranteed first.
WINDOW CreateGrid(WINDOW dlg, const RCT& frame, EditorRecord* e) {
  e->hScroll = e->vScroll = 0;
  e->grid = xvt_win_create(W_NO_BORDER, &frame, "", 0, dlg, WSF_HSCROLL | WSF_VSCROLL, EM_ALL, GridHandler, e);
  if (e->grid) SetGridBars(*e);
  return e->grid;
}

// A table whose writer text is empty has no codes, and it is refused with a note instead of an
// empty file. A new or unnamed table makes the save ask for a name.
bool SaveEdited(EditorRecord& e) {
  if (FormatLogicTable(e.table).empty()) {
    xvt_dm_post_note("The table has no entries, so there is nothing to save.");
    return false;
  }
  return WriteLogicTable(&e.table, !e.existing || !e.table.fileName[0]);
}

// The extension is dropped from the shown name, so "adder.tbl" shows "Name: adder".
void ShowName(WINDOW dlg, const EditorRecord& e) {
  if (!e.table.fileName[0]) {
    DialogSetText(dlg, kName, e.existing ? "Name: " : "Untitled");
    return;
  }
  std::string name = e.table.fileName;
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  DialogSetText(dlg, kName, ("Name: " + name).c_str());
}

int32_t EditorHandler(WINDOW dlg, EVENT* ev) {
  auto* e = static_cast<EditorRecord*>(xvt_vobj_get_data(dlg));
  if (!e) return 0;
  switch (ev->type) {
    // The lists are filled before UpdateControls selects rows in them. The grid takes the kFrame
    // group's outer rectangle, or 700 by 330 if the group is missing.
    case E_CREATE: {
      ShowName(dlg, *e);
      display::FillList(dlg, kInput, kInputs, 5, 0);
      display::FillList(dlg, kOutput, kOutputs, 5, 0);
      WINDOW refs = xvt_win_get_ctl(dlg, kReference);
      xvt_list_clear(refs);
      // The reference list holds 1 through 33 for the zero-based references 0 through 32.
      for (int k = 1; k <= LOGIC_PINS; ++k) xvt_list_add(refs, -1, std::to_string(k).c_str());
      RCT frame{0, 0, 330, 700};
      if (WINDOW box = xvt_win_get_ctl(dlg, kFrame)) xvt_vobj_get_outer_rect(box, &frame);
      e->grid = CreateGrid(dlg, frame, e);
      UpdateControls(dlg, *e);
      return 0;
    }
    case E_CHAR: EditorKey(dlg, *e, ev->v.chr.ch); return 0;
    case E_CLOSE: DialogEnd(dlg, &e->result, kCancel); return 0;
    case E_CONTROL: break;
    default: return 0;
  }
  LogicTable& t = e->table;
  const int id = ev->v.ctl.id;
  switch (id) {
    // OK ends the dialog only on a successful save. A refused or failed save leaves the editor
    // open.
    case kOk:
      if (SaveEdited(*e)) DialogEnd(dlg, &e->result, kOk);
      return 0;
    case kCancel: DialogEnd(dlg, &e->result, kCancel); return 0;
    // Clear blanks the label, the names, both code grids and the file name, so the next save asks
    // for a name. Start-high flags, references, the description and the selection remain.
    case kClear:
      std::memset(t.iconLabel, 0, sizeof t.iconLabel);
      std::memset(t.pinNames, 0, sizeof t.pinNames);
      std::memset(t.rowNames, 0, sizeof t.rowNames);
      std::memset(t.inputCode, 0, sizeof t.inputCode);
      std::memset(t.outputCode, 0, sizeof t.outputCode);
      t.fileName[0] = '\0';
      UpdateControls(dlg, *e);
      return 0;
    case kDescribe: RunTextDialog(t.description, sizeof t.description); return 0;
    default: break;
  }
  // Every field below writes what the control holds. Those writes are skipped while UpdateControls
  // is filling the controls.
  if (e->refreshing) return 0;
  char text[64];
  switch (id) {
    case kLabel:
      DialogGetText(dlg, kLabel, text, sizeof text);
      // Text is cut to fit its field with the nul: 19 characters for the label, 7 for a row name
      // and 9 for a pin name.
      std::snprintf(t.iconLabel, sizeof t.iconLabel, "%.19s", text);
      break;
    case kRowName:
      // Name edits apply only while the matching header is selected, and they are ignored
      // otherwise.
      if (e->row < 0 || e->column != -1) return 0;
      DialogGetText(dlg, kRowName, text, sizeof text);
      std::snprintf(t.rowNames[e->row], LOGIC_ROW_NAME, "%.7s", text);
      break;
    case kPinName:
      if (e->column < 0 || e->row != -1) return 0;
      DialogGetText(dlg, kPinName, text, sizeof text);
      std::snprintf(t.pinNames[e->column], LOGIC_PIN_NAME, "%.9s", text);
      break;
    case kStartHigh:
      if (e->column < 0 || e->row != -1) return 0;
      // Each click flips the flag, and the box is re-checked to match the stored value.
      t.startHigh[e->column] = !t.startHigh[e->column];
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kStartHigh), t.startHigh[e->column] != 0);
      break;
    case kInput:
    case kOutput:
    case kReference: {
      if (e->row < 0 || e->column < 0) return 0;
      const int sel = display::ListSelection(dlg, id);
      if (sel < 0) return 0;
      (id == kInput ? t.inputCode : id == kOutput ? t.outputCode : t.reference)[e->row][e->column] = sel;
      UpdateControls(dlg, *e);
      return 0;
    }
    default: return 0;
  }
  // Label, name and start-high changes need only a repaint of the grid.
  if (e->grid) xvt_dwin_invalidate_rect(e->grid, nullptr);
  return 0;
}

}  // namespace

// name is both the table to open and, on OK, the buffer that receives the saved file name, cut to
// size. It returns true only when OK saved the table.
bool OpenLogicTableEditor(char* name, int size, bool existing) {
  if (!name || size <= 0) return false;
  auto e = std::make_unique<EditorRecord>();
  ClearLogicTableRecord(&e->table);
  e->existing = existing;
  if (existing && name[0]) {
    // The file name is set before reading because the parser leaves it untouched. An unreadable
    // table is cleared entirely, file name included, and opens as untitled.
    std::snprintf(e->table.fileName, sizeof e->table.fileName, "%s", name);
    if (!ReadLogicTable(name, &e->table)) {
      ClearLogicTableRecord(&e->table);
    }
  }
  PartRunDialog(LOGIC_TABLE_EDITOR, EditorHandler, e.get());
  if (e->result != kOk) return false;
  std::snprintf(name, static_cast<size_t>(size), "%s", e->table.fileName);
  return true;
}

namespace {

// The viewer owns its record, which is freed here on destroy. The part's window is cleared so that
// opening again builds a new viewer.
int32_t ViewerHandler(WINDOW dlg, EVENT* ev) {
  auto* e = static_cast<EditorRecord*>(xvt_vobj_get_data(dlg));
  if (!e) return 0;
  switch (ev->type) {
    case E_CREATE: {
      // self is set at create so that ViewedPart works for paints arriving before
      // xvt_win_create_res returns.
      e->self = dlg;
      DialogSetText(dlg, kName, e->title.c_str());
      RCT frame{0, 0, 330, 700};
      if (WINDOW box = xvt_win_get_ctl(dlg, kFrame)) xvt_vobj_get_outer_rect(box, &frame);
      e->grid = CreateGrid(dlg, frame, e);
      return 0;
    }
    case E_CONTROL:
      if (ev->v.ctl.id == kCancel) xvt_vobj_destroy(dlg);
      return 0;
    case E_CLOSE: xvt_vobj_destroy(dlg); return 0;
    case E_DESTROY:
      if (Part* p = ViewedPart(*e)) p->window = NULL_WIN;
      xvt_vobj_set_data(dlg, nullptr);
      // The grid is destroyed after its viewer: it must not reach the record.
      if (e->grid) xvt_vobj_set_data(e->grid, nullptr);
      delete e;
      return 0;
    default: return 0;
  }
}

}  // namespace

// Opens the viewer for the workspace's popup part, or only raises the one already open. A table
// that cannot be read, or a window that cannot be made, just beeps.
void OpenLogicTableWindow(WINDOW win) {
  Workspace* ws = PartWorkspaceOf(win);
  if (!ws || ws->popupPart < 0 || ws->popupPart >= ws->partCount) return;
  Part& p = ws->parts[ws->popupPart];
  if (p.window) {
    xvt_scr_set_focus_vobj(p.window);
    xvt_vobj_raise(p.window);
    return;
  }
  auto e = std::make_unique<EditorRecord>();
  ClearLogicTableRecord(&e->table);
  e->viewer = true;
  e->owner = win;
  if (!ReadLogicTable(p.name, &e->table)) {
    xvt_scr_beep();
    return;
  }
  std::string name = p.name;
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  char title[512] = {};
  xvt_vobj_get_title(win, title, sizeof title);
  // The title reads "<table name> from <workspace title>", kept to 511 characters.
  e->title = (name + " from " + title).substr(0, 511);
  // Ownership passes to the viewer window, whose destroy handler deletes the record. It is deleted
  // here only if the window was never made.
  EditorRecord* record = e.release();
  WINDOW viewer = xvt_win_create_res(LOGIC_TABLE_VIEWER, xvt_app_task_window(), EM_ALL, ViewerHandler,
                                     record);
  if (!viewer) {
    delete record;
    xvt_scr_beep();
    return;
  }
  // The create event named the window; the part owns it from now on.
  ws->parts[ws->popupPart].window = viewer;
  record->self = viewer;
}

// Returns the grid only when the window's data is a viewer record that belongs to that same
// window, and a null window otherwise.
WINDOW LogicViewerGrid(WINDOW viewer) {
  auto* e = viewer ? static_cast<EditorRecord*>(xvt_vobj_get_data(viewer)) : nullptr;
  return e && e->viewer && e->self == viewer ? e->grid : NULL_WIN;
}

void RefreshLogicViewer(WINDOW viewer) {
  auto* e = viewer ? static_cast<EditorRecord*>(xvt_vobj_get_data(viewer)) : nullptr;
  if (e && e->grid) xvt_dwin_invalidate_rect(e->grid, nullptr);
}

void RegisterLogicTableViewer() { WorkspaceServicesGet().OpenLogicTableWindow = OpenLogicTableWindow; }
