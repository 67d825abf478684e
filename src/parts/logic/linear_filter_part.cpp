// The Linear Filter: a finite impulse response filter of a scalar signal,
// sampled at the rising edges of a trigger or on the clock at a frequency or
// period given by an input. The kernel is an array on "Coefs." or, without
// one, a built-in normalised window (Boxcar, Triangle, Cosine).
#include <algorithm>
#include <cmath>

#include "core/part_dialog.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/propagate.h"
#include "numeric/linear_filter.h"
#include "parts/logic/part_common.h"
#include "parts/logic/signal_parts.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

// Pins 0 to 2 are inputs and pin 3 is the output.
constexpr int kData = 0, kSampling = 1, kCoefs = 2, kOut = 3;
// The filter's clock and the time of its last sample, in value slots that
// are not terminals.
constexpr int kLastSample = 10, kClock = 11;
// Word 1: the type x 1000 + taps of the built-in kernel in `doubles` (not
// saved, so a loaded part builds it again).
constexpr int kKernelKey = 1;
// These are the control ids of the mode list, type list and width field. Widths run from 2 to 16
// taps.
constexpr int kModeList = 41, kTypeList = 51, kWidthEdit = 61;
constexpr int kMinWidth = 2, kMaxWidth = 16;
constexpr double kClockWrap = 100000.0;

XVT_RES_WINDOW(5687, "Linear Filter Settings", Text(40, "Input:"), ListButton(kModeList).W(110),
               Text(50, "Type:"), ListButton(kTypeList).W(110), Text(60, "Width:"), Edit(kWidthEdit),
               DefButton(PART_DIALOG_OK, "OK"), Button(PART_DIALOG_CANCEL, "Cancel"),
               Button(PART_DIALOG_DELETE, "Delete"));

// The array order matches the stored choices: choice is 0 for Trigger, 1 for Frequency and 2 for
// Period, and choice2 indexes kTypes.
const char* const kModes[3] = {"Trigger", "Frequency", "Period"};
const char* const kTypes[3] = {"Boxcar", "Triangle", "Cosine"};

struct FilterDialogRecord {
  int mode, type, width;
  int result;
  bool widthOk;  // the width text is a whole number
};

// The bounds reach 46 below the centre so they cover the Coefs pin, which spans y + 35 to y + 45.
void SetBody(Part& p, int x, int y) {
  p.bodyRect = RCT{y - 35, x - 50, y + 35, x + 50};
  p.boundsRect = RCT{y - 36, x - 61, y + 46, x + 61};
}

// A selection outside 0..n−1 leaves the list with nothing selected.
void FillList(WINDOW dlg, int id, const char* const* texts, int n, int sel) {
  WINDOW list = xvt_win_get_ctl(dlg, id);
  xvt_list_clear(list);
  for (int k = 0; k < n; ++k) xvt_list_add(list, -1, texts[k]);
  if (sel >= 0 && sel < n) xvt_list_set_sel(list, sel, true);
}

int32_t FilterDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<FilterDialogRecord*>(xvt_vobj_get_data(dlg));
  if (!r) return 0;
  if (ev->type == E_CREATE) {
    FillList(dlg, kModeList, kModes, 3, r->mode);
    FillList(dlg, kTypeList, kTypes, 3, r->type);
    char text[24];
    PartFormat(text, sizeof text, "%d", r->width);
    DialogSetText(dlg, kWidthEdit, text);
    return 0;
  }
  if (ev->type == E_CONTROL) {
    const int id = ev->v.ctl.id;
    if (id == kModeList || id == kTypeList) {
      const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, id));
      // A negative index means no selection, so the record keeps its value.
      if (sel >= 0) (id == kModeList ? r->mode : r->type) = sel;
      return 0;
    }
    if (id == kWidthEdit) {
      // Text that is not a whole number would be stored as the default
      // width: OK and Enter do nothing until it is mended.
      r->widthOk = DialogWholeNumberField(dlg, kWidthEdit, &r->width);
      DialogSetEnabled(dlg, PART_DIALOG_OK, r->widthOk);
      return 0;
    }
  }
  const bool confirms = (ev->type == E_CONTROL && ev->v.ctl.id == PART_DIALOG_OK) ||
                        (ev->type == E_CHAR && ev->v.chr.ch == K_ENTER);
  // While the width text is not a whole number, OK and Enter are swallowed.
  if (confirms && !r->widthOk) return 0;
  PartDialogButtonEvent(dlg, ev, &r->result);
  return 0;
}

