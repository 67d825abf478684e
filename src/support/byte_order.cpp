/*
 * Stream values are built or split with the explicit load and store helpers and moved one byte at
 * a time with fputc and fgetc, so results never depend on the machine's byte order. The fixed-size
 * readers fill a local buffer and copy out only after every byte arrived.
 */
#include "support/byte_order.h"

#include <cstring>

#include "support/error_report.h"

namespace {

int WriteBytes(const uint8_t* b, int n, FILE* f) {
  if (!f) return -1;
  for (int i = 0; i < n; ++i)
    if (std::fputc(b[i], f) == EOF) return -1;
  return 0;
}

int ReadBytes(uint8_t* b, int n, FILE* f) {
  if (!f) return -1;
  for (int i = 0; i < n; ++i) {
    int c = std::fgetc(f);
    if (c == EOF) return -1;
    b[i] = static_cast<uint8_t>(c);
  }
  return 0;
}

}  // namespace

int WriteShortLE(int16_t value, FILE* f) {
  uint8_t b[2];
  StoreLE16(b, static_cast<uint16_t>(value));
  return WriteBytes(b, 2, f);
}

int WriteShortBE(int16_t value, FILE* f) {
  uint8_t b[2];
  StoreBE16(b, static_cast<uint16_t>(value));
  return WriteBytes(b, 2, f);
}

int WriteLongLE(int32_t value, FILE* f) {
  uint8_t b[4];
  StoreLE32(b, static_cast<uint32_t>(value));
  return WriteBytes(b, 4, f);
}

int ReadShortLE(int16_t* out, FILE* f) {
  uint8_t b[2];
  if (ReadBytes(b, 2, f) != 0) return -1;
  // A null out still consumes the two bytes.
  if (out) *out = static_cast<int16_t>(LoadLE16(b));
  return 0;
}

int ReadShortBE(int16_t* out, FILE* f) {
  uint8_t b[2];
  if (ReadBytes(b, 2, f) != 0) return -1;
  if (out) *out = static_cast<int16_t>(LoadBE16(b));
  return 0;
}

int ReadLongLE(uint32_t* out, FILE* f) {
  uint8_t b[4];
  if (ReadBytes(b, 4, f) != 0) return -1;
  if (out) *out = LoadLE32(b);
  return 0;
}

int SkipBytes(FILE* f, int n) {
  if (!f) return -1;
  for (int i = 0; i < n; ++i)
    if (std::fgetc(f) == EOF) return -1;
  return 0;
}

int ReadDecimal(FILE* f) {
  if (!f) return -1;
  int c;
  do {
    c = std::fgetc(f);
    if (c == EOF) return 0;
  } while (!(c >= '0' && c <= '9') && c != '-');
  int64_t value = 0;
  int minus = 0;
  for (; c == '-' || (c >= '0' && c <= '9'); c = std::fgetc(f)) {
    // Digits stop accumulating once the value reaches 10^12 and the result is capped at
    // 2147483647; "-42" gives -42, while "--5" gives 0 because two minus signs were seen.
    if (c == '-')
      ++minus;
    else if (value < 1000000000000LL)
      value = value * 10 + (c - '0');
  }
  // The character that ended the run is consumed.
  if (minus > 1) return 0;
  if (value > 2147483647LL) value = 2147483647LL;
  return static_cast<int>(minus ? -value : value);
}

int ReadWordLE(FILE* f) {
  uint8_t b[2];
  if (ReadBytes(b, 2, f) != 0) return -1;
  // Success gives 0..65535, so -1 cannot be mistaken for data.
  return LoadLE16(b);
}

int MachineByteOrder() {
  const uint8_t probe[4] = {0x11, 0x28, 0x07, 0x26};
  uint32_t v;
  std::memcpy(&v, probe, 4);
  // The probe bytes copied into a native word show which byte the machine takes as least
  // significant; an arrangement not listed returns what ErrorReport gives.
  switch (v) {
    case 0x26072811u:
      return 1;
    case 0x11280726u:
      return 4;
    case 0x07261128u:
      return 2;
    case 0x28112607u:
      return 3;
    default:
      return ErrorReport(29870, "Unknown machine order");
  }
}

uint32_t ReadLittleEndianAt(const uint8_t* base, int offset, int size) {
  // The bytes are assembled explicitly, which gives the same value on every
  // byte order the probe tells apart.
  const uint8_t* p = base + offset;
  // Any size other than 2 reads four bytes.
  return size == 2 ? LoadLE16(p) : LoadLE32(p);
}
