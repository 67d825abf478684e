// Dialog Ok, Dialog Value and Dialog Yes/No: when "Now" rises, a running
// circuit shows a message box, asks for a number or asks a question, and
// the answer goes out on the outputs.
#pragma once

#include "core/part.h"
#include "toolkit/xvt.h"

// Type numbers that tag a part as one of the three dialog kinds; each kind has its own row of
// hooks declared below.
inline constexpr int DIALOGOK_TYPE = 290;
inline constexpr int DIALOGYESNO_TYPE = 291;
inline constexpr int DIALOGVALUE_TYPE = 292;
// Resource numbers of the three settings dialogs; their order here does not follow the type
// numbers, where Yes/No is 291 and Value is 292.
inline constexpr int DIALOGOK_DIALOG = 7067;
inline constexpr int DIALOGVALUE_DIALOG = 7037;
inline constexpr int DIALOGYESNO_DIALOG = 7065;

void RegisterDialogParts();

int DialogOkPostMessage(int kind, const char* text);
// The question comes with three button labels, and yes, no and extra are out-parameters that
// receive numbers.
int DialogYesNoAsk(const char* question, const char* first, const char* second, const char* third, double* yes,
                   double* no, double* extra);

void DialogOkAddPart(WINDOW win, const char* name, int kind, const char* message, bool place);
void DialogValueAddPart(WINDOW win, const char* name, const char* message, bool place);
void DialogYesNoAddPart(WINDOW win, const char* name, const char* message, bool place);

// The hooks of the Ok kind take the window and the part's index i in that window's workspace,
// while Propagate works on the parts array and count passed to it; the Value and Yes/No rows below
// follow the same pattern.
void DialogOkCreate(WINDOW win);
void DialogOkLayout(WINDOW win, int i);
void DialogOkDraw(WINDOW win, int i, const RCT* clip);
void DialogOkOutline(WINDOW win, int i);
int DialogOkHitTest(WINDOW win, int i, PNT pt);
int DialogOkDialog(WINDOW win, int i);
void DialogOkPropagate(WINDOW win, Part* parts, int count, int i);

void DialogValueCreate(WINDOW win);
void DialogValueLayout(WINDOW win, int i);
void DialogValueDraw(WINDOW win, int i, const RCT* clip);
void DialogValueOutline(WINDOW win, int i);
int DialogValueHitTest(WINDOW win, int i, PNT pt);
int DialogValueDialog(WINDOW win, int i);
void DialogValuePropagate(WINDOW win, Part* parts, int count, int i);

void DialogYesNoCreate(WINDOW win);
void DialogYesNoLayout(WINDOW win, int i);
void DialogYesNoDraw(WINDOW win, int i, const RCT* clip);
void DialogYesNoOutline(WINDOW win, int i);
int DialogYesNoHitTest(WINDOW win, int i, PNT pt);
int DialogYesNoDialog(WINDOW win, int i);
void DialogYesNoPropagate(WINDOW win, Part* parts, int count, int i);
