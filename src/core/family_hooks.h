// Family hooks: the whole-array routines of part families that the engine
// runs at fixed points of a reset or a tick (AndGateResetAll,
// StateMachineTick ...), and the few services of other subsystems that the
// engine calls (MIDI close, transmitter channels, clock sound, 2D and 3D View
// refresh). Each family fills its hooks at registration; an empty hook is
// skipped. A hook tied to a part type runs only when the array holds a part
// of that type, and finds those parts with PartsOfType (parts_index.h).
#pragma once

#include "core/part.h"
#include "toolkit/xvt_types.h"

enum class PartHook : int {
  // Settle hooks of the logic families and the state-machine resets.
  AndGateResetAll,
  OrGateResetAll,
  DogResetAll,
  IsDrivenResetAll,
  StateMachineResetAll,
  AnyStateResetAll,
  StateNameResetAll,
  // Reset hooks.
  IntegratorResetAll,
  DelayResetAll,
  SumResetAll,
  ProductResetAll,
  DerivativeResetAll,
  OneShotResetAll,
  PulseGeneratorResetAll,
  WaterBeakerTemplateResetAll,
  IntegratedCircuitReset,
  DateTimeResetAll,
  StatusResetAll,
  PidControllerResetAll,
  // Window-only reset hooks (work on the window's Workspace).
  StripChartRecorderResetAll,
  SonographRecorderResetAll,
  XYPlotterResetAll,
  LogicAnalyzerResetAll,
  PixelPainterResetAll,
  SimplexSolverResetAll,
  ArraySimplexResetAll,
  NonlinearSolverResetAll,
  DisplayResetAll,
  // Full-reset hooks.
  DigitalCarIconResetAll,
  AnalogCarIconResetAll,
  SignalLightIconResetAll,
  SignalLightTemplateResetAll,
  GateIconResetAll,
  GateTemplateResetAll,
  TimerResetAll,
  LinearFilterResetAll,
  // Tick hooks of the state-machine families.
  StateMachineTick,
  AnyStateTick,
  StateNameTick,
  Count
};

// Every hook takes (win, parts, count); a hook whose routine works on the
// window's Workspace alone reads it from win.
using PartHookFn = void (*)(WINDOW win, Part* parts, int count);

// type: the part type the hook serves (it is skipped for arrays without one),
// or -1 to run it always.
void RegisterPartHook(PartHook hook, int type, PartHookFn fn);
// Runs the hook when it is filled and its type is present.
void RunPartHook(PartHook hook, WINDOW win, Part* parts, int count);
// Empties every hook (InitPartClasses does it before the registrations).
void ClearPartHooks();

// Services of other subsystems; null entries do nothing.
struct EngineServices {
  void (*ResetTransmitterChannels)(short clearNames) = nullptr;
  void (*MidiCloseAll)() = nullptr;
  void (*PlaySoundFile)(const char* fileName) = nullptr;
  // Repaints one 2D View window at once.
  void (*RedrawWholeWindow)(WINDOW view) = nullptr;
  void (*Refresh3DView)(WINDOW win) = nullptr;
  // Start-up check of the tide station folder.
  void (*EnterTideDataFolder)() = nullptr;
};
EngineServices& EngineServicesGet();
