// Array Motor Drive: two four-coil stepper motors driven to analog targets
// or along the legs of a path array, one step per tick at most, with
// optional ramps at the ends of each leg.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "arrays/array_shape.h"
#include "arrays/multi_index.h"
#include "core/propagate.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/module_frame.h"
#include "toolkit/xvt_res.h"

// Of these controls, only ids 41, 51, 61, 71, 81, 91 and 101 are bound to parameters, through
// kControls; the Text ids beside them are labels only.
XVT_RES_WINDOW(5057, "Array Motor Drive Settings", Text(40, "Axies:"), ListButton(41).W(120), Text(50, "Mode:"),
               ListButton(51).W(120), Text(60, "Ramp Size:"), Edit(61).W(120), Text(70, "Ramp Min:"),
               Edit(71).W(120), Text(80, "Sequence:"), ListButton(81).W(120), Text(90, "X Scale:"),
               Edit(91).W(120), Text(100, "Y Scale:"), Edit(101).W(120), DefButton(1, "OK"), Button(2, "Cancel"),
               Button(3, "Delete"));

namespace {

// Pin numbers are positions in kPins, so the two orders must match. Coils writes first+0..first+3,
// so kYPos = 18 leaves 15..17 for X coils B to D, and kLegOut = 24 leaves 21..23 for Y coils B to
// D. kArray is the unlabelled input at the bottom of the body.
enum Pin {
  kSetX, kSetY, kSetNow, kGoX, kGoY, kGoNow, kSpeed, kPause, kRestart, kLegIn, kSetLegNow, kArray,
  kXPos, kXSpeed, kXCoilA, kYPos = 18, kYSpeed, kYCoilA, kLegOut = 24, kDone
};
// Record fields of the motion state.
enum { kXTarget, kYTarget, kLegLength, kTravelled, kRampMin, kRampFactor, kRampUpAt };
// Indexes into p.shorts. kLegIndex is the leg in progress. kParams fills the other four: ramp
// size, coil sequence and the two scales in steps per input unit.
enum { kLegIndex, kRampSize, kSequence, kXScale, kYScale };

// Inputs sit at x = -75 with labels inside the body on the left; outputs sit at x = 75 with labels
// on the right.
#define VX_IN(y, label) {-75, y, true, PinLook::Oval, label, LabelAt::BodyLeft, 3}
#define VX_OUT(y, label) {75, y, false, PinLook::Oval, label, LabelAt::BodyRight, 4}
// Entry order is the Pin order. Entry 11, {0, 125, true}, is the path array input.
constexpr ModulePin kPins[] = {
    VX_IN(-80, "Set X"),      VX_IN(-64, "Set Y"),     VX_IN(-48, "Set Now"),    VX_IN(-32, "Go To X"),
    VX_IN(-16, "Go To Y"),    VX_IN(0, "Go To Now"),   VX_IN(16, "Speed"),       VX_IN(32, "Pause"),
    VX_IN(48, "Restart"),     VX_IN(64, "Leg"),        VX_IN(80, "Set Leg Now"), {0, 125, true},
    VX_OUT(-104, "X Position"), VX_OUT(-88, "X Speed"), VX_OUT(-72, "X coil A"), VX_OUT(-56, "X coil B"),
    VX_OUT(-40, "X coil C"),  VX_OUT(-24, "X coil D"), VX_OUT(-8, "Y Position"), VX_OUT(8, "Y Speed"),
    VX_OUT(24, "Y coil A"),   VX_OUT(40, "Y coil B"),  VX_OUT(56, "Y coil C"),   VX_OUT(72, "Y coil D"),
    VX_OUT(88, "Leg"),        VX_OUT(104, "Done")};
#undef VX_IN
#undef VX_OUT

constexpr ModuleText kTexts[] = {{-57, -117, TextAlign::Left, "Array Motor Drive "}};
constexpr const char* kAxes[] = {"2"};
// The mode index is p.choice2. RampFactor ramps each leg end for 1 and steps a stored factor for
// 2; 0 leaves speed unscaled.
constexpr const char* kModes[] = {"Simple", "Ramp Each Leg", "Linear Ramping"};
constexpr const char* kSequences[] = {"Dual Forward", "Dual Reverse"};
// FixSettings reaches these parameters by position in w.v, and kControls names them by the same
// position. Ramp size, sequence and both scales are 16-bit shorts; the ramp minimum is a double.
constexpr ModuleParam kParams[] = {
    {{ModuleField::Choice}, nullptr, 2},
    {{ModuleField::Choice2}, "ARRAY_MOTORDRIVE_RAMPMODE", 0},
    {{ModuleField::Shorts, kRampSize}, "ARRAY_MOTORDRIVE_RAMPSIZE", 10},
    {{ModuleField::Doubles, kRampMin}, "ARRAY_MOTORDRIVE_RAMPMIN", 0.1, true},
    {{ModuleField::Shorts, kSequence}, "ARRAY_MOTORDRIVE_SEQUENCE", 0},
    {{ModuleField::Shorts, kXScale}, nullptr, 4000},
    {{ModuleField::Shorts, kYScale}, nullptr, 4000},
};
// The third field of each entry is the kParams position the control edits.
constexpr ModuleControl kControls[] = {
    {ModuleCtl::List, 41, -1, kAxes, 1},        {ModuleCtl::List, 51, 1, kModes, 3},
    {ModuleCtl::EditInt, 61, 2},                {ModuleCtl::EditFloat, 71, 3, nullptr, 0, "%f"},
    {ModuleCtl::List, 81, 4, kSequences, 2},    {ModuleCtl::EditInt, 91, 5},
    {ModuleCtl::EditInt, 101, 6}};

// Ramp size, minimum and scales into their ranges; the 16-bit fields are
// not let wrap.
void FixSettings(ModuleWorking& w) {
  // A ramp size of 0 turns ramping off, because RampFactor returns 1 for any size at or below
  // zero.
  w.v[2] = std::clamp(w.v[2], 0.0, 32767.0);
  // The minimum is the factor a ramp starts from and ends at, so it stays within full speed.
  w.v[3] = std::clamp(w.v[3], 0.0, 1.0);
  w.v[5] = std::clamp(w.v[5], -32768.0, 32767.0);
  w.v[6] = std::clamp(w.v[6], -32768.0, 32767.0);
}

// Only the tick moves the motors. Propagate handles edges and refreshes outputs without taking a
// step.
const ModuleRow kRow{
    .type = ARRAYMOTORDRIVE_TYPE,
    .name = "Array Motor Drive",
    .pins = kPins,
    .pinCount = 26,
    .body = {-135, -70, 120, 70},
    .marginTop = 1,
    .marginLeft = 11,
    .marginRight = 11,
    .texts = kTexts,
    .textCount = 1,
    .fill = FillFrom::Fixed,
    .fillColor = COLOR_RED,
    .params = kParams,
    .paramCount = static_cast<int>(std::size(kParams)),
    .dialog = {.resource = 5057, .controls = kControls, .controlCount = static_cast<int>(std::size(kControls)),
               .erase = false, .redraw = false, .fix = FixSettings},
    .alwaysPlace = true,
    .tick = ArrayMotorDriveTick,
};

// Each row drives two coils at 5 and two at 0. kCoils[1] walks the same four patterns in reverse
// order: its phase 1 is phase 3 of kCoils[0].
constexpr double kCoils[2][4][4] = {{{5, 5, 0, 0}, {0, 5, 5, 0}, {0, 0, 5, 5}, {5, 0, 0, 5}},
                                    {{5, 5, 0, 0}, {5, 0, 0, 5}, {0, 0, 5, 5}, {0, 5, 5, 0}}};

// A rising edge: a value now above 2.0 where the pin held none above it.
bool Edge(Part* parts, int i, int pin) {
  // The old value must be captured first, because the test after GetInputValue reads the pin's
  // value again. Example: 0 then 5 is an edge; 3 then 5 is not, since 3 is already above 2.0. A
  // pin without a value never gives an edge.
  const double before = parts[i].term[pin].value;
  return GetInputValue(parts, i, pin) && !(before > 2.0) && parts[i].term[pin].value > 2.0;
}

// A missing value reads as 0, so Set Now with no Set X puts X at position 0.
double ReadOrZero(Part* parts, int i, int pin) { return GetInputValue(parts, i, pin) ? parts[i].term[pin].value : 0.0; }

// The leg length is the larger axis distance, because the longer axis moves a full step per tick.
// From (0, 0) to (400, 300) the length is 400. Travelled is reset and the linear ramp restarts
// from its minimum.
void StartLeg(Part& p) {
  p.doubles[kLegLength] = std::max(std::fabs(p.doubles[kXTarget] - p.setting),
                                   std::fabs(p.doubles[kYTarget] - p.setting2));
  p.doubles[kTravelled] = 0.0;
  p.doubles[kRampFactor] = p.doubles[kRampMin];
}

// Targets from path element k; a cell without a value leaves its target.
void TargetsFromPath(Part& p, int k) {
  // Columns 0 and 1 of element k give x and y in input units. Example: x = 0.5 with scale 4000
  // gives a target of 2000 steps.
  const double x = ArrayGetClamped(p.term[kArray].value, k, 0), y = ArrayGetClamped(p.term[kArray].value, k, 1);
  if (x != NOVALUE) p.doubles[kXTarget] = x * p.shorts[kXScale];
  if (y != NOVALUE) p.doubles[kYTarget] = y * p.shorts[kYScale];
}

// A sequence other than 0 or 1 leaves the coil outputs as they were.
void Coils(Part& p, int first, double position) {
  const int seq = p.shorts[kSequence];
  if (seq != 0 && seq != 1) return;
  // floor then & 3 keeps phases cycling below zero. Position 5.7 gives phase 1, and -1 gives phase
  // 3, so stepping from 0 to -1 takes the previous phase.
  const int phase = static_cast<int>(static_cast<long long>(std::floor(position)) & 3);
  for (int k = 0; k < 4; ++k) p.term[first + k].value = kCoils[seq][phase][k];
}

void PositionOutputs(Part& p) {
  // Outputs are in input units. 2000 steps at scale 4000 shows 0.5.
  p.term[kXPos].value = p.setting / p.shorts[kXScale];
  p.term[kYPos].value = p.setting2 / p.shorts[kYScale];
  Coils(p, kXCoilA, p.setting);
  Coils(p, kYCoilA, p.setting2);
}

// One axis towards its target by s without passing it.
double Approach(double position, double target, double s) {
  // The equal case falls here as well and returns target, so an axis already at its target stays
  // exactly there.
  if (target - position <= 0) return std::max(position - s, target);
  return std::min(position + s, target);
}

// The ramp factor of this tick for the leg's progress.
double RampFactor(Part& p) {
  // R is in steps of travel along the leg, not in ticks.
  const double R = p.shorts[kRampSize], m = p.doubles[kRampMin];
  const double L = p.doubles[kLegLength], d = p.doubles[kTravelled];
  if (R <= 0) return 1.0;
  if (p.choice2 == 1) {
    double f = 1.0;
    // Rises from m at d = 0 to 1 at d = R, and falls back to m at d = L. Example with R = 10, m =
    // 0.1, L = 100: d = 5 gives 0.9*5/10+0.1 = 0.55, and d = 95 gives -0.9*0.5+1 = 0.55. The L/2
    // tests stop a leg shorter than 2R from being in both ramps at once.
    if (d < R && d < L / 2) f = (1 - m) * d / R + m;
    else if (d > L - R && d > L / 2) f = (m - 1) * (R + d - L) / R + 1;
    // The 0.01 floor keeps the axes moving even with m at 0.
    return std::max(f, 0.01);
  }
  if (p.choice2 == 2) {
    double& r = p.doubles[kRampFactor];
    // In the first half, the stored factor grows by 1/R per tick until it reaches 1. The value
    // returned is the one before the increase. kRampUpAt records how far the leg had gone when the
    // last increase happened.
    if (d <= L / 2 && r < 1.0) {
      const double f = std::max(r, 0.01);
      r = f + 1 / R;
      p.doubles[kRampUpAt] = d;
      return f;
    }
    // The down ramp mirrors the up ramp: it begins once the distance left, L - d, falls below the
    // distance the up ramp took.
    if (d >= L / 2 && d > L - p.doubles[kRampUpAt]) {
      // Floored: a factor at or below zero would stall the axes or run
      // them away from their targets.
      const double f = std::max(r, 0.01);
      r = std::max(r - 1 / R, 0.01);
      return f;
    }
  }
  return 1.0;
}

}  // namespace

