// Keeping a top-level window above another: the window manager's transient
// relation, which holds however the lower window is clicked, focused or
// maximized.
#pragma once

#include "toolkit/xvt_types.h"

class QWidget;

// Keeps win above owner; null ends it. The owner is forgotten when it goes
// away. Best set while win is still hidden: a shown window is shown again.
void xvt_vobj_set_owner(WINDOW win, WINDOW owner);
WINDOW xvt_vobj_get_owner(WINDOW win);

// Where a window that shows what owner's circuit does (a 2D or 3D View, an
// inner circuit) opens: its client rectangle rct, in screen coordinates, goes
// down until the window, title bar and all, leaves owner's menu bar and tool
// bar in sight; placing it on the screen may still move it up where the
// screen has no room below them.
void xvt_vobj_place_below_bars(WINDOW owner, RCT* rct);
// A top-level Qt window made outside the toolkit (the 3D View): kept above
// owner (null: above none), best set before it is shown; and, once shown or
// asked for again, brought up in front and active.
void XvtOwnForeignWindow(QWidget* top, WINDOW owner);
void XvtBringUpForeign(QWidget* top);
