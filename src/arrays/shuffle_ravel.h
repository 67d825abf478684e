// Array Shuffle: the input's elements (all parameters together, in flat
// order) in one of eight orders, some drawn from the process-wide random
// stream (VxRand), so a circuit shuffles the same way in every run.
// Array Ravel: the elements rewrapped into a new shape, stretched to a new
// length (nearest or interpolated), or cut into runs of non-NOVALUE values.
#pragma once

struct Part;

enum ShuffleOrder {
  SHUFFLE_NO_CHANGE, SHUFFLE_PERFECT_INTERLEAVE, SHUFFLE_SLOPPY_INTERLEAVE, SHUFFLE_RANDOM,
  SHUFFLE_REVERSE, SHUFFLE_PERFECT_CUT, SHUFFLE_RANDOM_CUT, SHUFFLE_UNDO_INTERLEAVE,
  SHUFFLE_ORDER_COUNT
};
extern const char* const ShuffleOrderNames[SHUFFLE_ORDER_COUNT];

// The source element of every result element for an order of n elements;
// false for an unknown order or a list that cannot be had.
bool ShuffleSourceList(int order, int n, int* source);
// Slot 0 as the input shuffled in the order in the part's choice (0..7).
bool ArrayShuffleOp(Part* parts, int partIndex, double input);

enum RavelMode { RAVEL_REWRAP, RAVEL_NEAREST, RAVEL_INTERPOLATE, RAVEL_VALID_GROUP,
                 RAVEL_VALID_GROUPS };
extern const char* const RavelModeNames[5];
// shape: a number (a size, a group index in mode 3, a group count in mode 4)
// or an array whose parameter 0 lists the sizes (modes 0..2). Sizes below 1
// are refused.
bool ArrayRavelOp(Part* parts, int partIndex, double input, double shape, int mode);
