// Integrated Circuit parts: an IC computes like its circuit, nests up to the
// settle table, maps pins by height, refuses files it cannot serve, and the
// list of usable files is scanned, named and dropped after a save.
#include "circuit/integrated_circuit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "circuit/circuit_reader.h"
#include "circuit/folders.h"
#include "circuit/pins.h"
#include "core/window_hooks.h"
#include "ic_fixture.h"
#include "support/settings.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/xvt_test.h"

namespace fs = std::filesystem;
using circuit_test::TestWorkspace;
using namespace ic_test;

namespace {

int32_t Ignore(WINDOW, EVENT*) { return 0; }

class IntegratedCircuit : public ::testing::Test {
 protected:
  void SetUp() override {
    xvt_test_start();
    SettingsLoad();
    ASSERT_TRUE(InitDirectories());
    InitPartClasses();
    RegisterWeightedType();
    t_.ws.autoCalculate = 1;
    RCT r{40, 40, 340, 440};
    win_ = xvt_win_create(W_DOC, &r, "Test", 0, NULL_WIN, 0x8F, EM_ALL, Ignore, &t_.ws);
    ASSERT_NE(win_, nullptr);
  }
  void TearDown() override { xvt_vobj_destroy(win_); }

  // Outer circuit: Inputs x and y -> IC of file -> Output; returns the IC.
  int BuildOuter(const char* file, int mode = IC_NORMAL) {
    AddPin(t_, IC_INPUT_TYPE, 0, 0, "x");
    AddPin(t_, IC_INPUT_TYPE, 0, 50, "y");
    EXPECT_TRUE(CreateIntegratedCircuitPart(win_, file, false, mode));
    AddPin(t_, IC_OUTPUT_TYPE, 400, 0, "r");
    Link(t_.ws.parts, 2, 0, 0, 0);
    Link(t_.ws.parts, 2, 1, 1, 0);
    const int out = IntegratedCircuitInputPins(t_.ws.parts[2]) + (mode == IC_WITH_RESET_PAUSE ? 2 : 0);
    Link(t_.ws.parts, 3, 0, 2, out);
    NotePartLinksChanged();
    ResetAllParts(NULL_WIN, t_.ws.parts, t_.ws.partCount, 1);
    return 2;
  }
  void Feed(int input, double v) {
    t_.ws.parts[input].term[0].value = v;
    IcInputTerminalTickPropagate(NULL_WIN, t_.ws.parts, t_.ws.partCount, input);
  }
  double Result() { return t_.ws.parts[3].term[0].value; }

