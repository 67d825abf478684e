// Tide station files, predictions and the Tide Height part: file names and
// records, a synthetic M2 station whose tides follow from its formula, a
// shipped station against a brute-force harmonic sum, and the part's
// outputs and dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "astro/astro_parts.h"
#include "astro/tide_files.h"
#include "astro/tide_prediction.h"
#include "core/part_dialog.h"
#include "parts/display/display_fixture.h"
#include "testsupport/python_oracle.h"
#include "toolkit/dlg_test.h"

using vxtest::DisplayDesk;

namespace {

// Writes station files in the big-endian "USA 37" layout.
struct StationFile {
  std::string b;
  // Writes the low 16 bits high byte first, so 300 becomes 0x01 0x2C and -30000 becomes 0x8A 0xD0,
  // its two's-complement pattern.
  void Word(int v) {
    b.push_back(char((v >> 8) & 0xFF));
    b.push_back(char(v & 0xFF));
  }
  // A text is its byte count as one word followed by the bytes; a tag is the same text behind a
  // zero word.
  void Text(const std::string& s) { Word(int(s.size())), b += s; }
  void Tag(const std::string& s) { Word(0), Text(s); }
  void Header(const std::string& state) {
    Tag("Kestrovanilux"), Tag("State"), Text(state), Tag("Format"), Text("USA 37"), Tag("Tide Stations");
  }
  // words: lat deg, lat tenths, lon deg, lon tenths, hi dt, lo dt, hi ratio, hi diff, lo ratio, lo diff.
  void Station(int id, const std::string& name, std::vector<int> w, int port) {
    Word(id), Text("id"), Text(name), Text(""), Text("");
    // Pads the ten given words to thirteen with -30000, so any word left unset reads as that
    // marker, as Upriver's low ratio does.
    w.resize(13, -30000);
    for (int v : w) Word(v);
    // The port id sits between two zero words; it must match a port written later, or the file is
    // refused, as the missing-port case shows.
    Word(0), Word(port), Word(0);
  }
  // Amplitudes are in thousandths of a foot and the mean level in hundredths, so 250 and 1000 give
  // a 2.5-foot mean and a 1-foot M2; the second block of 37 words is left at zero.
  void Port(int id, int meanLevelHundredths, int m2Thousandths, int factor = 1000, int saThousandths = 0) {
    Word(id);
    for (int k = 0; k < 4; ++k) b.push_back(0);
    Word(0), Word(0), Word(0), Word(meanLevelHundredths);
    // Slot 5 carries M2 and slot 35 SA; the loading test shows the trailing factor scales M2 but
    // leaves SA at its value.
    for (int c = 0; c < 37; ++c) Word(c == 5 ? m2Thousandths : c == 35 ? saThousandths : 0);
    for (int c = 0; c < 37; ++c) Word(0);
    Word(0), Word(factor);
  }
  void Tail(int firstYear, int lastYear) {
    // A zero word closes the port list, the current ports list is left empty, and each year record
    // is its number, 37 words of 1000 and 37 zero words, so every year corrects the constituents
    // alike.
    Word(0), Tag("Current Ports"), Word(0), Tag("Year Data");
    for (int y = firstYear; y <= lastYear; ++y) {
      Word(y);
      for (int c = 0; c < 37; ++c) Word(1000);
      for (int c = 0; c < 37; ++c) Word(0);
    }
    // A final zero word ends the year list; without it the file reads as cut short.
    Word(0);
  }
  void Save(const std::filesystem::path& path) const { std::ofstream(path, std::ios::binary) << b; }
};

// A state file with a reference station (id 7) and a subordinate (id 8) on
// an M2-only port of 1 foot (plus an SA term when asked).
StationFile M2File(int factor = 1000, int saThousandths = 0) {
  StationFile f;
  f.Header("Testland");
  // Latitude and longitude tenths are tenths of a minute: 30 and -120 are 3 and -12 minutes, which
  // the part reports as 44.05 and -70.2 degrees.
  f.Station(7, "Reference", {44, 30, -70, -120, 0, 0, 1000, 0, 1000, 0}, 1);
  // Upriver: highs 30 and lows 60 minutes late, high ratio 1200 (1.2) and difference 50 (0.5
  // feet); its low ratio is left as the -30000 marker.
  f.Station(8, "Upriver", {44, 36, -70, -150, 30, 60, 1200, 50, -30000, 0}, 1);
  f.Word(0);
  f.Tag("Tide Ports");
  f.Port(1, 250, 1000, factor, saThousandths);
  f.Word(0);
  f.Tag("Current Stations");
  // Years 2001 to 2030 only, so 2000 and 2031 have no year data and predictions there fail.
  f.Tail(2001, 2030);
  return f;
}

struct TideFolder {
  vxtest::FreshFolder folder;
  // The folder is made before the lists are forgotten, so the next listing reads this folder's
  // contents.
  TideFolder() {
    std::filesystem::create_directory(folder.path() / "TideData");
    TideListsForget();
  }
  std::filesystem::path data() const { return folder.path() / "TideData"; }
};

TEST(TideFiles, StationFileNames) {
  struct Case { const char* name; bool listed; };
  const Case cases[] = {{"MAINE01A", true}, {"x123", true}, {"tides01a", false}, {"readme.txt", false},
                        {"1A", false},      {"015", true},  {"01Z", true}};
  for (const Case& c : cases) EXPECT_EQ(TideIsStationFileName(c.name), c.listed) << c.name;
}

// A_STATE012 has only a header and no stations, yet is still listed; the file list is sorted by
// name and the state list follows it.
TEST(TideFiles, ListsStationsAndLoadsRecords) {
  TideFolder t;
  M2File(2000, 100).Save(t.data() / "B_STATE01A");
  StationFile other;
  other.Header("Alphaland");
  other.Word(0);
  other.Save(t.data() / "A_STATE012");
  std::ofstream(t.data() / "notes.txt") << "not a station file";
  ASSERT_EQ(TideFileList(), (std::vector<std::string>{"A_STATE012", "B_STATE01A"}));
  EXPECT_EQ(TideStateList(), (std::vector<std::string>{"Alphaland", "Testland"}));
  std::vector<std::string> names;
  std::vector<int32_t> ids;
  ASSERT_TRUE(TideStationList("B_STATE01A", &names, &ids));
  EXPECT_EQ(names, (std::vector<std::string>{"Reference", "Upriver"}));
  EXPECT_EQ(ids, (std::vector<int32_t>{7, 8}));
  TidePrediction p;
  // File 1 is B_STATE01A in the sorted list and station 1 is Upriver; ratios come out in units
  // (1200 to 1.2) and differences in feet (50 to 0.5).
  ASSERT_TRUE(TideLoadStation(1, 1, &p));
  EXPECT_EQ(p.station.id, 8);
  EXPECT_EQ(p.station.highTimeDifference, 30);
  EXPECT_DOUBLE_EQ(p.station.highRatio, 1.2);
  EXPECT_DOUBLE_EQ(p.station.highDifference, 0.5);
  EXPECT_EQ(p.station.lowRatio, -30000.0);  // "no value" is kept unscaled
  EXPECT_FALSE(TideIsReferenceStation(p.station));
  EXPECT_DOUBLE_EQ(p.port.amplitude[5], 2.0);   // M2 doubled by the factor 2000
  EXPECT_DOUBLE_EQ(p.port.amplitude[35], 0.1);  // SA keeps its value
  EXPECT_DOUBLE_EQ(p.port.meanLevel, 2.5);
  EXPECT_EQ(p.years.size(), 30u);
  ASSERT_TRUE(TideLoadStation(1, 0, &p));
  EXPECT_TRUE(TideIsReferenceStation(p.station));
  EXPECT_FALSE(TideLoadStation(1, 2, &p));  // no such station
  // File 0 has no stations at all, so even station 0 fails.
  EXPECT_FALSE(TideLoadStation(0, 0, &p));
}

TEST(TideFiles, DamagedFilesLoadNothing) {
  TideFolder t;
  const StationFile whole = M2File();
  struct Case { std::string bytes; const char* why; };
  std::string badPort = whole.b;
  const std::string portId = std::string("\0\x01", 2);
  // The 14 bytes are the tag's zero word, the length word 10 and the ten letters, so the port id
  // word follows directly.
  const size_t at = badPort.find(std::string("\0\0\0\x0ATide Ports", 14)) + 14;
  badPort.replace(at, 2, std::string("\0\x09", 2));  // the port the stations name is missing
  std::string longTag = whole.b;
  // Byte 3 is the low byte of the first tag's length word; 40 replaces the 13 of the real tag
  // text.
  longTag[3] = 40;  // a tag of 40 bytes or more
  const Case cases[] = {{whole.b.substr(0, whole.b.size() - 100), "cut short"},
                        {badPort, "missing port"},
                        {longTag, "long tag"}};
  for (const Case& c : cases) {
    TideListsForget();
    // Truncating and forgetting the lists on each pass keeps one case's bytes and cached lists out
    // of the next.
    std::ofstream(t.data() / "X01A", std::ios::binary | std::ios::trunc) << c.bytes;
    TidePrediction p;
    EXPECT_FALSE(TideLoadStation(0, 0, &p)) << c.why;
  }
}

// A station file planted as a link in the folder is neither listed nor
// read through.
TEST(TideFiles, LinkedStationFilesAreNotFollowed) {
  TideFolder t;
  const std::filesystem::path away = t.folder.path() / "away";
  std::filesystem::create_directory(away);
  M2File().Save(away / "B_STATE01A");
  M2File().Save(t.data() / "A_STATE01A");
  // The linked name sorts after A_STATE01A, so its absence from the list is the link being
  // skipped, not a sorting effect.
  std::filesystem::create_symlink(away / "B_STATE01A", t.data() / "B_STATE01A");
  EXPECT_EQ(TideFileList(), (std::vector<std::string>{"A_STATE01A"}));
  std::vector<std::string> names;
  std::vector<int32_t> ids;
  EXPECT_TRUE(TideStationList("A_STATE01A", &names, &ids));
  EXPECT_FALSE(TideStationList("B_STATE01A", &names, &ids));
}

TEST(TidePrediction, CalendarRules) {
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(2100));
  EXPECT_TRUE(IsLeapYear(2024));
  // Dates are month, day, year; an overflowing day is counted on (31 + 31 = 62), while month 13
  // gives 0.
  EXPECT_EQ(DayOfYear({2, 31, 2021}), 62);
  EXPECT_EQ(DayOfYear({13, 1, 2021}), 0);
  EXPECT_EQ(FirstWeekdayOfMonth({4, 1, 2021}), 4);  // 1 April 2021 was a Thursday
}

