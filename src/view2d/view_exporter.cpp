// 2D View Exporter (type 171): on each rise of its trigger past 2.0 it draws
// a region of the 2D View picture (pixels about the view origin) with the
// default view settings into a pixmap of its own and writes it as a JPEG
// file named by its second text, inside the start-up folder.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "circuit/folders.h"
#include "core/part_window.h"
#include "core/propagate.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "media/jpeg_files.h"
#include "parts/display/display_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/part_files.h"
#include "support/small_dialogs.h"
#include "support/terminals.h"
#include "support/value_colors.h"
#include "view2d/shape_parts.h"
#include "view2d/view2d.h"
#include "view2d/view2d_parts.h"

namespace {

constexpr int kResource = 5065;
// Each label's id is one below the id of the field it names.
enum : int {
  kNameText = 10, kName = 11, kPick = 12, kTopText = 30, kTop = 31, kBottomText = 40, kBottom = 41,
  kLeftText = 50, kLeft = 51, kRightText = 60, kRight = 61,
};
XVT_RES_WINDOW(kResource, "2D View Exporter Settings", Text(kNameText, "File Name:"), Edit(kName).W(220),
               Button(kPick, "...").SameRow(), Text(kTopText, "Y Top:"), Edit(kTop).W(70),
               Text(kBottomText, "Y Bottom:"), Edit(kBottom).W(70), Text(kLeftText, "X Left:"), Edit(kLeft).W(70),
               Text(kRightText, "X Right:"), Edit(kRight).W(70), DefButton(PART_DIALOG_OK, "OK"),
               Button(PART_DIALOG_CANCEL, "Cancel"), Button(PART_DIALOG_DELETE, "Delete").Hidden());

// The body is 120 by 60, centred on the part's window point. The bounds reach 10 pixels further
// left to take in the input pin.
void Rects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  p.bodyRect = RCT{static_cast<short>(y - 30), static_cast<short>(x - 60), static_cast<short>(y + 30),
                   static_cast<short>(x + 60)};
  p.boundsRect = p.bodyRect;
  p.boundsRect.left = static_cast<short>(p.boundsRect.left - 10);
}

void Layout(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  // The single pin is a 10-pixel square just left of the body, inside the widened bounds.
  p->pinRect[0] = RCT{static_cast<short>(y - 5), static_cast<short>(x - 70), static_cast<short>(y + 5),
                      static_cast<short>(x - 60)};
}

void Draw(WINDOW win, int i, const RCT* clip) {
  Part* pp = PartOfWindow(win, i);
  if (!pp) return;
  Part& p = *pp;
  Rects(win, p);
  if (!display::BeginDraw(win, p, clip)) return;
  Layout(win, i);
  // The fill is the logic colour of the input once it has a value, and the unused colour before
  // that.
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK,
                    p.hasValue ? LogicColor(false, p.term[0].value) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 10, 10);
  display::DrawPinOvals(win, p, 0, 1);
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  xvt_dwin_draw_text(win, x - 57, y - 15, "2D View Exporter", -1);
  // The file name is cut to what fits in 110 pixels.
  xvt_dwin_draw_text(win, x - 57, y + 8, p.text2, FitTextLength(win, 110, p.text2));
  display::SetDefaultTools(win);
}

void Outline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  // Rects would also reset the bounds, so they are saved and put back and only the body is
  // recomputed.
  const RCT saved = p->boundsRect;
  Rects(win, *p);
  p->boundsRect = saved;
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 10, 10);
  Layout(win, i);
  xvt_dwin_draw_oval(win, &p->pinRect[0]);
}

int HitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

void Propagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  double next = 0.0;
  // If no input value can be read, the part keeps its old value and nothing else changes.
  if (!ReadInputValue(parts, i, 0, &next)) return;
  const double old = p.term[0].value;
  p.term[0].value = next;
  p.hasValue = 1;
  // Without a window there is no redraw and no export.
  if (!win) return;
  if (!(next == old)) xvt_dwin_invalidate_rect(win, &p.boundsRect);
  // An export happens only on an upward crossing. Going from 0 to 5 exports, 5 to 3 does not, and
  // a value of exactly 2.0 counts neither as below nor as above, so 2.0 to 5 does not export.
  if (next > 2.0 && old < 2.0) TwoDViewExporterExport(win, p);
}

