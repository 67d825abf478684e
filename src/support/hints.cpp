/*
 * Shows hint windows with text for registered windows once the pointer rests over them.
 * HintsCreate builds a single table of entries hashed by window handle and installs an event hook
 * that sees every event: pointer moves become enter and leave notices to the task window, which
 * the same hook turns into a delay timer on an invisible timer window. When that timer finds the
 * pointer still, HintShow creates the hint window, whose handler sizes, places and draws it and
 * frees its data on destroy. Keys, commands, focus changes and clicks close the hint; destroying a
 * window drops entries registered under it as parent.
 */
#include "support/hints.h"

#include <cstring>
#include <iterator>
#include <list>
#include <memory>

#include "support/error_report.h"
#include "support/text_draw.h"

namespace {
// gHints is the one live table; gHintsOwner holds its storage, so HintsDestroy on it frees the
// table itself.
HintTable* gHints = nullptr;
std::unique_ptr<HintTable> gHintsOwner;
XVT_EVENT_HOOK gPreviousHook = nullptr;
// The hook stays installed across destroy and re-create and chains every event to gPreviousHook;
// only HintsResetForTests puts the previous hook back.
bool gHookInstalled = false;
bool gTracking = true;
// The last window the pointer was reported over; a leave notice is sent for it when the pointer
// reaches a different one.
WINDOW gTrackedWindow = nullptr;

WINDOW ScreenWindow() { return reinterpret_cast<WINDOW>(xvt_vobj_get_attr(NULL_WIN, ATTR_SCREEN_WINDOW)); }
WINDOW TaskWindow() { return reinterpret_cast<WINDOW>(xvt_vobj_get_attr(NULL_WIN, ATTR_TASK_WINDOW)); }

bool Inside(const RCT& r, PNT p) {
  // Half-open: the right and bottom edges count as outside.
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

void SendNotice(int32_t id, void* data) {
  const WINDOW task = TaskWindow();
  if (task == nullptr) return;
  EVENT ev;
  ev.type = E_USER;
  ev.v.user.id = id;
  ev.v.user.ptr = data;
  // The data may point at a caller's local, so the hook copies the window and rect out of it
  // instead of keeping the pointer.
  xvt_win_dispatch_event(task, &ev);
}

void StopDelay(HintTable* h) {
  if (h->delayTimer != 0) xvt_timer_destroy(h->delayTimer);
  // Zero marks that no delay timer is running, which the E_TIMER id checks rely on.
  h->delayTimer = 0;
}

void StopHint(HintTable* h) {
  StopDelay(h);
  h->currentWindow = nullptr;
  // Clearing currentWindow keeps a late timer tick from showing a hint for it.
  HintWindowDestroy(h, nullptr);
}

// The window's client rectangle in the coordinates of the screen window.
RCT ScreenRectOf(WINDOW win) {
  RCT r;
  xvt_vobj_get_client_rect(win, &r);
  PNT corners[2] = {PNT{r.top, r.left}, PNT{r.bottom, r.right}};
  // Both corners are converted in one call, so the rectangle keeps its size in screen coordinates.
  xvt_vobj_translate_points(win, ScreenWindow(), corners, 2);
  return RCT{corners[0].v, corners[0].h, corners[1].v, corners[1].h};
}

// Follows the pointer over the program's windows and sends enter and leave
// notices to the task window.
void TrackPointer(WINDOW win, PNT where) {
  PNT screen = where;
  xvt_vobj_translate_points(win, ScreenWindow(), &screen, 1);
  // The screen position is recorded on each tracked event; the delay and poll timers read it back
  // through CursorScreenPosition.
  CursorSetScreenPosition(screen);
  WINDOW found = win;
  // A window of type W_NONE is replaced by its parent, and over a text edit tracking stops here
  // without any enter or leave notice.
  if (found != nullptr && xvt_vobj_get_type(found) == W_NONE) found = xvt_vobj_get_parent(found);
  if (found != nullptr && xvt_vobj_get_type(found) == WC_TEXTEDIT) return;
  // The leave for the old window goes before the enter for the new one, so the StopHint triggered
  // by the leave cannot cancel the new delay.
  if (gTrackedWindow != nullptr && gTrackedWindow != found) {
    HintNotice leave{gTrackedWindow, RCT{}};
    SendNotice(HINT_LEAVE_NOTICE, &leave);
  }
  if (found != nullptr && found != gTrackedWindow) {
    gTrackedWindow = found;
    HintNotice enter{found, ScreenRectOf(found)};
    const WIN_TYPE type = xvt_vobj_get_type(found);
    // For list buttons and list edits the rectangle is cut to one line height, so the hint is
    // placed below the first line rather than below the whole control.
    if (type == WC_LISTBUTTON || type == WC_LISTEDIT)
      enter.rect.bottom = enter.rect.top +
                          static_cast<int32_t>(xvt_vobj_get_attr(found, ATTR_CTL_LINE_HEIGHT));
    SendNotice(HINT_ENTER_NOTICE, &enter);
  }
}

// Removes an entry; a hint shown for its window goes first, since it shows
// the entry's text.
void RemoveEntry(HintTable* h, std::list<HintEntry>& list, std::list<HintEntry>::iterator it) {
  const WINDOW win = it->window;
  // The first check covers a pending delay for this window, the second a hint already shown for
  // it, found through the hint window's data.
  if (h->currentWindow == win) StopHint(h);
  if (h->hintWindow != nullptr) {
    const auto* d = static_cast<const HintWindowData*>(xvt_vobj_get_data(h->hintWindow));
    if (d != nullptr && d->target == win) HintWindowDestroy(h, nullptr);
  }
  list.erase(it);
  --h->entryCount;
}
}  // namespace

uint32_t HintBucketOf(WINDOW win, uint32_t bucketCount) {
  const uint32_t handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(win));
  // Folds the high half of the handle into the low half before the modulus; e.g. handle 0x00030005
  // with 101 buckets gives 0x30006 % 101 = 68.
  return ((handle >> 16) ^ handle) % bucketCount;
}

