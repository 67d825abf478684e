// The 3D scene of the simulation parts: the canvas mapping, the ground, the
// cars with their lamps and wheels, and the hooks of the render pass (the
// ground before the drawing pass, the simulation types in it, and the
// signature that tells a tick whether anything they show has changed).
#include "view3d/scene3d.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/parts_array.h"
#include "core/workspace.h"
#include "sim/sim.h"
#include "support/color_settings.h"
#include "support/geometry.h"
#include "support/numeric_helpers.h"
#include "support/value_colors.h"
#include "view3d/view3d_parts.h"

namespace {

// Degrees per radian, used to convert car heading and steering angles for glRotated.
constexpr double kDegrees = 57.29577951308232;

// Shared by the render hooks. Scene3DBeginRender sets the frame that Scene3DDrawPart uses, and
// Scene3DEndRender stores the signature and rendered flag that Scene3DChanged compares against.
struct SceneState {
  Scene3DFrame frame;
  uint64_t signature = 0;
  bool rendered = false;
};
SceneState& State() {
  static SceneState s;
  return s;
}

// The types the scene draws itself in place of a registered render entry.
bool IsSceneType(int type) {
  return SimIsCarIcon(type) || type == SIM_TRAFFIC_ICON || type == SIM_ROAD || type == SIM_BARRIER ||
         type == SIM_GATE_ICON;
}

void Material(GLenum what, const float* rgba) { glMaterialfv(GL_FRONT_AND_BACK, what, rgba); }
// Opaque colour: alpha is fixed at 1.
void Material(GLenum what, float r, float g, float b) {
  const float rgba[4] = {r, g, b, 1.0f};
  Material(what, rgba);
}

// One normal for the whole face; four vertices are drawn as a quad, any other count as a polygon.
void Quad(float nx, float ny, float nz, const float (*v)[3], int n) {
  glNormal3f(nx, ny, nz);
  glBegin(n == 4 ? GL_QUADS : GL_POLYGON);
  for (int k = 0; k < n; ++k) glVertex3fv(v[k]);
  glEnd();
}

// A lamp quad in the plane y = py, x from x0 to x1, z 7 to 9.
void LampQuad(float py, float ny, float x0, float x1) {
  const float v[4][3] = {{x0, py, 7.0f}, {x1, py, 7.0f}, {x1, py, 9.0f}, {x0, py, 9.0f}};
  Quad(0.0f, ny, 0.0f, v, 4);
}

// At most one pair of lamps is lit: brake before front before reverse. The brake lamps are red at
// the rear (y = -15.01, x 5 to 10), the front lamps white at y = 15.01 (x 5 to 9), and the reverse
// lamps white at the rear (x 3 to 5). Each lamp is mirrored to negative x, just outside the body
// faces at ±15.
void DrawLamps(unsigned flags) {
  float py = -15.01f, ny = -1.0f, inner = 5.0f, outer = 10.0f;
  float emission[3] = {1.0f, 0.0f, 0.0f};
  // Empty on purpose: the brake lamp keeps the red rear defaults set above.
  if (flags & CAR_LAMP_BRAKE) {
  } else if (flags & CAR_LAMP_FRONT) {
    py = 15.01f, ny = 1.0f, outer = 9.0f;
    emission[1] = emission[2] = 1.0f;
  } else if (flags & CAR_LAMP_REVERSE) {
    inner = 3.0f, outer = 5.0f;
    emission[1] = emission[2] = 1.0f;
  } else {
    return;
  }
  // Black apart from the glow, whatever the last material was.
  Material(GL_AMBIENT_AND_DIFFUSE, 0.0f, 0.0f, 0.0f);
  Material(GL_EMISSION, emission[0], emission[1], emission[2]);
  LampQuad(py, ny, inner, outer);
  LampQuad(py, ny, -outer, -inner);
  // Emission is cleared so that materials set after the lamps do not glow.
  Material(GL_EMISSION, 0.0f, 0.0f, 0.0f);
}

// A flat face with up to seven vertices and one normal.
struct Face {
  float normal[3];
  int count;
  float v[7][3];
};

// The car body in car units: x from -10 to 10, y from -15 (rear) to 15 (front), z upward from
// 4.7971.
constexpr Face kBodyFaces[] = {
    {{0, 1, 0}, 4, {{10, 15, 4.7971f}, {-10, 15, 4.7971f}, {-10, 15, 10.7031f}, {10, 15, 10.7031f}}},
    {{0, 0.4035f, 0.915f},
     4,
     {{10, 15, 10.7031f}, {-10, 15, 10.7031f}, {-10, 7.908f, 13.8298f}, {10, 7.9101f, 13.8298f}}},
    {{-1, 0, 0},
     6,
     {{-10, -15, 13.8298f},
      {-10, -15, 4.7971f},
      {-10, 15, 4.7971f},
      {-10, 15, 10.7031f},
      {-10, 7.908f, 13.8298f},
      {-10, -10.6374f, 13.8298f}}},
    {{0, 0, 1},
     4,
     {{10, 4.2141f, 20.0831f}, {-10, 4.212f, 20.0831f}, {-10, -5.7284f, 20.0831f}, {10, -5.7263f, 20.0831f}}},
    {{1, 0, 0},
     7,
     {{10, -15, 13.8298f},
      {10, -15, 4.7971f},
      {10, -9.5889f, 4.7971f},
      {10, 15, 4.7971f},
      {10, 15, 10.7031f},
      {10, 7.9101f, 13.8298f},
      {10, -10.6353f, 13.8298f}}},
    {{0, 0, 1},
     4,
     {{10, -10.6353f, 13.8298f}, {-10, -10.6374f, 13.8298f}, {-10, -15, 13.8298f}, {10, -15, 13.8298f}}},
    {{0, -1, 0}, 4, {{10, -15, 13.8298f}, {-10, -15, 13.8298f}, {-10, -15, 4.7971f}, {10, -15, 4.7971f}}},
};

// The window faces around the roof, drawn in dark grey by DrawCar3D.
constexpr Face kWindowFaces[] = {
    {{1, 0, 0},
     4,
     {{10, 7.9101f, 13.8298f}, {10, 4.2141f, 20.0831f}, {10, -5.7263f, 20.0831f}, {10, -10.6353f, 13.8298f}}},
    {{0, -0.7866f, 0.6175f},
     4,
     {{10, -5.7263f, 20.0831f}, {-10, -5.7284f, 20.0831f}, {-10, -10.6374f, 13.8298f}, {10, -10.6353f, 13.8298f}}},
    {{-1, 0, 0},
     4,
     {{-10, 7.908f, 13.8298f}, {-10, 4.212f, 20.0831f}, {-10, -5.7284f, 20.0831f}, {-10, -10.6374f, 13.8298f}}},
    {{0, 0.8609f, 0.5088f},
     4,
     {{10, 7.9101f, 13.8298f}, {-10, 7.908f, 13.8298f}, {-10, 4.212f, 20.0831f}, {10, 4.2141f, 20.0831f}}},
};

void DrawFaces(const Face* faces, int n) {
  for (int k = 0; k < n; ++k) {
    const Face& f = faces[k];
    glNormal3fv(f.normal);
    glBegin(f.count == 4 ? GL_QUADS : GL_POLYGON);
    for (int v = 0; v < f.count; ++v) glVertex3fv(f.v[v]);
    glEnd();
  }
}

// A wheel's rim: cos and sin of the ten directions, made once.
struct WheelRim {
  float c[10], s[10];
  WheelRim() {
    for (int i = 0; i < 10; ++i) {
      const double a = i * 6.28318530718 / 10.0;
      c[i] = static_cast<float>(std::cos(a));
      s[i] = static_cast<float>(std::sin(a));
    }
  }
};
// Built on the first call and shared by every wheel afterwards.
const WheelRim& Rim() {
  static const WheelRim rim;
  return rim;
}

void Sub(const float* a, const float* b, float* out) {
  out[0] = a[0] - b[0], out[1] = a[1] - b[1], out[2] = a[2] - b[2];
}

// FNV-1a step: XOR in the value, then multiply by the 64-bit FNV prime. Signature starts from the
// FNV offset basis.
void HashMix(uint64_t& h, uint64_t v) {
  h ^= v;
  h *= 1099511628211ull;
}
// Hashes the bit pattern, so 0.0 and -0.0 differ.
void HashDouble(uint64_t& h, double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  HashMix(h, bits);
}

// What the simulation parts of one array show, an Integrated Circuit's
// interior included.
void HashParts(uint64_t& h, const Part* parts, int count) {
  for (int i = 0; i < count; ++i) {
    const Part& p = parts[i];
    if (p.magic != PART_MAGIC) continue;
    if (p.type == INTEGCKT_TYPE && p.interior) {
      HashParts(h, p.interior, p.interiorCount);
      continue;
    }
    if (!IsSceneType(p.type)) continue;
    // The index goes in the high 32 bits and the type in the low 32, so moving or replacing a part
    // changes the hash.
    HashMix(h, static_cast<uint64_t>(i) << 32 | static_cast<uint32_t>(p.type));
    // At least one point is hashed even when pointCount is 0 or negative, and never more than
    // MAX_POINTS.
    const int n = std::clamp(p.pointCount, 1, MAX_POINTS);
    for (int k = 0; k < n; ++k) HashMix(h, static_cast<uint64_t>(static_cast<uint32_t>(p.x[k])) << 32 |
                                               static_cast<uint32_t>(p.y[k]));
    // Only what the drawing reads: a car's exact position changes every
    // tick while its pixel may not.
    HashDouble(h, p.setting);
    HashDouble(h, p.setting2);
    HashMix(h, static_cast<uint32_t>(p.colors[0]));
    // Per type, the pins and state the drawing reads: car pins 0 to 4 and the steering angle, the
    // signal's pins 0 to 7, and the gate's pins 2 and 3 with its arm angle.
    if (SimIsCarIcon(p.type)) {
      for (int k = 0; k < 5; ++k) HashDouble(h, p.term[k].value);
      HashDouble(h, p.state[CAR_STEER_ANGLE]);
    } else if (p.type == SIM_TRAFFIC_ICON) {
      for (int k = 0; k < 8; ++k) HashDouble(h, p.term[k].value);
    } else if (p.type == SIM_GATE_ICON) {
      HashDouble(h, p.term[2].value);
      HashDouble(h, p.term[3].value);
      HashDouble(h, p.state[GATE_ARM_ANGLE]);
    }
  }
}

// Covers the frame size, the ground colour, the scale and the parts, interiors included, so a
// change to any of them alters the result.
uint64_t Signature(const Workspace* ws, const Part* parts, int count, float scale) {
  uint64_t h = 1469598103934665603ull;
  const Scene3DFrame f = Scene3DFrameOf(ws, scale);
  HashMix(h, static_cast<uint64_t>(static_cast<uint32_t>(f.right)) << 32 | static_cast<uint32_t>(f.bottom));
  HashMix(h, VehicleBackgroundColor);
  HashDouble(h, scale);
  if (parts) HashParts(h, parts, count);
  return h;
}

}  // namespace

