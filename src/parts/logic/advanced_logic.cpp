// Advanced Logic (type 48). The name text is the table's file name, choice2
// the body size; the first inner-pin entry keeps the matched row + 100.
#include "parts/logic/advanced_logic.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "arrays/arraylist.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "parts/display/display_common.h"
#include "parts/logic/logic_family.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/value_colors.h"

namespace {

// Control ids of the selection dialog.
constexpr int kNameList = 5, kEdit = 6, kDescription = 7, kRemove = 9, kBodyList = 11, kNew = 57;
const char* const kBodies[3] = {"Tiny", "Small", "Normal"};
// Half body widths for Tiny, Small and Normal, indexed by choice2.
constexpr int kHalfWidth[3] = {22, 30, 60};

XVT_RES_WINDOW(ADVANCED_LOGIC_DIALOG, "Advanced Logic Selection", GroupBegin(8, "Logic Files"), Text(4, "Name:"),
               ListButton(kNameList).W(180), TextEdit(kDescription).ReadOnly().Size(260, 90),
               Button(kNew, "New...").Inline(), Button(kEdit, "Edit...").Inline(),
               Button(kRemove, "Delete...").Inline(), GroupEnd(), Text(10, "Body:"), ListButton(kBodyList).W(110),
               DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

// Holds the table last chosen with OK, offered when the dialog opens for a new part.
char g_lastChosen[PART_TEXT_SIZE] = "";

// State shared between AdvancedLogicDialog and SelectionHandler through the dialog's data pointer;
// result starts at 2 (cancel) and changes only when a button sets it.
struct SelectionRecord {
  char name[PART_TEXT_SIZE];
  int size;
  bool existing;
  int result;
};

// Counts terminals flagged as outputs or as inputs, with terminalCount clamped to the array size.
int Counted(const Part& p, bool outputs) {
  int n = 0;
  for (int k = 0; k < std::clamp(p.terminalCount, 0, MAX_TERMINALS); ++k) n += outputs ? p.term[k].isOutput : p.term[k].isInput;
  return n;
}

// The body is 16 units high per pin on the busier side; Normal adds 20 above and 10 below for the
// label drawn inside. Example: 3 inputs, 1 output and size 1 give h 48, a body from y-24 to y+24
// and x-30 to x+30, and bounds 15 higher for the label and 11 wider for the pins.
void SetRects(Part& p, int x, int y) {
  const int size = std::clamp(p.choice2, 0, 2);
  const int h = 16 * std::max(Counted(p, false), Counted(p, true));
  const int top = size == 2 ? y - h / 2 - 20 : y - h / 2;
  const int bottom = size == 2 ? y + h / 2 + 10 : y + h / 2;
  p.bodyRect = RCT{top, x - kHalfWidth[size], bottom, x + kHalfWidth[size]};
  p.boundsRect = RCT{top - 15, p.bodyRect.left - 11, bottom + 1, p.bodyRect.right + 11};
}

void ShowPreview(WINDOW dlg, const SelectionRecord& r) {
  DialogSetText(dlg, kDescription, "");
  // Shows nothing for an empty name or a table that cannot be found.
  if (!r.name[0]) return;
  LogicTable* t = FindLogicTable(r.name);
  if (!t) return;
  // The preview rereads the file, so a table changed outside shows as it is.
  LogicTable fresh;
  ClearLogicTableRecord(&fresh);
  if (ReadLogicTable(t->fileName, &fresh)) DialogSetText(dlg, kDescription, fresh.description);
}

// Rebuilds the list from ScanLogicTables and shows each name without its last extension.
void FillNames(WINDOW dlg, SelectionRecord& r, bool force) {
  ScanLogicTables(force);
  WINDOW list = xvt_win_get_ctl(dlg, kNameList);
  xvt_list_clear(list);
  const int n = LogicTableCount();
  for (int k = 0; k < n; ++k) {
    std::string shown = LogicTableName(k);
    const size_t dot = shown.rfind('.');
    if (dot != std::string::npos) shown.resize(dot);
    xvt_list_add(list, -1, shown.c_str());
  }
  // Keeps the current name if it is listed and falls back to the first table when the name is
  // empty. It clears the name when no tables exist; an unlisted name with tables present stays,
  // with nothing selected.
  int sel = FindLogicTableIndex(r.name);
  if (!r.name[0] && n > 0) sel = 0;
  if (sel >= 0) {
    std::snprintf(r.name, sizeof r.name, "%s", LogicTableName(sel));
    xvt_list_set_sel(list, sel, true);
  } else if (n == 0) {
    r.name[0] = '\0';
  }
  // OK and Edit are disabled when there are no tables.
  DialogSetEnabled(dlg, 1, n > 0);
  DialogSetEnabled(dlg, kEdit, n > 0);
  ShowPreview(dlg, r);
}

int32_t SelectionHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<SelectionRecord*>(xvt_vobj_get_data(dlg));
  if (!r) return 0;
  switch (ev->type) {
    case E_CREATE:
      display::FillList(dlg, kBodyList, kBodies, 3, r->size);
      // The Delete button appears only when an existing part is being edited.
      xvt_vobj_set_visible(xvt_win_get_ctl(dlg, 3), r->existing);
      FillNames(dlg, *r, false);
      return 0;
    case E_CHAR:
      // Tab moves to the next table and wraps to the first; an unlisted name gives index -1, so
      // Tab then selects table 0.
      if (ev->v.chr.ch == K_TAB) {
        const int n = LogicTableCount();
        if (n > 0) {
          const int k = (FindLogicTableIndex(r->name) + 1) % n;
          std::snprintf(r->name, sizeof r->name, "%s", LogicTableName(k));
          xvt_list_set_sel(xvt_win_get_ctl(dlg, kNameList), k, true);
          ShowPreview(dlg, *r);
        }
        return 0;
      }
      break;
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case kNameList: {
          const int k = display::ListSelection(dlg, kNameList);
          if (k >= 0 && k < LogicTableCount()) std::snprintf(r->name, sizeof r->name, "%s", LogicTableName(k));
          ShowPreview(dlg, *r);
          return 0;
        }
        case kBodyList: {
          const int k = display::ListSelection(dlg, kBodyList);
          if (k >= 0 && k < 3) r->size = k;
          return 0;
        }
        case kEdit:
          // A saved edit may rename or change tables, so the list is rescanned with force.
          if (OpenLogicTableEditor(r->name, sizeof r->name, true)) FillNames(dlg, *r, true);
          return 0;
        case kNew: {
          // Receives the name the new table was saved under.
          char fresh[256] = {};
          if (OpenLogicTableEditor(fresh, sizeof fresh, false)) {
            std::snprintf(r->name, sizeof r->name, "%s", fresh);
            FillNames(dlg, *r, true);
          }
          return 0;
        }
        case kRemove:
          if (!r->name[0]) return 0;
          // Only the Delete response, RESP_2, goes on to remove the file.
          if (xvt_dm_post_ask("Cancel", "Delete", nullptr,
                              "Are you sure you want to permanently delete Advanced Logic table named \"%s\"",
                              r->name) != RESP_2)
            return 0;
          if (!RemoveLogicTableFile(r->name)) {
            xvt_dm_post_error("Error - file not deleted.");
            return 0;
          }
          // Clearing the name makes FillNames select the first remaining table.
          r->name[0] = '\0';
          FillNames(dlg, *r, true);
          return 0;
        default: break;
      }
      break;
    default: break;
  }
  // Events not handled above, including the OK, Cancel and Delete buttons, go to
  // PartDialogButtonEvent, which sets result.
  PartDialogButtonEvent(dlg, ev, &r->result);
  return 0;
}

