/*
 * Drives lessons: a Lessons menu built from the lesson folder tree maps command ids to lesson
 * files, and a chosen lesson is read into the workspace and walked in an instruction window. That
 * window's handler keeps the Workspace's LessonState in step with a text control that gains one
 * instruction per step, while the text control, the recorded learner moves and the animation flag
 * live in a table keyed by workspace. Next checks the learner's work, runs the step's command and
 * calls LessonShowStep, which swaps the learner's parts for the step's reference parts and starts
 * the build animation. The end of that animation comes back through LessonAnimationEnded as an
 * E_USER event that appends the next instruction, and Previous trims the text and shows the
 * earlier step again.
 */
#include "circuit/lessons.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "circuit/circuit_hooks.h"
#include "circuit/circuit_reader.h"
#include "circuit/circuit_records.h"
#include "circuit/circuit_scan.h"
#include "circuit/folders.h"
#include "circuit/lesson_check.h"
#include "core/connectivity.h"
#include "core/parts_array.h"
#include "core/run_control.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/workspace_commands.h"
#include "core/workspace_palette.h"
#include "core/workspace_window.h"
#include "support/settings.h"
#include "toolkit/window_owner.h"
#include "toolkit/xvt.h"

namespace fs = std::filesystem;

namespace {

// Filled by BuildLessonTree while LessonsMenu runs; each entry pairs a path relative to the
// Lessons folder with the menu id given to it.
std::vector<LessonEntry> g_lessons;
// Until a menu has been built, OpenLesson treats every id as no lesson.
bool g_menuBuilt = false;

// One LessonExtras per workspace. The static initializer runs once, registering a release hook so
// that a workspace's extras are dropped when its record is released.
std::unordered_map<const Workspace*, std::unique_ptr<LessonExtras>>& ExtrasTable() {
  static std::unordered_map<const Workspace*, std::unique_ptr<LessonExtras>> table;
  static const bool forgets = [] {
    WorkspaceRecordOnRelease([](Workspace* ws) { LessonExtrasForget(ws); });
    return true;
  }();
  (void)forgets;
  return table;
}

// The instruction window carries its Workspace as object data, passed to xvt_win_create in
// ShowInstructions; a null window gives null.
Workspace* LessonWorkspace(WINDOW lessonWin) {
  return lessonWin ? static_cast<Workspace*>(xvt_vobj_get_data(lessonWin)) : nullptr;
}

// Removing every '~' and '&' lets "~Lessons" or "&Lessons" match the plain name.
std::string StripTilde(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '~' && c != '&') out.push_back(c);
  return out;
}

// The submenu of a folder; false when it holds neither folders nor lessons.
// Linked files and folders are left out: a lesson opens only beneath the
// Lessons folder.
bool BuildLessonTree(const fs::path& folder, const std::string& prefix, int32_t* nextId,
                     std::vector<MENU_ITEM>* items, int depth) {
  // Folders deeper than eight levels below the Lessons folder are left off the menu.
  if (depth > 8) return false;
  const std::vector<fs::path> dirs = CircuitSubFolders(folder);
  const std::vector<fs::path> files = CircuitFilesIn(folder);
  if (dirs.empty() && files.empty()) return false;
  // Folders come before files, and each item takes the next id in turn, so ids follow menu order.
  // A folder's item is added even when its own tree is empty. Children get the prefix extended by
  // the folder name and a backslash, so Basics/Intro.cir is recorded as "Basics\Intro.cir" with
  // the label "Intro".
  for (const fs::path& d : dirs) {
    MENU_ITEM item;
    item.tag = (*nextId)++;
    item.text = d.filename().string();
    BuildLessonTree(d, prefix + d.filename().string() + "\\", nextId, &item.child, depth + 1);
    items->push_back(std::move(item));
  }
  for (const fs::path& f : files) {
    MENU_ITEM item;
    item.tag = (*nextId)++;
    item.text = f.stem().string();
    // Only files become lesson entries, so a folder's id matches no entry and OpenLesson gives
    // empty for it.
    g_lessons.push_back(LessonEntry{prefix + f.filename().string(), item.tag});
    items->push_back(std::move(item));
  }
  return true;
}