HintTable* HintsCreate(int size) {
  // Only one table may exist; a second call returns null and leaves the first untouched.
  if (gHints != nullptr) return nullptr;
  gHintsOwner = std::make_unique<HintTable>();
  HintTable* h = gHintsOwner.get();
  // Any size below 102 gives 101 buckets; capacity equals the bucket count, and HintAdd accepts
  // one fewer entry than that.
  h->bucketCount = size >= 102 ? static_cast<uint32_t>(size) : 101u;
  h->capacity = h->bucketCount;
  h->buckets.resize(h->bucketCount);
  gHints = h;
  if (!gHookInstalled) {
    gPreviousHook =
        reinterpret_cast<XVT_EVENT_HOOK>(xvt_vobj_get_attr(NULL_WIN, ATTR_EVENT_HOOK));
    xvt_vobj_set_attr(NULL_WIN, ATTR_EVENT_HOOK, reinterpret_cast<intptr_t>(&HintsEventHook));
    gHookInstalled = true;
  }
  // The timer window is off-screen, invisible and disabled; it carries the table as its data and
  // only serves the delay timer.
  const RCT r{-40, -40, -20, -20};
  h->timerWindow = xvt_win_create(W_PLAIN, &r, "", 0, ScreenWindow(),
                                  WSF_NO_MENUBAR | WSF_INVISIBLE | WSF_DISABLED, EM_ALL,
                                  HintTimerWindowHandler, h);
  if (h->timerWindow == nullptr) ErrorReport(30030, "Cant create timer window");
  return h;
}

HintTable* HintsHandle() { return gHints; }

void InstallCursorHook(bool /*on*/) { gTracking = true; }

uint8_t HintsSetLevel(HintTable* h, uint8_t level) {
  if (h == nullptr) ErrorReport(30036, "NULL hintHandle");
  h->level = level;
  return level;
}

