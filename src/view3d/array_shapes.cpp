// The 3D parts drawn from arrays on their pins: Array Extrusion, Array
// Revolution, Array Bender, 3D Surface, 3D Blob and 3D Vector. One shell for
// all of them, each a row of kRows (names, pins, settings keys, dialog
// controls and the function that draws one element). The shell creates,
// lays out, draws and edits the part on the workspace, reads its inputs and
// hands them with the transform to the shape engine; the row's drawing
// builds the mesh (array_meshes.h) and draws it.
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "arrays/shape_engines.h"
#include "core/create_slots.h"
#include "core/part_window.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "parts/display/display_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "view2d/shape_parts.h"
#include "view3d/array_meshes.h"
#include "view3d/view3d.h"
#include "view3d/view3d_parts.h"

namespace {

struct Arr3DRow;

// Passed to the shape engine as the opaque context and handed back to the row's draw function. It
// holds the part being drawn, its row, and the render scale Arr3DRender received.
struct Arr3DContext {
  Part* part;
  const Arr3DRow* row;
  double scale;
};

// Control ids of a row's settings dialog (0: the row has no such control).
struct DialogIds {
  int fillGroup;  // then "Enable" +1, "Color:" +2, the colour patch +3
  // The End Caps check box; 0 leaves it out.
  int caps;
  int lineGroup;  // then "Enable" +1, "Color:" +2, the patch +3, "Width:" +4, the width +5
  // A nonzero id adds a Structure group holding the steps field and the axis list. With 0, an axis
  // list, if the row has one, follows the wireframe group.
  int structureGroup;
  int steps;  // its label is steps - 1
  int axis;   // a list button; its label is axis - 1
  const char* axisLabel;
  int mode;  // a list button inside the wireframe group; its label is mode - 1
};

// Each part type has one constant row. A row's position in kRows fixes its create slot.
struct Arr3DRow {
  // The part type that RowOf matches; version is stored in new parts.
  int type;
  int version;
  const char* displayName;
  const char* dialogTitle;
  // Body titles and their offsets, handed to the body layout and drawing through BodyOf.
  const char* titles[2];
  int titleDx[2], titleDy[2];
  bool nameLabel;
  int top, bottom;  // body y - top .. y + bottom, 60 wide
  int valuePins;    // the transform pin follows them
  // Labels of the value pins in pin order. The v[] indexes in the draw functions follow the same
  // order.
  const char* pinLabels[8];
  // The value each value pin takes while unconnected, handed to View3DShapePropagate.
  double unconnected[8];
  unsigned required;  // value pins that must be driven, bit per pin
  int copied;         // value pins handed to the shape engine
  int ownPin;         // a copied pin the drawing reads itself (given to the engine as 0), -1 for none
  bool bend;          // one call with the inputs as they are
  // Prefix of the row's settings keys; Key appends an item, as in THREEDARRAYEXTRUDE_LINE_COLOR.
  const char* keyPrefix;
  // The line colour a new part gets when no setting is stored.
  int lineDefault;
  // An index into p.shorts, like stepsShort, axisShort and modeShort.
  int capsShort;       // -1: none
  bool capsWritten;    // OK writes END_CAPS
  int stepsShort;      // -1: none (not a setting)
  int axisShort;       // -1: none (a setting)
  int modeShort;       // -1: none (not a setting)
  bool vector;         // the arrow's own settings and dialog
  // The dialog resource registered with the row's controls and opened by its settings dialog.
  int dialogResource;
  DialogIds ids;
  int glFace;          // faces whose material the fill sets
  // Called by the shape engine with the context to build and draw the mesh.
  ArrayShapeCallback draw;
};

std::string Key(const Arr3DRow& row, const char* item) { return std::string(row.keyPrefix) + item; }

// ---------------------------------------------------------------------------
// Drawing in the 3D View

// The array on a pin as doubles per parameter; false when it is not an
// array of `params` parameters or a value is missing or not finite.
bool ReadParameters(double id, int params, int count, std::vector<double>* out) {
  // The parameter count and element count are checked before reading. Parameter k fills its own
  // block starting at k·count. Example: a 2-parameter profile of n points holds x in [0, n) and y
  // in [n, 2n), which is why callers pass data() + n as y.
  if (!IsArray(id) || ArrayParameterCount(id) != params || ArrayElementCount(id) != count) return false;
  out->resize(static_cast<size_t>(params) * count);
  for (int k = 0; k < params; ++k)
    if (!ArrayParameterToDoubles(id, k, out->data() + static_cast<size_t>(k) * count)) return false;
  // One missing (NOVALUE) or non-finite value rejects the whole array.
  return std::all_of(out->begin(), out->end(), [](double v) { return v != NOVALUE && std::isfinite(v); });
}

// Every parameter with missing values read as 0.
bool ReadZeroed(double id, int params, std::vector<double>* out) {
  // The element count comes from the array itself, so any length of one or more is accepted.
  const int count = ArrayElementCount(id);
  if (!IsArray(id) || ArrayParameterCount(id) != params || count < 1) return false;
  out->resize(static_cast<size_t>(params) * count);
  for (int k = 0; k < params; ++k)
    if (ArrayGetParameterDoubles(id, k, out->data() + static_cast<size_t>(k) * count) != count) return false;
  return true;
}

// Sizes of the first two dimensions; 0 dims for a non-array.
int Dimensions(double id, uint32_t* s0, uint32_t* s1) {
  uint16_t params = 0, dims = 0;
  uint32_t s2 = 0;
  *s0 = *s1 = 0;
  // Both sizes stay 0 when the shape cannot be read; the third size is read and then dropped.
  if (!ArrayGetShape3(id, &params, &dims, s0, s1, &s2)) return 0;
  return dims;
}

void DrawMesh(const ShapeMesh& mesh, const Arr3DContext& c, const double* m, bool lines) {
  const Part& p = *c.part;
  // The element transform m wraps both passes, and View3DPopMatrix at the end restores the
  // previous matrix.
  View3DPushMatrix(m);
  if (!mesh.faces.empty()) {
    // The fill colour colors[1] is applied to the row's glFace: front faces only for extrusion and
    // bender, both sides for revolution, surface and blob.
    View3DSetMaterial(c.row->glFace, GL_AMBIENT_AND_DIFFUSE, static_cast<COLOR>(p.colors[1]));
    glBegin(GL_TRIANGLES);
    // Each vertex is 6 floats, the normal at k and the position at k + 3.
    for (size_t k = 0; k + 6 <= mesh.faces.size(); k += 6) {
      glNormal3fv(&mesh.faces[k]);
      glVertex3fv(&mesh.faces[k + 3]);
    }
    glEnd();
  }
  if (lines && !mesh.lines.empty()) {
    View3DSetLineColor(static_cast<COLOR>(p.colors[0]));
    // Lines are drawn unlit in the flat line colour colors[0]. Lighting and a width of 1 are
    // restored afterwards, so later drawing starts from the usual state.
    glDisable(GL_LIGHTING);
    // choice2 is the wireframe width times the render scale, e.g. 2 at scale 1.5 gives 3. A
    // choice2 of 0, which the blob's curve can bring, gives 1 unscaled.
    glLineWidth(static_cast<float>(p.choice2 ? p.choice2 * c.scale : 1.0));
    glBegin(GL_LINES);
    // Each segment end is 3 floats.
    for (size_t k = 0; k + 3 <= mesh.lines.size(); k += 3) glVertex3fv(&mesh.lines[k]);
    glEnd();
    glLineWidth(1.0f);
    glEnable(GL_LIGHTING);
  }
  View3DPopMatrix();
}

// choice turns the fill on, and a nonzero choice2 turns the lines on. Caps come from
// p.shorts[capsShort], and never when capsShort is negative.
int MeshParts(const Part& p, int capsShort) {
  return (p.choice ? kMeshFill : 0) | (p.choice2 ? kMeshLines : 0) |
         (capsShort >= 0 && p.shorts[capsShort] ? kMeshCaps : 0);
}

// Working buffers of the drawings, kept between renders.
ShapeMesh& Mesh() {
  // One mesh serves every part. Each mesh builder clears it first, so it holds only the latest
  // element's geometry.
  static ShapeMesh mesh;
  return mesh;
}
std::vector<double>& Buffer(int k) {
  // Four double buffers. The bender uses all four and the other draws only buffer 0; each draw
  // refills what it uses.
  static std::array<std::vector<double>, 4> buffers;
  return buffers[k];
}

// X, Y and Z are v[1..3] and Depth is v[5]. The profile is read from pin 4 itself, whose value
// Arr3DRender zeroes for the engine. Depth is the half-depth, so Depth 100 at scale 1 makes a
// solid 200 deep.
int ExtrusionDrawElement(void* context, double* v, const double* m) {
  const auto& c = *static_cast<const Arr3DContext*>(context);
  const Part& p = *c.part;
  const double id = p.term[4].value;
  const int n = ArrayElementCount(id);
  std::vector<double>& xy = Buffer(0);
  // An unusable profile draws nothing for this element; every path through the function returns 1.
  if (!ReadParameters(id, 2, n, &xy)) return 1;
  const double at[3] = {v[1], v[2], v[3]};
  // MeshParts with index 0 takes the End Caps flag from shorts[0].
  if (ExtrusionMesh({xy.data(), xy.data() + n, n}, at, v[5], c.scale, MeshParts(p, 0), &Mesh()))
    DrawMesh(Mesh(), c, m, p.choice2 != 0);
  return 1;
}

// The most revolution steps drawn; it is also the step count of new parts and the dialog's upper
// limit.
constexpr int kMaxSteps = 40;

// X, Y and Z are v[0..2], and the profile is read from pin 3. shorts[0] holds the steps, shorts[1]
// the caps flag and shorts[2] the axis.
int RevolutionDrawElement(void* context, double* v, const double* m) {
  const auto& c = *static_cast<const Arr3DContext*>(context);
  const Part& p = *c.part;
  const double id = p.term[3].value;
  const int n = ArrayElementCount(id);
  std::vector<double>& rw = Buffer(0);
  if (!ReadParameters(id, 2, n, &rw)) return 1;
  // Below 3 steps draws the default 40; a file's count beyond 40 is held there.
  const int steps = p.shorts[0] < 3 ? kMaxSteps : std::min<int>(p.shorts[0], kMaxSteps);
  const double at[3] = {v[0], v[1], v[2]};
  if (RevolutionMesh({rw.data(), rw.data() + n, n}, steps, p.shorts[2], at, c.scale, MeshParts(p, 1), &Mesh()))
    DrawMesh(Mesh(), c, m, p.choice2 != 0);
  return 1;
}

// Because the row sets bend, the pins arrive as they are, so v[4] and v[5] are read directly as
// the Section and Path arrays.
int BenderDrawElement(void* context, double* v, const double* m) {
  const auto& c = *static_cast<const Arr3DContext*>(context);
  const Part& p = *c.part;
  // The sizes come from the arrays, and ReadParameters then insists on them; the Path's count also
  // fixes the lengths the Scale and Twist arrays need.
  const int n = ArrayElementCount(v[4]), count = ArrayElementCount(v[5]);
  std::vector<double>&sec = Buffer(0), &path = Buffer(1), &scale = Buffer(2), &twist = Buffer(3);
  if (!ReadParameters(v[4], 2, n, &sec) || !ReadParameters(v[5], 3, count, &path)) return 1;
  // The path as x, y, z per point.
  std::vector<double> xyz(static_cast<size_t>(3) * count);
  // Transposes the path from one block per coordinate to x, y, z per point, the layout BenderMesh
  // reads.
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < 3; ++k) xyz[3 * i + k] = path[static_cast<size_t>(k) * count + i];
  std::vector<double> sx(count), sy(count), turn(count);
  // A Scale array needs one value per path point and one or two parameters. With one parameter,
  // (params − 1)·count is 0 and sy repeats sx; with two, the second block gives sy. A plain value
  // scales both.
  if (IsArray(v[6])) {
    const int params = ArrayParameterCount(v[6]);
    if ((params != 1 && params != 2) || !ReadParameters(v[6], params, count, &scale)) return 1;
    for (int i = 0; i < count; ++i) sx[i] = scale[i], sy[i] = scale[(params - 1) * count + i];
  } else {
    std::fill(sx.begin(), sx.end(), v[6]);
    std::fill(sy.begin(), sy.end(), v[6]);
  }
  // A Twist array needs one parameter and one value per path point. A plain value that is missing
  // or not finite turns the section by 0.
  if (IsArray(v[7])) {
    if (!ReadParameters(v[7], 1, count, &twist)) return 1;
    turn = twist;
  } else {
    std::fill(turn.begin(), turn.end(), std::isfinite(v[7]) && v[7] != NOVALUE ? v[7] : 0.0);
  }
  const double at[3] = {v[1], v[2], v[3]};
  if (BenderMesh({sec.data(), sec.data() + n, n}, xyz.data(), count, sx.data(), sy.data(), turn.data(), at,
                 MeshParts(p, 0), &Mesh()))
    DrawMesh(Mesh(), c, m, p.choice2 != 0);
  return 1;
}

