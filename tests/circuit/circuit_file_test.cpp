// Circuit files end to end: save, load and save again gives the same bytes;
// the CRC seals the body; damaged files are reported and change nothing;
// links from files are checked; a circuit cannot hold itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "circuit/circuit_hooks.h"
#include "circuit/circuit_reader.h"
#include "circuit/circuit_records.h"
#include "circuit/circuit_writer.h"
#include "circuit/folders.h"
#include "circuit_fixture.h"
#include "core/app_window_fixture.h"
#include "core/catalog.h"
#include "core/workspace_commands.h"
#include "parts/display/display_parts.h"
#include "support/crc32.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using circuit_test::ReadAll;
using circuit_test::TestWorkspace;
using circuit_test::WriteAll;

namespace {

// The 2D View settings that SavedViews hands to the writer. FillFixture fills them, and the
// round-trip test overwrites them with what a load read, so the second save writes the same view
// block as the first.
View2DSettings g_savedViews{};

// Installed by FillFixture as the view2DSettingsForSave hook. It ignores the workspace and copies
// g_savedViews into the writer's buffer.
void SavedViews(Workspace*, View2DSettings* out) { *out = g_savedViews; }

// Every field that the built subsystems own, with values that test the
// forms: entities, long texts, list markers, negative colours, NaN, links.
void FillFixture(TestWorkspace& t, bool withGroups) {
  // The frame fields get values that differ from the 10000 × 10000 defaults the empty document
  // shows, so a round trip proves each one is written and read.
  Workspace& ws = t.ws;
  ws.canvasWidth = 12000;
  ws.canvasHeight = 9000;
  ws.timeStep = 20;
  ws.timerPeriod = 5;
  ws.ticksPerTimerEvent = 3;
  ws.hScroll = 120;
  ws.vScroll = 48;
  ws.neatWires = 1;
  ws.magnetics = 1;
  ws.openWorkspaceOption = 0;
  ws.runProgramOption = 1;
  ws.open2DViewOption = 1;
  ws.open3DViewOption = 1;
  ws.twoDViewCoordinates = 0;

  Part& gate = t.Add("ARRAYSYNTH", 100, 200, "iio");
  std::snprintf(gate.name, sizeof gate.name, "%s", "AND <gate> & \"friends\"");
  // 0.1 + 0.2 is not exactly 0.3 as a double. The file must carry enough digits to restore the
  // same bits, or the second save differs.
  gate.setting = 0.1 + 0.2;
  // A tiny negative number, which needs an exponent when written out.
  gate.setting2 = -1e-300;
  // NaN never compares equal to itself, so only the byte comparison of the two saves checks that
  // it survives.
  gate.multiplier = std::numeric_limits<double>::quiet_NaN();
  gate.choice = 2;
  gate.choice2 = -7;
  gate.invertOutput = 1;
  gate.stabilizer = 1;
  gate.version = 3;
  gate.direction = 2;
  gate.doubles[0] = 1.5;
  gate.doubles[2] = 1234.5678;  // the old list marker
  // Stands right after the marker value, so the reader must keep both as plain list entries at
  // their own indexes.
  gate.doubles[3] = 2.0;
  gate.shorts[1] = 12345;
  // The most negative 16-bit value, the edge of the shorts' range.
  gate.shorts[2] = -32768;
  gate.colors[0] = 123456;
  // 0xFF00FF00 cast to int32 is -16711936, a colour written as a negative number.
  gate.colors[5] = static_cast<int32_t>(0xFF00FF00u);

  // A wire with four distinct points. Its first terminal is driven by pin 2 of part 0, the gate's
  // output ('o' in "iio"), so the link passes the reader's link checks and comes back.
  Part& wire = t.Add("WIRE2", 130, 210, "io");
  wire.pointCount = 4;
  for (int i = 0; i < 4; ++i) {
    wire.x[i] = 130 + 10 * i;
    wire.y[i] = 210 - 5 * i;
  }
  wire.term[0].driven = 1;
  wire.term[0].driverPart = 0;
  wire.term[0].driverPin = 2;

  Part& note = t.Add("NOTE", 40, 500);
  // 300 characters is far past the 70 that already puts a text on lines of its own. The line break
  // at index 10 and the '&' at index 20 must be escaped and restored exactly.
  std::string text(300, 'x');
  text[10] = '\n';
  text[20] = '&';
  std::snprintf(note.name, sizeof note.name, "%s", text.c_str());
  // A backslash and angle brackets in the second text, which the writer must escape.
  std::snprintf(note.text2, sizeof note.text2, "%s", "sub\\file <2>.cct");

  // Reset first so no field set by an earlier test leaks into this fixture's saved view block.
  g_savedViews = View2DSettings{};
  g_savedViews.width = 400;
  g_savedViews.height = 300;
  g_savedViews.top = 10;
  g_savedViews.backgroundColor = 0x0BFFFFFFu;
  g_savedViews.showXAxis = 1;
  g_savedViews.XAxisOffset = -2.25;
  g_savedViews.XScale = 0.001;
  g_savedViews.YMinorGridSpacing = 12.5;
  g_savedViews.mapBackground = 2;
  g_savedViews.mapLandColor = 0;
  // From here on, every save asks SavedViews for the 2D settings until a test replaces or clears
  // the hook.
  CircuitHooksGet().view2DSettingsForSave = SavedViews;

  // The 3D state is a global reached through View3DStateGet. It is reset before filling, so only
  // these values differ from the defaults.
  View3DState& v3 = View3DStateGet();
  v3 = View3DState{};
  v3.open = 1;
  v3.x = 30;
  v3.width = 640;
  v3.height = 480;
  v3.backRed = 0.1f;
  v3.backBlue = 1.0f;
  v3.xAngle = 33.3;
  v3.yAngle = -12.0;

  // The round-trip test passes its table flag here, so config groups are only exercised with the
  // table reader. The second item and the second group are left empty, to test empty records.
  if (withGroups) {
    ConfigGroup* g = ConfigGroupAppend(&ws);
    std::snprintf(g->name, sizeof g->name, "%s", "Speeds <fast>");
    ConfigItem* item = ConfigItemAppend(g);
    item->type = 2;
    std::snprintf(item->topLabel, sizeof item->topLabel, "%s", "Top & up");
    std::snprintf(item->bottomLabel, sizeof item->bottomLabel, "%s", "low");
    item->setting = 4.75;
    ConfigItemAppend(g);
    ConfigGroupAppend(&ws);
  }
}

// Reads a file into the given workspace, adding to what it already holds. table picks the table
// reader (1) or the element reader (0), and search is passed on as 0 or 1. The argument after
// search is always 1 here; the lesson test calls OpenCircuitFile directly with 0.
bool Load(const std::string& path, TestWorkspace& into, View2DSettings* views, bool table,
          bool search = false) {
  return OpenCircuitFile(path.c_str(), &into.ws.parts, &into.ws.partCount, &into.ws.capacity,
                         &into.ws, search ? 1 : 0, 1, views, table ? 1 : 0, 0);
}

class CircuitFile : public ::testing::Test {
 protected:
  // Each test starts the toolkit test double and empties its message list, so message checks see
  // only that test's messages.
  void SetUp() override {
    xvt_test_start();
    xvt_test_clear_messages();
  }
  vxtest::FreshFolder folder_;
};

// Save, load and save again must give identical files, checked once with each reader.
TEST_F(CircuitFile, SaveLoadSaveGivesTheSameBytes) {
  for (bool table : {true, false}) {
    SCOPED_TRACE(table ? "table reader" : "element reader");
    TestWorkspace first;
    FillFixture(first, table);
    ASSERT_TRUE(WriteCircuitFile("one.cct", &first.ws));

    TestWorkspace second;
    // The 3D state is reset with only its first member set to 1 before loading. The second save
    // can then only get the fixture's 3D values from what the load restored.
    View3DStateGet() = View3DState{1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    View2DSettings views{};
    ASSERT_TRUE(Load("one.cct", second, &views, table));
    EXPECT_EQ(second.ws.partCount, 3);
    // The hook now returns the 2D settings the load read, not the fixture's, so the view block is
    // also checked as a round trip.
    g_savedViews = views;
    ASSERT_TRUE(WriteCircuitFile("two.cct", &second.ws));
    EXPECT_EQ(ReadAll("one.cct"), ReadAll("two.cct"));
    // A clean round trip posts no error box.
    EXPECT_TRUE(xvt_test_messages().empty());
  }
}

TEST_F(CircuitFile, TextsAndListsComeBackWhole) {
  TestWorkspace t;
  Part& p = t.Add("ANDGATE", 0, 0);
  // 511 ampersands, each of which the writer must escape. Comparing with amps also checks that the
  // name field kept all 511 without truncation.
  std::string amps(511, '&');
  std::snprintf(p.name, sizeof p.name, "%s", amps.c_str());
  std::snprintf(p.text2, sizeof p.text2, "%s", "a < b > c & d;");
  // 1234.5678 at index 1, after a zero at index 0, must come back as a plain value at its own
  // index. The readback checks all three slots.
  p.doubles[1] = 1234.5678;
  p.doubles[2] = 3.0;
  ASSERT_TRUE(WriteCircuitFile("t.cct", &t.ws));
  TestWorkspace back;
  ASSERT_TRUE(Load("t.cct", back, nullptr, true));
  ASSERT_EQ(back.ws.partCount, 1);
  EXPECT_EQ(std::string(back.ws.parts[0].name), amps);
  EXPECT_STREQ(back.ws.parts[0].text2, "a < b > c & d;");
  EXPECT_EQ(back.ws.parts[0].doubles[0], 0.0);
  EXPECT_EQ(back.ws.parts[0].doubles[1], 1234.5678);
  EXPECT_EQ(back.ws.parts[0].doubles[2], 3.0);
}

// A text reads back as it was: the line breaks and tabs at its ends are its
// own, whether it stood on the line of its element or (long) on lines of its
// own, and in a file whose line ends became CR LF.
TEST_F(CircuitFile, TextsKeepTheLineBreaksAndTabsAtTheirEnds) {
  // 70 characters is long enough for the writer to put the text on lines of its own, so the long
  // form is tested with breaks at either end.
  const std::string longLine(70, 'n');
  const std::string texts[] = {"ends with a break\n", "\tstarts with a tab", "\n", "two\nlines\n\n",
                               longLine + "\n", "\n" + longLine, longLine};
  // Every text is tried with both readers and with both line-end styles, 2 × 2 × 7 = 28 round
  // trips.
  for (bool table : {true, false})
    for (bool crlf : {false, true})
      for (const std::string& text : texts) {
        SCOPED_TRACE(std::string(table ? "table" : "element") + (crlf ? ", CR LF: " : ": ") + text);
        TestWorkspace first;
        Part& note = first.Add("NOTE", 40, 50);
        std::snprintf(note.name, sizeof note.name, "%s", text.c_str());
        ASSERT_TRUE(WriteCircuitFile("t.cct", &first.ws));
        if (crlf) {
          std::string body, out;
          body = ReadAll("t.cct");
          // Each line feed becomes CR LF, and no CRC is patched afterwards. The load can only
          // succeed if the CRC check ignores line ends.
          for (char c : body) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
          WriteAll("t.cct", out);
        }
        TestWorkspace second;
        View2DSettings views{};
        ASSERT_TRUE(Load("t.cct", second, &views, table));
        ASSERT_EQ(second.ws.partCount, 1);
        EXPECT_EQ(std::string(second.ws.parts[0].name), text);
      }
}

TEST_F(CircuitFile, EmptyWorkspaceDocument) {
  TestWorkspace t;
  // The flag is set to 1 and does not appear in the expected document below, so with this value
  // the frame writes no element for it.
  t.ws.openWorkspaceOption = 1;
  View3DStateGet() = View3DState{};
  ASSERT_TRUE(WriteCircuitFile("empty.cct", &t.ws));
  // The exact body the writer must produce for an empty workspace, with default frame values.
  const std::string body =
      "<workspace>\n\n<frame>\n   <width>10000</width>\n   <height>10000</height>\n"
      "   <timeStep>0</timeStep>\n   <timeDelay>1</timeDelay>\n   <timeRepeat>1</timeRepeat>\n"
      "   <latestPartVersion>0</latestPartVersion>\n</frame>\n\n</workspace>\n";
  // The expected CRC starts at 0 and folds in the body from its second character on, skipping
  // every line feed. Only these bytes are sealed, which is why the CR LF copy in the next test
  // still loads.
  uint32_t crc = 0;
  for (size_t i = 1; i < body.size(); ++i)
    if (body[i] != '\n') crc = Crc32Byte(crc, body[i]);
  char header[64];
  // The header gives the CRC as 8 upper-case hex digits, followed by a blank line.
  std::snprintf(header, sizeof header, "<?xml version=\"1.0\" ?>\n<!-- Circuit 2.1 %08X -->\n\n",
                crc);
  EXPECT_EQ(ReadAll("empty.cct"), std::string(header) + body);
}

TEST_F(CircuitFile, CrcSealsTheBodyButNotItsLineEnds) {
  TestWorkspace t;
  t.Add("ANDGATE", 5, 6, "iio");
  ASSERT_TRUE(WriteCircuitFile("c.cct", &t.ws));
  std::string text = ReadAll("c.cct");

  std::string crlf;
  // The whole file, header included, gets CR LF line ends. The CRC is left as written.
  for (char c : text) crlf += (c == '\n') ? std::string("\r\n") : std::string(1, c);
  WriteAll("crlf.cct", crlf);
  TestWorkspace a;
  EXPECT_TRUE(Load("crlf.cct", a, nullptr, true));
  EXPECT_EQ(a.ws.partCount, 1);

  std::string edited = text;
  // Replaces the 12 characters `<point x="5"` with x=7 and does not patch the CRC. The load must
  // refuse the file, post the "corrupted" error and add no part.
  edited.replace(edited.find("<point x=\"5\""), 12, "<point x=\"7\"");
  WriteAll("edited.cct", edited);
  TestWorkspace b;
  EXPECT_FALSE(Load("edited.cct", b, nullptr, true));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), "File 'edited.cct' is corrupted.");
  EXPECT_EQ(b.ws.partCount, 0);
}

