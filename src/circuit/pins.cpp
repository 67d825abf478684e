/*
 * Implements the IC Input and IC Output terminal parts: it adds a pin record to the window's
 * workspace, computes its circle and stub geometry, draws, outlines and hit-tests it, edits its
 * name (and an Input's test value) in a dialog, and moves values through it. Drawing, outlining,
 * hit-testing and layout each rebuild the geometry from the current scroll before using any
 * rectangle. Placing, erasing and redrawing go through PartPlacingHooks, whose pointers are tested
 * before every call. RegisterIcPinParts binds these functions to IC_INPUT_TYPE and IC_OUTPUT_TYPE.
 */
#include "circuit/pins.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "support/body_draw.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/part_symbols.h"
#include "support/value_colors.h"
#include "toolkit/xvt.h"

// Control ids are shared with PinDialogHandler: 5 is the name field and 7 the test value; buttons
// 1, 2 and 3 end the dialog as OK, Cancel and Delete.
XVT_RES_WINDOW(IC_INPUT_RESOURCE, "IC Input Terminal Settings", Text(4, "Name:"), Edit(5).W(120),
               Text(6, "Test Value:"), Edit(7).W(120), DefButton(1, "OK"), Button(2, "Cancel"),
               Button(3, "Delete"));
XVT_RES_WINDOW(IC_OUTPUT_RESOURCE, "IC Output Terminal Settings", Text(4, "Name:"),
               Edit(5).W(120), DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

// One instance for the whole program, made on first use; its pointers stay null until set, so
// every caller tests a hook before calling it.
PartPlacingHooks& PartPlacingHooksGet() {
  static PartPlacingHooks hooks;
  return hooks;
}

namespace {

// Null when the window has no workspace, no part array, or i lies outside 0..partCount-1; every
// caller returns early on null.
Part* PartOf(WINDOW win, int i) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || !ws->parts || i < 0 || i >= ws->partCount) return nullptr;
  return &ws->parts[i];
}

// Without a workspace both offsets read as 0, so geometry falls back to unscrolled coordinates.
void ScrollOf(WINDOW win, int* h, int* v) {
  Workspace* ws = WorkspaceOfWindow(win);
  *h = ws ? ws->hScroll : 0;
  *v = ws ? ws->vScroll : 0;
}

// Body radius is 15 when choice2 is 0, else 30; IcPinInitRecord sets choice2 to 2, so a new pin
// gets radius 30.
int RadiusOf(const Part& p) { return p.choice2 == 0 ? 15 : 30; }

// A null clip never misses. A rectangle that only touches the clip edge counts as missing, e.g.
// right 100 against a clip whose left is 100.
bool Misses(const RCT& a, const RCT* clip) {
  return clip && (a.right <= clip->left || a.left >= clip->right || a.bottom <= clip->top ||
                  a.top >= clip->bottom);
}

// The limit is checked before the array grows. The record is filled at 50,100 from the scroll
// origin, and the placing hook runs while partCount still excludes the new record; only then is
// the count raised.
void Create(WINDOW win, int type) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  if (!IcPinCreateAllowed(ws->parts, ws->partCount)) return;
  const int n = ws->partCount;
  SetPartsCapacity(&ws->parts, &ws->capacity, n + 1);
  InitPart(ws->parts, n);
  IcPinInitRecord(ws->parts, n, n, type, ws->hScroll + 50, ws->vScroll + 100);
  if (auto begin = PartPlacingHooksGet().BeginPlacingPart) begin(win);
  ws->partCount = n + 1;
}

