// Saving through a temporary file: the temporary is hidden, private and made
// exclusively, the saved file gets the target's permissions, links planted
// in the folder send no bytes outside it, and temporaries left by a save
// that died are removed when the folder is next saved into.
#include "support/safe_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "arrays/array_file_text.h"
#include "circuit/circuit_writer.h"
#include "circuit/folders.h"
#include "circuit/packages.h"
#include "core/workspace.h"
#include "media/jpeg_codec.h"
#include "support/settings.h"
#include "testsupport/dead_save.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/xvt_res.h"
#include "toolkit/xvt_test.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

unsigned FullMode(const fs::path& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

unsigned Mode(const fs::path& p) { return FullMode(p) & 0777; }

std::vector<std::string> Temporaries(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (SafeSaveIsTempName(e.path().filename().string())) out.push_back(e.path().filename().string());
  return out;
}

void MakeOld(const fs::path& p) {
  fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

class SafeSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xvt_test_start();
    umask(022);
    SafeSaveForgetSweepsForTests();  // a folder of an earlier test may have had this one's inode
  }
  vxtest::FreshFolder folder_;
};

TEST_F(SafeSaveTest, TemporaryIsHiddenPrivateAndTakesTheTargetsPermissionsAtTheRename) {
  fs::create_directory("sub");
  SafeSave s;
  ASSERT_TRUE(SafeSaveBegin(&s, "sub/data.arr"));
  const fs::path temp(s.temp);
  EXPECT_EQ(temp.parent_path(), fs::path("sub"));
  EXPECT_EQ(temp.filename().string().rfind(".data.arr.vxsave-", 0), 0u) << temp;
  EXPECT_TRUE(SafeSaveIsTempName(temp.filename().string()));
  EXPECT_EQ(FullMode(temp), static_cast<unsigned>(S_ISVTX | 0600));
  std::fputs("new", s.file);
  ASSERT_TRUE(SafeSaveCommit(&s));
  EXPECT_EQ(Read("sub/data.arr"), "new");
  EXPECT_EQ(Mode("sub/data.arr"), 0644u);  // a new file: 0666 under the umask
  EXPECT_FALSE(fs::exists(temp));

  fs::permissions("sub/data.arr", fs::perms(0640));
  ASSERT_TRUE(SafeSaveBytes("sub/data.arr", "again", 5));
  EXPECT_EQ(Read("sub/data.arr"), "again");
  EXPECT_EQ(Mode("sub/data.arr"), 0640u);

  // Dropped or failed saves leave the target as it was and no temporary.
  ASSERT_TRUE(SafeSaveBegin(&s, "sub/data.arr"));
  std::fputs("half", s.file);
  SafeSaveAbandon(&s);
  ASSERT_TRUE(SafeSaveBegin(&s, "sub/data.arr"));
  s.failed = true;
  EXPECT_FALSE(SafeSaveCommit(&s));
  EXPECT_EQ(Read("sub/data.arr"), "again");
  EXPECT_TRUE(Temporaries("sub").empty());
  EXPECT_FALSE(SafeSaveBegin(&s, "missing/x.arr"));
  EXPECT_FALSE(SafeSaveBegin(&s, ""));
}

// Only what a save of ours left goes: a user's files of like names stay,
// however old, private or hidden, and so does a temporary that may belong
// to a save under way.
TEST_F(SafeSaveTest, OnlyTemporariesOfDeadSavesGoWhenTheFolderIsNextSavedInto) {
  const fs::path dead = vxtest::LeaveDeadSave("big.cct");
  const fs::path young = vxtest::LeaveDeadSave("young.arr");  // a save may be about to lock it
  ASSERT_FALSE(dead.empty());
  ASSERT_FALSE(young.empty());
  EXPECT_EQ(FullMode(dead), static_cast<unsigned>(S_ISVTX | 0600));
  MakeOld(dead);

  SafeSave live;  // a save still running in this folder, however old
  ASSERT_TRUE(SafeSaveBegin(&live, "live.arr"));
  MakeOld(live.temp);
  const struct {
    const char* name;
    unsigned mode;
  } notOurs[] = {{".notes.vxsave-12", 0600},      {"big.arr.a1B2c3", 0600},        {".big.cct.XyZ123", 0600},
                 {"x.vxsave-abcdef", 0600},       {"..vxsave-abcdef", 0600},       {".report.vxsave-backup", 0600},
                 {".report.vxsave-backup", 0644}, {".report.vxsave-backup", 01644}, {".report.vxsave-backup", 01700}};
  fs::create_directory(".dir.vxsave-abcdef");
  MakeOld(".dir.vxsave-abcdef");
  for (const auto& n : notOurs) {
    SCOPED_TRACE(n.name);
    Write(n.name, "keep");
    fs::permissions(n.name, fs::perms(n.mode));
    MakeOld(n.name);
    SafeSaveForgetSweepsForTests();  // each save a sweep of its own
    ASSERT_TRUE(SafeSaveBytes("other.txt", "x", 1));
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(young));
    EXPECT_TRUE(fs::exists(live.temp));
    EXPECT_EQ(Read(n.name), "keep") << std::oct << n.mode;
    EXPECT_TRUE(fs::exists(".dir.vxsave-abcdef"));
  }
  std::fputs("done", live.file);
  ASSERT_TRUE(SafeSaveCommit(&live));
  EXPECT_EQ(Read("live.arr"), "done");
}

