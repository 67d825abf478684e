// Digital Message Display (MESSAGE, type 51): the true message while the
// input reads high, the false one otherwise, each in its own colours and
// each optionally flashing with simulated time.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/dispatch.h"
#include "core/part_window.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "parts/display/display_common.h"
#include "parts/display/message_parts.h"
#include "support/color_settings.h"
#include "support/part_symbols.h"
#include "support/settings.h"
#include "support/value_colors.h"

namespace {

constexpr int kW = MESSAGE_BLOCK_W, kH = MESSAGE_BLOCK_H, kL = MESSAGE_BLOCK_L;
constexpr int kPhase = 0;              // per-type double: flash phase in seconds

enum : int {
  kOk = display::kDialogOk,
  kCancel = display::kDialogCancel,
  kDelete = display::kDialogDelete,
  kTrueGroup = 4,
  kTrueText = 5,
  kTrueColorLabel = 6,
  kTrueColorBox = 7,
  kTrueBackLabel = 8,
  kTrueBackBox = 9,
  kTrueFlash = 10,
  kFalseGroup = 11,
  kFalseText = 12,
  kFalseColorLabel = 13,
  kFalseColorBox = 14,
  kFalseBackLabel = 15,
  kFalseBackBox = 16,
  kFalseFlash = 17,
};

XVT_RES_WINDOW(MESSAGE_SETTINGS_RESOURCE, "Digital Message Settings",
               GroupBegin(kTrueGroup, " When Input is True "), TextEdit(kTrueText).Size(300, 72),
               Text(kTrueColorLabel, "Text Color:"), Group(kTrueColorBox, "Color").Size(90, 56),
               Text(kTrueBackLabel, "Background:").SameRow(), Group(kTrueBackBox, "Color").Size(90, 56).SameRow(),
               Check(kTrueFlash, "Flashing Text"), GroupEnd(),
               GroupBegin(kFalseGroup, " When Input is False "), TextEdit(kFalseText).Size(300, 72),
               Text(kFalseColorLabel, "Text Color:"), Group(kFalseColorBox, "Color").Size(90, 56),
               Text(kFalseBackLabel, "Background:").SameRow(), Group(kFalseBackBox, "Color").Size(90, 56).SameRow(),
               Check(kFalseFlash, "Flashing Text"), GroupEnd(), DefButton(kOk, "OK"), Button(kCancel, "Cancel"),
               Button(kDelete, "Delete").Hidden());

// Whether the input's current value counts as logic true; this picks the message, its colours and
// its flash bit everywhere below.
bool High(const Part& p) { return IsLogicTrue(false, p.term[0].value); }

// The dialog's working copy, so Cancel leaves the part untouched: texts[0] is the true message and
// texts[1] the false one; colors run true text, true background, false text, false background;
// flashing keeps bit 1 for true and bit 2 for false; existing decides whether Delete is shown.
struct MessageDialogInfo {
  char texts[2][PART_TEXT_SIZE];
  COLOR colors[4];
  int flashing;
  bool existing;
  int result;
};

// A missing edit control leaves its buffer as it was; longer text is cut to the buffer size.
void ReadTexts(WINDOW dlg, MessageDialogInfo* d) {
  if (TXEDIT tx = xvt_win_get_tx(dlg, kTrueText)) TextEditToString(tx, d->texts[0], sizeof d->texts[0]);
  if (TXEDIT tx = xvt_win_get_tx(dlg, kFalseText)) TextEditToString(tx, d->texts[1], sizeof d->texts[1]);
}

// Texts are read on OK or Enter before PartDialogButtonEvent handles the event, so d already holds
// the typed messages when the result is set.
int32_t MessageDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<MessageDialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d) return 0;
  const bool confirms = (ev->type == E_CONTROL && ev->v.ctl.id == kOk) ||
                        (ev->type == E_CHAR && ev->v.chr.ch == K_ENTER);
  if (confirms) ReadTexts(dlg, d);
  if (PartDialogButtonEvent(dlg, ev, &d->result)) return 0;
  switch (ev->type) {
    case E_CREATE:
      if (TXEDIT tx = xvt_win_get_tx(dlg, kTrueText)) StringToTextEdit(tx, d->texts[0]);
      if (TXEDIT tx = xvt_win_get_tx(dlg, kFalseText)) StringToTextEdit(tx, d->texts[1]);
      display::MakeSwatch(dlg, kTrueColorBox, &d->colors[0]);
      display::MakeSwatch(dlg, kTrueBackBox, &d->colors[1]);
      display::MakeSwatch(dlg, kFalseColorBox, &d->colors[2]);
      display::MakeSwatch(dlg, kFalseBackBox, &d->colors[3]);
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kTrueFlash), (d->flashing & 1) != 0);
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kFalseFlash), (d->flashing & 2) != 0);
      if (d->existing) xvt_vobj_set_visible(xvt_win_get_ctl(dlg, kDelete), true);
      // Focus goes to the true message with everything selected, from paragraph 0, character 0, to
      // the last paragraph's character 32767, so typing replaces the old text.
      if (TXEDIT tx = xvt_win_get_tx(dlg, kTrueText)) {
        xvt_tx_set_focus(tx);
        const int pars = xvt_tx_get_num_pars(tx);
        xvt_tx_set_sel(tx, 0, 0, pars > 0 ? pars - 1 : 0, 32767);
      }
      break;
    case E_CONTROL:
      // The flash check boxes update their bits in d->flashing as they change; the part only sees
      // them after OK.
      if (ev->v.ctl.id == kTrueFlash || ev->v.ctl.id == kFalseFlash) {
        const int bit = ev->v.ctl.id == kTrueFlash ? 1 : 2;
        if (xvt_ctl_is_checked(xvt_win_get_ctl(dlg, ev->v.ctl.id)))
          d->flashing |= bit;
        else
          d->flashing &= ~bit;
      }
      break;
    default: break;
  }
  return 0;
}

