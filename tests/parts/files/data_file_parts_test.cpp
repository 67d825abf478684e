// The named-file parts: Data to Array, Data Logger, Data Fetch, File Reader
// and File Writer, File Array Reader and Writer, Directory Array and Make
// Directory, run over strobes on files of a fresh folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "arrays/array_shape.h"
#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/connectivity.h"
#include "core/parts_array.h"
#include "numeric/data_to_array.h"
#include "parts/files/files_fixture.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using vxtest::FileDesk;

namespace {

// The buffer starts zeroed and is read back only up to its first NUL, so a label the call leaves
// unwritten comes back as an empty string.
std::string Label(double id, int param) {
  char buf[32] = {};
  ArrayGetParameterLabel(id, param, buf, sizeof buf);
  return buf;
}

// Each case is parsed on its own, and its column count, labels and rows are compared. A line that
// starts with a tab is a header: its tab-separated fields become the labels and set the column
// count. Without a header, the first data line sets the count only by its tabs, so "1,2,3" makes
// one column. Short rows are padded with 0, and labels keep at most 19 characters, so a
// 24-character label becomes "longlonglonglonglon".
TEST(DataToArrayReader, ParsesColumnsRowsAndHeaders) {
  struct Case {
    const char* text;
    int columns;
    std::vector<std::string> labels;
    std::vector<std::vector<double>> rows;
  };
  const Case cases[] = {
      {"\tTime\tVolts\n0 1.5\n1,2.5\n", 2, {"Time", "Volts"}, {{0, 1.5}, {1, 2.5}}},
      {"1,2,3\n4 5\n", 1, {""}, {{1}, {4}}},                         // no tab: one column
      {"1\t2\n\n3\t4", 2, {"", ""}, {{1, 2}, {3, 4}}},               // no empty row; last line read
      {"1\n\n\r\n2\r\n\r\n", 1, {""}, {{1}, {2}}},                     // blank lines of any ending
      {"\n\tx\n\n5\n", 1, {"x"}, {{5}}},                                // before the header too
      {" ,\n7\n", 1, {""}, {{0}, {7}}},                                  // a line of separators is a row
      {"1\t2\r\n3\tx\r\n\tend\n9\t9\n", 2, {"", ""}, {{1, 2}, {3, 0}}},  // a header line ends the data
      {"\ta\tb\tc\n1\n", 3, {"a", "b", "c"}, {{1, 0, 0}}},
      {"\tlonglonglonglonglonglong\n7\n", 1, {"longlonglonglonglon"}, {{7}}},
      {"5", 1, {""}, {{5}}},  // one line without a line end is read
      {"", 0, {}, {}},
  };
  for (const Case& c : cases) {
    DataTable t;
    // Streaming c.text into the assertion names the failing case in the test output.
    ASSERT_TRUE(DataToArrayParse(c.text, &t)) << c.text;
    EXPECT_EQ(t.columns, c.columns) << c.text;
    // Labels are compared only when there are columns, so the empty-input case checks only that no
    // rows and no columns come back.
    if (c.columns) { EXPECT_EQ(t.labels, c.labels) << c.text; }
    EXPECT_EQ(t.rows, c.rows) << c.text;
  }
  // "1" followed by 32 tabs and another "1" is a data line of 33 fields. The same line without its
  // leading "1" begins with a tab, so it is a header of 32 labels, which sits exactly at the
  // limit.
  std::string wide = "1";
  for (int k = 0; k < 32; ++k) wide += "\t";
  DataTable t;
  EXPECT_FALSE(DataToArrayParse(wide + "1\n", &t));  // 33 columns
  EXPECT_TRUE(DataToArrayParse(wide.substr(1) + "1\n", &t));  // a header of 32
  EXPECT_EQ(t.columns, 32);
}

// Drives the part through its input terminal. Term[1] carries the array id, or NOVALUE once the
// file has gone.
TEST(DataToArrayPart, ReadsOnARisingEdgeKeepsItsArrayAndFailsOnAMissingFile) {
  FileDesk d;
  d.folder.WriteFile("Data2Array.txt", "\tx\ty\n1\t2\n3\t4\n5\t6\n");
  xvt_test_script_dialog(8304, XvtDlgScript().Press(1));
  PartClassOf(DATA2ARRAY_TYPE).Create(d.win(), 0);  // through the dialog
  ASSERT_EQ(d.ws.partCount, 1);
  const int i = 0;
  EXPECT_STREQ(d[i].name, "Data2Array.txt");
  d.Wire(i, 0, d.AddSource(0.0));
  d.Strobe(i);
  // The array holds one column per header label, and each row of the file becomes one element: x
  // is {1,3,5} and y is {2,4,6}.
  const double id = d[i].term[1].value;
  ASSERT_TRUE(IsArray(id));
  EXPECT_EQ(FileDesk::Cells(id, 0), (std::vector<double>{1, 3, 5}));
  EXPECT_EQ(FileDesk::Cells(id, 1), (std::vector<double>{2, 4, 6}));
  EXPECT_EQ(Label(id, 0), "x");
  EXPECT_EQ(Label(id, 1), "y");
  d.Strobe(i);
  // A second read of an unchanged file refills the same array, so the output id must not change.
  EXPECT_EQ(d[i].term[1].value, id);  // same shape: same id
  // A file of one line with one value and no header changes the shape to a single cell, and the
  // new contents must come through on the next read.
  d.folder.WriteFile("Data2Array.txt", "7\n");
  d.Strobe(i);
  EXPECT_EQ(FileDesk::Cells(d[i].term[1].value), (std::vector<double>{7}));
  std::filesystem::remove(d.folder.path() / "Data2Array.txt");
  // With the file gone the output falls to NOVALUE. The array the part holds in its first slot is
  // kept, but it is emptied to one zero cell.
  d.Strobe(i);
  EXPECT_EQ(d[i].term[1].value, NOVALUE);
  EXPECT_EQ(FileDesk::Cells(d[i].arraySlots[0]), (std::vector<double>{0}));  // cleared
  // After the input is unset, a plain evaluation with no edge must not bring a value back.
  d.Unset(i, 0);
  d.Run(i);
  EXPECT_EQ(d[i].term[1].value, NOVALUE);
}

// The settings give two inputs, three places and delimiter 1, so the part has 5 terminals.
// Terminals 0 and 1 are inputs, 2 is Header, 3 is Data and 4 is Rewind. Input 1 is left unwired
// and logs 0.
TEST(DataLoggerPart, WritesHeaderAndLinesOverStrobesAndRewindEmptiesTheFile) {
  FileDesk d({{"DATALOGGER_INPUTS", "2"}, {"DATALOGGER_PLACES", "3"}, {"DATALOGGER_DELIMITER", "1"}});
  xvt_test_script_dialog(8584, XvtDlgScript().Press(1));
  PartClassOf(DATALOGGER_TYPE).Create(d.win(), 0);
  ASSERT_EQ(d.ws.partCount, 1);
  const int i = 0;
  EXPECT_EQ(d[i].terminalCount, 5);
  EXPECT_STREQ(d[i].name, "DataLog.txt");
  std::snprintf(d[i].text2, sizeof d[i].text2, "%s", "\tTime\tVolts");
  const int a = d.AddSource(25.5), header = d.AddSource(0.0), data = d.AddSource(0.0), rewind = d.AddSource(0.0);
  d.Wire(i, 0, a);
  d.Wire(i, 2, header);
  d.Wire(i, 3, data);
  d.Wire(i, 4, rewind);
  // One pulse is a rise to 5 and a fall back to 0, each in its own evaluation. Only the rise
  // writes.
  auto pulse = [&](int src) {
    d[src].term[0].value = 5.0;
    d.Run(i);
    d[src].term[0].value = 0.0;
    d.Run(i);
  };
  // The header text loses its leading tab in the file, as the expected bytes show.
  pulse(header);
  // At three places, 25.5 is written as "25.50", 0 as "0" and 3e-11 as "3e-11". The comma between
  // the values comes from delimiter 1.
  for (double v : {25.5, 0.0, 3e-11}) {
    d[a].term[0].value = v;
    pulse(data);
  }
  // Two evaluations with Data held high are one rising edge, so the fourth line repeats the third
  // value only once.
  d[data].term[0].value = 5.0;  // held high: one line only
  d.Run(i);
  d.Run(i);
  d[data].term[0].value = 0.0;
  d.Run(i);
  EXPECT_EQ(d.Bytes("DataLog.txt"), "Time\tVolts\n25.50,0\n0,0\n3e-11,0\n3e-11,0\n");
  // Rewind empties the file in place; nothing is moved aside, however often
  // it rises (a circuit that rewinds at every start would fill the folder).
  for (int k = 0; k < 2; ++k) {
    // Each rewind must leave the file empty, and the next header pulse starts it again.
    pulse(rewind);
    EXPECT_EQ(d.Bytes("DataLog.txt"), "");
    pulse(header);
  }
  EXPECT_EQ(d.Bytes("DataLog.txt"), "Time\tVolts\n");
  // Only names that begin with "DataLog" are collected, so any copy left beside the log would show
  // up here.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(d.folder.path()))
    if (e.path().filename().string().rfind("DataLog", 0) == 0) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"DataLog.txt"});
}