// X, Y and Z are v[0..2], Width is v[3], Height is v[4], and the axis is in shorts[1]. The height
// array on pin 5 is read from the pin, because the row copies only the first 5 pins to the engine.
int SurfaceDrawElement(void* context, double* v, const double* m) {
  const auto& c = *static_cast<const Arr3DContext*>(context);
  const Part& p = *c.part;
  const double id = p.term[5].value;
  uint32_t n0 = 0, n1 = 0;
  std::vector<double>& h = Buffer(0);
  // Needs a 2-D array of at least 2 × 2. The first dimension becomes n0 and runs along the Height;
  // the second becomes n1 and runs along the Width.
  if (Dimensions(id, &n0, &n1) != 2 || n0 < 2 || n1 < 2 || !ReadZeroed(id, 1, &h)) return 1;
  const double at[3] = {v[0], v[1], v[2]};
  if (SurfaceMesh(h.data(), static_cast<int>(n0), static_cast<int>(n1), at, v[3], v[4], c.scale, p.shorts[1],
                  MeshParts(p, -1), &Mesh()))
    DrawMesh(Mesh(), c, m, p.choice2 != 0);
  return 1;
}

// A 3-parameter array on pin 6, which is not copied to the engine, supplies x, y and z in blocks
// starting at 0, count and 2·count.
int BlobDrawElement(void* context, double* v, const double* m) {
  const auto& c = *static_cast<const Arr3DContext*>(context);
  const Part& p = *c.part;
  const double id = p.term[6].value;
  uint32_t n0 = 0, n1 = 0;
  const int dims = Dimensions(id, &n0, &n1);
  std::vector<double>& xyz = Buffer(0);
  if ((dims != 1 && dims != 2) || !ReadZeroed(id, 3, &xyz)) return 1;
  const size_t count = xyz.size() / 3;
  const double* x = xyz.data();
  const double at[3] = {v[0], v[1], v[2]};
  // The three size pins scale each axis separately, multiplied by the render scale.
  const double f[3] = {c.scale * v[3], c.scale * v[4], c.scale * v[5]};
  if (dims == 1) {
    // A curve: drawn whatever the fill and wireframe say.
    if (PolylineMesh(x, x + count, x + 2 * count, static_cast<int>(n0), at, f, &Mesh())) DrawMesh(Mesh(), c, m, true);
    return 1;
  }
  // For a 2-D array, shorts[0] holds the line mode.
  if (SheetMesh(x, x + count, x + 2 * count, static_cast<int>(n0), static_cast<int>(n1), at, f, p.shorts[0],
                MeshParts(p, -1), &Mesh()))
    DrawMesh(Mesh(), c, m, p.choice2 != 0);
  return 1;
}

