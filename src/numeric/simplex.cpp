/*
 * Runs a downhill simplex minimiser one function value at a time. Each call to Step brings the
 * value measured at the point the part last put out, and the call returns after putting out the
 * next point to measure. Two variants share that state machine through ScalarOps and ArrayOps. The
 * scalar variant keeps vertex values and measured flags in the part's doubles and shorts and puts
 * coordinates out on pins. The array variant keeps coordinates, values and flags in an (n + 2) x
 * (n + 2) table in slot 0 and puts the point out as the array in slot 1. In both, slot 0 column k
 * holds vertex k's coordinates and column n + 1 their sums; initialisation counts from the vertex
 * -1 that the reset functions leave.
 */
#include "numeric/simplex.h"

#include <cmath>
#include <utility>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/reorder_ops.h"

namespace {

// Indices into the part's shorts where Rank stores the best, second-worst and worst vertex.
constexpr int kBest = 12, kSecondWorst = 13, kWorst = 14;
// Keeps the relative spread finite when the minimum is 0: without it the
// test passes only once all vertex values are exactly equal.
constexpr double kTiny = 1e-10;

int ScalarCount(const Part& p) {
  // Gives the dimension n from choice2; outside 1..15 it is 0, and every scalar method then does
  // nothing.
  return p.choice2 >= 1 && p.choice2 <= 15 ? p.choice2 : 0;
}

// Output pin of coordinate j; -1 when it would fall outside the terminals.
int PointPin(const Part& p, int j) {
  // Coordinate outputs follow the input pins, so coordinate j goes out on pin inputCount + j.
  const int pin = p.inputCount + j;
  return pin >= 0 && pin < MAX_TERMINALS ? pin : -1;
}
void SetPin(Part& p, int pin, double v) {
  if (pin >= 0 && pin < MAX_TERMINALS) p.term[pin].value = v;
}

// Slot 0 holds the simplex table and slot 1 the array variant's trial point; each lookup gives -1
// when its handle resolves to no table.
int SimplexTable(Part* part) {
  uint32_t t = 0;
  return part && ArrayFind(part->arraySlots[0], &t) ? static_cast<int>(t) : -1;
}
int TrialTable(Part* part) {
  uint32_t t = 0;
  return part && ArrayFind(part->arraySlots[1], &t) ? static_cast<int>(t) : -1;
}

// The ranking rule over any list of n + 1 values.
template <class Value>
void Rank(Part& p, int n, Value&& value) {
  // Seeds worst and second from vertices 0 and 1 so the two start distinct; the loop then revisits
  // all n + 1 vertices.
  int best = 0, worst, second;
  if (value(0) > value(1)) {
    worst = 0;
    second = 1;
  } else {
    worst = 1;
    second = 0;
  }
  for (int k = 0; k <= n; ++k) {
    // On ties, best takes the last of the equal minima, while worst stays at the first of the
    // equal maxima because its test is strict.
    if (value(k) <= value(best)) best = k;
    if (value(k) > value(worst)) {
      second = worst;
      worst = k;
    } else if (value(k) > value(second) && k != worst) {
      second = k;
    }
  }
  p.shorts[kBest] = static_cast<int16_t>(best);
  p.shorts[kSecondWorst] = static_cast<int16_t>(second);
  p.shorts[kWorst] = static_cast<int16_t>(worst);
}

double RelativeSpread(double worst, double best) {
  // E.g. worst 3 and best 1 give 4 / (3 + 1 + 1e-10), just under 1; a run converges once the
  // tolerance on pin 1 exceeds this.
  const double spread = 2.0 * std::fabs(worst - best);
  if (spread == 0.0) return 0.0;
  return spread / (std::fabs(worst) + std::fabs(best) + kTiny);
}

bool ValidRank(const Part& p, int n) {
  // Checks the stored ranks before they index doubles or table columns; when any is out of range,
  // the callers do nothing.
  for (int k : {kBest, kSecondWorst, kWorst})
    if (p.shorts[k] < 0 || p.shorts[k] > n) return false;
  return true;
}

// --- the array variant's accessors

int ArrayCount(Part* part) {
  const int t = TrialTable(part);
  return t < 0 ? 0 : ArrayElementCountAt(t);
}

// True when the simplex array has the (n + 2) x (n + 2) shape.
bool ArrayShapeOk(int s, int n) {
  return s >= 0 && ArrayDimensionCountAt(s) == 2 && ArrayDimensionSizeAt(s, 0) == n + 2 &&
         ArrayDimensionSizeAt(s, 1) == n + 2;
}

void PutTrial(int trial, int s, int vertex, int n) {
  // Copies vertex's coordinates (rows 0..n-1 of its column) into the trial array.
  for (int j = 0; j < n; ++j) ArraySetValue(trial, j, 0, ArrayGet2D(s, j, vertex, 0));
  ArrayChanged(trial);
}

// --- one protocol over both variants

struct ScalarOps {
  Part* parts;
  int index;
  const double* start;
  const double* step;
  bool Init(double y) { return SimplexSolverInit(parts, index, y, start, step); }
  void Sums() { SimplexColumnSums(&parts[index]); }
  void RankAll() { SimplexRankVertices(&parts[index]); }
  bool Converged() { return SimplexConverged(parts, index); }
  void Trial(double f) { SimplexTrialPoint(parts, index, f); }
  void Accept(double y) { SimplexAcceptTrial(parts, index, y); }
  void Shrink() { SimplexShrink(parts, index); }
  void SetValue(double y) { SimplexSetVertexValue(parts, index, y); }
  // Indices outside the 16 doubles read as 0.0.
  double Value(int k) { return k >= 0 && k < 16 ? parts[index].doubles[k] : 0.0; }
  int Count() { return ScalarCount(parts[index]); }
};

struct ArrayOps {
  Part* parts;
  int index;
  int startPin;
  int stepPin;
  bool Init(double y) { return ArraySimplexInitStep(parts, index, y, startPin, stepPin); }
  void Sums() { ArraySimplexColumnSums(&parts[index]); }
  void RankAll() { ArraySimplexRankVertices(&parts[index]); }
  bool Converged() { return ArraySimplexConverged(parts, index); }
  void Trial(double f) { ArraySimplexTrialPoint(parts, index, f); }
  void Accept(double y) { ArraySimplexAcceptTrial(parts, index, y); }
  void Shrink() { ArraySimplexShrink(parts, index); }
  void SetValue(double y) { ArraySimplexSetVertexValue(parts, index, y); }
  double Value(int k) { return ArraySimplexVertexValue(&parts[index], k); }
  int Count() { return ArrayCount(&parts[index]); }
};

template <class Ops>
void Step(Ops ops, Part& p, double y, bool rankAtOnce = true) {
  // NOVALUE means no measurement arrived, so the state machine does not advance.
  if (y == NOVALUE) return;
  // The state persists in the part between calls: 0 collecting initial values, 1 ranking, 3
  // reflection, 5 expansion, 7 contraction, 8 re-measuring after a shrink, 99 converged.
  int32_t& state = SimplexState(p);
  for (;;) {
    switch (state) {
      case 0:
        // Init returns false while vertices still await values; it has then put out the next one
        // to measure.
        if (!ops.Init(y)) return;
        ops.Sums();
        // Once all n + 1 values are in, the loop falls straight into state 1 within this same
        // call.
        state = 1;
        break;
      case 1:
        ops.RankAll();
        if (ops.Converged()) {
          state = 99;
        } else {
          // Factor -1 reflects the worst vertex through the centroid of the others; the next
          // call's y is that point's value.
          ops.Trial(-1.0);
          state = 3;
        }
        return;
      case 3:
        // Accept replaces the worst vertex only if y beats its value, so kWorst then indexes the
        // reflected point.
        ops.Accept(y);
        // A value better than the best tries a point twice as far beyond the centroid.
        if (y < ops.Value(p.shorts[kBest])) {
          ops.Trial(2.0);
          state = 5;
          return;
        }
        if (y >= ops.Value(p.shorts[kSecondWorst])) {
          // Keeps the worst slot's value as it stands after the reflection, so the contraction can
          // be judged against it.
          p.setting = ops.Value(p.shorts[kWorst]);
          ops.Trial(0.5);
          state = 7;
          return;
        }
        state = 1;
        // With rankAtOnce false, the next call does the ranking instead, and that call's y is used
        // only for the NOVALUE check.
        if (!rankAtOnce) return;
        break;
      case 5:
        ops.Accept(y);
        state = 1;
        if (!rankAtOnce) return;
        break;
      case 7:
        ops.Accept(y);
        // When the contraction is no better than that value, every vertex is pulled halfway toward
        // the best and all of them are measured again from vertex 0.
        if (y >= p.setting) {
          ops.Shrink();
          SimplexVertex(p) = 0;
          state = 8;
          return;
        }
        state = 1;
        if (!rankAtOnce) return;
        break;
      case 8:
        ops.SetValue(y);
        // Each call stores the current vertex's value; once vertex n is done the sums are rebuilt,
        // because Shrink moved the columns without updating them.
        if (++SimplexVertex(p) > ops.Count()) {
          ops.Sums();
          state = 1;
          if (!rankAtOnce) return;
          break;
        }
        return;
      // State 99, and any unknown state, does nothing until a reset.
      default:
        return;
    }
  }
}

}  // namespace

