// Fixtures of the part tests: a workspace on a test-mode window whose parts
// are made through their families' Create slots and joined by wires, run
// through the engine's rebuild and ticks; and small hand-linked parts
// arrays for evaluating one part without a window.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/part.h"
#include "core/workspace.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/xvt.h"

namespace vxtest {

class PartsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A part made by its type's Create slot, moved to (x, y) and laid out.
  int Place(int type, int x, int y, int variant = 0);
  // A wire from a terminal to another (both parts laid out).
  int Wire(int fromPart, int fromPin, int toPart, int toPin);
  void Rebuild();
  // Removes every part and stops the workspace.
  void Clear();
  void Run();  // running, then the rebuild (Run without its timer)
  void Tick(double dt, int times = 1);
  // A Constant holding v, and a new value for it passed on at once.
  int ConstantAt(double v, int x, int y);
  void SetConstant(int k, double v);
  Part& P(int i) { return ws.parts[i]; }
  double Out(int i, int pin) { return ws.parts[i].term[pin].value; }
  // Creates the window's parts through the slots; the count of parts.
  int count() const { return ws.partCount; }

  FreshFolder folder_;
  Workspace ws{};
  WINDOW win = NULL_WIN;
};

// One parts array linked by hand: sources hold values, readers name their
// drivers.
struct Bench {
  std::vector<Part> parts;
  Part* data() { return parts.data(); }
  int count() const { return static_cast<int>(parts.size()); }
  Part& operator[](int i) { return parts[static_cast<size_t>(i)]; }

  int Add(int type);
  // A driver that holds v on pin 0 (NOVALUE: a driver without a value).
  int Source(double v);
  void Link(int reader, int pin, int driver, int driverPin = 0);
  // A gate of the given type and input count with its terminal flags.
  int Gate(int type, int inputs, bool invert);
  int Arithmetic(int type);
};

// Arrays for the tests: one Double parameter of the given cells in one
// dimension, or a rows x cols array.
double MakeArray(const std::vector<double>& cells);
double MakeArray2(int rows, int cols, double fill);
std::vector<double> Cells(double id);

}  // namespace vxtest
