// The part module frame shared by the array math parts and the file,
// network and sound parts after them: a type is one `ModuleRow` (body,
// terminals, titles, parameters with their settings keys, dialog controls,
// operation) plus whatever functions it does differently. The frame gives
// every slot: create, layout, draw, outline, hit test, the settings dialog
// and, for a single-operation part, its propagation.
//
// A module file writes its row and one line
//   VX_MODULE_SLOTS(ArrayFoo, kArrayFooRow)
// which defines ArrayFooCreate, ArrayFooLayout, ArrayFooDraw,
// ArrayFooOutline, ArrayFooHitTest, ArrayFooDialog, ArrayFooDialogHandler
// and ArrayFooClass (its class record). The type
// writes ArrayFooPropagate itself, or takes the frame's with
// VX_MODULE_OP_PROPAGATE(ArrayFoo, kArrayFooRow) when the row names an
// operation.
#pragma once

#include <cstdint>

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

// A field of the part record that a parameter, title or dialog control uses.
enum class ModuleField : uint8_t {
  None, Choice, Choice2, Setting, Setting2, Multiplier, Direction, Doubles, Shorts
};
struct ModuleFieldRef {
  ModuleField field = ModuleField::None;
  int index = 0;  // entry of `doubles` or `shorts`
};
double ModuleFieldGet(const Part& p, ModuleFieldRef f);
// Integer fields take the value truncated toward zero.
void ModuleFieldSet(Part& p, ModuleFieldRef f, double v);

// How a terminal is drawn: the output terminal (lit while the part has a
// value), or a plain oval in the terminal colour.
enum class PinLook : uint8_t { Terminal, Oval };
// Where a pin's label goes, on the baseline of the pin's bottom edge: left
// end `gap` right of the pin, right end `gap` left of it, left end `gap`
// inside the body's left edge, right end `gap` inside its right edge.
enum class LabelAt : uint8_t { None, RightOfPin, LeftOfPin, BodyLeft, BodyRight };

struct ModulePin {
  int dx = 0, dy = 0;  // centre of the 10 x 10 pin rectangle, from point 0
  bool input = false;
  PinLook look = PinLook::Terminal;
  const char* label = nullptr;
  LabelAt at = LabelAt::None;
  int gap = 4;
};

// The colour that fills the body while the part has a value.
enum class FillFrom : uint8_t {
  ArrayOfPin,   // ArrayColor of the pin's current value
  ArraySlot0,   // ArrayColor of array slot 0
  ValueOfPin,   // ValueToColor of the pin's current value
  HeldOfPin,    // ValueToColor of the pin's held value
  Fixed,        // the row's colour
};

enum class TextAlign : uint8_t { Left, Centre, Right };
// A title text at (dx, dy) from point 0 (baseline; the left end, the centre
// or the right end as aligned). With `choices` the text is the entry the
// field selects (none when out of range); a text holding "%d" shows the
// field's value.
struct ModuleText {
  int dx = 0, dy = 0;
  TextAlign align = TextAlign::Left;
  const char* text = nullptr;
  ModuleFieldRef field{};
  const char* const* choices = nullptr;
  int choiceCount = 0;
};

// A per-type parameter: read from its settings key (or set to the default
// without one) when a part is created, written back when the dialog's OK
// saves the defaults.
struct ModuleParam {
  ModuleFieldRef field{};
  const char* key = nullptr;
  double def = 0.0;
  bool isFloat = false;
};

