// A fresh array store and four blank parts for the array operation
// benchmarks.
#pragma once

#include <cstring>
#include <vector>

#include "arrays/arraylist.h"

struct BenchStore {
  std::vector<Part> parts = std::vector<Part>(4, Part{});
  BenchStore() {
    ArrayListResetForTests();
    ArrayListInit();
  }
  // An array in slot 0 of part k.
  double Make(int k, std::vector<int32_t> sizes, const char* codes) {
    ArrayNewPartArray(parts.data(), k, 0, static_cast<int>(std::strlen(codes)),
                      static_cast<int>(sizes.size()), sizes.data(), codes);
    return parts[static_cast<size_t>(k)].arraySlots[0];
  }
  // Parameter 0 of a Double array.
  double* Cells(double id) {
    int t = 0;
    ArrayFind(id, &t);
    return ArrayParameterDataAs<double>(t, 0);
  }
};

inline uint32_t BenchScramble(uint32_t x) { return x * 2654435761u ^ (x >> 13); }
