// The 2D parts in their views: the shape shell on the 2D Rectangle, the 2D
// Button and 2D Mouse worked through the view's mouse input, the 2D Canvas,
// and the coalescing of redraws.
#include <gtest/gtest.h>

#include "core/run_control.h"
#include "view2d_fixture.h"

namespace {

using vxtest::ViewDesk;

// Pixels are compared as 24-bit values with blue in the low byte, so 255 on the fill pin reads
// back as 0x0000FF. Grey is the view's background; black is the axes and outlines.
constexpr COLOR kWhite = 0xFFFFFFu, kBlack = 0x000000u, kGrey = 0xC0C0C0u;

// A rectangle on view 0 whose transform pin reads t.
int PlacedRectangle(ViewDesk& d, double t, int x = 300) {
  const int src = d.AddSource(t);
  const int r = d.Create(TWODRECTANGLE_TYPE, x, 300);
  // Pin 8 takes the transform. A rectangle created without this wire gets no value, as the hiding
  // test below shows.
  d.Wire(r, 8, src);
  // Propagating computes the part's value from the wired source. Any input wired onto the part
  // later needs another propagation before it is read.
  d.Propagate(r);
  return r;
}

TEST(ShapeParts, RectangleThroughTheIdentityGolden) {
  ViewDesk d;
  d.Open(0);
  const int r = PlacedRectangle(d, 0.0);
  EXPECT_EQ(d[r].hasValue, 1);
  // Drawing is forced here rather than left to the coalesced flush, so the pixels and the drawn
  // extent below are current.
  RedrawWholeWindow(d.ws.views2d[0]);
  // Once drawn, a transform input of 0 is reported back on the pin as the identity's id.
  EXPECT_EQ(d[r].term[8].value, VIEW2D_IDENTITY_ID);
  std::string why;
  EXPECT_TRUE(d.MatchesGolden(0, "rectangle_identity", &why)) << why;
  EXPECT_EQ(d.PixelAt(0, 20, 20), kWhite);
  EXPECT_EQ(d.PixelAt(0, 60, 20), kGrey);
  EXPECT_EQ(d.PixelAt(0, 50, 20), kBlack);  // the right edge at x = 50
  // The drawn extent covers the figure grown by the pen width.
  const RCT e = d.View(0).drawnExtent;
  // The edges are at x = -50 and x = 50 and the pen is one pixel wide, so the extent runs from -51
  // to 51.
  EXPECT_EQ(e.left, -51);
  EXPECT_EQ(e.right, 51);
}

TEST(ShapeParts, InputsSelectColoursOffsetsAndVisibility) {
  struct Case {
    const char* what;
    double transform;
    int pin;
    double value;
    int dx, dy;
    COLOR expected;
  };
  // Each case wires one value onto one pin (pin -1 means none). Transform 1 names no array, so
  // only the axes show at the origin. Fill 255 is blue, and -1 falls back to the setting's white.
  // Width 300 reaches x = 140. With x = -200 the figure spans -250 to -150, which covers -230.
  const Case cases[] = {
      {"no array id draws nothing", 1.0, -1, 0, 0, 0, kBlack},  // the axes cross there
      {"fill colour 255 is blue", 0.0, 0, 255.0, 20, 20, 0x0000FFu},
      {"fill colour -1 is the setting", 0.0, 0, -1.0, 20, 20, kWhite},
      {"width pin", 0.0, 5, 300.0, 140, 20, kWhite},
      {"x pin moves it", 0.0, 3, -200.0, -230, 20, kWhite},
  };
  for (const Case& c : cases) {
    // A fresh desk for each case keeps an earlier case's rectangle out of the picture.
    ViewDesk d;
    d.Open(0);
    int r = -1;
    if (c.pin >= 0) {
      const int v = d.AddSource(c.value);
      r = PlacedRectangle(d, c.transform);
      d.Wire(r, c.pin, v);
      // The propagation inside PlacedRectangle ran before this pin was wired, so this second one
      // makes the new value count.
      d.Propagate(r);
    } else {
      r = PlacedRectangle(d, c.transform);
      // A transform that names no array still leaves the part with a value; only the drawing is
      // skipped.
      EXPECT_EQ(d[r].hasValue, 1) << c.what;
    }
    RedrawWholeWindow(d.ws.views2d[0]);
    EXPECT_EQ(d.PixelAt(0, c.dx, c.dy), c.expected) << c.what;
  }
}

TEST(ShapeParts, FractionalOffsetMakesXYTheLowerLeftCorner) {
  ViewDesk d;
  d.Open(0);
  const int r = PlacedRectangle(d, 0.0);
  // Offsets of 1 move the 100-wide figure from being centred on the origin to having the origin as
  // its lower-left corner. So (50, 50) falls inside and (-20, -20) falls on the background.
  d[r].setting = d[r].setting2 = 1.0;
  RedrawWholeWindow(d.ws.views2d[0]);
  EXPECT_EQ(d.PixelAt(0, 50, 50), kWhite);
  EXPECT_EQ(d.PixelAt(0, -20, -20), kGrey);
}

TEST(ShapeParts, UnconnectedTransformHidesThePartAndOutOfRangeNumbersDrawNowhere) {
  ViewDesk d;
  d.Open(0);
  const int r = d.Create(TWODRECTANGLE_TYPE);
  d.Propagate(r);
  // With nothing on the transform pin, propagation gives no value, so the part cannot draw.
  EXPECT_EQ(d[r].hasValue, 0);
  const int s = PlacedRectangle(d, 0.0);
  // shorts[14] picks the view a part draws in. 99 is beyond any view number, so view 0 shows
  // background where the rectangle would be.
  d[s].shorts[14] = 99;
  RedrawWholeWindow(d.ws.views2d[0]);
  EXPECT_EQ(d.PixelAt(0, 20, 20), kGrey);
}

TEST(ShapeParts, PropagationsCoalesceIntoOneRedrawPerRefresh) {
  ViewDesk d;
  d.Open(0);
  // Rendering once first takes up any draw still pending from opening, so the baseline counts no
  // leftover work.
  xvt_test_render_window(d.ws.views2d[0]);
  const uint64_t start = d.View(0).redrawCount;
  // Each placement propagates, and that only marks the view dirty; the count must not move until a
  // flush.
  for (int k = 0; k < 5; ++k) PlacedRectangle(d, 0.0, 200 + 80 * k);
  EXPECT_EQ(d.View(0).redrawCount, start);
  EXPECT_TRUE(d.View(0).dirty);
  // One flush draws the five changes in a single redraw. The second flush finds nothing dirty and
  // draws nothing.
  Flush2DViews(&d.ws);
  EXPECT_EQ(d.View(0).redrawCount, start + 1);
  Flush2DViews(&d.ws);
  EXPECT_EQ(d.View(0).redrawCount, start + 1);
}

TEST(ShapeParts, DialogAppliesTheRecordAndStoresTheDefaults) {
  ViewDesk d;
  const int r = d.Create(TWODRECTANGLE_TYPE);
  // The script answers dialog 8974 when Dialog opens it: it fills the fields, then presses control
  // 1, which confirms.
  xvt_test_script_dialog(8974, XvtDlgScript()
                                   .Text(42, "25")
                                   .Check(51, false)
                                   .Text(72, "box")
                                   .Choose(82, 3)
                                   .Choose(92, 4)
                                   .Text(12, "1.0")
                                   .Press(1));
  // Dialog returns 1 when confirmed and 0 when cancelled, as the second call below shows.
  EXPECT_EQ(PartClassOf(TWODRECTANGLE_TYPE).Dialog(d.win(), r), 1);
  // choice2 and the stored line-width default agree at 10, so the same value goes both to the
  // record and to the defaults.
  EXPECT_EQ(d[r].choice2, 10);
  EXPECT_EQ(d[r].choice, 0);
  EXPECT_STREQ(d[r].text2, "box");
  EXPECT_EQ(d[r].shorts[0], 3);
  EXPECT_EQ(d[r].shorts[14], 4);
  EXPECT_DOUBLE_EQ(d[r].setting, 1.0);
  EXPECT_EQ(SettingsGetInt("RECTANGLE_LINE_WIDTH", 0), 10);
  EXPECT_EQ(SettingsGetInt("RECTANGLE_LABEL_ABOVEBELOW", 0), 3);
  // A new rectangle starts with choice 0 and view 0, so the view number chosen in the dialog is
  // not carried over.
  const int next = d.Create(TWODRECTANGLE_TYPE);
  EXPECT_EQ(d[next].choice, 0);
  EXPECT_EQ(d[next].shorts[14], 0);
  // Pressing control 2 cancels, which leaves the new part's choice2 at the value it was created
  // with.
  xvt_test_script_dialog(8974, XvtDlgScript().Text(42, "3").Press(2));
  EXPECT_EQ(PartClassOf(TWODRECTANGLE_TYPE).Dialog(d.win(), next), 0);
  EXPECT_EQ(d[next].choice2, 10);
}

TEST(ShapeParts, WorkspaceSymbolGolden) {
  ViewDesk d;
  const int r = PlacedRectangle(d, 0.0);
  xvt_dwin_clear(d.win(), COLOR_WHITE);
  xvt_dwin_set_font_family(d.win(), "helvetica");
  xvt_dwin_set_font_size(d.win(), 9);
  PartClassOf(TWODRECTANGLE_TYPE).Draw(d.win(), r, nullptr);
  // The caller owns the rendered image and must destroy it.
  XVT_IMAGE img = xvt_test_render_pixmap(d.win());
  const RCT& b = d[r].boundsRect;
  std::string why;
  // The compared region runs 12 pixels beyond the part's bounds above and at both sides, and 24
  // pixels below.
  EXPECT_TRUE(vxtest::MatchesGolden(img, RCT{static_cast<short>(b.top - 12), static_cast<short>(b.left - 12),
                                             static_cast<short>(b.bottom + 24), static_cast<short>(b.right + 12)},
                                    "tests/view2d/golden", "rectangle_symbol", &why))
      << why;
  xvt_image_destroy(img);
}

// ---------------------------------------------------------------------------
// Controls and the mouse

PNT At(ViewDesk& d, int number, int dx, int dy) {
  int ox = 0, oy = 0;
  View2DOrigin(d.View(number), &ox, &oy);
  // View offsets grow rightwards and upwards, while window pixels grow rightwards and downwards,
  // hence oy - dy. PNT takes the vertical coordinate first.
  return PNT{static_cast<short>(oy - dy), static_cast<short>(ox + dx)};
}

TEST(Controls, ButtonOutputsFiveFromPressToReleaseAnywhere) {
  ViewDesk d;
  const WINDOW v = d.Open(0);
  const int b = d.Create(TWODBUTTON_TYPE);
  // A new button's choice is 15, and integer halving gives 7, so a press at dx = 7 hits and one at
  // dx = 8 misses.
  EXPECT_EQ(d[b].choice, 15);
  xvt_test_send_mouse(v, E_MOUSE_DOWN, At(d, 0, 7, 0));  // the edge pixel x = w / 2 takes it
  EXPECT_EQ(d[b].term[0].value, 5.0);
  EXPECT_EQ(d[b].hasValue, 1);
  std::string why;
  EXPECT_TRUE(d.MatchesGolden(0, "button_pressed", &why)) << why;
  xvt_test_send_mouse(v, E_MOUSE_MOVE, At(d, 0, 100, 100));
  // The release lands far from the button, yet the output still drops to 0: a held button lets go
  // wherever the mouse is released.
  xvt_test_send_mouse(v, E_MOUSE_UP, At(d, 0, 100, 100));
  EXPECT_EQ(d[b].term[0].value, 0.0);
  xvt_test_send_mouse(v, E_MOUSE_DOWN, At(d, 0, 8, 0));  // one pixel further misses
  EXPECT_EQ(d[b].term[0].value, 0.0);
  EXPECT_TRUE(d.MatchesGolden(0, "button_released", &why)) << why;
}

TEST(Controls, TheLowerIndexTakesAPressAndOnlyEarlierMiceSeeIt) {
  ViewDesk d;
  const WINDOW v = d.Open(0);
  const int before = d.Create(TWODMOUSE_TYPE);
  const int b1 = d.Create(TWODBUTTON_TYPE);
  const int b2 = d.Create(TWODBUTTON_TYPE);
  const int after = d.Create(TWODMOUSE_TYPE);
  // Both buttons are hit at the origin. The lower index b1 takes the press, and only the mouse
  // created before it sees the press on term[2].
  xvt_test_send_mouse(v, E_MOUSE_DOWN, At(d, 0, 0, 0));
  EXPECT_EQ(d[b1].term[0].value, 5.0);
  EXPECT_NE(d[b2].term[0].value, 5.0);
  EXPECT_EQ(d[before].term[2].value, 5.0);
  EXPECT_NE(d[after].term[2].value, 5.0);
}

TEST(Controls, MouseReportsPixelsFromTheOriginAndReleasesFromAnyView) {
  ViewDesk d;
  const WINDOW v0 = d.Open(0);
  const WINDOW v2 = d.Open(2);
  const int m = d.Create(TWODMOUSE_TYPE);
  // The mouse reads view 2 only.
  d[m].shorts[14] = 2;
  // One pixel right of view 2's origin reports x = 1 and y = 0; one pixel up then reports y = 1.
  xvt_test_send_mouse(v2, E_MOUSE_MOVE, At(d, 2, 1, 0));
  EXPECT_EQ(d[m].term[0].value, 1.0);
  EXPECT_EQ(d[m].term[1].value, 0.0);
  xvt_test_send_mouse(v2, E_MOUSE_MOVE, At(d, 2, 0, 1));
  EXPECT_EQ(d[m].term[1].value, 1.0);
  xvt_test_send_mouse(v0, E_MOUSE_MOVE, At(d, 0, 30, 30));  // another view's moves do not count
  EXPECT_EQ(d[m].term[0].value, 0.0);
  // A press in view 0 does not reach a mouse of view 2, but the release in view 0 below still
  // clears its press output.
  xvt_test_send_mouse(v0, E_MOUSE_DOWN, At(d, 0, 0, 0));
  EXPECT_EQ(d[m].term[2].value, 0.0);
  xvt_test_send_mouse(v2, E_MOUSE_DOWN, At(d, 2, 0, 0));
  EXPECT_EQ(d[m].term[2].value, 5.0);
  xvt_test_send_mouse(v0, E_MOUSE_UP, At(d, 0, 0, 0));
  EXPECT_EQ(d[m].term[2].value, 0.0);
}

TEST(Controls, AHeldButtonIsForgottenWhenItsIndexNowNamesAnotherPart) {
  ViewDesk d;
  const WINDOW v = d.Open(0);
  const int b = d.Create(TWODBUTTON_TYPE);
  xvt_test_send_mouse(v, E_MOUSE_DOWN, At(d, 0, 0, 0));
  ASSERT_EQ(d[b].term[0].value, 5.0);
  // Another part now sits at the held index: the release must leave it be.
  d[b].type = TWODMOUSE_TYPE;
  d[b].setting = 7.0;
  xvt_test_send_mouse(v, E_MOUSE_UP, At(d, 0, 0, 0));
  EXPECT_EQ(d[b].setting, 7.0);
}

TEST(Canvas, SteersCentreScalesAndBackgroundInTheSameRedraw) {
  ViewDesk d;
  d.Open(0);
  const int c = d.Create(TWODCANVAS_TYPE);
  const double inputs[] = {10, 20, 2, 3};
  // Pins 0 to 3 get centre x 10, centre y 20, x scale 2 and y scale 3.
  for (int k = 0; k < 4; ++k) d.Wire(c, k, d.AddSource(inputs[k]));
  d.Propagate(c);
  RedrawWholeWindow(d.ws.views2d[0]);
  const View2DWindow& view = d.View(0);
  EXPECT_DOUBLE_EQ(view.hCenter, 10.0);
  EXPECT_DOUBLE_EQ(view.vCenter, -20.0);
  EXPECT_DOUBLE_EQ(view.settings.XScale, 2.0);
  int ox = 0, oy = 0;
  View2DOrigin(view, &ox, &oy);
  // The world point (10, 20) lands on the default origin (280, 160): ox = 280 - 10 * 2 = 260 and
  // oy = 160 + 20 * 3 = 220.
  EXPECT_EQ(ox + 10 * 2, 280);
  EXPECT_EQ(oy - 20 * 3, 160);
  // Blue background from this redraw on (the canvas default).
  XVT_IMAGE img = d.Picture(0);
  // The pixel is masked to its 24 colour bits before the comparison.
  EXPECT_EQ(xvt_image_get_pixel(img, 5, 5) & 0xFFFFFF, 0x0000FFu);
  xvt_image_destroy(img);
}

TEST(Canvas, FloorsScalesAndOnlyTheFirstOfItsNumberCounts) {
  ViewDesk d;
  d.Open(0);
  const int first = d.Create(TWODCANVAS_TYPE);  // never propagated: no value
  const int second = d.Create(TWODCANVAS_TYPE);
  d.Wire(second, 2, d.AddSource(-4.0));
  // View 0 follows the first canvas with its number, and that canvas has no value yet. So the
  // second canvas's -4 is ignored and XScale stays 1.
  d.Propagate(second);
  RedrawWholeWindow(d.ws.views2d[0]);
  EXPECT_DOUBLE_EQ(d.View(0).settings.XScale, 1.0);
  d.Wire(first, 2, d.AddSource(0.0));
  // Once the first canvas gets 0, the scale is raised to its floor of 0.001.
  d.Propagate(first);
  RedrawWholeWindow(d.ws.views2d[0]);
  EXPECT_DOUBLE_EQ(d.View(0).settings.XScale, 0.001);
  EXPECT_DOUBLE_EQ(d.View(0).settings.YScale, 1.0);  // unconnected Y Scale reads 1
}

TEST(Canvas, DialogStoresDefaultsButNotTheWindowNumber) {
  ViewDesk d;
  const int c = d.Create(TWODCANVAS_TYPE);
  // Both scripts are queued before Dialog runs: one for the grids resource and one for the main
  // dialog 8954.
  xvt_test_script_dialog(VIEW2D_CANVAS_GRIDS_RESOURCE, XvtDlgScript().Check(21, true).Text(24, "0.5").Press(4));
  xvt_test_script_dialog(8954, XvtDlgScript().Press(12).Choose(22, 6).Press(1));
  EXPECT_EQ(PartClassOf(TWODCANVAS_TYPE).Dialog(d.win(), c), 1);
  EXPECT_EQ(d[c].choice & 0x100, 0x100);
  EXPECT_DOUBLE_EQ(d[c].doubles[8], 0.5);  // taken as typed
  EXPECT_EQ(d[c].shorts[14], 6);
  EXPECT_EQ(SettingsGetInt("CANVAS_2D_H_GRIDS_MAJOR_ENABLE", 0), 1);
  // The last dialog snapshot is the main canvas dialog.
  const XvtDlgSnapshot& main = xvt_test_dialogs().back();
  ASSERT_NE(main.Find(13), nullptr);
  EXPECT_FALSE(main.Find(13)->enabled);  // no map data here
  // The new canvas has view number 0 but keeps bit 0x100 of choice, so the window number is the
  // one value not stored as a default.
  const int next = d.Create(TWODCANVAS_TYPE);
  EXPECT_EQ(d[next].shorts[14], 0);
  EXPECT_EQ(d[next].choice & 0x100, 0x100);
}

TEST(View2DOpen, AllViewsForPartsOpensOnlyNumbersOfDrawnTypes) {
  ViewDesk d;
  const int m = d.Create(TWODMOUSE_TYPE);
  d[m].shorts[14] = 3;
  const int r = d.Create(TWODRECTANGLE_TYPE);
  d[r].shorts[14] = 5;
  const int b = d.Create(TWODBUTTON_TYPE);
  d[b].shorts[14] = 1;
  // Views open for the rectangle's 5 and the button's 1 but not for the mouse's 3, so only part
  // types that draw bring up a view.
  Open2DViewsForParts(d.win(), nullptr);
  for (int n = 0; n < MAX_2D_VIEWS; ++n) EXPECT_EQ(d.ws.views2d[n] != nullptr, n == 1 || n == 5) << n;
}

}  // namespace

