// Array Table in a workspace (reading its file, the cache, the Name Input,
// the settings dialog) and the table editor (typing, shapes, saving).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "arrays/array_file.h"
#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "circuit/folders.h"
#include "core/dispatch.h"
#include "parts/arraymath/array_table_parts.h"
#include "parts/arraymath/arraymath_fixture.h"
#include "support/core_hooks.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using vxtest::MathDesk;

namespace {

// A one-dimension table of the given columns (first row first), through
// the editor's own writer.
void WriteTable(const std::string& name, const std::string& codes, const std::string& text) {
  auto b = std::make_unique<ArrayTableBuffer>();
  for (auto& col : b->doubles) for (double& v : col) v = NOVALUE;
  for (auto& col : b->longs) for (int32_t& v : col) v = ARRAY_LONG_NOVALUE;
  b->parameters = static_cast<int>(codes.size());
  for (size_t k = 0; k < codes.size(); ++k) b->codes[k] = codes[k];
  ArrayTableParseLines(text, *b);
  const int sizes[2] = {b->rows, 0};
  const char* dims[2] = {b->dimensionLabels[0], b->dimensionLabels[1]};
  const char* params[TABLE_COLUMNS];
  for (int k = 0; k < TABLE_COLUMNS; ++k) params[k] = b->parameterLabels[k];
  ASSERT_TRUE(ArrayFileWriteBuffers((name + ".arr").c_str(), sizes, b->parameters, 1, b->doubles, b->longs,
                                    b->texts, dims, params, b->codes));
}

struct TableDesk : MathDesk {
  int NewTable(const char* file) {
    const int i = ArrayTableCreateNamed(win(), file, 1);
    Drop(i, 300, 250);
    return i;
  }
};

TEST(ArrayTable, ReadsItsFileAndRereadsOnlyAChangedOne) {
  TableDesk d;
  WriteTable("sq", "DL", "1\t1\n2\t4\n3\t9\n");
  const int i = d.NewTable("sq.arr");
  d.Run(i);
  const double id = d[i].term[0].value;
  ASSERT_TRUE(IsArray(id));
  EXPECT_EQ(MathDesk::Cells(id, 1), (std::vector<double>{1, 4, 9}));
  const int before = ArrayListCount();
  for (int k = 0; k < 5; ++k) d.Run(i);
  EXPECT_EQ(ArrayListCount(), before);  // nothing made per evaluation
  EXPECT_EQ(d[i].term[0].value, id);
  // A changed file is read into the same array.
  WriteTable("sq", "DL", "1\t1\n2\t4\n3\t9\n4\t16\n");
  d.Run(i);
  EXPECT_EQ(d[i].term[0].value, id);
  EXPECT_EQ(MathDesk::Cells(id, 1), (std::vector<double>{1, 4, 9, 16}));
  EXPECT_EQ(ArrayListCount(), before);
  // A deleted file leaves the old id holding no values.
  std::filesystem::remove(d.folder.path() / "sq.arr");
  d.Run(i);
  EXPECT_EQ(d[i].term[0].value, id);
  EXPECT_EQ(MathDesk::Cells(id, 0)[0], NOVALUE);
  // Two parts on one file hold arrays of their own.
  WriteTable("sq", "D", "5\n");
  const int j = d.NewTable("sq.arr");
  d.Run(i);
  d.Run(j);
  EXPECT_NE(d[i].term[0].value, d[j].term[0].value);
}

TEST(ArrayTable, DamagedFileIsRefusedWhole) {
  TableDesk d;
  WriteTable("t", "D", "1\n2\n3\n");
  std::string text = d.folder.ReadFile("t.arr");
  const int i = d.NewTable("t.arr");
  d.Run(i);
  const double id = d[i].term[0].value;
  d.folder.WriteFile("t.arr", text.substr(0, text.size() - 4) + "x\t\n");
  d.Run(i);
  EXPECT_EQ(MathDesk::Cells(id), (std::vector<double>{1, 2, 3}));
}

TEST(ArrayTable, NameInputNamesTheFileInsideTheFolder) {
  TableDesk d;
  WriteTable("other", "D", "7\n");
  const int i = d.NewTable("none.arr");
  const int t = ArrayNew(1, 1, std::vector<int32_t>{1}.data(), "u");
  std::snprintf(ArrayTextCell(t, 0, 0), 64, "%s", "other");
  ArrayChanged(t);
  d.Wire(i, 1, d.AddSource(ArrayRecordAt(t).id));
  d.Run(i);
  EXPECT_STREQ(d[i].name, "other.arr");
  EXPECT_EQ(MathDesk::Cells(d[i].term[0].value), (std::vector<double>{7}));
  // A name that leaves the folder reads nothing.
  std::filesystem::create_directories(d.folder.path() / "sub");
  d.folder.WriteFile("sub/x.arr", d.folder.ReadFile("other.arr"));
  std::snprintf(ArrayTextCell(ArrayIndexOf(ArrayRecordAt(t).id), 0, 0), 64, "%s", "../escape");
  d.Run(i);
  EXPECT_STREQ(d[i].name, "../escape.arr");
  EXPECT_EQ(MathDesk::Cells(d[i].term[0].value)[0], NOVALUE);
  // A number on Name Input changes nothing.
  d.Set(i, 1, 3.0);
  d.Run(i);
  EXPECT_STREQ(d[i].name, "../escape.arr");
}

TEST(ArrayTable, DialogListsFilesWithTheirShapes) {
  TableDesk d;
  WriteTable("b", "DDs", "1 2 x\n");
  WriteTable("a", "D", std::string(1200 * 2, '\n').replace(0, 0, "") + "1\n");
  d.folder.WriteFile("broken.arr", "nonsense\n");
  LoadArrayFileList(1);
  ASSERT_EQ(ArrayFileListCount(), 2);
  // A new part proposes the first file; choosing b and OK makes the part.
  xvt_test_script_dialog(3381, XvtDlgScript().Choose(21, 1).Press(10));
  EXPECT_NE(ArrayTableDialog(d.win(), -1), 0);
  ASSERT_EQ(d.ws.partCount, 1);
  EXPECT_STREQ(d[0].name, "b.arr");
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  EXPECT_EQ(snap.Find(21)->items, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(snap.Find(60)->text, "3 Parameters ( D, D, s )");
  EXPECT_EQ(snap.Find(61)->text, "1 Dimension ( 1 )");
  EXPECT_TRUE(snap.Find(50)->enabled);
  EXPECT_FALSE(snap.Find(12)->visible);
  EXPECT_EQ(ArrayTableName(), "b.arr");
}

// With the folder set in force the list, New..., Refresh and the part all
// use the Funcgen folder, never the start-up folder.
TEST(ArrayTable, TablesLiveInTheFuncgenFolder) {
  TableDesk d;
  struct FolderSet {
    FolderSet() { ResetFoldersForTests(); }
    ~FolderSet() {
      ResetFoldersForTests();
      CoreHooksGet().folderPath = nullptr;
    }
  } folders;
  ASSERT_TRUE(InitDirectories());
  const std::string saver = "1\tparameters\nD\tvalue\n1\tdimensions\n3\tindex\n1\t2\t3\t\n";
  d.folder.WriteFile("Funcgen/Saver.arr", saver);
  d.folder.WriteFile("stray.arr", saver);  // a start-up folder file is no table
  LoadArrayFileList(1);
  std::string name;
  ASSERT_EQ(ArrayFileListCount(), 1);
  ASSERT_TRUE(GetArrayFileListEntry(0, &name));
  EXPECT_EQ(name, "Saver");
  // New... writes into Funcgen; the list and a Refresh show it.
  xvt_test_script_dialog(4948, XvtDlgScript().Text(7, "4\n5\n").Text(5, "mine").Press(1));
  xvt_test_script_dialog(3381, XvtDlgScript().Press(51).Press(53).Choose(21, 0).Press(10));
  ASSERT_NE(ArrayTableDialog(d.win(), -1), 0);
  EXPECT_TRUE(std::filesystem::exists(d.folder.path() / "Funcgen" / "mine.arr"));
  EXPECT_FALSE(std::filesystem::exists(d.folder.path() / "mine.arr"));
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  EXPECT_EQ(snap.Find(21)->items, (std::vector<std::string>{"Saver", "mine"}));
  EXPECT_TRUE(snap.Find(50)->enabled);
  ASSERT_EQ(d.ws.partCount, 1);
  EXPECT_STREQ(d[0].name, "Saver.arr");
  d.Drop(0, 300, 250);
  d.Run(0);
  EXPECT_EQ(MathDesk::Cells(d[0].term[0].value), (std::vector<double>{1, 2, 3}));
}

// A cell that is not a number of its column's type keeps the editor open
// with a note naming it; nothing is written until it is mended.
TEST(ArrayTableEditor, CellsThatAreNotNumbersAreRefused) {
  TableDesk d;
  struct {
    const char* codes;  // D, or L for whole numbers
    const char* text;
    const char* note;
  } const cases[] = {
      {"D", "1\nabc\n", "Row 1, column 0: \"abc\" is not a number."},
      {"D", "1e400\n", "Row 0, column 0: \"1e400\" is out of range."},
      {"DD", "1 2\n\n3 4x\n", "Row 1, column 1: \"4x\" is not a number."},  // the empty line is no row
      {"L", "7\n1.5\n", "Row 1, column 0: \"1.5\" is not a whole number."},
      {"L", "3000000000\n", "Row 0, column 0: \"3000000000\" is out of range."},
  };
  for (const auto& c : cases) {
    char name[256] = {};
    XvtDlgScript script;
    script.Choose(42, static_cast<int>(std::strlen(c.codes)) - 1);
    for (size_t k = 0; k < std::strlen(c.codes); ++k) script.Choose(60 + static_cast<int>(k), c.codes[k] == 'L' ? 2 : 0);
    script.Text(7, c.text).Text(5, "bad").Press(1).Press(2);
    xvt_test_script_dialog(4948, script);
    EXPECT_FALSE(EditArrayTable(name, sizeof name, 0)) << c.text;
    EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), c.note) << c.text;
    EXPECT_FALSE(std::filesystem::exists(d.folder.path() / "bad.arr")) << c.text;
  }
  // Mended, the same window saves.
  char name[256] = {};
  xvt_test_script_dialog(4948, XvtDlgScript().Text(7, "1\nabc\n").Text(5, "good").Press(1).Text(7, "1\n2\n").Press(1));
  ASSERT_TRUE(EditArrayTable(name, sizeof name, 0));
  ArrayFileHeader h{};
  ASSERT_TRUE(ArrayFileReadHeader("good.arr", &h));
  EXPECT_EQ(h.sizes[0], 2);
}

