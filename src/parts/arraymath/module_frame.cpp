/*
 * Runs every module of the array math family from one ModuleRow description: creation, pin layout,
 * drawing, outline, hit testing, the settings dialog and operator propagation. The slot functions
 * find the part by index through PartAt or PartOfWindow, then take geometry, pins, titles and
 * parameters from the row. ModuleDialog loads a working copy from the part, saved settings or
 * defaults, and runs the dialog with a DialogRecord as its data. Only on OK does it clamp, save
 * and apply the values as the row's flags direct. ModuleOpPropagate collects inputs, runs the
 * row's op and publishes slot 0's array on the output pin. ModuleClass turns a row and its slots
 * into a PartClass linked to the component catalog.
 */
#include "parts/arraymath/module_frame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "core/catalog.h"
#include "core/part_window.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace_draw.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/small_dialogs.h"
#include "support/terminals.h"
#include "support/value_colors.h"
#include "toolkit/xvt_res.h"

namespace {

// State for one dialog. It lives on ModuleDialog's stack, and the handler reaches it through
// xvt_vobj_get_data.
struct DialogRecord {
  const ModuleRow* row;
  // The working copy that the controls edit: parameter values in v and two strings in text. The
  // part itself is written only after OK.
  ModuleWorking w;
  bool isNew;
  // Starts as the cancel id, so a dialog that ends without recording an id counts as cancelled.
  // ModuleDialogEnd overwrites it with the ending id.
  int result;
  bool refreshing;  // controls are being set by the dialog itself
  // Bit k belongs to control k, masked by k & 63, so controls 64 apart share a bit. OK is refused
  // while any bit is set.
  uint64_t badFields;  // number fields (by control index) holding other text
};

// A 10 by 10 box centred on the pin's offset, in RCT order top, left, bottom, right. For example,
// pin dx 0, dy 30 on a part at (100, 150) gives {175, 95, 185, 105}.
RCT PinRect(const ModulePin& pin, int x, int y) {
  const int cx = x + pin.dx, cy = y + pin.dy;
  return RCT{cy - 5, cx - 5, cy + 5, cx + 5};
}

// The row's body is relative to the part origin. For example, body {-25, -30, 25, 30} at (100,
// 150) gives {125, 70, 175, 130}.
RCT BodyAt(const ModuleRow& row, int x, int y) {
  return RCT{y + row.body.top, x + row.body.left, y + row.body.bottom, x + row.body.right};
}

// Pins past MAX_TERMINALS get no rectangle. terminalCount is rewritten only for rows that ask for
// it; otherwise it keeps the value ModuleCreateNamed set.
void LayoutAt(const ModuleRow& row, Part& p, int x, int y) {
  for (int k = 0; k < row.pinCount && k < MAX_TERMINALS; ++k) p.pinRect[k] = PinRect(row.pins[k], x, y);
  if (row.layoutWritesTerminalCount) p.terminalCount = row.pinCount;
}

// Precedence runs as follows. A part without a value is UnusedPartColor. Otherwise the row's own
// fillOf function wins, then the fill mode. Fixed falls through to row.fillColor.
COLOR FillColour(const ModuleRow& row, const Part& p) {
  if (!p.hasValue) return UnusedPartColor;
  if (row.fillOf) return row.fillOf(p, row.fillPin);
  switch (row.fill) {
    case FillFrom::ArrayOfPin: return ArrayColor(p.term[row.fillPin].value);
    case FillFrom::ArraySlot0: return ArrayColor(p.arraySlots[0]);
    case FillFrom::ValueOfPin: return ValueToColor(p.term[row.fillPin].value);
    case FillFrom::HeldOfPin: return ValueToColor(p.held[row.fillPin]);
    case FillFrom::Fixed: break;
  }
  return row.fillColor;
}

// The terminals with the current pen: output terminals lit as given, ovals
// in the terminal colour.
void DrawPins(WINDOW win, const ModuleRow& row, const Part& p, bool lit) {
  // Only Terminal-look pins reflect the lit flag.
  for (int k = 0; k < row.pinCount && k < MAX_TERMINALS; ++k) {
    if (row.pins[k].look == PinLook::Terminal) {
      DrawOutputTerminal(win, &p.pinRect[k], lit);
    } else {
      xvt_dwin_draw_oval(win, &p.pinRect[k]);
    }
  }
}

// For RightOfPin and LeftOfPin, gap is measured from the pin box edge; for BodyLeft and BodyRight,
// from the body edge. In every case the pin box's bottom serves as the baseline.
void DrawPinLabel(WINDOW win, const ModulePin& pin, const RCT& r, const RCT& body) {
  if (!pin.label || pin.at == LabelAt::None) return;
  switch (pin.at) {
    case LabelAt::RightOfPin: ModuleDrawText(win, r.right + pin.gap, r.bottom, TextAlign::Left, pin.label); break;
    case LabelAt::LeftOfPin: ModuleDrawText(win, r.left - pin.gap, r.bottom, TextAlign::Right, pin.label); break;
    case LabelAt::BodyLeft: ModuleDrawText(win, body.left + pin.gap, r.bottom, TextAlign::Left, pin.label); break;
    case LabelAt::BodyRight: ModuleDrawText(win, body.right - pin.gap, r.bottom, TextAlign::Right, pin.label); break;
    case LabelAt::None: break;
  }
}

// Choices and %d both use the same field. A text with choices shows entry k of the field's value
// and hides itself when k is out of range. For example, choices {"A", "B"} with field value 1
// shows "B", and "Degree %d" with value 3 shows "Degree 3".
void DrawTitle(WINDOW win, const ModuleText& t, const Part& p, int x, int y) {
  const char* text = t.text;
  if (t.choices) {
    const int k = static_cast<int>(ModuleFieldGet(p, t.field));
    text = k >= 0 && k < t.choiceCount ? t.choices[k] : nullptr;
  }
  if (!text || !*text) return;
  // Formatted titles are bounded by this 128-byte buffer, whose size is passed to PartFormat.
  char buf[128];
  if (std::strstr(text, "%d")) {
    PartFormat(buf, sizeof buf, text, static_cast<int>(ModuleFieldGet(p, t.field)));
    text = buf;
  }
  ModuleDrawText(win, x + t.dx, y + t.dy, t.align, text);
}

// What an edit field of a text shows: the text, or one field of it.
std::string TextField(const char* text, const ModuleControl& c) {
  // For EditText, format is a separator. Base 0 takes the part before it and any other base the
  // part after it. Without the separator, base 0 shows nothing and other bases show the whole
  // text. For example, "|" on "name|note" gives "name" for base 0 and "note" for base 1.
  if (!c.format) return text;
  const char* sep = std::strstr(text, c.format);
  if (!sep) return c.base == 0 ? std::string() : std::string(text);
  return c.base == 0 ? std::string(text, sep) : std::string(sep + std::strlen(c.format));
}

// EditInt truncates through the int cast. EditFloat uses c.format as a printf format and falls
// back to %f, so 2.5 shows as "2.500000".
void SetEditText(WINDOW dlg, const ModuleControl& c, double v) {
  WINDOW edit = xvt_win_get_ctl(dlg, c.id);
  if (!edit) return;
  char buf[64];
  if (c.kind == ModuleCtl::EditInt) {
    PartFormat(buf, sizeof buf, "%d", static_cast<int>(v));
  } else {
    PartFormat(buf, sizeof buf, c.format ? c.format : "%f", v);
  }
  xvt_vobj_set_title(edit, buf);
}

// Runs with refreshing set, so the change events it triggers are not taken as user edits. Controls
// with a negative param read the value 0.
void FillControls(WINDOW dlg, const DialogRecord& r) {
  const ModuleDialogRow& d = r.row->dialog;
  for (int k = 0; k < d.controlCount; ++k) {
    const ModuleControl& c = d.controls[k];
    const int value = c.param >= 0 ? static_cast<int>(r.w.v[c.param]) : 0;
    switch (c.kind) {
      case ModuleCtl::Radio: {
        // At most 16 radio buttons are handled, with ids running consecutively from c.id; the
        // value selects the button at that offset.
        WINDOW group[16] = {};
        const int n = c.count < 16 ? c.count : 16;
        for (int b = 0; b < n; ++b) group[b] = xvt_win_get_ctl(dlg, c.id + b);
        if (value >= 0 && value < n && group[value]) xvt_ctl_check_radio_button(group[value], group, n);
        break;
      }
      case ModuleCtl::List: {
        WINDOW list = xvt_win_get_ctl(dlg, c.id);
        if (!list) break;
        xvt_list_clear(list);
        for (int n = 0; n < c.count; ++n) xvt_list_add(list, -1, c.items[n]);
        // List rows are offset by base. With base 1, value 3 selects row 2, which for kFitDegrees
        // is "3".
        if (value - c.base >= 0 && value - c.base < c.count) xvt_list_set_sel(list, value - c.base, true);
        break;
      }
      case ModuleCtl::EditInt:
      case ModuleCtl::EditFloat:
        if (c.param >= 0) SetEditText(dlg, c, r.w.v[c.param]);
        break;
      case ModuleCtl::Check:
        if (WINDOW box = xvt_win_get_ctl(dlg, c.id)) xvt_ctl_set_checked(box, value != 0);
        break;
      case ModuleCtl::EditText:
        if (WINDOW edit = xvt_win_get_ctl(dlg, c.id))
          xvt_vobj_set_title(edit, TextField(r.w.text[c.param & 1], c).c_str());
        break;
      // A PickFile control shows nothing itself; its path goes to the edit control whose id is
      // c.base.
      case ModuleCtl::PickFile: break;
    }
  }
}

// Every control whose id matches is updated. A radio group matches any id from c.id to c.id +
// count - 1.
void ControlChanged(WINDOW dlg, DialogRecord& r, int id) {
  const ModuleDialogRow& d = r.row->dialog;
  for (int k = 0; k < d.controlCount; ++k) {
    const ModuleControl& c = d.controls[k];
    const bool hit = c.kind == ModuleCtl::Radio ? id >= c.id && id < c.id + c.count : id == c.id;
    if (!hit) continue;
    switch (c.kind) {
      case ModuleCtl::Radio: {
        WINDOW group[16] = {};
        const int n = c.count < 16 ? c.count : 16;
        for (int b = 0; b < n; ++b) group[b] = xvt_win_get_ctl(dlg, c.id + b);
        // A radio stores the button's offset within its group, so id c.id + 2 stores 2.
        if (c.param >= 0) r.w.v[c.param] = id - c.id;
        if (group[id - c.id]) xvt_ctl_check_radio_button(group[id - c.id], group, n);
        break;
      }
      case ModuleCtl::List: {
        const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, id));
        // With no selection (sel < 0) the value is left as it was. Otherwise base is added back,
        // which reverses the offset applied in FillControls.
        if (sel >= 0 && c.param >= 0) r.w.v[c.param] = sel + c.base;
        break;
      }
      case ModuleCtl::EditInt:
      case ModuleCtl::EditFloat: {
        // A number field holding anything else (a count or size that is not
        // a whole number) is never taken (nor stored as a default): OK
        // stays disabled until it is mended.
        int32_t n = 0;
        double v = 0.0;
        const bool read = c.kind == ModuleCtl::EditInt ? DialogWholeNumberField(dlg, id, &n)
                                                       : DialogNumberField(dlg, id, &v);
        // Each field keeps its own bit, so fixing one field does not clear another field's error.
        // OK is enabled only when every bit is clear.
        const uint64_t bit = uint64_t{1} << (k & 63);
        r.badFields = read ? r.badFields & ~bit : r.badFields | bit;
        if (read && c.param >= 0) r.w.v[c.param] = c.kind == ModuleCtl::EditInt ? n : v;
        DialogSetEnabled(dlg, d.ok, r.badFields == 0);
        break;
      }
      case ModuleCtl::Check:
        if (c.param >= 0) {
          // A check toggles the working value instead of reading the box. This relies on the value
          // and the box agreeing, as FillControls set them.
          r.w.v[c.param] = r.w.v[c.param] != 0.0 ? 0.0 : 1.0;
          xvt_ctl_set_checked(xvt_win_get_ctl(dlg, id), r.w.v[c.param] != 0.0);
        }
        break;
      case ModuleCtl::EditText: {
        char* text = r.w.text[c.param & 1];
        char buf[PART_TEXT_SIZE] = {};
        xvt_vobj_get_title(xvt_win_get_ctl(dlg, id), buf, PART_TEXT_SIZE);
        // Without a separator, the field replaces the whole text. With one, the edited half is
        // joined to the other half kept from the current text. For example, "a|b" with base 1 and
        // input "c" gives "a|c".
        if (!c.format) {
          std::memcpy(text, buf, PART_TEXT_SIZE);
        } else {
          ModuleControl other = c;
          other.base = 1 - c.base;
          const std::string kept = TextField(text, other);
          const std::string joined = c.base == 0 ? buf + std::string(c.format) + kept : kept + c.format + buf;
          std::snprintf(text, PART_TEXT_SIZE, "%s", joined.c_str());
        }
        break;
      }
      case ModuleCtl::PickFile: {
        char* text = r.w.text[c.param & 1];
        // count 2 picks a directory. Any other count picks a file, with PickFile's first argument
        // true only when count is 1.
        const bool picked = c.count == 2 ? PickDirectory(text, PART_TEXT_SIZE)
                                         : PickFile(c.count == 1, text, PART_TEXT_SIZE, nullptr);
        if (picked)
          if (WINDOW edit = xvt_win_get_ctl(dlg, c.base)) xvt_vobj_set_title(edit, text);
        break;
      }
    }
  }
}

}  // namespace

