// The shape editor: its model worked with the mouse (modes, scales, views,
// transforms, the point limit) and the dialog saving 2D and 3D shapes.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/fresh_folder.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"
#include "view2d/shape_editor.h"
#include "view2d/shape_files.h"
#include "view3d/shape3d_files.h"

namespace {

// Turns an offset from the shape's origin into a window pixel: the centre, less the scroll offset,
// plus the offset. PNT takes v first, then h.
PNT At(const ShapeEditModel& m, int dh, int dv) {
  return PNT{static_cast<short>(m.centreV - m.vOffset + dv), static_cast<short>(m.centreH - m.hOffset + dh)};
}

// Only x and y are set; every other field of the model and its points keeps its default.
ShapeEditModel WithPoints(std::initializer_list<std::pair<double, double>> pts) {
  ShapeEditModel m;
  for (const auto& [x, y] : pts) {
    ShapeEditPoint p;
    p.c[0] = x;
    p.c[1] = y;
    m.points.push_back(p);
  }
  return m;
}

TEST(ShapeEditModel, MovingAPointShowsItAndScalesMapTheMouse) {
  // The stored shape (0, 10), (10, 0) comes in with y negated.
  ShapeEditModel m = WithPoints({{0, -10}, {10, 0}});
  // At the default scale one unit is one pixel and v grows with y, so y -10 lies at centreV - 10.
  const PNT first = ShapeEditPixel(m, 0);
  EXPECT_EQ(first.h, m.centreH);
  EXPECT_EQ(first.v, m.centreV - 10);  // 10 pixels above the origin
  // A press one pixel right of and one below the point still grabs it, giving dragged 0.
  EXPECT_TRUE(ShapeEditMouseDown(&m, At(m, 1, -9)));
  EXPECT_EQ(m.dragged, 0);
  // While dragging, the status shows the point's index and place; after release it shows the count
  // and the mouse position in units.
  ShapeEditMouseMove(&m, At(m, 0, -10));
  EXPECT_STREQ(m.count, "Point 0 of 2");
  EXPECT_STREQ(m.where, "X = 0, Y = -10");
  ShapeEditMouseUp(&m, At(m, 0, -10));
  EXPECT_EQ(m.dragged, -1);
  ShapeEditMouseMove(&m, At(m, 30, 40));
  EXPECT_STREQ(m.count, "2 Points");
  EXPECT_STREQ(m.where, "X = 30, Y = 40");

  ShapeEditModel half;
  // Scale 4 turns a 3-pixel click into x 6; scale 0 below turns the same click into x 0.3.
  half.scale = 4;  // "Half Size"
  half.mode = EDIT_INSERT_END;
  ShapeEditMouseDown(&half, At(half, 3, 0));
  EXPECT_DOUBLE_EQ(half.points[0].c[0], 6.0);
  ShapeEditModel ten;
  ten.scale = 0;  // "Ten Times Size"
  ten.mode = EDIT_INSERT_END;
  ShapeEditMouseDown(&ten, At(ten, 3, 0));
  EXPECT_DOUBLE_EQ(ten.points[0].c[0], 0.3);
  // Saved values are cut toward zero (0.3 to 0, -7.9 to -7) and held at 32767 when too large.
  EXPECT_EQ(ShapeEditSavedValue(ten.points[0].c[0]), 0);
  EXPECT_EQ(ShapeEditSavedValue(-7.9), -7);
  EXPECT_EQ(ShapeEditSavedValue(1e9), 32767);  // never wraps
}

TEST(ShapeEditModel, InsertRemoveAndDragKeepTheCount) {
  ShapeEditModel m;
  m.mode = EDIT_INSERT_START;
  // Insert-at-start puts each new point first, so the second click's 20 ends at index 0.
  ShapeEditMouseDown(&m, At(m, 10, 0));
  ShapeEditMouseUp(&m, At(m, 10, 0));
  ShapeEditMouseDown(&m, At(m, 20, 0));
  ShapeEditMouseUp(&m, At(m, 20, 0));
  ASSERT_EQ(m.points.size(), 2u);
  EXPECT_DOUBLE_EQ(m.points[0].c[0], 20);  // at the start
  m.mode = EDIT_INSERT_BETWEEN;
  // Hovering at x 15, between 20 and 10, lights segment 0; the press and drag then insert point 1
  // and carry it to y 40.
  ShapeEditMouseMove(&m, At(m, 15, 0));
  EXPECT_EQ(m.highlighted, 0);
  ShapeEditMouseDown(&m, At(m, 15, 30));
  ShapeEditMouseMove(&m, At(m, 15, 40));
  ShapeEditMouseUp(&m, At(m, 15, 40));
  ASSERT_EQ(m.points.size(), 3u);
  EXPECT_DOUBLE_EQ(m.points[1].c[1], 40);
  EXPECT_EQ(m.highlighted, -10);
  m.mode = EDIT_DRAG;
  // Drag mode moves the whole shape: a press at the origin dragged by (5, -5) shifts point 0 from
  // x 20 to 25 and point 1 from y 40 to 35.
  ShapeEditMouseDown(&m, At(m, 0, 0));
  ShapeEditMouseMove(&m, At(m, 5, -5));
  EXPECT_STREQ(m.where, "DX = 5, DY = -5");
  ShapeEditMouseUp(&m, At(m, 5, -5));
  EXPECT_DOUBLE_EQ(m.points[0].c[0], 25);
  EXPECT_DOUBLE_EQ(m.points[1].c[1], 35);
  m.mode = EDIT_REMOVE;
  // In remove mode a press on a point deletes it and returns true; a press away from every point
  // returns false.
  EXPECT_TRUE(ShapeEditMouseDown(&m, At(m, 25, -5)));
  EXPECT_EQ(m.points.size(), 2u);
  EXPECT_FALSE(ShapeEditMouseDown(&m, At(m, 100, 100)));
}

TEST(ShapeEditModel, InsertionStopsAtWhatAFileHolds) {
  ShapeEditModel m;
  m.mode = EDIT_INSERT_END;
  // 150 presses reach the limit before the loop ends, so the count stays at the maximum and an
  // insert at the start is then refused.
  for (int k = 0; k < 150; ++k) {
    ShapeEditMouseDown(&m, At(m, k % 100, 0));
    ShapeEditMouseUp(&m, At(m, k % 100, 0));
  }
  EXPECT_EQ(static_cast<int>(m.points.size()), SHAPE_EDITOR_MAX_POINTS);
  m.mode = EDIT_INSERT_START;
  EXPECT_FALSE(ShapeEditMouseDown(&m, At(m, 0, 0)));
  EXPECT_EQ(static_cast<int>(m.points.size()), SHAPE_EDITOR_MAX_POINTS);
}

TEST(ShapeEditModel, TransformsAndTheThreeViews) {
  // Transform 3 applied twice must match transform 5 applied once, coordinate by coordinate on
  // both points.
  ShapeEditModel twice = WithPoints({{3, 4}, {-1, 2}});
  ShapeEditModel once = twice;
  ShapeEditTransform(&twice, 3);
  ShapeEditTransform(&twice, 3);
  ShapeEditTransform(&once, 5);
  for (size_t k = 0; k < 2; ++k)
    for (int c = 0; c < 2; ++c) EXPECT_DOUBLE_EQ(twice.points[k].c[c], once.points[k].c[c]);
  ShapeEditTransform(&once, 7);
  EXPECT_DOUBLE_EQ(once.points[0].c[0], -1.5);

  // In the view from the left the mouse moves z and y; x stays with its point.
  ShapeEditModel m = WithPoints({{7, 0}, {9, 0}});
  // In view 1 the horizontal axis is z, so point 0 (z 5) sits 5 pixels right of the centre.
  m.is3D = true;
  m.points[0].c[2] = 5;
  m.points[1].c[2] = 15;
  m.view = 1;
  m.mode = EDIT_INSERT_BETWEEN;
  const PNT a = ShapeEditPixel(m, 0);
  EXPECT_EQ(a.h, m.centreH + 5);
  // Hovering at z 10 falls between z 5 and z 15, so segment 0 lights; the new point gets y 20, z
  // 10 and x 8, halfway between 7 and 9.
  ShapeEditMouseMove(&m, At(m, 10, 0));
  ASSERT_EQ(m.highlighted, 0);
  ShapeEditMouseDown(&m, At(m, 10, 20));
  ShapeEditMouseMove(&m, At(m, 10, 20));
  EXPECT_STREQ(m.where, "X = 8, Y = 20, Z = 10");
  ShapeEditMouseUp(&m, At(m, 10, 20));
  m.mode = EDIT_REMOVE;
  // Removing the point at z 5 leaves the inserted point first, with the x it took from its
  // neighbours.
  ShapeEditMouseDown(&m, At(m, 5, 0));
  ASSERT_EQ(m.points.size(), 2u);
  EXPECT_DOUBLE_EQ(m.points[0].c[0], 8);  // the inserted point kept its x
  EXPECT_DOUBLE_EQ(m.points[1].c[0], 9);
  EXPECT_DOUBLE_EQ(m.points[1].c[2], 15);
  m.view = 2;  // "Bottom": x across, z down
  // Transform 1 negates the horizontal axis of the current view: x here, just as it negates z in
  // view 1 in the dialog test.
  ShapeEditTransform(&m, 1);
  EXPECT_DOUBLE_EQ(m.points[1].c[0], -9);
  EXPECT_DOUBLE_EQ(m.points[1].c[1], 0);
}

// ---------------------------------------------------------------------------
// The dialog

// The name the editor showed the last time it ran.
std::string ShownName() {
  // Newest dialog first, so the last run of the editor wins; a run without the name field gives an
  // empty string, and no run at all gives "(none)".
  const auto& all = xvt_test_dialogs();
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (it->rid == SHAPE_EDITOR_RESOURCE) return it->Find(SHAPE_EDITOR_NAME) ? it->Find(SHAPE_EDITOR_NAME)->text : "";
  return "(none)";
}

struct EditorFolder {
  vxtest::FreshFolder folder;
  // Starting the harness and emptying both shape lists keeps shapes from an earlier test out of
  // this one.
  EditorFolder() {
    xvt_test_start();
    ShapeListResetForTests();
    Shape3DListResetForTests();
  }
};

TEST(ShapeEditorDialog, SaveInPlaceAndSaveAsRoundTrip) {
  EditorFolder f;
  const std::string text = "3\n0 0\n100 0\n50 80\n";
  f.folder.WriteFile("tri.shp", text);
  char name[SHAPE_NAME_SIZE] = "tri.shp";
  // Save As through the name prompt: the same bytes under the new name.
  xvt_test_script_dialog(SHAPE_EDITOR_RESOURCE, XvtDlgScript().Press(SHAPE_EDITOR_SAVE_AS));
  // Dialog 2434 is the name prompt that Save As opens; the typed name gets .shp added, and name is
  // updated to it.
  xvt_test_script_dialog(2434, XvtDlgScript().Text(9, "copy").Press(6));
  EXPECT_TRUE(ShapeEditorOpen(name, sizeof name, true));
  EXPECT_STREQ(name, "copy.shp");
  EXPECT_EQ(f.folder.ReadFile("copy.shp"), text);
  // The editor showed the name without its extension.
  EXPECT_EQ(ShownName(), "tri");
  // Rotate 180 and save in place.
  std::snprintf(name, sizeof name, "tri.shp");
  // Transform 5 negates both coordinates of every point, as the file read back shows.
  xvt_test_script_dialog(SHAPE_EDITOR_RESOURCE,
                         XvtDlgScript().Choose(SHAPE_EDITOR_TRANSFORM, 5).Press(SHAPE_EDITOR_SAVE));
  EXPECT_TRUE(ShapeEditorOpen(name, sizeof name, true));
  EXPECT_STREQ(name, "tri.shp");
  EXPECT_EQ(f.folder.ReadFile("tri.shp"), "3\n0 0\n-100 0\n-50 -80\n");
  // Cancel writes nothing.
  xvt_test_script_dialog(SHAPE_EDITOR_RESOURCE, XvtDlgScript().Choose(SHAPE_EDITOR_TRANSFORM, 1).Press(SHAPE_EDITOR_CANCEL));
  // Cancel returns false and leaves the file as it was.
  EXPECT_FALSE(ShapeEditorOpen(name, sizeof name, true));
  EXPECT_EQ(f.folder.ReadFile("tri.shp"), "3\n0 0\n-100 0\n-50 -80\n");
}

TEST(ShapeEditorDialog, NewShapesNeedTwoPointsAndAFileInsideTheFolder) {
  EditorFolder f;
  f.folder.WriteFile("tri.shp", "2\n0 0\n1 1\n");
  char name[SHAPE_NAME_SIZE] = "";
  // A new shape has no points, so Save is refused once and the editor shows "Untitled".
  xvt_test_script_dialog(SHAPE_EDITOR_RESOURCE, XvtDlgScript().Press(SHAPE_EDITOR_SAVE));
  EXPECT_FALSE(ShapeEditorOpen(name, sizeof name, false));
  EXPECT_EQ(xvt_test_dialogs().back().refused_steps, 1);
  EXPECT_EQ(ShownName(), "Untitled");
  // A name not in the list opens as a new shape.
  std::snprintf(name, sizeof name, "absent.shp");
  xvt_test_script_dialog(SHAPE_EDITOR_RESOURCE, XvtDlgScript().Press(SHAPE_EDITOR_CANCEL));
  EXPECT_FALSE(ShapeEditorOpen(name, sizeof name, true));
  EXPECT_EQ(ShownName(), "Untitled");
  // A written shape whose name leads out of the folder is refused and said so.
  std::snprintf(name, sizeof name, "tri.shp");
  xvt_test_script_dialog(SHAPE_EDITOR_RESOURCE, XvtDlgScript().Press(SHAPE_EDITOR_SAVE_AS));
  xvt_test_script_dialog(2434, XvtDlgScript().Text(9, "../evil").Press(6));
  // The write fails, yet the call still returns true; the message names the file with .shp added.
  EXPECT_TRUE(ShapeEditorOpen(name, sizeof name, true));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_MESSAGE), "Couldn't write file ../evil.shp");
}

