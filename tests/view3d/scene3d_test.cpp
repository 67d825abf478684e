// The 3D scene of the simulation parts. Geometry is read back through
// OpenGL's feedback mode under a parallel projection that keeps scene units
// (what was really drawn, after every matrix); the whole pass is checked
// with pixel probes and golden pictures; the View renders again after a
// tick only when a simulation part shows something new.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/run_control.h"
#include "sim/sim.h"
#include "support/color_settings.h"
#include "testsupport/python_oracle.h"
#include "view3d/scene3d.h"
#include "view3d_fixture.h"

namespace {

using vxtest::Desk3D;
using vxtest::Picture3D;

constexpr double kPi = 3.141592653589793;

struct Vtx {
  double x, y, z;
  float r, g, b;
};
struct Poly {
  std::vector<Vtx> v;
};

// Half the extent of the parallel view, in scene units.
constexpr double kHalf = 500.0;

// What fn draws, as polygons in scene units with their lit colours.
std::vector<Poly> Capture(const std::function<void()>& fn) {
  std::vector<Poly> out;
  if (!GLOffscreenBegin(64, 64)) return out;
  ApplyMainLight();
  std::vector<float> buf(1 << 17);
  glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_3D_COLOR, buf.data());
  glRenderMode(GL_FEEDBACK);
  glViewport(0, 0, 1000, 1000);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-kHalf, kHalf, -kHalf, kHalf, -1000.0, 1000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  fn();
  const int n = glRenderMode(GL_RENDER);
  auto vertex = [&](int at) {
    // Window x, y and depth back to scene units (z_ndc = -z / 1000).
    return Vtx{buf[at] - kHalf, buf[at + 1] - kHalf, 1000.0 * (1.0 - 2.0 * buf[at + 2]), buf[at + 3], buf[at + 4],
               buf[at + 5]};
  };
  for (int at = 0; at < n;) {
    const int token = static_cast<int>(buf[at++]);
    if (token == GL_POLYGON_TOKEN) {
      const int count = static_cast<int>(buf[at++]);
      Poly p;
      for (int k = 0; k < count; ++k, at += 7) p.v.push_back(vertex(at));
      out.push_back(p);
    } else if (token == GL_PASS_THROUGH_TOKEN) {
      at += 1;
    } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      at += 14;
    } else {
      at += 7;  // points, bitmaps and pixel copies carry one vertex
    }
  }
  glViewport(0, 0, 64, 64);
  return out;
}

// Every vertex once (polygons share them).
std::vector<Vtx> Unique(const std::vector<Poly>& polys, const std::function<bool(const Vtx&)>& keep) {
  std::vector<Vtx> out;
  for (const Poly& p : polys)
    for (const Vtx& v : p.v) {
      if (!keep(v)) continue;
      const bool seen = std::any_of(out.begin(), out.end(), [&](const Vtx& o) {
        return std::abs(o.x - v.x) < 1e-3 && std::abs(o.y - v.y) < 1e-3 && std::abs(o.z - v.z) < 1e-3;
      });
      if (!seen) out.push_back(v);
    }
  return out;
}

bool Near(double a, double b, double tol = 0.02) { return std::abs(a - b) <= tol; }

// A bare record of a simulation type with the given points (canvas pixels).
int AddSim(Desk3D& d, int type, std::initializer_list<std::pair<int, int>> points) {
  const int n = d.ws.partCount;
  SetPartsCapacity(&d.ws.parts, &d.ws.capacity, n + 1);
  InitPart(d.ws.parts, n);
  Part& p = d.ws.parts[n];
  p.type = type;
  for (const auto& [x, y] : points) {
    p.x[p.pointCount] = x;
    p.y[p.pointCount] = y;
    p.pointCount += 1;
  }
  p.hasValue = 1;
  d.ws.partCount = n + 1;
  return n;
}

// A 1000 x 1000 canvas: its point (500, 500) is the scene's origin.
Scene3DFrame SmallCanvas(Desk3D& d, float scale = 1.0f) {
  d.ws.canvasWidth = d.ws.canvasHeight = 1000;
  return Scene3DFrameOf(&d.ws, scale);
}

