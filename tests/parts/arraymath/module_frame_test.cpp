// The part module frame through its simplest members: creation, geometry,
// drawing, the dialog's buttons and the propagation of a single-operation
// part; then the matrix parts against numpy.
#include <gtest/gtest.h>

#include <cmath>

#include "arrays/array_shape.h"
#include "core/part_dialog.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/arraymath_fixture.h"
#include "support/color_settings.h"
#include "support/settings.h"
#include "testsupport/python_oracle.h"
#include "toolkit/dlg_test.h"

using vxtest::MathDesk;

namespace {

TEST(ModuleFrame, CreatesPlacesAndLaysOutFromTheRow) {
  MathDesk d;
  // Placed from the palette: the workspace holds it off the view until it
  // is dropped.
  MatrixInverterCreate(d.win(), 0);
  EXPECT_EQ(d.ws.partCount, 1);
  EXPECT_EQ(d.ws.mouseMode, MOUSE_PLACING);
  d.Drop(0, 300, 250);
  PartClassOf(ARRAYINVERTER_TYPE).Create(d.win(), 0);
  ASSERT_EQ(d.ws.partCount, 2);
  EXPECT_EQ(d.ws.mouseMode, MOUSE_PLACING);
  EXPECT_EQ(d.ws.heldPart, 1);
  EXPECT_EQ(d[1].x[0], -10000);
  EXPECT_EQ(d[1].y[0], -10000);
  EXPECT_STREQ(d[1].name, "Matrix Inverter");
  EXPECT_EQ(d[1].terminalCount, 2);
  EXPECT_EQ(d[1].inputCount, 1);
  EXPECT_TRUE(d[1].term[0].isInput);
  EXPECT_TRUE(d[1].term[1].isOutput);
  // Geometry in window coordinates: pins at (0, +30) and (0, -30).
  MatrixInverterLayout(d.win(), 0);
  EXPECT_EQ(d[0].pinRect[0].top, 275);
  EXPECT_EQ(d[0].pinRect[0].left, 295);
  EXPECT_EQ(d[0].pinRect[1].bottom, 225);
  XVT_IMAGE img = d.Render(0);
  EXPECT_EQ(d[0].bodyRect.left, 270);
  EXPECT_EQ(d[0].bodyRect.top, 225);
  EXPECT_EQ(d[0].boundsRect.top, 214);
  EXPECT_EQ(d[0].boundsRect.right, 331);
  EXPECT_EQ(vxtest::Rgb(xvt_image_get_pixel(img, 300, 238)), vxtest::Rgb(UnusedPartColor));
  xvt_image_destroy(img);
  EXPECT_TRUE(MatrixInverterHitTest(d.win(), 0, PNT{250, 300}));
  EXPECT_FALSE(MatrixInverterHitTest(d.win(), 0, PNT{250, 335}));
}

TEST(ModuleFrame, SettingsKeysGiveTheDefaultsOfNewParts) {
  MathDesk d({{"ARRAY_CHEBYSHEV_DEGREE", "7"}});
  const int a = d.Place(ARRAYCHEBYSHEVFIT_TYPE);
  const int b = d.Place(ARRAYPOLYNOMIALFIT_TYPE);  // no key: the row's default
  const int m = d.Place(ARRAYMOTORDRIVE_TYPE);
  EXPECT_EQ(d[a].choice, 7);
  EXPECT_EQ(d[b].choice, 2);
  EXPECT_EQ(d[m].choice, 2);
  EXPECT_EQ(d[m].shorts[1], 10);
  EXPECT_DOUBLE_EQ(d[m].doubles[4], 0.1);
  EXPECT_EQ(d[m].shorts[3], 4000);
}

TEST(ModuleFrame, PropagatesThroughTheOperationAndReportsOnlyChanges) {
  MathDesk d;
  const int i = d.Place(ARRAYINVERTER_TYPE);
  const int reader = d.Place(ARRAYINVERTER_TYPE);
  d.Wire(reader, 0, i, 1);
  // Unconnected: no value, nothing computed.
  d.Run(i);
  EXPECT_EQ(d[i].term[1].value, NOVALUE);
  EXPECT_EQ(d[i].arraySlots[0], 0.0);
  const int src = d.AddSource(MathDesk::Make({2, 2}, {{4, 2, 7, 6}}));
  d.Wire(i, 0, src);
  d.Run(i);
  ASSERT_TRUE(IsArray(d[i].term[1].value));
  EXPECT_EQ(d[i].term[1].value, d[i].arraySlots[0]);
  EXPECT_TRUE(d[i].hasValue);
  EXPECT_TRUE(IsArray(d[reader].term[1].value));  // the reader was settled
  const std::vector<double> inv = MathDesk::Cells(d[i].term[1].value);
  const double want[4] = {0.6, -0.2, -0.7, 0.4};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(inv[k], want[k], 1e-15);
  // Unchanged inputs: no change reported, nobody marked.
  d[reader].term[1].value = 0.0;
  d.Run(i);
  EXPECT_EQ(d[reader].term[1].value, 0.0);
  // A failure: no value, the arrays freed; a later success makes a new array.
  const double first = d[i].term[1].value;
  d.Set(i, 0, MathDesk::Make({2, 2}, {{1, 2, 2, 4}}));  // singular
  d.Run(i);
  EXPECT_EQ(d[i].term[1].value, NOVALUE);
  EXPECT_FALSE(d[i].hasValue);
  EXPECT_FALSE(IsArray(first));
  d.Set(i, 0, MathDesk::Make({2, 3}, {{1, 2, 3, 4, 5, 6}}));  // not square
  d.Run(i);
  EXPECT_EQ(d[i].term[1].value, NOVALUE);
  d.Set(i, 0, MathDesk::Make({2, 2}, {{4, 2, 7, 6}}));
  d.Run(i);
  EXPECT_TRUE(IsArray(d[i].term[1].value));
  EXPECT_NE(d[i].term[1].value, first);
}

TEST(ModuleFrame, AResetFreesTheArraysOfPartsNoSourceReaches) {
  MathDesk d;
  const int i = d.Place(ARRAYINVERTER_TYPE, {{0, MathDesk::Make({2, 2}, {{4, 2, 7, 6}})}});
  d.Run(i);
  const double made = d[i].term[1].value;
  ASSERT_TRUE(IsArray(made));
  d.Unset(i, 0);  // the driver no longer reports a value
  ResetAllParts(d.win(), d.ws.parts, d.ws.partCount, 1);
  EXPECT_FALSE(IsArray(made));
  EXPECT_EQ(d[i].arraySlots[0], 0.0);
}

TEST(ModuleFrame, DialogButtonsCancelOkAndDelete) {
  MathDesk d;
  const int i = d.Place(ARRAYINVERTER_TYPE);
  d.Place(ARRAYINVERTER_TYPE);
  xvt_test_script_dialog(8225, XvtDlgScript().Press(2));
  EXPECT_EQ(MatrixInverterDialog(d.win(), i), 0);
  xvt_test_script_dialog(8225, XvtDlgScript().Close());
  EXPECT_EQ(MatrixInverterDialog(d.win(), i), 0);
  xvt_test_script_dialog(8225, XvtDlgScript().Key(K_ENTER));
  EXPECT_NE(MatrixInverterDialog(d.win(), i), 0);
  const XvtCtlSnapshot* del = xvt_test_dialogs().back().Find(3);
  ASSERT_NE(del, nullptr);
  EXPECT_TRUE(del->visible);
  // Matrix Multiply's own button ids; Delete removes the part.
  const int m = d.Place(MATRIXMULTIPLY_TYPE);
  EXPECT_EQ(d.ws.partCount, 3);
  xvt_test_script_dialog(2074, XvtDlgScript().Press(14));
  EXPECT_NE(MatrixMultiplyDialog(d.win(), m), 0);
  EXPECT_EQ(d.ws.partCount, 2);
}

// A whole-number field holding anything else keeps OK disabled and Enter
// idle: the part and the default of new parts keep their value.
TEST(ModuleFrame, WholeNumberFieldsTakeNothingElse) {
  MathDesk d;
  const int f = d.Place(LINEARFILTERA_TYPE);
  const int width = d[f].choice2;
  for (const char* bad : {"xyz", "2.5", "4x", "1e400", "3000000000", ""}) {
    SCOPED_TRACE(bad);
    xvt_test_script_dialog(5187, XvtDlgScript().Text(21, bad).Key(K_ENTER).Press(1).Press(2));
    EXPECT_EQ(ArrayLinearFilterDialog(d.win(), f), 0);
    EXPECT_FALSE(xvt_test_dialogs().back().Find(1)->enabled);
    EXPECT_EQ(d[f].choice2, width);
  }
  EXPECT_EQ(SettingsGetInt("ARRAY_LINEARFILTERA_WIDTH", -1), -1);
  xvt_test_script_dialog(5187, XvtDlgScript().Text(21, "xyz").Text(21, " 5 ").Key(K_ENTER));
  EXPECT_NE(ArrayLinearFilterDialog(d.win(), f), 0);
  EXPECT_TRUE(xvt_test_dialogs().back().Find(1)->enabled);
  EXPECT_EQ(d[f].choice2, 5);
  EXPECT_EQ(SettingsGetInt("ARRAY_LINEARFILTERA_WIDTH", -1), 5);
}

TEST(MatrixParts, MultiplyAndInvertMatchNumpy) {
  MathDesk d;
  const std::vector<double> a = {2, -1, 0, 1, 3, 2, 0, 1, 4};   // 3 x 3, first index fastest
  const std::vector<double> b = {1, 0, 2, -1, 3, 1, 0, 2, 5, 1, 1, 1};  // 3 x 4
  const int inv = d.Place(ARRAYINVERTER_TYPE, {{0, MathDesk::Make({3, 3}, {a})}});
  const int mul = d.Place(MATRIXMULTIPLY_TYPE, {{1, MathDesk::Make({3, 3}, {a})}, {2, MathDesk::Make({3, 4}, {b})}});
  d.Run(inv);
  d.Run(mul);
  const std::vector<double> want = vxtest::PythonNumbers(
      "import numpy as np\n"
      "a = np.reshape([2,-1,0,1,3,2,0,1,4], (3,3), order='F')\n"
      "b = np.reshape([1,0,2,-1,3,1,0,2,5,1,1,1], (3,4), order='F')\n"
      "print(*np.ravel(np.linalg.inv(a), order='F'), *np.ravel(a @ b, order='F'))\n");
  ASSERT_EQ(want.size(), 21u);
  const std::vector<double> gotInv = MathDesk::Cells(d[inv].term[1].value);
  const std::vector<double> gotMul = MathDesk::Cells(d[mul].term[0].value);
  ASSERT_EQ(gotInv.size(), 9u);
  ASSERT_EQ(gotMul.size(), 12u);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(gotInv[k], want[k], 1e-12) << k;
  for (int k = 0; k < 12; ++k) EXPECT_NEAR(gotMul[k], want[9 + k], 1e-12) << k;
  // Either operand missing: no value.
  d.Unset(mul, 2);
  d.Run(mul);
  EXPECT_EQ(d[mul].term[0].value, NOVALUE);
}

TEST(MatrixParts, OuterProductModesAndChangesOnly) {
  MathDesk d;
  const int i = d.Place(OUTERPRODUCT_TYPE, {{0, MathDesk::Make({3}, {{1, 2, 3}})},
                                            {1, MathDesk::Make({4}, {{10, 20, 30, 40}})}});
  const int reader = d.Place(ARRAYINVERTER_TYPE);
  d.Wire(reader, 0, i, 2);
  d.Run(i);
  ASSERT_TRUE(IsArray(d[i].term[2].value));
  EXPECT_EQ(ArrayElementCount(d[i].term[2].value), 12);
  EXPECT_EQ(MathDesk::Cells(d[i].term[2].value)[4], 2 * 20);
  // An unchanged result is not reported again (no reader woken).
  d[reader].term[0].value = 1.0;
  d.Run(i);
  EXPECT_EQ(d[reader].term[0].value, 1.0);
  // OK with a new operation recomputes at once.
  xvt_test_script_dialog(8873, XvtDlgScript().Choose(21, 1).Press(12));
  EXPECT_NE(ArrayOuterProductDialog(d.win(), i), 0);
  EXPECT_EQ(d[i].choice, 1);
  EXPECT_EQ(MathDesk::Cells(d[i].term[2].value)[4], 2 + 20);
  // B lost: no value, arrays freed, the readers told.
  d.Unset(i, 1);
  d.Run(i);
  EXPECT_EQ(d[i].term[2].value, NOVALUE);
  EXPECT_EQ(d[i].arraySlots[0], 0.0);
  EXPECT_EQ(d[reader].term[0].value, NOVALUE);
}

}  // namespace