// All drawing is skipped when the bounds, stub included, miss the clip. Draw tools are saved first
// and restored at the end so the caller's pen and brush survive.
void Draw(WINDOW win, int i, const RCT* clip) {
  Part* p = PartOf(win, i);
  if (!p) return;
  int h, v;
  ScrollOf(win, &h, &v);
  IcPinGeometry(p, h, v);
  if (Misses(p->boundsRect, clip)) return;
  DRAW_CTOOLS saved;
  xvt_dwin_get_draw_ctools(win, &saved);
  // A part with no value yet gets UnusedPartColor; a shorted Output overrides either colour.
  COLOR fill = p->hasValue ? ValueToColor(p->term[0].value) : UnusedPartColor;
  if (p->type == IC_OUTPUT_TYPE && p->shorted) fill = ShortCircuitColor;
  CPEN pen;
  // The pen is thick when exactly one of selected and bandMark is set; with both or neither set
  // the outline is 1 wide.
  pen.width = p->selected != p->bandMark ? 3 : 1;
  CBRUSH brush;
  brush.color = fill;
  xvt_dwin_set_cpen(win, &pen);
  xvt_dwin_set_cbrush(win, &brush);
  xvt_dwin_draw_oval(win, &p->bodyRect);
  const int x = (p->bodyRect.left + p->bodyRect.right) / 2;
  const int y = (p->bodyRect.top + p->bodyRect.bottom) / 2;
  const int w = xvt_dwin_get_text_width(win, p->name, -1);
  // The name is centred on the body: x less half its measured width, with the baseline 5 below the
  // centre.
  xvt_dwin_draw_text(win, x - w / 2, y + 5, p->name, -1);
  pen.width = 1;
  brush.color = TerminalColor;
  xvt_dwin_set_cpen(win, &pen);
  xvt_dwin_set_cbrush(win, &brush);
  xvt_dwin_draw_oval(win, &p->pinRect[0]);
  xvt_dwin_set_draw_ctools(win, &saved);
}

void Outline(WINDOW win, int i) {
  Part* p = PartOf(win, i);
  if (!p) return;
  int h, v;
  ScrollOf(win, &h, &v);
  IcPinGeometry(p, h, v);
  xvt_dwin_draw_oval(win, &p->bodyRect);
  xvt_dwin_draw_oval(win, &p->pinRect[0]);
}

// A hit needs pt inside the body rectangle and within RadiusOf of point 0 in window coordinates,
// so the box corners and the terminal stub do not count; an unknown part gives 0.
int HitTest(WINDOW win, int i, PNT pt) {
  Part* p = PartOf(win, i);
  if (!p) return 0;
  int h, v;
  ScrollOf(win, &h, &v);
  IcPinGeometry(p, h, v);
  const int x = p->x[0] - h;
  const int y = p->y[0] - v;
  return xvt_rect_has_point(&p->bodyRect, pt) && !OutsideRadius(x, y, RadiusOf(*p), pt) ? 1 : 0;
}

// ---- Dialogs ---------------------------------------------------------------

struct PinDialogInfo {
  bool input;
  char name[IC_PIN_NAME_MAX + 1];
  double testValue;
  int result;  // 1 OK, 2 Cancel, 3 Delete
};

// Pin names hold at most IC_PIN_NAME_MAX characters.
void CopyName(char (&out)[IC_PIN_NAME_MAX + 1], const char* in) {
  const size_t n = std::min(std::strlen(in), static_cast<size_t>(IC_PIN_NAME_MAX));
  std::memcpy(out, in, n);
  out[n] = '\0';
}

// Edits the PinDialogInfo attached to the window in place: the name is copied out on every change
// to field 5 and the number on every change to field 7, and Delete ends the dialog at once with
// result 3. Other events then go to the shared helpers with 1 and 2 as the OK and Cancel ids.
int32_t PinDialogHandler(WINDOW win, EVENT* ev) {
  auto* info = static_cast<PinDialogInfo*>(xvt_vobj_get_data(win));
  if (!info) xvt_dm_post_fatal_exit("IcTerminalHandler Info zero");
  switch (ev->type) {
    case E_CREATE: {
      DialogSetText(win, 5, info->name);
      if (info->input) {
        char text[64];
        // Shown with three decimals, e.g. 2.5 appears as "2.500".
        std::snprintf(text, sizeof text, "%.3f", info->testValue);
        DialogSetText(win, 7, text);
      }
      DialogSelectField(win, 5);
      break;
    }
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case 5: {
          char text[PART_TEXT_SIZE];
          DialogGetText(win, 5, text, sizeof text);
          CopyName(info->name, text);
          break;
        }
        case 7: {
          DialogNumberField(win, 7, &info->testValue);
          break;
        }
        case 3:
          DialogEnd(win, &info->result, 3);
          return 0;
        default:
          break;
      }
      break;
    case E_CHAR:
      // Tab only alternates between the two edit fields of an Input dialog: from field 5 it goes
      // to 7, and from anywhere else back to 5.
      if (ev->v.chr.ch == K_TAB && info->input) {
        const WINDOW focus = xvt_scr_get_focus_vobj();
        DialogSelectField(win, focus == xvt_win_get_ctl(win, 5) ? 7 : 5);
      }
      break;
    default:
      break;
  }
  if (DialogRefusesNumbers(win, ev, 1, {{7, false}})) return 0;
  DialogCommonEvent(win, ev, 1, 2, &info->result);
  return 0;
}

