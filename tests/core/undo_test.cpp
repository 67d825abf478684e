#include "core/undo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuit/circuit_writer.h"
#include "core/connectivity.h"
#include "core/parts_array.h"
#include "core/workspace_window.h"
#include "engine_fixture.h"

using namespace vxtest;

namespace {

// The parts as a circuit file writes them.
std::string PartsXml(Workspace& ws) {
  std::string out;
  for (int i = 0; i < ws.partCount; ++i) {
    const int32_t n = WritePartXml(nullptr, nullptr, 0, ws.parts, i);
    std::string s(static_cast<size_t>(n) + 1, '\0');
    WritePartXml(nullptr, s.data(), n + 1, ws.parts, i);
    s.resize(static_cast<size_t>(n));
    out += s;
  }
  return out;
}

class Undo : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPartClasses();
    RegisterTestTypes();
    Circuit c;
    c.Source(0, 0, 2.0);
    c.Wire(0, 0, 60, 0);
    c.Inverter(80, 0);
    tw.Adopt(c);
    RebuildCircuit(tw.win);
  }

  // One edit of a kind, recorded first as every editing command does.
  void Edit(int k) {
    RecordUndo(tw.win);
    Workspace& ws = tw.ws;
    switch (k % 4) {
      case 0: {  // add a part
        SetPartsCapacity(&ws.parts, &ws.capacity, ws.partCount + 1);
        InitPart(ws.parts, ws.partCount);
        Part& p = ws.parts[ws.partCount];
        p.type = kCounter;
        p.pointCount = 1;
        p.x[0] = 200 + 10 * k;
        p.y[0] = 100;
        ++ws.partCount;
        break;
      }
      case 1:  // change a setting
        ws.parts[0].setting += 1.0;
        break;
      case 2:  // move a part
        ws.parts[ws.partCount - 1].x[0] += 7;
        break;
      case 3:  // delete the last part
        DeletePart(tw.win, ws.partCount - 1);
        break;
    }
    RebuildCircuit(tw.win);
  }

  TestWindow tw;
};

TEST_F(Undo, ThirtyEditsUndoTwentyFourAndRedoToTheLiveStateExactly) {
  std::vector<std::string> states{PartsXml(tw.ws)};
  for (int k = 0; k < 30; ++k) {
    Edit(k);
    states.push_back(PartsXml(tw.ws));
  }
  EXPECT_EQ(tw.ws.undoCount, MAX_UNDO_SNAPSHOTS);
  int undos = 0;
  while (UndoEdit(tw.win)) {
    ++undos;
    ASSERT_EQ(PartsXml(tw.ws), states[states.size() - 1 - static_cast<size_t>(undos)]) << undos;
  }
  EXPECT_EQ(undos, 24);
  EXPECT_FALSE(CanUndo(tw.win));
  int redos = 0;
  while (RedoEdit(tw.win)) {
    ++redos;
    ASSERT_EQ(PartsXml(tw.ws), states[states.size() - 1 - 24 + static_cast<size_t>(redos)]) << redos;
  }
  EXPECT_EQ(redos, 24);
  EXPECT_EQ(PartsXml(tw.ws), states.back());
}

TEST_F(Undo, ThreeEditsOnAnEmptyWorkspaceUndoToEmptyAndRedoBack) {
  SelectAllParts(tw.win);
  DeleteSelectedParts(tw.win);
  ASSERT_EQ(tw.ws.partCount, 0);
  Edit(0);
  Edit(4);
  Edit(8);
  const std::string last = PartsXml(tw.ws);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(UndoEdit(tw.win));
  EXPECT_EQ(tw.ws.partCount, 0);
  EXPECT_EQ(tw.ws.parts, nullptr);
  EXPECT_FALSE(CanUndo(tw.win));
  EXPECT_FALSE(UndoEdit(tw.win));
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(RedoEdit(tw.win));
  EXPECT_FALSE(CanRedo(tw.win));
  EXPECT_EQ(PartsXml(tw.ws), last);
}

TEST_F(Undo, AnEditAfterUndoDropsTheRedoStates) {
  Edit(0);
  Edit(1);
  ASSERT_TRUE(UndoEdit(tw.win));
  EXPECT_TRUE(CanRedo(tw.win));
  Edit(2);
  EXPECT_FALSE(CanRedo(tw.win));
  EXPECT_FALSE(RedoEdit(tw.win));
  EXPECT_TRUE(CanUndo(tw.win));
}

