// Any bytes as an array text file: the header reader, then the data reader
// into an array of the shape the header asks for (within a small cap).
#include <cstdint>
#include <cstdio>
#include <vector>

#include "arrays/array_file.h"
#include "arrays/arraylist.h"

namespace {

FILE* Open(const uint8_t* data, size_t size) {
  return fmemopen(const_cast<uint8_t*>(data), size, "rb");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  ArrayListResetForTests();
  ArrayListInit();
  ArraySetSizeCap(1 << 20);
  int np = 0;
  int nd = 0;
  int32_t sizes[32];
  char codes[32];
  char plabels[32][20];
  char dlabels[32][20];
  FILE* f = Open(data, size);
  if (!f) return 0;
  bool ok = ArrayFileReadHeaderStream(f, 32, 32, &np, &nd, sizes, codes, plabels, dlabels);
  std::fclose(f);
  if (!ok || !ArrayShapeFits(np, nd, sizes, codes)) return 0;
  int t = ArrayNew(np, nd, sizes, codes);
  if (t < 0) return 0;
  f = Open(data, size);
  if (!f) return 0;
  std::string labels;
  std::string message;
  ArrayFileReadArray(f, t, &labels, &message);
  std::fclose(f);
  return 0;
}
