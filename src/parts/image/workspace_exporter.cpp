// Workspace Exporter: a frame on the canvas; when its input rises past 2.0
// it draws the parts inside the frame into a picture of its own and writes
// it as a JPEG file named by its second text, in the start-up folder.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace_draw.h"
#include "core/workspace_layout.h"
#include "media/jpeg_files.h"
#include "parts/image/image_parts.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/part_symbols.h"
#include "support/settings.h"
#include "support/small_dialogs.h"
#include "support/terminals.h"
#include "support/value_colors.h"
#include "toolkit/xvt_res.h"

// Resource 5865: 11 is the file name field and 12 its browse button. Fields 31 and 41 edit xs and
// ys, which are half of the captured picture's width and height.
XVT_RES_WINDOW(5865, "Workspace Exporter Settings", Text(10, "File Name:"), Edit(11).W(220),
               Button(12, "...").SameRow(), Text(30, "Pixel Width:"), Edit(31).W(70), Text(40, "Pixel Height:"),
               Edit(41).W(70), DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete").Hidden());

namespace {

constexpr int kMinSize = 10, kMaxSize = 2000;

// Sizes are held to 10..2000, so 5 becomes 10 and 3000 becomes 2000.
int SizeOf(int32_t v) { return std::clamp(v, kMinSize, kMaxSize); }

RCT Rect(int left, int top, int right, int bottom) {
  return RCT{static_cast<short>(top), static_cast<short>(left), static_cast<short>(bottom), static_cast<short>(right)};
}

struct Geometry {
  // x, y is the frame's centre in window coordinates; xs and ys are half the width and height of
  // the captured area.
  int x, y, xs, ys;
};

Geometry GeometryOf(WINDOW win, const Part& p) {
  Geometry g{0, 0, SizeOf(p.choice), SizeOf(p.choice2)};
  PartWindowPoint(win, p, 0, &g.x, &g.y);
  return g;
}

// The frame reaches 18 units beyond the captured area on every side, so with xs 61 it is 158 wide.
RCT BodyOf(const Geometry& g) { return Rect(g.x - g.xs - 18, g.y - g.ys - 18, g.x + g.xs + 18, g.y + g.ys + 18); }

void Layout(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  const Geometry g = GeometryOf(win, *p);
  // The single input pin is a 10-unit square, 16 to 26 units beyond the frame's top-left corner.
  p->pinRect[0] = Rect(g.x - g.xs - 26, g.y - g.ys - 26, g.x - g.xs - 16, g.y - g.ys - 16);
}

void Draw(WINDOW win, int i, const RCT* clip) {
  Part* pp = PartOfWindow(win, i);
  if (!pp) return;
  Part& p = *pp;
  const Geometry g = GeometryOf(win, p);
  p.bodyRect = BodyOf(g);
  // The bounds reach 11 units beyond the body on the left and top, where the pin lies, and 1 unit
  // on the right and bottom.
  p.boundsRect = Rect(p.bodyRect.left - 11, p.bodyRect.top - 11, p.bodyRect.right + 1, p.bodyRect.bottom + 1);
  if (!PartBeginDraw(win, &p, clip)) return;
  Layout(win, i);
  const RCT in = Rect(p.bodyRect.left + 1, p.bodyRect.top + 1, p.bodyRect.right - 1, p.bodyRect.bottom - 1);
  // The strips take the input's logic colour once a value has arrived, and the unused-part colour
  // before that.
  PartSetTools(win, 1, p.hasValue ? LogicColor(false, p.term[0].value) : UnusedPartColor);
  // Strips run along the top, bottom, right and left edges and leave the captured area between
  // them.
  const RCT strips[4] = {Rect(in.left, in.top, in.right, in.top + 17), Rect(in.left, in.bottom - 17, in.right, in.bottom),
                         Rect(in.right - 17, in.top, in.right, in.bottom), Rect(in.left, in.top, in.left + 16, in.bottom)};
  for (const RCT& r : strips) xvt_dwin_draw_rect(win, &r);
  const int pen = PartPenWidth(p);
  PartSetTools(win, pen, TerminalColor);
  xvt_dwin_draw_oval(win, &p.pinRect[0]);
  DRAW_CTOOLS ct;
  xvt_dwin_get_draw_ctools(win, &ct);
  // A hollow brush draws the black outline without covering the strips.
  ct.brush.pat = PAT_HOLLOW;
  ct.pen.color = COLOR_BLACK;
  xvt_dwin_set_draw_ctools(win, &ct);
  xvt_dwin_draw_rect(win, &p.bodyRect);
  // The second text is cut to fit the 2 * xs width above the captured area.
  xvt_dwin_draw_text(win, g.x - g.xs, g.y - g.ys - 4, p.text2, FitTextLength(win, 2 * g.xs, p.text2));
  PartRestoreTools(win);
}

void Outline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  const RCT body = BodyOf(GeometryOf(win, *p));
  xvt_dwin_draw_rect(win, &body);
  Layout(win, i);
  xvt_dwin_draw_oval(win, &p->pinRect[0]);
}

int HitTest(WINDOW win, int i, PNT pt) {
  const Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  const RCT body = BodyOf(GeometryOf(win, *p));
  return xvt_rect_has_point(&body, pt) ? 1 : 0;
}

// The rectangles every part keeps of its last drawing: drawing into the
// picture moves them, so they are put back afterwards.
struct SavedRects {
  RCT body, bounds;
  RCT pins[MAX_TERMINALS];
};

}  // namespace

