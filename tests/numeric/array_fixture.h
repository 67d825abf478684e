// A fresh array store and a few blank parts for the array operations.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "core/part.h"
#include "toolkit/xvt_test.h"

namespace vxtest {

class ArrayOpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ArrayListResetForTests();
    xvt_test_clear_messages();
    parts_.assign(2, Part{});
  }
  // An array of the given sizes and codes; values[p] fills parameter p in
  // flat order (first dimension fastest).
  static double Make(std::vector<int32_t> sizes, const char* codes,
                     const std::vector<std::vector<double>>& values) {
    const int t = ArrayNew(static_cast<int>(std::strlen(codes)), static_cast<int>(sizes.size()),
                           sizes.data(), codes);
    EXPECT_GE(t, 0);
    for (size_t p = 0; p < values.size(); ++p)
      for (size_t e = 0; e < values[p].size(); ++e)
        ArraySetValue(t, static_cast<int>(e), static_cast<int>(p), values[p][e]);
    return ArrayRecordAt(t).id;
  }
  // A one-dimension Double list of one parameter per vector.
  static double List(const std::vector<std::vector<double>>& params) {
    return Make({static_cast<int32_t>(params[0].size())}, std::string(params.size(), 'D').c_str(), params);
  }
  static std::vector<double> Values(double id, int param) {
    const int t = ArrayIndexOf(id);
    std::vector<double> v;
    if (t < 0) return v;
    for (int e = 0; e < ArrayRecordAt(t).elementCount; ++e) v.push_back(ArrayGetValue(t, e, param));
    return v;
  }
  Part* parts() { return parts_.data(); }
  double Slot0() const { return parts_[0].arraySlots[0]; }
  std::vector<Part> parts_;
};

}  // namespace vxtest