  vxtest::FreshFolder folder_;
  TestWorkspace t_;
  WINDOW win_ = nullptr;
};

TEST_F(IntegratedCircuit, ComputesLikeTheCircuitItself) {
  WriteWeightedCircuit("weighted.cct");
  // The circuit itself, loaded plainly: its Inputs a (top) and b.
  Part* plain = nullptr;
  int32_t count = 0, capacity = 0;
  ASSERT_TRUE(OpenCircuitFile("weighted.cct", &plain, &count, &capacity, nullptr, 1, 0, nullptr, 1, 1));
  ResetAllParts(NULL_WIN, plain, count, 1);

  BuildOuter("weighted.cct");
  const Part& ic = t_.ws.parts[2];
  ASSERT_EQ(ic.terminalCount, 3);
  EXPECT_EQ(ic.inputCount, 2);
  EXPECT_TRUE(ic.term[2].isOutput);

  const struct { double a, b; } cases[] = {{1, 2}, {3, -4}, {0.5, 0.25}, {-7, 0}};
  for (const auto& c : cases) {
    plain[1].term[0].value = c.a;
    IcInputTerminalTickPropagate(NULL_WIN, plain, count, 1);
    plain[0].term[0].value = c.b;
    IcInputTerminalTickPropagate(NULL_WIN, plain, count, 0);
    Feed(0, c.a);
    Feed(1, c.b);
    EXPECT_DOUBLE_EQ(plain[3].term[0].value, c.a + 2 * c.b);
    EXPECT_DOUBLE_EQ(Result(), plain[3].term[0].value) << c.a << " " << c.b;
  }
  for (int i = 0; i < count; ++i) FreePartResources(plain, i);
  SetPartsCapacity(&plain, &capacity, 0);
}

TEST_F(IntegratedCircuit, PinsFollowTheHeightOfTheInputParts) {
  WriteWeightedCircuit("weighted.cct");
  BuildOuter("weighted.cct");
  const Part& ic = t_.ws.parts[2];
  EXPECT_EQ(ic.innerPin[0], 1);  // "a" at y 100, stored second
  EXPECT_EQ(ic.innerPin[1], 0);  // "b" at y 300
  EXPECT_EQ(ic.innerPin[2], 3);
}

TEST_F(IntegratedCircuit, NoValueOnAnInputReachesTheInterior) {
  WriteWeightedCircuit("weighted.cct");
  BuildOuter("weighted.cct");
  Feed(0, 1);
  Feed(1, 1);
  EXPECT_DOUBLE_EQ(Result(), 3);
  Feed(1, NOVALUE);
  EXPECT_EQ(Result(), NOVALUE);
  EXPECT_FALSE(t_.ws.parts[3].hasValue);
}

// An interior Output whose input nothing drives never gets a value: the IC's
// pin and what reads it show none, whatever the inputs and the ticks do.
TEST_F(IntegratedCircuit, AnOutputWithoutAValueGivesNoneOutside) {
  {
    circuit_test::TestWorkspace t;
    AddPin(t, IC_INPUT_TYPE, 100, 100, "in");
    AddPin(t, IC_OUTPUT_TYPE, 300, 100, "out");
    ASSERT_TRUE(WriteCircuitFile(CircuitPath("unwired.cct").c_str(), &t.ws));
  }
  AddPin(t_, IC_INPUT_TYPE, 0, 0, "x");
  ASSERT_TRUE(CreateIntegratedCircuitPart(win_, "unwired.cct", false, IC_NORMAL));
  AddPin(t_, IC_OUTPUT_TYPE, 400, 0, "r");
  Link(t_.ws.parts, 1, 0, 0, 0);
  Link(t_.ws.parts, 2, 0, 1, 1);
  NotePartLinksChanged();
  ResetAllParts(NULL_WIN, t_.ws.parts, t_.ws.partCount, 1);
  EvaluateSources(NULL_WIN, t_.ws.parts, t_.ws.partCount);
  const Part& ic = t_.ws.parts[1];
  const Part& r = t_.ws.parts[2];
  auto expectNone = [&](const char* when) {
    EXPECT_EQ(ic.term[1].value, NOVALUE) << when;
    EXPECT_EQ(r.term[0].value, NOVALUE) << when;
    EXPECT_FALSE(r.hasValue) << when;
    EXPECT_FALSE(ic.interior[1].hasValue) << when;
  };
  expectNone("after the reset");
  Feed(0, 1.0);
  expectNone("after an input");
  AdvanceParts(NULL_WIN, &t_.ws, t_.ws.parts, t_.ws.partCount, 0.1);
  expectNone("after a tick");
}

// An interior Output that is wired but that no value has reached (its driver
// has none) still holds the number its record was read with; the IC's pin
// gives none, as the Output itself shows in the IC's window, until a value
// arrives. The driver waits for a value from outside (b of the IC) or from
// inside (a part that is never computed); the outer circuit is read from a
// file, as Open reads it.
TEST_F(IntegratedCircuit, AnOutputNoValueReachedGivesNoneOutsideUntilOneDoes) {
  WriteWeightedCircuit("weighted.cct");
  {
    // Input a and a part never computed -> a + 2 x its value -> Output.
    TestWorkspace t;
    AddPin(t, IC_INPUT_TYPE, 100, 100, "a");     // 0
    t.Add("ADDER2", 100, 300, "iio");             // 1
    t.Add("ADDER2", 200, 200, "iio");             // 2
    AddPin(t, IC_OUTPUT_TYPE, 300, 200, "sum");  // 3
    Link(t.ws.parts, 2, 0, 0, 0);
    Link(t.ws.parts, 2, 1, 1, 2);
    Link(t.ws.parts, 3, 0, 2, 2);
    ASSERT_TRUE(WriteCircuitFile(CircuitPath("stuck.cct").c_str(), &t.ws));
  }
  const struct {
    const char* file;
    bool fromOutside;
  } cases[] = {{"weighted.cct", true}, {"stuck.cct", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    {
      // x -> a; a part never computed -> b, when the IC has one.
      TestWorkspace t;
      AddPin(t, IC_INPUT_TYPE, 0, 0, "x");  // 0
      t.Add("ADDER2", 0, 50, "iio");        // 1
      Part& ic = t.Add("INTEGCKT", 200, 0);
      ASSERT_TRUE(LoadIntegratedCircuitRecord(&ic, c.file, IC_NORMAL));
      AddPin(t, IC_OUTPUT_TYPE, 400, 0, "r");  // 3
      const int inputs = IntegratedCircuitInputPins(t.ws.parts[2]);
      Link(t.ws.parts, 2, 0, 0, 0);
      if (inputs == 2) Link(t.ws.parts, 2, 1, 1, 2);
      Link(t.ws.parts, 3, 0, 2, inputs);
      ASSERT_TRUE(WriteCircuitFile(CircuitPath("outer.cct").c_str(), &t.ws));
    }
    TestWorkspace o;
    ASSERT_TRUE(OpenCircuitFile("outer.cct", &o.ws.parts, &o.ws.partCount, &o.ws.capacity, nullptr,
                                CIRCUIT_OPEN_SEARCH, 0, nullptr, 1, 1));
    ASSERT_EQ(o.ws.partCount, 4);
    NotePartLinksChanged();
    Part* parts = o.ws.parts;
    const int count = o.ws.partCount;
    Part& ic = parts[2];
    ASSERT_NE(ic.interior, nullptr);
    MapIntegratedCircuitPins(parts, 2);
    const int pin = IntegratedCircuitInputPins(ic);
    const Part& sum = ic.interior[ic.innerPin[pin]];
    const Part& r = parts[3];
    ASSERT_EQ(sum.type, IC_OUTPUT_TYPE);
    ASSERT_TRUE(sum.term[0].driven);
    auto expect = [&](const char* when, bool has, double v) {
      SCOPED_TRACE(when);
      EXPECT_EQ(ic.term[pin].value, has ? v : NOVALUE);
      EXPECT_EQ(bool(r.hasValue), has);
      EXPECT_EQ(r.term[0].value, has ? v : NOVALUE);
      EXPECT_EQ(bool(sum.hasValue), has);  // what the IC's own window shows
    };
    auto tick = [&] { AdvanceParts(NULL_WIN, &o.ws, parts, count, 0.1); };
    ResetAllParts(NULL_WIN, parts, count, 1);
    expect("after the first reset", false, 0);
    EvaluateSources(NULL_WIN, parts, count);
    expect("after the sources", false, 0);
    parts[0].term[0].value = 1.0;
    IcInputTerminalTickPropagate(NULL_WIN, parts, count, 0);
    expect("after an input", false, 0);
    tick();
    expect("after a tick", false, 0);
    ResetAllParts(NULL_WIN, parts, count, 1);
    expect("after another reset", false, 0);
    // The part never computed gets a value: a + 2 x 2 comes out.
    Part* holder = c.fromOutside ? parts : ic.interior;
    const int holderCount = c.fromOutside ? count : ic.interiorCount;
    holder[1].term[2].value = 2.0;
    ASSERT_TRUE(OutputChanged(holder, 1, 2));
    SettleAfterChange(NULL_WIN, holder, holderCount, 1);
    if (!c.fromOutside) tick();  // the IC reads its interior as the clock steps
    expect("after the value", true, 5.0);
    tick();
    expect("after a tick with the value", true, 5.0);
  }
}

TEST_F(IntegratedCircuit, NestedIntegratedCircuitsCompute) {
  WriteWeightedCircuit("weighted.cct");
  WriteWrapperCircuit("wrap1.cct", "weighted.cct");  // only input a is fed: b stays 0
  WriteWrapperCircuit("wrap2.cct", "wrap1.cct");
  AddPin(t_, IC_INPUT_TYPE, 0, 0, "x");
  ASSERT_TRUE(CreateIntegratedCircuitPart(win_, "wrap2.cct", false, IC_NORMAL));
  AddPin(t_, IC_OUTPUT_TYPE, 400, 0, "r");
  Link(t_.ws.parts, 1, 0, 0, 0);
  Link(t_.ws.parts, 2, 0, 1, 1);
  NotePartLinksChanged();
  ResetAllParts(NULL_WIN, t_.ws.parts, t_.ws.partCount, 1);
  for (double v : {2.0, 5.0, -1.5}) {
    t_.ws.parts[0].term[0].value = v;
    IcInputTerminalTickPropagate(NULL_WIN, t_.ws.parts, t_.ws.partCount, 0);
    EXPECT_DOUBLE_EQ(t_.ws.parts[2].term[0].value, v);
  }
}

// Each level of nesting settles one more parts array while a value travels
// in; the table holds 15 of them.
TEST_F(IntegratedCircuit, NestingReachesTheSettleTableLimit) {
  WriteIdentityCircuit("level0.cct");
  for (int k = 1; k <= 15; ++k)
    WriteWrapperCircuit("level" + std::to_string(k) + ".cct", "level" + std::to_string(k - 1) + ".cct");
  const struct { int top; bool arrives; } cases[] = {{13, true}, {14, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.top);
    TestWorkspace t;
    t.ws.autoCalculate = 1;
    RCT r{40, 40, 340, 440};
    WINDOW w = xvt_win_create(W_DOC, &r, "N", 0, NULL_WIN, 0x8F, EM_ALL, Ignore, &t.ws);
    AddPin(t, IC_INPUT_TYPE, 0, 0, "x");
    const std::string file = "level" + std::to_string(c.top) + ".cct";
    ASSERT_TRUE(CreateIntegratedCircuitPart(w, file.c_str(), false, IC_NORMAL));
    AddPin(t, IC_OUTPUT_TYPE, 400, 0, "r");
    Link(t.ws.parts, 1, 0, 0, 0);
    Link(t.ws.parts, 2, 0, 1, 1);
    NotePartLinksChanged();
    xvt_test_clear_messages();
    // Outer array + IC levels top .. 0: top + 2 arrays settle at once.
    t.ws.parts[0].term[0].value = 7.0;
    IcInputTerminalTickPropagate(NULL_WIN, t.ws.parts, t.ws.partCount, 0);
    if (c.arrives) {
      EXPECT_DOUBLE_EQ(t.ws.parts[2].term[0].value, 7.0);
      EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), "");
    } else {
      EXPECT_NE(t.ws.parts[2].term[0].value, 7.0);
      EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), "Need more entries for CheckPropagates");
    }
    xvt_vobj_destroy(w);
  }
}

