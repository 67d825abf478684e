/*
 * Maps logical MIDI output ports 0..15 onto the writable ports of other ALSA sequencer clients,
 * and sends three-byte messages through a backend that MidiSetBackend can replace. SequencerReady
 * opens the sequencer on first need and makes only one attempt per run. Each port open rescans the
 * clients, so logical port k is the kth entry of the sorted (client, port) list at that moment.
 * g_table keeps the open flag of each port and the last program sent on each of its channels, so
 * MidiSendNote sends a program change only when the program differs. MidiCloseAll silences every
 * open port and clears its flag, so the next note reopens it.
 */
#include "parts/comm/midi_ports.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "media/sound_device.h"
#include "parts/comm/comm_common.h"
#include "support/say_once.h"

// Indexed by program number 0..127, as shown in the MIDI Send program list.
const char* const MidiProgramNames[128] = {
    "0-Acoustic Grand Piano", "1-Bright Acoustic Piano", "2-Electric Grand Piano", "3-Honky-tonk Piano",
    "4-Electric Piano 1", "5-Electric Piano 2", "6-Harpsichord", "7-Clavinet", "8-Celesta", "9-Glockenspiel",
    "10-Music Box", "11-Vibraphone", "12-Marimba", "13-Xylophone", "14-Tubular Bells", "15-Dulcimer",
    "16-Drawbar Organ", "17-Percussive Organ", "18-Rock Organ", "19-Church Organ", "20-Reed Organ",
    "21-Accordion", "22-Harmonica", "23-Tango Accordion", "24-Acoustic Guitar (nylon)",
    "25-Acoustic Guitar (steel)", "26-Electric Guitar (jazz)", "27-Electric Guitar (clean)",
    "28-Electric Guitar (muted)", "29-Overdriven Guitar", "30-Distortion Guitar", "31-Guitar harmonics",
    "32-Acoustic Bass", "33-Electric Bass (finger)", "34-Electric Bass (pick)", "35-Fretless Bass",
    "36-Slap Bass 1", "37-Slap Bass 2", "38-Synth Bass 1", "39-Synth Bass 2", "40-Violin", "41-Viola",
    "42-Cello", "43-Contrabass", "44-Tremolo Strings", "45-Pizzicato Strings", "46-Orchestral Harp",
    "47-Timpani", "48-String Ensemble 1", "49-String Ensemble 2", "50-Synth Strings 1", "51-Synth Strings 2",
    "52-Choir Aahs", "53-Voice Oohs", "54-Synth Voice", "55-Orchestra Hit", "56-Trumpet", "57-Trombone",
    "58-Tuba", "59-Muted Trumpet", "60-French Horn", "61-Brass Section", "62-Synth Brass 1",
    "63-Synth Brass 2", "64-Soprano Sax", "65-Alto Sax", "66-Tenor Sax", "67-Baritone Sax", "68-Oboe",
    "69-English Horn", "70-Bassoon", "71-Clarinet", "72-Piccolo", "73-Flute", "74-Recorder", "75-Pan Flute",
    "76-Blown Bottle", "77-Shakuhachi", "78-Whistle", "79-Ocarina", "80-Lead 1 (square)",
    "81-Lead 2 (sawtooth)", "82-Lead 3 (calliope)", "83-Lead 4 (chiff)", "84-Lead 5 (charang)",
    "85-Lead 6 (voice)", "86-Lead 7 (fifths)", "87-Lead 8 (bass + lead)", "88-Pad 1 (new age)",
    "89-Pad 2 (warm)", "90-Pad 3 (polysynth)", "91-Pad 4 (choir)", "92-Pad 5 (bowed)", "93-Pad 6 (metallic)",
    "94-Pad 7 (halo)", "95-Pad 8 (sweep)", "96-FX 1 (rain)", "97-FX 2 (soundtrack)", "98-FX 3 (crystal)",
    "99-FX 4 (atmosphere)", "100-FX 5 (brightness)", "101-FX 6 (goblins)", "102-FX 7 (echoes)",
    "103-FX 8 (sci-fi)", "104-Sitar", "105-Banjo", "106-Shamisen", "107-Koto", "108-Kalimba", "109-Bag pipe",
    "110-Fiddle", "111-Shanai", "112-Tinkle Bell", "113-Agogo", "114-Steel Drums", "115-Woodblock",
    "116-Taiko Drum", "117-Melodic Tom", "118-Synth Drum", "119-Reverse Cymbal", "120-Guitar Fret Noise",
    "121-Breath Noise", "122-Seashore", "123-Bird Tweet", "124-Telephone Ring", "125-Helicopter",
    "126-Applause", "127-Gunshot",
};

