// Note (type 50): a text of one or more lines in a box, an oval, a polygon
// or a hollow frame. The resizable shapes have corner handles and the
// polygon's corners can be dragged, also while the circuit runs.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/dispatch.h"
#include "core/part_window.h"
#include "parts/display/display_common.h"
#include "parts/display/display_parts.h"
#include "support/color_settings.h"
#include "support/settings.h"
#include "support/numeric_helpers.h"
#include "support/part_symbols.h"

namespace {

// p.choice indexes kTypeNames. Choices 0 to 2 size to the text. Choices 3, 4 and 6 take half sizes
// from setting and setting2. Choice 5 is drawn through its corner points.
constexpr int kPolygon = 5;
constexpr int kHollowFrame = 6;
// A new polygon has five corners.
constexpr int kPolygonPoints = 5;
// The smallest half size that is drawn.
constexpr int kMinHalfSize = 10;

const char* const kTypeNames[NOTE_TYPE_COUNT] = {"Original", "Tight Rectangle", "Tight Oval", "Rectangle",
                                                 "Oval",     "Polygon",         "Hollow Frame"};

enum : int {
  kOk = display::kDialogOk,
  kCancel = display::kDialogCancel,
  kDelete = display::kDialogDelete,
  kText = 4,
  kTypeLabel = 5,
  kType = 6,
  kFillLabel = 7,
  kFillGroup = 8,
  kLineLabel = 9,
  kLineGroup = 10,
};

XVT_RES_WINDOW(NOTE_SETTINGS_RESOURCE, "Note Settings", TextEdit(kText).Size(300, 160), Text(kTypeLabel, "Type:"),
               ListButton(kType).W(130), NewColumn(), Text(kFillLabel, "Fill Color:"),
               Group(kFillGroup, "").Size(90, 60), Text(kLineLabel, "Line Color:"), Group(kLineGroup, "").Size(90, 60),
               DefButton(kOk, "OK"), Button(kCancel, "Cancel"), Button(kDelete, "Delete").Hidden());

bool Sized(int type) { return type == 3 || type == 4 || type == kHollowFrame; }

// Clamped to 1..MAX_POINTS so a damaged count never reads past the point arrays.
int PointCount(const Part& p) { return std::clamp(p.pointCount, 1, MAX_POINTS); }

// The half sizes the part is drawn with: never below 10.
int HalfWidth(const Part& p) { return std::max(kMinHalfSize, SaturateToInt32(p.setting)); }
int HalfHeight(const Part& p) { return std::max(kMinHalfSize, SaturateToInt32(p.setting2)); }

struct TextBlock {
  int width, lines, height;
};

// Width and line count start at 20 and 1 before MeasureTextLines measures. The height is one line
// height per line plus one leading: leading 2, ascent 10, descent 3 and two lines give 15 * 2 + 2
// = 32.
TextBlock MeasureText(WINDOW win, const Part& p) {
  char text[PART_TEXT_SIZE];
  std::memcpy(text, p.name, sizeof text);
  text[sizeof text - 1] = '\0';
  TextBlock b{20, 1, 0};
  MeasureTextLines(win, text, &b.width, &b.lines);
  int leading = 0, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(win, &leading, &ascent, &descent);
  b.height = (leading + ascent + descent) * b.lines + leading;
  return b;
}

// The body as Draw makes it (raised: the half sizes taken as at least 10).
void ComputeRects(WINDOW win, Part& p, bool raised) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  if (p.choice == kPolygon) {
    const int n = PointCount(p);
    const int sx = display::ScrollX(win), sy = display::ScrollY(win);
    RCT b{p.y[0] - sy, p.x[0] - sx, p.y[0] - sy, p.x[0] - sx};
    for (int k = 1; k < n; ++k) {
      b.left = std::min<int>(b.left, p.x[k] - sx);
      b.right = std::max<int>(b.right, p.x[k] - sx);
      b.top = std::min<int>(b.top, p.y[k] - sy);
      b.bottom = std::max<int>(b.bottom, p.y[k] - sy);
    }
    p.bodyRect = b;
  } else if (Sized(p.choice)) {
    const int hw = raised ? HalfWidth(p) : SaturateToInt32(p.setting);
    const int hh = raised ? HalfHeight(p) : SaturateToInt32(p.setting2);
    p.bodyRect = RCT{y - hh, x - hw, y + hh, x + hw};
  } else {
    const TextBlock t = MeasureText(win, p);
    // Text types get a 2-pixel margin: an 80 by 32 block on (100, 50) gives left 58, right 142,
    // top 32 and bottom 68.
    p.bodyRect = RCT{y - t.height / 2 - 2, x - t.width / 2 - 2, y + t.height / 2 + 2, x + t.width / 2 + 2};
  }
  // The bounds add 3 pixels on each side; NoteDraw tests them against the clip.
  p.boundsRect = RCT{p.bodyRect.top - 3, p.bodyRect.left - 3, p.bodyRect.bottom + 3, p.bodyRect.right + 3};
}