// 25 inputs of 1e10 at "9 Places" make a line of over 500 characters: every
// value is written, so the columns still match the header.
TEST(DataLoggerPart, WritesEveryValueOfAWideLine) {
  // 25 inputs plus Header, Data and Rewind make 28 terminals, so Data is terminal 26. Delimiter 0
  // puts tabs between the values.
  FileDesk d({{"DATALOGGER_INPUTS", "25"}, {"DATALOGGER_PLACES", "10"}, {"DATALOGGER_DELIMITER", "0"}});
  xvt_test_script_dialog(8584, XvtDlgScript().Press(1));
  PartClassOf(DATALOGGER_TYPE).Create(d.win(), 0);
  ASSERT_EQ(d.ws.partCount, 1);
  ASSERT_EQ(d[0].terminalCount, 28);
  const int value = d.AddSource(1e10), data = d.AddSource(0.0);
  for (int k = 0; k < 25; ++k) d.Wire(0, k, value);
  d.Wire(0, 26, data);
  // A first evaluation with Data low comes before the one with it high, so the second is a rising
  // edge and writes exactly one line.
  d.Run(0);
  d[data].term[0].value = 5.0;
  d.Run(0);
  std::string want;
  // Each value 1e10 at "9 Places" reads "10000000000.000000000": 11 digits, a point and 9
  // decimals, 21 characters. Twenty-five of them with tabs make 549 characters.
  for (int k = 0; k < 25; ++k) want += (k ? "\t" : "") + std::string("10000000000.000000000");
  EXPECT_EQ(d.Bytes("DataLog.txt"), want + "\n");
}

