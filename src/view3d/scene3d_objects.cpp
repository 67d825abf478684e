// The fixed things of the simulation scene: signal lights as a lamp head
// above the crossing, roads as flat bands along their splines (kept per
// road until its geometry changes), barriers as low columns and gates as a
// post with a state lamp and a turning arm.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "numeric/spline.h"
#include "sim/road.h"
#include "sim/sim.h"
#include "support/geometry.h"
#include "support/value_colors.h"
#include "view3d/scene3d.h"
#include "view3d/view3d_parts.h"

namespace {

// Multiplies a radian angle into degrees; DrawGate3D needs it because glRotated takes degrees
// while the arm angle is kept in radians.
constexpr double kDegrees = 57.29577951308232;
constexpr COLOR kGrey = 0x00808080;
constexpr COLOR kBlack = 0x00000000;
// Emission colours indexed by SignalLampIndex's result, 0, 1 or 2.
constexpr COLOR kLampColors[3] = {0x01FF0000, 0x06FFFF00, 0x0200FF00};
constexpr COLOR kGateOrange = 0x00FF8040;
constexpr COLOR kArmGrey = 0x00EEEEEE;

// Both helpers set a material on front and back faces. Emission makes a face glow whatever the
// lighting, so every drawer that sets it resets it to black before returning; otherwise later
// parts would glow too.
void SetMaterial(COLOR c) { View3DSetMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, c); }
void SetEmission(COLOR c) { View3DSetMaterial(GL_FRONT_AND_BACK, GL_EMISSION, c); }

// The header's mapping. MapY negates because canvas y grows downward and scene y points north.
// Example: cx 500, cy 500, s 0.5: canvas (600, 600) gives x 50, y -50.
float MapX(const Scene3DFrame& f, int px) { return static_cast<float>((px - f.cx) * static_cast<double>(f.s)); }
float MapY(const Scene3DFrame& f, int py) { return static_cast<float>(-(py - f.cy) * static_cast<double>(f.s)); }

// One normal serves the whole quad, so every face is flat-shaded. The order of the four vertices
// sets the winding.
void Face(float nx, float ny, float nz, const float (&v)[4][3]) {
  glNormal3f(nx, ny, nz);
  glBegin(GL_QUADS);
  for (const auto& p : v) glVertex3fv(p);
  glEnd();
}

// The faces of a box centred on the origin with half-extents (a, b, c), in
// the order top, bottom, -y, +y, +x, -x; withBottom false leaves the bottom
// out.
void Box(float a, float b, float c, bool withBottom) {
  // Each face lists its corners counter-clockwise as seen from outside, matching the normal given
  // with it.
  Face(0, 0, 1, {{-a, -b, c}, {a, -b, c}, {a, b, c}, {-a, b, c}});
  if (withBottom) Face(0, 0, -1, {{-a, -b, -c}, {-a, b, -c}, {a, b, -c}, {a, -b, -c}});
  Face(0, -1, 0, {{-a, -b, -c}, {a, -b, -c}, {a, -b, c}, {-a, -b, c}});
  Face(0, 1, 0, {{a, b, -c}, {-a, b, -c}, {-a, b, c}, {a, b, c}});
  Face(1, 0, 0, {{a, -b, -c}, {a, b, -c}, {a, b, c}, {a, -b, c}});
  Face(-1, 0, 0, {{-a, b, -c}, {-a, -b, -c}, {-a, -b, c}, {-a, b, c}});
}

// ---- Road bands ---------------------------------------------------------------

struct RoadBand {
  // n -1 marks a band never built. SameRoad clamps pointCount to 0 or more, so it never equals -1,
  // and a fresh entry always fails the comparison and gets built.
  int n = -1;
  int32_t x[MAX_POINTS] = {};
  int32_t y[MAX_POINTS] = {};
  int cx = 0, cy = 0;
  float s = 0.0f;
  double width = 0.0;
  std::vector<float> strip;  // x, y, z per vertex, in quad strip order
  // The render count in which this road was last drawn. Scene3DForgetUnusedRoads drops every band
  // whose usedIn is not the current count.
  uint64_t usedIn = 0;
};

// Bands are keyed by the part's address. A part found at another address gets a new band, and the
// old one is dropped at the next forget.
struct RoadCache {
  std::unordered_map<const Part*, RoadBand> bands;
  uint64_t render = 0;
  uint64_t builds = 0;
};
// There is one cache for the whole program. It is made on first use and never freed.
RoadCache& Roads() {
  static auto* cache = new RoadCache();
  return *cache;
}

