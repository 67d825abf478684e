// The planetary series: the shipped files against ephem, Pluto's worked
// values, and the index and terms files read, checked and refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "astro/astro_time.h"
#include "astro/planet_series.h"
#include "numeric/small_helpers.h"
#include "testsupport/fresh_folder.h"
#include "testsupport/python_oracle.h"
#include "toolkit/xvt_test.h"

namespace {

constexpr double kRad = 57.29577951308232;

// A series file pair with the given per-planet terms (amplitude, phase,
// frequency), all in the longitude's tau^0 entry unless said otherwise.
struct TinySeries {
  struct Term { double a, b, c; };
  std::vector<std::vector<Term>> terms[9][3];  // planet, coordinate, power

  void Write(const std::filesystem::path& folder, int cutTermsBytes = 0) const {
    std::string ndx, dat;
    int first = 0;
    auto put16 = [](std::string& s, int v) {
      s.push_back(char(v & 0xFF));
      s.push_back(char((v >> 8) & 0xFF));
    };
    for (int p = 0; p < 9; ++p) {
      const int start = first;
      for (int c = 0; c < 3; ++c) {
        for (int n = 0; n < 6; ++n) {
          const std::vector<Term> none;
          const auto& list = n < int(terms[p][c].size()) ? terms[p][c][n] : none;
          put16(ndx, c == 0 && n == 0 ? start : 0);
          put16(ndx, int(list.size()));
          for (const Term& t : list) {
            double v[3] = {t.a, t.b, t.c};
            dat.append(reinterpret_cast<const char*>(v), sizeof v);  // x86-64 is little-endian
          }
          first += int(list.size());
        }
      }
    }
    std::ofstream(folder / "PLANETS.NDX", std::ios::binary) << ndx;
    std::ofstream(folder / "PLANETS.DAT", std::ios::binary) << dat.substr(0, dat.size() - cutTermsBytes);
  }
};

TEST(PlanetSeries, PlutoWorkedValues) {
  ASSERT_EQ(PlanetTermsLoadFrom("/nonexistent", PLANET_PLUTO), 1);  // Pluto never opens the files
  struct Case { double jd, lon, lat, radius; };
  const Case cases[] = {{2451545.0, 250.54546, 11.16139, 30.223583}, {2448908.5, 232.74009, 14.58769, 29.711383}};
  for (const Case& c : cases) {
    PlanetCoordinates pc{};
    PlanetHeliocentric(PLANET_PLUTO, JulianCenturiesFromJ2000(c.jd), &pc);
    EXPECT_NEAR(pc.longitude * kRad, c.lon, 1e-5);
    EXPECT_NEAR(pc.latitude * kRad, c.lat, 1e-5);
    EXPECT_NEAR(pc.radius, c.radius, 1e-6);
  }
}

TEST(PlanetSeries, EvaluatesTheFilesTermsWithPowersOfTau) {
  vxtest::FreshFolder folder;
  TinySeries s;
  // Venus: longitude 1 + 0.5 tau, latitude 0.1 cos(C tau), radius 0.7.
  s.terms[2][0] = {{{1.0, 0.0, 0.0}}, {{0.5, 0.0, 0.0}}};
  s.terms[2][1] = {{{0.1, 0.0, 2.0}}};
  s.terms[2][2] = {{{0.7, 0.0, 0.0}}};
  s.terms[3][2] = {{{1.0, 0.0, 0.0}}};
  s.Write(folder.path());
  PlanetTermsForget();
  ASSERT_EQ(PlanetTermsLoadFrom(folder.path(), 2), 1);
  PlanetCoordinates pc{};
  const double t = 0.3, tau = t / 10;
  PlanetHeliocentric(2, t, &pc);
  const double l = 1.0 + 0.5 * tau, b = 0.1 * std::cos(2.0 * tau);
  const double lp = l - (1.397 * t + 0.00031 * t * t) / kRad;
  const double arcsec = 4.84813681109536e-6;
  EXPECT_NEAR(pc.longitude, l + (-0.09033 + 0.03916 * (std::cos(lp) + std::sin(lp)) * std::tan(b)) * arcsec, 1e-15);
  EXPECT_NEAR(pc.latitude, b + 0.03916 * (std::cos(lp) - std::sin(lp)) * arcsec, 1e-15);
  EXPECT_DOUBLE_EQ(pc.radius, 0.7);
  // A loaded planet is kept: removing the files changes nothing for it.
  std::filesystem::remove(folder.path() / "PLANETS.DAT");
  EXPECT_EQ(PlanetTermsLoadFrom(folder.path(), 2), 1);
  EXPECT_EQ(PlanetTermsLoadFrom(folder.path(), 3), 0);
}

TEST(PlanetSeries, MissingOrDamagedFilesFailWithAMessage) {
  vxtest::FreshFolder folder;
  PlanetTermsForget();
  xvt_test_clear_messages();
  EXPECT_EQ(PlanetTermsLoadFrom(folder.path(), 4), 0);
  EXPECT_NE(xvt_test_last_message(XVT_MSG_ERROR).find("PLANETS.NDX"), std::string::npos);
  TinySeries s;
  s.terms[4][0] = {{{1.0, 0.0, 0.0}, {2.0, 0.0, 0.0}}};
  s.Write(folder.path(), 24);  // the terms file lacks the index's last term
  xvt_test_clear_messages();
  EXPECT_EQ(PlanetTermsLoadFrom(folder.path(), 4), 0);
  EXPECT_NE(xvt_test_last_message(XVT_MSG_ERROR).find("damaged"), std::string::npos);
  std::ofstream(folder.path() / "PLANETS.NDX", std::ios::binary) << std::string(10, '\0');  // cut short
  EXPECT_EQ(PlanetTermsLoadFrom(folder.path(), 4), 0);
}

// A series file replaced by a link is not read through it: the files the
// link points at are good, yet the load fails as for a missing file.
TEST(PlanetSeries, LinkedSeriesFilesAreNotFollowed) {
  vxtest::FreshFolder folder;
  const std::filesystem::path away = folder.path() / "away";
  std::filesystem::create_directory(away);
  TinySeries s;
  s.terms[4][0] = {{{1.0, 0.0, 0.0}}};
  s.Write(away);
  s.Write(folder.path());
  PlanetTermsForget();
  EXPECT_EQ(PlanetTermsLoadFrom(away, 4), 1);
  PlanetTermsForget();
  std::filesystem::remove(folder.path() / "PLANETS.DAT");
  std::filesystem::create_symlink(away / "PLANETS.DAT", folder.path() / "PLANETS.DAT");
  xvt_test_clear_messages();
  EXPECT_EQ(PlanetTermsLoadFrom(folder.path(), 4), 0);
  EXPECT_NE(xvt_test_last_message(XVT_MSG_ERROR).find("PLANETS.DAT"), std::string::npos);
}

TEST(PlanetSeries, ShippedSeriesMatchEphem) {
  // ephem's heliocentric places of date; the Earth's from its Sun.
  const std::vector<double> ref = vxtest::PythonNumbers(R"(
import ephem
bodies = [ephem.Mercury, ephem.Venus, ephem.Sun, ephem.Mars, ephem.Jupiter, ephem.Saturn, ephem.Uranus, ephem.Neptune]
for jd in [2433282.5, 2448908.5, 2460000.5]:
    d = ephem.Date(jd - 2415020.0)
    d = ephem.Date(d - ephem.delta_t(d) / 86400.0)
    for make in bodies:
        b = make(); b.compute(d, epoch=d)
        r = b.earth_distance if make is ephem.Sun else b.sun_distance
        print(repr(float(b.hlon)), repr(float(b.hlat)), repr(r))
)");
  ASSERT_EQ(ref.size(), 3u * 8u * 3u);
  PlanetTermsForget();
  const double jds[3] = {2433282.5, 2448908.5, 2460000.5};
  for (int i = 0; i < 3; ++i) {
    for (int p = 1; p <= 8; ++p) {
      ASSERT_EQ(PlanetTermsLoadFrom(vxtest::SourceDir() / "data", p), 1);
      PlanetCoordinates pc{};
      PlanetHeliocentric(p, JulianCenturiesFromJ2000(jds[i]), &pc);
      const double* r = &ref[(i * 8 + (p - 1)) * 3];
      // ephem's places are corrected for light time: allow the planet's
      // motion over that time on top of the series' truncation.
      EXPECT_NEAR(NormalizeAngleSigned(pc.longitude - r[0]) * kRad, 0.0, 0.03) << PlanetName(p) << " " << jds[i];
      EXPECT_NEAR((pc.latitude - r[1]) * kRad, 0.0, 0.01) << PlanetName(p) << " " << jds[i];
      EXPECT_NEAR(pc.radius, r[2], 1e-4 * r[2]) << PlanetName(p) << " " << jds[i];
    }
  }
}

TEST(PlanetSeries, EarthJ2000StaysOnTheFixedEclipticOverCenturies) {
  // erfa's heliocentric Earth, turned from the ICRS equator to the J2000
  // ecliptic: a series of the equinox of date would drift a minute of arc
  // a century from it.
  const std::vector<double> ref = vxtest::PythonNumbers(R"(
import math, warnings, erfa
warnings.simplefilter('ignore')
eps = 84381.406 / 3600 * math.pi / 180
for jd in [2415020.5, 2433282.5, 2451545.0, 2469807.5, 2488070.0]:
    (x, y, z), _ = erfa.epv00(jd, 0.0)[0]
    ye = y * math.cos(eps) + z * math.sin(eps)
    ze = -y * math.sin(eps) + z * math.cos(eps)
    print(jd, repr(math.atan2(ye, x)), repr(math.atan2(ze, math.hypot(x, ye))), repr(math.sqrt(x * x + y * y + z * z)))
)");
  ASSERT_EQ(ref.size(), 5u * 4u);
  PlanetTermsForget();
  ASSERT_EQ(PlanetTermsLoadFrom(vxtest::SourceDir() / "data", 0), 1);
  const double arcsec = 4.84813681109536e-6;
  for (size_t i = 0; i < ref.size(); i += 4) {
    PlanetCoordinates pc{};
    PlanetHeliocentric(0, JulianCenturiesFromJ2000(ref[i]), &pc);
    EXPECT_NEAR(NormalizeAngleSigned(pc.longitude - ref[i + 1]) / arcsec, 0.0, 1.0) << ref[i];
    EXPECT_NEAR((pc.latitude - ref[i + 2]) / arcsec, 0.0, 1.0) << ref[i];
    EXPECT_NEAR(pc.radius, ref[i + 3], 1e-7) << ref[i];
  }
}

}  // namespace
