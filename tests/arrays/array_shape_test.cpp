/*
 * Checks the id-based queries on arrays: counts, sizes and type codes, parameter and dimension
 * labels parsed from tab-separated text, axis labels, cell text for a lister, a colour derived
 * from the checksum, and copying one parameter into doubles. Each test starts from a reset list
 * reinitialised with its two start-up arrays, so the first new array sits at index 2. A second
 * suite checks that initialisation lets the support library see arrays through its hook functions.
 */
#include "arrays/array_shape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "support/core_hooks.h"
#include "support/value_colors.h"
#include "toolkit/xvt_test.h"

namespace {

class ArrayShapeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ArrayListResetForTests();
    ASSERT_TRUE(ArrayListInit());
    xvt_test_clear_messages();
  }
  // Makes an array with one parameter per type code and one dimension per size, and returns its id
  // rather than its index.
  static double Make(std::vector<int32_t> sizes, const char* codes) {
    const int t = ArrayNew(static_cast<int>(std::strlen(codes)), static_cast<int>(sizes.size()),
                           sizes.data(), codes);
    return ArrayRecordAt(t).id;
  }
  // Reads into a 32-byte buffer; the tests below show labels are kept to at most 19 characters.
  static std::string ParamLabel(double id, int p) {
    char buf[32];
    ArrayGetParameterLabel(id, p, buf, sizeof buf);
    return buf;
  }
  static std::string DimLabel(double id, int d) {
    char buf[32];
    ArrayGetDimensionLabel(id, d, buf, sizeof buf);
    return buf;
  }
};

TEST_F(ArrayShapeTest, CountsSizesAndCodesById) {
  const double id = Make({7, 2}, "DsL");
  EXPECT_EQ(ArrayElementCount(id), 14);
  EXPECT_EQ(ArrayParameterCount(id), 3);
  EXPECT_EQ(ArrayTypeCode(id, 1), 's');
  // Id 1.0 is not an array and parameter 3 is past the last one; both give type code 0.
  EXPECT_EQ(ArrayTypeCode(1.0, 0), 0);
  EXPECT_EQ(ArrayTypeCode(id, 3), 0);
  EXPECT_EQ(ArrayIndexOf(id), 2);
  EXPECT_EQ(ArrayIndexOf(1.0), -1);
  uint16_t np = 0, nd = 0;
  uint32_t sizes[1] = {0};
  char codes[2] = {0, 0};
  // Outputs are filled only up to the given capacities: one size and two codes here.
  ASSERT_TRUE(ArrayGetShapeAndTypes(id, &np, &nd, sizes, 1, codes, 2));
  EXPECT_EQ(np, 3);
  EXPECT_EQ(nd, 2);
  EXPECT_EQ(sizes[0], 7u);
  EXPECT_EQ(codes[1], 's');
  uint32_t s0 = 9, s1 = 9, s2 = 9;
  // Sizes past a 1-D array's only dimension are set to zero, not left as 9.
  ASSERT_TRUE(ArrayGetShape3(Make({7}, "D"), &np, &nd, &s0, &s1, &s2));
  EXPECT_EQ(s0, 7u);
  EXPECT_EQ(s1, 0u);
  EXPECT_EQ(s2, 0u);
  uint16_t counter = 0;
  // A new array starts with change count 1.
  ASSERT_TRUE(ArrayGetChangeCount(id, &counter));
  EXPECT_EQ(counter, 1);
  EXPECT_FALSE(ArrayGetChangeCount(2.0, &counter));
}

