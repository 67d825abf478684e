// The 3D parts drawn from arrays as parts: what each needs before it draws,
// what reaches OpenGL (counted in feedback mode: a profile draws its solid
// once, arrays on position pins one solid each, counts from files are held
// to their limits), golden pictures, the dialogs with the settings they
// write, and circuit files byte for byte.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arrays/array_shape.h"
#include "arrays/element_access.h"
#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/connectivity.h"
#include "view3d_fixture.h"

namespace {

using vxtest::Desk3D;
using vxtest::Picture3D;

// Type codes handed to Placed, Create and PartClassOf; every test below names its parts only
// through these six.
constexpr int kExtrude = 293, kRevolve = 294, kBender = 320, kSurface = 186, kBlob = 187, kVector = 103;

// A source whose output is a new Double array: values[p] holds parameter p
// in flat order; dims 1 or 2 of sizes s0 (x s1).
int AddArray(Desk3D& d, const std::vector<std::vector<double>>& values, int dims, int s0, int s1 = 0) {
  // The source starts as a plain value part, and its slot 0 is then turned into an array. A failed
  // ArrayNewPartArray3 makes AddArray return -1.
  const int n = d.AddSource(0.0);
  // One 'D' code per parameter, so the code list always has the parameter count given next.
  const std::vector<char> codes(values.size(), 'D');
  if (!ArrayNewPartArray3(d.ws.parts, n, 0, static_cast<int>(values.size()), dims, s0, s1, 0, codes.data()))
    return -1;
  // Values go in by element e within parameter p. For Square(20), p = 0 receives the five x values
  // and p = 1 the five y values, with e running 0 to 4.
  const int t = ArrayIndexOf(d[n].arraySlots[0]);
  for (size_t p = 0; p < values.size(); ++p)
    for (size_t e = 0; e < values[p].size(); ++e) ArraySetValue(t, static_cast<int>(e), static_cast<int>(p), values[p][e]);
  // ArrayChanged runs once, after every value is written. Only then is the array handle put on
  // output pin 0, the pin Connect wires to the part.
  ArrayChanged(t);
  d[n].term[0].value = d[n].arraySlots[0];
  return n;
}

// Tests rewire a pin by calling this again, and the expectations read the latest source. Propagate
// runs straight away because hasValue and the pin defaults are checked right after each Connect.
void Connect(Desk3D& d, int part, int pin, int source) {
  d.Wire(part, pin, source);
  d.Propagate(part);
}

// A closed square profile of side 2a, clockwise seen from +z.
std::vector<std::vector<double>> Square(double a) { return {{-a, -a, a, a, -a}, {-a, a, a, -a, -a}}; }

// triangles counts each feedback polygon as a fan of count - 2 triangles; segments counts line
// tokens.
struct Feedback {
  int triangles = 0, segments = 0;
  std::vector<float> corners;  // x, y, z of every polygon vertex
};

// What the part's render entry hands to OpenGL, under an orthographic
// camera wide enough to clip nothing (window coordinates = scene + 1000).
Feedback Capture(Desk3D& d, int i) {
  Feedback f;
  // With no offscreen context, the result is an empty Feedback whose counts are all zero.
  if (!GLOffscreenBegin(64, 64)) return f;
  // The context is shared with later tests: leave its state as found.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  // An orthographic box 2000 wide on a 2000-pixel viewport maps one scene unit to one pixel. A
  // scene x of -320 therefore arrives as window x 680.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(-1000, 1000, -1000, 1000, -1000, 1000);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glViewport(0, 0, 2000, 2000);
  // A buffer of 1 << 20 floats. If feedback overflows it, glRenderMode returns a negative count,
  // and the loop below reads nothing.
  std::vector<GLfloat> buffer(1 << 20);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  // In feedback mode the part's draw calls are recorded, not rasterised.
  View3DRenderEntryOf(d[i].type)(d.ws.parts, i, 1.0f);
  // Leaving feedback mode returns how many floats were written.
  const int n = glRenderMode(GL_RENDER);
  // This pops only the projection pushed above; the modelview was reset, not pushed. glPopAttrib
  // also restores the viewport.
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
  // In GL_3D each vertex is three floats. A polygon token is followed by its corner count and then
  // the corners. A line token carries two vertices (6 floats), a point or pixel token one vertex,
  // and a pass-through token one value.
  for (int k = 0; k < n;) {
    const int token = static_cast<int>(buffer[k++]);
    if (token == GL_POLYGON_TOKEN) {
      const int count = static_cast<int>(buffer[k++]);
      f.triangles += count - 2;
      for (int v = 0; v < count; ++v, k += 3)
        f.corners.insert(f.corners.end(), {buffer[k] - 1000, buffer[k + 1] - 1000, buffer[k + 2]});
    } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      ++f.segments;
      k += 6;
    } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
               token == GL_COPY_PIXEL_TOKEN) {
      k += 3;
    } else {
      k += 1;  // pass-through
    }
  }
  return f;
}

