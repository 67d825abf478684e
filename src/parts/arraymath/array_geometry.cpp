// Array Geometry: a list of X Y points in a square chart, seen through the
// affine transform on the Xs, Xo, Ys, Yo inputs, over a grid or an image.
// The mouse moves points, inserts one on a segment and deletes points, as
// the Move, Add and Del buttons at the body's right edge choose.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "arrays/array_file.h"
#include "arrays/array_folders.h"
#include "arrays/arraylist.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "core/workspace_draw.h"
#include "media/image_array.h"
#include "parts/arraymath/array_editor.h"
#include "parts/arraymath/array_editor_common.h"
#include "parts/arraymath/module_frame.h"
#include "parts/display/display_common.h"
#include "parts/logic/part_common.h"
#include "support/body_draw.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/geometry.h"
#include "support/numeric_helpers.h"
#include "support/part_symbols.h"
#include "support/progress.h"
#include "support/saved_counts.h"
#include "support/say_once.h"
#include "support/settings.h"
#include "support/small_dialogs.h"
#include "support/terminals.h"
#include "toolkit/xvt_res.h"

using namespace editor;

namespace {

// Pin indices: 0 is the output, 1 is Rd, 2 is Wr, 3 is the image below the chart, 4 to 7 are the
// transform, 8 gives pen widths and 9 gives the file name.
constexpr int kImagePin = 3, kXs = 4, kXo = 5, kYs = 6, kYo = 7, kPen = 8, kFn = 9;
// The selected mode button is drawn in kWhite and the others in kLightGrey.
constexpr COLOR kWhite = 0x0BFFFFFF, kLightGrey = 0x0AC0C0C0;
constexpr int kStyles = 11;
// ArrayGeometryDrawPoints tests these rows by number (1, 4 and 7 are Dots, 5 to 7 are polygons, 8
// to 10 are arrows), so the order must not change.
constexpr const char* kStyleNames[kStyles] = {"Circles",          "Dots",
                                              "Lines",            "Lines & Circles",
                                              "Lines & Dots",     "Polygon",
                                              "Poly & Circles",   "Poly & Dots",
                                              "Connected Arrows", "Arrows from Center",
                                              "Arrows to Center"};
constexpr int kTypes = 6;
constexpr const char* kTypeNames[kTypes] = {"Double",        "Single",    "Long Integer",
                                            "Short Integer", "Character", "Unsigned Char."};
// The codes line up with kTypeNames row by row. strchr also matches the terminating zero, which is
// why callers test that the code is nonzero as well.
constexpr char kTypeCodes[kTypes + 1] = "DFLSCc";

constexpr int kRange = 21, kSize = 31, kSymbols = 41, kSymSize = 46, kStyle = 51, kColor = 61, kName = 71,
              kType = 81, kUseFile = 96, kFiles = 98;

XVT_RES_WINDOW(ARRAYGEOMETRY_DIALOG, "Array Geometry Settings", Text(20, "Range .:"), Edit(kRange).W(90),
               Text(50, "Drawing:"), ListButton(kStyle).W(160), Text(30, "Chart Size:"), Combo(kSize).W(90),
               Text(60, "Symbol Color:"), Group(kColor, "Color").Size(90, 56), Text(80, "Data Type:"),
               ListButton(kType).W(140), Text(40, "Symbols:"), Edit(kSymbols).W(90), Text(45, "Size:"),
               Edit(kSymSize).W(90), Text(70, "File Name:"), Edit(kName).W(200), NewColumn(),
               GroupBegin(95, "Available Files"), ListBox(kFiles).Size(200, 200), GroupEnd(),
               Button(kUseFile, "Use This File").Inline(), DefButton(kOk, "OK"), Button(kCancel, "Cancel"),
               Button(kDelete, "Delete Array Geometry"));

// The pin offsets from point 0: input pins by index, x = -S - 45.
constexpr int kLeftPins[] = {1, 2, kFn, kPen, kXs, kXo, kYs, kYo};
// The vertical offsets from the centre are 16 px apart, with a gap at -16 between Fn and Pen.
constexpr int kLeftDy[] = {-64, -48, -32, 0, 16, 32, 48, 64};
constexpr const char* kLeftLabels[] = {"Rd", "Wr", "Fn", "Pen", "Xs", "Xo", "Ys", "Yo"};

// One snapshot of a part's geometry. (wx, wy) is the chart centre, S is the chart's half size in
// pixels, Z is the symbol half size, R is the range that maps to S, and xs, xo, ys, yo is the
// transform.
struct View {
  int wx = 0, wy = 0, S = 61, Z = 8;
  double R = 10.0;
  double xs = 1.0, xo = 0.0, ys = 1.0, yo = 0.0;
  int N = 0;  // points drawn: the stored count while the part has an array
  double array = 0.0;
};

// setting2 holds the chart's half size, taken as 1 to 4000 pixels.
int Size(const Part& p) { return std::clamp(SaturateToInt32(p.setting2), 1, 4000); }
// A symbol size below 1 reads as 8.
int SymbolSize(const Part& p) { return p.shorts[1] < 1 ? 8 : p.shorts[1]; }
int Style(const Part& p) { return std::clamp(p.choice, 0, kStyles - 1); }
// Only the low byte of shorts[0] holds the type code.
char TypeCode(const Part& p) { return static_cast<char>(p.shorts[0] & 0xFF); }
// At most 65536 points (1 MB of Double coordinates), so that a redraw,
// which draws every point, and the search of every segment under the mouse
// stay quick whatever a circuit, the settings, the dialog or a file ask for.
constexpr int kMaxPoints = 65536;
int Points(const Part& p) { return std::clamp(p.choice2, 1, kMaxPoints); }
// Points only clamps what it reads. BoundPoints gets choice2's address, so the stored count itself
// is bounded.
int BoundPoints(Part& p) { return SavedCountBound(&p.choice2, 1, kMaxPoints, "Array Geometry", "point count"); }

// A screen coordinate kept where the toolkit's 16-bit points can hold it.
int16_t Screen(int v) { return static_cast<int16_t>(std::clamp(v, -32000, 32000)); }
// PNT is built vertical first, so At takes x, y in the usual order and swaps them.
PNT At(int x, int y) { return PNT{Screen(y), Screen(x)}; }

// The transform as the pins hold it (drawing, the mouse and the status line)
// or as the drivers give it (the point search).
View ViewOf(WINDOW win, const Part& p, int i, bool fromDrivers = false) {
  View v;
  PartAt(win, i, &v.wx, &v.wy);
  v.S = Size(p);
  v.Z = SymbolSize(p);
  v.R = p.setting;
  v.xs = p.term[kXs].value;
  v.xo = p.term[kXo].value;
  v.ys = p.term[kYs].value;
  v.yo = p.term[kYo].value;
  if (fromDrivers) {
    Workspace* ws = PartWorkspaceOf(win);
    const double def[4] = {1.0, 0.0, 1.0, 0.0};
    double* out[4] = {&v.xs, &v.xo, &v.ys, &v.yo};
    // Transform pins that are unconnected or have no value take the identity values 1, 0, 1, 0.
    // The search therefore uses the transform being driven even before a propagate has copied it
    // onto the pins.
    for (int k = 0; k < 4; ++k)
      if (!ws || !ReadInputValue(ws->parts, i, kXs + k, out[k])) *out[k] = def[k];
  }
  v.array = p.arraySlots[0];
  // Without an array, no points are drawn or searched, whatever choice2 says.
  v.N = IsArray(v.array) ? Points(p) : 0;
  return v;
}

// The body reaches 40 px beyond the chart on every side. For S 61 at (100, 150) it spans left -1,
// right 201, top 49, bottom 251.
RCT BodyOf(const View& v) { return RCT{v.wy - v.S - 40, v.wx - v.S - 40, v.wy + v.S + 40, v.wx + v.S + 40}; }
RCT Square(const View& v, int margin) {
  return RCT{v.wy - v.S - margin, v.wx - v.S - margin, v.wy + v.S + margin, v.wx + v.S + margin};
}
bool Holds(const RCT& r, PNT p) { return p.h >= r.left && p.h <= r.right && p.v >= r.top && p.v <= r.bottom; }

PNT PointAt(const View& v, int k) {
  const double X = ArrayGetClamped(v.array, k, 0), Y = ArrayGetClamped(v.array, k, 1);
  // A range of zero or less is treated as 1 to avoid dividing by it.
  const double R = v.R > 0.0 ? v.R : 1.0;
  // Y grows upward, so it is subtracted. With R 10, S 61, X 5, xs 1 and xo 0, the point sits 30 px
  // right of the centre (30.5 truncated).
  return At(v.wx + Px(v.S * (X * v.xs + v.xo) / R), v.wy - Px(v.S * (Y * v.ys + v.yo) / R));
}

// The chart coordinates a pointer position stands for.
void BackTransform(const View& v, double dh, double dv, double* X, double* Y) {
  *X = (dh * v.R / v.S - v.xo) / v.xs;
  *Y = (-v.R * dv / v.S - v.yo) / v.ys;
}


// Two points count as near when they are within 2 px on each axis.
bool Near(PNT a, PNT b) { return std::abs(a.h - b.h) <= 2 && std::abs(a.v - b.v) <= 2; }

void Mark(WINDOW win, int x, int y, int lo, int hi) {
  const RCT r{Screen(y - lo), Screen(x - lo), Screen(y + hi), Screen(x + hi)};
  xvt_dwin_draw_rect(win, &r);
}

struct ModeButtons {
  RCT r[3];
};
// The three buttons share a column 4 to 19 px inside the body's right edge, at wy - 75 to wy - 28,
// wy - 15 to wy + 22 and wy + 35 to wy + 72. Their indices 0, 1 and 2 are the Move, Add and Del
// values kept in shorts[2].
ModeButtons ButtonsOf(const RCT& body, int wy) {
  const int l = body.right - 19, rt = body.right - 4;
  return ModeButtons{{RCT{wy - 75, l, wy - 28, rt}, RCT{wy - 15, l, wy + 22, rt}, RCT{wy + 35, l, wy + 72, rt}}};
}

// The run's point files: their names, sorted.
std::vector<std::string> g_files;
// The list is built once per run unless a rebuild is asked for.
bool g_filesBuilt = false;

// The dialog's working copy of the part's settings, written back only on OK. Control events are
// ignored while filling is set, so filling the controls does not overwrite the record.
struct GeometryDialog {
  double R;
  COLOR color;
  int N, Z, S, style;
  char T;
  char name[PART_TEXT_SIZE];
  int result;
  bool filling;
  bool symbolsOk, sizeOk;  // the symbol count and size texts are whole numbers
};

void ReadRange(WINDOW dlg, GeometryDialog& r) { DialogNumberField(dlg, kRange, &r.R); }

// A count or size that is not a whole number would resize the points and
// become the default of new parts: OK stays disabled until it is mended.
void ReadCounts(WINDOW dlg, GeometryDialog& r) {
  r.symbolsOk = DialogWholeNumberField(dlg, kSymbols, &r.N);
  r.sizeOk = DialogWholeNumberField(dlg, kSymSize, &r.Z);
  DialogSetEnabled(dlg, kOk, r.symbolsOk && r.sizeOk);
}

int TypeRow(char code) {
  const char* at = std::strchr(kTypeCodes, code);
  // A zero or unknown code gives row 0 (Double).
  return code && at ? static_cast<int>(at - kTypeCodes) : 0;
}

// Everything from the first dot on is dropped, so "wave.v2.arr" becomes "wave".
std::string CutAtDot(const std::string& name) { return name.substr(0, name.find('.')); }

void UseFile(WINDOW dlg, GeometryDialog& r) {
  const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, kFiles));
  // With no selection, or a row beyond the list, nothing changes.
  if (sel < 0 || sel >= static_cast<int>(g_files.size())) return;
  ArrayFileHeader h{};
  std::snprintf(h.fileName, sizeof h.fileName, "%s", g_files[static_cast<size_t>(sel)].c_str());
  // A file whose header cannot be read leaves the dialog as it was.
  if (!ArrayFileReadHeader(h.fileName, &h)) return;
  std::snprintf(r.name, sizeof r.name, "%s", CutAtDot(g_files[static_cast<size_t>(sel)]).c_str());
  DialogSetText(dlg, kName, r.name);
  // The point count comes from the file's first dimension, and the Symbols field shows it.
  r.N = h.sizes[0];
  char text[32];
  PartFormat(text, sizeof text, "%d", r.N);
  DialogSetText(dlg, kSymbols, text);
  // The type changes only when the file's code is one the part supports.
  if (h.types[0] && std::strchr(kTypeCodes, h.types[0])) {
    r.T = h.types[0];
    display::FillList(dlg, kType, kTypeNames, kTypes, TypeRow(r.T));
  }
}

}  // namespace

