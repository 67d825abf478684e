/*
 * Evaluates polynomial and Chebyshev series from coefficient arrays, and fits least-squares
 * polynomials, surfaces and Chebyshev series to data arrays. Evaluation over an x array goes
 * through EvaluateOverArray: it pairs coefficient parameters with x parameters, shapes slot 0 like
 * x, and fills each cell through a caller-supplied value function. A scalar x instead frees the
 * part's arrays and returns one number. The fits gather usable points into Points, whose vectors
 * start with a placeholder so their data pointers act as 1-based arrays, then write the
 * coefficients as one-dimensional doubles in slot 0. Each input is looked up again by id after
 * ArrayPrepareResult, before any reading.
 */
#include "numeric/fit_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "core/part.h"
#include "numeric/numeric_storage.h"
#include "numeric/svd_fit.h"

namespace {

// Pairings that would give more result parameters than this are refused.
constexpr int kMaxResultParameters = 32;

// Smallest error a point may carry: a zero would divide the fit by zero.
double UsableSigma(double s) { return s < 1e-6 ? 1e-6 : s; }

// 1-based point lists with their ranges.
struct Points {
  // Index 0 of each vector is a placeholder, so data() is a 1-based array of count() points.
  std::vector<double> x{0.0}, y{0.0}, z{0.0}, sig{0.0};
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  int count() const { return static_cast<int>(x.size()) - 1; }
  void Add(double a, double b, double c, double s) {
    const double v[3] = {a, b, c};
    for (int k = 0; k < 3; ++k) {
      // The first point seeds the range, and later points only widen it.
      if (count() == 0) lo[k] = hi[k] = v[k];
      lo[k] = std::min(lo[k], v[k]);
      hi[k] = std::max(hi[k], v[k]);
    }
    x.push_back(a);
    y.push_back(b);
    z.push_back(c);
    sig.push_back(UsableSigma(s));
  }
  // False when every point shares coordinate k; the fits refuse such data.
  bool Spread(int k) const { return hi[k] != lo[k]; }
};

// Result parameters R of an evaluation from the coefficient parameters P and
// the x parameters Q, and the pairing for result parameter p.
int ResultParameters(int P, int Q) {
  // Equal counts pair p with p, a single coefficient set serves every x parameter, and a single x
  // parameter serves every coefficient set. Any other pair, such as P = 3 and Q = 2, gives one
  // result parameter that Paired rejects, so it is filled with 0.
  if (P == Q || P == 1) return Q;
  if (Q == 1) return P;
  return 1;
}
bool Paired(int P, int Q, int p, int* coefParam, int* xParam) {
  if (P == Q) {
    *coefParam = *xParam = p;
  } else if (P == 1) {
    *coefParam = 0;
    *xParam = p;
  } else if (Q == 1) {
    *coefParam = p;
    *xParam = 0;
  } else {
    return false;
  }
  return true;
}

// Slot 0 shaped like the x array with R parameters of the x array's types.
int PrepareLikeX(Part* parts, int partIndex, double xId, int R) {
  uint32_t t = 0;
  if (!ArrayFind(xId, &t)) return -1;
  const ArrayRecord& xr = ArrayRecordAt(static_cast<int>(t));
  const int Q = xr.parameters;
  std::vector<char> codes(static_cast<size_t>(R));
  // Takes x parameter p's type when the counts match, and x parameter 0's otherwise.
  for (int p = 0; p < R; ++p) codes[static_cast<size_t>(p)] = xr.types[static_cast<size_t>(Q == R ? p : 0)];
  const std::vector<int32_t> sizes = xr.sizes;
  return ArrayPrepareResult(parts, partIndex, R, xr.dimensions, sizes.data(), codes.data(), true, nullptr);
}

// Coefficients of one parameter; false when one of them is no value.
bool ReadCoefficients(int t, int param, int m, std::vector<double>* c) {
  // Stops at the first NOVALUE, and the caller then treats the whole set as unknown.
  c->resize(static_cast<size_t>(m));
  for (int k = 0; k < m; ++k) {
    (*c)[static_cast<size_t>(k)] = ArrayGetValue(t, k, param);
    if ((*c)[static_cast<size_t>(k)] == NOVALUE) return false;
  }
  return true;
}

double Polynomial(const std::vector<double>& c, double x) {
  // Computes c[0] + c[1]x + c[2]x² + ...; for example, c = 1, 2, 3 at x = 2 gives 17, and an empty
  // c gives 0.
  double sum = 0.0, power = 1.0;
  for (double ck : c) {
    sum += ck * power;
    power *= x;
  }
  return sum;
}

// An evaluation over an x array: every result parameter from its paired
// coefficient and x parameters. value(p, x parameter, coefficients, x)
// gives a cell's number.
template <class Value>
bool EvaluateOverArray(Part* parts, int partIndex, double coefId, double xId, Value&& value,
                       double* result) {
  uint32_t tc = 0, tx = 0;
  if (!ArrayFind(coefId, &tc) || !ArrayFind(xId, &tx)) return false;
  const int P = ArrayParameterCountAt(static_cast<int>(tc));
  const int Q = ArrayParameterCountAt(static_cast<int>(tx));
  const int R = ResultParameters(P, Q);
  if (R > kMaxResultParameters) return false;
  const int out = PrepareLikeX(parts, partIndex, xId, R);
  // Both ids are found again after slot 0 is prepared.
  if (out < 0 || !ArrayFind(coefId, &tc) || !ArrayFind(xId, &tx)) return false;
  const int c = static_cast<int>(tc), xa = static_cast<int>(tx);
  const int m = ArrayElementCountAt(c), n = ArrayElementCountAt(xa);
  std::vector<double> coef;
  for (int p = 0; p < R; ++p) {
    int cp, xp;
    if (!Paired(P, Q, p, &cp, &xp)) {
      for (int e = 0; e < n; ++e) ArraySetValue(out, e, p, 0.0);
      continue;
    }
    // One unknown coefficient makes the whole parameter NOVALUE, while a NOVALUE x affects only
    // its own cell.
    const bool known = ReadCoefficients(c, cp, m, &coef);
    for (int e = 0; e < n; ++e) {
      const double xv = ArrayGetValue(xa, e, xp);
      ArraySetValue(out, e, p, known && xv != NOVALUE ? value(p, xp, coef, xv) : NOVALUE);
    }
  }
  ArrayChanged(out);
  *result = parts[partIndex].arraySlots[0];
  return true;
}

bool ArrayPolynomial1D(Part* parts, int partIndex, double coefId, double x, double* result) {
  if (IsArray(x))
    return EvaluateOverArray(
        parts, partIndex, coefId, x,
        [](int, int, const std::vector<double>& c, double xv) { return Polynomial(c, xv); }, result);
  // A scalar x frees the part's arrays, and the coefficient array must have a single parameter.
  ArrayFreePartArrays(parts, partIndex);
  uint32_t tc = 0;
  if (!ArrayFind(coefId, &tc) || ArrayParameterCountAt(static_cast<int>(tc)) > 1) return false;
  std::vector<double> c;
  const bool known = ReadCoefficients(static_cast<int>(tc), 0, ArrayElementCountAt(static_cast<int>(tc)), &c);
  *result = known && x != NOVALUE ? Polynomial(c, x) : NOVALUE;
  return true;
}

bool ArrayPolynomial2D(Part* parts, int partIndex, double coefId, double x, double* result) {
  uint32_t tx = 0;
  // Each element of x carries an x and a y value.
  if (!ArrayFind(x, &tx) || ArrayParameterCountAt(static_cast<int>(tx)) != 2) return false;
  std::vector<char> code(1, ArrayTypeCodeAt(static_cast<int>(tx), 0));
  const std::vector<int32_t> sizes = ArrayRecordAt(static_cast<int>(tx)).sizes;
  const int out = ArrayPrepareResult(parts, partIndex, 1, static_cast<int>(sizes.size()), sizes.data(),
                                     code.data(), true, nullptr);
  uint32_t tc = 0;
  if (out < 0 || !ArrayFind(coefId, &tc) || !ArrayFind(x, &tx)) return false;
  const int c = static_cast<int>(tc), xa = static_cast<int>(tx);
  // coef[i + j·na] multiplies x^i·y^j; for example, na = nb = 2 gives c0 + c1·x + c2·y + c3·xy.
  const int na = ArrayDimensionSizeAt(c, 0), nb = ArrayDimensionSizeAt(c, 1);
  std::vector<double> coef;
  // One NOVALUE among the na·nb coefficients makes every cell NOVALUE.
  const bool known = ReadCoefficients(c, 0, na * nb, &coef);
  const int n = ArrayElementCountAt(xa);
  for (int e = 0; e < n; ++e) {
    const double xv = ArrayGetValue(xa, e, 0), yv = ArrayGetValue(xa, e, 1);
    double sum = NOVALUE;
    if (known && xv != NOVALUE && yv != NOVALUE) {
      sum = 0.0;
      double xi = 1.0;
      for (int i = 0; i < na; ++i, xi *= xv) {
        double yj = 1.0;
        for (int j = 0; j < nb; ++j, yj *= yv) sum += coef[static_cast<size_t>(i + j * na)] * xi * yj;
      }
    }
    ArraySetValue(out, e, 0, sum);
  }
  ArrayChanged(out);
  *result = parts[partIndex].arraySlots[0];
  return true;
}

}  // namespace

