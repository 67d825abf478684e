#include "core/connectivity.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "core/buss.h"
#include "core/dispatch.h"
#include "core/family_hooks.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/parts_index_impl.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "support/part_symbols.h"
#include "toolkit/xvt.h"

namespace {

constexpr int kTypeWire2 = 29;
constexpr int kMaxNoteLines = 20;

int TerminalLimit(const Part& p) { return std::clamp(p.terminalCount, 0, MAX_TERMINALS); }

// The toolkit's containment rule: right and bottom exclusive.
inline bool RectHolds(const RCT& r, PNT p) {
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

inline int64_t FloorDiv(int64_t a, int shift) { return a >> shift; }  // arithmetic shift floors

// Terminal keys order as (part, pin).
void ClearLinksOf(Part& p) {
  for (Terminal& t : p.term) {
    t.driven = 0;
    t.driverPart = -1;
    t.driverPin = -1;
    t.hash = 0;
  }
  p.shorted = 0;
  p.hasValue = 0;
  p.needsPropagate = 0;
}

inline uint32_t Key(int part, int pin) { return (static_cast<uint32_t>(part) << 6) | static_cast<uint32_t>(pin); }
inline int KeyPart(uint32_t k) { return static_cast<int>(k >> 6); }
inline int KeyPin(uint32_t k) { return static_cast<int>(k & 63u); }

std::vector<uint32_t>& fillScratch() {
  static std::vector<uint32_t> v;
  return v;
}

// One terminal as the grid keeps it: its (part, pin) key and rectangle, so
// that testing a candidate touches no part record.
struct GridTerminal {
  uint32_t key;
  RCT rect;
};

// A grid of square cells over the terminal rectangles. Each cell lists the
// terminals whose rectangle meets it, in (part, pin) order; rectangles
// spanning many cells sit in one list checked for every point.
struct TerminalGrid {
  int shift = 5;
  int64_t cx0 = 0, cy0 = 0, nx = 0, ny = 0;
  std::vector<GridTerminal> terminals;  // every non-empty rectangle, in key order
  std::vector<uint32_t> cellStart;
  std::vector<GridTerminal> entries;
  std::vector<GridTerminal> oversized;

  // Builds the cells from `terminals`.
  void Build();
  // Candidates for a point: [begin, end) of entries (empty when outside).
  void Cell(PNT p, uint32_t* begin, uint32_t* end) const {
    const int64_t cx = FloorDiv(p.h, shift) - cx0, cy = FloorDiv(p.v, shift) - cy0;
    if (cx < 0 || cy < 0 || cx >= nx || cy >= ny) {
      *begin = *end = 0;
      return;
    }
    const size_t c = static_cast<size_t>(cy * nx + cx);
    *begin = cellStart[c];
    *end = cellStart[c + 1];
  }
};

constexpr int64_t kMaxCellsPerRect = 64;

void TerminalGrid::Build() {
  entries.clear();
  oversized.clear();
  if (terminals.empty()) {
    nx = ny = 0;
    cellStart.assign(1, 0);
    return;
  }
  int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
  for (const GridTerminal& t : terminals) {
    minX = std::min<int64_t>(minX, t.rect.left);
    minY = std::min<int64_t>(minY, t.rect.top);
    maxX = std::max<int64_t>(maxX, int64_t{t.rect.right} - 1);
    maxY = std::max<int64_t>(maxY, int64_t{t.rect.bottom} - 1);
  }
  // Cell size: the smallest power of two (from 32) whose grid over all
  // rectangles stays within a budget proportional to the terminal count.
  const int64_t budget = std::max<int64_t>(4 * static_cast<int64_t>(terminals.size()), 4096);
  shift = 5;
  while (shift < 31) {
    const int64_t w = FloorDiv(maxX, shift) - FloorDiv(minX, shift) + 1;
    const int64_t h = FloorDiv(maxY, shift) - FloorDiv(minY, shift) + 1;
    if (w * h <= budget) break;
    ++shift;
  }
  cx0 = FloorDiv(minX, shift);
  cy0 = FloorDiv(minY, shift);
  nx = FloorDiv(maxX, shift) - cx0 + 1;
  ny = FloorDiv(maxY, shift) - cy0 + 1;
  cellStart.assign(static_cast<size_t>(nx * ny) + 1, 0);

  struct Span {
    int64_t x0, x1, y0, y1;
  };
  auto spanOf = [&](const RCT& r) {
    return Span{FloorDiv(r.left, shift) - cx0, FloorDiv(int64_t{r.right} - 1, shift) - cx0,
                FloorDiv(r.top, shift) - cy0, FloorDiv(int64_t{r.bottom} - 1, shift) - cy0};
  };
  for (const GridTerminal& t : terminals) {
    const Span sp = spanOf(t.rect);
    if ((sp.x1 - sp.x0 + 1) * (sp.y1 - sp.y0 + 1) > kMaxCellsPerRect) {
      oversized.push_back(t);
      continue;
    }
    for (int64_t y = sp.y0; y <= sp.y1; ++y)
      for (int64_t x = sp.x0; x <= sp.x1; ++x) ++cellStart[static_cast<size_t>(y * nx + x) + 1];
  }
  for (size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
  entries.resize(cellStart.back());
  std::vector<uint32_t>& fill = fillScratch();
  fill.assign(cellStart.begin(), cellStart.end() - 1);
  for (const GridTerminal& t : terminals) {
    const Span sp = spanOf(t.rect);
    if ((sp.x1 - sp.x0 + 1) * (sp.y1 - sp.y0 + 1) > kMaxCellsPerRect) continue;
    for (int64_t y = sp.y0; y <= sp.y1; ++y)
      for (int64_t x = sp.x0; x <= sp.x1; ++x) entries[fill[static_cast<size_t>(y * nx + x)]++] = t;
  }
}

// One flood step in progress: the terminal whose connection point is being
// searched, the cursors into its candidates, and a Buss In whose Buss Outs
// are being handed the driver.
struct FloodFrame {
  int part;
  int pin;
  PNT point;
  uint32_t cellPos, cellEnd;
  uint32_t overPos;
  int32_t bussPos, bussEnd;  // range in the bus groups' Buss Outs, -1 when idle
  bool listed;               // candidates come from the point's list, from listPos
  uint32_t listPos;
};

// The candidates of each connection point searched so far, so that many
// outputs at one point (parts stacked on one spot) do not each walk the
// whole cell again. A candidate whose visit can no longer change anything
// (it is driven and its driver already marked shorted) is skipped from then
// on through `skip`, which points past runs of such entries; each list ends
// in a sentinel entry that is never skipped.
struct PointLists {
  static constexpr uint32_t kNone = UINT32_MAX;
  // Open addressing, point -> first entry; sized for a point per terminal.
  std::vector<uint64_t> slotPoint;
  std::vector<uint32_t> slotFirst;
  std::vector<uint32_t> keys;
  std::vector<uint32_t> skip;  // skip[i] == i: live; else look further on
  size_t budget = 0;           // entries allowed; beyond it points are not listed
  size_t used = 0;             // points listed

  void Clear(size_t terminals) {
    used = 0;
    size_t slots = 64;
    while (slots < 2 * terminals + 2) slots *= 2;
    slotPoint.assign(slots, 0);
    slotFirst.assign(slots, kNone);
    keys.clear();
    skip.clear();
    budget = std::max<size_t>(8 * terminals, 4096);
  }
  static uint64_t PointKey(PNT p) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(p.h)) << 32) | static_cast<uint32_t>(p.v);
  }
  // The slot of the point: its own, or the empty one where it belongs.
  size_t Slot(uint64_t point) const {
    const size_t mask = slotPoint.size() - 1;
    size_t i = static_cast<size_t>((point * 0x9E3779B97F4A7C15ull) >> 20) & mask;
    while (slotFirst[i] != kNone && slotPoint[i] != point) i = (i + 1) & mask;
    return i;
  }
  // The next live entry at or after i (path-compressed).
  uint32_t Live(uint32_t i) {
    uint32_t r = i;
    while (skip[r] != r) r = skip[r];
    while (skip[i] != r) {
      const uint32_t next = skip[i];
      skip[i] = r;
      i = next;
    }
    return r;
  }
  void Retire(uint32_t i) { skip[i] = i + 1; }
};

