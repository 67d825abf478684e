// The Array Plotter's pictures with frames of their own: colour patches,
// the musical score, the box of three-dimensional arrays and contour lines.
#include <cmath>
#include <cstdlib>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "parts/arraymath/array_plotter.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/numeric_helpers.h"

namespace {

// Pen colour of the staff lines that ArrayPlotterScore draws.
constexpr COLOR kStaffGrey = 0x09808080;

// Builds a point from x and y; the braces list y before x to match the field order of PNT, so
// callers can write Pt(x, y).
PNT Pt(int x, int y) { return PNT{static_cast<int16_t>(y), static_cast<int16_t>(x)}; }

// Starts from the application's default drawing tools, sets only the pen width, pen colour and a
// solid brush colour, and installs them on the window; every later draw call on that window uses
// them until the next call here.
void Tools(const PlotView& v, int width, COLOR pen, COLOR brush) {
  DRAW_CTOOLS t;
  xvt_app_get_default_ctools(&t);
  t.pen.width = static_cast<int16_t>(width);
  t.pen.color = pen;
  t.brush.pat = PAT_SOLID;
  t.brush.color = brush;
  xvt_dwin_set_draw_ctools(v.win, &t);
}

// Paints the whole clip rectangle in the paper colour, with a width-0 pen of the same colour, so
// nothing from an earlier picture shows through.
void Paper(const PlotView& v) {
  Tools(v, 0, PaperColor, PaperColor);
  xvt_dwin_draw_rect(v.win, &v.clip);
}

// lo == lo and hi == hi fail for NaN, lo != hi rejects an empty span, and the 1e300 bound rejects
// infinite spans; for example, Showable(0, 0) is false, and so is any range with a NaN end.
bool Showable(double lo, double hi) { return lo == lo && hi == hi && lo != hi && std::fabs(hi - lo) <= 1e300; }

// A zero x or y scale factor is stored as 1.0, so the PS_SX and PS_SY slots written here are never
// zero.
void StoreScale(PlotView& v, double sx, double xmin, double xmax, double sy, double ymin, double ymax) {
  v.S(PS_SX) = sx == 0.0 ? 1.0 : sx;
  v.S(PS_XMIN) = xmin;
  v.S(PS_XMAX) = xmax;
  v.S(PS_SY) = sy == 0.0 ? 1.0 : sy;
  v.S(PS_YMIN) = ymin;
  v.S(PS_YMAX) = ymax;
}

// Minor then major values 0, step, ... up to last (when at most 1000 steps).
template <class Line>
bool ZeroPasses(const PlotView& v, double span, double last, Line line) {
  double small = 0, large = 0;
  AxisTickSteps(span, &small, &large);
  // !(small > 0) also catches a NaN step; more than 1000 minor steps up to last makes the grid too
  // dense, so nothing is drawn and the caller sees false.
  if (!(small > 0) || last / small > 1000) return false;
  double step = small;
  for (int pass = 0; pass < 2; ++pass) {
    int count = 0;
    // Because of count, each pass stops after at most 1002 lines, whatever the rounding of x.
    // Lines are passed step == large as major, so if the minor and major steps are equal, both
    // passes report major lines.
    for (double x = 0; x <= last && count <= 1001; x += step, ++count) line(x, step, step == large);
    step = large;
    // Runs after each pass, so the second pass draws with the major-grid pen, and that pen is
    // still set when the function returns.
    Tools(v, 1, MajorGridColor, COLOR_WHITE);
  }
  return true;
}

}  // namespace

