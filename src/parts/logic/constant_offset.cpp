/*
 * The Constant Offset part outputs its input plus its own setting. Every method hands the fixed
 * row kRow to the shared InputDial code, which does the drawing, the layout, the dial, the dialog
 * and the propagation for this part. The row carries the dialog, the settings keys, the add
 * function, Apply and ValueText. ConstantOffsetClassInit builds the class record once. It also
 * stores ConstantOffsetStepTurns in the run-mode hooks, and does so on every call.
 */
#include "parts/logic/constant_offset.h"

#include "core/run_mode.h"
#include "parts/control/constant.h"
#include "parts/control/input_dial.h"
#include "parts/logic/function_table.h"
#include "support/dialog_common.h"

namespace {

constexpr int kDialogId = 6742;

// The radio ids run Top 51, Bottom 52, Left 53, Right 54, while the buttons appear in the order
// Top, Left, Bottom, Right.
XVT_RES_WINDOW(kDialogId, "Constant Offset Settings", Text(10, "Upper Label:"), Edit(INPUT_DIAL_UPPER),
               Text(21, "Value:"), Edit(INPUT_DIAL_VALUE), Text(30, "Lower Label:"), Edit(INPUT_DIAL_LOWER),
               Check(INPUT_DIAL_DIAL, "Adjustable Dial"), Text(INPUT_DIAL_TURN_TEXT, "Turn = 1"),
               HScroll(INPUT_DIAL_TURN_BAR), GroupBegin(50, "Input Terminal Location"), Radio(51, "Top").NewGroup(),
               Radio(53, "Left"), Radio(52, "Bottom"), Radio(54, "Right"), GroupEnd(), DefButton(INPUT_DIAL_OK, "OK"),
               Button(INPUT_DIAL_CANCEL, "Cancel"), Button(INPUT_DIAL_DELETE, "Delete"));

// The value the part passes on: an input of 3 with a setting of 2 gives 5.
double Apply(const Part& p, double x) { return x + p.setting; }

// Formats the setting itself, not the output, as the text shown on the part.
void ValueText(WINDOW win, const Part& p, char* out, int size) { DialValueText(win, p.setting, true, out, size); }

// The settings keys, the add function and the two callbacks above, read by every InputDial call
// made for this part type.
const InputDialRow kRow{OFFSET_TYPE,
                        "Constant Offset",
                        kDialogId,
                        "OFFSET_SETTING",
                        "OFFSET_DIRECTION",
                        "OFFSET_ADJUSTABLE",
                        "OFFSET_EACH_TURN",
                        nullptr,
                        FUNCTION_ADD,
                        FUNCTION_ADD,
                        Apply,
                        ValueText,
                        true,
                        true};

}  // namespace

void ConstantOffsetCreate(WINDOW win, int variant) { InputDialCreate(kRow, win, variant); }
void ConstantOffsetLayout(WINDOW win, int i) { InputDialLayout(kRow, win, i); }
void ConstantOffsetDraw(WINDOW win, int i, const RCT* clip) { InputDialDraw(kRow, win, i, clip); }
void ConstantOffsetOutline(WINDOW win, int i) { InputDialOutline(kRow, win, i); }
int ConstantOffsetHitTest(WINDOW win, int i, PNT pt) { return InputDialHitTest(kRow, win, i, pt); }
void ConstantOffsetMouse(WINDOW win, int i, PNT pt) { InputDialMouse(kRow, win, i, pt); }
// Unlike the other wrappers, this one passes no row to the shared code.
void ConstantOffsetStepTurns(WINDOW win, Part* parts, int i, int hitCode) {
  InputDialStepTurns(win, parts, i, hitCode);
}
void ConstantOffsetPropagate(WINDOW win, Part* parts, int count, int i) {
  InputDialPropagate(kRow, win, parts, count, i);
}
// The zero and point arguments are not used; the description depends only on the part.
void ConstantOffsetDescribe(WINDOW win, int i, int, PNT, char* text, int size) {
  InputDialDescribe(kRow, win, i, text, size);
}
int ConstantOffsetDialog(WINDOW win, int i) { return InputDialDialog(kRow, win, i); }

const PartClass* ConstantOffsetClassInit() {
  // The lambda runs only on the first call, so every caller shares the same class record.
  static PartClass c = [] {
    PartClass r;
    r.Draw = ConstantOffsetDraw;
    r.Layout = ConstantOffsetLayout;
    r.Dialog = ConstantOffsetDialog;
    r.Outline = ConstantOffsetOutline;
    r.Create = ConstantOffsetCreate;
    r.HitTest = ConstantOffsetHitTest;
    r.Propagate = ConstantOffsetPropagate;
    r.Describe = ConstantOffsetDescribe;
    r.Mouse = ConstantOffsetMouse;
    // These are class flags: the part connects, acts as a source and takes mouse input while the
    // circuit runs.
    r.Connects = 1;
    r.Source = 1;
    r.Interactive = 1;
    r.ClassRecord = 1;
    r.button = 589;
    r.commands[0] = 403;
    r.commands[1] = 1202;
    r.commands[2] = 1203;
    return r;
  }();
  // This runs on every call, not only the first, so the run-mode hook is always pointed at this
  // part's step function.
  RunModeHooksGet().ConstantOffsetStepTurns = ConstantOffsetStepTurns;
  return &c;
}
