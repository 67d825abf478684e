/*
 * Provides shared machinery for array parts described by an ArrayShellRow: pin flags and counts,
 * geometry moved to the part's point, drawing, hit testing, a settings dialog and propagate
 * helpers. A row gives either fixed pin corners or a geometry callback, and may add counted pins
 * after the fixed ones from a field or a function. The dialog copies part fields into a
 * ShellDialogValues record and lets each control edit its slot. On OK it saves settings keys,
 * creates the part when placing, writes the fields back, then calls dialogStore and afterOk. The
 * propagate helpers snapshot terminal values and set the outputs. ArrayShellReport then settles
 * the circuit when an output changed or took a new array.
 */
#include "parts/arraybuild/array_shell.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "arrays/arraylist.h"
#include "core/catalog.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "core/workspace_draw.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"
#include "toolkit/xvt_res.h"

namespace {

// Only the first 32 controls of a row are loaded into the record and written back by
// ArrayShellDialog.
constexpr int kMaxControls = 32;

// Lives on ArrayShellDialog's stack as the dialog window's data. result starts as the cancel id,
// and existing shows the Delete button.
struct DialogRecord {
  const ArrayShellRow* row;
  ShellDialogValues v;
  int result;
  bool existing;
};

// Only Setting and Setting2 hold reals. Every other field reads as 0.0 here and is ignored by
// RealSet.
double RealGet(const Part& p, ShellField f) {
  return f == ShellField::Setting ? p.setting : f == ShellField::Setting2 ? p.setting2 : 0.0;
}

void RealSet(Part& p, ShellField f, double v) {
  if (f == ShellField::Setting) p.setting = v;
  if (f == ShellField::Setting2) p.setting2 = v;
}

// RCT fields run top, left, bottom, right.
RCT Offset(const RCT& r, int x, int y) { return RCT{r.top + y, r.left + x, r.bottom + y, r.right + x}; }

// The body grown by 11 px on each side that has pins, by 1 px elsewhere.
RCT BoundsOf(const ShellGeometry& g) {
  int grow[4] = {1, 1, 1, 1};  // top, left, bottom, right
  for (int k = 0; k < g.pins; ++k) {
    const RCT& r = g.pin[k];
    // A pin counts for a side only when it lies wholly beyond that edge. A top pin at -75..-65 on
    // a body whose top is -65 grows the top to -76.
    if (r.bottom <= g.body.top) grow[0] = 11;
    if (r.right <= g.body.left) grow[1] = 11;
    if (r.top >= g.body.bottom) grow[2] = 11;
    if (r.left >= g.body.right) grow[3] = 11;
  }
  return RCT{g.body.top - grow[0], g.body.left - grow[1], g.body.bottom + grow[2], g.body.right + grow[3]};
}

// The geometry moved to the part's window point.
void PlaceAt(const ArrayShellRow& row, const Part& p, int x, int y, ShellGeometry* g) {
  ArrayShellGeometryOf(row, p, g);
  g->body = Offset(g->body, x, y);
  for (int k = 0; k < g->pins; ++k) g->pin[k] = Offset(g->pin[k], x, y);
}

// Pins at or beyond MAX_TERMINALS are not stored.
void StorePins(Part& p, const ShellGeometry& g) {
  for (int k = 0; k < g.pins && k < MAX_TERMINALS; ++k) p.pinRect[k] = g.pin[k];
}

void DrawPins(WINDOW win, const ArrayShellRow& row, const ShellGeometry& g, bool lit) {
  for (int k = 0; k < g.pins; ++k) {
    // Bit k of arrayPins picks the terminal shape. The k < 64 test keeps the shift within the
    // mask's width.
    if (k < 64 && (row.arrayPins >> k) & 1u) DrawOutputTerminal(win, &g.pin[k], lit);
    else xvt_dwin_draw_oval(win, &g.pin[k]);
  }
}

// A part with no value gets UnusedPartColor whatever its fill. Otherwise the fill comes from array
// slot 0, the fill pin's array or value, or the row's fixed colour.
COLOR FillOf(const ArrayShellRow& row, const Part& p) {
  if (!p.hasValue) return UnusedPartColor;
  switch (row.fill) {
    case ShellFill::Slot0: return ArrayColor(p.arraySlots[0]);
    case ShellFill::PinArray: return ArrayColor(p.term[row.fillPin].value);
    case ShellFill::PinValue: return ValueToColor(p.term[row.fillPin].value);
    default: return row.fixedColor;
  }
}

// A list either maps indexes through its values table or counts up from first. With first = 1,
// index 0 is 1 and index 15 is 16.
int ListValue(const ShellControl& c, int index) { return c.values ? c.values[index] : c.first + index; }

int ListCount(const ShellControl& c) { return c.dynamicCount ? c.dynamicCount() : c.count; }

// A stored value that no item has gives -1, and FillControls then leaves the list unselected.
int ListIndex(const ShellControl& c, int value) {
  for (int k = 0; k < ListCount(c); ++k)
    if (ListValue(c, k) == value) return k;
  return -1;
}

// A limit field: "None", or any text that holds no number, means no limit
// (0); a number in it must be a whole one, which OK checks.
bool LimitIsNone(WINDOW dlg, int id) {
  char text[256] = "";
  DialogGetText(dlg, id, text, sizeof text);
  double v = 0.0;
  return ReadNumberText(text, &v) == NumberText::NotANumber;
}

// Controls missing from the window are skipped. Each kind is set from the record slot with the
// same index as the control.
void FillControls(WINDOW dlg, const DialogRecord& r) {
  const ArrayShellRow& row = *r.row;
  for (int k = 0; k < row.controlCount; ++k) {
    const ShellControl& c = row.controls[k];
    WINDOW ctl = xvt_win_get_ctl(dlg, c.id);
    if (!ctl) continue;
    switch (c.kind) {
      case ShellCtlKind::List: {
        xvt_list_clear(ctl);
        char buf[64];
        for (int n = 0; n < ListCount(c); ++n) {
          if (c.dynamicItem) {
            xvt_list_add(ctl, -1, c.dynamicItem(n));
          } else if (c.items) {
            xvt_list_add(ctl, -1, c.items[n]);
          } else {
            // Lists without item texts format their values with the control's format string.
            std::snprintf(buf, sizeof buf, c.format, ListValue(c, n));
            xvt_list_add(ctl, -1, buf);
          }
        }
        const int sel = ListIndex(c, r.v.values[k]);
        if (sel >= 0) xvt_list_set_sel(ctl, sel, true);
        break;
      }
      case ShellCtlKind::Check: xvt_ctl_set_checked(ctl, r.v.values[k] != 0); break;
      case ShellCtlKind::Radio: xvt_ctl_set_checked(ctl, r.v.values[k] == c.radioValue); break;
      case ShellCtlKind::RealEdit: {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", r.v.reals[k]);
        xvt_vobj_set_title(ctl, buf);
        break;
      }
      case ShellCtlKind::TextEdit:
        // The text opens selected, so typing replaces it.
        xvt_vobj_set_title(ctl, r.v.text);
        DialogSelectField(dlg, c.id);
        break;
      case ShellCtlKind::Edit:
      case ShellCtlKind::LimitEdit: {
        char buf[16];
        // A plain Edit always shows its number. A LimitEdit shows "None" below 1, so 0 shows None
        // and 5 shows "5".
        if (r.v.values[k] >= 1 || c.kind == ShellCtlKind::Edit) std::snprintf(buf, sizeof buf, "%d", r.v.values[k]);
        else std::snprintf(buf, sizeof buf, "None");
        xvt_vobj_set_title(ctl, buf);
        break;
      }
      default: break;
    }
  }
}

// A control changed: its value goes into the record at once.
void ControlChanged(WINDOW dlg, DialogRecord& r, int id) {
  const ArrayShellRow& row = *r.row;
  for (int k = 0; k < row.controlCount; ++k) {
    const ShellControl& c = row.controls[k];
    if (c.id != id) continue;
    WINDOW ctl = xvt_win_get_ctl(dlg, id);
    switch (c.kind) {
      case ShellCtlKind::List: {
        const int sel = ctl ? xvt_list_get_sel_index(ctl) : -1;
        // A selection outside the list leaves the stored value as it was.
        if (sel >= 0 && sel < ListCount(c)) r.v.values[k] = ListValue(c, sel);
        break;
      }
      case ShellCtlKind::Check:
        // The stored value is toggled rather than read from the box, which relies on FillControls
        // having set the box from the same value.
        r.v.values[k] = r.v.values[k] ? 0 : 1;
        if (ctl) xvt_ctl_set_checked(ctl, r.v.values[k] != 0);
        break;
      case ShellCtlKind::RealEdit: {
        // The text is parsed into the real slot.
        DialogNumberField(dlg, id, &r.v.reals[k]);
        break;
      }
      case ShellCtlKind::TextEdit:
        if (ctl) xvt_vobj_get_title(ctl, r.v.text, sizeof r.v.text);
        break;
      case ShellCtlKind::Button:
        // Buttons only reach the row's press hook, which may change the record.
        if (row.press) row.press(dlg, id, r.v);
        break;
      case ShellCtlKind::Radio:
        // Every radio of the field takes the chosen value.
        for (int j = 0; j < row.controlCount; ++j) {
          const ShellControl& o = row.controls[j];
          if (o.kind != ShellCtlKind::Radio || o.field != c.field) continue;
          r.v.values[j] = c.radioValue;
          // Only the clicked radio ends up checked, and all radios of that field store its
          // radioValue.
          if (WINDOW w = xvt_win_get_ctl(dlg, o.id)) xvt_ctl_set_checked(w, o.id == id);
        }
        break;
      case ShellCtlKind::Edit: DialogWholeNumberField(dlg, id, &r.v.values[k]); break;
      case ShellCtlKind::LimitEdit:
        // "None" or text without a number stores 0. Anything else is read as a whole number.
        if (LimitIsNone(dlg, id)) r.v.values[k] = 0;
        else DialogWholeNumberField(dlg, id, &r.v.values[k]);
        break;
      default: break;
    }
  }
  // The refresh hook sees the values after every change, so it can enable or disable dependent
  // controls.
  if (row.dialogRefresh) row.dialogRefresh(dlg, r.v.values);
}

// The number fields of the row: OK and Enter wait until each reads.
bool NumbersRead(WINDOW dlg, const ArrayShellRow& row) {
  // No more than 32 fields are checked.
  DialogNumber fields[32];
  int n = 0;
  for (int k = 0; k < row.controlCount && n < 32; ++k) {
    const ShellControl& c = row.controls[k];
    // A LimitEdit holding None is left out, since it needs no number.
    const bool limit = c.kind == ShellCtlKind::LimitEdit && !LimitIsNone(dlg, c.id);
    if (c.kind == ShellCtlKind::Edit || c.kind == ShellCtlKind::RealEdit || limit)
      fields[n++] = {c.id, c.kind != ShellCtlKind::RealEdit};
  }
  return DialogNumbersRead(dlg, fields, n);
}

// The result is stored before the window is destroyed. ArrayShellDialog reads it once
// xvt_win_create_res returns.
void EndDialog(WINDOW dlg, DialogRecord& r, int result) {
  r.result = result;
  xvt_vobj_destroy(dlg);
}

// The record comes from the window's data. Without it, every event is ignored.
int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<DialogRecord*>(xvt_vobj_get_data(dlg));
  if (!r) return 0;
  const ArrayShellRow& row = *r->row;
  switch (ev->type) {
    case E_CREATE:
      FillControls(dlg, *r);
      // A new part has nothing to delete, so the Delete button is hidden.
      if (!r->existing)
        if (WINDOW del = xvt_win_get_ctl(dlg, row.deleteId)) xvt_vobj_set_visible(del, false);
      if (row.dialogRefresh) row.dialogRefresh(dlg, r->v.values);
      break;
    case E_UPDATE: xvt_dwin_clear(dlg, COLOR_LTGRAY); break;
    // Closing the window counts as Cancel.
    case E_CLOSE: EndDialog(dlg, *r, row.cancelId); break;
    case E_CHAR:
      // Enter and Escape are handled only for rows that ask for keys.
      if (!row.keys) break;
      if (ev->v.chr.ch == K_ENTER) {
        if (NumbersRead(dlg, row)) EndDialog(dlg, *r, row.okId);
      }
      else if (ev->v.chr.ch == K_ESC) EndDialog(dlg, *r, row.cancelId);
      break;
    case E_CONTROL: {
      const int id = ev->v.ctl.id;
      // OK leaves the dialog open while any number field fails to read.
      if (id == row.okId && !NumbersRead(dlg, row)) break;
      if (id == row.okId || id == row.cancelId || id == row.deleteId) EndDialog(dlg, *r, id);
      else ControlChanged(dlg, *r, id);
      break;
    }
    default: break;
  }
  return 0;
}