TEST(ShapeEditorDialog, ThreeDShapesFlipInTheChosenView) {
  EditorFolder f;
  f.folder.WriteFile("box.sh3", "2\n1 2 3\n4 5 6\n");
  char name[SHAPE_NAME_SIZE] = "box.sh3";
  // In view 1, transform 1 negates the z of each point.
  xvt_test_script_dialog(SHAPE_EDITOR_RESOURCE, XvtDlgScript()
                                                    .Choose(SHAPE_EDITOR_VIEW, 1)
                                                    .Choose(SHAPE_EDITOR_TRANSFORM, 1)
                                                    .Press(SHAPE_EDITOR_SAVE));
  EXPECT_TRUE(ShapeEditorOpen3D(name, sizeof name, true));
  EXPECT_EQ(f.folder.ReadFile("box.sh3"), "2\n1 2 -3\n4 5 -6\n");
  // The 2D editor offers only the front view.
  f.folder.WriteFile("flat.shp", "2\n0 0\n1 1\n");
  std::snprintf(name, sizeof name, "flat.shp");
  // Choosing view 1 in the 2D editor is refused, and refused_steps counts it.
  xvt_test_script_dialog(SHAPE_EDITOR_RESOURCE, XvtDlgScript().Choose(SHAPE_EDITOR_VIEW, 1).Press(SHAPE_EDITOR_CANCEL));
  ShapeEditorOpen(name, sizeof name, true);
  EXPECT_EQ(xvt_test_dialogs().back().refused_steps, 1);
}

}  // namespace
