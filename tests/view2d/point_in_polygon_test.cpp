// Point in Polygon: the half-open crossing rule on points and arrays of
// points, polygons with left-out vertices, the dialog and the circuit file.
#include <gtest/gtest.h>

#include <cmath>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/connectivity.h"
#include "core/parts_array.h"
#include "numeric/point_in_polygon.h"
#include "parts/files/files_fixture.h"
#include "toolkit/dlg_test.h"
#include "view2d/point_in_polygon_part.h"

using vxtest::FileDesk;

namespace {

TEST(PointInPolygon, HalfOpenEdgesOnASquareAndADiamond) {
  struct Case {
    double x, y;
    bool inside;
  };
  const double square[][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  const Case squareCases[] = {{5, 5, true},   {15, 5, false}, {-1, 5, false}, {0, 5, true},
                              {10, 5, false}, {5, 0, true},   {5, 10, false}, {10, 10, false}};
  for (const Case& c : squareCases) EXPECT_EQ(PointInPolygon(c.x, c.y, square, 5), c.inside) << c.x << "," << c.y;
  // The centre of a diamond lies inside: its ray through the vertex (1, 0)
  // counts that vertex once.
  const double diamond[][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {0, 1}};
  EXPECT_TRUE(PointInPolygon(0, 0, diamond, 5));
  EXPECT_TRUE(PointInPolygon(0.9, -0.05, diamond, 5));
  EXPECT_FALSE(PointInPolygon(1.0, 0.5, diamond, 5));
  // Two points give two edges over one segment: nothing is inside.
  const double line[][2] = {{0, 0}, {10, 10}, {0, 0}};
  EXPECT_FALSE(PointInPolygon(2, 5, line, 3));
  const double nan[][2] = {{0, 0}, {std::nan(""), 5}, {0, 10}, {0, 0}};
  EXPECT_EQ(PointInPolygonEdgeTest(-1, 5, nan, 1), 0);
}

TEST(PointInPolygon, PartWithNumbersArraysAndBadPolygons) {
  FileDesk d;
  const int i = d.PlaceWired(TWODPOINTINPOLY_TYPE);
  EXPECT_STREQ(d[i].name, "2D Point in Poly");
  // The square's vertices, not closed, with a left-out vertex.
  const double poly = FileDesk::Make({5}, {{0, 10, NOVALUE, 10, 0}, {0, 0, 3, 10, 10}});
  d.Set(i, 2, poly);
  d.Set(i, 0, 5.0);
  d.Set(i, 1, 5.0);
  d.Run(i);
  EXPECT_EQ(d[i].term[3].value, 5.0);
  d.Set(i, 0, 15.0);
  d.Run(i);
  EXPECT_EQ(d[i].term[3].value, 0.0);
  d.Set(i, 0, FileDesk::Make({4}, {{5, 15, 0, 10}}));
  d.Set(i, 1, FileDesk::Make({4}, {{5, 5, 5, 5}}));
  d.Run(i);
  ASSERT_TRUE(IsArray(d[i].term[3].value));
  EXPECT_EQ(FileDesk::Cells(d[i].term[3].value), (std::vector<double>{5, 0, 5, 0}));
  d.Set(i, 1, 5.0);  // an array against a number
  d.Run(i);
  EXPECT_EQ(d[i].term[3].value, 0.0);
  d.Set(i, 2, FileDesk::Make({3}, {{0, 1, 2}, {0, 1, 2}, {0, 1, 2}}));  // three parameters: unchanged
  d.Run(i);
  EXPECT_EQ(d[i].term[3].value, 0.0);
  d.Unset(i, 0);
  d.Run(i);
  EXPECT_EQ(d[i].term[3].value, NOVALUE);
  xvt_test_script_dialog(8002, XvtDlgScript().Press(2));
  EXPECT_EQ(TwoDPointInPolygonDialog(d.win(), i), 0);
  xvt_test_script_dialog(8002, XvtDlgScript().Press(1));
  EXPECT_NE(TwoDPointInPolygonDialog(d.win(), i), 0);
  const int before = d.ws.partCount;
  const int j = d.Place(TWODPOINTINPOLY_TYPE);
  d.Drop(j, 500, 300);
  RebuildCircuit(d.win());
  const std::string first = (d.folder.path() / "p.cct").string();
  const std::string second = (d.folder.path() / "q.cct").string();
  ASSERT_TRUE(WriteCircuitFile(first.c_str(), &d.ws));
  Workspace back{};
  ASSERT_TRUE(OpenCircuitFile(first.c_str(), &back.parts, &back.partCount, &back.capacity, &back, 0, 1, nullptr, 1, 0));
  ASSERT_TRUE(WriteCircuitFile(second.c_str(), &back));
  EXPECT_EQ(d.folder.ReadFile("p.cct"), d.folder.ReadFile("q.cct"));
  SetPartsCapacity(&back.parts, &back.capacity, 0);
  xvt_test_script_dialog(8002, XvtDlgScript().Press(3));
  EXPECT_NE(TwoDPointInPolygonDialog(d.win(), j), 0);
  EXPECT_EQ(d.ws.partCount, before);
}

}  // namespace
