// The closed 2D shape parts: one shell for every member, each member a row
// of kShapeRows (type, names, settings key prefix, dialog, pins and the
// function that gives its figure's corner points). The shell creates, lays
// out, draws and edits the part on the workspace, reads its inputs, and
// draws its figure into the 2D View of its number through the shape engine,
// once per matrix of the transform and per element of array inputs.
#include "view2d/shape_parts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "arrays/array_shape.h"
#include "arrays/shape_engines.h"
#include "core/catalog.h"
#include "core/part_window.h"
#include "core/propagate.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "parts/display/display_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/geometry.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "view2d/view2d.h"

namespace {

// The 2D Rectangle: corners about (X, Y), moved by the fractional offsets.
int RectangleFigure(const double* v, const Part& p, double (*pts)[2]) {
  const double x = v[3], y = v[4], a = v[5] / 2, b = v[6] / 2;
  const double dx = a * p.setting, dy = b * p.setting2;
  const double corners[5][2] = {{x + a + dx, y + b + dy},
                                {x - a + dx, y + b + dy},
                                {x - a + dx, y - b + dy},
                                {x + a + dx, y - b + dy},
                                {x + a + dx, y + b + dy}};
  std::memcpy(pts, corners, sizeof corners);
  return 5;
}

constexpr double kNone = NOVALUE;

// The members. A new closed shape type is one row here (its figure function
// above); the shell does the rest.
constexpr ShapeRow kShapeRows[] = {
    {TWODRECTANGLE_TYPE, "2D Rectangle", "Rectangle", 25, "RECTANGLE_", 8974, 9,
     {"Fill Color", "Line Color", "Line Width", "X", "Y", "Width", "Height", "Label", ""},
     {-1.0, -1.0, -1.0, 0.0, 0.0, 100.0, 100.0, kNone, kNone}, false, RectangleFigure},
};
constexpr int kShapeRowCount = static_cast<int>(std::size(kShapeRows));

enum : int {
  kOffsetGroup = 10,
  kOffsetXText = 11,
  kOffsetX = 12,
  kOffsetYText = 21,
  kOffsetY = 22,
  kOutlineGroup = 30,
  kLineColorText = 31,
  kLineColorSwatch = 32,
  kWidthText = 41,
  kWidth = 42,
  kFill = 51,
  kFillColorSwatch = 62,
  kLabelText = 71,
  kLabel = 72,
  kSideText = 81,
  kSide = 82,
  kNumberText = 91,
  kNumber = 92,
};

const xres::Ctl kShapeDialog[] = {
    xres::GroupBegin(kOffsetGroup, "Fractional Offset"),
    xres::Text(kOffsetXText, "X:"),
    xres::Edit(kOffsetX).W(70),
    xres::Text(kOffsetYText, "Y:"),
    xres::Edit(kOffsetY).W(70),
    xres::GroupEnd(),
    xres::GroupBegin(kOutlineGroup, "Outline"),
    xres::Text(kLineColorText, "Color:"),
    xres::Group(kLineColorSwatch, "").Size(70, 44),
    xres::Text(kWidthText, "Width:"),
    xres::Edit(kWidth).W(50),
    xres::GroupEnd(),
    xres::Check(kFill, "Default Color Fill"),
    xres::Group(kFillColorSwatch, "Color").Size(70, 44),
    xres::Text(kLabelText, "Label:"),
    xres::Edit(kLabel).W(200),
    xres::Text(kSideText, "Label Position:"),
    xres::ListButton(kSide).W(90),
    xres::Text(kNumberText, "Window Number:"),
    xres::ListButton(kNumber).W(60),
    xres::DefButton(PART_DIALOG_OK, "OK"),
    xres::Button(PART_DIALOG_CANCEL, "Cancel"),
    xres::Button(PART_DIALOG_DELETE, "Delete").Hidden(),
};

const char* const kSides[] = {"Top", "Bottom", "Left", "Right", "Center"};

int LeftPins(const ShapeRow& row) { return row.pinCount - 1; }
int HalfWidth(const ShapeRow& row) { return row.kind ? row.kind->bodyHalfWidth : 35; }

std::vector<const ShapeRow*>& ExtraRows() {
  static auto* rows = new std::vector<const ShapeRow*>();
  return *rows;
}

void BodyRect(WINDOW win, Part& p, const ShapeRow& row) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int n = LeftPins(row), w = HalfWidth(row);
  const int h = row.kind ? row.kind->bodyHalfHeight : 0;
  p.bodyRect = RCT{static_cast<short>(h ? y - h : y - 8 * (n + 1) - 9), static_cast<short>(x - w),
                   static_cast<short>(h ? y + h : y + 8 * (n + 1) + 4), static_cast<short>(x + w)};
  p.boundsRect = RCT{static_cast<short>(p.bodyRect.top - 1), static_cast<short>(p.bodyRect.left - 11),
                     static_cast<short>(p.bodyRect.bottom + 11), static_cast<short>(p.bodyRect.right + 1)};
}

