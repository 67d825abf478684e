// A workspace for the 3D tests: its record is the data of an off-screen
// pixmap that stands for the workspace window, in a fresh start-up folder
// with the settings loaded. Scenes render through the offscreen OpenGL
// context and compare with golden PNG pictures (scripts/update-goldens
// rewrites them).
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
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
#include "toolkit/dlg_test.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"
#include "view3d/gl_offscreen.h"
#include "view3d/png_io.h"
#include "view3d/view3d.h"

namespace vxtest {

struct Picture3D {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  // 0x00RRGGBB at (x, y), top row 0.
  uint32_t At(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
  int Brightness(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return p[0] + p[1] + p[2];
  }
};

struct Desk3D {
  FreshFolder folder;
  Workspace ws{};
  PIXMAP desk = nullptr;

  using Settings = std::initializer_list<std::pair<std::string, std::string>>;
  explicit Desk3D(Settings settings = {}) : folder(std::vector<std::pair<std::string, std::string>>(settings)) {
    xvt_test_start();
    SettingsResetForTests();
    SettingsLoad();
    VxRandResetForTests();
    ArrayListResetForTests();
    ArrayListInit();
    InitPartClasses();
    InstallCatalogHooks();
    View3DResetForTests();
    InitMainLight();
    desk = xvt_pmap_create(NULL_WIN, XVT_PIXMAP_DEFAULT, 900, 600, nullptr);
    xvt_vobj_set_data(desk, &ws);
    ws.autoCalculate = 1;
  }
  ~Desk3D() {
    View3DResetForTests();
    SetPartsCapacity(&ws.parts, &ws.capacity, 0);
    xvt_pmap_destroy(desk);
  }
  WINDOW win() const { return desk; }
  Part& operator[](int i) { return ws.parts[i]; }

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
  // A source whose output is a new one-parameter Double array of that
  // shape (zeros); -1 when it cannot be made.
  int AddArraySource(int dims, int s0, int s1 = 0, int s2 = 0) {
    const int n = AddSource(0.0);
    const char codes[1] = {'D'};
    if (!ArrayNewPartArray3(ws.parts, n, 0, 1, dims, s0, s1, s2, codes)) return -1;
    ws.parts[n].term[0].value = ws.parts[n].arraySlots[0];
    return n;
  }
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
  // A part of type whose transform pin reads the source t (0.0: identity).
  int Placed(int type, int transformPin, double t = 0.0) {
    const int src = AddSource(t);
    const int i = Create(type);
    Wire(i, transformPin, src);
    Propagate(i);
    return i;
  }
  // A pin driven by a new source holding v.
  void Drive(int part, int pin, double v) {
    Wire(part, pin, AddSource(v));
    Propagate(part);
  }

  // The scene of this workspace rendered offscreen (viewport = picture).
  Picture3D Render(int width = 160, int height = 160) {
    Picture3D pic;
    pic.width = width;
    pic.height = height;
    if (!GLOffscreenBegin(width, height)) return pic;
    InitGLFont();
    Render3DScene(ws.parts, ws.partCount, width, height);
    GLOffscreenReadRgb(width, height, &pic.rgb);
    return pic;
  }
};

// Compares with tests/view3d/golden/<name>.png: a pixel differs when a
// channel is off by more than 48; at most 1 % may differ. VX_UPDATE_GOLDEN=1
// writes the picture instead.
inline bool MatchesGolden3D(const Picture3D& pic, const std::string& name, std::string* why) {
  const std::filesystem::path path = SourceDir() / "tests/view3d/golden" / (name + ".png");
  const char* update = std::getenv("VX_UPDATE_GOLDEN");
  if (update && std::strcmp(update, "1") == 0) return View3DWritePng(path.string(), pic.rgb, pic.width, pic.height);
  std::vector<uint8_t> want;
  int w = 0, h = 0;
  if (!View3DReadPng(path.string(), &want, &w, &h)) {
    *why = "no golden picture " + path.string() + " (scripts/update-goldens makes it)";
    return false;
  }
  if (w != pic.width || h != pic.height || pic.rgb.size() != want.size()) {
    *why = name + ": size differs from the golden picture";
    return false;
  }
  int differing = 0;
  for (size_t k = 0; k < want.size(); k += 3)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(int{want[k + c]} - int{pic.rgb[k + c]}) > 48) {
        ++differing;
        break;
      }
  const int allowed = std::max(8, pic.width * pic.height / 100);
  if (differing <= allowed) return true;
  const std::filesystem::path actual = std::filesystem::temp_directory_path() / (name + ".actual.png");
  View3DWritePng(actual.string(), pic.rgb, pic.width, pic.height);
  *why = name + ": " + std::to_string(differing) + " pixels differ (at most " + std::to_string(allowed) +
         "); drawn now: " + actual.string();
  return false;
}

}  // namespace vxtest
