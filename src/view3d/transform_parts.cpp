// The 3D transform parts: Reference, Translate, Scale, Rotate, Compress,
// Expand and Transform. Each is a row of kTransformRows (body, pins, title,
// dialog); one set of slot functions lays out, draws and edits them all, and
// each row's propagate builds, splits or applies 4 x 4 coordinate systems.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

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
#include "view2d/shape_parts.h"
#include "view3d/view3d.h"
#include "view3d/view3d_parts.h"

namespace {

enum class PinKind : uint8_t { Value, TransformIn, TransformOut, ValueOut };

struct PinSpot {
  PinKind kind;
  int16_t dx, dy;  // centre relative to the part's point
  const char* label;
};

struct TransformRow {
  int type;
  const char* displayName;
  int16_t left, top, right, bottom;  // body relative to the part's point
  int16_t growTop, growBottom;       // bounding rectangle beyond the body
  const char* title[2];
  int16_t titleX[2], titleY[2];
  int dialogResource;
  int pinCount;
  int colorPin;  // whose array colours the body
  PartPropagateFn propagate;
};

// Pin positions: most rows list them; the 4 x 4 grids are computed.
PinSpot Spot(const TransformRow& row, int k) {
  switch (row.type) {
    case THREEDREFERENCE_TYPE: return {PinKind::TransformOut, 0, -35, nullptr};
    case THREEDTRANSLATE_TYPE:
    case THREEDSCALE_TYPE: {
      static const char* const labels[] = {"X", "Y", "Z"};
      if (k < 3) return {PinKind::Value, -35, static_cast<int16_t>(-16 + 16 * k), labels[k]};
      return k == 3 ? PinSpot{PinKind::TransformIn, 0, 35, nullptr} : PinSpot{PinKind::TransformOut, 0, -49, nullptr};
    }
    case THREEDROTATE_TYPE:
      if (k == 0) return {PinKind::Value, -35, 0, nullptr};
      return k == 1 ? PinSpot{PinKind::TransformIn, 0, 35, nullptr} : PinSpot{PinKind::TransformOut, 0, -35, nullptr};
    case THREEDCOMPRESS_TYPE:
      if (k == 16) return {PinKind::TransformOut, 0, -25, nullptr};
      return {PinKind::Value, static_cast<int16_t>(-24 + 16 * (k % 4)), static_cast<int16_t>(25 + 16 * (k / 4)), nullptr};
    case THREEDEXPAND_TYPE:
      if (k == 0) return {PinKind::TransformIn, 0, 25, nullptr};
      return {PinKind::ValueOut, static_cast<int16_t>(-24 + 16 * ((k - 1) % 4)),
              static_cast<int16_t>(-73 + 16 * ((k - 1) / 4)), nullptr};
    default: {  // 3D Transform
      static const char* const labels[] = {"X", "Y", "Z", "", "X'", "Y'", "Z'"};
      if (k == 3) return {PinKind::TransformIn, 0, 35, nullptr};
      if (k < 3) return {PinKind::Value, -45, static_cast<int16_t>(-16 + 16 * k), labels[k]};
      return {PinKind::ValueOut, 45, static_cast<int16_t>(-16 + 16 * (k - 4)), labels[k]};
    }
  }
}

void ReferencePropagate(WINDOW win, Part* parts, int count, int i);
void TranslatePropagate(WINDOW win, Part* parts, int count, int i);
void RotatePropagate(WINDOW win, Part* parts, int count, int i);
void CompressPropagate(WINDOW win, Part* parts, int count, int i);
void ExpandPropagate(WINDOW win, Part* parts, int count, int i);
void TransformPropagate(WINDOW win, Part* parts, int count, int i);

constexpr TransformRow kTransformRows[] = {
    {THREEDREFERENCE_TYPE, "3D Reference", -30, -30, 30, 30, 11, 1, {"3D", "Ref."}, {-10, -13}, {-4, 12}, 8454, 1, 0,
     ReferencePropagate},
    {THREEDTRANSLATE_TYPE, "3D Translate", -30, -44, 30, 30, 11, 11, {"Transl.", nullptr}, {-23, 0}, {-27, 0}, 8244, 5,
     4, TranslatePropagate},
    {THREEDSCALE_TYPE, "3D Scale", -30, -44, 30, 30, 11, 11, {"Scale", nullptr}, {-20, 0}, {-27, 0}, 8272, 5, 4,
     TranslatePropagate},
    {THREEDROTATE_TYPE, "3D Rotate", -30, -30, 30, 30, 11, 11, {"Rotate", nullptr}, {-25, 0}, {-13, 0}, 8614, 3, 2,
     RotatePropagate},
    {THREEDCOMPRESS_TYPE, "3D Compress", -45, -20, 45, 20, 11, 61, {"Compress", nullptr}, {-40, 0}, {5, 0}, 8444, 17, 16,
     CompressPropagate},
    {THREEDEXPAND_TYPE, "3D Expand", -45, -20, 45, 20, 61, 11, {"Expand", nullptr}, {-30, 0}, {5, 0}, 8514, 17, 0,
     ExpandPropagate},
    {THREEDTRANSFORM_TYPE, "3D Transform", -40, -44, 40, 30, 11, 11, {"Transform", nullptr}, {-34, 0}, {-27, 0}, 3764, 7,
     3, TransformPropagate},
};
constexpr int kTransformRowCount = static_cast<int>(std::size(kTransformRows));

const TransformRow* TransformRowOf(int type) {
  for (const TransformRow& r : kTransformRows)
    if (r.type == type) return &r;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Matrices

void TranslateMatrix(const double* v, int, int, double* t) {
  SetIdentity4x4(t);
  t[3] = v[0], t[7] = v[1], t[11] = v[2];
}

void ScaleMatrix(const double* v, int, int, double* t) {
  SetIdentity4x4(t);
  t[0] = v[0], t[5] = v[1], t[10] = v[2];
}

void RotateMatrix(const double* v, int unit, int axis, double* t) {
  double angle = v[0];
  if (unit == 1) angle /= 57.29577951308232;
  if (unit == 2) angle /= 63.66198;
  const double c = std::cos(angle), s = std::sin(angle);
  SetIdentity4x4(t);
  switch (axis) {
    case 0: t[5] = c, t[6] = -s, t[9] = s, t[10] = c; break;
    case 1: t[0] = c, t[2] = s, t[8] = -s, t[10] = c; break;
    default: t[0] = c, t[1] = -s, t[4] = s, t[5] = c; break;
  }
}

int TransformPoint(void*, double* v, const double* m) {
  const double x = v[0], y = v[1], z = v[2];
  for (int r = 0; r < 3; ++r) v[3 + r] = m[4 * r] * x + m[4 * r + 1] * y + m[4 * r + 2] * z + m[4 * r + 3];
  return 1;
}

// ---------------------------------------------------------------------------
// Propagation

void Publish(WINDOW win, Part* parts, int count, int i, int pin) {
  if (OutputChanged(parts, i, pin)) SettleAfterChange(win, parts, count, i);
}

void TranslatePropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  bool any = false;
  for (int k = 0; k < 3; ++k) any = GetInputValue(parts, i, k) != 0 || any;
  const bool transform = GetInputValue(parts, i, 3) != 0;
  double out = NOVALUE;
  if (transform && any) {
    const double fill = p.type == THREEDSCALE_TYPE ? 1.0 : 0.0;
    for (int k = 0; k < 3; ++k)
      if (p.value[k] == NOVALUE) p.value[k] = fill;
    const double values[4] = {p.value[0], p.value[1], p.value[2], p.value[3]};
    if (ArrayTransformOp(parts, i, 4, 0, 0, values, 3, 3,
                         p.type == THREEDSCALE_TYPE ? ScaleMatrix : TranslateMatrix))
      out = parts[i].arraySlots[0];
  }
  parts[i].value[4] = out;
  Publish(win, parts, count, i, 4);
}

void RotatePropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  const bool angle = GetInputValue(parts, i, 0) != 0, transform = GetInputValue(parts, i, 1) != 0;
  double out = NOVALUE;
  if (angle && transform) {
    const double values[2] = {p.value[0], p.value[1]};
    if (ArrayTransformOp(parts, i, 4, p.choice2, p.choice, values, 1, 1, RotateMatrix)) out = parts[i].arraySlots[0];
  }
  parts[i].value[2] = out;
  Publish(win, parts, count, i, 2);
}

