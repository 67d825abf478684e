// Any bytes as a Data to Array text file, and the same bytes read as texts
// by the string reader in the layout the first byte picks.
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "arrays/arraylist.h"
#include "numeric/binary_file_ops.h"
#include "numeric/data_to_array.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  ArrayListResetForTests();
  ArrayListInit();
  ArraySetSizeCap(1 << 20);
  DataTable table;
  DataToArrayParse(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), &table);
  std::vector<Part> parts(1, Part{});
  const uint8_t pick = data[0];
  FILE* f = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "rb");
  if (!f) return 0;
  FileReadStringOp(parts.data(), 0, f, 1 + (pick & 3), 3338, (pick >> 2) % 3, (pick >> 4) % 3, (pick >> 5) & 7,
                   6 + (pick & 1));
  std::rewind(f);
  FileReadManyOp(parts.data(), 0, f, 1 + (pick & 7), pick % ARRAY_TYPE_COUNT);
  std::fclose(f);
  ArrayFreePartArrays(parts.data(), 0);
  return 0;
}
