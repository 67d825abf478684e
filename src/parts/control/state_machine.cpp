// State Machine (type 243). Per part: held value 0 is the edge memory,
// held value 1 the pending truth, held value 5 the input latch; words[0]
// the group number. The groups and the tick phase belong to the workspace.
#include "parts/control/state_machine.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "core/family_hooks.h"
#include "core/part_dialog.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "core/workspace_window.h"
#include "parts/control/control_common.h"
#include "parts/control/state_shared.h"
#include "parts/display/display_common.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

// kIn and kOut index both terminals and held[]. held[kOut] is the pending output that the tick
// publishes, and held[kLatch] keeps an input pulse between ticks. held[kEdge], the same slot as
// kIn, remembers a high input for edge detection.
constexpr int kIn = 0, kOut = 1, kLatch = 5;
constexpr int kEdge = 0;  // held value of pin 0
// words[0] holds the part's group index, assigned only by StateMachineResetAll.
constexpr int kGroupWord = 0;
constexpr int kKindList = 16, kGroupEdit = 36, kNameEdit = 46, kInitialCheck = 29, kGateCheck = 50;

// Indexed by choice (0..2), which also picks the shape in DrawShape.
const char* const kKinds[3] = {"Transitional State", "Terminal State", "Error State"};
const char* const kKindWords[3] = {"Transitional", "Terminal", "Error"};

XVT_RES_WINDOW(STATEMACHINE_DIALOG, "State", Text(15, "Type:"), ListButton(kKindList).W(160),
               Text(35, "Group Name:"), Edit(kGroupEdit).W(200), Text(45, "State Name:"), Edit(kNameEdit).W(200),
               Check(kInitialCheck, "Make this the initial state."), Check(kGateCheck, "Input is Gate triggered."),
               DefButton(STATE_DIALOG_OK, "OK"), Button(STATE_DIALOG_CANCEL, "Cancel"),
               Button(STATE_DIALOG_DELETE, "Delete"));

// publishing flips at each StateMachineTick, so ticks alternate between reading inputs and
// publishing outputs; each reset sets it back to reading.
struct WorkspaceGroups {
  std::vector<StateMachineGroup> groups;
  bool publishing = false;  // the tick phase
};

// The groups of each workspace, by its record; a workspace's entry is
// rebuilt at each of its resets.
std::map<const Workspace*, WorkspaceGroups>& AllGroups() {
  // The map is keyed by address, so the release hook, registered once on first use, erases a
  // workspace's entry when its record is released. Without this, a later workspace at the same
  // address would find stale groups.
  static std::map<const Workspace*, WorkspaceGroups> all;
  static const bool forgets = [] {
    WorkspaceRecordOnRelease([](Workspace* ws) { AllGroups().erase(ws); });
    return true;
  }();
  (void)forgets;
  return all;
}

WorkspaceGroups* GroupsOf(WINDOW win) {
  if (!win) return nullptr;
  Workspace* ws = PartWorkspaceOf(win);
  if (!ws) return nullptr;
  // operator[] creates an empty entry on first use. The vector's data pointer and size are
  // republished on the workspace at each call, because growth can move the storage; an empty list
  // publishes null.
  WorkspaceGroups& g = AllGroups()[ws];
  ws->stateMachineGroups = g.groups.empty() ? nullptr : g.groups.data();
  ws->stateMachineGroupCount = static_cast<int32_t>(g.groups.size());
  return &g;
}

bool IsState(const Part* parts, int count, int i) {
  return i >= 0 && i < count && parts[i].type == STATEMACHINE_TYPE;
}

// When ReadInputValue fails, the input counts as 0, which is never high.
double InputOrZero(Part* parts, int i) {
  double v = 0.0;
  if (!ReadInputValue(parts, i, kIn, &v)) v = 0.0;
  return v;
}

