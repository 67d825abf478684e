/*
 * Builds the text of a workspace window's status bar. UpdateStatusLine is the entry point. On a
 * mouse move it hit-tests the parts and hands the one under the pointer to DescribePart. On a
 * clock tick it describes the remembered statusPart again, or falls back to ShowStatus. ShowStatus
 * tries a terminal under the pointer first, then a live notice, then the clock or the placing
 * prompt. Each line it writes gets the workspace's flags from AppendStatusFlags and goes out
 * through SetStatusText. The detail flag and the notice are shared by every window, while the
 * cached part and pin under the pointer live in each Workspace.
 */
#include "core/workspace_status.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/app.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/workspace_describe.h"
#include "core/workspace_hittest.h"
#include "support/say_once.h"
#include "support/terminals.h"
#include "toolkit/xvt.h"

namespace {

// Overwritten on each UpdateStatusLine call, before anything is described, and read back through
// StatusDetail.
bool g_detail = false;

// What was said last (a refused file ...) and until when it stands in for
// the time on the status lines: a refusal said once must stay long enough
// to be read while the clock refreshes the line.
constexpr auto kNoticeTime = std::chrono::seconds(15);
std::string g_notice;
std::chrono::steady_clock::time_point g_noticeUntil;

// An empty notice never counts as live, whatever the time, so clearing the text ends it at once.
bool NoticeLive() { return !g_notice.empty() && std::chrono::steady_clock::now() < g_noticeUntil; }

// The notice with the workspace's flags after it.
void ShowNotice(WINDOW win, const Workspace* ws) {
  // Sized as the notice plus a full status line, so the flags fit after a notice of any length;
  // the zero fill terminates the copied notice, so Append's strlen finds its end.
  std::string line(g_notice.size() + STATUS_LINE_SIZE, '\0');
  std::memcpy(line.data(), g_notice.data(), g_notice.size());
  AppendStatusFlags(ws, line.data(), static_cast<int>(line.size()));
  SetStatusText(win, line.c_str());
}

struct StatusFlag {
  const char* text;
  int margin;
};

// Margin is the room a flag is granted: the flag is skipped whole when length plus margin reaches
// size. For example, with size 150 and 120 characters used, a margin of 40 gives 160, so the flag
// is skipped, while a margin of 10 gives 130, so it is appended. Snprintf is bounded by the bytes
// left, so the line stays terminated.
void Append(char* line, int size, const char* text, int margin) {
  const int len = static_cast<int>(std::strlen(line));
  if (len + margin >= size) return;
  std::snprintf(line + len, static_cast<size_t>(size - len), "%s", text);
}

}  // namespace

bool StatusDetail() { return g_detail; }

void SetStatusText(WINDOW win, const char* line) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (ws && ws->statusBar) statbar_set_title(ws->statusBar, line);
}

// Flags are checked in this fixed order, each against the room left at its turn, so earlier flags
// can crowd out later ones on a long line.
void AppendStatusFlags(const Workspace* ws, char* line, int size) {
  if (!ws || !line || size <= 0) return;
  if (ws->shorted) Append(line, size, "\tWARNING: Components are shorted.", 40);
  if (ws->magnetics) Append(line, size, "\tMagnetic", 10);
  if (ws->neatWires) Append(line, size, "\tNeat Wires", 15);
  if (ws->stickyWires) Append(line, size, "\tSticky Wires", 15);
  if (ws->suppressUpdates) Append(line, size, "\tSuppress Updates", 18);
  if (ws->multipleSelection) Append(line, size, "\tMult Sel", 20);
  if (ws->running) Append(line, size, "\tRunning", 10);
  if (ws->paused) Append(line, size, "\tPaused", 10);
  if (ws->smallSteps) Append(line, size, "\tSmall Steps", 15);
}

bool DescribeTerminalAt(WINDOW win, PNT p) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return false;
  // The point (-1,-1) drops the cached terminal and describes nothing.
  if (p.v == -1 && p.h == -1) {
    ws->partUnderPointer = ws->pinUnderPointer = -1;
    return false;
  }
  int part = -1, pin = -1;
  // The point (0,0), which the timer passes, reuses the cached terminal so its value refreshes
  // without a pointer position.
  if (p.v == 0 && p.h == 0 && ws->partUnderPointer != -1 && ws->pinUnderPointer != -1) {
    part = ws->partUnderPointer;
    pin = ws->pinUnderPointer;
  } else {
    // The first part with a value whose pin rectangle holds the point wins; terminalCount is
    // clamped so pinRect is never read past MAX_TERMINALS.
    for (int i = 0; i < ws->partCount && part < 0; ++i) {
      const Part& q = ws->parts[i];
      if (!q.hasValue) continue;
      const int n = q.terminalCount < MAX_TERMINALS ? q.terminalCount : MAX_TERMINALS;
      for (int k = 0; k < n; ++k)
        if (xvt_rect_has_point(&q.pinRect[k], p)) {
          part = i;
          pin = k;
          break;
        }
    }
    if (part < 0) {
      ws->partUnderPointer = ws->pinUnderPointer = -1;
      return false;
    }
  }
  // A cached part can point past the end after parts were removed; the cache is then dropped.
  if (part >= ws->partCount) {
    ws->partUnderPointer = ws->pinUnderPointer = -1;
    return false;
  }
  char line[STATUS_LINE_SIZE] = "";
  DescribePinValue(win, part, pin, false, "Terminal ", line, sizeof line, false);
  AppendStatusFlags(ws, line, sizeof line);
  SetStatusText(win, line);
  ws->partUnderPointer = part;
  ws->pinUnderPointer = pin;
  return true;
}

