/*
 * Runs the shared cycle of the file operation parts. FileOpReadInputs refreshes every input pin
 * and returns the action pin's previous level. FileOpPropagate compares that level with the new
 * one to decide whether to act, calls the spec's refuse and run hooks on the handle's stream, and
 * sets Done, Error and the optional result before settling. FileNameFromInput and DrawTextCut
 * serve the parts' file names and drawing.
 */
#include "parts/files/file_op_frame.h"

#include "core/propagate.h"
#include "parts/files/file_handles.h"

double FileOpReadInputs(Part* parts, int i, int terminatorPin) {
  Part& p = parts[i];
  // Pin 0 is saved before the loop overwrites it, so the caller can test old against new for an
  // edge.
  const double before = p.term[0].value;
  for (int k = 0; k < p.terminalCount && k < MAX_TERMINALS; ++k) {
    if (!p.term[k].isInput) continue;
    // This default stays when the pin is undriven or its driver has no value yet.
    double v = k == terminatorPin ? 10.0 : 0.0;
    if (p.term[k].driven) {
      const Part& d = parts[p.term[k].driverPart];
      if (d.hasValue) v = d.term[p.term[k].driverPin].value;
    }
    p.term[k].value = v;
  }
  return before;
}

void FileOpPropagate(WINDOW win, Part* parts, int count, int i, const FileOpSpec& s) {
  const double before = FileOpReadInputs(parts, i, s.terminatorPin);
  Part& p = parts[i];
  const double now = p.term[0].value;
  bool act = FileOpRose(before, now);
  // With latch set, a level held high acts again at each evaluation until held[0] records a
  // success; e.g. before 5.0, now 5.0, held 0.0 retries.
  if (s.latch && before > 2.0 && now > 2.0 && p.held[0] < 2.0) act = true;
  if (act) {
    const double handle = p.term[s.handlePin].value;
    double result = 0.0;
    bool ok = handle != 0.0 && !(s.refuse && s.refuse(p));
    if (ok) ok = s.run(parts, i, FileHandleStream(handle), &result);
    Part& q = parts[i];  // the operation may have made arrays
    q.term[s.done].value = ok ? 5.0 : 0.0;
    q.term[s.error].value = ok ? 0.0 : 5.0;
    if (s.result >= 0) q.term[s.result].value = ok ? result : s.failResult;
    if (s.latch) q.held[0] = ok ? 5.0 : 0.0;
  } else if (!s.latch || now < 2.0) {
    p.term[s.done].value = 0.0;
    p.term[s.error].value = 0.0;
    if (s.latch) p.held[0] = 0.0;
  }
  // Set before settling, because FileOpReadInputs only takes a driver's pin values once the driver
  // has a value.
  parts[i].hasValue = 1;
  SettleAfterChange(win, parts, count, i);
}

#include <cstring>

#include "arrays/arraylist.h"
#include "toolkit/xvt.h"

bool FileNameFromInput(double v, std::string* out, int max) {
  int t = -1;
  if (v == 0.0 || !ArrayFind(v, &t) || ArrayElementCountAt(t) < 1 || !ArrayIsTextParameter(t, 0)) return false;
  const char* cell = ArrayTextCell(t, 0, 0);
  out->assign(cell, strnlen(cell, static_cast<size_t>(ArrayElementSize(t, 0))));
  // For example, a 600-character cell with max 511 keeps its first 511 characters.
  if (static_cast<int>(out->size()) > max) out->resize(static_cast<size_t>(max));
  return true;
}

void DrawTextCut(WINDOW win, int x, int baseline, const char* text, int width) {
  if (!text || !*text) return;
  std::string s(text);
  while (!s.empty() && xvt_dwin_get_text_width(win, s.c_str(), -1) >= width) s.pop_back();
  if (!s.empty()) xvt_dwin_draw_text(win, x, baseline, s.c_str(), -1);
}
