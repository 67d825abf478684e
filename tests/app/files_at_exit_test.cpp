// Streams that File Open still holds are flushed and closed however the
// program ends: File > Exit and closing its last window after Run and Stop,
// and each quit signal to the real program while the circuit runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "circuit/circuit_writer.h"
#include "core/app.h"
#include "core/connectivity.h"
#include "core/dispatch.h"
#include "core/run_control.h"
#include "core/workspace_commands.h"
#include "core/workspace.h"
#include "core/workspace_draw.h"
#include "parts/control/constant.h"
#include "parts/files/files_parts.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Settings = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kFile = "held.bin";
// 42.0 as File Write One writes a Double: little-endian.
const std::string kWritten("\0\0\0\0\0\0\x45\x40", 8);

// One or more Doubles 42.0, as the strobes wrote them.
::testing::AssertionResult Holds42s(const std::string& bytes) {
  if (bytes.empty() || bytes.size() % 8 != 0) return ::testing::AssertionFailure() << bytes.size() << " bytes";
  for (size_t k = 0; k < bytes.size(); k += 8)
    if (bytes.compare(k, 8, kWritten) != 0) return ::testing::AssertionFailure() << "not 42.0 at byte " << k;
  return ::testing::AssertionSuccess();
}

Workspace* Ws(WINDOW w) { return static_cast<Workspace*>(xvt_vobj_get_data(w)); }

void CentreOf(const RCT& r, int* x, int* y) {
  *x = (r.left + r.right) / 2;
  *y = (r.top + r.bottom) / 2;
}

// A Constant of value v whose output sits on pin `pin` of part `reader`.
void ConstantOn(WINDOW win, int reader, int pin, double v) {
  Workspace* ws = Ws(win);
  ConstantAddPart(win, "Cons.", "", 0);
  const int c = ws->partCount - 1;
  ws->parts[c].setting = v;
  ws->parts[c].x[0] = 0;
  ws->parts[c].y[0] = 0;
  PartClassOf(CONSTANT_TYPE).Layout(win, c);
  int cx = 0, cy = 0, tx = 0, ty = 0;
  CentreOf(ws->parts[c].pinRect[0], &cx, &cy);
  CentreOf(ws->parts[reader].pinRect[pin], &tx, &ty);
  ws->parts[c].x[0] = tx - cx;
  ws->parts[c].y[0] = ty - cy;
}

// File Open ("Write", held.bin) opened by a Constant 5; above it File Write
// One, whose handle pin sits on File Open's, writes the Constant 42 on a
// Constant 5. The rebuild opens the file and writes one Double into the
// stream's buffer.
void BuildHeldFileCircuit(WINDOW win) {
  Workspace* ws = Ws(win);
  const PartClass& open = PartClassOf(FILEOPEN_TYPE);
  const PartClass& write = PartClassOf(FILEWRITEONE_TYPE);
  open.Create(win, 0);
  const int o = ws->partCount - 1;
  std::snprintf(ws->parts[o].name, sizeof ws->parts[o].name, "%s", kFile);
  ws->parts[o].choice = 1;  // Write
  ws->parts[o].x[0] = 300;
  ws->parts[o].y[0] = 300;
  write.Create(win, 0);
  const int w = ws->partCount - 1;
  ws->parts[w].x[0] = 300;
  ws->parts[w].y[0] = 210;
  ws->mouseMode = MOUSE_IDLE;
  open.Layout(win, o);
  write.Layout(win, w);
  ConstantOn(win, w, 1, 42.0);  // before the strobe, so the value is there when it rises
  ConstantOn(win, o, 0, 5.0);
  ConstantOn(win, w, 0, 5.0);
  for (int i = 0; i < ws->partCount; ++i) {
    ws->parts[i].selected = 0;
    DrawPart(win, i, nullptr);  // as placed: laid out with its bounds
  }
  RebuildCircuit(win);
}

// The program started as the toolkit starts it, in a fresh folder.
class FilesAtExit : public ::testing::Test {
 protected:
  FilesAtExit() : folder_(Settings{{"AUTO_CALCULATE", "1"}}) { xvt_test_start(TaskEventHandler); }
  ~FilesAtExit() override { xvt_test_clear_messages(); }

