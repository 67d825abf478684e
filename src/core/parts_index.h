// The engine's index of a parts array: for every driver the parts that read
// it (reverse lists), the parts of each type, the parts a tick visits, and
// the pending settle marks as a two-level bitset. It lets a settle cost what
// it marks instead of the whole array.
//
// The index is derived data, rebuilt lazily whenever the links of any array
// may have changed. Every code that writes links or part types outside the
// engine's own operations (a loader filling an interior circuit from its
// file, a paste or an undo that installs records) calls
// NotePartLinksChanged() afterwards. SetPartsCapacity, InitPart, DeletePart
// and the connectivity rebuild call it themselves.
#pragma once

#include <cstdint>
#include <span>

#include "core/part.h"

// Invalidates every index (links, types or records changed).
void NotePartLinksChanged();
// Lets IsOutputConnected answer large arrays from the index instead of a
// scan of the array per call (drawing asks it for every source part).
void InstallOutputConnectedQuery();
// Forgets the index of an array that is being freed.
void ForgetPartsIndex(const Part* parts);

// Indexes of the parts of one type, ascending. Valid until the next call
// into the engine that may change links.
std::span<const int32_t> PartsOfType(Part* parts, int count, int type);