WINDOW LessonCtl(WINDOW w, int id) { return xvt_win_get_ctl(w, id); }

void SetStatus(WINDOW w, const char* text) {
  if (WINDOW s = LessonCtl(w, LESSON_STATUS)) xvt_vobj_set_title(s, text);
}

// Reviewing means Previous was used: animatedStep has dropped below checkedStep, the highest step
// whose instruction was ever shown.
bool Reviewing(const Workspace* ws) { return ws->lesson.animatedStep < ws->lesson.checkedStep; }

struct Layout {
  RCT previous, next, animate, status, text, scroll;
};

// Laid out from the client bottom up, with the buttons centred. For a client 320 high, Previous
// and Next sit at 285..310, the checkbox at 255..275, the status at 225..245 and the text at
// 10..215, with the scroll bar between 25 and 10 pixels from the right edge.
Layout LayoutOf(WINDOW w) {
  RCT c;
  xvt_vobj_get_client_rect(w, &c);
  const int centre = (c.left + c.right) / 2;
  auto R = [](int top, int left, int bottom, int right) {
    return RCT{static_cast<short>(top), static_cast<short>(left), static_cast<short>(bottom),
               static_cast<short>(right)};
  };
  Layout l;
  l.previous = R(c.bottom - 35, centre - 120, c.bottom - 10, centre - 10);
  l.next = R(c.bottom - 35, centre + 10, c.bottom - 10, centre + 120);
  l.animate = R(c.bottom - 65, centre - 110, c.bottom - 45, centre + 110);
  l.status = R(c.bottom - 95, c.left + 10, c.bottom - 75, c.right - 10);
  l.text = R(c.top + 10, c.left + 10, c.bottom - 105, c.right - 25);
  l.scroll = R(c.top + 10, c.right - 25, c.bottom - 105, c.right - 10);
  return l;
}

// Selects the first paragraph through the next-to-last one, leaving only the newest paragraph
// unselected; with fewer than two paragraphs nothing is selected.
void SelectToNextToLast(TXEDIT tx) {
  const int pars = xvt_tx_get_num_pars(tx);
  if (pars > 1) xvt_tx_set_sel(tx, 0, 0, pars - 2, 32767);
}

// Integer percentage currentStep*100/stepCount, e.g. step 3 of 8 gives "37% done"; a step count of
// zero is taken as one.
void ShowDoneStatus(WINDOW w, Workspace* ws) {
  char text[80];
  const int count = std::max(1, static_cast<int>(ws->lesson.stepCount));
  std::snprintf(text, sizeof text, Reviewing(ws) ? "Reviewing %d%% done" : "%d%% done",
                ws->lesson.currentStep * 100 / count);
  SetStatus(w, text);
}

}  // namespace

// Any lookup creates missing extras, so an entry stays until LessonExtrasForget drops it.
LessonExtras& LessonExtrasOf(const Workspace* ws) {
  auto& slot = ExtrasTable()[ws];
  if (!slot) slot = std::make_unique<LessonExtras>();
  return *slot;
}

void LessonExtrasForget(const Workspace* ws) { ExtrasTable().erase(ws); }

void LessonsResetForTests() {
  ExtrasTable().clear();
  g_lessons.clear();
  g_menuBuilt = false;
}

const std::vector<LessonEntry>& LessonFileList() { return g_lessons; }

// ---- The Lessons menu ------------------------------------------------------------

void LessonsMenu(WINDOW win) {
  // Only a top-level item named Lessons gets the tree; without one, the lesson list and the menu
  // are left as they are.
  MENU_TREE tree = xvt_menu_get_tree(win);
  MENU_ITEM* lessons = nullptr;
  for (MENU_ITEM& top : tree)
    if (StripTilde(top.text) == "Lessons") lessons = &top;
  if (!lessons) return;
  // Ids restart at LESSON_COMMAND_FIRST on every build, so only the latest menu's ids match the
  // list.
  g_lessons.clear();
  int32_t nextId = LESSON_COMMAND_FIRST;
  std::vector<MENU_ITEM> items;
  DIRECTORY dir;
  SetLessonsDirectory(&dir);
  BuildLessonTree(fs::path(dir.path), "", &nextId, &items, 0);
  lessons->child = std::move(items);
  xvt_menu_set_tree(win, tree);
  g_menuBuilt = true;
}

