// Data Fetch: opens a text file of numbers on a rising Open input and puts
// one line's numbers on its outputs per rising Read; header lines (lines
// that begin with a tab) name the outputs.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace_draw.h"
#include "parts/arraymath/module_frame.h"
#include "parts/files/file_op_frame.h"
#include "parts/files/files_parts.h"
#include "parts/files/named_file_frame.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/file_lines.h"
#include "support/part_files.h"
#include "support/settings.h"
#include "support/small_dialogs.h"
#include "support/value_colors.h"
#include "toolkit/xvt_res.h"

// Reads a text file of numbers one data line at a time and drives a variable number of outputs
// from it. The terminals are Read at 0 and Open at 1, then the data outputs, then Valid and the
// Open output at the last two indexes, so three data outputs make seven terminals. A rising Open
// input reopens the file named in the part, and each later rising Read moves on to the next data
// line. The FILE pointer stays in the part between propagations. The settings dialog picks the
// output count and file name and builds the part through the shared named-file helpers.
XVT_RES_WINDOW(8384, "Data Fetch Settings", Text(5, "Outputs:"), ListButton(6).W(60), Text(9, "File:"),
               Edit(10).W(260), Button(20, "...").SameRow(), Text(30, FILE_READ_NOTE), DefButton(1, "OK"),
               Button(2, "Cancel"), Button(3, "Delete"));

namespace {

constexpr int kMaxOutputs = 25;
// Holds the output count to 1..25, so a stored setting of 0 becomes 1 and 40 becomes 25.
int ClampOutputs(int n) { return n < 1 ? 1 : n > kMaxOutputs ? kMaxOutputs : n; }
int OutputsOf(const Part& p) { return p.terminalCount - 4; }

// The half-height grows 8 units per terminal and the body is always 180 wide, so with 7 terminals
// the body is 128 tall.
RCT BodyOf(const Part& p, int x, int y) {
  const int h = 8 * p.terminalCount + 8;
  return RCT{y - h, x - 90, y + h, x + 90};
}

// Read and Open sit on the left, 8 units above and below center. The outputs sit on the right, 16
// apart and centered: with n=7, pin 2 lands at y-32 and pin 6 at y+32.
void LayoutAt(Part& p, int x, int y) {
  const int n = p.terminalCount;
  p.pinRect[0] = RCT{y - 13, x - 100, y - 3, x - 90};
  p.pinRect[1] = RCT{y + 3, x - 100, y + 13, x - 90};
  for (int k = 2; k < n && k < MAX_TERMINALS; ++k) {
    const int cy = y - 8 * (n - 3) + 16 * (k - 2);
    p.pinRect[k] = RCT{cy - 5, x + 90, cy + 5, x + 100};
  }
}

// The last two pins have fixed names, and each data pin takes the matching field of the stored
// header line, counting from zero.
std::string OutputLabel(const Part& p, int pin) {
  const int n = p.terminalCount;
  if (pin == n - 2) return "Valid";
  if (pin == n - 1) return "Open";
  return HeaderFieldLabel(p.text2, pin - 2);  // output A<pin-1>
}

constexpr NamedFileDialogSpec kDialog{.maxCount = kMaxOutputs, .nameEdit = 10, .browse = 20, .write = false};

// Zeroing Valid and the Open output here means every path that shuts the file, end of file
// included, also shows it as shut.
void Close(Part& p) {
  if (p.file) std::fclose(p.file);
  p.file = nullptr;
  p.term[p.terminalCount - 1].value = 0.0;
  p.term[p.terminalCount - 2].value = 0.0;
}

}  // namespace

int DataFetchCreateNamed(WINDOW win, const char* fileName, short place) {
  const int n = PartAppend(win, DATAFETCH_TYPE, fileName);
  if (n < 0) return -1;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[n];
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  // The count is read back from the saved setting, which DataFetchDialog writes just before this
  // runs.
  p.terminalCount = ClampOutputs(SettingsGetInt("DATAFETCH_OUTPUTS", 1)) + 4;
  for (int k = 0; k < MAX_TERMINALS; ++k) {
    p.term[k].isInput = k < 2 ? 1 : 0;
    p.term[k].isOutput = k >= 2 && k < p.terminalCount ? 1 : 0;
  }
  if (place) {
    PartFinishCreate(win);
    xvt_win_set_cursor(win, CURSOR_PLACE);
  } else {
    ws->partCount += 1;
  }
  return n;
}

// A new part always starts from the settings dialog, where -1 means no existing part.
void DataFetchCreate(WINDOW win, int) { DataFetchDialog(win, -1); }

void DataFetchLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  if (Part* p = PartAt(win, i, &x, &y)) LayoutAt(*p, x, y);
}

void DataFetchDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* pp = PartAt(win, i, &x, &y);
  if (!pp) return;
  Part& p = *pp;
  const int n = p.terminalCount;
  // Body and bounds are stored before the clip test, so they stay current even when this draw is
  // clipped away.
  p.bodyRect = BodyOf(p, x, y);
  p.boundsRect = RCT{p.bodyRect.top - 1, p.bodyRect.left - 11, p.bodyRect.bottom + 1, p.bodyRect.right + 11};
  if (!PartClipMeets(clip, p.boundsRect)) return;
  LayoutAt(p, x, y);
  // The body color follows the Open output, so an open file and a shut one look different once the
  // part has a value.
  PartSetTools(win, PartPenWidth(p), p.hasValue ? ValueToColor(p.term[n - 1].value) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  PartSetTools(win, PartPenWidth(p), TerminalColor);
  PartOutlineTerminals(win, p, n);
  PartRestoreTools(win);
  const int h = 8 * n + 8;
  xvt_dwin_draw_text(win, x - 73, y - h + 17, "Data Fetch", -1);
  xvt_dwin_draw_text(win, p.bodyRect.left + 2, p.pinRect[0].bottom, "Read", -1);
  xvt_dwin_draw_text(win, p.bodyRect.left + 2, p.pinRect[1].bottom, "Open", -1);
  for (int k = 2; k < n && k < MAX_TERMINALS; ++k)
    ModuleDrawText(win, p.bodyRect.right - 4, p.pinRect[k].bottom, TextAlign::Right, OutputLabel(p, k).c_str());
  DrawTextCut(win, p.bodyRect.left + 7, p.pinRect[n - 1].bottom + 18, p.name, 166);
  PartRestoreTools(win);
}

void DataFetchOutline(WINDOW win, int i) { NamedFileOutline(win, i, BodyOf, LayoutAt); }

int DataFetchHitTest(WINDOW win, int i, PNT where) { return NamedFileHitTest(win, i, where, BodyOf); }

void DataFetchPropagate(WINDOW win, Part* parts, int count, int i) {
  bool was[2] = {}, now[2] = {};
  for (int k = 0; k < 2; ++k) {
    Part& p = parts[i];
    // Both inputs need a driver that has a value; if either lacks one, the part neither reads nor
    // settles.
    if (!p.term[k].driven || !parts[p.term[k].driverPart].hasValue) return;
    // Above 2.0 counts as high. The old level is taken before it is overwritten, so a change from
    // 0 to 5 is a rising edge.
    was[k] = p.term[k].value > 2.0;
    p.term[k].value = parts[p.term[k].driverPart].term[p.term[k].driverPin].value;
    now[k] = p.term[k].value > 2.0;
  }
  Part& p = parts[i];
  const int n = p.terminalCount;
  if (n < 5 || n > MAX_TERMINALS) return;
  // A rising Open reopens the file from its start even when it is already open, and a failed open
  // leaves the Open output at 0.
  if (!was[1] && now[1] && p.name[0]) {
    Close(p);
    p.file = OpenPartFile(p.name, "rb");
    if (p.file) p.term[n - 1].value = 5.0;
  } else if (was[1] && !now[1] && p.file) {
    Close(p);
  }
  // Only a rising Read advances, so holding Read high reads no further lines.
  if (p.file && !was[0] && now[0]) {
    char line[512];
    for (;;) {
      // At end of file the file closes, which drops Valid and Open, and the data outputs keep
      // their last values.
      if (ReadTextLine(p.file, line, sizeof line) < 1) {
        Close(p);
        break;
      }
      if (line[0] == '\0') continue;  // an empty line is no data line
      // A tab-led line replaces the header, so the labels follow the latest header seen before the
      // data line.
      if (line[0] == '\t') {
        std::snprintf(p.text2, sizeof p.text2, "%s", line);
        continue;
      }
      p.term[n - 2].value = 5.0;
      int field = 0;
      char* save = nullptr;
      // Outputs are zeroed first, so missing fields read 0 and extra fields are ignored. With
      // three outputs, "1.5,2" gives 1.5, 2 and 0, and atof turns a field that is not a number
      // into 0.
      for (int k = 2; k < n - 2; ++k) p.term[k].value = 0.0;
      for (char* tok = strtok_r(line, " \t,", &save); tok && field < n - 4; tok = strtok_r(nullptr, " \t,", &save))
        p.term[2 + field++].value = std::atof(tok);
      break;
    }
  } else {
    // Valid stays high only on steps where a rising Read found a data line; any other step that
    // gets this far drops it.
    p.term[n - 2].value = 0.0;
  }
  p.hasValue = 1;
  SettleAfterChange(win, parts, count, i);
}

int32_t DataFetchDialogHandler(WINDOW dlg, EVENT* ev) {
  if (auto* r = static_cast<NamedFileDialog*>(xvt_vobj_get_data(dlg))) NamedFileDialogStep(dlg, ev, r, kDialog);
  return 0;
}

int DataFetchDialog(WINDOW win, int i) {
  // A nonnegative index that matches no part ends here, before any dialog opens.
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  NamedFileDialog r;
  r.isNew = p == nullptr;
  r.count = ClampOutputs(p ? OutputsOf(*p) : SettingsGetInt("DATAFETCH_OUTPUTS", 1));
  std::snprintf(r.name, sizeof r.name, "%s", p ? p->name : "DataFetch.txt");
  PartRunDialog(8384, DataFetchDialogHandler, &r);
  if (r.result == 3) {
    if (p) DeletePart(win, i);
    return 1;
  }
  if (r.result != 1) return 0;
  // The count is saved first because DataFetchCreateNamed reads it from settings rather than from
  // the record.
  SettingsSetInt("DATAFETCH_OUTPUTS", r.count);
  SettingsSave();
  return NamedFileMake(win, i, [&](short place) { return DataFetchCreateNamed(win, r.name, place); });
}

const PartClass& DataFetchClass() {
  static const ModuleRow identity{.type = DATAFETCH_TYPE};
  static const PartClass c = ModuleClass(identity, DataFetchDraw, DataFetchLayout, DataFetchDialog,
                                         DataFetchOutline, DataFetchCreate, DataFetchHitTest, DataFetchPropagate);
  return c;
}
