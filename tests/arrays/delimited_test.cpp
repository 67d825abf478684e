/*
 * Tests writing arrays as delimited text with ArrayTabbedWrite and reading files with
 * ArrayTabbedReaderOp, each test in a fresh folder. Part 0 holds the array to write and the file
 * name. Read points part 1 at a file and sets the read options in its fields, and the array it
 * makes is reached through Slot(1) and Param. Refusals are checked on stderr, with
 * SayOnceResetForTests called before each case that captures a message.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/delimited_export.h"
#include "arrays/delimited_reader.h"
#include "support/say_once.h"
#include "testsupport/fresh_folder.h"

namespace {

class DelimitedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ArrayListResetForTests();
    ASSERT_TRUE(ArrayListInit());
    parts_.assign(2, Part{});
  }
  // Makes the array in part 0's first slot, replacing what was there, and returns its index.
  int Make(std::vector<int32_t> sizes, const char* codes) {
    EXPECT_TRUE(ArrayNewPartArray(parts_.data(), 0, 0, static_cast<int>(std::strlen(codes)),
                                  static_cast<int>(sizes.size()), sizes.data(), codes));
    return Slot(0);
  }
  // Index of the array in part k's first slot. If the slot holds none, the test fails and -1 comes
  // back.
  int Slot(int k) {
    int t = -1;
    EXPECT_TRUE(ArrayFind(parts_[k].arraySlots[0], &t));
    return t;
  }
  // Reads file into part 1 with the comma flag, the given mode and type row.
  bool Read(const char* file, int mode, int typeRow = 0, double skip = 0, bool tab = false,
            bool comma = true, int other = 0) {
    Part& p = parts_[1];
    std::snprintf(p.text2, PART_TEXT_SIZE, "%s", file);
    // Mode 0 reads columns as parameters; mode 1 reads the table as two dimensions.
    p.choice = mode;
    // Type rows used below: 0 reads doubles, 2 longs, 6 16-wide text and 13 2048-wide text.
    p.choice2 = typeRow;
    p.setting = skip;
    p.shorts[0] = tab;
    p.shorts[1] = comma;
    // Separator used with comma off, as the space case shows.
    p.shorts[9] = static_cast<int16_t>(other);
    double inputs[2] = {0, 0};
    return ArrayTabbedReaderOp(parts_.data(), 1, inputs);
  }
  std::vector<double> Param(int p) {
    int t = Slot(1);
    std::vector<double> v;
    for (int e = 0; e < ArrayRecordAt(t).elementCount; ++e) v.push_back(ArrayGetValue(t, e, p));
    return v;
  }
  vxtest::FreshFolder folder_;
  std::vector<Part> parts_;
};

TEST_F(DelimitedTest, ExportLayoutsWriteTheDocumentedLines) {
  int t = Make({3}, "DD");
  const double a[] = {1, 2, 3}, b[] = {10, 20, NOVALUE};
  for (int e = 0; e < 3; ++e) {
    ArraySetValue(t, e, 0, a[e]);
    ArraySetValue(t, e, 1, b[e]);
  }
  std::strcpy(ArrayRecordAt(t).parameterLabels[0].text, "a");
  std::strcpy(ArrayRecordAt(t).parameterLabels[1].text, "b");
  std::strcpy(ArrayRecordAt(t).dimensionLabels[0].text, "t");
  std::strcpy(parts_[0].name, "out.txt");
  // Layout 0 writes the parameter count and labels, the dimension count, sizes and labels, then a
  // row per element led by its index. The NOVALUE cell is left blank.
  ArrayTabbedWrite(parts_.data(), 0, -1, 0, 0);
  EXPECT_EQ("2\tParameters:\na\tb\t\n1\tDimensions:\n3\t\nt\t\n\ta\tb\n0\t1\t10 \n1\t2\t20 \n2\t3\t \n",
            folder_.ReadFile("out.txt"));
  ArrayTabbedWrite(parts_.data(), 0, -1, 7, 0);
  // Layout 7 writes only the values, comma-separated.
  EXPECT_EQ("1,10 \n2,20 \n3, \n", folder_.ReadFile("out.txt"));
  ArrayTabbedWrite(parts_.data(), 0, -1, 99, 1);  // unknown layouts write as 7; appended
  EXPECT_EQ("1,10 \n2,20 \n3, \n1,10 \n2,20 \n3, \n", folder_.ReadFile("out.txt"));
  ArrayTabbedWrite(parts_.data(), 0, -1, 1, 0);
  // Layout 1 has the same header, but rows start with the first value instead of an index.
  EXPECT_NE(std::string::npos, folder_.ReadFile("out.txt").find("\n\ta\tb\n1\t10 \n"));
}

TEST_F(DelimitedTest, TwoDimensionsWriteRowsOverTheFirst) {
  // Cell e holds e, so row 0 of the 2 x 3 array holds 0, 2 and 4.
  int t = Make({2, 3}, "L");
  for (int e = 0; e < 6; ++e) ArraySetValue(t, e, 0, e);
  std::strcpy(ArrayRecordAt(t).parameterLabels[0].text, "m");
  std::strcpy(parts_[0].name, "m.csv");
  // The column-number row starts with the layout's separator, so every
  // number stands above its column.
  const struct {
    int layout;
    const char* text;
  } cases[] = {
      {6, ",0,1,2,\n0,0,2,4,\n1,1,3,5,\n"},
      {4, "1,Parameters:\nm,\n2,Dimensions:\n2,3,\n,,\nm\n,0,1,2,\n0,0,2,4,\n1,1,3,5,\n"},
      {2, "\t0\t1\t2\t\n0\t0\t2\t4\t\n1\t1\t3\t5\t\n"},
      {7, "0,2,4,\n1,3,5,\n"},
  };
  for (const auto& c : cases) {
    ArrayTabbedWrite(parts_.data(), 0, -1, c.layout, 0);
    EXPECT_EQ(c.text, folder_.ReadFile("m.csv")) << "layout " << c.layout;
  }

  folder_.WriteFile("cube.csv", "keep");
  Make({2, 2, 2}, "D");
  std::strcpy(parts_[0].name, "cube.csv");
  ArrayTabbedWrite(parts_.data(), 0, -1, 7, 0);
  // A three-dimension array is not written, so the file keeps its earlier text.
  EXPECT_EQ("keep", folder_.ReadFile("cube.csv"));
}

TEST_F(DelimitedTest, ReaderShapesColumnsOrTwoDimensions) {
  folder_.WriteFile("n.csv", "1,2,3\n4,5\n");
  // The short second line gets 0 for its missing third field.
  ASSERT_TRUE(Read("n.csv", 0));
  EXPECT_EQ(3, ArrayRecordAt(Slot(1)).parameters);
  EXPECT_EQ((std::vector<double>{1, 4}), Param(0));
  EXPECT_EQ((std::vector<double>{2, 5}), Param(1));
  EXPECT_EQ((std::vector<double>{3, 0}), Param(2));
  const double id = parts_[1].arraySlots[0];
  ASSERT_TRUE(Read("n.csv", 1));
  EXPECT_EQ(id, parts_[1].arraySlots[0]);  // reshaped in place
  // Mode 1 reads 2 rows of 3 fields into one parameter, column by column.
  EXPECT_EQ(2, ArrayRecordAt(Slot(1)).sizes[0]);
  EXPECT_EQ(3, ArrayRecordAt(Slot(1)).sizes[1]);
  EXPECT_EQ((std::vector<double>{1, 4, 2, 5, 3, 0}), Param(0));
}

TEST_F(DelimitedTest, ReaderFieldAndRowEdges) {
  struct Case {
    const char* text;
    int mode;
    int params;
    int rows;
    std::vector<double> first;
  } cases[] = {
      {"1,,3\n", 0, 3, 1, {1}},
      {"1,2,\n", 0, 2, 1, {1}},
      {"7\n8\n9", 0, 1, 3, {7, 8, 9}},
      {"7\r\n8\r\n\r\n9\r\n", 0, 1, 4, {7, 8, 0, 9}},
      {"1 2 3\n", 0, 1, 1, {1}},
      {"", 0, 0, 0, {}},
  };
  // In order: an empty field still counts, a trailing comma adds none, a last line without a
  // newline is read, and a blank CRLF line becomes a row of 0. With only commas splitting, "1 2 3"
  // is one field read as 1, and an empty file gives nothing but still succeeds.
  for (const Case& c : cases) {
    folder_.WriteFile("e.csv", c.text);
    ASSERT_TRUE(Read("e.csv", c.mode)) << c.text;
    EXPECT_EQ(c.params, ArrayRecordAt(Slot(1)).parameters) << c.text;
    EXPECT_EQ(c.rows, ArrayRecordAt(Slot(1)).elementCount) << c.text;
    if (c.params > 0) {
      EXPECT_EQ(c.first, Param(0)) << c.text;
    }
  }
  folder_.WriteFile("b.txt", "1 2 3\n");
  // With comma off and space as the separator, the same line gives three fields.
  ASSERT_TRUE(Read("b.txt", 0, 0, 0, false, false, ' '));
  EXPECT_EQ(3, ArrayRecordAt(Slot(1)).parameters);
}

TEST_F(DelimitedTest, ReaderSkipsHeadersCutsTextsAndRefusesWideTables) {
  folder_.WriteFile("h.csv", "title\nunits\n5,6\n");
  // A skip of 2.9 passes over two lines, leaving only 5,6.
  ASSERT_TRUE(Read("h.csv", 0, 0, 2.9));
  EXPECT_EQ((std::vector<double>{5}), Param(0));
  folder_.WriteFile("t.csv", std::string(30, 'x') + ",1.5e2\n");
  ASSERT_TRUE(Read("t.csv", 0, 6));  // Text 16
  EXPECT_EQ(std::string(15, 'x'), ArrayTextCell(Slot(1), 0, 0));
  ASSERT_TRUE(Read("t.csv", 0, 0));
  EXPECT_EQ((std::vector<double>{150}), Param(1));
  ASSERT_TRUE(Read("t.csv", 0, 2));  // Long
  // Read as a long, 1.5e2 stops at the point and gives 1.
  EXPECT_EQ((std::vector<double>{1}), Param(1));

  std::string wide;
  for (int i = 0; i < 101; ++i) wide += "1,";
  wide += "\n";
  folder_.WriteFile("w.csv", wide);
  const double before = parts_[1].arraySlots[0];
  // 101 fields exceed the 100 parameters mode 0 allows, and the refused read keeps part 1's
  // earlier array.
  EXPECT_FALSE(Read("w.csv", 0));
  EXPECT_EQ(before, parts_[1].arraySlots[0]);
  ASSERT_TRUE(Read("w.csv", 1));
  EXPECT_EQ(101, ArrayRecordAt(Slot(1)).sizes[1]);
  EXPECT_FALSE(Read("missing.csv", 0));
}

TEST_F(DelimitedTest, ATableBeyondTheCapFailsBeforeAllocating) {
  const int64_t cap = ArraySizeCap();
  ArraySetSizeCap(1 << 20);
  std::string commas(200000, ',');
  // The lines "1", 200000 commas and 1000 empty ones pad to 1002 rows of 200000 fields, far over
  // the 1 MiB cap set above.
  folder_.WriteFile("huge.csv", "1\n" + commas + "\n" + std::string(1000, '\n'));
  EXPECT_FALSE(Read("huge.csv", 1));  // 1002 x 200000 doubles
  EXPECT_EQ(0.0, parts_[1].arraySlots[0]);
  ArraySetSizeCap(cap);
}

// Short rows are padded to the widest one, so what a file may make is
// bounded by its size: one wide line over many empty ones is refused with
// one message naming the file and the limit, before anything is allocated;
// ragged files that stay within it still load.
TEST_F(DelimitedTest, PaddingIsBoundedByTheFileSize) {
  std::string wide;
  for (int k = 0; k < 16000; ++k) wide += "1,";
  std::string hundred;
  for (int k = 0; k < 99; ++k) hundred += "1,";
  hundred += "1\n";
  const struct {
    const char* name;
    std::string text;
    int mode, typeRow;
    bool loads;
  } cases[] = {
      // 48 KB: 16001 x 16000 doubles (2 GB) in two dimensions.
      {"cross.csv", wide + "\n" + std::string(16000, '\n'), 1, 0, false},
      // 1 MB: 100 columns over 1048000 rows (838 MB) as parameters.
      {"tall.csv", hundred + std::string(1048000, '\n'), 0, 0, false},
      // Text 2048: one cell past 64 MiB is refused, exactly 64 MiB is not.
      {"edge.csv", "a\n" + std::string(32768, '\n'), 0, 13, false},
      {"fits.csv", "a\n" + std::string(32767, '\n'), 0, 13, true},
      // Ragged but small: padded as before.
      {"ragged.csv", "1,2,3,4\n5\n\n6,7\n", 1, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SayOnceResetForTests();
    folder_.WriteFile(c.name, c.text);
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.loads, Read(c.name, c.mode, c.typeRow));
    const std::string said = testing::internal::GetCapturedStderr();
    if (c.loads) {
      EXPECT_EQ("", said);
      continue;
    }
    // Every refused case comes before any case that loads, so 0.0 here means nothing was made.
    EXPECT_EQ(0.0, parts_[1].arraySlots[0]);
    EXPECT_EQ(0u, said.find("The file " + std::string(c.name) + " is not read: ")) << said;
    EXPECT_NE(std::string::npos, said.find("may make at most 64 MB.\n")) << said;
    // The only newline is the last character, so the refusal is one line.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;  // one line
  }
  // ragged.csv, the last case, padded to 4 x 4. Its rows are "1,2,3,4", "5", an empty one and
  // "6,7", read column by column.
  EXPECT_EQ((std::vector<int32_t>{4, 4}), ArrayRecordAt(Slot(1)).sizes);
  EXPECT_EQ((std::vector<double>{1, 5, 0, 6, 2, 0, 0, 7, 3, 0, 0, 0, 4, 0, 0, 0}), Param(0));
  // Larger files may make more: 32 bytes per byte of the file.
  EXPECT_EQ(int64_t{64} << 20, ArrayTabbedReadLimit(1 << 20));
  // A 1 MB file gets 64 MB, above 32 times its size, while a 10 MB file gets exactly 32 times.
  EXPECT_EQ(int64_t{320} << 20, ArrayTabbedReadLimit(10 << 20));
}

// Every refusal of a table is said, once, with the file and the limit it
// passed; counts of one are said in the singular.
TEST_F(DelimitedTest, RefusalsNameTheFileAndTheLimit) {
  std::string wide;
  for (int k = 0; k < 101; ++k) wide += "1,";
  const int64_t cap = ArraySizeCap();
  const struct {
    const char* name;
    std::string text;
    int mode;
    int64_t cap;
    const char* said;
  } cases[] = {
      {"wide.csv", wide + "\n", 0, cap,
       "The file wide.csv is not read: 1 row of up to 101 fields, and columns read as parameters may be at "
       "most 100.\n"},
      {"two.csv", wide + "\n" + wide + "\n", 0, cap,
       "The file two.csv is not read: 2 rows of up to 101 fields, and columns read as parameters may be at "
       "most 100.\n"},
      // 1000 x 200 doubles (1.6 MB) against a store that takes 1 MB.
      {"big.csv", std::string(1000, '\n') + std::string(199, ',') + "1\n", 1, 1 << 20,
       "The file big.csv is not read: 1001 rows of up to 200 fields would make an array of 2 MB, and an array "
       "may hold at most 1 MB.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SayOnceResetForTests();
    // Each case sets its own cap and restores the earlier one after. big.csv's 1001 x 200 doubles,
    // about 1.6 MB, are said as 2 MB.
    ArraySetSizeCap(c.cap);
    folder_.WriteFile(c.name, c.text);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Read(c.name, c.mode));
    EXPECT_FALSE(Read(c.name, c.mode));  // said once
    EXPECT_EQ(c.said, testing::internal::GetCapturedStderr());
    ArraySetSizeCap(cap);
  }
}

TEST_F(DelimitedTest, ExportedFilesReadBack) {
  int t = Make({2, 3}, "D");
  for (int e = 0; e < 6; ++e) ArraySetValue(t, e, 0, e * 1.25);
  std::strcpy(parts_[0].name, "back.csv");
  // Layout 7 writes values only, so mode 1 reads back the same 2 x 3 shape, and multiples of 1.25
  // return exactly.
  ArrayTabbedWrite(parts_.data(), 0, -1, 7, 0);
  ASSERT_TRUE(Read("back.csv", 1));
  const ArrayRecord& r = ArrayRecordAt(Slot(1));
  EXPECT_EQ(2, r.sizes[0]);
  EXPECT_EQ(3, r.sizes[1]);
  for (int e = 0; e < 6; ++e) EXPECT_EQ(e * 1.25, ArrayGetValue(Slot(1), e, 0));
}

}  // namespace