void ShowStatus(WINDOW win, PNT p) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  if (DescribeTerminalAt(win, p)) return;
  // A live notice replaces the clock, but never the placing prompt.
  if (ws->mouseMode != MOUSE_PLACING && NoticeLive()) {
    ShowNotice(win, ws);
    return;
  }
  char line[STATUS_LINE_SIZE] = "";
  const double t = ws->simTime;
  if (ws->mouseMode != MOUSE_PLACING) {
    // Units 1 to 4 scale seconds; for example, t = 90 gives "time = 1.50000 Minutes". Any other
    // value beyond 0 leaves the line empty, so only the flags show.
    switch (ws->clockUnits) {
      case 0: std::snprintf(line, sizeof line, "Clock Hidden"); break;
      case 1: std::snprintf(line, sizeof line, "time = %.3f Seconds", t); break;
      case 2: std::snprintf(line, sizeof line, "time = %.5f Minutes", t / 60.0); break;
      case 3: std::snprintf(line, sizeof line, "time = %.7f Hours", t / 3600.0); break;
      case 4: std::snprintf(line, sizeof line, "time = %.8f Days", t / 86400.0); break;
      default: break;
    }
  } else if (ws->repeatWire) {
    std::snprintf(line, sizeof line, "Placing Wires (Use Esc key to abort)");
  } else {
    // Parts from heldPart to the end are the ones being placed; for example, 7 parts with heldPart
    // 5 gives "2 Objects to be placed".
    const int n = ws->partCount - ws->heldPart;
    if (n == 1)
      std::snprintf(line, sizeof line, "Placing an Object (Use Esc key to abort)");
    else
      std::snprintf(line, sizeof line, "%d Objects to be placed (Use Esc key to abort)", n);
  }
  AppendStatusFlags(ws, line, sizeof line);
  SetStatusText(win, line);
}

void UpdateStatusLine(WINDOW win, PNT p, bool fromTimer, bool detail) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  g_detail = detail;
  // Pending say-once messages go out first; once InstallWorkspaceHooks has run, they reach
  // StatusNoticeShow.
  SayOnceShowPending();
  // A part that follows the pointer is not described: the line says that
  // it is being placed and how to give up.
  if (ws->mouseMode == MOUSE_PLACING) ws->statusPart = -1;
  if (fromTimer) {
    // A stale index is reset; ShowStatus runs only when the clock is shown or a notice is live, so
    // a hidden clock does not keep rewriting the line.
    if (ws->statusPart == -1 || ws->statusPart >= ws->partCount) {
      ws->statusPart = -1;
      if (ws->clockUnits != 0 || NoticeLive()) ShowStatus(win, p);
    } else {
      DescribePart(win, ws->lastMousePoint, ws->statusPart);
    }
    return;
  }
  int part = -1, where = 0;
  // While placing, no hit test runs, so statusPart is cleared. A miss leaves the bar's current
  // text untouched.
  if (ws->mouseMode != MOUSE_PLACING) HitTestParts(win, p, &part, &where);
  if (part < 0) {
    ws->statusPart = -1;
    return;
  }
  ws->statusPart = part;
  DescribePart(win, p, part);
}

// The point (0,0) makes DescribeTerminalAt reuse the cached terminal.
void UpdateStatusLineFromTimer(WINDOW win) { UpdateStatusLine(win, PNT{0, 0}, true, false); }

void StatusNoticeShow(const std::string& text) {
  g_notice = text;
  // Each call restarts the 15-second window.
  g_noticeUntil = std::chrono::steady_clock::now() + kNoticeTime;
  // Windows that are placing skip the notice now; ShowStatus shows it there after placing ends, if
  // it is still live.
  for (WINDOW win : WindowListSnapshot()) {
    Workspace* ws = WorkspaceOfWindow(win);
    if (ws && ws->mouseMode != MOUSE_PLACING) ShowNotice(win, ws);
  }
}

void StatusNoticeResetForTests() { g_notice.clear(); }
