/*
 * Tests the hint manager. A single per-process HintTable hashes controls into buckets holding each
 * hint's text, level and parent, plus timers and a hint window that show the text once the pointer
 * rests on a control. Palette builds the usual fixture: it starts the harness with TaskHandler,
 * which counts show notices and can blank the text, and pauses real timers so tests fire them by
 * hand. A mouse move sets currentWindow and starts delayTimer; firing that timer creates
 * hintWindow with its own pollTimer. Leaving, keys, clicks, removal or destroying the owner take
 * the hint down. Death tests cover null arguments.
 */
#include "support/hints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/xvt_test.h"

namespace {
// The handles are used only as distinct table keys, 16 apart from 0x40000.
WINDOW FakeWindow(int i) { return reinterpret_cast<WINDOW>(static_cast<uintptr_t>(0x40000 + 16 * i)); }

int gShowNotices = 0;
bool gSuppress = false;

// Counts each HINT_SHOW_NOTICE. While gSuppress is set it empties the text in the HintWindowData
// sent with the notice, which ShowNoticeMaySuppressTheHint expects to stop the hint.
int32_t TaskHandler(WINDOW, EVENT* ev) {
  if (ev->type == E_USER && ev->v.user.id == HINT_SHOW_NOTICE) {
    ++gShowNotices;
    if (gSuppress) static_cast<HintWindowData*>(ev->v.user.ptr)->text = "";
  }
  return 0;
}

int32_t Plain(WINDOW, EVENT*) { return 0; }

// A window with two buttons whose hints it owns, and the hint manager with
// its focus rule relaxed unless a test wants it.
struct Palette {
  HintTable* h = nullptr;
  WINDOW win = nullptr;
  WINDOW button = nullptr;
  WINDOW other = nullptr;

  // The globals are reset before the harness starts so that counts from an earlier test don't leak
  // in. Attributes are read, changed and written back, so the other defaults stay as HintsCreate
  // set them.
  explicit Palette(bool focusOnly = false) {
    gShowNotices = 0;
    gSuppress = false;
    xvt_test_start(TaskHandler);
    xvt_test_pause_real_timers(true);
    h = HintsCreate(101);
    HintAttrs attrs;
    HintsGetAttrs(h, &attrs);
    attrs.focusOnly = focusOnly ? 1 : 0;
    std::snprintf(attrs.fontDesc, sizeof attrs.fontDesc, "%s", "helvetica,10");
    HintsSetAttrs(h, &attrs);
    const RCT r{60, 40, 260, 440};
    win = xvt_win_create(W_DOC, &r, "Palette", 0, nullptr, 0, EM_ALL, Plain, nullptr);
    const RCT b1{10, 10, 34, 90};
    const RCT b2{10, 100, 34, 180};
    button = xvt_ctl_create(win, WC_PUSHBUTTON, 5, &b1, "And", 0);
    other = xvt_ctl_create(win, WC_PUSHBUTTON, 6, &b2, "Or", 0);
    // Both buttons are registered at level 1, the table's starting level, so their hints can show
    // without changing the level.
    EXPECT_EQ(HintAdd(h, win, button, 1, 1, "And Gate"), 0);
    EXPECT_EQ(HintAdd(h, win, other, 1, 1, "Or Gate"), 0);
  }
  void MoveTo(WINDOW w, int h0, int v0) {
    // The point is built with v first, matching the PNT field order used throughout these tests,
    // so callers pass h before v.
    xvt_test_send_mouse(w, E_MOUSE_MOVE, PNT{static_cast<int16_t>(v0), static_cast<int16_t>(h0)});
  }
  void FireDelay() { xvt_test_fire_timer(h->delayTimer); }
  // Returns the data of the hint window that is up, or nullptr when none is shown.
  HintWindowData* Shown() const {
    return h->hintWindow != nullptr ? static_cast<HintWindowData*>(xvt_vobj_get_data(h->hintWindow))
                                    : nullptr;
  }
};

// A request below 101 is raised to 101 buckets and capacity, with delay 1000 and the font name
// stored in capacitals. Only one table may exist: a second create returns nullptr and leaves the
// first untouched. After HintsDestroy clears HintsHandle, a create of 200 succeeds at that size.
TEST(Hints, CreateSizesAndOneTablePerProcess) {
  xvt_test_start();
  HintTable* h = HintsCreate(50);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->bucketCount, 101u);
  EXPECT_EQ(h->capacity, 101u);
  EXPECT_EQ(h->level, 1);
  EXPECT_EQ(h->attrs.delay, 1000u);
  EXPECT_STREQ(h->attrs.fontDesc, "HELVETICA,10");
  EXPECT_NE(h->timerWindow, nullptr);
  EXPECT_EQ(HintsCreate(200), nullptr);
  EXPECT_EQ(HintsHandle(), h);
  EXPECT_EQ(h->bucketCount, 101u);
  HintsDestroy(h);
  EXPECT_EQ(HintsHandle(), nullptr);
  HintTable* big = HintsCreate(200);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->bucketCount, 200u);
}

