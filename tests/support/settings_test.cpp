/*
 * Tests the settings store: reading userset.dat or, when no pair loads from it, default.dat;
 * looking up keys case-insensitively; getting and setting strings, numbers, rectangles and window
 * placements; and saving only after a change, back to the folder of the load. Every accessor needs
 * a prior SettingsLoad, and a second load keeps what the first read, so tests that reload call
 * SettingsResetForTests in between. The file ends with CheckedPtrArray, which grows by whole
 * blocks and ends the program with exit code 1 when misused.
 */
#include "support/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "testsupport/fresh_folder.h"
#include "testsupport/hang_guard.h"
#include "toolkit/xvt_test.h"

namespace {

// Reads a value into a 200-character buffer. That holds the 128-character values tested here, and
// the getter cuts anything longer rather than overrunning.
std::string GetString(const char* key) {
  char buf[200];
  SettingsGetString(key, buf, sizeof buf);
  return buf;
}

}  // namespace

// With no file present the load still succeeds and every getter returns the caller's default. A
// save with nothing changed writes no file. After one set, the save writes only that pair, with
// the key upper-cased, so "neat_wires" becomes NEAT_WIRES.
TEST(Settings, NoFileGivesDefaultsAndFirstSaveWritesOnePair) {
  vxtest::FreshFolder folder({}, false);
  ASSERT_EQ(SettingsLoad(), SETTINGS_OK);
  EXPECT_EQ(SettingsGetInt("ANDGATE_INPUTS", 7), 7);
  EXPECT_DOUBLE_EQ(SettingsGetFloat("TIME_STEP", 2.5), 2.5);
  EXPECT_EQ(SettingsSave(), SETTINGS_OK);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "userset.dat"));
  EXPECT_EQ(SettingsSetInt("neat_wires", 1), SETTINGS_OK);
  EXPECT_EQ(SettingsSave(), SETTINGS_OK);
  EXPECT_EQ(folder.ReadFile("userset.dat"), "NEAT_WIRES = 1\n");
}

// Once reset, nothing is loaded. Both number getters return 0 rather than the caller's default,
// and the int getter beeps once. Setters, the string getter and the indexed getter report
// SETTINGS_NOT_LOADED, and the string getter also empties the buffer. The save reports
// SETTINGS_NO_FOLDER because only a load fixes the folder.
TEST(Settings, NotLoadedRefusesEverything) {
  vxtest::FreshFolder folder;
  SettingsResetForTests();
  int beeps = xvt_test_beep_count();
  EXPECT_EQ(SettingsGetInt("SUPPRESS_DEMO", 9), 0);
  EXPECT_EQ(xvt_test_beep_count(), beeps + 1);
  EXPECT_EQ(SettingsGetFloat("SUPPRESS_DEMO", 9.0), 0.0);
  EXPECT_EQ(SettingsSetInt("X", 1), SETTINGS_NOT_LOADED);
  char buf[8] = "junk";
  EXPECT_EQ(SettingsGetString("X", buf, sizeof buf), SETTINGS_NOT_LOADED);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(SettingsSave(), SETTINGS_NO_FOLDER);
  EXPECT_EQ(SettingsGetIndexedInt("X", 1, 5), SETTINGS_NOT_LOADED);
}