// A live 4 x 4 Double array in slot 0 (made when missing); its id or NOVALUE.
double OwnMatrix(Part* parts, int i) {
  Part& p = parts[i];
  uint16_t params = 0, dims = 0;
  uint32_t s0 = 0, s1 = 0, s2 = 0;
  if (ArrayGetShape3(p.arraySlots[0], &params, &dims, &s0, &s1, &s2) && dims == 2 && s0 == 4 && s1 == 4)
    return p.arraySlots[0];
  const char codes[1] = {'D'};
  if (!ArrayNewPartArray3(parts, i, 0, 1, 2, 4, 4, 0, codes)) return NOVALUE;
  ArrayClear(parts[i].arraySlots[0]);
  return parts[i].arraySlots[0];
}

void ReferencePropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  uint16_t params = 0, dims = 0;
  uint32_t s0 = 0, s1 = 0, s2 = 0;
  const bool live = ArrayGetShape3(p.arraySlots[0], &params, &dims, &s0, &s1, &s2) && dims == 2 && s0 == 4 && s1 == 4;
  if (!live) {
    const double id = OwnMatrix(parts, i);
    if (id == NOVALUE) return;
    double identity[16];
    SetIdentity4x4(identity);
    ArraySetMatrix(id, 4, identity);
    parts[i].value[0] = id;
    parts[i].hasValue = 0;
  }
  if (parts[i].hasValue) return;
  parts[i].hasValue = 1;
  parts[i].hash[0] = ValueHash(parts[i].value[0]);
  SettleAfterChange(win, parts, count, i);
}

