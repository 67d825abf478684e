// The 2D transform parts: chains against numpy, the defaults of missing
// coordinates, stacks from array inputs, Compress and Expand, the Transform
// outputs, the Rotate dialog and the workspace symbols.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "arrays/array_shape.h"
#include "arrays/element_access.h"
#include "arrays/shape_engines.h"
#include "testsupport/python_oracle.h"
#include "view2d/two_d_transform.h"
#include "two_d_arrays.h"
#include "view2d_fixture.h"

namespace {

using vxtest::Doubles;
using vxtest::Drive;
using vxtest::ViewDesk;

// Fills a 16-slot buffer prefilled with NOVALUE and keeps slots 0-2, 4-6 and 8-10, so the 3 x 3
// block comes back row by row in the same order as numpy's flatten().
std::vector<double> Matrix(double id) {
  std::vector<double> m(16, NOVALUE);
  ArrayGetMatrix(id, 3, m.data());
  return {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
}

// Stops before indexing if a case gives the wrong count; each element then fails on its own line
// naming its index, within 1e-9.
void ExpectMatrix(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(want.size(), 9u);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(got[k], want[k], 1e-9) << "element " << k;
}

// Transforms read a matrix on their reference pin, so the reference part is propagated here to
// give its output a value before anything is wired to it.
int Reference(ViewDesk& d) {
  const int ref = d.Create(TWODREFERENCE_TYPE);
  d.Propagate(ref);
  return ref;
}

TEST(TwoDTransforms, AChainActsNearestTheShapeFirstAsNumpyDoes) {
  ViewDesk d;
  const int ref = Reference(d);
  ASSERT_EQ(d[ref].hasValue, 1);
  const int ex = d.Create(TWODEXPAND_TYPE);
  d.Wire(ex, 0, ref);
  d.Propagate(ex);
  // Terms 1 to 9 hold the expanded matrix row by row; k % 4 == 0 picks k = 0, 4 and 8, the
  // diagonal, so the reference gives the 3 x 3 identity.
  for (int k = 0; k < 9; ++k) EXPECT_EQ(d[ex].term[1 + k].value, k % 4 == 0 ? 1.0 : 0.0) << k;

  const int tr = d.Create(TWODTRANSLATE_TYPE);
  d.Wire(tr, 2, ref);
  // Only X is driven, so the translation is (5, 0).
  Drive(d, tr, 0, 5.0);
  d.Propagate(tr);
  const int rot = d.Create(TWODROTATE_TYPE);
  d[rot].choice2 = 1;  // degrees
  // The rotation reads the translate's output on pin 3 as its incoming matrix, which puts it
  // nearer the shape than the translation.
  d.Wire(rot, 1, tr, 3);
  Drive(d, rot, 0, 90.0);
  d.Propagate(rot);
  const int pt = d.Create(TWODTRANSFORM_TYPE);
  d.Wire(pt, 2, rot, 2);
  Drive(d, pt, 0, 1.0);
  d.Propagate(pt);
  // The point (1, 0), with Y unconnected, is rotated first to (0, 1) and then moved to (5, 1);
  // translating first would have given (0, 6).
  EXPECT_NEAR(d[pt].term[3].value, 5.0, 1e-12);
  EXPECT_NEAR(d[pt].term[4].value, 1.0, 1e-12);

  // Scale with only X, then a rotation in grads (a full turn is 400).
  const int sc = d.Create(TWODSCALE_TYPE);
  d.Wire(sc, 2, rot, 2);
  Drive(d, sc, 0, 2.0);
  d.Propagate(sc);
  const int grads = d.Create(TWODROTATE_TYPE);
  // choice2 = 2 selects grads, so 50 is 50 * pi / 200 = pi / 4 radians, the angle the numpy script
  // uses.
  d[grads].choice2 = 2;
  d.Wire(grads, 1, sc, 3);
  Drive(d, grads, 0, 50.0);
  d.Propagate(grads);
  // The oracle multiplies in wiring order, T, R(90 degrees), the scale with its missing Y as 1,
  // then R(50 grads), so the part nearest the shape is rightmost and acts on a point first.
  const std::vector<double> want = vxtest::PythonNumbers(
      "import numpy as np\n"
      "def R(a):\n c,s=np.cos(a),np.sin(a); return np.array([[c,-s,0],[s,c,0],[0,0,1.0]])\n"
      "T=np.eye(3); T[0,2]=5\n"
      "m=T@R(np.pi/2)@np.diag([2,1,1.0])@R(50*np.pi/200)\n"
      "print(' '.join(repr(v) for v in m.flatten()))\n");
  ExpectMatrix(Matrix(d[grads].term[2].value), want);
}

TEST(TwoDTransforms, MissingCoordinatesTakeTheNeutralValue) {
  struct Case {
    const char* what;
    int type;
    int pin;  // the one coordinate driven, -1 none
    double value;
    std::vector<double> want;  // empty: NOVALUE
  };
  // A missing translation coordinate counts as 0 and a missing scale as 1, as the expected
  // matrices show; with no coordinate driven at all the translate gives NOVALUE rather than the
  // identity.
  const Case cases[] = {
      {"translate y only", TWODTRANSLATE_TYPE, 1, 3.0, {1, 0, 0, 0, 1, 3, 0, 0, 1}},
      {"scale x only", TWODSCALE_TYPE, 0, 2.0, {2, 0, 0, 0, 1, 0, 0, 0, 1}},
      {"translate neither", TWODTRANSLATE_TYPE, -1, 0.0, {}},
  };
  for (const Case& c : cases) {
    ViewDesk d;
    const int ref = Reference(d);
    const int t = d.Create(c.type);
    d.Wire(t, 2, ref);
    if (c.pin >= 0) Drive(d, t, c.pin, c.value);
    d.Propagate(t);
    if (c.want.empty()) {
      EXPECT_EQ(d[t].term[3].value, NOVALUE) << c.what;
    } else {
      ExpectMatrix(Matrix(d[t].term[3].value), c.want);
    }
  }
  // A plain 0 is no transform for these parts.
  ViewDesk d;
  // The reference pin gets a plain 0 from a source instead of a matrix, so even with X driven the
  // output stays NOVALUE.
  const int t = d.Create(TWODTRANSLATE_TYPE);
  Drive(d, t, 2, 0.0);
  Drive(d, t, 0, 1.0);
  d.Propagate(t);
  EXPECT_EQ(d[t].term[3].value, NOVALUE);
}

TEST(TwoDTransforms, ArrayAnglesMakeAStackThatMustMatchAnIncomingOne) {
  ViewDesk d;
  const int ref = Reference(d);
  // Four angles in radians, the default mode, which the cos and sin checks below rely on.
  const int angles = Doubles(d, {0.0, 0.5, 1.0, 1.5});
  const int rot = d.Create(TWODROTATE_TYPE);
  d.Wire(rot, 0, angles);
  d.Wire(rot, 1, ref);
  d.Propagate(rot);
  uint16_t params = 0, dims = 0;
  uint32_t s0 = 0, s1 = 0, s2 = 0;
  // A stack is a three-dimensional array; s2 counts its matrices, one per angle.
  ASSERT_TRUE(ArrayGetShape3(d[rot].term[2].value, &params, &dims, &s0, &s1, &s2));
  EXPECT_EQ(dims, 3);
  EXPECT_EQ(s2, 4u);
  double m[16];
  // Matrix 3, the last, belongs to angle 1.5; in the four-wide layout m[0] is the cosine and m[4],
  // row 1 column 0, the sine.
  ASSERT_TRUE(ArrayGetMatrixAt(d[rot].term[2].value, 3, 3, m));
  EXPECT_NEAR(m[0], std::cos(1.5), 1e-12);
  EXPECT_NEAR(m[4], std::sin(1.5), 1e-12);
  // Five angles against the stack of four: no value.
  const int five = Doubles(d, {0, 1, 2, 3, 4});
  const int again = d.Create(TWODROTATE_TYPE);
  d.Wire(again, 0, five);
  // The incoming reference is now the stack of four, so five angles cannot be paired with it one
  // to one.
  d.Wire(again, 1, rot, 2);
  d.Propagate(again);
  EXPECT_EQ(d[again].term[2].value, NOVALUE);
  // The 4 x 4 identity is read through its top-left block.
  const int on3D = d.Create(TWODROTATE_TYPE);
  Drive(d, on3D, 0, 0.0);
  Drive(d, on3D, 1, -999000001.0);
  d.Propagate(on3D);
  ExpectMatrix(Matrix(d[on3D].term[2].value), {1, 0, 0, 0, 1, 0, 0, 0, 1});
}

TEST(TwoDTransforms, CompressKeepsItsIdWhileItsContentFollowsTheInputs) {
  ViewDesk d;
  const int c = d.Create(TWODCOMPRESS_TYPE);
  // With no input connected at all the compressed output is NOVALUE.
  d.Propagate(c);
  EXPECT_EQ(d[c].term[9].value, NOVALUE);
  const int two = d.AddSource(2.0);
  d.Wire(c, 4, two);
  d.Propagate(c);
  // Only pin 4 is driven; every other entry comes out 0, so 2 lands in the centre slot.
  ExpectMatrix(Matrix(d[c].term[9].value), {0, 0, 0, 0, 2, 0, 0, 0, 0});
  const double id = d[c].term[9].value;
  const uint32_t hash = d[c].term[9].hash;
  d[two].term[0].value = 3.0;
  d.Propagate(c);
  // Changing the input to 3 rewrites the same array: the id in term 9 stays the same while its
  // hash differs from before.
  EXPECT_EQ(d[c].term[9].value, id);
  EXPECT_NE(d[c].term[9].hash, hash);
  ExpectMatrix(Matrix(id), {0, 0, 0, 0, 3, 0, 0, 0, 0});
  // Transform with array X maps every element; an unconnected transform gives nothing.
  const int xs = Doubles(d, {1.0, 2.0, NOVALUE});
  const int pt = d.Create(TWODTRANSFORM_TYPE);
  d.Wire(pt, 0, xs);
  Drive(d, pt, 1, 1.0);
  d.Propagate(pt);
  // X is an array and Y is 1, but with no matrix on pin 2 the output is NOVALUE.
  EXPECT_EQ(d[pt].term[3].value, NOVALUE);
  d.Wire(pt, 2, c, 9);
  d.Propagate(pt);
  ASSERT_TRUE(IsArray(d[pt].term[4].value));
  // The compressed matrix maps y to 3 * y, so the plain Y of 1 paired with each X element gives 3
  // in the Y output; the NOVALUE in X element 2 stays NOVALUE in the X output.
  EXPECT_EQ(ArrayGetValue(ArrayIndexOf(d[pt].term[4].value), 1, 0), 3.0);
  EXPECT_EQ(ArrayGetValue(ArrayIndexOf(d[pt].term[3].value), 2, 0), NOVALUE);
}

TEST(TwoDTransforms, RotateDialogStoresTheAngleModeAsTheDefault) {
  ViewDesk d;
  const int rot = d.Create(TWODROTATE_TYPE);
  EXPECT_EQ(d[rot].choice2, 0);
  // Picks option 2 in list 21, grads, then presses OK.
  xvt_test_script_dialog(8674, XvtDlgScript().Choose(21, 2).Press(1));
  EXPECT_EQ(PartClassOf(TWODROTATE_TYPE).Dialog(d.win(), rot), 1);
  EXPECT_EQ(d[rot].choice2, 2);
  // The next rotate created takes the stored mode 2 as its default.
  EXPECT_EQ(d.Create(TWODROTATE_TYPE), rot + 1);
  EXPECT_EQ(d[rot + 1].choice2, 2);
  // Pressing button 3 on the translate dialog makes Dialog return 1, yet the part count stays at
  // two, so the translate just created is gone again.
  xvt_test_script_dialog(8644, XvtDlgScript().Press(3));
  EXPECT_EQ(PartClassOf(TWODTRANSLATE_TYPE).Dialog(d.win(), d.Create(TWODTRANSLATE_TYPE)), 1);
  EXPECT_EQ(d.ws.partCount, 2);
}

TEST(TwoDTransforms, WorkspaceSymbolsGolden) {
  ViewDesk d;
  const int types[] = {TWODREFERENCE_TYPE, TWODTRANSLATE_TYPE, TWODSCALE_TYPE, TWODROTATE_TYPE,
                       TWODCOMPRESS_TYPE,  TWODEXPAND_TYPE,    TWODTRANSFORM_TYPE};
  // The symbols are drawn straight onto the workspace pixmap, so its background and font are set
  // first to give a fixed picture.
  xvt_dwin_clear(d.win(), COLOR_WHITE);
  xvt_dwin_set_font_family(d.win(), "helvetica");
  xvt_dwin_set_font_size(d.win(), 9);
  int x = 70;
  for (int type : types) {
    // Each symbol sits 110 pixels right of the last, from x = 70 to 730; compress is placed at y =
    // 250, the rest at 300.
    const int i = d.Create(type, x, type == TWODCOMPRESS_TYPE ? 250 : 300);
    d.Propagate(i);
    x += 110;
  }
  for (int i = 0; i < d.ws.partCount; ++i) PartClassOf(d[i].type).Draw(d.win(), i, nullptr);
  XVT_IMAGE img = xvt_test_render_pixmap(d.win());
  std::string why;
  // Only rows 180 to 380 across 860 columns are compared, the band holding all seven symbols.
  EXPECT_TRUE(vxtest::MatchesGolden(img, RCT{180, 0, 380, 860}, "tests/view2d/golden", "transform_symbols", &why))
      << why;
  xvt_image_destroy(img);
}

}  // namespace
