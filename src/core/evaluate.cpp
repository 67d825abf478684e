// Source evaluation, clock steps and resets of a parts array.
#include <algorithm>
#include <cstring>

#include "core/dispatch.h"
#include "core/family_hooks.h"
#include "core/parts_index.h"
#include "core/parts_index_impl.h"

namespace {

// The one type that EvaluateSources propagates again, over its own parts alone, after every source
// part has been evaluated.
constexpr int kTypeIntegratedCircuit = 47;
// Types whose ResetInit the no-reset source evaluation skips, so a keep-state reset does not run
// it for them.
constexpr int kTwoDControls[] = {10, 11, 112, 174};  // 2D Button, Knob, Mouse, Dial

bool IsTwoDControl(int type) {
  return std::find(std::begin(kTwoDControls), std::end(kTwoDControls), type) != std::end(kTwoDControls);
}

// Calls f(i) for the indexes of one list of the array's index in ascending
// order. When f changes links (a part rebuilding its circuit), the walk goes
// on in the rebuilt list after the last part visited, as a walk over the
// records would.
template <class ListOf, class F>
void WalkParts(Part* parts, int count, ListOf listOf, F&& f) {
  // The index is fetched again after each visit because f may rebuild links; a pointer or span
  // from before that may no longer describe the current lists.
  PartsIndex* idx = &IndexFor(parts, count);
  uint64_t serial = idx->serial;
  size_t pos = 0;
  for (;;) {
    std::span<const int32_t> list = listOf(*idx);
    if (pos >= list.size()) return;
    const int i = list[pos++];
    f(i);
    idx = &IndexFor(parts, count);
    // A new serial means the lists were rebuilt during f. The walk resumes after the last index
    // visited. For example, the list was {2,5,9}, visiting 5 rebuilt it to {2,4,7,9}, and
    // upper_bound puts pos on 7. This relies on every list being ascending.
    if (idx->serial != serial) {
      serial = idx->serial;
      std::span<const int32_t> again = listOf(*idx);
      pos = static_cast<size_t>(std::upper_bound(again.begin(), again.end(), i) - again.begin());
    }
  }
}

// List selectors for WalkParts; it calls them again after each rebuild instead of holding the
// span.
std::span<const int32_t> SourceList(const PartsIndex& idx) { return idx.sourceParts; }
std::span<const int32_t> TickList(const PartsIndex& idx) { return idx.tickParts; }
std::span<const int32_t> TickPropList(const PartsIndex& idx) { return idx.tickPropParts; }

// Zeroes each part's value flag, terminal hashes and propagate request, and empties the index's
// pending set, so evaluation starts with no remembered outputs.
void ResetChangeDetectionAll(Part* parts, int count) {
  for (int i = 0; i < count; ++i) {
    Part& p = parts[i];
    p.hasValue = 0;
    for (Terminal& t : p.term) t.hash = 0;
    p.needsPropagate = 0;
  }
  IndexFor(parts, count).ClearAllPending();
}

// Runs each source part as its class's SourceEval says. withTwoDControlReset only matters for the
// ResetInit case; the ResetInitPropagate case always runs ResetInit when present.
void EvaluateSourceParts(WINDOW win, Part* parts, int count, bool withTwoDControlReset) {
  WalkParts(parts, count, SourceList, [&](int i) {
    const int type = parts[i].type;
    const PartClass& c = PartClassOf(type);
    switch (PartClassSourceEval(c)) {
      case SourceEval::ResetInitPropagate:
        if (c.ResetInit) c.ResetInit(parts, i);
        PropagatePart(win, parts, count, i);
        break;
      case SourceEval::ResetInit:
        if (c.ResetInit && (withTwoDControlReset || !IsTwoDControl(type))) c.ResetInit(parts, i);
        break;
      case SourceEval::TickThenTickPropagate:
        // Called with no workspace and a zero step, so the tick sets the part's state without
        // advancing time.
        if (c.Tick) c.Tick(win, nullptr, parts, count, i, 0.0);
        if (c.TickPropagate) c.TickPropagate(win, parts, count, i);
        break;
      case SourceEval::Propagate:
        PropagatePart(win, parts, count, i);
        break;
      case SourceEval::Auto:
      case SourceEval::None:
        break;
    }
  });
}

// These seven whole-array hooks run before the sources in both source evaluations. AND gates come
// before OR gates here, the reverse of reset step 2.
void SettleHooks(WINDOW win, Part* parts, int count) {
  RunPartHook(PartHook::AndGateResetAll, win, parts, count);
  RunPartHook(PartHook::OrGateResetAll, win, parts, count);
  RunPartHook(PartHook::DogResetAll, win, parts, count);
  RunPartHook(PartHook::IsDrivenResetAll, win, parts, count);
  RunPartHook(PartHook::StateMachineResetAll, win, parts, count);
  RunPartHook(PartHook::AnyStateResetAll, win, parts, count);
  RunPartHook(PartHook::StateNameResetAll, win, parts, count);
}

// Step 1 always evaluates sources with NULL_WIN, whatever win is. Step 2 runs the settle hooks;
// step 3 runs only with a window; step 4 runs only when full is set.
void ResetSequence(WINDOW win, Part* parts, int count, short full, bool keepState) {
  if (keepState)
    EvaluateSourcesNoReset(NULL_WIN, parts, count);
  else
    EvaluateSources(NULL_WIN, parts, count);

  static constexpr PartHook kStep2[] = {
      PartHook::IntegratorResetAll,   PartHook::DelayResetAll,
      PartHook::SumResetAll,          PartHook::ProductResetAll,
      PartHook::DerivativeResetAll,   PartHook::OneShotResetAll,
      PartHook::PulseGeneratorResetAll, PartHook::WaterBeakerTemplateResetAll,
      PartHook::OrGateResetAll,       PartHook::AndGateResetAll,
      PartHook::DogResetAll,          PartHook::IsDrivenResetAll,
      PartHook::IntegratedCircuitReset, PartHook::DateTimeResetAll,
      PartHook::StatusResetAll,       PartHook::PidControllerResetAll,
      PartHook::StateMachineResetAll, PartHook::AnyStateResetAll,
      PartHook::StateNameResetAll};
  // Keeping state, the AND gates settle after the Is Driven parts.
  static constexpr PartHook kStep2Keep[] = {
      PartHook::IntegratorResetAll,   PartHook::DelayResetAll,
      PartHook::SumResetAll,          PartHook::ProductResetAll,
      PartHook::DerivativeResetAll,   PartHook::OneShotResetAll,
      PartHook::PulseGeneratorResetAll, PartHook::WaterBeakerTemplateResetAll,
      PartHook::OrGateResetAll,       PartHook::DogResetAll,
      PartHook::IsDrivenResetAll,     PartHook::AndGateResetAll,
      PartHook::IntegratedCircuitReset, PartHook::DateTimeResetAll,
      PartHook::StatusResetAll,       PartHook::PidControllerResetAll,
      PartHook::StateMachineResetAll, PartHook::AnyStateResetAll,
      PartHook::StateNameResetAll};
  // The keep-state order differs from the full order only in where the AND gates run; the step 3
  // lists differ only in swapping the Logic Analyzer and Pixel Painter.
  for (PartHook h : keepState ? std::span<const PartHook>(kStep2Keep) : std::span<const PartHook>(kStep2))
    RunPartHook(h, win, parts, count);

  if (win) {
    static constexpr PartHook kStep3[] = {
        PartHook::StripChartRecorderResetAll, PartHook::SonographRecorderResetAll,
        PartHook::XYPlotterResetAll,          PartHook::LogicAnalyzerResetAll,
        PartHook::PixelPainterResetAll,       PartHook::SimplexSolverResetAll,
        PartHook::ArraySimplexResetAll,       PartHook::NonlinearSolverResetAll,
        PartHook::DisplayResetAll};
    static constexpr PartHook kStep3Keep[] = {
        PartHook::StripChartRecorderResetAll, PartHook::SonographRecorderResetAll,
        PartHook::XYPlotterResetAll,          PartHook::PixelPainterResetAll,
        PartHook::LogicAnalyzerResetAll,      PartHook::SimplexSolverResetAll,
        PartHook::ArraySimplexResetAll,       PartHook::NonlinearSolverResetAll,
        PartHook::DisplayResetAll};
    for (PartHook h : keepState ? std::span<const PartHook>(kStep3Keep) : std::span<const PartHook>(kStep3))
      RunPartHook(h, win, parts, count);
  }

  if (full) {
    static constexpr PartHook kStep4[] = {
        PartHook::DigitalCarIconResetAll,      PartHook::AnalogCarIconResetAll,
        PartHook::SignalLightIconResetAll,     PartHook::SignalLightTemplateResetAll,
        PartHook::GateIconResetAll,            PartHook::GateTemplateResetAll,
        PartHook::WaterBeakerTemplateResetAll, PartHook::TimerResetAll,
        PartHook::LinearFilterResetAll};
    for (PartHook h : kStep4) RunPartHook(h, win, parts, count);
  }
}

}  // namespace