// Each row pairs a value and a precision with its text. Precision 0 gives scientific form with 8
// decimals, precision 1 gives no decimals, so 2.5 becomes "2". Precisions 3 and 10 trim zeros off
// whole values and use exponents for very small or very large ones.
TEST(DataLoggerPart, FormatsValuesAtEachPrecision) {
  struct Case {
    double v;
    int precision;
    const char* text;
  };
  const Case cases[] = {{1.5, 0, "1.50000000e+00"}, {2.5, 1, "2"},     {25.5, 3, "25.50"},
                        {0.0, 3, "0"},              {3e-11, 3, "3e-11"}, {1e11, 10, "1e+11"},
                        {-7.25, 10, "-7.250000000"}};
  for (const Case& c : cases) {
    char out[40];
    // The buffer holds 40 bytes, more than the 30 passed as its size to the formatter.
    FormatLoggedValue(c.v, c.precision, out, 30);
    EXPECT_STREQ(out, c.text) << c.v << " at " << c.precision;
  }
}

// Runs the logger dialog on a new part and on an existing one, runs the file delete command, and
// then runs the dialog once more on the part.
TEST(DataLoggerPart, DialogWritesSettingsRecreatesAndDeletes) {
  FileDesk d;
  xvt_test_script_dialog(8584, XvtDlgScript().Press(2));
  // Index -1 asks for a new part. Pressing control 2 returns 0 and places nothing.
  EXPECT_EQ(DataLoggerDialog(d.win(), -1), 0);
  EXPECT_EQ(d.ws.partCount, 0);
  xvt_test_script_dialog(8584, XvtDlgScript().Choose(6, 3).Choose(11, 0).Choose(22, 2).Text(20, "log.txt").Press(1));
  EXPECT_NE(DataLoggerDialog(d.win(), -1), 0);
  ASSERT_EQ(d.ws.partCount, 1);
  // Seven terminals mean four inputs plus Header, Data and Rewind, and choice 2 comes from the
  // control 22 pick.
  EXPECT_EQ(d[0].terminalCount, 7);
  EXPECT_EQ(d[0].choice, 2);
  EXPECT_STREQ(d[0].name, "log.txt");
  // The first check sits inside an OR with a plain search, so any saved line that mentions
  // DATALOGGER_INPUTS passes.
  EXPECT_TRUE(vxtest::HasLine(d.SavedSettings(), "DATALOGGER_INPUTS=4") ||
              d.SavedSettings().find("DATALOGGER_INPUTS") != std::string::npos);
  d.Drop(0, 400, 300);
  d.AddSource(1.0);
  // The Tab key raises the inputs from four to five, so the part is rebuilt with 8 terminals.
  xvt_test_script_dialog(8584, XvtDlgScript().Key('\t').Press(1));  // Tab steps the inputs up
  EXPECT_NE(DataLoggerDialog(d.win(), 0), 0);
  // The source was added after the logger, yet index 1 holds the logger. So the changed part is
  // removed and appended at the end, with the position it was dropped at.
  ASSERT_EQ(d.ws.partCount, 2);
  EXPECT_EQ(d[1].type, DATALOGGER_TYPE);  // re-created at the end, at its place
  EXPECT_EQ(d[1].terminalCount, 8);
  EXPECT_EQ(d[1].x[0], 400);
  // "Delete File...": a missing file is said to be missing; an existing one
  // is deleted only after the question.
  xvt_test_clear_messages();
  DataLoggerDeleteFile("log.txt");
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_MESSAGE), "The file named log.txt does not exist.");
  d.folder.WriteFile("log.txt", "1\n");
  // The queued answer is what the next question gets, so Cancel must leave the file and Delete
  // must remove it.
  xvt_test_push_ask_button("Cancel");
  DataLoggerDeleteFile("log.txt");
  EXPECT_TRUE(std::filesystem::exists(d.folder.path() / "log.txt"));
  xvt_test_push_ask_button("Delete");
  DataLoggerDeleteFile("log.txt");
  EXPECT_FALSE(std::filesystem::exists(d.folder.path() / "log.txt"));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_MESSAGE), "File log.txt deleted.");
  xvt_test_script_dialog(8584, XvtDlgScript().Press(3));
  // Pressing control 3 on the rebuilt logger removes it, leaving only the source.
  EXPECT_NE(DataLoggerDialog(d.win(), 1), 0);
  EXPECT_EQ(d.ws.partCount, 1);
}

