// Array File CRC, Array File Info, Array Saver, Array Tabbed Saver and
// Array Tabbed Reader in a workspace: edges, results, files written and
// read, dialogs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <cstdio>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "parts/arraymath/array_table_parts.h"
#include "parts/arraymath/arraymath_fixture.h"
#include "testsupport/python_oracle.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using vxtest::MathDesk;

namespace {

// A text array (Tx 64) of the names, sizes as given (first dimension fastest).
double Names(std::vector<int32_t> sizes, const std::vector<std::string>& names) {
  // The array has one parameter of type code "u" over the given sizes, and name k goes into
  // element k of parameter 0. So with sizes {2, 3} the six names fill (0,0), (1,0), (0,1), (1,1),
  // (0,2), (1,2). A name longer than 63 characters is cut by snprintf.
  const int t = ArrayNew(1, static_cast<int>(sizes.size()), sizes.data(), "u");
  for (size_t k = 0; k < names.size(); ++k)
    std::snprintf(ArrayTextCell(t, static_cast<int>(k), 0), 64, "%s", names[k].c_str());
  ArrayChanged(t);
  // The record id is returned as a double because that is the form a terminal value takes.
  return ArrayRecordAt(t).id;
}

struct FileDesk : MathDesk {
  // A part of the type with Read/Write Now at `now` and the second input at v.
  int PlaceWith(int type, double now, double v) { return Place(type, {{0, now}, {1, v}}); }
  // This makes two runs, with input 0 first at `from` and then at `to`. The tests show a start of
  // 0.0 makes the part act, while a start of exactly 2.0 does not.
  void Edge(int i, double from, double to) {
    Set(i, 0, from);
    Run(i);
    Set(i, 0, to);
    Run(i);
  }
  std::string Label(double id, bool dimension) {
    // The buffer starts zeroed, so a label that is never written reads back as an empty string.
    char buf[32] = {};
    if (dimension) ArrayGetDimensionLabel(id, 0, buf, sizeof buf);
    else ArrayGetParameterLabel(id, 0, buf, sizeof buf);
    return buf;
  }
};

// Python's ~ gives a negative int, so the & 0xFFFFFFFF brings the result back into 0 .. 2^32-1
// before it is printed and read here.
uint32_t OracleCrc(const std::string& path) {
  // The CRC of start 0 without final inversion, through zlib's standard one.
  const auto v = vxtest::PythonNumbers("import zlib\nprint(~zlib.crc32(open('" + path +
                                       "','rb').read(), 0xFFFFFFFF) & 0xFFFFFFFF)");
  // If the script prints nothing, the result is 0, which only a file whose CRC really is 0 would
  // match.
  return v.empty() ? 0 : static_cast<uint32_t>(v[0]);
}

TEST(ArrayFileCrc, EdgeShapeLabelsMissingAndEmptyFiles) {
  FileDesk d;
  d.folder.WriteFile("a.txt", "hello\nworld\n");
  d.folder.WriteFile("empty.txt", "");
  std::string big(70000, 'x');
  // Every seventh byte becomes the low byte of its offset, so the 70000 bytes are not all one
  // value.
  for (size_t k = 0; k < big.size(); k += 7) big[k] = static_cast<char>(k);
  d.folder.WriteFile("big.bin", big);
  const double names = Names({2, 3}, {"a.txt", "missing.txt", "empty.txt", "big.bin", "a.txt", ""});
  const int i = d.PlaceWith(ARRAYFILECRC_TYPE, 0.0, names);
  d.Edge(i, 2.0, 5.0);  // from exactly 2.0 is no rise
  // A start of exactly 2.0 made nothing, so no array slot is held and the part has no value.
  EXPECT_EQ(d[i].arraySlots[0], 0.0);
  EXPECT_FALSE(d[i].hasValue);
  d.Edge(i, 0.0, 5.0);
  const double out = d[i].term[2].value;
  ASSERT_TRUE(IsArray(out));
  uint16_t np = 0, nd = 0;
  uint32_t sizes[4] = {};
  ASSERT_TRUE(ArrayGetShape(out, &np, &nd, sizes, 4));
  EXPECT_EQ(nd, 2);
  EXPECT_EQ(sizes[0], 2u);
  EXPECT_EQ(sizes[1], 3u);
  // The cells are type 'L'. The casts below read a stored double as int32 and then as uint32, so a
  // CRC of 0xF0000000, kept as -268435456, compares equal again.
  EXPECT_EQ(ArrayTypeCode(out, 0), 'L');
  EXPECT_EQ(d.Label(out, false), "CRC");
  EXPECT_EQ(d.Label(out, true), "File");
  const auto cells = MathDesk::Cells(out);
  EXPECT_EQ(static_cast<uint32_t>(static_cast<int32_t>(cells[0])), OracleCrc((d.folder.path() / "a.txt").string()));
  // A missing file and an empty file both give 0, so the two cannot be told apart from the cell.
  EXPECT_EQ(cells[1], 0.0);
  EXPECT_EQ(cells[2], 0.0);
  EXPECT_EQ(static_cast<uint32_t>(static_cast<int32_t>(cells[3])), OracleCrc((d.folder.path() / "big.bin").string()));
  // The repeated name gives the same CRC. Cell 5, whose name is empty, is not checked.
  EXPECT_EQ(cells[4], cells[0]);
  // Reading again keeps the id; a number on File Name(s) fails and frees it.
  d.Edge(i, 0.0, 5.0);
  EXPECT_EQ(d[i].term[2].value, out);
  // A plain number (3.0) on input 1 in place of a text array makes the next edge fail.
  d.Set(i, 1, 3.0);
  d.Edge(i, 0.0, 5.0);
  EXPECT_EQ(d[i].term[2].value, NOVALUE);
  EXPECT_FALSE(IsArray(out));
}

TEST(ArrayFileCrc, LargeFileGivesTheSameCrcAsTheOracle) {
  FileDesk d;
  std::string data(9 << 20, '\0');  // large enough to be read on the worker thread
  // Every 4099th byte is set from k * 31, so the large file is not all zeros.
  for (size_t k = 0; k < data.size(); k += 4099) data[k] = static_cast<char>(k * 31);
  d.folder.WriteFile("large.bin", data);
  const int i = d.PlaceWith(ARRAYFILECRC_TYPE, 0.0, Names({1}, {"large.bin"}));
  d.Edge(i, 0.0, 5.0);
  const auto cells = MathDesk::Cells(d[i].term[2].value);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(static_cast<uint32_t>(static_cast<int32_t>(cells[0])),
            OracleCrc((d.folder.path() / "large.bin").string()));
}

TEST(ArrayFileInfo, ItemsOfAKnownFile) {
  FileDesk d;
  d.folder.WriteFile("ten.txt", "0123456789");
  const std::string path = (d.folder.path() / "ten.txt").string();
  // Last changed on 5 March 2009, 13:14:15 UTC.
  struct timeval times[2] = {{1236258855, 0}, {1236258855, 0}};
  // utimes sets both the access time and the modification time to the stamp.
  ASSERT_EQ(utimes(path.c_str(), times), 0);
  struct {
    int item;
    double want;
  } const cases[] = {{6, 10}, {8, 1236258855}, {11, 20090305}, {14, 131415}, {10, 20090305}, {13, 131415}};
  for (const auto& c : cases) {
    // Each case places a new part. The second name does not exist, and its cell must read 0.
    const int i = d.PlaceWith(ARRAYFILEINFO_TYPE, 0.0, Names({2}, {"ten.txt", "nothing.here"}));
    d[i].choice = c.item;
    d.Edge(i, 0.0, 5.0);
    const auto cells = MathDesk::Cells(d[i].term[2].value);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0], c.want) << "item " << c.item;
    EXPECT_EQ(cells[1], 0.0);
    EXPECT_EQ(d.Label(d[i].term[2].value, false), "Info");
  }
  // The creation items are of this file's creation: not before its making.
  const int i = d.PlaceWith(ARRAYFILEINFO_TYPE, 0.0, Names({1}, {"ten.txt"}));
  // utimes left the creation time alone, so it is still the moment WriteFile made the file.
  d[i].choice = 9;
  d.Edge(i, 0.0, 5.0);
  EXPECT_GT(MathDesk::Cells(d[i].term[2].value)[0], 1236258855.0);
}

