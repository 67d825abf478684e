// The solid 3D parts: one shell for every member, each member a row of
// kSolidRows (type, names, settings keys, pins, structure counts and the
// function that draws one element). The shell creates, lays out, draws and
// edits the part on the workspace, reads its inputs, and hands them with the
// transform to the shape engine, which calls the row's drawing once per
// matrix and per element of array inputs.
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "arrays/array_shape.h"
#include "arrays/shape_engines.h"
#include "core/create_slots.h"
#include "core/part_window.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "parts/display/display_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/geometry.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "view2d/shape_parts.h"
#include "view3d/view3d.h"
#include "view3d/view3d_parts.h"

namespace {

// Draws boxes, ellipsoids, cones, cylinders and tori in OpenGL immediate mode from a part's pin
// values, with one table row per type supplying its pins, body size, settings keys and dialog
// entries. Creating a part reads its defaults from the settings under the row's key prefix.
// Rendering copies the pin values and hands them, with a SolidContext and the row's draw function,
// to ArrayApply3DShape. Each draw function pushes the element's matrix, fills if BeginFill allows,
// outlines if BeginLines allows, then pops. The dialog edits a SolidDialogInfo copy, which
// SolidDialog writes back to the part and the settings only on OK.
struct SolidRow;

// Passed as the void* context of every draw function. SolidRender builds it on the stack, so it is
// valid only during that one ArrayApply3DShape call.
struct SolidContext {
  Part* part;
  const SolidRow* row;
  double scale;
};

// A structure count of the dialog: the shorts entry, its default and range.
struct SolidCount {
  const char* label;  // null: the row has no such count
  // SolidDialogOk checks low and high. SolidInit uses defaultValue, and so does SolidDialog when
  // it repairs a stored count that is too small.
  int defaultValue, low, high;
};

// One solid type, with all the data the shared shell functions need. Add a type by adding a row to
// kSolidRows.
struct SolidRow {
  // SolidRowOf looks rows up by this; every shell function does nothing for a type that has no
  // row.
  int type;
  const char* displayName;
  const char* title;
  int titleDx;
  // Key prepends this to every settings key, e.g. "CUBE_" with "LINE_COLOR" gives
  // "CUBE_LINE_COLOR".
  const char* keyPrefix;
  // The id that RegisterSolidParts registers the built controls under and that SolidDialog opens.
  int dialogResource;
  // Also selects the torus axis control ids in the dialog; of the rows with an axis, only the
  // torus sets this.
  bool emissive;  // ambient and emissive colours (AMBIENT_ keys) in place of one fill colour
  int axisShort;  // shorts entry of the axis, -1 for none
  const char* axisLabel;
  SolidCount counts[2];  // shorts entries 0 and 1
  // Pins 0 to valuePins − 1 carry values. SolidInit creates one more input terminal, and
  // View3DTransformOf reads the transform at index valuePins.
  int valuePins;
  const char* pinLabels[8];
  double unconnected[8];
  // Half width and the extents above and below the anchor, used by BodyOf to build the workspace
  // body.
  int halfWidth, top, bottom;  // body x - halfWidth .. x + halfWidth, y - top .. y + bottom
  ArrayShapeCallback draw;
};

// Used by the sphere, cone and cylinder. The torus uses its own kFullTwoPi.
constexpr double kTwoPi = 6.28318530718;

struct Vec3 {
  float x, y, z;
};

Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Sets the current GL normal to the normalised cross product a × b, so swapping the arguments
// flips the face's normal.
void Normal(const Vec3& a, const Vec3& b) {
  const float fa[3] = {a.x, a.y, a.z}, fb[3] = {b.x, b.y, b.z};
  float n[3];
  CrossProductNormalized(fa, fb, n);
  glNormal3fv(n);
}

void Vertex(const Vec3& v) { glVertex3f(v.x, v.y, v.z); }

// Cyclic coordinate order (p, q, r) of an axis: X (y, z, x), Y (z, x, y), Z (x, y, z).
Vec3 FromAxis(int axis, float p, float q, float r) {
  switch (axis) {
    case 0: return {r, p, q};
    case 1: return {q, r, p};
    default: return {p, q, r};
  }
}
// Inverse of FromAxis. For axis 0, FromAxis gives (r, p, q), and ToAxis reads y, z, x back as p,
// q, r.
void ToAxis(int axis, const Vec3& v, float* p, float* q, float* r) {
  switch (axis) {
    case 0: *p = v.y, *q = v.z, *r = v.x; break;
    case 1: *p = v.z, *q = v.x, *r = v.y; break;
    default: *p = v.x, *q = v.y, *r = v.z; break;
  }
}

// Rows without an axis draw around Z (2). A stored value is clamped to 0..2, so a bad value from a
// file still picks X or Z.
int AxisOf(const Part& p, const SolidRow& row) {
  return row.axisShort < 0 ? 2 : std::clamp<int>(p.shorts[row.axisShort], 0, 2);
}

// The fill's material and whether to fill; the lines' colour.
bool BeginFill(const SolidContext& c, double colorValue) {
  const Part& p = *c.part;
  // choice nonzero means the fill, or on emissive rows the ambient and diffuse colour, is enabled.
  // View3DPinColor combines the Color pin value with the stored colour.
  const bool ambient = p.choice != 0;
  // Only rows flagged emissive look at shorts[2]. On the others that short may hold something
  // else, such as the cone's axis.
  const bool emissive = c.row->emissive && p.shorts[2] != 0;
  if (ambient)
    View3DSetMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, View3DPinColor(colorValue, static_cast<COLOR>(p.colors[1])));
  if (emissive) View3DSetMaterial(GL_FRONT, GL_EMISSION, static_cast<COLOR>(p.colors[2]));
  // Faces are drawn if either material was set.
  return ambient || emissive;
}
// Resets emission to black so that later geometry does not glow. The condition must match the one
// in BeginFill that set it.
void EndFill(const SolidContext& c) {
  if (c.row->emissive && c.part->shorts[2] != 0) {
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT, GL_EMISSION, black);
  }
}
bool BeginLines(const SolidContext& c, double colorValue) {
  const Part& p = *c.part;
  // choice2 is the wireframe width; zero means no wireframe.
  if (p.choice2 == 0) return false;
  const COLOR line = static_cast<COLOR>(p.colors[0]);
  // With the fill on, lines keep the stored line colour. With the fill off, they take their colour
  // from the Color pin.
  View3DSetLineColor(p.choice ? line : View3DPinColor(colorValue, line));
  // Lighting is off so that lines are drawn in their flat colour, and the width follows the view's
  // scale, e.g. width 3 at scale 2 gives 6 pixels.
  glDisable(GL_LIGHTING);
  glLineWidth(static_cast<float>(c.scale * p.choice2));
  return true;
}
// Always re-enables lighting, so the caller must have had it on.
void EndLines() {
  glLineWidth(1.0f);
  glEnable(GL_LIGHTING);
}

