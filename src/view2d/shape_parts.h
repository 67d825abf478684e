// The shell of the closed 2D shape parts. Each member is one ShapeRow: its
// type, display name, workspace title, settings key prefix, dialog
// resource, pins (labels and the value an unconnected pin reads; the last
// pin is the transform input, the one before it the Label pin) and its
// figure: the corner points in view units before the transform.
#pragma once

#include <deque>
#include <vector>

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"
#include "view2d/view2d.h"

// The closed shape types besides the 2D Rectangle (view2d.h).
inline constexpr int TRAPEZOID_TYPE = 20;
inline constexpr int PARALLELOGRAM_TYPE = 21;
inline constexpr int TWODOVAL_TYPE = 86;
inline constexpr int TWODTRIANGLE_TYPE = 88;
inline constexpr int TWODLENS_TYPE = 140;
inline constexpr int TWODARC_TYPE = 296;
inline constexpr int TWODIMAGE_TYPE = 325;

inline constexpr int SHAPE_MAX_POINTS = 400;
inline constexpr int SHAPE_MAX_PINS = 16;

// Corner points of one copy from the pin values (transform left out) and
// the part's settings; returns how many it wrote (at most SHAPE_MAX_POINTS).
using ShapeFigureFn = int (*)(const double* values, const Part& part, double (*points)[2]);
// What a member draws over its figure (the 2D Image's picture), given the
// placed corner points.
using ShapeDecorateFn = void (*)(WINDOW target, const Part& part, const PNT* placed, int n);
// A member's own work after its pins were read; before holds the pins'
// values of the previous propagate.
using ShapePropagateFn = void (*)(Part& part, const double* before);

// The point count of the curved members (shorts entry 1): 20 at creation,
// 3 to 100 through the dialog; other values draw 20 or at most 100.
inline constexpr int SHAPE_CURVE_POINTS_DEFAULT = 20;
inline constexpr int SHAPE_CURVE_POINTS_MAX = 100;

struct ShapeKind;

struct ShapeRow {
  int type;
  const char* displayName;
  const char* title;
  int titleDx;  // the title starts at x - titleDx
  const char* keyPrefix;
  int dialogResource;
  int pinCount;
  const char* pinLabels[SHAPE_MAX_PINS];
  double unconnected[SHAPE_MAX_PINS];  // NOVALUE: the pin keeps NOVALUE
  bool labelVertical;                  // the label keeps its distance in vertical units
  ShapeFigureFn figure;
  const ShapeKind* kind = nullptr;  // set for the drawing types that are no closed figure
  const char* pointsLabel = nullptr;      // the dialog's point count field, null for none
  bool frameNeedsWidth = false;           // the outline is drawn only with a line width setting above 0
  int valueNotSpread = -1;                // a value given to the engine as 0.0 (never one copy per element)
  ShapeDecorateFn decorate = nullptr;
  ShapePropagateFn propagate = nullptr;
};

// The point count a curved member draws with.
int ShapeCurvePoints(const Part& part);

// What a 2D drawing type that is no closed figure (vector, point, axis,
// text, poly, Bezier) brings to the shell: its defaults, dialog, view
// drawing and body geometry.
struct ShapeKind {
  PartCreateFn create;
  int bodyHalfWidth = 35;     // body x - w .. x + w; the left pins end at the body
  uint32_t requiredPins = 0;  // pins besides the transform that must read a value to draw
  bool redrawAllViews = false;
  int version = 0;
  void (*init)(Part& p) = nullptr;  // defaults from the type's keys
  PartDialogFn dialog = nullptr;
  View2DDrawFn drawInView = nullptr;
  int titleY = 14;  // the title's baseline below the body top
  int bodyHalfHeight = 0;  // nonzero: body y - h .. y + h, the transform pin just below it
};

// The drawing context the view-draw entries hand to their render callbacks.
struct ShapeViewContext {
  WINDOW target;
  int originX, originY;
  Part* parts;
  int index;
  RCT* extent;
  double xScale, yScale;
  const void* extra;  // per type
};

// View point (x, y) through matrix m (rows of 4) to a target pixel.
PNT ShapeMapPoint(const ShapeViewContext& c, const double* m, double x, double y);
// Grows the context's extent (when given) by pixel pt widened by w.
void ShapeGrowExtent(const ShapeViewContext& c, PNT pt, int w);
void ShapeGrowExtentRect(RCT* extent, const RCT& r);
// Pen and brush from the Fill Color, Line Color and Line Width values (-1.0:
// the part's setting; the fill is black when the part's fill is off); sets
// them on the target and returns the pen width.
int ShapeSetPinTools(WINDOW target, const Part& p, const double* v, bool fillOn);
// A target coordinate from a pixel position (16-bit, kept in range).
short ShapePixel(double v);
// Adds a drawing type of its own module to the shell.
void RegisterShapeRow(const ShapeRow* row, std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);

const ShapeRow* ShapeRowOf(int type);
void ShapeInit(WINDOW win, const ShapeRow& row, const char* name, short place);
void ShapeLayout(WINDOW win, int i);
void ShapeDraw(WINDOW win, int i, const RCT* clip);
void ShapeOutline(WINDOW win, int i);
int ShapeHitTest(WINDOW win, int i, PNT pt);
void ShapePropagate(WINDOW win, Part* parts, int count, int i);
int ShapeDialog(WINDOW win, int i);
void ShapeDrawInView(WINDOW target, int originX, int originY, Part* parts, int i, RCT* extent,
                     double xScale, double yScale);

// Class records of every row (kept in store) and their family rows.
void RegisterShapeParts(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);
// The palette button and menu command of a type, from the catalog.
void View2DCatalogCommands(PartClass* c, int type);
// Fills a list button with "0" .. "14" and selects one.
void View2DFillNumberList(WINDOW dlg, int id, int selected);
