// File Array Reader and File Array Writer operations: any file's bytes into
// an array (single bytes, lines of text, raw numbers, or raw cells after a
// small binary header) and an array's cells into a file, raw or as lines.
// Files live in the start-up folder. Raw cells are little-endian.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/part.h"

enum FileArrayReaderMode : int {
  FILE_ARRAY_SINGLE_CHARACTER = 0,
  FILE_ARRAY_BREAK_AT_RETURN = 1,
  FILE_ARRAY_BREAK_AT_LINEFEED = 2,
  FILE_ARRAY_BREAK_AT_CRLF = 3,
  FILE_ARRAY_RAW_WITH_HEADER = 4,
  FILE_ARRAY_RAW_SHORTS = 5,
  FILE_ARRAY_RAW_LONGS = 6,
  FILE_ARRAY_RAW_SINGLES = 7,
  FILE_ARRAY_RAW_DOUBLES = 8,
};

inline constexpr int FILE_ARRAY_MODES = 9;
extern const char* const FileArrayReaderModeNames[FILE_ARRAY_MODES];
inline constexpr int FILE_ARRAY_HEADER_MAX_COUNT = 32;

// Reads the file named by the part's second text (plus the first cell of a
// text array arriving on pin 1) into slot 0 by the part's choice (mode) and
// choice2 (element type). A file shorter than its header promises fails and
// leaves the array as it was.
bool FileArrayReaderOp(Part* parts, int partIndex, double inputs[2]);
// Writes the array held as the current value of pin 2, with the binary
// header when choice is set; a text array as CR LF separated lines.
bool FileArrayWriterOp(Part* parts, int partIndex, int inputPin);
// The reader from an open stream, the name already resolved.
bool FileArrayReadStream(FILE* f, int mode, char code, Part* parts, int partIndex);
