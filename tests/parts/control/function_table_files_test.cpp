// Function tables: the .fun reader and writer, the catalog, the lookup
// against numpy and scipy, and the Function Generator in a circuit with its
// dialog and the table editor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "circuit/folders.h"
#include "circuit/packages.h"
#include "core/app.h"
#include "core/dispatch.h"
#include "core/workspace_draw.h"
#include "parts/control/function_generator.h"
#include "parts/control/point_table.h"
#include "parts/logic/parts_fixture.h"
#include "support/settings.h"
#include "testsupport/python_oracle.h"
#include "testsupport/package_bytes.h"
#include "testsupport/planted_links.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteFile(const std::string& name, const std::string& text) {
  std::ofstream(FolderPath(FOLDER_FUNCGEN) / name, std::ios::binary) << text;
}

PointTable Table(std::vector<std::pair<double, double>> pts, const char* desc = "") {
  PointTable t;
  t.count = static_cast<int>(pts.size());
  for (size_t k = 0; k < pts.size(); ++k) {
    t.input[k] = pts[k].first;
    t.output[k] = pts[k].second;
  }
  std::snprintf(t.description, sizeof t.description, "%s", desc);
  t.outMin = t.outMax = t.output[0];
  for (int k = 0; k < t.count; ++k) {
    t.outMin = std::min(t.outMin, t.output[k]);
    t.outMax = std::max(t.outMax, t.output[k]);
  }
  return t;
}

class PointTableTest : public vxtest::PartsTest {
 protected:
  void SetUp() override {
    vxtest::PartsTest::SetUp();
    PointTablesForget();
  }
  void TearDown() override {
    PointTablesForget();
    vxtest::PartsTest::TearDown();
  }
};

TEST_F(PointTableTest, WriterFormatAndByteExactRoundTrip) {
  PointTable t = Table({{0, 1}, {1.5, 2.25}}, "Rainfall");
  std::snprintf(t.fileName, sizeof t.fileName, "Rain.fun");
  ASSERT_TRUE(WritePointTable(t));
  const std::string first = ReadAll(FolderPath(FOLDER_FUNCGEN) / "Rain.fun");
  EXPECT_EQ(first, "2\n0 1\n1.5 2.25\nRainfall\n");
  PointTable back;
  std::snprintf(back.fileName, sizeof back.fileName, "Rain.fun");
  ASSERT_TRUE(ReadPointTable(&back));
  EXPECT_STREQ(back.description, "Rainfall\n");
  ASSERT_TRUE(WritePointTable(back));
  EXPECT_EQ(ReadAll(FolderPath(FOLDER_FUNCGEN) / "Rain.fun"), first);
  // Values keep every digit; three description lines survive.
  PointTable pi = Table({{0.1, 3.14159265358979}, {1e-300, -2.5e300}}, "a\nb\nc\n");
  pi.input[1] = 7.0;
  std::snprintf(pi.fileName, sizeof pi.fileName, "pi.fun");
  ASSERT_TRUE(WritePointTable(pi));
  PointTable again;
  std::snprintf(again.fileName, sizeof again.fileName, "pi.fun");
  ASSERT_TRUE(ReadPointTable(&again));
  EXPECT_EQ(again.output[0], 3.14159265358979);
  EXPECT_EQ(again.output[1], -2.5e300);
  EXPECT_EQ(again.input[0], 0.1);
  EXPECT_STREQ(again.description, "a\nb\nc\n");
  EXPECT_EQ(again.outMin, -2.5e300);
  EXPECT_EQ(again.outMax, 3.14159265358979);
  // Fewer than 2 points is refused when saving, and nothing is written.
  PointTable one = Table({{1, 2}});
  std::snprintf(one.fileName, sizeof one.fileName, "one.fun");
  std::string why;
  EXPECT_FALSE(WritePointTable(one, &why));
  EXPECT_FALSE(std::filesystem::exists(FolderPath(FOLDER_FUNCGEN) / "one.fun"));
}