TEST(Scene3D, CanvasPointsMapEastNorthAroundTheCentreOfTheMargins) {
  Desk3D d;
  d.ws.canvasWidth = 10000;
  d.ws.canvasHeight = 10000;
  const Scene3DFrame f = Scene3DFrameOf(&d.ws, 1.0f);
  EXPECT_EQ(f.cx, 5000);
  EXPECT_EQ(f.cy, 5000);
  d.ws.canvasWidth = 401;  // (30 + 371) / 2 with integer division
  d.ws.canvasHeight = 300;
  const Scene3DFrame g = Scene3DFrameOf(&d.ws, 1.0f);
  EXPECT_EQ(g.cx, 200);
  EXPECT_EQ(g.cy, 150);
  // A barrier at canvas (230, 110) stands 30 east and 40 north of the centre.
  const int b = AddSim(d, SIM_BARRIER, {{230, 110}});
  d[b].setting = 5.0;
  const auto verts = Unique(Capture([&] { DrawBarrier3D(g, d[b]); }), [](const Vtx&) { return true; });
  ASSERT_EQ(verts.size(), 20u);
  double mx = 0, my = 0;
  for (const Vtx& v : verts) mx += v.x / 20.0, my += v.y / 20.0;
  EXPECT_NEAR(mx, 30.0, 0.05);
  EXPECT_NEAR(my, 40.0, 0.05);
}

// The lamp quads of a car: polygons lying in the plane 15.01 ahead of or
// behind the car's centre along its heading.
struct LampSeen {
  int side = 0;  // +1 front, -1 rear, 0 none
  double inner = 0, outer = 0;
  float r = 0, g = 0, b = 0;
};

LampSeen LampsOf(const std::vector<Poly>& polys, double heading) {
  LampSeen seen;
  const double fx = std::sin(heading), fy = std::cos(heading);  // forward
  const double sx = std::cos(heading), sy = -std::sin(heading);  // right
  double inner = 1e9, outer = 0;
  for (const Poly& p : polys) {
    bool lamp = !p.v.empty();
    int side = 0;
    for (const Vtx& v : p.v) {
      const double along = v.x * fx + v.y * fy;
      if (!Near(std::abs(along), 15.01, 0.004)) lamp = false;
      side = along > 0 ? 1 : -1;
    }
    if (!lamp) continue;
    seen.side = side;
    seen.r = p.v[0].r, seen.g = p.v[0].g, seen.b = p.v[0].b;
    for (const Vtx& v : p.v) {
      const double across = std::abs(v.x * sx + v.y * sy);
      inner = std::min(inner, across);
      outer = std::max(outer, across);
      EXPECT_TRUE(v.z > 6.99 && v.z < 9.01) << v.z;
    }
  }
  if (seen.side != 0) seen.inner = inner, seen.outer = outer;
  return seen;
}

