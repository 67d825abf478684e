// Any bytes as the file of a File Reader (after the first byte, whose low
// bit picks text mode): the part puts out the file byte by byte, a CR LF as
// one line feed in text mode, and closes the file at its end.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "driven_part.h"
#include "parts/files/files_parts.h"
#include "startup_folder.h"

namespace {

std::filesystem::path g_root;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_root = FuzzStartupFolder("file-reader-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_root.empty() || size < 1 || size > (1 << 20)) return 0;
  if (!FuzzWriteFile(g_root / "bytes.bin", data + 1, size - 1)) return 0;
  Part parts[2]{};
  Part& reader = FuzzDrivenPart(parts, READER_TYPE, 12, 2, "bytes.bin");
  reader.choice = data[0] & 1;
  Part& source = parts[0];  // its pin 0 drives Get, pin 1 Open
  // What the part should put out: the bytes, CR LF as LF in text mode.
  std::vector<int> expected;
  for (size_t k = 1; k < size; ++k) {
    if (reader.choice == 1 && data[k] == '\r' && k + 1 < size && data[k + 1] == '\n') continue;
    expected.push_back(data[k]);
  }
  source.term[1].value = 5.0;
  size_t got = 0;
  for (size_t step = 0; step <= size; ++step) {
    source.term[0].value = 5.0;
    FileReaderPropagate(nullptr, parts, 2, 1);
    if (!reader.file) break;
    int byte = 0;
    for (int k = 0; k < 8; ++k) byte = 2 * byte + (reader.term[2 + k].value > 2.0 ? 1 : 0);
    if (got >= expected.size() || byte != expected[got] || reader.doubles[0] != byte) __builtin_trap();
    ++got;
    source.term[0].value = 0.0;
    FileReaderPropagate(nullptr, parts, 2, 1);
  }
  if (reader.file || got != expected.size()) __builtin_trap();
  xvt_test_clear_messages();
  return 0;
}
