#include "core/undo.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "circuit/circuit_hooks.h"
#include "circuit/circuit_scan.h"
#include "core/connectivity.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/workspace_window.h"
#include "toolkit/xvt.h"

namespace {

struct UndoHistory {
  const Workspace* owner = nullptr;  // the record whose history this is
  std::vector<UndoSnapshot> table;
  bool dragArmed = false;
  bool dragRecorded = false;
  int lastTag = 0;         // tag of the last recorded step, 0 for none
  int lastRecord = 0;      // 1: the last step pushed, 2: it cut redo states
};

// Keyed by the id a record carries: the Workspace's own fields (table
// pointer, count, position) stay what the menus read, the table itself lives
// here. Ids are never reused, so a record made where a freed one was (its
// history never cleared) cannot take that one's tag or drag state.
std::unordered_map<uint64_t, UndoHistory>& Histories() {
  static std::unordered_map<uint64_t, UndoHistory> map;
  return map;
}

uint64_t g_nextHistoryId = 1;

void SyncFields(Workspace* ws, UndoHistory& h) {
  ws->undoSnapshots = h.table.empty() ? nullptr : h.table.data();
  ws->undoCount = static_cast<int32_t>(h.table.size());
}

// The history of ws. A new record, or a copy of another workspace's record
// (an inner-circuit window's), starts a history of its own; a record whose
// fields were reset behind the history's back starts it again, whole.
UndoHistory& HistoryOf(Workspace* ws) {
  auto& map = Histories();
  auto it = ws->undoHistoryId ? map.find(ws->undoHistoryId) : map.end();
  if (it == map.end() || it->second.owner != ws) {
    ws->undoHistoryId = g_nextHistoryId++;
    it = map.emplace(ws->undoHistoryId, UndoHistory{}).first;
    it->second.owner = ws;
    ws->undoPosition = 0;
    SyncFields(ws, it->second);
  }
  UndoHistory& h = it->second;
  const UndoSnapshot* data = h.table.empty() ? nullptr : h.table.data();
  if (data != ws->undoSnapshots || static_cast<int32_t>(h.table.size()) != ws->undoCount) {
    h = UndoHistory{};
    h.owner = ws;
    ws->undoPosition = 0;
    SyncFields(ws, h);
  }
  ws->undoPosition = std::clamp<int32_t>(ws->undoPosition, 0, ws->undoCount);
  return h;
}

bool SameBytes(const Part& a, const Part& b) {
  return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), sizeof(Part)) == 0;
}

UndoSnapshot TakeSnapshot(const Part* parts, int count, const UndoSnapshot* previous) {
  UndoSnapshot s;
  s.count = count;
  s.records.reserve(static_cast<size_t>(count));
  s.hashes.reserve(static_cast<size_t>(count));
  // Where records moved (deletions, reordering) they are found by hash.
  std::unordered_map<uint64_t, int> byHash;
  bool mapBuilt = false;
  for (int i = 0; i < count; ++i) {
    const Part& live = parts[i];
    if (previous && i < previous->count && SameBytes(live, *previous->records[static_cast<size_t>(i)])) {
      s.records.push_back(previous->records[static_cast<size_t>(i)]);
      s.hashes.push_back(previous->hashes[static_cast<size_t>(i)]);
      continue;
    }
    const uint64_t hash = UndoRecordHash(live);
    if (previous && !mapBuilt) {
      byHash.reserve(static_cast<size_t>(previous->count));
      for (int k = 0; k < previous->count; ++k) byHash.emplace(previous->hashes[static_cast<size_t>(k)], k);
      mapBuilt = true;
    }
    if (previous) {
      auto it = byHash.find(hash);
      if (it != byHash.end() && SameBytes(live, *previous->records[static_cast<size_t>(it->second)])) {
        s.records.push_back(previous->records[static_cast<size_t>(it->second)]);
        s.hashes.push_back(hash);
        continue;
      }
    }
    s.records.push_back(std::make_shared<const Part>(live));
    s.hashes.push_back(hash);
  }
  return s;
}

// Handles that a record restored from a snapshot must not use again: the
// live part that owned them was released before the restore.
void ClearOwnedHandles(Part& p) {
  p.pixmap = nullptr;
  p.image = nullptr;
  p.window = nullptr;
  p.file = nullptr;
  std::memset(p.arraySlots, 0, sizeof p.arraySlots);
  std::memset(p.slotFlags, 0, sizeof p.slotFlags);
}

