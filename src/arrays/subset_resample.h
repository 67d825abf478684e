// Cutting a block out of an array (integer or fractional start), merging
// several ranges of a list, and sampling an array on a new grid with linear
// interpolation. Each reads the input id on its pin and builds slot 0.
#pragma once

struct Part;

// One start and size per dimension of the part (choice); choice2 = 1 is the
// Float start mode.
bool ArraySubsetOp(Part* parts, int partIndex, int inputPin, const double starts[], const int sizes[]);
// One start and size per range (the part's shorts[0] ranges) of a list.
bool ArraySubsetOp2(Part* parts, int partIndex, int inputPin, const double starts[], const int sizes[]);
// Per dimension (the part's choice): start, count and step of the new grid.
bool ArrayResampleOp(Part* parts, int partIndex, int inputPin, const double starts[],
                     const int counts[], const double steps[]);
