// 2D Knob (type 11): a thumb dragged in the 2D View of its number along a
// horizontal or vertical track or over a rectangle; it outputs the thumb's
// position in view pixels. Also the workspace body the Knob and the Dial
// share.
#include "view2d/two_d_knob.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/part_window.h"
#include "core/parts_array.h"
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

// Body is 60 wide, x - 30 .. x + 30, and runs from y - top to y + bottom. The bounds add one pixel
// all round plus 10 more on the right, reaching x + 41, so the pins at x + 30 .. x + 40 are inside
// them.
void BodyRects(WINDOW win, Part& p, const ControlBody& body) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  p.bodyRect = RCT{static_cast<short>(y - body.top), static_cast<short>(x - 30), static_cast<short>(y + body.bottom),
                   static_cast<short>(x + 30)};
  p.boundsRect = RCT{static_cast<short>(p.bodyRect.top - 1), static_cast<short>(p.bodyRect.left - 1),
                     static_cast<short>(p.bodyRect.bottom + 1), static_cast<short>(p.bodyRect.right + 11)};
}

// Tables indexed by part type, filled by RegisterControlClass. The shared slots, which get only a
// window and an index, look up their type's body and publish function here.
const ControlBody* g_bodies[PART_TYPE_COUNT] = {};
ControlPublishFn g_publish[PART_TYPE_COUNT] = {};

// Returns null for out-of-range or unregistered types, so every slot that uses it returns early on
// those.
const ControlBody* BodyOf(int type) { return type >= 0 && type < PART_TYPE_COUNT ? g_bodies[type] : nullptr; }

// Each pin is a 10 by 10 square just right of the body, centred pinY[k] below the point; for the
// Knob, at y - 8 and y + 8.
void ControlBodyLayout(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  const ControlBody* b = p ? BodyOf(p->type) : nullptr;
  if (!b) return;
  const ControlBody& body = *b;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  for (int k = 0; k < body.pins; ++k)
    p->pinRect[k] = RCT{static_cast<short>(y + body.pinY[k] - 5), static_cast<short>(x + 30),
                        static_cast<short>(y + body.pinY[k] + 5), static_cast<short>(x + 40)};
}

// Rects are recomputed before BeginDraw so the clip test sees the current position. The body is
// filled with the first output's value colour while any output is connected, and the unused colour
// otherwise.
void ControlBodyDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = PartOfWindow(win, i);
  Workspace* ws = PartWorkspaceOf(win);
  const ControlBody* b = pp ? BodyOf(pp->type) : nullptr;
  if (!b || !ws) return;
  const ControlBody& body = *b;
  Part& p = *pp;
  BodyRects(win, p, body);
  if (!display::BeginDraw(win, p, clip)) return;
  ControlBodyLayout(win, i);
  const bool used = IsOutputConnected(ws->parts, i, ws->partCount);
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK,
                    used ? ValueToColor(p.term[0].value) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  display::DrawPinOvals(win, p, 0, body.pins);
  for (int k = 0; k < body.pins; ++k) {
    const RCT& r = p.pinRect[k];
    // Each pin label is right-aligned 5 pixels left of its pin, on the pin's bottom edge.
    xvt_dwin_draw_text(win, r.left - xvt_dwin_get_text_width(win, body.labels[k], -1) - 5, r.bottom, body.labels[k],
                       -1);
  }
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  xvt_dwin_draw_text(win, x + body.captionX, y + body.captionY, body.caption, -1);
  char number[8];
  // The 2D View number from shorts[14] is drawn in the body's lower right corner.
  std::snprintf(number, sizeof number, "%d", p.shorts[14]);
  xvt_dwin_draw_text(win, p.bodyRect.right - 19, p.bodyRect.bottom - 7, number, -1);
  display::SetDefaultTools(win);
}

