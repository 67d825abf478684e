// What Bitwise Compress and Bitwise Expand share: their mode table, body,
// terminal column, dialog and the integer conversions.
#include "parts/logic/bitwise_shared.h"

#include <algorithm>
#include <cmath>

#include "core/part_window.h"
#include "core/parts_array.h"
#include "parts/display/display_common.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/settings.h"
#include "support/value_colors.h"

namespace {

// These control ids are shared by both dialogs; the sign check box exists only in the Compress
// dialog.
constexpr int kModeList = 16, kSignCheck = 17;
constexpr int kOk = 12, kCancel = 13, kDelete = 14;
// The mode index is the dialog list row, and BitwiseBitCount turns it into 8 × (index + 1) bits.
const char* const kModes[4] = {"  8 Bits", "16 Bits", "24 Bits", "32 Bits"};

XVT_RES_WINDOW(BITWISECOMPRESS_DIALOG, "Bitwise Compress", Text(15, "Mode:"), ListButton(kModeList).W(100),
               Check(kSignCheck, "High bit is sign bit."), DefButton(kOk, "OK"), Button(kCancel, "Cancel"),
               Button(kDelete, "Delete"));
XVT_RES_WINDOW(BITWISEEXPAND_DIALOG, "Bitwise Expand", Text(15, "Mode:"), ListButton(kModeList).W(100),
               DefButton(kOk, "OK"), Button(kCancel, "Cancel"), Button(kDelete, "Delete"));

// The dialog state, passed as window data. mode is 0..3, sign is 0 or 1, hasSign is set only for
// Compress, and result is the id of the button that ended the dialog.
struct BitwiseDialogRecord {
  int mode;
  int sign;
  bool hasSign;
  int result;
};

void ShowSign(WINDOW dlg, const BitwiseDialogRecord& r) {
  if (!r.hasSign) return;
  WINDOW box = xvt_win_get_ctl(dlg, kSignCheck);
  // In 32-bit mode the box shows checked and is disabled, since a 32-bit value is read as signed
  // whatever sign holds.
  xvt_ctl_set_checked(box, r.mode == 3 || r.sign != 0);
  xvt_vobj_set_enabled(box, r.mode != 3);
}

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<BitwiseDialogRecord*>(xvt_vobj_get_data(dlg));
  if (!r) return 0;
  switch (ev->type) {
    case E_CREATE:
      display::FillList(dlg, kModeList, kModes, 4, r->mode);
      ShowSign(dlg, *r);
      return 0;
    case E_CONTROL:
      if (ev->v.ctl.id == kModeList) {
        const int sel = display::ListSelection(dlg, kModeList);
        // A selection outside 0..3 leaves the stored mode unchanged.
        if (sel >= 0 && sel < 4) r->mode = sel;
        ShowSign(dlg, *r);
        return 0;
      }
      if (ev->v.ctl.id == kSignCheck) {
        // The record keeps its own copy of the flag and flips it on each click; ShowSign then
        // rewrites the box from that copy.
        r->sign = r->sign ? 0 : 1;
        ShowSign(dlg, *r);
        return 0;
      }
      if (ev->v.ctl.id == kOk || ev->v.ctl.id == kCancel || ev->v.ctl.id == kDelete) {
        r->result = ev->v.ctl.id;
        xvt_vobj_destroy(dlg);
        return 0;
      }
      break;
    case E_CLOSE:
      // Closing the window counts as Cancel.
      r->result = kCancel;
      xvt_vobj_destroy(dlg);
      return 0;
    default: break;
  }
  return 0;
}

}  // namespace

// Out-of-range modes are clamped: 5 gives 32 bits and -1 gives 8.
int BitwiseBitCount(int mode) { return 8 * (std::clamp(mode, 0, 3) + 1); }

