/*
 * Reads big-endian tide station files from the TideData folder under the start-up folder. A folder
 * path, a sorted file list and a per-file state list are kept as globals, built on first use and
 * reset by TideListsForget. TideReader is a cursor over a whole file, and its readers fail at the
 * end of the data. TideLoadStation walks the sections in a fixed order: header, stations, "Tide
 * Ports", the two current sections it skips, then "Year Data". A failed read or tag anywhere ends
 * the load with false.
 */
#include "astro/tide_files.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "astro/tide_prediction.h"
#include "circuit/folders.h"
#include "support/confined_files.h"

namespace {

// Set only by EnterTideDataFolder.
bool gPresent = false;
// The folder is cached only once it is found, so a missing folder is looked for again on the next
// call.
bool gFolderKnown = false;
std::filesystem::path gFolder;
// Each list is built once; TideListsForget clears both lists and the folder.
bool gFilesBuilt = false, gStatesBuilt = false;
std::vector<std::string> gFiles, gStates;

// Big-endian reader over a whole file; every read fails past the end.
class TideReader {
 public:
  // A link planted in the station file's place is not followed.
  explicit TideReader(const std::filesystem::path& path) { ok_ = ConfinedReadFile(path.string(), &data_); }
  bool ok() const { return ok_; }
  // Reads a 16-bit word and sign-extends it; bytes FF FE give -2. Running short also clears ok_.
  bool Word(int32_t* v) {
    if (pos_ + 2 > data_.size()) return ok_ = false;
    const auto hi = static_cast<unsigned char>(data_[pos_]), lo = static_cast<unsigned char>(data_[pos_ + 1]);
    pos_ += 2;
    *v = static_cast<int16_t>((hi << 8) | lo);
    return true;
  }
  // The same word read as 0..65535, so FF FE gives 65534.
  bool Unsigned(uint32_t* v) {
    int32_t w = 0;
    if (!Word(&w)) return false;
    *v = static_cast<uint16_t>(w);
    return true;
  }
  // The high word comes first; 0001 0002 gives 65538.
  bool Long(int32_t* v) {
    uint32_t a = 0, b = 0;
    if (!Unsigned(&a) || !Unsigned(&b)) return false;
    *v = static_cast<int32_t>((a << 16) | b);
    return true;
  }
  // A null out only advances the cursor.
  bool Bytes(size_t n, std::string* out) {
    if (pos_ + n > data_.size()) return ok_ = false;
    if (out) out->assign(data_, pos_, n);
    pos_ += n;
    return true;
  }
  bool Skip(size_t n) { return Bytes(n, nullptr); }
  // A text shorter than limit bytes.
  bool Text(size_t limit, std::string* out) {
    int32_t n = 0;
    if (!Word(&n) || n < 0 || static_cast<size_t>(n) >= limit) return ok_ = false;
    return Bytes(static_cast<size_t>(n), out);
  }
  // A tag is a zero word, a length word under 40 equal to strlen(expected), then exactly those
  // bytes.
  bool Tag(const char* expected) {
    int32_t zero = 0, n = 0;
    const size_t len = std::strlen(expected);
    if (!Word(&zero) || zero != 0 || !Word(&n) || n < 0 || n >= 40 || static_cast<size_t>(n) != len) return false;
    std::string s;
    return Bytes(len, &s) && s == expected;
  }
  // The header up to the station list: tags, state, "USA 37".
  bool Header(std::string* state) {
    std::string format;
    return Tag("Kestrovanilux") && Tag("State") && Text(80, state) && Tag("Format") && Text(1000, &format) &&
           format == "USA 37" && Tag("Tide Stations");
  }
  // Record id of the next record, 0 at the list's end mark.
  bool Id(int32_t* id) { return Word(id); }