// v[0] is the colour, v[1..3] the position and v[4..6] width, height and depth. Sizes are scaled
// but the position is not.
int CubeDrawElement(void* context, double* v, const double* m) {
  const auto& c = *static_cast<const SolidContext*>(context);
  const Part& p = *c.part;
  const double s = c.scale;
  const float hx = static_cast<float>(s * v[4] / 2), hy = static_cast<float>(s * v[5] / 2),
              hz = static_cast<float>(s * v[6] / 2);
  // The fractional offsets move the centre by a fraction of the half size. Example: width 100 at
  // scale 1 gives hx 50, and setting 0.5 puts cx at x + 25.
  const float cx = static_cast<float>(v[1] + p.setting * hx), cy = static_cast<float>(v[2] + p.setting2 * hy),
              cz = static_cast<float>(v[3] + p.multiplier * hz);
  // Emits the corner with the given signs (±1) of the half sizes around the centre.
  auto corner = [&](int sx, int sy, int sz) { glVertex3f(cx + sx * hx, cy + sy * hy, cz + sz * hz); };
  View3DPushMatrix(m);
  if (BeginFill(c, v[0])) {
    // Per face: the normal axis and sign, then four corners (signs x, y, z).
    static const int faces[6][4][3] = {
        {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}},        {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}},
        {{1, 1, 1}, {1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}},        {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
        {{1, 1, 1}, {1, -1, 1}, {1, -1, -1}, {1, 1, -1}},        {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}};
    // One normal per face, in the same order as faces.
    static const float normals[6][3] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
    glBegin(GL_QUADS);
    for (int f = 0; f < 6; ++f) {
      glNormal3fv(normals[f]);
      for (const auto& k : faces[f]) corner(k[0], k[1], k[2]);
    }
    glEnd();
    EndFill(c);
  }
  // Wireframe: the loop of the four y = +1 corners, the loop of the y = −1 corners, then the four
  // edges that join them.
  if (BeginLines(c, v[0])) {
    glBegin(GL_LINE_LOOP);
    corner(1, 1, 1), corner(1, 1, -1), corner(-1, 1, -1), corner(-1, 1, 1);
    glEnd();
    glBegin(GL_LINE_LOOP);
    corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1);
    glEnd();
    glBegin(GL_LINES);
    corner(-1, 1, 1), corner(-1, -1, 1), corner(1, 1, 1), corner(1, -1, 1);
    corner(-1, 1, -1), corner(-1, -1, -1), corner(1, 1, -1), corner(1, -1, -1);
    glEnd();
    EndLines();
  }
  View3DPopMatrix();
  return 1;
}

// Bounds of the vertex table: rows 0..L+1 must fit in 18, so at most 16 latitudes are drawn.
constexpr int kSphereRings = 18, kSpherePoints = 36;

