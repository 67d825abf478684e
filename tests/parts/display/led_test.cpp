/*
 * Checks the LED part, a column of lamps each on its own input. The tests cover the body and
 * terminal geometry for each lamp count, the limits on the stored count, the level at which a lamp
 * lights, and lamps whose input is not driven. They also cover the digit keys and the settings
 * dialog that change the count. LEDs are dropped at (200, 200) and checked by reading pixels at
 * lamp centres.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "parts/display/display_fixture.h"
#include "parts/display/display_parts.h"
#include "support/color_settings.h"
#include "toolkit/dlg_test.h"

using vxtest::DisplayDesk;
using vxtest::Rgb;

namespace {

// Creates an LED from the stored settings as the last part and drops it at (x, y).
int PlacedLed(DisplayDesk& d, int x = 200, int y = 200) {
  LedCreate(d.win(), 0);
  const int i = d.ws.partCount - 1;
  d.Drop(i, x, y);
  return i;
}

}  // namespace

TEST(Led, GeometryByLampCount) {
  DisplayDesk d;
  const int led = PlacedLed(d);
  struct Case {
    int lamps, height, firstCentre;
  } cases[] = {{1, 30, 200}, {2, 32, 192}, {3, 48, 184}, {32, 512, 200 - 8 * 31}};
  for (const Case& c : cases) {
    d[led].inputCount = d[led].terminalCount = c.lamps;
    LedDraw(d.win(), led, nullptr);
    EXPECT_EQ(d[led].bodyRect.bottom - d[led].bodyRect.top, c.height) << c.lamps;
    // Whatever the count, the body's left edge stays at x - 15, and the bounds reach one pixel
    // left of the terminal at 175.
    EXPECT_EQ(d[led].bodyRect.left, 185);
    EXPECT_EQ(d[led].boundsRect.left, 174);
    EXPECT_EQ(d[led].pinRect[0].top + 5, c.firstCentre) << c.lamps;
    EXPECT_EQ(d[led].pinRect[0].left, 175);
    EXPECT_EQ(d[led].pinRect[c.lamps - 1].top - d[led].pinRect[0].top, 16 * (c.lamps - 1));
  }
}

TEST(Led, CreateLimitsTheStoredCount) {
  struct Case {
    const char* stored;
    int lamps;
  } cases[] = {{"40", 32}, {"0", 1}, {"-3", 1}, {"5", 5}};
  for (const Case& c : cases) {
    DisplayDesk d({{"LED_INPUTS", c.stored}});
    LedCreate(d.win(), 0);
    EXPECT_EQ(d[0].inputCount, c.lamps) << c.stored;
    EXPECT_EQ(d[0].terminalCount, c.lamps);
    EXPECT_STREQ(d[0].name, "LED ");
    EXPECT_EQ(static_cast<COLOR>(d[0].colors[0]), COLOR_RED);
    EXPECT_EQ(static_cast<COLOR>(d[0].colors[1]), COLOR_BLACK);
    // All 32 terminals are inputs even when fewer lamps are shown.
    for (int k = 0; k < 32; ++k) ASSERT_EQ(d[0].term[k].isInput, 1);
  }
}

TEST(Led, LevelsAndColours) {
  DisplayDesk d;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double v;
    COLOR lamp;
  } cases[] = {{2.0, 0x000000}, {2.0001, 0xFF0000}, {nan, 0x000000}, {5.0, 0xFF0000}, {-1.0, 0x000000}};
  const int src = d.AddSource(0.0);
  const int led = PlacedLed(d);
  // Before wiring, propagation leaves hasValue at 0, so the lamp is drawn in UnusedPartColor.
  LedPropagate(nullptr, d.ws.parts, d.ws.partCount, led);
  EXPECT_EQ(d[led].hasValue, 0);
  XVT_IMAGE img = d.Render(led);
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 200, 200)), Rgb(UnusedPartColor));
  xvt_image_destroy(img);
  d.Wire(led, 0, src);
  for (const Case& c : cases) {
    d[src].term[0].value = c.v;
    LedPropagate(nullptr, d.ws.parts, d.ws.partCount, led);
    ASSERT_EQ(d[led].hasValue, 1);
    img = d.Render(led);
    EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 200, 200)), c.lamp) << c.v;
    xvt_image_destroy(img);
  }
}

TEST(Led, OneOfTwoInputsDriven) {
  DisplayDesk d;
  const int src = d.AddSource(5.0);
  const int led = PlacedLed(d);
  ASSERT_TRUE(LedSetInputCount(d.win(), led, 2));
  d.Wire(led, 1, src);
  // One driven input out of two is enough to set hasValue for the whole part.
  LedPropagate(nullptr, d.ws.parts, d.ws.partCount, led);
  EXPECT_EQ(d[led].hasValue, 1);
  XVT_IMAGE img = d.Render(led);
  // Lamp 0 (centre 192) has no value, lamp 1 (centre 208) is high. 
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 200, 192)), Rgb(UnusedPartColor));
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 200, 208)), 0xFF0000u);
  xvt_image_destroy(img);
}

TEST(Led, DigitKeys) {
  DisplayDesk d;
  const int led = PlacedLed(d);
  // Count 0 is refused and the count stays at 1; 8 sets both the input and terminal counts.
  EXPECT_FALSE(LedSetInputCount(d.win(), led, 0));
  EXPECT_EQ(d[led].inputCount, 1);
  EXPECT_TRUE(LedSetInputCount(d.win(), led, 8));
  EXPECT_EQ(d[led].inputCount, 8);
  EXPECT_EQ(d[led].terminalCount, 8);
  EXPECT_EQ(SettingsGetInt("LED_INPUTS", 1), 1);  // the settings stay
}

TEST(Led, DialogOkWritesSettings) {
  DisplayDesk d;
  const int led = PlacedLed(d);
  // List entry 2 gives three lamps, and OK writes the count and both colours.
  xvt_test_script_dialog(LED_SETTINGS_RESOURCE, XvtDlgScript().Choose(9, 2).Press(1));
  EXPECT_NE(LedDialog(d.win(), led), 0);
  EXPECT_EQ(d[led].inputCount, 3);
  EXPECT_EQ(d[led].terminalCount, 3);
  const std::string saved = d.SavedSettings();
  EXPECT_TRUE(vxtest::HasLine(saved, "LED_INPUTS = 3")) << saved;
  EXPECT_TRUE(vxtest::HasLine(saved, "LED_TRUE_COLOR = " + std::to_string(static_cast<int>(COLOR_RED))));
  EXPECT_TRUE(vxtest::HasLine(saved, "LED_FALSE_COLOR = " + std::to_string(static_cast<int>(COLOR_BLACK))));
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  EXPECT_EQ(snap.title, "LED Settings");
  EXPECT_EQ(snap.Find(9)->items.size(), 32u);
  // Escape cancels: the dialog returns 0 and the count stays at 3.
  xvt_test_script_dialog(LED_SETTINGS_RESOURCE, XvtDlgScript().Choose(9, 6).Key(K_ESC));
  EXPECT_EQ(LedDialog(d.win(), led), 0);
  EXPECT_EQ(d[led].inputCount, 3);
}
