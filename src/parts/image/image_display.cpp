// Image Display: shows the picture on its input magnified or reduced by a
// whole factor in a display area of its own size, with the pixel under the
// pointer in the status line and a "Save Image..." button in its dialog.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "circuit/folders.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace_draw.h"
#include "media/image_array.h"
#include "media/jpeg_files.h"
#include "parts/image/image_parts.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/settings.h"
#include "support/small_dialogs.h"
#include "support/terminals.h"
#include "toolkit/xvt_res.h"

// Radios 10 and 11 pick magnify or reduce, list 20 the factor, and combos 31 and 42 the sizes;
// Delete starts hidden and DialogHandler shows it only when an existing part is edited.
XVT_RES_WINDOW(3404, "Image Display Settings", Radio(10, "Pixel Magnify:").NewGroup(), Radio(11, "Pixel Reduce:"),
               ListButton(20).W(70), Text(30, "Display X Size:"), Combo(31).W(90), Text(40, "Display Y Size:"),
               Combo(42).W(90), Button(50, "Save Image..."), DefButton(1, "OK"), Button(2, "Cancel"),
               Button(3, "Delete").Hidden());

namespace {

// kScales and kScaleTexts run in parallel over 17 entries, so list index k means factor
// kScales[k]; Dialog stores the factor negated when Reduce is chosen.
constexpr int kScales[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20, 25, 30};
constexpr const char* kScaleTexts[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9",
                                       "10", "12", "14", "16", "18", "20", "25", "30"};
constexpr int kSaveButton = 50;

// Sizes from a circuit file or the settings are held to what a display
// area can be, so that no drawing rectangle leaves 16 bits.
int SizeOf(double v) {
  // v == v is false only for NaN, which falls back to the default 61; otherwise, for example, 61.7
  // gives 61, -5 gives 0 and 9000 gives 4000.
  if (!(v == v)) return 61;
  return static_cast<int>(std::clamp(std::trunc(v), 0.0, 4000.0));
}
// A positive value magnifies and a negative one reduces by its size; 0 counts as 1, and the clamp
// matches the largest entry of kScales.
int ScaleOf(int s) { return s == 0 ? 1 : std::clamp(s, -30, 30); }

// (x, y) is the part's window point; the display area spans 2*xs by 2*ys centred on it.
struct Geometry {
  int x, y, xs, ys;
};

Geometry GeometryOf(WINDOW win, Part& p) {
  // A zero X size takes the Y size and is written back into the part.
  if (p.setting == 0.0) p.setting = p.setting2;
  Geometry g{0, 0, SizeOf(p.setting), SizeOf(p.setting2)};
  PartWindowPoint(win, p, 0, &g.x, &g.y);
  return g;
}

// Arguments come as left, top, right, bottom, but RCT holds top, left, bottom, right; the casts to
// short are why SizeOf caps sizes.
RCT Rect(int left, int top, int right, int bottom) {
  return RCT{static_cast<short>(top), static_cast<short>(left), static_cast<short>(bottom), static_cast<short>(right)};
}

// A 6-pixel border on three sides and 18 pixels below, where the caption line goes.
RCT BodyOf(const Geometry& g) { return Rect(g.x - g.xs - 6, g.y - g.ys - 6, g.x + g.xs + 6, g.y + g.ys + 18); }

void Layout(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  const Geometry g = GeometryOf(win, *p);
  // The pin is a 10-pixel square centred under the body, starting at the body's bottom edge.
  p->pinRect[0] = Rect(g.x - 5, g.y + g.ys + 18, g.x + 5, g.y + g.ys + 28);
}

void Draw(WINDOW win, int i, const RCT* clip) {
  Part* pp = PartOfWindow(win, i);
  if (!pp) return;
  Part& p = *pp;
  const Geometry g = GeometryOf(win, p);
  // Body and bounds are refreshed before PartBeginDraw can return, so a size change reaches
  // HitTest's neighbours and Propagate's invalidation even when this draw is clipped out.
  p.bodyRect = BodyOf(g);
  p.boundsRect = Rect(g.x - g.xs - 17, g.y - g.ys - 7, g.x + g.xs + 7, g.y + g.ys + 29);
  if (!PartBeginDraw(win, &p, clip)) return;
  Layout(win, i);
  const int pen = PartPenWidth(p);
  PartSetTools(win, pen, TerminalColor);
  DrawOutputTerminal(win, &p.pinRect[0], p.hasValue != 0);
  PartSetTools(win, pen, PaperColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  if (p.hasValue && p.image) {
    int32_t w = 0, h = 0;
    xvt_image_get_dimensions(p.image, &w, &h);
    char caption[64];
    std::snprintf(caption, sizeof caption, "width = %d, height = %d", w, h);
    const int s = ScaleOf(p.choice);
    int64_t dw = 0, dh = 0;
    // Magnify: the drawn size is the picture times s, capped at the area, and a capped side
    // shrinks w or h to the source pixels that fit, so only the top-left part is shown,
    // unstretched. With w = 100, s = 3 and xs = 61, dw = 300 is cut to 122 and w to 40.
    if (s >= 1) {
      dw = int64_t{w} * s;
      dh = int64_t{h} * s;
      if (dw > 2 * g.xs) { dw = 2 * g.xs; w = static_cast<int32_t>(dw / s); }
      if (dh > 2 * g.ys) { dh = 2 * g.ys; h = static_cast<int32_t>(dh / s); }
    } else {
      const int r = -s;
      dw = w / r;
      dh = h / r;
      if (dw > 2 * g.xs) { dw = 2 * g.xs; w = static_cast<int32_t>(dw * r); }
      if (dh > 2 * g.ys) { dh = 2 * g.ys; h = static_cast<int32_t>(dh * r); }
    }
    const RCT src = Rect(0, 0, w, h);
    const RCT dst = Rect(g.x - g.xs, g.y - g.ys, g.x - g.xs + static_cast<int>(dw), g.y - g.ys + static_cast<int>(dh));
    // A picture narrower or shorter than the reduction factor gives a zero size and draws nothing,
    // though the caption may still show.
    if (dw > 0 && dh > 0) xvt_dwin_draw_image(win, p.image, &dst, &src);
    const int tw = xvt_dwin_get_text_width(win, caption, -1);
    if (tw < 2 * g.ys + 12) xvt_dwin_draw_text(win, g.x - tw / 2, g.y + g.ys + 14, caption, -1);
  }
  PartRestoreTools(win);
}

// The placing ghost: body and pin only, with no picture.
void Outline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  const RCT body = BodyOf(GeometryOf(win, *p));
  xvt_dwin_draw_roundrect(win, &body, 21, 21);
  Layout(win, i);
  DrawOutputTerminal(win, &p->pinRect[0], false);
}

// Only the body counts, not the pin below it.
int HitTest(WINDOW win, int i, PNT pt) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  const RCT body = BodyOf(GeometryOf(win, *p));
  return xvt_rect_has_point(&body, pt) ? 1 : 0;
}