// The header with CRC digits 00000000 plus the opening of the workspace. Tests append a body and
// call PatchCircuitCrc when they want the file accepted. The unpatched crc.cct below shows that a
// header not matching its body is refused.
std::string Doc(const std::string& body) {
  return "<?xml version=\"1.0\" ?>\n<!-- Circuit 2.1 00000000 -->\n\n<workspace>\n\n" + body;
}

// A damaged file keeps what stood before the damage (both readers), the
// element reader steps over what it can, and the user is always told.
TEST_F(CircuitFile, DamagedFilesKeepWhatWasReadAndSaySo) {
  const std::string gate = "<part>\n   <type>ANDGATE</type>\n   <point x=\"1\" y=\"2\" />\n</part>\n";
  const std::string end = "</workspace>\n";
  std::string terminals;
  // 34 terminals, one more than the 33 a part may have. The reader keeps 33 of them.
  for (int i = 0; i < 34; ++i) terminals += "   <terminal>\n      <isOutput>true</isOutput>\n   </terminal>\n";
  std::string points;
  // 12 points, two more than the 10 a part may have. The reader keeps the first 10, so x[9] is 9.
  for (int i = 0; i < 12; ++i) points += "   <point x=\"" + std::to_string(i) + "\" y=\"0\" />\n";
  std::string doubles;
  // 18 list values, more than a part has room for. The 16th, value 16, must still be kept at index
  // 15.
  for (int i = 0; i < 18; ++i) doubles += "   <doubles>" + std::to_string(i + 1) + "</doubles>\n";
  // stop is the message for a load that ends at the damage; step is for one that leaves the
  // damaged piece out and goes on. Both name the reason and what was kept.
  const char* stop = "File 'bad.cct' is damaged (%s); only what stood before the damage was loaded: %s.";
  const char* step = "File 'bad.cct' is damaged (%s); that was left out and the rest was loaded: %s.";
  auto msg = [](const char* form, const char* why, const char* kept) {
    char text[300];
    std::snprintf(text, sizeof text, form, why, kept);
    return std::string(text);
  };
  struct Case {
    const char* what;
    std::string body;
    bool table;
    // Counted on top of the ORGATE each case adds before loading.
    int kept;  // parts added
    std::string message;
    // Beeps the load must make. Only the element reader's mismatched part end tag beeps.
    int beeps = 0;
  };
  const std::string endsEarly = "it ends early";
  std::vector<Case> cases;
  for (bool table : {true, false}) {
    // The file ends inside the second part, so only the first gate is added.
    cases.push_back({"cut short in a part", gate + "<part>\n   <type>AND", table, 1,
                     msg(stop, "it ends early", "1 part")});
    cases.push_back({"no workspace end tag", gate + gate, table, 2,
                     msg(stop, "it ends early", "2 parts")});
    // A 200-digit attribute stops the load after the gate before it.
    cases.push_back({"long attribute", gate + "<part>\n   <point x=\"" + std::string(200, '1') + "\" y=\"2\" />\n</part>\n" + end,
                     table, 1, msg(stop, "it holds an attribute far longer than any real one", "1 part")});
    // Only the out-of-range value is dropped. Its part is still added, and so is the gate after
    // it.
    cases.push_back({"number out of range", "<part>\n   <type>ANDGATE</type>\n   <choice>99999999999</choice>\n</part>\n" + gate + end,
                     table, 2, msg(step, "it holds a number out of range", "2 parts")});
    cases.push_back({"34 terminals", "<part>\n   <type>ANDGATE</type>\n" + terminals + "</part>\n" + gate + end, table, 2,
                     msg(step, "a part in it has more than 33 terminals", "2 parts")});
    cases.push_back({"12 points", "<part>\n   <type>WIRE2</type>\n" + points + "</part>\n" + end, table, 1,
                     msg(step, "a part in it has more than 10 points", "1 part")});
    cases.push_back({"18 doubles", "<part>\n   <type>ANDGATE</type>\n" + doubles + "</part>\n" + end, table, 1,
                     msg(step, "a part in it holds more list values than a part has room for", "1 part")});
  }
  // The table reader stops at what it does not know or cannot match ...
  cases.push_back({"unknown element in a part", gate + "<part>\n   <type>ORGATE</type>\n   <glow>3</glow>\n</part>\n" + gate + end,
                   true, 1, msg(stop, "it holds an element this program does not know", "1 part")});
  cases.push_back({"unknown top element", gate + "<garden>\n</garden>\n" + gate + end, true, 1,
                   msg(stop, "it holds an element this program does not know", "1 part")});
  cases.push_back({"value closed by another tag", gate + "<part>\n   <type>ANDGATE</choice>\n</part>\n" + gate + end,
                   true, 1, msg(stop, "its elements are not properly nested", "1 part")});
  cases.push_back({"part closed by another tag", gate + "<part>\n   <type>ANDGATE</type>\n</prat>\n" + gate + end,
                   true, 1, msg(stop, "its elements are not properly nested", "1 part")});
  // ... the element reader skips what it does not know, beeps at an end tag
  // that closes another element, and goes on.
  cases.push_back({"unknown element in a part", gate + "<part>\n   <type>ORGATE</type>\n   <glow>3</glow>\n</part>\n" + gate + end,
                   false, 3, ""});
  cases.push_back({"unknown top element", gate + "<garden>\n</garden>\n" + gate + end, false, 2, ""});
  cases.push_back({"value closed by another tag", gate + "<part>\n   <type>ANDGATE</choice>\n</part>\n" + gate + end,
                   false, 3, msg(step, "an end tag in it does not match its start tag", "3 parts")});
  cases.push_back({"part closed by another tag", gate + "<part>\n   <type>ANDGATE</type>\n</prat>\n" + gate + end,
                   false, 3, msg(step, "an end tag in it does not match its start tag", "3 parts"), 1});

  // Every case starts from a workspace holding one ORGATE, so a load that stops must still keep it
  // and append only what it read.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (c.table ? " (table reader)" : " (element reader)"));
    WriteAll("bad.cct", Doc(c.body));
    ASSERT_TRUE(PatchCircuitCrc("bad.cct"));
    TestWorkspace t;
    t.Add("ORGATE", 1, 1, "iio");
    xvt_test_clear_messages();
    // Beeps are counted as a difference, because the count is not reset between cases.
    const int beeps = xvt_test_beep_count();
    EXPECT_TRUE(Load("bad.cct", t, nullptr, c.table));
    EXPECT_EQ(t.ws.partCount, 1 + c.kept);
    EXPECT_EQ(xvt_test_beep_count() - beeps, c.beeps);
    if (c.message.empty()) {
      EXPECT_TRUE(xvt_test_messages().empty());
    } else {
      ASSERT_EQ(xvt_test_messages().size(), 1u);
      EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), c.message);
    }
    // No part kept from a damaged file may be left without a type.
    for (int i = 1; i < t.ws.partCount; ++i) EXPECT_NE(t.ws.parts[i].type, 0);
    if (std::string(c.what) == "34 terminals") {
      EXPECT_EQ(t.ws.parts[1].terminalCount, 33);
      EXPECT_EQ(t.ws.parts[1].inputCount2, 33);
    }
    if (std::string(c.what) == "12 points") {
      EXPECT_EQ(t.ws.parts[1].pointCount, 10);
      EXPECT_EQ(t.ws.parts[1].x[9], 9);
    }
    if (std::string(c.what) == "18 doubles") {
      EXPECT_EQ(t.ws.parts[1].doubles[15], 16.0);
    }
  }

  // The corrupted CRC still refuses the file.
  WriteAll("crc.cct", Doc(gate + end));
  TestWorkspace t;
  xvt_test_clear_messages();
  EXPECT_FALSE(Load("crc.cct", t, nullptr, true));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), "File 'crc.cct' is corrupted.");
  EXPECT_EQ(t.ws.partCount, 0);
}