TEST(ArrayTable, DeleteAsksAndRemovesTheFile) {
  TableDesk d;
  WriteTable("gone", "D", "1\n");
  // The list is kept for the run: an earlier dialog may have made it elsewhere.
  LoadArrayFileList(1);
  const int i = d.NewTable("gone.arr");
  xvt_test_push_ask_answer(RESP_DEFAULT);
  xvt_test_script_dialog(3381, XvtDlgScript().Press(52).Press(11));
  EXPECT_EQ(ArrayTableDialog(d.win(), i), 0);
  EXPECT_FALSE(std::filesystem::exists(d.folder.path() / "gone.arr"));
}

TEST(ArrayTableEditor, ParsesCellsByType) {
  ArrayTableBuffer b;
  b.parameters = 3;
  b.codes[0] = 'D';
  b.codes[1] = 'D';
  b.codes[2] = 's';
  struct {
    const char* line;
    double c0, c1;
    const char* text;
  } const cases[] = {
      {"1 2 3", 1, 2, "3"},
      {"1, 2", 1, NOVALUE, "2"},
      {"4\t5\ta text, with blanks", 4, 5, "a text, with bla"},
      {"6", 6, NOVALUE, ""},
  };
  std::string text;
  for (const auto& c : cases) text += std::string(c.line) + "\n\n";
  ArrayTableParseLines(text, b);
  ASSERT_EQ(b.rows, 4);
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(b.doubles[0][r], cases[r].c0) << r;
    EXPECT_EQ(b.doubles[1][r], cases[r].c1) << r;
    EXPECT_EQ(std::string(b.texts[2][r]), std::string(cases[r].text).substr(0, 15)) << r;
  }
  // 2 dimensions: the column count follows the last column holding a value.
  ArrayTableBuffer m;
  m.parameters = 1;
  m.dimensions = 2;
  m.codes[0] = 'L';
  for (auto& col : m.longs) for (int32_t& v : col) v = ARRAY_LONG_NOVALUE;
  ArrayTableParseLines("1\t2\n\t\t\t9\n", m);
  EXPECT_EQ(m.rows, 2);
  EXPECT_EQ(m.columns, 4);
  const std::string shown = ArrayTableText(m);
  EXPECT_EQ(shown.substr(0, 11), "1\t2\t\t\n\t\t\t9\n");
}

