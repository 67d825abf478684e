// Array Lister: the cells of an array as a table of texts inside the body,
// the first dimension down, the second across, further dimensions held at
// the indexes on the left inputs.
#include <cstdio>
#include <cstring>
#include <vector>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace_draw.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/module_frame.h"
#include "parts/arraymath/symbol_colors.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/print_part.h"
#include "support/settings.h"
#include "support/small_dialogs.h"
#include "support/terminals.h"
#include "toolkit/xvt_res.h"

namespace {

constexpr int kOk = 10, kCancel = 11, kDelete = 12, kPrint = 13;
// Pin 8 carries the array; pins 0 to 7 hold the start indexes of dimensions 0 to 7.
constexpr int kArrayPin = 8;
// Shapes are read into buffers of 32 lengths, so any dimensions past 32 are ignored.
constexpr int kMaxDims = 32;
constexpr COLOR kBlack = 0x07000000;

// The 32 colours in boxes 66..97 labelled "0:".."31:" (30..61), four a row.
[[maybe_unused]] const bool kResource = [] {
  using namespace xres;
  static const char* const kNumbers[SYMBOL_COLORS] = {
      "0:",  "1:",  "2:",  "3:",  "4:",  "5:",  "6:",  "7:",  "8:",  "9:",  "10:", "11:", "12:", "13:", "14:", "15:",
      "16:", "17:", "18:", "19:", "20:", "21:", "22:", "23:", "24:", "25:", "26:", "27:", "28:", "29:", "30:", "31:"};
  std::vector<Ctl> c = {Text(16, "Horizontal Size:"), Combo(17).W(100), Text(21, "Vertical Size:"),
                        Combo(22).W(100), GroupBegin(25, "Parameter Colors")};
  for (int k = 0; k < SYMBOL_COLORS; ++k) {
    // A text whose k is not a multiple of 4 joins the row before it, so a new row starts at 0, 4,
    // 8 and so on, giving eight rows of four.
    c.push_back(k % 4 ? Text(30 + k, kNumbers[k]).SameRow() : Text(30 + k, kNumbers[k]));
    // Swatch box 66+k holds colour k; MakeSymbolSwatches fills the boxes starting at id 66.
    c.push_back(Group(66 + k, "Color").Size(60, 44).SameRow());
  }
  c.insert(c.end(), {GroupEnd(), Button(13, "Print Image").Inline(), DefButton(10, "OK"), Button(11, "Cancel"),
                     Button(12, "Delete")});
  return XvtResAddWindow(3221, "Array Lister Settings", c);
}();

// choice and choice2 hold the half-width and half-height of the table area in pixels.
int HalfWidth(const Part& p) { return p.choice; }
int HalfHeight(const Part& p) { return p.choice2; }

void LayoutAt(Part& p, int x, int y) {
  const int X = HalfWidth(p), Y = HalfHeight(p);
  for (int k = 0; k < 8; ++k) {
    // The eight index pins run down the left side, 16 apart, 19 px left of the table area: pin 0
    // is at y-56 and pin 7 at y+56, each 10 px square.
    const int cx = x - X - 19, cy = y - 56 + 16 * k;
    p.pinRect[k] = RCT{cy - 5, cx - 5, cy + 5, cx + 5};
  }
  // The array pin sits centred below the body, 14 to 24 px under the table area.
  p.pinRect[kArrayPin] = RCT{y + Y + 14, x - 5, y + Y + 24, x + 5};
}

RCT BodyAt(const Part& p, int x, int y) {
  const int X = HalfWidth(p), Y = HalfHeight(p);
  // The body is 14 px larger than the table area on each side; with a half-width of 61 it is 150
  // px wide.
  return RCT{y - Y - 14, x - X - 14, y + Y + 14, x + X + 14};
}

// A label of the array, or the fallback ("d0", "p3", ...) when it has none.
void Label(double array, bool dimension, int k, char* buf, int size) {
  buf[0] = 0;
  const bool got = dimension ? ArrayGetDimensionLabel(array, k, buf, size) : ArrayGetParameterLabel(array, k, buf, size);
  // A missing or empty label falls back to the letter and index, e.g. dimension 3 gives "d3".
  if (!got || !buf[0]) PartFormat(buf, size, dimension ? "d%d" : "p%d", k);
}

void HLine(WINDOW win, int x0, int x1, int y) {
  xvt_dwin_draw_set_pos(win, PNT{y, x0});
  xvt_dwin_draw_line(win, PNT{y, x1});
}
void VLine(WINDOW win, int x, int y0, int y1) {
  xvt_dwin_draw_set_pos(win, PNT{y0, x});
  xvt_dwin_draw_line(win, PNT{y1, x});
}

// Draws a text in a colour and returns its width.
int Cell(WINDOW win, int x, int baseline, COLOR colour, const char* text) {
  // Empty text draws nothing and returns 0, so it never widens a column.
  if (!text[0]) return 0;
  xvt_dwin_set_fore_color(win, colour);
  xvt_dwin_draw_text(win, x, baseline, text, -1);
  return xvt_dwin_get_text_width(win, text, -1);
}

void DrawTable(WINDOW win, const Part& p, int wx, int wy) {
  const double array = p.term[kArrayPin].value;
  uint16_t P = 0, D = 0;
  uint32_t n[kMaxDims] = {};
  // An array whose shape cannot be read draws no table.
  if (!ArrayGetShape(array, &P, &D, n, kMaxDims)) return;
  // D is capped at 32 so that the loops below stay inside the fixed buffers.
  if (D > kMaxDims) D = kMaxDims;
  bool any = false;
  for (int d = 0; d < D; ++d) any = any || n[d] != 0;
  // If every dimension has length zero, there are no cells to show.
  if (!any) return;
  const int X = HalfWidth(p), Y = HalfHeight(p);
  int start[kMaxDims] = {};
  // Only dimensions 0 to 7 have index pins; higher ones start at 0. A negative or NaN index gives
  // 0, a large one gives the last index, and the rest truncate: with n[d] = 5, 7.3 gives 4 and 2.9
  // gives 2.
  for (int d = 0; d < D && d < 8; ++d) {
    const double v = p.term[d].value;
    const double last = n[d] > 0 ? static_cast<double>(n[d] - 1) : 0.0;
    const double clamped = v < 0.0 || v != v ? 0.0 : (v > last ? last : v);
    start[d] = static_cast<int>(clamped);
  }
  const int rows = static_cast<int>(n[0]);
  // A one-dimensional array is shown as a single column.
  const int cols = D >= 2 ? static_cast<int>(n[1]) : 1;
  char text[2050], label[64];
  xvt_dwin_set_fore_color(win, kBlack);
  int top = wy - Y + 20;
  // Dimensions from 2 up are fixed at their start indexes and shown as a header line of
  // "label:index" pairs, which moves the table down 20 px.
  if (D > 2) {
    int x = wx - X + 20;
    for (int d = 2; d < D; ++d) {
      Label(array, true, d, label, sizeof label);
      PartFormat(text, sizeof text, "%s:%d", label, start[d]);
      x += Cell(win, x, wy - Y + 20, kBlack, text) + 20;
    }
    HLine(win, wx - X + 20, wx + X, wy - Y + 25);
    top = wy - Y + 40;
  }
  int idx[kMaxDims] = {};
  for (int d = 0; d < D; ++d) idx[d] = start[d];
  int x = wx - X + 20;
  // Column start[1]-1 is the label column, and data columns begin at the start index, so the index
  // pins scroll the table; for one dimension start[1] is 0 and the label column is c = -1.
  for (int c = start[1] - 1; c < cols; ++c) {
    int widest = 0;
    int baseline = top;
    for (int r = start[0] - 1; r < rows; ++r) {
      const bool labelRow = r == start[0] - 1, labelCol = c == start[1] - 1;
      // The label row takes one line; each data row takes one line per parameter, parameter q
      // drawn in colour q % 32.
      for (int q = 0; q < (labelRow ? 1 : P); ++q) {
        const COLOR colour = static_cast<COLOR>(p.colors[q % 32]);
        text[0] = 0;
        if (labelRow && labelCol) {
          // The corner cell shows the label of dimension 0.
          Label(array, true, 0, text, sizeof text);
        } else if (labelCol) {
          Label(array, false, q, label, sizeof label);
          // Row headers read like "p0:3", one per parameter of row 3.
          PartFormat(text, sizeof text, "%s:%d", label, r);
        } else if (labelRow) {
          if (D >= 2) {
            Label(array, true, 1, label, sizeof label);
            PartFormat(text, sizeof text, "%s:%d", label, c);
          }
        } else {
          idx[0] = r;
          if (D >= 2) idx[1] = c;
          // idx keeps each dimension above 1 at its start index, so only rows and columns change
          // across the table.
          ArrayListerFormat(array, idx, 0, q, text, sizeof text);
        }
        const int w = Cell(win, x, baseline, colour, text);
        if (w > widest) widest = w;
        // Each line is 20 px below the one before it.
        baseline += 20;
      }
      xvt_dwin_set_fore_color(win, kBlack);
      HLine(win, wx - X + 20, wx + X, baseline - 15);
      if (labelRow) {
        // A second rule 2 px lower sets the label row off from the data.
        baseline += 2;
        HLine(win, wx - X + 20, wx + X, baseline - 15);
      }
      // Rows stop once the baseline passes the bottom of the table area; the clip set by the
      // caller trims the last partial row.
      if (baseline > wy + Y) break;
    }
    // Each column is as wide as its widest text, with 5 px on each side of its rule.
    x += widest + 5;
    VLine(win, x, top - 15, wy + Y);
    if (c == start[1] - 1) {
      x += 2;
      VLine(win, x, top - 15, wy + Y);
    }
    x += 5;
    // Columns stop once x passes the right edge of the table area.
    if (x > wx + X) break;
  }
}

// Holds the values the dialog edits, with the button that closed it in result.
struct ListerDialog {
  int X, Y;
  int32_t colours[32];
  int result;
};

}  // namespace

