// Memory Stack mirror array, Array Permute (combinations) and Bezier arrays.
#pragma once

#include <cstdint>

struct Part;

// Slot 0 mirrors the Memory Stack (element 0 newest). A pop (choice 0 LIFO:
// element 0, 1 FIFO: the last) puts the value in *popped and shrinks the
// array; a push grows it with the value as element 0; both in one call pop
// first, then push. False when neither, or on a pop with no stack array
// (*popped NOVALUE).
bool MemoryStackArrayOp(Part* parts, int partIndex, bool push, bool pop, double value, double* popped);

// Number of k-element combinations of n, or -1 when it passes 32 bits.
int64_t ArrayCombinationCount(int n, int k);
// Slot 0: every k-element combination of the input's parameter-0 elements
// in lexicographic order, as a k x C array of the input's first type. A
// group size outside 1..n, or a count the store cannot hold, fails with a
// message; a value that is not an array frees slot 0 and fails.
bool ArrayPermuteOp(Part* parts, int partIndex, double input, int k);

// The cubic Bezier curve of control points p[0..3] (numbers, or arrays whose
// element 0 gives one coordinate per parameter) at every element of t's
// parameter 0 (a number t is one value): slot 0 holds one Double parameter
// per coordinate. order 0 (linear) uses p[0..1], 1 (quadratic) p[0..2],
// anything else the cubic with all four.
bool BezierArrayOp(const double p[4], double t, Part* parts, int partIndex, int order = 2);
// The Bezier of that order at t of the control values p[0..3].
double BezierValue(const double p[4], double t, int order);
