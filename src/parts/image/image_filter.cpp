// The image filter part: minimum, maximum, blur, brightness or contrast of
// the picture on its bottom tab by the amount on its left pin.
#include <cstdio>
#include <cstring>

#include "core/part_window.h"
#include "core/workspace_draw.h"
#include "parts/image/image_ops.h"
#include "parts/image/image_parts.h"
#include "parts/image/image_shell.h"
#include "support/settings.h"
#include "toolkit/xvt_res.h"

// The list is wide enough for the dialog to show its whole title.
XVT_RES_WINDOW(2333, "Image Maximum or Minimum", Text(20, "Process"), ListButton(22).W(300), DefButton(11, "OK"),
               Button(13, "Cancel"), Button(14, "Delete"));

namespace {

constexpr const char* kModes[] = {"Minimum", "Maximum", "Gaussian", "Brightness", "Contrast"};
constexpr ModulePin kPins[] = {ImageTab(0, -30, false), ImageCircle(-45, 0), ImageTab(0, 30, true)};
constexpr ModuleText kTexts[] = {{0, -9, TextAlign::Centre, "Image"},
                                 {0, 5, TextAlign::Centre, nullptr, {ModuleField::Choice}, kModes, 5}};
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, "ARRAYMAXMIN_TYPE", 0}};
constexpr ModuleControl kControls[] = {{ModuleCtl::List, 22, 0, kModes, 5}};

// A part still named after its process takes the name of the process
// chosen, so that its label and the status line say what it does; a name
// of the user's own stays.
void FollowProcess(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p || p->choice < 0 || p->choice >= 5) return;
  bool named = false;
  char name[32];
  for (const char* mode : kModes) {
    std::snprintf(name, sizeof name, "Image %s", mode);
    named = named || std::strcmp(p->name, name) == 0;
  }
  std::snprintf(name, sizeof name, "Image %s", kModes[p->choice]);
  if (!named || std::strcmp(p->name, name) == 0) return;
  ErasePart(win, i);
  std::snprintf(p->name, sizeof p->name, "%s", name);
  DrawPart(win, i, nullptr);
}

constexpr ModuleRow kRow{.type = ARRAYMAXMIN_TYPE,
                         .name = "Array Max/Min",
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
                         .dialog = {.resource = 2333, .ok = 11, .cancel = 13, .del = 14, .controls = kControls,
                                    .controlCount = 1,
                                    .afterOk = FollowProcess}};

constexpr int kRequired[] = {1, 2};
const ImageOpRow kOp{&kRow, kRequired, 2, nullptr, 0, false, 0,
                     [](Part* parts, int i) { return ImageFilterOp(parts, i, 2, 1, parts[i].choice); }};

void CreateWithMode(WINDOW win, int variant) {
  const int mode = variant >= 0 && variant < 5 ? variant : 0;
  char name[32];
  std::snprintf(name, sizeof name, "Image %s", kModes[mode]);
  ImageOpCreateWithMode(win, kRow, "ARRAYMAXMIN_TYPE", mode, name);
}

}  // namespace

VX_IMAGE_OP_SLOTS(ImageFilter, kRow, kOp)

const PartClass& ImageFilterPartClass() {
  static const PartClass c = [] {
    PartClass k = ImageFilterClass();
    k.Create = CreateWithMode;
    return k;
  }();
  return c;
}
