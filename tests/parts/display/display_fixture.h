// A workspace for the display part tests: its record is the data of an
// off-screen pixmap that the parts draw into, in a fresh start-up folder
// with the settings loaded. A source part at index 0 drives the inputs.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/catalog.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/workspace.h"
#include "support/settings.h"
#include "testsupport/fresh_folder.h"
#include "testsupport/golden_image.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace vxtest {

struct DisplayDesk {
  FreshFolder folder;
  Workspace ws{};
  PIXMAP canvas = nullptr;

  using Settings = std::initializer_list<std::pair<std::string, std::string>>;
  explicit DisplayDesk(Settings settings = {}) : folder(std::vector<std::pair<std::string, std::string>>(settings)) {
    xvt_test_start();
    SettingsResetForTests();
    SettingsLoad();
    InitPartClasses();
    InstallCatalogHooks();  // parts bearing their default name show no label
    canvas = xvt_pmap_create(NULL_WIN, XVT_PIXMAP_DEFAULT, 900, 600, nullptr);
    xvt_vobj_set_data(canvas, &ws);
    ws.autoCalculate = 1;
  }
  // Lets go of what the parts hold, as closing their window does: pictures,
  // open files and connections must not outlive the test.
  ~DisplayDesk() {
    for (int i = 0; i < ws.partCount; ++i) FreePartResources(ws.parts, i);
    SetPartsCapacity(&ws.parts, &ws.capacity, 0);
    xvt_pmap_destroy(canvas);
  }
  WINDOW win() const { return canvas; }
  // Saves the circuit as name in the test folder and opens it again in
  // place of the parts, as File > Open does: no arrays or pictures come
  // back.
  bool Reopen(const std::string& name) {
    const std::string path = (folder.path() / name).string();
    if (!WriteCircuitFile(path.c_str(), &ws)) return false;
    for (int i = 0; i < ws.partCount; ++i) FreePartResources(ws.parts, i);
    SetPartsCapacity(&ws.parts, &ws.capacity, 0);
    ws.partCount = 0;
    return OpenCircuitFile(path.c_str(), &ws.parts, &ws.partCount, &ws.capacity, &ws, 0, 1, nullptr, 1, 0);
  }
  Part& operator[](int i) { return ws.parts[i]; }

  // A driver with one output holding v (hasValue as given).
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
  // Drops the part being placed at (x, y) as a click would.
  void Drop(int i, int x, int y) {
    ws.parts[i].x[0] = x;
    ws.parts[i].y[0] = y;
    ws.parts[i].selected = 0;
    ws.mouseMode = MOUSE_IDLE;
  }
  void Wire(int reader, int pin, int driver, int driverPin = 0) {
    ws.parts[reader].term[pin].driven = 1;
    ws.parts[reader].term[pin].driverPart = driver;
    ws.parts[reader].term[pin].driverPin = driverPin;
  }
  // The canvas cleared white, part i drawn, and its picture.
  // In the font the workspace draws parts in.
  XVT_IMAGE Render(int i) {
    xvt_dwin_clear(canvas, COLOR_WHITE);
    xvt_dwin_set_font_family(canvas, "helvetica");
    xvt_dwin_set_font_size(canvas, 9);
    PartClassOf(ws.parts[i].type).Draw(canvas, i, nullptr);
    return xvt_test_render_pixmap(canvas);
  }
  // Part i drawn and compared with its golden picture (its bounds and a
  // margin for handles and the name label).
  bool MatchesGolden(int i, const std::string& name, std::string* why) {
    XVT_IMAGE img = Render(i);
    const RCT& b = ws.parts[i].boundsRect;
    const RCT area{b.top - 12, b.left - 12, b.bottom + 24, b.right + 12};
    const bool ok = vxtest::MatchesGolden(img, area, "tests/parts/display/golden", name, why);
    xvt_image_destroy(img);
    return ok;
  }
  std::string SavedSettings() const { return folder.ReadFile("userset.dat"); }
};

inline COLOR Rgb(COLOR c) { return c & 0x00FFFFFFu; }

inline bool HasLine(const std::string& text, const std::string& line) {
  return text.find(line + "\n") != std::string::npos;
}

}  // namespace vxtest
