// 2D Vector (type 17) on the shape shell: from (X0, Y0) to (X1, Y1) a plain
// line, an arrow with its head at the end, or a shape of the shape list
// turned and stretched so that its origin sits on the start and its pickup
// point on the end. A shape that cannot be found draws as the arrow and the
// part keeps its type, so the shape shows again once its file is back.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "arrays/shape_engines.h"
#include "core/part_window.h"
#include "parts/display/display_common.h"
#include "support/dialog_common.h"
#include "support/geometry.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "view2d/shape_editor.h"
#include "view2d/shape_files.h"
#include "view2d/shape_parts.h"
#include "view2d/two_d_transform.h"

namespace {

// Used as the default of the Label and last pins in kRow.
constexpr double kNone = NOVALUE;
// Shared by the settings dialog resource and kRow.
constexpr int kResource = 8664;
// Kept in Part::choice; the dialog's radio ids kLine, kArrow and kShape minus kLine give these
// same values.
enum VectorType : int { kLineType = 0, kArrowType = 1, kShapeType = 2 };

// Sizes both the shape coordinate buffer and the placed points in Render; ShapePoints clamps to
// it, so writes stay inside them.
constexpr int kMaxShapePoints = SHAPE2D_MAX_POINTS + 1;

// The points of the named shape of the shape list as (x, y) pairs; 0 when
// the list has no such shape.
int ShapePoints(const char* name, double* out) {
  const Shape2D* s = FindShapeListEntry(name);
  if (!s) return 0;
  // A negative count gives 0, which Render treats like a missing shape and draws the arrow. Larger
  // counts are cut to the buffers.
  const int n = std::clamp(s->count, 0, kMaxShapePoints);
  for (int k = 0; k < n; ++k) out[2 * k] = s->points[k].x, out[2 * k + 1] = s->points[k].y;
  return n;
}

void Segment(WINDOW t, PNT a, PNT b) {
  xvt_dwin_draw_set_pos(t, a);
  xvt_dwin_draw_line(t, b);
}

// Line and Arrow: the label beside the end E (label position 0: the head).
void EndLabel(const ShapeViewContext& c, const Part& p, PNT head, PNT tail, const char* label) {
  if (!label || !*label) return;
  // Label position 0 puts the label at the head (x1, y1); any other value puts it at the tail. o
  // is the opposite end and gives the direction.
  const PNT e = p.shorts[0] == 0 ? head : tail, o = p.shorts[0] == 0 ? tail : head;
  int leading = 0, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(c.target, &leading, &ascent, &descent);
  const int w = xvt_dwin_get_text_width(c.target, label, -1);
  int x = 0, y = 0;
  // A steep segment centres the label on the end, above it when the end is higher on screen, else
  // below. Otherwise the label is centred on the end's row and sits left or right of it with a
  // 2-pixel gap. For example, head (h 100, v 50) and tail (100, 150) is steep with the head
  // higher, so y = 50 - descent - leading.
  if (std::abs(e.v - o.v) > std::abs(e.h - o.h)) {
    x = e.h - w / 2;
    y = e.v < o.v ? e.v - descent - leading : e.v + ascent + descent + leading;
  } else {
    y = e.v + ascent / 2;
    x = e.h < o.h ? e.h - w - 2 : e.h + 2;
  }
  xvt_dwin_draw_text(c.target, x, y, label, -1);
}

// Callback of ArrayApply2DShape. v is read in kRow's pin order, so v[3..6] are X0, Y0, X1, Y1. m
// goes to ShapeMapPoint for the view mapping. The returned width grows the extent by the pen.
int Render(void* context, double* v, const double* m, const char* label, int) {
  const auto& c = *static_cast<const ShapeViewContext*>(context);
  Part& p = c.parts[c.index];
  const int width = ShapeSetPinTools(c.target, p, v, p.choice != kLineType);
  const double x0 = v[3], y0 = v[4], x1 = v[5], y1 = v[6];
  // A null label falls back to the part's own label text.
  if (!label) label = p.text2;
  double shape[2 * kMaxShapePoints];
  // Only the Shape type looks up points. A shape that is not found gives 0, and since choice is
  // not Line, the arrow below is drawn instead.
  const int count = p.choice == kShapeType ? ShapePoints(p.name, shape) : 0;
  if (count > 0) {
    const double px = p.shorts[2], py = p.shorts[3];
    // The rotation that turns the pickup direction onto the vector, both with y negated. For
    // pickup (100, 0) and a vector from (0, 0) to (0, 50): a = -π/2 and f = 0.5. Point (100, 0)
    // becomes u = 50, w = 0, which places it at (0, 50), the end.
    const double a = std::atan2(y0 - y1, x1 - x0) - std::atan2(-py, px);
    // Stretches the pickup distance to the vector's length. A pickup at the shape origin leaves
    // the shape unstretched.
    const double f = px == 0 && py == 0 ? 1.0 : std::hypot(x1 - x0, y1 - y0) / std::hypot(px, py);
    // An axis whose pickup coordinate is 0 is not stretched. With pickup (100, 0), only x scales
    // and the shape keeps its height.
    const double fx = px == 0 ? 1.0 : f, fy = py == 0 ? 1.0 : f;
    const double ca = std::cos(a), sa = std::sin(a);
    PNT placed[kMaxShapePoints];
    for (int k = 0; k < count; ++k) {
      const double u = shape[2 * k] * fx, w = shape[2 * k + 1] * fy;
      placed[k] = ShapeMapPoint(c, m, u * ca + w * sa + x0, w * ca - u * sa + y0);
      ShapeGrowExtent(c, placed[k], width);
    }
    // Drawing 1 (Filled) gives a closed polygon; 0 gives an outline polyline.
    if (p.shorts[1])
      xvt_dwin_draw_polygon(c.target, placed, count);
    else
      xvt_dwin_draw_polyline(c.target, placed, count);
    DrawShapeLabelForPoints(c.target, &p, placed, count, c.xScale, c.extent, label);
    return 1;
  }
  // Plain line, arrow, or a shape that could not be drawn.
  const PNT tail = ShapeMapPoint(c, m, x0, y0), head = ShapeMapPoint(c, m, x1, y1);
  ShapeGrowExtent(c, tail, width);
  ShapeGrowExtent(c, head, width);
  Segment(c.target, tail, head);
  const double length = std::hypot(x1 - x0, y1 - y0);
  // A zero-length vector gets no head, which also avoids dividing by zero below.
  if (p.choice != kLineType && length > 0) {
    // A head size of 0 is replaced by 10 on the part itself, so the change lasts.
    if (p.setting == 0.0) p.setting = 10.0;
    // t is the head length as a fraction of the vector, measured back from the end. For (0, 0) to
    // (100, 0) with head 10: t = 0.1, base (90, 0), dx ≈ 3.33, barbs at (90, ∓3.33). The barbs
    // spread a third of the head length to each side.
    const double t = p.setting / length;
    const double bx = t * x0 + (1 - t) * x1, by = t * y0 + (1 - t) * y1;
    const double dx = (x1 - bx) / 3, dy = (y1 - by) / 3;
    const PNT b1 = ShapeMapPoint(c, m, bx + dy, by - dx), b2 = ShapeMapPoint(c, m, bx - dy, by + dx);
    ShapeGrowExtent(c, b1, width);
    ShapeGrowExtent(c, b2, width);
    // Segment leaves the pen at the head, so the next line draws the second barb from the head to
    // b2.
    Segment(c.target, b1, head);
    xvt_dwin_draw_line(c.target, b2);
  }
  EndLabel(c, p, head, tail, label);
  return 1;
}

void DrawInView(WINDOW target, int originX, int originY, Part* parts, int i, RCT* extent, double xs, double ys) {
  Part& p = parts[i];
  // A part with no value draws nothing.
  if (!p.hasValue) return;
  double values[8];
  for (int k = 0; k < 8; ++k) values[k] = p.term[k].value;
  // A zero transform id is stored back as the identity id, so the part keeps it.
  if (p.term[8].value == 0.0) p.term[8].value = VIEW2D_IDENTITY_ID;
  ShapeViewContext ctx{target, originX, originY, parts, i, extent, xs, ys, nullptr};
  // ArrayApply2DShape calls Render with ctx as its context.
  ArrayApply2DShape(values, 8, p.term[8].value, 3, 7, 0, parts, i, &ctx, Render);
}

// The settings keys are the ones Dialog writes on OK, so a new vector starts with the last choices
// made. The head size is never kept in settings and always starts at 10.
void Init(Part& p) {
  p.colors[0] = SettingsGetInt("VECTOR_LINE_COLOR", 0x07000000);
  p.colors[1] = SettingsGetInt("VECTOR_FILL_COLOR", 0x0BFFFFFF);
  p.choice = SettingsGetInt("VECTOR_TYPE", kArrowType);
  p.choice2 = SettingsGetInt("VECTOR_LINE_WIDTH", 1);
  p.shorts[0] = static_cast<int16_t>(SettingsGetInt("VECTOR_LABEL_POSITION", 0));
  p.shorts[1] = static_cast<int16_t>(SettingsGetInt("VECTOR_DRAWING", 0));
  p.shorts[2] = static_cast<int16_t>(SettingsGetInt("VECTOR_PICKUP_X", 100));
  p.shorts[3] = static_cast<int16_t>(SettingsGetInt("VECTOR_PICKUP_Y", 0));
  p.setting = 10.0;
}

// Control ids of the resource window below; the handlers switch on them.
enum : int {
  kTypeText = 5, kLine = 7, kArrow = 8, kShape = 9, kWidthText = 11, kWidth = 12, kLineColorText = 13,
  kLineColor = 14, kHeadText = 15, kHead = 16, kShapeText = 20, kShapeList = 21, kPickXText = 30, kPickX = 31,
  kPickYText = 32, kPickY = 33, kDrawingText = 40, kDrawing = 41, kFillText = 45, kFill = 46, kLabelText = 51,
  kLabel = 52, kSideText = 55, kSide = 56, kNumberText = 65, kNumber = 66, kEditShape = 25, kNewShape = 26,
};

XVT_RES_WINDOW(kResource, "2D Vector", Text(kTypeText, "Vector Type:"), Radio(kLine, "Line"),
               Radio(kArrow, "Arrow"), Radio(kShape, "Shape"), Text(kWidthText, "Line Width:"), Edit(kWidth).W(50),
               Text(kLineColorText, "Line Color:"), Group(kLineColor, "").Size(70, 44),
               Text(kHeadText, "Arrow Head Size:"), Edit(kHead).W(90), Text(kShapeText, "Shape:"),
               ListButton(kShapeList).W(160), Button(kEditShape, "Edit...").SameRow(),
               Button(kNewShape, "New...").SameRow(), Text(kPickXText, "Pickup Point X:"), Edit(kPickX).W(60),
               Text(kPickYText, "Y:"), Edit(kPickY).W(60), Text(kDrawingText, "Drawing:"),
               ListButton(kDrawing).W(90), Text(kFillText, "Fill Color:"), Group(kFill, "").Size(70, 44),
               Text(kLabelText, "Label:"), Edit(kLabel).W(200), Text(kSideText, "Label Position:"),
               ListButton(kSide).W(110), Text(kNumberText, "Window Number:"), ListButton(kNumber).W(60),
               DefButton(PART_DIALOG_OK, "OK"), Button(PART_DIALOG_CANCEL, "Cancel"),
               Button(PART_DIALOG_DELETE, "Delete"));

// A working copy of the part's fields; it is written back only when the dialog ends with OK.
struct VectorDialogInfo {
  int type;
  COLOR line, fill;
  int width;
  double head;
  char label[PART_TEXT_SIZE];
  int side, drawing, pickX, pickY;
  char shape[PART_TEXT_SIZE];
  int number, result;
};

// The controls that depend on the type.
void Refresh(WINDOW dlg, VectorDialogInfo* d, bool reloadShapes = false) {
  // Runs on create, after a type radio changes, and after the shape editor returns (then with the
  // shape list reloaded).
  const bool shape = d->type == kShapeType;
  const WINDOW radios[3] = {xvt_win_get_ctl(dlg, kLine), xvt_win_get_ctl(dlg, kArrow), xvt_win_get_ctl(dlg, kShape)};
  // A stored type outside 0..2 is clamped to a valid radio button.
  xvt_ctl_check_radio_button(radios[std::clamp(d->type, 0, 2)], radios, 3);
  const WINDOW list = xvt_win_get_ctl(dlg, kShapeList);
  xvt_list_clear(list);
  if (shape) {
    FillShapeListControl(list, reloadShapes);
    if (const int at = GetShapeListIndex(d->shape); at >= 0) xvt_list_set_sel(list, at, true);
  }
  xvt_vobj_set_enabled(list, shape);
  xvt_vobj_set_enabled(xvt_win_get_ctl(dlg, kEditShape), shape);
  xvt_vobj_set_enabled(xvt_win_get_ctl(dlg, kNewShape), shape);
  static const char* const kEnds[] = {"Arrow Head", "Arrow Tail"};
  static const char* const kSides[] = {"Top", "Bottom", "Left", "Right", "Center"};
  // Line and Arrow offer only two ends, so a shape side beyond 1 falls back to 0 (head).
  if (!shape && d->side > 1) d->side = 0;
  if (shape)
    display::FillList(dlg, kSide, kSides, 5, std::clamp(d->side, 0, 4));
  else
    display::FillList(dlg, kSide, kEnds, 2, d->side);
  static const char* const kDrawings[] = {"Outline", "Filled"};
  if (shape) {
    display::FillList(dlg, kDrawing, kDrawings, 2, std::clamp(d->drawing, 0, 1));
  } else {
    xvt_list_clear(xvt_win_get_ctl(dlg, kDrawing));
  }
  xvt_vobj_set_enabled(xvt_win_get_ctl(dlg, kDrawing), shape);
  char text[32];
  std::snprintf(text, sizeof text, "%d", d->pickX);
  // The pickup fields go blank outside Shape type; the handler ignores their events then, so the
  // blank text never overwrites the stored pickup.
  DialogSetText(dlg, kPickX, shape ? text : "");
  std::snprintf(text, sizeof text, "%d", d->pickY);
  DialogSetText(dlg, kPickY, shape ? text : "");
  xvt_vobj_set_enabled(xvt_win_get_ctl(dlg, kPickX), shape);
  xvt_vobj_set_enabled(xvt_win_get_ctl(dlg, kPickY), shape);
}

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<VectorDialogInfo*>(xvt_vobj_get_data(dlg));
  // Numeric checks run before the button handling. Width and pickup must be whole numbers; the
  // head size may be fractional.
  if (!d || DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK, {{kWidth, true}, {kHead, false}, {kPickX, true}, {kPickY, true}}) ||
      PartDialogButtonEvent(dlg, ev, &d->result))
    return 0;
  char text[PART_TEXT_SIZE];
  if (ev->type == E_CREATE) {
    display::MakeSwatch(dlg, kLineColor, &d->line);
    display::MakeSwatch(dlg, kFill, &d->fill);
    std::snprintf(text, sizeof text, "%d", d->width);
    DialogSetText(dlg, kWidth, text);
    std::snprintf(text, sizeof text, "%f", d->head);
    DialogSetText(dlg, kHead, text);
    DialogSetText(dlg, kLabel, d->label);
    View2DFillNumberList(dlg, kNumber, d->number);
    Refresh(dlg, d);
    return 0;
  }
  if (ev->type != E_CONTROL) return 0;
  const int id = ev->v.ctl.id;
  switch (id) {
    case kLine:
    case kArrow:
    case kShape:
      d->type = id - kLine;
      Refresh(dlg, d);
      break;
    case kWidth:
      // The width is clamped to 1..10 only when the field parses.
      if (DialogWholeNumberField(dlg, kWidth, &d->width)) d->width = std::clamp(d->width, 1, 10);
      break;
    case kHead: DialogNumberField(dlg, kHead, &d->head); break;
    case kShapeList: {
      const char* name = nullptr;
      // The list is taken only in Shape type, when it is filled.
      if (d->type == kShapeType && GetShapeListEntry(display::ListSelection(dlg, kShapeList), &name))
        std::snprintf(d->shape, sizeof d->shape, "%s", name);
      break;
    }
    case kEditShape:
    case kNewShape: {
      char name[PART_TEXT_SIZE] = "";
      if (id == kEditShape) std::snprintf(name, sizeof name, "%s", d->shape);
      // Edit opens the current shape; New starts from an empty name. On success the returned name
      // is adopted and the list reloaded, so a new shape shows.
      if (ShapeEditorOpen(name, sizeof name, id == kEditShape)) {
        std::snprintf(d->shape, sizeof d->shape, "%s", name);
        Refresh(dlg, d, true);
      }
      break;
    }
    case kPickX:
    case kPickY:
      if (d->type != kShapeType) break;
      DialogWholeNumberField(dlg, id, id == kPickX ? &d->pickX : &d->pickY);
      break;
    // A negative list selection is stored as 0.
    case kDrawing: d->drawing = std::max(0, display::ListSelection(dlg, kDrawing)); break;
    case kLabel: DialogGetText(dlg, kLabel, d->label, sizeof d->label); break;
    case kSide: d->side = std::max(0, display::ListSelection(dlg, kSide)); break;
    case kNumber: d->number = std::max(0, display::ListSelection(dlg, kNumber)); break;
    default: break;
  }
  return 0;
}

