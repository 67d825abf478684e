/*
 * Tests the X Y Plotter part through a Plotter fixture. Three sources feed the Y input, the X
 * input and the optional size input. MoveTo sets the sources and propagates, Pen reads the first
 * pen's offsets, and Paper samples the plot's own pixmap. The tests cover the default geometry and
 * scale, a positive label range, starting a new path by the reset function and by the part hook,
 * and the size input setting the line width or lifting the pen. They also cover cut pen counts, a
 * golden two-pen picture, and the settings dialog's refusal, OK, cancel and delete. Every fixture
 * calls XYPlotterResetAll last, so each starts with a fresh path.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/family_hooks.h"
#include "parts/display/chart_parts.h"
#include "parts/display/display_fixture.h"
#include "support/color_settings.h"
#include "toolkit/dlg_test.h"

using vxtest::DisplayDesk;
using vxtest::Rgb;

namespace {

constexpr int kX = 300, kY = 250;

// A one-pen plotter whose Y and X inputs (and size input, with sizes) are
// driven by sources 0, 1 and 2.
struct Plotter {
  DisplayDesk d;
  int plot = 0;
  // Sources 0 and 1 output 0 and source 2 outputs 1. The plotter is created after them, so its
  // index is 3.
  explicit Plotter(DisplayDesk::Settings settings = {}, bool sizeWired = true) : d(settings) {
    d.AddSource(0);
    d.AddSource(0);
    d.AddSource(1);
    XYPlotterCreate(d.win(), 0);
    plot = d.ws.partCount - 1;
    d.Drop(plot, kX, kY);
    // With n pens, terminal 0 is the first Y input, terminal n the first X input and terminal 2n
    // the first size input. The size input is wired only when the part's direction field is set
    // and sizeWired is true.
    const int n = XYPlotterPens(d[plot]);
    d.Wire(plot, 0, 0);
    d.Wire(plot, n, 1);
    if (d[plot].direction && sizeWired) d.Wire(plot, 2 * n, 2);
    XYPlotterResetAll(d.win());
  }
  void MoveTo(double x, double y) {
    // Source 1 feeds X and source 0 feeds Y, matching the wiring.
    d[1].term[0].value = x;
    d[0].term[0].value = y;
    XYPlotterPropagate(d.win(), d.ws.parts, d.ws.partCount, plot);
  }
  std::pair<int, int> Pen() {
    int r = 0, c = 0;
    // The offsets of pen 0 come back as (row, column) from the area's centre.
    XYPlotterOffsets(d[plot], 0, &r, &c);
    return {r, c};
  }
  // A pixel of the paper at offsets (c, r) from the area's centre.
  COLOR Paper(int c, int r) {
    XVT_IMAGE img = xvt_test_render_pixmap(d[plot].pixmap);
    // Adding choice and choice2 plus an 8-pixel margin turns centre offsets into pixmap
    // coordinates.
    const COLOR v = Rgb(xvt_image_get_pixel(img, c + d[plot].choice + 8, r + d[plot].choice2 + 8));
    xvt_image_destroy(img);
    return v;
  }
};

}  // namespace

TEST(XYPlotter, DefaultsPlaceThePen) {
  Plotter p;
  EXPECT_STREQ(p.d[p.plot].name, "X Y Plotter ");
  EXPECT_EQ(p.d[p.plot].terminalCount, 2);
  int w = 0, h = 0;
  XYPlotterPixmapSize(p.d[p.plot], &w, &h);
  // With the default settings there are 2 terminals and the pixmap is 189 by 159.
  EXPECT_EQ(w, 189);
  EXPECT_EQ(h, 159);
  p.MoveTo(5, 5);
  // An input of 5 on both axes lands 30 pixels right and 30 pixels up; rows grow downward, so up
  // is negative.
  EXPECT_EQ(p.Pen(), std::make_pair(-30, 30));
  EXPECT_EQ(p.d[p.plot].hasValue, 1);
  char text[128];
  // PNT takes the vertical coordinate first. A point 61 pixels up and left of the drop point reads
  // X = -10 and Y = 10.
  XYPlotterDescribe(p.d.win(), p.plot, 0, PNT{kY - 61, kX - 61}, text, sizeof text);
  EXPECT_EQ(std::string(text), std::to_string(p.plot) + ") X Y Plotter   X = -10, Y = 10");
}

TEST(XYPlotter, PositiveRangesStartAtTheEdges) {
  // With CHART2_LABELS set to 15, 0 maps to the bottom-left corner at (61, -61) and 10 to the
  // top-right corner, so the range starts at the edges instead of being centred.
  Plotter p({{"CHART2_LABELS", "15"}});
  p.MoveTo(0, 0);
  EXPECT_EQ(p.Pen(), std::make_pair(61, -61));  // bottom left
  p.MoveTo(10, 10);
  EXPECT_EQ(p.Pen(), std::make_pair(-61, 61));
  char text[128];
  XYPlotterDescribe(p.d.win(), p.plot, 0, PNT{kY + 61, kX - 61}, text, sizeof text);
  EXPECT_EQ(std::string(text), std::to_string(p.plot) + ") X Y Plotter   X = 0, Y = 0");
}

TEST(XYPlotter, AResetStartsANewPath) {
  Plotter p;
  p.MoveTo(0, 0);  // the pen's first width
  XYPlotterResetAll(p.d.win());
  // The first two steps after a reset only move the pen.
  p.MoveTo(-5, 0);
  p.MoveTo(5, 0);
  EXPECT_EQ(p.Paper(0, 0), Rgb(MajorGridColor));
  p.MoveTo(5, -5);
  EXPECT_EQ(p.Paper(30, 15), 0u);  // the line down the right side
  // The part hook clears the paper and lifts the pen. The pixel at (30, 15) is no longer black,
  // and the first two moves afterwards draw nothing.
  RunPartHook(PartHook::XYPlotterResetAll, p.d.win(), p.d.ws.parts, p.d.ws.partCount);
  EXPECT_NE(p.Paper(30, 15), 0u);
  p.MoveTo(-5, 5);
  p.MoveTo(-5, -5);
  EXPECT_NE(p.Paper(-30, 0), 0u);  // still lifted: no line joins the old path
  p.MoveTo(5, -5);
  EXPECT_EQ(p.Paper(0, 30), 0u);
}

TEST(XYPlotter, SizeInputSetsTheWidthOrLiftsThePen) {
  {
    Plotter p({{"CHART2_UP_DOWN_ENABLE", "1"}});
    EXPECT_EQ(p.d[p.plot].terminalCount, 3);
    // A size of 0.01 still gives a width of 1. The horizontal line blackens row 0 but not row 1.
    p.d[2].term[0].value = 0.01;
    p.MoveTo(-5, 0);
    p.MoveTo(0, 0);
    p.MoveTo(5, 0);
    EXPECT_EQ(p.d[p.plot].held[0], 1.0);
    EXPECT_EQ(p.Paper(15, 0), 0u);
    EXPECT_NE(p.Paper(15, 1), 0u);
    p.d[2].term[0].value = 1.0;  // 6 pixels wide in the vertical scale
    p.MoveTo(5, -5);
    EXPECT_EQ(p.d[p.plot].held[0], 6.0);
    p.MoveTo(-5, -5);
    // The line at y = -5 with width 6 is centred on row 30 and spans row 32.
    EXPECT_EQ(p.Paper(0, 32), 0u);
  }
  Plotter p({{"CHART2_UP_DOWN_ENABLE", "1"}}, true);
  // A size source without a value holds width 0, so no line is drawn. The pen dot at (-5, 5) still
  // shows as black in the rendered part.
  p.d[2].hasValue = 0;  // a size input without a value lifts the pen
  p.MoveTo(-5, 0);
  p.MoveTo(5, 0);
  p.MoveTo(5, 5);
  p.MoveTo(-5, 5);
  EXPECT_EQ(p.d[p.plot].held[0], 0.0);
  EXPECT_NE(p.Paper(0, -30), 0u);
  XVT_IMAGE img = p.d.Render(p.plot);
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, kX - 30, kY - 30)), 0u);  // the dot still shows
  xvt_image_destroy(img);
}

TEST(XYPlotter, DamagedCountsAreLimited) {
  struct Case {
    const char* pens;
    const char* sizes;
    int terminals;
  } cases[] = {{"40", "0", 32}, {"16", "1", 33}, {"-2", "0", 2}};
  for (const Case& c : cases) {
    DisplayDesk d({{"CHART2_PENS", c.pens}, {"CHART2_UP_DOWN_ENABLE", c.sizes}});
    XYPlotterCreate(d.win(), 0);
    EXPECT_EQ(d[0].terminalCount, c.terminals) << c.pens;
  }
}

TEST(XYPlotter, Picture) {
  Plotter p({{"CHART2_PENS", "2"}});
  // With two pens, the fixture wired pen 0's Y input to source 0 and its X input to source 1.
  // These two wires swap the sources for pen 1, so pen 1 draws the path mirrored across the
  // diagonal. The path starts with two points at the origin because the first two steps only move
  // the pen.
  p.d.Wire(p.plot, 1, 1);
  p.d.Wire(p.plot, 3, 0);
  const double path[][2] = {{0, 0}, {0, 0}, {-8, -3}, {-2, 7}, {4, -6}, {9, 2}, {0, 0}};
  for (auto& pt : path) p.MoveTo(pt[0], pt[1]);
  std::string why;
  EXPECT_TRUE(p.d.MatchesGolden(p.plot, "xy_plotter", &why)) << why;
}

TEST(XYPlotter, DialogOkCancelAndDelete) {
  Plotter p;
  DisplayDesk& d = p.d;
  const int c = p.plot;
  // Twelve pens with sizes need 36 terminals: refused by OK and Enter.
  xvt_test_script_dialog(CHART2_SETTINGS_RESOURCE,
                         XvtDlgScript().Text(14, "100").Text(21, "100").Check(26, true).Choose(25, 11).Press(1).Key(K_ENTER));
  // Choosing item 11 asks for 12 pens; with sizes that means 36 terminals, over the limit of 33.
  // The dialog returns 0 and the part keeps its 2 terminals.
  EXPECT_EQ(XYPlotterDialog(d.win(), c), 0);
  EXPECT_EQ(xvt_test_dialogs().back().title, "X Y Chart Settings");
  EXPECT_EQ(xvt_test_dialogs().back().refused_steps, 1);
  EXPECT_EQ(d[c].terminalCount, 2);
  // Eleven pens with sizes: 33 terminals, the most there are.
  const PIXMAP old = d[c].pixmap;
  xvt_test_script_dialog(CHART2_SETTINGS_RESOURCE, XvtDlgScript()
                                                       .Text(12, "4")
                                                       .Text(19, "20")
                                                       .Text(14, "100")
                                                       .Text(21, "100")
                                                       .Check(26, true)
                                                       .Check(16, true)
                                                       .Choose(25, 10)
                                                       .Press(1));
  // Item 10 gives 11 pens; all 33 terminals are inputs, the last one being index 32. A new pixmap
  // replaces the old one, and its width becomes 267.
  EXPECT_NE(XYPlotterDialog(d.win(), c), 0);
  EXPECT_EQ(d[c].terminalCount, 33);
  EXPECT_EQ(d[c].inputCount, 33);
  EXPECT_EQ(d[c].term[32].isInput, 1);
  EXPECT_EQ(d[c].setting, 4.0);
  EXPECT_EQ(d[c].setting2, 20.0);
  EXPECT_EQ(d[c].shorts[0], 11);
  EXPECT_NE(d[c].pixmap, old);
  int w = 0, h = 0;
  XYPlotterPixmapSize(d[c], &w, &h);
  EXPECT_EQ(w, 267);
  const std::string saved = d.SavedSettings();
  for (const char* line : {"CHART2_X_SCALE = 4", "CHART2_Y_SCALE = 20", "CHART2_X_SIZE = 100", "CHART2_Y_SIZE = 100",
                           "CHART2_PENS = 11", "CHART2_UP_DOWN_ENABLE = 1", "CHART2_LABELS = 11"})
    EXPECT_TRUE(vxtest::HasLine(saved, line)) << line << "\n" << saved;

  xvt_test_script_dialog(CHART2_SETTINGS_RESOURCE, XvtDlgScript().Text(12, "7").Press(2));
  // Pressing control 2 cancels: the dialog returns 0 and the x scale stays 4 although 7 was typed.
  EXPECT_EQ(XYPlotterDialog(d.win(), c), 0);
  EXPECT_EQ(d[c].setting, 4.0);
  const int before = d.ws.partCount;
  xvt_test_script_dialog(CHART2_SETTINGS_RESOURCE, XvtDlgScript().Press(3));
  // Pressing control 3 deletes the part, so the dialog returns nonzero and the desk holds one part
  // fewer.
  EXPECT_NE(XYPlotterDialog(d.win(), c), 0);
  EXPECT_EQ(d.ws.partCount, before - 1);
}
