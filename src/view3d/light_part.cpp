// The 3D Light: one more OpenGL light (directional, point or spot) placed by
// the transform on its bottom pin, coloured by its three inputs.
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
#include "support/settings.h"
#include "support/terminals.h"
#include "view2d/shape_parts.h"
#include "view3d/view3d.h"
#include "view3d/view3d_parts.h"

namespace {

// Dialog resource id, registered in RegisterLightPart and opened by LightDialog.
constexpr int kLightResource = 8874;
// Index of the next OpenGL light to use, from 1 to 7, so only GL_LIGHT1 to GL_LIGHT7 are used;
// ResetPartLights sets it back to 1.
int g_lightCounter = 1;

// A new light takes the last dialog values kept in the settings. Pins 0 to 2 are the red, green
// and blue inputs and pin 3 is the transform.
void LightInit(WINDOW win, int) {
  const int i = PartAppend(win, THREEDLIGHT_TYPE, "3D Light");
  if (i < 0) return;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[i];
  p.version = 0;
  p.pointCount = 1;
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  p.choice = SettingsGetInt("LIGHT_CHOICE", 0);
  p.setting = SettingsGetFloat("LIGHT_X_DIRECTION", 1.0);
  p.setting2 = SettingsGetFloat("LIGHT_Y_DIRECTION", 0.0);
  p.multiplier = SettingsGetFloat("LIGHT_Z_DIRECTION", 0.0);
  p.doubles[0] = SettingsGetFloat("LIGHT_CUTOFF", 90.0);
  p.terminalCount = p.inputCount = 4;
  for (int k = 0; k < 4; ++k) {
    p.term[k].value = 0.0;
    p.term[k].isInput = 1;
  }
  PartFinishCreate(win);
}

// Body 100 x 95; the bounds reach 11 past it on the left and bottom, where the pins lie.
void LightRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  p.bodyRect = RCT{static_cast<short>(y - 65), static_cast<short>(x - 50), static_cast<short>(y + 30),
                   static_cast<short>(x + 50)};
  p.boundsRect = RCT{static_cast<short>(y - 66), static_cast<short>(x - 61), static_cast<short>(y + 41),
                     static_cast<short>(x + 51)};
}

// The colour pins sit left of the body, 16 apart; pin 3 sits under its centre.
void LightLayout(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  for (int k = 0; k < 3; ++k)
    p->pinRect[k] = RCT{static_cast<short>(y - 21 + 16 * k), static_cast<short>(x - 60),
                        static_cast<short>(y - 11 + 16 * k), static_cast<short>(x - 50)};
  p->pinRect[3] = RCT{static_cast<short>(y + 30), static_cast<short>(x - 5), static_cast<short>(y + 40),
                      static_cast<short>(x + 5)};
}

// The kind is clamped to 0..2 so any stored choice has a label; kKindDx shifts each word left by
// its own amount.
void LightDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = PartOfWindow(win, i);
  if (!pp) return;
  Part& p = *pp;
  LightRects(win, p);
  if (!display::BeginDraw(win, p, clip)) return;
  LightLayout(win, i);
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK,
                    p.hasValue ? static_cast<COLOR>(ArrayColor(p.term[3].value)) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  display::DrawPinOvals(win, p, 0, 3);
  static const char* const kLabels[] = {"Red", "Green", "Blue"};
  for (int k = 0; k < 3; ++k) xvt_dwin_draw_text(win, p.pinRect[k].right + 5, p.pinRect[k].bottom, kLabels[k], -1);
  DrawOutputTerminal(win, &p.pinRect[3], p.hasValue != 0);
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  static const char* const kKinds[] = {"Directional", "Point", "Spotlight"};
  static const int kKindDx[] = {42, 25, 35};
  const int kind = std::clamp(p.choice, 0, 2);
  xvt_dwin_draw_text(win, x - kKindDx[kind], y - 47, kKinds[kind], -1);
  xvt_dwin_draw_text(win, x - 25, y - 27, "Light", -1);
  display::SetDefaultTools(win);
}

// Outlines at the current place but restores boundsRect; the pin rects keep the new layout.
void LightOutline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  const RCT saved = p->boundsRect;
  LightRects(win, *p);
  const RCT body = p->bodyRect;
  p->boundsRect = saved;
  xvt_dwin_draw_roundrect(win, &body, 21, 21);
  LightLayout(win, i);
  for (int k = 0; k < 3; ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
  DrawOutputTerminal(win, &p->pinRect[3], false);
}

int LightHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

// An unconnected colour input reads 0. The light has a value only when its transform pin is
// connected.
void LightPropagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  for (int k = 0; k < 3; ++k)
    if (!GetInputValue(parts, i, k)) p.term[k].value = 0.0;
  p.hasValue = GetInputValue(parts, i, 3) ? 1 : 0;
  View3DPartChanged(win, p);
}

