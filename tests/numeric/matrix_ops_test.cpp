/*
 * Tests the matrix array operations through the ArrayOpTest fixture. The input array id goes in
 * term 0 of part 0. The inverter writes its result as a new array in slot 0, and the determinant
 * comes back through a pointer. Flat cells run column-major: row i, column j is cell i + n j.
 * numpy reads them the same way through order='F'. Refused inputs leave the determinant untouched
 * and post no message.
 */
#include "numeric/matrix_ops.h"

#include <cmath>

#include "array_fixture.h"
#include "oracle.h"

namespace {

using MatrixOpsTest = vxtest::ArrayOpTest;
using vxtest::PyList;
using vxtest::PythonNumbers;

TEST_F(MatrixOpsTest, InverseAndDeterminantOfTheExample) {
  // Rows (4, 7) and (2, 6): dimension 0 is the row, so columns run first.
  parts_[0].term[0].value = Make({2, 2}, "L", {{4, 2, 7, 6}});
  ASSERT_TRUE(MatrixInverterOp(parts(), 0, 0));
  const int t = ArrayIndexOf(Slot0());
  EXPECT_EQ('D', ArrayTypeCodeAt(t, 0));
  // The inverse of {4,7;2,6} is {6,-7;-2,4} / 10; read column-major, that is 0.6, -0.2, -0.7, 0.4.
  const std::vector<double> inv = Values(Slot0(), 0), want = {0.6, -0.2, -0.7, 0.4};
  for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(want[k], inv[k], 1e-15);
  double det = 0;
  ASSERT_TRUE(MatrixDeterminantOp(parts(), 0, 0, &det));
  // 4 * 6 - 7 * 2 = 10.
  EXPECT_NEAR(10.0, det, 1e-14);
}

// Both parameters of a 4 x 4 array against numpy; the determinant refuses
// two parameters.
TEST_F(MatrixOpsTest, TwoParametersMatchNumpy) {
  std::vector<double> a, b;
  for (int k = 0; k < 16; ++k) {
    // Cells with k % 5 == 0 are 0, 5, 10 and 15, which is the diagonal i + 4i of a 4 x 4, so both
    // parameters get a heavier diagonal.
    a.push_back(std::cos(0.9 * k) + (k % 5 == 0 ? 3 : 0));
    b.push_back(std::sin(1.1 * k + 0.2) * 2 + (k % 5 == 0 ? 1 : 0));
  }
  // One array holding two parameters, a and b; the inverter handles each parameter separately.
  const double id = Make({4, 4}, "DF", {a, b});
  parts_[0].term[0].value = id;
  ASSERT_TRUE(MatrixInverterOp(parts(), 0, 0));
  for (int p = 0; p < 2; ++p) {
    const std::vector<double> cells = Values(id, p);  // F cells as stored
    // numpy reads the flat cells column-major: row i, column j is cell i + 4j.
    const std::vector<double> want = PythonNumbers(
        "a = np.array(" + PyList(cells) + ").reshape(4, 4, order='F')\n"
        "print(*np.linalg.inv(a).ravel(order='F'))");
    const std::vector<double> got = Values(Slot0(), p);
    ASSERT_EQ(16u, want.size());
    for (size_t k = 0; k < 16; ++k) EXPECT_NEAR(want[k], got[k], 1e-9 * (1 + std::fabs(want[k])));
  }
  double det;
  // The determinant op refuses an array with two parameters.
  EXPECT_FALSE(MatrixDeterminantOp(parts(), 0, 0, &det));
  const double single = Make({4, 4}, "D", {a});
  parts_[0].term[0].value = single;
  ASSERT_TRUE(MatrixDeterminantOp(parts(), 0, 0, &det));
  const std::vector<double> want =
      PythonNumbers("print(np.linalg.det(np.array(" + PyList(a) + ").reshape(4, 4, order='F')))");
  EXPECT_NEAR(want[0], det, 1e-12 * std::fabs(want[0]));
}

TEST_F(MatrixOpsTest, RefusedMatrices) {
  // The cases are a non-square matrix, a 1 x 1, three dimensions, a zero row, a singular matrix
  // without one, a missing entry, and a plain number not made by Make.
  const double cases[] = {
      Make({2, 3}, "D", {{1, 2, 3, 4, 5, 6}}),
      Make({1, 1}, "D", {{1}}),
      Make({2, 2, 2}, "D", {{1, 2, 3, 4, 5, 6, 7, 8}}),
      Make({2, 2}, "D", {{1, 0, 2, 0}}),                    // a row of zeros
      Make({3, 3}, "D", {{1, 4, 7, 2, 5, 8, 3, 6, 9}}),     // singular, no zero row
      Make({2, 2}, "D", {{1, NOVALUE, 2, 3}}),              // a missing entry
      -5.0,
  };
  for (double id : cases) {
    parts_[0].term[0].value = id;
    double det = 42;
    EXPECT_FALSE(MatrixInverterOp(parts(), 0, 0)) << id;
    EXPECT_FALSE(MatrixDeterminantOp(parts(), 0, 0, &det)) << id;
    // A refusal writes nothing through the determinant pointer.
    EXPECT_EQ(42, det);
  }
  // None of the refusals posts a message.
  EXPECT_TRUE(xvt_test_messages().empty());
}

TEST_F(MatrixOpsTest, DotProduct) {
  const double a = List({{1, 2, 3}}), b = List({{4, 5, 6}});
  // A single cell with three parameters 1, 2, 3 also counts as the vector (1, 2, 3): 1*4 + 2*5 +
  // 3*6 = 32.
  const double byParams = Make({1}, "DLF", {{1}, {2}, {3}});
  const double four = List({{1, 2, 3, 4}}), one = List({{7}});
  const double gap = List({{1, NOVALUE, 3}});
  struct Case {
    double x, y;
    bool ok;
    double want;
  } cases[] = {{a, b, true, 32}, {byParams, b, true, 32}, {a, four, false, 0},
               {one, one, false, 0}, {a, gap, false, 0}, {a, 3.0, false, 0}};
  for (const Case& c : cases) {
    parts_[0].term[0].value = c.x;
    parts_[0].term[1].value = c.y;
    double r = -1;
    EXPECT_EQ(c.ok, VectorDotProductOp(parts(), 0, 0, 1, &r));
    if (c.ok) { EXPECT_EQ(c.want, r); }
  }
}

}  // namespace
