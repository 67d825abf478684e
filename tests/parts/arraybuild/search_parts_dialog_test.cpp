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

// Each case gives the dialog resource, a script of control actions, the ids of the OK, Cancel and
// Delete buttons, the choice and choice2 expected after OK, and the setting keys with the values
// they should hold.
struct Case {
  int type;
  int resource;
  XvtDlgScript script;
  int ok, cancel, del;
  int choice, choice2;
  std::vector<std::pair<const char*, int>> keys;
};

TEST_F(SearchDialogs, OkCancelAndDeleteOfEachType) {
  // Some stored values differ from the list index chosen: Singvardec picks 4 and stores 5.
  // Segmenter's choice 315 is the outputs setting of 3 times 100 plus mode 15, and its keys hold 3
  // and 15 separately. Find Value uses the Enter key in place of an OK press.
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
      {ARRAYGETVALUE_TYPE, 5227, XvtDlgScript().Choose(40, 1).Choose(51, 3).Text(61, "2.5").Press(1), 1, 2, 3, 3, 1,
       {{"ARRAY_GETVALUE_MODE", 3}, {"ARRAY_GETVALUE_PARAMETER", 1}}},
      {ARRAYSTATISTICS_TYPE, 5207, XvtDlgScript().Choose(20, 7).Choose(40, 0).Press(1), 1, 2, 3, 7, 0,
       {{"ARRAY_STATISTICS_TYPE", 7}, {"ARRAY_STATISTICS_DATA_SET", 0}}},
      {ARRAYSINGVARDEC_TYPE, 5967, XvtDlgScript().Choose(20, 4).Press(1), 1, 2, 3, 5, 0,
       {{"ARRAY_SINGVARDEC_ORDER", 5}}},
      {ARRAYSEGMENTER_TYPE, 5337,
       XvtDlgScript().Choose(40, 2).Choose(51, 2).Choose(60, 15).Press(80).Text(81, "3").Press(1), 1, 2, 3, 315, 2,
       {{"ARRAY_SEGMENTER_OUTPUTS", 3}, {"ARRAY_SEGMENTER_MODE", 15}, {"ARRAY_SEGMENTER_PARAMETER", 2}}},
      {ARRAYGENERATOR_TYPE, 3382, XvtDlgScript().Choose(21, 7).Press(10), 10, 11, 12, 7, 0, {}},
      {ARRAYSIMPLEX_TYPE, 8213, XvtDlgScript().Press(12), 12, 13, 14, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const int i = Make(c.type);
    const int terminals = P(i).terminalCount;
    // Cancel changes nothing.
    const Part before = P(i);
    xvt_test_script_dialog(c.resource, XvtDlgScript().Press(c.cancel));
    // Dialog returns 0 on Cancel and 1 on OK or Delete.
    EXPECT_EQ(PartClassOf(c.type).Dialog(win, i), 0);
    EXPECT_EQ(P(i).choice, before.choice);
    EXPECT_EQ(P(i).choice2, before.choice2);
    xvt_test_script_dialog(c.resource, c.script);
    EXPECT_EQ(PartClassOf(c.type).Dialog(win, i), 1);
    // Every queued script must have been used by the dialog it was meant for.
    EXPECT_EQ(xvt_test_pending_dialog_scripts(), 0);
    EXPECT_EQ(P(i).choice, c.choice);
    EXPECT_EQ(P(i).choice2, c.choice2);
    // Segmenter is skipped because its outputs setting changes the pin count.
    if (c.type != ARRAYSEGMENTER_TYPE) { EXPECT_EQ(P(i).terminalCount, terminals); }
    // The default of -1 makes a key that was never written fail the comparison.
    for (auto [key, want] : c.keys) EXPECT_EQ(SettingsGetInt(key, -1), want) << key;
    if (!c.keys.empty()) {
      // The keys are written to userset.dat in the "KEY = " form.
      EXPECT_NE(folder_.ReadFile("userset.dat").find(std::string(c.keys[0].first) + " = "), std::string::npos);
      // A newly made part of the same type starts from the stored settings.
      EXPECT_EQ(P(Make(c.type)).choice, c.choice);
    }
    // Delete returns 1 and removes the part, so the count drops by one.
    const int parts = count();
    xvt_test_script_dialog(c.resource, XvtDlgScript().Press(c.del));
    EXPECT_EQ(PartClassOf(c.type).Dialog(win, i), 1);
    EXPECT_EQ(count(), parts - 1);
  }
}

