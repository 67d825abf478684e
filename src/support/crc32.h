// CRC-32 of the reflected polynomial 0xEDB88320 with start value 0 and no
// final inversion. Circuit file headers, value-change hashes, array checksums
// and the CRC parts all depend on this exact variant.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>

namespace crc32_detail {
constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : (c >> 1);
    t[n] = c;
  }
  return t;
}
}  // namespace crc32_detail

inline constexpr std::array<uint32_t, 256> Crc32Table = crc32_detail::MakeTable();
static_assert(Crc32Table[1] == 0x77073096u && Crc32Table[255] == 0x2D02EF8Du);

// One step: register = (register >> 8) ^ table[(register ^ b) & 255].
inline uint32_t Crc32Byte(uint32_t crc, char c) {
  return (crc >> 8) ^ Crc32Table[(crc ^ static_cast<unsigned char>(c)) & 0xFFu];
}

// Continues crc over n bytes; n < 1 returns crc unchanged.
uint32_t Crc32Update(uint32_t crc, const uint8_t* bytes, int n);
// Same, for sizes beyond int (whole files, large arrays).
uint32_t Crc32UpdateSize(uint32_t crc, const uint8_t* bytes, size_t n);
// CRC from 0 of a NUL-terminated text; the empty text and null give 0.
uint32_t Crc32String(const char* text);
// CRC from 0 of the bytes from the stream's position to its end; the stream
// is left at its end and stays open.
uint32_t Crc32Stream(FILE* f);
namespace crc32_detail {
// Slicing tables for the 8-byte CRC of a value: eight independent lookups
// instead of a chain of eight, since every reported output is hashed.
struct ValueTables {
  uint32_t t[8][256];
};
constexpr ValueTables MakeValueTables() {
  ValueTables s{};
  for (int n = 0; n < 256; ++n) s.t[0][n] = Crc32Table[static_cast<size_t>(n)];
  for (int k = 1; k < 8; ++k)
    for (int n = 0; n < 256; ++n) {
      const uint32_t c = s.t[k - 1][n];
      s.t[k][n] = (c >> 8) ^ Crc32Table[c & 0xFFu];
    }
  return s;
}
inline constexpr ValueTables kValueTables = MakeValueTables();
}  // namespace crc32_detail

// CRC from 0 of the 8 bytes of a double, lowest byte first: the hash of every
// propagated value, so it stays inline and allocation-free.
inline uint32_t DoubleCrc(double value) {
  const uint64_t b = std::bit_cast<uint64_t>(value);
  const auto& t = crc32_detail::kValueTables.t;
  return t[7][b & 0xFF] ^ t[6][(b >> 8) & 0xFF] ^ t[5][(b >> 16) & 0xFF] ^ t[4][(b >> 24) & 0xFF] ^
         t[3][(b >> 32) & 0xFF] ^ t[2][(b >> 40) & 0xFF] ^ t[1][(b >> 48) & 0xFF] ^ t[0][b >> 56];
}
