// Any bytes as a circuit file for Search By Content: the part and fragment
// search, the version check, and the element line finders on the bytes.
// The first byte picks the part type searched for and, with bit 0, makes the
// rest the body of a document with a header.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "circuit/circuit_search.h"
#include "circuit/xml.h"
#include "toolkit/xvt_test.h"

namespace {

std::string g_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xvt_test_start();
  char folder[] = "/tmp/vorlanix-search-fuzz-XXXXXX";
  if (mkdtemp(folder)) g_path = std::string(folder) + "/search.cct";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_path.empty() || size < 1 || size > (1 << 20)) return 0;
  FILE* f = std::fopen(g_path.c_str(), "wb");
  if (!f) return 0;
  if (data[0] & 1) std::fputs("<?xml version=\"1.0\" ?>\n<!-- Circuit 2.1 00000000 -->\n\n<workspace>\n", f);
  std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);
  const int32_t type = data[0] >> 1;
  CircuitContainsPart(g_path.c_str(), type, (data[0] & 2) ? 1 : -1, (data[0] & 4) ? "a" : "");
  CircuitHasOtherVersions(g_path.c_str());
  const char* text = reinterpret_cast<const char*>(data + 1);
  const int32_t length = static_cast<int32_t>(size - 1);
  XmlSource src = XmlSourceOfBuffer(text, length);
  FindElementValueLine(&src, "type", "INTEGCKT", "part", 1);
  src = XmlSourceOfBuffer(text, length);
  FindElementTextFragment(&src, "name", "cct", "part");
  xvt_test_clear_messages();
  return 0;
}