TEST_F(PointTableTest, ReaderRefusesDamagedFiles) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"2\r\n0 1\r\n1 2\r\n", true},
      {"2\r0 1\r1 2\rdesc\n\r", true},
      {"1\n0 1\n", false},
      {"101\n0 1\n", false},
      {"\n0 1\n1 2\n", false},
      {"two\n0 1\n1 2\n", false},
      {"2\n0 1\n", false},         // ends before its last point
      {"2\n0\t1\n1 2\n", false},   // no blank between the values
      {"2\n0 1\n1 \n", false},     // no second field
      {"2\n0 1\n1\n", false},      // too short
      {"2\n1 1\n1 2\n", false},    // inputs do not increase
      {"2\n0 nan\n1 2\n", false},
  };
  for (const Case& c : cases) {
    PointTable t = Table({{5, 6}, {7, 8}});
    std::string why;
    EXPECT_EQ(ParsePointTable(c.text, &t, &why), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_FALSE(why.empty());
      EXPECT_EQ(t.input[0], 5.0);  // unchanged
    }
  }
  std::string long79 = "2\n0 " + std::string(77, '1') + "\n1 2\n";
  PointTable t;
  EXPECT_FALSE(ParsePointTable(long79, &t, nullptr));
  std::string hundred = "100\n";
  for (int k = 0; k < 100; ++k) hundred += std::to_string(k) + " " + std::to_string(k * k) + "\n";
  EXPECT_TRUE(ParsePointTable(hundred, &t, nullptr));
  EXPECT_EQ(t.count, 100);
  // A description line over 510 characters and what follows are dropped.
  EXPECT_TRUE(ParsePointTable("2\n0 1\n1 2\nkeep\n" + std::string(511, 'x') + "\nlost\n", &t, nullptr));
  EXPECT_STREQ(t.description, "keep");
  // An oversized file is refused unread.
  WriteFile("huge.fun", "2\n0 1\n1 2\n" + std::string(POINT_TABLE_FILE_MAX, 'x'));
  std::snprintf(t.fileName, sizeof t.fileName, "huge.fun");
  std::string why;
  EXPECT_FALSE(ReadPointTable(&t, &why));
  EXPECT_NE(why.find("too large"), std::string::npos);
}

TEST_F(PointTableTest, CatalogSortsAndFindsNames) {
  WriteFile("beta.fun", "2\n0 0\n1 1\n");
  WriteFile("Alpha.fun", "2\n0 0\n1 2\n");
  WriteFile("broken.fun", "1\n0 0\n");
  WriteFile("gamma.txt", "2\n0 0\n1 1\n");
  ASSERT_EQ(PointTableCount(), 2);
  EXPECT_STREQ(PointTableAt(0)->fileName, "Alpha.fun");
  EXPECT_STREQ(PointTableAt(1)->fileName, "beta.fun");
  EXPECT_EQ(PointTableDefaultName(), "Alpha.fun");
  EXPECT_EQ(FindPointTable("alpha.FUN"), PointTableAt(0));
  EXPECT_EQ(FindPointTable("nothing.fun"), nullptr);
  EXPECT_EQ(PointTableListIndex("beta.fun"), 1);
  EXPECT_EQ(PointTableListIndex("Beta.fun"), -1);
}

