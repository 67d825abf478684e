// Caps of any outline: the triangles cover exactly what the odd-winding rule
// calls inside (checked against numpy on a grid of sample points), without
// overlaps, for convex, concave, long and self-crossing outlines; a GLU
// error is posted once however often the cap is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/part.h"
#include "testsupport/python_oracle.h"
#include "toolkit/xvt_test.h"
#include "view3d/end_caps.h"
#include "view3d/gl_offscreen.h"

namespace {

struct Outline {
  const char* name;
  std::vector<double> xy;  // x, y pairs
};

// A star of `points` tips, radii 100 and 40, resampled with `between`
// extra points on every edge.
std::vector<double> Star(int points, int between) {
  std::vector<double> corners;
  for (int k = 0; k < 2 * points; ++k) {
    const double a = k * M_PI / points, r = k % 2 ? 40.0 : 100.0;
    corners.push_back(r * std::cos(a));
    corners.push_back(r * std::sin(a));
  }
  std::vector<double> xy;
  const int n = 2 * points;
  for (int k = 0; k < n; ++k) {
    const int k1 = (k + 1) % n;
    for (int b = 0; b <= between; ++b) {
      const double t = static_cast<double>(b) / (between + 1);
      xy.push_back(corners[2 * k] + t * (corners[2 * k1] - corners[2 * k]));
      xy.push_back(corners[2 * k + 1] + t * (corners[2 * k1 + 1] - corners[2 * k + 1]));
    }
  }
  return xy;
}

bool InTriangle(const double* t, double x, double y) {
  auto side = [&](int a, int b) {
    return (t[3 * b] - t[3 * a]) * (y - t[3 * a + 1]) - (t[3 * b + 1] - t[3 * a + 1]) * (x - t[3 * a]);
  };
  const double d0 = side(0, 1), d1 = side(1, 2), d2 = side(2, 0);
  return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
}

TEST(EndCaps, TrianglesCoverTheOddWindingInsideOfAnyOutline) {
  std::vector<double> closedL = {-50, -50, 50, -50, 50, 0, 0, 0, 0, 50, -50, 50, -50, -50};
  const Outline cases[] = {
      {"square", {-50, -50, 50, -50, 50, 50, -50, 50}},
      {"L closed by its first point", closedL},
      {"concave star of 20 points", Star(10, 0)},
      {"the star resampled to 40 points", Star(10, 1)},
      {"a long star of 240 points", Star(12, 9)},
      {"bow tie (crosses itself)", {-80, -60, 80, 60, 80, -60, -80, 60}},
      {"pentagram (crosses itself)", {0, 100, 59, -81, -95, 31, 95, 31, -59, -81}},
  };
  for (const Outline& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.xy.size() / 2);
    std::vector<double> xyz;
    for (int k = 0; k < n; ++k) xyz.insert(xyz.end(), {c.xy[2 * k], c.xy[2 * k + 1], 25.0});
    std::vector<double> tri;
    int error = -1;
    ASSERT_TRUE(TessellateCap(xyz.data(), n, &tri, &error));
    EXPECT_EQ(error, 0);
    ASSERT_FALSE(tri.empty());
    for (size_t k = 2; k < tri.size(); k += 3) EXPECT_NEAR(tri[k], 25.0, 1e-5);  // in the outline's plane
    // Sample points on a 1-unit grid with odd offsets, so that none lies on
    // an edge of the outlines or of their triangles.
    std::ostringstream pts;
    for (double v : c.xy) pts << v << ",";
    const std::vector<double> inside = vxtest::PythonNumbers(
        "import numpy as np\n"
        "p = np.array([" + pts.str() + "]).reshape(-1, 2)\n"
        "X, Y = np.meshgrid(np.arange(-120, 120) + 0.3141, np.arange(-120, 120) + 0.2718, indexing='ij')\n"
        "odd = np.zeros(X.shape, bool)\n"
        "for (x0, y0), (x1, y1) in zip(p, np.roll(p, -1, axis=0)):\n"
        "    c = (y0 > Y) != (y1 > Y)\n"
        "    with np.errstate(divide='ignore', invalid='ignore'):\n"
        "        xc = x0 + (Y - y0) * (x1 - x0) / (y1 - y0)\n"
        "    odd ^= c & (X < xc)\n"
        "print(' '.join(str(int(v)) for v in odd.ravel()))\n");
    ASSERT_EQ(inside.size(), 240u * 240u);
    int wrong = 0, twice = 0, count = 0;
    for (int i = 0; i < 240; ++i)
      for (int j = 0; j < 240; ++j) {
        const double x = -120 + i + 0.3141, y = -120 + j + 0.2718;
        int hits = 0;
        for (size_t t = 0; t + 9 <= tri.size(); t += 9) hits += InTriangle(&tri[t], x, y);
        count += inside[i * 240 + j] != 0;
        wrong += (hits > 0) != (inside[i * 240 + j] != 0);
        twice += hits > 1;
      }
    EXPECT_GT(count, 1000);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(twice, 0);
  }
}

TEST(EndCaps, TooFewOrNonFinitePointsGiveNoCap) {
  std::vector<double> tri = {1, 2, 3};
  const double two[] = {0, 0, 0, 1, 0, 0};
  EXPECT_FALSE(TessellateCap(two, 2, &tri));
  EXPECT_TRUE(tri.empty());
  const double closedTwo[] = {0, 0, 0, 1, 0, 0, 0, 0, 0};  // a closing point does not count
  EXPECT_FALSE(TessellateCap(closedTwo, 3, &tri));
  const double nan[] = {0, 0, 0, 1, 0, 0, 0, NAN, 0};
  EXPECT_FALSE(TessellateCap(nan, 3, &tri));
  EXPECT_TRUE(tri.empty());
}

TEST(EndCaps, AGluErrorIsPostedOnceHoweverOftenTheCapIsDrawn) {
  xvt_test_start();
  ASSERT_TRUE(GLOffscreenBegin(32, 32)) << "no offscreen OpenGL";
  EndCapResetReports();
  xvt_test_clear_messages();
  // A missing value lies beyond what GLU takes as a coordinate.
  const double far[] = {0, 0, 0, 100, 0, 0, 100, NOVALUE, 0, 0, 100, 0};
  const float up[3] = {0, 0, 1};
  std::vector<double> tri;
  int error = 0;
  EXPECT_FALSE(TessellateCap(far, 4, &tri, &error));
  EXPECT_EQ(error, 100155);  // GLU_TESS_COORD_TOO_LARGE
  for (int k = 0; k < 3; ++k) DrawEndCap(far, 4, up);
  const double fine[] = {0, 0, 0, 100, 0, 0, 0, 100, 0};
  EXPECT_TRUE(DrawEndCap(fine, 3, up));
  int posted = 0;
  for (const XvtTestMessage& m : xvt_test_messages())
    if (m.kind == XVT_MSG_ERROR) {
      ++posted;
      EXPECT_EQ(m.text.rfind("error code 100155 is ", 0), 0u) << m.text;
      EXPECT_GT(m.text.size(), std::string("error code 100155 is ").size());
    }
  EXPECT_EQ(posted, 1);
}

}  // namespace
