// The image parts in a workspace: JPEG files through the Image Writer and
// Image Reader (ImageMagick's files included, damaged ones refused), the
// Image Display's picture and status line, every dialog's buttons and
// settings, and every type saved and read back byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/connectivity.h"
#include "core/parts_array.h"
#include "core/workspace_describe.h"
#include "arrays/array_shape.h"
#include "parts/image/image_fixture.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"

using vxtest::ImageDesk;

namespace {

using Row = std::vector<int>;

// Reads in binary mode so the bytes come back untranslated; the save test compares two whole files
// with this, so one differing byte fails it.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A picture with something in every channel: x, y and x + y ramps.
double Ramp(int w, int h, int channels) {
  Row cells;
  for (int k = 0; k < channels; ++k)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) cells.push_back(k == 0 ? x * 255 / (w - 1) : k == 1 ? y * 255 / (h - 1) : (x + y) * 4 % 256);
  return ImageDesk::Picture(w, h, channels, cells);
}

int MaxDifference(const Row& a, const Row& b) {
  // A length mismatch returns 999, above any tolerance a caller passes, so a picture of the wrong
  // size fails.
  if (a.size() != b.size()) return 999;
  int worst = 0;
  for (size_t k = 0; k < a.size(); ++k) worst = std::max(worst, std::abs(a[k] - b[k]));
  return worst;
}

TEST(ImageFiles, WriterThenReaderRoundTrip) {
  ImageDesk d;
  const double picture = Ramp(32, 24, 3);
  // The writer and the reader both get 3.0 on terminal 1. The reader's base name is "Image", and
  // the test expects the writer's file under the name Image3.jpg.
  const int w = d.Place(IMAGEWRITER_TYPE, {{0, 0.0}, {1, 3.0}, {2, picture}});
  const int r = d.Place(IMAGEREADER_TYPE, {{0, 0.0}, {1, 3.0}});
  std::snprintf(d[r].text2, sizeof d[r].text2, "Image");
  // A run with terminal 0 at 0.0 gives the writer a value. The run after the rise to 5.0 is the
  // one expected to leave the file.
  d.Run(w);
  EXPECT_TRUE(d[w].hasValue);
  d.Set(w, 0, 5.0);
  d.Run(w);
  ASSERT_TRUE(std::filesystem::exists(d.folder.path() / "Image3.jpg"));
  d.Set(r, 0, 5.0);
  d.Run(r);
  const double got = d[r].term[2].value;
  ASSERT_EQ(ImageDesk::Sizes(got), (std::vector<int32_t>{32, 24}));
  ASSERT_EQ(ImageDesk::Channels(got), 3);
  // A tolerance of 12 per cell allows for JPEG loss.
  for (int k = 0; k < 3; ++k) EXPECT_LE(MaxDifference(ImageDesk::Channel(got, k), ImageDesk::Channel(picture, k)), 12) << k;  // colour is subsampled
  char label[32] = {};
  ArrayGetParameterLabel(got, 1, label, sizeof label);
  EXPECT_STREQ(label, "Green");
  // A grey picture comes back grey, relabelled, into the same array.
  d.Set(w, 0, 0.0);
  d.Run(w);
  d.Set(w, 2, Ramp(32, 24, 1));
  d.Set(w, 0, 5.0);
  d.Run(w);
  d.Set(r, 0, 1.0);
  d.Run(r);
  d.Set(r, 0, 5.0);
  d.Run(r);
  // The handle is compared, not the contents: the reread must land in the same array, now with one
  // channel labelled "Gray".
  EXPECT_EQ(d[r].term[2].value, got);
  EXPECT_EQ(ImageDesk::Channels(got), 1);
  ArrayGetParameterLabel(got, 0, label, sizeof label);
  EXPECT_STREQ(label, "Gray");
}

