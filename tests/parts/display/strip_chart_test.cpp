#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/family_hooks.h"
#include "core/propagate.h"
#include "media/jpeg_codec.h"
#include "media/jpeg_files.h"
#include "parts/display/display_fixture.h"
#include "parts/display/display_parts.h"
#include "support/color_settings.h"
#include "toolkit/dlg_test.h"

using vxtest::DisplayDesk;
using vxtest::Rgb;

namespace {

constexpr int kX = 300, kY = 250;

int PlacedChart(DisplayDesk& d, int pens = 0) {
  StripChartRecorderCreate(d.win(), pens);
  const int i = d.ws.partCount - 1;
  d.Drop(i, kX, kY);
  return i;
}

void Tick(DisplayDesk& d, int i, double dt, int times = 1) {
  for (int k = 0; k < times; ++k) StripChartRecorderTick(d.win(), &d.ws, d.ws.parts, d.ws.partCount, i, dt);
}

XVT_IMAGE RenderPicture(PIXMAP picture) {
  XVT_IMAGE img = xvt_test_render_pixmap(picture);
  xvt_pmap_destroy(picture);
  return img;
}

std::string Identify(const std::filesystem::path& file) {
  const std::string cmd = "identify -format '%w %h' '" + file.string() + "' 2>/dev/null";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[64];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

// A chart of one pen driven by a source holding v, reset and propagated.
struct Running {
  DisplayDesk d;
  int src = 0;
  int chart = 0;
  explicit Running(double v, DisplayDesk::Settings settings = {}) : d(settings) {
    src = d.AddSource(v);
    chart = PlacedChart(d);
    d.Wire(chart, 0, src);
    StripChartRecorderResetAll(d.win());
    StripChartRecorderPropagate(d.win(), d.ws.parts, d.ws.partCount, chart);
  }
  Part& p() { return d[chart]; }
  XVT_IMAGE Paper() { return RenderPicture(StripChartRecorderPicture(d.win(), p())); }
};

}  // namespace

TEST(StripChart, ValueToRow) {
  DisplayDesk d;
  const int c = PlacedChart(d);
  struct Case {
    double top, bottom, v;
    int row;
  } cases[] = {{10, -10, 10, 0},   {10, -10, 0, 61},      {10, -10, 5, 30},  {10, -10, -10, 122},
               {10, -10, 20, -61}, {10, -10, NOVALUE, 32760}, {5, 5, 3, 0},  {-10, 10, 10, 122}};
  for (const Case& k : cases) {
    d[c].setting = k.top;
    d[c].setting2 = k.bottom;
    EXPECT_EQ(StripChartRecorderValueToRow(d.ws.parts, c, k.v), k.row) << k.v;
  }
}

TEST(StripChart, CreateDefaultsAndMenuPenCounts) {
  DisplayDesk d({{"STRIPCHART_PENS", "3"}});
  const int c = PlacedChart(d);
  EXPECT_STREQ(d[c].name, "Stripchart ");
  EXPECT_EQ(d[c].inputCount, 3);
  EXPECT_EQ(d[c].setting, 10.0);
  EXPECT_EQ(d[c].setting2, -10.0);
  EXPECT_EQ(d[c].multiplier, 10.0);
  int w = 0, h = 0;
  StripChartPixmapSize(d[c], &w, &h);
  EXPECT_EQ(w, 173);
  EXPECT_EQ(h, 143);
  ASSERT_NE(d[c].pixmap, nullptr);
  RCT r;
  xvt_vobj_get_client_rect(d[c].pixmap, &r);
  EXPECT_EQ(r.right, 173);
  EXPECT_EQ(r.bottom, 143);
  EXPECT_EQ(static_cast<COLOR>(d[c].colors[1]), 0x00DB0000u);
  // "4-pens" from the menu: four pens, the setting unchanged.
  const int four = PlacedChart(d, 4);
  EXPECT_EQ(d[four].inputCount, 4);
  EXPECT_EQ(SettingsGetInt("STRIPCHART_PENS", 0), 3);
  BuildCommandIndex();
  int variant = -1;
  EXPECT_EQ(CommandToType(433, &variant), STRIPCHART_TYPE);
  EXPECT_EQ(variant, 8);
}

TEST(StripChart, TimeGridStepBySpeedAndUnits) {
  DisplayDesk d;
  const int c = PlacedChart(d);
  struct Case {
    double speed;
    int units;
    double step;
    int perMajor;
  } cases[] = {{10, 0, 1.0, 5}, {10, 1, 0.6, 5}, {10, 2, 0.72, 5}, {3, 0, 5.0, 5}, {2000, 0, 0.5, 2}};
  for (const Case& k : cases) {
    d[c].multiplier = k.speed;
    d[c].shorts[3] = static_cast<int16_t>(k.units);
    d[c].doubles[0] = 0;
    EXPECT_EQ(StripChartRecorderGrid(d[c], 0.0), 1);
    EXPECT_NEAR(d[c].doubles[1], k.step, 1e-9) << k.speed << "/" << k.units;
    EXPECT_EQ(d[c].shorts[0], k.perMajor);
    // The next line waits for its time.
    EXPECT_EQ(StripChartRecorderGrid(d[c], k.step / 2), 0);
  }
}

TEST(StripChart, RecordsOverTicks) {
  Running r(5.0);
  Part& p = r.p();
  EXPECT_EQ(p.hasValue, 1);
  EXPECT_EQ(StripChartPenRow(p, 0), 30);
  // Ten seconds at speed 10: one column every 100/610 s, at most one a tick.
  Tick(r.d, r.chart, 0.1, 100);
  EXPECT_NEAR(p.state[1], 10.0, 1e-9);
  const double column = 100.0 / 610.0;
  // A hundred steps of 0.1 add up to just under 10 s: 60 columns.
  EXPECT_NEAR(p.state[0], 60 * column, 1e-9);
  XVT_IMAGE img = r.Paper();
  // A steady 5.0 leaves a horizontal trace on row 30 behind the pen column.
  for (int x = 3; x < 55; ++x) ASSERT_EQ(Rgb(xvt_image_get_pixel(img, x, 30)), 0u) << x;
  // The 0.0 row is a major grid row drawn as the paper moved.
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 40, 61) ), Rgb(MajorGridColor));
  // Time grid lines cross the paper: a major one every 5 s (about 30.5 columns).
  int major = 0;
  for (int x = 2; x < 120; ++x) major += Rgb(xvt_image_get_pixel(img, x, 100)) == Rgb(MajorGridColor);
  EXPECT_GE(major, 2);
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 150, 100)), Rgb(PaperColor));  // not reached yet
  xvt_image_destroy(img);

  // The part's picture on the workspace: white body, the paper at (x - X, y - Y).
  img = r.d.Render(r.chart);
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, kX - 61 + 20, kY - 61 + 30)), 0u);
  // The marker points at row 30 left of the paper.
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, kX - 61 - 3, kY - 61 + 30)), 0u);
  xvt_image_destroy(img);
}

