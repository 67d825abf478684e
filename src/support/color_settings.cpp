#include "support/color_settings.h"

#include <cstdio>
#include <cstring>

#include "support/settings.h"
#include "toolkit/xvt.h"

COLOR BackgroundColor = COLOR_LTGRAY;
COLOR VehicleBackgroundColor = COLOR_GRAY;
COLOR ShortCircuitColor = COLOR_YELLOW;
COLOR TerminalColor = COLOR_LTGRAY;
COLOR PaperColor = COLOR_WHITE;
COLOR MinorGridColor = 13432268;
COLOR MajorGridColor = 3397939;
COLOR UnusedPartColor = COLOR_LTGRAY;
COLOR NotePaperColor = COLOR_YELLOW;

namespace {
struct ColorRow {
  const char* name;
  const char* key;
  COLOR defaultColor;
  COLOR* target;
};

const ColorRow kColorRows[COLOR_ENTRY_COUNT] = {
    {"Background", "BACKGROUND_COLOR", COLOR_LTGRAY, &BackgroundColor},
    {"Vehicle Background", "VEHICLE_BACKGROUND_COLOR", COLOR_GRAY, &VehicleBackgroundColor},
    {"Short Circuit", "SHORT_CIRCUIT_COLOR", COLOR_YELLOW, &ShortCircuitColor},
    {"Electric Terminal", "TERMINAL_COLOR", COLOR_LTGRAY, &TerminalColor},
    {"Plotter Paper", "PAPER_COLOR", COLOR_WHITE, &PaperColor},
    {"Plotter Minor Grid", "MINOR_GRID_COLOR", 13432268, &MinorGridColor},
    {"Plotter Major Grid", "MAJOR_GRID_COLOR", 3397939, &MajorGridColor},
    {"Unused Part", "UNUSED_PART_COLOR", COLOR_LTGRAY, &UnusedPartColor},
    {"Note Background", "NOTE_PAPER_COLOR", COLOR_YELLOW, &NotePaperColor},
};

bool UsableText(const char* s) {
  const size_t n = strnlen(s, 32);
  return n >= 2 && n < 32;
}
}  // namespace

COLOR ColorDefault(int entry) {
  if (entry < 0 || entry >= COLOR_ENTRY_COUNT) return COLOR_BLACK;
  return kColorRows[entry].defaultColor;
}

bool ColorEntrySet(ColorEntry* e, const char* name, const char* key, COLOR defaultColor) {
  if (!UsableText(name) || !UsableText(key)) {
    xvt_scr_beep();
    return false;
  }
  std::snprintf(e->name, sizeof e->name, "%s", name);
  std::snprintf(e->key, sizeof e->key, "%s", key);
  e->color = static_cast<uint32_t>(SettingsGetInt(key, static_cast<int>(defaultColor)));
  return true;
}

void ColorListFill(ColorEntry* entries, int count) {
  for (int i = 0; i < count && i < COLOR_ENTRY_COUNT; ++i)
    ColorEntrySet(&entries[i], kColorRows[i].name, kColorRows[i].key, kColorRows[i].defaultColor);
}

void ColorListApply(const ColorEntry* entries) {
  for (int i = 0; i < COLOR_ENTRY_COUNT; ++i) *kColorRows[i].target = entries[i].color;
}

void ColorListStore(const ColorEntry* entries, int count) {
  for (int i = 0; i < count && i < COLOR_ENTRY_COUNT; ++i) {
    if (strnlen(entries[i].key, sizeof entries[i].key) < 2) {
      xvt_scr_beep();
      continue;
    }
    SettingsSetInt(entries[i].key, static_cast<int>(entries[i].color));
  }
}

int ColorListDefaults(ColorSettingsInfo* info) {
  for (int i = 0; i < info->count && i < COLOR_ENTRY_COUNT; ++i)
    info->entries[i].color = kColorRows[i].defaultColor;
  return 1;
}

void ColorSettingsLoad() {
  ColorEntry entries[COLOR_ENTRY_COUNT];
  ColorListFill(entries, COLOR_ENTRY_COUNT);
  ColorListApply(entries);
}