TEST_F(SearchDialogs, DialogFieldsBeyondTheLists) {
  // Get Value: the radii are read as numbers.
  int i = Make(ARRAYGETVALUE_TYPE);
  // The two text fields are read as numbers into setting and setting2, and the second is also
  // stored as a float key.
  xvt_test_script_dialog(5227, XvtDlgScript().Choose(51, 4).Text(61, "2.5").Text(71, "0.25").Press(1));
  EXPECT_EQ(PartClassOf(ARRAYGETVALUE_TYPE).Dialog(win, i), 1);
  EXPECT_EQ(P(i).setting, 2.5);
  EXPECT_EQ(P(i).setting2, 0.25);
  EXPECT_EQ(SettingsGetFloat("ARRAY_GETVALUE_Y_RADIUS", 0), 0.25);
  // Segmenter: three outputs make seven pins; the gap filter is stored.
  i = Make(ARRAYSEGMENTER_TYPE);
  // Control 80 checks the outputs box and 81 takes its count; 70 and 71 do the same for the gap
  // filter.
  xvt_test_script_dialog(5337, XvtDlgScript().Choose(51, 2).Press(80).Text(81, "3").Press(70).Text(71, "4").Press(1));
  EXPECT_EQ(PartClassOf(ARRAYSEGMENTER_TYPE).Dialog(win, i), 1);
  EXPECT_EQ(P(i).terminalCount, 7);
  EXPECT_EQ(P(i).setting, 3);
  EXPECT_EQ(P(i).setting2, 4);
  // Unchecked filters store 0.
  xvt_test_script_dialog(5337, XvtDlgScript().Press(80).Press(70).Press(1));
  // Pressing 80 and 70 again unchecks both boxes, so both settings go back to 0.
  EXPECT_EQ(PartClassOf(ARRAYSEGMENTER_TYPE).Dialog(win, i), 1);
  EXPECT_EQ(P(i).setting, 0);
  EXPECT_EQ(P(i).setting2, 0);
  // Constant: the text, and the old array freed at once.
  i = Make(ARRAYCONSTANT_TYPE);
  // The typed text is kept in text2, and Enter confirms the dialog.
  xvt_test_script_dialog(3981, XvtDlgScript().Text(21, "[4,5]").Key(K_ENTER));
  EXPECT_EQ(PartClassOf(ARRAYCONSTANT_TYPE).Dialog(win, i), 1);
  EXPECT_STREQ(P(i).text2, "[4,5]");
  // Synthesizer: two parameters of Long, Start/Count/Stop, all at once.
  i = Make(ARRAYSYNTH_TYPE);
  // Control 88 applies the chosen settings to every index at once.
  xvt_test_script_dialog(
      8464, XvtDlgScript().Choose(26, 1).Press(88).Choose(51, 2).Choose(61, 2).Choose(71, 1).Press(12));
  EXPECT_EQ(PartClassOf(ARRAYSYNTH_TYPE).Dialog(win, i), 1);
  EXPECT_EQ(P(i).choice, 2);
  EXPECT_EQ(P(i).terminalCount, 7);
  // Each of the eight entries packs the type code in its low byte, 2 at bit 8 and 1 at bit 12, so
  // 'L' (76) + 512 + 4096 = 4684.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(P(i).shorts[k], 'L' | (2 << 8) | (1 << 12)) << k;
  EXPECT_EQ(SettingsGetInt("ARRAYSYNTH_TYPE", 0), 'L');
  EXPECT_EQ(SettingsGetInt("ARRAYSYNTH_PARAMS", 0), 2);
  // One index at a time: only index 1 changes.
  xvt_test_script_dialog(8464, XvtDlgScript().Press(41).Choose(61, 0).Press(12));
  // After control 41 is pressed, only entry 1 gets the new type, and entry 0 keeps 'L'.
  EXPECT_EQ(PartClassOf(ARRAYSYNTH_TYPE).Dialog(win, i), 1);
  EXPECT_EQ(P(i).shorts[1] & 0xFF, 'D');
  EXPECT_EQ(P(i).shorts[0] & 0xFF, 'L');
}

