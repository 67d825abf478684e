// Coordinate conversions for a Julian Day: Equatorial to Horizontal (type
// 126), Ecliptical to Equatorial (127) and Equatorial to Ecliptical (128).
// The day input reads as days from J2000.0, as its "(2000 AD)" label says.
#include <cmath>

#include "astro/astro_part_frame.h"
#include "astro/astro_parts.h"
#include "astro/astro_time.h"
#include "astro/earth_orientation.h"
#include "core/part_dialog.h"
#include "core/propagate.h"
#include "toolkit/xvt_res.h"

namespace {

// All three conversion parts share this fixed body colour, because colorPin stays -1.
constexpr COLOR kBodyColor = 0xDD55FF;

// Control ids 15 and 16 must match lists[0] in CoordsRow.
#define VX_COORDS_DIALOG(rid, title)                                                                         \
  XVT_RES_WINDOW(rid, title, Text(15, "Latitude/Longitude:"), ListButton(16).W(100), DefButton(PART_DIALOG_OK, "OK"), \
                 Button(PART_DIALOG_CANCEL, "Cancel"), Button(PART_DIALOG_DELETE, "Delete"))
VX_COORDS_DIALOG(8592, "Equatorial to Horizontal Coordinates");
VX_COORDS_DIALOG(8512, "Ecliptical to Equatorial Coordinates");
VX_COORDS_DIALOG(8992, "Equatorial to Ecliptical Coordinates");
#undef VX_COORDS_DIALOG

// Six inputs at indices 0 to 5, then the two outputs at 6 and 7 that Publish addresses with
// firstOut 6.
const AstroPinRow kHorizontalPins[] = {
    {-115, -40, true, "Julian Day (2000 AD)"}, {-115, -24, true, "Ascension", AstroMark::Angle},
    {-115, -8, true, "Declination", AstroMark::Angle}, {-115, 8, true, "Latitude", AstroMark::Angle},
    {-115, 24, true, "Longitude", AstroMark::Angle}, {-115, 40, true, "Time Zone (Hr)"},
    {105, -8, false, "Azimuth", AstroMark::Angle}, {105, 8, false, "Altitude", AstroMark::Angle}};
// Three inputs, then outputs at indices 3 and 4. Output order differs between this table and the
// next, and ConvertAboutEquinox follows it.
const AstroPinRow kToEquatorialPins[] = {
    {-120, -16, true, "Julian Day (2000 AD)"}, {-120, 0, true, "Latitude", AstroMark::Angle},
    {-120, 16, true, "Longitude", AstroMark::Angle}, {110, -8, false, "Ascension", AstroMark::Angle},
    {110, 8, false, "Declination", AstroMark::Angle}};
const AstroPinRow kToEclipticalPins[] = {
    {-120, -16, true, "Julian Day (2000 AD)"}, {-120, 0, true, "Ascension", AstroMark::Angle},
    {-120, 16, true, "Declination", AstroMark::Angle}, {110, -8, false, "Latitude", AstroMark::Angle},
    {110, 8, false, "Longitude", AstroMark::Angle}};

// Only the horizontal type gets the 8-pin layout. Every other type gets 5 pins, and any type other
// than EQUATORIALCOORDS_TYPE gets the ecliptical pins. baseYearPin stays -1, so no year text is
// drawn.
AstroPartRow CoordsRow(int type, const char* name, const char* dialogName, const char* title1, const char* title2,
                         int resource, const char* key) {
  AstroPartRow s;
  s.type = type;
  s.paletteName = name;
  s.dialogName = dialogName;
  s.nameLabel = true;
  s.fixedColor = kBodyColor;
  s.title1 = title1;
  s.title2 = title2;
  s.resource = resource;
  s.dialogTitle = dialogName;
  s.listCount = 1;
  s.lists[0] = {15, "Latitude/Longitude:", 16, kAstroAngleUnits, 3, AstroField::Choice2, key};
  if (type == HORIZONTALCOORDS_TYPE) {
    s.body = RCT{-80, -105, 60, 105};
    s.pinCount = 8;
    s.inputCount = 6;
    s.pins = kHorizontalPins;
    s.title1Baseline = -64;
    s.title2Baseline = -48;
  } else {
    s.body = RCT{-55, -110, 35, 110};
    s.pinCount = 5;
    s.inputCount = 3;
    s.pins = type == EQUATORIALCOORDS_TYPE ? kToEquatorialPins : kToEclipticalPins;
    s.title1Baseline = -39;
    s.title2Baseline = -23;
  }
  return s;
}

const AstroPartRow kHorizontal =
    CoordsRow(HORIZONTALCOORDS_TYPE, "Equatorial to Horizontal coordinates", "Equatorial to Horizontal Coordinates ",
               "Equatorial To", "Horizontal Coordinates", 8592, "HORIZONTALCOORDS_ANGLE_MODE");
const AstroPartRow kToEquatorial =
    CoordsRow(EQUATORIALCOORDS_TYPE, "Ecliptical to Equatorial coordinates", "Ecliptical to Equatorial Coordinates ",
               "Ecliptical To", "Equatorial Coordinates", 8512, "EQUATORIALCOORDS_ANGLE_MODE");
const AstroPartRow kToEcliptical =
    CoordsRow(ECLIPTICALCOORDS_TYPE, "Equatorial to Ecliptical coordinates", "Equatorial to Ecliptical Coordinates ",
               "Equatorial To", "Ecliptical Coordinates", 8992, "ECLIPTICALCOORDS_ANGLE_MODE");

// Reads inputs 0 .. n-1; false when any has no value. Angles come back in
// radians (all but pin 0 and, for the horizontal part, the time zone).
bool ReadInputs(Part* parts, int i, int n, double* t) {
  bool all = true;
  // The call comes first in the expression so that every input is still read after one fails.
  for (int k = 0; k < n; ++k) all = GetInputValue(parts, i, k) && all;
  // The base year is fixed at 1, so pin 0 always reads as days from J2000.0.
  if (all) *t = JulianCenturiesFromJ2000(JulianDayFromPin(parts[i].term[0].value, 1));
  return all;
}

void Publish(WINDOW win, Part* parts, int count, int i, int firstOut, bool ok, double a, double b) {
  Part& p = parts[i];
  const double f = AngleUnitFactor(p.choice2);
  // Both outputs turn to NOVALUE together when any input was missing.
  p.term[firstOut].value = ok ? a * f : NOVALUE;
  p.term[firstOut + 1].value = ok ? b * f : NOVALUE;
  if (OutputsChanged(parts, i)) SettleAfterChange(win, parts, count, i);
}

}  // namespace

