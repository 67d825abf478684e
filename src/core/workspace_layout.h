// Layout, scrolling and the canvas: parts keep their points in canvas
// coordinates but their rectangles in window coordinates, so every change of
// the scroll origin lays the parts out again.
#pragma once

#include <algorithm>

#include "core/part.h"
#include "toolkit/xvt_types.h"

struct EVENT;
struct Workspace;

void LayoutPart(WINDOW win, Part* parts, int index);
void LayoutAllParts(WINDOW win);
void ResetScrollAndPixmap(WINDOW win);
// A scroll origin kept on the canvas (0 when the window is the larger), where
// the thumb, which cannot pass the canvas's end, can show it.
inline int ScrollOriginOnCanvas(int origin, int canvas, int client) {
  return std::clamp(origin, 0, std::max(0, canvas - client));
}
// Moves the window-coordinate rectangles that drawing keeps (bounds and body)
// with the contents: parts not drawn again at the new origin would otherwise
// be looked for where they were, and missed by redraws, the band and Align.
void ShiftPartRects(Workspace* ws, int dh, int dv);
void ScrollWorkspaceContents(WINDOW win, Workspace* ws, int dh, int dv);
// E_VSCROLL (vertical) and E_HSCROLL.
void ScrollWorkspace(WINDOW win, EVENT* ev, bool vertical);
