// Advanced Logic: the .tbl reader and writer (round trips, the old format,
// damaged and oversized files), the evaluation by a table of cases, the
// shipped JK flip-flop and counter run over ticks, and the selection dialog
// and table editor.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "circuit/folders.h"
#include "core/dispatch.h"
#include "parts/logic/advanced_logic.h"
#include "parts/logic/logic_table.h"
#include "parts/logic/parts_fixture.h"
#include "support/name_prompt.h"
#include "testsupport/fresh_folder.h"
#include "testsupport/planted_links.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

fs::path Tables() { return FolderPath(FOLDER_TABLES); }

void WriteTable(const std::string& name, const std::string& text) {
  std::ofstream(Tables() / name, std::ios::binary) << text;
}

class AdvancedLogicTest : public vxtest::PartsTest {
 protected:
  void SetUp() override {
    vxtest::PartsTest::SetUp();
    for (const auto& e : fs::directory_iterator(vxtest::SourceDir() / "data" / "Tables"))
      fs::copy_file(e.path(), Tables() / e.path().filename(), fs::copy_options::overwrite_existing);
    ScanLogicTables(true);
  }
  int Logic(const char* table, int x, int y) {
    AdvancedLogicCreate(win, table, 2);
    const int i = count() - 1;
    P(i).x[0] = x;
    P(i).y[0] = y;
    P(i).selected = 0;
    ws.mouseMode = MOUSE_IDLE;
    AdvancedLogicLayout(win, i);
    return i;
  }
};

TEST_F(AdvancedLogicTest, ShippedTablesRoundTripByteExact) {
  for (const char* name : {"JK Flip-Flop.tbl", "Counter 4-bit.tbl"}) {
    SCOPED_TRACE(name);
    const std::string text = ReadAll(Tables() / name);
    LogicTable t;
    ClearLogicTableRecord(&t);
    std::string why;
    ASSERT_TRUE(ParseLogicTable(text, &t, &why)) << why;
    EXPECT_EQ(FormatLogicTable(t), text);
  }
  const LogicTable* jk = FindLogicTable("jk flip-flop.TBL");  // another letter case finds it too
  ASSERT_NE(jk, nullptr);
  EXPECT_EQ(jk->pinCount, 5);
  EXPECT_EQ(jk->rowCount, 3);
  EXPECT_STREQ(jk->iconLabel, "JK");
  EXPECT_STREQ(jk->pinNames[4], "Q'");
  EXPECT_EQ(jk->startHigh[4], 1);
  EXPECT_EQ(jk->outputCode[2][3], 4);
  EXPECT_EQ(jk->reference[2][3], 3);
  EXPECT_STREQ(jk->rowNames[2], "toggle");
  EXPECT_STREQ(jk->description,
               "JK flip-flop: on the rising edge of CLK, J sets Q,\nK resets it and both together toggle it.\n");
  // The catalog is sorted without regard to case.
  ASSERT_EQ(LogicTableCount(), 2);
  EXPECT_STREQ(LogicTableName(0), "Counter 4-bit.tbl");
}

