// Text Display (TEXTDISPLAY, type 163): the text an array on its input
// carries (a character array, or a text array's first cell), wrapped into a
// frame of a chosen width and line count.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "arrays/array_shape.h"
#include "arrays/lookup.h"
#include "core/dispatch.h"
#include "core/part_window.h"
#include "core/propagate.h"
#include "parts/display/display_common.h"
#include "parts/display/message_parts.h"
#include "support/color_settings.h"
#include "support/saved_counts.h"
#include "support/settings.h"

namespace {

// Size of the buffer that TextDisplayDraw passes to TextDisplayArrayText, along with that size, to
// receive the text it draws.
constexpr int kTextLimit = 2048;
// Per-type integers (not saved): the text block's width, height and lines.
constexpr int kW = 0, kH = 1, kL = 2;

// Control ids of the settings dialog. OK, Cancel and Delete use the shared display values, because
// TextDisplayDialog compares the dialog's result against these three.
enum : int {
  kOk = display::kDialogOk,
  kCancel = display::kDialogCancel,
  kDelete = display::kDialogDelete,
  kTextLabel = 4,
  kTextBox = 5,
  kBackLabel = 6,
  kBackBox = 7,
  kWidthLabel = 8,
  kWidthList = 9,
  kLinesLabel = 10,
  kLinesList = 11,
  kSizeLabel = 12,
  kSizeList = 13,
};

XVT_RES_WINDOW(TEXTDISPLAY_SETTINGS_RESOURCE, "Text Display Settings", Text(kTextLabel, "Text:"),
               Group(kTextBox, "Color").Size(90, 56), Text(kBackLabel, "Background:"),
               Group(kBackBox, "Color").Size(90, 56), Text(kWidthLabel, "Frame Width:"),
               ListButton(kWidthList).W(80), Text(kLinesLabel, "Text Lines:"), ListButton(kLinesList).W(80),
               Text(kSizeLabel, "Text Size:"), ListButton(kSizeList).W(80), DefButton(kOk, "OK"),
               Button(kCancel, "Cancel"), Button(kDelete, "Delete"));

// The text size in points is kept in the part's floating setting. The cast truncates it, so a
// saved 12.7 draws at 12 points.
int TextSize(const Part& p) { return static_cast<int>(p.setting); }

// Frames of up to 1000 times 60 pixels and 1000 lines of text up to 200
// points high, whatever a circuit asks for.
void Measure(WINDOW win, Part& p) {
  // Each stored value is bounded before use, so the font size and the frame arithmetic below stay
  // in range.
  SavedSizeBound(&p.setting, 1.0, 200.0, "Text Display", "text size");
  xvt_dwin_set_font_size(win, TextSize(p));
  SavedCountBound(&p.choice, 1, 1000, "Text Display", "frame width");
  SavedCountBound(&p.choice2, 1, 1000, "Text Display", "line count");
  int leading = 0, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(win, &leading, &ascent, &descent);
  // The frame grows 60 pixels per width step. A choice of 3 gives 180 pixels, which matches the
  // dialog's "60".."360" list at index choice-1.
  p.words[kW] = 60 * p.choice;
  p.words[kL] = p.choice2;
  // Each line takes its ascent and descent plus one leading above and one below. With ascent 10,
  // descent 3, leading 1 and 4 lines, the height is (10+3+2)*4 = 60.
  p.words[kH] = (ascent + descent + 2 * leading) * p.words[kL];
}

void ComputeRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  // The body is centred vertically on the part's point and extends to the right of it. For point
  // (100,50) with height 60 and width 180, the rect is top 18, left 100, bottom 82, right 284.
  const int h2 = p.words[kH] / 2;
  p.bodyRect = RCT{y - h2 - 2, x, y + h2 + 2, x + p.words[kW] + 4};
  // The bounds add 11 pixels on the left to cover the pin, and 1 pixel on every other side.
  p.boundsRect = RCT{p.bodyRect.top - 1, p.bodyRect.left - 11, p.bodyRect.bottom + 1, p.bodyRect.right + 1};
}

void LayoutPin(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  // The single input pin is 10x10 and sits just left of the part's point, inside the bounds'
  // 11-pixel left margin.
  p.pinRect[0] = RCT{y - 5, x - 10, y + 5, x};
}

// Width and lines hold 1-based list positions. Size holds points, where the list offers 10..24.
// Result holds the id of the button that ended the dialog.
struct TextDisplayDialogInfo {
  COLOR colors[2];
  int width, lines, size;
  int result;
};