void ControlBodyOutline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  const ControlBody* b = p ? BodyOf(p->type) : nullptr;
  if (!b) return;
  const ControlBody& body = *b;
  // boundsRect is saved and restored so the outline updates only bodyRect and the pins, not the
  // part's stored bounds.
  const RCT saved = p->boundsRect;
  BodyRects(win, *p, body);
  p->boundsRect = saved;
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  ControlBodyLayout(win, i);
  for (int k = 0; k < body.pins; ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

int ControlHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

// The core's reset publishes the state again.
void ControlResetSlot(WINDOW win, Part* parts, int count, int i) {
  const int type = parts[i].type;
  if (type < 0 || type >= PART_TYPE_COUNT || !g_publish[type]) return;
  Workspace* ws = win ? WorkspaceOfWindow(win) : nullptr;
  // The workspace is passed only when the window's workspace owns this parts array; otherwise
  // publish gets null and skips the view redraw.
  g_publish[type](win, ws && ws->parts == parts ? ws : nullptr, parts, count, i);
}

}  // namespace

// Type tables are filled before the class is built, so the shared slots find this body at once.
// All classes share the layout, draw, outline, hit test and reset slots; only create, dialog,
// publish, view drawing and mouse hooks differ.
void RegisterControlClass(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows, const ControlBody* body,
                          PartCreateFn create, PartDialogFn dialog, ControlPublishFn publish,
                          void (*entry)(WINDOW, int, int, Part*, int, RCT*, double, double),
                          const View2DControlRow* control) {
  g_bodies[body->type] = body;
  g_publish[body->type] = publish;
  PartClass c;
  c.Create = create;
  c.Layout = ControlBodyLayout;
  c.Draw = ControlBodyDraw;
  c.Outline = ControlBodyOutline;
  c.HitTest = ControlHitTest;
  c.Dialog = dialog;
  c.Source = 1;
  c.TickPropagate = ControlResetSlot;
  c.sourceEval = SourceEval::TickThenTickPropagate;
  c.tickPropagateEval = TickPropagateEval::None;
  View2DCatalogCommands(&c, body->type);
  // The row keeps a pointer to the class in the deque; deque push_back does not move existing
  // elements, so earlier rows stay valid as more classes register.
  store->push_back(c);
  rows->push_back({body->type, &store->back()});
  RegisterView2DEntry(body->type, entry);
  RegisterView2DControl(control);
}

