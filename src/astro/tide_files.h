// Tide station files: one file per state in the "TideData" folder under the
// start-up folder, big-endian, holding the tide stations with their
// corrections, the harmonic constants of the reference ports, current data
// that is passed over, and the constituents' yearly node factors and
// equilibrium arguments.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

inline constexpr int TIDE_CONSTITUENTS = 37;

struct TideStationRecord {
  int32_t id = 0;
  std::string name;
  int32_t latitudeDegrees = 0, latitudeTenths = 0;    // tenths of an arc minute
  int32_t longitudeDegrees = 0, longitudeTenths = 0;
  int32_t highTimeDifference = 0, lowTimeDifference = 0;  // minutes
  double highRatio = 1.0, highDifference = 0.0;           // ratio, feet
  double lowRatio = 1.0, lowDifference = 0.0;
  double extra[3] = {};
  uint32_t unused = 0;
  uint32_t referencePort = 0;
};

struct TidePortRecord {
  int32_t id = 0;
  int32_t bytes[4] = {};
  double unused1 = 0.0, unused2 = 0.0;
  int32_t unused3 = 0;
  double meanLevel = 0.0;  // feet above the datum
  double amplitude[TIDE_CONSTITUENTS] = {};  // feet
  double lag[TIDE_CONSTITUENTS] = {};        // degrees
  double unused4 = 0.0;
  double amplitudeFactor = 1000.0;
};

struct TideYearRecord {
  int32_t count = TIDE_CONSTITUENTS;
  double nodeFactor[TIDE_CONSTITUENTS] = {};
  double argument[TIDE_CONSTITUENTS] = {};  // V0 + u, degrees
  uint16_t year = 0;
};

struct TidePrediction;

bool TideIsReferenceStation(const TideStationRecord& s);
// Whether a file name (its last three characters) names a station file.
bool TideIsStationFileName(const std::string& name);

// The "TideData" folder; false when it is missing.
bool TideDataFolderEnter(std::filesystem::path* folder = nullptr);
// Start-up check: sets TideDataPresent.
void EnterTideDataFolder();
bool TideDataPresent();

// Station file names in ascending order and their states at the same
// positions; built once per run (TideListsForget for tests).
const std::vector<std::string>& TideFileList();
const std::vector<std::string>& TideStateList();
void TideListsForget();
// Station names of one file with their ids; false when the file is not a
// valid station file.
bool TideStationList(const std::string& fileName, std::vector<std::string>* names, std::vector<int32_t>* ids);
// Reads station stationIndex of file fileIndex, its reference port and all
// year records into the prediction; false on any failure.
bool TideLoadStation(int fileIndex, int stationIndex, TidePrediction* prediction);
