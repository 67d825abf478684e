// The shape-file 3D parts (3D Shape, Extrusion, Revolution, Import): each
// draws an outline or model read from a file of the Shapes folder named in
// its name text. One shell (shape3d_part.cpp) lays them out, draws them on
// the workspace, propagates, creates them through their dialog and runs the
// dialog; each member adds the function that draws one element.
#pragma once

#include <deque>
#include <vector>

#include "core/dispatch.h"
#include "core/part.h"

inline constexpr int THREEDSHAPE_TYPE = 99;
inline constexpr int THREEDEXTRUSION_TYPE = 104;
inline constexpr int THREEDREVOLUTION_TYPE = 105;
inline constexpr int THREEDIMPORT_TYPE = 109;

inline constexpr int SHAPE_FILE_TRANSFORM_PIN = 6;
inline constexpr int REVOLUTION_MAX_STEPS = 40;
inline constexpr int REVOLUTION_MIN_STEPS = 3;

// The context of one part's drawing: the part and the View's scale.
struct ShapeFileContext {
  Part* part;
  float scale;
};

// Per-element drawing of each member (values: pins 0 to 5; matrix: the
// element's transform, row by row).
int ThreeDShapeDrawElement(void* context, double* v, const double* m);
int ThreeDExtrusionDrawElement(void* context, double* v, const double* m);
int ThreeDRevolutionDrawElement(void* context, double* v, const double* m);
int ThreeDImportDrawElement(void* context, double* v, const double* m);

// The outline's fill of the 3D Shape and the Extrusion's caps: count points
// (x, y, z in turn) in order, one normal for every vertex.
void ShapeFileFillOutline(const double* xyz, int count, const float normal[3]);

// The wireframe's state (the part's line colour, no lighting, its width
// times the scale) and back.
void ShapeFileBeginLines(const Part& p, float scale);
void ShapeFileEndLines();

void RegisterShapeFileParts(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);
