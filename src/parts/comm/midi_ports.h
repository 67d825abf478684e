// MIDI output ports 0..15: the writable ports of the ALSA sequencer in a
// stable sorted order, opened on first use and reset and closed together
// whenever the clock stops. The bytes go through a backend that tests
// replace.
#pragma once

#include <cstdint>

enum class MidiOpen { Opened, NoPort, NoSequencer };
struct MidiBackend {
  // Opens output port k, or says why it cannot.
  MidiOpen (*open)(int port) = nullptr;
  // One short message of three bytes (status, data1, data2).
  void (*send)(int port, const uint8_t msg[3]) = nullptr;
  void (*close)(int port) = nullptr;
};
// Replaces the backend (null: the ALSA sequencer); closes nothing.
void MidiSetBackend(const MidiBackend* backend);

// Sends a note on (on nonzero) or off, after a program change when the
// channel's program differs; 0 when sent, 1 when the port cannot be opened,
// which is said once (error stream and status lines) and the run goes on.
int MidiSendNote(uint8_t note, uint8_t velocity, int channel, short on, int program, int port);
// Silences (all sound off, all notes off on the 16 channels) and closes
// every open port.
void MidiCloseAll();
// True while port k is open.
bool MidiPortOpen(int port);

// The General MIDI program names ("0-Acoustic Grand Piano" ...) and drum
// names of the notes 35..81 ("35 Bass Drum 2" ...).
extern const char* const MidiProgramNames[128];
extern const char* const MidiDrumNames[47];