// The dialog resource: the row's controls, then OK, Cancel and Delete.
void RegisterResource(const ArrayShellRow& row) {
  std::vector<xres::Ctl> ctls;
  // A radio starts a new group when its field differs from the control before it. Radios for
  // Choice, Choice, Choice2 start groups at the first and third.
  int lastRadioField = -1;
  for (int k = 0; k < row.controlCount; ++k) {
    const ShellControl& c = row.controls[k];
    xres::Ctl x;
    switch (c.kind) {
      case ShellCtlKind::Text: x = xres::Text(c.id, c.text); break;
      case ShellCtlKind::GroupBegin: x = xres::GroupBegin(c.id, c.text); break;
      case ShellCtlKind::GroupEnd: x = xres::GroupEnd(); break;
      case ShellCtlKind::List: x = xres::ListButton(c.id).W(c.width ? c.width : 90); break;
      case ShellCtlKind::Check: x = xres::Check(c.id, c.text); break;
      case ShellCtlKind::Radio:
        x = xres::Radio(c.id, c.text);
        if (static_cast<int>(c.field) != lastRadioField) x = x.NewGroup();
        lastRadioField = static_cast<int>(c.field);
        break;
      case ShellCtlKind::Edit:
      case ShellCtlKind::RealEdit:
      case ShellCtlKind::LimitEdit: x = xres::Edit(c.id).W(c.width ? c.width : 90); break;
      case ShellCtlKind::TextEdit: x = xres::Edit(c.id).W(c.width ? c.width : 240); break;
      case ShellCtlKind::Button: x = xres::Button(c.id, c.text); break;
    }
    // Any other control ends the run, so radios after it start a new group even for the same
    // field.
    if (c.kind != ShellCtlKind::Radio) lastRadioField = -1;
    ctls.push_back(x);
  }
  ctls.push_back(xres::DefButton(row.okId, "OK"));
  ctls.push_back(xres::Button(row.cancelId, "Cancel"));
  ctls.push_back(xres::Button(row.deleteId, "Delete"));
  // The resource number comes from ArrayShellResource, so it matches the one ArrayShellDialog
  // opens.
  XvtResAddWindow(ArrayShellResource(row), row.title, ctls);
}

