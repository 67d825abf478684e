// Image Fader: the White Image where the Control Image is bright, the Black
// Image where it is dark, a proportional mix between.
#include "parts/image/image_ops.h"
#include "parts/image/image_parts.h"
#include "parts/image/image_shell.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(2270, "Image Fader", DefButton(12, "OK"), Button(13, "Cancel"), Button(14, "Delete"));

namespace {

// Pins at t = y - 8 (n - 1) + 16 (k - 1) with n = 3: centres -11, 5, 21.
constexpr ModulePin kPins[] = {ImageTab(0, -44, false), ImageCircle(-50, -11, "White Image"),
                               ImageCircle(-50, 5, "Black Image"), ImageCircle(-50, 21, "Control Image")};
constexpr ModuleText kTexts[] = {{0, -23, TextAlign::Centre, "Fader"}};

constexpr ModuleRow kRow{.type = IMAGEFADER_TYPE,
                         .name = "Image Fader",
                         .pins = kPins,
                         .pinCount = 4,
                         .inputCount = 3,
                         .body = RCT{-39, -45, 39, 45},
                         .marginTop = 11, .marginBottom = 1, .marginLeft = 11, .marginRight = 1,
                         .texts = kTexts,
                         .textCount = 1,
                         .fill = FillFrom::ArraySlot0,
                         .dialog = {.resource = 2270, .ok = 12, .cancel = 13, .del = 14}};

const ImageOpRow kOp{&kRow, nullptr, 0, nullptr, 0, true, 0, [](Part* parts, int i) {
                       const double in[3] = {parts[i].term[1].value, parts[i].term[2].value, parts[i].term[3].value};
                       short flag = 0;
                       return ImageFaderOp(parts, i, in, 3, &flag);
                     }};

}  // namespace

VX_IMAGE_OP_SLOTS(ImageFader, kRow, kOp)