// A pair needs a space on each side of '='. The value stops at the first tab and loses its outer
// spaces, a trailing CR is dropped, and a leading tab before the key is skipped. A line with an
// empty value still counts as a pair, and of two duplicate lines the first is read.
TEST(Settings, FileParsingRules) {
  vxtest::FreshFolder folder({}, false);
  folder.WriteFile("userset.dat",
                   "Key = 5\r\n"
                   "# a comment line\n"
                   "\n"
                   "TOUCHING=1\n"
                   "TOUCH2 =1\n"
                   "SPACED = 2\n"
                   "TABBED = hello world\tignored here\n"
                   "PADDED =    x y   \n"
                   "BLANKS =    \n"
                   "DUP = first\n"
                   "DUP = second\n"
                   "\tLEADING = 3\n");
  ASSERT_EQ(SettingsLoad(), SETTINGS_OK);
  EXPECT_EQ(SettingsGetInt("KEY", 0), 5);
  EXPECT_EQ(SettingsGetInt("key", 0), 5);
  EXPECT_EQ(SettingsGetInt("TOUCHING", -1), -1);
  EXPECT_EQ(SettingsGetInt("TOUCH2", -1), -1);
  EXPECT_EQ(SettingsGetInt("SPACED", 0), 2);
  EXPECT_EQ(GetString("TABBED"), "hello world");
  EXPECT_EQ(GetString("PADDED"), "x y");
  // A null buffer of size 0 only reports that the key is present.
  EXPECT_EQ(SettingsGetString("BLANKS", nullptr, 0), SETTINGS_OK);
  EXPECT_EQ(GetString("BLANKS"), "");
  EXPECT_EQ(GetString("DUP"), "first");
  EXPECT_EQ(SettingsGetInt("LEADING", 0), 3);
  // A set replaces every pair of the key, duplicates from the file included,
  // and moves it to the end.
  EXPECT_EQ(SettingsSetString("DUP", "third"), SETTINGS_OK);
  EXPECT_EQ(GetString("DUP"), "third");
  EXPECT_EQ(SettingsSetString("dup", "fourth"), SETTINGS_OK);
  EXPECT_EQ(GetString("DUP"), "fourth");
  // Untouched pairs keep their file order and are written with upper-cased keys, so the saved text
  // starts with "KEY = 5"; rfind at position 0 tests for that prefix.
  EXPECT_EQ(SettingsSave(), SETTINGS_OK);
  std::string saved = folder.ReadFile("userset.dat");
  EXPECT_EQ(saved.rfind("KEY = 5\n", 0), 0u) << saved;
  EXPECT_NE(saved.find("DUP = fourth\n"), std::string::npos);
}

// Damaged lines are skipped and the rest of the file still loads.
TEST(Settings, DamagedLinesAreSkippedNotFatal) {
  vxtest::FreshFolder folder({}, false);
  // The line is 7 + 128 + 1 tab + 28 + 1 newline = 165 characters; only the part before the tab
  // becomes the value.
  std::string longLine = "LONG = " + std::string(128, 'x') + "\t" + std::string(28, 'c') + "\n";
  std::string tooLong = "TOOLONG = " + std::string(155, 'y') + "\n";  // 166 characters
  // The two lengths straddle the limit: the 165-character line loads and the 166-character line is
  // dropped.
  ASSERT_EQ(longLine.size(), 165u);
  ASSERT_EQ(tooLong.size(), 166u);
  // A NUL byte inside the value makes the whole line be skipped.
  std::string binary = std::string("BIN = a") + '\0' + "\x01z\n";
  folder.WriteFile("userset.dat", "GOOD1 = 1\n" + tooLong + binary + "NOEQUALS\n" +
                                      "KEYONLY = \n" + longLine + "=\n" +
                                      std::string(40, 'K') + " = 1\n" + "GOOD2 = 2\nLAST");
  folder.WriteFile("default.dat", "FROMDEFAULT = 1\n");
  ASSERT_EQ(SettingsLoad(), SETTINGS_OK);
  EXPECT_EQ(SettingsGetInt("GOOD1", 0), 1);
  EXPECT_EQ(SettingsGetInt("GOOD2", 0), 2);
  EXPECT_EQ(GetString("LONG"), std::string(128, 'x'));
  EXPECT_EQ(SettingsGetInt("TOOLONG", -1), -1);
  EXPECT_EQ(SettingsGetInt("BIN", -1), -1);
  // GOOD1 loaded from userset.dat, so default.dat is never read and its key stays missing.
  EXPECT_EQ(SettingsGetInt("FROMDEFAULT", -1), -1);
}

TEST(Settings, FallsBackToDefaultsFileWhenNoPairLoads) {
  vxtest::FreshFolder folder({}, false);
  // The 200-character line is over the length limit and the comment line holds no pair, so nothing
  // loads from userset.dat.
  folder.WriteFile("userset.dat", std::string(200, 'z') + "\n# nothing valid\n");
  folder.WriteFile("default.dat", "FROMDEFAULT = 4\n");
  ASSERT_EQ(SettingsLoad(), SETTINGS_OK);
  EXPECT_EQ(SettingsGetInt("FROMDEFAULT", -1), 4);
  // The next save after a change writes userset.dat with the default's pairs.
  SettingsSetInt("NEW", 1);
  ASSERT_EQ(SettingsSave(), SETTINGS_OK);
  // The save writes the pairs taken from default.dat first, then the new pair.
  EXPECT_EQ(folder.ReadFile("userset.dat"), "FROMDEFAULT = 4\nNEW = 1\n");
}

