// Automatic layout of window resources: rows in table order, labels beside
// their fields, the button row at the bottom, columns and framed groups.
#include <gtest/gtest.h>

#include <cstring>

#include "toolkit/xvt_res.h"

namespace {

int Measure(const char* t) { return static_cast<int>(std::strlen(t)) * 7; }

bool Overlap(const RCT& a, const RCT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const RCT& in, const RCT& out) {
  return in.left >= out.left && in.right <= out.right && in.top >= out.top && in.bottom <= out.bottom;
}

using namespace xres;

TEST(DlgLayout, LabelsShareTheirFieldRowAndFieldsLineUp) {
  const Ctl t[] = {Text(3, "Width:"), Edit(4), Text(5, "Height of it:"), Edit(6),
                   DefButton(1, "OK"), Button(2, "Cancel")};
  XvtResLayoutResult r = XvtResLayout(t, Measure);
  EXPECT_EQ(r.rects[0].top, r.rects[1].top);          // "Width:" beside its field
  EXPECT_EQ(r.rects[1].left, r.rects[3].left);        // both fields start together
  EXPECT_GT(r.rects[2].top, r.rects[0].top);          // second row below the first
  EXPECT_GE(r.rects[1].left, r.rects[2].right);       // fields right of the widest label
  // OK and Cancel: bottom row, right-aligned, same size, in table order.
  EXPECT_EQ(r.rects[4].top, r.rects[5].top);
  EXPECT_GT(r.rects[4].top, r.rects[3].bottom);
  EXPECT_LT(r.rects[4].right, r.rects[5].left);
  EXPECT_EQ(r.rects[4].right - r.rects[4].left, r.rects[5].right - r.rects[5].left);
  EXPECT_EQ(r.rects[5].right, r.width - 10);
  EXPECT_EQ(r.rects[5].bottom, r.height - 10);
}

TEST(DlgLayout, GroupsFrameTheirControlsAndNothingOverlaps) {
  const Ctl t[] = {DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"),
                   Check(4, "Inverted Output"),
                   GroupBegin(10, "Start"), Radio(5, "Normal"), Radio(6, "Starts High"),
                   Radio(7, "Starts Low"), GroupEnd(),
                   Radio(8, "2 Inputs").NewGroup(), Radio(9, "3 Inputs"),
                   Group(11, "Color"), NewColumn(), Text(12, "Name:"), ListButton(13),
                   Button(14, "Edit Labels...").Inline()};
  XvtResLayoutResult r = XvtResLayout(t, Measure);
  ASSERT_EQ(r.rects.size(), std::size(t));
  for (int i : {5, 6, 7}) EXPECT_TRUE(Inside(r.rects[i], r.rects[4])) << i;
  EXPECT_GE(r.rects[5].top, r.rects[4].top + 20);  // below the frame's title
  EXPECT_GE(r.rects[9].top, r.rects[4].bottom);    // after the frame
  // An empty frame has room for what the dialog puts in it.
  EXPECT_GE(r.rects[11].right - r.rects[11].left, 100);
  EXPECT_GE(r.rects[11].bottom - r.rects[11].top, 50);
  // The second column starts right of the first.
  EXPECT_GT(r.rects[13].left, r.rects[4].right);
  EXPECT_EQ(r.rects[13].top, 10);
  EXPECT_EQ(r.rects[13].top, r.rects[14].top);
  // Inline button stays in its column, not in the button row.
  EXPECT_LT(r.rects[15].top, r.rects[0].top);
  // Markers have no place; real controls overlap only their own frame.
  EXPECT_EQ(r.rects[8].right, 0);
  for (size_t i = 0; i < std::size(t); ++i) {
    for (size_t j = i + 1; j < std::size(t); ++j) {
      if (t[i].kind == XCTL_GROUP_END || t[j].kind == XCTL_GROUP_END) continue;
      if (t[i].kind == XCTL_NEW_COLUMN || t[j].kind == XCTL_NEW_COLUMN) continue;
      if (i == 4 && j >= 5 && j <= 7) continue;
      EXPECT_FALSE(Overlap(r.rects[i], r.rects[j])) << i << " " << j;
    }
    if (t[i].kind != XCTL_GROUP_END && t[i].kind != XCTL_NEW_COLUMN) {
      EXPECT_TRUE(Inside(r.rects[i], RCT{0, 0, r.height, r.width})) << i;
    }
  }
}

TEST(DlgLayout, SizeHintsAndSameRow) {
  const Ctl t[] = {Edit(12).W(580), Button(10, "OK"), Button(11, "Cancel"),
                   Text(20, "a"), Check(21, "b").SameRow(), TextEdit(22).Lines(10)};
  XvtResLayoutResult r = XvtResLayout(t, Measure);
  EXPECT_EQ(r.rects[0].right - r.rects[0].left, 580);
  EXPECT_GE(r.width, 600);
  EXPECT_EQ(r.rects[3].top, r.rects[4].top);
  EXPECT_GT(r.rects[4].left, r.rects[3].right);
  EXPECT_EQ(r.rects[5].bottom - r.rects[5].top, 10 * 16 + 8);
}

TEST(DlgLayout, OnlyButtons) {
  const Ctl t[] = {Button(1, "Cancel"), Button(2, "Delete")};
  XvtResLayoutResult r = XvtResLayout(t, Measure);
  EXPECT_EQ(r.rects[0].top, 10);
  EXPECT_EQ(r.height, 10 + 24 + 10);
}

TEST(DlgResources, RegistryAndMenus) {
  XVT_RES_WINDOW(9901, "Probe", DefButton(1, "OK"));
  const XvtWinRes* res = XvtResFindWindow(9901);
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(res->title, "Probe");
  EXPECT_EQ(res->ctls.size(), 1u);
  EXPECT_EQ(XvtResFindWindow(9902), nullptr);

  XVT_RES_MENU(9903, Popup(1, "&File"), Item(110, "&New"), Separator(),
               Item(201, "&Undo\tCtl+Z").Disabled(), PopupEnd(),
               Popup(2, "&Settings"), Item(330, "Magnetic Terminals").Checked(), PopupEnd(),
               Item(5330, "&Lessons"));
  MENU_TREE tree = xvt_res_get_menu(9903);
  ASSERT_EQ(tree.size(), 3u);
  ASSERT_EQ(tree[0].child.size(), 3u);
  EXPECT_TRUE(tree[0].child[1].separator);
  const MENU_ITEM* undo = XvtMenuFind(tree, 201);
  ASSERT_NE(undo, nullptr);
  EXPECT_FALSE(undo->enabled);
  EXPECT_EQ(XvtMenuShortcutText(undo->text), "Ctl+Z");
  EXPECT_TRUE(XvtMenuFind(tree, 330)->checked);
  EXPECT_TRUE(tree[2].child.empty());
  EXPECT_TRUE(xvt_res_get_menu(1).empty());
}

}  // namespace
