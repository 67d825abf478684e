// The shape editor: a modal dialog in which the user draws a shape's points
// with the mouse (moving, inserting, removing, dragging the whole shape,
// flipping, turning and resizing), on a zoomable, scrollable area with an
// optional grid. One editor serves the 2D shapes (.shp) and the 3D shapes
// (.sh3, seen from the front, the left or below).
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/xvt.h"

inline constexpr int SHAPE_EDITOR_RESOURCE = 1359;
inline constexpr int SHAPE_EDITOR_MAX_POINTS = 99;  // what a shape file may hold

enum ShapeEditorControl : int {
  SHAPE_EDITOR_SAVE = 10,
  SHAPE_EDITOR_SAVE_AS = 11,
  SHAPE_EDITOR_CANCEL = 12,
  SHAPE_EDITOR_AREA = 14,
  SHAPE_EDITOR_NAME = 20,
  SHAPE_EDITOR_MODE = 31,
  SHAPE_EDITOR_SCALE = 41,
  SHAPE_EDITOR_BACKGROUND = 51,
  SHAPE_EDITOR_VIEW = 61,
  SHAPE_EDITOR_TRANSFORM = 71,
  SHAPE_EDITOR_COUNT_TEXT = 80,
  SHAPE_EDITOR_POINT_TEXT = 81,
  SHAPE_EDITOR_VSCROLL = 90,
  SHAPE_EDITOR_HSCROLL = 91,
};

// Edits the 2D shape named name (a file of the shape list when existing)
// or a new one. False when cancelled; true after Save or Save As (also when
// the write failed, which is reported). After Save As, or saving a new
// shape, name holds the new file name with ".shp" (within size).
bool ShapeEditorOpen(char* name, int size, bool existing);
// The same for 3D shapes (".sh3").
bool ShapeEditorOpen3D(char* name, int size, bool existing);

// The editor's working state, apart from its windows. Points are held as
// doubles in editor units (x right, y down; a 2D shape's y is negated on the
// way in and out) and keep their three coordinates together; at most
// SHAPE_EDITOR_MAX_POINTS, so that every saved shape reads back.
struct ShapeEditPoint {
  double c[3] = {0, 0, 0};  // x, y, z
};

enum ShapeEditMode : int { EDIT_MOVE, EDIT_INSERT_START, EDIT_INSERT_END, EDIT_INSERT_BETWEEN, EDIT_DRAG, EDIT_REMOVE };

struct ShapeEditModel {
  std::vector<ShapeEditPoint> points;
  int hOffset = 0, vOffset = 0;
  int centreH = 150, centreV = 150;
  int dragged = -1;
  int mode = EDIT_MOVE;
  int scale = 3;  // "Normal Size"
  int view = 0;   // "Front"
  int background = 3;
  int highlighted = -10;
  bool is3D = false;
  bool dragging = false;
  PNT press{}, last{};
  char count[64] = "";  // the readouts
  char where[64] = "";
};

// Pixels per editor unit of the model's scale.
double ShapeEditScale(const ShapeEditModel& m);
// The pixel of point i in the view.
PNT ShapeEditPixel(const ShapeEditModel& m, int i);
int ShapeEditFindPoint(const ShapeEditModel& m, PNT where);
int ShapeEditFindSegment(const ShapeEditModel& m, PNT where);
// Mouse input in the drawing area; true when the area needs a redraw.
bool ShapeEditMouseDown(ShapeEditModel* m, PNT where);
bool ShapeEditMouseMove(ShapeEditModel* m, PNT where);
bool ShapeEditMouseUp(ShapeEditModel* m, PNT where);
// Applies entry index of the Transform list (0 none ... 7 "Half in Size").
void ShapeEditTransform(ShapeEditModel* m, int index);
// A saved coordinate: truncated toward zero and kept within 16 bits.
int32_t ShapeEditSavedValue(double v);