int32_t BitwiseCompressValue(const bool* bits, int n, bool signExtend) {
  uint32_t v = 0;
  for (int k = 0; k < n; ++k)
    if (bits[k]) v |= 1u << k;
  // Sign extension fills bits n to 31. For example, with n=8 and input bits 0x81, v becomes
  // 0xFFFFFF81, which is -127. The n < 32 test also keeps the shift below 32 bits.
  if (signExtend && n < 32 && bits[n - 1]) v |= ~((1u << n) - 1u);
  return static_cast<int32_t>(v);
}

int32_t BitwiseExpandInteger(double v) {
  const double t = std::trunc(v);
  // The test is written as a negated range so that NaN fails too and gives INT32_MIN. For example,
  // 2147483648.0 gives INT32_MIN and -3.7 gives -3.
  if (!(t >= -2147483648.0 && t <= 2147483647.0)) return INT32_MIN;
  return static_cast<int32_t>(t);
}

void BitwiseSetTerminals(Part& p, bool compress) {
  const int n = BitwiseBitCount(p.choice);
  // All terminal flags are cleared first, so shrinking to a smaller mode leaves no input or output
  // flags on terminals past the new count.
  for (int k = 0; k < MAX_TERMINALS; ++k) p.term[k].isInput = p.term[k].isOutput = 0;
  p.terminalCount = n + 1;
  if (compress) {
    p.inputCount = n;
    for (int k = 0; k < n; ++k) {
      p.term[k].isInput = 1;
      p.term[k].value = 0.0;
    }
    p.term[n].isOutput = 1;
    p.held[n] = 0.0;
  } else {
    p.inputCount = 1;
    // For Expand, inputCount2 records the n outputs alongside the single input.
    p.inputCount2 = n;
    p.term[0].isInput = 1;
    p.term[0].value = 0.0;
    for (int k = 1; k <= n; ++k) {
      p.term[k].isOutput = 1;
      p.held[k] = 0.0;
    }
  }
}

void BitwiseLayoutPins(Part& p, int x, int y, bool compress) {
  const int n = BitwiseBitCount(p.choice);
  const int first = compress ? 0 : 1;
  // Compress puts the column of pins on the left (x-45) and its single output on the right (x+35);
  // Expand mirrors this.
  const int manyLeft = compress ? x - 45 : x + 35;
  for (int k = 0; k < n; ++k) {
    // The pins are centred on y and spaced 16 px apart. For example, with n=8 the first top is
    // y-56 and the last is y+56.
    const int top = y - (n - 1) * 8 + 16 * k;
    p.pinRect[first + k] = RCT{top, manyLeft, top + 10, manyLeft + 10};
  }
  const int single = compress ? n : 0;
  const int singleLeft = compress ? x + 35 : x - 45;
  p.pinRect[single] = RCT{y - 5, singleLeft, y + 5, singleLeft + 10};
}

void BitwiseSetRects(Part& p, int x, int y) {
  const int n = BitwiseBitCount(p.choice);
  // The body height grows with the bit count. For example, n=8 gives a body from y-79 to y+74.
  p.bodyRect = RCT{y - n * 8 - 15, x - 35, y + n * 8 + 10, x + 35};
  p.boundsRect = RCT{p.bodyRect.top - 1, p.bodyRect.left - 11, p.bodyRect.bottom + 1, p.bodyRect.right + 11};
}