// The index is masked to 0..15 for the doubles and shorts fields. None reads as 0.
double ModuleFieldGet(const Part& p, ModuleFieldRef f) {
  const int k = f.index & 15;
  switch (f.field) {
    case ModuleField::Choice: return p.choice;
    case ModuleField::Choice2: return p.choice2;
    case ModuleField::Setting: return p.setting;
    case ModuleField::Setting2: return p.setting2;
    case ModuleField::Multiplier: return p.multiplier;
    case ModuleField::Direction: return p.direction;
    case ModuleField::Doubles: return p.doubles[k];
    case ModuleField::Shorts: return p.shorts[k];
    case ModuleField::None: break;
  }
  return 0.0;
}

// Integer fields truncate, so 2.9 becomes 2. Shorts are narrowed to int16_t, and None writes
// nothing.
void ModuleFieldSet(Part& p, ModuleFieldRef f, double v) {
  const int k = f.index & 15;
  switch (f.field) {
    case ModuleField::Choice: p.choice = static_cast<int32_t>(v); break;
    case ModuleField::Choice2: p.choice2 = static_cast<int32_t>(v); break;
    case ModuleField::Setting: p.setting = v; break;
    case ModuleField::Setting2: p.setting2 = v; break;
    case ModuleField::Multiplier: p.multiplier = v; break;
    case ModuleField::Direction: p.direction = static_cast<int32_t>(v); break;
    case ModuleField::Doubles: p.doubles[k] = v; break;
    case ModuleField::Shorts: p.shorts[k] = static_cast<int16_t>(v); break;
    case ModuleField::None: break;
  }
}

