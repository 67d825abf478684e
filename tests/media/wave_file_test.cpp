// WAVE files made by sox read into sample arrays and checked against sox's
// own reading of the same files; refused and damaged files.
#include "media/wave_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "core/parts_array.h"
#include "testsupport/fresh_folder.h"

namespace fs = std::filesystem;

namespace {

// Runs the command and returns its standard output; if popen fails, the result is an empty string.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A part record holding slot 0, its second text the file name.
struct Reader {
  vxtest::FreshFolder folder;
  Part* parts = nullptr;
  int capacity = 0;
  // Read sets entries 3 and 4 to -1 before each call, so tests can tell whether the reader
  // reported channels (3) and rate (4).
  double values[5] = {};
  // folder is built first, as the first member, so relative names resolve in it. The array list is
  // then reset and one part is set up.
  Reader() {
    ArrayListResetForTests();
    SetPartsCapacity(&parts, &capacity, 1);
    InitPart(parts, 0);
  }
  // Frees part 0's arrays before shrinking the part storage to nothing.
  ~Reader() {
    ArrayFreePartArrays(parts, 0);
    SetPartsCapacity(&parts, &capacity, 0);
  }
  bool Read(const fs::path& file) {
    // snprintf truncates names longer than PART_TEXT_SIZE.
    std::snprintf(parts[0].text2, PART_TEXT_SIZE, "%s", file.string().c_str());
    values[3] = values[4] = -1;
    return SoundReaderWavOp(parts, 0, values, 0);
  }
  // Channel ch of slot 0 as numbers.
  std::vector<int> Channel(int ch) {
    std::vector<int> out;
    int t = -1;
    // With no array in slot 0 the result is empty, which fails comparisons against sox's samples.
    if (!ArrayFind(parts[0].arraySlots[0], &t)) return out;
    const uint8_t* d = ArrayParameterData(t, ch);
    for (int e = 0; e < ArrayElementCountAt(t); ++e) {
      // 'c' channels hold one byte per element; others are read as 16-bit values copied in host
      // byte order.
      if (ArrayTypeCodeAt(t, ch) == 'c') {
        out.push_back(d[e]);
      } else {
        int16_t v;
        std::memcpy(&v, d + 2 * e, 2);
        out.push_back(v);
      }
    }
    return out;
  }
  char Code(int ch) {
    int t = -1;
    return ArrayFind(parts[0].arraySlots[0], &t) ? ArrayTypeCodeAt(t, ch) : 0;
  }
};

// sox's samples of a file, channel by channel.
std::vector<std::vector<int>> SoxSamples(const fs::path& file, int channels, int bits) {
  // 8-bit WAVE samples are unsigned and 16-bit ones signed little-endian, so sox is asked for the
  // same layout.
  const std::string enc = bits == 8 ? "-e unsigned -b 8" : "-e signed -b 16 -L";
  const std::string raw = Shell("sox '" + file.string() + "' -t raw " + enc + " -");
  std::vector<std::vector<int>> out(static_cast<size_t>(channels));
  const size_t step = static_cast<size_t>(bits / 8);
  // sox interleaves channels, so sample n belongs to channel n % channels; a trailing partial
  // sample is dropped.
  for (size_t k = 0, n = 0; k + step <= raw.size(); k += step, ++n) {
    const auto* b = reinterpret_cast<const uint8_t*>(raw.data() + k);
    out[n % static_cast<size_t>(channels)].push_back(bits == 8 ? b[0] : static_cast<int16_t>(b[0] | b[1] << 8));
  }
  return out;
}

TEST(WaveFile, SoxFilesReadAsSoxReadsThem) {
  Reader r;
  struct Case {
    int channels, bits;
  } cases[] = {{1, 8}, {1, 16}, {2, 8}, {2, 16}};
  for (const Case& c : cases) {
    const fs::path file = r.folder.path() / ("s" + std::to_string(c.channels) + "_" + std::to_string(c.bits) + ".wav");
    // 0.05 s at 8000 Hz gives 400 frames per channel of two sine tones at 0.8 volume.
    Shell("sox -n -r 8000 -b " + std::to_string(c.bits) + " -c " +
        std::to_string(c.channels) + " '" + file.string() + "' synth 0.05 sine 440 sine 660 vol 0.8");
    ASSERT_TRUE(fs::exists(file));
    ASSERT_TRUE(r.Read(file)) << file;
    EXPECT_EQ(r.values[3], c.channels);
    EXPECT_EQ(r.values[4], 8000);
    const auto oracle = SoxSamples(file, c.channels, c.bits);
    for (int ch = 0; ch < c.channels; ++ch) {
      // 8-bit channels come out with code 'c' and 16-bit ones with 'S'.
      EXPECT_EQ(r.Code(ch), c.bits == 8 ? 'c' : 'S');
      EXPECT_EQ(r.Channel(ch), oracle[static_cast<size_t>(ch)]) << file << " channel " << ch;
    }
  }
  // A list of text items (odd length, padded) between the format chunk and
  // the samples is passed over, as sox passes it over.
  std::vector<uint8_t> bytes = Bytes(r.folder.path() / "s2_16.wav");
  // The body is "INFO" plus 'x', five bytes, followed by one pad byte to reach an even size.
  const uint8_t list[] = {'L', 'I', 'S', 'T', 5, 0, 0, 0, 'I', 'N', 'F', 'O', 'x', 0};
  // Offset 36 is 12 bytes of RIFF header plus 8 + 16 for a plain format chunk.
  bytes.insert(bytes.begin() + 36, std::begin(list), std::end(list));
  const fs::path withList = r.folder.path() / "list.wav";
  std::ofstream(withList, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(r.Read(withList));
  const auto oracle = SoxSamples(withList, 2, 16);
  ASSERT_FALSE(oracle[0].empty());
  EXPECT_EQ(r.Channel(0), oracle[0]);
  EXPECT_EQ(r.Channel(1), oracle[1]);
}

// Writes the RIFF, WAVE and format headers only, with a RIFF size of 0. The size is 12 + 8 +
// fmtLen, and each WavePut returns the next offset. With fmtLen 18 the last two bytes stay zero.
// Byte rate is rate * channels * bits / 8, and block align is channels * bits / 8.
std::vector<uint8_t> Header(int tag, int channels, uint32_t rate, int bits, uint32_t fmtLen = 16) {
  std::vector<uint8_t> b(20 + fmtLen);
  uint32_t o = WavePutChars(b.data(), 0, "RIFF");
  o = WavePutU32(b.data(), o, 0);
  o = WavePutChars(b.data(), o, "WAVE");
  o = WavePutChars(b.data(), o, "fmt ");
  o = WavePutU32(b.data(), o, fmtLen);
  o = WavePutU16(b.data(), o, tag);
  o = WavePutU16(b.data(), o, channels);
  o = WavePutU32(b.data(), o, rate);
  o = WavePutU32(b.data(), o, rate * static_cast<uint32_t>(channels * bits / 8));
  o = WavePutU16(b.data(), o, channels * bits / 8);
  WavePutU16(b.data(), o, bits);
  return b;
}
// Appends an 8-byte tag and length and then the body. len is written as given and may differ from
// the body's size, which is how short data is made. No pad byte is added.
void Chunk(std::vector<uint8_t>& b, const char* tag, const std::vector<uint8_t>& body, uint32_t len) {
  const size_t at = b.size();
  b.resize(at + 8);
  WavePutChars(b.data(), static_cast<uint32_t>(at), tag);
  WavePutU32(b.data(), static_cast<uint32_t>(at + 4), len);
  b.insert(b.end(), body.begin(), body.end());
}

TEST(WaveFile, ExtraFormatBytesFactChunksAndShortData) {
  Reader r;
  const fs::path file = r.folder.path() / "made.wav";
  auto write = [&](const std::vector<uint8_t>& b) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                static_cast<std::streamsize>(b.size()));
  };
  // 18-byte format chunk and a fact chunk before the data.
  std::vector<uint8_t> b = Header(1, 2, 22050, 16, 18);
  Chunk(b, "fact", {4, 0, 0, 0}, 4);
  // Two 16-bit stereo frames: (1, 2) and (0xFFFF = -1, 4).
  Chunk(b, "data", {1, 0, 2, 0, 0xFF, 0xFF, 4, 0}, 8);
  write(b);
  ASSERT_TRUE(r.Read(file));
  EXPECT_EQ(r.Channel(0), (std::vector<int>{1, -1}));
  EXPECT_EQ(r.Channel(1), (std::vector<int>{2, 4}));
  EXPECT_EQ(r.values[4], 22050);
  // A data length beyond the file: only the frames present are read.
  b = Header(1, 1, 8000, 8);
  // Claims 1000 bytes, but only three follow.
  Chunk(b, "data", {10, 20, 30}, 1000);
  write(b);
  ASSERT_TRUE(r.Read(file));
  EXPECT_EQ(r.Channel(0), (std::vector<int>{10, 20, 30}));
  // The same array is reused for a file of the same shape.
  const double id = r.parts[0].arraySlots[0];
  ASSERT_TRUE(r.Read(file));
  EXPECT_EQ(r.parts[0].arraySlots[0], id);
}

