// The display parts saved to a circuit file and read back keep their
// settings and draw the same picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "parts/display/display_fixture.h"
#include "parts/display/display_parts.h"

using vxtest::DisplayDesk;

namespace {

// Moves every point of part i by the offset that takes point 0 to (x, y), so parts with several
// points keep their shape, then drops the part there.
void Place(DisplayDesk& d, int i, int x, int y) {
  const int dx = x - d[i].x[0], dy = y - d[i].y[0];
  for (int k = 0; k < d[i].pointCount; ++k) {
    d[i].x[k] += dx;
    d[i].y[k] += dy;
  }
  d.Drop(i, x, y);
}

// Everything a saved part keeps; the rest is run-time state.
void ExpectSameRecord(const Part& a, const Part& b) {
  EXPECT_EQ(a.type, b.type);
  EXPECT_STREQ(a.name, b.name);
  EXPECT_STREQ(a.text2, b.text2);
  EXPECT_EQ(a.direction, b.direction);
  EXPECT_EQ(a.choice, b.choice);
  EXPECT_EQ(a.choice2, b.choice2);
  EXPECT_EQ(a.setting, b.setting);
  EXPECT_EQ(a.setting2, b.setting2);
  EXPECT_EQ(a.multiplier, b.multiplier);
  EXPECT_EQ(a.terminalCount, b.terminalCount);
  EXPECT_EQ(a.pointCount, b.pointCount);
  // shorts and colors are compared as raw bytes over the whole arrays, including slots the part
  // does not use.
  EXPECT_EQ(0, std::memcmp(a.shorts, b.shorts, sizeof a.shorts));
  EXPECT_EQ(0, std::memcmp(a.colors, b.colors, sizeof a.colors));
  for (int k = 0; k < a.pointCount; ++k) {
    EXPECT_EQ(a.x[k], b.x[k]);
    EXPECT_EQ(a.y[k], b.y[k]);
  }
  for (int k = 0; k < a.terminalCount; ++k) {
    EXPECT_EQ(a.term[k].isInput, b.term[k].isInput) << k;
    EXPECT_EQ(a.term[k].isOutput, b.term[k].isOutput) << k;
  }
}

}  // namespace

TEST(DisplayFile, SavedAndReloadedPartsKeepSettingsAndPictures) {
  // The non-default stored settings make each created part differ from a plain default, so the
  // round trip has values it could lose.
  DisplayDesk d({{"ANALOGMETER_PENS", "3"}, {"ANALOGMETER_MAGNITUDES", "1"}, {"ANALOGMETER_NEEDLE", "2"},
                 {"SEGMENTDISPLAY_ORIENTATION", "1"}, {"NOTE_MODE", "5"}});
  AnalogMeterCreate(d.win(), 0);
  Place(d, 0, 100, 100);
  // Fields changed after creation check that the file keeps values other than those the settings
  // gave.
  d[0].multiplier = 25.0;
  d[0].colors[2] = 0x00123456;
  SegmentDisplayCreate(d.win(), 0);
  Place(d, 1, 300, 100);
  d[1].setting2 = -2.5;
  d[1].choice2 = 1;
  StatusCreateNamed(d.win(), "Watch it ");
  Place(d, 2, 500, 100);
  d[2].choice = 3;
  DisplayCreate(d.win(), 0);
  Place(d, 3, 150, 350);
  StepperMotorCreate(d.win(), 0);
  Place(d, 4, 450, 350);
  // The note text holds a newline, markup characters and quotes, all of which the file has to
  // return unchanged.
  NoteCreateNamed(d.win(), "corner\n<&> \"quoted\"");
  Place(d, 5, 700, 200);
  // Moving two of the note's points apart from the rest checks that each point is saved, not only
  // point 0.
  d[5].x[2] = 760;
  d[5].y[3] = 260;
  InformationCreateNamed(d.win(), "Title", "Line 1\nLine 2");
  Place(d, 6, 700, 450);
  const int count = d.ws.partCount;

  const std::string path = (d.folder.path() / "display.cct").string();
  ASSERT_TRUE(WriteCircuitFile(path.c_str(), &d.ws));
  Workspace back{};
  ASSERT_TRUE(OpenCircuitFile(path.c_str(), &back.parts, &back.partCount, &back.capacity, &back, 0, 1, nullptr, 1, 0));
  ASSERT_EQ(back.partCount, count);
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    ExpectSameRecord(d[i], back.parts[i]);
  }
  // The same pictures, part by part.
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    Part saved = d[i];
    // hasValue is run-time state that ExpectSameRecord skips; clearing it makes the first picture
    // depend only on saved fields.
    saved.hasValue = 0;
    d[i] = saved;
    XVT_IMAGE before = d.Render(i);
    d[i] = back.parts[i];
    XVT_IMAGE after = d.Render(i);
    int32_t w = 0, h = 0;
    xvt_image_get_dimensions(before, &w, &h);
    int differing = 0;
    // Every second pixel in each direction is compared, and any difference fails the part.
    for (int y = 0; y < h; y += 2)
      for (int x = 0; x < w; x += 2)
        if (xvt_image_get_pixel(before, x, y) != xvt_image_get_pixel(after, x, y)) ++differing;
    EXPECT_EQ(differing, 0);
    xvt_image_destroy(before);
    xvt_image_destroy(after);
    // The live record goes back into d, so later renders and the desk's destructor work on d's own
    // parts.
    d[i] = saved;
  }
  // Setting the capacity to 0 releases back's part array.
  SetPartsCapacity(&back.parts, &back.capacity, 0);
}
