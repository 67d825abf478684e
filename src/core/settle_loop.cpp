#include <algorithm>
#include <bit>
#include <vector>

#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "core/parts_index.h"
#include "core/parts_index_impl.h"
#include "core/propagate.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "support/crc32.h"
#include "toolkit/xvt.h"

namespace {

const uint32_t kNoValueCrc = DoubleCrc(NOVALUE);

// One parts array being settled. The pass bitset and its word list are kept
// between calls so that a settle allocates nothing once warmed up.
struct SettleEntry {
  Part* parts = nullptr;
  uint16_t busy = 0;
  uint16_t rerun = 0;
  WINDOW win = NULL_WIN;
  Workspace* ws = nullptr;
  std::vector<uint64_t> thisPass;
  std::vector<uint32_t> passWords;
  std::vector<int32_t> passOrder;  // the parts a pass or a wire catch-up propagates, in order
  WireDeferral wires;
};

SettleEntry g_settle[SETTLE_TABLE_SIZE];
// The entry of the settle running innermost, so that the nested call every
// changed part makes finds it at once.
SettleEntry* g_innermost = nullptr;

bool OwnsArrays(const Part& p) {
  // A slot holds 0.0 when empty; -0.0 counts as empty too, as it compares equal.
  uint64_t any = 0;
  for (double slot : p.arraySlots) any |= std::bit_cast<uint64_t>(slot) << 1;
  return any != 0;
}

void FreeArraysIfAny(Part* parts, int i) {
  // With no live array there is nothing to free and the slots need no look.
  if (ArrayListCount() != 0 && OwnsArrays(parts[i])) ArrayFreePartArrays(parts, i);
}

bool Level(double v) { return v > 2.0; }

// Takes the marks present now: clears them in the records and in the index
// and leaves them in the entry's pass bitset, word by word in ascending order.
void TakeMarks(SettleEntry& e, PartsIndex& idx, Part* parts, int count) {
  e.passWords.clear();
  if (e.thisPass.size() < idx.pending.size()) e.thisPass.resize(idx.pending.size());
  for (size_t rw = 0; rw < idx.pendingRoot.size(); ++rw) {
    uint64_t root = idx.pendingRoot[rw];
    idx.pendingRoot[rw] = 0;
    while (root) {
      const size_t tw = rw * 64 + static_cast<size_t>(std::countr_zero(root));
      root &= root - 1;
      if (tw >= idx.pendingTop.size()) continue;
      uint64_t top = idx.pendingTop[tw];
      idx.pendingTop[tw] = 0;
      while (top) {
        const size_t w = tw * 64 + static_cast<size_t>(std::countr_zero(top));
        top &= top - 1;
        if (w >= idx.pending.size()) continue;
        uint64_t bits = idx.pending[w];
        idx.pending[w] = 0;
        uint64_t taken = 0;
        while (bits) {
          const int b = std::countr_zero(bits);
          bits &= bits - 1;
          const int i = static_cast<int>(w * 64) + b;
          if (i >= count) continue;
          Part& p = parts[i];
          if (!p.needsPropagate) continue;
          p.needsPropagate = 0;
          p.propagateThisPass = 1;
          taken |= uint64_t{1} << b;
        }
        if (taken) {
          e.thisPass[w] = taken;
          e.passWords.push_back(static_cast<uint32_t>(w));
        }
      }
    }
  }
}

// Touches the lines of a record that a propagation reads and writes, so that
// a pass over a large circuit waits for several records at once instead of
// one after the other. Only a hint: nothing is read that a part could see.
inline void PrefetchRecord(const Part& p) {
  // The settle fields lie together, from the header to the third terminal.
  const char* first = reinterpret_cast<const char*>(&p);
  const char* last = reinterpret_cast<const char*>(&p.term[3]) - 1;
  for (const char* at = first; at < last; at += 64) __builtin_prefetch(at);
  __builtin_prefetch(last);
}

// The drivers' values the part will read; its own driver links are expected
// in cache by now.
inline void PrefetchDrivers(const Part* parts, int count, const Part& p) {
  const int n = std::min(p.terminalCount, 3);
  for (int pin = 0; pin < n; ++pin) {
    if (!p.term[pin].driven) continue;
    const int d = p.term[pin].driverPart;
    if (d < 0 || d >= count) continue;
    const int dp = p.term[pin].driverPin;
    __builtin_prefetch(&parts[d].hasValue);
    if (dp >= 0 && dp < MAX_TERMINALS) __builtin_prefetch(&parts[d].term[dp].value);
  }
}

// Propagates the listed parts in order, each prefetched a few places ahead
// of its turn. A pass's parts also lose their pass mark just before their turn.
void PropagateInOrder(WINDOW win, Part* parts, int count, const std::vector<int32_t>& order, bool passMarks) {
  constexpr size_t kRecordsAhead = 6, kDriversAhead = 3;
  const size_t n = order.size();
  for (size_t k = 0; k < std::min(n, kRecordsAhead); ++k) PrefetchRecord(parts[order[k]]);
  for (size_t k = 0; k < n; ++k) {
    if (k + kRecordsAhead < n) PrefetchRecord(parts[order[k + kRecordsAhead]]);
    if (k + kDriversAhead < n) PrefetchDrivers(parts, count, parts[order[k + kDriversAhead]]);
    const int i = order[k];
    if (passMarks) parts[i].propagateThisPass = 0;
    PropagatePart(win, parts, count, i);
  }
}

// Ends the wait of the entry's wires: each wire whose driver changed during
// the settle reads its driver now. A wire reads nothing but its driver and
// nothing reads a wire, so only the last of the values it would have read
// along the way stays visible, and that is the one it reads here.
void CatchUpWires(SettleEntry& e, WINDOW win, Part* parts, int count) {
  PartsIndex& idx = IndexFor(parts, count);
  if (idx.deferral == &e.wires) idx.deferral = nullptr;
  if (e.wires.drivers.empty()) return;
  std::vector<int32_t>& order = e.passOrder;
  order.clear();
  for (int32_t d : e.wires.drivers) {
    if (d >= idx.count) continue;
    const std::span<const int32_t> wires = idx.WireReadersOf(d);
    order.insert(order.end(), wires.begin(), wires.end());
  }
  e.wires.Clear();
  PropagateInOrder(win, parts, count, order, false);
}

void RunPass(SettleEntry& e, WINDOW win, Part* parts, int count) {
  std::vector<int32_t>& order = e.passOrder;
  order.clear();
  for (const uint32_t w : e.passWords) {
    uint64_t bits = e.thisPass[w];
    e.thisPass[w] = 0;
    while (bits) {
      order.push_back(static_cast<int32_t>(w) * 64 + std::countr_zero(bits));
      bits &= bits - 1;
    }
  }
  PropagateInOrder(win, parts, count, order, true);
}

void FreeEntry(SettleEntry& e) {
  if (g_innermost == &e) g_innermost = nullptr;
  e.parts = nullptr;
  e.busy = 0;
  e.rerun = 0;
  e.win = NULL_WIN;
  e.ws = nullptr;
}

}  // namespace

