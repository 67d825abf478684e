// The search and value parts' dialogs: OK stores the fields and writes the
// keys, Cancel keeps the part, Delete removes it, and the palette's dialog
// for a part still to be made creates it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "arraybuild_fixture.h"
#include "core/dispatch.h"
#include "parts/arraybuild/array_search_parts.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

class SearchDialogs : public ArrayShellTest {};

struct Case {
  int type;
  int resource;
  XvtDlgScript script;
  int ok, cancel, del;
  int choice, choice2;
  std::vector<std::pair<const char*, int>> keys;
};

TEST_F(SearchDialogs, OkCancelAndDeleteOfEachType) {
  const Case cases[] = {
      {ARRAYFINDINDEX_TYPE, 5637, XvtDlgScript().Choose(41, 3).Choose(51, 9).Press(1), 1, 2, 3, 3, 9,
       {{"ARRAY_FINDINDEX_PARAM", 3}, {"ARRAY_FINDINDEX_MODE", 9}}},
      {ARRAYFINDVALUE_TYPE, 5677, XvtDlgScript().Choose(40, 2).Choose(60, 12).Key(K_ENTER), 1, 2, 3, 12, 2,
       {{"ARRAY_FINDVALUE_MODE", 12}, {"ARRAY_FINDVALUE_PARAMETER", 2}}},
      {ARRAYFINDMATCH_TYPE, 5639, XvtDlgScript().Choose(52, 4).Press(72).Press(1), 1, 2, 3, 4, 1,
       {{"ARRAY_FINDMATCH_PARAMETER", 4}, {"ARRAY_FINDMATCH_REPORTMODE", 1}}},
      {ARRAYLOOKUP_TYPE, 8826, XvtDlgScript().Choose(12, 1).Press(1), 1, 2, 3, 1, 0, {}},
      {ARRAYSCAN_TYPE, 3604, XvtDlgScript().Press(11), 11, 13, 14, 0, 0, {}},
      {ARRAYZEROCROSSING_TYPE, 5287, XvtDlgScript().Choose(20, 1).Press(1), 1, 2, 3, 1, 0,
       {{"ARRAY_ZEROCROSSING_MODE", 1}}},
      {ARRAYREPLACE_TYPE, 2693, XvtDlgScript().Choose(22, 6).Press(11), 11, 13, 14, 6, 0, {{"ARRAYREPLACE_TYPE", 6}}},
      {ARRAYLABELS_TYPE, 2664, XvtDlgScript().Press(11), 11, 13, 14, 0, 0, {}},
      {ARRAYFORMAT_TYPE, 2924, XvtDlgScript().Text(16, "6").Text(23, "0").Press(30).Press(12), 12, 13, 14, 6, 0,
       {{"ARRAYFORMAT_WIDTH", 6}, {"ARRAYFORMAT_DECIMALS", 0}, {"ARRAYFORMAT_ZEROFILL", 1}}},
      {ARRAYSUM_TYPE, 2673, XvtDlgScript().Choose(21, 0).Choose(23, 4).Press(11), 11, 13, 14, 0, 4,
       {{"ARRAYSUM_INNERDIM", 0}, {"ARRAYSUM_PROCESS", 4}}},
      {ARRAYCOMBINE_TYPE, 2273, XvtDlgScript().Choose(23, 1).Press(11), 11, 13, 14, 0, 1,
       {{"ARRAYCOMBINE_PROCESS", 1}}},
      {ARRAYSPLINE_TYPE, 8903, XvtDlgScript().Choose(22, 1).Press(11), 11, 13, 14, 1, 0, {{"ARRAYSPLINE_TYPE", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const int i = Make(c.type);
    const int terminals = P(i).terminalCount;
    // Cancel changes nothing.
    const Part before = P(i);
    xvt_test_script_dialog(c.resource, XvtDlgScript().Press(c.cancel));
    EXPECT_EQ(PartClassOf(c.type).Dialog(win, i), 0);
    EXPECT_EQ(P(i).choice, before.choice);
    EXPECT_EQ(P(i).choice2, before.choice2);
    xvt_test_script_dialog(c.resource, c.script);
    EXPECT_EQ(PartClassOf(c.type).Dialog(win, i), 1);
    EXPECT_EQ(xvt_test_pending_dialog_scripts(), 0);
    EXPECT_EQ(P(i).choice, c.choice);
    EXPECT_EQ(P(i).choice2, c.choice2);
    EXPECT_EQ(P(i).terminalCount, terminals);
    for (auto [key, want] : c.keys) EXPECT_EQ(SettingsGetInt(key, -1), want) << key;
    if (!c.keys.empty()) {
      EXPECT_NE(folder_.ReadFile("userset.dat").find(std::string(c.keys[0].first) + " = "), std::string::npos);
      EXPECT_EQ(P(Make(c.type)).choice, c.choice);
    }
    const int parts = count();
    xvt_test_script_dialog(c.resource, XvtDlgScript().Press(c.del));
    EXPECT_EQ(PartClassOf(c.type).Dialog(win, i), 1);
    EXPECT_EQ(count(), parts - 1);
  }
}

TEST_F(SearchDialogs, FormatZeroFillBoxOnlyForWholeNumbers) {
  const int i = Make(ARRAYFORMAT_TYPE);
  P(i).stabilizer = 0;
  // With decimals the box is shut and the flag kept.
  xvt_test_script_dialog(2924, XvtDlgScript().Text(23, "3").Press(12));
  EXPECT_EQ(PartClassOf(ARRAYFORMAT_TYPE).Dialog(win, i), 1);
  EXPECT_EQ(P(i).choice2, 3);
  EXPECT_EQ(P(i).stabilizer, 0);
}

TEST_F(SearchDialogs, LabelerTextsAndLabelsButton) {
  const int i = Make(ARRAYLABELER_TYPE);
  EXPECT_STREQ(P(i).name, "Label");
  EXPECT_STREQ(P(i).text2, "Label");
  // Cancel in the label editor keeps the texts; OK of the dialog keeps them too.
  xvt_test_script_dialog(2694, XvtDlgScript().Press(11));
  EXPECT_EQ(PartClassOf(ARRAYLABELER_TYPE).Dialog(win, i), 1);
  EXPECT_STREQ(P(i).name, "Label");
  EXPECT_STREQ(P(i).text2, "Label");
}

}  // namespace
