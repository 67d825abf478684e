// Set union, intersection and difference of array elements. An element is
// one flat position across all parameters (a table row); both arrays must
// have the same type codes. The result is a one-dimensional list in slot 0
// (a list of no elements when nothing is left), in the orders below; the
// lookups go through a hash of A's elements, so the cost is near-linear.
#pragma once

struct Part;

// Element a of table A equals element b of table B: every parameter below
// the smaller count equal by ArrayCellsEqual (a NaN equals nothing).
bool ArrayElementsEqual(int tableA, int elementA, int tableB, int elementB);

// A in order, then every element of B equal to no element of A, in order.
bool ArraySetUnionOp(Part* parts, int partIndex, const double inputs[2]);
// Every element of B equal to some element of A, in B's order.
bool ArraySetIntersectionOp(Part* parts, int partIndex, const double inputs[2]);
// Each element of B cancels the first uncancelled equal element of A. Mode
// 0: what is left of A, then of B; 1: of A only; 2: of B only; other modes
// fail.
enum SetDifferenceMode { SET_DIFFERENCE_SYMMETRIC, SET_DIFFERENCE_ONLY_A, SET_DIFFERENCE_ONLY_B };
bool ArraySetDifferenceOp(Part* parts, int partIndex, const double inputs[2], int mode);