void ArrayPlotterPatches(PlotView& v) {
  if (!v.N0) {
    return;
  }
  // For example, W = 100 and N0 = 50 give sx = 4 pixels per element, and H = 80 with P = 4 gives
  // sy = -40, so parameter 0 sits at the bottom and higher parameters rise.
  const double sx = 2.0 * v.W / v.N0, sy = v.P ? -2.0 * v.H / v.P : 1.0;
  StoreScale(v, sx, 0, v.N0, sy, 0, v.P);
  WINDOW win = v.win;
  char text[64], label[64];
  // The grid and its labels need both ranges to be showable; the patches further down are drawn
  // either way.
  if (Showable(0, v.N0) && Showable(0, v.P)) {
    Paper(v);
    Tools(v, 1, MinorGridColor, COLOR_WHITE);
    // Each row line passes through the middle of a patch row. With sy = -40 and H = 80, row 0
    // gives py = -20 + 80 = 60, halfway between its edges at 80 and 40.
    const bool rows = ZeroPasses(v, v.P, v.P, [&](double r, double step, bool major) {
      const int py = PlotTrunc((r + 0.5) * v.S(PS_SY)) + v.H;
      if (py < -v.H || py > v.H) return;
      PlotLine(win, v.wx - v.W, v.wy + py, v.wx + v.W, v.wy + py);
      if (!v.p->direction || !major) return;
      // A label names the parameter of a row: a major step below one (up to
      // four parameters) would name the same row again at every fraction.
      if (std::fabs(r - std::nearbyint(r)) >= step / 100) return;
      // Row 0 is tested within a hundredth of a step so that rounding in the accumulated r still
      // finds it. Other rows fall back to a one-based name: for r = 2 the label is "p:3".
      if (r > -step / 100 && r < step / 100) {
        if (!ArrayGetParameterLabel(v.value, 0, label, sizeof label) || !label[0]) PartFormat(label, sizeof label, "P:1");
      } else if (!ArrayGetParameterLabel(v.value, PlotTrunc(r), label, sizeof label) || !label[0]) {
        PartFormat(label, sizeof label, "p:%d", PlotTrunc(r + 1.0));
      }
      xvt_dwin_draw_text(win, v.wx + v.W + 4, v.wy + py + 6, label, -1);
    });
    // Column ticks are drawn only if the row pass was drawn, so a grid too dense in rows also gets
    // no ticks.
    if (rows) {
      Tools(v, 0, MinorGridColor, COLOR_WHITE);
      double small = 0, large = 0;
      AxisTickSteps(v.N0, &small, &large);
      // counter starts at 1, so the first major tick gets a label; after that, every-th major tick
      // does. counter only drops when labels are on and the tick is major, because || stops at the
      // first true test.
      const int every = PlotLabelEvery(win, v.N0, 0, 0, large, sx);
      int counter = 1;
      ZeroPasses(v, v.N0, v.N0, [&](double e, double step, bool major) {
        // Ticks sit under the middle of each column and hang 4 pixels below the bottom edge.
        const int px = PlotTrunc((e + 0.5) * sx) - v.W;
        PlotLine(win, v.wx + px, v.wy + v.H, v.wx + px, v.wy + v.H + 4);
        if (!v.p->stabilizer || !major || --counter >= 1) return;
        counter = every;
        PlotLabelText(e, step, text, sizeof text);
        const int w = xvt_dwin_get_text_width(win, text, -1);
        // The label is centred under its tick and skipped if its left end would fall left of the
        // clip rectangle.
        if (v.wx + px - w / 2 >= v.clip.left) xvt_dwin_draw_text(win, v.wx + px - w / 2, v.wy + v.H + 22, text, -1);
      });
    }
  }
  // The patches are drawn after the grid, so a filled cell covers the grid lines inside it, while
  // a cell with NOVALUE leaves them showing.
  const double ssy = v.S(PS_SY);
  const int n = ArrayElementCountAt(v.table);
  for (int q = 0; q < v.P; ++q)
    for (int e = 0; e < n; ++e) {
      const double c = PlotCell(v, e, q);
      if (c == NOVALUE) continue;
      // Negative values take the colours from the top down.
      const COLOR colour = PlotSymbolColor(v, PlotTrunc(std::fmod(std::trunc(c), 32.0)));
      Tools(v, 0, colour, colour);
      // RCT is listed top, left, bottom, right. Since ssy is negative, row q + 1 lies above row q,
      // so the top edge uses q + 1.
      const RCT r{static_cast<int16_t>(v.wy + PlotTrunc((q + 1) * ssy) + v.H),
                  static_cast<int16_t>(v.wx + PlotTrunc(e * sx) - v.W),
                  static_cast<int16_t>(v.wy + PlotTrunc(q * ssy) + v.H),
                  static_cast<int16_t>(v.wx + PlotTrunc((e + 1) * sx) - v.W)};
      xvt_dwin_draw_rect(win, &r);
    }
}

