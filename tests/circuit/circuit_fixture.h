// Small circuits for the circuit-file tests: a workspace record with parts,
// its release, and file helpers.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "circuit/circuit_records.h"
#include "core/part.h"
#include "core/parts_array.h"
#include "core/workspace.h"
#include "support/part_symbols.h"

namespace circuit_test {

// Owns one Workspace whose parts array grows by one slot in each Add and is released in the
// destructor; copying is deleted so that the parts and records are released only once.
struct TestWorkspace {
  Workspace ws{};
  TestWorkspace() {
    ws.openWorkspaceOption = 1;
    ws.twoDViewCoordinates = 1;
    ws.timeStep = 0;
    ws.timerPeriod = 1;
    ws.ticksPerTimerEvent = 1;
    ws.canvasWidth = 10000;
    ws.canvasHeight = 10000;
  }
  // Each part's resources are freed while partCount still covers them, and only then is the array
  // shrunk to capacity 0 and the workspace's other records released.
  ~TestWorkspace() {
    for (int i = 0; i < ws.partCount; ++i) FreePartResources(ws.parts, i);
    int cap = ws.capacity;
    SetPartsCapacity(&ws.parts, &cap, 0);
    ConfigGroupsRelease(&ws);
    LessonStepsRelease(&ws);
    LessonReferenceRelease(&ws);
  }
  TestWorkspace(const TestWorkspace&) = delete;
  TestWorkspace& operator=(const TestWorkspace&) = delete;

  // Appends a part of the type with one point and the given terminals
  // ("i" input, "o" output).
  Part& Add(const char* symbol, int x, int y, const char* pins = "") {
    // The capacity goes through a local int because SetPartsCapacity takes an int pointer; the
    // value it leaves is written back so that the next Add and the destructor see it.
    int cap = ws.capacity;
    SetPartsCapacity(&ws.parts, &cap, ws.partCount + 1);
    ws.capacity = cap;
    // The new slot is set up at the old count before partCount grows, so with two parts slot 2 is
    // initialised and partCount becomes 3.
    InitPart(ws.parts, ws.partCount);
    Part& p = ws.parts[ws.partCount++];
    p.type = PartTypeFromSymbol(symbol);
    p.pointCount = 1;
    p.x[0] = x;
    p.y[0] = y;
    // One terminal per pin letter: "iio" gives inputs 0 and 1 and output 2, and any other letter
    // gives a terminal that is neither; -1 in both driver fields means nothing drives it.
    p.terminalCount = static_cast<int32_t>(std::strlen(pins));
    for (int t = 0; t < p.terminalCount; ++t) {
      p.term[t].isInput = pins[t] == 'i';
      p.term[t].isOutput = pins[t] == 'o';
      p.term[t].driverPart = -1;
      p.term[t].driverPin = -1;
    }
    return p;
  }
};

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Opened in binary mode, so the text is written byte for byte, replacing any earlier content.
inline void WriteAll(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

}  // namespace circuit_test