namespace {

constexpr int kResource = 8654;
// Knob body: y - 35 .. y + 30, with pins "X" 8 above and "Y" 8 below the point, and the caption
// "Knob" 20 left and 20 below it.
const ControlBody kBody{TWODKNOB_TYPE, 35, 30, 2, {"X", "Y"}, {-8, 8}, "Knob", -20, -20};


// The thumb's centre in view pixels.
void Centre(const Part& p, int* cx, int* cy) {
  *cx = *cy = 0;
  // choice2 is the action. 0 (horizontal) takes x from setting and fixes y at shorts[3]; 1
  // (vertical) fixes x at shorts[1] and takes y from setting2; 2 uses both settings. Any other
  // value leaves (0, 0). y is upward, and callers flip it.
  switch (p.choice2) {
    case 0: *cx = SaturateToInt32(p.setting), *cy = p.shorts[3]; break;
    case 1: *cx = p.shorts[1], *cy = SaturateToInt32(p.setting2); break;
    case 2: *cx = SaturateToInt32(p.setting), *cy = SaturateToInt32(p.setting2); break;
    default: break;
  }
}

RCT Square(int cx, int cy, int h) {
  return RCT{ShapePixel(cy - h), ShapePixel(cx - h), ShapePixel(cy + h), ShapePixel(cx + h)};
}

// Thumb size scales with the x scale: choice 10 and xs 1.5 give half 7. Limits go to screen
// coordinates with y flipped, so screen ymin lies below screen ymax.
void DrawInView(WINDOW t, int originX, int originY, Part* parts, int i, RCT* extent, double xs, double) {
  Part& p = parts[i];
  const int half = SaturateToInt32(p.choice * xs) / 2;
  const int xmin = originX + p.shorts[1], xmax = originX + p.shorts[2];
  const int ymin = originY - p.shorts[3], ymax = originY - p.shorts[4];
  int cx = 0, cy = 0;
  Centre(p, &cx, &cy);
  cx += originX, cy = originY - cy;
  // Bit 1 of shorts[5] hides the fill and bit 2 hides the line. With both hidden, nothing is drawn
  // and the track is just the thumb's square, used for extent and label.
  const int hide = p.shorts[5] & 3;
  RCT track{};
  if (hide == 3) {
    track = Square(cx, cy, half + 1);
  } else if (p.choice2 == 0) {
    track = RCT{ShapePixel(ymin - half - 1), ShapePixel(xmin - half - 1), ShapePixel(ymin + half + 1),
                ShapePixel(xmax + half + 1)};
  } else if (p.choice2 == 1) {
    track = RCT{ShapePixel(ymax - half - 1), ShapePixel(xmin - half - 1), ShapePixel(ymin + half + 1),
                ShapePixel(xmin + half + 1)};
  } else {
    track = RCT{ShapePixel(ymax - half - 1), ShapePixel(xmin - half - 1), ShapePixel(ymin + half + 1),
                ShapePixel(xmax + half + 1)};
  }
  ShapeGrowExtentRect(extent, track);
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  if (hide != 3) {
    // Line hidden alone: the pen takes the fill colour so no edge shows. Fill hidden alone: the
    // brush is hollow.
    ct.pen.color = static_cast<COLOR>(hide == 2 ? p.colors[1] : p.colors[0]);
    ct.brush.color = static_cast<COLOR>(p.colors[1]);
    if (hide == 1) ct.brush.pat = PAT_HOLLOW;
    xvt_dwin_set_draw_ctools(t, &ct);
    xvt_dwin_draw_rect(t, &track);
  }
  // choice2 holds the action here, and it is restored right after the label so Centre, TakesPress
  // and TwoDKnobDrag still read it.
  const int width = p.choice2;
  p.choice2 = 1;  // the label routine spaces by the line width
  DrawShapeLabelForRect(t, &p, &track, xs, extent);
  p.choice2 = width;
  // The pattern is set back to solid because a hidden fill may have left it hollow.
  ct.brush.pat = PAT_SOLID;
  ct.brush.color = static_cast<COLOR>(p.colors[2]);
  xvt_dwin_set_draw_ctools(t, &ct);
  const RCT thumb = Square(cx, cy, half);
  xvt_dwin_draw_oval(t, &thumb);
  xvt_app_get_default_ctools(&ct);
  xvt_dwin_set_draw_ctools(t, &ct);
}

bool TakesPress(const Part& p, int originX, int originY, PNT where) {
  int cx = 0, cy = 0;
  Centre(p, &cx, &cy);
  // Only a press on the thumb, a square of half-side choice / 2 without the x scale, starts a
  // drag; the track does not take presses.
  const RCT r = Square(originX + cx, originY - cy, p.choice / 2);
  return xvt_rect_has_point(&r, where);
}

void Pressed(WINDOW owner, Workspace*, int) { SetWorkspaceModified(owner, 1, 0); }

void Dragged(WINDOW owner, Workspace* ws, int i, int dx, int dy) {
  TwoDKnobDrag(dx, dy, &ws->parts[i]);
  TwoDKnobResetInit(owner, ws, ws->parts, ws->partCount, i);
}

// limits mirror shorts[1..4] as X min, X max, Y min, Y max. fillShown and lineShown are the
// inverse of the hide bits.
struct KnobDialogInfo {
  COLOR colors[3];
  int width, action, limits[4];
  char label[PART_TEXT_SIZE];
  int side, number, fillShown, lineShown, result;
};

enum : int {
  kWidthText = 11, kWidth = 12, kThumbText = 15, kThumb = 16, kLineOn = 25, kLine = 26, kFillOn = 31, kFill = 32,
  kActionText = 41, kAction = 42, kLimitText0 = 51, kLimit0 = 52, kLimitText1 = 61, kLimit1 = 62,
  kLimitText2 = 71, kLimit2 = 72, kLimitText3 = 81, kLimit3 = 82, kLabelText = 91, kLabel = 92,
  kSideText = 93, kSide = 94, kNumberText = 103, kNumber = 104,
};
// Lets loops address the four caption/edit rows by index.
constexpr int kLimitTexts[4] = {kLimitText0, kLimitText1, kLimitText2, kLimitText3};
constexpr int kLimits[4] = {kLimit0, kLimit1, kLimit2, kLimit3};

XVT_RES_WINDOW(kResource, "2D Interactive Knob", Text(kWidthText, "Knob Width:"), Edit(kWidth).W(50),
               Text(kThumbText, "Knob Color:"), Group(kThumb, "").Size(70, 44),
               Check(kLineOn, "Background Line Color:"), Group(kLine, "").Size(70, 44),
               Check(kFillOn, "Background Fill Color:"), Group(kFill, "").Size(70, 44), Text(kActionText, "Action:"),
               ListButton(kAction).W(140), Text(kLimitText0, "X Min:"), Edit(kLimit0).W(60),
               Text(kLimitText1, "X Max:"), Edit(kLimit1).W(60), Text(kLimitText2, "Y Min:"), Edit(kLimit2).W(60),
               Text(kLimitText3, "Y Max"), Edit(kLimit3).W(60), Text(kLabelText, "Label:"), Edit(kLabel).W(200),
               Text(kSideText, "Label Position:"), ListButton(kSide).W(90), Text(kNumberText, "Window Number:"),
               ListButton(kNumber).W(60), DefButton(PART_DIALOG_OK, "OK"), Button(PART_DIALOG_CANCEL, "Cancel"),
               Button(PART_DIALOG_DELETE, "Delete").Hidden());

void LabelLimits(WINDOW dlg, const KnobDialogInfo& d) {
  static const char* const kNames[3][4] = {{"X Min:", "X Max:", "Y Pos:", ""},
                                           {"X Pos:", "", "Y Min:", "Y Max"},
                                           {"X Min:", "X Max:", "Y Min:", "Y Max"}};
  const int a = std::clamp(d.action, 0, 2);
  char text[32];
  for (int k = 0; k < 4; ++k) {
    DialogSetText(dlg, kLimitTexts[k], kNames[a][k]);
    const bool on = kNames[a][k][0] != '\0';
    std::snprintf(text, sizeof text, "%d", d.limits[k]);
    DialogSetText(dlg, kLimits[k], on ? text : "");
    xvt_vobj_set_enabled(xvt_win_get_ctl(dlg, kLimits[k]), on);
  }
}

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<KnobDialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d) return 0;
  if (DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK,
                           {{kWidth, true}, {kLimits[0], true}, {kLimits[1], true}, {kLimits[2], true},
                            {kLimits[3], true}}) ||
      PartDialogButtonEvent(dlg, ev, &d->result))
    return 0;
  char text[PART_TEXT_SIZE];
  static const char* const kSides[] = {"Top", "Bottom", "Left", "Right", "Center"};
  if (ev->type == E_CREATE) {
    display::MakeSwatch(dlg, kLine, &d->colors[0]);
    display::MakeSwatch(dlg, kFill, &d->colors[1]);
    display::MakeSwatch(dlg, kThumb, &d->colors[2]);
    xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kFillOn), d->fillShown != 0);
    xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kLineOn), d->lineShown != 0);
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), true);
    std::snprintf(text, sizeof text, "%d", d->width);
    DialogSetText(dlg, kWidth, text);
    static const char* const kActions[] = {"Horizontal Only", "Vertical Only", "Horiz. and Vert."};
    display::FillList(dlg, kAction, kActions, 3, std::clamp(d->action, 0, 2));
    DialogSetText(dlg, kLabel, d->label);
    display::FillList(dlg, kSide, kSides, 5, std::clamp(d->side, 0, 4));
    View2DFillNumberList(dlg, kNumber, d->number);
    LabelLimits(dlg, *d);
    return 0;
  }
  if (ev->type != E_CONTROL) return 0;
  const int id = ev->v.ctl.id;
  // Limit fields are read before the switch, which has no cases for them; unparsable text leaves
  // the old value.
  for (int k = 0; k < 4; ++k)
    if (id == kLimits[k]) DialogWholeNumberField(dlg, id, &d->limits[k]);
  switch (id) {
    case kWidth:
      if (DialogWholeNumberField(dlg, kWidth, &d->width)) d->width = std::clamp(d->width, 10, 40);
      break;
    case kFillOn:
    case kLineOn: {
      // The stored flag is flipped and the check mark set from it, so the two stay in step.
      int& flag = id == kFillOn ? d->fillShown : d->lineShown;
      flag = flag ? 0 : 1;
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, id), flag != 0);
      break;
    }
    case kAction:
      d->action = std::max(0, display::ListSelection(dlg, kAction));
      // Changing the action relabels the limit rows at once.
      LabelLimits(dlg, *d);
      break;
    case kLabel: DialogGetText(dlg, kLabel, d->label, sizeof d->label); break;
    case kSide: d->side = std::max(0, display::ListSelection(dlg, kSide)); break;
    case kNumber: d->number = std::max(0, display::ListSelection(dlg, kNumber)); break;
    default: break;
  }
  return 0;
}

