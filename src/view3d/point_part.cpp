// The 3D Point: a square dot at (X, Y, Z) in the frame of its transform,
// optionally labelled in the View's bitmap font, with the transformed
// coordinates on its three outputs.
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "arrays/array_shape.h"
#include "arrays/elementwise.h"
#include "arrays/shape_engines.h"
#include "core/part_window.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "parts/display/display_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "view2d/shape_parts.h"
#include "view3d/view3d.h"
#include "view3d/view3d_parts.h"

namespace {

// Resource id under which the settings dialog's controls are registered and later run.
constexpr int kPointResource = 8724;
// Values for pins 0 to 3 (Color, X, Y, Z) when they have no input; PointPropagate reads only the
// first four.
constexpr double kPinDefaults[5] = {-1.0, 0.0, 0.0, 0.0, NOVALUE};

// Creates a Point from the saved defaults for colour, point width and label mode. Of its eight
// terminals, 0 to 4 are inputs (Color, X, Y, Z, transform) and 5 to 7 are the outputs X', Y', Z'.
void PointInit(WINDOW win, int) {
  const int i = PartAppend(win, THREEDPOINT_TYPE, "3D Point");
  // A negative index means the part could not be appended, so nothing is set up.
  if (i < 0) return;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[i];
  p.version = 1;
  p.pointCount = 1;
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  p.colors[0] = SettingsGetInt("POINT_3D_COLOR", 0x0BFFFFFF);
  p.choice = SettingsGetInt("POINT_3D_WIDTH", 4);
  p.choice2 = SettingsGetInt("POINT_3D_LABEL", 0);
  p.terminalCount = 8;
  p.inputCount = 5;
  for (int k = 0; k < 8; ++k) {
    p.term[k].value = 0.0;
    p.term[k].isInput = k < 5;
    p.term[k].isOutput = k >= 5;
  }
  PartFinishCreate(win);
}

// The bounds reach 11 pixels past each side of the body so they take in the side pins (x ± 40),
// and down to y + 47 to take in the bottom pin, which ends at y + 46.
void PointRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  p.bodyRect = RCT{static_cast<short>(y - 50), static_cast<short>(x - 30), static_cast<short>(y + 36),
                   static_cast<short>(x + 30)};
  p.boundsRect = RCT{static_cast<short>(y - 51), static_cast<short>(x - 41), static_cast<short>(y + 47),
                     static_cast<short>(x + 41)};
}

// Input pins are 10-pixel squares left of the body, 16 apart from y - 29 (pin 1 starts at y - 13).
// The transform pin sits centred below the body, and the outputs run right of it from y - 21.
void PointLayout(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  for (int k = 0; k < 4; ++k)
    p->pinRect[k] = RCT{static_cast<short>(y - 29 + 16 * k), static_cast<short>(x - 40),
                        static_cast<short>(y - 19 + 16 * k), static_cast<short>(x - 30)};
  p->pinRect[4] = RCT{static_cast<short>(y + 36), static_cast<short>(x - 5), static_cast<short>(y + 46),
                      static_cast<short>(x + 5)};
  for (int k = 0; k < 3; ++k)
    p->pinRect[5 + k] = RCT{static_cast<short>(y - 21 + 16 * k), static_cast<short>(x + 30),
                            static_cast<short>(y - 11 + 16 * k), static_cast<short>(x + 40)};
}

// The body is filled with the colour of the transform pin's array while the part has a value,
// otherwise with UnusedPartColor. Rectangles are recomputed before BeginDraw and pins laid out
// after it.
void PointDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = PartOfWindow(win, i);
  if (!pp) return;
  Part& p = *pp;
  PointRects(win, p);
  if (!display::BeginDraw(win, p, clip)) return;
  PointLayout(win, i);
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK,
                    p.hasValue ? static_cast<COLOR>(ArrayColor(p.term[4].value)) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  display::DrawPinOvals(win, p, 0, 4);
  display::DrawPinOvals(win, p, 5, 3);
  // Indexed by pin; entry 4 is empty because the transform pin gets no text.
  static const char* const kLabels[] = {"Color", "X", "Y", "Z", "", "X'", "Y'", "Z'"};
  for (int k = 0; k < 4; ++k) xvt_dwin_draw_text(win, p.pinRect[k].right + 5, p.pinRect[k].bottom, kLabels[k], -1);
  // Output labels are right-aligned 5 pixels left of their pins, using the measured text width.
  for (int k = 5; k < 8; ++k)
    xvt_dwin_draw_text(win, p.pinRect[k].left - xvt_dwin_get_text_width(win, kLabels[k], -1) - 5, p.pinRect[k].bottom,
                       kLabels[k], -1);
  DrawOutputTerminal(win, &p.pinRect[4], p.hasValue != 0);
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  xvt_dwin_draw_text(win, x - 15, y - 36, "Point", -1);
  display::SetDefaultTools(win);
}

