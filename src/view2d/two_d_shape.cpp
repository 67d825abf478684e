// 2D Shape (type 13): draws a shape of the shape list, moved and stretched
// by its inputs and placed by its transform, into the 2D View of its
// number. It names its shape by file name and looks it up at every draw,
// so edits saved in the shape editor show at the next redraw.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "arrays/array_shape.h"
#include "arrays/shape_engines.h"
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
#include "view2d/shape_editor.h"
#include "view2d/shape_files.h"
#include "view2d/shape_parts.h"
#include "view2d/two_d_shape.h"
#include "view2d/view2d.h"

namespace {

// Dialog resource id used by the template below and by both ways Dialog runs it.
constexpr int kResource = 2974;
// Pins 0..4 are the X, Y, Sx, Sy and Label inputs; pin 5, the transform, sits under the body and
// also ends the loops over the side pins.
constexpr int kPins = 6, kTransformPin = 5, kLabelPin = 4;
const char* const kPinLabels[5] = {"X", "Y", "Sx", "Sy", "Label"};
// Values stored for unconnected inputs: position 0,0 and scale 100. Label keeps its previous
// value.
const double kUnconnected[5] = {0.0, 0.0, 100.0, 100.0, NOVALUE};

enum : int {
  kListFrame = 5,
  kListText = 6,
  kList = 7,
  kEdit = 8,
  kNew = 9,
  kDeleteFile = 10,
  kOffsetXText = 11,
  kOffsetX = 12,
  kOffsetYText = 21,
  kOffsetY = 22,
  kDrawingText = 24,
  kDrawing = 25,
  kLineColorText = 31,
  kLineColorSwatch = 32,
  kWidthText = 41,
  kWidth = 42,
  kFillColorText = 51,
  kFillColorSwatch = 62,
  kLabelText = 71,
  kLabel = 72,
  kSideText = 81,
  kSide = 82,
  kNumberText = 91,
  kNumber = 92,
};

XVT_RES_WINDOW(kResource, "2D Shape", GroupBegin(kListFrame, "2D Shape Files"), Text(kListText, "Name:"),
               ListButton(kList).W(180), Button(kNew, "New..."), Button(kEdit, "Edit..."),
               Button(kDeleteFile, "Delete..."), GroupEnd(), Text(kOffsetXText, "Pixel Offset X:"),
               Edit(kOffsetX).W(60), Text(kOffsetYText, "Y:"), Edit(kOffsetY).W(60),
               Text(kLineColorText, "Line Color:"), Group(kLineColorSwatch, "").Size(70, 44),
               Text(kWidthText, "Line Width:"), Edit(kWidth).W(50), Text(kDrawingText, "Drawing:"),
               ListButton(kDrawing).W(130), Text(kFillColorText, "Fill Color:"),
               Group(kFillColorSwatch, "").Size(70, 44), Text(kLabelText, "Label:"), Edit(kLabel).W(200),
               Text(kSideText, "Label Position:"), ListButton(kSide).W(90), Text(kNumberText, "Window Number:"),
               ListButton(kNumber).W(60), DefButton(PART_DIALOG_OK, "OK"), Button(PART_DIALOG_CANCEL, "Cancel"),
               Button(PART_DIALOG_DELETE, "Delete").Hidden());

const char* const kDrawings[2] = {"Straight Lines", "Filled Polygon"};
const char* const kSides[5] = {"Top", "Bottom", "Left", "Right", "Center"};

// The body is 60 wide and 109 tall around the window point. The bounds reach 11 further left and
// below, covering the side pins and the transform pin.
void Rects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  p.bodyRect = RCT{static_cast<short>(y - 57), static_cast<short>(x - 30), static_cast<short>(y + 52),
                   static_cast<short>(x + 30)};
  p.boundsRect = RCT{static_cast<short>(p.bodyRect.top - 1), static_cast<short>(p.bodyRect.left - 11),
                     static_cast<short>(p.bodyRect.bottom + 11), static_cast<short>(p.bodyRect.right + 1)};
}

