// Any bytes as a circuit file for the quick scanner (inner-circuit list,
// clipboard, undo) and the pin and template checks. The first byte picks:
// bit 0 makes the rest the body of a document with a header and a matching
// CRC (else the rest is the whole file), bit 1 asks for the CRC check.
#include <cstdint>
#include <string>

#include "circuit/circuit_scan.h"
#include "circuit_file.h"
#include "toolkit/xvt_test.h"

namespace {

std::string g_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xvt_test_start();
  g_path = FuzzCircuitPath("scan-fuzz", "scan.cct");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_path.empty() || size < 1 || size > (1 << 20)) return 0;
  if (!FuzzWriteCircuit(g_path, data + 1, size - 1, data[0] & 1)) return 0;
  int32_t seen = 0;
  ScanCircuitParts(g_path.c_str(), data[0] & 2, [&](const char* symbol, int32_t, int32_t) {
    if (!symbol) __builtin_trap();
    return ++seen < 100000;
  });
  CircuitHasPins(g_path.c_str());
  CircuitHasOneTemplate(g_path.c_str(), 47, 273);
  xvt_test_clear_messages();
  return 0;
}
