/*
 * Runs a workspace's simulation clock and the run commands around it. Run, Stop, Pause, Step,
 * Reset and Time Settings change flags in the Workspace (running, paused, smallSteps, timeStep,
 * timerPeriod, ticksPerTimerEvent) and create or destroy its clock timer. HandleRunTimer sends
 * each timer event either to ClockTimerEvent, which performs ticksPerTimerEvent ticks through
 * TickWorkspace, or to AnimationTimerEvent while a build animation is active. Each tick advances
 * simTime, lets the parts advance, refreshes the views, keeps a followed part centred and may play
 * a click at each clock-unit boundary. Starting a build animation stops any running circuit and
 * its clock.
 */
#include "core/run_control.h"

#include <algorithm>
#include <cmath>

#include "core/connectivity.h"
#include "core/dispatch.h"
#include "core/family_hooks.h"
#include "core/parts_array.h"
#include "core/parts_index_impl.h"
#include "core/window_hooks.h"
#include "core/workspace_layout.h"
#include "core/workspace.h"
#include "support/saved_counts.h"
#include "support/settings.h"
#include "toolkit/xvt.h"

// Fixed step sizes offered by Time Settings, largest first; ms is the simulated time one tick
// adds, since TimeSettingsApply copies it into timeStep.
const TimeStepRow kTimeStepTable[TIME_STEP_ROWS] = {
    {50, "50 ms"},   {40, "40 ms"},   {30, "30 ms"},   {25, "25 ms"},   {20, "20 ms"},  {10, "10 ms"},
    {5, "  5 ms"},   {4, "  4 ms"},   {3, "  3 ms"},   {2, "  2 ms"},   {1, "  1 ms"}};

// Each row pairs a timer period with the ticks performed per timer event. Rows at and below 1 ms
// keep a 1 ms period and raise the tick count instead, so {1, 50} performs 50 ticks per 1 ms
// event.
const TimeDelayRow kTimeDelayTable[TIME_DELAY_ROWS] = {
    {1000, 1, "    1 sec"}, {500, 1, "500 ms"},   {250, 1, "250 ms"},   {200, 1, "200 ms"},
    {100, 1, "100 ms"},     {50, 1, "  50 ms"},   {40, 1, "  40 ms"},   {30, 1, "  30 ms"},
    {20, 1, "  20 ms"},     {10, 1, "  10 ms"},   {5, 2, "    5 ms"},   {2, 5, "    2 ms"},
    {1, 10, "    1 ms"},    {1, 20, "  10 us"},   {1, 50, "  20 us"},   {1, 100, "100 us"}};

namespace {

// Delay row the dialog opens on when the workspace's period and tick count match no row.
constexpr int kDefaultDelayRow = 8;  // 20 ms, one tick
// Used when buildAnimationPeriod is zero or negative.
constexpr int kDefaultAnimationPeriod = 50;
// Seconds per unit, indexed by clockUnits; index 0 is never read because ClockSound returns for
// units below 1.
constexpr double kClockUnitSeconds[5] = {0.0, 1.0, 60.0, 3600.0, 86400.0};

void RedrawAll(WINDOW win) { HookRedrawWorkspace(win, true, nullptr); }

// Scrolls so that the followed part's first point sits at the centre of the client area. dx is the
// part's offset from that centre in canvas terms: with client width 400, hScroll 100 and p.x[0]
// 250, dx = 200 + 100 - 250 = 50, so the requested origin is 50 before ScrollOriginOnCanvas
// adjusts it against the canvas and client widths.
void FollowPart(WINDOW win, Workspace& ws) {
  // A negative followedPart means no part is followed; an index past partCount is ignored.
  if (ws.followedPart < 0 || ws.followedPart >= ws.partCount) return;
  xvt_dwin_update(win);
  const Part& p = ws.parts[ws.followedPart];
  const int dx = ws.clientWidth / 2 + ws.hScroll - p.x[0];
  const int dy = ws.clientHeight / 2 + ws.vScroll - p.y[0];
  const int oldH = ws.hScroll, oldV = ws.vScroll;
  if (dx != 0) {
    ws.hScroll = ScrollOriginOnCanvas(ws.hScroll - dx, ws.canvasWidth, ws.clientWidth);
    xvt_sbar_set_pos(win, HSCROLL, ws.hScroll);
  }
  if (dy != 0) {
    ws.vScroll = ScrollOriginOnCanvas(ws.vScroll - dy, ws.canvasHeight, ws.clientHeight);
    xvt_sbar_set_pos(win, VSCROLL, ws.vScroll);
  }
  // Part rects shift by the same amount the window content is scrolled, so they stay in window
  // coordinates; when the origins did not change, nothing is shifted or scrolled.
  if (ws.hScroll != oldH || ws.vScroll != oldV) {
    ShiftPartRects(&ws, oldH - ws.hScroll, oldV - ws.vScroll);
    xvt_dwin_scroll_rect(win, nullptr, oldH - ws.hScroll, oldV - ws.vScroll);
  }
}

// Plays one click as simulated time passes each whole unit. f is the fraction of a unit past the
// last boundary, and a boundary fell within this tick when f < dt/u. With units 2 (60 s) and dt
// 0.02, simTime 120.01 gives f ≈ 0.000167 < 0.000333, so it clicks; at 120.03, f is 0.0005 and it
// does not.
void ClockSound(const Workspace& ws, double dt) {
  if (!ws.clockSound || ws.clockUnits < 1 || ws.clockUnits > 4) return;
  const double u = kClockUnitSeconds[ws.clockUnits];
  const double t = ws.simTime / u;
  const double f = t - std::floor(t);
  if (std::fabs(f) < dt / u)
    if (auto play = EngineServicesGet().PlaySoundFile) play("Click.wav");
}

}  // namespace

