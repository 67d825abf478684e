// The Pixel Picker: a bitmap made by ImageMagick read pixel by pixel, the
// level of its Get input, reads outside the picture, the blank picture of a
// missing file, and its dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "circuit/folders.h"
#include "parts/display/display_parts.h"
#include "parts/image/image_fixture.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using vxtest::ImageDesk;

namespace {

TEST(PixelPicker, ReadsPixelsWhileGetIsHigh) {
  ImageDesk d;
  const std::string dir = d.folder.path().string();
  // 3 x 2: an orange pixel at (2, 1), the rest blue.
  ASSERT_EQ(std::system(("cd '" + dir + "' && convert -size 3x2 xc:blue -fill 'rgb(255,128,0)' "
                         "-draw 'point 2,1' BMP3:pick.bmp").c_str()),
            0);
  d[d.AddSource(0)].hasValue = 1;
  PartClassOf(PIXELPICKER_TYPE).Create(d.win(), 0);
  const int i = d.ws.partCount - 1;
  d.Drop(i, 300, 250);
  std::snprintf(d[i].text2, sizeof d[i].text2, "pick.bmp");
  if (d[i].image) xvt_image_destroy(d[i].image);
  PixelPickerRebuildImage(d.win(), i);
  d.Wire(i, 0, d.AddSource(2));
  d.Wire(i, 1, d.AddSource(1));
  d.Wire(i, 2, d.AddSource(2.0));
  auto outputs = [&] {
    d.Run(i);
    return std::vector<double>{d[i].term[3].value, d[i].term[4].value, d[i].term[5].value, d[i].term[6].value};
  };
  EXPECT_EQ(outputs(), (std::vector<double>{0, 0, 0, 0}));  // exactly 2.0 is low
  d.Set(i, 2, 2.01);
  EXPECT_EQ(outputs(), (std::vector<double>{255, 128, 0, 5}));
  d.Set(i, 0, 0);
  EXPECT_EQ(outputs(), (std::vector<double>{0, 0, 255, 5}));
  for (auto [x, y] : {std::pair{3, 0}, std::pair{0, 2}, std::pair{-1, 0}}) {
    d.Set(i, 0, x);
    d.Set(i, 1, y);
    EXPECT_EQ(outputs(), (std::vector<double>{0, 0, 0, 0})) << x << "," << y;
  }
  char status[96];
  PartClassOf(PIXELPICKER_TYPE).Describe(d.win(), i, 0, PNT{250 - 61 + 1, 300 - 61 + 2}, status, sizeof status);
  EXPECT_STREQ(status, "1) Pixel Picker   X = 2, Y = 1");
}

TEST(PixelPicker, MissingFileGivesTheBlankPictureAndTheDialogSetsIt) {
  ImageDesk d;
  PartClassOf(PIXELPICKER_TYPE).Create(d.win(), 0);
  d.Drop(0, 300, 250);
  ASSERT_NE(d[0].image, nullptr);
  int32_t w = 0, h = 0;
  xvt_image_get_dimensions(d[0].image, &w, &h);
  EXPECT_EQ(w, 123);
  EXPECT_EQ(xvt_image_get_pixel(d[0].image, 5, 5) & 0xFFFFFF, 0xC0C0C0u);
  // OK stays disabled while the name is empty.
  xvt_test_script_dialog(3434, XvtDlgScript().Press(1).Press(2));
  EXPECT_EQ(PartClassOf(PIXELPICKER_TYPE).Dialog(d.win(), 0), 0);
  xvt_test_script_dialog(3434, XvtDlgScript().Text(5, "none.bmp").Choose(7, 2).Text(9, "100").Press(1));
  EXPECT_EQ(PartClassOf(PIXELPICKER_TYPE).Dialog(d.win(), 0), 1);
  EXPECT_STREQ(d[0].text2, "none.bmp");
  EXPECT_EQ(d[0].choice, 4);
  EXPECT_EQ(d[0].setting2, 100.0);
  EXPECT_EQ(SettingsGetInt("PIXELPICKER_MAGNIFY", 0), 4);
  EXPECT_NE(d.SavedSettings().find("PIXELPICKER_SIZE"), std::string::npos);
  xvt_image_get_dimensions(d[0].image, &w, &h);
  EXPECT_EQ(w, 201);
  // "..." asks with the picker's own prompt; a bad choice says so and keeps
  // the name; a good one inside the start-up folder is kept relative to it.
  xvt_test_push_file_answer(FL_BAD);
  xvt_test_push_file_answer(FL_OK, (d.folder.path() / "pics" / "cat.bmp").string());
  xvt_test_script_dialog(3434, XvtDlgScript().Press(10).Press(10).Press(1));
  EXPECT_EQ(PartClassOf(PIXELPICKER_TYPE).Dialog(d.win(), 0), 1);
  ASSERT_GE(xvt_test_pickers().size(), 2u);
  EXPECT_EQ(xvt_test_pickers().back().prompt, "Load an image.");
  EXPECT_EQ(xvt_test_pickers().back().type, "bmp");
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_MESSAGE), "Bad file - not loaded.");
  EXPECT_STREQ(d[0].text2, "pics/cat.bmp");
  xvt_test_script_dialog(3434, XvtDlgScript().Press(3));
  EXPECT_EQ(PartClassOf(PIXELPICKER_TYPE).Dialog(d.win(), 0), 1);
  EXPECT_EQ(d.ws.partCount, 0);
}

