// Which part lies under a window point: wires before the parts they connect,
// ordinary parts before the large pieces of the road world (signal and gate
// icons, barriers, roads), and within each group the part drawn last.
#pragma once

#include <cstdint>

#include "toolkit/xvt_types.h"

// *part: the part hit or -1; *where: the wire's or road's position code, else
// 0. Returns the part's own hit code (0 for a wire, a road or a miss).
int16_t HitTestParts(WINDOW win, PNT point, int* part, int* where);
