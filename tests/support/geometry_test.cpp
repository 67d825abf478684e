/*
 * Tests free-standing geometry helpers: point-to-segment distances, one-step angle wrapping,
 * matrix products on flat 16-double arrays, colour and vector conversion, workspace drawing
 * rectangles, 3D point projection, contiguous matrix and block allocation, and label placement
 * around a shape. The helpers share no state, so each test builds its own inputs and stands alone.
 */
#include "support/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/workspace.h"

TEST(Geometry, Distances) {
  // A point past the segment's end measures to the nearest endpoint. (5,20) against the segment
  // from (0,0) to (0,10) is sqrt(25 + 100), and (5,-3) is sqrt(25 + 9) from (0,0).
  EXPECT_NEAR(DistanceToSegment(5, 20, 0, 0, 0, 10), std::sqrt(125.0), 1e-12);
  EXPECT_NEAR(DistanceToSegment(5, -3, 0, 0, 0, 10), std::sqrt(34.0), 1e-12);
  EXPECT_DOUBLE_EQ(DistanceToSegment(5, 5, 0, 0, 0, 10), 5.0);
  EXPECT_DOUBLE_EQ(DistanceToSegment(5, 5, 0, 0, 10, 10), 0.0);
  EXPECT_DOUBLE_EQ(DistanceToSegment(30, 30, 0, 0, 10, 10), 0.0);
  EXPECT_NEAR(DistanceToSegment(0, 10, 0, 0, 10, 0), 10.0, 1e-12);
  EXPECT_DOUBLE_EQ(PointDistance(0, 0, 3, 4), 5.0);
  EXPECT_DOUBLE_EQ(Hypot(3, 4), 5.0);
}

TEST(Geometry, WrapAngleOneStep) {
  // Only one step of 2*pi is applied. -10 becomes -10 + 2*pi, about -3.717, which is still below
  // -pi; 4 becomes 4 - 2*pi.
  EXPECT_NEAR(WrapAnglePi(-10.0), -3.71681469282, 1e-11);
  EXPECT_NEAR(WrapAnglePi(4.0), 4.0 - 6.28318530718, 1e-12);
  EXPECT_DOUBLE_EQ(WrapAnglePi(1.0), 1.0);
}

TEST(Geometry, Matrices) {
  double a[16], b[16], c[16], id[16];
  SetIdentity4x4(id);
  for (int i = 0; i < 16; ++i) {
    a[i] = i + 1;
    b[i] = 16 - i;
  }
  MatMul4x4(c, a, id);
  // Multiplying by the identity must return a unchanged, element for element.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(c[i], a[i]);
  MatMul4x4(c, a, b);
  // Row 0 of a (1 2 3 4) times column 0 of b (16 12 8 4).
  EXPECT_EQ(c[0], 1 * 16 + 2 * 12 + 3 * 8 + 4 * 4);
  double c3[16] = {};
  // MatMul3x3 uses the upper-left 3x3 of the 16-element layout, so element 0 sums three products,
  // not four.
  MatMul3x3(c3, a, b);
  EXPECT_EQ(c3[0], 1 * 16 + 2 * 12 + 3 * 8);
  EXPECT_EQ(c3[3], 0.0);  // the fourth column is left alone
  double t[16];
  TransposeMatrix4(a, t);
  EXPECT_EQ(t[1], a[4]);
  EXPECT_EQ(t[4], a[1]);
  double copy[16];
  CopyMatrix4x4(copy, a);
  EXPECT_EQ(copy[15], 16.0);
}

