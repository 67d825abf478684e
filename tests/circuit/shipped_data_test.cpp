// Shipped data: found beside the executable in the build tree and in the
// install prefix's share folder; a start outside a folder of the program's
// own fills the user's folder with what it lacks and starts there.
#include "circuit/shipped_data.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/dead_save.h"
#include "testsupport/fresh_folder.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A shipped data folder: a demo circuit, a lesson in a sub-folder, a sound.
void Ship(const fs::path& data) {
  Write(data / "Circuits" / "Analog Demo.cct", "demo");
  Write(data / "Lessons" / "More" / "First.cct", "lesson");
  Write(data / "Sounds" / "Click.wav", "click");
}

TEST(ShippedData, FoundBesideTheExecutableOrInTheInstallPrefix) {
  vxtest::FreshFolder folder;
  const fs::path root = folder.path();
  const struct {
    const char* what;
    fs::path exe, data;
  } cases[] = {
      {"build tree", root / "build" / "src" / "app" / "vorlanix", root / "build" / "src" / "app" / "data"},
      {"install prefix", root / "usr" / "bin" / "vorlanix", root / "usr" / "share" / "vorlanix"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShippedDataFolder(c.exe), fs::path());
    fs::create_directories(c.data);
    EXPECT_EQ(ShippedDataFolder(c.exe), fs::path()) << "a folder without circuits is not the data";
    Ship(c.data);
    EXPECT_EQ(ShippedDataFolder(c.exe), c.data);
  }
}

TEST(ShippedData, UserFolderFollowsXdgDataHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const std::string keepXdg = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(UserDataFolder(), fs::path("/data/home/vorlanix"));
  setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
  setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
  EXPECT_EQ(UserDataFolder(), fs::path(std::getenv("HOME")) / ".local" / "share" / "vorlanix");
  if (oldXdg) setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}

TEST(ShippedData, StartOutsideAProgramFolderFillsTheUsersFolder) {
  vxtest::FreshFolder folder;
  const fs::path root = folder.path();
  const fs::path exe = root / "prefix" / "bin" / "vorlanix";
  Ship(root / "prefix" / "share" / "vorlanix");
  const fs::path user = root / "home" / "vorlanix";
  const fs::path elsewhere = root / "elsewhere";
  fs::create_directories(elsewhere);
  // The user's own demo is kept; the rest arrives.
  Write(user / "Circuits" / "Analog Demo.cct", "mine");
  EXPECT_EQ(ChooseStartupFolder(exe, elsewhere, user), user);
  EXPECT_EQ(Read(user / "Circuits" / "Analog Demo.cct"), "mine");
  EXPECT_EQ(Read(user / "Lessons" / "More" / "First.cct"), "lesson");
  EXPECT_EQ(Read(user / "Sounds" / "Click.wav"), "click");
  EXPECT_FALSE(fs::exists(user / "Sounds" / "Click.wav.partial"));
  // Nothing is missing any more.
  EXPECT_EQ(CopyMissingFiles(root / "prefix" / "share" / "vorlanix", user), 0);
  // A folder with the program's settings is kept as the start-up folder.
  Write(elsewhere / "userset.dat", "SUPPRESS_DEMO = 1\n");
  EXPECT_EQ(ChooseStartupFolder(exe, elsewhere, user), elsewhere);
  EXPECT_FALSE(fs::exists(elsewhere / "Circuits"));
  // Without a home the program starts where it is.
  fs::remove(elsewhere / "userset.dat");
  EXPECT_EQ(ChooseStartupFolder(exe, elsewhere, fs::path()), elsewhere);
  // A user folder that cannot be made (a file stands in its way).
  Write(root / "blocked", "x");
  EXPECT_EQ(ChooseStartupFolder(exe, elsewhere, root / "blocked" / "vorlanix"), elsewhere);
}

