// 2D shape files: the reader and writer, the sorted shape list and
// deleting a shape file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testsupport/fresh_folder.h"
#include "toolkit/xvt_test.h"
#include "view2d/shape_files.h"

namespace {

using vxtest::FreshFolder;

// Each test gets a fresh folder, and the constructor resets the shape list. The first lookup then
// reads the list from that folder, and later lookups use what was read until ShapeListLoad runs
// again.
struct ShapeFolder {
  FreshFolder folder;
  ShapeFolder() {
    xvt_test_start();
    ShapeListResetForTests();
  }
  void Write(const std::string& name, const std::string& text) { folder.WriteFile(name, text); }
  std::string Read(const std::string& name) { return folder.ReadFile(name); }
};

// Builds a shape file text: a count line and then n copies of one point line. For example,
// Points(2, "1 2\n") gives "2\n1 2\n1 2\n".
std::string Points(int n, const char* line) {
  std::string s = std::to_string(n) + "\n";
  for (int k = 0; k < n; ++k) s += line;
  return s;
}

TEST(ShapeFiles, ReadsAndWritesBackByteExact) {
  ShapeFolder f;
  // The second point holds both ends of the coordinate range the reader accepts. overflow.shp
  // below shows that 40000 is refused.
  const std::string text = "4\n0 0\n-32768 32767\n50 80\n0 0\n";
  f.Write("tri.shp", text);
  const Shape2D* s = FindShapeListEntry("tri.shp");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->count, 4);
  EXPECT_EQ(s->points[1].x, -32768);
  EXPECT_EQ(s->points[1].y, 32767);
  EXPECT_EQ(s->minX, -32768);
  EXPECT_EQ(s->maxY, 32767);
  // The copy keeps every point and the count and changes only the name, so the written file must
  // match the source text byte for byte.
  Shape2D copy = *s;
  std::snprintf(copy.fileName, sizeof copy.fileName, "copy.shp");
  ASSERT_TRUE(ShapeFileWrite(copy));
  EXPECT_EQ(f.Read("copy.shp"), text);
  // CR LF and lone CR line ends read alike; lines after the last point are ignored.
  f.Write("crlf.shp", "2\r\n1 2\r\n3 4\r\nrubbish\r\n");
  f.Write("cr.shp", "2\r1 2\r3 4\r");
  // Passing true reloads the list, so files written after the first lookup are read too.
  ShapeListLoad(true);
  for (const char* name : {"crlf.shp", "cr.shp"}) {
    const Shape2D* r = FindShapeListEntry(name);
    ASSERT_NE(r, nullptr) << name;
    EXPECT_EQ(r->count, 2);
    EXPECT_EQ(r->points[1].x, 3);
    EXPECT_EQ(r->points[1].y, 4);
  }
}

// 2D and 3D shape files are read and written beneath the Shapes folder
// only: a linked folder planted there leads nowhere.
TEST(ShapeFiles, NoSaveOrReadPassesALinkedFolder) {
  ShapeFolder f;
  // A real folder named outside sits in the test folder and holds a valid file, and a directory
  // symlink named linked points to it.
  const std::filesystem::path outside = f.folder.path() / "outside";
  std::filesystem::create_directories(outside);
  f.Write("outside/away.shp", Points(2, "1 2\n"));
  std::filesystem::create_directory_symlink(outside, f.folder.path() / "linked");
  const int32_t values[6] = {1, 2, 3, 4, 5, 6};
  // Each pass uses a different coordinate count. Neither the write nor the read may go through the
  // link, and a refused read leaves the count at 0.
  for (int coords : {2, 3}) {
    EXPECT_FALSE(ShapePointFileWrite("linked/new.shp", coords, values, 2)) << coords;
    int32_t out[6];
    int count = 0;
    EXPECT_FALSE(ShapePointFileRead("linked/away.shp", 2, -100, 100, out, &count));
    EXPECT_EQ(count, 0);
  }
  // Nothing was created through the link. A plain name in the folder is written as two lines of
  // the two coordinates each, taken from values in order.
  EXPECT_FALSE(std::filesystem::exists(outside / "new.shp"));
  EXPECT_TRUE(ShapePointFileWrite("new.shp", 2, values, 2));
  EXPECT_EQ(f.Read("new.shp"), "2\n1 2\n3 4\n");
}

TEST(ShapeFiles, DamagedFilesAreRefusedWhole) {
  ShapeFolder f;
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"count1.shp", "1\n0 0\n"},
      {"count100.shp", Points(100, "0 0\n")},
      {"nocount.shp", "x\n0 0\n1 1\n"},
      {"longcount.shp", "         2\n0 0\n1 1\n"},
      {"short.shp", "2\n0 \n1 1\n"},
      {"missing.shp", "3\n0 0\n1 1\n"},
      {"noy.shp", "2\n0 a\n1 1\n"},
      {"overflow.shp", "2\n0 0\n40000 0\n"},
      {"longline.shp", "2\n0 0\n1 1" + std::string(80, ' ') + "\n"},
      {"empty.shp", ""},
  };
  // Every damaged case is refused whole. The counts 99 and 2 written next bracket the accepted
  // range, so 1 and 100 fall just outside it.
  for (const auto& c : cases) f.Write(c.name, c.text);
  f.Write("count99.shp", Points(99, "0 0\n"));
  f.Write("count2.shp", "2\n0 0\n1 1\n");
  ShapeListLoad(false);
  for (const auto& c : cases) EXPECT_EQ(FindShapeListEntry(c.name), nullptr) << c.name;
  EXPECT_NE(FindShapeListEntry("count99.shp"), nullptr);
  EXPECT_NE(FindShapeListEntry("count2.shp"), nullptr);
  // Only the two bracketing files are in the list.
  EXPECT_EQ(ShapeListCount(), 2);
}