// Indexed by note minus 35, for the notes 35..81.
const char* const MidiDrumNames[47] = {
    "35 Bass Drum 2", "36 Bass Drum 1", "37 Side Stick", "38 Snare Drum 1", "39 Hand Clap", "40 Snare Drum 2",
    "41 Low Tom 2", "42 Closed Hi-hat", "43 Low Tom 1", "44 Pedal Hi-hat", "45 Mid Tom 2", "46 Open Hi-hat",
    "47 Mid Tom 1", "48 High Tom 2", "49 Crash Cymbal 1", "50 High Tom 1", "51 Ride Cymbal 1",
    "52 Chinese Cymbal", "53 Ride Bell", "54 Tambourine", "55 Splash Cymbal", "56 Cowbell",
    "57 Crash Cymbal 2", "58 Vibra Slap", "59 Ride Cymbal 2", "60 High Bongo", "61 Low Bongo",
    "62 Mute High Conga", "63 Open High Conga", "64 Low Conga", "65 High Timbale", "66 Low Timbale",
    "67 High Agogo", "68 Low Agogo", "69 Cabasa", "70 Maracas", "71 Short Whistle", "72 Long Whistle",
    "73 Short Guiro", "74 Long Guiro", "75 Claves", "76 High Wood Block", "77 Low Wood Block",
    "78 Mute Cuica", "79 Open Cuica", "80 Mute Triangle", "81 Open Triangle",
};

