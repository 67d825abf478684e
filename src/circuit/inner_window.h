// Inner-circuit windows: the circuit inside a part (an Integrated Circuit, a
// prebuilt icon) shown live in a window of its own. The window draws the very
// parts array that the part evaluates; it scrolls, describes the part under
// the pointer and closes, and offers no editing. The owning part advances
// and restarts the window's clock.
#pragma once

#include "toolkit/xvt_types.h"

struct EVENT;
struct Workspace;

inline constexpr int INNER_WINDOW_USER_EVENT = 19;
inline constexpr int INNER_STATUS_BAR_ID = 432;

// Opens, or raises, the inner window of the workspace's context-menu part.
void OpenInnerCircuitWindow(WINDOW win);
int32_t InnerWindowEventHandler(WINDOW win, EVENT* ev);
// Adds dt to the inner record's time and refreshes the window (first: a
// whole redraw). Nothing for no window.
void InnerWindowAdvance(WINDOW innerWin, double dt, bool first);
void InnerWindowRestart(WINDOW innerWin);
// Prepares the record of an inner window from its owner's record and the
// part's interior (exposed for tests).
void InnerWindowRecordInit(Workspace* inner, const Workspace* owner, WINDOW ownerWin);
