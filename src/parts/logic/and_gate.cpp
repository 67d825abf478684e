// The AND Gate: true when all inputs are true; a NAND gate when inverted.
#include "parts/logic/gate_shared.h"
#include "parts/logic/logic_gates.h"
#include "parts/logic/part_common.h"

namespace {

// Eleven outline points of the gate body, mirrored about zero in the first coordinate; the 11
// given in kAndGateKind must stay equal to this count.
constexpr PNT kAndBody[] = {{13, -16}, {13, 3},   {12, 7},   {9, 12},   {4, 15},   {0, 16},
                            {-4, 15},  {-9, 12},  {-12, 7},  {-13, 3},  {-13, -16}};

// Dialog resource 423, the same id kAndGateKind carries. NewGroup starts a separate radio group,
// so the start-state choice (5 to 7) and the input-count choice (8, 9) are picked independently.
XVT_RES_WINDOW(423, "And Gate Settings", Check(4, "Inverted Output"),
               GroupBegin(10, "Start"), Radio(5, "Normal").NewGroup(), Radio(6, "Starts High"),
               Radio(7, "Starts Low"), GroupEnd(), Radio(8, "2 Inputs").NewGroup(),
               Radio(9, "3 Inputs"), DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

}  // namespace

// Each function below hands this one descriptor to the shared Gate routines, so the AND behaviour
// is fixed entirely by these values.
const GateKind kAndGateKind{ANDGATE_TYPE, "AND Gate ", "ANDGATE_INVERT_OUTPUT", "ANDGATE_INPUTS", 57,
                            -26, 17, -16, 17, kAndBody, 11, 423, true, true};

void AndGateCreate(WINDOW win) { AndGateAddPart(win, "AND Gate "); }
void AndGateAddPart(WINDOW win, const char* name) { GateAddPart(kAndGateKind, win, name); }
void AndGateLayout(WINDOW win, int i) { GateLayout(kAndGateKind, win, i); }
void AndGateDraw(WINDOW win, int i, const RCT* clip) { GateDraw(kAndGateKind, win, i, clip); }
void AndGateOutline(WINDOW win, int i) { GateOutline(kAndGateKind, win, i); }
// Hit testing is the only entry that passes no kind, so it does not depend on the gate's outline
// data.
int AndGateHitTest(WINDOW win, int i, PNT p) { return GateHitTest(win, i, p); }
int AndGateDialog(WINDOW win, int i) { return GateDialog(kAndGateKind, win, i); }
void AndGatePropagate(WINDOW win, Part* parts, int count, int i) {
  GatePropagate(kAndGateKind, win, parts, count, i);
}
void AndGateResetAll(WINDOW win, Part* parts, int count) { GateResetAll(kAndGateKind, win, parts, count); }
void AndGateRememberDefaults(int inputs, int invert) { GateRememberDefaults(kAndGateKind, inputs, invert); }
