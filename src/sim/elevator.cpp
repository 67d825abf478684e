// Elevator Template (type 68): an elevator serving two floors, driven by a
// circuit through door, brake, lift and lower inputs, with five position
// sensors and two door-closed outputs. Stands alone; several may share a
// window.
#include <cmath>

#include "sim/sim.h"
#include "sim/sim_common.h"
#include "sim/sim_parts.h"

namespace {

// Simulates an elevator car and two doors from five circuit inputs and draws the result.
// ElevatorTemplateTick reads the inputs, moves the car and both doors within fixed limits, and
// writes the sensor results into held slots 5 to 11. ElevatorTemplatePropagate copies those slots
// to the outputs, reports, and sets hasValue, which DrawElevatorShaft waits for. Car position and
// door openings live in the part's state array, shared by the tick and the drawing. LayoutAt
// recomputes the pin rectangles before each draw, outline and hit test, so they follow the part.
constexpr int kDialog = 1773;
XVT_RES_WINDOW(kDialog, "Elevator Template", Button(display::kDialogCancel, "Cancel"),
               Button(display::kDialogDelete, "Delete"));

// The first five entries label input pins 0 to 4 on the left, and the last seven label output pins
// 5 to 11 on the right.
const char* const kLabels[12] = {"  2nd Floor",     "  1st Floor",      "Brakes",          "Lift Car",
                                 "Lower Car",       "Above 2nd Floor",  "At 2nd Floor",    "Above 1st Floor",
                                 "At 1st Floor",    "Below 1st Floor",  "       2nd Floor", "       1st Floor"};

// Each pin is a 10 by 10 square centred on y plus its offset: inputs in the column x-150 to x-140,
// outputs in x+170 to x+180. RCT takes top, left, bottom, right.
void LayoutAt(Part& p, int x, int y) {
  static const int kIn[5] = {-32, -16, 16, 48, 64};
  static const int kOut[7] = {-64, -48, -32, -16, 0, 48, 64};
  for (int k = 0; k < 5; ++k) p.pinRect[k] = RCT{y + kIn[k] - 5, x - 150, y + kIn[k] + 5, x - 140};
  for (int k = 0; k < 7; ++k) p.pinRect[5 + k] = RCT{y + kOut[k] - 5, x + 170, y + kOut[k] + 5, x + 180};
}

void Rects(WINDOW win, Part& p, int* x, int* y) {
  display::WindowPoint(win, p, x, y);
  sim::SetRects(p, *x, *y, -140, -110, 170, 90, 11);
}

void Fill(WINDOW win, COLOR c) { display::SetTools(win, 1, COLOR_BLACK, c); }

void DrawElevatorShaft(WINDOW win, const Part& part, int x, int y) {
  // The car rises on screen as position grows: at 0 it spans y+10 to y+50, beside the lower door,
  // and at 60 it spans y-50 to y-10, beside the upper door.
  const int p = static_cast<int>(part.state[ELEVATOR_CAR_POSITION]);
  Fill(win, sim::kRed);
  const RCT shaft{y - 70, x - 30, y + 70, x + 30};
  xvt_dwin_draw_rect(win, &shaft);
  Fill(win, 0x00DDDD00);
  const RCT car{y + 10 - p, x - 20, y + 50 - p, x + 20};
  xvt_dwin_draw_rect(win, &car);
  // k shifts the back wall with position; integer division truncates, giving k = -3 at the lower
  // clamp of -15, -2 at 0 and 1 at the upper clamp of 75.
  const int k = (p - 50) / 17;
  Fill(win, sim::kYellow);
  const RCT wall{car.top + k + 4, x - 16, car.bottom + k - 4, x + 16};
  xvt_dwin_draw_rect(win, &wall);
  Fill(win, sim::kGrey);
  // Ceiling and floor are trapezoids joining the car's outer corners to the back wall's inset
  // corners.
  const PNT ceiling[4] = {{car.top, x - 20}, {wall.top, x - 16}, {wall.top, x + 16}, {car.top, x + 20}};
  xvt_dwin_draw_polygon(win, ceiling, 4);
  Fill(win, sim::kWhite);
  const PNT floor[4] = {{car.bottom, x - 20}, {wall.bottom, x - 16}, {wall.bottom, x + 16}, {car.bottom, x + 20}};
  xvt_dwin_draw_polygon(win, floor, 4);
  Fill(win, sim::kBlue);
  for (int top : {-70, -10, 50}) {
    const RCT slab{y + top, x - 30, y + top + 20, x + 30};
    xvt_dwin_draw_rect(win, &slab);
  }
  Fill(win, sim::kGrey);
  const int lower = static_cast<int>(part.state[ELEVATOR_LOWER_DOOR]);
  const int upper = static_cast<int>(part.state[ELEVATOR_UPPER_DOOR]);
  // Each door has two leaves running from the shaft edge to o pixels either side of centre: 0
  // closes the door, and the full opening of 20 leaves a 40-pixel gap, as wide as the car.
  const struct {
    int top, o;
  } doors[2] = {{y + 10, lower}, {y - 50, upper}};
  for (const auto& d : doors) {
    const RCT a{d.top, x - 30, d.top + 40, x - d.o};
    const RCT b{d.top, x + d.o, d.top + 40, x + 30};
    xvt_dwin_draw_rect(win, &a);
    xvt_dwin_draw_rect(win, &b);
  }
}

}  // namespace

