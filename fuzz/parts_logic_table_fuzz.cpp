// Any bytes as an Advanced Logic table file (.tbl): a table the reader
// takes must write as a text that reads back to the same table.
#include <cstdint>
#include <string>

#include "parts/logic/logic_table.h"

namespace {

LogicTable g_first, g_second;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > static_cast<size_t>(LOGIC_TABLE_FILE_MAX)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  ClearLogicTableRecord(&g_first);
  std::string why;
  if (!ParseLogicTable(text, &g_first, &why)) {
    if (why.empty()) __builtin_trap();
    return 0;
  }
  if (g_first.pinCount < 0 || g_first.pinCount > LOGIC_PINS || g_first.rowCount < 0 || g_first.rowCount > LOGIC_ROWS)
    __builtin_trap();
  const std::string written = FormatLogicTable(g_first);
  if (written.empty()) return 0;
  ClearLogicTableRecord(&g_second);
  if (!ParseLogicTable(written, &g_second, &why) || FormatLogicTable(g_second) != written) __builtin_trap();
  return 0;
}