// The stored relative path is resolved again beneath the Lessons folder on each call; a file that
// cannot be resolved there gives empty, as does the id of a folder or of no lesson.
std::string OpenLesson(int commandId) {
  if (!g_menuBuilt) return {};
  for (const LessonEntry& e : g_lessons) {
    if (e.command != commandId) continue;
    DIRECTORY dir;
    SetLessonsDirectory(&dir);
    fs::path resolved;
    if (!ResolveNameInFolder(fs::path(dir.path), e.path.c_str(), &resolved)) return {};
    return resolved.string();
  }
  return {};
}

// Read with CIRCUIT_OPEN_OWN and the Lessons folder as base. On success the workspace takes the
// file's name and folder, counts as named, and gets its title and part pictures rebuilt through
// hooks, each only when it is set.
bool LoadLessonFile(WINDOW win, const char* path) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return false;
  const std::string lessons = FolderPath(FOLDER_LESSONS).string();
  if (!OpenCircuitFile(path, &ws->parts, &ws->partCount, &ws->capacity, ws, CIRCUIT_OPEN_OWN, 0, nullptr, 0, 0,
                       lessons.c_str()))
    return false;
  const fs::path p(path);
  std::snprintf(ws->fileSpec.name, sizeof ws->fileSpec.name, "%s", p.filename().c_str());
  std::snprintf(ws->fileSpec.dir.path, sizeof ws->fileSpec.dir.path, "%s", p.parent_path().c_str());
  ws->named = 1;
  if (auto title = CircuitHooksGet().setWorkspaceTitle) title(win);
  if (auto pictures = CircuitHooksGet().rebuildPartPictures) pictures(win, 0);
  return true;
}

// Returns true whenever the id names a lesson and the workspace exists, even when the learner
// declines clearing or the file cannot be read; the instruction window opens only for a lesson
// with steps.
bool OpenLessonCommand(WINDOW win, int commandId) {
  const std::string path = OpenLesson(commandId);
  if (path.empty()) return false;
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return false;
  if (ws->partCount > 0 && !ClearWorkspace(win, 0, 1, 1)) return true;
  // A lesson starts by placing parts: neither the building of what was
  // cleared (the demo of the first start runs when it is built) nor a
  // circuit left running may leave only the run tools.
  ws->runAfterAnimation = 0;
  EndBuildAnimation(win);
  if (ws->running) DoCommand(win, CMD_STOP, 0);
  if (!LoadLessonFile(win, path.c_str())) return true;
  if (ws->lesson.stepCount > 0) ShowInstructions(win);
  return true;
}

// ---- The instruction window ----------------------------------------------------------------

