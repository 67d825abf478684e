// Questions part shells ask about an array by id: counts, sizes, type codes,
// change counter, drawing colour, a parameter as doubles, the Array Lister's
// cell text, and the parameter and dimension labels. A value that is not an
// array id answers false, 0 or an empty text. None of these calls
// ArrayChanged: a label edit reaches the checksum with the owner's next one.
#pragma once

#include <cstdint>

int ArrayElementCount(double value);
int ArrayParameterCount(double value);
// Type code of a parameter; 0 for a non-array or a parameter out of range.
char ArrayTypeCode(double value, int param);
// Table index; -1 for a non-array.
int ArrayIndexOf(double value);
bool ArrayGetChangeCount(double value, uint16_t* count);
bool ArrayGetShape(double value, uint16_t* parameters, uint16_t* dimensions, uint32_t sizes[],
                   int maxDims);
bool ArrayGetShapeAndTypes(double value, uint16_t* parameters, uint16_t* dimensions,
                           uint32_t sizes[], int maxDims, char codes[], int maxParams);
bool ArrayGetShape3(double value, uint16_t* parameters, uint16_t* dimensions, uint32_t* size0,
                    uint32_t* size1, uint32_t* size2);
// out[e] for every element, read clamped (out holds the element count).
bool ArrayParameterToDoubles(double value, int param, double* out);
// The array's checksum as a colour, brightened when dark.
uint32_t ArrayColor(double value);
bool ArrayColorIfArray(double value, uint32_t* colour);
// Cell text at indices for the Array Lister ("--" for no value).
bool ArrayListerFormat(double value, const int indices[], int reserved, int param, char* buf,
                       int len);

bool ArrayGetParameterLabel(double value, int param, char* buf, int len);
bool ArrayGetDimensionLabel(double value, int dim, char* buf, int len);
// Axes 0..2 are parameters 0..2; 3 and above dimension axis - 3.
bool ArrayGetAxisLabel(double value, int axis, char* buf, int len);
// Labels from a tab-separated LabelString (fields cut to 19 characters).
bool ArraySetParameterLabels(double value, const char* text);
bool ArraySetDimensionLabels(double value, const char* text);
// Parameter labels up to the n-th tab (n = parameter count), dimension labels
// after it; ArraySetLabels3 splits after the third field.
bool ArraySetLabels(double value, const char* text);
bool ArraySetLabels3(double value, const char* text);
