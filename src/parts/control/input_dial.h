// A dial that works on the value at its input: the Constant's round body and
// optional dial, an input terminal on one side and the output on the other,
// and one settings dialog (labels, value, dial, turn, input side). Constant
// Factor and Constant Offset are rows of it; each keeps its own named slot
// functions, which only pass their row on.
#pragma once

#include "core/part.h"
#include "toolkit/xvt.h"

struct InputDialRow {
  int type;
  const char* displayName;  // for the status line
  int dialogId;             // a resource with the shared control ids
  // Settings keys; divideKey null where the type has no multiply/divide choice.
  const char* settingKey;
  const char* directionKey;
  const char* adjustableKey;
  const char* eachTurnKey;
  const char* divideKey;
  int arrayOp;     // the element-wise operation on an array input
  int divideOp;    // the same when the divide bit is set
  // The result for a plain number x that is a value.
  double (*Apply)(const Part& p, double x);
  // The text in the body: the setting with the type's sign.
  void (*ValueText)(WINDOW win, const Part& p, char* out, int size);
  bool cursorOnlyWithDial;  // else the placing cursor in every case
  bool heldOutputZero;      // the output's held value starts at 0.0
};

// choice bits
inline constexpr int INPUT_DIAL_BIT = 1;
inline constexpr int INPUT_DIAL_DIVIDE_BIT = 4;
// Controls of the dialog resources built on the frame.
inline constexpr int INPUT_DIAL_OK = 1, INPUT_DIAL_CANCEL = 2, INPUT_DIAL_DELETE = 3, INPUT_DIAL_UPPER = 11,
                     INPUT_DIAL_VALUE = 20, INPUT_DIAL_LOWER = 31, INPUT_DIAL_DIAL = 41, INPUT_DIAL_TURN_TEXT = 60,
                     INPUT_DIAL_TURN_BAR = 61, INPUT_DIAL_MULTIPLY = 71, INPUT_DIAL_DIVIDE = 72;

void InputDialAddPart(const InputDialRow& row, WINDOW win, const char* name, const char* secondText, int dial);
// variant: 0 palette and catalog, 1 "Dial", 2 "No Dial..." (through the dialog).
void InputDialCreate(const InputDialRow& row, WINDOW win, int variant);
void InputDialLayout(const InputDialRow& row, WINDOW win, int i);
int InputDialDrawBody(const InputDialRow& row, WINDOW win, int i, const RCT* clip);
void InputDialDraw(const InputDialRow& row, WINDOW win, int i, const RCT* clip);
void InputDialOutline(const InputDialRow& row, WINDOW win, int i);
int InputDialHitTest(const InputDialRow& row, WINDOW win, int i, PNT pt);
void InputDialMouse(const InputDialRow& row, WINDOW win, int i, PNT pt);
void InputDialStepTurns(WINDOW win, Part* parts, int i, int hitCode);
void InputDialPropagate(const InputDialRow& row, WINDOW win, Part* parts, int count, int i);
void InputDialDescribe(const InputDialRow& row, WINDOW win, int i, char* text, int size);
int InputDialDialog(const InputDialRow& row, WINDOW win, int i);
