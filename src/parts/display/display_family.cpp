// The display family's registration: one row per part type, the reset hooks
// of the Strip chart Recorder, the Status and the Display, and the window
// that shows an Information part's text.
#include "core/dispatch.h"
#include "core/family_hooks.h"
#include "core/workspace_window.h"
#include "parts/display/chart_parts.h"
#include "parts/display/display_parts.h"
#include "parts/display/message_parts.h"

namespace {

// A row of a type reached through the core's switches.
PartClass SwitchRow(PartCreateFn create, PartLayoutFn layout, PartDrawFn draw, PartOutlineFn outline,
                    PartHitTestFn hit, PartPropagateFn propagate, PartDialogFn dialog, uint32_t button,
                    uint32_t command) {
  // Only the first command slot is filled here. Rows that need Source, Tick, TickPropagate or
  // Mouse set them afterwards on the returned copy.
  PartClass c;
  c.Create = create;
  c.Layout = layout;
  c.Draw = draw;
  c.Outline = outline;
  c.HitTest = hit;
  c.Propagate = propagate;
  c.Dialog = dialog;
  c.button = button;
  c.commands[0] = command;
  return c;
}

// This empty layout serves Note and Information, which have nothing to lay out.
void NoLayout(WINDOW, int) {}

// Status, Note and Information are created by their dialogs.
void NoteCreate(WINDOW win, int) { NoteCreateNamed(win, ""); }
void StatusCreate(WINDOW win, int) { StatusCreateNamed(win, "Status "); }
void InformationCreate(WINDOW win, int) { InformationCreateNamed(win, "", ""); }

// The last two arguments are the row's button and its first command.
const PartClass kLed = SwitchRow(LedCreate, LedLayout, LedDraw, LedOutline, LedHitTest, LedPropagate, LedDialog,
                                 419, 513);
const PartClass kAnalogMeter =
    SwitchRow(AnalogMeterCreate, AnalogMeterLayout, AnalogMeterDraw, AnalogMeterOutline, AnalogMeterHitTest,
              AnalogMeterPropagate, AnalogMeterDialog, 590, 406);
const PartClass kSegmentDisplay =
    SwitchRow(SegmentDisplayCreate, SegmentDisplayLayout, SegmentDisplayDraw, SegmentDisplayOutline,
              SegmentDisplayHitTest, SegmentDisplayPropagate, SegmentDisplayDialog, 466, 405);
const PartClass kDisplay = SwitchRow(DisplayCreate, DisplayLayout, DisplayDraw, DisplayOutline, DisplayHitTest,
                                     DisplayPropagate, DisplayDialog, 490, 921);
const PartClass kStepperMotor =
    SwitchRow(StepperMotorCreate, StepperMotorLayout, StepperMotorDraw, StepperMotorOutline, StepperMotorHitTest,
              StepperMotorPropagate, StepperMotorDialog, 471, 622);
// Each lambda runs once, during static initialisation. Status is the only row here that sets
// Source and the two tick hooks, so it is the one driven by the simulation tick.
const PartClass kStatus = [] {
  PartClass c = SwitchRow(StatusCreate, StatusLayout, StatusDraw, StatusOutline, StatusHitTest, nullptr,
                          StatusDialog, 507, 751);
  c.Source = 1;
  c.Tick = StatusTick;
  c.TickPropagate = StatusTickPropagate;
  return c;
}();
// Note is the only row here with a mouse handler.
const PartClass kNote = [] {
  PartClass c =
      SwitchRow(NoteCreate, NoLayout, NoteDraw, NoteOutline, NoteHitTest, nullptr, NoteDialog, 431, 720);
  c.Mouse = NoteMouse;
  return c;
}();
// Like Status and Note, Information has no Propagate, so it takes no inputs from wires.
const PartClass kInformation = SwitchRow(InformationCreate, NoLayout, InformationDraw, InformationOutline,
                                         InformationHitTest, nullptr, InformationDialog, 469, 721);

// Adapts the recorder's reset, which needs only the window, to the hook signature. The part
// pointer and the count are ignored.
void StripChartResetHook(WINDOW win, Part*, int) { StripChartRecorderResetAll(win); }

}  // namespace

void RegisterDisplayParts() {
  // The Digital Meter and Strip chart rows come from their modules' class-init functions. The
  // other rows point at the constants above.
  const PartFamilyEntry rows[] = {{READOUT_TYPE, DigitalMeterClassInit()},
                                  {STRIPCHART_TYPE, StripChartRecorderClassInit()},
                                  {LED_TYPE, &kLed},
                                  {ANALOGMETER_TYPE, &kAnalogMeter},
                                  {SEGMENTDISPLAY_TYPE, &kSegmentDisplay},
                                  {STATUS_TYPE, &kStatus},
                                  {DISPLAY_TYPE, &kDisplay},
                                  {STEPPERMOTOR_TYPE, &kStepperMotor},
                                  {NOTE_TYPE, &kNote},
                                  {INFORMATION_TYPE, &kInformation}};
  RegisterPartFamily(rows);
  // Each hook is keyed by its part type, so a reset-all reaches the parts of that type only.
  RegisterPartHook(PartHook::StripChartRecorderResetAll, STRIPCHART_TYPE, StripChartResetHook);
  RegisterPartHook(PartHook::StatusResetAll, STATUS_TYPE, StatusResetAll);
  RegisterPartHook(PartHook::DisplayResetAll, DISPLAY_TYPE, DisplayResetAll);
  // Installs the text window in the workspace services, so core code can show an Information
  // part's text without depending on this family.
  WorkspaceServicesGet().InformationShowText = InformationShowText;
  // The chart and message families register after the rows and hooks above.
  RegisterChartParts();
  RegisterMessageParts();
}
