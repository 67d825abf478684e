#include "arrays/arraylist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class ArrayListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ArrayListResetForTests();
    ASSERT_TRUE(ArrayListInit());
    parts_.assign(2, Part{});
  }
  int Make(std::vector<int32_t> sizes, const char* codes) {
    return ArrayNew(static_cast<int>(std::strlen(codes)), static_cast<int>(sizes.size()),
                    sizes.data(), codes);
  }
  std::vector<Part> parts_;
};

TEST_F(ArrayListTest, IdentityArraysExistFromStartUp) {
  uint32_t t = 99;
  ASSERT_TRUE(ArrayFind(-999000000.0, &t));
  EXPECT_EQ(t, 0u);
  ASSERT_TRUE(ArrayFind(-999000001.0, &t));
  EXPECT_EQ(t, 1u);
  EXPECT_FALSE(IsArray(-999000002.0));
  EXPECT_FALSE(IsArray(-998999999.0));
  const ArrayRecord& r = ArrayRecordAt(1);
  EXPECT_EQ(r.changeCount, 1);
  EXPECT_EQ(r.checksum, 0u);
  EXPECT_EQ(r.elementCount, 16);
  for (int e = 0; e < 16; ++e) EXPECT_EQ(ArrayGetValue(1, e, 0), e % 5 == 0 ? 1.0 : 0.0);
  EXPECT_EQ(ArrayGetValue(0, 4, 0), 1.0);
  EXPECT_EQ(ArrayGetValue(0, 3, 0), 0.0);
  EXPECT_EQ(Make({2}, "D"), 2);
  EXPECT_TRUE(IsArray(-999000002.0));
}

}  // namespace
