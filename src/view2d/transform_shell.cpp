// The shell of the 2D and 3D transform parts: matrices, propagation, layout,
// drawing and the Rotate dialog, driven by each part's table row.
#include "view2d/transform_shell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "arrays/shape_engines.h"
#include "arrays/transform_ops.h"
#include "core/part_window.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "parts/display/display_common.h"
#include "support/color_settings.h"
#include "support/geometry.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "toolkit/xvt_res.h"
#include "view2d/shape_parts.h"
#include "view2d/two_d_transform.h"

namespace {

using PinKind = TransformPinKind;
using PinSpot = TransformPinSpot;

// The 2D rows use order 3 (homogeneous 3x3 matrices); the 3D rows use order 4.
bool Is2D(const TransformRow& row) { return row.order == 3; }

PinSpot Spot(const TransformRow& row, int k) { return row.spot(k); }

// The rows of both tables, by type.
std::vector<const TransformRow*>& Registry() {
  // A function-local static, so it exists before the first registration. RegisterTransformRows
  // drops any older row of the same type before adding the new one, so each type has at most one
  // row here.
  static std::vector<const TransformRow*> rows;
  return rows;
}

// A linear scan; null for an unregistered type, which every caller treats as nothing to do.
const TransformRow* TransformRowOf(int type) {
  for (const TransformRow* r : Registry())
    if (r->type == type) return r;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Matrices

// wordA is the matrix order: the translation sits in the last column.
void TranslateMatrix(const double* v, int order, int, double* t) {
  // Matrices are always stored 4 columns wide whatever the order. For example, order 3 with v =
  // {5, 7} writes t[2] = 5 and t[6] = 7, which is column 2 of rows 0 and 1.
  SetIdentity4x4(t);
  for (int r = 0; r < order - 1; ++r) t[4 * r + order - 1] = v[r];
}

// t[5 * r] walks the diagonal of the 4-wide layout (t[0], t[5], t[10]). The last diagonal entry of
// the order keeps its identity 1, so the homogeneous part is untouched.
void ScaleMatrix(const double* v, int order, int, double* t) {
  SetIdentity4x4(t);
  for (int r = 0; r < order - 1; ++r) t[5 * r] = v[r];
}

// The 3D parts keep their historical grads divisor; the 2D Rotate uses the
// exact 200/pi.
void RotateMatrix(const double* v, int unit, int axis, double* t) {
  // Unit 0 is radians, 1 degrees, 2 grads. Axis 0 and 1 rotate about x and y; any other axis
  // rotates about z. For example, unit 1 with v[0] = 90 gives about 1.5708 rad, so c is about 0
  // and s is 1. The z case fills only the upper 2x2 block, which is also the rotation block of an
  // order-3 matrix.
  double angle = v[0];
  if (unit == 1) angle /= 57.29577951308232;
  if (unit == 2) angle /= axis == 3 ? TWOD_GRADS_PER_RADIAN : 63.66198;
  const double c = std::cos(angle), s = std::sin(angle);
  SetIdentity4x4(t);
  switch (axis) {
    case 0: t[5] = c, t[6] = -s, t[9] = s, t[10] = c; break;
    case 1: t[0] = c, t[2] = s, t[8] = -s, t[10] = c; break;
    default: t[0] = c, t[1] = -s, t[4] = s, t[5] = c; break;  // about z; 3 is the 2D Rotate
  }
}

// x, y and z come from v[0..2] and the result goes to v[3..5]. Only the first three matrix rows
// are used, so the fourth (projective) row has no effect. It returns 1 for a mapped point.
int TransformPoint(void*, double* v, const double* m) {
  const double x = v[0], y = v[1], z = v[2];
  for (int r = 0; r < 3; ++r) v[3 + r] = m[4 * r] * x + m[4 * r + 1] * y + m[4 * r + 2] * z + m[4 * r + 3];
  return 1;
}

// x and y come from v[0..1] and the result goes to v[2..3]; the translation is read from column 2.
int TransformPoint2D(void*, double* v, const double* m) {
  const double x = v[0], y = v[1];
  for (int r = 0; r < 2; ++r) v[2 + r] = m[4 * r] * x + m[4 * r + 1] * y + m[4 * r + 2];
  return 1;
}

// A type without a row counts as 3D (order 4).
int OrderOf(const Part& p) {
  const TransformRow* row = TransformRowOf(p.type);
  return row ? row->order : 4;
}

// ---------------------------------------------------------------------------
// Propagation

void Publish(WINDOW win, Part* parts, int count, int i, int pin) {
  // Downstream parts settle only when this output pin's value actually changed, which stops
  // repeated propagation through unchanged links.
  if (OutputChanged(parts, i, pin)) SettleAfterChange(win, parts, count, i);
}

// Translate and Scale: order - 1 coordinates, then the transform input.
void TranslatePropagate(WINDOW win, Part* parts, int count, int i) {
  // Pins 0..nv-1 are coordinates, pin nv is the transform input and pin nv+1 is the output.
  // GetInputValue stands first in the OR, so every coordinate pin is read even after one has given
  // a value. The output stays NOVALUE unless the transform and at least one coordinate have
  // values.
  Part& p = parts[i];
  const int order = OrderOf(p), nv = order - 1;
  bool any = false;
  for (int k = 0; k < nv; ++k) any = GetInputValue(parts, i, k) != 0 || any;
  const bool transform = GetInputValue(parts, i, nv) != 0;
  double out = NOVALUE;
  if (transform && any) {
    const TransformRow* row = TransformRowOf(p.type);
    const bool scale = row && row->role == TransformRole::Scale;
    // An unread coordinate becomes the neutral value: 1 for Scale and 0 for Translate. For
    // example, a 2D Scale with only X = 2 scales by (2, 1).
    for (int k = 0; k < nv; ++k)
      if (p.term[k].value == NOVALUE) p.term[k].value = scale ? 1.0 : 0.0;
    // values holds the coordinates followed by the transform input's value at index nv.
    double values[4];
    for (int k = 0; k <= nv; ++k) values[k] = p.term[k].value;
    if (ArrayTransformOp(parts, i, order, order, 0, values, nv, nv, scale ? ScaleMatrix : TranslateMatrix))
      out = parts[i].arraySlots[0];
  }
  // The output is set to NOVALUE whenever the op was skipped or failed.
  parts[i].term[nv + 1].value = out;
  Publish(win, parts, count, i, nv + 1);
}

void RotatePropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  const int order = OrderOf(p);
  // Pin 0 is the angle, pin 1 the transform and pin 2 the output. The unit comes from choice2 and
  // the axis from choice. The 2D Rotate forces axis 3, so RotateMatrix takes its z case and the
  // exact grads divisor.
  const bool angle = GetInputValue(parts, i, 0) != 0, transform = GetInputValue(parts, i, 1) != 0;
  double out = NOVALUE;
  if (angle && transform) {
    const double values[2] = {p.term[0].value, p.term[1].value};
    if (ArrayTransformOp(parts, i, order, p.choice2, order == 3 ? 3 : p.choice, values, 1, 1, RotateMatrix))
      out = parts[i].arraySlots[0];
  }
  parts[i].term[2].value = out;
  Publish(win, parts, count, i, 2);
}

// True only when slot 0 holds a 2-dimension array of order x order; any other shape, or no array
// at all, gives false.
bool LiveMatrix(const Part& p, int order) {
  uint16_t params = 0, dims = 0;
  uint32_t s0 = 0, s1 = 0, s2 = 0;
  return ArrayGetShape3(p.arraySlots[0], &params, &dims, &s0, &s1, &s2) && dims == 2 &&
         s0 == static_cast<uint32_t>(order) && s1 == static_cast<uint32_t>(order);
}

// A live order x order Double array in slot 0 (made when missing); its id or NOVALUE.
double OwnMatrix(Part* parts, int i, int order) {
  if (LiveMatrix(parts[i], order)) return parts[i].arraySlots[0];
  const char codes[1] = {'D'};
  // A newly made array is cleared so that callers that write only some cells never see stale
  // contents.
  if (!ArrayNewPartArray3(parts, i, 0, 1, 2, order, order, 0, codes)) return NOVALUE;
  ArrayClear(parts[i].arraySlots[0]);
  return parts[i].arraySlots[0];
}

// This part is a source with no inputs. An identity matrix is built only when slot 0 has no live
// matrix. hasValue is reset at that point so the block below publishes the new id and its hash.
// Later calls with the matrix still live and hasValue set do nothing.
void ReferencePropagate(WINDOW win, Part* parts, int count, int i) {
  const int order = OrderOf(parts[i]);
  if (!LiveMatrix(parts[i], order)) {
    const double id = OwnMatrix(parts, i, order);
    if (id == NOVALUE) return;
    double identity[16];
    SetIdentity4x4(identity);
    ArraySetMatrix(id, order, identity);
    parts[i].term[0].value = id;
    parts[i].hasValue = 0;
  }
  if (parts[i].hasValue) return;
  parts[i].hasValue = 1;
  parts[i].term[0].hash = ValueHash(parts[i].term[0].value);
  SettleAfterChange(win, parts, count, i);
}

void CompressPropagate(WINDOW win, Part* parts, int count, int i) {
  // There are order * order cell pins in row-major order, then the output pin. Pin k goes to row k
  // / order, column k % order of the 4-wide layout. For example, order 3 and k = 5 gives row 1,
  // column 2, which is m[6]. Cells reading NOVALUE count as 0, and a matrix is produced only if
  // some pin has a value.
  const int order = OrderOf(parts[i]), cells = order * order;
  bool any = false;
  double m[16] = {};
  for (int k = 0; k < cells; ++k) {
    any = GetInputValue(parts, i, k) != 0 || any;
    m[4 * (k / order) + k % order] = parts[i].term[k].value == NOVALUE ? 0.0 : parts[i].term[k].value;
  }
  double out = NOVALUE;
  if (any) {
    out = OwnMatrix(parts, i, order);
    if (out != NOVALUE) ArraySetMatrix(out, order, m);
  }
  parts[i].term[cells].value = out;
  Publish(win, parts, count, i, cells);
}

void ExpandPropagate(WINDOW win, Part* parts, int count, int i) {
  // This is the reverse of Compress. Pin 0 takes the matrix and pins 1..cells receive its cells in
  // the same row-major order. A missing input or a failed read sets every cell pin to NOVALUE.
  const int order = OrderOf(parts[i]), cells = order * order;
  double m[16];
  const bool ok = GetInputValue(parts, i, 0) && ArrayGetMatrix(parts[i].term[0].value, order, m);
  for (int k = 0; k < cells; ++k) parts[i].term[1 + k].value = ok ? m[4 * (k / order) + k % order] : NOVALUE;
  if (OutputsChanged(parts, i)) SettleAfterChange(win, parts, count, i);
}

// X, Y (and Z) through the transform input; outputs follow it.
void TransformPropagate(WINDOW win, Part* parts, int count, int i) {
  // Pins 0..nv-1 are coordinates, pin nv is the transform and pins nv+1.. are the outputs. A
  // coordinate without a value is set to 0. If any coordinate is an array, the outputs are the
  // array ids left in arraySlots. Otherwise they are the plain numbers that the point function
  // wrote after the inputs in values, which has room for three inputs and three results.
  Part& p = parts[i];
  const int nv = OrderOf(p) - 1, pin = nv;
  for (int k = 0; k < nv; ++k)
    if (!GetInputValue(parts, i, k)) p.term[k].value = 0.0;
  double out[3] = {NOVALUE, NOVALUE, NOVALUE};
  if (GetInputValue(parts, i, pin)) {
    bool arrays = false;
    for (int k = 0; k < nv; ++k) arrays = arrays || IsArray(p.term[k].value);
    uint16_t params = 0, dims = 0;
    uint32_t s0 = 0, s1 = 0, s2 = 0;
    const bool stack = ArrayGetShape3(p.term[pin].value, &params, &dims, &s0, &s1, &s2) && dims > 2;
    double values[6] = {};
    for (int k = 0; k < nv; ++k) values[k] = p.term[k].value;
    // A stack of matrices on plain numbers gives no single point.
    if ((arrays || !stack) && ArrayApply3DShape(values, nv, p.term[pin].value, nv + 1, nv, parts, i, nullptr,
                                                nv == 2 ? TransformPoint2D : TransformPoint))
      for (int k = 0; k < nv; ++k) out[k] = arrays ? parts[i].arraySlots[k] : values[nv + k];
  }
  for (int k = 0; k < nv; ++k) parts[i].term[pin + 1 + k].value = out[k];
  if (OutputsChanged(parts, i)) SettleAfterChange(win, parts, count, i);
}

void TransformRowPropagate(WINDOW win, Part* parts, int count, int i) {
  // Dispatches on the row's role; a type without a row is skipped.
  const TransformRow* row = TransformRowOf(parts[i].type);
  if (!row) return;
  switch (row->role) {
    case TransformRole::Reference: ReferencePropagate(win, parts, count, i); break;
    case TransformRole::Translate:
    case TransformRole::Scale: TranslatePropagate(win, parts, count, i); break;
    case TransformRole::Rotate: RotatePropagate(win, parts, count, i); break;
    case TransformRole::Compress: CompressPropagate(win, parts, count, i); break;
    case TransformRole::Expand: ExpandPropagate(win, parts, count, i); break;
    case TransformRole::Transform: TransformPropagate(win, parts, count, i); break;
  }
}

// ---------------------------------------------------------------------------
// Workspace

void InitRow(WINDOW win, const TransformRow& row) {
  // PartAppend returns a negative index on failure. The new part sits at 100, 150 from the current
  // scroll position. Value and TransformIn pins are inputs and every other pin is an output, all
  // starting at 0.0. A row with an angle-mode key starts with the unit last saved by the Rotate
  // dialog. PartFinishCreate runs last, after the fields are set.
  const int i = PartAppend(win, row.type, row.displayName);
  if (i < 0) return;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[i];
  p.version = 0;
  p.pointCount = 1;
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  p.terminalCount = row.pinCount;
  int inputs = 0;
  for (int k = 0; k < row.pinCount; ++k) {
    const PinKind kind = Spot(row, k).kind;
    p.term[k].isInput = kind == PinKind::Value || kind == PinKind::TransformIn;
    p.term[k].isOutput = !p.term[k].isInput;
    p.term[k].value = 0.0;
    inputs += p.term[k].isInput;
  }
  p.inputCount = inputs;
  if (row.angleModeKey) p.choice2 = SettingsGetInt(row.angleModeKey, 0);
  PartFinishCreate(win);
}

// The body is the row's offsets around the part's window point, and the bounds grow the body by
// the row's margins. For example, x = 200 with row.left = -30 gives a body left edge of 170.
void TransformRects(WINDOW win, Part& p, const TransformRow& row) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  p.bodyRect = RCT{static_cast<short>(y + row.top), static_cast<short>(x + row.left), static_cast<short>(y + row.bottom),
                   static_cast<short>(x + row.right)};
  p.boundsRect = RCT{static_cast<short>(p.bodyRect.top - row.growTop), static_cast<short>(p.bodyRect.left - row.growLeft),
                     static_cast<short>(p.bodyRect.bottom + row.growBottom),
                     static_cast<short>(p.bodyRect.right + row.growRight)};
}