int SphereDrawElement(void* context, double* v, const double* m) {
  const auto& c = *static_cast<const SolidContext*>(context);
  Part& p = *c.part;
  // Repairs the part's stored counts in place before they are used.
  if (p.shorts[0] < 1) p.shorts[0] = 16;
  if (p.shorts[1] < 3) p.shorts[1] = 36;
  // Counts beyond the vertex table (only a file can carry them) are drawn
  // at the table's size.
  const int L = std::min<int>(p.shorts[0], kSphereRings - 2), N = std::min<int>(p.shorts[1], kSpherePoints);
  const double s = c.scale;
  // Semi-axes a, b and cc come from half the scaled width, height and depth. The fractional offset
  // moves the centre by that fraction of each semi-axis, as for the cube.
  const double a = s * v[4] / 2, b = s * v[5] / 2, cc = s * v[6] / 2;
  const double cx = v[1] + p.setting * a, cy = v[2] + p.setting2 * b, cz = v[3] + p.multiplier * cc;
  Vec3 P[kSphereRings][kSpherePoints];
  // Rows 0 and L+1 are the poles, with phi running from −π/2 to +π/2 in L+1 steps; for L = 16 each
  // step is π/17. At the poles cos(phi) is 0, so all N points of a pole row coincide.
  for (int i = 0; i <= L + 1; ++i) {
    const double phi = i * 3.14159265359 / (L + 1) - 1.570796326795;
    for (int j = 0; j < N; ++j) {
      const double theta = j * kTwoPi / N;
      // y is the polar axis (sin phi), and x and z go round on cos(phi).
      P[i][j] = {static_cast<float>(cx + a * std::cos(phi) * std::cos(theta)),
                 static_cast<float>(cy + b * std::sin(phi)),
                 static_cast<float>(cz + cc * std::cos(phi) * std::sin(theta))};
    }
  }
  View3DPushMatrix(m);
  if (BeginFill(c, v[0])) {
    // The cap at the bottom pole: one triangle per longitude from row 0 to row 1.
    glBegin(GL_TRIANGLES);
    for (int j = 0; j < N; ++j) {
      const int j1 = (j + 1) % N;
      Normal(Sub(P[1][j1], P[1][j]), Sub(P[0][j], P[1][j]));
      Vertex(P[0][j]), Vertex(P[1][j]), Vertex(P[1][j1]);
    }
    glEnd();
    // Quad bands between rows 1 and L. With L = 1 there are none and only the two caps are drawn.
    glBegin(GL_QUADS);
    for (int i = 1; i <= L - 1; ++i)
      for (int j = 0; j < N; ++j) {
        const int j1 = (j + 1) % N;
        Normal(Sub(P[i + 1][j1], P[i + 1][j]), Sub(P[i][j], P[i + 1][j]));
        Vertex(P[i][j]), Vertex(P[i + 1][j]), Vertex(P[i + 1][j1]), Vertex(P[i][j1]);
      }
    glEnd();
    // The cap at the top pole, from row L to row L+1.
    glBegin(GL_TRIANGLES);
    for (int j = 0; j < N; ++j) {
      const int j1 = (j + 1) % N;
      Normal(Sub(P[L][j1], P[L + 1][j]), Sub(P[L][j], P[L + 1][j]));
      Vertex(P[L][j]), Vertex(P[L + 1][j]), Vertex(P[L][j1]);
    }
    glEnd();
    EndFill(c);
  }
  if (BeginLines(c, v[0])) {
    // Latitude loops only for rows 1..L, because the pole rows collapse to a point. Each meridian
    // then runs from pole to pole.
    for (int i = 1; i <= L; ++i) {
      glBegin(GL_LINE_LOOP);
      for (int j = 0; j < N; ++j) Vertex(P[i][j]);
      glEnd();
    }
    for (int j = 0; j < N; ++j) {
      glBegin(GL_LINE_STRIP);
      for (int i = 0; i <= L + 1; ++i) Vertex(P[i][j]);
      glEnd();
    }
    EndLines();
  }
  View3DPopMatrix();
  return 1;
}

// Size of the vertex store for cone and cylinder cross-sections.
constexpr int kBasePoints = 18;

// The cross-section of a cone or cylinder: n points at axis coordinate r.
struct Section {
  int n, axis;
  // cp, cq and cr are the centre in the axis's (p, q, r) order. a and b are half the scaled width
  // and height, applied along p and q. c is half the scaled depth, applied along r. With axis X,
  // the width therefore sizes world y.
  float cp, cq, cr, a, b, c;
};

Section SectionOf(const SolidContext& ctx, const double* v) {
  const Part& p = *ctx.part;
  Section s{};
  // Counts beyond the vertex store (only a file can carry them) are drawn
  // at its size.
  s.n = p.shorts[0] < 3 ? 18 : std::min<int>(p.shorts[0], kBasePoints);
  s.axis = AxisOf(p, *ctx.row);
  const double sc = ctx.scale;
  s.a = static_cast<float>(sc * v[4] / 2), s.b = static_cast<float>(sc * v[5] / 2), s.c = static_cast<float>(sc * v[6] / 2);
  const Vec3 centre{static_cast<float>(v[1] + p.setting * s.a), static_cast<float>(v[2] + p.setting2 * s.b),
                    static_cast<float>(v[3] + p.multiplier * s.c)};
  ToAxis(s.axis, centre, &s.cp, &s.cq, &s.cr);
  return s;
}

// The k-th of n evenly spaced points on the ellipse around the centre at axis coordinate r; t =
// k·2π/n.
Vec3 SectionPoint(const Section& s, int k, float r) {
  const double t = k * kTwoPi / s.n;
  return FromAxis(s.axis, static_cast<float>(s.cp + s.a * std::cos(t)), static_cast<float>(s.cq + s.b * std::sin(t)), r);
}

int ConeDrawElement(void* context, double* v, const double* m) {
  const auto& c = *static_cast<const SolidContext*>(context);
  const Section s = SectionOf(c, v);
  Vec3 B[kBasePoints];
  // The base ring sits at cr − c/2 and the apex at cr + c/2.
  for (int k = 0; k < s.n; ++k) B[k] = SectionPoint(s, k, s.cr - s.c / 2);
  const Vec3 T = FromAxis(s.axis, s.cp, s.cq, s.cr + s.c / 2);
  View3DPushMatrix(m);
  if (BeginFill(c, v[0])) {
    glBegin(GL_TRIANGLES);
    for (int k = 0; k < s.n; ++k) {
      const int k1 = (k + 1) % s.n;
      // Each side's normal is the cross product of its two edges to the apex.
      Normal(Sub(B[k], T), Sub(B[k1], T));
      Vertex(B[k]), Vertex(B[k1]), Vertex(T);
    }
    glEnd();
    glBegin(GL_POLYGON);
    // The base normal comes from the first three ring points; n is at least 3, as SectionOf
    // ensures.
    Normal(Sub(B[0], B[1]), Sub(B[2], B[1]));
    for (int k = 0; k < s.n; ++k) Vertex(B[k]);
    glEnd();
    EndFill(c);
  }
  // Wireframe: the base ring plus one spoke from each base point to the apex.
  if (BeginLines(c, v[0])) {
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k < s.n; ++k) Vertex(B[k]);
    glEnd();
    glBegin(GL_LINES);
    for (int k = 0; k < s.n; ++k) Vertex(B[k]), Vertex(T);
    glEnd();
    EndLines();
  }
  View3DPopMatrix();
  return 1;
}