TEST(StripChart, SeveralColumnsPerTickAndIdleWithoutInput) {
  Running r(5.0);
  // At speed 10 a second is 6.1 columns: each tick moves all that are due.
  Tick(r.d, r.chart, 1.0, 3);
  EXPECT_NEAR(r.p().state[0], 18 * 100.0 / 610.0, 1e-9);
  EXPECT_NEAR(r.p().state[1], 3.0, 1e-9);
  {
    XVT_IMAGE img = r.Paper();
    // The trace runs on unbroken over the columns of all three ticks.
    for (int x = 3; x < 20; ++x) ASSERT_EQ(Rgb(xvt_image_get_pixel(img, x, 30)), 0u) << x;
    EXPECT_NE(Rgb(xvt_image_get_pixel(img, 24, 30)), 0u);
    xvt_image_destroy(img);
  }

  DisplayDesk d;
  const int c = PlacedChart(d);
  StripChartRecorderResetAll(d.win());
  StripChartRecorderPropagate(d.win(), d.ws.parts, d.ws.partCount, c);
  EXPECT_EQ(d[c].hasValue, 0);
  Tick(d, c, 1.0, 3);
  EXPECT_EQ(d[c].state[1], 0.0);
  XVT_IMAGE img = d.Render(c);
  // No paper: the body shows the unused colour where the paper would be.
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, kX, kY)), Rgb(UnusedPartColor));
  xvt_image_destroy(img);
}

