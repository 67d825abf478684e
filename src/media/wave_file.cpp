/*
 * Writes and reads the headers of PCM WAVE images and loads a Sound Reader's file into a part's
 * sample array. The Put helpers write little-endian fields and return the next offset, which
 * WaveImageNew chains to lay out the 44-byte header. WavParse walks a file image with a
 * bounds-checked Reader, filling WavInfo as far as it gets. SoundReaderWavOp builds the name with
 * SoundReaderFileName, reads the file confined to its folder, parses it and splits the interleaved
 * frames into one array parameter per channel.
 */
#include "media/wave_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "circuit/folders.h"
#include "core/part.h"
#include "support/confined_files.h"
#include "support/part_symbols.h"
#include "support/say_once.h"

uint32_t WavePutChars(uint8_t* buffer, uint32_t offset, const char tag[4]) {
  std::memcpy(buffer + offset, tag, 4);
  return offset + 4;
}

uint32_t WavePutU32(uint8_t* buffer, uint32_t offset, uint32_t value) {
  // Low byte first: 0x12345678 is written as 78 56 34 12.
  for (int k = 0; k < 4; ++k) buffer[offset + k] = static_cast<uint8_t>(value >> (8 * k));
  return offset + 4;
}

uint32_t WavePutU16(uint8_t* buffer, uint32_t offset, int32_t value) {
  // Only the low 16 bits of value are kept.
  const auto v = static_cast<uint16_t>(value);
  buffer[offset] = static_cast<uint8_t>(v);
  buffer[offset + 1] = static_cast<uint8_t>(v >> 8);
  return offset + 2;
}

std::vector<uint8_t> WaveImageNew(int channels, uint32_t rate, int bits, uint64_t dataSize) {
  // The RIFF size field holds 36 + dataSize, so dataSize may be at most 0xFFFFFFFF - 36.
  if (dataSize > 0xFFFFFFFFull - 36 || channels < 1 || channels > 2 || (bits != 8 && bits != 16)) return {};
  std::vector<uint8_t> image;
  // resize zeroes the samples after the header.
  image.resize(WAVE_HEADER_SIZE + dataSize);
  uint8_t* b = image.data();
  // Bytes per frame: stereo 16-bit gives 4, and at 44100 Hz the byte rate below is 176400.
  const uint32_t align = static_cast<uint32_t>(channels * bits / 8);
  uint32_t o = WavePutChars(b, 0, "RIFF");
  o = WavePutU32(b, o, static_cast<uint32_t>(36 + dataSize));
  o = WavePutChars(b, o, "WAVE");
  o = WavePutChars(b, o, "fmt ");
  // The format chunk is 16 bytes long, and format 1 is PCM. The 12-byte RIFF header, the 24-byte
  // format chunk and the 8-byte data chunk head make the 44.
  o = WavePutU32(b, o, 16);
  o = WavePutU16(b, o, 1);
  o = WavePutU16(b, o, channels);
  o = WavePutU32(b, o, rate);
  o = WavePutU32(b, o, rate * align);
  o = WavePutU16(b, o, static_cast<int32_t>(align));
  o = WavePutU16(b, o, bits);
  o = WavePutChars(b, o, "data");
  WavePutU32(b, o, static_cast<uint32_t>(dataSize));
  return image;
}

namespace {

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  // Written as a subtraction so that pos + n cannot wrap; pos never passes size.
  bool Has(size_t n) const { return n <= size - pos; }
  bool Tag(const char t[4]) {
    if (!Has(4) || std::memcmp(data + pos, t, 4) != 0) return false;
    pos += 4;
    return true;
  }
  bool ReadTag(char out[5]) {
    if (!Has(4)) return false;
    std::memcpy(out, data + pos, 4);
    out[4] = '\0';
    pos += 4;
    return true;
  }
  bool U32(uint32_t* v) {
    if (!Has(4)) return false;
    *v = data[pos] | data[pos + 1] << 8 | data[pos + 2] << 16 | static_cast<uint32_t>(data[pos + 3]) << 24;
    pos += 4;
    return true;
  }
  bool U16(uint16_t* v) {
    if (!Has(2)) return false;
    *v = static_cast<uint16_t>(data[pos] | data[pos + 1] << 8);
    pos += 2;
    return true;
  }
  // n is 64-bit, so a chunk length plus its pad byte cannot wrap before the comparison.
  bool Skip(uint64_t n) {
    if (n > size - pos) return false;
    pos += static_cast<size_t>(n);
    return true;
  }
};

}  // namespace

bool WavParse(const uint8_t* data, size_t size, WavInfo* info, bool* haveFormat) {
  if (haveFormat) *haveFormat = false;
  Reader r{data, size};
  uint32_t riffSize = 0, fmtLen = 0, byteRate = 0;
  uint16_t tag = 0, channels = 0, align = 0, bits = 0;
  // The format chunk must follow "WAVE" directly.
  if (!r.Tag("RIFF") || !r.U32(&riffSize) || !r.Tag("WAVE") || !r.Tag("fmt ") || !r.U32(&fmtLen)) return false;
  if (!r.U16(&tag) || !r.U16(&channels) || !r.U32(&info->rate) || !r.U32(&byteRate) || !r.U16(&align) ||
      !r.U16(&bits))
    return false;
  // Filled before any check of the values, so a caller sees the format of a file that is refused
  // later.
  info->formatTag = tag;
  info->channels = channels;
  info->bits = bits;
  if (haveFormat) *haveFormat = true;
  // Format chunk bytes beyond the 16 already read are skipped.
  if (fmtLen > 16 && !r.Skip(fmtLen - 16)) return false;
  // Chunks before the samples: a fact chunk and a list of text items are
  // passed over; any other chunk is not understood.
  char chunk[5];
  for (int k = 0;; ++k) {
    // At most 64 chunks are skipped before "data" must come.
    if (k > 64 || !r.ReadTag(chunk)) return false;
    if (std::strcmp(chunk, "data") == 0) break;
    uint32_t len = 0;
    if (!r.U32(&len)) return false;
    if (std::strcmp(chunk, "fact") != 0 && std::strcmp(chunk, "LIST") != 0) return false;
    // A chunk of odd length is followed by one pad byte.
    if (!r.Skip(static_cast<uint64_t>(len) + (len & 1))) return false;
  }
  if (!r.U32(&info->dataSize)) return false;
  info->dataOffset = r.pos;
  // A file cut short gives only its remaining bytes: a header claiming 1000 bytes with 600 left
  // yields 600.
  info->dataPresent = info->dataSize < size - r.pos ? info->dataSize : size - r.pos;
  // The fields stay filled even when the format is refused here, as for 24-bit or compressed data.
  return tag == 1 && (channels == 1 || channels == 2) && (bits == 8 || bits == 16);
}

