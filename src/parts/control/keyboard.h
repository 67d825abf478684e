// The Keyboard: every key typed in its workspace window goes onto eight data
// outputs (D7 .. D0) and pulses a ninth, Valid. Keyboards inside integrated
// circuits and icon parts receive the keys of the window that holds them.
#pragma once

#include "core/part.h"
#include "core/workspace.h"
#include "toolkit/xvt.h"

inline constexpr int KEYBOARD_TYPE = 95;
inline constexpr int KEYBOARD_DIALOG = 1693;
inline constexpr int KEYBOARD_VALID = 8;

void RegisterKeyboardPart();

void KeyboardCreate(WINDOW win, int variant);
void KeyboardLayout(WINDOW win, int i);
void KeyboardDraw(WINDOW win, int i, const RCT* clip);
void KeyboardOutline(WINDOW win, int i);
int KeyboardHitTest(WINDOW win, int i, PNT p);
int KeyboardDialog(WINDOW win, int i);
// A character typed in a workspace window; true when the workspace or one
// of its integrated circuits or icon parts holds a Keyboard.
bool KeyboardKeyPress(WINDOW win, int key);
void KeyboardTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);
void KeyboardTickPropagate(WINDOW win, Part* parts, int count, int i);
