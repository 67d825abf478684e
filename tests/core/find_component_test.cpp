/*
 * Tests the Find a Component dialog and the helpers behind it. These are the case-insensitive
 * substring search with its length limit, the description of each catalog row, and the dialog
 * driven by scripted control input on an application window. The fixture's Run queues a script for
 * the dialog resource, resets the state, runs the dialog and returns the toolkit's last snapshot.
 * Each assertion therefore reads the controls as they were at close, and reads st as the run left
 * it. ExpectedList builds the list text from the catalog with the same match function, so the list
 * checks follow the search rule itself.
 */
#include "core/find_component.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app_window_fixture.h"
#include "core/catalog.h"
#include "core/part_info.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

// These are the dialog's control ids as the scripts and snapshots address them.
constexpr int kList = 20, kSearchField = 31, kSearch = 40, kShowButton = 50, kPrevious = 60, kNext = 61;

// The list the window should show for a search: name, description and a
// blank paragraph per matching row, in catalog order.
std::string ExpectedList(const char* search) {
  std::string text;
  // Rows are walked in catalog order, which is the order the window lists them in.
  for (int row = 0; row < CATALOG_ROWS; ++row) {
    if (!ComponentMatches(row, search)) continue;
    text += std::string(ComponentCatalog[row].name) + "\n" + ComponentDescription(row) + "\n\n";
  }
  // With two matches the text becomes "A\ndA\n\nB\ndB\n", because only the final newline is
  // dropped; with no matches it stays empty.
  if (!text.empty()) text.pop_back();  // the last blank paragraph ends the text
  return text;
}

class FindComponentTest : public AppWindowTest {
 protected:
  // Runs the window with a script; the snapshot of its controls at the close.
  const XvtDlgSnapshot& Run(XvtDlgScript script) {
    xvt_test_script_dialog(FIND_COMPONENT_RESOURCE, std::move(script));
    // The state is reset on each call, so a second Run in the same test does not see the first
    // run's search or selection.
    st = FindComponentState{};
    FindComponentRun(win, &st);
    // back() is the dialog just run, because the script was queued for that resource.
    return xvt_test_dialogs().back();
  }
  FindComponentState st{};
};

TEST(ContainsIgnoringCase, Cases) {
  xvt_test_start();
  struct Case {
    const char* text;
    const char* pattern;
    bool found;
  };
  const Case cases[] = {
      {"AND Gate", "gate", true}, {"AND Gate", "GATE", true}, {"and gate", "D G", true},
      {"abc", "", true},          {"", "", true},            {"ab", "abc", false},
      {"Exclusive", "sive", true}, {"Exclusive", "ives", false},
  };
  // An empty pattern matches any text, including an empty one, and a pattern longer than the text
  // never matches.
  for (const Case& c : cases) EXPECT_EQ(ContainsIgnoringCase(c.text, c.pattern), c.found) << c.text << "/" << c.pattern;

  xvt_test_clear_messages();
  const std::string longText(1499, 'x');
  // A 1499-character text is refused even with an empty pattern, and the message names it as
  // string 1. A 1499-character pattern is refused as string 2.
  EXPECT_FALSE(ContainsIgnoringCase(longText.c_str(), ""));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_MESSAGE), "Find String In 1 String max 1500 string was 1499");
  EXPECT_FALSE(ContainsIgnoringCase("x", longText.c_str()));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_MESSAGE), "Find String In 2 String max 1500 string was 1499");
  const std::string fits(1498, 'x');
  // A 1498-character text is still searched.
  EXPECT_TRUE(ContainsIgnoringCase(fits.c_str(), "xx"));
}

TEST(ComponentDescriptions, EveryComponentHasOneOfItsOwn) {
  for (int row = 0; row < CATALOG_ROWS; ++row) {
    const char* d = ComponentDescription(row);
    bool inTable = false;
    // A row passes only if a table entry has the row's exact name and that entry's text is the
    // row's description.
    for (int k = 0; k < PartDescriptionCount(); ++k)
      inTable |= std::strcmp(PartDescriptionAt(k).name, ComponentCatalog[row].name) == 0 &&
                 PartDescriptionAt(k).text == d;
    EXPECT_TRUE(inTable) << ComponentCatalog[row].name;
    EXPECT_GT(std::strlen(d), 10u) << ComponentCatalog[row].name;
    // Longer texts Find a Component refuses to search (the catalog's own help
    // texts of some 3D and simulation parts run past 600 characters).
    EXPECT_LT(std::strlen(d), 1499u) << ComponentCatalog[row].name;
  }
  EXPECT_EQ(PartDescriptionCount(), CATALOG_ROWS - 1);  // Derivative is listed twice
  // Looks up the Adder's catalog row so its full description can be compared word for word.
  const int add = CatalogRowOf(25, -1);
  EXPECT_STREQ(ComponentDescription(add),
               "Adds its two inputs.  Inputs are located on the left side of the Adder. The output (sum) is on the "
               "right.");
  EXPECT_STREQ(ComponentDescription(CatalogRowOf(212, 3)),
               "The Image Flip inverts an image from top to bottom.");
  // An out-of-range row gives an empty string rather than failing.
  EXPECT_STREQ(ComponentDescription(-1), "");
}