// Maps note numbers 41 to 77 onto staff positions 0 to 21. For example, natural(41) = 7*3 + 3 = 24
// and natural(60) = 7*5 + 0 = 35, so 60 maps to 11; 42 maps to 0 like 41.
int ArrayPlotterStaffPosition(int n) {
  if (n < 41) return 0;
  if (n >= 77) return 21;
  // Natural notes counted from C0; a sharp counts as the natural below it.
  static constexpr int kNatural[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
  auto natural = [](int k) { return 7 * (k / 12) + kNatural[k % 12]; };
  return natural(n) - natural(41);
}

// The range is the same as in ArrayPlotterStaffPosition; pitch classes 1, 3, 6, 8 and 10 count as
// sharps.
bool ArrayPlotterIsSharp(int n) {
  if (n < 41 || n > 77) return false;
  switch (n % 12) {
    case 1: case 3: case 6: case 8: case 10: return true;
    default: return false;
  }
}

void ArrayPlotterScore(PlotView& v) {
  double lo = NOVALUE, hi = NOVALUE;
  // With more than one parameter the last one holds note lengths, so only the others set the pitch
  // range.
  PlotRange(v, 0, v.P == 1 ? 1 : v.P - 1, &lo, &hi);
  // The range is widened to whole staves, first the upper one and then the lower. For example,
  // notes 50 to 52 become 41 to 59, which is positions 0 to 10. The lo value 62 set here lies
  // outside 43..57, so the next test leaves it alone.
  if (lo >= 64 && lo <= 77) lo = 62;
  if (hi >= 64 && hi <= 77) hi = 79;
  if (lo >= 43 && lo <= 57) lo = 41;
  if (hi >= 43 && hi <= 57) hi = 59;
  const double ymin = ArrayPlotterStaffPosition(PlotTrunc(lo)), ymax = ArrayPlotterStaffPosition(PlotTrunc(hi));
  // There are N0 + 2 slots across, so one empty slot is left on each side; note e is drawn in slot
  // e + 1.
  const double sx = 2.0 * v.W / (v.N0 + 2);
  // The scale is stored before the N0 check, so an empty array still leaves valid scale slots.
  StoreScale(v, sx, -1, v.N0 + 1, ymin != ymax ? -2.0 * v.H / (ymax - ymin) : 1.0, ymin, ymax);
  if (!v.N0) return;
  const double sy = v.S(PS_SY);
  WINDOW win = v.win;
  if (Showable(-1, v.N0 + 1) && Showable(ymin, ymax)) {
    Paper(v);
    Tools(v, 1, kStaffGrey, COLOR_WHITE);
    // The lines are drawn at the odd positions 1 to 9 and 13 to 21, in two groups of five;
    // position 11, note 60, is left without a line.
    if (ymin <= 21 && ymax >= 1)
      for (int s : {13, 15, 17, 19, 21, 1, 3, 5, 7, 9}) {
        const int py = PlotTrunc((s - ymin) * sy) + v.H;
        if (py >= -v.H && py <= v.H) PlotLine(win, v.wx - v.W, v.wy + py, v.wx + v.W, v.wy + py);
      }
  }
  // d is the pixel height of one staff position, used as the head diameter, and r is half of it.
  // The head box is d + 1 pixels on a side, centred on the note.
  const int d = PlotTrunc(-sy), r = PlotTrunc(-sy / 2);
  auto head = [&](int e, double n, int* px, int* py) {
    *px = PlotTrunc((e + 1) * sx) - v.W;
    *py = PlotTrunc((ArrayPlotterStaffPosition(PlotTrunc(n)) - ymin) * sy) + v.H;
    const int left = v.wx + *px - r, top = v.wy + *py - r;
    return RCT{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + d + 1),
               static_cast<int16_t>(left + d + 1)};
  };
  // The sharp sign is drawn d pixels left of the head's centre.
  auto sharp = [&](double n, int px, int py) {
    if (ArrayPlotterIsSharp(PlotTrunc(n))) xvt_dwin_draw_text(win, v.wx + px - d, v.wy + py + r, "#", -1);
  };
  // With a single parameter every note is a filled head in colour 0, with no stems or flags.
  if (v.P == 1) {
    Tools(v, 0, PlotSymbolColor(v, 0), PlotSymbolColor(v, 0));
    for (int e = 0; e < v.N0; ++e) {
      const double n = PlotCell(v, e, 0);
      if (n == NOVALUE) continue;
      int px, py;
      const RCT box = head(e, n, &px, &py);
      xvt_dwin_draw_oval(win, &box);
      sharp(n, px, py);
    }
    return;
  }
  for (int q = 0; q + 1 < v.P; ++q)
    for (int e = 0; e < v.N0; ++e) {
      const double n = PlotCell(v, e, q), len = PlotCell(v, e, v.P - 1);
      if (n == NOVALUE || len == NOVALUE) continue;
      const int k = PlotTrunc(len);
      const COLOR c = PlotSymbolColor(v, q);
      // Length 1 gives a hollow head, because the brush is the paper colour; any other length
      // gives a filled head.
      Tools(v, 0, c, k == 1 ? PaperColor : c);
      int px, py;
      const RCT box = head(e, n, &px, &py);
      xvt_dwin_draw_oval(win, &box);
      sharp(n, px, py);
      // py >= 0 means the head is in the lower half, so the stem goes up (dir = 1); in the upper
      // half it goes down.
      const int dir = py >= 0 ? 1 : -1;
      // Only lengths 4, 8, 16, 32 and 64 get a stem, and 4 gets no flag.
      if (k != 4 && k != 8 && k != 16 && k != 32 && k != 64) continue;
      // The stem starts at the head's right edge, halfway down it, and is 4 * d long.
      const int sx0 = box.right, stemFoot = (box.top + box.bottom) / 2;
      int sy0 = stemFoot - 4 * d * dir;
      PlotLine(win, sx0, stemFoot, sx0, sy0);
      const int flags = k == 8 ? 1 : k == 16 ? 2 : k == 32 ? 3 : k == 64 ? 4 : 0;
      for (int f = 0; f < flags; ++f) {
        // Each flag is a four-sided shape d wide and 2r tall at the stem's tip, pointing back
        // toward the head; the next flag starts one and a half r nearer the head.
        const PNT flag[5] = {Pt(sx0, sy0), Pt(sx0 + d, sy0 + r * dir), Pt(sx0 + d, sy0 + 2 * r * dir),
                             Pt(sx0, sy0 + r * dir), Pt(sx0, sy0)};
        xvt_dwin_draw_polygon(win, flag, 5);
        sy0 += PlotTrunc(3.0 * r / 2) * dir;
      }
    }
}

