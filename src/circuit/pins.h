// The IC Input Terminal and IC Output Terminal parts (types 45 and 46): the
// pins of a circuit that is used as an Integrated Circuit. In their own
// circuit an Input part is a source and an Output part a display; inside an
// Integrated Circuit's interior the IC writes its input pins into the Input
// parts and reads its output pins from the Output parts.
#pragma once

#include "core/part.h"
#include "toolkit/xvt_types.h"

inline constexpr int IC_INPUT_TYPE = 45;
inline constexpr int IC_OUTPUT_TYPE = 46;
// Input and Output parts together stay below this count minus 2, which keeps
// room for an Integrated Circuit's Reset and Pause pins in 33 terminals.
inline constexpr int IC_PIN_LIMIT = 33;
inline constexpr int IC_INPUT_RESOURCE = 7246;
inline constexpr int IC_OUTPUT_RESOURCE = 7253;
inline constexpr int IC_PIN_NAME_MAX = 9;

// Number of Input and Output parts of an array.
int CountIcPinParts(const Part* parts, int count);
// True when one more pin part may be added; otherwise posts the limit message.
bool IcPinCreateAllowed(const Part* parts, int count);

// Fills a new pin part record (type, version, point, terminal, name).
void IcPinInitRecord(Part* parts, int count, int index, int type, int x, int y);

void IcInputTerminalCreate(WINDOW win, int variant);
void IcOutputTerminalCreate(WINDOW win, int variant);
// Body and terminal rectangles from point 0 less the scroll origin.
void IcPinGeometry(Part* p, int hScroll, int vScroll);
void IcInputTerminalLayout(WINDOW win, int i);
void IcOutputTerminalLayout(WINDOW win, int i);
void IcInputTerminalDraw(WINDOW win, int i, const RCT* clip);
void IcOutputTerminalDraw(WINDOW win, int i, const RCT* clip);
void IcInputTerminalOutline(WINDOW win, int i);
void IcOutputTerminalOutline(WINDOW win, int i);
int IcInputTerminalHitTest(WINDOW win, int i, PNT p);
int IcOutputTerminalHitTest(WINDOW win, int i, PNT p);
int IcInputTerminalDialog(WINDOW win, int i);
int IcOutputTerminalDialog(WINDOW win, int i);
// Reports pin 0 of an Input part (after an enclosing part stored a value).
void IcInputTerminalTickPropagate(WINDOW win, Part* parts, int count, int i);
void IcOutputTerminalPropagate(WINDOW win, Part* parts, int count, int i);

// Registers types 45 and 46.
void RegisterIcPinParts();

// Placing mode belongs to the workspace window; until it installs this, a
// created part is added where its create put it.
struct PartPlacingHooks {
  void (*BeginPlacingPart)(WINDOW win) = nullptr;
  void (*ErasePart)(WINDOW win, int i) = nullptr;
  void (*DrawPart)(WINDOW win, int i) = nullptr;
  void (*RecordUndo)(WINDOW win) = nullptr;
};
PartPlacingHooks& PartPlacingHooksGet();
