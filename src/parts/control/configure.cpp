/*
 * Implements the Configure part, a rounded box with one input that shows the name of a
 * configuration group and applies that group when its input rises above 2.0. ConfigureDialog
 * chooses the group from the workspace's group list, and its Manage button opens the groups
 * window, so groups can be edited before one is picked. Draw, Outline and HitTest each recompute
 * the part's rectangles with SetRects before using them, so a moved part never uses stale
 * rectangles. RegisterConfigurePart installs the part class and the group window's services
 * together.
 */
#include "parts/control/configure.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/dispatch.h"
#include "core/propagate.h"
#include "parts/control/config_groups.h"
#include "parts/display/display_common.h"
#include "parts/logic/logic_family.h"
#include "parts/logic/math_part_dialog.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"

namespace {

constexpr int kList = 5, kManage = 6;
constexpr COLOR kConfigureColor = XvtMakeColor(17, 170, 85);

XVT_RES_WINDOW(CONFIGURE_DIALOG, "Set Configure Settings", Text(4, "Configurations:"), ListButton(kList).W(220),
               Button(kManage, "Manage Configs").SameRow(), DefButton(1, "OK"), Button(2, "Cancel"),
               Button(3, "Delete").Hidden());

// The body is 100 by 30 pixels centred on the part's point. The bounds reach 11 pixels further
// left so that they enclose the input pin, which ConfigureLayout places from x-60 to x-50.
void SetRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  PartWindowPoint(win, p, 0, &x, &y);
  p.bodyRect = RCT{y - 15, x - 50, y + 15, x + 50};
  p.boundsRect = RCT{y - 16, x - 61, y + 16, x + 51};
}

// base comes first because the dialog is run with base while Handler reads the window data back as
// the whole record. name holds the chosen group name, at most 49 characters plus the terminator.
struct ConfigureInfo {
  MathPartDialog base;
  WINDOW owner;
  Workspace* ws;
  char name[50];
};

// The list of group names with the one named selected; a name that no
// group has becomes the first group's.
void FillGroups(WINDOW dlg, ConfigureInfo& d) {
  WINDOW list = xvt_win_get_ctl(dlg, kList);
  if (!list) return;
  xvt_list_clear(list);
  int sel = -1;
  for (int g = 0; g < d.ws->configGroupCount; ++g) {
    xvt_list_add(list, -1, d.ws->configGroups[g].name);
    // With duplicate group names, the first one in the list is selected.
    if (sel < 0 && std::strcmp(d.ws->configGroups[g].name, d.name) == 0) sel = g;
  }
  // With no groups the list stays empty and name is left unchanged.
  if (d.ws->configGroupCount == 0) return;
  if (sel < 0) {
    sel = 0;
    std::snprintf(d.name, sizeof d.name, "%s", d.ws->configGroups[0].name);
  }
  xvt_list_set_sel(list, sel, true);
}

int32_t Handler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<ConfigureInfo*>(xvt_vobj_get_data(dlg));
  if (!d) return 0;
  if (ev->type == E_CREATE) FillGroups(dlg, *d);
  // Choosing a row copies that group's name, so OK stores whatever is selected when the dialog
  // closes.
  if (ev->type == E_CONTROL && ev->v.ctl.id == kList) {
    WINDOW list = xvt_win_get_ctl(dlg, kList);
    const int sel = list ? xvt_list_get_sel_index(list) : -1;
    if (sel >= 0 && sel < d->ws->configGroupCount)
      std::snprintf(d->name, sizeof d->name, "%s", d->ws->configGroups[sel].name);
    return 0;
  }
  // The groups window is opened without apply (0) on the selected group, or on group 0 when
  // nothing is selected. The list is refilled afterwards because groups may have been added,
  // renamed or removed.
  if (ev->type == E_CONTROL && ev->v.ctl.id == kManage) {
    WINDOW list = xvt_win_get_ctl(dlg, kList);
    const int sel = list ? xvt_list_get_sel_index(list) : 0;
    ConfigGroupsOpen(d->owner, 0, sel < 0 ? 0 : sel);
    FillGroups(dlg, *d);
    return 0;
  }
  // Create events also reach here after FillGroups, so the common dialog code still sets up its
  // own buttons.
  MathPartDialogEvent(dlg, ev, d->base);
  return 0;
}

}  // namespace

