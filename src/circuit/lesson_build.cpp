/*
 * Runs the lesson builder window, which turns a built circuit into numbered steps. BuildLesson and
 * EditLesson open it, and LessonBuilderHandler creates its controls. Next, Previous and Save then
 * read and change `ws->lesson` and the text editor kept in LessonExtrasOf(ws). Next stores the
 * typed instruction and the chosen actions in the current step. It moves the selected parts up to
 * the end of the earlier steps' parts and records that end in `partMark`. Previous reselects a
 * recorded step's parts. Save writes the circuit and closes the window, and closing releases the
 * steps.
 */
#include "circuit/lesson_build.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "circuit/circuit_commands.h"
#include "circuit/circuit_records.h"
#include "circuit/circuit_writer.h"
#include "circuit/lessons.h"
#include "core/app.h"
#include "core/connectivity.h"
#include "core/parts_array.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/workspace_window.h"
#include "support/crc32.h"
#include "support/dialog_common.h"
#include "support/settings.h"
#include "toolkit/xvt.h"

// Button 20 is shown only when the caller allows an unprotected lesson. The pressed button's id
// (1, 2 or 20) ends up in PasswordInfo::result.
XVT_RES_WINDOW(PASSWORD_RESOURCE, "User Name and Password Settings", Text(10, "User Name:"), Edit(11).W(200),
               Text(12, "Password:"), Masked(13).W(200), DefButton(1, "OK"), Button(2, "Cancel"),
               Button(20, "Don't Password Protect"));