// The ground rectangle is the canvas inset 30 on the left and right and 50 on the top and bottom,
// then scaled; without a workspace the canvas is taken as 10000 square. For 1000 × 800 at scale 2:
// left 60, top 100, right 1940, bottom 1500, cx 500, cy 400.
Scene3DFrame Scene3DFrameOf(const Workspace* ws, float scale) {
  Scene3DFrame f;
  f.s = scale;
  const double width = ws ? ws->canvasWidth : 10000.0, height = ws ? ws->canvasHeight : 10000.0;
  f.left = SaturateToInt32(30.0 * scale);
  f.top = SaturateToInt32(50.0 * scale);
  f.right = SaturateToInt32((width - 30.0) * scale);
  f.bottom = SaturateToInt32((height - 50.0) * scale);
  // The centre in canvas pixels, so that every point maps by (p - c) s at
  // any scale (the scaled rectangle's centre would count the scale twice).
  f.cx = (30 + SaturateToInt32(width - 30.0)) / 2;
  f.cy = (50 + SaturateToInt32(height - 50.0)) / 2;
  return f;
}

unsigned CarLampFlags(const Part& car) {
  unsigned flags = 0;
  // An analog car sets at most one flag from its clamped brake and power pins. Other cars OR a
  // flag for each of pins 2 to 4 that reads logic-true.
  if (car.type == SIM_ANALOG_CAR_ICON) {
    const double brakes = std::clamp(car.term[1].value, 0.0, 5.0);
    const double power = std::clamp(car.term[2].value, -5.0, 5.0);
    if (brakes > 0.0)
      flags = CAR_LAMP_REVERSE;
    else if (power > 0.0)
      flags = CAR_LAMP_FRONT;
    else if (power < 0.0)
      flags = CAR_LAMP_BRAKE;
    return flags;
  }
  if (IsLogicTrue(false, car.term[2].value)) flags |= CAR_LAMP_BRAKE;
  if (IsLogicTrue(false, car.term[3].value)) flags |= CAR_LAMP_FRONT;
  if (IsLogicTrue(false, car.term[4].value)) flags |= CAR_LAMP_REVERSE;
  return flags;
}

