// 2D Axis (type 19) on the shape shell: the x and y axes of the coordinate
// system on its only input, with arrow heads and the letters X and Y, one
// cross per matrix of a stack. A plain 0 is no transform here.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "arrays/shape_engines.h"
#include "core/part_window.h"
#include "parts/display/display_common.h"
#include "support/dialog_common.h"
#include "support/settings.h"
#include "view2d/shape_parts.h"
#include "view2d/two_d_transform.h"

namespace {

// Dialog resource id; the resource window below, the row kRow and Dialog all name it.
constexpr int kResource = 8474;

// Called once for each matrix m of the input. It maps 16 model points through m, grows the view
// extent by each mapped point and the pen width, then strokes the axes, arrow heads and letters.
// The pen takes colors[0] and choice2 clamped to 0..100, and the default tools are put back before
// returning.
int Render(void* context, double*, const double* m) {
  const auto& c = *static_cast<const ShapeViewContext*>(context);
  const Part& p = c.parts[c.index];
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.pen.color = static_cast<COLOR>(p.colors[0]);
  ct.pen.width = static_cast<int16_t>(std::clamp(p.choice2, 0, 100));
  xvt_dwin_set_draw_ctools(c.target, &ct);
  // L is the axis half length and a is a tenth of it. With L = 100 and a = 10, the x axis runs
  // from (-100, 0) to (100, 0), its arrow barbs end at (90, 5) and (90, -5), and the X letter
  // fills x 110..120, y -10..10.
  const double L = p.setting, a = L / 10;
  const double pts[16][2] = {{-L, 0},           {L, 0},      {L - a, a / 2},      {L - a, -a / 2},
                             {L + a, a},        {L + 2 * a, -a}, {L + a, -a},     {L + 2 * a, a},
                             {0, -L},           {0, L},      {a / 2, L - a},      {-a / 2, L - a},
                             {-a / 2, L + 3 * a}, {0, L + 2 * a}, {0, L + a},     {a / 2, L + 3 * a}};
  PNT px[16];
  for (int k = 0; k < 16; ++k) {
    px[k] = ShapeMapPoint(c, m, pts[k][0], pts[k][1]);
    ShapeGrowExtent(c, px[k], ct.pen.width);
  }
  // Strokes as runs of point indexes; -1 lifts the pen.
  const int strokes[] = {0, 1, -1, 2, 1, 3, -1, 4, 5, -1, 6, 7, -1, 8, 9, -1, 10, 9, 11, -1, 12, 13, 14, -1, 15, 13};
  // down tells whether the pen has a position in the current run. The first index of a run only
  // moves the pen and each later one draws, so 2, 1, 3 draws both barbs through the tip at point
  // 1.
  bool down = false;
  for (int k : strokes) {
    if (k < 0) {
      down = false;
    } else if (!down) {
      xvt_dwin_draw_set_pos(c.target, px[k]);
      down = true;
    } else {
      xvt_dwin_draw_line(c.target, px[k]);
    }
  }
  // Restoring the default tools keeps the axis pen from carrying over into later drawing in the
  // same window.
  xvt_app_get_default_ctools(&ct);
  xvt_dwin_set_draw_ctools(c.target, &ct);
  return 1;
}

// Draws nothing until the part has a value. Otherwise the input value goes to ArrayApply3DShape
// with Render as the per-matrix callback and ctx carrying the view origin, scales and extent.
void DrawInView(WINDOW target, int originX, int originY, Part* parts, int i, RCT* extent, double xs, double ys) {
  Part& p = parts[i];
  if (!p.hasValue) return;
  ShapeViewContext ctx{target, originX, originY, parts, i, extent, xs, ys, nullptr};
  double none[1] = {0.0};
  ArrayApply3DShape(none, 0, p.term[0].value, 3, 0, parts, i, &ctx, Render);
}

// Defaults come from the settings Dialog writes on OK, so a new axis takes the last accepted
// length, colour and width.
void Init(Part& p) {
  p.setting = SettingsGetInt("AXIS_LENGTH", 100);
  p.colors[0] = SettingsGetInt("AXIS_COLOR", 0x07000000);
  p.choice2 = SettingsGetInt("AXIS_LINE_WIDTH", 1);
}

enum : int { kLengthText = 11, kLength = 12, kColorText = 31, kColor = 32, kWidthText = 41, kWidth = 42,
             kNumberText = 91, kNumber = 92 };

XVT_RES_WINDOW(kResource, "2D Axis", Text(kLengthText, "Line Length:"), Edit(kLength).W(60),
               Text(kColorText, "Line Color:"), Group(kColor, "").Size(70, 44), Text(kWidthText, "Line Width:"),
               Edit(kWidth).W(50), Text(kNumberText, "Window Number:"), ListButton(kNumber).W(60),
               DefButton(PART_DIALOG_OK, "OK"), Button(PART_DIALOG_CANCEL, "Cancel"),
               Button(PART_DIALOG_DELETE, "Delete").Hidden());

struct AxisDialogInfo {
  COLOR color;
  int width, length, number, result;
};

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<AxisDialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d || DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK, {{kLength, true}, {kWidth, true}}) ||
      PartDialogButtonEvent(dlg, ev, &d->result))
    return 0;
  char text[32];
  if (ev->type == E_CREATE) {
    display::MakeSwatch(dlg, kColor, &d->color);
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), true);
    std::snprintf(text, sizeof text, "%d", d->length);
    DialogSetText(dlg, kLength, text);
    std::snprintf(text, sizeof text, "%d", d->width);
    DialogSetText(dlg, kWidth, text);
    View2DFillNumberList(dlg, kNumber, d->number);
    DialogSelectField(dlg, kLength);
    return 0;
  }
  if (ev->type != E_CONTROL) return 0;
  switch (ev->v.ctl.id) {
    case kLength: DialogWholeNumberField(dlg, kLength, &d->length); break;
    case kWidth:
      // Width is kept to 1..10 only when the field parses as a whole number; 25 becomes 10.
      if (DialogWholeNumberField(dlg, kWidth, &d->width)) d->width = std::clamp(d->width, 1, 10);
      break;
    // A negative selection, as with nothing selected, becomes window 0.
    case kNumber: d->number = std::max(0, display::ListSelection(dlg, kNumber)); break;
    default: break;
  }
  return 0;
}

int Dialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  // setting is clamped to plus or minus 2e9 before the int conversion, so a length of 3e9 enters
  // the dialog as 2000000000.
  AxisDialogInfo d{static_cast<COLOR>(p->colors[0]), p->choice2,
                   static_cast<int>(std::clamp(p->setting, -2e9, 2e9)), std::max(0, View2DNumberOf(*p)),
                   PART_DIALOG_CANCEL};
  const int result = PartRunSettingsDialog(win, i, kResource, DialogHandler, &d, &d.result);
  // Cancel returns 0 and leaves the part alone; Delete returns 1 without writing the fields.
  if (result != PART_DIALOG_OK) return result == PART_DIALOG_DELETE ? 1 : 0;
  p->setting = d.length;
  p->colors[0] = static_cast<int32_t>(d.color);
  p->choice2 = d.width;
  p->shorts[14] = static_cast<int16_t>(d.number);
  SettingsSetInt("AXIS_LENGTH", d.length);
  SettingsSetInt("AXIS_COLOR", static_cast<int>(d.color));
  SettingsSetInt("AXIS_LINE_WIDTH", d.width);
  SettingsSave();
  return 1;
}

void Create(WINDOW win, int);
const ShapeKind kKind{Create, 30, 0, false, 0, Init, Dialog, DrawInView, 34, 30};
const ShapeRow kRow{TWODAXIS_TYPE, "2D Axis", "2D Axis", 22, "AXIS_", kResource, 1, {""}, {NOVALUE}, false,
                    nullptr, &kKind};
void Create(WINDOW win, int) { ShapeInit(win, kRow, "2D Axis", 1); }

}  // namespace

void RegisterTwoDAxis(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  RegisterShapeRow(&kRow, store, rows);
}
