// Every circuit and lesson the program ships, opened and run as a new user
// opens and runs it: each 2D View its shapes use, the 3D View when it has
// solids, and every chart, plotter and display on the workspace must show
// something besides its background, grid and labels; a Digital Meter must
// show its value in its digits; no wire may run across the body of a part,
// where it would hide the part's pin labels. A shipped file that shows
// nothing fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "astro/tide_files.h"
#include "circuit/circuit_hooks.h"
#include "circuit/circuit_reader.h"
#include "circuit/circuit_records.h"
#include "circuit/folders.h"
#include "circuit/lessons.h"
#include "circuit/shipped_data.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/propagate.h"
#include "parts/display/display_parts.h"
#include "parts/logic/parts_fixture.h"
#include "support/color_settings.h"
#include "support/part_symbols.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"
#include "view2d/view2d.h"
#include "view3d/gl_offscreen.h"
#include "view3d/view3d.h"

namespace {

namespace fs = std::filesystem;

// Simulated time a user watches before looking: a few seconds in large steps.
constexpr double kStep = 0.05;
constexpr int kTicks = 60;
// How far inside a body a terminal may sit.
constexpr double kTerminalReach = 12.0;

// How a display is checked.
enum class Look {
  Meter,     // its digits show the value (no dashes of an overflow)
  Value,     // a lamp: its input holds a value
  Recorder,  // what it recorded differs from the chart a reset clears
  Hidden,    // it differs from itself with what it shows made invisible
};

struct DisplayKind {
  const char* symbol;
  Look look;
  // For Look::Hidden: the record changed so that what the part shows is
  // drawn invisibly (in its background colour, or not at all), while its
  // frame, grid and labels stay.
  void (*hide)(Part& p);
  // Pixels that must differ: a plot of a few one-pixel dots on its grid
  // looks empty to a user.
  int ink = 4;
};

constexpr DisplayKind kDisplays[] = {
    {"READOUT", Look::Meter, nullptr},
    {"LED", Look::Value, nullptr},
    {"STRIPCHART", Look::Recorder, nullptr},
    {"CHART2", Look::Recorder, nullptr},
    {"LOGICANALYZER", Look::Recorder, nullptr},
    {"SONOGRAPH", Look::Recorder, nullptr},
    {"ARRAYPLOTTER", Look::Hidden,
     [](Part& p) { std::fill(std::begin(p.colors), std::end(p.colors), static_cast<int32_t>(PaperColor)); }, 60},
    {"TEXTDISPLAY", Look::Hidden, [](Part& p) { p.colors[0] = p.colors[1]; }},
    {"IMAGEDISPLAY", Look::Hidden, [](Part& p) { p.image = nullptr; }},
};

const DisplayKind* DisplayOf(int type) {
  if (type < 0 || type >= PART_TYPE_COUNT) return nullptr;
  for (const DisplayKind& d : kDisplays)
    if (std::strcmp(PartTypeSymbols[type], d.symbol) == 0) return &d;
  return nullptr;
}

std::string FileTestName(const std::string& file) {
  std::string name;
  for (char c : file) {
    if (c == '.') break;
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name;
}

std::vector<std::string> ShippedFiles() {
  std::vector<std::string> files;
  for (const char* folder : {"Circuits", "Lessons"})
    for (const auto& e : fs::directory_iterator(vxtest::SourceDir() / "data" / folder))
      if (e.path().extension() == ".cct") files.push_back(std::string(folder) + "/" + e.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

// The pixels of an image inside r.
std::vector<COLOR> Pixels(XVT_IMAGE img, const RCT& r) {
  int32_t w = 0, h = 0;
  xvt_image_get_dimensions(img, &w, &h);
  std::vector<COLOR> out;
  for (int y = std::max(0, r.top); y < std::min<int>(h, r.bottom); ++y)
    for (int x = std::max(0, r.left); x < std::min<int>(w, r.right); ++x)
      out.push_back(xvt_image_get_pixel(img, x, y) & 0x00FFFFFFu);
  return out;
}

// With VX_SHIPPED_PICTURES naming a folder, the pictures looked at are kept
// there as PPM files, for a person to look at.
void Keep(XVT_IMAGE img, const std::string& name) {
  const char* folder = std::getenv("VX_SHIPPED_PICTURES");
  if (!folder || !*folder) return;
  int32_t w = 0, h = 0;
  xvt_image_get_dimensions(img, &w, &h);
  std::ofstream out(fs::path(folder) / (name + ".ppm"), std::ios::binary);
  out << "P6\n" << w << " " << h << "\n255\n";
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLOR c = xvt_image_get_pixel(img, x, y);
      const char rgb[3] = {static_cast<char>((c >> 16) & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                           static_cast<char>(c & 0xFF)};
      out.write(rgb, 3);
    }
}

int Differing(const std::vector<COLOR>& a, const std::vector<COLOR>& b) {
  int n = 0;
  for (size_t k = 0; k < std::min(a.size(), b.size()); ++k) n += a[k] != b[k];
  return n;
}

// True when the segment from (x0, y0) to (x1, y1) passes through the inside
// of r (Liang-Barsky clipping).
bool SegmentCrosses(double x0, double y0, double x1, double y1, const RCT& r) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - r.left, r.right - x0, y0 - r.top, r.bottom - y0};
  double t0 = 0.0, t1 = 1.0;
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0.0) {
      if (q[k] <= 0.0) return false;
    } else {
      const double t = q[k] / p[k];
      if (p[k] < 0.0) t0 = std::max(t0, t);
      else t1 = std::min(t1, t);
    }
  }
  return t0 < t1;
}

