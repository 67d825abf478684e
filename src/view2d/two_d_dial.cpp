// 2D Dial (type 174): a round dial in the 2D View of its number whose thumb
// the user turns; its value grows by the multiplier per clockwise turn and
// shrinks per anticlockwise turn, without bounds.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "core/part_window.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "parts/display/display_common.h"
#include "support/dialog_common.h"
#include "support/geometry.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "view2d/shape_parts.h"
#include "view2d/two_d_knob.h"
#include "view2d/view2d.h"
#include "view2d/view2d_controls.h"

namespace {

// Resource id shared by the dialog layout below and by PartRunSettingsDialog in Dialog, so both
// open the same window.
constexpr int kResource = 8933;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Workspace body: y - 30 .. y + 30, one output pin "Out" level with the part's point, and the
// caption "Dial" drawn 20 left and 15 below that point.
const ControlBody kBody{TWODDIAL_TYPE, 30, 30, 1, {"Out"}, {0}, "Dial", -20, -15};


// Square of half-side h centred on (cx, cy), in RCT order top, left, bottom, right, with every
// edge passed through ShapePixel; e.g. (50, 80, 10) gives top 70, left 40, bottom 90, right 60.
RCT Square(int cx, int cy, int h) {
  return RCT{ShapePixel(cy - h), ShapePixel(cx - h), ShapePixel(cy + h), ShapePixel(cx + h)};
}

// A stored multiplier of zero counts as 1, so the divisions in drawing and dragging never divide
// by zero.
double Multiplier(const Part& p) { return p.multiplier == 0.0 ? 1.0 : p.multiplier; }

// The dial's centre is the view origin plus shorts[1] across and minus shorts[2], because part y
// grows upward and screen y grows downward. R is the radius in shorts[3] and w, the thumb's
// half-size, is choice. The y scale is unused and xs only spaces the label.
void DrawInView(WINDOW t, int originX, int originY, Part* parts, int i, RCT* extent, double xs, double) {
  Part& p = parts[i];
  const int cx = originX + p.shorts[1], cy = originY - p.shorts[2], R = p.shorts[3], w = p.choice;
  const RCT dial = Square(cx, cy, R + 1);
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.pen.color = static_cast<COLOR>(p.colors[0]);
  ct.brush.color = static_cast<COLOR>(p.colors[1]);
  xvt_dwin_set_draw_ctools(t, &ct);
  xvt_dwin_draw_oval(t, &dial);
  // Each multiplier's worth of setting is one full turn, with angle 0 at the top, growing
  // clockwise on screen. With multiplier 1 and setting 0.25, a is pi/2 and the thumb sits R - w
  // right of the centre. The thumb's centre stays R - w out, so a thumb of half-size w stays
  // inside the rim.
  const double a = p.setting * kTwoPi / Multiplier(p);
  const int tx = cx + SaturateToInt32(std::sin(a) * (R - w));
  const int ty = cy - SaturateToInt32(std::cos(a) * (R - w));
  ct.brush.color = static_cast<COLOR>(p.colors[2]);
  xvt_dwin_set_draw_ctools(t, &ct);
  const RCT thumb = Square(tx, ty, w);
  xvt_dwin_draw_oval(t, &thumb);
  // Only the dial square grows the extent, since the thumb is drawn inside it.
  ShapeGrowExtentRect(extent, dial);
  // choice2 is saved and written back so the stored part is unchanged once the label is drawn.
  const int saved = p.choice2;
  p.choice2 = 1;  // the label routine spaces by the line width
  DrawShapeLabelForRect(t, &p, &dial, xs, extent);
  p.choice2 = saved;
  // Default tools go back on the window so later drawing does not pick up the dial's colours.
  xvt_app_get_default_ctools(&ct);
  xvt_dwin_set_draw_ctools(t, &ct);
}

// Presses count inside the square of half-side R about the dial's centre, corners included, not
// just on the thumb.
bool TakesPress(const Part& p, int originX, int originY, PNT where) {
  const RCT r = Square(originX + p.shorts[1], originY - p.shorts[2], p.shorts[3]);
  return xvt_rect_has_point(&r, where);
}

void Pressed(WINDOW owner, Workspace*, int) { SetWorkspaceModified(owner, 1, 0); }

// The drag point is taken as a view pixel, and the new setting is published at once so outputs and
// the view follow the mouse.
void Dragged(WINDOW owner, Workspace* ws, int i, int dx, int dy) {
  TwoDDialDrag(dx, dy, &ws->parts[i]);
  TwoDDialResetInit(owner, ws, ws->parts, ws->partCount, i);
}

// Ids pair each caption with its control; they must match the layout in XVT_RES_WINDOW and the
// cases in DialogHandler.
enum : int {
  kWidthText = 11, kWidth = 12, kLineText = 21, kLine = 22, kThumbText = 25, kThumb = 26, kFillText = 31,
  kFill = 32, kXText = 51, kX = 52, kYText = 61, kY = 62, kRadiusText = 71, kRadius = 72, kLabelText = 91,
  kLabel = 92, kSideText = 93, kSide = 94, kMultiplierText = 96, kMultiplier = 97, kNumberText = 106,
  kNumber = 107,
};

XVT_RES_WINDOW(kResource, "2D Interactive Dial", Text(kWidthText, "Knob Width:"), Edit(kWidth).W(50),
               Text(kMultiplierText, "Multiplier:"), Edit(kMultiplier).W(80), Text(kLineText, "Line Color:"),
               Group(kLine, "").Size(70, 44), Text(kFillText, "Fill Color:"), Group(kFill, "").Size(70, 44),
               Text(kThumbText, "Knob Color:"), Group(kThumb, "").Size(70, 44), Text(kXText, "X Pos:"),
               Edit(kX).W(60), Text(kYText, "Y Pos:"), Edit(kY).W(60), Text(kRadiusText, "Dial Radius:"),
               Edit(kRadius).W(60), Text(kLabelText, "Label:"), Edit(kLabel).W(200),
               Text(kSideText, "Label Position:"), ListButton(kSide).W(90), Text(kNumberText, "Window Number:"),
               ListButton(kNumber).W(60), DefButton(PART_DIALOG_OK, "OK"), Button(PART_DIALOG_CANCEL, "Cancel"),
               Button(PART_DIALOG_DELETE, "Delete").Hidden());

// Working copy of the part's settings the dialog edits; Dialog copies it back only on OK, and
// result receives the button that closed the dialog.
struct DialDialogInfo {
  COLOR colors[3];
  int width;
  double multiplier;
  int x, y, radius;
  char label[PART_TEXT_SIZE];
  int side, number, result;
};

// Number checks and the OK/Cancel/Delete buttons are handled first. The multiplier is the one
// field flagged false, and it is read as a real number, not a whole one. E_CREATE loads the
// controls from d, and each E_CONTROL stores one edited field back into d.
int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<DialDialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d || DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK, {{kWidth, true}, {kX, true}, {kY, true}, {kRadius, true}, {kMultiplier, false}}) ||
      PartDialogButtonEvent(dlg, ev, &d->result))
    return 0;
  char text[PART_TEXT_SIZE];
  if (ev->type == E_CREATE) {
    display::MakeSwatch(dlg, kLine, &d->colors[0]);
    display::MakeSwatch(dlg, kFill, &d->colors[1]);
    display::MakeSwatch(dlg, kThumb, &d->colors[2]);
    // The Delete button is hidden in the layout and shown here.
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), true);
    const int ids[] = {kWidth, kX, kY, kRadius};
    const int vals[] = {d->width, d->x, d->y, d->radius};
    for (int k = 0; k < 4; ++k) {
      std::snprintf(text, sizeof text, "%d", vals[k]);
      DialogSetText(dlg, ids[k], text);
    }
    std::snprintf(text, sizeof text, "%g", d->multiplier);
    DialogSetText(dlg, kMultiplier, text);
    DialogSetText(dlg, kLabel, d->label);
    static const char* const kSides[] = {"Top", "Bottom", "Left", "Right", "Center"};
    // The stored side is clamped to the five entries, so an out-of-range value still selects a
    // valid row.
    display::FillList(dlg, kSide, kSides, 5, std::clamp(d->side, 0, 4));
    View2DFillNumberList(dlg, kNumber, d->number);
    return 0;
  }
  if (ev->type != E_CONTROL) return 0;
  const int id = ev->v.ctl.id;
  switch (id) {
    case kWidth:
    case kX:
    case kY:
    case kRadius: {
      int v = 0;
      // Unparsable text leaves d unchanged. Width is kept in 10..40 and radius in 40..200, while
      // the edit box keeps what was typed.
      if (!DialogWholeNumberField(dlg, id, &v)) break;
      if (id == kWidth) d->width = std::clamp(v, 10, 40);
      if (id == kX) d->x = v;
      if (id == kY) d->y = v;
      if (id == kRadius) d->radius = std::clamp(v, 40, 200);
      break;
    }
    case kMultiplier:
      // Zero is accepted here; Dialog stores 1 in its place on OK.
      DialogNumberField(dlg, kMultiplier, &d->multiplier);
      break;
    case kLabel: DialogGetText(dlg, kLabel, d->label, sizeof d->label); break;
    // A negative selection, meaning none, is stored as 0.
    case kSide: d->side = std::max(0, display::ListSelection(dlg, kSide)); break;
    case kNumber: d->number = std::max(0, display::ListSelection(dlg, kNumber)); break;
    default: break;
  }
  return 0;
}

