// Transmitter and Receiver: a value crosses from one workspace to another
// through a channel at the receiver's tick; disabled, reset and bad
// channels; the dialogs and the circuit file.
#include <gtest/gtest.h>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/connectivity.h"
#include "core/family_hooks.h"
#include "core/parts_array.h"
#include "parts/files/files_fixture.h"
#include "support/color_settings.h"
#include "support/value_colors.h"
#include "toolkit/dlg_test.h"

using vxtest::FileDesk;

namespace {

void Tick(FileDesk& d, int i) {
  ReceiverTick(d.win(), &d.ws, d.ws.parts, d.ws.partCount, i, 0.1);
  ReceiverTickPropagate(d.win(), d.ws.parts, d.ws.partCount, i);
}

TEST(TransmitterReceiver, AValueCrossesWorkspacesAtTheNextTick) {
  FileDesk a, b;
  ResetTransmitterChannels(1);
  xvt_test_script_dialog(1923, XvtDlgScript().Choose(5, 5).Text(11, "Speed").Press(1));
  PartClassOf(TRANSMITTER_TYPE).Create(a.win(), 0);
  ASSERT_EQ(a.ws.partCount, 1);
  const int t = 0;
  EXPECT_EQ(a[t].setting, 5.0);
  EXPECT_STREQ(a[t].text2, "Speed");
  const int value = a.AddSource(42.0), enable = a.AddSource(5.0);
  a.Wire(t, 0, value);
  a.Wire(t, 1, enable);
  xvt_test_script_dialog(1663, XvtDlgScript().Choose(5, 5).Press(1));
  PartClassOf(RECEIVER_TYPE).Create(b.win(), 0);
  ASSERT_EQ(b.ws.partCount, 1);
  const int r = 0;
  Tick(b, r);  // nobody has sent: no value
  EXPECT_FALSE(b[r].hasValue);
  a.Run(t);
  EXPECT_EQ(TransmitterChannels[5].state, 1);
  EXPECT_STREQ(TransmitterChannels[5].name, "Speed");
  Tick(b, r);
  EXPECT_TRUE(b[r].hasValue);
  EXPECT_EQ(b[r].term[0].value, 42.0);
  EXPECT_EQ(b[r].term[1].value, 5.0);
  a[enable].term[0].value = 2.0;  // exactly 2.0 disables
  a.Run(t);
  Tick(b, r);
  EXPECT_EQ(b[r].term[0].value, 0.0);  // not the marker value
  EXPECT_EQ(b[r].term[1].value, 0.0);
  // A reset of any workspace puts every channel back to state 3; names stay.
  a[enable].term[0].value = 5.0;
  a.Run(t);
  if (auto reset = EngineServicesGet().ResetTransmitterChannels) reset(0);
  EXPECT_STREQ(TransmitterChannels[5].name, "Speed");
  Tick(b, r);
  EXPECT_FALSE(b[r].hasValue);
  // A channel outside 0..31 (from a file) writes and reads nothing.
  a[t].setting = 40;
  a[enable].term[0].value = 5.0;
  a.Run(t);
  b[r].setting = -3;
  Tick(b, r);
  EXPECT_FALSE(b[r].hasValue);
}

TEST(TransmitterReceiver, DialogsAndTheCircuitFile) {
  FileDesk d;
  xvt_test_script_dialog(1923, XvtDlgScript().Press(2));
  EXPECT_EQ(TransmitterDialog(d.win(), -1), 0);
  EXPECT_EQ(d.ws.partCount, 0);
  xvt_test_script_dialog(1923, XvtDlgScript().Choose(5, 3).Text(11, "Level").Press(1));
  EXPECT_NE(TransmitterDialog(d.win(), -1), 0);
  xvt_test_script_dialog(1663, XvtDlgScript().Choose(5, 3).Press(1));
  EXPECT_NE(ReceiverDialog(d.win(), -1), 0);
  ASSERT_EQ(d.ws.partCount, 2);
  d.Drop(0, 200, 200);
  d.Drop(1, 400, 200);
  RebuildCircuit(d.win());
  const std::string first = (d.folder.path() / "t.cct").string();
  const std::string second = (d.folder.path() / "u.cct").string();
  ASSERT_TRUE(WriteCircuitFile(first.c_str(), &d.ws));
  Workspace back{};
  ASSERT_TRUE(OpenCircuitFile(first.c_str(), &back.parts, &back.partCount, &back.capacity, &back, 0, 1, nullptr, 1, 0));
  ASSERT_EQ(back.partCount, 2);
  EXPECT_EQ(back.parts[0].setting, 3.0);
  EXPECT_STREQ(back.parts[0].text2, "Level");
  EXPECT_EQ(back.parts[1].type, RECEIVER_TYPE);
  ASSERT_TRUE(WriteCircuitFile(second.c_str(), &back));
  EXPECT_EQ(d.folder.ReadFile("t.cct"), d.folder.ReadFile("u.cct"));
  SetPartsCapacity(&back.parts, &back.capacity, 0);
  xvt_test_script_dialog(1663, XvtDlgScript().Press(3));
  EXPECT_NE(ReceiverDialog(d.win(), 1), 0);
  EXPECT_EQ(d.ws.partCount, 1);
}

// New parts are proposed a channel that pairs them with the other type; the
// Receiver's list names the channels; the palette makes a Receiver through
// its dialog, on the channel chosen there.
TEST(TransmitterReceiver, ChannelProposalNamesAndPaletteChannel) {
  FileDesk d;
  ResetTransmitterChannels(1);
  // An empty workspace: a new Receiver is proposed channel 0.
  xvt_test_script_dialog(1663, XvtDlgScript().Press(2));
  ReceiverDialog(d.win(), -1);
  EXPECT_EQ(xvt_test_dialogs().back().Find(5)->sel, 0);
  // A Receiver on channel 5 alone: a new Transmitter is proposed channel 5.
  xvt_test_script_dialog(1663, XvtDlgScript().Choose(5, 5).Press(1));
  ASSERT_NE(ReceiverDialog(d.win(), -1), 0);
  xvt_test_script_dialog(1923, XvtDlgScript().Text(11, "Flow").Press(1));
  ASSERT_NE(TransmitterDialog(d.win(), -1), 0);
  ASSERT_EQ(d.ws.partCount, 2);
  EXPECT_EQ(d[1].setting, 5.0);
  // The next Transmitter: the lowest channel without one.
  xvt_test_script_dialog(1923, XvtDlgScript().Press(2));
  TransmitterDialog(d.win(), -1);
  EXPECT_EQ(xvt_test_dialogs().back().Find(5)->sel, 0);
  // The Receiver's entries carry the channels' names.
  std::snprintf(TransmitterChannels[5].name, sizeof TransmitterChannels[5].name, "%s", "Flow");
  xvt_test_script_dialog(1663, XvtDlgScript().Press(2));
  ReceiverDialog(d.win(), 0);
  const XvtCtlSnapshot* list = xvt_test_dialogs().back().Find(5);
  ASSERT_EQ(list->items.size(), 32u);
  EXPECT_EQ(list->items[0], "0 - ");
  EXPECT_EQ(list->items[5], "5 - Flow");
  EXPECT_EQ(list->sel, 5);
  const int before = d.ws.partCount;
  xvt_test_script_dialog(1663, XvtDlgScript().Choose(5, 7).Press(1));
  PartClassOf(RECEIVER_TYPE).Create(d.win(), 0);
  ASSERT_EQ(d.ws.partCount, before + 1);
  EXPECT_EQ(d[before].type, RECEIVER_TYPE);
  EXPECT_EQ(d[before].setting, 7.0);
}

// The bodies' fill follows Enable (Transmitter) and the channel's state
// (Receiver); a short circuit shows in both.
TEST(TransmitterReceiver, BodyFillsFollowEnableAndTheChannel) {
  FileDesk d;
  ResetTransmitterChannels(1);
  xvt_test_script_dialog(1923, XvtDlgScript().Choose(5, 2).Press(1));
  ASSERT_NE(TransmitterDialog(d.win(), -1), 0);
  xvt_test_script_dialog(1663, XvtDlgScript().Choose(5, 2).Press(1));
  ASSERT_NE(ReceiverDialog(d.win(), -1), 0);
  d.Drop(0, 200, 200);
  d.Drop(1, 400, 200);
  const int value = d.AddSource(7.0), enable = d.AddSource(5.0);
  d.Wire(0, 0, value);
  d.Wire(0, 1, enable);
  auto fillAt = [&](int i) {
    // A point inside the body clear of its texts.
    XVT_IMAGE img = d.Render(i);
    const RCT& b = d[i].bodyRect;
    const COLOR c = xvt_image_get_pixel(img, (b.left + b.right) / 2 + 20, b.bottom - 4) & 0xFFFFFF;
    xvt_image_destroy(img);
    return c;
  };
  d.Run(0);
  Tick(d, 1);
  EXPECT_EQ(fillAt(0), ValueToColor(7.0) & 0xFFFFFF);
  EXPECT_EQ(fillAt(1), ValueToColor(7.0) & 0xFFFFFF);
  d[enable].term[0].value = 0.0;
  d.Run(0);
  Tick(d, 1);
  EXPECT_EQ(fillAt(0), 0xEEEEEEu);
  EXPECT_EQ(fillAt(1), 0xEEEEEEu);
  d[1].shorted = 1;
  EXPECT_EQ(fillAt(1), ShortCircuitColor & 0xFFFFFF);
}

}  // namespace
