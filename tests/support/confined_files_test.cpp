// Names from circuit data reach files beneath their folder only: never by
// "..", an absolute name elsewhere, or a link planted on the way, whether
// the kernel resolves the name (openat2) or the walk does it by hand; and
// only regular files (and folders) open, without ever waiting on a pipe.
#include "support/confined_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/say_once.h"
#include "testsupport/fresh_folder.h"
#include "testsupport/hang_guard.h"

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

// A pipe or a socket planted where a name points is refused at once, for
// every mode, whether or not a peer holds the pipe's other end, and said
// once; regular files and folders open as before.
TEST(ConfinedFiles, PipesAndSocketsAreRefusedWithoutWaiting) {
  vxtest::FreshFolder folder;
  const fs::path root = folder.path() / "root";
  fs::create_directories(root / "sub");
  std::ofstream(root / "sub" / "plain", std::ios::binary) << "plain";
  const fs::path pipe = root / "sub" / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sockPath = (root / "socket").string();
  ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, sockPath.c_str(), sockPath.size() + 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  const std::string r = root.string();
  SayOnceResetForTests();
  for (bool peer : {false, true}) {
    // A peer holding both ends: an open goes through at once, and then the
    // first read waits for bytes that never come.
    const int peerFd = peer ? open(pipe.c_str(), O_RDWR | O_NONBLOCK) : -1;
    for (bool walk : {false, true}) {
      ConfinedForceWalk(walk);
      for (const char* rel : {"sub/pipe", "socket"})
        for (const char* mode : {"rb", "wb", "ab", "r+b", "w+b"}) {
          SCOPED_TRACE(std::string(rel) + " " + mode + (peer ? " with a peer" : "") + (walk ? " walk" : ""));
          vxtest::HangGuard guard(std::chrono::milliseconds(1500));
          errno = 0;
          FILE* f = ConfinedFopen(r, rel, mode);
          const int err = errno;
          if (f) {
            char c = 0;
            if (mode[0] == 'r') {
              EXPECT_EQ(std::fread(&c, 1, 1, f), 0u);
            }
            std::fclose(f);
          }
          EXPECT_EQ(f, nullptr);
          EXPECT_TRUE(ConfinedRefusedAsSpecial(err)) << std::strerror(err);
          EXPECT_FALSE(ConfinedRefusedByLink(err));
          EXPECT_FALSE(guard.Fired()) << "waited on it";
          // A path the user chose is opened the same way.
          errno = 0;
          f = OpenRegularPath((root / rel).string(), mode);
          EXPECT_EQ(f, nullptr);
          if (f) std::fclose(f);
          EXPECT_TRUE(ConfinedRefusedAsSpecial(errno)) << std::strerror(errno);
          EXPECT_FALSE(guard.Fired()) << "waited on it";
        }
    }
    ConfinedForceWalk(false);
    if (peerFd >= 0) close(peerFd);
  }
  close(sock);
  EXPECT_TRUE(fs::is_fifo(pipe));
  // Said once, the first time, with the reason.
  testing::internal::CaptureStderr();
  SayOnceResetForTests();
  for (int k = 0; k < 3; ++k) EXPECT_EQ(ConfinedFopen(r, "sub/pipe", "rb"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "The file " + pipe.string() + " is not opened: " + kConfinedSpecialReason + "\n");
  // What callers rely on stays: a plain file opens, a folder opens as a
  // folder and is no file to read or to choose (said as nothing).
  FILE* f = ConfinedFopen(r, "sub/plain", "rb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  testing::internal::CaptureStderr();
  const int dir = ConfinedOpen(r, "sub", O_RDONLY);
  EXPECT_GE(dir, 0);
  if (dir >= 0) close(dir);
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(ConfinedReadAll(r, "sub", &bytes));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_EQ(OpenRegularPath((root / "sub").string(), "rb"), nullptr);
  EXPECT_EQ(errno, EISDIR);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