uint32_t ValueHash(double v) {
  if (IsArray(v)) return ArrayChecksumOf(v);
  return DoubleCrc(v);
}

bool OutputChanged(Part* parts, int i, int pin) {
  Part& p = parts[i];
  const uint32_t previous = p.hasValue ? p.term[pin].hash : kNoValueCrc;
  const double v = p.term[pin].value;
  uint32_t now;
  if (IsArray(v)) {
    now = ArrayChecksumOf(v);
    p.hasValue = 1;
  } else {
    now = DoubleCrc(v);
    FreeArraysIfAny(parts, i);
    p.hasValue = v != NOVALUE;
  }
  p.term[pin].hash = now;
  return now != previous;
}

bool OutputsChanged(Part* parts, int i) {
  Part& p = parts[i];
  const bool hadValue = p.hasValue != 0;
  bool changed = false, anyArray = false, anyValue = false;
  const int limit = std::clamp(p.terminalCount, 0, MAX_TERMINALS);
  for (int pin = 0; pin < limit; ++pin) {
    if (!p.term[pin].isOutput) continue;
    const uint32_t previous = hadValue ? p.term[pin].hash : kNoValueCrc;
    const double v = p.term[pin].value;
    uint32_t now;
    if (IsArray(v)) {
      now = ArrayChecksumOf(v);
      anyArray = true;
    } else {
      now = DoubleCrc(v);
      if (v != NOVALUE) anyValue = true;
    }
    p.term[pin].hash = now;
    changed |= now != previous;
  }
  if (!anyArray) FreeArraysIfAny(parts, i);
  p.hasValue = anyArray || anyValue;
  return changed;
}

namespace {

// Inputs 0..n-1 against their old readings: a change of having a value, or a
// valid reading that `same` does not take as the old one.
template <typename Same>
bool InputsChanged(Part* parts, int i, int n, const double old[], Same same) {
  Part& p = parts[i];
  const bool hadValue = p.hasValue != 0;
  bool changed = false, anyValid = false;
  n = std::clamp(n, 0, MAX_TERMINALS);
  for (int k = 0; k < n; ++k) {
    const double cur = p.term[k].value;
    const bool valid = cur != NOVALUE;
    anyValid |= valid;
    if (valid != hadValue)
      changed = true;
    else if (valid && !same(old[k], cur))
      changed = true;
  }
  p.hasValue = anyValid;
  return changed;
}

}  // namespace

bool InputLevelsChanged(Part* parts, int i, int n, const double old[]) {
  return InputsChanged(parts, i, n, old, [](double a, double b) { return Level(a) == Level(b); });
}

