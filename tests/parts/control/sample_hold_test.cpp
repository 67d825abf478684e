/*
 * Tests the Sample and Hold part on a display desk: sampling and holding as the control changes,
 * missing inputs, held arrays, geometry, the status text, the picture and the dialog. Holder wires
 * a signal source to terminal 0 and a control source to terminal 2. Step sets both sources and
 * calls the part's propagate directly, then reads the output on terminal 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "parts/control/sample_hold.h"
#include "parts/display/display_fixture.h"
#include "toolkit/dlg_test.h"

using vxtest::DisplayDesk;

namespace {

// The two sources are added first, so the part is index 2, as the status strings show.
struct Holder {
  DisplayDesk d;
  int signal = -1, control = -1, part = -1;
  Holder() {
    signal = d.AddSource(0.0);
    control = d.AddSource(0.0);
    SampleHoldCreate(d.win(), 0);
    part = d.ws.partCount - 1;
    d.Drop(part, 300, 200);
    d.Wire(part, 0, signal);
    d.Wire(part, 2, control);
  }
  // Propagates with a null window, so only terminal values change and nothing is drawn.
  double Step(double signalValue, double controlValue) {
    d[signal].term[0].value = signalValue;
    d[control].term[0].value = controlValue;
    SampleHoldPropagate(nullptr, d.ws.parts, d.ws.partCount, part);
    return d[part].term[1].value;
  }
  std::string Status() {
    char buf[128];
    SampleHoldDescribe(d.win(), part, 0, PNT{}, buf, sizeof buf);
    return buf;
  }
};

}  // namespace

TEST(SampleHold, SamplesAndHolds) {
  Holder h;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Step {
    double signal, control, out;
  } steps[] = {{3.7, 0.0, 3.7}, {4.0, 5.0, 3.7}, {9.0, 5.0, 3.7}, {9.0, 1.99, 9.0},
               {1.0, 2.0, 9.0}, {2.5, nan, 9.0}, {2.5, 0.0, 2.5}};
  for (const Step& s : steps) EXPECT_EQ(h.Step(s.signal, s.control), s.out) << s.signal << " " << s.control;
  h.Step(1.0, 2.0);
  // After holding from 2.5, the status reports the held value.
  EXPECT_EQ(h.Status(), "2) Sample Hold HOLDING value = 2.5");
  h.Step(1.0, 0.0);
  EXPECT_EQ(h.Status(), "2) Sample Hold SAMPLING value = 1");
}

TEST(SampleHold, MissingInputs) {
  Holder h;
  // With no control value there is no output at all.
  h.d[h.control].hasValue = 0;
  EXPECT_EQ(h.Step(3.0, 0.0), NOVALUE);
  EXPECT_EQ(h.d[h.part].hasValue, 0);
  h.d[h.control].hasValue = 1;
  h.d[h.signal].hasValue = 0;
  // With a low control and no signal, the sample is 0.0 rather than no value.
  EXPECT_EQ(h.Step(3.0, 0.0), 0.0);
  // High at the first evaluation: nothing sampled yet, the output is 0.0.
  Holder g;
  EXPECT_EQ(g.Step(7.0, 5.0), 0.0);
  EXPECT_EQ(g.d[g.part].hasValue, 1);
}

TEST(SampleHold, HeldArrayIsACopy) {
  Holder h;
  ArrayListResetForTests();
  ASSERT_TRUE(ArrayListInit());
  const int32_t sizes[1] = {3};
  const int source = ArrayNew(1, 1, sizes, "D");
  ASSERT_GE(source, 0);
  const double id = ArrayRecordAt(source).id;
  ArraySetValue(source, 0, 0, 1.5);
  // With a low control, the array id passes straight through.
  EXPECT_EQ(h.Step(id, 0.0), id);
  const double held = h.Step(id, 5.0);
  // Holding makes a new array, so the held value is a different id.
  EXPECT_NE(held, id);
  int copy = -1;
  ASSERT_TRUE(ArrayFind(held, &copy));
  int at = -1;
  ASSERT_TRUE(ArrayFind(id, &at));
  // Changing the source after the hold must not reach the copy.
  ArraySetValue(at, 0, 0, 8.0);
  ASSERT_TRUE(ArrayFind(held, &copy));
  EXPECT_EQ(ArrayGetValue(copy, 0, 0), 1.5);
  // Holding again keeps the same copy instead of making a new one each step.
  EXPECT_EQ(h.Step(id, 5.0), held);
}

TEST(SampleHold, GeometryAndWords) {
  Holder h;
  // Rendering lays the part out, and the image itself is not needed.
  XVT_IMAGE img = h.d.Render(h.part);
  xvt_image_destroy(img);
  const Part& p = h.d[h.part];
  EXPECT_EQ(p.boundsRect.left, 259);
  EXPECT_EQ(p.boundsRect.bottom, 232);
  EXPECT_EQ(p.pinRect[0].left, 260);
  EXPECT_EQ(p.pinRect[1].left, 330);
  EXPECT_EQ(p.pinRect[2].top, 215);
  EXPECT_EQ(SampleHoldHitTest(h.d.win(), h.part, PNT{200, 280}), 1);
  // v 175, h 320 lies right of the drawn slope, so it is not a hit.
  EXPECT_EQ(SampleHoldHitTest(h.d.win(), h.part, PNT{175, 320}), 0);  // right of the slope
  h.Step(1.0, 0.0);
  std::string why;
  EXPECT_TRUE(h.d.MatchesGolden(h.part, "sample_hold", &why)) << why;
}

TEST(SampleHold, DialogDeletesOrCancels) {
  Holder h;
  xvt_test_script_dialog(SAMPLEHOLD_DIALOG_RESOURCE, XvtDlgScript().Press(1));
  // Button 1 returns 0 and leaves the part in place.
  EXPECT_EQ(SampleHoldDialog(h.d.win(), h.part), 0);
  EXPECT_EQ(xvt_test_dialogs().back().title, "Sample And Hold");
  xvt_test_script_dialog(SAMPLEHOLD_DIALOG_RESOURCE, XvtDlgScript().Press(2));
  EXPECT_EQ(SampleHoldDialog(h.d.win(), h.part), 1);
  // Button 2 returns 1 and deletes the part, leaving only the two sources.
  EXPECT_EQ(h.d.ws.partCount, 2);
}