void ShowInstructions(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  if (ws->lesson.instructionWindow) {
    xvt_scr_set_focus_vobj(ws->lesson.instructionWindow);
    xvt_vobj_raise(ws->lesson.instructionWindow);
    return;
  }
  // A 1024 by 768 screen is assumed when no screen window is known.
  RCT screen{0, 0, 768, 1024};
  if (WINDOW s = reinterpret_cast<WINDOW>(xvt_vobj_get_attr(NULL_WIN, ATTR_SCREEN_WINDOW)))
    xvt_vobj_get_client_rect(s, &screen);
  const int bottomLimit = screen.bottom - 40, rightLimit = screen.right - 40;
  char title[300] = "";
  xvt_vobj_get_title(win, title, sizeof title);
  char full[340];
  std::snprintf(full, sizeof full, "Instructions for %s", title);
  // Wide enough that the title shows whole, as far as the screen allows.
  const int titleWidth = std::min(xvt_win_title_width(full), rightLimit - 40);
  int top = SettingsGetInt("INSTRUCTION_TOP", 0);
  int left = SettingsGetInt("INSTRUCTION_LEFT", 0);
  int height = SettingsGetInt("INSTRUCTION_HEIGHT", 0);
  int width = SettingsGetInt("INSTRUCTION_WIDTH", 0);
  // Four saved zeros mean no placement was saved yet; the sum is taken in 64 bits so that large
  // values cannot wrap into zero. Saved sizes are raised to at least 140 by 210 and to the title
  // width, then moved back inside the limits.
  if (static_cast<int64_t>(top) + left + height + width != 0) {
    height = std::max(height, 140);
    width = std::max({width, 210, titleWidth});
    if (top + height > bottomLimit) top = bottomLimit - height;
    if (left + width > rightLimit) left = rightLimit - width;
  } else {
    // First use: 320 high and at least 260 wide, in the bottom-right corner inside the limits,
    // e.g. top 408 and left 724 on a 1024 by 768 screen; these values are saved at once.
    height = 320;
    width = std::max(260, titleWidth);
    top = bottomLimit - height;
    left = rightLimit - width;
    SettingsSetInt("INSTRUCTION_TOP", top);
    SettingsSetInt("INSTRUCTION_LEFT", left);
    SettingsSetInt("INSTRUCTION_HEIGHT", height);
    SettingsSetInt("INSTRUCTION_WIDTH", width);
    SettingsSave();
  }
  RCT rect{static_cast<short>(top), static_cast<short>(left), static_cast<short>(top + height),
           static_cast<short>(left + width)};
  LessonExtras& x = LessonExtrasOf(ws);
  x.animate = static_cast<uint16_t>(SettingsGetInt("INSTRUCTION_ANIMATION", 0) != 0);
  // Lets the size event that comes with creation pass without overwriting the saved placement.
  x.firstSize = true;
  ws->lesson.lessonBuilding = 0;
  // Created invisible; the workspace passed as data is what LessonWorkspace reads back in every
  // handler call.
  WINDOW w = xvt_win_create(W_DOC, &rect, full, 0, xvt_app_task_window(),
                            WSF_SIZE | WSF_CLOSE | WSF_NO_MENUBAR | WSF_INVISIBLE, EM_ALL, InstructionWindowHandler, ws);
  if (!w) {
    xvt_scr_beep();
    return;
  }
  ws->lesson.instructionWindow = w;
  // Above its workspace, also a maximized one, whichever of the two was
  // clicked last; the window manager learns it as the window is shown.
  xvt_vobj_set_owner(w, win);
  xvt_vobj_set_visible(w, true);
}

void ScrollTextToEnd(WINDOW lessonWin) {
  Workspace* ws = LessonWorkspace(lessonWin);
  if (!ws) return;
  if (TXEDIT tx = LessonExtrasOf(ws).text) xvt_tx_scroll_to_end(tx);
  SyncTextScrollBar(lessonWin);
}

void SyncTextScrollBar(WINDOW lessonWin) {
  Workspace* ws = LessonWorkspace(lessonWin);
  WINDOW bar = LessonCtl(lessonWin, LESSON_SCROLL);
  if (!ws || !bar) return;
  TXEDIT tx = LessonExtrasOf(ws).text;
  const int pars = tx ? xvt_tx_get_num_pars(tx) : 0;
  // One scroll position per paragraph, with the thumb on the last: five paragraphs give range 0..4
  // at position 4, and no text gives 0..0.
  xvt_sbar_set_range(bar, HVSCROLL, 0, std::max(0, pars - 1));
  xvt_sbar_set_pos(bar, HVSCROLL, std::max(0, pars - 1));
}

std::string LessonStatusText(WINDOW lessonWin) {
  char text[120] = "";
  if (WINDOW s = LessonCtl(lessonWin, LESSON_STATUS)) xvt_vobj_get_title(s, text, sizeof text);
  return text;
}

