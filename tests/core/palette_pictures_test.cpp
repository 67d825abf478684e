// Palette button pictures: every tool shows something on its button, also
// the tools of unbuilt types and the variants of one type.
#include <gtest/gtest.h>

#include <vector>

#include "app_window_fixture.h"
#include "core/workspace_palette.h"

namespace {

using PalettePicturesTest = vxtest::AppWindowTest;

int DarkPixels(XVT_IMAGE img) {
  int32_t w = 0, h = 0;
  xvt_image_get_dimensions(img, &w, &h);
  int dark = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const COLOR c = xvt_image_get_pixel(img, x, y);
      const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
      if (r + g + b < 3 * 100) ++dark;
    }
  }
  return dark;
}

TEST_F(PalettePicturesTest, PlainBoxesOfVariantAndCommandToolsCarryInitials) {
  // Advanced Functions (a dialog tool), Open 2D View and Open 3D View
  // (commands). The Function variants (Sine 532, Bitwise AND 593) draw their
  // part once the Function part is built.
  std::vector<int> tools = {413, 486, 525};
  for (int tool : {532, 593})
    if (!PartTypeBuilt(33)) tools.push_back(tool);
  for (int tool : tools) {
    SCOPED_TRACE(tool);
    XVT_IMAGE img = RenderToolPicture(tool, 24);
    ASSERT_NE(img, nullptr);
    // The box outline alone gives 2 * (20 + 18) dark pixels; the letters more.
    EXPECT_GT(DarkPixels(img), 2 * (20 + 18) + 8);
    xvt_image_destroy(img);
  }
}

}  // namespace
