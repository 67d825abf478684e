/*
 * Runs blocking work on a worker thread while the calling thread waits in 25 ms slices and
 * repaints between them. The two threads share only a heap WorkState, and each wait's statistics
 * are kept for LastRepaintWaitStats.
 */
#include "support/blocking_wait.h"

#include <algorithm>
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
RepaintWaitStats g_lastWait;
}  // namespace

RepaintWaitStats LastRepaintWaitStats() { return g_lastWait; }

bool RunWhileRepainting(std::function<void()> work, int64_t timeoutMs) {
  // Shared ownership keeps the flag and lock alive for a worker that is detached on a time-out and
  // finishes after this function has returned.
  auto state = std::make_shared<WorkState>();
  std::thread worker([state, work = std::move(work)] {
    work();
    std::lock_guard lock(state->m);
    state->done = true;
    state->cv.notify_all();
  });
  const int64_t deadline = timeoutMs < 0 ? -1 : WaitClockMs() + timeoutMs;
  RepaintWaitStats stats;
  int64_t last = WaitClockMs();
  // Measures the time since the previous repaint or the start, so longestGapMs covers the whole
  // wait, including its final stretch.
  auto gap = [&] {
    const int64_t now = WaitClockMs();
    stats.longestGapMs = std::max(stats.longestGapMs, now - last);
    last = now;
  };
  for (;;) {
    {
      std::unique_lock lock(state->m);
      if (state->cv.wait_for(lock, std::chrono::milliseconds(25), [&] { return state->done; })) break;
    }
    if (deadline >= 0 && WaitClockMs() >= deadline) {
      worker.detach();
      g_lastWait = stats;
      return false;
    }
    gap();
    WaitRepaint();
    ++stats.steps;
  }
  worker.join();
  gap();
  g_lastWait = stats;
  return true;
}
