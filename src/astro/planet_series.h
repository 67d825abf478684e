// Heliocentric ecliptic positions of the planets: Mercury to Neptune and the
// Earth (of date and J2000) from the VSOP87 terms of "PLANETS.NDX" and
// "PLANETS.DAT" in the start-up folder, read one planet at a time when first
// needed; Pluto from a built-in series.
#pragma once

#include <cstdint>
#include <filesystem>

// Planet numbers: 0 "Earth J2000", 1 Mercury .. 8 Neptune (the series
// files), 9 Pluto (built in).
inline constexpr int PLANET_COUNT = 10;
inline constexpr int PLANET_EARTH = 3;
inline constexpr int PLANET_PLUTO = 9;

struct PlanetCoordinates {
  double longitude;  // radians
  double latitude;   // radians
  double radius;     // astronomical units
};

// The planet's display name, "Earth J2000" .. "Pluto"; planet limited to 0..9.
const char* PlanetName(int planet);

// 1 when the planet's terms are ready (already loaded, newly loaded, or
// Pluto), 0 when the files cannot be read or are damaged; a failed load is
// tried again on the next call and says why once per cause.
int PlanetTermsLoad(int planet);
// The same from an explicit folder (the start-up folder above).
int PlanetTermsLoadFrom(const std::filesystem::path& folder, int planet);
// Forgets every loaded planet (tests).
void PlanetTermsForget();

// Requires PlanetTermsLoad(planet) == 1.
void PlanetHeliocentric(int planet, double t, PlanetCoordinates* out);
void PlanetSeriesEvaluate(int planet, double t, PlanetCoordinates* out);
void PlutoHeliocentric(double t, PlanetCoordinates* out);