// A run-length BMP of about a kilobyte that declares width x height pixels
// with a 256-colour palette and no pixel data but the end mark.
std::string RunLengthBmp(int32_t width, int32_t height) {
  std::string b;
  const auto le = [&b](uint32_t v, int n) {
    for (int k = 0; k < n; ++k) b.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
  };
  const uint32_t pixels = 14 + 40 + 256 * 4;
  b += "BM";
  le(pixels + 2, 4);
  le(0, 4);
  le(pixels, 4);
  le(40, 4);
  le(static_cast<uint32_t>(width), 4);
  le(static_cast<uint32_t>(height), 4);
  le(1, 2);
  le(8, 2);
  le(1, 4);  // run-length coded, 8 bits
  le(2, 4);
  le(2835, 4);
  le(2835, 4);
  le(256, 4);
  le(0, 4);
  for (uint32_t c = 0; c < 256; ++c) le(c * 0x010101u, 4);
  b += std::string("\0\1", 2);  // end of the picture
  return b;
}

// A picture is refused before it is decoded when its header asks for more
// memory than a picture may take, and a refused picture says why once; a
// missing file keeps the blank picture quietly.
TEST(PixelPicker, RefusedPicturesSayWhyOnce) {
  // A 1 x 1 PNG: the picker reads bitmaps only, and says so.
  const std::string png(
      "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00\x00\x00\x90\x77"
      "\x53\xde\x00\x00\x00\x0cIDAT\x78\x9c\x63\xf8\xdf\xc0\x00\x00\x04\x01\x01\x80\xc5\x2a\x18\x5d\x00\x00"
      "\x00\x00IEND\xae\x42\x60\x82",
      69);
  const struct {
    const char* file;
    std::string bytes;  // empty: no file
    int width;  // 4: the picture, 123: the blank one
    const char* reason;  // nullptr: no message
  } cases[] = {
      {"huge.bmp", RunLengthBmp(6000, 6000), 123, "6000 x 6000 pixels"},
      {"small.bmp", RunLengthBmp(4, 3), 4, nullptr},
      {"text.bmp", "this is no picture", 123, "text.bmp\" is not shown: it is not a BMP file."},
      {"photo.png", png, 123, "photo.png\" is not shown: it is not a BMP file."},
      {"cut.bmp", std::string("BM\x36\x00\x00\x00\x00\x00", 8), 123, "cut.bmp\" is not shown: it is damaged"},
      {"none.bmp", "", 123, nullptr},
  };
  for (const auto& c : cases) {
    ImageDesk d;
    if (!c.bytes.empty()) d.folder.WriteFile(c.file, c.bytes);
    ASSERT_LE(c.bytes.size(), 1100u);
    PartClassOf(PIXELPICKER_TYPE).Create(d.win(), 0);
    d.Drop(0, 300, 250);
    std::snprintf(d[0].text2, sizeof d[0].text2, "%s", c.file);
    xvt_test_clear_messages();
    for (int again = 0; again < 2; ++again) {
      if (d[0].image) xvt_image_destroy(d[0].image);
      PixelPickerRebuildImage(d.win(), 0);
    }
    int32_t w = 0, h = 0;
    xvt_image_get_dimensions(d[0].image, &w, &h);
    EXPECT_EQ(w, c.width) << c.file;
    if (!c.reason) {
      EXPECT_TRUE(xvt_test_messages().empty()) << c.file << ": " << xvt_test_messages().front().text;
      continue;
    }
    ASSERT_EQ(xvt_test_messages().size(), 1u) << c.file;
    const std::string said = xvt_test_last_message(XVT_MSG_WARNING);
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    EXPECT_EQ(said.find("Unknown error"), std::string::npos) << said;
  }
}

