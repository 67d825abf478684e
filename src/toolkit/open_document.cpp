// Opening a document in the desktop's own viewer.
#include "toolkit/open_document.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/impl.h"

extern char** environ;

namespace {

constexpr int kOpenerWaitMs = 1500;

std::vector<std::string>& Opened() {
  static auto* v = new std::vector<std::string>();
  return *v;
}

bool g_refuse = false;

}  // namespace

bool xvt_sys_open_document(const char* path) {
  if (!path || !*path) return false;
  if (XvtTestMode()) {
    Opened().emplace_back(path);
    return !g_refuse;
  }
  std::string arg(path);
  char opener[] = "xdg-open";
  char* argv[] = {opener, arg.data(), nullptr};
  pid_t pid = 0;
  // The program ignores SIGPIPE; the opener (a shell script) gets it back.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t pipeOnly;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &pipeOnly);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  const int spawned = posix_spawnp(&pid, "xdg-open", nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  if (spawned != 0) return false;
  // Without a viewer the opener gives up at once with a failing status (and
  // says so only on stderr); with one it ends soon or runs as long as the
  // viewer. Wait a moment for the first case, then reap it on the side.
  for (int waited = 0; waited < kOpenerWaitMs; waited += 10) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

std::vector<std::string> xvt_test_opened_documents() { return Opened(); }

void xvt_test_refuse_documents(bool refuse) { g_refuse = refuse; }

void XvtOpenDocumentResetForTests() {
  Opened().clear();
  g_refuse = false;
}
