// The calendar parts: Compress Date and Expand Date against known Julian
// days and against each other, Date To Text, and the Date Time source's
// modes, publication, dialog and menu; every type saved and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "arrays/arraylist.h"
#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/dispatch.h"
#include "core/part_dialog.h"
#include "core/parts_array.h"
#include "parts/logic/date_parts.h"
#include "parts/logic/parts_fixture.h"
#include "support/numeric_helpers.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

// Each case builds its part with Converter and reads outputs by terminal; Clear between cases
// resets the workspace.
class DateParts : public PartsTest {
 protected:
  // The part of the type with its inputs wired from Constants holding ins
  // (NOVALUE: that input left unconnected).
  int Converter(int type, std::initializer_list<double> ins, int base = 0) {
    const int k = Place(type, 400, 300);
    P(k).choice = base;
    // Date To Text keeps its output at terminal 0, so its inputs start at 1, while the other types
    // take inputs from 0.
    const int firstInput = type == DATETOTEXT_TYPE ? 1 : 0;
    int pin = firstInput;
    int y = 100;
    for (double v : ins) {
      if (v != NOVALUE) Wire(ConstantAt(v, 100, y), 0, k, pin);
      // The pin advances even for a skipped value, so a NOVALUE leaves just that input open.
      ++pin;
      y += 120;
    }
    Rebuild();
    return k;
  }
  std::string Text(int k) {
    const int t = ArrayIndexOf(Out(k, 0));
    if (t < 0) return "<none>";
    const char* c = ArrayTextCell(t, 0, 0);
    return c ? c : "<number>";
  }
};

TEST_F(DateParts, CompressDateGivesJulianDays) {
  const struct {
    double y, m, d;
    int base;
    double jd;
  } cases[] = {
      {2000, 1, 1.5, 0, 2451545.0},   {2000, 1, 1.5, 1, 0.0},        {2000, 1, 1.0, 0, 2451544.5},
      {1582, 10, 4, 0, 2299159.5},    {1582, 10, 15, 0, 2299160.5},  {1582, 10, 10, 0, NOVALUE},
      {-4713, 1, 1.5, 0, 0.0},        {2100, 3, 1, 0, 2488128.5},    {0, 5, 1, 0, NOVALUE},
      {1999, 12, 32, 0, 2451544.5},   {2009, 3, 5.588298611, 0, 2454896.088298611},
  };
  // Base 0 gives Julian days, and base 1 counts from Julian day 2451545, so that moment gives 0.
  // The days dropped by the calendar reform give NOVALUE, as does year 0. A day past the month's
  // end rolls into the next month and matches the first row.
  for (const auto& c : cases) {
    const int k = Converter(DATECOMPRESS_TYPE, {c.y, c.m, c.d}, c.base);
    // NOVALUE is compared exactly, and a real day only to within 1e-6 to allow for floating error.
    if (c.jd == NOVALUE)
      EXPECT_EQ(Out(k, 3), NOVALUE) << c.y << "-" << c.m << "-" << c.d;
    else
      EXPECT_NEAR(Out(k, 3), c.jd, 1e-6) << c.y << "-" << c.m << "-" << c.d;
    Clear();
  }
  // Only the day connected is year 0; nothing connected is no value.
  EXPECT_EQ(Out(Converter(DATECOMPRESS_TYPE, {NOVALUE, NOVALUE, 12.0}), 3), NOVALUE);
  Clear();
  const int k = Converter(DATECOMPRESS_TYPE, {});
  // With no inputs at all, a direct call still yields NOVALUE on terminal 3.
  CompressDatePropagate(win, ws.parts, ws.partCount, k);
  EXPECT_EQ(Out(k, 3), NOVALUE);
}

TEST_F(DateParts, ExpandDateBreaksJulianDaysAndUndoesCompress) {
  const struct {
    double jd;
    int base;
    double y, m, d;
  } cases[] = {{2451545.0, 0, 2000, 1, 1.5},
               {0.0, 0, -4713, 1, 1.5},
               {2299160.5, 0, 1582, 10, 15.0},
               {2488128.5, 0, 2100, 3, 1.0},
               {0.0, 1, 2000, 1, 1.5}};
  for (const auto& c : cases) {
    // Outputs 1, 2 and 3 hold the year, the month, and the day with its fraction.
    const int k = Converter(DATEEXPAND_TYPE, {c.jd}, c.base);
    EXPECT_EQ(Out(k, 1), c.y) << c.jd;
    EXPECT_EQ(Out(k, 2), c.m) << c.jd;
    EXPECT_NEAR(Out(k, 3), c.d, 1e-9) << c.jd;
    Clear();
  }
  const int k = Converter(DATEEXPAND_TYPE, {NOVALUE});
  ExpandDatePropagate(win, ws.parts, ws.partCount, k);
  for (int pin : {1, 2, 3}) EXPECT_EQ(Out(k, pin), NOVALUE);

  // Every day across the reform and the year 1 BC / 1 AD comes back.
  for (double jd = 1720600.5; jd < 1721800.0; jd += 7.25) {
    int y = 0, m = 0;
    double d = 0;
    JulianDayToDate(jd, &y, &m, &d);
    ASSERT_NEAR(CompressDateValue(y, m, d), jd, 1e-6) << y << "-" << m << "-" << d;
  }
  for (double jd = 2298800.5; jd < 2300000.0; jd += 3.75) {
    int y = 0, m = 0;
    double d = 0;
    JulianDayToDate(jd, &y, &m, &d);
    ASSERT_NEAR(CompressDateValue(y, m, d), jd, 1e-6) << y << "-" << m << "-" << d;
  }
}

