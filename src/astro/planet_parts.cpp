// Planet Position (type 121): heliocentric ecliptic latitude, longitude and
// radius of a planet for a Julian Day, element by element for arrays.
// Planet Statistics (type 165): a fixed statistic or the name of a planet.
#include <algorithm>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "arrays/elementwise.h"
#include "arrays/result_arrays.h"
#include "astro/astro_part_frame.h"
#include "astro/astro_parts.h"
#include "astro/astro_time.h"
#include "astro/earth_orientation.h"
#include "astro/planet_series.h"
#include "core/part_dialog.h"
#include "core/part_window.h"
#include "core/propagate.h"
#include "support/numeric_helpers.h"
#include "toolkit/xvt_res.h"

namespace {

// Dialog for Planet Position: list 18 holds the angle unit, list 22 the base year.
XVT_RES_WINDOW(3574, "Planet Position", Text(17, "Latitude/Longitude:"), ListButton(18).W(100), Text(21, "Base Year:"),
               ListButton(22).W(100), DefButton(PART_DIALOG_OK, "OK"), Button(PART_DIALOG_CANCEL, "Cancel"),
               Button(PART_DIALOG_DELETE, "Delete"));
XVT_RES_WINDOW(3734, "Planet Statistics", Text(17, "Mode:"), ListButton(18).W(140), DefButton(PART_DIALOG_OK, "OK"),
               Button(PART_DIALOG_CANCEL, "Cancel"), Button(PART_DIALOG_DELETE, "Delete"));

// The planet an input names, for the drawn caption.
void DrawPlanetCaption(WINDOW win, const Part& p, int x, int baseline, int offset) {
  // A part without a value draws no caption.
  if (!p.hasValue) return;
  // An array input names several planets at once, so a marker is drawn instead of a name.
  if (IsArray(p.term[0].value)) {
    AstroDrawText(win, x, baseline, "(array)");
    return;
  }
  // The planet number, shifted by offset and limited to 0..9 so PlanetName gets an index in range;
  // both callers here pass 0.
  AstroDrawText(win, x, baseline, PlanetName(std::clamp(SaturateToInt32(p.term[0].value) - offset, 0, 9)));
}

void PositionExtra(WINDOW win, const Part& p, int x, int) {
  // The caption sits 89 px left of x, 16 px above the bottom of the Planet pin.
  DrawPlanetCaption(win, p, x - 89, p.pinRect[0].bottom - 16, 0);
}

// Two inputs on the left, three outputs on the right; pins 2 to 4 follow the order PositionCell
// fills v[2..4] in, and the two angle pins carry the unit mark.
const AstroPinRow kPositionPins[] = {{-105, -8, true, "Planet"},
                                      {-105, 8, true, "Julian Day"},
                                      {95, -16, false, "Latitude", AstroMark::Angle},
                                      {95, 0, false, "Longitude", AstroMark::Angle},
                                      {95, 16, false, "Radius (AU)"}};

const AstroPartRow kPosition = [] {
  AstroPartRow s;
  s.type = PLANETPOSITION_TYPE;
  s.paletteName = "Planet Position";
  s.dialogName = "Planet Position ";
  s.body = RCT{-40, -95, 40, 95};
  s.pinCount = 5;
  s.inputCount = 2;
  s.pins = kPositionPins;
  s.title1 = "Planet Position";
  s.title1Baseline = -24;
  s.nameLabel = true;
  s.colorPin = 0;
  s.baseYearPin = 1;
  s.baseYearDy = 16;
  s.baseYearField = AstroField::Choice;
  s.resource = 3574;
  s.dialogTitle = "Planet Position";
  s.listCount = 2;
  // The angle unit goes to choice2 (modes 0..2 of AngleUnitFactor), the base year to choice.
  s.lists[0] = {17, "Latitude/Longitude:", 18, kAstroAngleUnits, 3, AstroField::Choice2, "PLANETPOSITION_ANGLEMODE"};
  s.lists[1] = {21, "Base Year:", 22, kAstroBaseYears, 2, AstroField::Choice, "PLANETPOSITION_YEARMODE"};
  s.drawExtra = PositionExtra;
  return s;
}();

// One selectable statistic: its dialog text, three caption lines drawn beside the output, and nine
// values listed Mercury to Pluto like kPlanetNames.
struct Statistic {
  const char* listText;
  const char* lines[3];
  double values[9];
};

// Row 0 has no values: mode 0 asks PlanetStatisticsOp for the planet name instead.
const Statistic kStatistics[6] = {
    {"Planet Name", {"", "Planet Name", ""}, {}},
    {"Semimajor Axis",
     {"Semimajor", "Axis of Orbit", "(km)"},
     {57910000.0, 108210000.0, 149600000.0, 227940000.0, 778300000.0, 1427000000.0, 2869000000.0, 4498000000.0,
      5900000000.0}},
    {"Sidreral Period",
     {"", "Sidreral Period", "(Days)"},
     {87.969, 224.7, 365.257, 686.98, 4332.587, 10759.2, 30685.0, 60188.0, 90700.0}},
    {"Eccentricity", {"", "Eccentricity", ""}, {0.206, 0.007, 0.017, 0.093, 0.048, 0.056, 0.047, 0.009, 0.249}},
    {"Equatorial Radius",
     {"", "Equatorial Radius", "(km)"},
     {2420.0, 6100.0, 6378.0, 3380.0, 71350.0, 60400.0, 23800.0, 22200.0, 3000.0}},
    {"Inclination",
     {"Inclination of", "equator to orbit", "(deg)"},
     {0.0, 23.0, 23.45, 23.98333, 3.08333, 26.73333, 97.91667, 28.8, 0.0}},
};

// Built from kStatistics so the dialog list and the table rows stay in the same order.
const char* const kStatisticTexts[6] = {kStatistics[0].listText, kStatistics[1].listText, kStatistics[2].listText,
                                        kStatistics[3].listText, kStatistics[4].listText, kStatistics[5].listText};
const char* const kPlanetNames[9] = {"Mercury", "Venus", "Earth", "Mars", "Jupiter",
                                     "Saturn", "Uranus", "Neptune", "Pluto"};

// Limits a stray stored choice so kStatistics is never indexed past its six rows.
int StatisticMode(const Part& p) { return std::clamp(p.choice, 0, 5); }

void StatisticsExtra(WINDOW win, const Part& p, int x, int y) {
  DrawPlanetCaption(win, p, x - 79, y - 5, 0);
  const RCT& out = p.pinRect[1];
  const Statistic& s = kStatistics[StatisticMode(p)];
  // The three lines end 4 px left of the output pin, at its bottom minus 16, at its bottom and at
  // plus 16.
  for (int k = 0; k < 3; ++k) AstroDrawTextEndingAt(win, out.left - 4, out.bottom + 16 * (k - 1), s.lines[k]);
}

const AstroPinRow kStatisticsPins[] = {{-95, 0, true, "Planet"}, {85, 0, false, ""}};

const AstroPartRow kStatisticsRow = [] {
  AstroPartRow s;
  s.type = PLANETSTATISTICS_TYPE;
  s.paletteName = "Planet Statistics";
  s.dialogName = "Planet Statistics ";
  s.body = RCT{-35, -85, 35, 85};
  s.pinCount = 2;
  s.inputCount = 1;
  s.pins = kStatisticsPins;
  s.title1 = "Planet Statistics";
  s.title1Baseline = -19;
  s.nameLabel = true;
  s.colorPin = 1;
  s.resource = 3734;
  s.dialogTitle = "Planet Statistics";
  s.listCount = 1;
  s.lists[0] = {17, "Mode:", 18, kStatisticTexts, 6, AstroField::Choice, "PLANETSTATISTICS_MODE"};
  s.drawExtra = StatisticsExtra;
  return s;
}();

// Modes handed through ArrayApplyFunction's context pointer to every PositionCell call.
struct PositionModes {
  int32_t baseYear, angleUnit;
};

// Per element: v[0] planet and v[1] Julian Day pin value in, v[2..4] latitude, longitude and
// radius out; returns 1 when a position was computed, 0 when NOVALUE was written.
int PositionCell(void* context, double* v) {
  const auto* m = static_cast<const PositionModes*>(context);
  // A missing input yields missing outputs rather than a position for planet 0 or day 0.
  if (v[0] == NOVALUE || v[1] == NOVALUE) {
    v[2] = v[3] = v[4] = NOVALUE;
    return 0;
  }
  // The planet is limited to 0..9; the day is read against the chosen base year and turned into
  // centuries from J2000.
  const int planet = std::clamp(SaturateToInt32(v[0]), 0, 9);
  const double t = JulianCenturiesFromJ2000(JulianDayFromPin(v[1], m->baseYear));
  if (!PlanetTermsLoad(planet)) {
    v[2] = v[3] = v[4] = NOVALUE;  // no series: no position
    return 0;
  }
  PlanetCoordinates pc{};
  PlanetHeliocentric(planet, t, &pc);
  // Only the angles take the unit factor and the radius stays in AU; latitude 0.1 rad in degrees
  // mode becomes about 5.73.
  const double f = AngleUnitFactor(m->angleUnit);
  v[2] = pc.latitude * f;
  v[3] = pc.longitude * f;
  v[4] = pc.radius;
  return 1;
}

// A connected input takes its driver's current value, an open one 0.0; a
// driver that holds no value gives none (its stale value is never read).
double DriverValue(const Part* parts, int i, int pin) {
  const Part& p = parts[i];
  if (!p.term[pin].driven) return 0.0;
  const Part& d = parts[p.term[pin].driverPart];
  return d.hasValue ? d.term[p.term[pin].driverPin].value : NOVALUE;
}

}  // namespace

