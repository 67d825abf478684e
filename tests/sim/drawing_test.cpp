// Pictures of the simulation parts against golden images (regenerate with
// scripts/update-goldens after a deliberate change).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "parts/display/display_fixture.h"
#include "sim/road.h"
#include "sim/sim.h"
#include "sim/sim_parts.h"

using vxtest::DisplayDesk;

namespace {

// Renders part i and compares a window of the image with the golden picture named name. The window
// is the part's bounds pushed out 12 px at the top, left and right and 24 px at the bottom. The
// image is destroyed whether or not it matched.
bool Matches(DisplayDesk& d, int i, const std::string& name, std::string* why) {
  XVT_IMAGE img = d.Render(i);
  const RCT& b = d[i].boundsRect;
  const RCT area{b.top - 12, b.left - 12, b.bottom + 24, b.right + 12};
  const bool ok = vxtest::MatchesGolden(img, area, "tests/sim/golden", name, why);
  xvt_image_destroy(img);
  return ok;
}

// Depends on Create appending the new part at the end of the workspace, so its index is partCount
// - 1. Drop then moves it to x, y.
int Placed(DisplayDesk& d, int type, int x, int y) {
  PartClassOf(type).Create(d.win(), 0);
  const int i = d.ws.partCount - 1;
  d.Drop(i, x, y);
  return i;
}

// One golden picture. setUp adjusts the placed part before rendering; an empty lambda keeps the
// part's defaults.
struct Picture {
  const char* name;
  int type;
  std::function<void(Part&)> setUp;
};

TEST(SimDrawing, PartsMatchTheirGoldenPictures) {
  const Picture pictures[] = {
      {"gate_template", SIM_GATE_TEMPLATE,
       [](Part& p) {
         p.hasValue = 1;
         p.state[GATE_ARM_ANGLE] = 0.7;
         p.held[4] = 5.0;
       }},
      {"signal_template", SIM_TRAFFIC_TEMPLATE,
       [](Part& p) {
         p.hasValue = 1;
         p.term[0].value = 5.0;  // North red
         p.term[5].value = 5.0;  // East yellow
         p.held[9] = 5.0;
       }},
      {"elevator", SIM_ELEVATOR,
       [](Part& p) {
         p.hasValue = 1;
         p.state[ELEVATOR_CAR_POSITION] = 30.0;
         p.state[ELEVATOR_LOWER_DOOR] = 10.0;
       }},
      {"beaker", SIM_BEAKER,
       [](Part& p) {
         p.hasValue = 1;
         p.state[BEAKER_ICE] = 60.0;
       }},
      {"barrier", SIM_BARRIER, [](Part&) {}},
      {"barrier_warning", SIM_BARRIER, [](Part& p) { p.choice = 0; }},
      {"global_position", SIM_GLOBAL_POSITION, [](Part&) {}},
      {"gate_icon_raised", SIM_GATE_ICON, nullptr},
      {"road_selected", SIM_ROAD,
       [](Part& p) {
         // Bends the road through a second point 150 px right and 60 px down, ending 300 px right
         // of the first point. It is selected so the picture includes the selection marks.
         p.x[1] = p.x[0] + 150;
         p.y[1] = p.y[0] + 60;
         p.x[2] = p.x[0] + 300;
         p.y[2] = p.y[0];
         p.pointCount = 3;
         p.setting = 40;
         p.selected = 1;
       }},
  };
  for (const Picture& pic : pictures) {
    DisplayDesk d;
    int i = -1;
    // The gate icon is built as a bare record rather than through Placed.
    if (pic.type == SIM_GATE_ICON) {
      // An icon record as a file holds it; its inner circuit plays no part.
      i = d.ws.partCount;
      // Room must exist before InitPart fills slot i, and partCount is raised last.
      SetPartsCapacity(&d.ws.parts, &d.ws.capacity, i + 1);
      InitPart(d.ws.parts, i);
      d[i].type = SIM_GATE_ICON;
      d[i].pointCount = 1;
      d[i].x[0] = 400;
      d[i].y[0] = 250;
      d[i].state[GATE_ARM_ANGLE] = 1.5;
      d[i].term[2].value = 5.0;
      d.ws.partCount = i + 1;
    } else {
      // Roads start at x 200 because setUp stretches them 300 px to the right.
      i = Placed(d, pic.type, pic.type == SIM_ROAD ? 200 : 400, 300);
      ASSERT_GE(i, 0) << pic.name;
      if (pic.setUp) pic.setUp(d[i]);
    }
    std::string why;
    EXPECT_TRUE(Matches(d, i, pic.name, &why)) << pic.name << ": " << why;
  }
}

}  // namespace