// --- scalar variant

bool SimplexSolverInit(Part* parts, int partIndex, double y, const double* start, const double* step) {
  Part& p = parts[partIndex];
  const int n = p.choice2;
  if (n < 1 || n > SIMPLEX_MAX_SCALAR) return false;
  // n rows of coordinates by n + 2 columns: vertices 0..n, then the coordinate sums in column n +
  // 1.
  const int32_t sizes[2] = {n, n + 2};
  const char code[1] = {'D'};
  const int s = ArrayPrepareResultIn(parts, partIndex, 0, 1, 2, sizes, code, false, false, nullptr);
  if (s < 0) return false;
  int32_t& vertex = SimplexVertex(p);
  // vertex is the vertex that y was measured at; after a reset it is -1, so the first call's y is
  // not stored.
  if (vertex >= 0 && vertex <= n) {
    p.doubles[vertex] = y;
    p.shorts[vertex] = 1;
  }
  // Vertex n was the last to be measured, so the simplex is complete.
  if (vertex == n) return true;
  for (int j = 0; j < n; ++j) {
    SetPin(p, PointPin(p, j), start[j]);
    // Column vertex + 1 starts as the start point; the step below changes one of its coordinates.
    if (vertex + 1 >= 0 && vertex + 1 <= n + 1) ArraySet2D(s, j, vertex + 1, 0, start[j]);
  }
  int k = 0;
  while (k <= n && p.shorts[k]) ++k;
  if (k > n) return true;
  SimplexState(p) = 0;
  vertex = k;
  if (k > 0) {
    // Vertex k is the start point with coordinate k - 1 moved by its step: n = 2, start (1, 1) and
    // step (0.5, 0.5) give vertices (1, 1), (1.5, 1) and (1, 1.5).
    SetPin(p, PointPin(p, k - 1), start[k - 1] + step[k - 1]);
    ArraySet2D(s, k - 1, k, 0, start[k - 1] + step[k - 1]);
  }
  ArrayChanged(s);
  // False tells Step to wait for this vertex's value.
  return false;
}