TEST_F(IntegratedCircuit, ACircuitThatHoldsItselfIsRefused) {
  // self.cct holds an IC of self.cct; loop1 -> loop2 -> loop1.
  {
    TestWorkspace t;
    AddPin(t, IC_INPUT_TYPE, 100, 100, "in");
    Part& ic = t.Add("INTEGCKT", 200, 100, "io");
    std::snprintf(ic.name, sizeof ic.name, "self.cct");
    ASSERT_TRUE(WriteCircuitFile(CircuitPath("self.cct").c_str(), &t.ws));
  }
  WriteIdentityCircuit("loop2.cct");
  WriteWrapperCircuit("loop1.cct", "loop2.cct");
  WriteWrapperCircuit("loop2.cct", "loop1.cct");
  for (const char* file : {"self.cct", "loop1.cct"}) {
    SCOPED_TRACE(file);
    xvt_test_clear_messages();
    EXPECT_FALSE(CreateIntegratedCircuitPart(win_, file, true, IC_NORMAL));
    EXPECT_EQ(t_.ws.partCount, 0);
    EXPECT_NE(xvt_test_last_message(XVT_MSG_ERROR).find("holds itself"), std::string::npos);
  }
}

TEST_F(IntegratedCircuit, MoreThan33PinsAreRefused) {
  const struct { int inputs, outputs, mode; bool ok; } cases[] = {
      {20, 13, IC_NORMAL, true}, {20, 14, IC_NORMAL, false}, {20, 11, IC_WITH_RESET_PAUSE, true},
      {20, 12, IC_WITH_RESET_PAUSE, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inputs + c.outputs);
    TestWorkspace t;
    for (int k = 0; k < c.inputs; ++k) AddPin(t, IC_INPUT_TYPE, 100, 100 + 40 * k, "i");
    for (int k = 0; k < c.outputs; ++k) AddPin(t, IC_OUTPUT_TYPE, 300, 100 + 40 * k, "o");
    ASSERT_TRUE(WriteCircuitFile(CircuitPath("many.cct").c_str(), &t.ws));
    xvt_test_clear_messages();
    Part record{};
    InitPart(&record, 0);
    EXPECT_EQ(LoadIntegratedCircuitRecord(&record, "many.cct", c.mode), c.ok);
    if (c.ok) {
      EXPECT_LE(record.terminalCount, MAX_TERMINALS);
      EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), "");
    } else {
      EXPECT_EQ(record.interior, nullptr);
      EXPECT_EQ(record.terminalCount, 0);
      EXPECT_NE(xvt_test_last_message(XVT_MSG_ERROR).find("at most 33 pins"), std::string::npos);
    }
    FreePartResources(&record, 0);
  }
}