bool ArraySvdOp(double dataId, int m, double* coef, double* chiSquare) {
  ArrayOperationScope cells;
  NrOperationScope numeric;
  uint32_t found = 0;
  if (!ArrayFind(dataId, &found)) return false;
  const int t = static_cast<int>(found);
  const int np = ArrayParameterCountAt(t);
  // Parameters are x, y, z and an optional per-point error.
  if (np != 3 && np != 4) return false;
  // Only these four term counts are accepted.
  if (m != 1 && m != 3 && m != 6 && m != 10) return false;
  Points pts;
  const int n = ArrayElementCountAt(t);
  for (int e = 0; e < n; ++e) {
    const double x = ArrayGetValue(t, e, 0), y = ArrayGetValue(t, e, 1), z = ArrayGetValue(t, e, 2);
    const double s = np == 4 ? ArrayGetValue(t, e, 3) : 1.0;
    // A row with any NOVALUE is dropped.
    if (x == NOVALUE || y == NOVALUE || z == NOVALUE || s == NOVALUE) continue;
    pts.Add(x, y, z, s);
  }
  // Needs at least m points, with x, y and z each varying.
  if (pts.count() < m || !pts.Spread(0) || !pts.Spread(1) || !pts.Spread(2)) return false;
  return SvdFitSurface(pts.x.data(), pts.y.data(), pts.z.data(), pts.sig.data(), pts.count(), coef, m,
                       chiSquare);
}