// A pin counts only when it is driven and its driving part has a value.
bool DriverHasValue(const Part* parts, int i, int pin) {
  const Part& p = parts[i];
  return p.term[pin].driven && parts[p.term[pin].driverPart].hasValue;
}

}  // namespace

// Decodes innerPin[0], which holds the matched row + 100, so 0 from creation or a failed match
// reads as -1. Example: 102 gives row 2.
int AdvancedLogicMatchedRow(const Part& p) { return p.innerPin[0] >= 100 ? p.innerPin[0] - 100 : -1; }

// Sets terminal flags and counts from the table's columns: inputCount counts inputs and
// inputCount2 outputs. An unknown table leaves the part with no terminals.
void SetLogicPinsFromTable(Part* parts, int i) {
  Part& p = parts[i];
  const LogicTable* t = FindLogicTable(p.name);
  if (!t) {
    p.terminalCount = p.inputCount = p.inputCount2 = 0;
    return;
  }
  p.terminalCount = std::clamp(t->pinCount, 0, LOGIC_PINS);
  p.inputCount = p.inputCount2 = 0;
  for (int c = 0; c < p.terminalCount; ++c) {
    const bool out = LogicColumnIsOutput(*t, c);
    p.term[c].isOutput = out;
    p.term[c].isInput = !out;
    (out ? p.inputCount2 : p.inputCount) += 1;
  }
}