// A row has counted pins when it names a count field or gives a count function.
bool HasCount(const ArrayShellRow& row) { return row.countField != ShellField::None || row.countFn; }

}  // namespace

// Outputs maps to inputCount2. None and the real fields read 0.
int32_t ShellFieldGet(const Part& p, ShellField f) {
  switch (f) {
    case ShellField::Choice: return p.choice;
    case ShellField::Choice2: return p.choice2;
    case ShellField::Short0: return p.shorts[0];
    case ShellField::Short1: return p.shorts[1];
    case ShellField::Short2: return p.shorts[2];
    case ShellField::Direction: return p.direction;
    case ShellField::Inputs: return p.inputCount;
    case ShellField::Outputs: return p.inputCount2;
    case ShellField::Stabilizer: return p.stabilizer;
    default: return 0;
  }
}

void ShellFieldSet(Part& p, ShellField f, int32_t v) {
  switch (f) {
    case ShellField::Choice: p.choice = v; break;
    case ShellField::Choice2: p.choice2 = v; break;
    // The short fields keep only the low 16 bits of v, and Stabilizer keeps them unsigned.
    case ShellField::Short0: p.shorts[0] = static_cast<int16_t>(v); break;
    case ShellField::Short1: p.shorts[1] = static_cast<int16_t>(v); break;
    case ShellField::Short2: p.shorts[2] = static_cast<int16_t>(v); break;
    case ShellField::Direction: p.direction = v; break;
    case ShellField::Inputs: p.inputCount = v; break;
    case ShellField::Outputs: p.inputCount2 = v; break;
    case ShellField::Stabilizer: p.stabilizer = static_cast<uint16_t>(v); break;
    default: break;
  }
}

