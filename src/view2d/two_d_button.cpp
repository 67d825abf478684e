// 2D Button (type 10): a push button drawn in the 2D View of its number; it
// outputs 5.0 from a press on it until the next release in a 2D View.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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
#include "support/value_colors.h"
#include "view2d/shape_parts.h"
#include "view2d/view2d.h"
#include "view2d/view2d_controls.h"
#include "view2d/view2d_parts.h"

namespace {

constexpr int kResource = 8774;
enum : int {
  kWidthText = 11, kWidth = 12, kHeightText = 13, kHeight = 14,
  kXText = 21, kX = 22, kYText = 23, kY = 24,
  kLineText = 31, kLine = 32, kFillText = 33, kFill = 34, kThumbText = 35, kThumb = 36,
  kLabelText = 51, kLabel = 52, kSideText = 53, kSide = 54, kNumberText = 63, kNumber = 64,
};

XVT_RES_WINDOW(kResource, "2D Interactive Button", Text(kWidthText, "Width:"), Edit(kWidth).W(60),
               Text(kHeightText, "Height:"), Edit(kHeight).W(60), Text(kXText, "X:"), Edit(kX).W(60),
               Text(kYText, "Y:"), Edit(kY).W(60), Text(kLineText, "Line:"), Group(kLine, "").Size(70, 44),
               Text(kFillText, "Fill:"), Group(kFill, "").Size(70, 44), Text(kThumbText, "Knob:"),
               Group(kThumb, "").Size(70, 44), Text(kLabelText, "Label:"), Edit(kLabel).W(200),
               Text(kSideText, "Label Position:"), ListButton(kSide).W(90), Text(kNumberText, "Window Number:"),
               ListButton(kNumber).W(60), DefButton(PART_DIALOG_OK, "OK"), Button(PART_DIALOG_CANCEL, "Cancel"),
               Button(PART_DIALOG_DELETE, "Delete").Hidden());

// Label positions in list order; shorts[0] holds the index, so Create's default of 1 means Bottom.
const char* const kSides[] = {"Top", "Bottom", "Left", "Right", "Center"};

// Body is 60 by 40, centred on the part's window point. Bounds add 1 on three sides and 11 on the
// right to take in the output pin. For a point (100, 200) the body is left 70, top 180, right 130,
// bottom 220, and the bounds are 69, 179, 141, 221.
void Rects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  p.bodyRect = RCT{static_cast<short>(y - 20), static_cast<short>(x - 30), static_cast<short>(y + 20),
                   static_cast<short>(x + 30)};
  p.boundsRect = RCT{static_cast<short>(p.bodyRect.top - 1), static_cast<short>(p.bodyRect.left - 1),
                     static_cast<short>(p.bodyRect.bottom + 1), static_cast<short>(p.bodyRect.right + 11)};
}

// The single output pin is a 10 by 10 square at x + 30..x + 40, centred on y, just right of the
// body.
void Layout(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  p->pinRect[0] = RCT{static_cast<short>(y - 5), static_cast<short>(x + 30), static_cast<short>(y + 5),
                      static_cast<short>(x + 40)};
}

void Draw(WINDOW win, int i, const RCT* clip) {
  Part* pp = PartOfWindow(win, i);
  Workspace* ws = PartWorkspaceOf(win);
  if (!pp || !ws) return;
  Part& p = *pp;
  // Rects runs before BeginDraw so the check against clip uses rectangles for the current point.
  Rects(win, p);
  if (!display::BeginDraw(win, p, clip)) return;
  Layout(win, i);
  // The body shows the output value's colour only when some part reads the output; otherwise it
  // uses the unused colour.
  const bool used = IsOutputConnected(ws->parts, i, ws->partCount);
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK,
                    used ? ValueToColor(p.term[0].value) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  display::DrawPinOvals(win, p, 0, 1);
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  xvt_dwin_draw_text(win, x - 27, y + 5, "Button", -1);
  char number[8];
  // The window number from shorts[14] goes in the lower right corner.
  std::snprintf(number, sizeof number, "%d", p.shorts[14]);
  xvt_dwin_draw_text(win, p.bodyRect.right - 19, p.bodyRect.bottom - 7, number, -1);
  display::SetDefaultTools(win);
}