void AdvancedLogicCreate(WINDOW win, const char* tableName, int size) {
  const int n = PartAppend(win, LOGICTABLE_TYPE, tableName);
  if (n < 0) return;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[n];
  p.choice2 = std::clamp(size, 0, 2);
  // Starts with no row matched.
  p.innerPin[0] = 0;
  SetLogicPinsFromTable(ws->parts, n);
  PartFinishCreate(win);
  xvt_win_set_cursor(win, CURSOR_PLACE);
}

// An i below 0 opens the dialog for a new part; a valid i edits that part. Returns 0 on cancel,
// otherwise 1.
int AdvancedLogicDialog(WINDOW win, int i) {
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  SelectionRecord r{};
  r.existing = p != nullptr;
  r.result = 2;
  std::snprintf(r.name, sizeof r.name, "%s", p ? p->name : g_lastChosen);
  // New parts default to the Normal body.
  r.size = p ? std::clamp(p->choice2, 0, 2) : 2;
  PartRunDialog(ADVANCED_LOGIC_DIALOG, SelectionHandler, &r);
  if (r.result == 2) return 0;
  // Delete on a new part removes nothing but still returns 1.
  if (r.result == 3) {
    if (p) DeletePart(win, i);
    return 1;
  }
  std::snprintf(g_lastChosen, sizeof g_lastChosen, "%s", r.name);
  if (!p) {
    AdvancedLogicCreate(win, r.name, r.size);
    return 1;
  }
  // Erases before renaming so the old footprint is cleared, then rebuilds the pins from the new
  // table and lays them out before the redraw.
  PartErase(win, i);
  std::snprintf(p->name, sizeof p->name, "%s", r.name);
  p->choice2 = r.size;
  SetLogicPinsFromTable(PartWorkspaceOf(win)->parts, i);
  AdvancedLogicLayout(win, i);
  PartRedraw(win, i);
  return 1;
}

void AdvancedLogicLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  ScanLogicTables(false);
  FindLogicTable(p->name);
  const int size = std::clamp(p->choice2, 0, 2);
  const int half = kHalfWidth[size];
  const int ins = Counted(*p, false), outs = Counted(*p, true);
  int ki = 0, ko = 0;
  // Inputs stack on the left and outputs on the right, each column centred on y at 16-unit
  // spacing. Example: 3 inputs get centres y-16, y and y+16.
  for (int k = 0; k < std::clamp(p->terminalCount, 0, MAX_TERMINALS); ++k) {
    const bool out = p->term[k].isOutput != 0;
    const int c = out ? y + 16 * ko++ - 8 * (outs - 1) : y + 16 * ki++ - 8 * (ins - 1);
    // Each pin is a 10-by-10 box just outside the body edge on its side.
    p->pinRect[k] = out ? RCT{c - 5, x + half, c + 5, x + half + 10} : RCT{c - 5, x - half - 10, c + 5, x - half};
  }
}

void AdvancedLogicDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetRects(*p, x, y);
  if (!PartClipMeets(clip, p->boundsRect)) return;
  const int n = std::clamp(p->terminalCount, 0, MAX_TERMINALS);
  // The fill follows the first output pin's level; a part with no outputs uses the background
  // colour.
  COLOR fill = BackgroundColor;
  for (int k = 0; k < n; ++k)
    if (p->term[k].isOutput) {
      fill = LogicColor(false, p->term[k].value);
      break;
    }
  const int pen = PartPenWidth(*p);
  // Precedence: no value shows the unused colour, then a short, then the output level.
  PartSetTools(win, pen, !p->hasValue ? UnusedPartColor : p->shorted ? ShortCircuitColor : fill);
  xvt_dwin_draw_rect(win, &p->bodyRect);
  PartRestoreTools(win);
  int leading = 0, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(win, &leading, &ascent, &descent);
  const RCT& b = p->bodyRect;
  const LogicTable* t = FindLogicTable(p->name);
  // Normal size puts the label inside the top of the body; smaller sizes put it above.
  const bool inside = p->choice2 == 2;
  if (t)
    display::DrawCentredText(win, x, inside ? b.top + leading + ascent : b.top - leading - descent, t->iconLabel);
  AdvancedLogicLayout(win, i);
  PartDrawTerminals(win, *p, n, pen);
  PartRestoreTools(win);
  if (t) {
    char label[16];
    for (int k = 0; k < n; ++k) {
      // Labels are table pin names cut to 9 characters, or the 1-based column number when the name
      // is empty. Output labels end 4 units inside the right edge and input labels start 4 units
      // inside the left edge.
      if (k < LOGIC_PINS && t->pinNames[k][0])
        std::snprintf(label, sizeof label, "%.9s", t->pinNames[k]);
      else
        PartFormat(label, sizeof label, "%d", k + 1);
      const RCT& r = p->pinRect[k];
      if (p->term[k].isOutput)
        xvt_dwin_draw_text(win, r.left - 4 - xvt_dwin_get_text_width(win, label, -1), r.bottom, label, -1);
      else
        xvt_dwin_draw_text(win, r.right + 4, r.bottom, label, -1);
    }
  } else {
    display::DrawCentredText(win, x, b.top - leading - descent, "????");
    xvt_dwin_draw_set_pos(win, PNT{static_cast<int16_t>(b.top), static_cast<int16_t>(b.left)});
    xvt_dwin_draw_line(win, PNT{static_cast<int16_t>(b.bottom - 1), static_cast<int16_t>(b.right - 1)});
    xvt_dwin_draw_set_pos(win, PNT{static_cast<int16_t>(b.top), static_cast<int16_t>(b.right - 1)});
    xvt_dwin_draw_line(win, PNT{static_cast<int16_t>(b.bottom - 1), static_cast<int16_t>(b.left)});
  }
}

void AdvancedLogicOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetRects(*p, x, y);
  xvt_dwin_draw_rect(win, &p->bodyRect);
  AdvancedLogicLayout(win, i);
  PartOutlineTerminals(win, *p, std::clamp(p->terminalCount, 0, MAX_TERMINALS));
}

int AdvancedLogicHitTest(WINDOW win, int i, PNT pt) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return 0;
  SetRects(*p, x, y);
  return xvt_rect_has_point(&p->bodyRect, pt) ? 1 : 0;
}

// Each used pin gets a state from its new level and the level left on the pin: for inputs, 1 stays
// low, 3 rises, 2 stays high and 4 falls; outputs get 2 when logically true, otherwise 1. A pin is
// used when some row tests it or some output code 3 or 4 refers to it.
bool EvaluateLogicTable(Part* parts, int i, const LogicTable& table, bool first) {
  Part& p = parts[i];
  const int n = std::clamp(p.terminalCount, 0, MAX_TERMINALS);
  const int rows = std::clamp(table.rowCount, 0, LOGIC_ROWS);
  int state[MAX_TERMINALS] = {};
  bool used[MAX_TERMINALS] = {};
  for (int pin = 0; pin < n; ++pin) {
    const bool old = p.term[pin].value > 2.0;
    for (int r = 0; r < rows && !used[pin]; ++r) used[pin] = table.inputCode[r][pin] != 0;
    for (int r = 0; r < LOGIC_ROWS && !used[pin]; ++r)
      for (int c = 0; c < LOGIC_PINS && !used[pin]; ++c)
        used[pin] = (table.outputCode[r][c] == 3 || table.outputCode[r][c] == 4) && table.reference[r][c] == pin;
    if (!used[pin]) continue;
    if (p.term[pin].isInput) {
      double v = 0.0;
      if (DriverHasValue(parts, i, pin)) v = parts[p.term[pin].driverPart].term[p.term[pin].driverPin].value;
      // Array values count as low.
      if (IsArray(v)) v = 0.0;
      if (v > 2.0)
        state[pin] = old ? 2 : 3;
      else
        state[pin] = old ? 4 : 1;
      // The input's level is normalised to 5.0 or 0.0 so the next evaluation can detect an edge
      // against it.
      p.term[pin].value = (state[pin] == 2 || state[pin] == 3) ? 5.0 : 0.0;
    } else if (p.term[pin].isOutput) {
      state[pin] = IsLogicTrue(false, p.term[pin].value) ? 2 : 1;
    }
  }
  p.innerPin[0] = 0;
  int match = -1;
  // Rows are tried in order and the first whose used pins all meet their input code wins; code 1
  // accepts low or falling, 2 high or rising, 3 only rising, 4 only falling, and other codes
  // accept anything. Example: a pin going from 0 to 5 is state 3 and meets codes 2 and 3.
  for (int r = 0; r < rows && match < 0; ++r) {
    bool ok = true;
    for (int pin = 0; pin < n && ok; ++pin) {
      if (!used[pin]) continue;
      switch (table.inputCode[r][pin]) {
        case 1: ok = state[pin] == 1 || state[pin] == 4; break;
        case 2: ok = state[pin] == 2 || state[pin] == 3; break;
        case 3: ok = state[pin] == 3; break;
        case 4: ok = state[pin] == 4; break;
        default: break;
      }
    }
    if (ok) match = r;
  }
  bool changed = false;
  if (match >= 0) {
    // Every target is computed before any pin is written, so a reference reads the level from
    // before this row applied.
    double next[MAX_TERMINALS];
    for (int pin = 0; pin < n; ++pin) {
      const int code = table.outputCode[match][pin];
      const int ref = table.reference[match][pin];
      const bool refOk = ref >= 0 && ref < MAX_TERMINALS;
      // Output code 1 gives 0.0 and 2 gives 5.0; 3 copies the referenced pin's value and 4 passes
      // its truth through XorLogicValue. A bad reference or any other code gives 2.0, and code 0
      // leaves the pin untouched below.
      switch (code) {
        case 1: next[pin] = 0.0; break;
        case 2: next[pin] = 5.0; break;
        case 3: next[pin] = refOk ? p.term[ref].value : 2.0; break;
        case 4: next[pin] = refOk ? XorLogicValue(true, IsLogicTrue(false, p.term[ref].value)) : 2.0; break;
        default: next[pin] = 2.0; break;
      }
    }
    for (int pin = 0; pin < n; ++pin) {
      if (table.outputCode[match][pin] == 0) continue;
      const double now = p.term[pin].value;
      // NaN compares unequal, so a NaN on either side counts as a change.
      if (next[pin] != now || std::isnan(next[pin]) || std::isnan(now)) {
        p.term[pin].value = next[pin];
        changed = true;
      }
      p.held[pin] = p.term[pin].value;
    }
    p.innerPin[0] = match + 100;
  } else if (first) {
    for (int pin = 0; pin < n; ++pin) {
      p.term[pin].value = pin < LOGIC_PINS && table.startHigh[pin] ? 5.0 : 0.0;
      p.held[pin] = p.term[pin].value;
    }
  }
  return changed;
}