void SimplexColumnSums(Part* part) {
  const int s = SimplexTable(part);
  const int n = ScalarCount(*part);
  if (s < 0 || n == 0 || ArrayDimensionCountAt(s) != 2 || ArrayDimensionSizeAt(s, 1) != n + 2) return;
  for (int j = 0; j < n; ++j) {
    double sum = 0.0;
    // Each coordinate's sum over all n + 1 vertices goes in column n + 1; trial points read it,
    // and Accept keeps it current.
    for (int k = 0; k <= n; ++k) sum += ArrayGet2D(s, j, k, 0);
    ArraySet2D(s, j, n + 1, 0, sum);
  }
}

void SimplexRankVertices(Part* part) {
  const int n = ScalarCount(*part);
  if (n == 0) return;
  Rank(*part, n, [part](int k) { return part->doubles[k]; });
}

bool SimplexConverged(Part* parts, int partIndex) {
  Part& p = parts[partIndex];
  const int n = ScalarCount(p);
  if (n == 0 || !ValidRank(p, n)) return false;
  const int best = p.shorts[kBest], worst = p.shorts[kWorst];
  const double rtol = RelativeSpread(p.doubles[worst], p.doubles[best]);
  // The relative spread is put out on the second-to-last pin at every convergence check.
  SetPin(p, p.terminalCount - 2, rtol);
  // Pin 1 carries the tolerance; a NaN in either the tolerance or the spread never counts as
  // converged.
  if (!(p.term[1].value > rtol)) return false;
  // Moves the best vertex, value and coordinates, into column 0 and puts its coordinates out as
  // the answer.
  std::swap(p.doubles[0], p.doubles[best]);
  const int s = SimplexTable(&p);
  if (s < 0) return false;
  for (int j = 0; j < n; ++j) {
    const double a = ArrayGet2D(s, j, 0, 0), b = ArrayGet2D(s, j, best, 0);
    ArraySet2D(s, j, 0, 0, b);
    ArraySet2D(s, j, best, 0, a);
    SetPin(p, PointPin(p, j), b);
  }
  // The last pin signals that the run is done.
  SetPin(p, p.terminalCount - 1, SIMPLEX_DONE);
  return true;
}