// Centre shifts left by half the width and Right by the full width, so x marks the centre or the
// right end. For example, a 40-wide text centred on x 100 starts at 80.
void ModuleDrawText(WINDOW win, int x, int baseline, TextAlign align, const char* text) {
  if (!text || !*text) return;
  if (align != TextAlign::Left) {
    const int w = xvt_dwin_get_text_width(win, text, -1);
    x -= align == TextAlign::Centre ? w / 2 : w;
  }
  xvt_dwin_draw_text(win, x, baseline, text, -1);
}

// Returns the new index, or -1 when PartAppend fails. The part starts at (hScroll + 100, vScroll +
// 150) in the visible area.
int ModuleCreateNamed(WINDOW win, const ModuleRow& row, const char* name, short place) {
  const int n = PartAppend(win, row.type, name);
  if (n < 0) return -1;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[n];
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  // Parameters without a key take def. An integer key's default passes through int, so 2.7 becomes
  // 2.
  for (int k = 0; k < row.paramCount; ++k) {
    const ModuleParam& m = row.params[k];
    double v = m.def;
    if (m.key) v = m.isFloat ? SettingsGetFloat(m.key, m.def) : SettingsGetInt(m.key, static_cast<int>(m.def));
    ModuleFieldSet(p, m.field, v);
  }
  if (row.text2) std::snprintf(p.text2, sizeof p.text2, "%s", row.text2);
  if (row.created) row.created(p);
  // These assignments come after created(), so they overwrite any terminal counts it set. Inputs
  // start at 0.0, and outputs start with held value 0.0.
  p.terminalCount = row.pinCount;
  p.inputCount = row.inputCount;
  for (int k = 0; k < row.pinCount && k < MAX_TERMINALS; ++k) {
    p.term[k].isInput = row.pins[k].input ? 1 : 0;
    p.term[k].isOutput = row.pins[k].input ? 0 : 1;
    if (row.pins[k].input) p.term[k].value = 0.0;
    else p.held[k] = 0.0;
  }
  // When place or alwaysPlace is set, the part goes through PartFinishCreate and shows the placing
  // cursor; otherwise it is only counted into partCount.
  if (place || row.alwaysPlace) {
    PartFinishCreate(win);
    if (row.placeCursor) xvt_win_set_cursor(win, row.placeCursor);
  } else {
    ws->partCount += 1;
  }
  return n;
}

