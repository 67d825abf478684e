// The Analog Latch copies its data inputs to its outputs at the rising edge
// of its trigger (Strobe) or while the trigger is high (Gate), and holds
// them otherwise. The held values are saved with the circuit and shown again
// while the trigger has no value.
#include <algorithm>

#include "core/part_dialog.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "parts/logic/part_common.h"
#include "parts/logic/signal_parts.h"
#include "support/color_settings.h"
#include "support/settings.h"
#include "support/value_colors.h"

namespace {

// Pin 0 is the trigger; pair k uses the terminals from In(k) and Out(k).
constexpr int kTrigger = 0;
constexpr int kCountList = 21, kModeList = 31;
// Button ids that SignalDialogButtonEvent maps to the dialog result.
constexpr int kOk = 12, kCancel = 13, kDelete = 14;
// The dialog offers up to 15 pairs; the record holds 16.
constexpr int kDialogPairs = 15;

XVT_RES_WINDOW(2779, "Analog Latch", Text(20, "Inputs:"), ListButton(kCountList).W(70), Text(30, "Trigger Mode:"),
               ListButton(kModeList).W(90), DefButton(kOk, "OK"), Button(kCancel, "Cancel"),
               Button(kDelete, "Delete"));

// Indexed by choice: 0 is Strobe and 1 is Gate.
const char* const kModes[2] = {"Strobe", "Gate"};

// Dialog state: pairs is the 1-based count, mode is 0 or 1, and result starts at cancel.
struct LatchDialogRecord {
  int pairs;
  int mode;
  int result;
};

// Pair k uses terminals 2k+1 for its input and 2k+2 for its output. Example: pair 2 is pins 5 and
// 6.
int In(int k) { return 2 * k + 1; }
int Out(int k) { return 2 * k + 2; }

int ClampPairs(int n) { return std::clamp(n, 1, ANALOGLATCH_MAX_PAIRS); }

// n pairs: 2n + 1 terminals; the pins beyond them keep the flags the create
// gave, so a later larger count finds them ready.
void SetPairs(Part& p, int n) {
  // inputCount includes the trigger, so n pairs give n+1 inputs and n outputs; each active input's
  // value is reset to 0.0.
  n = ClampPairs(n);
  p.terminalCount = 2 * n + 1;
  p.inputCount = n + 1;
  p.inputCount2 = n;
  for (int k = 0; k < n; ++k) p.term[In(k)].value = 0.0;
}

void SetBody(Part& p, int x, int y) {
  const int n = AnalogLatchPairs(p);
  // The body is 16n+35 units high. Example: n 2 gives y-31 to y+36. The bounds reach 11 units
  // further below for the trigger pin and 11 units to each side.
  p.bodyRect = RCT{y - 8 * n - 15, x - 35, y + 8 * n + 20, x + 35};
  const RCT& b = p.bodyRect;
  p.boundsRect = RCT{b.top - 1, b.left - 11, b.bottom + 11, b.right + 11};
}

int32_t LatchDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<LatchDialogRecord*>(xvt_vobj_get_data(dlg));
  if (!r) return 0;
  if (ev->type == E_CREATE) {
    WINDOW counts = xvt_win_get_ctl(dlg, kCountList);
    xvt_list_clear(counts);
    // The list holds 1 to 15, so the selected index is pairs - 1.
    for (int k = 1; k <= kDialogPairs; ++k) {
      char text[8];
      PartFormat(text, sizeof text, "%d", k);
      xvt_list_add(counts, -1, text);
    }
    // A count above 15 leaves the list with no selection.
    if (r->pairs >= 1 && r->pairs <= kDialogPairs) xvt_list_set_sel(counts, r->pairs - 1, true);
    WINDOW modes = xvt_win_get_ctl(dlg, kModeList);
    xvt_list_clear(modes);
    for (const char* m : kModes) xvt_list_add(modes, -1, m);
    if (r->mode == 0 || r->mode == 1) xvt_list_set_sel(modes, r->mode, true);
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, kDelete), true);
    return 0;
  }
  if (ev->type == E_CONTROL && ev->v.ctl.id == kCountList) {
    const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, kCountList));
    if (sel >= 0) r->pairs = sel + 1;
    return 0;
  }
  if (ev->type == E_CONTROL && ev->v.ctl.id == kModeList) {
    const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, kModeList));
    if (sel >= 0) r->mode = sel;
    return 0;
  }
  SignalDialogButtonEvent(dlg, ev, &r->result);
  return 0;
}

}  // namespace

// Derives the pair count from terminalCount and clamps it, so a record with too few terminals
// still reports at least one pair. Example: 7 terminals give 3 pairs.
int AnalogLatchPairs(const Part& p) { return ClampPairs((p.terminalCount - 1) / 2); }

void AnalogLatchCreate(WINDOW win) {
  const int n = PartAppend(win, ANALOGLATCH_TYPE, "Analog Latch");
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  SignalPartPlaceFurther(p);
  // A hand-edited count beyond the record's terminals is held to 16 pairs.
  SetPairs(p, SettingsGetInt("ANALOGLATCH_OUTPUTS", 1));
  // The trigger mode also comes from the saved settings.
  p.choice = SettingsGetInt("ANALOGLATCH_TRIGGERMODE", 0);
  p.term[kTrigger].isInput = 1;
  for (int k = 0; k < ANALOGLATCH_MAX_PAIRS; ++k) {
    p.term[In(k)].isInput = 1;
    p.term[Out(k)].isOutput = 1;
    p.term[In(k)].value = 0.0;
  }
  PartFinishCreate(win);
}

