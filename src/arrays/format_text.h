// Arrays from text and numbers formatted as text arrays.
//
// ArrayFromFormatText reads "[1,2,3]" as a one-dimensional list typed Long
// (digits only), Double (digits and a point, or a whole number past 32 bits)
// or Text 512 (any letter); any other text becomes one Text 512 cell holding
// it unchanged. ArrayFormatOp formats every cell of an array into a text
// array of the same shape.
#pragma once

#include <cstddef>

struct Part;

// Slot 0 as the list or single text read from text (at most 511 characters
// are kept per cell). False only when the result array cannot be made.
bool ArrayFromFormatText(Part* parts, int partIndex, const char* text);

// The Array Format part's format: "%W.Df" with decimals above 0, else "%0Wd"
// with leading zeros, else "%Wd". Width is clipped to 1..100 and decimals to
// 0..width-1. out holds at least 16 characters.
void ArrayFormatPattern(int width, int decimals, bool leadingZeros, char* out, size_t size);
// One value through such a format (a double with decimals above 0, else the
// value truncated toward zero: as a 32-bit integer when it fits, else the
// whole number with the same width and fill). A text longer than size - 1
// characters is never cut, which would read as another number: the value
// goes in exponent form with as many of its decimals as fit, else stars fill
// the field. A format that is not one %d or %f conversion gives the empty
// text.
void ArrayFormatNumber(const char* format, double value, int decimals, char* out, size_t size);
// Every cell of the array `input` (at most 32 parameters) through the format
// into a text array of its shape in slot 0: Text 32 cells for fields up to
// 31 wide, Text 64 up to 63, Text 128 beyond (without decimals a cell is
// read as a long integer, so no value gives -6, unless it lies past 32
// bits). Labels are not written.
bool ArrayFormatOp(Part* parts, int partIndex, const char* format, double input, int decimals);
