/*
 * Runs the Color Maker part: three inputs on the left (red, green, blue) and one output on the
 * right. ColorMakerPropagate reads each input, counting an undriven one as 0, and when any is
 * driven it passes them through ArrayApplyFunction, which calls ComposeCell per element so array
 * inputs give an array of colours; with none driven the output is the part's default colour in
 * colors[0]. ColorMakerDraw colours the body from the output and paints a swatch of its low 24
 * bits. ColorMakerDialog edits the default colour through a swatch control.
 */
#include "parts/control/color_maker.h"

#include <cmath>
#include <cstdint>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "arrays/elementwise.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "parts/control/control_common.h"
#include "parts/display/display_common.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

// Terminal indices: the three inputs take 0 .. 2 in pin order and the output is terminal 3.
constexpr int kRed = 0, kGreen = 1, kBlue = 2, kOut = 3;
constexpr int kOk = 1, kCancel = 2, kDelete = 3, kSwatchGroup = 11;
constexpr const char* kInputNames[3] = {"Red", "Green", "Blue"};

XVT_RES_WINDOW(COLORMAKER_DIALOG, "Color Maker", Text(10, "Default color:"), Group(kSwatchGroup, "").Size(90, 76),
               DefButton(kOk, "OK"), Button(kCancel, "Cancel"), Button(kDelete, "Delete"));

// Passed to the handler as the dialog's data: color starts as the default and is read back after
// the dialog, and result holds the button that ended it.
struct ColorDialogRecord {
  COLOR color;
  int result;
};

int32_t ColorDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<ColorDialogRecord*>(xvt_vobj_get_data(dlg));
  if (!r) return 0;
  if (ev->type == E_CREATE) {
    // The swatch gets a pointer to r->color, and ColorMakerDialog reads that field back once the
    // dialog ends.
    display::MakeSwatch(dlg, kSwatchGroup, &r->color, 10, 10, 30);
    return 0;
  }
  // Delete is ended here because DialogCommonEvent is given only the OK and Cancel ids.
  if (ev->type == E_CONTROL && ev->v.ctl.id == kDelete) {
    DialogEnd(dlg, &r->result, kDelete);
    return 0;
  }
  DialogCommonEvent(dlg, ev, kOk, kCancel, &r->result);
  return 0;
}

// Worked cases: -3 gives 0, 300 gives 255, 12.9 gives 12 and NaN gives 0.
double Component(double v) {
  if (std::isnan(v) || v < 0.0) return 0.0;
  if (v > 255.0) return 255.0;
  return std::trunc(v);
}

// values[0 .. 2] are one element's red, green and blue; the result goes in values[3] and 1 reports
// success.
int ComposeCell(void*, double* values) {
  values[3] = ColorMakerCompose(values[0], values[1], values[2]);
  return 1;
}

// The bounds reach past the body on the left to x - 51 to take in the input pins at x - 50 .. x -
// 40.
void SetRects(Part& p, int x, int y) {
  p.bodyRect = RCT{y - 41, x - 40, y + 36, x + 40};
  p.boundsRect = RCT{y - 42, x - 51, y + 47, x + 41};
}

}  // namespace

// For example 255, 128, 0 gives 255 * 65536 + 128 * 256 = 16744448.
double ColorMakerCompose(double r, double g, double b) {
  return Component(r) * 65536.0 + Component(g) * 256.0 + Component(b);
}

void ColorMakerCreate(WINDOW win, int) {
  const int n = PartAppend(win, COLORMAKER_TYPE, "Color Maker ");
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  // A new part is placed 50 right and 50 down from where PartAppend put it.
  p.x[0] += 50;
  p.y[0] += 50;
  p.terminalCount = 4;
  p.inputCount = 3;
  for (int k = kRed; k <= kBlue; ++k) p.term[k].isInput = 1;
  p.term[kOut].isOutput = 1;
  PartFinishCreate(win);
}

void ColorMakerLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  for (int k = kRed; k <= kBlue; ++k) {
    // Red, green and blue pins sit at y - 16, y and y + 16.
    const int cy = y - 16 + 16 * k;
    p->pinRect[k] = RCT{cy - 5, x - 50, cy + 5, x - 40};
  }
  p->pinRect[kOut] = RCT{y - 5, x + 40, y + 5, x + 50};
}

void ColorMakerDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetRects(*p, x, y);
  if (!PartBeginDraw(win, p, clip)) return;
  ColorMakerLayout(win, i);
  const int pen = PartPenWidth(*p);
  const double out = p->term[kOut].value;
  PartSetTools(win, pen, p->hasValue ? static_cast<COLOR>(ArrayColor(out)) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  // The output read as a colour; only its red, green and blue bytes count.
  const COLOR swatch = static_cast<COLOR>(static_cast<uint64_t>(SaturateToInt64(out)) & 0x00FFFFFFu);
  PartSetTools(win, 1, swatch);
  const RCT sw{y - 16, x + 10, y + 16, x + 35};
  xvt_dwin_draw_roundrect(win, &sw, 4, 4);
  PartDrawTerminals(win, *p, 4, pen);
  PartRestoreTools(win);
  // Each input's name is drawn just right of its pin, inside the body.
  for (int k = kRed; k <= kBlue; ++k)
    xvt_dwin_draw_text(win, p->pinRect[k].right + 5, p->pinRect[k].bottom, kInputNames[k], -1);
  xvt_dwin_draw_text(win, x - 35, p->bodyRect.top + 14, "Color Maker", -1);
}

void ColorMakerOutline(WINDOW win, int i) { ControlRoundOutline(win, i, SetRects, ColorMakerLayout, 21); }

int ColorMakerHitTest(WINDOW win, int i, PNT pt) { return ControlBodyHitTest(win, i, pt, SetRects); }

void ColorMakerPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  double values[4] = {0.0, 0.0, 0.0, 0.0};
  bool any = false;
  for (int k = kRed; k <= kBlue; ++k) {
    // An undriven input reads as 0, so red alone at 255 gives 16711680.
    if (GetInputValue(parts, i, k))
      any = true;
    else
      p.term[k].value = 0.0;
    values[k] = p.term[k].value;
  }
  // The default colour is the output only when no input is driven.
  double out = static_cast<double>(static_cast<uint32_t>(p.colors[0]));
  if (any) {
    // Three inputs and one output per element; a failed apply puts NOVALUE on the output.
    if (!ArrayApplyFunction(values, 3, 1, parts, i, nullptr, ComposeCell, 'D'))
      out = NOVALUE;
    else
      out = IsArray(values[0]) || IsArray(values[1]) || IsArray(values[2]) ? parts[i].arraySlots[0] : values[3];
  }
  PartSetOutput(win, parts, count, i, kOut, out);
}

int ColorMakerDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  // result starts as Cancel, so a dialog closed without a button changes nothing.
  ColorDialogRecord r{static_cast<COLOR>(p->colors[0]), kCancel};
  PartRunDialog(COLORMAKER_DIALOG, ColorDialogHandler, &r);
  if (r.result == kCancel) return 0;
  if (r.result == kDelete) {
    DeletePart(win, i);
    return 1;
  }
  // Only the default colour changes here; the output is not recomputed, only redrawn.
  p->colors[0] = static_cast<int32_t>(r.color);
  PartRedraw(win, i);
  return 1;
}

void RegisterColorMakerPart() {
  static const PartClass row = [] {
    PartClass c;
    c.Create = ColorMakerCreate;
    c.Draw = ColorMakerDraw;
    c.Layout = ColorMakerLayout;
    c.Dialog = ColorMakerDialog;
    c.Outline = ColorMakerOutline;
    c.HitTest = ColorMakerHitTest;
    c.Propagate = ColorMakerPropagate;
    c.Source = 1;
    return c;
  }();
  static const PartFamilyEntry rows[] = {{COLORMAKER_TYPE, &row}};
  RegisterPartFamily(rows);
}
