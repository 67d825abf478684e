// Arrays generated from evenly spaced sequences (the Array Synthesizer's
// Parameter and Dimension modes) and from pairs of cells (Outer Product).
#pragma once

struct Part;

// Sequence kinds: the meaning of a sequence's three numbers.
inline constexpr int SYNTH_START_STOP_STEP = 0;
inline constexpr int SYNTH_START_COUNT_STEP = 1;
inline constexpr int SYNTH_START_COUNT_STOP = 2;

// Count and step of one sequence; false when the count is not a usable
// number of elements (a step of 0 with a stop, NaN, beyond an array's reach).
bool SynthSequence(const double numbers[3], int kind, int* count, double* step);
// n parameters running through every combination of the sequences.
bool ArraySynthesizerOp(Part* parts, int partIndex, const double numbers[], const int kinds[],
                        const char codes[], int n);
// n (1..3) dimensions; fill 0 zeros, 1 ones, 2 sums, 3 products.
bool ArraySynthesizerOp2(Part* parts, int partIndex, const double numbers[], const int kinds[],
                         const char codes[], int n, int fill);
// Every cell of A with every cell of B by the part's choice: 0 a*b, 1 a+b,
// 2 a-b, 3 a/b; NOVALUE in either gives NOVALUE.
bool ArrayOuterProductOp(Part* parts, int partIndex, const double inputs[2]);