// Fills colors in the same order as MessageDialogInfo and the part's colors: black on white and no
// flashing when nothing has been remembered.
void ReadColorSettings(COLOR colors[4], int* flashing) {
  static const char* const kKeys[4] = {"MESSAGE_TRUE_FORE_COLOR", "MESSAGE_TRUE_BACK_COLOR",
                                       "MESSAGE_FALSE_FORE_COLOR", "MESSAGE_FALSE_BACK_COLOR"};
  static const COLOR kDefaults[4] = {COLOR_BLACK, COLOR_WHITE, COLOR_BLACK, COLOR_WHITE};
  for (int k = 0; k < 4; ++k) colors[k] = static_cast<COLOR>(SettingsGetInt(kKeys[k], static_cast<int>(kDefaults[k])));
  *flashing = SettingsGetInt("MESSAGE_FLASHING", 0);
}

}  // namespace

// The body is centred vertically on the part's point and starts 5 px right of it, with words[kW]
// of width. The bounds reach 11 px further left to take in the terminal, whose left edge is at x -
// 5. For example, words[kH] = 40 gives a body from y - 22 to y + 22.
void MessageDisplayRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int h2 = p.words[kH] / 2;
  p.bodyRect = RCT{y - h2 - 2, x + 5, y + h2 + 2, x + p.words[kW] + 4};
  p.boundsRect = RCT{p.bodyRect.top - 1, p.bodyRect.left - 11, p.bodyRect.bottom + 1, p.bodyRect.right + 1};
}

// A 10 x 10 terminal centred on the part's point, just left of the body.
void MessageDisplayPin(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  p.pinRect[0] = RCT{y - 5, x - 5, y + 5, x + 5};
}

// Choice bit 1 makes the true message flash. The false message flashes for any choice of 2 or
// more, which for the values 0..3 the check boxes produce means bit 2.
bool DigitalMessageDisplayFlashes(const Part& p, bool high) {
  return high ? (p.choice & 1) != 0 : p.choice / 2 != 0;
}

