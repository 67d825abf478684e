// The Array Concatenate part's three modes: texts joined cell by cell
// (Text), inputs appended along the last dimension (Last) or along the first
// (First). Inputs are 2 to 32 array ids in pin order; the result is slot 0.
#pragma once

struct Part;

bool ArrayConcatenateOp(Part* parts, int partIndex, const double inputs[], int count);
bool ArrayConcatenateOp2(Part* parts, int partIndex, const double inputs[], int count);
bool ArrayConcatenateOp3(Part* parts, int partIndex, const double inputs[], int count);
