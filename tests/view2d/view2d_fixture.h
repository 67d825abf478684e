// A workspace for the 2D View tests: its record is the data of an
// off-screen pixmap that stands for the workspace window, in a fresh
// start-up folder with the settings loaded; 2D Views open on it as real
// (hidden, test mode) windows.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "arrays/arraylist.h"
#include "core/catalog.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/workspace.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "testsupport/fresh_folder.h"
#include "testsupport/golden_image.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"
#include "view2d/view2d.h"

namespace vxtest {

struct ViewDesk {
  FreshFolder folder;
  Workspace ws{};
  PIXMAP desk = nullptr;

  using Settings = std::initializer_list<std::pair<std::string, std::string>>;
  explicit ViewDesk(Settings settings = {})
      : folder(std::vector<std::pair<std::string, std::string>>(settings)) {
    xvt_test_start();
    SettingsResetForTests();
    SettingsLoad();
    VxRandResetForTests();
    ArrayListResetForTests();
    ArrayListInit();
    InitPartClasses();
    InstallCatalogHooks();
    desk = xvt_pmap_create(NULL_WIN, XVT_PIXMAP_DEFAULT, 900, 600, nullptr);
    xvt_vobj_set_data(desk, &ws);
    ws.autoCalculate = 1;
    ws.twoDViewCoordinates = 1;
  }
  ~ViewDesk() {
    Close2DViews(desk);
    for (int i = 0; i < ws.partCount; ++i)
      if (ws.parts[i].pixmap) xvt_pmap_destroy(ws.parts[i].pixmap);
    SetPartsCapacity(&ws.parts, &ws.capacity, 0);
    xvt_pmap_destroy(desk);
  }
  WINDOW win() const { return desk; }
  Part& operator[](int i) { return ws.parts[i]; }

  WINDOW Open(int number, const View2DSettings* settings = nullptr) {
    Open2DViewWindow(desk, settings, number);
    return ws.views2d[number];
  }
  View2DWindow& View(int number) { return *View2DRecord(ws.views2d[number]); }

  // A source with one output holding v.
  int AddSource(double v, bool hasValue = true) {
    const int n = ws.partCount;
    SetPartsCapacity(&ws.parts, &ws.capacity, n + 1);
    InitPart(ws.parts, n);
    Part& p = ws.parts[n];
    p.type = 200;
    p.terminalCount = 1;
    p.term[0].isOutput = 1;
    p.term[0].value = v;
    p.hasValue = hasValue ? 1 : 0;
    ws.partCount = n + 1;
    return n;
  }
  // Creates a part of type through its class record and drops it at (x, y).
  int Create(int type, int x = 300, int y = 300) {
    PartClassOf(type).Create(desk, 0);
    const int i = ws.partCount - 1;
    ws.parts[i].x[0] = x;
    ws.parts[i].y[0] = y;
    ws.parts[i].selected = 0;
    ws.mouseMode = MOUSE_IDLE;
    return i;
  }
  void Wire(int reader, int pin, int driver, int driverPin = 0) {
    ws.parts[reader].term[pin].driven = 1;
    ws.parts[reader].term[pin].driverPart = driver;
    ws.parts[reader].term[pin].driverPin = driverPin;
  }
  void Propagate(int i) { PartClassOf(ws.parts[i].type).Propagate(desk, ws.parts, ws.partCount, i); }

  // The picture the view window shows now.
  XVT_IMAGE Picture(int number) { return xvt_test_render_window(ws.views2d[number]); }
  bool MatchesGolden(int number, const std::string& name, std::string* why) {
    XVT_IMAGE img = Picture(number);
    const View2DWindow& v = View(number);
    const RCT area{0, 0, static_cast<short>(v.clientHeight), static_cast<short>(v.clientWidth)};
    const bool ok = vxtest::MatchesGolden(img, area, "tests/view2d/golden", name, why);
    xvt_image_destroy(img);
    return ok;
  }
  // The pixel at view point (x, y) pixels from the view origin.
  COLOR PixelAt(int number, int dx, int dy) {
    XVT_IMAGE img = Picture(number);
    int ox = 0, oy = 0;
    View2DOrigin(View(number), &ox, &oy);
    const COLOR c = xvt_image_get_pixel(img, ox + dx, oy - dy);
    xvt_image_destroy(img);
    return c & 0x00FFFFFFu;
  }
  std::string SavedSettings() const { return folder.ReadFile("userset.dat"); }
};

}  // namespace vxtest