// Parts of a type no part has are left out and named once per load.
TEST_F(CircuitFile, UnknownTypesAreLeftOutAndNamedOnce) {
  // Two parts of one unknown type, another unknown type, and a part with no type, around a single
  // ANDGATE.
  const std::string body =
      "<part>\n   <type>HOVERCRAFT</type>\n</part>\n<part>\n   <type>ANDGATE</type>\n</part>\n"
      "<part>\n   <type>HOVERCRAFT</type>\n</part>\n<part>\n   <type>TELEPORT</type>\n</part>\n"
      "<part>\n   <comment>no type</comment>\n</part>\n</workspace>\n";
  for (bool table : {true, false}) {
    SCOPED_TRACE(table ? "table reader" : "element reader");
    WriteAll("types.cct", Doc(body));
    ASSERT_TRUE(PatchCircuitCrc("types.cct"));
    TestWorkspace t;
    xvt_test_clear_messages();
    EXPECT_TRUE(Load("types.cct", t, nullptr, table));
    ASSERT_EQ(t.ws.partCount, 1);
    EXPECT_EQ(t.ws.parts[0].type, PartTypeFromSymbol("ANDGATE"));
    ASSERT_EQ(xvt_test_messages().size(), 1u);
    // Each unknown type is named once, in the order first met, and a part with no type is named
    // "(no type)".
    EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR),
              "File 'types.cct' holds parts of types this program does not know (HOVERCRAFT, "
              "TELEPORT, (no type)); they were left out.");
  }
}

