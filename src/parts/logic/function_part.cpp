/*
 * Implements the Function part, a single type whose behaviour comes from a FunctionTable row.
 * choice holds the function id, which FunctionTableRow maps to a row, and choice2 holds the angle
 * mode. The dialog picks a row and a mode: for a new part it stores the row in g_lastRow and calls
 * FunctionAdd; for an existing part it records undo, then changes the id, name and pins.
 * FunctionPropagate evaluates one- or two-input functions, handling arrays through slot 0, and
 * kCoin and kDie draw only on rising edges. FunctionTick makes a new kRandomNumber draw on each
 * tick.
 */
#include "parts/logic/function_part.h"

#include <algorithm>
#include <cstring>

#include "arrays/arraylist.h"
#include "arrays/elementwise.h"
#include "core/part_dialog.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/propagate.h"
#include "core/undo.h"
#include "parts/logic/arithmetic_shared.h"
#include "parts/logic/function_table.h"
#include "parts/logic/logic_family.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

// Dialog control ids of the two list buttons.
constexpr int kFunctionList = 11, kAngleList = 21;
// Function ids, compared with choice, that FunctionPropagate and FunctionTick treat specially.
constexpr int kCoin = 39, kDie = 40, kRandomNumber = 11;

XVT_RES_WINDOW(343, "Advanced Function Settings", Text(10, "Function:"), ListButton(kFunctionList).W(200),
               Text(20, "Angle Mode:"), ListButton(kAngleList).W(120), DefButton(PART_DIALOG_OK, "OK"),
               Button(PART_DIALOG_CANCEL, "Cancel"), Button(PART_DIALOG_DELETE, "Delete"));

// Indexed by choice2, from 0 to 2. The letter is drawn under the function's short name.
const char* const kAngleModes[3] = {"Radians", "Degrees", "Grads"};
const char* const kAngleLetters[3] = {"R", "D", "G"};

// The row a new part gets from the dialog and from FunctionAdd.
int g_lastRow = 0;

// row is a FunctionTable index and mode an angle-mode index. existing is true when a placed part
// is being edited, which shows the Delete button.
struct FunctionDialogRecord {
  int row;
  int mode;
  bool existing;
  int result;
};

const FunctionTableEntry& RowOf(const Part& p) { return FunctionTable[FunctionTableRow(p.choice)]; }

void SetBody(Part& p, int x, int y) {
  p.bodyRect = RCT{y - 30, x - 30, y + 30, x + 30};
  p.boundsRect = RCT{y - 31, x - 41, y + 32, x + 41};
}

// Vertical-first offsets: the left edge is at x-30 and the apex at x+30, filled as a closed shape.
void Triangle(WINDOW win, int x, int y) {
  const PNT pts[] = {{-30, -30}, {30, -30}, {0, 30}};
  PartDrawOffsets(win, x, y, pts, 3, true);
}

// The angle list is filled only for rows with angle set, and a mode is selected only if it is 0 to
// 2. For other rows the list is left empty and disabled.
void FillAngles(WINDOW dlg, const FunctionDialogRecord& r) {
  WINDOW list = xvt_win_get_ctl(dlg, kAngleList);
  xvt_list_clear(list);
  const bool angle = FunctionTable[r.row].angle != 0;
  if (angle) {
    for (const char* m : kAngleModes) xvt_list_add(list, -1, m);
    if (r.mode >= 0 && r.mode < 3) xvt_list_set_sel(list, r.mode, true);
  }
  xvt_vobj_set_enabled(list, angle);
}

int32_t FunctionDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<FunctionDialogRecord*>(xvt_vobj_get_data(dlg));
  if (!r) return 0;
  switch (ev->type) {
    case E_CREATE: {
      WINDOW list = xvt_win_get_ctl(dlg, kFunctionList);
      xvt_list_clear(list);
      for (const FunctionTableEntry& e : FunctionTable) xvt_list_add(list, -1, e.longName);
      xvt_list_set_sel(list, r->row, true);
      xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), r->existing);
      FillAngles(dlg, *r);
      return 0;
    }
    case E_CONTROL:
      if (ev->v.ctl.id == kFunctionList) {
        // Out-of-range selections are ignored; the angle list is rebuilt to suit the chosen row.
        const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, kFunctionList));
        if (sel >= 0 && sel < FUNCTION_TABLE_ROWS) r->row = sel;
        FillAngles(dlg, *r);
        return 0;
      }
      if (ev->v.ctl.id == kAngleList) {
        const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, kAngleList));
        // Any non-negative selection is taken as the mode.
        if (sel >= 0) r->mode = sel;
        return 0;
      }
      break;
    case E_CHAR:
      if (ev->v.chr.ch == K_TAB) {
        // Tab steps to the next row, wrapping from the last row back to 0.
        r->row = (r->row + 1) % FUNCTION_TABLE_ROWS;
        xvt_list_set_sel(xvt_win_get_ctl(dlg, kFunctionList), r->row, true);
        FillAngles(dlg, *r);
        return 0;
      }
      break;
    default: break;
  }
  // Events not handled above, such as the buttons, go to PartDialogButtonEvent, which sets the
  // result.
  PartDialogButtonEvent(dlg, ev, &r->result);
  return 0;
}