void KeepOwnedHandles(Part& restored, const Part& live) {
  restored.pixmap = live.pixmap;
  restored.image = live.image;
  restored.window = live.window;
  restored.file = live.file;
  std::memcpy(restored.arraySlots, live.arraySlots, sizeof restored.arraySlots);
  std::memcpy(restored.slotFlags, live.slotFlags, sizeof restored.slotFlags);
  restored.interior = live.interior;
  restored.interiorCount = live.interiorCount;
  restored.interiorCapacity = live.interiorCapacity;
}

void RestoreSnapshot(WINDOW win, Workspace* ws, const UndoSnapshot& snap) {
  // The live parts release what they own; parts a lesson placed stay and
  // keep theirs.
  SelectAllParts(win);
  DeleteSelectedParts(win);
  const int kept = ws->partCount;
  std::vector<Part> keptRecords(ws->parts, ws->parts + kept);

  SetPartsCapacity(&ws->parts, &ws->capacity, snap.count);
  ws->partCount = snap.count;
  for (int i = 0; i < snap.count; ++i)
    std::memcpy(static_cast<void*>(&ws->parts[i]), snap.records[static_cast<size_t>(i)].get(), sizeof(Part));

  const int carried = std::min(kept, snap.count);
  for (int i = 0; i < carried; ++i) KeepOwnedHandles(ws->parts[i], keptRecords[static_cast<size_t>(i)]);
  // Lesson parts the restored state does not hold go for good.
  for (int i = carried; i < kept; ++i) FreePartResources(keptRecords.data(), i);

  // An error the restored inner circuits share (a missing file) shows once.
  xvt_dm_burst_begin();
  for (int i = carried; i < snap.count; ++i) {
    ClearOwnedHandles(ws->parts[i]);
    LoadPartSubcircuit(ws->parts, i, 0);
  }
  xvt_dm_burst_end(true);
  if (ws->heldPart >= ws->partCount) ws->heldPart = -1;
  if (ws->statusPart >= ws->partCount) ws->statusPart = -1;
  if (auto rebuildPictures = CircuitHooksGet().rebuildPartPictures) rebuildPictures(win, carried);
  NotePartLinksChanged();
  // Rectangles follow the scroll origin of now, not of when the state was kept.
  // (Types not built yet keep the rectangles they were stored with.)
  for (int i = 0; i < ws->partCount; ++i)
    if (auto layout = PartClassOf(ws->parts[i].type).Layout; layout && PartTypeBuilt(ws->parts[i].type))
      layout(win, i);
  RebuildCircuit(win);
}

const bool g_installed = [] {
  InstallUndoServices();
  return true;
}();

}  // namespace

uint64_t UndoRecordHash(const Part& p) {
  static_assert(sizeof(Part) % 8 == 0, "records hash by whole words");
  constexpr size_t kWords = sizeof(Part) / 8;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&p);
  uint64_t lane[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                      0x27D4EB2F165667C5ull};
  size_t w = 0;
  for (; w + 4 <= kWords; w += 4) {
    for (int k = 0; k < 4; ++k) {
      uint64_t v;
      std::memcpy(&v, bytes + (w + static_cast<size_t>(k)) * 8, 8);
      lane[k] = (lane[k] ^ v) * 0x100000001B3ull;
      lane[k] ^= lane[k] >> 29;
    }
  }
  for (; w < kWords; ++w) {
    uint64_t v;
    std::memcpy(&v, bytes + w * 8, 8);
    lane[0] = (lane[0] ^ v) * 0x100000001B3ull;
  }
  uint64_t h = lane[0] ^ (lane[1] * 31) ^ (lane[2] * 131) ^ (lane[3] * 1313);
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  return h;
}

void PushUndoSnapshot(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  UndoHistory& h = HistoryOf(ws);
  if (static_cast<int>(h.table.size()) >= MAX_UNDO_SNAPSHOTS) {
    h.table.erase(h.table.begin());
    ws->undoPosition = std::max(0, ws->undoPosition - 1);
  }
  const UndoSnapshot* previous = h.table.empty() ? nullptr : &h.table.back();
  UndoSnapshot s = TakeSnapshot(ws->parts, ws->parts ? ws->partCount : 0, previous);
  h.table.push_back(std::move(s));
  SyncFields(ws, h);
}

int RecordUndo(WINDOW win) { return RecordUndoTagged(win, 0); }