// Returns false, without a redraw, when the part is missing, n is below 1 or the clamped count
// equals the current one.
bool AnalogLatchSetPinCount(WINDOW win, int i, int n) {
  Part* p = PartOfWindow(win, i);
  if (!p || n < 1 || ClampPairs(n) == AnalogLatchPairs(*p)) return false;
  PartErase(win, i);
  SetPairs(*p, n);
  AnalogLatchLayout(win, i);
  PartRedraw(win, i);
  return true;
}

int AnalogLatchDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  LatchDialogRecord r{AnalogLatchPairs(*p), p->choice, PART_DIALOG_CANCEL};
  PartRunDialog(2779, LatchDialogHandler, &r);
  if (r.result == PART_DIALOG_CANCEL) return 0;
  if (r.result == PART_DIALOG_DELETE) {
    DeletePart(win, i);
    return 1;
  }
  // The chosen count and mode become the defaults for the next latch created.
  SettingsSetInt("ANALOGLATCH_OUTPUTS", r.pairs);
  SettingsSetInt("ANALOGLATCH_TRIGGERMODE", r.mode);
  SettingsSave();
  // Erases before resizing so the old footprint is cleared, then lays out the pins for the new
  // count before the redraw.
  PartErase(win, i);
  SetPairs(*p, r.pairs);
  p->choice = r.mode;
  AnalogLatchLayout(win, i);
  PartRedraw(win, i);
  return 1;
}

void AnalogLatchLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  const int n = AnalogLatchPairs(*p);
  // The trigger pin sits centred below the body.
  p->pinRect[kTrigger] = RCT{y + 8 * n + 20, x - 5, y + 8 * n + 30, x + 5};
  for (int k = 0; k < n; ++k) {
    // Pairs are spaced 16 units apart and centred on y. Example: n 2 gives tops of y-8 and y+8.
    const int top = y - 8 * (n - 1) + 16 * k;
    p->pinRect[In(k)] = RCT{top, x - 45, top + 10, x - 35};
    p->pinRect[Out(k)] = RCT{top, x + 35, top + 10, x + 45};
  }
}

void AnalogLatchDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetBody(*p, x, y);
  if (!PartBeginDraw(win, p, clip)) return;
  AnalogLatchLayout(win, i);
  const int pen = PartPenWidth(*p);
  // The body colour shows the trigger level, or the unused colour until the part has a value.
  const COLOR fill = p->hasValue ? LogicColor(p->invertOutput != 0, p->term[kTrigger].value) : UnusedPartColor;
  PartSetTools(win, pen, fill);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  const int n = AnalogLatchPairs(*p);
  PartDrawTerminals(win, *p, 2 * n + 1, pen);
  PartRestoreTools(win);
  auto centred = [&](const char* text, int baseline) {
    xvt_dwin_draw_text(win, x - xvt_dwin_get_text_width(win, text, -1) / 2, baseline, text, -1);
  };
  centred("Latch", p->bodyRect.top + 16);
  if (p->choice == 0 || p->choice == 1) centred(kModes[p->choice], p->bodyRect.bottom - 6);
  for (int k = 0; k < n; ++k) {
    char text[8];
    // Pair labels are 0-based, drawn inside the body beside each pin.
    PartFormat(text, sizeof text, "%d", k);
    const RCT& in = p->pinRect[In(k)];
    const RCT& out = p->pinRect[Out(k)];
    xvt_dwin_draw_text(win, in.right + 4, in.bottom, text, -1);
    xvt_dwin_draw_text(win, out.left - 4 - xvt_dwin_get_text_width(win, text, -1), out.bottom, text, -1);
  }
}

void AnalogLatchOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetBody(*p, x, y);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  AnalogLatchLayout(win, i);
  PartOutlineTerminals(win, *p, 2 * AnalogLatchPairs(*p) + 1);
}

int AnalogLatchHitTest(WINDOW win, int i, PNT pt) { return SignalBodyHitTest(win, i, pt, SetBody); }

// prev is the trigger level stored by the last evaluation. When the trigger has no value, it is
// stored as 0.0 and the outputs are restored from doubles[], the held copies.
void AnalogLatchPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  const int n = AnalogLatchPairs(p);
  const double prev = p.term[kTrigger].value;
  double t = 0.0;
  if (!GetInputValue(parts, i, kTrigger)) {
    p.term[kTrigger].value = 0.0;
    for (int k = 0; k < n; ++k) p.term[Out(k)].value = p.doubles[k];
  } else {
    t = p.term[kTrigger].value;
  }
  // Strobe captures only when the trigger rises from below 2.0 to above it; Gate captures on every
  // evaluation while the trigger is above 2.0. Example: in Strobe mode, prev 0 with t 5 captures,
  // but prev 5 with t 5 does not.
  const bool capture = (p.choice == 0 && t > 2.0 && prev < 2.0) || (p.choice == 1 && t > 2.0);
  if (capture) {
    for (int k = 0; k < n; ++k) {
      double v = 0.0;
      // An input without a value is captured as 0.0.
      if (!ReadInputValue(parts, i, In(k), &v)) v = 0.0;
      p.term[In(k)].value = v;
      p.term[Out(k)].value = v;
      // doubles[] keeps the captured values for restoring while the trigger has no value.
      p.doubles[k] = v;
    }
  }
  bool changed = t != prev;
  // OutputChanged is called for every output before the result is combined, so short-circuiting
  // skips none; a trigger change alone also causes a report.
  for (int k = 0; k < n; ++k) changed = OutputChanged(parts, i, Out(k)) || changed;
  if (changed) PartReportOutput(win, parts, count, i);
}
