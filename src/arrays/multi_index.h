// Cells by one index per dimension: the flat index (first dimension fastest)
// and its inverse, setting and reading cells by indices, inserting and
// deleting points, the storing step of the data gathering parts, clamped and
// interpolated reads and the Array Get Value operation with its probe.
#pragma once

#include <cstdint>

struct Part;

// Index modes of coordinates.
enum ArrayIndexMode {
  ARRAY_CLIP_INPUT = 0,
  ARRAY_ROUND_INPUT = 1,
  ARRAY_INTERPOLATE = 2,
  ARRAY_PROBE_ABOVE = 3,
  ARRAY_PROBE_BELOW = 4,
};

// Storing modes of ArrayStoreValues.
enum ArrayStoreMode {
  ARRAY_STORE_DATA = 0,
  ARRAY_STORE_MINIMUM = 1,
  ARRAY_STORE_MAXIMUM = 2,
  ARRAY_STORE_COUNT = 3,
  ARRAY_STORE_SUM = 4,
  ARRAY_STORE_SUM_SQUARES = 5,
  ARRAY_STORE_SUM_CUBES = 6,
};

// e = i0 + i1*s0 + i2*s0*s1 ...; 0 when e falls outside 0 .. elementCount-1.
// Indices are not checked one by one.
int ArrayFlatIndex(int dimensions, int elementCount, const int32_t sizes[], const int indices[]);
// The inverse; false (and all indices 0) for an element outside the array.
bool ArrayIndicesOf(int dimensions, int elementCount, const int32_t sizes[], int element,
                    int indices[]);

// Matrix cell (i, j) of a 2-dimensional array; 0.0 for any other shape.
double ArrayGet2D(int tableIndex, int i, int j, int param);
// Writes one cell by indices (param counted from 1), then ArrayChanged.
bool ArraySetAtIndices(double value, const int indices[], int param, double v);
void ArraySetAt3(double value, int i0, int i1, int i2, int param, double v);
// Point lists (x in parameter 0, y in parameter 1); the element count stays.
bool ArrayInsertPoint(double value, int pos, double x, double y);
bool ArrayDeletePoint(double value, int pos);
// The storing step of the Array Data Gather and Array Data Store parts;
// paramMode 0 stores at a position, 1 into one parameter of every element.
bool ArrayStoreValues(double target, double index, double values, int mode, int paramMode);
bool ArrayDataStoreCopyOp(Part* parts, int partIndex, double source);

// Reads with element and parameter clamped into range; no message.
double ArrayGetClamped(double value, int element, int param);
// t == 0: a; t == 1: b; else NOVALUE when either is NOVALUE, else the blend.
double LerpNoValue(double t, double a, double b);
// Multilinear value over the first k dimensions around base, reading only
// cells of nonzero weight. base is restored before returning.
double ArrayLerpCorners(int tableIndex, int param, int base[], const double frac[], int k);
// Value at coordinates (modes 0..2, param counted from 1).
bool ArrayInterpolate(double value, const double coords[], int mode, int param, double* out);
bool ArrayInterpolateAt3(double value, double c0, double c1, double c2, int mode, int param,
                         double* out);
// The Array Get Value operation (param counted from 0).
bool ArrayGetValueOp(Part* parts, int partIndex, double source, double index, int mode, int param,
                     double rx, double ry, double* out);
// Largest (mode 3) or smallest (mode 4) value on and inside an ellipse.
double ArrayProbeEllipse(int tableIndex, const double centre[2], int mode, int param, double rx,
                         double ry);