int ShapeRender(void* context, double* v, const double* m, const char* label, int) {
  const auto& c = *static_cast<const ShapeViewContext*>(context);
  const auto* row = static_cast<const ShapeRow*>(c.extra);
  const Part& p = c.parts[c.index];
  const int width = ShapeSetPinTools(c.target, p, v, p.choice != 0);
  double figure[SHAPE_MAX_POINTS][2];
  const int n = std::min(row->figure(v, p, figure), SHAPE_MAX_POINTS);
  PNT placed[SHAPE_MAX_POINTS];
  for (int k = 0; k < n; ++k) {
    placed[k] = ShapeMapPoint(c, m, figure[k][0], figure[k][1]);
    ShapeGrowExtent(c, placed[k], width);
  }
  if (p.choice)
    xvt_dwin_draw_polygon(c.target, placed, n);
  else
    xvt_dwin_draw_polyline(c.target, placed, n);
  DrawShapeLabelForPoints(c.target, &p, placed, n, row->labelVertical ? c.yScale : c.xScale, c.extent,
                          label ? label : p.text2);
  return 1;
}

struct ShapeDialogInfo {
  COLOR lineColor, fillColor;
  int fill, width;
  char label[PART_TEXT_SIZE];
  int side, number;
  double offsetX, offsetY;
  int result;
};

int32_t ShapeDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<ShapeDialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d || PartDialogButtonEvent(dlg, ev, &d->result)) return 0;
  char text[PART_TEXT_SIZE];
  if (ev->type == E_CREATE) {
    display::MakeSwatch(dlg, kLineColorSwatch, &d->lineColor);
    display::MakeSwatch(dlg, kFillColorSwatch, &d->fillColor);
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), true);
    std::snprintf(text, sizeof text, "%.2f", d->offsetX);
    DialogSetText(dlg, kOffsetX, text);
    std::snprintf(text, sizeof text, "%.2f", d->offsetY);
    DialogSetText(dlg, kOffsetY, text);
    std::snprintf(text, sizeof text, "%d", d->width);
    DialogSetText(dlg, kWidth, text);
    xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kFill), d->fill != 0);
    DialogSetText(dlg, kLabel, d->label);
    display::FillList(dlg, kSide, kSides, 5, d->side);
    View2DFillNumberList(dlg, kNumber, d->number);
    DialogSelectField(dlg, kOffsetX);
    return 0;
  }
  if (ev->type != E_CONTROL) return 0;
  switch (ev->v.ctl.id) {
    case kOffsetX:
    case kOffsetY:
      DialogGetText(dlg, ev->v.ctl.id, text, 20);
      (ev->v.ctl.id == kOffsetX ? d->offsetX : d->offsetY) = std::atof(text);
      break;
    case kWidth:
      DialogGetText(dlg, kWidth, text, 20);
      d->width = std::clamp(std::atoi(text), 0, 10);
      break;
    case kFill:
      d->fill = d->fill ? 0 : 1;
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kFill), d->fill != 0);
      break;
    case kLabel: DialogGetText(dlg, kLabel, d->label, sizeof d->label); break;
    case kSide: d->side = std::max(0, display::ListSelection(dlg, kSide)); break;
    case kNumber: d->number = std::max(0, display::ListSelection(dlg, kNumber)); break;
    default: break;
  }
  return 0;
}

std::string Key(const ShapeRow& row, const char* suffix) { return std::string(row.keyPrefix) + suffix; }