// The two ends v[1..3] and v[4..6] are scaled before the transform. The Color pin v[0] is passed
// to View3DPinColor with colors[0] as the fallback. choice turns the arrowhead on.
int VectorDrawElement(void* context, double* v, const double* m) {
  const auto& c = *static_cast<const Arr3DContext*>(context);
  const Part& p = *c.part;
  const double s = c.scale;
  const double p0[3] = {s * v[1], s * v[2], s * v[3]}, p1[3] = {s * v[4], s * v[5], s * v[6]};
  ArrowMesh(p0, p1, p.choice != 0, &Mesh());
  View3DPushMatrix(m);
  View3DSetLineColor(View3DPinColor(v[0], static_cast<COLOR>(p.colors[0])));
  glDisable(GL_LIGHTING);
  // choice2 is used without DrawMesh's zero fallback; the vector dialog keeps it between 1 and 10.
  glLineWidth(static_cast<float>(p.choice2 * s));
  glBegin(GL_LINES);
  for (size_t k = 0; k + 3 <= Mesh().lines.size(); k += 3) glVertex3fv(&Mesh().lines[k]);
  glEnd();
  glLineWidth(1.0f);
  glEnable(GL_LIGHTING);
  View3DPopMatrix();
  return 1;
}

// ---------------------------------------------------------------------------
// The rows

