// What leaves a 2D View: the 2D View Exporter's JPEG files (read back by
// ImageMagick), printing to PDF (read back by poppler), the circuit file's
// view block saved and reloaded, and the Pixel Painter's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <memory>
#include <string>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/family_hooks.h"
#include "core/workspace_window.h"
#include "view2d/view2d_parts.h"
#include "view2d_fixture.h"

namespace {

using vxtest::ViewDesk;

// Runs a command through popen and returns all of its standard output; pclose runs when the
// pointer leaves scope, and if popen fails nothing is read and the result is empty.
std::string Shell(const std::string& cmd) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  char buf[512];
  while (pipe && fgets(buf, sizeof buf, pipe.get())) out += buf;
  return out;
}

// An exporter whose trigger reads what the returned source holds.
int Exporter(ViewDesk& d, int* source) {
  // Dialog 5065 is answered with OK at once, so the part keeps the dialog's defaults.
  xvt_test_script_dialog(5065, XvtDlgScript().Press(1));
  PartClassOf(TWODEXPORTER_TYPE).Create(d.win(), 0);
  const int e = d.ws.partCount - 1;
  d.ws.mouseMode = MOUSE_IDLE;
  *source = d.AddSource(0.0);
  d.Wire(e, 0, *source);
  d.Propagate(e);
  return e;
}

TEST(Exporter, WritesOnEachRiseAbove2) {
  ViewDesk d;
  int src = -1;
  const int e = Exporter(d, &src);
  // The default output name is export, written in the start-up folder.
  EXPECT_STREQ(d[e].text2, "export");
  const std::filesystem::path file = d.folder.path() / "export";
  struct Step {
    double trigger;
    bool writes;
  };
  // Traced from 0: 5 rises past 2 and writes; 5 again is no rise; 0 falls; 2.0 is not above 2; 1.9
  // stays below; 2.1 crosses from 1.9 and writes.
  const Step steps[] = {{5.0, true}, {5.0, false}, {0.0, false}, {2.0, false}, {1.9, false}, {2.1, true}};
  for (const Step& s : steps) {
    // The file is removed before each step so its presence shows only that step's write.
    std::filesystem::remove(file);
    d[src].term[0].value = s.trigger;
    d.Propagate(e);
    EXPECT_EQ(std::filesystem::exists(file), s.writes) << s.trigger;
  }
  // identify prints format, width and height of the last file, written on the rise to 2.1.
  EXPECT_EQ(Shell("identify -format '%m %w %h' '" + file.string() + "'"), "JPEG 200 200");
  // The default settings: light grey with the axes through the middle.
  const std::string centre = Shell("convert '" + file.string() + "' -format '%[pixel:p{120,120}]' info:");
  // The pixel at (120, 120) is read back as text; 192 is the 0xC0 channel value of the light grey.
  EXPECT_NE(centre.find("192"), std::string::npos) << centre;
}

TEST(Exporter, DialogKeepsOkOffForABadRegionAndRefusesEscapingNames) {
  ViewDesk d;
  int src = -1;
  const int e = Exporter(d, &src);
  // Fields 31 and 41 set to 50 and 60 keep OK disabled, so Dialog returns 0 and choice stays at
  // 100.
  xvt_test_script_dialog(5065, XvtDlgScript().Text(31, "50").Text(41, "60").Press(1));
  EXPECT_EQ(PartClassOf(TWODEXPORTER_TYPE).Dialog(d.win(), e), 0);
  // The last dialog recorded shows button 1 disabled.
  EXPECT_FALSE(xvt_test_dialogs().back().Find(1)->enabled);
  EXPECT_EQ(d[e].choice, 100);
  // A name that climbs out of the start-up folder; the trigger then rises from 0 to 5.
  std::snprintf(d[e].text2, sizeof d[e].text2, "%s", "../outside.jpg");
  d[src].term[0].value = 5.0;
  xvt_test_clear_messages();
  // Messages are cleared and standard error is captured around the propagate, so both checks see
  // only this export.
  testing::internal::CaptureStderr();
  d.Propagate(e);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(std::filesystem::exists(d.folder.path().parent_path() / "outside.jpg"));
  // Said on the error stream: a box would hold the running circuit.
  EXPECT_NE(said.find("start-up folder"), std::string::npos) << said;
  EXPECT_TRUE(xvt_test_messages().empty());
  // A name longer than the dialog once held goes through OK whole.
  const std::string longName = std::string(300, 'x') + ".jpg";
  // The 300-character name fits text2 whole, and the dialog, changing only field 31 to 90, hands
  // it back unchanged.
  std::snprintf(d[e].text2, sizeof d[e].text2, "%s", longName.c_str());
  xvt_test_script_dialog(5065, XvtDlgScript().Text(31, "90").Press(1));
  EXPECT_EQ(PartClassOf(TWODEXPORTER_TYPE).Dialog(d.win(), e), 1);
  EXPECT_EQ(d[e].choice, 90);
  EXPECT_EQ(std::string(d[e].text2), longName);
}

