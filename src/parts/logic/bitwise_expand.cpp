// Bitwise Expand (type 141): terminal 1 is the most significant bit.
#include "core/propagate.h"
#include "parts/logic/bitwise_shared.h"
#include "parts/logic/logic_family.h"
#include "parts/logic/part_common.h"

// The false flag selects the Expand layout, with one input on the left and the bit column on the
// right.
void BitwiseExpandCreate(WINDOW win) { BitwiseAdd(win, false); }
int BitwiseExpandDialog(WINDOW win, int i) { return BitwiseRunDialog(win, i, false); }

void BitwiseExpandLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  if (Part* p = PartAt(win, i, &x, &y)) BitwiseLayoutPins(*p, x, y, false);
}

void BitwiseExpandDraw(WINDOW win, int i, const RCT* clip) { BitwiseDraw(win, i, clip, false); }
void BitwiseExpandOutline(WINDOW win, int i) { BitwiseOutline(win, i, false); }
int BitwiseExpandHitTest(WINDOW win, int i, PNT p) { return BitwiseHitTest(win, i, p); }

void BitwiseExpandPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  const int n = BitwiseBitCount(p.choice);
  if (GetInputValue(parts, i, 0)) {
    // The input is truncated to a 32-bit integer and then treated as unsigned, so shifting brings
    // in zeros; a negative input yields its two's complement pattern.
    const uint32_t v = static_cast<uint32_t>(BitwiseExpandInteger(p.term[0].value));
    // Terminal k carries bit n-k, high as 5.0 and low as 0.0. For example, with n=8 and input 5
    // (binary 101), terminal 8 reads bit 0 and is 5.0, terminal 7 reads bit 1 and is 0.0, and
    // terminal 6 reads bit 2 and is 5.0.
    for (int k = 1; k <= n; ++k) p.term[k].value = (v >> (n - k)) & 1u ? 5.0 : 0.0;
  } else {
    // With no input value, every output becomes NOVALUE rather than keeping its old bits.
    for (int k = 1; k <= n; ++k) p.term[k].value = NOVALUE;
  }
  // OutputsChanged checks all outputs at once, since any of the n bit terminals may have changed.
  if (OutputsChanged(parts, i)) SettleAfterChange(win, parts, count, i);
}

// Registers both types in one family table. The creation lambdas ignore their second argument.
void RegisterBitwiseParts() {
  static const PartClass expand =
      LogicRow(BitwiseExpandDraw, BitwiseExpandLayout, BitwiseExpandDialog, BitwiseExpandOutline,
               [](WINDOW win, int) { BitwiseExpandCreate(win); }, BitwiseExpandHitTest, BitwiseExpandPropagate);
  static const PartClass compress =
      LogicRow(BitwiseCompressDraw, BitwiseCompressLayout, BitwiseCompressDialog, BitwiseCompressOutline,
               [](WINDOW win, int) { BitwiseCompressCreate(win); }, BitwiseCompressHitTest,
               BitwiseCompressPropagate);
  static const PartFamilyEntry rows[] = {{BITWISEEXPAND_TYPE, &expand}, {BITWISECOMPRESS_TYPE, &compress}};
  RegisterPartFamily(rows);
}