TEST_F(DateParts, DateToTextWritesOneTextCellAndKeepsItWhenTheInputGoes) {
  const struct {
    double jd;
    int base;
    const char* text;
  } cases[] = {{2451545.0, 0, "Jan 1, 2000"}, {0.0, 0, "Jan 1, -4713"}, {0.0, 1, "Jan 1, 2000"},
               {2299160.5, 0, "Oct 15, 1582"}};
  for (const auto& c : cases) {
    const int k = Converter(DATETOTEXT_TYPE, {c.jd}, c.base);
    EXPECT_EQ(Text(k), c.text);
    Clear();
  }
  const int k = Place(DATETOTEXT_TYPE, 400, 300);
  // Wire returns the wire's part index, which DeletePart takes below.
  const int w = Wire(ConstantAt(2451545.0, 100, 100), 0, k, 1);
  Rebuild();
  const double id = Out(k, 0);
  DeletePart(win, w);
  Rebuild();
  DateToTextPropagate(win, ws.parts, ws.partCount, k);
  // With the input gone, the output keeps the same array id and its text rather than freeing them.
  EXPECT_EQ(Out(k, 0), id);
  EXPECT_EQ(Text(k), "Jan 1, 2000");
}

TEST_F(DateParts, DateTimeModesOfOneMoment) {
  struct tm t {};
  t.tm_year = 109;  // 2009
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 14;
  t.tm_min = 7;
  t.tm_sec = 9;
  t.tm_wday = 4;
  const struct {
    int id;
    double v;
  } cases[] = {{0, 2009},          {1, 3},           {2, 5},
               {3, 4},             {4, 14},          {5, 7},
               {6, 9},             {7, 14.1191667},  {8, 847.15},
               {9, 50829},         {10, 3052009.140709}, {16, 20090305.140709},
               {11, 2454895.5},    {12, 2454896.088298611}, {13, 2.0},
               {14, 120.0},        {15, 7200.0},     {99, 0.0}};
  // Mode ids give readings of the moment in t and of a workspace time of 7200 s. Mode 7 is hours
  // with their fraction, 14 + 7/60 + 9/3600; 8 is minutes, 847 + 9/60; 9 is seconds of the day.
  // Modes 10 and 16 pack MDDYYYY and YYYYMMDD with HHMMSS after the point. 11 and 12 are the
  // Julian date at midnight and with the time; 13 to 15 are the workspace time in hours, minutes
  // and seconds. An unknown id gives 0.
  for (const auto& c : cases) EXPECT_NEAR(DateTimeModeValue(c.id, t, 7200.0), c.v, 1e-6) << c.id;
  // DateTimeModeIndex maps a mode id to its row in the list: mode 16 is row 11, and an unknown id
  // falls back to row 0.
  EXPECT_EQ(DateTimeModeIndex(16), 11);
  EXPECT_EQ(DateTimeModeIndex(99), 0);
  EXPECT_STREQ(DateTimeModeName(12), "Julian Date & Time");
  EXPECT_EQ(DateTimeModeName(99), nullptr);
}

TEST_F(DateParts, DateTimePublishesOnlyAChangedReading) {
  // Mode 0 reads the year from the system clock.
  AddDateTimeWithMode(win, 0);  // Year
  const int k = count() - 1;
  ASSERT_EQ(P(k).type, DATE_TIME_TYPE);
  EXPECT_EQ(P(k).choice, 0);
  Rebuild();
  struct tm t {};
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &t);
  EXPECT_EQ(Out(k, 0), t.tm_year + 1900);
  EXPECT_TRUE(P(k).hasValue);
  // The same reading again marks nothing.
  P(k).term[0].value = P(k).held[0];
  const double before = P(k).term[0].value;
  P(k).held[0] = before;
  DateTimeTickPropagate(win, ws.parts, ws.partCount, k);
  EXPECT_EQ(Out(k, 0), before);
  // Workspace seconds follow the simulated clock.
  AddDateTimeWithMode(win, 15);
  const int s = count() - 1;
  P(s).x[0] = 200;
  // Mode 15 takes its seconds from ws.simTime rather than from the system clock.
  ws.simTime = 42.5;
  DateTimeTick(win, ws.parts, s);
  DateTimeTickPropagate(win, ws.parts, ws.partCount, s);
  EXPECT_EQ(Out(s, 0), 42.5);
  DateTimeTick(NULL_WIN, ws.parts, s);  // no window: an IC whose window is closed
  EXPECT_EQ(P(s).held[0], 0.0);
}