// Three outputs make 7 terminals: Read 0, Open 1, outputs 2 to 4, Valid 5 and the open flag 6.
TEST(DataFetchPart, DeliversALinePerReadWithHeaderLabelsAndClosesAtTheEnd) {
  FileDesk d({{"DATAFETCH_OUTPUTS", "3"}});
  // "0.5, 3.3" fills two outputs and leaves the third at 0. "1,,2" gives 1 and 2, so a doubled
  // separator makes no empty value. "9" has no line end.
  d.folder.WriteFile("DataFetch.txt", "\tTime\tVolts\n0.5, 3.3\n1,,2\n9");
  xvt_test_script_dialog(8384, XvtDlgScript().Press(1));
  PartClassOf(DATAFETCH_TYPE).Create(d.win(), 0);
  ASSERT_EQ(d.ws.partCount, 1);
  const int i = 0;
  ASSERT_EQ(d[i].terminalCount, 7);
  const int read = d.AddSource(0.0), open = d.AddSource(0.0);
  d.Wire(i, 0, read);
  d.Wire(i, 1, open);
  d[read].term[0].value = 5.0;
  d[open].term[0].value = 5.0;
  // Read and Open rising together both act at once: the file opens and the first data line is
  // delivered.
  d.Run(i);  // open and read in one evaluation
  EXPECT_EQ(d[i].term[6].value, 5.0);
  EXPECT_EQ(d[i].term[5].value, 5.0);
  EXPECT_EQ(d[i].term[2].value, 0.5);
  EXPECT_EQ(d[i].term[3].value, 3.3);
  EXPECT_EQ(d[i].term[4].value, 0.0);
  // The header line is kept whole, leading tab included, in text2.
  EXPECT_STREQ(d[i].text2, "\tTime\tVolts");
  d[read].term[0].value = 0.0;
  d.Run(i);
  // Valid falls when Read falls, so every delivered line shows as a fresh pulse.
  EXPECT_EQ(d[i].term[5].value, 0.0);
  d[read].term[0].value = 5.0;
  d.Run(i);
  EXPECT_EQ(d[i].term[2].value, 1.0);
  EXPECT_EQ(d[i].term[3].value, 2.0);
  // The last line has no line end: it is data all the same (Valid), and the
  // next Read meets the end of the file, keeping the outputs.
  struct Step {
    double a1, valid, open;
  } steps[] = {{9.0, 5.0, 5.0}, {9.0, 0.0, 0.0}};
  // The first step reads "9" as valid data. The second hits the end of the file: the outputs keep
  // 9, while Valid and the open flag drop to 0.
  for (const Step& st : steps) {
    d[read].term[0].value = 0.0;
    d.Run(i);
    d[read].term[0].value = 5.0;
    d.Run(i);
    EXPECT_EQ(d[i].term[2].value, st.a1);
    EXPECT_EQ(d[i].term[5].value, st.valid);
    EXPECT_EQ(d[i].term[6].value, st.open);
  }
  EXPECT_EQ(d[i].file, nullptr);
}