int BitwiseRunDialog(WINDOW win, int i, bool compress) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  // The record starts from the part's clamped mode and sign, with Cancel as the result if nothing
  // else ends the dialog.
  BitwiseDialogRecord r{std::clamp(p->choice, 0, 3), p->choice2 ? 1 : 0, compress, kCancel};
  PartRunDialog(compress ? BITWISECOMPRESS_DIALOG : BITWISEEXPAND_DIALOG, DialogHandler, &r);
  // Cancel reports 0, while Delete removes the part and reports 1.
  if (r.result == kCancel) return 0;
  if (r.result == kDelete) {
    DeletePart(win, i);
    return 1;
  }
  if (compress) {
    SettingsSetInt("BITWISECOMPRESS_MODE", r.mode);
    SettingsSetInt("BITWISECOMPRESS_SIGN", r.sign);
  } else {
    SettingsSetInt("BITWISEEXPAND_MODE", r.mode);
  }
  SettingsSave();
  // The part is erased at its old size before the mode changes. The terminals are then rebuilt and
  // the pins laid out for the new count before redrawing.
  PartErase(win, i);
  p->choice = r.mode;
  if (compress) p->choice2 = r.sign;
  BitwiseSetTerminals(*p, compress);
  int x = 0, y = 0;
  PartWindowPoint(win, *p, 0, &x, &y);
  BitwiseLayoutPins(*p, x, y, compress);
  PartRedraw(win, i);
  return 1;
}

void BitwiseAdd(WINDOW win, bool compress) {
  const int n = PartAppend(win, compress ? BITWISECOMPRESS_TYPE : BITWISEEXPAND_TYPE,
                           compress ? "Bitwise Compress" : "Bitwise Expand");
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  // The new part is offset 50 px in both directions from the position PartAppend gave it.
  p.x[0] += 50;
  p.y[0] += 50;
  p.version = 0;
  // Stored settings are clamped again, so a bad saved mode cannot select a bit count outside 8 to
  // 32.
  p.choice = std::clamp(SettingsGetInt(compress ? "BITWISECOMPRESS_MODE" : "BITWISEEXPAND_MODE", 0), 0, 3);
  if (compress) p.choice2 = SettingsGetInt("BITWISECOMPRESS_SIGN", 0) ? 1 : 0;
  BitwiseSetTerminals(p, compress);
  PartFinishCreate(win);
}

void BitwiseDraw(WINDOW win, int i, const RCT* clip, bool compress) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  BitwiseSetRects(*p, x, y);
  if (!PartBeginDraw(win, p, clip)) return;
  const int n = BitwiseBitCount(p->choice);
  const int pen = PartPenWidth(*p);
  // The fill colour follows terminal n for Compress and terminal 0 for Expand.
  PartSetTools(win, pen, p->hasValue ? ValueToColor(p->term[compress ? n : 0].value) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  BitwiseLayoutPins(*p, x, y, compress);
  PartDrawTerminals(win, *p, n + 1, pen);
  PartRestoreTools(win);
  display::DrawCentredText(win, x, p->bodyRect.top + 16, compress ? "Compress" : "Expand");
  char label[16];
  for (int k = 0; k <= n; ++k) {
    const RCT& r = p->pinRect[k];
    // Input labels go to the right of their pins, and output labels are right-aligned to the left
    // of theirs.
    const bool input = compress ? k < n : k == 0;
    if (compress && k == n)
      PartFormat(label, sizeof label, "out");
    else if (compress && k == 0 && (p->choice2 || n == 32))
      PartFormat(label, sizeof label, "Sign bit");
    else if (!compress && k == 0)
      PartFormat(label, sizeof label, "in");
    else
      PartFormat(label, sizeof label, "bit %d", compress ? n - k - 1 : n - k);
    if (input)
      xvt_dwin_draw_text(win, r.right + 4, r.bottom, label, -1);
    else
      xvt_dwin_draw_text(win, r.left - 4 - xvt_dwin_get_text_width(win, label, -1), r.bottom, label, -1);
  }
}

void BitwiseOutline(WINDOW win, int i, bool compress) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  BitwiseSetRects(*p, x, y);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  BitwiseLayoutPins(*p, x, y, compress);
  // The outline covers all n+1 terminals of the current mode.
  PartOutlineTerminals(win, *p, BitwiseBitCount(p->choice) + 1);
}

int BitwiseHitTest(WINDOW win, int i, PNT pt) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return 0;
  // The rectangles are rebuilt first, because a mode change alters the body height.
  BitwiseSetRects(*p, x, y);
  return xvt_rect_has_point(&p->bodyRect, pt) ? 1 : 0;
}