TEST(ArrayTableEditor, TypedTableIsSavedAndReopened) {
  TableDesk d;
  char name[256] = {};
  xvt_test_script_dialog(4948, XvtDlgScript()
                                   .Choose(42, 1)
                                   .Choose(61, 2)
                                   .Text(7, "1.5\t10\n\n2.5\t20\n")
                                   .Text(5, "typed")
                                   .Press(1));
  ASSERT_TRUE(EditArrayTable(name, sizeof name, 0));
  EXPECT_STREQ(name, "typed.arr");
  ArrayFileHeader h{};
  ASSERT_TRUE(ArrayFileReadHeader("typed.arr", &h));
  EXPECT_EQ(h.parameters, 2);
  EXPECT_EQ(h.sizes[0], 2);
  EXPECT_EQ(h.types[1], 'L');
  const std::string saved = d.folder.ReadFile("typed.arr");
  // Opening it again shows the same table; OK writes the same bytes.
  char again[256] = "typed";
  xvt_test_script_dialog(4948, XvtDlgScript().Press(1));
  ASSERT_TRUE(EditArrayTable(again, sizeof again, 1));
  EXPECT_EQ(d.folder.ReadFile("typed.arr"), saved);
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  EXPECT_EQ(snap.Find(20)->text, "Param 0");
  EXPECT_EQ(snap.Find(7)->text.substr(0, 13), "1.5\t10\n2.5\t20");
  // An empty name keeps the window open; Cancel writes nothing.
  char fresh[256] = {};
  xvt_test_script_dialog(4948, XvtDlgScript().Press(3).Press(1).Press(2));
  EXPECT_FALSE(EditArrayTable(fresh, sizeof fresh, 0));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_NOTE), "Please enter a file name.");
  // Two dimensions: "dim0:%d" headers and only the first type list.
  xvt_test_script_dialog(4948, XvtDlgScript().Choose(42, 10).Press(2));
  EditArrayTable(fresh, sizeof fresh, 0);
  const XvtDlgSnapshot& two = xvt_test_dialogs().back();
  EXPECT_EQ(two.Find(23)->text, "dim0:3");
  EXPECT_TRUE(two.Find(60)->enabled);
  EXPECT_FALSE(two.Find(61)->enabled);
}

