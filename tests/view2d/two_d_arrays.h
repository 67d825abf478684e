// Sources for the 2D part tests: a part putting out a number, or the id of
// a Double array of one parameter held in its slot 0.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "arrays/array_shape.h"
#include "arrays/element_access.h"
#include "view2d_fixture.h"

namespace vxtest {

inline void Drive(ViewDesk& d, int part, int pin, double v) { d.Wire(part, pin, d.AddSource(v)); }

inline int Doubles(ViewDesk& d, const std::vector<double>& values) {
  const int src = d.AddSource(0.0);
  const char codes[1] = {'D'};
  EXPECT_TRUE(ArrayNewPartArray3(d.ws.parts, src, 0, 1, 1, static_cast<int>(values.size()), 0, 0, codes));
  for (size_t k = 0; k < values.size(); ++k)
    ArraySetValue(ArrayIndexOf(d[src].arraySlots[0]), static_cast<int>(k), 0, values[k]);
  d[src].term[0].value = d[src].arraySlots[0];
  return src;
}

}  // namespace vxtest
