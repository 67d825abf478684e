// Data Logger: appends lines of formatted values to a text file on rising
// strobes, with a header line of the inputs' labels and a rewind that
// starts the file anew.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/parts_array.h"
#include "core/workspace_draw.h"
#include "parts/arraymath/module_frame.h"
#include "parts/files/file_op_frame.h"
#include "parts/files/files_parts.h"
#include "parts/files/named_file_frame.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/label_edit.h"
#include "support/part_files.h"
#include "support/settings.h"
#include "support/small_dialogs.h"
#include "support/value_colors.h"
#include "toolkit/xvt_res.h"

// Logs a row of input values to a text file each time the Write Data input rises, and uses two
// more strobes to write the header line or to empty the file. The data inputs come first, then
// Write Header, Write Data and Rewind File, so two data inputs make five terminals. Each row is
// appended by opening the file, writing and closing it again, so the part keeps no file open.
// Precision is kept in the part's multiplier as a list index and the delimiter in its choice. The
// dialog edits both, along with the input labels that form the header, and saves count, precision
// and delimiter as defaults for new parts.
XVT_RES_WINDOW(8584, "Data Logger Settings", Text(5, "Data Inputs:"), ListButton(6).W(60),
               Button(7, "Edit Labels...").SameRow(), Text(10, "Precision:"), ListButton(11).W(120),
               Text(21, "Delimiter:"), ListButton(22).W(120), Text(19, "File Name:"), Edit(20).W(260),
               Button(30, "...").SameRow(), Text(40, FILE_WRITE_NOTE), Button(4, "Delete File..."),
               DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete Icon"));

namespace {

constexpr int kMaxInputs = 25;
// Index 0 means scientific notation and index k means k-1 decimal places, the same index
// FormatLoggedValue reads.
constexpr const char* kPrecisions[] = {"Scientific", "0 Places", "1 Place",  "2 Places", "3 Places", "4 Places",
                                       "5 Places",   "6 Places", "7 Places", "8 Places", "9 Places"};
constexpr const char* kDelimiters[] = {"Tab", "Comma", "Space"};

int InputsOf(const Part& p) { return p.terminalCount - 3; }
int ClampInputs(int n) { return n < 1 ? 1 : n > kMaxInputs ? kMaxInputs : n; }

// A stored header widens the body on the right from 95 to 185, making room for the label column
// beside the value box.
RCT BodyOf(const Part& p, int x, int y) {
  const int n = p.terminalCount;
  return RCT{y - (8 * n + 24), x - 60, y + 8 * n + 24, x + (p.text2[0] ? 185 : 95)};
}

// Every pin is on the left, 16 apart and centered on y, so with 5 terminals the centers run from
// y-32 to y+32.
void LayoutAt(Part& p, int x, int y) {
  const int n = p.terminalCount;
  for (int k = 0; k < n && k < MAX_TERMINALS; ++k) {
    const int cy = y - 8 * (n - 1) + 16 * k;
    p.pinRect[k] = RCT{cy - 5, x - 70, cy + 5, x - 60};
  }
}

// Data pin p's label: the header's field p, else "A<p+1>".
std::string InputLabel(const Part& p, int pin) { return HeaderFieldLabel(p.text2, pin); }

constexpr NamedFileDialogSpec kDialog{.maxCount = kMaxInputs, .nameEdit = 20, .browse = 30, .write = true};

// A precision of 1 starts a new dialog at 0 places, and header holds the labels edited for the
// inputs.
struct DialogRecord : NamedFileDialog {
  int precision = 1, delimiter = 0;
  char header[PART_TEXT_SIZE] = {};
};

}  // namespace

void FormatLoggedValue(double value, int precision, char* out, int size) {
  // Any index outside 1..10, 0 for Scientific among them, prints in exponent form with eight
  // digits after the point.
  if (precision < 1 || precision > 10) {
    PartFormat(out, size, "%.8e", value);
    return;
  }
  const int d = precision - 1;
  const double a = std::fabs(value);
  // Fixed notation covers magnitudes from 1e-10 to 1e10 and NaN, while zero, tiny, huge and
  // infinite values go through %g. Index 3 gives two places, so 3.14159 prints 3.14 and 1e12
  // prints 1e+12.
  if (std::isnan(value) || (a >= 1e-10 && a <= 1e10)) PartFormat(out, size, "%.*f", d, value);
  else PartFormat(out, size, "%.*g", d, value);
}

int DataLoggerCreateNamed(WINDOW win, const char* fileName, const char* header, short place) {
  const int n = PartAppend(win, DATALOGGER_TYPE, fileName);
  if (n < 0) return -1;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[n];
  std::snprintf(p.text2, sizeof p.text2, "%s", header);
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  // Delimiter, input count and precision come from the settings that DataLoggerDialog saves just
  // before calling this.
  p.choice = SettingsGetInt("DATALOGGER_DELIMITER", 0);
  p.terminalCount = ClampInputs(SettingsGetInt("DATALOGGER_INPUTS", 1)) + 3;
  p.multiplier = SettingsGetFloat("DATALOGGER_PLACES", 1.0);
  for (int k = 0; k < MAX_TERMINALS; ++k) {
    p.term[k].value = 0.0;
    p.term[k].isInput = k < p.terminalCount ? 1 : 0;
    p.term[k].isOutput = 0;
  }
  if (place) {
    PartFinishCreate(win);
    xvt_win_set_cursor(win, CURSOR_PLACE);
  } else {
    ws->partCount += 1;
  }
  return n;
}

void DataLoggerCreate(WINDOW win, int) { DataLoggerDialog(win, -1); }

void DataLoggerLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  if (Part* p = PartAt(win, i, &x, &y)) LayoutAt(*p, x, y);
}