// The four corner handles, in hit-code order 2 (top right) .. 5 (bottom left).
void CornerHandles(const RCT& b, RCT out[4]) {
  // Each handle is a 10-pixel square outside its corner, touching it. NoteMouse relies on this
  // order: codes 2 and 4 are right, 2 and 3 are top.
  out[0] = RCT{b.top - 10, b.right, b.top, b.right + 10};
  out[1] = RCT{b.top - 10, b.left - 10, b.top, b.left};
  out[2] = RCT{b.bottom, b.right, b.bottom + 10, b.right + 10};
  out[3] = RCT{b.bottom, b.left - 10, b.bottom + 10, b.left};
}

// A 10-pixel square centred on corner k, in window coordinates.
RCT PointHandle(WINDOW win, const Part& p, int k) {
  const int x = p.x[k] - display::ScrollX(win), y = p.y[k] - display::ScrollY(win);
  return RCT{y - 5, x - 5, y + 5, x + 5};
}

void PolygonPoints(WINDOW win, const Part& p, PNT out[MAX_POINTS]) {
  const int n = PointCount(p);
  for (int k = 0; k < n; ++k)
    out[k] = PNT{static_cast<int16_t>(p.y[k] - display::ScrollY(win)),
                 static_cast<int16_t>(p.x[k] - display::ScrollX(win))};
}

// Choices 2 and 4 are ovals and 5 is a polygon; every other choice, including 0, 1, 3 and 6, is a
// rectangle.
void DrawShape(WINDOW win, const Part& p) {
  switch (p.choice) {
    case 2:
    case 4: xvt_dwin_draw_oval(win, &p.bodyRect); break;
    case kPolygon: {
      PNT pts[MAX_POINTS];
      PolygonPoints(win, p, pts);
      xvt_dwin_draw_polygon(win, pts, PointCount(p));
      break;
    }
    default: xvt_dwin_draw_rect(win, &p.bodyRect); break;
  }
}

// Piles corners 1 to 4 on corner 0, the part's point.
void SetPolygonPoints(Part& p) {
  p.pointCount = kPolygonPoints;
  for (int k = 1; k < kPolygonPoints; ++k) {
    p.x[k] = p.x[0];
    p.y[k] = p.y[0];
  }
}

// Carried from NoteDialog into the handler as the window data; result receives the button that
// PartDialogButtonEvent reports.
struct NoteDialogInfo {
  char text[PART_TEXT_SIZE];
  int type;
  COLOR colors[2];
  bool existing;
  int result;
};

