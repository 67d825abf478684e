// The Array Plotter's display modes: which modes a shape offers, the mode a
// part shows, the dispatch to the renderers, the scales of the curve and
// scatter modes and the grid they share.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "parts/arraymath/array_plotter.h"
#include "parts/arraymath/array_plotter_cache.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/numeric_helpers.h"

// Indexed by mode number, the values held in the mode table's rows.
const char* const ArrayPlotterModeNames[PLOT_MODE_COUNT] = {
    "Dots",
    "Connecting Lines",
    "Connected Dots",
    "Dots on Lines",
    "Bars",
    "Scatter Plot Dots",
    "Vector Plot",
    "Contours",
    "Color Fill",
    "Scatter Plot Lines",
    "Scatter Plot Lines & Dots",
    "Spline",
    "Spline & Dots",
    "Scatter Plot Arrows",
    "Color Patches",
    "Musical Score",
    "Scatter Plot Dots (pen)",
    "Scatter Plot Lines (pen)",
    "Scatter Dots & Lines (pen)",
};

namespace {

// rows[P-1][D-1] lists the modes offered to an array with P parameters and D dimensions, ended by
// -1. A part's mode word picks an index into its row.
struct ModeTable {
  int32_t rows[PLOT_MAX_PARAMS][3][PLOT_MODE_SLOTS] = {};
  ModeTable() {
    for (int P = 1; P <= PLOT_MAX_PARAMS; ++P)
      for (int D = 1; D <= 3; ++D) Fill(rows[P - 1][D - 1], P, D);
  }
  static void Fill(int32_t* row, int P, int D) {
    int n = 0;
    auto add = [&](std::initializer_list<int> modes) {
      for (int m : modes) row[n++] = m;
    };
    // In one dimension: even P offers the pair scatter modes, a multiple of 3 the triplet (pen)
    // modes, a multiple of 6 both, and P = 15 lists 14 twice. Mode 14 is offered for every P in
    // this branch.
    const bool even = P % 2 == 0;
    if (D == 1) {
      add({0, 1, 2, 3, 4});
      if (P == 1) add({14, 15});
      else if (P == 2) add({5, 9, 10, 13, 11, 12, 14, 15});
      else if (P == 15) add({14, 14, 16, 17, 18});
      else if (P % 6 == 0) add({5, 9, 10, 13, 11, 12, 14, 16, 17, 18});
      else if (even) add({5, 9, 10, 13, 11, 12, 14});
      else if (P % 3 == 0) add({14, 16, 17, 18});
      else add({14});
    } else if (D == 2) {
      add({0, 1, 2, 3, 4});
      if (P == 2) add({5, 9, 10, 13, 6, 7});
      else if (even) add({5, 9, 10, 13, 7});
      else add({7});
    } else if (P == 1) {
      add({0});
    } else if (P == 2) {
      add({5, 9, 10, 13, 6});
    } else if (even) {
      add({6, 5, 9, 10, 13});
    } else {
      add({6});
    }
    // The -1 ends the row.
    row[n] = -1;
  }
};

const ModeTable& Modes() {
  // Built once, on first use.
  static const ModeTable t;
  return t;
}

bool IsScatter(int mode) {
  switch (mode) {
    case 5: case 9: case 10: case 11: case 12: case 13: case 16: case 17: case 18: return true;
    default: return false;
  }
}

// A range the grid can show.
bool Showable(double lo, double hi) { return lo == lo && hi == hi && lo != hi && hi - lo <= 1e300; }

// sy of a value range: -2H / range, 1.0 when it cannot be had.
double ValueScale(double lo, double hi, int H) {
  double s = 1.0;
  // For H = 100 and the range [0, 50], s = -4: higher values draw higher on screen. H = 0 gives 0,
  // which becomes 1.0.
  if (lo == lo && hi == hi && lo != hi && hi - lo <= 1e300) s = -2.0 * H / (hi - lo);
  return s == 0.0 ? 1.0 : s;
}

}  // namespace

const int32_t* ArrayPlotterAllowedModes(int P, int D) {
  // Null for shapes that have no row.
  if (P < 1 || P > PLOT_MAX_PARAMS || D < 1 || D > 3) return nullptr;
  return Modes().rows[P - 1][D - 1];
}