// The picture is read beneath the start-up folder only: a link planted
// there (to a file or on a folder) is not followed and a name with ".." or
// one outside is refused. Each is said once on the error stream, never in
// a box, and the part shows its blank picture.
TEST(PixelPicker, NamesLeavingTheStartupFolderShowTheBlankPicture) {
  ImageDesk d;
  // The start-up folder and a folder beside it, both inside the test's own.
  const std::filesystem::path startup = d.folder.path() / "startup";
  const std::filesystem::path outside = d.folder.path() / "outside";
  std::filesystem::create_directories(startup);
  std::filesystem::create_directories(outside);
  std::filesystem::current_path(startup);
  ASSERT_TRUE(InitDirectories());
  const std::string picture = RunLengthBmp(4, 3);
  for (const auto& file : {outside / "secret.bmp", startup / "own.bmp"}) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(picture.data(), 1, picture.size(), f);
    std::fclose(f);
  }
  std::filesystem::create_symlink(outside / "secret.bmp", startup / "link.bmp");
  std::filesystem::create_directory_symlink(outside, startup / "linked");
  PartClassOf(PIXELPICKER_TYPE).Create(d.win(), 0);
  d.Drop(0, 300, 250);
  const std::string absoluteOutside = (outside / "secret.bmp").string();
  const struct {
    const char* name;
    int width;  // 4: the picture, 123: the blank one
    const char* said;  // on the error stream, nullptr for nothing
  } cases[] = {
      {"own.bmp", 4, nullptr},
      {"link.bmp", 123, "through a link"},
      {"linked\\secret.bmp", 123, "through a link"},
      {"../outside/secret.bmp", 123, "\"..\""},
      {absoluteOutside.c_str(), 123, "outside the start-up folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::snprintf(d[0].text2, sizeof d[0].text2, "%s", c.name);
    xvt_test_clear_messages();
    testing::internal::CaptureStderr();
    for (int again = 0; again < 2; ++again) {
      if (d[0].image) xvt_image_destroy(d[0].image);
      PixelPickerRebuildImage(d.win(), 0);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    int32_t w = 0, h = 0;
    xvt_image_get_dimensions(d[0].image, &w, &h);
    EXPECT_EQ(w, c.width);
    EXPECT_TRUE(xvt_test_messages().empty()) << xvt_test_messages().front().text;
    if (!c.said) {
      EXPECT_EQ(said, "");
      continue;
    }
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "said more than once: " << said;
  }
}

}  // namespace