// A folder saved into again and again is swept once in the time a
// temporary takes to turn stale, not at every save: a sweep lists the
// whole folder, and a package of many files is imported into one.
TEST_F(SafeSaveTest, AFolderIsSweptOnceInTheTimeATemporaryTakesToTurnStale) {
  ASSERT_TRUE(SafeSaveBytes("first.txt", "x", 1));
  const fs::path dead = vxtest::LeaveDeadSave("big.cct");
  ASSERT_FALSE(dead.empty());
  MakeOld(dead);
  ASSERT_TRUE(SafeSaveBytes("second.txt", "x", 1));
  EXPECT_TRUE(fs::exists(dead));
  fs::create_directory("sub");  // another folder is swept at its first save
  const fs::path deadInSub = vxtest::LeaveDeadSave("sub/big.cct");
  MakeOld(deadInSub);
  ASSERT_TRUE(SafeSaveBytes("sub/x.txt", "x", 1));
  EXPECT_FALSE(fs::exists(deadInSub));
  SafeSaveForgetSweepsForTests();  // as when that time has passed
  ASSERT_TRUE(SafeSaveBytes("third.txt", "x", 1));
  EXPECT_FALSE(fs::exists(dead));
}

void GreyRow(void*, int32_t, unsigned char* row) {
  for (int i = 0; i < 4; ++i) row[i] = 128;
}

// Every save of the program, as (name of the saved file, the save).
struct Saver {
  const char* what;
  const char* leaf;
  std::function<bool(const char*)> save;
};

std::vector<Saver> Savers() {
  return {
      {"settings", "userset.dat",
       [](const char* p) {
         auto store = SettingsStoreNew();
         SettingsStoreAppend(store.get(), "KEY", "value");
         return SettingsWriteFile(store.get(), p) == 1;
       }},
      {"print settings", "print.set", [](const char* p) { return XvtPrintSaveSettings(PRINT_RCD{}, p); }},
      {"package", "out.pkg",
       [](const char* p) {
         int total = 0;
         return WritePackageFile(p, "", nullptr, RequirementLists{}, &total) == 0;
       }},
      {"requirements list", "Requirements.txt",
       [](const char* p) { return WriteRequirementsList(p, "t", RequirementLists{}); }},
      {"circuit", "c.cct",
       [](const char* p) {
         Workspace ws{};
         return WriteCircuitFile(p, &ws);
       }},
      {"array", "a.arr",
       [](const char* p) {
         ArrayFileSaver saver;
         if (!saver.Open(p)) return false;
         std::fputs("1\tparameters\n", saver.file());
         return saver.Commit();
       }},
      {"picture", "p.jpg",
       [](const char* p) {
         std::string error;
         return JpegEncodeFile(p, 4, 2, 1, GreyRow, nullptr, &error);
       }},
  };
}

TEST_F(SafeSaveTest, EverySaveIgnoresLinksPlantedInItsFolder) {
  fs::create_directory("outside");
  fs::create_directory("folder");
  for (const Saver& s : Savers()) {
    SCOPED_TRACE(s.what);
    const fs::path victim = fs::absolute("outside") / s.leaf;
    Write(victim, "ORIGINAL");
    const fs::path target = fs::path("folder") / s.leaf;
    // Links on the names temporary files used to have, and on the target.
    for (const char* suffix : {".tmp", ".vxpart"}) fs::create_symlink(victim, target.string() + suffix);
    fs::create_symlink(victim, target);
    ASSERT_TRUE(s.save(target.c_str()));
    EXPECT_EQ(Read(victim), "ORIGINAL");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_TRUE(fs::is_regular_file(target));
    EXPECT_EQ(Mode(target), 0644u);
    EXPECT_TRUE(Temporaries("folder").empty());
  }
}

TEST_F(SafeSaveTest, PackageImportIgnoresLinksPlantedInTheTargetFolder) {
  SettingsLoad();
  ASSERT_TRUE(InitDirectories());
  const fs::path sounds = FolderPath(FOLDER_SOUNDS);
  const fs::path victim = fs::absolute("victim.wav");
  Write(victim, "ORIGINAL");
  fs::create_symlink(victim, sounds / "good.wav.vxpart");
  std::string pkg(1, 10);
  auto i32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) pkg.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
  };
  i32(8);
  pkg += "good.wav";
  i32(4);
  pkg += "GOOD!";
  Write("in.pkg", pkg);
  std::string circuit;
  EXPECT_EQ(ImportPackageFile("in.pkg", IMPORT_ALL, &circuit), 1);
  EXPECT_EQ(Read(sounds / "good.wav"), "GOOD");
  EXPECT_FALSE(fs::is_symlink(sounds / "good.wav"));
  EXPECT_EQ(Read(victim), "ORIGINAL");
}

}  // namespace