class ShippedDrawing : public vxtest::PartsTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    // The start-up folder as a first start fills it.
    ASSERT_GE(CopyMissingFiles(vxtest::SourceDir() / "data", fs::current_path()), 0);
    ASSERT_TRUE(InitDirectories());
    SettingsSetString("SOUND_DEVICE", "null");
    TideListsForget();  // the tide stations of this folder
    View3DResetForTests();
    InitMainLight();
  }
  void TearDown() override {
    Close2DViews(win);
    View3DResetForTests();
    TideListsForget();
    for (int i = 0; i < count(); ++i) FreePartResources(ws.parts, i);
    LessonStepsRelease(&ws);
    LessonReferenceRelease(&ws);
    PartsTest::TearDown();
  }

  std::string Name(int i) {
    return std::to_string(i) + ") " + PartTypeSymbols[P(i).type] + " \"" + P(i).name + "\"";
  }
  // The part drawn alone on a blank pixmap, inside its bounds.
  std::vector<COLOR> Drawn(PIXMAP pmap, int i) {
    xvt_dwin_clear(pmap, COLOR_WHITE);
    PartClassOf(P(i).type).Draw(pmap, i, nullptr);
    XVT_IMAGE img = xvt_test_render_pixmap(pmap);
    std::vector<COLOR> px = Pixels(img, P(i).boundsRect);
    xvt_image_destroy(img);
    return px;
  }

  void ExpectWorkspaceDisplaysShow() {
    int width = 800, height = 600;
    for (int i = 0; i < count(); ++i) {
      width = std::max(width, P(i).x[0] - ws.hScroll + 600);
      height = std::max(height, P(i).y[0] - ws.vScroll + 400);
    }
    PIXMAP pmap = xvt_pmap_create(win, XVT_PIXMAP_DEFAULT, std::min(width, 4000), std::min(height, 3000), nullptr);
    ASSERT_NE(pmap, nullptr);
    xvt_vobj_set_data(pmap, &ws);
    // The workspace as a whole, then every part alone, which also lays out
    // its body.
    xvt_dwin_clear(pmap, COLOR_WHITE);
    for (int i = 0; i < count(); ++i) PartClassOf(P(i).type).Draw(pmap, i, nullptr);
    XVT_IMAGE whole = xvt_test_render_pixmap(pmap);
    Keep(whole, FileTestName(GetParam()));
    xvt_image_destroy(whole);
    std::vector<std::vector<COLOR>> shown(static_cast<size_t>(count()));
    for (int i = 0; i < count(); ++i) shown[static_cast<size_t>(i)] = Drawn(pmap, i);

    for (int i = 0; i < count(); ++i) {
      const DisplayKind* d = DisplayOf(P(i).type);
      if (!d) continue;
      if (d->look == Look::Meter) {
        double v = NOVALUE;
        ReadInputValue(ws.parts, i, 0, &v);
        EXPECT_TRUE(P(i).hasValue && v != NOVALUE && !std::isnan(v)) << Name(i) << " shows no value";
        if (P(i).choice != 17 && v != NOVALUE) {  // 17: scientific, always fits
          DigitalMeterCells cells;
          DigitalMeterFormat(v, P(i).choice, &cells);
          EXPECT_FALSE(cells.overflow) << Name(i) << ": " << v << " does not fit its digits";
        }
      } else if (d->look == Look::Value) {
        double v = NOVALUE;
        EXPECT_TRUE(ReadInputValue(ws.parts, i, 0, &v) && !std::isnan(v)) << Name(i) << " shows no value";
      }
    }
    // The displays again with what they show made invisible.
    std::vector<std::vector<COLOR>> blank(static_cast<size_t>(count()));
    for (int i = 0; i < count(); ++i) {
      const DisplayKind* d = DisplayOf(P(i).type);
      if (!d || d->look != Look::Hidden) continue;
      const Part kept = P(i);
      d->hide(P(i));
      blank[static_cast<size_t>(i)] = Drawn(pmap, i);
      P(i) = kept;
    }
    // The recorders cleared as a reset clears them, lit as before (last:
    // the reset clears the other parts too).
    std::vector<uint16_t> lit(static_cast<size_t>(count()));
    for (int i = 0; i < count(); ++i) lit[static_cast<size_t>(i)] = P(i).hasValue;
    ResetAllParts(win, ws.parts, count(), 1);
    for (int i = 0; i < count(); ++i) {
      const DisplayKind* d = DisplayOf(P(i).type);
      if (!d || d->look != Look::Recorder) continue;
      P(i).hasValue = lit[static_cast<size_t>(i)];
      blank[static_cast<size_t>(i)] = Drawn(pmap, i);
    }
    for (int i = 0; i < count(); ++i) {
      const DisplayKind* d = DisplayOf(P(i).type);
      if (!d || d->look == Look::Meter || d->look == Look::Value) continue;
      EXPECT_GE(Differing(shown[static_cast<size_t>(i)], blank[static_cast<size_t>(i)]), d->ink)
          << Name(i) << " draws nothing besides its background, grid and labels";
    }
    xvt_pmap_destroy(pmap);
  }

  void ExpectNoWireAcrossABody() {
    for (int w = 0; w < count(); ++w) {
      const Part& wire = P(w);
      if (wire.type != WIRE2_TYPE) continue;
      for (int k = 0; k + 1 < wire.pointCount; ++k) {
        double x0 = wire.x[k] - ws.hScroll, y0 = wire.y[k] - ws.vScroll;
        double x1 = wire.x[k + 1] - ws.hScroll, y1 = wire.y[k + 1] - ws.vScroll;
        // A terminal may sit just inside its part's body: the last few
        // pixels of a wire into its terminals are not counted.
        const double length = std::hypot(x1 - x0, y1 - y0);
        if (length < 1.0) continue;
        const double ux = (x1 - x0) / length, uy = (y1 - y0) / length;
        const double trim = std::min(kTerminalReach, length / 2);
        if (k == 0) x0 += ux * trim, y0 += uy * trim;
        if (k + 2 == wire.pointCount) x1 -= ux * trim, y1 -= uy * trim;
        for (int i = 0; i < count(); ++i) {
          const RCT& b = P(i).bodyRect;
          if (i == w || P(i).type == WIRE2_TYPE || b.right - b.left < 8 || b.bottom - b.top < 8) continue;
          const RCT inside{b.top + 2, b.left + 2, b.bottom - 2, b.right - 2};
          EXPECT_FALSE(SegmentCrosses(x0, y0, x1, y1, inside))
              << "wire " << w << " runs across the body of " << Name(i);
        }
      }
    }
  }

  void ExpectViewsShow() {
    // Graphics > Open All 2D Views, with the views kept in the file.
    View2DSettings fromFile{};
    Open2DViewsForParts(win, View2DSettingsFromFile(&ws, &fromFile) ? &fromFile : nullptr);
    for (int n = 0; n < MAX_2D_VIEWS; ++n) {
      WINDOW view = ws.views2d[n];
      if (!view) continue;
      Redraw2DView(view);
      XVT_IMAGE img = xvt_test_render_window(view);
      Keep(img, FileTestName(GetParam()) + "-view" + std::to_string(n));
      const View2DWindow& v = *View2DRecord(view);
      const RCT area{0, 0, v.clientHeight, v.clientWidth};
      const std::vector<COLOR> shown = Pixels(img, area);
      xvt_image_destroy(img);
      // The same view with its parts moved to no view, its canvas kept.
      std::vector<int> moved;
      for (int i = 0; i < count(); ++i)
        if (View2DNumberOf(P(i)) == n && P(i).type != TWODCANVAS_TYPE) {
          P(i).shorts[14] = -1;
          moved.push_back(i);
        }
      Redraw2DView(view);
      img = xvt_test_render_window(view);
      const std::vector<COLOR> bare = Pixels(img, area);
      xvt_image_destroy(img);
      for (int i : moved) P(i).shorts[14] = static_cast<int16_t>(n);
      EXPECT_GE(Differing(shown, bare), 20) << "2D View " << n << " draws nothing besides its background";
    }

    bool solids = false;
    for (int i = 0; i < count(); ++i) solids = solids || (View3DRenderEntryOf(P(i).type) && P(i).type != THREEDLIGHT_TYPE);
    if (!solids) return;
    constexpr int kW = 320, kH = 240;
    std::string why;
    ASSERT_TRUE(GLOffscreenBegin(kW, kH, &why)) << why;
    InitGLFont();
    std::vector<uint8_t> shown, bare;
    Render3DScene(ws.parts, count(), kW, kH, &ws);
    GLOffscreenReadRgb(kW, kH, &shown);
    if (const char* folder = std::getenv("VX_SHIPPED_PICTURES"); folder && *folder) {
      std::ofstream out(fs::path(folder) / (FileTestName(GetParam()) + "-3d.ppm"), std::ios::binary);
      out << "P6\n" << kW << " " << kH << "\n255\n";
      out.write(reinterpret_cast<const char*>(shown.data()), static_cast<std::streamsize>(shown.size()));
    }
    Render3DScene(ws.parts, 0, kW, kH, &ws);
    GLOffscreenReadRgb(kW, kH, &bare);
    int differing = 0;
    for (size_t k = 0; k + 2 < shown.size() && k + 2 < bare.size(); k += 3)
      differing += shown[k] != bare[k] || shown[k + 1] != bare[k + 1] || shown[k + 2] != bare[k + 2];
    EXPECT_GE(differing, 20) << "the 3D View draws nothing besides its background";
  }
};

