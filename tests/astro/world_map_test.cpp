// World maps: projections and pixel placement against hand-computed points,
// files written by scripts/make_world_maps read back, damaged files refused
// (a message and nothing drawn), the cache, and pictures of the shipped map.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "astro/world_map.h"
#include "testsupport/python_oracle.h"
#include "view2d/view2d_fixture.h"

namespace fs = std::filesystem;
using vxtest::ViewDesk;

namespace {

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Spill(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

std::string LE(std::initializer_list<std::pair<int64_t, int>> fields) {
  std::string b;
  for (auto [v, width] : fields)
    for (int k = 0; k < width; ++k) b.push_back(static_cast<char>((static_cast<uint64_t>(v) >> (8 * k)) & 0xFF));
  return b;
}

// Runs the converter on text inputs into folder.
bool Convert(const fs::path& folder, const std::string& segments, const std::string& borders,
             const std::string& polygons) {
  Spill(folder / "segments.txt", segments);
  Spill(folder / "borders.txt", borders);
  Spill(folder / "polygons.txt", polygons);
  std::string out;
  const std::string script = "import subprocess, sys\nsys.exit(subprocess.call(['" +
                             (vxtest::SourceDir() / "scripts" / "make_world_maps").string() + "', '" +
                             (folder / "WorldMaps").string() + "', '--segments', '" +
                             (folder / "segments.txt").string() + "', '--borders', '" +
                             (folder / "borders.txt").string() + "', '--polygons', '" +
                             (folder / "polygons.txt").string() + "']))\n";
  return vxtest::RunPython(script, &out);
}

// A catalogue whose first cell's description starts at byte 2 of the cell
// file and whose other cells point at the empty cell at byte 1.
std::string OneCellCatalogue() {
  std::string cat = LE({{2, 4}});
  for (int c = 1; c < 180 * 360; ++c) cat += LE({{1, 4}});
  return cat;
}

struct MapDesk : ViewDesk {
  MapDesk() { WorldMapForget(); }
  ~MapDesk() { WorldMapForget(); }
  fs::path Maps() const { return folder.path() / "WorldMaps"; }
  void ShipData() { fs::copy(vxtest::SourceDir() / "data" / "WorldMaps", Maps()); }
  // A view of the given size showing the map of mode and projection.
  View2DWindow& MapView(int mode, int projection = MAP_PROJECTION_PLAIN, int width = 360, int height = 180,
                        double scale = 1.0) {
    Open(0);
    View2DWindow& v = View(0);
    v.settings.mapBackground = mode;
    v.settings.XScale = v.settings.YScale = scale;
    v.settings.showXAxis = v.settings.showYAxis = 0;
    v.settings.backgroundColor = 0x000000FF;
    v.settings.mapLandColor = 0x0000A000;
    v.settings.mapOutlineColor = 0x00000000;
    v.mapProjection = projection;
    (void)width, (void)height;
    return v;
  }
  bool Golden(const std::string& name, std::string* why) {
    XVT_IMAGE img = Picture(0);
    const View2DWindow& v = View(0);
    // The middle quarter of the view keeps the stored pictures small.
    const short h = static_cast<short>(v.clientHeight / 4), w = static_cast<short>(v.clientWidth / 4);
    const RCT area{h, w, static_cast<short>(3 * h), static_cast<short>(3 * w)};
    const bool ok = vxtest::MatchesGolden(img, area, "tests/astro/golden", name, why);
    xvt_image_destroy(img);
    return ok;
  }
};

}  // namespace

TEST(WorldMapProjection, HandComputedPoints) {
  struct Case {
    int projection;
    double lat, lon;  // arc minutes
    double x, y;
  } cases[] = {
      {MAP_PROJECTION_PLAIN, 1234, -567, -567, 1234},
      {MAP_PROJECTION_MERCATOR, 0, 600, 600, 0},
      // ln(tan(67.5 deg)) = 0.8813735870; x 57.295779548 x 60 = 3029.93
      {MAP_PROJECTION_MERCATOR, 2700, 0, 0, 3029},
      {MAP_PROJECTION_MERCATOR, -2700, 0, 0, -3029},
      // 89 degrees: ln(tan(89.5 deg)) = 4.7413 -> 16299.7
      {MAP_PROJECTION_MERCATOR, 5400, 0, 0, 16299},
      {MAP_PROJECTION_MERCATOR, 5340, 0, 0, 16299},
      // North pole at (0, 0), the equator 5400 from it (tan 45 deg comes
      // out a hair below 1, truncated), Greenwich straight down and east
      // counter-clockwise.
      {MAP_PROJECTION_POLAR_NORTH, 0, 0, 0, -5399},
      {MAP_PROJECTION_POLAR_NORTH, 0, 5400, 5399, 0},
      {MAP_PROJECTION_POLAR_NORTH, 5400, 1234, 0, 0},
      // 60 N, 180 E: R = tan(15 deg) x 5400 = 1446.93, straight up.
      {MAP_PROJECTION_POLAR_NORTH, 3600, 10800, 0, 1446},
      // 60 S, 90 E: east runs clockwise round the south pole.
      {MAP_PROJECTION_POLAR_SOUTH, -3600, 5400, -1446, 0},
  };
  for (const Case& c : cases) {
    const MapXY m = MapProject(c.projection, c.lat, c.lon);
    EXPECT_NEAR(m.x, c.x, 1e-9) << c.projection << " " << c.lat << " " << c.lon;
    EXPECT_NEAR(m.y, c.y, 1e-9) << c.projection << " " << c.lat << " " << c.lon;
  }
  EXPECT_EQ(MapMercatorY(-90.0), MapMercatorY(-89.0));
}

TEST(WorldMapProjection, PolarInverseGoesBack) {
  const struct {
    int hemisphere;
    int32_t lat, lon;
  } cases[] = {{1, 0, 0}, {1, 3600, 2700}, {1, 1800, -6000}, {-1, -3600, 5400}, {-1, -1200, -9000}, {1, 1800, -5400}};
  for (const auto& c : cases) {
    const MapXY m = MapProject(c.hemisphere > 0 ? MAP_PROJECTION_POLAR_NORTH : MAP_PROJECTION_POLAR_SOUTH, c.lat, c.lon);
    int32_t lat = 0, lon = 0;
    MapPolarInverse(c.hemisphere, m.x, m.y, &lat, &lon);
    EXPECT_NEAR(lat, c.lat, 2) << c.lat << " " << c.lon;
    EXPECT_NEAR(lon, c.lon, 2) << c.lat << " " << c.lon;
  }
}

TEST(WorldMapProjection, PixelsOfAView) {
  View2DWindow v;
  v.settings.XScale = v.settings.YScale = 1.0;
  const MapFrame f = MapFrameOf(v);  // 560 x 320 client, canvas scrolled to its middle
  EXPECT_EQ(f.originX, 280);
  EXPECT_EQ(f.originY, 160);
  EXPECT_EQ(MapLongitudeToX(f, 0), 280);
  EXPECT_EQ(MapLatitudeToY(f, 0), 160);
  EXPECT_EQ(MapXToLongitude(f, 0), -16800);
  EXPECT_EQ(MapYToLatitude(f, 0), 9600);
  EXPECT_EQ(MapLongitudeToX(f, 600), 290);
  EXPECT_EQ(MapLatitudeToY(f, 600), 150);
  EXPECT_EQ(MapLongitudeToX(f, 1e12), 32000);
  // Extents of a tiny scale no longer fit 16 bits.
  v.settings.XScale = v.settings.YScale = 0.01;
  const MapFrame g = MapFrameOf(v);
  EXPECT_EQ(MapXToLongitude(g, 0), -1680000);
}

TEST(WorldMapFiles, ConverterOutputReadsBack) {
  ViewDesk d;
  const fs::path root = d.folder.path();
  ASSERT_TRUE(Convert(root,
                      "> Shore Bin # 1, Level 1\n10 20\n10.5 20.25\n10.5 20.25\n11 21\n"
                      "> Shore Bin # 2, Level 1\n-170 -10\n-169.5 -10.5\n",
                      "> Border Bin # 1, Level 1\n5 45\n6 46\n7 45.5\n",
                      // An island within one cell, with a lake; a second island across two cells.
                      "> Level 1\n10.2 20.2\n10.8 20.2\n10.8 20.8\n10.2 20.8\n10.2 20.2\n"
                      "> Level 2\n10.4 20.4\n10.6 20.4\n10.6 20.6\n10.4 20.6\n"
                      "> Level 1\n-170.5 -9.8\n-169.5 -9.8\n-169.5 -9.2\n-170.5 -9.2\n"));
  WorldOutlineSet o;
  std::string why;
  ASSERT_TRUE(WorldOutlineDecode(Slurp(root / "WorldMaps/index.wdb"), Slurp(root / "WorldMaps/mwdb.all"), &o, &why))
      << why;
  ASSERT_EQ(o.records.size(), 2u);
  EXPECT_EQ(o.records[0].count, 3);  // the repeated point is dropped
  EXPECT_EQ(o.records[1].count, 2);
  EXPECT_EQ(o.records[0].north, 1260);
  EXPECT_EQ(o.records[0].east, 660);
  EXPECT_EQ(o.records[0].south, 1200);
  EXPECT_EQ(o.records[0].west, 600);
  EXPECT_EQ(o.records[1].west, -10200);
  EXPECT_EQ(std::vector<int16_t>(o.points.begin() + 2, o.points.begin() + 4), (std::vector<int16_t>{1215, 630}));

  WorldBoundarySet b;
  ASSERT_TRUE(WorldBoundaryDecode(Slurp(root / "WorldMaps/adminBdys.bin"), &b, &why)) << why;
  ASSERT_EQ(b.records.size(), 1u);
  EXPECT_EQ(b.records[0].count, 3);
  EXPECT_EQ(b.records[0].north, 2760);
  EXPECT_EQ(b.records[0].west, 300);
  EXPECT_EQ(b.records[0].south, 2700);
  EXPECT_EQ(b.records[0].east, 420);

  WorldShorelineSet s;
  ASSERT_TRUE(WorldShorelineDecode(Slurp(root / "WorldMaps/rangs(1).cat"), Slurp(root / "WorldMaps/rangs(1).cel"),
                                   Slurp(root / "WorldMaps/gshhs(1).rim"), &s, &why))
      << why;
  int filled = 0;
  for (int c = 0; c < 180 * 360; ++c) filled += s.cellFirst[c] != s.cellEnd[c];
  EXPECT_EQ(filled, 3);
  // Cell 20 N 10 E: the water square, the island (a closed shore), the lake inside it.
  const int c = WorldShoreCellOf(20, 10);
  ASSERT_EQ(s.cellEnd[c] - s.cellFirst[c], 3);
  const WorldShorePolygon* p = &s.polygons[s.cellFirst[c]];
  EXPECT_EQ(p[0].level, 0);
  EXPECT_EQ(p[0].depth, 0);
  EXPECT_EQ(p[0].pointCount, 4);
  EXPECT_EQ(p[0].rimCount, 0);  // cell sides are never outlined
  EXPECT_EQ(p[1].level, 1);
  EXPECT_EQ(p[1].depth, 1);
  EXPECT_EQ(p[1].pointCount, 4);
  ASSERT_EQ(p[1].rimCount, 1);
  EXPECT_EQ(s.rims[p[1].firstRim].count, 5);  // round the island and closed
  EXPECT_EQ(p[2].level, 2);
  EXPECT_EQ(p[2].depth, 2);
  EXPECT_EQ(s.points[2 * p[1].firstPoint], 10200000);
  EXPECT_EQ(s.points[2 * p[1].firstPoint + 1], 20200000);
  // The island across 170 W is cut in two; the west part lies in cell -171
  // with longitudes from 0 to 360.
  for (int lon : {-171, -170}) {
    const int cell = WorldShoreCellOf(-10, lon);
    ASSERT_EQ(s.cellEnd[cell] - s.cellFirst[cell], 2) << lon;
    const WorldShorePolygon& island = s.polygons[s.cellFirst[cell] + 1];
    EXPECT_EQ(island.level, 1);
    EXPECT_EQ(island.pointCount, 4);
    EXPECT_EQ(island.rimCount, 1);  // three shore sides, one cut side inline
    for (int k = 0; k < island.pointCount; ++k) {
      const double x = s.points[2 * (island.firstPoint + k)] / 1e6;
      EXPECT_GE(x, lon + 360) << lon;
      EXPECT_LE(x, lon + 361) << lon;
    }
  }
}

TEST(WorldMapFiles, EdgeCasesOfTheLayouts) {
  std::string why;
  // 25 bytes of index: two records, the last byte ignored; the last record
  // runs to the end of the points.
  const std::string index = LE({{1, 4}, {10, 2}, {20, 2}, {0, 2}, {0, 2}}) +
                            LE({{3, 4}, {10, 2}, {20, 2}, {0, 2}, {0, 2}}) + std::string(1, '\x7f');
  WorldOutlineSet o;
  ASSERT_TRUE(WorldOutlineDecode(index, std::string(5 * 4, '\0'), &o, &why)) << why;
  ASSERT_EQ(o.records.size(), 2u);
  EXPECT_EQ(o.records[0].count, 2);
  EXPECT_EQ(o.records[1].count, 3);
  // A point count of 0 ends the boundary records before the header's count.
  WorldBoundarySet b;
  const std::string bounds = LE({{5, 2}, {2, 2}}) + LE({{2, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}) +
                             LE({{1, 2}, {2, 2}, {3, 2}, {4, 2}}) + LE({{0, 2}}) + "garbage";
  ASSERT_TRUE(WorldBoundaryDecode(bounds, &b, &why)) << why;
  EXPECT_EQ(b.records.size(), 1u);
  // The catalogue entry of the cell at 10 S, 170 W lies at byte 143320.
  EXPECT_EQ(WorldShoreCellOf(-10, -170) * 4, 143320);
}

TEST(WorldMapFiles, DamagedFilesAreRefused) {
  std::string why;
  const std::string rec = LE({{1, 4}, {0, 2}, {0, 2}, {0, 2}, {0, 2}});
  WorldOutlineSet o;
  for (const std::string& idx : {LE({{0, 4}, {0, 8}}), LE({{7, 4}, {0, 8}}), LE({{2, 4}, {0, 8}}) + rec}) {
    EXPECT_FALSE(WorldOutlineDecode(idx, std::string(8, '\0'), &o, &why));
    EXPECT_NE(why, "");
    why.clear();
  }
  // Boundary: a record over the largest count, a file cut in a record.
  WorldBoundarySet b;
  const std::string head = LE({{1, 2}, {2, 2}});
  for (const std::string& bytes :
       {std::string("\1"), head + LE({{3, 2}}), head + LE({{2, 2}, {0, 8}}) + LE({{1, 4}}), head}) {
    EXPECT_FALSE(WorldBoundaryDecode(bytes, &b, &why)) << bytes.size();
    why.clear();
  }
  // Shoreline cells: the first cell holds the description, the others are empty.
  const auto cells = [](const std::string& description, const std::string& rim = "") {
    WorldShorelineSet s;
    std::string why;
    const bool ok = WorldShorelineDecode(OneCellCatalogue(), std::string(1, '\0') + description, rim, &s, &why);
    return ok ? std::string() : why;
  };
  const std::string point = LE({{1000000, 4}, {1000000, 4}});
  const std::string inlineTriangle = std::string(1, '\x13') + point + point + point + std::string(1, '\0');
  EXPECT_EQ(cells(std::string(1, '\1') + LE({{9, 4}}) + inlineTriangle + std::string(1, '\0')), "");
  const struct {
    const char* what;
    std::string cel, rim;
  } bad[] = {
      {"cell byte 7", std::string(1, '\7'), ""},
      {"cut in the id", std::string(1, '\1') + "ab", ""},
      {"cut in the points", std::string(1, '\1') + LE({{9, 4}}) + std::string(1, '\x13') + point, ""},
      {"nested byte 5", std::string(1, '\1') + LE({{9, 4}}) + inlineTriangle + std::string(1, '\5'), ""},
      {"rim count above 10000", std::string(1, '\1') + LE({{9, 4}, {0x17, 1}, {1, 4}, {10001, 4}}), ""},
      {"rim outside the file", std::string(1, '\1') + LE({{9, 4}, {0x17, 1}, {1, 4}, {2, 4}, {0, 2}}), point},
      {"negative rim count", std::string(1, '\1') + LE({{9, 4}, {0x17, 1}, {1, 4}, {-1, 4}, {0, 2}}), point},
  };
  for (const auto& c : bad) EXPECT_NE(cells(c.cel, c.rim), "") << c.what;
  // Nesting five deep below the top polygon.
  std::string deep = std::string(1, '\1');
  for (int k = 0; k < 6; ++k) deep += LE({{9, 4}}) + inlineTriangle + std::string(1, '\1');
  EXPECT_NE(cells(deep), "");
  // Four deep is allowed.
  std::string four = std::string(1, '\1');
  for (int k = 0; k < 5; ++k) four += LE({{9, 4}}) + inlineTriangle + std::string(1, k < 4 ? '\1' : '\0');
  four += std::string(4, '\0');
  EXPECT_EQ(cells(four), "");
  // A catalogue that is too short, or points outside the cells.
  WorldShorelineSet s;
  EXPECT_FALSE(WorldShorelineDecode(std::string(100, '\0'), std::string(1, '\0'), "", &s, &why));
  EXPECT_FALSE(WorldShorelineDecode(std::string(180 * 360 * 4, '\x7f'), std::string(1, '\0'), "", &s, &why));
}

// A small shoreline set that stands for a huge map: every cell naming one
// description, one description nesting many polygons that share one long
// rim line, or descriptions that overlap. Each is refused with its reason
// (and in the view, one message) before it takes the memory or time it names.
TEST(WorldMapFiles, SmallFilesNamingHugeMapsAreRefused) {
  const std::string point = LE({{1000000, 4}, {1000000, 4}});
  const std::string triangle = std::string(1, '\x13') + point + point + point + std::string(1, '\0');
  std::string everyCell;
  for (int c = 0; c < 180 * 360; ++c) everyCell += LE({{1, 4}});
  // 1400 points of rim, named by each of 400 polygons nested in one.
  const int kRim = 1400, kNested = 400;
  std::string rim;
  for (int k = 0; k < kRim; ++k) rim += point;
  const std::string rimLine = LE({{0x17, 1}, {1, 4}, {kRim, 4}}) + std::string(1, '\0');
  std::string nested = std::string(1, '\1') + LE({{9, 4}}) + triangle;
  for (int k = 0; k < kNested; ++k) nested += std::string(1, '\1') + LE({{9, 4}}) + rimLine + std::string(1, '\0');
  nested += std::string(1, '\0');
  // Empty rim references that the cells, each starting one reference later,
  // all read to the end: no points, few polygons, yet bytes read over and
  // over.
  const int kUnits = 2000;
  std::string overlapCel = std::string(1, '\0') + LE({{1, 1}, {0, 4}});
  for (int k = 0; k < kUnits; ++k) overlapCel += LE({{7, 1}, {0, 3}, {1, 1}, {0, 4}});
  overlapCel += std::string(2, '\0');
  std::string overlapCat;
  for (int c = 0; c < 180 * 360; ++c) overlapCat += LE({{11 + 9 * (c % kUnits), 4}});
  const struct {
    const char* what;
    std::string cat, cel, rim, reason;
  } cases[] = {
      {"every cell names one triangle", everyCell, std::string(1, '\1') + LE({{9, 4}}) + triangle + std::string(1, '\0'),
       "", "points"},
      {"nested polygons share a rim line", OneCellCatalogue(), std::string(1, '\0') + nested, rim, "points"},
      {"every cell names many empty polygons", everyCell,
       std::string(1, '\1') + LE({{9, 4}, {0, 1}, {1, 1}, {9, 4}, {0, 1}, {0, 1}, {0, 1}}), "", "polygons"},
      {"descriptions overlap", overlapCat, overlapCel, "", "overlap"},
  };
  for (const auto& c : cases) {
    WorldShorelineSet s;
    std::string why;
    EXPECT_FALSE(WorldShorelineDecode(c.cat, c.cel, c.rim, &s, &why)) << c.what;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
  }
  // In a view: one message naming the file, no map, and no second read.
  MapDesk d;
  fs::create_directory(d.Maps());
  Spill(d.Maps() / WORLD_MAP_CATALOGUE_FILE, everyCell);
  Spill(d.Maps() / WORLD_MAP_CELLS_FILE, cases[0].cel);
  Spill(d.Maps() / WORLD_MAP_RIM_FILE, "");
  d.MapView(2);
  xvt_test_clear_messages();
  RedrawWholeWindow(d.ws.views2d[0]);
  EXPECT_EQ(WorldMapShorelines(), nullptr);
  EXPECT_NE(xvt_test_last_message(XVT_MSG_WARNING).find("\"rangs(1).cel\" is damaged"), std::string::npos)
      << xvt_test_last_message(XVT_MSG_WARNING);
  const int reads = WorldMapFileReads();
  RedrawWholeWindow(d.ws.views2d[0]);
  EXPECT_EQ(WorldMapFileReads(), reads);
  EXPECT_EQ(xvt_test_messages().size(), 1u);
}

TEST(WorldMapDrawing, DamagedOrMissingFilesDrawNothingAndSaySo) {
  MapDesk d;
  fs::create_directory(d.Maps());
  Spill(d.Maps() / "index.wdb", LE({{1, 4}, {100, 2}, {100, 2}, {-100, 2}, {-100, 2}}) +
                                     LE({{50, 4}, {100, 2}, {100, 2}, {-100, 2}, {-100, 2}}));
  Spill(d.Maps() / "mwdb.all", LE({{0, 2}, {0, 2}, {60, 2}, {60, 2}}));
  bool outline = false, highRes = false;
  ASSERT_NE(View2DMapHooksGet().mapsAvailable, nullptr);
  View2DMapHooksGet().mapsAvailable(&outline, &highRes);
  EXPECT_TRUE(outline);
  EXPECT_FALSE(highRes);
  View2DWindow& v = d.MapView(1);
  RedrawWholeWindow(d.ws.views2d[0]);
  EXPECT_NE(xvt_test_last_message(XVT_MSG_WARNING).find("\"index.wdb\" is damaged"), std::string::npos)
      << xvt_test_last_message(XVT_MSG_WARNING);
  EXPECT_EQ(WorldMapOutlines(), nullptr);
  EXPECT_EQ(d.PixelAt(0, 1, 1), 0x0000FFu);  // background only
  // A second redraw does not read or report again.
  const int reads = WorldMapFileReads();
  xvt_test_clear_messages();
  RedrawWholeWindow(d.ws.views2d[0]);
  EXPECT_EQ(WorldMapFileReads(), reads);
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_WARNING), "");
  (void)v;
}

