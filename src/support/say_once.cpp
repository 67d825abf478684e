#include "support/say_once.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// Enough for the parts of a circuit that refuse at the same time; a bound,
// since a name can come from a wire and change at every step.
constexpr size_t kRemembered = 32;

struct Said {
  std::mutex lock;
  std::deque<std::string> texts;
  void (*show)(const std::string&) = nullptr;
  std::thread::id showThread;
  std::string pending;  // said on another thread, not shown yet
};

Said& Memory() {
  static Said* said = new Said();  // never destroyed: a report at exit still finds it
  return *said;
}

}  // namespace

bool SayOnceIsNew(const std::string& text) {
  Said& m = Memory();
  std::lock_guard<std::mutex> hold(m.lock);
  for (const std::string& t : m.texts)
    if (t == text) return false;
  if (m.texts.size() == kRemembered) m.texts.pop_front();
  m.texts.push_back(text);
  return true;
}

void SayOnce(const std::string& text) {
  if (!SayOnceIsNew(text)) return;
  std::fprintf(stderr, "%s\n", text.c_str());
  Said& m = Memory();
  void (*show)(const std::string&) = nullptr;
  {
    std::lock_guard<std::mutex> hold(m.lock);
    if (!m.show) return;
    if (m.showThread != std::this_thread::get_id()) {
      m.pending = text;
      return;
    }
    show = m.show;
  }
  show(text);
}

void SayOnceSetShow(void (*show)(const std::string& text)) {
  Said& m = Memory();
  std::lock_guard<std::mutex> hold(m.lock);
  m.show = show;
  m.showThread = std::this_thread::get_id();
  m.pending.clear();
}

void SayOnceShowPending() {
  Said& m = Memory();
  std::string text;
  void (*show)(const std::string&) = nullptr;
  {
    std::lock_guard<std::mutex> hold(m.lock);
    if (m.pending.empty() || !m.show || m.showThread != std::this_thread::get_id()) return;
    text.swap(m.pending);
    show = m.show;
  }
  show(text);
}

void FileRefusedOnce(const std::string& path, const char* why) {
  SayOnce("The file " + path + " is not opened: " + why);
}

void SayOnceResetForTests() {
  Said& m = Memory();
  std::lock_guard<std::mutex> hold(m.lock);
  m.texts.clear();
  m.pending.clear();
}
