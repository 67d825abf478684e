// Reading and writing cells of any element type as doubles or as typed
// values, with the no-value markers translated, and copying cells between
// parameters of different types. Every cell operation takes a table index
// found with ArrayFind, then (element, param) counted from 0, and checks the
// cell first: a failed check reads 0 and writes nothing. None of them calls
// ArrayChanged.
#pragma once

#include <cstdint>

// Double to 32-bit integer: truncation toward zero; NaN, NOVALUE and values
// outside the 32-bit range give -2147483648.
int32_t ArrayTruncToLong(double v);
// Double to single: rounded; beyond the single range an infinity.
float ArrayRoundToSingle(double v);
// Locale-independent atof / atol (32-bit) of a cell text.
double ArrayTextToDouble(const char* text);
int32_t ArrayTextToLong(const char* text);

double ArrayGetValue(int tableIndex, int element, int param);
void ArraySetValue(int tableIndex, int element, int param, double v);
int32_t ArrayGetInt(int tableIndex, int element, int param);
float ArrayGetSingle(int tableIndex, int element, int param);
int16_t ArrayGetShort(int tableIndex, int element, int param);
uint8_t ArrayGetByte(int tableIndex, int element, int param);
signed char ArrayGetChar(int tableIndex, int element, int param);
void ArraySetSingle(int tableIndex, int element, int param, float v);
void ArraySetShort(int tableIndex, int element, int param, int16_t v);
void ArraySetLong(int tableIndex, int element, int param, int32_t v);
void ArraySetChar(int tableIndex, int element, int param, signed char v);

// Every cell to its type's no-value form, then ArrayChanged.
bool ArraySetAllNoValue(double value);
// dst from an array of the same parameter and element counts, or every cell
// from a number; then ArrayChanged.
bool ArrayFillOrCopy(double dst, double src);
// Cells 0 .. min(element counts) - 1, converted by the cell copy rule.
void ArrayCopyParameter(int dstIndex, int dstParam, int srcIndex, int srcParam);
void ArrayCopyElement(int dstIndex, int dstElement, int dstParam, int srcIndex, int srcElement,
                      int srcParam);
// Removes blanks at both ends, in place.
void TrimSpaces(char* text);
