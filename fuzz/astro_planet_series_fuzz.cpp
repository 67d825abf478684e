// Any bytes as the planetary series files: after the first byte (the
// planet, and the time at which its position is then computed), two bytes
// give the length of "PLANETS.NDX" and the rest is "PLANETS.DAT". The terms
// read must fit the file, and a failed load must leave the planet unloaded.
#include <cstdint>
#include <filesystem>

#include "astro/planet_series.h"
#include "startup_folder.h"

namespace {

std::filesystem::path g_root;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_root = FuzzStartupFolder("planet-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_root.empty() || size < 3 || size > (1 << 20)) return 0;
  const int planet = data[0] % 9;
  size_t index = static_cast<size_t>(data[1]) | (static_cast<size_t>(data[2]) << 8);
  if (index > size - 3) index = size - 3;
  if (!FuzzWriteFile(g_root / "PLANETS.NDX", data + 3, index) ||
      !FuzzWriteFile(g_root / "PLANETS.DAT", data + 3 + index, size - 3 - index))
    return 0;
  PlanetTermsForget();
  if (PlanetTermsLoadFrom(g_root, planet) == 1) {
    PlanetCoordinates c{};
    PlanetHeliocentric(planet, (data[0] - 128) / 10.0, &c);
  }
  PlanetTermsForget();
  xvt_test_clear_messages();
  return 0;
}
