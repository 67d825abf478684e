// What the fitting modules share: the shape of their rows, the degree lists
// of their dialogs, the clamps of OK and the resource they all follow.
#pragma once

#include "parts/arraymath/module_frame.h"

// "1" .. "30": entry k stands for degree k + 1.
extern const char* const kFitDegrees[30];

// OK's clamps: a degree into 1 .. 15 or 1 .. 30, a type not below 0.
void FitClampDegree15(ModuleWorking& w);
void FitClampDegree30(ModuleWorking& w);
void FitClampType(ModuleWorking& w);

// The dialog row of a fitting part: OK writes the key and stores the value,
// without erasing or drawing (the rebuild after it redraws).
constexpr ModuleDialogRow FitDialogRow(int32_t resource, const ModuleControl* control,
                                       void (*fix)(ModuleWorking&)) {
  return ModuleDialogRow{.resource = resource, .controls = control, .controlCount = 1, .erase = false,
                         .redraw = false, .fix = fix};
}

// The row of a fitting part: margins 1, 11, 1, 11 around the body, the
// body coloured by the value of fillPin, two title lines, one parameter
// (`choice`) edited by list 20, the placing cursor while it is placed.
constexpr ModuleRow FitRow(int type, const char* name, const ModulePin* pins, int pinCount, RCT body,
                           const ModuleText* texts, int fillPin, const ModuleParam* param,
                           ModuleDialogRow dialog) {
  return ModuleRow{.type = type, .name = name, .pins = pins, .pinCount = pinCount, .body = body,
                   .marginTop = 1, .marginLeft = 1, .marginRight = 11, .texts = texts, .textCount = 2,
                   .fill = FillFrom::ValueOfPin, .fillPin = fillPin, .params = param, .paramCount = 1,
                   .dialog = dialog, .placeCursor = CURSOR_PLACE};
}

// Fitting dialog resources: a label 10 and a list 20.
#define VX_FIT_DIALOG(rid, title, label)                                                     \
  XVT_RES_WINDOW(rid, title, Text(10, label), ListButton(20).W(120), DefButton(1, "OK"),     \
                 Button(2, "Cancel"), Button(3, "Delete"))
