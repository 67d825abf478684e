// The closed shape members beyond the 2D Rectangle: their figures (corner
// lists from the pin values), their pictures in a 2D View with plain and
// array inputs, the point count of the curved members and the 2D Image's
// picture.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "view2d/shape_parts.h"
#include "view2d_fixture.h"

namespace {

using vxtest::ViewDesk;

struct Pt {
  double x, y;
};

// The figure of a member for its pins' unconnected values with some changed.
std::vector<Pt> Figure(int type, std::initializer_list<std::pair<int, double>> pins = {}, int points = 0) {
  const ShapeRow* row = ShapeRowOf(type);
  EXPECT_NE(row, nullptr);
  if (!row) return {};
  double v[SHAPE_MAX_PINS];
  for (int k = 0; k < row->pinCount; ++k) v[k] = row->unconnected[k];
  for (const auto& [pin, value] : pins) v[pin] = value;
  Part p{};
  p.shorts[1] = static_cast<int16_t>(points);
  double pts[SHAPE_MAX_POINTS][2];
  const int n = row->figure(v, p, pts);
  std::vector<Pt> out;
  for (int k = 0; k < n; ++k) out.push_back({pts[k][0], pts[k][1]});
  return out;
}

void ExpectPoints(const std::vector<Pt>& got, std::initializer_list<Pt> want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  size_t k = 0;
  for (const Pt& w : want) {
    EXPECT_NEAR(got[k].x, w.x, 1e-9) << what << " point " << k;
    EXPECT_NEAR(got[k].y, w.y, 1e-9) << what << " point " << k;
    ++k;
  }
}

TEST(ShapeFigures, StraightEdgedMembers) {
  ExpectPoints(Figure(TWODTRIANGLE_TYPE), {{-50, -50}, {0, 50}, {50, -50}, {-50, -50}}, "isosceles");
  ExpectPoints(Figure(TWODTRIANGLE_TYPE, {{6, 1.0}}), {{-50, -50}, {50, 50}, {50, -50}, {-50, -50}},
               "apex over the right corner");
  ExpectPoints(Figure(TRAPEZOID_TYPE, {{6, 0.5}}), {{-50, -50}, {-25, 50}, {25, 50}, {50, -50}, {-50, -50}},
               "inset half");
  ExpectPoints(Figure(TRAPEZOID_TYPE, {{6, 1.0}}), {{-50, -50}, {0, 50}, {0, 50}, {50, -50}, {-50, -50}},
               "inset one is a triangle of five points");
  ExpectPoints(Figure(PARALLELOGRAM_TYPE, {{6, 0.5}}),
               {{-50, -50}, {0, 50}, {100, 50}, {50, -50}, {-50, -50}}, "top shifted by half the width");
  ExpectPoints(Figure(PARALLELOGRAM_TYPE), {{-50, -50}, {-50, 50}, {50, 50}, {50, -50}, {-50, -50}},
               "offset 0 is a rectangle");
}

TEST(ShapeFigures, OvalAndArcPointCounts) {
  const auto oval = Figure(TWODOVAL_TYPE, {}, 20);
  ASSERT_EQ(oval.size(), 21u);
  EXPECT_NEAR(oval[0].x, 0, 1e-9);
  EXPECT_NEAR(oval[0].y, 50, 1e-9);
  EXPECT_NEAR(oval[5].x, 50, 1e-9);  // a quarter turn on: clockwise to the right
  EXPECT_NEAR(oval[20].y, 50, 1e-9);
  EXPECT_EQ(Figure(TWODOVAL_TYPE, {}, 2).size(), 21u);       // below 3 draws 20
  EXPECT_EQ(Figure(TWODOVAL_TYPE, {}, 30000).size(), 101u);  // a file's huge count is limited
  EXPECT_EQ(Figure(TWODARC_TYPE, {}, 30000).size(), 100u);

  const auto arc = Figure(TWODARC_TYPE, {}, 20);
  ASSERT_EQ(arc.size(), 20u);
  EXPECT_NEAR(arc[0].x, 100, 1e-9);
  EXPECT_NEAR(arc[0].y, 0, 1e-9);
  EXPECT_NEAR(arc[19].x, 100 * std::cos(1.0), 1e-9);
  EXPECT_NEAR(arc[19].y, -100 * std::sin(1.0), 1e-9);
  // End 7 is limited to a full turn; start 4 to end -4 sweeps a full turn back.
  for (const auto& pins : {std::initializer_list<std::pair<int, double>>{{7, 7.0}}, {{6, 4.0}, {7, -4.0}}}) {
    const auto full = Figure(TWODARC_TYPE, pins, 20);
    EXPECT_NEAR(full.front().x, full.back().x, 1e-9);
    EXPECT_NEAR(full.front().y, full.back().y, 1e-9);
  }
  const auto dot = Figure(TWODARC_TYPE, {{6, 0.5}, {7, 0.5}}, 20);
  EXPECT_NEAR(dot[0].x, dot[19].x, 1e-12);
}

TEST(ShapeFigures, LensSidesFollowTheRadii) {
  const auto lens = Figure(TWODLENS_TYPE);
  ASSERT_EQ(lens.size(), 25u);
  ExpectPoints({lens[0], lens[11], lens[12], lens[23], lens[24]},
               {{-5, -50}, {-5, 50}, {5, 50}, {5, -50}, {-5, -50}}, "corners");
  double left = 0, right = 0;
  for (const Pt& p : lens) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    EXPECT_NE(p.y, 0.0);  // no sample on the axis
  }
  const double bulge = 100 - std::sqrt(7500.0);
  EXPECT_LT(left, -5 - bulge + 0.2);
  EXPECT_GT(left, -5 - bulge);
  EXPECT_NEAR(right, -left, 1e-9);  // symmetric
  EXPECT_EQ(Figure(TWODLENS_TYPE, {{6, 0.0}, {7, 0.0}}).size(), 5u);
  const auto raised = Figure(TWODLENS_TYPE, {{6, 30.0}, {7, 0.0}});
  ASSERT_EQ(raised.size(), 15u);
  double most = 0;
  for (const Pt& p : raised) most = std::min(most, p.x);
  EXPECT_NEAR(most, -5 - 50 * std::cos(std::numbers::pi / 22), 1e-9);  // a half circle of radius 50
  // Biconcave: both sides bulge inward and cross.
  const auto concave = Figure(TWODLENS_TYPE, {{6, -100.0}, {7, 100.0}});
  EXPECT_GT(concave[5].x, 0.0);
}

