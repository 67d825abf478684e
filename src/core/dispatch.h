// Per-type dispatch: the core never knows what a part type does. Every type
// id 0..346 is reached through one `PartClass` record of slot functions and
// flags. Families fill their records through one registration table
// (`RegisterPartFamily`), called from the start-up list in part_families.cpp;
// a type whose family is not built yet gets the placeholder record (a plain
// labelled box with its terminals that propagates nothing).
//
// The evaluation dispatchers (`PropagatePart`, `EvaluateSources`,
// `AdvanceParts`, `ResetAllParts`) walk parts through the per-array index of
// parts_index.h, so a tick or a reset visits only the parts that take part.
#pragma once

#include <cstdint>
#include <span>

#include "core/part.h"
#include "toolkit/xvt_types.h"

struct Workspace;

using PartDrawFn = void (*)(WINDOW win, int i, const RCT* clip);
using PartLayoutFn = void (*)(WINDOW win, int i);
using PartDialogFn = int (*)(WINDOW win, int i);
using PartOutlineFn = void (*)(WINDOW win, int i);
using PartCreateFn = void (*)(WINDOW win, int variant);
using PartHitTestFn = int (*)(WINDOW win, int i, PNT p);
using PartPropagateFn = void (*)(WINDOW win, Part* parts, int count, int i);
using PartPinTextFn = void (*)(WINDOW win, int i, int pin, char* buf, int size);
using PartDescribeFn = void (*)(WINDOW win, int i, int zero, PNT p, char* buf, int size);
using PartResetInitFn = void (*)(Part* parts, int i);
using PartMouseFn = void (*)(WINDOW win, int i, PNT p);
using PartTickFn = void (*)(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);

// What the source evaluation runs for a type (EvaluateSources step 4).
enum class SourceEval : uint8_t {
  Auto,               // derived from the flags and slots (see PartClassSourceEval)
  None,
  ResetInit,          // ResetInit alone
  ResetInitPropagate, // ResetInit when present, then Propagate (class-record sources)
  TickThenTickPropagate,
  Propagate,
};

// What the tick-propagate pass of AdvanceParts runs for a type.
enum class TickPropagateEval : uint8_t {
  Auto,  // TickPropagate when present, else Propagate for source and time-driven types
  None,
  TickPropagate,
  Propagate,
};

struct PartClass {
  // The twelve slots of a class record, in record order; the eighth (pin
  // text) is called by no dispatcher.
  PartDrawFn Draw = nullptr;
  PartLayoutFn Layout = nullptr;
  PartDialogFn Dialog = nullptr;
  PartOutlineFn Outline = nullptr;
  PartCreateFn Create = nullptr;
  PartHitTestFn HitTest = nullptr;
  PartPropagateFn Propagate = nullptr;
  PartPinTextFn PinText = nullptr;
  PartDescribeFn Describe = nullptr;
  PartResetInitFn ResetInit = nullptr;
  PartMouseFn Mouse = nullptr;
  PartTickFn Tick = nullptr;
  uint16_t Connects = 0;     // class-record types: outputs link what they touch
  uint16_t Holds = 0;        // set by the Integrator and the Delay; nothing reads it
  uint16_t Source = 0;       // evaluated at reset and again after every tick
  uint16_t Interactive = 0;  // in run mode the mouse works a control of the part
  uint32_t button = 0;       // palette tool id that creates the type, 0 = none
  uint32_t commands[9] = {}; // menu commands that create it; position = Create variant

  // Beyond the class record: what every family row fills.
  PartPropagateFn TickPropagate = nullptr;
  uint16_t TimeDriven = 0;   // runs its Tick (and tick-propagate) every clock step
  uint16_t ClassRecord = 0;  // one of the types that register a full class record
  uint16_t Built = 1;        // the family of this type is built (0: scaffolding)
  SourceEval sourceEval = SourceEval::Auto;
  TickPropagateEval tickPropagateEval = TickPropagateEval::Auto;
  // Lets go of what the part holds outside its record (a network
  // connection) when the part is freed: deleted, or its window closed.
  PartResetInitFn Release = nullptr;
};

// One row of a family's registration table.
struct PartFamilyEntry {
  int type;
  const PartClass* cls;
};

inline constexpr int PART_BUTTON_FIRST = 400;
inline constexpr int PART_BUTTON_LAST = 846;

// The registered record of each type, null where none is registered.
extern const PartClass* PartClassTable[PART_TYPE_COUNT];

// Clears the table and runs every family's registration (start-up list).
void InitPartClasses();
// Enters a family's rows; a later row for the same type replaces the earlier.
// Types outside 1..346 are ignored.
void RegisterPartFamily(std::span<const PartFamilyEntry> entries);
void BuildButtonIndex();
int ButtonToType(int button);
void BuildCommandIndex();
int CommandToType(int command, int* variant);
// Back to "not built", as before the application builds them (tests).
void PartIndexesResetForTests();

// The record the dispatchers use for a type: the registered one, else the
// placeholder. Never null.
const PartClass& PartClassOf(int type);
// True when a family registered the type and marked itself built.
bool PartTypeBuilt(int type);
// The placeholder record itself (a plain labelled box, propagating nothing).
const PartClass& PlaceholderPartClass();

// Source evaluation and tick-propagate behaviour after the Auto rules.
SourceEval PartClassSourceEval(const PartClass& c);
TickPropagateEval PartClassTickPropagateEval(const PartClass& c);

// Connectivity roles of a type (fixed tables of the rebuild).
bool PartTypeDrives(int type);
bool PartTypeNeverLinkedReader(int type);

// Evaluation dispatchers.
void PropagatePart(WINDOW win, Part* parts, int count, int i);
void EvaluateSources(WINDOW win, Part* parts, int count);
void EvaluateSourcesNoReset(WINDOW win, Part* parts, int count);
void AdvanceParts(WINDOW win, Workspace* ws, Part* parts, int count, double dt);
void ResetAllParts(WINDOW win, Part* parts, int count, short full);
void ResetAllPartsKeepState(WINDOW win, Part* parts, int count, short full);

// Number of PropagatePart calls so far in this process (the running call
// number the trace hooks were given).
uint64_t PropagateCallCount();