void SimplexTrialPoint(Part* parts, int partIndex, double factor) {
  Part& p = parts[partIndex];
  const int n = ScalarCount(p);
  const int s = SimplexTable(&p);
  if (n == 0 || s < 0 || !ValidRank(p, n)) return;
  // The trial point is the centroid of the non-worst vertices, (sum - worst) / n, times (1 -
  // factor), plus the worst times factor. E.g. n = 2 with vertices (0,0), (1,0), (0,1) and worst
  // (0,0): sum (1,1), factor -1 gives f1 = 1, f2 = 2, trial (1,1).
  const double f1 = (1.0 - factor) / n, f2 = f1 - factor;
  const int worst = p.shorts[kWorst];
  for (int j = 0; j < n; ++j)
    SetPin(p, PointPin(p, j), ArrayGet2D(s, j, n + 1, 0) * f1 - ArrayGet2D(s, j, worst, 0) * f2);
}

void SimplexAcceptTrial(Part* parts, int partIndex, double yTry) {
  Part& p = parts[partIndex];
  const int n = ScalarCount(p);
  if (n == 0 || !ValidRank(p, n)) return;
  const int worst = p.shorts[kWorst];
  // A trial no better than the worst, or a NaN, leaves the simplex unchanged.
  if (!(yTry < p.doubles[worst])) return;
  p.doubles[worst] = yTry;
  const int s = SimplexTable(&p);
  if (s < 0) return;
  for (int j = 0; j < n; ++j) {
    const int pin = PointPin(p, j);
    const double trial = pin >= 0 ? p.term[pin].value : 0.0;
    // Adjusting the sum by the difference keeps column n + 1 correct without adding all the
    // vertices again.
    ArraySet2D(s, j, n + 1, 0, ArrayGet2D(s, j, n + 1, 0) + trial - ArrayGet2D(s, j, worst, 0));
    ArraySet2D(s, j, worst, 0, trial);
  }
}