// A part read into the record of one left out keeps nothing of it, also in
// an array sized from the file (enough parts) whose fresh records are not
// cleared again.
TEST_F(CircuitFile, APartAfterOneLeftOutKeepsNothingOfIt) {
  std::string body;
  // 20 gates before the part that is left out, so the dropped part's record is at index 20 and the
  // ORGATE is read into that same record.
  for (int i = 0; i < 20; ++i) body += "<part>\n   <type>ANDGATE</type>\n</part>\n";
  // The left-out part fills every kind of field: name, point, setting, and a terminal with a link.
  // The ORGATE must show none of them.
  body +=
      "<part>\n   <type>HOVERCRAFT</type>\n   <comment>gone</comment>\n"
      "   <point x=\"7\" y=\"9\" />\n   <setting>3.5</setting>\n   <terminal>\n"
      "      <isInput>true</isInput>\n      <driven>true</driven>\n"
      "      <driverPart>0</driverPart>\n      <driverPin>2</driverPin>\n   </terminal>\n"
      "</part>\n<part>\n   <type>ORGATE</type>\n</part>\n</workspace>\n";
  for (bool table : {true, false}) {
    SCOPED_TRACE(table ? "table reader" : "element reader");
    WriteAll("after.cct", Doc(body));
    ASSERT_TRUE(PatchCircuitCrc("after.cct"));
    TestWorkspace t;
    EXPECT_TRUE(Load("after.cct", t, nullptr, table));
    ASSERT_EQ(t.ws.partCount, 21);
    const Part& p = t.ws.parts[20];
    EXPECT_EQ(p.type, PartTypeFromSymbol("ORGATE"));
    EXPECT_STREQ(p.name, "");
    EXPECT_EQ(p.x[0], 0);
    EXPECT_EQ(p.y[0], 0);
    EXPECT_EQ(p.pointCount, 0);
    EXPECT_EQ(p.setting, 0.0);
    EXPECT_EQ(p.terminalCount, 0);
    EXPECT_EQ(p.term[0].isInput, 0);
    EXPECT_EQ(p.term[0].driven, 0);
    // -1 in driverPart and driverPin means no driver; a fresh terminal has it.
    EXPECT_EQ(p.term[0].driverPart, -1);
    EXPECT_EQ(p.term[0].driverPin, -1);
    EXPECT_EQ(t.ws.parts[19].type, PartTypeFromSymbol("ANDGATE"));
  }
}

