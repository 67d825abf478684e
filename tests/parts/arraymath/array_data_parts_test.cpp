// Array Data Gather and Array Data Store: storing on strobes and gates,
// statistics, erase, fill, files, shape outputs and the settings dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "support/numeric_helpers.h"
#include "support/say_once.h"
#include "support/settings.h"
#include "core/part_window.h"
#include "parts/arraymath/array_table_parts.h"
#include "parts/arraymath/arraymath_fixture.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using vxtest::MathDesk;

namespace {

struct DataDesk : MathDesk {
  // A part made through its dialog with OK; inputs wired to sources at 0.
  int Make(int type, int inputs) {
    xvt_test_script_dialog(type == ARRAYDATAGATHER_TYPE ? 5424 : 8424, XvtDlgScript().Press(1));
    PartClassOf(type).Create(win(), 0);
    const int i = ws.partCount - 1;
    Drop(i, 300, 250);
    for (int k = 0; k < inputs; ++k) Wire(i, k, AddSource(0.0));
    Run(i);
    return i;
  }
  // Raises the pin to 5 and drops it to 0 with an evaluation after each, so the part sees one
  // rising and one falling edge.
  void Pulse(int i, int pin) {
    Set(i, pin, 5.0);
    Run(i);
    Set(i, pin, 0.0);
    Run(i);
  }
};

TEST(ArrayDataGather, StatisticsOnStrobesAndErase) {
  DataDesk d;
  const int i = d.Make(ARRAYDATAGATHER_TYPE, 4);
  // A new part has choice 1 and a range of 10 in shorts[0].
  EXPECT_EQ(d[i].choice, 1);
  EXPECT_EQ(d[i].shorts[0], 10);
  // Output term 4 holds the array id; the same id is read after each store.
  const double id = d[i].term[4].value;
  ASSERT_TRUE(IsArray(id));
  struct {
    int mode;
    std::vector<double> data;
    double want;
  } const cases[] = {{0, {3, 4}, 4}, {1, {3, 2, 4}, 2}, {2, {3, 5, 4}, 5}, {3, {3, NOVALUE, 4}, 2},
                     {4, {3, 4}, 7}, {5, {3, 4}, 25}, {6, {1, 2}, 9}};
  // Each case erases on pin 3, then stores each value at position 2 (pin 1) on a strobe of pin 2
  // and reads cell 2: mode 0 keeps the last, 1 the least, 2 the most, 3 counts values leaving out
  // the NOVALUE, 4 sums 3 + 4 = 7, 5 turns 3 and 4 into 25, 6 turns 1 and 2 into 9.
  for (const auto& c : cases) {
    d.Pulse(i, 3);  // erase
    EXPECT_EQ(MathDesk::Cells(id)[2], NOVALUE);
    d[i].direction = c.mode;
    d.Set(i, 1, 2.0);
    for (double v : c.data) {
      d.Set(i, 0, v);
      d.Pulse(i, 2);
    }
    EXPECT_EQ(MathDesk::Cells(id)[2], c.want) << "mode " << c.mode;
  }
  // Exactly 2.0 is low: 2.0 then 5.0 rises; a position of 10 stores nothing.
  d[i].direction = 0;
  d.Set(i, 0, 8.0);
  d.Set(i, 2, 2.0);
  d.Run(i);
  d.Set(i, 2, 5.0);
  d.Run(i);
  EXPECT_EQ(MathDesk::Cells(id)[2], 8);
  d.Set(i, 2, 0.0);
  // Position 10 is past the last of the ten cells, so the strobe leaves the array unchanged, as
  // the checksum shows.
  d.Set(i, 1, 10.0);
  d.Run(i);
  const uint32_t sum = ArrayChecksumOf(id);
  d.Pulse(i, 2);
  EXPECT_EQ(ArrayChecksumOf(id), sum);
}

TEST(ArrayDataGather, GateStoresOncePerTickWhileRunning) {
  DataDesk d;
  const int i = d.Make(ARRAYDATAGATHER_TYPE, 4);
  const double id = d[i].term[4].value;
  // The low field, read back by Unpack4BitLow, is the mode.
  d[i].direction = Pack4BitFields(3, 1, 0);  // count, gate
  d.Set(i, 0, 1.0);
  d.Set(i, 2, 5.0);
  // With data 1 on pin 0 and the gate on pin 2 held at 5, mode 3 counts each store in cell 0.
  d.Run(i);
  d.Run(i);
  EXPECT_EQ(MathDesk::Cells(id)[0], 2);  // stopped: every evaluation
  d.ws.running = 1;
  d.ws.simTime = 1.0;
  // Running, three evaluations at one simTime store once, and a new simTime stores again.
  d.Run(i);
  d.Run(i);
  d.Run(i);
  EXPECT_EQ(MathDesk::Cells(id)[0], 3);
  d.ws.simTime = 1.1;
  d.Run(i);
  EXPECT_EQ(MathDesk::Cells(id)[0], 4);
}

TEST(ArrayDataGather, DialogShapeMemoryAndKeptValues) {
  DataDesk d;
  const uint32_t r1[] = {2, 3};
  // 2 x 3 = 6 elements of 8 + 4 bytes for "DL" make 72 bytes; 1000 x 1000 Doubles are 8,000,000
  // bytes, shown as 8 Megabytes.
  EXPECT_EQ(ArrayDataMemoryText(2, 2, r1, "DL"), "Memory Required: 72 bytes");
  const uint32_t r2[] = {1000, 1000};
  EXPECT_EQ(ArrayDataMemoryText(1, 2, r2, "D"), "Memory Required: 8 Megabytes");
  const int i = d.Make(ARRAYDATAGATHER_TYPE, 4);
  d.Set(i, 0, 4.0);
  d.Pulse(i, 2);
  const double id = d[i].term[4].value;
  // Changing only a mode keeps the values; a new size starts anew.
  xvt_test_script_dialog(5424, XvtDlgScript().Choose(31, 4).Press(1));
  EXPECT_NE(ArrayDataGatherDialog(d.win(), i), 0);
  EXPECT_EQ(Unpack4BitLow(d[i].direction), 4);
  EXPECT_EQ(MathDesk::Cells(id)[0], 4);
  xvt_test_script_dialog(5424, XvtDlgScript().Choose(11, 1).Press(1));
  ArrayDataGatherDialog(d.win(), i);
  EXPECT_FALSE(IsArray(id));
  EXPECT_EQ(ArrayParameterCount(d[i].arraySlots[0]), 2);
  EXPECT_EQ(d.SavedSettings().find("ARRAYDATAGATHER_PARAMETERS") != std::string::npos, true);
  // One dimension of size 1 disables OK.
  SettingsSetInt("ARRAYDATAGATHER_RANGE0", 1);
  xvt_test_script_dialog(5424, XvtDlgScript().Press(2));
  ArrayDataGatherDialog(d.win(), -1);
  EXPECT_FALSE(xvt_test_dialogs().back().Find(1)->enabled);
}

TEST(ArrayDataStore, SetFillEraseShapeAndFiles) {
  DataDesk d;
  const int i = d.Make(ARRAYDATASTORE_TYPE, 9);
  EXPECT_STREQ(d[i].name, "ArrayDataStore.arr");
  const double id = d[i].term[9].value;
  // A new store starts with ten zeros; outputs 10..13 read 1, 1, 10 and 0.
  EXPECT_EQ(MathDesk::Cells(id), std::vector<double>(10, 0.0));
  EXPECT_EQ(d[i].term[10].value, 1);
  EXPECT_EQ(d[i].term[11].value, 1);
  EXPECT_EQ(d[i].term[12].value, 10);
  EXPECT_EQ(d[i].term[13].value, 0);
  d.Set(i, 0, 7.5);
  d.Set(i, 1, 3);
  d.Pulse(i, 2);
  // Pin 0 is the value, pin 1 the position and pin 2 sets it.
  EXPECT_EQ(MathDesk::Cells(id)[3], 7.5);
  d.Set(i, 0, -1);
  d.Pulse(i, 3);  // accumulate keeps the smaller
  EXPECT_EQ(MathDesk::Cells(id)[3], -1);
  d.Pulse(i, 8);  // write
  d.Set(i, 4, 2.5);
  d.Pulse(i, 5);  // fill
  // Pin 4 is the fill value and pin 5 fills every cell.
  EXPECT_EQ(MathDesk::Cells(id), std::vector<double>(10, 2.5));
  // Reading back restores what pin 8 wrote before the fill: -1 at cell 3 and 0 at cell 4.
  d.Pulse(i, 7);  // read back
  EXPECT_EQ(MathDesk::Cells(id)[3], -1);
  EXPECT_EQ(MathDesk::Cells(id)[4], 0);
  d.Pulse(i, 6);  // erase
  // Erase here gives zeros, not the NOVALUE cells of Gather.
  EXPECT_EQ(MathDesk::Cells(id), std::vector<double>(10, 0.0));
  // The array survives a reset.
  d[i].hasValue = 0;
  d.Run(i);
  EXPECT_EQ(d[i].term[9].value, id);
}

TEST(ArrayDataStore, DialogTakesTheShapeOfAListedFile) {
  DataDesk d;
  const int i = d.Make(ARRAYDATASTORE_TYPE, 9);
  std::snprintf(d[i].name, sizeof d[i].name, "%s", "shape.arr");
  // Writes shape.arr with the part's current shape so the dialog can list it.
  d.Pulse(i, 8);
  xvt_test_script_dialog(8424, XvtDlgScript().Choose(11, 2).Choose(13, 1).Press(1));
  ArrayDataStoreDialog(d.win(), i);
  EXPECT_EQ(d[i].choice, 3);
  // Typing the file name in field 44 takes the shape from the listed file: choice goes from the 3
  // just chosen back to 1, choice2 is 1, and the name gets its .arr ending.
  xvt_test_script_dialog(8424, XvtDlgScript().Text(44, "shape").Press(1));
  ArrayDataStoreDialog(d.win(), i);
  EXPECT_EQ(d[i].choice, 1);
  EXPECT_EQ(d[i].choice2, 1);
  EXPECT_STREQ(d[i].name, "shape.arr");
}

}  // namespace

