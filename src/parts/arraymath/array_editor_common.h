// What the interactive array parts share: their edge inputs, the rule that
// says whether a part is in use, the body and frame they draw, the labels
// written downwards, the file name shown inside the body, and the tail of a
// Propagate that sends the part's one array.
#pragma once

#include <initializer_list>

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

namespace editor {

inline constexpr int kOk = 10, kCancel = 11, kDelete = 12;
inline constexpr int kRd = 1, kWrt = 2, kClr = 3;

// An edge input: the driver's value when connected and valued, else 0.0.
// Stores it as the pin's value; true when it rose through 2.0.
bool Rose(Part* parts, int i, int pin);
// An input read the same way, with `otherwise` in place of 0.0.
double InputOr(Part* parts, int i, int pin, double otherwise);
// RD reads the file, WRT writes it, CLR clears the array; true when the
// array changed.
bool FileEdges(Part* parts, int i, bool rd, bool wrt, bool clr);
// The tail of every send: value, readers marked, settled. Returns has-value.
int Send(WINDOW win, Part* parts, int count, int i);

// In use unless the output feeds nothing and neither RD nor WRT is wired.
bool EditorInUse(WINDOW win, int i);
// Pins, body and frame of a part with a chart: the output terminal at pin 0,
// ovals for the inputs, the body in the colour of the array (or unused /
// shorted), and the plot frame of half sizes (hw, hh) around (x, y).
void DrawBodyAndFrame(WINDOW win, const Part& p, bool inUse, std::initializer_list<int> ovals,
                      std::initializer_list<int> unlit, int x, int y, int hw, int hh, COLOR frame);
void DrawOutline(WINDOW win, const Part& p, const RCT& body, std::initializer_list<int> ovals,
                 std::initializer_list<int> unlit);
// RD, WRT and CLR written downwards beside pins 1 to 3.
void DrawDownwardsLabels(WINDOW win, const Part& p);
void DrawPinLabelDownwards(WINDOW win, const RCT& pin, const char* text);
// The name text less its extension, cut to width, inside the body's bottom.
void DrawNameInBody(WINDOW win, const Part& p, int width);
// 0 outside body, 1 inside body shrunk by inset, 2 on the frame.
int InsetHit(const RCT& body, PNT where, int inset);
// Pin rectangles of the output above (0, -hh - 45) and RD, WRT, CLR left.
void LayoutEditorPins(Part& p, int x, int y, int hw, int hh);

// The class record of an interactive array part.
PartClass MakeClass(int type, PartDrawFn draw, PartLayoutFn layout, PartDialogFn dialog, PartOutlineFn outline,
                    PartCreateFn create, PartHitTestFn hitTest, PartPropagateFn propagate, PartMouseFn mouse,
                    void (*describe)(WINDOW, int, PNT, char*, int));

// Pixels from doubles, truncated toward zero and saturated.
int Px(double v);
// Pen and brush of one colour, the brush solid or hollow.
void ChartTools(WINDOW win, int width, COLOR colour, bool solid);
void ChartLine(WINDOW win, PNT a, PNT b);

// A dialog's file name field (up to 255 characters); its number fields are
// read with DialogNumberField and DialogWholeNumberField.
void FieldName(WINDOW dlg, int id, char* name, int size);
// Runs part i's settings dialog (its record's result preset to Cancel);
// Delete deletes the part. True when it ended with OK and the part is there.
bool RunEditorDialog(WINDOW win, int i, int32_t resource, EVENT_HANDLER handler, void* record, const int* result);

}  // namespace editor
