// Image Mixer: 2 to 32 pictures combined pixel by pixel (average, sums from
// black or white, layers over black or white). Its body grows with its
// input count, so each count has its own frame row.
#include <array>
#include <cstdio>

#include "core/part_window.h"
#include "core/parts_array.h"
#include "core/workspace_draw.h"
#include "parts/image/image_ops.h"
#include "parts/image/image_parts.h"
#include "parts/image/image_shell.h"
#include "support/settings.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(2070, "Image Mixer", Text(15, "Inputs:"), ListButton(16).W(80), Text(25, "Mode:"),
               ListButton(26).W(160), DefButton(12, "OK"), Button(13, "Cancel"), Button(14, "Delete"));

namespace {

// The input counts allowed run from 2 to 32.
constexpr int kMin = 2, kMax = 32;
constexpr const char* kModes[] = {"Average", "Sum from Black", "Sum from White", "Layer from Black",
                                  "Layer from White"};
// A list index equals the count minus kMin, so entry 0 means 2 inputs.
constexpr const char* kCounts[] = {"2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12",
                                   "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23",
                                   "24", "25", "26", "27", "28", "29", "30", "31", "32"};
constexpr const char* kLabels[] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                                   "11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "21",
                                   "22", "23", "24", "25", "26", "27", "28", "29", "30", "31"};
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, "IMAGEMIXER_MODE", 0}};

// One prebuilt frame per input count. Indexes below kMin keep their defaults and are never handed
// out, since RowFor clamps the count.
struct MixerRows {
  std::array<std::array<ModulePin, kMax + 1>, kMax + 1> pins{};
  std::array<ModuleText, kMax + 1> texts{};
  std::array<ModuleRow, kMax + 1> rows{};
  MixerRows() {
    for (int n = kMin; n <= kMax; ++n) {
      auto& pins_n = pins[n];
      // Pin 0 is the output tab and sits 5 units past the body edge (8n+15).
      pins_n[0] = ImageTab(0, -8 * n - 20, false);
      // Input pins are spaced 16 apart about offset 5. For n 2 they sit at -3 and 13.
      for (int k = 1; k <= n; ++k) pins_n[k] = ImageCircle(-40, -8 * (n - 1) + 16 * (k - 1) + 5, kLabels[k - 1]);
      texts[n] = ModuleText{0, -(8 * n + 15) + 16, TextAlign::Centre, "Mixer"};
      ModuleRow& r = rows[n];
      r.type = IMAGEMIXER_TYPE;
      r.name = "Image Mixer";
      r.pins = pins_n.data();
      r.pinCount = n + 1;
      r.inputCount = n;
      // The body grows by 8 units on each side per input; 2 inputs give a half-extent of 31.
      r.body = RCT{static_cast<short>(-(8 * n + 15)), -35, static_cast<short>(8 * n + 15), 35};
      r.marginTop = 11;
      r.marginBottom = 1;
      r.marginLeft = 11;
      r.marginRight = 1;
      r.texts = &texts[n];
      r.textCount = 1;
      r.fill = FillFrom::ArraySlot0;
      r.params = kParams;
      r.paramCount = 1;
    }
  }
};

const ModuleRow& RowFor(int n) {
  static const MixerRows rows;
  // The frames are built once, and any count is clamped to 2..32.
  return rows.rows[n < kMin ? kMin : n > kMax ? kMax : n];
}

const ModuleRow& RowOf(WINDOW win, int i) {
  const Part* p = PartOfWindow(win, i);
  // A missing part is drawn with the 2-input frame.
  return RowFor(p ? p->inputCount : kMin);
}

const ImageOpRow kOp{nullptr, nullptr, 0, nullptr, 0, true, 0, [](Part* parts, int i) {
                       double in[kMax];
                       const int n = parts[i].inputCount < kMax ? parts[i].inputCount : kMax;
                       // Term 0 is the output, so the image ids come from terms 1..n.
                       for (int k = 0; k < n; ++k) in[k] = parts[i].term[k + 1].value;
                       short flag = 0;
                       return ImageMixerOp(parts, i, in, n, &flag);
                     }};

// State shared between ImageMixerDialog and its handler. result starts at 13, so a dialog that
// closes without a button reads as Cancel.
struct MixerDialog {
  int inputs;
  int mode;
  bool exists;
  int result;
};

}  // namespace

