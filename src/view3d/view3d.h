// The 3D View: the one OpenGL window of the program, its camera, main light,
// menu and render pass, and the render entries of the 3D part types.
//
// Redraws are coalesced: a 3D part's propagation only marks the View dirty
// (Request3DViewRedraw); the core's refresh after a tick, a rebuild or a
// workspace redraw renders a dirty View once. Camera and lighting commands
// render at once.
//
// `Render3DScene` is the whole drawing, plain OpenGL 1.x on whatever context
// is current: the window calls it on its own context, tests and benchmarks
// on an offscreen one (gl_offscreen.h).
#pragma once

#include <cstdint>

#include "circuit/circuit_records.h"
#include "core/part.h"
#include "core/parts_array.h"
#include "toolkit/xvt.h"

struct Workspace;

inline constexpr double VIEW3D_IDENTITY_ID = -999000001.0;
inline constexpr int VIEW3D_MENU_BAR = 21;

// Part types the View knows by number.
inline constexpr int THREEDSCALE_TYPE = 1;
inline constexpr int THREEDTRANSLATE_TYPE = 2;
inline constexpr int THREEDSPHERE_TYPE = 3;
inline constexpr int THREEDCUBE_TYPE = 5;
inline constexpr int THREEDROTATE_TYPE = 6;
inline constexpr int THREEDEXPAND_TYPE = 100;
inline constexpr int THREEDCOMPRESS_TYPE = 101;
inline constexpr int THREEDPOINT_TYPE = 102;
inline constexpr int THREEDREFERENCE_TYPE = 107;
inline constexpr int THREEDAXIS_TYPE = 108;
inline constexpr int THREEDCONE_TYPE = 110;
inline constexpr int THREEDCYLINDER_TYPE = 111;
inline constexpr int THREEDLIGHT_TYPE = 130;
inline constexpr int THREEDTRANSFORM_TYPE = 156;
inline constexpr int THREEDTORUS_TYPE = 235;

// Menu commands of the View window.
enum View3DCommand : int {
  VIEW3D_CMD_CLOSE = 1000,
  VIEW3D_CMD_BACKGROUND = 1001,
  VIEW3D_CMD_LIGHTING = 1002,
  VIEW3D_CMD_ORIGINAL = 1020,
  VIEW3D_CMD_TOP = 1021,
  VIEW3D_CMD_BOTTOM = 1022,
  VIEW3D_CMD_FRONT = 1023,
  VIEW3D_CMD_BACK = 1024,
  VIEW3D_CMD_LEFT = 1025,
  VIEW3D_CMD_RIGHT = 1026,
};

inline constexpr int VIEW3D_LIGHTING_RESOURCE = 8264;

// What the View keeps besides the file's block (View3DStateGet): one per
// process, outliving the window.
struct View3DRuntime {
  WINDOW window = nullptr;  // the View window; null while closed
  WINDOW owner = nullptr;   // the workspace window whose parts are drawn
  float angleFactor = 0.2f;
  float frustumHalf = 128.0f;
  float drawScale = 1.0f;
  float lightColor[4] = {1.0f, 1.0f, 1.0f, 0.0f};
  float lightDirection[4] = {1.0f, 1.0f, 1.0f, 0.0f};
  bool dragging = false;
  int16_t anchorX = 0;
  int16_t anchorY = 0;
  uint32_t fontBase = 0;
  bool dirty = false;
  uint64_t renderCount = 0;  // renders so far (coalescing is measurable)
};
View3DRuntime& View3DRuntimeGet();
// The file block and the runtime back to their start values (tests).
void View3DResetForTests();

// Window operations.
int Open3DView(WINDOW workspace);
void Close3DViewOf(WINDOW workspace);
// Titles the open View of workspace after the workspace window again.
void Retitle3DViewOf(WINDOW workspace);
// Renders the View when it is dirty (the core's refresh after a tick,
// rebuild or redraw); nothing when closed or the asking workspace
// suppresses updates.
void Refresh3DView(WINDOW workspace);
// Marks the View for a render at the next refresh.
void Request3DViewRedraw();
// Renders the View now (camera and lighting changes).
void Render3DView();
// One menu command of the View window.
void View3DCommand(int command);
void View3DMouseDown(int x, int y);
void View3DMouseMove(int x, int y);
void View3DMouseUp();
// The new client size of the window: the saved outer size follows it.
void View3DResized(int clientWidth, int clientHeight);

// Lighting.
void InitMainLight();
void ApplyMainLight();
void SetMainLight(float red, float green, float blue, float x, float y, float z);
bool MainLightingDialog();

// Drawing on the current OpenGL context: the whole pass of the View for the
// parts of one workspace, into a viewport of width x height. The workspace
// gives the canvas of the simulation scene (10000 x 10000 without one).
void Render3DScene(Part* parts, int count, int width, int height, const Workspace* ws = nullptr);
void Draw3DParts(Part* parts, int count, float scale);

// Each part's drawing is kept as a display list of the current context
// until what it draws from changes; a new context forgets them all.
void View3DForgetDrawings();

// The render entry of a 3D part type (the View's drawing pass calls it for
// every live part of the type).
using View3DRenderFn = void (*)(Part* parts, int i, float scale);
void Register3DRenderEntry(int type, View3DRenderFn fn);
View3DRenderFn View3DRenderEntryOf(int type);
// What a part type draws from besides its record (a file's contents), as a
// number mixed into the key of its kept drawing.
using View3DDrawingKeyFn = uint32_t (*)(const Part& p);
void Register3DDrawingKey(int type, View3DDrawingKeyFn fn);

// The bitmap font (display lists of the current context).
void InitGLFont();
void GLPrintString(const char* text);
// The 8 x 13 glyph of a character code, rows bottom first; null for a code
// without a glyph.
const unsigned char* View3DGlyph(int code);

// Registration of the 3D View services and the 3D part types.
void RegisterView3DParts();
