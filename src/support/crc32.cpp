/*
 * Computes the CRC-32 variant declared in the header over buffers, texts and whole streams.
 * Crc32UpdateSize is the single engine: it takes eight bytes per round through slicing tables
 * derived at compile time from Crc32Table, then finishes the rest one byte at a time. The other
 * entry points only screen their inputs and start from 0 or from a register the caller passes.
 */
#include "support/crc32.h"

#include <cstring>

namespace {

// Slicing-by-8 tables: table k advances the register over a byte followed by
// k zero bytes, so eight bytes take eight lookups and no dependency chain.
struct SliceTables {
  uint32_t t[8][256];
};

constexpr SliceTables MakeSlices() {
  SliceTables s{};
  for (int n = 0; n < 256; ++n) s.t[0][n] = Crc32Table[n];
  for (int k = 1; k < 8; ++k)
    for (int n = 0; n < 256; ++n) {
      uint32_t c = s.t[k - 1][n];
      s.t[k][n] = (c >> 8) ^ Crc32Table[c & 0xFFu];
    }
  return s;
}

constexpr SliceTables kSlices = MakeSlices();

inline uint32_t LoadLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

uint32_t Crc32UpdateSize(uint32_t crc, const uint8_t* bytes, size_t n) {
  if (!bytes) return crc;
  const auto& t = kSlices.t;
  while (n >= 8) {
    // lo folds the register into the first four bytes. The first byte has seven bytes after it and
    // so goes through table 7; the last goes through table 0. A null buffer returns crc unchanged.
    uint32_t lo = LoadLE32(bytes) ^ crc;
    uint32_t hi = LoadLE32(bytes + 4);
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
          t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    bytes += 8;
    n -= 8;
  }
  while (n-- > 0) crc = (crc >> 8) ^ Crc32Table[(crc ^ *bytes++) & 0xFFu];
  return crc;
}

uint32_t Crc32Update(uint32_t crc, const uint8_t* bytes, int n) {
  if (n < 1) return crc;
  return Crc32UpdateSize(crc, bytes, static_cast<size_t>(n));
}

uint32_t Crc32String(const char* text) {
  if (!text) return 0;
  return Crc32UpdateSize(0, reinterpret_cast<const uint8_t*>(text), std::strlen(text));
}

uint32_t Crc32Stream(FILE* f) {
  if (!f) return 0;
  uint32_t crc = 0;
  uint8_t buf[65536];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) crc = Crc32UpdateSize(crc, buf, got);
  return crc;
}