// Returns the milliseconds the next tick adds. In small steps each call adds 1 ms and counts it.
// The first call after small steps end adds whatever completes the step they began: with step 10
// and 23 small steps, 23 % 10 = 3, so it returns 7 and the total is 30. A step of 0 (real time)
// returns 0 here.
int TimeStepMs(Workspace* ws) {
  if (ws->smallSteps) {
    ++ws->smallStepCounter;
    return 1;
  }
  if (ws->smallStepCounter != 0) {
    const int step = ws->timeStep;
    const int rest = step != 0 ? step - ws->smallStepCounter % step : 0;
    ws->smallStepCounter = 0;
    return std::max(0, rest);
  }
  // A step below 0 comes only from a bad file: time never runs backwards.
  return std::max(0, ws->timeStep);
}

void StartClock(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  // Both clocks restart now, so the first real-time tick measures only the time since the clock
  // started and not the interval while it was stopped.
  ws->clockStart = ws->previousTickClock = xvt_process_clock();
  if (ws->ticksPerTimerEvent < 1) ws->ticksPerTimerEvent = 1;
  // A circuit or the settings may ask for any number of ticks per timer
  // event; more than the time settings offer would hold the window for good.
  SavedCountBound(&ws->ticksPerTimerEvent, 1, kTimeDelayTable[TIME_DELAY_ROWS - 1].ticks, "Time settings",
                  "tick count per timer event");
  // One clock timer per workspace: a second would double every tick.
  if (ws->clockTimer) xvt_timer_destroy(ws->clockTimer);
  // A timerPeriod of 0 or less is raised to a 1 ms period.
  ws->clockTimer = xvt_timer_create(win, std::max(1, ws->timerPeriod));
}

void StopClock(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (ws && ws->clockTimer) {
    xvt_timer_destroy(ws->clockTimer);
    ws->clockTimer = 0;
  }
  // MIDI is closed on every stop, even when there is no workspace or timer.
  if (auto closeMidi = EngineServicesGet().MidiCloseAll) closeMidi();
}

// simTime advances before the parts advance by the same dt. Afterwards every 2D view is repainted,
// the 3D view is refreshed, the followed part is recentred, and the clock sound is checked against
// the new time.
void TickWorkspace(WINDOW win, double dt) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  ws->simTime += dt;
  AdvanceParts(win, ws, ws->parts, ws->partCount, dt);
  const EngineServices& services = EngineServicesGet();
  if (services.RedrawWholeWindow)
    for (WINDOW view : ws->views2d)
      if (view) services.RedrawWholeWindow(view);
  if (services.Refresh3DView) services.Refresh3DView(win);
  FollowPart(win, *ws);
  ClockSound(*ws, dt);
}