int ArrayGeometryCreateNamed(WINDOW win, const char* name) {
  const int n = PartAppend(win, ARRAYGEOMETRY_TYPE, name);
  if (n < 0) return -1;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[n];
  // New parts appear at a fixed offset from the current scroll position.
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  p.setting = SettingsGetFloat("ARRAYGEOMETRY_SCALE", 10.0);
  p.colors[0] = SettingsGetInt("ARRAYGEOMETRY_SYMBOL_COLOR", static_cast<int>(0x07000000));
  p.choice = SettingsGetInt("ARRAYGEOMETRY_CHOICE", 0);
  p.choice2 = SettingsGetInt("ARRAYGEOMETRY_SYMBOLS", 6);
  BoundPoints(p);
  const int code = SettingsGetInt("ARRAYGEOMETRY_TYPE", 'D');
  // A saved code that is zero or unsupported falls back to 'D'.
  p.shorts[0] = static_cast<int16_t>(std::strchr(kTypeCodes, code) && code ? code : 'D');
  // The saved size is clamped to 0 to 20, and 0 later reads as 8 through SymbolSize.
  p.shorts[1] = static_cast<int16_t>(std::clamp(SettingsGetInt("ARRAYGEOMETRY_SYMSIZE", 8), 0, 20));
  p.setting2 = SettingsGetFloat("ARRAYGEOMETRY_SIZE", 61.0);
  // The image pin starts without an array, so the first propagate compares against 0.0.
  p.term[kImagePin].value = 0.0;
  PartFinishCreate(win);
  return n;
}