// A new part sits 100 right and 150 down from the scroll origin and takes the last saved scale and
// sizes. Returns its index, or -1 when PartAppend fails.
int Init(WINDOW win, const char* name) {
  const int i = PartAppend(win, IMAGEDISPLAY_TYPE, name);
  if (i < 0) return -1;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[i];
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  p.choice = SettingsGetInt("IMAGEDISPLAY_SCALE", 1);
  p.setting = SettingsGetFloat("IMAGEDISPLAY_XSIZE", 61.0);
  p.setting2 = SettingsGetFloat("IMAGEDISPLAY_YSIZE", 61.0);
  p.terminalCount = p.inputCount = 1;
  p.term[0].isInput = 1;
  p.term[0].value = 0.0;
  PartFinishCreate(win);
  return i;
}

void Create(WINDOW win, int) { Init(win, "Image Display "); }

void Propagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  const bool had = p.hasValue != 0;
  // hasValue is set even with no window; with no window the input is not read and the picture is
  // left as it is.
  p.hasValue = 1;
  if (!win) return;
  const double old = p.term[0].value;
  double now = 0.0;
  // An input that cannot be read counts as 0.
  if (!ReadInputValue(parts, i, 0, &now)) now = 0.0;
  p.term[0].value = now;
  uint16_t counter = 0;
  ArrayGetChangeCount(now, &counter);
  const int16_t seen = static_cast<int16_t>(counter);
  // The picture is rebuilt unless the array id, its change count and an earlier value all match,
  // so an array edited in place under the same id still refreshes. slotFlags[0] keeps the last
  // count seen, as 16 bits.
  if (!(now == old && seen == p.slotFlags[0] && had)) ArrayToImage(now, &p.image);
  p.slotFlags[0] = seen;
  xvt_dwin_invalidate_rect(win, &p.boundsRect);
}

