// A test that must not hang on a call that waits for ever (an open of a
// pipe nobody opens, a read nobody writes): while a guard lives, once its
// time is up, the thread that made it gets SIGALRM every 100 ms, so the
// waiting system call returns EINTR and the test goes on to fail instead of
// holding the whole run. A signal of its own for that thread, not alarm():
// the process's other threads (Qt's) could take a process-wide one.
#pragma once

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vxtest {

class HangGuard {
 public:
  explicit HangGuard(std::chrono::milliseconds limit) {
    struct sigaction sa {};
    sa.sa_handler = +[](int) {};
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: the waiting call ends
    sigaction(SIGALRM, &sa, &old_);
    const pthread_t target = pthread_self();
    watchdog_ = std::thread([this, target, limit] {
      std::unique_lock<std::mutex> hold(lock_);
      if (ended_.wait_for(hold, limit, [this] { return done_; })) return;
      fired_ = true;
      do pthread_kill(target, SIGALRM);
      while (!ended_.wait_for(hold, std::chrono::milliseconds(100), [this] { return done_; }));
    });
  }
  ~HangGuard() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      done_ = true;
    }
    ended_.notify_all();
    watchdog_.join();
    sigaction(SIGALRM, &old_, nullptr);
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

  // Whether the time ran out (something waited).
  bool Fired() {
    std::lock_guard<std::mutex> hold(lock_);
    return fired_;
  }

 private:
  struct sigaction old_ {};
  std::mutex lock_;
  std::condition_variable ended_;
  bool done_ = false;
  bool fired_ = false;
  std::thread watchdog_;
};

}  // namespace vxtest
