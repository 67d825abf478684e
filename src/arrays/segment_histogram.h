// Array Segmenter: the runs of elements whose value in one parameter meets a
// condition, one output array per run in slots 0, 1, ... Array Histogram:
// counts of each parameter's values in bins of a width or between edges.
// Array Repeat: a whole array, or each element, repeated.
#pragma once

struct Part;

// Conditions 0..15 (x tested, a and b the limits): = < <= > >= != (NaN
// differs), the four "and" ranges (> < , >= < , > <= , >= <=), the four "or"
// ranges, 14 x is NOVALUE, 15 x is not. Ordered comparisons with NaN are
// false; other codes are false for every value.
inline constexpr int SEGMENT_CONDITION_COUNT = 16;
extern const char* const SegmentConditionNames[SEGMENT_CONDITION_COUNT];
bool ArraySegmentCondition(int code, double x, double a, double b);

// Segments (at most 32) of data's elements whose `parameter` meets the
// condition: runs closer than `gap` elements to the previous one are joined
// to it (the elements between included), runs that end shorter than
// minLength are dropped (an open run at the end stays). *found gets the
// number of segments; the first min(found, maxOutputs, 16) go to slots 0.. as
// one-dimensional arrays of all of data's parameters. False when none.
bool ArraySegmenterOp(Part* parts, int partIndex, double data, int code, double a, double b,
                      int parameter, int maxOutputs, int gap, int minLength, int* found);

// bins: a width w (nBins = floor(max / w) + 1 over all non-NaN cells, values
// in [k w, (k+1) w) counted in bin k) or a one-dimensional array of edges
// (one set for all parameters, or one per parameter; bin k holds
// e[k] <= v < e[k+1]). Slot 0: one Long parameter of counts per data
// parameter. A bin count that does not fit the store fails.
bool ArrayHistogramOp(Part* parts, int partIndex, double data, double bins);

// The array repeated times times along its last dimension (eachElement 0:
// a b c a b c; otherwise a a b b c c), or a number as times Double copies.
// times below 1 counts as 1.
bool ArrayRepeatOp(Part* parts, int partIndex, double input, int times, int eachElement);
