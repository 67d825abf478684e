// Pictures as arrays: an ImageArray is an ArrayList array of two dimensions
// (x, then y with row 0 at the top) and one to four channels of unsigned
// bytes (grey; grey and alpha; red, green, blue; red, green, blue and
// alpha). This module checks that form and turns such an array into a
// toolkit image that a part owns and draws.
#pragma once

#include <cstdint>

#include "toolkit/xvt_types.h"

// The shape of a live ImageArray; false for any other value.
struct ImageArrayShape {
  int tableIndex = -1;
  int32_t channels = 0;
  int32_t width = 0;
  int32_t height = 0;
};
bool ImageArrayGetShape(double value, ImageArrayShape* shape);

// Pixel (x, y) of an ImageArray as 0x00RRGGBB, colours premultiplied by
// alpha (value x alpha / 255, truncating), grey as r = g = b.
uint32_t ImageArrayPixel(const ImageArrayShape& shape, int32_t x, int32_t y);

// Fills the caller's toolkit image from the array: the image is reused when
// it has the array's size, else replaced. On false the image is destroyed
// and *image is null.
bool ArrayToImage(double value, XVT_IMAGE* image);
