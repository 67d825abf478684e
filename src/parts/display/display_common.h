// What the display part modules share: finding a part of a window's
// workspace, appending and placing a new part, repainting one part in
// place, the selection pen, rectangle tests and colour swatches in dialogs.
#pragma once

#include "core/part.h"
#include "core/part_dialog.h"
#include "core/workspace.h"
#include "toolkit/xvt.h"

namespace display {

// The Workspace of a window (or of a pixmap whose data is one) and part i of
// it; null when either is missing.
Workspace* WorkspaceOf(WINDOW win);
Part* PartOf(WINDOW win, int i);
// The window origin of the canvas (scroll position), 0 without a workspace.
int ScrollX(WINDOW win);
int ScrollY(WINDOW win);

// Grows the workspace's parts array by one initialised record and returns
// its index (the part count, not raised yet); -1 without a workspace.
int AppendPart(WINDOW win);
// Makes the new record at index partCount the part being placed, then
// raises the part count.
void BeginPlacingAndCount(WINDOW win);
// AppendPart with the fields every display part starts with: type, version
// 0, name text and one point at (dx, dy) from the window origin. Null
// without a workspace.
Part* NewPart(WINDOW win, int type, const char* name, int dx, int dy);

// The part's first point in window coordinates.
void WindowPoint(WINDOW win, const Part& p, int* x, int* y);

// The part shows as selected while its selected flag differs from its
// rubber-band mark.
inline bool ShowsSelected(const Part& p) { return p.selected != p.bandMark; }
inline int SelectionPenWidth(const Part& p) { return ShowsSelected(p) ? 3 : 0; }

bool RectsMeet(const RCT& a, const RCT& b);
// The start of every Draw once boundsRect is set: places the name label and
// draws it when the update rectangle meets the part. False: nothing to draw.
bool BeginDraw(WINDOW win, Part& p, const RCT* clip);
// Hit test on the body rectangle.
int BodyHitTest(WINDOW win, int i, PNT pt);

// Sets the window's default drawing tools with the given pen width, pen
// colour and brush colour.
void SetTools(WINDOW win, int penWidth, COLOR pen, COLOR brush);
void SetDefaultTools(WINDOW win);

// Asks the window to repaint the part's area (its old bounds, its label).
void InvalidatePart(WINDOW win, const Part& p);

// The display name of a type for status lines: the catalog's, else ours.
const char* TypeName(int type, const char* fallback);

// Creates a colour swatch child window over the group-box control gid of a
// dialog (its outer rectangle less 20 pixels at the top and 10 elsewhere),
// showing and editing *color; other insets can be given.
WINDOW MakeSwatch(WINDOW dialog, int gid, COLOR* color, int top = 20, int sides = 10, int bottom = 10);

// Result ids of the settings dialogs: the OK, Cancel and Delete buttons.
inline constexpr int kDialogOk = PART_DIALOG_OK, kDialogCancel = PART_DIALOG_CANCEL,
                     kDialogDelete = PART_DIALOG_DELETE;

// Runs part i's dialog of only "Delete" and "Cancel" (resource rid): 1 when
// the part was deleted, else 0.
int RunDeleteOnlyDialog(WINDOW win, int i, int32_t rid);

// Fills a list button with the texts and selects one.
void FillList(WINDOW dialog, int id, const char* const* texts, int count, int sel);
// The selected entry of a list button, -1 when none.
int ListSelection(WINDOW dialog, int id);
// The events of a settings dialog that picks one row of a list button: the
// list filled at create (Delete shown for an existing part), the row kept as
// the selection changes, Tab on to the next row (after the last, the first).
void ListChoiceEvent(WINDOW dialog, const EVENT* ev, int listId, const char* const* texts, int count, int* row,
                     bool existing, int deleteId);
// Checks radio button firstId + index of a run of count buttons.
void CheckRadio(WINDOW dialog, int firstId, int count, int index);
// The terminal side a Tab moves on to: Top, Right, Bottom, Left, Top.
inline int NextSideClockwise(int side) { return (side + 3) % 4; }

// Ovals on terminals first .. first + count - 1 in the terminal colour, with
// the selection pen; the default tools are left set.
void DrawPinOvals(WINDOW win, const Part& p, int first, int count);
// After a new layout: moves point 0 so that terminal 0 is back at before.
void KeepPinPlace(Part& p, const RCT& before);
// The end of a settings change that may move terminal 0 (before: where it
// was): lays the terminals out again; with a value on the part, the point
// moves so that terminal 0 stays where its wire ends; then the rectangles
// and a repaint.
using PartShapeFn = void (*)(WINDOW win, Part& p);
void RelayoutKeepingPin(WINDOW win, Part& p, const RCT& before, PartShapeFn layout, PartShapeFn rects);
// A text centred on x with its baseline at y, in the current font.
void DrawCentredText(WINDOW win, int x, int y, const char* text);

}  // namespace display
