// The simulation part tests: a workspace made through the parts' Create
// slots (PartsTest), cars stood in by bare records of the car icon type, and
// template circuits written into the Circuits folder for the icons.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "circuit/circuit_writer.h"
#include "circuit/folders.h"
#include "core/dispatch.h"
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
  // The body of a part as its drawing lays it out (window coordinates).
  RCT Body(int i) {
    PartClassOf(P(i).type).Draw(win, i, nullptr);
    return P(i).bodyRect;
  }
  // A wire from an output on the right of a template to an input on its
  // left that runs around the template's body, under or over it, in lane
  // `lane` (0 innermost, 15 pixels to the next), right of x = rightOf.
  void Round(int from, int fromPin, int to, int toPin, int lane, bool under, int rightOf = 0) {
    const RCT body = Body(to);
    const int w = Wire(from, fromPin, to, toPin);
    Part& p = P(w);
    const int ax = p.x[0], ay = p.y[0], bx = p.x[1], by = p.y[1];
    const int right = std::max({ax, body.right + ws.hScroll, rightOf}) + 15 + 15 * lane;
    const int left = bx - 15 - 15 * lane;
    const int side = under ? body.bottom + ws.vScroll + 40 + 15 * lane : body.top + ws.vScroll - 40 - 15 * lane;
    const int xs[6] = {ax, right, right, left, left, bx};
    const int ys[6] = {ay, ay, side, side, by, by};
    for (int k = 0; k < 6; ++k) {
      p.x[k] = xs[k];
      p.y[k] = ys[k];
    }
    p.pointCount = 6;
    PartClassOf(p.type).Layout(win, w);
  }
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