// Five pins sit 10 pixels left of the body at 16-pixel steps, and the transform pin is centred
// under it. For y = 150 the side pins span 113..123 through 177..187, and the transform pin spans
// 202..212.
void Layout(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  for (int k = 0; k < kTransformPin; ++k)
    p->pinRect[k] = RCT{static_cast<short>(y - 37 + 16 * k), static_cast<short>(x - 40),
                        static_cast<short>(y - 27 + 16 * k), static_cast<short>(x - 30)};
  p->pinRect[kTransformPin] =
      RCT{static_cast<short>(y + 52), static_cast<short>(x - 5), static_cast<short>(y + 62), static_cast<short>(x + 5)};
}

void Draw(WINDOW win, int i, const RCT* clip) {
  Part* pp = PartOfWindow(win, i);
  if (!pp) return;
  Part& p = *pp;
  Rects(win, p);
  // Skips drawing when the bounds miss the clip; with no clip it always draws.
  if (clip && !display::RectsMeet(p.boundsRect, *clip)) return;
  Layout(win, i);
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK,
                    p.hasValue ? static_cast<COLOR>(ArrayColor(p.term[kTransformPin].value)) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  display::DrawPinOvals(win, p, 0, kTransformPin);
  for (int k = 0; k < kTransformPin; ++k)
    xvt_dwin_draw_text(win, p.pinRect[k].right + 5, p.pinRect[k].bottom, kPinLabels[k], -1);
  // The transform pin is drawn as a terminal, shown active while the part has a value, rather than
  // as an oval.
  DrawOutputTerminal(win, &p.pinRect[kTransformPin], p.hasValue != 0);
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  xvt_dwin_draw_text(win, x - 25, p.bodyRect.top + 14, "Shape", -1);
  char number[8];
  std::snprintf(number, sizeof number, "%d", p.shorts[14]);
  xvt_dwin_draw_text(win, p.bodyRect.right - 19, p.bodyRect.bottom - 7, number, -1);
  display::SetDefaultTools(win);
}

void Outline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  const RCT saved = p->boundsRect;
  Rects(win, *p);
  p->boundsRect = saved;
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  Layout(win, i);
  for (int k = 0; k < kTransformPin; ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
  DrawOutputTerminal(win, &p->pinRect[kTransformPin], false);
}

int HitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

// Reads the five side inputs and gives each unconnected one its default. The part has a value
// exactly when the transform input is not NOVALUE. With a window it repaints the part, and the
// view of its number is redrawn only when these parts are the window's own workspace list.
void Propagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  for (int k = 0; k < kTransformPin; ++k)
    if (!GetInputValue(parts, i, k) && kUnconnected[k] != NOVALUE) p.term[k].value = kUnconnected[k];
  GetInputValue(parts, i, kTransformPin);
  const uint16_t has = p.term[kTransformPin].value != NOVALUE ? 1 : 0;
  if (p.hasValue != has) p.hasValue = has;
  if (!win) return;
  xvt_dwin_invalidate_rect(win, &p.boundsRect);
  if (const Workspace* ws = WorkspaceOfWindow(win); ws && ws->parts == parts)
    Request2DViewRedraw(ws, View2DNumberOf(p));
}

// Looks the shape up by the part's name at each draw. Each point becomes X + offset + point * Sx,
// and the same for y. Example: X 10, offset 5, point x 0.5, Sx 100 gives 65. Width is clamped to
// 0..10, and 0 leaves a hollow pen.
int Render(void* context, double* v, const double* m, const char* label, int) {
  const auto& c = *static_cast<const ShapeViewContext*>(context);
  const Part& p = c.parts[c.index];
  const Shape2D* shape = FindShapeListEntry(p.name);
  if (!shape) return 1;  // a shape missing from the list draws nothing
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.pen.color = static_cast<COLOR>(p.colors[0]);
  ct.brush.color = static_cast<COLOR>(p.colors[1]);
  const int width = std::clamp(p.choice2, 0, 10);
  ct.pen.width = static_cast<int16_t>(width);
  if (width == 0) ct.pen.pat = PAT_HOLLOW;
  xvt_dwin_set_draw_ctools(c.target, &ct);
  double figure[SHAPE2D_MAX_POINTS + 1][2];
  // Shapes longer than SHAPE2D_MAX_POINTS are cut to that many points.
  const int n = std::min<int>(shape->count, SHAPE2D_MAX_POINTS);
  for (int k = 0; k < n; ++k) {
    figure[k][0] = v[0] + p.setting + shape->points[k].x * v[2];
    figure[k][1] = v[1] + p.setting2 + shape->points[k].y * v[3];
  }
  PNT placed[SHAPE2D_MAX_POINTS + 1];
  for (int k = 0; k < n; ++k) {
    placed[k] = ShapeMapPoint(c, m, figure[k][0], figure[k][1]);
    ShapeGrowExtent(c, placed[k], width);
  }
  // Drawing 0 is a polyline and 1 a filled polygon. Any other value draws no outline but still
  // places the label.
  if (p.choice == 0)
    xvt_dwin_draw_polyline(c.target, placed, n);
  else if (p.choice == 1)
    xvt_dwin_draw_polygon(c.target, placed, n);
  DrawShapeLabelForPoints(c.target, &p, placed, n, c.xScale, c.extent, label ? label : p.text2);
  display::SetDefaultTools(c.target);
  return 1;
}