// Exact comparison of the point count, frame, width and every control point. Even a tiny change in
// the float scale forces a rebuild.
bool SameRoad(const RoadBand& b, const Part& road, const Scene3DFrame& f) {
  const int n = std::clamp(road.pointCount, 0, MAX_POINTS);
  if (b.n != n || b.cx != f.cx || b.cy != f.cy || b.s != f.s || b.width != road.setting2) return false;
  return std::equal(b.x, b.x + n, road.x) && std::equal(b.y, b.y + n, road.y);
}

// Pushes the two edge vertices of one sample: (px - ox, py + oy) and (px + ox, py - oy), both at
// height z. With the offset from RoadEdgeOffset these lie w to either side of the centre line.
void AddPair(std::vector<float>& out, double px, double py, double ox, double oy, float z) {
  const float v[6] = {static_cast<float>(px - ox), static_cast<float>(py + oy), z,
                      static_cast<float>(px + ox), static_cast<float>(py - oy), z};
  out.insert(out.end(), v, v + 6);
}

// The key fields are stored before any early return. A road too short to draw, or one whose spline
// fails, is therefore cached as an empty strip and not tried again until its geometry changes.
// builds counts every attempt.
void BuildBand(RoadBand& b, const Part& road, const Scene3DFrame& f) {
  b.n = std::clamp(road.pointCount, 0, MAX_POINTS);
  std::copy(road.x, road.x + b.n, b.x);
  std::copy(road.y, road.y + b.n, b.y);
  b.cx = f.cx, b.cy = f.cy, b.s = f.s, b.width = road.setting2;
  b.strip.clear();
  Roads().builds += 1;
  if (b.n < 2) return;
  double px[MAX_POINTS], py[MAX_POINTS];
  // The sum of segment lengths in scene units. Each segment is capped at
  // ROAD_LONGEST_SHOWN_SEGMENT and truncated to a whole number before it is added.
  long length = 0;
  for (int k = 0; k < b.n; ++k) {
    px[k] = MapX(f, road.x[k]);
    py[k] = MapY(f, road.y[k]);
    if (k > 0)
      length += static_cast<long>(std::min<double>(Hypot(px[k] - px[k - 1], py[k] - py[k - 1]),
                                                   ROAD_LONGEST_SHOWN_SEGMENT));
  }
  // One sample every 10 units. Two points 95 apart give 9 steps, and a total under 20 draws
  // nothing.
  const long steps = length / 10;
  if (steps < 2) return;
  // Spline points are numbered from 1, so the parameter runs from 1 to n. dt is (n - 1) / steps;
  // for example, 3 points and 8 steps give 0.25.
  SplineSet* set = SplineSetNew(MAX_POINTS, 2);
  if (!set) return;
  for (int k = 0; k < b.n; ++k) {
    const double v[2] = {px[k], py[k]};
    SplineSetSetPoint(set, k + 1, v);
  }
  const double dt = static_cast<double>(b.n - 1) / static_cast<double>(steps);
  // Half the road width from setting2, plus one unit on each side.
  const double w = road.setting2 / 2.0 + 1.0;
  b.strip.reserve(static_cast<size_t>(steps + 1) * 6);
  double prev[2] = {0.0, 0.0}, first[2] = {0.0, 0.0};
  for (long i = 0; i <= steps; ++i) {
    double p[2] = {0.0, 0.0};
    // A failed evaluation ends the band with the pairs made so far.
    if (!SplineSetEval(set, 1.0 + static_cast<double>(i) * dt, p)) break;
    double ox = 0.0, oy = 0.0;
    if (i == 0) {
      first[0] = p[0], first[1] = p[1];
    } else {
      if (i == 1) {
        // The first sample has no predecessor, so its direction runs toward its mirror image, 2
        // first - p. This points backward along the road, like the later samples' p -> prev
        // direction, which keeps the left and right edges on consistent sides.
        RoadEdgeOffset(first[0], first[1], 2.0 * first[0] - p[0], 2.0 * first[1] - p[1], w, &ox, &oy);
        // The band sits at z = f.s, one scale unit above the ground plane at z 0.
        AddPair(b.strip, first[0], first[1], ox, oy, f.s);
      }
      RoadEdgeOffset(p[0], p[1], prev[0], prev[1], w, &ox, &oy);
      AddPair(b.strip, p[0], p[1], ox, oy, f.s);
    }
    prev[0] = p[0], prev[1] = p[1];
  }
  SplineSetFree(set);
}

}  // namespace

