/*
 * Supplies the 32 symbol colours: defaults from a 16-entry table, reading and writing them under
 * indexed settings keys, and a swatch per colour.
 */
#include "parts/arraymath/symbol_colors.h"

#include "parts/display/display_common.h"
#include "support/settings.h"

namespace {

constexpr COLOR kDefaults[16] = {0x07000000, 0x00DB0000, 0x00DB6E37, 0x00B7B700, 0x0000B300, 0x004040FF,
                                 0x00BA00D2, 0x00C08420, 0x00FF6666, 0x00FFB28C, 0x06FFFF00, 0x0033D933,
                                 0x008C8CFF, 0x00E766F9, 0x00D5AD5C, 0x00CCCCCC};

}  // namespace

// Wraps any k into 0..15: k=20 gives 4, and k=-1 gives (-1+16)%16 = 15.
COLOR DefaultSymbolColor(int k) { return kDefaults[(k % 16 + 16) % 16]; }

void ReadSymbolColors(const char* stem, int32_t out[SYMBOL_COLORS]) {
  for (int k = 0; k < SYMBOL_COLORS; ++k)
    out[k] = SettingsGetIndexedInt(stem, k, static_cast<int>(DefaultSymbolColor(k)));
}

void WriteSymbolColors(const char* stem, const int32_t colours[SYMBOL_COLORS]) {
  for (int k = 0; k < SYMBOL_COLORS; ++k) SettingsSetIndexedInt(stem, colours[k], k);
}

void MakeSymbolSwatches(WINDOW dialog, int firstBox, int32_t colours[SYMBOL_COLORS]) {
  // Each swatch gets the address of colours[k], viewed as a COLOR.
  for (int k = 0; k < SYMBOL_COLORS; ++k) display::MakeSwatch(dialog, firstBox + k, reinterpret_cast<COLOR*>(&colours[k]));
}
