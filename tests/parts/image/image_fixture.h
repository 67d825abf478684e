// A workspace for the image part tests: byte pictures made from rows of
// pixels, parts placed from their palette slot and driven by sources.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "parts/arraymath/arraymath_fixture.h"
#include "parts/image/image_parts.h"

namespace vxtest {

struct ImageDesk : MathDesk {
  explicit ImageDesk(Settings settings = {}) : MathDesk(settings) {
    ArrayListResetForTests();
    ArrayListInit();
  }
  // A w x h picture of `channels` byte channels; `cells` holds channel 0's
  // pixels row by row, then channel 1's and so on.
  static double Picture(int32_t w, int32_t h, int channels, const std::vector<int>& cells, char code = 'c') {
    const int32_t sizes[2] = {w, h};
    const std::string codes(static_cast<size_t>(channels), code);
    const int t = ArrayNew(channels, 2, sizes, codes.c_str());
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    for (size_t k = 0; k < cells.size() && k < n * static_cast<size_t>(channels); ++k)
      ArraySetValue(t, static_cast<int>(k % n), static_cast<int>(k / n), cells[k]);
    ArrayChanged(t);
    return ArrayRecordAt(t).id;
  }
  // A picture of one value everywhere.
  static double Flat(int32_t w, int32_t h, int channels, int v) {
    return Picture(w, h, channels, std::vector<int>(static_cast<size_t>(w * h * channels), v));
  }
  // Channel k of the array as whole numbers.
  static std::vector<int> Channel(double id, int k = 0) {
    std::vector<int> out;
    int t = -1;
    if (!ArrayFind(id, &t) || k >= ArrayParameterCountAt(t)) return out;
    for (int e = 0; e < ArrayElementCountAt(t); ++e) out.push_back(static_cast<int>(ArrayGetValue(t, e, k)));
    return out;
  }
  static std::vector<int32_t> Sizes(double id) {
    std::vector<int32_t> out;
    int t = -1;
    if (!ArrayFind(id, &t)) return out;
    for (int d = 0; d < ArrayDimensionCountAt(t); ++d) out.push_back(ArrayDimensionSizeAt(t, d));
    return out;
  }
  // Part i drawn and compared with its golden picture in this folder.
  bool MatchesGolden(int i, const std::string& name, std::string* why) {
    XVT_IMAGE img = Render(i);
    const RCT& b = ws.parts[i].boundsRect;
    const RCT area{static_cast<short>(b.top - 12), static_cast<short>(b.left - 12), static_cast<short>(b.bottom + 24),
                   static_cast<short>(b.right + 12)};
    const bool ok = vxtest::MatchesGolden(img, area, "tests/parts/image/golden", name, why);
    xvt_image_destroy(img);
    return ok;
  }
  static int Channels(double id) {
    int t = -1;
    return ArrayFind(id, &t) ? ArrayParameterCountAt(t) : 0;
  }
};

}  // namespace vxtest
