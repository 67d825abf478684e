// Array Data Store: owns one array of up to 32 parameters and 6 dimensions
// that the circuit sets one element at a time, accumulates into, fills,
// erases, and saves to or loads from an array file of the Funcgen folder;
// it also outputs the array's shape.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "arrays/array_file.h"
#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "arrays/multi_index.h"
#include "core/part_window.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "parts/arraymath/array_table_parts.h"
#include "parts/arraymath/module_frame.h"
#include "parts/files/file_op_frame.h"
#include "parts/logic/part_common.h"
#include "support/settings.h"
#include "toolkit/xvt_res.h"

// Settings dialog with resource id 8424. kData below passes the same id to the shared array-table
// dialog, so the two must stay equal.
XVT_RES_WINDOW(8424, "Array Data Store Settings", Text(10, "Parameters:"), ListButton(11).W(60),
               Text(12, "Dimensions:").SameRow(), ListButton(13).W(60).SameRow(),
               Text(60, "Set Data Trigger Mode:"), ListButton(61).W(120), Button(19, "Types & Ranges..."),
               Button(18, "Labels...").SameRow(), Text(43, "File Name:"), Combo(44).W(260), DefButton(1, "OK"),
               Button(2, "Cancel"), Button(3, "Delete"));

namespace {

// Pins 0 to 8 are the inputs on the left, 16 units apart. Pin 9 is the output terminal at the top,
// which carries the array id. Pins 10 to 17 on the right output the shape: parameter count,
// dimension count and up to six ranges.
constexpr ModulePin kPins[] = {
    {-95, -64, true, PinLook::Oval}, {-95, -48, true, PinLook::Oval}, {-95, -32, true, PinLook::Oval},
    {-95, -16, true, PinLook::Oval}, {-95, 0, true, PinLook::Oval},   {-95, 16, true, PinLook::Oval},
    {-95, 32, true, PinLook::Oval},  {-95, 48, true, PinLook::Oval},  {-95, 64, true, PinLook::Oval},
    {0, -110, false, PinLook::Terminal}, {95, -64, false, PinLook::Oval}, {95, -48, false, PinLook::Oval},
    {95, -32, false, PinLook::Oval}, {95, -16, false, PinLook::Oval},  {95, 0, false, PinLook::Oval},
    {95, 16, false, PinLook::Oval},  {95, 32, false, PinLook::Oval},   {95, 48, false, PinLook::Oval}};
// Module description for the shared frame. Pin colours come from array slot 0. A new part is made
// through the dialog: Create calls it with index -1.
const ModuleRow kRow{
    .type = ARRAYDATASTORE_TYPE, .name = "Array.ary", .pins = kPins, .pinCount = 18, .inputCount = 0,
    .body = {-105, -90, 105, 90}, .marginTop = 11, .marginBottom = 1, .marginLeft = 11, .marginRight = 11,
    .fill = FillFrom::ArraySlot0, .placeCursor = CURSOR_PLACE, .nameLabel = false, .dialogCreates = true,
};

// The third input's label follows direction (gate or strobe). Read and Write show "n/a" while the
// part has no file name, because Propagate ignores those inputs then.
void StoreTexts(WINDOW win, const Part& p, Part*, int, int x, int y) {
  ModuleDrawText(win, x - 58, y - 88, TextAlign::Left, "Array Data Store");
  const bool named = p.name[0] != '\0';
  const char* inputs[9] = {"Data Value(s)", "Position(s)", p.direction ? "Set Data Gate" : "Set Data Strobe",
                           "Accumulate Now", "Fill Value", "Fill Data Now", "Erase All Now",
                           named ? "Read File Now" : "n/a", named ? "Write File Now" : "n/a"};
  for (int k = 0; k < 9; ++k) ModuleDrawText(win, x - 88, p.pinRect[k].bottom, TextAlign::Left, inputs[k]);
  uint16_t np = 0, nd = 0;
  uint32_t sizes[32] = {};
  int dims = p.choice2;
  // Once an array exists, its real dimension count replaces the dialog's choice2. For example, nd
  // = 2 labels pins 12 and 13 "Range 0" and "Range 1", and pins 14 to 17 "n/a".
  if (ArrayGetShape(p.arraySlots[0], &np, &nd, sizes, 32)) dims = nd;
  for (int k = 10; k < 18; ++k) {
    char text[24];
    if (k == 10) PartFormat(text, sizeof text, "%s", "Parameters");
    else if (k == 11) PartFormat(text, sizeof text, "%s", "Dimensions");
    else if (k - 12 < dims) PartFormat(text, sizeof text, "Range %d", k - 12);
    else PartFormat(text, sizeof text, "%s", "n/a");
    ModuleDrawText(win, x + 86, p.pinRect[k].bottom, TextAlign::Right, text);
  }
  std::string name = p.name;
  // Drops the last four characters, the extension: "Array.ary" shows as "Array". A name of four
  // characters or fewer shows empty.
  name.resize(name.size() > 4 ? name.size() - 4 : 0);
  DrawTextCut(win, x - 83, y + 97, name.c_str(), 166);
}

// Binds the row, the settings key, dialog 8424 and StoreTexts for the shared array-table helpers
// used by the dialog, drawing and trigger detection.
const ArrayDataRow kData{&kRow, "ARRAYDATASTORE", 8424, 9, true, StoreTexts};

}  // namespace

