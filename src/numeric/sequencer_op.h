// The Array Sequencer's run: the part's interior circuit applied to every
// element of an array, repeatedly, each repetition feeding the previous
// repetition's outputs back in. The result holds the input and every
// iterate one block after the other along an added last dimension.
#pragma once

struct Part;

inline constexpr int SEQUENCER_BY_POSITION = 0;
inline constexpr int SEQUENCER_BY_NAME = 1;
inline constexpr int SEQUENCER_MAX_PARAMETERS = 32;

// Input and Output parts of the interior, counted.
void ArraySequencerCountPins(const Part& p, int* inputs, int* outputs);
// Entry k of in/out (33 each): the interior part carrying parameter k, -1
// where none. By position: topmost first; by name: the part whose name text
// is the parameter's label (the first such parameter).
void ArraySequencerMapByPosition(const Part& p, int in[], int out[]);
void ArraySequencerMapByName(const Part& p, int tableIndex, int in[], int out[]);
// Slot 0: the result; reps below 1 counts as 1. The mapping by the part's
// choice2. A parameter with no Input or Output part to carry it fails.
bool ArraySequencerOp(Part* parts, int partIndex, double input, int reps);
