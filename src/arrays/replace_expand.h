// Array Replace: cells that pass a comparison (or, in character arrays,
// occurrences of find texts) replaced up to a number of times, with counts
// of what was found and replaced. Array Expand: the first values of a list
// spread over output pins.
#pragma once

struct Part;

inline constexpr int REPLACE_TEST_COUNT = 7;
inline constexpr int REPLACE_STRING = 6;
extern const char* const ReplaceTestNames[REPLACE_TEST_COUNT];

bool ArrayReplaceTest(int test, double value, double find);
// Pins 0 find, 1 replacement, 2 times, 3 the array; the test in choice.
bool ArrayReplaceOp(Part* parts, int partIndex, int* found, int* replaced);
// Find texts on pin 0, replacements on pin 1, Character array on pin 3.
bool ArrayReplaceOp2(Part* parts, int partIndex, int* found, int* replaced);
bool ArrayExpandOp(double arrayId, int count, int param, double values[]);