// A count function wins over a count field, and a field is multiplied by countScale. A negative
// count adds nothing, and the total is clamped to MAX_TERMINALS. The Segmenter with 3 outputs has
// 4 + 3 = 7 pins.
int ArrayShellTerminalCount(const ArrayShellRow& row, const Part& p) {
  int counted = 0;
  if (row.countFn) counted = row.countFn(p);
  else if (row.countField != ShellField::None) counted = ShellFieldGet(p, row.countField) * row.countScale;
  return std::clamp(row.fixedPins + std::max(counted, 0), 0, MAX_TERMINALS);
}

// Fixed pins take their input bit from fixedInputs, and counted pins all follow countedInputs.
// Terminals past the count lose both flags. For the Segmenter with 7 pins, pins 0 to 2 are inputs
// and 3 to 6 outputs, giving inputCount 3 and inputCount2 4.
void ArrayShellFlagPins(const ArrayShellRow& row, Part& p, bool zero) {
  const int n = ArrayShellTerminalCount(row, p);
  int inputs = 0;
  for (int k = 0; k < MAX_TERMINALS; ++k) {
    const bool used = k < n;
    const bool input = k < row.fixedPins ? ((row.fixedInputs >> k) & 1u) != 0 : row.countedInputs;
    p.term[k].isInput = used && input ? 1 : 0;
    p.term[k].isOutput = used && !input ? 1 : 0;
    if (!used) continue;
    inputs += input ? 1 : 0;
    // With zero set, inputs restart at 0.0 and outputs' held values are cleared.
    if (zero && input) p.term[k].value = 0.0;
    if (zero && !input) p.held[k] = 0.0;
  }
  p.terminalCount = n;
  p.inputCount = inputs;
  p.inputCount2 = n - inputs;
}

