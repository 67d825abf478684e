// The meshes of the array-driven 3D parts. A closed mesh whose normals all
// point outwards encloses, by the divergence theorem, the volume
// sum(n . centroid x area) / 3; that sum is checked against the solid's
// known volume (numpy's shoelace area for the profiles), so a wrong vertex,
// a missing face or a normal turned inwards shows.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "testsupport/python_oracle.h"
#include "view3d/array_meshes.h"

namespace {

struct Flux {
  double volume = 0.0, area = 0.0;
};

// The divergence sum over the lit triangles, each with its own plane's unit
// normal turned to the side of the normal the mesh gives it (a non-planar
// quad's two triangles share one given normal).
Flux FluxOf(const ShapeMesh& m) {
  Flux f;
  for (size_t t = 0; t + 18 <= m.faces.size(); t += 18) {
    const float* a = &m.faces[t + 3];
    const float* b = &m.faces[t + 9];
    const float* c = &m.faces[t + 15];
    const double u[3] = {double{b[0]} - a[0], double{b[1]} - a[1], double{b[2]} - a[2]};
    const double v[3] = {double{c[0]} - a[0], double{c[1]} - a[1], double{c[2]} - a[2]};
    const double x[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double len = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    if (len == 0.0) continue;
    double side = 0.0, dot = 0.0;
    for (int k = 0; k < 3; ++k) {
      side += m.faces[t + k] * x[k];
      dot += x[k] / len * (double{a[k]} + b[k] + c[k]) / 3.0;
    }
    f.volume += (side < 0 ? -dot : dot) * len / 6.0;
    f.area += len / 2.0;
  }
  return f;
}

double ShoelaceArea(const std::vector<double>& x, const std::vector<double>& y) {
  std::ostringstream s;
  s << "import numpy as np\nx = np.array([";
  for (double v : x) s << v << ",";
  s << "])\ny = np.array([";
  for (double v : y) s << v << ",";
  s << "])\nprint(0.5 * (np.dot(x, np.roll(y, -1)) - np.dot(y, np.roll(x, -1))))\n";
  const std::vector<double> r = vxtest::PythonNumbers(s.str());
  return r.size() == 1 ? r[0] : NAN;
}

// Every line end is a corner of some face: the wireframe outlines the solid.
bool LinesOnFaces(const ShapeMesh& m) {
  std::set<std::tuple<float, float, float>> corners;
  for (size_t k = 0; k + 6 <= m.faces.size(); k += 6) corners.insert({m.faces[k + 3], m.faces[k + 4], m.faces[k + 5]});
  for (size_t k = 0; k + 3 <= m.lines.size(); k += 3)
    if (!corners.count({m.lines[k], m.lines[k + 1], m.lines[k + 2]})) return false;
  return true;
}

const double kOrigin[3] = {0.0, 0.0, 0.0};

TEST(ArrayMeshes, ExtrusionEnclosesProfileAreaTimesThickness) {
  // A concave closed profile running clockwise seen from +z (the L), and the
  // same running the other way.
  std::vector<double> x = {-40, -40, 40, 40, 0, 0, -40}, y = {-40, 40, 40, 0, 0, -40, -40};
  const double area = -ShoelaceArea(std::vector<double>(x.begin(), x.end() - 1), std::vector<double>(y.begin(), y.end() - 1));
  ASSERT_NEAR(area, 4800.0, 1e-9);
  ShapeMesh m;
  const double at[3] = {5.0, -7.0, 11.0};
  struct Case {
    double halfDepth, scale, sign;
    bool reversed;
  };
  for (const Case& c : {Case{100.0, 1.0, 1.0, false}, Case{30.0, 2.0, 1.0, false}, Case{30.0, 1.0, -1.0, true},
                        Case{-30.0, 1.0, -1.0, false}}) {
    SCOPED_TRACE(c.halfDepth * c.sign);
    std::vector<double> px = x, py = y;
    if (c.reversed) px.assign(x.rbegin(), x.rend()), py.assign(y.rbegin(), y.rend());
    ASSERT_TRUE(ExtrusionMesh({px.data(), py.data(), 7}, at, c.halfDepth, c.scale, kMeshFill | kMeshCaps | kMeshLines, &m));
    const double thickness = 2 * std::abs(c.halfDepth) * c.scale;
    // Turned walls (reversed outline or negative depth) make the walls'
    // share of the sum negative while the caps stay outwards.
    const Flux f = FluxOf(m);
    if (c.sign > 0)
      EXPECT_NEAR(f.volume, area * c.scale * c.scale * thickness, 1e-3 * f.volume);
    else
      EXPECT_LT(f.volume, area * c.scale * c.scale * thickness * 0.9);
    EXPECT_NEAR(f.area, 2 * area * c.scale * c.scale + 320.0 * c.scale * thickness, 1e-3 * f.area);
    EXPECT_TRUE(LinesOnFaces(m));
    // 6 walls of 2 triangles, 7 + 7 outline segments, 7 depth lines.
    EXPECT_EQ(m.SegmentCount(), 6 + 6 + 7);
    for (size_t k = 5; k < m.faces.size(); k += 6)
      EXPECT_NEAR(std::abs(m.faces[k] - at[2]), thickness / 2, 1e-3);
  }
  // Open outlines get neither caps nor a closing wall; the caps flag alone
  // draws nothing without the fill.
  ASSERT_TRUE(ExtrusionMesh({x.data(), y.data(), 6}, at, 10.0, 1.0, kMeshFill | kMeshCaps, &m));
  EXPECT_EQ(m.TriangleCount(), 2 * 5);
  ASSERT_TRUE(ExtrusionMesh({x.data(), y.data(), 7}, at, 10.0, 1.0, kMeshCaps, &m));
  EXPECT_EQ(m.TriangleCount(), 0);
  EXPECT_FALSE(ExtrusionMesh({x.data(), y.data(), 1}, at, 10.0, 1.0, kMeshFill, &m));
}

TEST(ArrayMeshes, RevolutionIsAPrismOfRegularPolygonsAboutTheChosenAxis) {
  // (r, w) = (50, 50) down to (50, -50): walls face outwards.
  const double r[] = {50.0, 50.0}, w[] = {50.0, -50.0};
  const double at[3] = {10.0, 20.0, 30.0};
  ShapeMesh m;
  for (int steps : {3, 40})
    for (int axis = 0; axis < 3; ++axis) {
      SCOPED_TRACE(steps * 10 + axis);
      ASSERT_TRUE(RevolutionMesh({r, w, 2}, steps, axis, at, 1.0, kMeshFill | kMeshCaps | kMeshLines, &m));
      const double polygon = 0.5 * steps * 50.0 * 50.0 * std::sin(2 * M_PI / steps);
      const Flux f = FluxOf(m);
      EXPECT_NEAR(f.volume, polygon * 100.0, 1e-4 * f.volume);
      EXPECT_TRUE(LinesOnFaces(m));
      // The first step's point of the first profile point: w along the axis,
      // r towards +y (axis X), +z (axis Y) or +x (axis Z).
      const double want[3][3] = {{60.0, 70.0, 30.0}, {10.0, 70.0, 80.0}, {60.0, 20.0, 80.0}};
      EXPECT_FLOAT_EQ(m.lines[0], want[axis][0]);
      EXPECT_FLOAT_EQ(m.lines[1], want[axis][1]);
      EXPECT_FLOAT_EQ(m.lines[2], want[axis][2]);
      EXPECT_EQ(m.SegmentCount(), 2 * steps + steps);  // two rings, one meridian per step
    }
  // Scale multiplies r and w, not the centre.
  ASSERT_TRUE(RevolutionMesh({r, w, 2}, 40, 1, at, 2.0, kMeshFill | kMeshCaps, &m));
  EXPECT_NEAR(FluxOf(m).volume, 0.5 * 40 * 1e4 * std::sin(2 * M_PI / 40) * 200.0, 1.0);
  // Caps close even an open profile away from the axis; without them the
  // sleeve encloses nothing that the sum can see.
  ASSERT_TRUE(RevolutionMesh({r, w, 2}, 40, 1, at, 1.0, kMeshFill, &m));
  EXPECT_EQ(m.TriangleCount(), 2 * 40);
  EXPECT_FALSE(RevolutionMesh({r, w, 2}, 2, 1, at, 1.0, kMeshFill, &m));
  EXPECT_FALSE(RevolutionMesh({r, w, 2}, 40, 3, at, 1.0, kMeshFill, &m));
  EXPECT_FALSE(RevolutionMesh({r, w, 1}, 40, 1, at, 1.0, kMeshFill, &m));
}

struct BenderCase {
  const char* name;
  std::vector<double> path;  // xyz per point
  std::vector<double> sx, sy, twist;
  double volume;
};

TEST(ArrayMeshes, BenderSectionsStandAcrossThePathWhicheverWayItRuns) {
  // A closed square section of side 20 running clockwise seen from +z.
  const double sx0[] = {-10, -10, 10, 10, -10}, sy0[] = {-10, 10, 10, -10, -10};
  const Points2D section{sx0, sy0, 5};
  std::vector<double> arc;
  for (int i = 0; i <= 24; ++i) {
    const double a = i * M_PI / 48;
    arc.insert(arc.end(), {100 * std::cos(a), 100 * std::sin(a), 0.0});
  }
  const std::vector<double> one(25, 1.0), none(25, 0.0);
  std::vector<double> turns(25);
  for (int i = 0; i < 25; ++i) turns[i] = i * M_PI / 192;
  // Twisted walls are not flat, and their triangles cut a little off or add
  // a little to the smooth solid: the twists are kept small for the check.
  const BenderCase cases[] = {
      {"along +z", {0, 0, -50, 0, 0, 0, 0, 0, 50}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, 400.0 * 100},
      {"along -z", {0, 0, 50, 0, 0, -50}, {1, 1}, {1, 1}, {0, 0}, 400.0 * 100},
      {"along x", {-50, 0, 0, 50, 0, 0}, {1, 1}, {1, 1}, {0, 0}, 400.0 * 100},
      {"slanted", {0, 0, 0, 30, 40, 120}, {1, 1}, {1, 1}, {0, 0}, 400.0 * 130},
      {"tapered", {0, 0, 0, 0, 0, 90}, {1, 0.5}, {1, 0.5}, {0, 0}, 400.0 * 90 * (1 + 0.5 + 0.25) / 3},
      {"stretched", {0, 0, 0, 0, 0, 90}, {2, 2}, {0.5, 0.5}, {0, 0}, 400.0 * 90},
      {"twisted", {0, 0, 0, 0, 0, 10, 0, 0, 20, 0, 0, 30}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0.03, 0.06, 0.09}, 400.0 * 30},
      // Pappus: the section's area times the length of its centre's path.
      {"quarter circle", arc, one, one, none, 400.0 * 100 * M_PI / 2},
      {"quarter circle twisted", arc, one, one, turns, 400.0 * 100 * M_PI / 2},
  };
  const double at[3] = {1.0, 2.0, 3.0};
  ShapeMesh m;
  for (const BenderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.path.size() / 3);
    ASSERT_TRUE(BenderMesh(section, c.path.data(), n, c.sx.data(), c.sy.data(), c.twist.data(), at,
                           kMeshFill | kMeshCaps | kMeshLines, &m));
    const Flux f = FluxOf(m);
    EXPECT_NEAR(f.volume, c.volume, 0.01 * c.volume);
    EXPECT_TRUE(LinesOnFaces(m));
  }
  // Along +z the section keeps its drawn orientation: its first corner at
  // (-10, -10) from the path.
  const double up[] = {0, 0, 0, 0, 0, 10};
  const double s1[] = {1, 1}, t0[] = {0, 0};
  ASSERT_TRUE(BenderMesh(section, up, 2, s1, s1, t0, at, kMeshLines, &m));
  EXPECT_FLOAT_EQ(m.lines[0], -9.0f);
  EXPECT_FLOAT_EQ(m.lines[1], -8.0f);
  EXPECT_FLOAT_EQ(m.lines[2], 3.0f);
  // A quarter turn of twist turns the section's x onto y.
  const double quarter[] = {M_PI / 2, M_PI / 2};
  ASSERT_TRUE(BenderMesh(section, up, 2, s1, s1, quarter, at, kMeshLines, &m));
  EXPECT_NEAR(m.lines[0], 1.0 + 10.0, 1e-4);
  EXPECT_NEAR(m.lines[1], 2.0 - 10.0, 1e-4);
  // Too short a section or path, or a path without length: nothing.
  EXPECT_FALSE(BenderMesh({sx0, sy0, 2}, up, 2, s1, s1, t0, at, kMeshFill, &m));
  EXPECT_FALSE(BenderMesh(section, up, 1, s1, s1, t0, at, kMeshFill, &m));
  const double still[] = {5, 5, 5, 5, 5, 5};
  EXPECT_FALSE(BenderMesh(section, still, 2, s1, s1, t0, at, kMeshFill, &m));
}

