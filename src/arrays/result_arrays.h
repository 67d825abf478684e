// Result arrays of the tide and planet parts: a day of tide heights and the
// day's high and low waters in slots 0 and 1, and the answers of Planet
// Statistics (numbers or names, per planet number) in slot 0.
#pragma once

#include <cstdint>

#include "core/part.h"

// Row 0..8 of a planet number (clipped to 1..9, minus 1).
int PlanetIndexOf(int32_t planet);
// The value for the output: a statistic, or the id of slot 0's array (names
// in name mode, or one answer per element of an array of planet numbers);
// 0.0 when slot 0 cannot be prepared.
double PlanetStatisticsOp(Part* parts, int partIndex, double planet, bool nameMode,
                          const char* const names[9], const double values[9]);
// Slot 0: n heights (n >= 2) as "Height(ft)" over "Time Index".
bool TideHeightTableOp(Part* parts, int partIndex, const double* heights, int n);
// Slot 1: n extremes of height, time of day and a type character.
bool TideHeightTableOp2(Part* parts, int partIndex, const double* heights, const double* times,
                        const char* types, int n);
