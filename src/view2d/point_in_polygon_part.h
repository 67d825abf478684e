// Point in Polygon: whether a point, or each point of two arrays, lies
// inside a polygon given as an array of vertices. It draws nothing in a view.
#pragma once

#include <deque>
#include <vector>

#include "core/dispatch.h"
#include "parts/arraymath/arraymath_parts.h"

inline constexpr int TWODPOINTINPOLY_TYPE = 267;

VX_MODULE_DECLARE(TwoDPointInPolygon)

void RegisterTwoDPointInPolygon(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);
