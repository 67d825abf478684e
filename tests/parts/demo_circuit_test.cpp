// The demo circuit merged into the first window of the first run: two
// integrators in a loop draw a sine and a cosine on a strip chart, with a
// meter on one of them. Built here from the parts themselves; scripts/make_demo
// runs this test with VX_DEMO_OUT set to write data/Circuits/Analog Demo.cct.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/dispatch.h"
#include "core/parts_index.h"
#include "logic/parts_fixture.h"
#include "parts/control/constant.h"
#include "parts/display/display_parts.h"
#include "parts/logic/arithmetic.h"
#include "parts/logic/integrator.h"
#include "support/part_symbols.h"
#include "testsupport/fresh_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr char kDemoName[] = "Analog Demo.cct";

class DemoCircuit : public vxtest::PartsTest {
 protected:
  int ConstantAt(double v, int x, int y, const char* name) {
    const int k = Place(CONSTANT_TYPE, x, y);
    P(k).choice = 0;  // a plain value box, no dial
    P(k).setting = v;
    std::snprintf(P(k).name, sizeof P(k).name, "%s", name);
    ConstantLayout(win, k);
    return k;
  }

  PNT Pin(int part, int pin) { return TerminalCentre(P(part), pin); }
  // Corners for a wire between its two ends.
  void Via(int w, std::initializer_list<std::pair<int, int>> corners) {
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

  void Build() {
    ws.openWorkspaceOption = 1;  // a window opening the file shows it
    ws.twoDViewCoordinates = 1;
    // The loop runs left to right with the wire back to the cosine under
    // it, and every wire goes around the parts it does not end on.
    // It fits the first window, 764 pixels wide.
    const int start = ConstantAt(1.0, 45, 60, "Start ");
    const int minus = ConstantAt(-1.0, 170, 380, "Minus one ");
    const int cosine = Place(INTEGRATOR_TYPE, 170, 100);
    const int negate = Place(MULTIPLIER_TYPE, 290, 200);
    const int sine = Place(INTEGRATOR_TYPE, 395, 200);
    const int chart = Place(STRIPCHART_TYPE, 555, 160, 2);
    const int meter = Place(READOUT_TYPE, 555, 340);
    ASSERT_GE(chart, 0);
    ASSERT_GE(meter, 0);
    Part& c = P(chart);
    c.setting = 1.5;  // top limit
    c.setting2 = -1.5;
    PartClassOf(STRIPCHART_TYPE).Layout(win, chart);

    const PNT cos = Pin(cosine, 4), sin = Pin(sine, 4), v1 = Pin(chart, 0);
    const int cosLane = cos.h + 20, sinLane = sin.h + 10;
    Wire(start, 0, cosine, 2);  // cosine starts at 1
    // cosine' = -sin t
    Via(Wire(sine, 4, cosine, 0), {{sinLane, sin.v}, {sinLane, 300}, {110, 300}, {110, Pin(cosine, 0).v}});
    Via(Wire(cosine, 4, negate, 0), {{cosLane, cos.v}, {cosLane, Pin(negate, 0).v}});  // sine' = -cosine
    Via(Wire(minus, 0, negate, 1), {{cosLane + 15, Pin(minus, 0).v}, {cosLane + 15, Pin(negate, 1).v}});
    Wire(negate, 2, sine, 0);
    Via(Wire(cosine, 4, chart, 0), {{cosLane, cos.v}, {cosLane, 40}, {v1.h - 15, 40}, {v1.h - 15, v1.v}});
    Via(Wire(sine, 4, chart, 1), {{sinLane, sin.v}, {sinLane, Pin(chart, 1).v}});
    Via(Wire(cosine, 4, meter, 0), {{cosLane, cos.v}, {cosLane, Pin(meter, 0).v}});
    for (int i = 0; i < count(); ++i) P(i).version = static_cast<uint32_t>(PartTypeVersion(P(i).type));
  }

  int FindType(int type, int nth = 0) {
    for (int i = 0; i < count(); ++i)
      if (P(i).type == type && nth-- == 0) return i;
    return -1;
  }

  // Runs a quarter turn of the loop: the cosine falls from 1 to about 0 and
  // the sine integrator's output from 0 to about -1.
  void ExpectQuarterTurn() {
    Run();
    const int cosine = FindType(INTEGRATOR_TYPE, 0);
    const int sine = FindType(INTEGRATOR_TYPE, 1);
    ASSERT_GE(cosine, 0);
    ASSERT_GE(sine, 0);
    EXPECT_NEAR(Out(cosine, 4), 1.0, 1e-12);
    Tick(0.001, 1571);
    EXPECT_NEAR(Out(cosine, 4), 0.0, 0.01);
    EXPECT_NEAR(Out(sine, 4), -1.0, 0.01);
    const int meter = FindType(READOUT_TYPE);
    EXPECT_NEAR(P(meter).term[0].value, Out(cosine, 4), 1e-12);
  }
};

TEST_F(DemoCircuit, BuiltCircuitTurns) {
  Build();
  ExpectQuarterTurn();
}

TEST_F(DemoCircuit, ShippedFileLoadsAndTurns) {
  if (const char* out = std::getenv("VX_DEMO_OUT")) {
    Build();
    Rebuild();  // a saved circuit carries its links
    fs::create_directories(out);
    ASSERT_TRUE(WriteCircuitFile((fs::path(out) / kDemoName).string().c_str(), &ws));
    Clear();
  }
  const fs::path source = vxtest::SourceDir();
  const fs::path shipped = source / "data" / "Circuits" / kDemoName;
  ASSERT_TRUE(fs::exists(shipped)) << shipped;
  ASSERT_TRUE(OpenCircuitFile(shipped.string().c_str(), &ws.parts, &ws.partCount, &ws.capacity, &ws,
                              0, 0, nullptr, 0, 0));
  for (int i = 0; i < count(); ++i) PartClassOf(P(i).type).Layout(win, i);
  NotePartLinksChanged();
  ExpectQuarterTurn();
}

}  // namespace