template <size_t K>
void CreateRow(WINDOW win, int) {
  ShapeInit(win, kShapeRows[K], kShapeRows[K].displayName, 1);
}
template <size_t... K>
constexpr std::array<PartCreateFn, sizeof...(K)> CreateTable(std::index_sequence<K...>) {
  return {CreateRow<K>...};
}
constexpr auto kCreates = CreateTable(std::make_index_sequence<kShapeRowCount>());

}  // namespace

void View2DFillNumberList(WINDOW dlg, int id, int selected) {
  static char texts[MAX_2D_VIEWS][4];
  static const char* ptrs[MAX_2D_VIEWS];
  for (int k = 0; k < MAX_2D_VIEWS; ++k) {
    std::snprintf(texts[k], sizeof texts[k], "%d", k);
    ptrs[k] = texts[k];
  }
  display::FillList(dlg, id, ptrs, MAX_2D_VIEWS, std::clamp(selected, 0, MAX_2D_VIEWS - 1));
}

const ShapeRow* ShapeRowOf(int type) {
  for (const ShapeRow& r : kShapeRows)
    if (r.type == type) return &r;
  for (const ShapeRow* r : ExtraRows())
    if (r->type == type) return r;
  return nullptr;
}

short ShapePixel(double v) { return static_cast<short>(std::clamp(SaturateToInt32(v), -32760, 32760)); }

PNT ShapeMapPoint(const ShapeViewContext& c, const double* m, double px, double py) {
  const double x = m[0] * px + m[1] * py + m[2];
  const double y = m[4] * px + m[5] * py + m[6];
  return PNT{ShapePixel(c.originY - static_cast<double>(SaturateToInt32(y * c.yScale))),
             ShapePixel(c.originX + static_cast<double>(SaturateToInt32(x * c.xScale)))};
}

void ShapeGrowExtent(const ShapeViewContext& c, PNT pt, int w) {
  if (!c.extent) return;
  c.extent->left = static_cast<short>(std::min<int>(c.extent->left, pt.h - w));
  c.extent->right = static_cast<short>(std::max<int>(c.extent->right, pt.h + w));
  c.extent->top = static_cast<short>(std::min<int>(c.extent->top, pt.v - w));
  c.extent->bottom = static_cast<short>(std::max<int>(c.extent->bottom, pt.v + w));
}

void ShapeGrowExtentRect(RCT* extent, const RCT& r) {
  if (!extent) return;
  extent->left = std::min(extent->left, r.left);
  extent->top = std::min(extent->top, r.top);
  extent->right = std::max(extent->right, r.right);
  extent->bottom = std::max(extent->bottom, r.bottom);
}

int ShapeSetPinTools(WINDOW target, const Part& p, const double* v, bool fillOn) {
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.brush.color = v[0] == -1.0 ? (fillOn ? static_cast<COLOR>(p.colors[1]) : COLOR(0x07000000))
                                : View2DPinColor(v[0]);
  ct.pen.color = v[1] == -1.0 ? static_cast<COLOR>(p.colors[0]) : View2DPinColor(v[1]);
  const int width = std::clamp(v[2] == -1.0 ? p.choice2 : SaturateToInt32(v[2]), 0, 1000);
  ct.pen.width = static_cast<int16_t>(width);
  if (width == 0) ct.pen.pat = PAT_HOLLOW;
  xvt_dwin_set_draw_ctools(target, &ct);
  return width;
}

void ShapeInit(WINDOW win, const ShapeRow& row, const char* name, short place) {
  const int i = PartAppend(win, row.type, name);
  if (i < 0) return;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[i];
  p.version = row.kind ? row.kind->version : 0;
  p.pointCount = 1;
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  if (row.kind && row.kind->init) {
    row.kind->init(p);
  } else {
      p.colors[0] = SettingsGetInt(Key(row, "LINE_COLOR").c_str(), 0x07000000);
    p.colors[1] = SettingsGetInt(Key(row, "FILL_COLOR").c_str(), 0x0BFFFFFF);
    p.choice = SettingsGetInt(Key(row, "FILL_ENABLE").c_str(), 1);
    p.choice2 = SettingsGetInt(Key(row, "LINE_WIDTH").c_str(), 1);
    p.shorts[0] = static_cast<int16_t>(SettingsGetInt(Key(row, "LABEL_ABOVEBELOW").c_str(), 1));
  }
  p.shorts[14] = 0;
  p.terminalCount = p.inputCount = row.pinCount;
  for (int k = 0; k < row.pinCount; ++k) {
    p.value[k] = 0.0;
    p.isInput[k] = 1;
    p.isOutput[k] = 0;
  }
  if (place)
    PartFinishCreate(win);
  else
    ws->partCount += 1;
}