bool InputValuesChanged(Part* parts, int i, int n, const double old[]) {
  return InputsChanged(parts, i, n, old, [](double a, double b) { return a == b; });
}

bool ValueArrayChanged(Part* parts, int i, int n, const double old[], const double cur[]) {
  Part& p = parts[i];
  const bool hadValue = p.hasValue != 0;
  bool changed = false, anyValid = false;
  for (int k = 0; k < n; ++k) {
    const bool valid = cur[k] != NOVALUE;
    anyValid |= valid;
    if (valid != hadValue)
      changed = true;
    else if (valid && !(old[k] == cur[k]))
      changed = true;
  }
  p.hasValue = anyValid;
  return changed;
}

bool PinsChangedInt(Part* parts, int i, int n, int /*ignored*/, const double vals[],
                    const int oldCodes[], const int curCodes[]) {
  Part& p = parts[i];
  const bool hadValue = p.hasValue != 0;
  bool changed = false, anyValid = false;
  for (int k = 0; k < n; ++k) {
    const bool valid = vals[k] != NOVALUE;
    anyValid |= valid;
    if (valid != hadValue)
      changed = true;
    else if (valid && oldCodes[k] != curCodes[k])
      changed = true;
  }
  p.hasValue = anyValid;
  return changed;
}

void MarkDependents(Part* parts, int driver, int count) {
  PartsIndex& idx = IndexFor(parts, count);
  if (driver < 0 || driver >= idx.count) return;
  for (int32_t r : idx.ReadersOf(driver)) {
    parts[r].needsPropagate = 1;
    idx.SetPending(r);
  }
  const std::span<const int32_t> wires = idx.WireReadersOf(driver);
  if (wires.empty()) return;
  if (idx.deferral) {
    idx.deferral->Add(driver);
    return;
  }
  for (int32_t w : wires) {
    parts[w].needsPropagate = 1;
    idx.SetPending(w);
  }
}

bool SettleInProgress() { return g_innermost != nullptr; }

void PropagateChanges(WINDOW win, Part* parts, int count) {
  if (!parts || count <= 0) return;

  if (SettleEntry* in = g_innermost; in && in->busy && in->parts == parts && in->win == win) {
    if (win && in->ws && !in->ws->running && !in->ws->autoCalculate) return;
    in->rerun = 1;
    return;
  }

  SettleEntry* entry = nullptr;
  for (SettleEntry& e : g_settle)
    if (e.parts == parts) {
      entry = &e;
      break;
    }

  if (win) {
    // A nested call for the settling array reuses the outer call's lookup.
    Workspace* ws = entry && entry->win == win ? entry->ws : WorkspaceOfWindow(win);
    if (ws && !ws->running && !ws->autoCalculate) return;
    if (!entry) {
      for (SettleEntry& e : g_settle)
        if (!e.parts) {
          entry = &e;
          break;
        }
      if (entry) {
        entry->win = win;
        entry->ws = ws;
      }
    }
  } else if (!entry) {
    for (SettleEntry& e : g_settle)
      if (!e.parts) {
        entry = &e;
        break;
      }
    if (entry) {
      entry->win = NULL_WIN;
      entry->ws = nullptr;
    }
  }
  if (!entry) {
    xvt_dm_post_error("Need more entries for CheckPropagates");
    return;
  }
  if (entry->parts == parts && entry->busy) {
    entry->rerun = 1;
    return;
  }
  entry->parts = parts;
  entry->busy = 1;
  entry->rerun = 0;
  SettleEntry* const outer = g_innermost;
  g_innermost = entry;
  IndexFor(parts, count).deferral = &entry->wires;

  int passes = 0;
  for (;;) {
    entry->rerun = 0;
    // The last two passes before the unstable-loop limit mark wires as any
    // reader, so that a settle cut short leaves them as it always did.
    if (passes + 1 >= count) CatchUpWires(*entry, win, parts, count);
    TakeMarks(*entry, IndexFor(parts, count), parts, count);
    RunPass(*entry, win, parts, count);
    ++passes;
    if (passes > count) {
      CatchUpWires(*entry, win, parts, count);
      g_innermost = outer;
      PartsIndex& idx = IndexFor(parts, count);
      const bool post = idx.warnedEpoch != SettleWarnEpoch();
      idx.warnedEpoch = SettleWarnEpoch();
      FreeEntry(*entry);
      if (post) xvt_dm_post_message("There seems to be an unstable loop in this circuit.");
      return;
    }
    if (!entry->rerun) break;
  }
  CatchUpWires(*entry, win, parts, count);
  g_innermost = outer;
  FreeEntry(*entry);
}

void SettleAfterChange(WINDOW win, Part* parts, int count, int i) {
  if (win) xvt_dwin_invalidate_rect(win, &parts[i].boundsRect);
  MarkDependents(parts, i, count);
  PropagateChanges(win, parts, count);
}