uint8_t HintsGetLevel(HintTable* h) {
  if (h == nullptr) ErrorReport(30037, "NULL hintHandle");
  return h->level;
}

HintEntry* HintLookup(HintTable* h, WINDOW win, int* bucket) {
  if (win == nullptr) ErrorReport(30006, "NULL object");
  const uint32_t b = HintBucketOf(win, h->bucketCount);
  if (bucket != nullptr) *bucket = static_cast<int>(b);
  // Lookup scans only the one bucket's list.
  for (HintEntry& e : h->buckets[b])
    if (e.window == win) return &e;
  return nullptr;
}

HintEntry* HintFind(HintTable* h, WINDOW win) {
  if (h == nullptr || win == nullptr) return nullptr;
  return HintLookup(h, win, nullptr);
}

int HintAdd(HintTable* h, WINDOW parent, WINDOW win, uint32_t flags, uint8_t level,
            const char* text) {
  if (h == nullptr) ErrorReport(30000, "NULL hint handle");
  if (text == nullptr) ErrorReport(30001, "NULL hint text");
  if (parent == nullptr) ErrorReport(30002, "NULL parent");
  // A text edit with no flags is reported as added, yet no entry is made.
  if (xvt_vobj_get_type(win) == WC_TEXTEDIT && flags == 0) return 0;
  // The check counts the new entry and uses >=, so with capacity 101 the hundredth entry is the
  // last accepted.
  if (h->entryCount + 1 >= h->capacity) return -1;
  int bucket = 0;
  // A window already registered is refused; the lookup also yields the bucket for the new entry.
  if (HintLookup(h, win, &bucket) != nullptr) return -1;
  // The entry stores the text as a string, so the caller's buffer need not outlive the call.
  h->buckets[static_cast<size_t>(bucket)].push_back(HintEntry{win, flags, level, parent, text});
  ++h->entryCount;
  return 0;
}

int HintRemove(HintTable* h, WINDOW win) {
  if (h == nullptr) ErrorReport(30003, "NULL hint handle");
  if (win == nullptr) return -1;
  std::list<HintEntry>& list = h->buckets[HintBucketOf(win, h->bucketCount)];
  // The scan stops at the first match, since HintAdd keeps each window at most once.
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->window != win) continue;
    RemoveEntry(h, list, it);
    return 0;
  }
  return -1;
}

void HintRemoveChildren(HintTable* h, WINDOW parent) {
  if (h == nullptr) ErrorReport(30004, "NULL hint handle");
  if (parent == nullptr) ErrorReport(30005, "NULL parent");
  for (std::list<HintEntry>& list : h->buckets) {
    for (auto it = list.begin(); it != list.end();) {
      // next is taken before RemoveEntry erases the current node, which would invalidate it.
      const auto next = std::next(it);
      if (it->parent == parent) RemoveEntry(h, list, it);
      it = next;
    }
  }
}

void HintsSetAttrs(HintTable* h, const HintAttrs* attrs) {
  if (h == nullptr) ErrorReport(30032, "NULL hintHandle");
  if (attrs == nullptr) ErrorReport(30033, "NULL attrs");
  h->attrs = *attrs;
  // Freeing the cached font makes the next HintShow build it again from the new font description.
  FontHandleFree(&h->font);
}

void HintsGetAttrs(HintTable* h, HintAttrs* attrs) {
  if (h == nullptr) ErrorReport(30034, "NULL hintHandle");
  if (attrs == nullptr) ErrorReport(30035, "NULL attrs");
  *attrs = h->attrs;
}

void HintsDestroy(HintTable* h) {
  if (h == nullptr) ErrorReport(30031, "NULL hintHandle");
  // The shown hint goes first, then the delay timer, the timer window and the cached font.
  HintWindowDestroy(h, nullptr);
  StopDelay(h);
  if (h->timerWindow != nullptr) xvt_vobj_destroy(h->timerWindow);
  FontHandleFree(&h->font);
  // Only the global table's storage is released, after which h must not be used; the hook stays in
  // place and does nothing while gHints is null.
  if (h == gHints) {
    gHints = nullptr;
    gHintsOwner.reset();
  }
}