bool ArrayPolynomialFitOp(Part* parts, int partIndex, double dataId, int m, double* chiSquare) {
  ArrayOperationScope cells;
  NrOperationScope numeric;
  uint32_t found = 0;
  if (!ArrayFind(dataId, &found)) return false;
  const int np = ArrayParameterCountAt(static_cast<int>(found));
  // More coefficients than elements can never fit; refused before slot 0
  // is sized by them.
  if (np < 1 || np > 3 || m < 1 || m > ArrayElementCountAt(static_cast<int>(found))) return false;
  const int32_t size[1] = {m};
  const char code[1] = {'D'};
  const int out = ArrayPrepareResult(parts, partIndex, 1, 1, size, code, false, nullptr);
  if (out < 0 || !ArrayFind(dataId, &found)) return false;
  const int t = static_cast<int>(found);
  Points pts;
  const int n = ArrayElementCountAt(t);
  for (int e = 0; e < n; ++e) {
    // One parameter means x is the element index and y the value; two mean x, y; three add the
    // error.
    const double x = np == 1 ? e : ArrayGetValue(t, e, 0);
    const double y = ArrayGetValue(t, e, np == 1 ? 0 : 1);
    const double s = np == 3 ? ArrayGetValue(t, e, 2) : 1.0;
    if (x == NOVALUE || y == NOVALUE || s == NOVALUE) continue;
    pts.Add(x, y, 0.0, s);
  }
  // Refuses a constant y as well as a constant x.
  if (pts.count() < m || !pts.Spread(0) || !pts.Spread(1)) return false;
  // SvdFit fills a[1..m], which is copied 0-based into slot 0.
  std::vector<double> a(static_cast<size_t>(m) + 1);
  if (!SvdFit(pts.x.data(), pts.y.data(), pts.sig.data(), pts.count(), a.data(), m, chiSquare))
    return false;
  for (int k = 0; k < m; ++k) ArraySetValue(out, k, 0, a[static_cast<size_t>(k) + 1]);
  ArrayChanged(out);
  return true;
}