TEST(Hints, TableAddFindRemove) {
  xvt_test_start();
  HintTable* h = HintsCreate(101);
  const WINDOW parent = FakeWindow(1000), otherParent = FakeWindow(1001);
  // The table holds at most 100 entries with capacity 101: the hundredth add succeeds and the next
  // returns -1.
  for (int i = 0; i < 99; ++i)
    ASSERT_EQ(HintAdd(h, i % 2 ? parent : otherParent, FakeWindow(i), 0, 1, "t"), 0) << i;
  EXPECT_EQ(HintAdd(h, parent, FakeWindow(99), 0, 1, "hundredth"), 0);
  EXPECT_EQ(HintAdd(h, parent, FakeWindow(100), 0, 1, "full"), -1);
  EXPECT_EQ(h->entryCount, 100u);

  // A second hint for a window is refused and keeps the first text.
  ASSERT_EQ(HintRemove(h, FakeWindow(0)), 0);
  EXPECT_EQ(HintAdd(h, parent, FakeWindow(99), 0, 1, "again"), -1);
  ASSERT_NE(HintFind(h, FakeWindow(99)), nullptr);
  EXPECT_EQ(HintFind(h, FakeWindow(99))->text, "hundredth");
  // Removing a window that has no entry returns -1.
  EXPECT_EQ(HintRemove(h, FakeWindow(0)), -1);
  EXPECT_EQ(HintFind(h, FakeWindow(0)), nullptr);

  int bucket = -1;
  // HintLookup returns the same entry as HintFind and reports the bucket HintBucketOf computes for
  // the table's 101 buckets.
  EXPECT_EQ(HintLookup(h, FakeWindow(7), &bucket), HintFind(h, FakeWindow(7)));
  EXPECT_EQ(bucket, static_cast<int>(HintBucketOf(FakeWindow(7), 101)));

  // Even i went to otherParent. parent holds the 49 odd handles plus FakeWindow(99), which are the
  // 50 entries that remain.
  HintRemoveChildren(h, otherParent);
  EXPECT_EQ(h->entryCount, 50u);  // 49 of otherParent gone (one was removed before)
  EXPECT_EQ(HintFind(h, FakeWindow(2)), nullptr);
  EXPECT_NE(HintFind(h, FakeWindow(3)), nullptr);
}

// The cases fit bucket = (handle ^ (handle >> 16)) % buckets. 0x00010001 gives 0x10001 ^ 1 =
// 65536. 0x65, which is 101, lands in bucket 0 of 101 but in bucket 101 of 200.
TEST(Hints, BucketOfHandle) {
  const struct {
    uintptr_t handle;
    uint32_t buckets;
    uint32_t bucket;
  } cases[] = {{0x00010001, 101, 65536 % 101}, {0x12345678, 101, (0x1234u ^ 0x12345678u) % 101},
               {0x00000065, 101, 0},          {0x00000065, 200, 101}};
  for (const auto& c : cases)
    EXPECT_EQ(HintBucketOf(reinterpret_cast<WINDOW>(c.handle), c.buckets), c.bucket) << c.handle;
}

