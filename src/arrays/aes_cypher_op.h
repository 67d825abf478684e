// The AES Cypher part's operation: every parameter of a data array, as its
// stored bytes padded with zeros to whole 32-byte blocks, enciphered or
// deciphered block by block (Rijndael, 256-bit block and key) into slot 0.
#pragma once

#include "core/part.h"

// direction 0 enciphers, 1 deciphers; false (with a message for a bad
// direction) when an input is no array, the key has more than one
// dimension or a parameter count other than 1 or the data's, or the result
// cannot be made.
bool AesCypherArrayOp(Part* parts, int partIndex, double data, double key, int direction);
