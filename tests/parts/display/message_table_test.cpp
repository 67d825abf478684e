// Message table files: exact round trips, line ends, and damaged files
// refused whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "circuit/folders.h"
#include "parts/display/display_fixture.h"
#include "parts/display/message_parts.h"
#include "support/name_prompt.h"
#include "testsupport/planted_links.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using vxtest::DisplayDesk;

namespace {

namespace fs = std::filesystem;

// The Tables folder: without folder settings, the start-up folder.
fs::path Tables() {
  // FolderPath gives an empty path when no folder is set, and the start-up folder is then used,
  // which is where MessageTableWrite puts its files in these tests.
  const fs::path p = FolderPath(FOLDER_TABLES);
  return p.empty() ? fs::current_path() : p;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The table is allocated on the heap and reset by MessageTableClear, so every row starts as the
// default row that the parse tests check past the count.
std::unique_ptr<MessageTable> NewTable() {
  auto t = std::make_unique<MessageTable>();
  MessageTableClear(t.get());
  return t;
}

std::string Repeat(char c, size_t n) { return std::string(n, c); }

}  // namespace

// Each shipped .msg file must parse and format back to its exact bytes. The same must hold after
// its line ends are turned into CR LF, formatting back to LF.
TEST(MessageTable, ShippedTablesReadAndWriteBackByteForByte) {
  DisplayDesk d;
  int seen = 0;
  for (const auto& e : fs::directory_iterator(vxtest::SourceDir() / "data" / "Tables")) {
    if (e.path().extension() != ".msg") continue;
    ++seen;
    const std::string bytes = ReadAll(e.path());
    auto t = NewTable();
    std::string why;
    ASSERT_TRUE(MessageTableParse(bytes, t.get(), &why)) << e.path() << ": " << why;
    EXPECT_GT(t->count, 0);
    EXPECT_EQ(MessageTableFormat(t.get()), bytes) << e.path();
    // CR LF ends read the same.
    std::string crlf;
    for (char c : bytes) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    auto u = NewTable();
    ASSERT_TRUE(MessageTableParse(crlf, u.get(), &why)) << why;
    EXPECT_EQ(MessageTableFormat(u.get()), bytes);
  }
  // At least two shipped tables must have been found, so the loop cannot pass by seeing none.
  EXPECT_GE(seen, 2);
}

TEST(MessageTable, WhatAFileHolds) {
  struct Case {
    const char* name;
    std::string bytes;
    int count;
    const char* text0;
    double low0, high0;
    const char* comment;
  } cases[] = {
      {"three-line text", "1\n0 1 117440512 201326591 3\na\nb\nc\nabout\n", 1, "a\nb\nc", 0, 1, "about"},
      {"empty line inside a text", "1\n0 1 0 0 3\na\n\nb\n\n", 1, "a\n\nb", 0, 1, ""},
      {"no rows", "0\nonly a comment\nof two lines\n", 0, "", 0, 0, "only a comment\nof two lines"},
      {"count with blanks and text after", "  1 rows\n-5 2.5 1 2 1\nx\n", 1, "x", -5, 2.5, ""},
      {"over-long text line left out", "1\n0 1 0 0 2\n" + Repeat('w', 99) + "\nshort\n", 1, "short", 0, 1, ""},
      {"text of more than 99 characters cut", "1\n0 1 0 0 2\n" + Repeat('a', 60) + "\n" + Repeat('b', 60) + "\n", 1,
       nullptr, 0, 1, ""},
      {"comment line of 511 characters stops the comment", "0\nkept\n" + Repeat('c', 511) + "\nlost\n", 0, "", 0, 0,
       "kept"},
      {"last line without an end", "0\nend", 0, "", 0, 0, "end"},
  };
  // A file holds a row count, then for each row a header of low, high, text colour, back colour
  // and line count, followed by that many text lines; the rest is the comment. In the first case
  // that is 1 row of 0..1 with the 3 lines a, b, c and the comment about.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = NewTable();
    std::string why;
    ASSERT_TRUE(MessageTableParse(c.bytes, t.get(), &why)) << why;
    EXPECT_EQ(t->count, c.count);
    // A null text0 stands for the case whose text must end after the first 60-character line, the
    // second line not fitting in 99 characters.
    if (c.text0) EXPECT_STREQ(t->text[0], c.text0);
    else EXPECT_EQ(std::string(t->text[0]), Repeat('a', 60));
    EXPECT_DOUBLE_EQ(t->low[0], c.low0);
    EXPECT_DOUBLE_EQ(t->high[0], c.high0);
    EXPECT_STREQ(t->comment, c.comment);
    // Rows past the count hold the default row.
    EXPECT_EQ(t->textColor[49], 0x07000000);
    EXPECT_EQ(t->backColor[49], 0x0BFFFFFF);
  }
}