void DataLoggerDrawValues(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* pp = PartAt(win, i, &x, &y);
  if (!pp) return;
  const Part& p = *pp;
  // When a header is shown, the box starts 90 units further right to keep the label column clear.
  RCT box{p.bodyRect.top + 22, p.bodyRect.left + 30 + (p.text2[0] ? 90 : 0), p.bodyRect.bottom - 70,
          p.bodyRect.right - 10};
  PartSetTools(win, 1, 0x00EEEEEE);
  xvt_dwin_draw_rect(win, &box);
  PartRestoreTools(win);
  for (int k = 0; k < InputsOf(p) && k < kMaxInputs; ++k) {
    char text[32];
    // The shown values are the held ones, which change only when a row is written, so the box
    // shows the last logged row rather than the live inputs. An undriven input shows 0.
    FormatLoggedValue(p.term[k].driven ? p.held[k] : 0.0, static_cast<int>(p.multiplier), text, 20);
    DrawTextCut(win, box.left + 3, p.pinRect[k].bottom, text, box.right - box.left - 4);
  }
}

void DataLoggerDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* pp = PartAt(win, i, &x, &y);
  if (!pp) return;
  Part& p = *pp;
  p.bodyRect = BodyOf(p, x, y);
  p.boundsRect = RCT{p.bodyRect.top - 1, p.bodyRect.left - 11, p.bodyRect.bottom + 1, p.bodyRect.right + 1};
  if (!PartClipMeets(clip, p.boundsRect)) return;
  LayoutAt(p, x, y);
  const int n = InputsOf(p);
  // The body color is taken from terminal n, the first strobe after the data inputs.
  PartSetTools(win, PartPenWidth(p), p.hasValue ? ValueToColor(p.term[n].value) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  PartSetTools(win, PartPenWidth(p), TerminalColor);
  PartOutlineTerminals(win, p, p.terminalCount);
  PartRestoreTools(win);
  xvt_dwin_draw_text(win, p.bodyRect.left + 17, p.pinRect[0].bottom - 20, "Data Logger", -1);
  const char* strobes[] = {"Write Header", "Write Data", "Rewind File"};
  for (int k = 0; k < p.terminalCount && k < MAX_TERMINALS; ++k) {
    // Pins past the data inputs take the strobe names in terminal order.
    const std::string label = k < n ? InputLabel(p, k) : strobes[k - n];
    xvt_dwin_draw_text(win, p.bodyRect.left + 2, p.pinRect[k].bottom, label.c_str(), -1);
  }
  DrawTextCut(win, p.bodyRect.left + 7, p.pinRect[p.terminalCount - 1].bottom + 18, p.name,
              p.text2[0] ? 226 : 136);
  if (p.hasValue) DataLoggerDrawValues(win, i);
  PartRestoreTools(win);
}

