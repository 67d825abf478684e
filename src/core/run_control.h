// The clock and run control of a workspace: Run, Stop, Pause, Step, Small
// Steps and Reset; the clock timer and the ticks each timer event performs;
// what one tick does; the clock sound and units; the Time Settings dialog;
// and the build animation that lessons and merges use.
#pragma once

#include <cstdint>

#include "toolkit/xvt.h"

struct Workspace;

// Run-control tool and command ids.
inline constexpr int CMD_RUN = 932;
inline constexpr int CMD_STOP = 965;
inline constexpr int CMD_PAUSE = 933;
inline constexpr int CMD_STEP = 434;
inline constexpr int CMD_RESET = 435;
inline constexpr int CMD_SMALL_STEPS = 963;
inline constexpr int CMD_TIME_SETUP = 305;
inline constexpr int CMD_CLOCK_SOUND = 321;
inline constexpr int CMD_CLOCK_UNITS_FIRST = 351;  // 351 Hide .. 355 Days
inline constexpr int CMD_AUTO_CALCULATE = 302;

int TimeStepMs(Workspace* ws);
void StartClock(WINDOW win);
void StopClock(WINDOW win);
void TickWorkspace(WINDOW win, double dt);
void SyncRunTools(WINDOW win);
void StartBuildAnimation(WINDOW win, double fromIndex, short runAfterwards);
void EndBuildAnimation(WINDOW win);
void SetClockUnits(WINDOW win, short units);

// The commands.
void RunCircuit(WINDOW win);
void StopCircuit(WINDOW win);
void PauseCircuit(WINDOW win);
void StepCircuit(WINDOW win);
void ResetCircuit(WINDOW win);
void ToggleSmallSteps(WINDOW win);
void TimeSetupCommand(WINDOW win);
void ToggleClockSound(WINDOW win);
void ClockUnitsCommand(WINDOW win, short units);
// Runs one of the run-control commands above; false for any other id.
bool DoRunCommand(WINDOW win, int command);

// A timer event of the workspace window: the clock timer performs its ticks,
// the animation timer advances the build animation. False when the id is
// neither.
bool HandleRunTimer(WINDOW win, int32_t timerId);
void ClockTimerEvent(WINDOW win);
void AnimationTimerEvent(WINDOW win);

// Time Settings: the two tables and the dialog.
struct TimeStepRow {
  int ms;
  const char* label;
};
struct TimeDelayRow {
  int period;
  int ticks;
  const char* label;
};
inline constexpr int TIME_STEP_ROWS = 11;
inline constexpr int TIME_DELAY_ROWS = 16;
extern const TimeStepRow kTimeStepTable[TIME_STEP_ROWS];
extern const TimeDelayRow kTimeDelayTable[TIME_DELAY_ROWS];

// The rows and mode the dialog opens with for a workspace.
struct TimeSettingsChoice {
  bool fixedStep;
  int stepRow;
  int delayRow;
};
TimeSettingsChoice TimeSettingsInitial(const Workspace* ws);
// Stores a confirmed choice in the workspace.
void TimeSettingsApply(Workspace* ws, const TimeSettingsChoice& choice);

bool TimeSettingsDialog(WINDOW win);
int32_t TimeSettingsHandler(WINDOW win, EVENT* ev);