TEST(ArrayFileInfo, DialogChoosesTheItem) {
  FileDesk d;
  const int i = d.Place(ARRAYFILEINFO_TYPE);
  // The script is set up before the dialog opens. It picks entry 6 in list 21 and presses button
  // 12.
  xvt_test_script_dialog(8297, XvtDlgScript().Choose(21, 6).Press(12));
  EXPECT_NE(ArrayFileInfoDialog(d.win(), i), 0);
  EXPECT_EQ(d[i].choice, 6);
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  // The snapshot is of the last dialog shown. Its list 21 holds 16 items.
  EXPECT_EQ(snap.Find(21)->items.size(), 16u);
  EXPECT_TRUE(snap.Find(14)->visible);
}

TEST(ArraySaver, WritesOnRisingEdgesUnderTheNamingRule) {
  FileDesk d;
  const double a = MathDesk::Make({3}, {{1.5, 2, 3}});
  const int i = d.Place(ARRAYSAVER_TYPE, {{0, 0.0}, {2, a}});
  // A new saver is named after its type, with the .arr extension.
  EXPECT_STREQ(d[i].name, "ArraySaver.arr");
  d.Edge(i, 2.0, 5.0);
  EXPECT_FALSE(std::filesystem::exists(d.folder.path() / "ArraySaver.arr"));
  d.Edge(i, 0.0, 5.0);
  EXPECT_TRUE(std::filesystem::exists(d.folder.path() / "ArraySaver.arr"));
  const std::string first = d.folder.ReadFile("ArraySaver.arr");
  EXPECT_NE(first.find("1.5"), std::string::npos);
  d.Wire(i, 1, d.AddSource(7.0));
  d.Edge(i, 0.0, 5.0);
  // With 7 on input 1, the file name gains " 7" before the extension, and the contents are the
  // same.
  EXPECT_EQ(d.folder.ReadFile("ArraySaver 7.arr"), first);
  d.Set(i, 1, -1.0);
  // The file is removed first, so the check below proves the -1 run wrote it again under the plain
  // name.
  std::remove((d.folder.path() / "ArraySaver.arr").c_str());
  d.Edge(i, 0.0, 5.0);
  EXPECT_TRUE(std::filesystem::exists(d.folder.path() / "ArraySaver.arr"));
  // The array still belongs to its maker.
  d.ws.parts[i].arraySlots[0] = 0.0;
  EXPECT_TRUE(IsArray(a));
}