// A dialogCreates row opens the dialog with index -1, as a new part, and the part is made only on
// OK.
void ModuleCreate(WINDOW win, const ModuleRow& row) {
  if (row.dialogCreates) ModuleDialog(win, row, -1, ModuleDialogHandler);
  else ModuleCreateNamed(win, row, row.name, 1);
}

void ModuleLayout(WINDOW win, const ModuleRow& row, int i) {
  int x = 0, y = 0;
  if (Part* p = PartAt(win, i, &x, &y)) LayoutAt(row, *p, x, y);
}

void ModuleDraw(WINDOW win, const ModuleRow& row, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* pp = PartAt(win, i, &x, &y);
  if (!pp) return;
  Part& p = *pp;
  // Body and bounds are recomputed before the clip test, so they stay current even when nothing is
  // drawn. For example, body {125, 70, 175, 130} with margins top 1, left 1, bottom 0, right 11
  // gives bounds {124, 69, 175, 141}.
  p.bodyRect = BodyAt(row, x, y);
  p.boundsRect = RCT{p.bodyRect.top - row.marginTop, p.bodyRect.left - row.marginLeft,
                     p.bodyRect.bottom + row.marginBottom, p.bodyRect.right + row.marginRight};
  // Rows with a nameLabel go through PartBeginDraw. Any other row is skipped only when the clip
  // misses its bounds.
  if (row.nameLabel ? !PartBeginDraw(win, &p, clip) : !PartClipMeets(clip, p.boundsRect)) return;
  LayoutAt(row, p, x, y);
  const int pen = PartPenWidth(p);
  // The body is filled from FillColour before the pen switches to TerminalColor for the pins.
  // Output terminals are lit only when the part has a value.
  PartSetTools(win, pen, FillColour(row, p));
  xvt_dwin_draw_roundrect(win, &p.bodyRect, row.corner, row.corner);
  PartSetTools(win, pen, TerminalColor);
  DrawPins(win, row, p, p.hasValue != 0);
  PartRestoreTools(win);
  for (int k = 0; k < row.textCount; ++k) DrawTitle(win, row.texts[k], p, x, y);
  for (int k = 0; k < row.pinCount && k < MAX_TERMINALS; ++k) DrawPinLabel(win, row.pins[k], p.pinRect[k], p.bodyRect);
  // drawExtra runs last, on top of the titles and labels.
  if (row.drawExtra) row.drawExtra(win, p, x, y);
  PartRestoreTools(win);
}