TEST_F(ArrayShapeTest, ParameterLabelsFromALabelString) {
  const double id = Make({2}, "DDD");
  struct Case {
    const char* text;
    std::vector<std::string> labels;
  };
  // A leading tab is skipped, missing fields leave empty labels, long labels are cut to 19
  // characters, an empty field between tabs stays empty, and fields past the parameter count are
  // dropped.
  const Case cases[] = {
      {"\tX\tY\tZ", {"X", "Y", "Z"}},
      {"X\tY", {"X", "Y", ""}},
      {"ABCDEFGHIJKLMNOPQRSTUVWXY", {"ABCDEFGHIJKLMNOPQRS", "", ""}},
      {"", {"", "", ""}},
      {"a\t\tc\td\te", {"a", "", "c"}},
  };
  for (const Case& c : cases) {
    // Each call replaces every label, so earlier cases leave nothing behind.
    ASSERT_TRUE(ArraySetParameterLabels(id, c.text));
    for (int p = 0; p < 3; ++p) EXPECT_EQ(ParamLabel(id, p), c.labels[p]) << c.text;
  }
  EXPECT_FALSE(ArraySetParameterLabels(3.0, "X"));
}

TEST_F(ArrayShapeTest, SetLabelsSplitsAfterTheParameters) {
  const double id = Make({2, 2}, "DD");
  // Fields fill the parameter labels first and the rest fill the dimension labels.
  ASSERT_TRUE(ArraySetLabels(id, "A\tB\tC\tD"));
  EXPECT_EQ(ParamLabel(id, 0), "A");
  EXPECT_EQ(ParamLabel(id, 1), "B");
  EXPECT_EQ(DimLabel(id, 0), "C");
  EXPECT_EQ(DimLabel(id, 1), "D");
  // With this variant the fourth field lands on dimension 0 and dimension 1 is cleared, while
  // parameter labels still read A and B.
  ASSERT_TRUE(ArraySetLabels3(id, "A\tB\tC\tD"));
  EXPECT_EQ(ParamLabel(id, 1), "B");
  EXPECT_EQ(DimLabel(id, 0), "D");
  EXPECT_EQ(DimLabel(id, 1), "");
  // Fewer fields than labels clear the rest, dimension labels included.
  ASSERT_TRUE(ArraySetLabels(id, "P"));
  EXPECT_EQ(ParamLabel(id, 0), "P");
  EXPECT_EQ(DimLabel(id, 0), "");
  const std::string longText(3000, 'q');
  // 3000 characters are accepted and each label is cut to 19.
  EXPECT_TRUE(ArraySetLabels(id, longText.c_str()));
  EXPECT_EQ(ParamLabel(id, 0), std::string(19, 'q'));
}

TEST_F(ArrayShapeTest, AxisLabels) {
  const double id = Make({2, 2}, "D");
  ArraySetDimensionLabels(id, "rows\tcols");
  char buf[32] = "junk";
  // Axis 4 reads the second dimension label.
  EXPECT_TRUE(ArrayGetAxisLabel(id, 4, buf, sizeof buf));
  EXPECT_STREQ(buf, "cols");
  // On failure the buffer is set to the empty string.
  EXPECT_FALSE(ArrayGetAxisLabel(id, 2, buf, sizeof buf));
  EXPECT_STREQ(buf, "");
  EXPECT_FALSE(ArrayGetAxisLabel(id, 0, buf, sizeof buf));  // empty label
}