int CylinderDrawElement(void* context, double* v, const double* m) {
  const auto& c = *static_cast<const SolidContext*>(context);
  const Section s = SectionOf(c, v);
  Vec3 R0[kBasePoints], R1[kBasePoints];
  for (int k = 0; k < s.n; ++k) {
    // The two rings sit at cr − c and cr + c, so the cylinder spans the full scaled depth along
    // its axis.
    R0[k] = SectionPoint(s, k, s.cr - s.c);
    R1[k] = SectionPoint(s, k, s.cr + s.c);
  }
  View3DPushMatrix(m);
  if (BeginFill(c, v[0])) {
    glBegin(GL_QUADS);
    for (int k = 0; k < s.n; ++k) {
      const int k1 = (k + 1) % s.n;
      Normal(Sub(R0[k], R1[k]), Sub(R1[k1], R1[k]));
      Vertex(R0[k]), Vertex(R1[k]), Vertex(R1[k1]), Vertex(R0[k1]);
    }
    glEnd();
    // Both caps take their normal from R0's points, because the rings are parallel. The second cap
    // swaps the arguments, which gives the opposite normal.
    glBegin(GL_POLYGON);
    Normal(Sub(R0[0], R0[1]), Sub(R0[2], R0[1]));
    for (int k = 0; k < s.n; ++k) Vertex(R0[k]);
    glEnd();
    glBegin(GL_POLYGON);
    Normal(Sub(R0[2], R0[1]), Sub(R0[0], R0[1]));
    for (int k = 0; k < s.n; ++k) Vertex(R1[k]);
    glEnd();
    EndFill(c);
  }
  if (BeginLines(c, v[0])) {
    // Outlines both rings, then the side edges that join them point for point.
    for (const Vec3* ring : {R0, R1}) {
      glBegin(GL_LINE_LOOP);
      for (int k = 0; k < s.n; ++k) Vertex(ring[k]);
      glEnd();
    }
    glBegin(GL_LINES);
    for (int k = 0; k < s.n; ++k) Vertex(R0[k]), Vertex(R1[k]);
    glEnd();
    EndLines();
  }
  View3DPopMatrix();
  return 1;
}

constexpr int kTorusSmall = 18, kTorusBig = 36;

int TorusDrawElement(void* context, double* v, const double* m) {
  const auto& c = *static_cast<const SolidContext*>(context);
  Part& p = *c.part;
  // Repairs the stored counts in place, as the sphere does.
  if (p.shorts[0] < 3) p.shorts[0] = 18;
  if (p.shorts[1] < 3) p.shorts[1] = 36;
  const int S = std::min<int>(p.shorts[0], kTorusSmall), B = std::min<int>(p.shorts[1], kTorusBig);
  const double s = c.scale;
  // R1 and R2 are the big radii along p and q, r the small radius in the plane, and rz the small
  // radius along the axis.
  const double R1 = s * v[4], R2 = s * v[5], r = s * v[6], rz = s * v[7];
  // Unlike the other solids, the offsets are added here as plain distances and are not multiplied
  // by a size.
  const Vec3 centre{static_cast<float>(v[1] + p.setting), static_cast<float>(v[2] + p.setting2),
                    static_cast<float>(v[3] + p.multiplier)};
  const int axis = AxisOf(p, *c.row);
  float cp = 0, cq = 0, ca = 0;
  ToAxis(axis, centre, &cp, &cq, &ca);
  constexpr double kFullTwoPi = 6.283185307179586;
  Vec3 V[kTorusSmall][kTorusBig];
  for (int i = 0; i < S; ++i) {
    // u goes round the small circle, and d widens both big radii. Example: R1 100 and r 10 give
    // radius 110 along p at u = 0 and 90 at u = π.
    const double u = i * kFullTwoPi / S, d = r * std::cos(u);
    for (int j = 0; j < B; ++j) {
      const double w = j * kFullTwoPi / B;
      V[i][j] = FromAxis(axis, static_cast<float>(cp + (R1 + d) * std::cos(w)),
                         static_cast<float>(cq + (R2 + d) * std::sin(w)), static_cast<float>(ca + rz * std::sin(u)));
    }
  }
  View3DPushMatrix(m);
  if (BeginFill(c, v[0])) {
    // Both indices wrap modulo their counts, so the surface closes in both directions.
    glBegin(GL_QUADS);
    for (int i = 0; i < S; ++i) {
      const int i1 = (i + 1) % S;
      for (int j = 0; j < B; ++j) {
        const int j1 = (j + 1) % B;
        Normal(Sub(V[i][j], V[i1][j]), Sub(V[i1][j1], V[i1][j]));
        Vertex(V[i][j]), Vertex(V[i1][j]), Vertex(V[i1][j1]), Vertex(V[i][j1]);
      }
    }
    glEnd();
    EndFill(c);
  }
  if (BeginLines(c, v[0])) {
    // Wireframe: one loop per small-circle step around the big circle, then one loop per
    // big-circle step around the small circle.
    for (int i = 0; i < S; ++i) {
      glBegin(GL_LINE_LOOP);
      for (int j = 0; j < B; ++j) Vertex(V[i][j]);
      glEnd();
    }
    for (int j = 0; j < B; ++j) {
      glBegin(GL_LINE_LOOP);
      for (int i = 0; i < S; ++i) Vertex(V[i][j]);
      glEnd();
    }
    EndLines();
  }
  View3DPopMatrix();
  return 1;
}

