// The array part shell: everything the array construction parts share. A
// part type is one table row (its pins, body, fill, texts and dialog
// controls) plus its Propagate, which hands the inputs to its array
// operation and reports the result through ArrayShellReport. The shell
// creates, lays out, draws, outlines, hit-tests, runs the settings dialog
// and serves the digit-key pin count of every row alike.
#pragma once

#include <cstdint>

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

// The record field a setting or a pin count lives in.
enum class ShellField : uint8_t {
  None,
  Choice,
  Choice2,
  Short0,
  Short1,
  Short2,
  Direction,
  Inputs,   // the input count
  Outputs,  // the per-type integer (output count)
  Stabilizer,
  Setting,  // the doubles; RealEdit controls only
  Setting2,
  Text2,    // the second text; TextEdit controls only
};

int32_t ShellFieldGet(const Part& p, ShellField f);
void ShellFieldSet(Part& p, ShellField f, int32_t v);

enum class ShellCtlKind : uint8_t {
  Text,       // static text
  GroupBegin, // a frame around the controls up to GroupEnd (text: its title)
  GroupEnd,
  List,       // list button: items, or "format" of first .. first + count - 1
  Check,      // check box: field 0 or 1
  Radio,      // radio button: field = radioValue when checked
  LimitEdit,  // a whole number, "None" shown (and read) for no limit
  Edit,       // a whole number shown as "%d"
  RealEdit,   // a number shown as "%g" (Setting, Setting2)
  TextEdit,   // the second text (Text2)
  Button,     // a push button: the row's press hook
};

// One dialog control. A control bound to a field with a key reads its
// default from the key at create; `writeBack` says whether OK stores the
// value as the new default.
struct ShellControl {
  ShellCtlKind kind = ShellCtlKind::Text;
  int id = 0;
  const char* text = "";
  ShellField field = ShellField::None;
  const char* key = nullptr;
  int defaultValue = 0;
  bool writeBack = true;
  const char* const* items = nullptr;  // lists: fixed entries
  const int* values = nullptr;         // lists: field value of each entry (else index + first)
  int count = 0;                       // lists: number of entries
  int first = 0;                       // lists: value of entry 0
  const char* format = "%d";           // lists without items: text of each value
  int radioValue = 0;
  int bit = -1;  // check boxes: the field's bit the box stands for (-1: the whole field)
  int width = 0;
  double realDefault = 0.0;  // RealEdit
  // Lists whose entries change: their number and text of entry k.
  int (*dynamicCount)() = nullptr;
  const char* (*dynamicItem)(int k) = nullptr;
};

// Rectangles and pin corners written as the drawings give them.
constexpr RCT ShellRect(int left, int top, int right, int bottom) { return RCT{top, left, bottom, right}; }
constexpr PNT ShellCorner(int left, int top) { return PNT{top, left}; }

// Geometry of one part relative to its point: body and pin rectangles.
struct ShellGeometry {
  RCT body{};
  int pins = 0;
  RCT pin[MAX_TERMINALS]{};
};

// How the body is filled while the part has a value.
enum class ShellFill : uint8_t {
  Slot0,       // ArrayColor of array slot 0
  PinArray,    // ArrayColor of fillPin's value
  PinValue,    // ValueToColor of fillPin's value
  Fixed,       // fixedColor
};

struct ArrayShellRow;
// What a dialog edits: one whole number and one real per control, and the
// second text.
struct ShellDialogValues {
  int32_t values[32] = {};
  double reals[32] = {};
  char text[PART_TEXT_SIZE] = {};
  char name[PART_TEXT_SIZE] = {};  // the name text, stored only by a row's dialogStore
  int32_t own[16] = {};            // for the row's hooks
};
using ShellTextsFn = void (*)(WINDOW win, Part* parts, int i, const ShellGeometry& g, int x, int y);