// The geometry starts empty. It is built by the row's callback or from its fixed corners, and its
// pin count is capped at the terminal count.
void ArrayShellGeometryOf(const ArrayShellRow& row, const Part& p, ShellGeometry* g) {
  *g = ShellGeometry{};
  if (row.geometry) {
    row.geometry(p, g);
  } else {
    g->body = row.body;
    g->pins = row.fixedPins;
    for (int k = 0; k < row.fixedPins; ++k) ShellPin(g, k, row.pinCorners[k].h, row.pinCorners[k].v);
  }
  g->pins = std::min(g->pins, ArrayShellTerminalCount(row, p));
}

int ArrayShellCreate(WINDOW win, const ArrayShellRow& row, bool placing) {
  // A failed append returns -1 and leaves the workspace unchanged.
  const int n = PartAppend(win, row.type, row.name);
  if (n < 0) return -1;
  Part& p = PartWorkspaceOf(win)->parts[n];
  p.x[0] += 50;
  p.y[0] += 50;
  for (int k = 0; k < row.controlCount; ++k) {
    const ShellControl& c = row.controls[k];
    // Controls with no field, bit controls and text edits keep the part's appended values. The
    // others take their saved setting or their default.
    if (c.field == ShellField::None || c.bit >= 0 || c.kind == ShellCtlKind::TextEdit) continue;
    if (c.kind == ShellCtlKind::RealEdit)
      RealSet(p, c.field, c.key ? SettingsGetFloat(c.key, c.realDefault) : c.realDefault);
    else
      ShellFieldSet(p, c.field, c.key ? SettingsGetInt(c.key, c.defaultValue) : c.defaultValue);
  }
  // initFields runs last, so it can override the control defaults.
  if (row.initFields) row.initFields(p);
  ArrayShellFlagPins(row, p, true);
  // Placing goes through PartFinishCreate. Otherwise the part is counted directly, as Reload
  // needs.
  if (placing) PartFinishCreate(win);
  else PartWorkspaceOf(win)->partCount += 1;
  return n;
}

void ArrayShellLayout(WINDOW win, const ArrayShellRow& row, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  int x = 0, y = 0;
  PartWindowPoint(win, *p, 0, &x, &y);
  // Counted rows refresh their pin flags without zeroing values. Fixed rows just reset the
  // terminal count.
  if (HasCount(row)) ArrayShellFlagPins(row, *p, false);
  else p->terminalCount = row.fixedPins;
  ShellGeometry g;
  PlaceAt(row, *p, x, y, &g);
  StorePins(*p, g);
}

void ArrayShellDraw(WINDOW win, const ArrayShellRow& row, int i, const RCT* clip) {
  Workspace* ws = PartWorkspaceOf(win);
  Part* pp = PartOfWindow(win, i);
  if (!pp) return;
  Part& p = *pp;
  int x = 0, y = 0;
  PartWindowPoint(win, p, 0, &x, &y);
  ShellGeometry g;
  PlaceAt(row, p, x, y, &g);
  // The body and bounds are set before the clip test, so the test sees the part's current extent.
  p.bodyRect = g.body;
  p.boundsRect = BoundsOf(g);
  // Rows with a name label go through PartBeginDraw. The others only check the clip against the
  // bounds.
  if (row.nameLabel ? !PartBeginDraw(win, &p, clip) : !PartClipMeets(clip, p.boundsRect)) return;
  // Layout runs before the pins are drawn, so the stored pin rectangles match what is shown.
  ArrayShellLayout(win, row, i);
  const int pen = PartPenWidth(p);
  PartSetTools(win, pen, FillOf(row, p));
  xvt_dwin_draw_roundrect(win, &g.body, 21, 21);
  PartSetTools(win, pen, TerminalColor);
  DrawPins(win, row, g, p.hasValue != 0);
  PartRestoreTools(win);
  // The texts hook gets the window point, and its text positions are measured from it.
  if (row.texts) row.texts(win, ws->parts, i, g, x, y);
  PartRestoreTools(win);
}

void ArrayShellOutline(WINDOW win, const ArrayShellRow& row, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  int x = 0, y = 0;
  PartWindowPoint(win, *p, 0, &x, &y);
  ShellGeometry g;
  PlaceAt(row, *p, x, y, &g);
  xvt_dwin_draw_roundrect(win, &g.body, 21, 21);
  ArrayShellLayout(win, row, i);
  DrawPins(win, row, g, false);
}

// Only the body counts, half-open on its right and bottom edges. Clicks on pins miss.
int ArrayShellHitTest(WINDOW win, const ArrayShellRow& row, int i, PNT pt) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  int x = 0, y = 0;
  PartWindowPoint(win, *p, 0, &x, &y);
  ShellGeometry g;
  PlaceAt(row, *p, x, y, &g);
  const RCT& r = g.body;
  return pt.h >= r.left && pt.h < r.right && pt.v >= r.top && pt.v < r.bottom;
}

