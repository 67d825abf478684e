// The Multiplex: in "Switch" mode a relay that passes data input 1 while
// its control is low and data input 2 while it is high; in "Fader" mode a
// cross-fade from input 1 to input 2 as the control goes from 0.0 to 5.0.
// Data and control may be arrays, handled element by element.
#include <algorithm>
#include <cmath>

#include "arrays/choose_ops.h"
#include "arrays/arraylist.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "parts/logic/arithmetic_shared.h"
#include "parts/logic/part_common.h"
#include "parts/logic/route_parts.h"
#include "support/body_draw.h"
#include "support/numeric_helpers.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

// Terminals 0 and 1 are the data inputs, 2 the output and 3 the control, and the part's choice
// selects Switch (0) or Fader (nonzero). Propagate reads the three inputs and does one of three
// things: it picks one input by the control's level, blends the two by a fraction of the control,
// or hands arrays to the multiplex array operations. It then reports a changed output downstream.
// Draw shows the current routing as a line from the left edge to the triangle's tip, or as
// brackets when the control is an array. The settings dialog edits only the mode and can delete
// the part.
constexpr int kIn1 = 0, kIn2 = 1, kOut = 2, kControl = 3;
constexpr int kOk = 3, kCancel = 1, kDelete = 2, kSwitch = 12, kFader = 13;

XVT_RES_WINDOW(773, "Multiplexer Settings", Text(11, "Mode: "), Radio(kSwitch, "Switch").NewGroup(),
               Radio(kFader, "Fader"), DefButton(kOk, "OK"), Button(kCancel, "Cancel"),
               Button(kDelete, "Delete"));

// State the settings dialog shares with its handler through the window data. mode is 0 for Switch
// and 1 for Fader, and result starts as Cancel and then holds the id of the button that closed the
// dialog.
struct MultiplexerDialogRecord {
  WINDOW radios[2];
  int32_t mode;
  bool showDelete;
  int32_t result;
};

// A closed triangle filling the 60-unit body square, with its base on the left edge x-30 and its
// tip at (x+30, y). PNT takes the vertical coordinate first.
void Triangle(WINDOW win, int x, int y) {
  const PNT pts[] = {{y - 30, x - 30}, {y + 30, x - 30}, {y, x + 30}, {y - 30, x - 30}};
  xvt_dwin_draw_polygon(win, pts, 4);
}

// The fade fraction of a control: control / 5 held within 0..1 (NaN stays).
double FadeFraction(double control) {
  // For example, 2.5 gives 0.5, 7.0 gives 1.0 and -1.0 gives 0.0.
  const double f = control / 5.0;
  if (f > 1.0) return 1.0;
  if (f < 0.0) return 0.0;
  return f;
}

void ShowMode(const MultiplexerDialogRecord& r) {
  xvt_ctl_check_radio_button(r.radios[r.mode ? 1 : 0], r.radios, 2);
}

// Keeps the radio pair and the record in step. A radio click only changes mode, while OK, Cancel
// and Delete store their id and close the window; closing the window otherwise counts as Cancel.
int32_t MultiplexerDialogHandler(WINDOW win, EVENT* ev) {
  auto* r = static_cast<MultiplexerDialogRecord*>(xvt_vobj_get_data(win));
  if (!r) return 0;
  switch (ev->type) {
    case E_CREATE:
      r->radios[0] = xvt_win_get_ctl(win, kSwitch);
      r->radios[1] = xvt_win_get_ctl(win, kFader);
      ShowMode(*r);
      xvt_vobj_set_visible(xvt_win_get_ctl(win, kDelete), r->showDelete);
      break;
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case kSwitch:
        case kFader:
          r->mode = ev->v.ctl.id == kFader ? 1 : 0;
          ShowMode(*r);
          break;
        case kOk:
        case kCancel:
        case kDelete:
          r->result = ev->v.ctl.id;
          xvt_vobj_destroy(win);
          break;
        default:
          break;
      }
      break;
    case E_CLOSE:
      r->result = kCancel;
      xvt_vobj_destroy(win);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace

void MultiplexerCreate(WINDOW win) { MultiplexerAddPart(win, "Multiplex "); }

void MultiplexerAddPart(WINDOW win, const char* name) {
  const int n = PartAppend(win, MULTIPLEXER_TYPE, name);
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  // Choice 0 starts the part in Switch mode, and the output's held value starts at 0.0.
  p.choice = 0;
  p.terminalCount = 4;
  p.term[kIn1].isInput = p.term[kIn2].isInput = p.term[kControl].isInput = 1;
  p.term[kOut].isOutput = 1;
  p.held[kOut] = 0.0;
  PartFinishCreate(win);
}

void MultiplexerLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetInputTerminalRect(0, 2, false, x, y, &p->pinRect[kIn1]);
  SetInputTerminalRect(1, 2, false, x, y, &p->pinRect[kIn2]);
  SetOutputTerminalRect(x, y, &p->pinRect[kOut]);
  SetTopBottomTerminalRect(false, x, y, &p->pinRect[kControl]);
  p->bodyRect = RCT{y - 30, x - 30, y + 30, x + 30};
}

void MultiplexerDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  p->bodyRect = RCT{y - 30, x - 30, y + 30, x + 30};
  p->boundsRect = RCT{y - 31, x - 41, y + 32, x + 41};
  if (!PartBeginDraw(win, p, clip)) return;
  const int pen = PartPenWidth(*p);
  PartSetTools(win, pen, PartFillColor(*p, ValueToColor(p->term[kOut].value)));
  Triangle(win, x, y);
  PartSetPenWidth(win, 3);
  const double control = p->term[kControl].value;
  // An array control has no single position to show, so a pair of brackets is drawn inside the
  // triangle instead of the routing line.
  if (IsArray(control)) {
    const PNT left[] = {{y - 9, x - 18}, {y - 9, x - 22}, {y + 9, x - 22}, {y + 9, x - 18}};
    const PNT right[] = {{y - 9, x - 11}, {y - 9, x - 7}, {y + 9, x - 7}, {y + 9, x - 11}};
    xvt_dwin_draw_polyline(win, left, 4);
    xvt_dwin_draw_polyline(win, right, 4);
  } else {
    // The routing line runs from the left edge to the tip. In Switch mode it starts at y+20 when
    // the control is above 2.0, else at y-20. In Fader mode the start follows the control: 0.0
    // gives -20, 2.5 gives 0 and 5.0 gives +20.
    int k = control > 2.0 ? 20 : -20;
    if (p->choice != 0) k = SaturateToInt32(std::clamp(control * 8.0 - 20.0, -20.0, 20.0));
    xvt_dwin_draw_set_pos(win, PNT{y + k, x - 30});
    xvt_dwin_draw_line(win, PNT{y, x + 30});
  }
  // Layout runs here so the terminal rectangles match the current position before they are drawn.
  // The terminals use the part's own pen width again, not the 3 used for the line.
  MultiplexerLayout(win, i);
  PartDrawTerminals(win, *p, 4, pen);
  PartRestoreTools(win);
}

void MultiplexerOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  Triangle(win, x, y);
  MultiplexerLayout(win, i);
  PartOutlineTerminals(win, *p, 4);
}

int MultiplexerHitTest(WINDOW win, int i, PNT pt) { return ArithmeticHitTest(win, i, pt); }

int MultiplexerDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  // result starts as Cancel, so a dialog closed without OK or Delete leaves the part unchanged.
  // Delete is always offered.
  MultiplexerDialogRecord r{{}, p->choice != 0 ? 1 : 0, true, kCancel};
  PartRunDialog(773, MultiplexerDialogHandler, &r);
  // Returns 1 only when the part was deleted. OK stores the mode and repaints, then returns 0.
  if (r.result == kDelete) {
    DeletePart(win, i);
    return 1;
  }
  if (r.result == kOk) {
    p->choice = r.mode;
    PartRedraw(win, i);
  }
  return 0;
}

void MultiplexerPropagate(WINDOW win, Part* parts, int count, int i) {
  // The read result is kept only for the control. Without a read control, Switch mode never counts
  // as high and routes input 1.
  const bool controlRead = GetInputValue(parts, i, kControl);
  GetInputValue(parts, i, kIn2);
  GetInputValue(parts, i, kIn1);
  Part& p = parts[i];
  const double control = p.term[kControl].value, in1 = p.term[kIn1].value, in2 = p.term[kIn2].value;
  const bool high = controlRead && control > 2.0;
  const bool dataArray = IsArray(in1) || IsArray(in2);
  const bool fader = p.choice != 0;
  double result = NOVALUE;
  // An array control selects element by element: the Fader uses MultiplexArrayOp2 and the Switch
  // uses MultiplexArrayOp. On success the output is the array in slot 0; the early return below
  // leaves the output as it was.
  if (IsArray(control)) {
    // Fading single values by an array control has nothing to fade.
    if (fader && !dataArray) return;
    const bool ok = fader ? MultiplexArrayOp2(parts, i, in1, in2, control)
                          : MultiplexArrayOp(parts, i, in1, in2, control);
    result = ok ? p.arraySlots[0] : NOVALUE;
  } else if (!fader) {
    result = high ? in2 : in1;
  } else if (!dataArray) {
    // No control reads as 0.0: input 1 passes.
    const double f = control == NOVALUE ? 0.0 : FadeFraction(control);
    // A missing input that takes part in the fade leaves no value to give.
    const bool missing = (in1 == NOVALUE && f != 1.0) || (in2 == NOVALUE && f != 0.0);
    // For example, control 2.5 gives f = 0.5, and inputs 1.0 and 3.0 give 0.5*3.0 + 0.5*1.0 = 2.0.
    // At control 0.0 a missing input 2 does not matter.
    result = missing ? NOVALUE : f * in2 + (1.0 - f) * in1;
  } else {
    // The same fraction for every element; no control fades nothing in.
    const double c = control == NOVALUE ? 0.0 : control;
    // The raw control value, not FadeFraction of it, goes to the array operation.
    result = MultiplexArrayOp2(parts, i, in1, in2, c) ? p.arraySlots[0] : NOVALUE;
  }
  p.term[kOut].value = result;
  PartInvalidate(win, p);
  // Only a changed output marks the parts this one drives and reruns propagation; the repaint
  // happens either way.
  if (OutputChanged(parts, i, kOut)) {
    MarkDependents(parts, i, count);
    PropagateChanges(win, parts, count);
  }
}
