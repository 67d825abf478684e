/*
 * Tests the tables that map part types to their behaviour: button and menu-command indexes built
 * from registered class records, the placeholder class used by unbuilt types, the order of reset
 * hooks, and source evaluation and time stepping through the dispatch layer. The indexes must be
 * rebuilt after RegisterPartFamily, because they are built from whatever was registered at that
 * point.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/dispatch.h"
#include "core/family_hooks.h"
#include "core/parts_index.h"
#include "engine_fixture.h"
#include "toolkit/xvt_test.h"

using namespace vxtest;

namespace {

// A command's position in its row's commands list is the variant number CommandToType hands back.
struct ClassRow {
  int type;
  uint32_t button;
  std::vector<uint32_t> commands;
};

// The sixteen types that register full class records.
const ClassRow kClassRows[] = {
    {14, 501, {419}},      {22, 403, {401, 422, 423}}, {23, 404, {402, 424, 425}},
    {24, 405, {404}},      {25, 406, {411}},           {26, 407, {413}},
    {27, 408, {416}},      {28, 409, {407}},
    {31, 411, {408, 426, 427, 428, 429, 430, 431, 432, 433}},
    {52, 437, {412}},      {71, 459, {418}},           {82, 472, {414}},
    {113, 530, {5095}},    {114, 531, {5096}},         {137, 589, {403, 450, 451}},
    {328, 809, {416}}};

class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    xvt_test_set_enabled(true);
    InitPartClasses();
  }
  // classes_ is resized before any pointer into it is taken, because the registered rows keep
  // pointers to its elements.
  void RegisterClassRows() {
    classes_.resize(std::size(kClassRows));
    std::vector<PartFamilyEntry> rows;
    for (size_t k = 0; k < std::size(kClassRows); ++k) {
      PartClass& c = classes_[k];
      c.ClassRecord = 1;
      c.button = kClassRows[k].button;
      for (size_t j = 0; j < kClassRows[k].commands.size(); ++j) c.commands[j] = kClassRows[k].commands[j];
      rows.push_back({kClassRows[k].type, &c});
    }
    RegisterPartFamily(rows);
    // The button and command indexes are built only after the family is registered, since they are
    // built from it.
    BuildButtonIndex();
    BuildCommandIndex();
  }
  std::vector<PartClass> classes_;
};

TEST_F(Dispatch, ButtonAndCommandIndexes) {
  RegisterClassRows();
  EXPECT_EQ(ButtonToType(399), -1);
  EXPECT_EQ(ButtonToType(847), -1);
  EXPECT_EQ(ButtonToType(459), 71);
  int variant = -1;
  EXPECT_EQ(CommandToType(433, &variant), 31);
  // 433 is the ninth command of type 31, so its variant is 8, counting from zero.
  EXPECT_EQ(variant, 8);
  // Types 27 and 328 both list 416 first; the later-registered row overrides the earlier one.
  EXPECT_EQ(CommandToType(416, &variant), 328);  // the later type wins
  EXPECT_EQ(variant, 0);
  EXPECT_EQ(CommandToType(403, &variant), 137);
  EXPECT_EQ(CommandToType(500, &variant), -1);  // inside the range, listed by none
  EXPECT_EQ(CommandToType(400, &variant), -1);  // below the range
  EXPECT_EQ(CommandToType(6000, &variant), -1);
}

TEST_F(Dispatch, ButtonOutsideRangeIsReportedAndLeftOut) {
  // Static, so the registered pointer stays valid after the test returns.
  static PartClass odd;
  odd.ClassRecord = 1;
  odd.button = 900;
  static const PartFamilyEntry rows[] = {{200, &odd}};
  RegisterPartFamily(rows);
  xvt_test_clear_messages();
  BuildButtonIndex();
  // Button 900 lies outside the index's range, so BuildButtonIndex reports this message instead of
  // indexing it.
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_MESSAGE), "Oops. Button Cross Ref exceeded");
}

TEST_F(Dispatch, UnbuiltTypesArePlaceholders) {
  RegisterTestTypes();
  EXPECT_TRUE(PartTypeBuilt(kGate));
  EXPECT_TRUE(PartTypeBuilt(kBussIn));  // drawing and dialogs registered by the workspace window
  // Any type number without part code stands in for an unbuilt type.
  int unbuilt = 1;
  while (unbuilt < PART_TYPE_COUNT && PartTypeBuilt(unbuilt)) ++unbuilt;
  ASSERT_LT(unbuilt, PART_TYPE_COUNT);
  const PartClass& c = PartClassOf(unbuilt);
  EXPECT_EQ(&c, &PlaceholderPartClass());
  // The placeholder has no Propagate, but it does supply Draw and Layout, so unbuilt parts can
  // still be drawn and laid out.
  EXPECT_EQ(c.Propagate, nullptr);
  EXPECT_NE(c.Draw, nullptr);
  EXPECT_NE(c.Layout, nullptr);
  EXPECT_FALSE(PartTypeDrives(unbuilt));
  EXPECT_FALSE(PartTypeDrives(56));    // no part code
  EXPECT_TRUE(PartTypeDrives(kWire));
  EXPECT_TRUE(PartTypeNeverLinkedReader(22));
  // Propagating a placeholder, type 0 or an id past the table does nothing.
  Circuit circuit;
  circuit.Add(unbuilt);
  circuit.Add(0);
  circuit.Add(400);
  const uint64_t before = PropagateCallCount();
  for (int i = 0; i < 3; ++i) PropagatePart(NULL_WIN, circuit.data(), circuit.count(), i);
  // Type 0 and the out-of-table id 400 are skipped before dispatch, so only the placeholder adds
  // to the call count.
  EXPECT_EQ(PropagateCallCount() - before, 1u);  // only the placeholder is dispatched
}

std::vector<std::string> g_calls;
void RecordHook(const char* name) { g_calls.emplace_back(name); }

TEST_F(Dispatch, ResetRunsHooksInOrderAndSkipsWindowHooksWithoutWindow) {
  RegisterTestTypes();
  g_calls.clear();
  // Hooks are registered with either a type number or -1; this test shows only the resulting call
  // order.
  RegisterPartHook(PartHook::IntegratorResetAll, -1, [](WINDOW, Part*, int) { RecordHook("integrator"); });
  RegisterPartHook(PartHook::AndGateResetAll, kGate, [](WINDOW, Part*, int) { RecordHook("and"); });
  RegisterPartHook(PartHook::OrGateResetAll, 39, [](WINDOW, Part*, int) { RecordHook("or"); });  // no OR gate
  RegisterPartHook(PartHook::StripChartRecorderResetAll, -1, [](WINDOW, Part*, int) { RecordHook("strip"); });
  RegisterPartHook(PartHook::TimerResetAll, -1, [](WINDOW, Part*, int) { RecordHook("timer"); });
  Circuit c;
  c.Gate(0, 0);
  ResetAllParts(NULL_WIN, c.data(), c.count(), 1);
  // With the one-gate circuit and a final argument of 1 the order is and, integrator, and, timer;
  // the OR and strip-chart hooks never run.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"and", "integrator", "and", "timer"}));
  g_calls.clear();
  ResetAllParts(NULL_WIN, c.data(), c.count(), 0);
  // A final argument of 0 drops only the timer hook.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"and", "integrator", "and"}));
  g_calls.clear();
  ResetAllPartsKeepState(NULL_WIN, c.data(), c.count(), 0);  // no source settle hooks reset
  EXPECT_EQ(g_calls, (std::vector<std::string>{"and", "integrator", "and"}));
}

TEST_F(Dispatch, EvaluateSourcesOnAnArrayWithoutSourcesOnlyClearsFlags) {
  RegisterTestTypes();
  Circuit c;
  const int g = c.Gate(0, 0);
  c[g].hasValue = 1;
  c[g].term[0].hash = 77;
  c[g].needsPropagate = 1;
  c[g].term[0].value = 9.0;
  EvaluateSources(NULL_WIN, c.data(), c.count());
  EXPECT_EQ(c[g].hasValue, 0);
  EXPECT_EQ(c[g].term[0].hash, 0u);
  EXPECT_EQ(c[g].needsPropagate, 0);
  // Without sources the pass clears hasValue, hash and needsPropagate but leaves the stored
  // terminal value alone.
  EXPECT_EQ(c[g].term[0].value, 9.0);
}

TEST_F(Dispatch, AdvanceTicksThenPropagatesTimeDrivenAndSourceParts) {
  RegisterTestTypes();
  Circuit c;
  const int n = c.Counter(0, 0);
  const int g = c.Gate(40, 10);  // reads the counter at (20, 0)
  c[g].term[1].driven = 1;
  c[g].term[1].driverPart = n;
  c[g].term[1].driverPin = 0;
  // The link is set by hand rather than by a rebuild, so the engine has to be told the links
  // changed before it advances.
  NotePartLinksChanged();
  AdvanceParts(NULL_WIN, nullptr, c.data(), c.count(), 0.02);
  AdvanceParts(NULL_WIN, nullptr, c.data(), c.count(), 0.02);
  EXPECT_EQ(c[n].held[0], 2.0);
  // Two 0.02 steps leave a tick count of 2 in held[0] and 0.04 of elapsed time in held[1].
  EXPECT_DOUBLE_EQ(c[n].held[1], 0.04);
  EXPECT_EQ(c[n].term[0].value, 2.0);
  EXPECT_EQ(c[g].term[0].value, 2.0);  // settled through the counter's readers
}

}  // namespace