TEST_F(AdvancedLogicTest, WriterFormatAndOldFiles) {
  LogicTable t;
  ClearLogicTableRecord(&t);
  t.inputCode[0][0] = 2;
  t.outputCode[0][2] = 3;
  t.reference[0][2] = 10;
  std::snprintf(t.iconLabel, sizeof t.iconLabel, "Lbl");
  std::snprintf(t.description, sizeof t.description, "one\ntwo");
  EXPECT_EQ(FormatLogicTable(t), "3\t1\tLbl\n\t\t\t\nL\tL\tL\t\nHX0\tXX0\tXQA\none\ntwo\n");
  t.reference[0][2] = 32;
  EXPECT_NE(FormatLogicTable(t).find("XQW"), std::string::npos);
  LogicTable empty;
  ClearLogicTableRecord(&empty);
  EXPECT_EQ(FormatLogicTable(empty), "");
  // An old file without the start-level line: the third line is row 0.
  LogicTable old;
  ClearLogicTableRecord(&old);
  ASSERT_TRUE(ParseLogicTable("2\t1\tOld\na\tb\t\nHX0\tXL0\n", &old, nullptr));
  EXPECT_EQ(old.inputCode[0][0], 2);
  EXPECT_EQ(old.outputCode[0][1], 1);
  EXPECT_EQ(old.startHigh[0], 0);
  // Unknown characters read as -1; CR LF line ends are taken.
  ASSERT_TRUE(ParseLogicTable("1\t1\t\r\np\t\r\nL\t\r\nZ?0\r\n", &old, nullptr));
  EXPECT_EQ(old.inputCode[0][0], -1);
  EXPECT_EQ(old.outputCode[0][0], -1);
  EXPECT_STREQ(old.pinNames[0], "p");
  // A long icon label is cut to 19 characters.
  ASSERT_TRUE(ParseLogicTable("1\t1\tan icon label that is too long\np\t\nL\t\nHX0\n", &old, nullptr));
  EXPECT_STREQ(old.iconLabel, "an icon label that ");
}

TEST_F(AdvancedLogicTest, DamagedFilesAreRefusedWhole) {
  const char* cases[] = {
      "",                              // no header
      "3\n",                           // header under 3 characters
      "34\t1\tx\n",                    // 34 pins
      "1\t51\tx\n",                    // 51 rows
      "-1\t1\tx\n",                    // negative count
      "1\t1\tx\nlongpinname\t\nL\t\nHX0\n",  // pin name of 11 characters
      "1\t1\tx\np\t\nL\t\nHX0\tlongname\n",  // row name of 8 characters
      "2\t1\tx\np\tq\t\nL\tL\t\nHX0\t\n",    // short row line
      "1\t1\tx\np\t\nL\t\nXQX\n",            // reference 33
      "1\t2\tx\np\t\nL\t\nHX0\n",            // ends before row 2
  };
  for (const char* text : cases) {
    LogicTable t;
    ClearLogicTableRecord(&t);
    t.pinCount = 7;
    std::string why;
    EXPECT_FALSE(ParseLogicTable(text, &t, &why)) << text;
    EXPECT_FALSE(why.empty()) << text;
    EXPECT_EQ(t.pinCount, 7) << text;  // nothing changed
  }
  WriteTable("huge.tbl", "1\t1\tx\np\t\nL\t\nHX0\n" + std::string(LOGIC_TABLE_FILE_MAX, 'd'));
  WriteTable("bad.tbl", "1\t1\tx\np\t\nL\t\nXQX\n");
  ScanLogicTables(true);
  EXPECT_EQ(FindLogicTable("huge.tbl"), nullptr);
  EXPECT_EQ(FindLogicTable("bad.tbl"), nullptr);
  // A part made from a table that cannot be read gets no terminals and
  // draws as missing.
  const int part = Logic("bad.tbl", 300, 300);
  EXPECT_EQ(P(part).terminalCount, 0);
}

// One table, three pins (input A, input B, output Y), by rows of cells.
std::string Table3(const std::vector<std::string>& rows, const char* startLine = "L\tL\tL\t") {
  std::string text = "3\t" + std::to_string(rows.size()) + "\tT\nA\tB\tY\t\n" + startLine + "\n";
  for (const std::string& r : rows) text += r + "\n";
  return text + "\n";
}