void CompressPropagate(WINDOW win, Part* parts, int count, int i) {
  bool any = false;
  double m[16];
  for (int k = 0; k < 16; ++k) {
    any = GetInputValue(parts, i, k) != 0 || any;
    m[k] = parts[i].value[k] == NOVALUE ? 0.0 : parts[i].value[k];
  }
  double out = NOVALUE;
  if (any) {
    out = OwnMatrix(parts, i);
    if (out != NOVALUE) ArraySetMatrix(out, 4, m);
  }
  parts[i].value[16] = out;
  Publish(win, parts, count, i, 16);
}

void ExpandPropagate(WINDOW win, Part* parts, int count, int i) {
  double m[16];
  const bool ok = GetInputValue(parts, i, 0) && ArrayGetMatrix(parts[i].value[0], 4, m);
  for (int k = 0; k < 16; ++k) parts[i].value[1 + k] = ok ? m[k] : NOVALUE;
  if (OutputsChanged(parts, i)) SettleAfterChange(win, parts, count, i);
}

void TransformPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  for (int k = 0; k < 3; ++k)
    if (!GetInputValue(parts, i, k)) p.value[k] = 0.0;
  double out[3] = {NOVALUE, NOVALUE, NOVALUE};
  if (GetInputValue(parts, i, 3)) {
    const bool arrays = IsArray(p.value[0]) || IsArray(p.value[1]) || IsArray(p.value[2]);
    uint16_t params = 0, dims = 0;
    uint32_t s0 = 0, s1 = 0, s2 = 0;
    const bool stack = ArrayGetShape3(p.value[3], &params, &dims, &s0, &s1, &s2) && dims > 2;
    double values[6] = {p.value[0], p.value[1], p.value[2], 0.0, 0.0, 0.0};
    // A stack of matrices on plain numbers gives no single point.
    if ((arrays || !stack) && ArrayApply3DShape(values, 3, p.value[3], 4, 3, parts, i, nullptr, TransformPoint))
      for (int k = 0; k < 3; ++k) out[k] = arrays ? parts[i].arraySlots[k] : values[3 + k];
  }
  for (int k = 0; k < 3; ++k) parts[i].value[4 + k] = out[k];
  if (OutputsChanged(parts, i)) SettleAfterChange(win, parts, count, i);
}