TEST(WaveFile, RefusedFiles) {
  Reader r;
  const fs::path file = r.folder.path() / "bad.wav";
  auto write = [&](const std::vector<uint8_t>& b) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                static_cast<std::streamsize>(b.size()));
  };
  struct Case {
    int tag, channels, bits;
    bool reported;
  } cases[] = {{1, 1, 24, true}, {1, 4, 16, true}, {3, 1, 32, false}, {1, 0, 16, true}};
  for (const Case& c : cases) {
    std::vector<uint8_t> b = Header(c.tag, c.channels, 44100, c.bits);
    Chunk(b, "data", std::vector<uint8_t>(24, 1), 24);
    write(b);
    EXPECT_FALSE(r.Read(file)) << c.tag << " " << c.channels << " " << c.bits;
    EXPECT_EQ(r.values[3], c.reported ? c.channels : -1);
    EXPECT_EQ(r.values[4], c.reported ? 44100 : -1);
  }
  // Another chunk before the data, a cut header, wrong tags, no file.
  std::vector<uint8_t> b = Header(1, 1, 8000, 8);
  // A "cue " chunk before the data makes the read fail, unlike the fact and LIST chunks accepted
  // earlier.
  Chunk(b, "cue ", {0, 0, 0, 0}, 4);
  Chunk(b, "data", {1}, 1);
  write(b);
  EXPECT_FALSE(r.Read(file));
  b = Header(1, 1, 8000, 8);
  // Cut to 30 bytes, inside the format chunk.
  b.resize(30);
  write(b);
  EXPECT_FALSE(r.Read(file));
  b = Header(1, 1, 8000, 8);
  // Offset 8 is where "WAVE" stands.
  std::memcpy(b.data() + 8, "AVI ", 4);
  write(b);
  EXPECT_FALSE(r.Read(file));
  EXPECT_FALSE(r.Read(r.folder.path() / "missing.wav"));
}

TEST(WaveFile, ImagesCarryTheirHeader) {
  const std::vector<uint8_t> image = WaveImageNew(2, 11025, 8, 10);
  // A 44-byte header plus 10 data bytes.
  ASSERT_EQ(image.size(), 54u);
  WavInfo info;
  ASSERT_TRUE(WavParse(image.data(), image.size(), &info));
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.rate, 11025u);
  EXPECT_EQ(info.dataSize, 10u);
  // 11025 * 2 channels * 1 byte = 22050.
  EXPECT_EQ(image[28] | image[29] << 8, 22050);  // byte rate
  EXPECT_EQ(image[32], 2);                       // block align
  uint8_t word[2];
  // -1000 as 16 bits is 0xFC18, written low byte first.
  WavePutU16(word, 0, -1000);
  EXPECT_EQ(word[0], 0x18);
  EXPECT_EQ(word[1], 0xFC);
  // A data size of 0xFFFFFFFF gives an empty image, since the RIFF size field (data plus 36) would
  // not fit in 32 bits.
  EXPECT_TRUE(WaveImageNew(1, 8000, 16, 0xFFFFFFFFull).empty());
}

}  // namespace
