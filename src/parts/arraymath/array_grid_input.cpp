// Array Grid Input: a columns by rows array of one Double parameter shown
// as lamps, red at 2.0 or more and blue below; a click toggles a lamp
// between 0.0 and 5.0.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "arrays/arraylist.h"
#include "core/parts_array.h"
#include "core/workspace.h"
#include "core/workspace_draw.h"
#include "parts/arraymath/array_editor.h"
#include "parts/arraymath/array_editor_common.h"
#include "parts/arraymath/module_frame.h"
#include "parts/logic/part_common.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/part_symbols.h"
#include "support/saved_counts.h"
#include "support/settings.h"
#include "support/small_dialogs.h"
#include "toolkit/xvt_res.h"

using namespace editor;

namespace {

// Lamp colours for on, off and unreadable elements, and the white fill of the body behind the
// grid.
constexpr COLOR kRed = 0x01FF0000, kBlue = 0x030000FF, kLightGrey = 0x0AC0C0C0, kWhite = 0x0BFFFFFF;
// Control ids of the settings dialog below: kWidth and kHeight are size combos, kColumns, kRows
// and kName are edit fields, and kPick opens a file picker for the name.
constexpr int kWidth = 31, kHeight = 41, kColumns = 43, kRows = 45, kName = 71, kPick = 72;

XVT_RES_WINDOW(ARRAYGRIDINPUT_DIALOG, "Array Grid Input Settings", Text(30, "Chart Width:"), Combo(kWidth).W(90),
               Text(40, "Chart Height:"), Combo(kHeight).W(90), Text(42, "Columns:"), Edit(kColumns).W(90),
               Text(44, "Rows:"), Edit(kRows).W(90), Text(70, "File Name:"), Edit(kName).W(200),
               Button(kPick, "...").Inline().SameRow(), DefButton(kOk, "OK"), Button(kCancel, "Cancel"),
               Button(kDelete, "Delete"));

// Screen geometry of one part for a single draw or click: wx, wy is the part's centre from PartAt,
// W and H are half sizes in pixels, and cw, ch are the pixel size of one cell.
struct Grid {
  int wx = 0, wy = 0, W = 61, H = 61;
  int C = 0, Rn = 0;  // from the array's shape; 0 without a two-dimensional array
  double cw = 0.0, ch = 0.0;
  // Id of the part's array from arraySlots[0]; it is read and written through the Array calls,
  // never owned here.
  double array = 0.0;
};

// Half sizes come from the Double settings, saturated to int and clamped to 1..4000, so a corrupt
// setting still gives a drawable body.
int HalfWidth(const Part& p) { return std::clamp(SaturateToInt32(p.setting), 1, 4000); }
int HalfHeight(const Part& p) { return std::clamp(SaturateToInt32(p.setting2), 1, 4000); }
// A lamp is at least two pixels of the largest grid (half sizes up to
// 4000): 4000 columns and rows at most, 128 MB of Doubles, whatever a
// circuit, the settings or the dialog ask for.
constexpr int kMaxCount = 4000;
// The field's address is passed so the helper bounds the stored count itself; creation calls these
// only for that effect and ignores the result.
int StoredColumns(Part& p) { return SavedCountBound(&p.choice, 1, kMaxCount, "Array Grid Input", "column count"); }
int StoredRows(Part& p) { return SavedCountBound(&p.choice2, 1, kMaxCount, "Array Grid Input", "row count"); }

// Accepts only two-dimensional arrays and reports success only for one parameter; sizes are
// written before the parameter check, so callers must ignore C and Rn on false. Example: a 3 by 4
// array of one Double gives C = 3, Rn = 4, code 'D', true.
bool ShapeOf(double array, int* C, int* Rn, char* code) {
  uint16_t params = 0, dims = 0;
  uint32_t sizes[2] = {};
  char codes[1] = {};
  if (!ArrayGetShapeAndTypes(array, &params, &dims, sizes, 2, codes, 1)) return false;
  if (dims != 2) return false;
  *C = static_cast<int>(sizes[0]);
  *Rn = static_cast<int>(sizes[1]);
  if (code) *code = codes[0];
  return params == 1;
}

// Example: W = 61 and a 3 column array give cw = 122 / 3, about 40.67 pixels per column; with no
// usable array C and Rn stay 0 and cw, ch stay 0.
Grid GridOf(WINDOW win, const Part& p, int i) {
  Grid g;
  PartAt(win, i, &g.wx, &g.wy);
  g.W = HalfWidth(p);
  g.H = HalfHeight(p);
  g.array = p.arraySlots[0];
  if (!ShapeOf(g.array, &g.C, &g.Rn, nullptr) || g.C <= 0 || g.Rn <= 0) g.C = g.Rn = 0;
  if (g.C > 0) {
    g.cw = 2.0 * g.W / g.C;
    g.ch = 2.0 * g.H / g.Rn;
  }
  return g;
}

// Fields are top, left, bottom, right, with a 40 pixel margin around the grid; wx = 200 and W = 61
// give left 99 and right 301.
RCT BodyOf(const Grid& g) { return RCT{g.wy - g.H - 40, g.wx - g.W - 40, g.wy + g.H + 40, g.wx + g.W + 40}; }

// Element (c, r): 1 when it reads 2.0 or more (or not a number), 0 below,
// -1 when it cannot be read.
int Lamp(const Grid& g, int c, int r) {
  double v = 0.0;
  // Samples at whole indices (c, r) with the third coordinate 0, so no blending between elements
  // happens here.
  if (!ArrayInterpolateAt3(g.array, c, r, 0.0, 0, 1, &v)) return -1;
  return v >= 2.0 || std::isnan(v) ? 1 : 0;
}

struct GridDialog {
  int W, H, C, Rn;
  char code;
  char name[PART_TEXT_SIZE];
  int result;
  // Set while E_CREATE fills the controls, so the control events that filling raises are not read
  // back as edits.
  bool filling;
  bool columnsOk, rowsOk;  // the column and row texts are whole numbers
};

// A count that is not a whole number would cut the grid and become the
// default of new parts: OK and Enter do nothing until it is mended.
void ReadCounts(WINDOW dlg, GridDialog& r) {
  // Both fields are read on every edit of either, so the OK state always reflects the pair.
  r.columnsOk = DialogWholeNumberField(dlg, kColumns, &r.C);
  r.rowsOk = DialogWholeNumberField(dlg, kRows, &r.Rn);
  DialogSetEnabled(dlg, kOk, r.columnsOk && r.rowsOk);
}

}  // namespace

