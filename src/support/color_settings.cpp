/*
 * Holds the nine workspace colours: a table ties each colour's shown name and settings key to its
 * default and to the global that drawing reads. Loading fills entries from the settings and copies
 * them into the globals. The dialog edits a local copy of the entries through a swatch list and
 * one chooser panel (patches or sliders), and only on OK stores them, saves the settings and
 * applies them. The chooser kind is kept under COLOR_LIST_PICKER.
 */
#include "support/color_settings.h"

#include <cstdio>
#include <cstring>

#include "support/color_panels.h"
#include "support/dialog_common.h"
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

// Row i pairs with entries[i] in every list function, so row order is entry order;
// ColorSettingsResetForTests restores the defaults given here, not the initialisers above.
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

// Accepts 2 to 31 characters, which fit ColorEntry's 32-byte fields with the terminator; strnlen
// stops at 32, so any longer text reads as 32 and is refused.
bool UsableText(const char* s) {
  const size_t n = strnlen(s, 32);
  return n >= 2 && n < 32;
}
}  // namespace

// On refusal it beeps, returns false and leaves *e untouched; otherwise the colour comes from the
// settings, with defaultColor passed as the fallback.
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

// Always reads COLOR_ENTRY_COUNT entries, so the caller must pass a full array.
void ColorListApply(const ColorEntry* entries) {
  for (int i = 0; i < COLOR_ENTRY_COUNT; ++i) *kColorRows[i].target = entries[i].color;
}

void ColorListStore(const ColorEntry* entries, int count) {
  for (int i = 0; i < count && i < COLOR_ENTRY_COUNT; ++i) {
    // A key under 2 characters is skipped with a beep; the remaining entries are still stored.
    if (strnlen(entries[i].key, sizeof entries[i].key) < 2) {
      xvt_scr_beep();
      continue;
    }
    SettingsSetInt(entries[i].key, static_cast<int>(entries[i].color));
  }
}

// Resets only the colours, leaving names and keys, and always returns 1; the caller redraws.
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

void ColorSettingsResetForTests() {
  for (const ColorRow& row : kColorRows) *row.target = row.defaultColor;
}

XVT_RES_WINDOW(COLOR_SETTINGS_RESOURCE, "Color Settings", DefButton(10, "OK"), Button(12, "Cancel"),
               Text(13, "Choose Color:"), Group(14, "").Size(300, 240), NewColumn(),
               Text(16, "Choose Element:"), Group(15, "").Size(220, 240),
               Button(18, "Use Defaults").Inline(), Radio(20, "Patches").NewGroup(),
               Radio(21, "Sliders").SameRow());

namespace {
void ShowSelectedColor(ColorSettingsInfo* info) {
  const int sel = ColorSwatchListGetSelection(info->swatchList);
  // No selection (a negative index) or one past count leaves the chooser as it is.
  if (sel < 0 || sel >= info->count) return;
  const COLOR c = info->entries[sel].color;
  if (info->usePatches)
    ColorGridSelectNearest(info->chooser, c);
  else
    RgbSliderPanelSetColor(info->chooser, c);
}

// The new panel takes id 14, the placeholder group, so either kind reports through the same
// control case; the old panel is destroyed first so only one exists.
void MakeChooser(WINDOW win, ColorSettingsInfo* info) {
  if (info->chooser != nullptr) xvt_vobj_destroy(info->chooser);
  info->chooser = info->usePatches ? ColorGridCreate(win, 14) : RgbSliderPanelCreate(win, 14);
  WINDOW radios[2] = {info->patchesRadio, info->slidersRadio};
  xvt_ctl_check_radio_button(info->usePatches ? radios[0] : radios[1], radios, 2);
  ShowSelectedColor(info);
}

int32_t ColorSettingsHandler(WINDOW win, EVENT* ev) {
  auto* info = static_cast<ColorSettingsInfo*>(xvt_vobj_get_data(win));
  if (info == nullptr) xvt_dm_post_fatal_exit("event_3_handler colorInfo zero");
  switch (ev->type) {
    case E_CREATE:
      info->patchesRadio = xvt_win_get_ctl(win, 20);
      info->slidersRadio = xvt_win_get_ctl(win, 21);
      info->swatchList = ColorSwatchListCreate(win, info->entries, info->count, 0, 15);
      MakeChooser(win, info);
      break;
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        // The chooser changed: its colour goes into the selected entry and the swatches are
        // redrawn.
        case 14: {
          const int sel = ColorSwatchListGetSelection(info->swatchList);
          if (sel >= 0 && sel < info->count) {
            info->entries[sel].color = info->usePatches ? ColorGridGetColor(info->chooser)
                                                        : RgbSliderPanelGetColor(info->chooser);
            ColorSwatchListDraw(info->swatchList);
          }
          break;
        }
        case 15:
          ShowSelectedColor(info);
          break;
        case 18:
          ColorListDefaults(info);
          ColorSwatchListDraw(info->swatchList);
          ShowSelectedColor(info);
          break;
        case 20:
        case 21:
          // Id 20 is Patches and 21 Sliders.
          info->usePatches = ev->v.ctl.id == 20 ? 1 : 0;
          MakeChooser(win, info);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  // Runs for every event after the switch, with 10 as OK, 12 as Cancel and info->result receiving
  // the outcome.
  DialogCommonEvent(win, ev, 10, 12, &info->result);
  return 0;
}
}  // namespace

bool ColorSettingsDialog() {
  ColorEntry entries[COLOR_ENTRY_COUNT];
  ColorListFill(entries, COLOR_ENTRY_COUNT);
  ColorSettingsInfo info{};
  info.entries = entries;
  info.count = COLOR_ENTRY_COUNT;
  // Any non-zero stored value selects patches; with nothing stored the default 1 does.
  info.usePatches = SettingsGetInt("COLOR_LIST_PICKER", 1) != 0 ? 1 : 0;
  // Starting at 12 makes closing the dialog without OK count as cancel.
  info.result = 12;
  // On cancel the edited copy is dropped and neither the settings nor the globals change.
  if (!DialogRun(COLOR_SETTINGS_RESOURCE, ColorSettingsHandler, &info) || info.result != 10)
    return false;
  // Stored and saved before the globals are applied.
  ColorListStore(entries, COLOR_ENTRY_COUNT);
  SettingsSetInt("COLOR_LIST_PICKER", info.usePatches);
  SettingsSave();
  ColorListApply(entries);
  return true;
}