namespace {

// Between the user name and the password in the stored value.
constexpr char kPasswordSeparator = '\x1f';

struct AutoAction {
  const char* text;
  int command;
};
// The list index equals the position in the automatic action list, and BuilderCommandOfEntry
// relies on that. Entry 0 and several later entries share command 0, so those later entries can
// never be found again from a stored command.
const AutoAction kAutoActions[] = {
    {"No automatic action", 0},         {"Start circuit running", 932},
    {"Analog", 916},                    {"Digital Logic", 915},
    {"Bitwise Logic", 953},             {"Simulation", 976},
    {"Communication", 9},               {"Trigonometry", 10},
    {"Comparison", 11},                 {"More Math", 12},
    {"Astronomy", 1065},                {"2D Tools", 1066},
    {"2D Shapes", 1067},                {"3D Tools", 9001},
    {"3D Shapes", 1080},                {"Array Creation", 950},
    {"Array Info", 0},                  {"Array Functions 1", 0},
    {"Array Functions 2", 0},           {"Image Functions", 0},
    {"Array Files", 0},                 {"Special 1", 0},
    {"Special 2", 0}};
constexpr int kAutoActionCount = static_cast<int>(std::size(kAutoActions));
// The order matches the action letters 'O', 'N' and 'R' used by LessonBuilderNext and
// ShowStepChoices.
const char* const kUserActions[] = {"User action is Optional", "No user action needed", "User action is Required"};

// The builder window's data is the Workspace pointer handed to xvt_win_create in OpenBuilder.
Workspace* BuilderWorkspace(WINDOW w) { return w ? static_cast<Workspace*>(xvt_vobj_get_data(w)) : nullptr; }
WINDOW Ctl(WINDOW w, int id) { return xvt_win_get_ctl(w, id); }

// The format must take exactly one int, and snprintf cuts the text at 59 characters.
void SetStatus(WINDOW w, const char* fmt, int n) {
  char text[60];
  std::snprintf(text, sizeof text, fmt, n);
  if (WINDOW s = Ctl(w, LESSON_STATUS)) xvt_vobj_set_title(s, text);
}

// A step out of range, such as -1, leaves the editor empty. The scroll bar is synced afterwards so
// it matches the new text.
void ShowInstruction(WINDOW w, Workspace* ws, int step) {
  TXEDIT tx = LessonExtrasOf(ws).text;
  if (!tx) return;
  xvt_tx_clear(tx);
  if (step >= 0 && step < ws->lesson.stepCount) xvt_tx_set_text(tx, ws->lesson.steps[step].instruction);
  SyncTextScrollBar(w);
}

// Column 0 of each row is the left half, column 1 the right half, and column 2 spans both. Row 0
// is the bottom row and rows stack upward.
struct BuilderLayout {
  RCT cells[5][3];
  RCT text, scroll;
};

// Worked example: a client rect 290 wide and 300 tall gives centre 145. Row 0 spans y 265–290 and
// row 4 spans y 125–150. The left cells span x 25–135 and the right cells x 155–265. The text area
// ends at y 115, just above row 4.
BuilderLayout BuilderLayoutOf(WINDOW w) {
  RCT c;
  xvt_vobj_get_client_rect(w, &c);
  const int centre = (c.left + c.right) / 2;
  BuilderLayout l{};
  auto S = [](int v) { return static_cast<short>(v); };
  for (int r = 0; r < 5; ++r) {
    const short top = S(c.bottom - 35 - 35 * r), bottom = S(c.bottom - 10 - 35 * r);
    l.cells[r][0] = RCT{top, S(centre - 120), bottom, S(centre - 10)};
    l.cells[r][1] = RCT{top, S(centre + 10), bottom, S(centre + 120)};
    l.cells[r][2] = RCT{top, S(centre - 120), bottom, S(centre + 120)};
  }
  l.text = RCT{S(c.top + 10), S(c.left + 10), S(c.bottom - 185), S(c.right - 25)};
  l.scroll = RCT{S(c.top + 10), S(c.right - 25), S(c.bottom - 185), S(c.right - 10)};
  return l;
}

// Beeps and does nothing when no builder is registered. Destroying the window sends E_DESTROY,
// which releases the steps, so a closed builder keeps nothing.
void CloseBuilder(WINDOW w, Workspace* ws) {
  if (!ws->lesson.instructionWindow) {
    xvt_scr_beep();
    return;
  }
  if (ws->window) RebuildCircuit(ws->window);
  ws->lesson.instructionWindow = nullptr;
  ws->lesson.lessonBuilding = 0;
  xvt_vobj_destroy(w);
}

// The window title is the prefix followed by the workspace window's title. `firstSize` makes the
// handler skip the E_SIZE sent at creation, so settings are stored only for later resizes. When
// creation fails, building mode is turned off again.
bool OpenBuilder(WINDOW win, Workspace* ws, const char* titlePrefix) {
  RCT rect;
  BuilderWindowRect(win, &rect);
  char title[300] = "";
  xvt_vobj_get_title(win, title, sizeof title);
  char full[340];
  std::snprintf(full, sizeof full, "%s%s", titlePrefix, title);
  LessonExtrasOf(ws).firstSize = true;
  WINDOW w = xvt_win_create(W_DOC, &rect, full, 0, xvt_app_task_window(), WSF_SIZE | WSF_CLOSE | WSF_NO_MENUBAR,
                            EM_ALL, LessonBuilderHandler, ws);
  if (!w) {
    xvt_scr_beep();
    ws->lesson.lessonBuilding = 0;
    return false;
  }
  ws->lesson.instructionWindow = w;
  return true;
}

// Both buffers are 512 bytes, the size AskUserNameAndPassword assumes for its outputs.
struct PasswordInfo {
  char name[512];
  char password[512];
  bool allowUnprotected;
  int result;  // 1 OK, 2 Cancel, 20 unprotected
};

// The edit texts are copied into the info on every change. Buttons 1 and 2 are left to
// DialogCommonEvent, which sets `result`.
int32_t PasswordHandler(WINDOW win, EVENT* ev) {
  auto* info = static_cast<PasswordInfo*>(xvt_vobj_get_data(win));
  if (!info) xvt_dm_post_fatal_exit("PasswordHandler Info zero");
  switch (ev->type) {
    case E_CREATE:
      xvt_vobj_set_visible(Ctl(win, 20), info->allowUnprotected);
      xvt_scr_set_focus_vobj(Ctl(win, 11));
      break;
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case 11:
          DialogGetText(win, 11, info->name, sizeof info->name);
          break;
        case 13:
          DialogGetText(win, 13, info->password, sizeof info->password);
          break;
        case 20:
          // Returns early so DialogCommonEvent does not also handle the event after the dialog has
          // ended.
          DialogEnd(win, &info->result, 20);
          return 0;
        default:
          break;
      }
      break;
    case E_CHAR:
      // Tab alternates focus between the name field and the password field.
      if (ev->v.chr.ch == K_TAB) DialogSelectField(win, xvt_scr_get_focus_vobj() == Ctl(win, 11) ? 13 : 11);
      break;
    default:
      break;
  }
  DialogCommonEvent(win, ev, 1, 2, &info->result);
  return 0;
}

}  // namespace