// Each pin is a 10x10 square centred at its spot's offset from the window point.
void TransformLayout(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  const TransformRow* row = p ? TransformRowOf(p->type) : nullptr;
  if (!row) return;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  for (int k = 0; k < row->pinCount; ++k) {
    const PinSpot s = Spot(*row, k);
    p->pinRect[k] = RCT{static_cast<short>(y + s.dy - 5), static_cast<short>(x + s.dx - 5),
                        static_cast<short>(y + s.dy + 5), static_cast<short>(x + s.dx + 5)};
  }
}

// Only Compress and Expand get a grid. Compress draws it below the point and Expand above it. For
// example, a 2D Compress at y = 100 spans 119 to 163, and a 2D Expand spans 37 to 81. 2D grids are
// 44 square and white; 3D grids are 60 square in the terminal colour.
void DrawGridBacking(WINDOW win, const Part& p, const TransformRow& row, int x, int y) {
  const bool compress = row.role == TransformRole::Compress;
  if (!compress && row.role != TransformRole::Expand) return;
  const int half = Is2D(row) ? 22 : 30, depth = Is2D(row) ? 44 : 60;
  const int top = compress ? y + 19 : y - 19 - depth;
  const RCT grid{static_cast<short>(top), static_cast<short>(x - half), static_cast<short>(top + depth),
                 static_cast<short>(x + half)};
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK, Is2D(row) ? COLOR_WHITE : TerminalColor);
  xvt_dwin_draw_rect(win, &grid);
}