// Extrusion first, then revolution: one solid per profile, and one copy per x position.
TEST(ArrayShapes, AProfileDrawsItsSolidOnceAndPositionArraysOneEach) {
  Desk3D d;
  const int ex = d.Placed(kExtrude, 6);
  EXPECT_EQ(d[ex].hasValue, 0);  // no profile yet
  Connect(d, ex, 4, AddArray(d, Square(20), 1, 5));
  ASSERT_EQ(d[ex].hasValue, 1);
  // Pin 5 reads its default because nothing drives it.
  EXPECT_EQ(d[ex].term[5].value, 100.0);  // the Depth's default
  // The closed five-point square has four edges, and each wall is a quad of 2 triangles.
  EXPECT_EQ(Capture(d, ex).triangles, 4 * 2);  // four walls, not four per profile point
  d[ex].shorts[0] = 1;  // end caps
  // shorts[0] = 1 adds two caps, and each square cap counts as 2 triangles.
  EXPECT_EQ(Capture(d, ex).triangles, 4 * 2 + 2 * 2);
  // Three x positions of any shape: three prisms.
  Connect(d, ex, 1, AddArray(d, {{-300, 0, 300}}, 1, 3));
  const Feedback three = Capture(d, ex);
  // Three prisms of 8 wall triangles plus 4 cap triangles each.
  EXPECT_EQ(three.triangles, 3 * 12);
  float low = 1e9f, high = -1e9f;
  // Corners hold x, y, depth triples, so stepping by 3 visits every x.
  for (size_t k = 0; k < three.corners.size(); k += 3) low = std::min(low, three.corners[k]), high = std::max(high, three.corners[k]);
  // Positions at ±300 plus the half side of 20 give an extent of ±320.
  EXPECT_NEAR(low, -320, 0.5);
  EXPECT_NEAR(high, 320, 0.5);

  const int rv = d.Placed(kRevolve, 4);
  // Three profile points make 2 segments. With shorts[0] left as set at creation, the count below
  // implies 40 steps, each segment step being a quad of 2 triangles.
  Connect(d, rv, 3, AddArray(d, {{50, 50, 50}, {-50, 0, 50}}, 1, 3));
  EXPECT_EQ(Capture(d, rv).triangles, 2 * 40 * 2);
}

