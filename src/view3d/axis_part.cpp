// The 3D Axis: three unlit axes with arrowheads and line-drawn letters in
// the frame of its only input, one cross per matrix of the transform.
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "arrays/array_shape.h"
#include "arrays/shape_engines.h"
#include "core/part_window.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "parts/display/display_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/geometry.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "view2d/shape_parts.h"
#include "view3d/view3d.h"
#include "view3d/view3d_parts.h"

namespace {

// Draws a part's three unlit coordinate axes in the 3D view, with arrowheads and line-stroked X, Y
// and Z letters, in the frame of each matrix its single input carries. AxisInit creates the part
// with a length, colour and line width taken from saved settings. AxisRects and AxisLayout place
// the rounded body and the pin below it, and both AxisDraw and AxisOutline use them. AxisPropagate
// records whether the input holds a value and notifies the 3D view, then AxisRender passes the
// input to ArrayApply3DShape with AxisDrawElement as the callback. AxisDialog edits the three
// values and stores them as defaults for new parts.
constexpr int kAxisResource = 8494;

// Passed through ArrayApply3DShape's void pointer so the callback can reach both the part and the
// render scale.
struct AxisContext {
  Part* part;
  // Multiplies both the axis length and the line width, so the cross and its strokes grow
  // together.
  double scale;
};

void AxisInit(WINDOW win, int) {
  const int i = PartAppend(win, THREEDAXIS_TYPE, "3D Axis");
  // A negative index means PartAppend added no part, so there is nothing to set up.
  if (i < 0) return;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[i];
  p.version = 0;
  p.pointCount = 1;
  // The part starts 100 right and 150 down from the current scroll origin, inside the visible
  // area.
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  // These keys are written by AxisDialog on OK; before that the part gets length 100 and width 1.
  p.setting = SettingsGetInt("AXIS_3D_LENGTH", 100);
  p.colors[0] = SettingsGetInt("AXIS_3D_COLOR", 0x01FF0000);
  p.choice2 = SettingsGetInt("AXIS_3D_LINE_WIDTH", 1);
  p.terminalCount = p.inputCount = 1;
  p.term[0].value = 0.0;
  p.term[0].isInput = 1;
  PartFinishCreate(win);
}

// Body is a 60×60 square centred on the part's window point; bounds reach one pixel further on
// three sides and 11 further at the bottom (y+41) to cover the pin at y+30..y+40.
void AxisRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  p.bodyRect = RCT{static_cast<short>(y - 30), static_cast<short>(x - 30), static_cast<short>(y + 30),
                   static_cast<short>(x + 30)};
  p.boundsRect = RCT{static_cast<short>(y - 31), static_cast<short>(x - 31), static_cast<short>(y + 41),
                     static_cast<short>(x + 31)};
}

void AxisLayout(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  // A 10×10 pin centred horizontally just under the body's bottom edge.
  p->pinRect[0] = RCT{static_cast<short>(y + 30), static_cast<short>(x - 5), static_cast<short>(y + 40),
                      static_cast<short>(x + 5)};
}

void AxisDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = PartOfWindow(win, i);
  if (!pp) return;
  Part& p = *pp;
  AxisRects(win, p);
  if (!display::BeginDraw(win, p, clip)) return;
  AxisLayout(win, i);
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK,
                    p.hasValue ? static_cast<COLOR>(ArrayColor(p.term[0].value)) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  DrawOutputTerminal(win, &p.pinRect[0], p.hasValue != 0);
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  xvt_dwin_draw_text(win, x - 10, y - 4, "3D", -1);
  xvt_dwin_draw_text(win, x - 13, y + 12, "Axis", -1);
  display::SetDefaultTools(win);
}

void AxisOutline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  // Only the body rect is wanted here, so the stored bounds are restored after AxisRects
  // overwrites them.
  const RCT saved = p->boundsRect;
  AxisRects(win, *p);
  const RCT body = p->bodyRect;
  p->boundsRect = saved;
  xvt_dwin_draw_roundrect(win, &body, 21, 21);
  AxisLayout(win, i);
  DrawOutputTerminal(win, &p->pinRect[0], false);
}

int AxisHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

void AxisPropagate(WINDOW win, Part* parts, int, int i) {
  // Recomputed from input 0 on every propagation, and the 3D view is told even when nothing
  // changed.
  parts[i].hasValue = GetInputValue(parts, i, 0) ? 1 : 0;
  View3DPartChanged(win, parts[i]);
}

void Line(double x0, double y0, double z0, double x1, double y1, double z1) {
  glVertex3d(x0, y0, z0);
  glVertex3d(x1, y1, z1);
}

// The second argument is ignored. Lighting is turned off so the lines take the part's flat colour.
// Width and lighting are reset and the matrix pushed from m is popped before returning 1.
int AxisDrawElement(void* context, double*, const double* m) {
  const auto& c = *static_cast<const AxisContext*>(context);
  const Part& p = *c.part;
  float rgb[3];
  ColorToGLFloat3(static_cast<COLOR>(p.colors[0]), rgb);
  glColor3fv(rgb);
  glDisable(GL_LIGHTING);
  glLineWidth(static_cast<float>(c.scale * p.choice2));
  View3DPushMatrix(m);
  // With setting 100 and scale 1, L = 100 and t = 10: axes run from -100 to 100, and the X letter
  // spans x 110..120 and y -10..10.
  const double L = c.scale * p.setting, t = L / 10;
  glBegin(GL_LINES);
  Line(-L, 0, 0, L, 0, 0);
  Line(0, -L, 0, 0, L, 0);
  Line(0, 0, -L, 0, 0, L);
  Line(L + t, t, 0, L + 2 * t, -t, 0);  // X
  Line(L + t, -t, 0, L + 2 * t, t, 0);
  Line(0, L + 2 * t, 0, -t / 2, L + 3 * t, 0);  // the right arm of Y
  glEnd();
  // The first, second and fourth rows are arrowheads of length t and half-width t/2 at the ends of
  // X, Y and Z. The third row draws Y's left arm and stem down to L+t. The fifth is a Z zigzag in
  // the y-z plane. Three-point rows leave the fourth point zero-filled and unused.
  const double strips[][4][3] = {
      {{L - t, t / 2, 0}, {L, 0, 0}, {L - t, -t / 2, 0}, {}},
      {{t / 2, L - t, 0}, {0, L, 0}, {-t / 2, L - t, 0}, {}},
      {{t / 2, L + 3 * t, 0}, {0, L + 2 * t, 0}, {0, L + t, 0}, {}},
      {{0, t / 2, L - t}, {0, 0, L}, {0, -t / 2, L - t}, {}},
      {{0, t, L + t}, {0, t, L + 2 * t}, {0, -t, L + t}, {0, -t, L + 2 * t}},
  };
  // The number of points used from each row of strips.
  const int counts[] = {3, 3, 3, 3, 4};
  for (int s = 0; s < 5; ++s) {
    glBegin(GL_LINE_STRIP);
    for (int k = 0; k < counts[s]; ++k) glVertex3dv(strips[s][k]);
    glEnd();
  }
  // Restores the default width and re-enables lighting so later 3D parts draw unaffected.
  glLineWidth(1.0f);
  glEnable(GL_LIGHTING);
  View3DPopMatrix();
  return 1;
}

void AxisRender(Part* parts, int i, float scale) {
  Part& p = parts[i];
  if (!p.hasValue) return;
  // No identity in place of 0.0 here: a transform of 0 draws nothing.
  AxisContext ctx{&p, scale};
  double none[1] = {0.0};
  // ctx lives on this stack frame, so the callback may use it only during this call.
  ArrayApply3DShape(none, 0, p.term[0].value, 4, 0, parts, i, &ctx, AxisDrawElement);
}

enum : int { kLengthText = 11, kLength = 12, kColorText = 31, kColorSwatch = 32, kWidthText = 41, kWidth = 42 };

