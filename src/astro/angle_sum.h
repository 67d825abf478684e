// Sine and cosine of a sum of multiples of tabulated angles, built by angle
// addition so that a series term needs no trigonometric call of its own.
#pragma once

struct AngleSum {
  double sine = 0.0;
  double cosine = 1.0;
  bool started = false;

  // Adds k x, given s[n] = sin n x and c[n] = cos n x for n = |k| (k != 0),
  // the pair scaled by `scale` (the lunar series' eccentricity factor).
  void Add(int k, const double* s, const double* c, double scale = 1.0) {
    const int n = k < 0 ? -k : k;
    const double sb = (k < 0 ? -s[n] : s[n]) * scale;
    const double cb = c[n] * scale;
    if (!started) {
      sine = sb;
      cosine = cb;
      started = true;
      return;
    }
    const double ns = sine * cb + cosine * sb;
    cosine = cosine * cb - sine * sb;
    sine = ns;
  }
};
