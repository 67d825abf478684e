// The simulation parts in the 3D View: a flat ground the size of the canvas
// and solid models of the cars, signal lights, roads, barriers and gates,
// each at its canvas point and turned by its heading.
//
// A canvas point (px, py) maps to ((px - cx) s, -(py - cy) s, 0): x east,
// y north, z up, where (cx, cy) is the centre of the canvas without its
// margins and s the draw scale. Road bands are kept per road while its
// geometry stays the same. The View renders again after a tick only when
// what these parts show has changed (Scene3DChanged).
#pragma once

#include <cstdint>

#include "core/part.h"

struct Workspace;

// Where the scene sits: the centre of the canvas less its margins in canvas
// pixels, that rectangle scaled (the ground), and the scale.
struct Scene3DFrame {
  int cx = 0, cy = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  float s = 1.0f;
};
// The frame of a workspace's canvas (a 10000 x 10000 canvas without one).
Scene3DFrame Scene3DFrameOf(const Workspace* ws, float scale);

// Lamp pairs a car shows: at most one is drawn, brake before front before
// reversing.
enum : unsigned {
  CAR_LAMP_BRAKE = 1u,
  CAR_LAMP_FRONT = 2u,
  CAR_LAMP_REVERSE = 4u,
};
unsigned CarLampFlags(const Part& car);

// 0 red (Stop), 1 yellow (Caution), 2 green for lamp k of a signal light.
int SignalLampIndex(const Part& light, int lamp);
// The sideways offset of a road edge for the direction (x0, y0) -> (x1, y1).
void RoadEdgeOffset(double x0, double y0, double x1, double y1, double w, double* ox, double* oy);

// True when a top-level part is a car, signal light, road, barrier or gate.
bool Scene3DHasSimParts(const Part* parts, int count);

// Drawing on the current OpenGL context, the model-view matrix the identity.
void DrawSimGround(const Scene3DFrame& f);
void DrawCar3D(const Scene3DFrame& f, const Part& car);
void DrawWheel3D(float yc, float xc);
void DrawSignalLight3D(const Scene3DFrame& f, const Part& light);
void DrawRoad3D(const Scene3DFrame& f, const Part& road);
void DrawBarrier3D(const Scene3DFrame& f, const Part& barrier);
void DrawGate3D(const Scene3DFrame& f, const Part& gate);

// The render pass's hooks: the ground (when the top level holds simulation
// parts) before the drawing pass; one simulation part in the drawing pass
// (false for other types); what was drawn, noted after the pass.
void Scene3DBeginRender(const Workspace* ws, const Part* parts, int count, float scale);
bool Scene3DDrawPart(const Part& part);
void Scene3DEndRender(const Workspace* ws, const Part* parts, int count);
// True when the simulation parts of ws show something other than at the
// last render.
bool Scene3DChanged(const Workspace* ws);
// The road bands: a new render begins; bands no road used in it are let go.
void Scene3DNextRender();
void Scene3DForgetUnusedRoads();
// Road bands built since the start (they are rebuilt only when a road's
// geometry or the frame changes).
uint64_t Scene3DRoadBuilds();