TEST_F(FindComponentTest, OpensWithEveryComponent) {
  const XvtDlgSnapshot& snap = Run(XvtDlgScript().Press(10));
  EXPECT_EQ(snap.title, "Find a Component");
  // When nothing has been searched, the field shows the component count instead of a search text.
  EXPECT_EQ(snap.Find(kSearchField)->text, "(showing all 361 components)");
  // Each row gives three paragraphs: its name, its description and a blank one.
  EXPECT_EQ(st.paragraphs, 3 * CATALOG_ROWS);
  EXPECT_EQ(snap.Find(kList)->text, ExpectedList(""));
  // The first entry starts selected, so only Next is enabled.
  EXPECT_FALSE(snap.Find(kPrevious)->enabled);
  EXPECT_TRUE(snap.Find(kNext)->enabled);
  EXPECT_TRUE(snap.Find(kShowButton)->enabled);
}

TEST_F(FindComponentTest, SearchIgnoresCaseAndLooksInDescriptions) {
  const XvtDlgSnapshot& lower = Run(XvtDlgScript().Text(kSearchField, "gate").Press(kSearch));
  const std::string list = lower.Find(kList)->text;
  EXPECT_EQ(list, ExpectedList("gate"));
  EXPECT_NE(list.find("AND Gate\n"), std::string::npos);
  EXPECT_NE(list.find("Gate Template\n"), std::string::npos);
  // A row found by its description alone.
  EXPECT_NE(list.find("Inverter\n"), std::string::npos);
  // Pressing Enter (key 13) in the field searches just like the button, and an uppercase search
  // gives the same list.
  const XvtDlgSnapshot& upper = Run(XvtDlgScript().Text(kSearchField, "GATE").Key(13));
  EXPECT_EQ(upper.Find(kList)->text, list);
}

TEST_F(FindComponentTest, NoMatchDisablesTheSteps) {
  const XvtDlgSnapshot& snap =
      Run(XvtDlgScript().Text(kSearchField, "qqqqqqqqqqqqqqqqqqqqqqqqq").Press(kSearch));
  // Twenty-five q's are typed, but the state keeps only 19 characters.
  EXPECT_EQ(std::strlen(st.searchText), 19u);
  EXPECT_EQ(st.paragraphs, 0);
  EXPECT_EQ(snap.Find(kList)->text, "");
  EXPECT_FALSE(snap.Find(kPrevious)->enabled);
  EXPECT_FALSE(snap.Find(kNext)->enabled);
  EXPECT_FALSE(snap.Find(kShowButton)->enabled);
}

TEST_F(FindComponentTest, PreviousAndNextStepThroughTheEntries) {
  const XvtDlgSnapshot& one = Run(XvtDlgScript().Text(kSearchField, "sudoku").Press(kSearch));
  // One match gives 3 paragraphs, so Next has nowhere to go.
  EXPECT_EQ(st.paragraphs, 3);
  EXPECT_FALSE(one.Find(kNext)->enabled);

  const XvtDlgSnapshot& two = Run(XvtDlgScript().Text(kSearchField, "chebyshev").Press(kSearch).Press(kNext));
  EXPECT_EQ(st.paragraphs, 6);
  // selected counts paragraphs, so the second entry starts at paragraph 3.
  EXPECT_EQ(st.selected, 3);
  EXPECT_TRUE(two.Find(kPrevious)->enabled);
  EXPECT_FALSE(two.Find(kNext)->enabled);

  Run(XvtDlgScript().Text(kSearchField, "chebyshev").Press(kSearch).Press(kNext).Press(kPrevious));
  // Previous goes back to paragraph 0.
  EXPECT_EQ(st.selected, 0);
}

TEST_F(FindComponentTest, ShowButtonInToolbarHighlightsTheTool) {
  ASSERT_NE(ws->paletteControl, nullptr);
  // Array Chebyshev and Array Differentiate mention a derivative too: Derivative is the third entry.
  Run(XvtDlgScript().Text(kSearchField, "Derivative").Press(kSearch).Press(kNext).Press(kNext).Press(kShowButton));
  EXPECT_EQ(ws->paletteCategory, 0);
  // Showing the component switches to palette category 0 and swaps the picture of tool 462.
  EXPECT_EQ(toolbar_get_picture(ws->paletteControl, 462), "#962");
}

TEST_F(FindComponentTest, ComponentDescriptionShowsTheRowOfThePartsVariant) {
  Part part{};
  part.type = 33;  // a Function part set to Arc Sine
  part.choice = 2;
  xvt_test_script_dialog(PART_INFORMATION_RESOURCE, XvtDlgScript().Press(10));
  // The title and text come from the catalog row for the part's type and its choice together.
  ShowPartInformation(win, &part);
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  EXPECT_EQ(snap.rid, PART_INFORMATION_RESOURCE);
  EXPECT_EQ(snap.title, "Arc Sine");
  EXPECT_EQ(snap.Find(20)->text, ComponentDescription(CatalogRowOf(33, 2)));

  // Go To: Find It opens Find a Component for the same window.
  const size_t before = xvt_test_dialogs().size();
  // Two scripts are queued: button 11 on Part Information opens Find a Component, which then
  // closes with button 10.
  xvt_test_script_dialog(PART_INFORMATION_RESOURCE, XvtDlgScript().Press(11));
  xvt_test_script_dialog(FIND_COMPONENT_RESOURCE, XvtDlgScript().Press(10));
  ShowPartInformation(win, &part);
  ASSERT_EQ(xvt_test_dialogs().size(), before + 2);
  EXPECT_EQ(xvt_test_dialogs().back().rid, FIND_COMPONENT_RESOURCE);

  part.type = 1;  // a type without a row: nothing opens
  while (CatalogRowOf(part.type, part.choice) >= 0) ++part.type;
  ShowPartInformation(win, &part);
  // No dialog is added at all, not even Part Information.
  EXPECT_EQ(xvt_test_dialogs().size(), before + 2);
}

}  // namespace
