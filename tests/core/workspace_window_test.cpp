// The workspace window in the toolkit's test mode: the program is started as
// the toolkit would start it, and the tests place parts with commands and
// clicks, draw wires, read the status line and the palette.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/app.h"
#include "core/buss_part.h"
#include "core/catalog.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/wire.h"
#include "core/workspace.h"
#include "core/workspace_commands.h"
#include "core/workspace_describe.h"
#include "core/workspace_draw.h"
#include "core/workspace_hittest.h"
#include "core/workspace_palette.h"
#include "core/workspace_status.h"
#include "core/workspace_window.h"
#include "core/run_control.h"
#include "support/color_settings.h"
#include "support/hints.h"
#include "support/settings.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/xvt.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

namespace {

class WorkspaceWindow : public ::testing::Test {
 protected:
  WorkspaceWindow() : folder_({{"MAGNETICS", "1"}, {"NEAT_WIRES", "0"}, {"STICKY_WIRES", "0"}}) {
    xvt_test_start(TaskEventHandler);
    win = WindowListSnapshot()[0];
    ws = static_cast<Workspace*>(xvt_vobj_get_data(win));
  }
  ~WorkspaceWindow() override { xvt_test_clear_messages(); }

  std::string Status() { return statbar_get_field(ws->statusBar, 0); }
  std::string StatusLine() {
    std::string line;
    for (int k = 0; k < statbar_field_count(ws->statusBar); ++k) {
      if (k) line += '\t';
      line += statbar_get_field(ws->statusBar, k);
    }
    return line;
  }
  void Click(PNT p) {
    xvt_test_send_mouse(win, E_MOUSE_MOVE, p);
    xvt_test_send_mouse(win, E_MOUSE_DOWN, p);
    xvt_test_send_mouse(win, E_MOUSE_UP, p);
  }
  // Places the part of a tool with its reference point at p.
  int Place(int tool, PNT p) {
    DoCommand(win, tool, 0);
    EXPECT_EQ(ws->mouseMode, MOUSE_PLACING);
    Click(PNT{p.v + 1, p.h + 1});
    Click(p);
    return ws->partCount - 1;
  }
  PNT Centre(int part, int pin) { return TerminalCentre(ws->parts[part], pin); }