void LessonPrevious(WINDOW w) {
  Workspace* ws = LessonWorkspace(w);
  if (!ws) return;
  LessonState& L = ws->lesson;
  TXEDIT tx = LessonExtrasOf(ws).text;
  if (!tx || L.currentStep <= 1) return;
  // Step 1 fills one paragraph and each later step adds an empty one and its instruction, so step
  // n shows 2n-1 paragraphs; going back from step c keeps 2c-3, e.g. from step 3 five paragraphs
  // drop to three.
  while (xvt_tx_get_num_pars(tx) > std::max(0, 2 * L.currentStep - 3))
    xvt_tx_rem_par(tx, xvt_tx_get_num_pars(tx) - 1);
  L.animatedStep -= 1;
  // The lock index goes back to the part mark of the step now last shown, as AppendStepText set it
  // when that step's text was added.
  if (L.animatedStep >= 1 && L.animatedStep <= L.stepCount) L.firstUnlockedPart = L.steps[L.animatedStep - 1].partMark;
  ScrollTextToEnd(w);
  L.currentStep -= 1;
  LessonShowStep(ws, false);
  WINDOW next = LessonCtl(w, LESSON_NEXT);
  xvt_vobj_set_enabled(next, true);
  // The last step may have renamed Next to Close; going back restores it.
  xvt_vobj_set_title(next, "Next");
  if (L.currentStep < 2) xvt_vobj_set_enabled(LessonCtl(w, LESSON_PREVIOUS), false);
  char text[80];
  std::snprintf(text, sizeof text, Reviewing(ws) ? "Reviewing step %d of %d" : "Step %d of %d", L.currentStep,
                L.stepCount);
  SetStatus(w, text);
  if (ws->window) xvt_scr_set_focus_vobj(ws->window);
}

void LessonNext(WINDOW w) {
  Workspace* ws = LessonWorkspace(w);
  if (!ws) return;
  LessonState& L = ws->lesson;
  if (!LessonExtrasOf(ws).text) return;
  // The check runs only when not reviewing and before the last step; a failed check keeps the step
  // and skips its command.
  if (L.currentStep < L.stepCount && !Reviewing(ws) && !CheckLessonStep(ws)) return;
  if (L.currentStep >= 1 && L.currentStep <= L.stepCount) {
    // The command belongs to the step being left and runs before moving on.
    const int command = L.steps[L.currentStep - 1].command;
    if (command != 0 && ws->window && CategoryOfCommand(command) >= 0) {
      // Palette page ids share their numbers with menu items (915 is also
      // Data Logger): they go straight to the palette, never through the menus.
      DoCommand(ws->window, command, 0);
    } else if (command != 0 && ws->window) {
      // Other commands reach the workspace window as a menu command event.
      EVENT ev;
      ev.type = E_COMMAND;
      ev.v.cmd.tag = command;
      xvt_win_dispatch_event(ws->window, &ev);
    }
  }
  if (L.currentStep < L.stepCount) {
    L.currentStep += 1;
    // Recorded moves let the new reference parts start where the learner placed parts of the same
    // types.
    LessonShowStep(ws, true);
    xvt_vobj_set_enabled(LessonCtl(w, LESSON_PREVIOUS), true);
  }
  // Reaching the last step renames Next to Close in the same press; the next press, with the title
  // reading Close, destroys the window.
  if (L.currentStep >= L.stepCount) {
    WINDOW next = LessonCtl(w, LESSON_NEXT);
    char title[32] = "";
    xvt_vobj_get_title(next, title, sizeof title);
    if (std::strcmp(title, "Close") == 0) {
      L.instructionWindow = nullptr;
      xvt_vobj_destroy(w);
      return;
    }
    xvt_vobj_set_title(next, "Close");
  }
  // Stays until the animation ends and the E_USER handling shows the done percentage.
  SetStatus(w, "Updating Workspace");
  // Focus goes to the workspace only when the new step brings parts, its part mark differing from
  // the previous one.
  if (L.currentStep >= 2 && L.steps[L.currentStep - 1].partMark != L.steps[L.currentStep - 2].partMark &&
      ws->window)
    xvt_scr_set_focus_vobj(ws->window);
}

