// The numeric helpers that look at parts and workspaces.
#include <cmath>

#include "core/part.h"
#include "core/workspace.h"
#include "support/core_hooks.h"
#include "support/numeric_helpers.h"
#include "toolkit/xvt.h"

namespace {

constexpr int kTransformer = 59;
constexpr int kTrafficTemplate = 61;
constexpr int kAnalogCarTemplate = 65;
constexpr int kGateTemplate = 77;
constexpr int kIntegratedCircuit = 47;

template <class Pred>
int CountParts(WINDOW win, Pred pred) {
  // A window without a workspace, or a workspace without a parts array, counts 0; each part is
  // tested by its type id alone.
  Workspace* ws = HookWorkspaceOfWindow(win);
  if (!ws || !ws->parts) return 0;
  int n = 0;
  for (int i = 0; i < ws->partCount; ++i) n += pred(ws->parts[i].type) ? 1 : 0;
  return n;
}

double TruncateDecimals(double v, double scale) { return std::trunc(v * scale) / scale; }

}  // namespace

int CountTemplateParts(WINDOW win) {
  return CountParts(win, [](int t) {
    return t == kTransformer || t == kTrafficTemplate || t == kAnalogCarTemplate ||
           t == kGateTemplate;
  });
}

int CountIntegratedCircuits(WINDOW win) {
  return CountParts(win, [](int t) { return t == kIntegratedCircuit; });
}

double RoundForDisplay(double v) {
  // Each decade drops one decimal, and negatives keep one fewer than positives: 3.14159 gives
  // 3.1415, -3.14159 gives -3.141, and 12345.6 gives 12345.
  if (v >= 0) {
    if (v < 10) return TruncateDecimals(v, 1e4);
    if (v < 100) return TruncateDecimals(v, 1e3);
    if (v < 1000) return TruncateDecimals(v, 1e2);
    if (v < 10000) return TruncateDecimals(v, 1e1);
    return std::trunc(v);
  }
  if (v > -10) return TruncateDecimals(v, 1e3);
  if (v > -100) return TruncateDecimals(v, 1e2);
  if (v > -1000) return TruncateDecimals(v, 1e1);
  return std::trunc(v);
}

int ValueToPixelOffset(Part* parts, int part, double v) {
  if (!parts || part < 0) return 0;
  const Part& p = parts[part];
  // setting2 is the low end and setting the high end; an empty range returns 0 rather than
  // dividing by zero.
  double lo = p.setting2, hi = p.setting;
  if (hi == lo) return 0;
  double span = p.choice * 2.0;
  // v at lo gives the full span and v at hi gives 0. With choice 50, lo 0, hi 10 and v 5 the
  // result is 100 - 50 = 50.
  return ClampToShort(span - (v - lo) * span / (hi - lo));
}