// A null label makes SolidInit, the dialog and SolidDialogOk skip that count.
constexpr SolidCount kNoCount{nullptr, 0, 0, 0};
// The seven pins shared by the first four rows: Color with −1, the position with 0 and the three
// sizes with 100.
#define SOLID_PINS {"Color", "X", "Y", "Z", "Width", "Height", "Depth"}, {-1.0, 0.0, 0.0, 0.0, 100.0, 100.0, 100.0}

// The members. A new solid type is one row here (its drawing function
// above); the shell does the rest.
constexpr SolidRow kSolidRows[] = {
    {THREEDCUBE_TYPE, "3D Cube", "Cube", 20, "CUBE_", 8274, false, -1, nullptr, {kNoCount, kNoCount}, 7, SOLID_PINS,
     30, 74, 60, CubeDrawElement},
    {THREEDSPHERE_TYPE, "3D Sphere", "Sphere", 25, "SPHERE_", 8224, true, -1, nullptr,
     {{"Latitudes:", 16, 1, 16}, {"Longitudes:", 36, 3, 36}}, 7, SOLID_PINS, 30, 74, 60, SphereDrawElement},
    {THREEDCONE_TYPE, "3D Cone", "Cone", 20, "CONE_", 8234, false, 1, "Axis:", {{"Base Points:", 18, 3, 18}, kNoCount},
     7, SOLID_PINS, 30, 74, 60, ConeDrawElement},
    {THREEDCYLINDER_TYPE, "3D Cylinder", "Cylinder", 25, "CYLINDER_", 8734, false, 1, "Axis:",
     {{"Base Points:", 18, 3, 18}, kNoCount}, 7, SOLID_PINS, 30, 74, 60, CylinderDrawElement},
    {THREEDTORUS_TYPE, "3D Torus", "Torus", 20, "TORUS_", 8124, true, 3, "Revolution Axis:",
     {{"Small Circle:", 18, 3, 18}, {"Big Circle:", 36, 3, 36}}, 8,
     {"Color", "X", "Y", "Z", "Big X Radius", "Big Y Radius", "Small R Radius", "Small Z Radius"},
     {-1.0, 0.0, 0.0, 0.0, 100.0, 100.0, 10.0, 10.0}, 55, 82, 68, TorusDrawElement},
};
#undef SOLID_PINS
// RegisterSolidParts walks the rows by this count and indexes kCreates by the same position.
constexpr int kSolidRowCount = static_cast<int>(std::size(kSolidRows));

// Linear search; returns nullptr for types with no row, and every caller checks for that.
const SolidRow* SolidRowOf(int type) {
  for (const SolidRow& r : kSolidRows)
    if (r.type == type) return &r;
  return nullptr;
}

std::string Key(const SolidRow& row, const char* suffix) { return std::string(row.keyPrefix) + suffix; }
// Emissive rows keep their fill colour under AMBIENT_ keys, e.g. "SPHERE_AMBIENT_COLOR".
const char* FillKey(const SolidRow& row) { return row.emissive ? "AMBIENT_COLOR" : "FILL_COLOR"; }
const char* FillEnableKey(const SolidRow& row) { return row.emissive ? "AMBIENT_ENABLE" : "FILL_ENABLE"; }

// Appends a part of the row's type and fills it from the settings, using the row's key prefix.
void SolidInit(WINDOW win, const SolidRow& row, const char* name, short place) {
  const int i = PartAppend(win, row.type, name);
  // A negative index means the part was not added; nothing else is done.
  if (i < 0) return;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[i];
  p.version = 1;
  p.pointCount = 1;
  // Places the part at a fixed distance from the current scroll position, so it appears in view.
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  p.colors[0] = SettingsGetInt(Key(row, "LINE_COLOR").c_str(), 0x01FF0000);
  p.colors[1] = SettingsGetInt(Key(row, FillKey(row)).c_str(), 0x0BFFFFFF);
  p.choice = SettingsGetInt(Key(row, FillEnableKey(row)).c_str(), 1);
  // A default width of 0 means a new part starts with no wireframe.
  p.choice2 = SettingsGetInt(Key(row, "LINE_WIDTH").c_str(), 0);
  if (row.emissive) {
    p.colors[2] = SettingsGetInt(Key(row, "EMISSIVE_COLOR").c_str(), 0x0BFFFFFF);
    // Emissive rows keep their glow flag in shorts[2]. The torus therefore stores its axis in
    // shorts[3], while the cone and cylinder use shorts[1], which their missing second count
    // leaves free.
    p.shorts[2] = static_cast<int16_t>(SettingsGetInt(Key(row, "EMISSIVE_ENABLE").c_str(), 0));
  }
  // Counts always start at the row's default; they are never read from the settings.
  for (int k = 0; k < 2; ++k)
    if (row.counts[k].label) p.shorts[k] = static_cast<int16_t>(row.counts[k].defaultValue);
  if (row.axisShort >= 0) p.shorts[row.axisShort] = static_cast<int16_t>(SettingsGetInt(Key(row, "AXIS").c_str(), 0));
  // valuePins value terminals plus the transform terminal, all of them inputs, each starting at 0.
  p.terminalCount = p.inputCount = row.valuePins + 1;
  for (int k = 0; k <= row.valuePins; ++k) {
    p.term[k].value = 0.0;
    p.term[k].isInput = 1;
    p.term[k].isOutput = 0;
  }
  // With place zero the part is only counted and PartFinishCreate is not called. CreateSolid
  // always passes 1.
  if (place)
    PartFinishCreate(win);
  else
    ws->partCount += 1;
}