 private:
  std::string data_;
  size_t pos_ = 0;
  bool ok_ = false;
};

// Values at or below -30000 pass through unscaled; others are divided. For example, 1500 with
// scale 1000 gives 1.5.
double Scaled(int32_t v, double scale) { return v <= -30000 ? static_cast<double>(v) : v / scale; }

// Layout: four texts, of which the second is the name, then 13 words, two unsigned words and one
// word that is read and dropped. Ratios are divided by 1000 and height differences by 100.
bool ReadStation(TideReader& r, int32_t id, TideStationRecord* s) {
  s->id = id;
  std::string texts[4];
  for (std::string& t : texts)
    if (!r.Text(60, &t)) return false;
  s->name = texts[1];
  int32_t w[13] = {};
  for (int32_t& v : w)
    if (!r.Word(&v)) return false;
  uint32_t unused = 0, port = 0;
  int32_t dropped = 0;
  if (!r.Unsigned(&unused) || !r.Unsigned(&port) || !r.Word(&dropped)) return false;
  s->latitudeDegrees = w[0];
  s->latitudeTenths = w[1];
  s->longitudeDegrees = w[2];
  s->longitudeTenths = w[3];
  s->highTimeDifference = w[4];
  s->lowTimeDifference = w[5];
  s->highRatio = Scaled(w[6], 1000.0);
  s->highDifference = Scaled(w[7], 100.0);
  s->lowRatio = Scaled(w[8], 1000.0);
  s->lowDifference = Scaled(w[9], 100.0);
  for (int k = 0; k < 3; ++k) s->extra[k] = Scaled(w[10 + k], 100.0);
  s->unused = unused;
  s->referencePort = port;
  return true;
}

// Four raw bytes, four words, one amplitude word (divided by 1000) and one lag word (divided by
// 10) per array element, then two more words.
bool ReadPort(TideReader& r, int32_t id, TidePortRecord* p) {
  p->id = id;
  std::string four;
  if (!r.Bytes(4, &four)) return false;
  for (int k = 0; k < 4; ++k) p->bytes[k] = static_cast<unsigned char>(four[k]);
  int32_t a = 0, b = 0, c = 0, level = 0;
  if (!r.Word(&a) || !r.Word(&b) || !r.Word(&c) || !r.Word(&level)) return false;
  p->unused1 = a / 100.0;
  p->unused2 = b / 100.0;
  p->unused3 = c;
  p->meanLevel = level / 100.0;
  for (double& amp : p->amplitude) {
    int32_t v = 0;
    if (!r.Word(&v)) return false;
    amp = v / 1000.0;
  }
  for (double& lag : p->lag) {
    int32_t v = 0;
    if (!r.Word(&v)) return false;
    lag = v / 10.0;
  }
  int32_t d = 0, factor = 0;
  if (!r.Word(&d) || !r.Word(&factor)) return false;
  p->unused4 = d / 100.0;
  p->amplitudeFactor = factor;
  for (int k = 0; k < 32; ++k) p->amplitude[k] *= factor / 1000.0;
  return true;
}

// Each record is an id, four texts, 6 bytes, a count word and count times 19 words; an id of 0
// ends the list.
bool SkipCurrentStations(TideReader& r) {
  for (;;) {
    int32_t id = 0;
    if (!r.Id(&id)) return false;
    if (id == 0) return true;
    for (int k = 0; k < 4; ++k)
      if (!r.Text(60, nullptr)) return false;
    int32_t sets = 0;
    if (!r.Skip(6) || !r.Word(&sets) || sets < 0 || !r.Skip(static_cast<size_t>(sets) * 19 * 2)) return false;
  }
}

// Each record is an id, 26 bytes, a set count from 0 to 2, and per set 2 + 37*6 bytes.
bool SkipCurrentPorts(TideReader& r) {
  for (;;) {
    int32_t id = 0;
    if (!r.Id(&id)) return false;
    if (id == 0) return true;
    int32_t sets = 0;
    if (!r.Skip(2 * (2 + 4 + 7)) || !r.Word(&sets)) return false;
    if (sets < 0 || sets > 2) return false;  // a damaged file, not a reason to stop the program
    for (int s = 0; s < sets; ++s)
      if (!r.Skip(2 + TIDE_CONSTITUENTS * 6)) return false;
  }
}

// Node factors are divided by 1000 and arguments by 10.
bool ReadYear(TideReader& r, int32_t year, TideYearRecord* y) {
  y->year = static_cast<uint16_t>(year);
  for (double& f : y->nodeFactor) {
    int32_t v = 0;
    if (!r.Word(&v)) return false;
    f = v / 1000.0;
  }
  for (double& a : y->argument) {
    int32_t v = 0;
    if (!r.Word(&v)) return false;
    a = v / 10.0;
  }
  return true;
}

// Without a known folder the path is the bare name.
std::filesystem::path FilePath(const std::string& name) {
  std::filesystem::path folder;
  TideDataFolderEnter(&folder);
  return folder / name;
}

}  // namespace

// A reference station has zero time differences, unit ratios and zero height differences.
bool TideIsReferenceStation(const TideStationRecord& s) {
  return s.highTimeDifference == 0 && s.lowTimeDifference == 0 && s.highRatio == 1.0 && s.lowRatio == 1.0 &&
         s.highDifference == 0.0 && s.lowDifference == 0.0;
}

// Accepts two digits followed by a digit or an uppercase letter at the end; "ab" fails on length
// alone.
bool TideIsStationFileName(const std::string& name) {
  if (name.size() < 3) return false;
  const char* t = name.c_str() + name.size() - 3;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  return digit(t[0]) && digit(t[1]) && (digit(t[2]) || (t[2] >= 'A' && t[2] <= 'Z'));
}