void SetRects(Part& p, int x, int y) {
  // The body is 130 by 90 pixels. The bounds reach 11 pixels further left and right for the pins,
  // whose centres lie 70 pixels out.
  p.bodyRect = RCT{y - 45, x - 65, y + 45, x + 65};
  p.boundsRect = RCT{y - 46, x - 76, y + 46, x + 76};
}

void DrawShape(WINDOW win, const Part& p, int x, int y) {
  RCT body = p.bodyRect;
  // choice 1 (Terminal) draws an octagon from {vertical, horizontal} offsets, repeating the first
  // point to close it. choice 2 (Error) draws an oval, and any other value a rounded rectangle.
  switch (p.choice) {
    case 1: {
      static constexpr PNT kOffsets[] = {{45, -45}, {25, -65}, {-25, -65}, {-45, -45}, {-45, 45},
                                         {-25, 65}, {25, 65},   {45, 45},   {45, -45}};
      PartDrawOffsets(win, x, y, kOffsets, 9, true);
      break;
    }
    case 2: xvt_dwin_draw_oval(win, &body); break;
    default: xvt_dwin_draw_roundrect(win, &body, 21, 21); break;
  }
}

// Adapts window text measuring to StateNameLines, whose context is the window.
int MeasureText(void* ctx, const char* s, int n) {
  return xvt_dwin_get_text_width(static_cast<WINDOW>(ctx), s, n);
}

// Dialog copy; initial and gate become bits 0 and 1 of choice2.
struct StateDialogRecord {
  int kind;
  char group[PART_TEXT_SIZE];
  char name[PART_TEXT_SIZE];
  int initial;
  int gate;
  bool existing;
  int result;
};

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<StateDialogRecord*>(xvt_vobj_get_data(dlg));
  if (!r) return 0;
  switch (ev->type) {
    case E_CREATE:
      display::FillList(dlg, kKindList, kKinds, 3, r->kind);
      DialogSetText(dlg, kGroupEdit, r->group);
      DialogSetText(dlg, kNameEdit, r->name);
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kInitialCheck), r->initial != 0);
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kGateCheck), r->gate != 0);
      xvt_vobj_set_visible(xvt_win_get_ctl(dlg, STATE_DIALOG_DELETE), r->existing);
      DialogSelectField(dlg, kNameEdit);
      return 0;
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case kKindList: {
          const int sel = display::ListSelection(dlg, kKindList);
          // Selections outside the three kinds are ignored.
          if (sel >= 0 && sel < 3) r->kind = sel;
          return 0;
        }
        // The text fields are copied into the record on every change, limited to the record's
        // buffer size.
        case kGroupEdit: DialogGetText(dlg, kGroupEdit, r->group, sizeof r->group); return 0;
        case kNameEdit: DialogGetText(dlg, kNameEdit, r->name, sizeof r->name); return 0;
        case kInitialCheck:
          // The check boxes are flipped in the record and set on the control here, not read from
          // the control.
          r->initial = !r->initial;
          xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kInitialCheck), r->initial != 0);
          return 0;
        case kGateCheck:
          r->gate = !r->gate;
          xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kGateCheck), r->gate != 0);
          return 0;
        default: break;
      }
      break;
    default: break;
  }
  // Every other event, including the buttons, goes to StateDialogButtons along with the result
  // field.
  StateDialogButtons(dlg, ev, &r->result);
  return 0;
}

}  // namespace

const std::vector<StateMachineGroup>* StateMachineGroupsOf(WINDOW win) {
  WorkspaceGroups* g = GroupsOf(win);
  return g ? &g->groups : nullptr;
}

