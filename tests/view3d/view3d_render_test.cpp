// The render pass on the offscreen context: a unit cube under a known camera
// covers a known pixel box, lights move the shading of a known pixel, the
// engine draws once per matrix and per array element, and golden pictures
// of every solid, the axis, the labelled point and the part lights.
#include <gtest/gtest.h>

#include "arrays/array_shape.h"
#include "arrays/element_access.h"
#include "arrays/shape_engines.h"
#include "support/geometry.h"
#include "view3d_fixture.h"

namespace {

using vxtest::Desk3D;
using vxtest::Picture3D;

constexpr uint32_t kBlack = 0x000000u;

void TopView() {
  View3DStateGet().xAngle = 0.0;
  View3DStateGet().yAngle = 0.0;
}

// Columns of row y that are not background.
int LitRun(const Picture3D& pic, int y, int* first) {
  int n = 0;
  *first = -1;
  for (int x = 0; x < pic.width; ++x)
    if (pic.At(x, y) != kBlack) {
      if (*first < 0) *first = x;
      ++n;
    }
  return n;
}

TEST(Render3D, UnitCubeFromAboveCoversTheProjectedBox) {
  Desk3D d;
  ASSERT_TRUE(GLOffscreenBegin(256, 256)) << "no offscreen OpenGL";
  TopView();
  const int cube = d.Placed(THREEDCUBE_TYPE, 7);
  EXPECT_EQ(d[cube].hasValue, 1);
  const Picture3D pic = d.Render(256, 256);
  EXPECT_EQ(d[cube].term[7].value, VIEW3D_IDENTITY_ID);  // 0.0 became the identity
  // The face at z = 50 lies 590 from the eye; the near plane (320) is 256
  // pixels for 256 units: half a side is 50 x 320 / 590 = 27.1 pixels.
  int first = 0;
  EXPECT_NEAR(LitRun(pic, 128, &first), 54, 1);
  EXPECT_NEAR(first, 101, 1);
  for (int y : {102, 128, 153}) EXPECT_NE(pic.At(128, y), kBlack) << y;
  for (int y : {98, 158}) EXPECT_EQ(pic.At(128, y), kBlack) << y;
  // White under the main light (1, 1, 1): ambient 0.2 plus 1 / sqrt(3).
  const uint32_t c = pic.At(128, 128);
  EXPECT_NEAR(static_cast<int>(c & 0xFF), 198, 3);
  EXPECT_EQ(c & 0xFF, (c >> 16) & 0xFF);
}

TEST(Render3D, TheMainLightAndPartLightsMoveTheShading) {
  Desk3D d;
  TopView();
  d.Placed(THREEDCUBE_TYPE, 7);
  const int before = d.Render().Brightness(80, 80);
  // Straight down the z axis the top face takes the whole light.
  SetMainLight(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f);
  ApplyMainLight();
  const int straight = d.Render().Brightness(80, 80);
  EXPECT_GT(straight, before + 100);
  EXPECT_FLOAT_EQ(static_cast<float>(SettingsGetFloat("VIEW_LIGHT_DIRECTION_Z", 0.0)), 1.0f);

  // Main light off: a directional 3D Light from +z lights the face red only.
  SetMainLight(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
  const uint32_t dark = d.Render().At(80, 80);
  double m[16];
  SetIdentity4x4(m);
  m[11] = 100.0;
  const char codes[1] = {'D'};
  const int holder = d.AddSource(0.0);
  ASSERT_TRUE(ArrayNewPartArray3(d.ws.parts, holder, 0, 1, 2, 4, 4, 0, codes));
  ASSERT_TRUE(ArraySetMatrix(d[holder].arraySlots[0], 4, m));
  d[holder].term[0].value = d[holder].arraySlots[0];
  const int light = d.Create(THREEDLIGHT_TYPE);
  d.Wire(light, 3, holder);
  d.Drive(light, 0, 2.0);  // clamped to 1
  d.Propagate(light);
  EXPECT_EQ(d[light].hasValue, 1);
  const uint32_t lit = d.Render().At(80, 80);
  EXPECT_GT((lit >> 16) & 0xFF, ((dark >> 16) & 0xFF) + 150);
  EXPECT_EQ(lit & 0xFF, dark & 0xFF);
}

TEST(Render3D, AStackOfMatricesAndArrayInputsDrawOneSolidEach) {
  Desk3D d;
  TopView();
  // Three matrices moving a small cube to x = -60, 0, 60.
  const int holder = d.AddArraySource(3, 4, 4, 3);
  ASSERT_GE(holder, 0);
  for (int k = 0; k < 3; ++k) {
    double m[16];
    SetIdentity4x4(m);
    m[3] = -60.0 + 60.0 * k;
    for (int e = 0; e < 16; ++e) ArraySetValue(ArrayIndexOf(d[holder].arraySlots[0]), 16 * k + e, 0, m[e]);
  }
  const int cube = d.Create(THREEDCUBE_TYPE);
  d.Wire(cube, 7, holder);
  d.Drive(cube, 4, 20.0);
  d.Drive(cube, 5, 20.0);
  d.Drive(cube, 6, 20.0);
  const Picture3D pic = d.Render();
  int lit = 0;
  for (int dx : {-60, 0, 60}) lit += pic.At(80 + dx * 80 * 320 / 630 / 128, 80) != kBlack;
  EXPECT_EQ(lit, 3);
}

TEST(Render3D, AnArrayInputDrawsOneSolidPerElementSkippingNoValue) {
  Desk3D e;
  TopView();
  const char codes[1] = {'D'};
  const int xs = e.AddSource(0.0);
  ASSERT_TRUE(ArrayNewPartArray3(e.ws.parts, xs, 0, 1, 1, 3, 0, 0, codes));
  const int t = ArrayIndexOf(e[xs].arraySlots[0]);
  ArraySetValue(t, 0, 0, -60.0);
  ArraySetValue(t, 1, 0, NOVALUE);
  ArraySetValue(t, 2, 0, 60.0);
  e[xs].term[0].value = e[xs].arraySlots[0];
  const int c2 = e.Placed(THREEDCUBE_TYPE, 7);
  e.Wire(c2, 1, xs);
  e.Drive(c2, 4, 20.0);
  const Picture3D pic = e.Render();
  // x = 60 lies 60 x 320 / 590 units out, 0.625 pixels per unit.
  EXPECT_NE(pic.At(80 - 20, 80), kBlack);
  EXPECT_EQ(pic.At(80, 80), kBlack);
  EXPECT_NE(pic.At(80 + 20, 80), kBlack);
}

TEST(Render3D, UnconnectedOrBadTransformsDrawNothing) {
  Desk3D d;
  const int cube = d.Create(THREEDCUBE_TYPE);
  d.Propagate(cube);
  EXPECT_EQ(d[cube].hasValue, 0);
  const int axis = d.Placed(THREEDAXIS_TYPE, 0, 0.0);  // 0.0 is no matrix for the axis
  EXPECT_EQ(d[axis].hasValue, 1);
  const int sphere = d.Placed(THREEDSPHERE_TYPE, 7, 12.5);  // not an array
  EXPECT_EQ(d[sphere].hasValue, 1);
  const Picture3D pic = d.Render();
  for (int y = 0; y < pic.height; y += 4)
    for (int x = 0; x < pic.width; x += 4) ASSERT_EQ(pic.At(x, y), kBlack) << x << "," << y;
}

struct GoldenCase {
  int type;
  int transformPin;
  int lineWidth;
  const char* golden;
};

TEST(Render3D, EverySolidMatchesItsGolden) {
  const GoldenCase cases[] = {
      {THREEDCUBE_TYPE, 7, 2, "cube"},         {THREEDSPHERE_TYPE, 7, 1, "sphere"},
      {THREEDCONE_TYPE, 7, 1, "cone"},         {THREEDCYLINDER_TYPE, 7, 1, "cylinder"},
      {THREEDTORUS_TYPE, 8, 1, "torus"},       {THREEDAXIS_TYPE, 0, 2, "axis"},
  };
  for (const GoldenCase& c : cases) {
    Desk3D d;
    const int src = d.AddSource(0.0);
    if (c.type == THREEDAXIS_TYPE) {
      const char codes[1] = {'D'};
      double m[16];
      SetIdentity4x4(m);
      ASSERT_TRUE(ArrayNewPartArray3(d.ws.parts, src, 0, 1, 2, 4, 4, 0, codes));
      ArraySetMatrix(d[src].arraySlots[0], 4, m);
      d[src].term[0].value = d[src].arraySlots[0];
    }
    const int i = d.Create(c.type);
    d[i].choice2 = c.lineWidth;
    d.Wire(i, c.transformPin, src);
    d.Propagate(i);
    std::string why;
    EXPECT_TRUE(vxtest::MatchesGolden3D(d.Render(), c.golden, &why)) << why;
  }
}

TEST(Render3D, LabelledPointGolden) {
  Desk3D d;
  TopView();
  const int point = d.Placed(THREEDPOINT_TYPE, 4);
  d[point].choice = 6;
  d[point].choice2 = 1;
  d.Drive(point, 1, -40.0);
  d.Drive(point, 2, 30.0);
  std::string why;
  EXPECT_TRUE(vxtest::MatchesGolden3D(d.Render(), "point_label", &why)) << why;
}

TEST(Render3D, PartLightsGolden) {
  Desk3D e;
  SetMainLight(0.2f, 0.2f, 0.2f, 1.0f, 1.0f, 1.0f);
  e.Placed(THREEDSPHERE_TYPE, 7);
  const int red = e.Placed(THREEDLIGHT_TYPE, 3);  // directional through the origin: no light
  e.Drive(red, 0, 1.0);
  const int spot = e.Create(THREEDLIGHT_TYPE);
  e[spot].choice = 1;  // a point light at (0, 0, 200), blue
  const char codes[1] = {'D'};
  const int holder = e.AddSource(0.0);
  double m[16];
  SetIdentity4x4(m);
  m[3] = 120.0, m[11] = 200.0;
  ASSERT_TRUE(ArrayNewPartArray3(e.ws.parts, holder, 0, 1, 2, 4, 4, 0, codes));
  ArraySetMatrix(e[holder].arraySlots[0], 4, m);
  e[holder].term[0].value = e[holder].arraySlots[0];
  e.Wire(spot, 3, holder);
  e.Drive(spot, 2, 1.0);
  e.Propagate(spot);
  std::string why;
  EXPECT_TRUE(vxtest::MatchesGolden3D(e.Render(), "part_lights", &why)) << why;
}

}  // namespace

namespace {

// Renders the scene again on the same context: kept drawings are reused.
Picture3D RenderAgain(Desk3D& d) {
  Picture3D pic;
  pic.width = pic.height = 160;
  EXPECT_TRUE(GLOffscreenBegin(160, 160));
  Render3DScene(d.ws.parts, d.ws.partCount, 160, 160);
  GLOffscreenReadRgb(160, 160, &pic.rgb);
  return pic;
}

TEST(Render3D, KeptDrawingsFollowPinsSettingsAndArrayContents) {
  Desk3D d;
  TopView();
  const int xs = d.AddArraySource(1, 1);
  ASSERT_GE(xs, 0);
  const int t = ArrayIndexOf(d[xs].arraySlots[0]);
  ArraySetValue(t, 0, 0, -60.0);
  ArrayChanged(t);
  const int cube = d.Placed(THREEDCUBE_TYPE, 7);
  d.Wire(cube, 1, xs);
  d.Drive(cube, 4, 20.0);
  d.Render();  // a fresh context state
  EXPECT_NE(RenderAgain(d).At(60, 80), kBlack);
  EXPECT_NE(RenderAgain(d).At(60, 80), kBlack);  // drawn from the kept list
  // The array changes in place: the same id, new contents.
  ArraySetValue(t, 0, 0, 60.0);
  ArrayChanged(t);
  Picture3D pic = RenderAgain(d);
  EXPECT_EQ(pic.At(60, 80), kBlack);
  EXPECT_NE(pic.At(100, 80), kBlack);
  // A setting: the fill off and no lines draws nothing.
  d[cube].choice = 0;
  pic = RenderAgain(d);
  EXPECT_EQ(pic.At(100, 80), kBlack);
  // Unplugged: nothing.
  d[cube].choice = 1;
  d[cube].hasValue = 0;
  EXPECT_EQ(RenderAgain(d).At(100, 80), kBlack);
}

}  // namespace
