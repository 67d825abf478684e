// A pipe planted at a name a circuit reads or writes neither holds the
// program (no wait in open, read or write) nor ends it, and the refusal is
// said where a user started from the desktop looks: the status line of the
// workspace windows, not only the error stream. So is a picture that would
// keep the program busy.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../core/app_window_fixture.h"
#include "core/run_control.h"
#include "core/workspace_commands.h"
#include "support/confined_files.h"
#include "support/say_once.h"
#include "testsupport/hang_guard.h"
#include "toolkit/xvt_res.h"

using namespace vxtest;

namespace {

namespace fs = std::filesystem;

constexpr char kLog[] = "Example Log.txt";

std::string StatusOf(WINDOW w) {
  Workspace* ws = WorkspaceOfWindow(w);
  return ws && ws->statusBar ? statbar_get_field(ws->statusBar, 0) : std::string("<no status bar>");
}

class PlantedFile : public AppWindowTest {
 protected:
  PlantedFile() : AppWindowTest({{"AUTO_CALCULATE", "1"}}) {}
  // A shipped example in the Circuits folder, opened in a window of its own.
  WINDOW OpenExample(const char* name) {
    const fs::path circuits = folder_.path() / "Circuits";
    fs::create_directories(circuits);
    fs::copy_file(SourceDir() / "data" / "Circuits" / name, circuits / name, fs::copy_options::overwrite_existing);
    const std::vector<WINDOW> before = WindowListSnapshot();
    OpenCircuitInNewWindow(nullptr, name, 0);
    for (WINDOW w : WindowListSnapshot())
      if (std::find(before.begin(), before.end(), w) == before.end()) return w;
    return NULL_WIN;
  }
};

// Whether a peer reads from the pipe (so that a write open would go through
// and a write would reach it) or nobody has it open.
class PlantedPipe : public PlantedFile, public ::testing::WithParamInterface<bool> {};

// The shipped Data Logger example, with a pipe where its log goes: it opens
// and runs at once, nothing reaches the pipe, and both windows say why the
// log is not written.
TEST_P(PlantedPipe, TheDataLoggerExampleOpensAndRunsAndSaysWhy) {
  ASSERT_EQ(mkfifo((folder_.path() / kLog).c_str(), 0600), 0);
  const bool peer = GetParam();
  const int reader = peer ? open((folder_.path() / kLog).c_str(), O_RDONLY | O_NONBLOCK) : -1;
  if (peer) {
    ASSERT_GE(reader, 0);
  }
  WINDOW example = NULL_WIN;
  {
    HangGuard guard(std::chrono::seconds(5));
    example = OpenExample("Data Logger.cct");
    ASSERT_NE(example, NULL_WIN);
    DoCommand(example, CMD_RUN, 0);
    xvt_test_run_events(600);
    DoCommand(example, CMD_STOP, 0);
    EXPECT_FALSE(guard.Fired()) << "the program waited on the pipe";
  }
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(folder_.path() / kLog)));
  if (peer) {
    char c = 0;
    EXPECT_LE(read(reader, &c, 1), 0) << "a byte reached the pipe";
    close(reader);
  }
  EXPECT_TRUE(xvt_test_messages().empty()) << "a box would hold a running circuit";
  const std::string said = std::string("The file ") + kLog + " is not opened: " + kConfinedSpecialReason;
  for (WINDOW w : {win, example}) EXPECT_EQ(StatusOf(w), said);
  // The notice outlasts the clock's refreshes.
  HookUpdateStatusLine(example);
  EXPECT_EQ(StatusOf(example), said);
}

INSTANTIATE_TEST_SUITE_P(Peer, PlantedPipe, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "AReaderHoldsIt" : "NobodyHoldsIt");
                         });

// The shipped Image Negative example with something else than a picture
// where its Sunset.jpg goes: a progressive file of thousands of scans that
// each walk every block (File > Open stayed busy for minutes), or a pipe. It
// opens and runs; the refusal is one message, naming the file as the circuit
// does, once on the error stream and on the status lines.
TEST_F(PlantedFile, TheImageNegativeExampleOpensAndSaysWhyOnce) {
  const fs::path picture = folder_.path() / "Sunset.jpg";
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string said;
  } cases[] = {
      {"thousands of scans",
       [&] {
         fs::copy_file(SourceDir() / "fuzz" / "regressions" / "jpeg_reader_fuzz" /
                           "progressive_7000_empty_scans_of_4096_by_4096",
                       picture);
       },
       "The file Sunset.jpg is not read: it has too many scans for its size (decoding stopped at scan 193)."},
      {"a pipe", [&] { ASSERT_EQ(mkfifo(picture.c_str(), 0600), 0); },
       std::string("The file Sunset.jpg is not opened: ") + kConfinedSpecialReason},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.plant();
    SayOnceResetForTests();
    testing::internal::CaptureStderr();
    const WINDOW example = OpenExample("Image Negative.cct");
    ASSERT_NE(example, NULL_WIN);
    DoCommand(example, CMD_RUN, 0);
    xvt_test_run_events(300);
    DoCommand(example, CMD_STOP, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    EXPECT_EQ(err.find(c.said), err.rfind(c.said)) << err;
    EXPECT_EQ(err.find("can't open"), std::string::npos) << err;
    EXPECT_EQ(err.find(folder_.path().string()), std::string::npos) << err;
    EXPECT_TRUE(xvt_test_messages().empty()) << "a box would hold a running circuit";
    for (WINDOW w : {win, example}) EXPECT_EQ(StatusOf(w), c.said);
    xvt_vobj_destroy(example);
    xvt_test_run_events(50);
    fs::remove(picture);
  }
}

}  // namespace
