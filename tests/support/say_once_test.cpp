// A refusal that keeps coming is said once, even while other refusals come
// between; what is remembered stays bounded.
#include "support/say_once.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
