#include "parts/control/control_family.h"

#include "core/dispatch.h"
#include "core/workspace_menus.h"
#include "parts/control/constant.h"
#include "parts/control/sample_hold.h"
#include "parts/control/switch_part.h"

void RegisterControlParts() {
  static const PartFamilyEntry rows[] = {{CONSTANT_TYPE, ConstantClassInit()},
                                         {SAMPLEHOLD_TYPE, SampleHoldClass()}};
  RegisterPartFamily(rows);
  RegisterSwitchPart();
  // The Switch submenu's "Toggle" and "Momentary" store the style first.
  PartMenuHooksGet().SwitchSetDefault = SwitchSetDefault;
}