TEST(Geometry, ColorsAndVectors) {
  float rgba[4];
  // The colour is read as 0x00RRGGBB. Red FF gives 1.0, green 0x80 gives 128/255, blue gives 0,
  // and alpha comes out as 1 with a zero top byte.
  ColorToGLFloat4(0x00FF8000u, rgba);
  EXPECT_FLOAT_EQ(rgba[0], 1.0f);
  EXPECT_FLOAT_EQ(rgba[1], 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(rgba[2], 0.0f);
  EXPECT_FLOAT_EQ(rgba[3], 1.0f);
  float zero[3] = {0, 0, 0};
  // A zero vector is left at zero rather than divided by its zero length.
  NormalizeVector3f(zero);
  EXPECT_EQ(zero[0], 0.0f);
  float v[3] = {3, 0, 4};
  NormalizeVector3f(v);
  EXPECT_FLOAT_EQ(v[0], 0.6f);
  const float x[3] = {2, 0, 0}, y[3] = {0, 3, 0};
  float n[3];
  CrossProductNormalized(x, y, n);
  EXPECT_FLOAT_EQ(n[2], 1.0f);
  float a = 0, b = 0, c = 0;
  // When all three components are zero, NormalizeOrDefault falls back to a first component of 1.
  NormalizeOrDefault(&a, &b, &c);
  EXPECT_EQ(a, 1.0f);
}

TEST(Geometry, WorkspaceRectAndProjection) {
  Workspace ws{};
  ws.canvasWidth = 1000;
  ws.canvasHeight = 800;
  RCT r;
  int ch = 0, cv = 0;
  // The centres are half of the scaled canvas: 1000*0.5/2 = 250 and 800*0.5/2 = 200.
  WorkspaceDrawRect(&ws, 0.5f, &r, &ch, &cv);
  EXPECT_EQ(r.top, 25);
  EXPECT_EQ(r.left, 15);
  EXPECT_EQ(r.bottom, 375);
  EXPECT_EQ(r.right, 485);
  EXPECT_EQ(ch, 250);
  EXPECT_EQ(cv, 200);
  EXPECT_TRUE(IsThreeDTransformType(107));
  EXPECT_FALSE(IsThreeDTransformType(3));
  double m[16];
  SetIdentity4x4(m);
  const double pts[] = {10, 20, 0};
  PNT out[1];
  RCT ext{1000, 1000, -1000, -1000};
  // ext starts inverted (left and top 1000, right and bottom -1000), so the first projected point
  // sets it. The point (10,20,0) through the identity projects to 120,60, and the extent ends 3
  // pixels beyond it, at left 117 and bottom 63.
  ProjectPoints3D(pts, m, 100, 100, out, 1, &ext, 0, 2.0, 3);
  EXPECT_EQ(out[0].h, 120);
  EXPECT_EQ(out[0].v, 60);
  EXPECT_EQ(ext.left, 117);
  EXPECT_EQ(ext.bottom, 63);
}

TEST(Geometry, MatricesAndBlocks) {
  // Rows are laid out in one contiguous run, so the last element of a 3x4 matrix sits 11 elements
  // after the first. FreeMatrix releases the whole matrix, including a 0x0 one.
  int** im = AllocIntMatrix(3, 4);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) im[i][j] = i * 4 + j;
  EXPECT_EQ(&im[2][3] - &im[0][0], 11);
  FreeMatrix(im);
  double** dm = AllocDoubleMatrix(0, 0);
  FreeMatrix(dm);
  // 3D blocks are contiguous too: [1][2][3] in a 2x3x4 block is (1*3+2)*4+3 = 23 elements from the
  // start.
  float*** fb = Alloc3DFloatBlock(2, 3, 4);
  ASSERT_NE(fb, nullptr);
  fb[1][2][3] = 5.0f;
  EXPECT_EQ(&fb[1][2][3] - &fb[0][0][0], (1 * 3 + 2) * 4 + 3);
  Free3DBlock(fb);
  double*** db = Alloc3DDoubleBlock(1, 1, 1);
  ASSERT_NE(db, nullptr);
  Free3DDoubleBlock(db);
  // A request for 2^60 floats is refused with nullptr rather than attempted.
  EXPECT_EQ(Alloc3DFloatBlock(1 << 20, 1 << 20, 1 << 20), nullptr);
}

TEST(Geometry, LabelPlacement) {
  // Bounds 100..200 x 50..80, text width 40, distance 10; leading 1,
  // ascent 10, descent 3.
  struct Case {
    int side;
    int x, y;
  };
  // 130 centres the 40-wide text in 100..200, and 5 is half the distance of 10. Side 0 sits above
  // the top by descent, leading and 5, giving 41. Side 1 sits below the bottom by ascent, descent,
  // leading and 5, giving 99. Side 2 ends 7 pixels left of the shape and side 3 starts 7 right of
  // it. Side 9 takes the centred position.
  const Case cases[] = {{0, 130, 50 - 3 - 1 - 5}, {1, 130, 80 + 10 + 3 + 1 + 5},
                        {2, 100 - 40 - 5 - 2, 65 + 5}, {3, 200 + 5 + 2, 70}, {9, 130, 70}};
  for (const auto& c : cases) {
    RCT ext{50, 100, 80, 200};
    PNT p = ShapeLabelPosition(c.side, 10, 100, 200, 50, 80, 40, 1, 10, 3, &ext);
    EXPECT_EQ(p.h, c.x) << c.side;
    EXPECT_EQ(p.v, c.y) << c.side;
    if (c.side == 2) {
      EXPECT_EQ(100 - (p.h + 40), 7);  // ends 7 pixels left of the shape
      EXPECT_EQ(ext.left, p.h);
    }
  }
}
