// Stepper Motor (type 81): four coil inputs turn a rotor towards the
// magnetic field they make; the Shaft output gives the shaft position in
// turns. A full electrical cycle turns the shaft a quarter turn.
#include <cmath>
#include <cstring>

#include "core/dispatch.h"
#include "core/propagate.h"
#include "parts/display/display_common.h"
#include "parts/display/display_parts.h"
#include "support/color_settings.h"
#include "support/numeric_helpers.h"

namespace {

// Pins 0 to 3 are the coil inputs; pin 4 is the shaft output.
constexpr int kShaftPin = 4;
constexpr int kPins = 5;
constexpr double kTwoPi = 6.28318530717958647692;
constexpr COLOR kBodyColor = 0x0400FFFF;  // cyan

XVT_RES_WINDOW(STEPPERMOTOR_DIALOG_RESOURCE, "Stepper Motor", Button(display::kDialogDelete, "Delete"),
               Button(display::kDialogCancel, "Cancel"));

// Body is 140 wide and 120 tall, offset up and left of the part point; bounds reach 10 pixels
// further left to cover the coil pins at x-90..x-80.
void ComputeRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  p.bodyRect = RCT{y - 70, x - 80, y + 50, x + 60};
  p.boundsRect = RCT{p.bodyRect.top - 1, p.bodyRect.left - 11, p.bodyRect.bottom + 1, p.bodyRect.right + 1};
}

// Coil pins stack 16 pixels apart from y-37 on the left edge; the shaft pin sits level with coil 1
// on the right edge.
void LayoutPins(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  for (int k = 0; k < 4; ++k) p.pinRect[k] = RCT{y - 37 + 16 * k, x - 90, y - 27 + 16 * k, x - 80};
  p.pinRect[kShaftPin] = RCT{y - 37, x + 60, y - 27, x + 70};
}

}  // namespace

// Coils 1/3 and 2/4 act as opposed pairs: a and b are each -1, 0 or 1, giving eight field
// directions. atan2 scales a full electrical circle to a quarter turn, so t lies in (-0.125,
// 0.125]. Example: coils 1 and 2 on gives a=1, b=1, an angle of π/4 and t=0.03125. q is the
// shaft's offset within its quarter turn and has the shaft's sign. On the first call the shaft is
// always snapped, even with no field (atan2(0,0) is 0).
double StepperMotorStep(double shaft, const bool coils[4], bool first) {
  const double q = std::fmod(shaft, 0.25);
  const int a = (coils[0] ? 1 : 0) - (coils[2] ? 1 : 0);
  const int b = (coils[1] ? 1 : 0) - (coils[3] ? 1 : 0);
  if (a == 0 && b == 0 && !first) return shaft;
  const double t = std::atan2(static_cast<double>(b), static_cast<double>(a)) * 0.25 / kTwoPi;
  if (t == q && !first) return shaft;
  // The rotor takes the nearer way round to the new field direction.
  double next = shaft - q + t;
  if (q - t > 0.125) next += 0.25;
  if (t - q > 0.125) next -= 0.25;
  // Shifting by a whole 2000 turns keeps the value bounded and leaves the drawn angle, taken
  // modulo one turn, unchanged.
  if (next > 1000.0) next -= 2000.0;
  if (next < -1000.0) next += 2000.0;
  return next;
}

void StepperMotorCreate(WINDOW win, int) {
  Part* np = display::NewPart(win, STEPPERMOTOR_TYPE, "Stepper Motor ", 110, 110);
  if (!np) return;
  Part& p = *np;
  // state[0] holds the shaft position in turns; it starts at 0 and the first propagate aligns it
  // to the coils.
  p.state[0] = 0.0;
  p.terminalCount = kPins;
  for (int k = 0; k < 4; ++k) p.term[k].isInput = 1;
  p.term[kShaftPin].isOutput = 1;
  display::BeginPlacingAndCount(win);
}

