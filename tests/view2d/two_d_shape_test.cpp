// The 2D Shape part: made through its dialog from the shape list, drawn
// from its shape file with plain and array inputs, and the shapes we ship.
#include <gtest/gtest.h>

#include <filesystem>

#include "arrays/element_access.h"
#include "view2d/shape_files.h"
#include "view2d/two_d_shape.h"
#include "view2d_fixture.h"

namespace {

using vxtest::ViewDesk;

constexpr COLOR kBlack = 0x000000u, kGrey = 0xC0C0C0u;

void CopyShipped(ViewDesk& d, const char* name) {
  std::filesystem::copy_file(vxtest::SourceDir() / "data" / "Shapes" / name, d.folder.path() / name);
}

double MakeArray(std::initializer_list<double> values) {
  const int32_t sizes[1] = {static_cast<int32_t>(values.size())};
  const char codes[1] = {'D'};
  const int idx = ArrayNew(1, 1, sizes, codes);
  int e = 0;
  for (double v : values) ArraySetValue(idx, e++, 0, v);
  ArrayChanged(idx);
  return ArrayRecordAt(idx).id;
}

// A 2D Shape made through its dialog (OK at once), wired to the identity.
int MadeShape(ViewDesk& d) {
  xvt_test_script_dialog(2974, XvtDlgScript().Press(1));
  PartClassOf(TWODSHAPE_TYPE).Create(d.win(), 0);
  const int s = d.ws.partCount - 1;
  d.ws.mouseMode = MOUSE_IDLE;
  d[s].selected = 0;
  d.Wire(s, 5, d.AddSource(0.0));
  return s;
}

TEST(TwoDShape, ShippedShapesAllReadBack) {
  ViewDesk d;
  ShapeListResetForTests();
  for (const char* n : {"Arrow.shp", "Car.shp", "House.shp", "Star.shp"}) CopyShipped(d, n);
  ShapeListLoad(true);
  EXPECT_EQ(ShapeListCount(), 4);
  const Shape2D* arrow = FindShapeListEntry("Arrow.shp");
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->minX, 0);
  EXPECT_EQ(arrow->maxX, 100);  // from the start to the pickup point of a 2D Vector
}

TEST(TwoDShape, DrawnFromItsFileWithPlainAndArrayInputsGolden) {
  for (bool array : {false, true}) {
    ViewDesk d;
    ShapeListResetForTests();
    CopyShipped(d, "Star.shp");
    CopyShipped(d, "House.shp");
    d.Open(0);
    const int s = MadeShape(d);
    EXPECT_STREQ(d[s].name, "House.shp");  // the first file read
    std::snprintf(d[s].name, sizeof d[s].name, "Star.shp");
    std::snprintf(d[s].text2, sizeof d[s].text2, "star");
    for (int pin : {2, 3}) d.Wire(s, pin, d.AddSource(array ? 1.0 : 2.0));
    if (array) {
      d.Wire(s, 0, d.AddSource(MakeArray({-150, 0, 150})));
      d.Wire(s, 4, d.AddSource(MakeArray({1, 2, 3})));
    }
    d.Propagate(s);
    RedrawWholeWindow(d.ws.views2d[0]);
    std::string why;
    EXPECT_TRUE(d.MatchesGolden(0, array ? "shape_star_array" : "shape_star_plain", &why)) << why;
  }
}

TEST(TwoDShape, PointsFollowOffsetsAndScalesAndAMissingShapeDrawsNothing) {
  ViewDesk d;
  ShapeListResetForTests();
  d.folder.WriteFile("bar.shp", "2\n2 3\n2 40\n");
  d.Open(0);
  const int s = MadeShape(d);
  d[s].setting = 5;
  d[s].choice2 = 3;
  for (int pin : {2, 3}) d.Wire(s, pin, d.AddSource(1.0));
  d.Wire(s, 0, d.AddSource(10.0));
  d.Wire(s, 1, d.AddSource(20.0));
  d.Propagate(s);
  RedrawWholeWindow(d.ws.views2d[0]);
  // (2, 3) lands at (17, 23): the line runs up from there.
  EXPECT_EQ(d.PixelAt(0, 17, 30), kBlack);
  EXPECT_EQ(d.PixelAt(0, 17, 20), kGrey);
  EXPECT_EQ(d.PixelAt(0, 25, 30), kGrey);
  std::snprintf(d[s].name, sizeof d[s].name, "gone.shp");
  RedrawWholeWindow(d.ws.views2d[0]);
  EXPECT_EQ(d.PixelAt(0, 17, 30), kGrey);
}

TEST(TwoDShape, DialogStoresDefaultsAndEditsTheChosenShape) {
  ViewDesk d;
  ShapeListResetForTests();
  d.folder.WriteFile("a.shp", "2\n0 0\n1 1\n");
  d.folder.WriteFile("b.shp", "2\n0 0\n2 2\n");
  xvt_test_script_dialog(2974, XvtDlgScript().Choose(7, 1).Text(42, "25").Choose(25, 1).Text(72, "lbl").Press(1));
  PartClassOf(TWODSHAPE_TYPE).Create(d.win(), 0);
  const int s = d.ws.partCount - 1;
  EXPECT_STREQ(d[s].name, "b.shp");
  EXPECT_EQ(d[s].choice2, 10);
  EXPECT_EQ(d[s].choice, 1);
  EXPECT_EQ(d[s].colors[1], 0x07000000);  // the dialog's fill default is black
  EXPECT_STREQ(d[s].text2, "lbl");
  EXPECT_EQ(SettingsGetInt("TWODSHAPE_LINE_WIDTH", 0), 10);
  EXPECT_STREQ(DefaultShapeName(), "b.shp");
  // Cancel changes nothing; "Delete..." removes the chosen file and the list follows.
  xvt_test_script_dialog(2974, XvtDlgScript().Text(12, "7").Press(2));
  EXPECT_EQ(PartClassOf(TWODSHAPE_TYPE).Dialog(d.win(), s), 0);
  EXPECT_EQ(d[s].setting, 0.0);
  xvt_test_push_ask_button("Delete");
  xvt_test_script_dialog(2974, XvtDlgScript().Press(10).Text(12, "7").Press(1));
  EXPECT_EQ(PartClassOf(TWODSHAPE_TYPE).Dialog(d.win(), s), 1);
  EXPECT_FALSE(std::filesystem::exists(d.folder.path() / "b.shp"));
  EXPECT_STREQ(d[s].name, "a.shp");
  EXPECT_EQ(d[s].setting, 7.0);
}

}  // namespace