TEST(StripChart, PaperKeepsItsOrderAfterTurningRound) {
  // Several times the paper's width, so the ring of columns turns round
  // (with the time labels crossing its seam), then a step to -5.
  for (const char* reverse : {"0", "1"}) {
    SCOPED_TRACE(reverse);
    Running r(5.0, {{"STRIPCHART_REVERSE", reverse}});
    const bool reversed = reverse[0] == '1';
    Tick(r.d, r.chart, 0.1, 450);
    r.d[r.src].term[0].value = -5.0;
    Tick(r.d, r.chart, 0.1, 50);
    xvt_image_destroy(r.d.Render(r.chart));  // Draw writes the value labels into the strip
    XVT_IMAGE img = r.Paper();
    // Paper columns counted from the pen: 50 ticks are about 30 columns.
    const int paperLeft = reversed ? 50 : 0;
    auto at = [&](int fromPen, int row) {
      const int x = reversed ? paperLeft + 122 - fromPen : fromPen;
      return Rgb(xvt_image_get_pixel(img, x, row));
    };
    for (int c = 3; c < 28; ++c) ASSERT_EQ(at(c, 91), 0u) << c;
    for (int c = 3; c < 28; ++c) ASSERT_NE(at(c, 30), 0u) << c;
    for (int c = 36; c < 120; ++c) ASSERT_EQ(at(c, 30), 0u) << c;
    // The window shows the same picture, paper and value strip (the pen
    // marker's tip touches the outermost column).
    XVT_IMAGE shown = r.d.Render(r.chart);
    for (int y = 0; y < 143; ++y)
      for (int x = 1; x < 172; ++x)
        ASSERT_EQ(Rgb(xvt_image_get_pixel(shown, kX - 61 + x, kY - 61 + y)), Rgb(xvt_image_get_pixel(img, x, y)))
            << x << "," << y;
    xvt_image_destroy(shown);
    xvt_image_destroy(img);
  }
}

TEST(StripChart, ReverseWritesAtTheRightEdge) {
  Running r(5.0, {{"STRIPCHART_REVERSE", "1"}});
  Tick(r.d, r.chart, 0.1, 60);
  XVT_IMAGE img = r.Paper();
  // Pen column R + 2X - 2 = 170; the trace runs left from it; the value strip stays clear of it.
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 150, 30)), 0u);
  EXPECT_NE(Rgb(xvt_image_get_pixel(img, 60, 30)), 0u);
  xvt_image_destroy(img);
}

TEST(StripChart, PictureSavedAsJpeg) {
  Running r(5.0);
  Tick(r.d, r.chart, 0.1, 40);
  std::string error;
  const PIXMAP picture = StripChartRecorderPicture(r.d.win(), r.p());
  ASSERT_TRUE(SavePixmapJpeg(picture, "chart.jpg", &error)) << error;
  xvt_pmap_destroy(picture);
  EXPECT_EQ(Identify(r.d.folder.path() / "chart.jpg"), "173 143");
  JpegPicture pic;
  ASSERT_TRUE(JpegDecodeFile("chart.jpg", &pic, &error));
  // The trace is dark in the file too.
  EXPECT_LT(pic.samples[(30 * 173 + 20) * 3], 60);

  // The dialog's "Save Image..." closes it and asks for a file.
  const std::string target = (r.d.folder.path() / "from dialog.jpg").string();
  xvt_test_push_file_answer(FL_OK, target);
  xvt_test_script_dialog(STRIPCHART_SETTINGS_RESOURCE, XvtDlgScript().Text(9, "99").Press(26));
  EXPECT_EQ(StripChartRecorderDialog(r.d.win(), r.chart), 0);
  EXPECT_EQ(r.p().setting, 10.0);  // edits discarded
  EXPECT_EQ(Identify(target), "173 143");
}