void LessonAnimationEnded(WINDOW workspaceWin) {
  Workspace* ws = WorkspaceOfWindow(workspaceWin);
  if (!ws || !ws->lesson.instructionWindow) return;
  EVENT ev;
  ev.type = E_USER;
  ev.v.user.id = 0;
  xvt_win_dispatch_event(ws->lesson.instructionWindow, &ev);
}

namespace {

void AppendStepText(WINDOW w, Workspace* ws) {
  LessonState& L = ws->lesson;
  TXEDIT tx = LessonExtrasOf(ws).text;
  // Adds text only while the current step is ahead of the shown text and steps remain, so an
  // animation ended after Previous adds nothing.
  if (!tx || L.currentStep <= L.animatedStep || L.animatedStep >= L.stepCount) return;
  xvt_tx_add_par(tx, -1, "");
  xvt_tx_add_par(tx, -1, L.steps[L.animatedStep].instruction);
  SelectToNextToLast(tx);
  ScrollTextToEnd(w);
  // The lock index becomes the first part of the step just added; checkedStep keeps the highest
  // step ever shown, which Reviewing compares with.
  L.firstUnlockedPart = L.steps[L.animatedStep].partMark;
  L.animatedStep += 1;
  if (L.checkedStep < L.animatedStep) L.checkedStep = L.animatedStep;
}

// Creation makes the five controls; later calls move them and hide the status line once the client
// is under 105 pixels tall, where its top would fall above 10.
void PlaceControls(WINDOW w, bool create) {
  const Layout l = LayoutOf(w);
  if (create) {
    xvt_ctl_create(w, WC_PUSHBUTTON, LESSON_PREVIOUS, &l.previous, "Previous", 0);
    xvt_ctl_create(w, WC_PUSHBUTTON, LESSON_NEXT, &l.next, "Next", 0);
    xvt_ctl_create(w, WC_CHECKBOX, LESSON_ANIMATE, &l.animate, "Animate part placement", 0);
    xvt_ctl_create(w, WC_TEXT, LESSON_STATUS, &l.status, "", CTLF_CENTERED);
    xvt_ctl_create(w, WC_VSCROLL, LESSON_SCROLL, &l.scroll, "", 0);
    return;
  }
  xvt_vobj_move(LessonCtl(w, LESSON_PREVIOUS), &l.previous);
  xvt_vobj_move(LessonCtl(w, LESSON_NEXT), &l.next);
  xvt_vobj_move(LessonCtl(w, LESSON_ANIMATE), &l.animate);
  xvt_vobj_move(LessonCtl(w, LESSON_STATUS), &l.status);
  xvt_vobj_set_visible(LessonCtl(w, LESSON_STATUS), l.status.top >= 10);
  xvt_vobj_move(LessonCtl(w, LESSON_SCROLL), &l.scroll);
}

}  // namespace