VX_MODULE_SLOTS(ArrayMotorDrive, kRow)

void ArrayMotorDrivePropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // Rising edges on Set Now and Go To Now set the leg index to legs, past the last element. The
  // tick then treats any arrival as the end of the path instead of loading another element.
  const bool path = GetInputValue(parts, i, kArray);
  const int legs = ArrayElementCount(p.term[kArray].value);
  if (Edge(parts, i, kSetNow)) {
    p.setting = p.shorts[kXScale] * ReadOrZero(parts, i, kSetX);
    p.setting2 = p.shorts[kYScale] * ReadOrZero(parts, i, kSetY);
    StartLeg(p);
    p.shorts[kLegIndex] = static_cast<int16_t>(legs);
  }
  if (Edge(parts, i, kGoNow)) {
    p.doubles[kXTarget] = p.shorts[kXScale] * ReadOrZero(parts, i, kGoX);
    p.doubles[kYTarget] = p.shorts[kYScale] * ReadOrZero(parts, i, kGoY);
    StartLeg(p);
    p.shorts[kLegIndex] = static_cast<int16_t>(legs);
  }
  // Called for its effect on the Speed pin; the result is not used here.
  GetInputValue(parts, i, kSpeed);
  // Restart takes the path from element 0 and measures the leg from the current position. Without
  // a path, only the leg counters are reset.
  if (Edge(parts, i, kRestart)) {
    p.shorts[kLegIndex] = 0;
    p.term[kLegOut].value = 0.0;
    if (path) {
      TargetsFromPath(p, 0);
      StartLeg(p);
    }
  }
  if (Edge(parts, i, kSetLegNow)) {
    // The Leg input is truncated toward zero, so 2.7 selects element 2. No value selects 0.
    p.shorts[kLegIndex] = GetInputValue(parts, i, kLegIn) ? static_cast<int16_t>(std::trunc(p.term[kLegIn].value)) : 0;
    p.term[kLegOut].value = p.shorts[kLegIndex];
    if (path) {
      TargetsFromPath(p, p.shorts[kLegIndex]);
      StartLeg(p);
    }
  }
  // Outputs show any Set Now jump at once. Both speeds read 0 because no step is taken here.
  PositionOutputs(p);
  p.term[kXSpeed].value = 0.0;
  p.term[kYSpeed].value = 0.0;
  const bool there = p.setting == p.doubles[kXTarget] && p.setting2 == p.doubles[kYTarget];
  // Done is 5 only when the leg index is at or past the last element and both axes are at target.
  // With 3 legs, Done stays 0 on legs 0 and 1.
  p.term[kDone].value = p.shorts[kLegIndex] < legs - 1 ? 0.0 : (there ? 5.0 : 0.0);
  ModuleReport(win, parts, count, i, OutputsChanged(parts, i));
}

