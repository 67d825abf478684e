// Any bytes as a shape file of the Shapes folder, read as a 2D shape and as
// a 3D shape (one line reader serves both): a shape read must save and read
// back as the same points.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "startup_folder.h"
#include "view2d/shape_files.h"
#include "view3d/shape3d_files.h"

namespace {

// Path of input.shp in the Shapes folder; it stays empty when the start-up folder could not be
// made, and then every input returns at once.
std::filesystem::path g_file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::filesystem::path root = FuzzStartupFolder("shape-fuzz");
  if (root.empty()) return 0;
  DIRECTORY shapes;
  SetShapesDirectory(&shapes);
  g_file = std::filesystem::path(shapes.path) / "input.shp";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Both readers find the file by name in the Shapes folder, so the input is written there first.
  if (g_file.empty() || size > (1 << 20) || !FuzzWriteFile(g_file, data, size)) return 0;
  Shape2D flat;
  std::snprintf(flat.fileName, sizeof flat.fileName, "input.shp");
  // An accepted read must hold a point count in the format's range, and a refused one must leave
  // count at zero.
  if (ShapeFileRead(&flat)) {
    if (flat.count < SHAPE2D_MIN_POINTS || flat.count > SHAPE2D_MAX_POINTS) __builtin_trap();
    Shape2D copy = flat;
    // The copy goes under another name, so the second read cannot see input.shp again.
    std::snprintf(copy.fileName, sizeof copy.fileName, "back.shp");
    if (!ShapeFileWrite(copy)) __builtin_trap();
    Shape2D back;
    std::snprintf(back.fileName, sizeof back.fileName, "back.shp");
    // Points are compared byte for byte over count entries, so the written text must give back the
    // exact stored values.
    if (!ShapeFileRead(&back) || back.count != flat.count ||
        std::memcmp(back.points, flat.points, sizeof(Shape2DPoint) * static_cast<size_t>(flat.count)) != 0)
      __builtin_trap();
  } else if (flat.count != 0) {
    __builtin_trap();
  }
  Shape3D solid;
  std::snprintf(solid.fileName, sizeof solid.fileName, "input.shp");
  if (Shape3DLoad(&solid)) {
    if (solid.count < SHAPE3D_MIN_POINTS || solid.count > SHAPE3D_MAX_POINTS) __builtin_trap();
    Shape3D copy = solid;
    std::snprintf(copy.fileName, sizeof copy.fileName, "back.sh3");
    if (Shape3DSave(copy) != 1) __builtin_trap();
    Shape3D back;
    std::snprintf(back.fileName, sizeof back.fileName, "back.sh3");
    // Each of the three coordinate arrays is compared over count 32-bit entries.
    const size_t n = sizeof(int32_t) * static_cast<size_t>(solid.count);
    if (!Shape3DLoad(&back) || back.count != solid.count || std::memcmp(back.x, solid.x, n) != 0 ||
        std::memcmp(back.y, solid.y, n) != 0 || std::memcmp(back.z, solid.z, n) != 0)
      __builtin_trap();
  } else if (solid.count != 0) {
    __builtin_trap();
  }
  // Message boxes recorded by the readers are dropped, so they do not build up across inputs.
  xvt_test_clear_messages();
  return 0;
}
