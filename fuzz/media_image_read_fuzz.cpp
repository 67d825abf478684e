// Any bytes as a picture file for the toolkit's image reader (BMP, and what
// else Qt knows by the content, PNG among them): a picture is read within
// the decoded-size limit, or refused with a reason, never taking more.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace {

std::string g_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xvt_test_start();
  char folder[] = "/tmp/vorlanix-image-fuzz-XXXXXX";
  if (mkdtemp(folder)) g_path = std::string(folder) + "/input.bmp";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_path.empty() || size > (1 << 20)) return 0;
  FILE* f = std::fopen(g_path.c_str(), "wb");
  if (!f) return 0;
  const bool written = std::fwrite(data, 1, size, f) == size;
  if (std::fclose(f) != 0 || !written) return 0;
  char why[300] = "";
  XVT_IMAGE image = xvt_image_read_bmp(g_path.c_str(), why, sizeof why);
  if (image) {
    int32_t w = 0, h = 0;
    xvt_image_get_dimensions(image, &w, &h);
    if (w < 1 || h < 1 || int64_t{w} * h * 4 > XVT_IMAGE_READ_MAX_BYTES) __builtin_trap();
    xvt_image_get_pixel(image, w - 1, h - 1);
    xvt_image_destroy(image);
  } else if (why[0] == '\0') {
    __builtin_trap();
  }
  return 0;
}