bool WorkspaceExporterExport(WINDOW win, int i) {
  Workspace* ws = PartWorkspaceOf(win);
  // The index must name a part of this window's workspace.
  if (!ws || i < 0 || i >= ws->partCount) return false;
  const Part& p = ws->parts[i];
  char name[PART_TEXT_SIZE];
  std::snprintf(name, sizeof name, "%s", p.text2);
  // Any extension is removed from the name. JpegPartFileName then builds the path and fails when
  // the name leaves the start-up folder.
  if (std::strchr(name, '.')) StripExtension(name);
  std::string path;
  if (!JpegPartFileName(name, false, 0.0, &path)) {
    std::fprintf(stderr, "can't open %s (the name leaves the start-up folder)\n", p.text2);
    return false;
  }
  const int xs = SizeOf(p.choice), ys = SizeOf(p.choice2);
  // The picture is twice the half-sizes, so choice 61 and choice2 40 give 122 by 80.
  const int w = 2 * xs, h = 2 * ys;
  PIXMAP pmap = xvt_pmap_create(win, XVT_PIXMAP_DEFAULT, w, h, nullptr);
  if (!pmap) return false;
  XVT_IMAGE image = xvt_image_create(XVT_IMAGE_RGB, w, h, nullptr);
  bool ok = false;
  if (image) {
    // The pixmap carries the workspace as its data for the drawing calls made on it.
    xvt_vobj_set_data(pmap, ws);
    // Every part's rectangles are saved before drawing into the pixmap changes them.
    std::vector<SavedRects> saved(static_cast<size_t>(ws->partCount));
    for (int k = 0; k < ws->partCount; ++k) {
      saved[k].body = ws->parts[k].bodyRect;
      saved[k].bounds = ws->parts[k].boundsRect;
      std::copy(std::begin(ws->parts[k].pinRect), std::end(ws->parts[k].pinRect), saved[k].pins);
    }
    const int32_t hScroll = ws->hScroll, vScroll = ws->vScroll;
    // The scroll origin is set so that the captured area's top-left corner becomes the pixmap's
    // origin. With x[0] 400 and xs 61, hScroll becomes 339 and the frame's centre lands at 61.
    ws->hScroll = p.x[0] - xs;
    ws->vScroll = p.y[0] - ys;
    // As a scroll does: the kept rectangles move with the origin, so that
    // the redraw finds every part that lies in the picture.
    ShiftPartRects(ws, hScroll - ws->hScroll, vScroll - ws->vScroll);
    xvt_dwin_clear(pmap, BackgroundColor);
    const RCT area = Rect(0, 0, w, h);
    DrawAllParts(pmap, true, &area);
    // The scroll origin is put back first, then each saved rectangle, so the window's view is as
    // before.
    ws->hScroll = hScroll;
    ws->vScroll = vScroll;
    // Only parts that existed when the rectangles were saved are restored, in case the count
    // changed during drawing.
    const int n = std::min(ws->partCount, static_cast<int>(saved.size()));
    for (int k = 0; k < n; ++k) {
      ws->parts[k].bodyRect = saved[k].body;
      ws->parts[k].boundsRect = saved[k].bounds;
      std::copy(std::begin(saved[k].pins), std::end(saved[k].pins), ws->parts[k].pinRect);
    }
    // The pixels come from the pixmap, which still holds the drawing after the workspace state was
    // restored.
    xvt_image_get_from_pmap(image, pmap, &area, &area);
    ok = WriteImageJpegInStartup(path.c_str(), image);
    xvt_image_destroy(image);
  }
  xvt_pmap_destroy(pmap);
  // True only when the pixmap, the image and the JPEG write all succeeded.
  return ok;
}

namespace {

void Propagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  double now = 0.0;
  // An unreadable input leaves the part's state untouched.
  if (!ReadInputValue(parts, i, 0, &now)) return;
  const double old = p.term[0].value;
  p.term[0].value = now;
  p.hasValue = 1;
  if (!win) return;
  // A changed value repaints the part, because the strip colour follows it.
  if (!(now == old)) xvt_dwin_invalidate_rect(win, &p.boundsRect);
  // Exports on a rise past 2.0; a rise that starts at exactly 2.0 does not count.
  if (old < 2.0 && now > 2.0) WorkspaceExporterExport(win, i);
}

struct ExporterDialog {
  char name[PART_TEXT_SIZE];  // the whole second text
  int xs, ys;
  bool exists;
  int result;
};