TEST(WorldMapDrawing, MissingPointFileMeansNoLowResolutionMap) {
  MapDesk d;
  fs::create_directory(d.Maps());
  Spill(d.Maps() / "index.wdb", LE({{1, 4}, {0, 8}}));
  EXPECT_EQ(WorldMapsAvailable(), 1);
  EXPECT_FALSE(WorldMapOutlinesPresent());
  EXPECT_FALSE(WorldMapShorelinesPresent());
  View2DWindow& v = d.MapView(1);
  RedrawWholeWindow(d.ws.views2d[0]);
  EXPECT_EQ(v.settings.mapBackground, 0);
}

// A map file replaced by a link counts as missing: the file it points at
// is good, yet no map is read through the link.
TEST(WorldMapDrawing, LinkedMapFilesAreNotFollowed) {
  MapDesk d;
  d.ShipData();
  const fs::path away = d.folder.path() / "away";
  fs::copy(d.Maps(), away);
  for (const char* name : {"mwdb.all", "adminBdys.bin"}) {
    fs::remove(d.Maps() / name);
    fs::create_symlink(away / name, d.Maps() / name);
  }
  EXPECT_EQ(WorldMapsAvailable(), 1);
  EXPECT_FALSE(WorldMapOutlinesPresent());
  EXPECT_TRUE(WorldMapShorelinesPresent());
  EXPECT_EQ(WorldMapBoundaries(), nullptr);
}