// The rects are computed before BeginDraw, which may end the drawing early.
void TransformDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = PartOfWindow(win, i);
  const TransformRow* row = pp ? TransformRowOf(pp->type) : nullptr;
  if (!row) return;
  Part& p = *pp;
  TransformRects(win, p, *row);
  if (!display::BeginDraw(win, p, clip)) return;
  TransformLayout(win, i);
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  Workspace* ws = PartWorkspaceOf(win);
  // A Reference part is also lit only while its output is connected. A lit body takes the colour
  // of the row's colour pin value; an unlit one uses UnusedPartColor.
  bool lit = p.hasValue != 0;
  if (row->role == TransformRole::Reference) lit = lit && ws && IsOutputConnected(ws->parts, i, ws->partCount);
  DrawGridBacking(win, p, *row, x, y);
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK,
                    lit ? static_cast<COLOR>(ArrayColor(p.term[row->colorPin].value)) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK, TerminalColor);
  // The 3D Rotate labels its angle pin with the chosen axis, with choice clamped to 0..2.
  static const char* const kAxisNames[] = {"X Axis", "Y Axis", "Z Axis"};
  for (int k = 0; k < row->pinCount; ++k) {
    const PinSpot s = Spot(*row, k);
    const RCT& r = p.pinRect[k];
    if (s.kind == PinKind::TransformIn || s.kind == PinKind::TransformOut) {
      DrawOutputTerminal(win, &r, lit);
      display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK, TerminalColor);
      continue;
    }
    xvt_dwin_draw_oval(win, &r);
    const char* label = row->role == TransformRole::Rotate && !Is2D(*row) ? kAxisNames[std::clamp(p.choice, 0, 2)] : s.label;
    if (!label || !*label) continue;
    // Output labels end 5 pixels left of the pin; all other labels start 5 pixels right of it.
    if (s.kind == PinKind::ValueOut)
      xvt_dwin_draw_text(win, r.left - xvt_dwin_get_text_width(win, label, -1) - 5, r.bottom, label, -1);
    else
      xvt_dwin_draw_text(win, r.right + 5, r.bottom, label, -1);
  }
  // Up to two title lines, each at its own offset from the row.
  for (int t = 0; t < 2; ++t)
    if (row->title[t]) xvt_dwin_draw_text(win, x + row->titleX[t], y + row->titleY[t], row->title[t], -1);
  if (row->role == TransformRole::Rotate) {
    // The angle unit tag comes from choice2, clamped to 0..2.
    static const char* const kUnits[] = {"(R)", "(D)", "(G)"};
    xvt_dwin_draw_text(win, x - 10, y + 20, kUnits[std::clamp(p.choice2, 0, 2)], -1);
  }
  display::SetDefaultTools(win);
}

