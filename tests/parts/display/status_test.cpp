/*
 * Tests the status part, whose single output reads 5 when the workspace's run flags match the
 * state picked by its code and 0 otherwise. PlacedStatus creates and places one with a given code.
 * Reader adds a bare part of type 201 with one input wired to it, giving propagation and body
 * colour a consumer. The tests cover the flag table, that an unchanged state propagates nothing,
 * the body colours, the settings dialog with its remembered row, and a golden image.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/dispatch.h"
#include "parts/display/display_fixture.h"
#include "parts/display/display_parts.h"
#include "support/color_settings.h"
#include "toolkit/dlg_test.h"

using vxtest::DisplayDesk;
using vxtest::Rgb;

namespace {

// The dialog control that the scripts choose state rows in.
constexpr int kSelect = 5;

int PlacedStatus(DisplayDesk& d, int code, int x = 200, int y = 200) {
  StatusCreateNamed(d.win(), "Status ");
  const int i = d.ws.partCount - 1;
  d.Drop(i, x, y);
  // Setting choice after creation overrides whatever row the part started with.
  d[i].choice = code;
  return i;
}

// A part reading the status output.
int Reader(DisplayDesk& d, int status) {
  const int n = d.ws.partCount;
  // The parts array is grown first because InitPart writes slot n, one past the current count.
  SetPartsCapacity(&d.ws.parts, &d.ws.capacity, n + 1);
  InitPart(d.ws.parts, n);
  d[n].type = 201;
  d[n].terminalCount = 1;
  d[n].term[0].isInput = 1;
  // partCount is raised only once the part is set up, and then its input is wired to the status
  // output.
  d.ws.partCount = n + 1;
  d.Wire(n, 0, status);
  return n;
}

}  // namespace

TEST(Status, OutputFollowsTheRunFlags) {
  DisplayDesk d;
  // Each case gives the expected output of codes 0, 1, 2, 3 and 7 for one set of flags. Code 0
  // reads 5 only when not running, code 1 when running, code 2 when paused and code 3 in small
  // steps; code 7 never does.
  struct Case {
    int running, paused, small;
    double out[5];  // codes 0..3 and an unknown code 7
  } cases[] = {{0, 0, 0, {5, 0, 0, 0, 0}}, {1, 0, 0, {0, 5, 0, 0, 0}}, {1, 1, 0, {0, 5, 5, 0, 0}},
               {1, 0, 1, {0, 5, 0, 5, 0}}, {0, 1, 0, {5, 0, 5, 0, 0}}};
  const int codes[5] = {0, 1, 2, 3, 7};
  int parts[5];
  for (int k = 0; k < 5; ++k) parts[k] = PlacedStatus(d, codes[k], 100 + 100 * k);
  for (const Case& c : cases) {
    d.ws.running = static_cast<uint16_t>(c.running);
    d.ws.paused = static_cast<uint16_t>(c.paused);
    d.ws.smallSteps = static_cast<uint16_t>(c.small);
    // ResetAll re-evaluates every status part against the flags just set, and each must end up
    // with a value.
    StatusResetAll(d.win(), d.ws.parts, d.ws.partCount);
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(d[parts[k]].term[0].value, c.out[k]) << c.running << c.paused << c.small << " code " << codes[k];
      EXPECT_EQ(d[parts[k]].hasValue, 1);
    }
  }
  // Without a window nothing is known of the run state: the output stays.
  d.ws.running = 1;
  StatusTick(nullptr, nullptr, d.ws.parts, d.ws.partCount, parts[1], 0.0);
  EXPECT_EQ(d[parts[1]].held[0], 0.0);
  // StatusCodeIndex keeps code 3 and maps the unknown code 9 to row 0.
  EXPECT_EQ(StatusCodeIndex(3), 3);
  EXPECT_EQ(StatusCodeIndex(9), 0);
}

TEST(Status, UnchangedStateMarksNoReader) {
  DisplayDesk d;
  const int s = PlacedStatus(d, 0);
  Reader(d, s);
  // The first tick moves the output from its initial state to 5, so propagating reaches the
  // reader. The second tick sees the same flags, and the propagate count must not grow.
  StatusTick(d.win(), nullptr, d.ws.parts, d.ws.partCount, s, 0.0);
  uint64_t calls = PropagateCallCount();
  StatusTickPropagate(d.win(), d.ws.parts, d.ws.partCount, s);
  EXPECT_EQ(d[s].term[0].value, 5.0);
  EXPECT_GT(PropagateCallCount(), calls);  // the reader settled
  calls = PropagateCallCount();
  StatusTick(d.win(), nullptr, d.ws.parts, d.ws.partCount, s, 0.0);
  StatusTickPropagate(d.win(), d.ws.parts, d.ws.partCount, s);
  EXPECT_EQ(PropagateCallCount(), calls);
}

TEST(Status, BodyColour) {
  DisplayDesk d;
  const int s = PlacedStatus(d, 1);
  StatusResetAll(d.win(), d.ws.parts, d.ws.partCount);
  ASSERT_EQ(d[s].term[0].value, 0.0);
  XVT_IMAGE img = d.Render(s);
  // A status part with nothing reading it shows the unused colour.
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 180, 192)), Rgb(UnusedPartColor));
  xvt_image_destroy(img);
  Reader(d, s);
  // With a reader wired, the body is blue when stopped, red when running, and the short-circuit
  // colour when running and flagged as shorted.
  struct Case {
    int running;
    bool shorted;
    COLOR body;
  } cases[] = {{0, false, 0x0000FF}, {1, false, 0xFF0000}, {1, true, Rgb(ShortCircuitColor)}};
  for (const Case& c : cases) {
    d.ws.running = static_cast<uint16_t>(c.running);
    d[s].shorted = c.shorted;
    StatusResetAll(d.win(), d.ws.parts, d.ws.partCount);
    img = d.Render(s);
    EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 180, 192)), c.body) << c.running << c.shorted;
    xvt_image_destroy(img);
  }
}

TEST(Status, DialogCreatesAndRemembersTheRow) {
  DisplayDesk d;
  // The remembered row is cleared first, so the dialog starts at row 0.
  StatusForgetRow();
  // Button 3 is Delete, hidden for a new part (index -1). Pressing it creates nothing and returns
  // 0, as Esc does, and neither stores the chosen row.
  xvt_test_script_dialog(STATUS_SETTINGS_RESOURCE, XvtDlgScript().Choose(kSelect, 1).Press(3));
  EXPECT_EQ(StatusDialog(d.win(), -1), 0);  // no Delete for a new part
  EXPECT_EQ(d.ws.partCount, 0);
  EXPECT_FALSE(xvt_test_dialogs().back().Find(3)->visible);
  xvt_test_script_dialog(STATUS_SETTINGS_RESOURCE, XvtDlgScript().Choose(kSelect, 1).Key(K_ESC));
  EXPECT_EQ(StatusDialog(d.win(), -1), 0);
  EXPECT_EQ(d.ws.partCount, 0);
  EXPECT_EQ(StatusRememberedRow(), 0);
  // OK creates the part with the chosen row as its code and remembers that row for the next new
  // part.
  xvt_test_script_dialog(STATUS_SETTINGS_RESOURCE, XvtDlgScript().Choose(kSelect, 1).Press(1));
  EXPECT_EQ(StatusDialog(d.win(), -1), 1);
  ASSERT_EQ(d.ws.partCount, 1);
  EXPECT_EQ(d[0].type, STATUS_TYPE);
  EXPECT_STREQ(d[0].name, "Status ");
  EXPECT_EQ(d[0].choice, 1);
  EXPECT_EQ(d[0].term[0].isOutput, 1);
  EXPECT_EQ(StatusRememberedRow(), 1);
  // The next one starts at Run; Tab steps Slow to Stop; Delete shows for it.
  StatusCreateNamed(d.win(), "Status ");
  EXPECT_EQ(d[1].choice, 1);
  xvt_test_script_dialog(STATUS_SETTINGS_RESOURCE, XvtDlgScript().Choose(kSelect, 3).Key(K_TAB).Key(K_ENTER));
  EXPECT_EQ(StatusDialog(d.win(), 1), 1);
  EXPECT_EQ(d[1].choice, 0);
  EXPECT_TRUE(xvt_test_dialogs().back().Find(3)->visible);
  EXPECT_EQ(xvt_test_dialogs().back().title, "Status Settings");
}

TEST(Status, Golden) {
  DisplayDesk d;
  const int s = PlacedStatus(d, 2);
  Reader(d, s);
  // Running and paused together give code 2 an output of 5 for the golden image.
  d.ws.running = d.ws.paused = 1;
  StatusResetAll(d.win(), d.ws.parts, d.ws.partCount);
  std::string why;
  EXPECT_TRUE(d.MatchesGolden(s, "status", &why)) << why;
}
