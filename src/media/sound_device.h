// Sound out and in through ALSA PCM. The device names are the settings
// SOUND_DEVICE and CAPTURE_DEVICE ("default" when missing). A device that
// cannot be opened is said once (support/say_once: the error stream and the
// status lines); the callers go on without sound.
#pragma once

#include <cstddef>
#include <cstdint>

// Plays a PCM WAVE image (as WaveImageNew builds, or a file's bytes). With
// wait the call returns when the sound has ended, the windows repainted in
// between; else it returns at once and the sound plays on (a new sound cuts
// off the one playing). False when the image is not playable or the device
// cannot be opened.
bool SoundPlayImage(const uint8_t* image, size_t size, bool wait);
// Waits until nothing plays (tests, quit).
void SoundWaitIdle();

// Records byteCount bytes of PCM (rate, 1 or 2 bytes per sample, channels)
// into buffer; returns when they are recorded, or at a deadline of the
// recording's length plus some seconds. 0 on success.
int WaveInRecord(void* buffer, uint32_t byteCount, uint32_t rate, uint32_t bytesPerSample, uint32_t channels);

// ALSA's own diagnostics off: a missing device is told once by us.
void SoundQuietAlsa();

// The device names in use.
const char* SoundOutputDevice(char* buf, int size);
const char* SoundInputDevice(char* buf, int size);
