// Storage of the numeric library: vectors and matrices whose index ranges
// start where the caller says (as a rule at 1). For a range lo..hi one block
// of hi - lo + 2 elements is allocated and the pointer handed out is the
// block minus lo - 1 elements, so element lo is the block's second element.
// Matrices keep their rows in one row-major run. Allocation failure is fatal
// (NrError); no allocator ever returns null. Release with the matching
// function and the same lower bounds.
#pragma once

#include <cstdint>

// Shows "NR run-time error <text>" and ends the program.
[[noreturn]] void NrError(const char* text);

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
