// The OR Gate: true when any input is true; a NOR gate when inverted.
#include "parts/logic/gate_shared.h"
#include "parts/logic/logic_gates.h"

namespace {

// Supplies the OR gate's outline offsets, settings dialog layout and kind record to the shared
// gate routines. Each function here forwards to its gate counterpart with kOrGateKind, and those
// routines do the drawing, layout, dialog, propagation, reset and remembered defaults.
constexpr PNT kOrBody[] = {{13, -16}, {13, -2},  {11, 6},   {6, 14},  {0, 20},  {-6, 14},
                           {-11, 6},  {-13, -2}, {-13, -16}, {-8, -13}, {0, -11}, {8, -13}};

// The dialog offers an inverted output, a start state and a choice of 2 or 3 inputs.
XVT_RES_WINDOW(5225, "Or Gate Settings", Check(4, "Inverted Output"),
               GroupBegin(10, "Start"), Radio(5, "Normal").NewGroup(), Radio(6, "Starts High"),
               Radio(7, "Starts Low"), GroupEnd(), Radio(8, "2 Inputs").NewGroup(),
               Radio(9, "3 Inputs"), DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

}  // namespace

// The kind names the settings keys for the inverted output and the input count. It also points at
// the 12 body offsets above and the 5225 dialog resource.
const GateKind kOrGateKind{ORGATE_TYPE, "OR Gate ", "ORGATE_INVERT_OUTPUT", "ORGATE_INPUTS", 58,
                           -24, 19, -14, 19, kOrBody, 12, 5225, false, false};

void OrGateCreate(WINDOW win) { OrGateAddPart(win, "OR Gate "); }
void OrGateAddPart(WINDOW win, const char* name) { GateAddPart(kOrGateKind, win, name); }
void OrGateLayout(WINDOW win, int i) { GateLayout(kOrGateKind, win, i); }
void OrGateDraw(WINDOW win, int i, const RCT* clip) { GateDraw(kOrGateKind, win, i, clip); }
void OrGateOutline(WINDOW win, int i) { GateOutline(kOrGateKind, win, i); }
int OrGateHitTest(WINDOW win, int i, PNT p) { return GateHitTest(win, i, p); }
int OrGateDialog(WINDOW win, int i) { return GateDialog(kOrGateKind, win, i); }
void OrGatePropagate(WINDOW win, Part* parts, int count, int i) {
  GatePropagate(kOrGateKind, win, parts, count, i);
}
void OrGateResetAll(WINDOW win, Part* parts, int count) { GateResetAll(kOrGateKind, win, parts, count); }
void OrGateRememberDefaults(int inputs, int invert) { GateRememberDefaults(kOrGateKind, inputs, invert); }