// TransformRects also rewrites boundsRect, so it is saved and restored here and only the body is
// used. Terminals are drawn unlit.
void TransformOutline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  const TransformRow* row = p ? TransformRowOf(p->type) : nullptr;
  if (!row) return;
  const RCT saved = p->boundsRect;
  TransformRects(win, *p, *row);
  const RCT body = p->bodyRect;
  p->boundsRect = saved;
  xvt_dwin_draw_roundrect(win, &body, 21, 21);
  TransformLayout(win, i);
  for (int k = 0; k < row->pinCount; ++k) {
    const PinKind kind = Spot(*row, k).kind;
    if (kind == PinKind::TransformIn || kind == PinKind::TransformOut)
      DrawOutputTerminal(win, &p->pinRect[k], false);
    else
      xvt_dwin_draw_oval(win, &p->pinRect[k]);
  }
}

int TransformHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

// ---------------------------------------------------------------------------
// Dialogs

enum : int { kAxisText = 11, kAxisList = 12, kUnitText = 21, kUnitList = 22, kUnitText2D = 20, kUnitList2D = 21 };

// axis and unit are clamped working copies; result receives the button that closed the dialog.
struct RotateDialogInfo {
  int axis, unit, result;
  bool axisShown;  // the 3D Rotate's dialog; the 2D one has the angle unit only
};