TEST(Scene3D, CarLampsFollowTheCommandsOfEachFamily) {
  struct Case {
    int type;
    double pins[5];  // current values of pins 0 to 4
    int side;
    double inner, outer;
    bool red;
  } cases[] = {
      // Digital: Brakes (2), Forward (3), Back (4); brake wins over the rest.
      {SIM_DIGITAL_CAR_ICON, {0, 0, 5, 5, 5}, -1, 5, 10, true},
      {SIM_DIGITAL_CAR_ICON, {0, 0, 0, 5, 0}, 1, 5, 9, false},
      {SIM_DIGITAL_CAR_ICON, {0, 0, 0, 0, 5}, -1, 3, 5, false},
      {SIM_DIGITAL_CAR_ICON, {5, 5, 2, 2, 2}, 0, 0, 0, false},
      // Analog: Brakes (1) light the inner white rear lamps whatever the
      // power (2); power below 0 lights the red rear ones.
      {SIM_ANALOG_CAR_ICON, {0, 1, 5, 0, 0}, -1, 3, 5, false},
      {SIM_ANALOG_CAR_ICON, {0, 0, -3, 0, 0}, -1, 5, 10, true},
      {SIM_ANALOG_CAR_ICON, {0, 0, 2, 0, 0}, 1, 5, 9, false},
      {SIM_ANALOG_CAR_ICON, {0, -4, 0, 0, 0}, 0, 0, 0, false},
  };
  Desk3D d;
  const Scene3DFrame f = SmallCanvas(d);
  const int car = AddSim(d, SIM_DIGITAL_CAR_ICON, {{500, 500}});
  SetMainLight(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);  // only the lamps' glow is full
  for (double heading : {0.0, kPi / 2, 2.0}) {
    for (const Case& c : cases) {
      d[car].type = c.type;
      d[car].setting = heading;
      for (int k = 0; k < 5; ++k) d[car].term[k].value = c.pins[k];
      const LampSeen seen = LampsOf(Capture([&] { DrawCar3D(f, d[car]); }), heading);
      const std::string what = std::to_string(c.type) + " heading " + std::to_string(heading) + " pins " +
                               std::to_string(c.pins[1]) + "," + std::to_string(c.pins[2]);
      EXPECT_EQ(seen.side, c.side) << what;
      if (c.side == 0) continue;
      EXPECT_NEAR(seen.inner, c.inner, 0.02) << what;
      EXPECT_NEAR(seen.outer, c.outer, 0.02) << what;
      EXPECT_FLOAT_EQ(seen.r, 1.0f) << what;
      EXPECT_FLOAT_EQ(seen.g, c.red ? 0.0f : 1.0f) << what;
      EXPECT_FLOAT_EQ(seen.b, c.red ? 0.0f : 1.0f) << what;
    }
  }
}

// The axle direction of the wheel around (cx, cy): the direction in which
// its rim points spread least.
double AxleAngle(const std::vector<Poly>& polys, double cx, double cy) {
  // Grey (not the red body) and below the windows.
  const auto v = Unique(polys, [&](const Vtx& p) {
    return std::hypot(p.x - cx, p.y - cy) < 5.0 && p.z < 8.5 && Near(p.r, p.g, 1e-3) && p.g > 0.01f;
  });
  EXPECT_EQ(v.size(), 20u);
  double mx = 0, my = 0;
  for (const Vtx& p : v) mx += p.x / v.size(), my += p.y / v.size();
  double sxx = 0, syy = 0, sxy = 0;
  for (const Vtx& p : v) {
    sxx += (p.x - mx) * (p.x - mx);
    syy += (p.y - my) * (p.y - my);
    sxy += (p.x - mx) * (p.y - my);
  }
  // The smaller principal axis of the 2 x 2 spread.
  const double major = 0.5 * std::atan2(2 * sxy, sxx - syy);
  double axle = major + kPi / 2;
  while (axle > kPi / 2) axle -= kPi;
  while (axle <= -kPi / 2) axle += kPi;
  return axle;
}

