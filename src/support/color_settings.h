// The nine workspace colours the user can set: their settings keys, their
// defaults, the process-wide values that all drawing reads, and the "Color
// Settings" dialog that edits them.
#pragma once

#include <cstdint>

#include "toolkit/xvt_types.h"

struct ColorEntry {
  uint32_t color;
  char name[32];
  char key[32];
};

inline constexpr int COLOR_ENTRY_COUNT = 9;

// Process-wide colours, loaded at every new workspace window.
extern COLOR BackgroundColor;
extern COLOR VehicleBackgroundColor;
extern COLOR ShortCircuitColor;
extern COLOR TerminalColor;
extern COLOR PaperColor;
extern COLOR MinorGridColor;
extern COLOR MajorGridColor;
extern COLOR UnusedPartColor;
extern COLOR NotePaperColor;

void ColorSettingsLoad();
// Back to the colours the program starts with (tests).
void ColorSettingsResetForTests();
bool ColorSettingsDialog();
void ColorListFill(ColorEntry* entries, int count);
void ColorListApply(const ColorEntry* entries);
void ColorListStore(const ColorEntry* entries, int count);
bool ColorEntrySet(ColorEntry* e, const char* name, const char* key, COLOR defaultColor);

// Window data of the "Color Settings" dialog.
struct ColorSettingsInfo {
  ColorEntry* entries;
  int count;
  WINDOW chooser;
  WINDOW swatchList;
  int result;  // 10 OK, 12 cancel or close
  WINDOW patchesRadio;
  WINDOW slidersRadio;
  uint16_t usePatches;
};
int ColorListDefaults(ColorSettingsInfo* info);

inline constexpr int COLOR_SETTINGS_RESOURCE = 159;
