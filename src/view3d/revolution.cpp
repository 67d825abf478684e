// Revolution (type 105): a 2D shape's outline turned about the x, y or z
// axis into a mesh of lit quadrilaterals, with a wireframe of circles and
// meridians. The shape's x is the distance from the axis, its y runs along
// it.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "support/geometry.h"
#include "view2d/shape_files.h"
#include "view3d/shape_file_parts.h"
#include "view3d/view3d_parts.h"

namespace {

using Vertex = float[3];

void Sub(const Vertex a, const Vertex b, float* out) {
  for (int k = 0; k < 3; ++k) out[k] = a[k] - b[k];
}

}  // namespace

int ThreeDRevolutionDrawElement(void* context, double* v, const double* m) {
  const auto& c = *static_cast<const ShapeFileContext*>(context);
  const Part& p = *c.part;
  const Shape2D* shape = FindShapeListEntry(p.name);
  if (!shape) return 1;
  const int n = std::clamp<int>(shape->count, 0, SHAPE2D_MAX_POINTS);
  const float X0 = static_cast<float>(p.setting + v[0]), Y0 = static_cast<float>(p.setting2 + v[1]),
              Z0 = static_cast<float>(p.multiplier + v[2]);
  const float fx = static_cast<float>(c.scale * v[3]), fy = static_cast<float>(c.scale * v[4]),
              fz = static_cast<float>(c.scale * v[5]);
  // Steps below 3 are drawn as 40; above the grid (only a file can carry
  // them) at the grid's size.
  const int S = p.shorts[0] < REVOLUTION_MIN_STEPS ? REVOLUTION_MAX_STEPS
                                                   : std::min<int>(p.shorts[0], REVOLUTION_MAX_STEPS);
  const int axis = std::clamp<int>(p.shorts[1], 0, 2);
  static Vertex V[SHAPE2D_MAX_POINTS][REVOLUTION_MAX_STEPS];
  for (int k = 0; k < n; ++k) {
    const float a = shape->points[k].x, b = shape->points[k].y;
    for (int j = 0; j < S; ++j) {
      const double t = j * 6.283185307179586 / S;
      const float cs = static_cast<float>(std::cos(t)), sn = static_cast<float>(std::sin(t));
      float* q = V[k][j];
      switch (axis) {
        case 0: q[0] = b * fx + X0, q[1] = a * fy * cs + Y0, q[2] = a * fz * sn + Z0; break;
        case 1: q[0] = a * fx * sn + X0, q[1] = b * fy + Y0, q[2] = a * fz * cs + Z0; break;
        default: q[0] = a * fx * cs + X0, q[1] = a * fy * sn + Y0, q[2] = b * fz + Z0; break;
      }
    }
  }
  View3DPushMatrix(m);
  if (p.choice != 0) {
    View3DSetMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, static_cast<COLOR>(p.colors[1]));
    glBegin(GL_QUADS);
    for (int k = 0; k + 1 < n; ++k)
      for (int j = 0; j < S; ++j) {
        const int j1 = (j + 1) % S;
        float a[3], b[3], normal[3];
        Sub(V[k][j], V[k][j1], a);
        Sub(V[k + 1][j1], V[k][j1], b);
        CrossProductNormalized(a, b, normal);
        glNormal3fv(normal);
        glVertex3fv(V[k][j]), glVertex3fv(V[k + 1][j]), glVertex3fv(V[k + 1][j1]), glVertex3fv(V[k][j1]);
      }
    glEnd();
  }
  if (p.choice2 != 0) {
    ShapeFileBeginLines(p, c.scale);
    for (int k = 0; k < n; ++k) {
      glBegin(GL_LINE_LOOP);
      for (int j = 0; j < S; ++j) glVertex3fv(V[k][j]);
      glEnd();
    }
    for (int j = 0; j < S; ++j) {
      glBegin(GL_LINE_STRIP);
      for (int k = 0; k < n; ++k) glVertex3fv(V[k][j]);
      glEnd();
    }
    ShapeFileEndLines();
  }
  View3DPopMatrix();
  return 1;
}
