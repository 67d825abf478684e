// The status line at the bottom of a workspace window, the program's only
// running log: the part or terminal under the pointer, else the simulated
// time in the chosen clock unit or the placing prompt, followed by the
// workspace's active options.
#pragma once

#include <string>

#include "toolkit/xvt_types.h"

struct Workspace;

inline constexpr int STATUS_LINE_SIZE = 150;
inline constexpr int STATUS_DESCRIPTION_SIZE = 562;

void UpdateStatusLine(WINDOW win, PNT p, bool fromTimer, bool detail);
void ShowStatus(WINDOW win, PNT p);
bool DescribeTerminalAt(WINDOW win, PNT p);
void AppendStatusFlags(const Workspace* ws, char* line, int size);
// Shows a line on the window's status bar.
void SetStatusText(WINDOW win, const char* line);
// The clock's refresh after its ticks.
void UpdateStatusLineFromTimer(WINDOW win);
// The detail flag: set from the Control key on every mouse move.
bool StatusDetail();
// Shows text (a refusal said once) on the status line of every workspace
// window for a while, in place of the time; what the pointer is on still
// shows when it moves there, and the placing prompt is kept.
void StatusNoticeShow(const std::string& text);
void StatusNoticeResetForTests();
