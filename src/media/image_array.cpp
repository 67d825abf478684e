/*
 * Turns ArrayList values into toolkit images: ImageArrayGetShape checks that a value is a live
 * two-dimensional array of one to four 'c' channels with 16-bit sizes, ImageArrayPixel reads one
 * pixel through that shape, and ArrayToImage fills a caller-owned image from both.
 */
#include "media/image_array.h"

#include "arrays/arraylist.h"
#include "toolkit/xvt.h"

bool ImageArrayGetShape(double value, ImageArrayShape* shape) {
  int index = -1;
  if (!ArrayFind(value, &index)) return false;
  const int p = ArrayParameterCountAt(index);
  if (p < 1 || p > 4 || ArrayDimensionCountAt(index) != 2) return false;
  for (int k = 0; k < p; ++k)
    if (ArrayTypeCodeAt(index, k) != 'c') return false;
  const int w = ArrayDimensionSizeAt(index, 0), h = ArrayDimensionSizeAt(index, 1);
  // Toolkit images keep their sizes in 16 bits.
  if (w < 0 || h < 0 || w > 32767 || h > 32767) return false;
  shape->tableIndex = index;
  shape->channels = p;
  shape->width = w;
  shape->height = h;
  return true;
}

uint32_t ImageArrayPixel(const ImageArrayShape& s, int32_t x, int32_t y) {
  // Row-major index, computed in size_t so 32767 x 32767 cannot overflow int: width 10, (3, 2)
  // gives e = 23.
  const size_t e = static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x);
  auto channel = [&](int k) -> uint32_t { return ArrayParameterData(s.tableIndex, k)[e]; };
  if (s.channels >= 3) {
    uint32_t r = channel(0), g = channel(1), b = channel(2);
    if (s.channels == 4) {
      const uint32_t a = channel(3);
      // Premultiplying truncates: r = 200, a = 128 gives 25600 / 255 = 100.
      r = r * a / 255;
      g = g * a / 255;
      b = b * a / 255;
    }
    return (r << 16) | (g << 8) | b;
  }
  uint32_t v = channel(0);
  if (s.channels == 2) v = v * channel(1) / 255;
  return (v << 16) | (v << 8) | v;
}

bool ArrayToImage(double value, XVT_IMAGE* image) {
  ImageArrayShape s;
  if (!ImageArrayGetShape(value, &s)) {
    if (*image) xvt_image_destroy(*image);
    *image = nullptr;
    return false;
  }
  if (*image) {
    int32_t w = 0, h = 0;
    xvt_image_get_dimensions(*image, &w, &h);
    if (w != s.width || h != s.height) {
      xvt_image_destroy(*image);
      *image = nullptr;
    }
  }
  if (!*image) *image = xvt_image_create(XVT_IMAGE_RGB, s.width, s.height, nullptr);
  if (!*image) return false;
  for (int32_t y = 0; y < s.height; ++y)
    for (int32_t x = 0; x < s.width; ++x) xvt_image_set_pixel(*image, x, y, ImageArrayPixel(s, x, y));
  return true;
}
