#include "core/parts_array.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include "arrays/arraylist.h"
#include "core/connectivity.h"
#include "core/dispatch.h"
#include "core/parts_index.h"
#include "core/parts_memory.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/workspace_draw.h"
#include "toolkit/xvt.h"

namespace {

// Menu items of the edit and file menus.
constexpr int kMenuClose = 112, kMenuSave = 113, kMenuSaveAs = 114, kMenuExportPackage = 116,
              kMenuPrint = 130;
constexpr int kMenuUndo = 201, kMenuRedo = 202, kMenuCut = 210, kMenuCopy = 211,
              kMenuDuplicate = 213, kMenuDelete = 214, kMenuSelectAll = 220, kMenuUnselectAll = 221;
constexpr int kPartMenus[] = {400, 500, 5340, 5341, 2000, 700, 5330};

int FirstUnlockedPart(const Workspace& ws) {
  return ws.lesson.instructionWindow ? std::max(0, ws.lesson.firstUnlockedPart) : 0;
}

void ShiftDown(Workspace& ws, int i) {
  Part* parts = ws.parts;
  const int count = ws.partCount;
  if (i < count - 1)
    std::memmove(static_cast<void*>(parts + i), parts + i + 1,
                 sizeof(Part) * static_cast<size_t>(count - 1 - i));
  --ws.partCount;
}

void ForgetIndexesPastCount(Workspace& ws) {
  if (ws.heldPart >= ws.partCount) ws.heldPart = -1;
  if (ws.statusPart >= ws.partCount) ws.statusPart = -1;
}

}  // namespace

