/*
 * Fits straight lines and supplies the numerical helpers those fits need. LineFit gives the
 * least-squares line with or without errors in y. LineFitBothErrors rescales y to the spread of x,
 * seeds the slope with LineFit, minimises chi-square over the line's angle through ChiSquareXY
 * with BracketMinimum and brent, then uses zbrent to find the angles where chi-square rises by
 * one, which give the error bounds. GammaQ chooses gser or gcf to turn chi-square into a
 * goodness-of-fit probability. ChiSquareState carries the data, weights and last intercept between
 * ChiSquareXY calls, and its offs shifts the criterion so zbrent can look for roots.
 */
#include "numeric/line_fit.h"

#include <algorithm>
#include <cmath>

#include "core/part.h"
#include "numeric/numeric_storage.h"

namespace {

// Relative size at which a term or correction counts as converged in gser and gcf.
constexpr double kEps = 3.0e-7;
// Floor that keeps the continued fraction's denominators in gcf away from zero.
constexpr double kFpMin = 1.0e-30;

// The series and the continued fraction need about sqrt(a) times a few
// terms near x = a; a fixed 100 fails for the fits of a few hundred points.
int GammaIterations(double a) { return 100 + static_cast<int>(10.0 * std::ceil(std::sqrt(a))); }

// |a| with the sign of b; b equal to 0 counts as positive.
double SignOf(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

// Working data of the both-errors fit, shared with its criterion.
struct ChiSquareState {
  // Point count; the arrays below hold entries 1..nn.
  int nn = 0;
  double* xx = nullptr;
  double* yy = nullptr;
  double* sx = nullptr;
  double* sy = nullptr;
  // Per-point weights, rewritten by every ChiSquareXY call.
  double* ww = nullptr;
  // Intercept of the best line at the angle evaluated last; LineFitBothErrors reads it after its
  // calls.
  double aa = 0.0;
  // Subtracted from chi-square: 0 while minimising, chi-square plus 1 while looking for the error
  // bounds.
  double offs = 0.0;
};

// For the slope b = tan(theta), each point is weighted by 1/(b^2 sx^2 + sy^2), the intercept puts
// the line through the weighted means, and the weighted squared residuals are summed less offs.
double ChiSquareXY(double theta, void* context) {
  ChiSquareState& s = *static_cast<ChiSquareState*>(context);
  const double b = std::tan(theta);
  double avex = 0.0, avey = 0.0, sumw = 0.0;
  for (int j = 1; j <= s.nn; ++j) {
    const double w = (b * s.sx[j]) * (b * s.sx[j]) + s.sy[j] * s.sy[j];
    // A point with zero combined variance gets weight 1e30 instead of a division by zero.
    s.ww[j] = w == 0.0 ? 1.0e30 : 1.0 / w;
    sumw += s.ww[j];
    avex += s.ww[j] * s.xx[j];
    avey += s.ww[j] * s.yy[j];
  }
  if (sumw == 0.0) sumw = 1.0e30;
  avex /= sumw;
  avey /= sumw;
  s.aa = avey - b * avex;
  double ans = -s.offs;
  for (int j = 1; j <= s.nn; ++j) {
    const double r = s.yy[j] - s.aa - b * s.xx[j];
    ans += s.ww[j] * r * r;
  }
  return ans;
}

}  // namespace

double LogGamma(double x) {
  static const double cof[6] = {76.18009172947146,     -86.50532032941678,
                                24.01409824083091,     -1.231739572450155,
                                0.001208650973866179, -5.395239384953e-06};
  double y = x;
  double tmp = x + 5.5;
  tmp -= (x + 0.5) * std::log(tmp);
  double ser = 1.000000000190015;
  // y is incremented before each division, so the six terms divide by x+1 through x+6.
  for (int j = 0; j <= 5; ++j) ser += cof[j] / ++y;
  return -tmp + std::log(2.5066282746310005 * ser / x);
}

// Series for P(a, x): term n is the one before it times x/(a+n), starting from 1/a.
bool gser(double* gamser, double a, double x, double* gln) {
  *gln = LogGamma(a);
  // At x = 0 the result is P = 0 and success; only a negative x is reported as an error.
  if (x <= 0.0) {
    *gamser = 0.0;
    if (x < 0.0) {
      NrError("x less than 0 in routine gser");
      return false;
    }
    return true;
  }
  double ap = a;
  double del = 1.0 / a, sum = del;
  const int itmax = GammaIterations(a);
  for (int n = 1; n <= itmax; ++n) {
    ++ap;
    del *= x / ap;
    sum += del;
    if (std::fabs(del) < std::fabs(sum) * kEps) {
      *gamser = sum * std::exp(-x + a * std::log(x) - *gln);
      return true;
    }
  }
  *gamser = 0.0;
  NrError("a too large, ITMAX too small in routine gser");
  return false;
}

// Continued fraction for Q(a, x), evaluated by updating c, d and the product h term by term.
bool gcf(double* gammcf, double a, double x, double* gln) {
  *gln = LogGamma(a);
  double b = x + 1.0 - a;
  double c = 1.0 / kFpMin;
  double d = 1.0 / b;
  double h = d;
  const int itmax = GammaIterations(a);
  for (int i = 1;; ++i) {
    if (i > itmax) {
      *gammcf = 0.0;
      NrError("a too large, ITMAX too small in gcf");
      return false;
    }
    const double an = -i * (i - a);
    b += 2.0;
    d = an * d + b;
    if (std::fabs(d) < kFpMin) d = kFpMin;
    c = b + an / c;
    if (std::fabs(c) < kFpMin) c = kFpMin;
    d = 1.0 / d;
    const double del = d * c;
    h *= del;
    // Converged once the factor multiplying h is within kEps of 1.
    if (std::fabs(del - 1.0) < kEps) break;
  }
  *gammcf = std::exp(-x + a * std::log(x) - *gln) * h;
  return true;
}

double GammaQ(double a, double x, bool* ok) {
  if (ok) *ok = true;
  // Out-of-range input answers 0.0 with *ok left true.
  if (x < 0.0 || a <= 0.0) return 0.0;
  double g, gln;
  // The series converges quickly below x = a + 1 and the fraction above it; for a = 3 and x = 2
  // the series gives P, and Q = 1 - P.
  if (x < a + 1.0) {
    const bool done = gser(&g, a, x, &gln);
    if (ok) *ok = done;
    return done ? 1.0 - g : 0.0;
  }
  const bool done = gcf(&g, a, x, &gln);
  if (ok) *ok = done;
  return done ? g : 0.0;
}

// Needs n of at least 2 for a finite variance. The second pass subtracts ep^2/n, which cancels the
// rounding left in the mean; the divisor n - 1 gives the sample variance.
void MeanVariance(const double* data, unsigned n, double* ave, double* var) {
  double s = 0.0;
  for (unsigned j = 1; j <= n; ++j) s += data[j];
  *ave = s / n;
  double ep = 0.0, v = 0.0;
  for (unsigned j = 1; j <= n; ++j) {
    const double d = data[j] - *ave;
    ep += d;
    v += d * d;
  }
  *var = (v - ep * ep / n) / (n - 1);
}

bool LineFit(const double* x, const double* y, int n, const double* sig, int useSig, double* a,
             double* b, double* sigA, double* sigB, double* chi2, double* q) {
  if (n < 2) {
    NrError("LineFit needs at least two points");
    return false;
  }
  double ss = 0.0, sx = 0.0, sy = 0.0;
  if (useSig) {
    for (int i = 1; i <= n; ++i) {
      // Weights are 1/sig^2, so every sig[i] must be nonzero.
      const double wt = 1.0 / (sig[i] * sig[i]);
      ss += wt;
      sx += x[i] * wt;
      sy += y[i] * wt;
    }
  } else {
    for (int i = 1; i <= n; ++i) {
      sx += x[i];
      sy += y[i];
    }
    ss = n;
  }
  // Centring x on its weighted mean keeps the slope sums well conditioned.
  const double sxoss = sx / ss;
  double st2 = 0.0, bb = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double t = useSig ? (x[i] - sxoss) / sig[i] : x[i] - sxoss;
    st2 += t * t;
    bb += useSig ? t * y[i] / sig[i] : t * y[i];
  }
  // The negated test also catches a NaN sum.
  if (!(st2 > 0.0)) {
    NrError("LineFit: the x values are all equal");
    return false;
  }
  bb /= st2;
  const double aa = (sy - sx * bb) / ss;
  double sa = std::sqrt((1.0 + sx * sx / (ss * st2)) / ss);
  double sb = std::sqrt(1.0 / st2);
  double c2 = 0.0;
  // Without errors Q stays 1.0, since no chi-square probability can be formed.
  double qq = 1.0;
  if (!useSig) {
    for (int i = 1; i <= n; ++i) {
      const double r = y[i] - aa - bb * x[i];
      c2 += r * r;
    }
    // Without errors, sigA and sigB are scaled by the residual RMS over n - 2 degrees of freedom:
    // 4 points with c2 = 2 give s = 1.
    if (n > 2) {
      const double s = std::sqrt(c2 / (n - 2));
      sa *= s;
      sb *= s;
    } else {
      // Two points leave no degree of freedom to estimate the scatter.
      sa = sb = NOVALUE;
    }
  } else {
    for (int i = 1; i <= n; ++i) {
      const double r = (y[i] - aa - bb * x[i]) / sig[i];
      c2 += r * r;
    }
    bool ok = true;
    // For n = 2 the first argument is 0, so GammaQ answers 0.0 with ok still true.
    qq = GammaQ(0.5 * (n - 2), 0.5 * c2, &ok);
    if (!ok) return false;
  }
  *a = aa;
  *b = bb;
  *sigA = sa;
  *sigB = sb;
  *chi2 = c2;
  *q = qq;
  return true;
}

