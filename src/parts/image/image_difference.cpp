// Image Difference: the absolute difference of the pictures on its two
// bottom tabs, kept between its low and high limits.
#include "parts/image/image_ops.h"
#include "parts/image/image_parts.h"
#include "parts/image/image_shell.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(8073, "Image Difference", Text(20, "Low Limit:"), Edit(21).W(90), Text(30, "High Limit:"),
               Edit(31).W(90), DefButton(11, "OK"), Button(13, "Cancel"), Button(14, "Delete"));

namespace {

// Pin 0 is the output tab above the body; pins 1 and 2 are the two picture tabs below it, 16
// pixels either side of centre.
constexpr ModulePin kPins[] = {ImageTab(0, -30, false), ImageTab(-16, 30, true), ImageTab(16, 30, true)};
constexpr ModuleText kTexts[] = {{0, -9, TextAlign::Centre, "Image"}, {0, 7, TextAlign::Centre, "Difference"}};
// The low limit lives in Setting (default 0) and the high limit in Setting2 (default 255), each
// with its own settings key.
constexpr ModuleParam kParams[] = {{{ModuleField::Setting}, "IMAGEDIFFERENCE_LOWLIMIT", 0.0, true},
                                   {{ModuleField::Setting2}, "IMAGEDIFFERENCE_HIGHLIMIT", 255.0, true}};
// Edit 21 is bound to parameter 0 and edit 31 to parameter 1, both shown with "%g".
constexpr ModuleControl kControls[] = {{ModuleCtl::EditFloat, 21, 0, nullptr, 0, "%g"},
                                       {ModuleCtl::EditFloat, 31, 1, nullptr, 0, "%g"}};

// RCT order is top, left, bottom, right, so the body is 84 wide and 50 high around the part's
// point; the 11-pixel top and bottom margins leave room for the tabs at plus and minus 30.
constexpr ModuleRow kRow{.type = IMAGEDIFFERENCE_TYPE,
                         .name = "Image Difference",
                         .pins = kPins,
                         .pinCount = 3,
                         .inputCount = 0,
                         .layoutWritesTerminalCount = true,
                         .body = RCT{-25, -42, 25, 42},
                         .marginTop = 11, .marginBottom = 11, .marginLeft = 1, .marginRight = 1,
                         .texts = kTexts,
                         .textCount = 2,
                         .fill = FillFrom::ArraySlot0,
                         .params = kParams,
                         .paramCount = 2,
                         .dialog = {.resource = 8073, .ok = 11, .cancel = 13, .del = 14, .controls = kControls,
                                    .controlCount = 2, .redraw = false}};

// The op row lists pins 1 and 2, the two picture pins, as required.
constexpr int kRequired[] = {1, 2};
const ImageOpRow kOp{&kRow, kRequired, 2, nullptr, 0, false, 0, [](Part* parts, int i) {
                       // The two array ids are read from pins 1 and 2 in that order and handed,
                       // with the part's index, to ImageDifferenceOp.
                       const double ids[2] = {parts[i].term[1].value, parts[i].term[2].value};
                       return ImageDifferenceOp(parts, i, ids);
                     }};

}  // namespace

VX_IMAGE_OP_SLOTS(ImageDifference, kRow, kOp)
