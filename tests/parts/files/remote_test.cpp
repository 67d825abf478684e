// Remote: when each mode acts, what each target type takes (the Slider's
// snapping, the Switch's bits), every matching target written, the dialog's
// lists and the circuit file.
#include <gtest/gtest.h>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/connectivity.h"
#include "core/parts_array.h"
#include "parts/control/constant.h"
#include "parts/control/slider.h"
#include "parts/control/switch_part.h"
#include "parts/files/files_fixture.h"
#include "toolkit/dlg_test.h"

using vxtest::FileDesk;

namespace {

constexpr int kDialog = 7913;

struct RemoteDesk : FileDesk {
  int Constant(const char* name, const char* text2) {
    ConstantAddPart(win(), name, text2, 0);
    const int i = ws.partCount - 1;
    Drop(i, 100, 100 + 60 * i);
    return i;
  }
  // A Remote of the type and mode naming the texts, with sources on both pins.
  int Remote(int type, int mode, const char* name, const char* text2, double value = 0.0, double pin1 = 0.0) {
    const int i = RemoteCreateNamed(win(), type, mode, name, text2);
    Drop(i, 400, 300);
    Wire(i, 0, AddSource(value));
    Wire(i, 1, AddSource(pin1));
    return i;
  }
  void Step(int r, double value, double pin1) {
    Set(r, 0, value);
    Set(r, 1, pin1);
    Run(r);
  }
};

TEST(Remote, EachModeActsOnItsCondition) {
  // (mode, steps of {value, pin 1}, the target's setting after each step)
  struct Case {
    int mode;
    std::vector<std::pair<double, double>> steps;
    std::vector<double> want;
  } cases[] = {
      // On Strobe: rising edges across 2.0 only; exactly 2.0 is low.
      {2, {{1, 0}, {2, 5}, {3, 5}, {4, 0}, {5, 5}, {6, 2.0}, {7, 2.5}}, {0, 2, 2, 2, 5, 5, 7}},
      // When Enabled: changes while high; a change while low is lost and
      // raising Enable alone writes nothing.
      {1, {{1, 5}, {2, 5}, {3, 0}, {3, 5}, {4, 5}}, {1, 2, 2, 2, 4}},
      // On Change: every change, pin 1 ignored.
      {0, {{1, 0}, {1, 5}, {2, 0}, {-3, 0}}, {1, 1, 2, -3}},
  };
  for (const Case& c : cases) {
    RemoteDesk d;
    const int k = d.Constant("Gain", "A");
    d[k].setting = 0.0;
    const int r = d.Remote(CONSTANT_TYPE, c.mode, "Gain", "A");
    for (size_t s = 0; s < c.steps.size(); ++s) {
      d.Step(r, c.steps[s].first, c.steps[s].second);
      EXPECT_EQ(d[k].setting, c.want[s]) << "mode " << c.mode << " step " << s;
    }
    EXPECT_TRUE(d[r].hasValue);
  }
}

TEST(Remote, OnChangeNeedsOnlyItsValuePin) {
  RemoteDesk d;
  const int k = d.Constant("Gain", "A");
  const int r = RemoteCreateNamed(d.win(), CONSTANT_TYPE, 0, "Gain", "A");
  d.Drop(r, 400, 300);
  d.Wire(r, 0, d.AddSource(0.0));
  d.Set(r, 0, 8.0);
  d.Run(r);
  EXPECT_EQ(d[k].setting, 8.0);
  // When Enabled with nothing on pin 1 does nothing.
  d[r].choice2 = 1;
  d.Set(r, 0, 9.0);
  d.Run(r);
  EXPECT_EQ(d[k].setting, 8.0);
}

TEST(Remote, SlidersSnapAndSwitchesTakeBits) {
  RemoteDesk d;
  SliderAddPart(d.win(), "Slider ");
  const int s = d.ws.partCount - 1;
  d.Drop(s, 100, 100);
  d[s].setting = 10.0;  // limits in either order
  d[s].setting2 = 0.0;
  d[s].multiplier = 2.5;
  std::snprintf(d[s].text2, sizeof d[s].text2, "Level");
  const int rs = d.Remote(SLIDER_TYPE, 0, d[s].name, "Level");
  for (auto [in, want] : {std::pair{3.6, 2.5}, {99.0, 10.0}, {-4.0, 0.0}}) {
    d.Step(rs, in, 0);
    EXPECT_EQ(d[s].doubles[0], want) << in;
    EXPECT_EQ(d[rs].held[0], want) << in;
  }
  SwitchCreate(d.win());
  const int w = d.ws.partCount - 1;
  d.Drop(w, 100, 300);
  d[w].inputCount2 = 4;
  ASSERT_EQ(SwitchToggleCount(d[w]), 4);
  const int rw = d.Remote(SWITCH_TYPE, 0, d[w].name, d[w].text2);
  d.Step(rw, 6.9, 0);
  EXPECT_EQ((std::vector<int>{d[w].shorts[0], d[w].shorts[1], d[w].shorts[2], d[w].shorts[3]}),
            (std::vector<int>{0, 1, 1, 0}));
  EXPECT_EQ(d[rw].held[0], 0.0);
  d.Step(rw, -1.0, 0);
  EXPECT_EQ((std::vector<int>{d[w].shorts[0], d[w].shorts[1], d[w].shorts[2], d[w].shorts[3]}),
            (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(d[rw].held[0], 5.0);
}

TEST(Remote, WritesEveryMatchAndOnlyMatches) {
  RemoteDesk d;
  const int a = d.Constant("Gain", "A"), b = d.Constant("Gain", "A"), other = d.Constant("Gain", "B");
  const int r = d.Remote(CONSTANT_TYPE, 0, "Gain", "A");
  d.Step(r, 4.5, 0);
  EXPECT_EQ(d[a].setting, 4.5);
  EXPECT_EQ(d[b].setting, 4.5);
  EXPECT_NE(d[other].setting, 4.5);
  EXPECT_EQ(d[r].held[0], 4.5);
  // Without a window nothing is written.
  d.Set(r, 0, 6.0);
  RemotePropagate(nullptr, d.ws.parts, d.ws.partCount, r);
  EXPECT_EQ(d[a].setting, 4.5);
}

TEST(Remote, DialogListsTargetsAndTheFileKeepsThem) {
  RemoteDesk d;
  // No parts: a Remote of type 0 that matches nothing.
  xvt_test_script_dialog(kDialog, XvtDlgScript().Press(1));
  ASSERT_NE(RemoteDialog(d.win(), -1), 0);
  EXPECT_EQ(d[0].choice, 0);
  EXPECT_EQ(d[0].type, REMOTE_TYPE);
  DeletePart(d.win(), 0);
  d.Constant("Speed", "m/s");
  d.Constant("Gain", "A");
  d.Constant("", "");  // not listed
  // A new Remote: Constant, On Strobe; the labels sorted; choose "Speed m/s".
  xvt_test_script_dialog(kDialog, XvtDlgScript().Choose(21, 1).Choose(31, 1).Press(1));
  ASSERT_NE(RemoteDialog(d.win(), -1), 0);
  const XvtDlgSnapshot& shot = xvt_test_dialogs().back();
  EXPECT_EQ(shot.title, "Set Remote Settings");
  ASSERT_NE(shot.Find(31), nullptr);
  EXPECT_EQ(shot.Find(31)->items, (std::vector<std::string>{"Gain A", "Speed m/s"}));
  EXPECT_FALSE(shot.Find(3)->visible);
  const int r = d.ws.partCount - 1;
  EXPECT_EQ(d[r].choice, CONSTANT_TYPE);
  EXPECT_EQ(d[r].choice2, 1);
  EXPECT_STREQ(d[r].name, "Speed");
  EXPECT_STREQ(d[r].text2, "m/s");
  // Cancel changes nothing; Enter does nothing.
  xvt_test_script_dialog(kDialog, XvtDlgScript().Choose(21, 0).Key(K_ENTER).Press(2));
  EXPECT_EQ(RemoteDialog(d.win(), r), 0);
  EXPECT_EQ(d[r].choice2, 1);
  d.Drop(r, 400, 300);
  RebuildCircuit(d.win());
  const std::string first = (d.folder.path() / "r.cct").string(), second = (d.folder.path() / "s.cct").string();
  ASSERT_TRUE(WriteCircuitFile(first.c_str(), &d.ws));
  Workspace back{};
  ASSERT_TRUE(
      OpenCircuitFile(first.c_str(), &back.parts, &back.partCount, &back.capacity, &back, 0, 1, nullptr, 1, 0));
  ASSERT_EQ(back.partCount, d.ws.partCount);
  EXPECT_EQ(back.parts[r].type, REMOTE_TYPE);
  EXPECT_STREQ(back.parts[r].text2, "m/s");
  ASSERT_TRUE(WriteCircuitFile(second.c_str(), &back));
  EXPECT_EQ(d.folder.ReadFile("r.cct"), d.folder.ReadFile("s.cct"));
  SetPartsCapacity(&back.parts, &back.capacity, 0);
  xvt_test_script_dialog(kDialog, XvtDlgScript().Press(3));
  EXPECT_NE(RemoteDialog(d.win(), r), 0);
  EXPECT_EQ(d.ws.partCount, r);
}

}  // namespace