TEST(ArrayShapes, CountsAndChoicesFromFilesAreHeldToTheirLimits) {
  Desk3D d;
  const int rv = d.Placed(kRevolve, 4);
  // Two profile points form one segment, so each step adds 2 triangles.
  Connect(d, rv, 3, AddArray(d, {{50, 50}, {-50, 50}}, 1, 2));
  struct Case {
    int steps, axis, triangles;
  };
  // As the cases show, step counts below 3 or far above the range draw 40 steps (80 triangles),
  // while 3 steps draw 6. Axis values outside 0 to 2 draw nothing.
  for (const Case& c : {Case{40, 1, 80}, Case{3, 0, 6}, Case{2, 2, 80}, Case{-5, 2, 80}, Case{32767, 1, 80},
                        Case{12, 3, 0}, Case{12, -1, 0}}) {
    // For a revolution, shorts[0] holds the steps and shorts[2] the axis.
    d[rv].shorts[0] = static_cast<int16_t>(c.steps);
    d[rv].shorts[2] = static_cast<int16_t>(c.axis);
    EXPECT_EQ(Capture(d, rv).triangles, c.triangles) << c.steps << " steps, axis " << c.axis;
  }
  // A height field with an axis beyond Z, a blob sheet with every line mode.
  const int sf = d.Placed(kSurface, 6);
  // A 3 x 2 field has (3 - 1) x (2 - 1) = 2 cells, each drawn as 2 triangles.
  Connect(d, sf, 5, AddArray(d, {{0, 0, 0, 0, 0, 0}}, 2, 3, 2));
  EXPECT_EQ(Capture(d, sf).triangles, 2 * 2);
  // shorts[1] is the surface's axis, as the dialog test also shows.
  d[sf].shorts[1] = 9;
  EXPECT_EQ(Capture(d, sf).triangles, 0);
  const int bl = d.Placed(kBlob, 7);
  // A 2 x 3 grid of points: three rows of two points give 3 segments, and two columns of three
  // points give 2 x 2 segments.
  Connect(d, bl, 6, AddArray(d, {{0, 1, 0, 1, 0, 1}, {0, 0, 1, 1, 2, 2}, {0, 0, 0, 0, 0, 0}}, 2, 2, 3));
  // choice2 is the line width, as the dialog test shows.
  d[bl].choice2 = 1;
  // Line mode 0 draws both directions, 1 only the three short lines, 2 only the two columns, and 3
  // none.
  const int lines[4] = {2 * 2 + 3 * 1, 3 * 1, 2 * 2, 0};
  for (int mode = 0; mode < 4; ++mode) {
    d[bl].shorts[0] = static_cast<int16_t>(mode);
    EXPECT_EQ(Capture(d, bl).segments, lines[mode]) << mode;
  }
}

// Each bad array still gives the part a value, yet it draws nothing and posts no message.
TEST(ArrayShapes, ArraysOfTheWrongMakeDrawNothingSilently) {
  Desk3D d;
  xvt_test_clear_messages();
  struct Case {
    int type, transformPin, pin;
    std::vector<std::vector<double>> values;
    int dims, s0, s1;
  };
  // NOVALUE stands in one profile value to make a parameter incomplete.
  const double nv = NOVALUE;
  const Case cases[] = {
      {kExtrude, 6, 4, {{0, 1, 1}}, 1, 3, 0},                           // one parameter
      {kExtrude, 6, 4, {{0, 10, 10, 0}, {0, 0, nv, 0}}, 1, 4, 0},       // a missing value
      {kRevolve, 4, 3, {{1, 2}, {3, 4}, {5, 6}}, 1, 2, 0},              // three parameters
      {kSurface, 6, 5, {{0, 0, 0, 0}}, 1, 4, 0},                        // one dimension
      {kSurface, 6, 5, {{0, 0, 0}, {0, 0, 0}}, 2, 3, 1},                // a side of 1, two parameters
      {kBlob, 7, 6, {{0, 1}, {0, 1}}, 1, 2, 0},                         // two parameters
      {kBlob, 7, 6, {{0}, {0}, {0}}, 1, 1, 0},                          // one point
  };
  for (const Case& c : cases) {
    // Every case gets its own part on one shared desk.
    const int i = d.Placed(c.type, c.transformPin);
    Connect(d, i, c.pin, AddArray(d, c.values, c.dims, c.s0, c.s1));
    EXPECT_EQ(d[i].hasValue, 1);
    const Feedback f = Capture(d, i);
    EXPECT_EQ(f.triangles + f.segments, 0) << d[i].type;
  }
  // The bender: a scale array of another length, a twist of two parameters,
  // a section of two points.
  const int path = AddArray(d, {{0, 0, 0}, {0, 0, 0}, {0, 50, 100}}, 1, 3);
  const int section = AddArray(d, Square(10), 1, 5);
  const int bn = d.Placed(kBender, 8);
  Connect(d, bn, 4, section);
  Connect(d, bn, 5, path);
  // 2 path segments x 4 section sides x 2 triangles = 16.
  EXPECT_EQ(Capture(d, bn).triangles, 2 * 4 * 2);
  // A scale array on pin 6 must have as many points as the path; 2 against 3 draws nothing.
  Connect(d, bn, 6, AddArray(d, {{1, 2}}, 1, 2));
  EXPECT_EQ(Capture(d, bn).triangles, 0);
  Connect(d, bn, 6, AddArray(d, {{1, 2, 3}}, 1, 3));
  EXPECT_GT(Capture(d, bn).triangles, 0);
  // A twist on pin 7 must be one parameter; an array of two draws nothing until one of one
  // parameter replaces it.
  Connect(d, bn, 7, AddArray(d, {{1, 2, 3}, {1, 2, 3}}, 1, 3));
  EXPECT_EQ(Capture(d, bn).triangles, 0);
  Connect(d, bn, 7, AddArray(d, {{0, 0.1, 0.2}}, 1, 3));
  EXPECT_GT(Capture(d, bn).triangles, 0);
  // A two-point section has no closed outline, so the bender draws nothing.
  Connect(d, bn, 4, AddArray(d, {{0, 1}, {0, 1}}, 1, 2));
  EXPECT_EQ(Capture(d, bn).triangles, 0);
  // None of the refusals above posted a message.
  EXPECT_TRUE(xvt_test_messages().empty());
}