enum class ModuleCtl : uint8_t {
  Radio,      // radio buttons id, id + 1, ... (count entries)
  List,       // a drop-down list filled with the entries
  EditInt,    // an edit field holding a decimal integer ("%d")
  EditFloat,  // an edit field holding a number (format, "%f" when none)
  Check,      // a check box: the parameter 1 when checked, else 0
  EditText,   // an edit field holding text `param` (0 the name text, 1 the second text);
              // with a separator in `format`, field `base` of the text split at its
              // first separator (without one: field 0 empty, field 1 the text)
  PickFile,   // a "..." button: the file picker fills text `param` and edit field `base`
              // (count 1: a save dialog, 2: a folder picker)
};
// A dialog control editing the working value of parameter `param` (-1:
// edits nothing).
struct ModuleControl {
  ModuleCtl kind = ModuleCtl::List;
  int id = 0;
  int param = -1;
  const char* const* items = nullptr;
  int count = 0;
  const char* format = nullptr;
  int base = 0;  // list entry k stands for the value k + base
};

// Working values of a dialog, one per parameter of the row.
inline constexpr int MODULE_MAX_PARAMS = 8;
struct ModuleWorking {
  double v[MODULE_MAX_PARAMS] = {};
  char text[2][PART_TEXT_SIZE] = {};  // the name text and the second text
};

struct ModuleDialogRow {
  int32_t resource = 0;
  int ok = 1, cancel = 2, del = 3;
  const ModuleControl* controls = nullptr;
  int controlCount = 0;
  bool deleteAlways = false;    // else shown for an existing part only
  bool writeSettings = true;    // OK writes the keyed parameters back and saves
  bool erase = true;            // OK erases the part before storing
  bool store = true;            // OK stores the working values in the part
  bool redraw = true;           // OK draws the part again
  // OK's clamps of the working values, before anything is written.
  void (*fix)(ModuleWorking& w) = nullptr;
  // After create (id 0) and every control event (its id): enabling or
  // refilling controls. Texts it sets are not read back as edits.
  void (*refresh)(WINDOW dlg, const ModuleWorking& w, int id) = nullptr;
  // After OK has stored the values in an existing part.
  void (*afterOk)(WINDOW win, int i) = nullptr;
  // Before the dialog opens, with its working values (i = -1: a new part).
  void (*start)(WINDOW win, int i, ModuleWorking& w) = nullptr;
  // On OK, new part or not, after fix.
  void (*accepted)(const ModuleWorking& w) = nullptr;
};

// A single-operation part: the inputs read in order, the output, and the
// operation writing its result into array slot 0.
struct ModuleOp {
  const int* inputs = nullptr;
  int inputCount = 0;
  int output = 0;
  bool stopAtMissing = false;  // an input without a value ends the reading
  bool (*run)(Part* parts, int i, const double* in) = nullptr;
};

struct ModuleRow {
  int type = 0;
  const char* name = "";  // display name: the name text of a new part
  const ModulePin* pins = nullptr;
  int pinCount = 0;
  int inputCount = 0;       // written at create
  bool layoutWritesTerminalCount = false;
  RCT body{};               // offsets of the body rectangle from point 0
  int marginTop = 11, marginBottom = 11, marginLeft = 1, marginRight = 1;
  const ModuleText* texts = nullptr;
  int textCount = 0;
  FillFrom fill = FillFrom::ArrayOfPin;
  int fillPin = 0;
  COLOR fillColor = 0;
  const ModuleParam* params = nullptr;
  int paramCount = 0;
  ModuleDialogRow dialog{};
  ModuleOp op{};
  bool alwaysPlace = false;  // the named creator places whatever its flag says
  CURSOR placeCursor = 0;    // cursor set while placing, 0 = unchanged
  // Further drawing after the titles (texts that depend on arrays).
  void (*drawExtra)(WINDOW win, const Part& p, int x, int y) = nullptr;
  PartTickFn tick = nullptr;  // time-driven types
  bool nameLabel = true;       // false: the name text is shown inside the body
  int corner = 21;             // corner size of the body's round rectangle
  // The body's fill of a part that has a value, when the type decides it.
  COLOR (*fillOf)(const Part& p, int fillPin) = nullptr;
  // The named creator's last step before placing.
  void (*created)(Part& p) = nullptr;
  const char* text2 = nullptr; // second text of a new part
  bool dialogCreates = false;  // the palette makes a part through the dialog
};

