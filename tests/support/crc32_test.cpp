/*
 * Checks that the CRC-32 helpers agree with known values and with one another. The table,
 * whole-buffer updates, byte-at-a-time updates, C strings, doubles and streams are all covered.
 */
#include "support/crc32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "testsupport/fresh_folder.h"

TEST(Crc32, KnownVectors) {
  struct Case {
    std::string bytes;
    uint32_t crc;
  };
  // From seed 0, both empty input and a run of zero bytes give 0.
  const Case cases[] = {
      {"", 0u},
      {std::string(5, '\0'), 0u},
      {"abc", 0xCA6598D0u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Crc32Update(0, reinterpret_cast<const uint8_t*>(c.bytes.data()),
                          static_cast<int>(c.bytes.size())),
              c.crc);
  }
  EXPECT_EQ(Crc32String("abc"), 0xCA6598D0u);
  EXPECT_EQ(Crc32String(""), 0u);
  // Entries 1 and 255 match the usual reflected CRC-32 table.
  EXPECT_EQ(Crc32Table[1], 0x77073096u);
  EXPECT_EQ(Crc32Table[255], 0x2D02EF8Du);
}

TEST(Crc32, DoubleValues) {
  EXPECT_EQ(DoubleCrc(0.0), 0x00000000u);
  EXPECT_EQ(DoubleCrc(1.0), 0xA2DACC80u);
  EXPECT_EQ(DoubleCrc(5.0), 0x587296C5u);
}

TEST(Crc32, ByteUpdateAndStringAgreeOnLongInput) {
  // Long enough and oddly sized so that the sliced path and the tail both run.
  std::vector<uint8_t> data(100003);
  // A fixed linear congruential sequence gives the same data on every run; each byte is bits 16 to
  // 23 of the state.
  uint32_t x = 1;
  for (auto& b : data) {
    x = x * 214013u + 2531011u;
    b = static_cast<uint8_t>(x >> 16);
  }
  uint32_t bytewise = 0;
  for (uint8_t b : data) bytewise = Crc32Byte(bytewise, static_cast<char>(b));
  EXPECT_EQ(Crc32Update(0, data.data(), static_cast<int>(data.size())), bytewise);
  // Split at an odd point: continuing gives the same value.
  uint32_t part = Crc32Update(0, data.data(), 13);
  // Passing the result for the first 13 bytes back as the seed continues the same sum.
  EXPECT_EQ(Crc32Update(part, data.data() + 13, static_cast<int>(data.size() - 13)), bytewise);
  // A zero or negative length leaves the seed unchanged.
  EXPECT_EQ(Crc32Update(1234, data.data(), 0), 1234u);
  EXPECT_EQ(Crc32Update(1234, data.data(), -5), 1234u);

  std::string text = "The quick brown fox jumps over the lazy dog";
  uint32_t t = 0;
  for (char c : text) t = Crc32Byte(t, c);
  EXPECT_EQ(Crc32String(text.c_str()), t);
}

TEST(Crc32, Stream) {
  vxtest::FreshFolder folder({}, false);
  std::string content = "abc\r\n\xff\x00z";
  // push_back adds a NUL at the end; a std::string built from a literal stops at the literal's
  // first NUL.
  content.push_back('\0');
  folder.WriteFile("f.bin", content);
  uint32_t expect = Crc32Update(0, reinterpret_cast<const uint8_t*>(content.data()),
                                static_cast<int>(content.size()));
  FILE* f = std::fopen("f.bin", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Crc32Stream(f), expect);
  // After a seek to byte 3, the stream sum covers only the remaining bytes, and reading runs to
  // end of file.
  std::fseek(f, 3, SEEK_SET);
  EXPECT_EQ(Crc32Stream(f), Crc32Update(0, reinterpret_cast<const uint8_t*>(content.data()) + 3,
                                        static_cast<int>(content.size() - 3)));
  EXPECT_NE(std::feof(f), 0);
  std::fclose(f);
}