TEST_F(PointTableTest, LookupCases) {
  const PointTable line = Table({{0, 0}, {10, 100}});
  const PointTable steps = Table({{0, 1}, {5, 2}, {10, 3}});
  struct Case {
    const PointTable* t;
    int shape, repeat;
    double x, y;
  } cases[] = {
      {&line, 1, 0, 5, 50},    {&line, 1, 0, -3, 0},   {&line, 1, 0, 12, 100}, {&line, 1, 1, 12, 20},
      {&line, 1, 1, -3, 70},   {&line, 1, 1, 10, 0},   {&line, 1, 2, 12, 80},  {&line, 1, 2, 20, 0},
      {&line, 1, 2, -3, 30},   {&steps, 0, 0, 4.9, 1}, {&steps, 0, 0, 5, 2},   {&steps, 0, 0, 9.99, 2},
      {&steps, 0, 1, 14.9, 1}, {&line, 1, 0, NAN, 0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(PointTableLookup(*c.t, c.shape, c.repeat, c.x, nullptr), c.y)
        << c.shape << "/" << c.repeat << " " << c.x;
}

TEST_F(PointTableTest, InterpolationMatchesNumpyAndScipy) {
  const std::vector<double> xs = {0, 0.7, 1.5, 2.0, 3.9, 5.0, 6.5};
  const std::vector<double> ys = {1, -0.5, 2.25, 3, 0.25, -1, 4};
  std::string pts = "x=[", vals = "y=[";
  PointTable t;
  t.count = static_cast<int>(xs.size());
  for (size_t k = 0; k < xs.size(); ++k) {
    t.input[k] = xs[k];
    t.output[k] = ys[k];
    pts += std::to_string(xs[k]) + ",";
    vals += std::to_string(ys[k]) + ",";
  }
  std::snprintf(t.fileName, sizeof t.fileName, "oracle.fun");
  ASSERT_TRUE(WritePointTable(t));
  PointTable* loaded = FindPointTable("oracle.fun");
  ASSERT_NE(loaded, nullptr);
  std::vector<double> probes;
  for (double u = -0.5; u <= 7.0; u += 0.173) probes.push_back(u);
  std::string q = "q=[";
  for (double u : probes) q += std::to_string(u) + ",";
  const std::vector<double> want = vxtest::PythonNumbers(
      "import numpy as np\nfrom scipy.interpolate import CubicSpline\n" + pts + "]\n" + vals + "]\n" + q +
      "]\n"
      "s=CubicSpline(x,y,bc_type=((1,0.0),(1,0.0)))\n"
      "qq=np.clip(q,x[0],x[-1])\n"
      "for v in np.interp(q,x,y): print(repr(float(v)))\n"
      "for v in s(qq): print(repr(float(v)))\n");
  ASSERT_EQ(want.size(), 2 * probes.size());
  Spline* spline = PointTableSpline(loaded);
  ASSERT_NE(spline, nullptr);
  EXPECT_EQ(PointTableSpline(loaded), spline);  // kept, not rebuilt
  for (size_t k = 0; k < probes.size(); ++k) {
    const double u = std::stod(std::to_string(probes[k]));
    EXPECT_NEAR(PointTableLookup(*loaded, 1, 0, u, nullptr), want[k], 1e-12) << u;
    EXPECT_NEAR(PointTableLookup(*loaded, 2, 0, u, spline), want[probes.size() + k], 1e-9) << u;
  }
}

class FuncgenPartTest : public PointTableTest {};

TEST_F(FuncgenPartTest, LooksUpScalarsAndArrays) {
  WriteFile("ramp.fun", "2\n0 0\n10 100\nA ramp\n");
  SettingsSetInt("FUNCGEN_SHAPE", 1);
  SettingsSetInt("FUNCGEN_REPEAT", 1);
  xvt_test_script_dialog(FUNCGEN_DIALOG, XvtDlgScript().Press(10));
  ASSERT_EQ(FunctionGeneratorDialog(win, -1), 1);
  const int g = count() - 1;
  EXPECT_STREQ(P(g).name, "ramp.fun");
  P(g).x[0] = 400;
  P(g).y[0] = 200;
  PartClassOf(FUNCGEN_TYPE).Layout(win, g);
  const int k = ConstantAt(5.0, 100, 200 + 61 + 16);
  Wire(k, 0, g, 0);
  Run();
  EXPECT_DOUBLE_EQ(Out(g, 1), 50.0);
  SetConstant(k, 12.0);
  EXPECT_DOUBLE_EQ(Out(g, 1), 20.0);
  char status[200];
  FunctionGeneratorDescribe(win, g, PNT{0, 0}, status, sizeof status);
  EXPECT_STREQ(status, "");
  std::snprintf(P(g).name, sizeof P(g).name, "gone.fun");
  FunctionGeneratorDescribe(win, g, PNT{10, 10}, status, sizeof status);
  EXPECT_EQ(std::string(status), std::to_string(g) + ") gone.fun  was not found.");
  SetConstant(k, 1.0);
  EXPECT_DOUBLE_EQ(Out(g, 1), 20.0);  // a missing table keeps the output
  std::snprintf(P(g).name, sizeof P(g).name, "ramp.fun");
  // An array input gives a Double array of the lookups; a changed cell
  // republishes under the same id.
  const double arr = vxtest::MakeArray({1, 2, 13});
  SetConstant(k, arr);
  const std::vector<double> cells = vxtest::Cells(Out(g, 1));
  EXPECT_EQ(cells, (std::vector<double>{10, 20, 30}));
}

TEST_F(FuncgenPartTest, DialogPathsAndSettings) {
  WriteFile("a.fun", "2\n0 0\n1 1\nfirst\n");
  WriteFile("b.fun", "2\n0 5\n1 6\nsecond\n");
  xvt_test_script_dialog(FUNCGEN_DIALOG, XvtDlgScript().Choose(21, 1).Choose(41, 2).Choose(46, 2).Press(10));
  ASSERT_EQ(FunctionGeneratorDialog(win, -1), 1);
  EXPECT_STREQ(P(0).name, "b.fun");
  EXPECT_EQ(P(0).choice, 2);
  EXPECT_EQ(P(0).choice2, 2);
  EXPECT_EQ(SettingsGetInt("FUNCGEN_SHAPE", -1), 2);
  EXPECT_EQ(PointTableDefaultName(), "b.fun");
  xvt_test_script_dialog(FUNCGEN_DIALOG, XvtDlgScript().Choose(21, 0).Press(11));
  EXPECT_EQ(FunctionGeneratorDialog(win, 0), 0);
  EXPECT_STREQ(P(0).name, "b.fun");
  xvt_test_script_dialog(FUNCGEN_DIALOG, XvtDlgScript().Press(12));
  EXPECT_EQ(FunctionGeneratorDialog(win, 0), 1);
  EXPECT_EQ(count(), 0);
}

TEST_F(FuncgenPartTest, EditorSavesChecksAndDeletes) {
  // New table: the notes keep the editor open until the lines are good.
  xvt_test_script_dialog(POINT_TABLE_EDITOR, XvtDlgScript()
                                                 .Text(5, "")
                                                 .Press(1)
                                                 .Text(5, "Wave")
                                                 .Text(7, "3\n")
                                                 .Press(1)
                                                 .Text(7, "1\t2\n1\t4\n")
                                                 .Press(1)
                                                 .Text(7, "1\t2\n3 4\n\n5\t6\n")
                                                 .Press(1));
  char name[256] = {};
  ASSERT_TRUE(EditPointTable(name, sizeof name, false));
  EXPECT_STREQ(name, "Wave.fun");
  std::vector<std::string> notes;
  for (const XvtTestMessage& m : xvt_test_messages())
    if (m.kind == XVT_MSG_NOTE) notes.push_back(m.text);
  ASSERT_GE(notes.size(), 3u);
  EXPECT_EQ(notes[notes.size() - 3], "Please enter a file name.");
  EXPECT_EQ(notes[notes.size() - 2], "Output value is missing on line 1.");
  EXPECT_EQ(notes[notes.size() - 1], "Input did not increase on line 2.");
  EXPECT_EQ(ReadAll(FolderPath(FOLDER_FUNCGEN) / "Wave.fun"), "2\n1 2\n3 4\n\n");
  // One point only: the write is refused and the editor stays open; Cancel.
  xvt_test_script_dialog(POINT_TABLE_EDITOR, XvtDlgScript().Text(7, "1\t2\n").Press(1).Press(2));
  char again[256];
  std::snprintf(again, sizeof again, "Wave.fun");
  EXPECT_FALSE(EditPointTable(again, sizeof again, true));
  EXPECT_NE(xvt_test_last_message(XVT_MSG_ERROR).find("Couldn't write file Wave.fun"), std::string::npos);
  EXPECT_EQ(ReadAll(FolderPath(FOLDER_FUNCGEN) / "Wave.fun"), "2\n1 2\n3 4\n\n");
  // Editing the loaded table in place updates the catalog's copy.
  ASSERT_NE(FindPointTable("Wave.fun"), nullptr);
  xvt_test_script_dialog(POINT_TABLE_EDITOR, XvtDlgScript().Text(7, "0 0\n2 8\n").Press(1));
  ASSERT_TRUE(EditPointTable(again, sizeof again, true));
  EXPECT_EQ(FindPointTable("Wave.fun")->output[1], 8.0);
  // Delete asks first.
  xvt_test_push_ask_answer(0);
  EXPECT_FALSE(DeletePointTableFile("Wave.fun"));
  xvt_test_push_ask_answer(1);
  EXPECT_TRUE(DeletePointTableFile("Wave.fun"));
  EXPECT_FALSE(std::filesystem::exists(FolderPath(FOLDER_FUNCGEN) / "Wave.fun"));
  xvt_test_push_ask_answer(1);
  EXPECT_FALSE(DeletePointTableFile("Wave.fun"));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), "Error - file not deleted.");
}

