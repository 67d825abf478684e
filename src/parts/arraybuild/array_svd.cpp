// Array Singular Value Decomposition: a polynomial surface z(x, y) of degree
// 1, 2 or 3 fitted by least squares, its coefficients, chi-square and
// whether the fit succeeded.
#include <algorithm>
#include <cstdio>

#include "core/propagate.h"
#include "numeric/fit_ops.h"
#include "parts/arraybuild/array_search_parts.h"

namespace {

// Labels for pins 1 to 12: the ten coefficients of a cubic surface in order of degree, then
// chi-square and the ready flag.
const char* const kLabels[12] = {"C", "X", "Y", "X^2", "XY", "Y^2", "X^3", "X^2Y", "XY^2", "Y^3", "Chi^2", "Ready"};

void Geometry(const Part&, ShellGeometry* g) {
  g->body = ShellRect(-50, -130, 50, 105);
  ShellPin(g, 0, -5, 105);
  // Pin 0 sits at the bottom and pins 1 to 12 run down the right side 16 units apart, starting at
  // -93.
  for (int k = 1; k <= 12; ++k) ShellPin(g, k, 50, -93 + 16 * (k - 1));
}

void Texts(WINDOW win, Part*, int, const ShellGeometry& g, int, int y) {
  ShellText(win, g.body.left + 8, y - 115, "Singular Value");
  ShellText(win, g.body.left + 8, y - 99, "Decomposition");
  for (int k = 1; k <= 12; ++k) ShellTextEndingAt(win, g.body.right - 3, g.pin[k].bottom, kLabels[k - 1]);
}

// Counts of the terms in a full two-variable polynomial, (d + 1)(d + 2) / 2: 1, 3, 6 and 10 for
// degrees 0 to 3.
bool Fits(int terms) { return terms == 1 || terms == 3 || terms == 6 || terms == 10; }

// Only full degrees have a basis: say so rather than put out no fit.
void CheckOrder(WINDOW, Part* parts, int i) {
  const int order = parts[i].choice;
  // The order is the term count minus one, so orders 2, 5 and 9 pass. Any other order only posts
  // the message; the setting is kept.
  if (!Fits(order + 1))
    xvt_dm_post_error("A surface fit takes the orders 2, 5 or 9 (degree 1, 2 or 3); order %d gives no fit.", order);
}

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 10, .text = "Order:"},
    {.kind = ShellCtlKind::List, .id = 20, .field = ShellField::Choice, .key = "ARRAY_SINGVARDEC_ORDER",
     .defaultValue = 2, .count = 9, .first = 1},
};

const ArrayShellRow kRow = {
    .type = ARRAYSINGVARDEC_TYPE,
    .name = "Array Singular Value Decomposition",
    .fixedPins = 13,
    .fixedInputs = 0b1,
    .geometry = Geometry,
    .arrayPins = 0b1,
    .fill = ShellFill::PinValue,
    .fillPin = 12,
    .texts = Texts,
    .resource = 5967,
    .title = "Array Singular Value Decomposition Settings",
    .keys = true,
    .controls = kControls,
    .controlCount = 2,
    .afterOk = CheckOrder,
};

}  // namespace

void ArraySvdPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  double before[MAX_TERMINALS];
  CopyTerminalValues(p, before, MAX_TERMINALS);
  // Without data the last fit stays on the outputs.
  if (GetInputValue(parts, i, 0)) {
    // Outputs are cleared first, so a failed fit or an order with no full basis leaves NOVALUE
    // coefficients, NOVALUE chi-square and 0 on the ready pin.
    for (int k = 1; k <= 11; ++k) p.term[k].value = NOVALUE;
    p.term[12].value = 0.0;
    const int terms = p.choice + 1;
    double coef[11] = {};
    double chi = 0.0;
    if (Fits(terms) && ArraySvdOp(p.term[0].value, terms, coef, &chi)) {
      // Coefficients are read from coef[1] upwards into pins 1..terms; pins above the term count
      // keep NOVALUE. For example order 2 gives 3 terms and fills C, X and Y.
      for (int k = 1; k <= terms; ++k) p.term[k].value = coef[k];
      p.term[11].value = chi;
      p.term[12].value = 5.0;
    }
  }
  // The snapshot taken before the update lets the reporter compare against the previous outputs.
  ArrayShellReport(win, parts, count, i, -1, before);
}

VX_ARRAY_SHELL_SLOTS(ArraySvd, kRow)
