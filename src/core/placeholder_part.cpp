// The placeholder behaviour of a type whose family is not built yet: a
// circuit naming it still loads, the part shows as a plain box labelled with
// its type symbol and its terminals where the flags put them (inputs left,
// outputs right, others below), is saved back unchanged and propagates
// nothing.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/dispatch.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "support/part_symbols.h"
#include "toolkit/xvt.h"

namespace {

// Each terminal is a 10-pixel square, and terminals on one side are 14 apart, leaving a 4-pixel
// gap.
constexpr int kPinSize = 10;
constexpr int kPinPitch = 14;

// Null for a window without a workspace, a workspace without parts, or an index out of range;
// every callback checks it before touching the record.
Part* PartOf(WINDOW win, int i) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || !ws->parts || i < 0 || i >= ws->partCount) return nullptr;
  return &ws->parts[i];
}

// An unknown type, which gives a null or empty symbol, shows as "?".
const char* LabelOf(const Part& p) {
  const char* s = PartTypeSymbol(p.type);
  return s && *s ? s : "?";
}

// Body and terminal rectangles in window coordinates.
void LayoutBody(WINDOW win, Part& p) {
  Workspace* ws = WorkspaceOfWindow(win);
  // The body is centred on the part's first point, shifted by the workspace's scroll; without a
  // workspace there is no shift.
  const int x = p.x[0] - (ws ? ws->hScroll : 0);
  const int y = p.y[0] - (ws ? ws->vScroll : 0);
  // The clamp keeps both loops within term and pinRect whatever count the record holds.
  const int limit = std::clamp(p.terminalCount, 0, MAX_TERMINALS);
  int inputs = 0, outputs = 0, others = 0;
  for (int k = 0; k < limit; ++k) {
    if (p.term[k].isInput)
      ++inputs;
    else if (p.term[k].isOutput)
      ++outputs;
    else
      ++others;
  }
  const char* label = LabelOf(p);
  // Without a window the text width is estimated at 8 pixels a character.
  const int textWidth = win ? xvt_dwin_get_text_width(win, label, -1) : 8 * static_cast<int>(std::strlen(label));
  // Example: a 30-pixel label needs 42, and three bottom terminals need 3*14+8 = 50, so the width
  // is 50.
  const int width = std::max({40, textWidth + 12, others * kPinPitch + 8});
  // Example: two inputs and three outputs give max(24, 3*14+6) = 48.
  const int height = std::max(24, std::max(inputs, outputs) * kPinPitch + 6);
  // The braces are top, left, bottom, right. Example: width 50 at x 100 gives left 75 and right
  // 125.
  RCT body{y - height / 2, x - width / 2, y - height / 2 + height, x - width / 2 + width};
  p.bodyRect = body;
  int in = 0, out = 0, other = 0;
  for (int k = 0; k < limit; ++k) {
    RCT& r = p.pinRect[k];
    if (p.term[k].isInput) {
      // Inputs run down outside the left edge from 4 below the top; the second input's square
      // starts at top+18.
      const int top = body.top + 4 + in++ * kPinPitch;
      r = RCT{top, body.left - kPinSize, top + kPinSize, body.left};
    } else if (p.term[k].isOutput) {
      const int top = body.top + 4 + out++ * kPinPitch;
      r = RCT{top, body.right, top + kPinSize, body.right + kPinSize};
    } else {
      // Terminals that are neither input nor output run along the bottom edge, hanging below it.
      const int left = body.left + 4 + other++ * kPinPitch;
      r = RCT{body.bottom, left, body.bottom + kPinSize, left + kPinSize};
    }
  }
  // Bounds cover the body, the terminal squares on each side and below, and a 3-pixel margin.
  p.boundsRect = RCT{body.top - 3, body.left - kPinSize - 3, body.bottom + kPinSize + 3,
                     body.right + kPinSize + 3};
}

void PlaceholderLayout(WINDOW win, int i) {
  if (Part* p = PartOf(win, i)) LayoutBody(win, *p);
}

// The part is laid out again first, so its rectangles follow the current scroll before the clip
// test.
void PlaceholderDraw(WINDOW win, int i, const RCT* clip) {
  Part* p = PartOf(win, i);
  if (!p) return;
  LayoutBody(win, *p);
  if (clip) {
    const RCT& b = p->boundsRect;
    if (b.right <= clip->left || b.left >= clip->right || b.bottom <= clip->top || b.top >= clip->bottom) return;
  }
  DRAW_CTOOLS saved;
  // The caller's pen and brush are saved here and restored at the end.
  xvt_dwin_get_draw_ctools(win, &saved);
  CPEN pen;
  // The outline is drawn 3 wide when selected and bandMark differ.
  pen.width = p->selected != p->bandMark ? 3 : 1;
  CBRUSH brush;
  brush.color = COLOR_LTGRAY;
  xvt_dwin_set_cpen(win, &pen);
  xvt_dwin_set_cbrush(win, &brush);
  xvt_dwin_draw_rect(win, &p->bodyRect);
  const char* label = LabelOf(*p);
  const int w = xvt_dwin_get_text_width(win, label, -1);
  xvt_dwin_draw_text(win, (p->bodyRect.left + p->bodyRect.right - w) / 2,
                     (p->bodyRect.top + p->bodyRect.bottom) / 2 + 4, label, -1);
  pen.width = 1;
  xvt_dwin_set_cpen(win, &pen);
  const int limit = std::clamp(p->terminalCount, 0, MAX_TERMINALS);
  for (int k = 0; k < limit; ++k) {
    // Output terminals are green once the part holds a value; all others are white.
    brush.color = p->term[k].isOutput && p->hasValue ? COLOR_GREEN : COLOR_WHITE;
    xvt_dwin_set_cbrush(win, &brush);
    xvt_dwin_draw_rect(win, &p->pinRect[k]);
  }
  xvt_dwin_set_draw_ctools(win, &saved);
}

void PlaceholderOutline(WINDOW win, int i) {
  Part* p = PartOf(win, i);
  if (!p) return;
  LayoutBody(win, *p);
  xvt_dwin_draw_rect(win, &p->bodyRect);
}

int PlaceholderHitTest(WINDOW win, int i, PNT pt) {
  Part* p = PartOf(win, i);
  // Only the body counts, as placed by the last layout; the terminal squares are not hit.
  return p && xvt_rect_has_point(&p->bodyRect, pt) ? 1 : 0;
}

void PlaceholderDescribe(WINDOW win, int i, int, PNT, char* buf, int size) {
  Part* p = PartOf(win, i);
  if (!p || !buf || size <= 0) return;
  // snprintf truncates to size, giving "index) symbol".
  std::snprintf(buf, static_cast<size_t>(size), "%d) %s", i, LabelOf(*p));
}

PartClass MakePlaceholder() {
  PartClass c;
  c.Draw = PlaceholderDraw;
  c.Layout = PlaceholderLayout;
  c.Outline = PlaceholderOutline;
  c.HitTest = PlaceholderHitTest;
  c.Describe = PlaceholderDescribe;
  c.Built = 0;
  return c;
}

}  // namespace

// A function-local static made on the first call, so every caller shares one class object.
const PartClass& PlaceholderPartClass() {
  static const PartClass placeholder = MakePlaceholder();
  return placeholder;
}