int ArrayPlotterModeWord(const Part& p, int P) {
  if (P < 1 || P > PLOT_MAX_PARAMS) return 0;
  // Up to 16 parameters, each has its own short. From 17 on, three 16-bit words are packed into
  // each doubles slot from index 10: P = 17, 18 and 19 use doubles[10] at shifts 0, 16 and 32, and
  // P = 20 starts doubles[11].
  if (P <= 16) return p.shorts[P - 1];
  const int k = P - 17;
  const double packed = p.doubles[10 + k / 3];
  // Below 2^48 a double holds the packed integer exactly; anything else, NaN included, reads as 0.
  if (!(packed >= 0.0 && packed < 281474976710656.0)) return 0;  // three 16-bit words
  const auto bits = static_cast<uint64_t>(packed) >> (16 * (k % 3));
  return static_cast<int16_t>(static_cast<uint16_t>(bits & 0xFFFF));
}

void ArrayPlotterSetModeWord(Part& p, int P, int word) {
  if (P < 1 || P > PLOT_MAX_PARAMS) return;
  if (P <= 16) {
    p.shorts[P - 1] = static_cast<int16_t>(word);
    return;
  }
  const int k = P - 17;
  double& slot = p.doubles[10 + k / 3];
  // The other two words in the slot are kept; a slot outside the range starts from 0.
  uint64_t packed = slot >= 0.0 && slot < 281474976710656.0 ? static_cast<uint64_t>(slot) : 0;
  const int shift = 16 * (k % 3);
  packed = (packed & ~(uint64_t{0xFFFF} << shift)) | (uint64_t{static_cast<uint16_t>(word)} << shift);
  slot = static_cast<double>(packed);
}

int ArrayPlotterMode(const Part& p, int P, int D) {
  const int32_t* row = ArrayPlotterAllowedModes(P, D);
  if (!row) return -1;
  int w = static_cast<int16_t>(ArrayPlotterModeWord(p, P));
  // Each dimension takes one 4-bit index, the lowest for D = 1. Word 0x0213 gives index 3 for D =
  // 1, 1 for D = 2 and 2 for D = 3. A negative word gives a negative remainder, and so -1.
  for (int d = 1; d < D; ++d) w /= 16;
  const int k = w % 16;
  return k < 0 ? -1 : row[k];
}

int PlotTrunc(double v) {
  // NaN gives 0. Values are clamped to ±1e9, then truncated toward zero, so -0.7 gives 0.
  if (!(v == v)) return 0;
  if (v > 1e9) return 1000000000;
  if (v < -1e9) return -1000000000;
  return static_cast<int>(v);
}

double PlotCell(const PlotView& v, int e, int q) { return ArrayGetValue(v.table, e, q); }

// Wraps any index into the 32 colours, negatives too: k = -1 gives colour 31.
COLOR PlotSymbolColor(const PlotView& v, int k) { return static_cast<COLOR>(v.p->colors[((k % 32) + 32) % 32]); }

void PlotTools(const PlotView& v, COLOR c) {
  DRAW_CTOOLS t;
  xvt_app_get_default_ctools(&t);
  t.pen.width = static_cast<int16_t>(PlotTrunc(v.p->setting2));
  t.pen.color = c;
  t.brush.pat = PAT_SOLID;
  t.brush.color = c;
  xvt_dwin_set_draw_ctools(v.win, &t);
}

void PlotRange(const PlotView& v, int first, int last, double* lo, double* hi) {
  const PlotArrayKey key = PlotArrayKeyOf(v.table);
  // Parameters [first, last) are clipped to P and scanned over every element, skipping NOVALUE and
  // NaN. If no value is found, both stay NOVALUE, and that result is kept too.
  if (PlotCachedRange(key, first, last, lo, hi)) return;
  *lo = NOVALUE;
  *hi = NOVALUE;
  bool any = false;
  const int n = ArrayElementCountAt(v.table);
  for (int q = first; q < last && q < v.P; ++q)
    for (int e = 0; e < n; ++e) {
      const double c = PlotCell(v, e, q);
      if (c == NOVALUE || c != c) continue;
      if (!any || c < *lo) *lo = c;
      if (!any || c > *hi) *hi = c;
      any = true;
    }
  PlotKeepRange(key, first, last, *lo, *hi);
}

void PlotLine(WINDOW win, int x0, int y0, int x1, int y1) {
  xvt_dwin_draw_set_pos(win, PNT{static_cast<int16_t>(y0), static_cast<int16_t>(x0)});
  xvt_dwin_draw_line(win, PNT{static_cast<int16_t>(y1), static_cast<int16_t>(x1)});
}

