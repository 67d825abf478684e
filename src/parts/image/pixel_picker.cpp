// Pixel Picker: shows a bitmap file and, while its Get input is above 2.0,
// puts the red, green and blue of the pixel at (X, Y) on its outputs and
// raises Valid.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "circuit/folders.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace_draw.h"
#include "parts/image/image_parts.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/confined_files.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/part_files.h"
#include "support/say_once.h"
#include "support/settings.h"
#include "support/small_dialogs.h"
#include "support/terminals.h"
#include "toolkit/xvt_res.h"

// Resource 3434: 5 is the file field, 10 the browse button, 7 the magnifier list and 9 the size
// combo. Ids 1, 2 and 3 are the OK, Cancel and Delete end codes that DialogHandler returns through
// d->result.
XVT_RES_WINDOW(3434, "Pixel Picker Settings", Text(4, "File:"), Edit(5).W(220), Button(10, "...").SameRow(),
               Text(6, "Pixel Magnifier:"), ListButton(7).W(60), Text(8, "Image Size:"), Combo(9).W(90),
               DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete").Hidden());

namespace {

constexpr const char* kInputs[] = {"X", "Y", "Get"};
constexpr const char* kOutputs[] = {"Red", "Green", "Blue", "Valid"};
// Magnifier labels in list order; list index k stands for magnification 1 << k.
constexpr const char* kMagnify[] = {"1", "2", "4", "8"};
// The blank picture of an unreadable file stays of a size worth drawing.
constexpr int kMaxBlankHalf = 1000;

// Half-size s from the part's number, held to what the dialog offers.
int HalfOf(const Part& p) {
  const double s = p.setting2;
  // A NaN setting falls back to 61. Otherwise the fraction is dropped and the value is held to
  // 0..4000, so 61.7 gives 61 and -3 gives 0.
  if (!(s == s)) return 61;
  return static_cast<int>(std::clamp(std::trunc(s), 0.0, 4000.0));
}

// Takes left, top, right, bottom, while RCT stores top, left, bottom, right; each value is cut to
// a short.
RCT Rect(int left, int top, int right, int bottom) {
  return RCT{static_cast<short>(top), static_cast<short>(left), static_cast<short>(bottom), static_cast<short>(right)};
}

// cx, cy is the part's centre in window coordinates and s is the half-size of the square picture
// area.
struct Geometry {
  int cx, cy, s;
};

void RebuildImage(Part* p);

Geometry GeometryOf(WINDOW win, const Part& p) {
  Geometry g{0, 0, HalfOf(p)};
  PartWindowPoint(win, p, 0, &g.cx, &g.cy);
  return g;
}

// The body reaches 35 units beyond the picture on the left for input labels, 55 on the right for
// output labels, and 18 above and below for the name and caption. With s 61 and cx 200 it runs
// from 104 to 316.
RCT BodyOf(const Geometry& g) { return Rect(g.cx - g.s - 35, g.cy - g.s - 18, g.cx + g.s + 55, g.cy + g.s + 18); }

void Layout(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  const Geometry g = GeometryOf(win, *p);
  // Inputs X, Y and Get sit 16 units apart at cy-16, cy and cy+16, in a 10-unit column just left
  // of the body.
  for (int k = 0; k < 3; ++k) {
    const int y = g.cy - 16 + 16 * k;
    p->pinRect[k] = Rect(g.cx - g.s - 45, y - 5, g.cx - g.s - 35, y + 5);
  }
  // Outputs Red, Green, Blue and Valid, terminals 3 to 6, sit at cy-24, cy-8, cy+8 and cy+24, just
  // right of the body.
  for (int k = 0; k < 4; ++k) {
    const int y = g.cy - 24 + 16 * k;
    p->pinRect[3 + k] = Rect(g.cx + g.s + 55, y - 5, g.cx + g.s + 65, y + 5);
  }
}

void Draw(WINDOW win, int i, const RCT* clip) {
  Part* pp = PartOfWindow(win, i);
  if (!pp) return;
  Part& p = *pp;
  const Geometry g = GeometryOf(win, p);
  p.bodyRect = BodyOf(g);
  // The bounds used for clipping reach 11 units beyond the body on the left and bottom and 1 unit
  // on the top and right.
  p.boundsRect = Rect(p.bodyRect.left - 11, p.bodyRect.top - 1, p.bodyRect.right + 1, p.bodyRect.bottom + 11);
  if (!PartBeginDraw(win, &p, clip)) return;
  Layout(win, i);
  const int pen = PartPenWidth(p);
  PartSetTools(win, pen, TerminalColor);
  for (int k = 0; k < 7; ++k) xvt_dwin_draw_oval(win, &p.pinRect[k]);
  PartSetTools(win, pen, PaperColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  PartRestoreTools(win);
  for (int k = 0; k < 3; ++k) xvt_dwin_draw_text(win, p.pinRect[k].right + 3, p.pinRect[k].bottom, kInputs[k], -1);
  for (int k = 0; k < 4; ++k) {
    const int tw = xvt_dwin_get_text_width(win, kOutputs[k], -1);
    xvt_dwin_draw_text(win, p.pinRect[3 + k].left - 3 - tw, p.pinRect[3 + k].bottom, kOutputs[k], -1);
  }
  const int side = 2 * g.s + 1;
  int32_t w = 0, h = 0;
  if (p.image) {
    xvt_image_get_dimensions(p.image, &w, &h);
    // A magnification below 1 is raised to 1 and stored. One above 64 is used as 64 for this
    // drawing only.
    if (p.choice < 1) p.choice = 1;
    const int m = std::min(p.choice, 64);
    const int W = std::min(w, side), H = std::min(h, side);
    // The source rectangle is the shown size divided by m, so each source pixel covers about m by
    // m window pixels. With s 61 (side 123) and m 2, a 61 by 61 source fills the 123-unit area.
    const RCT src = Rect(0, 0, W / m, H / m);
    const RCT dst = Rect(g.cx - g.s, g.cy - g.s, g.cx - g.s + W, g.cy - g.s + H);
    if (W > 0 && H > 0) xvt_dwin_draw_image(win, p.image, &dst, &src);
  }
  const char* name = p.text2;
  int tw = xvt_dwin_get_text_width(win, name, -1);
  // A name too wide for the body is cut to the part after the last backslash, or failing that the
  // last slash. With neither, it becomes empty and nothing is drawn.
  if (tw >= side + 90) {
    const char* slash = std::strrchr(p.text2, '\\');
    if (!slash) slash = std::strrchr(p.text2, '/');
    name = slash ? slash + 1 : "";
    tw = xvt_dwin_get_text_width(win, name, -1);
  }
  if (*name && tw < side + 90) xvt_dwin_draw_text(win, g.cx - tw / 2 + 10, g.cy - g.s - 4, name, -1);
  // The size caption appears whenever a file is named, and shows 0 by 0 when there is no picture.
  if (p.text2[0]) {
    char caption[64];
    std::snprintf(caption, sizeof caption, "width = %d, height = %d", w, h);
    const int cw = xvt_dwin_get_text_width(win, caption, -1);
    if (cw < side + 90) xvt_dwin_draw_text(win, g.cx - cw / 2 + 10, g.cy + g.s + 14, caption, -1);
  }
  PartRestoreTools(win);
}

void Outline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  // The outline is built from the geometry alone, not from the rectangles stored by the last Draw.
  const RCT body = BodyOf(GeometryOf(win, *p));
  xvt_dwin_draw_roundrect(win, &body, 21, 21);
  Layout(win, i);
  for (int k = 0; k < 7; ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

int HitTest(WINDOW win, int i, PNT pt) {
  const Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  const RCT body = BodyOf(GeometryOf(win, *p));
  return xvt_rect_has_point(&body, pt) ? 1 : 0;
}

void Describe(WINDOW win, int i, int, PNT pt, char* buf, int size) {
  const Part* p = PartOfWindow(win, i);
  if (!p || !buf || size <= 0) return;
  const Geometry g = GeometryOf(win, *p);
  const int m = std::max(1, p->choice);
  // Maps the pointer to a picture pixel. With s 61 and m 2, a pointer 10 units right of the
  // picture's left edge gives u 5. Coordinates are shown only inside the 2s-unit picture area.
  const int u = (pt.h - g.cx + g.s) / m, v = (pt.v - g.cy + g.s) / m;
  if (pt.h - g.cx + g.s >= 0 && pt.v - g.cy + g.s >= 0 && u <= 2 * g.s / m && v <= 2 * g.s / m)
    std::snprintf(buf, static_cast<size_t>(size), "%d) %s  X = %d, Y = %d", i, p->name, u, v);
  else
    std::snprintf(buf, static_cast<size_t>(size), "%d) %s", i, p->name);
}

void Propagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  double kept[4];
  // Outputs are kept so that the code can tell afterwards whether any of them changed.
  for (int k = 0; k < 4; ++k) kept[k] = p.term[3 + k].value;
  for (int k = 0; k < 3; ++k) {
    double v = 0.0;
    // An undriven or unreadable input counts as 0.
    p.term[k].value = p.term[k].driven && ReadInputValue(parts, i, k, &v) ? v : 0.0;
  }
  // Outputs are reset on every pass, so a failed lookup leaves 0 on all four and Valid low.
  for (int k = 3; k < 7; ++k) p.term[k].value = 0.0;
  if (p.term[2].value > 2.0 && p.image) {
    int32_t w = 0, h = 0;
    xvt_image_get_dimensions(p.image, &w, &h);
    const int32_t x = SaturateToInt32(p.term[0].value), y = SaturateToInt32(p.term[1].value);
    // Only pixels inside the picture are read. With w 200, X may run from 0 to 199; X 200 or -1
    // leaves every output at 0.
    if (x >= 0 && x < w && y >= 0 && y < h) {
      const COLOR c = xvt_image_get_pixel(p.image, x, y);
      // Bits 16 to 23 of the colour give red, bits 8 to 15 give green and bits 0 to 7 give blue,
      // each 0 to 255. Valid is set to 5.0.
      p.term[3].value = (c >> 16) & 255;
      p.term[4].value = (c >> 8) & 255;
      p.term[5].value = c & 255;
      p.term[6].value = 5.0;
    }
  }
  // The first pass always repaints and propagates, so dependents see the initial outputs.
  if (!p.hasValue) {
    p.hasValue = 1;
    if (win) xvt_dwin_invalidate_rect(win, &p.boundsRect);
    MarkDependents(parts, i, count);
    PropagateChanges(win, parts, count);
    return;
  }
  bool changed = false;
  // Later passes propagate only when an output moved. The !(==) comparison counts a NaN as
  // changed.
  for (int k = 0; k < 4; ++k) changed = changed || !(p.term[3 + k].value == kept[k]);
  if (!changed) return;
  MarkDependents(parts, i, count);
  PropagateChanges(win, parts, count);
}

int Init(WINDOW win, const char* name, const char* file) {
  const int i = PartAppend(win, PIXELPICKER_TYPE, name);
  if (i < 0) return -1;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[i];
  std::snprintf(p.text2, sizeof p.text2, "%s", file);
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  // Magnifier and size start from the last values Dialog saved.
  p.choice = SettingsGetInt("PIXELPICKER_MAGNIFY", 1);
  p.setting2 = SettingsGetFloat("PIXELPICKER_SIZE", 61.0);
  p.terminalCount = 7;
  p.inputCount = 3;
  for (int k = 0; k < 7; ++k) {
    // Terminals 0 to 2 are inputs and 3 to 6 are outputs, matching the pin order in Layout.
    p.term[k].isInput = k < 3 ? 1 : 0;
    p.term[k].isOutput = k < 3 ? 0 : 1;
    p.term[k].value = 0.0;
  }
  // The picture is loaded before PartFinishCreate, so the first drawing has either the file's
  // picture or a blank.
  RebuildImage(&p);
  PartFinishCreate(win);
  return i;
}

// Creates a part with no file, which RebuildImage turns into a blank picture.
void Create(WINDOW win, int) { Init(win, "Pixel Picker ", ""); }

// State shared with DialogHandler through the window's data. result holds the end code: 1 for OK,
// 2 for Cancel, 3 for Delete.
struct PickerDialog {
  char name[PART_TEXT_SIZE];  // the whole second text
  int magnify;
  int half;
  bool exists;
  int result;
};

// A chosen file inside the start-up folder is kept relative to it.
bool PickPicture(char* name, int size) {
  static constexpr PickFileTexts kTexts{"Load an image.", "Bad file - not loaded.", "Bad file name - too long."};
  // The file picker opens with "image" as its suggested name. The length passed is the smaller of
  // the caller's size and this buffer.
  char chosen[PART_TEXT_SIZE] = "image";
  if (!PickFile(false, chosen, std::min(size, static_cast<int>(sizeof chosen)), "bmp", &kTexts)) return false;
  std::snprintf(name, static_cast<size_t>(size), "%s", chosen);
  return true;
}

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<PickerDialog*>(xvt_vobj_get_data(dlg));
  // A missing dialog state, or an event that DialogRefusesNumbers turns away, ends handling here.
  if (!d || DialogRefusesNumbers(dlg, ev, 1, {{9, true}})) return 0;
  int end = 0;
  switch (ev->type) {
    case E_CREATE: {
      DialogSetText(dlg, 5, d->name);
      WINDOW list = xvt_win_get_ctl(dlg, 7);
      for (const char* t : kMagnify) xvt_list_add(list, -1, t);
      // Selects the entry for 2, 4 or 8; any other magnification selects "1".
      xvt_list_set_sel(list, d->magnify == 2 ? 1 : d->magnify == 4 ? 2 : d->magnify == 8 ? 3 : 0, true);
      FillSizeCombo(xvt_win_get_ctl(dlg, 9), d->half);
      // Delete is shown only for an existing part.
      xvt_vobj_set_visible(xvt_win_get_ctl(dlg, 3), d->exists);
      break;
    }
    case E_UPDATE: DialogClear(dlg); break;
    case E_CLOSE: end = 2; break;
    case E_CHAR:
      // Enter ends the dialog with OK only when a file is named.
      if (ev->v.chr.ch == K_ENTER && d->name[0]) end = 1;
      else if (ev->v.chr.ch == K_ESC) end = 2;
      break;
    case E_CONTROL: {
      const int id = ev->v.ctl.id;
      if (id == 1 || id == 2 || id == 3) {
        // OK needs a file name; Cancel and Delete end the dialog at once.
        if (id != 1 || d->name[0]) end = id;
      } else if (id == 5) {
        DialogGetText(dlg, 5, d->name, sizeof d->name);
      } else if (id == 10) {
        if (PickPicture(d->name, sizeof d->name)) DialogSetText(dlg, 5, d->name);
      } else if (id == 7) {
        const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, 7));
        // List index k becomes 1 << k, so indexes 0 to 3 give 1, 2, 4 and 8.
        if (sel >= 0 && sel < 4) d->magnify = 1 << sel;
      } else if (id == 9) {
        d->half = ReadSizeCombo(xvt_win_get_ctl(dlg, 9), d->half);
      }
      break;
    }
    default: break;
  }
  if (ev->type == E_CREATE || ev->type == E_CONTROL) {
    // OK stays enabled only while the name is non-empty.
    if (!end) DialogSetEnabled(dlg, 1, d->name[0] != '\0');
  }
  if (end) {
    d->result = end;
    // The end code is stored before the window is destroyed, because Dialog reads d.result after
    // xvt_win_create_res returns.
    xvt_vobj_destroy(dlg);
  }
  return 0;
}

