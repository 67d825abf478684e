// The example circuits shipped in data/Circuits, one per family of parts:
// each is built here from the parts themselves (their Create slots, wires
// from terminal to terminal, the circuit rebuilt so that the file carries its
// links) and written through the circuit writer; scripts/make_examples runs
// these tests with VX_EXAMPLES_OUT set to write them into the repository.
// Each shipped file must equal what the build writes, and must load, run
// for some ticks without a message and give the values its parts promise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "astro/tide_files.h"
#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "circuit/folders.h"
#include "circuit/integrated_circuit.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "parts/control/constant.h"
#include "parts/files/files_parts.h"
#include "parts/logic/parts_fixture.h"
#include "support/part_symbols.h"
#include "support/settings.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"
#include "view2d/view2d.h"

namespace {

namespace fs = std::filesystem;

enum : int {
  kThreeDSphere = 3,
  kThreeDCube = 5,
  kThreeDRotate = 6,
  kConstant = 22,
  kDigitalMeter = 24,
  kAdder = 25,
  kMultiplier = 26,
  kIntegrator = 27,
  kXyPlotter = 28,
  kStripChart = 31,
  kLed = 37,
  kAndGate = 38,
  kOrGate = 39,
  kXorGate = 40,
  kPulseGenerator = 44,
  kSwitch = 49,
  kSubtract = 52,
  kSlider = 71,
  kSoundSynthesizer = 129,
  kBeaker = 73,
  kDivider = 82,
  kTideHeight = 203,
  kTwoDOval = 86,
  kTwoDRectangle = 87,
  kTwoDRotate = 89,
  kTwoDReference = 94,
  kThreeDReference = 107,
  kMoonPosition = 123,
  kArrayStatistics = 151,
  kArrayPlotter = 152,
  kTextDisplay = 163,
  kImageReader = 191,
  kImageDisplay = 192,
  kImageInvert = 212,
  kArrayConstant = 188,
  kStringLength = 238,
};

constexpr char kSquareIc[] = "Square.cct";
constexpr char kLogFile[] = "Example Log.txt";

class Examples;

struct Example {
  const char* file;
  void (*build)(Examples&);
  // Ticks of dt run after loading, then the check.
  int ticks;
  double dt;
  void (*check)(Examples&);
};

class Examples : public vxtest::PartsTest, public ::testing::WithParamInterface<Example> {
 public:
  using PartsTest::P;
  using PartsTest::Tick;
  using PartsTest::win;
  int Make(int type, int x, int y) {
    if (type == kSlider) xvt_test_script_next_dialog(XvtDlgScript().Key(K_ENTER));
    const int k = Place(type, x, y);
    EXPECT_GE(k, 0) << PartTypeSymbols[type];
    return k;
  }
  int Const(double v, int x, int y, const char* name = "") {
    const int k = ConstantAt(v, x, y);
    std::snprintf(P(k).name, sizeof P(k).name, "%s", name);
    ConstantLayout(win, k);
    return k;
  }
  int ArrayText(const char* text, int x, int y) {
    const int k = Make(kArrayConstant, x, y);
    std::snprintf(P(k).text2, sizeof P(k).text2, "%s", text);
    PartClassOf(kArrayConstant).Layout(win, k);
    return k;
  }
  int Logger(const char* file, int inputs, int x, int y) {
    const int k = DataLoggerCreateNamed(win, file, "", 0);
    EXPECT_GE(k, 0);
    Part& p = P(k);
    p.terminalCount = inputs + 3;
    for (int t = 0; t < p.terminalCount; ++t) p.term[t].isInput = 1;
    p.multiplier = 4.0;  // 3 places
    p.x[0] = x;
    p.y[0] = y;
    PartClassOf(p.type).Layout(win, k);
    return k;
  }
  int Ic(const char* file, int x, int y) {
    EXPECT_TRUE(CreateIntegratedCircuitPart(win, file, false, IC_NORMAL));
    const int k = count() - 1;
    P(k).x[0] = x;
    P(k).y[0] = y;
    PartClassOf(P(k).type).Layout(win, k);
    return k;
  }
  void W(int from, int fromPin, int to, int toPin) { Wire(from, fromPin, to, toPin); }
  // The centre of a terminal, where a wire to it ends.
  PNT Pin(int part, int pin) { return TerminalCentre(P(part), pin); }
  // A wire with corners at the given canvas points, so that it runs around
  // the parts between its ends.
  void W(int from, int fromPin, int to, int toPin, std::initializer_list<std::pair<int, int>> corners) {
    const int w = Wire(from, fromPin, to, toPin);
    Part& p = P(w);
    const int endX = p.x[1], endY = p.y[1];
    int k = 1;
    for (const auto& [cx, cy] : corners) {
      p.x[k] = cx;
      p.y[k] = cy;
      ++k;
    }
    p.x[k] = endX;
    p.y[k] = endY;
    p.pointCount = k + 1;
    PartClassOf(p.type).Layout(win, w);
  }
  // The first part of the type, nth counted from 0.
  int Find(int type, int nth = 0) {
    for (int i = 0; i < count(); ++i)
      if (P(i).type == type && nth-- == 0) return i;
    ADD_FAILURE() << "no part of type " << type;
    return 0;
  }
  double In(int type, int nth = 0, int pin = 0) { return P(Find(type, nth)).term[pin].value; }
  double OutOf(int type, int nth, int pin) { return Out(Find(type, nth), pin); }

