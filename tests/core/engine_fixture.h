// Small circuits built in code on test part types registered through the
// same family table as real families: a constant source, a two-input gate,
// an inverter and a tick counter. Pins sit on 10 x 10 rectangles centred on
// the given points, so touching terminals share a centre.
#pragma once

#include <cstring>
#include <vector>

#include "core/dispatch.h"
#include "core/part.h"
#include "core/propagate.h"
#include "core/workspace.h"

namespace vxtest {

inline constexpr int kSource = 22;    // class record, Source, Connects
inline constexpr int kGate = 38;      // inputs 1 and 2, output 0 = their sum
inline constexpr int kInverter = 41;  // input 1, output 0 = 5 when low, 0 when high
inline constexpr int kCounter = 80;   // time-driven: output 0 = ticks seen
inline constexpr int kWire = 29;
inline constexpr int kBussIn = 318;
inline constexpr int kBussOut = 319;

void RegisterTestTypes();

// Parts of one array, built by hand.
struct Circuit {
  std::vector<Part> parts;
  Part* data() { return parts.data(); }
  int count() const { return static_cast<int>(parts.size()); }
  Part& operator[](int i) { return parts[static_cast<size_t>(i)]; }

  int Add(int type);
  void Pin(int i, int pin, int x, int y, bool input, bool output);
  int Source(int x, int y, double value);                // output at (x, y)
  int Gate(int x, int y);                                // output (x+20,y), inputs (x-20,y-10),(x-20,y+10)
  int Inverter(int x, int y);                            // output (x+20,y), input (x-20,y)
  int Counter(int x, int y);                             // output (x+20,y)
  int Wire(int x0, int y0, int x1, int y1);              // ends are pins 0 and 1
  int Buss(int type, int x, int y, const char* name);    // pin 0 at (x, y)
};

// Workspace on a fake window handle for the engine's window-taking calls;
// WorkspaceOfWindow maps the handle to the record.
struct FakeWindow {
  Workspace ws{};
  WINDOW win;
  FakeWindow();
  ~FakeWindow();
  void Adopt(Circuit& c);  // copies the circuit into a parts array of ws
};

}  // namespace vxtest

namespace vxtest {

// A real toolkit window (test mode) with a small menu bar carrying the items
// the engine enables and checks; its handler passes timer events to the
// run control. The Workspace is the window's data.
struct TestWindow {
  Workspace ws{};
  WINDOW win = NULL_WIN;
  TestWindow();
  ~TestWindow();
  void Adopt(Circuit& c);
};

inline constexpr int kTestMenuBar = 9901;

}  // namespace vxtest
