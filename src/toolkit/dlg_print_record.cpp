// The print record and "print.set": a fixed little-endian record, length
// first, read defensively so that a damaged or foreign file gives defaults.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "support/safe_save.h"
#include "toolkit/xvt_res.h"

namespace {

// Writes the value low byte first and moves p past it: 0x1234 becomes the bytes 34 12.
void Put16(uint8_t*& p, uint16_t v) {
  *p++ = static_cast<uint8_t>(v & 0xFF);
  *p++ = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t*& p, uint32_t v) {
  for (int i = 0; i < 4; ++i) *p++ = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}
// The reverse of Put16: the bytes 34 12 read back as 0x1234, and p moves two bytes.
uint16_t Get16(const uint8_t*& p) {
  uint16_t v = static_cast<uint16_t>(p[0] | (p[1] << 8));
  p += 2;
  return v;
}
uint32_t Get32(const uint8_t*& p) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  p += 4;
  return v;
}

// Checked on reading together with kVersion; a record with any other value is refused.
constexpr uint32_t kMagic = 0x52505856;
constexpr uint16_t kVersion = 1;

}  // namespace

// The layout is magic (4 bytes), version, orientation, paper and copies (2 each), dpi and margin
// (4 each), then the output name field.
void XvtPrintRecordToBytes(const PRINT_RCD& rcd, uint8_t out[XVT_PRINT_RECORD_SIZE]) {
  uint8_t* p = out;
  Put32(p, rcd.magic);
  Put16(p, rcd.version);
  Put16(p, rcd.orientation);
  Put16(p, rcd.paper);
  Put16(p, rcd.copies);
  Put32(p, rcd.dpi);
  Put32(p, static_cast<uint32_t>(rcd.margin_mm10));
  std::memset(p, 0, sizeof rcd.output);
  // At most size-1 bytes are copied, so the field's last byte always stays zero, which the reader
  // requires.
  std::memcpy(p, rcd.output, strnlen(rcd.output, sizeof rcd.output - 1));
}

// Any failing check returns false and leaves *rcd unchanged, so the caller keeps the values it
// already had.
bool XvtPrintRecordFromBytes(PRINT_RCD* rcd, const uint8_t* bytes, size_t size) {
  if (!rcd || !bytes || size != static_cast<size_t>(XVT_PRINT_RECORD_SIZE)) return false;
  const uint8_t* p = bytes;
  PRINT_RCD r;
  r.magic = Get32(p);
  r.version = Get16(p);
  r.orientation = Get16(p);
  r.paper = Get16(p);
  r.copies = Get16(p);
  r.dpi = Get32(p);
  r.margin_mm10 = static_cast<int32_t>(Get32(p));
  // The name must end inside its field.
  if (std::memchr(p, 0, sizeof r.output) == nullptr) return false;
  std::memcpy(r.output, p, sizeof r.output);
  if (r.magic != kMagic || r.version != kVersion) return false;
  // Accepts orientation 0 or 1, paper 0..3 and 1..99 copies.
  if (r.orientation > 1 || r.paper > 3 || r.copies < 1 || r.copies > 99) return false;
  // Accepts 72..2400 dpi and margins of 0..500 tenths of a millimetre, the same 50 mm ceiling the
  // page setup dialog clamps to.
  if (r.dpi < 72 || r.dpi > 2400 || r.margin_mm10 < 0 || r.margin_mm10 > 500) return false;
  *rcd = r;
  return true;
}

bool XvtPrintLoadSettings(PRINT_RCD* rcd, const char* path) {
  if (!rcd || !path) return false;
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  uint8_t head[4];
  uint8_t body[XVT_PRINT_RECORD_SIZE];
  // The file starts with a four-byte little-endian length, which must equal the record size; a
  // shorter file fails, and bytes after the record are ignored.
  bool ok = std::fread(head, 1, 4, f) == 4;
  if (ok) {
    const uint8_t* p = head;
    ok = Get32(p) == static_cast<uint32_t>(XVT_PRINT_RECORD_SIZE);
  }
  ok = ok && std::fread(body, 1, sizeof body, f) == sizeof body;
  std::fclose(f);
  return ok && XvtPrintRecordFromBytes(rcd, body, sizeof body);
}

bool XvtPrintSaveSettings(const PRINT_RCD& rcd, const char* path) {
  if (!path) return false;
  uint8_t buf[4 + XVT_PRINT_RECORD_SIZE];
  uint8_t* p = buf;
  // Writes the length prefix that XvtPrintLoadSettings checks, then the record itself.
  Put32(p, static_cast<uint32_t>(XVT_PRINT_RECORD_SIZE));
  XvtPrintRecordToBytes(rcd, p);
  return SafeSaveBytes(path, buf, sizeof buf);
}