int32_t NoteDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<NoteDialogInfo*>(xvt_vobj_get_data(dlg));
  // Every key belongs to the text.
  if (!d || ev->type == E_CHAR) return 0;
  // The text is copied out only on OK, ahead of the button handling, so Cancel and Delete leave
  // the loaded text in place.
  if (ev->type == E_CONTROL && ev->v.ctl.id == kOk) {
    if (TXEDIT tx = xvt_win_get_tx(dlg, kText)) TextEditToString(tx, d->text, sizeof d->text);
  }
  if (PartDialogButtonEvent(dlg, ev, &d->result)) return 0;
  switch (ev->type) {
    case E_CREATE:
      if (TXEDIT tx = xvt_win_get_tx(dlg, kText)) {
        StringToTextEdit(tx, d->text);
        const int pars = xvt_tx_get_num_pars(tx);
        // Selects from the start of the first paragraph to the end of the last, so typing replaces
        // the whole text.
        xvt_tx_set_sel(tx, 0, 0, pars > 0 ? pars - 1 : 0, 32767);
        xvt_tx_set_focus(tx);
      }
      display::FillList(dlg, kType, kTypeNames, NOTE_TYPE_COUNT, d->type);
      display::MakeSwatch(dlg, kFillGroup, &d->colors[0], 0, 0, 30);
      display::MakeSwatch(dlg, kLineGroup, &d->colors[1], 0, 0, 30);
      if (d->existing) xvt_vobj_set_visible(xvt_win_get_ctl(dlg, kDelete), true);
      break;
    case E_CONTROL:
      if (ev->v.ctl.id == kType) {
        // A negative selection leaves the type as it was.
        const int sel = display::ListSelection(dlg, kType);
        if (sel >= 0) d->type = sel;
      }
      break;
    default: break;
  }
  return 0;
}

// A stored mode outside 0..6 becomes the nearest valid type.
int NoteType(int stored) { return std::clamp(stored, 0, NOTE_TYPE_COUNT - 1); }

}  // namespace

void NoteCreateNamed(WINDOW win, const char* text) {
  Part* np = display::NewPart(win, NOTE_TYPE, text ? text : "", 150, 100);
  if (!np) return;
  Part& p = *np;
  // The colours and type come from the settings that NoteDialog saves, so a new note takes the
  // last confirmed choices.
  p.colors[0] = static_cast<int32_t>(SettingsGetInt("NOTE_FILL_COLOR", static_cast<int>(NotePaperColor)));
  p.colors[1] = static_cast<int32_t>(SettingsGetInt("NOTE_LINE_COLOR", static_cast<int>(COLOR_BLACK)));
  p.choice = NoteType(SettingsGetInt("NOTE_MODE", 0));
  p.setting = p.setting2 = kMinHalfSize;
  if (p.choice == kPolygon) p.pointCount = kPolygonPoints;
  // The index is read before BeginPlacingAndCount, and the polygon corners are then set on
  // parts[n] of the workspace, not through p.
  const int n = display::WorkspaceOf(win)->partCount;
  display::BeginPlacingAndCount(win);
  // The corners lie on one spot until their handles drag them apart.
  if (p.choice == kPolygon) SetPolygonPoints(display::WorkspaceOf(win)->parts[n]);
  xvt_win_set_cursor(win, CURSOR_PLACE);
}