void SyncRunTools(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  // Run and Stop always show opposite states, taken from running.
  HookSetToolPressed(win, CMD_RUN, ws->running != 0);
  HookSetToolPressed(win, CMD_STOP, ws->running == 0);
  HookSetToolPressed(win, CMD_PAUSE, ws->paused != 0);
  HookSetToolPressed(win, CMD_SMALL_STEPS, ws->smallSteps != 0);
  HookRefreshPaletteHighlights(win);
}

// A start while an animation is already active is ignored. fromIndex becomes
// buildAnimationPosition, which AnimationTimerEvent compares with partCount.
void StartBuildAnimation(WINDOW win, double fromIndex, short runAfterwards) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || ws->buildAnimationActive) return;
  // A running circuit stops as Stop stops it: palette, part menus and status
  // line too, or the window is left half stopped when nothing runs it again.
  if (ws->running) StopCircuit(win);
  ws->running = 0;
  HookSetToolPressed(win, CMD_RUN, false);
  HookSetToolPressed(win, CMD_STOP, true);
  // StopClock also destroys a clock timer left by a paused run, so no clock tick interleaves with
  // the animation frames.
  StopClock(win);
  ws->buildAnimationActive = 1;
  ws->buildAnimationPosition = fromIndex;
  ws->ticksPerTimerEvent = 1;
  if (ws->buildAnimationPeriod <= 0) ws->buildAnimationPeriod = kDefaultAnimationPeriod;
  ws->buildAnimationTimer = xvt_timer_create(win, ws->buildAnimationPeriod);
  // Decides whether EndBuildAnimation starts the circuit once the animation finishes.
  ws->runAfterAnimation = runAfterwards ? 1 : 0;
}

void EndBuildAnimation(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || !ws->buildAnimationActive) return;
  ws->buildAnimationActive = 0;
  if (ws->buildAnimationTimer) xvt_timer_destroy(ws->buildAnimationTimer);
  RedrawAll(win);
  SetWorkspaceModified(win, 0, 1);
  if (ws->runAfterAnimation) RunCircuit(win);
  ws->buildAnimationTimer = 0;
  ws->runAfterAnimation = 0;
  // The lesson is notified only when it has an instruction window.
  if (ws->lesson.instructionWindow) HookNotifyLessonAnimationEnded(win);
}

// Moves the check mark among clock-unit items 0 to 4. units is stored as uint16_t, so a negative
// value becomes large: the next call unchecks nothing, and ClockSound stays silent.
void SetClockUnits(WINDOW win, short units) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  if (ws->clockUnits <= 4) xvt_menu_set_item_checked(win, CMD_CLOCK_UNITS_FIRST + ws->clockUnits, false);
  ws->clockUnits = static_cast<uint16_t>(units);
  if (units >= 0 && units <= 4) xvt_menu_set_item_checked(win, CMD_CLOCK_UNITS_FIRST + units, true);
}

// Every press re-applies the palette, menus and the pressed Run tool, even while running; the rest
// happens only on the first press.
void RunCircuit(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  HookShowToolPalette(win, -1);
  EnableEditingMenus(win, 0);
  HookLeavePlacingMode(win);
  HookSetToolPressed(win, CMD_RUN, true);
  if (ws->running) return;
  // A new epoch lets the unstable-loop message appear again, once, during this run, because a
  // settle posts it only when the index's warnedEpoch differs.
  NewSettleWarnEpoch();
  // A run forces auto-calculate on and saves that setting. The rebuild and redraw happen only when
  // it was off.
  if (!ws->autoCalculate) {
    ws->autoCalculate = 1;
    xvt_menu_set_item_checked(win, CMD_AUTO_CALCULATE, true);
    SettingsSetInt("AUTO_CALCULATE", 1);
    RebuildCircuit(win);
    RedrawAll(win);
  }
  ws->simTime = 0.0;
  ws->previousTickClock = xvt_process_clock();
  ws->smallStepCounter = 0;
  ResetAllParts(win, ws->parts, ws->partCount, 1);
  ws->running = 1;
  SyncRunTools(win);
  HookSetToolPressed(win, CMD_STOP, false);
  // Run while paused leaves running set with no clock; toggling Pause later starts it.
  if (!ws->paused) StartClock(win);
}

