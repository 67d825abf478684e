// Matrix Multiply (per parameter, arrays of one or two dimensions as
// matrices, a list as a column) and the Vector Cross Product. A NOVALUE cell
// makes every result cell it enters NOVALUE.
#pragma once

struct Part;

bool MatrixMultiplyOp(Part* parts, int partIndex, const double inputs[2]);
bool VectorCrossProductOp(Part* parts, int partIndex, const double inputs[2]);
