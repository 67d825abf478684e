// Waiting for a device or the network without freezing the windows: the
// waiting thread only repaints (no input, no timers, no circuit work), so the
// order of the circuit's events stays as if the call had blocked.
#pragma once

#include <cstdint>
#include <functional>

// Milliseconds of a steady clock, for deadlines.
int64_t WaitClockMs();
// One repaint step of a waiting loop.
void WaitRepaint();
// Runs work on a worker thread and repaints until it ends or until
// timeoutMs passes (negative: no limit). True when the work ended. On a
// time-out the worker is left to finish on its own: work must then touch only
// what it owns (shared state through shared pointers).
bool RunWhileRepainting(std::function<void()> work, int64_t timeoutMs);
// The repaint steps of the last RunWhileRepainting and the longest time in
// milliseconds its thread went without one (from the start to the end).
struct RepaintWaitStats {
  int64_t steps = 0;
  int64_t longestGapMs = 0;
};
RepaintWaitStats LastRepaintWaitStats();