constexpr int kBlack = 0x07000000, kRed = 0x01FF0000;
// Shared by extrusion and bender. The fill group is 10 (Enable 11, Color 12, patch 13), End Caps
// is 14 and the wireframe group is 21 (22 to 26); there is no structure group, steps, axis or
// mode.
constexpr DialogIds kSweepIds{10, 14, 21, 0, 0, 0, nullptr, 0};

// The required masks name the extrusion's Shape pin, the bender's Section and Path, and the Array
// pin of surface and blob. For surface and blob, copied stops just before the Array pin, which
// their draws read themselves. The revolution keeps its caps in shorts[1] but never writes
// END_CAPS.
constexpr Arr3DRow kRows[] = {
    {293, 0, "3D Array Extrude", "3D Array Extrusion", {"Array", "Extrusion"}, {20, 25}, {-70, -55}, false, 85, 60,
     6, {"Color", "X", "Y", "Z", "Shape", "Depth"}, {-1.0, 0.0, 0.0, 0.0, 0.0, 100.0}, 1u << 4, 6, 4, false,
     "THREEDARRAYEXTRUDE_", kBlack, 0, true, -1, -1, -1, false, 2374, kSweepIds, GL_FRONT, ExtrusionDrawElement},
    {294, 0, "Array Revolution", "3D Array Revolution", {"Array", "Revolve"}, {20, 25}, {-50, -35}, false, 65, 40,
     4, {"X", "Y", "Z", "Shape"}, {0.0, 0.0, 0.0, 0.0}, 1u << 3, 4, 3, false, "THREEDARRAYREVOLVE_", kBlack, 1,
     false, 0, 2, -1, false, 2466, {40, 44, 51, 30, 32, 62, "Axis:", 0}, GL_FRONT_AND_BACK, RevolutionDrawElement},
    {320, 0, "3D Array Bender", "3D Array Bender", {"Array", "Bender"}, {20, 25}, {-85, -70}, false, 100, 75, 8,
     {"Color", "X", "Y", "Z", "Section", "Path", "Scale", "Twist"}, {-1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0},
     (1u << 4) | (1u << 5), 8, -1, true, "THREEDARRAYBENDER_", kBlack, 0, true, -1, -1, -1, false, 2904, kSweepIds,
     GL_FRONT, BenderDrawElement},
    {186, 0, "3D Surface", "3D Surface", {"Surface", nullptr}, {25, 0}, {-56, 0}, true, 74, 60, 6,
     {"X", "Y", "Z", "Width", "Height", "Array"}, {0.0, 0.0, 0.0, 100.0, 100.0, 0.0}, 1u << 5, 5, -1, false,
     "THREEDSURFACE_", kRed, -1, false, -1, 1, -1, false, 2564, {30, 0, 41, 0, 0, 62, "Array Data Axis:", 0},
     GL_FRONT_AND_BACK, SurfaceDrawElement},
    {187, 0, "3D Blob", "3D Blob", {"Blob", nullptr}, {25, 0}, {-64, 0}, true, 82, 68, 7,
     {"X", "Y", "Z", "X Size", "Y Size", "Z Size", "Array"}, {0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0.0}, 1u << 6, 6, -1,
     false, "THREEDBLOB_", kRed, -1, false, -1, -1, 0, false, 2524, {30, 0, 41, 0, 0, 0, nullptr, 56},
     GL_FRONT_AND_BACK, BlobDrawElement},
    {103, 1, "3D Vector", "3D Vector", {"Vector", nullptr}, {20, 0}, {-60, 0}, true, 74, 60, 7,
     {"Color", "X0", "Y0", "Z0", "X1", "Y1", "Z1"}, {-1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, 0u, 7, -1, false,
     "VECTOR_3D_", kBlack, -1, false, -1, -1, -1, true, 8634, {}, GL_FRONT, VectorDrawElement},
};
// The number of rows, looped over at registration.
constexpr int kRowCount = static_cast<int>(std::size(kRows));

// A linear search by type. An unknown type gives nullptr, and every caller then does nothing.
const Arr3DRow* RowOf(int type) {
  for (const Arr3DRow& r : kRows)
    if (r.type == type) return &r;
  return nullptr;
}

// ---------------------------------------------------------------------------
// The part on the workspace

void Arr3DInit(WINDOW win, const Arr3DRow& row, const char* name) {
  const int i = PartAppend(win, row.type, name);
  // A negative index means no part was added.
  if (i < 0) return;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[i];
  p.version = static_cast<int16_t>(row.version);
  p.pointCount = 1;
  // The new part sits 100 to the right of and 150 below the window's scroll position.
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  // The vector reads its own fixed keys, and the other rows read keys built from their prefix.
  // colors[0] is the line colour, colors[1] the fill colour, choice the fill switch (the arrowhead
  // for the vector), and choice2 the line width, where 0 means no wireframe.
  if (row.vector) {
    p.colors[0] = SettingsGetInt("VECTOR_3D_COLOR", 0x0BFFFFFF);
    p.choice = SettingsGetInt("VECTOR_3D_ARROW_ENABLE", 1);
    p.choice2 = SettingsGetInt("VECTOR_3D_WIDTH", 1);
  } else {
    p.colors[0] = SettingsGetInt(Key(row, "LINE_COLOR").c_str(), row.lineDefault);
    p.colors[1] = SettingsGetInt(Key(row, "FILL_COLOR").c_str(), 0x0BFFFFFF);
    p.choice = SettingsGetInt(Key(row, "FILL_ENABLE").c_str(), 1);
    p.choice2 = SettingsGetInt(Key(row, "LINE_WIDTH").c_str(), 0);
  }
  if (row.capsShort >= 0)
    p.shorts[row.capsShort] = static_cast<int16_t>(SettingsGetInt(Key(row, "END_CAPS").c_str(), 0));
  // Steps start at 40 and are not taken from settings.
  if (row.stepsShort >= 0) p.shorts[row.stepsShort] = kMaxSteps;
  if (row.axisShort >= 0) p.shorts[row.axisShort] = static_cast<int16_t>(SettingsGetInt(Key(row, "AXIS").c_str(), 0));
  // The value pins plus one transform pin, all inputs, each starting at 0.
  p.terminalCount = p.inputCount = static_cast<int16_t>(row.valuePins + 1);
  for (int k = 0; k <= row.valuePins; ++k) {
    p.term[k].value = 0.0;
    p.term[k].isInput = 1;
    p.term[k].isOutput = 0;
  }
  PartFinishCreate(win);
}

View3DBody BodyOf(const Arr3DRow& row) {
  // The value pins 16 apart down the left edge, centred on the point.
  return {30,         row.top,      row.bottom,   3 - 8 * row.valuePins, row.valuePins, row.pinLabels,
          {row.titles[0], row.titles[1]}, {row.titleDx[0], row.titleDx[1]}, {row.titleDy[0], row.titleDy[1]},
          row.nameLabel};
}

// Layout, Draw and Outline all build the body from the row through BodyOf and skip parts that have
// no row.
void Arr3DLayout(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (const Arr3DRow* row = p ? RowOf(p->type) : nullptr) View3DBodyLayout(win, *p, BodyOf(*row));
}

void Arr3DDraw(WINDOW win, int i, const RCT* clip) {
  Part* p = PartOfWindow(win, i);
  if (const Arr3DRow* row = p ? RowOf(p->type) : nullptr) View3DBodyDraw(win, *p, BodyOf(*row), clip);
}

void Arr3DOutline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (const Arr3DRow* row = p ? RowOf(p->type) : nullptr) View3DBodyOutline(win, *p, BodyOf(*row));
}

