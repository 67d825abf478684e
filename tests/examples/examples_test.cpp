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
#include <sstream>
#include <string>
#include <vector>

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

namespace {

namespace fs = std::filesystem;

enum : int {
  kThreeDSphere = 3,
  kThreeDCube = 5,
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
  kSwitch = 49,
  kSubtract = 52,
  kSlider = 71,
  kSoundSynthesizer = 129,
  kBeaker = 73,
  kDivider = 82,
  kTideHeight = 203,
  kTwoDOval = 86,
  kTwoDRectangle = 87,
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
  // The first part of the type, nth counted from 0.
  int Find(int type, int nth = 0) {
    for (int i = 0; i < count(); ++i)
      if (P(i).type == type && nth-- == 0) return i;
    ADD_FAILURE() << "no part of type " << type;
    return 0;
  }
  double In(int type, int nth = 0, int pin = 0) { return P(Find(type, nth)).term[pin].value; }
  double OutOf(int type, int nth, int pin) { return Out(Find(type, nth), pin); }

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
    // The integrated circuit of the examples, as the lessons ship it.
    const fs::path circuits = FolderPath(FOLDER_CIRCUITS);
    fs::create_directories(circuits);
    fs::copy_file(Shipped(kSquareIc), circuits / kSquareIc, fs::copy_options::overwrite_existing);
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
       const int start = x.Const(1.0, 60, 330, "Start ");
       const int minus = x.Const(-1.0, 60, 470, "Minus one ");
       const int cosine = x.Make(kIntegrator, 220, 330);
       const int sine = x.Make(kIntegrator, 220, 470);
       const int negate = x.Make(kMultiplier, 140, 560);
       x.W(start, 0, cosine, 2);
       x.W(sine, 4, cosine, 0);
       x.W(cosine, 4, negate, 0);
       x.W(minus, 0, negate, 1);
       x.W(negate, 2, sine, 0);
       const int plotter = x.Make(kXyPlotter, 460, 420);
       x.W(cosine, 4, plotter, 0);
       x.W(sine, 4, plotter, 1);
     },
     500, 0.001,
     [](Examples& x) {
       EXPECT_NEAR(x.In(kDigitalMeter), 1.0, 0.01);  // 2 per second for half a second
       const double c = x.OutOf(kIntegrator, 1, 4), s = x.OutOf(kIntegrator, 2, 4);
       EXPECT_NEAR(c, std::cos(0.5), 0.01);
       EXPECT_NEAR(s, -std::sin(0.5), 0.01);
       EXPECT_DOUBLE_EQ(x.In(kXyPlotter, 0, 0), c);
     }},
    {"Array Statistics.cct",
     [](Examples& x) {
       const int values = x.ArrayText("[3,1,4,1,5,9,2,6]", 120, 120);
       for (int k = 0; k < 2; ++k) {
         const int stat = x.Make(kArrayStatistics, 340, 80 + 130 * k);
         x.P(stat).choice = k;   // Sum, then Mean
         x.P(stat).choice2 = 0;  // of the first parameter
         x.W(values, 0, stat, 0);
         x.W(stat, 1, x.Make(kDigitalMeter, 540, 80 + 130 * k), 0);
       }
       x.W(values, 0, x.Make(kArrayPlotter, 340, 380), 0);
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
       const int length = x.Make(kStringLength, 340, 120);
       x.W(text, 0, length, 1);
       const int sum = x.Make(kArrayStatistics, 540, 120);
       x.P(sum).choice = 0;
       x.P(sum).choice2 = 0;
       x.W(length, 0, sum, 0);
       x.W(sum, 1, x.Make(kDigitalMeter, 740, 120), 0);
       x.W(text, 0, x.Make(kTextDisplay, 340, 300), 0);
     },
     2, 0.01, [](Examples& x) { EXPECT_DOUBLE_EQ(x.In(kDigitalMeter), 15.0); }},
    {"Data Logger.cct",
     [](Examples& x) {
       // A ramp logged once: the write strobe rises above 2 at 0.05 s.
       const int speed = x.Const(10.0, 60, 80, "Rate ");
       const int ramp = x.Make(kIntegrator, 220, 80);
       x.W(speed, 0, ramp, 0);
       const int logger = x.Logger(kLogFile, 1, 480, 200);
       x.W(ramp, 4, logger, 0);
       const int one = x.Const(100.0, 60, 300, "Strobe rate ");
       const int strobe = x.Make(kIntegrator, 220, 300);
       x.W(one, 0, strobe, 0);
       x.W(strobe, 4, logger, 2);  // Write Data
     },
     10, 0.01,
     [](Examples&) {
       const std::string text = ReadAll(kLogFile);
       // One line: the ramp (10 per second) when the strobe (100 per
       // second) rose past 2, in the tick of 0.02 s or the next.
       double v = 0.0;
       ASSERT_EQ(std::sscanf(text.c_str(), "%lf", &v), 1) << text;
       EXPECT_GE(v, 0.2 - 1e-9);
       EXPECT_LE(v, 0.3 + 1e-9);
       EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
     }},
    {"Image Negative.cct",
     [](Examples& x) {
       // Sunset.jpg read when the Constant's 5 arrives, turned into its
       // negative and shown; the mean red level of each.
       const int reader = x.Make(kImageReader, 260, 120);
       std::snprintf(x.P(reader).text2, sizeof x.P(reader).text2, "%s", "Sunset");
       PartClassOf(kImageReader).Layout(x.win, reader);
       x.W(x.Const(5.0, 60, 100, "Read "), 0, reader, 0);
       const int negative = x.Make(kImageInvert, 480, 120);
       x.W(reader, 2, negative, 0);
       x.W(negative, 1, x.Make(kImageDisplay, 700, 120), 0);
       for (int k = 0; k < 2; ++k) {
         const int mean = x.Make(kArrayStatistics, 480, 320 + 130 * k);
         x.P(mean).choice = 1;   // Mean
         x.P(mean).choice2 = 0;  // red
         x.W(k == 0 ? reader : negative, k == 0 ? 2 : 1, mean, 0);
         x.W(mean, 1, x.Make(kDigitalMeter, 700, 320 + 130 * k), 0);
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
       const int speed = x.Const(50.0, 60, 100, "Speed ");
       const int pos = x.Make(kIntegrator, 220, 100);
       x.W(speed, 0, pos, 0);
       const int oval = x.Make(kTwoDOval, 460, 100);
       x.W(pos, 4, oval, 3);  // X
       const int height = x.Const(30.0, 60, 300, "Height ");
       const int box = x.Make(kTwoDRectangle, 460, 300);
       x.W(height, 0, box, 6);  // Height
       x.W(pos, 4, box, 4);     // Y
     },
     100, 0.01,
     [](Examples& x) {
       EXPECT_NEAR(x.In(kTwoDOval, 0, 3), 50.0, 1.0);
       EXPECT_NEAR(x.In(kTwoDRectangle, 0, 4), 50.0, 1.0);
       EXPECT_DOUBLE_EQ(x.In(kTwoDRectangle, 0, 6), 30.0);
     }},
    {"Moving Solids In 3D View.cct",
     [](Examples& x) {
       // A sphere rolling along X at 40 units a second past a cube.
       const int speed = x.Const(40.0, 60, 100, "Speed ");
       const int pos = x.Make(kIntegrator, 220, 100);
       x.W(speed, 0, pos, 0);
       const int sphere = x.Make(kThreeDSphere, 460, 100);
       x.W(pos, 4, sphere, 1);  // X
       x.W(x.Const(50.0, 220, 260, "Size "), 0, sphere, 4);
       const int cube = x.Make(kThreeDCube, 460, 320);
       x.W(x.Const(-120.0, 220, 380, "Cube X "), 0, cube, 1);
     },
     50, 0.01,
     [](Examples& x) {
       EXPECT_NEAR(x.In(kThreeDSphere, 0, 1), 20.0, 0.5);
       EXPECT_DOUBLE_EQ(x.In(kThreeDSphere, 0, 4), 50.0);
       EXPECT_DOUBLE_EQ(x.In(kThreeDCube, 0, 1), -120.0);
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
       for (int k = 0; k < 3; ++k) x.W(sun, 1 + k, x.Make(kDigitalMeter, 560, 60 + 90 * k), 0);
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
       // A tone of 440 Hz for a tenth of a second, played when the trigger
       // ramp rises past 2.
       const int rate = x.Const(100.0, 60, 60, "Trigger rate ");
       const int trigger = x.Make(kIntegrator, 220, 60);
       x.W(rate, 0, trigger, 0);
       const int synth = x.Make(kSoundSynthesizer, 460, 200);
       x.W(trigger, 4, synth, 0);
       x.W(x.Const(440.0, 220, 200, "Pitch "), 0, synth, 1);
       x.W(x.Const(5.0, 220, 300, "Amplitude "), 0, synth, 2);
       x.W(x.Const(0.1, 220, 400, "Duration "), 0, synth, 3);
     },
     5, 0.01,
     [](Examples&) {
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
       x.W(tide, 5, high, 0);
       x.W(high, 1, x.Make(kDigitalMeter, 760, 240), 0);
       x.W(tide, 5, x.Make(kArrayPlotter, 560, 400), 0);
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