// Saturates into int16 range for the shorts fields; e.g. 40000 becomes 32767.
int16_t Short(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// Returns 1 when the part was changed or Delete was pressed, and 0 on Cancel or when there is no
// part. On OK the values are written back and saved as defaults for the next Create.
int Dialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  DialDialogInfo d{};
  for (int k = 0; k < 3; ++k) d.colors[k] = static_cast<COLOR>(p->colors[k]);
  d.width = p->choice;
  d.multiplier = p->multiplier;
  d.x = p->shorts[1], d.y = p->shorts[2], d.radius = p->shorts[3];
  std::snprintf(d.label, sizeof d.label, "%s", p->text2);
  d.side = p->shorts[0];
  // A negative view number from View2DNumberOf is shown as 0.
  d.number = std::max(0, View2DNumberOf(*p));
  d.result = PART_DIALOG_CANCEL;
  const int result = PartRunSettingsDialog(win, i, kResource, DialogHandler, &d, &d.result);
  if (result != PART_DIALOG_OK) return result == PART_DIALOG_DELETE ? 1 : 0;
  for (int k = 0; k < 3; ++k) p->colors[k] = static_cast<int32_t>(d.colors[k]);
  p->choice = d.width;
  p->multiplier = d.multiplier == 0.0 ? 1.0 : d.multiplier;
  p->shorts[1] = Short(d.x), p->shorts[2] = Short(d.y);
  // Radius is raised to at least twice the width so the thumb, drawn R - w from the centre, stays
  // inside the dial; e.g. radius 40 with width 30 becomes 60.
  p->shorts[3] = Short(std::max(d.radius, 2 * d.width));
  std::snprintf(p->text2, sizeof p->text2, "%s", d.label);
  p->shorts[0] = Short(d.side);
  // shorts[14] holds the 2D View number, also printed on the workspace body.
  p->shorts[14] = Short(d.number);
  SettingsSetInt("DIAL_LINE_COLOR", static_cast<int>(d.colors[0]));
  SettingsSetInt("DIAL_FILL_COLOR", static_cast<int>(d.colors[1]));
  SettingsSetInt("DIAL_THUMB_COLOR", static_cast<int>(d.colors[2]));
  SettingsSetInt("DIAL_WIDTH", d.width);
  SettingsSetFloat("DIAL_MULTIPLIER", p->multiplier);
  SettingsSetInt("DIAL_X", p->shorts[1]);
  SettingsSetInt("DIAL_Y", p->shorts[2]);
  SettingsSetInt("DIAL_RADIUS", p->shorts[3]);
  SettingsSetInt("DIAL_LABEL_ABOVEBELOW", d.side);
  SettingsSave();
  return 1;
}

