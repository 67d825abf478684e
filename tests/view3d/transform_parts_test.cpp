// The 3D transform parts against numpy: chains of Reference, Translate,
// Rotate and Scale, stacks from array inputs, Compress and Expand, the
// Transform and Point outputs; and the bitmap font's given glyphs.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <sstream>

#include "arrays/array_shape.h"
#include "arrays/element_access.h"
#include "arrays/shape_engines.h"
#include "support/geometry.h"
#include "testsupport/python_oracle.h"
#include "view3d_fixture.h"

namespace {

using vxtest::Desk3D;

// Starts with 16 NOVALUE elements and tries to read slot k of a stack of 4x4 matrices. If that
// fails for slot 0, it reads the value as a single matrix instead. If both reads fail, the NOVALUE
// elements make ExpectMatrix fail.
std::vector<double> Matrix(double id, int k = 0) {
  std::vector<double> m(16, NOVALUE);
  if (!ArrayGetMatrixAt(id, 4, k, m.data()) && k == 0) ArrayGetMatrix(id, 4, m.data());
  return m;
}

// Compares the 16 elements in row-major order, each within 1e-9, and reports the index of any
// element that differs.
void ExpectMatrix(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(want.size(), 16u);
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(got[k], want[k], 1e-9) << "element " << k;
}

// Python helpers. T puts a translation in the last column, S scales along the diagonal, and R
// rotates by an angle in radians about axis 0, 1 or 2, using the index pairs (1,2), (2,0) and
// (0,1).
const char* kNumpyHelpers =
    "import numpy as np\n"
    "def T(x,y,z):\n m=np.eye(4); m[0,3]=x; m[1,3]=y; m[2,3]=z; return m\n"
    "def S(x,y,z): return np.diag([x,y,z,1.0])\n"
    "def R(axis,a):\n"
    " c,s=np.cos(a),np.sin(a); m=np.eye(4)\n"
    " i,j={0:(1,2),1:(2,0),2:(0,1)}[axis]\n"
    " m[i,i]=c; m[i,j]=-s; m[j,i]=s; m[j,j]=c; return m\n";

TEST(TransformParts, AChainMultipliesIncomingByLocalAsNumpyDoes) {
  Desk3D d;
  const int ref = d.Create(THREEDREFERENCE_TYPE);
  d.Propagate(ref);
  ASSERT_EQ(d[ref].hasValue, 1);
  // The Reference part alone gives the row-major identity.
  ExpectMatrix(Matrix(d[ref].term[0].value), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

  const int tr = d.Create(THREEDTRANSLATE_TYPE);
  d.Wire(tr, 3, ref);
  d.Drive(tr, 0, 10.0);
  d.Drive(tr, 2, -7.5);  // Y undriven: 0
  const int rot = d.Create(THREEDROTATE_TYPE);
  d[rot].choice = 2;   // Z axis
  d[rot].choice2 = 1;  // degrees
  // The Rotate part's transform input, pin 1, takes the Translate part's output, pin 4.
  d.Wire(rot, 1, tr, 4);
  d.Drive(rot, 0, 30.0);
  const int sc = d.Create(THREEDSCALE_TYPE);
  d.Wire(sc, 3, rot, 2);
  d.Drive(sc, 1, 3.0);  // X, Z undriven: 1
  const int rot2 = d.Create(THREEDROTATE_TYPE);
  d[rot2].choice = 1;   // Y axis
  d[rot2].choice2 = 2;  // grads
  d.Wire(rot2, 1, sc, 4);
  d.Drive(rot2, 0, 100.0);
  ASSERT_TRUE(IsArray(d[rot2].term[2].value));

  // Each part multiplies the matrix it receives by its own matrix, so the chain reads left to
  // right. The angles are turned into radians: 30 degrees / 57.2958 is about 0.5236, and 100 grads
  // / 63.662 is about 1.5708, a quarter turn.
  const std::vector<double> want = vxtest::PythonNumbers(
      std::string(kNumpyHelpers) +
      "m=T(10,0,-7.5)@R(2,30/57.29577951308232)@S(1,3,1)@R(1,100/63.66198)\n"
      "print(' '.join(repr(v) for v in m.flatten()))\n");
  ExpectMatrix(Matrix(d[rot2].term[2].value), want);

  // A Translate with only its transform driven, and an undriven transform,
  // give no value.
  const int lone = d.Create(THREEDTRANSLATE_TYPE);
  d.Wire(lone, 3, ref);
  d.Propagate(lone);
  // Only the transform is driven; with no X, Y or Z driven there is no output.
  EXPECT_EQ(d[lone].term[4].value, NOVALUE);
  const int open = d.Create(THREEDROTATE_TYPE);
  d.Drive(open, 0, 1.0);
  EXPECT_EQ(d[open].term[2].value, NOVALUE);
  // 0.0 is no transform for the transform parts.
  const int zero = d.Create(THREEDSCALE_TYPE);
  // A transform input of 0.0 counts as no transform, so the driven X still gives no value.
  d.Drive(zero, 3, 0.0);
  d.Drive(zero, 0, 2.0);
  EXPECT_EQ(d[zero].term[4].value, NOVALUE);
}

TEST(TransformParts, AnAngleArrayGivesAStackThatDrawsFourTimes) {
  Desk3D d;
  const int ref = d.Create(THREEDREFERENCE_TYPE);
  d.Propagate(ref);
  const int angles = d.AddSource(0.0);
  const char codes[1] = {'D'};
  ASSERT_TRUE(ArrayNewPartArray3(d.ws.parts, angles, 0, 1, 1, 4, 0, 0, codes));
  for (int k = 0; k < 4; ++k) ArraySetValue(ArrayIndexOf(d[angles].arraySlots[0]), k, 0, 0.25 * k);
  // The source part's output carries the array's id, so the wire passes the whole array to the
  // Rotate part.
  d[angles].term[0].value = d[angles].arraySlots[0];
  const int rot = d.Create(THREEDROTATE_TYPE);
  d.Wire(rot, 0, angles);
  d.Wire(rot, 1, ref);
  d.Propagate(rot);
  uint16_t params = 0, dims = 0;
  uint32_t s0 = 0, s1 = 0, s2 = 0;
  // The output is a three-dimensional array whose last extent is 4, one 4x4 matrix for each angle.
  ASSERT_TRUE(ArrayGetShape3(d[rot].term[2].value, &params, &dims, &s0, &s1, &s2));
  EXPECT_EQ(dims, 3);
  EXPECT_EQ(s2, 4u);
  for (int k = 0; k < 4; ++k) {
    const std::vector<double> want = vxtest::PythonNumbers(
        std::string(kNumpyHelpers) + "print(' '.join(repr(v) for v in R(0," + std::to_string(0.25 * k) +
        ").flatten()))\n");
    // Slot k matches a rotation about axis 0 by 0.25·k radians, the angle taken as given.
    ExpectMatrix(Matrix(d[rot].term[2].value, k), want);
  }
}

TEST(TransformParts, CompressExpandAndTransformAPoint) {
  Desk3D d;
  const int comp = d.Create(THREEDCOMPRESS_TYPE);
  // Only element 5 (row 1, column 1) is driven. The other elements read as 0, not NOVALUE, and the
  // output is still a matrix.
  d.Drive(comp, 5, 2.0);  // only element (1, 1)
  ASSERT_TRUE(IsArray(d[comp].term[16].value));
  ExpectMatrix(Matrix(d[comp].term[16].value), {0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // Elements 0, 10 and 15 complete the diagonal (1, 2, 1, 1), and element 3 sets the x translation
  // to 10.
  for (int k : {0, 10, 15}) d.Drive(comp, k, 1.0);
  d.Drive(comp, 3, 10.0);  // translation x
  const int ex = d.Create(THREEDEXPAND_TYPE);
  d.Wire(ex, 0, comp, 16);
  d.Propagate(ex);
  // The Expand part's output at pin 1+k holds element k.
  EXPECT_DOUBLE_EQ(d[ex].term[1 + 3].value, 10.0);
  EXPECT_DOUBLE_EQ(d[ex].term[1 + 5].value, 2.0);
  EXPECT_DOUBLE_EQ(d[ex].term[1 + 15].value, 1.0);

  const int tf = d.Create(THREEDTRANSFORM_TYPE);
  d.Wire(tf, 3, comp, 16);
  d.Drive(tf, 0, 1.0);
  d.Drive(tf, 1, 2.0);
  d.Drive(tf, 2, 3.0);
  // The point (1, 2, 3) through this matrix gives x = 1 + 10 = 11, y = 2·2 = 4 and z = 3.
  EXPECT_DOUBLE_EQ(d[tf].term[4].value, 11.0);
  EXPECT_DOUBLE_EQ(d[tf].term[5].value, 4.0);
  EXPECT_DOUBLE_EQ(d[tf].term[6].value, 3.0);
  // A Mat that is no matrix gives no point.
  const int bad = d.Create(THREEDTRANSFORM_TYPE);
  // A plain number on the Mat input gives no point.
  d.Drive(bad, 3, 5.0);
  EXPECT_EQ(d[bad].term[4].value, NOVALUE);

  // The 3D Point: the identity in place of 0.0, then a translation.
  const int pt = d.Placed(THREEDPOINT_TYPE, 4, 0.0);
  EXPECT_EQ(d[pt].term[4].value, VIEW3D_IDENTITY_ID);
  EXPECT_DOUBLE_EQ(d[pt].term[5].value, 0.0);
  EXPECT_EQ(d[pt].hasValue, 1);
  d.Wire(pt, 4, comp, 16);
  d.Drive(pt, 1, -3.7);
  // The translation of 10 from the Compress part is added: -3.7 + 10 = 6.3.
  EXPECT_DOUBLE_EQ(d[pt].term[5].value, -3.7 + 10.0);
  EXPECT_DOUBLE_EQ(d[pt].term[6].value, 0.0);
}

TEST(BitmapFont, TheGivenGlyphsBitForBit) {
  struct Given {
    char c;
    unsigned char rows[13];
  };
  const Given given[] = {
      {'A', {0x00, 0x00, 0xC3, 0xC3, 0xC3, 0xC3, 0xFF, 0xC3, 0xC3, 0xC3, 0x66, 0x3C, 0x18}},
      {'0', {0x00, 0x00, 0x3C, 0x66, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0x66, 0x3C}},
      {'(', {0x00, 0x00, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x08, 0x04}},
      {',', {0x00, 0x00, 0x10, 0x08, 0x18, 0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {'-', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7E, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {'.', {0x00, 0x00, 0x18, 0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {'+', {0x00, 0x00, 0x00, 0x00, 0x18, 0x18, 0x18, 0xFF, 0x18, 0x18, 0x18, 0x00, 0x00}},
      {'*', {0x00, 0x00, 0x00, 0x00, 0x92, 0x54, 0x38, 0xFE, 0x38, 0x54, 0x92, 0x00, 0x00}},
  };
  for (const Given& g : given) {
    const unsigned char* rows = View3DGlyph(g.c);
    ASSERT_NE(rows, nullptr) << g.c;
    // Each of the 13 row bytes must match exactly.
    for (int r = 0; r < 13; ++r) EXPECT_EQ(rows[r], g.rows[r]) << g.c << " row " << r;
  }
  // Letters, space, digits and seven punctuation characters have glyphs;
  // the two rows under the baseline stay empty.
  int defined = 0;
  // Scans every 7-bit character code and counts those that have a glyph.
  for (int c = 0; c < 128; ++c)
    if (const unsigned char* rows = View3DGlyph(c)) {
      ++defined;
      EXPECT_EQ(rows[0] | rows[1], 0) << c;
    }
  EXPECT_EQ(defined, 26 + 1 + 10 + 7);
  // Neither the colon nor a lower-case letter has a glyph of its own.
  EXPECT_EQ(View3DGlyph(':'), nullptr);
  EXPECT_EQ(View3DGlyph('a'), nullptr);
}

TEST(BitmapFont, LowerCasePrintsAsCapitalsAndUnknownCharactersLeaveNoGap) {
  Desk3D d;
  // Draws text into a 120x20 offscreen buffer. The orthographic projection maps one unit to one
  // pixel, and the text starts at pixel (2, 4). The lambda returns the RGB bytes.
  auto draw = [&](const char* text) {
    vxtest::Picture3D pic;
    pic.width = 120, pic.height = 20;
    EXPECT_TRUE(GLOffscreenBegin(120, 20));
    InitGLFont();
    // Earlier scenes on the shared context leave their viewport and depths.
    glViewport(0, 0, 120, 20);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 120, 0, 20, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 1, 1);
    glRasterPos2i(2, 4);
    GLPrintString(text);
    GLOffscreenReadRgb(120, 20, &pic.rgb);
    return pic.rgb;
  };
  // Lower-case letters give the same pixels as capitals.
  EXPECT_EQ(draw("ax(-1,2)"), draw("AX(-1,2)"));
  // The colon has no glyph and takes no width, so "a:b" draws as "AB".
  EXPECT_EQ(draw("a:b"), draw("AB"));
  // Swapping the letters changes the picture, so the tests above cannot pass just because nothing
  // was drawn.
  EXPECT_NE(draw("AB"), draw("BA"));
}

}  // namespace