bool ArrayPolynomialOp(Part* parts, int partIndex, double coefId, double x, double* result) {
  ArrayOperationScope cells;
  *result = 0.0;
  uint32_t tc = 0;
  if (!ArrayFind(coefId, &tc)) return false;
  // The coefficient array's dimension count picks the evaluator; *result stays 0 on refusal.
  switch (ArrayDimensionCountAt(static_cast<int>(tc))) {
    case 1: return ArrayPolynomial1D(parts, partIndex, coefId, x, result);
    case 2: return ArrayPolynomial2D(parts, partIndex, coefId, x, result);
    default: return false;
  }
}

bool ArrayChebyshevFitOp(Part* parts, int partIndex, double dataId, int m) {
  ArrayOperationScope cells;
  NrOperationScope numeric;
  uint32_t found = 0;
  if (!ArrayFind(dataId, &found)) return false;
  if (ArrayParameterCountAt(static_cast<int>(found)) != 1 || m < 1 ||
      ArrayElementCountAt(static_cast<int>(found)) < m)
    return false;
  const int32_t size[1] = {m};
  const char code[1] = {'D'};
  const int out = ArrayPrepareResult(parts, partIndex, 1, 1, size, code, false, nullptr);
  if (out < 0 || !ArrayFind(dataId, &found)) return false;
  const int t = static_cast<int>(found);
  const int n = ArrayElementCountAt(t);
  std::vector<double> data(static_cast<size_t>(n)), c(static_cast<size_t>(m));
  for (int e = 0; e < n; ++e) {
    const double v = ArrayGetValue(t, e, 0);
    // NOVALUE cells enter the fit as 0.
    data[static_cast<size_t>(e)] = v == NOVALUE ? 0.0 : v;
  }
  // The series is fitted over element positions 0..n−1.
  if (!ChebyshevFit(data.data(), n, 0.0, n - 1.0, c.data(), m)) return false;
  for (int k = 0; k < m; ++k) ArraySetValue(out, k, 0, c[static_cast<size_t>(k)]);
  ArrayLabel& label = ArrayRecordAt(out).parameterLabels[0];
  // Cleared first, so the label holds only "T".
  std::memset(label.text, 0, sizeof label.text);
  label.text[0] = 'T';
  ArrayChanged(out);
  return true;
}

// Mode 0 returns the series, 1 its derivative and 2 its integral on [a, b]; any other mode, or an
// empty series, gives an empty one.
std::vector<double> ChebyshevTransform(int mode, double a, double b, const std::vector<double>& c) {
  const int m = static_cast<int>(c.size());
  if (m < 1) return {};
  if (mode == 0) return c;
  if (mode == 1) {
    std::vector<double> d(static_cast<size_t>(m), 0.0);
    // Recurrence from the top: d[j] = d[j+2] + 2(j+1)c[j+1], with d[m−1] = 0, then scaled by 2/(b
    // − a). For example, m = 3 gives d = (2c1, 4c2, 0), which is c1 + 4c2·y, the derivative of
    // c0/2 + c1·y + c2·T2(y).
    if (m >= 2) d[static_cast<size_t>(m - 2)] = 2.0 * (m - 1) * c[static_cast<size_t>(m - 1)];
    for (int j = m - 3; j >= 0; --j)
      d[static_cast<size_t>(j)] = d[static_cast<size_t>(j + 2)] + 2.0 * (j + 1) * c[static_cast<size_t>(j + 1)];
    const double scale = 2.0 / (b - a);
    for (double& v : d) v *= scale;
    return d;
  }
  if (mode == 2) {
    // m + 1 terms: dropping the last one would make the integral exact only
    // when the highest input coefficient is 0.
    std::vector<double> ext(c);
    ext.resize(static_cast<size_t>(m) + 2, 0.0);
    std::vector<double> s(static_cast<size_t>(m) + 1, 0.0);
    // s[j] = (b − a)/4 · (c[j−1] − c[j+1])/j over the zero-padded c. Setting s[0] = 2(s1 − s2 + s3
    // − ...) makes the integral 0 at x = a, because T_j(−1) = (−1)^j.
    const double con = 0.25 * (b - a);
    double sum = 0.0, sign = 1.0;
    for (int j = 1; j <= m; ++j) {
      s[static_cast<size_t>(j)] = con * (ext[static_cast<size_t>(j - 1)] - ext[static_cast<size_t>(j + 1)]) / j;
      sum += sign * s[static_cast<size_t>(j)];
      sign = -sign;
    }
    s[0] = 2.0 * sum;
    return s;
  }
  return {};
}