// Splits a name into a first line narrower than l1 and a second narrower than l2. A name that fits
// under l1 becomes the first line whole. Otherwise n is one character past what fits, and the
// first line is cut at the last blank within those n characters (dropping the blank), or at n. The
// second line is the rest, cut one character past what fits under l2; anything beyond is dropped.
// With 10-pixel characters, l1 60 and l2 50, "Go to sleep" gives "Go to" and "sleep".
void StateNameLines(const char* name, int l1, int l2, int (*width)(void* ctx, const char* s, int n), void* ctx,
                    std::string* line1, std::string* line2) {
  const std::string s = name;
  const int len = static_cast<int>(s.size());
  line1->clear();
  line2->clear();
  if (width(ctx, s.c_str(), len) < l1) {
    *line1 = s;
    return;
  }
  int longest = 0;
  while (longest < len && width(ctx, s.c_str(), longest + 1) < l1) ++longest;
  const int n = std::min(longest + 1, len);
  if (n >= len) {
    *line1 = s;
    return;
  }
  const size_t blank = s.substr(0, static_cast<size_t>(n)).rfind(' ');
  std::string rest;
  if (blank != std::string::npos) {
    *line1 = s.substr(0, blank);
    rest = s.substr(blank + 1);
  } else {
    *line1 = s.substr(0, static_cast<size_t>(n));
    rest = s.substr(static_cast<size_t>(n));
  }
  int fit = 0;
  while (fit < static_cast<int>(rest.size()) && width(ctx, rest.c_str(), fit + 1) < l2) ++fit;
  *line2 = rest.substr(0, static_cast<size_t>(std::min<int>(fit + 1, static_cast<int>(rest.size()))));
}

void StateMachineAdd(WINDOW win, const char* groupText, const char* nameText, int initial, int gateTriggered) {
  const int n = PartAppend(win, STATEMACHINE_TYPE, nameText);
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  // The part is offset 50 pixels from the append position, and its held output and latch start at
  // 0. choice comes from STATEMACHINE_TYPE, which the dialog sets to the chosen kind before
  // calling this. choice2 packs initial into bit 0 and gateTriggered into bit 1.
  p.version = 0;
  std::snprintf(p.text2, sizeof p.text2, "%s", groupText);
  p.x[0] += 50;
  p.y[0] += 50;
  p.inputCount = 1;
  p.terminalCount = 2;
  p.term[kIn].isInput = 1;
  p.term[kOut].isOutput = 1;
  p.term[kIn].value = 0.0;
  p.held[kOut] = 0.0;
  p.held[kLatch] = 0.0;
  p.choice = std::clamp(SettingsGetInt("STATEMACHINE_TYPE", 0), 0, 2);
  p.choice2 = (initial ? 1 : 0) + 2 * (gateTriggered ? 1 : 0);
  PartFinishCreate(win);
  xvt_win_set_cursor(win, CURSOR_PLACE);
}

void StateMachineLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  // Input pins sit on the left at y and output pins on the right. terminalCount is clamped so
  // pinRect is never indexed past MAX_TERMINALS.
  const int n = std::clamp(p->terminalCount, 0, MAX_TERMINALS);
  for (int k = 0; k < n; ++k)
    p->pinRect[k] = k < p->inputCount ? RCT{y - 5, x - 75, y + 5, x - 65} : RCT{y - 5, x + 65, y + 5, x + 75};
}

void StateMachineDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetRects(*p, x, y);
  // Drawing stops when the clip misses the bounds, before any pin layout.
  if (!PartClipMeets(clip, p->boundsRect)) return;
  StateMachineLayout(win, i);
  const int pen = PartPenWidth(*p);
  // The fill follows the output once it has a value.
  PartSetTools(win, pen, p->hasValue ? ValueToColor(p->term[kOut].value) : UnusedPartColor);
  DrawShape(win, *p, x, y);
  PartDrawTerminals(win, *p, 2, pen);
  PartRestoreTools(win);
  const int kind = std::clamp(p->choice, 0, 2);
  // The initial state gets a filled dot at the upper right, so its kind word shifts 10 pixels left
  // to make room.
  const bool initial = (p->choice2 & 1) != 0;
  display::DrawCentredText(win, x - (initial ? 10 : 0), y - 30, kKindWords[kind]);
  if (initial) {
    display::SetTools(win, 1, COLOR_BLACK, COLOR_BLACK);
    const RCT dot{y - 40, x + 30, y - 20, x + 50};
    xvt_dwin_draw_oval(win, &dot);
    PartRestoreTools(win);
  }
  // When bit 1 of choice2 (the dialog's gate check box) is set, the label reads Strobe; when it is
  // clear, Gate.
  xvt_dwin_draw_text(win, x - 60, y + 5, (p->choice2 & 2) ? "Strobe" : "Gate", -1);
  std::string group = p->text2;
  // The group name is cut to what fits in 122 pixels.
  group.resize(static_cast<size_t>(FitTextLength(win, 122, p->text2)));
  display::DrawCentredText(win, x, y - 10, group.c_str());
  // The allowed name widths shrink for shapes with cut corners. For the first and second line,
  // Transitional allows 122 and 117 pixels, Terminal 114 and 96, and Error 106 and 56.
  static constexpr int kLess1[3] = {0, 8, 16}, kLess2[3] = {5, 18, 50};
  const int l1 = 122 - kLess1[kind], l2 = l1 - kLess2[kind];
  std::string line1, line2;
  StateNameLines(p->name, l1, l2, MeasureText, win, &line1, &line2);
  display::DrawCentredText(win, x, y + 20, line1.c_str());
  if (!line2.empty()) display::DrawCentredText(win, x, y + 40, line2.c_str());
}

void StateMachineOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetRects(*p, x, y);
  DrawShape(win, *p, x, y);
  StateMachineLayout(win, i);
  PartOutlineTerminals(win, *p, 2);
}

int StateMachineHitTest(WINDOW win, int i, PNT pt) { return ControlBodyHitTest(win, i, pt, SetRects); }

int StateMachineDialog(WINDOW win, int i) {
  // Index -1 asks for a new state; any other index must name an existing part.
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  StateDialogRecord r{};
  r.existing = p != nullptr;
  r.result = STATE_DIALOG_CANCEL;
  if (p) {
    r.kind = std::clamp(p->choice, 0, 2);
    std::snprintf(r.group, sizeof r.group, "%s", p->text2);
    std::snprintf(r.name, sizeof r.name, "%s", p->name);
    r.initial = p->choice2 & 1;
    r.gate = (p->choice2 >> 1) & 1;
  } else {
    r.kind = std::clamp(SettingsGetInt("STATEMACHINE_TYPE", 0), 0, 2);
  }
  PartRunDialog(STATEMACHINE_DIALOG, DialogHandler, &r);
  if (r.result == STATE_DIALOG_CANCEL) return 0;
  if (r.result == STATE_DIALOG_DELETE) {
    if (p) DeletePart(win, i);
    return 1;
  }
  // Only the kind is kept as a default; StateMachineAdd reads it from this setting.
  SettingsSetInt("STATEMACHINE_TYPE", r.kind);
  SettingsSave();
  if (!p) {
    StateMachineAdd(win, r.group, r.name, r.initial, r.gate);
    return 1;
  }
  // Edits change only the text and flags. A changed group name takes effect on membership and
  // group numbers only at the next StateMachineResetAll.
  PartErase(win, i);
  p->choice = r.kind;
  p->choice2 = r.initial + 2 * r.gate;
  std::snprintf(p->text2, sizeof p->text2, "%s", r.group);
  std::snprintf(p->name, sizeof p->name, "%s", r.name);
  PartRedraw(win, i);
  return 1;
}

