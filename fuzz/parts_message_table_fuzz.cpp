// Any bytes as an Analog Message Display table (.msg): a table the reader
// takes must write as a text that reads back to the same table.
#include <cstdint>
#include <string>

#include "parts/display/message_parts.h"

namespace {

MessageTable g_first, g_second;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  std::string why;
  if (!MessageTableParse(std::string(reinterpret_cast<const char*>(data), size), &g_first, &why)) {
    if (why.empty()) __builtin_trap();
    return 0;
  }
  if (g_first.count < 0 || g_first.count > MESSAGE_ROWS) __builtin_trap();
  const std::string written = MessageTableFormat(&g_first);
  if (!MessageTableParse(written, &g_second, &why) || MessageTableFormat(&g_second) != written) __builtin_trap();
  return 0;
}
