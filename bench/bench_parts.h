// Parts placed straight into a workspace's array, as the benchmarks build
// their circuits without going through the placing mouse.
#pragma once

#include <cstdio>
#include <string>

#include "arrays/arraylist.h"
#include "circuit/circuit_writer.h"
#include "core/dispatch.h"
#include "core/part.h"
#include "core/parts_array.h"
#include "core/workspace.h"
#include "toolkit/xvt_test.h"

// The test toolkit, the array store and the part classes, once per program.
inline void StartBenchToolkit() {
  static bool started = false;
  if (started) return;
  started = true;
  xvt_test_start();
  ArrayListInit();
  InitPartClasses();
}

// Writes a circuit document of the given part elements to path with a valid
// CRC; false when it could not be written.
inline constexpr char kBenchCircuitHead[] = "<?xml version=\"1.0\" ?>\n<!-- Circuit 2.1 00000000 -->\n\n<workspace>\n\n";

inline bool WriteBenchCircuit(const std::string& path, const std::string& partElements) {
  const std::string text = kBenchCircuitHead + partElements + "</workspace>\n";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !written) return false;
  PatchCircuitCrc(path.c_str());
  return true;
}

// A new part of the type with its one point at (x, y), last in the array.
inline Part& AddBenchPart(Workspace& ws, int type, int x, int y) {
  const int n = ws.partCount;
  SetPartsCapacity(&ws.parts, &ws.capacity, n + 1);
  InitPart(ws.parts, n);
  Part& p = ws.parts[n];
  p.type = type;
  p.pointCount = 1;
  p.x[0] = x;
  p.y[0] = y;
  ws.partCount = n + 1;
  return p;
}
