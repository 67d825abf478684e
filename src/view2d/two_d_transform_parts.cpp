// The 2D transform parts: Reference, Translate, Scale, Rotate, Compress,
// Expand and Transform, rows of the transform shell with 3 x 3 matrices.
#include <deque>
#include <vector>

#include "core/create_slots.h"
#include "view2d/transform_shell.h"
#include "view2d/two_d_transform.h"

namespace {

using PinKind = TransformPinKind;
using PinSpot = TransformPinSpot;

// One pin, whatever the index: the transform output, 35 above the centre.
PinSpot ReferenceSpot(int) { return {PinKind::TransformOut, 0, -35, nullptr}; }

// Pins 0 and 1 are the X and Y inputs stacked at y -8 and 8. Pin 2 is the transform input below.
// Any other index, in practice 3, is the transform output above. The Scale row reuses this
// function, so its pins sit where Translate's do.
PinSpot TranslateSpot(int k) {
  static const char* const labels[] = {"X", "Y"};
  if (k < 2) return {PinKind::Value, -35, static_cast<int16_t>(-8 + 16 * k), labels[k]};
  return k == 2 ? PinSpot{PinKind::TransformIn, 0, 35, nullptr} : PinSpot{PinKind::TransformOut, 0, -35, nullptr};
}

// Pin 0 is the angle input, pin 1 the transform input below, and any other index the transform
// output above.
PinSpot RotateSpot(int k) {
  if (k == 0) return {PinKind::Value, -35, 0, "Angle"};
  return k == 1 ? PinSpot{PinKind::TransformIn, 0, 35, nullptr} : PinSpot{PinKind::TransformOut, 0, -35, nullptr};
}

// Pins 0..8 are value inputs in a 3 x 3 grid: column k % 3 at x -16, 0, 16 and row k / 3 at y 25,
// 41, 57. For example, k = 5 lands at (16, 41). Pin 9 is the transform output above.
PinSpot CompressSpot(int k) {
  if (k == 9) return {PinKind::TransformOut, 0, -25, nullptr};
  return {PinKind::Value, static_cast<int16_t>(-16 + 16 * (k % 3)), static_cast<int16_t>(25 + 16 * (k / 3)), nullptr};
}

// Pin 0 is the transform input; pins 1..9 are value outputs in a 3 x 3 grid above it. k = 1 lands
// at (-16, -57) and k = 9 at (16, -25).
PinSpot ExpandSpot(int k) {
  if (k == 0) return {PinKind::TransformIn, 0, 25, nullptr};
  return {PinKind::ValueOut, static_cast<int16_t>(-16 + 16 * ((k - 1) % 3)),
          static_cast<int16_t>(-57 + 16 * ((k - 1) / 3)), nullptr};
}

// The labels are indexed by pin. Index 2 is the transform input, so its empty label is never used.
// X and Y are inputs on the left and X' and Y' outputs on the right, both at y -8 and 8.
PinSpot TransformSpot(int k) {
  static const char* const labels[] = {"X", "Y", "", "X'", "Y'"};
  if (k == 2) return {PinKind::TransformIn, 0, 33, nullptr};
  if (k < 2) return {PinKind::Value, -45, static_cast<int16_t>(-8 + 16 * k), labels[k]};
  return {PinKind::ValueOut, 45, static_cast<int16_t>(-8 + 16 * (k - 3)), labels[k]};
}

using R = TransformRole;

// One row per 2D transform type, each naming its pin-layout function. Only the Rotate row names a
// settings key, for its angle mode.
constexpr TransformRow kTransformRows[] = {
    {TWODREFERENCE_TYPE, R::Reference, "2D Reference", -30, -30, 30, 30, 11, 1, {"2D", "Ref."}, {-10, -13}, {-4, 12},
     8434, 1, 0, ReferenceSpot, 3, 1, 1},
    {TWODTRANSLATE_TYPE, R::Translate, "2D Translate", -30, -30, 30, 30, 11, 11, {"Transl.", nullptr}, {-20, 0},
     {-15, 0}, 8644, 4, 3, TranslateSpot, 3, 11, 1},
    {TWODSCALE_TYPE, R::Scale, "2D Scale", -30, -30, 30, 30, 11, 11, {"Scale", nullptr}, {-20, 0}, {-15, 0}, 8624, 4, 3,
     TranslateSpot, 3, 11, 1},
    {TWODROTATE_TYPE, R::Rotate, "2D Rotate", -30, -30, 30, 30, 11, 11, {"Rotate", nullptr}, {-25, 0}, {-15, 0}, 8674, 3,
     2, RotateSpot, 3, 11, 1, "TWODROTATE_ANGLEMODE"},
    {TWODCOMPRESS_TYPE, R::Compress, "2D Compress", -45, -20, 45, 20, 11, 45, {"Compress", nullptr}, {-40, 0}, {5, 0},
     8344, 10, 9, CompressSpot, 3, 1, 1},
    {TWODEXPAND_TYPE, R::Expand, "2D Expand", -45, -20, 45, 20, 45, 11, {"Expand", nullptr}, {-30, 0}, {5, 0}, 8554, 10,
     0, ExpandSpot, 3, 1, 1},
    {TWODTRANSFORM_TYPE, R::Transform, "2D Transform", -40, -33, 40, 28, 1, 11, {"Transform", nullptr}, {-34, 0},
     {-18, 0}, 3784, 5, 2, TransformSpot, 3, 11, 11},
};
// Built at compile time from kTransformRows with TransformInit, so adding a row needs no change
// here.
constexpr auto kCreates = RowCreateSlots<kTransformRows, TransformInit>();

}  // namespace

// Both tables go to the shared transform-shell registration, which fills store and rows.
void RegisterTwoDTransformParts(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  RegisterTransformRows(kTransformRows, kCreates, store, rows);
}