// i < 0 opens the dialog for a part still to be placed. The result is 1 when a part was changed,
// placed or deleted, and 0 otherwise.
int ArrayShellDialog(WINDOW win, const ArrayShellRow& row, int i) {
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  // A part still to be made starts from the values its Create would give.
  Part fresh{};
  if (!p) {
    for (int k = 0; k < row.controlCount; ++k) {
      const ShellControl& c = row.controls[k];
      if (c.field == ShellField::None || c.bit >= 0 || c.kind == ShellCtlKind::TextEdit) continue;
      if (c.kind == ShellCtlKind::RealEdit)
        RealSet(fresh, c.field, c.key ? SettingsGetFloat(c.key, c.realDefault) : c.realDefault);
      else
        ShellFieldSet(fresh, c.field, c.key ? SettingsGetInt(c.key, c.defaultValue) : c.defaultValue);
    }
    if (row.initFields) row.initFields(fresh);
  }
  const Part& from = p ? *p : fresh;
  // result starts as the cancel id, so a dialog that ends without a button counts as cancelled.
  DialogRecord r{&row, {}, row.cancelId, p != nullptr};
  const int n = std::min(row.controlCount, kMaxControls);
  for (int k = 0; k < n; ++k) {
    const ShellControl& c = row.controls[k];
    r.v.values[k] = ShellFieldGet(from, c.field);
    // A bit control holds only its bit. For field value 6 (0b110), bit 1 gives 1 and bit 0 gives
    // 0.
    if (c.bit >= 0) r.v.values[k] = (r.v.values[k] >> c.bit) & 1;
    r.v.reals[k] = RealGet(from, c.field);
  }
  std::snprintf(r.v.text, sizeof r.v.text, "%s", from.text2);
  std::snprintf(r.v.name, sizeof r.v.name, "%s", from.name);
  // dialogLoad runs after the generic copy, so it can replace any slot.
  if (row.dialogLoad) row.dialogLoad(from, r.v);
  xvt_win_create_res(ArrayShellResource(row), xvt_app_task_window(), EM_ALL, DialogHandler, &r);
  // Delete applies only to an existing part. A new one is never made.
  if (p && r.result == row.deleteId) {
    DeletePart(win, i);
    return 1;
  }
  if (r.result != row.okId) return 0;
  bool wrote = false;
  for (int k = 0; k < n; ++k) {
    const ShellControl& c = row.controls[k];
    if (!c.key || !c.writeBack) continue;
    // Radio buttons of one field write it once.
    bool seen = false;
    // The first control with a given key writes it, so radios that share a key save once.
    for (int j = 0; j < k; ++j) seen |= row.controls[j].key && std::strcmp(row.controls[j].key, c.key) == 0;
    if (seen) continue;
    if (c.kind == ShellCtlKind::RealEdit) SettingsSetFloat(c.key, r.v.reals[k]);
    else SettingsSetInt(c.key, r.v.values[k]);
    wrote = true;
  }
  // Settings are saved once, and only if a key changed.
  if (wrote) SettingsSave();
  const bool placing = !p;
  if (placing) {
    // The new part is created after the settings are written, so Create's defaults already match
    // the dialog. The values below are still written over them.
    i = ArrayShellCreate(win, row, true);
    if (i < 0) return 0;
    xvt_win_set_cursor(win, CURSOR_PLACE);
  }
  p = PartOfWindow(win, i);
  // An existing part is erased before its fields change, then redrawn at the end.
  if (!placing) ErasePart(win, i);
  for (int k = 0; k < n; ++k) {
    const ShellControl& c = row.controls[k];
    if (c.kind == ShellCtlKind::RealEdit) {
      RealSet(*p, c.field, r.v.reals[k]);
      continue;
    }
    if (c.kind == ShellCtlKind::TextEdit) {
      std::snprintf(p->text2, sizeof p->text2, "%s", r.v.text);
      continue;
    }
    int32_t v = r.v.values[k];
    // A bit control changes only its bit. Field 0b101 with bit 1 set to 1 becomes 0b111.
    if (c.bit >= 0) v = (ShellFieldGet(*p, c.field) & ~(1 << c.bit)) | ((v & 1) << c.bit);
    ShellFieldSet(*p, c.field, v);
  }
  // dialogStore runs after the generic writes, so its packing wins.
  if (row.dialogStore) row.dialogStore(*p, r.v);
  // Counted rows may have changed their pin count, so flags are rebuilt and values zeroed before
  // layout.
  if (HasCount(row)) ArrayShellFlagPins(row, *p, true);
  ArrayShellLayout(win, row, i);
  // afterOk runs last and may delete and rebuild the part, as the Sequencer's Reload does.
  if (row.afterOk) row.afterOk(win, PartWorkspaceOf(win)->parts, i);
  if (!placing) DrawPart(win, i, nullptr);
  return 1;
}

