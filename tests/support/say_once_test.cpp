// A refusal that keeps coming is said once, even while other refusals come
// between; what is remembered stays bounded.
#include "support/say_once.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// What the calls wrote on the error stream.
template <typename F>
std::string Said(F calls) {
  testing::internal::CaptureStderr();
  calls();
  return testing::internal::GetCapturedStderr();
}

TEST(SayOnce, ARefusalThatKeepsComingIsSaidOnce) {
  SayOnceResetForTests();
  const std::string first = Said([] {
    for (int step = 0; step < 5; ++step) {
      FileRefusedOnce("a.wav", "it lies outside");
      FileRefusedOnce("b.wav", "it lies outside");
      FileRefusedOnce("a.wav", "it is reached through a link");
    }
  });
  EXPECT_EQ(first,
            "The file a.wav is not opened: it lies outside\n"
            "The file b.wav is not opened: it lies outside\n"
            "The file a.wav is not opened: it is reached through a link\n");
  // Once many others have come, an old refusal is said again.
  const std::string later = Said([] {
    for (int k = 0; k < 100; ++k) SayOnce("other " + std::to_string(k));
    FileRefusedOnce("a.wav", "it lies outside");
  });
  EXPECT_EQ(later.substr(later.rfind("The file")), "The file a.wav is not opened: it lies outside\n");
  // A start afresh forgets what was said.
  SayOnceResetForTests();
  EXPECT_EQ(Said([] { SayOnce("other 99"); }), "other 99\n");
}

std::vector<std::string> g_shown;
void Show(const std::string& text) { g_shown.push_back(text); }

// What is said new is shown once where the program shows it (the status
// lines); said on a worker thread, it waits for the event thread to ask.
TEST(SayOnce, WhatIsSaidNewIsShownOnTheEventThread) {
  SayOnceResetForTests();
  g_shown.clear();
  SayOnceSetShow(Show);
  const std::string said = Said([] {
    FileRefusedOnce("a.txt", "it is not a regular file");
    FileRefusedOnce("a.txt", "it is not a regular file");
  });
  EXPECT_EQ(said, "The file a.txt is not opened: it is not a regular file\n");
  EXPECT_EQ(g_shown, std::vector<std::string>{"The file a.txt is not opened: it is not a regular file"});
  Said([] { std::thread([] { FileRefusedOnce("b.txt", "it is not a regular file"); }).join(); });
  EXPECT_EQ(g_shown.size(), 1u) << "shown off the event thread";
  SayOnceShowPending();
  SayOnceShowPending();
  EXPECT_EQ(g_shown, (std::vector<std::string>{"The file a.txt is not opened: it is not a regular file",
                                               "The file b.txt is not opened: it is not a regular file"}));
  SayOnceSetShow(nullptr);
  Said([] { FileRefusedOnce("c.txt", "it is not a regular file"); });
  EXPECT_EQ(g_shown.size(), 2u);
  SayOnceResetForTests();
}

}  // namespace