struct Flooder {
  Part* parts = nullptr;
  int count = 0;
  TerminalGrid grid;
  std::vector<FloodFrame> stack;
  std::vector<int32_t> bussIns;       // Buss Ins, ascending
  std::vector<int32_t> bussOuts;      // Buss Outs, ascending
  BussGroups buss;                    // the Buss Outs of each Buss In's name
  std::vector<uint32_t> bussInStamp;  // root serial that last flooded each Buss In
  uint32_t rootSerial = 0;

  std::vector<uint32_t> outputs;  // every output terminal, in key order
  PointLists lists;
  static constexpr uint32_t kSentinel = UINT32_MAX;

  // One pass over the records: clears their links and gathers terminals,
  // outputs and Buss Outs.
  void Prepare(Part* p, int n) {
    parts = p;
    count = n;
    grid.terminals.clear();
    outputs.clear();
    bussIns.clear();
    bussOuts.clear();
    for (int k = 0; k < count; ++k) {
      Part& part = parts[k];
      ClearLinksOf(part);
      if (part.type == BUSSIN_TYPE) bussIns.push_back(k);
      if (part.type == BUSSOUT_TYPE) bussOuts.push_back(k);
      for (int q = 0, m = TerminalLimit(part); q < m; ++q) {
        const RCT& r = part.pinRect[q];
        if (r.right > r.left && r.bottom > r.top) grid.terminals.push_back(GridTerminal{Key(k, q), r});
        if (part.term[q].isOutput) outputs.push_back(Key(k, q));
      }
    }
    grid.Build();
    lists.Clear(grid.terminals.size());
    buss.Build(parts, bussIns, bussOuts);
    bussInStamp.assign(static_cast<size_t>(count), 0);
    rootSerial = 0;
  }