TEST(ImageFiles, ReaderRisesOnlyFromBelowTwo) {
  ImageDesk d;
  // No terminal 1 is given here, and the file that results is Image.jpg, with no number in its
  // name.
  const int w = d.Place(IMAGEWRITER_TYPE, {{0, 0.0}, {2, Ramp(8, 8, 1)}});
  d.Run(w);
  d.Set(w, 0, 5.0);
  d.Run(w);  // Image.jpg, 8 x 8
  const int r = d.Place(IMAGEREADER_TYPE, {{0, 0.0}});
  std::snprintf(d[r].text2, sizeof d[r].text2, "Image");
  auto step = [&](double v) {
    d.Set(r, 0, v);
    d.Run(r);
  };
  // Lowers the writer and raises it again, so the file on disk changes to a size-by-size picture.
  // Only a later reader rise can show the new size.
  auto rewrite = [&](int size) {
    d.Set(w, 0, 0.0);
    d.Run(w);
    d.Set(w, 2, Ramp(size, size, 1));
    d.Set(w, 0, 5.0);
    d.Run(w);
  };
  step(5.0);
  EXPECT_EQ(ImageDesk::Sizes(d[r].term[2].value), (std::vector<int32_t>{8, 8}));
  rewrite(10);
  step(5.0);  // held high: no read
  step(2.0);
  // The reader fires only from a level strictly below 2. Going 5 to 2 to 5 keeps the old 8 x 8,
  // and going 1 to 5 picks up the 10 x 10.
  step(5.0);  // from exactly 2.0: no read
  EXPECT_EQ(ImageDesk::Sizes(d[r].term[2].value), (std::vector<int32_t>{8, 8}));
  step(1.0);
  step(5.0);
  EXPECT_EQ(ImageDesk::Sizes(d[r].term[2].value), (std::vector<int32_t>{10, 10}));
}

TEST(ImageFiles, ImageMagickFilesAndDamagedOnes) {
  ImageDesk d;
  const std::string dir = d.folder.path().string();
  // Needs ImageMagick's convert on the PATH. The gradient runs white at the top to black at the
  // bottom, so the first cell is near 255 and the last near 0.
  ASSERT_EQ(std::system(("cd '" + dir + "' && convert -size 40x30 gradient:white-black grey.jpg && "
                         "convert -size 20x10 xc:'rgb(200,40,90)' colour.jpg").c_str()),
            0);
  const int r = d.Place(IMAGEREADER_TYPE, {{0, 0.0}});
  // Each read lowers and then raises terminal 0, so every call is a fresh rising edge.
  auto read = [&](const char* name) {
    std::snprintf(d[r].text2, sizeof d[r].text2, "%s", name);
    d.Set(r, 0, 0.0);
    d.Run(r);
    d.Set(r, 0, 5.0);
    d.Run(r);
    return d[r].term[2].value;
  };
  const double grey = read("grey");
  EXPECT_EQ(ImageDesk::Sizes(grey), (std::vector<int32_t>{40, 30}));
  EXPECT_EQ(ImageDesk::Channels(grey), 1);
  EXPECT_GE(ImageDesk::Channel(grey)[0], 250);
  EXPECT_LE(ImageDesk::Channel(grey).back(), 5);
  // The file on disk is colour.jpg. The name is given with its extension in capitals and must
  // still be found.
  const double colour = read("colour.JPG");  // the extension in other letters
  ASSERT_EQ(ImageDesk::Channels(colour), 3);
  // Cell 55 of a 20 x 10 picture is row 2, column 15. The picture is one flat colour, so any cell
  // should carry rgb(200,40,90) within 3.
  EXPECT_NEAR(ImageDesk::Channel(colour, 0)[55], 200, 3);
  EXPECT_NEAR(ImageDesk::Channel(colour, 1)[55], 40, 3);
  EXPECT_NEAR(ImageDesk::Channel(colour, 2)[55], 90, 3);
  // Cut in half, then garbage: refused, the picture and its array gone.
  const std::string whole = d.folder.ReadFile("colour.jpg");
  d.folder.WriteFile("cut.jpg", whole.substr(0, whole.size() / 2));
  d.folder.WriteFile("junk.jpg", "not a picture at all");
  // A truncated JPEG, a text file, an absent file and a path leading out of the folder must each
  // give NOVALUE. Each must also clear hasValue and the first array slot.
  for (const char* bad : {"cut", "junk", "missing", "../outside"}) {
    EXPECT_EQ(read(bad), NOVALUE) << bad;
    EXPECT_FALSE(d[r].hasValue) << bad;
    EXPECT_EQ(d[r].arraySlots[0], 0.0) << bad;
  }
}

