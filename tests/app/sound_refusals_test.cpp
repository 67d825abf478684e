// A sound card, capture device or MIDI port that cannot be opened is said
// once where a user started from the desktop looks, the status line, and the
// running circuit goes on without a box to hold it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../core/app_window_fixture.h"
#include "core/run_control.h"
#include "media/sound_device.h"
#include "media/wave_file.h"
#include "parts/comm/midi_ports.h"
#include "support/say_once.h"

using namespace vxtest;

namespace {

std::string StatusOf(WINDOW w) {
  Workspace* ws = WorkspaceOfWindow(w);
  return ws && ws->statusBar ? statbar_get_field(ws->statusBar, 0) : std::string("<no status bar>");
}

class SoundRefusals : public AppWindowTest {
 protected:
  // "hw:77" names a card no machine has.
  SoundRefusals() : AppWindowTest({{"SOUND_DEVICE", "hw:77"}, {"CAPTURE_DEVICE", "hw:77"}}) {}
};

TEST_F(SoundRefusals, SaidOnceOnTheStatusLineWhileTheCircuitRuns) {
  const std::vector<uint8_t> tone = WaveImageNew(1, 8000, 16, 1600);
  ASSERT_FALSE(tone.empty());
  const struct {
    const char* what;
    std::function<void()> call;
    const char *starts, *ends;
  } cases[] = {
      // Played on a thread of its own: shown at the clock's next refresh.
      {"Play Sound", [&] { SoundPlayImage(tone.data(), tone.size(), false), SoundWaitIdle(); },
       "The sound output \"hw:77\" cannot be opened (", "); going on without it."},
      {"Sound Synthesizer", [&] { SoundPlayImage(tone.data(), tone.size(), true); },
       "The sound output \"hw:77\" cannot be opened (", "); going on without it."},
      {"Audio Capture",
       [] {
         std::vector<uint8_t> buffer(800);
         WaveInRecord(buffer.data(), 800, 8000, 1, 1);
       },
       "The sound input \"hw:77\" cannot be opened (", "); going on without it."},
      // Port 15: no sequencer here, or no sixteenth port where there is one.
      {"MIDI Send", [] { MidiSendNote(60, 100, 0, 1, 0, 15); }, "MIDI: ", " send nothing."},
  };
  RunCircuit(win);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SayOnceResetForTests();  // the two outputs say the same
    testing::internal::CaptureStderr();
    for (int again = 0; again < 3; ++again) c.call();
    xvt_test_run_events(300);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "said other than once: " << said;
    const std::string status = StatusOf(win);
    EXPECT_EQ(status, said.substr(0, said.size() - 1));
    EXPECT_EQ(status.rfind(c.starts, 0), 0u) << status;
    ASSERT_GE(status.size(), std::string(c.ends).size());
    EXPECT_EQ(status.substr(status.size() - std::string(c.ends).size()), c.ends) << status;
  }
  MidiCloseAll();
  EXPECT_TRUE(ws->running);
  EXPECT_GT(ws->simTime, 0.0);
  EXPECT_TRUE(xvt_test_messages().empty()) << "a box would hold the running circuit";
  StopCircuit(win);
}

}  // namespace