void NoteDraw(WINDOW win, int i, const RCT* clip) {
  Workspace* ws = display::WorkspaceOf(win);
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  // The rectangles are recomputed on every draw, and a part whose bounds miss the clip is skipped.
  ComputeRects(win, p, true);
  if (clip && !display::RectsMeet(p.boundsRect, *clip)) return;
  // The Original type always shows in note paper with a black line.
  const bool original = p.choice == 0;
  const COLOR fill = original ? NotePaperColor : static_cast<COLOR>(p.colors[0]);
  const COLOR line = original ? COLOR_BLACK : static_cast<COLOR>(p.colors[1]);
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.pen.color = line;
  ct.brush.color = fill;
  // A selected note draws with a 3-pixel pen. A Hollow Frame doubles its pen, giving 6 when
  // selected, and draws no fill.
  if (display::ShowsSelected(p)) ct.pen.width = 3;
  if (p.choice == kHollowFrame) {
    ct.brush.pat = PAT_HOLLOW;
    ct.pen.width = static_cast<int16_t>(2 * std::max<int>(1, ct.pen.width));
  }
  xvt_dwin_set_draw_ctools(win, &ct);
  DrawShape(win, p);
  // Handles show for choices 3 to 6, the polygon included; NoteDrawHandles chooses between corner
  // handles and point handles.
  if (display::ShowsSelected(p) && p.choice >= 3 && p.choice <= kHollowFrame)
    NoteDrawHandles(win, ws ? ws->parts : nullptr, i, ws);
  const TextBlock t = MeasureText(win, p);
  char text[PART_TEXT_SIZE];
  std::memcpy(text, p.name, sizeof text);
  text[sizeof text - 1] = '\0';
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  // A Hollow Frame starts its text at the body's top left corner; every other type centres the
  // text on the part's point.
  if (p.choice == kHollowFrame)
    DrawTextLines(win, p.bodyRect.left, p.bodyRect.top, text, t.width, t.lines, false, true);
  else
    DrawTextLines(win, x, y, text, t.width, t.lines, false, false);
  // Restores the default tools so later parts do not inherit this note's pen and brush.
  display::SetDefaultTools(win);
}

// Draws nothing for the text-sized types 0 to 2; the workspace argument is not used.
void NoteDrawHandles(WINDOW win, Part* parts, int i, Workspace*) {
  if (!parts) return;
  const Part& p = parts[i];
  if (p.choice == kPolygon) {
    for (int k = 0; k < PointCount(p); ++k) {
      const RCT h = PointHandle(win, p, k);
      xvt_dwin_draw_rect(win, &h);
    }
  } else if (Sized(p.choice)) {
    RCT handles[4];
    CornerHandles(p.bodyRect, handles);
    for (const RCT& h : handles) xvt_dwin_draw_rect(win, &h);
  }
}

// Drawn in exclusive-or, so drawing the same shape twice erases it, which NoteMouse uses. The
// window's own tools are saved and restored around it.
void NoteOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  DRAW_CTOOLS kept;
  xvt_dwin_get_draw_ctools(win, &kept);
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.mode = M_XOR;
  xvt_dwin_set_draw_ctools(win, &ct);
  ComputeRects(win, *p, false);
  DrawShape(win, *p);
  xvt_dwin_set_draw_ctools(win, &kept);
}

int NoteHitTest(WINDOW win, int i, PNT pt) {
  Part* pp = display::PartOf(win, i);
  if (!pp) return 0;
  Part& p = *pp;
  if (p.choice < 0 || p.choice > kHollowFrame) return 0;
  ComputeRects(win, p, true);
  const bool inBody = xvt_rect_has_point(&p.bodyRect, pt);
  if (p.choice == kPolygon) {
    // Corner handles are tested before the body, and only while selected, so a corner inside the
    // bounding box is grabbed rather than the body. The polygon's body is that box, not its
    // outline.
    if (display::ShowsSelected(p)) {
      for (int k = 0; k < PointCount(p); ++k) {
        const RCT h = PointHandle(win, p, k);
        if (xvt_rect_has_point(&h, pt)) return k + 2;
      }
    }
    return inBody ? 1 : 0;
  }
  if (inBody) return 1;
  if (Sized(p.choice) && display::ShowsSelected(p)) {
    RCT handles[4];
    CornerHandles(p.bodyRect, handles);
    for (int k = 0; k < 4; ++k)
      if (xvt_rect_has_point(&handles[k], pt)) return k + 2;
  }
  return 0;
}