TEST(StripChart, DialogOkWritesSettings) {
  DisplayDesk d;
  const int c = PlacedChart(d);
  xvt_test_script_dialog(STRIPCHART_SETTINGS_RESOURCE,
                         XvtDlgScript().Text(5, "Levels").Text(9, "20").Text(17, "2.5").Choose(19, 1)
                             .Check(23, true).Choose(25, 3).Press(1));
  EXPECT_NE(StripChartRecorderDialog(d.win(), c), 0);
  EXPECT_STREQ(d[c].name, "Levels");
  EXPECT_EQ(d[c].setting, 20.0);
  EXPECT_EQ(d[c].multiplier, 2.5);
  EXPECT_EQ(d[c].inputCount, 4);
  EXPECT_EQ(d[c].terminalCount, 4);
  EXPECT_EQ(d[c].shorts[3], 1);
  EXPECT_EQ(d[c].shorts[6], 1);
  const std::string saved = d.SavedSettings();
  for (const char* line : {"STRIPCHART_TOP_LIMIT = 20", "STRIPCHART_BOTTOM_LIMIT = -10", "STRIPCHART_PENS = 4",
                           "STRIPCHART_SPEED = 2.5", "STRIPCHART_X_SIZE = 61", "STRIPCHART_Y_SIZE = 61",
                           "STRIPCHART_LABELS = 3", "STRIPCHART_UNITS = 1", "STRIPCHART_REVERSE = 1"})
    EXPECT_TRUE(vxtest::HasLine(saved, line)) << line << "\n" << saved;
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  EXPECT_EQ(snap.title, "Strip Chart Settings");
  EXPECT_EQ(snap.Find(17)->text, "2.5");
  EXPECT_EQ(snap.Find(19)->items.size(), 3u);
  EXPECT_EQ(snap.Find(25)->items.size(), 16u);
}

TEST(StripChart, DialogRefusesEqualLimitsAndBadSpeed) {
  DisplayDesk d;
  const int c = PlacedChart(d);
  // Equal limits: OK is disabled, Enter does nothing; the dialog ends as cancelled.
  xvt_test_script_dialog(STRIPCHART_SETTINGS_RESOURCE, XvtDlgScript().Text(11, "10").Press(1).Key(K_ENTER));
  EXPECT_EQ(StripChartRecorderDialog(d.win(), c), 0);
  EXPECT_EQ(xvt_test_dialogs().back().refused_steps, 1);
  EXPECT_EQ(xvt_test_dialogs().back().Find(17)->text, "10.00000000");
  EXPECT_FALSE(xvt_test_dialogs().back().Find(1)->enabled);
  EXPECT_EQ(d[c].setting2, -10.0);
  xvt_test_script_dialog(STRIPCHART_SETTINGS_RESOURCE, XvtDlgScript().Text(17, "500").Key(K_ENTER));
  EXPECT_EQ(StripChartRecorderDialog(d.win(), c), 0);
  // Ten pens on a short chart: OK is disabled, but Enter accepts.
  xvt_test_script_dialog(STRIPCHART_SETTINGS_RESOURCE, XvtDlgScript().Choose(25, 9).Key(K_ENTER));
  EXPECT_NE(StripChartRecorderDialog(d.win(), c), 0);
  EXPECT_EQ(d[c].inputCount, 10);
  EXPECT_FALSE(xvt_test_dialogs().back().Find(1)->enabled);
  // Tab steps the pens 1..8 and round.
  xvt_test_script_dialog(STRIPCHART_SETTINGS_RESOURCE, XvtDlgScript().Choose(25, 7).Key(K_TAB).Press(1));
  EXPECT_NE(StripChartRecorderDialog(d.win(), c), 0);
  EXPECT_EQ(d[c].inputCount, 1);
}