void HintsResetForTests() {
  if (gHints != nullptr) HintsDestroy(gHints);
  // Putting the previous hook back lets a later HintsCreate install the hook again from a clean
  // state.
  if (gHookInstalled)
    xvt_vobj_set_attr(NULL_WIN, ATTR_EVENT_HOOK, reinterpret_cast<intptr_t>(gPreviousHook));
  gPreviousHook = nullptr;
  gHookInstalled = false;
  gTracking = true;
  gTrackedWindow = nullptr;
}

void HintWindowDestroy(HintTable* h, WINDOW hintWin) {
  // A null hintWin means the table's current hint window, and the table's pointer is cleared only
  // when it names the window being destroyed.
  if (hintWin == nullptr && h != nullptr) hintWin = h->hintWindow;
  if (hintWin != nullptr && xvt_vobj_is_valid(hintWin)) xvt_vobj_destroy(hintWin);
  if (h != nullptr && h->hintWindow == hintWin) h->hintWindow = nullptr;
}

WINDOW HintShow(HintTable* h, WINDOW win, const RCT* rect) {
  if (h == nullptr) ErrorReport(30010, "NULL Hint handle");
  HintEntry* e = HintFind(h, win);
  if (e == nullptr) return nullptr;
  // With focusOnly, the focused object or one of its ancestors must be the target or its
  // registered parent.
  if (h->attrs.focusOnly) {
    bool met = false;
    for (WINDOW w = xvt_scr_get_focus_vobj(); w != nullptr; w = xvt_vobj_get_parent(w)) {
      if (w == e->parent || w == win) {
        met = true;
        break;
      }
    }
    if (!met) return nullptr;
  }
  // The font is built once and cached in the table; if the configured description fails,
  // "helvetica,10" is tried, and if both fail no hint is shown.
  if (h->font.kind == 0 && FontFromText(h->timerWindow, h->attrs.fontDesc, &h->font) != 0 &&
      FontFromText(h->timerWindow, "helvetica,10", &h->font) != 0)
    return nullptr;

  auto data = std::make_unique<HintWindowData>();
  *data = HintWindowData{};
  data->target = win;
  data->flags = e->flags;
  // The text points into the entry's string; RemoveEntry destroys the hint before its entry is
  // erased.
  data->text = e->text.c_str();
  data->textColor = h->attrs.textColor;
  data->backColor = h->attrs.backColor;
  data->leaderLine = h->attrs.leaderLine;
  data->atCursor = h->attrs.atCursor;
  data->font = h->font.font;
  data->owner = h;
  data->targetRect = *rect;
  // The anchor is the centre of the target rectangle.
  data->anchor = PNT{(rect->top + rect->bottom) / 2, (rect->left + rect->right) / 2};
  RCT& r = data->hintRect;
  if (data->atCursor) {
    PNT p;
    CursorScreenPosition(&p);
    r.top = p.v + 12;
    r.left = p.h;
  } else {
    r.top = rect->bottom + 6;
    // The hint starts 6 below the target and 8 left of its right edge; a target narrower than 8
    // starts it 4 in from the left instead, e.g. left 100, right 104 gives left 104.
    r.left = rect->right - 8 < rect->left ? rect->left + 4 : rect->right - 8;
  }
  r.right = r.left + HINT_WIDTH;
  // 480 is only a starting height; E_CREATE passes the rectangle to WrapTextMeasure before moving
  // the window.
  r.bottom = r.top + 480;

  HintWindowData* raw = data.release();  // freed by the window's destroy event
  const WINDOW hw = xvt_win_create(W_PLAIN, &r, "Hint", 0, ScreenWindow(),
                                   WSF_NO_MENUBAR | WSF_INVISIBLE | WSF_DISABLED, EM_ALL,
                                   HintWindowHandler, raw);
  // A window that was never created sends no destroy event, so the data is deleted here.
  if (hw == nullptr) {
    delete raw;
    return nullptr;
  }
  // Destroying the window frees the data through its E_DESTROY, so raw must not be touched after
  // this.
  if (raw->text == nullptr || raw->text[0] == '\0') {
    xvt_vobj_destroy(hw);
    return nullptr;
  }
  h->hintWindow = hw;
  return hw;
}

