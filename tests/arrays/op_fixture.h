// Fixture of the array operation tests: part 0 computes, parts 1.. own the
// input arrays; numpy answers as the oracle where one fits.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "arrays/arraylist.h"

class ArrayOpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ArrayListResetForTests();
    ASSERT_TRUE(ArrayListInit());
    parts_.assign(8, Part{});
  }
  Part* parts() { return parts_.data(); }
  // An array in slot 0 of part k, values given parameter by parameter in
  // flat order.
  double Make(int k, std::vector<int32_t> sizes, const char* codes, std::vector<double> values = {});
  // The same with text cells.
  double MakeTexts(int k, std::vector<int32_t> sizes, char code, const std::vector<std::string>& texts);
  static int Index(double id);
  int Result(int slot = 0) { return Index(parts_[0].arraySlots[slot]); }
  static std::vector<double> Cells(int t, int p = 0);
  static std::vector<std::string> Texts(int t, int p = 0);
  static std::vector<int32_t> Sizes(int t) { return ArrayRecordAt(t).sizes; }
  static std::string Codes(int t);
  void SetPin(int pin, double v) { parts_[0].term[pin].value = v; }

  std::vector<Part> parts_;
};

// Runs python3 with numpy imported as np; the script leaves its answer in r,
// which comes back flattened first dimension fastest (Fortran order).
std::vector<double> Numpy(const std::string& script);
// A list of numbers as a Python list literal, exact to the last bit.
std::string PyList(const std::vector<double>& v);