int32_t InstructionWindowHandler(WINDOW w, EVENT* ev) {
  Workspace* ws = LessonWorkspace(w);
  if (!ws) return 0;
  LessonState& L = ws->lesson;
  LessonExtras& x = LessonExtrasOf(ws);
  switch (ev->type) {
    case E_CREATE: {
      PlaceControls(w, true);
      xvt_vobj_set_enabled(LessonCtl(w, LESSON_PREVIOUS), false);
      char text[40];
      // Step 1 of n already counts as done, e.g. four steps give "25% done".
      std::snprintf(text, sizeof text, "%d%% done", 100 / std::max(1, static_cast<int>(L.stepCount)));
      SetStatus(w, text);
      xvt_ctl_set_checked(LessonCtl(w, LESSON_ANIMATE), x.animate != 0);
      const Layout l = LayoutOf(w);
      x.text = xvt_tx_create(w, &l.text, true);
      if (x.text && L.stepCount > 0) {
        L.currentStep = L.animatedStep = L.checkedStep = 1;
        L.firstUnlockedPart = 0;
        xvt_tx_add_par(x.text, -1, L.steps[0].instruction);
      } else {
        // Without text or steps every counter stays zero.
        L.currentStep = L.animatedStep = L.checkedStep = L.firstUnlockedPart = 0;
      }
      SyncTextScrollBar(w);
      break;
    }
    case E_DESTROY:
      // Closing the window ends the lesson: steps, reference parts, the text control and the
      // extras are released.
      LessonStepsRelease(ws);
      LessonReferenceRelease(ws);
      if (x.text) xvt_tx_destroy(x.text);
      LessonExtrasForget(ws);
      if (L.instructionWindow == w) L.instructionWindow = nullptr;
      break;
    case E_SIZE: {
      // The first size event arrives with creation and leaves the saved placement alone; later
      // ones save the outer rectangle.
      if (x.firstSize) {
        x.firstSize = false;
      } else {
        RCT outer;
        xvt_vobj_get_outer_rect(w, &outer);
        SettingsSetInt("INSTRUCTION_TOP", outer.top);
        SettingsSetInt("INSTRUCTION_LEFT", outer.left);
        SettingsSetInt("INSTRUCTION_HEIGHT", outer.bottom - outer.top);
        SettingsSetInt("INSTRUCTION_WIDTH", outer.right - outer.left);
      }
      PlaceControls(w, false);
      const Layout l = LayoutOf(w);
      if (x.text && l.text.bottom - l.text.top >= 10) {
        xvt_tx_move(x.text, &l.text);
        SelectToNextToLast(x.text);
      }
      SyncTextScrollBar(w);
      break;
    }
    case E_UPDATE:
      xvt_dwin_clear(w, static_cast<COLOR>(xvt_vobj_get_attr(w, ATTR_BACK_COLOR)));
      break;
    case E_CLOSE:
      // Closing rebuilds the workspace's circuit before the window goes; with no instruction
      // window recorded it only beeps.
      if (L.instructionWindow) {
        if (ws->window) RebuildCircuit(ws->window);
        L.instructionWindow = nullptr;
        xvt_vobj_destroy(w);
      } else {
        xvt_scr_beep();
      }
      break;
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case LESSON_ANIMATE:
          // The saved flag is what ShowInstructions starts with next time, and LessonShowStep
          // reads it at the next step.
          x.animate = x.animate ? 0 : 1;
          xvt_ctl_set_checked(LessonCtl(w, LESSON_ANIMATE), x.animate != 0);
          SettingsSetInt("INSTRUCTION_ANIMATION", x.animate);
          break;
        case LESSON_PREVIOUS:
          LessonPrevious(w);
          break;
        case LESSON_NEXT:
          LessonNext(w);
          break;
        default:
          break;
      }
      break;
    case E_USER:
      // Ids 0 and 19 both count as an ended animation.
      if (ev->v.user.id == 0 || ev->v.user.id == 19) {
        AppendStepText(w, ws);
        ShowDoneStatus(w, ws);
        if (ws->window) RebuildCircuit(ws->window);
      }
      break;
    default:
      break;
  }
  return 0;
}

void CloseInstructions(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || !ws->lesson.instructionWindow) return;
  // The pointer is cleared before destroying, as in E_CLOSE, and lessonBuilding is reset as
  // ShowInstructions does.
  WINDOW w = ws->lesson.instructionWindow;
  ws->lesson.instructionWindow = nullptr;
  ws->lesson.lessonBuilding = 0;
  xvt_vobj_destroy(w);
}

// ---- Showing a step ------------------------------------------------------------------------------

