/*
 * Tests the array label helpers and their dialogs. ArrayLabelsJoin builds tab-joined label strings
 * cut to a buffer size, and ArrayRangeFromText turns text into an unsigned range. The editor
 * resources are laid out sixteen fields to a column. Each dialog test runs xvt_test_start, queues
 * a script of typed text, list choices and key or button presses, calls the editor, then reads the
 * last dialog's snapshot and the caller's buffers. OK and Enter write back enabled fields, Cancel,
 * Esc and Close leave the buffers as they were, and typing into a disabled control counts as a
 * refused step.
 */
#include "support/array_label_edit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolkit/dlg_test.h"
#include "toolkit/xvt_res.h"
#include "toolkit/xvt_test.h"

namespace {
// Snapshot of the most recently shown dialog; it is only valid after at least one dialog has run.
const XvtDlgSnapshot& LastDialog() { return xvt_test_dialogs().back(); }

TEST(ArrayLabelsJoin, StopsBeforeTheSizeAndDropsTrailingTabs) {
  const char labels[4][20] = {"A", "", "Cde", ""};
  struct Case {
    int count;
    bool leadingTab;
    int size;
    const char* expected;
  } cases[] = {
      {4, false, 64, "A\t\tCde"},
      {4, true, 64, "\tA\t\tCde"},
      {2, false, 64, "A"},      // "A\t" loses its trailing tab
      {4, false, 6, "A"},       // "\tCde" would reach the size: stops, trailing tab dropped
      {4, false, 7, "A\t\tCde"},
      {1, false, 2, ""},        // "A" and one more character reach 2
      {0, false, 8, ""},
  };
  for (const Case& c : cases) {
    char out[64];
    // Filling the output with 'x' first makes a missing terminator or a leftover byte show up in
    // the string comparison.
    std::memset(out, 'x', sizeof out);
    ArrayLabelsJoin(labels, c.count, c.leadingTab, out, c.size);
    EXPECT_STREQ(out, c.expected) << c.count << " " << c.size;
  }
}

// Leading spaces and a '+' are accepted and parsing stops at the first non-digit. Text with no
// digits or a leading '-' gives 0, and values past 4294967295 saturate at it.
TEST(ArrayRangeFromText, DecimalDigitsOnly) {
  const struct {
    const char* text;
    uint32_t value;
  } cases[] = {{"35", 35},          {" 7", 7},       {"+12", 12}, {"12abc", 12},
               {"abc", 0},          {"", 0},         {"-5", 0},   {"4294967295", 4294967295u},
               {"99999999999", 4294967295u}};
  for (const auto& c : cases) EXPECT_EQ(ArrayRangeFromText(c.text), c.value) << c.text;
}

// A fixed 7 pixels per character, so the layout checks do not depend on a real font.
int MeasureText(const char* text) { return 7 * static_cast<int>(std::strlen(text)); }

// Rectangle of control id in the laid-out resource.
RCT LaidOut(const XvtWinRes* res, const XvtResLayoutResult& layout, int id) {
  // Column-break entries are skipped so only a real control's rectangle is returned; an unknown id
  // fails the test and yields an empty rectangle.
  for (size_t i = 0; i < res->ctls.size(); ++i)
    if (res->ctls[i].id == id && res->ctls[i].kind != XCTL_NEW_COLUMN) return layout.rects[i];
  ADD_FAILURE() << "no control " << id;
  return RCT{};
}

TEST(ArrayLabelEditor, ColumnsOfSixteenRows) {
  const struct {
    int rid;
    int firstParam;
    int firstDim;
  } cases[] = {{ARRAY_LABEL_EDITOR_RESOURCE, ALE_PARAM_FIELD, ALE_DIM_FIELD},
               {ARRAY_RANGE_TYPE_RESOURCE, ART_PARAM_LIST, ART_DIM_FIELD}};
  // For both resources, field 15 sits below field 0 and field 16 starts a new column at field 0's
  // height to its right. The first dimension field sits at that same height, right of the second
  // column.
  for (const auto& c : cases) {
    const XvtWinRes* res = XvtResFindWindow(c.rid);
    ASSERT_NE(res, nullptr);
    const XvtResLayoutResult layout = XvtResLayout(res->ctls, MeasureText);
    const RCT p0 = LaidOut(res, layout, c.firstParam);
    const RCT p15 = LaidOut(res, layout, c.firstParam + 15);
    const RCT p16 = LaidOut(res, layout, c.firstParam + 16);
    const RCT d0 = LaidOut(res, layout, c.firstDim);
    EXPECT_GT(p15.top, p0.top);
    EXPECT_EQ(p16.top, p0.top);
    EXPECT_GT(p16.left, p0.right);
    EXPECT_EQ(d0.top, p0.top);
    EXPECT_GT(d0.left, p16.right);
  }
}

TEST(ArrayLabelEditor, OneStringOkEditCancel) {
  xvt_test_start();
  // With two parameters and one dimension, "A\tB\tX" splits into parameters A and B and dimension
  // X, and pressing OK unchanged writes the same string back.
  char text[64] = "A\tB\tX";
  xvt_test_script_dialog(ARRAY_LABEL_EDITOR_RESOURCE, XvtDlgScript().Press(ALE_OK));
  EXPECT_TRUE(EditArrayLabelsDialog(2, 1, text, sizeof text));
  EXPECT_STREQ(text, "A\tB\tX");
  const XvtDlgSnapshot& shown = LastDialog();
  EXPECT_EQ(shown.title, "Array Label Editor");
  EXPECT_EQ(shown.Find(ALE_PARAM_FIELD + 1)->text, "B");
  EXPECT_EQ(shown.Find(ALE_DIM_FIELD)->text, "X");
  EXPECT_EQ(shown.Find(ALE_PARAM_NUMBER + 1)->text, "1)");
  // Only the fields asked for are enabled: parameter fields 0 and 1 and dimension field 0.
  EXPECT_TRUE(shown.Find(ALE_PARAM_FIELD + 1)->enabled);
  EXPECT_FALSE(shown.Find(ALE_PARAM_FIELD + 2)->enabled);
  EXPECT_TRUE(shown.Find(ALE_DIM_FIELD)->enabled);
  EXPECT_FALSE(shown.Find(ALE_DIM_FIELD + 1)->enabled);

  // A disabled field takes no text; the others are written back in order.
  xvt_test_script_dialog(ARRAY_LABEL_EDITOR_RESOURCE, XvtDlgScript()
                                                          .Text(ALE_PARAM_FIELD + 1, "Bee")
                                                          .Text(ALE_PARAM_FIELD + 2, "no")
                                                          .Text(ALE_DIM_FIELD, "")
                                                          .Key(K_ENTER));
  // Typing into disabled parameter field 2 is the one refused step; with the dimension cleared,
  // the rebuilt text ends after "Bee" because trailing empty labels leave no tabs.
  EXPECT_TRUE(EditArrayLabelsDialog(2, 1, text, sizeof text));
  EXPECT_STREQ(text, "A\tBee");
  EXPECT_EQ(LastDialog().refused_steps, 1);

  // Cancel, Esc and Close each return false and keep the text as it was, though "Z" had been
  // typed.
  xvt_test_script_dialog(ARRAY_LABEL_EDITOR_RESOURCE,
                         XvtDlgScript().Text(ALE_PARAM_FIELD, "Z").Press(ALE_CANCEL));
  EXPECT_FALSE(EditArrayLabelsDialog(2, 1, text, sizeof text));
  EXPECT_STREQ(text, "A\tBee");
  xvt_test_script_dialog(ARRAY_LABEL_EDITOR_RESOURCE,
                         XvtDlgScript().Text(ALE_PARAM_FIELD, "Z").Key(K_ESC));
  EXPECT_FALSE(EditArrayLabelsDialog(2, 1, text, sizeof text));
  xvt_test_script_dialog(ARRAY_LABEL_EDITOR_RESOURCE,
                         XvtDlgScript().Text(ALE_PARAM_FIELD, "Z").Close());
  EXPECT_FALSE(EditArrayLabelsDialog(2, 1, text, sizeof text));
  EXPECT_STREQ(text, "A\tBee");
}

TEST(ArrayLabelEditor, WithoutParametersTheDimensionsReadBack) {
  xvt_test_start();
  char text[64] = "";
  xvt_test_script_dialog(ARRAY_LABEL_EDITOR_RESOURCE,
                         XvtDlgScript().Text(ALE_DIM_FIELD, "Rows").Text(ALE_DIM_FIELD + 1, "Cols").Press(ALE_OK));
  // With no parameters the string holds only the dimension labels, and the next run shows "Rows"
  // read back from it.
  EXPECT_TRUE(EditArrayLabelsDialog(0, 2, text, sizeof text));
  EXPECT_STREQ(text, "Rows\tCols");
  xvt_test_script_dialog(ARRAY_LABEL_EDITOR_RESOURCE, XvtDlgScript().Press(ALE_OK));
  EXPECT_TRUE(EditArrayLabelsDialog(0, 2, text, sizeof text));
  EXPECT_EQ(LastDialog().Find(ALE_DIM_FIELD)->text, "Rows");
  EXPECT_STREQ(text, "Rows\tCols");
}

TEST(ArrayLabelEditor, TwoStringsCutLongLabels) {
  xvt_test_start();
  char params[512] = "ABCDEFGHIJKLMNOPQRSTUVWXY\tP1";
  char dims[512] = "\tD1";
  xvt_test_script_dialog(ARRAY_LABEL_EDITOR_RESOURCE,
                         XvtDlgScript().Text(ALE_DIM_FIELD, "D0").Press(ALE_OK));
  // The 25-character label is cut to 19 characters both in the field and in the string written
  // back. With 16 parameters, fields 0 to 15 are enabled and field 16 is not.
  EXPECT_TRUE(EditArrayLabelsDialog2(16, 16, params, dims, sizeof params));
  EXPECT_EQ(LastDialog().Find(ALE_PARAM_FIELD)->text, "ABCDEFGHIJKLMNOPQRS");
  EXPECT_TRUE(LastDialog().Find(ALE_PARAM_FIELD + 15)->enabled);
  EXPECT_FALSE(LastDialog().Find(ALE_PARAM_FIELD + 16)->enabled);
  EXPECT_STREQ(params, "ABCDEFGHIJKLMNOPQRS\tP1");
  EXPECT_STREQ(dims, "D0\tD1");

  // Each string counts its own length against the size.
  xvt_test_script_dialog(ARRAY_LABEL_EDITOR_RESOURCE, XvtDlgScript().Press(ALE_OK));
  // At size 8 the parameter string "ABCDEFGHIJKLMNOPQRS\tP1" (22 characters) cannot fit and comes
  // back empty, while the 5-character "D0\tD1" fits on its own and is kept.
  EXPECT_TRUE(EditArrayLabelsDialog2(2, 2, params, dims, 8));
  EXPECT_STREQ(params, "");
  EXPECT_STREQ(dims, "D0\tD1");

  xvt_test_script_dialog(ARRAY_LABEL_EDITOR_RESOURCE,
                         XvtDlgScript().Text(ALE_DIM_FIELD, "gone").Press(ALE_CANCEL));
  // Cancel keeps the dimension string though "gone" was typed.
  EXPECT_FALSE(EditArrayLabelsDialog2(2, 2, params, dims, 8));
  EXPECT_STREQ(dims, "D0\tD1");
}

TEST(ArrayLabelEditor, NameBuffers) {
  xvt_test_start();
  char p0[20] = "x", p1[20] = "y", d0[20] = "rows";
  char* params[] = {p0, p1};
  char* dims[] = {d0};
  xvt_test_script_dialog(ARRAY_LABEL_EDITOR_RESOURCE,
                         XvtDlgScript()
                             .Text(ALE_PARAM_FIELD + 1, "a name of more than nineteen")
                             .Text(ALE_DIM_FIELD, "time")
                             .Key(K_ENTER));
  // Each name buffer holds 20 bytes, so the 28-character name is stored as its first 19
  // characters; parameter 0 keeps "x" because its field was not changed.
  EXPECT_TRUE(EditParameterNamesDialog(2, 1, params, dims));
  EXPECT_STREQ(p0, "x");
  EXPECT_STREQ(p1, "a name of more than");
  EXPECT_STREQ(d0, "time");

  xvt_test_script_dialog(ARRAY_LABEL_EDITOR_RESOURCE,
                         XvtDlgScript().Text(ALE_PARAM_FIELD, "z").Key(K_ESC));
  EXPECT_FALSE(EditParameterNamesDialog(2, 1, params, dims));
  EXPECT_STREQ(p0, "x");
}

TEST(ArrayLabelEditor, FixedSlotsKeepDimensionsApart) {
  xvt_test_start();
  char slots[8][20] = {"px", "py", "pz", "d0", "d1", "", "", ""};
  // Five parameters asked for: only three parameter slots exist, so the
  // fourth and fifth fields stay disabled and cannot overwrite "d0" and "d1".
  xvt_test_script_dialog(ARRAY_LABEL_EDITOR_RESOURCE, XvtDlgScript()
                                                          .Text(ALE_PARAM_FIELD + 2, "angle")
                                                          .Text(ALE_PARAM_FIELD + 3, "over")
                                                          .Text(ALE_DIM_FIELD + 1, "col")
                                                          .Press(ALE_OK));
  // Parameter field 2 writes slot 2 and dimension field 1 writes slot 4. The text typed into
  // disabled field 3 is the single refused step, and slot 5 stays empty.
  EXPECT_TRUE(EditFixedLabelSlotsDialog(5, 2, &slots[0][0]));
  EXPECT_EQ(LastDialog().Find(ALE_DIM_FIELD)->text, "d0");
  EXPECT_EQ(LastDialog().refused_steps, 1);
  EXPECT_STREQ(slots[0], "px");
  EXPECT_STREQ(slots[2], "angle");
  EXPECT_STREQ(slots[3], "d0");
  EXPECT_STREQ(slots[4], "col");
  EXPECT_STREQ(slots[5], "");

  xvt_test_script_dialog(ARRAY_LABEL_EDITOR_RESOURCE,
                         XvtDlgScript().Text(ALE_PARAM_FIELD, "q").Press(ALE_CANCEL));
  // Cancel leaves the slots unchanged though "q" was typed.
  EXPECT_FALSE(EditFixedLabelSlotsDialog(3, 2, &slots[0][0]));
  EXPECT_STREQ(slots[0], "px");
}

TEST(ArrayRangeTypeEditor, RangesAndTypes) {
  xvt_test_start();
  uint32_t ranges[2] = {10, 20};
  char codes[3] = {'D', 'L', 'z'};
  xvt_test_script_dialog(ARRAY_RANGE_TYPE_RESOURCE, XvtDlgScript()
                                                        .Text(ART_DIM_FIELD + 1, "35")
                                                        .Choose(ART_PARAM_LIST + 1, 6)
                                                        .Choose(ART_PARAM_LIST + 3, 1)
                                                        .Press(ART_OK));
  // Two ranges and three type codes: 'D' shows as selection 0 and 'z' as 13, the last entry.
  // Choosing entry 6 in list 1 turns 'L' into 's', and range field 1's "35" replaces 20; range
  // field 2 is disabled because only two ranges were given.
  EXPECT_TRUE(EditArrayRangeTypeDialog(2, ranges, 3, codes));
  const XvtDlgSnapshot& shown = LastDialog();
  EXPECT_EQ(shown.title, "Array Range & Type");
  EXPECT_EQ(shown.refused_steps, 1);  // the fourth list is disabled
  EXPECT_EQ(shown.Find(ART_DIM_FIELD)->text, "10");
  EXPECT_FALSE(shown.Find(ART_DIM_FIELD + 2)->enabled);
  const XvtCtlSnapshot* first = shown.Find(ART_PARAM_LIST);
  ASSERT_EQ(first->items.size(), 14u);
  EXPECT_EQ(first->items[0], "Double");
  EXPECT_EQ(first->items[5], "U Char.");
  EXPECT_EQ(first->items[13], "Tx 2K");
  EXPECT_EQ(first->sel, 0);
  EXPECT_EQ(shown.Find(ART_PARAM_LIST + 2)->sel, 13);
  EXPECT_EQ(ranges[0], 10u);
  EXPECT_EQ(ranges[1], 35u);
  EXPECT_EQ(std::string(codes, 3), "Dsz");

  xvt_test_script_dialog(ARRAY_RANGE_TYPE_RESOURCE, XvtDlgScript()
                                                        .Text(ART_DIM_FIELD, "99")
                                                        .Choose(ART_PARAM_LIST, 2)
                                                        .Key(K_ESC));
  // Esc discards both the typed range and the list choice.
  EXPECT_FALSE(EditArrayRangeTypeDialog(2, ranges, 3, codes));
  EXPECT_EQ(ranges[0], 10u);
  EXPECT_EQ(std::string(codes, 3), "Dsz");

  xvt_test_script_dialog(ARRAY_RANGE_TYPE_RESOURCE,
                         XvtDlgScript().Text(ART_DIM_FIELD, "-4").Key(K_ENTER));
  // "-4" is stored as 0, as ArrayRangeFromText reads a leading '-'.
  EXPECT_TRUE(EditArrayRangeTypeDialog(2, ranges, 3, codes));
  EXPECT_EQ(ranges[0], 0u);

  // A range that is no whole number keeps OK and Enter idle and says why.
  for (const char* typed : {"12abc", "2.5", "1e400"}) {
    SCOPED_TRACE(typed);
    // OK and Enter do nothing while the range is invalid, so the dialog ends auto-closed and
    // returns false. "1e400" is reported as out of range and the others as not whole numbers.
    xvt_test_script_dialog(ARRAY_RANGE_TYPE_RESOURCE,
                           XvtDlgScript().Text(ART_DIM_FIELD + 1, typed).Press(ART_OK).Key(K_ENTER));
    EXPECT_FALSE(EditArrayRangeTypeDialog(2, ranges, 3, codes));
    EXPECT_TRUE(LastDialog().auto_closed);
    EXPECT_EQ(xvt_test_messages().back().text, std::string(typed) == "1e400"
                                                    ? "\"1e400\" is out of range."
                                                    : "\"" + std::string(typed) + "\" is not a whole number.");
  }
  // After "x" is refused, typing 7 and pressing OK is accepted, so one refusal does not block a
  // later valid entry.
  xvt_test_script_dialog(ARRAY_RANGE_TYPE_RESOURCE,
                         XvtDlgScript().Text(ART_DIM_FIELD + 1, "x").Press(ART_OK).Text(ART_DIM_FIELD + 1, "7").Press(ART_OK));
  EXPECT_TRUE(EditArrayRangeTypeDialog(2, ranges, 3, codes));
  EXPECT_EQ(ranges[1], 7u);
}

TEST(ArrayTypeEditor, ChosenCodesOnOkOnly) {
  xvt_test_start();
  char codes[2] = {'F', 'c'};
  xvt_test_script_dialog(ARRAY_TYPE_EDITOR_RESOURCE,
                         XvtDlgScript().Choose(ATE_PARAM_LIST, 2).Press(ART_OK));
  // 'c' shows as selection 5 in list 1 and choosing entry 2 in list 0 stores 'L'; list 2 is
  // disabled for two codes. Close and Cancel then keep "Lc".
  EXPECT_TRUE(EditArrayTypesDialog(2, codes));
  EXPECT_EQ(LastDialog().title, "Array Type Editor");
  EXPECT_EQ(LastDialog().Find(ATE_PARAM_LIST + 1)->sel, 5);
  EXPECT_FALSE(LastDialog().Find(ATE_PARAM_LIST + 2)->enabled);
  EXPECT_EQ(std::string(codes, 2), "Lc");

  xvt_test_script_dialog(ARRAY_TYPE_EDITOR_RESOURCE,
                         XvtDlgScript().Choose(ATE_PARAM_LIST + 1, 0).Close());
  EXPECT_FALSE(EditArrayTypesDialog(2, codes));
  EXPECT_EQ(std::string(codes, 2), "Lc");
  xvt_test_script_dialog(ARRAY_TYPE_EDITOR_RESOURCE,
                         XvtDlgScript().Choose(ATE_PARAM_LIST + 1, 0).Press(ART_CANCEL));
  EXPECT_FALSE(EditArrayTypesDialog(2, codes));
  EXPECT_EQ(std::string(codes, 2), "Lc");
}
}  // namespace
