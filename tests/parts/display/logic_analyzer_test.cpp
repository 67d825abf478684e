/*
 * Checks the logic analyzer, a chart that records each input pen as a band of rows over simulated
 * time. The tests cover the value-to-row mapping, creation from stored settings, recording over
 * ticks, the status line and the settings dialog. The Analyzer helper builds the usual setup: a
 * source at index 0 holding a value, and an analyzer dropped at (300, 250) with pen 0 wired to it.
 * It then resets every analyzer through the part hook and propagates once.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/family_hooks.h"
#include "core/workspace_menus.h"
#include "parts/display/chart_parts.h"
#include "parts/display/display_fixture.h"
#include "support/color_settings.h"
#include "toolkit/dlg_test.h"

using vxtest::DisplayDesk;
using vxtest::Rgb;

namespace {

constexpr int kX = 300, kY = 250;
constexpr COLOR kGreen = 0x00FF00;

// An analyzer whose first pen is driven by source 0 holding v, reset and
// propagated.
struct Analyzer {
  DisplayDesk d;
  int la = 0;
  explicit Analyzer(double v, DisplayDesk::Settings settings = {}) : d(settings) {
    d.AddSource(v);
    LogicAnalyzerCreate(d.win(), 0);
    la = d.ws.partCount - 1;
    d.Drop(la, kX, kY);
    d.Wire(la, 0, 0);
    // Every analyzer is reset through the hook before pen 0's value is propagated.
    RunPartHook(PartHook::LogicAnalyzerResetAll, d.win(), d.ws.parts, d.ws.partCount);
    LogicAnalyzerPropagate(d.win(), d.ws.parts, d.ws.partCount, la);
  }
  Part& p() { return d[la]; }
  void Tick(double dt, int times = 1) {
    for (int k = 0; k < times; ++k) LogicAnalyzerTick(d.win(), &d.ws, d.ws.parts, d.ws.partCount, la, dt);
  }
  int Row(int pen, double v) { return LogicAnalyzerValueToRow(d.ws.parts, la, pen, v); }
};

}  // namespace

TEST(LogicAnalyzer, BandsAndRows) {
  Analyzer a(0.0);
  struct Case {
    double v;
    int row;
  } one[] = {{5.0, 1}, {0.0, 121}, {2.5, 61}, {7.0, 0}, {-1.0, 122}, {NOVALUE, 122}};
  // With one pen and limits 5 and 0, the band is rows 1 to 121, and row = 121 - 120 * v / 5, so
  // 2.5 gives 61. Values above the top limit go to row 0; values below the bottom limit, and
  // NOVALUE, go to row 122.
  for (const Case& c : one) EXPECT_EQ(a.Row(0, c.v), c.row) << c.v;
  // Eight pens on Y = 61: bands 12 rows high, 3 rows apart.
  a.p().inputCount = 8;
  EXPECT_EQ(a.Row(0, 5.0), 1);
  EXPECT_EQ(a.Row(0, 0.0), 13);
  // Pen 7's band starts 7 * 15 rows below pen 0's: 1 + 105 = 106 at the top limit, and 106 + 12 =
  // 118 at the bottom.
  EXPECT_EQ(a.Row(7, 5.0), 106);
  EXPECT_EQ(a.Row(7, 0.0), 118);
  // Limits 0 and 5 turn every band upside down; equal limits give row 0.
  a.p().setting = 0;
  a.p().setting2 = 5;
  EXPECT_EQ(a.Row(7, 5.0), 118);
  EXPECT_EQ(a.Row(7, 0.0), 106);
  a.p().setting2 = 0;
  EXPECT_EQ(a.Row(3, 2.0), 0);
}

TEST(LogicAnalyzer, CreateMenuAndDamagedCounts) {
  DisplayDesk d({{"LOGICANALYZER_PENS", "30"}});
  LogicAnalyzerCreate(d.win(), 0);
  EXPECT_STREQ(d[0].name, "Logic Analyzer ");
  // A stored count of 30 is not kept; the analyzer starts with 8 pens and limits 5 and 0.
  EXPECT_EQ(d[0].inputCount, 8);
  EXPECT_EQ(d[0].setting, 5.0);
  EXPECT_EQ(d[0].setting2, 0.0);
  int w = 0, h = 0;
  LogicAnalyzerPixmapSize(d[0], &w, &h);
  EXPECT_EQ(w, 123);
  EXPECT_EQ(h, 143);
  ASSERT_NE(PartMenuHooksGet().LogicAnalyzerRememberPens, nullptr);
  // The remember-pens hook writes the pen count to the settings file, and the next analyzer
  // created takes it.
  PartMenuHooksGet().LogicAnalyzerRememberPens(3);
  EXPECT_TRUE(vxtest::HasLine(d.SavedSettings(), "LOGICANALYZER_PENS = 3"));
  LogicAnalyzerCreate(d.win(), 0);
  EXPECT_EQ(d[1].inputCount, 3);
}

TEST(LogicAnalyzer, RecordsOverTicks) {
  Analyzer a(5.0);
  EXPECT_EQ(a.p().hasValue, 1);
  EXPECT_EQ(LogicAnalyzerPenRow(a.p(), 0), 1);
  // state[0] advances in whole columns of 100 / 610. It reaches 60 columns after a hundred 0.1 s
  // ticks, and 79 after three more one-second ticks.
  a.Tick(0.1, 100);
  const double column = 100.0 / 610.0;
  EXPECT_NEAR(a.p().state[0], 60 * column, 1e-9);
  a.Tick(1.0, 3);  // a long tick moves every column that is due
  EXPECT_NEAR(a.p().state[0], 79 * column, 1e-9);
  const PIXMAP picture = LogicAnalyzerPicture(a.d.win(), a.p());
  XVT_IMAGE img = xvt_test_render_pixmap(picture);
  xvt_pmap_destroy(picture);
  // Pen 0 at 5.0 is drawn along row 1, the top limit, across the recorded columns.
  for (int x = 4; x < 50; ++x) ASSERT_EQ(Rgb(xvt_image_get_pixel(img, x, 1)), kGreen) << x;
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 30, 121)), 0xFF0000u);  // the zero line
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 110, 60)), 0u);         // not reached yet
  int major = 0;
  for (int x = 2; x < 70; ++x) major += Rgb(xvt_image_get_pixel(img, x, 60)) == 0xFF0000u;
  EXPECT_GE(major, 2);
  xvt_image_destroy(img);
  std::string why;
  EXPECT_TRUE(a.d.MatchesGolden(a.la, "logic_analyzer", &why)) << why;

  // Without a driven input nothing records.
  DisplayDesk d;
  LogicAnalyzerCreate(d.win(), 0);
  d.Drop(0, kX, kY);
  LogicAnalyzerResetAll(d.win());
  // Ticking an analyzer whose input is not driven records nothing and leaves hasValue at 0, so its
  // body is drawn in UnusedPartColor.
  LogicAnalyzerTick(d.win(), &d.ws, d.ws.parts, 1, 0, 1.0);
  EXPECT_EQ(d[0].hasValue, 0);
  EXPECT_EQ(d[0].state[1], 0.0);
  XVT_IMAGE body = d.Render(0);
  EXPECT_EQ(Rgb(xvt_image_get_pixel(body, kX, kY)), Rgb(UnusedPartColor));
  xvt_image_destroy(body);
}

TEST(LogicAnalyzer, LabelsAndStatusLine) {
  Analyzer a(1.0);
  a.p().text2[0] = '\0';
  std::snprintf(a.p().text2, sizeof a.p().text2, "\tA\t\tC");
  a.p().inputCount = 4;
  a.d.Render(a.la);
  EXPECT_EQ(a.p().bodyRect.left, kX - 61 - 26 - 90);
  char text[128];
  a.d.ws.simTime = 20;  // the pointer 61 columns into the history: 10 s ago
  LogicAnalyzerDescribe(a.d.win(), a.la, 0, PNT{kY, kX - 61 + 2 + 61}, text, sizeof text);
  EXPECT_EQ(std::string(text), std::to_string(a.la) + ") Logic Analyzer   Seconds = 10");
  // A point left of the plot gets no Seconds field, only the index and name.
  LogicAnalyzerDescribe(a.d.win(), a.la, 0, PNT{kY, kX - 61 - 10}, text, sizeof text);
  EXPECT_EQ(std::string(text), std::to_string(a.la) + ") Logic Analyzer ");
}

TEST(LogicAnalyzer, DialogOkCancelAndDelete) {
  Analyzer a(5.0);
  DisplayDesk& d = a.d;
  const int c = a.la;
  // Equal limits: OK disabled, Enter does nothing.
  xvt_test_script_dialog(LOGICANALYZER_SETTINGS_RESOURCE, XvtDlgScript().Text(13, "5").Press(1).Key(K_ENTER));
  // The dialog records one refused step and returns 0, and setting2 keeps 0.
  EXPECT_EQ(LogicAnalyzerDialog(d.win(), c), 0);
  EXPECT_EQ(xvt_test_dialogs().back().title, "Logic Analyzer Settings");
  EXPECT_EQ(xvt_test_dialogs().back().refused_steps, 1);
  EXPECT_EQ(d[c].setting2, 0.0);

  LogicAnalyzerLayout(d.win(), c);
  const RCT before = d[c].pinRect[0];
  // The script sets the name, limits 1 and -1, a speed of 2.5 and an X size of 100, and clears box
  // 25. It also picks entry 2 in list 22 and entry 3 in list 17, which give the units (shorts[3])
  // and four pens.
  xvt_test_script_dialog(LOGICANALYZER_SETTINGS_RESOURCE, XvtDlgScript()
                                                              .Text(7, "Bus")
                                                              .Text(11, "1")
                                                              .Text(13, "-1")
                                                              .Text(20, "2.5")
                                                              .Choose(22, 2)
                                                              .Text(24, "100")
                                                              .Check(25, false)
                                                              .Choose(17, 3)
                                                              .Press(1));
  EXPECT_NE(LogicAnalyzerDialog(d.win(), c), 0);
  EXPECT_STREQ(d[c].name, "Bus");
  EXPECT_EQ(d[c].inputCount, 4);
  EXPECT_EQ(d[c].term[3].isInput, 1);
  EXPECT_EQ(d[c].multiplier, 2.5);
  EXPECT_EQ(d[c].choice, 100);
  EXPECT_EQ(d[c].shorts[3], 2);
  LogicAnalyzerLayout(d.win(), c);
  EXPECT_EQ(d[c].pinRect[0].left, before.left);  // input 0 stays where its wire ends
  EXPECT_EQ(d[c].pinRect[0].top, before.top);
  // OK writes every dialog field to userset.dat, including the Y size left at 61.
  const std::string saved = d.SavedSettings();
  for (const char* line : {"LOGICANALYZER_TOP_LIMIT = 1", "LOGICANALYZER_BOTTOM_LIMIT = -1", "LOGICANALYZER_PENS = 4",
                           "LOGICANALYZER_SPEED = 2.5", "LOGICANALYZER_X_SIZE = 100", "LOGICANALYZER_Y_SIZE = 61",
                           "LOGICANALYZER_LABELS = 0", "LOGICANALYZER_UNITS = 2"})
    EXPECT_TRUE(vxtest::HasLine(saved, line)) << line << "\n" << saved;

  xvt_test_script_dialog(LOGICANALYZER_SETTINGS_RESOURCE, XvtDlgScript().Text(11, "9").Press(2));
  // Button 2 cancels, so the typed top limit of 9 is dropped and setting stays 1.
  EXPECT_EQ(LogicAnalyzerDialog(d.win(), c), 0);
  EXPECT_EQ(d[c].setting, 1.0);
  const int count = d.ws.partCount;
  xvt_test_script_dialog(LOGICANALYZER_SETTINGS_RESOURCE, XvtDlgScript().Press(3));
  // Button 3 deletes the analyzer and returns nonzero.
  EXPECT_NE(LogicAnalyzerDialog(d.win(), c), 0);
  EXPECT_EQ(d.ws.partCount, count - 1);
}