void SimplexShrink(Part* parts, int partIndex) {
  Part& p = parts[partIndex];
  const int n = ScalarCount(p);
  const int s = SimplexTable(&p);
  if (n == 0 || s < 0 || !ValidRank(p, n)) return;
  const int best = p.shorts[kBest];
  // Every vertex but the best moves halfway toward it; the values and the sums are refreshed
  // later, in state 8.
  for (int k = 0; k <= n; ++k) {
    if (k == best) continue;
    for (int j = 0; j < n; ++j)
      ArraySet2D(s, j, k, 0, (ArrayGet2D(s, j, k, 0) + ArrayGet2D(s, j, best, 0)) * 0.5);
  }
  // Vertex 0 is the first to be measured again, even when it is the best.
  SimplexVertex(p) = 0;
  for (int j = 0; j < n; ++j) SetPin(p, PointPin(p, j), ArrayGet2D(s, j, 0, 0));
}

void SimplexSetVertexValue(Part* parts, int partIndex, double y) {
  Part& p = parts[partIndex];
  const int n = ScalarCount(p);
  const int vertex = SimplexVertex(p);
  if (n == 0 || vertex < 0 || vertex > n) return;
  p.doubles[vertex] = y;
  const int s = SimplexTable(&p);
  // After the last vertex, nothing further is put out.
  if (s < 0 || vertex + 1 > n) return;
  for (int j = 0; j < n; ++j) SetPin(p, PointPin(p, j), ArrayGet2D(s, j, vertex + 1, 0));
}

void SimplexSolverStep(Part* parts, int partIndex, double y, const double* start, const double* step,
                       bool rankAtOnce) {
  Step(ScalarOps{parts, partIndex, start, step}, parts[partIndex], y, rankAtOnce);
}

void SimplexSolverReset(Part* part) {
  SimplexState(*part) = 0;
  SimplexVertex(*part) = -1;
  // Clears the values and measured flags in indices 0..11 but leaves the ranks at 12..14; the done
  // pin is lowered after that.
  for (int k = 0; k < 12; ++k) {
    part->doubles[k] = 0.0;
    part->shorts[k] = 0;
  }
  SetPin(*part, part->terminalCount - 1, 0.0);
}

// --- array variant

void ArraySet2D(int tableIndex, int i, int j, int param, double value) {
  if (ArrayDimensionCountAt(tableIndex) != 2) return;
  // Column-major: i indexes the coordinate (row) and j the vertex (column), so element i + j *
  // rows.
  ArraySetValue(tableIndex, i + j * ArrayDimensionSizeAt(tableIndex, 0), param, value);
}