  // The circuit in the first window; its value sits in the stream's buffer.
  WINDOW Prepared() {
    WINDOW w = WindowListSnapshot()[0];
    BuildHeldFileCircuit(w);
    DoCommand(w, CMD_RUN, 0);
    for (int k = 0; k < 5; ++k) {
      xvt_app_process_pending_events();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    DoCommand(w, CMD_STOP, 0);
    EXPECT_TRUE(fs::exists(folder_.path() / kFile));
    EXPECT_EQ(folder_.ReadFile(kFile), "");  // still buffered
    return w;
  }
  static void Send(WINDOW w, EVENT_TYPE type, int32_t tag = 0) {
    EVENT ev;
    ev.type = type;
    ev.v.cmd.tag = tag;
    xvt_win_dispatch_event(w, &ev);
  }

  vxtest::FreshFolder folder_;
};

TEST_F(FilesAtExit, FileExitWritesWhatIsHeld) {
  WINDOW w = Prepared();
  xvt_test_push_ask_button("Discard");
  Send(w, E_COMMAND, 140);  // File > Exit
  EXPECT_EQ(WindowListCount(), 0);
  EXPECT_TRUE(Holds42s(folder_.ReadFile(kFile)));
}

TEST_F(FilesAtExit, ClosingTheLastWindowWritesWhatIsHeld) {
  WINDOW w = Prepared();
  xvt_test_push_ask_button("Discard");
  Send(w, E_CLOSE);
  EXPECT_EQ(WindowListCount(), 0);
  EXPECT_TRUE(Holds42s(folder_.ReadFile(kFile)));
}

// The program built beside this test binary (build/<kind>/src/app).
fs::path Program() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path().parent_path().parent_path() / "src" / "app" / "vorlanix";
}

// How the program is ended: the signals sent, in order, a moment apart.
struct Ending {
  const char* name;
  std::vector<int> signals;
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class FilesAtExitProgram : public ::testing::TestWithParam<Ending> {};

// Under the test run's X server, as the other end-to-end tests run: the
// demo circuit is merged when the first window gets its size.
TEST_P(FilesAtExitProgram, SignalWritesWhatIsHeld) {
  const char* display = std::getenv("VX_E2E_DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X server for end-to-end tests (VX_E2E_DISPLAY unset)";
  const fs::path program = Program();
  if (!fs::exists(program)) GTEST_SKIP() << "no program at " << program;
  vxtest::FreshFolder folder(Settings{{"AUTO_CALCULATE", "1"}});
  // The circuit, written by the program's own writer, opens as the demo.
  {
    xvt_test_start(TaskEventHandler);
    WINDOW w = WindowListSnapshot()[0];
    BuildHeldFileCircuit(w);
    fs::create_directories(folder.path() / "Circuits");
    ASSERT_TRUE(WriteCircuitFile((folder.path() / "Circuits" / "Analog Demo.cct").c_str(), Ws(w)));
    // This process's own stream goes; the program makes the file anew.
    xvt_test_push_ask_button("Discard");
    AppQuit();
    fs::remove(folder.path() / kFile);
    folder.WriteFile("userset.dat", "SUPPRESS_DEMO = 0\nAUTO_CALCULATE = 1\n");
  }
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0 && std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
  env.emplace_back("QT_QPA_PLATFORM=xcb");
  env.emplace_back(std::string("DISPLAY=") + display);
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string path = program.string();
  char* argv[] = {path.data(), nullptr};
  // Started as from a terminal: whatever this test inherited, the signals
  // reach the program with their default actions.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), nullptr, &attr, argv, envp.data());
  posix_spawnattr_destroy(&attr);
  ASSERT_EQ(spawned, 0);
  // The file appears when File Open opens it; the write follows at once.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(folder.path() / kFile) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const bool opened = fs::exists(folder.path() / kFile);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(folder.ReadFile(kFile), "") << "written before the end: the test shows nothing";
  int status = 0;
  pid_t ended = 0;
  for (int sig : GetParam().signals) {
    ASSERT_EQ(ended, 0) << "the program ended before signal " << sig;
    kill(pid, sig);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ended = waitpid(pid, &status, WNOHANG);
  }
  if (ended == 0) ended = waitpid(pid, &status, 0);
  ASSERT_EQ(ended, pid);
  ASSERT_TRUE(opened) << "the program never opened " << kFile;
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
  EXPECT_TRUE(Holds42s(folder.ReadFile(kFile)));
}

// SIGPIPE (a pipe or a peer gone) must not end it at all.
INSTANTIATE_TEST_SUITE_P(Signals, FilesAtExitProgram,
                         ::testing::Values(Ending{"Term", {SIGTERM}}, Ending{"Hangup", {SIGHUP}},
                                           Ending{"Interrupt", {SIGINT}}, Ending{"Quit", {SIGQUIT}},
                                           Ending{"BrokenPipeThenTerm", {SIGPIPE, SIGTERM}}),
                         [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

}  // namespace