void PointOutline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  // PointRects also overwrites boundsRect; it is restored so that drawing the outline leaves the
  // part's stored bounds as they were.
  const RCT saved = p->boundsRect;
  PointRects(win, *p);
  const RCT body = p->bodyRect;
  p->boundsRect = saved;
  xvt_dwin_draw_roundrect(win, &body, 21, 21);
  PointLayout(win, i);
  for (int k = 0; k < 8; ++k)
    if (k != 4) xvt_dwin_draw_oval(win, &p->pinRect[k]);
  DrawOutputTerminal(win, &p->pinRect[4], false);
}

int PointHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

// Unwired coordinate pins take their defaults. The outputs are row r of the 4×4 transform applied
// to (X, Y, Z, 1), so X' = m0·X + m1·Y + m2·Z + m3. With the identity, (1, 2, 3) gives (1, 2, 3).
// If the matrix cannot be fetched, all three outputs become NOVALUE.
void PointPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  for (int k = 0; k < 4; ++k)
    if (!GetInputValue(parts, i, k)) p.term[k].value = kPinDefaults[k];
  double m[16];
  bool transform = GetInputValue(parts, i, 4) != 0;
  // A transform input of 0.0 is stored back as the identity's id, so the point is plotted
  // untransformed.
  if (transform && p.term[4].value == 0.0) p.term[4].value = VIEW3D_IDENTITY_ID;
  transform = transform && ArrayGetMatrix(p.term[4].value, 4, m);
  for (int r = 0; r < 3; ++r)
    p.term[5 + r].value = transform ? m[4 * r] * p.term[1].value + m[4 * r + 1] * p.term[2].value + m[4 * r + 2] * p.term[3].value + m[4 * r + 3]
                               : NOVALUE;
  // Dependents are marked and propagated, and the View redrawn, only when an output changed.
  // Without a window, the redraw and invalidation are skipped.
  if (OutputsChanged(parts, i)) {
    MarkDependents(parts, i, count);
    PropagateChanges(win, parts, count);
    if (win) Request3DViewRedraw();
  }
  if (win) xvt_dwin_invalidate_rect(win, &p.boundsRect);
}

// Carries the part, the draw scale and the transform matrix, fetched once per render, to each call
// of PointDrawElement.
struct PointContext {
  Part* part;
  double scale;
  double m[16];
};

// Draws one element with v = colour, X, Y, Z. The point's size in pixels is scale × width, so
// scale 2 and width 4 give 8. Lighting is off while the dot is drawn and turned back on
// afterwards, with the point size reset to 1.
int PointDrawElement(void* context, double* v) {
  const auto& c = *static_cast<const PointContext*>(context);
  const Part& p = *c.part;
  View3DSetLineColor(View3DPinColor(v[0], static_cast<COLOR>(p.colors[0])));
  glPointSize(static_cast<float>(c.scale * p.choice));
  glDisable(GL_LIGHTING);
  View3DPushMatrix(c.m);
  const float P[3] = {static_cast<float>(c.scale * v[1]), static_cast<float>(c.scale * v[2]),
                      static_cast<float>(c.scale * v[3])};
  glBegin(GL_POINTS);
  glVertex3fv(P);
  glEnd();
  // Label mode 1 prints the input coordinates to two decimals, and mode 2 the output pins
  // saturated to integers. Both read the part's pins, not the element in v.
  if (p.choice2 == 1 || p.choice2 == 2) {
    char label[60];
    if (p.choice2 == 1)
      std::snprintf(label, sizeof label, "(%.2f,%.2f,%.2f)", p.term[1].value, p.term[2].value, p.term[3].value);
    else
      std::snprintf(label, sizeof label, "(%d,%d,%d)", SaturateToInt32(p.term[5].value), SaturateToInt32(p.term[6].value),
                    SaturateToInt32(p.term[7].value));
    // The raster position is set under the pushed matrix, so the label starts at the dot.
    glRasterPos3fv(P);
    GLPrintString(label);
  }
  glEnable(GL_LIGHTING);
  glPointSize(1.0f);
  View3DPopMatrix();
  return 1;
}