  void Push(int part, int pin) {
    if (!PartTypeDrives(parts[part].type)) return;
    FloodFrame f{};
    f.part = part;
    f.pin = pin;
    f.point = TerminalCentre(parts[part], pin);
    grid.Cell(f.point, &f.cellPos, &f.cellEnd);
    f.overPos = 0;
    f.bussPos = f.bussEnd = -1;
    f.listed = ListPoint(f);
    stack.push_back(f);
  }

  // Points the frame at the list of its point's candidates, made on the
  // point's first search; false (search the cell) when the lists are full.
  bool ListPoint(FloodFrame& f) {
    const uint64_t point = PointLists::PointKey(f.point);
    const size_t slot = lists.Slot(point);
    if (lists.slotFirst[slot] == PointLists::kNone) {
      if (lists.keys.size() >= lists.budget || 2 * (lists.used + 1) > lists.slotPoint.size()) return false;
      ++lists.used;
      const uint32_t first = static_cast<uint32_t>(lists.keys.size());
      FloodFrame scan = f;
      scan.listed = false;
      int k, q;
      while (NextCandidate(scan, &k, &q, true)) lists.keys.push_back(Key(k, q));
      lists.keys.push_back(kSentinel);
      for (uint32_t i = first; i < lists.keys.size(); ++i) lists.skip.push_back(i);
      lists.slotPoint[slot] = point;
      lists.slotFirst[slot] = first;
    }
    f.listPos = lists.slotFirst[slot];
    return true;
  }

  // A candidate whose visit changes nothing any more, now or later: links
  // are only added and shorted marks only set. Buss Ins and Buss Outs are
  // handed a new driver by every flood that reaches them, so they never are.
  bool Settled(const Part& K, int q) const {
    if (K.type == BUSSIN_TYPE || K.type == BUSSOUT_TYPE) return false;
    const Terminal& t = K.term[q];
    if (!t.driven) return PartTypeNeverLinkedReader(K.type);
    const int first = t.driverPart;
    if (first < 0 || first >= count || !parts[first].shorted) return false;
    return K.type != kTypeWire2 || K.shorted;
  }

