// Geometry shared by wires, simulation templates, 2D shapes, the 3D View and
// the array transform engine: distances, angle wrapping, 3 x 3 and 4 x 4
// matrices (row-major, rows of 4 doubles for both sizes), OpenGL colour and
// vector helpers, row-pointer matrices, three-level blocks and 2D shape
// labels. Angles in radians; h to the right, v downward.
#pragma once

#include "toolkit/xvt_types.h"

struct Part;
struct Workspace;

// Perpendicular distance to the infinite line through the points; a
// vertical line is treated as a segment.
double DistanceToSegment(int px, int py, int x1, int y1, int x2, int y2);
double PointDistance(int x1, int y1, int x2, int y2);
double Hypot(double a, double b);
// One step of 2 pi each way into -pi..pi (rounded constants).
double WrapAnglePi(double a);

// c = a x b; c must not be a or b.
void MatMul3x3(double* c, const double* a, const double* b);
void MatMul4x4(double* c, const double* a, const double* b);
void SetIdentity4x4(double* m);
void TransposeMatrix4(const double* src, double* dst);
void CopyMatrix4x4(double* dst, const double* src);

float ColorRedFloat(COLOR c);
float ColorGreenFloat(COLOR c);
float ColorBlueFloat(COLOR c);
void ColorToGLFloat4(COLOR c, float* rgba);
void ColorToGLFloat3(COLOR c, float* rgb);
// Divides by the length; a zero vector stays as it is.
void NormalizeVector3f(float* v);
// out = a x b normalised (the face normal of two edges).
void CrossProductNormalized(const float* a, const float* b, float* out);
// Normalises; a zero vector becomes (1, 0, 0).
void NormalizeOrDefault(float* x, float* y, float* z);

// The workspace canvas less margins of 50 above and below and 30 left and
// right, scaled; (ch, cv) its centre.
void WorkspaceDrawRect(const Workspace* ws, float scale, RCT* out, int* ch, int* cv);
bool IsThreeDTransformType(int type);
// Projects n points (x, y, z triples) through the 4 x 4 matrix m: mode 0
// parallel, mode 1 with the eye 500 units out.
void ProjectPoints3D(const double* pts, const double* m, int ch, int cv, PNT* out, int n,
                     RCT* extent, int mode, double scale, int margin);

// Row-pointer matrices on the toolkit heap; failure ends the program.
int** AllocIntMatrix(int rows, int cols);
double** AllocDoubleMatrix(int rows, int cols);
void FreeMatrix(void* m);
// Three-level blocks on the C heap ([i][j][k]); null on failure.
double*** Alloc3DDoubleBlock(int na, int nb, int nc);
float*** Alloc3DFloatBlock(int na, int nb, int nc);
void Free3DBlock(float*** b);
void Free3DDoubleBlock(double*** b);

// Labels of 2D shapes: side from shorts[0] (0 above, 1 below, 2 left,
// 3 right, else centred), distance choice2 x scale.
void DrawShapeLabelForPoints(WINDOW win, const Part* part, const PNT* pts, int n, double scale,
                             RCT* extent, const char* text);
void DrawShapeLabelForRect(WINDOW win, const Part* part, const RCT* r, double scale, RCT* extent);
// Where the label goes for the given bounds, text width and font metrics;
// extent (when given) grows to hold it.
PNT ShapeLabelPosition(int side, int distance, int minX, int maxX, int minY, int maxY, int width,
                       int leading, int ascent, int descent, RCT* extent);
