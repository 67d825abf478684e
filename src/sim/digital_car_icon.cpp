// Digital Car Icon (type 60): a car driven by the circuit of a saved file
// holding one Digital Car Template. Each tick it runs that circuit, takes
// the template's commands, steers, finds its road and moves; then it senses
// and hands the sensor values back to the template.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/workspace.h"
#include "parts/display/display_common.h"
#include "sim/car.h"
#include "sim/icon_shell.h"
#include "sim/sim.h"
#include "sim/sim_common.h"
#include "support/value_colors.h"
#include "toolkit/xvt.h"

namespace {

// Runs each car icon as a view onto a Digital Car Template inside its own inner circuit, found
// through kFamily. DigitalCarIconTick copies the template's five command terminals into the icon,
// turns them into a steer angle, a road choice and a move, and passes the move to
// car::EndIconTick. DigitalCarIconTickPropagate clears and refills the template's held sensor
// slots 5 to 11 and then propagates the inner circuit. Picking, outlining, hit testing, mouse
// handling and reset go through the shared car:: helpers.
constexpr int kPickerDialog = 7683;

XVT_RES_WINDOW(kPickerDialog, "Select a digital car icon.", Text(4, "Name:"), ListButton(5).W(260),
               DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"), Button(6, "Refresh List"));

const IconFamily kFamily{SIM_DIGITAL_CAR_TEMPLATE,
                         SIM_DIGITAL_CAR_ICON,
                         kPickerDialog,
                         "Select a digital car icon.",
                         "Seaching for Digital Car Icons",
                         "First create a digital car icon by saving a circuit that contains a digital car template.",
                         true,
                         50,
                         100,
                         car::InitIconState};

// Uses IsLogicTrue's rule for both the command terminals and the held sensor slots, so the
// description and the steering agree on what counts as true.
bool True(double v) { return IsLogicTrue(false, v); }

// The buffer is taken to be 120 bytes, as both callers in DigitalCarIconDescribe declare it; the
// limit of 120 - n truncates an overlong piece but keeps the terminator, so a full buffer simply
// stops growing.
void Append(char* text, const char* piece) {
  const size_t n = std::strlen(text);
  std::snprintf(text + n, 120 - n, "%s", piece);
}

double CanvasW(const Part& p) { return p.state[CAR_CANVAS_WIDTH]; }
double CanvasH(const Part& p) { return p.state[CAR_CANVAS_HEIGHT]; }

}  // namespace

const IconFamily& DigitalCarIconFamily() { return kFamily; }
int DigitalCarIconDialog(WINDOW win, int i) { return IconDialog(kFamily, win, i); }
void DigitalCarIconCreate(WINDOW win, int) { IconDialog(kFamily, win, -1); }

void DigitalCarIconDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  int x = 0, y = 0;
  // Rects are set before the clip test, so the part's rectangles are refreshed even when this
  // redraw is clipped away.
  car::IconRects(win, p, &x, &y);
  if (clip && !display::RectsMeet(p.boundsRect, *clip)) return;
  DrawDigitalCarBody(win, p);
  car::DrawIconMarks(win, p, x, y);
}

void DigitalCarIconOutline(WINDOW win, int i) { car::IconOutline(win, i); }
int DigitalCarIconHitTest(WINDOW win, int i, PNT pt) { return car::IconHitTest(win, i, pt, SIM_DIGITAL_CAR_ICON); }

void DigitalCarIconMouse(WINDOW win, int i, PNT pt) { car::IconMouse(win, i, pt, SIM_DIGITAL_CAR_ICON); }

void DigitalCarIconTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt) {
  Part& c = parts[i];
  Part* t = car::BeginIconTick(kFamily, ws, parts, c, dt);
  if (!t) return;
  // Terminals 0 to 4 are left, right, brakes, forward and backward, as DigitalCarIconDescribe
  // reads them; copying them makes the icon show what the template asked for.
  for (int k = 0; k < 5; ++k) c.term[k].value = t->term[k].value;
  DigitalCarSteer(True(c.term[0].value), True(c.term[1].value), &c.state[CAR_STEER_ANGLE]);
  double limit = 0.0;
  // The road pick fills limit, and both its result and limit go into the move, along with the
  // canvas size from the car's state.
  const bool onRoad = car::PickRoad(parts, count, c, 55.0, &limit);
  const car::Move m = DigitalCarMove(c, dt, onRoad, limit, true, CanvasW(c), CanvasH(c));
  car::EndIconTick(win, c, *t, m, dt);
}

void DigitalCarIconTickPropagate(WINDOW, Part* parts, int count, int i) {
  Part& c = parts[i];
  Part* t = IconTemplate(kFamily, c);
  if (!t) return;
  // Slots 5 to 11 are zeroed first, so a sensor that DigitalCarSense does not set this time reads
  // false instead of keeping last tick's value.
  for (int k = 5; k <= 11; ++k) t->held[k] = 0.0;
  DigitalCarSense(parts, count, i, t, nullptr, CanvasW(c), CanvasH(c));
  // Slot 11 is set after sensing: 5.0 only for a positive speed, so a stopped or reversing car
  // reads 0.0.
  t->held[11] = c.state[CAR_SPEED] > 0.0 ? 5.0 : 0.0;
  // The template's index is recovered by pointer difference, which needs t to point into
  // c.interior.
  DigitalCarTemplatePropagate(c.window, c.interior, c.interiorCount, static_cast<int>(t - c.interior));
}

void DigitalCarIconDescribe(WINDOW win, int i, char* line, int size) {
  const Part* pp = display::PartOf(win, i);
  if (!pp) return;
  const Part& p = *pp;
  // Each list starts empty and gains a word only for a true signal: left plus forward gives in = "
  // turn left move forward,", and no commands print "inputs: ()".
  char in[120] = "", out[120] = "";
  const bool left = True(p.term[0].value), right = True(p.term[1].value);
  if (left || right) {
    Append(in, " turn");
    if (left) Append(in, " left");
    if (right) Append(in, " right");
  }
  if (True(p.term[2].value)) Append(in, " apply brakes,");
  if (True(p.term[3].value) || True(p.term[4].value)) {
    Append(in, " move");
    if (True(p.term[3].value)) Append(in, " forward,");
    if (True(p.term[4].value)) Append(in, " backward,");
  }
  if (True(p.held[5]) || True(p.held[6])) {
    Append(out, " road:");
    if (True(p.held[5])) Append(out, " left");
    if (True(p.held[6])) Append(out, " right");
  }
  if (True(p.held[9])) Append(out, " barrier");
  if (True(p.held[10])) Append(out, " vehicle");
  if (True(p.held[7])) Append(out, " stop");
  if (True(p.held[8])) Append(out, " caution");
  // Angles are multiplied by 180/π and truncated toward zero: a steer angle of -0.5 radians gives
  // -28.6, printed as -28.
  std::snprintf(line, static_cast<size_t>(size), "%d) %s x: %d, y: %d, inputs: (%s), outputs: (%s), speed %.1f, turn %d, direction %d",
                i, p.name, p.x[0], p.y[0], in, out, p.state[CAR_SPEED],
                static_cast<int>(std::trunc(p.state[CAR_STEER_ANGLE] * 57.29577951308232)),
                static_cast<int>(std::trunc(p.setting * 57.29577951308232)));
}

void DigitalCarIconResetAll(WINDOW, Part* parts, int count) { car::ResetIcons(parts, count, SIM_DIGITAL_CAR_ICON); }
