/*
 * Checks the label operations. The labeler builds each label from the text field first, then the
 * names array, then the input's own label. Labels are exported as text arrays, and a number is
 * scanned from the front of a text cell.
 */
#include "numeric/label_ops.h"

#include <string>
#include <vector>

#include "op_fixture.h"

namespace {

using LabelOpsTest = ArrayOpTest;

// Collects the text of every parameter label of record t, including empty ones.
std::vector<std::string> ParamLabels(int t) {
  std::vector<std::string> v;
  for (const ArrayLabel& l : ArrayRecordAt(t).parameterLabels) v.emplace_back(l.text);
  return v;
}

TEST_F(LabelOpsTest, LabelerTakesTextThenArrayThenInput) {
  // There are four parameters of four cells each, so the 16 values give every cell 3.
  const double in = Make(1, {2, 2}, "DDDD", std::vector<double>(16, 3.0));
  ArraySetParameterLabels(in, "a\tb\tc\td");
  ArraySetDimensionLabels(in, "rows\tcols");
  const double names = MakeTexts(2, {3}, 'v', {"first", "second", "a label of twenty-five ch"});
  // Empty tab fields fall through: label 2 comes from names[1], label 3 is names[2] cut to 19
  // characters, and label 4 falls back to the input's "d". The dimension text "\tY" keeps "rows"
  // and replaces only the second label.
  ASSERT_TRUE(ArrayLabelerOp(parts(), 0, in, names, 0.0, "P\t\t", "\tY"));
  const int r = Result();
  EXPECT_EQ((std::vector<std::string>{"P", "second", "a label of twenty-f", "d"}), ParamLabels(r));
  EXPECT_STREQ("rows", ArrayRecordAt(r).dimensionLabels[0].text);
  EXPECT_STREQ("Y", ArrayRecordAt(r).dimensionLabels[1].text);
  EXPECT_EQ(std::vector<double>(4, 3.0), Cells(r, 3));
  // With no names and empty texts, the input's own labels pass through unchanged.
  ASSERT_TRUE(ArrayLabelerOp(parts(), 0, in, 0.0, Make(3, {2}, "D"), "", ""));
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d"}), ParamLabels(Result()));
  EXPECT_FALSE(ArrayLabelerOp(parts(), 0, 5.0, 0.0, 0.0, "", ""));
}

TEST_F(LabelOpsTest, LabelsAsTextArraysAndScan) {
  const double in = Make(1, {2, 3, 4}, "DL");
  ArraySetParameterLabels(in, "volts\tamps");
  ArraySetDimensionLabels(in, "x\t\tz");
  // Parameter labels go to slot 0 and dimension labels to slot 1, and an empty label keeps its
  // place.
  ASSERT_TRUE(ArrayLabelsOp(parts(), 0, in));
  EXPECT_EQ((std::vector<std::string>{"volts", "amps"}), Texts(Index(parts_[0].arraySlots[0])));
  EXPECT_EQ((std::vector<std::string>{"x", "", "z"}), Texts(Index(parts_[0].arraySlots[1])));
  EXPECT_EQ("t", Codes(Index(parts_[0].arraySlots[1])));

  double v = -1;
  // Only the first cell is read, and its leading number is taken, so "12.5 volts" gives 12.5 and
  // "volts" gives 0.
  ASSERT_TRUE(ArrayScanOp(parts(), 0, MakeTexts(2, {2}, 's', {"12.5 volts", "3"}), &v));
  EXPECT_EQ(12.5, v);
  ASSERT_TRUE(ArrayScanOp(parts(), 0, MakeTexts(2, {1}, 's', {"volts"}), &v));
  EXPECT_EQ(0.0, v);
  EXPECT_FALSE(ArrayScanOp(parts(), 0, in, &v));
  EXPECT_FALSE(ArrayScanOp(parts(), 0, 4.0, &v));
}

}  // namespace
