// Parts placed straight into a workspace's array, as the benchmarks build
// their circuits without going through the placing mouse.
#pragma once

#include "core/part.h"
#include "core/parts_array.h"
#include "core/workspace.h"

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
