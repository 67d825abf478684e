// The 2D text, point, axis and control parts in their views: golden
// pictures with scalar and array inputs, the texts they write, the Knob and
// Dial dragged through the view's mouse input, dialogs, and a circuit file
// with every type saved and reloaded byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/connectivity.h"
#include "view2d/shape_editor.h"
#include "view2d/shape_files.h"
#include "view2d/two_d_knob.h"
#include "view2d/two_d_text.h"
#include "view2d/two_d_transform.h"
#include "two_d_arrays.h"
#include "view2d_fixture.h"

namespace {

using vxtest::Doubles;
using vxtest::Drive;
using vxtest::ViewDesk;

// A source part whose slot 0 holds a text array of texts.
int Texts(ViewDesk& d, const std::vector<std::string>& texts) {
  const int src = d.AddSource(0.0);
  const char codes[1] = {'s'};
  EXPECT_TRUE(ArrayNewPartArray3(d.ws.parts, src, 0, 1, 1, static_cast<int>(texts.size()), 0, 0, codes));
  const int t = ArrayIndexOf(d[src].arraySlots[0]);
  for (size_t k = 0; k < texts.size(); ++k) {
    char* cell = ArrayTextCell(t, static_cast<int>(k), 0);
    std::snprintf(cell, static_cast<size_t>(ArrayElementSize(t, 0)), "%s", texts[k].c_str());
  }
  d[src].term[0].value = d[src].arraySlots[0];
  return src;
}

// A part of type on view 0 with its transform pin on the identity (0.0).
int Placed(ViewDesk& d, int type, int transformPin, int x = 300) {
  const int i = d.Create(type, x, 300);
  Drive(d, i, transformPin, 0.0);
  return i;
}

void Golden(ViewDesk& d, const char* name) {
  RedrawWholeWindow(d.ws.views2d[0]);
  std::string why;
  EXPECT_TRUE(d.MatchesGolden(0, name, &why)) << why;
}

PNT At(ViewDesk& d, int dx, int dy) {
  int ox = 0, oy = 0;
  View2DOrigin(d.View(0), &ox, &oy);
  return PNT{static_cast<short>(oy - dy), static_cast<short>(ox + dx)};
}

TEST(TwoDText, LabelTextKeepsTheSignificantDigitsAndGrowsAsNeeded) {
  ViewDesk d;
  const int l = d.Create(TWODLABEL_TYPE);
  std::snprintf(d[l].name, sizeof d[l].name, "v=");
  std::snprintf(d[l].text2, sizeof d[l].text2, " m");
  EXPECT_EQ(TwoDLabelText(d[l], 3.14159), "v=3.1 m");
  EXPECT_EQ(TwoDLabelText(d[l], 1234), "v=1.2e+03 m");
  // Prefix and suffix both full: the whole text is kept.
  std::string full(PART_TEXT_SIZE - 1, 'a');
  std::snprintf(d[l].name, sizeof d[l].name, "%s", full.c_str());
  std::snprintf(d[l].text2, sizeof d[l].text2, "%s", full.c_str());
  d[l].choice = 16;
  EXPECT_EQ(TwoDLabelText(d[l], 1.0 / 3).size(), 2 * full.size() + 18);
}

TEST(TwoDText, LabelTextAndParagraphGolden) {
  ViewDesk d;
  d.Open(0);
  const int none = Placed(d, TWODLABEL_TYPE, 3);
  d.Propagate(none);
  EXPECT_EQ(d[none].hasValue, 0);  // no Value: nothing drawn
  const int l = Placed(d, TWODLABEL_TYPE, 3);
  std::snprintf(d[l].name, sizeof d[l].name, "T=");
  Drive(d, l, 2, 21.456);
  Drive(d, l, 1, 100.0);
  d[l].choice2 = 5;
  d.Propagate(l);
  EXPECT_EQ(d[l].hasValue, 1);
  // 2D Text: one letter per element of a text array at its own point, the
  // last highlighted.
  const int t = Placed(d, TWODTEXT_TYPE, 8);
  d.Wire(t, 6, Texts(d, {"ab", "cd", "ef", "gh"}));
  d.Wire(t, 3, Doubles(d, {-250, -150, -50, 50}));
  d.Wire(t, 4, Doubles(d, {-100, -50, 0, 50}));
  d.Wire(t, 7, Doubles(d, {0, 0, 2.0, 2.01}));
  Drive(d, t, 5, 14.0);
  d.Propagate(t);
  // A plain 2D Text writes the letter A; a paragraph breaks at line feeds.
  const int a = Placed(d, TWODTEXT_TYPE, 8);
  Drive(d, a, 5, 30.0);
  Drive(d, a, 3, 150.0);
  d.Propagate(a);
  const int para = Placed(d, TWODPARAGRAPH_TYPE, 8);
  const char* lines = "first line\nsecond";
  const int chars = d.AddSource(0.0);
  const char ccode[1] = {'C'};
  ASSERT_TRUE(ArrayNewPartArray3(d.ws.parts, chars, 0, 1, 1, 18, 0, 0, ccode));
  std::memcpy(ArrayParameterData(ArrayIndexOf(d[chars].arraySlots[0]), 0), lines, 18);
  d[chars].term[0].value = d[chars].arraySlots[0];
  d.Wire(para, 6, chars);
  Drive(d, para, 5, 12.0);
  Drive(d, para, 4, -80.0);
  Drive(d, para, 3, 60.0);
  d.Propagate(para);
  Golden(d, "text_parts");
  EXPECT_EQ(d[l].choice2, 6);  // raised and stored at the first drawing
  EXPECT_EQ(d[t].term[8].value, VIEW2D_IDENTITY_ID);
}

TEST(TwoDText, WrappedTextKeepsAtMost25Lines) {
  ViewDesk d;
  std::string text;
  for (int k = 0; k < 30; ++k) text += "line\n";
  EXPECT_EQ(DrawWrappedText(d.win(), 0, 20, text.c_str(), 1000, 25, 10), 25);
  EXPECT_EQ(DrawWrappedText(d.win(), 0, 20, std::string(400, 'w').c_str(), 1000, 25, 10) > 1, true);
  EXPECT_EQ(DrawWrappedText(d.win(), 0, 20, "", 1000, 25, 10), 0);
}

TEST(TwoDText, TextDialogStoresBothStylesAsDefaults) {
  ViewDesk d;
  const int t = d.Create(TWODTEXT_TYPE);
  EXPECT_EQ(d[t].shorts[3], 3);
  xvt_test_script_dialog(8994, XvtDlgScript().Check(21, false).Text(46, "7").Choose(56, 2).Press(1));
  EXPECT_EQ(PartClassOf(TWODTEXT_TYPE).Dialog(d.win(), t), 1);
  EXPECT_EQ(d[t].choice, 0);
  EXPECT_EQ(d[t].shorts[3], 7);
  EXPECT_EQ(d[t].shorts[14], 2);
  EXPECT_EQ(SettingsGetInt("TEXT_HIGH_BORDER_WIDTH", 0), 7);
  EXPECT_EQ(SettingsGetInt("TEXT_NORM_FILL_ENABLE", 1), 0);
  EXPECT_EQ(SettingsGetInt("PARAGRAPH_HIGH_BORDER_WIDTH", 0), 0);
  xvt_test_script_dialog(8884, XvtDlgScript().Text(42, "2").Choose(17, 5).Press(1));
  const int l = d.Create(TWODLABEL_TYPE);
  EXPECT_EQ(PartClassOf(TWODLABEL_TYPE).Dialog(d.win(), l), 1);
  EXPECT_EQ(d[l].choice2, 5);
  EXPECT_EQ(d[l].choice, 5);
}

TEST(TwoDPoint, MarkersWithCoordinateLabelsGolden) {
  ViewDesk d;
  d.Open(0);
  const int one = Placed(d, TWODPOINT_TYPE, 4);
  d.Propagate(one);  // a black circle at (0, 0), no label
  int x = -240;
  for (int shape = 0; shape < 7; ++shape, x += 70) {
    const int p = Placed(d, TWODPOINT_TYPE, 4);
    d[p].choice = shape * 100 + 12;
    d[p].colors[1] = 0x0200FF00;
    d[p].choice2 = shape == 0 ? 1 : 0;
    Drive(d, p, 1, x);
    Drive(d, p, 2, 60.0);
    d.Propagate(p);
  }
  // Arrays: one marker per element, the NOVALUE one skipped, labelled from
  // the Label input.
  const int many = Placed(d, TWODPOINT_TYPE, 4);
  d[many].choice = 106;
  d.Wire(many, 1, Doubles(d, {-200, -100, 0, 100, 200}));
  d.Wire(many, 2, Doubles(d, {-80, -60, NOVALUE, -60, -80}));
  d.Wire(many, 3, Doubles(d, {1, 2, 3, 4, 5}));
  d.Propagate(many);
  Golden(d, "point_markers");
  EXPECT_EQ(d.PixelAt(0, 0, 0), 0x000000u);
}

TEST(TwoDAxis, CrossesThroughEachMatrixAndNoneForAPlainZero) {
  ViewDesk d;
  d.Open(0);
  const int zero = Placed(d, TWODAXIS_TYPE, 0);
  d.Propagate(zero);
  EXPECT_EQ(d[zero].hasValue, 1);
  RedrawWholeWindow(d.ws.views2d[0]);
  EXPECT_EQ(d.PixelAt(0, 50, 40), 0xC0C0C0u);  // nothing drawn for a plain 0
  const int ref = d.Create(TWODREFERENCE_TYPE);
  d.Propagate(ref);
  const int rot = d.Create(TWODROTATE_TYPE);
  d.Wire(rot, 0, Doubles(d, {0.0, 0.5, 2.0}));
  d.Wire(rot, 1, ref);
  d.Propagate(rot);
  const int axis = d.Create(TWODAXIS_TYPE);
  d[axis].colors[0] = 0x030000FF;
  d.Wire(axis, 0, rot, 2);
  d.Propagate(axis);
  Golden(d, "axis_stack");
  EXPECT_EQ(d.PixelAt(0, 60, 0), 0x0000FFu);  // on the first x axis
}

TEST(TwoDControls, KnobFollowsTheDragWithinItsTrackGolden) {
  ViewDesk d;
  const WINDOW v = d.Open(0);
  const int k = d.Create(TWODKNOB_TYPE);
  PartClassOf(TWODKNOB_TYPE).TickPropagate(d.win(), d.ws.parts, d.ws.partCount, k);
  EXPECT_EQ(d[k].term[0].value, 0.0);
  EXPECT_EQ(d[k].hasValue, 1);
  xvt_test_send_mouse(v, E_MOUSE_DOWN, At(d, 4, 4));  // inside the thumb's square
  xvt_test_send_mouse(v, E_MOUSE_MOVE, At(d, 40, -30));
  EXPECT_EQ(d[k].term[0].value, 40.0);
  EXPECT_EQ(d[k].term[1].value, -30.0);
  xvt_test_send_mouse(v, E_MOUSE_MOVE, At(d, 300, 250));
  EXPECT_EQ(d[k].term[0].value, 100.0);
  EXPECT_EQ(d[k].term[1].value, 100.0);
  xvt_test_send_mouse(v, E_MOUSE_UP, At(d, 300, 250));
  xvt_test_send_mouse(v, E_MOUSE_MOVE, At(d, 0, 0));  // released: stays
  EXPECT_EQ(d[k].term[0].value, 100.0);
  Golden(d, "knob_dragged");
  xvt_test_send_mouse(v, E_MOUSE_DOWN, At(d, 0, 0));  // the track away from the thumb does not take it
  xvt_test_send_mouse(v, E_MOUSE_MOVE, At(d, -20, 0));
  EXPECT_EQ(d[k].term[0].value, 100.0);

  // The dialog swaps reversed limits and centres the thumb.
  xvt_test_script_dialog(8654, XvtDlgScript().Choose(42, 0).Text(52, "50").Text(62, "-50").Text(12, "5").Press(1));
  EXPECT_EQ(PartClassOf(TWODKNOB_TYPE).Dialog(d.win(), k), 1);
  EXPECT_EQ(d[k].shorts[1], -50);
  EXPECT_EQ(d[k].shorts[2], 50);
  EXPECT_EQ(d[k].choice, 10);
  EXPECT_EQ(d[k].setting2, d[k].shorts[3]);
  EXPECT_EQ(SettingsGetInt("KNOB_ACTION", 2), 0);
}

TEST(TwoDControls, DialAccumulatesTurnsThroughTheMouseGolden) {
  ViewDesk d;
  const WINDOW v = d.Open(0);
  const int dial = d.Create(TWODDIAL_TYPE);
  d[dial].shorts[3] = 40;
  xvt_test_send_mouse(v, E_MOUSE_DOWN, At(d, 0, 30));
  EXPECT_EQ(d[dial].setting, 0.0);  // a press alone does not turn it
  xvt_test_send_mouse(v, E_MOUSE_MOVE, At(d, 30, 0));
  EXPECT_NEAR(d[dial].term[0].value, 0.25, 1e-12);
  Golden(d, "dial_quarter");
  // Round three times clockwise in quarter steps.
  const int steps[4][2] = {{0, -30}, {-30, 0}, {0, 30}, {30, 0}};
  for (int turn = 0; turn < 3; ++turn)
    for (const auto& s : steps) xvt_test_send_mouse(v, E_MOUSE_MOVE, At(d, s[0], s[1]));
  EXPECT_NEAR(d[dial].term[0].value, 3.25, 1e-9);
  for (int k = 3; k >= 0; --k) xvt_test_send_mouse(v, E_MOUSE_MOVE, At(d, steps[k][0], steps[k][1]));
  EXPECT_NEAR(d[dial].term[0].value, 2.5, 1e-9);
  xvt_test_send_mouse(v, E_MOUSE_UP, At(d, 0, 0));
  xvt_test_script_dialog(8933, XvtDlgScript().Text(97, "0").Text(12, "40").Text(72, "50").Press(1));
  EXPECT_EQ(PartClassOf(TWODDIAL_TYPE).Dialog(d.win(), dial), 1);
  EXPECT_EQ(d[dial].multiplier, 1.0);
  EXPECT_EQ(d[dial].shorts[3], 80);
  EXPECT_NEAR(d[dial].setting, 2.5, 1e-9);
}

// A Double array of (x, y) points: one dimension, or s0 x s1 when given.
int PointArray(ViewDesk& d, const std::vector<double>& xy, int s1 = 0) {
  const int src = d.AddSource(0.0);
  const char codes[2] = {'D', 'D'};
  const int n = static_cast<int>(xy.size() / 2);
  EXPECT_TRUE(ArrayNewPartArray3(d.ws.parts, src, 0, 2, s1 ? 2 : 1, s1 ? n / s1 : n, s1, 0, codes));
  const int t = ArrayIndexOf(d[src].arraySlots[0]);
  for (int k = 0; k < n; ++k) {
    ArraySetValue(t, k, 0, xy[2 * k]);
    ArraySetValue(t, k, 1, xy[2 * k + 1]);
  }
  d[src].term[0].value = d[src].arraySlots[0];
  return src;
}

TEST(TwoDVector, LineArrowAndShapeGolden) {
  ViewDesk d;
  d.folder.WriteFile("kite.shp", "5\n0 0\n50 20\n100 0\n50 -20\n0 0\n");
  ShapeListResetForTests();
  d.Open(0);
  // Arrows from the origin to three ends (an array), labelled at the head.
  const int arrows = Placed(d, TWODVECTOR_TYPE, 8);
  d.Wire(arrows, 5, Doubles(d, {100, 0, -100}));
  d.Wire(arrows, 6, Doubles(d, {0, 100, 0}));
  std::snprintf(d[arrows].text2, sizeof d[arrows].text2, "v");
  d.Propagate(arrows);
  const int line = Placed(d, TWODVECTOR_TYPE, 8);
  d[line].choice = 0;
  Drive(d, line, 3, -200), Drive(d, line, 4, -100), Drive(d, line, 5, -120), Drive(d, line, 6, -60);
  d.Propagate(line);
  // The kite from (150, -100) to (150, -50): a quarter turn, x halved.
  const int kite = Placed(d, TWODVECTOR_TYPE, 8);
  d[kite].choice = 2;
  d[kite].shorts[1] = 1;
  std::snprintf(d[kite].name, sizeof d[kite].name, "kite.shp");
  Drive(d, kite, 3, 150), Drive(d, kite, 4, -100), Drive(d, kite, 5, 150), Drive(d, kite, 6, -50);
  d.Propagate(kite);
  // A missing shape keeps its type and draws the arrow.
  const int lost = Placed(d, TWODVECTOR_TYPE, 8);
  d[lost].choice = 2;
  std::snprintf(d[lost].name, sizeof d[lost].name, "gone.shp");
  Drive(d, lost, 3, 200), Drive(d, lost, 4, 100), Drive(d, lost, 5, 250), Drive(d, lost, 6, 100);
  d.Propagate(lost);
  Golden(d, "vector_types");
  EXPECT_EQ(d[lost].choice, 2);
  EXPECT_EQ(d.PixelAt(0, 150, -80), 0xFFFFFFu);  // the kite is filled with white
  EXPECT_EQ(d.PixelAt(0, 249, 100), 0x000000u);  // the lost shape's arrow
}

// "Edit..." and "New..." serve the Shape type only; a shape saved under a
// new name in the editor becomes the vector's shape.
TEST(TwoDVector, DialogEditsItsShapeInTheEditor) {
  ViewDesk d;
  const std::string kite = "5\n0 0\n50 20\n100 0\n50 -20\n0 0\n";
  d.folder.WriteFile("kite.shp", kite);
  ShapeListResetForTests();
  d.Open(0);
  const int v = Placed(d, TWODVECTOR_TYPE, 8);
  d[v].choice = 1;
  xvt_test_script_dialog(8664, XvtDlgScript().Press(25).Press(26).Press(2));
  EXPECT_EQ(PartClassOf(TWODVECTOR_TYPE).Dialog(d.win(), v), 0);
  EXPECT_FALSE(xvt_test_dialogs().back().Find(25)->enabled);
  EXPECT_EQ(xvt_test_dialogs().back().refused_steps, 2);
  d[v].choice = 2;
  std::snprintf(d[v].name, sizeof d[v].name, "kite.shp");
  xvt_test_script_dialog(8664, XvtDlgScript().Press(25).Press(1));
  xvt_test_script_dialog(SHAPE_EDITOR_RESOURCE, XvtDlgScript().Press(SHAPE_EDITOR_SAVE_AS));
  xvt_test_script_dialog(2434, XvtDlgScript().Text(9, "kite2").Press(6));
  EXPECT_NE(PartClassOf(TWODVECTOR_TYPE).Dialog(d.win(), v), 0);
  EXPECT_STREQ(d[v].name, "kite2.shp");
  EXPECT_EQ(d.folder.ReadFile("kite2.shp"), kite);
  // A shape name longer than the dialog once held goes through OK whole.
  const std::string longName = std::string(300, 'k') + ".shp";
  std::snprintf(d[v].name, sizeof d[v].name, "%s", longName.c_str());
  xvt_test_script_dialog(8664, XvtDlgScript().Press(1));
  EXPECT_NE(PartClassOf(TWODVECTOR_TYPE).Dialog(d.win(), v), 0);
  EXPECT_EQ(std::string(d[v].name), longName);
}

TEST(TwoDPoly, ModesAndTwoDimensionalArraysGolden) {
  ViewDesk d;
  d.Open(0);
  const std::vector<double> triangle = {0, 0, 100, 0, 100, 100};
  struct Row {
    int mode, fill, dx, dy;
  };
  const Row rows[] = {{0, 0, -260, 20}, {1, 0, -130, 20}, {0, 1, 0, 20}, {2, 1, 130, 20}, {4, 0, -260, -130}};
  for (const Row& r : rows) {
    const int p = Placed(d, TWODPOLY_TYPE, 5);
    d[p].shorts[1] = static_cast<int16_t>(r.mode);
    d[p].choice = r.fill;
    d[p].choice2 = r.mode == 2 ? 4 : 1;
    std::vector<double> moved = triangle;
    for (size_t k = 0; k < moved.size(); k += 2) moved[k] += r.dx, moved[k + 1] += r.dy;
    d.Wire(p, 3, PointArray(d, moved));
    d.Propagate(p);
  }
  // A 3 x 2 grid reversed: three lines of two points.
  const int grid = Placed(d, TWODPOLY_TYPE, 5);
  d[grid].choice = 0;
  d[grid].shorts[2] = 1;
  d.Wire(grid, 3, PointArray(d, {0, -150, 50, -150, 100, -150, 0, -100, 50, -100, 100, -100}, 2));
  d.Propagate(grid);
  // An open spline over a long wiggly line of huge coordinates still ends.
  const int wild = Placed(d, TWODPOLY_TYPE, 5);
  d[wild].shorts[1] = 3;
  d.Wire(wild, 3, PointArray(d, {-1e9, -1e9, 1e9, 1e9, -1e9, 1e9, 1e9, -1e9}));
  d.Propagate(wild);
  d[wild].hasValue = 0;  // keep it out of the picture
  Golden(d, "poly_modes");
  d[wild].hasValue = 1;
  RedrawWholeWindow(d.ws.views2d[0]);
  const int none = Placed(d, TWODPOLY_TYPE, 5);
  d.Propagate(none);
  EXPECT_EQ(d[none].hasValue, 0);  // no points: not drawn
}

TEST(TwoDBezier, CurvesPerElementAndCappedSteps) {
  ViewDesk d;
  d.Open(0);
  const int b = Placed(d, TWODBEZIER_TYPE, 13);
  const double pins[] = {0, 0, 100, 100, 0, 100, 100, 0};
  for (int k = 0; k < 8; ++k) Drive(d, b, 3 + k, pins[k]);
  d.Wire(b, 3, Doubles(d, {0, -100, -200}));
  d.Wire(b, 6, Doubles(d, {100, 0, -100}));
  Drive(d, b, 11, 20);
  d.Propagate(b);
  EXPECT_EQ(d[b].hasValue, 1);
  const int steps3 = Placed(d, TWODBEZIER_TYPE, 13);
  const double lower[] = {150, 150, 250, 250, -150, -50, -50, -150};
  for (int k = 0; k < 8; ++k) Drive(d, steps3, 3 + k, lower[k]);
  Drive(d, steps3, 11, 3);
  d.Propagate(steps3);
  Golden(d, "bezier_curves");
  EXPECT_EQ(d.PixelAt(0, 200, -75), 0x000000u);  // the middle point (50, 75) of the three
  // Array coordinates of different lengths draw nothing; so does one step.
  d[b].hasValue = d[steps3].hasValue = 0;
  const int bad = Placed(d, TWODBEZIER_TYPE, 13);
  for (int k = 0; k < 8; ++k) Drive(d, bad, 3 + k, pins[k]);
  d.Wire(bad, 3, Doubles(d, {0, 10, 20}));
  d.Wire(bad, 6, Doubles(d, {0, 10, 20, 30}));
  Drive(d, bad, 11, 1e12);  // capped
  d.Propagate(bad);
  RedrawWholeWindow(d.ws.views2d[0]);
  EXPECT_EQ(d.PixelAt(0, 50, 74), 0xC0C0C0u);
  // Matching lengths: three curves of the capped number of points.
  d.Wire(bad, 6, Doubles(d, {0, 10, 20}));
  RedrawWholeWindow(d.ws.views2d[0]);
  EXPECT_EQ(d.PixelAt(0, 0, 0), 0x000000u);
}

TEST(TwoDSymbols, WorkspaceBodiesGolden) {
  ViewDesk d;
  const int types[] = {TWODLABEL_TYPE, TWODTEXT_TYPE,   TWODPARAGRAPH_TYPE, TWODPOINT_TYPE, TWODAXIS_TYPE,
                       TWODKNOB_TYPE,  TWODDIAL_TYPE,   TWODVECTOR_TYPE,    TWODPOLY_TYPE,  TWODBEZIER_TYPE};
  xvt_dwin_clear(d.win(), COLOR_WHITE);
  xvt_dwin_set_font_family(d.win(), "helvetica");
  xvt_dwin_set_font_size(d.win(), 9);
  int x = 60;
  for (int type : types) {
    const int i = d.Create(type, x, 280);
    if (type != TWODKNOB_TYPE && type != TWODDIAL_TYPE) {
      d.Propagate(i);
    }
    x += 88;
  }
  for (int i = 0; i < d.ws.partCount; ++i) PartClassOf(d[i].type).Draw(d.win(), i, nullptr);
  XVT_IMAGE img = xvt_test_render_pixmap(d.win());
  std::string why;
  EXPECT_TRUE(vxtest::MatchesGolden(img, RCT{150, 0, 420, 900}, "tests/view2d/golden", "drawing_symbols", &why))
      << why;
  xvt_image_destroy(img);
}

TEST(TwoDFile, EveryTypeSavesAndReloadsByteExact) {
  ViewDesk d;
  const int types[] = {TWODLABEL_TYPE,     TWODTEXT_TYPE,     TWODPARAGRAPH_TYPE, TWODPOINT_TYPE,
                       TWODAXIS_TYPE,      TWODKNOB_TYPE,     TWODDIAL_TYPE,      TWODREFERENCE_TYPE,
                       TWODTRANSLATE_TYPE, TWODSCALE_TYPE,    TWODROTATE_TYPE,    TWODCOMPRESS_TYPE,
                       TWODEXPAND_TYPE,    TWODTRANSFORM_TYPE, TWODVECTOR_TYPE,    TWODPOLY_TYPE,
                       TWODBEZIER_TYPE};
  int x = 100;
  for (int t : types) {
    const int i = d.Create(t, x, 300);
    x += 130;
    d[i].setting = 0.25 * t;
    d[i].shorts[14] = static_cast<int16_t>(t % 15);
    std::snprintf(d[i].text2, sizeof d[i].text2, "label %d", t);
  }
  RebuildCircuit(d.win());
  d.ws.twoDViewCoordinates = 0;  // a frame field the reader keeps in the workspace record
  const std::string a = (d.folder.path() / "a.cct").string();
  ASSERT_TRUE(WriteCircuitFile(a.c_str(), &d.ws));
  const std::string text = d.folder.ReadFile("a.cct");
  for (const char* symbol : {"TWODLABEL", "TWODPARAGRAPH", "POINT", "AXIS", "TWODKNOB", "TWODDIAL", "TWODTRANSFORM", "VECTOR", "TWODPOLY", "TWODBEZIER"})
    EXPECT_NE(text.find(symbol), std::string::npos) << symbol;
  Workspace other{};
  View2DSettings views{};
  ASSERT_TRUE(OpenCircuitFile(a.c_str(), &other.parts, &other.partCount, &other.capacity, &other, 0, 1, &views, 0, 1));
  ASSERT_EQ(other.partCount, d.ws.partCount);
  for (int i = 0; i < other.partCount; ++i) EXPECT_EQ(other.parts[i].type, d[i].type);
  const std::string b = (d.folder.path() / "b.cct").string();
  ASSERT_TRUE(WriteCircuitFile(b.c_str(), &other));
  EXPECT_EQ(d.folder.ReadFile("b.cct"), text);
  SetPartsCapacity(&other.parts, &other.capacity, 0);
}

}  // namespace
