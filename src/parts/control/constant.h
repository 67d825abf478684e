// The Constant: the operator's value source, a round part that puts its
// `setting` on one output. With its dial on it is a knob the user turns with
// the mouse while the circuit runs; one full revolution changes the value by
// the turn (10 to the power of the turn exponent), which the plus and minus
// boxes on the knob raise and lower. Its dialog also offers a list of named
// physical and mathematical constants.
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int CONSTANT_TYPE = 22;
inline constexpr int CONSTANT_BUTTON = 403;

struct ConstantName {
  const char* name;
  const char* value;  // the text that replaces the name in the Value field
};
inline constexpr int CONSTANT_NAME_COUNT = 34;
extern const ConstantName kConstantNames[CONSTANT_NAME_COUNT];

const PartClass* ConstantClassInit();

// commandIndex: position of the command in the record (0 palette and
// catalog, 1 "Dial", 2 "No Dial..."); 1 when a part was added.
int ConstantCreate(WINDOW win, int commandIndex);
void ConstantAddPart(WINDOW win, const char* name, const char* secondText, int dial);
void ConstantLayout(WINDOW win, int i);
int ConstantDraw(WINDOW win, int i, const RCT* clip);
int ConstantDrawBody(WINDOW win, int i, const RCT* clip);
void ConstantOutline(WINDOW win, int i);
// 0 miss, 1 the dial handle, 2 the body, 10 the plus box, 11 the minus box.
int ConstantHitTest(WINDOW win, int i, PNT p);
void ConstantMouse(WINDOW win, int i, PNT p);
// A press on the plus (10) or minus (11) box.
void ConstantStepTurns(WINDOW win, Part* parts, int i, int hitCode);
int ConstantPropagate(WINDOW win, Part* parts, int count, int i);
void ConstantDescribe(WINDOW win, int i, int zero, PNT p, char* text, int size);
int ConstantDialog(WINDOW win, int i);
int32_t ConstantDialogHandler(WINDOW win, EVENT* ev);
double ConstantTurnSize(int k);

// The dial angle of a value, clockwise from straight up.
double ConstantDialAngle(double setting, int turnExponent);
// The value shown on the body: fixed or exponential notation with the
// largest precision (6 down to 0) whose text is narrower than 55 pixels in
// the window's font (null: a width of 6 pixels per character).
void ConstantValueText(WINDOW win, double v, char* out, int size);

// The dial shared by the Constant and the parts built like it (Constant
// Offset): a round body of radius 30, or 46 with the dial (`choice` bit 0),
// the turn exponent in `choice2`, the value text in the middle and the name
// and second texts above and below it. Body and bounding rectangles must be
// set first.
void DialBodyDraw(WINDOW win, Part& p, COLOR fill, const char* value);
// 0 miss, 1 the dial handle, 2 the body, 10 the plus box, 11 the minus box.
int DialHitTest(WINDOW win, const Part& p, PNT pt);
// Turns `setting` to the mouse point, snapped to a hundredth of a turn.
void DialTurn(WINDOW win, Part& p, PNT pt);
// The plus (10) or minus (11) box: the turn exponent one up or down.
void DialStepTurns(Part& p, int hitCode);
// ConstantValueText, optionally with a sign.
void DialValueText(WINDOW win, double v, bool withSign, char* out, int size);
