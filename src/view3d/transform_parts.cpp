// The 3D transform parts: Reference, Translate, Scale, Rotate, Compress,
// Expand and Transform, rows of the transform shell with 4 x 4 matrices.

#include "core/create_slots.h"
#include "view2d/transform_shell.h"
#include "view3d/view3d.h"
#include "view3d/view3d_parts.h"

namespace {

using PinKind = TransformPinKind;
using PinSpot = TransformPinSpot;

// The Reference part has one pin whatever index it is asked for: a transform output centred below
// the body.
PinSpot ReferenceSpot(int) { return {PinKind::TransformOut, 0, -35, nullptr}; }

// Pins 0 to 2 are the X, Y, Z value inputs down the left side, 16 apart (k = 2 gives y = 16). Pin
// 3 is the transform input. Any other index gives the transform output. The Scale row reuses this
// layout.
PinSpot TranslateSpot(int k) {
  static const char* const labels[] = {"X", "Y", "Z"};
  if (k < 3) return {PinKind::Value, -35, static_cast<int16_t>(-16 + 16 * k), labels[k]};
  return k == 3 ? PinSpot{PinKind::TransformIn, 0, 35, nullptr} : PinSpot{PinKind::TransformOut, 0, -49, nullptr};
}

// One unlabelled value pin at index 0. Index 1 is the transform input, and any other index the
// transform output.
PinSpot RotateSpot(int k) {
  if (k == 0) return {PinKind::Value, -35, 0, nullptr};
  return k == 1 ? PinSpot{PinKind::TransformIn, 0, 35, nullptr} : PinSpot{PinKind::TransformOut, 0, -35, nullptr};
}

PinSpot CompressSpot(int k) {
  if (k == 16) return {PinKind::TransformOut, 0, -25, nullptr};
  // Pins 0 to 15 form a 4 x 4 grid, column k % 4 and row k / 4. For example, k = 6 gives column 2,
  // row 1, so x = 8 and y = 41.
  return {PinKind::Value, static_cast<int16_t>(-24 + 16 * (k % 4)), static_cast<int16_t>(25 + 16 * (k / 4)), nullptr};
}

// Pin 0 is the transform input. Pins 1 to 16 are value outputs in a 4 x 4 grid counted from k - 1.
// For example, k = 16 gives column 3, row 3, so x = 24 and y = -25.
PinSpot ExpandSpot(int k) {
  if (k == 0) return {PinKind::TransformIn, 0, 25, nullptr};
  return {PinKind::ValueOut, static_cast<int16_t>(-24 + 16 * ((k - 1) % 4)),
          static_cast<int16_t>(-73 + 16 * ((k - 1) / 4)), nullptr};
}

PinSpot TransformSpot(int k) {
  // The empty entry at index 3 keeps labels[k] lined up for the outputs 4 to 6, which sit at x =
  // 45 in the same rows as the inputs 0 to 2.
  static const char* const labels[] = {"X", "Y", "Z", "", "X'", "Y'", "Z'"};
  if (k == 3) return {PinKind::TransformIn, 0, 35, nullptr};
  if (k < 3) return {PinKind::Value, -45, static_cast<int16_t>(-16 + 16 * k), labels[k]};
  return {PinKind::ValueOut, 45, static_cast<int16_t>(-16 + 16 * (k - 4)), labels[k]};
}

using R = TransformRole;

// One row per transform part type. In each row, the two numbers before the Spot function agree
// with it: the pin count and the index of its transform pin. For example, Compress's 17, 16 are
// sixteen values plus the output at 16.
constexpr TransformRow kTransformRows[] = {
    {THREEDREFERENCE_TYPE, R::Reference, "3D Reference", -30, -30, 30, 30, 11, 1, {"3D", "Ref."}, {-10, -13}, {-4, 12},
     8454, 1, 0, ReferenceSpot},
    {THREEDTRANSLATE_TYPE, R::Translate, "3D Translate", -30, -44, 30, 30, 11, 11, {"Transl.", nullptr}, {-23, 0},
     {-27, 0}, 8244, 5, 4, TranslateSpot},
    {THREEDSCALE_TYPE, R::Scale, "3D Scale", -30, -44, 30, 30, 11, 11, {"Scale", nullptr}, {-20, 0}, {-27, 0}, 8272, 5,
     4, TranslateSpot},
    {THREEDROTATE_TYPE, R::Rotate, "3D Rotate", -30, -30, 30, 30, 11, 11, {"Rotate", nullptr}, {-25, 0}, {-13, 0}, 8614,
     3, 2, RotateSpot, 4, 11, 11, "THREEDROTATE_ANGLEMODE"},
    {THREEDCOMPRESS_TYPE, R::Compress, "3D Compress", -45, -20, 45, 20, 11, 61, {"Compress", nullptr}, {-40, 0}, {5, 0},
     8444, 17, 16, CompressSpot},
    {THREEDEXPAND_TYPE, R::Expand, "3D Expand", -45, -20, 45, 20, 61, 11, {"Expand", nullptr}, {-30, 0}, {5, 0}, 8514,
     17, 0, ExpandSpot},
    {THREEDTRANSFORM_TYPE, R::Transform, "3D Transform", -40, -44, 40, 30, 11, 11, {"Transform", nullptr}, {-34, 0},
     {-27, 0}, 3764, 7, 3, TransformSpot},
};
// The creation slots are built at compile time from the table, one per row, with TransformInit.
constexpr auto kCreates = RowCreateSlots<kTransformRows, TransformInit>();

}  // namespace

void RegisterTransformParts(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  // The table and its slots go to the shared transform-shell registration, which fills store and
  // rows.
  RegisterTransformRows(kTransformRows, kCreates, store, rows);
}
