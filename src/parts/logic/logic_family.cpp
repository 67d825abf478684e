/*
 * Fills the part class table with the logic family at start-up. Each part's record is a static
 * PartClass of function slots, built by LogicRow or GateRow and adjusted afterwards where needed.
 * The record is paired with its type id in a PartFamilyEntry array, and that array is handed to
 * RegisterPartFamily. Per-type reset-all hooks and menu hooks are registered next to the rows.
 * RegisterLogicParts is the single entry point: it calls the family's sub-registrations one after
 * another, then adds the arithmetic, integrator, delay and offset rows, whose records come
 * ready-made from their ClassInit functions.
 */
#include "parts/logic/logic_family.h"

#include "core/dispatch.h"
#include "core/family_hooks.h"
#include "core/workspace_menus.h"
#include "parts/logic/accumulators.h"
#include "parts/logic/advanced_logic.h"
#include "parts/logic/constant_offset.h"
#include "parts/logic/delay.h"
#include "parts/logic/function_part.h"
#include "parts/logic/derivative_dog.h"
#include "parts/logic/arithmetic.h"
#include "parts/logic/bitwise_parts.h"
#include "parts/logic/integrator.h"
#include "parts/logic/logic_gates.h"
#include "parts/logic/limit_parts.h"
#include "parts/logic/memory_parts.h"
#include "parts/logic/logic_sources.h"
#include "parts/logic/route_parts.h"
#include "parts/logic/signal_parts.h"
#include "parts/logic/sudoku_hint.h"
#include "parts/logic/bezier.h"
#include "parts/logic/vector_matrix_parts.h"
#include "parts/logic/solver_parts.h"

namespace {

// The gates are created from their palette tools; the menu items that name
// a variant (2-input NAND ...) store it first with AndGateRememberDefaults or
// OrGateRememberDefaults and then press the tool.
void AndGateCreateSlot(WINDOW win, int) { AndGateCreate(win); }
// These slot wrappers adapt the one-argument create functions to the two-argument PartCreateFn
// shape; the int argument is ignored.
void OrGateCreateSlot(WINDOW win, int) { OrGateCreate(win); }
void ExclusiveOrGateCreateSlot(WINDOW win, int) { ExclusiveOrGateCreate(win); }

// Like LogicRow, but it also fills Describe with GateDescribe and stores the gate's palette
// button, so all three gates share one status line.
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

// The same signature adaptation for the Inverter and the two constant sources.
void InverterCreateSlot(WINDOW win, int) { InverterCreate(win); }
void TrueCreateSlot(WINDOW win, int) { TrueCreate(win); }
void FalseCreateSlot(WINDOW win, int) { FalseCreate(win); }

}  // namespace

// The slots are copied as given, so a null pointer stays null: True and False pass nullptr for
// Propagate.
PartClass LogicRow(PartDrawFn draw, PartLayoutFn layout, PartDialogFn dialog, PartOutlineFn outline,
                   PartCreateFn create, PartHitTestFn hit, PartPropagateFn propagate) {
  PartClass c;
  c.Draw = draw;
  c.Layout = layout;
  c.Dialog = dialog;
  c.Outline = outline;
  c.Create = create;
  c.HitTest = hit;
  c.Propagate = propagate;
  return c;
}

void RegisterLogicSources() {
  // The records are function-local statics, so the pointers placed in the rows below stay valid
  // after this function returns.
  static const PartClass inverter = LogicRow(InverterDraw, InverterLayout, InverterDialog, InverterOutline,
                                             InverterCreateSlot, InverterHitTest, InverterPropagate);
  // True and False take their value in the source evaluation alone.
  auto source = [](PartClass c, PartPropagateFn resetInit) {
    c.Source = 1;
    c.TickPropagate = resetInit;
    c.sourceEval = SourceEval::TickThenTickPropagate;
    c.tickPropagateEval = TickPropagateEval::None;
    return c;
  };
  // No Propagate slot: the constant's value is set only by TrueResetInit or FalseResetInit in the
  // source evaluation.
  static const PartClass trueSource =
      source(LogicRow(TrueDraw, TrueLayout, TrueDialog, TrueOutline, TrueCreateSlot, TrueHitTest, nullptr),
             TrueResetInit);
  static const PartClass falseSource =
      source(LogicRow(FalseDraw, FalseLayout, FalseDialog, FalseOutline, FalseCreateSlot, FalseHitTest, nullptr),
             FalseResetInit);
  static const PartFamilyEntry rows[] = {
      {INVERTER_TYPE, &inverter}, {TRUE_TYPE, &trueSource}, {FALSE_TYPE, &falseSource}};
  RegisterPartFamily(rows);
  // Menu items store the terminal side the user picks through these hooks, which the True and
  // False tools then use.
  PartMenuHooks& menus = PartMenuHooksGet();
  menus.SaveTrueDirection = SaveTrueDirection;
  menus.SaveFalseDirection = SaveFalseDirection;
}

void RegisterRouteParts() {
  static const PartClass multiplexer =
      LogicRow(MultiplexerDraw, MultiplexerLayout, MultiplexerDialog, MultiplexerOutline,
               [](WINDOW win, int) { MultiplexerCreate(win); }, MultiplexerHitTest, MultiplexerPropagate);
  static const PartClass isDriven =
      LogicRow(IsDrivenDraw, IsDrivenLayout, IsDrivenDialog, IsDrivenOutline,
               [](WINDOW win, int) { IsDrivenCreate(win); }, IsDrivenHitTest, IsDrivenPropagate);
  static const PartFamilyEntry rows[] = {{MULTIPLEXER_TYPE, &multiplexer}, {ISDRIVEN_TYPE, &isDriven}};
  RegisterPartFamily(rows);
  // The engine calls this hook to reset every IsDriven part at once.
  RegisterPartHook(PartHook::IsDrivenResetAll, ISDRIVEN_TYPE, IsDrivenResetAll);
}

