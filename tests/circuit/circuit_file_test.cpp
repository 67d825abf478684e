// Circuit files end to end: save, load and save again gives the same bytes;
// the CRC seals the body; damaged files are reported and change nothing;
// links from files are checked; a circuit cannot hold itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "circuit/circuit_hooks.h"
#include "circuit/circuit_reader.h"
#include "circuit/circuit_records.h"
#include "circuit/circuit_writer.h"
#include "circuit/folders.h"
#include "circuit_fixture.h"
#include "support/crc32.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/xvt_test.h"

using circuit_test::ReadAll;
using circuit_test::TestWorkspace;
using circuit_test::WriteAll;

namespace {

View2DSettings g_savedViews{};

void SavedViews(Workspace*, View2DSettings* out) { *out = g_savedViews; }

// Every field that the built subsystems own, with values that test the
// forms: entities, long texts, list markers, negative colours, NaN, links.
void FillFixture(TestWorkspace& t, bool withGroups) {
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
  gate.setting = 0.1 + 0.2;
  gate.setting2 = -1e-300;
  gate.multiplier = std::numeric_limits<double>::quiet_NaN();
  gate.choice = 2;
  gate.choice2 = -7;
  gate.invertOutput = 1;
  gate.stabilizer = 1;
  gate.version = 3;
  gate.direction = 2;
  gate.doubles[0] = 1.5;
  gate.doubles[2] = 1234.5678;  // the old list marker
  gate.doubles[3] = 2.0;
  gate.shorts[1] = 12345;
  gate.shorts[2] = -32768;
  gate.colors[0] = 123456;
  gate.colors[5] = static_cast<int32_t>(0xFF00FF00u);

  Part& wire = t.Add("WIRE2", 130, 210, "io");
  wire.pointCount = 4;
  for (int i = 0; i < 4; ++i) {
    wire.x[i] = 130 + 10 * i;
    wire.y[i] = 210 - 5 * i;
  }
  wire.driven[0] = 1;
  wire.driverPart[0] = 0;
  wire.driverPin[0] = 2;

  Part& note = t.Add("NOTE", 40, 500);
  std::string text(300, 'x');
  text[10] = '\n';
  text[20] = '&';
  std::snprintf(note.name, sizeof note.name, "%s", text.c_str());
  std::snprintf(note.text2, sizeof note.text2, "%s", "sub\\file <2>.cct");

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
  CircuitHooksGet().view2DSettingsForSave = SavedViews;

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

bool Load(const std::string& path, TestWorkspace& into, View2DSettings* views, bool table,
          bool search = false) {
  return OpenCircuitFile(path.c_str(), &into.ws.parts, &into.ws.partCount, &into.ws.capacity,
                         &into.ws, search ? 1 : 0, 1, views, table ? 1 : 0, 0);
}

class CircuitFile : public ::testing::Test {
 protected:
  void SetUp() override {
    xvt_test_start();
    xvt_test_clear_messages();
  }
  vxtest::FreshFolder folder_;
};

TEST_F(CircuitFile, SaveLoadSaveGivesTheSameBytes) {
  for (bool table : {true, false}) {
    SCOPED_TRACE(table ? "table reader" : "element reader");
    TestWorkspace first;
    FillFixture(first, table);
    ASSERT_TRUE(WriteCircuitFile("one.cct", &first.ws));

    TestWorkspace second;
    View3DStateGet() = View3DState{1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    View2DSettings views{};
    ASSERT_TRUE(Load("one.cct", second, &views, table));
    EXPECT_EQ(second.ws.partCount, 3);
    g_savedViews = views;
    ASSERT_TRUE(WriteCircuitFile("two.cct", &second.ws));
    EXPECT_EQ(ReadAll("one.cct"), ReadAll("two.cct"));
    EXPECT_TRUE(xvt_test_messages().empty());
  }
}

TEST_F(CircuitFile, TextsAndListsComeBackWhole) {
  TestWorkspace t;
  Part& p = t.Add("ANDGATE", 0, 0);
  std::string amps(511, '&');
  std::snprintf(p.name, sizeof p.name, "%s", amps.c_str());
  std::snprintf(p.text2, sizeof p.text2, "%s", "a < b > c & d;");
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

TEST_F(CircuitFile, EmptyWorkspaceDocument) {
  TestWorkspace t;
  t.ws.openWorkspaceOption = 1;
  View3DStateGet() = View3DState{};
  ASSERT_TRUE(WriteCircuitFile("empty.cct", &t.ws));
  const std::string body =
      "<workspace>\n\n<frame>\n   <width>10000</width>\n   <height>10000</height>\n"
      "   <timeStep>0</timeStep>\n   <timeDelay>1</timeDelay>\n   <timeRepeat>1</timeRepeat>\n"
      "   <latestPartVersion>0</latestPartVersion>\n</frame>\n\n</workspace>\n";
  uint32_t crc = 0;
  for (size_t i = 1; i < body.size(); ++i)
    if (body[i] != '\n') crc = Crc32Byte(crc, body[i]);
  char header[64];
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
  for (char c : text) crlf += (c == '\n') ? std::string("\r\n") : std::string(1, c);
  WriteAll("crlf.cct", crlf);
  TestWorkspace a;
  EXPECT_TRUE(Load("crlf.cct", a, nullptr, true));
  EXPECT_EQ(a.ws.partCount, 1);

  std::string edited = text;
  edited.replace(edited.find("<point x=\"5\""), 12, "<point x=\"7\"");
  WriteAll("edited.cct", edited);
  TestWorkspace b;
  EXPECT_FALSE(Load("edited.cct", b, nullptr, true));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), "File 'edited.cct' is corrupted.");
  EXPECT_EQ(b.ws.partCount, 0);
}

struct DamagedCase {
  const char* what;
  std::string body;  // after the header; the CRC is made to match
  const char* message;
  bool patchCrc = true;
};

std::string Doc(const std::string& body) {
  return "<?xml version=\"1.0\" ?>\n<!-- Circuit 2.1 00000000 -->\n\n<workspace>\n\n" + body;
}

TEST_F(CircuitFile, DamagedFilesAreReportedAndLoadNothing) {
  const std::string part = "<part>\n   <type>ANDGATE</type>\n   <point x=\"1\" y=\"2\" />\n</part>\n";
  std::string terminals;
  for (int i = 0; i < 34; ++i) terminals += "   <terminal>\n   </terminal>\n";
  const DamagedCase cases[] = {
      {"truncated", part + "<part>\n   <type>AND", "File 'bad.cct' is damaged (it ends early); nothing was loaded."},
      {"no end tag", part, "File 'bad.cct' is damaged (it ends early); nothing was loaded."},
      {"wrong nesting", "<part>\n   <type>ANDGATE</choice>\n</part>\n</workspace>\n",
       "File 'bad.cct' is damaged (its elements are not properly nested); nothing was loaded."},
      {"number out of range", "<part>\n   <choice>99999999999</choice>\n</part>\n</workspace>\n",
       "File 'bad.cct' is damaged (it holds a number out of range); nothing was loaded."},
      {"34 terminals", "<part>\n" + terminals + "</part>\n</workspace>\n",
       "File 'bad.cct' is damaged (a part in it has more than 33 terminals); nothing was loaded."},
      {"long attribute", "<part>\n   <point x=\"" + std::string(200, '1') + "\" y=\"2\" />\n</part>\n</workspace>\n",
       "File 'bad.cct' is damaged (it holds an attribute far longer than any real one); nothing was loaded."},
      {"crc", part + "</workspace>\n", "File 'bad.cct' is corrupted.", false},
  };
  for (bool table : {true, false}) {
    for (const DamagedCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (table ? " (table reader)" : " (element reader)"));
      std::string text = Doc(c.body);
      if (!c.patchCrc) text.replace(text.find("00000000"), 8, "DEADBEEF");
      WriteAll("bad.cct", text);
      if (c.patchCrc) {
        ASSERT_TRUE(PatchCircuitCrc("bad.cct"));
      }
      TestWorkspace t;
      t.Add("ORGATE", 1, 1, "iio");
      xvt_test_clear_messages();
      EXPECT_FALSE(Load("bad.cct", t, nullptr, table));
      EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), c.message);
      EXPECT_EQ(t.ws.partCount, 1);
    }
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
    std::string name = std::string(c.what) == "missing file" ? "missing.cct"
                       : std::string(c.what) == "other version" ? "other.cct"
                                                               : "h.cct";
    if (!c.text.empty()) {
      WriteAll(name, c.text);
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
  const std::string body =
      "<userName>Teacher</userName>\n<password>12345</password>\n\n"
      "<action>Optional</action>\n<instruction>Place   a\n\tgate.</instruction>\n\n"
      "<part>\n   <type>ANDGATE</type>\n   <point x=\"1\" y=\"1\" />\n</part>\n\n"
      "<action>Required#932</action>\n<instruction>Run it.</instruction>\n\n"
      "<part>\n   <type>ORGATE</type>\n   <point x=\"2\" y=\"2\" />\n</part>\n\n</workspace>\n";
  WriteAll("l.cct", Doc(body));
  ASSERT_TRUE(PatchCircuitCrc("l.cct"));
  TestWorkspace t;
  ASSERT_TRUE(OpenCircuitFile("l.cct", &t.ws.parts, &t.ws.partCount, &t.ws.capacity, &t.ws, 0, 0,
                              nullptr, 0, 0));
  ASSERT_EQ(t.ws.lesson.stepCount, 2);
  EXPECT_STREQ(t.ws.lesson.steps[0].instruction, "Place a gate.");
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
  const int32_t links[4][2] = {{0, 2}, {99, 0}, {0, 40}, {0, 0}};  // good, part, pin, input
  for (int k = 0; k < 4; ++k) {
    w.driven[k] = 1;
    w.driverPart[k] = links[k][0];
    w.driverPin[k] = links[k][1];
  }
  ASSERT_TRUE(WriteCircuitFile("links.cct", &t.ws));
  TestWorkspace back;
  ASSERT_TRUE(Load("links.cct", back, nullptr, true));
  const Part& r = back.ws.parts[1];
  EXPECT_EQ(r.driven[0], 1);
  EXPECT_EQ(r.driverPart[0], 0);
  EXPECT_EQ(r.driverPin[0], 2);
  for (int k = 1; k < 4; ++k) {
    EXPECT_EQ(r.driven[k], 0) << k;
    EXPECT_EQ(r.driverPart[k], -1) << k;
    EXPECT_EQ(r.driverPin[k], -1) << k;
  }
}

TEST_F(CircuitFile, ACircuitCannotHoldItself) {
  ASSERT_TRUE(InitDirectories());
  auto writeWithIc = [](const char* file, const char* inner) {
    TestWorkspace t;
    Part& ic = t.Add("INTEGCKT", 0, 0);
    std::snprintf(ic.name, sizeof ic.name, "%s", inner);
    const std::string path = (FolderPath(FOLDER_CIRCUITS) / file).string();
    return WriteCircuitFile(path.c_str(), &t.ws);
  };
  ASSERT_TRUE(writeWithIc("Loop.cct", "Loop.cct"));
  ASSERT_TRUE(writeWithIc("Outer.cct", "loop.CCT"));

  TestWorkspace direct;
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
  EXPECT_EQ(outer.ws.parts[0].interior[0].interior, nullptr);
}

TEST_F(CircuitFile, FailedSaveKeepsTheOldFile) {
  TestWorkspace t;
  t.Add("ANDGATE", 0, 0);
  ASSERT_TRUE(WriteCircuitFile("keep.cct", &t.ws));
  const std::string before = ReadAll("keep.cct");
  t.Add("ORGATE", 0, 0);
  EXPECT_FALSE(WriteCircuitFile("no-such-folder/keep.cct", &t.ws));
  std::filesystem::create_directory("locked");
  std::filesystem::permissions("locked", std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec);
  if (getuid() != 0) {
    EXPECT_FALSE(WriteCircuitFile("locked/x.cct", &t.ws));
  }
  std::filesystem::permissions("locked", std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadAll("keep.cct"), before);
}

TEST_F(CircuitFile, MergeAppendsGroupsAndReplacesTheFrame) {
  TestWorkspace src;
  FillFixture(src, true);
  ASSERT_TRUE(WriteCircuitFile("m.cct", &src.ws));
  TestWorkspace dst;
  dst.Add("ORGATE", 0, 0);
  ConfigGroupAppend(&dst.ws);
  ASSERT_TRUE(Load("m.cct", dst, nullptr, true));
  EXPECT_EQ(dst.ws.partCount, 4);
  EXPECT_EQ(dst.ws.configGroupCount, 3);
  EXPECT_EQ(dst.ws.canvasWidth, 12000);
  EXPECT_EQ(dst.ws.openWorkspaceOption, 0);
  EXPECT_STREQ(dst.ws.configGroups[1].name, "Speeds <fast>");
  EXPECT_STREQ(dst.ws.configGroups[1].items[0].topLabel, "Top & up");
}

}  // namespace