// A file that cannot be read still makes the part, without interior and
// pins (it is drawn with a cross), after the reader's message.
TEST_F(IntegratedCircuit, AnUnreadableFileMakesAPartWithoutInterior) {
  circuit_test::WriteAll(CircuitPath("broken.cct"), "<?xml version=\"1.0\" ?>\n<!-- Circuit 2.1 0 -->\n");
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"gone.cct", "Can't open file gone.cct"},
      {"broken.cct", "File 'broken.cct' is corrupted."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    xvt_test_clear_messages();
    const int before = t_.ws.partCount;
    EXPECT_TRUE(CreateIntegratedCircuitPart(win_, c.file, false, IC_NORMAL));
    ASSERT_EQ(t_.ws.partCount, before + 1);
    const Part& p = t_.ws.parts[before];
    EXPECT_EQ(p.type, INTEGCKT_TYPE);
    EXPECT_STREQ(p.name, c.file);
    EXPECT_EQ(p.interior, nullptr);
    EXPECT_EQ(p.terminalCount, 0);
    EXPECT_EQ(p.inputCount, 0);
    EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), c.message);
  }
  // It draws, with its cross, and computes nothing.
  IntegratedCircuitLayout(win_, 0);
  IntegratedCircuitDraw(win_, 0, nullptr);
  ResetAllParts(NULL_WIN, t_.ws.parts, t_.ws.partCount, 1);
  IntegratedCircuitPropagate(NULL_WIN, t_.ws.parts, t_.ws.partCount, 0);
  EXPECT_FALSE(t_.ws.parts[0].hasValue);
}