// For a text-edit control, HintAdd returns 0 yet stores nothing when the fourth argument is 0;
// with 1 it is registered.
TEST(Hints, TextEditWithoutFlagsIsNotRegistered) {
  Palette p;
  const RCT r{40, 10, 90, 200};
  const WINDOW edit = xvt_ctl_create(p.win, WC_TEXTEDIT, 9, &r, "", 0);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(HintAdd(p.h, p.win, edit, 0, 1, "text"), 0);
  EXPECT_EQ(HintFind(p.h, edit), nullptr);
  EXPECT_EQ(HintAdd(p.h, p.win, edit, 1, 1, "text"), 0);
  EXPECT_NE(HintFind(p.h, edit), nullptr);
}

TEST(Hints, ShowsAfterRestAndHidesOnLeaving) {
  Palette p;
  p.MoveTo(p.button, 5, 5);
  EXPECT_EQ(p.h->currentWindow, p.button);
  ASSERT_NE(p.h->delayTimer, 0);
  EXPECT_EQ(p.h->hintWindow, nullptr);
  // currentRect matches the button's size from b1: 90 - 10 = 80 wide and 34 - 10 = 24 tall.
  const RCT target = p.h->currentRect;
  EXPECT_EQ(target.right - target.left, 80);
  EXPECT_EQ(target.bottom - target.top, 24);

  p.FireDelay();
  HintWindowData* d = p.Shown();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(gShowNotices, 1);
  EXPECT_TRUE(xvt_vobj_is_visible(p.h->hintWindow));
  EXPECT_STREQ(d->text, "And Gate");
  // The hint is placed 6 pixels below the target and starts 8 pixels left of its right edge. Its
  // height fits one line of text rather than the full palette height.
  EXPECT_EQ(d->hintRect.top, target.bottom + 6);
  EXPECT_EQ(d->hintRect.left, target.right - 8);
  EXPECT_LE(d->hintRect.right - d->hintRect.left, HINT_WIDTH + 2);
  EXPECT_GT(d->hintRect.bottom, d->hintRect.top);
  EXPECT_LT(d->hintRect.bottom - d->hintRect.top, 60);  // sized to one line, not 480
  EXPECT_NE(d->pollTimer, 0);
  // Showing the hint uses up the delay timer, which is cleared to 0, and starts the poll timer
  // that the next test fires.
  EXPECT_EQ(p.h->delayTimer, 0);

  // The hint draws its text in black on white.
  XVT_IMAGE img = xvt_test_render_window(p.h->hintWindow);
  ASSERT_NE(img, nullptr);
  int32_t w = 0, hgt = 0, dark = 0;
  xvt_image_get_dimensions(img, &w, &hgt);
  for (int y = 0; y < hgt; ++y)
    for (int x = 0; x < w; ++x) dark += (xvt_image_get_pixel(img, x, y) & 0xFFFFFF) == 0;
  EXPECT_GT(dark, 10);
  EXPECT_EQ(xvt_image_get_pixel(img, w - 1, hgt - 1) & 0xFFFFFF, 0xFFFFFFu);
  xvt_image_destroy(img);

  // Moving onto the window around the button leaves it: the hint goes.
  p.MoveTo(p.win, 300, 150);
  EXPECT_EQ(p.h->hintWindow, nullptr);
  EXPECT_EQ(p.h->currentWindow, p.win);
  EXPECT_EQ(p.h->delayTimer, 0);  // the palette window has no hint
}

