// The 32 symbol colours of the Array Plotter and the Array Lister: their
// defaults, their indexed settings keys, and the swatches their dialogs
// edit them with.
#pragma once

#include <cstdint>

#include "toolkit/xvt.h"
#include "toolkit/xvt_res.h"

inline constexpr int SYMBOL_COLORS = 32;

// Colour k of a new part (entries 16 to 31 repeat 0 to 15).
COLOR DefaultSymbolColor(int k);
// Colour k from the key stem's indexed key (`STEM_k`), the default without.
void ReadSymbolColors(const char* stem, int32_t out[SYMBOL_COLORS]);
void WriteSymbolColors(const char* stem, const int32_t colours[SYMBOL_COLORS]);
// One colour swatch over each of the 32 controls firstBox .. firstBox + 31,
// showing and editing colours[k].
void MakeSymbolSwatches(WINDOW dialog, int firstBox, int32_t colours[SYMBOL_COLORS]);