TEST(Printing, FitsTheDrawnExtentOnOnePdfPageAndKeepsPrintSet) {
  ViewDesk d;
  const WINDOW v = d.Open(0);
  const int src = d.AddSource(0.0);
  const int r = d.Create(TWODRECTANGLE_TYPE);
  d.Wire(r, 8, src);
  d.Wire(r, 5, d.AddSource(4000.0));  // wider than the page
  d.Propagate(r);
  const std::string pdf = (d.folder.path() / "view.pdf").string();
  // Printing goes to a PDF file in the folder so pdfinfo can count its pages.
  xvt_test_set_print_output(pdf);
  ASSERT_TRUE(xvt_test_choose_menu(v, VIEW2D_CMD_PRINT));
  EXPECT_EQ(xvt_test_printed_pages(), 1);
  const std::string info = Shell("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("Pages:"), std::string::npos) << info;
  // stoi reads the number after the six characters of Pages:, skipping spaces; it is 1 although
  // the rectangle is 4000 wide.
  EXPECT_EQ(std::stoi(info.substr(info.find("Pages:") + 6)), 1) << info;
  EXPECT_TRUE(std::filesystem::exists(d.folder.path() / "print.set"));
  // A cancelled page setup still rewrites the file.
  std::filesystem::remove(d.folder.path() / "print.set");
  // The next dialog, page setup, is closed without OK.
  xvt_test_script_next_dialog(XvtDlgScript().Close());
  ASSERT_TRUE(xvt_test_choose_menu(v, VIEW2D_CMD_PRINT_SETUP));
  EXPECT_TRUE(std::filesystem::exists(d.folder.path() / "print.set"));
}

// A drawing that fits the page prints at its screen size whatever the
// printer's dots per inch: a black square measured in the view and in the
// PDF rendered back at the screen's resolution.
TEST(Printing, AShapeThatFitsPrintsAtItsScreenSize) {
  ViewDesk d;
  const WINDOW v = d.Open(0);
  View2DSettings& look = d.View(0).settings;  // white, no axes, grids or map
  look.backgroundColor = 0x0BFFFFFF;
  look.showXAxis = look.showYAxis = look.showXLabel = look.showYLabel = 0;
  look.showXMajorTic = look.showXMinorTic = look.showYMajorTic = look.showYMinorTic = 0;
  look.showXMajorGrid = look.showXMinorGrid = look.showYMajorGrid = look.showYMinorGrid = 0;
  look.mapBackground = 0;
  const int r = d.Create(TWODRECTANGLE_TYPE);
  d.Wire(r, 8, d.AddSource(0.0));
  d.Wire(r, 0, d.AddSource(static_cast<double>(0x07000000)));  // black inside
  d.Wire(r, 1, d.AddSource(static_cast<double>(0x07000000)));
  d.Propagate(r);
  // The dark box of a grey picture: width and height in pixels.
  const auto darkBox = [](auto at, int w, int h, int* bw, int* bh) {
    int l = w, t = h, rt = -1, b = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (at(x, y) < 100) l = std::min(l, x), rt = std::max(rt, x), t = std::min(t, y), b = std::max(b, y);
    *bw = rt - l + 1;
    *bh = b - t + 1;
  };
  XVT_IMAGE screen = d.Picture(0);
  int32_t sw = 0, sh = 0;
  xvt_image_get_dimensions(screen, &sw, &sh);
  int screenW = 0, screenH = 0;
  // The screen is read through the low byte of each pixel, enough for black on white.
  darkBox([&](int x, int y) { return static_cast<int>(xvt_image_get_pixel(screen, x, y) & 0xFF); }, sw, sh, &screenW,
          &screenH);
  xvt_image_destroy(screen);
  ASSERT_GT(screenW, 50);
  // The page is rasterised later at the screen's horizontal resolution, so printed pixels compare
  // one for one with screen pixels.
  const int dpi = static_cast<int>(xvt_vobj_get_attr(v, ATTR_SCREEN_HRES));
  for (uint32_t printer : {300u, 600u}) {
    PRINT_RCD chosen;
    chosen.dpi = printer;
    // Each pass saves a print record with a different printer resolution, then resets the view's
    // print record before printing.
    ASSERT_TRUE(XvtPrintSaveSettings(chosen, (d.folder.path() / "print.set").string().c_str()));
    View2DPrintRecordReset();
    const std::string pdf = (d.folder.path() / ("view" + std::to_string(printer) + ".pdf")).string();
    xvt_test_set_print_output(pdf);
    ASSERT_TRUE(Print2DView(v));
    const std::string stem = (d.folder.path() / ("page" + std::to_string(printer))).string();
    // pdftoppm writes one grey PGM named from the stem with .pgm appended.
    ASSERT_EQ(std::system(("pdftoppm -gray -singlefile -r " + std::to_string(dpi) + " '" + pdf + "' '" + stem + "'").c_str()),
              0);
    const std::string pgm = d.folder.ReadFile("page" + std::to_string(printer) + ".pgm");
    int w = 0, h = 0, maxv = 0, used = 0;
    // %n records where the header ends; one whitespace byte follows maxval, so pixels start one
    // byte later, and the size check confirms one byte per pixel with nothing after.
    ASSERT_EQ(std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &w, &h, &maxv, &used), 3);
    const size_t start = static_cast<size_t>(used) + 1;
    ASSERT_EQ(pgm.size(), start + static_cast<size_t>(w) * h);
    int printedW = 0, printedH = 0;
    darkBox([&](int x, int y) { return static_cast<unsigned char>(pgm[start + static_cast<size_t>(y) * w + x]); }, w, h,
            &printedW, &printedH);
    // Within two pixels of the screen size at both 300 and 600 dpi.
    EXPECT_NEAR(printedW, screenW, 2) << printer << " dpi";
    EXPECT_NEAR(printedH, screenH, 2) << printer << " dpi";
  }
  xvt_test_set_print_output("");
  View2DPrintRecordReset();
}

