/*
 * Pure geometry functions turn rectangles, points and slider values into point lists, cell
 * rectangles and hit tests, and most Draw functions pass their results to the toolkit's drawing
 * calls. PNT values are built vertical first, RCT values as top, left, bottom, right. Rotated,
 * arrow-wing and slider coordinates pass through TruncToInt, so out-of-range doubles are bounded
 * instead of overflowing an int.
 */
#include <cmath>

#include "support/body_draw.h"

#include "toolkit/xvt.h"

// A negative n shrinks the rectangle by that amount on every side.
void InflateRect(RCT* r, int n) {
  r->top -= n;
  r->left -= n;
  r->bottom += n;
  r->right += n;
}

// A 12 by 12 box whose bottom-left corner is at (x, y), so y is also the baseline DrawCheckBox
// gives its label.
void SmallButtonRect(int x, int y, RCT* r) {
  r->top = y - 12;
  r->left = x;
  r->bottom = y;
  r->right = x + 12;
}

// Inside means p.v lies within half of y, where half = (x + 30 - p.h) / 2 narrows as p.h grows:
// for x = 0 and y = 50, p.h = 10 allows p.v 40..60, and at p.h = x + 30 only p.v = y is inside.
bool OutsideTriangle(int x, int y, PNT p) {
  const int half = (x + 30 - p.h) / 2;
  return p.v < y - half || p.v > y + half;
}

// Squares are taken in double so large offsets cannot overflow; a point exactly on the circle
// counts as inside.
bool OutsideRadius(int x, int y, int r, PNT p) {
  const double dx = static_cast<double>(p.h) - x;
  const double dy = static_cast<double>(p.v) - y;
  return dx * dx + dy * dy > static_cast<double>(r) * r;
}

// The tip lies 3 pixels beyond the bottom (side 0), right (1), top (2) or, for any other value,
// left edge; the 20-pixel base sits 9 pixels inside that edge, and the fourth point repeats the
// tip to close the outline.
void SideTrianglePoints(const RCT* r, int side, PNT out[4]) {
  const int cx = (r->left + r->right) / 2;
  const int cy = (r->top + r->bottom) / 2;
  switch (side) {
    case 0:
      out[0] = {r->bottom + 3, cx};
      out[1] = {r->bottom - 9, cx - 10};
      out[2] = {r->bottom - 9, cx + 10};
      break;
    case 1:
      out[0] = {cy, r->right + 3};
      out[1] = {cy - 10, r->right - 9};
      out[2] = {cy + 10, r->right - 9};
      break;
    case 2:
      out[0] = {r->top - 3, cx};
      out[1] = {r->top + 9, cx - 10};
      out[2] = {r->top + 9, cx + 10};
      break;
    default:
      out[0] = {cy, r->left - 3};
      out[1] = {cy - 10, r->left + 9};
      out[2] = {cy + 10, r->left + 9};
      break;
  }
  out[3] = out[0];
}

bool SegmentBarCellRect(const RCT* r, int cells, int k, RCT* cell) {
  if (cells <= 0) return false;
  // A bar at least as wide as tall is split left to right, otherwise bottom to top, both inside a
  // 3-pixel inset.
  if (r->right - r->left >= r->bottom - r->top) {
    const int span = (r->right - 3) - (r->left + 3);
    // For left 0, right 106 and 10 cells the span is 100 and the step 9.9, so cell 2 runs from 3 +
    // 19.8 = 22 to 22 + 9 + 1 = 32, where cell 3 begins.
    const double step = (span - 1) / static_cast<double>(cells);
    const int start = static_cast<int>(r->left + 3 + k * step);
    *cell = RCT{r->top + 3, start, r->bottom - 3, start + static_cast<int>(step) + 1};
    return cell->right > cell->left && cell->bottom > cell->top;
  }
  const int span = (r->bottom - 3) - (r->top + 3);
  const double step = (span - 1) / static_cast<double>(cells);
  const int bottom = static_cast<int>(r->bottom - 3 - k * step);
  *cell = RCT{bottom - (static_cast<int>(step) + 1), r->left + 3, bottom, r->right - 3};
  return cell->right > cell->left && cell->bottom > cell->top;
}

bool SegmentBarCellLit(int level, int cells, int mode, int k) {
  // Level is clamped to 0..cells; mode 1 lights only cell lit - 1 (level 3 lights cell 2 alone),
  // any other mode lights cells 0..lit - 1.
  const int lit = level < 0 ? 0 : (level > cells ? cells : level);
  if (mode == 1) return lit > 0 && k == lit - 1;
  return k < lit;
}

namespace {
void ClampSlider(Slider* s) {
  if (s->value > s->maximum) s->value = s->maximum;
  if (s->value < s->minimum) s->value = s->minimum;
}

bool SliderVertical(const Slider* s) {
  // The knob's 8 pixels are taken off both extents; a square track counts as vertical.
  return (s->track.bottom - s->track.top - 8) >= (s->track.right - s->track.left - 8);
}

// NaN becomes 0 and values past a billion are capped, so the cast to int stays in range.
int TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v > 1e9) return 1000000000;
  if (v < -1e9) return -1000000000;
  return static_cast<int>(v);
}
}  // namespace

