#include "support/sorting.h"

#include <cstring>
#include <utility>

namespace {

// less(i, j): key at position i below key at position j; swap(i, j)
// exchanges positions i and j (with whatever travels along).
template <class Less, class Swap>
int MedianOfGroup(int g, int e, int s, Less& less, Swap& swap) {
  int count = (e - g) / s + 1;
  int m = g + (count / 2) * s;
  for (int i = g; i <= m; i += s) {
    int smallest = i;
    for (int j = i + s; j <= e; j += s)
      if (less(j, smallest)) smallest = j;
    if (smallest != i) swap(i, smallest);
  }
  return m;
}

template <class Less, class Swap>
int Partition(int lo, int hi, Less& less, Swap& swap) {
  for (int64_t step = 1; step <= hi - lo; step *= 5) {
    int s = static_cast<int>(step);
    for (int64_t g = lo; g <= hi; g += 5 * step) {
      int64_t last = g + 5 * step - 1;
      int e = static_cast<int>(last < hi ? last : hi);
      // Only positions g, g + s, ... up to e belong to the group.
      int m = MedianOfGroup(static_cast<int>(g), e, s, less, swap);
      if (m != g) swap(static_cast<int>(g), m);
    }
  }
  swap(lo, hi);  // pivot value now at hi
  int store = lo;
  for (int i = lo; i < hi; ++i)
    if (less(i, hi)) {
      if (i != store) swap(i, store);
      ++store;
    }
  if (hi != store) swap(hi, store);
  return store;
}

// Sorting the smaller side by recursion and looping on the larger keeps the
// depth logarithmic; the two sides are disjoint, so the order is the same.
template <class Less, class Swap>
void QuickSort(int lo, int hi, Less& less, Swap& swap) {
  while (lo < hi) {
    int p = Partition(lo, hi, less, swap);
    if (p - lo < hi - p) {
      QuickSort(lo, p - 1, less, swap);
      lo = p + 1;
    } else {
      QuickSort(p + 1, hi, less, swap);
      hi = p - 1;
    }
  }
}

}  // namespace

void SwapInt(int* a, int* b) { std::swap(*a, *b); }
void SwapShort(int16_t* a, int16_t* b) { std::swap(*a, *b); }

void SortWithIndex(int* keys, int* other, int n) {
  if (!keys || n < 2) return;
  auto less = [keys](int i, int j) { return keys[i] < keys[j]; };
  auto swap = [keys, other](int i, int j) {
    SwapInt(&keys[i], &keys[j]);
    if (other) SwapInt(&other[i], &other[j]);
  };
  QuickSort(0, n - 1, less, swap);
}

void SortIndexByDouble(const double* keys, int* idx, int n) {
  if (!keys || !idx || n < 2) return;
  auto less = [keys, idx](int i, int j) { return keys[idx[i]] < keys[idx[j]]; };
  auto swap = [idx](int i, int j) { SwapInt(&idx[i], &idx[j]); };
  QuickSort(0, n - 1, less, swap);
}

void SortRecordsByString(const char* recs, int size, int* idx, int n) {
  if (!recs || !idx || n < 2) return;
  auto less = [recs, size, idx](int i, int j) {
    return std::strcmp(recs + static_cast<int64_t>(size) * idx[i],
                       recs + static_cast<int64_t>(size) * idx[j]) < 0;
  };
  auto swap = [idx](int i, int j) { SwapInt(&idx[i], &idx[j]); };
  QuickSort(0, n - 1, less, swap);
}

void SortIndexByStringPointers(char** texts, int* idx, int n) {
  if (!texts || !idx || n < 2) return;
  auto less = [texts, idx](int i, int j) { return std::strcmp(texts[idx[i]], texts[idx[j]]) < 0; };
  auto swap = [idx](int i, int j) { SwapInt(&idx[i], &idx[j]); };
  QuickSort(0, n - 1, less, swap);
}

void QuickSortInts(int* a, int lo, int hi) {
  if (!a) return;
  auto less = [a](int i, int j) { return a[i] < a[j]; };
  auto swap = [a](int i, int j) { SwapInt(&a[i], &a[j]); };
  QuickSort(lo, hi, less, swap);
}