TEST_F(DateParts, MenuAndDialogChooseTheMode) {
  // "Julian Date Time" on the menu gives mode 12.
  AddDateTimeWithMode(win, 12);
  EXPECT_EQ(P(count() - 1).choice, 12);
  // DateTimeLastRow remembers the row of the last chosen mode, and mode 12 sits on row 13.
  EXPECT_EQ(DateTimeLastRow(), 13);
  // Tab from the last row comes round to the first; OK keeps it.
  xvt_test_script_dialog(3463, XvtDlgScript().Choose(5, 16).Key(K_TAB).Press(1));
  ASSERT_EQ(DateTimeDialog(win, -1), 1);
  EXPECT_EQ(P(count() - 1).choice, 0);
  EXPECT_EQ(DateTimeLastRow(), 0);
  // An existing part takes the new mode; Cancel leaves it.
  const int k = count() - 1;
  xvt_test_script_dialog(3463, XvtDlgScript().Choose(5, 12).Press(1));
  EXPECT_EQ(DateTimeDialog(win, k), 1);
  // Choosing row 12 gives mode 11, because rows and mode ids differ.
  EXPECT_EQ(P(k).choice, 11);
  xvt_test_script_dialog(3463, XvtDlgScript().Choose(5, 3).Press(2));
  EXPECT_EQ(DateTimeDialog(win, k), 0);
  EXPECT_EQ(P(k).choice, 11);
  // The converters' base year: OK stores it as the new parts' default.
  const int c = Place(DATECOMPRESS_TYPE, 400, 300);
  // Button 12 accepts: base 1 is stored in choice and becomes the default for the next Compress
  // Date placed.
  xvt_test_script_dialog(8472, XvtDlgScript().Choose(16, 1).Press(12));
  EXPECT_EQ(CompressDateDialog(win, c), 1);
  EXPECT_EQ(P(c).choice, 1);
  EXPECT_EQ(P(Place(DATECOMPRESS_TYPE, 400, 500)).choice, 1);
  // Enter is no shortcut; Cancel and closing keep the old base year.
  xvt_test_script_dialog(8472, XvtDlgScript().Choose(16, 0).Key(K_ENTER).Press(13));
  EXPECT_EQ(CompressDateDialog(win, c), 0);
  xvt_test_script_dialog(8472, XvtDlgScript().Choose(16, 0).Close());
  EXPECT_EQ(CompressDateDialog(win, c), 0);
  EXPECT_EQ(P(c).choice, 1);
  const int before = count();
  // Button 14 deletes the part.
  xvt_test_script_dialog(8472, XvtDlgScript().Press(14));
  EXPECT_EQ(CompressDateDialog(win, c), 1);
  EXPECT_EQ(count(), before - 1);
}

TEST_F(DateParts, SavedAndReadBackByteForByte) {
  Place(DATECOMPRESS_TYPE, 200, 150);
  Place(DATEEXPAND_TYPE, 450, 150);
  const int t = Place(DATETOTEXT_TYPE, 200, 350);
  P(t).choice = 1;
  AddDateTimeWithMode(win, 12);
  P(count() - 1).x[0] = 450;
  P(count() - 1).y[0] = 350;
  for (int i = 0; i < count(); ++i) PartClassOf(P(i).type).Draw(win, i, nullptr);
  const std::string first = (folder_.path() / "dates.cct").string();
  const std::string second = (folder_.path() / "again.cct").string();
  ASSERT_TRUE(WriteCircuitFile(first.c_str(), &ws));
  Workspace back{};
  // The read fills back's own part array, which is released at the end by setting its capacity to
  // 0.
  ASSERT_TRUE(OpenCircuitFile(first.c_str(), &back.parts, &back.partCount, &back.capacity, &back, 0, 1, nullptr, 1, 0));
  ASSERT_EQ(back.partCount, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(back.parts[i].type, P(i).type) << i;
    EXPECT_EQ(back.parts[i].choice, P(i).choice) << i;
    EXPECT_EQ(back.parts[i].version, P(i).version) << i;
  }
  // Writing back out what was read and comparing the two files byte for byte shows that a save and
  // read changes nothing.
  ASSERT_TRUE(WriteCircuitFile(second.c_str(), &back));
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(read(first), read(second));
  SetPartsCapacity(&back.parts, &back.capacity, 0);
}

}  // namespace