void PlotLabelText(double v, double step, char* buf, int size) {
  // Values within a hundredth of a step of zero print as "0.0", which hides rounding residue such
  // as 1e-17.
  if (v >= step / 100 || v <= -step / 100) PartFormat(buf, size < 50 ? size : 50, "%g", v);
  else PartFormat(buf, size, "0.0");
}

int PlotLabelEvery(WINDOW win, double last, double start, double xmin, double large, double sx) {
  char text[64];
  PartFormat(text, sizeof text, "%g", last);
  // Labels go every nth major line, so their spacing is at least 4/3 of the width of the last
  // value's label. With a gap of 40 and steps of 15 pixels, every = 3.
  const int gap = 4 * xvt_dwin_get_text_width(win, text, -1) / 3;
  const int d = PlotTrunc((start - xmin + large) * sx) - PlotTrunc((start - xmin) * sx);
  if (d <= 0) return 1 << 20;  // less than a pixel a step: label once
  int every = 1;
  while (d * every < gap) ++every;
  return every;
}

// The b axis slants at 30 degrees: 0.866 and 0.5 are about cos 30° and sin 30°.
double ArrayPlotterObliqueX(double a, double b) { return a + 0.866 * b; }
double ArrayPlotterObliqueY(double b, double c) { return 0.5 * b + c; }

void ArrayPlotterScaleCurves(PlotView& v, int mode) {
  double vmin = 0, vmax = 0;
  PlotRange(v, 0, v.P, &vmin, &vmax);
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  if (v.D == 1) {
    // x runs over element indices 0..N0-1. Stems and bars need the range to include 0, so their
    // base is on the plot.
    xmax = v.N0 - 1;
    if (mode == 3 || mode == 4) {
      if (vmax < 0) vmax = 0;
      if (vmin > 0) vmin = 0;
    }
    ymin = vmin;
    ymax = vmax;
  } else {
    xmax = ArrayPlotterObliqueX(v.N0 - 1, v.N1 - 1);
    // The value range is widened to include 0 and reach at least 0.5·(N1-1); ymax then adds the
    // back row's rise.
    if (vmax < 0.5 * (v.N1 - 1)) vmax = 0.5 * (v.N1 - 1);
    if (vmin > 0) vmin = 0;
    ymin = vmin;
    ymax = ArrayPlotterObliqueY(v.N1 - 1, vmax);
  }
  // One element along x has no width: it stands at the left edge.
  v.S(PS_SX) = xmax != xmin ? 2.0 * v.W / (xmax - xmin) : 2.0 * v.W;
  // The plot's x range; DrawGrid maps and labels the x axis with it.
  v.S(PS_XMIN) = xmin;
  v.S(PS_XMAX) = xmax;
  v.S(PS_SY) = ValueScale(ymin, ymax, v.H);
  v.S(PS_YMIN) = ymin;
  v.S(PS_YMAX) = ymax;
}

void ArrayPlotterScaleScatter(PlotView& v, int mode) {
  const int stride = mode >= 16 ? 3 : 2;
  double xmin = NOVALUE, xmax = NOVALUE, ymin = NOVALUE, ymax = NOVALUE;
  bool first = true;
  // Each group's first parameter gives the x range and its second the y range. The first group is
  // taken as it is, even NOVALUE; later groups fill in or widen it.
  for (int g = 0; g < v.P; g += stride) {
    double a, b, c, d;
    PlotRange(v, g, g + 1, &a, &b);
    PlotRange(v, g + 1, g + 2, &c, &d);
    if (first) {
      xmin = a, xmax = b, ymin = c, ymax = d;
      first = false;
    } else {
      if (a != NOVALUE && (xmin == NOVALUE || a < xmin)) xmin = a;
      if (b != NOVALUE && (xmax == NOVALUE || b > xmax)) xmax = b;
      if (c != NOVALUE && (ymin == NOVALUE || c < ymin)) ymin = c;
      if (d != NOVALUE && (ymax == NOVALUE || d > ymax)) ymax = d;
    }
  }
  const double dot = v.p->setting;
  if (dot > 0) {
    // A dot sized in data units gets half its size of margin on every side.
    xmin -= dot / 2, ymin -= dot / 2;
    xmax += dot / 2, ymax += dot / 2;
  }
  double sx = xmin != xmax && xmax - xmin <= 1e300 ? 2.0 * v.W / (xmax - xmin) : 1.0;
  double sy = ValueScale(ymin, ymax, v.H);
  if (sx == 0.0) sx = 1.0;
  // Equal scales: the smaller magnitude is used for both axes, and the other axis's maximum is
  // stretched to fill the window. For sx = 4 and sy = -2, sx becomes 2 and xmax = xmin + W.
  if (v.p->doubles[PS_MATCH] != 0.0) {
    if (-sy <= sx) {
      sx = -sy;
      xmax = -2.0 * v.W / sy + xmin;
    } else {
      sy = -sx;
      ymax = 2.0 * v.H / sx + ymin;
    }
  }
  v.S(PS_SX) = sx;
  v.S(PS_XMIN) = xmin;
  v.S(PS_XMAX) = xmax;
  v.S(PS_SY) = sy;
  v.S(PS_YMIN) = ymin;
  v.S(PS_YMAX) = ymax;
}