TEST(WorldMapDrawing, NoFolderNoMap) {
  MapDesk d;
  EXPECT_EQ(WorldMapsAvailable(), 0);
  View2DWindow& v = d.MapView(1);
  EXPECT_EQ(WorldMapDraw(v.pixmap, &v), 0);
  fs::create_directory(d.Maps());  // tried again on the next call
  EXPECT_EQ(WorldMapsAvailable(), 1);
}

TEST(WorldMapDrawing, ShippedMapsAreCachedAndExtentsAre32Bit) {
  MapDesk d;
  d.ShipData();
  View2DWindow& v = d.MapView(2, MAP_PROJECTION_PLAIN, 360, 180, 0.01);
  RedrawWholeWindow(d.ws.views2d[0]);
  ASSERT_NE(WorldMapShorelines(), nullptr);
  ASSERT_NE(WorldMapBoundaries(), nullptr);
  EXPECT_EQ(v.mapExtent[1], -1680000);
  EXPECT_EQ(v.mapExtent[3], 1680000);
  const int reads = WorldMapFileReads();
  for (int mode : {1, 2, 1}) {
    v.settings.mapBackground = mode;
    RedrawWholeWindow(d.ws.views2d[0]);
  }
  EXPECT_EQ(WorldMapFileReads() - reads, 2);  // the outline pair, once
}

