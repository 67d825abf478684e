// Pictures of the array math parts, against stored golden pictures.
#include <gtest/gtest.h>

#include "arrays/array_shape.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/arraymath_fixture.h"

using vxtest::MathDesk;

namespace {

bool Matches(MathDesk& d, int i, const char* name, std::string* why) {
  XVT_IMAGE img = d.Render(i);
  const RCT& b = d[i].boundsRect;
  const RCT area{b.top - 12, b.left - 12, b.bottom + 24, b.right + 12};
  const bool ok = vxtest::MatchesGolden(img, area, "tests/parts/arraymath/golden", name, why);
  xvt_image_destroy(img);
  return ok;
}

TEST(ArrayMathDrawing, PartsMatchTheirGoldenPictures) {
  MathDesk d;
  struct Case {
    int type;
    int choice;
    const char* name;
  };
  const Case cases[] = {
      {OUTERPRODUCT_TYPE, 3, "outer_product_quotient"}, {MATRIXMULTIPLY_TYPE, 0, "matrix_multiply"},
      {ARRAYLINREGR_TYPE, 1, "linear_regression"},      {ARRAYCHEBYSHEV_TYPE, 2, "chebyshev_integral"},
      {ARRAYMOTORDRIVE_TYPE, 2, "motor_drive"},         {SETDIFFERENCE_TYPE, 1, "set_difference_only_a"},
      {ARRAYINTEGRATE_TYPE, 2, "integrate_x_vs_y"},     {ARRAYDIGITALSPLINE_TYPE, 1, "digital_spline_closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int i = d.Place(c.type);
    d.Drop(i, 300, 300);
    d[i].choice = c.choice;
    std::string why;
    EXPECT_TRUE(Matches(d, i, c.name, &why)) << why;
  }
  // A part with a value: the fit colours its body by Ready.
  const int fit = d.Place(ARRAYPOLYNOMIALFIT_TYPE, {{0, MathDesk::Make({4}, {{1, 2, 3, 5}})}});
  d.Drop(fit, 300, 300);
  d.Run(fit);
  std::string why;
  EXPECT_TRUE(Matches(d, fit, "polynomial_fit_ready", &why)) << why;
  // The spline's output labels: the first coordinate labelled, the second
  // by number, the third missing.
  const double pts = MathDesk::Make({3}, {{0, 1, 2}, {2, 0, 1}});
  ArraySetParameterLabels(pts, "east");
  const int spline = d.Place(ARRAYDOSPLINE_TYPE, {{1, pts}, {0, 1.0}});
  d.Drop(spline, 300, 300);
  d.Run(spline);
  EXPECT_TRUE(Matches(d, spline, "analog_spline_labels", &why)) << why;
}

}  // namespace
