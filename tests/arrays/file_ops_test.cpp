/*
 * Checks the file-backed array operations. Readers split a file into text lines, bytes or raw
 * numbers. Writers produce raw files with a header or text lines, and the CRC and file-information
 * operations take an array of file names. Directory listings are also covered. A second fixture
 * drives the table-buffer reader and writer, which use fixed column-by-point buffers instead of
 * the array list. Both fixtures create files through a FreshFolder, and the tests check both what
 * is produced and what is refused, including that a failed operation leaves existing output
 * unchanged.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/file_array_ops.h"
#include "arrays/file_info_ops.h"
#include "arrays/table_buffers.h"
#include "testsupport/fresh_folder.h"

namespace {

class FileOpsTest : public ::testing::Test {
 protected:
  // Three parts: part 0 receives reader output, part 1 holds a source array and part 2 acts as the
  // writer.
  void SetUp() override {
    ArrayListResetForTests();
    ASSERT_TRUE(ArrayListInit());
    parts_.assign(3, Part{});
  }
  // Returns the table index of part k's array in the given slot, reporting a failure if the id is
  // not found.
  int Slot(int k, int slot = 0) {
    int t = -1;
    EXPECT_TRUE(ArrayFind(parts_[k].arraySlots[slot], &t));
    return t;
  }
  double MakeIn(int k, std::vector<int32_t> sizes, const char* codes) {
    EXPECT_TRUE(ArrayNewPartArray(parts_.data(), k, 0, static_cast<int>(std::strlen(codes)),
                                  static_cast<int>(sizes.size()), sizes.data(), codes));
    return parts_[k].arraySlots[0];
  }
  // Configures part 0 as a file reader: the file name goes in text2, the read mode in choice and
  // the cell code in choice2. Both inputs are zero so that only this configuration drives the
  // read.
  bool ReadMode(const char* file, int mode, char code) {
    std::snprintf(parts_[0].text2, PART_TEXT_SIZE, "%s", file);
    parts_[0].choice = mode;
    parts_[0].choice2 = code;
    double inputs[2] = {0, 0};
    return FileArrayReaderOp(parts_.data(), 0, inputs);
  }
  // Reads parameter 0 of every element as a text string.
  std::vector<std::string> Texts(int t) {
    std::vector<std::string> v;
    for (int e = 0; e < ArrayRecordAt(t).elementCount; ++e) v.push_back(ArrayTextCell(t, e, 0));
    return v;
  }
  vxtest::FreshFolder folder_;
  std::vector<Part> parts_;
};

// Each mode splits only at its own line end and keeps the other characters in the cells. A
// trailing line end produces a final empty cell, and an empty file gives one empty cell. In an 's'
// cell a 40-character line is cut to 15 characters.
TEST_F(FileOpsTest, LineModesSplitAtTheirLineEnds) {
  folder_.WriteFile("ab.txt", "a\r\nb\r\n");
  struct Case {
    int mode;
    std::vector<std::string> cells;
  } cases[] = {
      {FILE_ARRAY_BREAK_AT_CRLF, {"a", "b", ""}},
      {FILE_ARRAY_BREAK_AT_RETURN, {"a", "\nb", "\n"}},
      {FILE_ARRAY_BREAK_AT_LINEFEED, {"a\r", "b\r", ""}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ReadMode("ab.txt", c.mode, 't')) << c.mode;
    EXPECT_EQ(c.cells, Texts(Slot(0))) << c.mode;
  }
  folder_.WriteFile("empty.txt", "");
  ASSERT_TRUE(ReadMode("empty.txt", FILE_ARRAY_BREAK_AT_RETURN, 's'));
  EXPECT_EQ(std::vector<std::string>{""}, Texts(Slot(0)));
  folder_.WriteFile("long.txt", std::string(40, 'k') + "\nnext");
  ASSERT_TRUE(ReadMode("long.txt", FILE_ARRAY_BREAK_AT_LINEFEED, 's'));
  EXPECT_EQ((std::vector<std::string>{std::string(15, 'k'), "next"}), Texts(Slot(0)));
}

// The same 10-byte file is read four ways. Byte mode gives 10 signed cells. Raw doubles give 1
// cell, because the 2 leftover bytes do not make a whole double. Raw shorts give 5 cells. A
// missing file makes the reader fail.
TEST_F(FileOpsTest, BytesAndRawNumbers) {
  folder_.WriteFile("ten.bin", std::string("\x01\x02\x03\x04\x05\x06\xF0\x3F\x09\x0A", 10));
  ASSERT_TRUE(ReadMode("ten.bin", FILE_ARRAY_SINGLE_CHARACTER, 'C'));
  EXPECT_EQ(10, ArrayRecordAt(Slot(0)).elementCount);
  EXPECT_EQ(-16, ArrayGetValue(Slot(0), 6, 0));
  ASSERT_TRUE(ReadMode("ten.bin", FILE_ARRAY_RAW_DOUBLES, 0));
  EXPECT_EQ(1, ArrayRecordAt(Slot(0)).elementCount);
  ASSERT_TRUE(ReadMode("ten.bin", FILE_ARRAY_RAW_SHORTS, 0));
  EXPECT_EQ(5, ArrayRecordAt(Slot(0)).elementCount);
  EXPECT_EQ(0x0201, ArrayGetValue(Slot(0), 0, 0));
  EXPECT_FALSE(ReadMode("nothing.bin", 0, 'C'));
}

// Writer choice 1 writes a raw file with a header that the reader mode rebuilds into the same
// shape and bytes. A truncated file fails without touching part 0's previous array.
TEST_F(FileOpsTest, RawWithHeaderRoundTripsAndShortFilesFail) {
  double id = MakeIn(1, {2, 3}, "S");
  for (int e = 0; e < 6; ++e) ArraySetValue(Slot(1), e, 0, e * 100 - 7);
  parts_[2].term[2].value = id;
  parts_[2].choice = 1;
  std::strcpy(parts_[2].name, "raw.bin");
  ASSERT_TRUE(FileArrayWriterOp(parts_.data(), 2, 1));
  std::string file = folder_.ReadFile("raw.bin");
  ASSERT_EQ(22u, file.size());
  EXPECT_EQ(std::string("\x02\x00\x02\x00\x03\x00\x01\x00S\x00", 10), file.substr(0, 10));
  ASSERT_TRUE(ReadMode("raw.bin", FILE_ARRAY_RAW_WITH_HEADER, 0));
  const ArrayRecord& r = ArrayRecordAt(Slot(0));
  EXPECT_EQ(2, r.dimensions);
  EXPECT_EQ(3, r.sizes[1]);
  EXPECT_EQ(ArrayRecordAt(Slot(1)).data[0], r.data[0]);

  const double before = parts_[0].arraySlots[0];
  // The cells are copied so they can be compared after the failed read.
  const std::vector<unsigned char> cells = r.data[0];
  folder_.WriteFile("short.bin", file.substr(0, 20));
  EXPECT_FALSE(ReadMode("short.bin", FILE_ARRAY_RAW_WITH_HEADER, 0));
  EXPECT_EQ(before, parts_[0].arraySlots[0]);
  EXPECT_EQ(cells, ArrayRecordAt(Slot(0)).data[0]);
  folder_.WriteFile("many.bin", std::string("\x21\x00", 2));
  EXPECT_FALSE(ReadMode("many.bin", FILE_ARRAY_RAW_WITH_HEADER, 0));
}

// Files too short for a single cell, and a header that declares a size of 0, still succeed and
// give arrays with no elements.
TEST_F(FileOpsTest, FilesOfNoCellsGiveEmptyArrays) {
  const struct {
    std::string bytes;
    int mode;
  } cases[] = {
      {"A", FILE_ARRAY_RAW_SHORTS},  // one byte: no whole short
      {"ABC", FILE_ARRAY_RAW_DOUBLES},
      {std::string("\x01\x00\x00\x00\x01\x00\x44\x00", 8), FILE_ARRAY_RAW_WITH_HEADER},  // size 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    folder_.WriteFile("none.bin", c.bytes);
    ASSERT_TRUE(ReadMode("none.bin", c.mode, 'D'));
    EXPECT_EQ(0, ArrayRecordAt(Slot(0)).elementCount);
  }
}

// Text cells are joined with CRLF and no line end follows the last cell. A plain number as input
// fails, as does a name that contains "..".
TEST_F(FileOpsTest, TextArraysAreWrittenAsLines) {
  double id = MakeIn(1, {3}, "s");
  const char* words[] = {"one", "two", "three"};
  for (int e = 0; e < 3; ++e) std::strcpy(ArrayTextCell(Slot(1), e, 0), words[e]);
  parts_[2].term[2].value = id;
  std::strcpy(parts_[2].name, "words.txt");
  ASSERT_TRUE(FileArrayWriterOp(parts_.data(), 2, 1));
  EXPECT_EQ("one\r\ntwo\r\nthree", folder_.ReadFile("words.txt"));
  parts_[2].term[2].value = 5.0;
  EXPECT_FALSE(FileArrayWriterOp(parts_.data(), 2, 1));
  parts_[2].term[2].value = id;
  std::strcpy(parts_[2].name, "../out.txt");
  EXPECT_FALSE(FileArrayWriterOp(parts_.data(), 2, 1));
}

TEST_F(FileOpsTest, RawTextCellsStayTerminated) {
  // Header: 1 dimension of 1, 1 parameter of Text 16, then 16 bytes of x.
  folder_.WriteFile("t.bin", std::string("\x01\x00\x01\x00\x01\x00s\x00", 8) + std::string(16, 'x'));
  ASSERT_TRUE(ReadMode("t.bin", FILE_ARRAY_RAW_WITH_HEADER, 0));
  EXPECT_EQ(std::string(15, 'x'), ArrayTextCell(Slot(0), 0, 0));
}

// ArrayFileCrcOp returns one Long CRC per name in a 2x2 text array, with 0 for a missing file. The
// backslash path and the upper-case name both give the same CRC as "abc.txt", since all three
// files hold "abc".
TEST_F(FileOpsTest, CrcAndInfoOfNamedFiles) {
  folder_.WriteFile("abc.txt", "abc");
  std::filesystem::create_directory(folder_.path() / "sub");
  folder_.WriteFile("sub/d.txt", "abc");
  double names = MakeIn(1, {2, 2}, "t");
  const char* list[] = {"abc.txt", "missing.txt", "sub\\d.txt", "ABC.TXT"};
  for (int e = 0; e < 4; ++e) std::strcpy(ArrayTextCell(Slot(1), e, 0), list[e]);
  double inputs[2] = {0, names};
  ASSERT_TRUE(ArrayFileCrcOp(parts_.data(), 0, inputs));
  int t = Slot(0);
  EXPECT_EQ('L', ArrayRecordAt(t).types[0]);
  EXPECT_EQ(-899311408, ArrayGetInt(t, 0, 0));  // 3395655888 as a signed Long
  EXPECT_EQ(0, ArrayGetInt(t, 1, 0));
  EXPECT_EQ(-899311408, ArrayGetInt(t, 2, 0));
  EXPECT_EQ(-899311408, ArrayGetInt(t, 3, 0));

  struct utimbuf times;
  // 5 March 2000 00:01:02 UTC
  times.actime = times.modtime = 952214462;
  ASSERT_EQ(0, utime((folder_.path() / "abc.txt").c_str(), &times));
  // Each choice code selects one file property for element 0. A missing file gives 0 under every
  // code, and the unknown code 99 gives 0.
  for (auto [code, expected] : {std::pair{11, 20000305}, std::pair{14, 102}, std::pair{6, 3}, std::pair{99, 0}}) {
    parts_[0].choice = code;
    ASSERT_TRUE(ArrayFileInfoOp(parts_.data(), 0, inputs));
    EXPECT_EQ(expected, ArrayGetInt(Slot(0), 0, 0)) << code;
    EXPECT_EQ(0, ArrayGetInt(Slot(0), 1, 0)) << code;
  }
  double numbers = MakeIn(2, {2}, "D");
  double bad[2] = {0, numbers};
  // An array of numbers instead of names is refused.
  EXPECT_FALSE(ArrayFileCrcOp(parts_.data(), 0, bad));
}

// The last three arguments control the listing: the first adds subdirectories, the second descends
// into them and the third gives full paths. With descent on, subdirectory names are not listed
// themselves. The symlink pointing back to "d" must not make the listing repeat, so only 3 names
// come back.
TEST_F(FileOpsTest, DirectoryListings) {
  namespace fs = std::filesystem;
  fs::create_directory(folder_.path() / "d");
  fs::create_directory(folder_.path() / "d/s");
  for (const char* f : {"d/a", "d/b.arr", "d/s/c"}) folder_.WriteFile(f, "x");
  fs::create_directory_symlink(folder_.path() / "d", folder_.path() / "d/s/loop");
  std::strcpy(parts_[0].text2, "d");
  double inputs[2] = {0, 0};
  ASSERT_TRUE(DirectoryArrayOp(parts_.data(), 0, inputs, "", "*.*", 0, 0, 0));
  EXPECT_EQ((std::vector<std::string>{"a", "b.arr"}), Texts(Slot(0)));
  EXPECT_EQ('s', ArrayRecordAt(Slot(0)).types[0]);
  ASSERT_TRUE(DirectoryArrayOp(parts_.data(), 0, inputs, "", "*.*", 1, 0, 0));
  EXPECT_EQ((std::vector<std::string>{"a", "b.arr", "s"}), Texts(Slot(0)));
  // The type filter "arr" with the pattern "*.ARR" matches "b.arr", so the pattern match ignores
  // case.
  ASSERT_TRUE(DirectoryArrayOp(parts_.data(), 0, inputs, "arr", "*.ARR", 0, 0, 0));
  EXPECT_EQ((std::vector<std::string>{"b.arr"}), Texts(Slot(0)));
  ASSERT_TRUE(DirectoryArrayOp(parts_.data(), 0, inputs, "", "*.*", 1, 1, 0));
  EXPECT_EQ((std::vector<std::string>{"a", "b.arr", "c"}), Texts(Slot(0)));
  ASSERT_TRUE(DirectoryArrayOp(parts_.data(), 0, inputs, "", "*.*", 0, 1, 1));
  std::vector<std::string> full = Texts(Slot(0));
  ASSERT_EQ(3u, full.size());
  EXPECT_EQ("d/s/c", full[2].substr(full[2].size() - 5));
  EXPECT_NE(std::string::npos, full[0].find("d/a"));
  // No match, and a folder that does not exist, both make the operation fail.
  EXPECT_FALSE(DirectoryArrayOp(parts_.data(), 0, inputs, "", "*.zzz", 0, 0, 0));
  std::strcpy(parts_[0].text2, "nowhere");
  EXPECT_FALSE(DirectoryArrayOp(parts_.data(), 0, inputs, "", "*.*", 0, 0, 0));

  std::string type, pattern;
  // The text before a colon is the type and the rest is the pattern. Without a colon the type is
  // empty and the pattern is "*.*".
  DirectoryArraySplitName("arr:*.arr", &type, &pattern);
  EXPECT_EQ("arr", type);
  EXPECT_EQ("*.arr", pattern);
  DirectoryArraySplitName("plain", &type, &pattern);
  EXPECT_EQ("", type);
  EXPECT_EQ("*.*", pattern);

  folder_.WriteFile("d/" + std::string(16, 'n'), "x");
  std::strcpy(parts_[0].text2, "d");
  ASSERT_TRUE(DirectoryArrayOp(parts_.data(), 0, inputs, "", "*.*", 0, 0, 0));
  EXPECT_EQ('t', ArrayRecordAt(Slot(0)).types[0]);  // 16 characters need Text 32
}

class TableBuffersTest : public ::testing::Test {
 protected:
  // Flat vectors back the fixed buffers. Doubles start as NOVALUE and longs as -6, so cells the
  // code leaves alone stand out.
  vxtest::FreshFolder folder_;
  std::vector<double> doubles_ = std::vector<double>(TABLE_COLUMNS * TABLE_POINTS, NOVALUE);
  std::vector<int32_t> longs_ = std::vector<int32_t>(TABLE_COLUMNS * TABLE_POINTS, -6);
  std::vector<char> texts_ = std::vector<char>(TABLE_COLUMNS * TABLE_POINTS * TABLE_TEXT, 0);
  // D, L and T view the flat vectors as [column][point] arrays of the sizes that
  // ArrayFileReadBuffers and ArrayFileWriteBuffers take.
  double (*D())[TABLE_POINTS] { return reinterpret_cast<double(*)[TABLE_POINTS]>(doubles_.data()); }
  int32_t (*L())[TABLE_POINTS] { return reinterpret_cast<int32_t(*)[TABLE_POINTS]>(longs_.data()); }
  char (*T())[TABLE_POINTS][TABLE_TEXT] {
    return reinterpret_cast<char(*)[TABLE_POINTS][TABLE_TEXT]>(texts_.data());
  }
  // Row 0 and row 1 are the two dimension labels, and rows 2 to 11 are the ten parameter labels.
  char labels_[12][20] = {};
  char* dims_[2] = {labels_[0], labels_[1]};
  char* params_[10] = {labels_[2], labels_[3], labels_[4], labels_[5], labels_[6],
                       labels_[7], labels_[8], labels_[9], labels_[10], labels_[11]};
  bool Read(const char* name, int* np, int* nd, int sizes[2], char codes[10]) {
    return ArrayFileReadBuffers(name, 5000, np, nd, sizes, D(), L(), T(), dims_, params_, codes);
  }
};

// A 2x3 table is written as a text header (parameter count, code and label, dimension count,
// sizes), followed by all cells of column 0, then column 1, then column 2, separated by tabs.
// Reading the file back restores cell [2][1] = 21 and the label "v".
TEST_F(TableBuffersTest, TwoDimensionTablesGoColumnByColumn) {
  int sizes[2] = {2, 3};
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < 2; ++i) D()[k][i] = k * 10 + i;
  }
  std::strcpy(params_[0], "v");
  char codes[10] = {'D'};
  ASSERT_TRUE(ArrayFileWriteBuffers("t.arr", sizes, 1, 2, D(), L(), T(), dims_, params_, codes));
  EXPECT_EQ("1\tparameters\nD\tv\n2\tdimensions\n2\t\n3\t\n0\t1\t10\t11\t20\t21\t\n",
            folder_.ReadFile("t.arr"));
  // Cells are reset to NOVALUE so that the 21.0 check can only come from the read.
  doubles_.assign(doubles_.size(), NOVALUE);
  int np = 0, nd = 0, got[2] = {};
  char gotCodes[10] = {};
  ASSERT_TRUE(Read("t.arr", &np, &nd, got, gotCodes));
  EXPECT_EQ(21.0, D()[2][1]);
  EXPECT_STREQ("v", params_[0]);
}

// A 90-character text is cut to 63 characters in a 1-D table and to 15 in a 2-D one. The 'c'
// column is written from the long buffer.
TEST_F(TableBuffersTest, TextsAreCutByTheirShape) {
  int sizes[2] = {1, 0};
  char codes[10] = {'v', 'c'};
  std::memset(T()[0][0], 'z', 63);
  L()[1][0] = 300;
  ASSERT_TRUE(ArrayFileWriteBuffers("x.arr", sizes, 2, 1, D(), L(), T(), dims_, params_, codes));
  EXPECT_NE(std::string::npos, folder_.ReadFile("x.arr").find("\t300\t"));
  folder_.WriteFile("long.arr", "1\tparameters\nv\t\n1\tdimensions\n1\t\n" + std::string(90, 'q') + "\t\n");
  int np = 0, nd = 0, got[2] = {};
  char gotCodes[10] = {};
  ASSERT_TRUE(Read("long.arr", &np, &nd, got, gotCodes));
  EXPECT_EQ(std::string(63, 'q'), T()[0][0]);
  folder_.WriteFile("long2.arr", "1\tparameters\nv\t\n2\tdimensions\n1\t\n1\t\n" + std::string(90, 'q') + "\t\n");
  ASSERT_TRUE(Read("long2.arr", &np, &nd, got, gotCodes));
  EXPECT_EQ(std::string(15, 'q'), T()[0][0]);
}

// Refused on read: 11 parameters, 3 dimensions, 1001 points, 2 parameters with 2 dimensions, and a
// second dimension of 11.
TEST_F(TableBuffersTest, ShapesTheBuffersCannotHoldAreRefused) {
  int np = 0, nd = 0, got[2] = {};
  char codes[10] = {};
  std::string eleven = "11\tparameters\n";
  for (int i = 0; i < 11; ++i) eleven += "D\t\n";
  const std::string cases[] = {
      eleven + "1\tdimensions\n1\t\n",
      "1\tparameters\nD\t\n3\tdimensions\n1\t\n1\t\n1\t\n",
      "1\tparameters\nD\t\n1\tdimensions\n1001\t\n",
      "2\tparameters\nD\t\nD\t\n2\tdimensions\n1\t\n1\t\n",
      "1\tparameters\nD\t\n2\tdimensions\n1\t\n11\t\n",
  };
  for (const std::string& c : cases) {
    folder_.WriteFile("bad.arr", c);
    EXPECT_FALSE(Read("bad.arr", &np, &nd, got, codes)) << c;
  }
  // Refused writes must leave the existing file's content as it was.
  folder_.WriteFile("keep.arr", "old");
  int sizes[2] = {2, 2};
  char two[10] = {'D', 'D'};
  EXPECT_FALSE(ArrayFileWriteBuffers("keep.arr", sizes, 2, 2, D(), L(), T(), dims_, params_, two));
  int tooMany[2] = {1001, 0};
  EXPECT_FALSE(ArrayFileWriteBuffers("keep.arr", tooMany, 1, 1, D(), L(), T(), dims_, params_, two));
  EXPECT_EQ("old", folder_.ReadFile("keep.arr"));
}

}  // namespace
