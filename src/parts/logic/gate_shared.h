// The code the AND and OR gates share: one descriptor per gate type holds
// what differs (names, keys, geometry, body polygon, logic operation).
#pragma once

#include "core/part.h"
#include "toolkit/xvt.h"

struct GateKind {
  int type;
  const char* nameText;      // name text at creation, display name and a blank
  const char* invertKey;     // settings keys of the defaults
  const char* inputsKey;
  int logicOp;               // function-table id: 57 AND, 58 OR
  int inputLeft;             // left edge of the input terminals, from x
  int outputLeft;            // left edge of the output terminal, from x
  int bodyLeft;              // body rectangle, from x
  int bodyRight;
  const PNT* body;           // two-input polygon as (dy, dx) offsets
  int bodyPoints;
  int dialogResource;
  bool heldOnCreate;         // the AND Gate clears the output's held value
  bool zeroInputsBecomeTwo;  // the AND Gate's Draw turns 0 inputs into 2
};

extern const GateKind kAndGateKind;
extern const GateKind kOrGateKind;

// Input rows of a gate with n inputs: pin k's top edge from y.
int GateInputTop(int pin, int inputs);
// The output pin of an AND or OR gate, clamped to the terminal slots.
int GateOutputPin(const Part& p);

void GateAddPart(const GateKind& k, WINDOW win, const char* name);
void GateLayout(const GateKind& k, WINDOW win, int i);
void GateDraw(const GateKind& k, WINDOW win, int i, const RCT* clip);
void GateOutline(const GateKind& k, WINDOW win, int i);
int GateHitTest(WINDOW win, int i, PNT p);
int GateDialog(const GateKind& k, WINDOW win, int i);
void GatePropagate(const GateKind& k, WINDOW win, Part* parts, int count, int i);
void GateResetAll(const GateKind& k, WINDOW win, Part* parts, int count);
void GateRememberDefaults(const GateKind& k, int inputs, int invert);
// Sets the terminal flags of an AND or OR gate for its input count.
void GateSetTerminals(Part& p);