TEST_F(Undo, RestoredRecordsOwnNoHandlesAndRelinkFromGeometry) {
  // The stored state holds handles that the live parts release before an
  // undo puts the state back.
  int fake = 0;
  tw.ws.parts[2].image = reinterpret_cast<XVT_IMAGE>(&fake);
  tw.ws.parts[2].arraySlots[3] = 17.0;
  RecordUndo(tw.win);
  tw.ws.parts[2].image = nullptr;
  tw.ws.parts[2].arraySlots[3] = 0.0;
  DeletePart(tw.win, 1);
  ASSERT_TRUE(UndoEdit(tw.win));
  ASSERT_EQ(tw.ws.partCount, 3);
  for (int i = 0; i < tw.ws.partCount; ++i) {
    EXPECT_EQ(tw.ws.parts[i].image, nullptr);
    EXPECT_EQ(tw.ws.parts[i].arraySlots[3], 0.0);
    EXPECT_EQ(tw.ws.parts[i].interior, nullptr);
  }
  EXPECT_EQ(tw.ws.parts[2].term[1].driverPart, 0);  // the inverter reads the source through the wire
}

TEST_F(Undo, SnapshotsShareTheRecordsAnEditLeftAlone) {
  for (int k = 0; k < 5; ++k) Edit(2);  // moves of the last part only
  // Parts 0 and 1 are the same bytes in every state.
  EXPECT_GE(UndoSharedRecordCount(tw.win), 2);
  // A deletion at the front shifts every index; the records are still found.
  RecordUndo(tw.win);
  const int before = UndoSharedRecordCount(tw.win);
  DeletePart(tw.win, 0);
  RecordUndo(tw.win);
  EXPECT_GE(UndoSharedRecordCount(tw.win), before);
}

TEST_F(Undo, ADragRecordsOnceAtItsFirstMovementAndNotOnAClick) {
  UndoDragBegin(tw.win);  // a plain click
  EXPECT_EQ(tw.ws.undoCount, 0);
  UndoDragBegin(tw.win);
  const std::string before = PartsXml(tw.ws);
  UndoDragMoved(tw.win);
  tw.ws.parts[2].x[0] += 5;
  UndoDragMoved(tw.win);
  tw.ws.parts[2].x[0] += 5;
  EXPECT_EQ(tw.ws.undoCount, 1);
  EXPECT_TRUE(UndoDragRecorded(tw.win));
  ASSERT_TRUE(UndoEdit(tw.win));
  EXPECT_EQ(PartsXml(tw.ws), before);  // the first Undo takes the move back
}

TEST_F(Undo, ClearingTheHistoryThroughTheWorkspaceHook) {
  Edit(0);
  Edit(1);
  ASSERT_NE(WorkspaceServicesGet().ClearUndoHistory, nullptr);
  WorkspaceServicesGet().ClearUndoHistory(tw.win);
  EXPECT_EQ(tw.ws.undoCount, 0);
  EXPECT_EQ(tw.ws.undoPosition, 0);
  EXPECT_EQ(tw.ws.undoSnapshots, nullptr);
  EXPECT_FALSE(CanUndo(tw.win));
  EXPECT_FALSE(CanRedo(tw.win));
}

TEST_F(Undo, ACopiedWorkspaceRecordDoesNotTouchTheOwnersHistory) {
  Edit(0);
  Edit(1);
  TestWindow copy;
  copy.ws = tw.ws;  // an inner-circuit window's copy of its owner's record
  copy.ws.parts = nullptr;
  copy.ws.partCount = copy.ws.capacity = 0;
  ClearUndoHistory(copy.win);
  EXPECT_EQ(copy.ws.undoCount, 0);
  EXPECT_EQ(tw.ws.undoCount, 2);
  EXPECT_TRUE(UndoEdit(tw.win));
}

// A record made where a freed one was, whose history nobody cleared (the
// allocator hands the address out again), starts a history of its own: a
// tag or a drag of the old record does not swallow its first steps.
TEST_F(Undo, ANewRecordAtAFreedRecordsAddressInheritsNothing) {
  constexpr int kTag = 7;
  RecordUndoTagged(tw.win, kTag);
  RecordUndoTagged(tw.win, kTag);
  UndoDragBegin(tw.win);
  ASSERT_EQ(tw.ws.undoCount, 1);

  SetPartsCapacity(&tw.ws.parts, &tw.ws.capacity, 0);
  tw.ws = Workspace{};  // the new record, at the old one's address
  Circuit c;
  c.Counter(0, 0);
  tw.Adopt(c);

  UndoDragMoved(tw.win);  // no drag began on this record
  EXPECT_EQ(tw.ws.undoCount, 0);
  RecordUndoTagged(tw.win, kTag);
  EXPECT_EQ(tw.ws.undoCount, 1);
  tw.ws.parts[0].x[0] += 5;
  ASSERT_TRUE(UndoEdit(tw.win));
  EXPECT_EQ(tw.ws.parts[0].x[0], 0);
}

}  // namespace
