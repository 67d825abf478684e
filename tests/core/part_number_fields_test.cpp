// Every number field of the part dialogs reads its text one way: text that
// is no number (no whole number where one is asked), or a number too large
// to hold, keeps OK and Enter idle and says why; once mended, OK works.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_window_fixture.h"
#include "core/part_dialog.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

struct NumberFieldCase {
  const char* what;
  int type;
  int field;
  bool whole;
  int ok;
  const char* good;
  int spot = 0;          // a radio to choose first, for a field it enables
  bool created = false;  // the dialog opens when the part is made
};

// type ids and control ids as the dialogs define them.
const NumberFieldCase kCases[] = {
    {"Array Format width", 189, 16, true, 12, "6"},
    {"Array Format decimals", 189, 23, true, 12, "1"},
    {"Cursor Control clicks", 173, 5, true, 1, "2"},
    {"2D Knob width", 11, 12, true, 1, "20"},
    {"2D Knob limit", 11, 52, true, 1, "5"},
    {"2D Label font size", 12, 42, true, 1, "12"},
    {"2D Text border width", 223, 26, true, 1, "2"},
    {"2D Paragraph highlight border width", 340, 46, true, 1, "2"},
    {"2D Axis length", 19, 12, true, 1, "50"},
    {"2D Axis width", 19, 42, true, 1, "2"},
    {"2D Vector head", 17, 16, false, 1, "0.5"},
    {"2D Point width", 18, 12, true, 1, "4"},
    {"2D Poly width", 182, 42, true, 1, "3"},
    {"2D Dial radius", 174, 72, true, 1, "60"},
    {"2D Dial multiplier", 174, 97, false, 1, "2.5"},
    {"2D Button height", 10, 14, true, 1, "20"},
    {"2D Oval offset", 86, 12, false, 1, "1.5"},
    {"3D Cube offset", 5, 12, false, 1, "1.5"},
    {"3D Cube width", 5, 55, true, 1, "2"},
    {"3D Sphere count", 3, 32, true, 1, "12"},
    {"3D Axis length", 108, 12, true, 1, "-40"},
    {"3D Axis width", 108, 42, true, 1, "3"},
    {"3D Point width", 102, 12, true, 1, "3"},
    {"3D Light cutoff", 130, 31, false, 1, "45", 13},
    {"Timer preset", 80, 5, false, 1, "2.5"},
    {"Analog Meter size", 138, 5, true, 1, "100"},
    {"Analog Meter range", 138, 7, false, 1, "10"},
    {"Segment Display high", 76, 10, false, 1, "9"},
    {"Slider high limit", 71, 41, false, 1, "9", 0, true},
    {"Geometry range", 14, 21, false, 10, "5", 0, true},
    {"Constant value", 22, 21, false, 1, "2"},
    {"Constant Factor value", 23, 20, false, 1, "2"},
    {"Constant Offset value", 137, 20, false, 1, "2"},
    {"Road speed", 63, 29, true, 1, "5"},
    {"Barrier radius", 64, 6, true, 1, "45"},
    {"Integrated Circuit Input test value", 45, 7, false, 1, "2.5"},
};

std::string Refusal(const std::string& text, bool outOfRange, bool whole) {
  if (outOfRange) return "\"" + text + "\" is out of range.";
  return "\"" + text + "\" is not " + (whole ? "a whole number." : "a number.");
}

class PartNumberFields : public AppWindowTest {
 protected:
  XvtDlgScript Start(const NumberFieldCase& c) {
    XvtDlgScript s;
    if (c.spot) s.Check(c.spot, true);
    return s;
  }
  // The dialog of part i, or of the part the type makes through it; nonzero
  // when it ended with OK (a made part for those).
  int Open(const NumberFieldCase& c, int i) {
    if (!c.created) return OpenPartDialog(win, i);
    const int before = ws->partCount;
    PartClassOf(c.type).Create(win, 0);
    return ws->partCount - before;
  }
};

TEST_F(PartNumberFields, TextThatIsNoNumberKeepsOkIdleAndSaysWhy) {
  struct Bad {
    const char* text;
    bool outOfRange;
    bool wholeOnly;  // refused only where a whole number is asked
  };
  const Bad bads[] = {{"abc", false, false}, {"12abc", false, false}, {"1e400", true, false}, {"2.5", false, true}};
  for (const NumberFieldCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const int i = c.created ? -1 : Place(c.type, 300, 300);
    EXPECT_TRUE(c.created || i >= 0);
    if (!c.created && i < 0) continue;
    for (const Bad& b : bads) {
      if (b.wholeOnly && !c.whole) continue;
      SCOPED_TRACE(b.text);
      const size_t before = xvt_test_messages().size();
      xvt_test_script_next_dialog(Start(c).Text(c.field, b.text).Press(c.ok).Key(K_ENTER));
      EXPECT_EQ(Open(c, i), 0);
      const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
      EXPECT_EQ(snap.refused_steps, 0);
      EXPECT_TRUE(snap.auto_closed);
      // OK says it, and Enter too where the dialog takes Enter.
      ASSERT_GT(xvt_test_messages().size(), before);
      EXPECT_LE(xvt_test_messages().size(), before + 2);
      EXPECT_EQ(xvt_test_messages().back().text, Refusal(b.text, b.outOfRange, c.whole));
    }
    // Mended, the same dialog takes OK.
    xvt_test_script_next_dialog(Start(c).Text(c.field, "abc").Press(c.ok).Text(c.field, c.good).Press(c.ok));
    EXPECT_NE(Open(c, i), 0);
    EXPECT_FALSE(xvt_test_dialogs().back().auto_closed);
    EXPECT_EQ(xvt_test_dialogs().back().Find(c.field)->text, c.good);
  }
}

}  // namespace
