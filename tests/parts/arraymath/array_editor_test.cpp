// The Array Editor and the Array Grid Input: the array they make and keep,
// their RD, WRT and CLR edges, their dialogs, status texts and drawing, and
// editing with the mouse through the workspace window in run mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fstream>
#include <sstream>

#include "arrays/array_file.h"
#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "arrays/arraylist.h"
#include "core/app_window_fixture.h"
#include "core/connectivity.h"
#include "core/run_control.h"
#include "parts/arraymath/array_editor.h"
#include "parts/arraymath/arraymath_fixture.h"
#include "support/say_once.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"

using vxtest::MathDesk;

namespace {

std::vector<double> Param(double id, int param) { return MathDesk::Cells(id, param); }

void SetCell(double id, int k, int param, double v) {
  int t = -1;
  ASSERT_TRUE(ArrayFind(id, &t));
  ArraySetValue(t, k, param, v);
  ArrayChanged(t);
}

uint16_t ChangeCount(double id) {
  uint16_t n = 0;
  ArrayGetChangeCount(id, &n);
  return n;
}

std::string Describe(MathDesk& d, int i, PNT where, bool grid = false) {
  char text[600] = {};
  if (grid) ArrayGridInputDescribe(d.win(), i, where, text, sizeof text);
  else ArrayEditorDescribe(d.win(), i, where, text, sizeof text);
  return text;
}

// ---- Array Editor

TEST(ArrayEditor, NewPartSendsSixZerosAtOnce) {
  MathDesk d;
  const int e = d.Place(ARRAYEDITOR_TYPE);
  EXPECT_STREQ(d[e].name, "ArrayEditor.ary");
  EXPECT_EQ(d[e].terminalCount, 4);
  EXPECT_TRUE(d[e].term[0].isOutput);
  EXPECT_TRUE(d[e].term[1].isInput && d[e].term[2].isInput && d[e].term[3].isInput);
  EXPECT_EQ(d[e].arraySlots[0], 0.0);
  EvaluateSources(d.win(), d.ws.parts, d.ws.partCount);
  const double id = d[e].term[0].value;
  ASSERT_TRUE(IsArray(id));
  EXPECT_EQ(id, d[e].arraySlots[0]);
  EXPECT_EQ(Param(id, 0), std::vector<double>(6, 0.0));
  EXPECT_EQ(ArrayParameterCount(id), 1);
  // A reset keeps the array and sends the same id again.
  ResetAllParts(d.win(), d.ws.parts, d.ws.partCount, 1);
  EXPECT_EQ(d[e].term[0].value, id);
  EXPECT_TRUE(IsArray(id));
  EXPECT_EQ(d[e].hasValue, 1);
}

TEST(ArrayEditor, LayoutAndHitTestFollowTheChartSize) {
  MathDesk d;
  const int e = d.Place(ARRAYEDITOR_TYPE);
  d[e].setting2 = 80;
  d[e].multiplier = 50;
  d.Render(e);
  EXPECT_EQ(d[e].bodyRect.left, 300 - 120);
  EXPECT_EQ(d[e].bodyRect.right, 300 + 144);
  EXPECT_EQ(d[e].bodyRect.top, 250 - 90);
  EXPECT_EQ(d[e].bodyRect.bottom, 250 + 90);
  EXPECT_EQ(d[e].boundsRect.top, 250 - 101);
  EXPECT_EQ(TerminalCentre(d[e], 0).v, 250 - 95);
  EXPECT_EQ(TerminalCentre(d[e], 1).h, 300 - 125);
  EXPECT_EQ(TerminalCentre(d[e], 3).v, 250 + 60);
  struct Case {
    int h, v, hit;
  } cases[] = {{300, 250, 1}, {181, 250, 2}, {179, 250, 0}, {300, 161, 2}, {300, 184, 1},
               {419, 250, 1}, {420, 250, 2}, {443, 250, 2}, {444, 250, 0}, {300, 339, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(ArrayEditorHitTest(d.win(), e, PNT{static_cast<int16_t>(c.v), static_cast<int16_t>(c.h)}), c.hit)
        << c.h << "," << c.v;
}

TEST(ArrayEditor, EdgesReadWriteAndClearTheFile) {
  MathDesk d;
  const int e = d.Place(ARRAYEDITOR_TYPE, {{1, 0.0}, {2, 0.0}, {3, 0.0}});
  d.Run(e);
  const double id = d[e].term[0].value;
  ASSERT_TRUE(IsArray(id));
  for (int k = 0; k < 6; ++k) SetCell(id, k, 0, k * 1.5);
  // WRT writes the file and sends nothing.
  d[e].hasValue = 1;
  const uint16_t before = ChangeCount(id);
  d.Set(e, 2, 5.0);
  d.Run(e);
  const std::string text = d.folder.ReadFile("ArrayEditor.ary");
  EXPECT_NE(text.find("7.5"), std::string::npos) << text;
  EXPECT_EQ(ChangeCount(id), before);
  // CLR zeroes every value; a steady high CLR does it once.
  d.Set(e, 3, 5.0);
  d.Run(e);
  EXPECT_EQ(Param(id, 0), std::vector<double>(6, 0.0));
  SetCell(id, 0, 0, 3.0);
  d.Run(e);
  EXPECT_EQ(Param(id, 0)[0], 3.0);
  // RD reads the file back into the same array.
  d.Set(e, 1, 5.0);
  d.Run(e);
  EXPECT_EQ(d[e].term[0].value, id);
  EXPECT_EQ(Param(id, 0), (std::vector<double>{0, 1.5, 3, 4.5, 6, 7.5}));
  // An input whose driver has no value reads 0: the next value gives an edge.
  d.Unset(e, 1);
  d.Run(e);
  EXPECT_EQ(d[e].term[1].value, 0.0);
}

TEST(ArrayEditor, ReadingAFileOfAnotherLengthChangesNothing) {
  MathDesk d;
  const int e = d.Place(ARRAYEDITOR_TYPE, {{1, 0.0}});
  d.Run(e);
  const double id = d[e].term[0].value;
  SetCell(id, 2, 0, 4.0);
  // Another editor of 3 points writes a file the first cannot take.
  const int f = d.Place(ARRAYEDITOR_TYPE);
  d[f].choice2 = 3;
  std::snprintf(d[f].name, sizeof d[f].name, "Short.arr");
  d.Run(f);
  SetCell(d[f].term[0].value, 0, 0, 9.0);
  ASSERT_TRUE(ArrayFileWriteFromPart(d.ws.parts, f, -1));
  std::snprintf(d[e].name, sizeof d[e].name, "Short.arr");
  xvt_test_clear_messages();
  d.Set(e, 1, 5.0);
  d.Run(e);
  EXPECT_EQ(Param(id, 0), (std::vector<double>{0, 0, 4, 0, 0, 0}));
}

TEST(ArrayEditor, DrawingLeavesTheArrayAloneTheMouseClampsIt) {
  MathDesk d;
  const int e = d.Place(ARRAYEDITOR_TYPE);
  d.Run(e);
  const double id = d[e].term[0].value;
  SetCell(id, 1, 0, 25.0);
  SetCell(id, 4, 0, NOVALUE);
  const uint16_t count = ChangeCount(id);
  const uint32_t sum = ArrayChecksumOf(id);
  XVT_IMAGE img = d.Render(e);
  xvt_image_destroy(img);
  EXPECT_EQ(ChangeCount(id), count);
  EXPECT_EQ(ArrayChecksumOf(id), sum);
  EXPECT_EQ(Param(id, 0)[1], 25.0);
  EXPECT_EQ(Param(id, 0)[4], NOVALUE);
  // An edit of point 0 (at x 239, y 250) brings every value into the range.
  d.ws.controlItem = -1;
  ArrayEditorMouse(d.win(), e, PNT{250, 239});
  EXPECT_EQ(d.ws.controlItem, 0);
  EXPECT_EQ(Param(id, 0), (std::vector<double>{0, 10, 0, 0, -10, 0}));
}

TEST(ArrayEditor, PickSquaresFollowTheDrawingStyle) {
  struct Case {
    int style, dx;
    bool picks;
  } cases[] = {{0, 8, true}, {0, 9, false}, {3, -8, true}, {1, 3, true}, {1, 4, false},
               {2, -3, true}, {2, -4, false}, {4, 3, true}};
  for (const Case& c : cases) {
    MathDesk d;
    const int e = d.Place(ARRAYEDITOR_TYPE);
    d[e].choice = c.style;
    d.Run(e);
    d.ws.controlItem = -1;
    // Point 3 stands at x 312, value 0 at y 250.
    ArrayEditorMouse(d.win(), e, PNT{static_cast<int16_t>(250 + c.dx), 312});
    EXPECT_EQ(d.ws.controlItem, c.picks ? 3 : -1) << c.style << " " << c.dx;
  }
}

TEST(ArrayEditor, ParameterButtonsSelectWhatTheMouseEdits) {
  MathDesk d;
  const int e = d.Place(ARRAYEDITOR_TYPE);
  d[e].direction = 3;
  d.Run(e);
  const double id = d[e].term[0].value;
  ASSERT_EQ(ArrayParameterCount(id), 3);
  // Buttons from x 381 to 398, parameter 2's from y 262 to 279.
  d.ws.controlItem = -1;
  ArrayEditorMouse(d.win(), e, PNT{265, 390});
  EXPECT_EQ(ArrayEditorSelectedParameter(d[e]), 2);
  EXPECT_EQ(d.ws.controlItem, -1);
  ArrayEditorMouse(d.win(), e, PNT{250, 361});  // picks point 5 of parameter 2
  EXPECT_EQ(d.ws.controlItem, 5);
  ArrayEditorMouse(d.win(), e, PNT{189, 361});  // held: only the height counts
  EXPECT_EQ(Param(id, 2)[5], 10.0);
  EXPECT_EQ(Param(id, 0)[5], 0.0);
}

TEST(ArrayEditor, DescribesThePointColumnAndHeight) {
  MathDesk d;
  const int e = d.Place(ARRAYEDITOR_TYPE);
  EXPECT_EQ(Describe(d, e, PNT{189, 300}), "0) ArrayEditor.ary  Y = 10.0000");
  d.Run(e);
  struct Case {
    int h, v;
    const char* text;
  } cases[] = {{239, 250, "0) ArrayEditor.ary  Point 0, Y = -0.0000"},
               {300, 220, "0) ArrayEditor.ary  Point 3, Y = 4.9180"},
               {361, 311, "0) ArrayEditor.ary  Point 5, Y = -10.0000"},
               {200, 250, "0) ArrayEditor.ary  Point -1, Y = -0.0000"},
               {380, 100, "0) ArrayEditor.ary  Point 6, Y = 24.5902"}};
  for (const Case& c : cases)
    EXPECT_EQ(Describe(d, e, PNT{static_cast<int16_t>(c.v), static_cast<int16_t>(c.h)}), c.text);
}

TEST(ArrayEditor, DialogKeepsValuesWhenOnlyThePointCountChanges) {
  MathDesk d;
  const int e = d.Place(ARRAYEDITOR_TYPE);
  d.Run(e);
  const double id = d[e].term[0].value;
  for (int k = 0; k < 6; ++k) SetCell(id, k, 0, k + 1.0);
  xvt_test_script_dialog(ARRAYEDITOR_DIALOG, XvtDlgScript().Text(46, "8").Text(21, "5").Text(71, "Shape").Press(10));
  ASSERT_TRUE(ArrayEditorDialog(d.win(), e));
  EXPECT_EQ(d[e].arraySlots[0], id);
  EXPECT_EQ(Param(id, 0), (std::vector<double>{1, 2, 3, 4, 5, 5, 0, 0}));  // clamped to the new range 5
  EXPECT_STREQ(d[e].name, "Shape.arr");
  EXPECT_EQ(d[e].choice2, 8);
  EXPECT_EQ(SettingsGetInt("ARRAYEDITOR_POINTS", 0), 8);
  EXPECT_EQ(SettingsGetFloat("ARRAYEDITOR_SCALE", 0), 5.0);
  EXPECT_NE(d.SavedSettings().find("ARRAYEDITOR_POINTS"), std::string::npos);
  // More parameters: the array is rebuilt and cleared.
  xvt_test_script_dialog(ARRAYEDITOR_DIALOG, XvtDlgScript().Choose(48, 1).Text(46, "1").Press(10));
  ASSERT_TRUE(ArrayEditorDialog(d.win(), e));
  EXPECT_EQ(ArrayParameterCount(id), 2);
  EXPECT_EQ(ArrayElementCount(id), 2);  // a count below 2 becomes 2
  EXPECT_EQ(Param(id, 0), (std::vector<double>{0, 0}));
  // Cancel changes nothing.
  xvt_test_script_dialog(ARRAYEDITOR_DIALOG, XvtDlgScript().Text(46, "30").Press(11));
  EXPECT_FALSE(ArrayEditorDialog(d.win(), e));
  EXPECT_EQ(d[e].choice2, 2);
}

// A range that is not a number above 0 is taken neither by Enter nor by OK
// (which is disabled): the part and the default for new editors keep theirs.
TEST(ArrayEditor, RangeMustBeANumberAboveZero) {
  MathDesk d;
  const int e = d.Place(ARRAYEDITOR_TYPE);
  d.Run(e);
  const double before = d[e].setting;
  for (const char* bad : {"0", "-3", "abc", "2x", "1e400", ""}) {
    xvt_test_script_dialog(ARRAYEDITOR_DIALOG, XvtDlgScript().Text(21, bad).Key(K_ENTER).Press(10).Press(11));
    EXPECT_FALSE(ArrayEditorDialog(d.win(), e)) << bad;
    EXPECT_FALSE(xvt_test_dialogs().back().Find(10)->enabled) << bad;
    EXPECT_EQ(d[e].setting, before) << bad;
  }
  EXPECT_EQ(SettingsGetFloat("ARRAYEDITOR_SCALE", -1.0), -1.0);
  xvt_test_script_dialog(ARRAYEDITOR_DIALOG, XvtDlgScript().Text(21, " 2.5 ").Key(K_ENTER));
  EXPECT_TRUE(ArrayEditorDialog(d.win(), e));
  EXPECT_EQ(d[e].setting, 2.5);
  xvt_test_script_dialog(ARRAYEDITOR_DIALOG, XvtDlgScript().Text(21, "abc").Text(21, "4").Press(10));
  EXPECT_TRUE(ArrayEditorDialog(d.win(), e));
  EXPECT_EQ(d[e].setting, 4.0);
}

// A point count that is not a whole number is taken neither by Enter nor by
// OK: it never cuts the array nor becomes the default of new editors.
TEST(ArrayEditor, PointsMustBeAWholeNumber) {
  MathDesk d;
  const int e = d.Place(ARRAYEDITOR_TYPE);
  d.Run(e);
  const double id = d[e].term[0].value;
  for (const char* bad : {"xyz", "2.5", "4x", "1e400", "3000000000", ""}) {
    xvt_test_script_dialog(ARRAYEDITOR_DIALOG, XvtDlgScript().Text(46, bad).Key(K_ENTER).Press(10).Press(11));
    EXPECT_FALSE(ArrayEditorDialog(d.win(), e)) << bad;
    EXPECT_FALSE(xvt_test_dialogs().back().Find(10)->enabled) << bad;
    EXPECT_EQ(d[e].choice2, 6) << bad;
    EXPECT_EQ(ArrayElementCount(id), 6) << bad;
  }
  EXPECT_EQ(SettingsGetInt("ARRAYEDITOR_POINTS", -1), -1);
  xvt_test_script_dialog(ARRAYEDITOR_DIALOG, XvtDlgScript().Text(46, "xyz").Text(46, " 9 ").Press(10));
  EXPECT_TRUE(ArrayEditorDialog(d.win(), e));
  EXPECT_EQ(ArrayElementCount(id), 9);
  EXPECT_EQ(SettingsGetInt("ARRAYEDITOR_POINTS", -1), 9);
}

TEST(ArrayEditor, DialogColorsBecomeTheDefaultsOfNewEditors) {
  MathDesk d;
  ArrayEditorResetColorDefaults();
  const int e = d.Place(ARRAYEDITOR_TYPE);
  EXPECT_EQ(d[e].colors[2], 0x000000AA);
  EXPECT_EQ(d[e].shorts[7], 'D');
  d[e].colors[2] = 0x00123456;
  xvt_test_script_dialog(ARRAYEDITOR_DIALOG, XvtDlgScript().Press(10));
  ASSERT_TRUE(ArrayEditorDialog(d.win(), e));
  const int f = d.Place(ARRAYEDITOR_TYPE);
  EXPECT_EQ(d[f].colors[2], 0x00123456);
  ArrayEditorResetColorDefaults();
}

// ---- Array Grid Input

TEST(ArrayGridInput, ClicksToggleLamps) {
  MathDesk d;
  const int g = d.Place(ARRAYGRIDINPUT_TYPE);
  EXPECT_STREQ(d[g].name, "ArrayGridInput.ary");
  d.Run(g);
  const double id = d[g].term[0].value;
  ASSERT_TRUE(IsArray(id));
  EXPECT_EQ(Param(id, 0), std::vector<double>(9, 0.0));
  SetCell(id, 4, 0, 2.0);
  SetCell(id, 5, 0, 1.5);
  // Cells are 40 2/3 pixels: column c from 239 + 40.67 c, row r from 189 + 40.67 r.
  struct Case {
    int h, v, element;
    double after;
  } cases[] = {{250, 200, 0, 5.0}, {250, 200, 0, 0.0}, {300, 250, 4, 0.0}, {340, 250, 5, 5.0},
               {225, 195, 0, 5.0},  // left of the grid: still column 0
               {360, 300, 8, 5.0}, {362, 300, -1, 0.0}};
  for (const Case& c : cases) {
    d.ws.controlItem = -1;
    ArrayGridInputMouse(d.win(), g, PNT{static_cast<int16_t>(c.v), static_cast<int16_t>(c.h)});
    if (c.element >= 0) {
      EXPECT_EQ(Param(id, 0)[static_cast<size_t>(c.element)], c.after) << c.h << "," << c.v;
    }
  }
  EXPECT_EQ(Param(id, 0), (std::vector<double>{5, 0, 0, 0, 0, 5, 0, 0, 5}));
  EXPECT_EQ(d.ws.controlItem, 2 * 1000 + 3);  // the last press: row 2, column 3
  // Held: a second call of the same press toggles nothing.
  d.ws.controlItem = 0;
  ArrayGridInputMouse(d.win(), g, PNT{200, 250});
  EXPECT_EQ(Param(id, 0)[0], 5.0);
  EXPECT_EQ(Describe(d, g, PNT{}, true), "Nothing");
}

TEST(ArrayGridInput, LampsAreRedFromTwoAndBlueBelow) {
  MathDesk d;
  const int g = d.Place(ARRAYGRIDINPUT_TYPE);
  d.Run(g);
  const double id = d[g].term[0].value;
  SetCell(id, 0, 0, 2.0);
  SetCell(id, 1, 0, 1.99);
  XVT_IMAGE img = d.Render(g);
  // Lamp centres of cells 0 and 1 of row 0.
  EXPECT_EQ(vxtest::Rgb(xvt_image_get_pixel(img, 259, 209)), 0xFF0000u);
  EXPECT_EQ(vxtest::Rgb(xvt_image_get_pixel(img, 300, 209)), 0x0000FFu);
  xvt_image_destroy(img);
}

TEST(ArrayGridInput, DialogKeepsRowsLosesColumns) {
  MathDesk d;
  const int g = d.Place(ARRAYGRIDINPUT_TYPE);
  d.Run(g);
  const double id = d[g].term[0].value;
  for (int k = 0; k < 9; ++k) SetCell(id, k, 0, k + 1.0);
  xvt_test_script_dialog(ARRAYGRIDINPUT_DIALOG, XvtDlgScript().Text(45, "2").Text(71, "Lamps").Press(10));
  ASSERT_TRUE(ArrayGridInputDialog(d.win(), g));
  EXPECT_EQ(Param(id, 0), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_STREQ(d[g].name, "Lamps.arr");
  EXPECT_EQ(SettingsGetInt("ARRAYGRIDINPUT_ROWS", 0), 2);
  EXPECT_EQ(SettingsGetInt("ARRAYGRIDINPUT_TYPE", 0), 'D');
  xvt_test_script_dialog(ARRAYGRIDINPUT_DIALOG, XvtDlgScript().Text(43, "1").Press(10));
  ASSERT_TRUE(ArrayGridInputDialog(d.win(), g));
  EXPECT_EQ(d[g].choice, 2);  // below 2 becomes 2
  EXPECT_EQ(Param(id, 0), std::vector<double>(4, 0.0));
  // A shape changed behind the part's back is replaced by one that fits.
  d[g].choice = 4;
  d.Run(g);
  EXPECT_NE(d[g].term[0].value, id);
  EXPECT_EQ(ArrayElementCount(d[g].term[0].value), 8);
}

// Columns or rows that are not a whole number are taken neither by Enter nor
// by OK: the grid is not cut and no default of new parts is stored.
TEST(ArrayGridInput, CountsMustBeWholeNumbers) {
  MathDesk d;
  const int g = d.Place(ARRAYGRIDINPUT_TYPE);
  d.Run(g);
  const double id = d[g].term[0].value;
  for (int k = 0; k < 9; ++k) SetCell(id, k, 0, k + 1.0);
  const std::vector<double> cells = Param(id, 0);
  for (const int field : {43, 45}) {
    for (const char* bad : {"xyz", "2.5", "4x", "1e400", "3000000000", ""}) {
      SCOPED_TRACE(std::to_string(field) + " " + bad);
      xvt_test_script_dialog(ARRAYGRIDINPUT_DIALOG,
                             XvtDlgScript().Text(field, bad).Key(K_ENTER).Press(10).Press(11));
      EXPECT_FALSE(ArrayGridInputDialog(d.win(), g));
      EXPECT_FALSE(xvt_test_dialogs().back().Find(10)->enabled);
      EXPECT_EQ(d[g].choice, 3);
      EXPECT_EQ(d[g].choice2, 3);
      EXPECT_EQ(Param(id, 0), cells);
    }
  }
  EXPECT_EQ(SettingsGetInt("ARRAYGRIDINPUT_COLUMNS", -1), -1);
  EXPECT_EQ(SettingsGetInt("ARRAYGRIDINPUT_ROWS", -1), -1);
  // Mended, the text is taken.
  xvt_test_script_dialog(ARRAYGRIDINPUT_DIALOG, XvtDlgScript().Text(45, "xyz").Text(45, " 4 ").Key(K_ENTER));
  ASSERT_TRUE(ArrayGridInputDialog(d.win(), g));
  EXPECT_EQ(d[g].choice2, 4);
  EXPECT_EQ(SettingsGetInt("ARRAYGRIDINPUT_ROWS", -1), 4);
  EXPECT_EQ(Param(id, 0), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}));
}

// Every cell of the grid drawn in order, as the lamps are described: the
// picture that drawing only the cells that can be seen must give.
void DrawEveryCell(WINDOW win, int wx, int wy, int W, int H, int C, int Rn, double id) {
  const double cw = 2.0 * W / C, ch = 2.0 * H / Rn;
  const std::vector<double> values = Param(id, 0);
  for (int c = 0; c < C; ++c)
    for (int r = 0; r < Rn; ++r) {
      DRAW_CTOOLS t;
      xvt_app_get_default_ctools(&t);
      t.brush.pat = PAT_SOLID;
      t.brush.color = values[static_cast<size_t>(c + C * r)] >= 2.0 ? 0x01FF0000 : 0x030000FF;
      xvt_dwin_set_draw_ctools(win, &t);
      const int xl = static_cast<int>((wx - W) + c * cw), yt = static_cast<int>((wy - H) + r * ch);
      const RCT cell{static_cast<int16_t>(yt), static_cast<int16_t>(xl), static_cast<int16_t>(yt + int(ch)),
                     static_cast<int16_t>(xl + int(cw))};
      xvt_dwin_draw_oval(win, &cell);
    }
}

// Only the cells that can be seen are drawn: in a grid finer than its
// pixels the picture is that of every cell; outside a clip no cell is drawn.
TEST(ArrayGridInput, DrawsOnlyTheCellsThatCanBeSeen) {
  const struct {
    int C, Rn, W, H;
    RCT clip;  // all zero: none
  } cases[] = {{4000, 3, 61, 61, {}},
               {3, 4000, 61, 61, {}},
               {500, 400, 61, 100, {}},
               {150, 150, 150, 150, {}},
               {150, 150, 150, 150, {100, 150, 300, 320}}};
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.C) + "x" + std::to_string(k.Rn));
    MathDesk d;
    const int g = d.Place(ARRAYGRIDINPUT_TYPE);
    d.Drop(g, 450, 300);
    d[g].choice = k.C;
    d[g].choice2 = k.Rn;
    d[g].setting = k.W;
    d[g].setting2 = k.H;
    d.Run(g);
    const double id = d[g].term[0].value;
    ASSERT_EQ(ArrayElementCount(id), k.C * k.Rn);
    int t = -1;
    ASSERT_TRUE(ArrayFind(id, &t));
    for (int e = 0; e < k.C * k.Rn; ++e) ArraySetValue(t, e, 0, (e * 7 + e / k.C * 3) % 5 == 0 ? 5.0 : 0.0);
    ArrayChanged(t);
    const bool clipped = k.clip.right > 0;
    xvt_dwin_clear(d.win(), COLOR_WHITE);
    ArrayGridInputDraw(d.win(), g, clipped ? &k.clip : nullptr);
    XVT_IMAGE drawn = xvt_test_render_pixmap(d.win());
    xvt_dwin_clear(d.win(), COLOR_WHITE);
    ArrayGridInputDraw(d.win(), g, nullptr);
    DrawEveryCell(d.win(), 450, 300, k.W, k.H, k.C, k.Rn, id);
    XVT_IMAGE every = xvt_test_render_pixmap(d.win());
    int differ = 0, blankOutside = 0, outside = 0;
    for (int y = 300 - k.H; y < 300 + k.H; ++y)
      for (int x = 450 - k.W; x < 450 + k.W; ++x) {
        const bool in = !clipped || (x >= k.clip.left && x < k.clip.right && y >= k.clip.top && y < k.clip.bottom);
        const COLOR a = vxtest::Rgb(xvt_image_get_pixel(drawn, x, y));
        if (in) differ += a != vxtest::Rgb(xvt_image_get_pixel(every, x, y));
        // Cells a little past the clip may show; none farther.
        const bool far = x < k.clip.left - 8 || x >= k.clip.right + 8 || y < k.clip.top - 8 || y >= k.clip.bottom + 8;
        if (!in && far) {
          ++outside;
          blankOutside += a == 0xFFFFFFu;
        }
      }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(blankOutside, outside);
    xvt_image_destroy(drawn);
    xvt_image_destroy(every);
  }
}