int32_t HintTimerWindowHandler(WINDOW win, EVENT* ev) {
  auto* h = static_cast<HintTable*>(xvt_vobj_get_data(win));
  if (h == nullptr) return 0;
  if (ev->type == E_DESTROY) {
    if (h->timerWindow == win) h->timerWindow = nullptr;
    return 0;
  }
  // Only ticks of the table's own delay timer matter; other timers and events are ignored.
  if (ev->type != E_TIMER || ev->v.timer.id != h->delayTimer) return 0;
  PNT p;
  CursorScreenPosition(&p);
  if (h->currentWindow != nullptr && Inside(h->currentRect, p)) {
    // The hint shows once two successive ticks find the pointer at the same spot inside the
    // rectangle; e.g. with a 500 ms delay, a pointer that stops at 300 ms is recorded at the 500
    // ms tick and the hint appears at 1000 ms.
    if (p.h == h->restPoint.h && p.v == h->restPoint.v) {
      StopDelay(h);  // shown once per rest
      HintWindowDestroy(h, nullptr);
      const WINDOW hw = HintShow(h, h->currentWindow, &h->currentRect);
      if (hw != nullptr) {
        auto* d = static_cast<HintWindowData*>(xvt_vobj_get_data(hw));
        // The poll timer lets the hint close itself once the pointer leaves the target's
        // rectangle.
        if (d != nullptr) d->pollTimer = xvt_timer_create(hw, HINT_POLL_MS);
      }
    } else {
      h->restPoint = p;
    }
    return 0;
  }
  // No current window, or a pointer outside its rectangle, cancels the delay.
  StopDelay(h);
  return 0;
}

int32_t HintWindowHandler(WINDOW win, EVENT* ev) {
  auto* d = static_cast<HintWindowData*>(xvt_vobj_get_data(win));
  if (d == nullptr) return 0;
  switch (ev->type) {
    case E_CREATE: {
      if (d->font != nullptr) xvt_dwin_set_font(win, d->font);
      RCT r = d->hintRect;
      // Measuring starts from the fixed HINT_WIDTH width.
      r.right = r.left + HINT_WIDTH;
      if (d->text != nullptr) WrapTextMeasure(win, &r, d->text, -1, nullptr);
      // The extra 2 on bottom and right leave room for the one-pixel inset that E_UPDATE draws
      // within.
      r.bottom += 2;
      r.right += 2;
      RCT screen;
      xvt_vobj_get_client_rect(ScreenWindow(), &screen);
      if (r.right > screen.right) {
        // Overflow past the right screen edge shifts the hint left by the overflow plus 4; e.g.
        // right 1030 on a 1024-wide screen moves it 10 left.
        const int shift = r.right - screen.right + 4;
        r.left -= shift;
        r.right -= shift;
      }
      if (r.bottom > screen.bottom) {
        const int height = r.bottom - r.top;
        // Overflow past the bottom moves the hint to end 8 above the target, keeping its height.
        r.bottom = d->targetRect.top - 8;
        r.top = r.bottom - height;
      }
      d->hintRect = r;
      // The show notice goes out after the final rectangle is stored, so the task window sees the
      // real placement.
      SendNotice(HINT_SHOW_NOTICE, d);
      // With no text the window stays invisible and its leader line is turned off.
      if (d->text == nullptr || d->text[0] == '\0') {
        d->leaderLine = 0;
        return 0;
      }
      xvt_vobj_move(win, &r);
      xvt_vobj_set_visible(win, true);
      return 0;
    }
    case E_UPDATE: {
      xvt_dwin_set_fore_color(win, d->textColor);
      xvt_dwin_set_back_color(win, d->backColor);
      xvt_dwin_clear(win, d->backColor);
      // Drawing uses client coordinates of the hint's own size, inset by one pixel on each side.
      RCT r{0, 0, d->hintRect.bottom - d->hintRect.top, d->hintRect.right - d->hintRect.left};
      r.top += 1;
      r.left += 1;
      r.bottom -= 1;
      r.right -= 1;
      if (d->text != nullptr) WrapTextDraw(win, &r, d->text, -1, nullptr);
      return 0;
    }
    case E_MOUSE_DOWN:
    case E_CHAR:
      // A click or key inside the hint closes it.
      xvt_vobj_destroy(win);
      return 0;
    case E_TIMER: {
      if (ev->v.timer.id != d->pollTimer) return 0;
      PNT p;
      CursorScreenPosition(&p);
      // With no owner the poll never closes the hint.
      if (d->owner != nullptr && !Inside(d->owner->currentRect, p)) {
        xvt_timer_destroy(d->pollTimer);
        d->pollTimer = 0;
        xvt_vobj_destroy(win);
      }
      return 0;
    }
    case E_DESTROY:
      // This is where the data made in HintShow is freed; the table also forgets the window if it
      // was its current hint.
      if (d->pollTimer != 0) xvt_timer_destroy(d->pollTimer);
      if (d->owner != nullptr && d->owner->hintWindow == win) d->owner->hintWindow = nullptr;
      // With the data cleared, any later event for this window returns at the top of the handler.
      xvt_vobj_set_data(win, nullptr);
      delete d;
      return 0;
    default:
      return 0;
  }
}

