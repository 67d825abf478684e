// The simulation part tests: a workspace made through the parts' Create
// slots (PartsTest), cars stood in by bare records of the car icon type, and
// template circuits written into the Circuits folder for the icons.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "circuit/circuit_writer.h"
#include "circuit/folders.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "parts/logic/parts_fixture.h"
#include "sim/sim.h"
#include "support/part_symbols.h"

namespace simtest {

inline constexpr int kAnd = 38, kOr = 39, kInverter = 41;

class SimTest : public vxtest::PartsTest {
 protected:
  // Pin numbers of part i: its input n, its first output.
  int InPin(int i, int n) {
    for (int k = 0; k < P(i).terminalCount; ++k)
      if (P(i).term[k].isInput && n-- == 0) return k;
    return -1;
  }
  int OutPin(int i) {
    for (int k = 0; k < P(i).terminalCount; ++k)
      if (P(i).term[k].isOutput) return k;
    return -1;
  }
  // Output of a (or its pin aPin) to input n of b.
  void Join(int a, int b, int n) { Wire(a, OutPin(a), b, InPin(b, n)); }
  void JoinPin(int a, int aPin, int b, int n) { Wire(a, aPin, b, InPin(b, n)); }
  void TearDown() override {
    FreeAll();
    PartsTest::TearDown();
  }
  // Frees what the parts own (the icons' inner circuits) and empties the
  // workspace.
  void FreeAll() {
    for (int i = 0; i < ws.partCount; ++i) FreePartResources(ws.parts, i);
    Clear();
  }
  // A car's point: a record of the car icon type with no circuit.
  int Car(int x, int y) {
    const int n = ws.partCount;
    SetPartsCapacity(&ws.parts, &ws.capacity, n + 1);
    InitPart(ws.parts, n);
    Part& p = ws.parts[n];
    p.type = SIM_DIGITAL_CAR_ICON;
    p.pointCount = 1;
    p.x[0] = x;
    p.y[0] = y;
    ws.partCount = n + 1;
    NotePartLinksChanged();
    return n;
  }
  // The workspace written to the Circuits folder under name.
  void SaveAs(const std::string& name) {
    for (int i = 0; i < count(); ++i) P(i).version = static_cast<uint32_t>(PartTypeVersion(P(i).type));
    ASSERT_TRUE(WriteCircuitFile(CircuitPath(name).c_str(), &ws));
  }
  static std::string CircuitPath(const std::string& name) {
    return (FolderPath(FOLDER_CIRCUITS) / name).string();
  }
};

}  // namespace simtest
