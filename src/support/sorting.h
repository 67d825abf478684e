// The one sorting scheme of the program: a quicksort whose pivot is an
// approximate median (medians of five, again over the medians at steps of
// 5, 25, ...). Callers rely on its exact order, equal keys included, so the
// steps are fixed. In place, no allocation.
#pragma once

#include <cstdint>

// keys ascending; every swap of two keys swaps the same entries of other.
void SortWithIndex(int* keys, int* other, int n);
// idx so that keys[idx[0]], keys[idx[1]], ... ascend (NaN never moves first).
void SortIndexByDouble(const double* keys, int* idx, int n);
// idx so that the texts at recs + size * idx[i] ascend by strcmp.
void SortRecordsByString(const char* recs, int size, int* idx, int n);
// idx so that texts[idx[i]] ascend by strcmp.
void SortIndexByStringPointers(char** texts, int* idx, int n);
// a[lo..hi] ascending.
void QuickSortInts(int* a, int lo, int hi);

void SwapInt(int* a, int* b);
void SwapShort(int16_t* a, int16_t* b);
