// The In Range: true while the input lies between the two limits, limits
// included.
#include "parts/logic/limit_parts.h"

namespace {

// The settings dialog edits the high limit in control 5 and the low limit in control 7.
XVT_RES_WINDOW(7433, "InRange Settings", Text(4, "High Limit:"), Edit(5), Text(6, "Low Limit:"), Edit(7),
               DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

// Draws two 6-pixel horizontal lines at y-5 and y+5, starting at x.
void Bars(WINDOW win, int x, int y) {
  xvt_dwin_draw_set_pos(win, PNT{y - 5, x + 6});
  xvt_dwin_draw_line(win, PNT{y - 5, x});
  xvt_dwin_draw_set_pos(win, PNT{y + 5, x + 6});
  xvt_dwin_draw_line(win, PNT{y + 5, x});
}

// The low key comes before the high key. The LimitCreate, LimitDraw, LimitDialog and
// LimitPropagate calls below each receive this descriptor.
const LimitKind kInRange{INRANGE_TYPE, "In Range ", "INRANGE_LOW_SETTING", "INRANGE_HIGH_SETTING",
                         InRangeTestElement, 0, 7433, Bars, true};

}  // namespace

// These entry points only forward to the shared limit code.
void InRangeCreate(WINDOW win) { LimitCreate(kInRange, win); }
void InRangeDraw(WINDOW win, int i, const RCT* clip) { LimitDraw(kInRange, win, i, clip); }
int InRangeDialog(WINDOW win, int i) { return LimitDialog(kInRange, win, i); }
void InRangePropagate(WINDOW win, Part* parts, int count, int i) {
  LimitPropagate(kInRange, win, parts, count, i);
}