bool Acceptable(const ExporterDialog& d) {
  // For example, name "export" with sizes 61 and 5 is refused, because 5 is below 10.
  return d.name[0] && d.xs >= kMinSize && d.xs <= kMaxSize && d.ys >= kMinSize && d.ys <= kMaxSize;
}

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<ExporterDialog*>(xvt_vobj_get_data(dlg));
  if (!d || DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK, {{31, true}, {41, true}})) return 0;
  // Enter and OK are swallowed while the settings are unacceptable, so the dialog stays open.
  if (ev->type == E_CHAR && ev->v.chr.ch == K_ENTER && !Acceptable(*d)) return 0;
  if (ev->type == E_CONTROL && ev->v.ctl.id == PART_DIALOG_OK && !Acceptable(*d)) return 0;
  if (PartDialogButtonEvent(dlg, ev, &d->result)) return 0;
  char text[PART_TEXT_SIZE];
  if (ev->type == E_CREATE) {
    DialogSetText(dlg, 11, d->name);
    std::snprintf(text, sizeof text, "%d", d->xs);
    DialogSetText(dlg, 31, text);
    std::snprintf(text, sizeof text, "%d", d->ys);
    DialogSetText(dlg, 41, text);
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), d->exists);
    DialogSelectField(dlg, 11);
  } else if (ev->type == E_CONTROL) {
    const int id = ev->v.ctl.id;
    if (id == 11) DialogGetText(dlg, 11, d->name, sizeof d->name);
    if (id == 12 && PickFile(true, text, sizeof d->name, nullptr)) {
      std::snprintf(d->name, sizeof d->name, "%s", text);
      DialogSetText(dlg, 11, d->name);
    }
    if (id == 31 || id == 41) {
      int v = 0;
      // Typed numbers are held only to ±100000, not to 10..2000, so an out-of-range size disables
      // OK rather than being changed.
      if (DialogWholeNumberField(dlg, id, &v)) (id == 31 ? d->xs : d->ys) = std::clamp(v, -100000, 100000);
    }
  }
  if (ev->type == E_CREATE || ev->type == E_CONTROL) DialogSetEnabled(dlg, PART_DIALOG_OK, Acceptable(*d));
  return 0;
}

void Init(WINDOW win, const char* name, const ExporterDialog& d) {
  const int i = PartAppend(win, EXPORTER_TYPE, name);
  if (i < 0) return;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[i];
  std::snprintf(p.text2, sizeof p.text2, "%s", d.name);
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  p.choice = d.xs;
  p.choice2 = d.ys;
  p.terminalCount = p.inputCount = 1;
  p.term[0].isInput = 1;
  p.term[0].value = 0.0;
  PartFinishCreate(win);
}

int Dialog(WINDOW win, int i) {
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  // Defaults are the name "export" and sizes from the settings (61 when unset); the result starts
  // as Cancel.
  ExporterDialog d{"export", SettingsGetInt("EXPORTER_X_SIZE", 61), SettingsGetInt("EXPORTER_Y_SIZE", 61),
                   p != nullptr, PART_DIALOG_CANCEL};
  if (p) {
    std::snprintf(d.name, sizeof d.name, "%s", p->text2);
    d.xs = p->choice;
    d.ys = p->choice2;
  }
  int result = PART_DIALOG_CANCEL;
  if (p) {
    result = PartRunSettingsDialog(win, i, 5865, DialogHandler, &d, &d.result);
  } else {
    DialogRun(5865, DialogHandler, &d);
    result = d.result;
  }
  // Delete returns 1 with no further change made here.
  if (result == PART_DIALOG_DELETE) return 1;
  // The settings are checked again before they are used.
  if (result != PART_DIALOG_OK || !Acceptable(d)) return 0;
  SettingsSetInt("EXPORTER_X_SIZE", d.xs);
  SettingsSetInt("EXPORTER_Y_SIZE", d.ys);
  SettingsSave();
  if (!p) {
    Init(win, "Workspace Exporter ", d);
    return 1;
  }
  // The pin's position before the edit, in window coordinates.
  const short pinLeft = p->pinRect[0].left, pinTop = p->pinRect[0].top;
  ErasePart(win, i);
  std::snprintf(p->text2, sizeof p->text2, "%s", d.name);
  p->choice = d.xs;
  p->choice2 = d.ys;
  if (p->hasValue) {
    // The pin (and its wire) stays where it was; the frame grows around it.
    Layout(win, i);
    // If xs grows from 61 to 81, the new pin lies 20 units further left, so x[0] grows by 20 and
    // the pin returns to its old place while the frame widens to the right.
    p->x[0] += pinLeft - p->pinRect[0].left;
    p->y[0] += pinTop - p->pinRect[0].top;
    Layout(win, i);
  }
  DrawPart(win, i, nullptr);
  return 1;
}

// A new exporter exists only when the dialog ends with acceptable settings.
void Create(WINDOW win, int) { Dialog(win, -1); }

}  // namespace

const PartClass& WorkspaceExporterClass() {
  static const PartClass c = [] {
    PartClass k;
    k.Create = Create;
    k.Layout = Layout;
    k.Draw = Draw;
    k.Outline = Outline;
    k.HitTest = HitTest;
    k.Propagate = Propagate;
    k.Dialog = Dialog;
    return k;
  }();
  return c;
}
