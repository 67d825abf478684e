// Array Labeler (a copy with new labels), Array Labels (labels as text
// arrays) and Array Scan (the number at the start of a text array's first
// cell).
#pragma once

struct Part;

// Slot 0 as a copy of input. Label p comes from field p of the tab-separated
// text when not empty, else from cell p of the label array (an array whose
// parameter 0 is text), else stays the input's; the same for dimensions.
// Labels are cut to 19 characters.
bool ArrayLabelerOp(Part* parts, int partIndex, double input, double parameterLabels,
                    double dimensionLabels, const char* parameterText, const char* dimensionText);
// Slot 0: the parameter labels, slot 1: the dimension labels, as Text 32.
bool ArrayLabelsOp(Part* parts, int partIndex, double input);
// *value = the number at the start of cell 0 of a text array (0.0 when it
// begins with none); false for any other input.
bool ArrayScanOp(Part* parts, int partIndex, double input, double* value);