// Draws only parts with a value. It passes X, Y, Sx, Sy and Label, with the label at kLabelPin and
// the transform from pin 5.
void DrawInView(WINDOW target, int originX, int originY, Part* parts, int i, RCT* extent, double xScale,
                double yScale) {
  Part& p = parts[i];
  if (!p.hasValue) return;
  double values[ARRAY_SHAPE2D_MAX_VALUES];
  for (int k = 0; k < kTransformPin; ++k) values[k] = p.term[k].value;
  // A zero transform is written back as the identity id.
  if (p.term[kTransformPin].value == 0.0) p.term[kTransformPin].value = VIEW2D_IDENTITY_ID;
  ShapeViewContext ctx{target, originX, originY, parts, i, extent, xScale, yScale, nullptr};
  ArrayApply2DShape(values, kTransformPin, p.term[kTransformPin].value, 3, kLabelPin, 0, parts, i, &ctx, Render);
}

// Dialog state copied from the part, or from the saved style when a part is being created. editing
// decides whether Delete shows.
struct ShapeDialogInfo {
  int offsetX, offsetY;
  COLOR lineColor, fillColor;
  int drawing, width;
  char name[PART_TEXT_SIZE];  // the whole name the part holds
  char label[PART_TEXT_SIZE];
  int side, number;
  bool editing;
  int result;
};

// Selects the dialog's shape in the list (the first entry when it is not
// there) and takes that entry's name; an empty list leaves no name.
void SelectListEntry(WINDOW dlg, ShapeDialogInfo* d) {
  WINDOW list = xvt_win_get_ctl(dlg, kList);
  if (ShapeListCount() > 0) {
    int index = 0;
    // With an empty name nothing is marked in the control and entry 0 supplies the name. A name
    // missing from the list also falls back to entry 0.
    if (d->name[0]) {
      index = std::max(0, GetShapeListIndex(d->name));
      xvt_list_set_sel(list, index, true);
    }
    const char* name = nullptr;
    if (GetShapeListEntry(index, &name)) std::snprintf(d->name, sizeof d->name, "%s", name);
    xvt_vobj_set_enabled(list, true);
  } else {
    d->name[0] = '\0';
    xvt_vobj_set_enabled(list, false);
  }
}