int32_t TextDisplayDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<TextDisplayDialogInfo*>(xvt_vobj_get_data(dlg));
  // Button presses are handled by PartDialogButtonEvent, which records the button in d->result.
  // Only list changes and creation are handled below.
  if (!d || PartDialogButtonEvent(dlg, ev, &d->result)) return 0;
  switch (ev->type) {
    case E_CREATE: {
      static const char* const kWidths[6] = {"60", "120", "180", "240", "300", "360"};
      display::FillList(dlg, kWidthList, kWidths, 6, d->width - 1);
      // Builds the strings "1".."32" once. The lines list shows all 32. The size list shows
      // entries 10..24, via ptrs+9 and 15 entries, so its index is size-10.
      char texts[32][12];
      const char* ptrs[32];
      for (int k = 0; k < 32; ++k) {
        std::snprintf(texts[k], sizeof texts[k], "%d", k + 1);
        ptrs[k] = texts[k];
      }
      display::FillList(dlg, kLinesList, ptrs, 32, d->lines - 1);
      display::FillList(dlg, kSizeList, ptrs + 9, 15, d->size - 10);
      display::MakeSwatch(dlg, kTextBox, &d->colors[0]);
      display::MakeSwatch(dlg, kBackBox, &d->colors[1]);
      break;
    }
    case E_CONTROL: {
      const int sel = display::ListSelection(dlg, ev->v.ctl.id);
      // A negative selection means nothing is chosen, so the stored value is left alone.
      if (sel < 0) break;
      if (ev->v.ctl.id == kWidthList) d->width = sel + 1;
      if (ev->v.ctl.id == kLinesList) d->lines = sel + 1;
      // Index 0 of the size list reads "10", so index 4 gives 14 points.
      if (ev->v.ctl.id == kSizeList) d->size = sel + 10;
      break;
    }
    default: break;
  }
  return 0;
}

}  // namespace

// The int argument is ignored; every new display starts from the saved defaults.
void TextDisplayCreate(WINDOW win, int) { TextDisplayCreateDefault(win); }

void TextDisplayCreateDefault(WINDOW win) {
  Part* np = display::NewPart(win, TEXTDISPLAY_TYPE, "Text Display", 150, 100);
  if (!np) return;
  Part& p = *np;
  // A text display has exactly one terminal, an input.
  p.terminalCount = 1;
  p.term[0].isInput = 1;
  p.term[0].isOutput = 0;
  p.colors[0] = static_cast<int32_t>(SettingsGetInt("TEXTDISPLAY_FORE_COLOR", static_cast<int>(COLOR_BLACK)));
  p.colors[1] = static_cast<int32_t>(SettingsGetInt("TEXTDISPLAY_BACK_COLOR", static_cast<int>(COLOR_WHITE)));
  p.choice = SettingsGetInt("TEXTDISPLAY_WIDTH", 1);
  p.choice2 = SettingsGetInt("TEXTDISPLAY_LINES", 1);
  p.setting = SettingsGetFloat("TEXTDISPLAY_SIZE", 10.0);
  // A saved size outside 1..200 falls back to 10. The negated test also catches NaN, because NaN
  // fails both comparisons.
  if (!(p.setting >= 1.0 && p.setting <= 200.0)) p.setting = 10.0;
  // Measuring here gives the frame its size before the user places the part.
  Measure(win, p);
  display::BeginPlacingAndCount(win);
  xvt_win_set_cursor(win, CURSOR_PLACE);
}

void TextDisplayLayout(WINDOW win, int i) {
  if (Part* p = display::PartOf(win, i)) LayoutPin(win, *p);
}

// Draws text as up to L lines, wrapped to fit a frame W wide and centred on (cx,cy). Returns the
// number of lines drawn.
int TextDisplayDrawLines(WINDOW win, int cx, int cy, const char* text, int W, int L, int size) {
  xvt_dwin_set_font_size(win, size);
  int leading = 0, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(win, &leading, &ascent, &descent);
  const int step = leading + ascent + descent;
  // The block is L line steps plus one extra leading. With cy 50, L 2, leading 1, ascent 11 and
  // descent 3, the step is 15, the block is 31, and the first baseline is 50-15+1+11 = 47.
  const int block = L * step + leading;
  int baseline = cy - block / 2 + leading + ascent;
  // Inside the body rect, which is W+4 wide and centred on cx, this x lands 6 pixels in from the
  // left edge.
  const int x = cx - W / 2 + 4;
  int drawn = 0;
  const char* line = text;
  int len = 0;
  // Draws the first n characters of the current line at the current baseline, then moves the
  // baseline down one step.
  auto emit = [&](int n) {
    xvt_dwin_draw_text(win, x, baseline, line, n);
    baseline += step;
    ++drawn;
  };
  // Text left after L lines is dropped.
  for (const char* c = text; *c && drawn < L; ++c) {
    // A newline ends the line without being drawn. An empty line still uses up a row.
    if (*c == '\n') {
      emit(len);
      line = c + 1;
      len = 0;
      continue;
    }
    ++len;
    // Wrapping works per character, not at word breaks. When a character pushes the line past W-6,
    // everything before it is drawn and the character starts the next line. The len > 1 test makes
    // a single over-wide character draw on its own instead of producing empty lines.
    if (len > 1 && xvt_dwin_get_text_width(win, line, len) > W - 6) {
      emit(len - 1);
      line = c;
      len = 1;
    }
  }
  // Draws the last line, which has no newline after it, if rows remain.
  if (len > 0 && drawn < L) emit(len);
  return drawn;
}

void TextDisplayDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  // A size below 1 is reset to 10 before measuring.
  if (p.setting < 1.0) p.setting = 10.0;
  // Measuring and placing on every draw lets font and position changes show at once.
  Measure(win, p);
  ComputeRects(win, p);
  if (!display::BeginDraw(win, p, clip)) return;
  // Text is shown only while the input is driven and carries a value. Otherwise the body is filled
  // with UnusedPartColor.
  const bool shows = p.hasValue && p.term[0].driven;
  const int pen = display::SelectionPenWidth(p);
  display::SetTools(win, pen, COLOR_BLACK, shows ? static_cast<COLOR>(p.colors[1]) : UnusedPartColor);
  xvt_dwin_draw_rect(win, &p.bodyRect);
  if (shows) {
    char text[kTextLimit];
    TextDisplayArrayText(nullptr, i, p.term[0].value, text, sizeof text);
    xvt_dwin_set_fore_color(win, static_cast<COLOR>(p.colors[0]));
    // The text block is centred on the body rect.
    TextDisplayDrawLines(win, (p.bodyRect.left + p.bodyRect.right) / 2, (p.bodyRect.top + p.bodyRect.bottom) / 2,
                         text, p.words[kW], p.words[kL], TextSize(p));
  }
  LayoutPin(win, p);
  display::DrawPinOvals(win, p, 0, 1);
}

void TextDisplayOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  // A width of zero means the part was never measured, so it is measured once here.
  if (p->words[kW] == 0) Measure(win, *p);
  ComputeRects(win, *p);
  xvt_dwin_draw_rect(win, &p->bodyRect);
  LayoutPin(win, *p);
  xvt_dwin_draw_oval(win, &p->pinRect[0]);
}

int TextDisplayHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

void TextDisplayPropagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  const int d = p.term[0].driverPart;
  // If the input has no driver, or the driver has no value yet, the display keeps what it shows.
  if (!p.term[0].driven || d < 0 || !parts[d].hasValue) return;
  const double before = p.term[0].value;
  p.term[0].value = parts[d].term[p.term[0].driverPin].value;
  bool changed = false;
  uint16_t counter = 0;
  // The array behind a value can change while the value itself stays the same. Its change count is
  // therefore compared with the copy kept as int16 in slotFlags[0].
  if (ArrayGetChangeCount(p.term[0].value, &counter) && static_cast<int16_t>(counter) != p.slotFlags[0]) {
    p.slotFlags[0] = static_cast<int16_t>(counter);
    changed = true;
  }
  // Nothing is repainted when the value and the counter are unchanged and the part already had a
  // value.
  if (!changed && before == p.term[0].value && p.hasValue) return;
  p.hasValue = 1;
  // Repainting is skipped when win is null.
  if (win) xvt_dwin_invalidate_rect(win, &p.boundsRect);
}

int TextDisplayDialog(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  TextDisplayDialogInfo d{{static_cast<COLOR>(p->colors[0]), static_cast<COLOR>(p->colors[1])},
                          std::clamp(p->choice, 1, 6), std::clamp(p->choice2, 1, 32),
                          std::clamp(static_cast<int>(p->setting), 10, 24), kCancel};
  const int result = PartRunSettingsDialog(win, i, TEXTDISPLAY_SETTINGS_RESOURCE, TextDisplayDialogHandler, &d,
                                           &d.result);
  // Delete returns 1. Any other result except OK returns 0 and leaves the part unchanged.
  if (result != kOk) return result == kDelete ? 1 : 0;
  // These keys are the defaults that TextDisplayCreateDefault reads for new displays.
  SettingsSetInt("TEXTDISPLAY_FORE_COLOR", static_cast<int>(d.colors[0]));
  SettingsSetInt("TEXTDISPLAY_BACK_COLOR", static_cast<int>(d.colors[1]));
  SettingsSetInt("TEXTDISPLAY_WIDTH", d.width);
  SettingsSetInt("TEXTDISPLAY_LINES", d.lines);
  SettingsSetInt("TEXTDISPLAY_SIZE", d.size);
  SettingsSave();
  // The old area is invalidated before the size changes, and the new area again afterwards, so
  // both get repainted.
  display::InvalidatePart(win, *p);
  p->colors[0] = static_cast<int32_t>(d.colors[0]);
  p->colors[1] = static_cast<int32_t>(d.colors[1]);
  p->choice = d.width;
  p->choice2 = d.lines;
  p->setting = d.size;
  Measure(win, *p);
  ComputeRects(win, *p);
  display::InvalidatePart(win, *p);
  return 1;
}
