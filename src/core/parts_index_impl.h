// Engine-private view of the parts-array index (see parts_index.h).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/part.h"

// Buss Ins and the Buss Outs of their bus names (exact, case-sensitive
// comparison of the second text), grouped in one pass through a hash of the
// names, so that a bus reaches only its own Buss Outs.
struct BussGroups {
  std::vector<int32_t> ins;      // Buss Ins, ascending
  std::vector<int32_t> groupOf;  // group of the Buss In at each index; -1 elsewhere
  std::vector<int32_t> start;    // Buss Outs of group g: outs[start[g] .. start[g + 1])
  std::vector<int32_t> outs;     // ascending within each group

  // bussIns and bussOuts ascending.
  void Build(const Part* parts, std::span<const int32_t> bussIns, std::span<const int32_t> bussOuts);
  // The Buss Outs named as Buss In `in`, ascending; empty when `in` is no Buss In.
  std::span<const int32_t> OutsOf(int32_t in) const;
};

// Drivers whose wires are still to be given their value: during a settle a
// wire that only carries its driver's value for drawing is brought up to
// date once, when the settle ends, instead of at every change of the driver.
struct WireDeferral {
  std::vector<uint64_t> bits;    // one bit per driver already listed
  std::vector<int32_t> drivers;  // in the order they changed
  void Add(int32_t d) {
    const size_t w = static_cast<size_t>(d) >> 6;
    if (w >= bits.size()) bits.resize(w + 1, 0);
    const uint64_t bit = uint64_t{1} << (d & 63);
    if (bits[w] & bit) return;
    bits[w] |= bit;
    drivers.push_back(d);
  }
  void Clear() {
    for (int32_t d : drivers) bits[static_cast<size_t>(d) >> 6] = 0;
    drivers.clear();
  }
};

struct PartsIndex {
  Part* parts = nullptr;
  int count = -1;
  uint64_t generation = 0;
  uint64_t lastUse = 0;
  uint64_t serial = 0;  // changes at every rebuild; lists keep their positions until then
  // Reverse lists in one block: readers of driver d are
  // readers[readerStart[d] .. readerStart[d + 1]), except the wires that read
  // nothing but d and drive nothing themselves, which are
  // wireReaders[wireStart[d] .. wireStart[d + 1]).
  std::vector<int32_t> readerStart;
  std::vector<int32_t> readers;
  std::vector<int32_t> wireStart;
  std::vector<int32_t> wireReaders;
  // 1 for a part any other reads, Buss Outs included (IsOutputConnected).
  std::vector<uint8_t> readBy;
  // Parts of type t: typeParts[typeStart[t] .. typeStart[t + 1]).
  std::vector<int32_t> typeStart;
  std::vector<int32_t> typeParts;
  std::vector<int32_t> tickParts;       // types with a Tick slot
  std::vector<int32_t> tickPropParts;   // visited by the tick-propagate pass
  std::vector<int32_t> sourceParts;     // visited by the source evaluation
  // Pending settle marks: bit i stands for parts[i].needsPropagate (a bit may
  // outlive its mark; the pass checks the record). pendingTop has one bit per
  // word of pending and pendingRoot one bit per word of pendingTop, so a pass
  // finds its marks without scanning the array.
  std::vector<uint64_t> pending;
  std::vector<uint64_t> pendingTop;
  std::vector<uint64_t> pendingRoot;
  // Where MarkDependents lists drivers whose wires wait for the settle's end;
  // null outside a settle (the wires are marked as any reader then).
  WireDeferral* deferral = nullptr;
  BussGroups buss;
  // Unstable-loop message already posted in this warning epoch.
  uint32_t warnedEpoch = 0;

  std::span<const int32_t> ReadersOf(int d) const {
    return {readers.data() + readerStart[d], readers.data() + readerStart[d + 1]};
  }
  std::span<const int32_t> WireReadersOf(int d) const {
    return {wireReaders.data() + wireStart[d], wireReaders.data() + wireStart[d + 1]};
  }
  std::span<const int32_t> OfType(int t) const {
    return {typeParts.data() + typeStart[t], typeParts.data() + typeStart[t + 1]};
  }
  void SetPending(int i) {
    pending[static_cast<size_t>(i) >> 6] |= uint64_t{1} << (i & 63);
    pendingTop[static_cast<size_t>(i) >> 12] |= uint64_t{1} << ((i >> 6) & 63);
    pendingRoot[static_cast<size_t>(i) >> 18] |= uint64_t{1} << ((i >> 12) & 63);
  }
  void ClearAllPending();
};

// The current index of an array, rebuilt when stale. The reference stays
// valid until the next IndexFor call for another array or a rebuild.
PartsIndex& IndexFor(Part* parts, int count);
// True when idx still describes (parts, count) with the current links.
bool IndexIsCurrent(const PartsIndex& idx, const Part* parts, int count);

// Warning epoch: the unstable-loop message is posted once per epoch and
// array; Run and every rebuild start a new epoch.
uint32_t SettleWarnEpoch();
void NewSettleWarnEpoch();
