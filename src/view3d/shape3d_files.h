// 3D shape files (".sh3" in the Shapes folder) and the 3D shape list, the
// program-wide, sorted list of every readable 3D shape file. A 3D part names
// its shape by file name and looks it up at every draw; a pointer from the
// list stays valid until the next reload.
//
// File format, text with LF line ends (CR LF and CR read as well): the point
// count (2 to 99) on the first line, then one line "x y z" per point,
// decimal integers. Anything after the last point is ignored; a file that
// breaks a rule is refused whole.
#pragma once

#include <cstdint>

#include "toolkit/xvt.h"

inline constexpr int SHAPE3D_MIN_POINTS = 2;
inline constexpr int SHAPE3D_MAX_POINTS = 99;
inline constexpr int SHAPE3D_NAME_SIZE = 256;

struct Shape3D {
  int32_t count = 0;
  int32_t x[SHAPE3D_MAX_POINTS + 1]{};
  int32_t y[SHAPE3D_MAX_POINTS + 1]{};
  int32_t z[SHAPE3D_MAX_POINTS + 1]{};
  char fileName[SHAPE3D_NAME_SIZE] = {};  // relative to the Shapes folder, with extension
};

// Reads the file named in the record; false (count 0) for an empty or unsafe
// name, a missing file or a damaged one.
bool Shape3DLoad(Shape3D* shape);
// Writes the record under its name (through a temporary file): 1 written,
// 0 not (empty or unsafe name, a count the reader refuses, a failed write).
int Shape3DSave(const Shape3D& shape);

void LoadShape3DList(bool reload);
const Shape3D* FindShape3DListEntry(const char* fileName);
int GetShape3DListIndex(const char* fileName);
bool GetShape3DListEntry(int n, const char** name);
int Shape3DListCount();
// Fills a list control with the names without extension.
void FillShape3DListControl(WINDOW list, bool reload);
// The name a new 3D Shape part takes.
const char* LastShape3DName();
void SetLastShape3DName(const char* name);
// Asks, then deletes a 3D shape file of the Shapes folder (never elsewhere).
bool ThreeDShapeDeleteFile(const char* fileName);

void Shape3DListResetForTests();
