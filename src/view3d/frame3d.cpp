// The frame every 3D shape part shares: colours, the element matrix, the
// identity in place of a transform of 0.0, and the propagate tail.
#include <GL/gl.h>

#include <cmath>

#include "support/geometry.h"
#include "view3d/view3d.h"
#include "view3d/view3d_parts.h"

COLOR View3DPinColor(double v, COLOR own) {
  if (v == -1.0) return own;
  if (!std::isfinite(v) || v >= 9.2233720368547758e18 || v < -9.2233720368547758e18) return 0;
  const int64_t n = static_cast<int64_t>(v);
  return static_cast<COLOR>(static_cast<uint64_t>(n) & 0xFFFFFFFFu);
}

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

double View3DTransformOf(Part& p, int pin) {
  if (p.value[pin] == 0.0) p.value[pin] = VIEW3D_IDENTITY_ID;
  return p.value[pin];
}

void View3DPartChanged(WINDOW win, const Part& p) {
  if (win) xvt_dwin_invalidate_rect(win, &p.boundsRect);
  Request3DViewRedraw();
}