// The Delete button starts hidden, and the handler shows it at E_CREATE.
const xres::Ctl kAxisDialog[] = {
    xres::Text(kLengthText, "Line Length:"), xres::Edit(kLength).W(70),
    xres::Text(kColorText, "Line Color:"),   xres::Group(kColorSwatch, "").Size(70, 44),
    xres::Text(kWidthText, "Line Width:"),   xres::Edit(kWidth).W(70),
    xres::DefButton(PART_DIALOG_OK, "OK"),   xres::Button(PART_DIALOG_CANCEL, "Cancel"),
    xres::Button(PART_DIALOG_DELETE, "Delete").Hidden(),
};

// The dialog edits this copy, which reaches the part only when AxisDialog sees OK.
struct AxisDialogInfo {
  int length;
  COLOR color;
  int width;
  int result;
};

// Number validation and button events are tried first; if either handles the event, the handler
// returns at once. A parsed width is clamped to 1..10 (15 becomes 10), while length is left
// unclamped.
int32_t AxisDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<AxisDialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d || DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK, {{kLength, true}, {kWidth, true}}) ||
      PartDialogButtonEvent(dlg, ev, &d->result))
    return 0;
  char text[32];
  if (ev->type == E_CREATE) {
    display::MakeSwatch(dlg, kColorSwatch, &d->color);
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), true);
    std::snprintf(text, sizeof text, "%d", d->length);
    DialogSetText(dlg, kLength, text);
    std::snprintf(text, sizeof text, "%d", d->width);
    DialogSetText(dlg, kWidth, text);
    DialogSelectField(dlg, kLength);
  } else if (ev->type == E_CONTROL && (ev->v.ctl.id == kLength || ev->v.ctl.id == kWidth)) {
    if (ev->v.ctl.id == kLength) DialogWholeNumberField(dlg, kLength, &d->length);
    else if (DialogWholeNumberField(dlg, kWidth, &d->width)) d->width = std::clamp(d->width, 1, 10);
  } else if (ev->type == E_UPDATE) {
    xvt_dwin_clear(dlg, xvt_vobj_get_attr(dlg, ATTR_BACK_COLOR));
  }
  return 0;
}

int AxisDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  // Stored values are brought into range before showing: a width of 0 appears as 1, and a length
  // outside int range is saturated.
  AxisDialogInfo d{SaturateToInt32(p->setting), static_cast<COLOR>(p->colors[0]), std::clamp(p->choice2, 1, 10),
                   PART_DIALOG_CANCEL};
  const int result = PartRunSettingsDialog(win, i, kAxisResource, AxisDialogHandler, &d, &d.result);
  // Delete returns 1 and Cancel returns 0; only OK writes back.
  if (result != PART_DIALOG_OK) return result == PART_DIALOG_DELETE ? 1 : 0;
  p->setting = d.length;
  p->colors[0] = static_cast<int32_t>(d.color);
  p->choice2 = d.width;
  SettingsSetInt("AXIS_3D_LENGTH", d.length);
  SettingsSetInt("AXIS_3D_COLOR", static_cast<int>(d.color));
  SettingsSetInt("AXIS_3D_LINE_WIDTH", d.width);
  SettingsSave();
  return 1;
}

}  // namespace

// Each PartClass is stored in a deque, and push_back on a deque keeps earlier elements' addresses
// valid, so the pointers held in rows stay good.
void RegisterAxisPart(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  XvtResAddWindow(kAxisResource, "3D Axis", kAxisDialog);
  PartClass c;
  c.Create = AxisInit;
  c.Layout = AxisLayout;
  c.Draw = AxisDraw;
  c.Outline = AxisOutline;
  c.HitTest = AxisHitTest;
  c.Propagate = AxisPropagate;
  c.Dialog = AxisDialog;
  View2DCatalogCommands(&c, THREEDAXIS_TYPE);
  store->push_back(c);
  rows->push_back({THREEDAXIS_TYPE, &store->back()});
  Register3DRenderEntry(THREEDAXIS_TYPE, AxisRender);
}