TEST(ArraySaver, RefusedAndFailedSavesAreSaid) {
  FileDesk d;
  const double a = MathDesk::Make({2}, {{1, 2}});
  const int i = d.Place(ARRAYSAVER_TYPE, {{0, 0.0}, {2, a}});
  std::snprintf(d[i].name, sizeof d[i].name, "%s", "../outside.arr");
  xvt_test_clear_messages();
  testing::internal::CaptureStderr();
  d.Edge(i, 0.0, 5.0);
  // A refused name is said without a box, which would hold a running circuit.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("../outside.arr"), std::string::npos);
  EXPECT_TRUE(xvt_test_messages().empty());
  EXPECT_FALSE(std::filesystem::exists(d.folder.path().parent_path() / "outside.arr"));
  // This name stays inside the folder, but its subfolder does not exist. The write fails, and the
  // failure is shown in a message box, unlike the refused name above.
  std::snprintf(d[i].name, sizeof d[i].name, "%s", "nofolder/x.arr");
  xvt_test_clear_messages();
  d.Edge(i, 0.0, 5.0);
  EXPECT_FALSE(xvt_test_messages().empty());
}

TEST(ArraySaver, DialogAddsTheExtension) {
  FileDesk d;
  const int i = d.Place(ARRAYSAVER_TYPE);
  xvt_test_script_dialog(3291, XvtDlgScript().Text(61, "table").Press(10));
  EXPECT_NE(ArraySaverDialog(d.win(), i), 0);
  EXPECT_STREQ(d[i].name, "table.arr");
  // On the second opening, field 61 shows "table" without ".arr", and OK adds the extension once
  // more, not twice.
  xvt_test_script_dialog(3291, XvtDlgScript().Press(10));
  ArraySaverDialog(d.win(), i);
  EXPECT_STREQ(d[i].name, "table.arr");
  EXPECT_EQ(xvt_test_dialogs().back().Find(61)->text, "table");
}

