// Puts the process-wide stores back to their start-up state after every test.
#pragma once

namespace vxtest {

void ResetProcessState();
// Installs the listener that calls ResetProcessState after each test (once).
bool IsolationListenerInstalled();

}  // namespace vxtest