TEST(StripChart, SizeChangeKeepsInputZeroAndClearsHistory) {
  Running r(5.0);
  Tick(r.d, r.chart, 0.1, 30);
  StripChartRecorderLayout(r.d.win(), r.chart);
  const RCT before = r.p().pinRect[0];
  const PIXMAP old = r.p().pixmap;
  xvt_test_script_dialog(STRIPCHART_SETTINGS_RESOURCE, XvtDlgScript().Text(21, "100").Press(1));
  EXPECT_NE(StripChartRecorderDialog(r.d.win(), r.chart), 0);
  EXPECT_EQ(r.p().choice, 100);
  EXPECT_NE(r.p().pixmap, old);
  StripChartRecorderLayout(r.d.win(), r.chart);
  EXPECT_EQ(r.p().pinRect[0].left, before.left);
  EXPECT_EQ(r.p().pinRect[0].top, before.top);
  XVT_IMAGE img = r.Paper();
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 10, 30)), Rgb(PaperColor));
  xvt_image_destroy(img);
}

TEST(StripChart, PenLabelsAndStatusLine) {
  DisplayDesk d;
  const int c = PlacedChart(d, 4);
  const char* expected[4] = {"A", "V2", "C", "V4"};
  std::snprintf(d[c].text2, sizeof d[c].text2, "\tA\t\tC");
  for (int k = 0; k < 4; ++k) {
    char label[32];
    StripChartPenLabel(d[c], k, label);
    EXPECT_STREQ(label, expected[k]);
  }
  StripChartRecorderDraw(d.win(), c, nullptr);
  EXPECT_EQ(d[c].bodyRect.left, kX - 61 - 26 - 90);
  EXPECT_EQ(d[c].pinRect[0].left, kX - 61 - 36 - 90);

  d.ws.simTime = 10.0;
  char status[128];
  // At the pen's edge of the paper the time is now; the middle row reads 0.
  StripChartRecorderDescribe(d.win(), c, 0, PNT{kY, kX - 61 + 2}, status, sizeof status);
  EXPECT_STREQ(status, "0) Stripchart   Seconds = 10, Value = 0");
  StripChartRecorderDescribe(d.win(), c, 0, PNT{kY - 61, kX - 61 + 63}, status, sizeof status);
  EXPECT_STREQ(status, "0) Stripchart   Seconds = 0, Value = 10");
  StripChartRecorderDescribe(d.win(), c, 0, PNT{kY, kX - 100}, status, sizeof status);
  EXPECT_STREQ(status, "0) Stripchart ");
}

namespace {

// A source part of the engine: output 0 holds its setting.
void TestSourcePropagate(WINDOW win, Part* parts, int count, int i) {
  parts[i].term[0].value = parts[i].setting;
  if (OutputChanged(parts, i, 0)) {
    MarkDependents(parts, i, count);
    PropagateChanges(win, parts, count);
  }
}

}  // namespace