// For each type: value pins fall back to their defaults, and the part has no value until the
// transform and the required arrays are all driven.
TEST(ArrayShapes, RequiredPinsAndTheDefaultsOfTheOthers) {
  struct Case {
    int type, transformPin;
    std::vector<int> required;
    std::vector<double> defaults;  // of the value pins, NAN for a required one
  };
  const Case cases[] = {
      {kExtrude, 6, {4}, {-1, 0, 0, 0, NAN, 100}},
      {kRevolve, 4, {3}, {0, 0, 0, NAN}},
      {kBender, 8, {4, 5}, {-1, 0, 0, 0, NAN, NAN, 1, 0}},
      {kSurface, 6, {5}, {0, 0, 0, 100, 100, NAN}},
      {kBlob, 7, {6}, {0, 0, 0, 1, 1, 1, NAN}},
      {kVector, 7, {}, {-1, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Desk3D d;
    const int i = d.Create(c.type);
    // The transform is always the last pin.
    EXPECT_EQ(d[i].terminalCount, c.transformPin + 1);
    // Every value pin is first set to 77. A pin that reads its default afterwards was rewritten by
    // Propagate.
    for (int k = 0; k < c.transformPin; ++k) d[i].term[k].value = 77.0;
    d.Propagate(i);
    EXPECT_EQ(d[i].hasValue, 0);  // no transform
    for (int k = 0; k < c.transformPin; ++k)
      if (!std::isnan(c.defaults[k])) {
        EXPECT_EQ(d[i].term[k].value, c.defaults[k]) << k;
      }
    Connect(d, i, c.transformPin, d.AddSource(0.0));
    // The vector has no required pins, so the transform alone is enough for it.
    EXPECT_EQ(d[i].hasValue, c.required.empty() ? 1 : 0);
    // Each required pin gets three points of three parameters.
    for (int pin : c.required) Connect(d, i, pin, AddArray(d, {{0, 1, 0}, {0, 0, 1}, {0, 0, 0}}, 1, 3));
    EXPECT_EQ(d[i].hasValue, 1);
    // An undriven transform again: nothing.
    d[i].term[c.transformPin].driven = 0;
    d.Propagate(i);
    EXPECT_EQ(d[i].hasValue, 0);
  }
}

// Layout around a part created at (300, 300): body edges, the first pin, the transform pin and a
// 16-pixel pin pitch.
TEST(ArrayShapes, BodiesAndPinsOnTheWorkspace) {
  struct Case {
    int type, bodyTop, bodyBottom, firstPinTop, transformTop;
  };
  for (const Case& c : {Case{kExtrude, -85, 60, -45, 60}, Case{kRevolve, -65, 40, -29, 40},
                        Case{kBender, -100, 75, -61, 75}, Case{kSurface, -74, 60, -45, 60},
                        Case{kBlob, -82, 68, -53, 68}, Case{kVector, -74, 60, -53, 60}}) {
    SCOPED_TRACE(c.type);
    Desk3D d;
    const int i = d.Create(c.type, 300, 300);
    PartClassOf(c.type).Draw(d.win(), i, nullptr);
    const Part& p = d[i];
    EXPECT_EQ(p.bodyRect.top, 300 + c.bodyTop);
    EXPECT_EQ(p.bodyRect.bottom, 300 + c.bodyBottom);
    EXPECT_EQ(p.bodyRect.left, 270);
    EXPECT_EQ(p.pinRect[0].top, 300 + c.firstPinTop);
    EXPECT_EQ(p.pinRect[0].left, 260);
    const int last = p.terminalCount - 1;
    EXPECT_EQ(p.pinRect[last].top, 300 + c.transformTop);
    EXPECT_EQ(p.pinRect[last].left, 295);
    // Only pins before the last are checked for the 16 step, because the transform pin sits apart
    // at the body's bottom.
    for (int k = 1; k < last; ++k) EXPECT_EQ(p.pinRect[k].top - p.pinRect[k - 1].top, 16);
    EXPECT_EQ(PartClassOf(c.type).HitTest(d.win(), i, PNT{300, 300}), 1);
    // The point 35 below the centre lies inside every bodyRect (the smallest bottom is +40), yet
    // it does not hit.
    EXPECT_EQ(PartClassOf(c.type).HitTest(d.win(), i, PNT{300, 335}), 0);
  }
}

// Golden scenes, one per type, under the View's own camera.
void Sweeps(Desk3D& d, int type) {
  switch (type) {
    case kExtrude: {
      // A concave L, capped, with black edges.
      const int i = d.Placed(kExtrude, 6);
      // A seven-point closed L, concave at (0, 0).
      Connect(d, i, 4, AddArray(d, {{-60, -60, 60, 60, 0, 0, -60}, {-60, 60, 60, 0, 0, -60, -60}}, 1, 7));
      // Depth 25 replaces the default of 100.
      d.Drive(i, 5, 25.0);
      d[i].shorts[0] = 1;
      d[i].choice2 = 1;
      break;
    }
    case kRevolve: {
      const int i = d.Placed(kRevolve, 4);
      Connect(d, i, 3, AddArray(d, {{0, 40, 55, 30, 25, 45}, {60, 60, 20, -10, -40, -60}}, 1, 6));
      d[i].shorts[0] = 24;
      // For a revolution, shorts[1] holds the end caps and shorts[2] the axis.
      d[i].shorts[1] = 1;
      d[i].shorts[2] = 1;
      break;
    }
    case kBender: {
      std::vector<std::vector<double>> path(3), twist(1);
      // Thirteen points from a = 0 to π/2 in steps of π/24. They trace a quarter circle of radius
      // 80 centred at (-40, -40), rising 5 per point to z = 60, and the twist follows the angle.
      for (int k = 0; k <= 12; ++k) {
        const double a = k * M_PI / 24;
        path[0].push_back(80 * std::cos(a) - 40);
        path[1].push_back(80 * std::sin(a) - 40);
        path[2].push_back(k * 5.0);
        twist[0].push_back(a);
      }
      const int i = d.Placed(kBender, 8);
      Connect(d, i, 4, AddArray(d, Square(15), 1, 5));
      Connect(d, i, 5, AddArray(d, path, 1, 13));
      Connect(d, i, 7, AddArray(d, twist, 1, 13));
      d[i].shorts[0] = 1;
      break;
    }
    case kSurface: {
      std::vector<std::vector<double>> h(1);
      // A 9 x 9 bump of peak 40 at cell (4, 4), falling to 40·e^(-1/6) one cell away.
      for (int j = 0; j < 9; ++j)
        for (int k = 0; k < 9; ++k) h[0].push_back(40 * std::exp(-((k - 4) * (k - 4) + (j - 4) * (j - 4)) / 6.0));
      const int i = d.Placed(kSurface, 6);
      Connect(d, i, 5, AddArray(d, h, 2, 9, 9));
      d.Drive(i, 3, 160.0);
      d.Drive(i, 4, 160.0);
      d[i].choice2 = 1;
      break;
    }
    case kBlob: {
      std::vector<std::vector<double>> p(3);
      // Nine latitudes from -π/2 to π/2 by 17 longitudes from 0 to 2π. The first and last columns
      // coincide, closing a sphere of radius 70.
      for (int j = 0; j < 17; ++j)
        for (int k = 0; k < 9; ++k) {
          const double lat = -M_PI / 2 + k * M_PI / 8, lon = j * M_PI / 8;
          p[0].push_back(70 * std::cos(lat) * std::cos(lon));
          p[1].push_back(70 * std::cos(lat) * std::sin(lon));
          p[2].push_back(70 * std::sin(lat));
        }
      const int i = d.Placed(kBlob, 7);
      Connect(d, i, 6, AddArray(d, p, 2, 9, 17));
      // Pin 5 gets 0.5 in place of its default of 1.
      d.Drive(i, 5, 0.5);
      break;
    }
    case kVector: {
      const int i = d.Placed(kVector, 7);
      // Pins 4, 5 and 6 each give one coordinate for four vectors. Pin 0 gives a four-value array.
      Connect(d, i, 4, AddArray(d, {{100, 0, 0, 70}}, 1, 4));
      Connect(d, i, 5, AddArray(d, {{0, 100, 0, 70}}, 1, 4));
      Connect(d, i, 6, AddArray(d, {{0, 0, 100, 70}}, 1, 4));
      Connect(d, i, 0, AddArray(d, {{-1, 0x00FF00, 255, 0xFFFF00}}, 1, 4));
      d[i].choice2 = 2;
      break;
    }
  }
}

TEST(ArrayShapes, EveryTypeMatchesItsGolden) {
  const std::pair<int, const char*> cases[] = {{kExtrude, "array_extrusion"}, {kRevolve, "array_revolution"},
                                                {kBender, "array_bender"},    {kSurface, "surface"},
                                                {kBlob, "blob"},              {kVector, "vector"}};
  // A fresh desk per golden keeps each scene apart; why carries the mismatch explanation.
  for (const auto& [type, golden] : cases) {
    Desk3D d;
    Sweeps(d, type);
    const Picture3D pic = d.Render();
    std::string why;
    EXPECT_TRUE(vxtest::MatchesGolden3D(pic, golden, &why)) << why;
  }
}

struct DialogCase {
  // resource is the dialog id the script is queued for. prefix starts every settings key the
  // dialog writes.
  int type, resource;
  const char* prefix;
  int fill, caps, line, steps, axis, mode;  // control ids, 0 for none
  // capsWritten tells whether END_CAPS reaches the settings; for the revolution it stays 0.
  bool capsWritten;
};

TEST(ArrayShapeDialogs, OkCancelAndDeleteWithTheSettingsWritten) {
  const DialogCase cases[] = {
      {kExtrude, 2374, "THREEDARRAYEXTRUDE_", 11, 14, 22, 0, 0, 0, true},
      {kRevolve, 2466, "THREEDARRAYREVOLVE_", 41, 44, 52, 32, 62, 0, false},
      {kBender, 2904, "THREEDARRAYBENDER_", 11, 14, 22, 0, 0, 0, true},
      {kSurface, 2564, "THREEDSURFACE_", 31, 0, 42, 0, 62, 0, false},
      {kBlob, 2524, "THREEDBLOB_", 31, 0, 42, 0, 0, 56, false},
  };
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.prefix);
    Desk3D d;
    const int i = d.Create(c.type);
    const std::string p = c.prefix;
    XvtDlgScript ok;
    // The width field sits at the line checkbox id + 4.
    ok.Check(c.line, true).Text(c.line + 4, "4");
    if (c.caps) ok.Check(c.caps, true);
    if (c.steps) ok.Text(c.steps, "7");
    if (c.axis) ok.Choose(c.axis, 2);
    if (c.mode) ok.Choose(c.mode, 1);
    // The script is queued before Dialog runs. Press(1) is OK, 2 is Cancel and 3 is Delete.
    xvt_test_script_dialog(c.resource, ok.Press(1));
    EXPECT_EQ(PartClassOf(c.type).Dialog(d.win(), i), 1);
    EXPECT_EQ(d[i].choice2, 4);
    EXPECT_EQ(d[i].choice, 1);
    EXPECT_EQ(SettingsGetInt((p + "LINE_WIDTH").c_str(), 0), 4);
    EXPECT_NE(d.folder.ReadFile("userset.dat").find(p + "LINE_WIDTH"), std::string::npos);
    if (c.caps) {
      // End caps live in shorts[1] for a revolution and in shorts[0] otherwise.
      const int capsShort = c.type == kRevolve ? 1 : 0;
      EXPECT_EQ(d[i].shorts[capsShort], 1);
      EXPECT_EQ(SettingsGetInt((p + "END_CAPS").c_str(), 0), c.capsWritten ? 1 : 0);
    }
    if (c.steps) {
      EXPECT_EQ(d[i].shorts[0], 7);
    }
    if (c.axis) {
      // The axis lives in shorts[2] for a revolution and in shorts[1] for a surface.
      EXPECT_EQ(d[i].shorts[c.type == kRevolve ? 2 : 1], 2);
      EXPECT_EQ(SettingsGetInt((p + "AXIS").c_str(), 0), 2);
    }
    if (c.mode) {
      EXPECT_EQ(d[i].shorts[0], 1);
    }
    // A new part starts from the stored settings (a revolution from 40 steps).
    const int next = d.Create(c.type);
    EXPECT_EQ(d[next].choice2, 4);
    if (c.steps) {
      EXPECT_EQ(d[next].shorts[0], 40);
    }
    if (c.mode) {
      EXPECT_EQ(d[next].shorts[0], 0);
    }

    // Nothing drawn, a width out of range or steps out of range keep OK
    // disabled; Cancel changes nothing.
    xvt_test_script_dialog(c.resource, XvtDlgScript().Check(c.fill, false).Check(c.line, false).Press(1));
    EXPECT_EQ(PartClassOf(c.type).Dialog(d.win(), next), 0);
    EXPECT_EQ(xvt_test_dialogs().back().refused_steps, 1);
    // Widths 0 and 11 fall outside 1 to 10.
    for (const char* width : {"0", "11"}) {
      xvt_test_script_dialog(c.resource, XvtDlgScript().Text(c.line + 4, width).Press(1));
      EXPECT_EQ(PartClassOf(c.type).Dialog(d.win(), next), 0);
      EXPECT_EQ(xvt_test_dialogs().back().refused_steps, 1);
    }
    if (c.steps)
      for (const char* steps : {"2", "41"}) {
        xvt_test_script_dialog(c.resource, XvtDlgScript().Text(c.steps, steps).Press(1));
        EXPECT_EQ(PartClassOf(c.type).Dialog(d.win(), next), 0);
        EXPECT_EQ(xvt_test_dialogs().back().refused_steps, 1);
      }
    xvt_test_script_dialog(c.resource, XvtDlgScript().Check(c.fill, false).Press(2));
    EXPECT_EQ(PartClassOf(c.type).Dialog(d.win(), next), 0);
    EXPECT_EQ(d[next].choice, 1);

    const int before = d.ws.partCount;
    xvt_test_script_dialog(c.resource, XvtDlgScript().Press(3));
    EXPECT_EQ(PartClassOf(c.type).Dialog(d.win(), next), 1);
    // Delete returns 1 and removes exactly one part.
    EXPECT_EQ(d.ws.partCount, before - 1);
  }
}

