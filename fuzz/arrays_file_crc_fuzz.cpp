// Any bytes for Array File CRC: before the first zero byte, the file names
// (one a line) of its text array; after it, the bytes of "content.bin" in
// the start-up folder, whose CRC-32 (start 0, no final inversion) must come
// out for each name that names it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/file_info_ops.h"
#include "core/parts_array.h"
#include "startup_folder.h"

namespace {

// Set once in LLVMFuzzerInitialize; while it is empty, every input is ignored.
std::filesystem::path g_root;

uint32_t BitwiseCrc(const uint8_t* p, size_t n) {
  uint32_t crc = 0;
  for (size_t k = 0; k < n; ++k) {
    crc ^= p[k];
    // 0u - (crc & 1u) is all ones only when the low bit is set, so the reflected polynomial is
    // XORed in only then.
    for (int b = 0; b < 8; ++b) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_root = FuzzStartupFolder("file-crc-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_root.empty() || size > (1 << 20)) return 0;
  const auto* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  // For the seven bytes "a\nb\0xyz", split is 3, the names are "a" and "b", and the content is
  // "xyz" (7 - 3 - 1 = 3 bytes).
  const size_t split = zero ? static_cast<size_t>(zero - data) : size;
  const uint8_t* content = zero ? zero + 1 : data + size;
  const size_t contentSize = size - split - (zero ? 1 : 0);
  if (!FuzzWriteFile(g_root / "content.bin", content, contentSize)) return 0;
  std::vector<std::string> names(1);
  // Starts with one empty name, so input without a newline still gives one name. The loop stops at
  // 65 names, and the excess is cut back to 64.
  for (size_t k = 0; k < split && names.size() <= 64; ++k) {
    if (data[k] == '\n') names.emplace_back();
    else names.back().push_back(static_cast<char>(data[k]));
  }
  if (names.size() > 64) names.resize(64);

  ArrayListResetForTests();
  ArrayListInit();
  // parts[1] holds the array of names and parts[0] receives the result array.
  Part parts[2]{};
  InitPart(parts, 0);
  InitPart(parts, 1);
  const int32_t count = static_cast<int32_t>(names.size());
  const char code = 'u';  // 64-character texts
  if (!ArrayNewPartArray(parts, 1, 0, 1, 1, &count, &code)) return 0;
  int in = 0;
  if (!ArrayFind(parts[1].arraySlots[0], &in)) __builtin_trap();
  const int width = ArrayTextLength(in, 0);
  // A name that fills the cell width has no terminator, which is why names are read back with
  // strnlen.
  for (int32_t e = 0; e < count; ++e)
    std::memcpy(ArrayTextCell(in, e, 0), names[static_cast<size_t>(e)].data(),
                std::min<size_t>(names[static_cast<size_t>(e)].size(), static_cast<size_t>(width)));
  double inputs[2] = {5.0, parts[1].arraySlots[0]};
  if (ArrayFileCrcOp(parts, 0, inputs)) {
    int out = 0;
    // On success, the output array must exist with one entry per name.
    if (!ArrayFind(parts[0].arraySlots[0], &out) || ArrayElementCountAt(out) != count) __builtin_trap();
    const uint32_t crc = BitwiseCrc(content, contentSize);
    for (int32_t e = 0; e < count; ++e) {
      const std::string name(ArrayTextCell(in, e, 0), strnlen(ArrayTextCell(in, e, 0), static_cast<size_t>(width)));
      // Only cells reading exactly "content.bin" are checked; the stored int32 is compared as its
      // unsigned bit pattern.
      if (name == "content.bin" && static_cast<uint32_t>(ArrayParameterDataAs<int32_t>(out, 0)[e]) != crc)
        __builtin_trap();
    }
  }
  // Freeing both parts' arrays and resetting the list lets the next input start from an empty
  // array list.
  ArrayFreePartArrays(parts, 0);
  ArrayFreePartArrays(parts, 1);
  ArrayListResetForTests();
  xvt_test_clear_messages();
  return 0;
}