// Returns at once unless the table exists and at least one input has a valued driver. The first
// evaluation, while hasValue is 0, publishes the outputs even when nothing changed.
void AdvancedLogicPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  ScanLogicTables(false);
  const LogicTable* t = FindLogicTable(p.name);
  if (!t) return;
  bool anyDriven = false;
  for (int k = 0; k < std::clamp(p.terminalCount, 0, MAX_TERMINALS) && !anyDriven; ++k)
    anyDriven = p.term[k].isInput && DriverHasValue(parts, i, k);
  if (!anyDriven) return;
  const bool first = !p.hasValue;
  const bool changed = EvaluateLogicTable(parts, i, *t, first);
  if (p.window) {
    // The per-type doubles keep the levels the viewer last showed.
    bool differ = false;
    for (int k = 0; k < std::clamp(p.terminalCount, 0, 32); ++k)
      differ |= LogicLevelsDiffer(p.term[k].value, p.state[k]);
    // The open viewer is redrawn only when some pin's level differs from the stored one.
    if (differ) RefreshLogicViewer(p.window);
    for (int k = 0; k < std::clamp(p.terminalCount, 0, 32); ++k) p.state[k] = p.term[k].value;
  }
  if (!changed && !first) return;
  p.hasValue = 1;
  // Each output pin is announced through OutputChanged before the circuit is settled.
  for (int k = 0; k < std::clamp(p.terminalCount, 0, MAX_TERMINALS); ++k)
    if (p.term[k].isOutput) OutputChanged(parts, i, k);
  p.hasValue = 1;
  SettleAfterChange(win, parts, count, i);
}

void RegisterAdvancedLogicPart() {
  // The create entry opens the dialog with -1, so a part is made only when a table is chosen with
  // OK.
  static const PartClass row =
      LogicRow(AdvancedLogicDraw, AdvancedLogicLayout, AdvancedLogicDialog, AdvancedLogicOutline,
               [](WINDOW win, int) { AdvancedLogicDialog(win, -1); }, AdvancedLogicHitTest, AdvancedLogicPropagate);
  static const PartFamilyEntry rows[] = {{LOGICTABLE_TYPE, &row}};
  RegisterPartFamily(rows);
  RegisterLogicTableViewer();
}