// Walks downhill from ax towards bx, each step growing by the golden ratio or taken from a
// parabola through the three points, until f rises again at cx.
void BracketMinimum(double* ax, double* bx, double* cx, double* fa, double* fb, double* fc,
                    NrFunction f, void* context) {
  constexpr double kGold = 1.618034, kGLimit = 100.0, kTiny = 1.0e-20;
  *fa = f(*ax, context);
  *fb = f(*bx, context);
  // The swap makes the direction from ax to bx downhill.
  if (*fb > *fa) {
    std::swap(*ax, *bx);
    std::swap(*fa, *fb);
  }
  *cx = *bx + kGold * (*bx - *ax);
  *fc = f(*cx, context);
  // Bounded: a function that keeps falling would otherwise run forever.
  for (int guard = 0; *fb > *fc && guard < 1000; ++guard) {
    const double r = (*bx - *ax) * (*fb - *fc);
    const double q = (*bx - *cx) * (*fb - *fa);
    // u is the vertex of the parabola through the three points; kTiny keeps the divisor away from
    // zero.
    double u = *bx - ((*bx - *cx) * q - (*bx - *ax) * r) /
                         (2.0 * SignOf(std::max(std::fabs(q - r), kTiny), q - r));
    // Parabolic steps may reach no further than 100 times the current step past cx.
    const double ulim = *bx + kGLimit * (*cx - *bx);
    double fu;
    // A vertex between bx and cx either closes a bracket at once or gives way to a golden step.
    if ((*bx - u) * (u - *cx) > 0.0) {
      fu = f(u, context);
      if (fu < *fc) {
        *ax = *bx;
        *bx = u;
        *fa = *fb;
        *fb = fu;
        return;
      }
      if (fu > *fb) {
        *cx = u;
        *fc = fu;
        return;
      }
      u = *cx + kGold * (*cx - *bx);
      fu = f(u, context);
    } else if ((*cx - u) * (u - ulim) > 0.0) {
      fu = f(u, context);
      if (fu < *fc) {
        *bx = *cx;
        *cx = u;
        u = *cx + kGold * (*cx - *bx);
        *fb = *fc;
        *fc = fu;
        fu = f(u, context);
      }
    } else if ((u - ulim) * (ulim - *cx) >= 0.0) {
      u = ulim;
      fu = f(u, context);
    } else {
      u = *cx + kGold * (*cx - *bx);
      fu = f(u, context);
    }
    *ax = *bx;
    *bx = *cx;
    *cx = u;
    *fa = *fb;
    *fb = *fc;
    *fc = fu;
  }
}