// A null name or password counts as empty. The CRC is cast to int32_t before printing, so a CRC of
// 0xFFFFFFFF is stored as "-1".
std::string LessonPasswordValue(const char* name, const char* password) {
  std::string text = name ? name : "";
  text.push_back(kPasswordSeparator);
  text += password ? password : "";
  char value[24];
  std::snprintf(value, sizeof value, "%ld", static_cast<long>(static_cast<int32_t>(Crc32String(text.c_str()))));
  return value;
}

// `result` starts at 2, so closing the dialog without pressing a button counts as Cancel. On OK,
// passwordOut receives the computed value, not the typed password. Both outputs must hold 512
// bytes.
bool AskUserNameAndPassword(char* nameOut, char* passwordOut, bool allowUnprotected) {
  PasswordInfo info{};
  info.allowUnprotected = allowUnprotected;
  info.result = 2;
  xvt_win_create_res(PASSWORD_RESOURCE, xvt_app_task_window(), EM_ALL, PasswordHandler, &info);
  switch (info.result) {
    case 1:
      std::snprintf(nameOut, 512, "%s", info.name);
      std::snprintf(passwordOut, 512, "%s", LessonPasswordValue(info.name, info.password).c_str());
      return true;
    case 20:
      nameOut[0] = passwordOut[0] = '\0';
      return true;
    default:
      return false;
  }
}

int BuilderCommandOfEntry(int entry) {
  // An entry out of range gives command 0, the same as no automatic action.
  return entry >= 0 && entry < kAutoActionCount ? kAutoActions[entry].command : 0;
}

// Command 0 always gives entry 0, and 932 always gives entry 1. The loop starts at 2 and returns
// the first match, or -1, in which case callers leave the list selection unchanged.
int BuilderEntryOfCommand(int command) {
  if (command == 0) return 0;
  if (command == 932) return 1;
  for (int k = 2; k < kAutoActionCount; ++k)
    if (kAutoActions[k].command == command) return k;
  return -1;
}

// Places a 290 by 320 window 40 pixels in from the screen's bottom-right corner, using 1024 by 768
// when no screen window exists. With that default: bottom 728, right 984, top 408, left 694. The
// rectangle is also written to the settings on every call.
void BuilderWindowRect(WINDOW, RCT* out) {
  RCT screen{0, 0, 768, 1024};
  if (WINDOW s = reinterpret_cast<WINDOW>(xvt_vobj_get_attr(NULL_WIN, ATTR_SCREEN_WINDOW)))
    xvt_vobj_get_client_rect(s, &screen);
  const int bottom = screen.bottom - 40, right = screen.right - 40;
  *out = RCT{static_cast<short>(bottom - 320), static_cast<short>(right - 290), static_cast<short>(bottom),
             static_cast<short>(right)};
  SettingsSetInt("BUILDALESSON_TOP", out->top);
  SettingsSetInt("BUILDALESSON_LEFT", out->left);
  SettingsSetInt("BUILDALESSON_HEIGHT", out->bottom - out->top);
  SettingsSetInt("BUILDALESSON_WIDTH", out->right - out->left);
  SettingsSave();
}

// When a builder is already open, it is brought to the front instead of opening a second one. An
// empty circuit only gets a hint message.
void BuildLesson(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  if (ws->lesson.instructionWindow) {
    xvt_scr_set_focus_vobj(ws->lesson.instructionWindow);
    xvt_vobj_raise(ws->lesson.instructionWindow);
    return;
  }
  if (ws->partCount <= 0) {
    xvt_dm_post_message("Build and Test a circuit, then select Build A Lesson to show others how to build it.");
    return;
  }
  LessonState& L = ws->lesson;
  // A new lesson starts with no steps, all counters at zero and no user name or password.
  LessonStepsRelease(ws);
  L.currentStep = L.animatedStep = L.firstUnlockedPart = L.checkedStep = 0;
  L.lessonBuilding = 1;
  L.userName[0] = L.password[0] = '\0';
  OpenBuilder(win, ws, "Building Lesson for ");
}

