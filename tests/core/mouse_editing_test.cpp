// Mouse editing in a real workspace window: the rubber band selects what it
// meets, or with control marks it and toggles it on release; control-click
// toggles one part; a press on a wire's segment inserts a bend point that is
// dragged, except on a wire that already has 10 points; a press while a
// press is in progress changes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "core/app_window_fixture.h"
#include "core/undo.h"

namespace {

constexpr int kConstant = 22;

class MouseEditing : public vxtest::AppWindowTest {
 protected:
  MouseEditing() : AppWindowTest({{"MAGNETICS", "0"}, {"NEAT_WIRES", "0"}, {"STICKY_WIRES", "0"}}) {}

  // Three Constants: top left, top right, bottom left; every point the
  // tests use stays clear of the margins where a drag scrolls the window.
  void ThreeParts() {
    ASSERT_GE(ws->clientWidth, 750);
    ASSERT_GE(ws->clientHeight, 440);
    a = Place(kConstant, 150, 120);
    b = Place(kConstant, 350, 120);
    c = Place(kConstant, 150, 300);
    ASSERT_GE(a, 0);
    ASSERT_GE(c, 0);
  }
  std::vector<int> Selected() {
    std::vector<int> s;
    for (int i = 0; i < ws->partCount; ++i)
      if (ws->parts[i].selected) s.push_back(i);
    return s;
  }
  // A wire through the points (canvas = window coordinates at scroll 0).
  int WireThrough(const std::vector<PNT>& pts) {
    const int i = AddWire(pts.front().h, pts.front().v, pts.back().h, pts.back().v);
    Part& w = P(i);
    w.pointCount = static_cast<int>(pts.size());
    for (size_t k = 0; k < pts.size(); ++k) {
      w.x[k] = pts[k].h;
      w.y[k] = pts[k].v;
    }
    // A wire finds its bounds when drawn, as it is on screen before a click.
    PartClassOf(w.type).Layout(win, i);
    PartClassOf(w.type).Draw(win, i, nullptr);
    return i;
  }
  // A band dragged from (h0, v0) to (h1, v1), control held or not.
  void Band(int h0, int v0, int h1, int v1, bool control) {
    Mouse(E_MOUSE_MOVE, h0, v0, false, control);
    Mouse(E_MOUSE_DOWN, h0, v0, false, control);
    EXPECT_EQ(ws->mouseMode, MOUSE_RUBBER_BAND);
    Mouse(E_MOUSE_MOVE, h1, v1, false, control);
  }
  int a = -1, b = -1, c = -1;
};

TEST_F(MouseEditing, RubberBandSelectsOrTogglesExactlyWhatItMeets) {
  ThreeParts();
  P(c).selected = 1;
  // Without control the band replaces the selection as it grows.
  Band(60, 60, 420, 180, false);
  EXPECT_EQ(Selected(), (std::vector<int>{a, b}));
  Mouse(E_MOUSE_UP, 420, 180);
  EXPECT_EQ(ws->mouseMode, MOUSE_IDLE);
  EXPECT_EQ(ws->rubberBand.left, ws->rubberBand.right);
  EXPECT_EQ(Selected(), (std::vector<int>{a, b}));

  // With control the selection stays; the band marks, and its release
  // toggles exactly the marked parts.
  const struct {
    const char* what;
    int h0, v0, h1, v1;
    std::vector<int> marked, after;
  } cases[] = {
      {"over the unselected part", 60, 240, 210, 360, {2}, {0, 1, 2}},
      {"over two selected parts", 420, 180, 60, 60, {0, 1}, {2}},
      {"over nothing", 450, 250, 600, 380, {}, {2}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const std::vector<int> before = Selected();
    Band(k.h0, k.v0, k.h1, k.v1, true);
    EXPECT_EQ(Selected(), before);
    std::vector<int> marked;
    for (int i = 0; i < ws->partCount; ++i)
      if (P(i).bandMark) marked.push_back(i);
    EXPECT_EQ(marked, k.marked);
    Mouse(E_MOUSE_UP, k.h1, k.v1, false, true);
    EXPECT_EQ(Selected(), k.after);
    for (int i = 0; i < ws->partCount; ++i) EXPECT_EQ(P(i).bandMark, 0) << i;
  }
  // A band that shrinks unmarks what it leaves.
  Band(60, 60, 420, 180, true);
  EXPECT_TRUE(P(a).bandMark && P(b).bandMark);
  Mouse(E_MOUSE_MOVE, 250, 180, false, true);
  EXPECT_TRUE(P(a).bandMark);
  EXPECT_FALSE(P(b).bandMark);
  Mouse(E_MOUSE_UP, 250, 180, false, true);
  EXPECT_EQ(Selected(), (std::vector<int>{0, 2}));
}

TEST_F(MouseEditing, ControlClickTogglesOnePartAndMovesNothing) {
  ThreeParts();
  P(b).selected = 1;
  const int x = P(a).x[0], y = P(a).y[0];
  for (int expected : {1, 0, 1}) {
    Mouse(E_MOUSE_MOVE, 150, 122, false, true);
    Mouse(E_MOUSE_DOWN, 150, 122, false, true);
    Mouse(E_MOUSE_UP, 150, 122, false, true);
    EXPECT_EQ(P(a).selected, expected);
    EXPECT_EQ(P(b).selected, 1) << "the others keep their selection";
    ASSERT_EQ(P(a).x[0], x);
    ASSERT_EQ(P(a).y[0], y);
    EXPECT_EQ(ws->mouseMode, MOUSE_IDLE);
  }
}

TEST_F(MouseEditing, PressOnASegmentInsertsABendUnlessTheWireHasTenPoints) {
  // Three points: a press in the middle of the first segment inserts a point
  // there, and dragging moves that new point.
  const int w = WireThrough({PNT{100, 100}, PNT{100, 300}, PNT{250, 300}});
  Mouse(E_MOUSE_MOVE, 200, 100);
  Mouse(E_MOUSE_DOWN, 200, 100);
  ASSERT_EQ(P(w).pointCount, 4);
  EXPECT_EQ(ws->mouseMode, MOUSE_DRAGGING);
  EXPECT_EQ(P(w).x[1], 200);
  EXPECT_EQ(P(w).y[1], 100);
  Mouse(E_MOUSE_MOVE, 210, 150);
  Mouse(E_MOUSE_MOVE, 220, 160);
  Mouse(E_MOUSE_UP, 220, 160);
  ASSERT_EQ(P(w).pointCount, 4);
  EXPECT_EQ(P(w).x[1], 220);
  EXPECT_EQ(P(w).y[1], 160);
  EXPECT_EQ(P(w).x[0], 100);
  EXPECT_EQ(P(w).x[3], 300);
  EXPECT_EQ(P(w).y[3], 250);

  // Ten points (a zigzag, no straight corner): nothing is inserted and
  // nothing follows the pointer.
  std::vector<PNT> zigzag;
  for (int k = 0; k < MAX_POINTS; ++k)
    zigzag.push_back(PNT{static_cast<short>(60 + 35 * k), static_cast<short>(400 + (k % 2) * 60)});
  const int z = WireThrough(zigzag);
  P(w).selected = 0;
  const Part before = P(z);
  const PNT mid{static_cast<short>((zigzag[3].v + zigzag[4].v) / 2),
                static_cast<short>((zigzag[3].h + zigzag[4].h) / 2)};
  Mouse(E_MOUSE_MOVE, mid.h, mid.v);
  Mouse(E_MOUSE_DOWN, mid.h, mid.v);
  EXPECT_EQ(ws->heldPoint, 103);
  EXPECT_EQ(P(z).pointCount, MAX_POINTS);
  EXPECT_EQ(ws->mouseMode, MOUSE_IDLE);
  Mouse(E_MOUSE_MOVE, mid.h + 40, mid.v + 40);
  Mouse(E_MOUSE_UP, mid.h + 40, mid.v + 40);
  ASSERT_EQ(P(z).pointCount, MAX_POINTS);
  for (int k = 0; k < MAX_POINTS; ++k) {
    EXPECT_EQ(P(z).x[k], before.x[k]) << k;
    EXPECT_EQ(P(z).y[k], before.y[k]) << k;
  }
}

// Undo of a drag by a wire's middle gives back the wire as it was, without
// the point the press added; a plain click on the middle records no step.
TEST_F(MouseEditing, UndoOfABendDragGivesBackTheStraightWire) {
  const int w = WireThrough({PNT{100, 100}, PNT{100, 300}});
  const int steps = ws->undoCount;
  Mouse(E_MOUSE_MOVE, 200, 100);
  Mouse(E_MOUSE_DOWN, 200, 100);
  Mouse(E_MOUSE_UP, 200, 100);
  EXPECT_EQ(P(w).pointCount, 2);
  EXPECT_EQ(ws->undoCount, steps);
  Mouse(E_MOUSE_DOWN, 200, 100);
  Mouse(E_MOUSE_MOVE, 220, 160);
  Mouse(E_MOUSE_UP, 220, 160);
  ASSERT_EQ(P(w).pointCount, 3);
  ASSERT_TRUE(UndoCommand(win));
  ASSERT_EQ(P(w).pointCount, 2);
  EXPECT_EQ(P(w).x[0], 100);
  EXPECT_EQ(P(w).y[0], 100);
  EXPECT_EQ(P(w).x[1], 300);
  EXPECT_EQ(P(w).y[1], 100);
  ASSERT_TRUE(RedoCommand(win));
  ASSERT_EQ(P(w).pointCount, 3);
  EXPECT_EQ(P(w).x[1], 220);
  EXPECT_EQ(P(w).y[1], 160);
}

TEST_F(MouseEditing, APressWhileAPressIsInProgressChangesNothing) {
  ThreeParts();
  const struct {
    const char* what;
    int h, v;
    bool control;
  } firsts[] = {{"dragging a part", 150, 122, false}, {"drawing a band", 600, 300, false}};
  for (const auto& f : firsts) {
    SCOPED_TRACE(f.what);
    Mouse(E_MOUSE_MOVE, f.h, f.v);
    Mouse(E_MOUSE_DOWN, f.h, f.v, false, f.control);
    ASSERT_TRUE(ws->mouseButtonDown);
    const int mode = ws->mouseMode, held = ws->heldPart, heldPoint = ws->heldPoint;
    const PNT down = ws->mouseDownPoint;
    const std::vector<int> selected = Selected();
    const int count = ws->partCount;
    // The second press: on another part, with control, and on empty canvas.
    Mouse(E_MOUSE_DOWN, 350, 122, false, true);
    Mouse(E_MOUSE_DOWN, 700, 60);
    EXPECT_EQ(ws->mouseMode, mode);
    EXPECT_EQ(ws->heldPart, held);
    EXPECT_EQ(ws->heldPoint, heldPoint);
    EXPECT_EQ(ws->mouseDownPoint.h, down.h);
    EXPECT_EQ(ws->mouseDownPoint.v, down.v);
    EXPECT_EQ(Selected(), selected);
    EXPECT_EQ(ws->partCount, count);
    Mouse(E_MOUSE_UP, f.h, f.v);
    EXPECT_FALSE(ws->mouseButtonDown);
    EXPECT_EQ(ws->mouseMode, MOUSE_IDLE);
  }
}

}  // namespace
