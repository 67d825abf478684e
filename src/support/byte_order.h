// Fixed byte order on streams and buffers. Files that the program describes
// byte by byte are read and written explicitly so, never by dumping memory.
// The stream helpers return 0 on success and -1 for a null stream, a failed
// write or the end of the file before all bytes (a reader then leaves its
// output alone).
#pragma once

#include <cstdint>
#include <cstdio>

int WriteShortLE(int16_t value, FILE* f);
int WriteShortBE(int16_t value, FILE* f);
int WriteLongLE(int32_t value, FILE* f);
int ReadShortLE(int16_t* out, FILE* f);
int ReadShortBE(int16_t* out, FILE* f);
int ReadLongLE(uint32_t* out, FILE* f);
// Reads and drops n bytes; 0 when all were read.
int SkipBytes(FILE* f, int n);
// A decimal number from the next run of digits and minus signs.
int ReadDecimal(FILE* f);
// Two bytes as an unsigned 16-bit value, least significant first; -1 for a
// null stream or when the file ends first.
int ReadWordLE(FILE* f);

// 1: least significant byte first, 4: most significant first, 2 and 3 the
// mixed orders.
int MachineByteOrder();
// The 2-byte (size 2) or 4-byte value at base + offset, least significant
// byte first.
uint32_t ReadLittleEndianAt(const uint8_t* base, int offset, int size);

// Buffer forms.
inline uint16_t LoadLE16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t LoadLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t LoadLE64(const uint8_t* p) {
  return static_cast<uint64_t>(LoadLE32(p)) | (static_cast<uint64_t>(LoadLE32(p + 4)) << 32);
}
inline uint16_t LoadBE16(const uint8_t* p) {
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
inline uint32_t LoadBE32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}
inline void StoreLE16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreLE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void StoreLE64(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void StoreBE16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
inline void StoreBE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
