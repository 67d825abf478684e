// Any bytes as a settings file (userset.dat, default.dat): what the reader
// takes must survive a save and a second read pair for pair, in order.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/settings.h"
#include "temp_folder.h"

namespace {

std::string g_in;
std::string g_out;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string folder = FuzzTempFolder("settings-fuzz");
  if (!folder.empty()) {
    g_in = folder + "/userset.dat";
    g_out = folder + "/saved.dat";
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_in.empty()) return 0;
  FILE* f = std::fopen(g_in.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  auto store = SettingsReadFile(g_in.c_str());
  if (!store) return 0;
  if (SettingsWriteFile(store.get(), g_out.c_str()) != 1) __builtin_trap();
  auto back = SettingsReadFile(g_out.c_str());
  if (!back) __builtin_trap();  // every pair lost
  const int n = SettingsStoreCount(store.get());
  if (SettingsStoreCount(back.get()) != n) __builtin_trap();
  for (int i = 0; i < n; ++i) {
    const char* key;
    const char* value;
    const char* key2;
    const char* value2;
    SettingsStoreGetPair(store.get(), i, &key, &value);
    SettingsStoreGetPair(back.get(), i, &key2, &value2);
    if (std::strcmp(key, key2) != 0 || std::strcmp(value, value2) != 0) __builtin_trap();
  }
  return 0;
}
