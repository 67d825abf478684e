// Vector Cross Product, Vector Dot Product and Matrix Determinant: thin parts
// over the array store's matrix operations, one table row each.
#pragma once

#include "core/part.h"
#include "toolkit/xvt.h"

// Type numbers for the three parts; the values are consecutive, with the determinant first and the
// cross product last.
inline constexpr int DETERMINANT_TYPE = 206;
inline constexpr int DOTPRODUCT_TYPE = 207;
inline constexpr int CROSSPRODUCT_TYPE = 208;

// Registers the three parts declared below; each one comes with the same set of seven entry
// points.
void RegisterVectorMatrixParts();

// Every part has the same hooks: Create places a new part, Layout, Draw, Outline and HitTest work
// on the part at index i, Dialog runs its settings window, and Propagate gets the whole parts
// array with its count so it can push results on from part i.
void VectorCrossProductCreate(WINDOW win);
void VectorCrossProductLayout(WINDOW win, int i);
void VectorCrossProductDraw(WINDOW win, int i, const RCT* clip);
void VectorCrossProductOutline(WINDOW win, int i);
int VectorCrossProductHitTest(WINDOW win, int i, PNT pt);
int VectorCrossProductDialog(WINDOW win, int i);
void VectorCrossProductPropagate(WINDOW win, Part* parts, int count, int i);

void VectorDotProductCreate(WINDOW win);
void VectorDotProductLayout(WINDOW win, int i);
void VectorDotProductDraw(WINDOW win, int i, const RCT* clip);
void VectorDotProductOutline(WINDOW win, int i);
int VectorDotProductHitTest(WINDOW win, int i, PNT pt);
int VectorDotProductDialog(WINDOW win, int i);
void VectorDotProductPropagate(WINDOW win, Part* parts, int count, int i);

void MatrixDeterminantCreate(WINDOW win);
void MatrixDeterminantLayout(WINDOW win, int i);
void MatrixDeterminantDraw(WINDOW win, int i, const RCT* clip);
void MatrixDeterminantOutline(WINDOW win, int i);
int MatrixDeterminantHitTest(WINDOW win, int i, PNT pt);
int MatrixDeterminantDialog(WINDOW win, int i);
void MatrixDeterminantPropagate(WINDOW win, Part* parts, int count, int i);
