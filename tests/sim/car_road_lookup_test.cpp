// The cars ask roads whether a point is on them and how far it is, several
// times per car and tick; the road answers from runs of samples it can skip.
// The answers must be those of a plain walk over every sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "sim/car_fixture.h"
#include "sim/road.h"

using cartest::CarTest;

namespace {

TEST_F(CarTest, RoadLookupsMatchAWalkOverEverySample) {
  const int r = Road({{200, 3000}, {1500, 2400}, {2600, 3300}, {3900, 2500}, {5200, 3600}, {6400, 2800}, {7600, 3100}});
  const RoadSamples s = RoadPathSamples(P(r), 4);
  ASSERT_GT(s.count, 1000);
  const int half = RoadHalfWidth(P(r));
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> along(0, s.count - 1), off(-60, 60);
  int on = 0;
  for (int n = 0; n < 2000; ++n) {
    const RoadSample& base = s.data[along(rng)];
    const PNT p{static_cast<int>(base.y) + off(rng), static_cast<int>(base.x) + off(rng)};
    double best = 100.0;
    bool near = false;
    for (int k = 0; k < s.count; ++k) {
      const double x = s.data[k].x, y = s.data[k].y;
      best = std::min(best, std::hypot(p.h - x, p.v - y));
      const double tx = std::trunc(x), ty = std::trunc(y);
      if (p.h > tx - half && p.h < tx + half && p.v > ty - half && p.v < ty + half && std::hypot(p.h - x, p.v - y) < half)
        near = true;
    }
    EXPECT_EQ(RoadPathDistance(ws.parts, r, p), best) << p.h << "," << p.v;
    EXPECT_EQ(RoadOnPath(ws.parts, r, p), near) << p.h << "," << p.v;
    on += near;
  }
  EXPECT_GT(on, 200);  // both answers were exercised
  EXPECT_LT(on, 1800);
}

}  // namespace
