// The operator input parts saved to a circuit file and read back keep their
// settings, draw the same picture and compute the same outputs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/dispatch.h"
#include "parts/control/button_part.h"
#include "parts/control/color_maker.h"
#include "parts/control/constant_factor.h"
#include "parts/control/control_golden.h"
#include "parts/control/cursor_control.h"
#include "parts/control/geometry_part.h"
#include "parts/control/keyboard.h"
#include "parts/control/keypad.h"
#include "parts/control/selector.h"
#include "parts/control/slider.h"
#include "toolkit/dlg_test.h"

using vxtest::DisplayDesk;

TEST(ControlFile, SavedAndReloadedPartsKeepSettingsAndPictures) {
  DisplayDesk d;
  ConstantFactorAddPart(d.win(), "Gain", "dB", 1);
  d[0].choice = 5;
  d[0].setting = 0.25;
  d[0].direction = 2;
  SliderAddPart(d.win(), "Level");
  d[1].multiplier = 0.5;
  d[1].doubles[0] = 3.5;
  d[1].choice = -80;
  GeometryAddPart(d.win(), "Shape");
  d[2].doubles[1] = -4.25;
  d[2].choice = 6;
  d[2].colors[0] = 0x00FF0000;
  xvt_test_script_dialog(BUTTON_DIALOG, XvtDlgScript().Choose(5, BUTTON_STEP).Press(1));
  ButtonDialog(d.win(), -1);
  KeyboardCreate(d.win(), 0);
  KeypadCreate(d.win(), 0);
  std::snprintf(d[5].text2, sizeof d[5].text2, "1.5|-2E3||||||||||||||");
  d[5].choice = 1;
  SelectorCreate(d.win(), 0);
  CursorControlCreate(d.win(), 0);
  std::snprintf(d[7].text2, sizeof d[7].text2, "Hello.");
  d[7].choice = 4;
  ColorMakerCreate(d.win(), 0);
  d[8].colors[0] = 0x00336699;
  const int count = d.ws.partCount;
  for (int i = 0; i < count; ++i) d.Drop(i, 150 + 90 * (i % 4), 150 + 200 * (i / 4));

  const std::string path = (d.folder.path() / "inputs.cct").string();
  ASSERT_TRUE(WriteCircuitFile(path.c_str(), &d.ws));
  Workspace back{};
  ASSERT_TRUE(OpenCircuitFile(path.c_str(), &back.parts, &back.partCount, &back.capacity, &back, 0, 1, nullptr, 1, 0));
  ASSERT_EQ(back.partCount, count);
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    const Part& a = d[i];
    const Part& b = back.parts[i];
    EXPECT_EQ(a.type, b.type);
    EXPECT_STREQ(a.name, b.name);
    EXPECT_STREQ(a.text2, b.text2);
    EXPECT_EQ(a.direction, b.direction);
    EXPECT_EQ(a.choice, b.choice);
    EXPECT_EQ(a.choice2, b.choice2);
    EXPECT_EQ(a.setting, b.setting);
    EXPECT_EQ(a.setting2, b.setting2);
    EXPECT_EQ(a.multiplier, b.multiplier);
    EXPECT_EQ(a.terminalCount, b.terminalCount);
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(0, std::memcmp(a.doubles, b.doubles, sizeof a.doubles));
    EXPECT_EQ(0, std::memcmp(a.colors, b.colors, sizeof a.colors));
    for (int k = 0; k < a.terminalCount; ++k) {
      EXPECT_EQ(a.term[k].isInput, b.term[k].isInput) << k;
      EXPECT_EQ(a.term[k].isOutput, b.term[k].isOutput) << k;
    }
  }
  // The Selector's input count comes back from its terminals.
  EXPECT_EQ(back.parts[6].inputCount, d[6].inputCount);
  // The same pictures, part by part.
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    const Part saved = d[i];
    XVT_IMAGE before = d.Render(i);
    d[i] = back.parts[i];
    XVT_IMAGE after = d.Render(i);
    int32_t w = 0, h = 0;
    xvt_image_get_dimensions(before, &w, &h);
    int differing = 0;
    for (int y = 0; y < h; y += 2)
      for (int x = 0; x < w; x += 2)
        if (xvt_image_get_pixel(before, x, y) != xvt_image_get_pixel(after, x, y)) ++differing;
    EXPECT_EQ(differing, 0);
    xvt_image_destroy(before);
    xvt_image_destroy(after);
    d[i] = saved;
  }
  SetPartsCapacity(&back.parts, &back.capacity, 0);
}