// ---------------------------------------------------------------------------
// Pictures

double MakeArray(std::initializer_list<double> values) {
  const int32_t sizes[1] = {static_cast<int32_t>(values.size())};
  const char codes[1] = {'D'};
  const int idx = ArrayNew(1, 1, sizes, codes);
  int e = 0;
  for (double v : values) ArraySetValue(idx, e++, 0, v);
  ArrayChanged(idx);
  return ArrayRecordAt(idx).id;
}

double MakeImage(int w, int h) {
  const int32_t sizes[2] = {w, h};
  const char codes[3] = {'c', 'c', 'c'};
  const int idx = ArrayNew(3, 2, sizes, codes);
  for (int k = 0; k < w * h; ++k) {
    ArrayParameterData(idx, 0)[k] = static_cast<unsigned char>(k % w < w / 2 ? 255 : 0);  // red left half
    ArrayParameterData(idx, 1)[k] = 0;
    ArrayParameterData(idx, 2)[k] = static_cast<unsigned char>(k % w < w / 2 ? 0 : 255);  // blue right half
  }
  ArrayChanged(idx);
  return ArrayRecordAt(idx).id;
}

struct Member {
  int type;
  const char* stem;
  int xPin, widthPin;  // the X pin, and the size pin made smaller for three copies
};
const Member kMembers[] = {
    {TWODTRIANGLE_TYPE, "triangle", 3, 5}, {TRAPEZOID_TYPE, "trapezoid", 3, 5},
    {PARALLELOGRAM_TYPE, "parallelogram", 3, 5}, {TWODOVAL_TYPE, "oval", 3, 5},
    {TWODARC_TYPE, "arc", 3, 5}, {TWODLENS_TYPE, "lens", 3, 8},
    {TWODIMAGE_TYPE, "image", 3, 5},
};

