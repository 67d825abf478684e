#include "parts/control/constant_factor.h"

#include <cstring>

#include "core/run_mode.h"
#include "parts/control/constant.h"
#include "parts/control/input_dial.h"
#include "parts/logic/function_table.h"
#include "parts/logic/part_common.h"
#include "support/dialog_common.h"
#include "support/part_symbols.h"

namespace {

XVT_RES_WINDOW(ATTENUATOR_DIALOG, "Constant Factor Settings", Text(10, "Upper Label:"), Edit(INPUT_DIAL_UPPER),
               Radio(INPUT_DIAL_MULTIPLY, "Multiply by").NewGroup(), Radio(INPUT_DIAL_DIVIDE, "Divide by"),
               Text(21, "Value:"), Edit(INPUT_DIAL_VALUE), Text(30, "Lower Label:"), Edit(INPUT_DIAL_LOWER),
               Check(INPUT_DIAL_DIAL, "Adjustable Dial"), Text(INPUT_DIAL_TURN_TEXT, "Turn = 1"),
               HScroll(INPUT_DIAL_TURN_BAR), GroupBegin(50, "Input Terminal Location"), Radio(51, "Top").NewGroup(),
               Radio(53, "Left"), Radio(52, "Bottom"), Radio(54, "Right"), GroupEnd(), DefButton(INPUT_DIAL_OK, "OK"),
               Button(INPUT_DIAL_CANCEL, "Cancel"), Button(INPUT_DIAL_DELETE, "Delete"));

double Apply(const Part& p, double x) {
  // Plain arithmetic: a zero factor divides to an infinity, as the user asked.
  return (p.choice & INPUT_DIAL_DIVIDE_BIT) ? x / p.setting : x * p.setting;
}

void ValueText(WINDOW win, const Part& p, char* out, int size) {
  ConstantFactorValueText(win, p.setting, (p.choice & INPUT_DIAL_DIVIDE_BIT) != 0, out, size);
}

const InputDialRow kRow{ATTENUATOR_TYPE,
                        "Constant Factor",
                        ATTENUATOR_DIALOG,
                        "ATTENUATOR_SETTING",
                        "ATTENUATOR_DIRECTION",
                        "ATTENUATOR_ADJUSTABLE",
                        "ATTENUATOR_EACH_TURN",
                        "ATTENUATOR_DIVIDE",
                        FUNCTION_MULTIPLY,
                        FUNCTION_DIVIDE,
                        Apply,
                        ValueText,
                        false,
                        false};

}  // namespace

void ConstantFactorValueText(WINDOW win, double v, bool divide, char* out, int size) {
  const bool fixed = (v > 0.001 && v < 1e8) || (v > -1e8 && v < -0.001) || v == 0.0;
  const char op = divide ? '/' : '*';
  char text[20];
  for (int n = 6; n >= 0; --n) {
    PartFormat(text, sizeof text, fixed ? "%c%.*f" : "%c%.*e", op, n, v);
    const int w = win ? xvt_dwin_get_text_width(win, text, -1) : 6 * static_cast<int>(std::strlen(text));
    if (w < 55) break;
  }
  PartFormat(out, size, "%s", text);
}

void ConstantFactorAddPart(WINDOW win, const char* name, const char* secondText, int dial) {
  InputDialAddPart(kRow, win, name, secondText, dial);
}
void ConstantFactorCreate(WINDOW win, int variant) { InputDialCreate(kRow, win, variant); }
void ConstantFactorLayout(WINDOW win, int i) { InputDialLayout(kRow, win, i); }
void ConstantFactorDraw(WINDOW win, int i, const RCT* clip) { InputDialDraw(kRow, win, i, clip); }
void ConstantFactorOutline(WINDOW win, int i) { InputDialOutline(kRow, win, i); }
int ConstantFactorHitTest(WINDOW win, int i, PNT pt) { return InputDialHitTest(kRow, win, i, pt); }
void ConstantFactorMouse(WINDOW win, int i, PNT pt) { InputDialMouse(kRow, win, i, pt); }
void ConstantFactorStepTurns(WINDOW win, Part* parts, int i, int hitCode) {
  InputDialStepTurns(win, parts, i, hitCode);
}
void ConstantFactorPropagate(WINDOW win, Part* parts, int count, int i) {
  InputDialPropagate(kRow, win, parts, count, i);
}
void ConstantFactorDescribe(WINDOW win, int i, int, PNT, char* text, int size) {
  InputDialDescribe(kRow, win, i, text, size);
}
int ConstantFactorDialog(WINDOW win, int i) { return InputDialDialog(kRow, win, i); }

const PartClass* ConstantFactorClassInit() {
  static PartClass c = [] {
    PartClass r;
    r.Draw = ConstantFactorDraw;
    r.Layout = ConstantFactorLayout;
    r.Dialog = ConstantFactorDialog;
    r.Outline = ConstantFactorOutline;
    r.Create = ConstantFactorCreate;
    r.HitTest = ConstantFactorHitTest;
    r.Propagate = ConstantFactorPropagate;
    r.Describe = ConstantFactorDescribe;
    r.Mouse = ConstantFactorMouse;
    r.Connects = 1;
    r.Source = 1;
    r.Interactive = 1;
    r.ClassRecord = 1;
    r.button = ATTENUATOR_BUTTON;
    r.commands[0] = 402;
    r.commands[1] = 424;
    r.commands[2] = 425;
    return r;
  }();
  RunModeHooksGet().ConstantFactorStepTurns = ConstantFactorStepTurns;
  return &c;
}
