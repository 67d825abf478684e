// The engines of the 2D and 3D shape and transform parts: a shape is drawn
// once for plain-number inputs and once per element when inputs carry
// arrays, each in its coordinate system (a transform array of 3 x 3 or 4 x 4
// matrices, one matrix or one per element along a third dimension). Also the
// bulk readers of shape and sound parts.
#pragma once

#include <cstdint>

struct Part;

// A matrix in memory: 4 x 4 doubles row by row; a 3 x 3 one uses the
// top-left entries.
using ArrayShapeCallback = int (*)(void* context, double* values, const double* matrix);
using ArrayShape2DCallback = int (*)(void* context, double* values, const double* matrix,
                                     const char* label, int element);

inline constexpr int ARRAY_SHAPE3D_MAX_VALUES = 10;
inline constexpr int ARRAY_SHAPE2D_MAX_VALUES = 15;
inline constexpr int ARRAY_SHAPE_LABEL_SIZE = 20;

// values[0..nIn-1] are the inputs; results go to values[nIn..nIn+nOut-1] and,
// with array inputs, to slots 0..nOut-1 (NOVALUE for a skipped element).
bool ArrayApply3DShape(double* values, int nIn, double transform, int n, int nOut, Part* parts,
                       int partIndex, void* context, ArrayShapeCallback callback);
// As the 3D engine, with a label input (index, -1 for none) turned into a
// label text per element; array inputs whose first parameter is text pass
// their id.
bool ArrayApply2DShape(double* values, int nIn, double transform, int n, int labelIndex, int nOut,
                       Part* parts, int partIndex, void* context, ArrayShape2DCallback callback);
// One call with the inputs as they are and the transform's single matrix.
bool ArrayApplyFunctionBend(double* values, int nIn, double transform, int n, int nOut,
                            Part* parts, int partIndex, void* context, ArrayShapeCallback callback);

bool ArrayGetMatrix(double arrayId, int n, double* matrix);
bool ArrayGetMatrixAt(double arrayId, int n, int element, double* matrix);
bool ArraySetMatrix(double arrayId, int n, const double* matrix);

// (x, y) pairs of parameters 0 and 1, pairs holding NOVALUE left out.
int ArrayGetPointPairs(double arrayId, double* out);
// One line of a 2-dimension grid: flag set fixes the first index at line.
int ArrayGetPolyline(double arrayId, int line, int flag, double* out);
// Every cell of a parameter, NOVALUE as 0.0.
int ArrayGetParameterDoubles(double arrayId, int param, double* out);
int ArrayGetSamples16(double arrayId, int param, int16_t* out);
int ArrayGetStereo16(double arrayId, int left, int right, int16_t* out);