void EditLesson(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  if (ws->lesson.instructionWindow) {
    xvt_scr_set_focus_vobj(ws->lesson.instructionWindow);
    xvt_vobj_raise(ws->lesson.instructionWindow);
    return;
  }
  LessonStepsRelease(ws);
  // The load fills the parts array; when the user cancels the load, nothing further happens.
  if (!LoadCircuitDialog(win, &ws->parts, &ws->partCount, &ws->capacity, 1, nullptr)) return;
  // The editor works on all the parts; no reference copy is kept.
  LessonReferenceRelease(ws);
  if (ws->partCount <= 0) return;
  LessonState& L = ws->lesson;
  // The password is checked only when the loaded lesson has both a user name and a password. The
  // typed password goes through LessonPasswordValue before comparison, and any failure clears the
  // workspace.
  if (L.userName[0] && L.password[0]) {
    char name[512] = "", value[512] = "";
    if (!AskUserNameAndPassword(name, value, false)) {
      ClearWorkspace(win, 0, 0, 1);
      return;
    }
    if (std::strcmp(name, L.userName) != 0 || std::strcmp(value, L.password) != 0) {
      ClearWorkspace(win, 0, 0, 1);
      xvt_dm_post_message("User name or password mismatch.");
      return;
    }
  }
  // Shifts the loaded steps into builder form. Example, three steps with marks {0,2,5} and 7
  // parts: the marks become {2,5,7}, and commands {a,b,c} become {0,a,b}.
  const int n = L.stepCount;
  for (int k = 0; k + 1 < n; ++k) L.steps[k].partMark = L.steps[k + 1].partMark;
  if (n > 0) L.steps[n - 1].partMark = ws->partCount;
  for (int k = n - 1; k >= 1; --k) L.steps[k].command = L.steps[k - 1].command;
  if (n > 0) L.steps[0].command = 0;
  L.currentStep = L.animatedStep = L.checkedStep = L.firstUnlockedPart = 0;
  L.lessonBuilding = 1;
  OpenBuilder(win, ws, "Editing Lesson for ");
}

// Joins the editor's paragraphs with single spaces and stops at the first paragraph that would not
// fit whole in `instruction`. With an empty editor the instruction is emptied and false is
// returned. On success the editor is cleared for the next step.
bool StoreStepInstruction(Workspace* ws) {
  LessonState& L = ws->lesson;
  if (L.currentStep < 0 || L.currentStep >= L.stepCount) return false;
  LessonStep& step = L.steps[L.currentStep];
  TXEDIT tx = LessonExtrasOf(ws).text;
  const int pars = tx ? xvt_tx_get_num_pars(tx) : 0;
  if (pars <= 0) {
    step.instruction[0] = '\0';
    return false;
  }
  std::string text;
  for (int p = 0; p < pars; ++p) {
    const std::string par = xvt_tx_get_par(tx, p);
    const std::string next = text.empty() ? par : text + " " + par;
    if (next.size() > sizeof step.instruction - 1) break;
    text = next;
  }
  std::snprintf(step.instruction, sizeof step.instruction, "%s", text.c_str());
  xvt_tx_clear(tx);
  return true;
}

int CompactStepParts(Workspace* ws) {
  LessonState& L = ws->lesson;
  // Parts before the previous step's mark belong to earlier steps and are never moved.
  int start = L.currentStep > 0 ? std::clamp(L.steps[L.currentStep - 1].partMark, 0, ws->partCount) : 0;
  int k = 0;
  // Selected parts already in place are skipped. Each later selected part is then swapped into the
  // next free slot, so the order of unselected parts can change. Example from start: [S,U,S,U,S]
  // becomes [S,S,S,U,U] and 3 is returned.
  while (start < ws->partCount && ws->parts[start].selected) {
    ++start;
    ++k;
  }
  for (int i = start + 1; i < ws->partCount; ++i)
    if (ws->parts[i].selected) {
      std::swap(ws->parts[i], ws->parts[start]);
      ++start;
      ++k;
    }
  return k;
}