// Draws only the body outline and the unlit pins with the current pen. It lays the pins out again
// so their rectangles follow the position PartAt reports.
void ModuleOutline(WINDOW win, const ModuleRow& row, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  const RCT body = BodyAt(row, x, y);
  xvt_dwin_draw_roundrect(win, &body, row.corner, row.corner);
  LayoutAt(row, *p, x, y);
  DrawPins(win, row, *p, false);
}

// Only the body counts as a hit; pins and margins do not.
int ModuleHitTest(WINDOW win, const ModuleRow& row, int i, PNT where) {
  int x = 0, y = 0;
  if (!PartAt(win, i, &x, &y)) return 0;
  const RCT body = BodyAt(row, x, y);
  return xvt_rect_has_point(&body, where) ? 1 : 0;
}

// Returns an ending id: Enter gives ok, while Esc and closing give cancel. 0 means the dialog
// continues. E_UPDATE repaints the dialog in the application background colour.
int ModuleDialogEnding(WINDOW dlg, const EVENT* ev, int ok, int cancel) {
  switch (ev->type) {
    case E_UPDATE: xvt_dwin_clear(dlg, static_cast<COLOR>(xvt_vobj_get_attr(NULL_WIN, ATTR_BACK_COLOR))); break;
    case E_CLOSE: return cancel;
    case E_CHAR:
      if (ev->v.chr.ch == K_ENTER) return ok;
      if (ev->v.chr.ch == K_ESC) return cancel;
      break;
    default: break;
  }
  return 0;
}

