/*
 * The Simplex Solver and the Nonlinear Solver share all their code here, and a Kind record chooses
 * the type, dialog, settings key, parameter range and whether each parameter has its own step
 * input. The dialog picks the parameter count and tab-separated names, which are kept in text2.
 * Shape turns the count into terminals: Function, Tolerance, the starts (paired with steps, or
 * followed by one Data input), Clock and Reset come in, and the n parameters, Error and Done go
 * out. Propagate calls SimplexSolverStep on each rising clock edge and restarts on a rising reset
 * edge, and the registered reset hooks restart every part of a type.
 */
#include "parts/logic/solver_parts.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "core/family_hooks.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "numeric/simplex.h"
#include "parts/display/display_common.h"
#include "parts/logic/logic_family.h"
#include "parts/logic/math_part_dialog.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/settings.h"

namespace {

// The body fill once the part has a value; UnusedPartColor is used before that.
constexpr COLOR kSolverColor = XvtMakeColor(0xDD, 0x55, 0xFF);
constexpr int kParamsLabel = 15, kParamsList = 16, kNames = 30, kNamesBar = 31;
constexpr int kOk = 12, kCancel = 13, kDelete = 14;

// What sets the two solvers apart.
struct Kind {
  int type;
  const char* key;    // parameter count of new parts
  int minN, maxN;     // the dialog's choices
  const char* title;  // drawn on the body
  const char* name;   // name text of new parts
  // The dialog resource the part's dialog is built from.
  int rid;
  bool withSteps;     // a step input per parameter (else one Data input)
};

// The Simplex Solver takes 1 to 9 parameters and the Nonlinear Solver 2 to 8.
const Kind kSimplex{SIMPLEXSOLVER_TYPE, "SIMPLEXSOLVER_PARAMS", 1, 9, "Simplex Solver", "Simplex Solver ",
                    SIMPLEXSOLVER_DIALOG, true};
const Kind kNonlinear{MARQUARDT_TYPE, "MARQUARDT_PARAMS", 2, 8, "Nonlinear Solver", "Nonlinear Solver ",
                      MARQUARDT_DIALOG, false};

// Dialog offsets this list by minN - 1, so the Nonlinear Solver's list starts at "2".
const char* const kCounts[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};

XVT_RES_WINDOW(SIMPLEXSOLVER_DIALOG, "Simplex Solver", Text(kParamsLabel, "Parameters:"),
               ListButton(kParamsList).W(60), TextEdit(kNames).Size(200, 96).NoWrap(),
               VScroll(kNamesBar).SameRow().H(96), Button(kOk, "OK"), Button(kCancel, "Cancel"),
               Button(kDelete, "Delete").Hidden());
XVT_RES_WINDOW(MARQUARDT_DIALOG, "Nonlinear Least-Squares Solver", Text(kParamsLabel, "Parameters:"),
               ListButton(kParamsList).W(60), TextEdit(kNames).Size(200, 96).NoWrap(),
               VScroll(kNamesBar).SameRow().H(96), Button(kOk, "OK"), Button(kCancel, "Cancel"),
               Button(kDelete, "Delete").Hidden());

// A negative choice2 counts as no parameters.
int Count(const Part& p) { return p.choice2 > 0 ? p.choice2 : 0; }
// With n = 3, the Simplex Solver has starts 2, 4, 6, steps 3, 5, 7, clock 8, reset 9, 10 inputs
// and 15 terminals; the Nonlinear Solver has starts 2, 3, 4, data 5, clock 6, reset 7, 8 inputs
// and 13 terminals.
int StartPin(const Kind& k, int j) { return k.withSteps ? 2 + 2 * j : 2 + j; }
int ClockPin(const Kind& k, int n) { return k.withSteps ? 2 * n + 2 : n + 3; }
int InputCount(const Kind& k, int n) { return k.withSteps ? 2 * n + 4 : n + 5; }
int TerminalCount(const Kind& k, int n) { return k.withSteps ? 3 * n + 6 : 2 * n + 7; }

// Name j of the tab-separated names ("" when there is none).
std::string NameOf(const char* names, int j) {
  // For "a\tb", j = 1 gives "b" and j = 2 gives "".
  const char* s = names;
  for (int k = 0; k < j; ++k) {
    s = std::strchr(s, '\t');
    if (!s) return {};
    ++s;
  }
  const char* e = std::strchr(s, '\t');
  return e ? std::string(s, e) : std::string(s);
}

// The terminals of n parameters; false (with the message) when they do not fit.
bool Shape(const Kind& k, Part& p, int n) {
  // Counts of 17 or more are refused before the terminal count is checked against MAX_TERMINALS.
  if (n >= 17) {
    xvt_dm_post_error("Too many parameters");
    return false;
  }
  if (TerminalCount(k, n) > MAX_TERMINALS) {
    xvt_dm_post_error("Too many terminals");
    return false;
  }
  p.choice2 = n;
  p.inputCount = InputCount(k, n);
  p.terminalCount = TerminalCount(k, n);
  // Every slot is flagged again, and terminals past terminalCount end up neither input nor output;
  // input values and held output values are reset to 0.0.
  for (int t = 0; t < MAX_TERMINALS; ++t) {
    p.term[t].isInput = t < p.inputCount;
    p.term[t].isOutput = t >= p.inputCount && t < p.terminalCount;
    if (p.term[t].isInput) p.term[t].value = 0.0;
    if (p.term[t].isOutput) p.held[t] = 0.0;
  }
  return true;
}

void ClearVertices(Part& p) {
  // Zeroes the first 12 entries of doubles and shorts.
  for (int v = 0; v < 12; ++v) {
    p.doubles[v] = 0.0;
    p.shorts[v] = 0;
  }
}

void AddPart(const Kind& k, WINDOW win, const char* name, const char* names) {
  Workspace* ws = PartWorkspaceOf(win);
  if (!ws) return;
  // The saved count defaults to 2, and a saved value below 1 becomes minN.
  int n = SettingsGetInt(k.key, 2);
  if (n < 1) n = k.minN;
  // Shaping a scratch part first means a refused count appends nothing.
  Part probe{};
  if (!Shape(k, probe, n)) return;
  const int i = PartAppend(win, k.type, name);
  if (i < 0) return;
  Part& p = ws->parts[i];
  std::snprintf(p.text2, sizeof p.text2, "%s", names ? names : "");
  // New parts go at the scroll origin plus (100, 150).
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  Shape(k, p, n);
  ClearVertices(p);
  SimplexState(p) = 0;
  // A vertex of -1 is set together with state 0 for a new part.
  SimplexVertex(p) = -1;
  PartFinishCreate(win);
  xvt_win_set_cursor(win, CURSOR_PLACE);
}

// Start value j: the driver's value, 0.0 without one; into the start input
// and parameter output j.
void FollowStarts(const Kind& k, Part* parts, int i) {
  Part& p = parts[i];
  const int n = Count(p);
  for (int j = 0; j < n; ++j) {
    const int pin = StartPin(k, j);
    double v = 0.0;
    if (!ReadInputValue(parts, i, pin, &v)) v = 0.0;
    p.term[pin].value = v;
    // Output j sits at inputCount + j, the first outputs after the inputs.
    if (p.inputCount + j < MAX_TERMINALS) p.term[p.inputCount + j].value = v;
  }
}

void Restart(const Kind& k, WINDOW win, Part* parts, int i) {
  Part& p = parts[i];
  // Done is the last terminal.
  const int done = p.terminalCount - 1;
  const double keptDone = done >= 0 && done < MAX_TERMINALS ? p.term[done].value : 0.0;
  SimplexSolverReset(&p);  // state, vertex, vertex values and marks, Done
  // The Nonlinear Solver keeps its Done value across the reset, while the Simplex Solver lets the
  // reset clear it.
  if (!k.withSteps && done >= 0 && done < MAX_TERMINALS) p.term[done].value = keptDone;
  FollowStarts(k, parts, i);
  if (win) PartInvalidate(win, p);
}

void ResetAll(const Kind& k, WINDOW win, Part* parts, int count) {
  for (int i = 0; i < count; ++i)
    if (parts[i].type == k.type) Restart(k, win, parts, i);
}

// Every step publishes, changed or not; no output report, which would free
// the simplex table with the arrays of a part that outputs plain numbers.
void Publish(WINDOW win, Part* parts, int count, int i) {
  parts[i].hasValue = 1;
  SettleAfterChange(win, parts, count, i);
}

// The starting simplex of the Nonlinear Solver: each start value moved by
// 5% of itself (0.00025 from zero).
double StartingStep(double start) { return start != 0.0 ? 0.05 * start : 0.00025; }

// A part whose terminal counts do not match its parameter count is left untouched.
void Propagate(const Kind& k, WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  const int n = Count(p);
  if (n < 1 || p.inputCount != InputCount(k, n) || p.terminalCount != TerminalCount(k, n)) return;
  const int clock = ClockPin(k, n), reset = clock + 1;
  const bool oldClock = p.term[clock].value > 2.0, oldReset = p.term[reset].value > 2.0;
  bool has[MAX_TERMINALS] = {};
  // has[t] records whether input t has a driver; an input without one keeps its stored value.
  for (int t = 0; t < p.inputCount; ++t) has[t] = GetInputValue(parts, i, t);
  // Without a clock driver nothing happens, not even a restart.
  if (!has[clock]) return;
  double start[MAX_TERMINALS], step[MAX_TERMINALS];
  if (k.withSteps) {
    // For the Simplex Solver, an undriven tolerance reads 0.0, an undriven start 0.0 and an
    // undriven step 1.0.
    if (!has[1]) p.term[1].value = 0.0;
    for (int j = 0; j < n; ++j) {
      start[j] = has[StartPin(k, j)] ? p.term[StartPin(k, j)].value : 0.0;
      step[j] = has[StartPin(k, j) + 1] ? p.term[StartPin(k, j) + 1].value : 1.0;
    }
  } else {
    // For the Nonlinear Solver, every input from Tolerance through Clock must be driven, while
    // Reset may be left free.
    for (int t = 1; t < reset; ++t)
      if (!has[t]) return;
    const double data = p.term[n + 2].value;
    const int params = IsArray(data) ? ArrayParameterCount(data) : 0;
    // The Data input must hold an array with 2 or 3 parameters, or nothing happens.
    if (params != 2 && params != 3) return;
    for (int j = 0; j < n; ++j) {
      start[j] = p.term[StartPin(k, j)].value;
      step[j] = StartingStep(start[j]);
    }
  }
  const bool newClock = p.term[clock].value > 2.0, newReset = p.term[reset].value > 2.0;
  // The restart comes before the clock is handled, so one pass can restart and then step.
  if (!oldReset && newReset) Restart(k, win, parts, i);
  // Without a rising clock edge, the starts are copied to the outputs only while the workspace is
  // neither running nor paused; during a run the pass returns without publishing.
  if (oldClock || !newClock) {
    const Workspace* ws = win ? PartWorkspaceOf(win) : nullptr;
    if (!ws || ws->running || ws->paused) return;
    FollowStarts(k, parts, i);
  } else {
    // Terminal 0, the function value, drives the step.
    SimplexSolverStep(parts, i, p.term[0].value, start, step, k.withSteps);
  }
  Publish(win, parts, count, i);
}

// --- geometry and drawing

void SetRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  PartWindowPoint(win, p, 0, &x, &y);
  const int inputs = p.inputCount;
  // The body grows 16 pixels per input; 10 inputs give a top of y-95 and a bottom of y+105.
  p.bodyRect = RCT{y - 8 * inputs - 15, x - 55, y + 8 * inputs + 25, x + 55};
  p.boundsRect = RCT{p.bodyRect.top - 1, x - 66, p.bodyRect.bottom + 1, x + 66};
}

