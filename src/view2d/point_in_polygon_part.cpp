// Point in Polygon: whether a point, or each point of two arrays, lies
// inside a polygon given as an array of vertices.
#include <array>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "core/propagate.h"
#include "numeric/point_in_polygon.h"
#include "parts/arraymath/module_frame.h"
#include "toolkit/xvt_res.h"
#include "view2d/point_in_polygon_part.h"

// Builds a module with three inputs (X, Y and Poly) and one output that reports whether a point
// lies inside a polygon. The propagate function acts only when all three inputs have values. It
// reads the polygon array into a closed list of vertices, then either tests one point directly or
// passes array inputs to the array operation. It writes the result to term 3 and settles the
// circuit only when that output changed. Registration adds the type's class to the family rows.
XVT_RES_WINDOW(8002, "2D Point in Poly", DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

namespace {

// The first three entries, flagged true, are the inputs X, Y and Poly, which propagate reads as
// term[0], term[1] and term[2]. The last entry is the output term[3].
constexpr ModulePin kPins[] = {{-45, -16, true, PinLook::Oval, "X", LabelAt::RightOfPin, 5},
                               {-45, 0, true, PinLook::Oval, "Y", LabelAt::RightOfPin, 5},
                               {-45, 16, true, PinLook::Oval, "Poly", LabelAt::RightOfPin, 5},
                               {45, 0, false, PinLook::Oval}};
constexpr ModuleText kTexts[] = {{-20, -41 + 14, TextAlign::Left, "Point in"},
                                 {-10, -41 + 28, TextAlign::Left, "Polygon"}};

// pinCount and textCount must equal the lengths of kPins (4) and kTexts (2). The dialog resource
// 8002 is the window declared above.
const ModuleRow kRow{
    .type = TWODPOINTINPOLY_TYPE,
    .name = "2D Point in Poly",
    .pins = kPins,
    .pinCount = 4,
    .inputCount = 3,
    .body = {-41, -40, 36, 40},
    .marginTop = 1,
    .marginBottom = 11,
    .marginLeft = 11,
    .marginRight = 1,
    .texts = kTexts,
    .textCount = 2,
    .fill = FillFrom::ValueOfPin,
    .fillPin = 1,
    .dialog = {.resource = 8002},
};

// The polygon's vertices without NOVALUE ones, closed; false when the value
// is not a one-dimensional array of two parameters and two or more points.
bool Vertices(double poly, std::vector<std::array<double, 2>>* out) {
  int t = -1;
  // The element count is checked before NOVALUE vertices are dropped, so a true result can still
  // carry fewer than two points, or none.
  if (!ArrayFind(poly, &t) || ArrayDimensionCountAt(t) != 1 || ArrayParameterCountAt(t) != 2 ||
      ArrayElementCountAt(t) < 2)
    return false;
  out->clear();
  for (int e = 0; e < ArrayElementCountAt(t); ++e) {
    const double x = ArrayGetValue(t, e, 0), y = ArrayGetValue(t, e, 1);
    // A vertex is kept only when both of its coordinates have values.
    if (x != NOVALUE && y != NOVALUE) out->push_back({x, y});
  }
  // Closes the ring by repeating the first vertex when the last one differs. For example,
  // (0,0),(4,0),(4,3) gains (0,0), so n is 4. A list that is already closed is left as it is.
  if (!out->empty() && (out->back()[1] != out->front()[1] || out->back()[0] != out->front()[0]))
    out->push_back(out->front());
  return true;
}

}  // namespace

VX_MODULE_SLOTS(TwoDPointInPolygon, kRow)

void TwoDPointInPolygonPropagate(WINDOW win, Part* parts, int count, int i) {
  const bool x = GetInputValue(parts, i, 0), y = GetInputValue(parts, i, 1), poly = GetInputValue(parts, i, 2);
  double out = NOVALUE;
  if (x && y && poly) {
    std::vector<std::array<double, 2>> xy;
    // A polygon that fails the checks returns here, before the output is written, so term[3] keeps
    // its previous value and nothing is settled.
    if (!Vertices(parts[i].term[2].value, &xy)) return;
    // Views the contiguous pairs as the double[2] rows that the polygon routines take.
    const auto* list = reinterpret_cast<const double(*)[2]>(xy.data());
    const int n = static_cast<int>(xy.size());
    // If either coordinate is an array, the whole test goes down the array path.
    if (IsArray(parts[i].term[0].value) || IsArray(parts[i].term[1].value)) {
      if (PointInPolyArrayOp(parts, i, 0, 1, list, n)) {
        out = parts[i].arraySlots[0];
      } else {
        // When the array operation fails, the part's arrays are freed and the output becomes 0.0.
        ArrayFreePartArrays(parts, i);
        out = 0.0;
      }
    } else {
      // In the scalar case the output is 5.0 when the point is inside and 0.0 otherwise.
      out = PointInPolygon(parts[i].term[0].value, parts[i].term[1].value, list, n) ? 5.0 : 0.0;
    }
  }
  parts[i].term[3].value = out;
  // Settling runs only when OutputChanged reports that term 3 changed, so an unchanged result
  // stops the update here.
  if (OutputChanged(parts, i, 3)) SettleAfterChange(win, parts, count, i);
}

void RegisterTwoDPointInPolygon(std::deque<PartClass>*, std::vector<PartFamilyEntry>* rows) {
  // The class store is unused; the function only appends a type-to-class row.
  rows->push_back({TWODPOINTINPOLY_TYPE, &TwoDPointInPolygonClass()});
}