// A null text becomes empty. name holds the true message and text2 the false one, while colours
// and flashing come from the remembered settings.
void DigitalMessageDisplayCreateNamed(WINDOW win, const char* trueText, const char* falseText) {
  Part* np = display::NewPart(win, MESSAGE_TYPE, trueText ? trueText : "", 150, 100);
  if (!np) return;
  Part& p = *np;
  p.version = 1;
  std::snprintf(p.text2, sizeof p.text2, "%s", falseText ? falseText : "");
  p.terminalCount = 1;
  p.term[0].isInput = 1;
  p.term[0].isOutput = 0;
  p.state[kPhase] = 0.0;
  COLOR colors[4];
  ReadColorSettings(colors, &p.choice);
  for (int k = 0; k < 4; ++k) p.colors[k] = static_cast<int32_t>(colors[k]);
  const int i = display::WorkspaceOf(win)->partCount;
  DigitalMessageDisplayMeasure(win, i);
  display::BeginPlacingAndCount(win);
  xvt_win_set_cursor(win, CURSOR_PLACE);
}

// The box takes the wider text and the larger line count of the two messages, so its size stays
// put when the input flips. With leading 2, ascent 12 and descent 4, two lines give a height of 18
// * 2 + 2 = 38.
void DigitalMessageDisplayMeasure(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  int w1 = 0, l1 = 0, w2 = 0, l2 = 0;
  MeasureTextLines(win, p->name, &w1, &l1);
  MeasureTextLines(win, p->text2, &w2, &l2);
  int leading = 0, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(win, &leading, &ascent, &descent);
  p->words[kW] = std::max(w1, w2);
  p->words[kL] = std::max(l1, l2);
  p->words[kH] = (leading + ascent + descent) * p->words[kL] + leading;
}

void DigitalMessageDisplayLayout(WINDOW win, int i) {
  if (Part* p = display::PartOf(win, i)) MessageDisplayPin(win, *p);
}

// Re-measures on every paint, so the box follows the current texts and the window's font.
void DigitalMessageDisplayDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  DigitalMessageDisplayMeasure(win, i);
  MessageDisplayRects(win, p);
  if (clip && !display::RectsMeet(p.boundsRect, *clip)) return;
  // Without a value on a driven input, the body is filled in the unused colour and no text is
  // drawn.
  const bool shows = p.hasValue && p.term[0].driven;
  const bool high = High(p);
  COLOR text = COLOR_BLACK, brush = UnusedPartColor;
  if (shows) {
    text = static_cast<COLOR>(p.colors[high ? 0 : 2]);
    brush = static_cast<COLOR>(p.colors[high ? 1 : 3]);
  }
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK, brush);
  xvt_dwin_draw_rect(win, &p.bodyRect);
  // A flashing message is drawn only in the first half of each one-second phase.
  if (shows && (!DigitalMessageDisplayFlashes(p, high) || p.state[kPhase] < 0.5)) {
    xvt_dwin_set_fore_color(win, text);
    xvt_dwin_set_back_color(win, brush);
    DrawTextLines(win, (p.bodyRect.left + p.bodyRect.right) / 2, (p.bodyRect.top + p.bodyRect.bottom) / 2,
                  high ? p.name : p.text2, p.words[kW], p.words[kL], true, false);
  }
  MessageDisplayPin(win, p);
  display::DrawPinOvals(win, p, 0, 1);
}

void DigitalMessageDisplayOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  MessageDisplayRects(win, *p);
  xvt_dwin_draw_rect(win, &p->bodyRect);
  MessageDisplayPin(win, *p);
  xvt_dwin_draw_oval(win, &p->pinRect[0]);
}

int DigitalMessageDisplayHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

// When InputLevelsChanged reports no change, nothing is repainted or passed on. A part that had no
// value before restarts its phase at 0, so a flashing message starts out visible.
void DigitalMessageDisplayPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  const double old[1] = {p.term[0].value};
  const bool had = p.hasValue != 0;
  GetInputValue(parts, i, 0);
  if (!InputLevelsChanged(parts, i, 1, old)) return;
  if (!had) p.state[kPhase] = 0.0;
  if (win) xvt_dwin_invalidate_rect(win, &p.boundsRect);
  MarkDependents(parts, i, count);
  PropagateChanges(win, parts, count);
}