// Refills the list and selects again after New, Edit or Delete changes the shape files.
void Reselect(WINDOW dlg, ShapeDialogInfo* d) {
  FillShapeListControl(xvt_win_get_ctl(dlg, kList), true);
  SelectListEntry(dlg, d);
}

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<ShapeDialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d || DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK, {{kOffsetX, true}, {kOffsetY, true}, {kWidth, true}}) ||
      PartDialogButtonEvent(dlg, ev, &d->result))
    return 0;
  char text[PART_TEXT_SIZE];
  if (ev->type == E_CREATE) {
    FillShapeListControl(xvt_win_get_ctl(dlg, kList), false);
    SelectListEntry(dlg, d);
    display::MakeSwatch(dlg, kLineColorSwatch, &d->lineColor);
    display::MakeSwatch(dlg, kFillColorSwatch, &d->fillColor);
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), d->editing);
    std::snprintf(text, sizeof text, "%d", d->offsetX);
    DialogSetText(dlg, kOffsetX, text);
    std::snprintf(text, sizeof text, "%d", d->offsetY);
    DialogSetText(dlg, kOffsetY, text);
    std::snprintf(text, sizeof text, "%d", d->width);
    DialogSetText(dlg, kWidth, text);
    DialogSetText(dlg, kLabel, d->label);
    display::FillList(dlg, kDrawing, kDrawings, 2, std::clamp(d->drawing, 0, 1));
    display::FillList(dlg, kSide, kSides, 5, std::clamp(d->side, 0, 4));
    View2DFillNumberList(dlg, kNumber, d->number);
    DialogSelectField(dlg, kOffsetX);
    return 0;
  }
  if (ev->type != E_CONTROL) return 0;
  switch (ev->v.ctl.id) {
    case kList: {
      const char* name = nullptr;
      if (GetShapeListEntry(display::ListSelection(dlg, kList), &name))
        std::snprintf(d->name, sizeof d->name, "%s", name);
      break;
    }
    case kNew: {
      char name[SHAPE_NAME_SIZE] = "";
      // The list is refreshed only when the editor reports success; the name it returns becomes
      // the dialog's shape.
      if (ShapeEditorOpen(name, sizeof name, false)) {
        std::snprintf(d->name, sizeof d->name, "%s", name);
        Reselect(dlg, d);
      }
      break;
    }
    case kEdit: {
      char name[PART_TEXT_SIZE];
      std::snprintf(name, sizeof name, "%s", d->name);
      if (ShapeEditorOpen(name, sizeof name, true)) {
        std::snprintf(d->name, sizeof d->name, "%s", name);
        Reselect(dlg, d);
      }
      break;
    }
    case kDeleteFile:
      // After a confirmed delete, the removed name is not found in the refreshed list, so entry 0
      // is taken.
      if (ShapeFileDeleteAsk(d->name)) Reselect(dlg, d);
      break;
    case kOffsetX:
    case kOffsetY:
      // Offsets accept any whole number, with no clamp.
      DialogWholeNumberField(dlg, ev->v.ctl.id, ev->v.ctl.id == kOffsetX ? &d->offsetX : &d->offsetY);
      break;
    case kWidth:
      // The 0..10 width range matches Render's clamp.
      if (DialogWholeNumberField(dlg, kWidth, &d->width)) d->width = std::clamp(d->width, 0, 10);
      break;
    case kDrawing: d->drawing = std::max(0, display::ListSelection(dlg, kDrawing)); break;
    case kLabel: DialogGetText(dlg, kLabel, d->label, sizeof d->label); break;
    case kSide: d->side = std::max(0, display::ListSelection(dlg, kSide)); break;
    case kNumber: d->number = std::max(0, display::ListSelection(dlg, kNumber)); break;
    default: break;
  }
  return 0;
}

// Loads the saved shape style; fillDefault is used only when no fill color has been saved.
void ReadStyle(Part& p, int fillDefault) {
  p.colors[0] = SettingsGetInt("TWODSHAPE_LINE_COLOR", 0x07000000);
  p.colors[1] = SettingsGetInt("TWODSHAPE_FILL_COLOR", fillDefault);
  p.choice = SettingsGetInt("TWODSHAPE_CHOICE", 0);
  p.choice2 = SettingsGetInt("TWODSHAPE_LINE_WIDTH", 1);
  p.shorts[0] = static_cast<int16_t>(SettingsGetInt("TWODSHAPE_LABEL_ABOVEBELOW", 1));
}

