// Random circuits (sources, summing gates, inverters, wires and busses,
// feedback loops included) settled by the engine and by a plain reference
// evaluator written here from the rules: marks found by scanning every part,
// passes over every part in index order, the unstable-loop limit. Both run
// the same part functions on copies of the same linked records; after every
// tick every terminal value, hash and flag, the order in which the parts
// computed and the messages must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/buss.h"
#include "core/connectivity.h"
#include "core/dispatch.h"
#include "core/parts_index.h"
#include "core/parts_index_impl.h"
#include "core/propagate.h"
#include "core/wire.h"
#include "engine_fixture.h"
#include "toolkit/xvt_test.h"

using namespace vxtest;

namespace {

constexpr char kUnstable[] = "There seems to be an unstable loop in this circuit.";

// Which evaluator the part functions report to, and the order in which the
// parts computed (wires and busses only carry values, so they are left out).
struct Evaluator {
  bool reference = false;
  std::vector<int> computed;
  std::vector<std::string> messages;  // the reference's own
  bool warned = false;                // the reference posted the unstable message
  // Reference settle state of the one array.
  bool busy = false, rerun = false;
};
Evaluator* g_eval = nullptr;

void RefMark(Part* parts, int driver, int count) {
  for (int r = 0; r < count; ++r) {
    Part& p = parts[r];
    if (p.type == kBussOut) continue;
    const bool wire = p.type == kWire;
    for (int q = 0; q < MAX_TERMINALS; ++q) {
      if (!p.term[q].driven || p.term[q].driverPart != driver) continue;
      if (wire || p.term[q].isInput) {
        p.needsPropagate = 1;
        break;
      }
    }
  }
}

void RefPropagate(Part* parts, int count, int i);

void RefSettle(Part* parts, int count) {
  Evaluator& e = *g_eval;
  if (e.busy) {
    e.rerun = true;
    return;
  }
  e.busy = true;
  int passes = 0;
  for (;;) {
    e.rerun = false;
    for (int i = 0; i < count; ++i) {
      parts[i].propagateThisPass = parts[i].needsPropagate;
      parts[i].needsPropagate = 0;
    }
    for (int i = 0; i < count; ++i) {
      if (!parts[i].propagateThisPass) continue;
      parts[i].propagateThisPass = 0;
      RefPropagate(parts, count, i);
    }
    if (++passes > count) {
      // Posted once until the next run or rebuild, as the engine does.
      if (!e.warned) e.messages.push_back(kUnstable);
      e.warned = true;
      break;
    }
    if (!e.rerun) break;
  }
  e.busy = false;
}

void Report(WINDOW win, Part* parts, int count, int i) {
  if (!OutputChanged(parts, i, 0)) return;
  if (g_eval->reference) {
    RefMark(parts, i, count);
    RefSettle(parts, count);
  } else {
    MarkDependents(parts, i, count);
    PropagateChanges(win, parts, count);
  }
}

void SourceFn(WINDOW win, Part* parts, int count, int i) {
  g_eval->computed.push_back(i);
  parts[i].term[0].value = parts[i].setting;
  Report(win, parts, count, i);
}

void GateFn(WINDOW win, Part* parts, int count, int i) {
  g_eval->computed.push_back(i);
  const bool a = GetInputValue(parts, i, 1), b = GetInputValue(parts, i, 2);
  Part& p = parts[i];
  p.term[0].value = a || b ? (a ? p.term[1].value : 0.0) + (b ? p.term[2].value : 0.0) : NOVALUE;
  Report(win, parts, count, i);
}

void InverterFn(WINDOW win, Part* parts, int count, int i) {
  g_eval->computed.push_back(i);
  const bool a = GetInputValue(parts, i, 1);
  parts[i].term[0].value = !a ? NOVALUE : parts[i].term[1].value > 2.0 ? 0.0 : 5.0;
  Report(win, parts, count, i);
}

void RefPropagate(Part* parts, int count, int i) {
  switch (parts[i].type) {
    case kSource: SourceFn(NULL_WIN, parts, count, i); break;
    case kGate: GateFn(NULL_WIN, parts, count, i); break;
    case kInverter: InverterFn(NULL_WIN, parts, count, i); break;
    case kWire: WirePropagate(NULL_WIN, parts, count, i); break;
    case kBussIn: BussInPropagate(NULL_WIN, parts, count, i); break;
    default: break;
  }
}

struct Rng {
  uint64_t s;
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<uint32_t>(s >> 16);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

// Sources, gates and inverters on a grid; every input is joined to a random
// output (later parts too, so loops arise) by a wire or through a bus, or
// left open; some bus names are shared by two drivers. The records are then
// shuffled so that wires and bus parts sit anywhere in index order.
Circuit RandomCircuit(Rng& rng) {
  Circuit c;
  const int sources = 1 + rng.Below(3), logic = 4 + rng.Below(24);
  std::vector<int> drivers;
  for (int s = 0; s < sources; ++s) drivers.push_back(c.Source(40, 100 + s * 60, 1.0));
  std::vector<std::pair<int, int>> inputs;  // (part, pin)
  for (int g = 0; g < logic; ++g) {
    const int x = 200 + (g % 6) * 100, y = 100 + (g / 6) * 60;
    if (rng.Below(3) == 0) {
      const int i = c.Inverter(x, y);
      inputs.push_back({i, 1});
      drivers.push_back(i);
    } else {
      const int i = c.Gate(x, y);
      inputs.push_back({i, 1});
      inputs.push_back({i, 2});
      drivers.push_back(i);
    }
  }
  int bus = 0;
  for (auto [reader, pin] : inputs) {
    const int how = rng.Below(8);
    if (how == 0) continue;  // open
    const int d = drivers[static_cast<size_t>(rng.Below(static_cast<int>(drivers.size())))];
    const PNT from = TerminalCentre(c[d], 0), to = TerminalCentre(c[reader], pin);
    if (how <= 5) {
      c.Wire(from.h, from.v, to.h, to.v);
    } else {
      char name[16];
      std::snprintf(name, sizeof name, "B%d", rng.Below(3) == 0 && bus > 0 ? rng.Below(bus) : bus++);
      c.Buss(kBussIn, from.h, from.v, name);
      c.Buss(kBussOut, to.h, to.v, name);
    }
  }
  for (size_t k = c.parts.size(); k > 1; --k)
    std::swap(c.parts[k - 1], c.parts[static_cast<size_t>(rng.Below(static_cast<int>(k)))]);
  return c;
}

class SettleRandom : public ::testing::Test {
 protected:
  void SetUp() override {
    xvt_test_set_enabled(true);
    InitPartClasses();
    static const PartClass source = [] {
      PartClass c;
      c.Propagate = SourceFn;
      c.ClassRecord = 1;
      c.Connects = 1;
      c.Source = 1;
      return c;
    }();
    static const PartClass gate = [] {
      PartClass c;
      c.Propagate = GateFn;
      return c;
    }();
    static const PartClass inverter = [] {
      PartClass c;
      c.Propagate = InverterFn;
      return c;
    }();
    static const PartFamilyEntry rows[] = {{kSource, &source}, {kGate, &gate}, {kInverter, &inverter}};
    RegisterPartFamily(rows);
  }
  void TearDown() override { g_eval = nullptr; }
};

void ExpectSameRecords(const std::vector<Part>& a, const std::vector<Part>& b, int circuit, int tick) {
  for (size_t i = 0; i < a.size(); ++i) {
    const Part& x = a[i];
    const Part& y = b[i];
    SCOPED_TRACE(::testing::Message() << "circuit " << circuit << " tick " << tick << " part " << i
                                      << " type " << x.type);
    ASSERT_EQ(x.hasValue, y.hasValue);
    ASSERT_EQ(x.needsPropagate, y.needsPropagate);
    for (int q = 0; q < x.terminalCount; ++q) {
      // Bitwise: NOVALUE and values alike.
      ASSERT_EQ(std::memcmp(&x.term[q].value, &y.term[q].value, sizeof(double)), 0) << "pin " << q;
      ASSERT_EQ(x.term[q].hash, y.term[q].hash) << "pin " << q;
    }
  }
}

TEST_F(SettleRandom, EngineAgreesWithThePlainSettleLoop) {
  Rng rng{0x2545F4914F6CDD1Dull};
  constexpr double kSettings[] = {0.0, 1.0, 2.5, 5.0, NOVALUE};
  int unstableCircuits = 0;
  for (int circuit = 0; circuit < 60; ++circuit) {
    Circuit c = RandomCircuit(rng);
    const int count = c.count();
    LinkAllTerminals(c.data(), count);
    NewSettleWarnEpoch();
    std::vector<Part> engine = c.parts, reference = c.parts;
    NotePartLinksChanged();
    Evaluator ev, rv;
    rv.reference = true;
    xvt_test_clear_messages();
    std::vector<int> sources;
    for (int i = 0; i < count; ++i)
      if (c[i].type == kSource) sources.push_back(i);
    for (int tick = 0; tick < 40; ++tick) {
      // The first tick evaluates every source, later ticks change one.
      std::vector<int> kicked;
      if (tick == 0) {
        kicked = sources;
      } else {
        const int s = sources[static_cast<size_t>(rng.Below(static_cast<int>(sources.size())))];
        const double v = kSettings[rng.Below(5)];
        engine[static_cast<size_t>(s)].setting = reference[static_cast<size_t>(s)].setting = v;
        kicked.push_back(s);
      }
      ev.computed.clear();
      rv.computed.clear();
      for (int s : kicked) {
        g_eval = &ev;
        PropagatePart(NULL_WIN, engine.data(), count, s);
        g_eval = &rv;
        RefPropagate(reference.data(), count, s);
      }
      ASSERT_EQ(ev.computed, rv.computed) << "circuit " << circuit << " tick " << tick;
      ExpectSameRecords(engine, reference, circuit, tick);
      if (HasFatalFailure()) return;
      std::vector<std::string> posted;
      for (const auto& m : xvt_test_messages()) posted.push_back(m.text);
      ASSERT_EQ(posted, rv.messages) << "circuit " << circuit << " tick " << tick;
    }
    unstableCircuits += !rv.messages.empty();
    ForgetPartsIndex(engine.data());
  }
  // The random circuits do reach the unstable-loop limit sometimes.
  EXPECT_GT(unstableCircuits, 0);
}

}  // namespace
