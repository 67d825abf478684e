/*
 * Exercises the JPEG codec in memory and on disk, the conversion of image arrays to toolkit
 * images, the JPEG writer and reader parts, and the save-image dialog. Helpers in the anonymous
 * namespace build the inputs. GradientRow fills rows of a synthetic gradient through a context
 * pointer, and EncodeGradient hands it to the in-memory encoder. ScanFlood and ImageMagick
 * commands produce external files, and MakeImageArray builds arrays whose ids the parts and
 * ArrayToImage take. Tests that touch files run inside a FreshFolder, so the relative names they
 * pass land in that folder. The tools identify, convert, python3 and mkfifo support are needed on
 * the host.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "core/part.h"
#include "media/image_array.h"
#include "media/jpeg_codec.h"
#include "media/jpeg_files.h"
#include "support/confined_files.h"
#include "support/crc32.h"
#include "support/say_once.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace fs = std::filesystem;

namespace {

// Context handed through the void* of the row callback: width in pixels and samples per pixel tell
// GradientRow how many bytes of a row to fill.
struct Gradient {
  int32_t width;
  int32_t components;
};
// Fills one interleaved row: component 0 rises by 4 per column, component 1 by 4 per row, and any
// further one stays at 128, each wrapped by the mask. For example, x = 70 gives 280 & 255 = 24, so
// wide pictures repeat the ramp. A grey picture gets only the column ramp.
void GradientRow(void* ctx, int32_t y, unsigned char* row) {
  // ctx must point to a Gradient that lives as long as the encode call that passes it.
  const auto* g = static_cast<const Gradient*>(ctx);
  for (int32_t x = 0; x < g->width; ++x)
    for (int32_t c = 0; c < g->components; ++c)
      row[x * g->components + c] = static_cast<unsigned char>((c == 0 ? x * 4 : c == 1 ? y * 4 : 128) & 255);
}

// Encodes a w x h gradient of comps components. On failure the expectation records the encoder's
// message and whatever bytes exist are still returned, so the caller's own checks fail too.
std::vector<unsigned char> EncodeGradient(int32_t w, int32_t h, int32_t comps) {
  Gradient g{w, comps};
  std::vector<unsigned char> bytes;
  std::string error;
  EXPECT_TRUE(JpegEncodeMemory(&bytes, w, h, comps, GradientRow, &g, &error)) << error;
  return bytes;
}

// The size of an image file as ImageMagick's identify reads it.
std::string Identify(const fs::path& file) {
  // Asks for width, height and channel list. stderr is discarded, so a missing tool or unreadable
  // file yields an empty string and the callers' prefix comparisons fail.
  const std::string cmd = "identify -format '%w %h %[channels]' '" + file.string() + "' 2>/dev/null";
  std::string out;
  // If popen fails the result stays empty.
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[128];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    // pclose waits for identify to exit, so all of its output has been collected.
    pclose(p);
  }
  return out;
}

// A grey progressive picture whose AC scans skip every block
// (scripts/make_scan_flood_jpeg), written in the current folder.
std::vector<unsigned char> ScanFlood(int w, int h, int scans) {
  // Written into the current folder, so callers run inside a FreshFolder. The file is removed once
  // read and never shows up in later folder listings.
  const fs::path out = fs::current_path() / "flood.jpg";
  // The case labels in the tests count one scan more than the number passed here: 191 is used for
  // the case named 192 scans.
  const std::string cmd = "python3 '" + (vxtest::SourceDir() / "scripts" / "make_scan_flood_jpeg").string() + "' " +
                          std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(scans) + " '" +
                          out.string() + "'";
  // A failing script records a failure but reading goes on; a file that was never written then
  // reads as an empty vector.
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(out, std::ios::binary);
  // The extra parentheses keep this a variable definition rather than a function declaration.
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(out);
  return bytes;
}

// Appends a default Part and stamps PART_MAGIC. The reference stays valid only until the vector
// reallocates, which is why callers that keep two parts reserve room first.
Part& NewPart(std::vector<Part>& parts) {
  parts.emplace_back();
  Part& p = parts.back();
  p.magic = PART_MAGIC;
  return p;
}

// Builds a 2-D array of channels parameters, each w x h and of type code, and fills it channel by
// channel from values. If values run out early, the remaining elements keep what ArrayNew gave
// them. For example, 2 channels of 1 x 1 with {200, 128} put 200 in channel 0 and 128 in channel
// 1. Returns the array's id as a double, the form the parts and ArrayToImage take.
double MakeImageArray(int channels, int w, int h, std::initializer_list<int> values, char code = 'c') {
  const int32_t sizes[2] = {w, h};
  // Only four codes, so this helper serves at most four channels; the five-channel case builds its
  // array directly.
  const char codes[4] = {code, code, code, code};
  const int idx = ArrayNew(channels, 2, sizes, codes);
  auto it = values.begin();
  for (int k = 0; k < channels; ++k)
    for (int e = 0; e < w * h && it != values.end(); ++e) ArrayParameterData(idx, k)[e] = static_cast<unsigned char>(*it++);
  // Marks the array changed after its data was written directly through ArrayParameterData.
  ArrayChanged(idx);
  return ArrayRecordAt(idx).id;
}

}  // namespace

// Each case encodes a gradient and decodes it back, then checks the size and component count, and
// every sample against the generator within 6 steps. The 17 x 5 grey and 1 x 1 colour cases are
// not multiples of the 8-pixel block size.
TEST(JpegCodec, RoundTripInMemory) {
  struct Case {
    int32_t w, h, comps;
  } cases[] = {{64, 48, 3}, {17, 5, 1}, {1, 1, 3}};
  for (const Case& c : cases) {
    const std::vector<unsigned char> bytes = EncodeGradient(c.w, c.h, c.comps);
    // Guards against an empty or near-empty encoding before decoding it.
    ASSERT_GT(bytes.size(), 100u);
    JpegPicture pic;
    std::string error;
    ASSERT_TRUE(JpegDecodeMemory(bytes.data(), bytes.size(), &pic, &error)) << error;
    EXPECT_EQ(pic.width, c.w);
    EXPECT_EQ(pic.height, c.h);
    EXPECT_EQ(pic.components, c.comps);
    // Quality 100: every sample within a few steps of what was written.
    std::vector<unsigned char> row(static_cast<size_t>(c.w * c.comps));
    Gradient g{c.w, c.comps};
    for (int32_t y = 0; y < c.h; ++y) {
      GradientRow(&g, y, row.data());
      for (size_t k = 0; k < row.size(); ++k)
        ASSERT_NEAR(pic.samples[static_cast<size_t>(y) * row.size() + k], row[k], 6) << y << "/" << k;
    }
  }
}

// Three broken inputs must each make the decoder return false, with a non-empty reason and no
// samples: 300 bytes of 0x5A, the first half of a valid file, and its first 20 bytes.
TEST(JpegCodec, DamagedInputGivesAReasonNotAnExit) {
  std::vector<unsigned char> good = EncodeGradient(40, 30, 3);
  std::vector<unsigned char> garbage(300, 0x5A);
  std::vector<unsigned char> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<unsigned char> headerOnly(good.begin(), good.begin() + 20);
  std::vector<unsigned char> flipped = good;
  // Overwrites bytes 200 to 259 with 0xFF, stopping early if the file is shorter.
  for (size_t k = 200; k < 260 && k < flipped.size(); ++k) flipped[k] = 0xFF;
  struct Case {
    const char* what;
    const std::vector<unsigned char>* bytes;
  } cases[] = {{"garbage", &garbage}, {"truncated", &truncated}, {"header only", &headerOnly}};
  for (const Case& c : cases) {
    JpegPicture pic;
    std::string error;
    EXPECT_FALSE(JpegDecodeMemory(c.bytes->data(), c.bytes->size(), &pic, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_TRUE(pic.samples.empty()) << c.what;
  }
  // Scrambled entropy data decodes to something or fails; it never ends the process.
  JpegPicture pic;
  std::string error;
  (void)JpegDecodeMemory(flipped.data(), flipped.size(), &pic, &error);
  // A null buffer of length zero must fail rather than be read.
  EXPECT_FALSE(JpegDecodeMemory(nullptr, 0, &pic, &error));
}

// A header of a few hundred bytes asking for more pixels than the cap is
// refused before any sample is allocated; at the cap it is decoded (its
// missing data as zeros) within the memory a file may take.
TEST(JpegCodec, HeaderAskingForMoreThanThePixelCapIsRefusedUnread) {
  // Encodes a small file and finds its first 0xFF 0xC0 marker. The bound k + 9 < size keeps the
  // later writes at sof + 5 to sof + 8 inside the file.
  const std::vector<unsigned char> small = EncodeGradient(16, 16, 3);
  size_t sof = 0;
  for (size_t k = 0; k + 9 < small.size() && !sof; ++k)
    if (small[k] == 0xFF && small[k + 1] == 0xC0) sof = k;
  // Zero means no marker was found; a real one cannot sit at 0, since a JPEG file begins with its
  // start-of-image marker.
  ASSERT_GT(sof, 0u);
  // 8192 x 8192 is 67,108,864 pixels and 4097 x 4096 is 16,781,312, both refused; 4096 x 4096, at
  // 16,777,216, is accepted. This pins the cap between those last two counts.
  const struct {
    int32_t w, h;
    bool tooLarge;
  } cases[] = {{8192, 8192, true}, {4097, 4096, true}, {4096, 4096, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    std::vector<unsigned char> bytes = small;
    // In a start-of-frame segment the marker is followed by a 2-byte length and a 1-byte
    // precision, so height sits big-endian at offsets 5 and 6 and width at 7 and 8.
    bytes[sof + 5] = static_cast<unsigned char>(c.h >> 8);
    bytes[sof + 6] = static_cast<unsigned char>(c.h & 255);
    bytes[sof + 7] = static_cast<unsigned char>(c.w >> 8);
    bytes[sof + 8] = static_cast<unsigned char>(c.w & 255);
    JpegPicture pic;
    std::string error;
    const bool read = JpegDecodeMemory(bytes.data(), bytes.size(), &pic, &error);
    // A refusal is recognised by the phrase "too large" in the reason; an accepted size must not
    // produce it.
    EXPECT_EQ(error.find("too large") != std::string::npos, c.tooLarge) << error;
    EXPECT_EQ(read, !c.tooLarge) << error;
    // Computed in size_t: the accepted case expects 4096 * 4096 * 3 = 50,331,648 samples, and
    // refused cases expect none.
    EXPECT_EQ(pic.samples.size(), c.tooLarge ? 0u : static_cast<size_t>(c.w) * static_cast<size_t>(c.h) * 3);
  }
}

// Each scan of a progressive file walks every block it covers, whatever
// few bytes it takes: the blocks of all scans are bounded, exactly at 64
// passes over the largest colour picture (192 scans of a 4096 x 4096 grey
// one), and ordinary progressive files, small pictures of many scans and the
// largest colour picture are read. The first row is the JPEG fuzz target's
// regression input: 258 KB that kept the decoder busy for some 10 s.
TEST(JpegCodec, ScanWorkIsBoundedAndOrdinaryProgressiveFilesAreRead) {
  vxtest::FreshFolder folder;
  // Both the fuzz input and the 193-scan file must give this exact message, so the decoder stops
  // at the first scan past the bound whatever the file's total.
  const std::string stopped = "it has too many scans for its size (decoding stopped at scan 193)";
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* error;  // null: read
  };
  // Read from the source tree; the later size check above 200,000 bytes makes a missing file fail
  // there rather than in the decode loop.
  std::ifstream regression(vxtest::SourceDir() / "fuzz" / "regressions" / "jpeg_reader_fuzz" /
                               "progressive_7000_empty_scans_of_4096_by_4096",
                           std::ios::binary);
  // The last case starts empty and is filled once convert has written big.jpg.
  Case cases[] = {
      {"7000 scans of 4096 x 4096",
       std::vector<unsigned char>((std::istreambuf_iterator<char>(regression)), std::istreambuf_iterator<char>()),
       stopped.c_str()},
      {"192 scans of 4096 x 4096", ScanFlood(4096, 4096, 191), nullptr},
      {"193 scans of 4096 x 4096", ScanFlood(4096, 4096, 192), stopped.c_str()},
      {"5001 scans of 64 x 64", ScanFlood(64, 64, 5000), nullptr},
      {"ImageMagick's progressive 4096 x 4096 colour", {}, nullptr},
  };
  ASSERT_GT(cases[0].bytes.size(), 200000u);
  // -interlace JPEG makes ImageMagick write a progressive file, and -sampling-factor 1x1 keeps
  // full colour resolution; the file lands in the FreshFolder.
  const std::string made = "convert -size 4096x4096 gradient:red-blue -sampling-factor 1x1 -interlace JPEG big.jpg";
  ASSERT_EQ(std::system(made.c_str()), 0);
  std::ifstream big("big.jpg", std::ios::binary);
  cases[4].bytes.assign(std::istreambuf_iterator<char>(big), std::istreambuf_iterator<char>());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JpegPicture pic;
    std::string error;
    const bool read = JpegDecodeMemory(c.bytes.data(), c.bytes.size(), &pic, &error);
    // Success must match whether the case expects a message.
    EXPECT_EQ(read, c.error == nullptr) << error;
    if (c.error) {
      // The reason is compared whole, not by substring.
      EXPECT_EQ(error, c.error);
      EXPECT_TRUE(pic.samples.empty());
    } else {
      // A read picture's buffer holds exactly width * height * components samples.
      EXPECT_EQ(pic.samples.size(), static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height) *
                                        static_cast<size_t>(pic.components));
    }
  }
}

TEST(JpegCodec, FileWrittenOpensInAnotherReader) {
  vxtest::FreshFolder folder;
  Gradient g{123, 3};
  std::string error;
  ASSERT_TRUE(JpegEncodeFile("picture.jpg", 123, 45, 3, GradientRow, &g, &error)) << error;
  // Only the "width height" prefix is compared; the channel list is ignored.
  EXPECT_EQ(Identify(folder.path() / "picture.jpg").substr(0, 6), "123 45");
  // No temporary file is left behind.
  int files = 0;
  // Entries with a .dat extension are left out of the count, so exactly one means only picture.jpg
  // was written.
  for (const auto& e : fs::directory_iterator(folder.path())) files += e.path().extension() != ".dat";
  EXPECT_EQ(files, 1);
}

TEST(JpegCodec, UnwritableFileFailsAndKeepsTheOldOne) {
  vxtest::FreshFolder folder;
  Gradient g{8, 3};
  std::string error;
  // A path through a missing folder must fail with a "can't open" reason.
  EXPECT_FALSE(JpegEncodeFile("no/such/folder/x.jpg", 8, 8, 3, GradientRow, &g, &error));
  EXPECT_NE(error.find("can't open"), std::string::npos);
  // A failed write (no picture) leaves an existing file untouched.
  folder.WriteFile("old.jpg", "old contents");
  // Width 0 makes the write fail, and the existing file must keep its contents.
  EXPECT_FALSE(JpegEncodeFile("old.jpg", 0, 8, 3, GradientRow, &g, &error));
  EXPECT_EQ(folder.ReadFile("old.jpg"), "old contents");
  JpegPicture pic;
  // old.jpg now holds plain text, so decoding it fails.
  EXPECT_FALSE(JpegDecodeFile("old.jpg", &pic, &error));
  EXPECT_FALSE(JpegDecodeFile("missing.jpg", &pic, &error));
  // A missing file's reason also says "can't open".
  EXPECT_NE(error.find("can't open"), std::string::npos);
}

TEST(ArrayToImage, PixelsByChannelCount) {
  struct Case {
    int channels;
    std::initializer_list<int> values;
    // Expected colour as 0x00RRGGBB. One channel is grey. Two are grey and alpha: 200 * 128 / 255
    // = 100.4 gives 0x64, alpha 0 gives black and alpha 255 keeps 200. Four are RGBA, with alpha 0
    // giving black.
    COLOR pixel;
  } cases[] = {{1, {200}, 0x00C8C8C8},      {2, {200, 128}, 0x00646464}, {2, {200, 0}, 0},
               {2, {200, 255}, 0x00C8C8C8}, {3, {10, 20, 30}, 0x000A141E}, {4, {10, 20, 30, 0}, 0},
               {4, {255, 128, 0, 255}, 0x00FF8000}};
  for (const Case& c : cases) {
    // A null handle asks ArrayToImage to create an image; each one is destroyed after its check.
    XVT_IMAGE image = nullptr;
    ASSERT_TRUE(ArrayToImage(MakeImageArray(c.channels, 1, 1, c.values), &image)) << c.channels;
    EXPECT_EQ(xvt_image_get_pixel(image, 0, 0), c.pixel) << c.channels;
    xvt_image_destroy(image);
  }
}

TEST(ArrayToImage, ReusesSameSizeAndRefusesOtherForms) {
  XVT_IMAGE image = nullptr;
  ASSERT_TRUE(ArrayToImage(MakeImageArray(1, 3, 2, {1, 2, 3, 4, 5, 6}), &image));
  XVT_IMAGE first = image;
  ASSERT_TRUE(ArrayToImage(MakeImageArray(1, 3, 2, {9, 9, 9, 9, 9, 7}), &image));
  // A second array of the same 3 x 2 size must reuse the same image handle.
  EXPECT_EQ(image, first);
  // Pixel (2, 1) of a 3-wide array is element 1 * 3 + 2 = 5, the trailing 7, shown as grey
  // 0x070707.
  EXPECT_EQ(xvt_image_get_pixel(image, 2, 1), 0x00070707u);
  int32_t w = 0, h = 0;
  // A 4 x 4 colour array replaces the 3 x 2 grey image; only the new dimensions are checked.
  ASSERT_TRUE(ArrayToImage(MakeImageArray(3, 4, 4, {}), &image));
  xvt_image_get_dimensions(image, &w, &h);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 4);

  const int32_t sizes3[3] = {2, 2, 2};
  const char codes[5] = {'c', 'c', 'c', 'c', 'c'};
  const double threeDims = ArrayRecordAt(ArrayNew(1, 3, sizes3, codes)).id;
  const int32_t sizes2[2] = {2, 2};
  const double fiveChannels = ArrayRecordAt(ArrayNew(5, 2, sizes2, codes)).id;
  const double signedChars = MakeImageArray(1, 2, 2, {}, 'C');
  // Refused forms are three dimensions, five channels, signed-char code 'C', a number that names
  // no array, and NOVALUE.
  for (double bad : {threeDims, fiveChannels, signedChars, 3.0, NOVALUE}) {
    XVT_IMAGE img = nullptr;
    // Each refusal starts from a freshly made valid image, and the failed call must leave the
    // handle null rather than that earlier image.
    ASSERT_TRUE(ArrayToImage(MakeImageArray(1, 1, 1, {5}), &img));
    EXPECT_FALSE(ArrayToImage(bad, &img));
    EXPECT_EQ(img, nullptr);
  }
  xvt_image_destroy(image);
}

TEST(JpegParts, WriterAndReaderThroughArrays) {
  vxtest::FreshFolder folder;
  std::vector<Part> parts;
  // Room for four keeps the writer and reader references valid while NewPart appends; only two
  // parts are added.
  parts.reserve(4);
  Part& writer = NewPart(parts);
  // With the value 7.0 passed below, the writer's file becomes shot7.jpg.
  std::snprintf(writer.name, sizeof writer.name, "shot");
  // Grey and alpha: grey x alpha / 255 in a greyscale file.
  ASSERT_TRUE(ImageWriterJpegOp(parts.data(), 0, MakeImageArray(2, 2, 2, {200, 200, 200, 200, 255, 255, 0, 0}), 7.0));
  ASSERT_TRUE(fs::exists(folder.path() / "shot7.jpg"));
  JpegPicture pic;
  std::string error;
  ASSERT_TRUE(JpegDecodeFile("shot7.jpg", &pic, &error)) << error;
  EXPECT_EQ(pic.components, 1);
  // Pixels 0 and 1 carry alpha 255 and keep 200; pixels 2 and 3 carry alpha 0 and come out black.
  EXPECT_NEAR(pic.samples[0], 200, 3);
  EXPECT_NEAR(pic.samples[3], 0, 3);

  // A three-dimensional array writes nothing.
  const int32_t sizes3[3] = {2, 2, 2};
  const char codes[3] = {'c', 'c', 'c'};
  std::snprintf(writer.name, sizeof writer.name, "cube");
  // With NOVALUE no number is appended, so the file that must not appear is cube.jpg.
  EXPECT_FALSE(ImageWriterJpegOp(parts.data(), 0, ArrayRecordAt(ArrayNew(1, 3, sizes3, codes)).id, NOVALUE));
  EXPECT_FALSE(fs::exists(folder.path() / "cube.jpg"));
  // A name from a circuit never leaves the start-up folder.
  std::snprintf(writer.name, sizeof writer.name, "../escape");
  EXPECT_FALSE(ImageWriterJpegOp(parts.data(), 0, MakeImageArray(1, 1, 1, {1}), NOVALUE));
  // The escape would land beside the FreshFolder, in its parent.
  EXPECT_FALSE(fs::exists(folder.path().parent_path() / "escape.jpg"));
  // Nor through a linked folder planted in it, to write or to read.
  fs::create_directories(folder.path() / "outside");
  fs::copy_file(folder.path() / "shot7.jpg", folder.path() / "outside" / "away.jpg");
  // linked is a directory symlink to a real folder, which holds a copy of shot7.jpg as away.jpg.
  fs::create_directory_symlink(folder.path() / "outside", folder.path() / "linked");
  std::snprintf(writer.name, sizeof writer.name, "linked/escape");
  EXPECT_FALSE(ImageWriterJpegOp(parts.data(), 0, MakeImageArray(1, 1, 1, {1}), NOVALUE));
  EXPECT_FALSE(fs::exists(folder.path() / "outside" / "escape.jpg"));
  {
    // A separate vector keeps the indices in parts unchanged.
    std::vector<Part> probe;
    std::snprintf(NewPart(probe).text2, sizeof probe[0].text2, "linked/away");
    EXPECT_FALSE(ImageReaderJpegOp(probe.data(), 0, nullptr));
  }

  Part& reader = NewPart(parts);
  // Upper case with the suffix given: the reader must still find shot7.jpg.
  std::snprintf(reader.text2, sizeof reader.text2, "SHOT7.JPG");
  ASSERT_TRUE(ImageReaderJpegOp(parts.data(), 1, nullptr));
  // Slot 0 holds the id of the array the reader made: one grey parameter whose first dimension is
  // the picture's width of 2.
  const double id = parts[1].arraySlots[0];
  int idx = -1;
  ASSERT_TRUE(ArrayFind(id, &idx));
  EXPECT_EQ(ArrayParameterCountAt(idx), 1);
  EXPECT_EQ(ArrayDimensionSizeAt(idx, 0), 2);
  // The same file again keeps the array.
  ASSERT_TRUE(ImageReaderJpegOp(parts.data(), 1, nullptr));
  // Reading a file of the same shape again keeps the same array id.
  EXPECT_EQ(parts[1].arraySlots[0], id);
  // A damaged file: false, the array stays.
  folder.WriteFile("bad.jpg", std::string(64, 'x'));
  // The name "bad" resolves to bad.jpg, which holds 64 'x' bytes.
  std::snprintf(parts[1].text2, sizeof parts[1].text2, "bad");
  EXPECT_FALSE(ImageReaderJpegOp(parts.data(), 1, nullptr));
  EXPECT_EQ(parts[1].arraySlots[0], id);
}

TEST(JpegParts, FileNames) {
  vxtest::FreshFolder folder;
  const int32_t sizes[1] = {1};
  const char codes[1] = {'t'};
  // A one-element text array whose cell holds "abc", standing for the array-id case below.
  const int idx = ArrayNew(1, 1, sizes, codes);
  std::snprintf(ArrayTextCell(idx, 0, 0), 32, "abc");
  struct Case {
    const char* text;
    bool suffix;
    double value;
    const char* name;
  } cases[] = {{"photo", true, 7.0, "photo7.jpg"},    {"photo", true, 2.9, "photo2.jpg"},
               {"photo", true, -1.5, "photo-1.jpg"},  {"photo.JPG", false, 0.0, "photo.JPG"},
               {"photo", true, ArrayRecordAt(idx).id, "photoabc.jpg"}, {"photo", false, 7.0, "photo.jpg"}};
  for (const Case& c : cases) {
    std::string path;
    ASSERT_TRUE(JpegPartFileName(c.text, c.suffix, c.value, &path)) << c.text;
    // Only the file name is compared, since the path may carry a folder part.
    EXPECT_EQ(fs::path(path).filename().string(), c.name);
  }
  std::string path;
  // An absolute name outside the start-up folder is refused.
  EXPECT_FALSE(JpegPartFileName("/etc/passwd", false, 0, &path));
  // An absolute name inside the start-up folder stands for the rest of it.
  ASSERT_TRUE(JpegPartFileName((folder.path() / "sub" / "x").c_str(), false, 0, &path));
  EXPECT_EQ(path, "sub/x.jpg");
}

// A file the Image Reader cannot read is one message, said once, naming
// the file as the circuit does (the name of the Image Negative example,
// whatever the letter case of the file found), and it is what the status
// lines show; a file that is not there is "can't open" at every try.
TEST(JpegParts, ReaderRefusalIsSaidOnceWithTheCircuitsName) {
  vxtest::FreshFolder folder;
  fs::create_directory(folder.path() / "away");
  folder.WriteFile("away/far.jpg", "abc");
  // The same 192-argument file that the scan test expects to stop at scan 193.
  const std::vector<unsigned char> flood = ScanFlood(4096, 4096, 192);
  const std::string opened = "The file Sunset.jpg is not opened: ";
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> plant;  // at the file's place
    std::string said;
    bool shown;  // on the status lines too
  } cases[] = {
      {"too many scans",
       [&](const fs::path& p) { std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(flood.data()), static_cast<std::streamsize>(flood.size())); },
       "The file Sunset.jpg is not read: it has too many scans for its size (decoding stopped at scan 193).\n", true},
      {"damaged", [](const fs::path& p) { std::ofstream(p) << "xxxx"; },
       "The file Sunset.jpg is not read: Not a JPEG file: starts with 0x78 0x78.\n", true},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       opened + kConfinedSpecialReason + "\n", true},
      {"a link", [&](const fs::path& p) { fs::create_symlink(folder.path() / "away" / "far.jpg", p); },
       opened + kConfinedLinkReason + "\n", true},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); },
       "The file Sunset.jpg is not read: it is a folder.\n", true},
      {"missing", [](const fs::path&) {}, "can't open Sunset.jpg\ncan't open Sunset.jpg\n", false},
  };
  // Static, so the captureless lambda passed to SayOnceSetShow can reach it.
  static std::vector<std::string> shown;
  SayOnceSetShow([](const std::string& text) { shown.push_back(text); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case is planted under both spellings, while the part asks for "Sunset"; the expected
    // messages always say Sunset.jpg.
    for (const char* file : {"Sunset.jpg", "SUNSET.JPG"}) {
      SCOPED_TRACE(file);
      c.plant(folder.path() / file);
      // Clears the once-only memory so each round can say its message again.
      SayOnceResetForTests();
      shown.clear();
      std::vector<Part> parts;
      std::snprintf(NewPart(parts).text2, sizeof parts[0].text2, "Sunset");
      testing::internal::CaptureStderr();
      EXPECT_FALSE(ImageReaderJpegOp(parts.data(), 0, nullptr));
      // Two reads: refusals expect their message once, while "missing" expects "can't open" twice.
      EXPECT_FALSE(ImageReaderJpegOp(parts.data(), 0, nullptr));
      EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
      // The status lines get the stderr text without its trailing newline, and get it only for the
      // cases marked shown.
      EXPECT_EQ(shown, c.shown ? std::vector<std::string>{c.said.substr(0, c.said.size() - 1)}
                               : std::vector<std::string>{});
      std::error_code ec;
      // The error_code form keeps a failed removal from throwing.
      fs::remove(folder.path() / file, ec);
    }
  }
  // Restores the default show hook and the once-only state so later tests are not affected.
  SayOnceSetShow(nullptr);
  SayOnceResetForTests();
}

// The CRC that tells the Image Reader's dialog whether the picture changed
// reads the file beneath the start-up folder, not through a planted link.
TEST(JpegParts, FileCrcReadsNoLink) {
  vxtest::FreshFolder folder;
  folder.WriteFile("pic.jpg", "abc");
  fs::create_directory(folder.path() / "away");
  folder.WriteFile("away/far.jpg", "abc");
  fs::create_symlink(folder.path() / "away" / "far.jpg", folder.path() / "link.jpg");
  // All three files hold "abc". The plain file and the one reached through its real folder give
  // that CRC, while the link and a missing file both give 0.
  EXPECT_EQ(JpegPartFileCrc("pic"), Crc32String("abc"));
  EXPECT_EQ(JpegPartFileCrc("away/far"), Crc32String("abc"));
  EXPECT_EQ(JpegPartFileCrc("link"), 0u);
  EXPECT_EQ(JpegPartFileCrc("missing"), 0u);
}

TEST(SaveImage, DialogWritesThePixmapOrSaysWhy) {
  vxtest::FreshFolder folder;
  xvt_test_start();
  // A 30 x 20 pixmap that is filled with pure red below.
  PIXMAP pmap = xvt_pmap_create(NULL_WIN, XVT_PIXMAP_DEFAULT, 30, 20, nullptr);
  ASSERT_NE(pmap, nullptr);
  xvt_dwin_clear(pmap, 0x00FF0000);
  const std::string target = (folder.path() / "red.jpg").string();
  // Queues the answer the file picker will give: OK with the target path.
  xvt_test_push_file_answer(FL_OK, target);
  ASSERT_TRUE(SaveImageJpegTo(pmap));
  ASSERT_FALSE(xvt_test_pickers().empty());
  EXPECT_EQ(xvt_test_pickers().back().prompt, "Save the image.");
  EXPECT_EQ(xvt_test_pickers().back().name, "image");
  // The saved file must have the pixmap's 30 x 20 size.
  EXPECT_EQ(Identify(target).substr(0, 5), "30 20");
  JpegPicture pic;
  std::string error;
  ASSERT_TRUE(JpegDecodeFile(target.c_str(), &pic, &error));
  // Red survives compression: first sample near 255, second near 0.
  EXPECT_GT(pic.samples[0], 240);
  EXPECT_LT(pic.samples[1], 15);

  // A picker answer of FL_BAD shows a message and saves nothing.
  xvt_test_push_file_answer(FL_BAD);
  EXPECT_FALSE(SaveImageJpegTo(pmap));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_MESSAGE), "Bad file - not saved.");
  xvt_test_push_file_answer(FL_CANCEL);
  EXPECT_FALSE(SaveImageJpegTo(pmap));
  // A file that cannot be created: a message, no exit.
  xvt_test_push_file_answer(FL_OK, (folder.path() / "missing" / "x.jpg").string());
  EXPECT_FALSE(SaveImageJpegTo(pmap));
  EXPECT_NE(xvt_test_last_message(XVT_MSG_ERROR).find("could not be saved"), std::string::npos);
  // A null pixmap is refused.
  EXPECT_FALSE(SaveImageJpegTo(nullptr));
  xvt_pmap_destroy(pmap);
}
