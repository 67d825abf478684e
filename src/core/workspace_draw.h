// Drawing of a workspace: every redraw paints the circuit into the
// workspace's off-screen pixmap in layers (roads, icons and barriers, the
// other parts, wires) and copies it to the window in one operation. A redraw
// limited to a rectangle asks a grid over the parts' bounds which parts can
// meet it, so a large circuit repaints a small area quickly.
#pragma once

#include "core/part.h"
#include "toolkit/xvt_types.h"

struct Workspace;

void RedrawWorkspace(WINDOW win, bool full, const RCT* clip);
void DrawAllParts(WINDOW drawable, bool full, const RCT* clip);
// Bounds and terminals of every part without painting what lies outside the
// window (a freshly loaded circuit, before its first paint).
void LayOutWorkspace(WINDOW win);
// The first paint of a loaded circuit: laid out whole, painted where visible.
void DrawOpenedWorkspace(WINDOW win);
void DrawPart(WINDOW drawable, int i, const RCT* clip);
// Milliseconds the part being built takes at the length of its movement.
int AnimatedPartDuration(WINDOW win);
void DrawPointerMarker(WINDOW drawable, int x, int y);
// The pointer marker's polygon with its tip at (x, y).
void PointerMarkerPoints(int x, int y, PNT out[8]);

// XOR ghosts and the eraser.
void DrawPartOutline(WINDOW drawable, int type, int i);
void ErasePart(WINDOW win, int i);

// Sets the application's default tools on a drawable, in XOR mode when asked.
void SetDefaultTools(WINDOW drawable, bool xorMode);

// The redraw index of a workspace: parts whose bounds may meet rct, as a
// count (tests, benchmarks). The index is rebuilt when the parts, their count
// or the scroll origin changed, and after every unclipped redraw.
int RedrawCandidateCount(Workspace* ws, const RCT& rct);
void ForgetRedrawIndex(const Workspace* ws);
// How many workspace records have a redraw index (tests, benchmarks).
int RedrawIndexCount();
// A parts array freed or moved: an index built from it is rebuilt, also when
// a new array takes the same address with as many parts.
void ForgetRedrawIndexOfParts(const Part* parts);