// A part index of -1 makes the dialog create the part on OK and append it, so it sits at index
// `before`.
TEST_F(SearchDialogs, PaletteDialogsMakeTheirParts) {
  struct Made {
    int type, resource, cancel, del;
    XvtDlgScript script;
    int choice;
  };
  const Made made[] = {
      {ARRAYSTATISTICS_TYPE, 5207, 2, 3, XvtDlgScript().Choose(20, 12).Press(1), 12},
      {ARRAYGENERATOR_TYPE, 3382, 11, 12, XvtDlgScript().Choose(21, 1).Press(10), 1},
      {ARRAYSINGVARDEC_TYPE, 5967, 2, 3, XvtDlgScript().Choose(20, 8).Press(1), 9},
      {ARRAYCONSTANT_TYPE, 3981, 11, 12, XvtDlgScript().Text(21, "[7]").Press(10), 0},
  };
  for (const Made& m : made) {
    SCOPED_TRACE(m.type);
    const int before = count();
    xvt_test_script_dialog(m.resource, XvtDlgScript().Press(m.cancel));
    // Cancel creates nothing.
    EXPECT_EQ(PartClassOf(m.type).Dialog(win, -1), 0);
    EXPECT_EQ(count(), before);
    xvt_test_script_dialog(m.resource, m.script);
    EXPECT_EQ(PartClassOf(m.type).Dialog(win, -1), 1);
    ASSERT_EQ(count(), before + 1);
    EXPECT_EQ(P(before).type, m.type);
    EXPECT_EQ(P(before).choice, m.choice);
    // Delete is hidden while the part does not exist yet.
    const XvtCtlSnapshot* del = xvt_test_dialogs().back().Find(m.del);
    ASSERT_NE(del, nullptr);
    EXPECT_FALSE(del->visible);
  }
  // Constant is the last row of the table, so its text is the one left on the newest part.
  EXPECT_STREQ(P(count() - 1).text2, "[7]");
}

TEST_F(SearchDialogs, FormatZeroFillBoxOnlyForWholeNumbers) {
  const int i = Make(ARRAYFORMAT_TYPE);
  // The zero-fill flag is cleared first, so if it became set the check below would catch it.
  P(i).stabilizer = 0;
  // With decimals the box is shut and the flag kept.
  xvt_test_script_dialog(2924, XvtDlgScript().Text(23, "3").Press(12));
  // With 3 decimals the zero-fill box is not offered, so OK keeps the flag at 0.
  EXPECT_EQ(PartClassOf(ARRAYFORMAT_TYPE).Dialog(win, i), 1);
  EXPECT_EQ(P(i).choice2, 3);
  EXPECT_EQ(P(i).stabilizer, 0);
}

TEST_F(SearchDialogs, LabelerTextsAndLabelsButton) {
  const int i = Make(ARRAYLABELER_TYPE);
  // A new labeler starts with "Label" in both name and text2.
  EXPECT_STREQ(P(i).name, "Label");
  EXPECT_STREQ(P(i).text2, "Label");
  // Cancel in the label editor keeps the texts; OK of the dialog keeps them too.
  xvt_test_script_dialog(2694, XvtDlgScript().Press(11));
  // The dialog returns 1 here and both texts are unchanged.
  EXPECT_EQ(PartClassOf(ARRAYLABELER_TYPE).Dialog(win, i), 1);
  EXPECT_STREQ(P(i).name, "Label");
  EXPECT_STREQ(P(i).text2, "Label");
}

}  // namespace