// ---- Both

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(InteractiveArrayFiles, SaveAndReloadByteExactWithoutTheArrays) {
  MathDesk d;
  const int e = d.Place(ARRAYEDITOR_TYPE);
  d[e].choice = 3;
  d[e].direction = 4;
  d[e].shorts[2] = 'F';
  d[e].colors[5] = 0x00123456;
  d[e].setting = 2.5;
  d[e].words[0] = 2;  // the selected parameter is not saved
  const int g = d.Place(ARRAYGRIDINPUT_TYPE);
  d.Drop(g, 600, 250);
  d[g].choice = 5;
  std::snprintf(d[g].name, sizeof d[g].name, "%s", "Lamps <&>.arr");
  const int a = d.Place(ARRAYGEOMETRY_TYPE);
  d.Drop(a, 300, 500);
  ArrayGeometryLayout(d.win(), a);
  d[a].shorts[1] = 12;
  d[a].shorts[2] = 2;  // the mouse mode is saved
  EvaluateSources(d.win(), d.ws.parts, d.ws.partCount);
  ASSERT_TRUE(IsArray(d[e].arraySlots[0]));
  ASSERT_TRUE(IsArray(d[a].arraySlots[0]));
  const std::string first = (d.folder.path() / "editors.cct").string();
  const std::string second = (d.folder.path() / "again.cct").string();
  ASSERT_TRUE(WriteCircuitFile(first.c_str(), &d.ws));
  Workspace back{};
  ASSERT_TRUE(
      OpenCircuitFile(first.c_str(), &back.parts, &back.partCount, &back.capacity, &back, 0, 1, nullptr, 1, 0));
  ASSERT_EQ(back.partCount, 3);
  EXPECT_EQ(back.parts[2].terminalCount, 10);
  EXPECT_EQ(back.parts[2].shorts[2], 2);
  EXPECT_EQ(back.parts[2].version, d[a].version);
  EXPECT_EQ(back.parts[0].type, ARRAYEDITOR_TYPE);
  EXPECT_EQ(back.parts[0].direction, 4);
  EXPECT_EQ(back.parts[0].shorts[2], 'F');
  EXPECT_EQ(back.parts[0].colors[5], 0x00123456);
  EXPECT_EQ(back.parts[0].words[0], 0);
  EXPECT_EQ(back.parts[0].arraySlots[0], 0.0);
  EXPECT_STREQ(back.parts[1].name, "Lamps <&>.arr");
  ASSERT_TRUE(WriteCircuitFile(second.c_str(), &back));
  EXPECT_EQ(ReadAll(first), ReadAll(second));
  // A loaded editor makes its array of the saved shape, all zeros.
  ArrayEditorPropagate(NULL_WIN, back.parts, back.partCount, 0);
  EXPECT_EQ(ArrayParameterCount(back.parts[0].term[0].value), 4);
  EXPECT_EQ(ArrayTypeCode(back.parts[0].term[0].value, 2), 'F');
  ArrayFreePartArrays(back.parts, 0);
  SetPartsCapacity(&back.parts, &back.capacity, 0);
}