struct ArrayShellRow {
  int type = 0;
  const char* name = "";  // display and default name
  // Pins: `fixedPins` first (bit k of fixedInputs set: pin k is an input),
  // then `ShellFieldGet(p, countField) * countScale` counted pins (or
  // countFn's number), inputs when countedInputs.
  int fixedPins = 0;
  uint32_t fixedInputs = 0;
  ShellField countField = ShellField::None;
  int countScale = 1;
  int (*countFn)(const Part& p) = nullptr;
  bool countedInputs = true;
  // Geometry: the fixed body and 10 x 10 pins by their top-left corners, or
  // a function for the types whose size follows a count.
  RCT body{};
  const PNT* pinCorners = nullptr;  // v = top, h = left
  void (*geometry)(const Part& p, ShellGeometry* g) = nullptr;
  uint64_t arrayPins = 0;  // drawn with DrawOutputTerminal; the rest are plain ovals
  ShellFill fill = ShellFill::Slot0;
  int fillPin = 0;
  COLOR fixedColor = 0;
  ShellTextsFn texts = nullptr;
  // Dialog: its resource (0: 91000 + type) is made from the controls.
  int32_t resource = 0;
  const char* title = "";
  int okId = 1, cancelId = 2, deleteId = 3;
  bool keys = false;  // Enter acts as OK, Escape as Cancel
  const ShellControl* controls = nullptr;
  int controlCount = 0;
  // After each change in the dialog (enabling); after OK stored the values.
  void (*dialogRefresh)(WINDOW dlg, const int32_t values[]) = nullptr;
  void (*afterOk)(WINDOW win, Part* parts, int i) = nullptr;
  // Fields the controls do not map one to one: read into the dialog's values
  // when it opens (from the defaults for a part still to be made), stored
  // back on OK after the controls' own fields.
  void (*dialogLoad)(const Part& p, ShellDialogValues& v) = nullptr;
  void (*dialogStore)(Part& p, const ShellDialogValues& v) = nullptr;
  // A push button of the dialog was pressed.
  void (*press)(WINDOW dlg, int id, ShellDialogValues& v) = nullptr;
  // Digit-key pin count: the lowest digit taken (0: the type has no hook).
  int pinHookMin = 0;
  // Fields set at create whatever the settings say.
  void (*initFields)(Part& p) = nullptr;
  // Evaluated with the sources; reset hook.
  bool source = false;
  PartResetInitFn resetInit = nullptr;
  // Types whose body says what they are draw no name label under it.
  bool nameLabel = true;
};

// Slot functions over a row. The dialog for index -1 makes the part on OK
// (the palette opens it before the part exists) and hides Delete.
int ArrayShellCreate(WINDOW win, const ArrayShellRow& row, bool placing);
void ArrayShellLayout(WINDOW win, const ArrayShellRow& row, int i);
void ArrayShellDraw(WINDOW win, const ArrayShellRow& row, int i, const RCT* clip);
void ArrayShellOutline(WINDOW win, const ArrayShellRow& row, int i);
int ArrayShellHitTest(WINDOW win, const ArrayShellRow& row, int i, PNT p);
int ArrayShellDialog(WINDOW win, const ArrayShellRow& row, int i);
int32_t ArrayShellResource(const ArrayShellRow& row);
bool ArrayShellSetPinCount(WINDOW win, const ArrayShellRow& row, int i, int n);

// Terminal count of a part of the row, and its pins flagged (inputs with
// current value 0.0, outputs with held value 0.0 when `zero`).
int ArrayShellTerminalCount(const ArrayShellRow& row, const Part& p);
void ArrayShellFlagPins(const ArrayShellRow& row, Part& p, bool zero);
void ArrayShellGeometryOf(const ArrayShellRow& row, const Part& p, ShellGeometry* g);