TEST(ArrayShapeDialogs, TheVectorHoldsItsWidthToOneToTen) {
  Desk3D d;
  const int i = d.Create(kVector);
  EXPECT_EQ(d[i].choice, 1);
  EXPECT_EQ(d[i].choice2, 1);
  EXPECT_EQ(d[i].colors[0], 0x0BFFFFFF);
  struct Case {
    const char* typed;
    int width;
  };
  // Unlike the other dialogs, the vector clamps the width instead of refusing it: 0 becomes 1 and
  // 25 becomes 10.
  for (const Case& c : {Case{"0", 1}, Case{"25", 10}, Case{"6", 6}}) {
    // Control 22 is the width and control 31 the arrow checkbox. Unchecking the arrow gives choice
    // 0 and stores arrow enable as 0.
    xvt_test_script_dialog(8634, XvtDlgScript().Text(22, c.typed).Check(31, false).Press(1));
    EXPECT_EQ(PartClassOf(kVector).Dialog(d.win(), i), 1);
    EXPECT_EQ(d[i].choice2, c.width);
    EXPECT_EQ(d[i].choice, 0);
    EXPECT_EQ(SettingsGetInt("VECTOR_3D_WIDTH", 0), c.width);
    EXPECT_EQ(SettingsGetInt("VECTOR_3D_ARROW_ENABLE", 1), 0);
  }
  // A new vector starts from the last width stored, 6.
  EXPECT_EQ(d[d.Create(kVector)].choice2, 6);
  // Cancel leaves the width at 6 even though 3 was typed.
  xvt_test_script_dialog(8634, XvtDlgScript().Text(22, "3").Check(31, true).Press(2));
  EXPECT_EQ(PartClassOf(kVector).Dialog(d.win(), i), 0);
  EXPECT_EQ(d[i].choice2, 6);
  const int before = d.ws.partCount;
  xvt_test_script_dialog(8634, XvtDlgScript().Press(3));
  EXPECT_EQ(PartClassOf(kVector).Dialog(d.win(), i), 1);
  EXPECT_EQ(d.ws.partCount, before - 1);
}