// Gives hooks the record of an open dialog, or null when the window has none.
ShellDialogValues* ShellDialogOf(WINDOW dlg) {
  auto* r = static_cast<DialogRecord*>(xvt_vobj_get_data(dlg));
  return r ? &r->v : nullptr;
}

bool ArrayShellSetPinCount(WINDOW win, const ArrayShellRow& row, int i, int n) {
  Part* p = PartOfWindow(win, i);
  // Changing the pin count needs a row with a count field and a pinHookMin of at least 1, and n
  // must not be below that minimum.
  if (!p || row.pinHookMin < 1 || n < row.pinHookMin || row.countField == ShellField::None) return false;
  // An unchanged count returns false without erasing or redrawing.
  if (ShellFieldGet(*p, row.countField) == n) return false;
  ErasePart(win, i);
  ShellFieldSet(*p, row.countField, n);
  ArrayShellFlagPins(row, *p, true);
  ArrayShellLayout(win, row, i);
  DrawPart(win, i, nullptr);
  return true;
}

// Stops at the first pin with no input.
bool ArrayShellReadInputs(Part* parts, int i, const int* pins, int n) {
  for (int k = 0; k < n; ++k)
    if (!GetInputValue(parts, i, pins[k])) return false;
  return true;
}

// Values are copied whether or not a pin is connected. The result says all are connected, and any
// reports whether at least one is.
bool ArrayShellReadPins(Part* parts, int i, int first, int n, double values[], bool* any) {
  bool all = true, some = false;
  for (int k = 0; k < n; ++k) {
    const bool has = GetInputValue(parts, i, first + k) != 0;
    all &= has;
    some |= has;
    values[k] = parts[i].term[first + k].value;
  }
  if (any) *any = some;
  return all;
}

double ArrayShellInputOr(Part* parts, int i, int pin, double otherwise) {
  return GetInputValue(parts, i, pin) ? parts[i].term[pin].value : otherwise;
}

// out[k] goes to pin k + 1, and pin 0 is left alone. On failure each of those pins gets NOVALUE.
void ArrayShellFinishValues(WINDOW win, Part* parts, int count, int i, bool ok, const double out[], int n) {
  double before[MAX_TERMINALS];
  CopyTerminalValues(parts[i], before);
  for (int k = 0; k < n && k + 1 < MAX_TERMINALS; ++k) parts[i].term[k + 1].value = ok ? out[k] : NOVALUE;
  ArrayShellReport(win, parts, count, i, -1, before);
}

// Pin 0 sits above the body, pin 1 to the left and pin 2 below.
const PNT kShellOutLeftBelow[3] = {ShellCorner(-5, -35), ShellCorner(-50, -5), ShellCorner(-5, 25)};

void ArrayShellReport(WINDOW win, Part* parts, int count, int i, int out, const double before[]) {
  Part& p = parts[i];
  bool changed = false;
  bool newId = false;
  const int n = std::clamp(p.terminalCount, 0, MAX_TERMINALS);
  for (int k = 0; k < n; ++k) {
    // With out >= 0 only that pin is checked. An output whose value changed to an array counts as
    // a new array even if the change test misses it.
    if (!p.term[k].isOutput || (out >= 0 && k != out)) continue;
    if (p.term[k].value != before[k] && IsArray(p.term[k].value)) newId = true;
  }
  changed = out >= 0 ? OutputChanged(parts, i, out) : OutputsChanged(parts, i);
  if (changed || newId) SettleAfterChange(win, parts, count, i);
}

void ArrayShellFinish(WINDOW win, Part* parts, int count, int i, int out, bool ok) {
  double before[MAX_TERMINALS];
  CopyTerminalValues(parts[i], before);
  // The given pin takes array slot 0 only on success with an array in the slot.
  parts[i].term[out].value = ok && IsArray(parts[i].arraySlots[0]) ? parts[i].arraySlots[0] : NOVALUE;
  ArrayShellReport(win, parts, count, i, out, before);
}

void ArrayShellPropagate(WINDOW win, Part* parts, int count, int i, const int* pins, int n, int out,
                         ArrayShellOp op) {
  // The op runs only when every listed pin has an input.
  const bool ok = ArrayShellReadInputs(parts, i, pins, n) && op(parts, i);
  ArrayShellFinish(win, parts, count, i, out, ok);
}