// A settings file that is there but cannot be read as one (a pipe, a link
// to a device, a folder, a file far larger than settings) holds nothing up:
// the program starts with the defaults, says once in a box which file was
// not read and why, and never writes over it. A link to a real settings
// file is read; a very long line is dropped as it is read.
TEST(Settings, RefusedFilesAreSaidOnceAndNeverWrittenOver) {
  namespace fs = std::filesystem;
  // Opening a named pipe for reading would wait for a writer; the HangGuard checks that the load
  // does not.
  const auto fifo = [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); };
  // A link to a character device that would return zeros without end.
  const auto toZero = [](const fs::path& p) { fs::create_symlink("/dev/zero", p); };
  const auto folder = [](const fs::path& p) { fs::create_directory(p); };
  const auto huge = [](const fs::path& p) {
    // The file has SETTINGS_FILE_MAX '#' characters before a valid pair. It is refused as a whole,
    // so A stays missing.
    std::ofstream(p, std::ios::binary) << std::string(SETTINGS_FILE_MAX, '#') << "\nA = 1\n";
  };
  const auto linked = [](const fs::path& p) {
    std::ofstream(p.string() + ".real", std::ios::binary) << "FROMUSER = 7\n";
    // The link target is relative to the link's folder. The loader follows it and reads FROMUSER.
    fs::create_symlink(p.filename().string() + ".real", p);
  };
  const auto longLine = [](const fs::path& p) {
    // A single 300000-character line is dropped while the file stays under the size limit, so the
    // pair after it still loads.
    std::ofstream(p, std::ios::binary) << "X = " << std::string(300000, 'x') << "\nFROMUSER = 7\n";
  };
  const struct {
    const char* what;
    const char* planted;  // the file planted so; the other one, when there, is a good one
    std::function<void(const fs::path&)> plant;
    const char* why;      // the reason said, or null when the file is read
    // These are the values the getters must return for FROMDEFAULT and FROMUSER; -1 means missing.
    int fromDefault, fromUser;
  } cases[] = {
      {"pipe", "userset.dat", fifo, "it is not a regular file (a pipe, a device or a socket)", 4, -1},
      {"link to a device", "userset.dat", toZero, "it is not a regular file (a pipe, a device or a socket)", 4, -1},
      {"folder", "userset.dat", folder, "it is a folder", 4, -1},
      {"over 1 MB", "userset.dat", huge, "it is larger than 1 MB", 4, -1},
      {"default pipe", "default.dat", fifo, "it is not a regular file (a pipe, a device or a socket)", -1, -1},
      {"link to a settings file", "userset.dat", linked, nullptr, -1, 7},
      {"long line", "userset.dat", longLine, nullptr, -1, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vxtest::FreshFolder fresh({}, false);
    // When userset.dat is the planted file, a good default.dat sits beside it, so FROMDEFAULT = 4
    // shows the fallback. In the "default pipe" case there is no userset.dat at all.
    const bool userPlanted = std::string(c.planted) == "userset.dat";
    if (userPlanted) fresh.WriteFile("default.dat", "FROMDEFAULT = 4\n");
    const fs::path planted = fresh.path() / c.planted;
    c.plant(planted);
    // The kind of entry is taken before the load. After the save it is compared again, which shows
    // the refused file was not replaced by a regular one.
    const auto kind = fs::symlink_status(planted).type();
    // Cleared so that the message count covers this load only.
    xvt_test_clear_messages();
    {
      // Fired() reports whether the five seconds ran out while the load was still running.
      vxtest::HangGuard guard(std::chrono::seconds(5));
      ASSERT_EQ(SettingsLoad(), SETTINGS_OK);
      EXPECT_FALSE(guard.Fired()) << "the load waited on the file";
    }
    EXPECT_EQ(SettingsGetInt("FROMDEFAULT", -1), c.fromDefault);
    EXPECT_EQ(SettingsGetInt("FROMUSER", -1), c.fromUser);
    EXPECT_EQ(SettingsGetInt("A", -1), -1);
    const auto& said = xvt_test_messages();
    if (c.why) {
      ASSERT_EQ(said.size(), 1u);
      EXPECT_EQ(said[0].kind, XVT_MSG_WARNING);
      EXPECT_NE(said[0].text.find("The settings file \"" + planted.string() + "\" was not read: " + c.why + "."),
                std::string::npos)
          << said[0].text;
    } else {
      EXPECT_TRUE(said.empty());
    }
    // A change is saved unless userset.dat is the file refused, which stays
    // as it was.
    SettingsSetInt("CHANGED", 1);
    // The save is refused only when userset.dat itself is the refused file. A refused default.dat
    // does not stop a new userset.dat from being written.
    const bool keep = c.why && userPlanted;
    EXPECT_EQ(SettingsSave(), keep ? SETTINGS_FILE_REFUSED : SETTINGS_OK);
    if (c.why) {
      EXPECT_EQ(fs::symlink_status(planted).type(), kind);
    }
    if (keep) {
      // An unsaved change stays flagged, so a later save would try again.
      EXPECT_TRUE(SettingsIsChanged());
    } else {
      EXPECT_NE(fresh.ReadFile("userset.dat").find("CHANGED = 1\n"), std::string::npos);
    }
    // Clears the loaded state so that the next case's load reads its own folder.
    SettingsResetForTests();
  }
}