TEST(MessageTable, DamagedFilesAreRefusedWhole) {
  std::string fifty = "50\n";
  // Row r spans r to r+1 with one text line, so the last row's high is 50.
  for (int r = 0; r < 50; ++r) fifty += std::to_string(r) + " " + std::to_string(r + 1) + " 0 0 1\nrow\n";
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;  // part of the reason
  } cases[] = {
      {"empty", "", "empty"},
      {"no count", "rows\n", "row count"},
      {"51 rows", "51\n", "between 0 and 50"},
      {"negative count", "-1\n", "between 0 and 50"},
      {"missing header", "2\n0 1 0 0 1\nx\n", "ends before row 2"},
      {"header too long", "1\n0 1 0 0 1" + Repeat(' ', 90) + "\nx\n", "too long"},
      {"header of four fields", "1\n0 1 0 0\nx\n", "five numbers"},
      {"negative line count", "1\n0 1 0 0 -2\n", "negative"},
      {"text cut short", "1\n0 1 0 0 3\na\n", "ends inside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = NewTable();
    std::string why;
    EXPECT_FALSE(MessageTableParse(c.bytes, t.get(), &why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    // A failing parse leaves the count at 0, even where earlier rows were well formed.
    EXPECT_EQ(t->count, 0);
  }
  auto t = NewTable();
  std::string why;
  // Fifty rows, the largest count accepted, parse in full.
  ASSERT_TRUE(MessageTableParse(fifty, t.get(), &why)) << why;
  EXPECT_EQ(t->count, 50);
  EXPECT_DOUBLE_EQ(t->high[49], 50.0);
}

TEST(MessageTable, WriterFormsAndEmptyTexts) {
  DisplayDesk d;
    auto t = NewTable();
  t->count = 2;
  t->low[0] = 0;
  t->high[0] = 1;
  t->low[1] = 0.1;
  t->high[1] = -2.5e-7;
  // 0xFF000000 as a signed 32-bit value is -16777216, the number the writer puts in the header.
  t->textColor[1] = static_cast<int32_t>(0xFF000000u);
  std::snprintf(t->text[1], MESSAGE_TEXT, "two\nlines");
  std::snprintf(t->comment, MESSAGE_COMMENT, "note\r\n\n");
  std::snprintf(t->name, MESSAGE_NAME, "w.msg");
  ASSERT_TRUE(MessageTableWrite(t.get(), false));
  const std::string expected =
      "2\n0 1 117440512 201326591 1\n \n0.1 -2.5e-07 -16777216 201326591 2\ntwo\nlines\nnote\n";
  EXPECT_EQ(ReadAll(Tables() / "w.msg"), expected);
  EXPECT_STREQ(t->text[0], " ");
  // Read back through the cache.
  MessageTableScan(true);
  ASSERT_EQ(MessageTableCount(), 1);
  MessageTable* back = MessageTableFind("w.msg");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(MessageTableFormat(back), expected);
  EXPECT_EQ(MessageTableFind("W.msg"), nullptr);  // names are compared exactly
  // A name that leaves the folder is refused with a message.
  std::snprintf(t->name, MESSAGE_NAME, "../out.msg");
  EXPECT_FALSE(MessageTableWrite(t.get(), false));
  EXPECT_FALSE(fs::exists(Tables().parent_path() / "out.msg"));
  ASSERT_FALSE(xvt_test_messages().empty());
  EXPECT_NE(xvt_test_messages().back().text.find("not saved"), std::string::npos);
}

TEST(MessageTable, WriteAsksForANameWhenAsked) {
  DisplayDesk d;
    auto t = NewTable();
  t->count = 1;
  t->high[0] = 1;
  // The name prompt gets alarm in control 32 and then OK; the writer adds .msg and stores the name
  // in the table.
  xvt_test_script_dialog(NAME_PROMPT_RESOURCE, XvtDlgScript().Text(32, "alarm").Press(1));
  ASSERT_TRUE(MessageTableWrite(t.get(), true));
  EXPECT_STREQ(t->name, "alarm.msg");
  // An empty comment still ends the file with a newline after the row's single-space text.
  EXPECT_EQ(ReadAll(Tables() / "alarm.msg"), "1\n0 1 117440512 201326591 1\n \n\n");
  // Button 2 leaves the prompt without a name, and the write then fails.
  xvt_test_script_dialog(NAME_PROMPT_RESOURCE, XvtDlgScript().Press(2));
  EXPECT_FALSE(MessageTableWrite(t.get(), true));
}

// A table named by the part is read beneath the Tables folder, never through
// a link planted there.
TEST(MessageTable, NotReadThroughAPlantedLink) {
  DisplayDesk d;
  vxtest::PlantedLinks links(Tables(), "far.msg", ReadAll(vxtest::SourceDir() / "data" / "Tables" / "Tank Level.msg"),
                             "direct.msg");
  struct Case {
    const char* name;
    bool read;
  } cases[] = {{"plain.msg", true}, {"direct.msg", false}};
  // plain.msg must read and direct.msg must be refused; why is printed when the outcome differs.
  for (const Case& c : cases) {
    auto t = NewTable();
    std::string why;
    EXPECT_EQ(MessageTableRead(c.name, t.get(), &why), c.read) << c.name << ": " << why;
  }
}
