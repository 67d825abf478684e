// 2D Shape part: a shape of the shape list drawn into a 2D View.
#pragma once

#include <deque>
#include <vector>

#include "core/dispatch.h"
#include "toolkit/xvt.h"

inline constexpr int TWODSHAPE_TYPE = 13;

// Appends a 2D Shape of that shape file and starts placing it; its style
// comes from the settings. Returns its index, -1 when none was made.
int TwoDShapeInit(WINDOW win, const char* shapeName, int offsetX, int offsetY, int number);
void RegisterTwoDShape(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);