namespace {

void GridPen(const PlotView& v, COLOR c, int width) {
  DRAW_CTOOLS t;
  xvt_app_get_default_ctools(&t);
  t.pen.width = static_cast<int16_t>(width);
  t.pen.color = c;
  xvt_dwin_set_draw_ctools(v.win, &t);
}

void FillPaper(const PlotView& v) {
  DRAW_CTOOLS t;
  xvt_app_get_default_ctools(&t);
  t.pen.color = PaperColor;
  t.brush.color = PaperColor;
  xvt_dwin_set_draw_ctools(v.win, &t);
  xvt_dwin_draw_rect(v.win, &v.clip);
}

// Minor then major lines of values start.. up to `last` (at most 1001 each).
template <class Line>
void TwoPasses(const PlotView& v, double span, double lo, double last, bool fromZero, Line line) {
  // Minor lines at step small, then major lines at step large. Starts are rounded toward zero, or
  // set to 0 with fromZero. More than 1000 minor steps draws nothing, and major is step == large.
  double small = 0, large = 0;
  AxisTickSteps(span, &small, &large);
  double step = small;
  double start = fromZero ? 0.0 : std::trunc(lo / small) * small;
  if (!(small > 0) || (last - start) / step > 1000) return;
  for (int pass = 0; pass < 2; ++pass) {
    int count = 0;
    for (double x = start; x <= last && count <= 1001; x += step, ++count) line(x, step, step == large);
    step = large;
    start = fromZero ? 0.0 : std::trunc(lo / large) * large;
    GridPen(v, MajorGridColor, 1);
  }
}

}  // namespace