// Hit testing is the shared display body test, the same for every row.
int Arr3DHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

// Unconnected pins take the row's defaults, and the required mask names the pins that must be
// driven, such as the bender's Section and Path.
void Arr3DPropagate(WINDOW win, Part* parts, int, int i) {
  if (const Arr3DRow* row = RowOf(parts[i].type))
    View3DShapePropagate(win, parts, i, row->valuePins, row->unconnected, row->required);
}

void Arr3DRender(Part* parts, int i, float scale) {
  Part& p = parts[i];
  const Arr3DRow* row = RowOf(p.type);
  // Nothing is drawn until the part has a value.
  if (!row || !p.hasValue) return;
  double values[ARRAY_SHAPE3D_MAX_VALUES];
  // Only the first copied pin values go to the engine; values must hold that many, which is at
  // most 8 here.
  for (int k = 0; k < row->copied; ++k) values[k] = p.term[k].value;
  // The profile is drawn whole from its own pin, once: not one solid per
  // profile point.
  if (row->ownPin >= 0) values[row->ownPin] = 0.0;
  // ctx lives on this stack frame, so the engine may use it only during the call below.
  Arr3DContext ctx{&p, row, scale};
  // The transform pin is the one right after the value pins.
  const double transform = View3DTransformOf(p, row->valuePins);
  // The bender goes through ArrayApplyFunctionBend and every other row through ArrayApply3DShape;
  // both receive the row's draw function and ctx.
  if (row->bend)
    ArrayApplyFunctionBend(values, row->copied, transform, 4, 0, parts, i, &ctx, row->draw);
  else
    ArrayApply3DShape(values, row->copied, transform, 4, 0, parts, i, &ctx, row->draw);
}

