/*
 * Checks the digital meter part: how a value is split into sign, digit and point cells for a given
 * digit count, how wide the body is for each choice, how scientific text is fitted to a width, and
 * how creation, propagation, drawing, the settings dialog and the digit keys change the part. Each
 * meter is created on a DisplayDesk canvas and dropped at a point. Drawing is checked by reading
 * single pixels of the rendered pixmap. The meter reads its one input from a source part wired to
 * terminal 0, and it is propagated before it is drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "parts/display/display_fixture.h"
#include "parts/display/display_parts.h"
#include "support/color_settings.h"
#include "toolkit/dlg_test.h"

using vxtest::DisplayDesk;
using vxtest::Rgb;

namespace {

// The cells as text: sign, then digits with "." after those with a point;
// dashes as "-".
std::string Shown(double v, int n) {
  DigitalMeterCells c;
  DigitalMeterFormat(v, n, &c);
  // A zero sign gives a blank, as for 0.0 in the first case.
  std::string s = c.sign > 0 ? "+" : c.sign < 0 ? "-" : " ";
  for (int k = 0; k < n; ++k) {
    // Digit code 10 marks an overflow dash; any other code is a decimal digit added to '0'.
    s += c.digits[k] == 10 ? '-' : static_cast<char>('0' + c.digits[k]);
    if (c.point[k]) s += '.';
  }
  return s;
}

// Creating appends the meter as the last part with the stored defaults; dropping it at (x, y) ends
// placing mode.
int PlacedMeter(DisplayDesk& d, int x = 300, int y = 200) {
  DigitalMeterCreate(d.win(), 0);
  const int i = d.ws.partCount - 1;
  d.Drop(i, x, y);
  return i;
}

}  // namespace

// Rounding can add a digit. 999.97 in four digits rounds to 1000.0 and shows as +1000. with the
// point after the last cell, while 9999.7 would need five digits and shows dashes. 0.04 in two
// digits keeps the sign + although its digits are 0.0; only exactly zero gets a blank sign.
TEST(DigitalMeter, NumberFormats) {
  struct Case {
    double v;
    int n;
    const char* shown;
  } cases[] = {
      {0.0, 4, " 0.000"},    {5.0, 4, "+5.000"},    {-2.5, 4, "-2.500"},   {999.97, 4, "+1000."},
      {99.997, 4, "+100.0"}, {9999.7, 4, "+----"},  {12345, 4, "+----"},   {1e30, 4, "+----"},
      {-999000000.0, 8, "---------"}, {-999000000.0, 9, "-999000000."}, {0.5, 1, "+1."},
      {3.14159, 16, "+3.141590000000000"}, {0.04, 2, "+0.0"}, {9.96, 2, "+10."}};
  for (const Case& c : cases) {
    std::string got = Shown(c.v, c.n);
    // Overflow draws dashes and no points.
    EXPECT_EQ(got, c.shown) << c.v << " in " << c.n;
  }
}

// For 1 to 16 digits the width is 22 pixels a digit plus 32, so 7 digits give 7 * 22 + 32 = 186.
// Scientific (17) and the out-of-range choices 0 and 99 give the four-digit width of 120.
TEST(DigitalMeter, WidthsAndScientificText) {
  struct Case {
    int choice, width;
  } widths[] = {{1, 54}, {4, 120}, {7, 186}, {16, 384}, {17, 120}, {0, 120}, {99, 120}};
  for (const Case& c : widths) EXPECT_EQ(DigitalMeterWidth(c.choice), c.width) << c.choice;

  // Ten pixels a character: the first text narrower than 120 pixels wins.
  auto tenPerChar = [](void*, const char* s) { return static_cast<int>(10 * std::strlen(s)); };
  char text[24];
  // 1.23457e+00 is 11 characters, which is 110 pixels and under 120.
  DigitalMeterScientificText(1.23456789, text, tenPerChar, nullptr);
  EXPECT_STREQ(text, "1.23457e+00");
  DigitalMeterScientificText(-1.5e-300, text, tenPerChar, nullptr);
  EXPECT_STREQ(text, "-1.500e-300");
  // With every text measured at 500 pixels none fits, and the bare form 2e+00 is what remains.
  auto wide = [](void*, const char*) { return 500; };
  DigitalMeterScientificText(2.0, text, wide, nullptr);
  EXPECT_STREQ(text, "2e+00");
}

TEST(DigitalMeter, CreateTakesDefaultsAndPlaces) {
  // The stored METER_DIRECTION and METER_DISPLAY become the new part's direction and choice. A new
  // part starts selected in placing mode, with its point far off the canvas until it is dropped.
  DisplayDesk d({{"METER_DIRECTION", "3"}, {"METER_DISPLAY", "6"}});
  DigitalMeterCreate(d.win(), 0);
  ASSERT_EQ(d.ws.partCount, 1);
  Part& p = d[0];
  EXPECT_EQ(p.type, READOUT_TYPE);
  EXPECT_STREQ(p.name, "Digital Meter ");
  EXPECT_EQ(p.direction, 3);
  EXPECT_EQ(p.choice, 6);
  EXPECT_EQ(static_cast<COLOR>(p.colors[0]), COLOR_GREEN);
  EXPECT_EQ(static_cast<COLOR>(p.colors[1]), COLOR_DKGRAY);
  EXPECT_EQ(p.terminalCount, 1);
  EXPECT_EQ(p.term[0].isInput, 1);
  EXPECT_EQ(d.ws.mouseMode, MOUSE_PLACING);
  EXPECT_EQ(p.selected, 1);
  EXPECT_LT(p.x[0], -9999);
  EXPECT_EQ(ButtonToType(405), -1);  // indexes are built by the application
  // Once the index is built, button 405 maps to the readout type.
  BuildButtonIndex();
  EXPECT_EQ(ButtonToType(405), READOUT_TYPE);
}

TEST(DigitalMeter, PropagateAndDraw) {
  DisplayDesk d;
  const int src = d.AddSource(5.0);
  const int m = PlacedMeter(d);
  // Terminal 0 is not yet wired, so propagation leaves hasValue at 0 and the body is drawn in
  // UnusedPartColor.
  DigitalMeterPropagate(nullptr, d.ws.parts, d.ws.partCount, m);
  EXPECT_EQ(d[m].hasValue, 0);  // not connected
  XVT_IMAGE img = d.Render(m);
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 300, 205)), Rgb(UnusedPartColor));
  xvt_image_destroy(img);

  d.Wire(m, 0, src);
  // Once the terminal is wired, propagation copies the source's output value into terminal 0 and
  // sets hasValue.
  DigitalMeterPropagate(nullptr, d.ws.parts, d.ws.partCount, m);
  EXPECT_EQ(d[m].hasValue, 1);
  EXPECT_EQ(d[m].term[0].value, 5.0);
  char status[128];
  DigitalMeterDescribe(d.win(), m, 0, PNT{}, status, sizeof status);
  EXPECT_STREQ(status, "1) Digital Meter  terminal = 5");

  // "+5.000": the sign cell at x - 54, the digits 22 pixels apart.
  img = d.Render(m);
  // cellY is the top of the cells, 10 above the meter's y; sign is 300 - 54 = 246.
  const int cellY = 190, sign = 300 - 44 - 10;
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, sign + 7, cellY + 6)), 0x00FF00u);   // plus upright
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, sign + 22 + 6, cellY + 1)), 0x00FF00u);  // top of 5
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, sign + 22 + 17, cellY + 19)), 0x00FF00u);  // its point
  // The middle segment of 0 is unlit, so it shows the background colour.
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, sign + 44 + 6, cellY + 10)), 0x404040u);  // 0 has no middle
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 354, 200)), 0x404040u);  // body background
  xvt_image_destroy(img);

  // NaN: five dashes from the sign cell on, no other segment.
  d[src].term[0].value = std::numeric_limits<double>::quiet_NaN();
  DigitalMeterPropagate(nullptr, d.ws.parts, d.ws.partCount, m);
  img = d.Render(m);
  // Cells 0 to 4 are the sign cell and the four digits; each lights its middle bar and not its top
  // bar.
  for (int c = 0; c <= 4; ++c) {
    EXPECT_EQ(Rgb(xvt_image_get_pixel(img, sign + 22 * c + 7, cellY + 10)), 0x00FF00u) << c;
    EXPECT_NE(Rgb(xvt_image_get_pixel(img, sign + 22 * c + 6, cellY + 1)), 0x00FF00u) << c;
  }
  xvt_image_destroy(img);

  // A driver without a value clears has-value.
  d[src].hasValue = 0;
  // hasValue clears even though the source still holds a value in its terminal.
  DigitalMeterPropagate(nullptr, d.ws.parts, d.ws.partCount, m);
  EXPECT_EQ(d[m].hasValue, 0);
}

// The meter is driven so that its input terminal has a wire end. The layout taken before the
// dialog gives the terminal rectangle to compare against.
TEST(DigitalMeter, DialogOkWritesSettingsAndKeepsTheTerminal) {
  DisplayDesk d;
  const int src = d.AddSource(1.0);
  const int m = PlacedMeter(d);
  d.Wire(m, 0, src);
  DigitalMeterPropagate(nullptr, d.ws.parts, d.ws.partCount, m);
  DigitalMeterLayout(d.win(), m);
  const RCT before = d[m].pinRect[0];
  // Seven digits, Tab from Left goes to Top, then Right is chosen.
  xvt_test_script_dialog(METER_SETTINGS_RESOURCE, XvtDlgScript().Choose(4, 7).Key(K_TAB).Check(9, true).Press(1));
  EXPECT_NE(DigitalMeterDialog(d.win(), m), 0);
  EXPECT_EQ(d[m].choice, 7);
  EXPECT_EQ(d[m].direction, 3);
  DigitalMeterLayout(d.win(), m);
  // Going from 4 to 7 digits (120 to 186 pixels), a driven meter keeps its terminal's left and top
  // where they were.
  EXPECT_EQ(d[m].pinRect[0].left, before.left);
  EXPECT_EQ(d[m].pinRect[0].top, before.top);
  const std::string saved = d.SavedSettings();
  EXPECT_TRUE(vxtest::HasLine(saved, "METER_DISPLAY = 7")) << saved;
  EXPECT_TRUE(vxtest::HasLine(saved, "METER_DIRECTION = 3")) << saved;
  EXPECT_TRUE(vxtest::HasLine(saved, "METER_LED_COLOR = " + std::to_string(static_cast<int>(COLOR_GREEN))));
  EXPECT_TRUE(vxtest::HasLine(saved, "METER_BACKGROUND = " + std::to_string(static_cast<int>(COLOR_DKGRAY))));

  // Scientific is list entry 0; Escape cancels.
  xvt_test_script_dialog(METER_SETTINGS_RESOURCE, XvtDlgScript().Choose(4, 0).Key(K_ENTER));
  // List entry 0 is stored as choice 17, the code the width table also gives 120 for.
  EXPECT_NE(DigitalMeterDialog(d.win(), m), 0);
  EXPECT_EQ(d[m].choice, 17);
  xvt_test_script_dialog(METER_SETTINGS_RESOURCE, XvtDlgScript().Choose(4, 3).Key(K_ESC));
  // The cancelled dialog returns 0 and leaves choice 17. Its snapshot still lists 17 entries:
  // Scientific, then 1 to 16 Digits.
  EXPECT_EQ(DigitalMeterDialog(d.win(), m), 0);
  EXPECT_EQ(d[m].choice, 17);
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  EXPECT_EQ(snap.title, "Meter Settings");
  ASSERT_NE(snap.Find(4), nullptr);
  EXPECT_EQ(snap.Find(4)->items.size(), 17u);
  EXPECT_EQ(snap.Find(4)->items[0], "Scientific");
  EXPECT_EQ(snap.Find(4)->items[16], "16 Digits");
}

TEST(DigitalMeter, DigitKeysAndUndrivenSizeChange) {
  DisplayDesk d;
  const int m = PlacedMeter(d);
  DigitalMeterLayout(d.win(), m);
  // Digit key 0 selects scientific (choice 17) and returns 1. The setting changes in memory but is
  // not written to userset.dat.
  EXPECT_EQ(DigitalMeterSetDigits(d.win(), m, 0), 1);
  EXPECT_EQ(d[m].choice, 17);
  EXPECT_EQ(SettingsGetInt("METER_DISPLAY", 0), 17);
  EXPECT_FALSE(vxtest::HasLine(d.SavedSettings(), "METER_DISPLAY = 17"));
  EXPECT_EQ(DigitalMeterSetDigits(d.win(), m, 7), 1);
  DigitalMeterDraw(d.win(), m, nullptr);
  // Seven digits give 7 * 22 + 32 = 186 pixels.
  EXPECT_EQ(d[m].bodyRect.right - d[m].bodyRect.left, 186);
  // Without a value the point stays and the terminal follows the edge.
  EXPECT_EQ(d[m].x[0], 300);
  // Half of 186 is 93. With the body centred on x = 300, the terminal's right edge meets the
  // body's left edge.
  EXPECT_EQ(d[m].pinRect[0].right, 300 - 93);
}

TEST(DigitalMeter, DeleteFromTheDialog) {
  DisplayDesk d;
  PlacedMeter(d);
  // Button 3 deletes the meter: the dialog returns nonzero and the workspace is left with no
  // parts.
  xvt_test_script_dialog(METER_SETTINGS_RESOURCE, XvtDlgScript().Press(3));
  EXPECT_NE(DigitalMeterDialog(d.win(), 0), 0);
  EXPECT_EQ(d.ws.partCount, 0);
}