namespace {

// Each of the six edges is a pair of corners, each given as 0 or 1 per axis and later scaled by
// that axis's last index. kBack is drawn before the data and kFront after, so the front edges
// overlay the points.
constexpr int kBack[6][2][3] = {{{0, 1, 0}, {1, 1, 0}}, {{0, 1, 1}, {1, 1, 1}}, {{0, 1, 0}, {0, 1, 1}},
                                {{1, 1, 0}, {1, 1, 1}}, {{0, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 1}}};
constexpr int kFront[6][2][3] = {{{0, 0, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 1}}, {{0, 0, 0}, {0, 0, 1}},
                                 {{1, 0, 0}, {1, 0, 1}}, {{1, 0, 0}, {1, 1, 0}}, {{1, 0, 1}, {1, 1, 1}}};

// Projects array position (a, b, c) to window pixels: x comes from a and b, y from b and c,
// through the scale stored by ArrayPlotterCube.
void CubePoint(const PlotView& v, double a, double b, double c, int* x, int* y) {
  *x = v.wx + PlotTrunc((ArrayPlotterObliqueX(a, b) - v.S(PS_XMIN)) * v.S(PS_SX)) - v.W;
  *y = v.wy + PlotTrunc((ArrayPlotterObliqueY(b, c) - v.S(PS_YMIN)) * v.S(PS_SY)) + v.H;
}

void CubeEdges(const PlotView& v, const int (*edges)[2][3]) {
  Tools(v, 1, MinorGridColor, COLOR_WHITE);
  // The far corner on each axis is the last index, N - 1.
  const int size[3] = {v.N0 - 1, v.N1 - 1, v.N2 - 1};
  for (int k = 0; k < 6; ++k) {
    int x[2], y[2];
    for (int end = 0; end < 2; ++end)
      CubePoint(v, edges[k][end][0] * size[0], edges[k][end][1] * size[1], edges[k][end][2] * size[2], &x[end],
                &y[end]);
    PlotLine(v.win, x[0], y[0], x[1], y[1]);
  }
}

}  // namespace

