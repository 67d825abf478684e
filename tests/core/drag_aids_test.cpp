// Drag aids of the mouse editing: sticky wire ends, the magnet, neat wire
// corners, wire ends kept apart, the dragged part on top, and scrolling at
// the window's edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_window_fixture.h"
#include "core/connectivity.h"
#include "core/family_hooks.h"
#include "core/workspace_mouse.h"
#include "parts/logic/arithmetic.h"

using namespace vxtest;

namespace {

std::vector<std::string>& Sounds() {
  static std::vector<std::string> played;
  return played;
}
void RecordSound(const char* file) { Sounds().push_back(file); }

class DragAids : public AppWindowTest {
 protected:
  ~DragAids() override { EngineServicesGet().PlaySoundFile = soundBefore_; }
  // Two Add parts, the output of the first wired to the first input of the
  // second; returns the reader.
  int WiredPair() {
    a = Place(ADDER_TYPE, 100, 100);
    b = Place(ADDER_TYPE, 300, 160);
    const PNT out = TerminalCentre(P(a), 2), in = TerminalCentre(P(b), 0);
    wire = AddWire(out.h, out.v, in.h, in.v);
    RebuildCircuit(win);
    return b;
  }
  PNT BodyCentre(int i) {
    const RCT& r = P(i).bodyRect;
    return PNT{(r.top + r.bottom) / 2, (r.left + r.right) / 2};
  }
  // The index of the part that now drives input pin of part reader.
  int DriverOf(int reader, int pin) { return P(reader).term[pin].driven ? P(reader).term[pin].driverPart : -1; }
  int a = -1, b = -1, wire = -1;
  decltype(EngineServicesGet().PlaySoundFile) soundBefore_ = EngineServicesGet().PlaySoundFile;
};

TEST_F(DragAids, MoveWithStickyWiresKeepsTheLinks) {
  struct Case {
    bool sticky;
    bool linked;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SetPartsCapacity(&ws->parts, &ws->capacity, 0);
    ws->partCount = 0;
    ws->stickyWires = c.sticky ? 1 : 0;
    WiredPair();
    ASSERT_EQ(DriverOf(b, 0), a);
    const int x0 = P(wire).x[0], y0 = P(wire).y[0], x1 = P(wire).x[1];
    const PNT grab = BodyCentre(a);
    Drag(grab.h, grab.v, grab.h + 40, grab.v + 30);
    // The dragged part was brought to the top: it is now the last part.
    const int moved = ws->partCount - 1;
    ASSERT_EQ(P(moved).type, ADDER_TYPE);
    EXPECT_EQ(P(moved).x[0], 140);
    EXPECT_EQ(P(moved).y[0], 130);
    int w = -1, reader = -1;
    for (int i = 0; i < ws->partCount; ++i) {
      if (P(i).type == 29) w = i;
      if (P(i).type == ADDER_TYPE && i != moved) reader = i;
    }
    ASSERT_GE(w, 0);
    EXPECT_EQ(P(w).x[0], c.sticky ? x0 + 40 : x0) << c.sticky;
    EXPECT_EQ(P(w).y[0], c.sticky ? y0 + 30 : y0) << c.sticky;
    EXPECT_EQ(P(w).x[1], x1);  // the end on the unmoved part stays
    EXPECT_EQ(DriverOf(reader, 0) == moved, c.linked) << c.sticky;
  }
}

TEST_F(DragAids, StickyEndsOfASelectedWireTiedAtBothEndsKeepItsShape) {
  WiredPair();
  ws->stickyWires = 1;
  P(a).selected = 1;
  P(wire).selected = 1;
  MarkStickyWireEnds(win);
  EXPECT_EQ(P(wire).startAnchored, 0);  // on the selected part: it moves
  EXPECT_EQ(P(wire).endAnchored, 1);    // on the unselected reader: it stays
  P(a).selected = 0;
  P(b).selected = 1;
  MarkStickyWireEnds(win);
  EXPECT_EQ(P(wire).startAnchored, 1);
  EXPECT_EQ(P(wire).endAnchored, 0);
  // Only wires selected: none is marked and they move whole.
  P(b).selected = 0;
  MarkStickyWireEnds(win);
  EXPECT_EQ(P(wire).startAnchored + P(wire).endAnchored, 0);
}

TEST_F(DragAids, WireEndsAreKeptTwelvePixelsApart) {
  struct Case {
    int x, y;          // where point 1 was dragged (point 0 at 100, 100)
    bool moved;
    int xAfter, yAfter;
  };
  const Case cases[] = {
      {105, 103, true, 112, 103}, {95, 103, true, 88, 103}, {103, 95, true, 103, 88},
      {100, 100, true, 100, 112}, {112, 100, false, 112, 100}, {105, 130, false, 105, 130},
  };
  const int w = AddWire(100, 100, 150, 100);
  for (const Case& c : cases) {
    P(w).x[1] = c.x;
    P(w).y[1] = c.y;
    EXPECT_EQ(KeepWireEndsApart(ws->parts, w, 1), c.moved) << c.x << "," << c.y;
    EXPECT_EQ(P(w).x[1], c.xAfter) << c.x << "," << c.y;
    EXPECT_EQ(P(w).y[1], c.yAfter) << c.x << "," << c.y;
  }
}

TEST_F(DragAids, MagnetSnapsAWireEndOntoATerminal) {
  const int add = Place(ADDER_TYPE, 300, 300);
  const PNT target = TerminalCentre(P(add), 0);
  const int w = AddWire(100, 100, 200, 150);
  ws->heldPart = w;
  ws->heldPoint = 0;
  PNT p{target.v + 3, target.h - 2};
  EXPECT_TRUE(MagneticSnap(win, &p));
  EXPECT_EQ(p.v, target.v);
  EXPECT_EQ(p.h, target.h);
  PNT far{target.v, target.h - 60};
  EXPECT_FALSE(MagneticSnap(win, &far));
  // A wire whose ends lie within 10 pixels of each other never snaps.
  P(w).pinRect[1] = RCT{P(w).pinRect[0].top + 9, P(w).pinRect[0].left - 9, P(w).pinRect[0].bottom + 9,
                        P(w).pinRect[0].right - 9};
  PNT near{target.v + 3, target.h - 2};
  EXPECT_FALSE(MagneticSnap(win, &near));
  // A selected part is no target.
  P(w).pinRect[1] = RCT{145, 195, 155, 205};
  P(add).selected = 1;
  PNT onSelected{target.v + 3, target.h - 2};
  EXPECT_FALSE(MagneticSnap(win, &onSelected));
}

TEST_F(DragAids, NeatWireCornersSnapIntoLineWithTheirSounds) {
  EngineServicesGet().PlaySoundFile = RecordSound;
  ws->mouseSounds = 1;
  ws->neatWires = 1;
  const int w = AddWire(100, 100, 300, 300);
  Part& wire = P(w);
  wire.pointCount = 3;  // a corner at (200, 200) between the ends
  wire.x[2] = 300;
  wire.y[2] = 300;
  wire.x[1] = 200;
  wire.y[1] = 200;
  ws->heldPart = w;
  ws->heldPoint = 100;  // on segment 0: the corner (point 1) follows the pointer
  ClearMouseGestureFlags();
  MoveSelection(win, PNT{200, 150}, 0, 0);  // unaligned: nothing yet
  EXPECT_TRUE(Sounds().empty());
  MoveSelection(win, PNT{200, 106}, 0, 0);  // within 7 of x = 100
  EXPECT_EQ(P(w).x[1], 100);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"Neaten.wav"}));
  MoveSelection(win, PNT{200, 104}, 0, 0);  // still aligned: no sound
  EXPECT_EQ(Sounds().size(), 1u);
  MoveSelection(win, PNT{200, 120}, 0, 0);  // 20 away: free again
  EXPECT_EQ(P(w).x[1], 120);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"Neaten.wav", "Release.wav"}));

  // The last point snaps only when exactly one coordinate is near.
  short h = 0, v = 0;
  wire.x[2] = 205;
  wire.y[2] = 260;
  wire.x[1] = 200;
  NeatenWirePoint(&wire, 2, &h, &v);
  EXPECT_EQ(wire.x[2], 200);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(v, 2);
  wire.x[2] = 203;
  wire.y[2] = 205;
  wire.y[1] = 200;
  NeatenWirePoint(&wire, 2, &h, &v);
  EXPECT_EQ(wire.x[2], 203);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(v, 2);
}

