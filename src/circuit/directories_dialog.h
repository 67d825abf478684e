// The Configure Directories dialog (menu command 343): edits the folder keys
// of the settings; the changes take effect at the next start. OK stays off
// until the access word of the setting "DIRECTORIES_ACCESS_WORD" (default
// "Marigold", letter case ignored) is typed.
#pragma once

#include <cstdint>

#include "toolkit/xvt.h"

// True when the user pressed OK and the keys were stored.
bool DirectoriesDialog();
int32_t DirectoriesDialogHandler(WINDOW dlg, EVENT* ev);
// The "Select Directory" picker for one edit field; addBackslash ends the
// path with a separator (the common roots).
bool BrowseForFolder(WINDOW dlg, int32_t editId, int16_t addBackslash);