TEST(Settings, SetRulesAndRefusals) {
  vxtest::FreshFolder folder({{"PATH", "old"}}, true);
  ASSERT_EQ(SettingsLoad(), SETTINGS_OK);
  // Values up to 128 characters are accepted (long folder paths).
  std::string path128(128, 'p');
  // Setters accept values of 1 to 128 characters with no line break, and keys of up to 32
  // characters with no space.
  EXPECT_EQ(SettingsSetString("PATH", path128.c_str()), SETTINGS_OK);
  EXPECT_EQ(GetString("PATH"), path128);
  // A refused value keeps the old one.
  std::string tooLong(129, 'q');
  EXPECT_EQ(SettingsSetString("PATH", tooLong.c_str()), SETTINGS_SET_REFUSED);
  EXPECT_EQ(GetString("PATH"), path128);
  // An empty value is refused here, although a file line with an empty value loads.
  EXPECT_EQ(SettingsSetString("PATH", ""), SETTINGS_SET_REFUSED);
  // A line break in the value is refused, so a set can never add a second line to the saved file.
  EXPECT_EQ(SettingsSetString("PATH", "a\nINJECTED = 1"), SETTINGS_SET_REFUSED);
  EXPECT_EQ(SettingsSetString("BAD KEY", "1"), SETTINGS_SET_REFUSED);
  EXPECT_EQ(SettingsSetString(std::string(33, 'K').c_str(), "1"), SETTINGS_SET_REFUSED);
  EXPECT_EQ(SettingsSetString(std::string(32, 'K').c_str(), "1"), SETTINGS_OK);
  // None of the refused sets touched the stored value.
  EXPECT_EQ(GetString("PATH"), path128);
}

// Floats are written with up to 15 significant digits, so 0.1 is stored as "0.1" and pi as
// "3.14159265358979".
TEST(Settings, NumbersRoundTripWithoutLocale) {
  vxtest::FreshFolder folder;
  ASSERT_EQ(SettingsLoad(), SETTINGS_OK);
  SettingsSetFloat("TENTH", 0.1);
  EXPECT_EQ(GetString("TENTH"), "0.1");
  SettingsSetFloat("PI", 3.14159265358979323846);
  EXPECT_EQ(GetString("PI"), "3.14159265358979");
  SettingsSetFloat("BIG", -1.5e300);
  // EXPECT_DOUBLE_EQ allows a few units in the last place, which covers the 15-digit text.
  EXPECT_DOUBLE_EQ(SettingsGetFloat("BIG", 0), -1.5e300);
  // Written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
  SettingsSetInt("NEG", -2147483647 - 1);
  EXPECT_EQ(SettingsGetInt("NEG", 0), -2147483647 - 1);
  SettingsSetString("NOTNUM", "abc");
  // Text that is not a number reads as 0; the caller's default is used only for a missing key.
  EXPECT_EQ(SettingsGetInt("NOTNUM", 7), 0);
  EXPECT_EQ(SettingsGetFloat("NOTNUM", 7.0), 0.0);
}

