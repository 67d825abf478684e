// Elementwise engines: scalar parts (arithmetic, functions, gates) work on
// arrays cell by cell through these, building a result array of an input's
// shape in the part's slot 0. Two arrays fit together when their parameter
// and element counts agree; cells pair by flat element and parameter. A cell
// that holds NOVALUE gives NOVALUE without calling the function. The result
// array is reused in place while its shape and types stay the same, so the
// steady path allocates nothing.
#pragma once

#include "core/part.h"

// Callback of ArrayApplyFunction: values[0 .. nIn-1] hold the inputs, the
// callback writes its results into values[nIn .. nIn+nOut-1].
using ArrayCellCallback = int (*)(void* context, double* values);

inline constexpr int ARRAY_APPLY_MAX_VALUES = 10;  // nIn + nOut
inline constexpr int ARRAY_APPLY_MAX_OUTPUTS = 16;

// Both live arrays with equal parameter counts and element counts.
bool ArraysSameSize(double a, double b);
// Makes slot hold an array of the source's shape with every parameter of
// code (0: the source's codes); a fitting array is kept as it is, another is
// resized and cleared, an empty slot gets a new cleared array. False only
// when the source is not an array (or the result cannot be made).
bool ArrayPrepareResultSlot(double source, Part* parts, int partIndex, int slot, char code);
// One array through a one-argument function of the function table.
bool ArrayUnaryFunction(double x, Part* parts, int partIndex, int functionId, double scale);
// Array with number, number with array, or two fitting arrays through a
// two-argument function or operator; true without doing anything when
// neither value is an array.
bool ArrayBinaryOp(double a, double b, Part* parts, int partIndex, int op, double scale);
// Three inputs, at least one an array, through the three-input AND (57) or
// OR (58).
bool ArrayLogicOp(double a, double b, double c, Part* parts, int partIndex, int logicId,
                  int invert);
// Up to ten values in and out through a callback, once per cell of the
// array inputs (results in slots 0 .. nOut-1 with code, 0 meaning the lead
// array's codes), or once with the caller's own buffer when no input is an
// array; values must have room for nIn + nOut entries.
bool ArrayApplyFunction(double* values, int nIn, int nOut, Part* parts, int partIndex,
                        void* context, ArrayCellCallback callback, char code);
// Equality of two cells of any element types; false when either is missing.
bool ArrayCellsEqual(int tableA, int elementA, int paramA, int tableB, int elementB, int paramB);