TEST(ImageDisplay, PictureGoldenAndStatusLine) {
  ImageDesk d;
  Row cells;
  // The left half is 200. The right half is 40 above row 25 and 120 below it.
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) cells.push_back(x < 50 ? 200 : (y < 25 ? 40 : 120));
  const double grey = ImageDesk::Picture(100, 50, 1, cells);
  const int i = d.Place(IMAGEDISPLAY_TYPE, {{0, grey}});
  d.Run(i);
  ASSERT_NE(d[i].image, nullptr);
  std::string why;
  EXPECT_TRUE(d.MatchesGolden(i, "image_display_scale1", &why)) << why;
  char status[128];
  // Area top-left at (300 - 61, 250 - 61).
  PartClassOf(IMAGEDISPLAY_TYPE).Describe(d.win(), i, 0, PNT{189 + 3, 239 + 4}, status, sizeof status);
  EXPECT_STREQ(status, "0) Image Display   X = 4, Y = 3, Gray = 200");
  PartClassOf(IMAGEDISPLAY_TYPE).Describe(d.win(), i, 0, PNT{189 + 60, 239 + 110}, status, sizeof status);
  // X = 110 lies past the 100-pixel width, so the line gives coordinates but no grey value.
  EXPECT_STREQ(status, "0) Image Display   X = 110, Y = 60");
  d[i].choice = 2;
  EXPECT_TRUE(d.MatchesGolden(i, "image_display_scale2", &why)) << why;
  // At choice 2 the offsets are halved: 111 becomes X = 55 and 40 becomes Y = 20. That is the
  // right half above row 25, so grey is 40.
  PartClassOf(IMAGEDISPLAY_TYPE).Describe(d.win(), i, 0, PNT{189 + 40, 239 + 111}, status, sizeof status);
  EXPECT_STREQ(status, "0) Image Display   X = 55, Y = 20, Gray = 40");
  // A colour picture and then no picture.
  d.Set(i, 0, ImageDesk::Picture(1, 1, 3, {255, 128, 0}));
  d.Run(i);
  PartClassOf(IMAGEDISPLAY_TYPE).Describe(d.win(), i, 0, PNT{189, 239}, status, sizeof status);
  EXPECT_STREQ(status, "0) Image Display   X = 0, Y = 0, Red = 255, Green = 128, Blue = 0");
  // A plain number instead of a picture must leave the display with no image.
  d.Set(i, 0, 3.0);
  d.Run(i);
  EXPECT_EQ(d[i].image, nullptr);
}