TEST(Settings, BuiltInStringDefaults) {
  vxtest::FreshFolder folder;
  ASSERT_EQ(SettingsLoad(), SETTINGS_OK);
  char buf[16];
  // These string defaults exist even without any file.
  EXPECT_EQ(SettingsGetString("VIEW_COLOR", buf, sizeof buf), SETTINGS_OK);
  EXPECT_STREQ(buf, "0");
  EXPECT_EQ(SettingsGetString("WORKSPACE_COLOR", buf, sizeof buf), SETTINGS_OK);
  EXPECT_STREQ(buf, "11711231");
  // The plain int getter does not see the built-in default and returns the caller's 42, while
  // SettingsDefaultsGetInt does see it.
  EXPECT_EQ(SettingsGetInt("WORKSPACE_COLOR", 42), 42);
  // A missing key empties the buffer as well as returning SETTINGS_NOT_FOUND.
  EXPECT_EQ(SettingsGetString("NOT_THERE", buf, sizeof buf), SETTINGS_NOT_FOUND);
  EXPECT_STREQ(buf, "");
  // A value longer than the caller's buffer is cut, never overrun.
  SettingsSetString("LONGER", "0123456789abcdefghij");
  EXPECT_EQ(SettingsGetString("LONGER", buf, sizeof buf), SETTINGS_OK);
  // A 16-byte buffer holds 15 characters plus the terminator.
  EXPECT_STREQ(buf, "0123456789abcde");
}

TEST(Settings, IndexedKeys) {
  vxtest::FreshFolder folder;
  ASSERT_EQ(SettingsLoad(), SETTINGS_OK);
  // The stored key is the base key, an underscore, then the index, so this sets PEN_COLOR_3.
  EXPECT_EQ(SettingsSetIndexedInt("PEN_COLOR", 77, 3), SETTINGS_OK);
  EXPECT_EQ(SettingsGetInt("PEN_COLOR_3", 0), 77);
  EXPECT_EQ(SettingsGetIndexedInt("pen_color", 3, 0), 77);
  EXPECT_EQ(SettingsGetIndexedInt("PEN_COLOR", 4, 11), 11);
  std::string key29(29, 'A');  // + "_10" = 32 characters
  // The combined key is 29 + 3 = 32 characters. That is refused for indexed keys, although a plain
  // 32-character key is accepted. The indexed getter returns the error code in place of a value.
  EXPECT_EQ(SettingsSetIndexedInt(key29.c_str(), 1, 10), SETTINGS_KEY_TOO_LONG);
  EXPECT_EQ(SettingsGetIndexedInt(key29.c_str(), 10, 5), SETTINGS_KEY_TOO_LONG);
  EXPECT_EQ(SettingsSetIndexedInt(key29.c_str(), 1, 1), SETTINGS_OK);  // 31 characters
}

TEST(Settings, RectanglesAndWindowPlacement) {
  vxtest::FreshFolder folder;
  ASSERT_EQ(SettingsLoad(), SETTINGS_OK);
  // The fields run top, left, bottom, right: top is 10, right is 400 and bottom is 300.
  RCT r{10, 20, 300, 400};
  ASSERT_TRUE(SettingsSetRect("WIN_RECT", &r));
  EXPECT_EQ(GetString("WIN_RECT"), "10, 20, 300, 400");
  RCT got{};
  ASSERT_TRUE(SettingsGetRect("WIN_RECT", &got));
  EXPECT_EQ(got.top, 10);
  EXPECT_EQ(got.right, 400);
  // The getter refuses each of these: a bottom or right of 99 with top and left at 0, a negative
  // top, and a bottom of 2001. The set itself stores them.
  const RCT bad[] = {{0, 0, 99, 500}, {0, 0, 500, 99}, {-1, 0, 500, 500}, {0, 0, 2001, 500}};
  for (const RCT& b : bad) {
    SettingsSetRect("BAD_RECT", &b);
    EXPECT_FALSE(SettingsGetRect("BAD_RECT", &got));
  }
  EXPECT_FALSE(SettingsGetRect("ABSENT", &got));

  ASSERT_TRUE(SettingsSetWindowPlacement("VIEW2D", 2, 1, 0, &r, "My long view title"));
  // The value under VIEW2D_2 is the two numbers, the rectangle, then the title with each space
  // turned into '*'. Reading it back turns each '*' into a space again.
  EXPECT_EQ(GetString("VIEW2D_2"), "1, 0, 10, 20, 300, 400 My*long*view*title");
  int a = -1, b = -1;
  char title[80];
  ASSERT_TRUE(SettingsGetWindowPlacement("VIEW2D", 2, &a, &b, &got, title, sizeof title));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(got.bottom, 300);
  EXPECT_STREQ(title, "My long view title");
  // No value is stored under index 3, so the read reports failure.
  EXPECT_FALSE(SettingsGetWindowPlacement("VIEW2D", 3, &a, &b, &got, title, sizeof title));
}