void ElevatorTemplateCreate(WINDOW win, int) {
  Part* p = sim::NewTemplatePart(win, SIM_ELEVATOR, "Elevator Template ", 170, 170, 12, 5);
  if (!p) return;
  // A new elevator starts at position 0 with both doors shut; at exactly 0 the sensors report
  // Below 1st Floor, since At 1st Floor needs a position above 0 and up to 1.
  p->state[ELEVATOR_CAR_POSITION] = p->state[ELEVATOR_LOWER_DOOR] = p->state[ELEVATOR_UPPER_DOOR] = 0.0;
  display::BeginPlacingAndCount(win);
}

void ElevatorTemplateLayout(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  LayoutAt(*p, x, y);
}

void ElevatorTemplateDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  int x = 0, y = 0;
  Rects(win, p, &x, &y);
  if (!display::BeginDraw(win, p, clip)) return;
  sim::DrawBody(win, p, 21);
  // The shaft is drawn only after the first propagate has set hasValue.
  if (p.hasValue) DrawElevatorShaft(win, p, x, y);
  LayoutAt(p, x, y);
  display::DrawPinOvals(win, p, 0, 12);
  display::SetTools(win, 1, COLOR_BLACK, COLOR_WHITE);
  xvt_dwin_draw_text(win, x - 130, y - 90, "Elevator Template", -1);
  for (int k = 0; k < 5; ++k) xvt_dwin_draw_text(win, p.pinRect[k].right + 4, p.pinRect[k].bottom, kLabels[k], -1);
  for (int k = 5; k < 12; ++k) sim::DrawTextRight(win, p.pinRect[k].left - 4, p.pinRect[k].bottom, kLabels[k]);
  xvt_dwin_draw_text(win, p.pinRect[0].right + 4, y - 43, "Open Door:", -1);
  sim::DrawTextRight(win, p.pinRect[5].left - 10, y - 75, "Position Sensors:");
  sim::DrawTextRight(win, p.pinRect[5].left - 10, y + 37, "Door is Closed:");
  display::SetDefaultTools(win);
}

void ElevatorTemplateOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  int x = 0, y = 0;
  Rects(win, *p, &x, &y);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  LayoutAt(*p, x, y);
  for (int k = 0; k < 12; ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

int ElevatorTemplateDialog(WINDOW win, int i) { return display::RunDeleteOnlyDialog(win, i, kDialog); }

int ElevatorTemplateHitTest(WINDOW win, int i, PNT pt) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  int x = 0, y = 0;
  Rects(win, *p, &x, &y);
  if (!xvt_rect_has_point(&p->bodyRect, pt)) return 0;
  LayoutAt(*p, x, y);
  // Returns 1 for a click in the label box left of output pins 5 to 10, 2 elsewhere in the body,
  // and 0 outside it.
  for (int k = 5; k <= 10; ++k) {
    const RCT box = sim::ClickBox(p->pinRect[k].left - 70, p->pinRect[k].bottom, 50);
    if (xvt_rect_has_point(&box, pt)) return 1;
  }
  return 2;
}

