// Image Reader: reads a JPEG file into a picture when its "Read File Now"
// input rises past 2.0 and puts the picture's id on its output.
#include <cstdio>
#include <string>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace_draw.h"
#include "media/jpeg_files.h"
#include "parts/image/image_file_parts.h"
#include "parts/image/image_parts.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/terminals.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(8484, "Image Reader", Text(20, "File Name:"), Edit(21).W(220), Button(22, "...").SameRow(),
               DefButton(12, "OK"), Button(13, "Cancel"), Button(14, "Delete").Hidden());

namespace {

// The ids match the resource above: window 8484, OK 12, Cancel 13, Delete 14, the name edit 21 and
// the browse button 22. Dialog compares against kDialog.del and kDialog.ok.
constexpr FileNameDialogIds kDialog{8484, 12, 13, 14, 21, 22, false};

void Layout(WINDOW win, int i) { FilePartLayout(win, i, true); }

void Draw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* pp = PartAt(win, i, &x, &y);
  if (!pp) return;
  Part& p = *pp;
  FilePartRects(p, x, y, true);
  if (!PartBeginDraw(win, &p, clip)) return;
  Layout(win, i);
  const int pen = PartPenWidth(p);
  // The body takes the colour of the array in slot 0 while the part holds a picture, and the
  // unused colour otherwise.
  PartSetTools(win, pen, p.hasValue ? ArrayColor(p.arraySlots[0]) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  PartSetTools(win, pen, TerminalColor);
  // Pin 2 is the output. Pins 0 and 1 are the Read File Now and File Name inputs labelled just
  // below.
  DrawOutputTerminal(win, &p.pinRect[2], p.hasValue != 0);
  xvt_dwin_draw_oval(win, &p.pinRect[0]);
  xvt_dwin_draw_oval(win, &p.pinRect[1]);
  PartRestoreTools(win);
  xvt_dwin_draw_text(win, x - 45, p.bodyRect.top + 16, "Image Reader", -1);
  xvt_dwin_draw_text(win, p.pinRect[0].right + 4, p.pinRect[0].bottom, "Read File Now", -1);
  xvt_dwin_draw_text(win, p.pinRect[1].right + 4, p.pinRect[1].bottom, "File Name", -1);
  DrawFilePartName(win, p, x, p.text2);
  PartRestoreTools(win);
}

void Outline(WINDOW win, int i) { FilePartOutline(win, i, true); }

int HitTest(WINDOW win, int i, PNT pt) { return FilePartHitTest(win, i, pt); }

// Appends a reader holding `file` in text2 at 100,150 from the scrolled origin. Returns its index,
// or -1 when the append fails. With `place` false it only counts the part in partCount, skipping
// PartFinishCreate.
int Init(WINDOW win, const char* name, const char* file, bool place) {
  const int i = PartAppend(win, IMAGEREADER_TYPE, name);
  if (i < 0) return -1;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[i];
  std::snprintf(p.text2, sizeof p.text2, "%s", file);
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  p.inputCount = 2;
  p.terminalCount = 3;
  p.term[0].isInput = p.term[1].isInput = 1;
  // Inputs start at 0.0, so a first propagation that already sees Read File Now above 2.0 counts
  // as a rise.
  p.term[0].value = p.term[1].value = 0.0;
  p.term[2].isOutput = 1;
  if (place) PartFinishCreate(win);
  else ws->partCount += 1;
  return i;
}

void Create(WINDOW win, int) { Init(win, "Image Reader", "image", true); }

// Clears the output, the part's arrays and hasValue. A null window skips the redraw, for callers
// that redraw themselves.
void Forget(WINDOW win, Part* parts, int i) {
  parts[i].term[2].value = NOVALUE;
  ArrayFreePartArrays(parts, i);
  parts[i].hasValue = 0;
  if (win) xvt_dwin_invalidate_rect(win, &parts[i].boundsRect);
}

void Propagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  double old[2], now[2];
  // Each pin is read afresh and stored; an unreadable input counts as 0.0. The previous value
  // stays in old[] for edge detection.
  for (int pin = 0; pin < 2; ++pin) {
    old[pin] = p.term[pin].value;
    now[pin] = 0.0;
    double v = 0.0;
    if (ReadInputValue(parts, i, pin, &v)) now[pin] = v;
    p.term[pin].value = now[pin];
  }
  // Only an upward crossing reads the file. For example, 1.5 then 2.5 reads; 2.5 then 3.0 does
  // not; 2.0 then 3.0 does not either, since old must be below 2.0.
  const bool rise = old[0] < 2.0 && now[0] > 2.0;
  if (rise) {
    if (ImageReaderJpegOp(parts, i, now)) {
      Part& q = parts[i];
      q.term[2].value = q.arraySlots[0];
      int t = -1;
      ArrayFind(q.arraySlots[0], &t);
      // A one-channel picture is labelled Gray; any other count gets Red, Green and Blue.
      ArraySetParameterLabels(q.arraySlots[0], t >= 0 && ArrayParameterCountAt(t) == 1 ? "Gray" : "Red\tGreen\tBlue");
      ArraySetDimensionLabels(q.arraySlots[0], "X\tY");
      q.hasValue = 1;
      if (win) xvt_dwin_invalidate_rect(win, &q.boundsRect);
    } else {
      Forget(win, parts, i);
    }
  }
  // A picture still alive in slot 0, such as one kept from an earlier read, keeps hasValue set
  // between rises.
  if (parts[i].arraySlots[0] != 0.0 && IsArray(parts[i].arraySlots[0])) parts[i].hasValue = 1;
  // Dependents are told on every rise, even one that failed and cleared the output, and on every
  // tick while a picture is held.
  if (rise || parts[i].hasValue) {
    MarkDependents(parts, i, count);
    PropagateChanges(win, parts, count);
  }
}

int Dialog(WINDOW win, int i) {
  // A negative i means the dialog makes a new reader. An index with no part behind it does
  // nothing.
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  FileNameDialog d{&kDialog, {}, p != nullptr, 0};
  uint32_t before = 0;
  if (p) {
    std::snprintf(d.name, sizeof d.name, "%s", p->text2);
    // A checksum of the current file, compared after OK. The picture is dropped only when the
    // chosen file's checksum differs, so renaming to an identical file keeps it.
    before = JpegPartFileCrc(p->text2);
  }
  const int result = RunFileNameDialog(&d);
  if (result == kDialog.del) {
    if (p) DeletePart(win, i);
    return 1;
  }
  if (result != kDialog.ok) return 0;
  if (!p) {
    // The new part takes the typed name and is only counted, not placed through PartFinishCreate.
    Init(win, "Image Reader ", d.name, false);
    return 1;
  }
  Workspace* ws = PartWorkspaceOf(win);
  // Forget runs with a null window because DrawPart below redraws the part.
  if (JpegPartFileCrc(d.name) != before) Forget(nullptr, ws->parts, i);
  std::snprintf(ws->parts[i].text2, sizeof ws->parts[i].text2, "%s", d.name);
  DrawPart(win, i, nullptr);
  return 1;
}

}  // namespace

const PartClass& ImageReaderClass() {
  // Built once, on first call, and shared by every reader.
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
