#include "parts/control/control_family.h"

#include "core/dispatch.h"
#include "core/workspace_menus.h"
#include "parts/control/button_part.h"
#include "parts/control/color_maker.h"
#include "parts/control/constant.h"
#include "parts/control/constant_factor.h"
#include "parts/control/configure.h"
#include "parts/control/cursor_control.h"
#include "parts/control/dialog_parts.h"
#include "parts/control/function_generator.h"
#include "parts/control/geometry_part.h"
#include "parts/control/ic_sequence.h"
#include "parts/control/keyboard.h"
#include "parts/control/keypad.h"
#include "parts/control/sample_hold.h"
#include "parts/control/pulse_generator.h"
#include "parts/control/selector.h"
#include "parts/control/slider.h"
#include "parts/control/state_machine.h"
#include "parts/control/switch_part.h"
#include "parts/control/timer_part.h"

void RegisterControlParts() {
  static const PartFamilyEntry rows[] = {{CONSTANT_TYPE, ConstantClassInit()},
                                         {ATTENUATOR_TYPE, ConstantFactorClassInit()},
                                         {SLIDER_TYPE, SliderClassInit()},
                                         {GEOMETRY_TYPE, GeometryClassInit()},
                                         {SAMPLEHOLD_TYPE, SampleHoldClass()}};
  RegisterPartFamily(rows);
  RegisterSwitchPart();
  RegisterButtonPart();
  RegisterColorMakerPart();
  RegisterSelectorPart();
  RegisterKeyboardPart();
  RegisterKeypadPart();
  RegisterCursorControlPart();
  RegisterIcSequenceParts();
  RegisterPulseGeneratorPart();
  RegisterTimerPart();
  RegisterFunctionGeneratorPart();
  RegisterStateMachineParts();
  RegisterDialogParts();
  RegisterConfigurePart();
  // The Switch submenu's "Toggle" and "Momentary" store the style first.
  PartMenuHooksGet().SwitchSetDefault = SwitchSetDefault;
}
