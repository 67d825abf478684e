// The network, serial, MIDI and sound part types: one module each on the
// part module frame, registered by RegisterCommParts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int PLAYSOUND_TYPE = 67;
inline constexpr int SYNTHSOUND_TYPE = 129;
inline constexpr int FTPGET_TYPE = 170;
inline constexpr int ARRAYSOUND_TYPE = 209;
inline constexpr int SOUNDREADER_TYPE = 210;
inline constexpr int SOCKETCLIENT_TYPE = 321;
inline constexpr int SOCKETCONNECT_TYPE = 322;
inline constexpr int MIDISEND_TYPE = 323;
inline constexpr int AUDIOCAPTURE_TYPE = 324;
inline constexpr int SERIALCOMMUNICATION_TYPE = 344;

#define VX_COMM_DECLARE(stem)                                           \
  void stem##Create(WINDOW win, int variant);                           \
  void stem##Layout(WINDOW win, int i);                                 \
  void stem##Draw(WINDOW win, int i, const RCT* clip);                  \
  void stem##Outline(WINDOW win, int i);                                \
  int stem##HitTest(WINDOW win, int i, PNT p);                          \
  int stem##Dialog(WINDOW win, int i);                                  \
  void stem##Propagate(WINDOW win, Part* parts, int count, int i);      \
  const PartClass& stem##Class();

VX_COMM_DECLARE(SocketConnect)
VX_COMM_DECLARE(SocketClient)
VX_COMM_DECLARE(MidiSend)
VX_COMM_DECLARE(PlaySound)
VX_COMM_DECLARE(ArraySound)
VX_COMM_DECLARE(SoundReader)
VX_COMM_DECLARE(AudioCapture)
VX_COMM_DECLARE(SoundSynthesizer)
VX_COMM_DECLARE(FtpFileTransfer)
VX_COMM_DECLARE(SerialCommunications)

int MidiSendNoteFunction(void* context, double* values);

// Named creators with the types' parameters.
int SocketConnectCreateWith(WINDOW win, const char* host, int port, short place);
int SocketClientCreateWith(WINDOW win, const char* command, int mode, short place);

// Plays a wave file of the Sounds folder without waiting (the parts, and
// the workspace's clock and mouse sounds).
void PlaySoundFile(const char* fileName);
// Lists the wave files of the Sounds folder for the Play Sound dialog.
void PlaySoundScanFiles();
int PlaySoundCreateWith(WINDOW win, const char* fileName);
// The wave image of an array of one or two parameters (8-bit for Character
// arrays, else 16-bit); empty for other arrays.
std::vector<uint8_t> ArraySoundBuildWave(int rate, double array);
// Writes an image into the Sounds folder (through a temporary file).
bool ArraySoundWriteFile(const char* fileName, const void* image, uint32_t size);
int SoundReaderCreateWith(WINDOW win, const char* name, const char* baseName, short place);

// The Sound Synthesizer's samples (44100 per second, 16-bit, mono) and
// tone; harmonic numbers are kept times 1000.
std::vector<int16_t> SynthesizeSamples(double pitch, int level, double duration, int mode, int attack,
                                       int sustain, int decay, int count, const int16_t* harmonics,
                                       const double* amplitudes);
void SynthesizeTone(double pitch, int level, double duration, int mode, int attack, int sustain, int decay,
                    int count, const int16_t* harmonics, const double* amplitudes);
int SoundSynthesizerToneFunction(void* context, double* values);
// The Harmonic Table: its text form ("%.3f\t%.3f" per harmonic, 16 lines),
// read back with a note on a malformed line (false), and its dialog on the
// harmonics being edited (a cleared set unless edit).
void HarmonicsShowTable(TXEDIT tx, int count, const int32_t* h, const double* a);
bool HarmonicsReadTable(TXEDIT tx, int* count, int32_t* h, double* a);
bool HarmonicsDialog(bool edit);

int FtpFileTransferCreateWith(WINDOW win, const char* host, const char* account, const char* password,
                              const char* remoteName, const char* localName, short place);
// Up to count tab-separated fields (runs of tabs count once).
int FtpSplitFields(const char* text, std::string* fields, int count);

void RegisterCommParts();