// Counts that size an array or a drawing loop are cut to what the part can
// show, whether a circuit file, the settings or a dialog asks for more; a
// cut saved value is said once.
TEST(InteractiveArrayFiles, SavedCountsAreCutToWhatThePartsCanShow) {
  MathDesk d;
  const int g = d.Place(ARRAYGRIDINPUT_TYPE);
  d[g].choice = d[g].choice2 = 16000;
  const int e = d.Place(ARRAYEDITOR_TYPE);
  d[e].choice2 = 1000000000;
  d[e].direction = 9;
  const int a = d.Place(ARRAYGEOMETRY_TYPE);
  d[a].choice2 = 70000;
  ASSERT_TRUE(d.Reopen("huge.cct"));
  ASSERT_EQ(d.ws.partCount, 3);
  SayOnceResetForTests();
  testing::internal::CaptureStderr();
  for (int k = 0; k < 2; ++k) {  // drawn and run again: nothing more is said
    for (int i = 0; i < 3; ++i) d.Run(i);
    xvt_image_destroy(d.Render(g));
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Array Grid Input: the column count 16000 is cut to 4000, the most it takes.\n"
            "Array Grid Input: the row count 16000 is cut to 4000, the most it takes.\n"
            "Array Editor: the parameter count 9 is cut to 8, the most it takes.\n"
            "Array Editor: the point count 1000000000 is cut to 8001, the most it takes.\n"
            "Array Geometry: the point count 70000 is cut to 65536, the most it takes.\n");
  EXPECT_EQ(ArrayElementCount(d[g].term[0].value), 4000 * 4000);
  EXPECT_EQ(ArrayElementCount(d[e].term[0].value), 8001);
  EXPECT_EQ(ArrayParameterCount(d[e].term[0].value), 8);
  EXPECT_EQ(ArrayElementCount(d[a].term[0].value), 65536);

  // New parts from settings that ask for more, and the dialogs.
  SettingsSetInt("ARRAYGRIDINPUT_COLUMNS", 100000);
  SettingsSetInt("ARRAYEDITOR_POINTS", -5);
  SettingsSetInt("ARRAYGEOMETRY_SYMBOLS", 1 << 30);
  EXPECT_EQ(d[d.Place(ARRAYGRIDINPUT_TYPE)].choice, 4000);
  EXPECT_EQ(d[d.Place(ARRAYEDITOR_TYPE)].choice2, 2);
  EXPECT_EQ(d[d.Place(ARRAYGEOMETRY_TYPE)].choice2, 65536);
  xvt_test_script_dialog(ARRAYGRIDINPUT_DIALOG, XvtDlgScript().Text(43, "9000").Text(45, "5000").Press(10));
  ASSERT_TRUE(ArrayGridInputDialog(d.win(), g));
  EXPECT_EQ(d[g].choice, 4000);
  EXPECT_EQ(d[g].choice2, 4000);
  EXPECT_EQ(SettingsGetInt("ARRAYGRIDINPUT_COLUMNS", 0), 4000);
  xvt_test_script_dialog(ARRAYEDITOR_DIALOG, XvtDlgScript().Text(46, "20000").Press(10));
  ASSERT_TRUE(ArrayEditorDialog(d.win(), e));
  EXPECT_EQ(d[e].choice2, 8001);
}