TEST(Scene3D, FrontWheelsTurnByHalfTheSteeringAngleAndTheCarFollowsItsHeading) {
  Desk3D d;
  const Scene3DFrame f = SmallCanvas(d);
  const int car = AddSim(d, SIM_DIGITAL_CAR_ICON, {{500, 500}});
  d[car].state[CAR_STEER_ANGLE] = 0.5;
  const auto polys = Capture([&] { DrawCar3D(f, d[car]); });
  // Front wheels at (+-10, 9), rear ones at (+-10, -9), all 4 units up.
  EXPECT_NEAR(AxleAngle(polys, 10, 9), -0.25, 0.005);  // 14.3 degrees
  EXPECT_NEAR(AxleAngle(polys, -10, 9), -0.25, 0.005);
  EXPECT_NEAR(AxleAngle(polys, 10, -9), 0.0, 0.005);
  EXPECT_NEAR(AxleAngle(polys, -10, -9), 0.0, 0.005);
  double top = 0, front = -1e9, bottom = 1e9;
  for (const Poly& p : polys)
    for (const Vtx& v : p.v) top = std::max(top, v.z), front = std::max(front, v.y), bottom = std::min(bottom, v.z);
  EXPECT_NEAR(top, 20.0831, 0.01);
  EXPECT_NEAR(front, 15.0, 0.02);
  EXPECT_NEAR(bottom, 4.0 - 4.0 * std::sin(0.4 * kPi), 0.01);  // the lowest rim corners

  // Heading east at canvas (560, 470): the car's front is 15 units east of
  // (60, 30).
  d[car].x[0] = 560;
  d[car].y[0] = 470;
  d[car].setting = kPi / 2;
  d[car].state[CAR_STEER_ANGLE] = 0.0;
  double east = -1e9, west = 1e9;
  for (const Poly& p : Capture([&] { DrawCar3D(f, d[car]); }))
    for (const Vtx& v : p.v) east = std::max(east, v.x), west = std::min(west, v.x);
  EXPECT_NEAR(east, 60 + 15.0, 0.02);
  EXPECT_NEAR(west, 60 - 15.0, 0.02);
}

// The road's centre line against scipy's clamped cubic spline over the
// point index, sampled as the band is.
TEST(Scene3D, RoadBandFollowsTheClampedSplineWithItsWidth) {
  Desk3D d;
  const Scene3DFrame f = SmallCanvas(d);
  const int road = AddSim(d, SIM_ROAD, {{400, 600}, {480, 520}, {560, 560}, {650, 420}});
  d[road].setting2 = 34.0;
  d[road].colors[0] = 0x05FF00FF;
  const auto polys = Capture([&] { DrawRoad3D(f, d[road]); });
  const auto verts = Unique(polys, [](const Vtx&) { return true; });
  // Scene points: (-100, -100), (-20, -20), (60, -60), (150, 80).
  const std::vector<double> want = vxtest::PythonNumbers(R"(
import numpy as np
from scipy.interpolate import CubicSpline
x = np.array([-100, -20, 60, 150.]); y = np.array([-100, -20, -60, 80.])
L = sum(int(np.hypot(x[k+1]-x[k], y[k+1]-y[k])) for k in range(3))
steps = L // 10
t = 1 + np.arange(steps + 1) * 3.0 / steps
sx = CubicSpline([1, 2, 3, 4], x, bc_type='clamped'); sy = CubicSpline([1, 2, 3, 4], y, bc_type='clamped')
for a, b in zip(sx(t), sy(t)): print(a, b)
)");
  ASSERT_GT(want.size(), 40u) << "no scipy";
  const size_t samples = want.size() / 2;
  ASSERT_EQ(verts.size(), 2 * samples);
  // Each sample has two band vertices 18 (half the width + 1) to each side.
  for (size_t k = 0; k < samples; ++k) {
    const double x = want[2 * k], y = want[2 * k + 1];
    // Across the chord to the previous sample (the next one for the first).
    const size_t o = k == 0 ? 1 : k - 1;
    const double cx = want[2 * o] - x, cy = want[2 * o + 1] - y, chord = std::hypot(cx, cy);
    int near = 0;
    for (const Vtx& v : verts) {
      if (std::abs(std::hypot(v.x - x, v.y - y) - 18.0) > 0.01) continue;
      near += 1;
      EXPECT_NEAR(v.z, 1.0, 1e-3);
      EXPECT_NEAR(((v.x - x) * cx + (v.y - y) * cy) / chord, 0.0, 0.01) << k;
      // The partner across the band lies on the other side of the sample.
      bool across = false;
      for (const Vtx& o : verts)
        across = across || (Near(o.x, 2 * x - v.x, 0.01) && Near(o.y, 2 * y - v.y, 0.01));
      EXPECT_TRUE(across) << k;
    }
    EXPECT_GE(near, 2) << "sample " << k << " at " << x << ", " << y;
  }
  // The band is lit in the road's colour, facing up.
  for (const Poly& p : polys)
    for (const Vtx& v : p.v) EXPECT_GT(v.r, v.g);
}

