// Configuration groups: the values a group reads and applies, the Configure
// part's rising edge, the "Configure Constants" window driven by scripts,
// the export text and the groups kept in circuit files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_records.h"
#include "circuit/circuit_writer.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "parts/control/config_groups.h"
#include "parts/control/configure.h"
#include "parts/control/constant.h"
#include "parts/control/switch_part.h"
#include "parts/logic/parts_fixture.h"
#include "support/small_dialogs.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using namespace vxtest;

namespace {

class ConfigureTest : public PartsTest {
 protected:
  void TearDown() override {
    ConfigGroupsRelease(&ws);
    PartsTest::TearDown();
  }
  ConfigGroup& Group(const char* name, std::initializer_list<ConfigItem> items) {
    ConfigGroup* g = ConfigGroupAppend(&ws);
    std::snprintf(g->name, sizeof g->name, "%s", name);
    for (const ConfigItem& it : items) *ConfigItemAppend(g) = it;
    return *g;
  }
  int Toggles(int n) {
    const int k = Place(SWITCH_TYPE, 200, 500);
    P(k).setting2 = 0.0;
    SwitchSetOutputs(win, k, n);
    return k;
  }
};

ConfigItem Item(int type, const char* top, const char* bottom, double v) {
  ConfigItem it{};
  it.type = type;
  std::snprintf(it.topLabel, sizeof it.topLabel, "%s", top);
  std::snprintf(it.bottomLabel, sizeof it.bottomLabel, "%s", bottom);
  it.setting = v;
  return it;
}

TEST_F(ConfigureTest, SwitchBitsAndLongLabels) {
  const int s = Toggles(4);
  P(s).shorts[0] = 1;
  P(s).shorts[2] = 1;
  EXPECT_EQ(ConfigPartValue(P(s)), 5.0);
  ConfigApplyValue(win, ws.parts, ws.partCount, s, 6.7);
  EXPECT_EQ(P(s).shorts[0], 0);
  EXPECT_EQ(P(s).shorts[1], 1);
  EXPECT_EQ(P(s).shorts[2], 1);
  EXPECT_EQ(P(s).shorts[3], 0);
  P(s).setting2 = 1.0;  // momentary: no row
  EXPECT_FALSE(ConfigRowPart(P(s)));
  // A label of 20 characters or more is kept to 19 and still names its part;
  // shorter labels must match exactly.
  const int c = ConstantAt(1, 200, 200);
  std::snprintf(P(c).text2, sizeof P(c).text2, "%s", "a rather long lower label");
  EXPECT_TRUE(ConfigItemMatches(Item(CONSTANT_TYPE, P(c).name, "a rather long lower", 0), P(c)));
  EXPECT_FALSE(ConfigItemMatches(Item(CONSTANT_TYPE, "Cons", "a rather long lower", 0), P(c)));
  EXPECT_FALSE(ConfigItemMatches(Item(CONSTANT_TYPE, P(c).name, "a rather long", 0), P(c)));
}

TEST_F(ConfigureTest, ConfigurePartAppliesOnEveryRise) {
  const int c = ConstantAt(1, 200, 200);
  std::snprintf(P(c).text2, sizeof P(c).text2, "%s", "speed");
  const int trigger = ConstantAt(0, 200, 400);
  Group("fast", {Item(CONSTANT_TYPE, P(c).name, "speed", 42.0)});
  xvt_test_script_dialog(CONFIGURE_DIALOG, XvtDlgScript().Press(1));
  ASSERT_EQ(ConfigureDialog(win, -1), 1);
  const int k = count() - 1;
  P(k).x[0] = 500;
  P(k).y[0] = 400;
  P(k).selected = 0;
  ws.mouseMode = MOUSE_IDLE;
  ConfigureLayout(win, k);
  EXPECT_STREQ(P(k).text2, "fast");  // an empty name takes the first group's
  Wire(trigger, 0, k, 0);
  Rebuild();
  EXPECT_EQ(P(c).setting, 1.0);
  SetConstant(trigger, 5);
  EXPECT_EQ(P(c).setting, 42.0);
  EXPECT_EQ(Out(c, 0), 42.0);
  SetConstant(c, 7);  // the user turns it back; staying high applies nothing
  SetConstant(trigger, 5.5);
  EXPECT_EQ(P(c).setting, 7.0);
  SetConstant(trigger, 0);
  SetConstant(trigger, 5);
  EXPECT_EQ(P(c).setting, 42.0);
}

TEST_F(ConfigureTest, WindowBuildsStoresAppliesAndFixes) {
  const int a = ConstantAt(1.5, 200, 100), b = ConstantAt(2.5, 200, 200), d = ConstantAt(3.5, 200, 300);
  std::snprintf(P(d).text2, sizeof P(d).text2, "%s", "gain");
  // New group "first": d included with its own value, then Done stores it.
  xvt_test_script_dialog(COMMENT_RESOURCE, XvtDlgScript().Text(12, "first").Press(10));
  xvt_test_script_dialog(CONFIG_GROUPS_WINDOW, XvtDlgScript().Press(20).Check(4002, true).Press(2));
  EXPECT_FALSE(ConfigGroupsOpen(win, 1, 0));
  const XvtDlgSnapshot& shown = xvt_test_dialogs().back();
  EXPECT_EQ(shown.title, "Configure Constants");
  EXPECT_FALSE(shown.Find(4000)->enabled);  // a and b share their labels
  EXPECT_FALSE(shown.Find(4001)->enabled);
  EXPECT_EQ(shown.Find(5002)->text, "3.5");
  ASSERT_EQ(ws.configGroupCount, 1);
  ASSERT_EQ(ws.configGroups[0].itemCount, 1);
  EXPECT_STREQ(ws.configGroups[0].items[0].bottomLabel, "gain");
  EXPECT_EQ(ws.configGroups[0].items[0].setting, 3.5);
  EXPECT_EQ(ConfigGroupText(ws.configGroups[0]),
            "first\n1\n22\t" + std::string(P(d).name) + "\tgain\t3.5                           \n");
  // The close box drops the edits; "Set Constants Now" applies and stores.
  xvt_test_script_dialog(CONFIG_GROUPS_WINDOW, XvtDlgScript().Text(5002, "9").Close());
  EXPECT_FALSE(ConfigGroupsOpen(win, 1, 0));
  EXPECT_EQ(ws.configGroups[0].items[0].setting, 3.5);
  xvt_test_script_dialog(CONFIG_GROUPS_WINDOW, XvtDlgScript().Text(5002, "9").Press(1));
  EXPECT_TRUE(ConfigGroupsOpen(win, 1, 0));
  EXPECT_EQ(P(d).setting, 9.0);
  EXPECT_EQ(ws.configGroups[0].items[0].setting, 9.0);
  // A value that is no number stays in the window, said why, and neither
  // applies nor is stored: Set Now and Done wait until it is mended.
  xvt_test_script_dialog(CONFIG_GROUPS_WINDOW, XvtDlgScript().Text(5002, "4x").Press(1).Press(2).Close());
  EXPECT_FALSE(ConfigGroupsOpen(win, 1, 0));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), "\"4x\" is not a number.");
  EXPECT_EQ(P(d).setting, 9.0);
  EXPECT_EQ(ws.configGroups[0].items[0].setting, 9.0);
  // Without apply rights the two closing commands are off.
  xvt_test_script_dialog(CONFIG_GROUPS_WINDOW, XvtDlgScript().Press(2));
  ConfigGroupsOpen(win, 0, 0);
  EXPECT_FALSE(xvt_test_dialogs().back().Find(1)->enabled);
  EXPECT_FALSE(xvt_test_dialogs().back().Find(36)->enabled);
  // Fixing the names makes b distinct.
  xvt_test_script_dialog(CONFIG_GROUPS_WINDOW, XvtDlgScript().Press(36));
  EXPECT_TRUE(ConfigGroupsOpen(win, 1, 0));
  EXPECT_STREQ(P(a).text2, "");
  EXPECT_STREQ(P(b).text2, "#1");
  // Export through the save picker; a bad choice says so.
  const std::string path = (folder_.path() / "Speeds").string();
  xvt_test_push_file_answer(FL_OK, path);
  xvt_test_script_dialog(CONFIG_GROUPS_WINDOW, XvtDlgScript().Choose(12, 0).Press(23).Press(2));
  ConfigGroupsOpen(win, 1, 0);
  std::ifstream f(path + ".txt");
  std::stringstream text;
  text << f.rdbuf();
  EXPECT_EQ(text.str(), ConfigGroupText(ws.configGroups[0]));
  EXPECT_EQ(xvt_test_pickers().back().prompt, "Save the configuraton.");
  xvt_test_push_file_answer(FL_BAD);
  xvt_test_script_dialog(CONFIG_GROUPS_WINDOW, XvtDlgScript().Choose(12, 0).Press(23).Press(2));
  ConfigGroupsOpen(win, 1, 0);
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), "Bad file - not saved.");
  // Deleting the only group leaves none.
  xvt_test_script_dialog(CONFIG_GROUPS_WINDOW, XvtDlgScript().Press(22).Press(2));
  ConfigGroupsOpen(win, 1, 0);
  EXPECT_EQ(ws.configGroupCount, 0);
}