void Report(WINDOW win, Part* parts, int count, int i, int pin) {
  if (OutputChanged(parts, i, pin)) PartReportOutput(win, parts, count, i);
}

}  // namespace

int FunctionLastRow() { return g_lastRow; }

// Only 1 or 2 inputs are accepted. For example, with 2 inputs pins 0 and 1 are inputs, pin 2 is
// the output and terminalCount is 3. All three terminal entries are rewritten, and the output's
// held value is reset to 0.
void FunctionSetPins(Part* parts, int i, int inputs) {
  if (inputs != 1 && inputs != 2) return;
  Part& p = parts[i];
  p.terminalCount = inputs + 1;
  p.inputCount = inputs;
  for (int k = 0; k < 3; ++k) {
    p.term[k].isInput = k < inputs ? 1 : 0;
    p.term[k].isOutput = k == inputs ? 1 : 0;
  }
  p.held[inputs] = 0.0;
}

void FunctionAdd(WINDOW win) {
  // g_lastRow is clamped to the table before use.
  const FunctionTableEntry& row = FunctionTable[std::clamp(g_lastRow, 0, FUNCTION_TABLE_ROWS - 1)];
  const int n = PartAppend(win, FUNCTION_TYPE, row.longName);
  if (n < 0) return;
  Part* parts = PartWorkspaceOf(win)->parts;
  FunctionSetPins(parts, n, row.inputs);
  parts[n].choice = row.id;
  // Only angle rows take the saved angle mode; other rows get 0.
  parts[n].choice2 = row.angle ? SettingsGetInt("FUNCTION_ANGLE_MODE", 0) : 0;
  PartFinishCreate(win);
  xvt_win_set_cursor(win, CURSOR_PLACE);
}

// Out-of-range rows are ignored; a valid row becomes the remembered row for later additions.
void FunctionAddByRow(WINDOW win, int row) {
  if (row < 0 || row >= FUNCTION_TABLE_ROWS) return;
  g_lastRow = row;
  FunctionAdd(win);
}

int FunctionDialog(WINDOW win, int i) {
  // A negative i means adding a new part. A non-negative i with no part behind it returns 0.
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  FunctionDialogRecord r{};
  r.existing = p != nullptr;
  r.result = PART_DIALOG_CANCEL;
  r.row = p ? FunctionTableRow(p->choice) : std::clamp(g_lastRow, 0, FUNCTION_TABLE_ROWS - 1);
  r.mode = p ? p->choice2 : SettingsGetInt("FUNCTION_ANGLE_MODE", 0);
  PartRunDialog(343, FunctionDialogHandler, &r);
  // Cancel returns 0. Delete removes a placed part and returns 1 whether or not there was one.
  if (r.result == PART_DIALOG_CANCEL) return 0;
  if (r.result == PART_DIALOG_DELETE) {
    if (p) DeletePart(win, i);
    return 1;
  }
  // On OK, the mode is saved and the row remembered, for edits as well as new parts.
  SettingsSetInt("FUNCTION_ANGLE_MODE", r.mode);
  SettingsSave();
  g_lastRow = r.row;
  if (!p) {
    FunctionAdd(win);
    return 1;
  }
  // Undo is recorded before any change, and p is fetched again afterwards.
  RecordUndo(win);
  p = PartOfWindow(win, i);
  if (!p) return 1;
  PartErase(win, i);
  const FunctionTableEntry& row = FunctionTable[r.row];
  // A name the user typed stays; the function's own name follows the function.
  const char* old = FunctionName(p->choice);
  // For example, a part still named after its old function takes the new function's long name.
  if (old && std::strcmp(p->name, old) == 0) std::snprintf(p->name, sizeof p->name, "%s", row.longName);
  p->choice = row.id;
  p->choice2 = row.angle ? r.mode : 0;
  // Rebuilds the pins for the new input count; a row without angles stores a mode of 0.
  FunctionSetPins(PartWorkspaceOf(win)->parts, i, row.inputs);
  PartRedraw(win, i);
  return 1;
}

void FunctionLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  // The output pin's index equals the row's input count.
  const int n = RowOf(*p).inputs;
  for (int k = 0; k < n; ++k) SetInputTerminalRect(k, n, false, x, y, &p->pinRect[k]);
  SetOutputTerminalRect(x, y, &p->pinRect[n]);
}

void FunctionDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetBody(*p, x, y);
  if (!PartBeginDraw(win, p, clip)) return;
  const FunctionTableEntry& row = RowOf(*p);
  const int pen = PartPenWidth(*p);
  PartSetTools(win, pen, PartFillColor(*p, ValueToColor(p->term[row.inputs].value)));
  Triangle(win, x, y);
  xvt_dwin_draw_text(win, x - 28, y + 5, row.shortName, -1);
  // The mode letter is drawn only for angle rows with a mode from 0 to 2.
  if (row.angle && p->choice2 >= 0 && p->choice2 < 3) xvt_dwin_draw_text(win, x - 26, y + 20, kAngleLetters[p->choice2], -1);
  FunctionLayout(win, i);
  PartDrawTerminals(win, *p, row.inputs + 1, pen);
  PartRestoreTools(win);
}

void FunctionOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  Triangle(win, x, y);
  FunctionLayout(win, i);
  PartOutlineTerminals(win, *p, RowOf(*p).inputs + 1);
}

int FunctionHitTest(WINDOW win, int i, PNT pt) { return ArithmeticHitTest(win, i, pt); }

void FunctionPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  const FunctionTableEntry& row = RowOf(p);
  const int id = p.choice;
  // Only angle rows use FunctionScaleFor; all others use a scale of 1.0.
  const double scale = row.angle ? FunctionScaleFor(row.id, p.choice2) : 1.0;
  double result = NOVALUE;
  if (row.inputs == 1 && (id == kCoin || id == kDie)) {
    double x = 0.0;
    // Below 2.0 counts as low and above 2.0 as high. For example, a stored 0 and a new 5 make a
    // fresh draw, while a stored 5 and a new 5 keep the old output on pin 1.
    if (ReadInputValue(parts, i, 0, &x)) {
      // A new draw at each rising edge only; the edge memory is pin 0's value.
      result = p.term[0].value < 2.0 && x > 2.0 ? EvaluateFunction(id, x, 0.0) : p.term[1].value;
      p.term[0].value = x;
    }
  } else if (row.inputs == 1) {
    if (GetInputValue(parts, i, 0)) {
      const double x = p.term[0].value;
      // An array result is the slot-0 array, or NOVALUE if the array operation fails.
      if (IsArray(x))
        result = ArrayUnaryFunction(x, parts, i, id, scale) ? p.arraySlots[0] : NOVALUE;
      else
        result = EvaluateFunction(id, x, scale);
    }
  } else {
    const bool a = GetInputValue(parts, i, 0);
    const bool b = GetInputValue(parts, i, 1);
    // Both inputs need values; otherwise the result stays NOVALUE.
    if (a && b) {
      const double x = p.term[0].value, y = p.term[1].value;
      if (IsArray(x) || IsArray(y))
        result = ArrayBinaryOp(x, y, parts, i, id, scale) ? p.arraySlots[0] : NOVALUE;
      else
        result = EvaluateFunction2(id, x, y, scale);
    }
  }
  p.term[row.inputs].value = result;
  Report(win, parts, count, i, row.inputs);
}

// Only the kRandomNumber function acts here; every other id returns at once. An input without a
// value leaves the output as it was.
void FunctionTick(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  if (p.choice != kRandomNumber) return;
  double x = 0.0;
  if (!ReadInputValue(parts, i, 0, &x)) return;
  p.term[0].value = x;
  const double r = EvaluateFunction(kRandomNumber, x, 1.0);
  p.held[1] = r;
  p.term[1].value = r;
  // A draw at every tick, equal to the last or not.
  OutputChanged(parts, i, 1);
  // The result of OutputChanged is not used; the report goes out regardless.
  PartReportOutput(win, parts, count, i);
}

// The class is built once from LogicRow. Its create callback maps an id to its table row, and
// TimeDriven is set so that Tick is called.
void RegisterFunctionPart() {
  static const PartClass function = [] {
    PartClass c = LogicRow(FunctionDraw, FunctionLayout, FunctionDialog, FunctionOutline,
                           [](WINDOW win, int id) { FunctionAddByRow(win, FunctionTableRow(id)); },
                           FunctionHitTest, FunctionPropagate);
    c.Tick = [](WINDOW win, Workspace*, Part* parts, int count, int i, double) { FunctionTick(win, parts, count, i); };
    c.TimeDriven = 1;
    c.tickPropagateEval = TickPropagateEval::None;
    return c;
  }();
  // Registered as a one-entry family under FUNCTION_TYPE.
  static const PartFamilyEntry rows[] = {{FUNCTION_TYPE, &function}};
  RegisterPartFamily(rows);
}