// ---------------------------------------------------------------------------
// Dialogs

std::vector<xres::Ctl> SweepControls(const Arr3DRow& row) {
  using namespace xres;
  const DialogIds& d = row.ids;
  std::vector<Ctl> c;
  // Only the revolution has a Structure group, holding the steps field and the axis list.
  if (d.structureGroup) {
    c.push_back(GroupBegin(d.structureGroup, "Structure"));
    c.push_back(Text(d.steps - 1, "Revoluton Steps:"));
    c.push_back(Edit(d.steps).W(50));
    c.push_back(Text(d.axis - 1, d.axisLabel));
    c.push_back(ListButton(d.axis).W(60));
    c.push_back(GroupEnd());
  }
  c.push_back(GroupBegin(d.fillGroup, "Solid Fill"));
  c.push_back(Check(d.fillGroup + 1, "Enable"));
  c.push_back(Text(d.fillGroup + 2, "Color:"));
  c.push_back(Group(d.fillGroup + 3, "").Size(70, 44));
  // End Caps appears only where the row has a caps id: extrusion, revolution and bender.
  if (d.caps) c.push_back(Check(d.caps, "End Caps"));
  c.push_back(GroupEnd());
  c.push_back(GroupBegin(d.lineGroup, "Wireframe"));
  c.push_back(Check(d.lineGroup + 1, "Enable"));
  c.push_back(Text(d.lineGroup + 2, "Color:"));
  c.push_back(Group(d.lineGroup + 3, "").Size(70, 44));
  c.push_back(Text(d.lineGroup + 4, "Width:"));
  c.push_back(Edit(d.lineGroup + 5).W(50));
  // The blob's line mode list sits inside the wireframe group.
  if (d.mode) {
    c.push_back(Text(d.mode - 1, "Mode:"));
    c.push_back(ListButton(d.mode).W(110));
  }
  c.push_back(GroupEnd());
  // The surface's axis list follows the wireframe group, because that row has no Structure group.
  if (d.axis && !d.structureGroup) {
    c.push_back(Text(d.axis - 1, d.axisLabel));
    c.push_back(ListButton(d.axis).W(60));
  }
  // Delete starts hidden, and the handler shows it when the dialog is created.
  for (const Ctl& k : {DefButton(PART_DIALOG_OK, "OK"), Button(PART_DIALOG_CANCEL, "Cancel"),
                       Button(PART_DIALOG_DELETE, "Delete").Hidden()})
    c.push_back(k);
  return c;
}

// A working copy of the part's settings while the dialog runs, written back only on OK. result
// starts as Cancel and is set by the button events.
struct SweepDialogInfo {
  const Arr3DRow* row;
  COLOR colors[2];
  int fill, lines, width, caps, steps, axis, mode;
  int result;
};

bool SweepDialogOk(const SweepDialogInfo& d) {
  // OK needs the fill or the wireframe on and a width from 1 to 10, plus steps from 3 to 40 where
  // the row has a steps field. Example: with both fill and wireframe off, OK stays disabled
  // whatever the width.
  if (!(d.fill || d.lines) || d.width < 1 || d.width > 10) return false;
  return !d.row->ids.steps || (d.steps >= 3 && d.steps <= kMaxSteps);
}

void SetInt(WINDOW dlg, int id, int v) {
  char text[24];
  std::snprintf(text, sizeof text, "%d", v);
  DialogSetText(dlg, id, text);
}
// The field's whole number, else v as it was (OK then says why).
int GetInt(WINDOW dlg, int id, int v) {
  DialogWholeNumberField(dlg, id, &v);
  return v;
}
void SetChecked(WINDOW dlg, int id, int on) { xvt_ctl_set_checked(xvt_win_get_ctl(dlg, id), on != 0); }
// Flips the flag between 0 and 1 and mirrors it in the check box.
void Toggle(WINDOW dlg, int id, int* flag) {
  *flag = *flag ? 0 : 1;
  SetChecked(dlg, id, *flag);
}

