// The array text file moved between a file and the fixed buffers of the
// Array Table part's window: up to 10 parameters of one dimension, or one
// parameter of two dimensions whose second has at most 10 entries, each
// column at most 1000 entries. Files live in the Funcgen folder.
#pragma once

#include <cstdint>

inline constexpr int TABLE_COLUMNS = 10;
inline constexpr int TABLE_POINTS = 1000;
inline constexpr int TABLE_TEXT = 64;

// maxPoints above TABLE_POINTS counts as TABLE_POINTS (the buffers' size).
bool ArrayFileReadBuffers(const char* fileName, int maxPoints, int* parameters, int* dimensions,
                          int sizes[2], double doubles[TABLE_COLUMNS][TABLE_POINTS],
                          int32_t longs[TABLE_COLUMNS][TABLE_POINTS],
                          char texts[TABLE_COLUMNS][TABLE_POINTS][TABLE_TEXT],
                          char* dimensionLabels[2], char* parameterLabels[TABLE_COLUMNS],
                          char codes[TABLE_COLUMNS]);
// False, touching no file, for a shape the buffers cannot hold, a name that
// leaves the folder or a file that cannot be written.
bool ArrayFileWriteBuffers(const char* fileName, const int sizes[], int parameters, int dimensions,
                           const double doubles[][TABLE_POINTS], const int32_t longs[][TABLE_POINTS],
                           const char texts[][TABLE_POINTS][TABLE_TEXT],
                           const char* const dimensionLabels[], const char* const parameterLabels[],
                           const char codes[]);