// The file of a name from circuit data, relative to the start-up folder;
// false for a name that would leave it, reported without a box that would
// hold a running circuit.
bool ExportPath(const char* name, std::string* path) {
  if (PartFileRelative(name, path)) return true;
  // An empty name is refused without any report.
  if (name[0]) PartFileRefused(name);
  return false;
}

// The region is in view pixels: top and bottom are y values, left and right are x values.
struct ExporterDialog {
  char name[PART_TEXT_SIZE];  // the whole second text
  int top, bottom, left, right;
  bool exists;
  int result;
};

// Y grows upward here, so bottom must be below top. The defaults (top 100, bottom -100, left -100,
// right 100) pass.
bool Acceptable(const ExporterDialog& d) { return d.name[0] && d.bottom < d.top && d.left < d.right; }

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<ExporterDialog*>(xvt_vobj_get_data(dlg));
  if (!d ||
      DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK, {{kTop, true}, {kBottom, true}, {kLeft, true}, {kRight, true}}))
    return 0;
  // Enter is swallowed while the name is empty, so the dialog can't close without a name.
  if (ev->type == E_CHAR && ev->v.chr.ch == K_ENTER && !d->name[0]) return 0;
  if (PartDialogButtonEvent(dlg, ev, &d->result)) return 0;
  char text[256];
  if (ev->type == E_CREATE) {
    DialogSetText(dlg, kName, d->name);
    const int ids[] = {kTop, kBottom, kLeft, kRight};
    const int vals[] = {d->top, d->bottom, d->left, d->right};
    for (int k = 0; k < 4; ++k) {
      std::snprintf(text, sizeof text, "%d", vals[k]);
      DialogSetText(dlg, ids[k], text);
    }
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), d->exists);
    DialogSelectField(dlg, kName);
  } else if (ev->type == E_CONTROL) {
    const int id = ev->v.ctl.id;
    if (id == kName) DialogGetText(dlg, kName, d->name, sizeof d->name);
    // A picked file replaces both the edit's text and the stored name.
    if (id == kPick && PickFile(true, text, sizeof text, nullptr)) {
      DialogSetText(dlg, kName, text);
      std::snprintf(d->name, sizeof d->name, "%s", text);
    }
    if (id == kTop || id == kBottom || id == kLeft || id == kRight) {
      int v = 0;
      // Values are clamped to the int16_t range, since the x edges are stored as 16-bit shorts.
      if (DialogWholeNumberField(dlg, id, &v))
        (id == kTop ? d->top : id == kBottom ? d->bottom : id == kLeft ? d->left : d->right) =
            std::clamp(v, -32768, 32767);
    }
  }
  // OK is enabled only while the current values are acceptable.
  if (ev->type == E_CREATE || ev->type == E_CONTROL) DialogSetEnabled(dlg, PART_DIALOG_OK, Acceptable(*d));
  return 0;
}

void Init(WINDOW win, const ExporterDialog& d) {
  const int i = PartAppend(win, TWODEXPORTER_TYPE, "2D View Exporter ");
  if (i < 0) return;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[i];
  // The new part is placed 100 and 150 pixels from the workspace's scroll origin.
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  std::snprintf(p.text2, sizeof p.text2, "%s", d.name);
  // The region is stored in the part: top in choice, bottom in choice2, and left and right in the
  // first two shorts.
  p.choice = d.top;
  p.choice2 = d.bottom;
  p.shorts[0] = static_cast<int16_t>(d.left);
  p.shorts[1] = static_cast<int16_t>(d.right);
  p.terminalCount = p.inputCount = 1;
  p.term[0].isInput = 1;
  p.term[0].value = 0.0;
  PartFinishCreate(win);
  xvt_win_set_cursor(win, CURSOR_PLACE);
}

