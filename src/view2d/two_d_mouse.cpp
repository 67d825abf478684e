// 2D Mouse (type 112): reports the pointer over the 2D View of its number:
// X and Y in pixels from the view origin (y upward) and Button, 5.0 while a
// mouse button is down. It draws nothing in the view.
#include <algorithm>
#include <cstdio>

#include "core/part_window.h"
#include "core/propagate.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "parts/display/display_common.h"
#include "support/color_settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"
#include "view2d/shape_parts.h"
#include "view2d/view2d.h"
#include "view2d/view2d_controls.h"
#include "view2d/view2d_parts.h"

namespace {

// Resource id shared by the dialog template declared below and by Dialog, which runs it, so the
// two stay paired through this one constant.
constexpr int kResource = 8764;
// Control id of the window-number list; DialogHandler fills it on creation and reads the selection
// back by this same id.
constexpr int kNumber = 21;
XVT_RES_WINDOW(kResource, "2D Interactive Mouse", Text(20, "Window Number:"), ListButton(kNumber).W(60),
               DefButton(PART_DIALOG_OK, "OK"), Button(PART_DIALOG_CANCEL, "Cancel"),
               Button(PART_DIALOG_DELETE, "Delete"));

// Pin labels in pin order, matching the indices of term[] and held[]: 0 is X, 1 is Y, 2 is Button.
const char* const kLabels[] = {"X", "Y", "Button"};

// Builds a body 60 pixels wide and 80 tall around the part's window point, from 48 above it to 32
// below. The bounds add 1 pixel on three sides and 11 on the right so the pins at x+30..x+40 fall
// inside. Example: point (100,150) gives body top 102, left 70, bottom 182, right 130, and bounds
// right 141.
void Rects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  p.bodyRect = RCT{static_cast<short>(y - 48), static_cast<short>(x - 30), static_cast<short>(y + 32),
                   static_cast<short>(x + 30)};
  p.boundsRect = RCT{static_cast<short>(p.bodyRect.top - 1), static_cast<short>(p.bodyRect.left - 1),
                     static_cast<short>(p.bodyRect.bottom + 1), static_cast<short>(p.bodyRect.right + 11)};
}

// Places the three 10-by-10 pin rects against the body's right edge, centred at y-16, y and y+16;
// for y = 150 the centres are 134, 150 and 166.
void Layout(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  for (int k = 0; k < 3; ++k) {
    const int c = y - 16 + 16 * k;
    p->pinRect[k] = RCT{static_cast<short>(c - 5), static_cast<short>(x + 30), static_cast<short>(c + 5),
                        static_cast<short>(x + 40)};
  }
}

// Recomputes both rects before drawing so a moved part is tested and drawn where it now is; the
// body fill follows the Button output once the part has a value.
void Draw(WINDOW win, int i, const RCT* clip) {
  Part* pp = PartOfWindow(win, i);
  if (!pp) return;
  Part& p = *pp;
  Rects(win, p);
  // Nothing is drawn when BeginDraw declines, for example for a part outside the clip; Layout runs
  // only after that check.
  if (!display::BeginDraw(win, p, clip)) return;
  Layout(win, i);
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK,
                    p.hasValue ? ValueToColor(p.term[2].value) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  display::DrawPinOvals(win, p, 0, 3);
  for (int k = 0; k < 3; ++k) {
    const int w = xvt_dwin_get_text_width(win, kLabels[k], -1);
    // Each label is right-aligned 5 pixels left of its pin, inside the body, with its baseline on
    // the pin's bottom edge.
    xvt_dwin_draw_text(win, p.pinRect[k].left - w - 5, p.pinRect[k].bottom, kLabels[k], -1);
  }
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  xvt_dwin_draw_text(win, x - 25, y - 30, "Mouse", -1);
  char number[8];
  // shorts[14] holds the 2D View number that Dialog sets; 8 bytes hold any int16 in decimal,
  // "-32768" plus the terminator being 7.
  std::snprintf(number, sizeof number, "%d", p.shorts[14]);
  xvt_dwin_draw_text(win, p.bodyRect.left + 3, p.bodyRect.bottom - 7, number, -1);
  display::SetDefaultTools(win);
}

// Redraws the shape without committing the new bounds: Rects overwrites boundsRect, so it is saved
// and restored and only bodyRect and the pins take the new position.
void Outline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  const RCT saved = p->boundsRect;
  Rects(win, *p);
  p->boundsRect = saved;
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  Layout(win, i);
  for (int k = 0; k < 3; ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

int HitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

// Per-run dialog state handed to the dialog as its data: the chosen view number and the button
// result that PartDialogButtonEvent records.
struct MouseDialog {
  int number;
  int result;
};

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<MouseDialog*>(xvt_vobj_get_data(dlg));
  // Button events are consumed here, with their result stored in d->result; every other event
  // falls through to the checks below.
  if (!d || PartDialogButtonEvent(dlg, ev, &d->result)) return 0;
  if (ev->type == E_CREATE) View2DFillNumberList(dlg, kNumber, d->number);
  if (ev->type == E_CONTROL && ev->v.ctl.id == kNumber)
    d->number = std::max(0, display::ListSelection(dlg, kNumber));
  return 0;
}

int Dialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  // The result starts as Cancel, so a dialog closed without a button counts as cancelled.
  MouseDialog d{std::max(0, View2DNumberOf(*p)), PART_DIALOG_CANCEL};
  const int result = PartRunSettingsDialog(win, i, kResource, DialogHandler, &d, &d.result);
  // Only OK stores the number. Delete still returns 1 without storing it, and Cancel returns 0.
  if (result == PART_DIALOG_OK) p->shorts[14] = static_cast<int16_t>(d.number);
  return result != PART_DIALOG_CANCEL ? 1 : 0;
}

// Forwards the held values for output only when the window has a workspace and i lies inside its
// part list; otherwise they stay held for the next call.
void Publish(WINDOW win, int i) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (ws && i >= 0 && i < ws->partCount) TwoDMouseResetInit(win, ws, ws->parts, ws->partCount, i);
}

// TickPropagate hook: publishes whatever the pointer handlers last held, with no workspace
// argument.
void ResetSlot(WINDOW win, Part* parts, int count, int i) { TwoDMouseResetInit(win, nullptr, parts, count, i); }

// Down, up and move handlers that the 2D View calls once kControl is registered for this type.
const View2DPointerRow kPointer{TwoDMouseDown, TwoDMouseUp, TwoDMouseMove};
const View2DControlRow kControl{TWODMOUSE_TYPE, &kPointer, nullptr, nullptr, nullptr, nullptr};

// Appends a part 100 right of and 150 below the scroll origin, with three output terminals at 0.0;
// if PartAppend fails it does nothing more.
void Create(WINDOW win, int) {
  const int i = PartAppend(win, TWODMOUSE_TYPE, "2D Mouse");
  if (i < 0) return;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[i];
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  p.terminalCount = 3;
  for (int k = 0; k < 3; ++k) {
    p.term[k].isOutput = 1;
    p.term[k].value = 0.0;
  }
  PartFinishCreate(win);
}

}  // namespace

void TwoDMouseDown(WINDOW win, int i) {
  // 5.0 stands for a pressed button; TwoDMouseUp stores 0.0. Each is published at once.
  if (Part* p = PartOfWindow(win, i)) p->held[2] = 5.0;
  Publish(win, i);
}

void TwoDMouseUp(WINDOW win, int i) {
  if (Part* p = PartOfWindow(win, i)) p->held[2] = 0.0;
  Publish(win, i);
}

void TwoDMouseMove(WINDOW win, int i, int x, int y) {
  if (Part* p = PartOfWindow(win, i)) {
    // Pixel coordinates are stored as the view passes them and reach the outputs at the next
    // publish.
    p->held[0] = x;
    p->held[1] = y;
  }
  Publish(win, i);
}

// Copies held[0..2] to the three outputs and propagates. It returns early when the part already
// has a value and all three outputs equal the held values, so repeated ticks or moves to the same
// pixel start no propagation.
void TwoDMouseResetInit(WINDOW win, Workspace*, Part* parts, int count, int i) {
  Part& p = parts[i];
  if (p.hasValue && p.term[0].value == p.held[0] && p.term[1].value == p.held[1] && p.term[2].value == p.held[2]) return;
  p.hasValue = 1;
  for (int k = 0; k < 3; ++k) p.term[k].value = p.held[k];
  OutputsChanged(parts, i);
  // Invalidation needs a window; with a null win the outputs still change and propagate.
  if (win) xvt_dwin_invalidate_rect(win, &p.boundsRect);
  // Dependents are marked before PropagateChanges runs, so the propagation pass finds them
  // flagged.
  MarkDependents(parts, i, count);
  PropagateChanges(win, parts, count);
}

void RegisterTwoDMouse(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  PartClass c;
  c.Create = Create;
  c.Layout = Layout;
  c.Draw = Draw;
  c.Outline = Outline;
  c.HitTest = HitTest;
  c.Dialog = Dialog;
  // Marks the part as a value source whose tick runs ResetSlot, which publishes the latest pointer
  // state.
  c.Source = 1;
  c.TickPropagate = ResetSlot;
  c.sourceEval = SourceEval::TickThenTickPropagate;
  c.tickPropagateEval = TickPropagateEval::None;
  View2DCatalogCommands(&c, TWODMOUSE_TYPE);
  store->push_back(c);
  // The row keeps a pointer to the stored class; a deque's push_back leaves references to earlier
  // elements valid, so rows added by later registrations stay correct.
  rows->push_back({TWODMOUSE_TYPE, &store->back()});
  // Registers the pointer row so the 2D View routes its mouse events for this type to the three
  // handlers above.
  RegisterView2DControl(&kControl);
}
