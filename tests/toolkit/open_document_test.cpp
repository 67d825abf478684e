// Handing a document to the desktop's opener: the program goes on at once;
// an opener that finds no viewer is heard of when it ends, one that opens a
// viewer (and may run as long as it) counts as done.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "testsupport/fresh_folder.h"
#include "toolkit/open_document.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace fs = std::filesystem;

namespace {

// A fake xdg-open first on PATH, and test mode off, for one test.
class Opener : public ::testing::Test {
 protected:
  void SetUp() override {
    xvt_test_start();
    wasTestMode_ = xvt_test_enabled();
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    bin_ = folder_.path() / "bin";
    fs::create_directories(bin_);
    setenv("PATH", (bin_.string() + ":" + oldPath_).c_str(), 1);
    xvt_test_set_enabled(false);
  }
  void TearDown() override {
    xvt_test_set_enabled(wasTestMode_);
    setenv("PATH", oldPath_.c_str(), 1);
  }
  void FakeOpener(const std::string& body) {
    const fs::path script = bin_ / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(script, fs::perms::owner_all);
  }

  vxtest::FreshFolder folder_;
  fs::path bin_;
  std::string oldPath_;
  bool wasTestMode_ = true;
};

// The program never waits for the opener; an opener that ends without a
// viewer is heard of when it ends, however long it took to find none.
TEST_F(Opener, AFailedOpenerIsHeardOfWithoutWaiting) {
  const struct {
    const char* body;
    bool failed;
  } cases[] = {
      {"echo 'xdg-open: no method available for opening' >&2; exit 3", true},
      {"sleep 3.5; exit 4", true},  // tries many programs before giving up
      {"exit 0", false},
      {"sleep 2; exit 0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    FakeOpener(c.body);
    int failures = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(xvt_sys_open_document("/tmp/guide.pdf", [&failures] { ++failures; }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    for (int waited = 0; waited < 6000 && failures == 0; waited += 100) xvt_test_run_events(100);
    xvt_test_run_events(300);
    EXPECT_EQ(failures, c.failed ? 1 : 0);
  }
  // No opener at all: refused at once.
  setenv("PATH", bin_.string().c_str(), 1);
  fs::remove(bin_ / "xdg-open");
  EXPECT_FALSE(xvt_sys_open_document("/tmp/guide.pdf", [] {}));
}

}  // namespace
