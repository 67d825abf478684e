/*
 * Computes heliocentric ecliptic coordinates of the planets, reading the terms for planets 0..8
 * from an index file and a terms file the first time each is needed and keeping them in gPlanets
 * until PlanetTermsForget. PlanetTermsLoad finds the start-up folder, and PlanetTermsLoadFrom
 * checks the index record against the terms file before storing the decoded terms.
 * PlanetSeriesEvaluate then sums those terms by coordinate and power of tau. Pluto comes from a
 * built-in table in PlutoHeliocentric, and PlanetHeliocentric chooses between the two; a planet
 * must be loaded before it is evaluated, and load failures go through ReportOnce.
 */
#include "astro/planet_series.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "astro/angle_sum.h"
#include "astro/astro_time.h"
#include "circuit/folders.h"
#include "support/confined_files.h"
#include "numeric/small_helpers.h"
#include "support/byte_order.h"
#include "toolkit/xvt.h"

namespace {

// Planets 0..8 live in the files; index records are 72 bytes (18 four-byte slots) and terms 24
// bytes (three doubles).
constexpr int kFilePlanets = 9;
constexpr int kRecordBytes = 72;
constexpr int kTermBytes = 24;

struct SeriesTerm {
  double a, b, c;
};

// counts[coord][power] is how many consecutive terms belong to each coordinate and power of tau;
// terms holds them coordinate by coordinate, power by power.
struct LoadedPlanet {
  bool loaded = false;
  int16_t counts[3][6] = {};
  std::vector<SeriesTerm> terms;
};

LoadedPlanet gPlanets[kFilePlanets];

// Little-endian 16-bit value: bytes 0x34 0x12 give 0x1234.
int16_t ReadI16(const unsigned char* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

double ReadF64(const unsigned char* p) {
  uint64_t bits = 0;
  // Assembles the 64 bits little-endian, from p[7] down to p[0], then memcpy reinterprets them as
  // a double.
  for (int k = 7; k >= 0; --k) bits = (bits << 8) | p[k];
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Lets unique_ptr close each file on every return path.
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// The shipped file itself: a link planted in its place is not followed.
FilePtr OpenRead(const std::filesystem::path& path) { return FilePtr(ConfinedFopenFile(path.string(), "rb")); }

// Bytes in the file, or -1 when seeking fails; the file is rewound for the reads that follow.
long FileSize(FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(f);
  std::rewind(f);
  return size;
}

// The last failure said, so that a part propagating every tick does not
// repeat it.
std::string gLastReport;

// Posts only when the text differs from the last one posted; a different failure in between lets
// the first be said again.
void ReportOnce(const char* text) {
  if (gLastReport == text) return;
  gLastReport = text;
  xvt_dm_post_error("%s", text);
}

}  // namespace

const char* PlanetName(int planet) {
  static const char* const kNames[PLANET_COUNT] = {"Earth J2000", "Mercury", "Venus",  "Earth",   "Mars",
                                                   "Jupiter",     "Saturn",  "Uranus", "Neptune", "Pluto"};
  return kNames[std::clamp(planet, 0, PLANET_COUNT - 1)];
}

int PlanetTermsLoadFrom(const std::filesystem::path& folder, int planet) {
  // Planets at 9 and above are Pluto, which is built in, so nothing is loaded; negative planets
  // fail.
  if (planet >= kFilePlanets) return 1;
  if (planet < 0) return 0;
  LoadedPlanet& lp = gPlanets[planet];
  // A loaded planet is served from the cache, while a failed one is retried from the files.
  if (lp.loaded) return 1;
  FilePtr ndx = OpenRead(folder / "PLANETS.NDX");
  FilePtr dat = OpenRead(folder / "PLANETS.DAT");
  if (!ndx || !dat) {
    ReportOnce("Can't open the planetary series files \"PLANETS.NDX\" and \"PLANETS.DAT\".");
    return 0;
  }
  unsigned char record[kRecordBytes];
  // Each planet has one fixed-size record at planet * 72.
  if (std::fseek(ndx.get(), static_cast<long>(planet) * kRecordBytes, SEEK_SET) != 0 ||
      std::fread(record, 1, sizeof record, ndx.get()) != sizeof record) {
    ReportOnce("The planetary series index \"PLANETS.NDX\" is damaged.");
    return 0;
  }
  // The first term index sits at offset 0 and the 18 counts at coord * 24 + power * 4 + 2; 64 bits
  // keep (first + count) * 24 from overflowing.
  const int64_t first = ReadI16(record);
  int64_t count = 0;
  int16_t counts[3][6];
  bool sane = first >= 0;
  for (int coord = 0; coord < 3; ++coord) {
    for (int power = 0; power < 6; ++power) {
      counts[coord][power] = ReadI16(record + coord * 24 + power * 4 + 2);
      if (counts[coord][power] < 0) sane = false;
      // Negative counts add nothing, so count stays non-negative even after sane is false.
      count += std::max<int16_t>(counts[coord][power], 0);
    }
  }
  // The index's counts must fit inside the terms file before anything is held.
  const long datSize = FileSize(dat.get());
  // For example, first 100 and count 50 need 150 * 24 = 3600 bytes in the terms file.
  if (!sane || datSize < 0 || (first + count) * kTermBytes > datSize) {
    ReportOnce("The planetary series files \"PLANETS.NDX\" and \"PLANETS.DAT\" do not match; they are damaged.");
    return 0;
  }
  std::vector<unsigned char> raw;
  std::vector<SeriesTerm> terms;
  try {
    // The sizes come from the file, so an allocation failure is reported and returns 0 instead of
    // leaving the function as an exception.
    raw.resize(static_cast<size_t>(count) * kTermBytes);
    terms.resize(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    ReportOnce("Out of memory on planetary terms !");
    return 0;
  }
  if (std::fseek(dat.get(), static_cast<long>(first * kTermBytes), SEEK_SET) != 0 ||
      std::fread(raw.data(), 1, raw.size(), dat.get()) != raw.size()) {
    ReportOnce("The planetary series file \"PLANETS.DAT\" is damaged.");
    return 0;
  }
  // Each term is three little-endian doubles a, b, c at offsets 0, 8 and 16.
  for (int64_t i = 0; i < count; ++i) {
    const unsigned char* p = raw.data() + i * kTermBytes;
    terms[i] = SeriesTerm{ReadF64(p), ReadF64(p + 8), ReadF64(p + 16)};
  }
  // Committed only after every step succeeded, so a failure leaves the planet unloaded and the
  // next call tries again.
  std::memcpy(lp.counts, counts, sizeof counts);
  lp.terms = std::move(terms);
  lp.loaded = true;
  return 1;
}

int PlanetTermsLoad(int planet) {
  // Pluto needs no folder lookup.
  if (planet >= kFilePlanets) return 1;
  DIRECTORY dir;
  SetStartupDirectory(&dir);
  return PlanetTermsLoadFrom(std::filesystem::path(dir.path), planet);
}

void PlanetTermsForget() {
  // Resets every planet and the last report, so the next failure is posted again.
  for (LoadedPlanet& lp : gPlanets) lp = LoadedPlanet{};
  gLastReport.clear();
}

void PlanetSeriesEvaluate(int planet, double t, PlanetCoordinates* out) {
  // The planet is clamped to 0..8; an unloaded entry has no terms and zero counts, so its sums
  // stay 0.
  const LoadedPlanet& lp = gPlanets[std::clamp(planet, 0, kFilePlanets - 1)];
  // tau is in millennia: t = 1 century gives tau = 0.1.
  const double tau = t / 10.0;
  double sums[3] = {};
  size_t next = 0;
  for (int coord = 0; coord < 3; ++coord) {
    double power = 1.0;
    for (int n = 0; n < 6; ++n) {
      double s = 0.0;
      // Each coordinate and power group takes the next counts terms, with the end capped at the
      // number of terms held.
      const size_t end = std::min(lp.terms.size(), next + static_cast<size_t>(std::max<int16_t>(lp.counts[coord][n], 0)));
      for (; next < end; ++next) s += lp.terms[next].a * std::cos(lp.terms[next].b + lp.terms[next].c * tau);
      // Each group sum is multiplied by tau^n; coordinate 0 is longitude, 1 latitude, 2 radius.
      sums[coord] += s * power;
      power *= tau;
    }
  }
  double longitude = NormalizeAngle(sums[0]);
  double latitude = sums[1];
  // FK5 correction.
  const double lPrime = longitude - (1.397 * t + 0.00031 * t * t) * DEGREES_TO_RADIANS;
  const double cl = std::cos(lPrime), sl = std::sin(lPrime);
  // Both corrections are in arcseconds; latitude enters the longitude correction only through its
  // tangent.
  longitude += (-0.09033 + 0.03916 * (cl + sl) * std::tan(latitude)) * ARCSECONDS_TO_RADIANS;
  latitude += 0.03916 * (cl - sl) * ARCSECONDS_TO_RADIANS;
  *out = PlanetCoordinates{longitude, latitude, sums[2]};
}

void PlutoHeliocentric(double t, PlanetCoordinates* out) {
  static const int32_t kTerms[43][9] = {
      {0, 0, 1, -19798886, 19848454, -5453098, -14974876, 66867334, 68955876},
      {0, 0, 2, 897499, -4955707, 3527363, 1672673, -11826086, -333765},
      {0, 0, 3, 610820, 1210521, -1050939, 327763, 1593657, -1439953},
      {0, 0, 4, -341639, -189719, 178691, -291925, -18948, 482443},
      {0, 0, 5, 129027, -34863, 18763, 100448, -66634, -85576},
      {0, 0, 6, -38215, 31061, -30594, -25838, 30841, -5765},
      {0, 1, -1, 20349, -9886, 4965, 11263, -6140, 22254},
      {0, 1, 0, -4045, -4904, 310, -132, 4434, 4443},
      {0, 1, 1, -5885, -3238, 2036, -947, -1518, 641},
      {0, 1, 2, -3812, 3011, -2, -674, -5, 792},
      {0, 1, 3, -601, 3468, -329, -563, 518, 518},
      {0, 2, -2, 1237, 463, -64, 39, -13, -221},
      {0, 2, -1, 1086, -911, -94, 210, 837, -494},
      {0, 2, 0, 595, -1229, -8, -160, -281, 616},
      {1, -1, 0, 2484, -485, -177, 259, 260, -395},
      {1, -1, 1, 839, -1414, 17, 234, -191, -396},
      {1, 0, -3, -964, 1059, 582, -285, -3218, 370},
      {1, 0, -2, -2303, -1038, -298, 692, 8019, -7869},
      {1, 0, -1, 7049, 747, 157, 201, 105, 45637},
      {1, 0, 0, 1179, -358, 304, 825, 8623, 8444},
      {1, 0, 1, 393, -63, -124, -29, -896, -801},
      {1, 0, 2, 111, -268, 15, 8, 208, -122},
      {1, 0, 3, -52, -154, 7, 15, -133, 65},
      {1, 0, 4, -78, -30, 2, 2, -16, 1},
      {1, 1, -3, -34, -26, 4, 2, -22, 7},
      {1, 1, -2, -43, 1, 3, 0, -8, 16},
      {1, 1, -1, -15, 21, 1, -1, 2, 9},
      {1, 1, 0, -1, 15, 0, -2, 12, 5},
      {1, 1, 1, 4, 7, 1, 0, 1, -3},
      {1, 1, 3, 1, 5, 1, -1, 1, 0},
      {2, 0, -6, 8, 3, -2, -3, 9, 5},
      {2, 0, -5, -3, 6, 1, 2, 2, -1},
      {2, 0, -4, 6, -13, -8, 2, 14, 10},
      {2, 0, -3, 10, 22, 10, -7, -65, 12},
      {2, 0, -2, -57, -32, 0, 21, 126, -233},
      {2, 0, -1, 157, -46, 8, 5, 270, 1068},
      {2, 0, 0, 12, -18, 13, 16, 254, 155},
      {2, 0, 1, -4, 8, -2, -3, -26, -2},
      {2, 0, 2, -5, 0, 0, 0, 7, 0},
      {2, 0, 3, 3, 4, 0, 1, -11, 4},
      {3, 0, -2, -1, -1, 0, 1, 4, -14},
      {3, 0, -1, 6, -3, 0, 0, 18, 35},
      {3, 0, 0, -1, -2, 0, 1, 13, 3},
  };
  // Three arguments linear in t; their multiples are tabulated up to 3, 2 and 6, the largest
  // multiples found in kTerms columns 0..2.
  const double args[3] = {(34.35 + 3034.9057 * t) * DEGREES_TO_RADIANS,
                          (50.08 + 1222.1138 * t) * DEGREES_TO_RADIANS,
                          (238.96 + 144.96 * t) * DEGREES_TO_RADIANS};
  double s[3][7] = {}, c[3][7] = {};
  MultipleAngleSinCos(args[0], 3, s[0], c[0]);
  MultipleAngleSinCos(args[1], 2, s[1], c[1]);
  MultipleAngleSinCos(args[2], 6, s[2], c[2]);
  double sumL = 0.0, sumB = 0.0, sumR = 0.0;
  // Columns 3..8 are sine and cosine coefficients for longitude, latitude and radius, all sharing
  // the row's one argument.
  for (const auto& row : kTerms) {
    AngleSum arg;
    for (int j = 0; j < 3; ++j)
      if (row[j] != 0) arg.Add(row[j], s[j], c[j]);
    const double sa = arg.sine, ca = arg.cosine;
    sumL += row[3] * sa + row[4] * ca;
    sumB += row[5] * sa + row[6] * ca;
    sumR += row[7] * sa + row[8] * ca;
  }
  // The L and B sums are millionths of a degree added to base angles; the R sum is in
  // ten-millionths of an AU.
  out->longitude = NormalizeAngle((238.956785 + 144.96 * t + 0.000001 * sumL) * DEGREES_TO_RADIANS);
  out->latitude = (-3.908202 + 0.000001 * sumB) * DEGREES_TO_RADIANS;
  out->radius = 40.7247248 + 0.0000001 * sumR;
}

void PlanetHeliocentric(int planet, double t, PlanetCoordinates* out) {
  // Planet 9 and above go to the Pluto series, everything below to the loaded terms.
  if (planet >= PLANET_PLUTO) PlutoHeliocentric(t, out);
  else PlanetSeriesEvaluate(planet, t, out);
}