void EvaluateSources(WINDOW win, Part* parts, int count) {
  // A null array or negative count is treated as an empty array. The hooks and walks still run,
  // over nothing.
  if (!parts || count < 0) count = 0;
  ResetChangeDetectionAll(parts, count);
  // Channel reset runs only when the engine services provide it.
  if (auto reset = EngineServicesGet().ResetTransmitterChannels) reset(0);
  SettleHooks(win, parts, count);
  EvaluateSourceParts(win, parts, count, true);
  // The final pass runs only when the type's class has a Propagate. It visits that type's parts in
  // index order, through WalkParts, so a rebuild during the pass is followed.
  const PartPropagateFn icPropagate = PartClassOf(kTypeIntegratedCircuit).Propagate;
  if (icPropagate) {
    WalkParts(parts, count, [](const PartsIndex& idx) { return idx.OfType(kTypeIntegratedCircuit); },
              [&](int i) { icPropagate(win, parts, count, i); });
  }
}

// Unlike EvaluateSources, keeps the change-detection state, skips the 2D controls' ResetInit and
// runs no final integrated-circuit pass.
void EvaluateSourcesNoReset(WINDOW win, Part* parts, int count) {
  if (!parts || count < 0) count = 0;
  if (auto reset = EngineServicesGet().ResetTransmitterChannels) reset(0);
  SettleHooks(win, parts, count);
  EvaluateSourceParts(win, parts, count, false);
}

