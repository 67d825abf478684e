// The Array Plotter's curve renderers (dots, lines, stems and bars of one-
// and two-dimensional arrays) and its scatter family (parameter pairs or
// triplets with dots, lines, arrowheads or splines).
#include <cmath>
#include <cstdlib>
#include <vector>

#include "arrays/arraylist.h"
#include "numeric/spline.h"
#include "parts/arraymath/array_plotter.h"
#include "parts/arraymath/array_plotter_cache.h"

namespace {

// PNT takes the vertical coordinate first, so the arguments are swapped here.
PNT Pt(int x, int y) { return PNT{static_cast<int16_t>(y), static_cast<int16_t>(x)}; }

// The dot box of one-dimensional curves and of the scatter family.
RCT DotBox(const PlotView& v, int cx, int cy) {
  const double s = v.p->setting;
  RCT r{};
  // A non-positive setting is a size in pixels: q = trunc(s) ≤ 0 and the box is |q| + 1 wide. For
  // s = -4, left = cx - 2 and right = cx - 2 + 4 + 1 = cx + 3.
  if (s <= 0) {
    const int q = PlotTrunc(s);
    r.left = static_cast<int16_t>(cx + q / 2);
    r.right = static_cast<int16_t>(r.left - q + 1);
    r.top = static_cast<int16_t>(cy + q / 2);
    r.bottom = static_cast<int16_t>(r.top - q + 1);
  } else {
    // A positive setting is a size in data units, scaled by sx and sy. Since sy is usually
    // negative, top lands above cy, and the absolute value keeps bottom below top.
    const double sx = v.S(PS_SX), sy = v.S(PS_SY);
    r.left = static_cast<int16_t>(cx - PlotTrunc(s * sx / 2));
    r.right = static_cast<int16_t>(r.left + PlotTrunc(s * sx) + 1);
    r.top = static_cast<int16_t>(cy + PlotTrunc(s * sy / 2));
    r.bottom = static_cast<int16_t>(r.top + std::abs(PlotTrunc(s * sy)) + 1);
  }
  return r;
}

// The dot box of two-dimensional curves: always in pixels.
RCT DotBox2(const PlotView& v, int cx, int cy) {
  // The size is always read as pixels here, whatever its sign, and the box is centred on (cx, cy).
  const int q = PlotTrunc(v.p->setting);
  RCT r{};
  r.left = static_cast<int16_t>(cx - q / 2);
  r.right = static_cast<int16_t>(r.left + std::abs(q) + 1);
  r.top = static_cast<int16_t>(cy - q / 2);
  r.bottom = static_cast<int16_t>(r.top + q + 1);
  return r;
}

// One stroke of a line, drawn segment by segment as it comes; reduced, a
// pixel column gets one vertical segment however many points fall in it.
// A segment covers its pixels but the one at its lower (or right) end, and a
// segment of no length its one pixel: the column's span [lowest, highest)
// plus the highest when a point repeats there is exactly what its segments
// covered, and the segments between columns stay as they were.
// Reduced, the segments are also kept relative to the plot's centre, so an
// unchanged array redraws from them.
struct Stroke {
  // The window and the window origin that kept segments are measured from.
  WINDOW win = NULL_WIN;
  int wx = 0, wy = 0;
  // Null when curves are not reduced: then nothing is recorded.
  std::vector<PlotSegment>* kept = nullptr;
  bool has = false, zeroAtTop = false;
  // col and last are the previous point; lo and hi are the y span gathered in column col; has is
  // false until a point starts the stroke.
  int col = 0, last = 0, lo = 0, hi = 0;
  void Line(int x0, int y0, int x1, int y1) const {
    PlotLine(win, x0, y0, x1, y1);
    // Stored relative to (wx, wy), so a redraw at another window position replays the same
    // segments.
    if (kept) kept->push_back(PlotSegment{x0 - wx, y0 - wy, x1 - wx, y1 - wy});
  }
  void Add(int x, int y) {
    if (!ArrayPlotterReduceCurves) {
      if (has) Line(col, last, x, y);
      col = x, last = y, has = true;
      return;
    }
    // In the same column the point only widens [lo, hi]. zeroAtTop marks a second point at the
    // top: for y = 3, 7, 7 it is set, and Column draws (col, 3) to (col, 8).
    if (has && x == col) {
      if (y > hi) hi = y, zeroAtTop = false;
      if (y < lo) lo = y;
      // This holds only for a repeat, because a new maximum cannot equal the previous last.
      if (y == last && y == hi) zeroAtTop = true;
      last = y;
      return;
    }
    if (has) {
      // The finished column is drawn before the joining segment from its last point to the new
      // point.
      Column();
      Line(col, last, x, y);
    }
    col = x, last = lo = hi = y, zeroAtTop = false, has = true;
  }
  void Column() const {
    // A lone point gives top == lo, so no vertical segment is drawn for it.
    const int top = hi + (zeroAtTop ? 1 : 0);
    if (top > lo) Line(col, lo, col, top);
  }
  void End() {
    // Clearing has means the next point starts a new stroke, with no segment back to this one.
    if (has && ArrayPlotterReduceCurves) Column();
    has = false;
  }
};

}  // namespace

