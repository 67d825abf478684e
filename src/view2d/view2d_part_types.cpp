// The table of the 2D part types of the view: each module adds its class
// record, view-draw entry and mouse row.
#include <deque>
#include <vector>

#include "view2d/point_in_polygon_part.h"
#include "view2d/shape_parts.h"
#include "view2d/two_d_shape.h"
#include "view2d/view2d_parts.h"

// Each module registrar receives the same pair: the deque that holds the class records and the
// vector that collects family rows.
void RegisterTwoDButton(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);
void RegisterTwoDMouse(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);
void RegisterTwoDCanvas(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);
void RegisterTwoDViewExporter(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);
void RegisterPixelPainter(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);
void RegisterTwoDText(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);
void RegisterTwoDPoint(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);
void RegisterTwoDAxis(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);
void RegisterTwoDKnob(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);
void RegisterTwoDDial(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);
void RegisterTwoDPoly(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);
void RegisterTwoDVector(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);
void RegisterTwoDTransformParts(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);

// Builds the whole 2D part table in one pass and hands it to the part family registry.
void RegisterView2DPartTypes() {
  // The store is static so the class records outlive this call; a deque leaves earlier elements in
  // place as later modules append theirs.
  static std::deque<PartClass> store;
  // A repeated call starts from an empty store, so the records are not doubled.
  store.clear();
  std::vector<PartFamilyEntry> rows;
  // The call order here is the order in which the rows reach the vector.
  RegisterShapeParts(&store, &rows);
  RegisterTwoDShape(&store, &rows);
  RegisterTwoDButton(&store, &rows);
  RegisterTwoDMouse(&store, &rows);
  RegisterTwoDCanvas(&store, &rows);
  RegisterTwoDViewExporter(&store, &rows);
  RegisterPixelPainter(&store, &rows);
  RegisterTwoDText(&store, &rows);
  RegisterTwoDPoint(&store, &rows);
  RegisterTwoDAxis(&store, &rows);
  RegisterTwoDKnob(&store, &rows);
  RegisterTwoDDial(&store, &rows);
  RegisterTwoDPoly(&store, &rows);
  RegisterTwoDVector(&store, &rows);
  RegisterTwoDPointInPolygon(&store, &rows);
  RegisterTwoDTransformParts(&store, &rows);
  // The rows are passed on only after every module has appended its own.
  RegisterPartFamily(rows);
}