int ArrayGridInputCreateNamed(WINDOW win, const char* name) {
  // A negative index means the part could not be appended; nothing else is set up then.
  const int n = PartAppend(win, ARRAYGRIDINPUT_TYPE, name);
  if (n < 0) return -1;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[n];
  // New parts appear at a fixed offset from the current scroll position, so they land inside the
  // visible area.
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  p.terminalCount = 4;
  // The last counts chosen in the dialog are the defaults, falling back to 3 by 3, then bounded
  // into 1..kMaxCount.
  p.choice = SettingsGetInt("ARRAYGRIDINPUT_COLUMNS", 3);
  p.choice2 = SettingsGetInt("ARRAYGRIDINPUT_ROWS", 3);
  StoredColumns(p);
  StoredRows(p);
  p.setting = SettingsGetFloat("ARRAYGRIDINPUT_WIDTH", 61.0);
  p.setting2 = SettingsGetFloat("ARRAYGRIDINPUT_HEIGHT", 61.0);
  // Terminal 0 is the array output; terminals kRd through kClr are inputs whose rising edges
  // Propagate reads.
  p.term[0].isOutput = 1;
  for (int k = kRd; k <= kClr; ++k) p.term[k].isInput = 1;
  PartFinishCreate(win);
  return n;
}

void ArrayGridInputCreate(WINDOW win, int) { ArrayGridInputCreateNamed(win, "ArrayGridInput.ary"); }

void ArrayGridInputLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  if (Part* p = PartAt(win, i, &x, &y)) LayoutEditorPins(*p, x, y, HalfWidth(*p), HalfHeight(*p));
}

