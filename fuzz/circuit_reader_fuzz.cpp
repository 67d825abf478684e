// Any bytes as the body of a circuit document (what follows the `workspace`
// start tag): the table reader and the element reader straight on the
// bytes, then the whole load (declaration, header and a CRC that matches)
// through OpenCircuitFile, with real inner circuits to load.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_records.h"
#include "circuit/circuit_writer.h"
#include "core/part.h"
#include "core/parts_array.h"
#include "core/workspace.h"
#include "temp_folder.h"
#include "toolkit/xvt_test.h"

namespace {

std::string g_path;

void Release(Workspace& ws, Part* parts, int32_t count) {
  FreeLoadedInteriors(parts, count);
  std::free(parts);
  ConfigGroupsRelease(&ws);
  LessonStepsRelease(&ws);
  LessonReferenceRelease(&ws);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xvt_test_start();
  // Inner circuits named by the input are looked for here: the generated
  // ones (plain, nested, naming themselves) and the shipped circuits.
  const std::string folder = FuzzTempFolder("circuit-fuzz");
  if (folder.empty() || chdir(folder.c_str()) != 0) return 0;
  g_path = folder + "/input.cct";
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path source = fs::path(VX_FUZZ_CIRCUITS);
  for (const fs::path& dir : {source, source / ".." / ".." / "data" / "Circuits"})
    for (const auto& e : fs::directory_iterator(dir, ec)) {
      const fs::path to = fs::path(folder) / e.path().filename();
      if (fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing, ec)) PatchCircuitCrc(to.c_str());
    }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1 << 20)) return 0;
  const char* text = reinterpret_cast<const char*>(data);
  const int32_t length = static_cast<int32_t>(size);

  {
    Workspace ws{};
    View2DSettings views{};
    Part* parts = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    XmlSource src = XmlSourceOfBuffer(text, length);
    ReadCircuitTables(&src, &ws, &views, &parts, &count, &capacity, 1);
    Release(ws, parts, count);
  }
  {
    Workspace ws{};
    View2DSettings views{};
    Part* parts = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    int32_t partsRead = 0;
    int32_t latest = 0;
    const int32_t skip[1] = {29};
    XmlSource src = XmlSourceOfBuffer(text, length);
    for (int32_t guard = 0; guard <= length; ++guard)
      if (ReadCircuitElements(&src, &parts, &count, &capacity, &partsRead, &ws, skip, data[0] & 1,
                              &latest, &views))
        break;
    Release(ws, parts, partsRead);
  }
  if (!g_path.empty()) {
    FILE* f = std::fopen(g_path.c_str(), "wb");
    if (f) {
      std::fputs("<?xml version=\"1.0\" ?>\n<!-- Circuit 2.1 00000000 -->\n\n<workspace>\n", f);
      std::fwrite(data, 1, size, f);
      std::fclose(f);
      PatchCircuitCrc(g_path.c_str());
      Workspace ws{};
      Part* parts = nullptr;
      int32_t count = 0;
      int32_t capacity = 0;
      OpenCircuitFile(g_path.c_str(), &parts, &count, &capacity, &ws, 0, data[0] & 2, nullptr,
                      data[0] & 1, 1);
      for (int32_t i = 0; i < count; ++i) FreePartResources(parts, i);
      int cap = capacity;
      SetPartsCapacity(&parts, &cap, 0);
      ConfigGroupsRelease(&ws);
      LessonStepsRelease(&ws);
      LessonReferenceRelease(&ws);
    }
  }
  xvt_test_clear_messages();
  return 0;
}
