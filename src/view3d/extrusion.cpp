// Extrusion (type 104): a 2D shape's outline pushed out along z into a
// prism: lit side walls, flat end caps over a closed outline, and a
// wireframe of both outlines and the edges between them.
#include <GL/gl.h>

#include <algorithm>

#include "support/geometry.h"
#include "view2d/shape_files.h"
#include "view3d/shape_file_parts.h"
#include "view3d/view3d_parts.h"

namespace {

// The normal of the wall from point i to point j: in the xy plane, on the
// edge's left for a positive depth.
void WallNormal(const float (*P)[2], int i, int j, float depth, float* n) {
  const float e[3] = {P[j][0] - P[i][0], P[j][1] - P[i][1], 0.0f};
  const float down[3] = {0.0f, 0.0f, -depth};
  CrossProductNormalized(e, down, n);
}

}  // namespace

int ThreeDExtrusionDrawElement(void* context, double* v, const double* m) {
  const auto& c = *static_cast<const ShapeFileContext*>(context);
  const Part& p = *c.part;
  const Shape2D* shape = FindShapeListEntry(p.name);
  if (!shape) return 1;
  const int n = std::clamp<int>(shape->count, 0, SHAPE2D_MAX_POINTS);
  const float fx = static_cast<float>(c.scale * v[3]), fy = static_cast<float>(c.scale * v[4]),
              D = static_cast<float>(c.scale * v[5]);
  const float zf = static_cast<float>(v[2] + D + p.multiplier), zb = static_cast<float>(v[2] - D + p.multiplier);
  // The outline scaled, offsets with it, before the inputs move it.
  float S[SHAPE2D_MAX_POINTS][2], P[SHAPE2D_MAX_POINTS][2];
  for (int k = 0; k < n; ++k) {
    S[k][0] = (static_cast<float>(shape->points[k].x) + static_cast<float>(p.setting)) * fx;
    S[k][1] = (static_cast<float>(shape->points[k].y) + static_cast<float>(p.setting2)) * fy;
    P[k][0] = S[k][0] + static_cast<float>(v[0]);
    P[k][1] = S[k][1] + static_cast<float>(v[1]);
  }
  View3DPushMatrix(m);
  if (p.choice != 0) {
    View3DSetMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, static_cast<COLOR>(p.colors[1]));
    const bool closed = n >= 3 && shape->points[0].x == shape->points[n - 1].x &&
                        shape->points[0].y == shape->points[n - 1].y;
    if (closed && p.shorts[0] != 0) {
      double xyz[3 * SHAPE2D_MAX_POINTS];
      for (float z : {zf, zb}) {
        for (int k = 0; k < n; ++k) xyz[3 * k] = P[k][0], xyz[3 * k + 1] = P[k][1], xyz[3 * k + 2] = z;
        const float normal[3] = {0.0f, 0.0f, z == zf ? 1.0f : -1.0f};
        ShapeFileFillOutline(xyz, n, normal);
      }
    }
    glBegin(GL_QUADS);
    for (int i = 0; i + 1 < n; ++i) {
      float normal[3];
      WallNormal(S, i, i + 1, D, normal);
      glNormal3fv(normal);
      glVertex3f(P[i][0], P[i][1], zf), glVertex3f(P[i][0], P[i][1], zb);
      glVertex3f(P[i + 1][0], P[i + 1][1], zb), glVertex3f(P[i + 1][0], P[i + 1][1], zf);
    }
    glEnd();
  }
  if (p.choice2 != 0) {
    ShapeFileBeginLines(p, c.scale);
    for (float z : {zf, zb}) {
      glBegin(GL_LINE_STRIP);
      glNormal3f(0.0f, 0.0f, z == zf ? 1.0f : -1.0f);
      for (int k = 0; k < n; ++k) glVertex3f(P[k][0], P[k][1], z);
      glEnd();
    }
    glBegin(GL_LINES);
    for (int i = 0; i < n; ++i) {
      float normal[3];
      WallNormal(S, i, (i + 1) % n, D, normal);
      glNormal3fv(normal);
      glVertex3f(P[i][0], P[i][1], zf), glVertex3f(P[i][0], P[i][1], zb);
    }
    glEnd();
    ShapeFileEndLines();
  }
  View3DPopMatrix();
  return 1;
}