void ArrayGeometryCreate(WINDOW win, int) { ArrayGeometryCreateNamed(win, "ArrayGeometry.ary"); }

void ArrayGeometryLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  const int S = Size(*p);
  auto at = [](int cx, int cy) { return RCT{cy - 5, cx - 5, cy + 5, cx + 5}; };
  // The output sits above the chart and the image pin below it. The eight left pins sit at x - S -
  // 45, so they follow the chart size.
  p->pinRect[0] = at(x, y - S - 45);
  p->pinRect[kImagePin] = at(x, y + S + 45);
  for (int k = 0; k < 8; ++k) p->pinRect[kLeftPins[k]] = at(x - S - 45, y + kLeftDy[k]);
  // There are ten terminals: 0 is the only output and 1 to 9 are inputs.
  p->terminalCount = 10;
  p->term[0].isOutput = 1;
  p->term[0].isInput = 0;
  for (int k = 1; k < 10; ++k) {
    p->term[k].isInput = 1;
    p->term[k].isOutput = 0;
  }
}

void ArrayGeometryModeButtonRects(WINDOW win, int i, RCT* move, RCT* add, RCT* del) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  const View v = ViewOf(win, *p, i);
  const ModeButtons b = ButtonsOf(BodyOf(v), v.wy);
  if (move) *move = b.r[0];
  if (add) *add = b.r[1];
  if (del) *del = b.r[2];
}

void ArrayGeometryDrawModeButtons(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  RCT r[3];
  ArrayGeometryModeButtonRects(win, i, &r[0], &r[1], &r[2]);
  static const char* const kWords[3] = {"Move", "Add", "Del"};
  for (int m = 0; m < 3; ++m) {
    // shorts[2] holds the mouse mode: 0 Move, 1 Add, 2 Del.
    PartSetTools(win, 1, p->shorts[2] == m ? kWhite : kLightGrey);
    xvt_dwin_draw_roundrect(win, &r[m], 4, 4);
    const int n = static_cast<int>(std::strlen(kWords[m]));
    for (int k = 0; k < n; ++k) {
      // Each word is written downwards, one letter per line. In "Move", every letter but 'v' is
      // shifted 3 px instead of 4.
      const int dx = m == 0 && kWords[m][k] != 'v' ? 3 : 4;
      // The last letter sits at bottom - 3 and each earlier one 10 px higher. For "Add" (n = 3)
      // the first letter is at bottom - 23.
      xvt_dwin_draw_text(win, r[m].left + dx, r[m].bottom - 3 - 10 * (n - 1 - k), kWords[m] + k, 1);
    }
  }
  PartRestoreTools(win);
}