VX_ASTRO_FRAME_SLOTS(EquatorialToHorizontalCoordinates, kHorizontal)
VX_ASTRO_FRAME_SLOTS(EclipticalToEquatorialCoordinates, kToEquatorial)
VX_ASTRO_FRAME_SLOTS(EquatorialToEclipticalCoordinates, kToEcliptical)

void EquatorialToHorizontalCoordinatesPropagate(WINDOW win, Part* parts, int count, int i) {
  double t = 0.0;
  if (!ReadInputs(parts, i, 6, &t)) return Publish(win, parts, count, i, 6, false, 0, 0);
  const Part& p = parts[i];
  const double f = AngleUnitFactor(p.choice2);
  // Angle inputs come in the part's chosen unit and are turned back into radians by dividing by
  // the same factor Publish multiplies by.
  const double alpha = p.term[1].value / f, delta = p.term[2].value / f, phi = p.term[3].value / f, l = p.term[4].value / f;
  // Hours become radians at 15 degrees per hour, so +2 h gives 30 degrees, about 0.5236 rad.
  const double zone = p.term[5].value * 15.0 * DEGREES_TO_RADIANS;
  double dpsi = 0.0, deps = 0.0;
  Nutation(t, &dpsi, &deps);
  // Mean sidereal time is corrected by the nutation in longitude projected by the mean obliquity.
  const double theta = GreenwichMeanSiderealTime(t) + dpsi * std::cos(MeanObliquity(t));
  // The hour angle is built from sidereal time less longitude and right ascension, plus the zone
  // offset.
  const double h = theta - l - alpha + zone;
  // atan2 keeps the azimuth's full quadrant, while asin limits the altitude to -pi/2..pi/2.
  const double azimuth = std::atan2(std::sin(h), std::cos(h) * std::sin(phi) - std::tan(delta) * std::cos(phi));
  const double altitude = std::asin(std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(h));
  Publish(win, parts, count, i, 6, true, azimuth, altitude);
}

namespace {

// Ecliptical to equatorial (sign +1) or back (-1): a turn about the
// equinox by the mean obliquity. Outputs (longitude-like, latitude-like)
// go to pins 3 and 4 in the member's order.
void ConvertAboutEquinox(WINDOW win, Part* parts, int count, int i, int sign) {
  // One rotation formula serves both directions. A negative sign negates the obliquity and so
  // reverses the turn.
  double t = 0.0;
  if (!ReadInputs(parts, i, 3, &t)) return Publish(win, parts, count, i, 3, false, 0, 0);
  const Part& p = parts[i];
  const double f = AngleUnitFactor(p.choice2);
  // Inputs: (latitude, longitude) for the ecliptical member, (ascension,
  // declination) for the equatorial one.
  const double lon = sign > 0 ? p.term[2].value / f : p.term[1].value / f;
  const double lat = sign > 0 ? p.term[1].value / f : p.term[2].value / f;
  const double e = sign * MeanObliquity(t);
  const double outLon = std::atan2(std::sin(lon) * std::cos(e) - std::tan(lat) * std::sin(e), std::cos(lon));
  const double outLat = std::asin(std::sin(lat) * std::cos(e) + std::cos(lat) * std::sin(e) * std::sin(lon));
  // On the ecliptical member pin 3 is Latitude, so the latitude-like result is published first.
  if (sign > 0) Publish(win, parts, count, i, 3, true, outLon, outLat);  // ascension, declination
  else Publish(win, parts, count, i, 3, true, outLat, outLon);           // latitude, longitude
}

}  // namespace

void EclipticalToEquatorialCoordinatesPropagate(WINDOW win, Part* parts, int count, int i) {
  ConvertAboutEquinox(win, parts, count, i, 1);
}

void EquatorialToEclipticalCoordinatesPropagate(WINDOW win, Part* parts, int count, int i) {
  ConvertAboutEquinox(win, parts, count, i, -1);
}
