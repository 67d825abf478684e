// The Integrated Circuit part (type 47): a saved circuit file placed into
// another circuit as one part. The file's Input parts become its input pins
// and its Output parts its output pins, ordered top to bottom; the part runs
// the file's circuit in its own interior parts array with the outer clock.
// Integrated circuits nest: every operation works on any parts array, and
// the settle table bounds how deep values can travel while they change.
#pragma once

#include <string>
#include <vector>

#include "core/part.h"
#include "toolkit/xvt_types.h"

struct Workspace;

inline constexpr int IC_DIALOG_RESOURCE = 7623;

// Body styles (`choice2`).
enum IcBodyMode : int32_t {
  IC_TINY = 0,
  IC_SMALL = 1,
  IC_NORMAL = 2,
  IC_WITH_RESET_PAUSE = 3,
};

// The cached list of usable circuit files (sorted ignoring case, each once).
// An empty list means that no scan has been made.
const std::vector<std::string>& IntegratedCircuitList();
void FindIntegratedCircuits();
void InvalidateIntegratedCircuitList(Part* parts, int count);
void IntegratedCircuitListResetForTests();
// The name shown in the dialog: cut at its last "." and once more at the
// last "." of what remains ("A.b.cct" shows as "A").
std::string IntegratedCircuitListName(const std::string& fileName);

// Loads fileName into a fresh part record of type 47 with the given body
// mode: interior, pins and pin flags. False, with a message and the record
// left without interior, when the file cannot be read (*unreadable then
// set, when given), needs more than 33 pins, or holds itself.
bool LoadIntegratedCircuitRecord(Part* p, const char* fileName, int mode,
                                 bool* unreadable = nullptr);

// Appends a new part made from the file; a file that cannot be read gives a
// part without interior and pins. False (nothing added) when the file needs
// more pins than a part has or holds itself.
bool CreateIntegratedCircuitPart(WINDOW win, const char* fileName, bool placing, int mode);
// Rebuilds part partIndex from a file (mode -1 keeps its body); the part
// ends up last in the array. When the file cannot serve, the old part is
// kept as it was (also moved last).
void ReplaceIntegratedCircuit(WINDOW win, int partIndex, const char* fileName, int mode);
int IntegratedCircuitDialog(WINDOW win, int partIndex);

void MapIntegratedCircuitPins(Part* parts, int index);
// Number of ordinary input pins (without Reset and Pause) and output pins.
int IntegratedCircuitInputPins(const Part& p);
int IntegratedCircuitOutputPins(const Part& p);

void IntegratedCircuitGeometry(Part* p, int hScroll, int vScroll);
void IntegratedCircuitLayout(WINDOW win, int i);
void IntegratedCircuitDraw(WINDOW win, int i, const RCT* clip);
void IntegratedCircuitOutline(WINDOW win, int i);
int IntegratedCircuitHitTest(WINDOW win, int i, PNT p);
// The title drawn on the body: the name cut at its first "." and, when the
// rest holds a "^", only what follows the first "^".
std::string IntegratedCircuitTitle(const char* name);

void IntegratedCircuitReset(WINDOW win, Part* parts, int count);
void IntegratedCircuitPropagate(WINDOW win, Part* parts, int count, int index);
void IntegratedCircuitTick(WINDOW win, Workspace* ws, Part* parts, int count, int index, double dt);

// Registers the Input, Output and Integrated Circuit types, the reset hook
// and the services the workspace windows and the circuit writer call.
void RegisterIntegratedCircuitParts();
