// Names from circuit data reach files beneath their folder only: never by
// "..", an absolute name elsewhere, or a link planted on the way, whether
// the kernel resolves the name (openat2) or the walk does it by hand.
#include "support/confined_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testsupport/fresh_folder.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ConfinedFiles, NamesAreTakenRelativeToTheirFolder) {
  vxtest::FreshFolder folder;
  const std::string base = folder.path().string();
  const struct {
    std::string name;
    bool taken;
    const char* rel;
  } cases[] = {
      {"a.txt", true, "a.txt"},
      {"sub\\a.txt", true, "sub/a.txt"},
      {base + "/sub/a.txt", true, "sub/a.txt"},
      {base + "\\sub\\a.txt", true, "sub/a.txt"},
      {base, false, ""},
      {"../a.txt", false, ""},
      {"sub/../a.txt", false, ""},
      {"C:\\a.txt", false, ""},
      {"", false, ""},
      {"/etc/passwd", false, ""},
      {base + "x/a.txt", false, ""},  // a folder beside it that shares its beginning
  };
  for (const auto& c : cases) {
    std::string rel;
    EXPECT_EQ(ConfinedRelativeName(base, c.name, &rel), c.taken) << c.name;
    if (c.taken) {
      EXPECT_EQ(rel, c.rel) << c.name;
    }
  }
  // The current folder stands for "".
  std::string rel;
  EXPECT_TRUE(ConfinedRelativeName("", base + "/b", &rel));
  EXPECT_EQ(rel, "b");
}

TEST(ConfinedFiles, NoLinkOnTheWayIsFollowedEitherWay) {
  vxtest::FreshFolder folder;
  const fs::path root = folder.path() / "root";
  const fs::path outside = folder.path() / "outside";
  fs::create_directories(root / "sub");
  fs::create_directories(outside);
  std::ofstream(outside / "secret", std::ios::binary) << "secret";
  std::ofstream(root / "sub" / "mine", std::ios::binary) << "mine";
  fs::create_directory_symlink(outside, root / "linked");
  fs::create_directory_symlink(root / "sub", root / "inner");  // a link, even one that stays inside
  fs::create_symlink(outside / "secret", root / "leaf");
  fs::create_symlink(outside / "none", root / "dangling");
  for (bool walk : {false, true}) {
    SCOPED_TRACE(walk ? "walk" : "openat2");
    ConfinedForceWalk(walk);
    const std::string r = root.string();
    const struct {
      const char* rel;
      int flags;
    } refused[] = {
        {"linked/secret", O_RDONLY},
        {"linked/new", O_WRONLY | O_CREAT | O_TRUNC},
        {"inner/mine", O_RDONLY},
        {"leaf", O_RDONLY},
        {"leaf", O_WRONLY | O_TRUNC},
        {"dangling", O_WRONLY | O_CREAT},
        {"../outside/secret", O_RDONLY},
    };
    for (const auto& c : refused) {
      errno = 0;
      const int fd = ConfinedOpen(r, c.rel, c.flags);
      EXPECT_LT(fd, 0) << c.rel;
      if (fd >= 0) close(fd);
      EXPECT_TRUE(ConfinedRefusedByLink(errno)) << c.rel << " " << errno;
    }
    // A plain file named as a folder fails for what it is, not as a link.
    errno = 0;
    EXPECT_LT(ConfinedOpen(r, "sub/mine/x", O_RDONLY), 0);
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_FALSE(ConfinedRefusedByLink(errno));
    std::string leaf;
    EXPECT_LT(ConfinedOpenParent(r, "linked/new", &leaf), 0);
    // The removal takes the link away, not what it points at.
    EXPECT_TRUE(ConfinedRemove(r, "leaf"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "leaf")));
    fs::create_symlink(outside / "secret", root / "leaf");
    // Files beneath the folder are reached as usual; the folder itself may be a link.
    FILE* f = ConfinedFopen(r, "sub/mine", "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    f = ConfinedFopen((root / "linked").string(), "secret", "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    f = ConfinedFopen(r, "sub/new", "ab");
    ASSERT_NE(f, nullptr);
    std::fputs("x", f);
    std::fclose(f);
    EXPECT_EQ(Read(root / "sub" / "new"), "x");
    fs::remove(root / "sub" / "new");
  }
  ConfinedForceWalk(false);
  EXPECT_EQ(Read(outside / "secret"), "secret");
  EXPECT_FALSE(fs::exists(outside / "new"));
  EXPECT_FALSE(fs::exists(outside / "none"));
}

}  // namespace
