// Pictures of the interactive array parts against stored golden pictures.
#include <gtest/gtest.h>

#include <string>

#include "arrays/arraylist.h"
#include "parts/arraymath/array_editor.h"
#include "parts/arraymath/arraymath_fixture.h"

using vxtest::MathDesk;

namespace {

// Renders part i and compares it with the named golden picture over its bounds, widened by 12
// pixels on the top, left and right and by 24 below; a mismatch is explained in why.
bool Matches(MathDesk& d, int i, const char* name, std::string* why) {
  XVT_IMAGE img = d.Render(i);
  const RCT& b = d[i].boundsRect;
  const RCT area{b.top - 12, b.left - 12, b.bottom + 24, b.right + 12};
  const bool ok = vxtest::MatchesGolden(img, area, "tests/parts/arraymath/golden", name, why);
  // The image is freed whatever the comparison gave, so a failing picture leaks nothing.
  xvt_image_destroy(img);
  return ok;
}

// Writes the values in order into elements 0, 1, 2 and so on of one parameter, then marks the
// array changed once; if id names no array, ASSERT_TRUE fails and returns before anything is
// written.
void Fill(double id, int param, std::initializer_list<double> values) {
  int t = -1;
  ASSERT_TRUE(ArrayFind(id, &t));
  int k = 0;
  for (double v : values) ArraySetValue(t, k++, param, v);
  ArrayChanged(t);
}

TEST(InteractiveArrayDrawing, PartsMatchTheirGoldenPictures) {
  std::string why;
  {
    // Two curves, lines and circles, the second selected; a value beyond
    // the range stands on the chart's edge.
    MathDesk d;
    const int e = d.Place(ARRAYEDITOR_TYPE);
    d[e].direction = 2;
    d[e].choice = 3;
    d[e].words[0] = 1;
    d.Run(e);
    Fill(d[e].term[0].value, 0, {-8, -4, 0, 4, 8, 25});
    Fill(d[e].term[0].value, 1, {5, 5, 2, 2, 2, -3});
    EXPECT_TRUE(Matches(d, e, "array_editor_lines_circles", &why)) << why;
  }
  {
    MathDesk d;
    const int g = d.Place(ARRAYGRIDINPUT_TYPE);
    d[g].choice = 4;
    d.Run(g);
    // 1.9 sits just below 2, where a lamp turns from blue to red, so the picture also checks that
    // boundary.
    Fill(d[g].term[0].value, 0, {5, 0, 0, 5, 0, 5, 5, 0, 2, 1.9, 0, 5});
    EXPECT_TRUE(Matches(d, g, "array_grid_input_lamps", &why)) << why;
  }
  {
    // A closed polygon, and connected arrows with a width per point.
    MathDesk d;
    const int a = d.Place(ARRAYGEOMETRY_TYPE);
    d[a].choice = 6;
    d[a].choice2 = 5;
    d.Run(a);
    Fill(d[a].term[0].value, 0, {-8, 0, 8, 4, -4});
    Fill(d[a].term[0].value, 1, {-6, 8, -6, 0, 0});
    EXPECT_TRUE(Matches(d, a, "array_geometry_polygon", &why)) << why;
    const double pen = MathDesk::Make({3}, {{1, 6, 30}});
    const int b = d.Place(ARRAYGEOMETRY_TYPE, {{8, pen}});
    d[b].choice = 8;
    d[b].choice2 = 4;
    d[b].shorts[2] = 1;
    d.Run(b);
    Fill(d[b].term[0].value, 0, {-8, 0, 0, 8});
    Fill(d[b].term[0].value, 1, {-8, -8, 0, 8});
    EXPECT_TRUE(Matches(d, b, "array_geometry_arrows_pens", &why)) << why;
  }
}

}  // namespace
