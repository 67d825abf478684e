// Display (type 96): a small character screen. Eight data inputs form a
// character code that a rising Load appends to the part's text; the screen
// shows the text's last lines.
#include <cstdio>
#include <cstring>

#include "core/dispatch.h"
#include "core/propagate.h"
#include "parts/display/display_common.h"
#include "parts/display/display_parts.h"
#include "support/color_settings.h"
#include "support/value_colors.h"
#include "support/part_symbols.h"

namespace {

// A nine-input character screen part. DisplayCreate gives it nine input terminals.
// DisplayPropagate samples the eight data pins when Load goes high, adds the resulting code to
// text2 and keeps that code in state[0]. DisplayDraw shows that code and the last lines of text2,
// colored by the Load value. DisplayResetAll empties text2 and state[0] for every part of this
// type. Terminal index kLoad (8) is Load; indices 0 to 7 are the data bits, most significant
// first.
constexpr int kLoad = 8;
// Sizes the term and pinRect loops; pins 0 to 7 are data and pin 8 is Load.
constexpr int kPins = 9;

XVT_RES_WINDOW(DISPLAY_DIALOG_RESOURCE, "Display", Button(display::kDialogDelete, "Delete"),
               Button(display::kDialogCancel, "Cancel"));

// The body is 240 wide and 180 high around the part's point; the bounds reach 11 further left so
// the pin column at x-130 is inside them.
void ComputeRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  p.bodyRect = RCT{y - 90, x - 120, y + 90, x + 120};
  p.boundsRect = RCT{p.bodyRect.top - 1, p.bodyRect.left - 11, p.bodyRect.bottom + 1, p.bodyRect.right + 1};
}

void LayoutPins(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  // Pins sit 16 apart and are 10 high: pin 0 spans y-77 to y-67, and pin 8 (Load) spans y+51 to
  // y+61.
  for (int k = 0; k < kPins; ++k) p.pinRect[k] = RCT{y - 77 + 16 * k, x - 130, y - 67 + 16 * k, x - 120};
}

// The test is strict, so exactly 2.0 reads as low.
bool High(double v) { return v > 2.0; }

// The value a pin reads: its driver's output, or `otherwise`.
double DriverValue(const Part* parts, int i, int pin, double otherwise) {
  double v = 0.0;
  return ReadInputValue(parts, i, pin, &v) ? v : otherwise;
}

// Appends one character to the received text, dropping the oldest when full.
void AppendCode(Part& p, int code) {
  // strnlen caps the scan at DISPLAY_TEXT_LIMIT. A full text shifts left one byte and keeps its
  // length, so the oldest character is lost.
  size_t len = strnlen(p.text2, DISPLAY_TEXT_LIMIT);
  if (len >= DISPLAY_TEXT_LIMIT) {
    std::memmove(p.text2, p.text2 + 1, len - 1);
    --len;
  }
  p.text2[len] = static_cast<char>(code);
  p.text2[len + 1] = '\0';
}

}  // namespace

void DisplayCreate(WINDOW win, int) {
  // If NewPart fails, no terminals are set and placing does not begin.
  Part* np = display::NewPart(win, DISPLAY_TYPE, "Display ", 100, 150);
  if (!np) return;
  Part& p = *np;
  p.terminalCount = kPins;
  for (int k = 0; k < kPins; ++k) {
    p.term[k].isInput = 1;
    p.term[k].value = 0.0;
  }
  display::BeginPlacingAndCount(win);
}

void DisplayLayout(WINDOW win, int i) {
  if (Part* p = display::PartOf(win, i)) LayoutPins(win, *p);
}

void DisplayDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  ComputeRects(win, p);
  if (!display::BeginDraw(win, p, clip)) return;
  COLOR fill = UnusedPartColor;
  // A part that has never propagated gets the unused color. A short overrides the value color,
  // which follows the Load pin only.
  if (p.hasValue) fill = p.shorted ? ShortCircuitColor : ValueToColor(p.term[kLoad].value);
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK, fill);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 10, 10);
  LayoutPins(win, p);
  display::DrawPinOvals(win, p, 0, kPins);

  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  xvt_dwin_draw_text(win, x - 30, y - 70, "Display", -1);
  // state[0] is the last sampled code, 0 until the first load. The mask keeps it in one byte.
  const int code = static_cast<int>(p.state[0]) & 0xFF;
  char line[32];
  // Code 65 draws "A (65)". Code 0 writes a nul through %c, so nothing after it is drawn.
  std::snprintf(line, sizeof line, "%c (%d)", code, code);
  xvt_dwin_draw_text(win, x - 25, y + 77, line, -1);
  for (int k = 0; k < kPins; ++k) {
    char name[8];
    // Pin 0 is labelled D7, matching its weight of 128 in DisplayPropagate.
    if (k < kLoad)
      std::snprintf(name, sizeof name, "D%d", 7 - k);
    else
      std::snprintf(name, sizeof name, "Load");
    xvt_dwin_draw_text(win, p.bodyRect.left + 2, p.pinRect[k].bottom, name, -1);
  }
  const RCT screen{y - 60, x - 75, y + 60, x + 75};
  xvt_dwin_draw_rect(win, &screen);
  // The screen cuts the oldest lines off a copy: drawing leaves the part's
  // text as it is.
  char shown[PART_TEXT_SIZE];
  std::memcpy(shown, p.text2, sizeof shown);
  shown[sizeof shown - 1] = '\0';
  DrawLastLinesInRect(win, &screen, shown);
  display::SetDefaultTools(win);
}

void DisplayOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  ComputeRects(win, *p);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 10, 10);
  LayoutPins(win, *p);
  for (int k = 0; k < kPins; ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

int DisplayHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

void DisplayPropagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  double load = 0.0;
  // With Load undriven the part keeps all its old pin values and draws nothing new.
  if (!ReadInputValue(parts, i, kLoad, &load)) return;
  const double old = p.term[kLoad].value;
  // Undriven data pins read as 0.
  for (int k = 0; k < kLoad; ++k) p.term[k].value = DriverValue(parts, i, k, 0.0);
  p.term[kLoad].value = load;
  // Work continues only when Load crosses the 2.0 level, or on the first propagation. A part whose
  // Load is already high at its first propagation therefore loads a character without a rising
  // edge.
  if (High(old) == High(load) && p.hasValue) return;
  p.hasValue = 1;
  if (High(load)) {
    int code = 0;
    for (int k = 0; k < kLoad; ++k)
      if (High(p.term[k].value)) code += 128 >> k;
    // A code of 0 would end the text: it adds nothing.
    if (code != 0) AppendCode(p, code);
    // state[0] takes the code even when it is 0, so the readout follows every load.
    p.state[0] = code;
  }
  if (win) display::InvalidatePart(win, p);
}

void DisplayResetAll(WINDOW win, Part* parts, int count) {
  for (int i = 0; i < count; ++i) {
    Part& p = parts[i];
    if (p.type != DISPLAY_TYPE) continue;
    // Only the text and code are cleared; hasValue and the terminal values stay, so the next Load
    // must still change level before anything appends.
    p.text2[0] = '\0';
    p.state[0] = 0.0;
    if (win) display::InvalidatePart(win, p);
  }
}

int DisplayDialog(WINDOW win, int i) { return display::RunDeleteOnlyDialog(win, i, DISPLAY_DIALOG_RESOURCE); }