VX_ASTRO_FRAME_SLOTS(PlanetPosition, kPosition)
VX_ASTRO_FRAME_SLOTS(PlanetStatistics, kStatisticsRow)

void PlanetPositionPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // Previous outputs, kept to tell later whether anything changed.
  const double before[3] = {p.term[2].value, p.term[3].value, p.term[4].value};
  p.term[0].value = DriverValue(parts, i, 0);
  p.term[1].value = DriverValue(parts, i, 1);
  // Laid out as PositionCell expects, with the three output places starting at 0.
  double v[5] = {p.term[0].value, p.term[1].value, 0.0, 0.0, 0.0};
  PositionModes modes{p.choice, p.choice2};
  ArrayApplyFunction(v, 2, 3, parts, i, &modes, PositionCell, 'D');
  // With an array input the outputs are the array slots, not v[2..4].
  const bool arrays = IsArray(p.term[0].value) || IsArray(p.term[1].value);
  if (arrays) {
    for (int k = 0; k < 3; ++k) {
      uint16_t changes = 0;
      // A slot can keep the same value while its array's contents change, so a new change count
      // clears hasValue to force the outputs out below.
      if (ArrayGetChangeCount(p.arraySlots[k], &changes) && static_cast<uint16_t>(p.slotFlags[k]) != changes) {
        p.hasValue = 0;
        p.slotFlags[k] = static_cast<int16_t>(changes);
      }
    }
  }
  const double now[3] = {arrays ? p.arraySlots[0] : v[2], arrays ? p.arraySlots[1] : v[3],
                         arrays ? p.arraySlots[2] : v[4]};
  // Nothing new and a value already shown: stop without disturbing downstream parts.
  if (p.hasValue && now[0] == before[0] && now[1] == before[1] && now[2] == before[2]) return;
  p.term[2].value = now[0];
  p.term[3].value = now[1];
  p.term[4].value = now[2];
  // Outputs are marked changed, then hasValue is set and downstream parts are settled.
  OutputsChanged(parts, i);
  p.hasValue = 1;
  SettleAfterChange(win, parts, count, i);
}

void PlanetStatisticsPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  if (!p.term[0].driven || !parts[p.term[0].driverPart].hasValue) return;  // keep the last answer
  p.term[0].value = parts[p.term[0].driverPart].term[p.term[0].driverPin].value;
  const int mode = StatisticMode(p);
  // Mode 0 asks for the planet name; other modes pass that statistic's nine values.
  p.term[1].value = PlanetStatisticsOp(parts, i, p.term[0].value, mode == 0, kPlanetNames, kStatistics[mode].values);
  // Only a changed output settles downstream parts; hasValue is set either way.
  const bool changed = OutputChanged(parts, i, 1);
  p.hasValue = 1;
  if (changed) SettleAfterChange(win, parts, count, i);
}
