// The Constant Factor: multiplies the value on its input by its factor, or
// divides it by the factor. A round part built like the Constant, with the
// same optional dial, whose input sits on one side and output on the other.
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int ATTENUATOR_TYPE = 23;
inline constexpr int ATTENUATOR_BUTTON = 404;
inline constexpr int ATTENUATOR_DIALOG = 672;

const PartClass* ConstantFactorClassInit();

// variant: 0 palette and catalog, 1 "Dial", 2 "No Dial..." (through the dialog).
void ConstantFactorCreate(WINDOW win, int variant);
void ConstantFactorAddPart(WINDOW win, const char* name, const char* secondText, int dial);
void ConstantFactorLayout(WINDOW win, int i);
void ConstantFactorDraw(WINDOW win, int i, const RCT* clip);
void ConstantFactorOutline(WINDOW win, int i);
int ConstantFactorHitTest(WINDOW win, int i, PNT p);
void ConstantFactorMouse(WINDOW win, int i, PNT p);
void ConstantFactorStepTurns(WINDOW win, Part* parts, int i, int hitCode);
void ConstantFactorPropagate(WINDOW win, Part* parts, int count, int i);
void ConstantFactorDescribe(WINDOW win, int i, int zero, PNT p, char* text, int size);
int ConstantFactorDialog(WINDOW win, int i);
// The body's text: the operator ('*' or '/') and the factor, with the
// largest precision (6 down to 0) narrower than 55 px (null window: 6 px a
// character).
void ConstantFactorValueText(WINDOW win, double v, bool divide, char* out, int size);