bool ArraySimplexInitStep(Part* parts, int partIndex, double y, int startPin, int stepPin) {
  Part& p = parts[partIndex];
  if (startPin < 0 || startPin >= MAX_TERMINALS || stepPin < 0 || stepPin >= MAX_TERMINALS) return false;
  uint32_t found = 0;
  if (!ArrayFind(p.term[startPin].value, &found)) return false;
  // n is the element count of the start array.
  const int n = ArrayElementCountAt(static_cast<int>(found));
  // The simplex array holds (n + 2)^2 cells: sized from the wire, so bounded.
  if (n < 1 || n > SIMPLEX_MAX_ARRAY) return false;
  const double stepValue = p.term[stepPin].value;
  int stepCount = 0;
  if (ArrayFind(stepValue, &found)) {
    stepCount = ArrayElementCountAt(static_cast<int>(found));
    // The step may be a plain number, a one-element array applied to every coordinate, or an array
    // with one entry per coordinate; any other size fails.
    if (stepCount != n && stepCount != 1) return false;
  }
  if (TrialTable(&p) < 0) return false;
  const int32_t sizes[2] = {n + 2, n + 2};
  const char code[1] = {'D'};
  int s = ArrayPrepareResultIn(parts, partIndex, 0, 1, 2, sizes, code, false, false, nullptr);
  // Slot 1 must hold an array both before and after slot 0 is prepared.
  if (s < 0 || TrialTable(&p) < 0) return false;
  int32_t& vertex = SimplexVertex(p);
  // Row n holds the vertex values and row n + 1 the measured flags; a fresh run (vertex -1) clears
  // the flags.
  if (vertex == -1) {
    for (int k = 0; k <= n; ++k) ArraySet2D(s, n + 1, k, 0, 0.0);
  } else if (vertex >= 0 && vertex <= n) {
    ArraySet2D(s, n, vertex, 0, y);
    ArraySet2D(s, n + 1, vertex, 0, 1.0);
  }
  if (vertex == n) return true;
  // Slot 1 is refilled from the start input on every call, so the point put out differs from the
  // start only in the coordinate set below.
  if (!ArrayCopyInputToSlot(parts, partIndex, startPin, 1)) return false;
  uint32_t ts = 0, tstep = 0;
  // The tables are looked up again after the copy.
  s = SimplexTable(&p);
  const int trial = TrialTable(&p);
  if (s < 0 || trial < 0 || !ArrayFind(p.term[startPin].value, &ts)) return false;
  auto startOf = [&](int j) { return ArrayGetValue(static_cast<int>(ts), j, 0); };
  const bool stepArray = ArrayFind(stepValue, &tstep);
  auto stepOf = [&](int j) {
    return stepArray ? ArrayGetValue(static_cast<int>(tstep), stepCount == 1 ? 0 : j, 0) : stepValue;
  };
  if (vertex + 1 >= 0 && vertex + 1 <= n)
    for (int j = 0; j < n; ++j) ArraySet2D(s, j, vertex + 1, 0, startOf(j));
  int k = 0;
  while (k <= n && ArrayGet2D(s, n + 1, k, 0) != 0.0) ++k;
  if (k > n) return true;
  SimplexState(p) = 0;
  vertex = k;
  if (k > 0) {
    const double v = startOf(k - 1) + stepOf(k - 1);
    ArraySetValue(trial, k - 1, 0, v);
    ArraySet2D(s, k - 1, k, 0, v);
  }
  ArrayChanged(trial);
  return false;
}

void ArraySimplexColumnSums(Part* part) {
  const int s = SimplexTable(part);
  const int n = ArrayCount(part);
  if (n == 0 || !ArrayShapeOk(s, n)) return;
  for (int j = 0; j < n; ++j) {
    double sum = 0.0;
    for (int k = 0; k <= n; ++k) sum += ArrayGet2D(s, j, k, 0);
    ArraySet2D(s, j, n + 1, 0, sum);
  }
}

double ArraySimplexVertexValue(Part* part, int vertex) {
  const int s = SimplexTable(part);
  const int n = ArrayCount(part);
  if (n == 0 || !ArrayShapeOk(s, n) || vertex < 0 || vertex > n + 1) return 0.0;
  // Vertex values sit in row n of the vertex's column; a table of the wrong shape reads as 0.0.
  return ArrayGet2D(s, n, vertex, 0);
}

void ArraySimplexRankVertices(Part* part) {
  const int n = ArrayCount(part);
  if (n == 0 || !ArrayShapeOk(SimplexTable(part), n)) return;
  Rank(*part, n, [part](int k) { return ArraySimplexVertexValue(part, k); });
}

bool ArraySimplexConverged(Part* parts, int partIndex) {
  Part& p = parts[partIndex];
  const int n = ArrayCount(&p);
  const int s = SimplexTable(&p);
  if (n == 0 || !ArrayShapeOk(s, n) || !ValidRank(p, n)) return false;
  const int best = p.shorts[kBest], worst = p.shorts[kWorst];
  const double rtol = RelativeSpread(ArrayGet2D(s, n, worst, 0), ArrayGet2D(s, n, best, 0));
  if (!(p.term[1].value > rtol)) return false;
  for (int j = 0; j <= n; ++j) {  // coordinates and the value
    const double a = ArrayGet2D(s, j, 0, 0), b = ArrayGet2D(s, j, best, 0);
    ArraySet2D(s, j, 0, 0, b);
    ArraySet2D(s, j, best, 0, a);
  }
  // The best point goes out through the trial array, and pin 7 is this variant's done flag.
  PutTrial(TrialTable(&p), s, 0, n);
  SetPin(p, 7, SIMPLEX_DONE);
  return true;
}

