// The render pass of the 3D View: clear, camera, part lights off, the lights
// pass and the drawing pass over a parts array (an Integrated Circuit's
// interior at its place), and the main light.
#include <GL/gl.h>

#include <array>
#include <cstring>
#include <unordered_map>

#include "arrays/arraylist.h"
#include "support/crc32.h"
#include "view3d/scene3d.h"
#include "view3d/view3d.h"
#include "view3d/view3d_parts.h"

namespace {

// What a part drew, kept as a display list of the current context until
// anything its drawing reads changes: its type, pins (and the contents of
// the arrays on them), settings and the scale.
struct CachedDrawing {
  uint32_t key = 0;
  GLuint list = 0;
  bool compiled = false;
};
std::unordered_map<const Part*, CachedDrawing>& Cache() {
  static std::unordered_map<const Part*, CachedDrawing> cache;
  return cache;
}

template <typename T>
uint32_t Mix(uint32_t crc, const T& v) {
  return Crc32UpdateSize(crc, reinterpret_cast<const uint8_t*>(&v), sizeof v);
}

std::array<View3DDrawingKeyFn, PART_TYPE_COUNT>& KeyEntries() {
  static std::array<View3DDrawingKeyFn, PART_TYPE_COUNT> table{};
  return table;
}

uint32_t DrawingKey(const Part& p, float scale) {
  uint32_t crc = Mix(0u, p.type);
  crc = Mix(crc, scale);
  const int pins = p.terminalCount < 0 ? 0 : (p.terminalCount > MAX_TERMINALS ? MAX_TERMINALS : p.terminalCount);
  for (int k = 0; k < pins; ++k) {
    crc = Mix(crc, p.term[k].value);
    if (IsArray(p.term[k].value)) crc = Mix(crc, ArrayChecksumOf(p.term[k].value));
  }
  crc = Mix(crc, p.choice);
  crc = Mix(crc, p.choice2);
  crc = Mix(crc, p.setting);
  crc = Mix(crc, p.setting2);
  crc = Mix(crc, p.multiplier);
  crc = Mix(crc, p.colors[0]);
  crc = Mix(crc, p.colors[1]);
  crc = Mix(crc, p.colors[2]);
  for (int k = 0; k < 4; ++k) crc = Mix(crc, p.shorts[k]);
  if (p.type > 0 && p.type < PART_TYPE_COUNT && KeyEntries()[p.type]) crc = Mix(crc, KeyEntries()[p.type](p));
  return crc;
}

// Calls the part's render entry through its cached list, recording a new
// one when the key changed.
void DrawCached(Part* parts, int i, float scale, View3DRenderFn fn) {
  Part& p = parts[i];
  if (!p.hasValue) return;
  auto& cache = Cache();
  if (cache.size() > 100000) View3DForgetDrawings();
  CachedDrawing& c = cache[&p];
  const uint32_t key = DrawingKey(p, scale);
  if (c.compiled && c.key == key) {
    glCallList(c.list);
    return;
  }
  // A part whose inputs change from frame to frame is drawn directly; one
  // that stayed the same since the last frame is recorded once.
  if (c.key == key && !c.compiled) {
    if (!c.list) c.list = glGenLists(1);
    if (c.list) {
      glNewList(c.list, GL_COMPILE_AND_EXECUTE);
      fn(parts, i, scale);
      glEndList();
      c.compiled = true;
      return;
    }
  }
  fn(parts, i, scale);
  // Keyed after the entry: it may have put the identity in place of 0.0.
  c.key = DrawingKey(p, scale);
  c.compiled = false;
}

std::array<View3DRenderFn, PART_TYPE_COUNT>& Entries() {
  static std::array<View3DRenderFn, PART_TYPE_COUNT> table{};
  return table;
}

}  // namespace

void View3DForgetDrawings() {
  for (const auto& [part, c] : Cache())
    if (c.list) glDeleteLists(c.list, 1);
  Cache().clear();
}

void Register3DRenderEntry(int type, View3DRenderFn fn) {
  if (type > 0 && type < PART_TYPE_COUNT) Entries()[type] = fn;
}

void Register3DDrawingKey(int type, View3DDrawingKeyFn fn) {
  if (type > 0 && type < PART_TYPE_COUNT) KeyEntries()[type] = fn;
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
    if (Scene3DDrawPart(p)) continue;
    if (View3DRenderFn fn = View3DRenderEntryOf(p.type)) DrawCached(parts, i, scale, fn);
  }
}

void Render3DScene(Part* parts, int count, int width, int height, const Workspace* ws) {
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
  // The simulation ground: after the part lights went off, before they come on.
  Scene3DBeginRender(ws, parts, count, rt.drawScale);
  if (parts && count > 0) Draw3DParts(parts, count, rt.drawScale);
  Scene3DEndRender(ws, parts, count);
  glFlush();
  rt.renderCount += 1;
  rt.dirty = false;
}