void StopCircuit(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  HookShowToolPalette(win, -2);
  EnableEditingMenus(win, 1);
  HookLeavePlacingMode(win);
  HookSetToolPressed(win, CMD_STOP, true);
  // The tool and menu updates above happen even when already stopped; the rest runs only on a real
  // stop.
  if (!ws->running) return;
  ws->running = 0;
  SyncRunTools(win);
  HookSetToolPressed(win, CMD_RUN, false);
  StopClock(win);
  RunPartHook(PartHook::StatusResetAll, win, ws->parts, ws->partCount);
  HookSetArrowCursor(win);
  HookUpdateStatusLine(win);  // no "Running" left behind
}

void PauseCircuit(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  HookLeavePlacingMode(win);
  // Pause toggles even while stopped; the flag then decides at the next Run whether the clock
  // starts.
  ws->paused = ws->paused ? 0 : 1;
  HookSetToolPressed(win, CMD_PAUSE, ws->paused != 0);
  if (ws->running) {
    if (ws->paused)
      StopClock(win);
    else
      StartClock(win);
    RunPartHook(PartHook::StatusResetAll, win, ws->parts, ws->partCount);
  }
}

void ToggleSmallSteps(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  HookLeavePlacingMode(win);
  ws->smallSteps = ws->smallSteps ? 0 : 1;
  HookSetToolPressed(win, CMD_SMALL_STEPS, ws->smallSteps != 0);
}

// Steps one tick, only while stopped or paused. running is set for the tick because
// PropagateChanges skips any settle for a workspace that is neither running nor auto-calculating.
// In real-time mode (timeStep 0) a step advances by 0 seconds.
void StepCircuit(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  HookLeavePlacingMode(win);
  if (ws->running && !ws->paused) return;
  const uint16_t wasRunning = ws->running;
  ws->running = 1;
  TickWorkspace(win, TimeStepMs(ws) / 1000.0);
  ws->running = wasRunning;
  RedrawAll(win);
}

void ResetCircuit(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  HookLeavePlacingMode(win);
  // The clock is stopped around the reset only when it was ticking, and restarted afterwards.
  const bool live = ws->running && !ws->paused;
  if (live) StopClock(win);
  ws->smallStepCounter = 0;
  ws->simTime = 0.0;
  ws->previousTickClock = xvt_process_clock();
  ResetAllParts(win, ws->parts, ws->partCount, 1);
  ResetAllParts(win, ws->parts, ws->partCount, 1);
  if (live) StartClock(win);
  RebuildCircuit(win);
  RedrawAll(win);
}

void TimeSetupCommand(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  // The clock halts while the dialog is open; settings are saved and the workspace marked only
  // when the dialog is confirmed.
  const bool live = ws->running && !ws->paused;
  if (live) StopClock(win);
  if (TimeSettingsDialog(win)) {
    SettingsSetInt("TIME_STEP_MILLISECONDS", ws->timeStep);
    SettingsSetInt("TIME_DELAY_MILLISECONDS", ws->timerPeriod);
    SettingsSetInt("TIME_DELAY_REPEAT", ws->ticksPerTimerEvent);
    SetWorkspaceModified(win, 1, 0);
  }
  // With real time chosen, a zeroed clock makes the next clock event's first tick advance by 0;
  // when live, StartClock below sets the clock again anyway.
  if (ws->timeStep == 0) ws->previousTickClock = 0;
  if (live) StartClock(win);
}

void ToggleClockSound(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  ws->clockSound = ws->clockSound ? 0 : 1;
  xvt_menu_set_item_checked(win, CMD_CLOCK_SOUND, ws->clockSound != 0);
  SettingsSetInt("CLOCK_SOUND", ws->clockSound);
}

void ClockUnitsCommand(WINDOW win, short units) {
  SetClockUnits(win, units);
  SettingsSetInt("CLOCK_UNITS", units);
}

