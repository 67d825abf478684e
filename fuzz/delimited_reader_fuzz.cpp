// Any bytes as a delimited text file (the first byte picks the reader's
// settings), and the same bytes through the File Array Reader's modes.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/delimited_reader.h"
#include "arrays/file_array_ops.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  ArrayListResetForTests();
  ArrayListInit();
  ArraySetSizeCap(1 << 20);
  std::vector<Part> parts(1, Part{});
  const uint8_t pick = data[0];
  ArrayTabbedReadSettings s;
  s.mode = pick & 1;
  s.code = ArrayTypeTable[(pick >> 1) % ARRAY_TYPE_COUNT].code;
  s.tab = (pick & 0x20) != 0;
  s.comma = (pick & 0x40) != 0;
  s.other = (pick & 0x80) ? ' ' : -1;
  s.skipLines = (pick >> 5) & 1;
  FILE* f = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "rb");
  if (!f) return 0;
  ArrayTabbedReadStream(f, s, parts.data(), 0);
  std::rewind(f);
  FileArrayReadStream(f, pick % FILE_ARRAY_MODES, (pick & 0x10) ? 't' : 'C', parts.data(), 0);
  std::fclose(f);
  ArrayFreePartArrays(parts.data(), 0);
  return 0;
}
