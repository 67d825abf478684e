// Registration of the simulation part types, their reset hooks and the
// services the core calls for roads and template releases.
#include "core/dispatch.h"
#include "core/family_hooks.h"
#include "core/run_mode.h"
#include "core/workspace_describe.h"
#include "core/workspace_window.h"
#include "sim/car.h"
#include "sim/road.h"
#include "sim/sim.h"
#include "sim/sim_common.h"
#include "sim/sim_parts.h"

namespace {

// Builds a PartClass from the six slot functions every simulation type supplies, plus its button
// id and first command id. Fields not set here keep the values of a default-constructed PartClass,
// so the callers below add Propagate, Tick, Mouse and the evaluation modes on top.
PartClass Row(PartCreateFn create, PartLayoutFn layout, PartDrawFn draw, PartOutlineFn outline, PartHitTestFn hit,
              PartDialogFn dialog, int button, int command) {
  PartClass c;
  c.Create = create;
  c.Layout = layout;
  c.Draw = draw;
  c.Outline = outline;
  c.HitTest = hit;
  c.Dialog = dialog;
  c.button = static_cast<uint32_t>(button);
  c.commands[0] = static_cast<uint32_t>(command);
  return c;
}

// Layout slot that does nothing; the icon rows and the barrier pass it where the other types have
// their own layout function.
void NoLayout(WINDOW, int) {}

// A template evaluated at reset and after every tick through its propagate.
PartClass TemplateRow(PartClass c, PartPropagateFn propagate, PartTickFn tick) {
  c.Propagate = propagate;
  c.Source = 1;
  c.sourceEval = SourceEval::Propagate;
  c.tickPropagateEval = TickPropagateEval::Propagate;
  // With a null tick, Tick and TimeDriven keep the values Row left. kSignalTemplate passes
  // nullptr, so it is a source without being time-driven.
  if (tick) {
    c.Tick = tick;
    c.TimeDriven = 1;
  }
  return c;
}

// Icons are time-driven but not sources (SourceEval::None). After each tick the core is told to
// run their TickPropagate rather than Propagate.
PartClass IconRow(PartClass c, PartTickFn tick, PartPropagateFn tickPropagate) {
  c.Tick = tick;
  c.TickPropagate = tickPropagate;
  c.TimeDriven = 1;
  c.sourceEval = SourceEval::None;
  c.tickPropagateEval = TickPropagateEval::TickPropagate;
  return c;
}

// Run-mode mouse-up hook for the signal template: it only repaints the part's bounds, and does
// nothing if index i no longer resolves to a part.
void RedrawTemplate(WINDOW win, int i) {
  if (Part* p = display::PartOf(win, i)) sim::Invalidate(win, p->boundsRect);
}

// Signal template: a source without a tick that takes mouse-down presses. Its mouse-up is
// RedrawTemplate, registered in RegisterSimParts.
const PartClass kSignalTemplate = [] {
  PartClass c = TemplateRow(Row(SignalLightTemplateCreate, SignalLightTemplateLayout, SignalLightTemplateDraw,
                                SignalLightTemplateOutline, SignalLightTemplateHitTest, SignalLightTemplateDialog,
                                446, 612),
                            SignalLightTemplatePropagate, nullptr);
  c.Mouse = SignalLightTemplateMouseDown;
  c.Interactive = 1;
  return c;
}();
const PartClass kSignalIcon = IconRow(Row(SignalLightIconCreate, NoLayout, SignalLightIconDraw,
                                          SignalLightIconOutline, SignalLightIconHitTest, SignalLightIconDialog, 447,
                                          613),
                                      SignalLightIconTick, SignalLightIconTickPropagate);
// The road sets by hand the same fields TemplateRow would set when given RoadPropagate and
// RoadTick.
const PartClass kRoad = [] {
  PartClass c = Row(RoadCreate, RoadLayout, RoadDraw, RoadOutline, RoadHitTest, RoadDialog, 448, 616);
  c.Propagate = RoadPropagate;
  c.Tick = RoadTick;
  c.TimeDriven = 1;
  c.Source = 1;
  c.sourceEval = SourceEval::Propagate;
  c.tickPropagateEval = TickPropagateEval::Propagate;
  return c;
}();
// The barrier has only the six Row slots: no propagate, tick, mouse or evaluation mode.
const PartClass kBarrier = Row(BarrierCreate, NoLayout, BarrierDraw, BarrierOutline, BarrierHitTest, BarrierDialog,
                               449, 617);
// Global position gets the fields IconRow would set, except sourceEval, which keeps its default
// value here.
const PartClass kGlobalPosition = [] {
  PartClass c = Row(GlobalPositionCreate, GlobalPositionLayout, GlobalPositionDraw, GlobalPositionOutline,
                    GlobalPositionHitTest, GlobalPositionDialog, 475, 913);
  c.Tick = GlobalPositionTick;
  c.TickPropagate = GlobalPositionTickPropagate;
  c.TimeDriven = 1;
  c.tickPropagateEval = TickPropagateEval::TickPropagate;
  return c;
}();
// Gate template: a ticking source with mouse-down; its mouse-up, GateTemplateMouseUp, goes into
// the run-mode hook table instead of the row.
const PartClass kGateTemplate = [] {
  PartClass c = TemplateRow(Row(GateTemplateCreate, GateTemplateLayout, GateTemplateDraw, GateTemplateOutline,
                                GateTemplateHitTest, GateTemplateDialog, 467, 620),
                            GateTemplatePropagate, GateTemplateTick);
  c.Mouse = GateTemplateMouseDown;
  c.Interactive = 1;
  return c;
}();
const PartClass kGateIcon = IconRow(Row(GateIconCreate, NoLayout, GateIconDraw, GateIconOutline, GateIconHitTest,
                                        GateIconDialog, 468, 621),
                                    GateIconTick, GateIconTickPropagate);
// Elevator and beaker templates tick and propagate but have no Mouse slot and are not marked
// Interactive.
const PartClass kElevator = TemplateRow(Row(ElevatorTemplateCreate, ElevatorTemplateLayout, ElevatorTemplateDraw,
                                            ElevatorTemplateOutline, ElevatorTemplateHitTest,
                                            ElevatorTemplateDialog, 455, 618),
                                        ElevatorTemplatePropagate, ElevatorTemplateTick);
const PartClass kBeaker = TemplateRow(Row(WaterBeakerTemplateCreate, WaterBeakerTemplateLayout,
                                          WaterBeakerTemplateDraw, WaterBeakerTemplateOutline,
                                          WaterBeakerTemplateHitTest, WaterBeakerTemplateDialog, 461, 619),
                                      WaterBeakerTemplatePropagate, WaterBeakerTemplateTick);

const PartClass kDigitalCarTemplate = [] {
  PartClass c = TemplateRow(Row(DigitalCarTemplateCreate, DigitalCarTemplateLayout, DigitalCarTemplateDraw,
                                DigitalCarTemplateOutline, DigitalCarTemplateHitTest, DigitalCarTemplateDialog,
                                444, 610),
                            DigitalCarTemplatePropagate, DigitalCarTemplateTick);
  c.Mouse = DigitalCarTemplateMouseDown;
  c.Interactive = 1;
  return c;
}();
// Unlike the signal and gate icons, both car icons are interactive and carry a Mouse slot.
const PartClass kDigitalCarIcon = [] {
  PartClass c = IconRow(Row(DigitalCarIconCreate, NoLayout, DigitalCarIconDraw, DigitalCarIconOutline,
                            DigitalCarIconHitTest, DigitalCarIconDialog, 445, 611),
                        DigitalCarIconTick, DigitalCarIconTickPropagate);
  c.Mouse = DigitalCarIconMouse;
  c.Interactive = 1;
  return c;
}();

const PartClass kAnalogCarTemplate = [] {
  PartClass c = TemplateRow(Row(AnalogCarTemplateCreate, AnalogCarTemplateLayout, AnalogCarTemplateDraw,
                                AnalogCarTemplateOutline, AnalogCarTemplateHitTest, AnalogCarTemplateDialog, 451,
                                614),
                            AnalogCarTemplatePropagate, AnalogCarTemplateTick);
  c.Mouse = AnalogCarTemplateMouse;
  c.Interactive = 1;
  return c;
}();
const PartClass kAnalogCarIcon = [] {
  PartClass c = IconRow(Row(AnalogCarIconCreate, NoLayout, AnalogCarIconDraw, AnalogCarIconOutline,
                            AnalogCarIconHitTest, AnalogCarIconDialog, 452, 615),
                        AnalogCarIconTick, AnalogCarIconTickPropagate);
  c.Mouse = AnalogCarIconMouse;
  c.Interactive = 1;
  return c;
}();

}  // namespace