TEST(Settings, SaveOnlyWhenChangedAndAtomically) {
  vxtest::FreshFolder folder({{"A", "1"}}, true);
  ASSERT_EQ(SettingsLoad(), SETTINGS_OK);
  SettingsSetInt("B", 2);
  ASSERT_EQ(SettingsSave(), SETTINGS_OK);
  EXPECT_FALSE(SettingsIsChanged());
  // The file is rewritten behind the store's back. Because nothing has changed since the last
  // save, the next save leaves this edit in place.
  folder.WriteFile("userset.dat", "EDITED = 1\n");
  ASSERT_EQ(SettingsSave(), SETTINGS_OK);  // nothing changed: not written again
  EXPECT_EQ(folder.ReadFile("userset.dat"), "EDITED = 1\n");
  // The settings folder is the one of the load, even after the current
  // folder moved.
  std::filesystem::create_directory(folder.path() / "sub");
  std::filesystem::current_path(folder.path() / "sub");
  SettingsSetInt("C", 3);
  ASSERT_EQ(SettingsSave(), SETTINGS_OK);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "sub" / "userset.dat"));
  EXPECT_NE(folder.ReadFile("userset.dat").find("C = 3\n"), std::string::npos);
  // No file with another extension is left in the folder after the saves.
  for (auto& e : std::filesystem::directory_iterator(folder.path()))
    EXPECT_EQ(e.path().extension(), e.is_directory() ? "" : ".dat") << e.path();
}

TEST(Settings, EveryPairReadSurvivesASaveAndASecondRead) {
  vxtest::FreshFolder folder;
  // The input has two A pairs, values that are only spaces, and a value cut at a tab.
  folder.WriteFile("in.dat", "A = 1\nEMPTY =  \nBLANKS =     \nTABBED = v\tx\nA = 2\n");
  auto store = SettingsReadFile("in.dat");
  ASSERT_TRUE(store);
  // The write returns 1 on success.
  ASSERT_EQ(SettingsWriteFile(store.get(), "out.dat"), 1);
  auto back = SettingsReadFile("out.dat");
  ASSERT_TRUE(back);
  // Both A lines are kept as separate pairs, so the counts match only if duplicates survive the
  // write.
  ASSERT_EQ(SettingsStoreCount(back.get()), SettingsStoreCount(store.get()));
  for (int i = 0; i < SettingsStoreCount(store.get()); ++i) {
    const char *k1, *v1, *k2, *v2;
    SettingsStoreGetPair(store.get(), i, &k1, &v1);
    SettingsStoreGetPair(back.get(), i, &k2, &v2);
    EXPECT_STREQ(k1, k2);
    EXPECT_STREQ(v1, v2) << k1;
  }
}

TEST(Settings, FailedSaveIsReportedAndStaysChanged) {
  vxtest::FreshFolder folder({{"A", "1"}}, true);
  ASSERT_EQ(SettingsLoad(), SETTINGS_OK);
  SettingsSetInt("B", 2);
  // A folder in the way of the file makes the write fail, also as root.
  std::filesystem::remove(folder.path() / "userset.dat");
  std::filesystem::create_directory(folder.path() / "userset.dat");
  std::filesystem::create_directory(folder.path() / "userset.dat" / "x");
  EXPECT_EQ(SettingsSave(), SETTINGS_WRITE_FAILED);
  EXPECT_TRUE(SettingsIsChanged());
  EXPECT_NE(xvt_test_last_message(XVT_MSG_ERROR).find("Could not save the settings file"),
            std::string::npos);
  std::filesystem::remove_all(folder.path() / "userset.dat");
  EXPECT_EQ(SettingsSave(), SETTINGS_OK);
  // Once the folder is gone the retried save writes the whole store: the pairs from the load, then
  // B.
  EXPECT_EQ(folder.ReadFile("userset.dat"), "A = 1\nSUPPRESS_DEMO = 1\nB = 2\n");
}

