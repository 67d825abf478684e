// Any bytes as a table file read into the fixed table buffers (the first
// byte picks the point limit): the reader must stay inside the buffers and
// report a shape they can hold.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "arrays/table_buffers.h"
#include "temp_folder.h"

namespace {

bool g_ready = false;
double g_doubles[TABLE_COLUMNS][TABLE_POINTS];
int32_t g_longs[TABLE_COLUMNS][TABLE_POINTS];
char g_texts[TABLE_COLUMNS][TABLE_POINTS][TABLE_TEXT];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Table files are looked for in the current folder.
  const std::string folder = FuzzTempFolder("table-fuzz");
  g_ready = !folder.empty() && chdir(folder.c_str()) == 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_ready || size < 1) return 0;
  FILE* f = std::fopen("table.arr", "wb");
  if (!f) return 0;
  std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);
  const int maxPoints = 1 + (data[0] * 7) % TABLE_POINTS;
  int parameters = 0;
  int dimensions = 0;
  int sizes[2] = {0, 0};
  char dl[2][20];
  char pl[TABLE_COLUMNS][20];
  char* dimensionLabels[2] = {dl[0], dl[1]};
  char* parameterLabels[TABLE_COLUMNS];
  for (int k = 0; k < TABLE_COLUMNS; ++k) parameterLabels[k] = pl[k];
  char codes[TABLE_COLUMNS];
  if (ArrayFileReadBuffers("table.arr", maxPoints, &parameters, &dimensions, sizes, g_doubles, g_longs,
                           g_texts, dimensionLabels, parameterLabels, codes)) {
    if (parameters < 0 || parameters > TABLE_COLUMNS || dimensions < 1 || dimensions > 2 ||
        sizes[0] < 0 || sizes[0] > maxPoints)
      __builtin_trap();
  }
  return 0;
}