// Golden-section search with parabolic steps: x is the best point, w the second best and v the
// previous w, all inside [a, b].
bool brent(double ax, double bx, double cx, NrFunction f, void* context, double tol, double* xmin,
           double* fmin) {
  constexpr double kCGold = 0.381966, kZeps = 1.0e-10;
  double a = std::min(ax, cx), b = std::max(ax, cx);
  double x = bx, w = bx, v = bx;
  double fx = f(x, context);
  double fw = fx, fv = fx;
  double d = 0.0, e = 0.0;
  for (int iter = 1; iter <= 100; ++iter) {
    const double xm = 0.5 * (a + b);
    const double tol1 = tol * std::fabs(x) + kZeps;
    const double tol2 = 2.0 * tol1;
    // Stops once [a, b] lies within tol2 of x.
    if (std::fabs(x - xm) <= (tol2 - 0.5 * (b - a))) {
      *xmin = x;
      *fmin = fx;
      return true;
    }
    bool golden = true;
    if (std::fabs(e) > tol1) {
      const double r = (x - w) * (fx - fv);
      double q = (x - v) * (fx - fw);
      double p = (x - v) * q - (x - w) * r;
      q = 2.0 * (q - r);
      if (q > 0.0) p = -p;
      q = std::fabs(q);
      const double etemp = e;
      e = d;
      // The parabola is used only when its step is smaller than half the step before last and
      // lands inside (a, b); otherwise a golden step follows.
      if (!(std::fabs(p) >= std::fabs(0.5 * q * etemp) || p <= q * (a - x) || p >= q * (b - x))) {
        golden = false;
        d = p / q;
        const double u = x + d;
        // A step ending within tol2 of an end is replaced by tol1 towards the midpoint.
        if (u - a < tol2 || b - u < tol2) d = SignOf(tol1, xm - x);
      }
    }
    if (golden) {
      e = x >= xm ? a - x : b - x;
      d = kCGold * e;
    }
    // Steps smaller than tol1 are widened to tol1 so f is never sampled at the same x twice.
    const double u = std::fabs(d) >= tol1 ? x + d : x + SignOf(tol1, d);
    const double fu = f(u, context);
    // The bracket shrinks towards u or x depending on which is lower, and the best-point history
    // shifts to match.
    if (fu <= fx) {
      if (u >= x)
        a = x;
      else
        b = x;
      v = w;
      w = x;
      x = u;
      fv = fw;
      fw = fx;
      fx = fu;
    } else {
      if (u < x)
        a = u;
      else
        b = u;
      if (fu <= fw || w == x) {
        v = w;
        w = u;
        fv = fw;
        fw = fu;
      } else if (fu <= fv || v == x || v == w) {
        v = u;
        fv = fu;
      }
    }
  }
  *xmin = x;
  *fmin = fx;
  NrError("Too many iterations in brent");
  return false;
}

