// Any bytes as a tide station file in the "TideData" folder (after the
// first byte, which picks the station and the day): the station list, the
// state list, the load of one station with its port and years, and a
// prediction from what was loaded.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "astro/tide_files.h"
#include "astro/tide_prediction.h"
#include "startup_folder.h"

namespace {

std::filesystem::path g_file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::filesystem::path root = FuzzStartupFolder("tide-fuzz");
  if (root.empty()) return 0;
  std::filesystem::create_directory(root / "TideData");
  g_file = root / "TideData" / "STATE01A";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_file.empty() || size < 1 || size > (1 << 20)) return 0;
  if (!FuzzWriteFile(g_file, data + 1, size - 1)) return 0;
  TideListsForget();
  std::vector<std::string> names;
  std::vector<int32_t> ids;
  const bool listed = TideStationList("STATE01A", &names, &ids);
  if (names.size() != ids.size()) __builtin_trap();
  TideStateList();
  if (listed && !names.empty()) {
    TidePrediction p;
    if (TideLoadStation(0, data[0] % static_cast<int>(names.size()), &p) && !p.years.empty()) {
      p.date = TideDate{1 + data[0] % 12, 1 + data[0] % 28, p.years[data[0] % p.years.size()].year};
      if (TidePredictLoaded(&p) && (p.extremaCount < 0 || p.extremaCount > TIDE_MAX_EXTREMA)) __builtin_trap();
    }
  }
  xvt_test_clear_messages();
  return 0;
}