void Layout(const Kind& k, WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  const int n = Count(*p), inputs = p->inputCount;
  if (inputs < 0 || p->terminalCount > MAX_TERMINALS) return;
  // Inputs sit 16 apart from base. For the Simplex Solver, output j lines up with start input j at
  // base + 32 + 32j. For the Nonlinear Solver, output j lines up with input 2 + j, so Error sits
  // beside Data and Done beside Clock.
  const int base = y - 8 * (inputs - 2);
  for (int t = 0; t < inputs; ++t) p->pinRect[t] = RCT{base + 16 * t, x - 65, base + 16 * t + 10, x - 55};
  for (int t = inputs; t < p->terminalCount; ++t) {
    const int j = t - inputs;  // parameter j, then Error and Done
    int top;
    if (k.withSteps)
      top = j < n ? base + 32 + 32 * j : base + 32 * n + 32 + 16 * (j - n);
    else
      top = base + 32 + 16 * j;
    p->pinRect[t] = RCT{top, x + 55, top + 10, x + 65};
  }
}

std::string InputLabel(const Kind& k, const Part& p, int t) {
  const int n = Count(p);
  char buf[64];
  if (t == 0) return "Function";
  if (t == 1) return "Tolerance";
  if (t == ClockPin(k, n)) return "Clock";
  if (t == ClockPin(k, n) + 1) return "Reset";
  if (!k.withSteps && t == n + 2) return "Data [x,y]";
  const int j = k.withSteps ? (t - 2) / 2 : t - 2;
  const bool isStep = k.withSteps && (t - 2) % 2 == 1;
  const std::string name = NameOf(p.text2, j);
  // Named Simplex inputs get " prm" or " del" appended; unnamed inputs are numbered from 1, as in
  // "parameter 1" or "delta 1".
  if (!name.empty()) return k.withSteps ? name + (isStep ? " del" : " prm") : name;
  std::snprintf(buf, sizeof buf, isStep ? "delta %d" : "parameter %d", j + 1);
  return buf;
}

