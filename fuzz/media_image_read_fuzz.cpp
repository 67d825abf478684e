// Any bytes as a picture file for the toolkit's image reader (BMP, and what
// else Qt knows by the content, PNG among them), as the Pixel Picker hands
// it a file it has read: a picture is read within the decoded-size limit, or
// refused with a reason, never taking more.
#include <cstdint>

#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xvt_test_start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char why[300] = "";
  XVT_IMAGE image = xvt_image_read_bmp_data(data, size, why, sizeof why);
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