// Selects the parts of the current step, or of the following step when `next` is set: from the
// previous mark up to the step's own mark. Parts before that range are locked. A step out of range
// leaves nothing selected.
void SelectStepParts(Workspace* ws, bool next) {
  LessonState& L = ws->lesson;
  const int step = next ? L.currentStep + 1 : L.currentStep;
  for (int i = 0; i < ws->partCount; ++i) ws->parts[i].selected = 0;
  if (step < 0 || step >= L.stepCount) return;
  const int from = step > 0 ? std::clamp(L.steps[step - 1].partMark, 0, ws->partCount) : 0;
  const int to = std::clamp(L.steps[step].partMark, from, ws->partCount);
  for (int i = from; i < to; ++i) ws->parts[i].selected = 1;
  L.firstUnlockedPart = from;
}

void ShowStepChoices(WINDOW builder) {
  Workspace* ws = BuilderWorkspace(builder);
  if (!ws || ws->lesson.currentStep >= ws->lesson.stepCount || ws->lesson.currentStep < 0) return;
  const LessonStep& s = ws->lesson.steps[ws->lesson.currentStep];
  // A letter other than 'O', 'N' or 'R', or a command with no list entry, leaves that list's
  // selection as it was.
  const int user = s.action == 'O' ? 0 : (s.action == 'N' ? 1 : (s.action == 'R' ? 2 : -1));
  if (user >= 0) xvt_list_set_sel(Ctl(builder, BUILDER_USER_ACTION), user, true);
  const int entry = BuilderEntryOfCommand(s.command);
  if (entry >= 0) xvt_list_set_sel(Ctl(builder, BUILDER_AUTO_ACTION), entry, true);
}

void LessonBuilderNext(WINDOW w) {
  Workspace* ws = BuilderWorkspace(w);
  if (!ws) return;
  LessonState& L = ws->lesson;
  // Reviewing means stepping over steps that already exist. Otherwise a zeroed step is appended
  // for the step being created.
  const bool reviewing = L.animatedStep < L.stepCount;
  // When creating, this is the step before the one being stored, so Save becomes available only on
  // the press after every part has been given to some step. When reviewing, it is the last
  // existing step.
  const int lastBefore = reviewing ? L.stepCount - 1 : L.currentStep - 1;
  const int savedCount = L.stepCount;
  if (!reviewing) {
    LessonStep* step = LessonStepAppend(ws);
    if (!step) return;
    std::memset(step, 0, sizeof *step);
  }
  // When reviewing, restoring the count changes nothing, and the step simply does not advance.
  if (!StoreStepInstruction(ws)) {
    // Without an instruction the new step is not recorded.
    L.stepCount = savedCount;
    return;
  }
  LessonStep& step = L.steps[L.currentStep];
  const int user = xvt_list_get_sel_index(Ctl(w, BUILDER_USER_ACTION));
  if (user >= 0) step.action = user == 0 ? 'O' : (user == 1 ? 'N' : 'R');
  step.command = BuilderCommandOfEntry(xvt_list_get_sel_index(Ctl(w, BUILDER_AUTO_ACTION)));
  L.animatedStep += 1;
  // `checkedStep` only grows, so it keeps the most steps ever passed.
  if (L.animatedStep > L.checkedStep) L.checkedStep += 1;
  if (reviewing) ShowInstruction(w, ws, L.animatedStep < savedCount ? L.animatedStep : -1);
  // Shows currentStep + 2 because currentStep is not yet advanced and the display counts from 1.
  // After storing step index 0, it shows "step 2".
  SetStatus(w, reviewing && L.animatedStep < savedCount ? "Review step %d" : "Create step %d", L.currentStep + 2);
  const int k = CompactStepParts(ws);
  // Example: the previous mark is 4 and 3 parts are selected, so the new mark is 7.
  step.partMark = (L.currentStep > 0 ? L.steps[L.currentStep - 1].partMark : 0) + k;
  // While existing steps remain, their parts are preselected. Otherwise the selection is cleared
  // so the author can pick new parts.
  if (reviewing && L.animatedStep < savedCount)
    SelectStepParts(ws, true);
  else
    for (int i = 0; i < ws->partCount; ++i) ws->parts[i].selected = 0;
  L.firstUnlockedPart = step.partMark;
  L.currentStep += 1;
  xvt_vobj_set_enabled(Ctl(w, LESSON_PREVIOUS), true);
  if (lastBefore >= 0 && lastBefore < L.stepCount && ws->partCount == L.steps[lastBefore].partMark)
    xvt_vobj_set_enabled(Ctl(w, BUILDER_SAVE), true);
  if (reviewing) ShowStepChoices(w);
  if (ws->window) HookRedrawWorkspace(ws->window, true, nullptr);
}

