// Analog Car Icon (type 66): a car driven by the circuit of a saved file
// holding one Analog Car Template. Each tick it runs that circuit, takes
// Turn, Brakes and Power, steers, finds its road and moves; then it senses
// and hands Stop, Caution, Barrier, Vehicle, Road and Speed to the template.
#include <cmath>
#include <cstdio>

#include "core/workspace.h"
#include "parts/display/display_common.h"
#include "sim/car.h"
#include "sim/icon_shell.h"
#include "sim/sim.h"
#include "sim/sim_common.h"
#include "support/terminals.h"
#include "toolkit/xvt.h"

namespace {

constexpr int kPickerDialog = 7663;

XVT_RES_WINDOW(kPickerDialog, "Select an analog car icon.", Text(4, "Name:"), ListButton(5).W(260),
               DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"), Button(6, "Refresh List"));

const IconFamily kFamily{SIM_ANALOG_CAR_TEMPLATE,
                         SIM_ANALOG_CAR_ICON,
                         kPickerDialog,
                         "Select an analog car icon.",
                         "Seaching for Analog Car Icons",
                         "First create an analog car icon by saving a circuit that contains an analog car template.",
                         true,
                         50,
                         100,
                         car::InitIconState};

// The car is small and its name, a file name, is long: the bounds are first
// made wide enough that the label measured against them shows the whole name.
void PrepareLabel(WINDOW win, Part& p) {
  RCT& b = p.boundsRect;
  const int t = xvt_dwin_get_text_width(win, p.name, -1);
  const int w = b.right - b.left;
  if (t >= 2 * w) {
    const int grow = (t - w + 1) / 2;
    b.left -= grow;
    b.right += grow;
  }
  PreparePartNameLabel(win, &p);
}

}  // namespace

const IconFamily& AnalogCarIconFamily() { return kFamily; }
int AnalogCarIconDialog(WINDOW win, int i) { return IconDialog(kFamily, win, i); }
void AnalogCarIconCreate(WINDOW win, int) { IconDialog(kFamily, win, -1); }

void AnalogCarIconDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  int x = 0, y = 0;
  car::IconRects(win, p, &x, &y);
  PrepareLabel(win, p);
  if (clip && !display::RectsMeet(p.boundsRect, *clip)) return;
  DrawPartNameLabel(win, &p);
  AnalogCarDrawBody(win, p, true);
  car::DrawIconMarks(win, p, x, y);
}

void AnalogCarIconOutline(WINDOW win, int i) { car::IconOutline(win, i); }
int AnalogCarIconHitTest(WINDOW win, int i, PNT pt) { return car::IconHitTest(win, i, pt, SIM_ANALOG_CAR_ICON); }

void AnalogCarIconMouse(WINDOW win, int i, PNT pt) { car::IconMouse(win, i, pt, SIM_ANALOG_CAR_ICON); }

void AnalogCarIconTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt) {
  Part& c = parts[i];
  Part* t = car::BeginIconTick(kFamily, ws, parts, c, dt);
  if (!t) return;
  for (int k = 0; k < 3; ++k) c.term[k].value = t->term[k].value;
  c.state[CAR_STEER_ANGLE] = AnalogCarSteering(c.term[0].value);
  double limit = 0.0;
  const bool onRoad = car::PickRoad(parts, count, c, 65.0, &limit);
  const car::Move m =
      AnalogCarMove(c, dt, onRoad, limit, true, c.state[CAR_CANVAS_WIDTH], c.state[CAR_CANVAS_HEIGHT]);
  car::EndIconTick(win, c, *t, m, dt);
  // The bounds take in the name label again, so that the next move also
  // repaints where the label was, even if no paint came in between.
  if (win) PrepareLabel(win, c);
}

void AnalogCarIconTickPropagate(WINDOW, Part* parts, int count, int i) {
  // Runs without a window too: inner circuits and tests are headless.
  Part& c = parts[i];
  Part* t = IconTemplate(kFamily, c);
  if (!t) return;
  for (int k = 3; k <= 8; ++k) t->held[k] = 0.0;
  AnalogCarSense(parts, count, i, *t, c.state[CAR_CANVAS_WIDTH], c.state[CAR_CANVAS_HEIGHT]);
  t->held[8] = c.state[CAR_SPEED];
  AnalogCarTemplatePropagate(c.window, c.interior, c.interiorCount, static_cast<int>(t - c.interior));
}

void AnalogCarIconDescribe(WINDOW win, int i, char* line, int size) {
  const Part* pp = display::PartOf(win, i);
  if (!pp) return;
  const Part& p = *pp;
  std::snprintf(line, static_cast<size_t>(size),
                "%d) %s turn: %.1f, brakes: %.1f, drive: %.1f, stop: %.1f, caution: %.1f, barrier: %.1f, car: %.1f, "
                "road: %.1f, speed: %.1f",
                i, p.name, p.term[0].value, p.term[1].value, p.term[2].value, p.held[3], p.held[4], p.held[5], p.held[6], p.held[7],
                p.state[CAR_SPEED]);
}

void AnalogCarIconResetAll(WINDOW, Part* parts, int count) { car::ResetIcons(parts, count, SIM_ANALOG_CAR_ICON); }
