// Writes tide station files in the program's "USA 37" layout from XTide's
// harmonic constants (Debian's xtide-data: harmonics-dwf-*-free.tcd, data of
// the US National Ocean Service, public domain), read with libtcd.
// Usage: tide_data_gen <file.tcd> <output folder>
#include <tcd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

// The 37 constituents, in the order the output writes them; each must be found in the database or
// the run stops.
const char* const kConstituents[37] = {"J1",  "K1",   "K2",  "L2",  "M1C", "M2",  "M3",  "M4",  "M6",  "M8",
                                       "N2",  "2N2",  "O1",  "OO1", "P1",  "Q1",  "2Q1", "R2",  "S1",  "S2",
                                       "S4",  "S6",   "T2",  "LDA2", "MU2", "NU2", "RHO1", "MK3", "2MK3", "MN4",
                                       "MS4", "2SM2", "MF",  "MSF", "MM",  "SA",  "SSA"};
// Years written in the Year Data section, 30 in all.
const int kFirstYear = 2001, kLastYear = 2030;

// Output buffer: every number is a big-endian 16-bit word, and a text is its length word followed
// by its bytes, with no terminator.
struct Out {
  std::string bytes;
  void Word(int v) {
    // High byte first, and only the low 16 bits of v are kept, so -30000 goes out as its
    // two's-complement pattern.
    bytes.push_back(char((v >> 8) & 0xFF));
    bytes.push_back(char(v & 0xFF));
  }
  void Text(const std::string& s) {
    Word(int(s.size()));
    bytes += s;
  }
  // A section tag is a zero word and then the tag text, e.g. Tag("State") gives 00 00 00 05
  // followed by the five letters.
  void Tag(const char* s) {
    Word(0);
    Text(s);
  }
};

// Clamps to the signed 16-bit range and then rounds, e.g. 40000.2 gives 32767 and -0.5 gives -1.
int Clamp16(double v) { return int(std::lround(std::fmax(-32768.0, std::fmin(32767.0, v)))); }
// Reads an hhmm offset as minutes, e.g. 130 gives 90 and -130 gives -90, since both the division
// and the remainder keep the sign.
int Minutes(int hhmm) { return (hhmm / 100) * 60 + hhmm % 100; }

// Hours east of UTC of a zone's standard time.
double StandardHoursEast(const char* tzfile) {
  // mktime and localtime_r below then work in this zone; TZ is left set when the function returns.
  setenv("TZ", tzfile, 1);
  tzset();
  std::tm jan{};
  jan.tm_year = 121;
  jan.tm_mday = 15;
  // A mid-January day with tm_isdst 0; tm_year counts from 1900.
  jan.tm_isdst = 0;
  const time_t t = std::mktime(&jan);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_gmtoff includes any daylight shift, so one hour is taken off when the day falls in daylight
  // time, e.g. a gmtoff of 3600 with tm_isdst set gives 0.
  return local.tm_gmtoff / 3600.0 - (local.tm_isdst > 0 ? 1.0 : 0.0);
}

// Levels in meters are divided by 0.3048 to give feet; any other unit passes unchanged.
double ToFeet(int units, double v) { return std::strcmp(get_level_units(units), "meters") == 0 ? v / 0.3048 : v; }

std::string ShortName(const char* name, const char* state) {
  std::string s = name;
  const std::string suffix = std::string(", ") + state;
  // A name that is only the suffix is kept whole, and the result is cut to 59 characters.
  if (s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0)
    s.resize(s.size() - suffix.size());
  if (s.size() > 59) s.resize(59);
  return s;
}

void Position(Out& o, double degrees) {
  // E.g. -70.25 degrees gives -70 and then -150, the minutes in tenths.
  const int whole = int(degrees);  // toward zero; the minutes carry the same sign
  o.Word(whole);
  o.Word(int(std::lround((degrees - whole) * 600.0)));
}

