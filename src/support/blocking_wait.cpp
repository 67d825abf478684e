#include "support/blocking_wait.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "toolkit/xvt.h"

int64_t WaitClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void WaitRepaint() { xvt_app_process_paint_events(); }

namespace {
struct WorkState {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
};
}  // namespace

bool RunWhileRepainting(std::function<void()> work, int64_t timeoutMs) {
  auto state = std::make_shared<WorkState>();
  std::thread worker([state, work = std::move(work)] {
    work();
    std::lock_guard lock(state->m);
    state->done = true;
    state->cv.notify_all();
  });
  const int64_t deadline = timeoutMs < 0 ? -1 : WaitClockMs() + timeoutMs;
  for (;;) {
    {
      std::unique_lock lock(state->m);
      if (state->cv.wait_for(lock, std::chrono::milliseconds(25), [&] { return state->done; })) break;
    }
    if (deadline >= 0 && WaitClockMs() >= deadline) {
      worker.detach();
      return false;
    }
    WaitRepaint();
  }
  worker.join();
  return true;
}