// b is the current estimate and c the other end of a bracket on which f changes sign.
bool zbrent(NrFunction f, void* context, double x1, double x2, double tol, double* root) {
  constexpr double kAccuracy = 3.0e-8;
  double a = x1, b = x2, c = x2, d = 0.0, e = 0.0;
  double fa = f(a, context), fb = f(b, context);
  *root = 0.0;
  if ((fa > 0.0 && fb > 0.0) || (fa < 0.0 && fb < 0.0)) return true;
  double fc = fb;
  for (int iter = 1; iter <= 100; ++iter) {
    // When b and c share a sign, a becomes the new c so the bracket still holds a root.
    if ((fb > 0.0 && fc > 0.0) || (fb < 0.0 && fc < 0.0)) {
      c = a;
      fc = fa;
      e = d = b - a;
    }
    // The swap keeps b as the point with the smaller |f|.
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const double tol1 = 2.0 * kAccuracy * std::fabs(b) + 0.5 * tol;
    const double xm = 0.5 * (c - b);
    if (std::fabs(xm) <= tol1 || fb == 0.0) {
      *root = b;
      return true;
    }
    // Interpolation is tried only when the step before was large enough and |f| decreased.
    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      const double s = fb / fa;
      double p, q;
      // With only two distinct points the step is a secant; with three it is inverse quadratic
      // interpolation.
      if (a == c) {
        p = 2.0 * xm * s;
        q = 1.0 - s;
      } else {
        q = fa / fc;
        const double r = fb / fc;
        p = s * (2.0 * xm * q * (q - r) - (b - a) * (r - 1.0));
        q = (q - 1.0) * (r - 1.0) * (s - 1.0);
      }
      if (p > 0.0) q = -q;
      p = std::fabs(p);
      const double min1 = 3.0 * xm * q - std::fabs(tol1 * q);
      const double min2 = std::fabs(e * q);
      // The interpolated step is kept only when it stays in the bracket and shrinks fast enough;
      // otherwise the step bisects.
      if (2.0 * p < std::min(min1, min2)) {
        e = d;
        d = p / q;
      } else {
        d = xm;
        e = d;
      }
    } else {
      d = xm;
      e = d;
    }
    a = b;
    fa = fb;
    // Steps are at least tol1 long.
    b += std::fabs(d) > tol1 ? d : SignOf(tol1, xm);
    fb = f(b, context);
  }
  *root = b;
  NrError("Maximum number of iterations exceeded in zbrent");
  return false;
}