void Draw(const Kind& k, WINDOW win, int i, const RCT* clip) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  SetRects(win, *p);
  if (!PartBeginDraw(win, p, clip)) return;
  Layout(k, win, i);
  const int pen = PartPenWidth(*p);
  PartSetTools(win, pen, p->hasValue ? kSolverColor : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  PartDrawTerminals(win, *p, p->terminalCount, pen);
  int x = 0, y = 0;
  PartWindowPoint(win, *p, 0, &x, &y);
  display::DrawCentredText(win, x, p->bodyRect.top + 16, k.title);
  const int room = p->bodyRect.right - p->bodyRect.left - 8;
  for (int t = 0; t < p->inputCount; ++t) {
    std::string label = InputLabel(k, *p, t);
    while (!label.empty() && xvt_dwin_get_text_width(win, label.c_str(), -1) > room) label.pop_back();
    xvt_dwin_draw_text(win, p->pinRect[t].right + 4, p->pinRect[t].bottom, label.c_str(), -1);
  }
  const char* const tail[2] = {"Error", "Done"};
  for (int q = 0; q < 2; ++q) {
    // The last two terminals are Error and Done, labelled to the left of their pins.
    const RCT& r = p->pinRect[p->terminalCount - 2 + q];
    xvt_dwin_draw_text(win, r.left - 4 - xvt_dwin_get_text_width(win, tail[q], -1), r.bottom, tail[q], -1);
  }
  PartRestoreTools(win);
}