void ShapeLayout(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  const ShapeRow* row = p ? ShapeRowOf(p->type) : nullptr;
  if (!row) return;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  const int n = LeftPins(*row), w = HalfWidth(*row);
  for (int k = 0; k < n; ++k) {
    const int c = y - 8 * (n - 1) + 16 * k;
    p->pinRect[k] = RCT{static_cast<short>(c - 5), static_cast<short>(x - w - 10), static_cast<short>(c + 5),
                        static_cast<short>(x - w)};
  }
  const int h = row->kind ? row->kind->bodyHalfHeight : 0;
  const int top = h ? y + h : y + 8 * n + 12;
  for (int k = n; k < row->pinCount; ++k)
    p->pinRect[k] = RCT{static_cast<short>(top), static_cast<short>(x - 5), static_cast<short>(top + 10),
                        static_cast<short>(x + 5)};
}

void ShapeDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = PartOfWindow(win, i);
  const ShapeRow* row = pp ? ShapeRowOf(pp->type) : nullptr;
  if (!row) return;
  Part& p = *pp;
  BodyRect(win, p, *row);
  if (!display::BeginDraw(win, p, clip)) return;
  ShapeLayout(win, i);
  const int last = row->pinCount - 1;
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK,
                    p.hasValue ? static_cast<COLOR>(ArrayColor(p.value[last])) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  display::DrawPinOvals(win, p, 0, LeftPins(*row));
  for (int k = 0; k < LeftPins(*row); ++k)
    xvt_dwin_draw_text(win, p.pinRect[k].right + 5, p.pinRect[k].bottom, row->pinLabels[k], -1);
  DrawOutputTerminal(win, &p.pinRect[last], p.hasValue != 0);
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  xvt_dwin_draw_text(win, x - row->titleDx, p.bodyRect.top + (row->kind ? row->kind->titleY : 14), row->title, -1);
  char number[8];
  std::snprintf(number, sizeof number, "%d", p.shorts[14]);
  xvt_dwin_draw_text(win, p.bodyRect.right - 19, p.bodyRect.bottom - 7, number, -1);
  display::SetDefaultTools(win);
}

void ShapeOutline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  const ShapeRow* row = p ? ShapeRowOf(p->type) : nullptr;
  if (!row) return;
  RCT saved = p->boundsRect;
  BodyRect(win, *p, *row);
  const RCT body = p->bodyRect;
  p->boundsRect = saved;
  xvt_dwin_draw_roundrect(win, &body, 21, 21);
  ShapeLayout(win, i);
  for (int k = 0; k < LeftPins(*row); ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
  DrawOutputTerminal(win, &p->pinRect[row->pinCount - 1], false);
}

int ShapeHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

void ShapePropagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  const ShapeRow* row = ShapeRowOf(p.type);
  if (!row) return;
  const int last = row->pinCount - 1;
  const uint32_t required = row->kind ? row->kind->requiredPins : 0;
  bool ready = true;
  for (int k = 0; k < row->pinCount; ++k) {
    const bool read = GetInputValue(parts, i, k) != 0;
    if (!read && row->unconnected[k] != NOVALUE) p.value[k] = row->unconnected[k];
    if (!read && (required >> k & 1u)) ready = false;
  }
  const uint16_t has = p.value[last] != NOVALUE && ready ? 1 : 0;
  if (p.hasValue != has) p.hasValue = has;
  if (!win) return;
  xvt_dwin_invalidate_rect(win, &p.boundsRect);
  if (const Workspace* ws = WorkspaceOfWindow(win); ws && ws->parts == parts) {
    if (row->kind && row->kind->redrawAllViews)
      Request2DViewRedrawAll(ws);
    else
      Request2DViewRedraw(ws, View2DNumberOf(p));
  }
}