TEST(ViewFile, SeveralViewsSaveAndReloadByteExactWithTheSamePictures) {
  ViewDesk d;
  d.ws.open2DViewOption = 1;
  const WINDOW v0 = d.Open(0);
  d.Open(3);
  // View 0 is made 400 by 300, the width the saved file is checked for.
  xvt_test_resize(v0, 400, 300);
  d.View(0).settings.backgroundColor = 0x0BFFFFFF;
  const int src = d.AddSource(0.0);
  for (int n : {0, 3}) {
    const int r = d.Create(TWODRECTANGLE_TYPE);
    // shorts[14] takes 0 and 3, the numbers of the two open views, one rectangle each.
    d[r].shorts[14] = static_cast<int16_t>(n);
    d.Wire(r, 8, src);
    d.Propagate(r);
  }
  const std::string a = (d.folder.path() / "a.cct").string();
  ASSERT_TRUE(WriteCircuitFile(a.c_str(), &d.ws));
  const std::string text = d.folder.ReadFile("a.cct");
  EXPECT_NE(text.find("<view>"), std::string::npos);
  EXPECT_NE(text.find("<width>400</width>"), std::string::npos);

  // A second workspace on its own pixmap, set up like the fixture's, receives the file.
  Workspace other{};
  other.twoDViewCoordinates = 1;
  PIXMAP desk2 = xvt_pmap_create(NULL_WIN, XVT_PIXMAP_DEFAULT, 900, 600, nullptr);
  xvt_vobj_set_data(desk2, &other);
  other.autoCalculate = 1;
  View2DSettings views{};
  ASSERT_TRUE(OpenCircuitFile(a.c_str(), &other.parts, &other.partCount, &other.capacity, &other, 0, 1, &views, 0, 1));
  const std::string b = (d.folder.path() / "b.cct").string();
  ASSERT_TRUE(WriteCircuitFile(b.c_str(), &other));
  // Writing the reloaded circuit gives the same bytes as the first file.
  EXPECT_EQ(d.folder.ReadFile("b.cct"), text);
  // The reloaded circuit opens the same views with the file's look.
  WorkspaceServicesGet().Open2DViewsForParts(desk2);
  ASSERT_NE(other.views2d[0], nullptr);
  ASSERT_NE(other.views2d[3], nullptr);
  EXPECT_EQ(other.views2d[1], nullptr);
  EXPECT_EQ(View2DRecord(other.views2d[0])->settings.backgroundColor, 0x0BFFFFFFu);
  // The copied part records still name the source of the first workspace's
  // array; drive them the same way.
  ASSERT_EQ(other.partCount, d.ws.partCount);
  for (int i = 0; i < other.partCount; ++i) {
    for (int k = 0; k < MAX_TERMINALS; ++k) other.parts[i].term[k].value = d[i].term[k].value;
    other.parts[i].hasValue = d[i].hasValue;
  }
  xvt_test_resize(other.views2d[0], 400, 300);
  RedrawWholeWindow(other.views2d[0]);
  RedrawWholeWindow(d.ws.views2d[0]);
  XVT_IMAGE first = d.Picture(0);
  XVT_IMAGE second = xvt_test_render_window(other.views2d[0]);
  int differing = 0;
  // Every third pixel in each direction of the 400 by 300 view is compared between the two
  // pictures.
  for (int y = 0; y < 300; y += 3)
    for (int x = 0; x < 400; x += 3)
      differing += xvt_image_get_pixel(first, x, y) != xvt_image_get_pixel(second, x, y);
  EXPECT_EQ(differing, 0);
  xvt_image_destroy(first);
  xvt_image_destroy(second);
  // Views are closed before the parts and pixmap are freed, the order the fixture's destructor
  // uses.
  Close2DViews(desk2);
  SetPartsCapacity(&other.parts, &other.capacity, 0);
  xvt_pmap_destroy(desk2);
}

