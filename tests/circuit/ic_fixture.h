// Circuits for the Integrated Circuit tests: pin parts and a small
// arithmetic test type, linked by hand as a file would hold them, written
// into the Circuits folder through the circuit writer.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "circuit/circuit_writer.h"
#include "circuit/folders.h"
#include "circuit/integrated_circuit.h"
#include "circuit/pins.h"
#include "circuit_fixture.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/propagate.h"

namespace ic_test {

// Output pin 2 = input 0 + 2 x input 1 (NOVALUE when either is missing).
inline constexpr int kWeighted = 25;

inline void WeightedPropagate(WINDOW win, Part* parts, int count, int i) {
  GetInputValue(parts, i, 0);
  GetInputValue(parts, i, 1);
  Part& p = parts[i];
  p.term[2].value = p.term[0].value == NOVALUE || p.term[1].value == NOVALUE ? NOVALUE : p.term[0].value + 2 * p.term[1].value;
  if (OutputChanged(parts, i, 2)) SettleAfterChange(win, parts, count, i);
}

inline void RegisterWeightedType() {
  static const PartClass c = [] {
    PartClass k;
    k.Propagate = WeightedPropagate;
    return k;
  }();
  static const PartFamilyEntry rows[] = {{kWeighted, &c}};
  RegisterPartFamily(rows);
}

inline void Link(Part* parts, int reader, int pin, int driver, int driverPin) {
  parts[reader].term[pin].driven = 1;
  parts[reader].term[pin].driverPart = driver;
  parts[reader].term[pin].driverPin = driverPin;
}

inline Part& AddPin(circuit_test::TestWorkspace& t, int type, int x, int y, const char* name) {
  Part& p = t.Add(type == IC_INPUT_TYPE ? "INPUT" : "OUTPUT", x, y, type == IC_INPUT_TYPE ? "o" : "i");
  IcPinInitRecord(t.ws.parts, t.ws.partCount, t.ws.partCount - 1, type, x, y);
  std::snprintf(p.name, sizeof p.name, "%s", name);
  return p;
}

inline std::string CircuitPath(const std::string& name) {
  return (FolderPath(FOLDER_CIRCUITS) / name).string();
}

// Two inputs "a" (top) and "b", one output "sum" = a + 2b. The Input parts
// are stored bottom first so that pin order must come from their heights.
inline void WriteWeightedCircuit(const std::string& name) {
  circuit_test::TestWorkspace t;
  AddPin(t, IC_INPUT_TYPE, 100, 300, "b");    // 0
  AddPin(t, IC_INPUT_TYPE, 100, 100, "a");    // 1
  t.Add("ADDER2", 200, 200, "iio");           // 2
  AddPin(t, IC_OUTPUT_TYPE, 300, 200, "sum"); // 3
  Link(t.ws.parts, 2, 0, 1, 0);
  Link(t.ws.parts, 2, 1, 0, 0);
  Link(t.ws.parts, 3, 0, 2, 2);
  ASSERT_TRUE(WriteCircuitFile(CircuitPath(name).c_str(), &t.ws));
}

// Input "in" -> Integrated Circuit of inner -> Output "out".
inline void WriteWrapperCircuit(const std::string& name, const std::string& inner) {
  circuit_test::TestWorkspace t;
  AddPin(t, IC_INPUT_TYPE, 100, 100, "in");
  Part& ic = t.Add("INTEGCKT", 200, 100);
  ASSERT_TRUE(LoadIntegratedCircuitRecord(&ic, inner.c_str(), IC_NORMAL));
  const int out = t.ws.parts[1].inputCount;
  AddPin(t, IC_OUTPUT_TYPE, 300, 100, "out");
  Link(t.ws.parts, 1, 0, 0, 0);
  Link(t.ws.parts, 2, 0, 1, out);
  ASSERT_TRUE(WriteCircuitFile(CircuitPath(name).c_str(), &t.ws));
}

// Input "in" -> Output "out".
inline void WriteIdentityCircuit(const std::string& name) {
  circuit_test::TestWorkspace t;
  AddPin(t, IC_INPUT_TYPE, 100, 100, "in");
  AddPin(t, IC_OUTPUT_TYPE, 300, 100, "out");
  Link(t.ws.parts, 1, 0, 0, 0);
  ASSERT_TRUE(WriteCircuitFile(CircuitPath(name).c_str(), &t.ws));
}

}  // namespace ic_test
