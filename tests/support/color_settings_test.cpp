/*
 * Checks how the colour globals load from settings, taking defaults for absent keys. It also
 * covers how the colour entry list fills from the globals, stores to settings, resets to defaults
 * and applies back to the globals, along with the length limits on an entry's name and key.
 */
#include "support/color_settings.h"

#include <gtest/gtest.h>

#include "support/settings.h"
#include "testsupport/fresh_folder.h"

namespace {
TEST(ColorSettings, DefaultsWithoutSettingsFile) {
  vxtest::FreshFolder folder({}, false);
  SettingsLoad();
  // Zeroed first, so the checks prove that the load wrote the defaults.
  BackgroundColor = 0;
  PaperColor = 0;
  ColorSettingsLoad();
  EXPECT_EQ(BackgroundColor, COLOR_LTGRAY);
  EXPECT_EQ(PaperColor, COLOR_WHITE);
  EXPECT_EQ(MinorGridColor, 13432268u);
  EXPECT_EQ(MajorGridColor, 3397939u);
  EXPECT_EQ(NotePaperColor, COLOR_YELLOW);
}

TEST(ColorSettings, StoredValueWins) {
  vxtest::FreshFolder folder({{"BACKGROUND_COLOR", "255"}, {"TERMINAL_COLOR", "117440512"}});
  SettingsLoad();
  ColorSettingsLoad();
  EXPECT_EQ(BackgroundColor, 255u);
  // A stored terminal value comes back as black, while the short circuit colour, which is not
  // stored, keeps its yellow default.
  EXPECT_EQ(TerminalColor, COLOR_BLACK);
  EXPECT_EQ(ShortCircuitColor, COLOR_YELLOW);
}

TEST(ColorSettings, FillStoreAndDefaults) {
  vxtest::FreshFolder folder;
  SettingsLoad();
  ColorEntry entries[COLOR_ENTRY_COUNT];
  ColorListFill(entries, COLOR_ENTRY_COUNT);
  EXPECT_STREQ(entries[3].name, "Electric Terminal");
  EXPECT_STREQ(entries[3].key, "TERMINAL_COLOR");
  // Entry 2 is the short circuit colour, so storing writes it under SHORT_CIRCUIT_COLOR.
  entries[2].color = 0x00123456;
  ColorListStore(entries, COLOR_ENTRY_COUNT);
  EXPECT_EQ(SettingsGetInt("SHORT_CIRCUIT_COLOR", 0), 0x00123456);
  ColorSettingsInfo info{};
  info.entries = entries;
  info.count = COLOR_ENTRY_COUNT;
  // Defaults returns 1 and resets entry 2 to yellow; Apply then copies the entries into the
  // globals.
  EXPECT_EQ(ColorListDefaults(&info), 1);
  EXPECT_EQ(entries[2].color, COLOR_YELLOW);
  ColorListApply(entries);
  EXPECT_EQ(ShortCircuitColor, COLOR_YELLOW);
}

TEST(ColorSettings, EntryRefusesShortOrLongTexts) {
  vxtest::FreshFolder folder;
  SettingsLoad();
  ColorEntry e{};
  // A one-character name or key is refused, as is a 32-character key.
  EXPECT_FALSE(ColorEntrySet(&e, "X", "KEY_OK", COLOR_RED));
  EXPECT_FALSE(ColorEntrySet(&e, "Name", "K", COLOR_RED));
  EXPECT_FALSE(ColorEntrySet(&e, "Name", "A_KEY_OF_THIRTY_TWO_CHARACTERS__", COLOR_RED));
  EXPECT_TRUE(ColorEntrySet(&e, "Name", "KEY_OK", COLOR_RED));
  EXPECT_EQ(e.color, COLOR_RED);
}
}  // namespace
