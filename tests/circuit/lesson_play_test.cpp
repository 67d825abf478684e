// The shipped lessons played in the real program as a learner would: each is
// opened from the Lessons menu of a workspace window, the parts of every step
// are placed by command and click at the lesson's own positions, wires are
// drawn from terminal to terminal, and Next accepts the step; a wrong
// placement first is refused with the lesson's message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "circuit/circuit_records.h"
#include "circuit/folders.h"
#include "circuit/integrated_circuit.h"
#include "circuit/lessons.h"
#include "core/app_window_fixture.h"
#include "core/catalog.h"
#include "core/part.h"
#include "core/parts_array.h"
#include "core/run_control.h"
#include "core/workspace_commands.h"
#include "core/workspace_palette.h"
#include "lesson_data.h"
#include "toolkit/dlg_test.h"
#include "toolkit/window_owner.h"
#include "toolkit/xvt_res.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWire = 29;
constexpr int kConstant = 22;
constexpr int kDigitalMeter = 24;
constexpr int kDeleteCommand = 214;
constexpr int kDataLogger = 69;
constexpr int kSwitch = 49;
constexpr char kSquareIc[] = "Square.cct";

std::vector<std::string> ShippedLessons() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(vxtest::SourceDir() / "data" / "Lessons"))
    if (e.path().extension() == ".cct") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class LessonPlay : public vxtest::AppWindowTest {
 protected:
  explicit LessonPlay(std::vector<std::pair<std::string, std::string>> settings = {})
      : AppWindowTest(std::move(settings)) {}

  // Copies the shipped lessons into the Lessons folder and builds the menu
  // as a new window does; the command of the lesson's item.
  int32_t LessonItem(const std::string& file) {
    const fs::path folder = FolderPath(FOLDER_LESSONS);
    fs::create_directories(folder);
    // The integrated circuits the lessons use.
    const fs::path circuits = FolderPath(FOLDER_CIRCUITS);
    fs::create_directories(circuits);
    fs::copy_file(vxtest::SourceDir() / "data" / "Circuits" / kSquareIc, circuits / kSquareIc,
                  fs::copy_options::overwrite_existing);
    for (const std::string& name : ShippedLessons())
      fs::copy_file(vxtest::SourceDir() / "data" / "Lessons" / name, folder / name,
                    fs::copy_options::overwrite_existing);
    LessonsMenu(win);
    const MENU_TREE tree = xvt_menu_get_tree(win);
    const MENU_ITEM* menu = XvtMenuFind(tree, LESSONS_MENU_TAG);
    if (!menu) return 0;
    for (const MENU_ITEM& item : menu->child)
      if (item.text == fs::path(file).stem().string()) return item.tag;
    return 0;
  }

  void Click(PNT p) {
    xvt_test_send_mouse(win, E_MOUSE_MOVE, p);
    xvt_test_send_mouse(win, E_MOUSE_DOWN, p);
    xvt_test_send_mouse(win, E_MOUSE_UP, p);
  }
  // The tool of the type, then clicks that drop the part with its point 0 at
  // p. The settings that a new part asks for are taken as offered; a Data
  // Logger gets a file name, an Integrated Circuit the file of ref.
  void PlaceByTool(int type, PNT p, const Part* ref = nullptr) {
    const ToolTableRow* tool = FindToolRow(static_cast<int>(PartClassOf(type).button));
    if (type == kDataLogger) {
      xvt_test_script_next_dialog(XvtDlgScript().Text(20, "learner.txt").Press(1));
    } else if (type == INTEGCKT_TYPE) {
      FindIntegratedCircuits();
      const auto& list = IntegratedCircuitList();
      const auto at = std::find(list.begin(), list.end(), ref ? ref->name : kSquareIc);
      ASSERT_NE(at, list.end());
      xvt_test_script_dialog(IC_DIALOG_RESOURCE,
                             XvtDlgScript().Choose(5, static_cast<int32_t>(at - list.begin())).Press(1));
    } else if (tool && tool->kind == ToolKind::Dialog) {
      xvt_test_script_next_dialog(XvtDlgScript().Key(K_ENTER));  // the settings as offered
    }
    DoCommand(win, static_cast<int>(PartClassOf(type).button), 0);
    ASSERT_EQ(ws->mouseMode, MOUSE_PLACING);
    Click(PNT{p.v + 1, p.h + 1});
    Click(p);
    ASSERT_EQ(ws->mouseMode, MOUSE_IDLE);
  }
  // A wire drawn with the mouse: a click on a terminal starts it, the next
  // click ends it.
  void DrawWire(PNT from, PNT to) {
    Click(from);
    ASSERT_EQ(ws->parts[ws->partCount - 1].type, kWire);
    Click(to);
  }
  PNT WindowPoint(int x, int y) const { return PNT{y - ws->vScroll, x - ws->hScroll}; }

  WINDOW LessonWindow() const { return ws->lesson.instructionWindow; }
  void PressNext() { ASSERT_TRUE(xvt_test_dialog_step(LessonWindow(), XvtDlgAction{XvtDlgAction::PRESS, LESSON_NEXT, 0, 0, {}})); }
  std::string Text() const { return xvt_tx_get_text(LessonExtrasOf(ws).text); }
  // Lets the build animation of a step run to its end; the timer events it
  // took.
  int FinishAnimation() {
    int rounds = 0;
    for (; rounds < 2000 && ws->buildAnimationActive; ++rounds) xvt_test_fire_window_timers(win);
    EXPECT_FALSE(ws->buildAnimationActive);
    return rounds;
  }

  // Every wire of the circuit links an output to an input, and every linked
  // input holds its driver's value.
  void ExpectInputsRead() {
    int linked = 0, wires = 0;
    for (int i = 0; i < ws->partCount; ++i) {
      const Part& p = ws->parts[i];
      if (p.type == kWire) {
        ++wires;
        continue;
      }
      for (int t = 0; t < p.terminalCount; ++t) {
        if (!p.term[t].isInput || !p.term[t].driven) continue;
        ++linked;
        const Part& d = ws->parts[p.term[t].driverPart];
        EXPECT_TRUE(d.hasValue);
        // A Data Logger takes its data values only when it writes a line.
        if (p.type == kDataLogger && t < p.terminalCount - 3) continue;
        EXPECT_EQ(p.term[t].value, d.term[p.term[t].driverPin].value) << i << " pin " << t;
      }
    }
    EXPECT_EQ(linked, wires);
  }

  // The reference parts of step s (1-based, playback form).
  std::vector<Part> StepParts(int s) const {
    const LessonState& L = ws->lesson;
    const int start = L.steps[s - 1].partMark;
    const int end = s < L.stepCount ? L.steps[s].partMark : L.referenceCount;
    return std::vector<Part>(L.referenceParts + start, L.referenceParts + end);
  }

  // Places the parts of a step as asked.
  void PlaceStep(const std::vector<Part>& refs) {
    for (const Part& r : refs) {
      SCOPED_TRACE(r.type);
      if (r.type == kWire) {
        // From the output to the input; where a wire already leaves that
        // output, a click there would take its end, so from the input.
        const int last = r.pointCount - 1;
        const PNT out = WindowPoint(r.x[last], r.y[last]), in = WindowPoint(r.x[0], r.y[0]);
        bool taken = false;
        for (int i = 0; i < ws->partCount; ++i) {
          const Part& w = ws->parts[i];
          if (w.type == kWire && w.pointCount > 0 &&
              ((w.x[0] == r.x[last] && w.y[0] == r.y[last]) ||
               (w.x[w.pointCount - 1] == r.x[last] && w.y[w.pointCount - 1] == r.y[last])))
            taken = true;
        }
        if (taken) DrawWire(in, out);
        else DrawWire(out, in);
      } else {
        PlaceByTool(r.type, WindowPoint(r.x[0], r.y[0]), &r);
      }
    }
  }

  // A wrong attempt at a step: a wire that ends beside its input, or a part
  // of another type; Next answered "I'll do it." must keep the step. The
  // attempt is then deleted as a learner would.
  void TryWrong(const std::vector<Part>& refs, char action) {
    const int before = ws->partCount;
    const int step = ws->lesson.currentStep;
    std::string expected;
    const bool required = action == 'R' || action == 'r';
    if (refs.front().type == kWire) {
      const Part& r = refs.front();
      const int last = r.pointCount - 1;
      DrawWire(WindowPoint(r.x[last], r.y[last]), WindowPoint(r.x[0] + 30, r.y[0] + 60));
    } else {
      const int other = refs.front().type == kDigitalMeter ? kConstant : kDigitalMeter;
      PlaceByTool(other, WindowPoint(refs.front().x[0], refs.front().y[0]));
    }
    // A step of several parts is missing some; a lone wrong wire is
    // explained as a wire.
    const bool one = refs.size() == 1;
    if (one && refs.front().type == kWire) {
      expected = required ? "You placed a wire but it is not connected correctly."
                          : "You placed a wire but it is not connected correctly. You can connect it yourself or "
                            "let Vorlanix do it.";
    } else {
      expected = required ? (one ? "You have not placed the requested part. You must try again."
                                 : "You have not placed the requested parts. You must try again.")
                          : (one ? "You have not placed the requested part. You can try again yourself or let "
                                   "Vorlanix do it."
                                 : "You have not placed the requested parts. You can try again yourself or let "
                                   "Vorlanix do it.");
    }
    ASSERT_EQ(ws->partCount, before + 1);
    const size_t shown = xvt_test_dialogs().size();
    xvt_test_script_next_dialog(XvtDlgScript().Press(1));  // "I'll do it."
    PressNext();
    ASSERT_EQ(xvt_test_dialogs().size(), shown + 1);
    const XvtCtlSnapshot* text = xvt_test_dialogs().back().Find(3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, expected);
    EXPECT_EQ(ws->lesson.currentStep, step);
    EXPECT_EQ(ws->partCount, before + 1);
    // Select the wrong part and delete it.
    Part& wrong = ws->parts[before];
    const PNT at = wrong.type == kWire ? WindowPoint((wrong.x[0] + wrong.x[1]) / 2, (wrong.y[0] + wrong.y[1]) / 2)
                                       : WindowPoint(wrong.x[0], wrong.y[0]);
    Click(at);
    ASSERT_TRUE(xvt_test_choose_menu(win, kDeleteCommand));
    ASSERT_EQ(ws->partCount, before);
  }

  // The palette page chosen in the page list, as a learner chooses it.
  void ChoosePage(int page) {
    ASSERT_TRUE(xvt_test_press_tool(ws->paletteControl, PALETTE_LIST_ID, page));
    ASSERT_EQ(ws->paletteCategory, page);
  }

  // The script of an Answer: what it types or chooses, then its button
  // (Enter as OK unless it presses one of its own).
  static XvtDlgScript AnswerScript(const lesson_data::Do& d) {
    using lesson_data::How;
    XvtDlgScript script;
    switch (d.how) {
      case How::Type:
        script.Text(d.id, d.text);
        break;
      case How::ChooseCircuit: {
        FindIntegratedCircuits();
        const auto& list = IntegratedCircuitList();
        int32_t at = -1;
        for (size_t k = 0; k < list.size(); ++k)
          if (IntegratedCircuitListName(list[k]) == d.text) at = static_cast<int32_t>(k);
        EXPECT_GE(at, 0) << d.text << " is not offered";
        script.Choose(d.id, at);
        break;
      }
      case How::Press:
        return script.Press(d.id);
      case How::Ok:
        break;
    }
    return script.Key(K_ENTER);
  }

  // Does one thing a step's text asks for. answer is the Answer that the
  // text gives next, if any: the settings this action opens are answered so,
  // and an action that opens settings the text does not answer fails.
  void Perform(const lesson_data::Do& d, const lesson_data::Do* answer) {
    using lesson_data::Act;
    SCOPED_TRACE(d.says);
    const Part* refs = ws->lesson.referenceParts;
    const size_t dialogs = xvt_test_dialogs().size(), pickers = xvt_test_pickers().size();
    const size_t windows = xvt_test_windows().size();
    if (answer) xvt_test_script_next_dialog(AnswerScript(*answer));
    switch (d.act) {
      case Act::Page:
        ChoosePage(d.id);
        break;
      case Act::Place:
      case Act::Press: {
        ASSERT_LT(d.id, ws->lesson.referenceCount);
        const int tool = static_cast<int>(PartClassOf(refs[d.id].type).button);
        ASSERT_TRUE(xvt_test_press_tool(ws->paletteControl, tool))
            << PartTypeName(refs[d.id].type) << ": its button is not on the palette shown";
        ASSERT_EQ(ws->mouseMode, MOUSE_PLACING);
        if (d.act == Act::Place) Drop(refs[d.id]);
        break;
      }
      case Act::Drop:
        ASSERT_EQ(ws->mouseMode, MOUSE_PLACING);
        Drop(refs[d.id]);
        break;
      case Act::Wire: {
        const Part& r = refs[d.id];
        ASSERT_EQ(r.type, kWire);
        const int last = r.pointCount - 1;
        const bool held = ws->mouseMode == MOUSE_PLACING && ws->heldPart >= 0 && ws->parts[ws->heldPart].type == kWire;
        const int before = ws->partCount;
        Click(WindowPoint(r.x[last], r.y[last]));
        if (!held) {
          ASSERT_EQ(ws->partCount, before + 1) << "the click on the output started no wire (it took the end of one "
                                                  "that is there)";
          ASSERT_EQ(ws->parts[ws->partCount - 1].type, kWire);
          ASSERT_EQ(ws->mouseMode, MOUSE_PLACING);
        }
        Click(WindowPoint(r.x[0], r.y[0]));
        ASSERT_NE(ws->mouseMode, MOUSE_PLACING) << "the click on the input did not end the wire";
        break;
      }
      case Act::Tool:
        ASSERT_TRUE(xvt_test_press_tool(ws->paletteControl, d.id)) << "the tool is not on the palette";
        if (d.id == CMD_RUN) {
          EXPECT_TRUE(ws->running);
        }
        if (d.id == CMD_STOP) {
          EXPECT_FALSE(ws->running);
        }
        break;
      case Act::Menu:
        EXPECT_TRUE(xvt_menu_is_item_enabled(win, d.id)) << "greyed";
        ASSERT_TRUE(xvt_test_choose_menu(win, d.id));
        EXPECT_TRUE(xvt_test_dialogs().size() > dialogs || xvt_test_pickers().size() > pickers ||
                    xvt_test_windows().size() > windows)
            << "the menu item opened nothing";
        break;
      case Act::DoubleClick: {
        int at = -1;
        for (int i = ws->partCount - 1; i >= 0; --i)
          if (ws->parts[i].type == d.id) at = i;
        ASSERT_GE(at, 0);
        const RCT& b = ws->parts[at].bodyRect;
        const PNT p{static_cast<short>((b.top + b.bottom) / 2), static_cast<short>((b.left + b.right) / 2)};
        xvt_test_send_mouse(win, E_MOUSE_MOVE, p);
        xvt_test_send_mouse(win, E_MOUSE_DBL, p);
        xvt_test_send_mouse(win, E_MOUSE_UP, p);
        EXPECT_GT(xvt_test_dialogs().size(), dialogs) << "the double-click opened no dialog";
        break;
      }
      case Act::Close:
        PressNext();
        EXPECT_EQ(LessonWindow(), nullptr);
        EXPECT_EQ(ws->lesson.stepCount, 0);
        break;
      case Act::SwitchOn:
      case Act::SwitchOff: {
        ASSERT_LT(d.id, ws->partCount);
        ASSERT_EQ(ws->parts[d.id].type, kSwitch);
        DragKnob(d.id, d.act == Act::SwitchOn);
        EXPECT_EQ(ws->parts[d.id].shorts[0], d.act == Act::SwitchOn ? 1 : 0);
        break;
      }
      case Act::Answer:
        ADD_FAILURE() << "settings answered that nothing opened";
        break;
    }
    EXPECT_EQ(xvt_test_pending_dialog_scripts(), 0) << "the settings the text answers did not open";
    if (answer) {
      ASSERT_GT(xvt_test_dialogs().size(), dialogs);
      const XvtDlgSnapshot& shown = xvt_test_dialogs()[dialogs];
      EXPECT_TRUE(shown.scripted);
      EXPECT_EQ(shown.refused_steps, 0) << shown.title;
      EXPECT_FALSE(shown.auto_closed) << shown.title << " stayed open after the text's answer";
      if (answer->how == lesson_data::How::Press) {
        EXPECT_GT(xvt_test_windows().size(), windows) << "the button opened no window";
      }
    } else if (d.act != Act::DoubleClick && d.act != Act::Menu) {
      EXPECT_EQ(xvt_test_dialogs().size(), dialogs)
          << "settings opened that the text does not mention: " << xvt_test_dialogs().back().title;
    }
  }
  // The knob of Switch sw dragged across to the right (on) or the left.
  void DragKnob(int sw, bool on) {
    const Part& p = ws->parts[sw];
    const int x = p.x[0] - ws->hScroll, y = p.y[0] - ws->vScroll;
    const int side = on ? 1 : -1;
    const PNT from{static_cast<short>(y), static_cast<short>(x - 8 * side)};
    const PNT to{static_cast<short>(y), static_cast<short>(x + 8 * side)};
    xvt_test_send_mouse(win, E_MOUSE_MOVE, from);
    xvt_test_send_mouse(win, E_MOUSE_DOWN, from);
    xvt_test_send_mouse(win, E_MOUSE_MOVE, to);
    xvt_test_send_mouse(win, E_MOUSE_UP, to);
    xvt_test_fire_window_timers(win, 2);
  }
  // The click that places the held part with its point 0 where the lesson's
  // part r has it.
  void Drop(const Part& r) {
    const PNT p = WindowPoint(r.x[0], r.y[0]);
    Click(PNT{static_cast<short>(p.v + 1), static_cast<short>(p.h + 1)});
    Click(p);
    ASSERT_EQ(ws->mouseMode, MOUSE_IDLE);
  }

  // Does what the step's text asks, in its order: the words of each action
  // come in the text after those of the one before.
  void PerformStep(const std::string& instruction, const std::vector<lesson_data::Do>& does) {
    using lesson_data::Act;
    size_t at = 0;
    for (size_t next = 0; next < does.size(); ++next) {
      const lesson_data::Do& d = does[next];
      if (d.act == Act::Answer) continue;  // done with the action before it
      const size_t found = instruction.find(d.says, at);
      EXPECT_NE(found, std::string::npos) << "\"" << d.says << "\" is not in the text after what came before";
      if (found != std::string::npos) at = found;
      const lesson_data::Do* answer =
          next + 1 < does.size() && does[next + 1].act == Act::Answer ? &does[next + 1] : nullptr;
      // Settings open on a button or a double-click, never after the click
      // that places a part.
      const bool opens = d.act == Act::Press || d.act == Act::Tool || d.act == Act::Menu || d.act == Act::DoubleClick;
      if (answer && !opens) {
        ADD_FAILURE() << "the text answers settings after \"" << d.says << "\", which opens none";
        answer = nullptr;
      }
      if (answer) {
        const size_t said = instruction.find(answer->says, at);
        EXPECT_NE(said, std::string::npos) << "\"" << answer->says << "\" is not in the text after \"" << d.says << "\"";
        if (said != std::string::npos) at = said;
      }
      Perform(d, answer);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }

  void PlayEveryShippedLesson();
};

// With part placement animated, the parts of each step move in from where
// the learner put them.
class LessonPlayAnimated : public LessonPlay {
 protected:
  LessonPlayAnimated() : LessonPlay({{"INSTRUCTION_ANIMATION", "1"}}) {}
};

TEST_F(LessonPlay, EveryShippedLessonPlaysToItsEnd) { PlayEveryShippedLesson(); }

TEST_F(LessonPlayAnimated, EveryShippedLessonPlaysToItsEnd) {
  PlayEveryShippedLesson();
}

void LessonPlay::PlayEveryShippedLesson() {
  const std::vector<std::string> lessons = ShippedLessons();
  ASSERT_GE(lessons.size(), 2u);
  const std::vector<lesson_data::LessonSpec> specs = lesson_data::Lessons();
  for (const std::string& file : lessons) {
    SCOPED_TRACE(file);
    const auto spec = std::find_if(specs.begin(), specs.end(),
                                   [&](const lesson_data::LessonSpec& l) { return file == l.file; });
    ASSERT_NE(spec, specs.end());
    const int32_t item = LessonItem(file);
    ASSERT_NE(item, 0);
    // Each lesson is chosen while the circuit on the workspace is being
    // built to run afterwards, as the demo is on the first start.
    if (ws->partCount == 0) Place(kConstant, 100, 100);
    StartBuildAnimation(win, 0, 1);
    ASSERT_TRUE(ws->buildAnimationActive);
    // The circuit the last lesson left, changed in its settings, is not kept.
    if (ws->modified) xvt_test_push_ask_button("Discard");
    ASSERT_TRUE(xvt_test_choose_menu(win, item));
    EXPECT_EQ(xvt_test_pending_ask_answers(), 0);
    ASSERT_NE(LessonWindow(), nullptr);
    EXPECT_EQ(xvt_vobj_get_owner(LessonWindow()), win) << "the instruction window is not kept above its workspace";
    ASSERT_EQ(spec->steps.size(), static_cast<size_t>(ws->lesson.stepCount));
    const int steps = ws->lesson.stepCount;
    ASSERT_GE(steps, 2);
    EXPECT_EQ(ws->lesson.currentStep, 1);
    EXPECT_EQ(ws->partCount, ws->lesson.steps[0].partMark);
    std::string shown = ws->lesson.steps[0].instruction;
    EXPECT_EQ(Text(), shown);
    for (int s = 1; s < steps; ++s) {
      SCOPED_TRACE(s);
      const std::vector<Part> refs = StepParts(s);
      const char action = ws->lesson.steps[s - 1].action;
      const int command = ws->lesson.steps[s - 1].command;
      const lesson_data::StepSpec& text = spec->steps[static_cast<size_t>(s - 1)];
      if (!refs.empty()) {
        EXPECT_FALSE(ws->running) << "the palette shows only the run tools";
        EXPECT_GE(PaletteListSelection(win), 0) << "no page list";
      }
      if (!refs.empty() && action != 'N' && action != 'n') TryWrong(refs, action);
      if (HasFatalFailure()) return;
      const int placedBefore = ws->partCount;
      PerformStep(ws->lesson.steps[s - 1].instruction, text.does);
      if (HasFatalFailure()) return;
      // Every part of the step is asked for by its text.
      EXPECT_EQ(ws->partCount - placedBefore, static_cast<int>(refs.size()));
      std::vector<int> asked;
      for (const lesson_data::Do& d : text.does)
        if (d.act == lesson_data::Act::Place || d.act == lesson_data::Act::Drop || d.act == lesson_data::Act::Wire)
          asked.push_back(d.id);
      std::vector<int> parts(refs.size());
      for (size_t k = 0; k < refs.size(); ++k) parts[k] = ws->lesson.steps[s - 1].partMark + static_cast<int>(k);
      EXPECT_EQ(asked, parts) << "the text asks for other parts than the step's";
      const size_t dialogs = xvt_test_dialogs().size();
      PressNext();
      EXPECT_EQ(xvt_test_dialogs().size(), dialogs)
          << "the step was not accepted at once: " << xvt_test_dialogs().back().title << " "
          << (xvt_test_dialogs().back().Find(3) ? xvt_test_dialogs().back().Find(3)->text : "") << " / "
          << xvt_test_dialogs()[dialogs].title << " rid " << xvt_test_dialogs()[dialogs].rid;
      ASSERT_EQ(ws->lesson.currentStep, s + 1);
      // Each placed part is the start of a move of every reference part of
      // its type (at most 10).
      int pairs = 0;
      for (const Part& a : refs)
        for (const Part& b : refs) pairs += a.type == b.type ? 1 : 0;
      EXPECT_EQ(LessonExtrasOf(ws).moveCount, std::min(pairs, 10));
      // The reference parts of the step replaced what was placed (a wire
      // drawn from its input is kept the way it was drawn).
      ASSERT_EQ(ws->partCount, ws->lesson.steps[s].partMark);
      for (size_t k = 0; k < refs.size(); ++k) {
        const Part& p = ws->parts[ws->partCount - static_cast<int>(refs.size()) + static_cast<int>(k)];
        EXPECT_EQ(p.type, refs[k].type);
        const int last = refs[k].pointCount - 1;
        const bool reversed = p.type == kWire && p.x[0] == refs[k].x[last] && p.y[0] == refs[k].y[last];
        EXPECT_EQ(p.x[0], refs[k].x[reversed ? last : 0]);
        EXPECT_EQ(p.y[0], refs[k].y[reversed ? last : 0]);
      }
      const int rounds = FinishAnimation();
      if (LessonExtrasOf(ws).animate && !refs.empty()) {
        EXPECT_GT(rounds, 1);
      } else {
        EXPECT_EQ(rounds, 1);
      }
      shown += "\n\n";
      shown += ws->lesson.steps[s].instruction;
      EXPECT_EQ(Text(), shown);
      if (command == LESSON_RUN_COMMAND) {
        // The circuit runs and every linked input reads its driver.
        EXPECT_TRUE(ws->running);
        xvt_test_fire_window_timers(win, 3);
        ExpectInputsRead();
      }
      if (s + 1 == steps) {
        char title[32] = "";
        xvt_vobj_get_title(xvt_win_get_ctl(LessonWindow(), LESSON_NEXT), title, sizeof title);
        EXPECT_STREQ(title, "Close");
      }
    }
    ExpectInputsRead();
    PerformStep(ws->lesson.steps[steps - 1].instruction, spec->steps.back().does);
    if (HasFatalFailure()) return;
    // Close, where the text does not ask for it.
    if (LessonWindow()) PressNext();
    EXPECT_EQ(LessonWindow(), nullptr);
    EXPECT_EQ(ws->lesson.stepCount, 0);
    DoCommand(win, CMD_STOP, 0);
  }
}

// Letting the program do an optional step, then reviewing with Previous:
// the review shows the earlier state and Next goes on without a check.
TEST_F(LessonPlay, LetTheProgramDoAStepThenReviewIt) {
  const int32_t item = LessonItem("Integrated Circuit Pins.cct");
  ASSERT_NE(item, 0);
  ASSERT_TRUE(xvt_test_choose_menu(win, item));
  ASSERT_NE(LessonWindow(), nullptr);
  ASSERT_EQ(ws->lesson.steps[0].action, 'O');
  // Nothing placed: the message names the part, and the program places it.
  const size_t shown = xvt_test_dialogs().size();
  xvt_test_script_next_dialog(XvtDlgScript().Press(2));
  PressNext();
  ASSERT_EQ(xvt_test_dialogs().size(), shown + 1);
  const XvtDlgSnapshot& message = xvt_test_dialogs().back();
  EXPECT_EQ(message.Find(3)->text,
            "You have not placed an IC Input Terminal as instructed. You can do it yourself or let Vorlanix do it.");
  EXPECT_EQ(message.Find(1)->text, "I'll do it.");
  EXPECT_EQ(message.Find(2)->text, "Let Vorlanix do it.");
  ASSERT_EQ(ws->lesson.currentStep, 2);
  ASSERT_EQ(ws->partCount, 1);
  EXPECT_EQ(ws->parts[0].type, 45);
  FinishAnimation();
  EXPECT_EQ(LessonStatusText(LessonWindow()), "50% done");

  // Step 2 done by the learner, then back to step 2 with Previous.
  PlaceStep(StepParts(2));
  PressNext();
  ASSERT_EQ(ws->lesson.currentStep, 3);
  FinishAnimation();
  ASSERT_EQ(ws->partCount, 2);
  const std::string atStep3 = Text();
  ASSERT_TRUE(xvt_test_dialog_step(LessonWindow(), XvtDlgAction{XvtDlgAction::PRESS, LESSON_PREVIOUS, 0, 0, {}}));
  EXPECT_EQ(ws->lesson.currentStep, 2);
  EXPECT_EQ(LessonStatusText(LessonWindow()), "Reviewing step 2 of 4");
  FinishAnimation();
  EXPECT_EQ(LessonStatusText(LessonWindow()), "Reviewing 50% done");
  EXPECT_EQ(ws->partCount, 1);
  EXPECT_EQ(Text(), std::string(ws->lesson.steps[0].instruction) + "\n\n" + ws->lesson.steps[1].instruction);
  // Reviewing: Next takes no check although nothing was placed.
  const size_t before = xvt_test_dialogs().size();
  PressNext();
  EXPECT_EQ(xvt_test_dialogs().size(), before);
  EXPECT_EQ(ws->lesson.currentStep, 3);
  FinishAnimation();
  EXPECT_EQ(ws->partCount, 2);
  EXPECT_EQ(Text(), atStep3);
  xvt_test_close(LessonWindow());
  EXPECT_EQ(LessonWindow(), nullptr);
  EXPECT_EQ(ws->lesson.stepCount, 0);
  EXPECT_EQ(ws->partCount, 2);  // the workspace keeps an ordinary circuit
}

// The First Circuit lesson with the program doing the optional steps: the
// circuit it starts counts its time forward from 0 on the learner's clock
// settings, and the last step leaves the window wholly stopped (run tools,
// palette, part menus, status line and clock agree).
TEST_F(LessonPlay, FirstCircuitDoneByTheProgramRunsForwardAndEndsStopped) {
  const int32_t timeStep = ws->timeStep, period = ws->timerPeriod, repeat = ws->ticksPerTimerEvent;
  const int32_t item = LessonItem("First Circuit.cct");
  ASSERT_NE(item, 0);
  ASSERT_TRUE(xvt_test_choose_menu(win, item));
  const int steps = ws->lesson.stepCount;
  ASSERT_EQ(steps, 5);
  EXPECT_EQ(ws->timeStep, timeStep);
  EXPECT_EQ(ws->timerPeriod, period);
  EXPECT_EQ(ws->ticksPerTimerEvent, repeat);
  xvt_test_set_clock(5000);
  for (int s = 1; s < steps; ++s) {
    SCOPED_TRACE(s);
    const char action = ws->lesson.steps[s - 1].action;
    if (action == 'R') PlaceStep(StepParts(s));
    else if (action != 'N') xvt_test_script_next_dialog(XvtDlgScript().Press(2));  // "Let Vorlanix do it."
    PressNext();
    ASSERT_EQ(ws->lesson.currentStep, s + 1);
    FinishAnimation();
    if (!ws->running) continue;
    // The clock runs forward from 0.
    double before = ws->simTime;
    EXPECT_GE(before, 0.0);
    for (int k = 0; k < 5; ++k) {
      xvt_test_advance_clock(20);
      xvt_test_fire_timer(ws->clockTimer);
      EXPECT_GT(ws->simTime, before) << k;
      before = ws->simTime;
    }
    EXPECT_GT(ws->simTime, 0.0);
  }
  xvt_test_release_clock();
  EXPECT_EQ(xvt_test_pending_dialog_scripts(), 0);
  // The last step is shown: the circuit stopped as Stop stops it.
  EXPECT_FALSE(ws->running);
  EXPECT_EQ(ws->clockTimer, 0);
  EXPECT_TRUE(toolbar_is_pressed(ws->paletteControl, CMD_STOP));
  EXPECT_FALSE(toolbar_is_pressed(ws->paletteControl, CMD_RUN));
  EXPECT_GT(ws->toolCount, 6) << "the palette stays the run palette";
  for (int menu : {400, 500, 700})
    EXPECT_TRUE(xvt_menu_is_item_enabled(win, menu)) << menu;
  const int fields = statbar_field_count(ws->statusBar);
  for (int f = 0; f < fields; ++f) EXPECT_NE(statbar_get_field(ws->statusBar, f), "Running") << f;
  PressNext();  // Close
  EXPECT_EQ(LessonWindow(), nullptr);
}

// The logging lesson done by the program step by step: the circuit it
// starts writes nothing until the learner turns the Switch on, and then one
// line of the Constant's value for each time it is turned on.
TEST_F(LessonPlay, TheLoggingLessonWritesALineEachTimeTheSwitchTurnsOn) {
  const int32_t item = LessonItem("Logging To A File.cct");
  ASSERT_NE(item, 0);
  ASSERT_TRUE(xvt_test_choose_menu(win, item));
  const int steps = ws->lesson.stepCount;
  for (int s = 1; s < steps; ++s) {
    const char action = ws->lesson.steps[s - 1].action;
    if (action == 'R') PlaceStep(StepParts(s));
    else if (action != 'N') xvt_test_script_next_dialog(XvtDlgScript().Press(2));  // "Let Vorlanix do it."
    PressNext();
    ASSERT_EQ(ws->lesson.currentStep, s + 1);
    FinishAnimation();
  }
  ASSERT_TRUE(ws->running);
  xvt_test_fire_window_timers(win, 3);
  const fs::path log = fs::current_path() / "Lesson Log.txt";
  auto lines = [&] {
    std::ifstream in(log);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  };
  EXPECT_TRUE(lines().empty());
  int sw = -1;
  for (int i = 0; i < ws->partCount; ++i)
    if (ws->parts[i].type == kSwitch) sw = i;
  ASSERT_GE(sw, 0);
  // The knob dragged from one side of the switch to the other: on, off, on.
  for (const bool on : {true, false, true}) {
    DragKnob(sw, on);
    EXPECT_EQ(ws->parts[sw].shorts[0], on ? 1 : 0);
  }
  EXPECT_EQ(lines(), (std::vector<std::string>{"21.5", "21.5"}));
  PressNext();  // Close
  DoCommand(win, CMD_STOP, 0);
}

// The pins lesson done by the program step by step; its circuit, saved into
// the Circuits folder after the lesson, is offered as an integrated circuit
// with one input and one output pin.
TEST_F(LessonPlay, ThePinsLessonMakesAnIntegratedCircuit) {
  const int32_t item = LessonItem("Integrated Circuit Pins.cct");
  ASSERT_NE(item, 0);
  ASSERT_TRUE(xvt_test_choose_menu(win, item));
  const int steps = ws->lesson.stepCount;
  for (int s = 1; s < steps; ++s) {
    xvt_test_script_next_dialog(XvtDlgScript().Press(2));  // "Let Vorlanix do it."
    PressNext();
    ASSERT_EQ(ws->lesson.currentStep, s + 1);
    FinishAnimation();
  }
  EXPECT_EQ(xvt_test_pending_dialog_scripts(), 0);
  PressNext();  // Close
  ASSERT_EQ(LessonWindow(), nullptr);
  const fs::path saved = FolderPath(FOLDER_CIRCUITS) / "pins.cct";
  fs::create_directories(saved.parent_path());  // the start-up folder is the first test's
  xvt_test_push_file_answer(FL_OK, saved.string());
  xvt_test_send_command(win, 114);  // Save As
  ASSERT_TRUE(fs::exists(saved)) << xvt_test_last_message(XVT_MSG_ERROR);
  FindIntegratedCircuits();
  const auto& list = IntegratedCircuitList();
  EXPECT_NE(std::find(list.begin(), list.end(), "pins.cct"), list.end());
  Part ic{};
  InitPart(&ic, 0);
  ASSERT_TRUE(LoadIntegratedCircuitRecord(&ic, "pins.cct", IC_NORMAL));
  EXPECT_EQ(IntegratedCircuitInputPins(ic), 1);
  EXPECT_EQ(IntegratedCircuitOutputPins(ic), 1);
  // The interior passes its input through.
  MapIntegratedCircuitPins(&ic, 0);
  EXPECT_EQ(ic.interior[ic.innerPin[1]].term[0].driverPart, ic.innerPin[0]);
  FreePartResources(&ic, 0);
}

}  // namespace
namespace {

// The palette pages a lesson step can turn to: each is shown, and drawing
// its tools opens no window (two tools' parts ask in a dialog when made).
TEST_F(LessonPlay, EveryPalettePageOfTheLessonsShowsWithoutAWindow) {
  for (int command : {916, 915, 953, 976, 9, 10, 11, 12, 1065, 1066, 1067, 1080, 950}) {
    SCOPED_TRACE(command);
    const size_t dialogs = xvt_test_dialogs().size();
    DoCommand(win, command, 0);
    EXPECT_EQ(ws->paletteCategory, CategoryOfCommand(command));
    EXPECT_EQ(xvt_test_dialogs().size(), dialogs);
  }
}

}  // namespace