// ---------------------------------------------------------------------------
// Dialog

enum : int {
  kKindGroup = 10,
  kDirectional = 11,
  kPoint = 12,
  kSpot = 13,
  kDirectionGroup = 20,
  kXText = 21,
  kX = 22,
  kYText = 23,
  kY = 24,
  kZText = 25,
  kZ = 26,
  kCutoffText = 30,
  kCutoff = 31,
};

// Control ids follow the enum; the Delete button starts hidden and is shown when the dialog is
// created.
const xres::Ctl kLightDialog[] = {
    xres::GroupBegin(kKindGroup, "Light Source Type"),
    xres::Radio(kDirectional, "Directional").NewGroup(),
    xres::Radio(kPoint, "Point"),
    xres::Radio(kSpot, "Spot"),
    xres::GroupEnd(),
    xres::GroupBegin(kDirectionGroup, "Spotlight Direction"),
    xres::Text(kXText, "X:"),
    xres::Edit(kX).W(70),
    xres::Text(kYText, "Y:"),
    xres::Edit(kY).W(70),
    xres::Text(kZText, "Z:"),
    xres::Edit(kZ).W(70),
    xres::GroupEnd(),
    xres::Text(kCutoffText, "Spotlight Cutoff Angle (Deg.):"),
    xres::Edit(kCutoff).W(70),
    xres::DefButton(PART_DIALOG_OK, "OK"),
    xres::Button(PART_DIALOG_CANCEL, "Cancel"),
    xres::Button(PART_DIALOG_DELETE, "Delete").Hidden(),
};

// Working copy of the settings edited by the dialog; result holds the button that closed it,
// Cancel until a button is used.
struct LightDialogInfo {
  int kind;
  double direction[3];
  double cutoff;
  int result;
};

// Nothing more is done when the data is missing, a number field is refused, or a button event was
// handled.
int32_t LightDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<LightDialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d ||
      DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK, {{kX, false}, {kY, false}, {kZ, false}, {kCutoff, false}}) ||
      PartDialogButtonEvent(dlg, ev, &d->result))
    return 0;
  char text[64];
  static const int kFields[] = {kX, kY, kZ};
  if (ev->type == E_CREATE) {
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), true);
    display::CheckRadio(dlg, kDirectional, 3, d->kind);
    for (int k = 0; k < 3; ++k) {
      std::snprintf(text, sizeof text, "%.2f", d->direction[k]);
      DialogSetText(dlg, kFields[k], text);
    }
    std::snprintf(text, sizeof text, "%.1f", d->cutoff);
    DialogSetText(dlg, kCutoff, text);
    DialogSelectField(dlg, kX);
  } else if (ev->type == E_CONTROL) {
    const int id = ev->v.ctl.id;
    if (id >= kDirectional && id <= kSpot) {
      d->kind = id - kDirectional;
      display::CheckRadio(dlg, kDirectional, 3, d->kind);
    }
    for (int k = 0; k < 3; ++k)
      if (id == kFields[k]) DialogNumberField(dlg, id, &d->direction[k]);
    if (id == kCutoff) DialogNumberField(dlg, id, &d->cutoff);
  } else {
    return 0;
  }
  // The direction and cutoff fields matter only for a spotlight. OK is disabled for a spotlight
  // with a zero direction or a cutoff outside 1..180.
  const bool spot = d->kind == 2;
  for (int id : {kX, kY, kZ, kCutoff}) xvt_vobj_set_enabled(xvt_win_get_ctl(dlg, id), spot);
  const bool zero = d->direction[0] == 0.0 && d->direction[1] == 0.0 && d->direction[2] == 0.0;
  xvt_vobj_set_enabled(xvt_win_get_ctl(dlg, PART_DIALOG_OK),
                       !(spot && (zero || d->cutoff < 1.0 || d->cutoff > 180.0)));
  return 0;
}