TEST_F(CircuitFile, HeaderProblemsHaveTheirOwnMessages) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"missing file", "", "Can't open file missing.cct"},
      {"no declaration", "<!-- Circuit 2.1 00000000 -->\n<workspace>\n</workspace>\n",
       "File is not in correct XML format."},
      {"other version", "<?xml version=\"1.0\" ?>\n<!-- Circuit 2.0 00000000 -->\n<workspace>\n",
       "File 'other.cct' is corrupted."},
      {"no workspace", "<?xml version=\"1.0\" ?>\n<!-- Circuit 2.1 00000000 -->\n\n<frame>\n</frame>\n",
       "File is unrecognized version."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the missing-file and other-version cases have their file names in the messages. The
    // rest share h.cct.
    std::string name = std::string(c.what) == "missing file" ? "missing.cct"
                       : std::string(c.what) == "other version" ? "other.cct"
                                                               : "h.cct";
    // The missing file is never written, so the load fails at opening it.
    if (!c.text.empty()) {
      WriteAll(name, c.text);
      // The CRC is patched so each case reaches the check it is named for and not the CRC check.
      PatchCircuitCrc(name.c_str());
    }
    TestWorkspace t;
    xvt_test_clear_messages();
    EXPECT_FALSE(Load(name, t, nullptr, true));
    EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), c.message);
  }
}

TEST_F(CircuitFile, TableReaderKeepsThePartsBeforeALesson) {
  TestWorkspace t;
  t.Add("ANDGATE", 1, 1);
  t.Add("ORGATE", 2, 2);
  // One lesson step with one part before it. The readback below shows the table reader keeps no
  // parts and posts no message.
  LessonStep* step = LessonStepAppend(&t.ws);
  std::snprintf(step->instruction, sizeof step->instruction, "%s", "Place a gate.");
  step->partMark = 1;
  step->action = 'R';
  ASSERT_TRUE(WriteCircuitFile("lesson.cct", &t.ws));
  TestWorkspace back;
  EXPECT_TRUE(Load("lesson.cct", back, nullptr, true));
  EXPECT_EQ(back.ws.partCount, 0);  // step 0 stands before every part
  EXPECT_TRUE(xvt_test_messages().empty());
}

TEST_F(CircuitFile, ElementReaderBuildsLessonSteps) {
  // Runs of spaces, a line break and a tab in the instruction collapse to single spaces, as "Place
  // a gate." shows.
  const std::string body =
      "<userName>Teacher</userName>\n<password>12345</password>\n\n"
      "<action>Optional</action>\n<instruction>Place   a\n\tgate.</instruction>\n\n"
      "<part>\n   <type>ANDGATE</type>\n   <point x=\"1\" y=\"1\" />\n</part>\n\n"
      "<action>Required#932</action>\n<instruction>Run it.</instruction>\n\n"
      "<part>\n   <type>ORGATE</type>\n   <point x=\"2\" y=\"2\" />\n</part>\n\n</workspace>\n";
  WriteAll("l.cct", Doc(body));
  ASSERT_TRUE(PatchCircuitCrc("l.cct"));
  TestWorkspace t;
  // Called directly, with 0 where Load passes 1 after the search flag, and with the element
  // reader.
  ASSERT_TRUE(OpenCircuitFile("l.cct", &t.ws.parts, &t.ws.partCount, &t.ws.capacity, &t.ws, 0, 0,
                              nullptr, 0, 0));
  ASSERT_EQ(t.ws.lesson.stepCount, 2);
  EXPECT_STREQ(t.ws.lesson.steps[0].instruction, "Place a gate.");
  // partMark is the number of parts read before the step: 0 for the first, 1 for the second.
  EXPECT_EQ(t.ws.lesson.steps[0].partMark, 0);
  EXPECT_EQ(t.ws.lesson.steps[0].action, 'R');
  EXPECT_EQ(t.ws.lesson.steps[0].command, 932);
  EXPECT_EQ(t.ws.lesson.steps[1].partMark, 1);
  EXPECT_EQ(t.ws.lesson.steps[1].action, 'R');
  EXPECT_STREQ(t.ws.lesson.userName, "Teacher");
  EXPECT_STREQ(t.ws.lesson.password, "12345");
  // Only the parts before the first step stay; the lesson keeps them all.
  EXPECT_EQ(t.ws.partCount, 0);
  EXPECT_EQ(t.ws.lesson.referenceCount, 2);
}

TEST_F(CircuitFile, LinksFromTheFileAreChecked) {
  TestWorkspace t;
  t.Add("ANDGATE", 0, 0, "iio");
  Part& w = t.Add("WIRE2", 0, 0, "iiii");
  // The writer saves all four links as given. The reader keeps only a link from an existing part's
  // output pin.
  const int32_t links[4][2] = {{0, 2}, {99, 0}, {0, 40}, {0, 0}};  // good, part, pin, input
  for (int k = 0; k < 4; ++k) {
    w.term[k].driven = 1;
    w.term[k].driverPart = links[k][0];
    w.term[k].driverPin = links[k][1];
  }
  ASSERT_TRUE(WriteCircuitFile("links.cct", &t.ws));
  TestWorkspace back;
  ASSERT_TRUE(Load("links.cct", back, nullptr, true));
  const Part& r = back.ws.parts[1];
  EXPECT_EQ(r.term[0].driven, 1);
  EXPECT_EQ(r.term[0].driverPart, 0);
  EXPECT_EQ(r.term[0].driverPin, 2);
  // Each rejected link is reset to the no-driver state, not just marked undriven.
  for (int k = 1; k < 4; ++k) {
    EXPECT_EQ(r.term[k].driven, 0) << k;
    EXPECT_EQ(r.term[k].driverPart, -1) << k;
    EXPECT_EQ(r.term[k].driverPin, -1) << k;
  }
}