// The fields of s other than count and fileName are left unset. Each write below is refused before
// anything reaches the disk.
TEST(ShapeFiles, WriterRefusesWhatTheReaderWouldRefuse) {
  ShapeFolder f;
  Shape2D s;
  s.count = 1;
  std::snprintf(s.fileName, sizeof s.fileName, "one.shp");
  EXPECT_FALSE(ShapeFileWrite(s));
  s.count = 100;
  EXPECT_FALSE(ShapeFileWrite(s));
  s.count = 2;
  s.fileName[0] = '\0';
  EXPECT_FALSE(ShapeFileWrite(s));
  std::snprintf(s.fileName, sizeof s.fileName, "../outside.shp");
  // A name climbing out of the folder is refused, and no file appears in the parent folder.
  EXPECT_FALSE(ShapeFileWrite(s));
  EXPECT_FALSE(std::filesystem::exists(f.folder.path().parent_path() / "outside.shp"));
  // The refused count-1 write left no file behind.
  EXPECT_FALSE(std::filesystem::exists("one.shp"));
}

TEST(ShapeFiles, ListIsSortedIgnoringCaseAndFoundByWholeName) {
  ShapeFolder f;
  // These four names sort ignoring case. notes.txt and the folder named dir.shp are left out, so
  // there are four entries.
  for (const char* n : {"b.shp", "C.shp", "a.shp", "A2.SHP"}) f.Write(n, "2\n0 0\n1 1\n");
  f.Write("notes.txt", "2\n0 0\n1 1\n");
  std::filesystem::create_directory(f.folder.path() / "dir.shp");
  EXPECT_EQ(GetShapeListIndex("a.shp"), -1);  // not loaded yet
  ASSERT_NE(FindShapeListEntry("a.shp"), nullptr);
  const char* name = nullptr;
  std::string order;
  // GetShapeListEntry returns false past the last index, which ends the loop.
  for (int k = 0; GetShapeListEntry(k, &name); ++k) order += std::string(name) + " ";
  EXPECT_EQ(order, "a.shp A2.SHP b.shp C.shp ");
  EXPECT_FALSE(GetShapeListEntry(-1, &name));
  EXPECT_FALSE(GetShapeListEntry(4, &name));
  // Lookup needs the whole name with its exact case, so "a" and "B.shp" are not found.
  EXPECT_EQ(FindShapeListEntry("a"), nullptr);
  EXPECT_EQ(FindShapeListEntry("B.shp"), nullptr);
  EXPECT_EQ(GetShapeListIndex("C.shp"), 3);
  EXPECT_STREQ(DefaultShapeName(), "A2.SHP");  // the first file read
  // A new file shows only after a reload.
  f.Write("aa.shp", "2\n0 0\n1 1\n");
  EXPECT_EQ(FindShapeListEntry("aa.shp"), nullptr);
  SetDefaultShapeName("b.shp");
  ShapeListLoad(true);
  // aa.shp sorts between A2.SHP and b.shp, at index 2. The default name set before the reload is
  // kept.
  EXPECT_EQ(GetShapeListIndex("aa.shp"), 2);  // a.shp A2.SHP aa.shp ...
  EXPECT_STREQ(DefaultShapeName(), "b.shp");
}

TEST(ShapeFiles, DeleteAsksAndStaysInsideTheShapesFolder) {
  ShapeFolder f;
  f.Write("gone.shp", "2\n0 0\n1 1\n");
  f.Write("kept.shp", "2\n0 0\n1 1\n");
  // Each pushed button answers the next ask dialog. Cancel leaves the file in place.
  xvt_test_push_ask_button("Cancel");
  EXPECT_FALSE(ShapeFileDeleteAsk("kept.shp"));
  EXPECT_TRUE(std::filesystem::exists("kept.shp"));
  xvt_test_push_ask_button("Delete");
  EXPECT_TRUE(ShapeFileDeleteAsk("gone.shp"));
  // The question names the shape without its .shp ending.
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ASK),
            "Are you sure you want to permanently delete 2D Shape named \"gone\"");
  EXPECT_FALSE(std::filesystem::exists("gone.shp"));
  // A name that leads out of the folder deletes nothing.
  const auto outside = f.folder.path().parent_path() / "vx_outside_shape.shp";
  { std::FILE* o = std::fopen(outside.c_str(), "w"); ASSERT_NE(o, nullptr); std::fclose(o); }
  xvt_test_push_ask_button("Delete");
  EXPECT_FALSE(ShapeFileDeleteAsk("../vx_outside_shape.shp"));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), "Error - file not deleted.");
  EXPECT_TRUE(std::filesystem::exists(outside));
  std::filesystem::remove(outside);
}

}  // namespace