// ---- Both, through the workspace window in run mode

class InteractiveArrays : public vxtest::AppWindowTest {
 protected:
  std::vector<double> Values(int i, int param = 0) { return Param(P(i).term[0].value, param); }
};

TEST_F(InteractiveArrays, DraggingAPointWhileRunning) {
  const int e = Place(ARRAYEDITOR_TYPE, 300, 250);
  RunCircuit(win);
  StopClock(win);
  ASSERT_TRUE(IsArray(P(e).term[0].value));
  // Point 2 (x 288) dragged up to y 200, then past the chart's top.
  Mouse(E_MOUSE_DOWN, 288, 250);
  EXPECT_EQ(ws->controlActive, 1);
  Mouse(E_MOUSE_MOVE, 288, 200);
  EXPECT_DOUBLE_EQ(Values(e)[2], 500.0 / 61.0);
  Mouse(E_MOUSE_MOVE, 250, 40);
  EXPECT_EQ(Values(e)[2], 10.0);
  Mouse(E_MOUSE_UP, 250, 40);
  EXPECT_EQ(ws->controlActive, 0);
  EXPECT_EQ(P(e).x[0], 300);  // the part stayed where it was
  // A press away from every point, then a move over point 4 picks it up.
  Mouse(E_MOUSE_DOWN, 300, 300);
  Mouse(E_MOUSE_MOVE, 336, 252);
  Mouse(E_MOUSE_MOVE, 336, 400);
  Mouse(E_MOUSE_UP, 336, 400);
  EXPECT_EQ(Values(e), (std::vector<double>{0, 0, 10, 0, -10, 0}));
}

