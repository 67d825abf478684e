/*
 * Keeps lookup tables derived from a parts array, keyed by the array's address: whether each part
 * is read, readers and wire carriers per driver, parts by type, the tick, tick-propagate and
 * source lists, Buss groups and pending-propagate bitmaps. IndexFor returns a cached index and
 * rebuilds it when the address, count or global generation differs, so one NotePartLinksChanged
 * invalidates every index at once. At most 32 indexes are cached, the least recently used dropped
 * first; ForgetPartsIndex drops one whose array is freed or moved. The index also answers the
 * output-connected query for arrays of 256 or more parts.
 */
#include "core/parts_index.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "core/dispatch.h"
#include "core/parts_index_impl.h"
#include "core/propagate.h"
#include "support/terminals.h"

namespace {

constexpr int kTypeWire2 = 29;
constexpr int kTypeBussIn = 318;
constexpr int kTypeBussOut = 319;
// A few arrays settle at once (a workspace and the circuits nested in it);
// beyond that the least recently used index is dropped and rebuilt on need.
constexpr size_t kMaxIndexes = 32;

// A rebuilt index records this value; any bump makes every index stale at its next lookup.
uint64_t g_generation = 1;
uint64_t g_useClock = 0;
uint64_t g_rebuildSerial = 0;
uint32_t g_warnEpoch = 1;
std::vector<std::unique_ptr<PartsIndex>> g_indexes;
// One-entry shortcut to the last index returned; cleared whenever that index is erased, so it
// never points at a freed entry.
PartsIndex* g_last = nullptr;

// Clamping keeps an out-of-range terminalCount from reading past term.
int TerminalLimit(const Part& p) {
  return std::clamp(p.terminalCount, 0, MAX_TERMINALS);
}

void Rebuild(PartsIndex& idx, Part* parts, int count) {
  idx.parts = parts;
  idx.count = count;
  idx.generation = g_generation;
  // Counts every rebuild, so two rebuilds under one generation still get different serials.
  idx.serial = ++g_rebuildSerial;
  const size_t n = static_cast<size_t>(count);

  // Reverse lists from one walk over the records: the (driver, reader)
  // links, each reader's distinct drivers once and in reader order, so every
  // list comes out ascending. A wire joins its driver's wire list when it
  // has that one driver and drives nothing itself.
  struct Link {
    int32_t driver, reader;
    bool wire;
  };
  std::vector<Link> links;
  links.reserve(n * 2);
  std::vector<uint8_t> drives(n, 0);
  idx.readBy.assign(n, 0);
  int32_t seen[MAX_TERMINALS];
  for (int r = 0; r < count; ++r) {
    const Part& p = parts[r];
    // A Buss Out marks its driver as read but adds no links.
    if (p.type == kTypeBussOut) {
      // Not a reader the settle marks, but its driver counts as read.
      const int limit = TerminalLimit(p);
      for (int pin = 0; pin < limit; ++pin) {
        const int32_t d = p.term[pin].driverPart;
        if (p.term[pin].driven && p.term[pin].isInput && d >= 0 && d < count) idx.readBy[static_cast<size_t>(d)] = 1;
      }
      continue;
    }
    // A wire counts every driven pin; other parts only their driven inputs.
    const bool wire = p.type == kTypeWire2;
    int nseen = 0;
    const int limit = TerminalLimit(p);
    for (int pin = 0; pin < limit; ++pin) {
      if (!p.term[pin].driven) continue;
      if (!wire && !p.term[pin].isInput) continue;
      const int32_t d = p.term[pin].driverPart;
      // Driver numbers outside the array are ignored.
      if (d < 0 || d >= count) continue;
      idx.readBy[static_cast<size_t>(d)] = 1;
      bool dup = false;
      // A reader driven on several pins by the same part gets one link.
      for (int k = 0; k < nseen; ++k) dup |= seen[k] == d;
      if (dup) continue;
      seen[nseen++] = d;
      drives[static_cast<size_t>(d)] = 1;
      links.push_back(Link{d, r, wire});
    }
    // A wire with more than one distinct driver loses the wire flag on the links it just added, so
    // it is listed as a plain reader of each; e.g. a wire driven by parts 3 and 7.
    if (wire && nseen > 1)
      for (int k = 0; k < nseen; ++k) links[links.size() - 1 - static_cast<size_t>(k)].wire = false;
  }
  // A carrier is a wire link whose reader drives nothing; drives is complete only after the walk,
  // which is why links are split here and not during it.
  auto carrier = [&](const Link& l) { return l.wire && !drives[static_cast<size_t>(l.reader)]; };
  idx.readerStart.assign(n + 1, 0);
  idx.wireStart.assign(n + 1, 0);
  // Counting sort: counts per driver land at driver + 1 and the prefix sums turn them into start
  // offsets, e.g. counts 2, 0, 1 give readerStart 0, 2, 2, 3.
  for (const Link& l : links) ++(carrier(l) ? idx.wireStart : idx.readerStart)[static_cast<size_t>(l.driver) + 1];
  for (size_t d = 0; d < n; ++d) {
    idx.readerStart[d + 1] += idx.readerStart[d];
    idx.wireStart[d + 1] += idx.wireStart[d];
  }
  idx.readers.resize(static_cast<size_t>(idx.readerStart[n]));
  idx.wireReaders.resize(static_cast<size_t>(idx.wireStart[n]));
  {
    // Copies of the start offsets serve as write cursors; links are in reader order, so each
    // driver's list is ascending.
    std::vector<int32_t> fill(idx.readerStart.begin(), idx.readerStart.end() - 1);
    std::vector<int32_t> wireFill(idx.wireStart.begin(), idx.wireStart.end() - 1);
    for (const Link& l : links) {
      const size_t d = static_cast<size_t>(l.driver);
      if (carrier(l))
        idx.wireReaders[static_cast<size_t>(wireFill[d]++)] = l.reader;
      else
        idx.readers[static_cast<size_t>(fill[d]++)] = l.reader;
    }
  }

  // Per-type lists by counting sort.
  idx.typeStart.assign(PART_TYPE_COUNT + 1, 0);
  for (int i = 0; i < count; ++i) {
    const int t = parts[i].type;
    // Types outside 0..PART_TYPE_COUNT-1 are left out of typeParts.
    if (t >= 0 && t < PART_TYPE_COUNT) ++idx.typeStart[t + 1];
  }
  for (int t = 0; t < PART_TYPE_COUNT; ++t) idx.typeStart[t + 1] += idx.typeStart[t];
  idx.typeParts.resize(static_cast<size_t>(idx.typeStart[PART_TYPE_COUNT]));
  {
    std::vector<int32_t> fill(idx.typeStart.begin(), idx.typeStart.end() - 1);
    for (int i = 0; i < count; ++i) {
      const int t = parts[i].type;
      if (t >= 0 && t < PART_TYPE_COUNT) idx.typeParts[fill[t]++] = i;
    }
  }

  idx.tickParts.clear();
  idx.tickPropParts.clear();
  idx.sourceParts.clear();
  for (int i = 0; i < count; ++i) {
    const int t = parts[i].type;
    // Type 0 and out-of-range types join none of the three lists.
    if (t <= 0 || t >= PART_TYPE_COUNT) continue;
    const PartClass& c = PartClassOf(t);
    if (c.Tick) idx.tickParts.push_back(i);
    if (PartClassTickPropagateEval(c) != TickPropagateEval::None) idx.tickPropParts.push_back(i);
    if (PartClassSourceEval(c) != SourceEval::None) idx.sourceParts.push_back(i);
  }

  // Needs typeParts, which OfType reads, so it comes after the per-type lists.
  idx.buss.Build(parts, idx.OfType(kTypeBussIn), idx.OfType(kTypeBussOut));

  // Pending marks follow the records' own flags.
  idx.pending.assign((n + 63) / 64, 0);
  // Sizes for 10000 parts: pending 157 words, pendingTop 4, pendingRoot 2.
  idx.pendingTop.assign((idx.pending.size() + 63) / 64 + 1, 0);
  idx.pendingRoot.assign((idx.pendingTop.size() + 63) / 64 + 1, 0);
  // Seeding from needsPropagate keeps pending marks across a rebuild.
  for (int i = 0; i < count; ++i)
    if (parts[i].needsPropagate) idx.SetPending(i);
}

}  // namespace

