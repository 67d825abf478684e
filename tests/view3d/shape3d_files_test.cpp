// 3D shape files: reader, writer, the sorted list and deleting.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/fresh_folder.h"
#include "toolkit/xvt_test.h"
#include "view3d/shape3d_files.h"

namespace {

// Fixture that gives each test an empty folder. It starts the toolkit's test harness and clears
// the cached 3D shape list, so entries from an earlier test cannot be counted or found here.
struct ShapeFolder {
  vxtest::FreshFolder folder;
  ShapeFolder() {
    xvt_test_start();
    Shape3DListResetForTests();
  }
  void Write(const std::string& name, const std::string& text) { folder.WriteFile(name, text); }
  std::string Read(const std::string& name) { return folder.ReadFile(name); }
};

// Builds a shape file's text: the count n on its own line, then n copies of line. Points(100, "0 0
// 0\n") gives 101 lines.
std::string Points(int n, const char* line) {
  std::string s = std::to_string(n) + "\n";
  for (int k = 0; k < n; ++k) s += line;
  return s;
}

TEST(Shape3DFiles, RoundTripListAndDamagedFiles) {
  ShapeFolder f;
  const std::string text = "3\n0 0 0\n100 -2000000 7\n0 100 0\n";
  f.Write("tri.sh3", text);
  f.Write("Box.sh3", "2\r\n1 2 3\r\n4 5 6\r\n");
  f.Write("two.sh3", "2\n1 2\n3 4\n");          // two numbers a line
  f.Write("count100.sh3", Points(100, "0 0 0\n"));
  f.Write("flat.shp", "2\n0 0\n1 1\n");         // a 2D shape is not listed
  const Shape3D* s = FindShape3DListEntry("tri.sh3");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->count, 3);
  EXPECT_EQ(s->y[1], -2000000);
  EXPECT_EQ(s->z[1], 7);
  // Of the five files only tri.sh3 and Box.sh3 are listed. The file with two numbers a line, the
  // 100-point file and the .shp file are all left out.
  EXPECT_EQ(Shape3DListCount(), 2);
  const char* name = nullptr;
  ASSERT_TRUE(GetShape3DListEntry(0, &name));
  EXPECT_STREQ(name, "Box.sh3");
  // Lookup matches the exact case of the name, so "box.sh3" does not find Box.sh3.
  EXPECT_EQ(FindShape3DListEntry("box.sh3"), nullptr);
  Shape3D copy = *s;
  std::snprintf(copy.fileName, sizeof copy.fileName, "copy.sh3");
  EXPECT_EQ(Shape3DSave(copy), 1);
  // The writer puts back the same bytes the reader was given: the count line, then one "x y z"
  // line for each point, ending in "\n".
  EXPECT_EQ(f.Read("copy.sh3"), text);
  copy.fileName[0] = '\0';
  // An empty file name makes the save fail with 0.
  EXPECT_EQ(Shape3DSave(copy), 0);
  // Queues the answer to the confirmation prompt. The message names the shape without its .sh3
  // ending.
  xvt_test_push_ask_button("Delete");
  EXPECT_TRUE(ThreeDShapeDeleteFile("copy.sh3"));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ASK),
            "Are you sure you want to permanently delete 3D Shape named \"copy\"");
}

}  // namespace
