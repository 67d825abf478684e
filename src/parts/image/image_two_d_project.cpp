// Image 2D Project: the picture on its left pin carried through the 2D
// transform on its bottom tab. It recomputes only when an input's id or
// change counter moved.
#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "core/propagate.h"
#include "parts/image/image_ops.h"
#include "parts/image/image_parts.h"
#include "parts/image/image_shell.h"
#include "support/numeric_helpers.h"
#include "toolkit/xvt_res.h"

// Dialog resource 2733: control 22 is the mode list and buttons 11, 13 and 14 are the OK, Cancel
// and Delete ids that kRow's dialog entry refers to.
XVT_RES_WINDOW(2733, "2D Image Projector", Text(20, "Process"), ListButton(22).W(140), DefButton(11, "OK"),
               Button(13, "Cancel"), Button(14, "Delete"));

namespace {

constexpr const char* kModes[] = {"Nearest Pixel"};
// Pin order fixes the terminal numbers: Propagate reads terminals 1 and 2 as inputs and writes its
// result to terminal 0.
constexpr ModulePin kPins[] = {ImageTab(0, -30, false), ImageCircle(-55, 0), ImageTab(0, 30, true)};
constexpr ModuleText kTexts[] = {{0, -9, TextAlign::Centre, "Image Project"},
                                 {0, 15, TextAlign::Centre, nullptr, {ModuleField::Choice}, kModes, 1}};
// The part's choice is the mode index saved under this parameter and passed to Image2DProjectOp.
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, "TWODIMAGEPROJ_TYPE", 0}};
constexpr ModuleControl kControls[] = {{ModuleCtl::List, 22, 0, kModes, 1}};

constexpr ModuleRow kRow{.type = TWODIMAGEPROJ_TYPE,
                         .name = "Image 2D Project",
                         .pins = kPins,
                         .pinCount = 3,
                         .inputCount = 1,
                         .layoutWritesTerminalCount = true,
                         .body = RCT{-25, -50, 25, 50},
                         .marginTop = 11, .marginBottom = 11, .marginLeft = 11, .marginRight = 1,
                         .texts = kTexts,
                         .textCount = 2,
                         .fill = FillFrom::ArraySlot0,
                         .params = kParams,
                         .paramCount = 1,
                         .dialog = {.resource = 2733, .ok = 11, .cancel = 13, .del = 14, .controls = kControls,
                                    .controlCount = 1}};

// Returns the array's change counter, or -90 when none can be read, so that every input still
// gives a number to compare with slotFlags.
int16_t ChangeCount(double v) {
  uint16_t c = 0;
  return ArrayGetChangeCount(v, &c) ? static_cast<int16_t>(c) : int16_t{-90};
}

}  // namespace

VX_MODULE_SLOTS(ImageTwoDProject, kRow)

void ImageTwoDProjectPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // Nothing is computed until the transform pin, terminal 2, has a driver that holds a value.
  bool ok = p.term[2].driven && parts[p.term[2].driverPart].hasValue;
  bool changed = false;
  if (ok) {
    for (int pin : {1, 2}) {
      // Input ids are compared as whole numbers. If pin 1 held 7.0 and again reads 7.0 from a
      // driver with a value, old and now are both 7 and nothing changed. An undriven pin counts as
      // 0.
      const int32_t old = SaturateToInt32(p.term[pin].value);
      p.term[pin].value = 0.0;
      double v = 0.0;
      if (ReadInputValue(parts, i, pin, &v)) p.term[pin].value = v;
      const int32_t now = p.term[pin].driven && parts[p.term[pin].driverPart].hasValue ? SaturateToInt32(v) : 0;
      changed = changed || old != now;
    }
    // The transform input must be an array; otherwise the result is dropped below.
    ok = IsArray(p.term[2].value);
  }
  bool hadValue = p.hasValue != 0;
  if (ok) {
    const int16_t c1 = ChangeCount(p.term[1].value), c2 = ChangeCount(p.term[2].value);
    // Recompute when an input id moved, when there is no result yet, or when either array's change
    // counter differs from the one stored in slotFlags at the last run.
    if (changed || !p.hasValue || c1 != p.slotFlags[1] || c2 != p.slotFlags[2]) {
      p.hasValue = 1;
      p.slotFlags[1] = c1;
      p.slotFlags[2] = c2;
      // Image2DProjectOp fills array slot 0, which becomes the output value; if it fails, the
      // failure path below clears the output.
      if (Image2DProjectOp(parts, i, 1, 2, p.choice)) p.term[0].value = p.arraySlots[0];
      else ok = false;
    }
  }
  // On any failure the output becomes NOVALUE, the part's arrays are freed, and hadValue is
  // cleared so that the part is repainted.
  if (!ok) {
    p.term[0].value = NOVALUE;
    ArrayFreePartArrays(parts, i);
    p.hasValue = 0;
    hadValue = false;
  }
  // Repaint only when the part had no value before this pass, so a recomputation that keeps a
  // value does not repaint it.
  if (win && !hadValue) xvt_dwin_invalidate_rect(win, &p.boundsRect);
  // Dependents are marked on every pass, whether or not anything was recomputed.
  MarkDependents(parts, i, count);
  PropagateChanges(win, parts, count);
}