int32_t SweepDialogHandler(WINDOW dlg, EVENT* ev) {
  // d is the data attached to the dialog window; until it is set, events do nothing.
  auto* d = static_cast<SweepDialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d) return 0;
  const DialogIds& ids = d->row->ids;
  // Number filtering of the width field and the steps field (−1 when the row has none) is handled
  // first, then the OK, Cancel and Delete buttons; either one ends the event here.
  if (DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK, {{ids.lineGroup + 5, true}, {ids.steps ? ids.steps : -1, true}}) ||
      PartDialogButtonEvent(dlg, ev, &d->result))
    return 0;
  static const char* const kAxes[] = {"X", "Y", "Z"};
  static const char* const kModes[] = {"Normal", "Just X Lines", "Just Y Lines"};
  // On creation the colour patches are bound to the two colours, Delete is shown, and every
  // control is filled from d.
  if (ev->type == E_CREATE) {
    display::MakeSwatch(dlg, ids.fillGroup + 3, &d->colors[1]);
    display::MakeSwatch(dlg, ids.lineGroup + 3, &d->colors[0]);
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), true);
    SetInt(dlg, ids.lineGroup + 5, d->width);
    SetChecked(dlg, ids.fillGroup + 1, d->fill);
    SetChecked(dlg, ids.lineGroup + 1, d->lines);
    if (ids.caps) SetChecked(dlg, ids.caps, d->caps);
    if (ids.steps) SetInt(dlg, ids.steps, d->steps);
    if (ids.axis) display::FillList(dlg, ids.axis, kAxes, 3, d->axis);
    if (ids.mode) display::FillList(dlg, ids.mode, kModes, 3, d->mode);
  } else if (ev->type == E_CONTROL) {
    const int id = ev->v.ctl.id;
    // Each control updates its own field in d; the two lists are clamped to 0..2.
    if (id == ids.fillGroup + 1) {
      Toggle(dlg, id, &d->fill);
    } else if (id == ids.lineGroup + 1) {
      Toggle(dlg, id, &d->lines);
    } else if (ids.caps && id == ids.caps) {
      Toggle(dlg, id, &d->caps);
    } else if (id == ids.lineGroup + 5) {
      d->width = GetInt(dlg, id, d->width);
    } else if (ids.steps && id == ids.steps) {
      d->steps = GetInt(dlg, id, d->steps);
    } else if (ids.axis && id == ids.axis) {
      d->axis = std::clamp(display::ListSelection(dlg, id), 0, 2);
    } else if (ids.mode && id == ids.mode) {
      d->mode = std::clamp(display::ListSelection(dlg, id), 0, 2);
    }
  } else if (ev->type == E_UPDATE) {
    // An update only repaints the background and returns without rechecking OK, as does any other
    // event.
    xvt_dwin_clear(dlg, xvt_vobj_get_attr(dlg, ATTR_BACK_COLOR));
    return 0;
  } else {
    return 0;
  }
  // After creation or any control change, OK is enabled only while SweepDialogOk holds.
  xvt_vobj_set_enabled(xvt_win_get_ctl(dlg, PART_DIALOG_OK), SweepDialogOk(*d));
  return 0;
}

int SweepDialog(WINDOW win, int i, const Arr3DRow& row) {
  Part& p = *PartOfWindow(win, i);
  // Steps below 3 are raised to 3 on the part before the dialog opens, so the field starts valid;
  // the change stays even if the dialog is cancelled.
  if (row.stepsShort >= 0 && p.shorts[row.stepsShort] < 3) p.shorts[row.stepsShort] = 3;
  // The width starts at 1 when the wireframe is off, so the field holds a value that OK accepts.
  SweepDialogInfo d{&row,
                    {static_cast<COLOR>(p.colors[0]), static_cast<COLOR>(p.colors[1])},
                    p.choice != 0 ? 1 : 0,
                    p.choice2 != 0 ? 1 : 0,
                    p.choice2 != 0 ? p.choice2 : 1,
                    row.capsShort >= 0 && p.shorts[row.capsShort] ? 1 : 0,
                    row.stepsShort >= 0 ? p.shorts[row.stepsShort] : 0,
                    row.axisShort >= 0 ? std::clamp<int>(p.shorts[row.axisShort], 0, 2) : 0,
                    row.modeShort >= 0 ? std::clamp<int>(p.shorts[row.modeShort], 0, 2) : 0,
                    PART_DIALOG_CANCEL};
  const int result = PartRunSettingsDialog(win, i, row.dialogResource, SweepDialogHandler, &d, &d.result);
  // Delete reports 1 and Cancel 0, both without changing the part; OK goes on to store the
  // settings and reports 1.
  if (result != PART_DIALOG_OK) return result == PART_DIALOG_DELETE ? 1 : 0;
  p.colors[0] = static_cast<int32_t>(d.colors[0]);
  p.colors[1] = static_cast<int32_t>(d.colors[1]);
  p.choice = d.fill;
  // choice2 holds the width while the wireframe is on and 0 when it is off.
  p.choice2 = d.lines ? d.width : 0;
  SettingsSetInt(Key(row, "LINE_COLOR").c_str(), static_cast<int>(d.colors[0]));
  SettingsSetInt(Key(row, "FILL_COLOR").c_str(), static_cast<int>(d.colors[1]));
  SettingsSetInt(Key(row, "FILL_ENABLE").c_str(), d.fill);
  SettingsSetInt(Key(row, "LINE_WIDTH").c_str(), p.choice2);
  if (row.capsShort >= 0) {
    p.shorts[row.capsShort] = static_cast<int16_t>(d.caps);
    // Only extrusion and bender save END_CAPS; the revolution keeps its caps flag with the part.
    if (row.capsWritten) SettingsSetInt(Key(row, "END_CAPS").c_str(), d.caps);
  }
  if (row.stepsShort >= 0) p.shorts[row.stepsShort] = static_cast<int16_t>(d.steps);
  if (row.axisShort >= 0) {
    p.shorts[row.axisShort] = static_cast<int16_t>(d.axis);
    SettingsSetInt(Key(row, "AXIS").c_str(), d.axis);
  }
  // The blob's mode is kept with the part only and never saved to settings.
  if (row.modeShort >= 0) p.shorts[row.modeShort] = static_cast<int16_t>(d.mode);
  SettingsSave();
  return 1;
}