// An inner circuit's name reaches no file through a linked folder planted
// in the Circuits folder, by its path or by the search of its sub-folders.
TEST_F(IntegratedCircuit, ANameNeverReadsThroughALinkedFolder) {
  WriteWeightedCircuit("weighted.cct");
  const fs::path outside = folder_.path() / "outside";
  fs::create_directories(outside);
  fs::copy_file(CircuitPath("weighted.cct"), outside / "away.cct");
  fs::create_directory_symlink(outside, FolderPath(FOLDER_CIRCUITS) / "linked");
  for (const char* name : {"linked/away.cct", "linked\\away.cct", "away.cct"}) {
    SCOPED_TRACE(name);
    const int before = t_.ws.partCount;
    EXPECT_TRUE(CreateIntegratedCircuitPart(win_, name, false, IC_NORMAL));
    ASSERT_EQ(t_.ws.partCount, before + 1);
    EXPECT_EQ(t_.ws.parts[before].interior, nullptr);
  }
  // The same file in a real sub-folder is found.
  fs::create_directories(FolderPath(FOLDER_CIRCUITS) / "real");
  fs::copy_file(CircuitPath("weighted.cct"), FolderPath(FOLDER_CIRCUITS) / "real" / "here.cct");
  for (const char* name : {"real/here.cct", "here.cct"}) {
    SCOPED_TRACE(name);
    const int before = t_.ws.partCount;
    EXPECT_TRUE(CreateIntegratedCircuitPart(win_, name, false, IC_NORMAL));
    EXPECT_NE(t_.ws.parts[before].interior, nullptr);
  }
}