// Opening a table and pressing OK writes the same bytes: the editor shows
// each value in the form the file holds, with every digit.
TEST_F(FuncgenPartTest, EditorRoundTripKeepsEveryDigit) {
  const std::string text = "3\n0 3.14159265\n0.1 -2.718281828459045\n1e+21 6.02214076e+23\nfine\n";
  WriteFile("pi.fun", text);
  for (int pass = 0; pass < 2; ++pass) {
    xvt_test_script_dialog(POINT_TABLE_EDITOR, XvtDlgScript().Press(1));
    char name[256] = "pi.fun";
    ASSERT_TRUE(EditPointTable(name, sizeof name, true));
    EXPECT_EQ(ReadAll(FolderPath(FOLDER_FUNCGEN) / "pi.fun"), text) << pass;
  }
  EXPECT_EQ(xvt_test_dialogs().back().Find(7)->text.substr(0, 35), "0\t3.14159265\n0.1\t-2.718281828459045");
}

// The bar beside the lines moves the editor and then shows its first
// visible line, which cannot pass the last page of the 100 lines.
TEST_F(FuncgenPartTest, EditorScrollBarMovesTheLines) {
  auto barAfter = [](XvtDlgScript script) {
    xvt_test_script_dialog(POINT_TABLE_EDITOR, script.Press(2));
    char name[256] = {};
    EditPointTable(name, sizeof name, false);
    const XvtCtlSnapshot* bar = xvt_test_dialogs().back().Find(12);
    return bar ? bar->pos : -1;
  };
  EXPECT_EQ(barAfter(XvtDlgScript().Scroll(12, SC_LINE_DOWN).Scroll(12, SC_LINE_DOWN)), 2);
  EXPECT_EQ(barAfter(XvtDlgScript().Scroll(12, SC_LINE_DOWN).Scroll(12, SC_LINE_UP).Scroll(12, SC_LINE_UP)), 0);
  EXPECT_GT(barAfter(XvtDlgScript().Scroll(12, SC_PAGE_DOWN)), 5);
  EXPECT_EQ(barAfter(XvtDlgScript().Scroll(12, SC_THUMB, 40).Scroll(12, SC_PAGE_DOWN).Scroll(12, SC_PAGE_UP)), 40);
  const int last = barAfter(XvtDlgScript().Scroll(12, SC_THUMB, 100));
  EXPECT_GT(last, 60);
  EXPECT_LT(last, 100);
}

