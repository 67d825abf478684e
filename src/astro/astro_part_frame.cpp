/*
 * Implements the frame that every astronomy part shares, driven entirely by an AstroPartRow table
 * that gives the body rectangle, pins, titles and dialog lists. Create appends a part, seeds its
 * list fields from settings and flags each pin as input or output. Draw, Outline and Layout
 * recompute the body and pin rectangles from the part's window point on every call, so pinRect and
 * bodyRect are derived state. Dialog runs a resource window through DialogHandler, which shares a
 * DialogRecord with it. On OK, Dialog stores the chosen values as settings and either updates the
 * part in place or creates a new one.
 */
#include "astro/astro_part_frame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "astro/earth_orientation.h"
#include "core/catalog.h"
#include "core/part_dialog.h"
#include "core/part_window.h"
#include "core/parts_array.h"
#include "core/workspace_draw.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"
#include "toolkit/xvt_res.h"

namespace {

// Working state passed to DialogHandler through the window's data pointer. values[k] is the
// selection for row->lists[k], so listCount must not exceed 3. result starts as
// PART_DIALOG_CANCEL, and AstroPartDialog treats the dialog as cancelled unless a button stores
// another code.
struct DialogRecord {
  const AstroPartRow* row;
  int32_t values[3];
  bool isNew;
  int result;
};

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<DialogRecord*>(xvt_vobj_get_data(dlg));
  // The shared button handling sees each event first, and when it reports the event handled this
  // handler does nothing more.
  if (!r || PartDialogButtonEvent(dlg, ev, &r->result)) return 0;
  if (ev->type == E_CREATE) {
    // Delete means something only for a part that exists.
    if (r->isNew) xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), false);
    // Each list is refilled from the row's items and preselects the stored value. An out-of-range
    // value, such as 5 for a 3-item list, leaves the list with no selection.
    for (int k = 0; k < r->row->listCount; ++k) {
      const AstroListRow& l = r->row->lists[k];
      WINDOW list = xvt_win_get_ctl(dlg, l.listId);
      if (!list) continue;
      xvt_list_clear(list);
      for (int n = 0; n < l.itemCount; ++n) xvt_list_add(list, -1, l.items[n]);
      if (r->values[k] >= 0 && r->values[k] < l.itemCount) xvt_list_set_sel(list, r->values[k], true);
    }
  } else if (ev->type == E_CONTROL) {
    for (int k = 0; k < r->row->listCount; ++k) {
      if (ev->v.ctl.id != r->row->lists[k].listId) continue;
      const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, ev->v.ctl.id));
      // A negative index means nothing is selected, so the previous value is kept.
      if (sel >= 0) r->values[k] = sel;
    }
  }
  return 0;
}

// RCT is laid out as top, left, bottom, right, so x shifts the horizontal edges and y shifts the
// vertical ones.
RCT Offset(const RCT& r, int x, int y) { return RCT{r.top + y, r.left + x, r.bottom + y, r.right + x}; }

// Places the body at the part's window point and returns that point in x and y for LayoutAt. For
// body {-40,-95,40,95} at point (200,100), bodyRect becomes {60,105,140,295} and boundsRect
// becomes {59,94,141,306}.
void Bounds(WINDOW win, const AstroPartRow& row, Part& p, int* x, int* y) {
  PartWindowPoint(win, p, 0, x, y);
  p.bodyRect = Offset(row.body, *x, *y);
  p.boundsRect = RCT{p.bodyRect.top - 1, p.bodyRect.left - 11, p.bodyRect.bottom + 1, p.bodyRect.right + 11};
}

void LayoutAt(const AstroPartRow& row, Part& p, int x, int y) {
  for (int k = 0; k < row.pinCount; ++k) {
    const AstroPinRow& s = row.pins[k];
    // Each pin is a 10 x 10 square whose top-left corner is the point plus the pin's offset. For
    // example, pin {-105,0} at (200,100) gives {100,95,110,105}.
    p.pinRect[k] = RCT{y + s.top, x + s.left, y + s.top + 10, x + s.left + 10};
  }
}

void PinLabel(const AstroPartRow& row, const Part& p, int k, char* buf, int size) {
  static const char* const kLengthMarks[3] = {"(km)", "(mi)", "(AU)"};
  const AstroPinRow& s = row.pins[k];
  const char* mark = "";
  // The angle mark follows the unit stored in row.angleField, so it changes when the dialog
  // changes that field.
  if (s.mark == AstroMark::Angle) mark = AngleUnitMark(AstroFieldOf(p, row.angleField));
  // A length choice outside 0..2 gets no mark. The separating space is added only when a mark
  // exists, and snprintf truncates anything longer than size.
  if (s.mark == AstroMark::Length && p.choice >= 0 && p.choice < 3) mark = kLengthMarks[p.choice];
  std::snprintf(buf, size, "%s%s%s", s.label, *mark ? " " : "", mark);
}

}  // namespace

