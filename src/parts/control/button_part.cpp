/*
 * Runs the Button part: a rounded box with one logic input on its left and a glyph for its chosen
 * action. ButtonPropagate watches the input's level across 2.0 and hands each change to Act, which
 * changes the workspace's running, paused and smallSteps flags, its clock and the palette's
 * pressed tools. The action lives in the part's choice, and ButtonDialog also saves it under
 * BUTTON_ACTION as the default for the next new Button. RegisterButtonPart puts these functions
 * into one PartClass row for BUTTON_TYPE.
 */
#include "parts/control/button_part.h"

#include <algorithm>

#include "core/dispatch.h"
#include "core/family_hooks.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/run_control.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/workspace_draw.h"
#include "parts/control/control_common.h"
#include "parts/display/display_common.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kDelete = 3, kAction = 5;
// Order follows the ButtonAction enum, so a part's choice indexes this list directly.
constexpr const char* kActions[6] = {"Reset", "Stop", "Run", "Pause", "Step", "Slow"};

XVT_RES_WINDOW(BUTTON_DIALOG, "Button Settings", Text(4, "Action:"), ListButton(kAction).W(90),
               DefButton(kOk, "OK"), Button(kCancel, "Cancel"), Button(kDelete, "Delete"));

// Clamping keeps a stray choice inside 0 .. 5, so anything above 5 acts and draws as Slow.
int Action(const Part& p) { return std::clamp(p.choice, 0, 5); }

// The body is 30 by 30 around the centre; the bounds reach 11 more to the left to cover the input
// pin that ButtonLayout puts at x - 25 .. x - 15.
void SetRects(Part& p, int x, int y) {
  p.bodyRect = RCT{y - 15, x - 15, y + 15, x + 15};
  p.boundsRect = RCT{y - 16, x - 26, y + 16, x + 16};
}

void DrawGlyph(WINDOW win, int action, int x, int y) {
  PartSetTools(win, 1, COLOR_BLACK);
  switch (action) {
    case BUTTON_RESET: {
      static constexpr PNT kArrow[] = {{-10, 6}, {0, -4}, {10, 6}, {10, 10}, {0, 0}, {-10, 10}, {-10, 6}};
      PartDrawOffsets(win, x, y, kArrow, 7, true);
      const RCT bar{y - 10, x - 10, y + 11, x - 5};
      xvt_dwin_draw_rect(win, &bar);
      break;
    }
    case BUTTON_STOP: {
      const RCT r{y - 7, x - 7, y + 7, x + 7};
      xvt_dwin_draw_rect(win, &r);
      break;
    }
    case BUTTON_RUN: {
      static constexpr PNT kTriangle[] = {{-8, -8}, {0, 8}, {8, -8}};
      PartDrawOffsets(win, x, y, kTriangle, 3, true);
      break;
    }
    case BUTTON_PAUSE: {
      const RCT a{y - 8, x - 8, y + 8, x - 2}, b{y - 8, x + 2, y + 8, x + 8};
      xvt_dwin_draw_rect(win, &a);
      xvt_dwin_draw_rect(win, &b);
      break;
    }
    case BUTTON_STEP: {
      static constexpr PNT kStep[] = {{-10, -2}, {0, 8}, {10, -2}, {10, -6}, {0, 4}, {-10, -6}, {-10, -2}};
      PartDrawOffsets(win, x, y, kStep, 7, true);
      break;
    }
    // This case serves BUTTON_SLOW and any other action, drawn with a pen two wide.
    default: {
      static constexpr PNT kSlow[] = {{8, -8}, {-8, 0}, {8, 8}, {8, -8}};
      PartSetPenWidth(win, 2);
      PartDrawOffsets(win, x, y, kSlow, 4, false);
      break;
    }
  }
}

void AddButton(WINDOW win) {
  const int n = PartAppend(win, BUTTON_TYPE, "Button ");
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  // With no saved setting the new Button gets action 1, Stop.
  p.choice = std::clamp(SettingsGetInt("BUTTON_ACTION", 1), 0, 5);
  p.direction = 1;
  p.terminalCount = 1;
  p.term[0].isInput = 1;
  PartFinishCreate(win);
  xvt_win_set_cursor(win, CURSOR_PLACE);
}

// Sets the step counter and simulation time to zero and takes a fresh clock baseline before the
// parts are reset.
void RestartRun(WINDOW win, Workspace& ws, Part* parts, int count) {
  ws.smallStepCounter = 0;
  ws.simTime = 0.0;
  ws.previousTickClock = xvt_process_clock();
  ResetAllPartsKeepState(win, parts, count, 1);
  ResetAllPartsKeepState(win, parts, count, 1);
}

