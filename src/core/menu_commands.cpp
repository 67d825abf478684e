/*
 * Fills the services of run mode, circuit opening, Find a Component and part info. It then fills
 * the part-menu hooks for the And and Or gate defaults and the Switch default, each only while it
 * is still empty.
 */
#include "core/menu_commands.h"

#include "core/find_component.h"
#include "core/open_circuit.h"
#include "core/part_info.h"
#include "core/run_mode.h"
#include "core/workspace_menus.h"
#include "parts/control/switch_part.h"
#include "parts/logic/logic_gates.h"

void InstallEditingServices() {
  InstallRunModeServices();
  InstallOpenCircuitServices();
  InstallFindComponentServices();
  InstallPartInfoServices();
  PartMenuHooks& h = PartMenuHooksGet();
  if (!h.AndGateRememberDefaults) h.AndGateRememberDefaults = AndGateRememberDefaults;
  if (!h.OrGateRememberDefaults) h.OrGateRememberDefaults = OrGateRememberDefaults;
  if (!h.SwitchSetDefault) h.SwitchSetDefault = SwitchSetDefault;
}
