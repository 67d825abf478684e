// The folder set: the three modes, folders made on first use, the remote
// folders, names from circuit data, and the Directories dialog.
#include "circuit/folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "circuit/directories_dialog.h"
#include "support/settings.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

namespace fs = std::filesystem;

namespace {

// With the settings this fresh folder gives, InitDirectories makes every listed folder directly
// under the start-up folder, and FolderPath returns those paths.
TEST(Folders, ModeZeroMakesTheSevenFoldersUnderTheStartupFolder) {
  vxtest::FreshFolder folder;
  SettingsLoad();
  ASSERT_TRUE(InitDirectories());
  EXPECT_TRUE(Folders().FolderSettingsInForce);
  EXPECT_TRUE(Folders().SoundsFolderUsable);
  for (const char* name :
       {"Circuits", "Tables", "Documentation", "Lessons", "Funcgen", "Sounds", "Shapes"})
    EXPECT_TRUE(fs::is_directory(folder.path() / name)) << name;
  EXPECT_EQ(fs::path(FolderPath(FOLDER_CIRCUITS)), folder.path() / "Circuits");
  EXPECT_EQ(fs::path(FolderPath(FOLDER_LESSONS)), folder.path() / "Lessons");

  DIRECTORY dir{};
  std::snprintf(dir.path, sizeof dir.path, "%s", "unchanged");
  // Called with 1, the setter fails and leaves dir as it was; called with 0, it writes the Tables
  // path into dir.
  EXPECT_FALSE(SetCircuitsDirectory(1, &dir));
  EXPECT_STREQ(dir.path, "unchanged");
  EXPECT_TRUE(SetTablesDirectory(0, &dir));
  EXPECT_EQ(fs::path(dir.path), folder.path() / "Tables");
}

// The local root has no trailing separator, so the folders become siblings named "baseCircuits"
// and so on; the remote root ends in "/", so its folders sit inside it.
TEST(Folders, CommonRootsAreGluedToTheFolderNames) {
  vxtest::FreshFolder folder;
  const std::string root = (folder.path() / "base").string();
  const std::string remote = (folder.path() / "far").string() + "/";
  fs::create_directory(remote);
  fs::create_directory(remote + "Circuits");
  folder.WriteFile("userset.dat", "DIRECTORY_MODE = 1\nCOMMON_LOCAL_DIRECTORY = " + root +
                                      "\nCOMMON_REMOTE_DIRECTORY = " + remote +
                                      "\nCIRCUITS_REMOTE_ENABLE = 1\nLESSONS_REMOTE = 1\n"
                                      "SUPPRESS_DEMO = 1\n");
  SettingsLoad();
  ASSERT_TRUE(InitDirectories());
  // No separator is put between a root and a folder name.
  EXPECT_EQ(FolderPath(FOLDER_CIRCUITS).string(), root + "Circuits");
  EXPECT_TRUE(fs::is_directory(root + "Circuits"));
  // FolderPath with 1 gives the remote path, and LESSONS_REMOTE = 1 makes even the plain Lessons
  // path the remote one; no TABLES key was written, so tablesRemoteEnabled stays false.
  EXPECT_EQ(FolderPath(FOLDER_CIRCUITS, 1).string(), remote + "Circuits");
  EXPECT_EQ(FolderPath(FOLDER_LESSONS).string(), remote + "Lessons");
  EXPECT_TRUE(Folders().circuitsRemoteEnabled);
  EXPECT_FALSE(Folders().tablesRemoteEnabled);
}

// The local Circuits folder would sit under a plain file, so it cannot be made: InitDirectories
// fails, both flags stay false, and each folder path falls back to the start-up folder.
TEST(Folders, ALocalFolderThatCannotBeMadeLeavesTheSettingsOutOfForce) {
  vxtest::FreshFolder folder;
  folder.WriteFile("plain", "a file, not a folder");
  folder.WriteFile("userset.dat", "DIRECTORY_MODE = 2\nCIRCUITS_LOCAL_DIRECTORY = " +
                                      (folder.path() / "plain" / "Circuits").string() +
                                      "\nSUPPRESS_DEMO = 1\n");
  SettingsLoad();
  EXPECT_FALSE(InitDirectories());
  EXPECT_FALSE(Folders().FolderSettingsInForce);
  EXPECT_FALSE(Folders().SoundsFolderUsable);
  EXPECT_EQ(FolderPath(FOLDER_CIRCUITS), folder.path());
  EXPECT_EQ(FolderPath(FOLDER_SHAPES), folder.path());
}

// Either separator is accepted and case is ignored, and out receives the on-disk spelling; a
// missing file, any ".." that leaves the folder, an absolute path or an empty name is refused.
TEST(Folders, NamesFromCircuitDataStayInTheirFolder) {
  vxtest::FreshFolder folder;
  fs::create_directories(folder.path() / "Cars");
  folder.WriteFile("Cars/Red Car.cct", "x");
  struct Case {
    const char* name;
    bool found;
    const char* resolved;
  } cases[] = {
      {"Cars/Red Car.cct", true, "Cars/Red Car.cct"},
      {"cars\\RED CAR.CCT", true, "Cars/Red Car.cct"},
      {"Cars\\Blue Car.cct", false, ""},
      {"..\\outside.cct", false, ""},
      {"Cars/../../x.cct", false, ""},
      {"/etc/passwd", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    fs::path out;
    EXPECT_EQ(ResolveNameInFolder(folder.path(), c.name, &out), c.found) << c.name;
    // out is compared only when a match is expected, because nothing is asserted about it after a
    // refusal.
    if (c.found) {
      EXPECT_EQ(out, folder.path() / c.resolved) << c.name;
    }
  }
}

// Each test gets a fresh folder, a restarted toolkit harness and freshly loaded settings.
class DirectoriesDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xvt_test_start();
    SettingsLoad();
  }
  vxtest::FreshFolder folder_;
};

