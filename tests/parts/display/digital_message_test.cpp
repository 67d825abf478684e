/*
 * Tests for the digital message part, which shows one of two texts on a coloured body chosen by
 * its input level and can flash either message as simulated time ticks. MessageDesk sets the back
 * colours and flashing mode as settings, creates the part with its two texts and wires a source to
 * pin 0. Set changes the level and propagates; Body samples one pixel inside the body corner; Ink
 * counts black text pixels. The tests cover the level threshold, body size from the longer
 * message, flashing, ticks that reread the driver, the dialog and a golden image.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "parts/display/display_fixture.h"
#include "parts/display/message_parts.h"
#include "support/color_settings.h"
#include "toolkit/dlg_test.h"

using vxtest::DisplayDesk;
using vxtest::Rgb;

namespace {

// Green and red stand apart, so Body shows which message is selected; they are passed as settings
// through std::to_string.
constexpr COLOR kTrueBack = 0x0000FF00, kFalseBack = 0x000000FF;

struct MessageDesk {
  DisplayDesk d;
  int src = -1, m = -1;
  explicit MessageDesk(const char* t = "Yes", const char* f = "No", int flashing = 0)
      : d({{"MESSAGE_TRUE_BACK_COLOR", std::to_string(kTrueBack)},
           {"MESSAGE_FALSE_BACK_COLOR", std::to_string(kFalseBack)},
           {"MESSAGE_FLASHING", std::to_string(flashing)}}) {
    src = d.AddSource(0.0);
    DigitalMessageDisplayCreateNamed(d.win(), t, f);
    m = d.ws.partCount - 1;
    d.Drop(m, 200, 200);
    d.Wire(m, 0, src);
  }
  void Set(double v) {
    d[src].term[0].value = v;
    DigitalMessageDisplayPropagate(nullptr, d.ws.parts, d.ws.partCount, m);
  }
  COLOR Body() {
    XVT_IMAGE img = d.Render(m);
    // Two pixels inside the corner lies on the background, not the text.
    const COLOR c = Rgb(xvt_image_get_pixel(img, d[m].bodyRect.left + 2, d[m].bodyRect.top + 2));
    xvt_image_destroy(img);
    return c;
  }
  // Pixels of the text colour (black) inside the body.
  int Ink() {
    XVT_IMAGE img = d.Render(m);
    int n = 0;
    const RCT b = d[m].bodyRect;
    // Two pixels are skipped on each edge so the frame is not counted.
    for (int y = b.top + 2; y < b.bottom - 2; ++y)
      for (int x = b.left + 2; x < b.right - 2; ++x) n += Rgb(xvt_image_get_pixel(img, x, y)) == 0;
    xvt_image_destroy(img);
    return n;
  }
};

}  // namespace

TEST(DigitalMessageDisplay, LevelsChooseTheMessage) {
  MessageDesk t;
  // Before any propagate, the body is in the unused colour.
  EXPECT_EQ(t.Body(), Rgb(UnusedPartColor));
  EXPECT_EQ(t.d[t.m].version, 1u);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double v;
    COLOR back;
  } cases[] = {{2.0, kFalseBack}, {2.0001, kTrueBack}, {nan, kFalseBack}, {5.0, kTrueBack}, {-3.0, kFalseBack}};
  for (const Case& c : cases) {
    t.Set(c.v);
    EXPECT_EQ(t.d[t.m].hasValue, 1);
    EXPECT_EQ(t.Body(), c.back) << c.v;
    EXPECT_GT(t.Ink(), 0);
  }
  // NOVALUE clears hasValue, and the body goes back to the unused colour.
  t.Set(NOVALUE);
  EXPECT_EQ(t.d[t.m].hasValue, 0);
  EXPECT_EQ(t.Body(), Rgb(UnusedPartColor));
}

TEST(DigitalMessageDisplay, BodyFollowsTheLongerMessage) {
  struct Case {
    const char *t, *f;
    int lines;
  } cases[] = {{"Yes", "", 1}, {"one\ntwo\nthree", "x", 3}, {"a", "1\n2", 2}};
  for (const Case& c : cases) {
    MessageDesk t(c.t, c.f);
    DigitalMessageDisplayDraw(t.d.win(), t.m, nullptr);
    const Part& p = t.d[t.m];
    int leading = 0, ascent = 0, descent = 0;
    xvt_dwin_get_font_metrics(t.d.win(), &leading, &ascent, &descent);
    // H covers the lines plus one extra leading. The body height 2 * (H / 2) + 4 rounds H down to
    // even and adds a margin of 2 on each side.
    const int H = (leading + ascent + descent) * c.lines + leading;
    EXPECT_EQ(p.bodyRect.bottom - p.bodyRect.top, 2 * (H / 2) + 4) << c.t;
    // For a drop at x = 200, the body starts 5 to the right and pin 0 starts 5 to the left.
    EXPECT_EQ(p.bodyRect.left, 205);
    EXPECT_GE(p.bodyRect.right - p.bodyRect.left, 19);
    EXPECT_EQ(p.pinRect[0].left, 195);
  }
}

TEST(DigitalMessageDisplay, FlashingFollowsSimulatedTime) {
  struct Case {
    int choice;
    double level;
    bool flashes;
  } cases[] = {{3, 5.0, true}, {3, 0.0, true}, {2, 5.0, false}, {2, 0.0, true}, {1, 0.0, false}};
  for (const Case& c : cases) {
    MessageDesk t("Yes", "No", c.choice);
    t.Set(c.level);
    const int steady = t.Ink();
    EXPECT_GT(steady, 0);
    // 0.3 s in: visible; 0.6 s: hidden while flashing; 1.1 s: visible.
    const double steps[3] = {0.3, 0.3, 0.5};
    const bool visible[3] = {true, !c.flashes, true};
    for (int k = 0; k < 3; ++k) {
      DigitalMessageDisplayTick(nullptr, &t.d.ws, t.d.ws.parts, t.d.ws.partCount, t.m, steps[k]);
      EXPECT_EQ(t.Ink() > 0, visible[k]) << c.choice << " step " << k;
    }
  }
}

TEST(DigitalMessageDisplay, TickFollowsTheDriver) {
  MessageDesk t;
  t.Set(5.0);
  // The driver changes with no propagate, and the tick alone picks up the false message.
  t.d[t.src].term[0].value = 0.0;
  DigitalMessageDisplayTick(nullptr, &t.d.ws, t.d.ws.parts, t.d.ws.partCount, t.m, 0.01);
  EXPECT_EQ(t.Body(), kFalseBack);
  // With the terminal marked undriven, the tick resets its stale 5 to 0.
  t.d[t.m].term[0].driven = 0;
  t.d[t.m].term[0].value = 5.0;
  DigitalMessageDisplayTick(nullptr, &t.d.ws, t.d.ws.parts, t.d.ws.partCount, t.m, 0.01);
  EXPECT_DOUBLE_EQ(t.d[t.m].term[0].value, 0.0);
}

TEST(DigitalMessageDisplay, DialogCreatesAndEdits) {
  DisplayDesk d;
  xvt_test_script_dialog(MESSAGE_SETTINGS_RESOURCE,
                         XvtDlgScript().Text(5, "Open\nnow").Text(12, "Closed").Check(17, true).Press(1));
  // Index -1 makes the dialog create a new part instead of editing one.
  EXPECT_NE(DigitalMessageDisplayDialog(d.win(), -1), 0);
  ASSERT_EQ(d.ws.partCount, 1);
  EXPECT_STREQ(d[0].name, "Open\nnow");
  EXPECT_STREQ(d[0].text2, "Closed");
  EXPECT_EQ(d[0].choice, 2);
  EXPECT_EQ(d[0].type, MESSAGE_TYPE);
  const XvtDlgSnapshot& first = xvt_test_dialogs().back();
  EXPECT_EQ(first.title, "Digital Message Settings");
  // Control 3, Delete, is hidden while there is no placed part.
  EXPECT_FALSE(first.Find(3)->visible);
  EXPECT_TRUE(vxtest::HasLine(d.SavedSettings(), "MESSAGE_FLASHING = 2"));
  d.Drop(0, 200, 200);
  // Enter reads the texts too; Delete shows for a placed part.
  xvt_test_script_dialog(MESSAGE_SETTINGS_RESOURCE, XvtDlgScript().Text(12, "Shut").Check(10, true).Key(K_ENTER));
  EXPECT_NE(DigitalMessageDisplayDialog(d.win(), 0), 0);
  EXPECT_STREQ(d[0].text2, "Shut");
  EXPECT_EQ(d[0].choice, 3);
  EXPECT_TRUE(xvt_test_dialogs().back().Find(3)->visible);
  // Esc discards the edited text.
  xvt_test_script_dialog(MESSAGE_SETTINGS_RESOURCE, XvtDlgScript().Text(12, "gone").Key(K_ESC));
  EXPECT_EQ(DigitalMessageDisplayDialog(d.win(), 0), 0);
  EXPECT_STREQ(d[0].text2, "Shut");
}

TEST(DigitalMessageDisplay, Golden) {
  MessageDesk t("Valve open\nflow on", "closed");
  t.Set(5.0);
  std::string why;
  EXPECT_TRUE(t.d.MatchesGolden(t.m, "digital_message", &why)) << why;
}