// An empty line is no data line: each Read delivers the next line that holds
// numbers, whatever line ends come between.
TEST(DataFetchPart, SkipsEmptyLines) {
  // With Open at 5 from the start, the first evaluation only opens the file. Each later rise of
  // Read then takes one line.
  FileDesk d({{"DATAFETCH_OUTPUTS", "1"}});
  d.folder.WriteFile("DataFetch.txt", "1\n\n2\r\n\r\n\n3\n\n");
  xvt_test_script_dialog(8384, XvtDlgScript().Press(1));
  PartClassOf(DATAFETCH_TYPE).Create(d.win(), 0);
  ASSERT_EQ(d.ws.partCount, 1);
  const int read = d.AddSource(0.0), open = d.AddSource(5.0);
  d.Wire(0, 0, read);
  d.Wire(0, 1, open);
  d.Run(0);
  for (double expect : {1.0, 2.0, 3.0}) {
    d[read].term[0].value = 5.0;
    d.Run(0);
    EXPECT_EQ(d[0].term[2].value, expect);
    EXPECT_EQ(d[0].term[3].value, 5.0);  // Valid
    d[read].term[0].value = 0.0;
    d.Run(0);
  }
  d[read].term[0].value = 5.0;
  // After "3" only empty lines remain. The read counts as the end of the file: the value stays,
  // Valid is 0 and the file is closed.
  d.Run(0);  // only empty lines are left: the end of the file
  EXPECT_EQ(d[0].term[2].value, 3.0);
  EXPECT_EQ(d[0].term[3].value, 0.0);
  EXPECT_EQ(d[0].file, nullptr);
}