TEST_F(InteractiveArrays, DoubleClickOpensTheDialogOnlyOnTheFrame) {
  const int e = Place(ARRAYEDITOR_TYPE, 300, 250);
  RebuildCircuit(win);
  xvt_test_script_dialog(ARRAYEDITOR_DIALOG, XvtDlgScript().Text(46, "4").Press(10));
  xvt_test_send_mouse(win, E_MOUSE_DBL, PNT{250, 300});
  EXPECT_EQ(P(e).choice2, 6);
  xvt_test_send_mouse(win, E_MOUSE_DBL, PNT{250, 205});
  EXPECT_EQ(P(e).choice2, 4);
}

TEST_F(InteractiveArrays, GridClicksWhileRunningAndMovesDoNothing) {
  const int g = Place(ARRAYGRIDINPUT_TYPE, 300, 250);
  RunCircuit(win);
  StopClock(win);
  Mouse(E_MOUSE_DOWN, 300, 250);
  Mouse(E_MOUSE_MOVE, 250, 200);
  Mouse(E_MOUSE_UP, 250, 200);
  EXPECT_EQ(Values(g), (std::vector<double>{0, 0, 0, 0, 5, 0, 0, 0, 0}));
  Click(300, 250);
  EXPECT_EQ(Values(g), std::vector<double>(9, 0.0));
}

}  // namespace
