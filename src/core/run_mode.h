// Run-mode mouse and keys: a press that lands on the control of an
// interactive part (a switch's knob, a keypad, a constant's dial or step
// buttons, a car) goes to the part's own mouse function, and the part keeps
// the mouse until the release; typed keys reach the Switches bound to them
// and the selected Keypads. It works alike whether the circuit runs or is
// being edited: in edit mode a press the part does not take becomes an
// ordinary selection press.
#pragma once

#include "core/part.h"
#include "toolkit/xvt_types.h"

struct Workspace;

using RunModePartFn = void (*)(WINDOW win, int part);
using RunModeStepFn = void (*)(WINDOW win, Part* parts, int part, int hitResult);

// What the families that are not linked in directly give the run mode; each
// fills its own entries when it registers. Empty entries do nothing.
struct RunModeHooks {
  // The Keypad (181): true when it used the key.
  bool (*KeypadKeyPress)(WINDOW win, int part, short key) = nullptr;
  // Release hooks of the templates (59, 65, 61, 77): each redraws its part.
  RunModePartFn MouseUp[PART_TYPE_COUNT] = {};
  // Step buttons of the Constant Factor (23) and Constant Offset (137).
  RunModeStepFn ConstantFactorStepTurns = nullptr;
  RunModeStepFn ConstantOffsetStepTurns = nullptr;
};
RunModeHooks& RunModeHooksGet();

// Offers a press to the held part's control; true when the control took it
// (the part then holds the mouse until the release).
bool RunModeMouseDown(WINDOW win, Workspace* ws, Part* parts, PNT where);
// A press on a step button (hit result 6 or more) of a Constant, Constant
// Factor or Constant Offset; true when it turned one.
bool RunModeStepButton(WINDOW win, int part, int hitResult);
// Motion and release while a control holds the mouse.
void RunModeMouseMove(WINDOW win, PNT where);
void RunModeMouseUp(WINDOW win);

// Toggles every Switch bound to key, and the bound Switches one level inside
// integrated circuits and icon parts.
void SwitchKeyPress(WINDOW win, short key);
// Hands key to every selected Keypad; true when one used it.
bool KeypadKeysToSelected(WINDOW win, short key);

// Fills the workspace window's run-mode services (entries already set are
// kept).
void InstallRunModeServices();