// There is no part yet, so index -1 asks the dialog to create one.
void ArrayDataStoreCreate(WINDOW win, int) { ArrayDataStoreDialog(win, -1); }
void ArrayDataStoreLayout(WINDOW win, int i) { ModuleLayout(win, kRow, i); }
void ArrayDataStoreOutline(WINDOW win, int i) { ModuleOutline(win, kRow, i); }
int ArrayDataStoreHitTest(WINDOW win, int i, PNT p) { return ModuleHitTest(win, kRow, i, p); }
int ArrayDataStoreDialog(WINDOW win, int i) { return ArrayDataDialog(win, i, kData); }
void ArrayDataStoreDraw(WINDOW win, int i, const RCT* clip) { ArrayDataDraw(win, i, clip, kData); }

// Actions run in a fixed order (set data, accumulate, fill, erase, read, write), so several edges
// in one pass act in that order. The shape outputs are then refreshed from the array as it stands
// afterwards.
void ArrayDataStorePropagate(WINDOW win, Part* parts, int count, int i) {
  bool rose[9], high[9], driven[9], report = false;
  // direction picks gate or strobe mode for the Set Data input. Per input pin, this fills rose
  // (edge), high and driven; report may already come back set.
  const bool store = ArrayDataTriggered(win, parts, i, kData, parts[i].direction != 0, rose, high, driven, &report);
  Part& p = parts[i];
  const double id = p.arraySlots[0];
  if (store) {
    // term[1] holds the position(s), term[0] the value(s).
    ArrayStoreValues(id, p.term[1].value, p.term[0].value, ARRAY_STORE_DATA, 0);
    report = true;
  }
  // Accumulate acts only on a rising edge of pin 3 while the data pin 0 is driven.
  if (rose[3] && driven[0]) {
    ArrayStoreValues(id, p.term[1].value, p.term[0].value, ARRAY_STORE_MINIMUM, 0);
    report = true;
  }
  // Fill acts only when the Fill Value pin 4 is driven, so an unconnected value never fills the
  // array.
  if (rose[5] && driven[4]) {
    ArrayDataStoreCopyOp(parts, i, parts[i].term[4].value);
    report = true;
  }
  if (rose[6]) {
    ArrayClear(id);
    // Puts the array id on the output terminal again after the erase.
    parts[i].term[9].value = parts[i].arraySlots[0];
    report = true;
  }
  // Without a file name, Read and Write edges are ignored, matching the "n/a" labels.
  if (rose[7] && parts[i].name[0]) {
    ArrayFileReadIntoPart(parts, i);
    report = true;
  }
  // A failed write is reported to the user. It does not set report, because the array and outputs
  // are unchanged.
  if (rose[8] && parts[i].name[0] && !ArrayFileWriteFromPart(parts, i, -1))
    ArraySaveFailed(parts[i].name);
  Part& q = parts[i];
  uint16_t np = 0, nd = 0;
  uint32_t sizes[32] = {};
  // Layout is parameters, dimensions, then up to six ranges, with zeros where there is no array.
  // For example, 2 parameters over a 3 by 4 array give 2, 2, 3, 4, 0, 0, 0, 0.
  double held[8] = {};
  if (ArrayGetShape(q.arraySlots[0], &np, &nd, sizes, 32)) {
    held[0] = np;
    held[1] = nd;
    for (int k = 0; k < 6 && k < nd; ++k) held[2 + k] = sizes[k];
  }
  for (int k = 0; k < 8; ++k) {
    q.held[10 + k] = held[k];
    // An output only changes, and asks for a report, when its value differs from the new shape
    // value.
    if (q.term[10 + k].value != held[k] || std::isnan(q.term[10 + k].value)) {
      q.term[10 + k].value = held[k];
      report = true;
    }
  }
  // Downstream parts are settled only when a step above reported and the outputs really changed.
  if (report && OutputsChanged(parts, i)) SettleAfterChange(win, parts, count, i);
}

const PartClass& ArrayDataStoreClass() {
  // Built once on first use; every call returns the same object.
  static const PartClass c = [] {
    PartClass k = ModuleClass(kRow, ArrayDataStoreDraw, ArrayDataStoreLayout, ArrayDataStoreDialog,
                              ArrayDataStoreOutline, ArrayDataStoreCreate, ArrayDataStoreHitTest,
                              ArrayDataStorePropagate);
    k.ResetInit = nullptr;  // the stored array stays across resets
    // Evaluation as a source goes through the propagate routine above.
    k.sourceEval = SourceEval::Propagate;
    return k;
  }();
  return c;
}