// An end of 0 leaves the dialog open. Any other id is recorded before the dialog is destroyed.
void ModuleDialogEnd(WINDOW dlg, int* result, int end) {
  if (!end) return;
  *result = end;
  xvt_vobj_destroy(dlg);
}

int32_t ModuleDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<DialogRecord*>(xvt_vobj_get_data(dlg));
  if (!r) return 0;
  const ModuleDialogRow& d = r->row->dialog;
  int end = ModuleDialogEnding(dlg, ev, d.ok, d.cancel);
  if (ev->type == E_CREATE) {
    // Delete is hidden for a new part unless the row sets deleteAlways.
    if (WINDOW del = xvt_win_get_ctl(dlg, d.del)) xvt_vobj_set_visible(del, d.deleteAlways || !r->isNew);
    r->refreshing = true;
    FillControls(dlg, *r);
    if (d.refresh) d.refresh(dlg, r->w, 0);
    r->refreshing = false;
  } else if (ev->type == E_CONTROL) {
    const int id = ev->v.ctl.id;
    // OK, Cancel and Delete end the dialog. Other control events are ignored while refreshing, so
    // setting controls from code does not feed back into the values.
    if (id == d.ok || id == d.cancel || id == d.del) {
      end = id;
    } else if (!r->refreshing) {
      ControlChanged(dlg, *r, id);
      r->refreshing = true;
      if (d.refresh) d.refresh(dlg, r->w, id);
      r->refreshing = false;
    }
  }
  // OK, from the button or Enter, is refused while any number field is bad, and the dialog stays
  // open.
  if (end == d.ok && r->badFields != 0) end = 0;
  ModuleDialogEnd(dlg, &r->result, end);
  return 0;
}

// An index below 0 means a new part. For an existing index with no part, it returns 0 without
// opening a dialog. It returns 1 after Delete or OK and 0 otherwise.
int ModuleDialog(WINDOW win, const ModuleRow& row, int i, EVENT_HANDLER handler) {
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  const ModuleDialogRow& d = row.dialog;
  // The result starts at cancel, so a dialog ended without a recorded id counts as cancelled.
  DialogRecord r{&row, {}, p == nullptr, d.cancel, false, 0};
  bool texts = false;
  // The name and text2 are taken from the dialog only when some control edits text.
  for (int k = 0; k < d.controlCount; ++k) texts = texts || d.controls[k].kind == ModuleCtl::EditText;
  std::snprintf(r.w.text[0], PART_TEXT_SIZE, "%s", p ? p->name : row.name);
  std::snprintf(r.w.text[1], PART_TEXT_SIZE, "%s", p ? p->text2 : row.text2 ? row.text2 : "");
  // At most MODULE_MAX_PARAMS values go through the dialog. Each comes from the part, else the
  // settings key, else the default.
  const int params = row.paramCount < MODULE_MAX_PARAMS ? row.paramCount : MODULE_MAX_PARAMS;
  for (int k = 0; k < params; ++k) {
    const ModuleParam& m = row.params[k];
    if (p) {
      r.w.v[k] = ModuleFieldGet(*p, m.field);
    } else if (m.key) {
      r.w.v[k] = m.isFloat ? SettingsGetFloat(m.key, m.def) : SettingsGetInt(m.key, static_cast<int>(m.def));
    } else {
      r.w.v[k] = m.def;
    }
  }
  if (d.start) d.start(win, i, r.w);
  xvt_win_create_res(d.resource, xvt_app_task_window(), EM_ALL, handler, &r);
  // Delete on a new part creates nothing but still returns 1.
  if (r.result == d.del) {
    if (p) DeletePart(win, i);
    return 1;
  }
  if (r.result != d.ok) return 0;
  // fix clamps the values before accepted sees them and before settings are written, so saved
  // defaults are clamped too. For example, FitClampDegree15 turns 20 into 15.
  if (d.fix) d.fix(r.w);
  if (d.accepted) d.accepted(r.w);
  if (d.writeSettings) {
    for (int k = 0; k < params; ++k) {
      const ModuleParam& m = row.params[k];
      if (!m.key) continue;
      if (m.isFloat) SettingsSetFloat(m.key, r.w.v[k]);
      else SettingsSetInt(m.key, static_cast<int>(r.w.v[k]));
    }
    SettingsSave();
  }
  // The new part gets the dialog's values, which override the settings that ModuleCreateNamed
  // seeded.
  if (!p) {
    const int n = ModuleCreateNamed(win, row, texts ? r.w.text[0] : row.name, 1);
    if (Part* made = n >= 0 ? &PartWorkspaceOf(win)->parts[n] : nullptr) {
      for (int k = 0; k < params; ++k) ModuleFieldSet(*made, row.params[k].field, r.w.v[k]);
      if (texts) std::snprintf(made->text2, sizeof made->text2, "%s", r.w.text[1]);
    }
    return 1;
  }
  // For an existing part, erase, store and redraw each follow their own flag. With store off, OK
  // leaves the part's fields unchanged.
  if (d.erase) ErasePart(win, i);
  if (d.store) {
    for (int k = 0; k < params; ++k) ModuleFieldSet(*p, row.params[k].field, r.w.v[k]);
    if (texts) {
      std::snprintf(p->name, sizeof p->name, "%s", r.w.text[0]);
      std::snprintf(p->text2, sizeof p->text2, "%s", r.w.text[1]);
    }
  }
  if (d.redraw) DrawPart(win, i, nullptr);
  if (d.afterOk) d.afterOk(win, i);
  return 1;
}

