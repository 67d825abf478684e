// Pixel Painter (type 132): while Paint is at or above 2.0 it paints pixel
// (X, Y) of its own (2s + 1)-pixel square picture in (Red, Green, Blue); the
// picture shows magnified on the workspace and, through the transform on its
// bottom pin, stretched into 2D View 0.
#include <algorithm>
#include <cstdio>

#include "arrays/shape_engines.h"
#include "core/family_hooks.h"
#include "core/part_window.h"
#include "core/propagate.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "media/jpeg_files.h"
#include "parts/display/display_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/print_part.h"
#include "support/saved_counts.h"
#include "support/settings.h"
#include "support/small_dialogs.h"
#include "support/terminals.h"
#include "view2d/shape_parts.h"
#include "view2d/view2d.h"
#include "view2d/view2d_parts.h"

namespace {

// Models a part with seven input pins (X, Y, Red, Green, Blue, Paint, Clear) and a bottom
// transform pin that owns a (2s + 1)-pixel square pixmap, where s is the half size kept in
// setting2 and the magnifier is kept in choice. Propagate reads the pins and paints one pixel or
// clears the pixmap. Draw and ShowPicture show the pixmap's top-left 2s/m square stretched over
// the 2s-wide body, and DrawInView stretches the same square between the transformed corners in 2D
// views. The dialog edits the magnifier and size, and a changed size discards the pixmap and
// rebuilds it through PixelPainterRebuildPixmap.
constexpr int kResource = 3484;
constexpr COLOR kLightGrey = 0x00C0C0C0;
enum : int { kMagText = 4, kMag = 5, kSizeText = 6, kSize = 7, kSave = 10, kPrint = 11 };
XVT_RES_WINDOW(kResource, "Pixel Painter Settings", Text(kMagText, "Pixel Magnifier:"), ListButton(kMag).W(60),
               Text(kSizeText, "Image Size:"), Combo(kSize).W(80), Button(kSave, "Save Image..."),
               Button(kPrint, "Print Image"), DefButton(PART_DIALOG_OK, "OK"), Button(PART_DIALOG_CANCEL, "Cancel"),
               Button(PART_DIALOG_DELETE, "Delete").Hidden());

// Pin labels in pin order, so kLabels[k] is drawn beside pinRect[k].
const char* const kLabels[7] = {"X", "Y", "Red", "Green", "Blue", "Paint", "Clear"};

// Half size s, clamped to 0..4000, so the pixmap side 2s + 1 ranges from 1 to 8001 pixels.
int Half(const Part& p) { return std::clamp(SaturateToInt32(p.setting2), 0, 4000); }
// Writes the floor back into choice, so a magnifier below 1 becomes 1 and never divides by zero in
// ShowPicture, Describe or DrawInView.
int Magnify(Part& p) {
  if (p.choice < 1) p.choice = 1;
  return p.choice;
}

// The body runs 55 pixels left of the picture for the pin labels and 18 below it for the caption,
// giving a width of 2s + 61. The bounds add 11 on the left for the pins and 11 below for the
// bottom pin.
void Rects(WINDOW win, Part& p) {
  int cx = 0, cy = 0;
  display::WindowPoint(win, p, &cx, &cy);
  const int s = Half(p);
  p.bodyRect = RCT{static_cast<short>(cy - s - 6), static_cast<short>(cx - s - 55), static_cast<short>(cy + s + 18),
                   static_cast<short>(cx + s + 6)};
  p.boundsRect = RCT{static_cast<short>(p.bodyRect.top - 1), static_cast<short>(p.bodyRect.left - 11),
                     static_cast<short>(p.bodyRect.bottom + 11), static_cast<short>(p.bodyRect.right + 1)};
}

// Inputs sit on the body's left edge, 16 apart and centred from cy - 48 to cy + 48, each 10 pixels
// square. Pin 7 hangs below the body, centred on cx.
void Layout(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  int cx = 0, cy = 0;
  display::WindowPoint(win, *p, &cx, &cy);
  const int s = Half(*p);
  for (int k = 0; k < 7; ++k) {
    const int c = cy - 48 + 16 * k;
    p->pinRect[k] = RCT{static_cast<short>(c - 5), static_cast<short>(cx - s - 65), static_cast<short>(c + 5),
                        static_cast<short>(cx - s - 55)};
  }
  p->pinRect[7] = RCT{static_cast<short>(cy + s + 18), static_cast<short>(cx - 5), static_cast<short>(cy + s + 28),
                      static_cast<short>(cx + 5)};
}

// Pixmap pixels (0..2s/m) fill the 2s square centred on the part. For example, s = 30 and m = 3
// draws the top-left 20×20 pixels into 60×60, three screen pixels each.
void ShowPicture(WINDOW win, Part& p) {
  if (!p.pixmap) return;
  int cx = 0, cy = 0;
  display::WindowPoint(win, p, &cx, &cy);
  const int s = Half(p), m = Magnify(p);
  const RCT src{0, 0, static_cast<short>(2 * s / m), static_cast<short>(2 * s / m)};
  const RCT dst{static_cast<short>(cy - s), static_cast<short>(cx - s), static_cast<short>(cy + s),
                static_cast<short>(cx + s)};
  xvt_dwin_draw_pmap(win, p.pixmap, &dst, &src);
}

void Draw(WINDOW win, int i, const RCT* clip) {
  Part* pp = PartOfWindow(win, i);
  if (!pp) return;
  Part& p = *pp;
  // Rects runs before BeginDraw so that the body and bounds match the part's current position.
  Rects(win, p);
  if (!display::BeginDraw(win, p, clip)) return;
  Layout(win, i);
  display::DrawPinOvals(win, p, 0, 7);
  DrawOutputTerminal(win, &p.pinRect[7], p.hasValue != 0);
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK, UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  for (int k = 0; k < 7; ++k) xvt_dwin_draw_text(win, p.pinRect[k].right + 3, p.pinRect[k].bottom, kLabels[k], -1);
  ShowPicture(win, p);
  int cx = 0, cy = 0;
  display::WindowPoint(win, p, &cx, &cy);
  const int s = Half(p);
  char text[64];
  // The caption is centred at cx - 24, the body's middle, and is drawn only when narrower than the
  // 2s + 61 body.
  std::snprintf(text, sizeof text, "width = %d, height = %d", 2 * s, 2 * s);
  const int w = xvt_dwin_get_text_width(win, text, -1);
  if (w < 2 * s + 61) xvt_dwin_draw_text(win, cx - 24 - w / 2, cy + s + 14, text, -1);
  display::SetDefaultTools(win);
}

// Only the body follows the current position here, and the stored boundsRect is restored so that
// it still covers where the part was last drawn.
void Outline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  const RCT saved = p->boundsRect;
  Rects(win, *p);
  p->boundsRect = saved;
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  Layout(win, i);
  for (int k = 0; k < 8; ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

int HitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

void Describe(WINDOW win, int i, int, PNT pt, char* buf, int size) {
  Part* p = PartOfWindow(win, i);
  if (!p || size <= 0) return;
  int cx = 0, cy = 0;
  display::WindowPoint(win, *p, &cx, &cy);
  const int s = Half(*p), m = Magnify(*p);
  // Converts the point to a pixmap pixel. For example, s = 30, m = 3 and a point 9 pixels right of
  // the centre gives u = (9 + 30) / 3 = 13.
  const int u = (pt.h - cx + s) / m, v = (pt.v - cy + s) / m;
  if (u >= 0 && u <= 2 * s / m && v >= 0 && v <= 2 * s / m)
    std::snprintf(buf, static_cast<size_t>(size), "%d) %s  X = %d, Y = %d", i, p->name, u, v);
  else
    std::snprintf(buf, static_cast<size_t>(size), "%d) %s", i, p->name);
}

int Channel(double v) { return std::clamp(SaturateToInt32(v), 0, 255); }

// All eight pins are read every time, and an unconnected pin counts as 0. When no pin is
// connected, nothing changes, hasValue included.
void Propagate(WINDOW win, Part* parts, int, int i) {
  if (!win) return;
  Part& p = parts[i];
  bool any = false;
  for (int k = 0; k < 8; ++k) {
    double v = 0.0;
    if (ReadInputValue(parts, i, k, &v))
      any = true;
    else
      v = 0.0;
    p.term[k].value = v;
  }
  if (!any) return;
  p.hasValue = 1;
  // Clear needs strictly more than 2.0 and wins over Paint; Paint needs 2.0 or more.
  if (p.term[6].value > 2.0) {
    if (p.pixmap) xvt_dwin_clear(p.pixmap, kLightGrey);
    xvt_dwin_invalidate_rect(win, &p.boundsRect);
  } else {
    if (!(p.term[5].value >= 2.0) || !p.pixmap) return;
    // Coordinates are saturated, then truncated to 16 bits before the range test against 2s.
    const int x = static_cast<int16_t>(SaturateToInt32(p.term[0].value));
    const int y = static_cast<int16_t>(SaturateToInt32(p.term[1].value));
    const int s = Half(p);
    if (x < 0 || y < 0 || x >= 2 * s || y >= 2 * s) return;
    DRAW_CTOOLS ct;
    xvt_app_get_default_ctools(&ct);
    // With a hollow pen, only the brush fills the 1×1 rectangle, so exactly pixel (x, y) gets the
    // colour.
    ct.pen.pat = PAT_HOLLOW;
    ct.brush.color = static_cast<COLOR>((Channel(p.term[2].value) << 16) | (Channel(p.term[3].value) << 8) |
                                        Channel(p.term[4].value));
    xvt_dwin_set_draw_ctools(p.pixmap, &ct);
    const RCT px{static_cast<short>(y), static_cast<short>(x), static_cast<short>(y + 1), static_cast<short>(x + 1)};
    xvt_dwin_draw_rect(p.pixmap, &px);
    xvt_dwin_invalidate_rect(win, &p.boundsRect);
  }
  // 2D views are redrawn only when parts is the array of the window's own workspace.
  if (const Workspace* ws = WorkspaceOfWindow(win); ws && ws->parts == parts) Request2DViewRedrawAll(ws);
}

// Clamps to the 16-bit range before the cast, so a far-off transformed corner pins to ±32767
// instead of wrapping.
int Px(double v) { return static_cast<int16_t>(std::clamp(SaturateToInt32(v), -32768, 32767)); }

// Transforms corners (-s, -s) and (s, s) with the first two rows of the pin-7 matrix, scaled by xs
// and ys, with v flipped about originY. For example, identity, unit scales, s = 30 and origin
// (100, 200) give the rectangle top 170, left 70, bottom 230, right 130.
void DrawInView(WINDOW t, int originX, int originY, Part* parts, int i, RCT* extent, double xs, double ys) {
  Part& p = parts[i];
  double m[16];
  if (!p.hasValue || !ArrayGetMatrix(p.term[7].value, 3, m)) return;
  const int s = Half(p);
  const double corners[2][2] = {{-static_cast<double>(s), -static_cast<double>(s)},
                                {static_cast<double>(s), static_cast<double>(s)}};
  int hx[2], vy[2];
  for (int k = 0; k < 2; ++k) {
    const double px = corners[k][0], py = corners[k][1];
    hx[k] = Px(originX + static_cast<double>(SaturateToInt32((m[0] * px + m[1] * py + m[2]) * xs)));
    vy[k] = Px(originY - static_cast<double>(SaturateToInt32((m[4] * px + m[5] * py + m[6]) * ys)));
    // The extent grows even when nothing is drawn afterwards, so the view still makes room for a
    // part without a pixmap.
    if (extent) {
      extent->left = std::min(extent->left, hx[k]);
      extent->right = std::max(extent->right, hx[k]);
      extent->top = std::min(extent->top, vy[k]);
      extent->bottom = std::max(extent->bottom, vy[k]);
    }
  }
  // A transform that collapses either axis gives an empty target, so the pixmap is not drawn.
  if (!p.pixmap || hx[0] == hx[1] || vy[0] == vy[1]) return;
  const int mag = Magnify(p);
  const RCT src{0, 0, static_cast<short>(2 * s / mag), static_cast<short>(2 * s / mag)};
  const RCT dst{static_cast<short>(std::min(vy[0], vy[1])), static_cast<short>(std::min(hx[0], hx[1])),
                static_cast<short>(std::max(vy[0], vy[1])), static_cast<short>(std::max(hx[0], hx[1]))};
  xvt_dwin_draw_pmap(t, p.pixmap, &dst, &src);
}

// Clears the pixmap of every Pixel Painter part in the array back to light grey.
void ResetAll(WINDOW win, Part* parts, int count) {
  for (int i = 0; i < count; ++i)
    if (parts[i].type == PIXELPAINTER_TYPE && parts[i].pixmap) xvt_dwin_clear(parts[i].pixmap, kLightGrey);
  (void)win;
}

// magnify is the list's 1-based choice, size is the half size, exists shows the Delete button, and
// result is the button that closed the dialog.
struct PainterDialog {
  int magnify;
  int size;
  bool exists;
  int result;
};

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<PainterDialog*>(xvt_vobj_get_data(dlg));
  if (!d || DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK, {{kSize, true}}) ||
      PartDialogButtonEvent(dlg, ev, &d->result))
    return 0;
  if (ev->type == E_CREATE) {
    char texts[16][12];
    const char* ptrs[16];
    for (int k = 0; k < 16; ++k) {
      std::snprintf(texts[k], sizeof texts[k], "%d", k + 1);
      ptrs[k] = texts[k];
    }
    // Items are "1" to "16", so the selection index is the magnifier minus one.
    display::FillList(dlg, kMag, ptrs, 16, std::clamp(d->magnify, 1, 16) - 1);
    FillSizeCombo(xvt_win_get_ctl(dlg, kSize), d->size);
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), d->exists);
  } else if (ev->type == E_CONTROL) {
    const int id = ev->v.ctl.id;
    // No selection (-1) maps to a magnifier of 1.
    if (id == kMag) d->magnify = std::max(0, display::ListSelection(dlg, kMag)) + 1;
    if (id == kSize) d->size = ReadSizeCombo(xvt_win_get_ctl(dlg, kSize), d->size);
    // Save and Print close the dialog with their own id as the result, which Dialog then acts on.
    if (id == kSave || id == kPrint) {
      d->result = id;
      xvt_vobj_destroy(dlg);
    }
  }
  return 0;
}