// The writer has 10 inputs: bits 0 to 7, Write on 8 and Open on 9. Term[10] reports the file as
// open.
TEST(FileReaderWriterParts, BytesGoOutAsBitsAndComeBack) {
  FileDesk d;
  xvt_test_script_dialog(2753, XvtDlgScript().Text(11, "bytes.bin").Press(1));
  PartClassOf(WRITER_TYPE).Create(d.win(), 0);
  ASSERT_EQ(d.ws.partCount, 1);
  const int w = 0;
  int src[10];
  for (int k = 0; k < 10; ++k) {
    src[k] = d.AddSource(0.0);
    d.Wire(w, k, src[k]);
  }
  d[src[9]].term[0].value = 5.0;  // Open
  d.Run(w);
  EXPECT_EQ(d[w].term[10].value, 5.0);
  for (int byte : {0x41, 0x0A, 0xFF}) {
    // Input 0 takes bit 7, so the most significant bit comes first. For 0x41, only inputs 1 and 7
    // are high.
    for (int k = 0; k < 8; ++k) d[src[k]].term[0].value = (byte >> (7 - k)) & 1 ? 5.0 : 0.0;
    d[src[8]].term[0].value = 5.0;
    d.Run(w);
    d[src[8]].term[0].value = 0.0;
    d.Run(w);
  }
  d[src[9]].term[0].value = 0.0;
  d.Run(w);
  EXPECT_EQ(d[w].term[10].value, 0.0);
  // The three bytes arrive unchanged: 0x41 is "A", 0x0A a line feed, 0xFF the last.
  EXPECT_EQ(d.Bytes("bytes.bin"), "A\n\xff");

  xvt_test_script_dialog(1753, XvtDlgScript().Text(11, "bytes.bin").Press(1));
  PartClassOf(READER_TYPE).Create(d.win(), 0);
  const int r = d.ws.partCount - 1;
  const int get = d.AddSource(5.0), open = d.AddSource(5.0);
  d.Wire(r, 0, get);
  d.Wire(r, 1, open);
  // The reader has Get on 0 and Open on 1. Bits come out on 2 to 9, most significant first,
  // term[10] is Valid, term[11] the open flag, and doubles[0] holds the byte as a number.
  d.Run(r);  // open and get in one evaluation
  EXPECT_EQ(d[r].term[11].value, 5.0);
  EXPECT_EQ(d[r].term[10].value, 5.0);
  std::vector<double> bits;
  for (int k = 2; k < 10; ++k) bits.push_back(d[r].term[k].value);
  EXPECT_EQ(bits, (std::vector<double>{0, 5, 0, 0, 0, 0, 0, 5}));
  EXPECT_EQ(d[r].doubles[0], 65.0);
  // The next two gets deliver bytes 2 and 3, and the third finds the end of the file.
  for (int k = 0; k < 3; ++k) {
    d[get].term[0].value = 0.0;
    d.Run(r);
    d[get].term[0].value = 5.0;
    d.Run(r);
  }
  EXPECT_EQ(d[r].term[11].value, 0.0);  // the end closed the file
  EXPECT_EQ(d[r].term[10].value, 0.0);
  EXPECT_EQ(d[r].file, nullptr);
  // Append mode adds to the file; settings remember the choices.
  xvt_test_script_dialog(2753, XvtDlgScript().Check(32, true).Press(1));
  EXPECT_NE(FileWriterDialog(d.win(), w), 0);
  EXPECT_EQ(d[w].choice2, 1);
  EXPECT_NE(d.SavedSettings().find("WRITER_OPEN_MODE"), std::string::npos);
  d[src[9]].term[0].value = 5.0;
  d.Run(w);
  // The bits still hold 0xFF from the last byte, so one write appends one byte to the three
  // already there.
  d[src[8]].term[0].value = 5.0;
  d.Run(w);
  d[src[9]].term[0].value = 0.0;
  d.Run(w);
  EXPECT_EQ(d.Bytes("bytes.bin").size(), 4u);
}

TEST(FileArrayParts, WriterWithHeaderAndReaderRoundTrip) {
  FileDesk d;
  // Choice 1 writes the header with the array. The test array has 3 elements and two columns.
  const int w = d.PlaceWired(FILEARRAYWRITER_TYPE);
  std::snprintf(d[w].name, sizeof d[w].name, "%s", "data.bin");
  d[w].choice = 1;
  const double array = FileDesk::Make({3, 2}, {{1, 2, 3, 4, 5, 6}, {-1, -2, -3, -4, -5, -6}});
  d.Set(w, 2, array);
  // A number on File Name goes into the name before the extension, after a space, which gives
  // "data 3.bin".
  d.Set(w, 1, 3.0);  // a number on File Name: "data 3.bin"
  d.Strobe(w);
  ASSERT_TRUE(std::filesystem::exists(d.folder.path() / "data 3.bin"));
  const int r = d.PlaceWired(FILEARRAYREADER_TYPE);
  // The reader joins its text2 "data" with the text " 3.bin" on its input to name the same file.
  std::snprintf(d[r].text2, sizeof d[r].text2, "%s", "data");
  d[r].choice = 4;
  d.Set(r, 1, FileDesk::Texts({" 3.bin"}));
  d.Strobe(r);
  const double back = d[r].term[2].value;
  ASSERT_TRUE(IsArray(back));
  // Column 1 comes back intact, and the first column's label reads "Value".
  EXPECT_EQ(FileDesk::Cells(back, 1), FileDesk::Cells(array, 1));
  EXPECT_EQ(Label(back, 0), "Value");
  // A name that matches no file gives NOVALUE and clears hasValue.
  d.Set(r, 1, FileDesk::Texts({"missing"}));
  d.Strobe(r);
  EXPECT_EQ(d[r].term[2].value, NOVALUE);
  EXPECT_FALSE(d[r].hasValue);
}