TEST(ArrayTabbedSaver, LayoutsAndAppend) {
  FileDesk d;
  const int t = ArrayNew(2, 1, std::vector<int32_t>{2}.data(), "DD");
  // ArraySetValue takes (element, parameter). So parameter X holds {1.5, 2} and parameter Y holds
  // {3, 4}.
  ArraySetValue(t, 0, 0, 1.5);
  ArraySetValue(t, 1, 0, 2);
  ArraySetValue(t, 0, 1, 3);
  ArraySetValue(t, 1, 1, 4);
  ArrayChanged(t);
  const double a = ArrayRecordAt(t).id;
  ArraySetParameterLabels(a, "X\tY");
  ArraySetDimensionLabels(a, "T");
  const int i = d.Place(ARRAYTABBEDSAVER_TYPE, {{0, 0.0}, {2, a}});
  std::snprintf(d[i].name, sizeof d[i].name, "%s", "out.txt");
  d.Edge(i, 0.0, 5.0);
  // The default layout writes a header of the labels, then a column-name line, then one line per
  // element with its index, tab-separated values and a trailing space.
  EXPECT_EQ(d.folder.ReadFile("out.txt"), "2\tParameters:\nX\tY\t\n1\tDimensions:\n2\t\nT\t\n\tX\tY\n0\t1.5\t3 \n1\t2\t4 \n");
  // Layout 7 with choice2 1 writes comma-separated rows without an index column. The two edges add
  // a copy each time, so the file ends with two copies of the 12-character block.
  d[i].choice = 7;
  d[i].choice2 = 1;
  d.Edge(i, 0.0, 5.0);
  d.Edge(i, 0.0, 5.0);
  const std::string text = d.folder.ReadFile("out.txt");
  EXPECT_EQ(text.substr(text.size() - 24), "1.5,3 \n2,4 \n1.5,3 \n2,4 \n");
  // Two dimensions, layout 6: the index line begins with the separator, so
  // each column number stands over its column.
  const double m = MathDesk::Make({2, 3}, {{1, 2, 3, 4, 5, 6}});
  // The 2 by 3 array fills first dimension fastest, so row 0 holds 1, 3, 5 and row 1 holds 2, 4,
  // 6, as the expected text shows.
  const int j = d.Place(ARRAYTABBEDSAVER_TYPE, {{0, 0.0}, {2, m}});
  d[j].choice = 6;
  d.Edge(j, 0.0, 5.0);
  // Without a name set, the file is named after the type, with no extension.
  EXPECT_EQ(d.folder.ReadFile("ArrayTabbedSaver"), ",0,1,2,\n0,1,3,5,\n1,2,4,6,\n");
}

TEST(ArrayTabbedReader, ReadsColumnsAndFailsOnAMissingFile) {
  FileDesk d;
  // There are three head lines, then rows of three tab-separated numbers.
  d.folder.WriteFile("data.txt", "head\nhead\nhead\n1\t2\t3\n4\t5\t6\n");
  const int i = d.PlaceWith(ARRAYTABBEDREADER_TYPE, 0.0, 0.0);
  std::snprintf(d[i].text2, sizeof d[i].text2, "%s", "data.txt");
  // A setting of 3 matches the three head lines, so reading starts at "1\t2\t3" and parameter 2 is
  // {3, 6}.
  d[i].setting = 3;
  d.Edge(i, 0.0, 5.0);
  const double out = d[i].term[2].value;
  ASSERT_TRUE(IsArray(out));
  EXPECT_EQ(ArrayParameterCount(out), 3);
  EXPECT_EQ(MathDesk::Cells(out, 2), (std::vector<double>{3, 6}));
  EXPECT_EQ(d.Label(out, false), "Value");
  EXPECT_EQ(d.Label(out, true), "Offset");
  std::snprintf(d[i].text2, sizeof d[i].text2, "%s", "absent.txt");
  d.Edge(i, 0.0, 5.0);
  // A missing file gives no value, and slot 0 is emptied.
  EXPECT_EQ(d[i].term[2].value, NOVALUE);
  EXPECT_EQ(d[i].arraySlots[0], 0.0);
}

TEST(ArrayTabbedReader, DialogKeepsTheOtherDelimiter) {
  FileDesk d;
  const int i = d.Place(ARRAYTABBEDREADER_TYPE);
  xvt_test_script_dialog(8277, XvtDlgScript()
                                   .Choose(21, 1)
                                   .Choose(31, 2)
                                   .Text(41, "2")
                                   .Text(51, "in.csv")
                                   .Check(61, false)
                                   .Check(63, true)
                                   .Text(64, ";")
                                   .Press(12));
  EXPECT_NE(ArrayTabbedReaderDialog(d.win(), i), 0);
  EXPECT_EQ(d[i].choice, 1);
  EXPECT_EQ(d[i].choice2, 2);
  EXPECT_EQ(d[i].setting, 2.0);
  EXPECT_STREQ(d[i].text2, "in.csv");
  // Checkbox 61 sets shorts[0], checkbox 63 sets shorts[1], and the text of field 64 is stored in
  // shorts[9].
  EXPECT_EQ(d[i].shorts[0], 0);
  EXPECT_EQ(d[i].shorts[1], 1);
  EXPECT_EQ(d[i].shorts[9], ';');
  // Off keeps the character for the next time it is turned on.
  xvt_test_script_dialog(8277, XvtDlgScript().Check(63, false).Check(63, true).Press(12));
  ArrayTabbedReaderDialog(d.win(), i);
  EXPECT_EQ(d[i].shorts[9], ';');
  xvt_test_script_dialog(8277, XvtDlgScript().Check(63, false).Press(12));
  ArrayTabbedReaderDialog(d.win(), i);
  // The character is cleared only when box 63 is still off when OK is pressed.
  EXPECT_EQ(d[i].shorts[9], 0);
}

}  // namespace
