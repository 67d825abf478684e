// Keeping a top-level window above another: the window manager's transient
// relation, which holds however the lower window is clicked, focused or
// maximized.
#pragma once

#include "toolkit/xvt_types.h"

// Keeps win above owner; null ends it. The owner is forgotten when it goes
// away. Best set while win is still hidden: a shown window is shown again.
void xvt_vobj_set_owner(WINDOW win, WINDOW owner);
WINDOW xvt_vobj_get_owner(WINDOW win);
