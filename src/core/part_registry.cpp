/*
 * Maps each part type number to the class record that implements it and answers per-type questions
 * from that mapping. RegisterPartFamily fills PartClassTable, and g_effective mirrors it with the
 * placeholder class in every empty slot, so dispatch through PartClassOf and PropagatePart never
 * meets a null record. Each table change clears g_effectiveReady and bumps the links generation,
 * so parts indexes rebuild their tick and source lists. The button and command lookups are
 * separate reverse indexes built by BuildButtonIndex and BuildCommandIndex after registration;
 * until then they answer -1.
 */
#include <algorithm>
#include <vector>

#include "core/dispatch.h"
#include "core/family_hooks.h"
#include "core/part_families.h"
#include "core/parts_index.h"
#include "toolkit/xvt.h"

// Registered records only: a null slot means no family registered that type, unlike g_effective.
const PartClass* PartClassTable[PART_TYPE_COUNT] = {};

namespace {

// The record each type dispatches through: registered, else placeholder.
const PartClass* g_effective[PART_TYPE_COUNT] = {};
// False means g_effective may be stale; InitPartClasses and every RegisterPartFamily clear it, and
// readers refill the table lazily.
bool g_effectiveReady = false;

// Slot button - PART_BUTTON_FIRST holds the type using that button, or -1; when two classes share
// a button, the higher type number wins.
int g_buttonIndex[PART_BUTTON_LAST - PART_BUTTON_FIRST + 1];
bool g_buttonIndexBuilt = false;
// The range starts inverted (low above high), which is also how BuildCommandIndex leaves it when
// no class has a command.
int g_commandLow = 30000;
int g_commandHigh = -30000;
std::vector<int> g_commandIndex;

// Types whose outputs link nothing, and the ids that no family implements.
constexpr int kNeverDrive[] = {
    3,   5,   12,  13,  17,  19,  20,  21,  37,  43,  46,  50,  51,  55,  60,  62,  64,  66,
    67,  69,  70,  76,  78,  79,  86,  87,  88,  96,  99,  103, 104, 105, 108, 109, 110, 111,
    115, 124, 129, 130, 132, 138, 139, 140, 152, 155, 163, 171, 180, 182, 186, 187, 190, 192,
    199, 209, 217, 223, 228, 235, 246, 293, 294, 296, 313, 314, 320, 323, 325, 339, 340,
    // no part code: undefined, empty symbols, unimplemented device types
    0,   4,   7,   8,   42,  75,  106, 148, 56,  57,  58,  134, 135, 136, 143, 144, 145, 146,
    147, 253, 254, 255, 256, 258, 259, 260, 261, 262, 263, 265, 266, 269, 271, 272, 305, 306,
    307, 308, 315, 316, 327, 329};

// Types whose terminals are never linked as readers.
constexpr int kNeverLinkedReaders[] = {9, 22, 34, 35, 36, 45, 71, 84, 85, 95, 167, 188, 274, 275};

// Turns the two id lists into boolean lookups at compile time, so the role queries are constant
// time; an id outside 0..PART_TYPE_COUNT-1 in a list makes the constexpr kRoles fail to compile.
struct TypeRoleTable {
  bool neverDrive[PART_TYPE_COUNT] = {};
  bool neverLinked[PART_TYPE_COUNT] = {};
  constexpr TypeRoleTable() {
    for (int t : kNeverDrive) neverDrive[t] = true;
    for (int t : kNeverLinkedReaders) neverLinked[t] = true;
  }
};
constexpr TypeRoleTable kRoles{};

uint64_t g_propagateCalls = 0;

void EnsureEffective() {
  if (g_effectiveReady) return;
  for (int t = 0; t < PART_TYPE_COUNT; ++t)
    g_effective[t] = PartClassTable[t] ? PartClassTable[t] : &PlaceholderPartClass();
  g_effectiveReady = true;
}

}  // namespace

// The table and hooks are cleared before registering, so no class from an earlier run survives;
// the generation bump then invalidates every index built against the old classes.
void InitPartClasses() {
  std::fill(std::begin(PartClassTable), std::end(PartClassTable), nullptr);
  g_effectiveReady = false;
  ClearPartHooks();
  RegisterAllPartFamilies();
  EnsureEffective();
  NotePartLinksChanged();
  InstallOutputConnectedQuery();
}

void RegisterPartFamily(std::span<const PartFamilyEntry> entries) {
  for (const PartFamilyEntry& e : entries) {
    // Type 0, out-of-range types and null classes are skipped silently; a later entry for the same
    // type replaces an earlier one, across families too.
    if (e.type < 1 || e.type >= PART_TYPE_COUNT || !e.cls) continue;
    PartClassTable[e.type] = e.cls;
  }
  // Without clearing the flag, EnsureEffective would return early and keep the old placeholder in
  // the newly filled slots.
  g_effectiveReady = false;
  EnsureEffective();
  // Tick and source lists depend on the classes.
  NotePartLinksChanged();
}

const PartClass& PartClassOf(int type) {
  if (!g_effectiveReady) EnsureEffective();
  // Negative and too-large types get the placeholder instead of indexing out of bounds.
  if (type < 0 || type >= PART_TYPE_COUNT) return PlaceholderPartClass();
  return *g_effective[type];
}

// Reads the registered table, so a type served only by the placeholder is never built.
bool PartTypeBuilt(int type) {
  if (type < 0 || type >= PART_TYPE_COUNT) return false;
  return PartClassTable[type] && PartClassTable[type]->Built;
}

