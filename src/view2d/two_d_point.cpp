// 2D Point (type 18) on the shape shell: a small marker of one of seven
// shapes per point, labelled with its coordinates or a text of its Label
// input. Its propagation redraws every open view of the workspace.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "arrays/shape_engines.h"
#include "core/part_window.h"
#include "parts/display/display_common.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "view2d/shape_parts.h"
#include "view2d/two_d_transform.h"

namespace {

// Default for inputs with no meaningful unconnected value: Label and the transform pin in kRow.
constexpr double kNone = NOVALUE;
constexpr int kResource = 8784;

// Draws one segment; PNT takes the vertical coordinate first, hence the y, x order in each
// constructor.
void Line(WINDOW t, int x0, int y0, int x1, int y1) {
  xvt_dwin_draw_set_pos(t, PNT{ShapePixel(y0), ShapePixel(x0)});
  xvt_dwin_draw_line(t, PNT{ShapePixel(y1), ShapePixel(x1)});
}

// Called for each point by ArrayApply2DShape. v holds Color, X and Y; m is a 2D affine matrix
// whose rows are m[0..2] and m[4..6]. The point is mapped, scaled, and placed with y flipped under
// originY. Example: identity m, X 10, Y 20, scales 1, origin (200,300) gives px 210 and py 280.
int Render(void* context, double* v, const double* m, const char* label, int) {
  const auto& c = *static_cast<const ShapeViewContext*>(context);
  const Part& p = c.parts[c.index];
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.pen.color = static_cast<COLOR>(p.colors[0]);
  // A Color input of -1, the unconnected default, uses the fill setting; any other value picks a
  // pin color.
  ct.brush.color = v[0] == -1.0 ? static_cast<COLOR>(p.colors[1]) : View2DPinColor(v[0]);
  const double u = (m[0] * v[1] + m[1] * v[2] + m[2]) * c.xScale;
  const double w = (m[4] * v[1] + m[5] * v[2] + m[6]) * c.yScale;
  const int px = c.originX + SaturateToInt32(u), py = c.originY - SaturateToInt32(w);
  xvt_dwin_set_draw_ctools(c.target, &ct);
  // choice packs shape*100 + width: 304 is shape 3, a diamond, 4 pixels wide. The half-size scales
  // with xScale.
  const int width = p.choice % 100, shape = p.choice / 100;
  const int half = SaturateToInt32(width * c.xScale) / 2;
  // A negative half-size, possible with a negative xScale, draws nothing and adds no label.
  if (half < 0) return 1;
  const int l = px - half, r = px + half, t = py - half, b = py + half;
  // The extent grows one extra half-size beyond the marker on every side.
  ShapeGrowExtentRect(c.extent, RCT{ShapePixel(t - half), ShapePixel(l - half), ShapePixel(b + half),
                                    ShapePixel(r + half)});
  const RCT square{ShapePixel(t), ShapePixel(l), ShapePixel(b), ShapePixel(r)};
  // Helper that builds a PNT from x, y in the vertical-first order PNT uses.
  auto P = [](int x, int y) { return PNT{ShapePixel(y), ShapePixel(x)}; };
  // Shapes 0..6 follow the dialog's list order. Any other value draws no marker but still allows a
  // label.
  switch (shape) {
    case 0: xvt_dwin_draw_oval(c.target, &square); break;
    case 1: xvt_dwin_draw_rect(c.target, &square); break;
    case 2: {
      const PNT tri[4] = {P(px, t), P(l, b), P(r, b), P(px, t)};
      xvt_dwin_draw_polygon(c.target, tri, 4);
      break;
    }
    case 3: {
      const PNT dia[5] = {P(px, t), P(l, py), P(px, b), P(r, py), P(px, t)};
      xvt_dwin_draw_polygon(c.target, dia, 5);
      break;
    }
    case 4:
      Line(c.target, l, py, r, py);
      Line(c.target, px, t, px, b);
      break;
    case 5:
      Line(c.target, l, t, r, b);
      Line(c.target, r, t, l, b);
      break;
    // Star: four ticks, each half/2 long, pointing inward from the middle of each side.
    case 6:
      Line(c.target, l, py, l + half / 2, py);
      Line(c.target, r, py, r - half / 2, py);
      Line(c.target, px, t, px, t + half / 2);
      Line(c.target, px, b, px, b - half / 2);
      break;
    default: break;
  }
  char text[64];
  // With no Label text, choice2 picks the label: 1 shows the input X,Y, 2 shows the scaled,
  // transformed u,w before the origin offset, and anything else shows no label.
  if (!label) {
    if (p.choice2 == 1)
      std::snprintf(text, sizeof text, "(%.2f,%.2f)", v[1], v[2]);
    else if (p.choice2 == 2)
      std::snprintf(text, sizeof text, "(%.2f,%.2f)", u, w);
    else
      return 1;
    label = text;
  }
  int leading = 0, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(c.target, &leading, &ascent, &descent);
  const int tw = xvt_dwin_get_text_width(c.target, label, -1);
  // Centres the label under the marker, one line's leading plus ascent below the marker's bottom
  // edge.
  xvt_dwin_draw_text(c.target, px - tw / 2, py + leading + ascent + half, label, -1);
  // The label box is added to the extent so redraws cover the text as well.
  ShapeGrowExtentRect(c.extent, RCT{ShapePixel(py), ShapePixel(px - tw / 2),
                                    ShapePixel(py + leading + ascent + descent + half), ShapePixel(px + tw / 2)});
  return 1;
}

// Skips parts without a value. It passes Color, X, Y and Label values plus the transform id from
// term[4].
void DrawInView(WINDOW target, int originX, int originY, Part* parts, int i, RCT* extent, double xs, double ys) {
  Part& p = parts[i];
  if (!p.hasValue) return;
  double values[4] = {p.term[0].value, p.term[1].value, p.term[2].value, p.term[3].value};
  // A zero transform is written back as the identity id, so the part itself keeps the identity
  // from then on.
  if (p.term[4].value == 0.0) p.term[4].value = VIEW2D_IDENTITY_ID;
  ShapeViewContext ctx{target, originX, originY, parts, i, extent, xs, ys, nullptr};
  ArrayApply2DShape(values, 4, p.term[4].value, 3, 3, 0, parts, i, &ctx, Render);
}

// New points take the last saved style: width 4 with shape 0, a circle, and no label when nothing
// is saved.
void Init(Part& p) {
  p.colors[0] = SettingsGetInt("POINT_LINE_COLOR", 0x07000000);
  p.colors[1] = SettingsGetInt("POINT_FILL_COLOR", 0x07000000);
  p.choice = SettingsGetInt("POINT_WIDTH", 4);
  p.choice2 = SettingsGetInt("POINT_LABEL", 0);
}

enum : int {
  kWidthText = 11, kWidth = 12, kOutlineText = 21, kOutline = 22, kFillText = 31, kFill = 32,
  kLabelText = 41, kLabel = 42, kTypeText = 51, kType = 52, kNumberText = 91, kNumber = 92,
};

XVT_RES_WINDOW(kResource, "2D Point", Text(kTypeText, "Type:"), ListButton(kType).W(100),
               Text(kWidthText, "Point Width:"), Edit(kWidth).W(50), Text(kFillText, "Fill Color:"),
               Group(kFill, "").Size(70, 44), Text(kOutlineText, "Outline Color:"), Group(kOutline, "").Size(70, 44),
               Text(kLabelText, "Label:"), ListButton(kLabel).W(160), Text(kNumberText, "Window Number:"),
               ListButton(kNumber).W(60), DefButton(PART_DIALOG_OK, "OK"), Button(PART_DIALOG_CANCEL, "Cancel"),
               Button(PART_DIALOG_DELETE, "Delete").Hidden());

// Dialog state; shape and width are unpacked from choice, and result records the button.
struct PointDialogInfo {
  COLOR line, fill;
  int shape, width, label, number, result;
};

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<PointDialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d || DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK, {{kWidth, true}}) ||
      PartDialogButtonEvent(dlg, ev, &d->result))
    return 0;
  char text[32];
  if (ev->type == E_CREATE) {
    display::MakeSwatch(dlg, kOutline, &d->line);
    display::MakeSwatch(dlg, kFill, &d->fill);
    // Delete is hidden in the template and shown here, since this dialog only edits an existing
    // point.
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), true);
    static const char* const kShapes[] = {"Circle", "Square", "Triangle", "Diamond", "Cross", "X", "Star"};
    // Clamping keeps the initial selection in the list's range when a stored shape lies outside
    // 0..6.
    display::FillList(dlg, kType, kShapes, 7, std::clamp(d->shape, 0, 6));
    std::snprintf(text, sizeof text, "%d", d->width);
    DialogSetText(dlg, kWidth, text);
    static const char* const kLabels[] = {"None", "Input Coordinates", "Plotted Coordinates"};
    display::FillList(dlg, kLabel, kLabels, 3, std::clamp(d->label, 0, 2));
    View2DFillNumberList(dlg, kNumber, d->number);
    return 0;
  }
  if (ev->type != E_CONTROL) return 0;
  switch (ev->v.ctl.id) {
    case kWidth:
      // Width is clamped to 2..50 only when the field parses as a whole number; otherwise the
      // previous width stays.
      if (DialogWholeNumberField(dlg, kWidth, &d->width)) d->width = std::clamp(d->width, 2, 50);
      break;
    case kType: d->shape = std::max(0, display::ListSelection(dlg, kType)); break;
    case kLabel: d->label = std::max(0, display::ListSelection(dlg, kLabel)); break;
    case kNumber: d->number = std::max(0, display::ListSelection(dlg, kNumber)); break;
    default: break;
  }
  return 0;
}

int Dialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  // Unpacks choice, for example 304 into shape 3 and width 4.
  PointDialogInfo d{static_cast<COLOR>(p->colors[0]), static_cast<COLOR>(p->colors[1]), p->choice / 100,
                    p->choice % 100, p->choice2, std::max(0, View2DNumberOf(*p)), PART_DIALOG_CANCEL};
  const int result = PartRunSettingsDialog(win, i, kResource, DialogHandler, &d, &d.result);
  // Delete returns 1 and Cancel returns 0; neither writes settings.
  if (result != PART_DIALOG_OK) return result == PART_DIALOG_DELETE ? 1 : 0;
  p->colors[0] = static_cast<int32_t>(d.line);
  p->colors[1] = static_cast<int32_t>(d.fill);
  // The width is below 100, whether it came from choice % 100 or from the 2..50 clamp, so this
  // packing unpacks to the same shape and width.
  p->choice = d.shape * 100 + d.width;
  p->choice2 = d.label;
  p->shorts[14] = static_cast<int16_t>(d.number);
  // The new style is also saved as the default for the next point created.
  SettingsSetInt("POINT_LINE_COLOR", static_cast<int>(d.line));
  SettingsSetInt("POINT_FILL_COLOR", static_cast<int>(d.fill));
  SettingsSetInt("POINT_WIDTH", p->choice);
  SettingsSetInt("POINT_LABEL", d.label);
  SettingsSave();
  return 1;
}

void Create(WINDOW win, int);
// Ties Create, Init, Dialog and DrawInView into the shape shell.
const ShapeKind kKind{Create, 30, 0, true, 1, Init, Dialog, DrawInView, 14};
// Five pins: Color, X, Y, Label and an unnamed transform. Color defaults to -1, the fill setting,
// and X and Y to 0.
const ShapeRow kRow{TWODPOINT_TYPE, "2D Point", "Point", 20, "POINT_", kResource, 5,
                    {"Color", "X", "Y", "Label", ""}, {-1.0, 0.0, 0.0, kNone, kNone}, false, nullptr, &kKind};
// Create is declared above because kKind must name it before kRow exists, while its body needs
// kRow.
void Create(WINDOW win, int) { ShapeInit(win, kRow, "2D Point", 1); }

}  // namespace

void RegisterTwoDPoint(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  RegisterShapeRow(&kRow, store, rows);
}