// Needs the text editor and a step to go back to. Text typed for the step being left is not
// stored. The Previous button is disabled again on reaching the first step.
void LessonBuilderPrevious(WINDOW w) {
  Workspace* ws = BuilderWorkspace(w);
  if (!ws || !LessonExtrasOf(ws).text || ws->lesson.animatedStep <= 0) return;
  LessonState& L = ws->lesson;
  L.animatedStep -= 1;
  L.currentStep -= 1;
  if (L.currentStep == 0) xvt_vobj_set_enabled(Ctl(w, LESSON_PREVIOUS), false);
  ShowInstruction(w, ws, L.animatedStep);
  ShowStepChoices(w);
  SelectStepParts(ws, false);
  SetStatus(w, "Review step %d", L.currentStep + 1);
  if (ws->window) HookRedrawWorkspace(ws->window, true, nullptr);
}

void LessonBuilderSave(WINDOW w) {
  Workspace* ws = BuilderWorkspace(w);
  if (!ws) return;
  LessonState& L = ws->lesson;
  // A cancelled password dialog leaves the lesson unsaved and the builder open.
  if (!AskUserNameAndPassword(L.userName, L.password, true)) return;
  // Moves each action one step later before writing, with 'O' for the first step. Example: {R,N,O}
  // is written as {O,R,N}. On failure the actions are shifted back, and the last step gets 'O'.
  for (int k = L.stepCount - 1; k >= 1; --k) L.steps[k].action = L.steps[k - 1].action;
  if (L.stepCount > 0) L.steps[0].action = 'O';
  if (!ws->window || !SaveCircuit(ws->window, 1)) {
    xvt_dm_post_message("Lesson Not saved.");
    for (int k = 0; k + 1 < L.stepCount; ++k) L.steps[k].action = L.steps[k + 1].action;
    if (L.stepCount > 0) L.steps[L.stepCount - 1].action = 'O';
    return;
  }
  // The window holds what was just written, and every window's Lessons
  // menu offers the new lesson.
  if (ws->window) SetWorkspaceModified(ws->window, 0, 0);
  // Rebuilds the Lessons menu of every open window so each one lists the saved lesson.
  for (WINDOW open : WindowListSnapshot()) LessonsMenu(open);
  xvt_dm_post_message("Lesson saved successfully.");
  // Closing destroys the builder, which also releases the steps.
  CloseBuilder(w, ws);
  if (ws->window) HookRedrawWorkspace(ws->window, true, nullptr);
}