void DataLoggerOutline(WINDOW win, int i) { NamedFileOutline(win, i, BodyOf, LayoutAt); }

int DataLoggerHitTest(WINDOW win, int i, PNT where) { return NamedFileHitTest(win, i, where, BodyOf); }

// Rewind empties the file: the user asked for a fresh log, so nothing is
// kept beside it.
bool DataLoggerRewind(const char* fileName) {
  // Opening with wb cuts the file to zero length, and success needs both the open and the close to
  // work.
  FILE* f = OpenPartFile(fileName, "wb");
  if (!f) return false;
  return std::fclose(f) == 0;
}

void DataLoggerDeleteFile(const char* fileName) {
  // Opening for read only tests that the file exists before the user is asked.
  FILE* f = OpenPartFile(fileName, "rb");
  if (!f) {
    xvt_dm_post_message("The file named %s does not exist.", fileName);
    return;
  }
  std::fclose(f);
  char question[700];
  PartFormat(question, sizeof question, "Are you sure you want to delete file %s and all its data?", fileName);
  // The question goes through "%s" so a percent sign in a file name is not taken as a format. Only
  // the second button, Delete, goes on.
  if (xvt_dm_post_ask("Cancel", "Delete", nullptr, "%s", question) != RESP_2) return;
  if (!RemovePartFile(fileName))
    xvt_dm_post_error("Error - file not deleted.");
  else
    xvt_dm_post_message("File %s deleted.", fileName);
}

namespace {

// The line and one LF; no length limit, so a line of 25 wide values is
// written whole.
void AppendLine(const char* fileName, const std::string& line) {
  size_t n = line.size();
  while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) --n;
  // The file is opened in append mode and closed again for each line. If it cannot be opened, the
  // line is dropped without notice.
  if (FILE* f = OpenPartFile(fileName, "ab")) {
    std::fwrite(line.data(), 1, n, f);
    std::fputc('\n', f);
    std::fclose(f);
  }
}

}  // namespace

void DataLoggerPropagate(WINDOW win, Part* parts, int count, int i) {
  (void)count;
  Part& p = parts[i];
  const int n = InputsOf(p);
  // There must be at least one data input, and every strobe index must fit the terminal arrays.
  if (n < 1 || p.terminalCount > MAX_TERMINALS) return;
  const int strobe[3] = {n + 1, n, n + 2};  // Write Data, Write Header, Rewind File
  bool was[3] = {}, now[3] = {}, driven = false;
  for (int s = 0; s < 3; ++s) {
    const int k = strobe[s];
    was[s] = p.term[k].value > 2.0;
    double v = 0.0;
    // A strobe with no valued driver reads as 0, so losing its driver counts as a falling edge.
    if (p.term[k].driven && parts[p.term[k].driverPart].hasValue) {
      v = parts[p.term[k].driverPart].term[p.term[k].driverPin].value;
      driven = true;
    }
    p.term[k].value = v;
    now[s] = v > 2.0;
  }
  // With no strobe driven at all, the part neither changes nor redraws.
  if (!driven) return;
  // Rewind runs before the header and the header before data, so if Rewind and Write Header rise
  // in one step, the file holds just the header. Both act only when the part has header text.
  if (!was[2] && now[2] && p.text2[0]) {
    p.hasValue = 1;
    PartInvalidate(win, p);
    DataLoggerRewind(p.name);
  }
  if (!was[1] && now[1] && p.text2[0]) {
    p.hasValue = 1;
    PartInvalidate(win, p);
    AppendLine(p.name, p.text2[0] == '\t' ? p.text2 + 1 : p.text2);
  }
  // An unchanged Write Data level skips the redraw once the part has a value, while any change,
  // rising or falling, redraws.
  if (was[0] == now[0] && p.hasValue) return;
  p.hasValue = 1;
  PartInvalidate(win, p);
  // Only a rising Write Data writes a row.
  if (was[0] || !now[0]) return;
  static const char kDelims[] = {'\t', ',', ' '};
  const char delim = kDelims[p.choice >= 0 && p.choice < 3 ? p.choice : 0];
  std::string line;
  for (int k = 0; k < n; ++k) {
    double v = 0.0;
    // A driven input reads its driver's current value and records it as held, and an undriven
    // input logs 0. With inputs at 1.5 and 2, a comma and index 3, the row is 1.50,2.00.
    if (p.term[k].driven) {
      v = parts[p.term[k].driverPart].term[p.term[k].driverPin].value;
      p.term[k].value = v;
      p.held[k] = v;
    }
    char text[40];
    FormatLoggedValue(v, static_cast<int>(p.multiplier), text, sizeof text);
    if (k > 0) line += delim;
    line += text;
  }
  AppendLine(p.name, line);
}

