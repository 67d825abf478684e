// The Keypad: a panel of 1 to 16 numeric entry fields, one per output. While
// the keypad is selected and its entry is enabled, typed digits, sign,
// decimal point and exponent edit the current field, whose number is its
// output's value. The fields are kept in the second text, joined by '|'.
#pragma once

#include <string>

#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int KEYPAD_TYPE = 181;
inline constexpr int KEYPAD_DIALOG = 5784;
inline constexpr int KEYPAD_MAX_FIELDS = 16;
inline constexpr int KEYPAD_ENABLE_ITEM = 100;
inline constexpr int KEYPAD_CLEAR_KEY = 317;

void RegisterKeypadPart();

void KeypadCreate(WINDOW win, int variant);
void KeypadLayout(WINDOW win, int i);
void KeypadDraw(WINDOW win, int i, const RCT* clip);
void KeypadOutline(WINDOW win, int i);
// 0 outside, 1 the "Enable Keypad" button of a selected keypad or a field
// row while entry is enabled, 2 elsewhere on the body.
int KeypadHitTest(WINDOW win, int i, PNT p);
void KeypadMouse(WINDOW win, int i, PNT p);
// A key offered to a selected keypad; true when entry is enabled (taken).
bool KeypadKeyPress(WINDOW win, int i, short key);
void KeypadPropagate(WINDOW win, Part* parts, int count, int i);
int KeypadDialog(WINDOW win, int i);

// The number of fields of a part, kept within 1 .. 16.
int KeypadFieldCount(const Part& p);
// Field k of a part's second text ("" when it has fewer fields).
std::string KeypadField(const Part& p, int k);
// A field edited by one key; true when the key changed it.
bool KeypadEditField(std::string& field, int key);