int32_t& AstroFieldOf(Part& p, AstroField f) {
  switch (f) {
    case AstroField::Choice: return p.choice;
    case AstroField::Choice2: return p.choice2;
    // Any field other than Choice or Choice2 maps to direction.
    default: return p.direction;
  }
}

// Reads through the reference overload and returns the value by copy.
int32_t AstroFieldOf(const Part& p, AstroField f) { return AstroFieldOf(const_cast<Part&>(p), f); }

void AstroDrawText(WINDOW win, int x, int baseline, const char* text) {
  // Empty strings are skipped without a draw call.
  if (*text) xvt_dwin_draw_text(win, x, baseline, text, -1);
}

void AstroDrawTextEndingAt(WINDOW win, int x, int baseline, const char* text) {
  // Subtracts the measured text width so the text's right end lands on x.
  if (*text) xvt_dwin_draw_text(win, x - xvt_dwin_get_text_width(win, text, -1), baseline, text, -1);
}

int AstroPartCreate(WINDOW win, const AstroPartRow& row, bool interactive) {
  const int n = PartAppend(win, row.type, row.paletteName);
  // A negative index from PartAppend means no part was added, and nothing else is touched.
  if (n < 0) return -1;
  Part& p = PartWorkspaceOf(win)->parts[n];
  // A placed part takes the palette name and a dialog-made part takes the dialog name.
  std::snprintf(p.name, sizeof p.name, "%s", interactive ? row.paletteName : row.dialogName);
  p.x[0] += 50;
  p.y[0] += 50;
  // Each list's field starts from its settings key, with 0 as the fallback given to
  // SettingsGetInt.
  for (int k = 0; k < row.listCount; ++k) AstroFieldOf(p, row.lists[k].field) = SettingsGetInt(row.lists[k].key, 0);
  p.terminalCount = row.pinCount;
  p.inputCount = row.inputCount;
  for (int k = 0; k < row.pinCount; ++k) {
    // Every pin is exactly one of input or output, and values and held values start at zero.
    p.term[k].isInput = row.pins[k].input ? 1 : 0;
    p.term[k].isOutput = row.pins[k].input ? 0 : 1;
    p.term[k].value = 0.0;
    p.held[k] = 0.0;
  }
  // The non-interactive path increments partCount itself instead of calling PartFinishCreate.
  if (interactive) {
    PartFinishCreate(win);
  } else {
    PartWorkspaceOf(win)->partCount += 1;
  }
  return n;
}

void AstroPartLayout(WINDOW win, const AstroPartRow& row, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  int x = 0, y = 0;
  PartWindowPoint(win, *p, 0, &x, &y);
  LayoutAt(row, *p, x, y);
}

void AstroPartDraw(WINDOW win, const AstroPartRow& row, int i, const RCT* clip) {
  Part* pp = PartOfWindow(win, i);
  if (!pp) return;
  Part& p = *pp;
  int x = 0, y = 0;
  Bounds(win, row, p, &x, &y);
  if (row.nameLabel) {
    // A part with a name label lets PartBeginDraw decide against the clip, while others test the
    // boundsRect that Bounds has just refreshed.
    if (!PartBeginDraw(win, &p, clip)) return;
  } else if (!PartClipMeets(clip, p.boundsRect)) {
    return;
  }
  LayoutAt(row, p, x, y);
  const int pen = PartPenWidth(p);
  COLOR fill = UnusedPartColor;
  // The body uses UnusedPartColor until the part has a value. After that it takes the colour of
  // the value on colorPin, or fixedColor when colorPin is negative.
  if (p.hasValue) fill = row.colorPin >= 0 ? ValueToColor(p.term[row.colorPin].value) : row.fixedColor;
  PartSetTools(win, pen, fill);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  PartDrawTerminals(win, p, row.pinCount, pen);
  PartRestoreTools(win);
  // Titles are centred horizontally on the part's point, and a null title is skipped.
  const auto centred = [&](const char* text, int baseline) {
    if (text) xvt_dwin_draw_text(win, x - xvt_dwin_get_text_width(win, text, -1) / 2, y + baseline, text, -1);
  };
  centred(row.title1, row.title1Baseline);
  centred(row.title2, row.title2Baseline);
  // Pin labels longer than 63 characters are truncated by PinLabel.
  char label[64];
  for (int k = 0; k < row.pinCount; ++k) {
    PinLabel(row, p, k, label, sizeof label);
    const RCT& r = p.pinRect[k];
    if (row.pins[k].input) AstroDrawText(win, r.right + 4, r.bottom, label);
    else AstroDrawTextEndingAt(win, r.left - 4, r.bottom, label);
  }
  if (row.baseYearPin >= 0) {
    const RCT& r = p.pinRect[row.baseYearPin];
    // Only field value 1 shows "(2000 AD)" and any other value shows "(4712 BC)", matching the
    // rule in JulianDayFromPin.
    const char* year = AstroFieldOf(p, row.baseYearField) == 1 ? "(2000 AD)" : "(4712 BC)";
    if (row.pins[row.baseYearPin].input) AstroDrawText(win, r.right + 4, r.bottom + row.baseYearDy, year);
    else AstroDrawTextEndingAt(win, r.left - 4, r.bottom + row.baseYearDy, year);
  }
  if (row.drawExtra) row.drawExtra(win, p, x, y);
  PartRestoreTools(win);
}