namespace {

TEST(Refresh, ATickRedrawsEachOpenViewOnceWhateverItsPartsDid) {
  ViewDesk d;
  d.Open(0);
  d.Open(4);
  const int src = d.AddSource(0.0);
  for (int k = 0; k < 6; ++k) {
    // Six rectangles share one transform source and alternate between views 0 and 4, with odd k
    // going to 4.
    const int r = d.Create(TWODRECTANGLE_TYPE, 200 + 80 * k);
    d.Wire(r, 8, src);
    d[r].shorts[14] = static_cast<int16_t>(k % 2 ? 4 : 0);
  }
  const uint64_t before0 = d.View(0).redrawCount, before4 = d.View(4).redrawCount;
  // Each propagation marks its view dirty, and none of them redraws yet.
  for (int i = 0; i < d.ws.partCount; ++i)
    if (d[i].type == TWODRECTANGLE_TYPE) d.Propagate(i);
  // One tick flushes the dirty views, redrawing view 0 and view 4 exactly once each, however many
  // of their parts changed.
  TickWorkspace(d.win(), 0.1);
  EXPECT_EQ(d.View(0).redrawCount, before0 + 1);
  EXPECT_EQ(d.View(4).redrawCount, before4 + 1);
  // Nothing is left to draw at the next update.
  EXPECT_FALSE(d.View(0).dirty);
  // Rendering view 0 again finds it clean, so the count stays the same.
  xvt_test_render_window(d.ws.views2d[0]);
  EXPECT_EQ(d.View(0).redrawCount, before0 + 1);
}

}  // namespace
