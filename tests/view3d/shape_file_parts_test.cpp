// The shape-file 3D parts (3D Shape, Extrusion, Revolution, Import): made
// through their dialogs, drawn from the files of the Shapes folder (probes
// of known pixels and golden pictures), their dialogs' rules and settings,
// and circuit files that save and reload byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/connectivity.h"
#include "view2d/shape_files.h"
#include "view2d/view2d.h"
#include "view3d/dxf_reader.h"
#include "view3d/shape3d_files.h"
#include "view3d/shape_file_parts.h"
#include "view3d_fixture.h"

namespace {

using vxtest::Desk3D;
using vxtest::Picture3D;

constexpr uint32_t kBlack = 0x000000u;

struct ShapeDesk : Desk3D {
  ShapeDesk() {
    Shape3DListResetForTests();
    ShapeListResetForTests();
    DxfModelListResetForTests();
    View3DStateGet().xAngle = 0.0;  // looking down the z axis
    View3DStateGet().yAngle = 0.0;
  }
  void Ship(const char* name) {
    std::filesystem::copy_file(vxtest::SourceDir() / "data" / "Shapes" / name, folder.path() / name);
  }
  // A part made through its dialog (the script answers it), on the identity.
  int Make(int type, int resource, XvtDlgScript script = XvtDlgScript().Press(1)) {
    xvt_test_script_dialog(resource, script);
    const int before = ws.partCount;
    PartClassOf(type).Create(win(), 0);
    if (ws.partCount != before + 1) return -1;
    const int i = ws.partCount - 1;
    ws.mouseMode = MOUSE_IDLE;
    ws.parts[i].selected = 0;
    Wire(i, SHAPE_FILE_TRANSFORM_PIN, AddSource(0.0));
    Propagate(i);
    return i;
  }
};

// Lit columns of row y: how many, and the first.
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

// A unit square about the origin in the z = 0 plane, turning clockwise seen
// from +z so that its normal faces the eye; red.
const char* const kSquareDxf =
    "  0\nSECTION\n  2\nENTITIES\n  0\n3DFACE\n 62\n1\n"
    " 10\n-0.5\n 20\n-0.5\n 30\n0\n 11\n-0.5\n 21\n0.5\n 31\n0\n"
    " 12\n0.5\n 22\n0.5\n 32\n0\n 13\n0.5\n 23\n-0.5\n 33\n0\n  0\nENDSEC\n  0\nEOF\n";

TEST(ImportPart, DrawsTheDrawingScaledByOneHundredAndMovedByInputsOrOffsets) {
  ShapeDesk d;
  d.folder.WriteFile("square.dxf", kSquareDxf);
  const int i = d.Make(THREEDIMPORT_TYPE, 2954);
  ASSERT_GE(i, 0);
  EXPECT_STREQ(d[i].name, "square.dxf");
  EXPECT_EQ(d[i].hasValue, 1);
  // 256 pixels for 256 units at the near plane (320), half that at z = 0.
  int first = 0;
  const Picture3D plain = d.Render(256, 256);
  EXPECT_NEAR(LitRun(plain, 128, &first), 50, 1);
  EXPECT_NEAR(first, 103, 1);
  const uint32_t red = plain.At(128, 128);
  // Facing the main light (1, 1, 1): ambient 0.2 plus 1 / sqrt(3).
  EXPECT_NEAR(static_cast<int>((red >> 16) & 0xFF), 198, 3);
  EXPECT_EQ(red & 0xFFFF, 0u);

  d.Drive(i, 0, 1.0);  // X = 1 moves by 100
  const Picture3D moved = d.Render(256, 256);
  EXPECT_NEAR(LitRun(moved, 128, &first), 50, 1);
  EXPECT_NEAR(first, 153, 1);
  d[i].term[0].driven = 0;
  d.Propagate(i);
  d[i].setting = 1.0;  // so does an offset of 1.0
  EXPECT_EQ(d.Render(256, 256).rgb, moved.rgb);

  // Scaled normals are renormalised: a smaller drawing is lit alike.
  d[i].setting = 0.0;
  for (int pin : {3, 4, 5}) d.Drive(i, pin, 40.0);
  const Picture3D small = d.Render(256, 256);
  EXPECT_NEAR(LitRun(small, 128, &first), 20, 1);
  EXPECT_NEAR(static_cast<int>(small.At(128, 128) >> 16), static_cast<int>(red >> 16), 2);
  EXPECT_EQ(DxfFilesRead(), 1);  // read once for every render
}

TEST(ImportPart, ShippedDrawingsRead) {
  ShapeDesk d;
  const std::pair<const char*, size_t> shipped[] = {{"Pyramid.dxf", 5}, {"Cube.dxf", 6}, {"House.dxf", 6}};
  for (const auto& [name, faces] : shipped) d.Ship(name);
  for (const auto& [name, faces] : shipped) {
    const DxfModel* m = GetDxfModel(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_EQ(m->faces.size(), faces) << name;
  }
}

TEST(ImportPart, ShippedPyramidGolden) {
  ShapeDesk d;
  d.Ship("Pyramid.dxf");
  View3DStateGet().xAngle = -60.0;
  View3DStateGet().yAngle = 30.0;
  const int i = d.Make(THREEDIMPORT_TYPE, 2954);
  ASSERT_GE(i, 0);
  EXPECT_STREQ(d[i].name, "Pyramid.dxf");
  d.Drive(i, 0, -0.5);
  d.Drive(i, 1, -0.5);
  for (int pin : {3, 4, 5}) d.Drive(i, pin, 250.0);
  std::string why;
  EXPECT_TRUE(vxtest::MatchesGolden3D(d.Render(), "import_pyramid", &why)) << why;
}

TEST(RevolutionPart, ALineTurnedAboutYIsACylinderScaledButNotMovedByTheScale) {
  ShapeDesk d;
  d.folder.WriteFile("line.shp", "2\n50 -50\n50 50\n");
  const int i = d.Make(THREEDREVOLUTION_TYPE, 2464, XvtDlgScript().Choose(62, 1).Press(1));
  ASSERT_GE(i, 0);
  EXPECT_STREQ(d[i].name, "line.shp");
  EXPECT_EQ(d[i].shorts[0], 40);
  EXPECT_EQ(d[i].shorts[1], 1);
  d[i].colors[1] = 0x0BFFFFFF;
  int first = 0;
  // Seen along z the cylinder about y is a band x = -50 .. 50 whose
  // silhouette lies near z = 0 (half a pixel a unit).
  const int narrow = LitRun(d.Render(256, 256), 128, &first);
  EXPECT_NEAR(narrow, 50, 2);
  d.Drive(i, 3, 2.0);
  const int wide = LitRun(d.Render(256, 256), 128, &first);
  EXPECT_NEAR(wide, 100, 3);
  const int wideFirst = first;
  d.Drive(i, 0, 20.0);  // X moves by 20, unscaled
  LitRun(d.Render(256, 256), 128, &first);
  EXPECT_NEAR(first - wideFirst, 10, 1);
  // Three steps: a triangular section, narrower than the circle seen
  // side on; a step count below 3 from a file draws 40.
  d[i].shorts[0] = 3;
  EXPECT_LT(LitRun(d.Render(256, 256), 128, &first), wide - 10);
  d[i].shorts[0] = 0;
  EXPECT_NEAR(LitRun(d.Render(256, 256), 128, &first), wide, 1);
  EXPECT_EQ(d[i].shorts[0], 0);  // the record is not changed
}

TEST(RevolutionPart, ShippedVaseGolden) {
  ShapeDesk d;
  d.Ship("Vase.shp");
  View3DStateGet().xAngle = -60.0;
  const int i = d.Make(THREEDREVOLUTION_TYPE, 2464, XvtDlgScript().Choose(62, 2).Text(32, "24").Press(1));
  ASSERT_GE(i, 0);
  d[i].colors[1] = 0x0BFFFFFF;
  for (int pin : {3, 4, 5}) d.Drive(i, pin, 2.5);
  std::string why;
  EXPECT_TRUE(vxtest::MatchesGolden3D(d.Render(), "revolution_vase", &why)) << why;
}

// A concave outline: a square of side 100 about the origin with a notch
// cut from its right edge to the centre, points enough that it would once
// have been drawn as one (wrong) convex polygon.
std::string NotchedSquare(int perSide) {
  std::vector<std::pair<int, int>> pts;
  const auto side = [&](int x0, int y0, int x1, int y1) {
    for (int k = 0; k < perSide; ++k) pts.push_back({x0 + (x1 - x0) * k / perSide, y0 + (y1 - y0) * k / perSide});
  };
  side(50, 10, 50, 50), side(50, 50, -50, 50), side(-50, 50, -50, -50), side(-50, -50, 50, -50);
  side(50, -50, 50, -10), side(50, -10, 0, 0), side(0, 0, 50, 10);
  pts.push_back(pts.front());
  std::string text = std::to_string(pts.size()) + "\n";
  for (const auto& [x, y] : pts) text += std::to_string(x) + " " + std::to_string(y) + " 0\n";
  return text;
}

TEST(ThreeDShapePart, FilledThroughTheTessellatorAndMovedByInputsOrOffsets) {
  ShapeDesk d;
  d.folder.WriteFile("notch.sh3", NotchedSquare(6));
  const int i = d.Make(THREEDSHAPE_TYPE, 2964);
  ASSERT_GE(i, 0);
  EXPECT_STREQ(d[i].name, "notch.sh3");
  EXPECT_EQ(d[i].choice, 1);
  EXPECT_EQ(d[i].colors[0], 0x01FF0000);
  EXPECT_GE(FindShape3DListEntry("notch.sh3")->count, 30);
  // Half a pixel a unit at z = 0: the square spans columns 103 .. 153; the
  // notch leaves the row through the centre dark right of the centre.
  const Picture3D pic = d.Render(256, 256);
  int first = 0;
  EXPECT_NEAR(LitRun(pic, 128 - 15, &first), 50, 1);
  EXPECT_NEAR(first, 103, 1);
  EXPECT_NE(pic.At(115, 128), kBlack);
  EXPECT_EQ(pic.At(145, 128), kBlack);

  // X = 10 with Sx = 2 moves by 20; so does an offset of 10.
  d.Drive(i, 3, 2.0);
  d.Drive(i, 0, 10.0);
  const Picture3D moved = d.Render(256, 256);
  EXPECT_NEAR(LitRun(moved, 128 - 15, &first), 100, 2);
  EXPECT_NEAR(first, 128 - 50 + 10, 1);
  d[i].term[0].driven = 0;
  d.Propagate(i);
  d[i].setting = 10.0;
  EXPECT_EQ(d.Render(256, 256).rgb, moved.rgb);
}

TEST(ThreeDShapePart, WireframeIsAnOpenLineAndTwoPointsFillNothing) {
  ShapeDesk d;
  d.folder.WriteFile("a.sh3", "3\n-50 -50 0\n50 -50 0\n50 50 0\n");
  d.folder.WriteFile("b.sh3", "2\n-50 0 0\n50 0 0\n");
  const int i = d.Make(THREEDSHAPE_TYPE, 2964, XvtDlgScript().Check(31, false).Check(42, true).Text(46, "3").Press(1));
  ASSERT_GE(i, 0);
  EXPECT_EQ(d[i].choice, 0);
  EXPECT_EQ(d[i].choice2, 3);
  // Two edges drawn, the closing one (the diagonal) not.
  const Picture3D open = d.Render(256, 256);
  EXPECT_EQ(open.At(128 + 25, 128 - 25 + 1) & 0xFF0000, 0xFF0000u);  // right edge x = 50
  EXPECT_EQ(open.At(128, 128), kBlack);                             // middle of the diagonal
  std::snprintf(d[i].name, sizeof d[i].name, "b.sh3");
  d[i].choice = 1;
  int first = 0;
  const Picture3D line = d.Render(256, 256);
  EXPECT_NEAR(LitRun(line, 128, &first), 50, 1);
  EXPECT_EQ(LitRun(line, 128 - 5, &first), 0);  // a line 3 pixels wide, no fill
}

TEST(ThreeDShapePart, ShippedShapesReadAndTheStarGolden) {
  ShapeDesk d;
  for (const char* n : {"Triangle.sh3", "Star3D.sh3", "Tilted.sh3", "Helix.sh3"}) d.Ship(n);
  LoadShape3DList(true);
  EXPECT_EQ(Shape3DListCount(), 4);
  View3DStateGet().xAngle = -30.0;
  const int i = d.Make(THREEDSHAPE_TYPE, 2964, XvtDlgScript().Choose(12, 1).Check(42, true).Text(46, "2").Press(1));
  ASSERT_GE(i, 0);
  EXPECT_STREQ(d[i].name, "Star3D.sh3");
  for (int pin : {3, 4, 5}) d.Drive(i, pin, 1.5);
  std::string why;
  EXPECT_TRUE(vxtest::MatchesGolden3D(d.Render(), "shape3d_star", &why)) << why;
}

TEST(ExtrusionPart, AClosedSquareIsABoxWithCapsAndATubeWithout) {
  ShapeDesk d;
  d.folder.WriteFile("square.shp", "5\n-50 -50\n-50 50\n50 50\n50 -50\n-50 -50\n");
  d.folder.WriteFile("open.shp", "4\n-50 -50\n-50 50\n50 50\n50 -50\n");
  const int i = d.Make(THREEDEXTRUSION_TYPE, 2474, XvtDlgScript().Choose(12, 1).Check(34, true).Press(1));
  ASSERT_GE(i, 0);
  EXPECT_STREQ(d[i].name, "square.shp");
  EXPECT_EQ(d[i].shorts[0], 1);
  EXPECT_EQ(d[i].term[5].value, 100.0);  // depth: z -100 .. 100
  d[i].colors[1] = 0x0BFFFFFF;
  // From above: the front cap at z = 100 faces the eye, 540 away.
  const Picture3D box = d.Render(256, 256);
  int first = 0;
  EXPECT_NEAR(LitRun(box, 128, &first), 2 * 50 * 320 / 540, 2);
  const uint32_t cap = box.At(128, 128);
  EXPECT_NEAR(static_cast<int>(cap & 0xFF), 198, 3);
  // Without caps the tube is open along the line of sight.
  d[i].shorts[0] = 0;
  EXPECT_EQ(d.Render(256, 256).At(128, 128), kBlack);
  // An open outline never gets caps; Sx doubles the outline.
  d[i].shorts[0] = 1;
  std::snprintf(d[i].name, sizeof d[i].name, "open.shp");
  EXPECT_EQ(d.Render(256, 256).At(128, 128), kBlack);
  std::snprintf(d[i].name, sizeof d[i].name, "square.shp");
  d.Drive(i, 3, 2.0);
  EXPECT_NEAR(LitRun(d.Render(256, 256), 128, &first), 2 * 100 * 320 / 540, 2);
  // The walls face outward for a clockwise outline (y up), inward for a
  // counter-clockwise one, which then looks dark from outside.
  View3DStateGet().xAngle = -450.0;  // a quarter turn: the y = -50 wall faces the eye
  SetMainLight(1.0f, 1.0f, 1.0f, 0.0f, -1.0f, 0.0f);  // and the light
  d[i].shorts[0] = 0;
  const int outward = d.Render(256, 256).Brightness(128, 128);
  d.folder.WriteFile("ccw.shp", "5\n-50 -50\n50 -50\n50 50\n-50 50\n-50 -50\n");
  ShapeListLoad(true);
  std::snprintf(d[i].name, sizeof d[i].name, "ccw.shp");
  const int inward = d.Render(256, 256).Brightness(128, 128);
  EXPECT_GT(outward, 600);
  EXPECT_LT(inward, 160);  // ambient only
}

// The name text names the part's file; no label under the body shows it.
TEST(ShapeFileParts, DrawNoNameLabel) {
  for (int type : {THREEDSHAPE_TYPE, THREEDEXTRUSION_TYPE, THREEDREVOLUTION_TYPE, THREEDIMPORT_TYPE}) {
    SCOPED_TRACE(type);
    ShapeDesk d;
    const int n = d.ws.partCount;
    SetPartsCapacity(&d.ws.parts, &d.ws.capacity, n + 1);
    InitPart(d.ws.parts, n);
    Part& p = d.ws.parts[n];
    p.type = type;
    p.pointCount = 1;
    p.x[0] = 300;
    p.y[0] = 250;
    p.terminalCount = SHAPE_FILE_TRANSFORM_PIN + 1;
    d.ws.partCount = n + 1;
    auto render = [&](const char* name) {
      std::snprintf(d[n].name, PART_TEXT_SIZE, "%s", name);
      xvt_dwin_clear(d.win(), COLOR_WHITE);
      PartClassOf(type).Draw(d.win(), n, nullptr);
      return xvt_test_render_pixmap(d.win());
    };
    XVT_IMAGE a = render("a.sh3");
    XVT_IMAGE b = render("Wwwwwwwwwwwwwwwwwwww.sh3");
    int width = 0, height = 0, differ = 0;
    xvt_image_get_dimensions(a, &width, &height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) differ += xvt_image_get_pixel(a, x, y) != xvt_image_get_pixel(b, x, y);
    EXPECT_EQ(differ, 0);
    xvt_image_destroy(a);
    xvt_image_destroy(b);
  }
}

TEST(ShapeFileDialogs, RevolutionStepsWidthAndSettings) {
  ShapeDesk d;
  d.folder.WriteFile("a.shp", "2\n0 0\n10 10\n");
  d.folder.WriteFile("b.shp", "2\n5 0\n5 10\n");
  // OK is refused for 2 and 41 steps, and for nothing to draw.
  for (const char* steps : {"2", "41"}) {
    EXPECT_EQ(d.Make(THREEDREVOLUTION_TYPE, 2464, XvtDlgScript().Text(32, steps).Press(1)), -1);
    EXPECT_EQ(xvt_test_dialogs().back().refused_steps, 1);
  }
  EXPECT_EQ(d.Make(THREEDREVOLUTION_TYPE, 2464, XvtDlgScript().Check(41, false).Press(1)), -1);
  const int i = d.Make(THREEDREVOLUTION_TYPE, 2464,
                       XvtDlgScript().Choose(12, 1).Text(22, "7").Text(24, "-3").Text(26, "2").Text(32, "12")
                           .Choose(62, 2).Check(52, true).Text(56, "4").Press(1));
  ASSERT_GE(i, 0);
  EXPECT_STREQ(d[i].name, "b.shp");
  EXPECT_EQ(d[i].setting, 7.0);
  EXPECT_EQ(d[i].setting2, -3.0);
  EXPECT_EQ(d[i].multiplier, 2.0);
  EXPECT_EQ(d[i].shorts[0], 12);
  EXPECT_EQ(d[i].shorts[1], 2);
  EXPECT_EQ(d[i].choice, 1);
  EXPECT_EQ(d[i].choice2, 4);
  EXPECT_EQ(SettingsGetInt("THREEDREVOLUTION_LINE_WIDTH", 0), 4);
  EXPECT_EQ(SettingsGetInt("THREEDREVOLUTION_AXIS", -1), -1);  // read, never written
  EXPECT_NE(d.folder.ReadFile("userset.dat").find("THREEDREVOLUTION_FILL_ENABLE"), std::string::npos);
  // The next new part starts on the shape chosen last and the stored style.
  const int next = d.Make(THREEDREVOLUTION_TYPE, 2464);
  EXPECT_STREQ(d[next].name, "b.shp");
  EXPECT_EQ(d[next].choice2, 4);
  EXPECT_EQ(d[next].shorts[0], 40);

  // An existing part: a step count below 3 becomes 40 in the part; Cancel
  // changes nothing else; its file no longer listed opens on the first.
  d[i].shorts[0] = 1;
  std::snprintf(d[i].name, sizeof d[i].name, "gone.shp");
  xvt_test_script_dialog(2464, XvtDlgScript().Text(22, "99").Press(2));
  EXPECT_EQ(PartClassOf(THREEDREVOLUTION_TYPE).Dialog(d.win(), i), 0);
  EXPECT_EQ(d[i].shorts[0], 40);
  EXPECT_EQ(d[i].setting, 7.0);
  xvt_test_script_dialog(2464, XvtDlgScript().Press(1));
  EXPECT_EQ(PartClassOf(THREEDREVOLUTION_TYPE).Dialog(d.win(), i), 1);
  EXPECT_STREQ(d[i].name, "a.shp");
  const int before = d.ws.partCount;
  xvt_test_script_dialog(2464, XvtDlgScript().Press(3));
  EXPECT_EQ(PartClassOf(THREEDREVOLUTION_TYPE).Dialog(d.win(), i), 1);
  EXPECT_EQ(d.ws.partCount, before - 1);
}

TEST(ShapeFileDialogs, ImportCarriesItsFieldsAndTakesDecimalOffsets) {
  ShapeDesk d;
  d.folder.WriteFile("b.dxf", kSquareDxf);
  d.folder.WriteFile("a.dxf", kSquareDxf);
  const int i = d.Make(THREEDIMPORT_TYPE, 2954, XvtDlgScript().Choose(12, 1).Text(22, "1.25").Text(26, "-0.5").Press(1));
  ASSERT_GE(i, 0);
  EXPECT_STREQ(d[i].name, "b.dxf");
  EXPECT_EQ(d[i].setting, 1.25);
  EXPECT_EQ(d[i].multiplier, -0.5);
  EXPECT_EQ(d[i].colors[0], 0x07000000);
  EXPECT_EQ(d[i].shorts[0], 1);
  EXPECT_STREQ(LastDxfFileName(), "b.dxf");
  EXPECT_EQ(SettingsGetInt("THREEDIMPORT_LABEL_ABOVEBELOW", 0), 1);
  // The fields the drawing does not use travel through the dialog unchanged.
  d[i].choice = 3;
  d[i].choice2 = 7;
  d[i].shorts[0] = 5;
  std::snprintf(d[i].text2, sizeof d[i].text2, "kept");
  d[i].setting2 = 0.123456789;
  xvt_test_script_dialog(2954, XvtDlgScript().Press(1));
  EXPECT_EQ(PartClassOf(THREEDIMPORT_TYPE).Dialog(d.win(), i), 1);
  EXPECT_EQ(d[i].choice, 3);
  EXPECT_EQ(d[i].choice2, 7);
  EXPECT_EQ(d[i].shorts[0], 5);
  EXPECT_STREQ(d[i].text2, "kept");
  EXPECT_EQ(d[i].setting2, 0.123456789);  // not cut to the four decimals shown
  EXPECT_EQ(SettingsGetInt("THREEDIMPORT_CHOICE", 0), 3);
  const auto& shown = xvt_test_dialogs().back();
  ASSERT_NE(shown.Find(22), nullptr);
  EXPECT_EQ(shown.Find(22)->text, "1.2500");
}

TEST(ShapeFileDialogs, ShapeAndExtrusionOkRuleAndSettings) {
  ShapeDesk d;
  d.folder.WriteFile("t.sh3", "3\n0 0 0\n1 0 0\n0 1 0\n");
  d.folder.WriteFile("s.shp", "2\n0 0\n1 1\n");
  // Neither fill nor wireframe, or a width outside 1..10: OK stays off.
  EXPECT_EQ(d.Make(THREEDSHAPE_TYPE, 2964, XvtDlgScript().Check(31, false).Press(1)), -1);
  EXPECT_EQ(d.Make(THREEDSHAPE_TYPE, 2964, XvtDlgScript().Check(42, true).Text(46, "11").Press(1)), -1);
  const int s = d.Make(THREEDSHAPE_TYPE, 2964, XvtDlgScript().Text(22, "5").Text(24, "-6").Text(26, "7").Press(1));
  ASSERT_GE(s, 0);
  EXPECT_EQ(d[s].setting, 5.0);
  EXPECT_EQ(d[s].setting2, -6.0);
  EXPECT_EQ(d[s].multiplier, 7.0);
  EXPECT_STREQ(LastShape3DName(), "t.sh3");
  EXPECT_EQ(SettingsGetInt("THREEDSHAPE_FILL_ENABLE", 0), 1);
  // Pixel offsets are whole numbers: one from a file shows cut.
  d[s].setting = 2.75;
  xvt_test_script_dialog(2964, XvtDlgScript().Press(2));
  EXPECT_EQ(PartClassOf(THREEDSHAPE_TYPE).Dialog(d.win(), s), 0);
  EXPECT_EQ(xvt_test_dialogs().back().Find(22)->text, "2");
  EXPECT_EQ(d[s].setting, 2.75);

  const int e = d.Make(THREEDEXTRUSION_TYPE, 2474,
                       XvtDlgScript().Check(34, true).Choose(62, 0).Check(42, true).Text(46, "2").Press(1));
  ASSERT_GE(e, 0);
  EXPECT_STREQ(d[e].name, "s.shp");
  EXPECT_EQ(d[e].shorts[0], 1);
  EXPECT_EQ(d[e].shorts[1], 0);
  EXPECT_EQ(d[e].choice2, 2);
  EXPECT_EQ(d[e].colors[1], 0x07000000);
  EXPECT_EQ(SettingsGetInt("THREEDEXTRUSION_END_CAPS", 0), 1);
  EXPECT_EQ(SettingsGetInt("THREEDEXTRUSION_AXIS", -1), 0);
  const auto& shown = xvt_test_dialogs().back();
  ASSERT_NE(shown.Find(62), nullptr);
  EXPECT_EQ(shown.Find(62)->items, std::vector<std::string>{"Z"});
  xvt_test_script_dialog(2474, XvtDlgScript().Check(34, false).Press(1));
  EXPECT_EQ(PartClassOf(THREEDEXTRUSION_TYPE).Dialog(d.win(), e), 1);
  EXPECT_EQ(d[e].shorts[0], 0);
}

TEST(ShapeFileFile, EveryTypeSavesAndReloadsByteExact) {
  ShapeDesk d;
  d.folder.WriteFile("a.dxf", kSquareDxf);
  d.folder.WriteFile("a.shp", "2\n0 0\n10 10\n");
  d.folder.WriteFile("a.sh3", "2\n0 0 0\n1 1 1\n");
  const int parts[] = {d.Make(THREEDIMPORT_TYPE, 2954, XvtDlgScript().Text(22, "0.3333").Press(1)),
                       d.Make(THREEDREVOLUTION_TYPE, 2464, XvtDlgScript().Text(32, "7").Press(1)),
                       d.Make(THREEDSHAPE_TYPE, 2964, XvtDlgScript().Text(24, "-3").Press(1)),
                       d.Make(THREEDEXTRUSION_TYPE, 2474, XvtDlgScript().Check(34, true).Press(1))};
  for (int i : parts) ASSERT_GE(i, 0);
  d[parts[0]].x[0] = 400;
  RebuildCircuit(d.win());
  const std::string a = (d.folder.path() / "a.cct").string();
  ASSERT_TRUE(WriteCircuitFile(a.c_str(), &d.ws));
  const std::string text = d.folder.ReadFile("a.cct");
  for (const char* symbol : {"THREEDIMPORT", "THREEDREVOLUTION", "THREEDSHAPE", "THREEDEXTRUSION"}) EXPECT_NE(text.find(symbol), std::string::npos);
  Workspace other{};
  View2DSettings views{};
  ASSERT_TRUE(OpenCircuitFile(a.c_str(), &other.parts, &other.partCount, &other.capacity, &other, 0, 1, &views, 0, 1));
  ASSERT_EQ(other.partCount, d.ws.partCount);
  for (int i : parts) {
    EXPECT_STREQ(other.parts[i].name, d[i].name);
    EXPECT_EQ(other.parts[i].setting, d[i].setting);
    EXPECT_EQ(other.parts[i].shorts[0], d[i].shorts[0]);
  }
  const std::string b = (d.folder.path() / "b.cct").string();
  ASSERT_TRUE(WriteCircuitFile(b.c_str(), &other));
  EXPECT_EQ(d.folder.ReadFile("b.cct"), text);
  SetPartsCapacity(&other.parts, &other.capacity, 0);
}

}  // namespace
