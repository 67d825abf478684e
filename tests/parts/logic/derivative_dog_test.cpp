// Derivative and Dog: the rate of change per tick (inverted too), a steady
// input after a reset, arrays cell by cell (whole-number arrays included);
// the Dog's start value and its one-evaluation delay.
#include <gtest/gtest.h>

#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "core/dispatch.h"
#include "parts/control/constant.h"
#include "parts/logic/derivative_dog.h"
#include "parts_fixture.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

// Fixture with two helpers. ConstantAt places a Constant with choice 0 and the given setting and
// lays it out. Set changes a setting and propagates it at once, so wired parts see the new value
// without waiting for a tick.
class DerivativeDog : public PartsTest {
 protected:
  int ConstantAt(double v, int x, int y) {
    const int k = Place(CONSTANT_TYPE, x, y);
    P(k).choice = 0;
    P(k).setting = v;
    ConstantLayout(win, k);
    return k;
  }
  void Set(int k, double v) {
    P(k).setting = v;
    ConstantPropagate(win, ws.parts, ws.partCount, k);
  }
};

TEST_F(DerivativeDog, RateOfChangePerTick) {
  for (bool invert : {false, true}) {
    SCOPED_TRACE(invert);
    const int k = ConstantAt(4.0, 60, 200);
    const int d = Place(DERIVATIVE_TYPE, 200, 200);
    P(d).invertOutput = invert;
    Wire(k, 0, d, 0);
    Run();
    Tick(0.1);
    EXPECT_EQ(Out(d, 1), 0.0);  // the input at the reset is the previous one
    for (int t = 1; t <= 3; ++t) {
      Set(k, 4.0 + t);
      Tick(0.1);
      // Each tick raises the input by 1 over a step of 0.1, so the rate is 1 / 0.1 = 10, negated
      // when the output is inverted.
      EXPECT_NEAR(Out(d, 1), invert ? -10.0 : 10.0, 1e-9);
    }
    Tick(0.0);  // no step, no change
    EXPECT_NEAR(Out(d, 1), invert ? -10.0 : 10.0, 1e-9);
    Clear();
  }
}

TEST_F(DerivativeDog, ArraysCellByCell) {
  Bench b;
  const int d = b.Add(DERIVATIVE_TYPE);
  // The last argument is the step and the one before it the inversion flag. Against a zero
  // previous array, {1, 2} over 0.5 gives {2, 4}. The next call gives (3 - 1) / 0.5 = 4 and (6 -
  // 2) / 0.5 = 8.
  ASSERT_TRUE(DerivativeArrayOp(b.data(), d, MakeArray({1.0, 2.0}), 0, 0.5));
  EXPECT_EQ(Cells(b[d].arraySlots[0]), (std::vector<double>{2.0, 4.0}));
  ASSERT_TRUE(DerivativeArrayOp(b.data(), d, MakeArray({3.0, 6.0}), 0, 0.5));
  EXPECT_EQ(Cells(b[d].arraySlots[0]), (std::vector<double>{4.0, 8.0}));
  // With inversion on, (4 - 3) / 0.5 = 2 becomes -2 and (6 - 6) / 0.5 = 0 becomes -0.0. Slot 1
  // holds the raw input for the next difference.
  ASSERT_TRUE(DerivativeArrayOp(b.data(), d, MakeArray({4.0, 6.0}), 1, 0.5));
  EXPECT_EQ(Cells(b[d].arraySlots[0]), (std::vector<double>{-2.0, -0.0}));
  EXPECT_EQ(Cells(b[d].arraySlots[1]), (std::vector<double>{4.0, 6.0}));  // not negated
  // A whole-number array is differentiated as well.
  const int32_t sizes[1] = {2};
  const int t = ArrayNew(1, 1, sizes, "L");
  ArraySetValue(t, 0, 0, 3.0);
  ArraySetValue(t, 1, 0, 5.0);
  Bench c;
  const int e = c.Add(DERIVATIVE_TYPE);
  // The whole-number cells {3, 5} over a step of 1.0, with nothing before them, give {3, 5}. A
  // plain number that is not an array id is refused.
  ASSERT_TRUE(DerivativeArrayOp(c.data(), e, ArrayRecordAt(t).id, 0, 1.0));
  EXPECT_EQ(Cells(c[e].arraySlots[0]), (std::vector<double>{3.0, 5.0}));
  EXPECT_FALSE(DerivativeArrayOp(c.data(), e, 2.0, 0, 1.0));
}

TEST_F(DerivativeDog, DialogStoresTheInversion) {
  const int d = Place(DERIVATIVE_TYPE, 200, 200);
  xvt_test_script_dialog(7263, XvtDlgScript().Key(K_TAB).Press(1));
  EXPECT_EQ(DerivativeDialog(win, d), 1);
  EXPECT_EQ(P(d).invertOutput, 1);
  // The choice is kept in the settings, so the next Derivative placed starts inverted.
  EXPECT_EQ(SettingsGetInt("DERIVATIVE_INVERT_OUTPUT", -1), 1);
  EXPECT_EQ(P(Place(DERIVATIVE_TYPE, 300, 200)).invertOutput, 1);
}

TEST_F(DerivativeDog, DogStartValueAndDelay) {
  const int dog = Place(DOG_TYPE, 200, 200);
  P(dog).setting = 3.0;
  Rebuild();
  // The start value is the output right after a rebuild and stays across ticks, since nothing
  // drives the Dog.
  EXPECT_EQ(Out(dog, 1), 3.0);
  Run();
  Tick(0.1, 2);
  EXPECT_EQ(Out(dog, 1), 3.0);
  Bench b;
  const int g = b.Add(DOG_TYPE);
  // In delayed mode each evaluation puts out the input seen by the one before, starting from
  // held[1]. Inputs 1, 2, 3 therefore give 9, 1, 2.
  b[g].choice = 1;
  b[g].held[1] = 9.0;  // the memory before the first delayed evaluation
  const int s = b.Source(1.0);
  b.Link(g, 0, s);
  const double expected[] = {9.0, 1.0, 2.0};
  for (int k = 0; k < 3; ++k) {
    b[s].term[0].value = 1.0 + k;
    PropagatePart(NULL_WIN, b.data(), b.count(), g);
    EXPECT_EQ(b[g].term[1].value, expected[k]) << k;
  }
  xvt_test_script_dialog(5295, XvtDlgScript().Text(5, "7.5").Press(7).Press(1));
  EXPECT_EQ(DogDialog(win, dog), 1);
  EXPECT_EQ(P(dog).setting, 7.5);
  EXPECT_EQ(P(dog).choice, 1);
}

}  // namespace
