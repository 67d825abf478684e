// What the four arithmetic types share: creation, the triangle body, the
// terminal layout, hit test, propagation and the status line.
#pragma once

#include "core/part.h"
#include "toolkit/xvt.h"

struct ArithmeticKind {
  int type;
  const char* nameText;
  const char* displayName;
  int arrayOp;                       // function-table id of the elementwise operation
  double (*scalar)(double a, double b);
  void (*sign)(WINDOW win, int x, int y);  // the operation sign, after the body
  void (*afterLayout)(WINDOW win, int x, int y);  // texts placed after the layout, or null
};

void ArithmeticCreate(const ArithmeticKind& k, WINDOW win);
void ArithmeticLayout(WINDOW win, int i);
void ArithmeticDraw(const ArithmeticKind& k, WINDOW win, int i, const RCT* clip);
void ArithmeticOutline(WINDOW win, int i);
int ArithmeticHitTest(WINDOW win, int i, PNT p);
void ArithmeticPropagate(const ArithmeticKind& k, WINDOW win, Part* parts, int count, int i);
void ArithmeticDescribe(const ArithmeticKind& k, WINDOW win, int i, char* text, int size);

// The triangle with a 15 px strip on its left side (Sum, Product,
// Integrator), and the line between strip and triangle.
void ArithmeticStripTriangle(WINDOW win, int x, int y);
// Whether two values are the same for change reports (NaN equals NaN).
bool SameValue(double a, double b);

// The Integrator's and the Delay's publication: the held value of pin
// becomes its output, and readers hear of it when it changed (a reset may
// have set the output in place, so the stored hash decides).
void PublishHeldValue(WINDOW win, Part* parts, int count, int i, int pin);
// The state word of a clocked part's status line: "not running", "paused",
// "initializing" (level above 2.0) or "running".
const char* ClockedPartState(WINDOW win, double level);

// Runs a dialog of buttons only and returns the id of the button that ended
// it. With keys, Enter gives enterId and Esc escId; the close box gives
// closeId.
int ArithmeticRunDialog(int resource, bool keys, int enterId, int escId, int closeId);
