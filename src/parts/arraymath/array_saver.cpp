// Array Saver: on a rising Write File Now, the array on its Array input
// saved as an array file of the Funcgen folder, its name extended by the
// File Name input.
#include <cstdio>
#include <cstring>
#include <string>

#include "arrays/array_file.h"
#include "arrays/arraylist.h"
#include "core/propagate.h"
#include "parts/arraymath/array_table_parts.h"
#include "parts/arraymath/module_frame.h"
#include "parts/files/file_op_frame.h"
#include "parts/logic/part_common.h"
#include "support/part_symbols.h"
#include "support/terminals.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(3291, "Array Saver Settings", Text(60, "File Name:"), Edit(61).W(260), DefButton(10, "OK"),
               Button(11, "Cancel"), Button(12, "Delete"));

namespace {

// Pin 0 is the write trigger and pin 2 the array; ArraySaverStep relies on these indices.
constexpr ModulePin kPins[] = {{-65, -8, true, PinLook::Oval, "Write File Now", LabelAt::RightOfPin, 5},
                               {-65, 8, true, PinLook::Oval, "File Name", LabelAt::RightOfPin, 5},
                               {0, 45, true, PinLook::Terminal}};
constexpr ModuleText kTexts[] = {{-40, -24, TextAlign::Left, "Array Saver"}};
constexpr ModuleControl kControls[] = {{ModuleCtl::EditText, 61, 0}};

// The file name without its extension.
void DrawName(WINDOW win, const Part& p, int x, int y) {
  // For example, "ArraySaver.arr" is shown as "ArraySaver"; a name of four characters or fewer is
  // shown empty.
  std::string name = p.name;
  name.resize(name.size() > 4 ? name.size() - 4 : 0);
  DrawTextCut(win, x - 45, y + 35, name.c_str(), 101);
}

// The field shows the name without its extension, all of it selected.
void Refresh(WINDOW dlg, const ModuleWorking& w, int id) {
  // Only id 0 is handled. The copy is bounded by the buffer, so the stored name is never written
  // through.
  if (id != 0) return;
  char name[PART_TEXT_SIZE];
  std::snprintf(name, sizeof name, "%s", w.text[0]);
  StripExtension(name);
  if (WINDOW edit = xvt_win_get_ctl(dlg, 61)) {
    xvt_vobj_set_title(edit, name);
    xvt_ctl_set_text_sel(edit, 0, 32767);
  }
}

// Puts the "arr" extension back on the name, which the field showed without it.
void Fix(ModuleWorking& w) { EnsureExtension(w.text[0], PART_TEXT_SIZE, "arr"); }

const ModuleRow kRow{
    .type = ARRAYSAVER_TYPE, .name = "ArraySaver.arr", .pins = kPins, .pinCount = 3, .inputCount = 3,
    .body = {-40, -60, 40, 60}, .marginTop = 1, .marginBottom = 11, .marginLeft = 11, .marginRight = 1,
    .texts = kTexts, .textCount = 1, .fill = FillFrom::ValueOfPin, .fillPin = 2,
    .dialog = {.resource = 3291, .ok = 10, .cancel = 11, .del = 12, .controls = kControls, .controlCount = 1,
               .writeSettings = false, .erase = false, .fix = Fix, .refresh = Refresh},
    .alwaysPlace = true, .drawExtra = DrawName, .nameLabel = false,
};

}  // namespace

VX_MODULE_SLOTS(ArraySaver, kRow)

void ArraySaveFailed(const std::string& name) {
  std::fprintf(stderr, "can't save %s\n", name.c_str());
}

// Writes on a rising edge of input 0 that crosses 2. For example, going from 0 to 5 writes, while
// 5 to 5 or 1 to 2 does not. The result is true whenever a write was tried, even if it failed.
bool ArraySaverStep(WINDOW win, Part* parts, int i, bool (*write)(Part*, int)) {
  Part& p = parts[i];
  // The old trigger value must be read before GetInputValue replaces term[0], or no rise could be
  // seen.
  const double before = p.term[0].value;
  const uint16_t had = p.hasValue;
  bool wrote = false;
  // The array input is read first; if it is missing, the trigger is not read at all.
  if (GetInputValue(parts, i, 2) && GetInputValue(parts, i, 0)) {
    if (before < 2.0 && p.term[0].value > 2.0) {
      // The writer reads the array from slot 0, so the array input is copied there before the
      // write.
      p.arraySlots[0] = p.term[2].value;
      if (!write(parts, i)) ArraySaveFailed(ArrayFileNameString(parts, i, 1));
      wrote = true;
    }
    parts[i].hasValue = 1;
  } else {
    ResetChangeDetection(parts, i);
  }
  // The part is redrawn only when its has-value state changes.
  if (parts[i].hasValue != had) PartInvalidate(win, parts[i]);
  return wrote;
}

void ArraySaverPropagate(WINDOW win, Part* parts, int, int i) {
  // Without a window nothing is read or written.
  if (!win) return;
  double name = NOVALUE;
  // name stays NOVALUE unless input 1 gives a value; it is kept in term[1] for the file writer.
  ReadInputValue(parts, i, 1, &name);
  parts[i].term[1].value = name;
  ArraySaverStep(win, parts, i, [](Part* ps, int k) { return ArrayFileWriteFromPart(ps, k, 1); });
}