// Each type's dialog: Cancel leaves all, OK stores the part and the
// defaults, Delete removes the part.
TEST(ImageDialogs, OkCancelAndDeleteEveryType) {
  // Control ids belong to each type's dialog resource. Where key is set, the chosen list entry
  // must reach the part, the settings store and the saved settings text.
  struct Case {
    int type;
    int resource, ok, cancel, del;
    int list;     // a list to choose entry 1 in, 0 for none
    const char* key;
  } cases[] = {
      {ARRAYMAXMIN_TYPE, 2333, 11, 13, 14, 22, "ARRAYMAXMIN_TYPE"},
      {IMAGEINVERT_TYPE, 8929, 1, 2, 3, 21, "IMAGEINVERT_TYPE"},
      {IMAGEOFFSET_TYPE, 2373, 11, 13, 14, 22, "IMAGEOFFSET_TYPE"},
      {TWODIMAGEPROJ_TYPE, 2733, 11, 13, 14, 0, nullptr},
      {IMAGETHRESHOLD_TYPE, 2933, 11, 13, 14, 22, "IMAGETHRESHOLD_TYPE"},
      {IMAGESILHOUETTE_TYPE, 8969, 1, 2, 3, 21, "IMAGESILHOUETTE_TYPE"},
      {IMAGETRANSITION_TYPE, 2953, 11, 13, 14, 22, "IMAGETRANSITION_TYPE"},
      {IMAGEMIXER_TYPE, 2070, 12, 13, 14, 26, "IMAGEMIXER_MODE"},
      {IMAGEFADER_TYPE, 2270, 12, 13, 14, 0, nullptr},
      {IMAGEDIFFERENCE_TYPE, 8073, 11, 13, 14, 0, nullptr},
      {IMAGEDISPLAY_TYPE, 3404, 1, 2, 3, 20, nullptr},
      {IMAGEREADER_TYPE, 8484, 12, 13, 14, 0, nullptr},
      {IMAGEWRITER_TYPE, 3251, 10, 11, 12, 0, nullptr},
  };
  for (const Case& c : cases) {
    ImageDesk d;
    const PartClass& cls = PartClassOf(c.type);
    const int i = d.Place(c.type);
    // This byte copy lets the Cancel check prove that nothing in the part changed.
    const Part before = d[i];
    xvt_test_script_dialog(c.resource, XvtDlgScript().Press(c.cancel));
    EXPECT_EQ(cls.Dialog(d.win(), i), 0) << c.type;
    EXPECT_EQ(std::memcmp(&before, &d[i], sizeof before), 0) << c.type;
    XvtDlgScript ok;
    if (c.list) ok.Choose(c.list, 1);
    xvt_test_script_dialog(c.resource, ok.Press(c.ok));
    EXPECT_EQ(cls.Dialog(d.win(), i), 1) << c.type;
    if (c.key) {
      EXPECT_EQ(d[i].choice, 1) << c.type;
      EXPECT_EQ(SettingsGetInt(c.key, -5), 1) << c.type;
      EXPECT_NE(d.SavedSettings().find(c.key), std::string::npos) << c.type;
    }
    xvt_test_script_dialog(c.resource, XvtDlgScript().Press(c.del));
    EXPECT_EQ(cls.Dialog(d.win(), i), 1) << c.type;
    // The part was the last one placed, so deleting it brings the count back to its index.
    EXPECT_EQ(d.ws.partCount, i) << c.type;
  }
}

TEST(ImageDialogs, FieldsOfTheFileDifferenceMixerAndDisplay) {
  ImageDesk d;
  const int r = d.Place(IMAGEREADER_TYPE);
  // On the reader's dialog, field 21 fills text2. On the writer's dialog, field 61 below fills
  // name.
  xvt_test_script_dialog(8484, XvtDlgScript().Text(21, "holiday").Press(12));
  EXPECT_EQ(PartClassOf(IMAGEREADER_TYPE).Dialog(d.win(), r), 1);
  EXPECT_STREQ(d[r].text2, "holiday");
  const int w = d.Place(IMAGEWRITER_TYPE);
  xvt_test_script_dialog(3251, XvtDlgScript().Text(61, "shot").Press(10));
  EXPECT_EQ(PartClassOf(IMAGEWRITER_TYPE).Dialog(d.win(), w), 1);
  EXPECT_STREQ(d[w].name, "shot");
  const int f = d.Place(IMAGEDIFFERENCE_TYPE);
  xvt_test_script_dialog(8073, XvtDlgScript().Text(21, "12.5").Text(31, "200").Press(11));
  EXPECT_EQ(PartClassOf(IMAGEDIFFERENCE_TYPE).Dialog(d.win(), f), 1);
  EXPECT_EQ(d[f].setting, 12.5);
  EXPECT_EQ(d[f].setting2, 200.0);
  EXPECT_EQ(SettingsGetFloat("IMAGEDIFFERENCE_LOWLIMIT", 0), 12.5);
  // A limit that is no number keeps OK disabled and Enter idle.
  for (const char* bad : {"abc", "7x", "1e400"}) {
    SCOPED_TRACE(bad);
    xvt_test_script_dialog(8073, XvtDlgScript().Text(31, bad).Key(K_ENTER).Press(11));
    EXPECT_EQ(PartClassOf(IMAGEDIFFERENCE_TYPE).Dialog(d.win(), f), 0);
    EXPECT_FALSE(xvt_test_dialogs().back().Find(11)->enabled);
    EXPECT_EQ(d[f].setting2, 200.0);
  }
  const int m = d.Place(IMAGEMIXER_TYPE);
  // Choosing entry 30 in list 16 gives 32 inputs. That means 33 terminals, one beyond the inputs.
  xvt_test_script_dialog(2070, XvtDlgScript().Choose(16, 30).Choose(26, 4).Press(12));
  EXPECT_EQ(PartClassOf(IMAGEMIXER_TYPE).Dialog(d.win(), m), 1);
  EXPECT_EQ(d[m].inputCount, 32);
  EXPECT_EQ(d[m].terminalCount, 33);
  EXPECT_EQ(d[m].choice, 4);
  EXPECT_EQ(SettingsGetInt("IMAGEMIXER_INPUTS", 0), 32);
  PartClassOf(IMAGEMIXER_TYPE).Draw(d.win(), m, nullptr);
  // The expected body height for 32 inputs is 2 * (8 * 32 + 15) = 542.
  EXPECT_EQ(d[m].bodyRect.bottom - d[m].bodyRect.top, 2 * (8 * 32 + 15));
  const int s = d.Place(IMAGEDISPLAY_TYPE);
  // Pressing 11, choosing entry 2 and pressing OK is expected to store a scale of -3, both in the
  // part and in the settings.
  xvt_test_script_dialog(3404, XvtDlgScript().Press(11).Choose(20, 2).Text(31, "100").Text(42, "80").Press(1));
  EXPECT_EQ(PartClassOf(IMAGEDISPLAY_TYPE).Dialog(d.win(), s), 1);
  EXPECT_EQ(d[s].choice, -3);
  EXPECT_EQ(d[s].setting, 100.0);
  EXPECT_EQ(d[s].setting2, 80.0);
  EXPECT_EQ(SettingsGetInt("IMAGEDISPLAY_SCALE", 0), -3);
}

