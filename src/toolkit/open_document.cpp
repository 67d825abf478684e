// Opening a document in the desktop's own viewer.
#include "toolkit/open_document.h"

#include <spawn.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <csignal>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "toolkit/impl.h"

extern char** environ;

namespace {

constexpr int kPollMs = 100;
// An opener that hands the document to a viewer may run as long as the
// viewer; one still running after this long has shown it, whatever it ends
// with later.
constexpr qint64 kVerdictMs = 30000;

std::vector<std::string>& Opened() {
  static auto* v = new std::vector<std::string>();
  return *v;
}

bool g_refuse = false;

// Reaps the opener from the event loop and reports a failed run.
void Watch(pid_t pid, std::function<void()> failed) {
  auto* timer = new QTimer(QCoreApplication::instance());
  auto* clock = new QElapsedTimer;
  clock->start();
  QObject::connect(timer, &QTimer::destroyed, [clock] { delete clock; });
  QObject::connect(timer, &QTimer::timeout, timer, [timer, pid, clock, failed = std::move(failed)] {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == 0) return;
    timer->stop();
    timer->deleteLater();
    const bool ok = done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok && done == pid && clock->elapsed() < kVerdictMs && failed) failed();
  });
  timer->start(kPollMs);
}

}  // namespace

bool xvt_sys_open_document(const char* path, std::function<void()> failed) {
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
  if (QCoreApplication::instance()) {
    Watch(pid, std::move(failed));
  } else {
    std::thread([pid] {
      int status = 0;
      waitpid(pid, &status, 0);
    }).detach();
  }
  return true;
}

std::vector<std::string> xvt_test_opened_documents() { return Opened(); }

void xvt_test_refuse_documents(bool refuse) { g_refuse = refuse; }

void XvtOpenDocumentResetForTests() {
  Opened().clear();
  g_refuse = false;
}
