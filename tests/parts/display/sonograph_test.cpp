/*
 * Tests the sonograph recorder part, which takes an array from its one input and paints it as a
 * column of colour cells on a scrolling picture. Each test builds a SonoDesk with an array store
 * and a source part wired to the sonograph. Feed puts a new array on the source and propagates it,
 * Tick moves the picture on, and Pixel renders the picture and reads back one colour. The tests
 * cover colour choice, column layout, scrolling, pointer descriptions, the settings dialog and a
 * golden image. One test also compares a spectrum from RealFft with the one numpy computes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "numeric/fft.h"
#include "parts/display/chart_parts.h"
#include "parts/display/display_fixture.h"
#include "support/color_settings.h"
#include "testsupport/python_oracle.h"
#include "toolkit/dlg_test.h"

using vxtest::DisplayDesk;
using vxtest::Rgb;

namespace {

// A desk with the array store, a source at 0 and a Sonograph at 1 (centre
// 400, 250).
struct SonoDesk {
  DisplayDesk d;
  int src = -1, s = -1;
  explicit SonoDesk(DisplayDesk::Settings settings = {}) : d(settings) {
    // Resetting before initialising gives each desk an empty array store, so array ids and lookups
    // from an earlier test cannot carry over.
    ArrayListResetForTests();
    ArrayListInit();
    src = d.AddSource(0.0);
    SonographRecorderCreate(d.win(), 0);
    // The part just created is the last one in the workspace.
    s = d.ws.partCount - 1;
    d.Drop(s, 400, 250);
    d.Wire(s, 0, src);
  }
  // Each call makes a new one-row array of type "D", sized to values, on the source's slot 0. It
  // sets element e to values[e], flags the array changed and puts its id on the source's output,
  // then propagates the sonograph and returns the id.
  double Feed(const std::vector<double>& values) {
    int32_t sizes[1] = {static_cast<int32_t>(values.size())};
    EXPECT_TRUE(ArrayNewPartArray(d.ws.parts, src, 0, 1, 1, sizes, "D"));
    const double id = d[src].arraySlots[0];
    int t = -1;
    // ArrayFind turns the array id into the table index t that the setters take.
    ArrayFind(id, &t);
    for (size_t e = 0; e < values.size(); ++e) ArraySetValue(t, static_cast<int>(e), 0, values[e]);
    ArrayChanged(t);
    d[src].term[0].value = id;
    SonographRecorderPropagate(nullptr, d.ws.parts, d.ws.partCount, s);
    return id;
  }
  void Tick(double dt) { SonographRecorderTick(nullptr, &d.ws, d.ws.parts, d.ws.partCount, s, dt); }
  // Colour of a pixel of the picture.
  COLOR Pixel(int column, int row) {
    // The picture is built again on each call, and both the pixmap and the rendered image are
    // destroyed here, so Pixel can be called in loops without leaking.
    const PIXMAP picture = SonographRecorderPicture(d.win(), d[s]);
    XVT_IMAGE img = xvt_test_render_pixmap(picture);
    xvt_pmap_destroy(picture);
    const COLOR c = Rgb(xvt_image_get_pixel(img, column, row));
    xvt_image_destroy(img);
    return c;
  }
};

}  // namespace

// With limits 10 and -10 the expected indices match the value's fraction of the range times the
// colour count: 0.0 gives 0.5 × 8 = 4, -9.9 gives 0.04 → 0 and 9.9 gives 7.96 → 7. A value on
// either limit, NaN or inverted limits gives -1. A count of 40 acts as 8, and counts of 1 and 0
// both give 0.
TEST(Sonograph, ColourIndexOfAValue) {
  SonoDesk t;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double top, bottom;
    int colours;
    double v;
    int index;
  } cases[] = {{10, -10, 8, 0.0, 4},   {10, -10, 8, -9.9, 0}, {10, -10, 8, 9.9, 7}, {10, -10, 8, 10.0, -1},
               {10, -10, 8, -10.0, -1}, {10, -10, 8, nan, -1}, {-10, 10, 8, 0.0, -1}, {10, -10, 1, 9.9, 0},
               {10, -10, 40, 9.9, 7},   {10, -10, 0, 9.9, 0}};
  for (const Case& c : cases) {
    Part& p = t.d[t.s];
    p.setting = c.top;
    p.setting2 = c.bottom;
    // shorts[6] holds the colour count, the same field the Create test sees clamped.
    p.shorts[6] = static_cast<int16_t>(c.colours);
    EXPECT_EQ(SonographRecorderColorIndex(p, c.v), c.index) << c.v << " " << c.colours;
  }
}

TEST(Sonograph, CreateReadsSettingsAndClampsTheColourCount) {
  // 99 colours is more than the part takes, so shorts[6] comes back as 8. SONOGRAPH_LABELS set
  // makes the picture 50 columns wider than it is tall.
  SonoDesk t({{"SONOGRAPH_COLORS", "99"}, {"SONOGRAPH_X_SIZE", "10"}, {"SONOGRAPH_LABELS", "1"}});
  const Part& p = t.d[t.s];
  EXPECT_STREQ(p.name, "Sonograph Recorder ");
  EXPECT_EQ(p.shorts[6], 8);
  EXPECT_EQ(p.choice, 61);
  EXPECT_EQ(p.terminalCount, 1);
  EXPECT_EQ(p.colors[7], 0x00B28200);
  int w = 0, h = 0;
  SonographRecorderPixmapSize(p, &w, &h);
  EXPECT_EQ(w, 123 + 50);
  EXPECT_EQ(h, 123);
  // Drawing lays out the body, bounds and pin rectangles around the drop point, so those are only
  // read after this call.
  SonographRecorderDraw(t.d.win(), t.s, nullptr);
  EXPECT_EQ(p.bodyRect.left, 400 - 61 - 26);
  EXPECT_EQ(p.bodyRect.right, 400 + 61 + 14 + 50);
  EXPECT_EQ(p.boundsRect.left, p.bodyRect.left - 11);
  EXPECT_EQ(p.pinRect[0].left, 400 - 61 - 36);
}

TEST(Sonograph, WithoutAnArrayNothingHappens) {
  SonoDesk t;
  // A plain number on the wire, rather than an array id, leaves the part without a value, its
  // picture blank and its body in the unused colour.
  t.d[t.src].term[0].value = 3.0;
  SonographRecorderPropagate(nullptr, t.d.ws.parts, t.d.ws.partCount, t.s);
  EXPECT_EQ(t.d[t.s].hasValue, 0);
  t.Tick(1.0);
  EXPECT_EQ(t.Pixel(0, 60), Rgb(PaperColor));
  XVT_IMAGE img = t.d.Render(t.s);
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 400, 250)), Rgb(UnusedPartColor));
  xvt_image_destroy(img);
}

// Arrays of 64 and 8 elements must paint at least 100 of the 123 rows of column 0, while 122 or
// 200 elements paint none of them.
TEST(Sonograph, CellsOfAColumn) {
  struct Case {
    int n;
    bool painted;
  } cases[] = {{64, true}, {8, true}, {122, false}, {200, false}};
  for (const Case& c : cases) {
    SonoDesk t;
    // Every element 0: colour 4 (dark green) of the defaults.
    t.Feed(std::vector<double>(static_cast<size_t>(c.n), 0.0));
    ASSERT_EQ(t.d[t.s].hasValue, 1);
    t.Tick(0.0);
    int green = 0;
    for (int row = 0; row <= 122; ++row) green += t.Pixel(0, row) == 0x00AA00u;
    if (c.painted) EXPECT_GE(green, 100) << c.n;
    else EXPECT_EQ(green, 0) << c.n;
  }
}

TEST(Sonograph, ScrollsOneColumnPerTimeStep) {
  SonoDesk t;
  t.Feed(std::vector<double>(8, 9.9));  // colour 7, brown
  // Speed 10: one column every 100 / 610 seconds.
  const double column = 100.0 / 610.0;
  // Each tick is just over one column period, so each moves the picture by exactly one column and
  // after two ticks the colour sits in columns 1 and 2.
  t.Tick(column * 1.01);
  t.Tick(column * 1.01);
  EXPECT_EQ(t.Pixel(1, 60), 0xB28200u);
  EXPECT_EQ(t.Pixel(2, 60), 0xB28200u);
  t.Feed(std::vector<double>(8, -9.9));  // colour 0, black
  t.Tick(column * 0.1);                  // no column yet: column 0 repainted
  EXPECT_EQ(t.Pixel(0, 60), 0x000000u);
  EXPECT_EQ(t.Pixel(1, 60), 0xB28200u);
}

TEST(Sonograph, ChannelUnderThePointer) {
  SonoDesk t;
  t.Feed(std::vector<double>(64, 0.0));
  char text[256];
  // PNT takes the row first: 250 + 61 is the bottom row of the picture and names channel 0, 250 -
  // 61 is the top row and channel 64, and 250 - 70 lies outside, so only the part's name is
  // returned.
  SonographRecorderDescribe(t.d.win(), t.s, 0, PNT{250 + 61, 380}, text, sizeof text);
  EXPECT_STREQ(text, "1) Sonograph Recorder    channel = 0");
  SonographRecorderDescribe(t.d.win(), t.s, 0, PNT{250 - 61, 380}, text, sizeof text);
  EXPECT_STREQ(text, "1) Sonograph Recorder    channel = 64");
  SonographRecorderDescribe(t.d.win(), t.s, 0, PNT{250 - 70, 380}, text, sizeof text);
  EXPECT_STREQ(text, "1) Sonograph Recorder ");
  // With a simulation time set, a point two columns inside the left edge also reports the seconds,
  // and the middle row reads channel 32 of 64.
  t.d.ws.simTime = 10.0;
  SonographRecorderDescribe(t.d.win(), t.s, 0, PNT{250, 400 - 61 + 2}, text, sizeof text);
  EXPECT_STREQ(text, "1) Sonograph Recorder   Seconds = 10, channel = 32");
  // Rows count down as channels rise: channel 0 maps to bottom row 122 and channel 64 to row 0.
  EXPECT_EQ(SonographRecorderChannelToRow(t.d[t.s], 0), 122);
  EXPECT_EQ(SonographRecorderChannelToRow(t.d[t.s], 64), 0);
}

// A spectrum from our FFT, painted column by column, shows the colours of
// the spectrum numpy computes for the same signal.
TEST(Sonograph, SpectrumColoursMatchNumpy) {
  SonoDesk t;
  constexpr int kN = 64;
  // RealFft works on a one-based buffer, so data[0] is unused and sample k goes into data[k + 1].
  std::vector<float> data(kN + 1, 0.0f);
  for (int k = 0; k < kN; ++k)
    data[static_cast<size_t>(k + 1)] = static_cast<float>(3.0 * std::sin(2 * M_PI * 5 * k / kN) +
                                                          1.5 * std::cos(2 * M_PI * 12 * k / kN) + 0.25 * k / kN);
  ASSERT_TRUE(RealFft(data.data(), kN, 1));
  std::vector<double> spectrum(kN / 2);
  // After the transform data[1] is the zero-frequency term, and bin j ≥ 1 is the pair data[2j +
  // 1], data[2j + 2]. Their length is the magnitude numpy's abs(rfft) gives for the first 32 bins.
  spectrum[0] = std::fabs(data[1]);
  for (int j = 1; j < kN / 2; ++j)
    spectrum[static_cast<size_t>(j)] = std::hypot(data[static_cast<size_t>(2 * j + 1)], data[static_cast<size_t>(2 * j + 2)]);
  const std::vector<double> oracle = vxtest::PythonNumbers(
      "import numpy as np\n"
      "k = np.arange(64)\n"
      "x = (3*np.sin(2*np.pi*5*k/64) + 1.5*np.cos(2*np.pi*12*k/64) + 0.25*k/64).astype(np.float32)\n"
      "print(' '.join(repr(float(v)) for v in np.abs(np.fft.rfft(x))[:32]))\n");
  ASSERT_EQ(oracle.size(), spectrum.size());
  Part& p = t.d[t.s];
  // The range runs from just below 0 to 100, so magnitudes from zero upwards fall inside it; any
  // that still fall outside are expected as paper.
  p.setting = 100.0;
  p.setting2 = -0.001;
  t.Feed(spectrum);
  t.Tick(0.0);
  // Each of the 32 channels gets 122 / 32 = 3.8125 rows. For e = 0 the middle row is 122 - 0.5 ×
  // 3.8125 ≈ 120.09, which truncates to 120.
  const double d = 122.0 / 32;
  for (int e = 0; e < 32; ++e) {
    EXPECT_NEAR(spectrum[static_cast<size_t>(e)], oracle[static_cast<size_t>(e)], 1e-3) << e;
    const int k = SonographRecorderColorIndex(p, oracle[static_cast<size_t>(e)]);
    // The middle row of the element's cell.
    const int row = static_cast<int>(122 - (e + 0.5) * d);
    const COLOR want = k < 0 ? Rgb(PaperColor) : Rgb(static_cast<COLOR>(p.colors[k]));
    EXPECT_EQ(t.Pixel(0, row), want) << "channel " << e;
  }
}

TEST(Sonograph, DialogOkStoresAndRemembersColours) {
  SonoDesk t;
  // Both limits at 5 disable OK, so the Enter key is refused. The bottom limit then becomes -1
  // before the other controls are set and OK (button 1) is pressed.
  xvt_test_script_dialog(SONOGRAPH_SETTINGS_RESOURCE, XvtDlgScript()
                                                          .Text(11, "5")
                                                          .Text(13, "5")  // equal limits: OK disabled
                                                          .Key(K_ENTER)
                                                          .Text(13, "-1")
                                                          .Choose(27, 2)
                                                          .Check(16, false)
                                                          .Choose(22, 1)
                                                          .Press(1));
  EXPECT_NE(SonographRecorderDialog(t.d.win(), t.s), 0);
  const Part& p = t.d[t.s];
  EXPECT_DOUBLE_EQ(p.setting, 5.0);
  EXPECT_DOUBLE_EQ(p.setting2, -1.0);
  // Choice 2 of control 27 is stored as three colours, the count also saved under
  // SONOGRAPH_COLORS.
  EXPECT_EQ(p.shorts[6], 3);
  EXPECT_EQ(p.shorts[2], 2);
  EXPECT_EQ(p.shorts[3], 1);
  const std::string saved = t.d.SavedSettings();
  EXPECT_TRUE(vxtest::HasLine(saved, "SONOGRAPH_COLORS = 3")) << saved;
  EXPECT_TRUE(vxtest::HasLine(saved, "SONOGRAPH_LABELS = 2"));
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  EXPECT_EQ(snap.title, "Sonograph Settings");
  EXPECT_TRUE(snap.Find(3)->visible);
  // With check box 16 cleared the picture is 123 wide, without the 50 extra columns the Create
  // test sees.
  int w = 0, h = 0;
  SonographRecorderPixmapSize(p, &w, &h);
  EXPECT_EQ(w, 123);
  // The colour list outlives the part: a new part starts with it.
  SonographDefaultColors()[2] = 0x00123456;
  SonographRecorderCreate(t.d.win(), 0);
  EXPECT_EQ(t.d[t.d.ws.partCount - 1].colors[2], 0x00123456);
}

TEST(Sonograph, Golden) {
  SonoDesk t;
  std::vector<double> v(16);
  for (int e = 0; e < 16; ++e) v[static_cast<size_t>(e)] = -9.5 + 19.0 * e / 15;
  t.Feed(v);
  SonographRecorderResetAll(t.d.win());
  // Each of the 40 frames shifts the sine pattern by 0.3 radians and ticks 0.1 s, building the
  // picture that is compared with the stored golden image.
  for (int k = 0; k < 40; ++k) {
    for (int e = 0; e < 16; ++e) v[static_cast<size_t>(e)] = 9.5 * std::sin(0.3 * k + 0.4 * e);
    t.Feed(v);
    t.Tick(0.1);
  }
  std::string why;
  EXPECT_TRUE(t.d.MatchesGolden(t.s, "sonograph", &why)) << why;
}