// After a second move inside the same control, the first firing shows nothing and the same timer
// id stays live, so the wait runs again. Only the second firing shows the hint.
TEST(Hints, MovingWithinTheButtonRestartsTheWait) {
  Palette p;
  p.MoveTo(p.button, 5, 5);
  const int32_t timer = p.h->delayTimer;
  p.MoveTo(p.button, 20, 8);
  EXPECT_EQ(p.h->delayTimer, timer);  // no new enter notice
  p.FireDelay();
  EXPECT_EQ(p.h->hintWindow, nullptr);
  const std::vector<int32_t> live = xvt_test_timers(p.h->timerWindow);
  EXPECT_NE(std::find(live.begin(), live.end(), timer), live.end());
  p.FireDelay();
  ASSERT_NE(p.Shown(), nullptr);
  EXPECT_STREQ(p.Shown()->text, "And Gate");

  // Resting on the other button shows its own hint.
  p.MoveTo(p.other, 3, 3);
  // Entering another control removes the current hint at once, before any timer fires.
  EXPECT_EQ(p.h->hintWindow, nullptr);
  p.FireDelay();
  ASSERT_NE(p.Shown(), nullptr);
  EXPECT_STREQ(p.Shown()->text, "Or Gate");
}

// A poll firing keeps the hint while the pointer is inside currentRect and removes it once the
// screen cursor is outside, even with no mouse event. A key sent to the owner window, or a mouse
// down on the control, also removes it.
TEST(Hints, PollTimerKeyAndClickHideTheHint) {
  Palette p;
  p.MoveTo(p.button, 5, 5);
  p.FireDelay();
  ASSERT_NE(p.Shown(), nullptr);
  // Still inside: the poll keeps it.
  xvt_test_fire_timer(p.Shown()->pollTimer);
  ASSERT_NE(p.Shown(), nullptr);
  // The pointer left the rectangle without crossing a window of ours.
  CursorSetScreenPosition(PNT{static_cast<int16_t>(p.h->currentRect.bottom + 50),
                              static_cast<int16_t>(p.h->currentRect.left)});
  xvt_test_fire_timer(p.Shown()->pollTimer);
  EXPECT_EQ(p.h->hintWindow, nullptr);

  p.MoveTo(p.other, 3, 3);
  p.FireDelay();
  ASSERT_NE(p.Shown(), nullptr);
  xvt_test_send_char(p.win, 'a');
  EXPECT_EQ(p.h->hintWindow, nullptr);

  p.MoveTo(p.button, 3, 3);
  p.FireDelay();
  ASSERT_NE(p.Shown(), nullptr);
  xvt_test_send_mouse(p.button, E_MOUSE_DOWN, PNT{3, 3});
  EXPECT_EQ(p.h->hintWindow, nullptr);
}

// A level-2 hint gets no delay timer while the table level is 1. HintsSetLevel returns the new
// level, and the pointer then has to leave and re-enter the control, because only entering starts
// the timer.
TEST(Hints, LevelAboveTheTableLevelDoesNotShow) {
  Palette p;
  const RCT r{40, 10, 60, 90};
  const WINDOW expert = xvt_ctl_create(p.win, WC_PUSHBUTTON, 7, &r, "Expert", 0);
  ASSERT_EQ(HintAdd(p.h, p.win, expert, 1, 2, "Expert only"), 0);
  p.MoveTo(expert, 3, 3);
  EXPECT_EQ(p.h->delayTimer, 0);
  EXPECT_EQ(HintsSetLevel(p.h, 2), 2);
  EXPECT_EQ(HintsGetLevel(p.h), 2);
  p.MoveTo(p.button, 3, 3);
  p.MoveTo(expert, 3, 3);
  ASSERT_NE(p.h->delayTimer, 0);
  p.FireDelay();
  ASSERT_NE(p.Shown(), nullptr);
  EXPECT_STREQ(p.Shown()->text, "Expert only");
}