void RegisterDerivativeDog() {
  // An immediately invoked lambda lets the record get extra fields beyond LogicRow while still
  // being a const static.
  static const PartClass derivative = [] {
    PartClass c = LogicRow(DerivativeDraw, DerivativeLayout, DerivativeDialog, DerivativeOutline,
                           [](WINDOW win, int) { DerivativeCreate(win); }, DerivativeHitTest,
                           DerivativePropagate);
    c.Tick = DerivativeTick;
    // DerivativePropagate fills both the ordinary and the tick propagation slot, and TimeDriven
    // marks the part as advanced by Tick.
    c.TickPropagate = DerivativePropagate;
    c.TimeDriven = 1;
    return c;
  }();
  static const PartClass dog = [] {
    PartClass c = LogicRow(DogDraw, DogLayout, DogDialog, DogOutline, [](WINDOW win, int) { DogCreate(win); },
                           DogHitTest, DogPropagate);
    c.Tick = DogTick;
    c.TimeDriven = 1;
    // Dog is time-driven through DogTick but has no tick-propagate evaluation.
    c.tickPropagateEval = TickPropagateEval::None;
    return c;
  }();
  static const PartFamilyEntry rows[] = {{DERIVATIVE_TYPE, &derivative}, {DOG_TYPE, &dog}};
  RegisterPartFamily(rows);
  RegisterPartHook(PartHook::DerivativeResetAll, DERIVATIVE_TYPE, DerivativeResetAll);
  RegisterPartHook(PartHook::DogResetAll, DOG_TYPE, DogResetAll);
}

void RegisterLogicGates() {
  static const PartClass andGate = [] {
    PartClass c = GateRow(AndGateDraw, AndGateLayout, AndGateDialog, AndGateOutline, AndGateCreateSlot,
                          AndGateHitTest, AndGatePropagate, ANDGATE_BUTTON);
    return c;
  }();
  static const PartClass orGate = [] {
    PartClass c = GateRow(OrGateDraw, OrGateLayout, OrGateDialog, OrGateOutline, OrGateCreateSlot,
                          OrGateHitTest, OrGatePropagate, ORGATE_BUTTON);
    return c;
  }();
  static const PartClass xorGate = [] {
    PartClass c = GateRow(ExclusiveOrGateDraw, ExclusiveOrGateLayout, ExclusiveOrGateDialog,
                          ExclusiveOrGateOutline, ExclusiveOrGateCreateSlot, ExclusiveOrGateHitTest,
                          ExclusiveOrGatePropagate, XORGATE_BUTTON);
    // Of the three gates, only the XOR record sets a command slot.
    c.commands[0] = 517;
    return c;
  }();
  static const PartFamilyEntry rows[] = {
      {ANDGATE_TYPE, &andGate}, {ORGATE_TYPE, &orGate}, {XORGATE_TYPE, &xorGate}};
  RegisterPartFamily(rows);
  // Only AND and OR register reset hooks; those are the gates with a start mode that forces their
  // output at each reset.
  RegisterPartHook(PartHook::AndGateResetAll, ANDGATE_TYPE, AndGateResetAll);
  RegisterPartHook(PartHook::OrGateResetAll, ORGATE_TYPE, OrGateResetAll);
  PartMenuHooks& menus = PartMenuHooksGet();
  menus.AndGateRememberDefaults = AndGateRememberDefaults;
  menus.OrGateRememberDefaults = OrGateRememberDefaults;
}

void RegisterLogicParts() {
  RegisterLogicGates();
  RegisterLogicSources();
  RegisterLimitParts();
  RegisterRouteParts();
  RegisterDerivativeDog();
  RegisterSignalParts();
  RegisterFunctionPart();
  RegisterBitwiseParts();
  RegisterMemoryParts();
  RegisterSudokuHintPart();
  RegisterBezierPart();
  RegisterVectorMatrixParts();
  RegisterSolverParts();
  RegisterAdvancedLogicPart();
  // The static array is initialised once, so each ClassInit runs only on the first call and its
  // returned record pointer goes straight into the row.
  static const PartFamilyEntry rows[] = {{ADDER_TYPE, AdderClassInit()},
                                         {SUBTRACT_TYPE, SubtracterClassInit()},
                                         {MULTIPLIER_TYPE, MultiplierClassInit()},
                                         {DIVIDER_TYPE, DividerClassInit()},
                                         {INTEGRATOR_TYPE, IntegratorClassInit()},
                                         {SUM_TYPE, SumClassInit()},
                                         {PRODUCT_TYPE, ProductClassInit()},
                                         {OFFSET_TYPE, ConstantOffsetClassInit()},
                                         {DELAY_TYPE, DelayClassInit()}};
  RegisterPartFamily(rows);
  // Of the rows just registered, only Integrator, Delay, Sum and Product get reset-all hooks.
  RegisterPartHook(PartHook::IntegratorResetAll, INTEGRATOR_TYPE, IntegratorResetAll);
  RegisterPartHook(PartHook::DelayResetAll, DELAY_TYPE, DelayResetAll);
  RegisterPartHook(PartHook::SumResetAll, SUM_TYPE, SumResetAll);
  RegisterPartHook(PartHook::ProductResetAll, PRODUCT_TYPE, ProductResetAll);
}
