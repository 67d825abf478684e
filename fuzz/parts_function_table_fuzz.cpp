// Any bytes as a function table (.fun): a table the reader takes must
// write as a text that reads back to the same table, and the same file read
// through the Funcgen folder's catalog is looked up in every shape and
// repeat mode (the spline too) around and between its points.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "parts/control/point_table.h"
#include "startup_folder.h"

namespace {

std::filesystem::path g_file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::filesystem::path root = FuzzStartupFolder("function-table-fuzz");
  if (root.empty()) return 0;
  DIRECTORY funcgen;
  SetFuncgenDirectory(&funcgen);
  g_file = std::filesystem::path(funcgen.path) / "input.fun";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_file.empty() || size > static_cast<size_t>(POINT_TABLE_FILE_MAX)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  PointTable first;
  std::string why;
  if (ParsePointTable(text, &first, &why)) {
    if (first.count < 0 || first.count > POINT_TABLE_MAX) __builtin_trap();
    const std::string written = FormatPointTable(first);
    PointTable second;
    if (!ParsePointTable(written, &second, &why) || FormatPointTable(second) != written) __builtin_trap();
  } else if (why.empty()) {
    __builtin_trap();
  }
  if (!FuzzWriteFile(g_file, data, size)) return 0;
  PointTablesForget();
  LoadPointTables(true);
  if (PointTable* t = FindPointTable("input.fun")) {
    Spline* spline = PointTableSpline(t);
    const int n = t->count;
    for (int k = 0; k <= n && n > 0; ++k) {
      const double lo = t->input[k > 0 ? k - 1 : 0], hi = t->input[k < n ? k : n - 1];
      for (double x : {lo, (lo + hi) / 2, hi, 2 * hi - lo, -hi})
        for (int shape = 0; shape < 3; ++shape)
          for (int repeat = 0; repeat < 3; ++repeat) PointTableLookup(*t, shape, repeat, x, spline);
    }
  }
  PointTablesForget();
  xvt_test_clear_messages();
  return 0;
}