TEST(ArrayShapeFiles, EveryTypeSavesAndReloadsByteExact) {
  Desk3D d;
  int x = 100;
  for (int t : {kExtrude, kRevolve, kBender, kSurface, kBlob, kVector}) {
    const int i = d.Create(t, x, 200);
    x += 120;
    // Short values derived from the type differ between types: kExtrude, 293, gets 3 and 2.
    d[i].shorts[0] = static_cast<int16_t>(t % 5);
    d[i].shorts[1] = static_cast<int16_t>(t % 3);
    d[i].shorts[2] = 2;
    d[i].colors[1] = 0x01123456;
    d[i].choice2 = 3;
  }
  // The circuit is rebuilt before it is written.
  RebuildCircuit(d.win());
  const std::string a = (d.folder.path() / "a.cct").string();
  ASSERT_TRUE(WriteCircuitFile(a.c_str(), &d.ws));
  const std::string text = d.folder.ReadFile("a.cct");
  for (const char* symbol :
       {"THREEDARRAYEXTRUDE", "THREEDARRAYREVOLVE", "THREEDARRAYBENDER", "THREEDSURFACE", "THREEDBLOB", "THREEDVECTOR"})
    EXPECT_NE(text.find(symbol), std::string::npos) << symbol;
  Workspace other{};
  View2DSettings views{};
  // The file is read into a separate workspace, so the comparison is between two independent
  // copies.
  ASSERT_TRUE(OpenCircuitFile(a.c_str(), &other.parts, &other.partCount, &other.capacity, &other, 0, 1, &views, 0, 1));
  ASSERT_EQ(other.partCount, d.ws.partCount);
  for (int i = 0; i < other.partCount; ++i) {
    EXPECT_EQ(other.parts[i].type, d[i].type);
    EXPECT_EQ(other.parts[i].shorts[0], d[i].shorts[0]);
    EXPECT_EQ(other.parts[i].terminalCount, d[i].terminalCount);
  }
  const std::string b = (d.folder.path() / "b.cct").string();
  ASSERT_TRUE(WriteCircuitFile(b.c_str(), &other));
  // Writing the reloaded copy must reproduce the first file byte for byte.
  EXPECT_EQ(d.folder.ReadFile("b.cct"), text);
  // Capacity 0 shrinks the other workspace's part storage before it goes out of scope.
  SetPartsCapacity(&other.parts, &other.capacity, 0);
}

}  // namespace