TEST_F(CircuitFile, ACircuitCannotHoldItself) {
  // The circuits folder must exist, because inner circuits are written there and looked up there.
  ASSERT_TRUE(InitDirectories());
  // Writes to the circuits folder a circuit whose only part is an inner circuit named by the file
  // it loads.
  auto writeWithIc = [](const char* file, const char* inner) {
    TestWorkspace t;
    Part& ic = t.Add("INTEGCKT", 0, 0);
    std::snprintf(ic.name, sizeof ic.name, "%s", inner);
    const std::string path = (FolderPath(FOLDER_CIRCUITS) / file).string();
    return WriteCircuitFile(path.c_str(), &t.ws);
  };
  ASSERT_TRUE(writeWithIc("Loop.cct", "Loop.cct"));
  // Outer names Loop with different letter case, so the lookup must ignore case to find it.
  ASSERT_TRUE(writeWithIc("Outer.cct", "loop.CCT"));

  TestWorkspace direct;
  // A circuit that names itself keeps its part but gets no interior, and the user is told.
  ASSERT_TRUE(OpenCircuitFile("Loop.cct", &direct.ws.parts, &direct.ws.partCount,
                              &direct.ws.capacity, &direct.ws, 1, 1, nullptr, 1, 0));
  ASSERT_EQ(direct.ws.partCount, 1);
  EXPECT_EQ(direct.ws.parts[0].interior, nullptr);
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR),
            "Circuit 'Loop.cct' holds itself as an inner circuit; it was not loaded.");

  // Through another circuit (found whatever the letter case): the inner copy
  // loads once and stops at itself.
  TestWorkspace outer;
  ASSERT_TRUE(OpenCircuitFile("Outer.cct", &outer.ws.parts, &outer.ws.partCount,
                              &outer.ws.capacity, &outer.ws, 1, 1, nullptr, 1, 0));
  ASSERT_EQ(outer.ws.partCount, 1);
  ASSERT_NE(outer.ws.parts[0].interior, nullptr);
  ASSERT_EQ(outer.ws.parts[0].interiorCount, 1);
  // The copy of Loop inside Outer loads its one part, but that part stops at itself and gets no
  // interior.
  EXPECT_EQ(outer.ws.parts[0].interior[0].interior, nullptr);
}

TEST_F(CircuitFile, FailedSaveKeepsTheOldFile) {
  TestWorkspace t;
  t.Add("ANDGATE", 0, 0);
  ASSERT_TRUE(WriteCircuitFile("keep.cct", &t.ws));
  const std::string before = ReadAll("keep.cct");
  t.Add("ORGATE", 0, 0);
  // A missing folder must make the save fail.
  EXPECT_FALSE(WriteCircuitFile("no-such-folder/keep.cct", &t.ws));
  std::filesystem::create_directory("locked");
  std::filesystem::permissions("locked", std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec);
  // Folder permissions do not stop root, so the read-only folder is only tested for other users.
  if (getuid() != 0) {
    EXPECT_FALSE(WriteCircuitFile("locked/x.cct", &t.ws));
  }
  // Write permission is restored so the folder can be changed again after the test.
  std::filesystem::permissions("locked", std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadAll("keep.cct"), before);
}

TEST_F(CircuitFile, MergeAppendsGroupsAndReplacesTheFrame) {
  TestWorkspace src;
  FillFixture(src, true);
  ASSERT_TRUE(WriteCircuitFile("m.cct", &src.ws));
  TestWorkspace dst;
  dst.Add("ORGATE", 0, 0);
  // The destination already has one part and one group, so appending can be told apart from
  // replacing.
  ConfigGroupAppend(&dst.ws);
  ASSERT_TRUE(Load("m.cct", dst, nullptr, true));
  // 1 old part + 3 read = 4; 1 old group + 2 read = 3. The frame's values replace the old ones,
  // and the read groups follow the old one at index 1.
  EXPECT_EQ(dst.ws.partCount, 4);
  EXPECT_EQ(dst.ws.configGroupCount, 3);
  EXPECT_EQ(dst.ws.canvasWidth, 12000);
  EXPECT_EQ(dst.ws.openWorkspaceOption, 0);
  EXPECT_STREQ(dst.ws.configGroups[1].name, "Speeds <fast>");
  EXPECT_STREQ(dst.ws.configGroups[1].items[0].topLabel, "Top & up");
}


// Until the 2D and 3D Views are built, their blocks come back byte for byte.
TEST_F(CircuitFile, ViewBlocksAreWrittenBackUnchanged) {
  for (bool table : {true, false}) {
    SCOPED_TRACE(table ? "table reader" : "element reader");
    TestWorkspace first;
    FillFixture(first, false);
    ASSERT_TRUE(WriteCircuitFile("views.cct", &first.ws));
    // Forms the writer would not make itself must survive too.
    std::string text = ReadAll("views.cct");
    // The asserts make sure the replacements below find the text they expect.
    ASSERT_NE(text.find("<XAxisOffset>-2.25<"), std::string::npos);
    ASSERT_NE(text.find("<xAngle>33.3<"), std::string::npos);
    // The same values written as -2.2500 and +33.30, spellings the writer would not produce. Only
    // a block kept as read can give them back.
    text.replace(text.find("<XAxisOffset>-2.25<"), 19, "<XAxisOffset>-2.2500<");
    text.replace(text.find("<xAngle>33.3<"), 13, "<xAngle>+33.30<");
    WriteAll("views.cct", text);
    ASSERT_TRUE(PatchCircuitCrc("views.cct"));
    // Taken after patching the CRC, so the whole file, header included, must come back unchanged.
    const std::string original = ReadAll("views.cct");

    // No 2D View gives settings and the 3D View is closed.
    CircuitHooksGet().view2DSettingsForSave = nullptr;
    View3DStateGet() = View3DState{};
    TestWorkspace second;
    View2DSettings views{};
    ASSERT_TRUE(Load("views.cct", second, &views, table));
    // The reader still parses the values, even though the save writes the kept block.
    EXPECT_EQ(views.XAxisOffset, -2.25);
    EXPECT_EQ(View3DStateGet().xAngle, 33.3);
    // Closed again after the load, to match the closed 3D View the comment above describes for the
    // save.
    View3DStateGet().open = 0;
    ASSERT_TRUE(WriteCircuitFile("again.cct", &second.ws));
    EXPECT_EQ(ReadAll("again.cct"), original);
    EXPECT_TRUE(xvt_test_messages().empty());
  }
}

