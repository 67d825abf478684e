// The Array Geometry: its point array and transform, moving, adding and
// deleting points with the mouse, the point file edges and the file name
// from a wire, the image behind the points, the dialog and its file list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "arrays/array_file.h"
#include "arrays/arraylist.h"
#include "core/app_window_fixture.h"
#include "core/run_control.h"
#include "parts/arraymath/array_editor.h"
#include "parts/arraymath/arraymath_fixture.h"
#include "support/say_once.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"

using vxtest::MathDesk;

namespace {

constexpr int kRd = 1, kWr = 2, kImage = 3, kXs = 4, kXo = 5, kYs = 6, kYo = 7, kFn = 9;

PNT Pt(int h, int v) { return PNT{v, h}; }

// A geometry at (300, 250) with the transform and edge inputs wired to
// sources (identity, low), run once.
struct GeoDesk : MathDesk {
  int g = -1;
  GeoDesk() {
    g = Place(ARRAYGEOMETRY_TYPE, {{kRd, 0.0}, {kWr, 0.0}, {kXs, 1.0}, {kXo, 0.0}, {kYs, 1.0}, {kYo, 0.0}});
    Render(g);  // lays out the ten terminals
    Run(g);
  }
  double Id() { return ws.parts[g].term[0].value; }
  void SetPoints(const std::vector<std::pair<double, double>>& pts) {
    ws.parts[g].choice2 = static_cast<int>(pts.size());
    Run(g);
    int t = -1;
    ASSERT_TRUE(ArrayFind(Id(), &t));
    for (size_t k = 0; k < pts.size(); ++k) {
      ArraySetValue(t, static_cast<int>(k), 0, pts[k].first);
      ArraySetValue(t, static_cast<int>(k), 1, pts[k].second);
    }
    ArrayChanged(t);
  }
  std::vector<double> X() { return Cells(Id(), 0); }
  std::vector<double> Y() { return Cells(Id(), 1); }
  void Press(PNT at) {
    ws.controlItem = -1;
    ArrayGeometryMouse(win(), g, at);
  }
};

TEST(ArrayGeometry, NewPartSendsItsPointsEveryPropagate) {
  GeoDesk d;
  EXPECT_STREQ(d[d.g].name, "ArrayGeometry.ary");
  EXPECT_EQ(d[d.g].terminalCount, 10);
  EXPECT_TRUE(d[d.g].term[kFn].isInput && d[d.g].term[kImage].isInput && d[d.g].term[0].isOutput);
  const double id = d.Id();
  ASSERT_TRUE(IsArray(id));
  EXPECT_EQ(ArrayParameterCount(id), 2);
  EXPECT_EQ(ArrayElementCount(id), 6);
  EXPECT_EQ(TerminalCentre(d[d.g], kFn).v, 250 - 32);
  EXPECT_EQ(TerminalCentre(d[d.g], kImage).v, 250 + 61 + 45);
  d[d.g].hasValue = 1;
  d[d.g].term[0].value = 0.0;
  d.Run(d.g);  // nothing changed, sent all the same
  EXPECT_EQ(d[d.g].term[0].value, id);
}

TEST(ArrayGeometry, TransformPlacesAndFindsPoints) {
  GeoDesk d;
  d.SetPoints({{0, 0}, {5, 5}, {-10, 2}});
  struct Case {
    double xs, xo, ys, yo;
    int h, v, found;
  } cases[] = {
      {1, 0, 1, 0, 300, 250, 0},     {1, 0, 1, 0, 330, 220, 1},  {1, 0, 1, 0, 239 + 8, 238 - 8, 2},
      {1, 0, 1, 0, 239 + 9, 238, -1}, {2, 1, 1, 0, 306, 250, 0},  {2, 1, 1, 0, 367, 220, 1},
      {1, 0, -1, 3, 300, 232, 0},     {1, 0, -1, 3, 330, 262, 1},
  };
  for (const Case& c : cases) {
    d.Set(d.g, kXs, c.xs);
    d.Set(d.g, kXo, c.xo);
    d.Set(d.g, kYs, c.ys);
    d.Set(d.g, kYo, c.yo);
    d.Run(d.g);
    EXPECT_EQ(ArrayGeometryFindPoint(d.win(), d.g, Pt(c.h, c.v)), c.found) << c.xs << " " << c.yo << " @" << c.h;
  }
}

TEST(ArrayGeometry, MovedPointStopsAtTheChartEdge) {
  GeoDesk d;
  d.Set(d.g, kXs, 2.0);
  d.Set(d.g, kXo, 1.0);
  d.Run(d.g);
  d.SetPoints({{0, 0}, {-0.5, 5}});
  d.Press(Pt(306, 250));  // point 0 stands at x 300 + 61 / 10
  EXPECT_EQ(d.ws.controlItem, 0);
  ArrayGeometryMouse(d.win(), d.g, Pt(500, 100));
  EXPECT_EQ(d.X()[0], 4.5);  // the edge stands for 10 = 2 X + 1
  EXPECT_EQ(d.Y()[0], 10.0);
  // The symbol margin right of the chart works no point.
  EXPECT_EQ(ArrayGeometryHitTest(d.win(), d.g, Pt(365, 250)), 1);
  d.Press(Pt(365, 250));
  EXPECT_EQ(d.ws.controlItem, -1);
}

TEST(ArrayGeometry, ModeButtonsAddAndDelete) {
  GeoDesk d;
  d.SetPoints({{-6, -6}, {-6, 6}, {6, 6}, {6, -6}});
  // Buttons from x 382 to 397: Move y 175..222, Add 235..272, Del 285..322.
  EXPECT_EQ(ArrayGeometryHitTest(d.win(), d.g, Pt(390, 250)), 1);
  EXPECT_EQ(ArrayGeometryHitTest(d.win(), d.g, Pt(390, 228)), 2);
  d.Press(Pt(390, 250));
  EXPECT_EQ(d[d.g].shorts[2], 1);
  // The closing edge of the square takes no point.
  d.Press(Pt(300, 286));
  EXPECT_EQ(d[d.g].choice2, 4);
  EXPECT_EQ(d[d.g].shorts[2], 1);
  // On the edge from point 2 to point 3: a new point 3, held at the pointer.
  const double id = d.Id();
  d.Press(Pt(336, 260));
  EXPECT_EQ(d.Id(), id);
  EXPECT_EQ(d[d.g].choice2, 5);
  EXPECT_EQ(d[d.g].shorts[2], 0);
  EXPECT_EQ(d.ws.controlItem, 3);
  EXPECT_EQ(d.X(), (std::vector<double>{-6, -6, 6, 360.0 / 61.0, 6}));
  EXPECT_EQ(d.Y(), (std::vector<double>{-6, 6, 6, -100.0 / 61.0, -6}));
  // Del removes the point under the pointer, down to two points.
  d.Press(Pt(390, 300));
  EXPECT_EQ(d[d.g].shorts[2], 2);
  for (PNT at : {Pt(263, 286), Pt(263, 214), Pt(336, 214)}) d.Press(at);
  EXPECT_EQ(d[d.g].choice2, 2);
  EXPECT_EQ(d.X(), (std::vector<double>{360.0 / 61.0, 6}));
  d.Press(Pt(336, 286));
  EXPECT_EQ(d[d.g].choice2, 2);
  EXPECT_EQ(d[d.g].shorts[2], 2);
}

TEST(ArrayGeometry, ReadingAFileOfAnotherLengthTakesItsLength) {
  GeoDesk d;
  d.SetPoints({{1, 2}, {3, 4}, {5, 6}});
  std::snprintf(d[d.g].name, sizeof d[d.g].name, "Three.arr");
  d.Set(d.g, kWr, 5.0);
  d.Run(d.g);
  d.Set(d.g, kWr, 0.0);
  d.SetPoints({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});
  d.Set(d.g, kRd, 5.0);
  d.Run(d.g);
  EXPECT_EQ(d[d.g].choice2, 3);
  EXPECT_EQ(d.X(), (std::vector<double>{1, 3, 5}));
  EXPECT_EQ(d.Y(), (std::vector<double>{2, 4, 6}));
  // A file that is not two parameters over one dimension is not read.
  d.folder.WriteFile("Bad.arr", "garbage\n");
  std::snprintf(d[d.g].name, sizeof d[d.g].name, "Bad.arr");
  d.Set(d.g, kRd, 0.0);
  d.Run(d.g);
  d.Set(d.g, kRd, 5.0);
  d.Run(d.g);
  EXPECT_EQ(d.X(), (std::vector<double>{1, 3, 5}));
}

// A point file longer than the most points the part takes is not read, and
// that is said once; the points stay as they were.
TEST(ArrayGeometry, AFileOfTooManyPointsIsNotRead) {
  GeoDesk d;
  d.SetPoints({{1, 2}, {3, 4}});
  const int src = d.AddSource(0.0);
  d[src].arraySlots[0] = MathDesk::Make({65537}, {std::vector<double>(65537, 1.0), std::vector<double>(65537, 2.0)});
  std::snprintf(d[src].name, sizeof d[src].name, "Long.arr");
  ASSERT_TRUE(ArrayFileWriteFromPart(d.ws.parts, src, -1));
  ArrayFreePartArrays(d.ws.parts, src);
  std::snprintf(d[d.g].name, sizeof d[d.g].name, "Long.arr");
  SayOnceResetForTests();
  testing::internal::CaptureStderr();
  for (int k = 0; k < 2; ++k) {
    d.Set(d.g, kRd, 0.0);
    d.Run(d.g);
    d.Set(d.g, kRd, 5.0);
    d.Run(d.g);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Array Geometry: the file Long.arr holds 65537 points, more than the 65536 it takes; it is not "
            "read.\n");
  EXPECT_EQ(d[d.g].choice2, 2);
  EXPECT_EQ(d.X(), (std::vector<double>{1, 3}));
}

TEST(ArrayGeometry, FileNameFromATextArrayStaysInTheFolder) {
  GeoDesk d;
  const int32_t one = 1;
  const int t = ArrayNew(1, 1, &one, "s");
  std::snprintf(ArrayTextCell(t, 0, 0), 16, "%s", "Track");
  ArrayChanged(t);
  d.Wire(d.g, kFn, d.AddSource(ArrayRecordAt(t).id));
  d.Set(d.g, kWr, 5.0);
  d.Run(d.g);
  EXPECT_STREQ(d[d.g].name, "Track.arr");
  EXPECT_NE(d.folder.ReadFile("Track.arr").find("\t"), std::string::npos);
  std::snprintf(ArrayTextCell(t, 0, 0), 16, "%s", "../Escape");
  ArrayChanged(t);
  d.Set(d.g, kWr, 0.0);
  d.Run(d.g);
  xvt_test_clear_messages();
  testing::internal::CaptureStderr();
  d.Set(d.g, kWr, 5.0);
  d.Run(d.g);
  EXPECT_STREQ(d[d.g].name, "../Escape.arr");
  EXPECT_FALSE(std::filesystem::exists(d.folder.path().parent_path() / "Escape.arr"));
  // Said on the error stream, without a box that would hold the run.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("../Escape.arr"), std::string::npos);
  EXPECT_TRUE(xvt_test_messages().empty());
}

TEST(ArrayGeometry, ImageInputShowsBehindThePoints) {
  GeoDesk d;
  const int32_t sizes[2] = {200, 100};
  const int t = ArrayNew(3, 2, sizes, "ccc");
  for (int e = 0; e < 200 * 100; ++e) ArraySetValue(t, e, 0, 255);  // red
  ArraySetValue(t, 100 + 50 * 200, 1, 255);                         // one yellow pixel at the centre
  ArrayChanged(t);
  const int src = d.AddSource(ArrayRecordAt(t).id);
  d.Wire(d.g, kImage, src);
  d.Run(d.g);
  ASSERT_NE(d[d.g].image, nullptr);
  d[d.g].choice2 = 0;  // nothing in front of the picture
  d.Run(d.g);
  XVT_IMAGE img = d.Render(d.g);
  EXPECT_EQ(vxtest::Rgb(xvt_image_get_pixel(img, 300, 250)), 0xFFFF00u);
  EXPECT_EQ(vxtest::Rgb(xvt_image_get_pixel(img, 240, 205)), 0xFF0000u);
  EXPECT_NE(vxtest::Rgb(xvt_image_get_pixel(img, 300, 195)), 0xFF0000u);  // 100 rows: 200 .. 299
  xvt_image_destroy(img);
  d.ws.parts[src].term[0].value = 0.0;
  d.Run(d.g);
  EXPECT_EQ(d[d.g].image, nullptr);
}

TEST(ArrayGeometry, DescribesThePointerInPointCoordinates) {
  GeoDesk d;
  char text[600];
  ArrayGeometryDescribe(d.win(), d.g, Pt(361, 189), text, sizeof text);
  EXPECT_STREQ(text, "0) ArrayGeometry.ary  X = 10.0000, Y = 10.0000");
  d.Set(d.g, kXs, 2.0);
  d.Set(d.g, kYo, 1.0);
  d.Run(d.g);
  ArrayGeometryDescribe(d.win(), d.g, Pt(300, 250), text, sizeof text);
  EXPECT_STREQ(text, "0) ArrayGeometry.ary  X = 0.0000, Y = -1.0000");
}

TEST(ArrayGeometry, DialogTakesAFileFromTheList) {
  GeoDesk d;
  // A 4-point Single file written by a part of that shape.
  d[d.g].shorts[0] = 'F';
  d.SetPoints({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
  std::snprintf(d[d.g].name, sizeof d[d.g].name, "Track.arr");
  ASSERT_TRUE(ArrayFileWriteFromPart(d.ws.parts, d.g, -1));
  d.folder.WriteFile("Other.txt.arr", "not an array\n");
  d[d.g].shorts[0] = 'D';
  d.SetPoints({{0, 0}, {0, 0}});
  std::snprintf(d[d.g].name, sizeof d[d.g].name, "Mine.ary");
  // The list is kept for the run: an earlier dialog may have made it elsewhere.
  ArrayGeometryListFiles(1);
  xvt_test_script_dialog(ARRAYGEOMETRY_DIALOG,
                         XvtDlgScript().Choose(98, 0).Press(96).Text(46, "40").Press(10));
  ASSERT_TRUE(ArrayGeometryDialog(d.win(), d.g));
  EXPECT_STREQ(d[d.g].name, "Track.arr");
  EXPECT_EQ(d[d.g].choice2, 4);
  EXPECT_EQ(d[d.g].shorts[0], 'F');
  EXPECT_EQ(d[d.g].shorts[1], 20);  // the symbol size is clamped to 3 .. 20
  EXPECT_EQ(ArrayTypeCode(d.Id(), 1), 'F');
  EXPECT_EQ(d.X(), (std::vector<double>{0, 0, 0, 0}));
  EXPECT_EQ(SettingsGetInt("ARRAYGEOMETRY_TYPE", 0), 'F');
  // The points come with the next Rd edge.
  d.Set(d.g, kRd, 5.0);
  d.Run(d.g);
  EXPECT_EQ(d.X(), (std::vector<double>{1, 2, 3, 4}));
}

// A symbol count or size that is not a whole number is taken neither by
// Enter nor by OK: the points are not cut and no default is stored.
TEST(ArrayGeometry, SymbolCountAndSizeMustBeWholeNumbers) {
  GeoDesk d;
  d.SetPoints({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
  const int size = d[d.g].shorts[1];
  for (const int field : {41, 46}) {
    for (const char* bad : {"xyz", "2.5", "4x", "1e400", "3000000000", ""}) {
      SCOPED_TRACE(std::to_string(field) + " " + bad);
      xvt_test_script_dialog(ARRAYGEOMETRY_DIALOG, XvtDlgScript().Text(field, bad).Key(K_ENTER).Press(10).Press(11));
      EXPECT_FALSE(ArrayGeometryDialog(d.win(), d.g));
      EXPECT_FALSE(xvt_test_dialogs().back().Find(10)->enabled);
      EXPECT_EQ(d[d.g].choice2, 4);
      EXPECT_EQ(d[d.g].shorts[1], size);
      EXPECT_EQ(d.X(), (std::vector<double>{1, 2, 3, 4}));
    }
  }
  EXPECT_EQ(SettingsGetInt("ARRAYGEOMETRY_SYMBOLS", -1), -1);
  EXPECT_EQ(SettingsGetInt("ARRAYGEOMETRY_SYMSIZE", -1), -1);
  // Mended, the text is taken.
  xvt_test_script_dialog(ARRAYGEOMETRY_DIALOG,
                         XvtDlgScript().Text(41, "xyz").Text(41, " 5 ").Text(46, "7").Press(10));
  ASSERT_TRUE(ArrayGeometryDialog(d.win(), d.g));
  EXPECT_EQ(d[d.g].choice2, 5);
  EXPECT_EQ(d[d.g].shorts[1], 7);
  EXPECT_EQ(d.X(), (std::vector<double>{1, 2, 3, 4, 0}));
  EXPECT_EQ(SettingsGetInt("ARRAYGEOMETRY_SYMBOLS", -1), 5);
}

class GeometryWindow : public vxtest::AppWindowTest {};

TEST_F(GeometryWindow, DragAPointWhileRunning) {
  const int g = Place(ARRAYGEOMETRY_TYPE, 300, 250);
  RunCircuit(win);
  StopClock(win);
  ASSERT_TRUE(IsArray(P(g).term[0].value));
  // Every point starts at the centre; the first one takes the press.
  Mouse(E_MOUSE_DOWN, 300, 250);
  Mouse(E_MOUSE_MOVE, 330, 220);
  Mouse(E_MOUSE_UP, 330, 220);
  EXPECT_EQ(MathDesk::Cells(P(g).term[0].value, 0)[0], 300.0 / 61.0);
  EXPECT_EQ(MathDesk::Cells(P(g).term[0].value, 1)[0], 300.0 / 61.0);
  EXPECT_EQ(P(g).x[0], 300);
  // The Del button, then a press on the moved point.
  Click(390, 300);
  Click(330, 220);
  EXPECT_EQ(P(g).choice2, 5);
}

}  // namespace
