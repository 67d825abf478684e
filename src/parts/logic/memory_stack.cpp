// Memory Stack (type 15): the stack lives in the per-type doubles (entry 0
// the oldest) and is mirrored newest first in array slot 0. Neither is saved
// with the circuit.
#include <algorithm>

#include "arrays/arraylist.h"
#include "core/part_dialog.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "numeric/stack_combination_ops.h"
#include "parts/display/display_common.h"
#include "parts/logic/logic_family.h"
#include "parts/logic/memory_parts.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

// Pins 0 to 2 are the inputs on the left and 3 to 5 the outputs on the right. Pin 6 is the array
// output on top.
constexpr int kData = 0, kInStrobe = 1, kOutStrobe = 2, kOutput = 3, kValid = 4, kMore = 5, kArray = 6;
// The mode is the radio id minus kLifo: 0 is LIFO and 1 is FIFO.
constexpr int kLifo = 10, kFifo = 11;
const char* const kLabels[6] = {"Data Input", "Input Strobe", "Output Strobe", "Output", "Valid", "More"};

XVT_RES_WINDOW(MEMORYSTACK_DIALOG, "Memory Stack Settings", Radio(kLifo, "Last In - First Out").NewGroup(),
               Radio(kFifo, "First In - First Out"), DefButton(PART_DIALOG_OK, "OK"),
               Button(PART_DIALOG_CANCEL, "Cancel"), Button(PART_DIALOG_DELETE, "Delete"));

struct StackDialogRecord {
  int mode;
  int result;
};

// CountOf is a writable reference to the stored count. It is unclamped, unlike MemoryStackCount.
int& CountOf(Part& p) { return p.innerPin[MAX_TERMINALS - 1]; }

// The body is 120 by 90 and centred on the part. The bounds extend 11 pixels sideways to take in
// the pin stubs.
void SetRects(Part& p, int x, int y) {
  p.bodyRect = RCT{y - 45, x - 60, y + 45, x + 60};
  p.boundsRect = RCT{y - 46, x - 71, y + 46, x + 71};
}

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<StackDialogRecord*>(xvt_vobj_get_data(dlg));
  if (!r) return 0;
  if (ev->type == E_CREATE) {
    display::CheckRadio(dlg, kLifo, 2, r->mode);
    return 0;
  }
  if (ev->type == E_CONTROL && (ev->v.ctl.id == kLifo || ev->v.ctl.id == kFifo)) {
    r->mode = ev->v.ctl.id - kLifo;
    display::CheckRadio(dlg, kLifo, 2, r->mode);
    return 0;
  }
  // OK, Cancel and Delete are handled by the shared part-dialog buttons, which store the id in
  // result.
  PartDialogButtonEvent(dlg, ev, &r->result);
  return 0;
}

// The strobe's new value (0.0 without a driver value); false when none.
bool ReadStrobe(Part* parts, int i, int pin) {
  double v = 0.0;
  const bool has = ReadInputValue(parts, i, pin, &v) != 0;
  parts[i].term[pin].value = has ? v : 0.0;
  return has;
}

}  // namespace

int MemoryStackCount(const Part& p) { return std::clamp(p.innerPin[MAX_TERMINALS - 1], 0, MEMORYSTACK_CAPACITY); }

void MemoryStackCreate(WINDOW win) {
  const int n = PartAppend(win, MEMORYSTACK_TYPE, "Memory Stack");
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  p.version = 1;
  // Only a stored value of 1 selects FIFO. Any other setting gives LIFO.
  p.choice = SettingsGetInt("MEMORYSTACK_MODE", 0) == 1 ? 1 : 0;
  CountOf(p) = 0;
  p.terminalCount = 7;
  p.inputCount = 3;
  for (int k = 0; k < 3; ++k) p.term[k].isInput = 1;
  for (int k = 3; k < 7; ++k) p.term[k].isOutput = 1;
  PartFinishCreate(win);
  xvt_win_set_cursor(win, CURSOR_PLACE);
}

int MemoryStackDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  StackDialogRecord r{p->choice == 1 ? 1 : 0, PART_DIALOG_CANCEL};
  PartRunDialog(MEMORYSTACK_DIALOG, DialogHandler, &r);
  if (r.result == PART_DIALOG_CANCEL) return 0;
  if (r.result == PART_DIALOG_DELETE) {
    DeletePart(win, i);
    return 1;
  }
  // The chosen mode becomes the default for new stacks. Confirming the dialog always empties the
  // stack: the count goes to 0 and 32 doubles are zeroed, the capacity plus the slot above the
  // top.
  SettingsSetInt("MEMORYSTACK_MODE", r.mode);
  SettingsSave();
  PartErase(win, i);
  p->choice = r.mode;
  CountOf(*p) = 0;
  std::fill(p->state, p->state + MEMORYSTACK_CAPACITY + 1, 0.0);
  PartRedraw(win, i);
  return 1;
}

void MemoryStackLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  for (int k = 0; k < 3; ++k) {
    // The three pin rows sit at y-16, y and y+16, inputs at the left edge and outputs at the
    // right.
    const int c = y - 16 + 16 * k;
    p->pinRect[k] = RCT{c - 5, x - 70, c + 5, x - 60};
    p->pinRect[k + 3] = RCT{c - 5, x + 60, c + 5, x + 70};
  }
  p->pinRect[kArray] = RCT{y - 55, x - 5, y - 45, x + 5};
}

void MemoryStackDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetRects(*p, x, y);
  if (!PartBeginDraw(win, p, clip)) return;
  const int pen = PartPenWidth(*p);
  // The body colour follows the Valid output.
  PartSetTools(win, pen, PartFillColor(*p, ValueToColor(p->term[kValid].value)));
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 10, 10);
  MemoryStackLayout(win, i);
  PartDrawTerminals(win, *p, 6, pen);
  DrawOutputTerminal(win, &p->pinRect[kArray], p->hasValue != 0);
  PartRestoreTools(win);
  const RCT& b = p->bodyRect;
  for (int k = 0; k < 6; ++k) {
    const RCT& r = p->pinRect[k];
    if (k < 3)
      xvt_dwin_draw_text(win, b.left + 2, r.bottom, kLabels[k], -1);
    else
      xvt_dwin_draw_text(win, b.right - 2 - xvt_dwin_get_text_width(win, kLabels[k], -1), r.bottom, kLabels[k], -1);
  }
  xvt_dwin_draw_text(win, b.left + 30, b.top + 15, p->choice == 1 ? "FIFO" : "LIFO", -1);
  char text[32];
  PartFormat(text, sizeof text, "(%d values)", MemoryStackCount(*p));
  xvt_dwin_draw_text(win, b.left + 35, b.top + 85, text, -1);
}

void MemoryStackOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetRects(*p, x, y);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 10, 10);
  MemoryStackLayout(win, i);
  PartOutlineTerminals(win, *p, 6);
  DrawOutputTerminal(win, &p->pinRect[kArray], false);
}

int MemoryStackHitTest(WINDOW win, int i, PNT pt) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return 0;
  SetRects(*p, x, y);
  return xvt_rect_has_point(&p->bodyRect, pt) ? 1 : 0;
}

// Works only when both strobes are driven. An edge is found by comparing the stored terminal
// value, above 2.0 as high, with the newly read one.
void MemoryStackPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  if (!p.term[kInStrobe].driven || !p.term[kOutStrobe].driven) return;
  const bool inOld = p.term[kInStrobe].value > 2.0, outOld = p.term[kOutStrobe].value > 2.0;
  const bool inHas = ReadStrobe(parts, i, kInStrobe);
  const bool outHas = ReadStrobe(parts, i, kOutStrobe);
  const bool inNew = p.term[kInStrobe].value > 2.0, outNew = p.term[kOutStrobe].value > 2.0;
  bool fell = false;
  // A falling output strobe drops Valid, and that alone is enough to publish outputs.
  if (outOld && !outNew) {
    p.term[kValid].value = 0.0;
    fell = true;
  }
  if (!inHas && !outHas && !fell) return;
  int& n = CountOf(p);
  n = std::clamp(n, 0, MEMORYSTACK_CAPACITY);
  bool push = false, pop = false;
  double data = 0.0;
  // A rising input strobe pushes when fewer than 31 values are held, and a push onto a full stack
  // is dropped. For example, with n 2 the data goes to state[2], n becomes 3, and state[3] is
  // zeroed.
  if (inNew && !inOld && n < MEMORYSTACK_CAPACITY) {
    if (!ReadInputValue(parts, i, kData, &data)) data = 0.0;
    p.term[kData].value = data;
    p.state[n] = data;
    ++n;
    p.state[n] = 0.0;
    push = true;
  }
  // The pop runs after the push, so in LIFO mode a pass with both rising edges pops the value just
  // pushed.
  if (outNew && !outOld) {
    pop = true;
    // Popping an empty stack sets Output and Valid low.
    if (n == 0) {
      p.term[kOutput].value = 0.0;
      p.term[kValid].value = 0.0;
    } else {
      double v = 0.0;
      if (p.choice == 1) {
        v = p.state[0];
        // FIFO takes the oldest value and shifts the rest down. For example, n 3 with [a,b,c,0]
        // gives a, then [b,c,0,0] with n 2. LIFO takes state[n-1] and zeroes it.
        std::copy(p.state + 1, p.state + n + 1, p.state);
        --n;
      } else {
        --n;
        v = p.state[n];
        p.state[n] = 0.0;
      }
      p.term[kOutput].value = v;
      p.term[kValid].value = 5.0;
    }
  }
  // More is high while any value is held. The array mirror is updated only on a push or pop and
  // becomes NOVALUE if the array operation fails.
  if (n > 0) {
    p.term[kMore].value = 5.0;
    if (push || pop) {
      double popped = 0.0;
      p.term[kArray].value = MemoryStackArrayOp(parts, i, push, pop, data, &popped) ? p.arraySlots[0] : NOVALUE;
    }
  } else {
    // An empty stack frees the part's arrays and drives the array pin to 0.
    p.term[kMore].value = 0.0;
    ArrayFreePartArrays(parts, i);
    p.term[kArray].value = 0.0;
  }
  OutputsChanged(parts, i);
  p.hasValue = 1;
  SettleAfterChange(win, parts, count, i);
}