TEST(ArrayMeshes, SurfaceGridMatchesNumpyAndBlobSheetTurnsTheNormals) {
  // A 4 x 3 height field on axis Z, width 60 and height 90 at scale 2.
  const int n0 = 4, n1 = 3;
  std::vector<double> h(n0 * n1);
  for (int e = 0; e < n0 * n1; ++e) h[e] = 3.0 * e - 7.0;
  const double at[3] = {10.0, -20.0, 5.0};
  ShapeMesh m;
  ASSERT_TRUE(SurfaceMesh(h.data(), n0, n1, at, 60.0, 90.0, 2.0, 2, kMeshLines, &m));
  // The lines along the second index come first: row i, steps j -> j + 1.
  const std::vector<double> want = vxtest::PythonNumbers(
      "import numpy as np\n"
      "n0, n1 = 4, 3\n"
      "h = (3.0 * np.arange(n0 * n1) - 7.0).reshape(n1, n0).T\n"
      "W, H = 2 * 60.0, 2 * 90.0\n"
      "x = 10.0 + np.linspace(-W / 2, W / 2, n1)\n"
      "y = -20.0 + np.linspace(-H / 2, H / 2, n0)\n"
      "out = []\n"
      "for i in range(n0):\n"
      "    for j in range(n1 - 1):\n"
      "        out += [x[j], y[i], h[i, j] + 5.0, x[j + 1], y[i], h[i, j + 1] + 5.0]\n"
      "print(' '.join(map(str, out)))\n");
  ASSERT_EQ(want.size(), 6u * n0 * (n1 - 1));
  for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(m.lines[k], want[k], 1e-4) << k;
  EXPECT_EQ(m.SegmentCount(), n0 * (n1 - 1) + n1 * (n0 - 1));

  // Flat grids: the surface's normals face -z, the same grid as a blob
  // sheet faces +z, and reversing the first index turns both.
  const double zero[4] = {0, 0, 0, 0};
  ASSERT_TRUE(SurfaceMesh(zero, 2, 2, kOrigin, 100.0, 100.0, 1.0, 2, kMeshFill, &m));
  EXPECT_EQ(m.faces[2], -1.0f);
  const double xs[] = {-50, -50, 50, 50}, ys[] = {-50, 50, -50, 50}, zs[] = {0, 0, 0, 0};
  const double ones[3] = {1.0, 1.0, 1.0};
  ASSERT_TRUE(SheetMesh(xs, ys, zs, 2, 2, kOrigin, ones, 0, kMeshFill, &m));
  EXPECT_EQ(m.faces[2], 1.0f);
  const double ysReversed[] = {50, -50, 50, -50};
  ASSERT_TRUE(SheetMesh(xs, ysReversed, zs, 2, 2, kOrigin, ones, 0, kMeshFill, &m));
  EXPECT_EQ(m.faces[2], -1.0f);
  for (int axis : {-1, 3}) EXPECT_FALSE(SurfaceMesh(zero, 2, 2, kOrigin, 1.0, 1.0, 1.0, axis, kMeshFill, &m));
  EXPECT_FALSE(SurfaceMesh(zero, 1, 4, kOrigin, 1.0, 1.0, 1.0, 2, kMeshFill, &m));
}

