// MIDI Send's bytes through a recording backend, the port table's reset at
// the clock stop, and the real sequencer where none is present.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/family_hooks.h"
#include "parts/arraymath/arraymath_fixture.h"
#include "parts/comm/comm_parts.h"
#include "parts/comm/midi_ports.h"
#include "support/say_once.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"

using vxtest::MathDesk;

namespace {

using Msg = std::array<int, 4>;  // port, status, data1, data2
// Every message the recording backend receives, in order, as port, status and two data bytes; each
// fixture and test clears it before checking.
std::vector<Msg> g_sent;
// Ports below this count open and the recorder answers NoPort for any other, so ports 0 and 1 work
// and port 3 does not.
int g_ports = 2;

// The first callback opens a port, the second records the three bytes it is handed, and the third
// does nothing.
const MidiBackend kRecorder{
    [](int port) { return port < g_ports ? MidiOpen::Opened : MidiOpen::NoPort; },
    [](int port, const uint8_t m[3]) { g_sent.push_back({port, m[0], m[1], m[2]}); },
    [](int) {},
};

// A desk holding one MIDI Send part whose trigger mode, program, port and channel come from the
// constructor's arguments.
struct MidiDesk : MathDesk {
  int part = -1;
  MidiDesk(int trigger, int program, int port, int channel) {
    MidiSetBackend(&kRecorder);
    g_sent.clear();
    // Term 0 is the trigger, term 1 the note and term 2 the velocity, as the tests below drive
    // them.
    part = Place(MIDISEND_TYPE, {{0, 0.0}, {1, 60.0}, {2, 100.0}});
    (*this)[part].choice = trigger;
    (*this)[part].choice2 = program;
    (*this)[part].shorts[0] = static_cast<int16_t>(port);
    (*this)[part].shorts[1] = static_cast<int16_t>(channel);
    // Runs the part once with the trigger at 0, before any Trigger call.
    Run(part);
  }
  // Closing the ports and clearing the backend keep later tests from reaching the recorder or
  // finding ports still open.
  ~MidiDesk() {
    MidiCloseAll();
    MidiSetBackend(nullptr);
  }
  void Trigger(double v) {
    Set(part, 0, v);
    Run(part);
  }
};

TEST(MidiSend, StrobeSendsProgramOnceThenNotesOnRisingEdges) {
  // Strobe mode, program 5, port 1, channel 3: the program change goes out once as 0xC3, then each
  // rising edge sends a note on, 0x93, with note 60 and velocity 100.
  MidiDesk d(0, 5, 1, 3);
  d.Trigger(5.0);
  d.Trigger(0.0);  // falling: nothing in Strobe mode
  d.Trigger(5.0);
  EXPECT_EQ(g_sent, (std::vector<Msg>{{1, 0xC3, 5, 0}, {1, 0x93, 60, 100}, {1, 0x93, 60, 100}}));
  // Velocity 0 sends nothing; clamping of notes and velocities.
  g_sent.clear();
  // A velocity of exactly 0.0 sends nothing, even on a rising edge.
  d.Set(d.part, 2, 0.0);
  d.Trigger(0.0);
  d.Trigger(5.0);
  EXPECT_TRUE(g_sent.empty());
  // Note 128.7 clamps to 127.
  d.Set(d.part, 1, 128.7);
  d.Set(d.part, 2, -3.0);
  d.Trigger(0.0);
  d.Trigger(5.0);
  // -3 is not 0.0, so it sends, clamped to 0.
  EXPECT_EQ(g_sent, (std::vector<Msg>{{1, 0x93, 127, 0}}));
}

TEST(MidiSend, GateSendsOnAndOffAndArraysPlayChords) {
  // Gate mode, program 0, port 0, channel 0: the rising edge sends a note on (0x90) for each of
  // the three cells, and the falling edge sends a note off (0x80) for each, with the same
  // velocity.
  MidiDesk d(1, 0, 0, 0);
  const double chord = MathDesk::Make({3}, {{60, 64, 67}});
  d.Set(d.part, 1, chord);
  d.Trigger(5.0);
  d.Trigger(0.0);
  EXPECT_EQ(g_sent, (std::vector<Msg>{{0, 0xC0, 0, 0},
                                      {0, 0x90, 60, 100},
                                      {0, 0x90, 64, 100},
                                      {0, 0x90, 67, 100},
                                      {0, 0x80, 60, 100},
                                      {0, 0x80, 64, 100},
                                      {0, 0x80, 67, 100}}));
}

TEST(MidiSend, ClockStopResetsEveryOpenPortAndTheNextNoteReopens) {
  MidiDesk d(0, 7, 0, 2);
  d.Trigger(5.0);
  g_sent.clear();
  ASSERT_TRUE(MidiPortOpen(0));
  EngineServicesGet().MidiCloseAll();
  EXPECT_FALSE(MidiPortOpen(0));
  // Two controller messages, 123 then 120, for each status from 0xB0 to 0xBF on the one open port:
  // 16 channels times 2 gives 32.
  ASSERT_EQ(g_sent.size(), 32u);
  EXPECT_EQ(g_sent[0], (Msg{0, 0xB0, 123, 0}));
  EXPECT_EQ(g_sent[1], (Msg{0, 0xB0, 120, 0}));
  EXPECT_EQ(g_sent[31], (Msg{0, 0xBF, 120, 0}));
  g_sent.clear();
  d.Trigger(0.0);
  d.Trigger(5.0);
  // The reopened port gets its program change again, 0xC2 with program 7, before the note.
  EXPECT_EQ(g_sent, (std::vector<Msg>{{0, 0xC2, 7, 0}, {0, 0x92, 60, 100}}));
  // A port beyond the devices sends nothing and says so once, every time
  // it is tried; the ports there are go on.
  g_sent.clear();
  // Port 3 fails three times with result 1 yet writes one line; port 1 then opens and takes its
  // program change and note.
  testing::internal::CaptureStderr();
  for (int again = 0; again < 3; ++again) EXPECT_EQ(MidiSendNote(60, 100, 0, 1, 0, 3), 1);
  EXPECT_EQ(MidiSendNote(60, 100, 0, 1, 0, 1), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "MIDI: there is no MIDI output port 3; MIDI Send parts on that port send nothing.\n");
  EXPECT_EQ(g_sent, (std::vector<Msg>{{1, 0xC0, 0, 0}, {1, 0x90, 60, 100}}));
}

TEST(MidiSend, UnconnectedVelocityDoesNothing) {
  MidiSetBackend(&kRecorder);
  g_sent.clear();
  MathDesk d;
  // Only the trigger and note terms are given, so the velocity input stays unconnected.
  const int i = d.Place(MIDISEND_TYPE, {{0, 0.0}, {1, 60.0}});
  d.Run(i);
  d.Set(i, 0, 5.0);
  d.Run(i);
  EXPECT_TRUE(g_sent.empty());
  EXPECT_EQ(d[i].hasValue, 0);
  MidiSetBackend(nullptr);
}

TEST(MidiSend, WithoutASequencerTheNoteIsDroppedAndTheCircuitGoesOn) {
  // With no backend at all the call returns 1 and the circuit carries on.
  MidiSetBackend(nullptr);
  EXPECT_EQ(MidiSendNote(60, 100, 0, 1, 0, 0), 1);
  EXPECT_EQ(MidiSendNote(60, 100, 0, 1, 0, 0), 1);
  MidiCloseAll();
  // Said once, whichever port is tried.
  static const MidiBackend kNoSequencer{[](int) { return MidiOpen::NoSequencer; }, nullptr, nullptr};
  MidiSetBackend(&kNoSequencer);
  // Clears what was said earlier in the process, so this message can be seen here.
  SayOnceResetForTests();
  testing::internal::CaptureStderr();
  // Ports 0, 5 and 0 again all return 1, but the sequencer message is written once.
  for (int port : {0, 5, 0}) EXPECT_EQ(MidiSendNote(60, 100, 0, 1, 0, port), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "MIDI: the ALSA sequencer cannot be opened; MIDI Send parts send nothing.\n");
  MidiSetBackend(nullptr);
}

TEST(MidiSend, DialogClampsAndRemembersItsSettings) {
  MathDesk d;
  const int i = d.Place(MIDISEND_TYPE);
  // The default name keeps its trailing space.
  EXPECT_STREQ(d[i].name, "MIDI Send ");
  // OK with the typed port 22 stores 15, so the port is clamped; channel 9, program 40 and mode 1
  // are kept, and port and program are saved in the settings.
  xvt_test_script_dialog(9943, XvtDlgScript().Choose(11, 1).Text(17, "22").Text(13, "9").Choose(15, 40).Press(1));
  EXPECT_TRUE(PartClassOf(MIDISEND_TYPE).Dialog(d.win(), i));
  EXPECT_EQ(d[i].choice, 1);
  EXPECT_EQ(d[i].choice2, 40);
  EXPECT_EQ(d[i].shorts[0], 15);
  EXPECT_EQ(d[i].shorts[1], 9);
  EXPECT_EQ(SettingsGetInt("MIDISEND_PORT", 0), 15);
  EXPECT_EQ(SettingsGetInt("MIDISEND_PROGRAM", 0), 40);
  // Cancel returns false and leaves the mode at 1.
  xvt_test_script_dialog(9943, XvtDlgScript().Choose(11, 0).Press(2));
  EXPECT_FALSE(PartClassOf(MIDISEND_TYPE).Dialog(d.win(), i));
  EXPECT_EQ(d[i].choice, 1);
  // Button 3 deletes the part, so the part count falls back to its index.
  xvt_test_script_dialog(9943, XvtDlgScript().Press(3));
  EXPECT_TRUE(PartClassOf(MIDISEND_TYPE).Dialog(d.win(), i));
  EXPECT_EQ(d.ws.partCount, i);
}

}  // namespace
