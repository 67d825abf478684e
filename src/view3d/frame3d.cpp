// The frame every 3D shape part shares: colours, the element matrix, the
// identity in place of a transform of 0.0, and the propagate tail.
#include <GL/gl.h>

#include <cmath>

#include "arrays/array_shape.h"
#include "core/propagate.h"
#include "parts/display/display_common.h"
#include "support/color_settings.h"
#include "support/geometry.h"
#include "support/terminals.h"
#include "view3d/view3d.h"
#include "view3d/view3d_parts.h"

// Turns a colour pin's value into a COLOR. -1.0 means the part's own colour. Any other value is
// cut toward zero to an integer, and its low 32 bits are the colour: 4294967297.0 gives 1, and
// -2.0 gives 0xFFFFFFFE.
COLOR View3DPinColor(double v, COLOR own) {
  if (v == -1.0) return own;
  // 9.2233720368547758e18 is 2^63. Casting a double at or above it to int64_t is undefined, so
  // such values and non-finite ones give 0; -2^63 itself fits and passes.
  if (!std::isfinite(v) || v >= 9.2233720368547758e18 || v < -9.2233720368547758e18) return 0;
  const int64_t n = static_cast<int64_t>(v);
  return static_cast<COLOR>(static_cast<uint64_t>(n) & 0xFFFFFFFFu);
}

// Sets the material for the faces named by face, such as GL_FRONT, while View3DSetLineColor sets
// the current colour used for unlit lines.
void View3DSetMaterial(int face, int what, COLOR c) {
  float rgba[4];
  ColorToGLFloat4(c, rgba);
  glMaterialfv(static_cast<GLenum>(face), static_cast<GLenum>(what), rgba);
}

void View3DSetLineColor(COLOR c) {
  float rgba[4];
  ColorToGLFloat4(c, rgba);
  glColor4fv(rgba);
}

// glMultMatrixd reads column-major, so m is transposed first. Leaves the model-view mode selected
// and one matrix pushed, which View3DPopMatrix must pop.
void View3DPushMatrix(const double* m) {
  double t[16];
  TransposeMatrix4(m, t);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glMultMatrixd(t);
}

void View3DPopMatrix() {
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

// A transform pin still at 0.0 is rewritten in the part itself to VIEW3D_IDENTITY_ID, so later
// readers see the identity too.
double View3DTransformOf(Part& p, int pin) {
  if (p.term[pin].value == 0.0) p.term[pin].value = VIEW3D_IDENTITY_ID;
  return p.term[pin].value;
}

// With a null window only the 3D View redraw is requested.
void View3DPartChanged(WINDOW win, const Part& p) {
  if (win) xvt_dwin_invalidate_rect(win, &p.boundsRect);
  Request3DViewRedraw();
}

// The bounds reach 11 past the body on the left and bottom, covering the 10-pixel pins laid out
// there, and 1 on the other sides.
void View3DBodyRects(WINDOW win, Part& p, const View3DBody& b) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  p.bodyRect = RCT{static_cast<short>(y - b.top), static_cast<short>(x - b.halfWidth),
                   static_cast<short>(y + b.bottom), static_cast<short>(x + b.halfWidth)};
  p.boundsRect = RCT{static_cast<short>(p.bodyRect.top - 1), static_cast<short>(p.bodyRect.left - 11),
                     static_cast<short>(p.bodyRect.bottom + 11), static_cast<short>(p.bodyRect.right + 1)};
}

// Value pins form a column of 10 x 10 boxes left of the body, 16 apart from y + firstPin. Pins
// after them sit under the body, 16 apart, the first centred on x. With valuePins 3 and
// terminalCount 4, pin 3 spans x - 5 to x + 5.
void View3DBodyLayout(WINDOW win, Part& p, const View3DBody& b) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int left = x - b.halfWidth - 10, first = y + b.firstPin;
  for (int k = 0; k < b.valuePins; ++k)
    p.pinRect[k] = RCT{static_cast<short>(first + 16 * k), static_cast<short>(left),
                       static_cast<short>(first + 16 * k + 10), static_cast<short>(left + 10)};
  for (int k = b.valuePins; k < p.terminalCount && k < MAX_TERMINALS; ++k) {
    const int dx = 16 * (k - b.valuePins);
    p.pinRect[k] = RCT{static_cast<short>(y + b.bottom), static_cast<short>(x - 5 + dx),
                       static_cast<short>(y + b.bottom + 10), static_cast<short>(x + 5 + dx)};
  }
}

// The rects are set before the clip test because that test reads boundsRect. The body is filled
// with the array colour of the output pin (index valuePins) once the part has a value.
void View3DBodyDraw(WINDOW win, Part& p, const View3DBody& b, const RCT* clip) {
  View3DBodyRects(win, p, b);
  if (b.nameLabel) {
    if (!display::BeginDraw(win, p, clip)) return;
  } else if (clip && !display::RectsMeet(p.boundsRect, *clip)) {
    return;
  }
  View3DBodyLayout(win, p, b);
  const int last = b.valuePins;
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK,
                    p.hasValue ? static_cast<COLOR>(ArrayColor(p.term[last].value)) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  display::DrawPinOvals(win, p, 0, b.valuePins);
  for (int k = 0; k < b.valuePins; ++k)
    xvt_dwin_draw_text(win, p.pinRect[k].right + 5, p.pinRect[k].bottom, b.pinLabels[k], -1);
  DrawOutputTerminal(win, &p.pinRect[last], p.hasValue != 0);
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  for (int t = 0; t < 2; ++t)
    if (b.titles[t]) xvt_dwin_draw_text(win, x - b.titleDx[t], y + b.titleDy[t], b.titles[t], -1);
  display::SetDefaultTools(win);
}

// Uses the body rect of the current place but restores boundsRect, so only the pin rects keep the
// new layout.
void View3DBodyOutline(WINDOW win, Part& p, const View3DBody& b) {
  const RCT saved = p.boundsRect;
  View3DBodyRects(win, p, b);
  const RCT body = p.bodyRect;
  p.boundsRect = saved;
  xvt_dwin_draw_roundrect(win, &body, 21, 21);
  View3DBodyLayout(win, p, b);
  for (int k = 0; k < b.valuePins; ++k) xvt_dwin_draw_oval(win, &p.pinRect[k]);
  DrawOutputTerminal(win, &p.pinRect[b.valuePins], false);
}

// Bit k of required marks input k as needed. A missing optional input takes unconnected[k]: with
// required 1 and input 1 unconnected, input 1 gets unconnected[1] and the part can still draw. The
// transform pin at valuePins is always needed.
void View3DShapePropagate(WINDOW win, Part* parts, int i, int valuePins, const double* unconnected,
                          unsigned required) {
  Part& p = parts[i];
  bool drawable = true;
  for (int k = 0; k < valuePins; ++k)
    if (!GetInputValue(parts, i, k)) {
      if (required & (1u << k))
        drawable = false;
      else
        p.term[k].value = unconnected[k];
    }
  if (!GetInputValue(parts, i, valuePins)) drawable = false;
  p.hasValue = drawable ? 1 : 0;
  View3DPartChanged(win, p);
}