// When false, each point is joined straight to the previous one, and strokes are neither kept nor
// read from the cache.
bool ArrayPlotterReduceCurves = true;

void ArrayPlotterDrawCurves(PlotView& v, int mode) {
  const double sx = v.S(PS_SX), sy = v.S(PS_SY), ymin = v.S(PS_YMIN);
  WINDOW win = v.win;
  // The pixel row of value 0, relative to wy: bars grow from it, and stems end there too.
  const int base = PlotTrunc((0 - ymin) * sy) + v.H;
  for (int q = 0; q < v.P; ++q) {
    PlotTools(v, PlotSymbolColor(v, q));
    if (mode == 1 || mode == 2) {
      // The key includes the scales and half sizes, so a rescale or resize misses the cache and
      // the stroke is rebuilt.
      const PlotStrokeKey key{PlotArrayKeyOf(v.table), q, sx, sy, ymin, v.W, v.H};
      const std::vector<PlotSegment>* cached = ArrayPlotterReduceCurves ? PlotCachedStroke(key) : nullptr;
      if (cached) {
        for (const PlotSegment& g : *cached) PlotLine(win, v.wx + g.x0, v.wy + g.y0, v.wx + g.x1, v.wy + g.y1);
      } else {
        std::vector<PlotSegment> segments;
        Stroke line{win, v.wx, v.wy, ArrayPlotterReduceCurves ? &segments : nullptr};
        for (int e = 0; e < v.N0; ++e) {
          const double c = PlotCell(v, e, q);
          if (c == NOVALUE) {
            line.End();  // a missing element breaks the line
            continue;
          }
          // No xmin is subtracted: ArrayPlotterScaleCurves sets xmin to 0 for one-dimensional
          // curves.
          line.Add(v.wx + PlotTrunc(e * sx) - v.W, v.wy + PlotTrunc((c - ymin) * sy) + v.H);
        }
        line.End();
        if (ArrayPlotterReduceCurves) PlotKeepStroke(key, std::move(segments));
      }
    }
    // Mode 1 draws lines only; modes 0, 2, 3 and 4 go on to draw a dot, stem or bar at each
    // element.
    if (mode == 1) continue;
    for (int e = 0; e < v.N0; ++e) {
      const double c = PlotCell(v, e, q);
      if (c == NOVALUE) continue;
      const int px = PlotTrunc(e * sx) - v.W, py = PlotTrunc((c - ymin) * sy) + v.H;
      RCT box = DotBox(v, v.wx + px, v.wy + py);
      if (mode == 4) {
        // The bar spans the point's row and the base in whichever order they fall, so top ≤
        // bottom; its width is the dot box's.
        box.top = static_cast<int16_t>(v.wy + (py < base ? py : base));
        box.bottom = static_cast<int16_t>(v.wy + (py > base ? py : base));
        xvt_dwin_draw_rect(win, &box);
        continue;
      }
      if (mode == 3) PlotLine(win, v.wx + px, v.wy + py, v.wx + px, v.wy + PlotTrunc(-ymin * sy) + v.H);
      xvt_dwin_draw_oval(win, &box);
    }
  }
}

