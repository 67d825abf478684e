// Application loop, windows, events, timers and quit requests.
#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace {

// Names of the events the handlers receive, in arrival order; every test clears it first, so a
// comparison sees only that test's events.
std::vector<std::string> g_log;

// The name is looked up by position, so each word must sit at the index of its event code; the log
// comparisons below depend on these exact words.
std::string Name(const EVENT* ev) {
  static const char* kNames[] = {"create", "destroy", "focus",  "size",    "update",
                                 "close",  "down",    "up",     "move",    "dbl",
                                 "char",   "vscroll", "hscroll", "command", "font",
                                 "control", "timer",  "quit",   "help",    "user"};
  return kNames[ev->type];
}

// Records each event it gets by name, which lets a test compare the whole sequence at once.
int32_t LogHandler(WINDOW, EVENT* ev) {
  g_log.push_back(Name(ev));
  return 0;
}

// ---------------------------------------------------------------------------
// Application loop

int32_t LoopTask(WINDOW task, EVENT* ev) {
  // Prefixed with "task" so the log tells the task window's events apart from a document window's.
  g_log.push_back("task " + Name(ev));
  // The user event is posted rather than acted on at once, so it has to come back through the
  // running loop before the application ends.
  if (ev->type == E_CREATE) {
    EVENT user;
    user.type = E_USER;
    user.v.user.id = 19;
    xvt_win_post_event(task, &user);
  } else if (ev->type == E_USER && ev->v.user.id == 19) {
    // Ending the application here is what makes xvt_app_create return; without it the test would
    // stay in the loop.
    xvt_app_destroy();
  }
  return 0;
}

