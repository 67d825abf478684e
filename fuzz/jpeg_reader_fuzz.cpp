// Any bytes as a JPEG file: the decoder with our error manager must refuse
// what it cannot read with a reason, and never exit, crash or hoard memory.
// It runs with the program's own pixel cap, so that the fuzzer's memory and
// time limits hold for the largest picture a file may ask for.
#include <cstdint>
#include <string>
#include <vector>

#include "media/jpeg_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  JpegPicture picture;
  std::string error;
  if (JpegDecodeMemory(data, size, &picture, &error)) {
    // A picture read is whole: every row of every component is there.
    const size_t expected = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) *
                            static_cast<size_t>(picture.components);
    if (picture.samples.size() != expected) __builtin_trap();
    // The Image Reader part copies the samples into an array, a plane for
    // each component: that copy belongs to what reading a file takes.
    std::vector<unsigned char> planes(expected);
    const size_t pixels = expected / static_cast<size_t>(picture.components);
    const size_t components = static_cast<size_t>(picture.components);
    for (size_t c = 0; c < components; ++c)
      for (size_t e = 0; e < pixels; ++e) planes[c * pixels + e] = picture.samples[e * components + c];
    // Read the copy back past a barrier, so the optimiser keeps it.
    asm volatile("" : : "r"(planes.data()) : "memory");
    for (size_t c = 0; c < components; ++c)
      for (size_t e = 0; e < pixels; ++e)
        if (planes[c * pixels + e] != picture.samples[e * components + c]) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();
  }
  return 0;
}