int Dialog(WINDOW win, int i) {
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  // result starts at 2, so a dialog that ends without an end code counts as Cancel.
  PickerDialog d{{}, 1, 61, p != nullptr, 2};
  if (p) {
    std::snprintf(d.name, sizeof d.name, "%s", p->text2);
    d.magnify = p->choice;
    d.half = HalfOf(*p);
  } else {
    d.magnify = SettingsGetInt("PIXELPICKER_MAGNIFY", 1);
    // A new part takes the last saved magnifier and size, with the size held to 0..4000 as HalfOf
    // does.
    d.half = static_cast<int>(std::clamp(SettingsGetFloat("PIXELPICKER_SIZE", 61.0), 0.0, 4000.0));
  }
  // The starting name and size are kept so the code can tell later whether the picture must be
  // reloaded.
  const std::string startName = d.name;
  const int startHalf = d.half;
  xvt_win_create_res(3434, xvt_app_task_window(), EM_ALL, DialogHandler, &d);
  if (d.result == 3) {
    if (p) DeletePart(win, i);
    return 1;
  }
  if (d.result != 1) return 0;
  // Any magnification other than 2, 4 or 8 is stored as 1.
  if (d.magnify != 2 && d.magnify != 4 && d.magnify != 8) d.magnify = 1;
  SettingsSetInt("PIXELPICKER_MAGNIFY", d.magnify);
  SettingsSetInt("PIXELPICKER_SIZE", d.half);
  SettingsSave();
  // A new part is created with the file named in the dialog.
  if (!p) {
    Init(win, "Pixel Picker ", d.name);
    return 1;
  }
  ErasePart(win, i);
  p->choice = d.magnify;
  // Only a change of file or size reloads the picture. A change of magnifier alone is just
  // redrawn, and the call returns 0.
  const bool changed = startName != d.name || startHalf != d.half;
  if (changed) {
    std::snprintf(p->text2, sizeof p->text2, "%s", d.name);
    p->setting2 = d.half;
    // The old picture is released here, before RebuildImage replaces the pointer.
    if (p->image) xvt_image_destroy(p->image);
    p->image = nullptr;
    PixelPickerRebuildImage(win, i);
  }
  DrawPart(win, i, nullptr);
  return changed ? 1 : 0;
}

}  // namespace