// ---------------------------------------------------------------------------
// Pixel Painter

struct Painter {
  // Index of the painter part.
  int part;
  // Indices of the eight sources wired to its inputs 0 to 7, in order.
  int pins[8];
};

Painter PlacedPainter(ViewDesk& d) {
  Painter p{};
  p.part = d.Create(PIXELPAINTER_TYPE);
  for (int k = 0; k < 8; ++k) {
    p.pins[k] = d.AddSource(0.0);
    d.Wire(p.part, k, p.pins[k]);
  }
  return p;
}

// Reads the painter's own pixmap rather than a view, masked to 24 bits of colour.
COLOR PainterPixel(ViewDesk& d, const Painter& p, int x, int y) {
  XVT_IMAGE img = xvt_test_render_pixmap(d[p.part].pixmap);
  const COLOR c = xvt_image_get_pixel(img, x, y) & 0xFFFFFF;
  xvt_image_destroy(img);
  return c;
}

// Values go to the painter's sources in pin order; pins past the list keep what they held.
void Paint(ViewDesk& d, const Painter& p, std::initializer_list<double> values) {
  int k = 0;
  for (double v : values) d[p.pins[k++]].term[0].value = v;
  d.Propagate(p.part);
}

TEST(PixelPainter, PaintsClampedColoursWhileThePaintLevelHolds) {
  ViewDesk d;
  const Painter p = PlacedPainter(d);
  ASSERT_NE(d[p.part].pixmap, nullptr);
  EXPECT_DOUBLE_EQ(d[p.part].setting2, 61.0);
  // Colour inputs 300, -5 and 127.9 clamp and truncate to 255, 0 and 127, giving 0xFF007F at (10,
  // 12) with paint level 2.0.
  Paint(d, p, {10, 12, 300, -5, 127.9, 2.0, 0});
  EXPECT_EQ(PainterPixel(d, p, 10, 12), 0xFF007Fu);
  // A paint level of 1.99 leaves the pixel grey.
  Paint(d, p, {11, 12, 0, 0, 0, 1.99, 0});
  EXPECT_EQ(PainterPixel(d, p, 11, 12), 0xC0C0C0u);
  Paint(d, p, {122, 5, 0, 0, 0, 5, 0});  // x = 2s is outside
  EXPECT_EQ(PainterPixel(d, p, 122, 5), 0xC0C0C0u);
  Paint(d, p, {-1, 5, 0, 0, 0, 5, 0});
  Paint(d, p, {3, 3, 0, 0, 0, 5, 5});  // clear wins over paint
  EXPECT_EQ(PainterPixel(d, p, 3, 3), 0xC0C0C0u);
  // The clear emptied the whole picture, not only the pixel addressed.
  EXPECT_EQ(PainterPixel(d, p, 10, 12), 0xC0C0C0u);
  Paint(d, p, {4, 4, 0, 0, 255, 5, 0});
  // The reset hook clears painted pixels too, as (4, 4) shows.
  RunPartHook(PartHook::PixelPainterResetAll, d.win(), d.ws.parts, d.ws.partCount);
  EXPECT_EQ(PainterPixel(d, p, 4, 4), 0xC0C0C0u);
}

