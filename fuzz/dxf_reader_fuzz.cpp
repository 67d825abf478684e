// Any bytes as a DXF drawing: a drawing read is whole (every face names
// vertices the model holds, at least three, with a normal of numbers);
// a refused one says why and on which line, and leaves the model empty.
#include <cstdint>
#include <string>
#include <string_view>

#include "view3d/dxf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  DxfModel model;
  std::string error;
  if (DxfReadText(std::string_view(reinterpret_cast<const char*>(data), size), &model, &error)) {
    for (const DxfFace& f : model.faces) {
      if (f.vertexCount < 3 || f.firstVertex > model.vertices.size() ||
          f.vertexCount > model.vertices.size() - f.firstVertex)
        __builtin_trap();
      for (float n : f.normal)
        if (!(n >= -1.001f && n <= 1.001f)) __builtin_trap();  // lighting takes no NaN
    }
  } else if (error.empty() || !model.vertices.empty() || !model.faces.empty()) {
    __builtin_trap();
  }
  return 0;
}