void NoteMouse(WINDOW win, int i, PNT pt) {
  Workspace* ws = display::WorkspaceOf(win);
  Part* pp = display::PartOf(win, i);
  if (!ws || !pp) return;
  Part& p = *pp;
  int handle = ws->controlItem;
  // A controlItem of -1 means no drag has started: the first call hit-tests and keeps the handle
  // code for the rest of the drag. Later calls first erase the previous outline. A body hit or a
  // miss stops here without an outline.
  if (handle == -1) {
    handle = NoteHitTest(win, i, pt);
  } else {
    NoteOutline(win, i);  // wipes the last outline (exclusive-or)
  }
  ws->controlItem = handle;
  if (handle < 2) return;
  if (p.choice == kPolygon) {
    const int k = handle - 2;
    if (k < PointCount(p)) {
      // The corner follows the mouse, turned back into workspace coordinates.
      p.x[k] = pt.h + display::ScrollX(win);
      p.y[k] = pt.v + display::ScrollY(win);
    }
  } else if (Sized(p.choice) && handle <= 5) {
    const RCT& b = p.bodyRect;
    // The half sizes are first raised to at least 10, then grow by how far the mouse lies beyond
    // the handle's centre. With the right edge at 150 and the mouse at 160, setting grows by 160 -
    // 155 = 5.
    p.setting = HalfWidth(p);
    p.setting2 = HalfHeight(p);
    const bool right = handle == 2 || handle == 4;
    const bool top = handle == 2 || handle == 3;
    p.setting += right ? pt.h - (b.right + 5) : (b.left - 5) - pt.h;
    p.setting2 += top ? (b.top - 5) - pt.v : pt.v - (b.bottom + 5);
  }
  NoteOutline(win, i);
}

int NoteDialog(WINDOW win, int i) {
  // An i below 0 opens the dialog for a new note, filled from the settings. Returns 1 when a note
  // was created or changed or is to be deleted, and 0 on cancel.
  Part* p = i >= 0 ? display::PartOf(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  NoteDialogInfo d{};
  if (p) {
    std::memcpy(d.text, p->name, sizeof d.text);
    d.text[sizeof d.text - 1] = '\0';
    d.type = NoteType(p->choice);
    d.colors[0] = static_cast<COLOR>(p->colors[0]);
    d.colors[1] = static_cast<COLOR>(p->colors[1]);
  } else {
    d.type = NoteType(SettingsGetInt("NOTE_MODE", 0));
    d.colors[0] = static_cast<COLOR>(SettingsGetInt("NOTE_FILL_COLOR", static_cast<int>(NotePaperColor)));
    d.colors[1] = static_cast<COLOR>(SettingsGetInt("NOTE_LINE_COLOR", static_cast<int>(COLOR_BLACK)));
  }
  d.existing = p != nullptr;
  d.result = kCancel;
  const int result = PartRunSettingsDialog(win, i, NOTE_SETTINGS_RESOURCE, NoteDialogHandler, &d, &d.result);
  if (result != kOk) return result == kDelete ? 1 : 0;
  // The choices are saved before NoteCreateNamed, which reads them back to build the new note.
  SettingsSetInt("NOTE_FILL_COLOR", static_cast<int>(d.colors[0]));
  SettingsSetInt("NOTE_LINE_COLOR", static_cast<int>(d.colors[1]));
  SettingsSetInt("NOTE_MODE", d.type);
  SettingsSave();
  if (!p) {
    NoteCreateNamed(win, d.text);
    return 1;
  }
  // Invalidated both before and after the change, so both the old area and the new area are
  // repainted.
  display::InvalidatePart(win, *p);
  std::memcpy(p->name, d.text, sizeof p->name);
  p->colors[0] = static_cast<int32_t>(d.colors[0]);
  p->colors[1] = static_cast<int32_t>(d.colors[1]);
  // A note turned into a polygon gets its corners on its point, as a new
  // one has them; one turned back keeps only its point.
  if (d.type == kPolygon && p->choice != kPolygon) SetPolygonPoints(*p);
  if (d.type != kPolygon) p->pointCount = 1;
  p->choice = d.type;
  // The half sizes are raised to at least 10 so the stored size matches the drawn one.
  if (Sized(p->choice)) {
    p->setting = HalfWidth(*p);
    p->setting2 = HalfHeight(*p);
  }
  ComputeRects(win, *p, true);
  display::InvalidatePart(win, *p);
  return 1;
}