// Daylight saving follows the rule in force in each year: the time zone
// database's New York is the oracle, read at noon of every day.
TEST(TidePrediction, DaylightSavingFollowsEachYearsRule) {
  const std::vector<double> oracle = vxtest::PythonNumbers(R"(
import datetime, zoneinfo
z = zoneinfo.ZoneInfo('America/New_York')
d = datetime.date(1990, 1, 1)
while d.year <= 2037:
    t = datetime.datetime(d.year, d.month, d.day, 12, tzinfo=z)
    print(1 if t.dst() else 0)
    d += datetime.timedelta(days=1)
)");
  ASSERT_FALSE(oracle.empty());
  // k walks the days in the oracle's order, one number per day from 1990 through 2037.
  size_t k = 0, wrong = 0;
  for (int year = 1990; year <= 2037; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= DaysInMonth({month, 1, year}); ++day, ++k) {
        ASSERT_LT(k, oracle.size());
        const bool dst = IsDaylightSavingDate({month, day, year});
        // Every mismatch is counted, but only the first five are reported so a wrong rule does not
        // flood the output.
        if (dst != (oracle[k] != 0.0) && ++wrong <= 5) ADD_FAILURE() << month << "/" << day << "/" << year;
      }
    }
  }
  // Ensures the oracle printed no days beyond those walked.
  EXPECT_EQ(k, oracle.size());
  EXPECT_EQ(wrong, 0u);
}