void LessonShowStep(Workspace* ws, bool recordMoves) {
  LessonState& L = ws->lesson;
  if (ws->window) EndBuildAnimation(ws->window);
  // Step s shows the reference parts from the previous step's part mark up to its own, both
  // clamped to the reference count: with marks 4 and 9 for steps 1 and 2, showing step 2 keeps
  // parts 0..3 and places 4..8.
  const int s = L.currentStep;
  if (s < 1 || s > L.stepCount) return;
  const int refCount = L.referenceParts ? L.referenceCount : 0;
  const int start = s > 1 ? std::clamp(L.steps[s - 2].partMark, 0, refCount) : 0;
  const int end = std::clamp(L.steps[s - 1].partMark, start, refCount);
  LessonExtras& x = LessonExtrasOf(ws);
  x.moveCount = 0;
  if (ws->partCount != start) {
    if (recordMoves) {
      // Every learner part past start is paired with every reference part of the step that has the
      // same type, so two learner wires and two reference wires make four moves;
      // LessonPartPositions uses the first one recorded for an index. Pairs beyond LESSON_MOVES
      // are dropped, each with a note.
      for (int i = start; i < ws->partCount; ++i)
        for (int j = start; j < end; ++j) {
          if (ws->parts[i].type != L.referenceParts[j].type) continue;
          if (x.moveCount >= LESSON_MOVES) {
            xvt_dm_post_note("Exceeded number of parts placed at once.");
            continue;
          }
          LessonMove& m = x.moves[x.moveCount++];
          m.partIndex = j;
          m.pointCount = std::clamp(ws->parts[i].pointCount, 0, MAX_POINTS);
          std::copy(ws->parts[i].x, ws->parts[i].x + MAX_POINTS, m.x);
          std::copy(ws->parts[i].y, ws->parts[i].y + MAX_POINTS, m.y);
        }
    }
    // Everything past start is freed from the end down, so what the learner placed in this step is
    // discarded.
    for (int i = ws->partCount - 1; i >= start; --i) FreePartResources(ws->parts, i);
    ws->partCount = std::min(ws->partCount, start);
  }
  SetPartsCapacity(&ws->parts, &ws->capacity, end);
  for (int k = std::max(start, ws->partCount); k < end; ++k) {
    ws->parts[k] = L.referenceParts[k];
    LoadPartSubcircuit(ws->parts, k, 0);
  }
  ws->partCount = end;
  if (ws->window)
    if (auto pictures = CircuitHooksGet().rebuildPartPictures) pictures(ws->window, start);
  // A step following a LESSON_RUN_COMMAND step asks the animation to run the circuit afterwards.
  const bool runAfter = s > 1 && L.steps[s - 2].command == LESSON_RUN_COMMAND;
  // With animation off the start index is end, so the parts appear without moving.
  if (ws->window) StartBuildAnimation(ws->window, x.animate ? start : end, runAfter ? 1 : 0);
}

int LessonPartPositions(WINDOW win, int partIndex, int32_t* xs, int32_t* ys) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (ws && ws->lesson.instructionWindow) {
    const LessonExtras& x = LessonExtrasOf(ws);
    for (int k = 0; k < x.moveCount; ++k) {
      const LessonMove& m = x.moves[k];
      if (m.partIndex != partIndex) continue;
      // n is the smaller of the recorded points and the part's own count; when the part has fewer,
      // its last point takes the recorded last point so the end still starts where the learner put
      // it. Five recorded points and a three-point part give recorded points 0, 1 and 4.
      const int have = partIndex < ws->partCount ? ws->parts[partIndex].pointCount : MAX_POINTS;
      int n = std::min(m.pointCount, std::clamp(have, 0, MAX_POINTS));
      std::copy(m.x, m.x + n, xs);
      std::copy(m.y, m.y + n, ys);
      if (n < m.pointCount && n > 0) {
        xs[n - 1] = m.x[m.pointCount - 1];
        ys[n - 1] = m.y[m.pointCount - 1];
      }
      return n;
    }
  }
  // With no recorded move, 0 is returned and the single start point is the palette button offset
  // of the part's type with the current vertical scroll.
  xs[0] = ws && partIndex >= 0 && partIndex < ws->partCount ? PaletteButtonOffset(win, ws->parts[partIndex].type) : 0;
  ys[0] = ws ? ws->vScroll : 0;
  return 0;
}

int LessonStepFirstPart(const Workspace* ws, int stepIndex) {
  if (!ws || !ws->lesson.steps || stepIndex < 0 || stepIndex >= ws->lesson.stepCount) return 0;
  return ws->lesson.steps[stepIndex].partMark;
}