TEST_F(AdvancedLogicTest, EvaluationCases) {
  struct Step {
    double a, b, y;
  };
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Step> steps;
  } cases[] = {
      {"and.tbl", {"HX0\tHX0\tXH0", "XX0\tXX0\tXL0"}, {{0, 0, 0}, {5, 0, 0}, {5, 5, 5}, {0, 5, 0}}},
      // A rising edge matches once; exactly 2.0 reads low.
      {"edge.tbl", {"^X0\tXX0\tXR2"}, {{0, 0, 0}, {5, 0, 5}, {5, 5, 5}, {2, 0, 5}, {5, 0, 0}}},
      // A row without input codes always matches: later rows never do.
      {"first.tbl", {"XX0\tXX0\tXH0", "HX0\tXX0\tXL0"}, {{0, 0, 5}, {5, 0, 5}}},
      // An unknown output character drives the pin to 2.0.
      {"odd.tbl", {"HX0\tXX0\tX?0"}, {{5, 0, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    WriteTable(c.name, Table3(c.rows));
    ScanLogicTables(true);
    const int a = ConstantAt(0, 100, 100), b = ConstantAt(0, 100, 300);
    const int g = Logic(c.name, 400, 200);
    ASSERT_EQ(P(g).terminalCount, 3);
    Wire(a, 0, g, 0);
    Wire(b, 0, g, 1);
    Run();
    for (const Step& s : c.steps) {
      SetConstant(a, s.a);
      SetConstant(b, s.b);
      EXPECT_EQ(Out(g, 2), s.y) << s.a << " " << s.b;
    }
  }
}

TEST_F(AdvancedLogicTest, StartLevelsAndSwap) {
  // Two outputs swapped by one row: all new values come from the old ones.
  WriteTable("swap.tbl", "3\t1\tS\nC\tX\tY\t\nL\tH\tL\t\n^X0\tXQ2\tXQ1\n\n");
  ScanLogicTables(true);
  const int clock = ConstantAt(0, 100, 100);
  const int g = Logic("swap.tbl", 400, 200);
  Wire(clock, 0, g, 0);
  Run();
  EXPECT_EQ(Out(g, 1), 5.0);  // start levels on the first evaluation
  EXPECT_EQ(Out(g, 2), 0.0);
  SetConstant(clock, 5.0);
  EXPECT_EQ(Out(g, 1), 0.0);
  EXPECT_EQ(Out(g, 2), 5.0);
  EXPECT_EQ(AdvancedLogicMatchedRow(P(g)), 0);
}

TEST_F(AdvancedLogicTest, JkFlipFlopAndCounterRunOverTicks) {
  const int j = ConstantAt(0, 100, 100), k = ConstantAt(0, 100, 250);
  const int clock = Place(44, 100, 500);  // a square-wave Pulse Generator
  P(clock).choice = 1;
  P(clock).choice2 = 1;
  const int period = ConstantAt(1.0, 100, 700);
  Wire(period, 0, clock, 0);
  const int jk = Logic("JK Flip-Flop.tbl", 500, 200);
  const int counter = Logic("Counter 4-bit.tbl", 500, 600);
  Wire(j, 0, jk, 0);
  Wire(k, 0, jk, 1);
  Wire(clock, 1, jk, 2);
  Wire(clock, 1, counter, 0);
  Run();
  EXPECT_EQ(Out(jk, 3), 0.0);
  EXPECT_EQ(Out(jk, 4), 5.0);  // Q' starts high
  auto count = [&] {
    int n = 0;
    for (int b = 0; b < 4; ++b) n |= Out(counter, 1 + b) > 2.0 ? 1 << b : 0;
    return n;
  };
  // The clock rises every second (two ticks of half a second).
  SetConstant(j, 5.0);
  Tick(0.5, 2);
  EXPECT_EQ(Out(jk, 3), 5.0);
  EXPECT_EQ(Out(jk, 4), 0.0);
  SetConstant(k, 5.0);
  Tick(0.5, 2);
  EXPECT_EQ(Out(jk, 3), 0.0);  // toggled
  Tick(0.5, 2);
  EXPECT_EQ(Out(jk, 3), 5.0);
  SetConstant(j, 0.0);
  Tick(0.5, 2);
  EXPECT_EQ(Out(jk, 3), 0.0);  // reset
  EXPECT_EQ(Out(jk, 4), 5.0);
  EXPECT_EQ(count(), 4);
  Tick(0.5, 2 * 13);
  EXPECT_EQ(count(), 17 % 16);
}

TEST_F(AdvancedLogicTest, SelectionDialogPaths) {
  xvt_test_script_dialog(ADVANCED_LOGIC_DIALOG, XvtDlgScript().Choose(5, 1).Choose(11, 0).Press(1));
  ASSERT_EQ(AdvancedLogicDialog(win, -1), 1);
  EXPECT_STREQ(P(0).name, "JK Flip-Flop.tbl");
  EXPECT_EQ(P(0).choice2, 0);
  EXPECT_EQ(P(0).terminalCount, 5);
  EXPECT_EQ(P(0).inputCount, 3);
  xvt_test_script_dialog(ADVANCED_LOGIC_DIALOG, XvtDlgScript().Choose(5, 0).Press(2));
  EXPECT_EQ(AdvancedLogicDialog(win, 0), 0);
  EXPECT_STREQ(P(0).name, "JK Flip-Flop.tbl");
  xvt_test_script_dialog(ADVANCED_LOGIC_DIALOG, XvtDlgScript().Key(K_TAB).Press(1));
  EXPECT_EQ(AdvancedLogicDialog(win, 0), 1);
  EXPECT_STREQ(P(0).name, "Counter 4-bit.tbl");  // Tab wrapped to the first
  // A table name longer than the dialog once held goes through OK whole.
  const std::string longName = std::string(300, 't') + ".tbl";
  std::snprintf(P(0).name, sizeof P(0).name, "%s", longName.c_str());
  xvt_test_script_dialog(ADVANCED_LOGIC_DIALOG, XvtDlgScript().Choose(11, 2).Press(1));
  EXPECT_EQ(AdvancedLogicDialog(win, 0), 1);
  EXPECT_EQ(std::string(P(0).name), longName);
  EXPECT_EQ(P(0).choice2, 2);
  // Deleting a table file asks first.
  xvt_test_push_ask_answer(1);
  xvt_test_script_dialog(ADVANCED_LOGIC_DIALOG, XvtDlgScript().Choose(5, 1).Press(9).Press(2));
  EXPECT_EQ(AdvancedLogicDialog(win, 0), 0);
  EXPECT_FALSE(fs::exists(Tables() / "JK Flip-Flop.tbl"));
  xvt_test_script_dialog(ADVANCED_LOGIC_DIALOG, XvtDlgScript().Press(3));
  EXPECT_EQ(AdvancedLogicDialog(win, 0), 1);
  EXPECT_EQ(count(), 0);
}

// The viewer's cells scroll under the header strips: 40-pixel lines, pages
// of the view less 40 across and less 100 down, kept inside the content.
TEST_F(AdvancedLogicTest, ViewerGridScrolls) {
  const int i = Logic("JK Flip-Flop.tbl", 200, 200);
  ws.popupPart = i;
  OpenLogicTableWindow(win);
  ASSERT_NE(P(i).window, nullptr);
  WINDOW grid = LogicViewerGrid(P(i).window);
  ASSERT_NE(grid, nullptr);
  const int w = xvt_sbar_get_proportion(grid, HSCROLL), h = xvt_sbar_get_proportion(grid, VSCROLL);
  ASSERT_GT(w, 100);
  ASSERT_GT(h, 100);
  auto scroll = [&](EVENT_TYPE type, SCROLL_CONTROL what, int pos = 0) {
    EVENT ev;
    ev.type = type;
    ev.v.scroll.what = what;
    ev.v.scroll.pos = pos;
    xvt_win_dispatch_event(grid, &ev);
    return xvt_sbar_get_pos(grid, type == E_HSCROLL ? HSCROLL : VSCROLL);
  };
  EXPECT_EQ(scroll(E_VSCROLL, SC_LINE_UP), 0);
  EXPECT_EQ(scroll(E_VSCROLL, SC_LINE_DOWN), 40);
  EXPECT_EQ(scroll(E_VSCROLL, SC_PAGE_DOWN), 40 + h - 100);
  EXPECT_EQ(scroll(E_VSCROLL, SC_THUMB, 5000), 50 * 17 - h);
  EXPECT_EQ(scroll(E_HSCROLL, SC_PAGE_DOWN), w - 40);
  EXPECT_EQ(scroll(E_HSCROLL, SC_THUMBTRACK, 5000), 33 * 50 - w);
  EXPECT_EQ(scroll(E_HSCROLL, SC_PAGE_UP), 33 * 50 - 2 * w + 40);
  xvt_vobj_destroy(P(i).window);
}

TEST_F(AdvancedLogicTest, EditorKeysSaveAndCancel) {
  // A new table: "H" three times on an empty cell of an empty column.
  xvt_test_script_dialog(LOGIC_TABLE_EDITOR, XvtDlgScript()
                                                 .Key(K_ENTER)      // the whole first column
                                                 .Text(31, "In")    // its pin name
                                                 .Key(K_DOWN)       // row 0, column 0
                                                 .Key('H')          // input High
                                                 .Key(K_RIGHT)
                                                 .Key('H')
                                                 .Key('H')          // output High
                                                 .Key('/')          // refused: the column has an output
                                                 .Text(41, "Mine")
                                                 .Press(1));
  xvt_test_script_dialog(NAME_PROMPT_RESOURCE, XvtDlgScript().Text(32, "mine").Press(1));
  char name[256] = {};
  ASSERT_TRUE(OpenLogicTableEditor(name, sizeof name, false));
  EXPECT_STREQ(name, "mine.tbl");
  EXPECT_EQ(ReadAll(Tables() / "mine.tbl"), "2\t1\tMine\nIn\t\t\nL\tL\t\nHX0\tXH0\n\n");
  // Cancel changes nothing.
  xvt_test_script_dialog(LOGIC_TABLE_EDITOR, XvtDlgScript().Key(K_ENTER).Key(K_DOWN).Key(' ').Press(2));
  EXPECT_FALSE(OpenLogicTableEditor(name, sizeof name, true));
  EXPECT_EQ(ReadAll(Tables() / "mine.tbl"), "2\t1\tMine\nIn\t\t\nL\tL\t\nHX0\tXH0\n\n");
  // Editing in place saves under the same name without asking; the third
  // "H" on the output column moves the level back to the input side.
  xvt_test_script_dialog(LOGIC_TABLE_EDITOR,
                         XvtDlgScript().Key(K_ENTER).Key(K_DOWN).Key(K_RIGHT).Key('H').Press(1));
  ASSERT_TRUE(OpenLogicTableEditor(name, sizeof name, true));
  EXPECT_EQ(ReadAll(Tables() / "mine.tbl"), "2\t1\tMine\nIn\t\t\nL\tL\t\nHX0\tHX0\n\n");
  // An empty table is not saved and the editor stays open until Cancel.
  xvt_test_script_dialog(LOGIC_TABLE_EDITOR, XvtDlgScript().Press(1).Press(2));
  char fresh[256] = {};
  EXPECT_FALSE(OpenLogicTableEditor(fresh, sizeof fresh, false));
  EXPECT_NE(xvt_test_last_message(XVT_MSG_NOTE).find("nothing to save"), std::string::npos);
}

// A table named by the part is read beneath the Tables folder, never
// through a link planted there.
TEST_F(AdvancedLogicTest, TablesAreNotReadThroughAPlantedLink) {
  vxtest::PlantedLinks links(Tables(), "far.tbl", ReadAll(Tables() / "JK Flip-Flop.tbl"), "direct.tbl");
  struct Case {
    const char* name;
    bool read;
  } cases[] = {{"plain.tbl", true}, {"linked/far.tbl", false}, {"direct.tbl", false}};
  for (const Case& c : cases) {
    LogicTable t;
    ClearLogicTableRecord(&t);
    EXPECT_EQ(ReadLogicTable(c.name, &t), c.read) << c.name;
  }
  ScanLogicTables(true);
  EXPECT_NE(FindLogicTable("plain.tbl"), nullptr);
  EXPECT_EQ(FindLogicTable("direct.tbl"), nullptr);
}

}  // namespace