// Groups Buss Ins by their text2 name, numbering names by first appearance, and lists the Buss
// Outs of each group.
void BussGroups::Build(const Part* parts, std::span<const int32_t> bussIns,
                       std::span<const int32_t> bussOuts) {
  ins.assign(bussIns.begin(), bussIns.end());
  groupOf.clear();
  outs.clear();
  start.assign(1, 0);
  if (ins.empty()) return;
  // The name is bounded by PART_TEXT_SIZE, so text2 without a terminator is not overrun; the views
  // point into the parts, so groups is only used within Build.
  auto nameOf = [&](int32_t i) {
    const char* t = parts[i].text2;
    return std::string_view(t, strnlen(t, PART_TEXT_SIZE));
  };
  std::unordered_map<std::string_view, int32_t> groups;
  groups.reserve(ins.size());
  // Sized by the last Buss In, which relies on bussIns being ascending as typeParts is; every
  // other index maps to -1.
  groupOf.assign(static_cast<size_t>(ins.back()) + 1, -1);
  for (int32_t i : ins)
    groupOf[static_cast<size_t>(i)] = groups.try_emplace(nameOf(i), static_cast<int32_t>(groups.size())).first->second;
  // Counting sort of the Buss Outs whose name some Buss In has; each group
  // keeps index order.
  std::vector<int32_t> outGroup;
  outGroup.reserve(bussOuts.size());
  start.assign(groups.size() + 1, 0);
  for (int32_t o : bussOuts) {
    auto it = groups.find(nameOf(o));
    // A Buss Out whose name no Buss In has gets -1 and is left out of outs.
    const int32_t g = it == groups.end() ? -1 : it->second;
    outGroup.push_back(g);
    if (g >= 0) ++start[static_cast<size_t>(g) + 1];
  }
  for (size_t g = 1; g < start.size(); ++g) start[g] += start[g - 1];
  outs.resize(static_cast<size_t>(start.back()));
  std::vector<int32_t> fill(start.begin(), start.end() - 1);
  for (size_t k = 0; k < bussOuts.size(); ++k)
    if (outGroup[k] >= 0) outs[static_cast<size_t>(fill[static_cast<size_t>(outGroup[k])]++)] = bussOuts[k];
}

