// Golden pictures: a test renders a part offscreen (pinned fonts) and
// compares an area of the picture with a stored PPM file, allowing a few
// pixels to differ. When a drawing changes on purpose, regenerate the files
// with scripts/update-goldens (VX_UPDATE_GOLDEN=1 makes a comparison write
// its file instead).
#pragma once

#include <string>

#include "toolkit/xvt.h"

namespace vxtest {

// Compares area of img with <source>/<folder>/<name>.ppm. Pixels count as
// different when a channel differs by more than 64; at most 1 % of the
// pixels (and at least 8) may differ. On failure `why` says how.
bool MatchesGolden(XVT_IMAGE img, const RCT& area, const std::string& folder, const std::string& name,
                   std::string* why);

}  // namespace vxtest
