// A pipe planted at a name a circuit reads or writes neither holds the
// program (no wait in open, read or write) nor ends it, and the refusal is
// said where a user started from the desktop looks: the status line of the
// workspace windows, not only the error stream.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "../core/app_window_fixture.h"
#include "core/run_control.h"
#include "core/workspace_commands.h"
#include "support/confined_files.h"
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

// Whether a peer reads from the pipe (so that a write open would go through
// and a write would reach it) or nobody has it open.
class PlantedPipe : public AppWindowTest, public ::testing::WithParamInterface<bool> {
 protected:
  PlantedPipe() : AppWindowTest({{"AUTO_CALCULATE", "1"}}) {}
};

// The shipped Data Logger example, with a pipe where its log goes: it opens
// and runs at once, nothing reaches the pipe, and both windows say why the
// log is not written.
TEST_P(PlantedPipe, TheDataLoggerExampleOpensAndRunsAndSaysWhy) {
  const fs::path circuits = folder_.path() / "Circuits";
  fs::create_directories(circuits);
  fs::copy_file(SourceDir() / "data" / "Circuits" / "Data Logger.cct", circuits / "Data Logger.cct");
  ASSERT_EQ(mkfifo((folder_.path() / kLog).c_str(), 0600), 0);
  const bool peer = GetParam();
  const int reader = peer ? open((folder_.path() / kLog).c_str(), O_RDONLY | O_NONBLOCK) : -1;
  if (peer) {
    ASSERT_GE(reader, 0);
  }
  WINDOW example = NULL_WIN;
  {
    HangGuard guard(std::chrono::seconds(5));
    OpenCircuitInNewWindow(nullptr, "Data Logger.cct", 0);
    for (WINDOW w : WindowListSnapshot())
      if (w != win) example = w;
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

}  // namespace
