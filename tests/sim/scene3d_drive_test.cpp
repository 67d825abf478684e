// A car driven by its saved circuit along a road, seen in the 3D View: the
// View renders once for each tick in which the car moved or changed its
// lamps and not otherwise,
// shows the car's front lamps, and draws it where it stands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "sim/car_fixture.h"
#include "view3d/gl_offscreen.h"
#include "view3d/scene3d.h"
#include "view3d/view3d.h"

namespace {

class SceneDrive : public cartest::CarTest {};

// What the 3D car shows: point, heading, wheels and lamps (pins 2 to 4).
struct Seen {
  int x, y;
  double heading, steer, brakes, forward, back;
  bool operator==(const Seen&) const = default;
};
Seen SeenOf(const Part& p) {
  return Seen{p.x[0], p.y[0], p.setting, p.state[CAR_STEER_ANGLE], p.term[2].value, p.term[3].value, p.term[4].value};
}

TEST_F(SceneDrive, TheViewFollowsADrivingCarOnceATick) {
  ws.canvasWidth = ws.canvasHeight = 2000;  // scene origin at canvas (1000, 1000)
  WriteHeld(SIM_DIGITAL_CAR_TEMPLATE, "forward.cct", {{3, 5.0}});
  Road({{700, 1000}, {1500, 1000}}, 30.0);
  const int c = PlaceCar(SIM_DIGITAL_CAR_ICON, 0, 800, 1000, 3.141592653589793 / 2);
  ASSERT_GE(c, 0);
  Run();
  View3DResetForTests();
  Open3DView(win);
  ASSERT_NE(View3DRuntimeGet().window, nullptr) << "no offscreen OpenGL";
  Render3DView();
  View3DRuntime& rt = View3DRuntimeGet();
  const uint64_t start = rt.renderCount;
  int changed = 0;
  for (int k = 0; k < 40; ++k) {
    const Seen before = SeenOf(P(c));
    const uint64_t renders = rt.renderCount;
    Tick(0.1);
    const Seen after = SeenOf(P(c));
    EXPECT_EQ(rt.renderCount - renders, before == after ? 0u : 1u) << "tick " << k;
    changed += !(before == after);
  }
  EXPECT_GT(P(c).x[0], 810);  // it drove east
  EXPECT_EQ(rt.renderCount - start, static_cast<uint64_t>(changed));
  EXPECT_EQ(CarLampFlags(P(c)), static_cast<unsigned>(CAR_LAMP_FRONT));

  // From above, the red body is centred where the car stands: about 0.4
  // pixels per unit at the roof's depth in a 200-pixel picture.
  View3DStateGet().xAngle = 0.0;
  View3DStateGet().yAngle = 0.0;
  ASSERT_TRUE(GLOffscreenBegin(200, 200));
  Render3DScene(ws.parts, ws.partCount, 200, 200, &ws);
  std::vector<uint8_t> rgb;
  GLOffscreenReadRgb(200, 200, &rgb);
  double sx = 0, sy = 0, n = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * 200 + x) * 3];
      if (p[0] > 100 && p[1] < 40 && p[2] < 40) sx += x, sy += y, n += 1;
    }
  ASSERT_GT(n, 20);
  EXPECT_NEAR(sx / n, 100.0 + (P(c).x[0] - 1000) * 100.0 / 250.0, 2.5);
  EXPECT_NEAR(sy / n, 100.0, 2.5);
  View3DResetForTests();
}

}  // namespace
