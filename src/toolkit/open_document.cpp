// Opening a document in the desktop's own viewer.
#include "toolkit/open_document.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <thread>
#include <vector>

#include "toolkit/impl.h"

extern char** environ;

namespace {

std::vector<std::string>& Opened() {
  static auto* v = new std::vector<std::string>();
  return *v;
}

}  // namespace

bool xvt_sys_open_document(const char* path) {
  if (!path || !*path) return false;
  if (XvtTestMode()) {
    Opened().emplace_back(path);
    return true;
  }
  std::string arg(path);
  char opener[] = "xdg-open";
  char* argv[] = {opener, arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // The opener may run as long as the viewer; reap it without holding the window.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

std::vector<std::string> xvt_test_opened_documents() { return Opened(); }
