// The element type of a result that combines two parameters, the step that
// makes a part's slot 0 hold a result array of a wanted shape, and the Array
// Compress operation (several arrays of one shape stacked along a new last
// dimension, or several numbers gathered into one Double list).
#pragma once

#include <cstdint>

struct Part;

// Result code for a parameter of codeA combined with one of codeB; the order
// matters (a text code first wins over a number, a number first gives D).
char ArrayCommonType(char codeA, char codeB);

// Makes slot 0 of the part hold an array of the wanted shape: reused when it
// already has it, else resized (and cleared when clearAfterResize), else made
// new and cleared. Returns its table index, or -1. *created (may be null) is
// set when a new array was made: the part's other arrays are then gone and
// table indices have moved, so callers look their inputs up again by id.
int ArrayPrepareResult(Part* parts, int partIndex, int parameters, int dimensions,
                       const int32_t sizes[], const char codes[], bool clearAfterResize,
                       bool* created);
// The same for any slot, with the clearing after a creation optional. A shape
// the store cannot hold is refused before anything is freed or reshaped, so a
// failure leaves the slot as it was.
int ArrayPrepareResultIn(Part* parts, int partIndex, int slot, int parameters, int dimensions,
                         const int32_t sizes[], const char codes[], bool clearAfterResize,
                         bool clearAfterCreate, bool* created);

// The Array Compress part's operation; inputs are count ids or numbers.
bool ArrayCompressOp(Part* parts, int partIndex, const double inputs[], int count);