// Settling runs only when the output changed; otherwise nothing further is settled from here.
void ModuleReport(WINDOW win, Part* parts, int count, int i, bool changed) {
  if (changed) SettleAfterChange(win, parts, count, i);
}

// At most 8 inputs are read. A missing input makes the output NOVALUE; with stopAtMissing the
// remaining inputs are skipped. Success means run returns true and leaves its result in
// arraySlots[0], which then becomes the output value.
void ModuleOpPropagate(WINDOW win, Part* parts, int count, int i, const ModuleRow& row) {
  const ModuleOp& op = row.op;
  double in[8] = {};
  bool all = true;
  for (int k = 0; k < op.inputCount && k < 8; ++k) {
    if (!GetInputValue(parts, i, op.inputs[k])) {
      all = false;
      if (op.stopAtMissing) break;
    }
    in[k] = parts[i].term[op.inputs[k]].value;
  }
  double out = NOVALUE;
  if (all && op.run && op.run(parts, i, in)) out = parts[i].arraySlots[0];
  parts[i].term[op.output].value = out;
  ModuleReport(win, parts, count, i, OutputChanged(parts, i, op.output));
}

// At each reset, a part still without a value frees the arrays it made.
void ModuleResetInit(Part* parts, int i) {
  if (!parts[i].hasValue) ArrayFreePartArrays(parts, i);
}

// Only the first catalog row with the same type is used. It supplies the tool button when none is
// given, plus the menu command. A type missing from the catalog gets no catalog values.
PartClass ModuleClass(const ModuleRow& row, PartDrawFn draw, PartLayoutFn layout, PartDialogFn dialog,
                      PartOutlineFn outline, PartCreateFn create, PartHitTestFn hitTest,
                      PartPropagateFn propagate, uint32_t button) {
  PartClass c;
  c.Draw = draw;
  c.Layout = layout;
  c.Dialog = dialog;
  c.Outline = outline;
  c.Create = create;
  c.HitTest = hitTest;
  c.Propagate = propagate;
  c.button = button;
  // Visited at every reset, so that a part no source reaches again lets go
  // of the arrays it made.
  c.ResetInit = ModuleResetInit;
  c.sourceEval = SourceEval::ResetInit;
  for (int k = 0; k < CatalogCount(); ++k) {
    const CatalogRow& cat = ComponentCatalog[k];
    if (cat.type != row.type) continue;
    if (!c.button) c.button = static_cast<uint32_t>(cat.toolId);
    c.commands[0] = static_cast<uint32_t>(cat.menuCommand);
    break;
  }
  // A row with tick makes the class time driven, with no propagation evaluation tied to the tick.
  if (row.tick) {
    c.Tick = row.tick;
    c.TimeDriven = 1;
    c.tickPropagateEval = TickPropagateEval::None;
  }
  return c;
}