TEST_F(DragAids, DraggedPartGoesOnTopExceptWhileALessonIsBuilt) {
  const int first = Place(ADDER_TYPE, 100, 100);
  Place(ADDER_TYPE, 300, 100);
  Place(ADDER_TYPE, 500, 100);
  P(first).setting = 7.0;
  ws->heldPart = first;
  ws->lesson.lessonBuilding = 1;
  BringHeldPartToFront(win);
  EXPECT_EQ(P(0).setting, 7.0);
  EXPECT_EQ(ws->heldPart, 0);
  ws->lesson.lessonBuilding = 0;
  BringHeldPartToFront(win);
  EXPECT_EQ(P(2).setting, 7.0);
  EXPECT_EQ(P(0).x[0], 300);
  EXPECT_EQ(ws->heldPart, 2);
}

TEST_F(DragAids, PointerNearTheLeftEdgeScrollsButNotPastTheOrigin) {
  ws->hScroll = 100;
  ws->vScroll = 0;
  ws->mouseDownPoint = PNT{200, 300};
  AutoScroll(win, PNT{200, 5});
  EXPECT_EQ(ws->hScroll, 85);
  EXPECT_EQ(ws->mouseDownPoint.h, 315);  // keeps its canvas position
  ws->hScroll = 4;
  AutoScroll(win, PNT{200, 0});
  EXPECT_EQ(ws->hScroll, 0);
  AutoScroll(win, PNT{200, 0});
  EXPECT_EQ(ws->hScroll, 0);
}

}  // namespace