void StateMachineResetAll(WINDOW win, Part* parts, int count) {
  WorkspaceGroups* wg = GroupsOf(win);
  if (!wg) return;
  std::vector<StateMachineGroup>& groups = wg->groups;
  // Groups are rebuilt from scratch. States whose group text matches a group's first member join
  // that group, in PartsOfType order.
  groups.clear();
  wg->publishing = false;  // every reset starts at the input phase
  const std::span<const int32_t> states = PartsOfType(parts, count, STATEMACHINE_TYPE);
  for (int32_t i : states) {
    Part& p = parts[i];
    size_t g = 0;
    while (g < groups.size() && std::strcmp(parts[groups[g].members[0]].text2, p.text2) != 0) ++g;
    if (g == groups.size()) groups.emplace_back();
    // A state past STATE_GROUP_MAX_MEMBERS is left out of its group's list but still gets the
    // group number.
    if (groups[g].members.size() < STATE_GROUP_MAX_MEMBERS) groups[g].members.push_back(i);
    p.words[kGroupWord] = static_cast<int32_t>(g);
  }
  // Only the first initial state met in each group keeps the flag, starting with output and
  // setting at 5. Later initial states lose bit 0 of choice2 for good and start at 0, as
  // non-initial states do.
  std::vector<bool> initialTaken(groups.size(), false);
  for (int32_t i : states) {
    Part& p = parts[i];
    const size_t g = static_cast<size_t>(p.words[kGroupWord]);
    if (p.choice2 & 1) {
      const double in = InputOrZero(parts, i);
      p.term[kIn].value = in;
      // The edge memory takes the current input, so an input that is already high at reset is not
      // seen as a rising edge at the first tick.
      p.held[kEdge] = in;
      if (initialTaken[g]) {
        p.choice2 &= ~1;
        p.setting = 0.0;
        p.term[kOut].value = p.held[kOut] = 0.0;
      } else {
        p.setting = 5.0;
        initialTaken[g] = true;
        p.term[kOut].value = p.held[kOut] = 5.0;
      }
    } else {
      p.term[kOut].value = p.held[kOut] = 0.0;
    }
    // Each state's output is propagated as soon as it is set.
    PartInvalidate(win, p);
    MarkDependents(parts, i, count);
    PropagateChanges(win, parts, count);
  }
  // Republishes the group storage on the workspace now that the vector may have grown.
  GroupsOf(win);
}

// Only latches inputs between ticks; outputs are not touched here. A missing input shows NOVALUE
// and leaves the latch alone.
void StateMachinePropagate(WINDOW, Part* parts, int, int i) {
  Part& p = parts[i];
  double v = 0.0;
  if (!ReadInputValue(parts, i, kIn, &v)) {
    p.term[kIn].value = NOVALUE;
    return;
  }
  p.term[kIn].value = v;
  // With bit 1 of choice2, any input above 2 latches 5. Without it, the first high value is
  // latched and kept until the tick clears it.
  if (p.choice2 & 2) {
    if (v > 2.0) p.held[kLatch] = 5.0;
  } else if (v > 2.0 && p.held[kLatch] < 2.0) {
    p.held[kLatch] = v;
  }
}

void StateMachineTick(WINDOW win, Part* parts, int count) {
  WorkspaceGroups* wg = GroupsOf(win);
  if (!wg) return;
  const std::span<const int32_t> states = PartsOfType(parts, count, STATEMACHINE_TYPE);
  // Read phase: each state combines its current input with the latch, then clears the latch. With
  // bit 1, a latched pulse counts only once the input has fallen again; without it, a latched high
  // always wins.
  if (!wg->publishing) {
    for (int32_t i : states) {
      Part& p = parts[i];
      double x = InputOrZero(parts, i);
      p.term[kIn].value = x;
      if (p.choice2 & 2) {
        if (p.held[kLatch] > 2.0 && x < 2.0) x = p.held[kLatch];
      } else if (p.held[kLatch] > 2.0) {
        x = p.held[kLatch];
      }
      p.term[kIn].value = x;
      p.held[kLatch] = 0.0;
      // A low input (NaN counts as low) re-arms the edge memory.
      if (!(x > 2.0)) p.held[kEdge] = 0.0;
      // On a rising edge, the state becomes pending active and every other member of its group
      // pending inactive. If two members of one group rise in the same tick, the later one in
      // PartsOfType order wins, because it zeroes the earlier one. A state whose input falls stays
      // active until another member rises.
      if (x > 2.0 && !(p.held[kEdge] > 2.0)) {
        p.held[kEdge] = 5.0;
        p.held[kOut] = 5.0;
        const size_t g = static_cast<size_t>(p.words[kGroupWord]);
        if (g < wg->groups.size())
          for (int32_t m : wg->groups[g].members)
            if (m != i && IsState(parts, count, m)) parts[m].held[kOut] = 0.0;
      }
      PartInvalidate(win, p);
    }
  } else {
    // Publish phase: pending values are copied to outputs that differ or have no value yet, and
    // each state is settled on its own. Outputs therefore change one tick after their inputs were
    // read.
    for (int32_t i : states) {
      Part& p = parts[i];
      if (p.term[kOut].value == p.held[kOut] && p.hasValue) continue;
      p.hasValue = 1;
      p.term[kOut].value = p.held[kOut];
      OutputChanged(parts, i, kOut);
      SettleAfterChange(win, parts, count, i);
    }
  }
  wg->publishing = !wg->publishing;
}