int KernelTaps(const Part& p) {
  // setting is clamped to −1..64, truncated, then clamped to 0..16. So 3.7 gives 3, 40 gives 16
  // and −0.5 gives 0.
  return std::clamp(static_cast<int>(std::trunc(std::clamp(p.setting, -1.0, 64.0))), 0, kMaxWidth);
}

// Pins 0 to 2 as the driver gives them, 0.0 without a value; true when
// both the data and the sampling input have values.
bool ReadInputs(Part* parts, int i, bool* coefs) {
  Part& p = parts[i];
  bool valued[3] = {};
  for (int pin = kData; pin <= kCoefs; ++pin) {
    double v = 0.0;
    valued[pin] = ReadInputValue(parts, i, pin, &v) != 0;
    // The terminal values are overwritten here, so a missing input reads as 0.0 afterwards.
    p.term[pin].value = valued[pin] ? v : 0.0;
  }
  *coefs = valued[kCoefs];
  return valued[kData] && valued[kSampling];
}

// A sample; true when it changed the output.
bool Sample(Part* parts, int i) {
  Part& p = parts[i];
  double r = 0.0;
  // The filter result for the current coefficients and data lands in r.
  LinearFilterArrayOp(parts, i, p.term[kCoefs].value, p.term[kData].value, &r);
  // An unchanged result reports no change, but a NaN result always counts as one.
  if (r == p.term[kOut].value && !std::isnan(r)) return false;
  p.term[kOut].value = r;
  return true;
}

}  // namespace

void LinearFilterCreate(WINDOW win) {
  const int n = PartAppend(win, LINEARFILTER_TYPE, "Linear Filter");
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  SignalPartPlaceFurther(p);
  p.choice = SettingsGetInt("ARRAY_LINEARFILTER_INPUT", 0);
  p.choice2 = SettingsGetInt("ARRAY_LINEARFILTER_TYPE", 0);
  // The coefficient list holds 16: a hand-edited width is held to the dialog's range.
  p.setting = std::clamp(SettingsGetInt("ARRAY_LINEARFILTER_WIDTH", 3), kMinWidth, kMaxWidth);
  p.terminalCount = 4;
  p.term[kData].isInput = p.term[kSampling].isInput = p.term[kCoefs].isInput = 1;
  p.term[kOut].isOutput = 1;
  p.held[kOut] = 0.0;
  // The filter clock and the last-sample time both start at 0.
  p.term[kClock].value = p.term[kLastSample].value = 0.0;
  p.words[LINEAR_FILTER_HISTORY_WORD] = 0;
  // A key of −1 never equals type × 1000 + taps, which is at least 0, so the first propagation
  // builds the kernel.
  p.words[kKernelKey] = -1;
  PartFinishCreate(win);
}

int LinearFilterDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  // widthOk starts true because the dialog opens with a numeric width.
  FilterDialogRecord r{p->choice, p->choice2, KernelTaps(*p), PART_DIALOG_CANCEL, true};
  PartRunDialog(5687, FilterDialogHandler, &r);
  if (r.result == PART_DIALOG_CANCEL) return 0;
  if (r.result == PART_DIALOG_DELETE) {
    DeletePart(win, i);
    return 1;
  }
  // The dialog accepts any whole number, so the width is clamped again. A width of 40 is stored as
  // 16.
  r.width = std::clamp(r.width, kMinWidth, kMaxWidth);
  SettingsSetInt("ARRAY_LINEARFILTER_INPUT", r.mode);
  SettingsSetInt("ARRAY_LINEARFILTER_TYPE", r.type);
  SettingsSetInt("ARRAY_LINEARFILTER_WIDTH", r.width);
  SettingsSave();
  p->choice = r.mode;
  p->choice2 = r.type;
  // setting now holds the clamped width, which KernelTaps reads.
  p->setting = r.width;
  return 1;
}

void LinearFilterLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  // Data and sampling pins are on the left, Coefs at the bottom centre and the output on the
  // right.
  p->pinRect[kData] = RCT{y - 13, x - 60, y - 3, x - 50};
  p->pinRect[kSampling] = RCT{y + 3, x - 60, y + 13, x - 50};
  p->pinRect[kCoefs] = RCT{y + 35, x - 5, y + 45, x + 5};
  p->pinRect[kOut] = RCT{y - 5, x + 50, y + 5, x + 60};
}

void LinearFilterDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetBody(*p, x, y);
  if (!PartBeginDraw(win, p, clip)) return;
  LinearFilterLayout(win, i);
  const int pen = PartPenWidth(*p);
  // Without a value the body shows UnusedPartColor.
  PartSetTools(win, pen, p->hasValue ? ValueToColor(p->term[kOut].value) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  PartSetTools(win, pen, TerminalColor);
  // The Coefs pin is drawn with the output-terminal shape, filled according to hasValue.
  DrawOutputTerminal(win, &p->pinRect[kCoefs], p->hasValue != 0);
  for (int pin : {kData, kSampling, kOut}) xvt_dwin_draw_oval(win, &p->pinRect[pin]);
  PartRestoreTools(win);
  xvt_dwin_draw_text(win, x - 40, y - 19, "Linear Filter", -1);
  xvt_dwin_draw_text(win, p->pinRect[kData].right + 3, p->pinRect[kData].bottom, "Data", -1);
  // The sampling label shows only for a mode in range.
  if (p->choice >= 0 && p->choice <= 2)
    xvt_dwin_draw_text(win, p->pinRect[kSampling].right + 3, p->pinRect[kSampling].bottom, kModes[p->choice], -1);
  xvt_dwin_draw_text(win, x - 22, y + 31, "Coefs.", -1);
}

void LinearFilterOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetBody(*p, x, y);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  LinearFilterLayout(win, i);
  DrawOutputTerminal(win, &p->pinRect[kCoefs], false);
  for (int pin : {kData, kSampling, kOut}) xvt_dwin_draw_oval(win, &p->pinRect[pin]);
}

int LinearFilterHitTest(WINDOW win, int i, PNT pt) { return SignalBodyHitTest(win, i, pt, SetBody); }

void LinearFilterResetAll(WINDOW, Part* parts, int count) {
  for (int32_t i : PartsOfType(parts, count, LINEARFILTER_TYPE)) {
    Part& p = parts[i];
    // Reset clears the clock, the last-sample time and the history word. The kernel key is kept,
    // so the built-in kernel is not rebuilt.
    p.term[kClock].value = p.term[kLastSample].value = 0.0;
    p.words[LINEAR_FILTER_HISTORY_WORD] = 0;
  }
}

void LinearFilterPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // The sampling value is saved before ReadInputs overwrites it, because the trigger edge test
  // needs the old level.
  const double prev = p.term[kSampling].value;
  bool coefs = false;
  const bool has = ReadInputs(parts, i, &coefs);
  const int taps = KernelTaps(p);
  // The built-in kernel is rebuilt only when no Coefs input has a value and the type or taps
  // changed. Type 1 with 3 taps gives key 1003.
  if (!coefs && p.words[kKernelKey] != p.choice2 * 1000 + taps) {
    LinearFilterKernel(p.choice2, taps, p.doubles);
    p.words[kKernelKey] = p.choice2 * 1000 + taps;
  }
  // Gaining or losing the both-inputs-valued state counts as a change even if the output number
  // does not move.
  bool changed = has != (p.hasValue != 0);
  p.hasValue = has ? 1 : 0;
  if (!has) {
    // Without data and sampling values, the output is 0.0.
    p.term[kOut].value = 0.0;
  } else if (p.choice == 0 && prev < 2.0 && p.term[kSampling].value > 2.0) {
    changed = Sample(parts, i) || changed;
  }
  // Readers are told only when something changed.
  if (changed) PartReportOutput(win, parts, count, i);
}

void LinearFilterTick(WINDOW win, Part* parts, int i, int count, double dt) {
  Part& p = parts[i];
  // Only the Frequency and Period modes sample on the clock, and only while propagation found both
  // inputs valued.
  if ((p.choice != 1 && p.choice != 2) || !p.hasValue) return;
  bool coefs = false;
  ReadInputs(parts, i, &coefs);
  // Frequency 10 gives an interval of 0.1, and Period 0.25 gives 0.25. A frequency of 0 gives an
  // infinite interval, which never samples.
  const double interval = p.choice == 1 ? 1.0 / p.term[kSampling].value : p.term[kSampling].value;
  // Both times are shifted by the same amount, so the time since the last sample is kept while the
  // clock stays bounded.
  if (p.term[kClock].value > kClockWrap) {
    p.term[kClock].value -= kClockWrap;
    p.term[kLastSample].value -= kClockWrap;
  }
  p.term[kClock].value += dt;
  // The negated test also returns on a NaN interval. At most one sample is taken per tick, with
  // kLastSample advancing by one interval. If dt exceeds the interval, the last-sample time lags
  // the clock further each tick.
  if (!(p.term[kLastSample].value + interval <= p.term[kClock].value)) return;
  p.term[kLastSample].value += interval;
  if (Sample(parts, i)) {
    // Dependents are marked and propagated only when the sample changed the output.
    MarkDependents(parts, i, count);
    PropagateChanges(win, parts, count);
  }
}