// high is true when the input is above 2.0; Reset, Stop, Run and Step act only on a change to
// high, while Pause and Slow follow the level both ways.
void Act(WINDOW win, Workspace& ws, Part* parts, int count, int action, bool high) {
  switch (action) {
    case BUTTON_RESET: {
      if (!high) return;
      // In a live run the clock is stopped around the restart and started again, so a paused or
      // stopped workspace stays that way.
      const bool live = ws.running && !ws.paused;
      if (live) StopClock(win);
      RestartRun(win, ws, parts, count);
      if (live) StartClock(win);
      return;
    }
    case BUTTON_STOP:
      // Stop while not running does nothing, as does Run while already running.
      if (!high || !ws.running) return;
      HookShowToolPalette(win, -2);
      EnableEditingMenus(win, 1);
      ws.running = 0;
      SyncRunTools(win);
      HookSetToolPressed(win, CMD_RUN, false);
      HookSetToolPressed(win, CMD_STOP, true);
      StopClock(win);
      RunPartHook(PartHook::StatusResetAll, win, parts, count);
      return;
    case BUTTON_RUN:
      if (!high || ws.running) return;
      HookShowToolPalette(win, -1);
      EnableEditingMenus(win, 0);
      ws.running = 1;
      SyncRunTools(win);
      RestartRun(win, ws, parts, count);
      HookSetToolPressed(win, CMD_STOP, false);
      HookSetToolPressed(win, CMD_RUN, true);
      StartClock(win);
      return;
    case BUTTON_PAUSE:
      ws.paused = high ? 1 : 0;
      HookSetToolPressed(win, CMD_PAUSE, high);
      if (ws.running) {
        if (high)
          StopClock(win);
        else
          StartClock(win);
        RunPartHook(PartHook::StatusResetAll, win, parts, count);
      }
      return;
    case BUTTON_STEP: {
      // Step works only when stopped or paused; running is forced to 1 for one tick of TimeStepMs
      // converted to seconds (50 ms gives 0.05), then its earlier value comes back so a stopped
      // workspace stays stopped.
      if (!high || (ws.running && !ws.paused)) return;
      const uint16_t wasRunning = ws.running;
      ws.running = 1;
      TickWorkspace(win, TimeStepMs(&ws) / 1000.0);
      ws.running = wasRunning;
      RedrawWorkspace(win, true, nullptr);
      return;
    }
    default:
      ws.smallSteps = high ? 1 : 0;
      HookSetToolPressed(win, CMD_SMALL_STEPS, high);
      return;
  }
}

}  // namespace

int ButtonDialog(WINDOW win, int i) {
  // A negative i means a new Button is being made; a non-negative i with no part behind it returns
  // 0.
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  // The last field is true only when an existing part is being edited.
  const ListDialogSpec spec{BUTTON_DIALOG, kAction, kActions, 0, 6, kOk, kCancel, kDelete, p != nullptr};
  int action = p ? Action(*p) : std::clamp(SettingsGetInt("BUTTON_ACTION", 1), 0, 5);
  const int result = RunListDialog(spec, &action);
  if (result == kCancel) return 0;
  if (result == kDelete) {
    // Delete with no part (create mode) changes nothing but still returns 1.
    if (p) DeletePart(win, i);
    return 1;
  }
  // Any result other than Cancel or Delete keeps the action as the default for later Buttons.
  SettingsSetInt("BUTTON_ACTION", action);
  SettingsSave();
  if (!p) {
    AddButton(win);
    return 1;
  }
  // The part is erased with its old glyph before the choice changes, then drawn with the new one.
  PartErase(win, i);
  p->choice = action;
  PartRedraw(win, i);
  return 1;
}

void ButtonLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  if (Part* p = PartAt(win, i, &x, &y)) p->pinRect[0] = RCT{y - 5, x - 25, y + 5, x - 15};
}

void ButtonDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetRects(*p, x, y);
  // The rectangles are brought up to date before the clip test, so outline and hit test see
  // current positions even when nothing is drawn.
  if (!PartBeginDraw(win, p, clip)) return;
  const int pen = PartPenWidth(*p);
  PartSetTools(win, pen, p->hasValue ? LogicColor(false, p->term[0].value) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 5, 5);
  DrawGlyph(win, Action(*p), x, y);
  ButtonLayout(win, i);
  PartDrawTerminals(win, *p, 1, pen);
  PartRestoreTools(win);
}

void ButtonOutline(WINDOW win, int i) { ControlRoundOutline(win, i, SetRects, ButtonLayout, 5); }

int ButtonHitTest(WINDOW win, int i, PNT pt) { return ControlBodyHitTest(win, i, pt, SetRects); }

void ButtonPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  double now = NOVALUE;
  // With no readable input the part keeps its stored value and does nothing.
  if (!ReadInputValue(parts, i, 0, &now)) return;
  const double old = p.term[0].value;
  p.term[0].value = now;
  const bool high = now > 2.0;
  // Only a crossing of 2.0, or the first value, goes further: 3.0 to 4.5 stays high and is
  // ignored, while 1.0 to 3.0 acts with high true.
  if (high == (old > 2.0) && p.hasValue) return;
  p.hasValue = 1;
  PartInvalidate(win, p);
  Workspace* ws = WorkspaceOfWindow(win);
  // Only the workspace's own parts array reaches Act; inside an inner circuit the Button just
  // stores and redraws its input.
  if (!ws || ws->parts != parts) return;
  Act(win, *ws, parts, count, Action(p), high);
}

void RegisterButtonPart() {
  static const PartClass row = [] {
    PartClass c;
    // Create opens the dialog with i = -1; the part is appended only when the user confirms with
    // OK.
    c.Create = [](WINDOW win, int) { ButtonDialog(win, -1); };
    c.Draw = ButtonDraw;
    c.Layout = ButtonLayout;
    c.Dialog = ButtonDialog;
    c.Outline = ButtonOutline;
    c.HitTest = ButtonHitTest;
    c.Propagate = ButtonPropagate;
    return c;
  }();
  static const PartFamilyEntry rows[] = {{BUTTON_TYPE, &row}};
  RegisterPartFamily(rows);
}
