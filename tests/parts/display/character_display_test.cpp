/*
 * Tests for the Display part, which reads eight data bits on each rising edge of Load and appends
 * that code to its text. Screen builds nine sources before the display and wires each one, so the
 * display is part 9, and it drives the inputs by setting source values and propagating. The tests
 * cover the edge detection, inputs without values, the 511-character limit on the text, that
 * drawing leaves the text unchanged, reset, the dialog and a golden image.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "parts/display/display_fixture.h"
#include "parts/display/display_parts.h"
#include "support/color_settings.h"
#include "toolkit/dlg_test.h"

using vxtest::DisplayDesk;
using vxtest::Rgb;

namespace {

// A Display with a source on each of its nine inputs: data bits 7..0 then Load.
struct Screen {
  DisplayDesk d;
  int part = -1;
  int pins[9] = {};
  Screen() {
    // The sources come first, so the display's index is 9 and partCount is 10.
    for (int k = 0; k < 9; ++k) pins[k] = d.AddSource(0.0);
    DisplayCreate(d.win(), 0);
    part = d.ws.partCount - 1;
    d.Drop(part, 300, 250);
    for (int k = 0; k < 9; ++k) d.Wire(part, k, pins[k]);
  }
  void Load(double v) {
    // Pin 8 is Load; each call propagates at once, so consecutive calls form edges.
    d[pins[8]].term[0].value = v;
    DisplayPropagate(nullptr, d.ws.parts, d.ws.partCount, part);
  }
  // Sets the data bits to code and pulses Load.
  void Send(int code) {
    // pins[0] is D7, so the mask 128 >> k sends the code's bits from the most significant down.
    for (int k = 0; k < 8; ++k) d[pins[k]].term[0].value = (code & (128 >> k)) ? 5.0 : 0.0;
    Load(5.0);
    Load(0.0);
  }
  std::string Text() { return d[part].text2; }
};

}  // namespace

TEST(Display, RisingLoadAppendsTheCode) {
  Screen s;
  struct Step {
    int bits;      // data bits, D7 first
    double load;
    const char* text;
    double code;
  } steps[] = {{0x41, 0.0, "", 0},   {0x41, 5.0, "A", 65},  {0x42, 5.0, "A", 65},
               {0x42, 3.0, "A", 65}, {0x42, 0.0, "A", 65},  {0x42, 2.5, "AB", 66},
               {0x00, 0.0, "AB", 66}, {0x00, 5.0, "AB", 0}};
  for (const Step& st : steps) {
    for (int k = 0; k < 8; ++k) s.d[s.pins[k]].term[0].value = (st.bits & (128 >> k)) ? 5.0 : 0.0;
    s.Load(st.load);
    EXPECT_EQ(s.Text(), st.text) << st.bits << " " << st.load;
    EXPECT_EQ(s.d[s.part].state[0], st.code);
  }
  EXPECT_EQ(s.d[s.part].hasValue, 1);
}

TEST(Display, InputsWithoutValues) {
  Screen s;
  // Data inputs whose drivers hold no value read as low.
  s.d[s.pins[1]].term[0].value = 5.0;
  s.d[s.pins[7]].term[0].value = 5.0;
  s.d[s.pins[0]].hasValue = 0;
  s.d[s.pins[0]].term[0].value = 5.0;
  s.Load(5.0);
  EXPECT_EQ(s.Text(), "A");
  // The display's own D7 terminal reads 0, not the 5 on its valueless driver.
  EXPECT_EQ(s.d[s.part].term[0].value, 0.0);
  // Load without a value: nothing is read at all.
  Screen t;
  t.d[t.pins[8]].hasValue = 0;
  t.d[t.pins[7]].term[0].value = 5.0;
  t.Load(5.0);
  EXPECT_EQ(t.Text(), "");
  EXPECT_EQ(t.d[t.part].hasValue, 0);
  XVT_IMAGE img = t.d.Render(t.part);
  // A point well inside the body of a display that was never loaded is in the unused colour.
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 300 + 100, 250 + 80)), Rgb(UnusedPartColor));
  xvt_image_destroy(img);
}

TEST(Display, TextKeepsItsLast511Characters) {
  Screen s;
  // The letters cycle a..z; this fills the text to its limit.
  for (int k = 0; k < 511; ++k) s.Send('a' + k % 26);
  ASSERT_EQ(s.Text().size(), 511u);
  EXPECT_EQ(s.Text()[0], 'a');
  // One more code drops the oldest character, so the text starts at 'b'.
  s.Send('Z');
  EXPECT_EQ(s.Text().size(), 511u);
  EXPECT_EQ(s.Text()[0], 'b');
  EXPECT_EQ(s.Text().back(), 'Z');
}

TEST(Display, DrawingLeavesTheTextAlone) {
  Screen s;
  // Thirteen lines separated by carriage returns.
  const std::string lines = "1\r2\r3\r4\r5\r6\r7\r8\r9\r10\r11\r12\r13";
  for (char c : lines) s.Send(static_cast<unsigned char>(c));
  ASSERT_EQ(s.Text(), lines);
  XVT_IMAGE img = s.d.Render(s.part);
  xvt_image_destroy(img);
  EXPECT_EQ(s.Text(), lines);
}

TEST(Display, ResetClearsTextAndCode) {
  Screen s;
  s.Send('Q');
  DisplayResetAll(s.d.win(), s.d.ws.parts, s.d.ws.partCount);
  EXPECT_EQ(s.Text(), "");
  EXPECT_EQ(s.d[s.part].state[0], 0.0);
}

TEST(Display, DialogDeletesOrCancels) {
  Screen s;
  // Enter followed by button 2 returns 0 and leaves all 10 parts.
  xvt_test_script_dialog(DISPLAY_DIALOG_RESOURCE, XvtDlgScript().Key(K_ENTER).Press(2));
  EXPECT_EQ(DisplayDialog(s.d.win(), s.part), 0);
  EXPECT_EQ(s.d.ws.partCount, 10);
  EXPECT_EQ(xvt_test_dialogs().back().title, "Display");
  // Button 3 deletes the display, returning 1 and leaving the nine sources.
  xvt_test_script_dialog(DISPLAY_DIALOG_RESOURCE, XvtDlgScript().Press(3));
  EXPECT_EQ(DisplayDialog(s.d.win(), s.part), 1);
  EXPECT_EQ(s.d.ws.partCount, 9);
}

TEST(Display, Golden) {
  Screen s;
  for (char c : std::string("HELLO\rWORLD\rA")) s.Send(static_cast<unsigned char>(c));
  std::string why;
  EXPECT_TRUE(s.d.MatchesGolden(s.part, "display", &why)) << why;
}
