// The image operations through their parts: small pictures with exact
// expected pixels, numpy/scipy where an independent form exists, and the
// refusals that leave no output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <utility>
#include <vector>

#include "arrays/array_shape.h"
#include "media/image_array.h"
#include "testsupport/golden_image.h"
#include "parts/image/image_fixture.h"
#include "parts/image/image_ops.h"
#include "support/settings.h"
#include "testsupport/fresh_folder.h"
#include "testsupport/python_oracle.h"

using vxtest::ImageDesk;

namespace {

// Places a part of the type with its mode, drives the pins and runs it; the
// output pin's value.
struct Op {
  ImageDesk& d;
  int i;
  int out;
  Op(ImageDesk& desk, int type, int choice, int outPin, std::initializer_list<std::pair<int, double>> inputs)
      : d(desk), i(desk.Place(type, inputs)), out(outPin) {
    d[i].choice = choice;
  }
  double Run() {
    d.Run(i);
    return d[i].term[out].value;
  }
};

double RunOp(ImageDesk& d, int type, int choice, int outPin, std::initializer_list<std::pair<int, double>> inputs) {
  Op op(d, type, choice, outPin, inputs);
  return op.Run();
}

using Row = std::vector<int>;

// Each case is a one-row, one-channel picture, so minimum and maximum see only neighbours along
// the row. For example, radius 1 on {5, 3, 9, 7} takes the minimum of {5,3}, {5,3,9}, {3,9,7} and
// {9,7}, giving 3, 3, 3, 7. A radius of 100 covers the whole row, and radius -1 leaves the pixels
// as they are. Brightness adds the amount and clamps to 0..255, so 250 + 10 gives 255.
TEST(ImageFilter, LineValuesAndCopies) {
  struct Case {
    int mode;
    int amount;
    Row in;
    Row want;
  } cases[] = {
      {IMAGE_MINIMUM, 1, {5, 3, 9, 7}, {3, 3, 3, 7}},
      {IMAGE_MAXIMUM, 1, {5, 3, 9, 7}, {5, 9, 9, 9}},
      {IMAGE_MINIMUM, 100, {5, 3, 9, 7}, {3, 3, 3, 3}},
      {IMAGE_MAXIMUM, -1, {5, 3, 9, 7}, {5, 3, 9, 7}},
      {IMAGE_GAUSSIAN, 0, {0, 0, 255, 0, 0}, {0, 0, 255, 0, 0}},
      {IMAGE_BRIGHTNESS, 10, {250, 0}, {255, 10}},
      {IMAGE_BRIGHTNESS, -20, {10, 30}, {0, 10}},
      {IMAGE_BRIGHTNESS, 1000, {0, 100}, {255, 255}},
      {IMAGE_BRIGHTNESS, -1000, {255, 100}, {0, 0}},
      {IMAGE_CONTRAST, 40, {200, 100}, {255, 73}},
      {IMAGE_CONTRAST, -50, {200, 127}, {163, 127}},
      {IMAGE_CONTRAST, -100, {0, 255}, {127, 127}},
  };
  // Every case gets a fresh desk, so no array or part from one case can leak into the next.
  for (const Case& c : cases) {
    ImageDesk d;
    const double img = ImageDesk::Picture(static_cast<int>(c.in.size()), 1, 1, c.in);
    // The amount goes on pin 1 and the picture on pin 2; pin 0 carries the result's array id.
    const double out = RunOp(d, ARRAYMAXMIN_TYPE, c.mode, 0, {{1, c.amount}, {2, img}});
    EXPECT_EQ(ImageDesk::Channel(out), c.want) << "mode " << c.mode << " amount " << c.amount;
  }
}

// Each Gaussian pass takes a quarter of each neighbour and half the pixel,
// every term truncated on its own, with nothing beyond the line's ends.
TEST(ImageFilter, GaussianPassesTruncateEachTermWithZeroBeyondTheEnds) {
  // Working the rule by hand for {9} over 3 passes, with zeros beyond both ends: 9/2 = 4, then 4/2
  // = 2, then 2/2 = 1. For four 255s, the end pixels get 0 + 127 + 63 = 190 and the inner ones get
  // 63 + 127 + 63 = 253.
  const struct {
    int passes;
    Row in, want;
  } lines[] = {
      {1, {0, 0, 255, 0, 0}, {0, 63, 127, 63, 0}},
      {1, {255, 255, 255, 255}, {190, 253, 253, 190}},
      {2, {255, 255, 255, 255}, {158, 236, 236, 158}},
      {3, {9}, {1}},
      {0, {7, 8}, {7, 8}},
  };
  for (const auto& c : lines) {
    std::vector<uint8_t> in(c.in.begin(), c.in.end()), out(in.size());
    // The raw line function is called directly, with a pass count rather than a part, so only the
    // arithmetic is under test here.
    ImageFilterLineGauss(in.data(), out.data(), static_cast<int>(in.size()), c.passes);
    EXPECT_EQ(Row(out.begin(), out.end()), c.want) << c.passes << " passes";
  }

  // Radius 2 on an 8 x 8 white picture: 252 from two pixels in, 98 in the
  // corners, 146 to 157 along the other border pixels.
  ImageDesk d;
  const double white = ImageDesk::Flat(8, 8, 1, 255);
  // These values follow from two passes along the rows, then two down the columns. The rows become
  // 158, 236, 252, 252, 252, 252, 236, 158. The corner column of 158s then goes to 118 after one
  // pass and 0 + 59 + 39 = 98 after the second.
  const Row edge = {98, 147, 157, 157, 157, 157, 147, 98};
  const Row second = {146, 221, 236, 236, 236, 236, 221, 146};
  const Row inner = {156, 236, 252, 252, 252, 252, 236, 156};
  Row want;
  // The top and bottom row lists mirror each other because the column passes treat both ends of a
  // column alike.
  for (const Row* r : {&edge, &second, &inner, &inner, &inner, &inner, &second, &edge})
    want.insert(want.end(), r->begin(), r->end());
  // The amount on pin 1 is the radius, which for the Gaussian is the number of passes in each
  // direction.
  EXPECT_EQ(ImageDesk::Channel(RunOp(d, ARRAYMAXMIN_TYPE, IMAGE_GAUSSIAN, 0, {{1, 2}, {2, white}})), want);
}

// A real picture through radius 2 and 20, against the passes written
// independently with numpy: rows first, then columns, per channel.
TEST(ImageFilter, GaussianOfAPhotographMatchesThePassesInNumpy) {
  ImageDesk d;
  const std::filesystem::path raw = d.folder.path() / "sunset.rgb";
  // ImageMagick's convert writes the photograph as raw interleaved 8-bit RGB. The test fails at
  // the next line if the command is missing or fails.
  const std::string decode = "convert '" + (vxtest::SourceDir() / "data" / "Sunset.jpg").string() +
                             "' -depth 8 'rgb:" + raw.string() + "'";
  ASSERT_EQ(std::system(decode.c_str()), 0);
  const std::string bytes = d.folder.ReadFile("sunset.rgb");
  const int w = 96, h = 64;
  // The decoded photograph must be exactly 96 x 64 pixels of 3 bytes each; the Python script
  // relies on the same shape.
  ASSERT_EQ(bytes.size(), static_cast<size_t>(w * h * 3));
  Row planes(bytes.size());
  // This converts interleaved bytes into the planar layout that Picture expects. Byte k is channel
  // k % 3 of pixel k / 3. For example, k = 4 lands at w*h + 1: channel 1 of pixel 1.
  for (size_t k = 0; k < bytes.size(); ++k)
    planes[(k % 3) * w * h + k / 3] = static_cast<unsigned char>(bytes[k]);
  const double picture = ImageDesk::Picture(w, h, 3, planes);
  // The script pads each line with a zero at both ends and floor-divides each term on its own,
  // which mirrors the truncation rule. It prints radius 2 and then radius 20, each as channels
  // 0..2 in row-major order. That is the order in which `at` walks below.
  const auto want = vxtest::PythonNumbers(
      "import numpy as np\n"
      "a = np.fromfile('" + raw.string() + "', dtype=np.uint8).reshape(64, 96, 3).astype(np.int64)\n"
      "def blur(v, r, axis):\n"
      "  v = np.moveaxis(v, axis, -1).copy()\n"
      "  for _ in range(r):\n"
      "    p = np.zeros(v.shape[:-1] + (v.shape[-1] + 2,), dtype=np.int64)\n"
      "    p[..., 1:-1] = v\n"
      "    v = p[..., :-2] // 4 + p[..., 1:-1] // 2 + p[..., 2:] // 4\n"
      "  return np.moveaxis(v, -1, axis)\n"
      "for r in (2, 20):\n"
      "  b = blur(blur(a, r, 1), r, 0)\n"
      "  for c in range(3): print(*b[:, :, c].ravel())\n");
  // The count is 2 radii times 3 channels times w*h pixels.
  ASSERT_EQ(want.size(), 2u * 3u * w * h);
  size_t at = 0;
  // Both radii run against the same input picture id on the same desk; each RunOp places a new
  // part.
  for (int r : {2, 20}) {
    const double out = RunOp(d, ARRAYMAXMIN_TYPE, IMAGE_GAUSSIAN, 0, {{1, r}, {2, picture}});
    int changed = 0;
    for (int c = 0; c < 3; ++c) {
      const Row got = ImageDesk::Channel(out, c);
      ASSERT_EQ(got.size(), static_cast<size_t>(w * h));
      for (size_t k = 0; k < got.size(); ++k, ++at) {
        ASSERT_EQ(got[k], want[at]) << "radius " << r << " channel " << c << " pixel " << k;
        // Counting the pixels that differ from the input keeps an unchanged copy of the input from
        // passing as a match.
        changed += got[k] != planes[static_cast<size_t>(c) * w * h + k];
      }
    }
    EXPECT_GT(changed, w * h * 3 / 2) << "radius " << r;
  }
}

TEST(ImageFilter, MinimumAndMaximumMatchScipy) {
  ImageDesk d;
  Row cells;
  // The fill value is a fixed formula, so the pixel values repeat on every run without a random
  // seed.
  for (int k = 0; k < 13 * 9 * 2; ++k) cells.push_back((k * 97 + 31) % 256);
  const double img = ImageDesk::Picture(13, 9, 2, cells);
  std::ostringstream list;
  for (int v : cells) list << v << ',';
  // scipy's filters with the edge repeated see the same window values as a
  // window cut at the border.
  const auto want = vxtest::PythonNumbers(
      "import numpy as np, scipy.ndimage as nd\n"
      "a = np.array([" + list.str() + "]).reshape(2, 9, 13)\n"
      "for f in (nd.minimum_filter, nd.maximum_filter):\n"
      "  for r in (1, 2, 5):\n"
      "    for c in a: print(*f(c, size=2 * r + 1, mode='nearest').ravel())\n");
  // The count covers 2 filters times 3 radii over both channels of the 13 x 9 picture.
  ASSERT_EQ(want.size(), 6u * 13u * 9u * 2u);
  size_t at = 0;
  for (int mode : {IMAGE_MINIMUM, IMAGE_MAXIMUM}) {
    for (int r : {1, 2, 5}) {
      // A fresh part is placed for every mode and radius pair, so no part's mode or radius carries
      // into the next run.
      Op op(d, ARRAYMAXMIN_TYPE, mode, 0, {{1, r}, {2, img}});
      const double out = op.Run();
      Row got = ImageDesk::Channel(out, 0);
      const Row alpha = ImageDesk::Channel(out, 1);
      // Channel 1 is appended after channel 0 to match the script, which prints each channel of
      // `a` in turn.
      got.insert(got.end(), alpha.begin(), alpha.end());
      for (size_t k = 0; k < got.size(); ++k, ++at) ASSERT_EQ(got[k], want[at]) << mode << " r " << r << " at " << k;
    }
  }
}

TEST(ImageFilter, FastLinesMatchTheNaiveForms) {
  uint8_t in[40], fast[40], slow[40];
  for (int k = 0; k < 40; ++k) in[k] = static_cast<uint8_t>((k * 53 + 7) % 251);
  // The radii include 0 and values at or past the line length. The naive forms get the radius
  // clamped to n, so any radius past the line must act like the whole line.
  for (int n : {1, 2, 7, 40})
    for (int r : {0, 1, 3, 15, 39, 1000}) {
      ImageFilterLineMin(in, fast, n, r);
      ImageFilterLineMinNaive(in, slow, n, std::min(r, n));
      EXPECT_EQ(Row(fast, fast + n), Row(slow, slow + n)) << n << " " << r;
      ImageFilterLineMax(in, fast, n, r);
      ImageFilterLineMaxNaive(in, slow, n, std::min(r, n));
      EXPECT_EQ(Row(fast, fast + n), Row(slow, slow + n)) << n << " " << r;
    }
}

// Whole planes: the row-wise column pass against the naive column-by-column
// scans, for radii past either side and planes of one row or one column.
TEST(ImageFilter, FastPlanesMatchTheNaiveForm) {
  // The shapes include a single pixel, a single column and a single row, and the radii run past
  // both the width and the height. The trailing true asks ImageFilterPlane for the naive column
  // scan used as the reference.
  for (auto [w, h] : {std::pair{1, 1}, {1, 9}, {17, 1}, {23, 11}, {8, 31}, {45, 35}})
    for (int r : {0, 1, 2, 5, 10, 40})
      for (int mode : {IMAGE_MINIMUM, IMAGE_MAXIMUM}) {
        std::vector<uint8_t> in(static_cast<size_t>(w) * h), fast(in.size()), slow(in.size());
        // The fill formula is taken mod 253, so the inputs stay inside a byte.
        for (size_t k = 0; k < in.size(); ++k) in[k] = static_cast<uint8_t>((k * 89 + 13) % 253);
        ImageFilterPlane(in.data(), fast.data(), w, h, mode, r);
        ImageFilterPlane(in.data(), slow.data(), w, h, mode, r, true);
        EXPECT_EQ(fast, slow) << w << "x" << h << " r " << r << " mode " << mode;
      }
}

TEST(ImageFilter, MapsAndRefusals) {
  ImageDesk d;
  const double img = ImageDesk::Flat(4, 4, 1, 100);
  // A 2 x 1 map: left half +10, right half -30, every row alike.
  const double map = ImageDesk::Make({2}, {{10, -30}});
  Row want;
  for (int y = 0; y < 4; ++y) want.insert(want.end(), {110, 110, 70, 70});
  EXPECT_EQ(ImageDesk::Channel(RunOp(d, ARRAYMAXMIN_TYPE, IMAGE_BRIGHTNESS, 0, {{1, map}, {2, img}})), want);
  // A map of three dimensions, an image of another type: no output.
  const int32_t s3[3] = {2, 2, 2};
  // The map uses code "D" and three dimensions. The refusal message must mention the map, as
  // checked two lines down.
  const int t3 = ArrayNew(1, 3, s3, "D");
  const double map3 = ArrayRecordAt(t3).id;
  EXPECT_EQ(RunOp(d, ARRAYMAXMIN_TYPE, IMAGE_CONTRAST, 0, {{1, map3}, {2, img}}), NOVALUE);
  EXPECT_NE(ImageOpLastRefusal().find("map"), std::string::npos);
  // The code 'S' makes an array of shorts rather than bytes, which the filter refuses.
  const double shorts = ImageDesk::Picture(2, 2, 1, {1, 2, 3, 4}, 'S');
  EXPECT_EQ(RunOp(d, ARRAYMAXMIN_TYPE, IMAGE_MINIMUM, 0, {{1, 1}, {2, shorts}}), NOVALUE);
}

TEST(ImageInvert, LevelsAndTurns) {
  // 3 x 2: row 0 = 1 2 3, row 1 = 4 5 6.
  const Row in = {1, 2, 3, 4, 5, 6};
  struct Case {
    int mode;
    std::vector<int32_t> sizes;
    Row want;
  } cases[] = {
      {0, {3, 2}, {254, 253, 252, 251, 250, 249}},
      {2, {3, 2}, {3, 2, 1, 6, 5, 4}},
      {3, {3, 2}, {4, 5, 6, 1, 2, 3}},
      {4, {2, 3}, {4, 1, 5, 2, 6, 3}},
      {5, {3, 2}, {6, 5, 4, 3, 2, 1}},
      {6, {2, 3}, {3, 6, 2, 5, 1, 4}},
      // Stretched over the full range (rounded), not by a whole factor.
      {1, {3, 2}, {0, 51, 102, 153, 204, 255}},
  };
  for (const Case& c : cases) {
    ImageDesk d;
    // The Invert part takes its picture on pin 0 and gives its output on pin 1.
    const double out = RunOp(d, IMAGEINVERT_TYPE, c.mode, 1, {{0, ImageDesk::Picture(3, 2, 1, in)}});
    EXPECT_EQ(ImageDesk::Sizes(out), c.sizes) << c.mode;
    EXPECT_EQ(ImageDesk::Channel(out), c.want) << c.mode;
  }
}

TEST(ImageInvert, AutoLevelsLeavesAlphaAndFlatPictures) {
  ImageDesk d;
  // Grey 10 and 200, alpha 7 and 9.
  const double out = RunOp(d, IMAGEINVERT_TYPE, 1, 1, {{0, ImageDesk::Picture(2, 1, 2, {10, 200, 7, 9})}});
  EXPECT_EQ(ImageDesk::Channel(out, 0), (Row{0, 255}));
  EXPECT_EQ(ImageDesk::Channel(out, 1), (Row{7, 9}));
  ImageDesk e;
  // A flat picture has no range to stretch; every channel is expected to come out as 128.
  const double flat = RunOp(e, IMAGEINVERT_TYPE, 1, 1, {{0, ImageDesk::Flat(2, 2, 3, 77)}});
  EXPECT_EQ(ImageDesk::Channel(flat, 2), (Row{128, 128, 128, 128}));
}

TEST(ImageDifference, ValuesLimitsAndRefusals) {
  ImageDesk d;
  const double a = ImageDesk::Picture(2, 2, 1, {0, 100, 200, 255});
  const double neg = ImageDesk::Picture(2, 2, 1, {255, 155, 55, 0});
  // A picture against itself gives zero difference everywhere.
  EXPECT_EQ(ImageDesk::Channel(RunOp(d, IMAGEDIFFERENCE_TYPE, 0, 0, {{1, a}, {2, a}})), (Row{0, 0, 0, 0}));
  Op op(d, IMAGEDIFFERENCE_TYPE, 0, 0, {{1, a}, {2, neg}});
  // The values are absolute differences: |0-255| = 255, |100-155| = 55, |200-55| = 145 and |255-0|
  // = 255.
  EXPECT_EQ(ImageDesk::Channel(op.Run()), (Row{255, 55, 145, 255}));
  // setting and setting2 then clamp the differences to 60..200, so 255 becomes 200 and 55 becomes
  // 60. The same part runs again with the same inputs.
  d[op.i].setting = 60;
  d[op.i].setting2 = 200;
  EXPECT_EQ(ImageDesk::Channel(op.Run()), (Row{200, 60, 145, 200}));
  const double colour = ImageDesk::Flat(2, 2, 3, 5);
  const double shorts = ImageDesk::Picture(2, 2, 1, {1, 2, 3, 4}, 'S');
  const double wider = ImageDesk::Flat(3, 2, 1, 5);
  // Each of these is refused: a different channel count, a short element type and a different
  // width.
  for (double other : {colour, shorts, wider})
    EXPECT_EQ(RunOp(d, IMAGEDIFFERENCE_TYPE, 0, 0, {{1, a}, {2, other}}), NOVALUE);
}

TEST(ImageSilhouette, SidesHitsAndLongLines) {
  ImageDesk d;
  // 16 x 20 white with a black square at columns 5..9, rows 10..13.
  Row cells(16 * 20, 255);
  for (int y = 10; y <= 13; ++y)
    for (int x = 5; x <= 9; ++x) cells[static_cast<size_t>(y * 16 + x)] = 0;
  const double img = ImageDesk::Picture(16, 20, 1, cells);
  // The picture goes on pin 0 and the threshold on pin 1; pin 2 gives one count per column or row.
  // Mode 0 counts rows from the top until the first pixel below the threshold. The square starts
  // at row 10, so columns 5..9 give 10.
  const Row top = ImageDesk::Channel(RunOp(d, IMAGESILHOUETTE_TYPE, 0, 2, {{0, img}, {1, 128}}));
  Row want(16, 20);  // no hit: the whole height
  for (int x = 5; x <= 9; ++x) want[static_cast<size_t>(x)] = 10;
  EXPECT_EQ(top, want);
  const Row right = ImageDesk::Channel(RunOp(d, IMAGESILHOUETTE_TYPE, 1, 2, {{0, img}, {1, 128}}));
  EXPECT_EQ(right.size(), 20u);
  // Mode 1 counts from the right. Row 10 passes the 6 white columns 15..10 before reaching column
  // 9, and row 0 has no hit, so it gives the width, 16.
  EXPECT_EQ(right[10], 6);
  EXPECT_EQ(right[0], 16);
  // White from the bottom: the first pixel is a hit, counted 0.
  const Row bottomWhite = ImageDesk::Channel(RunOp(d, IMAGESILHOUETTE_TYPE, 6, 2, {{0, img}, {1, 128}}));
  EXPECT_EQ(bottomWhite, Row(16, 0));
  // Equal to the threshold is no hit.
  EXPECT_EQ(ImageDesk::Channel(RunOp(d, IMAGESILHOUETTE_TYPE, 0, 2, {{0, img}, {1, 0}}))[5], 20);
  // A wide picture from the left: 300, not its low byte.
  Row wide(301, 255);
  wide[300] = 0;
  const double line = ImageDesk::Picture(301, 1, 1, wide);
  // Mode 3 counts from the left. The count of 300 needs more than a byte, and the test expects it
  // whole.
  EXPECT_EQ(ImageDesk::Channel(RunOp(d, IMAGESILHOUETTE_TYPE, 3, 2, {{0, line}, {1, 128}})), (Row{300}));
}

TEST(ImageOffset, WorkedRowsInEveryEdgeProcess) {
  const Row in = {10, 20, 30, 40, 50};
  struct Case {
    int dx;
    Row copy, fill, wrap;
  } cases[] = {
      {2, {10, 20, 10, 20, 30}, {10, 10, 10, 20, 30}, {40, 50, 10, 20, 30}},
      {-1, {20, 30, 40, 50, 50}, {20, 30, 40, 50, 50}, {20, 30, 40, 50, 10}},
      {7, {10, 20, 30, 40, 50}, {10, 10, 10, 10, 10}, {10, 20, 30, 40, 50}},
      {0, {10, 20, 30, 40, 50}, {10, 20, 30, 40, 50}, {10, 20, 30, 40, 50}},
  };
  for (const Case& c : cases) {
    const Row* want[3] = {&c.copy, &c.fill, &c.wrap};
    for (int edge = 0; edge < 3; ++edge) {
      ImageDesk d;
      // The X offset goes on pin 0 and the picture on pin 2; the result comes out on pin 3.
      const double img = ImageDesk::Picture(5, 1, 1, in);
      EXPECT_EQ(ImageDesk::Channel(RunOp(d, IMAGEOFFSET_TYPE, edge, 3, {{0, c.dx}, {2, img}})), *want[edge])
          << "dx " << c.dx << " edge " << edge;
    }
  }
}

TEST(ImageOffset, MapsAndUnconnectedOffsets) {
  ImageDesk d;
  const double img = ImageDesk::Picture(5, 1, 1, {10, 20, 30, 40, 50});
  // A one-element array on pin 0 supplies the offset instead of a plain number.
  const double one = ImageDesk::Make({1}, {{2}});
  EXPECT_EQ(ImageDesk::Channel(RunOp(d, IMAGEOFFSET_TYPE, 2, 3, {{0, one}, {2, img}})), (Row{10, 10, 10, 20, 30}));
  // Nothing on X and Y: a copy, types kept.
  const double shorts = ImageDesk::Picture(2, 2, 2, {1, -2, 300, 4, 5, 6, 7, 8}, 'S');
  const double out = RunOp(d, IMAGEOFFSET_TYPE, 1, 3, {{2, shorts}});
  EXPECT_EQ(ImageDesk::Channel(out, 0), (Row{1, -2, 300, 4}));
  EXPECT_EQ(ImageDesk::Channel(out, 1), (Row{5, 6, 7, 8}));
}

double Matrix(std::initializer_list<double> rows) {
  // The nine values fill a single parameter of a 3 x 3 array in the order given.
  return ImageDesk::Make({3, 3}, {std::vector<double>(rows)});
}

TEST(ImageTwoDProject, IdentityTranslationScaleAndSingular) {
  ImageDesk d;
  Row cells;
  for (int k = 0; k < 16; ++k) cells.push_back(k + 1);
  const double img = ImageDesk::Picture(4, 4, 1, cells);
  // The picture goes on pin 1 and the matrix on pin 2; the output is on pin 0.
  auto project = [&](double m) { return RunOp(d, TWODIMAGEPROJ_TYPE, 0, 0, {{1, img}, {2, m}}); };
  EXPECT_EQ(ImageDesk::Channel(project(Matrix({1, 0, 0, 0, 1, 0, 0, 0, 1}))), cells);
  // The matrix moves the picture by +1 in x and +2 in y. Output (x, y) reads source (x-1, y-2), so
  // row 2 reads 0, 1, 2, 3, and cells mapped from outside the source come out 0.
  EXPECT_EQ(ImageDesk::Channel(project(Matrix({1, 0, 1, 0, 1, 2, 0, 0, 1}))),
            (Row{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0, 5, 6, 7}));
  // Scale 2 about the centre (2, 2): each source pixel covers 2 x 2.
  EXPECT_EQ(ImageDesk::Channel(project(Matrix({2, 0, 0, 0, 2, 0, 0, 0, 1}))),
            (Row{6, 6, 7, 7, 6, 6, 7, 7, 10, 10, 11, 11, 10, 10, 11, 11}));
  // The middle row of zeros makes the matrix singular, so the part gives no output.
  EXPECT_EQ(project(Matrix({1, 0, 0, 0, 0, 0, 0, 0, 1})), NOVALUE);
}

TEST(ImageMixer, WorkedValuesPerMode) {
  struct Case {
    int mode;
    Row a, b;
    int want;
  } cases[] = {{0, {200}, {100}, 150}, {1, {200}, {100}, 255}, {2, {200}, {100}, 45}, {3, {200}, {100}, 200},
               {4, {200}, {100}, 200}, {3, {0}, {100}, 100},   {4, {255}, {100}, 100}, {0, {255}, {0}, 127}};
  for (const Case& c : cases) {
    ImageDesk d;
    // The input count setting is stored before RunOp places the mixer, which here is meant to have
    // two image inputs.
    SettingsSetInt("IMAGEMIXER_INPUTS", 2);
    const double out = RunOp(d, IMAGEMIXER_TYPE, c.mode, 0,
                             {{1, ImageDesk::Picture(1, 1, 1, c.a)}, {2, ImageDesk::Picture(1, 1, 1, c.b)}});
    EXPECT_EQ(ImageDesk::Channel(out), (Row{c.want})) << c.mode;
  }
}

TEST(ImageMixer, ColourAlphaAndRefusals) {
  ImageDesk d;
  const int i = d.Place(IMAGEMIXER_TYPE);
  // Three inputs on pins 1..3 plus output pin 0 make four terminals; both counts are set by hand.
  d[i].inputCount = 3;
  d[i].terminalCount = 4;
  d.Wire(i, 1, d.AddSource(ImageDesk::Picture(1, 1, 1, {255})));
  d.Wire(i, 2, d.AddSource(ImageDesk::Picture(1, 1, 1, {255})));
  d.Wire(i, 3, d.AddSource(ImageDesk::Picture(1, 1, 3, {100, 50, 0})));
  d[i].choice = 2;  // sum from white
  d.Run(i);
  EXPECT_EQ(ImageDesk::Channels(d[i].term[0].value), 3);
  // One colour input is enough to make the output three channels; its green value, 50, comes
  // through unchanged.
  EXPECT_EQ(ImageDesk::Channel(d[i].term[0].value, 1), (Row{50}));
  // An input with alpha adds an alpha channel: the mean of the alphas.
  d.Set(i, 3, ImageDesk::Picture(1, 1, 2, {200, 51}));
  d[i].choice = 0;
  d.Run(i);
  EXPECT_EQ(ImageDesk::Channels(d[i].term[0].value), 2);
  // The alpha-bearing grey is weighted by its alpha before averaging (200 * 51 / 255 = 40), so
  // (255 + 255 + 40) / 3 = 183. Inputs without alpha count as 255 in the alpha mean.
  EXPECT_EQ(ImageDesk::Channel(d[i].term[0].value, 0), (Row{(255 + 255 + 200 * 51 / 255) / 3}));
  EXPECT_EQ(ImageDesk::Channel(d[i].term[0].value, 1), (Row{(255 + 255 + 51) / 3}));
  // A picture of a different size is refused, and so is a missing input after Unset.
  d.Set(i, 3, ImageDesk::Flat(2, 1, 1, 0));
  d.Run(i);
  EXPECT_EQ(d[i].term[0].value, NOVALUE);
  d.Unset(i, 2);
  d.Set(i, 3, ImageDesk::Flat(1, 1, 1, 0));
  d.Run(i);
  EXPECT_EQ(d[i].term[0].value, NOVALUE);
}

TEST(ImageFader, WeightsTruncatedApart) {
  struct Case {
    int control;
    int white, black;
    int want;
  } cases[] = {{0, 200, 30, 30}, {255, 200, 30, 200}, {128, 255, 255, 254}, {127, 255, 255, 254}};
  for (const Case& c : cases) {
    ImageDesk d;
    const double out = RunOp(d, IMAGEFADER_TYPE, 0, 0,
                             {{1, ImageDesk::Picture(1, 1, 1, {c.white})},
                              {2, ImageDesk::Picture(1, 1, 1, {c.black})},
                              {3, ImageDesk::Picture(1, 1, 1, {c.control})}});
    EXPECT_EQ(ImageDesk::Channel(out), (Row{c.want})) << c.control;
  }
  ImageDesk d;
  const double out = RunOp(d, IMAGEFADER_TYPE, 0, 0,
                           {{1, ImageDesk::Flat(1, 1, 1, 90)}, {2, ImageDesk::Flat(1, 1, 1, 90)},
                            {3, ImageDesk::Picture(1, 1, 4, {255, 255, 255, 128})}});
  EXPECT_EQ(ImageDesk::Channels(out), 4);
  EXPECT_EQ(ImageDesk::Channel(out, 0), ImageDesk::Channel(out, 2));
  EXPECT_EQ(ImageDesk::Channel(out, 3), (Row{254}));
}

TEST(ImageThreshold, LevelsDiffusionAndMaps) {
  ImageDesk d;
  // With no level on pin 1, only pixels above 0 turn white.
  EXPECT_EQ(ImageDesk::Channel(RunOp(d, IMAGETHRESHOLD_TYPE, 0, 0, {{2, ImageDesk::Picture(3, 1, 1, {0, 1, 255})}})),
            (Row{0, 255, 255}));
  EXPECT_EQ(ImageDesk::Channel(RunOp(d, IMAGETHRESHOLD_TYPE, 0, 0,
                                     {{1, 300}, {2, ImageDesk::Picture(2, 1, 1, {255, 254})}})),
            (Row{0, 0}));
  // For a colour picture, the pixel with 101 in one channel crosses the level of 100, while the
  // all-100 pixel does not.
  EXPECT_EQ(ImageDesk::Channel(RunOp(d, IMAGETHRESHOLD_TYPE, 0, 0,
                                     {{1, 100}, {2, ImageDesk::Picture(2, 1, 3, {100, 100, 100, 100, 100, 101})}})),
            (Row{0, 255}));
  // Mode 1 diffuses the error, so a flat 100 against 128 gives the fixed mixed pattern shown
  // instead of all black.
  EXPECT_EQ(ImageDesk::Channel(RunOp(d, IMAGETHRESHOLD_TYPE, 1, 0, {{1, 128}, {2, ImageDesk::Flat(12, 1, 1, 100)}})),
            (Row{0, 255, 0, 255, 0, 255, 0, 0, 255, 0, 255, 0}));
  // The two-element map spreads over the width: columns 0..1 test 100 against 50 and turn white,
  // while columns 2..3 test it against 150 and turn black.
  const double map = ImageDesk::Make({2}, {{50, 150}});
  EXPECT_EQ(ImageDesk::Channel(RunOp(d, IMAGETHRESHOLD_TYPE, 0, 0, {{1, map}, {2, ImageDesk::Flat(4, 1, 1, 100)}})),
            (Row{255, 255, 0, 0}));
  // A picture with two channels is refused.
  EXPECT_EQ(RunOp(d, IMAGETHRESHOLD_TYPE, 0, 0, {{2, ImageDesk::Flat(2, 1, 2, 100)}}), NOVALUE);
}

TEST(ImageTransition, EdgesOfProgressInEveryPattern) {
  for (int pattern = 0; pattern < 26; ++pattern) {
    ImageDesk d;
    // Progress past 1 must give the whole second picture and progress below 0 the whole first, for
    // all 26 patterns and two picture sizes.
    const double a = ImageDesk::Flat(300, 200, 1, 10), b = ImageDesk::Flat(300, 200, 1, 200);
    EXPECT_EQ(ImageDesk::Channel(RunOp(d, IMAGETRANSITION_TYPE, pattern, 0, {{1, 1.01}, {2, a}, {3, b}})),
              Row(60000, 200))
        << pattern;
    const double c = ImageDesk::Flat(100, 100, 1, 10), e = ImageDesk::Flat(100, 100, 1, 200);
    EXPECT_EQ(ImageDesk::Channel(RunOp(d, IMAGETRANSITION_TYPE, pattern, 0, {{1, -0.01}, {2, c}, {3, e}})),
              Row(10000, 10))
        << pattern;
  }
  ImageDesk d;
  const double w1 = ImageDesk::Flat(2, 2, 1, 255);
  // Two white inputs at half progress give 254, not 255.
  EXPECT_EQ(ImageDesk::Channel(RunOp(d, IMAGETRANSITION_TYPE, 0, 0, {{1, 0.5}, {2, w1}, {3, w1}})), Row(4, 254));
  // A growing circle at half way: the second picture inside radius 50.
  const double a = ImageDesk::Flat(100, 100, 1, 0), b = ImageDesk::Flat(100, 100, 3, 9);
  // Pattern 17 at progress 0.5 on 100 x 100 shows b within 50 pixels of the centre. The output
  // takes b's three channels.
  const double out = RunOp(d, IMAGETRANSITION_TYPE, 17, 0, {{1, 0.5}, {2, a}, {3, b}});
  EXPECT_EQ(ImageDesk::Channels(out), 3);
  const Row g = ImageDesk::Channel(out, 1);
  for (int y = 0; y < 100; y += 7)
    for (int x = 0; x < 100; x += 3) {
      // This uses a strict less-than on the squared distance, so a pixel exactly 50 pixels from
      // the centre shows the first picture. The loop samples every 7th row and every 3rd column.
      const bool inside = (x - 50) * (x - 50) + (y - 50) * (y - 50) < 2500;
      ASSERT_EQ(g[static_cast<size_t>(y * 100 + x)], inside ? 9 : 0) << x << "," << y;
    }
}

// A sweep starts on the line from the centre toward its named side: that
// line turns to the second picture last, and the centre half way.
TEST(ImageTransition, RadarSweepsTurnTheirStartingLineLast) {
  struct Case { int pattern, stepX, stepY; };
  const Case cases[] = {{9, 0, -1}, {10, 0, -1}, {11, 0, 1},  {12, 0, 1},
                        {13, 1, 0}, {14, 1, 0},  {15, -1, 0}, {16, -1, 0}};
  for (const Case& c : cases) {
    for (double progress : {0.4, 0.6, 0.95}) {
      ImageDesk d;
      const double a = ImageDesk::Flat(9, 9, 1, 10), b = ImageDesk::Flat(9, 9, 1, 200);
      const Row g = ImageDesk::Channel(RunOp(d, IMAGETRANSITION_TYPE, c.pattern, 0, {{1, progress}, {2, a}, {3, b}}));
      ASSERT_EQ(g.size(), 81u);
      // Pixel (4, 4) is the centre of the 9 x 9 picture; it turns to b only from half progress on.
      EXPECT_EQ(g[4 * 9 + 4], progress < 0.5 ? 10 : 200) << c.pattern << " centre at " << progress;
      // The four pixels from the centre along the starting side must still show a, even at 0.95.
      for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(g[static_cast<size_t>((4 + k * c.stepY) * 9 + 4 + k * c.stepX)], 10)
            << c.pattern << " starting line at " << progress;
    }
  }
}

}  // namespace

namespace {

// Frames of a few patterns at 0, 50 and 100 %, black to white, as pictures.
TEST(ImageTransition, FramesGolden) {
  for (int pattern : {3, 9, 17, 22}) {
    for (int percent : {0, 50, 100}) {
      ImageDesk d;
      const double a = ImageDesk::Flat(64, 48, 1, 0), b = ImageDesk::Flat(64, 48, 3, 255);
      const double out = RunOp(d, IMAGETRANSITION_TYPE, pattern, 0, {{1, percent / 100.0}, {2, a}, {3, b}});
      XVT_IMAGE img = nullptr;
      // The output array must turn into an image before it can be compared with its golden file.
      ASSERT_TRUE(ArrayToImage(out, &img));
      std::string why;
      const std::string name = "transition_" + std::to_string(pattern) + "_" + std::to_string(percent);
      // The compared area is the whole 64 x 48 frame.
      EXPECT_TRUE(vxtest::MatchesGolden(img, RCT{0, 0, 48, 64}, "tests/parts/image/golden", name, &why)) << why;
      xvt_image_destroy(img);
    }
  }
}

}  // namespace