void ArrayGeometryDrawGrid(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  const View v = ViewOf(win, *p, i);
  const RCT chart = Square(v, 0);
  ChartTools(win, 1, PaperColor, true);
  xvt_dwin_draw_rect(win, &chart);
  xvt_dwin_set_clip(win, &chart);
  double steps[2] = {};
  // Tick steps are chosen for the full span 2R. steps[0] is drawn in the minor grid colour and
  // steps[1] in the major one.
  AxisTickSteps(2.0 * v.R, &steps[0], &steps[1]);
  const COLOR pens[2] = {MinorGridColor, MajorGridColor};
  for (int pass = 0; pass < 2; ++pass) {
    const double step = steps[pass];
    // A pass is skipped when R or the step is zero, negative or NaN, or when it would need more
    // than 2000 lines per side, which keeps the redraw bounded.
    if (!(v.R > 0.0) || !(step > 0.0) || v.R / step > 2000.0) continue;
    ChartTools(win, 1, pens[pass], false);
    for (double t = 0.0; t <= v.R; t += step) {
      for (double u : {t, -t}) {
        // Lines are drawn for both t and -t. gy uses -yo and the screen y adds it, so the
        // horizontal lines for ±t land where PointAt puts Y = ±t.
        const double gx = u * v.xs + v.xo, gy = u * v.ys - v.yo;
        const int y = v.wy + Px(v.S * gy / v.R), x = v.wx + Px(v.S * gx / v.R);
        ChartLine(win, At(v.wx - v.S, y), At(v.wx + v.S, y));
        ChartLine(win, At(x, v.wy - v.S), At(x, v.wy + v.S));
      }
    }
  }
  xvt_dwin_set_clip(win, nullptr);
  PartRestoreTools(win);
}

void ArrayGeometryDrawImage(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p || !p->image) return;
  const View v = ViewOf(win, *p, i);
  int32_t w = 0, h = 0;
  xvt_image_get_dimensions(p->image, &w, &h);
  RCT src{0, 0, h, w}, dst{};
  auto fit = [&](int32_t len, int centre, auto* s0, auto* s1, auto* d0, auto* d1) {
    using C = std::remove_pointer_t<decltype(s0)>;
    // An image no wider than the chart is drawn whole and centred. A larger one is cut to its
    // central 2S pixels, and src otherwise stays the full image.
    if (len <= 2 * v.S) {
      *d0 = static_cast<C>(centre - len / 2);
      *d1 = static_cast<C>(centre - len / 2 + len);
    } else {
      *s0 = static_cast<C>(len / 2 - v.S);
      *s1 = static_cast<C>(len / 2 + v.S);
      *d0 = static_cast<C>(centre - v.S);
      *d1 = static_cast<C>(centre + v.S);
    }
  };
  fit(w, v.wx, &src.left, &src.right, &dst.left, &dst.right);
  fit(h, v.wy, &src.top, &src.bottom, &dst.top, &dst.bottom);
  xvt_dwin_draw_image(win, p->image, &dst, &src);
}

void ArrayGeometryDrawPoints(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  const View v = ViewOf(win, *p, i);
  if (v.N <= 0) return;
  const int style = Style(*p), Z = v.Z;
  const COLOR colour = static_cast<COLOR>(p->colors[0]);
  // The brush is filled only for the Dots styles (1, 4, 7), so their symbols are solid.
  const bool solid = style == 1 || style == 4 || style == 7;
  const double pen = p->term[kPen].value;
  // A pen array gives each point a width from its first parameter, clamped to 0 to 20. Otherwise
  // every line is 2 px.
  const bool pens = IsArray(pen);
  std::vector<PNT> pts(static_cast<size_t>(v.N));
  for (int k = 0; k < v.N; ++k) pts[static_cast<size_t>(k)] = PointAt(v, k);
  const RCT clip = Square(v, 10);
  xvt_dwin_set_clip(win, &clip);
  int width = -1;
  // ChartTools is called only when the width changes, which saves tool switches on long lists.
  auto widthFor = [&](int k) {
    const int w = pens ? std::clamp(SaturateToInt32(ArrayGetClamped(pen, k, 0)), 0, 20) : 2;
    if (w != width) {
      width = w;
      ChartTools(win, w, colour, solid);
    }
  };
  auto symbol = [&](int k) {
    const PNT c = pts[static_cast<size_t>(k)];
    const RCT r{Screen(c.v - Z), Screen(c.h - Z), Screen(c.v + Z), Screen(c.h + Z)};
    xvt_dwin_draw_oval(win, &r);
  };
  const PNT centre = At(v.wx, v.wy);
  const bool lines = style >= 2 && style <= 8;
  // Polygons close only with three or more points.
  const bool closed = style >= 5 && style <= 7 && v.N > 2;
  const bool marks = style == 2 || style == 5 || style == 8;
  widthFor(0);
  for (int k = 0; k < v.N; ++k) {
    widthFor(k);
    const PNT at = pts[static_cast<size_t>(k)];
    if (lines && k > 0) {
      ChartLine(win, pts[static_cast<size_t>(k - 1)], at);
      // A segment of a pixel or two would not be seen, so a small square marks it in the Lines,
      // Polygon and Connected Arrows styles.
      if (marks && Near(at, pts[static_cast<size_t>(k - 1)])) Mark(win, at.h, at.v, 5, 6);
    }
    if (style == 8 && k > 0) {
      const PNT from = pts[static_cast<size_t>(k - 1)];
      // Arrow ends are passed as offsets from the chart centre.
      DrawArrowHead(win, v.wx, v.wy, PNT{Screen(from.v - v.wy), Screen(from.h - v.wx)},
                    PNT{Screen(at.v - v.wy), Screen(at.h - v.wx)});
    }
    if (style == 9 || style == 10) {
      ChartLine(win, centre, at);
      const PNT off{Screen(at.v - v.wy), Screen(at.h - v.wx)};
      if (Near(at, centre)) Mark(win, v.wx, v.wy, 5 + Z, Z + 5);
      if (style == 9) DrawArrowHead(win, v.wx, v.wy, PNT{0, 0}, off);
      else DrawArrowHead(win, v.wx, v.wy, off, PNT{0, 0});
    }
    if (!lines) {
      // Circles and Dots draw a symbol per point here. The arrow-from-centre styles (9, 10) draw
      // none.
      if (style <= 1) symbol(k);
    }
  }
  if (closed) {
    // The closing segment uses point 0's width.
    widthFor(0);
    ChartLine(win, pts.back(), pts.front());
  }
  // The combined styles draw their symbols after all lines so the symbols lie on top. The Circles
  // variants (3, 6) change width per point, and the Dots variants keep the last width.
  if (style == 3 || style == 4 || style == 6 || style == 7)
    for (int k = 0; k < v.N; ++k) {
      if (style == 3 || style == 6) widthFor(k);
      symbol(k);
    }
  xvt_dwin_set_clip(win, nullptr);
  PartRestoreTools(win);
}

void ArrayGeometryDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = PartOfWindow(win, i);
  Workspace* ws = PartWorkspaceOf(win);
  if (!pp || !ws) return;
  Part& p = *pp;
  // A zero size is set back to the 61-pixel default on the part itself.
  if (p.setting2 == 0.0) p.setting2 = 61.0;
  const View v = ViewOf(win, p, i);
  p.bodyRect = BodyOf(v);
  // The bounds reach 11 px above and left of the body and 1 px below and right.
  p.boundsRect = RCT{p.bodyRect.top - 11, p.bodyRect.left - 11, p.bodyRect.bottom + 1, p.bodyRect.right + 1};
  if (!PartClipMeets(clip, p.boundsRect)) return;
  ArrayGeometryLayout(win, i);
  // A bad symbol size is repaired on the part as well as in the view.
  if (p.shorts[1] < 1) p.shorts[1] = 8;
  // Unlike EditorInUse, only a connected output counts here.
  const bool inUse = IsOutputConnected(ws->parts, i, ws->partCount);
  // The frame's half sizes are S + Z, so symbols on the chart's edge stay inside it.
  DrawBodyAndFrame(win, p, inUse, {1, 2, kFn, kXs, kXo, kYs, kYo, kPen}, {kImagePin}, v.wx, v.wy, v.S + v.Z,
                   v.S + v.Z, PaperColor);
  xvt_dwin_draw_text(win, p.bodyRect.left + 20, p.bodyRect.top + 20, "Array Geometry", -1);
  for (int k = 0; k < 8; ++k) {
    const RCT& r = p.pinRect[kLeftPins[k]];
    xvt_dwin_draw_text(win, r.right + 3, r.bottom, kLeftLabels[k], -1);
  }
  if (p.image) ArrayGeometryDrawImage(win, i);
  else ArrayGeometryDrawGrid(win, i);
  ArrayGeometryDrawPoints(win, i);
  ArrayGeometryDrawModeButtons(win, i);
  DrawNameInBody(win, p, 2 * v.S + 65);
  PartRestoreTools(win);
}

void ArrayGeometryOutline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  ArrayGeometryLayout(win, i);
  DrawOutline(win, *p, BodyOf(ViewOf(win, *p, i)), {1, 2, kFn, kXs, kXo, kYs, kYo, kPen}, {kImagePin});
}

int ArrayGeometryHitTest(WINDOW win, int i, PNT where) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  const View v = ViewOf(win, *p, i);
  const RCT body = BodyOf(v);
  // The inset of 40 - Z leaves the chart plus a margin of Z as the inner region. With Z 8, the
  // inset is 32.
  const int hit = InsetHit(body, where, 40 - v.Z);
  if (hit != 2) return hit;
  const ModeButtons b = ButtonsOf(body, v.wy);
  for (const RCT& r : b.r)
    if (xvt_rect_has_point(&r, where)) return 1;
  return 2;
}

int ArrayGeometryFindPoint(WINDOW win, int i, PNT where) {
  Part* p = PartOfWindow(win, i);
  if (!p) return -1;
  // The search uses the driven transform, so it matches where the points will be drawn.
  const View v = ViewOf(win, *p, i, true);
  for (int k = 0; k < v.N; ++k) {
    const PNT c = PointAt(v, k);
    // The first point within Z on both axes wins, so the lower index is picked where points
    // overlap.
    if (std::abs(where.h - c.h) <= v.Z && std::abs(where.v - c.v) <= v.Z) return k;
  }
  return -1;
}

// The result is the index of the segment's end point, so an inserted point goes before it. -10
// means no segment was found.
int ArrayGeometryFindSegment(WINDOW win, int i, PNT where) {
  Part* p = PartOfWindow(win, i);
  if (!p) return -10;
  const View v = ViewOf(win, *p, i, true);
  for (int k = 1; k < v.N; ++k) {
    const PNT a = PointAt(v, k - 1), b = PointAt(v, k);
    // Segments whose bounding box misses the pointer are skipped.
    if ((where.h < a.h && where.h < b.h) || (where.h > a.h && where.h > b.h)) continue;
    if ((where.v < a.v && where.v < b.v) || (where.v > a.v && where.v > b.v)) continue;
    // For a horizontal or vertical segment, the box test already demands that the pointer lie on
    // its line.
    if (a.h == b.h || a.v == b.v) return k;
    // Any other segment accepts a pointer less than 4 px from it.
    if (DistanceToSegment(where.h, where.v, a.h, a.v, b.h, b.v) < 4.0) return k;
  }
  return -10;
}