void ArrayMotorDriveTick(WINDOW win, Workspace*, Part* parts, int count, int i, double dt) {
  // A zero time step moves nothing and reports nothing.
  if (dt == 0.0) return;
  Part& p = parts[i];
  // Pause above 2.0 holds the motors and leaves every output unchanged.
  if (GetInputValue(parts, i, kPause) && p.term[kPause].value > 2.0) return;
  // Speed must have a value above zero. A NaN also fails this test.
  if (!GetInputValue(parts, i, kSpeed) || !(p.term[kSpeed].value > 0.0)) return;
  // At most one step per tick. Speed 500 with dt 0.01 gives 5, capped to 1; speed 50 gives 0.5.
  const double step = std::min(p.term[kSpeed].value * dt, 1.0);
  const double dx = p.doubles[kXTarget] - p.setting, dy = p.doubles[kYTarget] - p.setting2;
  const double ax = std::fabs(dx), ay = std::fabs(dy);
  const bool path = GetInputValue(parts, i, kArray);
  // Without a path, the leg counters are cleared every tick, so travelled distance never carries
  // from one tick to the next.
  if (!path) {
    p.shorts[kLegIndex] = 0;
    p.doubles[kLegLength] = 0.0;
    p.doubles[kTravelled] = 0.0;
  } else if (p.doubles[kLegLength] == 0.0) {
    p.doubles[kLegLength] = std::max(ax, ay);
    p.doubles[kTravelled] = 0.0;
  }
  // Both distances are non-negative, so this test is true unless both axes are already at their
  // targets.
  if (ax > ay || ay != 0.0) {
    double sx = step, sy = step;
    // The longer axis takes the full step and the shorter one a proportional step, so both arrive
    // together. For dx 400, dy 300 and step 1: sx = 1, sy = 0.75. The divisor is the larger
    // distance and is never 0 here.
    if (ax <= ay) sx = step * ax / ay;
    else sy = step * ay / ax;
    const double f = RampFactor(p);
    sx *= f;
    sy *= f;
    p.setting = Approach(p.setting, p.doubles[kXTarget], sx);
    p.setting2 = Approach(p.setting2, p.doubles[kYTarget], sy);
    p.term[kXSpeed].value = sx;
    p.term[kYSpeed].value = sy;
    // The larger step is counted, matching the leg length measured as the larger axis distance.
    p.doubles[kTravelled] += std::max(sx, sy);
  }
  PositionOutputs(p);
  // Exact equality holds on arrival, because Approach returns the target itself.
  if (path && p.setting == p.doubles[kXTarget] && p.setting2 == p.doubles[kYTarget]) {
    const int legs = ArrayElementCount(p.term[kArray].value);
    // A new leg starts from the current position toward the next element.
    if (p.shorts[kLegIndex] < legs - 1) {
      p.shorts[kLegIndex] += 1;
      p.term[kLegOut].value = p.shorts[kLegIndex];
      TargetsFromPath(p, p.shorts[kLegIndex]);
      p.term[kDone].value = 0.0;
      StartLeg(p);
    } else {
      p.term[kLegOut].value = legs;
      p.term[kDone].value = 5.0;
      p.term[kXSpeed].value = 0.0;
      p.term[kYSpeed].value = 0.0;
      // Zeroing the length lets a later target be measured afresh on the next tick.
      p.doubles[kLegLength] = 0.0;
      p.doubles[kTravelled] = 0.0;
    }
  }
  ModuleReport(win, parts, count, i, OutputsChanged(parts, i));
}