  // Next terminal (in part and pin order) other than the frame's part whose
  // rectangle holds the frame's point; false when none is left.
  bool NextCandidate(FloodFrame& f, int* k, int* q, bool includeOwn = false) {
    if (f.listed) {
      for (;;) {
        const uint32_t i = lists.Live(f.listPos);
        const uint32_t key = lists.keys[i];
        if (key == kSentinel) {
          f.listPos = i;
          return false;
        }
        f.listPos = i + 1;
        if (KeyPart(key) == f.part) continue;
        *k = KeyPart(key);
        *q = KeyPin(key);
        lastListed = i;
        return true;
      }
    }
    lastListed = kSentinel;
    for (;;) {
      const bool haveCell = f.cellPos < f.cellEnd;
      const bool haveOver = f.overPos < grid.oversized.size();
      if (!haveCell && !haveOver) return false;
      const GridTerminal* t;
      if (haveCell && (!haveOver || grid.entries[f.cellPos].key < grid.oversized[f.overPos].key))
        t = &grid.entries[f.cellPos++];
      else
        t = &grid.oversized[f.overPos++];
      if (!RectHolds(t->rect, f.point)) continue;
      const int part = KeyPart(t->key), pin = KeyPin(t->key);
      if (part == f.part && !includeOwn) continue;
      *k = part;
      *q = pin;
      return true;
    }
  }

  void Drive(Part& p, int q, int rootPart, int rootPin) {
    p.term[q].driven = 1;
    p.term[q].driverPart = rootPart;
    p.term[q].driverPin = rootPin;
  }

  void Short(int part) {
    if (part >= 0 && part < count) parts[part].shorted = 1;
  }

  void FloodFrom(int rootPart, int rootPin) {
    ++rootSerial;
    stack.clear();
    Push(rootPart, rootPin);
    while (!stack.empty()) {
      const size_t top = stack.size() - 1;
      if (stack[top].bussPos >= 0) {
        FloodFrame& f = stack[top];
        if (f.bussPos >= f.bussEnd) {
          f.bussPos = f.bussEnd = -1;
          continue;
        }
        const int j = buss.outs[static_cast<size_t>(f.bussPos++)];
        Drive(parts[j], 0, rootPart, rootPin);
        Push(j, 0);
        continue;
      }
      int k, q;
      if (!NextCandidate(stack[top], &k, &q)) {
        stack.pop_back();
        continue;
      }
      const uint32_t visited = lastListed;
      Visit(rootPart, rootPin, top, k, q);
      if (visited != kSentinel && Settled(parts[k], q)) lists.Retire(visited);
    }
  }

  void Visit(int rootPart, int rootPin, size_t top, int k, int q) {
    {
      Part& K = parts[k];
      if (PartTypeNeverLinkedReader(K.type)) {
        if (K.term[q].driven) Short(K.term[q].driverPart);
      } else if (K.type == kTypeWire2) {
        if (K.term[q].driven) {
          Short(K.term[q].driverPart);
          K.shorted = 1;
        } else {
          Drive(K, 0, rootPart, rootPin);
          Drive(K, 1, rootPart, rootPin);
          Push(k, q == 0 ? 1 : 0);
        }
      } else if (K.type == BUSSIN_TYPE) {
        Drive(K, 0, rootPart, rootPin);
        // Each Buss In hands on a driver once: a bus fed back into itself
        // would otherwise re-enter without end.
        if (bussInStamp[static_cast<size_t>(k)] != rootSerial) {
          bussInStamp[static_cast<size_t>(k)] = rootSerial;
          const std::span<const int32_t> named = buss.OutsOf(k);
          if (!named.empty()) {
            FloodFrame& f = stack[top];
            f.bussPos = static_cast<int32_t>(named.data() - buss.outs.data());
            f.bussEnd = f.bussPos + static_cast<int32_t>(named.size());
          }
        }
      } else if (!K.term[q].driven) {
        Drive(K, q, rootPart, rootPin);
      } else {
        const int first = K.term[q].driverPart;
        const bool viaBus = parts[rootPart].type == BUSSOUT_TYPE ||
                            (first >= 0 && first < count && parts[first].type == BUSSOUT_TYPE);
        if (!viaBus) Short(first);
      }
    }
  }

  uint32_t lastListed = kSentinel;  // list entry of the last candidate, or kSentinel

  void FloodAll() {
    for (uint32_t key : outputs) FloodFrom(KeyPart(key), KeyPin(key));
  }
};

Flooder& TheFlooder() {
  static Flooder f;
  return f;
}