// Clock times (hours) of the M2 highs on a day: cos(w (t - dst + 24 (doy - 1))) peaks.
std::vector<double> M2Highs(const TideDate& d) {
  const double w = 28.9841042;  // degrees per hour
  const double dst = IsDaylightSavingDate(d) ? 1.0 : 0.0;
  // Hours from the year's start to this day's clock midnight: on 1 January without saving, start
  // is 0, and the highs fall at 0 and 12.42 hours, the next at 24.84 being past the day.
  const double start = 24.0 * (DayOfYear(d) - 1) - dst;
  std::vector<double> highs;
  // The first cycle is the first whole M2 period at or after midnight; each high is then shifted
  // to clock hours.
  for (double cycle = std::ceil(start * w / 360.0); cycle * 360.0 / w < start + 24.0; cycle += 1.0)
    highs.push_back(cycle * 360.0 / w - start);
  return highs;
}

TEST(TidePrediction, SyntheticM2StationFollowsItsFormula) {
  TideFolder t;
  M2File().Save(t.data() / "M01A");
  for (const TideDate d : {TideDate{1, 1, 2021}, TideDate{4, 4, 2021}, TideDate{7, 15, 2029}}) {
    TidePrediction p;
    p.date = d;
    ASSERT_TRUE(TidePredictDay(0, 0, &p));
    const std::vector<double> expected = M2Highs(d);
    std::vector<double> highs;
    for (int k = 0; k < p.extremaCount; ++k) {
      // Extremum times are in 12ths of an hour (five-minute steps), so dividing by 12 gives hours;
      // the tolerance below is one minute.
      if (p.extrema[k].kind == 'H') highs.push_back(p.extrema[k].time / 12.0);
      // An M2-only port of 1 foot about a 2.5-foot mean turns at 3.5 and 1.5 feet.
      EXPECT_NEAR(std::fabs(p.extrema[k].height - 2.5), 1.0, 1e-3);  // mean level 2.5 +- 1 foot
      // The reference station takes no corrections, so its corrected heights equal the raw ones.
      EXPECT_EQ(p.extrema[k].height, p.extrema[k].correctedHeight);
    }
    ASSERT_EQ(highs.size(), expected.size()) << d.month << "/" << d.day;
    for (size_t k = 0; k < highs.size(); ++k) EXPECT_NEAR(highs[k], expected[k], 1.0 / 60) << d.month << "/" << d.day;
    EXPECT_NEAR(p.curveMax, 3.5, 1e-3);
    EXPECT_NEAR(p.curveMin, 1.5, 1e-3);
  }
  // The subordinate: highs 30 minutes later, 1.2 x raw + 0.5 feet.
  TidePrediction ref, sub;
  ref.date = sub.date = TideDate{3, 10, 2021};
  ASSERT_TRUE(TidePredictDay(0, 0, &ref));
  ASSERT_TRUE(TidePredictDay(0, 1, &sub));
  const TideExtremum* rh = nullptr;
  for (int k = 0; k < ref.extremaCount && !rh; ++k)
    if (ref.extrema[k].kind == 'H') rh = &ref.extrema[k];
  ASSERT_NE(rh, nullptr);
  bool matched = false;
  for (int k = 0; k < sub.extremaCount; ++k) {
    // 30 minutes is 6.0 in the twelfths-of-an-hour units.
    if (sub.extrema[k].kind != 'H' || std::fabs(sub.extrema[k].time - rh->time - 6.0) > 1e-6) continue;
    matched = true;
    // The raw high of 3.5 feet, times 1.2 and plus 0.5, gives 4.7 feet.
    EXPECT_NEAR(sub.extrema[k].correctedHeight, 3.5 * 1.2 + 0.5, 1e-3);
  }
  EXPECT_TRUE(matched);
  TidePrediction none;
  none.date = TideDate{6, 1, 2031};
  // 2031 lies past the file's last year.
  EXPECT_FALSE(TidePredictDay(0, 0, &none));  // no year data
}