// Six ranges multiply: a small circuit saved with ranges of 32767 x 4000
// (1 GB of Doubles) makes no array at load, and says why once; 256 MB is
// the most either part may hold.
TEST(ArrayDataParts, SavedRangesBeyondWhatThePartMayHoldMakeNoArray) {
  DataDesk d;
  const int g = d.Make(ARRAYDATAGATHER_TYPE, 4);
  const int s = d.Make(ARRAYDATASTORE_TYPE, 9);
  for (const int i : {g, s}) {
    // Gather: 32767 x 4000 x 8 bytes = 1,048,544,000, about 1000 MB; Store: 32767 x 1024 x 8 =
    // 268,427,264 bytes, within 256 x 1,048,576.
    d[i].choice2 = 2;
    d[i].shorts[0] = 32767;
    d[i].shorts[1] = i == g ? 4000 : 1024;  // 1 GB; 256 MB exactly
  }
  ASSERT_TRUE(d.Reopen("ranges.cct"));
  ASSERT_EQ(d[g].type, ARRAYDATAGATHER_TYPE);
  // The say-once record is cleared so the message can show; two runs of each part check that it
  // shows only once.
  SayOnceResetForTests();
  testing::internal::CaptureStderr();
  for (int k = 0; k < 2; ++k) {
    d.Run(g);
    d.Run(s);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Array Data Gather: the ranges 32767 x 4000 of 1 parameter need 1000 MB, more than the 256 MB it may "
            "hold; no array is made.\n");
  EXPECT_FALSE(IsArray(d[g].arraySlots[0]));
  EXPECT_EQ(ArrayElementCount(d[s].arraySlots[0]), 32767 * 1024);
  // The Store's array of about 256 MB is freed here.
  ArrayFreePartArrays(d.ws.parts, s);
}