// Rebuilt from the row on every call for the shared View3D body routines.
View3DBody BodyOf(const SolidRow& row) {
  return {row.halfWidth, row.top,     row.bottom,          21 - row.top, row.valuePins, row.pinLabels,
          {row.title, nullptr}, {row.titleDx, 0}, {14 - row.top, 0}, true};
}

// Layout, drawing and outlining all look the part and its row up again, and do nothing if either
// is missing.
void SolidLayout(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (const SolidRow* row = p ? SolidRowOf(p->type) : nullptr) View3DBodyLayout(win, *p, BodyOf(*row));
}

void SolidDraw(WINDOW win, int i, const RCT* clip) {
  Part* p = PartOfWindow(win, i);
  if (const SolidRow* row = p ? SolidRowOf(p->type) : nullptr) View3DBodyDraw(win, *p, BodyOf(*row), clip);
}

void SolidOutline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (const SolidRow* row = p ? SolidRowOf(p->type) : nullptr) View3DBodyOutline(win, *p, BodyOf(*row));
}

int SolidHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

// The row's pin count and its values for unconnected pins go to the shared 3D propagation.
void SolidPropagate(WINDOW win, Part* parts, int, int i) {
  if (const SolidRow* row = SolidRowOf(parts[i].type))
    View3DShapePropagate(win, parts, i, row->valuePins, row->unconnected, 0u);
}

void SolidRender(Part* parts, int i, float scale) {
  Part& p = parts[i];
  const SolidRow* row = SolidRowOf(p.type);
  // Parts without a value are not drawn.
  if (!row || !p.hasValue) return;
  // The buffer must hold valuePins values; the widest row has 8.
  double values[ARRAY_SHAPE3D_MAX_VALUES];
  for (int k = 0; k < row->valuePins; ++k) values[k] = p.term[k].value;
  SolidContext ctx{&p, row, scale};
  // The engine calls row->draw back with &ctx, one call per matrix and per element of array
  // inputs.
  ArrayApply3DShape(values, row->valuePins, View3DTransformOf(p, row->valuePins), 4, 0, parts, i, &ctx, row->draw);
}

// ---------------------------------------------------------------------------
// Dialog

enum : int {
  // Some ids are shared: 42, 43 and 61 each name one control of the one-colour, emissive or cone
  // set and another of a second set. A dialog holds only one set, chosen by row.emissive, so they
  // do not clash.
  kOffsetGroup = 10,
  kOffsetXText = 11,
  kOffsetX = 12,
  kOffsetYText = 21,
  kOffsetY = 22,
  kOffsetZText = 23,
  kOffsetZ = 24,
  kStructureGroup = 30,
  kCount0Text = 31,
  kCount0 = 32,
  kCount1Text = 33,
  kCount1 = 34,
  kFillGroup = 40,
  kFillEnable = 41,
  kFillColorText = 42,    // one-colour rows
  kFillSwatch = 43,       // one-colour rows
  kAmbientSwatch = 42,    // emissive rows
  kEmissiveEnable = 43,   // emissive rows
  kEmissiveSwatch = 44,   // emissive rows
  kLineGroup = 50,
  kLineEnable = 51,
  kLineColorText = 52,
  kLineSwatch = 53,
  kWidthText = 54,
  kWidth = 55,
  kConeAxisText = 60,
  kConeAxis = 61,
  kTorusAxisText = 61,
  kTorusAxis = 62,
};