void ArrayPlotterCube(PlotView& v) {
  double vmin = 0, vmax = 0;
  PlotRange(v, 0, v.P, &vmin, &vmax);
  const double xmax = ArrayPlotterObliqueX(v.N0 - 1, v.N1 - 1), ymax = ArrayPlotterObliqueY(v.N1 - 1, v.N2 - 1);
  // With one parameter, values fill a span of 2: vs = 2 / (vmax - vmin). With two or three
  // parameters they form vectors scaled by the largest magnitude m, so a component of m moves 2
  // index units. With more parameters the value slots are left unchanged and only the box is
  // drawn.
  if (v.P == 1) {
    v.S(PS_VS) = vmax != vmin ? 2.0 / (vmax - vmin) : 1.0;
    v.S(PS_VMIN) = vmin;
    v.S(PS_VMAX) = vmax;
  } else if (v.P <= 3) {
    double m = std::fmax(std::fabs(vmax), std::fabs(vmin));
    if (m == 0) m = 1.0;
    v.S(PS_VS) = 2.0 / m;
    v.S(PS_VMIN) = 0;
    v.S(PS_VMAX) = m;
  }
  StoreScale(v, xmax != 0 ? 2.0 * v.W / xmax : 2.0 * v.W, 0, xmax, Showable(0, ymax) ? -2.0 * v.H / ymax : 1.0, 0,
             ymax);
  if (!v.N0 || !v.N1) return;
  Paper(v);
  CubeEdges(v, kBack);
  const COLOR c0 = PlotSymbolColor(v, 0);
  Tools(v, 1, c0, c0);
  const double vs = v.S(PS_VS), lo = v.S(PS_VMIN);
  for (int a = 0; a < v.N0; ++a)
    for (int b = 0; b < v.N1; ++b)
      for (int c = 0; c < v.N2; ++c) {
        // The element index runs fastest along a. For example, with N0 = 4 and N1 = 3, (1, 2, 1)
        // gives 1 + 4 * (2 + 3) = 21.
        const int e = a + v.N0 * (b + v.N1 * c);
        int x, y;
        CubePoint(v, a, b, c, &x, &y);
        if (v.P == 1) {
          const double u = PlotCell(v, e, 0);
          if (u == NOVALUE) continue;
          // The dot radius runs from 1 to 3 pixels. For example, with vmin = 0, vmax = 10 and u =
          // 10, rho = 10 * 0.2 + 1 = 3.
          const int rho = PlotTrunc((u - lo) * vs) + 1;
          const RCT r{static_cast<int16_t>(y - rho), static_cast<int16_t>(x - rho), static_cast<int16_t>(y + rho),
                      static_cast<int16_t>(x + rho)};
          xvt_dwin_draw_oval(v.win, &r);
        } else if (v.P <= 3) {
          // With two parameters the c component is lo, and lo is 0 in this branch, so the vector
          // stays in its own c plane.
          const double u = PlotCell(v, e, 0), w = PlotCell(v, e, 1), z = v.P == 3 ? PlotCell(v, e, 2) : lo;
          if (u == NOVALUE || w == NOVALUE || z == NOVALUE) continue;
          const double du = (u - lo) * vs, dw = (w - lo) * vs, dz = v.P == 3 ? (z - lo) * vs : 0.0;
          int x1, y1;
          CubePoint(v, a + du, b + dw, c + dz, &x1, &y1);
          PlotLine(v.win, x, y, x1, y1);
        }
      }
  CubeEdges(v, kFront);
}