int Dialog(WINDOW win, int i) {
  // A negative index creates a new part. An index with no part behind it returns 0.
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  ExporterDialog d{"export", 100, -100, -100, 100, p != nullptr, PART_DIALOG_CANCEL};
  if (p) {
    d = ExporterDialog{{}, p->choice, p->choice2, p->shorts[0], p->shorts[1], true, PART_DIALOG_CANCEL};
    std::snprintf(d.name, sizeof d.name, "%s", p->text2);
  }
  int result = PART_DIALOG_CANCEL;
  if (p) {
    // An existing part runs through PartRunSettingsDialog, which also offers Delete. A new part
    // uses a plain dialog run.
    result = PartRunSettingsDialog(win, i, kResource, DialogHandler, &d, &d.result);
  } else {
    DialogRun(kResource, DialogHandler, &d);
    result = d.result;
  }
  if (result == PART_DIALOG_DELETE) return 1;
  // Cancel, or values that are no longer acceptable, change nothing.
  if (result != PART_DIALOG_OK || !Acceptable(d)) return 0;
  if (!p) {
    Init(win, d);
    return 1;
  }
  // The part is invalidated before and after the change, so both its old and its new appearance
  // are repainted.
  display::InvalidatePart(win, *p);
  std::snprintf(p->text2, sizeof p->text2, "%s", d.name);
  p->choice = d.top;
  p->choice2 = d.bottom;
  p->shorts[0] = static_cast<int16_t>(d.left);
  p->shorts[1] = static_cast<int16_t>(d.right);
  display::InvalidatePart(win, *p);
  return 1;
}

void Create(WINDOW win, int) { Dialog(win, -1); }

}  // namespace

bool TwoDViewExporterExport(WINDOW win, const Part& p) {
  std::string path;
  if (!ExportPath(p.text2, &path)) return false;
  const int top = p.choice, bottom = p.choice2, left = p.shorts[0], right = p.shorts[1];
  // Spans are taken in int16_t. Left -100 and right 100 give a width of 200. A span above 32767
  // wraps negative and is refused.
  const int width = static_cast<int16_t>(right - left), height = static_cast<int16_t>(top - bottom);
  if (width < 1 || height < 1) return false;
  View2DWindow view;
  view.owner = win;
  view.clientHeight = view.canvasHeight = height;
  view.clientWidth = view.canvasWidth = width;
  Load2DViewSettings(&view);
  view.scrollH = right;
  view.scrollV = -bottom;
  // Uses the part's view number, or 0 when that is negative.
  view.number = std::max(0, View2DNumberOf(p));
  view.pixmap = xvt_pmap_create(win, XVT_PIXMAP_DEFAULT, width, height, nullptr);
  // The JPEG is written only when both the pixmap and the RGB image were created.
  XVT_IMAGE image = view.pixmap ? xvt_image_create(XVT_IMAGE_RGB, width, height, nullptr) : nullptr;
  bool ok = false;
  if (image) {
    // The pixmap carries the local record, as MakePixmap's pixmap does, before the view is drawn
    // into it.
    xvt_vobj_set_data(view.pixmap, &view);
    Redraw2DViewRecord(&view);
    const RCT r{0, 0, static_cast<short>(height), static_cast<short>(width)};
    xvt_image_get_from_pmap(image, view.pixmap, &r, &r);
    ok = WriteImageJpegInStartup(path.c_str(), image);
    xvt_image_destroy(image);
  }
  // The pixmap is freed whether or not the write succeeded. The record is local, so nothing of it
  // outlives the call.
  if (view.pixmap) xvt_pmap_destroy(view.pixmap);
  return ok;
}

void RegisterTwoDViewExporter(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  PartClass c;
  c.Create = Create;
  c.Layout = Layout;
  c.Draw = Draw;
  c.Outline = Outline;
  c.HitTest = HitTest;
  c.Propagate = Propagate;
  c.Dialog = Dialog;
  View2DCatalogCommands(&c, TWODEXPORTER_TYPE);
  store->push_back(c);
  // The row keeps a pointer to the stored class. push_back on a deque leaves references to earlier
  // elements valid, so pointers in earlier rows remain usable.
  rows->push_back({TWODEXPORTER_TYPE, &store->back()});
}