TEST_P(ShippedDrawing, OpenedAndRunShowsWhatItDraws) {
  const fs::path file = vxtest::SourceDir() / "data" / GetParam();
  ASSERT_TRUE(OpenCircuitFile(file.string().c_str(), &ws.parts, &ws.partCount, &ws.capacity, &ws, 0, 0, nullptr, 0,
                              0));
  // A lesson shows the parts of each step as the learner reaches it and
  // ends with all of them on the workspace.
  for (int s = 1; s <= ws.lesson.stepCount; ++s) {
    ws.lesson.currentStep = s;
    LessonShowStep(&ws, false);
  }
  if (ws.lesson.stepCount > 0) {
    EXPECT_EQ(count(), ws.lesson.referenceCount) << "a part of the lesson is never shown";
    if (auto pictures = CircuitHooksGet().rebuildPartPictures) pictures(win, 0);
  }
  for (int i = 0; i < count(); ++i) PartClassOf(P(i).type).Layout(win, i);
  NotePartLinksChanged();
  xvt_test_clear_messages();
  Run();
  Tick(kStep, kTicks);
  for (const XvtTestMessage& m : xvt_test_messages()) ADD_FAILURE() << "message: " << m.text;
  ExpectViewsShow();
  ExpectWorkspaceDisplaysShow();  // lays out every body, then resets the parts
  ExpectNoWireAcrossABody();
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedDrawing, ::testing::ValuesIn(ShippedFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return FileTestName(info.param); });

}  // namespace