// The first start copies as the saves write: a link planted where a copy
// is made sends no byte outside the user's folder and does not become the
// user's file.
TEST(ShippedData, TheFirstCopyNeverWritesThroughAPlantedLink) {
  vxtest::FreshFolder folder;
  const fs::path root = folder.path();
  const fs::path shipped = root / "prefix" / "share" / "vorlanix";
  Ship(shipped);
  const fs::path user = root / "home" / "vorlanix";
  const fs::path outside = root / "outside";
  Write(outside / "victim", "victim");
  fs::create_directories(user / "Sounds");
  fs::create_symlink(outside / "victim", user / "Sounds" / "Click.wav.partial");
  fs::create_directory_symlink(outside, user / "Lessons");
  EXPECT_EQ(ChooseStartupFolder(root / "prefix" / "bin" / "vorlanix", root / "elsewhere", user), user);
  EXPECT_EQ(Read(outside / "victim"), "victim");
  EXPECT_FALSE(fs::exists(outside / "More"));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(user / "Sounds" / "Click.wav")));
  EXPECT_EQ(Read(user / "Sounds" / "Click.wav"), "click");
  EXPECT_EQ(Read(user / "Circuits" / "Analog Demo.cct"), "demo");
}

// Temporary files that a kill left behind go at the next start, in the
// start-up folder and every folder below it, the user's own ones too: only
// what a save of ours made, only old ones, never through a link, never
// deeper than the bound. A user's files of like names stay.
TEST(ShippedData, StartRemovesStaleTemporariesOfOurOwn) {
  vxtest::FreshFolder folder;
  const fs::path root = folder.path();
  Ship(root / "prefix" / "share" / "vorlanix");
  const fs::path user = root / "home" / "vorlanix";
  const fs::path outside = root / "outside";
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::path tooDeep = user;
  for (int level = 0; level <= kSweepDepth; ++level) tooDeep /= "d";
  // Saves that died, by the file each was saving.
  const struct {
    fs::path target;
    bool old, goes;
  } saves[] = {
      {user / "userset.dat", true, true},
      {user / "Circuits" / "x.cct", true, true},
      {user / "Lessons" / "More" / "First.cct", true, true},
      {user / "Circuits" / "y.cct", false, false},  // a save may be under way
      {outside / "z.cct", true, false},             // behind a link
      {user / "My Work" / "plan.cct", true, true},  // the user's own folders
      {user / "My Work" / "2026" / "May" / "log.txt", true, true},
      {user / ".hidden" / "a.arr", true, true},
      {tooDeep.parent_path() / "deep.cct", true, true},
      {tooDeep / "deeper.cct", true, false},
  };
  std::vector<fs::path> temporaries;
  for (const auto& s : saves) {
    fs::create_directories(s.target.parent_path());
    temporaries.push_back(vxtest::LeaveDeadSave(s.target));
    ASSERT_FALSE(temporaries.back().empty()) << s.target;
  }
  // The user's files, old and private, some of names much like ours.
  const fs::path users[] = {user / "Circuits" / "x.cct.partial", user / "Circuits" / "notes.txt",
                            user / "..vxsave-abcdef", user / "My Work" / ".report.vxsave-backup",
                            user / "My Work" / "2026" / ".plan.cct.vxsave-Mine01"};
  for (const fs::path& p : users) {
    Write(p, "x");
    fs::permissions(p, fs::perms(0600));
  }
  for (size_t k = 0; k < std::size(saves); ++k)
    if (saves[k].old) fs::last_write_time(temporaries[k], old);
  for (const fs::path& p : users) fs::last_write_time(p, old);
  fs::create_directory_symlink(outside, user / "Sounds");
  fs::create_directory_symlink(outside, user / "My Work" / "2026" / "away");
  Write(user / "userset.dat", "SUPPRESS_DEMO = 1\n");
  EXPECT_EQ(ChooseStartupFolder(root / "prefix" / "bin" / "vorlanix", user, user), user);
  for (size_t k = 0; k < std::size(saves); ++k)
    EXPECT_EQ(fs::exists(temporaries[k]), !saves[k].goes) << temporaries[k];
  for (const fs::path& p : users) EXPECT_TRUE(fs::exists(p)) << p;
}

}  // namespace