TEST(Scene3D, ShortRoadsAreNotDrawnAndBandsAreKeptWhileTheRoadStaysTheSame) {
  Desk3D d;
  const Scene3DFrame f = SmallCanvas(d);
  struct Case {
    int length;
    size_t vertices;
  } cases[] = {{15, 0}, {19, 0}, {20, 6}, {100, 22}};
  for (const Case& c : cases) {
    const int road = AddSim(d, SIM_ROAD, {{500, 500}, {500 + c.length, 500}});
    d[road].setting2 = 20.0;
    const auto verts = Unique(Capture([&] { DrawRoad3D(f, d[road]); }), [](const Vtx&) { return true; });
    EXPECT_EQ(verts.size(), c.vertices) << c.length;
    for (const Vtx& v : verts) EXPECT_NEAR(std::abs(v.y), 11.0, 1e-3);  // 20 / 2 + 1
  }

  // Rendering again builds no band; moving a point, the width or the
  // canvas builds that road's band once.
  Desk3D e;
  e.ws.canvasWidth = e.ws.canvasHeight = 1000;
  const int r1 = AddSim(e, SIM_ROAD, {{400, 500}, {600, 500}});
  const int r2 = AddSim(e, SIM_ROAD, {{400, 400}, {600, 450}, {700, 300}});
  e[r1].setting2 = e[r2].setting2 = 30.0;
  ASSERT_TRUE(GLOffscreenBegin(64, 64));
  auto render = [&] { Render3DScene(e.ws.parts, e.ws.partCount, 64, 64, &e.ws); };
  render();
  const uint64_t built = Scene3DRoadBuilds();
  for (int k = 0; k < 3; ++k) render();
  EXPECT_EQ(Scene3DRoadBuilds(), built);
  e[r2].x[1] += 5;
  render();
  render();
  EXPECT_EQ(Scene3DRoadBuilds(), built + 1);
  e[r1].setting2 = 40.0;
  render();
  EXPECT_EQ(Scene3DRoadBuilds(), built + 2);
  e.ws.canvasWidth = 1200;
  render();
  EXPECT_EQ(Scene3DRoadBuilds(), built + 4);
}

TEST(Scene3D, BarrierIsATenSidedColumnTwelveHigh) {
  Desk3D d;
  const Scene3DFrame f = SmallCanvas(d);
  const int b = AddSim(d, SIM_BARRIER, {{500, 500}});
  d[b].setting = 30.0;
  d[b].colors[0] = 0x06FFFF00;
  const auto verts = Unique(Capture([&] { DrawBarrier3D(f, d[b]); }), [](const Vtx&) { return true; });
  ASSERT_EQ(verts.size(), 20u);
  int top = 0;
  for (const Vtx& v : verts) {
    EXPECT_NEAR(std::hypot(v.x, v.y), 30.0, 0.01);
    EXPECT_TRUE(Near(v.z, 0.0, 1e-3) || Near(v.z, 12.0, 1e-3)) << v.z;
    top += Near(v.z, 12.0, 1e-3);
    // Corners every 36 degrees from north.
    const double a = std::atan2(v.x, v.y) / (2 * kPi / 10);
    EXPECT_NEAR(a, std::round(a), 1e-3);
  }
  EXPECT_EQ(top, 10);
}

// Polygons whose every vertex has the given colour.
std::vector<Poly> OfColor(const std::vector<Poly>& polys, float r, float g, float b) {
  std::vector<Poly> out;
  for (const Poly& p : polys) {
    const bool all = std::all_of(p.v.begin(), p.v.end(), [&](const Vtx& v) {
      return Near(v.r, r, 1e-3) && Near(v.g, g, 1e-3) && Near(v.b, b, 1e-3);
    });
    if (all && !p.v.empty()) out.push_back(p);
  }
  return out;
}