// Builds the dialog's control list from the row. The cube has no counts and no axis, so it gets no
// Structure group.
std::vector<xres::Ctl> DialogControls(const SolidRow& row) {
  using namespace xres;
  std::vector<Ctl> c = {GroupBegin(kOffsetGroup, "Fractional Offset"),
                        Text(kOffsetXText, "X:"),
                        Edit(kOffsetX).W(70),
                        Text(kOffsetYText, "Y:"),
                        Edit(kOffsetY).W(70),
                        Text(kOffsetZText, "Z:"),
                        Edit(kOffsetZ).W(70),
                        GroupEnd()};
  if (row.counts[0].label || row.axisLabel) {
    c.push_back(GroupBegin(kStructureGroup, "Structure"));
    if (row.counts[0].label) c.push_back(Text(kCount0Text, row.counts[0].label)), c.push_back(Edit(kCount0).W(50));
    if (row.counts[1].label) c.push_back(Text(kCount1Text, row.counts[1].label)), c.push_back(Edit(kCount1).W(50));
    if (row.axisLabel) {
      // The sphere is emissive but has no axis label, so of the rows that reach this point only
      // the torus uses the torus ids.
      const bool torus = row.emissive;
      c.push_back(Text(torus ? kTorusAxisText : kConeAxisText, row.axisLabel));
      c.push_back(ListButton(torus ? kTorusAxis : kConeAxis).W(60));
    }
    c.push_back(GroupEnd());
  }
  c.push_back(GroupBegin(kFillGroup, "Solid Fill"));
  if (row.emissive) {
    c.push_back(Check(kFillEnable, "Ambient & Diffuse Color:"));
    c.push_back(Group(kAmbientSwatch, "").Size(70, 44));
    c.push_back(Check(kEmissiveEnable, "Emissive (glow) Color:"));
    c.push_back(Group(kEmissiveSwatch, "").Size(70, 44));
  } else {
    c.push_back(Check(kFillEnable, "Enable"));
    c.push_back(Text(kFillColorText, "Color:"));
    c.push_back(Group(kFillSwatch, "").Size(70, 44));
  }
  c.push_back(GroupEnd());
  // The wireframe group, then the buttons. Delete starts hidden and is shown in E_CREATE.
  for (const Ctl& k : {GroupBegin(kLineGroup, "Wireframe"), Check(kLineEnable, "Enable"), Text(kLineColorText, "Color:"),
                       Group(kLineSwatch, "").Size(70, 44), Text(kWidthText, "Width:"), Edit(kWidth).W(50), GroupEnd(),
                       DefButton(PART_DIALOG_OK, "OK"), Button(PART_DIALOG_CANCEL, "Cancel"),
                       Button(PART_DIALOG_DELETE, "Delete").Hidden()})
    c.push_back(k);
  return c;
}

// The dialog's working copy. colors holds the line, fill or ambient, and emissive colours in that
// order, and result holds the button pressed, Cancel until another is.
struct SolidDialogInfo {
  const SolidRow* row;
  double offset[3];
  COLOR colors[3];
  int fill, emissive, lines, width;
  int counts[2];
  int axis;
  int result;
};

// OK needs at least one of fill, glow or lines, a width of 1 to 10 even when lines are off, and
// each present count within its range; e.g. a cone with 2 base points fails.
bool SolidDialogOk(const SolidDialogInfo& d) {
  if (!(d.fill || d.emissive || d.lines) || d.width < 1 || d.width > 10) return false;
  for (int k = 0; k < 2; ++k) {
    const SolidCount& c = d.row->counts[k];
    if (c.label && (d.counts[k] < c.low || d.counts[k] > c.high)) return false;
  }
  return true;
}

// Counts and the width are passed as doubles and shown with "%.0f".
void SetNumber(WINDOW dlg, int id, const char* format, double v) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  DialogSetText(dlg, id, text);
}

int32_t SolidDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<SolidDialogInfo*>(xvt_vobj_get_data(dlg));
  // Events that arrive before the data is attached are ignored.
  if (!d) return 0;
  // Enter is held back as the disabled OK is.
  if (DialogConfirms(ev, PART_DIALOG_OK) && !SolidDialogOk(*d)) return 0;
  // Counts and the width take whole numbers only, while the offsets take any number. Events these
  // checks or the buttons handle end here.
  if (DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK,
                           {{kOffsetX, false}, {kOffsetY, false}, {kOffsetZ, false}, {kCount0, true}, {kCount1, true},
                            {kWidth, true}}) ||
      PartDialogButtonEvent(dlg, ev, &d->result))
    return 0;
  const SolidRow& row = *d->row;
  static const char* const kAxes[] = {"X", "Y", "Z"};
  const int axisList = row.emissive ? kTorusAxis : kConeAxis;
  if (ev->type == E_CREATE) {
    if (row.emissive) {
      display::MakeSwatch(dlg, kAmbientSwatch, &d->colors[1]);
      display::MakeSwatch(dlg, kEmissiveSwatch, &d->colors[2]);
      // Only emissive rows have the glow check box.
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kEmissiveEnable), d->emissive != 0);
    } else {
      display::MakeSwatch(dlg, kFillSwatch, &d->colors[1]);
    }
    display::MakeSwatch(dlg, kLineSwatch, &d->colors[0]);
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), true);
    SetNumber(dlg, kOffsetX, "%.2f", d->offset[0]);
    SetNumber(dlg, kOffsetY, "%.2f", d->offset[1]);
    SetNumber(dlg, kOffsetZ, "%.2f", d->offset[2]);
    for (int k = 0; k < 2; ++k)
      if (row.counts[k].label) SetNumber(dlg, k == 0 ? kCount0 : kCount1, "%.0f", d->counts[k]);
    if (row.axisLabel) display::FillList(dlg, axisList, kAxes, 3, d->axis);
    SetNumber(dlg, kWidth, "%.0f", d->width);
    xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kFillEnable), d->fill != 0);
    xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kLineEnable), d->lines != 0);
    DialogSelectField(dlg, kOffsetX);
  } else if (ev->type == E_CONTROL) {
    const int id = ev->v.ctl.id;
    if (id == kOffsetX || id == kOffsetY || id == kOffsetZ) {
      DialogNumberField(dlg, id, &d->offset[id == kOffsetX ? 0 : id == kOffsetY ? 1 : 2]);
    } else if (id == kCount0 || id == kCount1) {
      DialogWholeNumberField(dlg, id, &d->counts[id == kCount0 ? 0 : 1]);
    } else if (id == kWidth) {
      DialogWholeNumberField(dlg, id, &d->width);
    } else if (id == kFillEnable || id == kLineEnable || (row.emissive && id == kEmissiveEnable)) {
      // Picks the flag that belongs to the clicked box, inverts it and redraws the check to match.
      int& flag = id == kFillEnable ? d->fill : id == kLineEnable ? d->lines : d->emissive;
      flag = flag ? 0 : 1;
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, id), flag != 0);
    } else if (row.axisLabel && id == axisList) {
      // A bad list selection is clamped to X..Z.
      d->axis = std::clamp(display::ListSelection(dlg, axisList), 0, 2);
    }
  } else if (ev->type == E_UPDATE) {
    xvt_dwin_clear(dlg, xvt_vobj_get_attr(dlg, ATTR_BACK_COLOR));
    return 0;
  } else {
    return 0;
  }
  // After create and each control event, OK is enabled only while the values pass SolidDialogOk.
  xvt_vobj_set_enabled(xvt_win_get_ctl(dlg, PART_DIALOG_OK), SolidDialogOk(*d));
  return 0;
}