// The frame's slots for one row.
int ModuleCreateNamed(WINDOW win, const ModuleRow& row, const char* name, short place);
void ModuleCreate(WINDOW win, const ModuleRow& row);
void ModuleLayout(WINDOW win, const ModuleRow& row, int i);
void ModuleDraw(WINDOW win, const ModuleRow& row, int i, const RCT* clip);
void ModuleOutline(WINDOW win, const ModuleRow& row, int i);
int ModuleHitTest(WINDOW win, const ModuleRow& row, int i, PNT where);
// The settings dialog; i = -1 creates a part through the named creator on
// OK. Nonzero unless cancelled.
int ModuleDialog(WINDOW win, const ModuleRow& row, int i, EVENT_HANDLER handler);
int32_t ModuleDialogHandler(WINDOW dlg, EVENT* ev);
// The events every module dialog treats alike: an update clears it, closing
// and Escape give `cancel`, Enter gives `ok`. Returns the id that ends the
// dialog, 0 for every other event.
int ModuleDialogEnding(WINDOW dlg, const EVENT* ev, int ok, int cancel);
// With a nonzero end: stores it as the result and closes the dialog.
void ModuleDialogEnd(WINDOW dlg, int* result, int end);
// Propagate of a single-operation part (the row's op).
void ModuleOpPropagate(WINDOW win, Part* parts, int count, int i, const ModuleRow& row);
// The common tail of a Propagate whose outputs changed (or any change when
// `changed`): invalidate with a window, mark the readers, settle.
void ModuleReport(WINDOW win, Part* parts, int count, int i, bool changed);

// The reset visit of every module: a part that holds no value after the
// reset frees its arrays.
void ModuleResetInit(Part* parts, int i);

// The class record of a row: the frame's slots, the palette button and the
// menu command from the component catalog (or `button` when given), and
// the reset visit.
PartClass ModuleClass(const ModuleRow& row, PartDrawFn draw, PartLayoutFn layout, PartDialogFn dialog,
                      PartOutlineFn outline, PartCreateFn create, PartHitTestFn hitTest,
                      PartPropagateFn propagate, uint32_t button = 0);

// Text helpers for drawExtra.
void ModuleDrawText(WINDOW win, int x, int baseline, TextAlign align, const char* text);

#define VX_MODULE_SLOTS_BUTTON(stem, row, button)                                                   \
  void stem##Propagate(WINDOW win, Part* parts, int count, int i);                                  \
  void stem##Create(WINDOW win, int) { ModuleCreate(win, row); }                                    \
  void stem##Layout(WINDOW win, int i) { ModuleLayout(win, row, i); }                               \
  void stem##Draw(WINDOW win, int i, const RCT* clip) { ModuleDraw(win, row, i, clip); }            \
  void stem##Outline(WINDOW win, int i) { ModuleOutline(win, row, i); }                             \
  int stem##HitTest(WINDOW win, int i, PNT p) { return ModuleHitTest(win, row, i, p); }             \
  int32_t stem##DialogHandler(WINDOW dlg, EVENT* ev) { return ModuleDialogHandler(dlg, ev); }       \
  int stem##Dialog(WINDOW win, int i) { return ModuleDialog(win, row, i, stem##DialogHandler); }    \
  const PartClass& stem##Class() {                                                                  \
    static const PartClass c = ModuleClass(row, stem##Draw, stem##Layout, stem##Dialog,             \
                                           stem##Outline, stem##Create, stem##HitTest,              \
                                           stem##Propagate, button);                                \
    return c;                                                                                       \
  }
#define VX_MODULE_SLOTS(stem, row) VX_MODULE_SLOTS_BUTTON(stem, row, 0)

#define VX_MODULE_OP_PROPAGATE(stem, row)                                  \
  void stem##Propagate(WINDOW win, Part* parts, int count, int i) {        \
    ModuleOpPropagate(win, parts, count, i, row);                          \
  }