TEST(ImageFilterPalette, ModeFromTheMenuNamesThePart) {
  ImageDesk d;
  // The mode passed to Create picks the process: mode 2 gives the Gaussian name and choice, and
  // the mode is remembered under the ARRAYMAXMIN_TYPE key.
  ImageFilterPartClass().Create(d.win(), 2);
  EXPECT_STREQ(d[0].name, "Image Gaussian");
  EXPECT_EQ(d[0].choice, 2);
  EXPECT_EQ(SettingsGetInt("ARRAYMAXMIN_TYPE", 0), 2);
  ImageInvertPartClass().Create(d.win(), 4);
  EXPECT_STREQ(d[1].name, "Image Rotate 90 Right");
  // Parts take indices 0, 1 and 2 in the order they are created. A transition made with mode 0 has
  // an empty name.
  PartClassOf(IMAGETRANSITION_TYPE).Create(d.win(), 0);
  EXPECT_STREQ(d[2].name, "");
}

// The filter's dialog shows its whole title; the status line names the
// process the part does now; a part still named after its process takes
// the new process's name and draws exactly as a part made for that process
// (no label of the old name under the new one). A name of the user's own
// stays.
TEST(ImageFilterDialog, ANewProcessRenamesAPartStillNamedAfterTheOldOne) {
  ImageDesk d;
  const struct {
    const char* before;
    int mode;
    const char* after;
  } cases[] = {
      {"Image Minimum", 2, "Image Gaussian"},
      {"Image Gaussian", 4, "Image Contrast"},
      {"Image Contrast", 4, "Image Contrast"},
      {"blur it", 2, "blur it"},
      {"Image Minimum ", 1, "Image Minimum "},
  };
  // The name is replaced only when it matches the old process's name exactly. "Image Minimum " has
  // a trailing space and so counts as the user's own name. The status line takes the process from
  // the index into the process array, 0 for Minimum through 4 for Contrast.
  for (const auto& c : cases) {
    ImageFilterPartClass().Create(d.win(), 0);
    const int i = d.ws.partCount - 1;
    d.Drop(i, 200, 200);
    std::snprintf(d[i].name, sizeof d[i].name, "%s", c.before);
    xvt_test_script_dialog(2333, XvtDlgScript().Choose(22, c.mode).Press(11));
    EXPECT_EQ(PartClassOf(ARRAYMAXMIN_TYPE).Dialog(d.win(), i), 1);
    EXPECT_EQ(d[i].choice, c.mode);
    EXPECT_STREQ(d[i].name, c.after) << c.before;
    char line[200] = "";
    ASSERT_TRUE(BuildPartDescription(d.win(), PNT{200, 200}, i, line, sizeof line));
    const char* process[] = {"Minimum", "Maximum", "Gaussian", "Brightness", "Contrast"};
    EXPECT_EQ(std::string(line), std::to_string(i) + ") Image " + process[c.mode] + " not in use.");
  }
  // Drawn as a part made for the process.
  ImageFilterPartClass().Create(d.win(), 2);
  const int fresh = d.ws.partCount - 1;
  d.Drop(fresh, 200, 200);
  XVT_IMAGE renamed = d.Render(0);
  XVT_IMAGE made = d.Render(fresh);
  int32_t w = 0, h = 0;
  xvt_image_get_dimensions(made, &w, &h);
  int differ = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) differ += xvt_image_get_pixel(renamed, x, y) != xvt_image_get_pixel(made, x, y);
  EXPECT_EQ(differ, 0);
  xvt_image_destroy(renamed);
  xvt_image_destroy(made);

  // The title bar holds the title in its bold font beside the frame's icon
  // and buttons.
  const XvtDlgSnapshot& shown = xvt_test_dialogs().back();
  EXPECT_EQ(shown.title, "Image Maximum or Minimum");
  // The title is measured in bold, and the font is then set back so later drawing is not affected.
  // The 140 pixels leave room for the icon and the buttons.
  xvt_dwin_set_font_style(d.win(), XVT_FS_BOLD);
  const int title = xvt_dwin_get_text_width(d.win(), shown.title.c_str(), -1);
  xvt_dwin_set_font_style(d.win(), XVT_FS_NONE);
  EXPECT_GE(shown.client.right - shown.client.left, title + 140) << "title " << title << " px";
}

