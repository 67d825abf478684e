/*
 * Hands out vectors, matrices and three-level tensors whose indexes start at the caller's lower
 * bound, and keeps the single pending failure text the library reports. Block is where memory is
 * taken: it refuses counts below 1 or beyond the byte limit and records the failure, so callers
 * get null and a message rather than an abort. Range allocators offset the pointer so index lo
 * lands on the block's second element; matrices add a block of row pointers over one data block,
 * tensors a further block of column pointers. Each free function recomputes block starts from the
 * same lower bounds.
 */
#include "numeric/numeric_storage.h"

#include <algorithm>
#include <cstdlib>

#include "toolkit/xvt.h"

namespace {

// Largest block handed out; counts beyond it (or a range running backwards
// past its spare element) fail like an allocation the heap refuses.
constexpr int64_t kMaxBlockBytes = int64_t{1} << 34;

// Holds the first failure recorded since the last clear; empty means none is pending.
std::string pendingError;

// A block of count elements of T from the C heap, or null with the failure
// recorded.
template <class T>
T* Block(int64_t count, const char* failure) {
  // A backwards range arrives with a count below 1 and fails like a refused allocation; for
  // doubles the limit works out to 2^31 elements.
  void* p = nullptr;
  if (count >= 1 && count <= kMaxBlockBytes / static_cast<int64_t>(sizeof(T)))
    p = std::malloc(static_cast<size_t>(count) * sizeof(T));
  if (!p) NrError(failure);
  return static_cast<T*>(p);
}

// Elements of a range lo..hi plus the spare one in front.
inline int64_t RangeBlock(int lo, int hi) { return int64_t{hi} - lo + 2; }

template <class T>
T* OffsetVector(int lo, int hi, const char* failure) {
  T* block = Block<T>(RangeBlock(lo, hi), failure);
  // For lo = 1 the pointer is the block itself, so v[0] is the spare; for lo = 0 it is block + 1,
  // so v[0] is the block's second element.
  return block ? block - (int64_t{lo} - 1) : nullptr;
}

template <class T>
void FreeOffset(T* v, int lo) {
  if (v) std::free(v + (int64_t{lo} - 1));
}

template <class T>
T** OffsetMatrix(int nrl, int nrh, int ncl, int nch, const char* failure1, const char* failure2) {
  // For rows and columns 1..3 the row block holds 4 pointers and the data block 10 elements; m[1]
  // is the data block, m[2] three further on, m[3] six, and m[1][1] is data element 1.
  const int64_t nrow = int64_t{nrh} - nrl + 1;
  const int64_t ncol = int64_t{nch} - ncl + 1;
  // An empty range still gets the m[nrl] entry that points at the data.
  T** rows = Block<T*>(std::max<int64_t>(nrow + 1, 2), failure1);
  if (!rows) return nullptr;
  T* data = nullptr;
  // The division keeps nrow * ncol from overflowing int64 before Block checks the byte limit; on
  // this failure or a refused data block the row block is freed as well.
  if (nrow < 0 || ncol < 0 || (ncol > 0 && nrow > INT64_MAX / 8 / ncol))
    NrError(failure2);
  else
    data = Block<T>(nrow * ncol + 1, failure2);
  if (!data) {
    std::free(rows);
    return nullptr;
  }
  T** m = rows - (int64_t{nrl} - 1);
  m[nrl] = data - (int64_t{ncl} - 1);
  // Each row starts ncol elements after the one before, keeping the data one row-major run.
  for (int64_t i = int64_t{nrl} + 1; i <= nrh; ++i) m[i] = m[i - 1] + ncol;
  return m;
}

template <class T>
void FreeOffsetMatrix(T** m, int nrl, int ncl) {
  if (!m) return;
  // m[nrl] undone by ncl - 1 gives the data block's start and m undone by nrl - 1 the row block's,
  // so the lower bounds must match those given at allocation.
  std::free(m[nrl] + (int64_t{ncl} - 1));
  std::free(m + (int64_t{nrl} - 1));
}

}  // namespace

void NrError(const char* text) {
  // Only the first text is kept; a null or empty text records "?" so the failure still counts as
  // pending.
  if (pendingError.empty()) pendingError = text ? text : "";
  if (pendingError.empty()) pendingError = "?";
}
bool NrErrorPending() { return !pendingError.empty(); }
const std::string& NrPendingError() { return pendingError; }
void NrClearError() { pendingError.clear(); }
bool NrReportError() {
  if (pendingError.empty()) return false;
  // The text is copied and the pending failure cleared before the box is posted, so it is shown
  // once.
  const std::string text = pendingError;
  pendingError.clear();
  xvt_dm_post_error("NR run-time error %s\n", text.c_str());
  return true;
}

double* vector(int lo, int hi) { return OffsetVector<double>(lo, hi, "allocation failure in vector()"); }
int32_t* ivector(int lo, int hi) {
  return OffsetVector<int32_t>(lo, hi, "allocation failure in ivector()");
}
unsigned char* cvector(int lo, int hi) {
  return OffsetVector<unsigned char>(lo, hi, "allocation failure in cvector()");
}
uint32_t* lvector(int lo, int hi) {
  return OffsetVector<uint32_t>(lo, hi, "allocation failure in lvector()");
}
double* dvector(int lo, int hi) {
  return OffsetVector<double>(lo, hi, "allocation failure in dvector()");
}

double** NrMatrix(int nrl, int nrh, int ncl, int nch) {
  return OffsetMatrix<double>(nrl, nrh, ncl, nch, "allocation failure 1 in matrix()",
                              "allocation failure 2 in matrix()");
}