// Checks only the given array, not Integrated Circuit interiors.
bool Scene3DHasSimParts(const Part* parts, int count) {
  for (int i = 0; i < count; ++i)
    if (parts[i].magic == PART_MAGIC && IsSceneType(parts[i].type)) return true;
  return false;
}

// A flat quad at z = 0, facing +z and centred on the origin, drawn under an identity modelview.
// For the frame above: mx = 1000, x from -940 to 940.
void DrawSimGround(const Scene3DFrame& f) {
  View3DSetMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, VehicleBackgroundColor);
  const double mx = (f.left + f.right) / 2.0, my = (f.top + f.bottom) / 2.0;
  const float x0 = static_cast<float>(f.left - mx), x1 = static_cast<float>(f.right - mx);
  const float y0 = static_cast<float>(f.top - my), y1 = static_cast<float>(f.bottom - my);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  const float v[4][3] = {{x0, y0, 0.0f}, {x1, y0, 0.0f}, {x1, y1, 0.0f}, {x0, y1, 0.0f}};
  Quad(0.0f, 0.0f, 1.0f, v, 4);
  glPopMatrix();
}

// A ten-sided cylinder of radius 4, 2 wide along x around xc, centred at height 4 so it touches z
// = 0. Side normals come from the cross product of each quad's edges. The two caps take three rim
// points in opposite orders so that their normals point outward on each side.
void DrawWheel3D(float yc, float xc) {
  const WheelRim& rim = Rim();
  float ring[2][10][3];
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < 10; ++i) {
      ring[k][i][0] = k == 0 ? xc + 1.0f : xc - 1.0f;
      ring[k][i][1] = yc + 4.0f * rim.c[i];
      ring[k][i][2] = 4.0f + 4.0f * rim.s[i];
    }
  float a[3], b[3], n[3];
  glBegin(GL_QUADS);
  for (int i = 0; i < 10; ++i) {
    const int j = (i + 1) % 10;
    Sub(ring[1][j], ring[1][i], a);
    Sub(ring[0][i], ring[1][i], b);
    CrossProductNormalized(a, b, n);
    glNormal3fv(n);
    glVertex3fv(ring[0][i]);
    glVertex3fv(ring[1][i]);
    glVertex3fv(ring[1][j]);
    glVertex3fv(ring[0][j]);
  }
  glEnd();
  for (int k = 0; k < 2; ++k) {
    if (k == 0) {
      Sub(ring[0][2], ring[0][1], a);
      Sub(ring[0][0], ring[0][1], b);
    } else {
      Sub(ring[1][0], ring[1][1], a);
      Sub(ring[1][2], ring[1][1], b);
    }
    CrossProductNormalized(a, b, n);
    glNormal3fv(n);
    glBegin(GL_POLYGON);
    for (int i = 0; i < 10; ++i) glVertex3fv(ring[k][i]);
    glEnd();
  }
}