double ChebyshevEvaluate(double a, double b, int m, const double* c, double x) {
  // Maps x in [a, b] to y in [−1, 1], then sums c[0]/2 + Σ c[j]T_j(y) by Clenshaw's recurrence
  // from the top term down. For example, m = 2 leaves d = c[1] and returns y·c[1] + c[0]/2.
  const double y = (2.0 * x - a - b) / (b - a);
  const double y2 = 2.0 * y;
  double d = 0.0, dd = 0.0;
  for (int j = m - 1; j >= 1; --j) {
    const double sv = d;
    d = y2 * d - dd + c[j];
    dd = sv;
  }
  return y * d - dd + 0.5 * c[0];
}

bool ArrayChebyshevOp(Part* parts, int partIndex, double coefId, double x, int mode, double* result) {
  ArrayOperationScope cells;
  *result = 0.0;
  uint32_t tc = 0;
  if (!ArrayFind(coefId, &tc) || ArrayDimensionCountAt(static_cast<int>(tc)) != 1) return false;
  if (mode < 0 || mode > 2) return false;  // no series to evaluate
  if (IsArray(x)) {
    // The interval of each x parameter: its first and last values.
    uint32_t tx = 0;
    ArrayFind(x, &tx);
    const int n = ArrayElementCountAt(static_cast<int>(tx));
    const int Q = ArrayParameterCountAt(static_cast<int>(tx));
    std::vector<double> lo(static_cast<size_t>(Q)), hi(static_cast<size_t>(Q));
    for (int q = 0; q < Q; ++q) {
      // The interval comes from the first and last x values, not from their minimum and maximum.
      lo[static_cast<size_t>(q)] = n > 0 ? ArrayGetValue(static_cast<int>(tx), 0, q) : 0.0;
      hi[static_cast<size_t>(q)] = n > 0 ? ArrayGetValue(static_cast<int>(tx), n - 1, q) : 0.0;
      // An empty interval would divide every value by zero.
      if (n > 0 && lo[static_cast<size_t>(q)] == hi[static_cast<size_t>(q)]) return false;
    }
    return EvaluateOverArray(
        parts, partIndex, coefId, x,
        [&, seriesOf = -1, s = std::vector<double>()](int p, int xp, const std::vector<double>& c,
                                                      double xv) mutable {
          const double a = lo[static_cast<size_t>(xp)], b = hi[static_cast<size_t>(xp)];
          // A NOVALUE interval end makes every cell of that parameter NOVALUE.
          if (a == NOVALUE || b == NOVALUE) return NOVALUE;
          if (seriesOf != p) {  // one transform per result parameter
            s = ChebyshevTransform(mode, a, b, c);
            seriesOf = p;
          }
          return ChebyshevEvaluate(a, b, static_cast<int>(s.size()), s.data(), xv);
        },
        result);
  }
  // A scalar x frees the part's arrays and uses the fixed interval [−1, 1].
  ArrayFreePartArrays(parts, partIndex);
  if (!ArrayFind(coefId, &tc) || ArrayParameterCountAt(static_cast<int>(tc)) > 1) return false;
  if (x == NOVALUE) {
    *result = NOVALUE;
    return true;
  }
  // The negated test also refuses a NaN x.
  if (!(x >= -1.0 && x <= 1.0)) return false;
  std::vector<double> c;
  // An unknown coefficient still succeeds, returning NOVALUE.
  if (!ReadCoefficients(static_cast<int>(tc), 0, ArrayElementCountAt(static_cast<int>(tc)), &c)) {
    *result = NOVALUE;
    return true;
  }
  const std::vector<double> s = ChebyshevTransform(mode, -1.0, 1.0, c);
  *result = ChebyshevEvaluate(-1.0, 1.0, static_cast<int>(s.size()), s.data(), x);
  return true;
}
