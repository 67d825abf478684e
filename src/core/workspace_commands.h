// Command dispatch and part placement: DoCommand runs the run controls,
// switches the palette's category and otherwise creates the part a tool
// stands for, which follows the mouse until a click drops it (placing mode).
// Also the placing primitives every part type's create function relies on.
#pragma once

#include <cstdint>
#include <span>

#include "toolkit/xvt_types.h"

// How a tool creates its part: the type's Create (with a mode), the type's
// dialog for a new part, or a Function part of a function id.
enum class ToolKind : uint8_t { Create, Dialog, Function };

struct ToolTableRow {
  int32_t tool;
  ToolKind kind;
  int32_t type;
  int32_t mode;  // Create: the mode argument; Function: the function id
};

std::span<const ToolTableRow> ToolTable();
// The row of a tool, null for tools outside the table (class types, the
// wire tools, commands).
const ToolTableRow* FindToolRow(int tool);
// The part type a tool creates: the registry's class type, the table's
// type, the wire; -1 for none.
// The display name of a tool's type, also for types without a catalog row.
const char* ToolTypeName(int type);
int ToolPartType(int tool);

void DoCommand(WINDOW win, int command, int variant);
void BeginPlacingPart(WINDOW win);
void LeavePlacingMode(WINDOW win);
// Before a new part is made: what is still being placed, the waiting wire of
// the repeat-wire tool included, is discarded, so that the new part is the
// one the next click drops; with MULTIPLE_SELECTION on it joins them instead.
void LeavePlacingForNewPart(WINDOW win);
void DeselectAllButPlaced(WINDOW win);
void ParkPlacedPart(WINDOW win);
void DrawSelectionOutlines(WINDOW win);
void FunctionCreate(WINDOW win, int functionId);

// The palette category a category command selects, -1 for other commands.
int CategoryOfCommand(int command);
// The note shown for a component whose family is not built yet.
void NoteNotAvailable(const char* what);