void ShellText(WINDOW win, int x, int baseline, const char* text) {
  // These text helpers draw nothing for null or empty text. Centred text starts half its width
  // left of x, and right-aligned text ends at x.
  if (text && *text) xvt_dwin_draw_text(win, x, baseline, text, -1);
}

void ShellTextCentred(WINDOW win, int x, int baseline, const char* text) {
  if (text && *text) xvt_dwin_draw_text(win, x - xvt_dwin_get_text_width(win, text, -1) / 2, baseline, text, -1);
}

void ShellTextEndingAt(WINDOW win, int x, int baseline, const char* text) {
  if (text && *text) xvt_dwin_draw_text(win, x - xvt_dwin_get_text_width(win, text, -1), baseline, text, -1);
}

// Each pin from index from on is labelled k - first, drawn 4 px right of the pin or ending 4 px
// left of it.
void ShellPinNumbers(WINDOW win, const ShellGeometry& g, int from, int first, bool rightOfPin) {
  char buf[16];
  for (int k = from; k < g.pins; ++k) {
    std::snprintf(buf, sizeof buf, "%d", k - first);
    const RCT& r = g.pin[k];
    if (rightOfPin) ShellText(win, r.right + 4, r.bottom, buf);
    else ShellTextEndingAt(win, r.left - 4, r.bottom, buf);
  }
}

// Pins are 10 x 10 px with their top-left corner at (left, top). An index outside the terminal
// range is ignored, and the pin count grows to the highest index plus one.
void ShellPin(ShellGeometry* g, int pin, int left, int top) {
  if (pin < 0 || pin >= MAX_TERMINALS) return;
  g->pin[pin] = RCT{top, left, top + 10, left + 10};
  g->pins = std::max(g->pins, pin + 1);
}

void ShellColumn(ShellGeometry* g, int firstPin, int n, int left, int dy) {
  // Pins are 16 px apart and centred on dy. With n = 3 the tops are dy - 16, dy and dy + 16.
  for (int k = 0; k < n; ++k) ShellPin(g, firstPin + k, left, -8 * (n - 1) + 16 * k + dy);
}

void ShellRow(ShellGeometry* g, int firstPin, int n, int top) {
  // Pins are 32 px apart and centred. With n = 2 the lefts are -21 and 11.
  for (int k = 0; k < n; ++k) ShellPin(g, firstPin + k, -16 * (n - 1) + 32 * k - 5, top);
}

// A row with no resource number uses 91000 plus its type, so type 150 uses 91150.
int32_t ArrayShellResource(const ArrayShellRow& row) { return row.resource ? row.resource : 91000 + row.type; }

void ShellInputColumn(ShellGeometry* g, int n) {
  // The body grows 16 px for each input. With n = 2 it spans -31 to 26 vertically, pin 0 sits just
  // above it at -41, and the inputs sit in a column at -45.
  g->body = ShellRect(-35, -8 * n - 15, 35, 8 * n + 10);
  ShellPin(g, 0, -5, -8 * n - 25);
  ShellColumn(g, 1, n, -45, 0);
}

void ShellOutputColumn(ShellGeometry* g, int n) {
  g->body = ShellRect(-35, -8 * n - 15, 35, 8 * n + 10);
  // Pin 0 sits on the bottom edge at 8n + 10. The outputs sit in a column starting at the body's
  // right edge, 35.
  ShellPin(g, 0, -5, 8 * n + 10);
  ShellColumn(g, 1, n, 35, 0);
}

int ShellWhole(double v) {
  // NaN gives 0. Other values are clamped to the int range and truncated toward zero, so 3.7 gives
  // 3, -2.5 gives -2 and 1e12 gives 2147483647.
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -2147483647.0, 2147483647.0));
}

PartClass ArrayShellClass(const ArrayShellRow& row, PartCreateFn create, PartLayoutFn layout, PartDrawFn draw,
                          PartOutlineFn outline, PartHitTestFn hit, PartDialogFn dialog,
                          PartPropagateFn propagate) {
  // The dialog resource is registered when the class is built, before any dialog can open.
  RegisterResource(row);
  const int type = row.type;
  PartClass c;
  c.Create = create;
  c.Layout = layout;
  c.Draw = draw;
  c.Outline = outline;
  c.HitTest = hit;
  c.Dialog = dialog;
  c.Propagate = propagate;
  c.Source = row.source ? 1 : 0;
  c.ResetInit = row.resetInit;
  // The toolbar button and the first menu command come from the first catalog row with the same
  // type.
  for (int k = 0; k < CatalogCount(); ++k) {
    const CatalogRow& row = ComponentCatalog[k];
    if (row.type != type) continue;
    c.button = static_cast<uint32_t>(row.toolId);
    c.commands[0] = static_cast<uint32_t>(row.menuCommand);
    break;
  }
  return c;
}