void SoundReaderFileName(const Part* parts, int part, const double* values, char* out, int size) {
  const Part& p = parts[part];
  std::snprintf(out, static_cast<size_t>(size), "%s", p.text2);
  // The suffix is added only when input 1 is wired to a part that has a value.
  if (p.term[1].driven && parts[p.term[1].driverPart].hasValue) {
    const double v = values[1];
    int t = -1;
    const size_t used = std::strlen(out);
    if (ArrayFind(v, &t)) {
      if (ArrayTypeCodeAt(t, 0) == 'C') {
        // The name is capped at 501 characters in total and never more than out can hold; copying
        // stops at the first NUL cell.
        const int room = 501 - static_cast<int>(used);
        const int n = ArrayElementCountAt(t) < room ? ArrayElementCountAt(t) : room;
        const char* cells = reinterpret_cast<const char*>(ArrayParameterData(t, 0));
        size_t k = used;
        for (int e = 0; e < n && k + 1 < static_cast<size_t>(size) && cells[e]; ++e) out[k++] = cells[e];
        out[k] = '\0';
      }
    } else if (std::isfinite(v) && std::fabs(v) < 2e9 && v != NOVALUE) {
      std::snprintf(out + used, static_cast<size_t>(size) - used, "%d", static_cast<int>(v));
    }
  }
  EnsureExtension(out, size, "wav");
}

bool SoundReaderWavOp(Part* parts, int part, double* values, int soundsFolder) {
  char name[PART_TEXT_SIZE + 16];
  SoundReaderFileName(parts, part, values, name, PART_TEXT_SIZE);
  // The name comes from the circuit or a wire: it is read beneath its folder
  // and never through a link planted there.
  const std::string folder = soundsFolder ? FolderPath(FOLDER_SOUNDS).string()
                                          : (Folders().startupKnown ? std::string(Folders().StartupFolder.path) : "");
  std::string rel;
  std::vector<uint8_t> file;
  if (!ConfinedRelativeName(folder, name, &rel)) {
    FileRefusedOnce(name, "it lies outside its folder, where the Sound Reader reads");
    return false;
  }
  if (!ConfinedReadAll(folder, rel, &file)) {
    // A refusal because of a link is said once; any other failure goes to the error stream.
    if (ConfinedRefusedByLink(errno))
      FileRefusedOnce(name, kConfinedLinkReason);
    else
      std::fprintf(stderr, "can't open %s\n", name);
    return false;
  }
  WavInfo info;
  bool haveFormat = false;
  const bool ok = WavParse(file.data(), file.size(), &info, &haveFormat);
  // Channels and rate are reported whenever the format was read and is PCM, even when the file is
  // refused afterwards.
  if (haveFormat && info.formatTag == 1) {
    values[3] = info.channels;
    values[4] = info.rate;
  }
  if (!ok) return false;
  const int channels = info.channels;
  const int bytes = info.bits / 8;
  // For stereo 16-bit, 1000 present bytes make 1000 / 4 = 250 frames; a partial last frame is
  // dropped.
  const int64_t frames = static_cast<int64_t>(info.dataPresent) / (bytes * channels);
  // The element count must fit an int32_t.
  if (frames > INT32_MAX) return false;
  const int32_t n = static_cast<int32_t>(frames);
  // One type code per channel, 'c' for 8-bit or 'S' for 16-bit; channels is at most 2 here.
  const char codes[2] = {bytes == 1 ? 'c' : 'S', bytes == 1 ? 'c' : 'S'};
  const int t = ArrayPrepareResult(parts, part, channels, 1, &n, codes, false, nullptr);
  // A negative slot means no result array could be prepared.
  if (t < 0) return false;
  const uint8_t* s = file.data() + info.dataOffset;
  for (int ch = 0; ch < channels; ++ch) {
    uint8_t* cells = ArrayParameterData(t, ch);
    for (int32_t e = 0; e < n; ++e) {
      // Frame e starts at e * frameBytes, and channel ch lies ch * bytes into it, so for stereo
      // 16-bit, channel 1 of frame 3 is at 3 * 4 + 2 = 14.
      const uint8_t* frame = s + static_cast<size_t>(e) * static_cast<size_t>(bytes * channels) + ch * bytes;
      if (bytes == 1) {
        // 8-bit samples are stored unsigned, as they are in the file.
        cells[e] = frame[0];
      } else {
        // Assembled from little-endian bytes and copied with memcpy, which needs no alignment of
        // cells.
        const auto v = static_cast<int16_t>(frame[0] | frame[1] << 8);
        std::memcpy(cells + 2 * static_cast<size_t>(e), &v, 2);
      }
    }
  }
  ArrayChanged(t);
  return true;
}