void Outline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  // Only bodyRect and pinRect follow the current point; boundsRect is put back as it was.
  const RCT saved = p->boundsRect;
  Rects(win, *p);
  p->boundsRect = saved;
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  Layout(win, i);
  xvt_dwin_draw_oval(win, &p->pinRect[0]);
}

int HitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

// Saturating keeps a large scaled size from overflowing int.
int Trunc(double v) { return SaturateToInt32(v); }

// Draws the button in a 2D View. shorts[1] and shorts[2] give its centre with y pointing up, hence
// -cy. choice and choice2 give its width and height, and the view's scales and origin place it.
// The rectangle widens extent when one is given.
void DrawInView(WINDOW t, int originX, int originY, Part* parts, int i, RCT* extent, double xs, double ys) {
  Part& p = parts[i];
  const int cx = p.shorts[1], cy = p.shorts[2];
  const int halfW = Trunc(p.choice * xs) / 2;
  const int halfH = Trunc(p.choice2 * ys) / 2;
  RCT r{static_cast<short>(Trunc((-cy - halfH) * ys) + originY), static_cast<short>(Trunc((cx - halfW) * xs) + originX),
        static_cast<short>(Trunc((-cy + halfH) * ys) + originY), static_cast<short>(Trunc((cx + halfW) * xs) + originX)};
  if (extent) {
    extent->left = std::min(extent->left, r.left);
    extent->top = std::min(extent->top, r.top);
    extent->right = std::max(extent->right, r.right);
    extent->bottom = std::max(extent->bottom, r.bottom);
  }
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.pen.color = static_cast<COLOR>(p.colors[0]);
  // Pressed sets setting to 5 and Released sets it to 0. Above 2 the body fills with the knob
  // colour colors[2]; otherwise it uses colors[1].
  ct.brush.color = static_cast<COLOR>(p.setting > 2.0 ? p.colors[2] : p.colors[1]);
  xvt_dwin_set_draw_ctools(t, &ct);
  xvt_dwin_draw_rect(t, &r);
  const int height = p.choice2;
  p.choice2 = 1;  // the label routine spaces by the line width
  DrawShapeLabelForRect(t, &p, &r, xs, extent);
  p.choice2 = height;
  // The knob oval sits 3 pixels inside the body rectangle.
  const RCT inner{static_cast<short>(r.top + 3), static_cast<short>(r.left + 3), static_cast<short>(r.bottom - 3),
                  static_cast<short>(r.right - 3)};
  xvt_app_get_default_ctools(&ct);
  ct.pen.color = static_cast<COLOR>(p.colors[0]);
  ct.brush.color = static_cast<COLOR>(p.colors[2]);
  xvt_dwin_set_draw_ctools(t, &ct);
  xvt_dwin_draw_oval(t, &inner);
  xvt_app_get_default_ctools(&ct);
  xvt_dwin_set_draw_ctools(t, &ct);
}

bool TakesPress(const Part& p, int originX, int originY, PNT where) {
  return TwoDButtonViewHitTest(&p, originX, originY, where) != 0;
}

// A press stores 5 and publishes it through TwoDButtonResetInit; Released stores 0 the same way.
void Pressed(WINDOW owner, Workspace* ws, int i) {
  ws->parts[i].setting = 5.0;
  TwoDButtonResetInit(owner, ws, ws->parts, ws->partCount, i);
}

void Released(WINDOW owner, Workspace* ws, int i) {
  ws->parts[i].setting = 0.0;
  TwoDButtonResetInit(owner, ws, ws->parts, ws->partCount, i);
}

// The core's reset publishes the state again.
void ResetSlot(WINDOW win, Part* parts, int count, int i) {
  // win may be null. The workspace is passed on only when its parts array is the one being reset,
  // so the redraw request reaches the right views.
  Workspace* ws = win ? WorkspaceOfWindow(win) : nullptr;
  TwoDButtonResetInit(win, ws && ws->parts == parts ? ws : nullptr, parts, count, i);
}

