/*
 * Tests for the analog meter part, covering the needle angle computed from a value, creation from
 * saved settings with damaged values limited, terminal and bounds layout, drawn needles and
 * magnitude lengths, the needle shape table, and the settings dialog, plus golden images. Each
 * test places a meter with PlacedMeter, wires sources to its pins with Drive and calls
 * AnalogMeterPropagate before Render, so the drawing sees the current values. Results are read
 * from part fields or from single pixels of the rendered image.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "parts/display/display_fixture.h"
#include "parts/display/display_parts.h"
#include "support/color_settings.h"
#include "toolkit/dlg_test.h"

using vxtest::DisplayDesk;
using vxtest::Rgb;

namespace {

// Only used for the expected angles of the 360 dial cases.
constexpr double kPi = 3.14159265358979323846;
// Controls of the "Analog Meter Settings" dialog.
constexpr int kSize = 5, kRange = 7, kZero = 8, k360 = 9, kCompass = 10, kMagnitudes = 11, kShape = 16,
              kCount = 18;

// The new meter is the last part in the workspace, so its index is partCount - 1; the default
// point (200, 200) is what the layout checks below are measured from.
int PlacedMeter(DisplayDesk& d, int x = 200, int y = 200) {
  AnalogMeterCreate(d.win(), 0);
  const int i = d.ws.partCount - 1;
  d.Drop(i, x, y);
  return i;
}

// Needle k of the meter driven by a new source holding v.
int Drive(DisplayDesk& d, int meter, int pin, double v) {
  // Pin indexes the meter's terminals as a whole, so with magnitudes on, pins past the needle
  // count feed the magnitude inputs; the source index is returned so a test can change its value
  // later.
  const int src = d.AddSource(v);
  d.Wire(meter, pin, src);
  return src;
}

}  // namespace

TEST(AnalogMeter, NeedleAngles) {
  DisplayDesk d;
  const int m = PlacedMeter(d);
  // The multiplier holds the range, here 10.
  d[m].multiplier = 10.0;
  // The zero field goes to choice2, which centres zero, and the full field goes to shorts[0],
  // which selects the 360 dial; angles are radians from straight up. On the plain dial with range
  // 10, 5 is mid-scale (0) and 10 is the end (0.6); 12 and -3 are held at plus or minus 0.6. On
  // the 360 dial, 2.5 is a quarter turn and 10 a full turn; when it is centred, -10 reaches -pi.
  struct Case {
    int zero, full;
    double v, angle;
  } cases[] = {{0, 0, 5, 0},          {0, 0, 10, 0.6},     {0, 0, 12, 0.6},     {0, 0, -3, -0.6},
               {1, 0, 0, 0},          {1, 0, -10, -0.6},   {1, 0, 10, 0.6},     {0, 1, 2.5, kPi / 2},
               {0, 1, 5, kPi},        {0, 1, 10, 2 * kPi}, {1, 1, -10, -kPi},   {1, 1, 5, kPi / 2}};
  for (const Case& c : cases) {
    d[m].choice2 = c.zero;
    d[m].shorts[0] = static_cast<int16_t>(c.full);
    // The streamed fields name the failing case.
    EXPECT_NEAR(AnalogMeterAngle(d[m], c.v), c.angle, 1e-12) << c.zero << c.full << " " << c.v;
  }
}

// Out-of-range settings fall back or are held: 40 pens become 16 and -2 become 1, needle shapes 9
// and -1 become 0, and ranges 0 and -5 become 10. A new meter also gets choice2 1, size 61 in
// choice, and colors[9] copied from colors[1].
TEST(AnalogMeter, CreateTakesSettingsAndLimitsDamagedOnes) {
  struct Case {
    const char* pens;
    const char* needle;
    const char* range;
    int needles, shape;
    double usedRange;
  } cases[] = {{"3", "2", "20", 3, 2, 20.0}, {"40", "9", "0", 16, 0, 10.0}, {"-2", "-1", "-5", 1, 0, 10.0}};
  for (const Case& c : cases) {
    DisplayDesk d({{"ANALOGMETER_PENS", c.pens}, {"ANALOGMETER_NEEDLE", c.needle}, {"ANALOGMETER_RANGE", c.range}});
    AnalogMeterCreate(d.win(), 0);
    EXPECT_STREQ(d[0].name, "Analog Meter ");
    EXPECT_EQ(AnalogMeterNeedles(d[0]), c.needles) << c.pens;
    EXPECT_EQ(d[0].terminalCount, c.needles);
    EXPECT_EQ(AnalogMeterShape(d[0]), c.shape) << c.needle;
    EXPECT_EQ(AnalogMeterRange(d[0]), c.usedRange) << c.range;
    EXPECT_EQ(d[0].choice2, 1);
    EXPECT_EQ(d[0].choice, 61);
    EXPECT_EQ(static_cast<COLOR>(d[0].colors[1]), 0x01FF0000u);
    EXPECT_EQ(d[0].colors[9], d[0].colors[1]);
    // Across all 32 terminal slots, only the first c.needles are inputs.
    for (int k = 0; k < 32; ++k) ASSERT_EQ(d[0].term[k].isInput, k < c.needles ? 1 : 0);
  }
  // A hand-edited record: the range and the counts are still usable.
  DisplayDesk d;
  const int m = PlacedMeter(d);
  // Each field is pushed past its limit: a negative range reads as 10, 99 inputs as 16 needles,
  // shape 77 as 0, and a size of INT32_MIN as 4000.
  d[m].multiplier = -1;
  d[m].inputCount = 99;
  d[m].shorts[2] = 77;
  d[m].choice = INT32_MIN;
  EXPECT_EQ(AnalogMeterRange(d[m]), 10.0);
  EXPECT_EQ(AnalogMeterNeedles(d[m]), 16);
  EXPECT_EQ(AnalogMeterShape(d[m]), 0);
  EXPECT_EQ(AnalogMeterSize(d[m]), 4000);
}

TEST(AnalogMeter, TerminalsAndBounds) {
  // Three pens with magnitudes give three needle and three magnitude terminals.
  DisplayDesk d({{"ANALOGMETER_PENS", "3"}, {"ANALOGMETER_MAGNITUDES", "1"}});
  const int m = PlacedMeter(d);
  EXPECT_EQ(d[m].terminalCount, 6);
  // Drawing with a null target still sets the body, bounds and pin rectangles checked below.
  AnalogMeterDraw(d.win(), m, nullptr);
  // The body's half size is the default size 61, and the bounds reach 11 further out to take in
  // the pins.
  EXPECT_EQ(d[m].bodyRect.left, 200 - 61);
  EXPECT_EQ(d[m].boundsRect.left, 200 - 61 - 11);
  EXPECT_EQ(d[m].boundsRect.bottom, 200 + 61 + 11);
  // Needle terminals on the left, 16 apart and centred on the point.
  EXPECT_EQ(d[m].pinRect[0].top + 5, 200 - 16);
  EXPECT_EQ(d[m].pinRect[2].top + 5, 200 + 16);
  EXPECT_EQ(d[m].pinRect[0].right, 200 - 61);
  // Magnitude terminals below, in the same order.
  EXPECT_EQ(d[m].pinRect[3].top, 200 + 61);
  EXPECT_EQ(d[m].pinRect[3].left + 5, 200 - 16);
  EXPECT_EQ(d[m].pinRect[5].left + 5, 200 + 16);
}

TEST(AnalogMeter, NeedlesAndUnusedBody) {
  DisplayDesk d;
  const int m = PlacedMeter(d);
  d[m].multiplier = 10.0;
  // Not zero-centred, so with range 10 a value of 5 points straight up.
  d[m].choice2 = 0;
  // Nothing is wired, so the meter has no value and draws in the unused colour.
  AnalogMeterPropagate(nullptr, d.ws.parts, d.ws.partCount, m);
  EXPECT_EQ(d[m].hasValue, 0);
  XVT_IMAGE img = d.Render(m);
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 200, 180)), Rgb(UnusedPartColor));
  xvt_image_destroy(img);
  // Value 5 of 10 points straight up from the dial centre (200, 236).
  const int src = Drive(d, m, 0, 5.0);
  struct Case {
    double v;
    COLOR above;
  } cases[] = {{5.0, 0x000000}, {0.0, 0xFFFFFF}, {-4.0, 0xFFFFFF}};
  for (const Case& c : cases) {
    d[src].term[0].value = c.v;
    AnalogMeterPropagate(nullptr, d.ws.parts, d.ws.partCount, m);
    ASSERT_EQ(d[m].hasValue, 1);
    img = d.Render(m);
    EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 200, 190)), c.above) << c.v;
    xvt_image_destroy(img);
  }
  // A driver without a value: that needle is not drawn, the body stays white.
  d[src].hasValue = 0;
  d[src].term[0].value = 5.0;
  AnalogMeterPropagate(nullptr, d.ws.parts, d.ws.partCount, m);
  EXPECT_EQ(d[m].hasValue, 0);
}

TEST(AnalogMeter, MagnitudesSetNeedleLengths) {
  // Two needles with magnitudes on a 360 dial that starts at zero: on range 10, 7.5 is three
  // quarters of a turn, pointing left.
  DisplayDesk d({{"ANALOGMETER_PENS", "2"}, {"ANALOGMETER_MAGNITUDES", "1"}, {"ANALOGMETER_ZEROCENTER", "0"},
                 {"ANALOGMETER_360", "1"}});
  const int m = PlacedMeter(d);
  Drive(d, m, 0, 0.0);   // needle 0 up (black)
  Drive(d, m, 1, 7.5);   // needle 1 to the left (red)
  Drive(d, m, 2, 4.0);   // magnitude of needle 0: the largest, full length
  Drive(d, m, 3, 1.0);   // a quarter of it
  AnalogMeterPropagate(nullptr, d.ws.parts, d.ws.partCount, m);
  XVT_IMAGE img = d.Render(m);
  const AnalogMeterDial dial = AnalogMeterDialOf(d.win(), d[m]);
  ASSERT_GT(dial.r, 20);
  // The longest magnitude gives a needle of nine tenths of the radius; the others are scaled to
  // it, so 1 against 4 gives a quarter.
  const int full = dial.r * 9 / 10, quarter = dial.r / 4;
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, dial.cx, dial.cy - full)), 0x000000u);
  // Red just inside the short needle's tip and white a few pixels beyond it show its length is a
  // quarter.
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, dial.cx - quarter + 2, dial.cy)), 0xFF0000u);
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, dial.cx - quarter - 4, dial.cy)), 0xFFFFFFu);
  xvt_image_destroy(img);
}

TEST(AnalogMeter, NeedleShapesStayInTheirTable) {
  // With a tip angle of 0 and length 1.0, the tip lands at cy - r = 50, straight above the centre.
  const AnalogMeterDial dial{100, 100, 50, 60.0};
  // Twenty slots hold the largest count, 17.
  PNT pts[20];
  const int counts[] = {2, 4, 8, 12, 5, 17};
  for (int s = 0; s < 6; ++s) {
    EXPECT_EQ(AnalogMeterNeedlePoints(s, 0.0, 1.0, dial, pts), counts[s]);
    EXPECT_EQ(pts[0].v, 50);  // the tip, straight up at full length
    EXPECT_EQ(pts[0].h, 100);
  }
  // An unknown shape falls back to a two-point line.
  EXPECT_EQ(AnalogMeterNeedlePoints(99, 0.0, 1.0, dial, pts), 2);
}

TEST(AnalogMeter, DialogOkWritesSettingsAndKeepsTheTerminal) {
  DisplayDesk d;
  const int m = PlacedMeter(d);
  Drive(d, m, 0, 1.0);
  AnalogMeterPropagate(nullptr, d.ws.parts, d.ws.partCount, m);
  AnalogMeterLayout(d.win(), m);
  const RCT before = d[m].pinRect[0];
  // The script sets size 140, range 20, no zero centre, the 360 dial, the compass, shape 5 and pen
  // list index 2, which means three pens, then presses OK (control 1).
  xvt_test_script_dialog(ANALOGMETER_SETTINGS_RESOURCE, XvtDlgScript()
                                                            .Text(kSize, "140")
                                                            .Text(kRange, "20")
                                                            .Check(kZero, false)
                                                            .Check(k360, true)
                                                            .Check(kCompass, true)
                                                            .Choose(kShape, 5)
                                                            .Choose(kCount, 2)
                                                            .Press(1));
  EXPECT_EQ(AnalogMeterDialog(d.win(), m), 1);
  EXPECT_EQ(d[m].choice, 140);
  EXPECT_EQ(d[m].multiplier, 20.0);
  EXPECT_EQ(d[m].choice2, 0);
  EXPECT_EQ(d[m].shorts[0], 1);
  EXPECT_EQ(d[m].shorts[1], 1);
  EXPECT_EQ(d[m].shorts[2], 5);
  // The field changes map onto the part: size to choice, range to multiplier, zero centre to
  // choice2, and 360, compass and shape to shorts[0..2].
  EXPECT_EQ(d[m].terminalCount, 3);
  // Pin 0 keeps the place it had before the dialog, so its wire still meets it.
  EXPECT_EQ(d[m].pinRect[0].left, before.left);
  EXPECT_EQ(d[m].pinRect[0].top, before.top);
  // The confirmed choices are also written as defaults for new meters.
  const std::string saved = d.SavedSettings();
  for (const char* line : {"ANALOGMETER_RANGE = 20", "ANALOGMETER_ZEROCENTER = 0", "ANALOGMETER_SIZE = 140",
                           "ANALOGMETER_360 = 1", "ANALOGMETER_COMPASS = 1", "ANALOGMETER_NEEDLE = 5",
                           "ANALOGMETER_PENS = 3", "ANALOGMETER_MAGNITUDES = 0", "ANALOGMETER_LIMITS = 0",
                           "ANALOGMETER_LIMIT = 1"})
    EXPECT_TRUE(vxtest::HasLine(saved, line)) << line << "\n" << saved;
}

TEST(AnalogMeter, DialogRefusesUnusableChoices) {
  DisplayDesk d;
  const int m = PlacedMeter(d);
  struct Case {
    const char* size;
    const char* range;
    int count;  // list index
  } cases[] = {{"100", "0", 0}, {"100", "-3", 0}, {"60", "10", 6}, {"100", "10", 12}};
  for (const Case& c : cases) {
    xvt_test_script_dialog(ANALOGMETER_SETTINGS_RESOURCE,
                           XvtDlgScript().Text(kSize, c.size).Text(kRange, c.range).Choose(kCount, c.count).Press(1));
    EXPECT_EQ(AnalogMeterDialog(d.win(), m), 0) << c.size << " " << c.range;
    EXPECT_FALSE(xvt_test_dialogs().back().Find(1)->enabled);
  }
  // Enter does not confirm a range of 0 either.
  xvt_test_script_dialog(ANALOGMETER_SETTINGS_RESOURCE, XvtDlgScript().Text(kRange, "0").Key(K_ENTER));
  EXPECT_EQ(AnalogMeterDialog(d.win(), m), 0);
  // The refused range leaves the default of 10 in place.
  EXPECT_EQ(d[m].multiplier, 10.0);
  // The compass and the extra shapes belong to the 360 dial.
  xvt_test_script_dialog(ANALOGMETER_SETTINGS_RESOURCE, XvtDlgScript().Check(kMagnitudes, true).Key(K_ESC));
  AnalogMeterDialog(d.win(), m);
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  EXPECT_FALSE(snap.Find(kCompass)->enabled);
  EXPECT_EQ(snap.Find(kShape)->items.size(), 4u);
  EXPECT_TRUE(snap.Find(12)->enabled);  // Maximum: follows the magnitudes box
  EXPECT_EQ(snap.title, "Analog Meter Settings");
}

TEST(AnalogMeter, Golden) {
  DisplayDesk d({{"ANALOGMETER_PENS", "2"}, {"ANALOGMETER_NEEDLE", "1"}});
  const int m = PlacedMeter(d);
  Drive(d, m, 0, 3.0);
  Drive(d, m, 1, -6.0);
  AnalogMeterPropagate(nullptr, d.ws.parts, d.ws.partCount, m);
  std::string why;
  EXPECT_TRUE(d.MatchesGolden(m, "analog_meter", &why)) << why;
  // These switch to the 360 dial with compass, shape 4 and size 80; the second golden is drawn
  // from the values propagated above.
  d[m].shorts[0] = 1;
  d[m].shorts[1] = 1;
  d[m].shorts[2] = 4;
  d[m].choice = 80;
  EXPECT_TRUE(d.MatchesGolden(m, "analog_meter_compass", &why)) << why;
}
