// Image Silhouette: how far each column or row of the picture on its bottom
// tab reaches from one side before a pixel darker (or lighter) than the
// threshold on its left pin.
#include "parts/image/image_ops.h"
#include "parts/image/image_parts.h"
#include "parts/image/image_shell.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(8969, "Image Silhouette", Text(20, "Process"), ListButton(21).W(140), DefButton(1, "OK"),
               Button(2, "Cancel"), Button(3, "Delete"));

namespace {

// kSide and kColour split each entry of kNames over two text lines, indexed by the choice. Choices
// 0 to 3 are Black on Top, Right, Bottom and Left; 4 to 7 are White on the same sides.
constexpr const char* kSide[] = {"Top", "Right", "Bottom", "Left", "Top", "Right", "Bottom", "Left"};
constexpr const char* kColour[] = {"Black", "Black", "Black", "Black", "White", "White", "White", "White"};
constexpr const char* kNames[] = {"Top Black", "Right Black", "Bottom Black", "Left Black",
                                  "Top White", "Right White", "Bottom White", "Left White"};
// Pin 0 is the picture input on the bottom tab, pin 1 the threshold circle on the left, pin 2 the
// output tab on top.
constexpr ModulePin kPins[] = {ImageTab(0, 35, true), ImageCircle(-50, 5), ImageTab(0, -35, false)};
// The three texts are the title and then kSide and kColour at the part's choice. Each list holds 8
// entries, so every choice from 0 to 7 has a side and a colour.
constexpr ModuleText kTexts[] = {{-25, -15, TextAlign::Left, "Silhouette"},
                                 {-25, 5, TextAlign::Left, nullptr, {ModuleField::Choice}, kSide, 8},
                                 {-25, 20, TextAlign::Left, nullptr, {ModuleField::Choice}, kColour, 8}};
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, "IMAGESILHOUETTE_TYPE", 0}};
constexpr ModuleControl kControls[] = {{ModuleCtl::List, 21, 0, kNames, 8}};

constexpr ModuleRow kRow{.type = IMAGESILHOUETTE_TYPE,
                         .name = "Image Silhouette",
                         .pins = kPins,
                         .pinCount = 3,
                         .inputCount = 2,
                         .body = RCT{-30, -45, 30, 45},
                         .marginTop = 11, .marginBottom = 11, .marginLeft = 1, .marginRight = 1,
                         .texts = kTexts,
                         .textCount = 3,
                         .fill = FillFrom::ArraySlot0,
                         .params = kParams,
                         .paramCount = 1,
                         .dialog = {.resource = 8969, .controls = kControls, .controlCount = 1, .deleteAlways = true}};

// Both the picture and the threshold are required, with no optional pins. If either has no value,
// the output on pin 2 is NOVALUE and the operation does not run.
constexpr int kRequired[] = {0, 1};
const ImageOpRow kOp{&kRow, kRequired, 2, nullptr, 0, false, 2,
                     [](Part* parts, int i) { return ImageSilhouetteOp(parts, i, 0, 1, parts[i].choice); }};

}  // namespace

// Forwards propagation to ImageOpPropagate with kOp after setting up kRow's module slots.
VX_IMAGE_OP_SLOTS(ImageSilhouette, kRow, kOp)