namespace {

struct Vertex {
  double value;
  int x, y;
};

// Finds where level crosses edge a-b by linear interpolation, measured from b. For example, a = 2
// at x = 0 and b = 6 at x = 10 with level 4 give t = 0.5 and x = 5. When only a touches the level,
// the result is false; when only b does, it is b's point.
bool Crossing(const Vertex& a, const Vertex& b, double level, int* x, int* y) {
  if (a.value == level && b.value == level) {
    *x = b.x, *y = b.y;
    return true;
  }
  // A level that the edge only touches at a counts as no crossing, so a contour through a vertex
  // is found once, on the edge that ends there.
  if ((a.value >= level && b.value > level) || (a.value <= level && b.value < level)) return false;
  const double t = (level - b.value) / (a.value - b.value);
  *x = a.x == b.x ? a.x : PlotTrunc((a.x - b.x) * t + b.x);
  *y = a.y == b.y ? a.y : PlotTrunc((a.y - b.y) * t + b.y);
  return true;
}

// Orders the three corners by value as lo, mid and hi, then draws one segment per level inside
// that range.
void Triangle(WINDOW win, const Vertex v[3], const double* levels, int count) {
  int lo = 0;
  for (int k = 1; k < 3; ++k)
    if (v[k].value < v[lo].value) lo = k;
  // hi starts at index 2 and moves only to a strictly larger value, so among equal maxima it keeps
  // the last one.
  int hi = 2;
  if (v[0].value > v[hi].value) hi = 0;
  if (v[1].value > v[hi].value) hi = 1;
  // mid is the index left over: it starts at 1 if hi is 0 and at 0 otherwise, then skips lo and
  // hi. For example, lo = 0 and hi = 1 give 0, then 1, then 2.
  int mid = hi == 0 ? 1 : 0;
  if (mid == lo) ++mid;
  if (mid == hi) ++mid;
  if (lo == hi) lo = 0, mid = 1, hi = 2;
  for (int k = 0; k < count; ++k) {
    const double L = levels[k];
    if (L < v[lo].value || L > v[hi].value) continue;
    int x0, y0, x1, y1;
    bool a = false, b = false;
    // If the level crosses the lo-mid edge, the second point comes from mid-hi or lo-hi; otherwise
    // the level lies between mid and hi, and both of those edges are used.
    if (Crossing(v[lo], v[mid], L, &x0, &y0)) {
      a = true;
      b = Crossing(v[mid], v[hi], L, &x1, &y1) || Crossing(v[lo], v[hi], L, &x1, &y1);
    } else {
      a = Crossing(v[mid], v[hi], L, &x0, &y0);
      b = Crossing(v[lo], v[hi], L, &x1, &y1);
    }
    if (a && b) PlotLine(win, x0, y0, x1, y1);
  }
}

}  // namespace

void ArrayPlotterDrawContours(PlotView& v) {
  // At least a 2 by 2 grid is needed; its corners span the full frame, gx pixels apart across and
  // gy pixels apart upward.
  if (v.N0 < 2 || v.N1 < 2) return;
  const double gx = 2.0 * v.W / (v.N0 - 1), gy = -2.0 * v.H / (v.N1 - 1);
  auto vertex = [&](int a, int b, int q) {
    return Vertex{PlotCell(v, a + v.N0 * b, q), v.wx + PlotTrunc(a * gx - v.W), v.wy + PlotTrunc(b * gy + v.H)};
  };
  for (int q = 0; q < v.P; ++q) {
    double vmin = 0, vmax = 0;
    PlotRange(v, q, q + 1, &vmin, &vmax);
    // Parameters that are flat or have no range are skipped; an unusable step size, tested below,
    // instead stops all remaining parameters.
    if (vmin == vmax || vmin == NOVALUE) continue;
    double small = 0, large = 0;
    AxisTickSteps(vmax - vmin, &small, &large);
    // For example, vmin = 3.7, vmax = 12 and large = 5 give start 0 and levels 0, 5 and 10; at
    // most 20 levels are kept. A level below every corner is passed over by Triangle.
    const double start = std::trunc(vmin / large) * large;
    if (!(large > 0) || (vmax - start) / large > 1000) return;
    double levels[20];
    int count = 0;
    for (double L = start; L <= vmax && count < 20; L += large) levels[count++] = L;
    Tools(v, 0, PlotSymbolColor(v, q), COLOR_WHITE);
    for (int a = 0; a + 1 < v.N0; ++a)
      for (int b = 0; b + 1 < v.N1; ++b) {
        // Each square is split along its right-to-up diagonal into two triangles; both triangles
        // use these two corners, so the square is skipped if either one is missing.
        const Vertex right = vertex(a + 1, b, q), up = vertex(a, b + 1, q);
        if (right.value == NOVALUE || up.value == NOVALUE) continue;
        const Vertex far = vertex(a + 1, b + 1, q), near = vertex(a, b, q);
        if (far.value != NOVALUE) {
          const Vertex t[3] = {far, right, up};
          Triangle(v.win, t, levels, count);
        }
        if (near.value != NOVALUE) {
          const Vertex t[3] = {near, right, up};
          Triangle(v.win, t, levels, count);
        }
      }
  }
}
