// The render pass of the 3D View: clear, camera, part lights off, the lights
// pass and the drawing pass over a parts array (an Integrated Circuit's
// interior at its place), and the main light.
#include <GL/gl.h>

#include <array>

#include "view3d/view3d.h"
#include "view3d/view3d_parts.h"

namespace {

std::array<View3DRenderFn, PART_TYPE_COUNT>& Entries() {
  static std::array<View3DRenderFn, PART_TYPE_COUNT> table{};
  return table;
}

}  // namespace

void Register3DRenderEntry(int type, View3DRenderFn fn) {
  if (type > 0 && type < PART_TYPE_COUNT) Entries()[type] = fn;
}

View3DRenderFn View3DRenderEntryOf(int type) {
  return type > 0 && type < PART_TYPE_COUNT ? Entries()[type] : nullptr;
}

void ApplyMainLight() {
  const View3DRuntime& rt = View3DRuntimeGet();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glLightfv(GL_LIGHT0, GL_POSITION, rt.lightDirection);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, rt.lightColor);
  glPopMatrix();
  glEnable(GL_LIGHT0);
}

void Draw3DParts(Part* parts, int count, float scale) {
  for (int i = 0; i < count; ++i)
    if (parts[i].magic == PART_MAGIC && parts[i].type == THREEDLIGHT_TYPE) ThreeDLightRender(parts, i);
  for (int i = 0; i < count; ++i) {
    Part& p = parts[i];
    if (p.magic != PART_MAGIC) continue;
    if (p.type == INTEGCKT_TYPE) {
      if (p.interior) Draw3DParts(p.interior, p.interiorCount, scale);
      continue;
    }
    if (View3DRenderFn fn = View3DRenderEntryOf(p.type)) fn(parts, i, scale);
  }
}

void Render3DScene(Part* parts, int count, int width, int height) {
  View3DRuntime& rt = View3DRuntimeGet();
  const View3DState& st = View3DStateGet();
  ApplyMainLight();
  glViewport(0, 0, width, height);
  glClearColor(st.backRed, st.backGreen, st.backBlue, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const double h = rt.frustumHalf;
  glFrustum(-h, h, -h, h, 2.5 * h, 20.0 * h);
  glTranslatef(0.0f, 0.0f, static_cast<float>(-5.0 * h));
  glRotated(rt.angleFactor * st.xAngle, 1.0, 0.0, 0.0);
  glRotated(rt.angleFactor * st.yAngle, 0.0, 0.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  ResetPartLights();
  if (parts && count > 0) Draw3DParts(parts, count, rt.drawScale);
  glFlush();
  rt.renderCount += 1;
  rt.dirty = false;
}