bool HintsEventHook(WINDOW win, EVENT* ev) {
  HintTable* h = gHints;
  if (h != nullptr) {
    switch (ev->type) {
      case E_USER:
        // An enter stops the old hint and delay and records the new window and rectangle, even
        // when that window has no entry.
        if (ev->v.user.id == HINT_ENTER_NOTICE && ev->v.user.ptr != nullptr) {
          const auto* n = static_cast<const HintNotice*>(ev->v.user.ptr);
          StopHint(h);
          h->currentWindow = n->window;
          h->currentRect = n->rect;
          const HintEntry* e = HintFind(h, n->window);
          // The delay starts only for a registered entry whose level is at most the table's level;
          // restPoint starts at the pointer's current position.
          if (e != nullptr && e->level <= h->level && h->timerWindow != nullptr) {
            CursorScreenPosition(&h->restPoint);
            h->delayTimer = xvt_timer_create(h->timerWindow, static_cast<int32_t>(h->attrs.delay));
          }
        } else if (ev->v.user.id == HINT_LEAVE_NOTICE && ev->v.user.ptr != nullptr) {
          StopHint(h);
        }
        break;
      case E_DESTROY:
        if (win == gTrackedWindow) gTrackedWindow = nullptr;
        if (win == h->currentWindow) StopHint(h);
        // Entries registered with the destroyed window as parent are dropped; the table's own hint
        // and timer windows are skipped.
        if (win != h->hintWindow && win != h->timerWindow) HintRemoveChildren(h, win);
        break;
      case E_CHAR:
      case E_COMMAND:
      case E_FOCUS:
        // Activity in any window but the hint itself closes the shown hint.
        if (win != h->hintWindow) HintWindowDestroy(h, nullptr);
        break;
      case E_MOUSE_DOWN:
      case E_MOUSE_DBL:
        if (win != h->hintWindow) HintWindowDestroy(h, nullptr);
        // Clicks are tracked as well, so the recorded position and the enter notices stay current
        // without a move event.
        if (gTracking) TrackPointer(win, ev->v.mouse.where);
        break;
      case E_MOUSE_MOVE:
        if (gTracking && win != h->hintWindow) TrackPointer(win, ev->v.mouse.where);
        break;
      default:
        break;
    }
  }
  // Every event is passed on; with no previous hook the result is true.
  return gPreviousHook != nullptr ? gPreviousHook(win, ev) : true;
}
