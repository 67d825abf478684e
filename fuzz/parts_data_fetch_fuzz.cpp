// Any bytes as the text file of a Data Fetch (after the first byte, which
// picks its output count): the part opens it and reads it line by line,
// one line per rise of Read, until the end closes the file.
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "driven_part.h"
#include "parts/files/files_parts.h"
#include "startup_folder.h"

namespace {

std::filesystem::path g_root;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_root = FuzzStartupFolder("data-fetch-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_root.empty() || size < 1 || size > (1 << 20)) return 0;
  if (!FuzzWriteFile(g_root / "fetch.txt", data + 1, size - 1)) return 0;
  Part parts[2]{};
  Part& fetch = FuzzDrivenPart(parts, DATAFETCH_TYPE, 4 + 1 + data[0] % 25, 2, "fetch.txt");
  Part& source = parts[0];  // its pin 0 drives Read, pin 1 Open
  source.term[1].value = 5.0;
  const int n = fetch.terminalCount;
  for (size_t step = 0; step <= size + 2; ++step) {
    source.term[0].value = 5.0;
    DataFetchPropagate(nullptr, parts, 2, 1);
    if (std::memchr(fetch.text2, '\0', sizeof fetch.text2) == nullptr) __builtin_trap();
    const double valid = fetch.term[n - 2].value;
    if (valid != 0.0 && valid != 5.0) __builtin_trap();
    if (!fetch.file) break;
    source.term[0].value = 0.0;
    DataFetchPropagate(nullptr, parts, 2, 1);
  }
  if (fetch.file) __builtin_trap();  // every line read, the end closes the file
  xvt_test_clear_messages();
  return 0;
}