// Clamps to the int16_t range before the value goes into shorts.
int16_t Short(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

int Dialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  VectorDialogInfo d{};
  d.type = std::clamp(p->choice, 0, 2);
  d.line = static_cast<COLOR>(p->colors[0]);
  d.fill = static_cast<COLOR>(p->colors[1]);
  d.width = p->choice2;
  d.head = p->setting;
  std::snprintf(d.label, sizeof d.label, "%s", p->text2);
  d.side = p->shorts[0], d.drawing = p->shorts[1], d.pickX = p->shorts[2], d.pickY = p->shorts[3];
  std::snprintf(d.shape, sizeof d.shape, "%s", p->name);
  // An out-of-range number, which View2DNumberOf reports as -1, becomes 0.
  d.number = std::max(0, View2DNumberOf(*p));
  d.result = PART_DIALOG_CANCEL;
  const int result = PartRunSettingsDialog(win, i, kResource, DialogHandler, &d, &d.result);
  // Delete returns 1 and Cancel 0; only OK writes back.
  if (result != PART_DIALOG_OK) return result == PART_DIALOG_DELETE ? 1 : 0;
  p->choice = d.type;
  p->colors[0] = static_cast<int32_t>(d.line);
  p->choice2 = d.width;
  p->setting = d.head;
  std::snprintf(p->text2, sizeof p->text2, "%s", d.label);
  p->shorts[0] = Short(d.side);
  // View2DNumberOf reads the window number from shorts[14].
  p->shorts[14] = Short(d.number);
  SettingsSetInt("VECTOR_LINE_COLOR", static_cast<int>(d.line));
  SettingsSetInt("VECTOR_TYPE", d.type);
  SettingsSetInt("VECTOR_LINE_WIDTH", d.width);
  SettingsSetInt("VECTOR_LABEL_POSITION", d.side);
  // The shape-only fields change only for Shape type, so switching to Line or Arrow keeps the old
  // shape, fill and pickup for a later switch back.
  if (d.type == kShapeType) {
    p->colors[1] = static_cast<int32_t>(d.fill);
    p->shorts[1] = Short(d.drawing), p->shorts[2] = Short(d.pickX), p->shorts[3] = Short(d.pickY);
    std::snprintf(p->name, sizeof p->name, "%s", d.shape);
    SettingsSetInt("VECTOR_FILL_COLOR", static_cast<int>(d.fill));
    SettingsSetInt("VECTOR_DRAWING", d.drawing);
    SettingsSetInt("VECTOR_PICKUP_X", d.pickX);
    SettingsSetInt("VECTOR_PICKUP_Y", d.pickY);
  }
  SettingsSave();
  return 1;
}

// Declared first because kKind refers to Create and Create's body needs kRow.
void Create(WINDOW win, int);
const ShapeKind kKind{Create, 35, 0, false, 0, Init, Dialog, DrawInView, 14};
// Nine pin names and their defaults; Render reads X0..Y1 from indices 3..6 in this order.
const ShapeRow kRow{TWODVECTOR_TYPE, "2D Vector", "Vector", 20, "VECTOR_", kResource, 9,
                    {"Fill Color", "Line Color", "Line Width", "X0", "Y0", "X1", "Y1", "Label", ""},
                    {-1.0, -1.0, -1.0, 0.0, 0.0, 0.0, 0.0, kNone, kNone}, false, nullptr, &kKind};
void Create(WINDOW win, int) { ShapeInit(win, kRow, "2D Vector", 1); }

}  // namespace

// Hands the row to the shared shape-part registration.
void RegisterTwoDVector(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  RegisterShapeRow(&kRow, store, rows);
}
