/*
 * Checks the linking pass that, for each reading terminal, records which output drives it (driven,
 * driverPart, driverPin) and flags parts whose outputs collide as shorted. Outputs flood outward
 * through touching terminals: wires pass the driver to their other end, and a Buss In passes it to
 * every Buss Out of the same name. A literal brute-force version of that rule is compared with
 * LinkAllTerminals on random layouts. RebuildCircuit, which wraps the pass, is tested for deleting
 * short wires, resetting workspace state, honouring autoCalculate and suppressUpdates, and
 * reporting empty part types.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "core/connectivity.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "engine_fixture.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

using namespace vxtest;

namespace {

class Connect : public ::testing::Test {
 protected:
  void SetUp() override {
    // Messages are enabled so notes and errors raised during rebuilds can be read back.
    xvt_test_set_enabled(true);
    InitPartClasses();
    RegisterTestTypes();
  }
};

// True only when the pin is flagged driven and both the driver part and its pin match; most
// drivers here use pin 0.
bool DrivenBy(Circuit& c, int part, int pin, int driver, int driverPin = 0) {
  const Part& p = c[part];
  return p.term[pin].driven && p.term[pin].driverPart == driver && p.term[pin].driverPin == driverPin;
}

TEST_F(Connect, FirstDriverWinsAndMarksItselfShorted) {
  Circuit c;
  const int g = c.Gate(100, 10);          // input 1 at (80, 0)
  const int a = c.Source(80, 0, 1.0);     // both outputs lie in that input
  const int b = c.Source(82, 2, 2.0);
  LinkAllTerminals(c.data(), c.count());
  // Source a comes first in the parts array, so its flood claims the gate input before b's does.
  EXPECT_TRUE(DrivenBy(c, g, 1, a));
  // When b's flood finds the input already taken it flags the existing driver a as shorted, not
  // itself.
  EXPECT_EQ(c[a].shorted, 1);
  EXPECT_EQ(c[b].shorted, 0);
  EXPECT_EQ(c[g].shorted, 0);
}

TEST_F(Connect, WiresPassTheDriverOnAndShortOnSecondDriver) {
  Circuit c;
  const int s = c.Source(0, 0, 1.0);
  const int w1 = c.Wire(0, 0, 50, 0);
  const int w2 = c.Wire(50, 0, 100, 0);
  const int g = c.Gate(120, 10);  // input 1 at (100, 0)
  LinkAllTerminals(c.data(), c.count());
  for (int w : {w1, w2})
    for (int pin : {0, 1}) EXPECT_TRUE(DrivenBy(c, w, pin, s)) << w << ":" << pin;
  EXPECT_TRUE(DrivenBy(c, g, 1, s));
  EXPECT_EQ(c[s].shorted, 0);

  // A third wire from the wire joint to a second source: the first source
  // reaches it first, so the second one finds its end driven.
  const int t = c.Source(0, 200, 2.0);
  const int w3 = c.Wire(0, 200, 50, 0);
  // Source s still comes first, so it reaches w3 through the joint at (50, 0) and drives both of
  // its ends before t looks.
  LinkAllTerminals(c.data(), c.count());
  EXPECT_TRUE(DrivenBy(c, w3, 0, s));
  EXPECT_TRUE(DrivenBy(c, g, 1, s));
  // t then finds w3's end driven: a wire hit while driven flags both its driver and the wire
  // itself as shorted, while t stays unflagged.
  EXPECT_EQ(c[s].shorted, 1);
  EXPECT_EQ(c[w3].shorted, 1);
  EXPECT_EQ(c[t].shorted, 0);
}

TEST_F(Connect, BussJoinsSameNameOnlyAndStopsOnFeedback) {
  Circuit c;
  const int s = c.Source(0, 0, 5.0);
  const int in = c.Buss(kBussIn, 0, 0, "AAA");
  const int out1 = c.Buss(kBussOut, 300, 0, "AAA");
  // Names are compared exactly, so this lowercase bus stays unconnected.
  const int out2 = c.Buss(kBussOut, 300, 100, "aaa");  // letter case differs
  const int g1 = c.Gate(320, 10);                       // input 1 on out1
  const int g2 = c.Gate(320, 110);                      // input 1 on out2
  // A second Buss In of the same name sitting on out1: the bus feeds itself.
  const int loop = c.Buss(kBussIn, 300, 0, "AAA");
  LinkAllTerminals(c.data(), c.count());
  EXPECT_TRUE(DrivenBy(c, in, 0, s));
  EXPECT_TRUE(DrivenBy(c, out1, 0, s));
  EXPECT_TRUE(DrivenBy(c, g1, 1, s));
  EXPECT_FALSE(c[out2].term[0].driven);
  EXPECT_FALSE(c[g2].term[1].driven);
  // The flood reached this second Buss In through out1 and drove it; a per-part guard keeps it
  // from looping back into the bus forever.
  EXPECT_TRUE(DrivenBy(c, loop, 0, s));  // and the flood came back

  // Readers beyond the bus read the source directly and settle with it.
  EvaluateSources(NULL_WIN, c.data(), c.count());
  EXPECT_EQ(c[g1].term[0].value, 5.0);
}

TEST_F(Connect, NeverLinkedReadersAndTouchingOutputs) {
  Circuit c;
  const int s = c.Source(0, 0, 1.0);
  const int k = c.Source(0, 0, 2.0);  // a constant's terminal is never linked as a reader
  LinkAllTerminals(c.data(), c.count());
  // Neither source's terminal is a reader, so both stay undriven even though they overlap.
  EXPECT_FALSE(c[k].term[0].driven);
  EXPECT_FALSE(c[s].term[0].driven);
  // Two touching outputs of gates link one to the other.
  Circuit d;
  const int a = d.Gate(0, 0);
  const int b = d.Gate(0, 0);
  LinkAllTerminals(d.data(), d.count());
  EXPECT_TRUE(DrivenBy(d, b, 0, a));
  // Each output floods into the other, so each gate ends up driven by its partner.
  EXPECT_TRUE(DrivenBy(d, a, 0, b));
}

// The rebuild's rule written out literally: every terminal of every other
// part tested against each connection point, recursively.
void LiteralLink(Part* parts, int count, int cur, int curPin, int root, int rootPin, std::vector<int>& bussDone) {
  // Only part types that drive flood onward; others stop the recursion here.
  if (!PartTypeDrives(parts[cur].type)) return;
  const PNT p = TerminalCentre(parts[cur], curPin);
  for (int k = 0; k < count; ++k) {
    if (k == cur) continue;
    Part& K = parts[k];
    for (int q = 0; q < K.terminalCount; ++q) {
      if (!xvt_rect_has_point(&K.pinRect[q], p)) continue;
      auto drive = [&](int part, int pin) {
        parts[part].term[pin].driven = 1;
        parts[part].term[pin].driverPart = root;
        parts[part].term[pin].driverPin = rootPin;
      };
      // A terminal that is never linked as a reader only reports a collision: if some output
      // already drives it, that output is flagged shorted.
      if (PartTypeNeverLinkedReader(K.type)) {
        if (K.term[q].driven) parts[K.term[q].driverPart].shorted = 1;
      } else if (K.type == kWire) {
        if (K.term[q].driven) {
          parts[K.term[q].driverPart].shorted = 1;
          K.shorted = 1;
        } else {
          drive(k, 0);
          drive(k, 1);
          // An undriven wire takes the driver on both ends and the flood continues from its
          // opposite end.
          LiteralLink(parts, count, k, q == 0 ? 1 : 0, root, rootPin, bussDone);
        }
      } else if (K.type == kBussIn) {
        drive(k, 0);
        // The guard key is root * 64 + rootPin + 1, so zero means untouched and part 0 pin 0 still
        // gets a nonzero key; a bus already flooded by this same output is skipped.
        if (bussDone[k] == root * 64 + rootPin + 1) continue;
        bussDone[k] = root * 64 + rootPin + 1;
        for (int j = 0; j < count; ++j)
          if (parts[j].type == kBussOut && std::strcmp(parts[j].text2, K.text2) == 0) {
            drive(j, 0);
            LiteralLink(parts, count, j, 0, root, rootPin, bussDone);
          }
      } else if (!K.term[q].driven) {
        drive(k, q);
      } else if (parts[root].type != kBussOut && parts[K.term[q].driverPart].type != kBussOut) {
        parts[K.term[q].driverPart].shorted = 1;
      }
    }
  }
}

void LiteralLinkAll(Part* parts, int count) {
  // Every one of the MAX_TERMINALS slots is reset, not just terminalCount, so stale links in
  // unused slots cannot differ between the two versions.
  for (int i = 0; i < count; ++i) {
    for (int q = 0; q < MAX_TERMINALS; ++q) {
      parts[i].term[q].driven = 0;
      parts[i].term[q].driverPart = parts[i].term[q].driverPin = -1;
    }
    parts[i].shorted = 0;
  }
  std::vector<int> bussDone(static_cast<size_t>(count), 0);
  // Outputs flood in array order, which decides who wins a contested input and who gets flagged.
  for (int i = 0; i < count; ++i)
    for (int q = 0; q < parts[i].terminalCount; ++q)
      if (parts[i].term[q].isOutput) LiteralLink(parts, count, i, q, i, q, bussDone);
}

TEST_F(Connect, GridLinksEqualTheLiteralScanOnRandomLayouts) {
  // A fixed seed keeps the sixty layouts the same on every run.
  std::mt19937 rng(12345);
  const char* names[] = {"AAA", "AAB", "AAC"};
  for (int round = 0; round < 60; ++round) {
    Circuit c;
    // Crowded, then sparse with far outliers, then stacked on a few points
    // (many outputs searching one point).
    const int span = round < 20 ? 120 : (round < 40 ? 2000 : 4);
    // Coordinates run from -span / 4 up to just under 3 * span / 4; with span 120 that is -30 to
    // 89.
    auto coord = [&] { return static_cast<int>(rng() % span) - span / 4; };
    const int n = 20 + static_cast<int>(rng() % 60);
    for (int k = 0; k < n; ++k) {
      switch (rng() % 6) {
        case 0: c.Source(coord(), coord(), 1.0); break;
        case 1: c.Gate(coord(), coord()); break;
        case 2: c.Inverter(coord(), coord()); break;
        case 3: c.Wire(coord(), coord(), coord(), coord()); break;
        case 4: c.Buss(kBussIn, coord(), coord(), names[rng() % 3]); break;
        default: c.Buss(kBussOut, coord(), coord(), names[rng() % 3]); break;
      }
    }
    // Every fifth round adds a gate whose input covers a 6000-pixel square and one whose rectangle
    // has no area.
    if (round % 5 == 0) {  // a huge terminal and an empty one
      const int g = c.Gate(0, 0);
      c[g].pinRect[1] = RCT{-3000, -3000, 3000, 3000};
      c[g].pinRect[2] = RCT{10, 10, 10, 10};
    }
    // The copy is taken before either pass runs, so both start from identical parts.
    Circuit literal = c;
    LinkAllTerminals(c.data(), c.count());
    LiteralLinkAll(literal.data(), literal.count());
    for (int i = 0; i < c.count(); ++i) {
      ASSERT_EQ(c[i].shorted, literal[i].shorted) << "round " << round << " part " << i;
      for (int q = 0; q < MAX_TERMINALS; ++q) {
        ASSERT_EQ(c[i].term[q].driven, literal[i].term[q].driven) << "round " << round << " part " << i << " pin " << q;
        ASSERT_EQ(c[i].term[q].driverPart, literal[i].term[q].driverPart) << "round " << round << " part " << i;
        ASSERT_EQ(c[i].term[q].driverPin, literal[i].term[q].driverPin) << "round " << round << " part " << i;
      }
    }
  }
}

TEST_F(Connect, RebuildDeletesShortWiresInOneSweepAndResets) {
  FakeWindow fw;
  Circuit c;
  const int s = c.Source(0, 0, 4.0);
  // A wire is deleted when its ends lie within 5 pixels of each other in both x and y; a 6-pixel
  // gap in x keeps it.
  c.Wire(200, 200, 205, 205);  // 5 apart both ways: goes
  c.Wire(300, 300, 306, 300);  // 6 apart in x: stays
  c.Wire(400, 400, 401, 404);  // goes
  const int w = c.Wire(0, 0, 50, 0);
  const int g = c.Gate(70, 10);
  (void)s;
  (void)w;
  fw.Adopt(c);
  // Two deletions bring the count from 6 to 4, so held index 5 is out of range and must be reset
  // to -1, while status index 2 survives.
  fw.ws.heldPart = 5;  // at or past the new count after two deletions: forgotten
  fw.ws.statusPart = 2;
  fw.ws.simTime = 9.0;
  RebuildCircuit(fw.win);
  ASSERT_EQ(fw.ws.partCount, 4);
  EXPECT_EQ(fw.ws.parts[1].x[1], 306);
  EXPECT_EQ(fw.ws.heldPart, -1);
  EXPECT_EQ(fw.ws.statusPart, 2);
  EXPECT_EQ(fw.ws.simTime, 0.0);
  // The two deleted wires both came before the gate, so its index moves down by 2.
  const Part& gate = fw.ws.parts[g - 2];
  EXPECT_TRUE(gate.term[1].driven);
  EXPECT_EQ(gate.term[1].driverPart, 0);
  EXPECT_EQ(gate.term[0].value, 4.0);  // sources evaluated after the rebuild
  EXPECT_EQ(fw.ws.shorted, 0);
}

TEST_F(Connect, AutoCalculateOffLinksNothingButEvaluatesSources) {
  FakeWindow fw;
  Circuit c;
  c.Source(0, 0, 4.0);
  const int g = c.Gate(20, 10);
  fw.Adopt(c);
  fw.ws.autoCalculate = 0;
  RebuildCircuit(fw.win);
  // With autoCalculate off the gate's input is never linked, yet the source still gets its value.
  EXPECT_FALSE(fw.ws.parts[g].term[1].driven);
  EXPECT_EQ(fw.ws.parts[0].hasValue, 1);
  EXPECT_EQ(fw.ws.parts[0].term[0].value, 4.0);
  fw.ws.suppressUpdates = 1;
  fw.ws.autoCalculate = 1;
  RebuildCircuit(fw.win);
  // With suppressUpdates set RebuildCircuit does nothing, so the input stays unlinked even though
  // autoCalculate is back on.
  EXPECT_FALSE(fw.ws.parts[g].term[1].driven);  // no rebuild at all
}

TEST_F(Connect, EmptySymbolTypesGiveOneNotePerRebuild) {
  FakeWindow fw;
  Circuit c;
  c.Add(4);
  c.Add(7);
  c.Source(0, 0, 1.0);
  fw.Adopt(c);
  xvt_test_clear_messages();
  RebuildCircuit(fw.win);
  RebuildCircuit(fw.win);
  int notes = 0;
  for (const auto& m : xvt_test_messages())
    if (m.kind == XVT_MSG_NOTE) {
      ++notes;
      // Each rebuild gives a single note that lists both empty parts.
      EXPECT_EQ(m.text, "Part 0 was empty, type was 4\nPart 1 was empty, type was 7");
    }
  EXPECT_EQ(notes, 2);
}

}  // namespace
