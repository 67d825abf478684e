// True and False: constant logic sources of 5.0 and 0.0. Their value is set
// at every reset of the circuit; the dialog moves the terminal to another
// side, keeping it at the wire's end when something reads it.
#include <cstdlib>

#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "core/workspace_draw.h"
#include "parts/logic/logic_sources.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

// Radio ids 6–9 map onto directions 0–3 (top, left, bottom, right) by subtracting kTopRadio.
constexpr int kOk = 1, kCancel = 2, kDelete = 3, kTopRadio = 6;

XVT_RES_WINDOW(7323, "True Settings", GroupBegin(4, " Terminal Location "), Radio(6, "Top").NewGroup(),
               Radio(7, "Left"), Radio(8, "Bottom"), Radio(9, "Right"), GroupEnd(), DefButton(kOk, "OK"),
               Button(kCancel, "Cancel"), Button(kDelete, "Delete"));
XVT_RES_WINDOW(7146, "False Settings", GroupBegin(4, " Terminal Location "), Radio(6, "Top").NewGroup(),
               Radio(7, "Left"), Radio(8, "Bottom"), Radio(9, "Right"), GroupEnd(), DefButton(kOk, "OK"),
               Button(kCancel, "Cancel"), Button(kDelete, "Delete"));

// What differs between the two sources.
struct LogicSourceKind {
  int type;
  const char* name;
  // Settings key under which the last chosen direction is stored; new parts of this kind read
  // their starting direction from it.
  const char* directionKey;
  // Used when the setting is absent: 2 puts the True terminal at the bottom, and 0 puts the False
  // terminal at the top.
  int defaultDirection;
  // Level driven onto the output at each reset.
  double value;
  int dialogResource;
  // Computes pinRect[0] for the current direction; SourceDialog calls it before and after moving
  // the part.
  void (*layout)(WINDOW win, int i);
};

const LogicSourceKind kTrue{TRUE_TYPE, "True ", "TRUE_DIRECTION", 2, 5.0, 7323, TrueLayout};
const LogicSourceKind kFalse{FALSE_TYPE, "False ", "FALSE_DIRECTION", 0, 0.0, 7146, FalseLayout};

struct SourceDialogRecord {
  // Radio control handles, filled on E_CREATE so that ShowDirection can check one of them.
  WINDOW radios[4];
  int32_t direction;
  int32_t result;
};

// New sources take their direction from settings, so each new part repeats the last choice made in
// its dialog.
void SourceCreate(const LogicSourceKind& k, WINDOW win) {
  const int n = PartAppend(win, k.type, k.name);
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  p.terminalCount = 1;
  p.term[0].isOutput = 1;
  p.direction = SettingsGetInt(k.directionKey, k.defaultDirection);
  p.held[0] = k.value;
  PartFinishCreate(win);
}

// Writing the value at reset makes it visible to connected parts before anything else evaluates.
void SourceResetInit(const LogicSourceKind& k, WINDOW win, Part* parts, int count, int i) {
  PartSetOutput(win, parts, count, i, 0, k.value);
}

// The colour of a source's body: unused while nothing reads it.
COLOR SourceColor(WINDOW win, int i, const Part& p) {
  const Workspace* ws = PartWorkspaceOf(win);
  if (!ws || !IsOutputConnected(ws->parts, i, ws->partCount)) return UnusedPartColor;
  return p.shorted ? ShortCircuitColor : ValueToColor(p.term[0].value);
}

void Line(WINDOW win, int x0, int y0, int x1, int y1) {
  xvt_dwin_draw_set_pos(win, PNT{y0, x0});
  xvt_dwin_draw_line(win, PNT{y1, x1});
}

void PlusSign(WINDOW win, int x, int y) {
  Line(win, x - 15, y, x + 15, y);
  Line(win, x, y - 15, x, y + 15);
}

void FalseTriangle(WINDOW win, int x, int y) {
  const PNT pts[] = {{-15, -15}, {15, 0}, {-15, 15}, {-15, -15}};
  PartDrawOffsets(win, x, y, pts, 4, true);
}

void ShowDirection(const SourceDialogRecord& r) {
  // An out-of-range direction leaves the radios as they are instead of indexing past the array.
  if (r.direction >= 0 && r.direction < 4) xvt_ctl_check_radio_button(r.radios[r.direction], r.radios, 4);
}