// Each lamp k reads terminals 2k (Stop) and 2k+1 (Caution). Stop wins when both are true, and
// neither gives green. DrawSignalLight3D asks for k 0 to 3, so terminals 0 to 7.
int SignalLampIndex(const Part& light, int lamp) {
  if (IsLogicTrue(false, light.term[2 * lamp].value)) return 0;
  if (IsLogicTrue(false, light.term[2 * lamp + 1].value)) return 1;
  return 2;
}

// Returns (dy, dx) scaled to length w; AddPair's signs turn this into a perpendicular. Example:
// (0,0)->(10,0) with w 3 gives d 10, ox 0, oy 3, so the edges are 3 above and 3 below the point.
void RoadEdgeOffset(double x0, double y0, double x1, double y1, double w, double* ox, double* oy) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double d = Hypot(dx, dy);
  // Two samples on one spot give no direction: no offset rather than NaN.
  const double f = d > 0.0 ? w / d : 0.0;
  *ox = dy * f;
  *oy = dx * f;
}

// The head is a box centred 80 units above the point; that height is not scaled. Its half-extents
// are 4s by 4s by 12s. On each of the four sides one octagonal lamp is drawn 1.1a from the centre,
// just outside the box face at a. It sits in the top, middle or bottom row according to whether it
// is red, yellow or green.
void DrawSignalLight3D(const Scene3DFrame& f, const Part& light) {
  const float s = f.s, a = 4.0f * s;
  SetMaterial(kGrey);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // The identity is loaded so the position comes only from MapX and MapY, whatever transform was
  // current.
  glLoadIdentity();
  glTranslatef(MapX(f, light.x[0]), MapY(f, light.y[0]), 80.0f);
  Box(a, a, 12.0f * s, true);
  SetMaterial(kBlack);
  // The octagon's radius is r; d = 0.7r places the four diagonal corners close to the circle.
  const float r = 0.9f * a, d = 0.7f * r;
  const float ring[8][2] = {{0, r}, {d, d}, {r, 0}, {d, -d}, {0, -r}, {-d, -d}, {-r, 0}, {-d, d}};
  const float rows[3] = {2.0f * a, 0.0f, -2.0f * a};
  // North, South, East, West: the face and its outward normal.
  struct LampFace {
    float nx, ny;
  };
  static constexpr LampFace kFaces[4] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (int k = 0; k < 4; ++k) {
    const int i = SignalLampIndex(light, k);
    SetEmission(kLampColors[i]);
    const LampFace& lf = kFaces[k];
    const float plane = 1.1f * a;
    glNormal3f(lf.nx, lf.ny, 0.0f);
    glBegin(GL_POLYGON);
    for (const auto& q : ring) {
      const float h = q[0], z = rows[i] + q[1];
      // North and south faces lie in the x-z plane; east and west faces lie in the y-z plane.
      if (lf.nx == 0.0f)
        glVertex3f(h, lf.ny * plane, z);
      else
        glVertex3f(lf.nx * plane, h, z);
    }
    glEnd();
  }
  SetEmission(kBlack);
  glPopMatrix();
}

// On first sight, operator[] makes an entry with n -1, which forces a build. usedIn is set before
// the empty check, so empty bands are kept too and not rebuilt every render.
void DrawRoad3D(const Scene3DFrame& f, const Part& road) {
  RoadCache& cache = Roads();
  RoadBand& b = cache.bands[&road];
  if (!SameRoad(b, road, f)) BuildBand(b, road, f);
  b.usedIn = cache.render;
  if (b.strip.empty()) return;
  SetMaterial(static_cast<COLOR>(road.colors[0]));
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glNormal3f(0.0f, 0.0f, 1.0f);
  glBegin(GL_QUAD_STRIP);
  // Three floats per vertex. The loop stops once fewer than three floats remain.
  for (size_t k = 0; k + 2 < b.strip.size(); k += 3) glVertex3fv(&b.strip[k]);
  glEnd();
  glPopMatrix();
}