int32_t LessonBuilderHandler(WINDOW w, EVENT* ev) {
  Workspace* ws = BuilderWorkspace(w);
  if (!ws) return 0;
  LessonExtras& x = LessonExtrasOf(ws);
  switch (ev->type) {
    case E_CREATE: {
      const BuilderLayout l = BuilderLayoutOf(w);
      // Save and Previous start disabled; Next and Save (in LessonBuilderNext) and Previous enable
      // them later.
      xvt_ctl_create(w, WC_PUSHBUTTON, BUILDER_SAVE, &l.cells[0][0], "Save...", CTLF_DISABLED);
      xvt_ctl_create(w, WC_PUSHBUTTON, BUILDER_CANCEL, &l.cells[0][1], "Cancel", 0);
      xvt_ctl_create(w, WC_PUSHBUTTON, LESSON_PREVIOUS, &l.cells[1][0], "Previous", CTLF_DISABLED);
      xvt_ctl_create(w, WC_PUSHBUTTON, LESSON_NEXT, &l.cells[1][1], "Next", 0);
      WINDOW user = xvt_ctl_create(w, WC_LISTBUTTON, BUILDER_USER_ACTION, &l.cells[2][2], "", 0);
      for (const char* t : kUserActions) xvt_list_add(user, -1, t);
      WINDOW autoList = xvt_ctl_create(w, WC_LISTBUTTON, BUILDER_AUTO_ACTION, &l.cells[3][2], "", 0);
      for (int k = 0; k < kAutoActionCount; ++k) {
        char text[60];
        // The first two entries are shown as they are; the rest read "Set … toolbar". The list
        // index stays equal to the table index.
        if (k < 2)
          std::snprintf(text, sizeof text, "%s", kAutoActions[k].text);
        else
          std::snprintf(text, sizeof text, "Set %s toolbar", kAutoActions[k].text);
        xvt_list_add(autoList, -1, text);
      }
      // A lesson that already has steps opens in review mode, showing its first step.
      xvt_ctl_create(w, WC_TEXT, LESSON_STATUS, &l.cells[4][2],
                     ws->lesson.stepCount > 0 ? "Review step 1" : "Create step 1", CTLF_CENTERED);
      xvt_ctl_create(w, WC_VSCROLL, LESSON_SCROLL, &l.scroll, "", 0);
      // StoreStepInstruction and ShowInstruction reach this editor through LessonExtras.
      x.text = xvt_tx_create(w, &l.text, false);
      if (ws->lesson.stepCount > 0) {
        ShowInstruction(w, ws, 0);
        ShowStepChoices(w);
      }
      if (ws->window) HookRedrawWorkspace(ws->window, true, nullptr);
      break;
    }
    case E_DESTROY:
      // Releases the steps and reference, the editor and the extras. The registered window is
      // cleared only when it is this one.
      LessonStepsRelease(ws);
      LessonReferenceRelease(ws);
      if (x.text) xvt_tx_destroy(x.text);
      LessonExtrasForget(ws);
      if (ws->lesson.instructionWindow == w) ws->lesson.instructionWindow = nullptr;
      ws->lesson.lessonBuilding = 0;
      break;
    case E_SIZE: {
      // The first size event comes from creation and is skipped. Later ones store the new outer
      // rectangle.
      if (x.firstSize) {
        x.firstSize = false;
      } else {
        RCT outer;
        xvt_vobj_get_outer_rect(w, &outer);
        SettingsSetInt("BUILDALESSON_TOP", outer.top);
        SettingsSetInt("BUILDALESSON_LEFT", outer.left);
        SettingsSetInt("BUILDALESSON_HEIGHT", outer.bottom - outer.top);
        SettingsSetInt("BUILDALESSON_WIDTH", outer.right - outer.left);
      }
      const BuilderLayout l = BuilderLayoutOf(w);
      xvt_vobj_move(Ctl(w, BUILDER_SAVE), &l.cells[0][0]);
      xvt_vobj_move(Ctl(w, BUILDER_CANCEL), &l.cells[0][1]);
      xvt_vobj_move(Ctl(w, LESSON_PREVIOUS), &l.cells[1][0]);
      xvt_vobj_move(Ctl(w, LESSON_NEXT), &l.cells[1][1]);
      xvt_vobj_move(Ctl(w, BUILDER_USER_ACTION), &l.cells[2][2]);
      xvt_vobj_move(Ctl(w, BUILDER_AUTO_ACTION), &l.cells[3][2]);
      xvt_vobj_move(Ctl(w, LESSON_STATUS), &l.cells[4][2]);
      // Hides the status when its row would rise above 10 pixels. The editor is moved only while
      // it would stay at least 10 pixels tall.
      xvt_vobj_set_visible(Ctl(w, LESSON_STATUS), l.cells[4][2].top >= 10);
      if (x.text && l.text.bottom - l.text.top >= 10) xvt_tx_move(x.text, &l.text);
      xvt_vobj_move(Ctl(w, LESSON_SCROLL), &l.scroll);
      SyncTextScrollBar(w);
      break;
    }
    case E_UPDATE:
      DialogClear(w);
      break;
    case E_CLOSE:
      CloseBuilder(w, ws);
      break;
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case BUILDER_CANCEL:
          // Cancel discards every step recorded in this session.
          CloseBuilder(w, ws);
          if (ws->window) HookRedrawWorkspace(ws->window, true, nullptr);
          break;
        case LESSON_PREVIOUS:
          LessonBuilderPrevious(w);
          break;
        case LESSON_NEXT:
          LessonBuilderNext(w);
          break;
        case BUILDER_SAVE:
          LessonBuilderSave(w);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return 0;
}