// Registers the thirteen type rows and then wires each type's extra hooks. Reset hooks exist only
// for the beaker, the signal icon, both gate types and both car icons. Run-mode mouse-ups exist
// only for the signal, gate and car templates.
void RegisterSimParts() {
  // Static storage keeps this array, and the PartClass objects it points to, alive after the
  // function returns.
  static const PartFamilyEntry rows[] = {
      {SIM_TRAFFIC_TEMPLATE, &kSignalTemplate}, {SIM_TRAFFIC_ICON, &kSignalIcon}, {SIM_ROAD, &kRoad},
      {SIM_BARRIER, &kBarrier},                 {SIM_GLOBAL_POSITION, &kGlobalPosition},
      {SIM_GATE_TEMPLATE, &kGateTemplate},      {SIM_GATE_ICON, &kGateIcon},
      {SIM_ELEVATOR, &kElevator},               {SIM_BEAKER, &kBeaker},
      {SIM_DIGITAL_CAR_TEMPLATE, &kDigitalCarTemplate}, {SIM_DIGITAL_CAR_ICON, &kDigitalCarIcon},
      {SIM_ANALOG_CAR_TEMPLATE, &kAnalogCarTemplate},   {SIM_ANALOG_CAR_ICON, &kAnalogCarIcon}};
  RegisterPartFamily(rows);
  // ResetAll hooks take the whole parts array and pick out their own type;
  // WaterBeakerTemplateResetAll, for example, restarts only SIM_BEAKER parts.
  RegisterPartHook(PartHook::WaterBeakerTemplateResetAll, SIM_BEAKER, WaterBeakerTemplateResetAll);
  RegisterPartHook(PartHook::SignalLightIconResetAll, SIM_TRAFFIC_ICON, SignalLightIconResetAll);
  RegisterPartHook(PartHook::GateIconResetAll, SIM_GATE_ICON, GateIconResetAll);
  RegisterPartHook(PartHook::GateTemplateResetAll, SIM_GATE_TEMPLATE, GateTemplateResetAll);
  // MouseUp is indexed by part type, so each assignment overwrites any earlier handler for that
  // type.
  RunModeHooksGet().MouseUp[SIM_TRAFFIC_TEMPLATE] = RedrawTemplate;
  RunModeHooksGet().MouseUp[SIM_GATE_TEMPLATE] = GateTemplateMouseUp;
  RegisterPartHook(PartHook::DigitalCarIconResetAll, SIM_DIGITAL_CAR_ICON, DigitalCarIconResetAll);
  RunModeHooksGet().MouseUp[SIM_DIGITAL_CAR_TEMPLATE] = DigitalCarTemplateMouseUp;
  // Describe hooks are single named fields, not per-type tables, so each one serves only the type
  // it is named for.
  DescribeHooksGet().digitalCarIconDescribe = DigitalCarIconDescribe;
  RegisterPartHook(PartHook::AnalogCarIconResetAll, SIM_ANALOG_CAR_ICON, AnalogCarIconResetAll);
  RunModeHooksGet().MouseUp[SIM_ANALOG_CAR_TEMPLATE] = AnalogCarTemplateMouseUp;
  DescribeHooksGet().analogCarIconDescribe = AnalogCarIconDescribe;
  DescribeHooksGet().roadDescribe = RoadDescribe;
  // Exposes the road lookup to the workspace as a service rather than a part slot.
  WorkspaceServicesGet().RoadInRect = RoadInRect;
}
