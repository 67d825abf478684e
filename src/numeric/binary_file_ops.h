// Binary values and strings on an open stream, at its current position:
// one value of an element type in either byte order, raw cells of arrays
// (little-endian, the store's cell layout), and texts with or without a
// leading length, a terminator, one or two bytes per character and padding.
// Each operation leaves the stream after the bytes it moved; a failed one
// keeps what it moved before the failure.
#pragma once

#include <cstdio>

#include "core/part.h"

// Element types 0..5 of one value: Double, Single, Long, Short, Character,
// Unsigned Character.
inline constexpr int FILE_VALUE_TYPES = 6;
int FileValueSize(int type);
// Encodes v as type into bytes (little-endian when !bigEndian); the size.
// Integer types truncate toward zero to 32 bits (NaN and values outside
// give -2147483648) and keep the low bits.
int FileValueEncode(double v, int type, bool bigEndian, unsigned char out[8]);
double FileValueDecode(const unsigned char* bytes, int type, bool bigEndian);
bool FileReadValue(FILE* f, int type, bool bigEndian, double* out);
bool FileWriteValue(FILE* f, int type, bool bigEndian, double v);

// count cells of element type typeIndex (0..13) into slot 0 of the part.
bool FileReadManyOp(Part* parts, int partIndex, FILE* f, double count, int typeIndex);
// Every cell of every parameter, parameter after parameter.
bool FileWriteManyOp(FILE* f, double array);

// Sizing (fill) 0..2, character width 0..2, length coding 0..7 and the
// text type 6..13 of the reader.
bool FileWriteStringOp(FILE* f, double array, double terminator, int sizing, int width, int coding);
bool FileReadStringOp(Part* parts, int partIndex, FILE* f, double count, double terminator, int sizing,
                      int width, int coding, int textType);