int16_t Short(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// Returns 1 when the part changed or Delete was pressed, and 0 on Cancel or with no part. On OK
// the values are written back, the thumb is recentred and the values are saved as defaults.
int Dialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  KnobDialogInfo d{};
  for (int k = 0; k < 3; ++k) d.colors[k] = static_cast<COLOR>(p->colors[k]);
  d.width = p->choice;
  d.action = p->choice2;
  for (int k = 0; k < 4; ++k) d.limits[k] = p->shorts[1 + k];
  std::snprintf(d.label, sizeof d.label, "%s", p->text2);
  d.side = p->shorts[0];
  d.number = std::max(0, View2DNumberOf(*p));
  d.fillShown = (p->shorts[5] & 1) ? 0 : 1;
  d.lineShown = (p->shorts[5] & 2) ? 0 : 1;
  d.result = PART_DIALOG_CANCEL;
  const int result = PartRunSettingsDialog(win, i, kResource, DialogHandler, &d, &d.result);
  if (result != PART_DIALOG_OK) return result == PART_DIALOG_DELETE ? 1 : 0;
  int* L = d.limits;
  // Limits of a moving axis are put in order; e.g. X min 50 and X max -50 become -50 and 50. A
  // fixed axis keeps its single value as entered.
  if ((d.action == 0 || d.action == 2) && L[0] > L[1]) std::swap(L[0], L[1]);
  if ((d.action == 1 || d.action == 2) && L[2] > L[3]) std::swap(L[2], L[3]);
  for (int k = 0; k < 3; ++k) p->colors[k] = static_cast<int32_t>(d.colors[k]);
  p->choice = d.width;
  p->choice2 = d.action;
  for (int k = 0; k < 4; ++k) p->shorts[1 + k] = Short(L[k]);
  std::snprintf(p->text2, sizeof p->text2, "%s", d.label);
  p->shorts[0] = Short(d.side);
  p->shorts[14] = Short(d.number);
  // Hidden fill sets bit 1 and hidden line sets bit 2.
  p->shorts[5] = Short((d.fillShown ? 0 : 1) | (d.lineShown ? 0 : 2));
  // The thumb goes back to the middle of each moving axis and onto the fixed value of the other.
  // Integer division truncates: limits -100 and 1 give -49.
  const int midX = (p->shorts[1] + p->shorts[2]) / 2, midY = (p->shorts[3] + p->shorts[4]) / 2;
  p->setting = d.action == 1 ? p->shorts[1] : midX;
  p->setting2 = d.action == 0 ? p->shorts[3] : midY;
  SettingsSetInt("KNOB_LINE_COLOR", static_cast<int>(d.colors[0]));
  SettingsSetInt("KNOB_FILL_COLOR", static_cast<int>(d.colors[1]));
  SettingsSetInt("KNOB_THUMB_COLOR", static_cast<int>(d.colors[2]));
  SettingsSetInt("KNOB_WIDTH", d.width);
  SettingsSetInt("KNOB_ACTION", d.action);
  static const char* const kLimitKeys[] = {"KNOB_X_MIN", "KNOB_X_MAX", "KNOB_Y_MIN", "KNOB_Y_MAX"};
  for (int k = 0; k < 4; ++k) SettingsSetInt(kLimitKeys[k], p->shorts[1 + k]);
  SettingsSetInt("KNOB_LABEL_ABOVEBELOW", d.side);
  SettingsSetInt("KNOB_HIDE_BACKGROUND", p->shorts[5]);
  SettingsSave();
  return 1;
}