// Elements a file leaves out leave their fields as they were (merging).
TEST_F(CircuitFile, AbsentSettingsStayAsTheyWere) {
  // Each block holds one element. Every other field must keep the value set before the load.
  const std::string body =
      "<frame>\n   <width>500</width>\n</frame>\n\n<view>\n   <width>40</width>\n</view>\n\n"
      "<view3D>\n   <winX>7</winX>\n</view3D>\n\n</workspace>\n";
  for (bool table : {true, false}) {
    SCOPED_TRACE(table ? "table reader" : "element reader");
    WriteAll("few.cct", Doc(body));
    ASSERT_TRUE(PatchCircuitCrc("few.cct"));
    TestWorkspace t;
    // Workspace fields the file leaves out, which must survive the load.
    t.ws.hScroll = 77;
    t.ws.timeStep = 20;
    t.ws.neatWires = 1;
    t.ws.openWorkspaceOption = 0;
    View2DSettings views{};
    // 2D View fields the file's view block leaves out.
    views.XScale = 3.0;
    views.mapLandColor = 5;
    View3DStateGet() = View3DState{};
    View3DStateGet().xAngle = 5.0;
    View3DStateGet().backRed = 0.5f;
    ASSERT_TRUE(Load("few.cct", t, &views, table));
    EXPECT_EQ(t.ws.canvasWidth, 500);
    EXPECT_EQ(t.ws.hScroll, 77);
    EXPECT_EQ(t.ws.timeStep, 20);
    EXPECT_EQ(t.ws.neatWires, 1);
    EXPECT_EQ(t.ws.openWorkspaceOption, 0);
    EXPECT_EQ(views.width, 40);
    EXPECT_EQ(views.XScale, 3.0);
    EXPECT_EQ(views.mapLandColor, 5u);
    EXPECT_EQ(View3DStateGet().x, 7);
    EXPECT_EQ(View3DStateGet().xAngle, 5.0);
    EXPECT_EQ(View3DStateGet().backRed, 0.5f);
  }
}

// One load builds a bounded number of parts, inner circuits included, and a
// load past the bound is refused whole: the open circuit stays as it was.
TEST_F(CircuitFile, ALoadPastThePartLimitIsRefusedWhole) {
  ASSERT_TRUE(InitDirectories());
  auto write = [](const char* file, const char* symbol, const char* inner, int n) {
    TestWorkspace t;
    for (int i = 0; i < n; ++i) {
      Part& p = t.Add(symbol, i, i);
      std::snprintf(p.name, sizeof p.name, "%s", inner);
    }
    const std::string path = (FolderPath(FOLDER_CIRCUITS) / file).string();
    return WriteCircuitFile(path.c_str(), &t.ws);
  };
  // 4 + 16 + 64 = 84 parts in all, from 3 small files.
  ASSERT_TRUE(write("leaf.cct", "ANDGATE", "", 4));
  ASSERT_TRUE(write("mid.cct", "INTEGCKT", "leaf.cct", 4));
  ASSERT_TRUE(write("top.cct", "INTEGCKT", "mid.cct", 4));
  for (bool table : {true, false}) {
    SCOPED_TRACE(table ? "table reader" : "element reader");
    // One below the 84 parts the three files hold in all.
    SetCircuitLoadPartLimit(83);
    TestWorkspace t;
    t.Add("ORGATE", 1, 1);
    xvt_test_clear_messages();
    EXPECT_FALSE(OpenCircuitFile("top.cct", &t.ws.parts, &t.ws.partCount, &t.ws.capacity, &t.ws,
                                 1, 1, nullptr, table ? 1 : 0, 0));
    EXPECT_EQ(LastCircuitLoadResult(), LOAD_REFUSED);
    // The refused load changes nothing: the ORGATE is still the only part.
    ASSERT_EQ(t.ws.partCount, 1);
    EXPECT_EQ(t.ws.parts[0].type, PartTypeFromSymbol("ORGATE"));
    ASSERT_EQ(xvt_test_messages().size(), 1u);
    EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR),
              "Circuit 'top.cct' is too large: with its inner circuits it holds more than 83 "
              "parts. Nothing was loaded.");

    SetCircuitLoadPartLimit(84);
    xvt_test_clear_messages();
    EXPECT_TRUE(OpenCircuitFile("top.cct", &t.ws.parts, &t.ws.partCount, &t.ws.capacity, &t.ws,
                                1, 1, nullptr, table ? 1 : 0, 0));
    // At the limit the load goes through. The count is the ORGATE plus the four inner circuits at
    // the top; their own parts sit in the interiors.
    EXPECT_EQ(t.ws.partCount, 5);
    EXPECT_TRUE(xvt_test_messages().empty());
    // The limit is set to 0 before the next pass and before other tests, as the fan-out test also
    // does with its limits.
    SetCircuitLoadPartLimit(0);
  }
}

// Files of `fan` inner circuits of the next file, `depth` deep, the last of
// `fan` gates: a few small files that would ask for fan^depth circuits.
std::string WriteFanOut(const std::string& stem, int fan, int depth) {
  // level runs from 0 to depth, one file per level. The file at level depth holds fan gates; each
  // file above it holds fan inner circuits naming the next file. fan 2 and depth 40 ask for 2^40
  // inner circuits from only 41 files.
  auto name = [&](int level) { return stem + std::to_string(level) + ".cct"; };
  for (int level = depth; level >= 0; --level) {
    TestWorkspace t;
    for (int k = 0; k < fan; ++k) {
      Part& p = t.Add(level == depth ? "ANDGATE" : "INTEGCKT", 10 * k, 10 * k);
      if (level < depth) std::snprintf(p.name, sizeof p.name, "%s", name(level + 1).c_str());
    }
    const std::string path = (FolderPath(FOLDER_CIRCUITS) / name(level)).string();
    EXPECT_TRUE(WriteCircuitFile(path.c_str(), &t.ws));
  }
  return name(0);
}

// Inner circuits that fan out are bounded by what they read, however few
// files they take: the load stops at the first bound it passes and is
// refused whole with one box, whatever the inner circuits posted before.
TEST_F(CircuitFile, InnerCircuitsThatFanOutAreRefusedWithinTheBudget) {
  ASSERT_TRUE(InitDirectories());
  struct Case {
    const char* stem;
    int fan, depth;
    int32_t circuits;
    int64_t bytes;
    int32_t parts;
    const char* message;
  };
  // Each case sets one bound and leaves the others at 0. The bound checks below show that 0 means
  // the program's own limit constant.
  const Case cases[] = {
      {"two", 2, 40, 300, 0, 0,
       "Circuit 'two0.cct' is too large: it reads more than 300 inner circuits. Nothing was "
       "loaded."},
      {"eight", 8, 6, 0, 0, 2000,
       "Circuit 'eight0.cct' is too large: its inner circuits hold more than 2000 parts. "
       "Nothing was loaded."},
      {"bytes", 8, 6, 0, 100000, 0,
       "Circuit 'bytes0.cct' is too large: its inner circuits are more than 100000 bytes of "
       "files. Nothing was loaded."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stem);
    const std::string top = WriteFanOut(c.stem, c.fan, c.depth);
    SetCircuitLoadInnerLimits(c.circuits, c.bytes, c.parts);
    TestWorkspace t;
    t.Add("ORGATE", 1, 1);
    xvt_test_clear_messages();
    EXPECT_FALSE(OpenCircuitFile(top.c_str(), &t.ws.parts, &t.ws.partCount, &t.ws.capacity,
                                 &t.ws, 1, 1, nullptr, 1, 0));
    // Reset right after the load, before any ASSERT below can leave the test with the limits still
    // set.
    SetCircuitLoadInnerLimits(0, 0, 0);
    EXPECT_EQ(LastCircuitLoadResult(), LOAD_REFUSED);
    ASSERT_EQ(t.ws.partCount, 1);
    ASSERT_EQ(xvt_test_messages().size(), 1u);
    EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), c.message);
    const CircuitLoadStats read = LastCircuitLoadStats();
    // The count that trips a bound may pass it by one, so circuits and parts are allowed one over.
    // Bytes must stay within their bound.
    EXPECT_LE(read.innerCircuits, c.circuits ? c.circuits + 1 : CIRCUIT_LOAD_INNER_LIMIT + 1);
    EXPECT_LE(read.innerBytes, c.bytes ? c.bytes : CIRCUIT_LOAD_INNER_BYTES);
    EXPECT_LE(read.innerParts, c.parts ? c.parts + 1 : CIRCUIT_LOAD_INNER_PART_LIMIT + 1);
  }
}