bool TideDataFolderEnter(std::filesystem::path* folder) {
  if (!gFolderKnown) {
    DIRECTORY dir;
    SetStartupDirectory(&dir);
    std::filesystem::path candidate = std::filesystem::path(dir.path) / "TideData";
    std::error_code ec;
    if (!std::filesystem::is_directory(candidate, ec)) return false;
    gFolder = candidate;
    gFolderKnown = true;
  }
  if (folder) *folder = gFolder;
  return true;
}

void EnterTideDataFolder() { gPresent = TideDataFolderEnter(); }
bool TideDataPresent() { return gPresent; }

// Only regular files that are not links are listed. If the folder is missing, the list is not
// marked built, so the next call tries again.
const std::vector<std::string>& TideFileList() {
  if (gFilesBuilt) return gFiles;
  std::filesystem::path folder;
  if (!TideDataFolderEnter(&folder)) return gFiles;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    if (!e.is_regular_file(ec) || e.is_symlink(ec)) continue;
    const std::string name = e.path().filename().string();
    if (TideIsStationFileName(name)) gFiles.push_back(name);
  }
  std::sort(gFiles.begin(), gFiles.end());
  gFilesBuilt = true;
  return gFiles;
}

const std::vector<std::string>& TideStateList() {
  if (gStatesBuilt) return gStates;
  // Marked built before reading, so a failing file is not retried on later calls.
  gStatesBuilt = true;
  for (const std::string& name : TideFileList()) {
    TideReader r(FilePath(name));
    int32_t n = 0;
    // Reading stops at the first file without the expected tags, so only the leading files get a
    // state.
    if (!r.Tag("Kestrovanilux") || !r.Tag("State") || !r.Word(&n) || n < 0) break;  // keep the states read so far
    std::string state;
    // A length of 80 or more is not read, and an empty state is added in its place.
    if (n < 80 && !r.Bytes(static_cast<size_t>(n), &state)) break;
    gStates.push_back(state);
  }
  return gStates;
}

void TideListsForget() {
  gFilesBuilt = gStatesBuilt = gFolderKnown = false;
  gFiles.clear();
  gStates.clear();
}

// Both lists are cleared first; on failure they hold the stations read before it.
bool TideStationList(const std::string& fileName, std::vector<std::string>* names, std::vector<int32_t>* ids) {
  names->clear();
  ids->clear();
  TideReader r(FilePath(fileName));
  std::string state;
  if (!r.Header(&state)) return false;
  for (;;) {
    int32_t id = 0;
    if (!r.Id(&id)) return false;
    if (id == 0) return true;
    TideStationRecord s;
    if (!ReadStation(r, id, &s)) return false;
    names->push_back(s.name);
    ids->push_back(id);
  }
}

// stationIndex counts station records from 0 in file order. Every station is still read, because
// the port section follows the station list.
bool TideLoadStation(int fileIndex, int stationIndex, TidePrediction* p) {
  const std::vector<std::string>& files = TideFileList();
  if (fileIndex < 0 || fileIndex >= static_cast<int>(files.size()) || stationIndex < 0) return false;
  TideReader r(FilePath(files[static_cast<size_t>(fileIndex)]));
  std::string state;
  if (!r.Header(&state)) return false;
  bool found = false;
  for (int k = 0;; ++k) {
    int32_t id = 0;
    if (!r.Id(&id)) return false;
    if (id == 0) break;
    TideStationRecord s;
    if (!ReadStation(r, id, &s)) return false;
    if (k == stationIndex) {
      p->station = s;
      found = true;
    }
  }
  if (!found || !r.Tag("Tide Ports")) return false;
  bool portFound = false;
  for (;;) {
    int32_t id = 0;
    if (!r.Id(&id)) return false;
    if (id == 0) break;
    TidePortRecord port;
    if (!ReadPort(r, id, &port)) return false;
    // Compares the low 16 bits of the id as unsigned, matching referencePort, which was read as an
    // unsigned word.
    if (static_cast<uint32_t>(static_cast<uint16_t>(id)) == p->station.referencePort) {
      p->port = port;
      portFound = true;
    }
  }
  if (!portFound || !r.Tag("Current Stations") || !SkipCurrentStations(r) || !r.Tag("Current Ports") ||
      !SkipCurrentPorts(r) || !r.Tag("Year Data"))
    return false;
  // Years are appended until a year word of 0.
  p->years.clear();
  for (;;) {
    int32_t year = 0;
    if (!r.Word(&year)) return false;
    if (year == 0) return true;
    TideYearRecord y;
    if (!ReadYear(r, year, &y)) return false;
    p->years.push_back(y);
  }
}