int ImageMixerCreateNamed(WINDOW win, const char* name, short place) {
  return ModuleCreateNamed(win, RowFor(SettingsGetInt("IMAGEMIXER_INPUTS", 3)), name, place);
}
void ImageMixerCreate(WINDOW win, int) { ImageMixerCreateNamed(win, "Image Mixer", 1); }
void ImageMixerLayout(WINDOW win, int i) { ModuleLayout(win, RowOf(win, i), i); }
void ImageMixerDraw(WINDOW win, int i, const RCT* clip) { ModuleDraw(win, RowOf(win, i), i, clip); }
void ImageMixerOutline(WINDOW win, int i) { ModuleOutline(win, RowOf(win, i), i); }
int ImageMixerHitTest(WINDOW win, int i, PNT p) { return ModuleHitTest(win, RowOf(win, i), i, p); }
void ImageMixerPropagate(WINDOW win, Part* parts, int count, int i) { ImageOpPropagate(win, parts, count, i, kOp); }

// The handler writes list choices straight into d and records which button ended the dialog before
// destroying it.
int32_t ImageMixerDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<MixerDialog*>(xvt_vobj_get_data(dlg));
  if (!d) return 0;
  int end = 0;
  switch (ev->type) {
    case E_CREATE: {
      WINDOW counts = xvt_win_get_ctl(dlg, 16), modes = xvt_win_get_ctl(dlg, 26);
      for (const char* c : kCounts) xvt_list_add(counts, -1, c);
      for (const char* m : kModes) xvt_list_add(modes, -1, m);
      xvt_list_set_sel(counts, d->inputs - kMin, true);
      if (d->mode >= 0 && d->mode < 5) xvt_list_set_sel(modes, d->mode, true);
      // Delete shows only when the dialog edits an existing part.
      xvt_vobj_set_visible(xvt_win_get_ctl(dlg, 14), d->exists);
      break;
    }
    case E_UPDATE: xvt_dwin_clear(dlg, static_cast<COLOR>(xvt_vobj_get_attr(NULL_WIN, ATTR_BACK_COLOR))); break;
    case E_CLOSE: end = 13; break;
    case E_CHAR:
      if (ev->v.chr.ch == K_ENTER) end = 12;
      else if (ev->v.chr.ch == K_ESC) end = 13;
      break;
    case E_CONTROL: {
      const int id = ev->v.ctl.id;
      if (id == 12 || id == 13 || id == 14) {
        end = id;
      } else if (id == 16 || id == 26) {
        const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, id));
        if (sel >= 0 && id == 16) d->inputs = sel + kMin;
        if (sel >= 0 && id == 26) d->mode = sel;
      }
      break;
    }
    default: break;
  }
  if (end) {
    d->result = end;
    xvt_vobj_destroy(dlg);
  }
  return 0;
}

int ImageMixerDialog(WINDOW win, int i) {
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  // A new part starts from the saved settings; an existing part starts from its own count and
  // mode.
  MixerDialog d{p ? p->inputCount : SettingsGetInt("IMAGEMIXER_INPUTS", 3),
                p ? p->choice : SettingsGetInt("IMAGEMIXER_MODE", 0), p != nullptr, 13};
  // Counts outside 2..32 reset to 3.
  if (d.inputs < kMin || d.inputs > kMax) d.inputs = 3;
  xvt_win_create_res(2070, xvt_app_task_window(), EM_ALL, ImageMixerDialogHandler, &d);
  // Delete removes an existing part. For a new part it only closes, but still returns 1.
  if (d.result == 14) {
    if (p) DeletePart(win, i);
    return 1;
  }
  if (d.result != 12) return 0;
  // The last choices are saved, and ImageMixerCreateNamed reads the count back for the next new
  // mixer.
  SettingsSetInt("IMAGEMIXER_INPUTS", d.inputs);
  SettingsSetInt("IMAGEMIXER_MODE", d.mode);
  SettingsSave();
  if (!p) {
    ImageMixerCreate(win, 0);
    return 1;
  }
  ErasePart(win, i);
  // The terms are rebuilt: term 0 becomes the output and all others inputs. Inputs 1..n are reset
  // to 0, so no earlier image id remains on them.
  p->inputCount = d.inputs;
  p->terminalCount = d.inputs + 1;
  p->choice = d.mode;
  p->term[0].isOutput = 1;
  p->term[0].isInput = 0;
  p->held[0] = 0.0;
  for (int k = 1; k < MAX_TERMINALS; ++k) {
    p->term[k].isInput = 1;
    p->term[k].isOutput = 0;
    if (k <= d.inputs) p->term[k].value = 0.0;
  }
  // Layout runs after inputCount changes, so RowOf picks the frame for the new count.
  ImageMixerLayout(win, i);
  DrawPart(win, i, nullptr);
  return 1;
}

const PartClass& ImageMixerClass() {
  // The 3-input frame is the class default. The per-part functions use RowOf to pick each part's
  // own frame.
  static const PartClass c = ModuleClass(RowFor(3), ImageMixerDraw, ImageMixerLayout, ImageMixerDialog,
                                         ImageMixerOutline, ImageMixerCreate, ImageMixerHitTest,
                                         ImageMixerPropagate);
  return c;
}