namespace {

constexpr int kPorts = 16;

struct PortTable {
  bool open[kPorts] = {};
  // The last program sent on each port and channel. Opening a port fills its row with -1, meaning
  // none sent, so the first note on each channel always sends a program change.
  int8_t program[kPorts][16] = {};
};
PortTable g_table;

// ---- The ALSA sequencer ------------------------------------------------------

struct Sequencer {
  // Null until snd_seq_open succeeds; it is set back to null when the open fails.
  snd_seq_t* seq = nullptr;
  // This client's own port, the source of every event sent; -1 until created.
  int ownPort = -1;
  // Turns raw MIDI bytes into sequencer events, using a 16-byte buffer. If snd_midi_event_new
  // fails it stays null, and AlsaSend then sends nothing.
  snd_midi_event_t* encoder = nullptr;
  // Rebuilt on each AlsaOpen. The vector index is the logical port number.
  std::vector<std::pair<int, int>> ports;  // (client, port), sorted
  // Set on the first attempt, so a sequencer that failed to open is not tried again in this run.
  bool tried = false;
};
Sequencer g_seq;

bool SequencerReady() {
  if (g_seq.seq) return true;
  if (g_seq.tried) return false;
  g_seq.tried = true;
  SoundQuietAlsa();
  // Opens for output only. Mode 0 is the blocking mode.
  if (snd_seq_open(&g_seq.seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) {
    g_seq.seq = nullptr;
    return false;
  }
  snd_seq_set_client_name(g_seq.seq, "Vorlanix");
  // A readable port so other clients can subscribe. The events below go directly to a chosen
  // destination anyway.
  g_seq.ownPort = snd_seq_create_simple_port(g_seq.seq, "Vorlanix out", SND_SEQ_PORT_CAP_READ,
                                             SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
  snd_midi_event_new(16, &g_seq.encoder);
  return true;
}

// The writable ports of other clients, in the order of their numbers.
void ScanPorts() {
  g_seq.ports.clear();
  const int self = snd_seq_client_id(g_seq.seq);
  snd_seq_client_info_t* ci = nullptr;
  snd_seq_port_info_t* pi = nullptr;
  snd_seq_client_info_alloca(&ci);
  snd_seq_port_info_alloca(&pi);
  // Client -1 starts the query before the first client.
  snd_seq_client_info_set_client(ci, -1);
  while (snd_seq_query_next_client(g_seq.seq, ci) >= 0) {
    const int client = snd_seq_client_info_get_client(ci);
    // This program's own client and the system client are never listed.
    if (client == self || client == SND_SEQ_CLIENT_SYSTEM) continue;
    snd_seq_port_info_set_client(pi, client);
    snd_seq_port_info_set_port(pi, -1);
    while (snd_seq_query_next_port(g_seq.seq, pi) >= 0) {
      const unsigned caps = snd_seq_port_info_get_capability(pi);
      // A port is kept only if it accepts both writes and write subscriptions.
      const unsigned want = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
      if ((caps & want) == want) g_seq.ports.emplace_back(client, snd_seq_port_info_get_port(pi));
    }
  }
  // Pairs sort by client, then by port. For example, (128,0) and (20,1) become (20,1),(128,0), so
  // logical port 0 is client 20, port 1.
  std::sort(g_seq.ports.begin(), g_seq.ports.end());
}

// Succeeds when the logical port index exists in the fresh list. Nothing is connected or
// subscribed here; the callers clamp the port to at least 0.
MidiOpen AlsaOpen(int port) {
  if (!SequencerReady()) return MidiOpen::NoSequencer;
  ScanPorts();
  return port < static_cast<int>(g_seq.ports.size()) ? MidiOpen::Opened : MidiOpen::NoPort;
}

void AlsaSend(int port, const uint8_t msg[3]) {
  // Drops the message when there is no sequencer, no encoder, or the index lies beyond the last
  // scan.
  if (!g_seq.seq || !g_seq.encoder || port >= static_cast<int>(g_seq.ports.size())) return;
  snd_seq_event_t ev;
  snd_seq_ev_clear(&ev);
  // Resets the encoder so each call encodes its three bytes from a clean state, not from what a
  // previous message left.
  snd_midi_event_reset_encode(g_seq.encoder);
  // Bytes the encoder cannot turn into a complete event are dropped.
  if (snd_midi_event_encode(g_seq.encoder, msg, 3, &ev) <= 0 || ev.type == SND_SEQ_EVENT_NONE) return;
  snd_seq_ev_set_source(&ev, g_seq.ownPort);
  snd_seq_ev_set_dest(&ev, g_seq.ports[static_cast<size_t>(port)].first, g_seq.ports[static_cast<size_t>(port)].second);
  // Direct delivery: the event bypasses any queue and is sent at once.
  snd_seq_ev_set_direct(&ev);
  snd_seq_event_output_direct(g_seq.seq, &ev);
}

// ALSA holds nothing per logical port, so closing releases nothing; the sequencer itself stays
// open.
void AlsaClose(int) {}

const MidiBackend kAlsa{AlsaOpen, AlsaSend, AlsaClose};
// The active backend. Only MidiSetBackend changes it.
const MidiBackend* g_backend = &kAlsa;

// Packs the status and two data bytes, each truncated to 8 bits, and hands them to the current
// backend.
void Send(int port, int status, int d1, int d2) {
  const uint8_t msg[3] = {static_cast<uint8_t>(status), static_cast<uint8_t>(d1), static_cast<uint8_t>(d2)};
  g_backend->send(port, msg);
}

}  // namespace

void MidiSetBackend(const MidiBackend* backend) { g_backend = backend ? backend : &kAlsa; }

// Ports outside 0..15 are reported as closed.
bool MidiPortOpen(int port) { return port >= 0 && port < kPorts && g_table.open[port]; }

int MidiSendNote(uint8_t note, uint8_t velocity, int channel, short on, int program, int port) {
  // Out-of-range values are clamped, not rejected. For example, port 20 becomes 15 and channel -1
  // becomes 0.
  port = std::clamp(port, 0, kPorts - 1);
  channel = std::clamp(channel, 0, 15);
  // A port that failed to open stays closed, so the open is tried again on each note; only the
  // message is limited to once.
  if (!g_table.open[port]) {
    switch (g_backend->open(port)) {
      case MidiOpen::Opened: break;
      case MidiOpen::NoSequencer:
        SayOnce("MIDI: the ALSA sequencer cannot be opened; MIDI Send parts send nothing.");
        return 1;
      case MidiOpen::NoPort:
        SayOnce("MIDI: there is no MIDI output port " + std::to_string(port) +
                "; MIDI Send parts on that port send nothing.");
        return 1;
    }
    g_table.open[port] = true;
    std::fill(std::begin(g_table.program[port]), std::end(g_table.program[port]), static_cast<int8_t>(-1));
  }
  if (g_table.program[port][channel] != program) {
    // 0xC0 plus the channel is a program change; channel 9, for example, gives 0xC9. The program
    // is masked to 7 bits before sending, but the table keeps the unmasked value.
    Send(port, 0xC0 + channel, program & 0x7F, 0);
    g_table.program[port][channel] = static_cast<int8_t>(program);
  }
  // 0x90 is note on and 0x80 is note off; a note on for channel 2 is 0x92. Data bytes are masked
  // to 7 bits, so velocity 200 goes out as 72.
  Send(port, (on ? 0x90 : 0x80) + channel, note & 0x7F, velocity & 0x7F);
  return 0;
}

// Each open port gets the notes-off and sound-off controllers (0xB0 plus channel) on all 16
// channels before it is closed.
void MidiCloseAll() {
  for (int port = 0; port < kPorts; ++port) {
    if (!g_table.open[port]) continue;
    for (int ch = 0; ch < 16; ++ch) {
      Send(port, 0xB0 + ch, 123, 0);  // all notes off
      Send(port, 0xB0 + ch, 120, 0);  // all sound off
    }
    g_backend->close(port);
    // With the flag cleared, the next note rescans the ports and sends its program again.
    g_table.open[port] = false;
  }
}
