/*
 * Tests the array file code, which writes the array held in a part's first slot to a tab-separated
 * text file and reads such a file back into another part's array. The tests check the exact
 * layout, bit-for-bit round trips of every element type, damaged and oversized headers, refusal of
 * names outside the folder, and names built from an input pin. Each test gets its own FreshFolder
 * and a freshly reset array table. The file name is the part's name, and the fixture makes arrays
 * in slot 0 and drives part 0's pins from part 2. Boxes are counted through the test toolkit's
 * message list.
 */
#include "arrays/array_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "arrays/arraylist.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/xvt_test.h"

namespace {

// Holds three zeroed parts: parts 0 and 1 carry arrays and file names, and part 2 is only ever the
// driver that Drive wires to part 0's input pins.
class ArrayFileTest : public ::testing::Test {
 protected:
  // The table is reset before ArrayListInit so indices and change counts from an earlier test
  // cannot leak in, and messages are cleared so MessageCount sees only this test's boxes.
  void SetUp() override {
    ArrayListResetForTests();
    ASSERT_TRUE(ArrayListInit());
    parts_.assign(3, Part{});
    xvt_test_clear_messages();
  }
  // Makes an array of that shape in slot 0 of part k and returns its table index.
  int Make(int k, std::vector<int32_t> sizes, const char* codes) {
    // One type code per parameter and one size per dimension; e.g. Make(0, {2, 3}, "D") is one
    // double parameter over 2 x 3 = 6 elements. ArrayFind turns the id stored in the slot into the
    // table index the other calls take.
    EXPECT_TRUE(ArrayNewPartArray(parts_.data(), k, 0, static_cast<int>(std::strlen(codes)),
                                  static_cast<int>(sizes.size()), sizes.data(), codes));
    int t = -1;
    EXPECT_TRUE(ArrayFind(parts_[k].arraySlots[0], &t));
    return t;
  }
  // The part name is the file name the read and write calls use; snprintf cuts names to
  // PART_TEXT_SIZE - 1 characters and always ends them.
  void SetName(int k, const char* name) { std::snprintf(parts_[k].name, PART_TEXT_SIZE, "%s", name); }
  // Drives input pin of part 0 from part 2, pin 0, with value v.
  void Drive(int pin, double v) {
    // The pin counts as driven by part 2, pin 0; the driver must also have hasValue set, or the
    // value is ignored, as the last check of FileNamesTakeTheInputBeforeTheExtension shows.
    parts_[0].term[pin].driven = 1;
    parts_[0].term[pin].driverPart = 2;
    parts_[0].term[pin].driverPin = 0;
    parts_[2].hasValue = 1;
    parts_[2].term[0].value = v;
  }
  // Only XVT_MSG_MESSAGE entries count, so the error-kind message of a failed save is not
  // included.
  int MessageCount() {
    int n = 0;
    for (const XvtTestMessage& m : xvt_test_messages()) n += m.kind == XVT_MSG_MESSAGE;
    return n;
  }
  vxtest::FreshFolder folder_;
  std::vector<Part> parts_;
};

// Zeroes the whole cell and copies at most w - 1 bytes, so the text always stays terminated; a
// cell that holds 15 characters keeps only the first 15 of a longer text.
void SetText(int t, int e, int p, const std::string& s) {
  int w = ArrayTextLength(t, p);
  char* cell = ArrayTextCell(t, e, p);
  std::memset(cell, 0, static_cast<size_t>(w));
  std::memcpy(cell, s.data(), std::min<size_t>(s.size(), static_cast<size_t>(w - 1)));
}

// Expected layout: the parameter count, one type code and label line per parameter, the dimension
// count, one size and label line per dimension, then every value followed by a tab. NOVALUE is
// written as an empty field, here the third of the six.
TEST_F(ArrayFileTest, WritesTheDocumentedLayoutAndReadsItBack) {
  int t = Make(0, {2, 3}, "D");
  const double values[] = {0.1, 2, NOVALUE, 4, 5, 6};
  for (int e = 0; e < 6; ++e) ArraySetValue(t, e, 0, values[e]);
  std::strcpy(ArrayRecordAt(t).parameterLabels[0].text, "x");
  std::strcpy(ArrayRecordAt(t).dimensionLabels[0].text, "row");
  std::strcpy(ArrayRecordAt(t).dimensionLabels[1].text, "col");
  SetName(0, "grid.arr");
  ASSERT_TRUE(ArrayFileWriteFromPart(parts_.data(), 0, -1));
  EXPECT_EQ("1\tparameters\nD\tx\n2\tdimensions\n2\trow\n3\tcol\n0.1\t2\t\t4\t5\t6\t\n",
            folder_.ReadFile("grid.arr"));

  // Reading back joins the parameter and dimension labels with tabs into text2 ("x\trow\tcol") and
  // raises changeCount by exactly one.
  int u = Make(1, {2, 3}, "D");
  uint16_t before = ArrayRecordAt(u).changeCount;
  SetName(1, "grid.arr");
  ASSERT_TRUE(ArrayFileReadIntoPart(parts_.data(), 1));
  for (int e = 0; e < 6; ++e) EXPECT_EQ(values[e], ArrayGetValue(u, e, 0)) << e;
  EXPECT_STREQ("x\trow\tcol", parts_[1].text2);
  EXPECT_EQ(before + 1, ArrayRecordAt(u).changeCount);
  EXPECT_NE(0u, ArrayRecordAt(u).checksum);
}

// The typed accessors below show D, F, L, S, C and c as double, float, int32, int16, int8 and
// uint8, while s and w are text cells. The values are chosen at the edges: limits, a denormal,
// negative zero and the no-value markers.
TEST_F(ArrayFileTest, EveryElementTypeRoundTripsBitForBit) {
  const char* codes = "DFLSCcsw";
  int t = Make(0, {5}, codes);
  const double d[] = {1.0 / 3, 0.1 + 0.2, 1e-300, -1.7976931348623157e308, NOVALUE};
  const float f[] = {1.2345678f, ARRAY_SINGLE_NOVALUE, 1e-40f, -0.0f, 3.4028235e38f};
  const int32_t l[] = {-6, INT32_MIN, INT32_MAX, 0, 12345};
  const int16_t s[] = {-32768, 32767, -6, 0, 7};
  const int8_t c[] = {-128, 127, -56, 0, 1};
  const uint8_t uc[] = {0, 255, 200, 250, 1};
  for (int e = 0; e < 5; ++e) {
    ArrayParameterDataAs<double>(t, 0)[e] = d[e];
    ArrayParameterDataAs<float>(t, 1)[e] = f[e];
    ArrayParameterDataAs<int32_t>(t, 2)[e] = l[e];
    ArrayParameterDataAs<int16_t>(t, 3)[e] = s[e];
    ArrayParameterDataAs<int8_t>(t, 4)[e] = c[e];
    ArrayParameterDataAs<uint8_t>(t, 5)[e] = uc[e];
  }
  // The 150-character text goes only into the w parameter; an s cell would keep just its first 15.
  const std::string long150(150, 'q');
  const std::string texts[] = {"", "fifteen chars!!", "a b", "x", "-1.5"};
  for (int e = 0; e < 5; ++e) {
    SetText(t, e, 6, texts[e]);
    SetText(t, e, 7, e == 1 ? long150 : texts[e]);
  }
  // The data was written through raw pointers, so the array is marked changed before its checksum
  // is compared with the one read back.
  ArrayChanged(t);
  SetName(0, "all.arr");
  ASSERT_TRUE(ArrayFileWriteFromPart(parts_.data(), 0, -1));

  int u = Make(1, {5}, codes);
  SetName(1, "all.arr");
  ASSERT_TRUE(ArrayFileReadIntoPart(parts_.data(), 1));
  const ArrayRecord& a = ArrayRecordAt(t);
  const ArrayRecord& b = ArrayRecordAt(u);
  for (int p = 0; p < 8; ++p) EXPECT_EQ(a.data[p], b.data[p]) << "parameter " << p;
  EXPECT_EQ(a.checksum, b.checksum);
  // The single is written in its own shortest form, not cut to six digits.
  EXPECT_NE(std::string::npos, folder_.ReadFile("all.arr").find("1.2345678\t"));
  EXPECT_NE(std::string::npos, folder_.ReadFile("all.arr").find("-3.4028e+38\t"));
}

// The letters cycle so that any misplaced piece of the text would show. The writer breaks the 150
// characters after the 98th onto a continuation line, giving the first 98, a newline, the last 52,
// a tab, and then "next".
TEST_F(ArrayFileTest, LongTextsSpanLinesAndNarrowCellsSkipTheRest) {
  int t = Make(0, {2}, "w");
  std::string text(150, 'a');
  for (int i = 0; i < 150; ++i) text[i] = static_cast<char>('a' + i % 26);
  SetText(t, 0, 0, text);
  SetText(t, 1, 0, "next");
  SetName(0, "long.arr");
  ASSERT_TRUE(ArrayFileWriteFromPart(parts_.data(), 0, -1));
  std::string file = folder_.ReadFile("long.arr");
  std::string expectData = text.substr(0, 98) + "\n" + text.substr(98) + "\tnext\t\n";
  EXPECT_EQ(expectData, file.substr(file.size() - expectData.size()));

  int u = Make(1, {2}, "w");
  SetName(1, "long.arr");
  ASSERT_TRUE(ArrayFileReadIntoPart(parts_.data(), 1));
  EXPECT_EQ(text, ArrayTextCell(u, 0, 0));
  EXPECT_STREQ("next", ArrayTextCell(u, 1, 0));

  // The same file into Text 16 cells: 15 characters, then the continuation
  // line is taken as the next token.
  std::string narrow = file;
  // Only the type code on the first parameter line changes from w to s; the rest of the file stays
  // byte for byte the same.
  narrow.replace(narrow.find("w\t"), 1, "s");
  folder_.WriteFile("narrow.arr", narrow);
  int v = Make(2, {2}, "s");
  SetName(2, "narrow.arr");
  ASSERT_TRUE(ArrayFileReadIntoPart(parts_.data(), 2));
  EXPECT_EQ(text.substr(0, 15), ArrayTextCell(v, 0, 0));
  // Element 1 takes the continuation line as its token, so it holds characters 98 to 112 and
  // "next" is never read.
  EXPECT_EQ(text.substr(98, 15), ArrayTextCell(v, 1, 0));
}

// A tab inside a text is read back as one space and a CR LF as two, so "line\r\nend" comes back as
// "line  end"; the double parameter after the text must still line up.
TEST_F(ArrayFileTest, TabsAndLineEndsInTextsDoNotBreakTheFile) {
  int t = Make(0, {3}, "tD");
  SetText(t, 0, 0, "a\tb");
  SetText(t, 1, 0, "line\r\nend");
  SetText(t, 2, 0, "c");
  for (int e = 0; e < 3; ++e) ArraySetValue(t, e, 1, e + 0.5);
  SetName(0, "tabs.arr");
  ASSERT_TRUE(ArrayFileWriteFromPart(parts_.data(), 0, -1));
  int u = Make(1, {3}, "tD");
  SetName(1, "tabs.arr");
  ASSERT_TRUE(ArrayFileReadIntoPart(parts_.data(), 1));
  EXPECT_STREQ("a b", ArrayTextCell(u, 0, 0));
  EXPECT_STREQ("line  end", ArrayTextCell(u, 1, 0));
  for (int e = 0; e < 3; ++e) EXPECT_EQ(e + 0.5, ArrayGetValue(u, e, 1));
}

// Empty fields give each type's no-value marker: -6 for L, S and C, 250 for c, and NOVALUE for F.
TEST_F(ArrayFileTest, EmptyTokensGiveEachTypesMarker) {
  folder_.WriteFile("empty.arr",
                    "5\tparameters\nL\t\nS\t\nC\t\nc\t\nF\t\n1\tdimensions\n1\t\n\t\t\t\t\t\n");
  int t = Make(0, {1}, "LSCcF");
  SetName(0, "empty.arr");
  ASSERT_TRUE(ArrayFileReadIntoPart(parts_.data(), 0));
  EXPECT_EQ(-6, ArrayParameterDataAs<int32_t>(t, 0)[0]);
  EXPECT_EQ(-6, ArrayParameterDataAs<int16_t>(t, 1)[0]);
  EXPECT_EQ(-6, ArrayParameterDataAs<int8_t>(t, 2)[0]);
  EXPECT_EQ(250, ArrayParameterDataAs<uint8_t>(t, 3)[0]);
  EXPECT_EQ(NOVALUE, ArrayGetValue(t, 0, 4));
}

TEST_F(ArrayFileTest, CrLfLineEndsAndAnUnterminatedLastLineAreRead) {
  folder_.WriteFile("crlf.arr", "1\tparameters\r\nF\tv\r\n1\tdimensions\r\n3\tt\r\n1.5\t\t-2\t");
  int t = Make(0, {3}, "D");  // the file's F is checked for validity only
  SetName(0, "crlf.arr");
  ASSERT_TRUE(ArrayFileReadIntoPart(parts_.data(), 0));
  EXPECT_EQ(1.5, ArrayGetValue(t, 0, 0));
  // The empty field between the two tabs reads as NOVALUE.
  EXPECT_EQ(NOVALUE, ArrayGetValue(t, 1, 0));
  EXPECT_EQ(-2.0, ArrayGetValue(t, 2, 0));
  EXPECT_STREQ("v\tt", parts_[0].text2);
}

// None of these failures may leave a partial read behind: values, label, checksum and changeCount
// must all stay as they were set here.
TEST_F(ArrayFileTest, DamagedFilesFailAndChangeNothing) {
  int t = Make(0, {4}, "D");
  for (int e = 0; e < 4; ++e) ArraySetValue(t, e, 0, 9.0);
  std::strcpy(ArrayRecordAt(t).parameterLabels[0].text, "keep");
  ArrayChanged(t);
  const uint32_t checksum = ArrayRecordAt(t).checksum;
  const uint16_t count = ArrayRecordAt(t).changeCount;
  struct Case {
    const char* text;
    const char* why;
  } cases[] = {
      {"", "empty file"},
      {"2\tparameters\nD\ta\nD\tb\n1\tdimensions\n4\t\n1\t2\t3\t4\t\n", "parameter count"},
      {"1\tparameters\nQ\ta\n1\tdimensions\n4\t\n1\t2\t3\t4\t\n", "bad type code"},
      {"1\tparameters\nD\ta\n2\tdimensions\n4\t\n1\t\n1\t2\t3\t4\t\n", "dimension count"},
      {"1\tparameters\nD\ta\n1\tdimensions\n4\t\n1\t2\t3\t", "truncated data"},
      {"1\tparameters\nD\ta\n1\tdimensions\n", "truncated header"},
      {"-1\tparameters\n", "negative count"},
  };
  // The same name is kept while the file's contents are replaced on each pass; the counts in the
  // second and fourth cases disagree with the array's one parameter and one dimension.
  SetName(0, "bad.arr");
  for (const Case& c : cases) {
    folder_.WriteFile("bad.arr", c.text);
    EXPECT_FALSE(ArrayFileReadIntoPart(parts_.data(), 0)) << c.why;
    for (int e = 0; e < 4; ++e) EXPECT_EQ(9.0, ArrayGetValue(t, e, 0)) << c.why;
    EXPECT_STREQ("keep", ArrayRecordAt(t).parameterLabels[0].text) << c.why;
    EXPECT_EQ(checksum, ArrayRecordAt(t).checksum) << c.why;
    EXPECT_EQ(count, ArrayRecordAt(t).changeCount) << c.why;
  }
  // Only the file that ends early says so; the others are not array files.
  EXPECT_EQ(1, MessageCount());
  EXPECT_EQ("The array file ends before all of its values were read.",
            xvt_test_last_message(XVT_MSG_MESSAGE));
  // A file that does not exist also fails to read.
  SetName(0, "missing.arr");
  EXPECT_FALSE(ArrayFileReadIntoPart(parts_.data(), 0));
}

TEST_F(ArrayFileTest, SizeMismatchIsSaidOnceAndChangesNothing) {
  folder_.WriteFile("five.arr", "1\tparameters\nD\tnew\n1\tdimensions\n5\t\n1\t2\t3\t4\t5\t\n");
  int t = Make(0, {8}, "D");
  std::strcpy(ArrayRecordAt(t).parameterLabels[0].text, "old");
  SetName(0, "five.arr");
  // The second read of the same mismatched file fails without another box, so exactly one message
  // is counted.
  EXPECT_FALSE(ArrayFileReadIntoPart(parts_.data(), 0));
  EXPECT_FALSE(ArrayFileReadIntoPart(parts_.data(), 0));
  EXPECT_EQ(1, MessageCount());
  EXPECT_EQ("File has 5 points, Array is allocated for 8 points.",
            xvt_test_last_message(XVT_MSG_MESSAGE));
  EXPECT_STREQ("old", ArrayRecordAt(t).parameterLabels[0].text);
}

// A positive input adds a space and its whole part before the extension (3.7 gives "data 3.arr").
// A value naming a text array adds its text with no space, and a name with no extension gets the
// addition at its end. Negative or NaN inputs and pin -1 add nothing.
TEST_F(ArrayFileTest, FileNamesTakeTheInputBeforeTheExtension) {
  int text = Make(1, {1}, "t");
  SetText(text, 0, 0, "run1");
  const double textId = parts_[1].arraySlots[0];
  struct Case {
    const char* name;
    int pin;
    double input;  // NaN: the pin is not driven
    const char* expected;
  } cases[] = {
      {"data.arr", 1, 3.7, "data 3.arr"},
      {"data.arr", 1, textId, "datarun1.arr"},
      {"table", 1, 0.0, "table 0"},
      {"table", 1, -2.0, "table"},
      {"table", 1, std::nan(""), "table"},
      {"data.arr", -1, 5.0, "data.arr"},
      {"ab", 1, 4.0, "ab 4"},
      {"x.arr", 1, NAN, "x.arr"},
  };
  for (const Case& c : cases) {
    // Part 0 is reset for each case so that a pin driven in an earlier case does not linger.
    parts_[0] = Part{};
    SetName(0, c.name);
    if (c.pin >= 0) Drive(c.pin, c.input);
    char out[ARRAY_FILE_NAME_MAX];
    ArrayFileName(parts_.data(), 0, c.pin, out, sizeof out);
    EXPECT_STREQ(c.expected, out) << c.name << " with " << c.input;
  }
  parts_[0] = Part{};
  SetName(0, "data.arr");
  Drive(1, 3.0);
  parts_[2].hasValue = 0;  // a driver without a value adds nothing
  EXPECT_EQ("data.arr", ArrayFileNameString(parts_.data(), 0, 1));
}

TEST_F(ArrayFileTest, WritersStayInsideTheirFolder) {
  Make(0, {1}, "D");
  testing::internal::CaptureStderr();
  // A parent escape, an absolute path and a backslash escape; the error stream shows the
  // backslashes as slashes, as the second loop expects.
  for (const char* name : {"../escape.arr", "/tmp/escape.arr", "sub\\..\\..\\escape.arr"}) {
    SetName(0, name);
    EXPECT_FALSE(ArrayFileWriteFromPart(parts_.data(), 0, -1)) << name;
  }
  // Each refusal is said on the error stream; a box would hold a running circuit.
  const std::string said = testing::internal::GetCapturedStderr();
  for (const char* name : {"../escape.arr", "/tmp/escape.arr", "sub/../../escape.arr"})
    EXPECT_NE(said.find(name), std::string::npos) << said;
  EXPECT_TRUE(xvt_test_messages().empty());
  EXPECT_FALSE(std::filesystem::exists(folder_.path().parent_path() / "escape.arr"));
  SetName(1, "none.arr");
  // Part 1 has no array in slot 0, so there is nothing to write.
  EXPECT_FALSE(ArrayFileWriteFromPart(parts_.data(), 1, -1));  // slot 0 empty
}

TEST_F(ArrayFileTest, AFailedSaveKeepsTheOldFile) {
  Make(0, {1}, "D");
  std::filesystem::create_directory(folder_.path() / "sub");
  folder_.WriteFile("sub/keep.arr", "old");
  // The folder is made read-only so the save cannot finish; permissions are given back before any
  // check so the FreshFolder can still be removed.
  std::filesystem::permissions(folder_.path() / "sub", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_exec);
  SetName(0, "sub/keep.arr");
  bool wrote = ArrayFileWriteFromPart(parts_.data(), 0, -1);
  std::filesystem::permissions(folder_.path() / "sub", std::filesystem::perms::owner_all);
  // Root ignores permission bits and may succeed in writing, so the failure is only expected for
  // other users; whenever the save did fail, the old contents must remain.
  if (getuid() != 0) {
    EXPECT_FALSE(wrote);
  }
  if (!wrote) {
    EXPECT_EQ("old", folder_.ReadFile("sub/keep.arr"));
  }
}

TEST_F(ArrayFileTest, HeaderReadersKeepTheirLimits) {
  std::string big = "11\tparameters\n";
  for (int i = 0; i < 11; ++i) big += "D\tp\n";
  big += "1\tdimensions\n3\tn\n";
  folder_.WriteFile("eleven.arr", big);
  ArrayFileHeader h{};
  // ArrayFileReadHeader refuses eleven parameters and nine dimensions, while the per-part reader
  // below, with its 32-entry buffers, accepts the same eleven parameters.
  EXPECT_FALSE(ArrayFileReadHeader("eleven.arr", &h));
  folder_.WriteFile("nine.arr", "1\tparameters\nD\tp\n9\tdimensions\n1\n1\n1\n1\n1\n1\n1\n1\n1\n");
  EXPECT_FALSE(ArrayFileReadHeader("nine.arr", &h));

  folder_.WriteFile("ok.arr", "2\tparameters\nL\tcount\nt\tname of it all\n1\tdimensions\n7\ttime\n");
  ASSERT_TRUE(ArrayFileReadHeader("ok.arr", &h));
  EXPECT_EQ(2, h.parameters);
  EXPECT_EQ(1, h.dimensions);
  EXPECT_EQ(7, h.sizes[0]);
  EXPECT_EQ('t', h.types[1]);
  EXPECT_STREQ("name of it all", h.parameterLabels[1]);
  EXPECT_STREQ("time", h.dimensionLabels[0]);

  SetName(0, "eleven.arr");
  int np = 0, nd = 0, sizes[32];
  char codes[32];
  ASSERT_TRUE(ArrayFileReadHeaderForPart(parts_.data(), 0, &np, &nd, sizes, codes));
  EXPECT_EQ(11, np);
  EXPECT_EQ(3, sizes[0]);
}

TEST_F(ArrayFileTest, ReadersStayInsideTheirFolderAsWritersDo) {
  namespace fs = std::filesystem;
  const std::string good = "1\tparameters\nD\tx\n1\tdimensions\n2\tn\n1\t2\t\n";
  // The process id in the name keeps runs at the same time apart.
  const fs::path outside = folder_.path().parent_path() / ("outside-" + std::to_string(getpid()));
  fs::create_directory(outside);
  folder_.WriteFile("../" + outside.filename().string() + "/x.arr", good);
  fs::create_directory_symlink(outside, folder_.path() / "linked");
  int t = Make(0, {2}, "D");
  // A relative escape, the same file by absolute path, a link inside the folder that leads out,
  // and that link written with a backslash.
  for (const std::string& name : {"../" + outside.filename().string() + "/x.arr", (outside / "x.arr").string(),
                                 std::string("linked/x.arr"), std::string("linked\\x.arr")}) {
    SCOPED_TRACE(name);
    xvt_test_clear_messages();
    SetName(0, name.c_str());
    ArrayFileHeader h{};
    EXPECT_FALSE(ArrayFileReadHeader(name.c_str(), &h));
    EXPECT_FALSE(ArrayFileReadIntoPart(parts_.data(), 0));
    // The repeated refusal gives no second box, so each name counts exactly one message, and it
    // mentions "inside its folder".
    EXPECT_FALSE(ArrayFileReadIntoPart(parts_.data(), 0));  // said once
    EXPECT_EQ(1, MessageCount());
    EXPECT_NE(std::string::npos, xvt_test_last_message(XVT_MSG_MESSAGE).find("inside its folder"));
    EXPECT_FALSE(ArrayFileWriteFromPart(parts_.data(), 0, -1));
  }
  // None of the refused writes may touch the outside file or add another one beside it.
  EXPECT_EQ(good, folder_.ReadFile("../" + outside.filename().string() + "/x.arr"));
  EXPECT_EQ(1u, static_cast<size_t>(std::distance(fs::directory_iterator(outside), fs::directory_iterator())));
  // A linked file inside the folder, and a real sub-folder, are still fine.
  fs::create_directory(folder_.path() / "sub");
  folder_.WriteFile("sub/y.arr", good);
  SetName(0, "sub/y.arr");
  EXPECT_TRUE(ArrayFileReadIntoPart(parts_.data(), 0));
  EXPECT_EQ(2.0, ArrayGetValue(t, 1, 0));
  EXPECT_TRUE(ArrayFileWriteFromPart(parts_.data(), 0, -1));
  fs::remove_all(outside);
}

TEST_F(ArrayFileTest, DeclaredSizesMustFitTheFile) {
  // 42 bytes that declare 2 GiB of cells; the array would be made from this
  // header before the data is read.
  const std::string bomb = "1\tparameters\nc\tx\n2\tdimensions\n65536\n32768\n";
  // 65536 x 32768 one-byte c cells is 2 GiB.
  ASSERT_EQ(42u, bomb.size());
  folder_.WriteFile("bomb.arr", bomb);
  ArrayFileHeader h{};
  EXPECT_FALSE(ArrayFileReadHeader("bomb.arr", &h));
  SetName(0, "bomb.arr");
  int np = 0, nd = 0, sizes[32];
  char codes[32];
  EXPECT_FALSE(ArrayFileReadHeaderForPart(parts_.data(), 0, &np, &nd, sizes, codes));
  // Just enough bytes for the values still passes the header check.
  folder_.WriteFile("fits.arr", "2\tparameters\nD\ta\nD\tb\n1\tdimensions\n3\t\n\t\t\t\t\t\t\n");
  // Two parameters over three elements need six values, and six tabs are enough; 99 elements with
  // no data bytes at all is refused.
  EXPECT_TRUE(ArrayFileReadHeader("fits.arr", &h));
  folder_.WriteFile("over.arr", "2\tparameters\nD\ta\nD\tb\n1\tdimensions\n99\t\n");
  EXPECT_FALSE(ArrayFileReadHeader("over.arr", &h));
}

TEST_F(ArrayFileTest, HeaderLinesWithoutATabGiveEmptyLabels) {
  // A dimension line of a number alone, as hand-made files have.
  const std::string text = "1\tparameters\nD\n1\tdimensions\n3\n1\t2\t3\t\n";
  // fmemopen lets the stream reader work on the text in memory with no file involved.
  FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
  ASSERT_NE(nullptr, f);
  int np = 0, nd = 0;
  int32_t sizes[32];
  char codes[32];
  char pl[32][20];
  char dl[32][20];
  // The dimension labels are filled with 'x' beforehand, so an empty result shows the reader
  // really wrote an empty label rather than leaving the bytes as they were.
  std::memset(dl, 'x', sizeof dl);
  EXPECT_TRUE(ArrayFileReadHeaderStream(f, 32, 32, &np, &nd, sizes, codes, pl, dl));
  std::fclose(f);
  EXPECT_EQ(3, sizes[0]);
  EXPECT_STREQ("", pl[0]);
  EXPECT_STREQ("", dl[0]);
}

TEST_F(ArrayFileTest, AFailedSaveSaysSo) {
  Make(0, {1}, "D");
  SetName(0, "no such folder/x.arr");
  EXPECT_FALSE(ArrayFileWriteFromPart(parts_.data(), 0, -1));
  EXPECT_EQ("Can't save the array file \"no such folder/x.arr\".", xvt_test_last_message(XVT_MSG_ERROR));
}

}  // namespace