TEST(Scene3D, SignalLampsLightTheRowOfTheirColourOnTheirFace) {
  Desk3D d;
  const Scene3DFrame f = SmallCanvas(d);
  const int light = AddSim(d, SIM_TRAFFIC_ICON, {{500, 500}});
  // North Stop and Caution (red wins), South Caution, East nothing, West Stop.
  const double pins[8] = {5, 5, 0, 5, 0, 0, 5, 0};
  for (int k = 0; k < 8; ++k) d[light].term[k].value = pins[k];
  SetMainLight(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
  const auto polys = Capture([&] { DrawSignalLight3D(f, d[light]); });
  struct Lamp {
    float r, g, b;
    double x, y, z;  // the octagon's centre: the face 4.4 out, the row 8 up or down
  } lamps[] = {{1, 0, 0, 0, 4.4, 88}, {1, 1, 0, 0, -4.4, 80}, {0, 1, 0, 4.4, 0, 72}, {1, 0, 0, -4.4, 0, 88}};
  for (const Lamp& l : lamps) {
    const auto lit = Unique(OfColor(polys, l.r, l.g, l.b), [&](const Vtx& v) {
      const bool northSouth = l.x == 0;
      return northSouth ? Near(v.y, l.y, 0.01) && std::abs(v.x) < 4.0 : Near(v.x, l.x, 0.01) && std::abs(v.y) < 4.0;
    });
    ASSERT_EQ(lit.size(), 8u) << l.x << " " << l.y << " " << l.z;
    for (const Vtx& v : lit) {
      const double h = l.x == 0 ? v.x : v.y;
      EXPECT_NEAR(std::hypot(h, v.z - l.z) / 3.6, 1.0, 0.02);  // radius 0.9 x 4, corners at 0.7 r
    }
  }
  // Eight lit octagons' worth of vertices at most: no other lamp glows.
  size_t glowing = 0;
  for (const Poly& p : polys) glowing += p.v[0].r + p.v[0].g + p.v[0].b > 0.9f;
  EXPECT_LE(glowing, 4u * 8u);
}

TEST(Scene3D, GateLampShowsTheStateAndTheArmTurnsUp) {
  struct Case {
    double up, down, angle;
    float r, g, b;
  } cases[] = {{0, 0, 0.0, 1, 1, 0}, {5, 0, kPi / 2, 0, 1, 0}, {0, 5, 0.0, 1, 0, 0}, {5, 5, 0.7, 0, 1, 0}};
  for (const Case& c : cases) {
    Desk3D d;
    const Scene3DFrame f = SmallCanvas(d);
    const int gate = AddSim(d, SIM_GATE_ICON, {{500, 500}});
    d[gate].term[2].value = c.up;
    d[gate].term[3].value = c.down;
    d[gate].state[GATE_ARM_ANGLE] = c.angle;
    SetMainLight(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    const auto polys = Capture([&] { DrawGate3D(f, d[gate]); });
    // The lamp: a cube of half 2.5 on the post at (-12.5, -20), centred 19 up.
    const auto lamp = Unique(OfColor(polys, c.r, c.g, c.b), [](const Vtx&) { return true; });
    ASSERT_EQ(lamp.size(), 8u) << c.up << " " << c.down;
    for (const Vtx& v : lamp) {
      EXPECT_NEAR(std::abs(v.x + 12.5), 2.5, 1e-3);
      EXPECT_NEAR(std::abs(v.y + 20.0), 2.5, 1e-3);
      EXPECT_NEAR(std::abs(v.z - 19.0), 2.5, 1e-3);
    }
    // The arm beside the post (x from 4.5 to 6.5 off its centre), turned
    // about the post's x axis at 9 up: its far end 40 out.
    // The arm is the light grey part (the post is orange).
    const auto arm = Unique(polys, [](const Vtx& v) {
      return Near(v.r, v.g, 1e-3) && Near(v.g, v.b, 1e-3) && v.r > 0.05f && v.r < 0.5f;
    });
    ASSERT_EQ(arm.size(), 8u);
    double reach = 0;
    for (const Vtx& v : arm) reach = std::max(reach, std::hypot(v.y + 20.0, v.z - 9.0));
    EXPECT_NEAR(reach, 40.0, 0.01);
    double tipY = -1e9, tipZ = 0;
    for (const Vtx& v : arm)
      if (std::hypot(v.y + 20.0, v.z - 9.0) > 39.99) tipY = v.y, tipZ = v.z;
    EXPECT_NEAR(tipY, -20.0 + 40.0 * std::cos(c.angle), 0.01);
    EXPECT_NEAR(tipZ, 9.0 + 40.0 * std::sin(c.angle), 0.01);
  }
}

// ---- The render pass -----------------------------------------------------------

void TopView() {
  View3DStateGet().xAngle = 0.0;
  View3DStateGet().yAngle = 0.0;
}

Picture3D RenderScene(Desk3D& d, int size) {
  Picture3D pic;
  pic.width = pic.height = size;
  if (!GLOffscreenBegin(size, size)) return pic;
  InitGLFont();
  Render3DScene(d.ws.parts, d.ws.partCount, size, size, &d.ws);
  GLOffscreenReadRgb(size, size, &pic.rgb);
  return pic;
}

TEST(Scene3D, GroundCoversTheCanvasOnlyWithSimulationPartsOnTheTopLevel) {
  Desk3D d;
  TopView();
  d.ws.canvasWidth = 460;  // ground 400 x 300 units
  d.ws.canvasHeight = 400;
  VehicleBackgroundColor = 0x0000FF00;  // green ground
  // 320 pixels show 512 units at the ground's depth (640): the ground's
  // edges, 200 and 150 units out, fall 125 and 94 pixels from the centre.
  const int barrier = AddSim(d, SIM_BARRIER, {{230, 200}});
  d[barrier].setting = 5.0;
  d[barrier].colors[0] = 0x01FF0000;
  Picture3D pic = RenderScene(d, 320);
  ASSERT_FALSE(pic.rgb.empty());
  auto green = [&](int x, int y) {
    const uint32_t c = pic.At(x, y);
    return ((c >> 8) & 0xFF) > 60 && (c >> 16) < 20 && (c & 0xFF) < 20;
  };
  EXPECT_TRUE(green(160 + 120, 160));
  EXPECT_TRUE(green(160 - 120, 160 - 88));
  EXPECT_FALSE(green(160 + 130, 160));
  EXPECT_FALSE(green(160, 160 + 99));
  EXPECT_GT((pic.At(160, 160) >> 16) & 0xFF, 100u);  // the barrier's top, red

  // Inside an Integrated Circuit only: the barrier, but no ground.
  Part inner = d[barrier];
  SetPartsCapacity(&d.ws.parts, &d.ws.capacity, 1);
  InitPart(d.ws.parts, 0);
  d[0].type = INTEGCKT_TYPE;
  d[0].interior = &inner;
  d[0].interiorCount = 1;
  pic = RenderScene(d, 320);
  EXPECT_FALSE(green(160 + 120, 160));
  EXPECT_GT((pic.At(160, 160) >> 16) & 0xFF, 100u);
  d[0].interior = nullptr;
  d[0].interiorCount = 0;
}

// A small world: a curved road with a car on it, a signal light over the
// crossing, a barrier and a gate with its arm half up.
void BuildWorld(Desk3D& d) {
  d.ws.canvasWidth = 460;
  d.ws.canvasHeight = 400;
  const int road = AddSim(d, SIM_ROAD, {{60, 300}, {200, 220}, {300, 240}, {420, 120}});
  d[road].setting2 = 34.0;
  d[road].colors[0] = 0x05FF00FF;
  const int road2 = AddSim(d, SIM_ROAD, {{200, 80}, {200, 340}});
  d[road2].setting2 = 28.0;
  d[road2].colors[0] = 0x030000FF;
  const int light = AddSim(d, SIM_TRAFFIC_ICON, {{200, 222}});
  const double pins[8] = {5, 0, 5, 0, 0, 0, 0, 5};
  for (int k = 0; k < 8; ++k) d[light].term[k].value = pins[k];
  const int car = AddSim(d, SIM_DIGITAL_CAR_ICON, {{120, 265}});
  d[car].setting = 1.1;
  d[car].state[CAR_STEER_ANGLE] = -0.4;
  d[car].term[3].value = 5.0;
  const int car2 = AddSim(d, SIM_ANALOG_CAR_ICON, {{200, 130}});
  d[car2].setting = kPi;
  d[car2].term[2].value = -2.0;
  const int barrier = AddSim(d, SIM_BARRIER, {{330, 300}});
  d[barrier].setting = 20.0;
  d[barrier].colors[0] = 0x06FFFF00;
  const int gate = AddSim(d, SIM_GATE_ICON, {{330, 200}});
  d[gate].state[GATE_ARM_ANGLE] = 0.6;
}

void ExpectGolden(Desk3D& d, const char* name) {
  const Picture3D pic = RenderScene(d, 320);
  ASSERT_FALSE(pic.rgb.empty());
  std::string why;
  EXPECT_TRUE(vxtest::MatchesGolden3D(pic, name, &why)) << why;
}

TEST(Scene3D, GoldenWorldFromTheOriginalView) {
  Desk3D d;
  BuildWorld(d);
  ExpectGolden(d, "scene_world");
}

TEST(Scene3D, GoldenCarsCloseUp) {
  Desk3D d;
  d.ws.canvasWidth = d.ws.canvasHeight = 1000;
  View3DRuntimeGet().drawScale = 4.0f;
  View3DStateGet().xAngle = -250.0;
  View3DStateGet().yAngle = -40.0;
  const int a = AddSim(d, SIM_DIGITAL_CAR_ICON, {{480, 500}});
  d[a].setting = 0.4;
  d[a].state[CAR_STEER_ANGLE] = 0.5;
  d[a].term[2].value = 5.0;  // brakes: red rear lamps
  const int b = AddSim(d, SIM_ANALOG_CAR_ICON, {{520, 505}});
  d[b].setting = 2.8;
  d[b].term[2].value = 3.0;  // power: white front lamps
  ExpectGolden(d, "scene_cars");
}

// ---- Redraws ------------------------------------------------------------------

TEST(Scene3D, TheViewRendersAfterATickOnlyWhenTheSceneChanged) {
  Desk3D d;
  BuildWorld(d);
  Open3DView(d.win());
  ASSERT_NE(View3DRuntimeGet().window, nullptr);
  Render3DView();
  View3DRuntime& rt = View3DRuntimeGet();
  const uint64_t start = rt.renderCount;
  auto tick = [&] { TickWorkspace(d.win(), 0.05); };
  tick();
  tick();
  EXPECT_EQ(rt.renderCount, start);  // nothing moved

  struct Change {
    const char* what;
    std::function<void()> apply;
  } changes[] = {
      {"car moves", [&] { d[3].x[0] += 1; }},
      {"car turns", [&] { d[3].setting += 0.01; }},
      {"wheels steer", [&] { d[3].state[CAR_STEER_ANGLE] = 0.2; }},
      {"brakes", [&] { d[4].term[1].value = 5.0; }},
      {"signal", [&] { d[2].term[4].value = 5.0; }},
      {"gate arm", [&] { d[6].state[GATE_ARM_ANGLE] += 0.02; }},
      {"road point", [&] { d[0].y[2] += 3; }},
      {"canvas", [&] { d.ws.canvasWidth += 10; }},
  };
  uint64_t before = rt.renderCount;
  for (const Change& c : changes) {
    c.apply();
    tick();
    EXPECT_EQ(rt.renderCount, before + 1) << c.what;  // once per tick
    tick();
    EXPECT_EQ(rt.renderCount, before + 1) << c.what << " (nothing new)";
    before = rt.renderCount;
  }
  // A suppressing workspace asks for nothing.
  d.ws.suppressUpdates = 1;
  d[3].x[0] += 1;
  tick();
  EXPECT_EQ(rt.renderCount, before);
}

}  // namespace