void ArrayPlotterDrawGrid(PlotView& v, int D) {
  const double sx = v.S(PS_SX), xmin = v.S(PS_XMIN), xmax = v.S(PS_XMAX);
  const double sy = v.S(PS_SY), ymin = v.S(PS_YMIN), ymax = v.S(PS_YMAX);
  const double xspan = xmax - xmin;
  // Nothing is painted, not even the paper, unless the x span is in [1e-10, 1e300] and the y range
  // is showable.
  if (!(xspan >= 1e-10 && xspan <= 1e300) || !Showable(ymin, ymax) || ymin > ymax) return;
  FillPaper(v);
  GridPen(v, MinorGridColor, 1);
  WINDOW win = v.win;
  char text[64];
  if (D == 1) {
    bool drawn = false;
    TwoPasses(v, ymax - ymin, ymin, ymax, false, [&](double y, double step, bool major) {
      drawn = true;
      const int py = PlotTrunc((y - ymin) * sy) + v.H;
      // Lines outside ±H of the centre are skipped; a value label goes right of the plot on major
      // lines when direction is set.
      if (py < -v.H || py > v.H) return;
      PlotLine(win, v.wx - v.W, v.wy + py, v.wx + v.W, v.wy + py);
      if (v.p->direction && major) {
        PlotLabelText(y, step, text, sizeof text);
        xvt_dwin_draw_text(win, v.wx + v.W + 4, v.wy + py + 6, text, -1);
      }
    });
    // If no y line was reached, the x lines are skipped too.
    if (!drawn) return;
    GridPen(v, MinorGridColor, 0);
    double small = 0, large = 0;
    AxisTickSteps(xspan, &small, &large);
    const int every = PlotLabelEvery(win, xmax, std::trunc(xmin / small) * small, xmin, large, sx);
    // Starting at 1 labels the first major line, then every nth after it, and only when stabilizer
    // is set.
    int counter = 1;
    TwoPasses(v, xspan, xmin, xmax, false, [&](double x, double step, bool major) {
      const int px = PlotTrunc((x - xmin) * sx) - v.W;
      PlotLine(win, v.wx + px, v.wy - v.H, v.wx + px, v.wy + v.H);
      if (!v.p->stabilizer || !major || --counter >= 1) return;
      counter = every;
      PlotLabelText(x, step, text, sizeof text);
      const int w = xvt_dwin_get_text_width(win, text, -1);
      // A centred label that would start left of the clip is not drawn.
      if (v.wx + px - w / 2 >= v.clip.left) xvt_dwin_draw_text(win, v.wx + px - w / 2, v.wy + v.H + 18, text, -1);
    });
    return;
  }
  // The waterfall: each row's base line, then the lines running back.
  auto at = [&](double x, double y, int* px, int* py) {
    *px = v.wx + PlotTrunc((x - xmin) * sx) - v.W;
    *py = v.wy + PlotTrunc((y - ymin) * sy) + v.H;
  };
  bool rows = false;
  // The waterfall's rows j = 0..N1-1 are each drawn at value 0 along a, stepped by the value span.
  TwoPasses(v, ymax - ymin, 0, v.N1 - 1, true, [&](double j, double, bool) {
    rows = true;
    int x0, y0, x1, y1;
    at(ArrayPlotterObliqueX(0, j), ArrayPlotterObliqueY(j, 0), &x0, &y0);
    at(ArrayPlotterObliqueX(v.N0 - 1, j), ArrayPlotterObliqueY(j, 0), &x1, &y1);
    PlotLine(win, x0, y0, x1, y1);
  });
  if (!rows) return;
  GridPen(v, MinorGridColor, 0);
  // Lines of constant a run back from row 0 to the last row.
  TwoPasses(v, v.N0, 0, v.N0 - 1, true, [&](double a, double, bool) {
    int x0, y0, x1, y1;
    at(ArrayPlotterObliqueX(a, 0), ArrayPlotterObliqueY(0, 0), &x0, &y0);
    at(ArrayPlotterObliqueX(a, v.N1 - 1), ArrayPlotterObliqueY(v.N1 - 1, 0), &x1, &y1);
    PlotLine(win, x0, y0, x1, y1);
  });
}

void ArrayPlotterDrawModes(PlotView& v) {
  uint32_t t = 0;
  // An array the store cannot find draws nothing.
  if (!ArrayFind(v.value, &t)) return;
  const ArrayRecord& r = ArrayRecordAt(static_cast<int>(t));
  v.table = static_cast<int>(t);
  v.P = r.parameters;
  v.D = r.dimensions;
  v.N0 = v.D > 0 ? r.sizes[0] : 0;
  v.N1 = v.D > 1 ? r.sizes[1] : 0;
  v.N2 = v.D > 2 ? r.sizes[2] : 0;
  // No row for these shapes: nothing is shown.
  if (v.P < 1 || v.P > PLOT_MAX_PARAMS || v.D < 1 || v.D > 3) return;
  const int mode = ArrayPlotterMode(*v.p, v.P, v.D);
  // The scatter modes draw only for one-dimensional arrays or both sizes nonzero. Mode 14 and mode
  // 15 go to their own renderers, any other 3-D mode goes to the cube, and curves need N0, and N1
  // in 2-D.
  if (IsScatter(mode)) {
    ArrayPlotterScaleScatter(v, mode);
    if ((v.N0 && v.N1) || v.D == 1) {
      ArrayPlotterDrawGrid(v, 1);
      ArrayPlotterDrawScatter(v, mode);
    }
  } else if (mode == 14) {
    ArrayPlotterPatches(v);
  } else if (mode == 15) {
    ArrayPlotterScore(v);
  } else if (v.D == 3) {
    ArrayPlotterCube(v);
  } else if (mode >= 0 && mode <= 4) {
    ArrayPlotterScaleCurves(v, mode);
    if (v.N0 && (v.D != 2 || v.N1)) {
      ArrayPlotterDrawGrid(v, v.D);
      if (v.D == 1) ArrayPlotterDrawCurves(v, mode);
      else ArrayPlotterDrawSurface(v, mode);
    }
  } else if (mode == 7) {
    ArrayPlotterDrawContours(v);
  }
}