// A name whose file name would not fit the caller's buffer is refused with a
// message, never saved and handed back cut; a shorter one is then taken.
TEST(ArrayTableEditor, NameTheCallerCannotHoldIsRefused) {
  TableDesk d;
  char name[16] = {};
  xvt_test_script_dialog(4948, XvtDlgScript().Text(5, "a_longer_name").Press(1).Text(5, "short").Press(1));
  ASSERT_TRUE(EditArrayTable(name, sizeof name, 0));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), "File name - too long.");
  EXPECT_STREQ(name, "short.arr");
  EXPECT_FALSE(std::filesystem::exists(d.folder.path() / "a_longer_name.arr"));
  EXPECT_TRUE(std::filesystem::exists(d.folder.path() / "short.arr"));
}

}  // namespace

// The bar moves the value text, and the row numbers follow it.
TEST(ArrayTableEditor, ScrollBarMovesTheValuesAndTheRowNumbers) {
  TableDesk d;
  char name[256] = {};
  std::string rows;
  for (int r = 0; r < 100; ++r) rows += std::to_string(r * 10) + "\n";
  xvt_test_script_dialog(4948, XvtDlgScript().Text(7, rows).Scroll(32, SC_THUMB, 40).Scroll(32, SC_LINE_DOWN).Press(2));
  EXPECT_FALSE(EditArrayTable(name, sizeof name, 0));
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  EXPECT_EQ(snap.Find(32)->pos, 41);
  EXPECT_EQ(snap.Find(7)->pos, 41);
  EXPECT_EQ(snap.Find(40)->pos, 41);
  EXPECT_EQ(snap.Find(40)->text.substr(0, 6), "0\n1\n2\n");
}

// The number beside each typed line is the row it is saved as: empty lines
// make no row and get no number, typed or set, and numbers follow the text
// as it changes.
TEST(ArrayTableEditor, LinesAreNumberedAsTheRowsTheyBecome) {
  TableDesk d;
  EXPECT_EQ(ArrayTableRowNumbers(""), "");
  EXPECT_EQ(ArrayTableRowNumbers("5\n\n\n6\n7"), "0\n\n\n1\n2");
  char name[256] = {};
  xvt_test_script_dialog(4948, XvtDlgScript().Text(7, "").Type(7, "5\n\n6\n").Text(5, "gaps").Press(1));
  ASSERT_TRUE(EditArrayTable(name, sizeof name, 0));
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  EXPECT_EQ(snap.Find(40)->text, "0\n\n1\n");
  EXPECT_EQ(snap.Find(7)->text, "5\n\n6\n");
  EXPECT_EQ(snap.Find(40)->ownBar, false);
  EXPECT_EQ(snap.Find(7)->ownBar, false);
  auto b = std::make_unique<ArrayTableBuffer>();
  int sizes[2] = {};
  char* dims[2] = {b->dimensionLabels[0], b->dimensionLabels[1]};
  char* params[TABLE_COLUMNS];
  for (int k = 0; k < TABLE_COLUMNS; ++k) params[k] = b->parameterLabels[k];
  ASSERT_TRUE(ArrayFileReadBuffers("gaps.arr", TABLE_POINTS, &b->parameters, &b->dimensions, sizes, b->doubles,
                                   b->longs, b->texts, dims, params, b->codes));
  ASSERT_EQ(sizes[0], 2);
  EXPECT_EQ(b->doubles[0][0], 5);
  EXPECT_EQ(b->doubles[0][1], 6);
  // A table read from its file is numbered from 0 on the lines that hold it.
  char again[256] = "gaps";
  xvt_test_script_dialog(4948, XvtDlgScript().Press(2));
  EXPECT_FALSE(EditArrayTable(again, sizeof again, 1));
  EXPECT_EQ(xvt_test_dialogs().back().Find(40)->text.substr(0, 5), "0\n1\n\n");
}
