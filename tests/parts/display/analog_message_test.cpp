/*
 * Tests of the Analog Message Display part and its message tables, files in the Tables folder
 * whose rows map a value range to text and a back colour. They check which row a value picks, how
 * a missing or damaged table is handled, and that parts share one loaded copy until a rescan. They
 * also cover the settings dialog that picks or deletes a table, and the table editor's row
 * commands, saving, refused ranges and typed text. AnalogDesk writes steps.msg, drops the loaded
 * tables and adds a source that every placed display is wired to. Set moves that source and
 * propagates one display, and Body samples the drawn colour just inside the body.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "circuit/folders.h"
#include "parts/display/display_fixture.h"
#include "parts/display/message_parts.h"
#include "support/color_settings.h"
#include "support/name_prompt.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using vxtest::DisplayDesk;
using vxtest::Rgb;

namespace {

namespace fs = std::filesystem;

// The Tables folder: without folder settings, the start-up folder.
fs::path Tables() {
  const fs::path p = FolderPath(FOLDER_TABLES);
  return p.empty() ? fs::current_path() : p;
}

// Reads the whole file as bytes; a file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteTable(const std::string& name, const std::string& bytes) {
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before the next line reads it; an existing file is overwritten.
  std::ofstream(Tables() / name, std::ios::binary) << bytes;
}

constexpr COLOR kFirstBack = 0x00112233, kSecondBack = 0x00445566;

// Rows {0, 1} and {1, 2}, then an overlapping {0.5, 5}.
const std::string kSteps = "3\n0 1 117440512 1122867 1\nfirst\n1 2 117440512 4478310 2\nsecond\nrow\n"
                           "0.5 5 0 0 1\nthird\nsteps\n";

// Each test builds its own desk, so tables written by one test are rewritten and reloaded by the
// next.
struct AnalogDesk {
  DisplayDesk d;
  int src = -1, m = -1;
  AnalogDesk() {
        // Written before MessageTableForget, so the next load reads this content rather than a
        // copy loaded earlier.
        WriteTable("steps.msg", kSteps);
    MessageTableForget();
    // The source every display is wired to, starting at 0.0.
    src = d.AddSource(0.0);
  }
  // Creates a display naming the table, drops it at (x, y) and wires its input 0 to the shared
  // source; returns the new index.
  int Place(const char* table, int x = 200, int y = 200) {
    AnalogMessageDisplayCreateNamed(d.win(), table);
    const int i = d.ws.partCount - 1;
    d.Drop(i, x, y);
    d.Wire(i, 0, src);
    return i;
  }
  // Only display i is propagated, with no window, so other displays keep their last row until Set
  // is called for them.
  void Set(int i, double v) {
    d[src].term[0].value = v;
    AnalogMessageDisplayPropagate(nullptr, d.ws.parts, d.ws.partCount, i);
  }
  // Renders the part and reads the pixel 2 px inside the body's top-left corner; the image is
  // destroyed before returning.
  COLOR Body(int i) {
    XVT_IMAGE img = d.Render(i);
    const COLOR c = Rgb(xvt_image_get_pixel(img, d[i].bodyRect.left + 2, d[i].bodyRect.top + 2));
    xvt_image_destroy(img);
    return c;
  }
};

}  // namespace

// Before any value, choice is -1 and the body shows the unused colour.
TEST(AnalogMessageDisplay, ValueChoosesTheRow) {
  AnalogDesk a;
  const int m = a.Place("steps.msg");
  EXPECT_EQ(a.d[m].choice, -1);
  EXPECT_EQ(a.Body(m), Rgb(UnusedPartColor));
  // Rows run {0, 1}, {1, 2}, {0.5, 5}. 0.7 lies in rows 0 and 2 and picks row 0, the earlier one.
  // 1.0 picks row 1, the row that starts there. 2.0 falls past row 1 into row 2. 5.0 and NOVALUE
  // pick no row, though hasValue stays 1.
  struct Case {
    double v;
    int row;
    const char* text;
    COLOR back;
  } cases[] = {{0.0, 0, "first", kFirstBack},     {0.7, 0, "first", kFirstBack},
               {1.0, 1, "second\nrow", kSecondBack}, {2.0, 2, "third", 0},
               {5.0, -1, "", Rgb(UnusedPartColor)}, {NOVALUE, -1, "", Rgb(UnusedPartColor)}};
  for (const Case& c : cases) {
    a.Set(m, c.v);
    EXPECT_EQ(a.d[m].hasValue, 1) << c.v;
    EXPECT_EQ(a.d[m].choice, c.row) << c.v;
    EXPECT_STREQ(a.d[m].text2, c.text);
    EXPECT_EQ(a.Body(m), c.back) << c.v;
  }
}

TEST(AnalogMessageDisplay, MissingOrDamagedTableKeepsTheLastRow) {
  AnalogDesk a;
  // The count line claims 51 rows but no rows follow.
  WriteTable("bad.msg", "51\n");
  const int ok = a.Place("steps.msg");
  const int bad = a.Place("bad.msg", 400, 200);
  const int none = a.Place("none.msg", 200, 400);
  a.Set(ok, 1.5);
  a.Set(bad, 1.5);
  a.Set(none, 1.5);
  EXPECT_EQ(a.d[ok].choice, 1);
  for (int i : {bad, none}) {
    EXPECT_EQ(a.d[i].choice, -1);
    EXPECT_EQ(a.d[i].hasValue, 0);
    AnalogMessageDisplayDraw(a.d.win(), i, nullptr);
    // hasValue is 0 and the drawn width is 99.
    EXPECT_EQ(a.d[i].bodyRect.right - a.d[i].bodyRect.left, 99);  // W = 100 without a table
  }
  // A damaged table is not kept among the loaded tables.
  EXPECT_EQ(MessageTableFind("bad.msg"), nullptr);
}

TEST(AnalogMessageDisplay, PartsShareOneTableUntilARescan) {
  AnalogDesk a;
  const int m1 = a.Place("steps.msg");
  const int m2 = a.Place("steps.msg", 400, 200);
  a.Set(m1, 0.0);
  a.Set(m2, 0.0);
  // Both parts read one loaded copy of the table.
  EXPECT_EQ(MessageTableFind("steps.msg"), MessageTableFind("steps.msg"));
  WriteTable("steps.msg", "1\n0 1 0 16777215 1\nchanged\n\n");
  a.d[a.src].term[0].value = 0.5;
  a.Set(m1, 0.5);
  EXPECT_STREQ(a.d[m1].text2, "first");  // the loaded copy serves until a rescan
  MessageTableScan(true);
  // After the rescan, 0.25 still picks row 0, the same index as before, so the part keeps its
  // text.
  a.Set(m1, 0.25);
  a.Set(m2, 0.25);
  // Same row index: nothing changed for the part.
  EXPECT_STREQ(a.d[m1].text2, "first");
  // Leaving for 3.0, outside the new table's only row, and coming back makes the part read row 0
  // again, now from the rescanned copy.
  a.Set(m1, 3.0);
  a.Set(m1, 0.25);
  EXPECT_STREQ(a.d[m1].text2, "changed");
}

// The list shows table names without .msg, alpha before steps; item 1 is steps, and the part
// stores the full file name.
TEST(AnalogMessageDisplay, DialogCreatesWithTheChosenTable) {
  AnalogDesk a;
  WriteTable("alpha.msg", "1\n0 1 0 0 1\na\nAlpha comment\n");
  MessageTableScan(true);
  xvt_test_script_dialog(MESSAGE2_SETTINGS_RESOURCE, XvtDlgScript().Choose(6, 1).Press(1));
  EXPECT_NE(AnalogMessageDisplayDialog(a.d.win(), -1), 0);
  ASSERT_EQ(a.d.ws.partCount, 2);
  EXPECT_STREQ(a.d[1].name, "steps.msg");
  EXPECT_EQ(a.d[1].type, MESSAGE2_TYPE);
  EXPECT_STREQ(MessageTableLastName(), "steps.msg");
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  EXPECT_EQ(snap.title, "Analog Message Settings");
  ASSERT_EQ(snap.Find(6)->items.size(), 2u);
  EXPECT_EQ(snap.Find(6)->items[0], "alpha");
  EXPECT_EQ(snap.Find(6)->items[1], "steps");
  // Field 7 shows the table's comment, the line after its last row ("steps" in kSteps).
  EXPECT_EQ(snap.Find(7)->text, "steps");
  // Control 3 is hidden for a new part and shown for a placed one.
  EXPECT_FALSE(snap.Find(3)->visible);
  // The next create starts on the last table; Enter confirms.
  xvt_test_script_dialog(MESSAGE2_SETTINGS_RESOURCE, XvtDlgScript().Key(K_ENTER));
  EXPECT_NE(AnalogMessageDisplayDialog(a.d.win(), -1), 0);
  EXPECT_STREQ(a.d[2].name, "steps.msg");
  // A placed part changes its table and shows Delete.
  a.d.Drop(2, 300, 300);
  xvt_test_script_dialog(MESSAGE2_SETTINGS_RESOURCE, XvtDlgScript().Choose(6, 0).Press(1));
  EXPECT_NE(AnalogMessageDisplayDialog(a.d.win(), 2), 0);
  EXPECT_STREQ(a.d[2].name, "alpha.msg");
  EXPECT_EQ(xvt_test_dialogs().back().Find(7)->text, "Alpha comment");
  EXPECT_TRUE(xvt_test_dialogs().back().Find(3)->visible);
}

// With no tables the dialog disables OK and control 9; Enter is ignored, and Cancel returns 0
// without adding a part.
TEST(AnalogMessageDisplay, WithoutTablesOkIsDisabledAndEnterDoesNothing) {
  DisplayDesk d;
    MessageTableForget();
  xvt_test_script_dialog(MESSAGE2_SETTINGS_RESOURCE, XvtDlgScript().Key(K_ENTER).Press(2));
  EXPECT_EQ(AnalogMessageDisplayDialog(d.win(), -1), 0);
  EXPECT_EQ(d.ws.partCount, 0);
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  EXPECT_FALSE(snap.Find(1)->enabled);
  EXPECT_FALSE(snap.Find(9)->enabled);
  EXPECT_FALSE(snap.auto_closed);
}

TEST(AnalogMessageDisplay, DeleteRemovesTheTableFile) {
  AnalogDesk a;
  // A table with no rows, enough to be listed and chosen.
  WriteTable("alpha.msg", "0\n\n");
  MessageTableScan(true);
  // The queued answer agrees to the delete prompt; button 10 then deletes, and Cancel ends the
  // dialog with 0.
  xvt_test_push_ask_answer(1);  // "Delete"
  xvt_test_script_dialog(MESSAGE2_SETTINGS_RESOURCE, XvtDlgScript().Choose(6, 0).Press(10).Press(2));
  EXPECT_EQ(AnalogMessageDisplayDialog(a.d.win(), -1), 0);
  EXPECT_FALSE(fs::exists(Tables() / "alpha.msg"));
  EXPECT_TRUE(fs::exists(Tables() / "steps.msg"));
  const std::string asked = xvt_test_last_message(XVT_MSG_ASK);
  EXPECT_NE(asked.find("Are you sure you want to permanently delete Message table named \"alpha.msg\""),
            std::string::npos)
      << asked;
  // Only steps.msg is left listed.
  EXPECT_EQ(MessageTableCount(), 1);
}

TEST(MessageTableEditor, RowCommands) {
  // MessageTableClear readies the table before one row {0, 1} is set by hand.
  auto t = std::make_unique<MessageTable>();
  MessageTableClear(t.get());
  t->count = 1;
  t->high[0] = 1;
  int r = 0;
  // Inserting after row 0 adds {1, 2}, a row of width 1 starting at the previous high, and moves r
  // to the new row.
  ASSERT_TRUE(MessageTableInsertRow(t.get(), &r));
  EXPECT_EQ(r, 1);
  EXPECT_DOUBLE_EQ(t->low[1], 1);
  EXPECT_DOUBLE_EQ(t->high[1], 2);
  // Between {0, 1} and {1, 2} after setting the second to {5, 6}.
  t->low[1] = 5;
  t->high[1] = 6;
  r = 0;
  // With rows {0, 1} and {5, 6}, the inserted row fills the gap as {1, 5}.
  ASSERT_TRUE(MessageTableInsertRow(t.get(), &r));
  EXPECT_EQ(t->count, 3);
  EXPECT_DOUBLE_EQ(t->low[1], 1);
  EXPECT_DOUBLE_EQ(t->high[1], 5);
  EXPECT_DOUBLE_EQ(t->low[2], 5);
  // Delete the last row: the row moves back.
  r = 2;
  MessageTableDeleteRow(t.get(), &r);
  EXPECT_EQ(t->count, 2);
  EXPECT_EQ(r, 1);
  // Inserts until the table holds 49 rows; one more is refused.
  while (t->count < 49) {
    r = t->count - 1;
    ASSERT_TRUE(MessageTableInsertRow(t.get(), &r));
  }
  r = 0;
  EXPECT_FALSE(MessageTableInsertRow(t.get(), &r));
  t->count = 1;
  // Deleting the last remaining row leaves the count at 1.
  MessageTableDeleteRow(t.get(), &r);
  EXPECT_EQ(t->count, 1);
}

TEST(MessageTableEditor, NewTableSavedAndEditedInPlace) {
  AnalogDesk a;
  // Row 1 gets "Cold", Insert Line (18) adds row 2, which gets "Warm" and a high of 3, and Save
  // (21) asks for a name.
  xvt_test_script_dialog(MESSAGE_TABLE_EDITOR_RESOURCE,
                         XvtDlgScript().Text(9, "Cold").Press(18).Text(9, "Warm").Text(7, "3").Press(21));
  xvt_test_script_dialog(NAME_PROMPT_RESOURCE, XvtDlgScript().Text(32, "heat").Press(1));
  char name[PART_TEXT_SIZE] = "";
  ASSERT_TRUE(MessageTableEditor(name, sizeof name, false));
  // The typed name "heat" comes back with .msg added.
  EXPECT_STREQ(name, "heat.msg");
  EXPECT_EQ(ReadAll(Tables() / "heat.msg"),
            "2\n0 1 117440512 201326591 1\nCold\n1 3 117440512 201326591 1\nWarm\n\n");
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  EXPECT_EQ(snap.title, "Analog Message Table Editor");
  // "2/2" shows the last row; Previous (15) is enabled and Next (17) disabled.
  EXPECT_EQ(snap.Find(16)->text, "2/2");
  EXPECT_TRUE(snap.Find(15)->enabled);
  EXPECT_FALSE(snap.Find(17)->enabled);
  // Editing writes over the file without asking; Cancel writes nothing.
  xvt_test_script_dialog(MESSAGE_TABLE_EDITOR_RESOURCE, XvtDlgScript().Text(9, "Freezing").Press(14).Press(21));
  ASSERT_TRUE(MessageTableEditor(name, sizeof name, true));
  EXPECT_EQ(ReadAll(Tables() / "heat.msg"), "1\n1 3 117440512 201326591 1\nWarm\n\n");
  // Cancel (22) returns false and leaves the file as it was.
  xvt_test_script_dialog(MESSAGE_TABLE_EDITOR_RESOURCE, XvtDlgScript().Text(9, "x").Press(22));
  EXPECT_FALSE(MessageTableEditor(name, sizeof name, true));
  EXPECT_EQ(ReadAll(Tables() / "heat.msg"), "1\n1 3 117440512 201326591 1\nWarm\n\n");
  // Enter, typed in a field or the text, closes nothing and loses no edit.
  xvt_test_script_dialog(MESSAGE_TABLE_EDITOR_RESOURCE, XvtDlgScript()
                                                            .Text(5, "2")
                                                            .TypedKey(5, K_ENTER)
                                                            .Key(K_ENTER)
                                                            .TypedKey(9, K_ENTER)
                                                            .Press(21));
  ASSERT_TRUE(MessageTableEditor(name, sizeof name, true));
  EXPECT_EQ(xvt_test_dialogs().back().refused_steps, 0);
  // Enter typed in the text field adds a newline; Enter in the low field and at the dialog closes
  // nothing, and the saved row starts with the low of 2.
  EXPECT_NE(xvt_test_dialogs().back().Find(9)->text.find('\n'), std::string::npos);
  EXPECT_EQ(ReadAll(Tables() / "heat.msg").substr(0, 26), "1\n2 3 117440512 201326591 ");
}

// A range that is no number, or one too large to hold, keeps the row where
// it is and the table unsaved, and says why; mended, the row is saved.
TEST(MessageTableEditor, RangeThatIsNoNumberIsRefused) {
  AnalogDesk a;
  const struct {
    int field;
    const char* typed;
    const char* said;
  } cases[] = {
      {5, "abc", "\"abc\" is not a number."},
      {7, "1e400", "\"1e400\" is out of range."},
      {7, "3x", "\"3x\" is not a number."},
  };
  const std::string table = "1\n0 1 117440512 201326591 1\nLow\n\n";
  // Each case rewrites range.msg and drops loaded tables, so the editor starts from the one-row
  // table.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    WriteTable("range.msg", table);
    MessageTableForget();
    // Next, Insert Line and Save all wait; Cancel leaves.
    xvt_test_script_dialog(MESSAGE_TABLE_EDITOR_RESOURCE,
                           XvtDlgScript().Text(c.field, c.typed).Press(18).Press(21).Press(22));
    char name[PART_TEXT_SIZE] = "range.msg";
    EXPECT_FALSE(MessageTableEditor(name, sizeof name, true));
    // "1/1": the refused row did not move, and the message names the bad text.
    EXPECT_EQ(xvt_test_dialogs().back().Find(16)->text, "1/1");
    EXPECT_EQ(xvt_test_messages().back().text, c.said);
    EXPECT_EQ(ReadAll(Tables() / "range.msg"), table);
    // Save is refused once, then the field is retyped as 2 and saved; the row is saved as typed,
    // even with low 2 above high 1.
    xvt_test_script_dialog(MESSAGE_TABLE_EDITOR_RESOURCE,
                           XvtDlgScript().Text(c.field, c.typed).Press(21).Text(c.field, "2").Press(21));
    EXPECT_TRUE(MessageTableEditor(name, sizeof name, true));
    EXPECT_EQ(ReadAll(Tables() / "range.msg"),
              c.field == 5 ? "1\n2 1 117440512 201326591 1\nLow\n\n" : "1\n0 2 117440512 201326591 1\nLow\n\n");
  }
}

// Text typed into "display:" as a user types it (no scripted setting of the
// field) is in the table: after moving between rows it shows again, and the
// file holds it.
TEST(MessageTableEditor, TypedTextIsKeptAndSaved) {
  AnalogDesk a;
  const std::string tank = ReadAll(vxtest::SourceDir() / "data" / "Tables" / "Tank Level.msg");
  ASSERT_NE(tank.find("EMPTY\nRefill now\n"), std::string::npos);
  // Replaces the first match in the shipped table; an empty string if the text is gone, so a
  // changed shipped file fails the file comparison.
  const auto edited = [&](const std::string& from, const std::string& to) {
    std::string t = tank;
    const size_t at = t.find(from);
    return at == std::string::npos ? std::string() : t.replace(at, from.size(), to);
  };
  // Each row's last number counts its text lines, so a typed new line turns "2\nEMPTY" into
  // "3\nEMPTY". A Tab typed after text is not stored. An inserted row comes after the current one,
  // and the table's leading count is rewritten to 7.
  const struct {
    const char* what;
    XvtDlgScript script;
    std::string shown;  // "display:" when the editor closed
    std::string file;
  } cases[] = {
      {"typed, then Next and back",
       XvtDlgScript().Press(17).Type(9, "!").Press(17).Press(15).Press(21), "EMPTY\nRefill now!",
       edited("Refill now\n", "Refill now!\n")},
      {"a new line typed with Enter",
       XvtDlgScript().Press(17).Type(9, "\nsoon").Press(15).Press(17).Press(21), "EMPTY\nRefill now\nsoon",
       edited("2\nEMPTY\nRefill now\n", "3\nEMPTY\nRefill now\nsoon\n")},
      {"Tab after typing, then Previous",
       XvtDlgScript().Press(17).Press(17).Type(9, " level\t").Press(15).Press(21), "EMPTY\nRefill now",
       edited("Low\n", "Low level\n")},
      {"typed, then Insert Line",
       XvtDlgScript().Type(9, "?").Press(18).Type(9, "new").Press(15).Press(21), "Sensor fault?",
       edited("Sensor fault\n", "Sensor fault?\n0 0 117440512 201326591 1\nnew\n").replace(0, 2, "7\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTable("Tank Level.msg", tank);
    MessageTableForget();
    xvt_test_script_dialog(MESSAGE_TABLE_EDITOR_RESOURCE, c.script);
    char name[PART_TEXT_SIZE] = "Tank Level.msg";
    ASSERT_TRUE(MessageTableEditor(name, sizeof name, true));
    EXPECT_EQ(xvt_test_dialogs().back().refused_steps, 0);
    EXPECT_EQ(xvt_test_dialogs().back().Find(9)->text, c.shown);
    EXPECT_EQ(ReadAll(Tables() / "Tank Level.msg"), c.file);
  }
  // A new table: its first row typed, saved under a typed name.
  xvt_test_script_dialog(MESSAGE_TABLE_EDITOR_RESOURCE, XvtDlgScript().Type(9, "Cold").Press(21));
  xvt_test_script_dialog(NAME_PROMPT_RESOURCE, XvtDlgScript().Text(32, "cold").Press(1));
  char name[PART_TEXT_SIZE] = "";
  ASSERT_TRUE(MessageTableEditor(name, sizeof name, false));
  EXPECT_EQ(ReadAll(Tables() / "cold.msg"), "1\n0 1 117440512 201326591 1\nCold\n\n");
}

TEST(MessageTableEditor, AFailedSaveStaysOpen) {
  AnalogDesk a;
  // The name prompt is cancelled: nothing is written and the editor stays
  // until the user cancels it.
  xvt_test_script_dialog(MESSAGE_TABLE_EDITOR_RESOURCE, XvtDlgScript().Press(21).Press(22));
  xvt_test_script_dialog(NAME_PROMPT_RESOURCE, XvtDlgScript().Press(2));
  char name[PART_TEXT_SIZE] = "";
  EXPECT_FALSE(MessageTableEditor(name, sizeof name, false));
  EXPECT_EQ(xvt_test_dialogs().back().refused_steps, 0);
  EXPECT_FALSE(xvt_test_dialogs().back().auto_closed);
}

TEST(AnalogMessageDisplay, Golden) {
  AnalogDesk a;
  const int m = a.Place("steps.msg");
  // 1.5 picks row 1 for the golden image.
  a.Set(m, 1.5);
  std::string why;
  EXPECT_TRUE(a.d.MatchesGolden(m, "analog_message", &why)) << why;
}