void DrawCar3D(const Scene3DFrame& f, const Part& car) {
  const float s = f.s;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // Placed like every other part (then scaled), so a car stays on its road
  // at any scale.
  glTranslatef(static_cast<float>((car.x[0] - f.cx) * static_cast<double>(s)),
               static_cast<float>(-(car.y[0] - f.cy) * static_cast<double>(s)), 0.0f);
  glScalef(s, s, s);
  // A scaled matrix scales the normals too.
  const bool normalize = s != 1.0f && !glIsEnabled(GL_NORMALIZE);
  if (normalize) glEnable(GL_NORMALIZE);
  // The heading in setting, in radians, turns the car about z.
  glRotated(-car.setting * kDegrees, 0.0, 0.0, 1.0);
  DrawLamps(CarLampFlags(car));
  Material(GL_AMBIENT_AND_DIFFUSE, 1.0f, 0.0f, 0.0f);
  DrawFaces(kBodyFaces, static_cast<int>(std::size(kBodyFaces)));
  Material(GL_AMBIENT_AND_DIFFUSE, 0.2f, 0.2f, 0.2f);
  DrawFaces(kWindowFaces, static_cast<int>(std::size(kWindowFaces)));
  Material(GL_AMBIENT_AND_DIFFUSE, 0.5f, 0.5f, 0.5f);
  // The rear wheels stay straight at y = -9. The front wheels, at y = 9, turn by half the steering
  // angle with its sign flipped.
  DrawWheel3D(-9.0f, 10.0f);
  DrawWheel3D(-9.0f, -10.0f);
  const double steer = -(car.state[CAR_STEER_ANGLE] / 2.0) * kDegrees;
  for (float side : {10.0f, -10.0f}) {
    glPushMatrix();
    glTranslatef(side, 9.0f, 0.0f);
    glRotated(steer, 0.0, 0.0, 1.0);
    DrawWheel3D(0.0f, 0.0f);
    glPopMatrix();
  }
  if (normalize) glDisable(GL_NORMALIZE);
  glPopMatrix();
}

