// Any bytes as "print.set": a record the reader accepts must save and read
// back as the same record; anything else leaves the defaults.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "temp_folder.h"
#include "toolkit/xvt_res.h"

namespace {

// Path the input bytes are written to; empty when no temporary folder was made, and then only the
// in-memory decoder runs.
std::string g_in;
// An accepted record is saved here and read back, so the round trip reads a file of the saver's
// own making.
std::string g_out;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string folder = FuzzTempFolder("print-fuzz");
  if (!folder.empty()) {
    g_in = folder + "/print.set";
    g_out = folder + "/saved.set";
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PRINT_RCD direct;
  // The byte decoder runs straight on the input too, whatever happens on the file path afterwards.
  XvtPrintRecordFromBytes(&direct, data, size);
  if (g_in.empty()) return 0;
  FILE* f = std::fopen(g_in.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  PRINT_RCD rcd;
  // rcd's bytes before any load are the baseline that a refused load must leave unchanged.
  uint8_t defaults[XVT_PRINT_RECORD_SIZE];
  XvtPrintRecordToBytes(rcd, defaults);
  uint8_t first[XVT_PRINT_RECORD_SIZE];
  if (!XvtPrintLoadSettings(&rcd, g_in.c_str())) {
    XvtPrintRecordToBytes(rcd, first);
    if (std::memcmp(first, defaults, sizeof first) != 0) __builtin_trap();  // refused yet changed
    return 0;
  }
  XvtPrintRecordToBytes(rcd, first);
  if (!XvtPrintSaveSettings(rcd, g_out.c_str())) __builtin_trap();
  PRINT_RCD back;
  if (!XvtPrintLoadSettings(&back, g_out.c_str())) __builtin_trap();
  uint8_t second[XVT_PRINT_RECORD_SIZE];
  XvtPrintRecordToBytes(back, second);
  if (std::memcmp(first, second, sizeof first) != 0) __builtin_trap();
  return 0;
}