void Outline(const Kind& k, WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  SetRects(win, *p);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  Layout(k, win, i);
  PartOutlineTerminals(win, *p, p->terminalCount);
}

int HitTest(WINDOW win, int i, PNT pt) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  SetRects(win, *p);
  return xvt_rect_has_point(&p->bodyRect, pt) ? 1 : 0;
}

// --- the dialog

struct SolverDialog {
  // base.row is the parameter count minus minN.
  MathPartDialog base;
  const Kind* kind;
  std::string names;  // in: the part's names; out: rebuilt from the text area
};

// The bar's position is a line index from 0 to maxN, and moving it puts the selection at the start
// of that paragraph so the text area scrolls to it. Thumb tracking is followed only when
// trackThumb is set, which is the Simplex Solver's case. A page is 96 / 16 = 6 lines.
void ScrollNames(WINDOW dlg, const EVENT* ev, bool trackThumb) {
  WINDOW bar = xvt_win_get_ctl(dlg, kNamesBar);
  TXEDIT tx = xvt_win_get_tx(dlg, kNames);
  if (!bar || !tx) return;
  const SCROLL_CONTROL what = ev->v.ctl.ci.sbar.what;
  if (what == SC_THUMBTRACK && !trackThumb) return;
  int32_t lo = 0, hi = 0;
  xvt_sbar_get_range(bar, HVSCROLL, &lo, &hi);
  int pos = xvt_sbar_get_pos(bar, HVSCROLL);
  const int page = 96 / 16;
  switch (what) {
    case SC_LINE_UP: --pos; break;
    case SC_LINE_DOWN: ++pos; break;
    case SC_PAGE_UP: pos -= page; break;
    case SC_PAGE_DOWN: pos += page; break;
    case SC_THUMB:
    case SC_THUMBTRACK: pos = ev->v.ctl.ci.sbar.pos; break;
    default: return;
  }
  pos = pos < lo ? lo : pos > hi ? hi : pos;
  xvt_sbar_set_pos(bar, HVSCROLL, pos);
  // Bring the line at the bar's position into view.
  const int pars = xvt_tx_get_num_pars(tx);
  if (pars > 0) xvt_tx_set_sel(tx, pos < pars ? pos : pars - 1, 0, pos < pars ? pos : pars - 1, 0);
}