// The frame must be stored before the drawing pass, because Scene3DDrawPart reads it. The ground
// is drawn only when the top-level array holds scene parts.
void Scene3DBeginRender(const Workspace* ws, const Part* parts, int count, float scale) {
  SceneState& st = State();
  st.frame = Scene3DFrameOf(ws, scale);
  Scene3DNextRender();
  if (parts && Scene3DHasSimParts(parts, count)) DrawSimGround(st.frame);
}

// Returns true when the part was drawn here, so Draw3DParts skips its render entry.
bool Scene3DDrawPart(const Part& part) {
  const Scene3DFrame& f = State().frame;
  switch (part.type) {
    case SIM_DIGITAL_CAR_ICON:
    case SIM_ANALOG_CAR_ICON: DrawCar3D(f, part); return true;
    case SIM_TRAFFIC_ICON: DrawSignalLight3D(f, part); return true;
    case SIM_ROAD: DrawRoad3D(f, part); return true;
    case SIM_BARRIER: DrawBarrier3D(f, part); return true;
    case SIM_GATE_ICON: DrawGate3D(f, part); return true;
    default: return false;
  }
}

// Records the signature of what was just drawn, for Scene3DChanged.
void Scene3DEndRender(const Workspace* ws, const Part* parts, int count) {
  SceneState& st = State();
  Scene3DForgetUnusedRoads();
  st.signature = Signature(ws, parts, count, st.frame.s);
  st.rendered = true;
}

// False without a workspace, and true before the first render. Otherwise it recomputes the
// signature for the workspace's parts at the last frame's scale and compares it with the stored
// one.
bool Scene3DChanged(const Workspace* ws) {
  const SceneState& st = State();
  if (!ws) return false;
  return !st.rendered || Signature(ws, ws->parts, ws->partCount, st.frame.s) != st.signature;
}
