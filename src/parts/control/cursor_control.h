// The Cursor Control: when its Clock input rises it moves the screen's
// pointer to the point its X and Y inputs give, clicks the left button a set
// number of times and types a set text there.
#pragma once

#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int CURSORCONTROL_TYPE = 173;
inline constexpr int CURSORCONTROL_DIALOG = 1523;

void RegisterCursorControlPart();

void CursorControlCreate(WINDOW win, int variant);
void CursorControlLayout(WINDOW win, int i);
void CursorControlDraw(WINDOW win, int i, const RCT* clip);
void CursorControlOutline(WINDOW win, int i);
int CursorControlHitTest(WINDOW win, int i, PNT p);
void CursorControlPropagate(WINDOW win, Part* parts, int count, int i);
int CursorControlDialog(WINDOW win, int i);
