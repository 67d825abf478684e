// World maps behind a 2D View: the "WorldMaps" folder with its three data
// sets (outlines, shoreline cells, boundaries), the projections, and the
// drawing into a view. Each file is read and checked once per run and kept
// decoded in memory; a damaged or missing file gives one message and leaves
// its set undrawn.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "toolkit/xvt.h"

struct View2DWindow;

inline constexpr int MAP_PROJECTION_MERCATOR = 2;
inline constexpr int MAP_PROJECTION_POLAR_NORTH = 3;
inline constexpr int MAP_PROJECTION_POLAR_SOUTH = 4;
inline constexpr int MAP_PROJECTION_PLAIN = 5;

// File names in the "WorldMaps" folder.
inline constexpr const char* WORLD_MAP_INDEX_FILE = "index.wdb";
inline constexpr const char* WORLD_MAP_POINTS_FILE = "mwdb.all";
inline constexpr const char* WORLD_MAP_CATALOGUE_FILE = "rangs(1).cat";
inline constexpr const char* WORLD_MAP_CELLS_FILE = "rangs(1).cel";
inline constexpr const char* WORLD_MAP_RIM_FILE = "gshhs(1).rim";
inline constexpr const char* WORLD_MAP_BOUNDARY_FILE = "adminBdys.bin";

// Polar projection parameters: central meridian (degrees), scale, and the
// map position of the pole (arc minutes). The defaults put the pole at view
// point (0, 0), the equator 90 view units from it and the meridian of
// Greenwich straight down.
struct MapPolarParameters {
  double lambda0 = 180.0;
  double k = 60.0;
  double x0 = 0.0;
  double y0 = 0.0;
};
MapPolarParameters& MapPolarParametersGet();

// Map x and y in arc minutes of a latitude and longitude in arc minutes.
struct MapXY {
  double x = 0.0, y = 0.0;
};
MapXY MapProject(int projection, double latitude, double longitude);
// The Mercator ordinate (arc minutes, truncated) of a latitude in degrees,
// limited to +-89 degrees.
double MapMercatorY(double latitudeDegrees);
// Latitude and longitude (arc minutes) of a polar map point; hemisphere +1
// north, -1 south.
void MapPolarInverse(int hemisphere, double x, double y, int32_t* latitude, int32_t* longitude);

// Pixel placement of map units in a view (one view unit is 60 map units).
struct MapFrame {
  int originX = 0, originY = 0;
  double hScale = 1.0, vScale = 1.0;
};
MapFrame MapFrameOf(const View2DWindow& view);
int MapLongitudeToX(const MapFrame& f, double mapX);
int MapLatitudeToY(const MapFrame& f, double mapY);
int32_t MapXToLongitude(const MapFrame& f, int pixelX);
int32_t MapYToLatitude(const MapFrame& f, int pixelY);

// Decoded data sets.
struct WorldOutlineRecord {
  int32_t first = 0;  // index of the first point in points (from 0)
  int32_t count = 0;
  int16_t north = 0, east = 0, south = 0, west = 0;
};
struct WorldOutlineSet {
  std::vector<WorldOutlineRecord> records;
  std::vector<int16_t> points;  // latitude, longitude pairs, arc minutes
};

struct WorldShorePolygon {
  int32_t firstPoint = 0, pointCount = 0;  // into points, without the closing point
  int32_t firstRim = 0, rimCount = 0;      // into rims
  uint8_t level = 0, depth = 0;
};
struct WorldShoreRim {
  int32_t start = 0, count = 0;  // polygon point index of the line's first point, its points
};
struct WorldShorelineSet {
  // 64800 entries each: the polygons [cellFirst[c], cellEnd[c]) of cell c;
  // cells whose catalogue entries name one description share its polygons.
  std::vector<int32_t> cellFirst, cellEnd;
  std::vector<WorldShorePolygon> polygons;  // per cell in drawing order (a tree in preorder)
  std::vector<WorldShoreRim> rims;
  std::vector<int32_t> points;  // longitude, latitude pairs, millionths of a degree
};
// Cell number of a south-west corner (whole degrees), as in the catalogue.
int WorldShoreCellOf(int latitude, int longitude);

struct WorldBoundaryRecord {
  int32_t first = 0, count = 0;
  int16_t north = 0, west = 0, south = 0, east = 0;
};
struct WorldBoundarySet {
  std::vector<WorldBoundaryRecord> records;
  std::vector<int16_t> points;  // latitude, longitude pairs, arc minutes
};

// Readers of the file bytes; false with a reason on any bad count, offset
// or early end. The shoreline cells may together name no more points than
// twice what the cell and rim files can hold at 8 bytes a point, nor more
// polygons than twice the cell file's size over 7 (the smallest polygon), and
// their descriptions may not read more than twice the cell file's bytes, so
// a small file can never stand for a huge map.
bool WorldOutlineDecode(const std::string& index, const std::string& points, WorldOutlineSet* out,
                        std::string* why);
bool WorldShorelineDecode(const std::string& catalogue, const std::string& cells, const std::string& rim,
                          WorldShorelineSet* out, std::string* why);
bool WorldBoundaryDecode(const std::string& bytes, WorldBoundarySet* out, std::string* why);

// The folder and presence flags.
bool WorldMapFolder(std::filesystem::path* folder);
short WorldMapsAvailable();
bool WorldMapOutlinesPresent();
bool WorldMapShorelinesPresent();
// The decoded sets, loaded on first use; null when absent or damaged (a
// damaged file is reported once).
const WorldOutlineSet* WorldMapOutlines();
const WorldShorelineSet* WorldMapShorelines();
const WorldBoundarySet* WorldMapBoundaries();
// How many times a map file was read this run (a redraw reads none).
int WorldMapFileReads();
// Forgets the folder, the flags and the cached sets (tests).
void WorldMapForget();

int WorldMapDraw(WINDOW drawable, View2DWindow* view);
// Installs the map entry points into the 2D View.
void InstallWorldMaps();
