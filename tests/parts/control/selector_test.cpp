/*
 * Tests the Selector part: the mapping from the Switch value to a data input, arrays passed
 * through or built cell by cell, the creation clamp, the dialog and saved settings, the pin
 * layout, and a golden picture. Chooser wires a Switch source to terminal 0 and sources of 10, 11
 * and 12 to data terminals 2 to 4. Select propagates through the part class table and reads output
 * terminal 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "parts/control/control_golden.h"
#include "parts/control/selector.h"
#include "parts/logic/parts_fixture.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

// A Selector of three data inputs at (300, 200) with a driver on each input.
struct Chooser {
  DisplayDesk d;
  int part = -1;
  // Index of the source on the Switch terminal.
  int sw = -1;
  // Indices of the sources on data terminals 2 to 4.
  int data[3] = {-1, -1, -1};
  Chooser() {
    SelectorCreate(d.win(), 0);
    part = d.ws.partCount - 1;
    d.Drop(part, 300, 200);
    sw = d.AddSource(0.0);
    d.Wire(part, 0, sw);
    for (int k = 0; k < 3; ++k) {
      data[k] = d.AddSource(10.0 + k);
      d.Wire(part, 2 + k, data[k]);
    }
  }
  // Calls the class's Propagate with a null window, so the value is computed without drawing.
  double Select(double s) {
    d[sw].term[0].value = s;
    PartClassOf(SELECTOR_TYPE).Propagate(nullptr, d.ws.parts, d.ws.partCount, part);
    return d[part].term[1].value;
  }
};

TEST(Selector, SwitchPicksADataInput) {
  Chooser c;
  struct Case {
    double s, out;
  } cases[] = {{0, 10}, {1.9, 11}, {-0.5, 10}, {99, 12}, {2, 12}, {1e10, 12}, {-1e10, 10}};
  for (const Case& k : cases) EXPECT_EQ(c.Select(k.s), k.out) << k.s;
  c.d[c.sw].hasValue = 0;  // an undriven Switch selects input 0
  EXPECT_EQ(c.Select(2.0), 10.0);
  c.d[c.sw].hasValue = 1;
  c.d[c.data[1]].hasValue = 0;
  // A selected data input with no value gives no output.
  EXPECT_EQ(c.Select(1.0), NOVALUE);
}

TEST(Selector, ArraysPassOrAreBuilt) {
  Chooser c;
  ArrayListInit();
  const double a = MakeArray({7, 8, 9});
  c.d[c.data[2]].term[0].value = a;
  EXPECT_EQ(c.Select(2.0), a);  // passed through unchanged
  c.d[c.data[0]].term[0].value = 5.0;
  c.d[c.data[1]].term[0].value = 6.0;
  // An array Switch picks cell by cell. Cell 0 takes input 0 (5), cell 1 takes cell 1 of the array
  // on input 2 (8), and cell 2 takes input 1 (6).
  const double out = c.Select(MakeArray({0, 2, 1}));
  ASSERT_TRUE(IsArray(out));
  EXPECT_EQ(Cells(out), (std::vector<double>{5, 8, 6}));
  // Numbers on every data input still build an array of the Switch's shape.
  c.d[c.data[2]].term[0].value = 4.0;
  EXPECT_EQ(Cells(c.Select(MakeArray({2, 0}))), (std::vector<double>{4, 5}));
  c.d[c.data[2]].term[0].value = MakeArray({1, 2});
  // An array on input 2 with two cells cannot fill a three-cell Switch.
  EXPECT_EQ(c.Select(MakeArray({2, 0, 1})), NOVALUE);  // sizes differ
}

TEST(Selector, CreateLayoutAndSettings) {
  DisplayDesk d({{"SELECTOR_INPUTS", "40"}});
  SelectorCreate(d.win(), 0);
  // The two extra terminals are the Switch and the output.
  EXPECT_EQ(d[0].terminalCount, SELECTOR_MAX_INPUTS + 2);  // clamped to what the terminals hold
  EXPECT_EQ(d[0].name[0], '\0');
  // Choice index i on control 16 gives i + 2 data inputs, so index 2 gives 4 data inputs plus the
  // Switch.
  xvt_test_script_dialog(SELECTOR_DIALOG, XvtDlgScript().Choose(16, 2).Press(12));
  EXPECT_EQ(SelectorDialog(d.win(), 0), 1);
  EXPECT_EQ(d[0].terminalCount, 6);
  EXPECT_EQ(d[0].inputCount, 5);
  EXPECT_EQ(xvt_test_dialogs().back().Find(16)->items.size(), 29u);
  EXPECT_NE(d.SavedSettings().find("SELECTOR_INPUTS = 4"), std::string::npos);
  d.Drop(0, 300, 200);
  PartClassOf(SELECTOR_TYPE).Layout(d.win(), 0);
  // The Switch pin sits 10 pixels below the body's bottom edge at v 232. Data pins start at the
  // top, v 168, and step 16 pixels apart, so pin 5 is three steps down.
  EXPECT_EQ(d[0].pinRect[0].top, 200 + 32 + 10);
  EXPECT_EQ(d[0].pinRect[2].top, 200 - 32);
  EXPECT_EQ(d[0].pinRect[5].top, 200 - 32 + 48);
  // Closing the dialog returns 0 and discards the choice.
  xvt_test_script_dialog(SELECTOR_DIALOG, XvtDlgScript().Choose(16, 5).Close());
  EXPECT_EQ(SelectorDialog(d.win(), 0), 0);
  EXPECT_EQ(d[0].terminalCount, 6);
}

TEST(Selector, Golden) {
  Chooser c;
  c.Select(1.0);
  std::string why;
  EXPECT_TRUE(ControlMatchesGolden(c.d, c.part, "selector", &why)) << why;
}

}  // namespace