// An index of -1 means create: settings supply the style and the last shape name, and a part is
// appended only on OK. Otherwise the existing part is edited in place.
int Dialog(WINDOW win, int i) {
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  ShapeDialogInfo d{};
  d.result = PART_DIALOG_CANCEL;
  if (p) {
    d.offsetX = SaturateToInt32(p->setting);
    d.offsetY = SaturateToInt32(p->setting2);
    d.lineColor = static_cast<COLOR>(p->colors[0]);
    d.fillColor = static_cast<COLOR>(p->colors[1]);
    d.drawing = p->choice;
    d.width = p->choice2;
    std::snprintf(d.name, sizeof d.name, "%s", p->name);
    std::snprintf(d.label, sizeof d.label, "%s", p->text2);
    d.side = p->shorts[0];
    d.number = std::max(0, View2DNumberOf(*p));
    d.editing = true;
  } else {
    Part style{};
    ReadStyle(style, 0x07000000);
    d.lineColor = static_cast<COLOR>(style.colors[0]);
    d.fillColor = static_cast<COLOR>(style.colors[1]);
    d.drawing = style.choice;
    d.width = style.choice2;
    d.side = style.shorts[0];
    std::snprintf(d.name, sizeof d.name, "%s", DefaultShapeName());
  }
  int result = PART_DIALOG_CANCEL;
  if (p) {
    result = PartRunSettingsDialog(win, i, kResource, DialogHandler, &d, &d.result);
  } else {
    // Without a part the dialog runs directly, and its result comes from the handler's record.
    DialogRun(kResource, DialogHandler, &d);
    result = d.result;
  }
  // Delete can only come from editing, since editing is false when creating and the button stays
  // hidden.
  if (result == PART_DIALOG_DELETE) return 1;
  if (result != PART_DIALOG_OK) return 0;
  // The chosen style and shape name become the defaults for the next shape.
  SettingsSetInt("TWODSHAPE_LINE_COLOR", static_cast<int>(d.lineColor));
  SettingsSetInt("TWODSHAPE_FILL_COLOR", static_cast<int>(d.fillColor));
  SettingsSetInt("TWODSHAPE_CHOICE", d.drawing);
  SettingsSetInt("TWODSHAPE_LINE_WIDTH", d.width);
  SettingsSetInt("TWODSHAPE_LABEL_ABOVEBELOW", d.side);
  SettingsSave();
  SetDefaultShapeName(d.name);
  if (!p) {
    // TwoDShapeInit reads back the style just saved, so the new part gets the dialog's colors,
    // drawing, width and label position.
    const int made = TwoDShapeInit(win, d.name, d.offsetX, d.offsetY, d.number);
    // The label typed while creating goes with the new part too.
    if (Part* q = made >= 0 ? PartOfWindow(win, made) : nullptr)
      std::snprintf(q->text2, sizeof q->text2, "%s", d.label);
    return 1;
  }
  // Invalidates the area the part now covers before its settings change.
  display::InvalidatePart(win, *p);
  p->setting = d.offsetX;
  p->setting2 = d.offsetY;
  p->colors[0] = static_cast<int32_t>(d.lineColor);
  p->colors[1] = static_cast<int32_t>(d.fillColor);
  p->choice = d.drawing;
  p->choice2 = d.width;
  std::snprintf(p->name, sizeof p->name, "%s", d.name);
  std::snprintf(p->text2, sizeof p->text2, "%s", d.label);
  p->shorts[0] = static_cast<int16_t>(d.side);
  p->shorts[14] = static_cast<int16_t>(d.number);
  return 1;
}

// Creating goes through the dialog; nothing is appended unless the user presses OK.
void Create(WINDOW win, int) { Dialog(win, -1); }

}  // namespace

// Appends a shape part 100 right of and 150 below the scroll origin, with six inputs at 0.0 and
// the view number clamped to 0..MAX_2D_VIEWS-1. It sets the placing cursor and returns the index,
// or -1 when PartAppend fails.
int TwoDShapeInit(WINDOW win, const char* shapeName, int offsetX, int offsetY, int number) {
  const int i = PartAppend(win, TWODSHAPE_TYPE, shapeName);
  if (i < 0) return -1;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[i];
  // The style loaded here uses the fill default passed in below, which applies only when no fill
  // setting is saved.
  p.version = 0;
  p.pointCount = 1;
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  p.setting = offsetX;
  p.setting2 = offsetY;
  ReadStyle(p, 0x0BFFFFFF);
  p.shorts[14] = static_cast<int16_t>(std::clamp(number, 0, MAX_2D_VIEWS - 1));
  p.terminalCount = p.inputCount = kPins;
  for (int k = 0; k < kPins; ++k) {
    p.term[k].value = 0.0;
    p.term[k].isInput = 1;
    p.term[k].isOutput = 0;
  }
  PartFinishCreate(win);
  xvt_win_set_cursor(win, CURSOR_PLACE);
  return i;
}

void RegisterTwoDShape(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  PartClass c;
  c.Create = Create;
  c.Layout = Layout;
  c.Draw = Draw;
  c.Outline = Outline;
  c.HitTest = HitTest;
  c.Propagate = Propagate;
  c.Dialog = Dialog;
  View2DCatalogCommands(&c, TWODSHAPE_TYPE);
  store->push_back(c);
  rows->push_back({TWODSHAPE_TYPE, &store->back()});
  // Registers DrawInView so the 2D Views call it to draw this type.
  RegisterView2DEntry(TWODSHAPE_TYPE, DrawInView);
}
