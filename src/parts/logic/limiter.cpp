// The Limit: the input held between a low and a high limit.
#include "parts/logic/limit_parts.h"

namespace {

// Edits 5 and 7 are the high and low fields that the shared handler reads through kHigh and kLow.
XVT_RES_WINDOW(743, "Limiter Settings", Text(4, "High Limit:"), Edit(5), Text(6, "Low Limit:"), Edit(7),
               DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

// Two vertical strokes, 12 tall, are drawn at x and x + 6 as the Limit's mark on the body.
void Bars(WINDOW win, int x, int y) {
  xvt_dwin_draw_set_pos(win, PNT{y - 6, x});
  xvt_dwin_draw_line(win, PNT{y + 6, x});
  xvt_dwin_draw_set_pos(win, PNT{y - 6, x + 6});
  xvt_dwin_draw_line(win, PNT{y + 6, x + 6});
}

// Code 0 keeps the input's element type for an array result. Resource 743 is the settings dialog,
// and the limits are drawn on the body.
const LimitKind kLimiter{LIMITER_TYPE, "Limit ", "LIMITER_LOW_SETTING", "LIMITER_HIGH_SETTING",
                         LimiterClampElement, 0, 743, Bars, true};

}  // namespace

void LimiterCreate(WINDOW win) { LimitCreate(kLimiter, win); }
void LimiterDraw(WINDOW win, int i, const RCT* clip) { LimitDraw(kLimiter, win, i, clip); }
int LimiterDialog(WINDOW win, int i) { return LimitDialog(kLimiter, win, i); }
void LimiterPropagate(WINDOW win, Part* parts, int count, int i) {
  LimitPropagate(kLimiter, win, parts, count, i);
}