int32_t SourceDialogHandler(WINDOW win, EVENT* ev) {
  auto* r = static_cast<SourceDialogRecord*>(xvt_vobj_get_data(win));
  if (!r) return 0;
  if (ev->type == E_CREATE) {
    for (int k = 0; k < 4; ++k) r->radios[k] = xvt_win_get_ctl(win, kTopRadio + k);
    ShowDirection(*r);
  } else if (ev->type == E_CONTROL && ev->v.ctl.id >= kTopRadio && ev->v.ctl.id < kTopRadio + 4) {
    r->direction = ev->v.ctl.id - kTopRadio;
    ShowDirection(*r);
  } else if (ev->type == E_CHAR && ev->v.chr.ch == K_TAB) {
    // Clockwise: top, right, bottom, left.
    static constexpr int kNext[4] = {3, 0, 1, 2};
    // From top (0), the next is right (3), then bottom (2), then left (1), then back to top. An
    // invalid direction restarts at top.
    r->direction = r->direction >= 0 && r->direction < 4 ? kNext[r->direction] : 0;
    ShowDirection(*r);
  } else if (ev->type == E_CONTROL && ev->v.ctl.id == kDelete) {
    DialogEnd(win, &r->result, kDelete);
    return 0;
  }
  DialogCommonEvent(win, ev, kOk, kCancel, &r->result);
  return 0;
}

int SourceDialog(const LogicSourceKind& k, WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  // The record starts from the part's current direction, with Cancel as the result until a button
  // is pressed.
  SourceDialogRecord r{{}, p->direction, kCancel};
  const int result = PartRunSettingsDialog(win, i, k.dialogResource, SourceDialogHandler, &r, &r.result);
  // Cancel returns 0. Delete returns 1 without applying or saving the chosen direction.
  if (result != kOk) return result == kDelete ? 1 : 0;
  SettingsSetInt(k.directionKey, r.direction);
  SettingsSave();
  // This layout uses the old direction, so before captures where the terminal sat before the
  // change.
  k.layout(win, i);
  const RCT before = p->pinRect[0];
  PartErase(win, i);
  p->direction = r.direction;
  Workspace* ws = PartWorkspaceOf(win);
  // When something reads the output, the part shifts so the new terminal lands on the old one's
  // spot. For True at y = 100 switched from bottom to top, the old pin top was 115 and the new one
  // is 75, so y grows by 40 and the top pin ends at 115.
  if (ws && IsOutputConnected(ws->parts, i, ws->partCount)) {
    k.layout(win, i);
    p->x[0] += before.left - p->pinRect[0].left;
    p->y[0] += before.top - p->pinRect[0].top;
  }
  // Re-laid out at the final position so pinRect matches what PartRedraw draws.
  k.layout(win, i);
  PartRedraw(win, i);
  return 1;
}

}  // namespace

void TrueCreate(WINDOW win) { SourceCreate(kTrue, win); }
void FalseCreate(WINDOW win) { SourceCreate(kFalse, win); }
void TrueResetInit(WINDOW win, Part* parts, int count, int i) { SourceResetInit(kTrue, win, parts, count, i); }
void FalseResetInit(WINDOW win, Part* parts, int count, int i) { SourceResetInit(kFalse, win, parts, count, i); }
int TrueDialog(WINDOW win, int i) { return SourceDialog(kTrue, win, i); }
int FalseDialog(WINDOW win, int i) { return SourceDialog(kFalse, win, i); }

void SaveTrueDirection(int direction) {
  SettingsSetInt("TRUE_DIRECTION", direction);
  SettingsSave();
}

void SaveFalseDirection(int direction) {
  SettingsSetInt("FALSE_DIRECTION", direction);
  SettingsSave();
}

void TrueLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  // An unknown direction leaves pinRect[0] untouched.
  switch (p->direction) {
    case 0: p->pinRect[0] = RCT{y - 25, x - 5, y - 15, x + 5}; break;
    case 1: p->pinRect[0] = RCT{y - 5, x - 25, y + 5, x - 15}; break;
    case 2: p->pinRect[0] = RCT{y + 15, x - 5, y + 25, x + 5}; break;
    case 3: p->pinRect[0] = RCT{y - 5, x + 15, y + 5, x + 25}; break;
    default: break;
  }
  p->bodyRect = RCT{y - 17, x - 17, y + 17, x + 17};
}

void TrueDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  p->bodyRect = RCT{y - 17, x - 17, y + 17, x + 17};
  // The bounds extend 10 pixels toward whichever side carries the terminal.
  RCT b{y - 20, x - 20, y + 19, x + 19};
  switch (p->direction) {
    case 0: b.top -= 10; break;
    case 1: b.left -= 10; break;
    case 2: b.bottom += 10; break;
    case 3: b.right += 10; break;
    default: break;
  }
  p->boundsRect = b;
  if (!PartBeginDraw(win, p, clip)) return;
  // The plus is drawn twice: first as a thick black stroke (9 wide for a pen width of 3, otherwise
  // 5), then as a 3-wide stroke in the value colour on top, which leaves a black rim around it.
  const bool wide = PartPenWidth(*p) == 3;
  DRAW_CTOOLS t;
  xvt_app_get_default_ctools(&t);
  t.pen.width = wide ? 9 : 5;
  t.pen.color = COLOR_BLACK;
  xvt_dwin_set_draw_ctools(win, &t);
  PlusSign(win, x, y);
  t.pen.width = 3;
  t.pen.color = SourceColor(win, i, *p);
  xvt_dwin_set_draw_ctools(win, &t);
  PlusSign(win, x, y);
  TrueLayout(win, i);
  PartDrawTerminals(win, *p, 1, wide ? 3 : 1);
  PartRestoreTools(win);
}

void TrueOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  PlusSign(win, x, y);
  TrueLayout(win, i);
  PartOutlineTerminals(win, *p, 1);
}

int TrueHitTest(WINDOW win, int i, PNT pt) {
  int x = 0, y = 0;
  if (!PartAt(win, i, &x, &y)) return 0;
  const RCT body{y - 17, x - 17, y + 17, x + 17};
  if (!xvt_rect_has_point(&body, pt)) return 0;
  // Only points within 4 pixels of either bar of the plus count as hits. A point 10 pixels right
  // of and 10 below the centre lies inside the body but misses.
  return std::abs(pt.h - x) > 4 && std::abs(pt.v - y) > 4 ? 0 : 1;
}

void FalseLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  switch (p->direction) {
    case 0: p->pinRect[0] = RCT{y - 25, x - 5, y - 15, x + 5}; break;
    // The left and right pins are centred at y - 15, the level of the triangle's top edge, rather
    // than at the centre.
    case 1: p->pinRect[0] = RCT{y - 20, x - 25, y - 10, x - 15}; break;
    case 2: p->pinRect[0] = RCT{y + 15, x - 5, y + 25, x + 5}; break;
    case 3: p->pinRect[0] = RCT{y - 20, x + 15, y - 10, x + 25}; break;
    default: break;
  }
  p->bodyRect = RCT{y - 15, x - 15, y + 15, x + 15};
}

void FalseDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  p->bodyRect = RCT{y - 15, x - 15, y + 15, x + 15};
  RCT b{y - 16, x - 16, y + 17, x + 17};
  switch (p->direction) {
    case 0: b.top -= 10; break;
    // On the left and right the bounds also rise by 5, because those pins start at y - 20, above
    // the body's top at y - 15.
    case 1: b.left -= 10; b.top -= 5; break;
    case 2: b.bottom += 10; break;
    case 3: b.right += 10; b.top -= 5; break;
    default: break;
  }
  p->boundsRect = b;
  if (!PartBeginDraw(win, p, clip)) return;
  const int pen = PartPenWidth(*p);
  PartSetTools(win, pen, SourceColor(win, i, *p));
  FalseTriangle(win, x, y);
  FalseLayout(win, i);
  PartDrawTerminals(win, *p, 1, pen);
  PartRestoreTools(win);
}

void FalseOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  FalseTriangle(win, x, y);
  FalseLayout(win, i);
  PartOutlineTerminals(win, *p, 1);
}

// y here is the triangle's top edge. The half-width is 15 at the top and shrinks to 0 at the apex
// 30 pixels lower: at p.v = y + 10 it is 10, so only p.h within x ± 10 counts as inside.
bool FalseOutsideTriangle(int x, int y, PNT p) {
  const int h = (y + 30 - p.v) / 2;
  return p.h < x - h || p.h > x + h;
}

int FalseHitTest(WINDOW win, int i, PNT pt) {
  int x = 0, y = 0;
  if (!PartAt(win, i, &x, &y)) return 0;
  const RCT body{y - 15, x - 15, y + 15, x + 15};
  // Passes y - 15, the triangle's top edge, as FalseOutsideTriangle expects.
  return xvt_rect_has_point(&body, pt) && !FalseOutsideTriangle(x, y - 15, pt) ? 1 : 0;
}
