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

inline constexpr int SHAPE_MAX_POINTS = 400;
inline constexpr int SHAPE_MAX_PINS = 12;

// Corner points of one copy from the pin values (transform left out) and
// the part's settings; returns how many it wrote (at most SHAPE_MAX_POINTS).
using ShapeFigureFn = int (*)(const double* values, const Part& part, double (*points)[2]);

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
};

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
