#include "parts/control/synthetic_input.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace {

// The few Xlib and XTest entry points the input needs, found at run time so
// that the program starts and runs without them.
struct XTest {
  using OpenFn = void* (*)(const char*);
  using CloseFn = int (*)(void*);
  using FlushFn = int (*)(void*);
  using KeycodeFn = unsigned char (*)(void*, unsigned long);
  using QueryFn = int (*)(void*, int*, int*, int*, int*);
  using MotionFn = int (*)(void*, int, int, int, unsigned long);
  using ButtonFn = int (*)(void*, unsigned int, int, unsigned long);
  using KeyFn = int (*)(void*, unsigned int, int, unsigned long);
  OpenFn open = nullptr;
  CloseFn close = nullptr;
  FlushFn flush = nullptr;
  KeycodeFn keycode = nullptr;
  QueryFn query = nullptr;
  MotionFn motion = nullptr;
  ButtonFn button = nullptr;
  KeyFn key = nullptr;
  void* display = nullptr;
  bool tried = false;
};

std::vector<std::vector<SyntheticEvent>>& Record() {
  static auto* record = new std::vector<std::vector<SyntheticEvent>>();
  return *record;
}

template <typename F>
bool Find(void* lib, const char* name, F* fn) {
  *fn = reinterpret_cast<F>(dlsym(lib, name));
  return *fn != nullptr;
}

XTest& State() {
  static XTest x;
  return x;
}

// Opens the named display (null: $DISPLAY) with the extension; why not
// otherwise.
const char* Open(XTest& x, const char* name) {
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  void* xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!xlib || !xtst || !Find(xlib, "XOpenDisplay", &x.open) || !Find(xlib, "XCloseDisplay", &x.close) ||
      !Find(xlib, "XFlush", &x.flush) || !Find(xlib, "XKeysymToKeycode", &x.keycode) ||
      !Find(xtst, "XTestQueryExtension", &x.query) || !Find(xtst, "XTestFakeMotionEvent", &x.motion) ||
      !Find(xtst, "XTestFakeButtonEvent", &x.button) || !Find(xtst, "XTestFakeKeyEvent", &x.key))
    return "the X Test library (libXtst) is not installed";
  if (!(x.display = x.open(name))) return "there is no X display";
  int a = 0, b = 0, c = 0, d = 0;
  if (x.query(x.display, &a, &b, &c, &d)) return nullptr;
  x.close(x.display);
  x.display = nullptr;
  return "the X display has no X Test extension";
}

// The display, opened at the first use; null (and told once) when there is none.
XTest* Backend() {
  XTest& x = State();
  if (!x.tried) {
    x.tried = true;
    const char* why = xvt_test_enabled() ? "the program runs without a screen" : Open(x, nullptr);
    if (why) xvt_dm_post_note("Cursor Control cannot move the pointer or type: %s.", why);
  }
  return x.display ? &x : nullptr;
}

void Send(XTest& x, const std::vector<SyntheticEvent>& events) {
  for (const SyntheticEvent& e : events) {
    switch (e.kind) {
      case SyntheticEvent::MOVE: x.motion(x.display, -1, e.x, e.y, 0); break;
      case SyntheticEvent::BUTTON_DOWN: x.button(x.display, 1, 1, 0); break;
      case SyntheticEvent::BUTTON_UP: x.button(x.display, 1, 0, 0); break;
      case SyntheticEvent::KEY_DOWN:
      case SyntheticEvent::KEY_UP: {
        const unsigned char code = x.keycode(x.display, e.key);
        if (code) x.key(x.display, code, e.kind == SyntheticEvent::KEY_DOWN, 0);
        break;
      }
    }
  }
  x.flush(x.display);
}

void Deliver(std::vector<SyntheticEvent> events) {
  if (XTest* x = Backend()) Send(*x, events);
  Record().push_back(std::move(events));
}

// Characters typed with Shift on the usual keyboard layout.
bool Shifted(char c) { return (c >= 'A' && c <= 'Z') || (c && std::strchr("~!@#$%^&*()_+{}|:\"<>?", c)); }

void Key(std::vector<SyntheticEvent>& ev, uint32_t key, bool down) {
  ev.push_back({down ? SyntheticEvent::KEY_DOWN : SyntheticEvent::KEY_UP, 0, 0, key});
}

}  // namespace

std::vector<SyntheticEvent> SyntheticInputSequence(int x, int y, int clicks, bool withControl, const char* text) {
  std::vector<SyntheticEvent> ev;
  ev.push_back({SyntheticEvent::MOVE, x, y, 0});
  for (int k = 0; k < std::min(clicks, SYNTHETIC_CLICKS_MAX); ++k) {
    ev.push_back({SyntheticEvent::BUTTON_DOWN, 0, 0, 0});
    ev.push_back({SyntheticEvent::BUTTON_UP, 0, 0, 0});
  }
  if (!text || !text[0]) return ev;
  if (withControl) Key(ev, SYNTHETIC_KEY_CONTROL, true);
  for (int k = 0; k < SYNTHETIC_TEXT_MAX && text[k]; ++k) {
    const char c = text[k];
    if (c < 0x20 || c > 0x7E) continue;
    const bool shift = Shifted(c);
    if (shift) Key(ev, SYNTHETIC_KEY_SHIFT, true);
    Key(ev, static_cast<unsigned char>(c), true);
    Key(ev, static_cast<unsigned char>(c), false);
    if (shift) Key(ev, SYNTHETIC_KEY_SHIFT, false);
  }
  if (withControl) Key(ev, SYNTHETIC_KEY_CONTROL, false);
  return ev;
}

bool SendSyntheticInput(int x, int y, int clicks, int withControl, const char* text) {
  Deliver(SyntheticInputSequence(x, y, clicks, withControl != 0, text));
  return true;
}

bool SyntheticInputUseDisplay(const char* name) {
  XTest& x = State();
  if (x.display) x.close(x.display);
  x.display = nullptr;
  x.tried = true;
  return Open(x, name) == nullptr;
}

const std::vector<std::vector<SyntheticEvent>>& SyntheticInputRecord() { return Record(); }

void SyntheticInputClearRecord() { Record().clear(); }

void SyntheticInputResetForTests() {
  XTest& x = State();
  if (x.display) x.close(x.display);
  x.display = nullptr;
  x.tried = false;
  Record().clear();
}
