#include <gtest/gtest.h>

#include "core/dispatch.h"
#include "parts/control/constant.h"
#include "parts/control/switch_part.h"
#include "parts/logic/arithmetic.h"
#include "parts/logic/integrator.h"
#include "parts/logic/logic_gates.h"
#include "parts_fixture.h"
#include "support/color_settings.h"
#include "toolkit/xvt_test.h"

using namespace vxtest;

namespace {

class Drawing : public PartsTest {
 protected:
  COLOR PixelAt(int x, int y) {
    XVT_IMAGE image = xvt_test_render_back_buffer(win);
    EXPECT_NE(image, nullptr);
    const COLOR c = image ? xvt_image_get_pixel(image, x, y) : 0;
    if (image) xvt_image_destroy(image);
    return c & 0x00FFFFFFu;
  }
};

// Every slot that draws runs on real parts, plain, highlighted and with
// values; a few body colours are checked where they must be.
TEST_F(Drawing, BodiesAndOutlines) {
  const int types[] = {ANDGATE_TYPE, ORGATE_TYPE, XORGATE_TYPE, ADDER_TYPE,  SUBTRACT_TYPE,
                       MULTIPLIER_TYPE, DIVIDER_TYPE, INTEGRATOR_TYPE, CONSTANT_TYPE, SWITCH_TYPE};
  int x = 80;
  for (int type : types) {
    const int i = Place(type, x, 120);
    x += 110;
    (void)i;
  }
  const int nand = Place(ANDGATE_TYPE, 80, 300);
  P(nand).invertOutput = 1;
  P(nand).inputCount = 3;
  P(nand).choice = 1;
  Rebuild();
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < count(); ++i) {
      P(i).selected = static_cast<uint16_t>(pass);
      const PartClass& c = PartClassOf(P(i).type);
      c.Draw(win, i, nullptr);
      c.Outline(win, i);
      const RCT miss{0, 0, 1, 1};
      c.Draw(win, i, &miss);
    }
  }
  // A gate with a high output is red; an unused part is grey.
  P(0).term[2].value = 5.0;
  P(0).hasValue = 1;
  PartClassOf(ANDGATE_TYPE).Draw(win, 0, nullptr);
  EXPECT_EQ(PixelAt(80 - 8, 120), 0xFF0000u);
  P(3).hasValue = 0;
  PartClassOf(ADDER_TYPE).Draw(win, 3, nullptr);
  EXPECT_EQ(PixelAt(410 - 20, 135), UnusedPartColor & 0x00FFFFFFu);
}

}  // namespace