// Finds the group by its first member's text and returns the first member whose output is above 2.
// Returns -1 when no member is active, the group is unknown, groupName is null, or there is no
// workspace.
int StateMachineActiveState(WINDOW win, Part* parts, int count, const char* groupName) {
  WorkspaceGroups* wg = GroupsOf(win);
  if (!wg || !groupName) return -1;
  for (const StateMachineGroup& g : wg->groups) {
    if (g.members.empty() || !IsState(parts, count, g.members[0])) continue;
    if (std::strcmp(parts[g.members[0]].text2, groupName) != 0) continue;
    for (int32_t m : g.members)
      if (IsState(parts, count, m) && parts[m].term[kOut].value > 2.0) return m;
    return -1;
  }
  return -1;
}

void RegisterStateMachineParts() {
  static const PartClass state = [] {
    PartClass c;
    // Each Create opens its dialog with index -1, which adds the part when confirmed.
    c.Create = [](WINDOW win, int) { StateMachineDialog(win, -1); };
    c.Draw = StateMachineDraw;
    c.Layout = StateMachineLayout;
    c.Dialog = StateMachineDialog;
    c.Outline = StateMachineOutline;
    c.HitTest = StateMachineHitTest;
    c.Propagate = StateMachinePropagate;
    return c;
  }();
  static const PartClass any = [] {
    PartClass c;
    c.Create = [](WINDOW win, int) { AnyStateDialog(win, -1); };
    c.Draw = AnyStateDraw;
    c.Layout = AnyStateLayout;
    c.Dialog = AnyStateDialog;
    c.Outline = AnyStateOutline;
    c.HitTest = AnyStateHitTest;
    return c;
  }();
  static const PartClass stateName = [] {
    PartClass c;
    c.Create = [](WINDOW win, int) { StateNameDialog(win, -1); };
    c.Draw = StateNameDraw;
    c.Layout = StateNameLayout;
    c.Dialog = StateNameDialog;
    c.Outline = StateNameOutline;
    c.HitTest = StateNameHitTest;
    return c;
  }();
  static const PartFamilyEntry rows[] = {
      {STATEMACHINE_TYPE, &state}, {ANYSTATE_TYPE, &any}, {STATENAME_TYPE, &stateName}};
  RegisterPartFamily(rows);
  // Each hook function receives the whole parts array and picks out its own parts of that type.
  RegisterPartHook(PartHook::StateMachineResetAll, STATEMACHINE_TYPE, StateMachineResetAll);
  RegisterPartHook(PartHook::StateMachineTick, STATEMACHINE_TYPE, StateMachineTick);
  RegisterPartHook(PartHook::AnyStateResetAll, ANYSTATE_TYPE, AnyStateResetAll);
  RegisterPartHook(PartHook::AnyStateTick, ANYSTATE_TYPE, AnyStateResetAll);
  RegisterPartHook(PartHook::StateNameResetAll, STATENAME_TYPE, StateNameResetAll);
  RegisterPartHook(PartHook::StateNameTick, STATENAME_TYPE, StateNameResetAll);
}
