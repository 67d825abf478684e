// The geometry of the 3D parts drawn from arrays (extrusion, revolution and
// bender of a profile, height surface, point sheet, arrow), as plain meshes
// in the part's coordinate system: lit triangles with their normals, and
// line segments. The parts draw the meshes; tests read them.
#pragma once

#include <vector>

struct ShapeMesh {
  std::vector<float> faces;  // lit triangles: per vertex the normal (3) then the position (3)
  std::vector<float> lines;  // segments: two ends of 3 floats each
  void Clear() {
    faces.clear();
    lines.clear();
  }
  int TriangleCount() const { return static_cast<int>(faces.size() / 18); }
  int SegmentCount() const { return static_cast<int>(lines.size() / 6); }
};

// The most grid points (profile points x steps, section points x path
// points, rows x columns) a mesh is built from: larger arrays from wires
// draw nothing rather than exhaust memory.
inline constexpr long long kMaxMeshPoints = 1LL << 22;

// What to build.
enum : int { kMeshFill = 1, kMeshCaps = 2, kMeshLines = 4 };

// A list of 2D points (x[k], y[k]), k < n.
struct Points2D {
  const double* x;
  const double* y;
  int n;
  bool Closed() const { return n >= 2 && x[0] == x[n - 1] && y[0] == y[n - 1]; }
};

// The prism of a profile pushed along z: points (scale x + at[0], scale y +
// at[1]), faces from z = at[2] + scale halfDepth to at[2] - scale halfDepth.
// Walls between neighbouring points; caps (tessellated, any outline) only
// for a closed profile. False when the profile has fewer than 2 points.
bool ExtrusionMesh(const Points2D& profile, const double at[3], double halfDepth, double scale, int what,
                   ShapeMesh* out);

// The surface of revolution of (r, w) points about axis 0 x, 1 y, 2 z, in
// `steps` angular positions (3 or more), centred on at, r and w scaled.
// Caps close the first and last rings, lit along the axis away from the
// surface. False for fewer than 2 points, fewer than 3 steps or a bad axis.
bool RevolutionMesh(const Points2D& profile, int steps, int axis, const double at[3], double scale, int what,
                    ShapeMesh* out);

// A section carried along a path (m points, xyz each) at offset at. Each
// section stands across the path (a frame carried along the path without
// turning about it), x along the frame's first side axis and y along the
// second, multiplied by sx[i], sy[i] and turned by twist[i] radians at path
// point i. Caps close a closed section at both ends. False when the section
// has fewer than 3 points, the path fewer than 2 or no length.
bool BenderMesh(const Points2D& section, const double* path, int m, const double* sx, const double* sy,
                const double* twist, const double at[3], int what, ShapeMesh* out);

// A height field of n0 x n1 values (first index fastest) spread over width
// (along the second index) and height (along the first), centred on at, the
// heights added along axis 0 x, 1 y or 2 z. Width and height are scaled,
// heights are not. False for a side below 2 or a bad axis.
bool SurfaceMesh(const double* h, int n0, int n1, const double at[3], double width, double height, double scale,
                 int axis, int what, ShapeMesh* out);

// A sheet of n0 x n1 points (xyz arrays, first index fastest), each at
// (f[0] x + at[0], f[1] y + at[1], f[2] z + at[2]); lines along the second
// index (one per first index) unless bit 0 of mode is set, along the first
// (one per second index) unless bit 1 is set.
// The normals face the other way from the height field's for the same grid.
bool SheetMesh(const double* x, const double* y, const double* z, int n0, int n1, const double at[3],
               const double f[3], int mode, int what, ShapeMesh* out);
// The polyline through n such points (n >= 2).
bool PolylineMesh(const double* x, const double* y, const double* z, int n, const double at[3], const double f[3],
                  ShapeMesh* out);

// A line from p0 to p1 with, when head is set, two barbs from a tenth of the
// way back, across the line's projection on the x-y plane, a third of the
// projected head long.
void ArrowMesh(const double p0[3], const double p1[3], bool head, ShapeMesh* out);
