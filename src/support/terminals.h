// Terminal layout, the drawing of output terminals, pin descriptions for the
// status line and the name label under a part's body. Every part type lays
// out and draws its terminals with these routines so that all parts connect
// at the same distances.
#pragma once

#include "core/part.h"
#include "toolkit/xvt_types.h"

inline constexpr int TERMINAL_SIZE = 10;
inline constexpr int WIRE2_TYPE = 29;

// Pin rectangles relative to a part's reference point (window coordinates).
void SetInputTerminalRect(int i, int n, bool far, int x, int y, RCT* r);
int SetOutputTerminalRect(int x, int y, RCT* r);
void SetTopBottomTerminalRect(bool above, int x, int y, RCT* r);
void SetCornerTerminalRect(bool above, int x, int y, RCT* r);
void SetTerminalRectByOrientation(int side, int x, int y, RCT* r, bool far, int offset);

// Output terminals, green while their part holds a value.
void DrawOutputTerminal(WINDOW win, const RCT* pin, bool lit);
void DrawVerticalOutputTerminal(WINDOW win, const RCT* pin, bool lit);

// True when any part reads an output of `part` (wires through any pin).
bool IsOutputConnected(const Part* parts, int part, int count);
// A faster answer from an index of the links: 1 or 0, or -1 when it has none
// for this array (the array is scanned then). The engine installs it.
using OutputConnectedQuery = int (*)(const Part* parts, int part, int count);
void SetOutputConnectedQuery(OutputConnectedQuery query);

// One line of status text about one pin of a part of win's workspace.
void DescribePinValue(WINDOW win, int part, int pin, bool viaDriver, const char* label,
                      char* out, int size, bool withIndex);
// The same over a parts array given directly.
void DescribePinValueOf(const Part* parts, int part, int pin, bool viaDriver, const char* label,
                        char* out, int size, bool withIndex);

void ResetChangeDetection(Part* parts, int part);

// Part name labels.
void PreparePartNameLabel(WINDOW win, Part* part);
void DrawPartNameLabel(WINDOW win, Part* part);
int FitTextLength(WINDOW win, int width, const char* s);

// The label measured last and not yet drawn (count 0: nothing pending).
struct PendingNameLabel {
  int32_t count;
  int32_t x;
  int32_t baseline;
};
PendingNameLabel PendingPartNameLabel();
// The measurement with a text-width function of the caller's.
using TextWidthFn = int (*)(void* ctx, const char* s, int n);
void PreparePartNameLabelWith(Part* part, TextWidthFn width, void* ctx);
int FitTextLengthWith(int width, const char* s, TextWidthFn measure, void* ctx);

// The catalog row that names a part of this type and choice.
int CatalogRowForPart(int type, int choice);
void BuildCatalogRowIndex();

// The short name of an element type code ("Double", "Tx 16" ...), "Double"
// for an unknown code.
const char* ElementTypeShortName(char code);
inline constexpr int ELEMENT_TYPE_COUNT = 14;
extern const char kElementTypeCodes[ELEMENT_TYPE_COUNT + 1];
extern const char* const kElementTypeNames[ELEMENT_TYPE_COUNT];