int RecordUndoTagged(WINDOW win, int tag) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return 1;
  UndoHistory& h = HistoryOf(ws);
  if (tag != 0 && h.lastTag == tag && ws->undoPosition == ws->undoCount) return 1;
  if (ws->undoPosition >= ws->undoCount) {
    PushUndoSnapshot(win);
    ws->undoPosition = ws->undoCount;
    h.lastRecord = 1;
  } else {
    // The snapshot at the position is what Undo installed: the live parts.
    h.table.resize(static_cast<size_t>(ws->undoPosition) + 1);
    SyncFields(ws, h);
    ws->undoPosition = ws->undoCount;
    h.lastRecord = 2;
  }
  h.lastTag = tag;
  UpdateEditMenus(win);
  return 1;
}

void CancelUndoRecord(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  UndoHistory& h = HistoryOf(ws);
  if (h.lastRecord == 1 && !h.table.empty()) {
    h.table.pop_back();
    SyncFields(ws, h);
    ws->undoPosition = ws->undoCount;
  } else if (h.lastRecord == 2 && ws->undoCount > 0) {
    // Back to "just undone": the live parts are the snapshot at count - 1.
    ws->undoPosition = ws->undoCount - 1;
  }
  h.lastRecord = 0;
  h.lastTag = 0;
  UpdateEditMenus(win);
}

bool CanUndo(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return false;
  HistoryOf(ws);
  return ws->undoCount != 0 && ws->undoPosition != 0;
}

bool CanRedo(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return false;
  HistoryOf(ws);
  return ws->undoCount != 0 && ws->undoPosition < ws->undoCount - 1;
}

bool UndoEdit(WINDOW win) {
  if (!CanUndo(win)) return false;
  Workspace* ws = WorkspaceOfWindow(win);
  UndoHistory& h = HistoryOf(ws);
  if (ws->undoPosition >= ws->undoCount) PushUndoSnapshot(win);
  h.lastTag = h.lastRecord = 0;
  ws->undoPosition -= 1;
  RestoreSnapshot(win, ws, h.table[static_cast<size_t>(ws->undoPosition)]);
  UpdateEditMenus(win);
  return true;
}

bool RedoEdit(WINDOW win) {
  if (!CanRedo(win)) return false;
  Workspace* ws = WorkspaceOfWindow(win);
  UndoHistory& h = HistoryOf(ws);
  h.lastTag = h.lastRecord = 0;
  ws->undoPosition += 1;
  RestoreSnapshot(win, ws, h.table[static_cast<size_t>(ws->undoPosition)]);
  UpdateEditMenus(win);
  return true;
}

void ClearUndoHistory(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  auto& map = Histories();
  auto it = ws->undoHistoryId ? map.find(ws->undoHistoryId) : map.end();
  // Only a record's own history is freed; a copy of another record's
  // fields just lets go of them.
  if (it != map.end() && it->second.owner == ws) map.erase(it);
  ws->undoHistoryId = 0;
  ws->undoSnapshots = nullptr;
  ws->undoCount = 0;
  ws->undoPosition = 0;
}

bool UndoCommand(WINDOW win) {
  HookLeavePlacingMode(win);
  if (!UndoEdit(win)) return false;
  HookRedrawWorkspace(win, true, nullptr);
  SetWorkspaceModified(win, 1, 1);
  return true;
}

bool RedoCommand(WINDOW win) {
  HookLeavePlacingMode(win);
  if (!RedoEdit(win)) return false;
  HookRedrawWorkspace(win, true, nullptr);
  SetWorkspaceModified(win, 1, 1);
  return true;
}

void UndoDragBegin(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  UndoHistory& h = HistoryOf(ws);
  h.dragArmed = true;
  h.dragRecorded = false;
}

void UndoDragMoved(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  UndoHistory& h = HistoryOf(ws);
  if (!h.dragArmed || h.dragRecorded) return;
  h.dragRecorded = true;
  RecordUndo(win);
}

bool UndoDragRecorded(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return false;
  return HistoryOf(ws).dragRecorded;
}

int UndoSharedRecordCount(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return 0;
  std::unordered_set<const Part*> shared;
  for (const UndoSnapshot& s : HistoryOf(ws).table)
    for (const auto& r : s.records)
      if (r.use_count() > 1) shared.insert(r.get());
  return static_cast<int>(shared.size());
}

int UndoHistoryCount() { return static_cast<int>(Histories().size()); }

void InstallUndoServices() { WorkspaceServicesGet().ClearUndoHistory = ClearUndoHistory; }