int ArrayListerCreateNamed(WINDOW win, const char* name, short) {
  const int n = PartAppend(win, ARRAYLISTER_TYPE, name);
  if (n < 0) return -1;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[n];
  // A new part is placed 100 px right of and 150 px below the current scroll position.
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  ReadSymbolColors("ARRAYLISTER_SYMBOL_COLOR", p.colors);
  // All nine terminals, the array pin included, are set as inputs starting at 0.0.
  p.terminalCount = 9;
  p.inputCount = 9;
  // The half sizes come from the settings, defaulting to 61 px.
  p.choice = SettingsGetInt("ARRAYLISTER_X_SIZE", 61);
  p.choice2 = SettingsGetInt("ARRAYLISTER_Y_SIZE", 61);
  for (int k = 0; k <= kArrayPin; ++k) {
    p.term[k].isInput = 1;
    p.term[k].value = 0.0;
  }
  PartFinishCreate(win);
  return n;
}

void ArrayListerCreate(WINDOW win, int) { ArrayListerCreateNamed(win, "Array Lister ", 1); }

void ArrayListerLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  if (Part* p = PartAt(win, i, &x, &y)) LayoutAt(*p, x, y);
}

void ArrayListerDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* pp = PartAt(win, i, &x, &y);
  if (!pp) return;
  Part& p = *pp;
  // A zero size is replaced by 61, so the body never collapses to its margins.
  if (p.choice == 0) p.choice = 61;
  if (p.choice2 == 0) p.choice2 = 61;
  const int X = HalfWidth(p), Y = HalfHeight(p);
  p.bodyRect = BodyAt(p, x, y);
  // The bounds reach 11 px beyond the body to the left and below, so they cover the index pins
  // (left edge 10 px out) and the array pin (bottom 10 px below).
  p.boundsRect = RCT{p.bodyRect.top - 1, p.bodyRect.left - 11, p.bodyRect.bottom + 11, p.bodyRect.right + 1};
  if (!PartBeginDraw(win, &p, clip)) return;
  LayoutAt(p, x, y);
  const int pen = PartPenWidth(p);
  PartSetTools(win, pen, PaperColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  PartSetPenWidth(win, 1);
  const double array = p.term[kArrayPin].value;
  const bool shown = p.hasValue && IsArray(array);
  if (shown) {
    // The table is clipped to 4 px outside its area, inside the 14 px margin of the rounded body.
    const RCT tableClip{y - Y - 4, x - X - 4, y + Y + 4, x + X + 4};
    xvt_dwin_set_clip(win, &tableClip);
    DrawTable(win, p, x, y);
    xvt_dwin_set_clip(win, nullptr);
  }
  PartSetTools(win, 1, TerminalColor);
  uint16_t P = 0, D = 0;
  uint32_t sizes[kMaxDims] = {};
  // Without a shown array D is 0, so every index pin is labelled "n/a".
  if (!shown || !ArrayGetShape(array, &P, &D, sizes, kMaxDims)) D = 0;
  for (int k = 0; k < 8; ++k) {
    xvt_dwin_draw_oval(win, &p.pinRect[k]);
    char label[16];
    // Only pins for dimensions the array has are labelled "d0" to "d7"; the rest read "n/a".
    PartFormat(label, sizeof label, k < D ? "d%d" : "n/a", k);
    xvt_dwin_set_fore_color(win, kBlack);
    xvt_dwin_draw_text(win, p.pinRect[k].right + 5, p.pinRect[k].bottom, label, -1);
  }
  PartSetTools(win, pen, TerminalColor);
  DrawOutputTerminal(win, &p.pinRect[kArrayPin], p.hasValue != 0);
  PartRestoreTools(win);
}

void ArrayListerOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  const RCT body = BodyAt(*p, x, y);
  xvt_dwin_draw_roundrect(win, &body, 21, 21);
  LayoutAt(*p, x, y);
  DrawOutputTerminal(win, &p->pinRect[kArrayPin], false);
  for (int k = 0; k < 8; ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

int ArrayListerHitTest(WINDOW win, int i, PNT where) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return 0;
  const RCT body = BodyAt(*p, x, y);
  return xvt_rect_has_point(&body, where) ? 1 : 0;
}

int32_t ArrayListerDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<ListerDialog*>(xvt_vobj_get_data(dlg));
  if (!r || DialogRefusesNumbers(dlg, ev, kOk, {{17, true}, {22, true}})) return 0;
  int end = ModuleDialogEnding(dlg, ev, kOk, kCancel);
  if (ev->type == E_CREATE) {
    FillSizeCombo(xvt_win_get_ctl(dlg, 17), r->X);
    FillSizeCombo(xvt_win_get_ctl(dlg, 22), r->Y);
    MakeSymbolSwatches(dlg, 66, r->colours);
  } else if (ev->type == E_CONTROL) {
    switch (ev->v.ctl.id) {
      // Any of the four buttons closes the dialog, and its id becomes the result.
      case kOk: case kCancel: case kDelete: case kPrint: end = ev->v.ctl.id; break;
      case 17: r->X = ReadSizeCombo(xvt_win_get_ctl(dlg, 17), r->X); break;
      case 22: r->Y = ReadSizeCombo(xvt_win_get_ctl(dlg, 22), r->Y); break;
      default: break;
    }
  }
  ModuleDialogEnd(dlg, &r->result, end);
  return 0;
}

int ArrayListerDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  // The dialog works on a copy; result starts at kCancel, so a close by any other path changes
  // nothing.
  ListerDialog r{p->choice, p->choice2, {}, kCancel};
  std::memcpy(r.colours, p->colors, sizeof r.colours);
  // The switch below reads r.result, so it relies on the handler having filled r when this call
  // returns.
  xvt_win_create_res(3221, xvt_app_task_window(), EM_ALL, ArrayListerDialogHandler, &r);
  switch (r.result) {
    case kOk:
      WriteSymbolColors("ARRAYLISTER_SYMBOL_COLOR", r.colours);
      SettingsSetInt("ARRAYLISTER_X_SIZE", r.X);
      SettingsSetInt("ARRAYLISTER_Y_SIZE", r.Y);
      SettingsSave();
      // The part is erased at its old size before the sizes change, and it is looked up again
      // after ErasePart before the new values are written.
      ErasePart(win, i);
      p = PartOfWindow(win, i);
      std::memcpy(p->colors, r.colours, sizeof r.colours);
      p->choice = r.X;
      p->choice2 = r.Y;
      DrawPart(win, i, nullptr);
      return 1;
    // Delete returns 1 like OK; Print and Cancel return 0.
    case kDelete: DeletePart(win, i); return 1;
    case kPrint: PrintPart(win, i); return 0;
    default: return 0;
  }
}

// Reads the inputs and asks for a redraw; drives nothing.
void ArrayListerPropagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  // hasValue is set on every call, even without a window, so the next draw shows the table.
  p.hasValue = 1;
  if (!win) return;
  // Index pins are read only when the array has a value, and an undriven index pin falls back to
  // 0.
  if (GetInputValue(parts, i, kArrayPin))
    for (int k = 0; k < 8; ++k)
      if (!GetInputValue(parts, i, k)) p.term[k].value = 0.0;
  // Nothing is drawn here; the area is invalidated and the table is drawn again by
  // ArrayListerDraw.
  xvt_dwin_invalidate_rect(win, &p.boundsRect);
}

const PartClass& ArrayListerClass() {
  static const PartClass c = [] {
    PartClass k = ModuleClass(ModuleRow{.type = ARRAYLISTER_TYPE}, ArrayListerDraw, ArrayListerLayout,
                              ArrayListerDialog, ArrayListerOutline, ArrayListerCreate, ArrayListerHitTest,
                              ArrayListerPropagate);
    k.ResetInit = nullptr;  // keeps no arrays
    k.sourceEval = SourceEval::Auto;
    return k;
  }();
  return c;
}
