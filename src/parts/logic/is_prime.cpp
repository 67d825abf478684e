// The Is Prime: true when the input, cut to an integer, is a prime number
// not above 100,000,000. Its array results hold 16-bit integers.
#include "parts/logic/limit_parts.h"

namespace {

XVT_RES_WINDOW(7443, "IsPrime Settings", DefButton(2, "Cancel"), Button(3, "Delete"));

void Word(WINDOW win, int x, int y) { xvt_dwin_draw_text(win, x - 25, y + 4, "Prime", -1); }

// The limits are kept with the part but nothing reads them.
const LimitKind kIsPrime{ISPRIME_TYPE, "Is Prime ", "ISPRIME_LOW_SETTING", "ISPRIME_HIGH_SETTING",
                         IsPrimeTestElement, 'S', 0, Word, false};

}  // namespace

void IsPrimeCreate(WINDOW win) { LimitCreate(kIsPrime, win); }
void IsPrimeDraw(WINDOW win, int i, const RCT* clip) { LimitDraw(kIsPrime, win, i, clip); }
int IsPrimeDialog(WINDOW win, int i) { return LimitDialog(kIsPrime, win, i); }
void IsPrimePropagate(WINDOW win, Part* parts, int count, int i) {
  LimitPropagate(kIsPrime, win, parts, count, i);
}