// Stored values are repaired before the dialog opens: a zero direction becomes (1, 0, 0) and a
// cutoff outside 1..180 becomes 90. Returns 1 after OK or Delete and 0 after Cancel. On OK the
// values are also saved as the defaults for new lights.
int LightDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  if (p->setting == 0.0 && p->setting2 == 0.0 && p->multiplier == 0.0) p->setting = 1.0;
  if (p->doubles[0] < 1.0 || p->doubles[0] > 180.0) p->doubles[0] = 90.0;
  LightDialogInfo d{std::clamp(p->choice, 0, 2), {p->setting, p->setting2, p->multiplier}, p->doubles[0],
                    PART_DIALOG_CANCEL};
  const int result = PartRunSettingsDialog(win, i, kLightResource, LightDialogHandler, &d, &d.result);
  if (result != PART_DIALOG_OK) return result == PART_DIALOG_DELETE ? 1 : 0;
  SettingsSetInt("LIGHT_CHOICE", d.kind);
  SettingsSetFloat("LIGHT_X_DIRECTION", d.direction[0]);
  SettingsSetFloat("LIGHT_Y_DIRECTION", d.direction[1]);
  SettingsSetFloat("LIGHT_Z_DIRECTION", d.direction[2]);
  SettingsSetFloat("LIGHT_CUTOFF", d.cutoff);
  SettingsSave();
  p->choice = d.kind;
  p->setting = d.direction[0];
  p->setting2 = d.direction[1];
  p->multiplier = d.direction[2];
  p->doubles[0] = d.cutoff;
  return 1;
}

// std::clamp passes a NaN through, so callers replace NaN first.
float Clamp01(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }

}  // namespace

// Disables GL_LIGHT1 to GL_LIGHT7 so that only lights rendered after the reset shine, numbered
// again from GL_LIGHT1.
void ResetPartLights() {
  g_lightCounter = 1;
  for (int k = 1; k <= 7; ++k) glDisable(static_cast<GLenum>(GL_LIGHT0 + k));
}

// Lights with no value or no 4 x 4 transform matrix are skipped.
void ThreeDLightRender(Part* parts, int i) {
  Part& p = parts[i];
  if (!p.hasValue) return;
  double m[16];
  if (!ArrayGetMatrix(View3DTransformOf(p, 3), 4, m)) return;
  // The check comes before the increment, so the eighth light and each one after it add nothing.
  if (g_lightCounter < 1 || g_lightCounter > 7) return;
  const GLenum light = static_cast<GLenum>(GL_LIGHT0 + g_lightCounter);
  g_lightCounter += 1;
  // NaN colours count as 0.
  const float color[4] = {Clamp01(p.term[0].value == p.term[0].value ? p.term[0].value : 0.0),
                          Clamp01(p.term[1].value == p.term[1].value ? p.term[1].value : 0.0),
                          Clamp01(p.term[2].value == p.term[2].value ? p.term[2].value : 0.0), 0.0f};
  // The position is the matrix's translation column (elements 3, 7, 11). With w = 0 a directional
  // light shines along that vector; with w = 1 it sits at that point. OpenGL applies the current
  // model-view matrix to it.
  const float position[4] = {static_cast<float>(m[3]), static_cast<float>(m[7]), static_cast<float>(m[11]),
                             p.choice == 0 ? 0.0f : 1.0f};
  glMatrixMode(GL_MODELVIEW);
  glLightfv(light, GL_POSITION, position);
  if (p.choice == 2) {
    const double d[3] = {p.setting, p.setting2, p.multiplier};
    float direction[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Only the upper 3 x 3 of the matrix turns the direction, so translation does not move it.
    // With the identity plus translation (1, 2, 3) and d = (0, 0, -1), the direction stays (0, 0,
    // -1).
    for (int r = 0; r < 3; ++r) direction[r] = static_cast<float>(m[4 * r] * d[0] + m[4 * r + 1] * d[1] + m[4 * r + 2] * d[2]);
    glLightfv(light, GL_SPOT_DIRECTION, direction);
    // OpenGL takes cutoffs up to 90 degrees (or 180 for none): wider cones
    // light the half space.
    const double cutoff = p.doubles[0] == 180.0 ? 180.0 : std::clamp(p.doubles[0], 0.0, 90.0);
    // A NaN cutoff passes the clamp as NaN and is replaced by 90 here.
    glLightf(light, GL_SPOT_CUTOFF, static_cast<float>(cutoff == cutoff ? cutoff : 90.0));
  } else {
    // 180 means no cone, so a light index last used by a spotlight stops being one.
    glLightf(light, GL_SPOT_CUTOFF, 180.0f);
  }
  // Diffuse and specular take the same colour, with alpha 0; ambient is left as it was.
  glLightfv(light, GL_DIFFUSE, color);
  glLightfv(light, GL_SPECULAR, color);
  glEnable(light);
}

// The part class is stored in the deque, and the row points to that stored copy.
void RegisterLightPart(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  XvtResAddWindow(kLightResource, "3D Light", kLightDialog);
  PartClass c;
  c.Create = LightInit;
  c.Layout = LightLayout;
  c.Draw = LightDraw;
  c.Outline = LightOutline;
  c.HitTest = LightHitTest;
  c.Propagate = LightPropagate;
  c.Dialog = LightDialog;
  View2DCatalogCommands(&c, THREEDLIGHT_TYPE);
  store->push_back(c);
  rows->push_back({THREEDLIGHT_TYPE, &store->back()});
}