TEST(ToolkitApp, LoopRunsUntilDestroyed) {
  g_log.clear();
  char arg0[] = "toolkit_test";
  char* argv[] = {arg0, nullptr};
  XVT_CONFIG config;
  config.appl_name = "Vorlanix";
  config.taskwin_title = "Vorlanix";
  // xvt_app_create runs the whole loop and returns 0 only after xvt_app_destroy, so the log is
  // complete when it is checked.
  EXPECT_EQ(xvt_app_create(1, argv, 0, LoopTask, &config), 0);
  // Destroy comes after the user event, as the last event the task window sees before the loop
  // ends.
  const std::vector<std::string> want = {"task create", "task user", "task destroy"};
  EXPECT_EQ(g_log, want);
  // Numbers are read and written with '.', whatever the desktop's language.
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

int32_t SigtermTask(WINDOW task, EVENT* ev) {
  if (ev->type == E_CREATE) {
    xvt_timer_create(task, 5000);  // a safety net should the signal be lost
    // The expected log holds only "quit", so the signal must arrive as E_QUIT well before the 5000
    // ms timer fires.
    std::raise(SIGTERM);
  } else if (ev->type == E_QUIT) {
    g_log.push_back("quit");
    xvt_app_destroy();
  } else if (ev->type == E_TIMER) {
    g_log.push_back("timeout");
    xvt_app_destroy();
  }
  return 0;
}

TEST(ToolkitApp, SigtermArrivesAsQuit) {
  g_log.clear();
  char arg0[] = "toolkit_test";
  char* argv[] = {arg0, nullptr};
  EXPECT_EQ(xvt_app_create(1, argv, 0, SigtermTask, nullptr), 0);
  EXPECT_EQ(g_log, std::vector<std::string>{"quit"});
}

// A quit request while a box is open closes it as Cancel, makes the boxes and
// modal windows that follow return at once, and reaches the task window only
// after the caller of the box has gone on.
int32_t g_raiseTimer = 0;
int32_t ModalEndLog(WINDOW, EVENT* ev) {
  if (ev->type == E_CLOSE || ev->type == E_DESTROY) g_log.push_back(Name(ev));
  return 0;
}
// The sequence: a 10 ms timer starts it, and its handler arms a 50 ms timer and then blocks in the
// ask box, so the second timer fires while that box runs and raises SIGTERM there.
int32_t SigtermDuringBoxTask(WINDOW task, EVENT* ev) {
  if (ev->type == E_CREATE) {
    xvt_timer_create(task, 10);
  } else if (ev->type == E_TIMER && ev->v.timer.id == g_raiseTimer) {
    xvt_timer_destroy(g_raiseTimer);
    std::raise(SIGTERM);
  } else if (ev->type == E_TIMER) {
    // Destroyed first so the 10 ms timer cannot fire again and open the boxes a second time.
    xvt_timer_destroy(ev->v.timer.id);
    g_raiseTimer = xvt_timer_create(task, 50);
    // Blocks until the quit request closes the box; the expected answer is 1, the Cancel result.
    const ASK_RESPONSE a = xvt_dm_post_ask("Save", "Cancel", "Discard", "Window has not been saved.");
    g_log.push_back("answer " + std::to_string(a));
    // After the request, this note and the modal window below return at once rather than waiting
    // for the user.
    xvt_dm_post_note("Successfully loaded %d files.", 2);
    g_log.push_back("note returned");
    RCT r{0, 0, 100, 100};
    // Its handler logs close and destroy, which the expected log puts before "modal returned".
    xvt_win_create(W_MODAL, &r, "Settings", 0, task, 0, EM_ALL, ModalEndLog, nullptr);
    g_log.push_back("modal returned");
  } else if (ev->type == E_QUIT) {
    // Logged last: E_QUIT reaches the task window only after this handler has come back from the
    // boxes.
    g_log.push_back("quit");
    xvt_app_destroy();
  }
  return 0;
}

TEST(ToolkitApp, SigtermClosesOpenBoxesAsCancelThenQuits) {
  xvt_test_set_enabled(false);
  g_log.clear();
  char arg0[] = "toolkit_test";
  char* argv[] = {arg0, nullptr};
  EXPECT_EQ(xvt_app_create(1, argv, 0, SigtermDuringBoxTask, nullptr), 0);
  EXPECT_EQ(g_log, (std::vector<std::string>{"answer 1", "note returned", "close", "destroy",
                                             "modal returned", "quit"}));
}

// Without an event loop (a test, a tool) nothing would ever read the request:
// the process ends as by default.
TEST(ToolkitAppDeath, SigtermWithoutEventLoopEndsTheProcess) {
  // The child raises SIGTERM with only the harness started; std::exit(0) is reached only if the
  // signal did not end the process, and that clean exit would fail KilledBySignal.
  EXPECT_EXIT(
      {
        xvt_test_start();
        std::raise(SIGTERM);
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

TEST(ToolkitApp, ProcessClockCountsFromStart) {
  // The real clock counts milliseconds from the process start, so a fresh test reads it below a
  // minute.
  const int32_t a = xvt_process_clock();
  EXPECT_GE(a, 0);
  EXPECT_LT(a, 60000);
  // A set clock reads back exactly: 1000 plus 250 gives 1250 until release hands back the real
  // clock.
  xvt_test_set_clock(1000);
  xvt_test_advance_clock(250);
  EXPECT_EQ(xvt_process_clock(), 1250);
  xvt_test_release_clock();
  EXPECT_LT(xvt_process_clock(), 60000);
}

// ---------------------------------------------------------------------------
// Windows

struct Fixture : ::testing::Test {
  // Each test starts the harness afresh and empties the log.
  void SetUp() override {
    xvt_test_start();
    g_log.clear();
  }
  // The rectangle is top, left, bottom, right, so w and h become the client width and height (300
  // by 200 by default); &data is the window's app data, read back with xvt_vobj_get_data.
  WINDOW MakeDoc(int w = 300, int h = 200, uint32_t flags = WSF_SIZE | WSF_CLOSE | 0x8C) {
    RCT r{50, 40, 50 + h, 40 + w};
    return xvt_win_create(W_DOC, &r, "Untitled 0", 10, xvt_app_task_window(), flags, EM_ALL,
                          LogHandler, &data);
  }
  int data = 42;
};

using ToolkitWindow = Fixture;

TEST_F(ToolkitWindow, CreateDeliversCreateThenSizeAndUpdate) {
  WINDOW win = MakeDoc();
  ASSERT_NE(win, nullptr);
  // Create is delivered inside xvt_win_create; size and update stay queued until pending events
  // are processed.
  EXPECT_EQ(g_log, std::vector<std::string>{"create"});
  xvt_app_process_pending_events();
  const std::vector<std::string> want = {"create", "size", "update"};
  EXPECT_EQ(g_log, want);
  EXPECT_EQ(xvt_vobj_get_data(win), &data);
  EXPECT_EQ(xvt_vobj_get_type(win), W_DOC);
  EXPECT_EQ(xvt_vobj_get_parent(win), xvt_app_task_window());
  RCT c;
  xvt_vobj_get_client_rect(win, &c);
  EXPECT_EQ(c.left, 0);
  EXPECT_EQ(c.top, 0);
  EXPECT_EQ(c.right, 300);
  EXPECT_EQ(c.bottom, 200);
  EXPECT_TRUE(xvt_vobj_is_visible(win));
}

// Events still posted for a window that is gone (its size, update and a
// user event) reach no later window, also one the allocator puts at the
// gone window's address.
TEST_F(ToolkitWindow, EventsLeftForAGoneWindowReachNoLaterWindow) {
  WINDOW gone = MakeDoc();
  EVENT user{};
  user.type = E_USER;
  user.v.user.id = 5;
  // The user event is queued for the first window, and the reset then removes that window while
  // its size and update are still pending too.
  xvt_win_post_event(gone, &user);
  xvt_test_reset();
  xvt_test_start();
  g_log.clear();
  // The log must hold exactly the new window's three events, so nothing queued for the first
  // window reaches it, even at the same address.
  ASSERT_NE(MakeDoc(), nullptr);
  xvt_app_process_pending_events();
  EXPECT_EQ(g_log, (std::vector<std::string>{"create", "size", "update"}));
}

TEST_F(ToolkitWindow, TitleDataAndVisibility) {
  WINDOW win = MakeDoc(200, 100, 0x8F | WSF_INVISIBLE);
  EXPECT_FALSE(xvt_vobj_is_visible(win));
  char buf[256];
  EXPECT_STREQ(xvt_vobj_get_title(win, buf, sizeof buf), "Untitled 0");
  xvt_vobj_set_title(win, "Lab");
  // A 3-byte buffer keeps two characters and the terminator.
  EXPECT_STREQ(xvt_vobj_get_title(win, buf, 3), "La");  // cut to the buffer
  int other = 7;
  xvt_vobj_set_data(win, &other);
  EXPECT_EQ(xvt_vobj_get_data(win), &other);
  xvt_vobj_set_visible(win, true);
  EXPECT_TRUE(xvt_vobj_is_visible(win));
}

TEST_F(ToolkitWindow, DestroySendsDestroyAndInvalidatesHandle) {
  WINDOW win = MakeDoc();
  // A live timer on the window, so the test can check it goes with the window.
  const int32_t timer = xvt_timer_create(win, 10);
  ASSERT_NE(timer, 0);
  xvt_vobj_destroy(win);
  // E_DESTROY is delivered during xvt_vobj_destroy and is the last event the handler sees.
  EXPECT_EQ(g_log.back(), "destroy");
  EXPECT_FALSE(xvt_vobj_is_valid(win));
  EXPECT_EQ(xvt_vobj_get_data(win), nullptr);
  EXPECT_EQ(xvt_test_fire_timer(timer, 1), 0);  // the window's timers went with it
  xvt_vobj_destroy(win);                         // a second destroy is harmless
  // Flushes whatever is still queued for the gone handle; none of it may reach the handler.
  xvt_app_process_pending_events();
}

TEST_F(ToolkitWindow, ResizeSendsSizeWithClientArea) {
  WINDOW win = MakeDoc();
  xvt_app_process_pending_events();
  g_log.clear();
  // The size event arrives before the call returns, with no event processing in between, and the
  // client rect already holds 500 by 320.
  xvt_test_resize(win, 500, 320);
  ASSERT_FALSE(g_log.empty());
  EXPECT_EQ(g_log.front(), "size");
  RCT c;
  xvt_vobj_get_client_rect(win, &c);
  EXPECT_EQ(c.right, 500);
  EXPECT_EQ(c.bottom, 320);
}

TEST_F(ToolkitWindow, InputEventsReachHandlerUnlessMasked) {
  WINDOW win = MakeDoc();
  g_log.clear();
  // Each simulated input reaches the handler at once as one logged event.
  xvt_test_send_mouse(win, E_MOUSE_DOWN, PNT{10, 20}, 1, true, false);
  xvt_test_send_char(win, K_F2);
  xvt_test_send_command(win, 140);
  EXPECT_EQ(g_log, (std::vector<std::string>{"down", "char", "command"}));
  // With EM_NONE the character is dropped before the handler, so the log keeps its three entries.
  xvt_win_set_event_mask(win, EM_NONE);
  xvt_test_send_char(win, 13);
  EXPECT_EQ(g_log.size(), 3u);
}

int32_t CloseDestroys(WINDOW win, EVENT* ev) {
  g_log.push_back(Name(ev));
  // Destroying on close is what lets the modal create call below return.
  if (ev->type == E_CLOSE) xvt_vobj_destroy(win);
  return 0;
}

TEST_F(ToolkitWindow, ModalWindowReturnsWhenClosed) {
  RCT r{0, 0, 100, 100};
  // A modal create does not return until its window is gone, which is why it yields nullptr.
  WINDOW win = xvt_win_create(W_MODAL, &r, "Settings", 0, xvt_app_task_window(), 0, EM_ALL,
                              CloseDestroys, nullptr);
  EXPECT_EQ(win, nullptr);  // gone when the call returns
  EXPECT_EQ(g_log, (std::vector<std::string>{"create", "close", "destroy"}));
}

bool g_choiceWasActive = false;
// The "Choice" frame is looked up before the window is destroyed and then forced active, as X
// would still report it, so the box that follows opens while that frame is active.
int32_t DestroyOnTimer(WINDOW win, EVENT* ev) {
  if (ev->type == E_CREATE) xvt_timer_create(win, 10);
  if (ev->type == E_TIMER) {
    QWidget* frame = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->windowTitle() == "Choice") frame = top;
    xvt_vobj_destroy(win);
    // On X the window stays the active one until the server says otherwise,
    // which comes later than the next box.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    if (frame) QApplication::setActiveWindow(frame);
    QT_WARNING_POP
    g_choiceWasActive = frame && QApplication::activeWindow() == frame;
  }
  return 0;
}

// A message box that follows a modal window on screen must not belong to that
// window: its frame is deleted later, while the box still runs.
TEST_F(ToolkitWindow, BoxAfterAModalWindowOutlivesTheWindow) {
  xvt_test_set_enabled(false);
  RCT r{0, 0, 100, 100};
  // Returns once the timer handler has destroyed the window.
  xvt_win_create(W_MODAL, &r, "Choice", 0, xvt_app_task_window(), 0, EM_ALL, DestroyOnTimer, nullptr);
  bool closed = false;
  // Closes whatever modal widget is active 200 ms on, which is the note below; if no box shows,
  // closed stays false and the test fails instead of hanging.
  QTimer::singleShot(200, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      box->close();
      closed = true;
    }
  });
  xvt_dm_post_note("Successfully loaded %d files.", 2);
  xvt_test_set_enabled(true);
  EXPECT_TRUE(g_choiceWasActive);
  EXPECT_TRUE(closed);
}

QWidget* g_modalSeen = nullptr;
int32_t RecordModalOnTimer(WINDOW win, EVENT* ev) {
  if (ev->type == E_CREATE) xvt_timer_create(win, 10);
  if (ev->type == E_TIMER) {
    // Read inside the modal window's own timer, so it names the widget that is modal while that
    // window runs.
    g_modalSeen = QApplication::activeModalWidget();
    xvt_vobj_destroy(win);
  }
  return 0;
}

// A modal window blocks every other window while it runs, so that nothing
// (a part under its settings dialog) can change beneath it.
TEST_F(ToolkitWindow, ModalWindowBlocksTheOthersWhileItRuns) {
  xvt_test_set_enabled(false);
  WINDOW doc = MakeDoc();
  RCT r{0, 0, 100, 100};
  // Returns after the timer handler destroys the window, by which point g_modalSeen is set.
  xvt_win_create(W_MODAL, &r, "Meter Settings", 0, xvt_app_task_window(), 0, EM_ALL, RecordModalOnTimer,
                 nullptr);
  xvt_test_set_enabled(true);
  ASSERT_NE(g_modalSeen, nullptr);
  EXPECT_EQ(g_modalSeen->windowTitle().toStdString(), "Meter Settings");
  // Application-modal rather than window-modal, so the document made above is blocked too.
  EXPECT_EQ(g_modalSeen->windowModality(), Qt::ApplicationModal);
  xvt_vobj_destroy(doc);
}

std::vector<int32_t> g_timerIds;
int32_t TimerHandler(WINDOW, EVENT* ev) {
  if (ev->type == E_TIMER) g_timerIds.push_back(ev->v.timer.id);
  return 0;
}

TEST_F(ToolkitWindow, TimersCanBeSteppedAndRunForReal) {
  RCT r{0, 0, 50, 50};
  WINDOW win = xvt_win_create(W_DOC, &r, "t", 0, nullptr, WSF_INVISIBLE, EM_ALL, TimerHandler,
                              nullptr);
  // While paused, real timers do not fire on their own; xvt_test_fire_timer delivers exactly the
  // count asked and returns it.
  xvt_test_pause_real_timers(true);
  const int32_t id = xvt_timer_create(win, 1);
  ASSERT_GT(id, 0);
  EXPECT_EQ(xvt_test_fire_timer(id, 3), 3);
  EXPECT_EQ(g_timerIds, (std::vector<int32_t>{id, id, id}));
  xvt_test_pause_real_timers(false);
  g_timerIds.clear();
  // A 1 ms timer is precise: ten of them come long before a busy machine's second.
  for (int i = 0; i < 100 && g_timerIds.size() < 10; ++i) xvt_test_run_events(10);
  // The loop allows up to 100 slices of 10 ms and stops as soon as ten ticks are in.
  EXPECT_GE(g_timerIds.size(), 10u);
  // Once destroyed, the id fires nothing and the window lists no timers.
  xvt_timer_destroy(id);
  EXPECT_EQ(xvt_test_fire_timer(id, 1), 0);
  EXPECT_TRUE(xvt_test_timers(win).empty());
}

struct Scroll {
  // Each E_VSCROLL event as its part and position, in arrival order.
  std::vector<std::pair<SCROLL_CONTROL, int32_t>> seen;
};
Scroll g_scroll;
int32_t ScrollHandler(WINDOW, EVENT* ev) {
  if (ev->type == E_VSCROLL) g_scroll.seen.emplace_back(ev->v.scroll.what, ev->v.scroll.pos);
  return 0;
}

TEST_F(ToolkitWindow, ScrollBarsKeepRangeAndPosition) {
  RCT r{0, 0, 200, 300};
  WINDOW win = xvt_win_create(W_DOC, &r, "s", 0, nullptr, 0x8F, EM_ALL, ScrollHandler, nullptr);
  // Range 0 to 10000, proportion 200 and position 120 are each read back unchanged.
  xvt_sbar_set_range(win, VSCROLL, 0, 10000);
  xvt_sbar_set_proportion(win, VSCROLL, 200);
  xvt_sbar_set_pos(win, VSCROLL, 120);
  EXPECT_EQ(xvt_sbar_get_pos(win, VSCROLL), 120);
  int32_t lo = -1, hi = -1;
  xvt_sbar_get_range(win, VSCROLL, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 10000);
  EXPECT_EQ(xvt_sbar_get_proportion(win, VSCROLL), 200);
  EXPECT_TRUE(g_scroll.seen.empty());  // setting the position sends nothing
}

bool g_hookSaw = false;
// Returning true lets the event go on to the window's handler and false stops it; only id 7959 is
// stopped.
bool Hook(WINDOW, EVENT* ev) {
  if (ev->type == E_USER && ev->v.user.id == 7958) g_hookSaw = true;
  return ev->v.user.id != 7959;  // swallow the leave notice
}

TEST_F(ToolkitWindow, EventHookSeesEventsFirst) {
  WINDOW win = MakeDoc();
  // The hook is a global attribute, so it is cleared at the end to keep it out of later tests.
  xvt_vobj_set_attr(nullptr, ATTR_EVENT_HOOK, reinterpret_cast<intptr_t>(&Hook));
  g_log.clear();
  EVENT ev;
  ev.type = E_USER;
  ev.v.user.id = 7958;
  xvt_win_dispatch_event(win, &ev);
  ev.v.user.id = 7959;
  xvt_win_dispatch_event(win, &ev);
  EXPECT_TRUE(g_hookSaw);
  // Only the 7958 event reached LogHandler.
  EXPECT_EQ(g_log, std::vector<std::string>{"user"});
  xvt_vobj_set_attr(nullptr, ATTR_EVENT_HOOK, 0);
  EXPECT_EQ(reinterpret_cast<WINDOW>(xvt_vobj_get_attr(nullptr, ATTR_TASK_WINDOW)),
            xvt_app_task_window());
}

TEST(ToolkitKeys, QtKeysMapToToolkitCodes) {
  // Qt key values, so that the test needs no Qt headers.
  constexpr int kUp = 0x01000013, kDown = 0x01000015, kRight = 0x01000014, kLeft = 0x01000012;
  constexpr int kF2 = 0x01000031, kF7 = 0x01000036, kDelete = 0x01000007;
  constexpr int kBackspace = 0x01000003, kReturn = 0x01000004, kEscape = 0x01000000;
  constexpr int kCtrl = 0x04000000, kShift = 0x02000000;
  const struct {
    int key, mods;
    const char* text;
    int32_t want;
  } cases[] = {
      {kUp, 0, "", 301},       {kDown, 0, "", 302},        {kRight, 0, "", 303},
      {kLeft, 0, "", 304},     {kF2, 0, "", 332},          {kF7, 0, "", 337},
      {kDelete, 0, "", 127},   {kBackspace, 0, "\b", 8},   {kReturn, 0, "\r", 13},
      {kEscape, 0, "\x1b", 27}, {'C', kCtrl, "\x03", 328}, {'X', kCtrl, "\x18", 329},
      {'V', kCtrl, "\x16", 330}, {'A', 0, "a", 'a'},        {'A', kShift, "A", 'A'},
      {0x01000020, kShift, "", 0},  // Shift alone gives no character
  };
  // Each case gives a Qt key, its modifiers and the text Qt would send; the toolkit code must
  // equal want, and printable keys keep their character's case.
  for (const auto& c : cases) {
    EXPECT_EQ(xvt_test_map_key(c.key, c.mods, c.text), c.want) << c.key;
  }
}

}  // namespace