  // Every point of the shape's orbit about the origin of its 2D View, its
  // distance from the origin (input X) and half its size (100 when not
  // wired), lies inside the view that Open All 2D Views opens.
  void ExpectOrbitInView(int type) {
    const int shape = Find(type);
    auto input = [&](int pin, double unwired) {
      const double v = P(shape).term[pin].value;
      return P(shape).term[pin].driven && v != NOVALUE ? v : unwired;
    };
    const double reach = std::abs(input(3, 0.0)) + std::max(input(5, 100.0), input(6, 100.0)) / 2;
    View2DSettings fromFile{};
    Open2DViewsForParts(win, View2DSettingsFromFile(&ws, &fromFile) ? &fromFile : nullptr);
    const int n = View2DNumberOf(P(shape));
    ASSERT_GE(n, 0);
    ASSERT_NE(ws.views2d[n], nullptr);
    const View2DWindow& v = *View2DRecord(ws.views2d[n]);
    EXPECT_LE(reach, std::min(v.clientWidth, v.clientHeight) / 2.0)
        << "the orbit leaves the " << v.clientWidth << " x " << v.clientHeight << " view";
    Close2DViews(win);
  }

  void SetUp() override {
    PartsTest::SetUp();
    ASSERT_TRUE(InitDirectories());
    // Sound goes into a file of raw samples (44,100 16-bit samples a second).
    SettingsSetString("SOUND_DEVICE", "file:'played.raw',raw");
    // The example picture and the tide stations, as the run command copies
    // them.
    fs::copy_file(vxtest::SourceDir() / "data" / "Sunset.jpg", fs::current_path() / "Sunset.jpg",
                  fs::copy_options::overwrite_existing);
    fs::copy(vxtest::SourceDir() / "data" / "TideData", fs::current_path() / "TideData",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    TideListsForget();
    // The integrated circuit of the examples, as the lessons ship it.
    const fs::path circuits = FolderPath(FOLDER_CIRCUITS);
    fs::create_directories(circuits);
    fs::copy_file(Shipped(kSquareIc), circuits / kSquareIc, fs::copy_options::overwrite_existing);
  }
  void TearDown() override {
    TideListsForget();  // the stations of this test's folder
    PartsTest::TearDown();
  }
  static fs::path Shipped(const std::string& file) { return vxtest::SourceDir() / "data" / "Circuits" / file; }

  // Builds the example and writes it to path.
  void Write(const Example& e, const fs::path& path) {
    ws.openWorkspaceOption = 1;  // a window opening the file shows it
    ws.twoDViewCoordinates = 1;
    e.build(*this);
    for (int i = 0; i < count(); ++i) P(i).version = static_cast<uint32_t>(PartTypeVersion(P(i).type));
    Rebuild();
    ASSERT_TRUE(WriteCircuitFile(path.string().c_str(), &ws));
    for (int i = 0; i < count(); ++i) FreePartResources(ws.parts, i);
    Clear();
  }
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ---- The examples --------------------------------------------------------

const Example kExamples[] = {
    {"Logic Half Adder.cct",
     [](Examples& x) {
       const int a = x.Const(5.0, 80, 100, "A ");
       const int b = x.Const(0.0, 80, 260, "B ");
       const int sum = x.Make(kXorGate, 260, 120);
       const int carry = x.Make(kAndGate, 260, 260);
       const int either = x.Make(kOrGate, 260, 380);
       const int ledSum = x.Make(kLed, 420, 120);
       const int ledCarry = x.Make(kLed, 420, 260);
       const int ledEither = x.Make(kLed, 420, 380);
       for (int g : {sum, carry, either}) {
         x.W(a, 0, g, 0);
         x.W(b, 0, g, 1);
       }
       x.W(sum, 2, ledSum, 0);
       x.W(carry, 2, ledCarry, 0);
       x.W(either, 2, ledEither, 0);
     },
     3, 0.01,
     [](Examples& x) {
       // 1 + 0: sum true, carry false, and the OR true.
       EXPECT_GT(x.In(kLed, 0), 2.0);
       EXPECT_LT(x.In(kLed, 1), 2.0);
       EXPECT_GT(x.In(kLed, 2), 2.0);
     }},
    {"Arithmetic.cct",
     [](Examples& x) {
       const int a = x.Const(6.0, 80, 120, "a ");
       const int b = x.Const(4.0, 80, 300, "b ");
       const int ops[] = {x.Make(kAdder, 260, 80), x.Make(kSubtract, 260, 180), x.Make(kMultiplier, 260, 280),
                          x.Make(kDivider, 260, 380)};
       int y = 80;
       for (int op : ops) {
         x.W(a, 0, op, 0);
         x.W(b, 0, op, 1);
         x.W(op, 2, x.Make(kDigitalMeter, 430, y), 0);
         y += 100;
       }
     },
     2, 0.01,
     [](Examples& x) {
       const double expected[] = {10.0, 2.0, 24.0, 1.5};
       for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(x.In(kDigitalMeter, k), expected[k]) << k;
     }},
    {"Operator Inputs.cct",
     [](Examples& x) {
       const int slider = x.Make(kSlider, 100, 120);
       const int sw = x.Make(kSwitch, 100, 300);
       x.W(slider, 0, x.Make(kDigitalMeter, 360, 120), 0);
       x.W(sw, 0, x.Make(kLed, 360, 300), 0);
     },
     2, 0.01,
     [](Examples& x) {
       EXPECT_DOUBLE_EQ(x.In(kDigitalMeter), x.OutOf(kSlider, 0, 0));
       EXPECT_DOUBLE_EQ(x.In(kLed), x.OutOf(kSwitch, 0, 0));
     }},
    {"Meters And Charts.cct",
     [](Examples& x) {
       // A constant speed integrated into a ramp, on a meter and a chart,
       // and a circle drawn by two integrators on the X Y Plotter.
       const int speed = x.Const(2.0, 60, 80, "Speed ");
       const int ramp = x.Make(kIntegrator, 220, 80);
       x.W(speed, 0, ramp, 0);
       x.W(ramp, 4, x.Make(kDigitalMeter, 420, 60), 0);
       x.W(ramp, 4, x.Make(kStripChart, 420, 200), 0);
       // The circle: the cosine integrates minus the sine, the sine the
       // cosine; the cosine starts at 1.
       const int start = x.Const(1.0, 100, 280, "Start ");
       const int cosine = x.Make(kIntegrator, 240, 330);
       const int sine = x.Make(kIntegrator, 440, 330);
       x.W(start, 0, cosine, 2);
       x.W(cosine, 4, sine, 0);
       const PNT sineOut = x.Pin(sine, 4), minus = x.Pin(cosine, 1);
       x.W(sine, 4, cosine, 1, {{sineOut.h + 25, sineOut.v}, {sineOut.h + 25, 420}, {170, 420}, {170, minus.v}});
       const int plotter = x.Make(kXyPlotter, 760, 380);
       x.P(plotter).setting = x.P(plotter).setting2 = 1.5;  // the circle's scale
       const PNT cosineOut = x.Pin(cosine, 4), across = x.Pin(plotter, 1), up = x.Pin(plotter, 0);
       x.W(cosine, 4, plotter, 1, {{cosineOut.h + 25, cosineOut.v}, {cosineOut.h + 25, 490}, {across.h, 490}});
       x.W(sine, 4, plotter, 0, {{sineOut.h + 25, sineOut.v}, {sineOut.h + 25, up.v}});
     },
     500, 0.001,
     [](Examples& x) {
       EXPECT_NEAR(x.In(kDigitalMeter), 1.0, 0.01);  // 2 per second for half a second
       const double c = x.OutOf(kIntegrator, 1, 4), s = x.OutOf(kIntegrator, 2, 4);
       EXPECT_NEAR(c, std::cos(0.5), 0.01);
       EXPECT_NEAR(s, std::sin(0.5), 0.01);
       EXPECT_DOUBLE_EQ(x.In(kXyPlotter, 0, 1), c);
       EXPECT_DOUBLE_EQ(x.In(kXyPlotter, 0, 0), s);
     }},
    {"Array Statistics.cct",
     [](Examples& x) {
       // The array goes up from its terminal and comes to each reader's
       // terminal, under the reader, from below.
       const int values = x.ArrayText("[3,1,4,1,5,9,2,6]", 120, 120);
       const PNT out = x.Pin(values, 0);
       auto from = [&](int to) {
         const PNT in = x.Pin(to, 0);
         x.W(values, 0, to, 0, {{out.h, out.v - 40}, {240, out.v - 40}, {240, in.v + 15}, {in.h, in.v + 15}});
       };
       for (int k = 0; k < 2; ++k) {
         const int stat = x.Make(kArrayStatistics, 340, 80 + 130 * k);
         x.P(stat).choice = k;   // Sum, then Mean
         x.P(stat).choice2 = 0;  // of the first parameter
         from(stat);
         x.W(stat, 1, x.Make(kDigitalMeter, 540, 80 + 130 * k), 0);
       }
       // Connected Dots: eight lone dots on the grid look like an empty plot.
       const int plot = x.Make(kArrayPlotter, 340, 380);
       x.P(plot).shorts[0] = 2;
       from(plot);
     },
     2, 0.01,
     [](Examples& x) {
       EXPECT_DOUBLE_EQ(x.In(kDigitalMeter, 0), 31.0);
       EXPECT_DOUBLE_EQ(x.In(kDigitalMeter, 1), 31.0 / 8.0);
     }},
    {"String Length.cct",
     [](Examples& x) {
       // The length of each text of the array, summed.
       const int text = x.ArrayText("Hello, circuit!", 120, 120);
       const int length = x.Make(kStringLength, 340, 160);
       const PNT out = x.Pin(text, 0), in = x.Pin(length, 1);
       x.W(text, 0, length, 1, {{out.h, out.v - 40}, {260, out.v - 40}, {260, in.v + 15}, {in.h, in.v + 15}});
       const int sum = x.Make(kArrayStatistics, 560, 120);
       x.P(sum).choice = 0;
       x.P(sum).choice2 = 0;
       const PNT lengths = x.Pin(length, 0), add = x.Pin(sum, 0);
       x.W(length, 0, sum, 0, {{lengths.h, lengths.v - 25}, {450, lengths.v - 25}, {450, add.v + 15}, {add.h, add.v + 15}});
       x.W(sum, 1, x.Make(kDigitalMeter, 760, 120), 0);
       const int display = x.Make(kTextDisplay, 340, 320);
       x.P(display).choice = 2;  // 120 pixels wide: room for the whole text
       PartClassOf(kTextDisplay).Layout(x.win, display);
       const PNT show = x.Pin(display, 0);
       x.W(text, 0, display, 0, {{out.h, out.v - 40}, {30, out.v - 40}, {30, show.v}});
     },
     2, 0.01, [](Examples& x) { EXPECT_DOUBLE_EQ(x.In(kDigitalMeter), 15.0); }},
    {"Data Logger.cct",
     [](Examples& x) {
       // The time and its square logged twice a second: a square wave of
       // period 0.5 s on Write Data. At the start the file is emptied and
       // gets its header line (Rewind File, then Write Header, rise at once).
       const int one = x.Const(1.0, 60, 100, "One per second ");
       const int time = x.Make(kIntegrator, 240, 100);
       x.W(one, 0, time, 0);
       const int logger = x.Logger(kLogFile, 2, 640, 220);
       std::snprintf(x.P(logger).text2, sizeof x.P(logger).text2, "%s", "\tTime\tSquare");
       PartClassOf(x.P(logger).type).Layout(x.win, logger);
       const PNT t = x.Pin(time, 4);
       x.W(time, 4, logger, 0, {{560, t.v}, {560, x.Pin(logger, 0).v}});
       const int square = x.Make(kMultiplier, 470, 204);
       for (int pin : {0, 1}) x.W(time, 4, square, pin, {{300, t.v}, {300, x.Pin(square, pin).v}});
       x.W(square, 2, logger, 1);
       const int clock = x.Make(kPulseGenerator, 400, 330);
       x.P(clock).choice = 1;   // square wave
       x.P(clock).choice2 = 1;  // the input is the period
       x.W(x.Const(0.5, 240, 330, "Period "), 0, clock, 0);
       const PNT wave = x.Pin(clock, 1);
       x.W(clock, 1, logger, 3, {{540, wave.v}, {540, x.Pin(logger, 3).v}});  // Write Data
       const int start = x.Const(5.0, 240, 440, "Start ");
       const PNT go = x.Pin(start, 0);
       for (int pin : {2, 4})  // Write Header, Rewind File
         x.W(start, 0, logger, pin, {{520, go.v}, {520, x.Pin(logger, pin).v}});
     },
     41, 0.05,
     [](Examples&) {
       // Two seconds: the header, then a line every half second.
       std::istringstream lines(ReadAll(kLogFile));
       std::string line;
       ASSERT_TRUE(std::getline(lines, line));
       EXPECT_EQ(line, "Time\tSquare");
       std::vector<double> times;
       while (std::getline(lines, line)) {
         double t = 0.0, t2 = 0.0;
         ASSERT_EQ(std::sscanf(line.c_str(), "%lf\t%lf", &t, &t2), 2) << line;
         EXPECT_NEAR(t2, t * t, 0.002) << line;
         times.push_back(t);
       }
       ASSERT_GE(times.size(), 4u);
       for (size_t k = 1; k < times.size(); ++k) EXPECT_NEAR(times[k] - times[k - 1], 0.5, 0.06) << k;
       // Building, opening and running it rewound the log each time: still
       // one file.
       EXPECT_FALSE(fs::exists(std::string(kLogFile) + ".1"));
     }},
    {"Image Negative.cct",
     [](Examples& x) {
       // Sunset.jpg read when the Constant's 5 arrives, turned into its
       // negative and shown; the mean red level of each.
       // Each image leaves its part at the top and reaches its readers'
       // terminals, under them, from below.
       const int reader = x.Make(kImageReader, 260, 120);
       std::snprintf(x.P(reader).text2, sizeof x.P(reader).text2, "%s", "Sunset");
       PartClassOf(kImageReader).Layout(x.win, reader);
       x.W(x.Const(5.0, 60, 100, "Read "), 0, reader, 0);
       auto route = [&](int from, int pin, int to, int toPin, int lane, int top) {
         const PNT a = x.Pin(from, pin), b = x.Pin(to, toPin);
         x.W(from, pin, to, toPin, {{a.h, top}, {lane, top}, {lane, b.v + 15}, {b.h, b.v + 15}});
       };
       const int negative = x.Make(kImageInvert, 480, 120);
       route(reader, 2, negative, 0, 380, 50);
       const int display = x.Make(kImageDisplay, 720, 120);
       route(negative, 1, display, 0, 600, 60);
       for (int k = 0; k < 2; ++k) {
         const int mean = x.Make(kArrayStatistics, 480, 320 + 130 * k);
         x.P(mean).choice = 1;   // Mean
         x.P(mean).choice2 = 0;  // red
         if (k == 0) route(reader, 2, mean, 0, 380, 50);
         else route(negative, 1, mean, 0, 590, 60);
         x.W(mean, 1, x.Make(kDigitalMeter, 720, 320 + 130 * k), 0);
       }
     },
     2, 0.01,
     [](Examples& x) {
       EXPECT_EQ(vxtest::Cells(x.OutOf(kImageReader, 0, 2)).size(), 96u * 64u);  // pixels of three channels
       const double red = x.In(kDigitalMeter, 0), negative = x.In(kDigitalMeter, 1);
       EXPECT_GT(red, 20.0);
       EXPECT_LT(red, 235.0);
       EXPECT_NEAR(red + negative, 255.0, 1e-9);
     }},
    {"Moving Shapes In 2D View.cct",
     [](Examples& x) {
       // Both shapes hang on a 2D Rotate whose angle grows by one radian a
       // second: the oval, 120 units out along X, circles the view's
       // origin, and the flat rectangle turns about it.
       const int rate = x.Const(1.0, 60, 100, "Turn rate ");
       const int angle = x.Make(kIntegrator, 220, 100);
       x.W(rate, 0, angle, 0);
       const int turn = x.Make(kTwoDRotate, 400, 260);
       x.W(angle, 4, turn, 0);
       const int origin = x.Make(kTwoDReference, 400, 400);
       x.W(origin, 0, turn, 1);
       const int oval = x.Make(kTwoDOval, 640, 140);
       x.W(x.Const(80.0, 400, 60, "Radius "), 0, oval, 3);  // X
       const int size = x.Const(40.0, 400, 160, "Oval size ");
       x.W(size, 0, oval, 5);  // Width
       x.W(size, 0, oval, 6);  // Height
       const int bar = x.Make(kTwoDRectangle, 640, 420);
       x.W(x.Const(30.0, 400, 520, "Bar height "), 0, bar, 6);  // Height
       // The turned coordinates reach each shape's bottom terminal from below.
       const PNT out = x.Pin(turn, 2);
       for (const int shape : {oval, bar}) {
         const PNT in = x.Pin(shape, 8);
         x.W(turn, 2, shape, 8, {{out.h, out.v - 20}, {540, out.v - 20}, {540, in.v + 20}, {in.h, in.v + 20}});
       }
     },
     100, 0.01,
     [](Examples& x) {
       // One second: the transform turned by one radian.
       const std::vector<double> m = vxtest::Cells(x.In(kTwoDOval, 0, 8));
       ASSERT_EQ(m.size(), 9u);
       EXPECT_NEAR(m[0], std::cos(1.0), 0.02);
       EXPECT_NEAR(m[3], std::sin(1.0), 0.02);
       EXPECT_DOUBLE_EQ(x.In(kTwoDOval, 0, 3), 80.0);
       EXPECT_EQ(x.In(kTwoDRectangle, 0, 8), x.In(kTwoDOval, 0, 8));
       // The whole orbit of the oval (its distance from the origin and half
       // its size, 100 when not wired) lies inside the view that opens.
       x.ExpectOrbitInView(kTwoDOval);
       EXPECT_TRUE(x.P(x.Find(kTwoDOval)).hasValue && x.P(x.Find(kTwoDRectangle)).hasValue);
     }},
    {"Moving Solids In 3D View.cct",
     [](Examples& x) {
       // A 3D Rotate about the Y axis whose angle grows by one radian a
       // second: the sphere, 150 units out along X, circles the cube, which
       // turns in its place.
       const int rate = x.Const(1.0, 60, 100, "Turn rate ");
       const int angle = x.Make(kIntegrator, 220, 100);
       x.W(rate, 0, angle, 0);
       const int turn = x.Make(kThreeDRotate, 400, 260);
       x.P(turn).choice = 1;  // Y axis
       x.W(angle, 4, turn, 0);
       const int origin = x.Make(kThreeDReference, 400, 400);
       x.W(origin, 0, turn, 1);
       const int sphere = x.Make(kThreeDSphere, 640, 160);
       x.W(x.Const(150.0, 400, 60, "Orbit "), 0, sphere, 1);  // X
       const int size = x.Const(50.0, 400, 140, "Size ");
       for (int pin : {4, 5, 6}) x.W(size, 0, sphere, pin);  // Width, Height, Depth
       const int cube = x.Make(kThreeDCube, 640, 440);
       // The turned coordinates reach each solid's bottom terminal from below.
       const PNT out = x.Pin(turn, 2);
       for (const int solid : {sphere, cube}) {
         const PNT in = x.Pin(solid, 7);
         x.W(turn, 2, solid, 7, {{out.h, out.v - 20}, {540, out.v - 20}, {540, in.v + 20}, {in.h, in.v + 20}});
       }
     },
     50, 0.01,
     [](Examples& x) {
       // Half a second: the transform turned by half a radian about Y.
       const std::vector<double> m = vxtest::Cells(x.In(kThreeDSphere, 0, 7));
       ASSERT_EQ(m.size(), 16u);
       EXPECT_NEAR(m[0], std::cos(0.5), 0.02);
       EXPECT_NEAR(m[2], std::sin(0.5), 0.02);
       EXPECT_DOUBLE_EQ(x.In(kThreeDSphere, 0, 1), 150.0);
       EXPECT_EQ(x.In(kThreeDCube, 0, 7), x.In(kThreeDSphere, 0, 7));
       EXPECT_TRUE(x.P(x.Find(kThreeDSphere)).hasValue && x.P(x.Find(kThreeDCube)).hasValue);
     }},
    {"Water Beaker.cct",
     [](Examples& x) {
       const int heat = x.Const(5.0, 80, 120, "Heat ");
       const int beaker = x.Make(kBeaker, 320, 160);
       x.W(heat, 0, beaker, 1);  // Heater
       x.W(beaker, 2, x.Make(kDigitalMeter, 560, 160), 0);
     },
     200, 0.05,
     [](Examples& x) {
       // The hot plate warms the water above the room's 25 degrees.
       EXPECT_GT(x.In(kDigitalMeter), 25.0);
       EXPECT_LT(x.In(kDigitalMeter), 100.0);
     }},
    {"Moon Position.cct",
     [](Examples& x) {
       const int day = x.Const(2451545.0, 80, 120, "Julian Day ");  // J2000.0
       const int sun = x.Make(kMoonPosition, 320, 120);
       x.W(day, 0, sun, 0);
       // Named meters, the distance in six digits: 402,450 km fits them.
       const char* const names[3] = {"Latitude (rad) ", "Longitude (rad) ", "Distance (km) "};
       for (int k = 0; k < 3; ++k) {
         const int meter = x.Make(kDigitalMeter, 600, 60 + 90 * k);
         std::snprintf(x.P(meter).name, sizeof x.P(meter).name, "%s", names[k]);
         if (k == 2) x.P(meter).choice = 6;
         PartClassOf(kDigitalMeter).Layout(x.win, meter);
         x.W(sun, 1 + k, meter, 0);
       }
     },
     2, 0.01,
     [](Examples& x) {
       // The Moon at J2000.0: ecliptic latitude 5.17 and longitude 223.32
       // degrees, 402,450 km away (radians and km, the part's defaults).
       constexpr double kDeg = 3.141592653589793 / 180.0;
       EXPECT_NEAR(x.In(kDigitalMeter, 0), 5.17 * kDeg, 0.01 * kDeg);
       EXPECT_NEAR(x.In(kDigitalMeter, 1), 223.32 * kDeg, 0.01 * kDeg);
       EXPECT_NEAR(x.In(kDigitalMeter, 2), 402450.0, 100.0);
     }},
    {"Sound Synthesizer.cct",
     [](Examples& x) {
       // A tone of 440 Hz for a tenth of a second, played each time the
       // square wave of the Pulse Generator rises: twice a second.
       const int rate = x.Const(2.0, 60, 60, "Beeps a second ");
       const int trigger = x.Make(kPulseGenerator, 240, 60);
       x.P(trigger).choice = 1;   // Square Wave
       x.P(trigger).choice2 = 0;  // its input is the rate
       x.W(rate, 0, trigger, 0);
       const int synth = x.Make(kSoundSynthesizer, 460, 200);
       x.W(trigger, 1, synth, 0);
       x.W(x.Const(440.0, 220, 200, "Pitch "), 0, synth, 1);
       x.W(x.Const(5.0, 220, 300, "Amplitude "), 0, synth, 2);
       x.W(x.Const(0.1, 220, 400, "Duration "), 0, synth, 3);
     },
     30, 0.01,
     [](Examples& x) {
       const std::string raw = ReadAll("played.raw");
       ASSERT_EQ(raw.size(), 2u * 4410u);
       std::vector<int16_t> s(raw.size() / 2);
       std::memcpy(s.data(), raw.data(), raw.size());
       int peak = 0, crossings = 0;
       for (size_t k = 0; k < s.size(); ++k) {
         peak = std::max(peak, std::abs(static_cast<int>(s[k])));
         if (k > 0 && (s[k - 1] < 0) != (s[k] < 0)) ++crossings;
       }
       EXPECT_GT(peak, 1000);
       // 44 periods of 440 Hz in 0.1 s cross zero about 88 times.
       EXPECT_NEAR(crossings, 88, 4);
       // The trigger rises again and again, not once per Run: one more
       // second holds two rises.
       int rises = 0;
       double before = x.In(kSoundSynthesizer, 0, 0);
       for (int k = 0; k < 100; ++k) {
         x.Tick(0.01, 1);
         const double now = x.In(kSoundSynthesizer, 0, 0);
         rises += before <= 2.0 && now > 2.0;
         before = now;
       }
       EXPECT_EQ(rises, 2);
     }},
    {"Tide Height.cct",
     [](Examples& x) {
       // The tide of 13 December 2026 at the first Alaska station, its
       // 5-minute heights plotted, and the day's highest water.
       const int tide = x.Make(kTideHeight, 320, 200);
       x.W(x.Const(2026.0, 80, 120, "Year "), 0, tide, 0);
       x.W(x.Const(12.0, 80, 220, "Month "), 0, tide, 1);
       x.W(x.Const(13.0, 80, 320, "Day "), 0, tide, 2);
       x.W(tide, 3, x.Make(kDigitalMeter, 560, 60), 0);
       x.W(tide, 4, x.Make(kDigitalMeter, 560, 140), 0);
       const int high = x.Make(kArrayStatistics, 560, 240);
       x.P(high).choice = 3;  // Maximum Value
       x.P(high).choice2 = 0;
       // The heights reach each reader's terminal, under it, from below.
       auto heightsTo = [&](int to) {
         const PNT a = x.Pin(tide, 5), b = x.Pin(to, 0);
         x.W(tide, 5, to, 0, {{a.h + 20, a.v}, {a.h + 20, b.v + 15}, {b.h, b.v + 15}});
       };
       heightsTo(high);
       x.W(high, 1, x.Make(kDigitalMeter, 760, 240), 0);
       heightsTo(x.Make(kArrayPlotter, 560, 400));
     },
     2, 0.01,
     [](Examples& x) {
       const double heights = x.OutOf(kTideHeight, 0, 5);
       EXPECT_EQ(vxtest::Cells(heights).size(), 288u);  // every 5 minutes
       // Station 9450251, Windy Cove entrance: 55 deg 2.1' N, 133 deg 1.4' W.
       EXPECT_NEAR(x.In(kDigitalMeter, 0), 55.035, 0.001);
       EXPECT_NEAR(x.In(kDigitalMeter, 1), -133.023, 0.001);
       const std::vector<double> h = vxtest::Cells(heights);
       EXPECT_DOUBLE_EQ(x.In(kDigitalMeter, 2), *std::max_element(h.begin(), h.end()));
       EXPECT_GT(x.In(kDigitalMeter, 2) - *std::min_element(h.begin(), h.end()), 5.0);  // feet of range
     }},
    {"Squares By An Integrated Circuit.cct",
     [](Examples& x) {
       const int v = x.Const(4.0, 80, 120, "x ");
       const int ic = x.Ic(kSquareIc, 300, 120);
       x.W(v, 0, ic, 0);
       x.W(ic, 1, x.Make(kDigitalMeter, 500, 120), 0);
     },
     2, 0.01, [](Examples& x) { EXPECT_DOUBLE_EQ(x.In(kDigitalMeter), 16.0); }},
};

TEST_P(Examples, ShippedFileIsCurrentLoadsAndRuns) {
  const Example& e = GetParam();
  const fs::path built = fs::current_path() / e.file;
  Write(e, built);
  if (HasFatalFailure()) return;
  if (const char* out = std::getenv("VX_EXAMPLES_OUT")) {
    fs::create_directories(out);
    fs::copy_file(built, fs::path(out) / e.file, fs::copy_options::overwrite_existing);
  }
  const fs::path shipped = Shipped(e.file);
  ASSERT_TRUE(fs::exists(shipped)) << shipped;
  EXPECT_EQ(ReadAll(built), ReadAll(shipped)) << "data/Circuits is out of date: run scripts/make_examples";

  ASSERT_TRUE(OpenCircuitFile(shipped.string().c_str(), &ws.parts, &ws.partCount, &ws.capacity, &ws, 0, 0,
                              nullptr, 0, 0));
  EXPECT_EQ(ws.openWorkspaceOption, 1);
  for (int i = 0; i < count(); ++i) PartClassOf(P(i).type).Layout(win, i);
  NotePartLinksChanged();
  xvt_test_clear_messages();
  Run();
  Tick(e.dt, e.ticks);
  e.check(*this);
  for (const XvtTestMessage& m : xvt_test_messages()) ADD_FAILURE() << "message: " << m.text;
  for (int i = 0; i < count(); ++i) FreePartResources(ws.parts, i);
}

std::string ExampleName(const ::testing::TestParamInfo<Example>& info) {
  std::string name;
  for (const char* c = info.param.file; *c && *c != '.'; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, Examples, ::testing::ValuesIn(kExamples), ExampleName);

}  // namespace
