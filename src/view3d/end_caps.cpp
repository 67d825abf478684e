// The cap tessellation: one GLU tessellator for the run, fed through the
// data forms of the callbacks so that nothing but the tessellator itself is
// process-wide. The edge-flag callback makes GLU give plain triangles only
// (no fans or strips), which are collected and then drawn.
#include "view3d/end_caps.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <deque>
#include <set>

#include "toolkit/xvt.h"

namespace {

GLUtesselator* SharedTessellator() {
  static GLUtesselator* tess = gluNewTess();  // kept for the whole run
  return tess;
}

struct TessRun {
  std::vector<double>* out;
  std::deque<std::array<double, 3>> made;  // vertices of crossings; stable addresses
  int error = 0;
};

#ifndef CALLBACK
#define CALLBACK
#endif

void CALLBACK TessBegin(GLenum, void*) {}
void CALLBACK TessEdgeFlag(GLboolean, void*) {}
void CALLBACK TessEnd(void*) {}
void CALLBACK TessVertex(void* vertex, void* data) {
  const auto* v = static_cast<const double*>(vertex);
  auto* run = static_cast<TessRun*>(data);
  run->out->insert(run->out->end(), v, v + 3);
}
void CALLBACK TessCombine(GLdouble coords[3], void*[4], GLfloat[4], void** outData, void* data) {
  auto* run = static_cast<TessRun*>(data);
  run->made.push_back({coords[0], coords[1], coords[2]});
  *outData = run->made.back().data();
}
void CALLBACK TessError(GLenum code, void* data) {
  auto* run = static_cast<TessRun*>(data);
  if (!run->error) run->error = static_cast<int>(code);
}

using TessFn = void(CALLBACK*)();

std::set<int>& PostedErrors() {
  static std::set<int> posted;
  return posted;
}

void PostOnce(int code) {
  if (!PostedErrors().insert(code).second) return;
  const auto* text = gluErrorString(static_cast<GLenum>(code));
  xvt_dm_post_error("error code %d is %s", code, text ? reinterpret_cast<const char*>(text) : "");
}

}  // namespace

bool TessellateCap(const double* xyz, int n, std::vector<double>* out, int* error) {
  if (error) *error = 0;
  if (!out) return false;
  out->clear();
  if (!xyz || n < 3) return false;
  for (int k = 0; k < 3 * n; ++k)
    if (!std::isfinite(xyz[k])) return false;
  // A closing point equal to the first adds nothing but a zero-length edge.
  if (xyz[0] == xyz[3 * n - 3] && xyz[1] == xyz[3 * n - 2] && xyz[2] == xyz[3 * n - 1]) --n;
  if (n < 3) return false;
  GLUtesselator* tess = SharedTessellator();
  if (!tess) return false;
  // The callbacks are set on every use: other code may share the object.
  gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<TessFn>(TessBegin));
  gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<TessFn>(TessEdgeFlag));
  gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<TessFn>(TessEnd));
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<TessFn>(TessVertex));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<TessFn>(TessCombine));
  gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<TessFn>(TessError));
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
  gluTessNormal(tess, 0.0, 0.0, 0.0);  // GLU finds the plane itself
  TessRun run{out, {}, 0};
  // GLU keeps the coordinate pointers until the polygon ends: the caller's
  // buffer is const, so each point is handed over from a copy.
  std::vector<std::array<double, 3>> points(static_cast<size_t>(n));
  gluTessBeginPolygon(tess, &run);
  gluTessBeginContour(tess);
  for (int k = 0; k < n; ++k) {
    points[k] = {xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2]};
    gluTessVertex(tess, points[k].data(), points[k].data());
  }
  gluTessEndContour(tess);
  gluTessEndPolygon(tess);
  if (error) *error = run.error;
  out->resize(out->size() / 9 * 9);
  return run.error == 0;
}

bool DrawEndCap(const double* xyz, int n, const float normal[3]) {
  static std::vector<double> triangles;  // kept between caps: drawing allocates once
  int error = 0;
  TessellateCap(xyz, n, &triangles, &error);
  if (error) PostOnce(error);
  if (triangles.empty()) return false;
  glBegin(GL_TRIANGLES);
  for (size_t k = 0; k < triangles.size(); k += 3) {
    glNormal3fv(normal);
    glVertex3dv(&triangles[k]);
  }
  glEnd();
  return true;
}

void EndCapResetReports() { PostedErrors().clear(); }