// Working copy of the fields the dialog edits; result starts as Cancel and is set by the button
// events.
struct ButtonDialog {
  COLOR colors[3];
  int width, height, x, y;
  char label[PART_TEXT_SIZE];
  int side, number, result;
};

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<ButtonDialog*>(xvt_vobj_get_data(dlg));
  // Non-numeric entries in the four number fields are refused before OK is taken.
  if (!d || DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK, {{kWidth, true}, {kHeight, true}, {kX, true}, {kY, true}}) ||
      PartDialogButtonEvent(dlg, ev, &d->result))
    return 0;
  char text[PART_TEXT_SIZE];
  if (ev->type == E_CREATE) {
    display::MakeSwatch(dlg, kLine, &d->colors[0]);
    display::MakeSwatch(dlg, kFill, &d->colors[1]);
    display::MakeSwatch(dlg, kThumb, &d->colors[2]);
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), true);
    const int ids[] = {kWidth, kHeight, kX, kY};
    const int vals[] = {d->width, d->height, d->x, d->y};
    for (int k = 0; k < 4; ++k) {
      std::snprintf(text, sizeof text, "%d", vals[k]);
      DialogSetText(dlg, ids[k], text);
    }
    DialogSetText(dlg, kLabel, d->label);
    display::FillList(dlg, kSide, kSides, 5, d->side);
    View2DFillNumberList(dlg, kNumber, d->number);
    return 0;
  }
  if (ev->type != E_CONTROL) return 0;
  const int id = ev->v.ctl.id;
  if (id == kWidth || id == kHeight || id == kX || id == kY) {
    int v = 0;
    // A field that does not parse leaves the stored value as it was.
    if (!DialogWholeNumberField(dlg, id, &v)) return 0;
    // Width is kept to 16..160 and height to 10..100, so 200 becomes 160. x and y are only bounded
    // when written back.
    if (id == kWidth) d->width = std::clamp(v, 16, 160);
    if (id == kHeight) d->height = std::clamp(v, 10, 100);
    if (id == kX) d->x = v;
    if (id == kY) d->y = v;
  } else if (id == kLabel) {
    DialogGetText(dlg, kLabel, d->label, sizeof d->label);
  } else if (id == kSide) {
    d->side = std::max(0, display::ListSelection(dlg, kSide));
  } else if (id == kNumber) {
    d->number = std::max(0, display::ListSelection(dlg, kNumber));
  }
  return 0;
}

int Dialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  // Fields are filled in struct order: colours, width from choice, height from choice2, x and y
  // from shorts[1] and shorts[2], and an empty label filled just below from text2. Then come side
  // from shorts[0], the window number and the Cancel result.
  ButtonDialog d{{static_cast<COLOR>(p->colors[0]), static_cast<COLOR>(p->colors[1]), static_cast<COLOR>(p->colors[2])},
                 p->choice, p->choice2, p->shorts[1], p->shorts[2], {}, p->shorts[0],
                 std::max(0, View2DNumberOf(*p)), PART_DIALOG_CANCEL};
  std::snprintf(d.label, sizeof d.label, "%s", p->text2);
  const int result = PartRunSettingsDialog(win, i, kResource, DialogHandler, &d, &d.result);
  if (result != PART_DIALOG_OK) return result == PART_DIALOG_DELETE ? 1 : 0;
  for (int k = 0; k < 3; ++k) p->colors[k] = static_cast<int32_t>(d.colors[k]);
  p->choice = d.width;
  p->choice2 = d.height;
  // x and y are clamped to the int16 range; 40000 is stored as 32767.
  p->shorts[1] = static_cast<int16_t>(std::clamp(d.x, -32768, 32767));
  p->shorts[2] = static_cast<int16_t>(std::clamp(d.y, -32768, 32767));
  std::snprintf(p->text2, sizeof p->text2, "%s", d.label);
  p->shorts[0] = static_cast<int16_t>(d.side);
  p->shorts[14] = static_cast<int16_t>(d.number);
  // These are the keys TwoDButtonCreate reads, so new buttons take the last accepted colours, size
  // and label position. x, y, label and number are not saved.
  SettingsSetInt("BUTTON_LINE_COLOR", static_cast<int>(d.colors[0]));
  SettingsSetInt("BUTTON_FILL_COLOR", static_cast<int>(d.colors[1]));
  SettingsSetInt("BUTTON_THUMB_COLOR", static_cast<int>(d.colors[2]));
  SettingsSetInt("BUTTON_WIDTH", d.width);
  SettingsSetInt("BUTTON_HEIGHT", d.height);
  SettingsSetInt("BUTTON_LABEL_ABOVEBELOW", d.side);
  SettingsSave();
  return 1;
}