TEST(StripChart, RunsUnderTheEngine) {
  DisplayDesk d;
  static const PartClass source = [] {
    PartClass c;
    c.Propagate = TestSourcePropagate;
    c.ClassRecord = 1;
    c.Source = 1;
    c.Connects = 1;
    return c;
  }();
  const PartFamilyEntry row[] = {{200, &source}};
  RegisterPartFamily(row);
  const int src = d.AddSource(0.0, false);
  d[src].setting = -5.0;
  const int chart = PlacedChart(d);
  d.Wire(chart, 0, src);
  // A reset evaluates the source, settles the chart and runs the family's hook.
  ResetAllParts(d.win(), d.ws.parts, d.ws.partCount, 1);
  EXPECT_EQ(d[chart].hasValue, 1);
  EXPECT_EQ(d[chart].term[0].value, -5.0);
  // The reset drew the major line of time 0 with its label "0".
  EXPECT_EQ(d[chart].shorts[4], 0);
  EXPECT_EQ(d[chart].shorts[5], 0);
  for (int k = 0; k < 50; ++k) AdvanceParts(d.win(), &d.ws, d.ws.parts, d.ws.partCount, 0.1);
  EXPECT_NEAR(d[chart].state[1], 5.0, 1e-9);
  XVT_IMAGE img = RenderPicture(StripChartRecorderPicture(d.win(), d[chart]));
  // -5 is row 91: a trace of about 30 columns from the pen column.
  for (int x = 3; x < 28; ++x) ASSERT_EQ(Rgb(xvt_image_get_pixel(img, x, 91)), 0u) << x;
  EXPECT_NE(Rgb(xvt_image_get_pixel(img, 40, 91)), 0u);
  xvt_image_destroy(img);
}

TEST(StripChart, PrintImage) {
  Running r(5.0);
  const std::string pdf = (r.d.folder.path() / "chart.pdf").string();
  xvt_test_set_print_output(pdf);
  xvt_test_script_dialog(STRIPCHART_SETTINGS_RESOURCE, XvtDlgScript().Press(27));
  xvt_test_clear_messages();
  EXPECT_EQ(StripChartRecorderDialog(r.d.win(), r.chart), 0);
  EXPECT_EQ(xvt_test_printed_pages(), 1);
  EXPECT_TRUE(std::filesystem::exists(pdf));
  // The user hears where the picture went.
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_NOTE), "The chart was printed to the file \"" + pdf + "\".");
}

TEST(StripChart, ResetGivesAChartReadFromAFileItsPaper) {
  DisplayDesk d;
  const int src = d.AddSource(5.0);
  const int c = PlacedChart(d);
  d.Wire(c, 0, src);
  // Pictures are never stored: a part read from a file comes without one.
  xvt_pmap_destroy(d[c].pixmap);
  d[c].pixmap = nullptr;
  StripChartRecorderResetAll(d.win());
  ASSERT_NE(d[c].pixmap, nullptr);
  StripChartRecorderPropagate(d.win(), d.ws.parts, d.ws.partCount, c);
  EXPECT_EQ(d[c].hasValue, 1);
}

namespace {

// Rows of the value strip (text columns only, right of the ticks) that hold
// dark text pixels between rows first and last.
struct Ink {
  int top = -1, bottom = -1;
};
Ink TextInk(XVT_IMAGE img, int left, int right, int first, int last) {
  Ink ink;
  for (int y = first; y <= last; ++y)
    for (int x = left; x <= right; ++x) {
      const uint32_t c = Rgb(xvt_image_get_pixel(img, x, y));
      if (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 128) {
        if (ink.top < 0) ink.top = y;
        ink.bottom = y;
        break;
      }
    }
  return ink;
}

}  // namespace