// An imported table replaces one that an open window draws: the window of a
// Function Generator on that table draws the new graph at once, as a fresh
// redraw does.
TEST_F(FuncgenPartTest, ImportedTableIsDrawnAtOnceWhereItIsShown) {
  WriteFile("ramp.fun", "2\n0 0\n10 100\nrising\n");
  xvt_test_script_dialog(FUNCGEN_DIALOG, XvtDlgScript().Press(10));
  const int g = Place(FUNCGEN_TYPE, 300, 200);
  ASSERT_GE(g, 0);
  ASSERT_STREQ(P(g).name, "ramp.fun");
  AddWindowToList(win);
  auto shot = [&] {
    XVT_IMAGE image = xvt_test_render_window(win);
    std::vector<COLOR> px;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 600; ++x) px.push_back(xvt_image_get_pixel(image, x, y));
    xvt_image_destroy(image);
    return px;
  };
  auto differ = [](const std::vector<COLOR>& a, const std::vector<COLOR>& b) {
    int n = 0;
    for (size_t k = 0; k < a.size(); ++k) n += a[k] != b[k];
    return n;
  };
  RedrawWorkspace(win, true, nullptr);
  const std::vector<COLOR> before = shot();
  const std::filesystem::path pkg = folder_.path() / "tables.pkg";
  std::ofstream(pkg, std::ios::binary)
      << vxtest::PackageEntryBytes(PACKAGE_FUNCTION_TABLE_CATEGORY, "ramp.fun", "2\n0 100\n10 0\nfalling\n") << '!';
  std::string circuit;
  ASSERT_EQ(ImportPackageFile(pkg, IMPORT_ALL, &circuit), 1);
  const std::vector<COLOR> after = shot();
  RedrawWorkspace(win, true, nullptr);
  const std::vector<COLOR> fresh = shot();
  EXPECT_GT(differ(before, fresh), 50);  // the graph changed
  EXPECT_EQ(differ(after, fresh), 0);
  RemoveWindowFromList(win, 1);
}

// A point file named by the part is read beneath the Funcgen folder, never
// through a link planted there.
TEST_F(PointTableTest, NotReadThroughAPlantedLink) {
  vxtest::PlantedLinks links(FolderPath(FOLDER_FUNCGEN), "far.fun", "2\n1 2\n3 4\n\n", "direct.fun");
  struct Case {
    const char* name;
    bool read;
  } cases[] = {{"plain.fun", true}, {"linked/far.fun", false}, {"direct.fun", false}};
  for (const Case& c : cases) {
    PointTable t;
    std::snprintf(t.fileName, sizeof t.fileName, "%s", c.name);
    EXPECT_EQ(ReadPointTable(&t), c.read) << c.name;
  }
}

}  // namespace