// A wrong word leaves control 1 disabled, and the dialog returns false. After the right word,
// clearing 91 again keeps it enabled, and 18 then 1 store DIRECTORY_MODE 2.
TEST_F(DirectoriesDialogTest, TheAccessWordEnablesOkAndItStaysEnabled) {
  xvt_test_script_dialog(1553, XvtDlgScript().Text(91, "Tulip"));
  EXPECT_FALSE(DirectoriesDialog());
  EXPECT_FALSE(xvt_test_dialogs().back().Find(1)->enabled);

  xvt_test_script_dialog(1553, XvtDlgScript().Text(91, "MARIGOLD").Text(91, "").Press(18).Press(1));
  EXPECT_TRUE(DirectoriesDialog());
  EXPECT_EQ(SettingsGetInt("DIRECTORY_MODE", 0), 2);
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_MESSAGE),
            "You must quit and restart Vorlanix to see the effects of these changes. If you have "
            "trouble restarting, delete the userset.dat file in the startup directory.");
}

// A DIRECTORIES_ACCESS_WORD setting replaces the accepted word: "Marigold" is now refused, while
// "violet" is accepted in a different case.
TEST_F(DirectoriesDialogTest, TheAccessWordIsASetting) {
  SettingsSetString("DIRECTORIES_ACCESS_WORD", "Violet");
  xvt_test_script_dialog(1553, XvtDlgScript().Text(91, "Marigold").Press(1));
  EXPECT_FALSE(DirectoriesDialog());
  xvt_test_script_dialog(1553, XvtDlgScript().Text(91, "violet").Press(1));
  EXPECT_TRUE(DirectoriesDialog());
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_MESSAGE),
            "You must quit and restart Vorlanix to see the effects of these changes.");
}

// Closing the dialog returns false; in mode 0, 21 shows the start-up folder's Circuits path, 21,
// 23 and 33 are disabled, and 10 is checked.
TEST_F(DirectoriesDialogTest, ModeZeroShowsTheFoldersUnderTheStartupFolder) {
  xvt_test_script_dialog(1553, XvtDlgScript().Close());
  EXPECT_FALSE(DirectoriesDialog());
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  EXPECT_EQ(fs::path(snap.Find(21)->text), folder_.path() / "Circuits");
  EXPECT_FALSE(snap.Find(21)->enabled);
  EXPECT_FALSE(snap.Find(23)->enabled);
  EXPECT_FALSE(snap.Find(33)->enabled);
  EXPECT_TRUE(snap.Find(10)->checked);
}

// The remote root ends in "/", so 24 and 51 show it joined directly to Circuits and Lessons.
// SOUNDS_REMOTE is read with a default of 1, so the 0 returned proves the dialog wrote 0.
TEST_F(DirectoriesDialogTest, CommonModeStoresTheRootsAndFlags) {
  xvt_test_script_dialog(1553, XvtDlgScript()
                                   .Press(11)
                                   .Text(13, "/data/local/")
                                   .Text(16, "/data/remote/")
                                   .Press(23)
                                   .Press(54)
                                   .Text(91, "marigold")
                                   .Press(1));
  ASSERT_TRUE(DirectoriesDialog());
  char text[256] = {};
  SettingsGetString("COMMON_LOCAL_DIRECTORY", text, sizeof text);
  EXPECT_STREQ(text, "/data/local/");
  EXPECT_EQ(SettingsGetInt("DIRECTORY_MODE", 0), 1);
  EXPECT_EQ(SettingsGetInt("CIRCUITS_REMOTE_ENABLE", 0), 1);
  EXPECT_EQ(SettingsGetInt("LESSONS_REMOTE", 0), 1);
  EXPECT_EQ(SettingsGetInt("SOUNDS_REMOTE", 1), 0);
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  EXPECT_EQ(snap.Find(51)->text, "/data/remote/Lessons");
  EXPECT_EQ(snap.Find(24)->text, "/data/remote/Circuits");
}

}  // namespace