namespace {

// The cells k0 .. k1 - 1 of n, of size step from origin, that may show
// between the pixels lo and hi.
void CellsWithin(double origin, double step, int n, int lo, int hi, int* k0, int* k1) {
  // One extra cell before and two after the pixel range cover rounding at the edges. Example:
  // origin 0, step 10, n 50, lo 25, hi 55 give a = 1 and b = 7, cells 1 to 6.
  const double a = std::floor((lo - origin) / step) - 1.0, b = std::floor((hi - origin) / step) + 2.0;
  *k0 = static_cast<int>(std::clamp(a, 0.0, static_cast<double>(n)));
  *k1 = static_cast<int>(std::clamp(b, 0.0, static_cast<double>(n)));
}

// Only the cells that can be seen: those in the window (and in clip, when
// given) and not wholly covered by the next cell drawn over the same
// pixels, so a grid finer than its pixels costs no more than its pixels.
void DrawCellsWithin(WINDOW win, int i, const RCT* clip) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  const Grid g = GridOf(win, *p, i);
  if (g.C <= 0) return;
  RCT view{};
  xvt_vobj_get_client_rect(win, &view);
  // The window's client rect is narrowed to the clip so only damaged cells are redrawn.
  if (clip) {
    view.left = std::max(view.left, clip->left);
    view.top = std::max(view.top, clip->top);
    view.right = std::min(view.right, clip->right);
    view.bottom = std::min(view.bottom, clip->bottom);
  }
  const double x0 = g.wx - g.W, y0 = g.wy - g.H;
  int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
  CellsWithin(x0, g.cw, g.C, view.left, view.right, &c0, &c1);
  CellsWithin(y0, g.ch, g.Rn, view.top, view.bottom, &r0, &r1);
  const auto left = [&](int c) { return Px(x0 + c * g.cw); };
  const auto top = [&](int r) { return Px(y0 + r * g.ch); };
  for (int c = c0; c < c1; ++c) {
    const int xl = left(c);
    // When the next column maps to the same left pixel, it will be drawn over this one, so this
    // one is skipped; rows below do the same.
    if (c + 1 < g.C && left(c + 1) == xl) continue;
    for (int r = r0; r < r1; ++r) {
      const int yt = top(r);
      if (r + 1 < g.Rn && top(r + 1) == yt) continue;
      const int lamp = Lamp(g, c, r);
      DRAW_CTOOLS t;
      xvt_app_get_default_ctools(&t);
      t.brush.pat = PAT_SOLID;
      t.brush.color = lamp < 0 ? kLightGrey : (lamp ? kRed : kBlue);
      xvt_dwin_set_draw_ctools(win, &t);
      // Each lamp is an oval inscribed in its cell, sized by the rounded cell width and height.
      const RCT cell{yt, xl, yt + Px(g.ch), xl + Px(g.cw)};
      xvt_dwin_draw_oval(win, &cell);
    }
  }
  // Drawing tools were changed for each lamp, so the part's defaults are restored before
  // returning.
  PartRestoreTools(win);
}

}  // namespace

void ArrayGridInputDrawCells(WINDOW win, int i) { DrawCellsWithin(win, i, nullptr); }

void ArrayGridInputDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = PartOfWindow(win, i);
  if (!pp) return;
  Part& p = *pp;
  const Grid g = GridOf(win, p, i);
  // Body and bounds are recomputed on every draw because width, height and position can change
  // between draws; the bounds add 11 pixels above and left for the labels.
  p.bodyRect = BodyOf(g);
  p.boundsRect = RCT{p.bodyRect.top - 11, p.bodyRect.left - 11, p.bodyRect.bottom + 1, p.bodyRect.right + 1};
  // A part outside the clip is skipped entirely, after its rects have been brought up to date for
  // hit tests.
  if (!PartClipMeets(clip, p.boundsRect)) return;
  // Pins are laid out before the frame is drawn so the terminals match the current size.
  ArrayGridInputLayout(win, i);
  DrawBodyAndFrame(win, p, EditorInUse(win, i), {kRd, kWrt, kClr}, {}, g.wx, g.wy, g.W + 16, g.H + 16, kWhite);
  xvt_dwin_draw_text(win, p.bodyRect.left + 20, p.bodyRect.top + 20, "Array Grid Input", -1);
  DrawDownwardsLabels(win, p);
  DrawCellsWithin(win, i, clip);
  PartRestoreTools(win);
  DrawNameInBody(win, p, 2 * g.W + 65);
  PartRestoreTools(win);
}

void ArrayGridInputOutline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  ArrayGridInputLayout(win, i);
  DrawOutline(win, *p, BodyOf(GridOf(win, *p, i)), {kRd, kWrt, kClr}, {});
}

int ArrayGridInputHitTest(WINDOW win, int i, PNT where) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  // Only points at least 24 pixels inside the body count, leaving the margin for the pins.
  return InsetHit(BodyOf(GridOf(win, *p, i)), where, 24);
}

