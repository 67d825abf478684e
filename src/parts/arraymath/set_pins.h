// The pins the three set parts share: the result on top, A and B below.
#pragma once

#include "parts/arraymath/module_frame.h"

inline constexpr ModulePin kSetPins[] = {{0, -30, false}, {-16, 30, true}, {16, 30, true}};
inline constexpr int kSetInputs[] = {1, 2};