// New knobs sit 100 right and 150 below the scroll position, with the last saved dialog values (or
// a +-100 square, both axes) and the thumb at the middle. Both outputs start at 0 and hasValue is
// not set.
void Create(WINDOW win, int) {
  const int i = PartAppend(win, TWODKNOB_TYPE, "2D Knob");
  if (i < 0) return;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[i];
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  p.colors[0] = SettingsGetInt("KNOB_LINE_COLOR", 0x07000000);
  p.colors[1] = SettingsGetInt("KNOB_FILL_COLOR", 0x0400FFFF);
  p.colors[2] = SettingsGetInt("KNOB_THUMB_COLOR", 0x0BFFFFFF);
  p.choice = SettingsGetInt("KNOB_WIDTH", 10);
  p.choice2 = SettingsGetInt("KNOB_ACTION", 2);
  p.shorts[1] = Short(SettingsGetInt("KNOB_X_MIN", -100));
  p.shorts[2] = Short(SettingsGetInt("KNOB_X_MAX", 100));
  p.shorts[3] = Short(SettingsGetInt("KNOB_Y_MIN", -100));
  p.shorts[4] = Short(SettingsGetInt("KNOB_Y_MAX", 100));
  p.shorts[0] = Short(SettingsGetInt("KNOB_LABEL_ABOVEBELOW", 1));
  p.shorts[5] = Short(SettingsGetInt("KNOB_HIDE_BACKGROUND", 0));
  p.setting = (p.shorts[1] + p.shorts[2]) / 2;
  p.setting2 = (p.shorts[3] + p.shorts[4]) / 2;
  p.terminalCount = 2;
  for (int k = 0; k < 2; ++k) {
    p.term[k].isOutput = 1;
    p.term[k].value = 0.0;
  }
  PartFinishCreate(win);
}

