// Moon Position (type 123) and Sun Position (type 125): the geocentric
// ecliptic latitude, longitude and distance of the body for a Julian Day,
// in the chosen angle and length units.
#include <cmath>

#include "astro/astro_part_frame.h"
#include "astro/astro_parts.h"
#include "astro/astro_time.h"
#include "astro/earth_orientation.h"
#include "astro/lunar_theory.h"
#include "astro/planet_series.h"
#include "core/part_dialog.h"
#include "core/propagate.h"
#include "numeric/small_helpers.h"
#include "toolkit/xvt_res.h"

namespace {

// Scales the Sun's radius from AU to km, and divides km back to AU when the length choice is 2.
constexpr double kKmPerAu = 149597870.0;

// Control ids 17 to 20, 25 and 26 must match the staticId and listId values in PositionRow's
// lists.
#define VX_POSITION_DIALOG(rid, title)                                                                   \
  XVT_RES_WINDOW(rid, title, Text(17, "Latitude/Longitude:"), ListButton(18).W(100), Text(19, "Radius:"), \
                 ListButton(20).W(100), Text(25, "Base Year:"), ListButton(26).W(100),                     \
                 DefButton(PART_DIALOG_OK, "OK"), Button(PART_DIALOG_CANCEL, "Cancel"),                    \
                 Button(PART_DIALOG_DELETE, "Delete"))
VX_POSITION_DIALOG(3594, "Moon Position");
VX_POSITION_DIALOG(3394, "Sun Position");
#undef VX_POSITION_DIALOG

// Indexed by p.choice, so this order must match the cases in LengthDivisor.
const char* const kLengthUnits[3] = {"Kilometers", "Miles", "AU"};

// Pin 0 is the only input. Publish writes the outputs by position into terms 1 to 3: latitude,
// longitude and radius.
const AstroPinRow kPins[] = {{-105, 0, true, "Julian Day"},
                              {95, -16, false, "Latitude", AstroMark::Angle},
                              {95, 0, false, "Longitude", AstroMark::Angle},
                              {95, 16, false, "Radius", AstroMark::Length}};

// Angle units live in choice2, length units in choice and the base year in direction. The base
// year text shows 15 below pin 0's label.
AstroPartRow PositionRow(int type, const char* name, const char* dialogName, int resource, const char* angleKey,
                           const char* radiusKey, const char* yearKey) {
  AstroPartRow s;
  s.type = type;
  s.paletteName = name;
  s.dialogName = dialogName;
  s.body = RCT{-40, -95, 40, 95};
  s.pinCount = 4;
  s.inputCount = 1;
  s.pins = kPins;
  s.title1 = name;
  s.title1Baseline = -24;
  s.angleField = AstroField::Choice2;
  s.baseYearPin = 0;
  s.baseYearDy = 15;
  s.baseYearField = AstroField::Direction;
  s.resource = resource;
  s.dialogTitle = name;
  s.listCount = 3;
  s.lists[0] = {17, "Latitude/Longitude:", 18, kAstroAngleUnits, 3, AstroField::Choice2, angleKey};
  s.lists[1] = {19, "Radius:", 20, kLengthUnits, 3, AstroField::Choice, radiusKey};
  s.lists[2] = {25, "Base Year:", 26, kAstroBaseYears, 2, AstroField::Direction, yearKey};
  return s;
}

const AstroPartRow kMoon = [] {
  AstroPartRow s = PositionRow(MOONPOSITION_TYPE, "Moon Position", "Moon Position ", 3594, "MOONPOSITION_ANGLEMODE",
                                 "MOONPOSITION_RADIUS", "MOONPOSITION_YEARMODE");
  // The Moon's body is coloured by its latitude output.
  s.colorPin = 1;
  return s;
}();

const AstroPartRow kSun = [] {
  AstroPartRow s = PositionRow(SUNPOSITION_TYPE, "Sun Position", "Sun Position ", 3394, "SUNPOSITION_ANGLEMODE",
                                 "SUNPOSITION_RADIUS", "SUNPOSITION_YEARMODE");
  // The Sun's body is coloured by its Julian Day input, and the Sun also draws the name label.
  s.colorPin = 0;
  s.nameLabel = true;
  return s;
}();

// Divides a distance in km. For example, 384400 km with choice 1 gives about 238855 mi, and any
// value other than 1 or 2 leaves km.
double LengthDivisor(int32_t unit) {
  switch (unit) {
    case 1: return 1.609344;
    case 2: return kKmPerAu;
    default: return 1.0;
  }
}

// Shared tail: the three outputs from latitude and longitude (radians) and
// a distance in km, or NOVALUE when there is none.
void Publish(WINDOW win, Part* parts, int count, int i, bool ok, double beta, double lambda, double km) {
  Part& p = parts[i];
  // Angles in radians are scaled once by the unit factor, while a failed read sets all three
  // outputs to NOVALUE.
  if (ok) {
    const double f = AngleUnitFactor(p.choice2);
    p.term[1].value = beta * f;
    p.term[2].value = lambda * f;
    p.term[3].value = km / LengthDivisor(p.choice);
  } else {
    p.term[1].value = p.term[2].value = p.term[3].value = NOVALUE;
  }
  // Downstream parts are settled only when OutputsChanged reports a difference.
  if (OutputsChanged(parts, i)) SettleAfterChange(win, parts, count, i);
}

}  // namespace

VX_ASTRO_FRAME_SLOTS(MoonPosition, kMoon)
VX_ASTRO_FRAME_SLOTS(SunPosition, kSun)

void GeocentricSun(double t, PlanetCoordinates* out) {
  PlanetSeriesEvaluate(PLANET_EARTH, t, out);
  // The Earth's heliocentric position is turned half a revolution, and its latitude flipped, to
  // give the Sun seen from the Earth, with the radius unchanged.
  out->longitude = NormalizeAngle(out->longitude + 3.141592653589793);
  out->latitude = -out->latitude;
}

void MoonPositionPropagate(WINDOW win, Part* parts, int count, int i) {
  // A missing Julian Day input sets every output to NOVALUE.
  if (!GetInputValue(parts, i, 0)) return Publish(win, parts, count, i, false, 0, 0, 0);
  // direction holds the base year mode chosen in the dialog.
  const double t = JulianCenturiesFromJ2000(JulianDayFromPin(parts[i].term[0].value, parts[i].direction));
  const MoonEcliptic m = MoonPosition(t);
  Publish(win, parts, count, i, true, m.beta, m.lambda, m.distance);
}

void SunPositionPropagate(WINDOW win, Part* parts, int count, int i) {
  // Without the Earth's series (files missing or damaged) the outputs read
  // NOVALUE, so readers learn that there is no position.
  if (!GetInputValue(parts, i, 0) || !PlanetTermsLoad(PLANET_EARTH)) return Publish(win, parts, count, i, false, 0, 0, 0);
  const double t = JulianCenturiesFromJ2000(JulianDayFromPin(parts[i].term[0].value, parts[i].direction));
  PlanetCoordinates sun{};
  GeocentricSun(t, &sun);
  // The radius is converted from AU to km so the shared length divisor applies, and choice 2 turns
  // it back into AU.
  Publish(win, parts, count, i, true, sun.latitude, sun.longitude, sun.radius * kKmPerAu);
}
