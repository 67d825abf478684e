// The Simplex Solver and the Nonlinear Solver: n parameter outputs feed a
// sub-circuit whose value comes back on "Function"; each rising Clock edge
// takes one downhill simplex step. The Nonlinear Solver starts its simplex
// from its start values alone and waits for its "Data [x,y]" array.
#pragma once

#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int SIMPLEXSOLVER_TYPE = 245;
inline constexpr int MARQUARDT_TYPE = 295;
inline constexpr int SIMPLEXSOLVER_DIALOG = 8013;
inline constexpr int MARQUARDT_DIALOG = 8713;

void RegisterSolverParts();

void SimplexSolverAddPart(WINDOW win, const char* name, const char* names);
int SimplexSolverDialog(WINDOW win, int i);
void SimplexSolverLayout(WINDOW win, int i);
void SimplexSolverDraw(WINDOW win, int i, const RCT* clip);
void SimplexSolverOutline(WINDOW win, int i);
int SimplexSolverHitTest(WINDOW win, int i, PNT pt);
void SimplexSolverPropagate(WINDOW win, Part* parts, int count, int i);
void SimplexSolverRestart(WINDOW win, Part* parts, int i);
void SimplexSolverResetAll(WINDOW win, Part* parts, int count);

int NonlinearSolverDialog(WINDOW win, int i);
void NonlinearSolverLayout(WINDOW win, int i);
void NonlinearSolverDraw(WINDOW win, int i, const RCT* clip);
void NonlinearSolverOutline(WINDOW win, int i);
int NonlinearSolverHitTest(WINDOW win, int i, PNT pt);
void NonlinearSolverPropagate(WINDOW win, Part* parts, int count, int i);
void NonlinearSolverRestart(WINDOW win, Part* parts, int i);
void NonlinearSolverResetAll(WINDOW win, Part* parts, int count);