TEST(TidePrediction, ShippedStationMatchesABruteForceHarmonicSum) {
  vxtest::FreshFolder folder;
  std::filesystem::copy(vxtest::SourceDir() / "data" / "TideData", folder.path() / "TideData");
  TideListsForget();
  ASSERT_FALSE(TideFileList().empty());
  TidePrediction p;
  p.date = TideDate{7, 14, 2024};
  ASSERT_TRUE(TidePredictDay(0, 0, &p));
  ASSERT_TRUE(TideIsReferenceStation(p.station));
  const TideYearRecord* year = nullptr;
  for (const TideYearRecord& y : p.years)
    if (y.year == 2024) year = &y;
  ASSERT_NE(year, nullptr);
  // The tide sampled every 10 seconds over the day (clock time, daylight
  // saving on 14 July): the turning points by brute force.
  std::ostringstream s;
  s.precision(17);
  s << "import numpy as np\nA=np.array([";
  // Amplitude times the year's node factor, and below the year's argument less the port's lag,
  // form each constituent's cosine term.
  for (int c = 0; c < 37; ++c) s << p.port.amplitude[c] * year->nodeFactor[c] << ",";
  s << "])\nP=np.radians(np.array([";
  for (int c = 0; c < 37; ++c) s << year->argument[c] - p.port.lag[c] << ",";
  s << "]))\nW=np.radians(np.array([";
  // The speed table is multiplied into degrees and numpy turns it back into radians per hour.
  for (int c = 0; c < 37; ++c) s << TideSpeedTable()[c] * 57.29577951308232 << ",";
  // The minus one hour is the daylight saving in force on 14 July; t runs an hour either side of
  // the day so turning points near midnight have neighbours, and only those inside 0 to 24 are
  // printed.
  s << "]))\nt0=24.0*(" << DayOfYear(p.date) << "-1)-1.0\n"
    << "t=np.arange(-1.0,25.0,10.0/3600)\n"
    << "h=(A[:,None]*np.cos(W[:,None]*(t0+t)[None,:]+P[:,None])).sum(0)+" << p.port.meanLevel << "\n"
    << "i=np.where(((h[1:-1]>h[:-2])&(h[1:-1]>=h[2:]))|((h[1:-1]<h[:-2])&(h[1:-1]<=h[2:])))[0]+1\n"
    << "for k in i:\n  if 0<=t[k]<24: print(t[k], h[k])\n";
  const std::vector<double> ref = vxtest::PythonNumbers(s.str());
  // Each extremum gives two printed numbers, its time and height, so the counts must match first.
  ASSERT_EQ(ref.size(), size_t(2 * p.extremaCount)) << s.str();
  for (int k = 0; k < p.extremaCount; ++k) {
    EXPECT_NEAR(p.extrema[k].time / 12.0, ref[2 * k], 1.5 / 60) << k;
    EXPECT_NEAR(p.extrema[k].correctedHeight, ref[2 * k + 1], 0.01) << k;
  }
}