// The list of circuits with pins reads no file through a link: a linked
// file or a linked sub-folder in the Circuits folder is not listed.
TEST_F(IntegratedCircuit, ListSkipsLinkedFilesAndFolders) {
  const fs::path outside = folder_.path() / "outside";
  fs::create_directories(outside);
  WriteIdentityCircuit("away.cct");
  fs::rename(CircuitPath("away.cct"), outside / "away.cct");
  WriteIdentityCircuit("here.cct");
  fs::create_symlink(outside / "away.cct", FolderPath(FOLDER_CIRCUITS) / "linked.cct");
  fs::create_directory_symlink(outside, FolderPath(FOLDER_CIRCUITS) / "Linked");
  SettingsSetInt("SEARCH_SUBDIRECTORIES", 1);
  FindIntegratedCircuits();
  EXPECT_EQ(IntegratedCircuitList(), (std::vector<std::string>{"here.cct"}));
}

TEST_F(IntegratedCircuit, ResetAndPausePins) {
  WriteWeightedCircuit("weighted.cct");
  BuildOuter("weighted.cct", IC_WITH_RESET_PAUSE);
  Part& ic = t_.ws.parts[2];
  ASSERT_EQ(ic.inputCount, 4);
  EXPECT_EQ(ic.innerPin[2], -1);
  EXPECT_EQ(ic.innerPin[3], -1);
  // A pause input above 2.0 holds the outputs.
  AddPin(t_, IC_INPUT_TYPE, 0, 100, "pause");
  Link(t_.ws.parts, 2, 3, 4, 0);
  NotePartLinksChanged();
  Feed(0, 1);
  Feed(1, 1);
  EXPECT_DOUBLE_EQ(Result(), 3);
  Feed(4, 5.0);
  Feed(0, 10);
  EXPECT_DOUBLE_EQ(Result(), 3);
  Feed(4, 0.0);
  EXPECT_DOUBLE_EQ(Result(), 12);
}

TEST_F(IntegratedCircuit, ReplaceMovesThePartLastAndKeepsItWhenTheFileFails) {
  WriteWeightedCircuit("weighted.cct");
  WriteIdentityCircuit("ident.cct");
  AddPin(t_, IC_INPUT_TYPE, 0, 0, "x");
  ASSERT_TRUE(CreateIntegratedCircuitPart(win_, "weighted.cct", false, IC_SMALL));
  t_.ws.parts[1].x[0] = 321;
  AddPin(t_, IC_OUTPUT_TYPE, 400, 0, "r");
  ReplaceIntegratedCircuit(win_, 1, "ident.cct", -1);
  ASSERT_EQ(t_.ws.partCount, 3);
  const Part& moved = t_.ws.parts[2];
  EXPECT_EQ(moved.type, INTEGCKT_TYPE);
  EXPECT_STREQ(moved.name, "ident.cct");
  EXPECT_EQ(moved.x[0], 321);
  EXPECT_EQ(moved.choice2, IC_SMALL);
  EXPECT_EQ(moved.terminalCount, 2);

  fs::remove(CircuitPath("weighted.cct"));
  ReplaceIntegratedCircuit(win_, 2, "weighted.cct", 2);
  ASSERT_EQ(t_.ws.partCount, 3);
  EXPECT_STREQ(t_.ws.parts[2].name, "ident.cct");
  EXPECT_NE(t_.ws.parts[2].interior, nullptr);
}