int32_t DataLoggerDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<DialogRecord*>(xvt_vobj_get_data(dlg));
  if (!r) return 0;
  if (ev->type == E_CREATE) {
    WINDOW places = xvt_win_get_ctl(dlg, 11);
    for (const char* item : kPrecisions) xvt_list_add(places, -1, item);
    xvt_list_set_sel(places, r->precision, true);
    WINDOW delims = xvt_win_get_ctl(dlg, 22);
    for (const char* item : kDelimiters) xvt_list_add(delims, -1, item);
    xvt_list_set_sel(delims, r->delimiter, true);
    // The Delete File button shows only when an existing part is being edited.
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, 4), !r->isNew);
  } else if (ev->type == E_CONTROL) {
    switch (ev->v.ctl.id) {
      case 4: DataLoggerDeleteFile(r->name); break;
      // Labels for the current input count are edited straight into the record's header.
      case 7: EditLabelsDialog(r->count, r->header, PART_TEXT_SIZE); break;
      case 11: {
        const int k = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, 11));
        // A negative index means nothing is selected, so the old value is kept.
        if (k >= 0) r->precision = k;
        break;
      }
      case 22: {
        const int k = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, 22));
        if (k >= 0) r->delimiter = k;
        break;
      }
      default: break;
    }
  }
  // Every event, including those handled above, is then passed to the shared named-file dialog
  // step with this part's control ids.
  NamedFileDialogStep(dlg, ev, r, kDialog);
  return 0;
}

int DataLoggerDialog(WINDOW win, int i) {
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  DialogRecord r;
  r.isNew = p == nullptr;
  // An existing part fills the record from its own fields, and a new one from the saved defaults
  // with an empty header.
  if (p) {
    r.count = ClampInputs(InputsOf(*p));
    r.precision = static_cast<int>(p->multiplier);
    r.delimiter = p->choice;
    std::snprintf(r.name, sizeof r.name, "%s", p->name);
    std::snprintf(r.header, sizeof r.header, "%s", p->text2);
  } else {
    r.count = ClampInputs(SettingsGetInt("DATALOGGER_INPUTS", 1));
    r.precision = static_cast<int>(SettingsGetFloat("DATALOGGER_PLACES", 1.0));
    r.delimiter = SettingsGetInt("DATALOGGER_DELIMITER", 0);
    std::snprintf(r.name, sizeof r.name, "%s", "DataLog.txt");
  }
  PartRunDialog(8584, DataLoggerDialogHandler, &r);
  if (r.result == 3) {
    if (p) DeletePart(win, i);
    return 1;
  }
  if (r.result != 1) return 0;
  // Defaults are saved first because DataLoggerCreateNamed reads count, precision and delimiter
  // from settings; only the name and header are passed in the call.
  SettingsSetInt("DATALOGGER_INPUTS", r.count);
  SettingsSetFloat("DATALOGGER_PLACES", r.precision);
  SettingsSetInt("DATALOGGER_DELIMITER", r.delimiter);
  SettingsSave();
  return NamedFileMake(win, i, [&](short place) { return DataLoggerCreateNamed(win, r.name, r.header, place); });
}

const PartClass& DataLoggerClass() {
  static const ModuleRow identity{.type = DATALOGGER_TYPE};
  static const PartClass c = ModuleClass(identity, DataLoggerDraw, DataLoggerLayout, DataLoggerDialog,
                                         DataLoggerOutline, DataLoggerCreate, DataLoggerHitTest,
                                         DataLoggerPropagate);
  return c;
}
