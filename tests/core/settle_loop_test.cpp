/*
 * Tests the engine's settle loop. Output and input changes are detected through per-terminal
 * hashes and the hasValue flag, MarkDependents flags the parts that read a driver, and
 * PropagatePart and PropagateChanges repeat passes while parts stay marked. Each fixture test
 * builds a Circuit, links terminals by hand and calls NotePartLinksChanged before settling. Pass
 * counts are taken as the difference in PropagateCallCount around a call. One test registers a
 * part class whose propagation settles another circuit from inside a settle, to exercise nesting.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "core/parts_index.h"
#include "core/propagate.h"
#include "core/window_hooks.h"
#include "engine_fixture.h"
#include "toolkit/xvt_test.h"

using namespace vxtest;

namespace {

class Settle : public ::testing::Test {
 protected:
  // Turns on the test toolkit so posted messages are captured for Messages, then registers the
  // part classes and test types before any circuit is built.
  void SetUp() override {
    xvt_test_set_enabled(true);
    InitPartClasses();
    RegisterTestTypes();
  }
  // Propagates part i as a changed source would and returns the number of
  // PropagatePart calls the settle made.
  uint64_t Kick(Circuit& c, int i, WINDOW win = NULL_WIN) {
    const uint64_t before = PropagateCallCount();
    PropagatePart(win, c.data(), c.count(), i);
    // The counter is cumulative, so only the difference means anything; it includes the call for
    // part i itself, which is why a source whose output did not change gives 1.
    return PropagateCallCount() - before;
  }
  int Messages(const char* text) {
    int n = 0;
    // Counts every captured message whose text matches exactly, so a message posted twice yields
    // 2.
    for (const auto& m : xvt_test_messages()) n += m.text == text;
    return n;
  }
};

TEST(DoubleCrc, KnownValues) {
  EXPECT_EQ(DoubleCrc(0.0), 0x00000000u);
  EXPECT_EQ(DoubleCrc(1.0), 0xA2DACC80u);
  EXPECT_EQ(DoubleCrc(5.0), 0x587296C5u);
  EXPECT_EQ(ValueHash(5.0), 0x587296C5u);
  uint64_t x = 88172645463325252ull;
  for (int k = 0; k < 1000; ++k) {  // the engine's sliced hash equals the plain CRC
    // Xorshift steps scramble the 64-bit state, so bit_cast turns arbitrary bit patterns into
    // doubles, not just well-formed numbers.
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    const double v = std::bit_cast<double>(x);
    // Streaming k names the iteration that failed.
    ASSERT_EQ(ValueHash(v), DoubleCrc(v)) << k;
  }
  EXPECT_EQ(ValueHash(NOVALUE), DoubleCrc(NOVALUE));
}

TEST_F(Settle, OutputChangedAgainstNoValue) {
  Circuit c;
  const int s = c.Source(0, 0, 0.0);
  c[s].term[0].value = NOVALUE;
  EXPECT_FALSE(OutputChanged(c.data(), s, 0));  // NOVALUE again: no change
  // A NOVALUE output leaves hasValue at 0.
  EXPECT_EQ(c[s].hasValue, 0);
  c[s].term[0].value = 0.0;
  EXPECT_TRUE(OutputChanged(c.data(), s, 0));  // 0.0 differs from NOVALUE's hash
  EXPECT_EQ(c[s].hasValue, 1);
  // The stored hash now matches 0.0, so the same value again is no change.
  EXPECT_FALSE(OutputChanged(c.data(), s, 0));
  c[s].term[0].value = std::nan("");
  EXPECT_TRUE(OutputChanged(c.data(), s, 0));
  EXPECT_EQ(c[s].hasValue, 1);  // a NaN counts as a value
}

TEST_F(Settle, ArrayOutputsKeepOrFreeTheirArrays) {
  ArrayListInit();
  Circuit c;
  const int s = c.Source(0, 0, 0.0);
  c[s].terminalCount = 2;
  c[s].term[1].isOutput = 1;
  const int32_t sizes[1] = {4};
  // Creates an array sized by sizes for part s; its identifier comes back as a double in
  // arraySlots[0].
  ASSERT_TRUE(ArrayNewPartArray(c.data(), s, 0, 1, 1, sizes, "D"));
  const double id = c[s].arraySlots[0];
  ASSERT_TRUE(IsArray(id));
  c[s].term[0].value = id;
  c[s].term[1].value = 3.0;
  // Pin 1 is an output, so OutputsChanged hashes both pins; pin 0 then stores the array's
  // checksum, not the CRC of the id.
  EXPECT_TRUE(OutputsChanged(c.data(), s));
  EXPECT_TRUE(IsArray(id));  // one output still carries the array
  EXPECT_EQ(c[s].term[0].hash, ArrayChecksumOf(id));
  c[s].term[0].value = 2.0;
  EXPECT_TRUE(OutputChanged(c.data(), s, 0));  // a plain number frees the arrays
  EXPECT_FALSE(IsArray(id));
  // The slot is cleared as well as the array freed.
  EXPECT_EQ(c[s].arraySlots[0], 0.0);
}

TEST_F(Settle, ThreePartChainSettlesOnePassPerPart) {
  Circuit k;
  const int src = k.Source(0, 0, 1.0);
  int prev = src;
  for (int n = 0; n < 3; ++n) {
    const int g = k.Gate(100 * (n + 1), 0);
    // Input pin 1 of each gate reads output pin 0 of the part before it, giving the chain source,
    // g1, g2, g3.
    k[g].term[1].driven = 1;
    k[g].term[1].driverPart = prev;
    k[g].term[1].driverPin = 0;
    prev = g;
  }
  NotePartLinksChanged();
  EXPECT_EQ(Kick(k, src), 4u);  // the source, then one gate per pass
  EXPECT_EQ(k[prev].term[0].value, 1.0);
  EXPECT_EQ(k[prev].hasValue, 1);
  // A new setting changes the source's output hash, so the whole chain runs again: 1 source plus 3
  // gates.
  k[src].setting = 2.0;
  EXPECT_EQ(Kick(k, src), 4u);
  EXPECT_EQ(k[prev].term[0].value, 2.0);
  EXPECT_EQ(Kick(k, src), 1u);  // nothing changed: nobody else runs
}

TEST_F(Settle, OscillatingLoopStopsAfterCountPlusOnePassesOncePerEpoch) {
  Circuit c;
  const int a = c.Inverter(0, 0);
  // These two unconnected sources raise the part count to 3, which sets the pass limit.
  c.Source(500, 500, 0.0);
  c.Source(600, 600, 0.0);
  c[a].term[1].driven = 1;
  c[a].term[1].driverPart = a;  // its output feeds its own input
  c[a].term[1].driverPin = 0;
  NotePartLinksChanged();
  xvt_test_clear_messages();
  c[a].needsPropagate = 1;
  // Marks the inverter's readers, which through its self link is the inverter itself.
  MarkDependents(c.data(), a, c.count());
  const uint64_t before = PropagateCallCount();
  PropagateChanges(NULL_WIN, c.data(), c.count());
  EXPECT_EQ(PropagateCallCount() - before, 4u);  // 3 parts: the message after the 4th pass
  EXPECT_EQ(Messages("There seems to be an unstable loop in this circuit."), 1);
  EXPECT_EQ(c[a].needsPropagate, 1);  // the last pass's mark stays
  // A second settle in the same epoch runs again but does not repeat the message.
  PropagateChanges(NULL_WIN, c.data(), c.count());
  EXPECT_EQ(Messages("There seems to be an unstable loop in this circuit."), 1);  // same epoch: silent
}

TEST_F(Settle, MarkDependentsUsesReaderFlagsAndSkipsBussOut) {
  Circuit c;
  const int s = c.Source(0, 0, 1.0);
  const int w = c.Wire(0, 0, 50, 0);
  const int g = c.Gate(70, 10);
  const int bo = c.Buss(kBussOut, 0, 0, "AAA");
  const int out = c.Gate(200, 0);  // driven on an output pin only: not a reader
  // A wire counts as a reader on any driven pin, so both of its pins are linked to the source.
  for (int pin : {0, 1}) {
    c[w].term[pin].driven = 1;
    c[w].term[pin].driverPart = s;
    c[w].term[pin].driverPin = 0;
  }
  c[g].term[1].driven = 1;
  c[g].term[1].driverPart = s;
  c[g].term[1].driverPin = 0;
  // The bus-out part is driven yet is skipped because of its type.
  c[bo].term[0].driven = 1;
  c[bo].term[0].driverPart = s;
  c[out].term[0].driven = 1;
  c[out].term[0].driverPart = s;
  NotePartLinksChanged();
  MarkDependents(c.data(), s, c.count());
  EXPECT_EQ(c[w].needsPropagate, 1);
  EXPECT_EQ(c[g].needsPropagate, 1);
  EXPECT_EQ(c[bo].needsPropagate, 0);
  EXPECT_EQ(c[out].needsPropagate, 0);
  // A source is not its own reader.
  EXPECT_EQ(c[s].needsPropagate, 0);
}

// A part whose propagation settles another array, 16 deep.
Circuit g_nest[17];
// Each part's setting holds its circuit's depth d. Propagating it marks part 0's readers in
// circuit d+1 and settles that circuit while d's settle is still running, so the nesting goes down
// to index 16.
void NestPropagate(WINDOW win, Part* parts, int count, int i) {
  const int depth = static_cast<int>(parts[i].setting);
  if (depth + 1 < 17) {
    Circuit& next = g_nest[depth + 1];
    MarkDependents(next.data(), 0, next.count());
    PropagateChanges(win, next.data(), next.count());
  }
  (void)count;
}

TEST_F(Settle, SixteenArraysSettlingAtOnceOverflowTheTable) {
  // A class with only Propagate set, registered under type 100, which Add uses below.
  static const PartClass nest = [] {
    PartClass c;
    c.Propagate = NestPropagate;
    return c;
  }();
  static const PartFamilyEntry rows[] = {{100, &nest}};
  RegisterPartFamily(rows);
  // Seventeen circuits of two parts each, a and b, both carrying their depth in setting.
  for (int d = 0; d < 17; ++d) {
    g_nest[d] = Circuit();
    const int a = g_nest[d].Add(100);
    g_nest[d][a].setting = d;
    const int b = g_nest[d].Add(100);
    g_nest[d][b].setting = d;
    // b reads a so that marking a marks b.
    g_nest[d][b].term[1].driven = 1;
    g_nest[d][b].term[1].isInput = 1;
    g_nest[d][b].terminalCount = 2;
    g_nest[d][b].term[1].driverPart = a;
  }
  NotePartLinksChanged();
  xvt_test_clear_messages();
  // Marking part 0's readers marks b, whose propagation opens the next level; with 17 levels open
  // at once the engine's table runs out and posts the message.
  MarkDependents(g_nest[0].data(), 0, g_nest[0].count());
  PropagateChanges(NULL_WIN, g_nest[0].data(), g_nest[0].count());
  EXPECT_EQ(Messages("Need more entries for CheckPropagates"), 1);
}

TEST_F(Settle, StoppedWorkspaceWithoutAutoCalculationKeepsMarks) {
  FakeWindow fw;
  // With auto calculation off and the workspace not running, PropagatePart only marks readers.
  fw.ws.autoCalculate = 0;
  fw.ws.running = 0;
  Circuit c;
  const int s = c.Source(0, 0, 3.0);
  const int g = c.Gate(20, 10);
  c[g].term[1].driven = 1;
  c[g].term[1].driverPart = s;
  c[g].term[1].driverPin = 0;
  NotePartLinksChanged();
  PropagatePart(fw.win, c.data(), c.count(), s);
  EXPECT_EQ(c[g].needsPropagate, 1);  // marked, not propagated
  EXPECT_EQ(c[g].hasValue, 0);
  fw.ws.autoCalculate = 1;
  // Auto calculation alone is enough here: running is still 0, yet the earlier mark is consumed.
  PropagateChanges(fw.win, c.data(), c.count());
  EXPECT_EQ(c[g].needsPropagate, 0);
  EXPECT_EQ(c[g].term[0].value, 3.0);
}

// One row per case: whether a value existed, the input before and now, the expected level and
// value results, and the hasValue that InputLevelsChanged leaves.
struct ChangeCase {
  const char* name;
  uint16_t hadValue;
  double old0, cur0;
  bool levels, values;  // expected results
  uint16_t hasValueAfter;
};

// 3.0 and 4.0 share a level while 1.0 and 3.0 do not, so only the first row has levels and values
// disagree.
TEST_F(Settle, InputChangeTests) {
  const ChangeCase cases[] = {
      {"same level, other value", 1, 3.0, 4.0, false, true, 1},
      {"level flips", 1, 1.0, 3.0, true, true, 1},
      {"NaN is low and always differs", 1, 1.0, std::nan(""), false, true, 1},
      {"value appears", 0, 0.0, 1.0, true, true, 1},
      {"value goes", 1, 1.0, NOVALUE, true, true, 0},
      {"no value while none before", 0, 1.0, NOVALUE, false, false, 0},
  };
  for (const ChangeCase& k : cases) {
    Circuit c;
    const int i = c.Gate(0, 0);
    const double old[1] = {k.old0};
    c[i].term[0].value = k.cur0;
    // hasValue is reset before each call because the change checks update it.
    c[i].hasValue = k.hadValue;
    EXPECT_EQ(InputLevelsChanged(c.data(), i, 1, old), k.levels) << k.name;
    EXPECT_EQ(c[i].hasValue, k.hasValueAfter) << k.name;
    c[i].hasValue = k.hadValue;
    EXPECT_EQ(InputValuesChanged(c.data(), i, 1, old), k.values) << k.name;
    c[i].hasValue = k.hadValue;
    const double cur[1] = {k.cur0};
    // Given the current values explicitly, ValueArrayChanged must agree with InputValuesChanged.
    EXPECT_EQ(ValueArrayChanged(c.data(), i, 1, old, cur), k.values) << k.name;
  }
  Circuit c;
  const int i = c.Gate(0, 0);
  const double vals[2] = {1.0, 2.0};
  // PinsChangedInt compares integer codes: identical codes report no change, and a different
  // second code reports one.
  const int oldCodes[2] = {1, 2}, same[2] = {1, 2}, other[2] = {1, 3};
  c[i].hasValue = 1;
  EXPECT_FALSE(PinsChangedInt(c.data(), i, 2, 0, vals, oldCodes, same));
  EXPECT_TRUE(PinsChangedInt(c.data(), i, 2, 0, vals, oldCodes, other));
}

}  // namespace