void Init(WINDOW win, const char* name) {
  const int i = PartAppend(win, PIXELPAINTER_TYPE, name);
  if (i < 0) return;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[i];
  // A new part is placed 100 pixels right of and 150 below the workspace's scrolled origin.
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  p.choice = SettingsGetInt("PIXELPAINTER_MAGNIFY", 1);
  p.setting2 = SettingsGetFloat("PIXELPAINTER_SIZE", 61.0);
  p.terminalCount = p.inputCount = 8;
  for (int k = 0; k < 8; ++k) {
    p.term[k].isInput = 1;
    p.term[k].value = 0.0;
  }
  // The record is not counted yet, so the picture is made here.
  p.pixmap = xvt_pmap_create(win, XVT_PIXMAP_DEFAULT, 2 * Half(p) + 1, 2 * Half(p) + 1, nullptr);
  if (p.pixmap) xvt_dwin_clear(p.pixmap, kLightGrey);
  PartFinishCreate(win);
}

// An i below 0 creates a new part. Returns 1 when the part is deleted, created or resized, and 0
// otherwise. Save and Print do nothing for a new part.
int Dialog(WINDOW win, int i) {
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  PainterDialog d{p ? p->choice : SettingsGetInt("PIXELPAINTER_MAGNIFY", 1),
                  p ? Half(*p) : SaturateToInt32(SettingsGetFloat("PIXELPAINTER_SIZE", 61.0)), p != nullptr,
                  PART_DIALOG_CANCEL};
  int result = PART_DIALOG_CANCEL;
  if (p) {
    result = PartRunSettingsDialog(win, i, kResource, DialogHandler, &d, &d.result);
  } else {
    DialogRun(kResource, DialogHandler, &d);
    result = d.result;
  }
  if (result == PART_DIALOG_DELETE) return 1;
  if (result == kSave) {
    if (p) SaveImageDialog(win, i);
    return 0;
  }
  if (result == kPrint) {
    if (p) PrintPart(win, i);
    return 0;
  }
  if (result != PART_DIALOG_OK) return 0;
  // OK stores the choices as defaults even when editing an existing part, and Init then reads them
  // back for a new part.
  SettingsSetInt("PIXELPAINTER_MAGNIFY", d.magnify);
  SettingsSetInt("PIXELPAINTER_SIZE", d.size);
  SettingsSave();
  if (!p) {
    Init(win, "Pixel Painter ");
    return 1;
  }
  // Invalidated before and after the change, because a new size changes the area the part covers.
  display::InvalidatePart(win, *p);
  p->choice = d.magnify;
  const bool resized = d.size != Half(*p);
  if (resized) {
    p->setting2 = d.size;
    // The old pixmap is freed here, since PixelPainterRebuildPixmap overwrites the pointer without
    // freeing it.
    if (p->pixmap) xvt_pmap_destroy(p->pixmap);
    p->pixmap = nullptr;
    PixelPainterRebuildPixmap(win, i);
  }
  display::InvalidatePart(win, *p);
  return resized ? 1 : 0;
}