// Propagation. Reads `pins` in order, stopping at the first without a
// value; true when all had one.
bool ArrayShellReadInputs(Part* parts, int i, const int* pins, int n);
// Reads pins first .. first + n - 1 into values (all of them, even after
// one without a value). *any (when given) tells whether any had a value;
// the result whether all had.
bool ArrayShellReadPins(Part* parts, int i, int first, int n, double values[], bool* any = nullptr);
// A pin's value, or `otherwise` when it has none.
double ArrayShellInputOr(Part* parts, int i, int pin, double otherwise);
// Stores the result of an operation on pin out (slot 0's id, or NOVALUE on
// failure) and reports it.
void ArrayShellFinish(WINDOW win, Part* parts, int count, int i, int out, bool ok);
// Reports the outputs (pin out, or every output when out < 0) and settles
// when they changed. A new array id counts as a change even when the
// contents are the same, so readers never keep an id that is gone.
void ArrayShellReport(WINDOW win, Part* parts, int count, int i, int out, const double before[]);
// Plain-number outputs 1 .. n from out (NOVALUE for all when !ok), reported.
void ArrayShellFinishValues(WINDOW win, Part* parts, int count, int i, bool ok, const double out[], int n);
// The usual Propagate: required input pins, then op, result on pin out.
using ArrayShellOp = bool (*)(Part* parts, int i);
void ArrayShellPropagate(WINDOW win, Part* parts, int count, int i, const int* pins, int n, int out,
                         ArrayShellOp op);

// Drawing helpers for the rows' texts.
void ShellText(WINDOW win, int x, int baseline, const char* text);
void ShellTextCentred(WINDOW win, int x, int baseline, const char* text);
void ShellTextEndingAt(WINDOW win, int x, int baseline, const char* text);
// "%d" of k - first beside each pin from `from` on: right of it (at its
// bottom) or ending 4 px left of it.
void ShellPinNumbers(WINDOW win, const ShellGeometry& g, int from, int first, bool rightOfPin);

// Output above, a number input left and an array input below: the corners
// of Ravel, Repeat, Shuffle and Array Parameter.
extern const PNT kShellOutLeftBelow[3];

// Pin layouts the rows share: n pins 16 px apart in a column (left side
// given; pin k's top at -8(n-1) + 16k + dy), or 32 px apart in a row centred
// on the point (top side given).
void ShellColumn(ShellGeometry* g, int firstPin, int n, int left, int dy);
void ShellRow(ShellGeometry* g, int firstPin, int n, int top);
void ShellPin(ShellGeometry* g, int pin, int left, int top);
// The stacked shapes: pin 0 above (an output) and n inputs left of the body,
// or pin 0 below (an input) and n outputs right of it.
void ShellInputColumn(ShellGeometry* g, int n);
void ShellOutputColumn(ShellGeometry* g, int n);

// A dialog refresh that needs the reals or the text as well.
ShellDialogValues* ShellDialogOf(WINDOW dlg);

// A pin value as a whole number, truncated toward zero (NaN gives 0).
int ShellWhole(double v);

// A class record for the row's slot wrappers; button and menu command from
// the component catalog. Registers the row's dialog resource.
PartClass ArrayShellClass(const ArrayShellRow& row, PartCreateFn create, PartLayoutFn layout, PartDrawFn draw,
                          PartOutlineFn outline, PartHitTestFn hit, PartDialogFn dialog,
                          PartPropagateFn propagate);

// Defines stem##Create, Layout, Draw, Outline, Dialog, HitTest for `row`,
// and stem##Class() giving the type's record (with stem##Propagate).
#define VX_ARRAY_SHELL_SLOTS(stem, row)                                                       \
  void stem##Create(WINDOW win, int) { ArrayShellCreate(win, row, true); }                     \
  void stem##Layout(WINDOW win, int i) { ArrayShellLayout(win, row, i); }                      \
  void stem##Draw(WINDOW win, int i, const RCT* clip) { ArrayShellDraw(win, row, i, clip); }   \
  void stem##Outline(WINDOW win, int i) { ArrayShellOutline(win, row, i); }                    \
  int stem##HitTest(WINDOW win, int i, PNT p) { return ArrayShellHitTest(win, row, i, p); }    \
  int stem##Dialog(WINDOW win, int i) { return ArrayShellDialog(win, row, i); }                \
  const PartClass* stem##Class() {                                                             \
    static const PartClass c = ArrayShellClass(row, stem##Create, stem##Layout, stem##Draw, \
                                               stem##Outline, stem##HitTest, stem##Dialog,      \
                                               stem##Propagate);                               \
    return &c;                                                                                 \
  }
// The digit-key hook of a row, named as the type names it.
#define VX_ARRAY_SHELL_PIN_HOOK(name, row) \
  bool name(WINDOW win, int i, int n) { return ArrayShellSetPinCount(win, row, i, n); }
