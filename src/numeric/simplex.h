// The downhill simplex (Nelder and Mead) cut into a state machine that asks
// the circuit for one function value per step: the solver part puts a point
// out, the circuit computes the function there, and each rising Clock edge
// hands the value back. The scalar variant (Simplex Solver, Nonlinear Solver)
// puts the point on n output pins and keeps the vertex values in the part
// record; the array variant (Array Simplex) puts it into a trial array in
// slot 1 and keeps the vertex values in the simplex array in slot 0.
//
// Part record use: choice2 n (scalar); doubles[k] vertex value k, shorts[k]
// vertex k evaluated (scalar); shorts[12..14] best, second-worst and worst
// vertex; setting the worst value saved before a contraction; the state word
// and the vertex counter below.
#pragma once

#include "core/part.h"

inline int32_t& SimplexState(Part& p) { return p.words[0]; }
inline int32_t& SimplexVertex(Part& p) { return p.words[1]; }

inline constexpr int SIMPLEX_MAX_SCALAR = 9;      // vertex flags stay below shorts[12]
inline constexpr int SIMPLEX_MAX_ARRAY = 4096;
inline constexpr double SIMPLEX_DONE = 5.0;

// Scalar variant. start and step hold n values each.
bool SimplexSolverInit(Part* parts, int partIndex, double y, const double* start, const double* step);
void SimplexColumnSums(Part* part);
void SimplexRankVertices(Part* part);
bool SimplexConverged(Part* parts, int partIndex);
void SimplexTrialPoint(Part* parts, int partIndex, double factor);
void SimplexAcceptTrial(Part* parts, int partIndex, double yTry);
void SimplexShrink(Part* parts, int partIndex);
void SimplexSetVertexValue(Part* parts, int partIndex, double y);

// Array variant.
bool ArraySimplexInitStep(Part* parts, int partIndex, double y, int startPin, int stepPin);
void ArraySimplexColumnSums(Part* part);
void ArraySimplexRankVertices(Part* part);
bool ArraySimplexConverged(Part* parts, int partIndex);
void ArraySimplexTrialPoint(Part* parts, int partIndex, double factor);
void ArraySimplexAcceptTrial(Part* parts, int partIndex, double yTry);
void ArraySimplexShrink(Part* parts, int partIndex);
void ArraySimplexSetVertexValue(Part* parts, int partIndex, double y);
double ArraySimplexVertexValue(Part* part, int vertex);
// Cell (i, j) of a 2-dimension array, parameter 0 .. ; nothing for another shape.
void ArraySet2D(int tableIndex, int i, int j, int param, double value);

// The driving protocol, one step per rising Clock edge with the Function
// value y (a step with y NOVALUE does nothing: no value is no number to
// compare). Scalar: start and step as for SimplexSolverInit.
// rankAtOnce false: a step that ends in the ranking state waits for the
// next edge to rank (the building step still ranks at once).
void SimplexSolverStep(Part* parts, int partIndex, double y, const double* start, const double* step,
                       bool rankAtOnce = true);
void ArraySimplexStep(Part* parts, int partIndex, double y, int startPin, int stepPin);
// Reset: state 0, no current vertex, Done 0.0; the scalar form also clears
// the vertex values and flags.
void SimplexSolverReset(Part* part);
void ArraySimplexReset(Part* part);