// Draws only the body outline and terminal outlines, with no fill, titles or labels.
void AstroPartOutline(WINDOW win, const AstroPartRow& row, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  int x = 0, y = 0;
  Bounds(win, row, *p, &x, &y);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  LayoutAt(row, *p, x, y);
  PartOutlineTerminals(win, *p, row.pinCount);
}

int AstroPartHitTest(WINDOW win, const AstroPartRow& row, int i, PNT pt) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  int x = 0, y = 0;
  PartWindowPoint(win, *p, 0, &x, &y);
  // Hit testing rebuilds the body rectangle from the row instead of reading p.bodyRect, so it
  // works even before the part is drawn. The rectangle is half-open, so a point on the right or
  // bottom edge misses.
  const RCT r = Offset(row.body, x, y);
  return pt.h >= r.left && pt.h < r.right && pt.v >= r.top && pt.v < r.bottom;
}

int AstroPartDialog(WINDOW win, const AstroPartRow& row, int i) {
  // A negative i opens the dialog for a new part, while an i that names no part returns 0 without
  // opening anything.
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  DialogRecord r{&row, {}, p == nullptr, PART_DIALOG_CANCEL};
  for (int k = 0; k < row.listCount; ++k)
    r.values[k] = p ? AstroFieldOf(*p, row.lists[k].field) : SettingsGetInt(row.lists[k].key, 0);
  // r.result is read as soon as this call returns, so the code relies on the dialog having closed
  // by then.
  xvt_win_create_res(row.resource, xvt_app_task_window(), EM_ALL, DialogHandler, &r);
  if (r.result == PART_DIALOG_DELETE) {
    // Delete on a new part removes nothing but still returns 1.
    if (p) DeletePart(win, i);
    return 1;
  }
  if (r.result != PART_DIALOG_OK) return 0;
  // OK stores the choices as the type's defaults even when an existing part is being edited.
  for (int k = 0; k < row.listCount; ++k) SettingsSetInt(row.lists[k].key, r.values[k]);
  SettingsSave();
  if (p) {
    // The part is erased before its fields change so that its old appearance is cleared, then
    // redrawn without a clip.
    ErasePart(win, i);
    for (int k = 0; k < row.listCount; ++k) AstroFieldOf(*p, row.lists[k].field) = r.values[k];
    DrawPart(win, i, nullptr);
  } else {
    // AstroPartCreate reads its list fields from the settings just saved, which is how a new part
    // receives the dialog's choices.
    AstroPartCreate(win, row, false);
  }
  return 1;
}

PartClass AstroPartClass(PartDrawFn draw, PartLayoutFn layout, PartDialogFn dialog, PartOutlineFn outline,
                         PartCreateFn create, PartHitTestFn hitTest, PartPropagateFn propagate, int type) {
  PartClass c;
  c.Draw = draw;
  c.Layout = layout;
  c.Dialog = dialog;
  c.Outline = outline;
  c.Create = create;
  c.HitTest = hitTest;
  c.Propagate = propagate;
  // The first catalog row with a matching type supplies the button and first command. With no
  // match, those members keep PartClass's defaults.
  for (int k = 0; k < CatalogCount(); ++k) {
    const CatalogRow& row = ComponentCatalog[k];
    if (row.type != type) continue;
    c.button = static_cast<uint32_t>(row.toolId);
    c.commands[0] = static_cast<uint32_t>(row.menuCommand);
    break;
  }
  return c;
}

// The index is the base year mode, so index 1 is "2000 AD" as in JulianDayFromPin.
const char* const kAstroBaseYears[2] = {"4712 BC", "2000 AD"};
const char* const kAstroAngleUnits[3] = {"Radians", "Degrees", "Grads"};