// A ten-sided column of radius setting times s and height 12s, with an open bottom. The angle
// starts at north (sin gives x, cos gives y). k runs to 10 so that vertex 0 is repeated and the
// side strip closes.
void DrawBarrier3D(const Scene3DFrame& f, const Part& barrier) {
  SetMaterial(static_cast<COLOR>(barrier.colors[0]));
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  const double radius = barrier.setting * f.s;
  const float h = 12.0f * f.s, cx = MapX(f, barrier.x[0]), cy = MapY(f, barrier.y[0]);
  float px[10], py[10], nx[10], ny[10];
  for (int i = 0; i < 10; ++i) {
    const double a = i * 6.283185307179586 / 10.0;
    nx[i] = static_cast<float>(std::sin(a));
    ny[i] = static_cast<float>(std::cos(a));
    px[i] = static_cast<float>(cx + radius * std::sin(a));
    py[i] = static_cast<float>(cy + radius * std::cos(a));
  }
  glBegin(GL_QUAD_STRIP);
  for (int k = 0; k <= 10; ++k) {
    const int i = k % 10;
    glNormal3f(nx[i], ny[i], 0.0f);
    glVertex3f(px[i], py[i], 0.0f);
    glVertex3f(px[i], py[i], h);
  }
  glEnd();
  glNormal3f(0.0f, 0.0f, 1.0f);
  glBegin(GL_POLYGON);
  for (int k = 0; k <= 10; ++k) glVertex3f(px[k % 10], py[k % 10], h);
  glEnd();
  glPopMatrix();
}

// The post is set 12.5s west and 20s south of the part's point. Its centre is at 9s, so a box of
// half-height 9s stands on the ground. The state lamp is a small cube 10s above the post centre,
// coloured from terminals 2 and 3.
void DrawGate3D(const Scene3DFrame& f, const Part& gate) {
  const float s = f.s;
  SetMaterial(kGateOrange);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(MapX(f, gate.x[0]) - 12.5f * s, MapY(f, gate.y[0]) - 20.0f * s, 9.0f * s);
  Box(4.5f * s, 4.5f * s, 9.0f * s, false);
  SetMaterial(kBlack);
  SetEmission(GateStateColor(gate.term[2].value, gate.term[3].value));
  // The lamp's translation is popped, so the arm turns about the post centre and not about the
  // lamp.
  glPushMatrix();
  glTranslatef(0.0f, 0.0f, 10.0f * s);
  Box(2.5f * s, 2.5f * s, 2.5f * s, false);
  glPopMatrix();
  SetEmission(kBlack);
  // The arm turns about the x axis through the post centre by the state angle, converted from
  // radians.
  glRotated(gate.state[GATE_ARM_ANGLE] * kDegrees, 1.0, 0.0, 0.0);
  SetMaterial(kArmGrey);
  // The arm is a slab 2s thick, from x = w to x = q, just outside the post. Its profile in y-z
  // runs from 9s behind the axis to 40s ahead, 7s tall, with the tip sloping down from 0.96 of its
  // length.
  const float w = 4.5f * s, q = w + 2.0f * s;
  const float ys[4] = {-9.0f * s, 0.96f * 40.0f * s, 40.0f * s, -9.0f * s};
  const float zs[4] = {7.0f * s, 7.0f * s, 0.0f, 0.0f};
  Face(-1, 0, 0, {{w, ys[0], zs[0]}, {w, ys[1], zs[1]}, {w, ys[2], zs[2]}, {w, ys[3], zs[3]}});
  Face(1, 0, 0, {{q, ys[0], zs[0]}, {q, ys[1], zs[1]}, {q, ys[2], zs[2]}, {q, ys[3], zs[3]}});
  static constexpr float kNormals[4][3] = {{0, 0, 1}, {0, 1, 0}, {0, 0, -1}, {0, -1, 0}};
  // These join the two side profiles edge by edge, profile corner k to k+1, with the normal set
  // per edge.
  for (int k = 0; k < 4; ++k) {
    const int j = (k + 1) % 4;
    Face(kNormals[k][0], kNormals[k][1], kNormals[k][2],
         {{q, ys[k], zs[k]}, {w, ys[k], zs[k]}, {w, ys[j], zs[j]}, {q, ys[j], zs[j]}});
  }
  glPopMatrix();
}

// Must be called before the drawing pass, so that every road drawn in this pass stamps the new
// count. Scene3DForgetUnusedRoads then runs after the pass.
void Scene3DNextRender() { Roads().render += 1; }

void Scene3DForgetUnusedRoads() {
  RoadCache& cache = Roads();
  std::erase_if(cache.bands, [&cache](const auto& entry) { return entry.second.usedIn != cache.render; });
}

// The count includes attempts that left an empty strip.
uint64_t Scene3DRoadBuilds() { return Roads().builds; }