// Returns 1 after OK or Delete and 0 after Cancel.
int SolidDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  const SolidRow* row = p ? SolidRowOf(p->type) : nullptr;
  if (!row) return 0;
  // Counts below their minimum (from a file) are repaired before opening.
  for (int k = 0; k < 2; ++k)
    if (row->counts[k].label && p->shorts[k] < row->counts[k].low)
      p->shorts[k] = static_cast<int16_t>(row->counts[k].defaultValue);
  // The width starts at 1 when lines are off, so validation passes. The glow flag is read only for
  // emissive rows.
  SolidDialogInfo d{row,
                    {p->setting, p->setting2, p->multiplier},
                    {static_cast<COLOR>(p->colors[0]), static_cast<COLOR>(p->colors[1]), static_cast<COLOR>(p->colors[2])},
                    p->choice != 0 ? 1 : 0,
                    p->shorts[2] != 0 && row->emissive ? 1 : 0,
                    p->choice2 != 0 ? 1 : 0,
                    p->choice2 != 0 ? p->choice2 : 1,
                    {p->shorts[0], p->shorts[1]},
                    row->axisShort >= 0 ? std::clamp<int>(p->shorts[row->axisShort], 0, 2) : 0,
                    PART_DIALOG_CANCEL};
  const int result = PartRunSettingsDialog(win, i, row->dialogResource, SolidDialogHandler, &d, &d.result);
  if (result != PART_DIALOG_OK) return result == PART_DIALOG_DELETE ? 1 : 0;
  p->setting = d.offset[0];
  p->setting2 = d.offset[1];
  p->multiplier = d.offset[2];
  p->colors[0] = static_cast<int32_t>(d.colors[0]);
  p->colors[1] = static_cast<int32_t>(d.colors[1]);
  p->choice = d.fill;
  // With lines off the typed width is dropped and 0 is stored, which BeginLines reads as no
  // wireframe.
  p->choice2 = d.lines ? d.width : 0;
  for (int k = 0; k < 2; ++k)
    if (row->counts[k].label) p->shorts[k] = static_cast<int16_t>(d.counts[k]);
  if (row->axisShort >= 0) p->shorts[row->axisShort] = static_cast<int16_t>(d.axis);
  // The colours, flags, width and axis become the defaults that SolidInit reads for the next part
  // of this type; counts are not saved.
  SettingsSetInt(Key(*row, "LINE_COLOR").c_str(), static_cast<int>(d.colors[0]));
  SettingsSetInt(Key(*row, FillKey(*row)).c_str(), static_cast<int>(d.colors[1]));
  SettingsSetInt(Key(*row, FillEnableKey(*row)).c_str(), d.fill);
  SettingsSetInt(Key(*row, "LINE_WIDTH").c_str(), p->choice2);
  if (row->emissive) {
    p->colors[2] = static_cast<int32_t>(d.colors[2]);
    p->shorts[2] = static_cast<int16_t>(d.emissive);
    SettingsSetInt(Key(*row, "EMISSIVE_COLOR").c_str(), static_cast<int>(d.colors[2]));
    SettingsSetInt(Key(*row, "EMISSIVE_ENABLE").c_str(), d.emissive);
  }
  if (row->axisShort >= 0) SettingsSetInt(Key(*row, "AXIS").c_str(), d.axis);
  SettingsSave();
  return 1;
}

// Creates the part under its display name and finishes placing it.
void CreateSolid(WINDOW win, const SolidRow& row) { SolidInit(win, row, row.displayName, 1); }
// One create callback per row, in table order, indexed by the row's position.
constexpr auto kCreates = RowCreateSlots<kSolidRows, CreateSolid>();

}  // namespace

// For each row: registers its dialog, fills a PartClass with the shared shell functions and
// registers its 3D renderer.
void RegisterSolidParts(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  for (int k = 0; k < kSolidRowCount; ++k) {
    const SolidRow& row = kSolidRows[k];
    const std::vector<xres::Ctl> controls = DialogControls(row);
    XvtResAddWindow(row.dialogResource, row.displayName, controls);
    PartClass c;
    c.Create = kCreates[k];
    c.Layout = SolidLayout;
    c.Draw = SolidDraw;
    c.Outline = SolidOutline;
    c.HitTest = SolidHitTest;
    c.Propagate = SolidPropagate;
    c.Dialog = SolidDialog;
    View2DCatalogCommands(&c, row.type);
    store->push_back(c);
    // rows keeps a pointer to the stored class. A deque's push_back keeps existing element
    // references valid, so the pointers taken on earlier rows stay good.
    rows->push_back({row.type, &store->back()});
    Register3DRenderEntry(row.type, SolidRender);
  }
}
