// Copy, cut and paste of parts through the system clipboard, and duplicate.
// The clipboard holds plain text: the "part" elements of the circuit file,
// one per selected part in index order (no header, no workspace element), so
// parts copied in one window paste into another, or into another program.
#pragma once

#include <cstdint>

#include "core/part.h"
#include "toolkit/xvt_types.h"

inline constexpr int MAX_PASTE_SKIP_TYPES = 9;

// Puts the selected parts on the clipboard ("Can't allocate clipboard
// memory." / "Error putting data into clipboard." on failure).
void CopySelection(WINDOW win);
// Reads the clipboard's parts into the given array (the workspace's own),
// centres them in the window, selects only them and rebuilds. Text that is
// not circuit text changes nothing.
void PasteParts(WINDOW win, Part** parts, int32_t* count, int32_t* capacity);
// Appends type unless listed or the list holds MAX_PASTE_SKIP_TYPES.
void AddSkipType(int type, int* list, int* n);
// The skip list a paste into these parts uses; returns its length.
int PasteSkipTypes(const Part* parts, int count, int list[MAX_PASTE_SKIP_TYPES]);

// Appends a copy of part 10 pixels right and down; the copy owns nothing of
// the source (its interior circuit is loaded again from its file). False
// when the copy cannot be made (its interior file is missing).
bool DuplicatePart(WINDOW win, int part);
void DuplicateSelection(WINDOW win);

// Commands as the menus and keys run them: undo step, placing mode, clock,
// redraw and the modified flag around the operations above.
void CopyCommand(WINDOW win);                  // 211, key 328
void CutSelection(WINDOW win);                 // 210, key 329
void PasteClipboard(WINDOW win);               // 212, key 330
void DuplicateCommand(WINDOW win);             // 213
// A part popup's Duplicate: the popup part alone when it is not selected,
// else the whole selection.
void DuplicatePopupCommand(WINDOW win, int part);
