// World map files, projections and drawing. The files are read whole and
// checked once; drawing works from the decoded sets only.
#include "astro/world_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "circuit/folders.h"
#include "support/confined_files.h"
#include "support/numeric_helpers.h"
#include "view2d/view2d.h"

namespace fs = std::filesystem;

namespace {

// One shoreline cell per whole degree: 180 rows of latitude by 360 columns of longitude, as laid
// out by WorldShoreCellOf.
constexpr int kCells = 180 * 360;
constexpr int kMaxRimPoints = 10000;
constexpr int kMaxRimSegments = 300;
constexpr int kMaxPolygonPoints = 1498;  // plus the closing point
constexpr int kMaxDepth = 4;
constexpr double kDegToRad = 0.017453292519943295;
constexpr int kJump = 5400;  // a step this wide in map x crosses the map edge

// Each set is tried at most once: Failed stops further attempts until WorldMapForget resets the
// cache.
enum class Load { NotYet, Loaded, Failed };

// The one program-wide record of the map folder, file presence flags, decoded sets and scratch
// buffers for drawing.
struct Cache {
  fs::path folder;
  bool folderKnown = false;
  bool flagsSet = false;
  bool outlines = false, shorelines = false;
  Load outlineState = Load::NotYet, shoreState = Load::NotYet, boundaryState = Load::NotYet;
  WorldOutlineSet outline;
  WorldShorelineSet shore;
  WorldBoundarySet boundary;
  int reads = 0;
  std::vector<PNT> pixels;  // reused by every drawing
  std::vector<int> pointAt;  // shoreline point -> its pixel in pixels
};

Cache& C() {
  // Created on first use and never deleted.
  static Cache* c = new Cache();
  return *c;
}

// Little-endian reader over a whole file's bytes; every read checks the end.
struct Bytes {
  const std::string& b;
  size_t at = 0;
  bool Seek(int64_t offset) {
    // An offset equal to the size is accepted; the next read there fails.
    if (offset < 0 || offset > static_cast<int64_t>(b.size())) return false;
    at = static_cast<size_t>(offset);
    return true;
  }
  bool U8(int* out) {
    if (at + 1 > b.size()) return false;
    *out = static_cast<unsigned char>(b[at++]);
    return true;
  }
  bool I16(int16_t* out) {
    if (at + 2 > b.size()) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    *out = static_cast<int16_t>(p[0] | (p[1] << 8));
    at += 2;
    return true;
  }
  bool I32(int32_t* out) {
    if (at + 4 > b.size()) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    *out = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
    at += 4;
    return true;
  }
};

// Formats up to two long long values into a 160-character message, stores it when why is given,
// and returns false so callers can write return Fail(...). int arguments convert to long long,
// which matches the %lld conversions.
bool Fail(std::string* why, const char* fmt, long long a = 0, long long b = 0) {
  char text[160];
  std::snprintf(text, sizeof text, fmt, a, b);
  if (why) *why = text;
  return false;
}

// Polygon decoding of one shoreline cell.
struct ShoreReader {
  Bytes cells;
  const std::string& rim;
  WorldShorelineSet* out;
  std::string* why;
  // The caps cover all cells together, not one polygon.
  int64_t pointCap = 0, polygonCap = 0;  // what the files' sizes allow in all

  // Appends count (longitude, latitude) int32 pairs to the flat points array, checking the running
  // total against pointCap first.
  bool Point(Bytes& from, int count) {
    if (static_cast<int64_t>(out->points.size() / 2) + count > pointCap)
      return Fail(why, "the cells name more than %lld points, more than the files can hold", pointCap);
    for (int k = 0; k < count; ++k) {
      int32_t lon = 0, lat = 0;
      if (!from.I32(&lon) || !from.I32(&lat)) return Fail(why, "shoreline points end early at byte %lld", from.at);
      out->points.push_back(lon);
      out->points.push_back(lat);
    }
    return true;
  }

