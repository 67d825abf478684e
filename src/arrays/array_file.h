// The array text file (.arr, also .ary): one array of the store as text, its
// parameter and dimension headers followed by every value as tab-ended
// tokens, parameter by parameter in flat order. Array parts keep their
// arrays between runs in these files, which live in the Funcgen folder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "arrays/array_file_text.h"
#include "core/part.h"

inline constexpr int ARRAY_FILE_NAME_MAX = 512;

struct ArrayFileHeader {
  char fileName[256];  // filled by the caller
  int32_t parameters;  // 0..10
  int32_t dimensions;  // 0..8
  int32_t sizes[10];
  char types[10];
  char dimensionLabels[10][20];
  char parameterLabels[10][20];
};

// Saves the array in the part's slot 0 under the name ArrayFileName composes;
// false when slot 0 holds no array, the name leaves the folder or the file
// cannot be written. The old file is replaced only by a complete new one.
bool ArrayFileWriteFromPart(Part* parts, int partIndex, int inputPin);
// Loads the file named by the part's name text into the array in slot 0,
// whose shape it must match (a size mismatch says so once). Labels, the
// part's second text and cells change only when the whole file was read.
bool ArrayFileReadIntoPart(Part* parts, int partIndex);
// The header of a file of the Funcgen folder: at most 10 parameters and
// 8 dimensions.
bool ArrayFileReadHeader(const char* fileName, ArrayFileHeader* h);
// The header of the file named by the part's name text, up to 32 parameters
// and 32 dimensions; labels are not read.
bool ArrayFileReadHeaderForPart(Part* parts, int partIndex, int* parameters, int* dimensions,
                                int sizes[32], char codes[32]);
// The part's name text, with " %d" of a number (>= 0) or the first cell of a
// text array arriving on inputPin inserted before a four-character extension.
void ArrayFileName(Part* parts, int partIndex, int inputPin, char* out, int size);
std::string ArrayFileNameString(Part* parts, int partIndex, int inputPin);

// The text of the first cell of a text array on a connected, valued input
// pin, or "" (used by the readers that append it to their second text).
std::string ArrayInputTextSuffix(Part* parts, int partIndex, int pin, double value);

// The stream layer, also used by tests and the fuzz target.
// Writes the header and data of the array at tableIndex.
void ArrayFileWriteArray(int tableIndex, ArrayTextOut& out);
// Reads a whole file into the array at tableIndex (labels, cells); on
// success the joined labels go to *labels (when given) and ArrayChanged is
// called; on failure the array is unchanged and *message may hold the size
// mismatch text.
bool ArrayFileReadArray(FILE* f, int tableIndex, std::string* labels, std::string* message);
// Reads a header from a line source with the given limits (labels
// optional); the source then stands at the data stream.
bool ArrayFileReadHeaderLines(ArrayTextLines& in, int maxParameters, int maxDimensions,
                              int* parameters, int* dimensions, int32_t sizes[], char codes[],
                              char (*parameterLabels)[20], char (*dimensionLabels)[20]);
// Reads a header from a stream with the given limits (labels optional).
bool ArrayFileReadHeaderStream(FILE* f, int maxParameters, int maxDimensions, int* parameters,
                               int* dimensions, int32_t sizes[], char codes[],
                               char (*parameterLabels)[20], char (*dimensionLabels)[20]);