int ArrayGridInputPropagateForce(WINDOW win, Part* parts, int count, int i, short force) {
  Part& p = parts[i];
  // Stored counts are bounded here too, so a loaded circuit with counts out of range still makes
  // an array of at most kMaxCount by kMaxCount.
  const int C = StoredColumns(p), Rn = StoredRows(p);
  const char code[1] = {'D'};
  bool replaced = false;
  if (!IsArray(p.arraySlots[0])) {
    const int32_t sizes[2] = {C, Rn};
    if (!ArrayNewPartArray(parts, i, 0, 1, 2, sizes, code)) return 0;
    ArrayClear(p.arraySlots[0]);
  } else {
    int c = 0, r = 0;
    char now = 0;
    // Any mismatch in columns, rows, dimensions, parameter count or element type replaces the
    // array rather than reshaping it.
    if (!ShapeOf(p.arraySlots[0], &c, &r, &now) || c != C || r != Rn || now != 'D') {
      ArrayFreePartArrays(parts, i);
      p.arraySlots[0] = 0.0;
      // A new array starts cleared, like the first one.
      if (!ArrayNewPartArray3(parts, i, 0, 1, 2, C, Rn, 0, code)) return 0;
      ArrayClear(p.arraySlots[0]);
      // Its readers must not keep the id of the array just freed.
      replaced = true;
    }
  }
  const bool rd = Rose(parts, i, kRd), wrt = Rose(parts, i, kWrt), clr = Rose(parts, i, kClr);
  // Edges on the read, write and clear inputs are handled by FileEdges; a replaced array counts as
  // a change even without an edge.
  const bool changed = FileEdges(parts, i, rd, wrt, clr) || replaced;
  // Nothing is sent when no edge arrived, the call is not forced and the part already holds a
  // value; that value is returned instead.
  if (!changed && !force && p.hasValue) return p.hasValue;
  return Send(win, parts, count, i);
}

void ArrayGridInputPropagate(WINDOW win, Part* parts, int count, int i) {
  ArrayGridInputPropagateForce(win, parts, count, i, 0);
}

void ArrayGridInputMouse(WINDOW win, int i, PNT where) {
  Workspace* ws = PartWorkspaceOf(win);
  Part* p = PartOfWindow(win, i);
  // A click is ignored while another control item is held, so one press toggles one lamp.
  if (!ws || !p || ws->controlItem != -1) return;
  const Grid g = GridOf(win, *p, i);
  if (g.C <= 0) return;
  // Pixel offsets from the grid's left and top edges divided by the cell size give the cell; with
  // W = 61 and cw about 40.67, a click 50 pixels right of the left edge is about 1.23 cells in, so
  // column 1.
  const int c = Px((where.h - g.wx + g.W) / g.cw), r = Px((where.v - g.wy + g.H) / g.ch);
  // Off lamps turn on with 5.0; lamps that are on or unreadable go to 0.0.
  const double next = Lamp(g, c, r) == 0 ? 5.0 : 0.0;
  ArraySetAt3(g.array, c, r, 0, 1, next);
  // Records the held cell as one number, row times 1000 plus column.
  ws->controlItem = r * 1000 + c;
  ArrayGridInputDrawCells(win, i);
  // Forced so downstream parts see the edit even though no input edge arrived.
  ArrayGridInputPropagateForce(win, ws->parts, ws->partCount, i, 1);
}

void ArrayGridInputDescribe(WINDOW, int, PNT, char* text, int size) { PartFormat(text, size, "%s", "Nothing"); }

int32_t ArrayGridInputDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<GridDialog*>(xvt_vobj_get_data(dlg));
  // Width and height combos must hold numbers before anything else in the event is handled.
  if (!r || DialogRefusesNumbers(dlg, ev, kOk, {{kWidth, true}, {kHeight, true}})) return 0;
  int end = ModuleDialogEnding(dlg, ev, kOk, kCancel);
  if (ev->type == E_CREATE) {
    r->filling = true;
    char text[32];
    FillSizeCombo(xvt_win_get_ctl(dlg, kWidth), r->W);
    FillSizeCombo(xvt_win_get_ctl(dlg, kHeight), r->H);
    PartFormat(text, sizeof text, "%d", r->C);
    DialogSetText(dlg, kColumns, text);
    PartFormat(text, sizeof text, "%d", r->Rn);
    DialogSetText(dlg, kRows, text);
    DialogSetText(dlg, kName, r->name);
    ReadCounts(dlg, *r);
    r->filling = false;
  } else if (ev->type == E_CONTROL && !r->filling) {
    switch (ev->v.ctl.id) {
      case kOk: case kCancel: case kDelete: end = ev->v.ctl.id; break;
      case kWidth: r->W = ReadSizeCombo(xvt_win_get_ctl(dlg, kWidth), r->W); break;
      case kHeight: r->H = ReadSizeCombo(xvt_win_get_ctl(dlg, kHeight), r->H); break;
      case kColumns: case kRows: ReadCounts(dlg, *r); break;
      case kName: FieldName(dlg, kName, r->name, sizeof r->name); break;
      case kPick:
        if (PickFile(false, r->name, sizeof r->name, "")) DialogSetText(dlg, kName, r->name);
        break;
      default: break;
    }
  }
  // OK and Enter end the dialog only while both counts are whole numbers.
  if (end == kOk && !(r->columnsOk && r->rowsOk)) end = 0;
  ModuleDialogEnd(dlg, &r->result, end);
  return 0;
}