int32_t** NrIntMatrix(int nrl, int nrh, int ncl, int nch) {
  return OffsetMatrix<int32_t>(nrl, nrh, ncl, nch, "allocation failure 1 in matrix()",
                               "allocation failure 2 in matrix()");
}

// Only the row-pointer block is allocated; each new row points into a's data shifted by oldcl -
// newcl, so [newrl][newcl] is a[oldrl][oldcl]. With oldcl 3 and newcl 1 each row is a's row plus
// 2.
float** submatrix(float** a, int oldrl, int oldrh, int oldcl, int /*oldch*/, int newrl,
                  int newcl) {
  const int64_t nrow = int64_t{oldrh} - oldrl + 1;
  float** block = Block<float*>(nrow + 1, "allocation failure in submatrix()");
  if (!block) return nullptr;
  float** m = block - (int64_t{newrl} - 1);
  for (int64_t k = 0; k < nrow; ++k) m[newrl + k] = a[oldrl + k] + (int64_t{oldcl} - newcl);
  return m;
}

// Element [nrl][ncl] is a[0], with no spare element in front, and each later row starts ncol
// floats further on.
float** convert_matrix(float* a, int nrl, int nrh, int ncl, int nch) {
  const int64_t nrow = int64_t{nrh} - nrl + 1;
  const int64_t ncol = int64_t{nch} - ncl + 1;
  float** block = Block<float*>(nrow + 1, "allocation failure in convert_matrix()");
  if (!block) return nullptr;
  float** m = block - (int64_t{nrl} - 1);
  if (nrow > 0) m[nrl] = a - ncl;
  for (int64_t i = 1; i < nrow; ++i) m[nrl + i] = m[nrl + i - 1] + ncol;
  return m;
}

// t[i][j][k] reaches one data block through a row block and a block of per-row column pointers; a
// refused block frees those already taken.
float*** f3tensor(int nrl, int nrh, int ncl, int nch, int ndl, int ndh) {
  const int64_t nrow = int64_t{nrh} - nrl + 1;
  const int64_t ncol = int64_t{nch} - ncl + 1;
  const int64_t ndep = int64_t{ndh} - ndl + 1;
  float*** rows = Block<float**>(std::max<int64_t>(nrow + 1, 2), "allocation failure 1 in f3tensor()");
  if (!rows) return nullptr;
  float** cols = nullptr;
  if (nrow < 0 || ncol < 0 || ndep < 0 || (ncol > 0 && nrow > INT64_MAX / 8 / ncol))
    NrError("allocation failure 2 in f3tensor()");
  else
    cols = Block<float*>(std::max<int64_t>(nrow * ncol + 1, 2), "allocation failure 2 in f3tensor()");
  float* data = nullptr;
  if (cols) {
    if (ndep > 0 && nrow * ncol > INT64_MAX / 8 / ndep)
      NrError("allocation failure 3 in f3tensor()");
    else
      data = Block<float>(nrow * ncol * ndep + 1, "allocation failure 3 in f3tensor()");
  }
  if (!data) {
    std::free(cols);
    std::free(rows);
    return nullptr;
  }
  float*** t = rows - (int64_t{nrl} - 1);
  t[nrl] = cols - (int64_t{ncl} - 1);
  // The data is offset so t[nrl][ncl][ndl] is its second float; column pointers step by ndep and
  // each row's first column starts ncol * ndep after the previous row's.
  t[nrl][ncl] = data - (int64_t{ndl} - 1);
  for (int64_t j = int64_t{ncl} + 1; j <= nch; ++j) t[nrl][j] = t[nrl][j - 1] + ndep;
  for (int64_t i = int64_t{nrl} + 1; i <= nrh; ++i) {
    t[i] = t[i - 1] + ncol;
    t[i][ncl] = t[i - 1][ncl] + ncol * ndep;
    for (int64_t j = int64_t{ncl} + 1; j <= nch; ++j) t[i][j] = t[i][j - 1] + ndep;
  }
  return t;
}

void NrFreeVector(double* v, int lo, int /*hi*/) { FreeOffset(v, lo); }
void NrFreeIntVector(int32_t* v, int lo, int /*hi*/) { FreeOffset(v, lo); }
void NrFreeCharVector(unsigned char* v, int lo, int /*hi*/) { FreeOffset(v, lo); }
void NrFreeLongVector(uint32_t* v, int lo, int /*hi*/) { FreeOffset(v, lo); }
void NrFreeDoubleVector(double* v, int lo, int /*hi*/) { FreeOffset(v, lo); }
void NrFreeMatrix(double** m, int nrl, int /*nrh*/, int ncl, int /*nch*/) {
  FreeOffsetMatrix(m, nrl, ncl);
}
void NrFreeIntMatrix(int32_t** m, int nrl, int /*nrh*/, int ncl, int /*nch*/) {
  FreeOffsetMatrix(m, nrl, ncl);
}
// Views free only their own pointer block; the data belongs to the matrix or array they were made
// over.
void NrFreeSubmatrix(float** b, int nrl, int /*nrh*/, int /*ncl*/, int /*nch*/) {
  FreeOffset(b, nrl);
}
void NrFreeConvertMatrix(float** b, int nrl, int /*nrh*/, int /*ncl*/, int /*nch*/) {
  FreeOffset(b, nrl);
}
void NrFreeTensor(float*** t, int nrl, int /*nrh*/, int ncl, int /*nch*/, int ndl, int /*ndh*/) {
  if (!t) return;
  // The data block goes first and the row block last, because the pointers to the inner blocks are
  // read out of the outer ones.
  std::free(t[nrl][ncl] + (int64_t{ndl} - 1));
  std::free(t[nrl] + (int64_t{ncl} - 1));
  std::free(t + (int64_t{nrl} - 1));
}
