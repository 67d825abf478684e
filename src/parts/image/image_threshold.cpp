// Image Threshold: the picture on its bottom tab in black and white, by a
// level or a map on its left pin, plain or by error diffusion.
#include "parts/image/image_ops.h"
#include "parts/image/image_parts.h"
#include "parts/image/image_shell.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(2933, "Image Threshold", Text(20, "Process"), ListButton(22).W(140), DefButton(11, "OK"),
               Button(13, "Cancel"), Button(14, "Delete"));

namespace {

constexpr const char* kModes[] = {"Threshold", "Diffusion"};
// Pin 0 is the output tab on top, pin 1 the level circle on the left, pin 2 the picture input on
// the bottom tab.
constexpr ModulePin kPins[] = {ImageTab(0, -30, false), ImageCircle(-45, 0), ImageTab(0, 30, true)};
// The second text shows kModes at the choice: 0 is Threshold, 1 is Diffusion. The dialog list uses
// the same array, so the two stay in step.
constexpr ModuleText kTexts[] = {{0, -9, TextAlign::Centre, "Image"},
                                 {0, 5, TextAlign::Centre, nullptr, {ModuleField::Choice}, kModes, 2}};
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, "IMAGETHRESHOLD_TYPE", 0}};
constexpr ModuleControl kControls[] = {{ModuleCtl::List, 22, 0, kModes, 2}};

constexpr ModuleRow kRow{.type = IMAGETHRESHOLD_TYPE,
                         .name = "Image Threshold",
                         .pins = kPins,
                         .pinCount = 3,
                         .inputCount = 1,
                         .layoutWritesTerminalCount = true,
                         .body = RCT{-25, -40, 25, 40},
                         .marginTop = 11, .marginBottom = 11, .marginLeft = 11, .marginRight = 1,
                         .texts = kTexts,
                         .textCount = 2,
                         .fill = FillFrom::ArraySlot0,
                         .params = kParams,
                         .paramCount = 1,
                         .dialog = {.resource = 2933, .ok = 11, .cancel = 13, .del = 14, .controls = kControls,
                                    .controlCount = 1}};

// Only the picture on pin 2 is required. An unconnected level on pin 1 is optional and reaches the
// operation as 0.0. The result id is written to pin 0.
constexpr int kRequired[] = {2};
constexpr int kOptional[] = {1};
const ImageOpRow kOp{&kRow, kRequired, 1, kOptional, 1, false, 0,
                     [](Part* parts, int i) { return ImageThresholdOp(parts, i, 2, 1, parts[i].choice); }};

}  // namespace

// Module frame slots for kRow, with Propagate going through ImageOpPropagate and kOp.
VX_IMAGE_OP_SLOTS(ImageThreshold, kRow, kOp)
