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

struct DialogRecord {
  const AstroPartSpec* spec;
  int32_t values[3];
  bool isNew;
  int result;
};

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<DialogRecord*>(xvt_vobj_get_data(dlg));
  if (!r || PartDialogButtonEvent(dlg, ev, &r->result)) return 0;
  if (ev->type == E_CREATE) {
    // Delete means something only for a part that exists.
    if (r->isNew) xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), false);
    for (int k = 0; k < r->spec->listCount; ++k) {
      const AstroListSpec& l = r->spec->lists[k];
      WINDOW list = xvt_win_get_ctl(dlg, l.listId);
      if (!list) continue;
      xvt_list_clear(list);
      for (int n = 0; n < l.itemCount; ++n) xvt_list_add(list, -1, l.items[n]);
      if (r->values[k] >= 0 && r->values[k] < l.itemCount) xvt_list_set_sel(list, r->values[k], true);
    }
  } else if (ev->type == E_CONTROL) {
    for (int k = 0; k < r->spec->listCount; ++k) {
      if (ev->v.ctl.id != r->spec->lists[k].listId) continue;
      const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, ev->v.ctl.id));
      if (sel >= 0) r->values[k] = sel;
    }
  }
  return 0;
}

RCT Offset(const RCT& r, int x, int y) { return RCT{r.top + y, r.left + x, r.bottom + y, r.right + x}; }

void Bounds(WINDOW win, const AstroPartSpec& spec, Part& p, int* x, int* y) {
  PartWindowPoint(win, p, 0, x, y);
  p.bodyRect = Offset(spec.body, *x, *y);
  p.boundsRect = RCT{p.bodyRect.top - 1, p.bodyRect.left - 11, p.bodyRect.bottom + 1, p.bodyRect.right + 11};
}

void LayoutAt(const AstroPartSpec& spec, Part& p, int x, int y) {
  for (int k = 0; k < spec.pinCount; ++k) {
    const AstroPinSpec& s = spec.pins[k];
    p.pinRect[k] = RCT{y + s.top, x + s.left, y + s.top + 10, x + s.left + 10};
  }
}

void PinLabel(const AstroPartSpec& spec, const Part& p, int k, char* buf, int size) {
  static const char* const kLengthMarks[3] = {"(km)", "(mi)", "(AU)"};
  const AstroPinSpec& s = spec.pins[k];
  const char* mark = "";
  if (s.mark == AstroMark::Angle) mark = AngleUnitMark(AstroFieldOf(p, spec.angleField));
  if (s.mark == AstroMark::Length && p.choice >= 0 && p.choice < 3) mark = kLengthMarks[p.choice];
  std::snprintf(buf, size, "%s%s%s", s.label, *mark ? " " : "", mark);
}

}  // namespace

int32_t& AstroFieldOf(Part& p, AstroField f) {
  switch (f) {
    case AstroField::Choice: return p.choice;
    case AstroField::Choice2: return p.choice2;
    default: return p.direction;
  }
}

int32_t AstroFieldOf(const Part& p, AstroField f) { return AstroFieldOf(const_cast<Part&>(p), f); }

void AstroDrawText(WINDOW win, int x, int baseline, const char* text) {
  if (*text) xvt_dwin_draw_text(win, x, baseline, text, -1);
}

void AstroDrawTextEndingAt(WINDOW win, int x, int baseline, const char* text) {
  if (*text) xvt_dwin_draw_text(win, x - xvt_dwin_get_text_width(win, text, -1), baseline, text, -1);
}

int AstroPartCreate(WINDOW win, const AstroPartSpec& spec, bool interactive) {
  const int n = PartAppend(win, spec.type, spec.paletteName);
  if (n < 0) return -1;
  Part& p = PartWorkspaceOf(win)->parts[n];
  std::snprintf(p.name, sizeof p.name, "%s", interactive ? spec.paletteName : spec.dialogName);
  p.x[0] += 50;
  p.y[0] += 50;
  for (int k = 0; k < spec.listCount; ++k) AstroFieldOf(p, spec.lists[k].field) = SettingsGetInt(spec.lists[k].key, 0);
  p.terminalCount = spec.pinCount;
  p.inputCount = spec.inputCount;
  for (int k = 0; k < spec.pinCount; ++k) {
    p.isInput[k] = spec.pins[k].input ? 1 : 0;
    p.isOutput[k] = spec.pins[k].input ? 0 : 1;
    p.value[k] = 0.0;
    p.held[k] = 0.0;
  }
  if (interactive) {
    PartFinishCreate(win);
  } else {
    PartWorkspaceOf(win)->partCount += 1;
  }
  return n;
}

