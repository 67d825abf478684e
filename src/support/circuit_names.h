// The name by which a saved circuit is recorded: relative to the local
// Circuits folder when the file lies in it or below it.
#pragma once

#include "toolkit/xvt_types.h"

// out = name when dir is the Circuits folder, "sub\name" (with "\" between
// every folder, as circuit files store them) when dir lies below it, else
// name alone. Bounded by size.
void CircuitRelativeName(const char* name, const DIRECTORY* dir, char* out, int size);

// The text of the local Circuits folder. A weak stand-in that asks the
// folder hook of core_hooks.h ("Circuits"); the folder-settings module may
// define it outright.
bool CircuitsLocalFolderText(char* out, int size);