size_t FreeHugePageCount() {
  const int fd = open("/proc/buddyinfo", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[16384];
  size_t length = 0;
  for (ssize_t got; length < sizeof text - 1 &&
                    (got = read(fd, text + length, sizeof text - 1 - length)) > 0;)
    length += static_cast<size_t>(got);
  close(fd);
  text[length] = '\0';
  // "Node 0, zone   Normal   317 96 ..." : free blocks of order 0, 1, ...;
  // a block of order 9 is one huge page, of order k 2^(k-9) of them. The DMA
  // zone is kept for devices.
  size_t count = 0;
  for (char* line = text; *line;) {
    char* next = std::strchr(line, '\n');
    if (next) *next = '\0';
    if (const char* zone = std::strstr(line, "zone")) {
      const char* p = zone + 4;
      while (*p == ' ') ++p;
      const bool dma = std::strncmp(p, "DMA ", 4) == 0;
      while (*p && *p != ' ') ++p;
      for (int order = 0; *p && order < 20; ++order) {
        char* end = nullptr;
        const unsigned long blocks = std::strtoul(p, &end, 10);
        if (end == p) break;
        p = end;
        if (order >= 9 && !dma) count += blocks << (order - 9);
      }
    }
    line = next ? next + 1 : line + std::strlen(line);
  }
  return count;
}

void PreferHugePages(void* block, size_t bytes) {
  constexpr uintptr_t kPage = 4096;
  if (bytes < (size_t{4} << 20)) return;
  // Every page the block touches, so that the block stays one mapping that
  // a reallocation can grow in place instead of copying.
  const uintptr_t begin = reinterpret_cast<uintptr_t>(block) & ~(kPage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes + kPage - 1) & ~(kPage - 1);
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void BackPassingBlock(void* block, size_t bytes) {
  constexpr uintptr_t kPage = 4096;
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  constexpr size_t kSpareHugePages = 16;
  if (bytes < (size_t{4} << 20)) return;
  const uintptr_t begin = reinterpret_cast<uintptr_t>(block) & ~(kPage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes + kPage - 1) & ~(kPage - 1);
  const size_t freeHuge = FreeHugePageCount();
  const size_t usable = freeHuge > kSpareHugePages ? freeHuge - kSpareHugePages : 0;
  // Huge pages for as much of the block as the free ones cover, small pages
  // for the rest (gathering more would move other memory, which a block read
  // once does not repay), then the advice over all of it again so that the
  // block is one mapping once more.
  const uintptr_t hugeEnd =
      std::min<uintptr_t>(end, ((begin + kHugePage - 1) & ~(kHugePage - 1)) + usable * kHugePage);
  if (usable > 0) madvise(reinterpret_cast<void*>(begin), hugeEnd - begin, MADV_HUGEPAGE);
  PrefaultBlock(block, 0, bytes);
  if (usable > 0 && hugeEnd < end) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void PrefaultBlock(void* block, size_t from, size_t to) {
#ifdef MADV_POPULATE_WRITE
  constexpr uintptr_t kPage = 4096;
  if (to <= from || to - from < kPage) return;
  const uintptr_t base = reinterpret_cast<uintptr_t>(block);
  const uintptr_t begin = (base + from) & ~(kPage - 1);
  const uintptr_t end = (base + to + kPage - 1) & ~(kPage - 1);
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)block, (void)from, (void)to;
#endif
}

namespace {

std::vector<void (*)(const Part*)>& ArrayForgets() {
  static auto* forgets = new std::vector<void (*)(const Part*)>();
  return *forgets;
}

void ForgetPartsArray(const Part* old) {
  if (!old) return;
  ForgetPartsIndex(old);
  ForgetRedrawIndexOfParts(old);
  auto& forgets = ArrayForgets();
  for (size_t k = 0; k < forgets.size(); ++k) forgets[k](old);
}

constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kLargeArray = size_t{4} << 20;

// A large array lives in a block aligned to huge pages with room to grow.
// A reallocation would move it to an address off that alignment, which
// splits its huge pages, and growing by exact sizes copies the whole array
// at every added part.
Part* NewLargeBlock(size_t bytes) {
  const size_t size = (bytes + kHugePage - 1) & ~(kHugePage - 1);
  void* block = std::aligned_alloc(kHugePage, size);
  if (!block) return nullptr;
  PreferHugePages(block, size);
  return static_cast<Part*>(block);
}

// Resizes a large array (the new size is at least kLargeArray): within its
// block when it fits and does not shrink far, else into a new block.
bool ResizeLarge(Part** parts, int oldCapacity, int n) {
  Part* old = *parts;
  const size_t want = sizeof(Part) * static_cast<size_t>(n);
  const size_t room = old ? malloc_usable_size(old) : 0;
  if (want > room || want < room / 4) {
    const size_t grown = want > room ? std::max(want, room + room / 2) : want;
    Part* block = NewLargeBlock(grown);
    if (!block) return false;
    const int kept = std::min(oldCapacity, n);
    PrefaultBlock(block, 0, want);
    if (kept > 0) std::memcpy(static_cast<void*>(block), old, sizeof(Part) * static_cast<size_t>(kept));
    std::free(old);
    *parts = block;
  }
  return true;
}

}  // namespace

void PartsArrayOnRelease(void (*forget)(const Part* parts)) {
  auto& forgets = ArrayForgets();
  if (std::find(forgets.begin(), forgets.end(), forget) == forgets.end()) forgets.push_back(forget);
}

bool TrySetPartsCapacity(Part** parts, int* capacity, int n) {
  if (n < 0) n = 0;
  Part* old = *parts;
  const int oldCapacity = old ? std::max(0, *capacity) : 0;
  const bool large = sizeof(Part) * static_cast<size_t>(n) >= kLargeArray;
  if (n == 0) {
    ForgetPartsArray(old);
    std::free(old);
    *parts = nullptr;
  } else if (large) {
    if (!ResizeLarge(parts, oldCapacity, n)) return false;
    ForgetPartsArray(old);
    if (n > oldCapacity) {
      // Records are plain data; zeroed ones are valid records.
      PrefaultBlock(*parts, sizeof(Part) * static_cast<size_t>(oldCapacity), sizeof(Part) * static_cast<size_t>(n));
      std::memset(static_cast<void*>(*parts + oldCapacity), 0,
                  sizeof(Part) * static_cast<size_t>(n - oldCapacity));
    }
  } else if (!old) {
    // Records are plain data; a zeroed block is a valid array of them.
    void* block = std::calloc(static_cast<size_t>(n), sizeof(Part));
    if (!block) return false;
    *parts = static_cast<Part*>(block);
  } else {
    // Forgotten before the call: the old address is no key once realloc frees it.
    ForgetPartsArray(old);
    void* block = std::realloc(static_cast<void*>(old), sizeof(Part) * static_cast<size_t>(n));
    if (!block) return false;
    *parts = static_cast<Part*>(block);
    if (n > oldCapacity)
      std::memset(static_cast<void*>(*parts + oldCapacity), 0,
                  sizeof(Part) * static_cast<size_t>(n - oldCapacity));
  }
  *capacity = n;
  NotePartLinksChanged();
  return true;
}

void SetPartsCapacity(Part** parts, int* capacity, int n) {
  if (!TrySetPartsCapacity(parts, capacity, n))
    xvt_dm_post_fatal_exit(*parts ? "Can't reallocate Parts" : "Can't allocate Parts");
}

void InitPart(Part* parts, int i) {
  Part& p = parts[i];
  p.magic = PART_MAGIC;
  p.type = 0;
  p.pointCount = 0;
  std::fill(std::begin(p.x), std::end(p.x), 0);
  std::fill(std::begin(p.y), std::end(p.y), 0);
  p.name[0] = '\0';
  p.setting = 0.0;
  p.setting2 = 0.0;
  p.inputCount = 0;
  p.inputCount2 = 0;
  p.multiplier = 0.0;
  std::fill(std::begin(p.colors), std::end(p.colors), 0);
  std::fill(std::begin(p.doubles), std::end(p.doubles), 0.0);
  std::fill(std::begin(p.shorts), std::end(p.shorts), 0);
  p.stabilizer = 0;
  p.invertOutput = 0;
  p.version = 0;
  p.bodyRect = RCT{};
  p.boundsRect = RCT{};
  for (int k = 0; k < MAX_TERMINALS; ++k) {
    p.term[k].isInput = 0;
    p.term[k].isOutput = 0;
    p.term[k].driven = 0;
    p.term[k].driverPart = 0;
    p.term[k].driverPin = 0;
    p.pinRect[k] = RCT{};
  }
  std::fill(std::begin(p.arraySlots), std::end(p.arraySlots), 0.0);
  std::fill(std::begin(p.slotFlags), std::end(p.slotFlags), 0);
  NotePartLinksChanged();
}

void FreePartResources(Part* parts, int i) {
  Part& p = parts[i];
  if (auto release = PartClassOf(p.type).Release) release(parts, i);
  if (p.pixmap) xvt_pmap_destroy(p.pixmap);
  if (p.image) xvt_image_destroy(p.image);
  if (p.window) xvt_vobj_destroy(p.window);
  if (p.file) std::fclose(p.file);
  ArrayFreePartArrays(parts, i);
  if (p.interior) {
    // An Array Sequencer's interior owns its parts' arrays as an IC's does;
    // an icon's interior also owns the inner circuits of the icons in it.
    if (p.type == INTEGCKT_TYPE || p.type == 273 || p.type == 60 || p.type == 62 || p.type == 66 || p.type == 78)
      for (int k = 0; k < p.interiorCount; ++k) FreePartResources(p.interior, k);
    Part* interior = p.interior;
    int capacity = p.interiorCapacity;
    SetPartsCapacity(&interior, &capacity, 0);
  }
}

std::span<Part> WorkspaceParts(Workspace* ws) {
  if (!ws || !ws->parts || ws->partCount <= 0) return {};
  return {ws->parts, static_cast<size_t>(ws->partCount)};
}

void RemovePartNoRebuild(Workspace* ws, int i) {
  if (!ws || i < 0 || i >= ws->partCount) return;
  FreePartResources(ws->parts, i);
  ShiftDown(*ws, i);
  ForgetIndexesPastCount(*ws);
  SetPartsCapacity(&ws->parts, &ws->capacity, ws->partCount);
}

void DeletePart(WINDOW win, int i) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || i < 0 || i >= ws->partCount) return;
  RemovePartNoRebuild(ws, i);
  RebuildCircuit(win);
}

