// What the 3D part modules share: the frame of the 3D shape parts (colour
// rule, per-element matrix, workspace body, propagate tail), the light
// pass, and the registration of each module.
#pragma once

#include <deque>
#include <vector>

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

// The colour a colour pin asks for: exactly -1 gives own; otherwise the
// value truncated toward zero, its low 32 bits (0 for NaN and values beyond
// 64 bits).
COLOR View3DPinColor(double v, COLOR own);
// glMaterialfv / glColor4fv of a toolkit colour.
void View3DSetMaterial(int face, int what, COLOR c);
void View3DSetLineColor(COLOR c);
// Pushes the model-view matrix and multiplies it by the row-major m.
void View3DPushMatrix(const double* m);
void View3DPopMatrix();
// The transform pin's value read by a render entry: exactly 0.0 becomes the
// 4 x 4 identity, written back.
double View3DTransformOf(Part& p, int pin);

// The end of a 3D part's propagate: repaint the part on the workspace and
// mark the View for a render.
void View3DPartChanged(WINDOW win, const Part& p);

// The workspace body of a 3D shape part: a rounded box, the value pins down
// its left side with their labels, the transform pin(s) under it, a title
// of one or two lines inside and, for some types, the name label.
struct View3DBody {
  int halfWidth, top, bottom;  // body x - halfWidth .. x + halfWidth, y - top .. y + bottom
  int firstPin;                // top of pin 0 from y; the pins 16 apart
  int valuePins;               // the transform pin(s) follow
  const char* const* pinLabels;
  const char* titles[2];       // null for none
  int titleDx[2], titleDy[2];  // the title's left end at x - dx, baseline at y + dy
  bool nameLabel;
};
void View3DBodyRects(WINDOW win, Part& p, const View3DBody& b);
void View3DBodyLayout(WINDOW win, Part& p, const View3DBody& b);
void View3DBodyDraw(WINDOW win, Part& p, const View3DBody& b, const RCT* clip);
void View3DBodyOutline(WINDOW win, Part& p, const View3DBody& b);
// The propagate of a 3D shape part: an undriven value pin takes its
// default, or, when its bit is set in required, leaves the part with
// nothing to draw, as does an undriven transform pin; then the repaint.
void View3DShapePropagate(WINDOW win, Part* parts, int i, int valuePins, const double* unconnected,
                          unsigned required);

// Lights pass.
void ResetPartLights();
void ThreeDLightRender(Part* parts, int i);

// Module registrations (class records kept in store).
void RegisterSolidParts(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);
void RegisterTransformParts(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);
void RegisterLightPart(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);
void RegisterAxisPart(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);
void RegisterPointPart(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);
void RegisterArrayShapeParts(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);
void InstallView3DServices();