void ClearLinks(Part* parts, int count) {
  for (int i = 0; i < count; ++i) ClearLinksOf(parts[i]);
}

void AddNoteLine(std::string& note, int& lines, int& more, const char* text) {
  if (lines >= kMaxNoteLines) {
    ++more;
    return;
  }
  if (!note.empty()) note += '\n';
  note += text;
  ++lines;
}

// Dangling drivers and empty-symbol types, reported in one note per rebuild.
void CheckConsistency(const Part* parts, int count) {
  std::string note;
  int lines = 0, more = 0;
  char buf[160];
  for (int i = 0; i < count; ++i) {
    const Part& p = parts[i];
    const bool wire = p.type == kTypeWire2;
    for (int q = 0, n = TerminalLimit(p); q < n; ++q) {
      if (!wire && !p.term[q].isInput) continue;
      if (p.term[q].driverPart >= count) {
        std::snprintf(buf, sizeof buf, "Part %d pin %d refrerences part %d; but there are only %d parts", i, q,
                      p.term[q].driverPart, count);
        AddNoteLine(note, lines, more, buf);
      }
    }
    const char* symbol = p.type >= 0 ? PartTypeSymbol(p.type) : "";
    if (!symbol || !*symbol) {
      std::snprintf(buf, sizeof buf, "Part %d was empty, type was %d", i, p.type);
      AddNoteLine(note, lines, more, buf);
    }
  }
  if (note.empty()) return;
  if (more > 0) {
    std::snprintf(buf, sizeof buf, "\n... and %d more", more);
    note += buf;
  }
  xvt_dm_post_note("%s", note.c_str());
}

bool IsZeroLengthWire(const Part& p) {
  if (p.type != kTypeWire2) return false;
  const int last = std::clamp(p.pointCount, 1, MAX_POINTS) - 1;
  return std::abs(p.x[0] - p.x[last]) < 6 && std::abs(p.y[0] - p.y[last]) < 6;
}

// Deletes every degenerate wire of the workspace in one sweep, without
// rebuilding; returns how many went.
int RemoveZeroLengthWires(Workspace* ws) {
  return RemovePartsWhere(ws, [](const Part& p) { return IsZeroLengthWire(p); });
}

}  // namespace

void LinkAllTerminals(Part* parts, int count) {
  if (!parts || count <= 0) return;
  Flooder& f = TheFlooder();
  f.Prepare(parts, count);
  f.FloodAll();
  NotePartLinksChanged();
}

int ConnectTerminals(WINDOW win, Part* parts, int count) {
  if (!parts || count < 0) count = 0;
  Workspace* ws = win ? WorkspaceOfWindow(win) : nullptr;
  if (!(ws && !ws->autoCalculate) && count > 0) {
    Flooder& f = TheFlooder();
    f.Prepare(parts, count);
    f.FloodAll();
  } else {
    ClearLinks(parts, count);
  }
  NotePartLinksChanged();
  ResetAllParts(win, parts, count, 1);
  if (win) HookRedrawWorkspace(win, true, nullptr);
  CheckConsistency(parts, count);
  return 1;
}

void RebuildCircuit(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || ws->suppressUpdates) return;
  NewSettleWarnEpoch();
  RemoveZeroLengthWires(ws);
  ConnectTerminals(win, ws->parts, ws->partCount);
  ws->rebuildPending = 0;
  ws->simTime = 0.0;
  ws->rebuildClock = xvt_process_clock();
  EvaluateSources(win, ws->parts, ws->partCount);
  // That evaluation restarted the sources in index order, each Integrator
  // from an initial value whose source may not have had its value yet; its
  // reset hook restarts it again now that every source has one, as Run's
  // reset does.
  RunPartHook(PartHook::IntegratorResetAll, win, ws->parts, ws->partCount);
  const EngineServices& services = EngineServicesGet();
  if (services.RedrawWholeWindow)
    for (WINDOW view : ws->views2d)
      if (view) services.RedrawWholeWindow(view);
  if (services.Refresh3DView) services.Refresh3DView(win);
  ws->shorted = 0;
  for (const Part& p : WorkspaceParts(ws))
    if (p.shorted) ws->shorted = 1;
}