// Returns 1 when the part was changed or deleted. It returns 0 on Cancel, on a close without a
// button (result starts at 2) and for an unknown part. info lives in this frame, and its result is
// read after the create call returns.
int PinDialog(WINDOW win, int i, bool input) {
  Part* p = PartOf(win, i);
  if (!p) return 0;
  PinDialogInfo info{};
  info.input = input;
  // A longer name from an old file is shown, and kept, cut to the field.
  CopyName(info.name, p->name);
  info.testValue = p->held[0];
  info.result = 2;
  xvt_win_create_res(input ? IC_INPUT_RESOURCE : IC_OUTPUT_RESOURCE, xvt_app_task_window(), EM_ALL,
                     PinDialogHandler, &info);
  switch (info.result) {
    case 1:
      // The old image is erased while the old name is still in place. The part is then looked up
      // again, and a part gone by then still reports a change.
      if (auto erase = PartPlacingHooksGet().ErasePart) erase(win, i);
      p = PartOf(win, i);
      if (!p) return 1;
      std::snprintf(p->name, sizeof p->name, "%s", info.name);
      // Only an Input stores the test value, in held[0]; an Output's held value stays as it was.
      if (input) p->held[0] = info.testValue;
      if (auto draw = PartPlacingHooksGet().DrawPart) draw(win, i);
      return 1;
    case 3:
      DeletePart(win, i);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

int CountIcPinParts(const Part* parts, int count) {
  int n = 0;
  for (int i = 0; parts && i < count; ++i)
    if (parts[i].type == IC_INPUT_TYPE || parts[i].type == IC_OUTPUT_TYPE) ++n;
  return n;
}

bool IcPinCreateAllowed(const Part* parts, int count) {
  // Refuses once 31 pin parts exist: 30 + 2 = 32 still passes, while 31 + 2 = 33 reaches
  // IC_PIN_LIMIT.
  if (CountIcPinParts(parts, count) + 2 >= IC_PIN_LIMIT) {
    xvt_dm_post_message("You have exceeded the limit on inputs and outputs.");
    return false;
  }
  return true;
}

// Numbers the new pin within its type: with two Inputs already present, a new Input is named "3".
// Only records before count are looked at.
void IcPinInitRecord(Part* parts, int count, int index, int type, int x, int y) {
  Part& p = parts[index];
  int sameType = 0;
  for (int k = 0; k < count; ++k)
    if (k != index && parts[k].type == type) ++sameType;
  p.type = type;
  p.version = static_cast<uint32_t>(PartTypeVersion(type));
  p.x[0] = x;
  p.y[0] = y;
  p.pointCount = 1;
  p.terminalCount = 1;
  const bool input = type == IC_INPUT_TYPE;
  p.direction = input ? 3 : 1;
  // An Input's single terminal drives the circuit, so it is flagged as an output with no driver;
  // an Output's terminal is the one read from.
  p.term[0].isInput = input ? 0 : 1;
  p.term[0].isOutput = input ? 1 : 0;
  p.term[0].driverPart = -1;
  p.term[0].driverPin = -1;
  p.choice2 = 2;
  std::snprintf(p.name, sizeof p.name, "%d", sameType + 1);
  p.term[0].value = 0.0;
  p.held[0] = 0.0;
}

// With point 100,50 after scrolling and radius 30, the body spans x 70..130 and y 20..80. An
// Input's stub then lies at x 130..140, y 45..55, and the bounds grow to x 69..141, y 19..81. An
// Output puts the stub at x 60..70, with bounds x 59..131.
void IcPinGeometry(Part* p, int hScroll, int vScroll) {
  const int r = RadiusOf(*p);
  const int x = p->x[0] - hScroll;
  const int y = p->y[0] - vScroll;
  p->bodyRect = RCT{static_cast<short>(y - r), static_cast<short>(x - r),
                    static_cast<short>(y + r), static_cast<short>(x + r)};
  RCT& pin = p->pinRect[0];
  pin.top = static_cast<short>(y - 5);
  pin.bottom = static_cast<short>(y + 5);
  RCT b{static_cast<short>(y - r - 1), static_cast<short>(x - r - 1), static_cast<short>(y + r + 1),
        static_cast<short>(x + r + 1)};
  if (p->type == IC_INPUT_TYPE) {
    pin.left = static_cast<short>(x + r);
    pin.right = static_cast<short>(x + r + 10);
    b.right = static_cast<short>(x + r + 11);
  } else {
    pin.left = static_cast<short>(x - r - 10);
    pin.right = static_cast<short>(x - r);
    b.left = static_cast<short>(x - r - 11);
  }
  p->boundsRect = b;
}

void IcInputTerminalCreate(WINDOW win, int) { Create(win, IC_INPUT_TYPE); }
void IcOutputTerminalCreate(WINDOW win, int) { Create(win, IC_OUTPUT_TYPE); }

void IcInputTerminalLayout(WINDOW win, int i) {
  if (Part* p = PartOf(win, i)) {
    int h, v;
    ScrollOf(win, &h, &v);
    IcPinGeometry(p, h, v);
  }
}
// Layout is the same for both kinds; IcPinGeometry picks the stub side from the type.
void IcOutputTerminalLayout(WINDOW win, int i) { IcInputTerminalLayout(win, i); }
void IcInputTerminalDraw(WINDOW win, int i, const RCT* clip) { Draw(win, i, clip); }
void IcOutputTerminalDraw(WINDOW win, int i, const RCT* clip) { Draw(win, i, clip); }
void IcInputTerminalOutline(WINDOW win, int i) { Outline(win, i); }
void IcOutputTerminalOutline(WINDOW win, int i) { Outline(win, i); }
int IcInputTerminalHitTest(WINDOW win, int i, PNT p) { return HitTest(win, i, p); }
int IcOutputTerminalHitTest(WINDOW win, int i, PNT p) { return HitTest(win, i, p); }
int IcInputTerminalDialog(WINDOW win, int i) { return PinDialog(win, i, true); }
int IcOutputTerminalDialog(WINDOW win, int i) { return PinDialog(win, i, false); }

// The circuit is settled only when pin 0's value changed; an unchanged value ends the tick with no
// work.
void IcInputTerminalTickPropagate(WINDOW win, Part* parts, int count, int i) {
  if (!OutputChanged(parts, i, 0)) return;
  SettleAfterChange(win, parts, count, i);
}

// Pulls the driving value into pin 0 and repaints the bounds only when it changed; a null window
// still updates the value without drawing.
void IcOutputTerminalPropagate(WINDOW win, Part* parts, int, int i) {
  GetInputValue(parts, i, 0);
  if (OutputChanged(parts, i, 0) && win) xvt_dwin_invalidate_rect(win, &parts[i].boundsRect);
}

// Both class records are built on the first call and live for the program, so the family table can
// keep their addresses. Only the Input class is a source with a tick-propagate step; the Output
// class is driven through Propagate.
void RegisterIcPinParts() {
  static const PartClass input = [] {
    PartClass c;
    c.Create = IcInputTerminalCreate;
    c.Layout = IcInputTerminalLayout;
    c.Draw = IcInputTerminalDraw;
    c.Outline = IcInputTerminalOutline;
    c.Dialog = IcInputTerminalDialog;
    c.HitTest = IcInputTerminalHitTest;
    c.TickPropagate = IcInputTerminalTickPropagate;
    c.Source = 1;
    c.sourceEval = SourceEval::TickThenTickPropagate;
    c.tickPropagateEval = TickPropagateEval::TickPropagate;
    c.button = 427;
    c.commands[0] = 770;
    return c;
  }();
  static const PartClass output = [] {
    PartClass c;
    c.Create = IcOutputTerminalCreate;
    c.Layout = IcOutputTerminalLayout;
    c.Draw = IcOutputTerminalDraw;
    c.Outline = IcOutputTerminalOutline;
    c.Dialog = IcOutputTerminalDialog;
    c.HitTest = IcOutputTerminalHitTest;
    c.Propagate = IcOutputTerminalPropagate;
    c.button = 428;
    c.commands[0] = 771;
    return c;
  }();
  static const PartFamilyEntry rows[] = {{IC_INPUT_TYPE, &input}, {IC_OUTPUT_TYPE, &output}};
  RegisterPartFamily(rows);
}