// The names from the first lines of the first n paragraphs.
std::string NamesFromText(TXEDIT tx, int n) {
  std::string names;
  const int pars = xvt_tx_get_num_pars(tx);
  const int lines = pars < n ? pars : n;
  for (int par = 0; par < lines; ++par) {
    char line[PART_TEXT_SIZE] = "";
    // An empty line is skipped. After a blank first line, the next name still gets a leading tab,
    // so parameter 1 stays unnamed; a later blank line moves the following names up one parameter.
    if (xvt_tx_get_line(tx, par, 0, line, sizeof line) <= 0 || !*line) continue;
    const std::string piece = (par == 0 ? "" : "\t") + std::string(line);
    // Stops before the names reach PART_TEXT_SIZE, so they fit text2 along with its terminator.
    if (names.size() + piece.size() >= PART_TEXT_SIZE) break;
    names += piece;
  }
  return names;
}

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<SolverDialog*>(xvt_vobj_get_data(dlg));
  if (!d) return 0;
  const Kind& k = *d->kind;
  if (ev->type == E_CREATE) {
    std::string text;
    // The text area shows names one per line, stopping at the first empty name or at maxN.
    for (int j = 0; j < k.maxN; ++j) {
      const std::string name = NameOf(d->names.c_str(), j);
      if (name.empty()) break;
      text += (j ? "\n" : "") + name;
    }
    if (TXEDIT tx = xvt_win_get_tx(dlg, kNames)) xvt_tx_set_text(tx, text.c_str());
    if (WINDOW bar = xvt_win_get_ctl(dlg, kNamesBar)) xvt_sbar_set_range(bar, HVSCROLL, 0, k.maxN);
  }
  if (ev->type == E_CONTROL && ev->v.ctl.id == kNamesBar) {
    ScrollNames(dlg, ev, k.withSteps);
    return 0;
  }
  if (ev->type == E_CONTROL && ev->v.ctl.id == kOk) {
    // The names are read on OK, before MathPartDialogEvent handles the button, keeping as many
    // lines as the count now chosen.
    if (TXEDIT tx = xvt_win_get_tx(dlg, kNames)) d->names = NamesFromText(tx, d->base.row + k.minN);
  }
  // Every event also goes to the shared handler, which deals with the count list and the buttons.
  MathPartDialogEvent(dlg, ev, d->base);
  return 0;
}

