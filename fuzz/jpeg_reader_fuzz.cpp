// Any bytes as a JPEG file: the decoder with our error manager must refuse
// what it cannot read with a reason, and never exit, crash or hoard memory.
#include <cstdint>
#include <string>

#include "media/jpeg_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  JpegSetPixelCap(int64_t{1} << 20);
  JpegPicture picture;
  std::string error;
  if (JpegDecodeMemory(data, size, &picture, &error)) {
    // A picture read is whole: every row of every component is there.
    const size_t expected = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) *
                            static_cast<size_t>(picture.components);
    if (picture.samples.size() != expected) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();
  }
  return 0;
}