TEST_F(ArrayShapeTest, ListerFormatByType) {
  // One parameter of each code, so every formatter is reached.
  const double id = Make({2}, "DDcCLFt");
  const int t = ArrayIndexOf(id);
  ArraySetValue(t, 0, 0, NOVALUE);
  ArraySetValue(t, 0, 1, 0.1);
  ArraySetValue(t, 0, 2, 200);
  ArraySetValue(t, 0, 3, 200);
  ArraySetValue(t, 0, 4, NOVALUE);
  ArraySetValue(t, 1, 4, -17);
  ArraySetValue(t, 0, 5, 2.5);
  std::strcpy(ArrayTextCell(t, 0, 6), "a text of thirty characters!!");
  struct Case {
    int element, param;
    const char* text;
  };
  // NOVALUE shows as "--"; 200 prints as 200 in a 'c' cell but as -56 (200 - 256) in a 'C' cell.
  const Case cases[] = {
      {0, 0, "--"}, {0, 1, "0.1"}, {0, 2, "200"}, {0, 3, "-56"},
      {0, 4, "--"}, {1, 4, "-17"}, {0, 5, "2.5"}, {0, 6, "a text of thirty characters!!"},
  };
  for (const Case& c : cases) {
    char buf[40];
    const int idx[1] = {c.element};
    EXPECT_TRUE(ArrayListerFormat(id, idx, 0, c.param, buf, sizeof buf));
    EXPECT_STREQ(buf, c.text);
  }
  char small[5];
  const int idx[1] = {0};
  // Text is cut to fit a 5-byte buffer: four characters and the terminator.
  EXPECT_TRUE(ArrayListerFormat(id, idx, 0, 6, small, sizeof small));
  EXPECT_STREQ(small, "a te");
  const int out[1] = {2};
  // Element 2 is past the two elements: false, with "--" written.
  EXPECT_FALSE(ArrayListerFormat(id, out, 0, 1, small, sizeof small));
  EXPECT_STREQ(small, "--");
  // A 2-byte buffer is refused for this cell.
  EXPECT_FALSE(ArrayListerFormat(id, idx, 0, 1, small, 2));
  // None of these out-of-range reads posts a message.
  EXPECT_TRUE(xvt_test_messages().empty());
}

TEST_F(ArrayShapeTest, ColourFollowsTheChecksum) {
  // A non-array gets a fixed grey; only the low 24 bits are compared.
  const COLOR grey = ArrayColor(4.0);
  EXPECT_EQ(grey & 0xFFFFFFu, 0x6B6B6Bu);  // (107, 107, 107)
  // The start-up array at index 0 gets that same grey.
  EXPECT_EQ(ArrayColor(-999000000.0), grey);
  uint32_t colour = 0;
  EXPECT_FALSE(ArrayColorIfArray(4.0, &colour));
  const double id = Make({4}, "D");
  ArraySetValue(ArrayIndexOf(id), 0, 0, 1.0);
  // The colour follows the stored checksum, so the change is recorded before asking.
  ArrayChangedById(id);
  ASSERT_TRUE(ArrayColorIfArray(id, &colour));
  EXPECT_EQ(colour, ClampColorBrightness(ArrayChecksumOf(id)));
}

TEST_F(ArrayShapeTest, ParameterToDoubles) {
  const double id = Make({3}, "LD");
  const int t = ArrayIndexOf(id);
  ArraySetValue(t, 0, 0, 4);
  // NOVALUE stored in a long parameter reads back as NOVALUE.
  ArraySetValue(t, 1, 0, NOVALUE);
  ArraySetValue(t, 2, 1, 9);
  // The caller supplies one double per element.
  double out[3];
  ASSERT_TRUE(ArrayParameterToDoubles(id, 0, out));
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(out[1], NOVALUE);
  // Parameter 7 is past the two parameters and is read as parameter 1.
  ASSERT_TRUE(ArrayParameterToDoubles(id, 7, out));  // the nearest parameter
  EXPECT_EQ(out[2], 9);
}

}  // namespace

namespace {

TEST(ArrayHooksTest, StartUpLetsTheSupportLibrarySeeArrays) {
  ArrayListResetForTests();
  ASSERT_TRUE(ArrayListInit());
  // Right after initialisation only the two start-up ids exist.
  EXPECT_TRUE(HookIsArray(-999000001.0));
  EXPECT_FALSE(HookIsArray(-999000002.0));
  EXPECT_EQ(HookArrayIndexOf(-999000001.0), 1);
  uint16_t np = 0, nd = 0, count = 0;
  uint32_t sizes[2] = {0, 0};
  char codes[1] = {0};
  // The start-up array at index 0 reports a second size of 3 and first code 'D'.
  ASSERT_TRUE(HookArrayGetShapeAndTypes(-999000000.0, &np, &nd, sizes, 2, codes, 1));
  EXPECT_EQ(sizes[1], 3u);
  EXPECT_EQ(codes[0], 'D');
  ASSERT_TRUE(HookArrayGetChangeCount(-999000000.0, &count));
  EXPECT_EQ(count, 1);
}

}  // namespace