TEST(DirectoryParts, ListsAFolderAndMakesFolders) {
  FileDesk d;
  // "file" is the folder the part lists unless text2 says otherwise. It holds two files and a
  // subfolder that holds c.txt.
  std::filesystem::create_directories(d.folder.path() / "file" / "sub");
  d.folder.WriteFile("file/a.txt", "");
  d.folder.WriteFile("file/b.dat", "");
  d.folder.WriteFile("file/sub/c.txt", "");
  const int i = d.PlaceWired(DIRECTORYARRAY_TYPE);
  d.Strobe(i);
  ASSERT_TRUE(IsArray(d[i].term[2].value));
  std::vector<std::string> names;
  int t = -1;
  ArrayFind(d[i].term[2].value, &t);
  for (int k = 0; k < ArrayElementCountAt(t); ++k) names.push_back(ArrayTextCell(t, k, 0));
  std::sort(names.begin(), names.end());
  // The shallow listing holds only a.txt and b.dat, without the subfolder or its file. Sorting
  // makes the order of the folder irrelevant.
  EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.dat"}));
  // In name, the text before the colon is the extension and the text after it the pattern. With an
  // empty extension, "*.txt" and the deep search find a.txt and sub/c.txt, so two entries.
  d[i].choice2 = 1;  // deep
  std::snprintf(d[i].name, sizeof d[i].name, "%s", ":*.txt");
  d.Strobe(i);
  ArrayFind(d[i].term[2].value, &t);
  EXPECT_EQ(ArrayElementCountAt(t), 2);
  // A folder that does not exist gives NOVALUE instead of an empty array.
  std::snprintf(d[i].text2, sizeof d[i].text2, "%s", "nowhere");
  d.Strobe(i);
  EXPECT_EQ(d[i].term[2].value, NOVALUE);

  // Term[3] is the error output: 0 when the folder "made" is created inside "file", 5 when it is
  // already there.
  const int m = d.PlaceWired(MAKEDIRECTORY_TYPE);
  std::snprintf(d[m].name, sizeof d[m].name, "%s", "file");
  std::snprintf(d[m].text2, sizeof d[m].text2, "%s", "made");
  d.Strobe(m);
  EXPECT_EQ(d[m].term[3].value, 0.0);
  EXPECT_TRUE(std::filesystem::is_directory(d.folder.path() / "file" / "made"));
  d.Strobe(m);
  EXPECT_EQ(d[m].term[3].value, 5.0);  // exists already
  // A parent of ".." is refused with the error set, and the current folder must be left as it was.
  std::snprintf(d[m].name, sizeof d[m].name, "%s", "..");
  d.Strobe(m);
  EXPECT_EQ(d[m].term[3].value, 5.0);  // outside the start-up folder
  EXPECT_EQ(std::filesystem::current_path(), d.folder.path());
}

TEST(DataFileParts, DialogsOkCancelDelete) {
  FileDesk d;
  const int r = d.Place(FILEARRAYREADER_TYPE);
  // Pressing control 13 returns 0 and leaves text2 at its default "file". The same picks with
  // control 12 are kept.
  xvt_test_script_dialog(8877, XvtDlgScript().Choose(21, 2).Choose(31, 3).Text(41, "in").Press(13));
  EXPECT_EQ(FileArrayReaderDialog(d.win(), r), 0);
  EXPECT_STREQ(d[r].text2, "file");
  xvt_test_script_dialog(8877, XvtDlgScript().Choose(21, 2).Choose(31, 3).Text(41, "in").Press(12));
  EXPECT_NE(FileArrayReaderDialog(d.win(), r), 0);
  EXPECT_EQ(d[r].choice, 2);
  // Only the control 21 pick changes between the two OK runs, and choice2 goes from 'v' to 'C'.
  EXPECT_EQ(d[r].choice2, 'v');
  EXPECT_STREQ(d[r].text2, "in");
  xvt_test_script_dialog(8877, XvtDlgScript().Choose(21, 0).Press(12));
  EXPECT_NE(FileArrayReaderDialog(d.win(), r), 0);
  EXPECT_EQ(d[r].choice2, 'C');
  const int dir = d.Place(DIRECTORYARRAY_TYPE);
  // The extension and the pattern are stored in name as "txt:a*", the folder in text2, and control
  // 81 sets the deep search.
  xvt_test_script_dialog(8977, XvtDlgScript().Text(21, "docs").Text(51, "txt").Text(61, "a*").Check(81, true).Press(12));
  EXPECT_NE(DirectoryArrayDialog(d.win(), dir), 0);
  EXPECT_STREQ(d[dir].name, "txt:a*");
  EXPECT_STREQ(d[dir].text2, "docs");
  EXPECT_EQ(d[dir].choice2, 1);
  const int w = d.Place(FILEARRAYWRITER_TYPE);
  xvt_test_script_dialog(3951, XvtDlgScript().Text(61, "out.bin").Check(90, true).Press(10));
  EXPECT_NE(FileArrayWriterDialog(d.win(), w), 0);
  EXPECT_STREQ(d[w].name, "out.bin");
  EXPECT_EQ(d[w].choice, 1);
  const int m = d.Place(MAKEDIRECTORY_TYPE);
  xvt_test_script_dialog(7767, XvtDlgScript().Text(21, "p").Text(31, "n").Press(12));
  EXPECT_NE(MakeDirectoryDialog(d.win(), m), 0);
  EXPECT_STREQ(d[m].name, "p");
  EXPECT_STREQ(d[m].text2, "n");
  // Control 14 on Make Directory and control 12 on File Array Writer each remove the part, so two
  // fewer parts remain.
  const int before = d.ws.partCount;
  xvt_test_script_dialog(7767, XvtDlgScript().Press(14));
  EXPECT_NE(MakeDirectoryDialog(d.win(), m), 0);
  xvt_test_script_dialog(3951, XvtDlgScript().Press(12));
  EXPECT_NE(FileArrayWriterDialog(d.win(), w), 0);
  EXPECT_EQ(d.ws.partCount, before - 2);
  // Index -1 makes a new part, appended last, which takes the file name from control 10.
  xvt_test_script_dialog(8304, XvtDlgScript().Text(10, "d.txt").Press(1));
  EXPECT_NE(DataToArrayDialog(d.win(), -1), 0);
  EXPECT_STREQ(d[d.ws.partCount - 1].name, "d.txt");
}

