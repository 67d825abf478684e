// Any bytes as a WAVE file: the header reader must accept only what it can
// read whole, and never read outside the bytes it was given.
#include <cstdint>

#include "media/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WavInfo info;
  if (WavParse(data, size, &info)) {
    if (info.dataOffset > size || info.dataPresent > size - info.dataOffset) __builtin_trap();
    if (info.channels < 1 || info.channels > 2 || (info.bits != 8 && info.bits != 16)) __builtin_trap();
    // Touch every byte the reader would copy.
    uint32_t sum = 0;
    for (size_t k = 0; k < info.dataPresent; ++k) sum += data[info.dataOffset + k];
    if (sum == 0xFFFFFFFFu) return 1;
  }
  return 0;
}
