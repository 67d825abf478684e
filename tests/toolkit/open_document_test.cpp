// Handing a document to the desktop's opener: an opener that finds no viewer
// fails at once, and the caller hears of it; one that opens a viewer (and
// may run as long as it) counts as done.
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

TEST_F(Opener, FailsWhenTheOpenerFindsNoViewer) {
  const struct {
    const char* body;
    bool opened;
  } cases[] = {
      {"echo 'xdg-open: no method available for opening' >&2; exit 3", false},
      {"exit 4", false},
      {"exit 0", true},
      {"sleep 5", true},  // a viewer that stays open: not waited for
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    FakeOpener(c.body);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(xvt_sys_open_document("/tmp/guide.pdf"), c.opened);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  }
}

}  // namespace