bool LineFitBothErrors(const double* x, const double* y, int n, double* a, double* b,
                       double* sigA, double* sigB, double* chi2, double* q) {
  constexpr double kPi = 3.14159265359;
  if (n < 2) {
    NrError("LineFitBothErrors needs at least two points");
    return false;
  }
  ChiSquareState s;
  s.nn = n;
  // All five work arrays are indexed 1..n, matching the callers' data.
  s.xx = vector(1, n);
  s.yy = vector(1, n);
  s.sx = vector(1, n);
  s.sy = vector(1, n);
  s.ww = vector(1, n);
  auto release = [&s, n] {
    NrFreeVector(s.ww, 1, n);
    NrFreeVector(s.sy, 1, n);
    NrFreeVector(s.sx, 1, n);
    NrFreeVector(s.yy, 1, n);
    NrFreeVector(s.xx, 1, n);
  };
  if (!s.xx || !s.yy || !s.sx || !s.sy || !s.ww) {
    release();
    return false;
  }
  double avex, varx, avey, vary;
  MeanVariance(x, static_cast<unsigned>(n), &avex, &varx);
  MeanVariance(y, static_cast<unsigned>(n), &avey, &vary);
  if (!(varx > 0.0) || !(vary > 0.0)) {
    release();
    NrError("LineFitBothErrors: the x or y values are all equal");
    return false;
  }
  // The scale puts y on the spread of x: varx = 4 and vary = 1 give scale = 2, y doubled and sy =
  // 2.
  const double scale = std::sqrt(varx / vary);
  for (int j = 1; j <= n; ++j) {
    s.xx[j] = x[j];
    s.yy[j] = y[j] * scale;
    s.sx[j] = 1.0;
    s.sy[j] = scale;
    // ww briefly holds each point's combined error, the sig that seeds the fit below.
    s.ww[j] = std::sqrt(s.sx[j] * s.sx[j] + s.sy[j] * s.sy[j]);
  }
  double a0, b0, sa0, sb0, c0, q0;
  if (!LineFit(s.xx, s.yy, n, s.ww, 1, &a0, &b0, &sa0, &sb0, &c0, &q0)) {
    release();
    return false;
  }
  // Entries 1 to 3 form the minimiser's bracket; 4 to 6 sample the angles 0, the seed angle and
  // about pi/2 for the error search.
  double ang[7], ch[7];
  s.offs = 0.0;
  ang[1] = 0.0;
  ang[2] = std::atan(b0);
  ang[4] = 0.0;
  ang[5] = ang[2];
  ang[6] = 1.571;
  for (int j = 4; j <= 6; ++j) ch[j] = ChiSquareXY(ang[j], &s);
  // BracketMinimum fills entries 1 to 3 of both ang and ch.
  BracketMinimum(&ang[1], &ang[2], &ang[3], &ch[1], &ch[2], &ch[3], ChiSquareXY, &s);
  double bAngle, fmin;
  if (!brent(ang[1], ang[2], ang[3], ChiSquareXY, &s, 0.001, &bAngle, &fmin)) {
    release();
    return false;
  }
  // Evaluating again at the minimum leaves s.aa and the weights set for the best angle.
  const double c2 = ChiSquareXY(bAngle, &s);
  const double aFit = s.aa;
  bool ok = true;
  const double qq = GammaQ(0.5 * (n - 2), 0.5 * c2, &ok);
  if (!ok) {
    release();
    return false;
  }
  double sumw = 0.0;
  for (int j = 1; j <= n; ++j) sumw += s.ww[j];
  // The reciprocal of the summed weights adds the intercept's own variance to sa below.
  const double r2 = 1.0 / sumw;
  double bmx = 1.0e30, bmn = 1.0e30;
  // With this offset ChiSquareXY is zero where chi-square is one above its minimum.
  s.offs = c2 + 1.0;
  // Among the six sampled angles whose chi-square lies above the offset, the nearest distances on
  // each side of the best angle, taken modulo pi, become the search ranges bmx and bmn.
  for (int j = 1; j <= 6; ++j) {
    if (ch[j] > s.offs) {
      double d1 = std::fabs(ang[j] - bAngle);
      while (d1 >= kPi) d1 -= kPi;
      double d2 = kPi - d1;
      if (ang[j] < bAngle) std::swap(d1, d2);
      if (d1 < bmx) bmx = d1;
      if (d2 < bmn) bmn = d2;
    }
  }
  double sa, sb;
  if (bmx < 1.0e30) {
    double root;
    // After each root search s.aa holds the intercept from zbrent's last evaluation, which gives
    // amx and amn.
    if (!zbrent(ChiSquareXY, &s, bAngle, bAngle + bmx, 0.001, &root)) {
      release();
      return false;
    }
    bmx = root - bAngle;
    const double amx = s.aa - aFit;
    if (!zbrent(ChiSquareXY, &s, bAngle, bAngle - bmn, 0.001, &root)) {
      release();
      return false;
    }
    bmn = root - bAngle;
    const double amn = s.aa - aFit;
    const double cb = std::cos(bAngle);
    // The angle spreads turn into a slope error through d tan(theta)/d theta = 1/cos^2, divided by
    // scale to undo the y rescaling.
    sb = std::sqrt(0.5 * (bmx * bmx + bmn * bmn)) / (scale * cb * cb);
    sa = std::sqrt(0.5 * (amx * amx + amn * amn) + r2) / scale;
  } else {
    sa = sb = 1.0e30;
  }
  *a = aFit / scale;
  *b = std::tan(bAngle) / scale;
  *sigA = sa;
  *sigB = sb;
  *chi2 = c2;
  *q = qq;
  release();
  return true;
}