// With focusOnly set, the delay fires but shows nothing while another window has the focus. Once
// the palette window has the focus, the hint shows.
TEST(Hints, FocusOnlyWantsTheFocusInTheOwner) {
  Palette p(true);
  const RCT r{60, 500, 100, 600};
  const WINDOW elsewhere = xvt_win_create(W_DOC, &r, "Other", 0, nullptr, 0, EM_ALL, Plain, nullptr);
  xvt_scr_set_focus_vobj(elsewhere);
  p.MoveTo(p.button, 5, 5);
  p.FireDelay();
  EXPECT_EQ(p.h->hintWindow, nullptr);
  xvt_scr_set_focus_vobj(p.win);
  p.MoveTo(p.other, 5, 5);
  p.FireDelay();
  ASSERT_NE(p.Shown(), nullptr);
  EXPECT_STREQ(p.Shown()->text, "Or Gate");
}

// The notice is sent even when the handler blanks the text; HintShow then returns nullptr and
// creates no window. A window with no entry also gives nullptr.
TEST(Hints, ShowNoticeMaySuppressTheHint) {
  Palette p;
  gSuppress = true;
  const RCT target{100, 100, 120, 180};
  EXPECT_EQ(HintShow(p.h, p.button, &target), nullptr);
  EXPECT_EQ(gShowNotices, 1);
  EXPECT_EQ(p.h->hintWindow, nullptr);
  gSuppress = false;
  EXPECT_NE(HintShow(p.h, p.button, &target), nullptr);
  EXPECT_EQ(HintShow(p.h, FakeWindow(3), &target), nullptr);  // no hint for it
}

// Near the right screen edge, both the hint rectangle and its outer window are moved to end 4
// pixels inside the screen. Near the bottom, the hint is placed above the target, ending 8 pixels
// above its top.
TEST(Hints, KeptInsideTheScreen) {
  Palette p;
  RCT screen;
  xvt_vobj_get_client_rect(
      reinterpret_cast<WINDOW>(xvt_vobj_get_attr(NULL_WIN, ATTR_SCREEN_WINDOW)), &screen);
  ASSERT_GT(screen.right, 300);
  const int16_t right = static_cast<int16_t>(screen.right - 2);
  const RCT nearRight{100, static_cast<int16_t>(right - 30), 120, right};
  ASSERT_NE(HintShow(p.h, p.button, &nearRight), nullptr);
  EXPECT_EQ(p.Shown()->hintRect.right, screen.right - 4);
  RCT outer;
  xvt_vobj_get_outer_rect(p.h->hintWindow, &outer);
  EXPECT_EQ(outer.right, screen.right - 4);
  // Passing nullptr takes down whichever hint window is currently up.
  HintWindowDestroy(p.h, nullptr);
  EXPECT_EQ(p.h->hintWindow, nullptr);

  const int16_t bottom = static_cast<int16_t>(screen.bottom - 2);
  const RCT nearBottom{static_cast<int16_t>(bottom - 20), 100, bottom, 180};
  ASSERT_NE(HintShow(p.h, p.button, &nearBottom), nullptr);
  EXPECT_EQ(p.Shown()->hintRect.bottom, nearBottom.top - 8);
}

