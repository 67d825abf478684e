#include "parts/logic/logic_family.h"

#include "core/dispatch.h"
#include "core/family_hooks.h"
#include "parts/logic/arithmetic.h"
#include "parts/logic/integrator.h"
#include "parts/logic/logic_gates.h"

namespace {

// Variant 0 is the palette button's; a menu item that names a variant sits
// at its own position after it. The first command of such a row is an id
// that no menu carries, so that no menu item shares the palette's variant.
constexpr uint32_t kAndGatePaletteSlot = 565;
constexpr uint32_t kOrGatePaletteSlot = 566;

void AndGateCreateVariant(WINDOW win, int variant) {
  static constexpr int kInputs[] = {2, 2, 3, 3};
  if (variant >= 1 && variant <= 4) AndGateRememberDefaults(kInputs[variant - 1], (variant - 1) & 1);
  AndGateCreate(win);
}

void OrGateCreateVariant(WINDOW win, int variant) {
  static constexpr int kInputs[] = {2, 2, 3, 3};
  if (variant >= 1 && variant <= 4) OrGateRememberDefaults(kInputs[variant - 1], (variant - 1) & 1);
  OrGateCreate(win);
}

void ExclusiveOrGateCreateVariant(WINDOW win, int) { ExclusiveOrGateCreate(win); }

PartClass GateRow(PartDrawFn draw, PartLayoutFn layout, PartDialogFn dialog, PartOutlineFn outline,
                  PartCreateFn create, PartHitTestFn hit, PartPropagateFn propagate, uint32_t button) {
  PartClass c;
  c.Draw = draw;
  c.Layout = layout;
  c.Dialog = dialog;
  c.Outline = outline;
  c.Create = create;
  c.HitTest = hit;
  c.Propagate = propagate;
  c.Describe = GateDescribe;
  c.button = button;
  return c;
}

}  // namespace

void RegisterLogicGates() {
  static const PartClass andGate = [] {
    PartClass c = GateRow(AndGateDraw, AndGateLayout, AndGateDialog, AndGateOutline, AndGateCreateVariant,
                          AndGateHitTest, AndGatePropagate, ANDGATE_BUTTON);
    const uint32_t commands[] = {kAndGatePaletteSlot, 550, 551, 552, 553};
    for (int k = 0; k < 5; ++k) c.commands[k] = commands[k];
    return c;
  }();
  static const PartClass orGate = [] {
    PartClass c = GateRow(OrGateDraw, OrGateLayout, OrGateDialog, OrGateOutline, OrGateCreateVariant,
                          OrGateHitTest, OrGatePropagate, ORGATE_BUTTON);
    const uint32_t commands[] = {kOrGatePaletteSlot, 560, 561, 562, 563};
    for (int k = 0; k < 5; ++k) c.commands[k] = commands[k];
    return c;
  }();
  static const PartClass xorGate = [] {
    PartClass c = GateRow(ExclusiveOrGateDraw, ExclusiveOrGateLayout, ExclusiveOrGateDialog,
                          ExclusiveOrGateOutline, ExclusiveOrGateCreateVariant, ExclusiveOrGateHitTest,
                          ExclusiveOrGatePropagate, XORGATE_BUTTON);
    c.commands[0] = 517;
    return c;
  }();
  static const PartFamilyEntry rows[] = {
      {ANDGATE_TYPE, &andGate}, {ORGATE_TYPE, &orGate}, {XORGATE_TYPE, &xorGate}};
  RegisterPartFamily(rows);
  RegisterPartHook(PartHook::AndGateResetAll, ANDGATE_TYPE, AndGateResetAll);
  RegisterPartHook(PartHook::OrGateResetAll, ORGATE_TYPE, OrGateResetAll);
}

void RegisterLogicParts() {
  RegisterLogicGates();
  static const PartFamilyEntry rows[] = {{ADDER_TYPE, AdderClassInit()},
                                         {SUBTRACT_TYPE, SubtracterClassInit()},
                                         {MULTIPLIER_TYPE, MultiplierClassInit()},
                                         {DIVIDER_TYPE, DividerClassInit()},
                                         {INTEGRATOR_TYPE, IntegratorClassInit()}};
  RegisterPartFamily(rows);
  RegisterPartHook(PartHook::IntegratorResetAll, INTEGRATOR_TYPE, IntegratorResetAll);
}