// The example files shipped in the Funcgen folder (scripts/make_array_examples)
// read back as arrays and are written again byte for byte.
TEST_F(ArrayFileTest, ShippedExamplesReadAndWriteBackUnchanged) {
  // For each shipped file: its name, the expected number of parameters and elements, and the value
  // of its last cell.
  struct Example {
    const char* name;
    int parameters, elements;
    double lastCell;
  };
  for (const Example& x : {Example{"ArraySaver.arr", 2, 40, 0.05}, Example{"Array.ary", 1, 10, 81.0}}) {
    SCOPED_TRACE(x.name);
    const std::filesystem::path path = vxtest::SourceDir() / "data" / "Funcgen" / x.name;
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    int parameters = 0, dimensions = 0;
    int32_t sizes[6] = {};
    char codes[33] = {};
    // The label buffers may be null when only the counts, sizes and codes are wanted; the limits
    // here are 32 parameters and 6 dimensions.
    ASSERT_TRUE(ArrayFileReadHeaderStream(f, 32, 6, &parameters, &dimensions, sizes, codes, nullptr, nullptr));
    EXPECT_EQ(parameters, x.parameters);
    // Rewound so that ArrayFileReadArray starts at the header rather than after it.
    std::rewind(f);
    const int t = ArrayNew(parameters, dimensions, sizes, codes);
    ASSERT_GE(t, 0);
    std::string labels, why;
    ASSERT_TRUE(ArrayFileReadArray(f, t, &labels, &why)) << why;
    std::fclose(f);
    ASSERT_EQ(ArrayRecordAt(t).elementCount, x.elements);
    EXPECT_EQ(ArrayGetValue(t, x.elements - 1, parameters - 1), x.lastCell);
    // Written again through an ArrayTextOut over the open file, and then compared byte for byte
    // with the shipped file.
    FILE* out = std::fopen("again.arr", "wb");
    ASSERT_NE(out, nullptr);
    ArrayTextOut text;
    text.file = out;
    ArrayFileWriteArray(t, text);
    std::fclose(out);
    EXPECT_EQ(folder_.ReadFile("again.arr"), folder_.ReadFile(path.string()));
  }
}