// A member on view 0 through the identity, with a label; array: three
// copies along x, the middle one labelled from a text-free number array.
int Placed(ViewDesk& d, const Member& m, bool array) {
  const ShapeRow* row = ShapeRowOf(m.type);
  const int last = row->pinCount - 1;
  const int t = d.AddSource(0.0);
  const int s = d.Create(m.type);
  d.Wire(s, last, t);
  if (m.type == TRAPEZOID_TYPE || m.type == PARALLELOGRAM_TYPE || m.type == TWODTRIANGLE_TYPE)
    d.Wire(s, 6, d.AddSource(0.3));
  if (m.type == TWODARC_TYPE) d.Wire(s, 7, d.AddSource(4.0));
  if (m.type == TWODIMAGE_TYPE) d.Wire(s, 7, d.AddSource(MakeImage(20, 10)));
  std::snprintf(d[s].text2, sizeof d[s].text2, "%s", m.stem);
  if (array) {
    d.Wire(s, m.xPin, d.AddSource(MakeArray({-160, 0, 160})));
    d.Wire(s, m.widthPin, d.AddSource(60.0));
    d.Wire(s, last - 1, d.AddSource(MakeArray({1, 2, 3})));
  }
  d.Propagate(s);
  return s;
}

TEST(ShapePictures, EveryMemberWithPlainAndArrayInputsGolden) {
  for (const Member& m : kMembers) {
    for (bool array : {false, true}) {
      ViewDesk d;
      d.Open(0);
      const int s = Placed(d, m, array);
      EXPECT_EQ(d[s].hasValue, 1) << m.stem;
      RedrawWholeWindow(d.ws.views2d[0]);
      std::string why;
      const std::string name = std::string(m.stem) + (array ? "_array" : "_plain");
      EXPECT_TRUE(d.MatchesGolden(0, name, &why)) << name << ": " << why;
    }
  }
}

TEST(ShapePictures, ImageIsDrawnUnmirroredAndDroppedWithItsArray) {
  ViewDesk d;
  d.Open(0);
  const int s = Placed(d, kMembers[6], false);
  ASSERT_NE(d[s].image, nullptr);
  RedrawWholeWindow(d.ws.views2d[0]);
  EXPECT_EQ(d.PixelAt(0, -30, 0), 0xFF0000u);
  EXPECT_EQ(d.PixelAt(0, 30, 0), 0x0000FFu);
  // A mirrored transform still shows red on the left.
  const char codes[1] = {'D'};
  const int32_t sizes[2] = {3, 3};
  const int m = ArrayNew(1, 2, sizes, codes);
  const double mirror[9] = {-1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) ArraySetValue(m, c + 3 * r, 0, mirror[3 * r + c]);
  ArrayChanged(m);
  d[d[s].term[9].driverPart].term[0].value = ArrayRecordAt(m).id;
  d.Propagate(s);
  RedrawWholeWindow(d.ws.views2d[0]);
  EXPECT_EQ(d.PixelAt(0, -30, 0), 0xFF0000u);
  // Line width setting 0: the picture without its frame.
  d[s].choice2 = 0;
  d[d[s].term[7].driverPart].term[0].value = 0.0;
  d.Propagate(s);
  EXPECT_EQ(d[s].image, nullptr);
}

TEST(ShapeDialogs, CurvedMembersOfferOkOnlyForDrawableCounts) {
  ViewDesk d;
  const int s = d.Create(TWODOVAL_TYPE);
  EXPECT_EQ(d[s].shorts[1], 20);
  xvt_test_script_dialog(8684, XvtDlgScript().Text(32, "150").Press(1).Text(32, "30").Text(46, "11").Press(1)
                                   .Text(46, "4").Press(1));
  EXPECT_EQ(PartClassOf(TWODOVAL_TYPE).Dialog(d.win(), s), 1);
  EXPECT_EQ(xvt_test_dialogs().back().refused_steps, 2);
  EXPECT_EQ(d[s].shorts[1], 30);
  EXPECT_EQ(d[s].choice2, 4);
  EXPECT_EQ(SettingsGetInt("OVAL_LINE_WIDTH", 0), 4);
  const int a = d.Create(TWODARC_TYPE);
  EXPECT_EQ(d[a].shorts[1], 20);  // the point count is no setting
  // The other members keep the clamping width field.
  const int t = d.Create(TRAPEZOID_TYPE);
  xvt_test_script_dialog(8934, XvtDlgScript().Text(42, "25").Press(1));
  EXPECT_EQ(PartClassOf(TRAPEZOID_TYPE).Dialog(d.win(), t), 1);
  EXPECT_EQ(d[t].choice2, 10);
  EXPECT_EQ(SettingsGetInt("TRAPEZOID_LINE_WIDTH", 0), 10);
}

}  // namespace