void Create(WINDOW win, int) { Init(win, "Pixel Painter "); }

}  // namespace

void PixelPainterRebuildPixmap(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  // A zero half size falls back to the default of 61, and anything above 4000 is cut by
  // SavedSizeBound, which gives the reason.
  if (p->setting2 == 0.0) p->setting2 = 61.0;
  // The picture is as large as the part: a saved size beyond the size
  // list's is cut, and said.
  if (p->setting2 > 4000.0) SavedSizeBound(&p->setting2, 0.0, 4000.0, "Pixel Painter", "half size");
  const int n = 2 * Half(*p) + 1;
  p->pixmap = xvt_pmap_create(win, XVT_PIXMAP_DEFAULT, n, n, nullptr);
  PixelPainterClearPixmap(win, i);
}

void PixelPainterClearPixmap(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (p && p->pixmap) xvt_dwin_clear(p->pixmap, kLightGrey);
}

// The class record is pushed into a deque, so the pointer taken from back() stays valid as later
// classes are appended.
void RegisterPixelPainter(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  PartClass c;
  c.Create = Create;
  c.Layout = Layout;
  c.Draw = Draw;
  c.Outline = Outline;
  c.HitTest = HitTest;
  c.Describe = Describe;
  c.Propagate = Propagate;
  c.Dialog = Dialog;
  View2DCatalogCommands(&c, PIXELPAINTER_TYPE);
  store->push_back(c);
  rows->push_back({PIXELPAINTER_TYPE, &store->back()});
  RegisterView2DEntry(PIXELPAINTER_TYPE, DrawInView);
  RegisterPartHook(PartHook::PixelPainterResetAll, PIXELPAINTER_TYPE, ResetAll);
}
