// Moving whole parameters between arrays: one array's parameters spread over
// up to 16 outputs, one parameter as an array of its own, the parameters of
// arrays of one shape side by side ("Use"), or every combination of the
// inputs' elements ("Combine").
#pragma once

struct Part;

// io[0] is the input; io[1..16] receive the outputs' ids (NOVALUE unused).
bool ArrayParameterSplitterOp(Part* parts, int partIndex, double io[17], int outputs, int perOutput);
bool ArrayParameterOp(Part* parts, int partIndex, double input, int parameter);
bool ArrayParameterJoinerOp(Part* parts, int partIndex, const double inputs[], int count, bool all);
bool ArrayParameterJoinerOp2(Part* parts, int partIndex, const double inputs[], int count, bool all);
