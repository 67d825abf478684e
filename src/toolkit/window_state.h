// Whether a top-level window is maximized: asked for at its start, read back
// to keep the state for the next start.
#pragma once

#include "toolkit/xvt.h"

// Maximizes the window (when it is shown, if it is not yet).
void xvt_vobj_maximize(WINDOW win);
bool xvt_vobj_is_maximized(WINDOW win);