int ArrayGridInputDialog(WINDOW win, int i) {
  Workspace* ws = PartWorkspaceOf(win);
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (!ws || !p) return 0;
  GridDialog r{};
  r.W = HalfWidth(*p);
  r.H = HalfHeight(*p);
  std::snprintf(r.name, sizeof r.name, "%s", p->name);
  StripExtension(r.name);
  r.C = p->choice;
  r.Rn = p->choice2;
  r.code = 'D';
  int C = 0, Rn = 0;
  char code = 0;
  uint16_t params = 0, dims = 0;
  uint32_t sizes[2] = {};
  char codes[1] = {};
  // When an array exists its real shape seeds the dialog and overwrites the stored counts; an
  // array of fewer than two dimensions counts as one row.
  if (ArrayGetShapeAndTypes(p->arraySlots[0], &params, &dims, sizes, 2, codes, 1)) {
    C = static_cast<int>(sizes[0]);
    Rn = dims >= 2 ? static_cast<int>(sizes[1]) : 1;
    code = codes[0];
    r.C = p->choice = C;
    r.Rn = p->choice2 = Rn;
    r.code = code;
  }
  r.result = kCancel;
  // A cancelled dialog changes nothing; the return says whether Delete was chosen.
  if (!RunEditorDialog(win, i, ARRAYGRIDINPUT_DIALOG, ArrayGridInputDialogHandler, &r, &r.result))
    return r.result == kDelete;
  p = PartOfWindow(win, i);
  // Counts below 2 are raised to 2 before bounding, so the dialog never saves a single column or
  // row.
  r.C = std::max(r.C, 2);
  r.Rn = std::max(r.Rn, 2);
  SavedCountBound(&r.C, 2, kMaxCount, "Array Grid Input", "column count");
  SavedCountBound(&r.Rn, 2, kMaxCount, "Array Grid Input", "row count");
  // The chosen sizes become the defaults for new parts and are saved at once.
  SettingsSetInt("ARRAYGRIDINPUT_COLUMNS", r.C);
  SettingsSetInt("ARRAYGRIDINPUT_ROWS", r.Rn);
  SettingsSetInt("ARRAYGRIDINPUT_WIDTH", r.W);
  SettingsSetInt("ARRAYGRIDINPUT_HEIGHT", r.H);
  SettingsSetInt("ARRAYGRIDINPUT_TYPE", static_cast<unsigned char>(r.code));
  SettingsSave();
  // The part is erased at its old size before its sizes change, and its pointer is fetched again
  // rather than reused.
  ErasePart(win, i);
  p = PartOfWindow(win, i);
  const int oldC = p->choice, oldRn = p->choice2;
  p->choice = r.C;
  p->choice2 = r.Rn;
  p->setting = r.W;
  p->setting2 = r.H;
  // The name field gets the edited name with ".arr" added.
  std::snprintf(p->name, sizeof p->name, "%.507s.arr", r.name);
  // The array is resized only when missing or when a count changed, so plain size or name edits
  // keep the lamps.
  if (!IsArray(p->arraySlots[0]) || oldC != r.C || oldRn != r.Rn) {
    const int32_t sizes2[2] = {r.C, r.Rn};
    const char d[1] = {'D'};
    ArrayResizePartArray(ws->parts, i, 0, 1, 2, sizes2, d);
    // A rebuilt array (new columns) starts with every lamp off.
    if (oldC != r.C) ArrayClear(p->arraySlots[0]);
  }
  DrawPart(win, i, nullptr);
  return 1;
}

const PartClass& ArrayGridInputClass() {
  // Built once on first use; the table binds this part type to the drawing, layout, dialog, hit
  // test, propagation, mouse and description callbacks above.
  static const PartClass c = MakeClass(ARRAYGRIDINPUT_TYPE, ArrayGridInputDraw, ArrayGridInputLayout,
                                       ArrayGridInputDialog, ArrayGridInputOutline, ArrayGridInputCreate,
                                       ArrayGridInputHitTest, ArrayGridInputPropagate, ArrayGridInputMouse,
                                       ArrayGridInputDescribe);
  return c;
}