void DigitalMessageDisplayTick(WINDOW win, Workspace*, Part* parts, int, int i, double dt) {
  Part& p = parts[i];
  const bool before = High(p);
  const double v = p.term[0].driven && p.term[0].driverPart >= 0 ? parts[p.term[0].driverPart].term[p.term[0].driverPin].value : 0.0;
  if (!(v == p.term[0].value)) p.term[0].value = v;
  const bool high = High(p);
  bool redraw = high != before;
  if (DigitalMessageDisplayFlashes(p, high)) {
    const bool shown = p.state[kPhase] < 0.5;
    double phase = std::fmod(p.state[kPhase] + dt, 1.0);
    if (!(phase >= 0.0)) phase = 0.0;  // a NaN or negative step restarts the phase
    p.state[kPhase] = phase;
    if (shown != (phase < 0.5)) redraw = true;
  }
  if (redraw && win) xvt_dwin_invalidate_rect(win, &p.boundsRect);
}

// A negative i opens the dialog for a new part, with "Yes" as the true text and the remembered
// colours. On OK the choices are always saved as the defaults for later parts, an existing part
// included.
int DigitalMessageDisplayDialog(WINDOW win, int i) {
  Part* p = i >= 0 ? display::PartOf(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  MessageDialogInfo d{};
  if (p) {
    // %.*s with strnlen reads at most sizeof name bytes, even when the stored name has no
    // terminator.
    std::snprintf(d.texts[0], sizeof d.texts[0], "%.*s", static_cast<int>(strnlen(p->name, sizeof p->name)), p->name);
    std::snprintf(d.texts[1], sizeof d.texts[1], "%.*s", static_cast<int>(strnlen(p->text2, sizeof p->text2)),
                  p->text2);
    for (int k = 0; k < 4; ++k) d.colors[k] = static_cast<COLOR>(p->colors[k]);
    d.flashing = p->choice & 3;
  } else {
    std::snprintf(d.texts[0], sizeof d.texts[0], "Yes");
    ReadColorSettings(d.colors, &d.flashing);
  }
  d.existing = p != nullptr;
  d.result = kCancel;
  xvt_win_create_res(MESSAGE_SETTINGS_RESOURCE, xvt_app_task_window(), EM_ALL, MessageDialogHandler, &d);
  if (d.result == kDelete && p) {
    DeletePart(win, i);
    return 1;
  }
  if (d.result != kOk) return 0;
  SettingsSetInt("MESSAGE_TRUE_FORE_COLOR", static_cast<int>(d.colors[0]));
  SettingsSetInt("MESSAGE_TRUE_BACK_COLOR", static_cast<int>(d.colors[1]));
  SettingsSetInt("MESSAGE_FALSE_FORE_COLOR", static_cast<int>(d.colors[2]));
  SettingsSetInt("MESSAGE_FALSE_BACK_COLOR", static_cast<int>(d.colors[3]));
  SettingsSetInt("MESSAGE_FLASHING", d.flashing);
  SettingsSave();
  if (!p) {
    DigitalMessageDisplayCreateNamed(win, d.texts[0], d.texts[1]);
    return 1;
  }
  // The part is invalidated before and after the change, so both the old and the new box are
  // repainted when their sizes differ.
  display::InvalidatePart(win, *p);
  std::memcpy(p->name, d.texts[0], sizeof p->name);
  std::memcpy(p->text2, d.texts[1], sizeof p->text2);
  p->choice = d.flashing;
  for (int k = 0; k < 4; ++k) p->colors[k] = static_cast<int32_t>(d.colors[k]);
  DigitalMessageDisplayMeasure(win, i);
  MessageDisplayRects(win, *p);
  display::InvalidatePart(win, *p);
  return 1;
}