TEST(WorldMapDrawing, ShippedMapGolden) {
  const struct {
    const char* name;
    int mode, projection;
    double scale, hCenter, vCenter;
  } cases[] = {
      {"world_low_plain", 1, MAP_PROJECTION_PLAIN, 1.5, 0, 0},
      {"world_high_mercator", 2, MAP_PROJECTION_MERCATOR, 1.5, 0, -20},
      {"world_high_north_polar", 2, MAP_PROJECTION_POLAR_NORTH, 1.5, 0, 0},
      {"world_high_europe", 2, MAP_PROJECTION_PLAIN, 20, 10, -50},
  };
  for (const auto& c : cases) {
    MapDesk d;
    d.ShipData();
    View2DWindow& v = d.MapView(c.mode, c.projection);
    v.settings.XScale = v.settings.YScale = c.scale;
    v.hCenter = c.hCenter;
    v.vCenter = c.vCenter;
    RedrawWholeWindow(d.ws.views2d[0]);
    std::string why;
    EXPECT_TRUE(d.Golden(c.name, &why)) << c.name << ": " << why;
  }
}

TEST(WorldMapCanvas, ColorsAndMapPageOffersWhatTheDataAllow) {
  const struct {
    bool shoreline;
    int start;    // the canvas's map mode before
    int pressed;  // radio button pressed on the page
    int mode;     // the mode the canvas ends with
  } cases[] = {
      {true, 0, 22, 2},
      {true, 2, 21, 1},
      {false, 2, 0, 0},   // no shoreline cells: high resolution falls back to none
      {false, 0, 22, 0},  // ... and cannot be chosen
  };
  for (const auto& c : cases) {
    MapDesk d;
    d.ShipData();
    if (!c.shoreline) fs::remove(d.Maps() / WORLD_MAP_CELLS_FILE);
    const int canvas = d.Create(TWODCANVAS_TYPE);
    d[canvas].choice2 = c.start;
    XvtDlgScript page;
    if (c.pressed) page.Check(c.pressed, true);
    xvt_test_script_dialog(8957, page.Press(4));
    xvt_test_script_dialog(8954, XvtDlgScript().Press(13).Press(1));
    EXPECT_EQ(PartClassOf(TWODCANVAS_TYPE).Dialog(d.win(), canvas), 1);
    EXPECT_EQ(d[canvas].choice2, c.mode) << c.shoreline << " " << c.pressed;
    EXPECT_EQ(SettingsGetInt("CANVAS_2D_MAP_MODE", -1), c.mode);
    const auto& dialogs = xvt_test_dialogs();
    ASSERT_GE(dialogs.size(), 2u);
    const XvtDlgSnapshot& pageShot = dialogs[dialogs.size() - 2];
    ASSERT_EQ(pageShot.rid, 8957);
    EXPECT_TRUE(pageShot.Find(21)->enabled);
    EXPECT_EQ(pageShot.Find(22)->enabled, c.shoreline);
    EXPECT_EQ(pageShot.Find(41)->visible, c.shoreline);  // "Map Foreground Color:"
    EXPECT_TRUE(pageShot.Find(30)->visible);
    EXPECT_EQ(pageShot.Find(20 + c.mode)->checked, true);
  }
}

TEST(WorldMapCanvas, CancelDiscardsThePage) {
  MapDesk d;
  d.ShipData();
  const int canvas = d.Create(TWODCANVAS_TYPE);
  xvt_test_script_dialog(8957, XvtDlgScript().Check(22, true).Press(4));
  xvt_test_script_dialog(8954, XvtDlgScript().Press(13).Press(2));
  EXPECT_EQ(PartClassOf(TWODCANVAS_TYPE).Dialog(d.win(), canvas), 0);
  EXPECT_EQ(d[canvas].choice2, 0);
}