TEST(Settings, LoadOnceAndResetForTests) {
  vxtest::FreshFolder folder({{"A", "1"}}, true);
  ASSERT_EQ(SettingsLoad(), SETTINGS_OK);
  folder.WriteFile("userset.dat", "A = 2\n");
  // A second load is a no-op that reports success and keeps A = 1 rather than reading the edited
  // file.
  EXPECT_EQ(SettingsLoad(), SETTINGS_OK);
  EXPECT_EQ(SettingsGetInt("A", 0), 1);
  SettingsResetForTests();
  EXPECT_FALSE(SettingsIsLoaded());
  ASSERT_EQ(SettingsLoad(), SETTINGS_OK);
  EXPECT_EQ(SettingsGetInt("A", 0), 2);
}

TEST(Settings, DefaultsStore) {
  vxtest::FreshFolder folder;
  // Loading defaults needs the folder that SettingsLoad fixes.
  EXPECT_EQ(SettingsDefaultsLoad(), SETTINGS_DEFAULTS_NO_FOLDER);
  ASSERT_EQ(SettingsLoad(), SETTINGS_OK);
  EXPECT_EQ(SettingsDefaultsGetInt("X"), 0);
  // Without default.dat the defaults load fails, and a missing default reads as 0.
  EXPECT_EQ(SettingsDefaultsLoad(), SETTINGS_LOAD_FAILED);
  folder.WriteFile("default.dat", "X = 12\n");
  ASSERT_EQ(SettingsDefaultsLoad(), SETTINGS_OK);
  EXPECT_EQ(SettingsDefaultsGetInt("x"), 12);
  // The defaults store includes the built-in defaults, read here as an int.
  EXPECT_EQ(SettingsDefaultsGetInt("WORKSPACE_COLOR"), 11711231);
  char buf[16];
  EXPECT_EQ(SettingsDefaultsGetString("VIEW_COLOR", buf, sizeof buf), SETTINGS_OK);
  EXPECT_STREQ(buf, "0");
  EXPECT_EQ(SettingsDefaultsGetString("NONE", buf, sizeof buf), SETTINGS_NOT_FOUND);
}

TEST(CheckedPtrArray, GrowsAndRemoves) {
  CheckedPtrArray* a = PtrArrayCreate(0, 4);
  // A new array starts with a capacity of 50.
  EXPECT_EQ(a->capacity, 50u);
  static int cells[120];
  // Append can return a different array, so the result replaces the old pointer.
  for (int i = 0; i < 120; ++i) a = PtrArrayAppend(a, &cells[i]);
  EXPECT_EQ(PtrArrayCount(a), 120);
  // Capacity grows in steps of 50: 50, then 100, then 150 for the 120 entries.
  EXPECT_EQ(a->capacity, 150u);
  EXPECT_EQ(PtrArrayGet(a, 119), &cells[119]);
  // Remove returns the removed pointer and shifts the later entries down by one.
  EXPECT_EQ(PtrArrayRemove(a, 1), &cells[1]);
  EXPECT_EQ(PtrArrayGet(a, 0), &cells[0]);
  EXPECT_EQ(PtrArrayGet(a, 1), &cells[2]);
  EXPECT_EQ(PtrArrayCount(a), 119);
  PtrArrayDestroy(a);
}

TEST(CheckedPtrArrayDeathTest, MisuseEndsTheProgram) {
  // EXPECT_EXIT runs each statement in a child process. Creating with 8 as the second argument,
  // reading index 0 of an empty array and counting a null array each exit with code 1.
  EXPECT_EXIT(PtrArrayCreate(0, 8), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(
      {
        CheckedPtrArray* a = PtrArrayCreate(0, 4);
        PtrArrayGet(a, 0);
      },
      testing::ExitedWithCode(1), "");
  EXPECT_EXIT(PtrArrayCount(nullptr), testing::ExitedWithCode(1), "");
}