TEST_F(IntegratedCircuit, ListScansFilesWithPinsAndIsDroppedAfterASaveWithPins) {
  WriteWeightedCircuit("Beta.cct");
  WriteIdentityCircuit("alpha.x.cct");
  {
    TestWorkspace t;
    t.Add("ANDGATE", 1, 2, "iio");
    ASSERT_TRUE(WriteCircuitFile(CircuitPath("nopins.cct").c_str(), &t.ws));
  }
  fs::create_directories(FolderPath(FOLDER_CIRCUITS) / "Sub");
  WriteIdentityCircuit("Sub/deep.cct");
  FindIntegratedCircuits();
  EXPECT_EQ(IntegratedCircuitList(), (std::vector<std::string>{"alpha.x.cct", "Beta.cct"}));
  SettingsSetInt("SEARCH_SUBDIRECTORIES", 1);
  FindIntegratedCircuits();
  EXPECT_EQ(IntegratedCircuitList(), (std::vector<std::string>{"alpha.x.cct", "Beta.cct", "Sub\\deep.cct"}));
  EXPECT_EQ(IntegratedCircuitListName("alpha.x.cct"), "alpha");
  EXPECT_EQ(IntegratedCircuitListName("Sub\\deep.cct"), "Sub\\deep");

  TestWorkspace plain;
  plain.Add("ANDGATE", 1, 2, "iio");
  InvalidateIntegratedCircuitList(plain.ws.parts, plain.ws.partCount);
  EXPECT_EQ(IntegratedCircuitList().size(), 3u);
  AddPin(plain, IC_OUTPUT_TYPE, 0, 0, "o");
  InvalidateIntegratedCircuitList(plain.ws.parts, plain.ws.partCount);
  EXPECT_TRUE(IntegratedCircuitList().empty());
}

TEST_F(IntegratedCircuit, DialogWithoutUsableFilesSaysHowToMakeOne) {
  xvt_test_clear_messages();
  EXPECT_EQ(IntegratedCircuitDialog(win_, -1), 0);
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_MESSAGE),
            "First create an integrated circuit (IC) by saving a circuit that contains at least one "
            "input or output pin.");
}

TEST_F(IntegratedCircuit, TitleAndGeometry) {
  EXPECT_EQ(IntegratedCircuitTitle("Lib^Adder.cct"), "Adder");
  EXPECT_EQ(IntegratedCircuitTitle("A.b.cct"), "A");
  Part p{};
  p.x[0] = 200;
  p.y[0] = 100;
  p.choice2 = IC_WITH_RESET_PAUSE;
  p.inputCount = 4;  // two ordinary inputs, Reset and Pause
  p.terminalCount = 5;
  IntegratedCircuitGeometry(&p, 0, 0);
  // H = 32: body 140 .. 260 by 64 .. 156; Reset and Pause hang from the bottom.
  EXPECT_EQ(p.bodyRect.left, 140);
  EXPECT_EQ(p.bodyRect.right, 260);
  EXPECT_EQ(p.bodyRect.top, 64);
  EXPECT_EQ(p.bodyRect.bottom, 136);
  EXPECT_EQ(p.pinRect[0].left, 130);
  EXPECT_EQ(p.pinRect[0].top, 87);
  EXPECT_EQ(p.pinRect[1].top, 103);
  EXPECT_EQ(p.pinRect[2].left, 165);
  EXPECT_EQ(p.pinRect[2].top, 136);
  EXPECT_EQ(p.pinRect[3].left, 225);
  EXPECT_EQ(p.pinRect[4].left, 260);
  EXPECT_EQ(p.pinRect[4].top, 95);
}

}  // namespace