void ArrayPlotterDrawSurface(PlotView& v, int mode) {
  const double sx = v.S(PS_SX), sy = v.S(PS_SY), xmin = v.S(PS_XMIN), ymin = v.S(PS_YMIN);
  WINDOW win = v.win;
  // Oblique projection: index b runs back and upward, and value c lifts the point.
  auto at = [&](int a, int b, double c, int* x, int* y) {
    *x = v.wx + PlotTrunc((ArrayPlotterObliqueX(a, b) - xmin) * sx) - v.W;
    *y = v.wy + PlotTrunc((ArrayPlotterObliqueY(b, c) - ymin) * sy) + v.H;
  };
  // Element (a, b) sits at linear index a + N0·b.
  auto cell = [&](int a, int b, int q) { return PlotCell(v, a + v.N0 * b, q); };
  for (int q = 0; q < v.P; ++q) {
    PlotTools(v, PlotSymbolColor(v, q));
    if (mode == 1 || mode == 2) {
      static constexpr int kNext[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
      for (int a = 0; a < v.N0; ++a)
        for (int b = 0; b < v.N1; ++b) {
          const double c = cell(a, b, q);
          if (c == NOVALUE) continue;
          int x0, y0;
          at(a, b, c, &x0, &y0);
          // Each point joins its in-range neighbours on all four sides, so an edge between two
          // valid points is drawn once from each end.
          for (const auto& n : kNext) {
            const int a1 = a + n[0], b1 = b + n[1];
            if (a1 < 0 || b1 < 0 || a1 >= v.N0 || b1 >= v.N1) continue;
            const double c1 = cell(a1, b1, q);
            if (c1 == NOVALUE) continue;
            int x1, y1;
            at(a1, b1, c1, &x1, &y1);
            PlotLine(win, x0, y0, x1, y1);
          }
        }
    }
    if (mode == 1) continue;
    for (int a = 0; a < v.N0; ++a)
      for (int b = 0; b < v.N1; ++b) {
        const double c = cell(a, b, q);
        if (c == NOVALUE) continue;
        int x, y;
        at(a, b, c, &x, &y);
        RCT box = DotBox2(v, x, y);
        const int py = y - v.wy;
        // The row of value 0 for this b, which is where bars and stems end.
        const int base = PlotTrunc((ArrayPlotterObliqueY(b, 0) - ymin) * sy) + v.H;
        if (mode == 4) {
          box.top = static_cast<int16_t>(v.wy + (py < base ? py : base));
          box.bottom = static_cast<int16_t>(v.wy + (py > base ? py : base));
          xvt_dwin_draw_rect(win, &box);
          continue;
        }
        if (mode == 3) PlotLine(win, x, y, x, v.wy + base);
        // The oval is drawn only when the box has area.
        if (box.top < box.bottom && box.left < box.right) xvt_dwin_draw_oval(win, &box);
      }
  }
}

void ArrayPlotterDrawScatter(PlotView& v, int mode) {
  const double sx = v.S(PS_SX), sy = v.S(PS_SY), xmin = v.S(PS_XMIN), ymin = v.S(PS_YMIN);
  WINDOW win = v.win;
  // Modes from 16 on read triplets: x, y and a pen width.
  const bool pen = mode >= 16;
  const int stride = pen ? 3 : 2;
  // Points run over the array's whole element count.
  const int n = ArrayElementCountAt(v.table);
  auto point = [&](double x, double y) {
    return Pt(v.wx + PlotTrunc((x - xmin) * sx) - v.W, v.wy + PlotTrunc((y - ymin) * sy) + v.H);
  };
  // y comes from the next parameter, or from the last one when the group runs past P. With P = 3
  // and g = 2, x and y both come from parameter 2.
  auto pair = [&](int e, int g, double* x, double* y) {
    *x = PlotCell(v, e, g);
    *y = g + 1 < v.P ? PlotCell(v, e, g + 1) : PlotCell(v, e, v.P - 1);
    return *x != NOVALUE && *y != NOVALUE;
  };
  // Lines.
  if (mode == 9 || mode == 10 || mode == 13 || mode == 17 || mode == 18) {
    for (int g = 0; g < v.P; g += stride) {
      PlotTools(v, PlotSymbolColor(v, g / 2));
      int width = PlotTrunc(v.p->setting2);
      bool down = false;
      for (int e = 0; e < n; ++e) {
        double x, y;
        if (!pair(e, g, &x, &y)) {
          down = false;
          continue;
        }
        // A missing width lifts the pen. A width ≤ 0 moves to the point without drawing, and
        // widths are capped at 20.
        double w = 1.0;
        if (pen) {
          w = g + 2 < v.P ? PlotCell(v, e, g + 2) : NOVALUE;
          if (w == NOVALUE) {
            down = false;
            continue;
          }
          if (w <= 0) {
            w = 0;
            down = false;
          } else if (w > 20) {
            w = 20;
          }
        }
        const PNT to = point(x, y);
        if (down) {
          // The drawing tools are reset only when the truncated width changes.
          if (pen && PlotTrunc(w) != width) {
            width = PlotTrunc(w);
            DRAW_CTOOLS t;
            xvt_dwin_get_draw_ctools(win, &t);
            t.pen.width = static_cast<int16_t>(width);
            xvt_dwin_set_draw_ctools(win, &t);
          }
          xvt_dwin_draw_line(win, to);
        } else {
          xvt_dwin_draw_set_pos(win, to);
          down = true;
        }
      }
    }
  }
  // Arrowheads.
  if (mode == 13) {
    for (int g = 0; g < v.P; g += 2) {
      PlotTools(v, PlotSymbolColor(v, g / 2));
      for (int e = 1; e < n; ++e) {
        double x0, y0, x1, y1;
        if (!pair(e, g, &x1, &y1) || !pair(e - 1, g, &x0, &y0)) continue;
        const PNT T = point(x1, y1), B = point(x0, y0);
        // d is half the Manhattan length, so f = 5 / d puts the head's base 10 Manhattan pixels
        // back from the tip. The clamp keeps it within the segment, and a segment under a pixel
        // gets its midpoint.
        const int d = (std::abs(T.h - B.h) + std::abs(T.v - B.v)) / 2;
        double f = d < 1 ? 0.5 : 5.0 / d;
        f = f < 0 ? 0 : (f > 1 ? 1 : f);
        const double cx = T.h * (1 - f) + B.h * f, cy = T.v * (1 - f) + B.v * f;
        // A third of the back vector, turned a quarter turn, gives the half-width of the head; the
        // outline runs tip, wing, wing, tip.
        const double dx = (T.h - cx) / 3, dy = (T.v - cy) / 3;
        xvt_dwin_draw_set_pos(win, T);
        xvt_dwin_draw_line(win, Pt(PlotTrunc(cx + dy), PlotTrunc(cy - dx)));
        xvt_dwin_draw_line(win, Pt(PlotTrunc(cx - dy), PlotTrunc(cy + dx)));
        xvt_dwin_draw_line(win, T);
      }
    }
  }
  // Splines, sampled about every 10 pixels of the path.
  if (mode == 11 || mode == 12) {
    for (int g = 0; g < v.P; g += 2) {
      // Parameters are 1-based, and at most N0 points are kept.
      SplineSet* set = SplineSetNew(v.N0 > 1 ? v.N0 : 2, 2);
      if (!set) continue;
      PlotTools(v, PlotSymbolColor(v, g / 2));
      int count = 0;
      double length = 0, px = 0, py = 0;
      for (int e = 0; e < n && count < v.N0; ++e) {
        double x, y;
        if (!pair(e, g, &x, &y)) continue;
        // Unrounded pixel coordinates, so the curve passes smoothly through its points.
        const double xy[2] = {v.wx + (x - xmin) * sx - v.W, v.wy + (y - ymin) * sy + v.H};
        SplineSetSetPoint(set, ++count, xy);
        if (count > 1) length += std::hypot(xy[0] - px, xy[1] - py);
        px = xy[0], py = xy[1];
      }
      // One sample per 10 pixels of the polyline's length; fewer than 2 points or a path under 20
      // pixels draws nothing.
      const int m = PlotTrunc(length / 10);
      if (count >= 2 && m >= 2) {
        // Samples step from t = 1 towards count, and the last point is drawn at the end. For 5
        // points and a length of 100, m = 10 and dt = 0.4.
        const double dt = static_cast<double>(count - 1) / m;
        double t = 1, out[2] = {0, 0};
        SplineSetEval(set, 1, out);
        xvt_dwin_draw_set_pos(win, Pt(PlotTrunc(out[0]), PlotTrunc(out[1])));
        for (int k = 1; k <= m; ++k) {
          SplineSetEval(set, t, out);
          xvt_dwin_draw_line(win, Pt(PlotTrunc(out[0]), PlotTrunc(out[1])));
          t += dt;
        }
        SplineSetEval(set, count, out);
        xvt_dwin_draw_line(win, Pt(PlotTrunc(out[0]), PlotTrunc(out[1])));
      }
      SplineSetFree(set);
    }
  }
  // Dots.
  if (mode == 5 || mode == 10 || mode == 12 || mode == 16 || mode == 18) {
    for (int g = 0; g < v.P; g += stride) {
      PlotTools(v, PlotSymbolColor(v, g / 2));
      for (int e = 0; e < n; ++e) {
        double x, y;
        if (!pair(e, g, &x, &y)) continue;
        const PNT c = point(x, y);
        const RCT box = DotBox(v, c.h, c.v);
        xvt_dwin_draw_oval(win, &box);
      }
    }
  }
}
