// The astronomy parts on a workspace: what each outputs for its inputs and
// settings, what it draws, and what its dialog changes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "astro/astro_parts.h"
#include "astro/astro_time.h"
#include "astro/earth_orientation.h"
#include "astro/planet_series.h"
#include "astro/rise_set.h"
#include "parts/display/display_fixture.h"
#include "core/part_dialog.h"
#include "support/color_settings.h"
#include "support/value_colors.h"
#include "toolkit/dlg_test.h"

using vxtest::DisplayDesk;

namespace {

// A part of the type created from its palette button and dropped at (300, 250),
// its inputs driven by sources holding the given values.
struct AstroDesk : DisplayDesk {
  using DisplayDesk::DisplayDesk;
  // Creates the part through its class, takes the last index as the new part and drops it at (300,
  // 250). It then wires input pins 0, 1, ... in order to new sources holding the given values.
  int Place(int type, std::initializer_list<double> inputs) {
    PartClassOf(type).Create(win(), 0);
    const int i = ws.partCount - 1;
    Drop(i, 300, 250);
    int pin = 0;
    for (double v : inputs) Wire(i, pin++, AddSource(v));
    return i;
  }
  // Recomputes only part i, through its class's Propagate.
  void Run(int i) { PartClassOf(ws.parts[i].type).Propagate(win(), ws.parts, ws.partCount, i); }
  // Changes an input by writing to the source that drives the pin, so the part sees the new value
  // on its next Run.
  void Set(int i, int pin, double v) { ws.parts[ws.parts[i].term[pin].driverPart].term[0].value = v; }
  // Copies the two series files into the desk's folder and calls PlanetTermsForget; after that the
  // Sun part gives a distance where it gave NOVALUE before.
  void ShipPlanets() {
    for (const char* name : {"PLANETS.NDX", "PLANETS.DAT"})
      std::filesystem::copy_file(vxtest::SourceDir() / "data" / name, folder.path() / name);
    PlanetTermsForget();
  }
};

constexpr double kDeg = 57.29577951308232;

TEST(MoonPhasePart, JulianDayOfThePhaseInEitherBaseYear) {
  AstroDesk d;
  const int i = d.Place(MOONPHASE_TYPE, {0.0});
  EXPECT_STREQ(d[i].name, "Moon Phase");
  d.Run(i);
  // Choice 0 outputs the Julian Day itself; choice 1 outputs days from J2000, 2451550.26025 -
  // 2451545 = 5.26025.
  EXPECT_NEAR(d[i].term[1].value, 2451550.26025, 1e-5);
  d[i].choice = 1;
  d.Run(i);
  EXPECT_NEAR(d[i].term[1].value, 5.26025, 1e-5);
  d.Set(i, 0, 12.9);
  d[i].choice = 0;
  d.Run(i);
  const double next = d[i].term[1].value;
  d.Set(i, 0, 13.0);
  d.Run(i);
  EXPECT_EQ(d[i].term[1].value, next);
  d.Set(i, 0, -283.3);  // a negative fraction: the New Moon of lunation -283
  d.Run(i);
  EXPECT_NEAR(d[i].term[1].value, 2443192.65117, 1e-5);
  // A driver without a value makes both the input and the output NOVALUE and clears the part's
  // hasValue.
  d.ws.parts[d[i].term[0].driverPart].hasValue = 0;
  d.Run(i);
  EXPECT_EQ(d[i].term[0].value, NOVALUE);
  EXPECT_EQ(d[i].term[1].value, NOVALUE);
  EXPECT_FALSE(d[i].hasValue);
}

TEST(BodyPositionParts, MoonInEveryUnitAndBaseYear) {
  AstroDesk d;
  const int i = d.Place(MOONPOSITION_TYPE, {2448724.5});
  struct Case { int angle, length, year; double input, lat, lon, radius; };
  // choice2 picks the angle unit, choice the distance unit and direction the base year; -2820.5 is
  // 2448724.5 - 2451545, the same instant counted from J2000.
  const Case cases[] = {
      {1, 0, 0, 2448724.5, -3.229127, 133.162660, 368409.68},
      {1, 0, 1, -2820.5, -3.229127, 133.162660, 368409.68},
      {0, 1, 0, 2448724.5, -3.229127 / kDeg, 133.162660 / kDeg, 368409.68 / 1.609344},
      {2, 2, 0, 2448724.5, -3.229127 / kDeg * 63.66198, 133.162660 / kDeg * 63.66198, 368409.68 / 149597870.0},
  };
  for (const Case& c : cases) {
    d[i].choice2 = c.angle;
    d[i].choice = c.length;
    d[i].direction = c.year;
    d.Set(i, 0, c.input);
    d.Run(i);
    // Each tolerance scales with its expected value: 2e-6, 2e-8 and 1e-7 of it.
    EXPECT_NEAR(d[i].term[1].value, c.lat, 2e-6 * std::fabs(c.lat));
    EXPECT_NEAR(d[i].term[2].value, c.lon, 2e-8 * std::fabs(c.lon));
    EXPECT_NEAR(d[i].term[3].value, c.radius, 1e-7 * c.radius);
  }
}

TEST(BodyPositionParts, SunNeedsTheSeriesFiles) {
  AstroDesk d;
  PlanetTermsForget();
  const int i = d.Place(SUNPOSITION_TYPE, {2451545.0});
  d[i].choice = 2;  // AU
  d.Run(i);
  EXPECT_EQ(d[i].term[3].value, NOVALUE);
  d.ShipPlanets();
  d.Run(i);
  // Between 0.983 and 1.017 AU, the span of the Earth's distance from the Sun.
  EXPECT_GT(d[i].term[3].value, 0.983);
  EXPECT_LT(d[i].term[3].value, 1.017);
  // The Sun's geocentric longitude at J2000.0 is close to 280.0 degrees.
  d[i].choice2 = 1;
  d.Run(i);
  EXPECT_NEAR(d[i].term[2].value, 280.0, 0.5);
}

TEST(RiseSetParts, SunriseSunsetForADateAndPlace) {
  AstroDesk d;
  // The inputs are year, month, day, latitude, longitude and zone; the day 21.9 still gives the
  // June 21 times.
  const int i = d.Place(SUNRISESET_TYPE, {2000, 6, 21.9, 40, 105, 7});
  d[i].choice2 = 1;
  d.Run(i);
  EXPECT_NEAR(d[i].term[6].value, 4.5231, 1e-4);
  // The Valid outputs hold 5.0 for an event.
  EXPECT_EQ(d[i].term[7].value, 5.0);
  EXPECT_NEAR(d[i].term[8].value, 19.5397, 1e-4);
  EXPECT_EQ(d[i].term[9].value, 5.0);
  d.Set(i, 3, 70);  // midnight sun
  d.Run(i);
  EXPECT_EQ(d[i].term[6].value, NOVALUE);
  EXPECT_EQ(d[i].term[7].value, 0.0);
  EXPECT_EQ(d[i].term[8].value, NOVALUE);
  EXPECT_EQ(d[i].term[9].value, 0.0);
  // With the zone's driver lacking a value, the times are NOVALUE and the Valid outputs are 0 even
  // at 40 N.
  d.ws.parts[d[i].term[5].driverPart].hasValue = 0;
  d.Set(i, 3, 40);
  d.Run(i);
  EXPECT_EQ(d[i].term[6].value, NOVALUE);
  EXPECT_EQ(d[i].term[9].value, 0.0);
  EXPECT_TRUE(d[i].hasValue);  // the Valid outputs are values
}

TEST(RiseSetParts, MoonriseMoonsetAndItsFlags) {
  AstroDesk d;
  const int i = d.Place(MOONRISESET_TYPE, {2000, 1, 6, 51.4769, 0, 0});
  d[i].choice2 = 1;
  d.Run(i);
  EXPECT_NEAR(d[i].term[6].value, 7.6736, 1e-3);
  EXPECT_EQ(d[i].term[7].value, 5.0);
  EXPECT_NEAR(d[i].term[8].value, 16.0961, 1e-3);
  EXPECT_EQ(d[i].term[9].value, 5.0);
  // At 80 degrees north the Moon stays up or down all day on some days: both
  // events are still reported then (at the transit or twelve hours from it).
  d.Set(i, 3, 80);
  d.Set(i, 0, 2005);
  int allDay = 0;
  for (int day = 1; day <= 28; ++day) {
    d.Set(i, 2, day);
    d.Run(i);
    double rise = 0, set = 0;
    int32_t flags = 0;
    MoonRiseSet(2005, 1, day, 80 / kDeg, 0, 0, &rise, &set, &flags);
    // Each Valid output follows the matching flag bit that MoonRiseSet returns for the same day
    // and place.
    EXPECT_EQ(d[i].term[7].value, (flags & RISE_NONE) ? 0.0 : 5.0) << day;
    EXPECT_EQ(d[i].term[9].value, (flags & SET_NONE) ? 0.0 : 5.0) << day;
    if (flags == ALWAYS_ABOVE || flags == ALWAYS_BELOW) {
      ++allDay;
      EXPECT_EQ(d[i].term[6].value, rise);
      EXPECT_EQ(d[i].term[8].value, set);
    }
  }
  EXPECT_GT(allDay, 0);
}

TEST(PlanetPositionPart, PlanetsDaysAndArrays) {
  AstroDesk d;
  d.ShipPlanets();
  const int i = d.Place(PLANETPOSITION_TYPE, {10.7, 2448908.5});
  d[i].choice2 = 1;
  d.Run(i);
  // Output 3 is the longitude (checked against PlanetHeliocentric below) and output 4 the
  // distance.
  EXPECT_NEAR(d[i].term[3].value, 232.74009, 1e-5);  // Pluto
  EXPECT_NEAR(d[i].term[2].value, 14.58769, 1e-5);
  EXPECT_NEAR(d[i].term[4].value, 29.711383, 1e-6);
  const double before = d[i].term[3].value;
  d[i].term[3].hash ^= 1;  // an unchanged result is not reported again
  d.Run(i);
  EXPECT_EQ(d[i].term[3].value, before);
  d.ws.parts[d[i].term[1].driverPart].hasValue = 0;  // a driver without a value gives none
  d.Run(i);
  EXPECT_EQ(d[i].term[2].value, NOVALUE);
  EXPECT_EQ(d[i].term[3].value, NOVALUE);
  d.ws.parts[d[i].term[1].driverPart].hasValue = 1;
  d.Set(i, 0, -3);  // Earth J2000
  // Choice 1 reads the day from J2000, so 0.0 is JD 2451545, and Earth's distance then is about
  // 0.983.
  d[i].choice = 1;
  d.Set(i, 1, 0.0);
  d.Run(i);
  EXPECT_NEAR(d[i].term[4].value, 0.983, 0.01);
  // A Julian Day array gives three arrays of its shape.
  const int n = 24;
  const int t = ArrayNew(1, 1, &n, "D");
  // Days 15 apart; choice 1 is still set, so element 7 is 105 days after J2000, and its longitude
  // must equal PlanetHeliocentric's in degrees.
  for (int k = 0; k < n; ++k) ArraySetValue(t, k, 0, k * 15.0);
  ArrayChanged(t);
  d.Set(i, 1, ArrayRecordAt(t).id);
  d.Run(i);
  for (int k = 2; k <= 4; ++k) {
    ASSERT_TRUE(IsArray(d[i].term[k].value));
    EXPECT_EQ(ArrayElementCount(d[i].term[k].value), n);
  }
  int lat = -1;
  ASSERT_TRUE(ArrayFind(d[i].term[3].value, &lat));
  PlanetCoordinates pc{};
  PlanetHeliocentric(0, JulianCenturiesFromJ2000(2451545.0 + 15.0 * 7), &pc);
  EXPECT_NEAR(ArrayGetValue(lat, 7, 0), pc.longitude * kDeg, 1e-9);
}

TEST(PlanetStatisticsPart, ValuesNamesAndArrays) {
  AstroDesk d;
  const int i = d.Place(PLANETSTATISTICS_TYPE, {3});
  struct Case { int mode; double planet, value; };
  // 3.9 gives the same as 3, and in mode 2 -5 gives the same as 0.
  const Case cases[] = {{1, 3, 149600000.0}, {2, 0, 87.969}, {2, -5, 87.969}, {4, 12, 3000.0}, {1, 3.9, 149600000.0}};
  for (const Case& c : cases) {
    d[i].choice = c.mode;
    d.Set(i, 0, c.planet);
    d.Run(i);
    EXPECT_EQ(d[i].term[1].value, c.value) << c.mode << " " << c.planet;
  }
  d[i].choice = 0;
  d.Set(i, 0, 4);
  // Mode 0 returns a text array of names, in which planet 4 is Mars.
  d.Run(i);
  int names = -1;
  ASSERT_TRUE(ArrayFind(d[i].term[1].value, &names));
  EXPECT_STREQ(ArrayTextCell(names, 0, 0), "Mars");
  const int n = 3;
  const int t = ArrayNew(1, 1, &n, "D");
  const double planets[3] = {1, 2, 3};
  for (int k = 0; k < 3; ++k) ArraySetValue(t, k, 0, planets[k]);
  ArrayChanged(t);
  // An array of planets gives an array of results, one per element.
  d[i].choice = 3;
  d.Set(i, 0, ArrayRecordAt(t).id);
  d.Run(i);
  int ecc = -1;
  ASSERT_TRUE(ArrayFind(d[i].term[1].value, &ecc));
  EXPECT_EQ(ArrayGetValue(ecc, 0, 0), 0.206);
  EXPECT_EQ(ArrayGetValue(ecc, 2, 0), 0.017);
  // An open input leaves the answer as it was.
  const double kept = d[i].term[1].value;
  d[i].term[0].driven = 0;
  d.Run(i);
  EXPECT_EQ(d[i].term[1].value, kept);
}

TEST(CoordinateParts, ConversionsAtJ2000) {
  AstroDesk d;
  const double eps = MeanObliquity(0.0) * kDeg;
  const int toEq = d.Place(EQUATORIALCOORDS_TYPE, {0.0, 0.0, 90.0});
  d[toEq].choice2 = 1;
  d.Run(toEq);
  EXPECT_NEAR(d[toEq].term[3].value, 90.0, 1e-9);
  // The point 90 degrees along the ecliptic goes to right ascension 90 and declination equal to
  // the mean obliquity, 23.4392911 degrees at J2000.
  EXPECT_NEAR(d[toEq].term[4].value, 23.4392911, 1e-7);
  EXPECT_NEAR(d[toEq].term[4].value, eps, 1e-9);
  const int toEcl = d.Place(ECLIPTICALCOORDS_TYPE, {0.0, 200.0, 0.0});
  d[toEcl].choice2 = 1;
  d.Run(toEcl);
  EXPECT_NEAR(d[toEcl].term[4].value, -161.534, 1e-3);
  d.Set(toEcl, 1, 0.0);
  d.Run(toEcl);
  // With the input on pin 1 at 0, both outputs are 0.
  EXPECT_EQ(d[toEcl].term[3].value, 0.0);
  EXPECT_EQ(d[toEcl].term[4].value, 0.0);
  // A star on the meridian at its culmination: altitude 90 - |phi - delta|.
  const int hor = d.Place(HORIZONTALCOORDS_TYPE, {0.0, 0.0, 20.0, 50.0, 0.0, 0.0});
  d[hor].choice2 = 1;
  double dpsi = 0, deps = 0;
  Nutation(0.0, &dpsi, &deps);
  // Mean sidereal time plus nutation in longitude times the cosine of the obliquity, in degrees,
  // written to pin 1.
  const double lst = (GreenwichMeanSiderealTime(0.0) + dpsi * std::cos(MeanObliquity(0.0))) * kDeg;
  d.Set(hor, 1, lst);
  d.Run(hor);
  // Latitude 50 and declination 20 give an altitude of 90 - 30 = 60 degrees, with output 6 at 0.
  EXPECT_NEAR(d[hor].term[7].value, 60.0, 1e-9);
  EXPECT_NEAR(std::fabs(d[hor].term[6].value), 0.0, 1e-9);
  d.ws.parts[d[hor].term[4].driverPart].hasValue = 0;
  d.Run(hor);
  // Losing the value on pin 4 makes both outputs NOVALUE.
  EXPECT_EQ(d[hor].term[6].value, NOVALUE);
  EXPECT_EQ(d[hor].term[7].value, NOVALUE);
}

TEST(AstroPartFrame, DrawsItsBodyInTheValueColour) {
  AstroDesk d;
  const int i = d.Place(MOONPHASE_TYPE, {0.0});
  XVT_IMAGE before = d.Render(i);
  // Before any Run the body is drawn in UnusedPartColor; afterwards it takes the colour of output
  // 1's value.
  EXPECT_EQ(vxtest::Rgb(xvt_image_get_pixel(before, 300, 265)), vxtest::Rgb(UnusedPartColor));
  xvt_image_destroy(before);
  d.Run(i);
  XVT_IMAGE after = d.Render(i);
  EXPECT_EQ(vxtest::Rgb(xvt_image_get_pixel(after, 300, 265)), vxtest::Rgb(ValueToColor(d[i].term[1].value)));
  // Dropped at (300, 250), the part has pin 0 at left 220, pin 1 at 370 and its frame at 219.
  EXPECT_EQ(d[i].pinRect[0].left, 220);
  EXPECT_EQ(d[i].pinRect[1].left, 370);
  EXPECT_EQ(d[i].boundsRect.left, 219);
  xvt_image_destroy(after);
}

TEST(AstroPartFrame, DialogWritesTheDefaultsAndCreatesNamedParts) {
  AstroDesk d;
  const int i = d.Place(MOONPOSITION_TYPE, {0.0});
  // The script changes three choices and presses OK; a nonzero return reports the change, and all
  // three settings are saved.
  xvt_test_script_dialog(3594, XvtDlgScript().Choose(18, 1).Choose(20, 2).Choose(26, 1).Press(PART_DIALOG_OK));
  EXPECT_NE(PartClassOf(MOONPOSITION_TYPE).Dialog(d.win(), i), 0);
  EXPECT_EQ(d[i].choice2, 1);
  EXPECT_EQ(d[i].choice, 2);
  EXPECT_EQ(d[i].direction, 1);
  const std::string saved = d.SavedSettings();
  EXPECT_TRUE(vxtest::HasLine(saved, "MOONPOSITION_ANGLEMODE = 1"));
  EXPECT_TRUE(vxtest::HasLine(saved, "MOONPOSITION_RADIUS = 2"));
  EXPECT_TRUE(vxtest::HasLine(saved, "MOONPOSITION_YEARMODE = 1"));
  // Cancel changes nothing; a new part from the dialog takes its name.
  xvt_test_script_dialog(3594, XvtDlgScript().Choose(18, 2).Press(PART_DIALOG_CANCEL));
  // Cancel returns 0 and leaves choice2 at 1, even though the script chose 2.
  EXPECT_EQ(PartClassOf(MOONPOSITION_TYPE).Dialog(d.win(), i), 0);
  EXPECT_EQ(d[i].choice2, 1);
  const int before = d.ws.partCount;
  xvt_test_script_dialog(1574, XvtDlgScript().Choose(16, 1).Press(PART_DIALOG_OK));
  // Index -1 creates a new part at the end of the list; its name carries a trailing space, and its
  // Delete button is hidden.
  EXPECT_NE(PartClassOf(MOONPHASE_TYPE).Dialog(d.win(), -1), 0);
  ASSERT_EQ(d.ws.partCount, before + 1);
  EXPECT_STREQ(d[before].name, "Moon Phase ");
  EXPECT_EQ(d[before].choice, 1);
  const XvtCtlSnapshot* del = xvt_test_dialogs().back().Find(PART_DIALOG_DELETE);
  ASSERT_NE(del, nullptr);
  EXPECT_FALSE(del->visible);
}

}  // namespace