// Control ids of the vector dialog.
enum : int { kVectorColorText = 11, kVectorSwatch = 12, kVectorWidthText = 21, kVectorWidth = 22, kVectorArrow = 31 };

std::vector<xres::Ctl> VectorControls() {
  using namespace xres;
  return {Text(kVectorWidthText, "Line Width:"),
          Edit(kVectorWidth).W(50),
          Text(kVectorColorText, "Line Color:"),
          Group(kVectorSwatch, "").Size(70, 44),
          Check(kVectorArrow, "Enable Arrowhead"),
          DefButton(PART_DIALOG_OK, "OK"),
          Button(PART_DIALOG_CANCEL, "Cancel"),
          Button(PART_DIALOG_DELETE, "Delete").Hidden()};
}

// A working copy of the vector's colour, arrowhead flag and width, plus the button result.
struct VectorDialogInfo {
  COLOR color;
  int arrow, width;
  int result;
};

int32_t VectorDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<VectorDialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d || DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK, {{kVectorWidth, true}}) ||
      PartDialogButtonEvent(dlg, ev, &d->result))
    return 0;
  if (ev->type == E_CREATE) {
    display::MakeSwatch(dlg, kVectorSwatch, &d->color);
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), true);
    SetInt(dlg, kVectorWidth, d->width);
    SetChecked(dlg, kVectorArrow, d->arrow);
  } else if (ev->type == E_CONTROL) {
    // The width is clamped to 1..10 on each edit; this handler never disables OK.
    if (ev->v.ctl.id == kVectorWidth) d->width = std::clamp(GetInt(dlg, kVectorWidth, d->width), 1, 10);
    if (ev->v.ctl.id == kVectorArrow) Toggle(dlg, kVectorArrow, &d->arrow);
  } else if (ev->type == E_UPDATE) {
    xvt_dwin_clear(dlg, xvt_vobj_get_attr(dlg, ATTR_BACK_COLOR));
  }
  return 0;
}

int VectorDialog(WINDOW win, int i, const Arr3DRow& row) {
  Part& p = *PartOfWindow(win, i);
  // The width is taken from choice2 unchanged.
  VectorDialogInfo d{static_cast<COLOR>(p.colors[0]), p.choice != 0 ? 1 : 0, p.choice2, PART_DIALOG_CANCEL};
  const int result = PartRunSettingsDialog(win, i, row.dialogResource, VectorDialogHandler, &d, &d.result);
  if (result != PART_DIALOG_OK) return result == PART_DIALOG_DELETE ? 1 : 0;
  p.colors[0] = static_cast<int32_t>(d.color);
  p.choice = d.arrow;
  p.choice2 = d.width;
  SettingsSetInt("VECTOR_3D_COLOR", static_cast<int>(d.color));
  SettingsSetInt("VECTOR_3D_ARROW_ENABLE", d.arrow);
  SettingsSetInt("VECTOR_3D_WIDTH", d.width);
  SettingsSave();
  return 1;
}

// Opens the vector's own dialog or the shared sweep dialog, and returns 0 for a part with no row.
int Arr3DDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  const Arr3DRow* row = p ? RowOf(p->type) : nullptr;
  if (!row) return 0;
  return row->vector ? VectorDialog(win, i, *row) : SweepDialog(win, i, *row);
}

void CreateShape(WINDOW win, const Arr3DRow& row) { Arr3DInit(win, row, row.displayName); }
// One create function per row, in kRows order; kCreates[k] becomes the k-th row's Create.
constexpr auto kCreates = RowCreateSlots<kRows, CreateShape>();

}  // namespace

// For each row, registers its dialog resource and controls, a PartClass with the shared callbacks,
// a family entry pointing at that class, and the 3D render entry.
void RegisterArrayShapeParts(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  for (int k = 0; k < kRowCount; ++k) {
    const Arr3DRow& row = kRows[k];
    XvtResAddWindow(row.dialogResource, row.dialogTitle, row.vector ? VectorControls() : SweepControls(row));
    PartClass c;
    c.Create = kCreates[k];
    c.Layout = Arr3DLayout;
    c.Draw = Arr3DDraw;
    c.Outline = Arr3DOutline;
    c.HitTest = Arr3DHitTest;
    c.Propagate = Arr3DPropagate;
    c.Dialog = Arr3DDialog;
    View2DCatalogCommands(&c, row.type);
    store->push_back(c);
    // store is a deque, so the address of back() stays valid as later classes are pushed.
    rows->push_back({row.type, &store->back()});
    Register3DRenderEntry(row.type, Arr3DRender);
  }
}