// The state-machine hooks come first. Every Tick in the tick list then finishes before any
// tick-propagate runs, so tick-propagates read outputs already stepped.
void AdvanceParts(WINDOW win, Workspace* ws, Part* parts, int count, double dt) {
  if (!parts || count < 0) count = 0;
  RunPartHook(PartHook::StateMachineTick, win, parts, count);
  RunPartHook(PartHook::AnyStateTick, win, parts, count);
  RunPartHook(PartHook::StateNameTick, win, parts, count);
  WalkParts(parts, count, TickList, [&](int i) {
    if (PartTickFn tick = PartClassOf(parts[i].type).Tick) tick(win, ws, parts, count, i, dt);
  });
  WalkParts(parts, count, TickPropList, [&](int i) {
    const PartClass& c = PartClassOf(parts[i].type);
    switch (PartClassTickPropagateEval(c)) {
      case TickPropagateEval::TickPropagate:
        if (c.TickPropagate) c.TickPropagate(win, parts, count, i);
        break;
      case TickPropagateEval::Propagate:
        PropagatePart(win, parts, count, i);
        break;
      // None, and Auto after resolution, do nothing.
      default:
        break;
    }
  });
}

// Full reset: sources re-evaluated from cleared change detection.
void ResetAllParts(WINDOW win, Part* parts, int count, short full) {
  if (!parts || count < 0) count = 0;
  ResetSequence(win, parts, count, full, false);
}

// Reset that keeps part state: sources evaluated without clearing change detection or resetting
// the 2D controls.
void ResetAllPartsKeepState(WINDOW win, Part* parts, int count, short full) {
  if (!parts || count < 0) count = 0;
  ResetSequence(win, parts, count, full, true);
}