void SliderKnobRect(Slider* s, RCT* knob) {
  ClampSlider(s);
  const RCT& t = s->track;
  // A zero range puts the knob at the start. With a vertical track from 0 to 108, range 0..10 and
  // value 5, the fraction is 0.5 and the knob spans 51..59.
  const double range = s->maximum - s->minimum;
  const double fraction = range != 0.0 ? (s->value - s->minimum) / range : 0.0;
  if (SliderVertical(s)) {
    const int top = t.top + 1 + TruncToInt(fraction * (t.bottom - t.top - 8));
    const int centre = (t.left + t.right) / 2;
    *knob = RCT{top, centre - 4, top + 8, centre + 4};
  } else {
    const int left = t.left + 1 + TruncToInt(fraction * (t.right - t.left - 8));
    const int centre = (t.top + t.bottom) / 2;
    *knob = RCT{centre - 4, left, centre + 4, left + 8};
  }
}

void SliderSetFromPoint(Slider* s, PNT p) {
  const RCT& t = s->track;
  const bool vertical = SliderVertical(s);
  const int offset = vertical ? p.v - t.top : p.h - t.left;
  const int length = vertical ? t.bottom - t.top : t.right - t.left;
  // Inverts SliderKnobRect, with offset - 5 measured to the knob's centre: a click at 55 on the
  // track above gives 50 * 10 / 100 = 5. A track exactly 8 long would divide by zero, so it only
  // clamps.
  if (length != 8)
    s->value = s->minimum + (offset - 5) * (s->maximum - s->minimum) / (length - 8);
  ClampSlider(s);
}

void TransformPolygon(const PNT* src, PNT* dst, int n, int ch, int cv, double dx, double dy,
                      double len) {
  if (len == 0.0) {
    for (int i = 0; i < n; ++i) dst[i] = src[i];
    return;
  }
  // dx / len and dy / len act as cosine and sine of the turn about (ch, cv); the added 0.5 rounds
  // positive results before truncation.
  const double c = dx / len, s = dy / len;
  for (int i = 0; i < n; ++i) {
    const double h = src[i].h - ch, v = src[i].v - cv;
    const int nh = ch + TruncToInt(c * h - s * v + 0.5);
    const int nv = cv + TruncToInt(s * h + c * v + 0.5);
    dst[i].h = nh;
    dst[i].v = nv;
  }
}

namespace {
void RotateAboutCentre(const RCT* r, double angle, const PNT* src, PNT* dst, int n) {
  const double dx = std::cos(angle), dy = std::sin(angle);
  TransformPolygon(src, dst, n, (r->left + r->right) / 2, (r->top + r->bottom) / 2, dx, dy,
                   std::sqrt(dx * dx + dy * dy));
}
}  // namespace

void RotatedRoundRectPoints(const RCT* r, double angle, int ow, int oh, PNT out[9]) {
  // An octagon with corners cut ow pixels across and oh pixels down, starting and ending at the
  // same bottom-edge point so the polygon closes.
  const PNT pts[9] = {{r->bottom, r->left + ow},  {r->bottom - oh, r->left},
                      {r->top + oh, r->left},     {r->top, r->left + ow},
                      {r->top, r->right - ow},    {r->top + oh, r->right},
                      {r->bottom - oh, r->right}, {r->bottom, r->right - ow},
                      {r->bottom, r->left + ow}};
  RotateAboutCentre(r, angle, pts, out, 9);
}

void ArrowHeadPoints(int dh, int dv, PNT from, PNT to, PNT out[4]) {
  const double sh = from.h + dh, sv = from.v + dv;
  const double th = to.h + dh, tv = to.v + dv;
  const double len = std::sqrt((th - sh) * (th - sh) + (tv - sv) * (tv - sv));
  // The base of the head lies 5 pixels back from the tip along the line (f = 5 / len, at most 1),
  // or halfway for a line of length 1 or less.
  double f = 0.5;
  if (len > 1.0) {
    f = 5.0 / len;
    if (f > 1.0) f = 1.0;
    if (f < 0.0) f = 0.0;
  }
  const double bh = th * (1.0 - f) + sh * f;
  const double bv = tv * (1.0 - f) + sv * f;
  // The wings sit either side of the base at a third of the base-to-tip vector turned square to
  // the line: from (0, 0) to (20, 0) the base is at h = 15 and the wings at v = -1 and 1 after
  // truncation.
  const double ddh = (th - bh) / 3.0, ddv = (tv - bv) / 3.0;
  const PNT tip{static_cast<int>(tv), static_cast<int>(th)};
  out[0] = tip;
  out[1] = PNT{TruncToInt(bv - ddh), TruncToInt(bh + ddv)};
  out[2] = PNT{TruncToInt(bv + ddh), TruncToInt(bh - ddv)};
  out[3] = tip;
}

namespace {
void LineTo(WINDOW win, PNT from, PNT to) {
  xvt_dwin_draw_set_pos(win, from);
  xvt_dwin_draw_line(win, to);
}
}  // namespace

