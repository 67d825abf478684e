// Test mode of the toolkit layer: windows are never shown, message boxes are
// recorded instead of shown, ask boxes take scripted answers, timers can be
// stepped by the test, and a window's picture can be rendered into an image.
// Test mode is on under QT_QPA_PLATFORM=offscreen or after xvt_test_start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/xvt.h"

enum XVT_TEST_MSG_KIND : int32_t {
  XVT_MSG_ERROR = 0,
  XVT_MSG_MESSAGE = 1,
  XVT_MSG_NOTE = 2,
  XVT_MSG_WARNING = 3,
  XVT_MSG_ASK = 4,    // text of the question; answer holds what it answered
  XVT_MSG_FATAL = 5,  // recorded just before the program exits
};

struct XvtTestMessage {
  XVT_TEST_MSG_KIND kind = XVT_MSG_MESSAGE;
  std::string text;
  int32_t answer = -1;              // XVT_MSG_ASK: 0, 1 or 2
  bool scripted = true;             // XVT_MSG_ASK: false when no answer was queued
  std::vector<std::string> buttons; // XVT_MSG_ASK: the button texts
};

// Starts the toolkit for a test without running an event loop: the
// application object (offscreen), test mode, and the task window, whose
// handler (may be null) gets E_CREATE now. Calling it again does nothing.
// Everything is torn down at process exit.
void xvt_test_start(EVENT_HANDLER task_handler = nullptr);
// Puts the toolkit back as it was before xvt_test_start, for the next test
// of the same process: every window is destroyed (its handler gets
// E_DESTROY), then timers, recorded boxes, queued answers, dialog scripts,
// picker and popup records, the print job's test state, the fixed clock, the
// attributes and the test-mode choice are forgotten. The application object
// stays.
void xvt_test_reset();
// Turns test mode on or off (on by default under the offscreen platform).
void xvt_test_set_enabled(bool on);
bool xvt_test_enabled();

// Message boxes posted so far, oldest first.
const std::vector<XvtTestMessage>& xvt_test_messages();
void xvt_test_clear_messages();
// The text of the last message of that kind ("" when none).
std::string xvt_test_last_message(XVT_TEST_MSG_KIND kind);

// Queues the answer of the next ask box (0, 1 or 2 for its buttons). An ask
// box with nothing queued is recorded as unscripted and answers 0.
void xvt_test_push_ask_answer(int32_t answer);
// Answers the next ask box with the button whose text equals text.
void xvt_test_push_ask_button(const std::string& text);
int xvt_test_pending_ask_answers();

// Timers: deliver E_TIMER of timer id now, times times (in the timer's
// window, through its handler). Returns how many were delivered (0 when the
// timer is gone, also when the handler destroyed it in between).
int xvt_test_fire_timer(int32_t id, int times = 1);
// Fires every timer of win once per round, rounds times.
int xvt_test_fire_window_timers(WINDOW win, int rounds = 1);
// Ids of the live timers of win (all windows when win is null).
std::vector<int32_t> xvt_test_timers(WINDOW win);
// Stops timers from firing on their own (they still fire when stepped).
void xvt_test_pause_real_timers(bool paused);

// The process clock: fix it at ms (xvt_process_clock returns it until
// xvt_test_release_clock), or move the fixed clock on by ms.
void xvt_test_set_clock(int32_t ms);
void xvt_test_advance_clock(int32_t ms);
// Makes the fixed clock move on by ms after each reading, so a long task can
// be played without waiting (0 stops it; released with the clock).
void xvt_test_set_clock_step(int32_t ms);
void xvt_test_release_clock();

// Renders the window's client area as it would appear on screen (picture of
// the last E_UPDATE with the overlay over it) into a new image; the caller
// destroys it. Runs a pending update first. Null for no window.
XVT_IMAGE xvt_test_render_window(WINDOW win);
// The window's back buffer without the overlay (a new image).
XVT_IMAGE xvt_test_render_back_buffer(WINDOW win);
// Renders a pixmap into a new image.
XVT_IMAGE xvt_test_render_pixmap(PIXMAP pmap);

// Synchronous input: builds the event and dispatches it to the window's
// handler at once (through the event hook and mask, as real input would).
int32_t xvt_test_send_mouse(WINDOW win, EVENT_TYPE type, PNT where, int button = 0,
                            bool shift = false, bool control = false);
int32_t xvt_test_send_char(WINDOW win, int32_t key, bool shift = false, bool control = false);
int32_t xvt_test_send_command(WINDOW win, int32_t tag);
// Types a key (a Qt key code and modifiers) into the window's client area
// the way the keyboard does: a Qt key event to the widget.
void xvt_test_type_key(WINDOW win, int qt_key, int qt_modifiers = 0);
// Resizes the window's client area (as the user would) and delivers E_SIZE.
void xvt_test_resize(WINDOW win, int32_t width, int32_t height);
// Where the window's own scroll bar (HSCROLL or VSCROLL) shows its thumb:
// the position it holds once its range and proportion have kept it in
// bounds, which is what the user sees. 0 for no window or bar.
int32_t xvt_test_sbar_shown_pos(WINDOW win, SCROLL_TYPE type);
// Closes the window as the close box would (E_CLOSE to its handler).
int32_t xvt_test_close(WINDOW win);

// Maps a Qt key code with modifiers (Qt::Key, Qt::KeyboardModifiers as int)
// and its text to the toolkit key code; 0 when the key gives none.
int32_t xvt_test_map_key(int qt_key, int qt_modifiers, const std::string& text);

// Runs the event loop for about ms milliseconds (real timers fire).
void xvt_test_run_events(int32_t ms);

// The top-level window last brought up in front and active: shown, raised
// or given the focus on request, or given the focus back as a box or menu
// closed. Null when it has gone or been hidden.
WINDOW xvt_test_front_window();
// Windows that exist now (the task window included).
std::vector<WINDOW> xvt_test_windows();
// Number of beeps so far.
int xvt_test_beep_count();
