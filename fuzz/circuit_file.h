// The circuit file a circuit fuzz target writes each input to.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "circuit/circuit_writer.h"
#include "temp_folder.h"

// A file name in a fresh temporary folder of the target's own; empty when
// the folder could not be made.
inline std::string FuzzCircuitPath(const char* target, const char* fileName) {
  const std::string folder = FuzzTempFolder(target);
  return folder.empty() ? std::string() : folder + "/" + fileName;
}

// Writes the bytes to path; withHeader puts a document's declaration,
// header (with the CRC of what follows) and workspace line before them.
inline bool FuzzWriteCircuit(const std::string& path, const uint8_t* data, size_t size, bool withHeader) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  if (withHeader) std::fputs("<?xml version=\"1.0\" ?>\n<!-- Circuit 2.1 00000000 -->\n\n<workspace>\n", f);
  const bool ok = std::fwrite(data, 1, size, f) == size;
  if (std::fclose(f) != 0 || !ok) return false;
  if (withHeader) PatchCircuitCrc(path.c_str());
  return true;
}
