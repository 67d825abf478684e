/*
 * Tests the storage allocators for vectors, matrices and tensors, whose lo..hi bounds are indexed
 * directly. Matrices and tensors are laid out as one contiguous run, last index fastest.
 * convert_matrix and submatrix give views onto existing data. A failed allocation returns null and
 * records the first failure's text as a pending error. An NrOperationScope starts clean, and on
 * exit it posts its pending error once as an error message.
 */
#include "numeric/numeric_storage.h"

#include <gtest/gtest.h>

#include "toolkit/xvt_test.h"

namespace {

TEST(NumericStorageTest, VectorsAddressTheirWholeRange) {
  // Valid indices are lo..hi inclusive, so v[5] exists here.
  double* v = vector(1, 5);
  for (int i = 1; i <= 5; ++i) v[i] = i;
  EXPECT_EQ(v[5], 5);
  NrFreeVector(v, 1, 5);
  double* z = vector(0, 4);
  for (int i = 0; i <= 4; ++i) z[i] = -i;
  NrFreeVector(z, 0, 4);
  // The lower bound can be any integer, not only 0 or 1.
  int32_t* iv = ivector(3, 9);
  iv[3] = 1;
  iv[9] = 2;
  NrFreeIntVector(iv, 3, 9);
  unsigned char* cv = cvector(1, 1);
  cv[1] = 255;
  NrFreeCharVector(cv, 1, 1);
  uint32_t* lv = lvector(1, 2);
  lv[2] = 7;
  NrFreeLongVector(lv, 1, 2);
  double* empty = dvector(1, 0);  // hi = lo - 1: only the spare element
  NrFreeDoubleVector(empty, 1, 0);
}

TEST(NumericStorageTest, MatrixRowsFollowEachOther) {
  double** m = NrMatrix(1, 3, 1, 4);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 4; ++j) m[i][j] = 10 * i + j;
  // Rows are adjacent: the end of row 1 sits just before the start of row 2, and m[3][4] is 3 * 4
  // - 1 = 11 elements after m[1][1].
  EXPECT_EQ(&m[1][4] + 1, &m[2][1]);
  EXPECT_EQ(&m[3][4], &m[1][1] + 11);
  EXPECT_EQ(m[2][3], 23);
  NrFreeMatrix(m, 1, 3, 1, 4);
  double** one = NrMatrix(1, 1, 1, 1);
  one[1][1] = 3;
  NrFreeMatrix(one, 1, 1, 1, 1);
  int32_t** im = NrIntMatrix(0, 1, 0, 1);
  im[1][1] = 4;
  // This holds for integer matrices with 0-based bounds too.
  EXPECT_EQ(&im[0][1] + 1, &im[1][0]);
  NrFreeIntMatrix(im, 0, 1, 0, 1);
  double** none = NrMatrix(1, 0, 1, 3);  // no rows
  NrFreeMatrix(none, 1, 0, 1, 3);
}

TEST(NumericStorageTest, ViewsShareTheData) {
  float data[12];
  for (int i = 0; i < 12; ++i) data[i] = static_cast<float>(i);
  // A row-major view: a[i][j] is data[(i - 1) * 4 + j - 1], so a[2][1] is data[4].
  float** a = convert_matrix(data, 1, 3, 1, 4);
  EXPECT_EQ(a[1][1], 0);
  EXPECT_EQ(a[2][1], 4);
  EXPECT_EQ(a[3][4], 11);
  // Rows 2..3 and columns 2..4 of a, re-indexed from (1, 1); b[1][1] is a[2][2], which is data[5].
  float** b = submatrix(a, 2, 3, 2, 4, 1, 1);
  EXPECT_EQ(b[1][1], a[2][2]);
  b[1][1] = 99;
  EXPECT_EQ(a[2][2], 99);
  EXPECT_EQ(data[5], 99);
  // The bounds passed here are those of the view, 1..2 and 1..3.
  NrFreeSubmatrix(b, 1, 2, 1, 3);
  NrFreeConvertMatrix(a, 1, 3, 1, 4);
}

TEST(NumericStorageTest, TensorIsOneRunLastIndexFastest) {
  float*** t = f3tensor(1, 2, 1, 3, 1, 4);
  EXPECT_EQ(&t[1][1][4] + 1, &t[1][2][1]);
  EXPECT_EQ(&t[1][3][4] + 1, &t[2][1][1]);
  // 2 * 3 * 4 - 1 = 23 elements past the first.
  EXPECT_EQ(&t[2][3][4], &t[1][1][1] + 23);
  t[2][3][4] = 1.0f;
  NrFreeTensor(t, 1, 2, 1, 3, 1, 4);
}

// A failed allocation ends nothing: the allocator answers null, the first
// failure's text waits for the operation, which shows it once.
TEST(NumericStorageTest, FailedAllocationIsRecordedNotFatal) {
  xvt_test_clear_messages();
  NrClearError();
  // A negative length fails; it is the first failure, so its text becomes the pending error.
  EXPECT_EQ(nullptr, vector(1, -100));
  EXPECT_EQ(nullptr, NrMatrix(1, 2, 1, 2000000000));
  // The later matrix failure does not replace the first text.
  EXPECT_EQ("allocation failure in vector()", NrPendingError());
  {
    NrOperationScope op;  // an operation starts clean
    EXPECT_FALSE(NrErrorPending());
    EXPECT_EQ(nullptr, NrMatrix(1, 2, 1, 2000000000));
    EXPECT_EQ(nullptr, ivector(1, -5));
  }
  // Leaving the scope posted its pending error and cleared it; the one message carries the scope's
  // first failure, the matrix one.
  EXPECT_FALSE(NrErrorPending());
  ASSERT_EQ(1u, xvt_test_messages().size());
  EXPECT_EQ(XVT_MSG_ERROR, xvt_test_messages()[0].kind);
  EXPECT_EQ("NR run-time error allocation failure 2 in matrix()\n", xvt_test_messages()[0].text);
  // With nothing pending, NrReportError returns false.
  EXPECT_FALSE(NrReportError());
}

}  // namespace