int ArrayGeometryPropagateForce(WINDOW win, Part* parts, int count, int i, short) {
  Part& p = parts[i];
  int N = BoundPoints(p);
  const char T = TypeCode(p);
  // rd is not const because a rejected file cancels the read.
  bool rd = Rose(parts, i, 1);
  const bool wr = Rose(parts, i, 2);
  double fn = 0.0;
  int t = -1;
  // A text array on Fn renames the file: its first cell plus ".arr", with at most 500 characters
  // of text.
  if (ReadInputValue(parts, i, kFn, &fn) && ArrayFind(fn, &t) && ArrayIsTextParameter(t, 0) &&
      ArrayRecordAt(t).elementCount > 0)
  {
    const char* cell = ArrayTextCell(t, 0, 0);
    // strnlen is bounded by the cell size, so a full cell with no terminator still ends.
    const std::string text(cell, strnlen(cell, static_cast<size_t>(ArrayElementSize(t, 0))));
    std::snprintf(p.name, sizeof p.name, "%.500s.arr", text.c_str());
  }
  if (rd) {
    int np = 0, nd = 0, sizes[32] = {};
    char codes[32] = {};
    // Only a file of two parameters over one dimension is accepted.
    const bool header = ArrayFileReadHeaderForPart(parts, i, &np, &nd, sizes, codes) && np == 2 && nd == 1;
    if (header && sizes[0] > kMaxPoints)
      SayOnce("Array Geometry: the file " + std::string(p.name) + " holds " + std::to_string(sizes[0]) +
              " points, more than the " + std::to_string(kMaxPoints) + " it takes; it is not read.");
    // For a rejected file the read is cancelled and the Rd pin is set to 5.0. Rose then sees no
    // new rise until Rd has been read below 2.
    if (!header || sizes[0] > kMaxPoints) {
      rd = false;
      p.term[1].value = 5.0;
    } else if (sizes[0] != N) {
      // An accepted file of another length resizes the part to its count (at least 1) before the
      // array is checked below.
      N = p.choice2 = std::max(sizes[0], 1);
    }
  }
  uint16_t params = 0, dims = 0;
  uint32_t size = 0;
  char codes[1] = {};
  // The array is kept only while it has 2 parameters, 1 dimension, N points and type T. For
  // example, a count changed from 6 to 7 reallocates it and loses its values.
  const bool fits = ArrayGetShapeAndTypes(p.arraySlots[0], &params, &dims, &size, 1, codes, 1) && params == 2 &&
                    dims == 1 && size == static_cast<uint32_t>(N) && codes[0] == T;
  if (!fits) {
    if (p.arraySlots[0] != 0.0) {
      ArrayFreePartArrays(parts, i);
      p.arraySlots[0] = 0.0;
    }
    const char both[2] = {T, T};
    // If the allocation fails, the function returns 0 without sending anything.
    if (!ArrayNewPartArray3(parts, i, 0, 2, 1, N, 0, 0, both)) return 0;
  }
  // The read comes after any reallocation, so the file fills an array of its own size.
  if (rd) ArrayFileReadIntoPart(parts, i);
  if (wr) ArrayFileWriteFromPart(parts, i, -1);
  const double defaults[5] = {1.0, 0.0, 1.0, 0.0, 0.0};
  // Five pins are read, from kXs to kPen. Pen has no default but 0.
  for (int k = 0; k < 5; ++k) InputOr(parts, i, kXs + k, defaults[k]);
  const double oldImage = p.term[kImagePin].value;
  const double image = InputOr(parts, i, kImagePin, 0.0);
  uint16_t counter = 0;
  ArrayGetChangeCount(image, &counter);
  // The image is rebuilt unless the array is the same handle, the part already had a value, and
  // the array's change counter matches the one saved in slotFlags[0]. An edit made to the same
  // image array therefore still rebuilds it.
  const bool same = image == oldImage && p.hasValue && static_cast<int16_t>(counter) == p.slotFlags[0];
  if (!same) ArrayToImage(image, &p.image);
  p.slotFlags[0] = static_cast<int16_t>(counter);
  return Send(win, parts, count, i);
}

void ArrayGeometryPropagate(WINDOW win, Part* parts, int count, int i) {
  ArrayGeometryPropagateForce(win, parts, count, i, 0);
}