void StepperMotorLayout(WINDOW win, int i) {
  if (Part* p = display::PartOf(win, i)) LayoutPins(win, *p);
}

void StepperMotorDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  ComputeRects(win, p);
  if (!display::BeginDraw(win, p, clip)) return;
  // Until the first propagate the motor draws in the unused colour and shows no rotor.
  const COLOR fill = !p.hasValue ? UnusedPartColor : p.shorted ? ShortCircuitColor : kBodyColor;
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK, fill);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  LayoutPins(win, p);
  display::DrawPinOvals(win, p, 0, kPins);
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  if (p.hasValue) {
    display::SetTools(win, 1, COLOR_BLACK, COLOR_WHITE);
    const RCT rotor{y - 30, x - 30, y + 30, x + 30};
    xvt_dwin_draw_oval(win, &rotor);
    // r is the shaft angle in radians within one turn; the pointer runs 25 pixels from the centre.
    // PNT takes the vertical coordinate first, so 0 turns points straight up and angles grow
    // clockwise.
    const double r = kTwoPi * std::fmod(p.state[0], 1.0);
    display::SetTools(win, 3, COLOR_BLACK, COLOR_WHITE);
    xvt_dwin_draw_set_pos(win, PNT{static_cast<int16_t>(y), static_cast<int16_t>(x)});
    xvt_dwin_draw_line(win, PNT{static_cast<int16_t>(y - SaturateToInt32(std::cos(r) * 25)),
                                static_cast<int16_t>(x + SaturateToInt32(std::sin(r) * 25))});
    display::SetDefaultTools(win);
  }
  xvt_dwin_draw_text(win, x - 70, y - 50, "Stepper Motor", -1);
  static const char* const kNames[kPins] = {"Coil 1", "Coil 2", "Coil 3", "Coil 4", "Shaft"};
  // Coil labels sit right of their pins; the shaft label is right-aligned so it ends 4 pixels left
  // of its pin.
  for (int k = 0; k < 4; ++k) xvt_dwin_draw_text(win, p.pinRect[k].right + 4, p.pinRect[k].bottom, kNames[k], -1);
  const RCT& out = p.pinRect[kShaftPin];
  const int w = xvt_dwin_get_text_width(win, kNames[kShaftPin], -1);
  xvt_dwin_draw_text(win, out.left - 4 - w, out.bottom, kNames[kShaftPin], -1);
  display::SetDefaultTools(win);
}

void StepperMotorOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  ComputeRects(win, *p);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  LayoutPins(win, *p);
  for (int k = 0; k < kPins; ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

// A body hit reports 2 rather than 1; a miss reports 0.
int StepperMotorHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt) ? 2 : 0; }

void StepperMotorPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  bool coils[4];
  // An input that cannot be read counts as 0; a coil is energised only above 2.0.
  for (int k = 0; k < 4; ++k) {
    double v = 0.0;
    if (!ReadInputValue(parts, i, k, &v)) v = 0.0;
    p.term[k].value = v;
    coils[k] = v > 2.0;
  }
  const bool first = !p.hasValue;
  p.hasValue = 1;
  const double shaft = StepperMotorStep(p.state[0], coils, first);
  // An unchanged shaft stops here, so dependents are not re-marked; the first call always goes on
  // and publishes.
  if (shaft == p.state[0] && !first) return;
  p.state[0] = shaft;
  if (win) display::InvalidatePart(win, p);
  // The output is the unwrapped position in turns, not the drawn fraction, so it keeps counting
  // across whole turns.
  p.term[kShaftPin].value = shaft;
  MarkDependents(parts, i, count);
  PropagateChanges(win, parts, count);
}

// Offers only Delete and Cancel; there is nothing to set.
int StepperMotorDialog(WINDOW win, int i) {
  return display::RunDeleteOnlyDialog(win, i, STEPPERMOTOR_DIALOG_RESOURCE);
}
