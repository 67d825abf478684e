// 2D shape files (".shp" in the Shapes folder) and the shape list: the
// program-wide, sorted list of every readable shape file of that folder.
// Parts name a shape by its file name (with extension) and look it up at
// every draw; the list is loaded on first use and reloaded on request.
//
// File format, text with LF line ends (CR LF and CR read as well): the point
// count (2 to 99) on the first line, then one line "x y" per point, decimal
// 16-bit integers, y growing upward. Anything after the last point is
// ignored. A file that breaks a rule is refused whole.
#pragma once

#include <cstdint>

#include "toolkit/xvt.h"

inline constexpr int SHAPE2D_MIN_POINTS = 2;
inline constexpr int SHAPE2D_MAX_POINTS = 99;  // the most a file may hold
inline constexpr int SHAPE_NAME_SIZE = 256;

struct Shape2DPoint {
  int16_t x = 0;
  int16_t y = 0;
};

struct Shape2D {
  int32_t count = 0;
  Shape2DPoint points[SHAPE2D_MAX_POINTS + 1]{};
  // Of the points as read (not recomputed by a write).
  int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  char fileName[SHAPE_NAME_SIZE] = {};  // relative to the Shapes folder, with extension
};

// Reads the file named in shape->fileName from the Shapes folder; false for
// an empty or unsafe name, a missing file or a damaged one (shape then holds
// no points).
bool ShapeFileRead(Shape2D* shape);
// Writes the shape under its name into the Shapes folder (through a
// temporary file). False, writing nothing, for an empty or unsafe name or a
// count the reader would refuse, and when the write fails.
bool ShapeFileWrite(const Shape2D& shape);

// Loads the list when absent; with reload, reads the folder again (records
// found before are gone). The default shape name survives a reload.
void ShapeListLoad(bool reload);
// The list's record of that file name (whole name, letter case counts),
// loading the list first when it never was; null when absent. Valid until
// the next reload.
const Shape2D* FindShapeListEntry(const char* fileName);
// Index of the first entry of that name, -1 when none (does not load).
int GetShapeListIndex(const char* fileName);
// The file name of entry n, with extension (does not load); false when n
// is out of range, leaving *name unchanged.
bool GetShapeListEntry(int n, const char** name);
int ShapeListCount();
// Fills a list control with the entries' names without extension, loading
// (reload) the list first when asked or when it is absent.
void FillShapeListControl(WINDOW list, bool reload);

// The name a new 2D Shape starts with: the first file read into the list
// unless a dialog set another.
const char* DefaultShapeName();
void SetDefaultShapeName(const char* name);

// Asks, then deletes a shape file of the Shapes folder (never elsewhere);
// true when it was deleted. The caller reloads the list.
bool ShapeFileDeleteAsk(const char* fileName);

// The name without its last extension ("Untitled" style display names).
void ShapeDisplayName(const char* fileName, char* out, int size);

// Forgets the list and the default name (tests).
void ShapeListResetForTests();

// The line format shared with the 3D shape files: a count line (2 to 99)
// and one line of `coords` decimal integers per point, each within
// [lo, hi]. Reads from / writes to the Shapes folder; out holds
// coords x count values, point by point.
bool ShapePointFileRead(const char* fileName, int coords, int32_t lo, int32_t hi, int32_t* out, int* count);
bool ShapePointFileWrite(const char* fileName, int coords, const int32_t* values, int count);
