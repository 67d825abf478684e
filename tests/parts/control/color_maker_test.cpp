/*
 * Tests the Color Maker, which packs red, green and blue inputs on pins 0 to 2 into one colour
 * number red*65536 + green*256 + blue on terminal 3. Maker builds a DisplayDesk holding the part
 * and three sources at 0. Connect sets a source's value and wires it to a pin, and Eval propagates
 * the part and reads terminal 3. The tests cover clamping, the default colour, array inputs, the
 * dialog and the drawn picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "parts/control/color_maker.h"
#include "parts/control/control_golden.h"
#include "parts/logic/parts_fixture.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

struct Maker {
  DisplayDesk d;
  int part = -1;
  int src[3] = {-1, -1, -1};
  Maker() {
    ColorMakerCreate(d.win(), 0);
    part = d.ws.partCount - 1;
    d.Drop(part, 300, 200);
    for (int k = 0; k < 3; ++k) src[k] = d.AddSource(0.0);
  }
  void Connect(int pin, double v) {
    d[src[pin]].term[0].value = v;
    d.Wire(part, pin, src[pin]);
  }
  double Eval() {
    ColorMakerPropagate(nullptr, d.ws.parts, d.ws.partCount, part);
    return d[part].term[3].value;
  }
};

TEST(ColorMaker, ComponentsAreClampedAndTruncated) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double r, g, b, colour;
  } cases[] = {{255, 128, 0, 16744448},   {300, 0, 0, 16711680}, {-5, 0, 0, 0},        {254.9, 0, 0, 16646144},
               {0, 1, 2, 258},            {nan, 255, 255, 65535}, {1e300, -1e300, 7, 16711687}};
  for (const Case& c : cases) EXPECT_EQ(ColorMakerCompose(c.r, c.g, c.b), c.colour) << c.r << " " << c.g << " " << c.b;
}

TEST(ColorMaker, DefaultColourUntilAnInputIsDriven) {
  Maker m;
  m.d[m.part].colors[0] = 0x00123456;
  // With no input driven the output is the part's own colour, colors[0].
  EXPECT_EQ(m.Eval(), 0x123456);
  // Only Green connected: Red and Blue count as 0.
  m.Connect(1, 128.0);
  // 128 on green alone gives 128*256 = 32768.
  EXPECT_EQ(m.Eval(), 128.0 * 256.0);
  // A driver without a value counts as not driven.
  m.d[m.src[1]].hasValue = 0;
  EXPECT_EQ(m.Eval(), 0x123456);
}

TEST(ColorMaker, ArrayInputGivesAnArrayOfColours) {
  Maker m;
  ArrayListInit();
  // Red is an array of ten values and blue the single value 1, so each cell mixes one red value
  // with blue 1.
  m.Connect(0, MakeArray({0, 1, 2, 3, 4, 5, 6, 7, 8, 300}));
  m.Connect(2, 1.0);
  const double out = m.Eval();
  ASSERT_TRUE(IsArray(out));
  const std::vector<double> cells = Cells(out);
  ASSERT_EQ(cells.size(), 10u);
  EXPECT_EQ(cells[2], 2.0 * 65536.0 + 1.0);
  // The red value 300 is clamped to 255 inside the array too.
  EXPECT_EQ(cells[9], 255.0 * 65536.0 + 1.0);
}

TEST(ColorMaker, DialogKeepsTheColourAndDeletes) {
  Maker m;
  m.d[m.part].colors[0] = 0x00FF8000;
  xvt_test_script_dialog(COLORMAKER_DIALOG, XvtDlgScript().Press(1));
  // Control 1 confirms without changing the colour and returns 1.
  EXPECT_EQ(ColorMakerDialog(m.d.win(), m.part), 1);
  EXPECT_EQ(m.d[m.part].colors[0], 0x00FF8000);
  EXPECT_EQ(xvt_test_dialogs().back().title, "Color Maker");
  xvt_test_script_dialog(COLORMAKER_DIALOG, XvtDlgScript().Close());
  // Closing the window returns 0.
  EXPECT_EQ(ColorMakerDialog(m.d.win(), m.part), 0);
  const int before = m.d.ws.partCount;
  xvt_test_script_dialog(COLORMAKER_DIALOG, XvtDlgScript().Press(3));
  // Control 3 deletes the part, so there is one part fewer.
  EXPECT_EQ(ColorMakerDialog(m.d.win(), m.part), 1);
  EXPECT_EQ(m.d.ws.partCount, before - 1);
}

TEST(ColorMaker, Golden) {
  Maker m;
  m.Connect(0, 255.0);
  m.Connect(1, 128.0);
  m.Eval();
  std::string why;
  EXPECT_TRUE(ControlMatchesGolden(m.d, m.part, "color_maker", &why)) << why;
  const Part& p = m.d[m.part];
  // With the part centred at 300, pin 0 starts at 250 and terminal 3 at 340.
  EXPECT_EQ(p.pinRect[0].left, 250);
  EXPECT_EQ(p.pinRect[3].left, 340);
}

}  // namespace