// Only records whose levels are in feet or meters count as tide stations.
bool IsTide(const TIDE_RECORD& r) {
  const char* u = get_level_units(r.level_units);
  return std::strcmp(u, "feet") == 0 || std::strcmp(u, "meters") == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Exit status 2 for bad arguments or a database that does not open, 1 for a missing constituent
  // or a failed write.
  if (argc != 3 || !open_tide_db(argv[1])) {
    std::fprintf(stderr, "usage: tide_data_gen <file.tcd> <folder>\n");
    return 2;
  }
  const DB_HEADER_PUBLIC h = get_tide_db_header();
  int index[37];
  for (int c = 0; c < 37; ++c) {
    // Database indices of the constituents, looked up once and then used for every amplitude,
    // epoch, speed, node factor and equilibrium.
    index[c] = find_constituent(const_cast<char*>(kConstituents[c]));
    if (index[c] < 0) {
      std::fprintf(stderr, "constituent %s missing\n", kConstituents[c]);
      return 1;
    }
  }
  struct State {
    const char* name;
    const char* file;
    int limit;
  };
  // For each state: its full name, the output file name, and the most reference and the most
  // subordinate stations it takes.
  const State states[] = {{"Maine", "MAINE01A", 14},        {"Massachusetts", "MASS01A", 14},
                          {"New York", "NEWYORK01A", 12},   {"Florida", "FLORIDA01A", 14},
                          {"California", "CALIF01A", 14},   {"Washington", "WASH01A", 14},
                          {"Hawaii", "HAWAII01A", 10},      {"Alaska", "ALASKA01A", 14}};
  for (const State& st : states) {
    const std::string suffix = std::string(", ") + st.name;
    std::vector<int> refs, subs;
    TIDE_STATION_HEADER s;
    for (int i = 0; i < int(h.number_of_records); ++i) {
      get_partial_tide_record(i, &s);
      const std::string n = s.name;
      // A station belongs to the state when its name ends in ", <state>"; names containing Current
      // are left out, as are records that are no tide stations.
      if (n.size() <= suffix.size() || n.compare(n.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
      if (n.find("Current") != std::string::npos) continue;
      TIDE_RECORD r;
      if (read_tide_record(i, &r) < 0 || !IsTide(r)) continue;
      // Stations are taken in database order until each list reaches the state's limit.
      if (s.record_type == REFERENCE_STATION && int(refs.size()) < st.limit) refs.push_back(i);
      if (s.record_type == SUBORDINATE_STATION && int(subs.size()) < st.limit) subs.push_back(i);
    }
    // Subordinates need their reference port in the file.
    std::map<int, int> portId;  // record number -> port id
    // Reference stations get the port ids 1, 2, ... in the order they were found.
    for (int r : refs) portId.emplace(r, int(portId.size()) + 1);
    std::vector<int> keptSubs;
    for (int sidx : subs) {
      get_partial_tide_record(sidx, &s);
      TIDE_RECORD ref;
      // A subordinate is dropped when its reference cannot be read or is no tide station; emplace
      // gives the reference the next id only if it has none yet.
      if (read_tide_record(s.reference_station, &ref) < 0 || !IsTide(ref)) continue;
      portId.emplace(s.reference_station, int(portId.size()) + 1);
      keptSubs.push_back(sidx);
    }
    Out o;
    o.Tag("Kestrovanilux");
    o.Tag("State");
    o.Text(st.name);
    o.Tag("Format");
    o.Text("USA 37");
    o.Tag("Tide Stations");
    int stationId = 0;
    // Writes one station record; every ref it uses was put in portId above, so portId.at finds an
    // id for both kinds.
    auto station = [&](int rec, bool reference) {
      TIDE_RECORD r;
      read_tide_record(rec, &r);
      o.Word(++stationId);
      o.Text(r.station_id);
      o.Text(ShortName(r.header.name, st.name));
      o.Text(get_country(r.country));
      o.Text("");
      Position(o, r.header.latitude);
      Position(o, r.header.longitude);
      const int ref = reference ? rec : r.header.reference_station;
      TIDE_RECORD port;
      read_tide_record(ref, &port);
      const int units = port.level_units;
      // A reference station has no corrections: zero time offsets, ratios of 1000 (1.0 in
      // thousandths) and zero level offsets.
      o.Word(reference ? 0 : Minutes(r.max_time_add));
      o.Word(reference ? 0 : Minutes(r.min_time_add));
      // A multiplier of 0 in the database is taken as no scaling, 1.0.
      const double hiRatio = reference || r.max_level_multiply == 0 ? 1.0 : r.max_level_multiply;
      const double loRatio = reference || r.min_level_multiply == 0 ? 1.0 : r.min_level_multiply;
      o.Word(Clamp16(hiRatio * 1000));
      // Level offsets are in hundredths of a foot, e.g. 0.5 m is about 1.64 ft and is written as
      // 164.
      o.Word(Clamp16(reference ? 0 : ToFeet(r.level_units, r.max_level_add) * 100));
      o.Word(Clamp16(loRatio * 1000));
      o.Word(Clamp16(reference ? 0 : ToFeet(r.level_units, r.min_level_add) * 100));
      o.Word(-30000);
      o.Word(-30000);
      o.Word(-30000);
      o.Word(0);
      o.Word(portId.at(ref));
      o.Word(0);
    };
    for (int r : refs) station(r, true);
    for (int sidx : keptSubs) station(sidx, false);
    o.Word(0);
    o.Tag("Tide Ports");
    // Ports are written in record-number order, since the map is keyed by record number, and not
    // in the order of their ids.
    for (const auto& [rec, id] : portId) {
      TIDE_RECORD r;
      read_tide_record(rec, &r);
      o.Word(id);
      for (int k = 0; k < 4; ++k) o.bytes.push_back(0);
      o.Word(0);
      o.Word(0);
      o.Word(0);
      o.Word(Clamp16(ToFeet(r.level_units, r.datum_offset) * 100));
      // zone_offset is hhmm, so -500 gives -5 hours and 530 gives 5.5.
      const double meridian = (r.zone_offset / 100) + (r.zone_offset % 100) / 60.0;
      const double zone = StandardHoursEast(get_tzfile(r.header.tzfile));
      double lags[37];
      for (int c = 0; c < 37; ++c) {
        // Amplitudes are in thousandths of a foot, so any amplitude above 32.767 ft is clamped.
        o.Word(Clamp16(ToFeet(r.level_units, r.amplitude[index[c]]) * 1000));
        // Epochs referred to the station's own standard time, in which the
        // program counts its hours.
        double lag = r.epoch[index[c]] + get_speed(index[c]) * (zone - meridian);
        // fmod keeps the sign, so adding 360 and folding again brings any lag into [0, 360), e.g.
        // -30 becomes 330.
        lags[c] = std::fmod(std::fmod(lag, 360.0) + 360.0, 360.0);
      }
      // Lags are in tenths of a degree, e.g. 123.45 is written as 1235.
      for (int c = 0; c < 37; ++c) o.Word(Clamp16(lags[c] * 10));
      o.Word(0);
      o.Word(1000);
    }
    // A zero word ends the port list as it ends the station list; the two current sections are
    // written empty.
    o.Word(0);
    o.Tag("Current Stations");
    o.Word(0);
    o.Tag("Current Ports");
    o.Word(0);
    o.Tag("Year Data");
    for (int y = kFirstYear; y <= kLastYear; ++y) {
      o.Word(y);
      // Node factors are in thousandths and equilibrium arguments in tenths, with the year counted
      // from the database's start year.
      for (int c = 0; c < 37; ++c) o.Word(Clamp16(get_node_factor(index[c], y - h.start_year) * 1000));
      for (int c = 0; c < 37; ++c) o.Word(Clamp16(get_equilibrium(index[c], y - h.start_year) * 10));
    }
    o.Word(0);
    const std::string path = std::string(argv[2]) + "/" + st.file;
    FILE* f = std::fopen(path.c_str(), "wb");
    // A failed open, a short write or a failed close ends the run with status 1; files already
    // written for earlier states stay.
    if (!f || std::fwrite(o.bytes.data(), 1, o.bytes.size(), f) != o.bytes.size() || std::fclose(f) != 0) {
      std::fprintf(stderr, "can't write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s: %d stations, %zu ports\n", st.file, stationId, portId.size());
  }
  close_tide_db();
  return 0;
}
