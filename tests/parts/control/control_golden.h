// Golden pictures of the control parts: part i of a display desk drawn
// offscreen and compared with tests/parts/control/golden/<name>.ppm (its
// bounds and a margin for the name label).
#pragma once

#include <string>

#include "parts/display/display_fixture.h"
#include "testsupport/golden_image.h"

namespace vxtest {

inline bool ControlMatchesGolden(DisplayDesk& d, int i, const std::string& name, std::string* why) {
  XVT_IMAGE img = d.Render(i);
  const RCT& b = d[i].boundsRect;
  const RCT area{b.top - 12, b.left - 12, b.bottom + 24, b.right + 12};
  const bool ok = MatchesGolden(img, area, "tests/parts/control/golden", name, why);
  xvt_image_destroy(img);
  return ok;
}

}  // namespace vxtest