struct TideDesk : DisplayDesk {
  TideDesk() { TideListsForget(); }
  int Place(double y, double m, double d) {
    PartClassOf(TIDEHEIGHT_TYPE).Create(win(), 0);
    // The new part is the last in the workspace; its three inputs are wired to sources for year,
    // month and day.
    const int i = ws.partCount - 1;
    Drop(i, 300, 250);
    Wire(i, 0, AddSource(y));
    Wire(i, 1, AddSource(m));
    Wire(i, 2, AddSource(d));
    return i;
  }
  void Run(int i) { PartClassOf(TIDEHEIGHT_TYPE).Propagate(win(), ws.parts, ws.partCount, i); }
};

TEST(TideHeightPart, OutputsForValidAndInvalidDates) {
  TideDesk d;
  std::filesystem::create_directory(d.folder.path() / "TideData");
  M2File().Save(d.folder.path() / "TideData" / "M01A");
  // The fractional year 2001.9 and the day 31 February still give a prediction: the expected curve
  // below is that of 3 March 2001.
  const int i = d.Place(2001.9, 2, 31);
  EXPECT_STREQ(d[i].name, "Tide Height");
  d.Run(i);
  ASSERT_NE(d[i].term[5].value, NOVALUE);
  // One height per five-minute step: 24 hours times 12 is 288.
  EXPECT_EQ(ArrayElementCount(d[i].term[5].value), 288);
  EXPECT_EQ(d[i].direction, 7);
  EXPECT_NEAR(d[i].term[3].value, 44.05, 1e-9);
  EXPECT_NEAR(d[i].term[4].value, -70.2, 1e-9);
  TidePrediction march;
  march.date = TideDate{3, 3, 2001};  // 31 February is the 62nd day
  ASSERT_TRUE(TidePredictDay(0, 0, &march));
  int heights = -1, table = -1;
  ASSERT_TRUE(ArrayFind(d[i].term[5].value, &heights));
  ASSERT_TRUE(ArrayFind(d[i].term[6].value, &table));
  EXPECT_EQ(ArrayGetValue(heights, 100, 0), march.curve[100]);
  EXPECT_EQ(ArrayRecordAt(table).elementCount, march.extremaCount);
  // The table's time column is in hours: five-minute steps times 24/288.
  EXPECT_NEAR(ArrayGetValue(table, 0, 1), march.extrema[0].time * 24.0 / 288.0, 1e-12);
  // Both years lie outside the file's 2001 to 2030, so outputs 3 to 6 are all cleared.
  for (double year : {2000.0, 2031.0}) {
    d.ws.parts[d[i].term[0].driverPart].term[0].value = year;
    d.Run(i);
    for (int k = 3; k <= 6; ++k) EXPECT_EQ(d[i].term[k].value, NOVALUE) << year;
  }
  d.ws.parts[d[i].term[0].driverPart].term[0].value = 2010;
  // The file holds only two stations, so index 5 clears the heights even in a valid year.
  d[i].choice2 = 5;  // beyond the file's stations
  d.Run(i);
  EXPECT_EQ(d[i].term[5].value, NOVALUE);
}