TEST_F(ConfigureTest, GroupsTravelInCircuitFiles) {
  ConstantAt(1, 200, 200);
  Group("one", {Item(CONSTANT_TYPE, "Constant ", "", 4.0), Item(SWITCH_TYPE, "Switch ", "x", 5.0)});
  Group("two", {});
  const std::string first = (folder_.path() / "groups.cct").string();
  const std::string second = (folder_.path() / "again.cct").string();
  ASSERT_TRUE(WriteCircuitFile(first.c_str(), &ws));
  Workspace back{};
  ASSERT_TRUE(OpenCircuitFile(first.c_str(), &back.parts, &back.partCount, &back.capacity, &back, 0, 1, nullptr, 1, 0));
  ASSERT_EQ(back.configGroupCount, 2);
  EXPECT_EQ(back.configGroups[1].itemCount, 0);
  EXPECT_STREQ(back.configGroups[0].name, "one");
  ASSERT_EQ(back.configGroups[0].itemCount, 2);
  EXPECT_EQ(back.configGroups[0].items[1].type, SWITCH_TYPE);
  EXPECT_EQ(back.configGroups[0].items[0].setting, 4.0);
  ASSERT_TRUE(WriteCircuitFile(second.c_str(), &back));
  std::ifstream fa(first), fb(second);
  std::stringstream sa, sb;
  sa << fa.rdbuf();
  sb << fb.rdbuf();
  EXPECT_EQ(sa.str(), sb.str());
  ConfigGroupsRelease(&back);
  SetPartsCapacity(&back.parts, &back.capacity, 0);
}

}  // namespace