// New dials sit 100 right and 150 below the current scroll position and take the last saved dialog
// values as defaults. Setting is left as PartAppend made it.
void Create(WINDOW win, int) {
  const int i = PartAppend(win, TWODDIAL_TYPE, "2D Dial");
  if (i < 0) return;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[i];
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  p.colors[0] = SettingsGetInt("DIAL_LINE_COLOR", 0x07000000);
  p.colors[1] = SettingsGetInt("DIAL_FILL_COLOR", 0x0400FFFF);
  p.colors[2] = SettingsGetInt("DIAL_THUMB_COLOR", 0x0BFFFFFF);
  p.choice = SettingsGetInt("DIAL_WIDTH", 10);
  p.multiplier = SettingsGetFloat("DIAL_MULTIPLIER", 1.0);
  if (p.multiplier == 0.0) p.multiplier = 1.0;
  p.shorts[1] = Short(SettingsGetInt("DIAL_X", 0));
  p.shorts[2] = Short(SettingsGetInt("DIAL_Y", 0));
  p.shorts[3] = Short(SettingsGetInt("DIAL_RADIUS", 20));
  p.shorts[0] = Short(SettingsGetInt("DIAL_LABEL_ABOVEBELOW", 1));
  // One output terminal starting at 0. hasValue is not set here, so the first TwoDDialResetInit
  // always publishes.
  p.terminalCount = 1;
  p.term[0].isOutput = 1;
  p.term[0].value = 0.0;
  PartFinishCreate(win);
}