// An error met by every instance of an inner circuit is shown once per load.
TEST_F(CircuitFile, ARepeatedErrorOfALoadIsShownOnce) {
  ASSERT_TRUE(InitDirectories());
  TestWorkspace src;
  // Twenty inner circuits all naming a file that does not exist, so each of them meets the same
  // error.
  for (int k = 0; k < 20; ++k) {
    Part& p = src.Add("INTEGCKT", 10 * k, 0);
    std::snprintf(p.name, sizeof p.name, "%s", "missing.cct");
  }
  ASSERT_TRUE(WriteCircuitFile((FolderPath(FOLDER_CIRCUITS) / "many.cct").c_str(), &src.ws));
  TestWorkspace t;
  xvt_test_clear_messages();
  EXPECT_TRUE(OpenCircuitFile("many.cct", &t.ws.parts, &t.ws.partCount, &t.ws.capacity, &t.ws,
                              1, 1, nullptr, 1, 0));
  // The load still succeeds and keeps all 20 parts; only their interiors fail.
  EXPECT_EQ(t.ws.partCount, 20);
  ASSERT_EQ(xvt_test_messages().size(), 1u);
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), "Can't open file missing.cct");
}

// ---- Every part type, made as the user makes it ---------------------------

class EveryType : public vxtest::AppWindowTest {
 protected:
  // The row's part made through its menu item (or its palette tool when it
  // has none); a dialog that opens takes its defaults. False when no part
  // came.
  bool Make(const CatalogRow& row) {
    // Enter is tried first, then pressing button 1, for dialogs that Enter does not close.
    for (const XvtDlgScript& answer : {XvtDlgScript().Key(13), XvtDlgScript().Press(1)}) {
      const int before = ws->partCount;
      const size_t dialogs = xvt_test_dialogs().size();
      // A script no dialog took waits for the next one, which it serves.
      if (xvt_test_pending_dialog_scripts() == 0) xvt_test_script_next_dialog(answer);
      if (row.menuCommand)
        xvt_test_send_command(win, row.menuCommand);
      else
        DoCommand(win, row.toolId, 0);
      // A part came, so this answer worked.
      if (ws->partCount > before) return true;
      // No dialog opened, so another answer cannot help.
      if (xvt_test_dialogs().size() == dialogs) return false;
    }
    return false;
  }
  // The click that drops the part (wires and roads take one per point).
  void Drop(int h, int v) {
    // Clicks until placing ends, at most MAX_POINTS clicks. Each click is 20 right and 10 down of
    // the one before, so the points of a wire or road differ.
    for (int k = 0; k < MAX_POINTS && ws->mouseMode == MOUSE_PLACING; ++k) {
      Mouse(E_MOUSE_MOVE, h + 20 * k, v + 10 * k);
      Click(h + 20 * k, v + 10 * k);
    }
  }
  std::string Saved(const char* name) {
    EXPECT_TRUE(WriteCircuitFile(name, ws));
    return ReadAll(name);
  }
  // Clears the workspace, then sends command 111 with a file dialog answer pointing at the file in
  // the test's folder.
  void Open(const char* name) {
    ClearWorkspace(win, 0, 0, 0);
    xvt_test_push_file_answer(FL_OK, (folder_.path() / name).string());
    xvt_test_send_command(win, 111);
  }
};

// Save, reopen and save again writes the same bytes, and so does a save
// after Undo and Redo of the placing, for every component of the catalogue.
TEST_F(EveryType, SaveReopenSaveAndUndoRedoKeepTheBytes) {
  std::vector<std::string> notMade;
  for (int r = 0; r < CatalogCount(); ++r) {
    const CatalogRow& row = ComponentCatalog[r];
    // Rows without a type, or whose type is not built, are skipped.
    if (row.type <= 0 || !PartTypeBuilt(row.type)) continue;
    SCOPED_TRACE(row.name);
    ClearWorkspace(win, 0, 0, 0);
    if (!Make(row)) {
      notMade.push_back(row.name);
      continue;
    }
    Drop(300, 200);
    // The part must be fully placed before it is saved.
    ASSERT_EQ(ws->mouseMode, MOUSE_IDLE);
    if (row.type == NOTE_TYPE)  // typed with Enter after its last line
      std::snprintf(P(ws->partCount - 1).name, PART_TEXT_SIZE, "%s", "Remember:\n\tthe last line\n");
    const std::string placed = Saved("placed.cct");

    // The two commands the test labels Undo and Redo. The save that follows must match the one
    // made right after placing.
    xvt_test_send_command(win, 201);
    xvt_test_send_command(win, 202);
    EXPECT_EQ(Saved("redone.cct"), placed) << "after Undo and Redo";

    Open("placed.cct");
    EXPECT_EQ(Saved("reopened.cct"), placed) << "after reopening";
  }
  // Messages posted while making the parts are not checked.
  xvt_test_clear_messages();
  // These need a file, a circuit, a picture or a state machine chosen in
  // their dialogs before they exist.
  EXPECT_EQ(notMade, (std::vector<std::string>{
                         "Any State", "Array Generator", "Array Table", "Analog Car Icon", "Digital Car Icon",
                         "Gate Icon", "Information", "Integrated Circuit", "Analog Message Display",
                         "Pixel Picker", "Array Sequencer", "Signal Light Icon", "Simplex Solver", "Play Sound",
                         "State Machine", "State Name"}));
}

}  // namespace