TEST(StripChart, ValueLabelsIncludeTheTopLimit) {
  for (const bool reverse : {false, true}) {
    Running r(5.0, {{"STRIPCHART_REVERSE", reverse ? "1" : "0"}});
    XVT_IMAGE drawn = r.d.Render(r.chart);  // Draw writes the labels into the paper
    xvt_image_destroy(drawn);
    XVT_IMAGE img = r.Paper();
    // Without reverse the text starts at column 2X + 6 = 128; with it, it ends at column 44.
    const int left = reverse ? 0 : 128, right = reverse ? 44 : 172;
    // The "10" of row 0 is drawn whole inside the picture, not cut at its top edge.
    const Ink top = TextInk(img, left, right, 0, 25);
    ASSERT_GE(top.top, 0) << "no top label, reverse " << reverse;
    EXPECT_GT(top.top, 0);
    // The "0" of row 61 keeps its place on baseline 67, and has digits as tall.
    const Ink zero = TextInk(img, left, right, 40, 80);
    ASSERT_GE(zero.top, 0);
    EXPECT_GE(zero.bottom, 64);
    EXPECT_LE(zero.bottom, 67);
    EXPECT_EQ(top.bottom - top.top, zero.bottom - zero.top);
    // The bottom limit's "-10" still shows in the time strip's rows.
    EXPECT_GE(TextInk(img, left, right, 110, 142).top, 110);
    // The tick of row 0 marks the top limit.
    EXPECT_EQ(Rgb(xvt_image_get_pixel(img, reverse ? 48 : 124, 0)), Rgb(MajorGridColor));
    xvt_image_destroy(img);
  }
}

namespace {

// The value strip's pixels (rows of the whole picture, the strip's columns).
std::vector<uint32_t> ValueStrip(XVT_IMAGE img, int left) {
  std::vector<uint32_t> px;
  for (int y = 0; y < 143; ++y)
    for (int x = left; x < left + 50; ++x) px.push_back(Rgb(xvt_image_get_pixel(img, x, y)));
  return px;
}

bool Dark(uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 128; }

}  // namespace

TEST(StripChart, NewLimitsReplaceTheOldValueLabels) {
  for (const bool reverse : {false, true}) {
    const char* rev = reverse ? "1" : "0";
    const int left = reverse ? 0 : 123;  // the value strip's first column
    std::vector<uint32_t> fresh;
    {
      // What a chart made with 5/-5 shows in its strip.
      Running ref(1.0, {{"STRIPCHART_REVERSE", rev}, {"STRIPCHART_TOP_LIMIT", "5"}, {"STRIPCHART_BOTTOM_LIMIT", "-5"}});
      xvt_image_destroy(ref.d.Render(ref.chart));
      XVT_IMAGE img = ref.Paper();
      fresh = ValueStrip(img, left);
      xvt_image_destroy(img);
    }
    Running r(1.0, {{"STRIPCHART_REVERSE", rev}});
    xvt_image_destroy(r.d.Render(r.chart));
    XVT_IMAGE img = r.Paper();
    const std::vector<uint32_t> before = ValueStrip(img, left);
    xvt_image_destroy(img);

    // Only the limits change: the dialog keeps the picture.
    const PIXMAP pixmap = r.p().pixmap;
    xvt_test_script_dialog(STRIPCHART_SETTINGS_RESOURCE, XvtDlgScript().Text(9, "5").Text(11, "-5").Press(1));
    ASSERT_NE(StripChartRecorderDialog(r.d.win(), r.chart), 0);
    ASSERT_EQ(r.p().setting, 5.0);
    ASSERT_EQ(r.p().pixmap, pixmap);
    xvt_image_destroy(r.d.Render(r.chart));
    img = r.Paper();
    const std::vector<uint32_t> after = ValueStrip(img, left);
    xvt_image_destroy(img);

    // The top rows held the old "10" and now hold the "5".
    constexpr int kTopRows = 25 * 50;
    int gone = 0, newInk = 0;
    for (int k = 0; k < kTopRows; ++k) {
      newInk += Dark(after[k]);
      if (Dark(before[k]) && !Dark(fresh[k])) {
        ASSERT_EQ(after[k], Rgb(PaperColor)) << "old label pixel at row " << k / 50 << ", reverse " << reverse;
        ++gone;
      }
    }
    EXPECT_GT(gone, 0) << reverse;
    EXPECT_GT(newInk, 0) << reverse;
    // The whole strip reads as if the chart had been made with the new limits.
    EXPECT_EQ(after, fresh) << reverse;
  }
}