TEST(ArrayMeshes, GridsBeyondTheLimitAreRefusedBeforeAnythingIsRead) {
  // The counts claim more than the buffers hold: a refusal reads nothing.
  const double few[4] = {0, 0, 0, 0};
  ShapeMesh m;
  EXPECT_FALSE(SurfaceMesh(few, 3000, 3000, kOrigin, 1.0, 1.0, 1.0, 2, kMeshFill, &m));
  EXPECT_FALSE(SheetMesh(few, few, few, 3000, 3000, kOrigin, kOrigin, 0, kMeshFill, &m));
  EXPECT_FALSE(RevolutionMesh({few, few, 200000}, 40, 1, kOrigin, 1.0, kMeshFill, &m));
  EXPECT_FALSE(BenderMesh({few, few, 3000}, few, 3000, few, few, few, kOrigin, kMeshFill, &m));
  EXPECT_FALSE(ExtrusionMesh({few, few, 5000000}, kOrigin, 1.0, 1.0, kMeshFill, &m));
  EXPECT_FALSE(PolylineMesh(few, few, few, 5000000, kOrigin, kOrigin, &m));
  EXPECT_TRUE(m.faces.empty() && m.lines.empty());
}

TEST(ArrayMeshes, ABlobSphereSheetEnclosesTheSphere) {
  // Latitude along the first index, longitude (closed) along the second.
  const int n0 = 25, n1 = 49;
  std::vector<double> x(n0 * n1), y(n0 * n1), z(n0 * n1);
  for (int j = 0; j < n1; ++j)
    for (int i = 0; i < n0; ++i) {
      const double lat = -M_PI / 2 + i * M_PI / (n0 - 1), lon = j * 2 * M_PI / (n1 - 1);
      x[i + n0 * j] = std::cos(lat) * std::cos(lon);
      y[i + n0 * j] = std::cos(lat) * std::sin(lon);
      z[i + n0 * j] = std::sin(lat);
    }
  const double f[3] = {60.0, 60.0, 30.0}, at[3] = {7.0, 8.0, 9.0};
  ShapeMesh m;
  ASSERT_TRUE(SheetMesh(x.data(), y.data(), z.data(), n0, n1, at, f, 0, kMeshFill | kMeshLines, &m));
  // An ellipsoid of semi-axes 60, 60, 30; this sheet's normals face outwards.
  EXPECT_NEAR(FluxOf(m).volume, 4.0 / 3.0 * M_PI * 60 * 60 * 30, 0.02 * 4.0 / 3.0 * M_PI * 60 * 60 * 30);
  EXPECT_EQ(m.SegmentCount(), n0 * (n1 - 1) + n1 * (n0 - 1));
  // "Just X Lines" keeps the lines along the first index, one per second
  // index; "Just Y Lines" the others; 3 none.
  const int counts[4] = {n0 * (n1 - 1) + n1 * (n0 - 1), n1 * (n0 - 1), n0 * (n1 - 1), 0};
  for (int mode = 0; mode < 4; ++mode) {
    ASSERT_TRUE(SheetMesh(x.data(), y.data(), z.data(), n0, n1, at, f, mode, kMeshLines, &m));
    EXPECT_EQ(m.SegmentCount(), counts[mode]) << mode;
  }
  // One dimension: a polyline through the points.
  ASSERT_TRUE(PolylineMesh(x.data(), y.data(), z.data(), 3, at, f, &m));
  EXPECT_EQ(m.SegmentCount(), 2);
  EXPECT_FALSE(PolylineMesh(x.data(), y.data(), z.data(), 1, at, f, &m));
}

TEST(ArrayMeshes, ArrowBarbsStandAcrossTheProjectedLine) {
  ShapeMesh m;
  const double p1[3] = {100, 0, 0};
  ArrowMesh(kOrigin, p1, true, &m);
  const float want[] = {0, 0, 0, 100, 0, 0, 90, -10.0f / 3, 0, 100, 0, 0, 100, 0, 0, 90, 10.0f / 3, 0};
  ASSERT_EQ(m.lines.size(), std::size(want));
  for (size_t k = 0; k < std::size(want); ++k) EXPECT_NEAR(m.lines[k], want[k], 1e-4) << k;
  ArrowMesh(kOrigin, p1, false, &m);
  EXPECT_EQ(m.SegmentCount(), 1);
  // Along z the barbs reach out nowhere: they lie on the line itself.
  const double top[3] = {0, 0, 80};
  ArrowMesh(kOrigin, top, true, &m);
  for (size_t k = 0; k < m.lines.size(); k += 3) {
    EXPECT_EQ(m.lines[k], 0.0f);
    EXPECT_EQ(m.lines[k + 1], 0.0f);
  }
}

}  // namespace