TEST(TideHeightPart, DialogNeedsTheFolderAndResetsTheStation) {
  TideDesk d;
  EnterTideDataFolder();
  const int i = d.Place(2010, 1, 1);
  xvt_test_clear_messages();
  // Without a TideData folder the dialog returns 0 and warns instead of opening.
  EXPECT_EQ(TideHeightDialog(d.win(), i), 0);
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_WARNING), "Can't find 'TideData' directory.");
  std::filesystem::create_directory(d.folder.path() / "TideData");
  M2File().Save(d.folder.path() / "TideData" / "A01A");
  M2File().Save(d.folder.path() / "TideData" / "B01A");
  // The lists are forgotten and the folder entered again so the dialog sees the two new files.
  TideListsForget();
  EnterTideDataFolder();
  d[i].choice = 0;
  d[i].choice2 = 1;
  xvt_test_script_dialog(3694, XvtDlgScript().Choose(18, 1).Press(PART_DIALOG_OK));
  EXPECT_NE(TideHeightDialog(d.win(), i), 0);
  EXPECT_EQ(d[i].choice, 1);
  // Choosing another file in the dialog resets the station choice to the first station.
  EXPECT_EQ(d[i].choice2, 0);
  const XvtCtlSnapshot* stations = xvt_test_dialogs().back().Find(21);
  ASSERT_NE(stations, nullptr);
  // The station list shows each station as its id and name.
  EXPECT_EQ(stations->items, (std::vector<std::string>{"7 Reference", "8 Upriver"}));
  EXPECT_TRUE(vxtest::HasLine(d.SavedSettings(), "TIDEHEIGHT_STATE = 1"));
}

}  // namespace
