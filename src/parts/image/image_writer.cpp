// Image Writer: writes the picture on its bottom tab to a JPEG file when its
// "Write File Now" input rises past 2.0.
#include <cstdio>

#include "core/parts_array.h"
#include "core/propagate.h"
#include "media/jpeg_files.h"
#include "parts/image/image_file_parts.h"
#include "parts/image/image_parts.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/terminals.h"
#include "toolkit/xvt_res.h"

// Dialog resource 3251; kDialog hands its control ids to RunFileNameDialog.
XVT_RES_WINDOW(3251, "Image Writer Settings", Text(60, "File Name:"), Edit(61).W(220),
               Button(62, "...").SameRow(), DefButton(10, "OK"), Button(11, "Cancel"), Button(12, "Delete").Hidden());

namespace {

// Dialog reads kDialog.ok and kDialog.del from here to tell an OK from a Delete.
constexpr FileNameDialogIds kDialog{3251, 10, 11, 12, 61, 62, true};

void Layout(WINDOW win, int i) { FilePartLayout(win, i, false); }

void Draw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* pp = PartAt(win, i, &x, &y);
  if (!pp) return;
  Part& p = *pp;
  // FilePartRects sets the rectangles from the part's current position first, so the clip test
  // uses the current bounds.
  FilePartRects(p, x, y, false);
  if (!PartClipMeets(clip, p.boundsRect)) return;
  Layout(win, i);
  const int pen = PartPenWidth(p);
  PartSetTools(win, pen, PaperColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  PartSetTools(win, pen, TerminalColor);
  xvt_dwin_draw_oval(win, &p.pinRect[0]);
  // Pin 0 is the trigger and pin 1 the file name, matching terminals 0 and 1 read in Propagate.
  xvt_dwin_draw_text(win, p.pinRect[0].right + 5, p.pinRect[0].bottom, "Write File Now", -1);
  xvt_dwin_draw_oval(win, &p.pinRect[1]);
  xvt_dwin_draw_text(win, p.pinRect[1].right + 5, p.pinRect[1].bottom, "File Name", -1);
  xvt_dwin_draw_text(win, x - 45, p.bodyRect.top + 16, "Image Writer", -1);
  DrawFilePartName(win, p, x, p.name);
  PartSetTools(win, pen, TerminalColor);
  // Pin 2 carries the picture. Its mark follows hasValue, which Propagate sets on the first pass
  // that has a picture.
  DrawOutputTerminal(win, &p.pinRect[2], p.hasValue != 0);
  PartRestoreTools(win);
}

void Outline(WINDOW win, int i) { FilePartOutline(win, i, false); }

int HitTest(WINDOW win, int i, PNT pt) { return FilePartHitTest(win, i, pt); }

void Create(WINDOW win, int) {
  // The part is placed 100 and 150 units from the current scroll origin, so it appears inside the
  // visible area. A failed append adds nothing.
  const int i = PartAppend(win, IMAGEWRITER_TYPE, "Image");
  if (i < 0) return;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[i];
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  // All three terminals are inputs: trigger, file name and picture.
  p.terminalCount = p.inputCount = 3;
  for (int k = 0; k < 3; ++k) {
    p.term[k].isInput = 1;
    p.term[k].value = 0.0;
  }
  PartFinishCreate(win);
}

void Propagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  double image = 0.0;
  // Without a window or a readable picture the pass ends here and leaves the stored trigger value
  // as it was. An edge is therefore judged against the last value seen together with a picture.
  if (!win || !ReadInputValue(parts, i, 2, &image)) return;
  p.term[2].value = image;
  const double old = p.term[0].value;
  double now = 0.0;
  if (!ReadInputValue(parts, i, 0, &now)) now = 0.0;
  p.term[0].value = now;
  double name = NOVALUE;
  ReadInputValue(parts, i, 1, &name);
  p.term[1].value = name;
  // Writes only on a rise past 2.0. Going from 0.0 to 5.0 writes once, staying at 5.0 writes
  // nothing, and a rise that starts at exactly 2.0 writes nothing.
  if (old < 2.0 && now > 2.0) ImageWriterJpegOp(parts, i, image, name);
  if (!parts[i].hasValue) {
    parts[i].hasValue = 1;
    xvt_dwin_invalidate_rect(win, &parts[i].boundsRect);
  }
}

int Dialog(WINDOW win, int i) {
  // A negative index opens the dialog for a new part. A non-negative index that names no part
  // returns 0.
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  FileNameDialog d{&kDialog, {}, p != nullptr, 0};
  if (p) std::snprintf(d.name, sizeof d.name, "%s", p->name);
  const int result = RunFileNameDialog(&d);
  if (result == kDialog.del) {
    if (p) DeletePart(win, i);
    return 1;
  }
  if (result != kDialog.ok) return 0;
  // OK without a part creates a new one, which takes the name "Image" given in Create.
  if (!p) {
    Create(win, 0);
    return 1;
  }
  // For an existing part the dialog text is copied into its name, cut to the field's size.
  std::snprintf(p->name, sizeof p->name, "%s", d.name);
  return 1;
}

}  // namespace

const PartClass& ImageWriterClass() {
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