TEST(PixelPainter, PictureInTheViewGolden) {
  ViewDesk d;
  d.Open(0);
  const Painter p = PlacedPainter(d);
  // Forty blue pixels along the diagonal from (0, 0) to (39, 39).
  for (int x = 0; x < 40; ++x) Paint(d, p, {static_cast<double>(x), static_cast<double>(x), 0, 0, 255, 5, 0});
  Paint(d, p, {60, 60, 255, 0, 0, 5, 0, -999000000.0});
  // The eighth input's value is kept on term 7 as given.
  EXPECT_EQ(d[p.part].term[7].value, -999000000.0);
  RedrawWholeWindow(d.ws.views2d[0]);
  std::string why;
  EXPECT_TRUE(d.MatchesGolden(0, "pixel_painter_view", &why)) << why;
  // Picture pixel (60, 60) lands one pixel up and left of the view origin.
  EXPECT_EQ(d.PixelAt(0, -1, 1), 0xFF0000u);
}

TEST(PixelPainter, DialogResizesAndStoresDefaults) {
  ViewDesk d;
  const Painter p = PlacedPainter(d);
  // List 5 option 3 and size field 7 set to 100; the part then stores choice 4 and setting2 100,
  // and its pixmap comes back 201 pixels wide.
  xvt_test_script_dialog(3484, XvtDlgScript().Choose(5, 3).Text(7, "100").Press(1));
  EXPECT_EQ(PartClassOf(PIXELPAINTER_TYPE).Dialog(d.win(), p.part), 1);
  EXPECT_EQ(d[p.part].choice, 4);
  EXPECT_DOUBLE_EQ(d[p.part].setting2, 100.0);
  int32_t w = 0, h = 0;
  XVT_IMAGE img = xvt_test_render_pixmap(d[p.part].pixmap);
  xvt_image_get_dimensions(img, &w, &h);
  xvt_image_destroy(img);
  EXPECT_EQ(w, 201);
  // Both values also become stored defaults in the settings.
  EXPECT_EQ(SettingsGetInt("PIXELPAINTER_MAGNIFY", 0), 4);
  EXPECT_EQ(SettingsGetInt("PIXELPAINTER_SIZE", 0), 100);
}

}  // namespace

namespace {

TEST(ViewJpeg, SaveImageWritesTheWholePixmap) {
  ViewDesk d;
  const WINDOW v = d.Open(0);
  const std::string path = (d.folder.path() / "view.jpg").string();
  // The file dialog that Save JPEG opens is answered with OK and this path.
  xvt_test_push_file_answer(FL_OK, path);
  ASSERT_TRUE(xvt_test_choose_menu(v, VIEW2D_CMD_SAVE_JPEG));
  // The JPEG comes back 576 by 320.
  EXPECT_EQ(Shell("identify -format '%m %w %h' '" + path + "'"), "JPEG 576 320");
}

}  // namespace