// With i < 0 the dialog creates a new part, and Delete stays hidden. The function returns 0 on
// Cancel or when the workspace or part is missing, and 1 otherwise.
int ConfigureDialog(WINDOW win, int i) {
  Workspace* ws = PartWorkspaceOf(win);
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (!ws || (i >= 0 && !p)) return 0;
  ConfigureInfo d{};
  d.base.ok = 1;
  d.base.cancel = 2;
  d.base.del = 3;
  d.base.keys = true;
  d.base.showDelete = p != nullptr;
  d.owner = win;
  d.ws = ws;
  // A new part starts with an empty name, so FillGroups selects the first group.
  std::snprintf(d.name, sizeof d.name, "%.49s", p ? p->text2 : "");
  const int result = RunMathPartDialog(win, i, CONFIGURE_DIALOG, d.base, Handler);
  if (result == d.base.cancel) return 0;
  if (result == d.base.del) return 1;
  if (p) {
    PartErase(win, i);
    std::snprintf(p->text2, sizeof p->text2, "%s", d.name);
    PartRedraw(win, i);
    return 1;
  }
  // A new part gets one input terminal and direction 1. The cursor is then set so the user can
  // place the part.
  const int n = PartAppend(win, CONFIGURE_TYPE, "Configure ");
  if (n < 0) return 1;
  Part& q = ws->parts[n];
  std::snprintf(q.text2, sizeof q.text2, "%s", d.name);
  q.direction = 1;
  q.terminalCount = 1;
  q.inputCount = 1;
  q.term[0].isInput = 1;
  PartFinishCreate(win);
  xvt_win_set_cursor(win, CURSOR_PLACE);
  return 1;
}

void ConfigureLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  if (Part* p = PartAt(win, i, &x, &y)) p->pinRect[0] = RCT{y - 5, x - 60, y + 5, x - 50};
}

void ConfigureDraw(WINDOW win, int i, const RCT* clip) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  SetRects(win, *p);
  if (!PartBeginDraw(win, p, clip)) return;
  const int pen = PartPenWidth(*p);
  PartSetTools(win, pen, p->hasValue ? kConfigureColor : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 5, 5);
  std::string name = p->text2;
  while (!name.empty() && xvt_dwin_get_text_width(win, name.c_str(), -1) >= 86) name.pop_back();
  xvt_dwin_draw_text(win, p->bodyRect.left + 7, p->bodyRect.top + 19, name.c_str(), -1);
  ConfigureLayout(win, i);
  PartDrawTerminals(win, *p, 1, pen);
  PartRestoreTools(win);
}

void ConfigureOutline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  SetRects(win, *p);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 5, 5);
  ConfigureLayout(win, i);
  PartOutlineTerminals(win, *p, 1);
}

int ConfigureHitTest(WINDOW win, int i, PNT pt) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  SetRects(win, *p);
  return xvt_rect_has_point(&p->bodyRect, pt) ? 1 : 0;
}

// The input counts as high above 2.0. The part is redrawn only when the input crosses that level,
// or on its first value.
void ConfigurePropagate(WINDOW win, Workspace* ws, Part* parts, int i) {
  Part& p = parts[i];
  double now = 0.0;
  if (!ReadInputValue(parts, i, 0, &now)) return;
  const double old = p.term[0].value;
  p.term[0].value = now;
  if ((now > 2.0) != (old > 2.0) || !p.hasValue) {
    p.hasValue = 1;
    if (win) PartInvalidate(win, p);
  }
  // The group is applied only on a rising edge. For example, old 0 and now 5 applies it, while old
  // 5 and now 3 does nothing, so holding the input high never applies the group again.
  if (!(old > 2.0) && now > 2.0 && p.text2[0] && ws) {
    // Copied: applying the group evaluates parts, which may change the text.
    const std::string name = p.text2;
    ConfigApplyGroup(win, ws, name.c_str());
  }
}

// The class is static so that the registered pointer stays valid. The Create entry opens the
// dialog with i = -1, and Propagate looks up the workspace only when a window is given.
void RegisterConfigurePart() {
  static const PartClass row = [] {
    PartClass c = LogicRow(ConfigureDraw, ConfigureLayout, ConfigureDialog, ConfigureOutline,
                           [](WINDOW win, int) { ConfigureDialog(win, -1); }, ConfigureHitTest,
                           [](WINDOW win, Part* parts, int, int i) {
                             ConfigurePropagate(win, win ? PartWorkspaceOf(win) : nullptr, parts, i);
                           });
    c.button = 794;
    c.commands[0] = 752;
    return c;
  }();
  static const PartFamilyEntry rows[] = {{CONFIGURE_TYPE, &row}};
  RegisterPartFamily(rows);
  RegisterConfigGroups();
}
