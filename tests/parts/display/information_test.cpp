/*
 * Checks the information part, a button that shows a title and opens a text window. The tests
 * cover the button's width from its title, the text window, and the settings dialog creating,
 * editing and deleting parts. Parts are created with a title and text, dropped at (300, 250), and
 * measured in the 9-point helvetica font the desk draws in.
 */
#include <gtest/gtest.h>

#include <string>

#include "parts/display/display_fixture.h"
#include "parts/display/display_parts.h"
#include "toolkit/dlg_test.h"

using vxtest::DisplayDesk;

namespace {

constexpr int kTitle = 6, kInfo = 8;

int PlacedInfo(DisplayDesk& d, const char* title, const char* text) {
  InformationCreateNamed(d.win(), title, text);
  const int i = d.ws.partCount - 1;
  d.Drop(i, 300, 250);
  return i;
}

// Measures in the same font that Render sets, so widths match the drawn button.
int TextWidth(DisplayDesk& d, const std::string& s) {
  xvt_dwin_set_font_family(d.win(), "helvetica");
  xvt_dwin_set_font_size(d.win(), 9);
  return xvt_dwin_get_text_width(d.win(), s.c_str(), -1);
}

}  // namespace

TEST(Information, ButtonFitsTheTitleAndDots) {
  DisplayDesk d;
  const std::string longTitle(511, 'w');
  struct Case {
    std::string title;
  } cases[] = {{"Read me"}, {""}, {longTitle}};
  for (const Case& c : cases) {
    const int i = PlacedInfo(d, c.title.c_str(), "text");
    EXPECT_EQ(d[i].startAnchored, 1);
    d.Render(i);
    // The width is the title plus "..." plus 10 pixels, at least 20, rounded down to even and
    // widened by 4. An empty title whose dots measure under 10 gets 20 / 2 * 2 + 4 = 24.
    const int w = std::max(20, TextWidth(d, c.title + "...") + 10);
    EXPECT_EQ(d[i].bodyRect.right - d[i].bodyRect.left, w / 2 * 2 + 4) << c.title.size();
    EXPECT_EQ(d[i].boundsRect.left, d[i].bodyRect.left - 1);
    // PNT takes the vertical coordinate first, so this is the drop point (x 300, y 250), inside
    // the button.
    EXPECT_EQ(InformationHitTest(d.win(), i, PNT{250, 300}), 1);
  }
}

TEST(Information, ShowTextOpensAWindowTitledWithTheTitle) {
  DisplayDesk d;
  const int i = PlacedInfo(d, "About", "line one\nline two");
  InformationShowText(d.win(), i);
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  EXPECT_EQ(snap.rid, INFORMATION_TEXT_RESOURCE);
  EXPECT_EQ(snap.title, "About");
  EXPECT_EQ(snap.Find(4)->text, "line one\nline two");
  EXPECT_STREQ(d[i].text2, "line one\nline two");
}

TEST(Information, DialogCreatesEditsAndDeletes) {
  DisplayDesk d;
  xvt_test_script_dialog(INFORMATION_SETTINGS_RESOURCE, XvtDlgScript().Text(kTitle, "T").Press(12));
  // Button 12 on a new part (index -1) returns 0 and adds nothing. The delete button 13 is hidden
  // for a part not yet created.
  EXPECT_EQ(InformationDialog(d.win(), -1), 0);
  EXPECT_EQ(d.ws.partCount, 0);
  EXPECT_FALSE(xvt_test_dialogs().back().Find(13)->visible);
  // Enter belongs to the text; Esc cancels.
  xvt_test_script_dialog(INFORMATION_SETTINGS_RESOURCE, XvtDlgScript().Text(kTitle, "T").Key(K_ENTER).Key(K_ESC));
  EXPECT_EQ(InformationDialog(d.win(), -1), 0);
  EXPECT_EQ(d.ws.partCount, 0);
  xvt_test_script_dialog(INFORMATION_SETTINGS_RESOURCE,
                         XvtDlgScript().Text(kTitle, "Help").Text(kInfo, "first\nsecond").Press(11));
  // OK (11) on a new part creates it, with the title as name and the text as text2.
  EXPECT_EQ(InformationDialog(d.win(), -1), 1);
  ASSERT_EQ(d.ws.partCount, 1);
  EXPECT_STREQ(d[0].name, "Help");
  EXPECT_STREQ(d[0].text2, "first\nsecond");
  EXPECT_EQ(xvt_test_dialogs().back().title, "Information Settings");
  xvt_test_script_dialog(INFORMATION_SETTINGS_RESOURCE, XvtDlgScript().Text(kTitle, "More help").Press(11));
  // Editing part 0 with only a new title leaves text2 as it was.
  EXPECT_EQ(InformationDialog(d.win(), 0), 1);
  EXPECT_STREQ(d[0].name, "More help");
  EXPECT_STREQ(d[0].text2, "first\nsecond");
  EXPECT_EQ(xvt_test_dialogs().back().Find(kTitle)->text, "More help");
  xvt_test_script_dialog(INFORMATION_SETTINGS_RESOURCE, XvtDlgScript().Press(13));
  // Button 13 deletes part 0 and returns 1.
  EXPECT_EQ(InformationDialog(d.win(), 0), 1);
  EXPECT_EQ(d.ws.partCount, 0);
}

TEST(Information, Golden) {
  DisplayDesk d;
  const int i = PlacedInfo(d, "How it works", "text");
  std::string why;
  EXPECT_TRUE(d.MatchesGolden(i, "information", &why)) << why;
  d[i].selected = 1;
  EXPECT_TRUE(d.MatchesGolden(i, "information_selected", &why)) << why;
}