void ElevatorTemplateTick(WINDOW win, Workspace*, Part* parts, int, int i, double dt) {
  Part& p = parts[i];
  // With no input connected the elevator freezes, and its held outputs are not refreshed.
  if (!sim::AnyInputConnected(p)) return;
  double& car = p.state[ELEVATOR_CAR_POSITION];
  double& lower = p.state[ELEVATOR_LOWER_DOOR];
  double& upper = p.state[ELEVATOR_UPPER_DOOR];
  const int oldCar = static_cast<int>(car), oldLower = static_cast<int>(lower), oldUpper = static_cast<int>(upper);
  for (int k = 0; k < 5; ++k) p.term[k].value = sim::DriverValue(parts, p, k);
  // A NaN on Brakes holds the car like true.
  if (!(p.term[2].value > 2.0) && !std::isnan(p.term[2].value)) {
    const bool lift = p.term[3].value > 2.0, drop = p.term[4].value > 2.0;
    // With both or neither of Lift and Lower true, the car drifts down at one tenth of the powered
    // speed; with dt = 0.1 it sinks 0.1 instead of 1.0.
    if (lift == drop) {
      car -= dt;
    } else if (lift) {
      car += 10.0 * dt;
    } else {
      car -= 10.0 * dt;
    }
    // The clamp to -15..75 lets the car pass both floor sensors at either end.
    if (car < -15.0) car = -15.0;
    if (car > 75.0) car = 75.0;
  }
  // Doors open at 15 and close at 10 per unit of time, held within 0..20, so a closed door takes
  // 20/15 ≈ 1.33 units to open fully. Any command not above 2.0, NaN included, closes the door.
  auto door = [dt](double& opening, double command) {
    if (command > 2.0) {
      opening += 15.0 * dt;
      if (opening > 20.0) opening = 20.0;
    } else {
      opening -= 10.0 * dt;
      if (opening < 0.0) opening = 0.0;
    }
  };
  // Input 1 (1st floor) drives the lower door and input 0 (2nd floor) the upper door, matching the
  // label order.
  door(lower, p.term[1].value);
  door(upper, p.term[0].value);
  for (int k = 5; k <= 9; ++k) p.held[k] = 0.0;
  // Exactly one of slots 5 to 9 is set. For example, 60.5 sets slot 6 (At 2nd Floor), 30 sets slot
  // 7, 0.5 sets slot 8, and 0 or below sets slot 9.
  const int at = car > 61.0 ? 5 : car > 60.0 ? 6 : car > 1.0 ? 7 : car > 0.0 ? 8 : 9;
  p.held[at] = 5.0;
  // Door-closed outputs are true only at exactly 0.0, which the closing clamp reaches.
  p.held[10] = upper == 0.0 ? 5.0 : 0.0;
  p.held[11] = lower == 0.0 ? 5.0 : 0.0;
  // The redraw is skipped when the car's position truncated to whole units, and both door
  // openings, compare equal to the whole-unit values taken on entry.
  if (win && !(static_cast<int>(car) == oldCar && lower == oldLower && upper == oldUpper))
    sim::Invalidate(win, p.boundsRect);
}

void ElevatorTemplatePropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  if (!sim::AnyInputConnected(p)) return;
  // hasValue is 0 before the first propagate. That first call always redraws and reports, even
  // when no held value changed; later calls return early when CopyHeldOutputs reports no change.
  const bool had = p.hasValue != 0;
  p.hasValue = 1;
  const bool changed = sim::CopyHeldOutputs(p, 5, 11, false);
  if (changed || !had) sim::Invalidate(win, p.boundsRect);
  if (!changed && had) return;
  sim::Report(win, parts, count, i);
}
