// Menu bars with checked and disabled items, items added at run time and
// popup menus, driven as the user would.
#include <gtest/gtest.h>

#include <vector>

#include "testsupport/live_heap.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

namespace {

// Collects the tag of every E_COMMAND that reaches Handler, in arrival order. All windows in these
// tests share it, so commands sent to win, other or plain land in one vector. SetUp clears it, so
// each test compares only its own commands.
std::vector<int32_t> g_commands;

// Only E_COMMAND events are recorded; every other event is ignored and the handler always returns
// 0.
int32_t Handler(WINDOW, EVENT* ev) {
  if (ev->type == E_COMMAND) g_commands.push_back(ev->v.cmd.tag);
  return 0;
}

// Bar layout the tests rely on: 113 disabled, 400 a menu holding item 405 and submenu 401, 352
// checked, 330 checkable but unchecked, and 5330 a top-level item with no children. Each PopupEnd
// closes the most recent open Popup, so 401 nests inside 400.
XVT_RES_MENU(9010,
  Popup(1, "&File"), Item(110, "&New"), Item(113, "&Save").Disabled(), Separator(),
    Item(140, "E&xit"), PopupEnd(),
  Popup(2, "&Edit"), Item(201, "&Undo\tCtl+Z"), PopupEnd(),
  Popup(400, "&Analog"), Item(405, "Digital Meter"),
    Popup(401, "Constant Offset"), Item(450, "Dial"), Item(451, "No Dial..."), PopupEnd(),
  PopupEnd(),
  Popup(3, "&Settings"), Item(330, "Magnetic Terminals").Checkable(),
    Item(351, "Hide"), Item(352, "Seconds").Checked(), PopupEnd(),
  Item(5330, "&Lessons"));

// Read as a tree by xvt_res_get_menu and handed to xvt_menu_popup; it is never put on a bar. Item
// 6025 is disabled.
XVT_RES_MENU(6000,
  Popup(0, "Part"), Item(6021, "Dialog..."), Item(6025, "Delete").Disabled(), PopupEnd(),
  Popup(0, "Wire"), Item(6034, "Straighten"), PopupEnd());

class DlgMenu : public ::testing::Test {
 protected:
  // The window is made with menu id 0 and gets bar 9010 afterwards, so each test starts with a
  // fresh copy of the resource.
  void SetUp() override {
    xvt_test_start();
    g_commands.clear();
    RCT r{0, 0, 300, 400};
    win = xvt_win_create(W_DOC, &r, "Untitled", 0, NULL_WIN, WSF_CLOSE, EM_ALL, Handler, nullptr);
    ASSERT_NE(win, NULL_WIN);
    xvt_menu_set_bar_res(win, 9010);
  }
  WINDOW win = NULL_WIN;
};

// A choice succeeds only for an existing, enabled leaf item. A false result sends no command, so
// only 110 and 113 reach the handler.
TEST_F(DlgMenu, ChoosingItemsSendsCommandsExceptDisabledOnes) {
  EXPECT_TRUE(xvt_test_choose_menu(win, 110));
  EXPECT_FALSE(xvt_test_choose_menu(win, 113));  // disabled
  EXPECT_FALSE(xvt_test_choose_menu(win, 999));  // no such item
  EXPECT_FALSE(xvt_test_choose_menu(win, 400));  // a menu, not an item
  xvt_menu_set_item_enabled(win, 113, true);
  EXPECT_TRUE(xvt_test_choose_menu(win, 113));
  EXPECT_EQ(g_commands, (std::vector<int32_t>{110, 113}));
}

// Disabling menu 400 blocks its direct item 405 and also 451 inside submenu 401. Re-enabling 400
// restores 451 without any call on 451 itself, so the item's own flag was never changed.
TEST_F(DlgMenu, ADisabledMenuDisablesItsItems) {
  xvt_menu_set_item_enabled(win, 400, false);
  xvt_menu_update(win);
  EXPECT_FALSE(xvt_test_choose_menu(win, 405));
  EXPECT_FALSE(xvt_test_choose_menu(win, 451));
  xvt_menu_set_item_enabled(win, 400, true);
  EXPECT_TRUE(xvt_test_choose_menu(win, 451));
  EXPECT_EQ(g_commands, (std::vector<int32_t>{451}));
}

// 351 and 352 are checked independently: checking 351 does not clear anything else, and the tree
// returned afterwards reflects both changes.
TEST_F(DlgMenu, CheckMarks) {
  EXPECT_TRUE(xvt_menu_is_item_checked(win, 352));
  xvt_menu_set_item_checked(win, 352, false);
  xvt_menu_set_item_checked(win, 351, true);
  EXPECT_FALSE(xvt_menu_is_item_checked(win, 352));
  EXPECT_TRUE(xvt_menu_is_item_checked(win, 351));
  MENU_TREE t = xvt_menu_get_tree(win);
  EXPECT_TRUE(XvtMenuFind(t, 351)->checked);
  EXPECT_FALSE(XvtMenuFind(t, 330)->checked);
}

// Menus are changed by editing a copy of the tree and applying it with xvt_menu_set_tree. Before
// the change, 5330 is a leaf and sends a command. Once it has children it becomes a menu and can
// no longer be chosen.
TEST_F(DlgMenu, ItemsAddedAtRunTime) {
  EXPECT_TRUE(xvt_test_choose_menu(win, 5330));  // empty Lessons item
  MENU_TREE tree = xvt_menu_get_tree(win);
  MENU_ITEM* lessons = nullptr;
  for (MENU_ITEM& m : tree)
    if (m.text == "&Lessons") lessons = &m;
  ASSERT_NE(lessons, nullptr);
  MENU_ITEM folder;
  folder.tag = XVT_MENU_RUNTIME_FIRST;
  folder.text = "Basics";
  MENU_ITEM lesson;
  lesson.tag = XVT_MENU_RUNTIME_FIRST + 1;
  lesson.text = "First Steps";
  folder.child.push_back(lesson);
  lessons->child.push_back(folder);
  xvt_menu_set_tree(win, tree);
  EXPECT_TRUE(xvt_test_choose_menu(win, XVT_MENU_RUNTIME_FIRST + 1));
  EXPECT_FALSE(xvt_test_choose_menu(win, 5330));  // now a menu
  EXPECT_EQ(g_commands, (std::vector<int32_t>{5330, XVT_MENU_RUNTIME_FIRST + 1}));
  EXPECT_TRUE(xvt_test_choose_menu(win, 201));  // the rest survived the rebuild
}

// Each xvt_menu_popup call consumes one queued choice. 6021 is returned and also sent to the
// window as a command. The disabled 6025 gives 0, and the empty queue gives 0. Every call is
// recorded, including the unscripted one, whose first item is 6034.
TEST_F(DlgMenu, PopupMenusTakeScriptedChoices) {
  MENU_TREE popups = xvt_res_get_menu(6000);
  ASSERT_EQ(popups.size(), 2u);
  xvt_test_push_popup_choice(6021);
  xvt_test_push_popup_choice(6025);  // disabled: nothing chosen
  EXPECT_EQ(xvt_menu_popup(popups[0], win, PNT{50, 60}, 1, 0), 6021);
  EXPECT_EQ(xvt_menu_popup(popups[0], win, PNT{50, 60}, 1, 0), 0);
  EXPECT_EQ(xvt_menu_popup(popups[1], win, PNT{50, 60}, 1, 0), 0);  // unscripted
  EXPECT_EQ(g_commands, (std::vector<int32_t>{6021}));
  ASSERT_EQ(xvt_test_popups().size(), 3u);
  EXPECT_EQ(xvt_test_popups()[2][0].tag, 6034);
}

// A menu id passed to xvt_win_create gives that window its own tree. Checking 330 on win leaves
// other unchanged, and other stops taking choices once destroyed.
TEST_F(DlgMenu, AWindowMadeWithAMenuBarResourceHasItsOwnCopy) {
  RCT r{0, 0, 100, 100};
  WINDOW other = xvt_win_create(W_DOC, &r, "Other", 9010, NULL_WIN, 0, EM_ALL, Handler, nullptr);
  xvt_menu_set_item_checked(win, 330, true);
  EXPECT_FALSE(xvt_menu_is_item_checked(other, 330));
  EXPECT_TRUE(xvt_test_choose_menu(other, 110));
  WINDOW plain = xvt_win_create(W_DOC, &r, "Plain", 0, NULL_WIN, 0, EM_ALL, Handler, nullptr);
  EXPECT_TRUE(xvt_menu_get_tree(plain).empty());
  EXPECT_FALSE(xvt_test_choose_menu(plain, 110));
  // Setting bar resource 0 removes the bar, so nothing can be chosen on win.
  xvt_menu_set_bar_res(win, 0);
  EXPECT_FALSE(xvt_test_choose_menu(win, 110));
  xvt_vobj_destroy(other);
  EXPECT_FALSE(xvt_test_choose_menu(other, 110));
}

// A window's menu goes with the window: windows with a menu bar made, used
// and destroyed, many in turn, leave the heap as they found it.
TEST_F(DlgMenu, ADestroyedWindowLeavesNoMenuBehind) {
  auto round = [] {
    RCT r{0, 0, 100, 100};
    WINDOW w = xvt_win_create(W_DOC, &r, "Passing", 9010, NULL_WIN, 0, EM_ALL, Handler, nullptr);
    xvt_menu_set_item_checked(w, 330, true);
    xvt_menu_set_tree(w, xvt_menu_get_tree(w));
    xvt_vobj_destroy(w);
    // Without running the loop, closed windows would stay allocated and every round would seem to
    // leak.
    xvt_test_run_events(0);  // the toolkit lets go of closed windows from its loop
  };
  // Warm-up rounds keep one-time allocations out of the measurement.
  for (int i = 0; i < 5; ++i) round();
  const size_t before = vxtest::LiveHeapBytes();
  constexpr int kRounds = 50;
  for (int i = 0; i < kRounds; ++i) round();
  // Average growth per round. For example, growth of 12800 bytes over 50 rounds gives 256 and
  // fails the test.
  const double perWindow = (double(vxtest::LiveHeapBytes()) - double(before)) / kRounds;
  EXPECT_LT(perWindow, 256.0) << "bytes kept per destroyed window";
}

}  // namespace
