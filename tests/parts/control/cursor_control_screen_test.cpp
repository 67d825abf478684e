// End to end: with an X server for the end-to-end tests (VX_E2E_DISPLAY,
// the Xvfb that scripts/test starts), the synthetic input really moves the
// pointer and a window under it receives the click and the keys.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "parts/control/synthetic_input.h"

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>

namespace {

// The Xlib calls of the watching client, found at run time.
struct Xlib {
  decltype(&XOpenDisplay) open = nullptr;
  decltype(&XCloseDisplay) close = nullptr;
  decltype(&XCreateSimpleWindow) create = nullptr;
  decltype(&XSelectInput) select = nullptr;
  decltype(&XMapRaised) map = nullptr;
  decltype(&XSync) sync = nullptr;
  decltype(&XPending) pending = nullptr;
  decltype(&XNextEvent) next = nullptr;
  decltype(&XQueryPointer) query = nullptr;
  decltype(&XSetInputFocus) focus = nullptr;
  bool Load() {
    void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
    auto find = [lib](auto* fn, const char* name) {
      *fn = reinterpret_cast<std::remove_pointer_t<decltype(fn)>>(dlsym(lib, name));
      return *fn != nullptr;
    };
    return find(&open, "XOpenDisplay") && find(&close, "XCloseDisplay") && find(&create, "XCreateSimpleWindow") &&
           find(&select, "XSelectInput") && find(&map, "XMapRaised") && find(&sync, "XSync") &&
           find(&pending, "XPending") && find(&next, "XNextEvent") && find(&query, "XQueryPointer") &&
           find(&focus, "XSetInputFocus");
  }
};

TEST(CursorControlScreen, ClicksAndTypesIntoARealWindow) {
  const char* name = std::getenv("VX_E2E_DISPLAY");
  if (!name || !*name) GTEST_SKIP() << "no X server for the end-to-end tests";
  Xlib x;
  ASSERT_TRUE(x.Load());
  Display* d = x.open(name);
  ASSERT_NE(d, nullptr);
  const Window root = DefaultRootWindow(d);
  const Window w = x.create(d, root, 100, 100, 200, 200, 0, 0, 0);
  x.select(d, w, ButtonPressMask | KeyPressMask | StructureNotifyMask);
  x.map(d, w);
  x.sync(d, False);
  for (XEvent e; x.next(d, &e), e.type != MapNotify;) {
  }
  x.focus(d, w, RevertToParent, CurrentTime);
  x.sync(d, False);
  ASSERT_TRUE(SyntheticInputUseDisplay(name));

  ASSERT_TRUE(SendSyntheticInput(150, 160, 1, 0, "a."));
  int clicks = 0, keys = 0, atX = -1, atY = -1;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while ((clicks < 1 || keys < 2) && std::chrono::steady_clock::now() < until) {
    if (!x.pending(d)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    XEvent e;
    x.next(d, &e);
    if (e.type == ButtonPress) {
      ++clicks;
      atX = e.xbutton.x_root;
      atY = e.xbutton.y_root;
    } else if (e.type == KeyPress) {
      ++keys;
    }
  }
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(atX, 150);
  EXPECT_EQ(atY, 160);
  EXPECT_EQ(keys, 2);
  Window r = 0, child = 0;
  int rx = -1, ry = -1, wx = 0, wy = 0;
  unsigned mask = 0;
  ASSERT_TRUE(x.query(d, root, &r, &child, &rx, &ry, &wx, &wy, &mask));
  EXPECT_EQ(rx, 150);
  EXPECT_EQ(ry, 160);
  x.close(d);
}

}  // namespace
#endif