int RemovePartsFlagged(Workspace* ws, const unsigned char* flagged) {
  if (!ws || ws->partCount <= 0) return 0;
  Part* parts = ws->parts;
  const int count = ws->partCount;
  int removed = 0;
  for (int i = count - 1; i >= 0; --i)
    if (flagged[i]) {
      FreePartResources(parts, i);
      ++removed;
    }
  if (removed == 0) return 0;
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    if (flagged[i]) continue;
    if (kept != i) std::memcpy(static_cast<void*>(parts + kept), parts + i, sizeof(Part));
    ++kept;
  }
  ws->partCount = kept;
  ForgetIndexesPastCount(*ws);
  SetPartsCapacity(&ws->parts, &ws->capacity, ws->partCount);
  return removed;
}

bool DeleteSelectedParts(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return false;
  const bool deleted = RemovePartsWhere(ws, [](const Part& p) { return p.selected != 0; }) > 0;
  ClearSelection(win);
  if (ws->partCount == 0)
    SetWorkspaceModified(win, 0, 1);
  else if (deleted)
    SetWorkspaceModified(win, 1, 1);
  if (ws->rebuildPending) RebuildCircuit(win);
  return deleted;
}

void SelectAllParts(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  for (int i = FirstUnlockedPart(*ws); i < ws->partCount; ++i) ws->parts[i].selected = 1;
}