void TransformRowPropagate(WINDOW win, Part* parts, int count, int i) {
  if (const TransformRow* row = TransformRowOf(parts[i].type)) row->propagate(win, parts, count, i);
}

// ---------------------------------------------------------------------------
// Workspace

void TransformInit(WINDOW win, const TransformRow& row) {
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
    p.isInput[k] = kind == PinKind::Value || kind == PinKind::TransformIn;
    p.isOutput[k] = !p.isInput[k];
    p.value[k] = 0.0;
    inputs += p.isInput[k];
  }
  p.inputCount = inputs;
  if (row.type == THREEDROTATE_TYPE) p.choice2 = SettingsGetInt("THREEDROTATE_ANGLEMODE", 0);
  PartFinishCreate(win);
}

void TransformRects(WINDOW win, Part& p, const TransformRow& row) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  p.bodyRect = RCT{static_cast<short>(y + row.top), static_cast<short>(x + row.left), static_cast<short>(y + row.bottom),
                   static_cast<short>(x + row.right)};
  p.boundsRect = RCT{static_cast<short>(p.bodyRect.top - row.growTop), static_cast<short>(p.bodyRect.left - 11),
                     static_cast<short>(p.bodyRect.bottom + row.growBottom), static_cast<short>(p.bodyRect.right + 11)};
}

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

void DrawGridBacking(WINDOW win, const Part& p, const TransformRow& row, int x, int y) {
  if (row.type != THREEDCOMPRESS_TYPE && row.type != THREEDEXPAND_TYPE) return;
  const RCT grid = row.type == THREEDCOMPRESS_TYPE
                       ? RCT{static_cast<short>(y + 19), static_cast<short>(x - 30), static_cast<short>(y + 79),
                             static_cast<short>(x + 30)}
                       : RCT{static_cast<short>(y - 79), static_cast<short>(x - 30), static_cast<short>(y - 19),
                             static_cast<short>(x + 30)};
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK, TerminalColor);
  xvt_dwin_draw_rect(win, &grid);
}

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
  bool lit = p.hasValue != 0;
  if (row->type == THREEDREFERENCE_TYPE) lit = lit && ws && IsOutputConnected(ws->parts, i, ws->partCount);
  DrawGridBacking(win, p, *row, x, y);
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK,
                    lit ? static_cast<COLOR>(ArrayColor(p.value[row->colorPin])) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK, TerminalColor);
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
    const char* label = row->type == THREEDROTATE_TYPE ? kAxisNames[std::clamp(p.choice, 0, 2)] : s.label;
    if (!label || !*label) continue;
    if (s.kind == PinKind::ValueOut)
      xvt_dwin_draw_text(win, r.left - xvt_dwin_get_text_width(win, label, -1) - 5, r.bottom, label, -1);
    else
      xvt_dwin_draw_text(win, r.right + 5, r.bottom, label, -1);
  }
  for (int t = 0; t < 2; ++t)
    if (row->title[t]) xvt_dwin_draw_text(win, x + row->titleX[t], y + row->titleY[t], row->title[t], -1);
  if (row->type == THREEDROTATE_TYPE) {
    static const char* const kUnits[] = {"(R)", "(D)", "(G)"};
    xvt_dwin_draw_text(win, x - 10, y + 20, kUnits[std::clamp(p.choice2, 0, 2)], -1);
  }
  display::SetDefaultTools(win);
}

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

