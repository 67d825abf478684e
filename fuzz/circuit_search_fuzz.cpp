// Any bytes as a circuit file for Search By Content: the part and fragment
// search, the version check, and the element line finders on the bytes.
// The first byte picks the part type searched for and, with bit 0, makes the
// rest the body of a document with a header.
#include <cstdint>
#include <string>

#include "circuit/circuit_search.h"
#include "circuit/xml.h"
#include "circuit_file.h"
#include "toolkit/xvt_test.h"

namespace {

std::string g_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xvt_test_start();
  g_path = FuzzCircuitPath("search-fuzz", "search.cct");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_path.empty() || size < 1 || size > (1 << 20)) return 0;
  if (!FuzzWriteCircuit(g_path, data + 1, size - 1, data[0] & 1)) return 0;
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