void ClearSelection(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  for (Part& p : WorkspaceParts(ws)) {
    p.selected = 0;
    p.startAnchored = 0;
    p.endAnchored = 0;
  }
}

int CountSelectedParts(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return 0;
  int n = 0;
  for (const Part& p : WorkspaceParts(ws)) n += p.selected ? 1 : 0;
  return n;
}

void SetWorkspaceModified(WINDOW win, short modified, short rebuild) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  const bool hasParts = ws->partCount > 0;
  ws->modified = hasParts ? (modified ? 1 : 0) : 0;
  if (ws->modified && rebuild) ws->rebuildPending = 1;
  xvt_menu_set_item_enabled(win, kMenuClose, hasParts);
  xvt_menu_set_item_enabled(win, kMenuSaveAs, hasParts);
  xvt_menu_set_item_enabled(win, kMenuExportPackage, hasParts);
  xvt_menu_set_item_enabled(win, kMenuPrint, hasParts);
  xvt_menu_set_item_enabled(win, kMenuSave, ws->modified != 0);
  UpdateEditMenus(win);
}

void UpdateEditMenus(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  const bool hasParts = ws->partCount > 0;
  const bool selection = hasParts && CountSelectedParts(win) > 0;
  xvt_menu_set_item_enabled(win, kMenuSelectAll, hasParts);
  xvt_menu_set_item_enabled(win, kMenuUnselectAll, hasParts);
  for (int item : {kMenuCut, kMenuCopy, kMenuDuplicate, kMenuDelete})
    xvt_menu_set_item_enabled(win, item, selection);
  // Undo history: something to go back to, and something above the position.
  const bool canUndo = ws->undoCount != 0 && ws->undoPosition != 0;
  const bool canRedo = ws->undoCount != 0 && ws->undoPosition < ws->undoCount - 1;
  xvt_menu_set_item_enabled(win, kMenuUndo, canUndo);
  xvt_menu_set_item_enabled(win, kMenuRedo, canRedo);
}

void EnableEditingMenus(WINDOW win, short on) {
  for (int item : kPartMenus) xvt_menu_set_item_enabled(win, item, on != 0);
  xvt_menu_update(win);
}