void ShapeDrawInView(WINDOW target, int originX, int originY, Part* parts, int i, RCT* extent, double xScale,
                     double yScale) {
  Part& p = parts[i];
  const ShapeRow* row = ShapeRowOf(p.type);
  if (!row || !p.hasValue) return;
  const int last = row->pinCount - 1;
  double values[ARRAY_SHAPE2D_MAX_VALUES];
  for (int k = 0; k < last; ++k) values[k] = p.value[k];
  if (p.value[last] == 0.0) p.value[last] = VIEW2D_IDENTITY_ID;
  ShapeViewContext ctx{target, originX, originY, parts, i, extent, xScale, yScale, row};
  ArrayApply2DShape(values, last, p.value[last], 3, last - 1, 0, parts, i, &ctx, ShapeRender);
}

int ShapeDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  const ShapeRow* row = p ? ShapeRowOf(p->type) : nullptr;
  if (!row) return 0;
  if (row->kind && row->kind->dialog) return row->kind->dialog(win, i);
  ShapeDialogInfo d{static_cast<COLOR>(p->colors[0]), static_cast<COLOR>(p->colors[1]), p->choice, p->choice2, {},
                    p->shorts[0], std::max(0, View2DNumberOf(*p)), p->setting, p->setting2, PART_DIALOG_CANCEL};
  std::snprintf(d.label, sizeof d.label, "%s", p->text2);
  const int result = PartRunSettingsDialog(win, i, row->dialogResource, ShapeDialogHandler, &d, &d.result);
  if (result != PART_DIALOG_OK) return result == PART_DIALOG_DELETE ? 1 : 0;
  p->colors[0] = static_cast<int32_t>(d.lineColor);
  p->colors[1] = static_cast<int32_t>(d.fillColor);
  p->choice = d.fill;
  p->choice2 = d.width;
  std::snprintf(p->text2, sizeof p->text2, "%s", d.label);
  p->shorts[0] = static_cast<int16_t>(d.side);
  p->shorts[14] = static_cast<int16_t>(d.number);
  p->setting = d.offsetX;
  p->setting2 = d.offsetY;
  SettingsSetInt(Key(*row, "LINE_COLOR").c_str(), static_cast<int>(d.lineColor));
  SettingsSetInt(Key(*row, "FILL_COLOR").c_str(), static_cast<int>(d.fillColor));
  SettingsSetInt(Key(*row, "FILL_ENABLE").c_str(), d.fill);
  SettingsSetInt(Key(*row, "LINE_WIDTH").c_str(), d.width);
  SettingsSetInt(Key(*row, "LABEL_ABOVEBELOW").c_str(), d.side);
  SettingsSave();
  return 1;
}

void View2DCatalogCommands(PartClass* c, int type) {
  const int r = CatalogRowOf(type, -1);
  if (r < 0) return;
  c->button = static_cast<uint32_t>(ComponentCatalog[r].toolId);
  c->commands[0] = static_cast<uint32_t>(ComponentCatalog[r].menuCommand);
}

void RegisterShapeRow(const ShapeRow* row, std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  auto& extra = ExtraRows();
  if (std::find(extra.begin(), extra.end(), row) == extra.end()) extra.push_back(row);
  PartClass c;
  c.Create = row->kind->create;
  c.Layout = ShapeLayout;
  c.Draw = ShapeDraw;
  c.Outline = ShapeOutline;
  c.HitTest = ShapeHitTest;
  c.Propagate = ShapePropagate;
  c.Dialog = ShapeDialog;
  View2DCatalogCommands(&c, row->type);
  store->push_back(c);
  rows->push_back({row->type, &store->back()});
  RegisterView2DEntry(row->type, row->kind->drawInView ? row->kind->drawInView : ShapeDrawInView);
}

void RegisterShapeParts(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  for (int k = 0; k < kShapeRowCount; ++k) {
    const ShapeRow& row = kShapeRows[k];
    XvtResAddWindow(row.dialogResource, row.displayName, kShapeDialog);
    PartClass c;
    c.Create = kCreates[k];
    c.Layout = ShapeLayout;
    c.Draw = ShapeDraw;
    c.Outline = ShapeOutline;
    c.HitTest = ShapeHitTest;
    c.Propagate = ShapePropagate;
    c.Dialog = ShapeDialog;
    View2DCatalogCommands(&c, row.type);
    store->push_back(c);
    rows->push_back({row.type, &store->back()});
    RegisterView2DEntry(row.type, ShapeDrawInView);
  }
}