// An explicit setting wins; otherwise the first matching rule decides, e.g. a class with Source
// and TickPropagate but no ClassRecord or ResetInit gives TickThenTickPropagate.
SourceEval PartClassSourceEval(const PartClass& c) {
  if (c.sourceEval != SourceEval::Auto) return c.sourceEval;
  if (!c.Source) return SourceEval::None;
  if (c.ClassRecord) return SourceEval::ResetInitPropagate;
  if (c.ResetInit) return SourceEval::ResetInit;
  if (c.TickPropagate) return SourceEval::TickThenTickPropagate;
  if (c.Propagate) return SourceEval::Propagate;
  return SourceEval::None;
}

TickPropagateEval PartClassTickPropagateEval(const PartClass& c) {
  if (c.tickPropagateEval != TickPropagateEval::Auto) return c.tickPropagateEval;
  // For a class record only Source plus Propagate counts; its TickPropagate is ignored here.
  if (c.ClassRecord) return c.Source && c.Propagate ? TickPropagateEval::Propagate : TickPropagateEval::None;
  if (c.TickPropagate) return TickPropagateEval::TickPropagate;
  // E.g. a TimeDriven class with Propagate but no Source and no TickPropagate gives Propagate.
  if ((c.Source || c.TimeDriven) && c.Propagate) return TickPropagateEval::Propagate;
  return TickPropagateEval::None;
}

bool PartTypeDrives(int type) {
  if (type < 0 || type >= PART_TYPE_COUNT) return false;
  const PartClass* c = PartClassTable[type];
  // A class record's Connects overrides the lists; for every other type, registered or not, a type
  // absent from kNeverDrive counts as driving.
  if (c && c->ClassRecord) return c->Connects != 0;
  return !kRoles.neverDrive[type];
}

bool PartTypeNeverLinkedReader(int type) {
  return type >= 0 && type < PART_TYPE_COUNT && kRoles.neverLinked[type];
}

// ---- Button and command indexes ----------------------------------------

void BuildButtonIndex() {
  // Buttons that no class claims stay -1.
  std::fill(std::begin(g_buttonIndex), std::end(g_buttonIndex), -1);
  for (int t = 0; t < PART_TYPE_COUNT; ++t) {
    const PartClass* c = PartClassTable[t];
    // A class record with button 0 is not skipped here, so it reaches the range check below.
    if (!c || (c->button == 0 && !c->ClassRecord)) continue;
    if (c->button < PART_BUTTON_FIRST || c->button > PART_BUTTON_LAST) {
      // The out-of-range type is reported and left out; building goes on with the next type.
      xvt_dm_post_message("Oops. Button Cross Ref exceeded");
      continue;
    }
    g_buttonIndex[c->button - PART_BUTTON_FIRST] = t;
  }
  g_buttonIndexBuilt = true;
}

int ButtonToType(int button) {
  if (!g_buttonIndexBuilt || button < PART_BUTTON_FIRST || button > PART_BUTTON_LAST) return -1;
  return g_buttonIndex[button - PART_BUTTON_FIRST];
}

void BuildCommandIndex() {
  // The first pass finds the span of nonzero commands so the index is a dense vector over just
  // that span, e.g. commands 5001 to 5100 give 100 slots.
  int low = 30000, high = -30000;
  for (int t = 0; t < PART_TYPE_COUNT; ++t) {
    const PartClass* c = PartClassTable[t];
    if (!c) continue;
    for (uint32_t cmd : c->commands) {
      if (cmd == 0) continue;
      low = std::min(low, static_cast<int>(cmd));
      high = std::max(high, static_cast<int>(cmd));
    }
  }
  g_commandLow = low;
  g_commandHigh = high;
  // With no commands high stays below low, the vector is empty and CommandToType answers -1 to
  // everything.
  g_commandIndex.assign(high >= low ? static_cast<size_t>(high - low + 1) : 0, -1);
  for (int t = 0; t < PART_TYPE_COUNT; ++t) {
    const PartClass* c = PartClassTable[t];
    if (!c) continue;
    for (uint32_t cmd : c->commands)
      if (cmd != 0) g_commandIndex[static_cast<size_t>(static_cast<int>(cmd) - low)] = t;
  }
}

int CommandToType(int command, int* variant) {
  if (g_commandIndex.empty() || command < g_commandLow || command > g_commandHigh) return -1;
  const int t = g_commandIndex[static_cast<size_t>(command - g_commandLow)];
  if (t < 0) return -1;
  const PartClass* c = PartClassTable[t];
  // The variant is the command's position in the class's list, e.g. a match at commands[2] gives
  // 2; a zero entry ends the search.
  for (int k = 0; k < 9; ++k) {
    if (c->commands[k] == 0) return -1;
    if (static_cast<int>(c->commands[k]) == command) {
      if (variant) *variant = k;
      return t;
    }
  }
  return -1;
}

// Resets only the button and command indexes; the class tables stay as they are.
void PartIndexesResetForTests() {
  g_buttonIndexBuilt = false;
  g_commandLow = 30000;
  g_commandHigh = -30000;
  g_commandIndex.clear();
}

// ---- Propagate dispatch ---------------------------------------------------

void PropagatePart(WINDOW win, Part* parts, int count, int i) {
  // Type 0 and out-of-range types return before the counter, so only real dispatches are counted,
  // including ones whose class has no Propagate.
  const int type = parts[i].type;
  if (type <= 0 || type >= PART_TYPE_COUNT) return;
  ++g_propagateCalls;
  if (!g_effectiveReady) EnsureEffective();
  if (PartPropagateFn fn = g_effective[type]->Propagate) fn(win, parts, count, i);
}

// A running total since program start; nothing in this file resets it.
uint64_t PropagateCallCount() { return g_propagateCalls; }