  vxtest::FreshFolder folder_;
  WINDOW win = nullptr;
  Workspace* ws = nullptr;
};

TEST_F(WorkspaceWindow, OpensWithPaletteStatusBarAndMenus) {
  ASSERT_NE(ws->statusBar, nullptr);
  ASSERT_NE(ws->paletteControl, nullptr);
  EXPECT_EQ(ws->paletteCategory, 1);  // TOOLBAR default
  EXPECT_EQ(ws->toolCount, PaletteCategorySize(1));
  EXPECT_TRUE(toolbar_is_pressed(ws->paletteControl, 965));
  EXPECT_EQ(toolbar_get_help(ws->paletteControl, 932), "Click Run (F4) to start a circuit running.");
  EXPECT_TRUE(xvt_menu_is_item_checked(win, 302));
  EXPECT_TRUE(xvt_menu_is_item_checked(win, 330));
  EXPECT_FALSE(xvt_menu_is_item_enabled(win, 113));
  EXPECT_EQ(ws->pixmap != nullptr, true);
}

TEST_F(WorkspaceWindow, CategoryListSwitchesThePaletteOnce) {
  ASSERT_TRUE(xvt_test_press_tool(ws->paletteControl, PALETTE_LIST_ID, 19));
  EXPECT_EQ(ws->paletteCategory, 19);
  EXPECT_EQ(ws->toolCount, PaletteCategorySize(19));
  EXPECT_EQ(SettingsGetInt("TOOLBAR", -1), 19);
  EXPECT_FALSE(toolbar_get_rect(ws->paletteControl, 799).right == 0);
  SettingsSetInt("TOOLBAR", 5);
  ASSERT_TRUE(xvt_test_press_tool(ws->paletteControl, PALETTE_LIST_ID, 19));
  EXPECT_EQ(SettingsGetInt("TOOLBAR", -1), 5);  // the same category: nothing rebuilt or stored
  // The category commands of the menus go the same way.
  DoCommand(win, 916, 0);
  EXPECT_EQ(ws->paletteCategory, 0);
}

// Palette tooltips are the program's hints: every tool of the editing palette
// has its help text registered with the hint manager (none with Qt), a
// pointer resting on a tool shows the hint after the manager's delay in its
// font and colours, a new category replaces the hints, and the run palette
// has none.
TEST_F(WorkspaceWindow, PaletteToolsShowTheirHelpThroughTheHintManager) {
  HintTable* hints = HintsHandle();
  ASSERT_NE(hints, nullptr);
  // The tools that show a hint.
  auto expectHints = [&](bool shown) {
    uint32_t hinted = 0;
    for (int k = 0; k < ws->toolCount; ++k) {
      const ToolButton& t = ws->toolButtons[k];
      if (t.toolId == 0 || t.kind == 2) continue;
      SCOPED_TRACE(t.toolId);
      WINDOW tool = toolbar_get_window(ws->paletteControl, t.toolId);
      if (!tool) {
        ADD_FAILURE() << "no window";
        continue;
      }
      EXPECT_EQ(xvt_test_tool_tooltip(ws->paletteControl, t.toolId), "");
      const HintEntry* e = HintFind(hints, tool);
      if (!shown || !t.help[0]) {
        EXPECT_EQ(e, nullptr);
        continue;
      }
      if (!e) {
        ADD_FAILURE() << "no hint";
        continue;
      }
      EXPECT_EQ(e->text, t.help);
      EXPECT_EQ(e->parent, win);
      ++hinted;
    }
    return hinted;
  };
  EXPECT_GT(expectHints(true), 6u);
  EXPECT_EQ(hints->entryCount, expectHints(true));

  // The pointer rests on Run: the hint waits for the delay, then shows.
  HintAttrs attrs;
  HintsGetAttrs(hints, &attrs);
  EXPECT_EQ(attrs.delay, 1000u);
  xvt_scr_set_focus_vobj(win);
  ASSERT_TRUE(xvt_test_hover_tool(ws->paletteControl, CMD_RUN, PNT{10, 10}));
  EXPECT_EQ(hints->currentWindow, toolbar_get_window(ws->paletteControl, CMD_RUN));
  ASSERT_NE(hints->delayTimer, 0);
  EXPECT_EQ(hints->hintWindow, nullptr);
  xvt_test_fire_timer(hints->delayTimer);
  ASSERT_NE(hints->hintWindow, nullptr);
  const auto* shown = static_cast<const HintWindowData*>(xvt_vobj_get_data(hints->hintWindow));
  ASSERT_NE(shown, nullptr);
  EXPECT_STREQ(shown->text, "Click Run (F4) to start a circuit running.");
  EXPECT_EQ(shown->textColor, attrs.textColor);
  EXPECT_EQ(shown->backColor, attrs.backColor);
  // A click on the tool takes the hint away.
  ASSERT_TRUE(xvt_test_press_tool(ws->paletteControl, CMD_RUN));
  EXPECT_EQ(hints->hintWindow, nullptr);
  // The run palette has no hints; back to a category, its tools have theirs.
  EXPECT_EQ(expectHints(false), 0u);
  EXPECT_EQ(hints->entryCount, 0u);
  DoCommand(win, CMD_STOP, 0);
  DoCommand(win, 916, 0);  // Analog
  EXPECT_GT(expectHints(true), 6u);
  EXPECT_EQ(hints->entryCount, expectHints(true));
}

TEST_F(WorkspaceWindow, PlacingByCommandAndClick) {
  DoCommand(win, 799, 0);  // Buss In
  ASSERT_EQ(ws->partCount, 1);
  EXPECT_EQ(ws->mouseMode, MOUSE_PLACING);
  EXPECT_EQ(ws->parts[0].x[0], -10000);  // parked until the pointer moves
  ShowStatus(win, PNT{-1, -1});
  EXPECT_EQ(Status(), "Placing an Object (Use Esc key to abort)");
  xvt_test_send_mouse(win, E_MOUSE_MOVE, PNT{150, 200});
  EXPECT_EQ(ws->parts[0].x[0], 200);
  EXPECT_EQ(ws->parts[0].y[0], 150);
  xvt_test_send_mouse(win, E_MOUSE_DOWN, PNT{150, 200});
  xvt_test_send_mouse(win, E_MOUSE_UP, PNT{150, 200});
  EXPECT_EQ(ws->mouseMode, MOUSE_IDLE);
  EXPECT_EQ(ws->parts[0].type, 318);
  EXPECT_STREQ(ws->parts[0].text2, "AAA");
  EXPECT_EQ(ws->heldPart, -1);
  EXPECT_TRUE(ws->modified);
}

// Without a move the first click drops the part where it lands; the status
// line then stops saying that a part is being placed.
TEST_F(WorkspaceWindow, DroppingWithoutAMoveEndsThePlacingStatus) {
  DoCommand(win, 799, 0);  // Buss In
  ShowStatus(win, PNT{-1, -1});
  EXPECT_EQ(Status(), "Placing an Object (Use Esc key to abort)");
  xvt_test_send_mouse(win, E_MOUSE_DOWN, PNT{150, 200});
  xvt_test_send_mouse(win, E_MOUSE_UP, PNT{150, 200});
  EXPECT_EQ(ws->mouseMode, MOUSE_IDLE);
  EXPECT_GT(ws->parts[0].x[0], 0);
  EXPECT_EQ(Status().rfind("time = ", 0), 0u) << Status();
}

// While a part follows the pointer the line keeps saying so, also where
// the part lies under the pointer and when the running clock refreshes it.
TEST_F(WorkspaceWindow, ThePlacingPromptStaysWhileThePartMoves) {
  const std::string prompt = "Placing an Object (Use Esc key to abort)";
  for (const bool running : {false, true}) {
    SCOPED_TRACE(running ? "running" : "stopped");
    if (running) DoCommand(win, CMD_RUN, 0);
    DoCommand(win, 573, 0);  // Moon Phase, whose body lies under its grab point
    ASSERT_EQ(ws->mouseMode, MOUSE_PLACING);
    for (const PNT p : {PNT{150, 200}, PNT{160, 215}, PNT{165, 222}}) {
      xvt_test_send_mouse(win, E_MOUSE_MOVE, p);
      EXPECT_EQ(Status().rfind(prompt, 0), 0u) << Status();
    }
    int part = -1, where = 0;
    HitTestParts(win, PNT{165, 222}, &part, &where);
    EXPECT_EQ(part, ws->heldPart) << "the held part is not under the pointer";
    UpdateStatusLineFromTimer(win);
    EXPECT_EQ(Status().rfind(prompt, 0), 0u) << Status();
    xvt_test_send_char(win, K_ESC);
    EXPECT_EQ(ws->mouseMode, MOUSE_IDLE);
  }
  DoCommand(win, CMD_STOP, 0);
}

TEST_F(WorkspaceWindow, EscapeDiscardsThePartBeingPlaced) {
  DoCommand(win, 799, 0);
  xvt_test_send_char(win, K_ESC);
  EXPECT_EQ(ws->partCount, 0);
  EXPECT_EQ(ws->mouseMode, MOUSE_IDLE);
}

TEST_F(WorkspaceWindow, ASecondToolDiscardsTheFirstPartWithoutMultipleSelection) {
  DoCommand(win, 799, 0);
  DoCommand(win, 800, 0);
  ASSERT_EQ(ws->partCount, 1);
  EXPECT_EQ(ws->parts[0].type, 319);
}

TEST_F(WorkspaceWindow, UnbuiltToolsSaySoAndCreateNothing) {
  // The first palette tool whose type is not built yet, if any is left.
  int tool = 0;
  for (int r = 0; r < CatalogCount() && !tool; ++r) {
    const CatalogRow& row = ComponentCatalog[r];
    if (row.toolId > 0 && row.type > 0 && !PartTypeBuilt(row.type)) tool = row.toolId;
  }
  if (!tool) GTEST_SKIP() << "every part type is built";
  DoCommand(win, tool, 0);
  EXPECT_EQ(ws->partCount, 0);
  const std::string note = xvt_test_last_message(XVT_MSG_NOTE);
  EXPECT_NE(note.find(" is not available yet."), std::string::npos) << note;
}

TEST_F(WorkspaceWindow, WireDrawnFromTerminalToTerminalLinks) {
  if (!PartTypeBuilt(22) || !PartTypeBuilt(24)) GTEST_SKIP() << "Constant or Digital Meter not built";
  const int source = Place(403, PNT{100, 100});
  const int meter = Place(405, PNT{220, 320});
  RedrawWorkspace(win, true, nullptr);
  const PNT out = Centre(source, 0);
  int in = -1;
  for (int k = 0; k < ws->parts[meter].terminalCount; ++k)
    if (ws->parts[meter].term[k].isInput) in = k;
  ASSERT_GE(in, 0);
  const PNT target = Centre(meter, in);
  xvt_test_send_mouse(win, E_MOUSE_MOVE, out);
  xvt_test_send_mouse(win, E_MOUSE_DOWN, out);
  xvt_test_send_mouse(win, E_MOUSE_UP, out);
  ASSERT_EQ(ws->parts[ws->partCount - 1].type, WIRE_TYPE);
  Click(target);
  EXPECT_EQ(ws->mouseMode, MOUSE_IDLE);
  int wire = -1;
  for (int i = 0; i < ws->partCount; ++i)
    if (ws->parts[i].type == WIRE_TYPE) wire = i;
  ASSERT_GE(wire, 0);
  const Part& w = ws->parts[wire];
  EXPECT_EQ(w.x[0] - ws->hScroll, target.h);
  EXPECT_EQ(w.y[0] - ws->vScroll, target.v);
  // After the rebuild the meter reads the constant through the wire.
  int m = -1, c = -1;
  for (int i = 0; i < ws->partCount; ++i) {
    if (ws->parts[i].type == 24) m = i;
    if (ws->parts[i].type == 22) c = i;
  }
  ASSERT_GE(m, 0);
  EXPECT_TRUE(ws->parts[m].term[in].driven);
  EXPECT_EQ(ws->parts[m].term[in].driverPart, c);
}

TEST_F(WorkspaceWindow, StatusLineTimeUnitsAndFlags) {
  ws->clockUnits = 2;
  ws->simTime = 90.0;
  ShowStatus(win, PNT{-1, -1});
  EXPECT_EQ(StatusLine(), "time = 1.50000 Minutes\tMagnetic");
  ws->running = ws->paused = 1;
  ws->shorted = 1;
  ShowStatus(win, PNT{-1, -1});
  EXPECT_EQ(StatusLine(), "time = 1.50000 Minutes\tWARNING: Components are shorted.\tMagnetic\tRunning\tPaused");
  ws->running = ws->paused = 0;
  ws->shorted = 0;
  ws->clockUnits = 0;
  ShowStatus(win, PNT{-1, -1});
  EXPECT_EQ(Status(), "Clock Hidden");
}

TEST_F(WorkspaceWindow, StatusLineDescribesThePartUnderThePointer) {
  DoCommand(win, 799, 0);
  Click(PNT{150, 200});
  Click(PNT{150, 200});
  RedrawWorkspace(win, true, nullptr);
  ws->parts[0].hasValue = 0;
  xvt_test_send_mouse(win, E_MOUSE_MOVE, PNT{151, 201});
  EXPECT_EQ(Status(), "0) Buss In not in use.");
  ws->parts[0].hasValue = 1;
  xvt_test_send_mouse(win, E_MOUSE_MOVE, PNT{150, 201});
  EXPECT_EQ(Status(), "0) Buss In ");
  // With the control key: the wiring dump.
  xvt_test_send_mouse(win, E_MOUSE_MOVE, PNT{151, 200}, 0, false, true);
  EXPECT_EQ(Status(), "obj=0, typ=318, terms=1; 0) Input NotDriven; ");
}

TEST_F(WorkspaceWindow, HitTestsPreferWiresThenHigherIndexes) {
  DoCommand(win, 799, 0);
  Click(PNT{150, 200});
  Click(PNT{150, 200});
  DoCommand(win, 799, 0);
  Click(PNT{152, 204});
  Click(PNT{152, 204});
  RedrawWorkspace(win, true, nullptr);
  int part = -1, where = 0;
  EXPECT_EQ(HitTestParts(win, PNT{152, 203}, &part, &where), 1);
  EXPECT_EQ(part, 1);
  EXPECT_EQ(HitTestParts(win, PNT{600, 600}, &part, &where), 0);
  EXPECT_EQ(part, -1);
  EXPECT_EQ(where, 0);
  // A wire across both: the wire wins, with its segment.
  WireCreate(win);
  Part& w = ws->parts[2];
  w.x[0] = 100;
  w.y[0] = 152;
  w.x[1] = 300;
  w.y[1] = 152;
  ws->mouseMode = MOUSE_IDLE;
  ws->heldPart = -1;
  w.selected = 0;
  RedrawWorkspace(win, true, nullptr);
  EXPECT_EQ(HitTestParts(win, PNT{152, 203}, &part, &where), 0);
  EXPECT_EQ(part, 2);
  EXPECT_EQ(where, 100);
}

TEST_F(WorkspaceWindow, BussNamesStepAndBussOutTakesTheLast) {
  DoCommand(win, 799, 0);
  Click(PNT{100, 100});
  Click(PNT{100, 100});
  std::strcpy(ws->parts[0].text2, "AAC");
  DoCommand(win, 799, 0);
  Click(PNT{100, 200});
  Click(PNT{100, 200});
  DoCommand(win, 799, 0);
  Click(PNT{100, 300});
  Click(PNT{100, 300});
  EXPECT_STREQ(ws->parts[1].text2, "AAA");
  EXPECT_STREQ(ws->parts[2].text2, "AAB");
  DoCommand(win, 800, 0);
  EXPECT_STREQ(ws->parts[3].text2, "AAB");
  char name[4] = "AZZ";
  NextBusName(name);
  EXPECT_STREQ(name, "BAA");
}

TEST_F(WorkspaceWindow, BussDialogTabStepsTheDirectionAndOkRenames) {
  DoCommand(win, 799, 0);
  Click(PNT{100, 100});
  Click(PNT{100, 100});
  ws->parts[0].direction = 0;
  xvt_test_script_dialog(BUSSIN_RESOURCE, XvtDlgScript().Key(K_TAB).Text(11, "QQQ").Press(1));
  EXPECT_EQ(BussInDialog(win, 0), 1);
  EXPECT_EQ(ws->parts[0].direction, 3);
  EXPECT_STREQ(ws->parts[0].text2, "QQQ");
  EXPECT_EQ(LastBusName(), "QQQ");
  EXPECT_EQ(SettingsGetInt("BUSSIN_DIRECTION", -1), 3);
}

TEST_F(WorkspaceWindow, CatalogAndPaletteTables) {
  EXPECT_EQ(CatalogCount(), 361);
  EXPECT_STREQ(PartTypeName(33), "Absolute Value");
  EXPECT_STREQ(PartTypeName(29), "Wire");
  EXPECT_STREQ(PartTypeName(295), "unknown");  // MARQUARDT has no row
  EXPECT_EQ(PaletteButtonOffset(win, 29), 166);
  EXPECT_EQ(PaletteCategorySize(21), 0);
  EXPECT_EQ(PaletteCategoryTable(21), nullptr);
  EXPECT_EQ(TypeToButtonId(318), 799);
  EXPECT_EQ(TypeToButtonId(155), 618);
  EXPECT_EQ(FunctionModeButtonId(18), 552);
}

TEST_F(WorkspaceWindow, PlacingHighlightsTheToolOfThePart) {
  xvt_test_press_tool(ws->paletteControl, PALETTE_LIST_ID, 19);
  DoCommand(win, 799, 0);
  EXPECT_EQ(toolbar_get_picture(ws->paletteControl, 799), "#1299");
  Click(PNT{100, 100});
  Click(PNT{100, 100});
  EXPECT_EQ(toolbar_get_picture(ws->paletteControl, 799), "#799");
}

TEST_F(WorkspaceWindow, RunShowsTheRunPaletteAndStopTheCategory) {
  DoCommand(win, 932, 0);
  EXPECT_EQ(ws->toolCount, 6);
  DoCommand(win, 965, 0);
  EXPECT_EQ(ws->toolCount, PaletteCategorySize(1));
}

TEST_F(WorkspaceWindow, ScrollingStepsAndStopsAtTheOrigin) {
  xvt_test_send_mouse(win, E_MOUSE_MOVE, PNT{10, 10});
  EVENT ev;
  ev.type = E_VSCROLL;
  ev.v.scroll.what = SC_LINE_UP;
  xvt_win_dispatch_event(win, &ev);
  EXPECT_EQ(ws->vScroll, 0);
  ev.v.scroll.what = SC_LINE_DOWN;
  xvt_win_dispatch_event(win, &ev);
  EXPECT_EQ(ws->vScroll, 20);
  ev.type = E_HSCROLL;
  ev.v.scroll.what = SC_PAGE_DOWN;
  xvt_win_dispatch_event(win, &ev);
  EXPECT_EQ(ws->hScroll, ws->clientWidth - 20);
}

TEST_F(WorkspaceWindow, PartsAreDrawnInTheirColoursAtTheirPlaces) {
  DoCommand(win, 799, 0);
  Click(PNT{100, 100});
  Click(PNT{100, 100});
  RedrawWorkspace(win, true, nullptr);
  XVT_IMAGE img = xvt_test_render_window(win);
  ASSERT_NE(img, nullptr);
  // The unused Buss In's body is the unused-part colour, the canvas the background.
  EXPECT_EQ(xvt_image_get_pixel(img, 100, 95) & 0xFFFFFF, UnusedPartColor & 0xFFFFFF);
  EXPECT_EQ(xvt_image_get_pixel(img, 300, 300) & 0xFFFFFF, BackgroundColor & 0xFFFFFF);
  xvt_image_destroy(img);
}

TEST_F(WorkspaceWindow, RedrawIndexNamesOnlyPartsNearTheRectangle) {
  for (int k = 0; k < 20; ++k) {
    DoCommand(win, 799, 0);
    Click(PNT{100 + 30 * (k % 5), 100 + 150 * (k / 5)});
    Click(PNT{100 + 30 * (k % 5), 100 + 150 * (k / 5)});
  }
  RedrawWorkspace(win, true, nullptr);
  EXPECT_EQ(RedrawCandidateCount(ws, RCT{90, 90, 110, 110}), 1);
  EXPECT_EQ(RedrawCandidateCount(ws, RCT{0, 0, 2000, 2000}), 20);
  EXPECT_EQ(RedrawCandidateCount(ws, RCT{5000, 5000, 5100, 5100}), 0);
}

// A car changes its bounds on every tick without a rebuild of the index: a
// redraw where it has driven to must still find it, and none where it was.
TEST_F(WorkspaceWindow, RedrawIndexFindsACarWhereItHasDriven) {
  for (int k = 0; k < 20; ++k) {
    DoCommand(win, 799, 0);
    Click(PNT{100 + 30 * (k % 5), 100 + 150 * (k / 5)});
    Click(PNT{100 + 30 * (k % 5), 100 + 150 * (k / 5)});
  }
  RedrawWorkspace(win, true, nullptr);
  const RCT home = ws->parts[0].boundsRect, away{320, 90, 350, 120};
  for (int type : {60, 66}) {
    ws->parts[0].type = type;
    ws->parts[0].boundsRect = home;
    ForgetRedrawIndex(ws);
    const int atHome = RedrawCandidateCount(ws, home), atAway = RedrawCandidateCount(ws, away);
    ws->parts[0].boundsRect = away;
    EXPECT_EQ(RedrawCandidateCount(ws, away), atAway + 1) << type;
    EXPECT_EQ(RedrawCandidateCount(ws, home), atHome - 1) << type;
  }
}

// A parts array given back and a new one of as many parts, which the
// allocator often places at the freed address: the index must describe the
// new parts, not the freed ones.
TEST(RedrawIndex, ANewPartsArrayAtTheFreedAddressIsIndexedAfresh) {
  Workspace ws{};
  const RCT first{100, 100, 120, 140}, second{400, 500, 420, 540};
  auto fill = [&](const RCT& bounds) {
    SetPartsCapacity(&ws.parts, &ws.capacity, 1);
    InitPart(ws.parts, 0);
    ws.parts[0].boundsRect = bounds;
    ws.partCount = 1;
  };
  fill(first);
  EXPECT_EQ(RedrawCandidateCount(&ws, first), 1);
  SetPartsCapacity(&ws.parts, &ws.capacity, 0);
  fill(second);
  EXPECT_EQ(RedrawCandidateCount(&ws, second), 1);
  EXPECT_EQ(RedrawCandidateCount(&ws, first), 0);
  SetPartsCapacity(&ws.parts, &ws.capacity, 0);
  ForgetRedrawIndex(&ws);
}

TEST_F(WorkspaceWindow, DescriptionsByTheTable) {
  DoCommand(win, 799, 0);
  Click(PNT{100, 100});
  Click(PNT{100, 100});
  Part& p = ws->parts[0];
  char line[STATUS_DESCRIPTION_SIZE];
  p.type = 38;  // AND Gate with its output exactly at the threshold
  p.terminalCount = 3;
  p.term[2].value = 2.0;
  p.hasValue = 1;
  ws->magnetics = 0;
  ASSERT_TRUE(BuildPartDescription(win, PNT{}, 0, line, sizeof line));
  EXPECT_STREQ(line, "0) AND Gate output = 2.0 (UNKNOWN)");
  p.type = 80;  // Timer resetting
  p.term[1].value = 5.0;
  ASSERT_TRUE(BuildPartDescription(win, PNT{}, 0, line, sizeof line));
  EXPECT_STREQ(line, "0) Timer RESETTING");
  p.type = 70;  // Scatter Chart needs a point
  EXPECT_FALSE(BuildPartDescription(win, PNT{}, 0, line, sizeof line));
  p.type = 310;  // Date To Text in use shows nothing
  EXPECT_FALSE(BuildPartDescription(win, PNT{}, 0, line, sizeof line));
  p.hasValue = 0;
  ASSERT_TRUE(BuildPartDescription(win, PNT{}, 0, line, sizeof line));
  EXPECT_STREQ(line, "0) Date To Text not in use.");
}

}  // namespace