void AstroPartLayout(WINDOW win, const AstroPartSpec& spec, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  int x = 0, y = 0;
  PartWindowPoint(win, *p, 0, &x, &y);
  LayoutAt(spec, *p, x, y);
}

void AstroPartDraw(WINDOW win, const AstroPartSpec& spec, int i, const RCT* clip) {
  Part* pp = PartOfWindow(win, i);
  if (!pp) return;
  Part& p = *pp;
  int x = 0, y = 0;
  Bounds(win, spec, p, &x, &y);
  if (spec.nameLabel) {
    if (!PartBeginDraw(win, &p, clip)) return;
  } else if (!PartClipMeets(clip, p.boundsRect)) {
    return;
  }
  LayoutAt(spec, p, x, y);
  const int pen = PartPenWidth(p);
  COLOR fill = UnusedPartColor;
  if (p.hasValue) fill = spec.colorPin >= 0 ? ValueToColor(p.value[spec.colorPin]) : spec.fixedColor;
  PartSetTools(win, pen, fill);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  PartDrawTerminals(win, p, spec.pinCount, pen);
  PartRestoreTools(win);
  const auto centred = [&](const char* text, int baseline) {
    if (text) xvt_dwin_draw_text(win, x - xvt_dwin_get_text_width(win, text, -1) / 2, y + baseline, text, -1);
  };
  centred(spec.title1, spec.title1Baseline);
  centred(spec.title2, spec.title2Baseline);
  char label[64];
  for (int k = 0; k < spec.pinCount; ++k) {
    PinLabel(spec, p, k, label, sizeof label);
    const RCT& r = p.pinRect[k];
    if (spec.pins[k].input) AstroDrawText(win, r.right + 4, r.bottom, label);
    else AstroDrawTextEndingAt(win, r.left - 4, r.bottom, label);
  }
  if (spec.baseYearPin >= 0) {
    const RCT& r = p.pinRect[spec.baseYearPin];
    const char* year = AstroFieldOf(p, spec.baseYearField) == 1 ? "(2000 AD)" : "(4712 BC)";
    if (spec.pins[spec.baseYearPin].input) AstroDrawText(win, r.right + 4, r.bottom + spec.baseYearDy, year);
    else AstroDrawTextEndingAt(win, r.left - 4, r.bottom + spec.baseYearDy, year);
  }
  if (spec.drawExtra) spec.drawExtra(win, p, x, y);
  PartRestoreTools(win);
}

void AstroPartOutline(WINDOW win, const AstroPartSpec& spec, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  int x = 0, y = 0;
  Bounds(win, spec, *p, &x, &y);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  LayoutAt(spec, *p, x, y);
  PartOutlineTerminals(win, *p, spec.pinCount);
}

int AstroPartHitTest(WINDOW win, const AstroPartSpec& spec, int i, PNT pt) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  int x = 0, y = 0;
  PartWindowPoint(win, *p, 0, &x, &y);
  const RCT r = Offset(spec.body, x, y);
  return pt.h >= r.left && pt.h < r.right && pt.v >= r.top && pt.v < r.bottom;
}

int AstroPartDialog(WINDOW win, const AstroPartSpec& spec, int i) {
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  DialogRecord r{&spec, {}, p == nullptr, PART_DIALOG_CANCEL};
  for (int k = 0; k < spec.listCount; ++k)
    r.values[k] = p ? AstroFieldOf(*p, spec.lists[k].field) : SettingsGetInt(spec.lists[k].key, 0);
  xvt_win_create_res(spec.resource, xvt_app_task_window(), EM_ALL, DialogHandler, &r);
  if (r.result == PART_DIALOG_DELETE) {
    if (p) DeletePart(win, i);
    return 1;
  }
  if (r.result != PART_DIALOG_OK) return 0;
  for (int k = 0; k < spec.listCount; ++k) SettingsSetInt(spec.lists[k].key, r.values[k]);
  SettingsSave();
  if (p) {
    ErasePart(win, i);
    for (int k = 0; k < spec.listCount; ++k) AstroFieldOf(*p, spec.lists[k].field) = r.values[k];
    DrawPart(win, i, nullptr);
  } else {
    AstroPartCreate(win, spec, false);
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
  for (int k = 0; k < CatalogCount(); ++k) {
    const CatalogRow& row = ComponentCatalog[k];
    if (row.type != type) continue;
    c.button = static_cast<uint32_t>(row.toolId);
    c.commands[0] = static_cast<uint32_t>(row.menuCommand);
    break;
  }
  return c;
}

const char* const kAstroBaseYears[2] = {"4712 BC", "2000 AD"};
const char* const kAstroAngleUnits[3] = {"Radians", "Degrees", "Grads"};
