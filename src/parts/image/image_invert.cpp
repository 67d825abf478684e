// Image Invert: the negative, automatic levels, mirror, flip and the turns
// of the picture on its bottom tab.
#include <cstdio>

#include "parts/image/image_ops.h"
#include "parts/image/image_parts.h"
#include "parts/image/image_shell.h"
#include "toolkit/xvt_res.h"

// Control 21 is the mode list, filled from kNames. Buttons 1, 2 and 3 are OK, Cancel and Delete.
XVT_RES_WINDOW(8929, "Image Invert", Text(20, "Process"), ListButton(21).W(160), DefButton(1, "OK"),
               Button(2, "Cancel"), Button(3, "Delete"));

namespace {

// kFirst and kSecond are the two text lines on the body and in the created name, indexed by mode
// in InvertMode order. kNames holds the same modes as single list entries.
constexpr const char* kFirst[] = {"Invert", "Auto", "Mirror", "Flip", "Rotate", "Rotate", "Rotate"};
constexpr const char* kSecond[] = {"Levels", "Levels", "Image", "Image", "90 Right", "180", "90 Left"};
constexpr const char* kNames[] = {"Invert Levels", "Auto Levels",  "Mirror Image", "Flip Image",
                                  "Rotate 90 Right", "Rotate 180", "Rotate 90 Left"};
constexpr ModulePin kPins[] = {ImageTab(0, 35, true), ImageTab(0, -35, false)};
constexpr ModuleText kTexts[] = {{-25, -15, TextAlign::Left, "Image"},
                                 {-25, 0, TextAlign::Left, nullptr, {ModuleField::Choice}, kFirst, 7},
                                 {-25, 15, TextAlign::Left, nullptr, {ModuleField::Choice}, kSecond, 7}};
// The chosen mode is kept under this settings key.
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, "IMAGEINVERT_TYPE", 0}};
constexpr ModuleControl kControls[] = {{ModuleCtl::List, 21, 0, kNames, 7}};

constexpr ModuleRow kRow{.type = IMAGEINVERT_TYPE,
                         .name = "Image Invert",
                         .pins = kPins,
                         .pinCount = 2,
                         .inputCount = 1,
                         .body = RCT{-30, -30, 30, 30},
                         .marginTop = 11, .marginBottom = 11, .marginLeft = 1, .marginRight = 1,
                         .texts = kTexts,
                         .textCount = 3,
                         .fill = FillFrom::ArraySlot0,
                         .params = kParams,
                         .paramCount = 1,
                         .dialog = {.resource = 8929, .controls = kControls, .controlCount = 1, .deleteAlways = true}};

constexpr int kRequired[] = {0};
// Runs ImageInvertOp on pin 0, using the part's stored choice as the mode.
const ImageOpRow kOp{&kRow, kRequired, 1, nullptr, 0, false, 1,
                     [](Part* parts, int i) { return ImageInvertOp(parts, i, 0, parts[i].choice); }};

void CreateWithMode(WINDOW win, int variant) {
  // Variants outside 0..6 fall back to mode 0. For example, variant 4 gives the name "Image Rotate
  // 90 Right".
  const int mode = variant >= 0 && variant < 7 ? variant : 0;
  char name[40];
  std::snprintf(name, sizeof name, "Image %s %s", kFirst[mode], kSecond[mode]);
  ImageOpCreateWithMode(win, kRow, "IMAGEINVERT_TYPE", mode, name);
}

}  // namespace

VX_IMAGE_OP_SLOTS(ImageInvert, kRow, kOp)

const PartClass& ImageInvertPartClass() {
  // Built once on first use: a copy of the standard class whose Create passes the chosen mode on
  // to the new part.
  static const PartClass c = [] {
    PartClass k = ImageInvertClass();
    k.Create = CreateWithMode;
    return k;
  }();
  return c;
}