// The loop finds 40 fake handles that hash to the button's bucket, within 200000 tries. It adds
// all of them and removes every other one while the hint is up, then checks that the shown text
// still reads And Gate and still renders.
TEST(Hints, ShownTextSurvivesChangesToItsBucket) {
  Palette p;
  p.MoveTo(p.button, 5, 5);
  p.FireDelay();
  ASSERT_NE(p.Shown(), nullptr);
  // Other windows of the same bucket come and go while the hint is up.
  const uint32_t bucket = HintBucketOf(p.button, p.h->bucketCount);
  std::vector<WINDOW> same;
  for (int i = 0; same.size() < 40 && i < 200000; ++i)
    if (HintBucketOf(FakeWindow(i), p.h->bucketCount) == bucket) same.push_back(FakeWindow(i));
  ASSERT_EQ(same.size(), 40u);
  for (WINDOW w : same) ASSERT_EQ(HintAdd(p.h, p.win, w, 0, 1, "neighbour"), 0);
  for (size_t i = 0; i < same.size(); i += 2) ASSERT_EQ(HintRemove(p.h, same[i]), 0);
  ASSERT_NE(p.Shown(), nullptr);
  EXPECT_STREQ(p.Shown()->text, "And Gate");
  XVT_IMAGE img = xvt_test_render_window(p.h->hintWindow);
  xvt_image_destroy(img);

  // Removing the shown window's own hint takes the hint window with it.
  HintRemove(p.h, p.button);
  EXPECT_EQ(p.h->hintWindow, nullptr);
  const RCT target{100, 100, 120, 180};
  ASSERT_NE(HintShow(p.h, p.other, &target), nullptr);
  HintRemove(p.h, p.other);  // shown directly: the other window is not the current one
  EXPECT_EQ(p.h->hintWindow, nullptr);
}

// Destroying the owner removes every entry it parents, closes the shown hint and clears
// currentWindow.
TEST(Hints, DestroyingTheOwnerRemovesItsHints) {
  Palette p;
  p.MoveTo(p.button, 5, 5);
  p.FireDelay();
  ASSERT_NE(p.Shown(), nullptr);
  xvt_vobj_destroy(p.win);
  EXPECT_EQ(p.h->entryCount, 0u);
  EXPECT_EQ(HintFind(p.h, p.button), nullptr);
  EXPECT_EQ(p.h->hintWindow, nullptr);
  EXPECT_EQ(p.h->currentWindow, nullptr);
}

// A stack table with only its sizes and buckets set serves as a non-null handle. Each call runs in
// a child process and must exit with code 1, printing its numbered message.
TEST(HintsDeathTest, NullArgumentsAreFatal) {
  HintTable table;
  table.bucketCount = table.capacity = 101;
  table.buckets.resize(101);
  HintTable* t = &table;
  const WINDOW w = FakeWindow(1);
  HintAttrs attrs;
  const RCT r{};
  const struct {
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {[&] { HintAdd(nullptr, w, w, 0, 1, "x"); }, "\\[30000\\] NULL hint handle"},
      {[&] { HintAdd(t, w, w, 0, 1, nullptr); }, "\\[30001\\] NULL hint text"},
      {[&] { HintAdd(t, nullptr, w, 0, 1, "x"); }, "\\[30002\\] NULL parent"},
      {[&] { HintRemove(nullptr, w); }, "\\[30003\\] NULL hint handle"},
      {[&] { HintRemoveChildren(nullptr, w); }, "\\[30004\\] NULL hint handle"},
      {[&] { HintRemoveChildren(t, nullptr); }, "\\[30005\\] NULL parent"},
      {[&] { HintLookup(t, nullptr, nullptr); }, "\\[30006\\] NULL object"},
      {[&] { HintShow(nullptr, w, &r); }, "\\[30010\\] NULL Hint handle"},
      {[&] { HintsDestroy(nullptr); }, "\\[30031\\] NULL hintHandle"},
      {[&] { HintsSetAttrs(nullptr, &attrs); }, "\\[30032\\] NULL hintHandle"},
      {[&] { HintsSetAttrs(t, nullptr); }, "\\[30033\\] NULL attrs"},
      {[&] { HintsGetAttrs(nullptr, &attrs); }, "\\[30034\\] NULL hintHandle"},
      {[&] { HintsGetAttrs(t, nullptr); }, "\\[30035\\] NULL attrs"},
      {[&] { HintsSetLevel(nullptr, 1); }, "\\[30036\\] NULL hintHandle"},
      {[&] { HintsGetLevel(nullptr); }, "\\[30037\\] NULL hintHandle"},
  };
  for (const auto& c : cases) EXPECT_EXIT(c.call(), testing::ExitedWithCode(1), c.message);
}
}  // namespace
