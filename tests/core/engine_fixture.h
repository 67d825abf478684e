// Engine test fixtures: the test part types registered through the same
// family table as real families (a constant source, a two-input gate, an
// inverter and a tick counter; the circuit builder is in
// testsupport/engine_circuit.h), and workspaces on fake or real windows.
#pragma once

#include "core/workspace.h"
#include "testsupport/engine_circuit.h"

namespace vxtest {

void RegisterTestTypes();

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