TEST(ImageFile, EveryTypeSavesAndReloadsByteExact) {
  ImageDesk d;
  const int types[] = {ARRAYMAXMIN_TYPE, IMAGEINVERT_TYPE, IMAGEDIFFERENCE_TYPE, IMAGEOFFSET_TYPE,
                       TWODIMAGEPROJ_TYPE, IMAGEMIXER_TYPE, IMAGETHRESHOLD_TYPE, IMAGESILHOUETTE_TYPE,
                       IMAGEFADER_TYPE, IMAGETRANSITION_TYPE, IMAGEREADER_TYPE, IMAGEWRITER_TYPE,
                       IMAGEDISPLAY_TYPE};
  int n = 0;
  for (int type : types) {
    // Place returns indices 0 through 12 in table order, so d[2] below is the difference part,
    // d[10] the reader and d[12] the display. The drop points form five columns: n = 7 drops at
    // (470, 450).
    const int i = d.Place(type);
    d.Drop(i, 150 + 160 * (n % 5), 150 + 300 * (n / 5));
    d[i].choice = n % 3;
    ++n;
  }
  d[2].setting = 12.5;
  d[2].setting2 = 99;
  // The characters < & > test that the text survives being written out and read back.
  std::snprintf(d[10].text2, sizeof d[10].text2, "%s", "pictures <&>");
  d[12].setting = 100;
  RebuildCircuit(d.win());
  const std::string first = (d.folder.path() / "images.cct").string();
  const std::string second = (d.folder.path() / "again.cct").string();
  // After the first save is loaded, the type, choice and terminal count of each part are checked.
  // The loaded workspace is then saved again, and the two files must match byte for byte.
  ASSERT_TRUE(WriteCircuitFile(first.c_str(), &d.ws));
  Workspace back{};
  ASSERT_TRUE(OpenCircuitFile(first.c_str(), &back.parts, &back.partCount, &back.capacity, &back, 0, 1, nullptr, 1, 0));
  ASSERT_EQ(back.partCount, n);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(back.parts[i].type, types[i]);
    EXPECT_EQ(back.parts[i].choice, d[i].choice);
    EXPECT_EQ(back.parts[i].terminalCount, d[i].terminalCount);
  }
  EXPECT_STREQ(back.parts[10].text2, "pictures <&>");
  EXPECT_EQ(back.parts[2].setting2, 99);
  ASSERT_TRUE(WriteCircuitFile(second.c_str(), &back));
  EXPECT_EQ(ReadAll(first), ReadAll(second));
  // Sets the loaded array's capacity to zero. This is the last use of back.
  SetPartsCapacity(&back.parts, &back.capacity, 0);
}

}  // namespace