void DrawSideTriangle(WINDOW win, const RCT* r, int side) {
  // SideTrianglePoints takes any other side as the left one; here sides outside 0..3 draw nothing.
  if (side < 0 || side > 3) return;
  PNT pts[4];
  SideTrianglePoints(r, side, pts);
  xvt_dwin_draw_polygon(win, pts, 4);
}

void DrawBevelButton(WINDOW win, const RCT* r, bool thick, bool pressed) {
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  // A pressed button keeps the default brush and draws its frame in white; an unpressed one gets a
  // light gray fill. The bevel lines after it are always 1 pixel wide.
  ct.pen.width = static_cast<int16_t>(thick ? 3 : 1);
  if (!pressed)
    ct.brush.color = COLOR_LTGRAY;
  else
    ct.pen.color = COLOR_WHITE;
  xvt_dwin_set_draw_ctools(win, &ct);
  xvt_dwin_draw_rect(win, r);

  CPEN pen = ct.pen;
  pen.width = 1;
  const COLOR light = 0x00DDDDDD;
  const PNT outer[3] = {{r->top, r->right - 2}, {r->top, r->left}, {r->bottom - 1, r->left}};
  const PNT inner[3] = {
      {r->top + 1, r->right - 3}, {r->top + 1, r->left + 1}, {r->bottom - 2, r->left + 1}};
  const PNT shade[3] = {
      {r->top + 1, r->right - 2}, {r->bottom - 2, r->right - 2}, {r->bottom - 2, r->left}};
  // Bright top-left and dark bottom-right edges read as raised; pressed swaps them so the button
  // looks sunk.
  pen.color = pressed ? COLOR_BLACK : COLOR_WHITE;
  xvt_dwin_set_cpen(win, &pen);
  xvt_dwin_draw_polyline(win, outer, 3);
  pen.color = pressed ? COLOR_GRAY : light;
  xvt_dwin_set_cpen(win, &pen);
  xvt_dwin_draw_polyline(win, inner, 3);
  pen.color = pressed ? light : COLOR_GRAY;
  xvt_dwin_set_cpen(win, &pen);
  xvt_dwin_draw_polyline(win, shade, 3);
}

void DrawSegmentBar(WINDOW win, const RCT* r, int level, int cells, int mode) {
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.brush.color = COLOR_GRAY;
  xvt_dwin_set_draw_ctools(win, &ct);
  xvt_dwin_draw_rect(win, r);
  RCT cell;
  // When cell 0 has no room, only the gray background is drawn.
  if (!SegmentBarCellRect(r, cells, 0, &cell)) return;
  CBRUSH brush = ct.brush;
  for (int k = 0; k < cells; ++k) {
    SegmentBarCellRect(r, cells, k, &cell);
    brush.color = SegmentBarCellLit(level, cells, mode, k) ? COLOR_GREEN : COLOR_GRAY;
    xvt_dwin_set_cbrush(win, &brush);
    xvt_dwin_draw_rect(win, &cell);
  }
}

void DrawCheckBox(WINDOW win, int x, int y, const char* label, bool checked) {
  RCT box;
  SmallButtonRect(x, y, &box);
  xvt_dwin_draw_rect(win, &box);
  if (checked) {
    LineTo(win, PNT{box.top, box.left}, PNT{box.bottom, box.right});
    LineTo(win, PNT{box.top, box.right - 1}, PNT{box.bottom, box.left - 1});
  }
  if (label != nullptr) xvt_dwin_draw_text(win, x + 16, y, label, -1);
}

void DrawSlider(WINDOW win, Slider* s) {
  xvt_dwin_draw_roundrect(win, &s->track, 9, 9);
  RCT knob;
  SliderKnobRect(s, &knob);
  DRAW_CTOOLS saved;
  // The caller's drawing tools are restored after the white knob, so drawing a slider leaves them
  // unchanged.
  xvt_dwin_get_draw_ctools(win, &saved);
  DRAW_CTOOLS ct = saved;
  ct.brush.pat = PAT_SOLID;
  ct.brush.color = COLOR_WHITE;
  xvt_dwin_set_draw_ctools(win, &ct);
  xvt_dwin_draw_oval(win, &knob);
  xvt_dwin_set_draw_ctools(win, &saved);
}

void DrawRotatedRoundRect(WINDOW win, const RCT* r, double angle, int ow, int oh) {
  if (angle == 0.0) {
    xvt_dwin_draw_roundrect(win, r, ow, oh);
    return;
  }
  PNT pts[9];
  RotatedRoundRectPoints(r, angle, ow, oh, pts);
  xvt_dwin_draw_polygon(win, pts, 9);
}

void DrawArrowHead(WINDOW win, int dh, int dv, PNT from, PNT to) {
  PNT pts[4];
  ArrowHeadPoints(dh, dv, from, to, pts);
  xvt_dwin_draw_set_pos(win, pts[0]);
  for (int i = 1; i < 4; ++i) xvt_dwin_draw_line(win, pts[i]);
}