void ArraySimplexTrialPoint(Part* parts, int partIndex, double factor) {
  Part& p = parts[partIndex];
  const int n = ArrayCount(&p);
  const int s = SimplexTable(&p);
  if (n == 0 || !ArrayShapeOk(s, n) || !ValidRank(p, n)) return;
  const int trial = TrialTable(&p);
  const double f1 = (1.0 - factor) / n, f2 = f1 - factor;
  const int worst = p.shorts[kWorst];
  for (int j = 0; j < n; ++j)
    ArraySetValue(trial, j, 0, ArrayGet2D(s, j, n + 1, 0) * f1 - ArrayGet2D(s, j, worst, 0) * f2);
  ArrayChanged(trial);
}

void ArraySimplexAcceptTrial(Part* parts, int partIndex, double yTry) {
  Part& p = parts[partIndex];
  const int n = ArrayCount(&p);
  const int s = SimplexTable(&p);
  if (n == 0 || !ArrayShapeOk(s, n) || !ValidRank(p, n)) return;
  const int worst = p.shorts[kWorst];
  // A trial no better than the worst vertex's value in row n leaves the table as it was.
  if (!(yTry < ArrayGet2D(s, n, worst, 0))) return;
  ArraySet2D(s, n, worst, 0, yTry);
  const int trial = TrialTable(&p);
  for (int j = 0; j < n; ++j) {
    const double t = ArrayGetValue(trial, j, 0);
    ArraySet2D(s, j, n + 1, 0, ArrayGet2D(s, j, n + 1, 0) + t - ArrayGet2D(s, j, worst, 0));
    ArraySet2D(s, j, worst, 0, t);
  }
}

void ArraySimplexShrink(Part* parts, int partIndex) {
  Part& p = parts[partIndex];
  const int n = ArrayCount(&p);
  const int s = SimplexTable(&p);
  if (n == 0 || !ArrayShapeOk(s, n) || !ValidRank(p, n)) return;
  const int best = p.shorts[kBest];
  for (int k = 0; k <= n; ++k) {
    if (k == best) continue;
    for (int j = 0; j < n; ++j)
      ArraySet2D(s, j, k, 0, (ArrayGet2D(s, j, k, 0) + ArrayGet2D(s, j, best, 0)) * 0.5);
  }
  SimplexVertex(p) = 0;
  // Vertex 0's coordinates go out first, to be measured again.
  PutTrial(TrialTable(&p), s, 0, n);
}

void ArraySimplexSetVertexValue(Part* parts, int partIndex, double y) {
  Part& p = parts[partIndex];
  const int n = ArrayCount(&p);
  const int s = SimplexTable(&p);
  const int vertex = SimplexVertex(p);
  if (n == 0 || !ArrayShapeOk(s, n) || vertex < 0 || vertex > n) return;
  ArraySet2D(s, n, vertex, 0, y);
  // Puts out the next vertex to measure; after vertex n there is none.
  if (vertex + 1 <= n) PutTrial(TrialTable(&p), s, vertex + 1, n);
}

void ArraySimplexStep(Part* parts, int partIndex, double y, int startPin, int stepPin) {
  ArrayOperationScope cells;
  // rankAtOnce keeps its default of true, so accepted moves are ranked and a new trial is proposed
  // within the same call.
  Step(ArrayOps{parts, partIndex, startPin, stepPin}, parts[partIndex], y);
}

void ArraySimplexReset(Part* part) {
  // Only the state, the vertex and the done pin are cleared; the measured flags in the table are
  // cleared by the next initialisation, which sees vertex -1.
  SimplexState(*part) = 0;
  SimplexVertex(*part) = -1;
  part->term[7].value = 0.0;
}