// Only the press test, press and drag hooks are filled; the other two hooks are null.
const View2DControlRow kControl{TWODDIAL_TYPE, nullptr, TakesPress, Pressed, nullptr, Dragged};

}  // namespace

// Turns the dial by the angle between its thumb and the point (x, y), with y upward, so the
// setting keeps growing or shrinking across whole turns instead of wrapping.
void TwoDDialDrag(int x, int y, Part* p) {
  const double mult = Multiplier(*p);
  // a0 is the thumb's current angle within one turn.
  const double a0 = std::fmod(p->setting / mult, 1.0) * kTwoPi;
  const int dx = x - p->shorts[1], dy = y - p->shorts[2];
  // The point's angle is measured clockwise from the top: straight right, dx 10 and dy 0, gives
  // pi/2; straight up gives 0. This matches the angle DrawInView uses.
  double a = std::atan2(-static_cast<double>(dy), static_cast<double>(dx)) + std::numbers::pi / 2 - a0;
  // A difference beyond half a turn is moved by one full turn. Example with multiplier 1 and
  // setting 0.9: a0 is 324 degrees, a point at the top gives -324, which becomes 36, so the
  // setting goes to 1.0 rather than back to 0.1.
  if (a > std::numbers::pi)
    a -= kTwoPi;
  else if (a < -std::numbers::pi)
    a += kTwoPi;
  // The angle is turned back into turns times the multiplier.
  p->setting += a / kTwoPi * mult;
}

// Publishes setting on the single output when it differs or no value was ever published, then
// marks and propagates dependents. The view redraw is requested on every call, even with no
// change.
void TwoDDialResetInit(WINDOW win, Workspace* ws, Part* parts, int count, int i) {
  Part& p = parts[i];
  if (!(p.term[0].value == p.setting && p.hasValue)) {
    const bool had = p.hasValue != 0;
    p.hasValue = 1;
    p.term[0].value = p.setting;
    OutputsChanged(parts, i);
    // The body is invalidated only on the first publication.
    if (win && !had) xvt_dwin_invalidate_rect(win, &p.boundsRect);
    MarkDependents(parts, i, count);
    PropagateChanges(win, parts, count);
  }
  if (ws) Request2DViewRedraw(ws, View2DNumberOf(p));
}

void RegisterTwoDDial(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  RegisterControlClass(store, rows, &kBody, Create, Dialog, TwoDDialResetInit, DrawInView, &kControl);
}