void ArrayGeometryMouse(WINDOW win, int i, PNT where) {
  Workspace* ws = PartWorkspaceOf(win);
  Part* p = PartOfWindow(win, i);
  if (!ws || !p) return;
  View v = ViewOf(win, *p, i);
  // controlItem is -1 at the start of a press and holds the index of the dragged point while the
  // button stays down.
  int held = ws->controlItem;
  auto redraw = [&] {
    if (p->image) ArrayGeometryDrawImage(win, i);
    else ArrayGeometryDrawGrid(win, i);
    ArrayGeometryDrawPoints(win, i);
  };
  if (held == -1) {
    const ModeButtons b = ButtonsOf(BodyOf(v), v.wy);
    for (int m = 0; m < 3; ++m) {
      if (!xvt_rect_has_point(&b.r[m], where)) continue;
      // A click on a mode button only switches the mode and redraws.
      p->shorts[2] = static_cast<int16_t>(m);
      PartInvalidate(win, *p);
      return;
    }
    // A press outside the chart square is ignored.
    if (!Holds(Square(v, 0), where)) return;
    const char both[2] = {TypeCode(*p), TypeCode(*p)};
    if (p->shorts[2] == 1) {
      const int k = ArrayGeometryFindSegment(win, i, where);
      // Add inserts the midpoint of the segment before its end point k, up to kMaxPoints. The rest
      // of the press then drags the new point in Move mode.
      if (k >= 0 && p->choice2 < kMaxPoints) {
        const double X = (ArrayGetClamped(v.array, k - 1, 0) + ArrayGetClamped(v.array, k, 0)) / 2;
        const double Y = (ArrayGetClamped(v.array, k - 1, 1) + ArrayGetClamped(v.array, k, 1)) / 2;
        // The count rises before the resize, so the array has room for the insert.
        const int32_t N = ++p->choice2;
        if (IsArray(v.array)) ArrayResizePartArray(ws->parts, i, 0, 2, 1, &N, both);
        ArrayInsertPoint(v.array, k, X, Y);
        redraw();
        ArrayGeometryPropagateForce(win, ws->parts, ws->partCount, i, 1);
        p = PartOfWindow(win, i);
        held = k;
        p->shorts[2] = 0;
      }
    } else if (p->shorts[2] == 2) {
      const int k = ArrayGeometryFindPoint(win, i, where);
      // Del keeps at least two points.
      if (k >= 0 && p->choice2 > 2) {
        ArrayDeletePoint(v.array, k);
        const int32_t N = --p->choice2;
        if (IsArray(v.array)) ArrayResizePartArray(ws->parts, i, 0, 2, 1, &N, both);
        redraw();
        ArrayGeometryPropagateForce(win, ws->parts, ws->partCount, i, 1);
      }
    } else {
      // Move picks the point under the pointer, or -1 when there is none, which ends the press.
      held = ArrayGeometryFindPoint(win, i, where);
    }
  }
  ws->controlItem = held;
  if (held < 0) return;
  // The part and view are fetched again, because the steps above may have changed the count and
  // the array.
  p = PartOfWindow(win, i);
  v = ViewOf(win, *p, i);
  // The pointer is clamped to the chart, so a dragged point never leaves the visible range.
  const int dh = std::clamp(where.h - v.wx, -v.S, v.S), dv = std::clamp(where.v - v.wy, -v.S, v.S);
  double X = 0.0, Y = 0.0;
  BackTransform(v, dh, dv, &X, &Y);
  const int index[1] = {held};
  // A factor of 0 leaves the coordinate it scales where it was.
  if (std::isfinite(X)) ArraySetAtIndices(v.array, index, 1, X);
  if (std::isfinite(Y)) ArraySetAtIndices(v.array, index, 2, Y);
  redraw();
  ArrayGeometryPropagateForce(win, ws->parts, ws->partCount, i, 1);
}

void ArrayGeometryDescribe(WINDOW win, int i, PNT where, char* text, int size) {
  Part* p = PartOfWindow(win, i);
  if (!p || size <= 0) return;
  const View v = ViewOf(win, *p, i);
  double X = 0.0, Y = 0.0;
  BackTransform(v, where.h - v.wx, where.v - v.wy, &X, &Y);
  // The status line shows the part's index, its name and the chart coordinates under the pointer.
  PartFormat(text, size, "%d) %s  X = %.4f, Y = %.4f", i, p->name, X, Y);
}

void ArrayGeometryListFiles(short rebuild) {
  if (g_filesBuilt && !rebuild) return;
  g_files.clear();
  g_filesBuilt = true;
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be read ends the scan silently and leaves the list empty. Only regular
  // files named with ".arr" after at least one character are kept.
  for (std::filesystem::directory_iterator it(ArrayFuncgenFolder(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".arr") == 0 && it->is_regular_file(ec))
      names.push_back(name);
  }
  Progress* progress = ProgressOpen("Seaching for Files", static_cast<int>(names.size()));
  int done = 0;
  for (const std::string& name : names) {
    ArrayFileHeader h{};
    std::snprintf(h.fileName, sizeof h.fileName, "%s", name.c_str());
    // Only files of two parameters over one dimension, whose two parameters share a type, are
    // listed.
    if (ArrayFileReadHeader(h.fileName, &h) && h.parameters == 2 && h.dimensions == 1 && h.types[0] == h.types[1])
      g_files.push_back(name);
    ProgressStep(progress, ++done);
  }
  ProgressClose(progress);
  // The list is sorted so the dialog rows and the g_files indices used by UseFile agree.
  std::sort(g_files.begin(), g_files.end());
}