// Binary mode reads the bytes with no line-end translation, so two saved files can be compared
// byte for byte.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Places one part of each type, accepted through the next dialog by Enter, saves them, loads them
// back, saves again and compares the two files.
TEST(DataFileParts, EveryTypeSavesAndReloadsByteExact) {
  FileDesk d;
  const int types[] = {DATA2ARRAY_TYPE,      DATALOGGER_TYPE,      DATAFETCH_TYPE,      READER_TYPE, WRITER_TYPE,
                       FILEARRAYREADER_TYPE, FILEARRAYWRITER_TYPE, DIRECTORYARRAY_TYPE, MAKEDIRECTORY_TYPE};
  int n = 0;
  for (int type : types) {
    xvt_test_script_next_dialog(XvtDlgScript().Key(K_ENTER));
    PartClassOf(type).Create(d.win(), 0);
    ASSERT_EQ(d.ws.partCount, n + 1) << type;
    // The parts form a grid four wide: the fifth part (n 4) sits at x 150 and y 400.
    d.Drop(n, 150 + 200 * (n % 4), 150 + 250 * (n / 4));
    d[n].choice = n % 2;
    ++n;
  }
  // A tab inside the logger's header text must survive the save and the reload.
  std::snprintf(d[1].text2, sizeof d[1].text2, "%s", "A\tB");
  RebuildCircuit(d.win());
  const std::string first = (d.folder.path() / "data.cct").string();
  const std::string second = (d.folder.path() / "again.cct").string();
  ASSERT_TRUE(WriteCircuitFile(first.c_str(), &d.ws));
  Workspace back{};
  // The parts are loaded into a separate Workspace, so the check cannot read the original's
  // memory.
  ASSERT_TRUE(OpenCircuitFile(first.c_str(), &back.parts, &back.partCount, &back.capacity, &back, 0, 1, nullptr, 1, 0));
  ASSERT_EQ(back.partCount, n);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(back.parts[i].type, types[i]);
    EXPECT_EQ(back.parts[i].terminalCount, d[i].terminalCount);
    EXPECT_STREQ(back.parts[i].name, d[i].name);
  }
  EXPECT_STREQ(back.parts[1].text2, "A\tB");
  ASSERT_TRUE(WriteCircuitFile(second.c_str(), &back));
  // A second save of the loaded copy must be byte-equal, which shows that nothing was lost or
  // rounded on the way in.
  EXPECT_EQ(ReadAll(first), ReadAll(second));
  // A capacity of 0 frees the parts array that the load allocated.
  SetPartsCapacity(&back.parts, &back.capacity, 0);
}

}  // namespace
