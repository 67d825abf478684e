// The One Shot answers a rising edge of its input with a high output: a
// pulse until the next tick, or a square pulse of a set width on the part's
// own clock (restarted by every edge in the retriggerable mode).
#include <algorithm>
#include <cstring>

#include "core/part_dialog.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/propagate.h"
#include "parts/logic/part_common.h"
#include "parts/logic/signal_parts.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/value_colors.h"

namespace {

// Raises the output to 5.0 when the input rises through 2.0, then lowers it again according to the
// mode in choice: 0 Pulse, 1 Square Wave, 2 Retriggerable. Propagate detects the edge and raises
// the output. Tick lowers it, either at the next tick for a pulse, or once the part's own clock
// (advanced by each tick's dt) reaches the pulse start plus the width held in setting. Both report
// only a changed output. The dialog edits width and mode for a new or existing part and saves them
// as the defaults for the next one.
constexpr int kIn = 0, kOut = 1;
constexpr int kWidthEdit = 5, kTypeList = 7;
// Per-type doubles: the start of the running pulse and the part's clock.
constexpr int kStart = 0, kClock = 1;
constexpr double kMaxWidth = 1000.0;

XVT_RES_WINDOW(1223, "One Shot Settings", Text(4, "Pulse Width:"), Edit(kWidthEdit), Text(6, "Output Type:"),
               ListButton(kTypeList).W(130), DefButton(PART_DIALOG_OK, "OK"),
               Button(PART_DIALOG_CANCEL, "Cancel"), Button(PART_DIALOG_DELETE, "Delete"));

const char* const kTypes[3] = {"Pulse", "Square Wave", "Retriggerable"};

// Shared with the handler as window data. existing is true when an existing part is being edited,
// which also shows Delete. result holds the closing button.
struct OneShotDialogRecord {
  double width;
  int type;
  bool existing;
  bool refreshing;  // the edit text is being set by the dialog itself
  int result;
};

// Also false for NaN, since both comparisons fail.
bool WidthValid(double w) { return w >= 0.0 && w <= kMaxWidth; }

void SetBody(Part& p, int x, int y) {
  p.bodyRect = RCT{y - 15, x - 30, y + 15, x + 30};
  p.boundsRect = RCT{y - 16, x - 41, y + 17, x + 41};
}

void Shape(WINDOW win, int x, int y) {
  const PNT pts[] = {{-15, -30}, {15, -30}, {15, 15}, {0, 30}, {-15, 15}};
  PartDrawOffsets(win, x, y, pts, 5, true);
}

// The width field only applies to Square Wave and Retriggerable: it is filled and enabled for
// those, and emptied and disabled for Pulse. The refreshing flag keeps the handler from parsing
// text set here as user input. OK stays tied to the stored width even in Pulse mode.
void RefreshWidth(WINDOW dlg, OneShotDialogRecord& r) {
  r.refreshing = true;
  if (r.type == 1 || r.type == 2) {
    char text[40];
    PartFormat(text, sizeof text, "%.3f", r.width);
    DialogSetEnabled(dlg, kWidthEdit, true);
    DialogSetText(dlg, kWidthEdit, text);
    DialogSelectField(dlg, kWidthEdit);
  } else {
    DialogSetText(dlg, kWidthEdit, "");
    DialogSetEnabled(dlg, kWidthEdit, false);
  }
  r.refreshing = false;
  DialogSetEnabled(dlg, PART_DIALOG_OK, WidthValid(r.width));
}

int32_t OneShotDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<OneShotDialogRecord*>(xvt_vobj_get_data(dlg));
  if (!r || DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK, {{kWidthEdit, false}})) return 0;
  switch (ev->type) {
    case E_CREATE: {
      WINDOW list = xvt_win_get_ctl(dlg, kTypeList);
      xvt_list_clear(list);
      for (const char* t : kTypes) xvt_list_add(list, -1, t);
      xvt_list_set_sel(list, r->type, true);
      xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), r->existing);
      RefreshWidth(dlg, *r);
      return 0;
    }
    case E_CONTROL:
      if (ev->v.ctl.id == kTypeList) {
        const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, kTypeList));
        if (sel >= 0 && sel < 3) r->type = sel;
        RefreshWidth(dlg, *r);
        return 0;
      }
      if (ev->v.ctl.id == kWidthEdit) {
        if (r->refreshing) return 0;
        DialogNumberField(dlg, kWidthEdit, &r->width);
        DialogSetEnabled(dlg, PART_DIALOG_OK, WidthValid(r->width));
        return 0;
      }
      break;
    case E_CHAR:
      if (ev->v.chr.ch == K_TAB) {
        // Tab cycles the mode 0, 1, 2, 0 and moves the list selection with it.
        r->type = (r->type + 1) % 3;
        xvt_list_set_sel(xvt_win_get_ctl(dlg, kTypeList), r->type, true);
        return 0;
      }
      // Enter is swallowed while the width is out of range, so it cannot confirm the dialog.
      if (ev->v.chr.ch == K_ENTER && !WidthValid(r->width)) return 0;
      break;
    default: break;
  }
  // All remaining events, including button clicks, go to the shared button handling, which sets
  // result.
  PartDialogButtonEvent(dlg, ev, &r->result);
  return 0;
}