namespace {

// The Workspace Exporter photographs what lies inside its frame.
TEST(WorkspaceExporter, WritesThePartsInsideItsFrame) {
  ImageDesk d;
  xvt_test_script_dialog(5865, XvtDlgScript().Text(11, "shot.png").Text(31, "9").Press(1).Text(31, "80").Text(41, "50").Press(1));
  PartClassOf(EXPORTER_TYPE).Create(d.win(), 0);
  ASSERT_EQ(d.ws.partCount, 1);
  const int e = 0;
  d.Drop(e, 300, 250);
  EXPECT_EQ(d[e].choice, 80);
  EXPECT_EQ(d[e].choice2, 50);
  EXPECT_EQ(SettingsGetInt("EXPORTER_X_SIZE", 0), 80);
  // An Image Display inside the frame, showing a flat grey picture.
  const int shown = d.Place(IMAGEDISPLAY_TYPE, {{0, ImageDesk::Flat(20, 20, 1, 0)}});
  d.Drop(shown, 300, 250);
  d.Run(shown);
  d.Wire(e, 0, d.AddSource(0.0));
  d.Run(e);
  d.Set(e, 0, 5.0);
  d.Run(e);
  ASSERT_TRUE(std::filesystem::exists(d.folder.path() / "shot.jpg"));
  EXPECT_FALSE(std::filesystem::exists(d.folder.path() / "shot.png"));
  const std::string size = d.folder.path().string();
  std::string out;
  FILE* f = popen(("identify -format '%w %h' '" + size + "/shot.jpg'").c_str(), "r");
  char buf[64] = {};
  if (f) {
    if (std::fgets(buf, sizeof buf, f)) out = buf;
    pclose(f);
  }
  EXPECT_EQ(out, "160 100");
  // The display's black picture, 20 x 20 from its area's corner (239, 189),
  // lands at (19, -11) in the picture of the frame (220, 200)..(380, 300).
  const int r = d.Place(IMAGEREADER_TYPE, {{0, 0.0}});
  std::snprintf(d[r].text2, sizeof d[r].text2, "shot");
  d.Run(r);
  d.Set(r, 0, 5.0);
  d.Run(r);
  ASSERT_EQ(ImageDesk::Channels(d[r].term[2].value), 3);
  const std::vector<int> red = ImageDesk::Channel(d[r].term[2].value, 0);
  EXPECT_LE(red[static_cast<size_t>(4 * 160 + 25)], 20);
  EXPECT_GE(red[static_cast<size_t>(4 * 160 + 45)], 150);  // the display's paper beside it
}

// Every part drawn inside the frame is in the picture, also one the window
// has drawn before: its kept rectangles are then the window's, not the
// picture's.
TEST(WorkspaceExporter, PicturesPartsTheWindowDrewBefore) {
  ImageDesk d;
  xvt_test_script_dialog(5865, XvtDlgScript().Text(11, "meter").Text(31, "80").Text(41, "50").Press(1));
  PartClassOf(EXPORTER_TYPE).Create(d.win(), 0);
  ASSERT_EQ(d.ws.partCount, 1);
  const int e = 0;
  d.Drop(e, 300, 250);
  const int meter = d.Place(READOUT_TYPE, {{0, 3.0}});
  d.Run(meter);
  xvt_image_destroy(d.Render(meter));  // the window's drawing
  d.Wire(e, 0, d.AddSource(0.0));
  d.Run(e);
  d.Set(e, 0, 5.0);
  d.Run(e);
  ASSERT_TRUE(std::filesystem::exists(d.folder.path() / "meter.jpg"));
  const int r = d.Place(IMAGEREADER_TYPE, {{0, 0.0}});
  std::snprintf(d[r].text2, sizeof d[r].text2, "meter");
  d.Run(r);
  d.Set(r, 0, 5.0);
  d.Run(r);
  ASSERT_EQ(ImageDesk::Sizes(d[r].term[2].value), (std::vector<int32_t>{160, 100}));
  // The meter's dark grey body spans x 20..140 and y 35..65 of the picture
  // of the frame (220, 200)..(380, 300).
  const std::vector<int> red = ImageDesk::Channel(d[r].term[2].value, 0);
  int dark = 0, all = 0;
  for (int y = 40; y < 60; ++y)
    for (int x = 25; x < 135; ++x, ++all) dark += red[static_cast<size_t>(y * 160 + x)] < 128;
  EXPECT_GT(dark, all / 2);
}

// A picture or export name longer than the dialogs once held (from a circuit
// file) survives a settings change in the dialog whole.
TEST(WorkspaceExporter, LongFileNamesSurviveTheSettingsDialogs) {
  ImageDesk d;
  const std::string longName = std::string(300, 'n') + ".bmp";
  xvt_test_script_dialog(5865, XvtDlgScript().Text(11, "shot.png").Press(1));
  PartClassOf(EXPORTER_TYPE).Create(d.win(), 0);
  PartClassOf(PIXELPICKER_TYPE).Create(d.win(), 0);
  ASSERT_EQ(d.ws.partCount, 2);
  d.Drop(0, 300, 250);
  d.Drop(1, 500, 250);
  struct Case {
    int type, part, resource;
    XvtDlgScript change;
  } const cases[] = {
      {EXPORTER_TYPE, 0, 5865, XvtDlgScript().Text(31, "70").Press(1)},
      {PIXELPICKER_TYPE, 1, 3434, XvtDlgScript().Text(9, "100").Press(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::snprintf(d[c.part].text2, sizeof d[c.part].text2, "%s", longName.c_str());
    xvt_test_script_dialog(c.resource, c.change);
    EXPECT_EQ(PartClassOf(c.type).Dialog(d.win(), c.part), 1);
    EXPECT_EQ(std::string(d[c.part].text2), longName);
  }
  EXPECT_EQ(d[0].choice, 70);
  EXPECT_EQ(d[1].setting2, 100.0);
}

}  // namespace