bool DoRunCommand(WINDOW win, int command) {
  switch (command) {
    case CMD_RUN: RunCircuit(win); return true;
    case CMD_STOP: StopCircuit(win); return true;
    case CMD_PAUSE: PauseCircuit(win); return true;
    case CMD_STEP: StepCircuit(win); return true;
    case CMD_RESET: ResetCircuit(win); return true;
    case CMD_SMALL_STEPS: ToggleSmallSteps(win); return true;
    case CMD_TIME_SETUP: TimeSetupCommand(win); return true;
    case CMD_CLOCK_SOUND: ToggleClockSound(win); return true;
    default: break;
  }
  // Menu items CMD_CLOCK_UNITS_FIRST to +4 map to units 0 to 4.
  if (command >= CMD_CLOCK_UNITS_FIRST && command <= CMD_CLOCK_UNITS_FIRST + 4) {
    ClockUnitsCommand(win, static_cast<short>(command - CMD_CLOCK_UNITS_FIRST));
    return true;
  }
  return false;
}

void ClockTimerEvent(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  // While a press holds a part that no control took, the event performs no tick.
  if (ws->heldPart >= 0 && !ws->controlActive) return;
  const int repeat = ws->ticksPerTimerEvent;
  // Fixed step: dt is computed once and reused, so timeStep 10 with 5 ticks adds 50 ms of
  // simulated time per event.
  if (ws->timeStep > 0) {
    const double dt = TimeStepMs(ws) / 1000.0;
    for (int k = 0; k < repeat; ++k) TickWorkspace(win, dt);
  } else {
    for (int k = 0; k < repeat; ++k) {
      const int32_t now = xvt_process_clock();
      // Real time: each tick measures the process clock since the previous tick, and 0 when no
      // previous clock is recorded.
      const double dt = ws->previousTickClock != 0 ? (now - ws->previousTickClock) / 1000.0 : 0.0;
      ws->previousTickClock = now;
      TickWorkspace(win, dt);
    }
  }
  HookUpdateStatusLine(win);
}

void AnimationTimerEvent(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  // Ends the animation once the position reaches partCount; every event redraws.
  if (ws->partCount <= ws->buildAnimationPosition) EndBuildAnimation(win);
  RedrawAll(win);
}

bool HandleRunTimer(WINDOW win, int32_t timerId) {
  Workspace* ws = WorkspaceOfWindow(win);
  // Timer fields hold 0 when cleared, so id 0 must never match one.
  if (!ws || timerId == 0) return false;
  if (timerId == ws->clockTimer) {
    ClockTimerEvent(win);
    return true;
  }
  if (timerId == ws->buildAnimationTimer) {
    AnimationTimerEvent(win);
    return true;
  }
  return false;
}

TimeSettingsChoice TimeSettingsInitial(const Workspace* ws) {
  // Defaults: fixed mode when timeStep > 0, step row 0 and kDefaultDelayRow. Each is replaced by
  // an exact match; a delay row must match both period and ticks, so period 1 with 20 ticks gives
  // row 13 and period 1 with 7 ticks keeps row 8.
  TimeSettingsChoice c{ws->timeStep > 0, 0, kDefaultDelayRow};
  for (int r = 0; r < TIME_STEP_ROWS; ++r)
    if (kTimeStepTable[r].ms == ws->timeStep) {
      c.stepRow = r;
      break;
    }
  for (int r = 0; r < TIME_DELAY_ROWS; ++r)
    if (kTimeDelayTable[r].period == ws->timerPeriod && kTimeDelayTable[r].ticks == ws->ticksPerTimerEvent) {
      c.delayRow = r;
      break;
    }
  return c;
}

void TimeSettingsApply(Workspace* ws, const TimeSettingsChoice& choice) {
  // Out-of-range rows clamp to the nearest end, so stepRow 20 gives row 10 (1 ms). Without
  // fixedStep, timeStep 0 selects clock-measured ticks.
  const int step = std::clamp(choice.stepRow, 0, TIME_STEP_ROWS - 1);
  const int delay = std::clamp(choice.delayRow, 0, TIME_DELAY_ROWS - 1);
  ws->timeStep = choice.fixedStep ? kTimeStepTable[step].ms : 0;
  ws->timerPeriod = kTimeDelayTable[delay].period;
  ws->ticksPerTimerEvent = kTimeDelayTable[delay].ticks;
}
