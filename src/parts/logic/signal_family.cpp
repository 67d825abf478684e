// Registration of the One Shot, Analog Latch, PID Controller and Linear
// Filter, and what their modules share.
#include "core/family_hooks.h"
#include "core/open_circuit.h"
#include "core/part_dialog.h"
#include "parts/logic/logic_family.h"
#include "parts/logic/part_common.h"
#include "parts/logic/signal_parts.h"

// Any other event, including the dialog's own controls, returns false and leaves *result
// unchanged, so the calling handler deals with it.
bool SignalDialogButtonEvent(WINDOW dlg, const EVENT* ev, int* result) {
  int end = 0;
  if (ev->type == E_CONTROL) {
    switch (ev->v.ctl.id) {
      case 12: end = PART_DIALOG_OK; break;
      case 13: end = PART_DIALOG_CANCEL; break;
      case 14: end = PART_DIALOG_DELETE; break;
      default: break;
    }
  } else if (ev->type == E_CLOSE) {
    end = PART_DIALOG_CANCEL;
  }
  if (end == 0) return false;
  *result = end;
  xvt_vobj_destroy(dlg);
  return true;
}

// setBody runs first, so the rectangle tested follows the part's current point.
int SignalBodyHitTest(WINDOW win, int i, PNT pt, void (*setBody)(Part& p, int x, int y)) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return 0;
  setBody(*p, x, y);
  return xvt_rect_has_point(&p->bodyRect, pt) ? 1 : 0;
}

void SignalPartPlaceFurther(Part& p) {
  p.x[0] += 50;
  p.y[0] += 50;
}

void RegisterSignalParts() {
  // The One Shot's create hook opens its dialog with index -1, and each tick is followed by its
  // own propagate.
  static const PartClass oneShot = [] {
    PartClass c = LogicRow(OneShotDraw, OneShotLayout, OneShotDialog, OneShotOutline,
                           [](WINDOW win, int) { OneShotDialog(win, -1); }, OneShotHitTest, OneShotPropagate);
    c.Tick = OneShotTick;
    c.TickPropagate = OneShotPropagate;
    c.TimeDriven = 1;
    return c;
  }();
  static const PartClass latch =
      LogicRow(AnalogLatchDraw, AnalogLatchLayout, AnalogLatchDialog, AnalogLatchOutline,
               [](WINDOW win, int) { AnalogLatchCreate(win); }, AnalogLatchHitTest, AnalogLatchPropagate);
  // The wrapper drops the window, workspace and count that the PID tick does not take.
  static const PartClass pid = [] {
    PartClass c = LogicRow(PidControllerDraw, PidControllerLayout, PidControllerDialog, PidControllerOutline,
                           [](WINDOW win, int) { PidControllerCreate(win); }, PidControllerHitTest,
                           PidControllerPropagate);
    // The wrapper passes only the parts array, the index and dt on to PidControllerTick.
    c.Tick = [](WINDOW, Workspace*, Part* parts, int, int i, double dt) { PidControllerTick(parts, i, dt); };
    // The tick's new output reaches the readers in the same tick.
    c.TickPropagate = PidControllerPropagate;
    c.TimeDriven = 1;
    return c;
  }();
  static const PartClass filter = [] {
    PartClass c = LogicRow(LinearFilterDraw, LinearFilterLayout, LinearFilterDialog, LinearFilterOutline,
                           [](WINDOW win, int) { LinearFilterCreate(win); }, LinearFilterHitTest,
                           LinearFilterPropagate);
    // LinearFilterTick takes the index before the count, the reverse of the Tick signature, so the
    // wrapper swaps them.
    c.Tick = [](WINDOW win, Workspace*, Part* parts, int count, int i, double dt) {
      LinearFilterTick(win, parts, i, count, dt);
    };
    c.TimeDriven = 1;
    // Unlike the other three, the Linear Filter sets tickPropagateEval to None and assigns no
    // TickPropagate here.
    c.tickPropagateEval = TickPropagateEval::None;
    return c;
  }();
  static const PartFamilyEntry rows[] = {{ONESHOT_TYPE, &oneShot},
                                         {ANALOGLATCH_TYPE, &latch},
                                         {PIDCONTROLLER_TYPE, &pid},
                                         {LINEARFILTER_TYPE, &filter}};
  // The rows map each type number to its class record; the hooks then attach a reset-all routine
  // to each of the three clocked types by type number.
  RegisterPartFamily(rows);
  RegisterPartHook(PartHook::OneShotResetAll, ONESHOT_TYPE, OneShotResetAll);
  RegisterPartHook(PartHook::PidControllerResetAll, PIDCONTROLLER_TYPE, PidControllerResetAll);
  RegisterPartHook(PartHook::LinearFilterResetAll, LINEARFILTER_TYPE, LinearFilterResetAll);
  // Only the Analog Latch gets a pin-count setter, which lets its number of terminal pairs change.
  SetPinCountSetter(ANALOGLATCH_TYPE, AnalogLatchSetPinCount);
}
