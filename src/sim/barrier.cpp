// Barrier (type 64): a round obstacle for cars, hatched on its colour; an
// enforcing barrier makes a car that touches it crash.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/part_dialog.h"
#include "core/part_window.h"
#include "core/workspace_draw.h"
#include "sim/sim.h"
#include "sim/sim_common.h"
#include "sim/sim_parts.h"
#include "support/dialog_common.h"
#include "support/settings.h"

namespace {

// Dialog resource id; the enum below gives its control ids.
constexpr int kBarrierDialog = 7614;
enum : int { kEnforce = 4, kRadiusLabel = 5, kRadius = 6, kColorLabel = 7, kColorGroup = 8 };

XVT_RES_WINDOW(kBarrierDialog, "Barrier settings.", Check(kEnforce, "Enforcement"),
               Text(kRadiusLabel, "Barrier Radius:"), Edit(kRadius).W(80).SameRow(),
               Text(kColorLabel, "Barrier Color:"), Group(kColorGroup, "Color").Size(90, 56),
               DefButton(PART_DIALOG_OK, "OK"), Button(PART_DIALOG_CANCEL, "Cancel"),
               Button(PART_DIALOG_DELETE, "Delete"));

// Body and bounds are the same square, of side twice the radius in setting, centred on the part's
// point.
void SetRects(WINDOW win, Part& p, int* x, int* y) {
  display::WindowPoint(win, p, x, y);
  const int r = static_cast<int>(p.setting);
  p.bodyRect = RCT{*y - r, *x - r, *y + r, *x + r};
  p.boundsRect = p.bodyRect;
}

// Working copy for the dialog. result receives the button that closed it, and starts as Cancel.
struct BarrierInfo {
  COLOR color;
  int radius;
  bool enforce;
  int result;
};

int32_t BarrierHandler(WINDOW dlg, EVENT* ev) {
  auto* info = static_cast<BarrierInfo*>(xvt_vobj_get_data(dlg));
  // Null data, a refused radius entry and button events all end the handler early. Every path
  // returns 0.
  if (!info || DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK, {{kRadius, true}}) ||
      PartDialogButtonEvent(dlg, ev, &info->result))
    return 0;
  switch (ev->type) {
    case E_CREATE: {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%d", info->radius);
      xvt_vobj_set_title(xvt_win_get_ctl(dlg, kRadius), buf);
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kEnforce), info->enforce);
      display::MakeSwatch(dlg, kColorGroup, &info->color);
      break;
    }
    case E_CONTROL:
      if (ev->v.ctl.id == kEnforce) {
        // The checkbox is toggled by flipping the stored flag and writing it back to the control.
        info->enforce = !info->enforce;
        xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kEnforce), info->enforce);
      } else if (ev->v.ctl.id == kRadius) {
        DialogWholeNumberField(dlg, kRadius, &info->radius);
      }
      break;
    default: break;
  }
  return 0;
}

}  // namespace

void BarrierCreate(WINDOW win, int) {
  // New barriers take the last saved radius (default 30), enforcement (default on) and colour
  // (default yellow). The part's size is the radius plus 30 by the radius plus 50.
  const int radius = SettingsGetInt("BARRIER_RADIUS", 30);
  Part* p = sim::NewPart(win, SIM_BARRIER, "Barrier ", radius + 30, radius + 50);
  if (!p) return;
  p->setting = radius;
  p->choice = SettingsGetInt("BARRIER_ENFORCEMENT", 1);
  p->colors[0] = SettingsGetInt("BARRIER_COLOR", static_cast<int>(sim::kYellow));
  display::BeginPlacingAndCount(win);
}

void BarrierDraw(WINDOW win, int i, const RCT* clip) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  int x = 0, y = 0;
  SetRects(win, *p, &x, &y);
  if (!display::BeginDraw(win, *p, clip)) return;
  const int pen = display::ShowsSelected(*p) ? 3 : 1;
  // The hatch lies over the barrier's colour.
  display::SetTools(win, pen, COLOR_BLACK, static_cast<COLOR>(p->colors[0]));
  xvt_dwin_draw_oval(win, &p->bodyRect);
  DRAW_CTOOLS ct;
  xvt_dwin_get_draw_ctools(win, &ct);
  // Second pass lays a black hatch over it: crossed lines for an enforcing barrier, single
  // diagonals otherwise.
  ct.brush.pat = p->choice ? PAT_DIAGCROSS : PAT_BDIAG;
  ct.brush.color = COLOR_BLACK;
  xvt_dwin_set_draw_ctools(win, &ct);
  xvt_dwin_draw_oval(win, &p->bodyRect);
  display::SetDefaultTools(win);
}

void BarrierOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  int x = 0, y = 0;
  SetRects(win, *p, &x, &y);
  xvt_dwin_draw_oval(win, &p->bodyRect);
}

int BarrierHitTest(WINDOW win, int i, PNT pt) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  int x = 0, y = 0;
  SetRects(win, *p, &x, &y);
  if (!xvt_rect_has_point(&p->bodyRect, pt)) return 0;
  // Inside the square, only points within the true circle count as a hit, and they return 2.
  return std::hypot(pt.h - x, pt.v - y) <= p->setting ? 2 : 0;
}

int BarrierDialog(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  BarrierInfo info{static_cast<COLOR>(p->colors[0]), static_cast<int>(p->setting), p->choice != 0,
                   PART_DIALOG_CANCEL};
  const int result = PartRunSettingsDialog(win, i, kBarrierDialog, BarrierHandler, &info, &info.result);
  // Returns 1 for Delete or OK and 0 otherwise.
  if (result == PART_DIALOG_DELETE) return 1;
  if (result != PART_DIALOG_OK) return 0;
  // The radius is clamped after OK, so 150 becomes 100 and 5 becomes 20. The values are then saved
  // as defaults for the next barrier.
  info.radius = std::clamp(info.radius, 20, 100);
  SettingsSetInt("BARRIER_RADIUS", info.radius);
  SettingsSetInt("BARRIER_ENFORCEMENT", info.enforce ? 1 : 0);
  SettingsSetInt("BARRIER_COLOR", static_cast<int>(info.color));
  SettingsSave();
  // The old area is erased before the radius changes, so a shrinking barrier leaves nothing
  // behind; the new area is then invalidated.
  ErasePart(win, i);
  p->setting = info.radius;
  p->choice = info.enforce ? 1 : 0;
  p->colors[0] = static_cast<int32_t>(info.color);
  display::InvalidatePart(win, *p);
  return 1;
}