void Describe(WINDOW win, int i, int, PNT pt, char* buf, int size) {
  Part* pp = PartOfWindow(win, i);
  if (!pp || !buf || size <= 0) return;
  Part& p = *pp;
  const Geometry g = GeometryOf(win, p);
  // Outside the display area, or with no picture, the status line is just "index) name".
  std::snprintf(buf, static_cast<size_t>(size), "%d) %s", i, p.name);
  const int s = ScaleOf(p.choice);
  // The pointer's offset from the display area's top-left corner, in window pixels.
  const int64_t h = pt.h - g.x + g.xs, v = pt.v - g.y + g.ys;
  int64_t px = 0, py = 0, mx = 0, my = 0;
  if (s >= 1) {
    // Magnify divides window pixels by s and reduce multiplies them by r. mx and my are the
    // largest picture coordinates in the area: with s = -2 and xs = 61, mx = 244.
    px = h / s;
    py = v / s;
    mx = 2 * g.xs / s;
    my = 2 * g.ys / s;
  } else {
    px = h * -s;
    py = v * -s;
    mx = 2 * g.xs * int64_t{-s};
    my = 2 * g.ys * int64_t{-s};
  }
  if (h < 0 || v < 0 || px > mx || py > my || !p.image) return;
  int channels = 0;
  int t = -1;
  // A single-channel array shows as gray from the low byte; otherwise red, green and blue come
  // from bits 16-23, 8-15 and 0-7.
  if (ArrayFind(p.term[0].value, &t)) channels = ArrayParameterCountAt(t);
  int32_t w = 0, ih = 0;
  xvt_image_get_dimensions(p.image, &w, &ih);
  if (px < w && py < ih) {
    const COLOR c = xvt_image_get_pixel(p.image, static_cast<int32_t>(px), static_cast<int32_t>(py));
    if (channels == 1) {
      std::snprintf(buf, static_cast<size_t>(size), "%d) %s  X = %d, Y = %d, Gray = %d", i, p.name,
                    static_cast<int>(px), static_cast<int>(py), static_cast<int>(c & 255));
    } else {
      std::snprintf(buf, static_cast<size_t>(size), "%d) %s  X = %d, Y = %d, Red = %d, Green = %d, Blue = %d", i,
                    p.name, static_cast<int>(px), static_cast<int>(py), static_cast<int>((c >> 16) & 255),
                    static_cast<int>((c >> 8) & 255), static_cast<int>(c & 255));
    }
  } else {
    // Inside the area but past the picture's edge only the coordinates are shown.
    std::snprintf(buf, static_cast<size_t>(size), "%d) %s  X = %d, Y = %d", i, p.name, static_cast<int>(px),
                  static_cast<int>(py));
  }
}

// index is the kScales entry, reduce the sign, xs and ys the sizes, exists whether a part is being
// edited, and result the id of the button that closed the dialog.
struct DisplayDialog {
  int index;
  bool reduce;
  int xs, ys;
  bool exists;
  int result;
};

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<DisplayDialog*>(xvt_vobj_get_data(dlg));
  if (!d || DialogRefusesNumbers(dlg, ev, 1, {{31, true}, {42, true}})) return 0;
  int end = 0;
  WINDOW radios[2] = {xvt_win_get_ctl(dlg, 10), xvt_win_get_ctl(dlg, 11)};
  switch (ev->type) {
    case E_CREATE: {
      WINDOW list = xvt_win_get_ctl(dlg, 20);
      for (const char* t : kScaleTexts) xvt_list_add(list, -1, t);
      // The list is filled in kScales order, so the selection index is the kScales index.
      xvt_list_set_sel(list, d->index, true);
      xvt_ctl_check_radio_button(radios[d->reduce ? 1 : 0], radios, 2);
      FillSizeCombo(xvt_win_get_ctl(dlg, 31), d->xs);
      FillSizeCombo(xvt_win_get_ctl(dlg, 42), d->ys);
      xvt_vobj_set_visible(xvt_win_get_ctl(dlg, 3), d->exists);
      break;
    }
    case E_UPDATE: xvt_dwin_clear(dlg, static_cast<COLOR>(xvt_vobj_get_attr(NULL_WIN, ATTR_BACK_COLOR))); break;
    case E_CLOSE: end = 2; break;
    case E_CHAR:
      if (ev->v.chr.ch == K_ENTER) end = 1;
      else if (ev->v.chr.ch == K_ESC) end = 2;
      break;
    case E_CONTROL: {
      const int id = ev->v.ctl.id;
      // Buttons 1, 2 and 3 and the save button end the dialog, and their id becomes the result.
      if (id == 1 || id == 2 || id == 3 || id == kSaveButton) {
        end = id;
      } else if (id == 10 || id == 11) {
        d->reduce = id == 11;
        xvt_ctl_check_radio_button(radios[id - 10], radios, 2);
      } else if (id == 20) {
        const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, 20));
        // A selection outside the 17 entries is ignored.
        if (sel >= 0 && sel < 17) d->index = sel;
      } else if (id == 31) {
        d->xs = ReadSizeCombo(xvt_win_get_ctl(dlg, 31), d->xs);
      } else if (id == 42) {
        d->ys = ReadSizeCombo(xvt_win_get_ctl(dlg, 42), d->ys);
      }
      break;
    }
    default: break;
  }
  // Dialog reads result after xvt_win_create_res returns; E_CLOSE and Escape leave 2, Cancel.
  if (end) {
    d->result = end;
    xvt_vobj_destroy(dlg);
  }
  return 0;
}