int32_t ArrayGeometryDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<GeometryDialog*>(xvt_vobj_get_data(dlg));
  // The number checks come first. When they refuse the event, nothing else runs for it.
  if (!r || DialogRefusesNumbers(dlg, ev, kOk, {{kRange, false}, {kSize, true}})) return 0;
  int end = ModuleDialogEnding(dlg, ev, 0, kCancel);
  if (ev->type == E_CREATE) {
    // filling stays set while the controls are filled, so the control events this causes are
    // ignored.
    r->filling = true;
    char text[64];
    PartFormat(text, sizeof text, "%g", r->R);
    DialogSetText(dlg, kRange, text);
    display::FillList(dlg, kStyle, kStyleNames, kStyles, r->style);
    FillSizeCombo(xvt_win_get_ctl(dlg, kSize), r->S);
    display::MakeSwatch(dlg, kColor, &r->color);
    display::FillList(dlg, kType, kTypeNames, kTypes, TypeRow(r->T));
    PartFormat(text, sizeof text, "%d", r->N);
    DialogSetText(dlg, kSymbols, text);
    PartFormat(text, sizeof text, "%d", r->Z);
    DialogSetText(dlg, kSymSize, text);
    DialogSetText(dlg, kName, r->name);
    if (WINDOW list = xvt_win_get_ctl(dlg, kFiles))
      for (const std::string& f : g_files) xvt_list_add(list, -1, CutAtDot(f).c_str());
    DialogSelectField(dlg, kRange);
    // Reading the counts once sets the first enabled state of OK.
    ReadCounts(dlg, *r);
    r->filling = false;
  } else if (ev->type == E_CHAR && ev->v.chr.ch == K_ENTER) {
    ReadRange(dlg, *r);
    // Enter accepts only a positive range together with whole-number counts.
    if (r->R > 0.0 && r->symbolsOk && r->sizeOk) end = kOk;
  } else if (ev->type == E_CONTROL && !r->filling) {
    switch (ev->v.ctl.id) {
      case kOk:
        // OK is ignored while either count text is not a whole number.
        if (r->symbolsOk && r->sizeOk) end = kOk;
        break;
      case kCancel: case kDelete: end = ev->v.ctl.id; break;
      case kRange: ReadRange(dlg, *r); break;
      case kStyle:
        if (const int sel = display::ListSelection(dlg, kStyle); sel >= 0) r->style = sel;
        break;
      case kSize: r->S = ReadSizeCombo(xvt_win_get_ctl(dlg, kSize), r->S); break;
      case kType:
        if (const int sel = display::ListSelection(dlg, kType); sel >= 0) r->T = kTypeCodes[sel];
        break;
      case kSymbols: case kSymSize: ReadCounts(dlg, *r); break;
      case kName: FieldName(dlg, kName, r->name, sizeof r->name); break;
      case kUseFile: UseFile(dlg, *r); break;
      default: break;
    }
  }
  ModuleDialogEnd(dlg, &r->result, end);
  return 0;
}

int ArrayGeometryDialog(WINDOW win, int i) {
  Workspace* ws = PartWorkspaceOf(win);
  // A negative index opens no dialog.
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (!ws || !p) return 0;
  GeometryDialog r{};
  r.R = p->setting;
  r.color = static_cast<COLOR>(p->colors[0]);
  r.N = p->choice2;
  r.Z = p->shorts[1];
  r.S = Size(*p);
  r.style = Style(*p);
  r.T = TypeCode(*p);
  std::snprintf(r.name, sizeof r.name, "%s", p->name);
  StripExtension(r.name);
  // The old count and type decide below whether the array is resized and cleared.
  const int oldN = r.N;
  const char oldT = r.T;
  ArrayGeometryListFiles(0);
  r.result = kCancel;
  // The result is 1 after a Delete, and 0 after a Cancel or when the part is gone.
  if (!RunEditorDialog(win, i, ARRAYGEOMETRY_DIALOG, ArrayGeometryDialogHandler, &r, &r.result))
    return r.result == kDelete;
  p = PartOfWindow(win, i);
  // At least two points are kept, and the symbol size is held between 3 and 20.
  r.N = std::max(r.N, 2);
  SavedCountBound(&r.N, 2, kMaxPoints, "Array Geometry", "point count");
  r.Z = std::clamp(r.Z, 3, 20);
  if (!std::strchr(kTypeCodes, r.T) || !r.T) r.T = 'D';
  // The accepted values become the defaults that new Array Geometry parts read.
  SettingsSetInt("ARRAYGEOMETRY_SYMBOL_COLOR", static_cast<int>(r.color));
  SettingsSetInt("ARRAYGEOMETRY_SYMBOLS", r.N);
  SettingsSetInt("ARRAYGEOMETRY_SYMSIZE", r.Z);
  SettingsSetInt("ARRAYGEOMETRY_CHOICE", r.style);
  SettingsSetFloat("ARRAYGEOMETRY_SCALE", r.R);
  SettingsSetInt("ARRAYGEOMETRY_SIZE", r.S);
  SettingsSetInt("ARRAYGEOMETRY_TYPE", static_cast<unsigned char>(r.T));
  SettingsSave();
  // The part is erased at its old size before its size and settings change.
  ErasePart(win, i);
  p = PartOfWindow(win, i);
  p->setting = r.R;
  p->colors[0] = static_cast<int32_t>(r.color);
  p->choice2 = r.N;
  p->shorts[1] = static_cast<int16_t>(r.Z);
  p->choice = r.style;
  p->setting2 = r.S;
  p->shorts[0] = static_cast<int16_t>(static_cast<unsigned char>(r.T));
  // The name gets ".arr" back, with at most 507 characters before it.
  std::snprintf(p->name, sizeof p->name, "%.507s.arr", r.name);
  const double array = p->arraySlots[0];
  // The array is resized only when the count or type changed and the part already has one.
  if ((r.N != oldN || r.T != oldT) && IsArray(array)) {
    const int32_t size = r.N;
    const char both[2] = {r.T, r.T};
    ArrayResizePartArray(ws->parts, i, 0, 2, 1, &size, both);
  }
  // A new type empties the array, as the old values do not carry over.
  if (r.T != oldT) ArrayClear(array);
  DrawPart(win, i, nullptr);
  return 1;
}

const PartClass& ArrayGeometryClass() {
  // The class record is built once, on first use.
  static const PartClass c = MakeClass(ARRAYGEOMETRY_TYPE, ArrayGeometryDraw, ArrayGeometryLayout,
                                       ArrayGeometryDialog, ArrayGeometryOutline, ArrayGeometryCreate,
                                       ArrayGeometryHitTest, ArrayGeometryPropagate, ArrayGeometryMouse,
                                       ArrayGeometryDescribe);
  return c;
}