// Finds part i in the window and reloads its picture; it does not release the previous one.
void PixelPickerRebuildImage(WINDOW win, int i) {
  if (Part* p = PartOfWindow(win, i)) RebuildImage(p);
}

namespace {

// Says why a picture that is there was not taken, once while the same
// refusal keeps coming (at every paste or undo).
void ReportRefusedImage(const std::string& path, const char* why) {
  const std::string text = "The image \"" + path + "\" is not shown: " + why + ".";
  if (SayOnceIsNew(text)) xvt_dm_post_warning("%s", text.c_str());
}

// The picture of the part's file, read beneath the start-up folder without
// following a link; a missing file stays quiet, a refused name is said on
// the standard error stream as for every part file.
XVT_IMAGE ReadPicture(const char* name) {
  DIRECTORY startup;
  SetStartupDirectory(&startup);
  std::string rel;
  // A name that does not resolve inside the start-up folder is refused before anything is read.
  if (!ConfinedRelativeName(startup.path, name, &rel)) {
    PartFileRefused(name);
    return nullptr;
  }
  const std::string path = PartFilePath(name);
  std::vector<uint8_t> bytes;
  // The read is capped at XVT_IMAGE_READ_FILE_MAX bytes; errno then tells which kind of failure
  // occurred.
  if (!ConfinedReadAll(startup.path, rel, &bytes, static_cast<size_t>(XVT_IMAGE_READ_FILE_MAX))) {
    if (ConfinedRefusedByLink(errno)) {
      PartFileRefused(name);
    } else if (errno == EFBIG) {
      char why[120];
      // The limit is shown in megabytes by shifting the byte count right by 20.
      std::snprintf(why, sizeof why, "the file is larger than the %lld MB a picture file may be",
                    static_cast<long long>(XVT_IMAGE_READ_FILE_MAX >> 20));
      ReportRefusedImage(path, why);
    } else if (errno == EISDIR) {
      ReportRefusedImage(path, "it is not a file");
    }
    // Any other failure, such as a missing file, returns no picture without a message.
    return nullptr;
  }
  char why[300] = "";
  XVT_IMAGE image = xvt_image_read_bmp_data(bytes.data(), bytes.size(), why, sizeof why);
  // A decode failure reports the reason text that the decoder wrote into why.
  if (!image) ReportRefusedImage(path, why);
  return image;
}

void RebuildImage(Part* p) {
  // A copied record names its original's picture: never release it here.
  p->image = p->text2[0] ? ReadPicture(p->text2) : nullptr;
  if (!p->image) {
    // A missing or unreadable file gives a square blank of side 2 * min(half, 1000) + 1, so half
    // 61 gives 123 and half 4000 gives 2001.
    const int n = 2 * std::min(HalfOf(*p), kMaxBlankHalf) + 1;
    p->image = xvt_image_create(XVT_IMAGE_RGB, n, n, nullptr);
    const RCT all = Rect(0, 0, n, n);
    // If creation fails the image stays null, and Draw and Propagate skip it.
    if (p->image) xvt_image_fill_rect(p->image, 0x00C0C0C0, &all);
  }
}

}  // namespace

const PartClass& PixelPickerClass() {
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