// Lets the 2D View route presses and releases over the button to TakesPress, Pressed and Released.
const View2DControlRow kControl{TWODBUTTON_TYPE, nullptr, TakesPress, Pressed, Released, nullptr};

}  // namespace

// Places the part at the scroll position plus (100, 150), loads its defaults from settings and
// gives it one output, starting at 0.
void TwoDButtonCreate(WINDOW win, int) {
  const int i = PartAppend(win, TWODBUTTON_TYPE, "2D Button");
  if (i < 0) return;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[i];
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  p.colors[0] = SettingsGetInt("BUTTON_LINE_COLOR", 0x07000000);
  p.colors[1] = SettingsGetInt("BUTTON_FILL_COLOR", 0x0400FFFF);
  p.colors[2] = SettingsGetInt("BUTTON_THUMB_COLOR", 0x0BFFFFFF);
  p.choice = SettingsGetInt("BUTTON_WIDTH", 15);
  p.choice2 = SettingsGetInt("BUTTON_HEIGHT", 10);
  p.shorts[0] = static_cast<int16_t>(SettingsGetInt("BUTTON_LABEL_ABOVEBELOW", 1));
  p.terminalCount = 1;
  p.term[0].isOutput = 1;
  p.term[0].value = 0.0;
  PartFinishCreate(win);
}

// where is turned into view units relative to the origin, with y pointing up. It is then tested
// against the unscaled rectangle, edges included. With origin (300, 200), where (305, 195), centre
// (0, 0), choice 15 and choice2 10: x = 5, y = 5, w = 7 and h = 5, so it is a hit.
int TwoDButtonViewHitTest(const Part* p, int originX, int originY, PNT where) {
  const int x = where.h - originX, y = originY - where.v;
  const int w = p->choice / 2, h = p->choice2 / 2;
  return x >= p->shorts[1] - w && x <= p->shorts[1] + w && y >= p->shorts[2] - h && y <= p->shorts[2] + h;
}

void TwoDButtonResetInit(WINDOW win, Workspace* ws, Part* parts, int count, int i) {
  Part& p = parts[i];
  // The output is rewritten only when it differs from setting or the part has no value yet; the
  // negated == is also true when either value is NaN.
  if (!(p.term[0].value == p.setting) || !p.hasValue) {
    p.hasValue = 1;
    p.term[0].value = p.setting;
  }
  // Next the change is announced, the part's own rectangle redrawn, and dependents marked and
  // propagated. The 2D View of the button's number is then asked to redraw.
  OutputsChanged(parts, i);
  if (win) xvt_dwin_invalidate_rect(win, &p.boundsRect);
  MarkDependents(parts, i, count);
  PropagateChanges(win, parts, count);
  if (ws) Request2DViewRedraw(ws, View2DNumberOf(p));
}

void RegisterTwoDButton(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  PartClass c;
  c.Create = TwoDButtonCreate;
  c.Layout = Layout;
  c.Draw = Draw;
  c.Outline = Outline;
  c.HitTest = HitTest;
  c.Dialog = Dialog;
  c.Source = 1;
  c.TickPropagate = ResetSlot;
  c.sourceEval = SourceEval::TickThenTickPropagate;
  c.tickPropagateEval = TickPropagateEval::None;
  View2DCatalogCommands(&c, TWODBUTTON_TYPE);
  store->push_back(c);
  // The row points at the deque's element; push_back on a deque keeps earlier elements' addresses
  // valid, so earlier rows stay good.
  rows->push_back({TWODBUTTON_TYPE, &store->back()});
  RegisterView2DEntry(TWODBUTTON_TYPE, DrawInView);
  RegisterView2DControl(&kControl);
}
