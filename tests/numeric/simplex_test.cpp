#include "numeric/simplex.h"

#include <cmath>
#include <functional>

#include "array_fixture.h"
#include "arrays/reorder_ops.h"

namespace {

using SimplexTest = vxtest::ArrayOpTest;
using Function = std::function<double(const double*)>;

double Bowl(const double* p) { return (p[0] - 1.0) * (p[0] - 1.0) + 4.0 * (p[1] + 2.0) * (p[1] + 2.0); }
double Rosenbrock(const double* p) {
  return 100.0 * (p[1] - p[0] * p[0]) * (p[1] - p[0] * p[0]) + (1.0 - p[0]) * (1.0 - p[0]);
}

// The Simplex Solver's pins for n coordinates: 2n + 4 inputs (pin 1 the
// tolerance), then the n point outputs, Error and Done.
void ScalarPart(Part& p, int n, double tolerance) {
  p.choice2 = n;
  p.inputCount = 2 * n + 4;
  p.terminalCount = 3 * n + 6;
  p.term[1].value = tolerance;
  SimplexSolverReset(&p);
}

// Steps until Done or the step budget runs out; returns the steps taken.
int RunScalar(Part* parts, const Function& f, const double* start, const double* step, int budget) {
  Part& p = parts[0];
  const int n = p.choice2;
  for (int k = 0; k < budget; ++k) {
    if (SimplexState(p) == 99) return k;
    double point[16];
    for (int j = 0; j < n; ++j) point[j] = p.term[p.inputCount + j].value;
    SimplexSolverStep(parts, 0, f(point), start, step);
  }
  return budget;
}

TEST_F(SimplexTest, ScalarSolverFindsKnownMinima) {
  struct Case {
    Function f;
    double start[2], step[2], want[2];
  } cases[] = {{Bowl, {3, 3}, {1, 1}, {1, -2}},
               {Rosenbrock, {-1.2, 1.0}, {0.5, 0.5}, {1, 1}},
               // The minimum is 0: converges only with the floor in the test.
               {[](const double* q) { return q[0] * q[0] + q[1] * q[1]; }, {0, 0}, {1, 1}, {0, 0}}};
  for (const Case& c : cases) {
    ScalarPart(parts_[0], 2, 1e-10);
    const int steps = RunScalar(parts(), c.f, c.start, c.step, 20000);
    ASSERT_LT(steps, 20000);
    Part& p = parts_[0];
    EXPECT_EQ(SIMPLEX_DONE, p.term[p.terminalCount - 1].value);
    EXPECT_LT(p.term[p.terminalCount - 2].value, 1e-10);
    for (int j = 0; j < 2; ++j) EXPECT_NEAR(c.want[j], p.term[p.inputCount + j].value, 1e-3);
    // Further steps change nothing until a reset.
    const double x0 = p.term[p.inputCount].value;
    SimplexSolverStep(parts(), 0, 123.0, c.start, c.step);
    EXPECT_EQ(x0, p.term[p.inputCount].value);
  }
}

TEST_F(SimplexTest, StartUpPutsOutEachVertexInTurn) {
  ScalarPart(parts_[0], 2, 1e-6);
  Part& p = parts_[0];
  const double start[2] = {1, 2}, step[2] = {0.5, -1};
  const int out = p.inputCount;
  SimplexSolverStep(parts(), 0, 0.0, start, step);  // value of nothing yet
  EXPECT_EQ(1, p.term[out].value);
  EXPECT_EQ(2, p.term[out + 1].value);
  SimplexSolverStep(parts(), 0, 10.0, start, step);  // vertex 0's value
  EXPECT_EQ(1.5, p.term[out].value);
  EXPECT_EQ(2, p.term[out + 1].value);
  SimplexSolverStep(parts(), 0, 20.0, start, step);
  EXPECT_EQ(1, p.term[out].value);
  EXPECT_EQ(1, p.term[out + 1].value);
  // The last value completes the simplex and the reflection of the worst
  // vertex (1, 1) through the others' centroid (1.25, 2) goes out.
  SimplexSolverStep(parts(), 0, 30.0, start, step);
  EXPECT_EQ(3, SimplexState(p));
  EXPECT_NEAR(1.5, p.term[out].value, 1e-15);
  EXPECT_NEAR(3.0, p.term[out + 1].value, 1e-15);
  // A missing function value is no step.
  SimplexSolverStep(parts(), 0, NOVALUE, start, step);
  EXPECT_EQ(3, SimplexState(p));
  // A tolerance of 0 never converges, however close the values.
  for (int k = 0; k <= 2; ++k) p.doubles[k] = 7.0;
  p.term[1].value = 0.0;
  SimplexRankVertices(&p);
  EXPECT_FALSE(SimplexConverged(parts(), 0));
  p.term[1].value = 1e-300;
  EXPECT_TRUE(SimplexConverged(parts(), 0));
}

TEST_F(SimplexTest, RankingRule) {
  Part& p = parts_[0];
  p.choice2 = 3;
  const double values[4] = {2, 2, 5, 1};
  for (int k = 0; k < 4; ++k) p.doubles[k] = values[k];
  SimplexRankVertices(&p);
  EXPECT_EQ(3, p.shorts[12]);
  EXPECT_EQ(2, p.shorts[14]);
  EXPECT_EQ(1, p.shorts[13]);
}

// The Array Simplex: start array on pin 2, step on pin 3, trial array in
// slot 1, Done on pin 7.
TEST_F(SimplexTest, ArraySolverFindsTheMinimum) {
  for (bool stepAsArray : {false, true}) {
    ArrayListResetForTests();
    parts_.assign(2, Part{});
    Part& p = parts_[0];
    p.term[1].value = 1e-12;
    p.term[2].value = List({{3.0, 3.0}});
    p.term[3].value = stepAsArray ? List({{1.0}}) : 1.0;
    ArraySimplexReset(&p);
    ASSERT_TRUE(ArrayCopyInputToSlot(parts(), 0, 2, 1));
    int steps = 0;
    for (; steps < 20000 && SimplexState(p) != 99; ++steps) {
      const std::vector<double> point = Values(p.arraySlots[1], 0);
      ArraySimplexStep(parts(), 0, Bowl(point.data()), 2, 3);
    }
    ASSERT_LT(steps, 20000);
    EXPECT_EQ(SIMPLEX_DONE, p.term[7].value);
    const std::vector<double> best = Values(p.arraySlots[1], 0);
    EXPECT_NEAR(1.0, best[0], 1e-4);
    EXPECT_NEAR(-2.0, best[1], 1e-4);
    EXPECT_NEAR(0.0, ArraySimplexVertexValue(&p, 0), 1e-8);
  }
}

TEST_F(SimplexTest, ArrayStartUpRefusals) {
  Part& p = parts_[0];
  ArraySimplexReset(&p);
  p.term[2].value = List({{1.0, 2.0, 3.0}});
  p.term[3].value = List({{1.0, 2.0}});  // neither n nor 1 steps
  ASSERT_TRUE(ArrayCopyInputToSlot(parts(), 0, 2, 1));
  EXPECT_FALSE(ArraySimplexInitStep(parts(), 0, 0.0, 2, 3));
  EXPECT_EQ(0.0, p.arraySlots[0]);
  p.term[3].value = 0.5;
  p.arraySlots[1] = 0.0;  // no trial array
  EXPECT_FALSE(ArraySimplexInitStep(parts(), 0, 0.0, 2, 3));
  EXPECT_EQ(0.0, ArraySimplexVertexValue(&p, 0));
}

}  // namespace
