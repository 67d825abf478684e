// The first paint of an opened circuit lays every part out but paints only
// the window: the records it leaves must be those a whole redraw leaves, for
// the parts in view and for those far outside it alike.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app_window_fixture.h"
#include "circuit/circuit_reader.h"
#include "circuit/circuit_records.h"
#include "circuit/circuit_writer.h"
#include "core/connectivity.h"
#include "core/workspace_draw.h"
#include "core/workspace_layout.h"
#include "core/workspace_window.h"
#include "toolkit/dlg_test.h"

namespace {

class OpenLayout : public vxtest::AppWindowTest {
 protected:
  // The records as a load leaves them, with the handles a part makes when it
  // is first painted and the values of the moment left out.
  // Through File > Open, or (whole) read, drawn whole and rebuilt.
  std::vector<Part> Open(const std::string& path, bool whole) {
    Clear();
    if (whole) {
      View2DSettings views{};
      EXPECT_TRUE(OpenCircuitFile(path.c_str(), &ws->parts, &ws->partCount, &ws->capacity, ws, 0, 1, &views, 1, 1));
      NotePartLinksChanged();
      ResetScrollAndPixmap(win);
      RedrawWorkspace(win, true, nullptr);
      RebuildCircuit(win);
    } else {
      xvt_test_push_file_answer(FL_OK, path);
      xvt_test_send_command(win, 111);
      EXPECT_EQ(WindowListCount(), 1);
    }
    std::vector<Part> out(ws->parts, ws->parts + ws->partCount);
    for (Part& p : out) {
      // Clock, random and date parts start from the moment they are rebuilt.
      for (Terminal& t : p.term) {
        t.value = 0.0;
        t.hash = 0;
      }
      std::memset(p.state, 0, sizeof p.state);
      std::memset(p.arraySlots, 0, sizeof p.arraySlots);  // array handles
      p.hasValue = 0;
      p.pixmap = nullptr;
      p.image = nullptr;
      p.window = NULL_WIN;
      p.file = nullptr;
      p.interior = nullptr;
    }
    return out;
  }
  void Clear() {
    for (int i = 0; i < ws->partCount; ++i) FreePartResources(ws->parts, i);
    SetPartsCapacity(&ws->parts, &ws->capacity, 0);
    ws->partCount = 0;
    ForgetRedrawIndex(ws);
    NotePartLinksChanged();
  }
};

TEST_F(OpenLayout, RecordsMatchAWholeRedrawInAndOutOfView) {
  xvt_test_resize(win, 400, 300);
  ws->canvasWidth = 40000;
  ws->canvasHeight = 4000;
  ResetScrollAndPixmap(win);
  // Every type that can be placed, once near the origin and once far away,
  // with a wire from each part's first terminal further out.
  int placed = 0;
  for (int type = 1; type < PART_TYPE_COUNT; ++type) {
    const PartClass& c = PartClassOf(type);
    if (!c.Built || !c.Create) continue;
    for (int far = 0; far < 2; ++far) {
      const int x = 100 + (far ? 20000 : 0) + (type % 20) * 150, y = 100 + (type / 20) * 150;
      const int i = Place(type, x, y);
      xvt_test_clear_messages();
      if (i < 0) continue;
      ++placed;
      if (ws->parts[i].terminalCount > 0 && type != 29) {
        const PNT at = TerminalCentre(ws->parts[i], 0);
        AddWire(at.h, at.v, at.h + 60, at.v + 70);
      }
    }
  }
  ASSERT_GT(placed, 100);
  const std::string path = (folder_.path() / "all.cct").string();
  ASSERT_TRUE(WriteCircuitFile(path.c_str(), ws));

  const std::vector<Part> whole = Open(path, true);
  const std::vector<Part> opened = Open(path, false);
  xvt_test_clear_messages();
  ASSERT_EQ(whole.size(), opened.size());
  for (size_t i = 0; i < whole.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "part " << i << " type " << whole[i].type);
    const Part& a = whole[i];
    const Part& b = opened[i];
    EXPECT_EQ(std::memcmp(&a.boundsRect, &b.boundsRect, sizeof a.boundsRect), 0);
    EXPECT_EQ(std::memcmp(&a.bodyRect, &b.bodyRect, sizeof a.bodyRect), 0);
    EXPECT_EQ(std::memcmp(a.pinRect, b.pinRect, sizeof a.pinRect), 0);
    for (int t = 0; t < MAX_TERMINALS; ++t) EXPECT_EQ(a.term[t].driverPart, b.term[t].driverPart) << "pin " << t;
    size_t at = 0;
    const auto* ab = reinterpret_cast<const unsigned char*>(&a);
    const auto* bb = reinterpret_cast<const unsigned char*>(&b);
    while (at < sizeof a && ab[at] == bb[at]) ++at;
    EXPECT_EQ(at, sizeof a) << "first difference at byte " << at;
  }
  Clear();
}

}  // namespace