// PartDialogButtonEvent takes the OK, Cancel and Delete presses and stores the choice in result.
// The 3D and 2D dialogs share id 21, as the 3D unit text and the 2D unit list. That overlap is why
// the 2D list is read only when no axis is shown.
int32_t RotateDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<RotateDialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d || PartDialogButtonEvent(dlg, ev, &d->result)) return 0;
  static const char* const kAxes[] = {"X Axis", "Y Axis", "Z Axis"};
  static const char* const kUnits[] = {"Radians", "Degrees", "Grads"};
  if (ev->type == E_CREATE) {
    if (d->axisShown) display::FillList(dlg, kAxisList, kAxes, 3, d->axis);
    display::FillList(dlg, d->axisShown ? kUnitList : kUnitList2D, kUnits, 3, d->unit);
  } else if (ev->type == E_CONTROL) {
    if (ev->v.ctl.id == kAxisList) d->axis = std::clamp(display::ListSelection(dlg, kAxisList), 0, 2);
    if (ev->v.ctl.id == kUnitList) d->unit = std::clamp(display::ListSelection(dlg, kUnitList), 0, 2);
    if (ev->v.ctl.id == kUnitList2D && !d->axisShown)
      d->unit = std::clamp(display::ListSelection(dlg, kUnitList2D), 0, 2);
  }
  return 0;
}

