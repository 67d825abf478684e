// Bitwise Compress (type 142): terminal 0 is the most significant bit.
#include "core/propagate.h"
#include "parts/logic/bitwise_shared.h"
#include "parts/logic/logic_family.h"
#include "parts/logic/part_common.h"

// The true flag selects the Compress layout throughout the shared Bitwise routines.
void BitwiseCompressCreate(WINDOW win) { BitwiseAdd(win, true); }
int BitwiseCompressDialog(WINDOW win, int i) { return BitwiseRunDialog(win, i, true); }

void BitwiseCompressLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  if (Part* p = PartAt(win, i, &x, &y)) BitwiseLayoutPins(*p, x, y, true);
}

void BitwiseCompressDraw(WINDOW win, int i, const RCT* clip) { BitwiseDraw(win, i, clip, true); }
void BitwiseCompressOutline(WINDOW win, int i) { BitwiseOutline(win, i, true); }
int BitwiseCompressHitTest(WINDOW win, int i, PNT p) { return BitwiseHitTest(win, i, p); }

void BitwiseCompressPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  const int n = BitwiseBitCount(p.choice);
  bool bits[32] = {};
  bool driven = false;
  // Walks from the last terminal down to terminal 0 and stores terminal k in bits[n-1-k], so
  // terminal 0 lands in the top bit. For example, with n=8, terminal 0 fills bits[7] and terminal
  // 7 fills bits[0].
  for (int k = n - 1; k >= 0; --k) {
    if (GetInputValue(parts, i, k))
      driven = true;
    else
      p.term[k].value = 0.0;
    // A terminal counts as 1 when its value is above 2.0.
    bits[n - 1 - k] = p.term[k].value > 2.0;
  }
  // The output is NOVALUE only when no input at all is driven; choice2 turns on sign extension.
  p.term[n].value = driven ? static_cast<double>(BitwiseCompressValue(bits, n, p.choice2 != 0)) : NOVALUE;
  if (OutputChanged(parts, i, n)) SettleAfterChange(win, parts, count, i);
}