  // Reads one polygon and its nested children. Each segment byte holds a kind in its low three
  // bits: 0 ends the list, 1 to 6 is that many inline points, and 7 is a rim reference (address,
  // count) into the rim file. The high four bits give the level, and the last one read is kept.
  // After the segments, each 1 or 2 byte starts a child at depth + 1, and 0 ends the list.
  bool Polygon(int depth) {
    WorldShorePolygon poly;
    poly.depth = static_cast<uint8_t>(depth);
    poly.firstPoint = static_cast<int32_t>(out->points.size() / 2);
    poly.firstRim = static_cast<int32_t>(out->rims.size());
    const size_t self = out->polygons.size();
    if (static_cast<int64_t>(self) >= polygonCap)
      return Fail(why, "the cells name more than %lld polygons, more than the cell file can hold", polygonCap);
    // The header is pushed before the children so that its index is self; it is completed later
    // through that index.
    out->polygons.push_back(poly);
    int32_t id = 0;
    if (!cells.I32(&id)) return Fail(why, "a polygon id is cut off at byte %lld", cells.at);
    int level = 0;
    for (;;) {
      int b = 0;
      if (!cells.U8(&b)) return Fail(why, "a segment list is cut off at byte %lld", cells.at);
      const int kind = b & 7;
      if (kind == 0) break;
      level = b >> 4;
      const int have = static_cast<int>(out->points.size() / 2) - poly.firstPoint;
      if (kind < 7) {
        if (have + kind > kMaxPolygonPoints) return Fail(why, "a polygon holds more than %lld points", kMaxPolygonPoints);
        if (!Point(cells, kind)) return false;
        continue;
      }
      int32_t address = 0, count = 0;
      if (!cells.I32(&address) || !cells.I32(&count))
        return Fail(why, "a rim reference is cut off at byte %lld", cells.at);
      // An empty rim reference adds nothing.
      if (count == 0) continue;
      if (count < 0 || count > kMaxRimPoints) return Fail(why, "a rim reference counts %lld points", count);
      if (static_cast<int>(out->rims.size()) - poly.firstRim >= kMaxRimSegments)
        return Fail(why, "a polygon has more than %lld rim segments", kMaxRimSegments);
      if (have + count > kMaxPolygonPoints) return Fail(why, "a polygon holds more than %lld points", kMaxPolygonPoints);
      Bytes r{rim};
      // The address counts from 1, and count points of 8 bytes each must fit in the rim file.
      if (address < 1 || static_cast<int64_t>(address) - 1 + int64_t{count} * 8 > static_cast<int64_t>(rim.size()) ||
          !r.Seek(int64_t{address} - 1))
        return Fail(why, "a rim reference points outside the rim file (address %lld)", address);
      // The rim starts at the point before its own points, so its outline joins the polygon's last
      // point. Example: with 4 points already read and a 10-point rim, the rim covers indices 3 to
      // 13 (11 points).
      out->rims.push_back(WorldShoreRim{std::max(have - 1, 0), count + 1});
      if (!Point(r, count)) return false;
    }
    // Fetched again by index, because pushes by the children may have moved the vector.
    WorldShorePolygon& p = out->polygons[self];
    p.level = static_cast<uint8_t>(level);
    p.pointCount = static_cast<int32_t>(out->points.size() / 2) - p.firstPoint;
    p.rimCount = static_cast<int32_t>(out->rims.size()) - p.firstRim;
    for (;;) {
      int b = 0;
      if (!cells.U8(&b)) return Fail(why, "a nested-polygon list is cut off at byte %lld", cells.at);
      if (b == 0) return true;
      if (b != 1 && b != 2) return Fail(why, "unexpected nested-polygon byte %lld at byte %lld", b, cells.at - 1);
      // kMaxDepth bounds the recursion.
      if (depth >= kMaxDepth) return Fail(why, "polygons nest deeper than %lld levels", kMaxDepth);
      if (!Polygon(depth + 1)) return false;
    }
  }
};

// The shipped files themselves: a link planted in one's place is not followed.
bool ReadWhole(const fs::path& path, std::string* out) {
  if (!ConfinedReadFile(path.string(), out)) return false;
  ++C().reads;
  return true;
}

// Runs a read or decode whose memory comes from a file: a file too large
// for the memory left is refused like a damaged one, never the end of the
// program.
template <typename F>
bool Guarded(std::string* why, F&& work) {
  // Memory errors thrown while reading or decoding become a failure with a message; any other
  // exception passes through.
  try {
    return work();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  *why = "there is not enough memory to read it";
  return false;
}

bool Unreadable(std::string* why) {
  *why = "it cannot be read";
  return false;
}

bool CanOpen(const fs::path& path) {
  // Only checks that the file opens; the handle is closed at once.
  FILE* f = ConfinedFopenFile(path.string(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

void Refused(const char* file, const std::string& why, const char* set) {
  xvt_dm_post_warning("The world map file \"%s\" is damaged or missing (%s); the %s is not drawn.", file,
                      why.c_str(), set);
}

int Trunc(double v) { return SaturateToInt32(v); }

// The latitude (arc minutes) of a Mercator ordinate in arc minutes.
double MercatorLatitude(double y) {
  // Inverse Mercator: the ordinate goes to radians, then lat = 2 atan(e^y) - pi/2, then back to
  // arc minutes. Example: y 0 gives latitude 0.
  const double lat = (2.0 * std::atan(std::exp(y / 60.0 * kDegToRad)) - M_PI / 2) / kDegToRad;
  return lat * 60.0;
}

// What a drawing must cover: latitudes from bottom to top, longitudes from
// left to right, all in arc minutes; polar views cover every longitude.
struct Extent {
  // The whole world in arc minutes: plus or minus 90 degrees of latitude and 180 degrees of
  // longitude.
  int32_t top = 5400, left = -10800, bottom = -5400, right = 10800;
  bool polar = false;
};

Extent ExtentOf(const View2DWindow& view, const MapFrame& f, int projection) {
  Extent e;
  e.top = MapYToLatitude(f, 0);
  e.bottom = MapYToLatitude(f, view.clientHeight);
  e.left = MapXToLongitude(f, 0);
  e.right = MapXToLongitude(f, view.clientWidth);
  if (projection == MAP_PROJECTION_MERCATOR) {
    // Mercator ordinates become latitudes, rounded outward so a partly visible minute stays in
    // view.
    e.top = Trunc(std::ceil(MercatorLatitude(e.top)));
    e.bottom = Trunc(std::floor(MercatorLatitude(e.bottom)));
  } else if (projection == MAP_PROJECTION_POLAR_NORTH || projection == MAP_PROJECTION_POLAR_SOUTH) {
    // The farthest visible point from the pole is a corner.
    const int s = projection == MAP_PROJECTION_POLAR_NORTH ? 1 : -1;
    const int xs[2] = {0, view.clientWidth}, ys[2] = {0, view.clientHeight};
    // Starts inverted, so the first corner sets both bounds.
    int32_t lo = 5400, hi = -5400;
    for (int px : xs)
      for (int py : ys) {
        int32_t lat = 0, lon = 0;
        MapPolarInverse(s, MapXToLongitude(f, px), MapYToLatitude(f, py), &lat, &lon);
        lo = std::min(lo, lat);
        hi = std::max(hi, lat);
      }
    // A polar view shows its own hemisphere only: beyond the equator the
    // projection grows without bound.
    e.polar = true;
    e.left = -10800;
    e.right = 10800;
    // The north view runs from the pole down to its lowest corner latitude, never below the
    // equator; the south view is the mirror of this.
    if (s > 0) e.top = 5400, e.bottom = std::max<int32_t>(lo, 0);
    else e.top = std::min<int32_t>(hi, 0), e.bottom = -5400;
  }
  return e;
}

// Whole-turn shifts (arc minutes) at which a longitude range meets the view.
int ShiftRange(const Extent& e, int* first) {
  if (e.polar) {
    *first = 0;
    return 1;
  }
  // A turn is 21600 arc minutes. Example: left -10800 and right 10800 give lo -1 and hi 1, so
  // first is -1 and there are 3 shifts. Both ends are held to -3..3.
  const int lo = std::max(-3, static_cast<int>(std::floor((e.left - 10800.0) / 21600.0)));
  const int hi = std::min(3, static_cast<int>(std::ceil((e.right + 10800.0) / 21600.0)));
  *first = lo;
  return std::max(0, hi - lo + 1);
}

void Pen(WINDOW t, COLOR c) {
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.pen.color = c;
  // Every line pen is one pixel wide and copies over the drawing.
  ct.pen.width = 1;
  ct.mode = M_COPY;
  xvt_dwin_set_draw_ctools(t, &ct);
}

void Flush(WINDOW t, std::vector<PNT>& line) {
  // A single point draws nothing, but the buffer is always emptied.
  if (line.size() >= 2) xvt_dwin_draw_polyline(t, line.data(), static_cast<int>(line.size()));
  line.clear();
}

PNT Pixel(const MapFrame& f, const MapXY& m) {
  // The vertical coordinate comes from latitude and the horizontal from longitude.
  return PNT{static_cast<short>(MapLatitudeToY(f, m.y)), static_cast<short>(MapLongitudeToX(f, m.x))};
}

// Runs of (latitude, longitude) points in arc minutes; a jump across the
// map edge only moves the pen (jumpTest), a repeated pixel is skipped.
void DrawRun(WINDOW t, const MapFrame& f, int projection, const int16_t* pts, int count, int shift,
             bool jumpTest) {
  // Uses the cache's shared pixel buffer, so runs are drawn one at a time.
  std::vector<PNT>& line = C().pixels;
  line.clear();
  double prevX = 0.0;
  for (int k = 0; k < count; ++k) {
    // Points are stored latitude first; the shift moves only the longitude.
    const MapXY m = MapProject(projection, pts[2 * k], pts[2 * k + 1] + shift);
    const PNT p = Pixel(f, m);
    // Example: x going from 10790 to -10790 moves 21580 arc minutes, which is at least kJump, so
    // the line is broken there.
    if (k > 0 && jumpTest && std::fabs(m.x - prevX) >= kJump) Flush(t, line);
    prevX = m.x;
    if (!line.empty() && line.back().h == p.h && line.back().v == p.v) continue;
    line.push_back(p);
  }
  Flush(t, line);
}

void DrawOutlines(WINDOW t, const View2DWindow& view, const MapFrame& f, int projection, const Extent& e) {
  const View2DSettings& s = view.settings;
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.brush.pat = PAT_SOLID;
  ct.brush.color = s.backgroundColor;
  ct.pen.color = s.XLabelColor;
  xvt_dwin_set_draw_ctools(t, &ct);
  // The background and its frame are drawn even when no outline set loads.
  xvt_dwin_draw_rect(t, &view.mapRect);
  const WorldOutlineSet* set = WorldMapOutlines();
  if (!set) return;
  xvt_dwin_set_clip(t, &view.mapRect);
  Pen(t, s.mapOutlineColor);
  int first = 0;
  const int shifts = ShiftRange(e, &first);
  for (const WorldOutlineRecord& r : set->records) {
    // Overlap in latitude is strict here; in longitude it is tested again for each whole-turn
    // shift.
    if (!(r.north > e.bottom && r.south < e.top)) continue;
    for (int k = 0; k < shifts; ++k) {
      const int shift = (first + k) * 21600;
      if (!(r.east + shift > e.left && r.west + shift < e.right)) continue;
      DrawRun(t, f, projection, &set->points[2 * static_cast<size_t>(r.first)], r.count, shift, true);
    }
  }
  xvt_dwin_set_clip(t, nullptr);
}

void DrawBoundaries(WINDOW t, const View2DWindow& view, const MapFrame& f, int projection, const Extent& e) {
  // Boundaries are left out of views under 20 pixels in either direction.
  if (view.clientHeight < 20 || view.clientWidth < 20) return;
  const WorldBoundarySet* set = WorldMapBoundaries();
  if (!set) return;
  Pen(t, view.settings.mapOutlineColor);
  int first = 0;
  const int shifts = ShiftRange(e, &first);
  for (const WorldBoundaryRecord& r : set->records) {
    // Unlike the outlines, the overlap tests include touching edges.
    if (!(r.north >= e.bottom && r.south <= e.top)) continue;
    for (int k = 0; k < shifts; ++k) {
      const int shift = (first + k) * 21600;
      if (!(r.east + shift >= e.left && r.west + shift <= e.right)) continue;
      // No jump test: boundary lines are drawn unbroken.
      DrawRun(t, f, projection, &set->points[2 * static_cast<size_t>(r.first)], r.count, shift, false);
    }
  }
}

// Drawing tools of the shoreline path, set only when they change.
struct ShoreTools {
  WINDOW t;
  DRAW_CTOOLS ct;
  int state = -1;  // 0 fill, 1 outline
  COLOR fill = 0;
  // Skips the tool change when a fill of the same colour is already set.
  void Fill(COLOR c) {
    if (state == 0 && fill == c) return;
    // No pen on the fill: a cut polygon may run back and forth along a
    // cell side, and a pen would draw those zero-wide bridges as lines.
    ct.pen.pat = PAT_HOLLOW;
    ct.brush.pat = PAT_SOLID;
    ct.brush.color = fill = c;
    xvt_dwin_set_draw_ctools(t, &ct);
    state = 0;
  }
  void Outline(COLOR c) {
    // Checks only the state; its one caller always passes the map outline colour.
    if (state == 1) return;
    ct.pen.pat = PAT_SOLID;
    ct.pen.color = c;
    xvt_dwin_set_draw_ctools(t, &ct);
    state = 1;
  }
};

// For each polygon in the cell, projects its points plus a closing point into pixels and drops
// repeats. at maps each point index to its pixel index. Polygons whose pixel box misses the clip
// are skipped. The rest are filled, and the rim segments are then stroked through at.
void DrawCell(ShoreTools& tools, const View2DWindow& view, const MapFrame& f, int projection,
              const WorldShorelineSet& set, int cell, double shiftDegrees) {
  const View2DSettings& s = view.settings;
  const RCT& clip = view.mapRect;
  std::vector<PNT>& buf = C().pixels;
  std::vector<int>& at = C().pointAt;
  for (int32_t i = set.cellFirst[cell]; i < set.cellEnd[cell]; ++i) {
    const WorldShorePolygon& poly = set.polygons[i];
    if (poly.pointCount == 0) continue;
    buf.clear();
    // One extra entry for the closing point.
    at.resize(static_cast<size_t>(poly.pointCount) + 1);
    const int32_t* pts = &set.points[2 * static_cast<size_t>(poly.firstPoint)];
    int top = 32767, left = 32767, bottom = -32768, right = -32768;
    for (int k = 0; k <= poly.pointCount; ++k) {
      const int j = k < poly.pointCount ? k : 0;  // closed with its first point
      // Points are stored in millionths of a degree. Example: 12500000 is 12.5 degrees, or 750 arc
      // minutes once multiplied by 60.
      const double lon = pts[2 * j] / 1e6 + shiftDegrees, lat = pts[2 * j + 1] / 1e6;
      const PNT p = Pixel(f, MapProject(projection, lat * 60.0, lon * 60.0));
      // Points that fall on the pixel before add nothing to the picture.
      if (buf.empty() || buf.back().h != p.h || buf.back().v != p.v) {
        buf.push_back(p);
        top = std::min<int>(top, p.v), bottom = std::max<int>(bottom, p.v);
        left = std::min<int>(left, p.h), right = std::max<int>(right, p.h);
      }
      at[k] = static_cast<int>(buf.size()) - 1;
    }
    if (bottom < clip.top || top >= clip.bottom || right < clip.left || left >= clip.right) continue;
    // A cell's top water polygon only repeats the background the redraw
    // has just cleared to.
    const bool water = (poly.level & 1) == 0;
    if (buf.size() >= 3 && !(water && poly.depth == 0)) {
      tools.Fill(water ? s.backgroundColor : s.mapLandColor);
      xvt_dwin_draw_polygon(tools.t, buf.data(), static_cast<int>(buf.size()));
    }
    for (int32_t r = poly.firstRim; r < poly.firstRim + poly.rimCount; ++r) {
      const WorldShoreRim& rim = set.rims[r];
      // Rim ends are clamped to the closing index. A rim that collapses to one pixel has last <=
      // first and is skipped.
      const int first = at[std::min(rim.start, poly.pointCount)];
      const int last = at[std::min(rim.start + rim.count - 1, poly.pointCount)];
      if (last <= first) continue;
      tools.Outline(s.mapOutlineColor);
      xvt_dwin_draw_polyline(tools.t, &buf[first], last - first + 1);
    }
  }
}

void DrawShorelines(WINDOW t, const View2DWindow& view, const MapFrame& f, int projection, const Extent& e,
                    const WorldShorelineSet& set) {
  if (view.mapRect.top >= view.mapRect.bottom || view.mapRect.left >= view.mapRect.right) return;
  xvt_dwin_set_clip(t, &view.mapRect);
  // state starts at -1, so the first Fill or Outline always sets the tools.
  ShoreTools tools{t, {}};
  xvt_app_get_default_ctools(&tools.ct);
  tools.ct.pen.width = 1;
  tools.ct.mode = M_COPY;
  // Cell rows by whole degree with a one-degree margin. Example: a bottom of -600 arc minutes
  // gives row -11. Rows stay within -90..89.
  const int rowLo = std::max(-90, e.bottom / 60 - 1), rowHi = std::min(89, e.top / 60 + 1);
  // Columns may run past plus or minus 180 degrees for shifted copies of the world; they are held
  // to -540..900.
  int colLo = e.left / 60 - 1, colHi = e.right / 60 + 1;
  if (e.polar) colLo = 0, colHi = 359;
  colLo = std::max(colLo, -540);
  colHi = std::min(colHi, 900);
  for (int lat = rowLo; lat <= rowHi; ++lat)
    for (int col = colLo; col <= colHi; ++col) {
      // Example: column -10 wraps to 350 and is drawn shifted by -360 degrees.
      const int wrapped = ((col % 360) + 360) % 360;
      const int cell = WorldShoreCellOf(lat, wrapped);
      if (set.cellFirst[cell] == set.cellEnd[cell]) continue;
      DrawCell(tools, view, f, projection, set, cell, col - wrapped);
    }
  xvt_dwin_set_clip(t, nullptr);
}

// Map hook: reports whether the folder exists and, through the two flags, which file sets can be
// opened.
bool MapFlags(bool* outline, bool* highRes) {
  const bool folder = WorldMapsAvailable() != 0;
  *outline = folder && WorldMapOutlinesPresent();
  *highRes = folder && WorldMapShorelinesPresent();
  return folder;
}

}  // namespace

MapPolarParameters& MapPolarParametersGet() {
  // One shared set of polar parameters, read by both polar conversions.
  static MapPolarParameters p;
  return p;
}

double MapMercatorY(double latitudeDegrees) {
  const double lat = std::clamp(latitudeDegrees, -89.0, 89.0);
  // y = ln(tan(pi/4 + lat/2)), taken in degrees and then in arc minutes, truncated. Example:
  // latitude 0 gives 0.
  return std::trunc(std::log(std::tan((lat * kDegToRad + 1.570796327) * 0.5)) * 57.295779548 * 60.0);
}

MapXY MapProject(int projection, double latitude, double longitude) {
  switch (projection) {
    case MAP_PROJECTION_MERCATOR: {
      double deg = latitude / 60.0;
      // Latitude is in arc minutes; 5340 is 89 degrees, where the ordinate is capped.
      if (latitude >= 5340) deg = 89.0;
      if (latitude <= -5340) deg = -89.0;
      return {longitude, MapMercatorY(deg)};
    }
    case MAP_PROJECTION_POLAR_NORTH:
    case MAP_PROJECTION_POLAR_SOUTH: {
      const MapPolarParameters& p = MapPolarParametersGet();
      const double s = projection == MAP_PROJECTION_POLAR_NORTH ? 1.0 : -1.0;
      const double theta = s * (longitude / 60.0 - p.lambda0) * kDegToRad;
      // The radius shrinks to zero at the projection's pole. Example: latitude 5400 in the north
      // view gives r 0 and the point (x0, y0).
      const double r = std::tan((90.0 - s * latitude / 60.0) * 0.5 * kDegToRad) * 90.0 * p.k;
      // East runs counter-clockwise round the north pole seen from above and
      // clockwise round the south pole: x grows to the west of the meridian
      // lambda0, or the map comes out mirror-imaged.
      return {std::trunc(p.x0 - r * std::sin(theta)), std::trunc(p.y0 + r * std::cos(theta))};
    }
    // Other projections plot longitude and latitude directly in arc minutes.
    default: return {longitude, latitude};
  }
}

void MapPolarInverse(int hemisphere, double x, double y, int32_t* latitude, int32_t* longitude) {
  const MapPolarParameters& p = MapPolarParametersGet();
  const double s = hemisphere >= 0 ? 1.0 : -1.0;
  const double dy = p.y0 - y, dx = x - p.x0;  // x mirrored as in MapProject
  // Straight across from the pole: a quarter turn to the side dx points to.
  double lambda = dy == 0.0 ? (dx > 0.0 ? -90.0 : 90.0) : std::atan(dx / dy) * 57.29577951308232;
  // A zero scale puts every pixel at the pole.
  const double r = p.k == 0.0 ? 0.0 : std::sqrt(dx * dx + dy * dy) / (90.0 * p.k);
  // Inverts the half-angle tangent: phi = 90 - 2 atan(r), in degrees.
  double phi = 90.0 - std::atan(r) * 114.59155902616465;
  if (dx <= 0.0 && dy > 0.0) lambda += 180.0;
  else if (dx > 0.0 && dy > 0.0) lambda -= 180.0;
  lambda += s * p.lambda0;
  // Brings longitude back into -180..180.
  if (lambda > 180.0) lambda -= 360.0;
  else if (lambda < -180.0) lambda += 360.0;
  while (phi > 90.0) phi -= 90.0;
  // At the pole longitude has no meaning and is set to 0.
  if (phi == 90.0 || phi == -90.0) lambda = 0.0;
  *latitude = Trunc(phi * 60.0) * static_cast<int32_t>(s);
  *longitude = Trunc(lambda * 60.0) * static_cast<int32_t>(s);
}

MapFrame MapFrameOf(const View2DWindow& view) {
  MapFrame f;
  View2DOrigin(view, &f.originX, &f.originY);
  f.hScale = view.settings.XScale;
  f.vScale = view.settings.YScale;
  return f;
}

int MapLongitudeToX(const MapFrame& f, double mapX) {
  // pixel = origin + map * scale / 60, clamped to plus or minus 32000 so it fits a short. Example:
  // hScale 2 and mapX 600 give origin + 20.
  return static_cast<int>(std::clamp(f.originX + std::trunc(mapX * f.hScale / 60.0), -32000.0, 32000.0));
}
int MapLatitudeToY(const MapFrame& f, double mapY) {
  // Screen y grows downward, so the map ordinate is subtracted.
  return static_cast<int>(std::clamp(f.originY - std::trunc(mapY * f.vScale / 60.0), -32000.0, 32000.0));
}
int32_t MapXToLongitude(const MapFrame& f, int pixelX) {
  // A zero scale gives 0 instead of a division by zero.
  return f.hScale == 0.0 ? 0 : Trunc((pixelX - f.originX) * 60.0 / f.hScale);
}
int32_t MapYToLatitude(const MapFrame& f, int pixelY) {
  return f.vScale == 0.0 ? 0 : -Trunc((pixelY - f.originY) * 60.0 / f.vScale);
}

int WorldShoreCellOf(int latitude, int longitude) {
  if (longitude < 0) longitude += 360;
  // Row 0 is latitude 89. Example: latitude -90 and longitude 359 give 179 * 360 + 359 = 64799,
  // the last cell.
  return (89 - latitude) * 360 + longitude;
}

// The index holds 12-byte records: a 1-based int32 first point, then north, east, south and west
// int16 bounds. The point file holds 4-byte int16 pairs. A record's count runs to the next
// record's first point, or to the end for the last record. Trailing bytes are ignored.
bool WorldOutlineDecode(const std::string& index, const std::string& points, WorldOutlineSet* out,
                        std::string* why) {
  *out = WorldOutlineSet{};
  const size_t n = index.size() / 12;
  const int64_t pointCount = static_cast<int64_t>(points.size() / 4);
  // Keeps twice the point count within int32.
  if (pointCount > INT32_MAX / 2) return Fail(why, "mwdb.all holds too many points (%lld)", pointCount);
  Bytes in{index};
  out->records.resize(n);
  for (size_t i = 0; i < n; ++i) {
    WorldOutlineRecord& r = out->records[i];
    int32_t first = 0;
    if (!in.I32(&first) || !in.I16(&r.north) || !in.I16(&r.east) || !in.I16(&r.south) || !in.I16(&r.west))
      return Fail(why, "index.wdb record %lld is cut off", static_cast<long long>(i));
    // pointCount + 1 is allowed; it makes an empty record at the end.
    if (first < 1 || first > pointCount + 1)
      return Fail(why, "index.wdb record %lld starts at point %lld, outside mwdb.all", static_cast<long long>(i), first);
    r.first = first - 1;
  }
  for (size_t i = 0; i < n; ++i) {
    const int64_t end = i + 1 < n ? out->records[i + 1].first : pointCount;
    if (end < out->records[i].first)
      return Fail(why, "index.wdb record %lld ends before it starts", static_cast<long long>(i));
    out->records[i].count = static_cast<int32_t>(end - out->records[i].first);
  }
  Bytes p{points};
  out->points.resize(static_cast<size_t>(pointCount) * 2);
  // The reads are not checked because pointCount was taken from the size, so every pair exists.
  for (int16_t& v : out->points) p.I16(&v);
  return true;
}

// The catalogue holds one 1-based int32 address per cell into the cell file. A cell's first byte 0
// means no polygons; 1 or 2 starts one. Cells that share an address share one decoded polygon
// range [first, end).
bool WorldShorelineDecode(const std::string& catalogue, const std::string& cells, const std::string& rim,
                          WorldShorelineSet* out, std::string* why) {
  *out = WorldShorelineSet{};
  if (catalogue.size() < static_cast<size_t>(kCells) * 4)
    return Fail(why, "rangs(1).cat holds %lld of %lld cell entries", static_cast<long long>(catalogue.size() / 4), kCells);
  Bytes cat{catalogue};
  ShoreReader reader{Bytes{cells}, rim, out, why};
  // Every point takes 8 bytes of the cell or rim file and every polygon at
  // least 7 of the cell file; twice that leaves room for shared rim lines.
  // The caps hold for the cells summed, so that many cells naming one
  // description cannot make a small file draw like a huge one.
  reader.pointCap = 2 * ((static_cast<int64_t>(cells.size()) + static_cast<int64_t>(rim.size())) / 8);
  reader.polygonCap = 2 * (static_cast<int64_t>(cells.size()) / 7);
  struct Description {
    int32_t first = 0, end = 0;
    int64_t points = 0;
  };
  std::unordered_map<int32_t, Description> decoded;  // by catalogue entry: each is read once
  int64_t cellPoints = 0, cellPolygons = 0;
  // Descriptions that overlap read the same bytes again; an empty rim
  // reference adds neither points nor polygons, so the bytes are counted too.
  const int64_t byteCap = 2 * static_cast<int64_t>(cells.size());
  int64_t bytesRead = 0;
  out->cellFirst.resize(kCells);
  out->cellEnd.resize(kCells);
  for (int c = 0; c < kCells; ++c) {
    int32_t entry = 0;
    // Not checked: the size test above guarantees every entry.
    cat.I32(&entry);
    auto it = decoded.find(entry);
    if (it == decoded.end()) {
      int byte = 0;
      if (entry < 1 || !reader.cells.Seek(int64_t{entry} - 1) || !reader.cells.U8(&byte))
        return Fail(why, "cell %lld points outside rangs(1).cel (address %lld)", c, entry);
      if (byte != 0 && byte != 1 && byte != 2) return Fail(why, "cell %lld starts with the byte %lld", c, byte);
      Description d;
      d.first = static_cast<int32_t>(out->polygons.size());
      const int64_t pointsBefore = static_cast<int64_t>(out->points.size() / 2);
      if (byte != 0 && !reader.Polygon(0)) return false;
      // Counts the bytes this description consumed, from its address to where the reader stopped.
      bytesRead += static_cast<int64_t>(reader.cells.at) - (int64_t{entry} - 1);
      if (bytesRead > byteCap)
        return Fail(why, "the cell descriptions overlap: %lld bytes read of a file of %lld", bytesRead,
                    static_cast<long long>(cells.size()));
      d.end = static_cast<int32_t>(out->polygons.size());
      d.points = static_cast<int64_t>(out->points.size() / 2) - pointsBefore;
      it = decoded.emplace(entry, d).first;
    }
    const Description& d = it->second;
    out->cellFirst[c] = d.first;
    out->cellEnd[c] = d.end;
    cellPoints += d.points;
    cellPolygons += d.end - d.first;
    if (cellPoints > reader.pointCap)
      return Fail(why, "the cells name more than %lld points, more than the files can hold", reader.pointCap);
    if (cellPolygons > reader.polygonCap)
      return Fail(why, "the cells name more than %lld polygons, more than the cell file can hold", reader.polygonCap);
  }
  return true;
}

// Header: a record count and the largest allowed point count. Each record has its point count,
// then north, west, south and east bounds, then its point pairs. A count of 0 ends the list early.
bool WorldBoundaryDecode(const std::string& bytes, WorldBoundarySet* out, std::string* why) {
  *out = WorldBoundarySet{};
  Bytes in{bytes};
  int16_t count = 0, largest = 0;
  if (!in.I16(&count) || !in.I16(&largest)) return Fail(why, "adminBdys.bin has no header");
  if (count < 0 || largest < 0) return Fail(why, "adminBdys.bin has negative counts (%lld, %lld)", count, largest);
  for (int i = 0; i < count; ++i) {
    int16_t n = 0;
    if (!in.I16(&n)) return Fail(why, "adminBdys.bin ends before record %lld of %lld", i, count);
    if (n == 0) break;
    if (n < 0 || n > largest) return Fail(why, "adminBdys.bin record %lld counts %lld points", i, n);
    WorldBoundaryRecord r;
    if (!in.I16(&r.north) || !in.I16(&r.west) || !in.I16(&r.south) || !in.I16(&r.east))
      return Fail(why, "adminBdys.bin record %lld is cut off", i);
    r.first = static_cast<int32_t>(out->points.size() / 2);
    r.count = n;
    for (int k = 0; k < 2 * n; ++k) {
      int16_t v = 0;
      if (!in.I16(&v)) return Fail(why, "adminBdys.bin record %lld is cut off", i);
      out->points.push_back(v);
    }
    out->records.push_back(r);
  }
  return true;
}

// Looks for WorldMaps under the startup directory. Only a found folder is cached; a missing one is
// looked for again on each call.
bool WorldMapFolder(fs::path* folder) {
  Cache& c = C();
  if (!c.folderKnown) {
    DIRECTORY dir{};
    SetStartupDirectory(&dir);
    const fs::path candidate = fs::path(dir.path) / "WorldMaps";
    std::error_code ec;
    if (!fs::is_directory(candidate, ec)) return false;
    c.folder = candidate;
    c.folderKnown = true;
  }
  if (folder) *folder = c.folder;
  return true;
}

short WorldMapsAvailable() {
  Cache& c = C();
  if (!WorldMapFolder(nullptr)) return 0;
  // The presence flags are worked out once for each life of the cache.
  if (!c.flagsSet) {
    c.flagsSet = true;
    c.outlines = CanOpen(c.folder / WORLD_MAP_INDEX_FILE) && CanOpen(c.folder / WORLD_MAP_POINTS_FILE);
    c.shorelines = CanOpen(c.folder / WORLD_MAP_RIM_FILE) && CanOpen(c.folder / WORLD_MAP_CATALOGUE_FILE) &&
                   CanOpen(c.folder / WORLD_MAP_CELLS_FILE);
  }
  return 1;
}

bool WorldMapOutlinesPresent() { return C().outlines; }
bool WorldMapShorelinesPresent() { return C().shorelines; }
int WorldMapFileReads() { return C().reads; }

const WorldOutlineSet* WorldMapOutlines() {
  Cache& c = C();
  if (c.outlineState == Load::NotYet && WorldMapsAvailable() && c.outlines) {
    std::string index, points, why;
    // bad names the file to blame. Read failures blame the file being read; decode failures blame
    // the index.
    const char* bad = WORLD_MAP_INDEX_FILE;
    bool ok = Guarded(&why, [&] {
      if (!ReadWhole(c.folder / WORLD_MAP_INDEX_FILE, &index)) return Unreadable(&why);
      bad = WORLD_MAP_POINTS_FILE;
      if (!ReadWhole(c.folder / WORLD_MAP_POINTS_FILE, &points)) return Unreadable(&why);
      bad = WORLD_MAP_INDEX_FILE;
      return WorldOutlineDecode(index, points, &c.outline, &why);
    });
    c.outlineState = ok ? Load::Loaded : Load::Failed;
    if (!ok) {
      // Failure discards any partly decoded data.
      c.outline = WorldOutlineSet{};
      Refused(bad, why, "low resolution map");
    }
  }
  return c.outlineState == Load::Loaded ? &c.outline : nullptr;
}

const WorldShorelineSet* WorldMapShorelines() {
  Cache& c = C();
  if (c.shoreState == Load::NotYet && WorldMapsAvailable() && c.shorelines) {
    std::string cat, cel, rim, why;
    const char* names[3] = {WORLD_MAP_CATALOGUE_FILE, WORLD_MAP_CELLS_FILE, WORLD_MAP_RIM_FILE};
    std::string* data[3] = {&cat, &cel, &rim};
    const char* bad = WORLD_MAP_CELLS_FILE;
    bool ok = Guarded(&why, [&] {
      for (int k = 0; k < 3; ++k) {
        bad = names[k];
        if (!ReadWhole(c.folder / names[k], data[k])) return Unreadable(&why);
      }
      bad = WORLD_MAP_CELLS_FILE;
      return WorldShorelineDecode(cat, cel, rim, &c.shore, &why);
    });
    c.shoreState = ok ? Load::Loaded : Load::Failed;
    if (!ok) {
      c.shore = WorldShorelineSet{};
      Refused(bad, why, "high resolution map");
    }
  }
  return c.shoreState == Load::Loaded ? &c.shore : nullptr;
}

const WorldBoundarySet* WorldMapBoundaries() {
  Cache& c = C();
  if (c.boundaryState == Load::NotYet && WorldMapsAvailable()) {
    std::string bytes, why;
    const fs::path path = c.folder / WORLD_MAP_BOUNDARY_FILE;
    bool ok = CanOpen(path);
    // The Failed state stops the file from being probed again.
    if (!ok) {
      // No boundary file is not damage: the map simply has no boundaries.
      c.boundaryState = Load::Failed;
      return nullptr;
    }
    ok = Guarded(&why, [&] {
      if (!ReadWhole(path, &bytes)) return Unreadable(&why);
      return WorldBoundaryDecode(bytes, &c.boundary, &why);
    });
    c.boundaryState = ok ? Load::Loaded : Load::Failed;
    if (!ok) {
      c.boundary = WorldBoundarySet{};
      Refused(WORLD_MAP_BOUNDARY_FILE, why, "boundary map");
    }
  }
  return c.boundaryState == Load::Loaded ? &c.boundary : nullptr;
}

void WorldMapForget() {
  Cache& c = C();
  // The read count survives the reset, so WorldMapFileReads counts over the whole run.
  const int reads = c.reads;
  c = Cache{};
  c.reads = reads;
}

int WorldMapDraw(WINDOW t, View2DWindow* view) {
  if (!t || !view) return 0;
  const MapFrame f = MapFrameOf(*view);
  // The map rectangle is the client area, held to the range of a short.
  view->mapRect = RCT{0, 0, static_cast<short>(std::clamp(view->clientHeight, 0, 32767)),
                      static_cast<short>(std::clamp(view->clientWidth, 0, 32767))};
  // The extent is stored (top latitude, left longitude, bottom latitude, right longitude) even
  // when no maps are available.
  view->mapExtent[0] = MapYToLatitude(f, view->mapRect.top);
  view->mapExtent[1] = MapXToLongitude(f, view->mapRect.left);
  view->mapExtent[2] = MapYToLatitude(f, view->mapRect.bottom);
  view->mapExtent[3] = MapXToLongitude(f, view->mapRect.right);
  if (!WorldMapsAvailable()) return 0;
  const int projection = view->mapProjection;
  const Extent e = ExtentOf(*view, f, projection);
  // Shorelines and boundaries are drawn only for background 2 with a loaded shoreline set;
  // otherwise the outlines are drawn.
  if (view->settings.mapBackground == 2 && WorldMapShorelinesPresent()) {
    if (const WorldShorelineSet* set = WorldMapShorelines()) {
      DrawShorelines(t, *view, f, projection, e, *set);
      DrawBoundaries(t, *view, f, projection, e);
      return 0;
    }
  }
  if (WorldMapOutlinesPresent()) DrawOutlines(t, *view, f, projection, e);
  return 0;
}

void InstallWorldMaps() {
  // Connects the view's map hooks to this module.
  View2DMapHooks& h = View2DMapHooksGet();
  h.mapsAvailable = MapFlags;
  h.drawMap = WorldMapDraw;
}
