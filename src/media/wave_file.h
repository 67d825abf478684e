// WAVE sound files and images: the 44-byte header of a PCM image built in
// memory (mono or stereo, 8 or 16 bits), and the reading of PCM WAVE files
// into a part's sample array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Part;

inline constexpr uint32_t WAVE_HEADER_SIZE = 44;

// Field writers: the offset after the field.
uint32_t WavePutChars(uint8_t* buffer, uint32_t offset, const char tag[4]);
uint32_t WavePutU32(uint8_t* buffer, uint32_t offset, uint32_t value);
uint32_t WavePutU16(uint8_t* buffer, uint32_t offset, int32_t value);

// An image of 44 + dataSize bytes with its header written and the samples
// zero; empty when the size does not fit the format's 32-bit fields.
std::vector<uint8_t> WaveImageNew(int channels, uint32_t rate, int bits, uint64_t dataSize);

// What the header of a WAVE file says.
struct WavInfo {
  int formatTag = 0;
  int channels = 0;
  uint32_t rate = 0;
  int bits = 0;
  size_t dataOffset = 0;
  uint32_t dataSize = 0;   // as the header claims
  size_t dataPresent = 0;  // the part of it the file holds
};
// Reads the header of a file image: "RIFF", "WAVE", the format chunk first,
// then "LIST" and "fact" chunks, which are skipped, then "data". haveFormat
// is set once the format fields were read (channels and rate known, even
// when the file is refused after them). True for PCM of 1 or 2 channels
// with 8 or 16 bits.
bool WavParse(const uint8_t* data, size_t size, WavInfo* info, bool* haveFormat = nullptr);

// Reads the Sound Reader's file into slot 0 of the part: one parameter per
// channel, type c (8-bit) or S (16-bit), one element per frame the file
// holds. The name is the part's second text, extended by the value of its
// input 1 (values[1]: a character array's text or an integer), with ".wav";
// taken from the Sounds folder (soundsFolder nonzero) or the start-up folder.
// values[3] and values[4] receive the channel count and the sample rate.
bool SoundReaderWavOp(Part* parts, int part, double* values, int soundsFolder);
// The file name SoundReaderWavOp opens (before the folder).
void SoundReaderFileName(const Part* parts, int part, const double* values, char* out, int size);
