// 2D View windows: the up to 15 numbered drawing windows of a workspace,
// their settings block, the redraw with its background layers and the
// render dispatch that has every 2D part of the view's number draw itself,
// the mouse input that reaches the interactive 2D parts, JPEG export and
// printing.
//
// Redraws are coalesced: a 2D part's propagation only marks its view dirty
// (Request2DViewRedraw); the core's refresh after a tick or a rebuild, an
// update event, an export or a print draws a dirty view once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "circuit/circuit_records.h"
#include "core/part.h"
#include "toolkit/xvt.h"

struct Workspace;

inline constexpr int VIEW2D_MENU_BAR = 20;
inline constexpr int VIEW2D_CANVAS_SIZE = 5000;
inline constexpr double VIEW2D_IDENTITY_ID = -999000000.0;

// Part types the view knows by number.
inline constexpr int TWODBUTTON_TYPE = 10;
inline constexpr int TWODKNOB_TYPE = 11;
inline constexpr int TWODMOUSE_TYPE = 112;
inline constexpr int TWODRECTANGLE_TYPE = 87;
inline constexpr int PIXELPAINTER_TYPE = 132;
inline constexpr int TWODEXPORTER_TYPE = 171;
inline constexpr int TWODDIAL_TYPE = 174;
inline constexpr int TWODCANVAS_TYPE = 217;

// Menu commands of a 2D View window.
enum View2DCommand : int {
  VIEW2D_CMD_CLOSE = 13001,
  VIEW2D_CMD_PRINT = 13002,
  VIEW2D_CMD_PRINT_SETUP = 13003,
  VIEW2D_CMD_EXIT = 13004,
  VIEW2D_CMD_SHOW_WORKSPACE = 13005,
  VIEW2D_CMD_HIDE_WORKSPACE = 13006,
  VIEW2D_CMD_BACKGROUND = 13101,
  VIEW2D_CMD_COORDINATES = 13102,
  VIEW2D_CMD_SAVE_JPEG = 13200,
  VIEW2D_CMD_H_SCALE = 3201,
  VIEW2D_CMD_H_CENTER = 3202,
  VIEW2D_CMD_V_SCALE = 3203,
  VIEW2D_CMD_V_CENTER = 3204,
  VIEW2D_CMD_AXES = 3205,
  VIEW2D_CMD_GRIDS = 3206,
  VIEW2D_CMD_LAND_COLOR = 3301,
  VIEW2D_CMD_OUTLINE_COLOR = 3302,
  VIEW2D_CMD_MAP_NONE = 3311,
  VIEW2D_CMD_MAP_LOW = 3312,
  VIEW2D_CMD_MAP_HIGH = 3313,
};

// Dialog resources.
inline constexpr int VIEW2D_GRIDS_RESOURCE = 8064;
inline constexpr int VIEW2D_AXES_RESOURCE = 8094;
inline constexpr int VIEW2D_CANVAS_AXES_RESOURCE = 8955;
inline constexpr int VIEW2D_CANVAS_GRIDS_RESOURCE = 8956;

// The record of one 2D View window (or of an off-screen view: the 2D View
// Exporter's pixmap), attached as the drawable's data.
struct View2DWindow {
  WINDOW owner = nullptr;   // the workspace window
  WINDOW window = nullptr;  // the view window; null for an off-screen view
  PIXMAP pixmap = nullptr;
  View2DSettings settings{};
  double hCenter = 0.0;  // view x at the middle column (not in the file block)
  double vCenter = 0.0;  // minus the view y at the middle row
  RCT drawnExtent{};     // of the last redraw, relative to the view origin
  int32_t scrollV = 2500;
  int32_t scrollH = 2500;
  int32_t canvasHeight = VIEW2D_CANVAS_SIZE;
  int32_t canvasWidth = VIEW2D_CANVAS_SIZE;
  int32_t clientHeight = 320;
  int32_t clientWidth = 560;
  WINDOW statusBar = nullptr;
  uint16_t showCoordinates = 0;
  RCT mapRect{};
  int32_t mapExtent[4] = {5340, -10800, -5340, 10800};  // arc minutes: top, left, bottom, right
  int32_t mapProjection = 5;
  int32_t number = 0;
  bool dirty = false;
  uint64_t redrawCount = 0;  // full redraws so far (coalescing is measurable)
};