int Dialog(const Kind& k, WINDOW win, int i) {
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  SolverDialog d;
  d.kind = &k;
  d.base.showDelete = p != nullptr;
  d.base.listId = kParamsList;
  d.base.items = kCounts + (k.minN - 1);
  d.base.itemCount = k.maxN - k.minN + 1;
  // The starting count, taken from the part or the saved setting, is clamped to the Kind's range.
  int n = p ? Count(*p) : SettingsGetInt(k.key, 2);
  if (n < k.minN) n = k.minN;
  if (n > k.maxN) n = k.maxN;
  d.base.row = n - k.minN;
  d.names = p ? p->text2 : "";
  const int result = RunMathPartDialog(win, i, k.rid, d.base, DialogHandler);
  if (result == kCancel) return 0;
  // Delete returns 1 without changing anything here.
  if (result == kDelete) return 1;
  n = d.base.row + k.minN;
  SettingsSetInt(k.key, n);
  SettingsSave();
  if (!p) {
    AddPart(k, win, k.name, d.names.c_str());
    return 1;
  }
  PartErase(win, i);
  if (!Shape(k, *p, n)) return 0;
  // Only the Simplex Solver clears its vertex data when it is reshaped.
  if (k.withSteps) ClearVertices(*p);
  std::snprintf(p->text2, sizeof p->text2, "%s", d.names.c_str());
  PartRedraw(win, i);
  return 1;
}

}  // namespace

void SimplexSolverAddPart(WINDOW win, const char* name, const char* names) { AddPart(kSimplex, win, name, names); }
int SimplexSolverDialog(WINDOW win, int i) { return Dialog(kSimplex, win, i); }
void SimplexSolverLayout(WINDOW win, int i) { Layout(kSimplex, win, i); }
void SimplexSolverDraw(WINDOW win, int i, const RCT* clip) { Draw(kSimplex, win, i, clip); }
void SimplexSolverOutline(WINDOW win, int i) { Outline(kSimplex, win, i); }
int SimplexSolverHitTest(WINDOW win, int i, PNT pt) { return HitTest(win, i, pt); }
void SimplexSolverPropagate(WINDOW win, Part* parts, int count, int i) { Propagate(kSimplex, win, parts, count, i); }
void SimplexSolverRestart(WINDOW win, Part* parts, int i) { Restart(kSimplex, win, parts, i); }
void SimplexSolverResetAll(WINDOW win, Part* parts, int count) { ResetAll(kSimplex, win, parts, count); }

int NonlinearSolverDialog(WINDOW win, int i) { return Dialog(kNonlinear, win, i); }
void NonlinearSolverLayout(WINDOW win, int i) { Layout(kNonlinear, win, i); }
void NonlinearSolverDraw(WINDOW win, int i, const RCT* clip) { Draw(kNonlinear, win, i, clip); }
void NonlinearSolverOutline(WINDOW win, int i) { Outline(kNonlinear, win, i); }
int NonlinearSolverHitTest(WINDOW win, int i, PNT pt) { return HitTest(win, i, pt); }
void NonlinearSolverPropagate(WINDOW win, Part* parts, int count, int i) {
  Propagate(kNonlinear, win, parts, count, i);
}
void NonlinearSolverRestart(WINDOW win, Part* parts, int i) { Restart(kNonlinear, win, parts, i); }
void NonlinearSolverResetAll(WINDOW win, Part* parts, int count) { ResetAll(kNonlinear, win, parts, count); }

// Both create hooks open their dialog with index -1, so new solvers are always made through the
// dialog.
void RegisterSolverParts() {
  static const PartClass simplex = [] {
    PartClass c = LogicRow(SimplexSolverDraw, SimplexSolverLayout, SimplexSolverDialog, SimplexSolverOutline,
                           [](WINDOW win, int) { SimplexSolverDialog(win, -1); }, SimplexSolverHitTest,
                           SimplexSolverPropagate);
    c.button = 725;
    c.commands[0] = 798;
    return c;
  }();
  static const PartClass nonlinear =
      LogicRow(NonlinearSolverDraw, NonlinearSolverLayout, NonlinearSolverDialog, NonlinearSolverOutline,
               [](WINDOW win, int) { NonlinearSolverDialog(win, -1); }, NonlinearSolverHitTest,
               NonlinearSolverPropagate);
  static const PartFamilyEntry rows[] = {{SIMPLEXSOLVER_TYPE, &simplex}, {MARQUARDT_TYPE, &nonlinear}};
  RegisterPartFamily(rows);
  // The reset hooks restart every part of each type through ResetAll.
  RegisterPartHook(PartHook::SimplexSolverResetAll, SIMPLEXSOLVER_TYPE, SimplexSolverResetAll);
  RegisterPartHook(PartHook::NonlinearSolverResetAll, MARQUARDT_TYPE, NonlinearSolverResetAll);
}
