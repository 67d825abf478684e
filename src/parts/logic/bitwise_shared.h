// The common body, terminals and dialog of Bitwise Compress and Expand.
#pragma once

#include "parts/logic/bitwise_parts.h"

void BitwiseSetTerminals(Part& p, bool compress);
void BitwiseLayoutPins(Part& p, int x, int y, bool compress);
void BitwiseSetRects(Part& p, int x, int y);
int BitwiseRunDialog(WINDOW win, int i, bool compress);
void BitwiseAdd(WINDOW win, bool compress);
void BitwiseDraw(WINDOW win, int i, const RCT* clip, bool compress);
void BitwiseOutline(WINDOW win, int i, bool compress);
int BitwiseHitTest(WINDOW win, int i, PNT pt);
