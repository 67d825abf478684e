// The display family's registration: one row per part type and the reset
// hook of the Strip chart Recorder.
#include "core/dispatch.h"
#include "core/family_hooks.h"
#include "parts/display/display_parts.h"

namespace {

const PartClass* LedClass() {
  static const PartClass cls = [] {
    PartClass c;
    c.Draw = LedDraw;
    c.Layout = LedLayout;
    c.Dialog = LedDialog;
    c.Outline = LedOutline;
    c.Create = LedCreate;
    c.HitTest = LedHitTest;
    c.Propagate = LedPropagate;
    c.button = 419;
    c.commands[0] = 513;
    return c;
  }();
  return &cls;
}

void StripChartResetHook(WINDOW win, Part*, int) { StripChartRecorderResetAll(win); }

}  // namespace

void RegisterDisplayParts() {
  const PartFamilyEntry rows[] = {{READOUT_TYPE, DigitalMeterClassInit()},
                                  {STRIPCHART_TYPE, StripChartRecorderClassInit()},
                                  {LED_TYPE, LedClass()}};
  RegisterPartFamily(rows);
  RegisterPartHook(PartHook::StripChartRecorderResetAll, STRIPCHART_TYPE, StripChartResetHook);
}
