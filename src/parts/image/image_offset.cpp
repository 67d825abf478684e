// Image Offset: the picture on its bottom tab moved by X and Y (numbers or
// maps), the uncovered border filled by the edge process.
#include "parts/image/image_ops.h"
#include "parts/image/image_parts.h"
#include "parts/image/image_shell.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(2373, "Image Offset", Text(20, "Edge Process:"), ListButton(22).W(160), DefButton(11, "OK"),
               Button(13, "Cancel"), Button(14, "Delete"));

namespace {

constexpr const char* kModes[] = {"Copy From Source", "Fill From Edge", "Wrap Image arround"};
constexpr const char* kShort[] = {"Copy", "Fill", "Wrap"};
// Pin indices: 0 is the X circle, 1 the Y circle, 2 the picture input on the bottom tab (positive
// dy is downward), 3 the output tab on top.
constexpr ModulePin kPins[] = {ImageCircle(-55, -8, "X", 5), ImageCircle(-55, 8, "Y", 5), ImageTab(0, 40, true),
                               ImageTab(0, -40, false)};
// The second text shows kShort at the part's choice, so the three entries must stay in step with
// kModes.
constexpr ModuleText kTexts[] = {{0, -19, TextAlign::Centre, "Image Offset"},
                                 {0, 27, TextAlign::Centre, nullptr, {ModuleField::Choice}, kShort, 3}};
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, "IMAGEOFFSET_TYPE", 1}};
constexpr ModuleControl kControls[] = {{ModuleCtl::List, 22, 0, kModes, 3}};

constexpr ModuleRow kRow{.type = IMAGEOFFSET_TYPE,
                         .name = "Image Offset",
                         .pins = kPins,
                         .pinCount = 4,
                         .inputCount = 1,
                         .layoutWritesTerminalCount = true,
                         .body = RCT{-35, -50, 35, 50},
                         .marginTop = 11, .marginBottom = 11, .marginLeft = 11, .marginRight = 1,
                         .texts = kTexts,
                         .textCount = 2,
                         .fill = FillFrom::ArraySlot0,
                         .params = kParams,
                         .paramCount = 1,
                         .dialog = {.resource = 2373, .ok = 11, .cancel = 13, .del = 14, .controls = kControls,
                                    .controlCount = 1}};

// Only the picture on pin 2 is required. X and Y on pins 0 and 1 are optional, so an unconnected
// one is read as 0.0. The result goes to pin 3.
constexpr int kRequired[] = {2};
constexpr int kOptional[] = {0, 1};
// The run passes the pins in ImageOffsetOp's order: image 2, X 0, Y 1. The edge mode is the part's
// choice, an index into kModes.
const ImageOpRow kOp{&kRow, kRequired, 1, kOptional, 2, false, 3,
                     [](Part* parts, int i) { return ImageOffsetOp(parts, i, 2, 0, 1, parts[i].choice); }};

}  // namespace

// Expands to the module frame's slots for kRow, plus a Propagate that hands every tick to
// ImageOpPropagate with kOp.
VX_IMAGE_OP_SLOTS(ImageOffset, kRow, kOp)