// Offers a file named "image" of type jpg in the startup directory. FL_BAD gets a message, any
// other status but FL_OK quietly ends, and FL_OK writes a JPEG to dir/name.
void SavePicture(XVT_IMAGE image) {
  if (!image) return;
  DIRECTORY startup;
  SetStartupDirectory(&startup);
  FILE_SPEC fs;
  std::snprintf(fs.dir.path, sizeof fs.dir.path, "%s", startup.path);
  std::snprintf(fs.type, sizeof fs.type, "jpg");
  std::snprintf(fs.name, sizeof fs.name, "image");
  std::snprintf(fs.creator, sizeof fs.creator, "    ");
  const FL_STATUS st = xvt_dm_post_file_save(&fs, "Save the image.");
  if (st == FL_BAD) {
    xvt_dm_post_message("Bad file - not saved.");
    return;
  }
  if (st != FL_OK) return;
  const std::string path = (std::filesystem::path(fs.dir.path) / fs.name).string();
  WriteImageJpeg(path.c_str(), image);
}

// With i < 0 the dialog edits only the defaults, and OK then creates a part. Returns 1 when
// something was done, and 0 on cancel or when part i is not found.
int Dialog(WINDOW win, int i) {
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  const int s = p ? p->choice : SettingsGetInt("IMAGEDISPLAY_SCALE", 1);
  DisplayDialog d{0, s < 0, 0, 0, p != nullptr, 2};
  d.xs = SizeOf(p ? p->setting : SettingsGetFloat("IMAGEDISPLAY_XSIZE", 61.0));
  d.ys = SizeOf(p ? p->setting2 : SettingsGetFloat("IMAGEDISPLAY_YSIZE", 61.0));
  // The entry whose factor equals |s| is chosen: s = -12 gives index 10 with Reduce on. An
  // unmatched value leaves index 0, factor 1.
  for (int k = 0; k < 17; ++k)
    if (kScales[k] == std::abs(s)) d.index = k;
  xvt_win_create_res(3404, xvt_app_task_window(), EM_ALL, DialogHandler, &d);
  // Save acts alone; other edits made in the dialog are not applied.
  if (d.result == kSaveButton) {
    if (p && p->image) SavePicture(p->image);
    return 1;
  }
  if (d.result == 3) {
    if (p) DeletePart(win, i);
    return 1;
  }
  if (d.result != 1) return 0;
  const int scale = d.reduce ? -kScales[d.index] : kScales[d.index];
  // The saved values become the defaults that Init reads for the next new part.
  SettingsSetInt("IMAGEDISPLAY_SCALE", scale);
  SettingsSetInt("IMAGEDISPLAY_XSIZE", d.xs);
  SettingsSetInt("IMAGEDISPLAY_YSIZE", d.ys);
  SettingsSave();
  if (!p) {
    Init(win, "Image Display ");
    return 1;
  }
  // The part is erased before its size changes, so the old area is cleared.
  ErasePart(win, i);
  p->choice = scale;
  // A size change destroys the held picture, so Draw shows none until Propagate next calls
  // ArrayToImage.
  if (d.xs != SizeOf(p->setting) || d.ys != SizeOf(p->setting2)) {
    p->setting = d.xs;
    p->setting2 = d.ys;
    if (p->image) xvt_image_destroy(p->image);
    p->image = nullptr;
  }
  DrawPart(win, i, nullptr);
  return 1;
}

}  // namespace

// The class table is built once, on the first call.
const PartClass& ImageDisplayClass() {
  static const PartClass c = [] {
    PartClass k;
    k.Create = Create;
    k.Layout = Layout;
    k.Draw = Draw;
    k.Outline = Outline;
    k.HitTest = HitTest;
    k.Propagate = Propagate;
    k.Dialog = Dialog;
    k.Describe = Describe;
    return k;
  }();
  return c;
}
