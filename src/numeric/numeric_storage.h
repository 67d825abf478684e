// Storage of the numeric library: vectors and matrices whose index ranges
// start where the caller says (as a rule at 1). For a range lo..hi one block
// of hi - lo + 2 elements is allocated and the pointer handed out is the
// block minus lo - 1 elements, so element lo is the block's second element.
// Matrices keep their rows in one row-major run. Release with the matching
// function and the same lower bounds (a null pointer is ignored).
//
// Failures never end the program: a routine that cannot finish (allocation,
// iteration limit, unusable input) records its text with NrError and answers
// failure; an allocator then returns null. The array operation that called
// it shows the first recorded text once (NrOperationScope) and fails, so the
// part puts out NOVALUE and the user's work is kept.
#pragma once

#include <cstdint>
#include <string>

// Records "NR run-time error <text>" unless a failure is already pending.
void NrError(const char* text);
bool NrErrorPending();
// The pending failure's text ("" when none) and clearing it.
const std::string& NrPendingError();
void NrClearError();
// Shows the pending failure in one error box and clears it; false when none.
bool NrReportError();

// Opened by an array operation around its calls into the library: clears
// what an earlier caller left, and shows this operation's failure once.
struct NrOperationScope {
  NrOperationScope() { NrClearError(); }
  ~NrOperationScope() { NrReportError(); }
  NrOperationScope(const NrOperationScope&) = delete;
  NrOperationScope& operator=(const NrOperationScope&) = delete;
};

double* vector(int lo, int hi);
int32_t* ivector(int lo, int hi);
unsigned char* cvector(int lo, int hi);
uint32_t* lvector(int lo, int hi);
double* dvector(int lo, int hi);
double** NrMatrix(int nrl, int nrh, int ncl, int nch);
int32_t** NrIntMatrix(int nrl, int nrh, int ncl, int nch);
// Views that share the data: rows oldrl..oldrh of a seen from row newrl and
// column newcl on; and row pointers over a contiguous row-major float array.
float** submatrix(float** a, int oldrl, int oldrh, int oldcl, int oldch, int newrl, int newcl);
float** convert_matrix(float* a, int nrl, int nrh, int ncl, int nch);
float*** f3tensor(int nrl, int nrh, int ncl, int nch, int ndl, int ndh);

void NrFreeVector(double* v, int lo, int hi);
void NrFreeIntVector(int32_t* v, int lo, int hi);
void NrFreeCharVector(unsigned char* v, int lo, int hi);
void NrFreeLongVector(uint32_t* v, int lo, int hi);
void NrFreeDoubleVector(double* v, int lo, int hi);
void NrFreeMatrix(double** m, int nrl, int nrh, int ncl, int nch);
void NrFreeIntMatrix(int32_t** m, int nrl, int nrh, int ncl, int nch);
void NrFreeSubmatrix(float** b, int nrl, int nrh, int ncl, int nch);
void NrFreeConvertMatrix(float** b, int nrl, int nrh, int ncl, int nch);
void NrFreeTensor(float*** t, int nrl, int nrh, int ncl, int nch, int ndl, int ndh);
