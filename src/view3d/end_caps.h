// Flat caps over outlines that come from data (extrusion ends, filled 3D
// shapes). An outline may be concave or cross itself, which one OpenGL
// polygon cannot draw, so every cap goes through the one GLU tessellator of
// the program; crossings get new vertices (the combine step) and the
// odd-winding rule decides what is inside. Outlines of any length are
// tessellated.
//
// A tessellation error is posted once per error number for the run ("error
// code %d is %s"), never once per render; the cap is then drawn as far as
// GLU got.
#pragma once

#include <vector>

// The triangles of the outline xyz[0..3n-1] (n points, in order; a closing
// point equal to the first may be given or not), 9 doubles per triangle, in
// *out (replaced). Points that are not finite leave the outline out. False
// when fewer than 3 points are given, no tessellator can be made, or GLU
// reported an error (its number in *error).
bool TessellateCap(const double* xyz, int n, std::vector<double>* out, int* error = nullptr);

// Draws the cap in the current OpenGL state (model-view matrix and material
// as the caller left them): GL_TRIANGLES, the normal (glNormal3fv) before
// every vertex (glVertex3dv). A GLU error is posted once per error number.
// False when nothing could be drawn.
bool DrawEndCap(const double* xyz, int n, const float normal[3]);

// Forgets which error numbers were posted (tests).
void EndCapResetReports();
