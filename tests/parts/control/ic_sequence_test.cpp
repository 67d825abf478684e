// The IC Sequence Index and Position terminals: numbered names, publication
// of what the sequencer writes, their dialogs, hit test and file round trip.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "parts/control/ic_sequence.h"
#include "parts/logic/constant_offset.h"
#include "parts/logic/parts_fixture.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

// Uses the shared parts fixture unchanged.
class IcSequence : public PartsTest {};

TEST_F(IcSequence, NamesCountTheirKindAndPublishWhatIsWritten) {
  Place(SEQUENCEINDEX_TYPE, 100, 100);
  Place(SEQUENCEPOS_TYPE, 100, 250);
  Place(SEQUENCEINDEX_TYPE, 100, 400);
  // Names count parts of the same kind only: this is the third Index placed, so it is named "3",
  // and the Position in between is skipped.
  const int k = Place(SEQUENCEINDEX_TYPE, 300, 100);
  EXPECT_STREQ(P(k).name, "3");
  // Part 1, the Position, is the first of its kind.
  EXPECT_STREQ(P(1).name, "1");
  EXPECT_EQ(P(k).choice2, 2);
  EXPECT_EQ(P(k).direction, 3);
  const int offset = Place(OFFSET_TYPE, 550, 100);
  // The Offset adds its setting of 10 to the Index output.
  P(offset).setting = 10.0;
  Wire(k, 0, offset, 0);
  Rebuild();
  // Outside a sequenced circuit: 0.0, published once.
  EXPECT_TRUE(P(k).hasValue);
  EXPECT_EQ(Out(k, 0), 0.0);
  EXPECT_EQ(Out(offset, 1), 10.0);
  // What the sequencer writes reaches the readers at once, without a window.
  P(k).term[0].value = 4.0;
  IcSequenceIndexTickPropagate(NULL_WIN, ws.parts, ws.partCount, k);
  // 4 from the Index plus the offset of 10.
  EXPECT_EQ(Out(offset, 1), 14.0);
}

TEST_F(IcSequence, HitInsideTheCircleOnlyAndDialogs) {
  const int k = Place(SEQUENCEPOS_TYPE, 200, 200);
  // Drawing sets up the body and pin rectangles that the hit test and the layout check below read.
  PartClassOf(SEQUENCEPOS_TYPE).Draw(win, k, nullptr);
  EXPECT_EQ(IcSequencePositionHitTest(win, k, PNT{200, 200}), 1);
  // 28 pixels along each axis is inside the bounding square but outside the circle.
  EXPECT_EQ(IcSequencePositionHitTest(win, k, PNT{228, 228}), 0);  // a corner of the square
  EXPECT_LE(P(k).pinRect[0].bottom, P(k).bodyRect.top);  // the output sits above
  // On dialog 7006, button 1 returns 1 and keeps the part, button 2 returns 0, and button 3
  // returns 1 and deletes the part.
  xvt_test_script_dialog(7006, XvtDlgScript().Press(1));
  EXPECT_EQ(IcSequencePositionDialog(win, k), 1);
  EXPECT_EQ(count(), 1);
  xvt_test_script_dialog(7006, XvtDlgScript().Press(2));
  EXPECT_EQ(IcSequencePositionDialog(win, k), 0);
  xvt_test_script_dialog(7006, XvtDlgScript().Press(3));
  EXPECT_EQ(IcSequencePositionDialog(win, k), 1);
  EXPECT_EQ(count(), 0);
}

TEST_F(IcSequence, SavedAndReadBackByteForByte) {
  Place(SEQUENCEINDEX_TYPE, 150, 150);
  const int p = Place(SEQUENCEPOS_TYPE, 350, 150);
  // A non-default choice2, so the round trip proves the field is stored.
  P(p).choice2 = 0;
  const std::string first = (folder_.path() / "seq.cct").string();
  const std::string second = (folder_.path() / "again.cct").string();
  ASSERT_TRUE(WriteCircuitFile(first.c_str(), &ws));
  Workspace back{};
  ASSERT_TRUE(OpenCircuitFile(first.c_str(), &back.parts, &back.partCount, &back.capacity, &back, 0, 1, nullptr, 1, 0));
  ASSERT_EQ(back.partCount, 2);
  EXPECT_EQ(back.parts[1].choice2, 0);
  EXPECT_STREQ(back.parts[1].name, "1");
  // Writing the read-back workspace again must reproduce the first file byte for byte.
  ASSERT_TRUE(WriteCircuitFile(second.c_str(), &back));
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(read(first), read(second));
  // Shrinking the capacity to zero releases the read-back parts array.
  SetPartsCapacity(&back.parts, &back.capacity, 0);
}

}  // namespace