// Rows other than Rotate get the delete-only dialog. The return is 1 after OK or Delete and 0
// after Cancel. The chosen unit is also saved under the row's key, so InitRow gives the next part
// of that row the same unit. The axis is stored only for the 3D Rotate.
int TransformDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  const TransformRow* row = p ? TransformRowOf(p->type) : nullptr;
  if (!row) return 0;
  const bool rotate3D = row->role == TransformRole::Rotate && !Is2D(*row);
  if (row->role != TransformRole::Rotate) return display::RunDeleteOnlyDialog(win, i, row->dialogResource);
  RotateDialogInfo d{std::clamp(p->choice, 0, 2), std::clamp(p->choice2, 0, 2), PART_DIALOG_CANCEL, rotate3D};
  const int result = PartRunSettingsDialog(win, i, row->dialogResource, RotateDialogHandler, &d, &d.result);
  if (result != PART_DIALOG_OK) return result == PART_DIALOG_DELETE ? 1 : 0;
  if (row->angleModeKey) SettingsSetInt(row->angleModeKey, d.unit);
  SettingsSave();
  if (rotate3D) p->choice = d.axis;
  p->choice2 = d.unit;
  display::InvalidatePart(win, *p);
  return 1;
}

// The control ids match the enum that RotateDialogHandler reads.
const xres::Ctl kRotateDialog[] = {
    xres::Text(kAxisText, "Rotate on:"),   xres::ListButton(kAxisList).W(90),
    xres::Text(kUnitText, "Angle in:"),    xres::ListButton(kUnitList).W(90),
    xres::DefButton(PART_DIALOG_OK, "OK"), xres::Button(PART_DIALOG_CANCEL, "Cancel"),
    xres::Button(PART_DIALOG_DELETE, "Delete"),
};
const xres::Ctl kRotateDialog2D[] = {
    xres::Text(kUnitText2D, "Angle in:"),  xres::ListButton(kUnitList2D).W(90),
    xres::DefButton(PART_DIALOG_OK, "OK"), xres::Button(PART_DIALOG_CANCEL, "Cancel"),
    xres::Button(PART_DIALOG_DELETE, "Delete"),
};
const xres::Ctl kDeleteOnlyDialog[] = {
    xres::Button(PART_DIALOG_CANCEL, "Cancel"),
    xres::Button(PART_DIALOG_DELETE, "Delete"),
};

}  // namespace

void TransformInit(WINDOW win, const TransformRow& row) { InitRow(win, row); }

// Rows and create functions are paired by index, up to the shorter span. The registry keeps
// pointers into table, so the table must outlive every lookup. Each row's dialog resource is
// chosen by role and order. The store is a deque, so the &store->back() kept in rows stays valid
// as more classes are pushed. Reference rows are marked as sources.
void RegisterTransformRows(std::span<const TransformRow> table, std::span<const PartCreateFn> creates,
                           std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  std::vector<const TransformRow*>& registry = Registry();
  for (size_t k = 0; k < table.size() && k < creates.size(); ++k) {
    const TransformRow& row = table[k];
    std::erase_if(registry, [&](const TransformRow* r) { return r->type == row.type; });
    registry.push_back(&row);
    if (row.role != TransformRole::Rotate)
      XvtResAddWindow(row.dialogResource, row.displayName, kDeleteOnlyDialog);
    else if (Is2D(row))
      XvtResAddWindow(row.dialogResource, row.displayName, kRotateDialog2D);
    else
      XvtResAddWindow(row.dialogResource, row.displayName, kRotateDialog);
    PartClass c;
    c.Create = creates[k];
    c.Layout = TransformLayout;
    c.Draw = TransformDraw;
    c.Outline = TransformOutline;
    c.HitTest = TransformHitTest;
    c.Propagate = TransformRowPropagate;
    c.Dialog = TransformDialog;
    if (row.role == TransformRole::Reference) c.Source = 1;
    View2DCatalogCommands(&c, row.type);
    store->push_back(c);
    rows->push_back({row.type, &store->back()});
  }
}
