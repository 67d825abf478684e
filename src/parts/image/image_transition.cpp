// Image Transition: one frame of a wipe or dissolve from the picture on its
// left bottom tab to the one on its right, at the progress on its left pin.
#include "parts/image/image_ops.h"
#include "parts/image/image_parts.h"
#include "parts/image/image_shell.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(2953, "Image Transition", Text(20, "Mode:"), ListButton(22).W(180), DefButton(11, "OK"),
               Button(13, "Cancel"), Button(14, "Delete"));

namespace {

// The pattern index is the part's choice; the part's text and the dialog list both take all 26
// entries.
constexpr const char* kPatterns[] = {
    "Pixel Dissolve",        "Wipe Bottom to Top",    "Wipe Top to Bottom",    "Wipe Left to Right",
    "Wipe Right to Left",    "Cross Wipe",            "Rectangular Wipe",      "Vertical Door Wipe",
    "Horizontal Door Wipe",  "North CW Radar Sweep",  "North CCW Radar Sweep", "South CW Radar Sweep",
    "South CCW Radar Sweep", "East CW Radar Sweep",   "East CCW Radar Sweep",  "West CW Radar Sweep",
    "West CCW Radar Sweep",  "Growing Circle Wipe",   "Circle from NW Corner", "Circle from NE Corner",
    "Circle from SW Corner", "Circle from SE Corner", "NW Diagonal Wipe",      "NE Diagonal Wipe",
    "SW Diagonal Wipe",      "SE Diagonal Wipe"};
// Pin 0 is the output tab on top and pin 1 the progress circle on the left. Pins 2 and 3 are the
// bottom tabs, 16 units left and right of centre, for the from and to pictures.
constexpr ModulePin kPins[] = {ImageTab(0, -30, false), ImageCircle(-80, 0), ImageTab(-16, 30, true),
                               ImageTab(16, 30, true)};
constexpr ModuleText kTexts[] = {{0, -9, TextAlign::Centre, "Image"},
                                 {0, 5, TextAlign::Centre, nullptr, {ModuleField::Choice}, kPatterns, 26}};
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, "IMAGETRANSITION_TYPE", 0}};
constexpr ModuleControl kControls[] = {{ModuleCtl::List, 22, 0, kPatterns, 26}};

constexpr ModuleRow kRow{.type = IMAGETRANSITION_TYPE,
                         .name = "",
                         .pins = kPins,
                         .pinCount = 4,
                         .inputCount = 1,
                         .layoutWritesTerminalCount = true,
                         .body = RCT{-25, -75, 25, 75},
                         .marginTop = 11, .marginBottom = 11, .marginLeft = 11, .marginRight = 1,
                         .texts = kTexts,
                         .textCount = 2,
                         .fill = FillFrom::ArraySlot0,
                         .params = kParams,
                         .paramCount = 1,
                         .dialog = {.resource = 2953, .ok = 11, .cancel = 13, .del = 14, .controls = kControls,
                                    .controlCount = 1}};

// Both pictures, on pins 2 and 3, must have values before the operation runs; either one missing
// gives NOVALUE on pin 0.
constexpr int kRequired[] = {2, 3};
// Progress on pin 1 is optional, so an unconnected progress reaches ImageTransitionOp as 0.0.
constexpr int kOptional[] = {1};
// Arguments follow ImageTransitionOp's order: from 2, to 3, progress 1, then the pattern from the
// choice.
const ImageOpRow kOp{&kRow, kRequired, 2, kOptional, 1, false, 0,
                     [](Part* parts, int i) { return ImageTransitionOp(parts, i, 2, 3, 1, parts[i].choice); }};

}  // namespace

// Module slots for kRow, with propagation handed to ImageOpPropagate and kOp.
VX_IMAGE_OP_SLOTS(ImageTransition, kRow, kOp)