// Nothing is drawn without a value or when the transform pin does not hold a 4×4 matrix. The four
// pin values go through ArrayApplyFunction, which calls PointDrawElement with the context.
void PointRender(Part* parts, int i, float scale) {
  Part& p = parts[i];
  if (!p.hasValue) return;
  PointContext ctx{&p, scale, {}};
  if (!ArrayGetMatrix(p.term[4].value, 4, ctx.m)) return;
  double values[4] = {p.term[0].value, p.term[1].value, p.term[2].value, p.term[3].value};
  ArrayApplyFunction(values, 4, 0, parts, i, &ctx, PointDrawElement, 'D');
}

enum : int { kWidthText = 11, kWidth = 12, kColorText = 21, kColorSwatch = 22, kLabelText = 41, kLabel = 42 };

const xres::Ctl kPointDialog[] = {
    xres::Text(kWidthText, "Point Width:"), xres::Edit(kWidth).W(70),
    xres::Text(kColorText, "Color:"),       xres::Group(kColorSwatch, "").Size(70, 44),
    xres::Text(kLabelText, "Label:"),       xres::ListButton(kLabel).W(150),
    xres::DefButton(PART_DIALOG_OK, "OK"),  xres::Button(PART_DIALOG_CANCEL, "Cancel"),
    xres::Button(PART_DIALOG_DELETE, "Delete").Hidden(),
};

// Working copy of the settings edited by the dialog. The button handler writes the pressed button
// into result.
struct PointDialogInfo {
  int width;
  COLOR color;
  int label;
  int result;
};

int32_t PointDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<PointDialogInfo*>(xvt_vobj_get_data(dlg));
  // Events that DialogRefusesNumbers or the shared button handling take are answered here and end
  // the handler.
  if (!d || DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK, {{kWidth, true}}) ||
      PartDialogButtonEvent(dlg, ev, &d->result))
    return 0;
  static const char* const kLabels[] = {"None", "Input Coordinates", "Plotted Coordinates"};
  char text[32];
  if (ev->type == E_CREATE) {
    display::MakeSwatch(dlg, kColorSwatch, &d->color);
    // The resource hides Delete; it is made visible on creation.
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), true);
    std::snprintf(text, sizeof text, "%d", d->width);
    DialogSetText(dlg, kWidth, text);
    display::FillList(dlg, kLabel, kLabels, 3, d->label);
    DialogSelectField(dlg, kWidth);
  } else if (ev->type == E_CONTROL && ev->v.ctl.id == kWidth) {
    // Only an entry parsed as a whole number updates the width, clamped to 1..10: 25 becomes 10
    // and 0 becomes 1.
    if (DialogWholeNumberField(dlg, kWidth, &d->width)) d->width = std::clamp(d->width, 1, 10);
  } else if (ev->type == E_CONTROL && ev->v.ctl.id == kLabel) {
    d->label = std::clamp(display::ListSelection(dlg, kLabel), 0, 2);
  }
  return 0;
}

int PointDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  // Stored values are clamped before editing, so out-of-range settings open within range.
  PointDialogInfo d{std::clamp(p->choice, 1, 10), static_cast<COLOR>(p->colors[0]), std::clamp(p->choice2, 0, 2),
                    PART_DIALOG_CANCEL};
  const int result = PartRunSettingsDialog(win, i, kPointResource, PointDialogHandler, &d, &d.result);
  // Returns 1 for Delete and 0 for Cancel. On OK the part is updated and the values are saved as
  // defaults for new Points, and 1 is returned.
  if (result != PART_DIALOG_OK) return result == PART_DIALOG_DELETE ? 1 : 0;
  p->colors[0] = static_cast<int32_t>(d.color);
  p->choice = d.width;
  p->choice2 = d.label;
  SettingsSetInt("POINT_3D_COLOR", static_cast<int>(d.color));
  SettingsSetInt("POINT_3D_WIDTH", d.width);
  SettingsSetInt("POINT_3D_LABEL", d.label);
  SettingsSave();
  return 1;
}

}  // namespace

// Registers the dialog resource, the class callbacks, the catalog commands and the 3D render
// entry. The family row points into the deque, whose push_back keeps references to earlier
// elements valid.
void RegisterPointPart(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  XvtResAddWindow(kPointResource, "3D Point", kPointDialog);
  PartClass c;
  c.Create = PointInit;
  c.Layout = PointLayout;
  c.Draw = PointDraw;
  c.Outline = PointOutline;
  c.HitTest = PointHitTest;
  c.Propagate = PointPropagate;
  c.Dialog = PointDialog;
  View2DCatalogCommands(&c, THREEDPOINT_TYPE);
  store->push_back(c);
  rows->push_back({THREEDPOINT_TYPE, &store->back()});
  Register3DRenderEntry(THREEDPOINT_TYPE, PointRender);
}
