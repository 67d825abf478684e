/*
 * Shares one dialog state for the comm parts, loading its working texts from a part's name and
 * second text and rejoining them as tab fields. The handler routes text edits beside the frame's
 * numeric controls. CommRunDialog clears the ok flag, which CommAfterOk or the new-part path then
 * sets. Also cuts text to a width, reads edges and picks body fills.
 */
#include "parts/comm/comm_common.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "core/part_window.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "support/color_settings.h"
#include "support/value_colors.h"
#include "core/workspace_draw.h"
#include "toolkit/xvt_res.h"

CommDialogState& CommDialog() {
  static CommDialogState s;
  return s;
}

// Example: "\ta\t\tb" with count 3 gives "a", "b", "" and returns 2; the scan stops once count
// fields are filled.
int CommSplitFields(const char* text, std::string* fields, int count) {
  for (int k = 0; k < count; ++k) fields[k].clear();
  int n = 0;
  const char* s = text;
  while (*s && n < count) {
    while (*s == '\t') ++s;
    if (!*s) break;
    const char* e = std::strchr(s, '\t');
    const size_t len = e ? static_cast<size_t>(e - s) : std::strlen(s);
    fields[n++].assign(s, len);
    s += len;
  }
  return n;
}

namespace {

// The fields of one of the part's texts, as many as the dialog edits.
int FieldCount(const CommDialogState& d, bool second) {
  // The highest field index of this text plus one; whole-text entries (-1) add nothing.
  int n = 0;
  for (int k = 0; k < d.count; ++k)
    if (d.fields[k].second == second && d.fields[k].field + 1 > n) n = d.fields[k].field + 1;
  return n;
}

void JoinInto(const CommDialogState& d, bool second, char* out) {
  std::string text;
  bool whole = false;
  std::string parts[COMM_MAX_TEXTS];
  for (int k = 0; k < d.count; ++k) {
    const CommTextField& f = d.fields[k];
    if (f.second != second) continue;
    if (f.field < 0) {
      text = d.texts[k];
      whole = true;
    } else if (f.field < COMM_MAX_TEXTS) {
      parts[f.field] = d.texts[k];
    }
  }
  const int n = FieldCount(d, second);
  if (!whole && n == 0) return;  // the dialog edits nothing of this text
  // A whole-text entry wins over any fields; otherwise fields 0..n-1 are joined with tabs, so
  // "host" and "80" become "host\t80".
  if (!whole)
    for (int k = 0; k < n; ++k) text += (k ? "\t" : "") + parts[k];
  std::snprintf(out, PART_TEXT_SIZE, "%s", text.c_str());
}

}  // namespace

void CommLoadTexts(WINDOW win, int i) {
  CommDialogState& d = CommDialog();
  const Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  std::string name[COMM_MAX_TEXTS], second[COMM_MAX_TEXTS];
  if (p) {
    CommSplitFields(p->name, name, COMM_MAX_TEXTS);
    CommSplitFields(p->text2, second, COMM_MAX_TEXTS);
  }
  for (int k = 0; k < d.count && k < COMM_MAX_TEXTS; ++k) {
    const CommTextField& f = d.fields[k];
    // A new part (i < 0) starts with empty texts; the modulo keeps the field index inside the
    // split array.
    if (!p) d.texts[k].clear();
    else if (f.field < 0) d.texts[k] = f.second ? p->text2 : p->name;
    else d.texts[k] = (f.second ? second : name)[f.field % COMM_MAX_TEXTS];
  }
}

void CommStoreTexts(Part& p) {
  const CommDialogState& d = CommDialog();
  JoinInto(d, false, p.name);
  JoinInto(d, true, p.text2);
}

// Sets ok so that CommRunDialog reports COMM_OK, then writes the texts into the existing part and
// redraws it.
void CommAfterOk(WINDOW win, int i) {
  CommDialog().ok = true;
  if (Part* p = PartOfWindow(win, i)) {
    CommStoreTexts(*p);
    DrawPart(win, i, nullptr);
  }
}

int32_t CommDialogHandler(WINDOW dlg, EVENT* ev) {
  CommDialogState& d = CommDialog();
  if (ev->type == E_CONTROL) {
    const int id = ev->v.ctl.id;
    // A text edit's event copies its text, clamped to the field's limit and the buffer size, into
    // the working text and stops here; other controls go to the type's button hook, then to the
    // frame.
    for (int k = 0; k < d.count; ++k) {
      if (d.fields[k].id != id) continue;
      char buf[PART_TEXT_SIZE] = {};
      const int limit = d.fields[k].limit < PART_TEXT_SIZE ? d.fields[k].limit : PART_TEXT_SIZE;
      xvt_vobj_get_title(xvt_win_get_ctl(dlg, id), buf, limit);
      d.texts[k] = buf;
      return 0;
    }
    if (d.button) d.button(dlg, id);
  }
  const int32_t r = ModuleDialogHandler(dlg, ev);
  // After the frame handles creation, the edits show the working texts and the focus edit gets all
  // its text selected.
  if (ev->type == E_CREATE) {
    for (int k = 0; k < d.count; ++k)
      if (WINDOW edit = xvt_win_get_ctl(dlg, d.fields[k].id)) xvt_vobj_set_title(edit, d.texts[k].c_str());
    if (d.focus)
      if (WINDOW edit = xvt_win_get_ctl(dlg, d.focus)) {
        xvt_scr_set_focus_vobj(edit);
        xvt_ctl_set_text_sel(edit, 0, SHRT_MAX);
      }
  }
  return r;
}

int CommRunDialog(WINDOW win, const ModuleRow& row, int i) {
  CommDialogState& d = CommDialog();
  d.ok = false;
  Workspace* ws = PartWorkspaceOf(win);
  const int before = ws ? ws->partCount : 0;
  const int r = ModuleDialog(win, row, i, CommDialogHandler);
  // A new part shows up as a larger part count, and the texts go into the last part, which is the
  // new one.
  if (i < 0 && r && ws && ws->partCount > before) {
    CommStoreTexts(ws->parts[ws->partCount - 1]);
    d.ok = true;
  }
  if (!r) return COMM_CANCEL;
  // Not cancelled and without ok means the frame deleted the part.
  return d.ok ? COMM_OK : COMM_DELETE;
}

void CommDrawCut(WINDOW win, int x, int baseline, const char* text, int width) {
  if (!text || !*text) return;
  char buf[PART_TEXT_SIZE];
  std::snprintf(buf, sizeof buf, "%s", text);
  int n = static_cast<int>(std::strlen(buf));
  while (n > 0 && xvt_dwin_get_text_width(win, buf, n) >= width) --n;
  if (n > 0) xvt_dwin_draw_text(win, x, baseline, buf, n);
}

bool CommReadEdge(Part* parts, int i, int pin, bool* wasHigh, bool* isHigh) {
  double v = 0.0;
  if (!ReadInputValue(parts, i, pin, &v)) return false;
  *wasHigh = parts[i].term[pin].value > 2.0;
  parts[i].term[pin].value = v;
  *isHigh = v > 2.0;
  return true;
}

COLOR CommShortedValueFill(const Part& p, int pin) {
  return p.shorted ? ShortCircuitColor : ValueToColor(p.term[pin].value);
}

COLOR CommStrobeLogicFill(const Part& p, int) { return p.term[0].driven ? LogicColor(false, p.term[0].value) : UnusedPartColor; }

COLOR CommStrobedValueFill(const Part& p, int pin) {
  return p.term[0].driven ? ValueToColor(p.term[pin].value) : UnusedPartColor;
}