const View2DControlRow kControl{TWODKNOB_TYPE, nullptr, TakesPress, Pressed, nullptr, Dragged};

}  // namespace

// Moves the thumb to the point limited to the ranges; e.g. in the 2D case with limits +-100, (150,
// -30) becomes (100, -30). Horizontal pins y to y min and vertical pins x to x min, matching
// Centre. Nothing is published until TwoDKnobResetInit.
void TwoDKnobDrag(int x, int y, Part* p) {
  const int xmin = p->shorts[1], xmax = p->shorts[2], ymin = p->shorts[3], ymax = p->shorts[4];
  auto clampX = [&](int v) { return std::min(std::max(v, xmin), xmax); };
  auto clampY = [&](int v) { return std::max(std::min(v, ymax), ymin); };
  switch (p->choice2) {
    case 0: x = clampX(x), y = ymin; break;
    case 1: x = xmin, y = clampY(y); break;
    case 2: x = clampX(x), y = clampY(y); break;
    // An unknown action puts the thumb at (0, 0).
    default: x = y = 0; break;
  }
  p->setting = x;
  p->setting2 = y;
}

// Publishes setting and setting2 on the X and Y outputs when either differs or no value was
// published yet. Every such change invalidates the body, whose fill follows the first output's
// value. The view redraw is requested on every call.
void TwoDKnobResetInit(WINDOW win, Workspace* ws, Part* parts, int count, int i) {
  Part& p = parts[i];
  if (!(p.term[0].value == p.setting && p.term[1].value == p.setting2 && p.hasValue)) {
    p.hasValue = 1;
    p.term[0].value = p.setting;
    p.term[1].value = p.setting2;
    OutputsChanged(parts, i);
    if (win) xvt_dwin_invalidate_rect(win, &p.boundsRect);
    MarkDependents(parts, i, count);
    PropagateChanges(win, parts, count);
  }
  if (ws) Request2DViewRedraw(ws, View2DNumberOf(p));
}

void RegisterTwoDKnob(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  RegisterControlClass(store, rows, &kBody, Create, Dialog, TwoDKnobResetInit, DrawInView, &kControl);
}
