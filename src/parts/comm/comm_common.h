// What the network, serial, MIDI and sound parts share beyond the module
// frame: dialogs with text fields (the part's name text and second text, or
// tab-separated fields of them), the folders their files live in, texts cut
// to a width, and the one report of a missing device.
#pragma once

#include <string>

#include "parts/arraymath/module_frame.h"

// A text edit of a dialog: the part's name text (second = false) or second
// text, whole (field -1) or tab-separated field k of it.
struct CommTextField {
  int id = 0;
  bool second = false;
  int field = -1;
  int limit = 512;
};

inline constexpr int COMM_MAX_TEXTS = 6;

// The working state of the open dialog beside the frame's numeric values.
struct CommDialogState {
  const CommTextField* fields = nullptr;
  int count = 0;
  std::string texts[COMM_MAX_TEXTS];
  int focus = 0;  // edit given the focus with its text selected, 0 none
  // Buttons of the type's own (everything the frame does not know).
  void (*button)(WINDOW dlg, int id) = nullptr;
  bool ok = false;
};
CommDialogState& CommDialog();

// The working texts of part i (empty for -1) into the dialog state.
void CommLoadTexts(WINDOW win, int i);
// The working texts written into the part's texts (the fields joined by
// tabs, every field of a text given).
void CommStoreTexts(Part& p);
// Runs the frame's dialog with the text fields: how it ended (the frame has
// done Delete). After OK on a new part, the new part is the last one.
enum CommDialogEnd { COMM_CANCEL = 0, COMM_OK = 1, COMM_DELETE = 2 };
int CommRunDialog(WINDOW win, const ModuleRow& row, int i);
int32_t CommDialogHandler(WINDOW dlg, EVENT* ev);
// The frame's afterOk of the rows with text fields.
void CommAfterOk(WINDOW win, int i);

// Reads the driver of an edge input into the pin: false when it has none;
// else the new level and whether the stored one was high (above 2.0).
bool CommReadEdge(Part* parts, int i, int pin, bool* wasHigh, bool* isHigh);

// Splits text at tabs into fields (runs of tabs count once, tabs at the
// start are skipped, missing fields are empty).
int CommSplitFields(const char* text, std::string* fields, int count);

// Draws text with its left end at x, cut to its longest beginning narrower
// than width pixels.
void CommDrawCut(WINDOW win, int x, int baseline, const char* text, int width);

// The frame's slots without Dialog, DialogHandler and Propagate, which the
// type writes; release (may be null) frees what a part holds outside its
// record.
#define VX_COMM_SLOTS(stem, row, release)                                                        \
  void stem##Create(WINDOW win, int) { ModuleCreate(win, row); }                                 \
  void stem##Layout(WINDOW win, int i) { ModuleLayout(win, row, i); }                            \
  void stem##Draw(WINDOW win, int i, const RCT* clip) { ModuleDraw(win, row, i, clip); }         \
  void stem##Outline(WINDOW win, int i) { ModuleOutline(win, row, i); }                          \
  int stem##HitTest(WINDOW win, int i, PNT p) { return ModuleHitTest(win, row, i, p); }          \
  const PartClass& stem##Class() {                                                               \
    static const PartClass c = [] {                                                              \
      PartClass k = ModuleClass(row, stem##Draw, stem##Layout, stem##Dialog, stem##Outline,      \
                                stem##Create, stem##HitTest, stem##Propagate);                   \
      k.Release = release;                                                                       \
      return k;                                                                                  \
    }();                                                                                         \
    return c;                                                                                    \
  }

// Body fills of the comm parts (a part without a value is drawn unused by
// the frame): the value on the fill pin, or the short-circuit colour while
// an output is shorted; the logic colour of the strobe (pin 0) while it is
// connected; the value on the fill pin while the strobe is connected.
COLOR CommShortedValueFill(const Part& p, int pin);
COLOR CommStrobeLogicFill(const Part& p, int pin);
COLOR CommStrobedValueFill(const Part& p, int pin);
