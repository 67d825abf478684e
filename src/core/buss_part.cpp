/*
 * Implements the window side of the Buss In and Buss Out parts: a box holding the bus name, with
 * one terminal on the side given by direction. Create picks a name and calls Add, which appends
 * the part and stores the bus name in text2 and the saved default direction. Draw recomputes the
 * body, bounds and terminal rectangles each time before painting, and Outline and HitTest derive
 * the same geometry on demand. RunDialog fills a BussDialogState for the settings window and acts
 * on its result afterwards. The last name chosen for a Buss In is kept in one shared string.
 */
#include "core/buss_part.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/buss.h"
#include "core/dispatch.h"
#include "core/part_window.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/workspace_commands.h"
#include "core/workspace_draw.h"
#include "support/color_settings.h"
#include "support/part_symbols.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"
#include "toolkit/xvt.h"

namespace {

// Allocated once and never deleted, so the string is never destroyed during static teardown.
std::string& LastName() {
  static auto* name = new std::string();
  return *name;
}

Workspace* Ws(WINDOW win) { return PartWorkspaceOf(win); }
Part* PartOf(WINDOW win, int i) { return PartOfWindow(win, i); }

int NameWidth(WINDOW win, const Part& p) { return xvt_dwin_get_text_width(win, p.text2, -1); }

// Converts point 0 to window coordinates; PNT takes the vertical coordinate first.
PNT Centre(WINDOW win, const Part& p) {
  int x = 0, y = 0;
  PartWindowPoint(win, p, 0, &x, &y);
  return PNT{y, x};
}

// Places a 10-by-10 terminal square beyond the box: direction 0 above, 1 left, 2 below, 3 right;
// any other value leaves pinRect unchanged. The left and right offsets use the name's text width,
// so width 40 at centre x 100 puts a right terminal at x 125..135.
void LayoutTerminal(WINDOW win, Part& p) {
  const int w = NameWidth(win, p);
  const PNT c = Centre(win, p);
  const int x = c.h, y = c.v;
  RCT& r = p.pinRect[0];
  switch (p.direction) {
    case 0: r = RCT{y - 20, x - 5, y - 10, x + 5}; break;
    case 1: r = RCT{y - 5, x - w / 2 - 15, y + 5, x - w / 2 - 5}; break;
    case 2: r = RCT{y + 10, x - 5, y + 20, x + 5}; break;
    case 3: r = RCT{y - 5, x + w / 2 + 5, y + 5, x + w / 2 + 15}; break;
    default: break;
  }
}

// 20 high about the centre and 5 wider than the name on each side. Example: centre (100, 50) with
// width 40 gives left 75, right 125, top 40, bottom 60.
RCT BodyRect(WINDOW win, const Part& p) {
  const int w = NameWidth(win, p);
  const PNT c = Centre(win, p);
  return RCT{c.v - 10, c.h - w / 2 - 5, c.v + 10, c.h + w / 2 + 5};
}

// A negative PartAppend result means nothing was added. Only a Buss In has its terminal flags set
// here, making term[0] an input.
void Add(WINDOW win, int type, const char* name, const char* busName) {
  const int n = PartAppend(win, type, name);
  if (n < 0) return;
  Part& p = Ws(win)->parts[n];
  std::snprintf(p.text2, sizeof p.text2, "%s", busName ? busName : "");
  p.terminalCount = 1;
  p.direction = SettingsGetInt(type == BUSSIN_TYPE ? "BUSSIN_DIRECTION" : "BUSSOUT_DIRECTION", 2);
  if (type == BUSSIN_TYPE) {
    p.term[0].isInput = 1;
    p.term[0].isOutput = 0;
  }
  PartFinishCreate(win);
}

// Stores bodyRect, and a boundsRect a few pixels larger plus 10 toward the terminal side, before
// the clip test. The rectangles therefore stay current even when the part is not painted.
void Draw(WINDOW win, int i, const RCT* clip, bool in) {
  Workspace* ws = Ws(win);
  Part* pp = PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  const RCT body = BodyRect(win, p);
  p.bodyRect = body;
  RCT b{body.top - 3, body.left - 3, body.bottom + 2, body.right + 2};
  switch (p.direction) {
    case 0: b.top -= 10; break;
    case 1: b.left -= 10; break;
    case 2: b.bottom += 10; break;
    case 3: b.right += 10; break;
    default: break;
  }
  p.boundsRect = b;
  PreparePartNameLabel(win, &p);
  if (clip && !xvt_rect_intersect(nullptr, clip, &p.boundsRect)) return;
  DrawPartNameLabel(win, &p);
  COLOR fill;
  // A Buss In uses its own hasValue and terminal value, with UnusedPartColor when hasValue is
  // clear. A Buss Out instead asks GetInputValue about its terminal. A shorted part takes
  // ShortCircuitColor in both cases.
  if (in) {
    if (!p.hasValue)
      fill = UnusedPartColor;
    else if (p.shorted)
      fill = ShortCircuitColor;
    else
      fill = ValueToColor(p.term[0].value);
  } else {
    if (GetInputValue(ws->parts, i, 0))
      fill = p.shorted ? ShortCircuitColor : ValueToColor(p.term[0].value);
    else
      fill = UnusedPartColor;
  }
  // Drawn with thick pens when selected and bandMark differ.
  const bool highlighted = p.selected != p.bandMark;
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  if (highlighted) ct.pen.width = 3;
  ct.brush.color = fill;
  xvt_dwin_set_draw_ctools(win, &ct);
  xvt_dwin_draw_rect(win, &body);
  const int w = NameWidth(win, p);
  const PNT c = Centre(win, p);
  xvt_dwin_draw_text(win, c.h - w / 2, c.v + 5, p.text2, -1);
  // The terminal is laid out after the body is drawn, from the same centre and text width.
  LayoutTerminal(win, p);
  xvt_app_get_default_ctools(&ct);
  ct.brush.color = TerminalColor;
  ct.pen.width = highlighted ? 3 : 1;
  xvt_dwin_set_draw_ctools(win, &ct);
  xvt_dwin_draw_oval(win, &p.pinRect[0]);
  SetDefaultTools(win, false);
}

// Draws with whatever tools are current. It recomputes the body and updates pinRect but leaves
// bodyRect and boundsRect as they were.
void Outline(WINDOW win, int i) {
  Part* p = PartOf(win, i);
  if (!p) return;
  const RCT body = BodyRect(win, *p);
  xvt_dwin_draw_rect(win, &body);
  LayoutTerminal(win, *p);
  xvt_dwin_draw_oval(win, &p->pinRect[0]);
}

// Only the body counts, so a point on the terminal returns 0.
int HitTest(WINDOW win, int i, PNT pt) {
  Part* p = PartOf(win, i);
  if (!p) return 0;
  const RCT body = BodyRect(win, *p);
  return xvt_rect_has_point(&body, pt) ? 1 : 0;
}

// Reaches the event handler through the window's data pointer. RunDialog reads direction, name and
// result back from it once xvt_win_create_res returns.
struct BussDialogState {
  bool in;
  WINDOW owner;
  int direction;
  char name[PART_TEXT_SIZE + 1];
  int result;  // 1 OK, 2 Cancel, 3 Delete
};

// Registers both dialog layouts once, during static initialisation. They differ only in the name
// control: an edit field for Buss In, a combo for Buss Out. Ids 6..9 are the radios in direction
// order, and 11 is the name.
[[maybe_unused]] const bool kBussResources = [] {
  using namespace xres;
  static const Ctl inCtls[] = {
      Text(10, "Name:"), Edit(11).W(160),
      GroupBegin(4, " Terminal Location "), Radio(6, "Top").NewGroup(), Radio(7, "Left"),
      Radio(8, "Bottom"), Radio(9, "Right"), GroupEnd(),
      DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete")};
  static const Ctl outCtls[] = {
      Text(10, "Name:"), Combo(11).W(160),
      GroupBegin(4, " Terminal Location "), Radio(6, "Top").NewGroup(), Radio(7, "Left"),
      Radio(8, "Bottom"), Radio(9, "Right"), GroupEnd(),
      DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete")};
  XvtResAddWindow(BUSSIN_RESOURCE, "BussIn Settings", inCtls);
  return XvtResAddWindow(BUSSOUT_RESOURCE, "BussOut Settings", outCtls);
}();

// Checks radio 6 + direction; an out-of-range direction or a missing control leaves the radios as
// they were.
void CheckDirection(WINDOW win, int direction) {
  WINDOW group[4];
  for (int k = 0; k < 4; ++k) group[k] = xvt_win_get_ctl(win, 6 + k);
  if (direction >= 0 && direction < 4 && group[direction]) xvt_ctl_check_radio_button(group[direction], group, 4);
}

// With no state attached the handler exits fatally. Button events go first to
// PartDialogButtonEvent, which is given result to set.
int32_t DialogHandler(WINDOW win, EVENT* ev, const char* who) {
  auto* s = static_cast<BussDialogState*>(xvt_vobj_get_data(win));
  if (!s) xvt_dm_post_fatal_exit("%s: no dialog record", who);
  if (PartDialogButtonEvent(win, ev, &s->result)) return 0;
  switch (ev->type) {
    case E_CREATE: {
      WINDOW field = xvt_win_get_ctl(win, 11);
      if (field) {
        // A Buss Out's list offers the name of every Buss In in the owner workspace, repeats
        // included.
        if (!s->in) {
          Workspace* ws = Ws(s->owner);
          for (int i = 0; ws && i < ws->partCount; ++i)
            if (ws->parts[i].type == BUSSIN_TYPE) xvt_list_add(field, -1, ws->parts[i].text2);
        }
        xvt_vobj_set_title(field, s->name);
        xvt_ctl_set_text_sel(field, 0, 999);
        xvt_scr_set_focus_vobj(field);
      }
      CheckDirection(win, s->direction);
      break;
    }
    case E_UPDATE:
      xvt_dwin_clear(win, static_cast<COLOR>(xvt_vobj_get_attr(NULL_WIN, ATTR_BACK_COLOR)));
      break;
    case E_CHAR:
      // Tab steps the direction 0, 3, 2, 1, 0, that is top, right, bottom, left.
      if (ev->v.chr.ch == K_TAB) {
        static constexpr int kNext[4] = {3, 0, 1, 2};
        s->direction = kNext[std::clamp(s->direction, 0, 3)];
        CheckDirection(win, s->direction);
      }
      break;
    case E_CONTROL: {
      const int id = ev->v.ctl.id;
      if (id >= 6 && id <= 9) {
        s->direction = id - 6;
        CheckDirection(win, s->direction);
      } else if (id == 11) {
        // The name is re-read on every event from control 11, so s->name already holds the typed
        // text when OK is pressed.
        xvt_vobj_get_title(ev->v.ctl.ci.win ? ev->v.ctl.ci.win : xvt_win_get_ctl(win, 11), s->name,
                           PART_TEXT_SIZE + 1);
      }
      break;
    }
    default:
      break;
  }
  return 0;
}

// Result starts at 2, so a dialog closed without setting result changes nothing. With no part at
// i, the direction comes from settings and the name from the last Buss In name.
int RunDialog(WINDOW win, int i, bool in) {
  Workspace* ws = Ws(win);
  if (!ws) return 0;
  BussDialogState s{};
  s.in = in;
  s.owner = win;
  s.result = 2;
  const char* key = in ? "BUSSIN_DIRECTION" : "BUSSOUT_DIRECTION";
  if (Part* p = PartOf(win, i)) {
    s.direction = p->direction;
    std::snprintf(s.name, sizeof s.name, "%s", p->text2);
  } else {
    s.direction = SettingsGetInt(key, 2);
    std::snprintf(s.name, sizeof s.name, "%s", LastName().c_str());
  }
  xvt_win_create_res(in ? BUSSIN_RESOURCE : BUSSOUT_RESOURCE, xvt_app_task_window(), EM_ALL,
                     in ? BussInDialogHandler : BussOutDialogHandler, &s);
  if (s.result == 2) return 0;
  if (s.result == 3) {
    // Delete returns 1 even when no part existed to delete.
    if (PartOf(win, i)) DeletePart(win, i);
    return 1;
  }
  // The chosen direction becomes the saved default for the next part of this kind.
  SettingsSetInt(key, s.direction);
  SettingsSave();
  // Cuts the name to PART_TEXT_SIZE - 1 characters before it is used.
  s.name[PART_TEXT_SIZE - 1] = '\0';
  Part* p = PartOf(win, i);
  // No part at i means the dialog was for a new part, which is added with the chosen name.
  if (!p) {
    if (in) {
      SetLastBusName(s.name);
      BussInAdd(win, "Buss In ", s.name);
    } else {
      BussOutAdd(win, "Buss Out ", s.name);
    }
    return 1;
  }
  // The old terminal rectangle lets a connected part be shifted so its terminal stays put.
  // Example: if a direction change moves the terminal's left from 100 to 80, x[0] grows by 20.
  const RCT old = p->pinRect[0];
  ErasePart(win, i);
  p->direction = s.direction;
  std::snprintf(p->text2, sizeof p->text2, "%.*s", PART_TEXT_SIZE - 1, s.name);
  if (in) SetLastBusName(s.name);
  if (IsOutputConnected(ws->parts, i, ws->partCount)) {
    LayoutTerminal(win, *p);
    p->x[0] += old.left - p->pinRect[0].left;
    p->y[0] += old.top - p->pinRect[0].top;
  }
  DrawPart(win, i, nullptr);
  return 1;
}

}  // namespace

// Returns the shared name a new Buss Out takes.
const std::string& LastBusName() { return LastName(); }
// Copies at most 512 characters; a null name becomes empty.
void SetLastBusName(const char* name) { LastName().assign(name ? name : "", 0, 512); }

// Counts like three base-26 digits with carry: AAZ becomes ABA, AZZ becomes BAA, and ZZZ wraps to
// AAA. name[3] is never touched.
void NextBusName(char name[4]) {
  for (int k = 2; k >= 0; --k) {
    if (name[k] < 'Z') {
      ++name[k];
      return;
    }
    name[k] = 'A';
  }
}

// Takes the first name from AAA upward that no Buss In uses. When every name is taken the loop
// stops at ZZZ, which is then shared.
void BussInCreate(WINDOW win, int) {
  Workspace* ws = Ws(win);
  if (!ws) return;
  char name[4] = "AAA";
  auto used = [&](const char* n) {
    for (int i = 0; i < ws->partCount; ++i)
      if (ws->parts[i].type == BUSSIN_TYPE && std::strcmp(ws->parts[i].text2, n) == 0) return true;
    return false;
  };
  while (used(name) && std::strcmp(name, "ZZZ") != 0) NextBusName(name);
  SetLastBusName(name);
  BussInAdd(win, "Buss In ", name);
}

// A new Buss Out joins the bus last named for a Buss In, or an empty name if there is none yet.
void BussOutCreate(WINDOW win, int) { BussOutAdd(win, "Buss Out ", LastName().c_str()); }

void BussInAdd(WINDOW win, const char* name, const char* busName) { Add(win, BUSSIN_TYPE, name, busName); }
void BussOutAdd(WINDOW win, const char* name, const char* busName) { Add(win, BUSSOUT_TYPE, name, busName); }

void BussInLayout(WINDOW win, int i) {
  if (Part* p = PartOf(win, i)) LayoutTerminal(win, *p);
}
// Both kinds share one terminal layout.
void BussOutLayout(WINDOW win, int i) { BussInLayout(win, i); }
void BussInDraw(WINDOW win, int i, const RCT* clip) { Draw(win, i, clip, true); }
void BussOutDraw(WINDOW win, int i, const RCT* clip) { Draw(win, i, clip, false); }
void BussInOutline(WINDOW win, int i) { Outline(win, i); }
void BussOutOutline(WINDOW win, int i) { Outline(win, i); }
int BussInHitTest(WINDOW win, int i, PNT p) { return HitTest(win, i, p); }
int BussOutHitTest(WINDOW win, int i, PNT p) { return HitTest(win, i, p); }
int BussInDialog(WINDOW win, int i) { return RunDialog(win, i, true); }
int BussOutDialog(WINDOW win, int i) { return RunDialog(win, i, false); }
int32_t BussInDialogHandler(WINDOW win, EVENT* ev) { return DialogHandler(win, ev, "BussInDialogHandler"); }
int32_t BussOutDialogHandler(WINDOW win, EVENT* ev) { return DialogHandler(win, ev, "BussOutDialogHandler"); }

// Fills complete PartClass tables for both types, including Create, Dialog and the button numbers,
// and registers them as one family.
void RegisterBussPartWindows() {
  static const PartClass bussIn = [] {
    PartClass c;
    c.Draw = BussInDraw;
    c.Layout = BussInLayout;
    c.Dialog = BussInDialog;
    c.Outline = BussInOutline;
    c.Create = BussInCreate;
    c.HitTest = BussInHitTest;
    c.Propagate = BussInPropagate;
    c.button = 799;
    return c;
  }();
  static const PartClass bussOut = [] {
    PartClass c;
    c.Draw = BussOutDraw;
    c.Layout = BussOutLayout;
    c.Dialog = BussOutDialog;
    c.Outline = BussOutOutline;
    c.Create = BussOutCreate;
    c.HitTest = BussOutHitTest;
    c.Propagate = BussOutPropagate;
    c.button = 800;
    return c;
  }();
  static const PartFamilyEntry rows[] = {{BUSSIN_TYPE, &bussIn}, {BUSSOUT_TYPE, &bussOut}};
  RegisterPartFamily(rows);
}