void AddOneShot(WINDOW win, double width, int type) {
  const int n = PartAppend(win, ONESHOT_TYPE, "One Shot ");
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  p.setting = width;
  p.choice = type;
  p.terminalCount = 2;
  p.term[kIn].isInput = 1;
  p.term[kOut].isOutput = 1;
  p.held[kOut] = 0.0;
  PartFinishCreate(win);
  xvt_win_set_cursor(win, CURSOR_PLACE);
}

void Report(WINDOW win, Part* parts, int count, int i) {
  if (OutputChanged(parts, i, kOut)) PartReportOutput(win, parts, count, i);
}

}  // namespace

int OneShotDialog(WINDOW win, int i) {
  // A negative index asks for a new part. A nonnegative index that names no part ends the dialog
  // before it opens.
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  OneShotDialogRecord r{};
  r.existing = p != nullptr;
  r.result = PART_DIALOG_CANCEL;
  r.width = p ? p->setting : SettingsGetFloat("ONESHOT_SETTING", 1.0);
  // A new part starts from the saved defaults, and the mode is held to 0..2 either way.
  r.type = std::clamp(p ? p->choice : SettingsGetInt("ONESHOT_MODE", 0), 0, 2);
  PartRunDialog(1223, OneShotDialogHandler, &r);
  if (r.result == PART_DIALOG_CANCEL) return 0;
  // Delete returns 1 even when there was no part to delete.
  if (r.result == PART_DIALOG_DELETE) {
    if (p) DeletePart(win, i);
    return 1;
  }
  // OK saves the width and mode as defaults for the next new one shot, then either creates the
  // part or updates the existing one in place.
  SettingsSetFloat("ONESHOT_SETTING", r.width);
  SettingsSetInt("ONESHOT_MODE", r.type);
  SettingsSave();
  if (!p) {
    AddOneShot(win, r.width, r.type);
    return 1;
  }
  PartErase(win, i);
  p->setting = r.width;
  p->choice = r.type;
  PartRedraw(win, i);
  return 1;
}

void OneShotLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  // The input and output terminals are 10 by 10 squares, centred vertically at the left and right
  // ends of the body.
  p->pinRect[kIn] = RCT{y - 5, x - 40, y + 5, x - 30};
  p->pinRect[kOut] = RCT{y - 5, x + 30, y + 5, x + 40};
}

void OneShotLabel(const Part& p, char* text, int size) {
  if (size <= 0) return;
  if (p.choice == 0) {
    PartFormat(text, size, "P");
    return;
  }
  char full[64];
  // Non-pulse labels are S or R plus the width, cut to 10 characters and then shorn of up to four
  // trailing zeros or dots. So 1.0 gives S 1.000 then S 1, and 12.5 gives S 12.5. 10.0 gives S 10,
  // because the limit of four stops before the zero of 10.
  PartFormat(full, sizeof full, "%s %.3f", p.choice == 1 ? "S" : "R", p.setting);
  full[std::min<size_t>(10, sizeof full - 1)] = '\0';
  size_t n = std::strlen(full);
  for (int k = 0; k < 4 && n > 0 && (full[n - 1] == '0' || full[n - 1] == '.'); ++k) full[--n] = '\0';
  PartFormat(text, size, "%s", full);
}

void OneShotDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetBody(*p, x, y);
  if (!PartBeginDraw(win, p, clip)) return;
  const int pen = PartPenWidth(*p);
  // An undriven input shows the unused colour whatever the output. PartFillColor then applies the
  // no-value and short-circuit colours.
  const COLOR fill = p->term[kIn].driven ? ValueToColor(p->term[kOut].value) : UnusedPartColor;
  PartSetTools(win, pen, PartFillColor(*p, fill));
  Shape(win, x, y);
  OneShotLayout(win, i);
  PartDrawTerminals(win, *p, 2, pen);
  PartRestoreTools(win);
  char label[16];
  OneShotLabel(*p, label, sizeof label);
  int leading = 0, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(win, &leading, &ascent, &descent);
  const int w = xvt_dwin_get_text_width(win, label, -1);
  xvt_dwin_draw_text(win, x - w / 2 - 3, y + ascent / 3, label, -1);
}

void OneShotOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  Shape(win, x, y);
  OneShotLayout(win, i);
  PartOutlineTerminals(win, *p, 2);
}

int OneShotHitTest(WINDOW win, int i, PNT pt) { return SignalBodyHitTest(win, i, pt, SetBody); }

// Clears each one shot's output, pulse start and clock. It propagates from every one of them
// whether or not OutputChanged reports a change.
void OneShotResetAll(WINDOW win, Part* parts, int count) {
  for (int32_t i : PartsOfType(parts, count, ONESHOT_TYPE)) {
    Part& p = parts[i];
    p.term[kOut].value = 0.0;
    p.held[kOut] = 0.0;
    p.state[kStart] = 0.0;
    p.state[kClock] = 0.0;
    PartInvalidate(win, p);
    OutputChanged(parts, i, kOut);
    MarkDependents(parts, i, count);
    PropagateChanges(win, parts, count);
  }
}

void OneShotTick(WINDOW win, Workspace*, Part* parts, int count, int i, double dt) {
  Part& p = parts[i];
  // An undriven input zeroes both input and output without reporting.
  if (!p.term[kIn].driven) {
    p.term[kIn].value = 0.0;
    p.term[kOut].value = 0.0;
    return;
  }
  if (p.choice == 0) {
    // A pulse lasts one tick: any high output is lowered on the next tick.
    if (p.term[kOut].value > 2.0) {
      p.term[kOut].value = 0.0;
      Report(win, parts, count, i);
    }
    return;
  }
  if (p.choice != 1 && p.choice != 2) return;
  p.state[kClock] += dt;
  // Square and retriggerable pulses end on the first tick where the clock reaches start + width.
  // For example, width 1.0, start 3.0 and dt 0.25 lower the output at the tick that brings the
  // clock to 4.0.
  if (p.term[kOut].value > 2.0 && p.state[kStart] + p.setting <= p.state[kClock]) {
    p.term[kOut].value = 0.0;
    Report(win, parts, count, i);
  }
}

void OneShotPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  if (!p.term[kIn].driven) return;
  const double prev = p.term[kIn].value;
  double x = 0.0;
  // A missing input value reads as 0.0.
  if (!ReadInputValue(parts, i, kIn, &x)) x = 0.0;
  p.term[kIn].value = x;
  // A rising edge needs the previous input below 2.0 and the new one above 2.0. Until the part has
  // a value, every call goes on and reports.
  const bool rising = x > 2.0 && prev < 2.0;
  if (!rising && p.hasValue) return;
  if (x > 2.0) {
    if (p.choice == 0) {
      p.term[kOut].value = 5.0;
    } else if (p.choice == 1 || p.choice == 2) {
      // A retriggerable pulse starts again at every edge.
      if (p.term[kOut].value < 2.0 || p.choice == 2) p.state[kStart] = p.state[kClock];
      // In Square Wave mode, edges that arrive while the output is high neither restart nor
      // lengthen the pulse.
      if (p.term[kOut].value < 2.0) p.term[kOut].value = 5.0;
    }
  }
  // The body is repainted only when the input's colour changed; Report handles the output.
  if (ColorsDiffer(x, prev)) PartInvalidate(win, p);
  Report(win, parts, count, i);
}
