// The frame every astronomy part shares: a rounded body around the part's
// point, terminals at fixed offsets, title lines and pin labels, and a
// settings dialog of one to three lists whose choices live in the part
// record and as the type's defaults. A part type is a table row plus its
// Propagate (and, where it shows more, an extra drawing step).
#pragma once

#include <cstdint>

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

// The record field a dialog list edits.
enum class AstroField : uint8_t { Choice, Choice2, Direction };

// A unit mark after a pin label: the angle unit of `angleField`, or the
// length unit ("(km)", "(mi)", "(AU)") of `choice`.
enum class AstroMark : uint8_t { None, Angle, Length };

struct AstroPinRow {
  int left, top;       // of the 10 x 10 pin rectangle, from the part's point
  bool input;
  const char* label;   // inputs: left end 4 right of the pin; outputs: ends 4 left of it
  AstroMark mark = AstroMark::None;
};

struct AstroListRow {
  int staticId;
  const char* staticText;
  int listId;
  const char* const* items;
  int itemCount;
  AstroField field;
  const char* key;  // the type's default, written back on OK
};

struct AstroPartRow {
  int type = 0;
  const char* paletteName = "";  // name of a part placed from the palette
  const char* dialogName = "";   // name of a part the dialog creates
  RCT body{};                    // hit rectangle, offsets from the point
  int pinCount = 0;
  int inputCount = 0;
  const AstroPinRow* pins = nullptr;
  const char* title1 = nullptr;
  int title1Baseline = 0;
  const char* title2 = nullptr;
  int title2Baseline = 0;
  bool nameLabel = false;        // the part's name label is drawn under the body
  int colorPin = -1;             // pin whose value colours the body; -1: fixedColor
  COLOR fixedColor = 0;
  AstroField angleField = AstroField::Choice2;  // where the angle unit lives (for the marks)
  int baseYearPin = -1;          // pin under whose label the base year shows
  int baseYearDy = 0;            // baseline offset below that label
  AstroField baseYearField = AstroField::Choice;
  int32_t resource = 0;
  const char* dialogTitle = "";
  int listCount = 0;
  AstroListRow lists[3] = {};
  // Extra texts drawn after the labels (planet names and the like).
  void (*drawExtra)(WINDOW win, const Part& p, int x, int y) = nullptr;
};

int32_t& AstroFieldOf(Part& p, AstroField f);
int32_t AstroFieldOf(const Part& p, AstroField f);

// The common create: appends the part with its name, point at the scroll
// origin plus (100, 150), list fields from their keys and the pins flagged;
// interactive puts the workspace in placing mode. Returns the part index,
// -1 without a workspace.
int AstroPartCreate(WINDOW win, const AstroPartRow& row, bool interactive);
void AstroPartLayout(WINDOW win, const AstroPartRow& row, int i);
void AstroPartDraw(WINDOW win, const AstroPartRow& row, int i, const RCT* clip);
void AstroPartOutline(WINDOW win, const AstroPartRow& row, int i);
int AstroPartHitTest(WINDOW win, const AstroPartRow& row, int i, PNT p);
// The settings dialog; i = -1 makes a new part with the dialog name on OK.
// Nonzero unless cancelled.
int AstroPartDialog(WINDOW win, const AstroPartRow& row, int i);

// Text helpers for drawExtra: left end at x, and ending at x.
void AstroDrawText(WINDOW win, int x, int baseline, const char* text);
void AstroDrawTextEndingAt(WINDOW win, int x, int baseline, const char* text);

// A class record with the frame's slots filled by the row's wrappers.
PartClass AstroPartClass(PartDrawFn draw, PartLayoutFn layout, PartDialogFn dialog, PartOutlineFn outline,
                         PartCreateFn create, PartHitTestFn hitTest, PartPropagateFn propagate, int type);

// Astronomy family registration (one line in the start-up list).
void RegisterAstronomyParts();

// The lists the astronomy dialogs share.
extern const char* const kAstroBaseYears[2];    // "4712 BC", "2000 AD"
extern const char* const kAstroAngleUnits[3];   // "Radians", "Degrees", "Grads"

// Defines a type's Create, Layout, Draw, Outline, Dialog and HitTest slots
// as the frame's, for the table row `row`.
#define VX_ASTRO_FRAME_SLOTS(stem, row)                                                      \
  VX_ASTRO_FRAME_SLOTS_NO_DIALOG(stem, row)                                                  \
  int stem##Dialog(WINDOW win, int i) { return AstroPartDialog(win, row, i); }
// The same without the Dialog slot, for a type with a dialog of its own.
#define VX_ASTRO_FRAME_SLOTS_NO_DIALOG(stem, row)                                            \
  void stem##Create(WINDOW win, int) { AstroPartCreate(win, row, true); }                    \
  void stem##Layout(WINDOW win, int i) { AstroPartLayout(win, row, i); }                     \
  void stem##Draw(WINDOW win, int i, const RCT* clip) { AstroPartDraw(win, row, i, clip); }  \
  void stem##Outline(WINDOW win, int i) { AstroPartOutline(win, row, i); }                   \
  int stem##HitTest(WINDOW win, int i, PNT p) { return AstroPartHitTest(win, row, i, p); }