std::span<const int32_t> BussGroups::OutsOf(int32_t in) const {
  // A part that is not a Buss In gets an empty span.
  if (in < 0 || static_cast<size_t>(in) >= groupOf.size()) return {};
  const int32_t g = groupOf[static_cast<size_t>(in)];
  if (g < 0) return {};
  return {outs.data() + start[static_cast<size_t>(g)], outs.data() + start[static_cast<size_t>(g) + 1]};
}

void PartsIndex::ClearAllPending() {
  std::fill(pending.begin(), pending.end(), 0);
  std::fill(pendingTop.begin(), pendingTop.end(), 0);
  std::fill(pendingRoot.begin(), pendingRoot.end(), 0);
  if (deferral) deferral->Clear();
}

void NotePartLinksChanged() { ++g_generation; }

namespace {

// Below this a scan is as quick as the lookup.
constexpr int kIndexedQueryMin = 256;

int OutputConnectedFromIndex(const Part* parts, int part, int count) {
  // Returns -1 to decline: below 256 parts, for an out-of-range part or without an array.
  if (!parts || count < kIndexedQueryMin || part < 0 || part >= count) return -1;
  Part* array = const_cast<Part*>(parts);
  // A settle holds on to its index: only a current one is used then.
  if (SettleInProgress()) {
    const bool current = std::any_of(g_indexes.begin(), g_indexes.end(), [&](const auto& ix) {
      return IndexIsCurrent(*ix, parts, count);
    });
    if (!current) return -1;
  }
  // readBy is 1 when any part reads this part, Buss Outs included.
  return IndexFor(array, count).readBy[static_cast<size_t>(part)];
}

}  // namespace

void InstallOutputConnectedQuery() { SetOutputConnectedQuery(OutputConnectedFromIndex); }

void ForgetPartsIndex(const Part* parts) {
  if (!parts) return;
  for (size_t k = 0; k < g_indexes.size(); ++k) {
    if (g_indexes[k]->parts == parts) {
      if (g_last == g_indexes[k].get()) g_last = nullptr;
      // IndexFor reuses entries by address, so at most one entry matches.
      g_indexes.erase(g_indexes.begin() + static_cast<std::ptrdiff_t>(k));
      return;
    }
  }
}

bool IndexIsCurrent(const PartsIndex& idx, const Part* parts, int count) {
  return idx.parts == parts && idx.count == count && idx.generation == g_generation;
}

PartsIndex& IndexFor(Part* parts, int count) {
  if (count < 0) count = 0;
  if (g_last && IndexIsCurrent(*g_last, parts, count)) return *g_last;
  PartsIndex* found = nullptr;
  // An entry with the same address is reused even when the count changed; the rebuild below
  // refreshes it.
  for (auto& p : g_indexes)
    if (p->parts == parts) {
      found = p.get();
      break;
    }
  if (!found) {
    // When full, the entry with the smallest lastUse is evicted.
    if (g_indexes.size() >= kMaxIndexes) {
      auto oldest = std::min_element(g_indexes.begin(), g_indexes.end(),
                                     [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
      if (g_last == oldest->get()) g_last = nullptr;
      g_indexes.erase(oldest);
    }
    g_indexes.push_back(std::make_unique<PartsIndex>());
    found = g_indexes.back().get();
  }
  found->lastUse = ++g_useClock;
  if (!IndexIsCurrent(*found, parts, count)) Rebuild(*found, parts, count);
  g_last = found;
  return *found;
}

std::span<const int32_t> PartsOfType(Part* parts, int count, int type) {
  if (type < 0 || type >= PART_TYPE_COUNT) return {};
  return IndexFor(parts, count).OfType(type);
}

uint32_t SettleWarnEpoch() { return g_warnEpoch; }
void NewSettleWarnEpoch() { ++g_warnEpoch; }