enum : int { kAxisText = 11, kAxisList = 12, kUnitText = 21, kUnitList = 22 };

struct RotateDialogInfo {
  int axis, unit, result;
};

int32_t RotateDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<RotateDialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d || PartDialogButtonEvent(dlg, ev, &d->result)) return 0;
  static const char* const kAxes[] = {"X Axis", "Y Axis", "Z Axis"};
  static const char* const kUnits[] = {"Radians", "Degrees", "Grads"};
  if (ev->type == E_CREATE) {
    display::FillList(dlg, kAxisList, kAxes, 3, d->axis);
    display::FillList(dlg, kUnitList, kUnits, 3, d->unit);
  } else if (ev->type == E_CONTROL) {
    if (ev->v.ctl.id == kAxisList) d->axis = std::clamp(display::ListSelection(dlg, kAxisList), 0, 2);
    if (ev->v.ctl.id == kUnitList) d->unit = std::clamp(display::ListSelection(dlg, kUnitList), 0, 2);
  }
  return 0;
}

int TransformDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  const TransformRow* row = p ? TransformRowOf(p->type) : nullptr;
  if (!row) return 0;
  if (row->type != THREEDROTATE_TYPE) return display::RunDeleteOnlyDialog(win, i, row->dialogResource);
  RotateDialogInfo d{std::clamp(p->choice, 0, 2), std::clamp(p->choice2, 0, 2), PART_DIALOG_CANCEL};
  const int result = PartRunSettingsDialog(win, i, row->dialogResource, RotateDialogHandler, &d, &d.result);
  if (result != PART_DIALOG_OK) return result == PART_DIALOG_DELETE ? 1 : 0;
  SettingsSetInt("THREEDROTATE_ANGLEMODE", d.unit);
  SettingsSave();
  p->choice = d.axis;
  p->choice2 = d.unit;
  display::InvalidatePart(win, *p);
  return 1;
}

const xres::Ctl kRotateDialog[] = {
    xres::Text(kAxisText, "Rotate on:"),   xres::ListButton(kAxisList).W(90),
    xres::Text(kUnitText, "Angle in:"),    xres::ListButton(kUnitList).W(90),
    xres::DefButton(PART_DIALOG_OK, "OK"), xres::Button(PART_DIALOG_CANCEL, "Cancel"),
    xres::Button(PART_DIALOG_DELETE, "Delete"),
};
const xres::Ctl kDeleteOnlyDialog[] = {
    xres::Button(PART_DIALOG_CANCEL, "Cancel"),
    xres::Button(PART_DIALOG_DELETE, "Delete"),
};

template <size_t K>
void CreateRow(WINDOW win, int) {
  TransformInit(win, kTransformRows[K]);
}
template <size_t... K>
constexpr std::array<PartCreateFn, sizeof...(K)> CreateTable(std::index_sequence<K...>) {
  return {CreateRow<K>...};
}
constexpr auto kCreates = CreateTable(std::make_index_sequence<kTransformRowCount>());

}  // namespace

void RegisterTransformParts(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  for (int k = 0; k < kTransformRowCount; ++k) {
    const TransformRow& row = kTransformRows[k];
    if (row.type == THREEDROTATE_TYPE)
      XvtResAddWindow(row.dialogResource, row.displayName, kRotateDialog);
    else
      XvtResAddWindow(row.dialogResource, row.displayName, kDeleteOnlyDialog);
    PartClass c;
    c.Create = kCreates[k];
    c.Layout = TransformLayout;
    c.Draw = TransformDraw;
    c.Outline = TransformOutline;
    c.HitTest = TransformHitTest;
    c.Propagate = TransformRowPropagate;
    c.Dialog = TransformDialog;
    if (row.type == THREEDREFERENCE_TYPE) c.Source = 1;
    View2DCatalogCommands(&c, row.type);
    store->push_back(c);
    rows->push_back({row.type, &store->back()});
  }
}