// The world-map background belongs to the maps subsystem; until it installs
// these, no map data are present and every map mode draws nothing.
struct View2DMapHooks {
  // Whether the "WorldMaps" folder holds outline and high resolution data.
  bool (*mapsAvailable)(bool* outline, bool* highRes) = nullptr;
  // Draws the map behind the view into the drawable; fills mapRect/extent.
  int (*drawMap)(WINDOW drawable, View2DWindow* view) = nullptr;
};
View2DMapHooks& View2DMapHooksGet();

// Settings.
void Load2DViewSettings(View2DWindow* view);
void Default2DViewSettings(View2DSettings* s);
// Stores the field at offset of s under its settings key (no save).
void Store2DViewSetting(const View2DSettings& s, size_t offset);
// The `view` block kept from the last circuit file loaded into ws, read
// into s; false when the workspace kept none.
bool View2DSettingsFromFile(const Workspace* ws, View2DSettings* s);

// Windows.
void Open2DViewNumbered(WINDOW workspace, const View2DSettings* settings);
void Open2DViewsForParts(WINDOW workspace, const View2DSettings* settings);
void Open2DViewWindow(WINDOW workspace, const View2DSettings* settings, int number);
void RedrawWholeWindow(WINDOW view);
void Close2DViewNumber(WINDOW workspace, int number);
void Close2DViews(WINDOW workspace);
void Close2DViewWindow(WINDOW view);
int32_t View2DEventHandler(WINDOW win, EVENT* ev);
bool Save2DViewImage(WINDOW view);
bool View2DAxesDialog(View2DWindow* view);
bool View2DGridsDialog(View2DWindow* view);
// The axis or grid fields of a block edited as typed (the 2D Canvas).
void View2DEditCanvasFields(View2DSettings* s, bool axes);
View2DWindow* View2DRecord(WINDOW drawable);
// The view window of a number of the workspace; null for none (also for a
// number outside 0..14).
WINDOW View2DOfWorkspace(const Workspace* ws, int number);

// Drawing.
// The pixel of view coordinate (0, 0).
void View2DOrigin(const View2DWindow& view, int* originX, int* originY);
// Draws the whole picture into the record's pixmap now and asks the window
// (when there is one) to show it.
void Redraw2DView(WINDOW drawable);
void Redraw2DViewRecord(View2DWindow* view);
// Marks the view of that number of ws for a redraw; the redraw comes with
// the next refresh (tick, rebuild, update event, flush).
void Request2DViewRedraw(const Workspace* ws, int number);
void Request2DViewRedrawAll(const Workspace* ws);
// Redraws every dirty view of the workspace at once.
void Flush2DViews(const Workspace* ws);

// The view-draw entry of a part type: part index of parts, drawn into
// target at the view origin with the scales; extent (may be null) grows by
// what it drew.
using View2DDrawFn = void (*)(WINDOW target, int originX, int originY, Part* parts, int index,
                              RCT* extent, double xScale, double yScale);
void RegisterView2DEntry(int type, View2DDrawFn fn);
View2DDrawFn View2DEntryOf(int type);
bool Render2DViewParts(WINDOW target, Part* parts, int count, int originX, int originY, RCT* extent,
                       double xScale, double yScale, int number);
// The background layers (grids, axes, tics, labels) in rectangle r with the
// view's settings and a factor (1 on screen, the print magnification).
void Draw2DViewLayers(WINDOW target, const View2DWindow& view, int originX, int originY,
                      const RCT& r, double factor);
// The 2D Canvas steering the view (first of its number in index order), or
// null; applies its fields to the view when it has a value.
const Part* View2DCanvasOf(const Part* parts, int count, int number);
void View2DApplyCanvas(View2DWindow* view, const Part& canvas);

// Mouse.
void View2DMouse(WINDOW view, EVENT* ev);
// Forgets the held control of a workspace (its window goes away).
void View2DForgetWorkspace(const Workspace* ws);

// Printing.
void View2DPageSetup();
bool Print2DView(WINDOW view);
void Print2DViewBand(WINDOW printWin, const View2DWindow& view, const Workspace* ws, double m,
                     const RCT& page);
void View2DPrintRecordReset();

// Small helpers shared by the 2D parts.
// A window number from circuit data: 0..14, anything else -1.
int View2DNumberOf(const Part& p);
// Colour value carried on a pin (truncated toward zero, low 32 bits).
COLOR View2DPinColor(double v);
int IsNonZero(int v);

// Registration of the 2D View services and the 2D part types.
void RegisterView2DParts();
