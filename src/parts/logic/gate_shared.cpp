/*
 * Holds the shared code behind the AND and OR gates. Each GateKind descriptor supplies what
 * differs between them: settings keys, geometry, body polygon and logic id. A new gate reads its
 * invert flag and input count from settings, and GateSetTerminals places the output pin right
 * after the inputs. Draw recomputes the body and bounds, then calls Layout to place the pins, and
 * hit tests read the body rectangle stored there. Propagate evaluates the inputs now on the pins.
 * GateResetAll seeds held outputs from the start mode. The dialog edits invert, start mode and
 * input count, saves them as the defaults and rebuilds the part.
 */
#include "parts/logic/gate_shared.h"

#include <algorithm>

#include "arrays/arraylist.h"
#include "arrays/elementwise.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "parts/logic/logic_gates.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

// Control ids in the gate dialog resource. The handler treats kNormal..kStartsLow and
// kTwoInputs..kThreeInputs as consecutive runs.
constexpr int kOk = 1, kCancel = 2, kDelete = 3, kInvert = 4, kNormal = 5, kStartsHigh = 6,
              kStartsLow = 7, kTwoInputs = 8, kThreeInputs = 9;

struct GateDialogRecord {
  const GateKind* kind;
  uint16_t invert;
  // Indexes startRadios: 0 normal, 1 starts high, 2 starts low, matching the order of the control
  // ids.
  int32_t startMode;
  WINDOW inputRadios[2];
  WINDOW startRadios[3];
  int32_t inputs;
  // Starts as kCancel, so closing the dialog without OK or Delete counts as a cancel.
  int32_t result;
};

// A three-input gate is 1.7 times as tall; offsets are cut toward zero.
int ScaledDy(int dy, int inputs) { return inputs == 3 ? static_cast<int>(dy * 1.7) : dy; }

// Half-height is 13 for two inputs and 22 for three. RCT is ordered top, left, bottom, right.
RCT GateBodyRect(const GateKind& k, int x, int y, int inputs) {
  const int h = inputs == 3 ? 22 : 13;
  return RCT{y - h, x + k.bodyLeft, y + h, x + k.bodyRight};
}

// Copies at most 16 points. Each point's dy is stretched for three inputs, while dx is kept.
void DrawBody(const GateKind& k, WINDOW win, int x, int y, int inputs) {
  PNT pts[16];
  const int n = std::min(k.bodyPoints, 16);
  for (int j = 0; j < n; ++j) pts[j] = PNT{ScaledDy(k.body[j].v, inputs), k.body[j].h};
  PartDrawOffsets(win, x, y, pts, n, true);
}

// Only the pin's driven flag decides; parts is ignored.
bool PinDriven(const Part* parts, const Part& p, int pin) {
  (void)parts;
  return p.term[pin].driven != 0;
}

void ToggleInvert(WINDOW win, GateDialogRecord& r) {
  r.invert = !r.invert;
  xvt_ctl_set_checked(xvt_win_get_ctl(win, kInvert), r.invert != 0);
}

void ShowInputs(const GateDialogRecord& r) {
  if (r.inputs == 2) xvt_ctl_check_radio_button(r.inputRadios[0], r.inputRadios, 2);
  if (r.inputs == 3) xvt_ctl_check_radio_button(r.inputRadios[1], r.inputRadios, 2);
}

void ShowStart(const GateDialogRecord& r) {
  if (r.startMode >= 0 && r.startMode <= 2)
    xvt_ctl_check_radio_button(r.startRadios[r.startMode], r.startRadios, 3);
}

}  // namespace

// Each pin is 10 tall. With two inputs the pins span -13..-3 and 3..13. With three they span
// -21..-11, -5..5 and 11..21, centred on y.
int GateInputTop(int pin, int inputs) {
  if (inputs == 3) return pin == 0 ? -21 : (pin == 1 ? -5 : 11);
  return pin == 0 ? -13 : 3;
}

// The output comes right after the inputs: a two-input gate outputs on pin 2, a three-input gate
// on pin 3.
int GateOutputPin(const Part& p) { return std::clamp(p.inputCount, 0, MAX_TERMINALS - 1); }

// Every slot is rewritten, so pins past the output lose both flags. terminalCount covers the
// inputs plus the output.
void GateSetTerminals(Part& p) {
  const int out = GateOutputPin(p);
  p.terminalCount = out + 1;
  for (int k = 0; k < MAX_TERMINALS; ++k) {
    p.term[k].isInput = k < out;
    p.term[k].isOutput = k == out;
  }
}

void GateAddPart(const GateKind& k, WINDOW win, const char* name) {
  const int n = PartAppend(win, k.type, name);
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  // The stored defaults are only tested for zero; any count other than 3 gives two inputs.
  p.invertOutput = SettingsGetInt(k.invertKey, 0) ? 1 : 0;
  p.choice = GATE_START_NORMAL;
  const int inputs = SettingsGetInt(k.inputsKey, 2);
  p.inputCount = inputs == 3 ? 3 : 2;  // a hand-edited count gives the common gate
  GateSetTerminals(p);
  if (k.heldOnCreate) p.held[GateOutputPin(p)] = 0.0;
  PartFinishCreate(win);
}

void GateLayout(const GateKind& k, WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  const int inputs = p->inputCount;
  // Only two or three input rows are laid out, whatever inputCount holds.
  const int laidOut = inputs == 3 ? 3 : 2;
  for (int pin = 0; pin < laidOut && pin < MAX_TERMINALS; ++pin) {
    const int top = y + GateInputTop(pin, inputs);
    p->pinRect[pin] = RCT{top, x + k.inputLeft, top + 10, x + k.inputLeft + 10};
  }
  const int out = GateOutputPin(*p);
  // The output rect is placed only when the output pin lies past the laid-out input rows.
  if (out >= laidOut) p->pinRect[out] = RCT{y - 5, x + k.outputLeft, y + 5, x + k.outputLeft + 10};
  p->bodyRect = GateBodyRect(k, x, y, inputs);
}

void GateDraw(const GateKind& k, WINDOW win, int i, const RCT* clip) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  // Repairs a gate stored with zero inputs: two inputs, output on pin 2.
  if (k.zeroInputsBecomeTwo && p->inputCount == 0) {
    p->inputCount = 2;
    GateSetTerminals(*p);
  }
  int x = 0, y = 0;
  PartWindowPoint(win, *p, 0, &x, &y);
  const int inputs = p->inputCount;
  p->bodyRect = GateBodyRect(k, x, y, inputs);
  const RCT& b = p->bodyRect;
  // Bounds extend 11 beyond the body on each side to cover the terminals, which must happen before
  // PartBeginDraw receives the clip.
  p->boundsRect = RCT{b.top - 1, b.left - 11, b.bottom + 2, b.right + 11};
  if (!PartBeginDraw(win, p, clip)) return;
  const int out = GateOutputPin(*p);
  const int pen = PartPenWidth(*p);
  // The fill comes from the output value and the inversion flag.
  PartSetTools(win, pen, PartFillColor(*p, LogicColor(p->invertOutput != 0, p->term[out].value)));
  DrawBody(k, win, x, y, inputs);
  if (p->choice == GATE_START_HIGH) xvt_dwin_draw_text(win, x, y, "H", -1);
  if (p->choice == GATE_START_LOW) xvt_dwin_draw_text(win, x, y, "L", -1);
  // Layout runs here so pinRect is current before the terminals and the bubble are drawn.
  GateLayout(k, win, i);
  PartDrawTerminals(win, *p, std::min(p->terminalCount, MAX_TERMINALS), pen);
  if (p->invertOutput) {
    // The inversion bubble is the output pin's rect grown by 2 on every side.
    RCT bubble = p->pinRect[out];
    bubble.top -= 2;
    bubble.left -= 2;
    bubble.bottom += 2;
    bubble.right += 2;
    PartSetTools(win, 4, TerminalColor);
    xvt_dwin_draw_oval(win, &bubble);
  }
  PartRestoreTools(win);
}

void GateOutline(const GateKind& k, WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  DrawBody(k, win, x, y, p->inputCount);
  GateLayout(k, win, i);
  PartOutlineTerminals(win, *p, p->terminalCount);
}

// Hits only the body rect that Layout or Draw last stored, never the terminals.
int GateHitTest(WINDOW win, int i, PNT pt) {
  Part* p = PartOfWindow(win, i);
  return p && xvt_rect_has_point(&p->bodyRect, pt) ? 1 : 0;
}

namespace {

// The gate's result from the input values it has read.
double GateResult(const GateKind& k, const Part& p, int inputs) {
  bool high[3] = {};
  // Reads the values already on the pins, which are high above 2.0. At most three inputs are
  // tested.
  for (int pin = 0; pin < inputs && pin < 3; ++pin) high[pin] = p.term[pin].value > 2.0;
  bool result = false;
  // Any logic id other than 57 is treated as OR.
  const bool isAnd = k.logicOp == 57;
  // An input count other than 2 or 3 leaves the result false before any inversion.
  if (inputs == 2) result = isAnd ? (high[0] && high[1]) : (high[0] || high[1]);
  if (inputs == 3)
    result = isAnd ? (high[0] && high[1] && high[2]) : (high[0] || high[1] || high[2]);
  if (p.invertOutput) result = !result;
  return result ? 5.0 : 0.0;
}

// Fails when any input is undriven or its driver has no value. Otherwise it copies each driver's
// output onto the gate's pin before computing.
bool GateEvaluate(const GateKind& k, Part* parts, int i, double* out) {
  Part& p = parts[i];
  const int inputs = p.inputCount;
  if (inputs < 0 || inputs >= MAX_TERMINALS) return false;
  for (int pin = 0; pin < inputs; ++pin) {
    if (!p.term[pin].driven) return false;
    const Part& d = parts[p.term[pin].driverPart];
    if (!d.hasValue) return false;
    p.term[pin].value = d.term[p.term[pin].driverPin].value;
  }
  *out = GateResult(k, p, inputs);
  return true;
}

}  // namespace

void GatePropagate(const GateKind& k, WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  const int inputs = p.inputCount;
  const int out = GateOutputPin(p);
  bool missing = false, anyArray = false;
  // The loop stops at the output pin as well as at inputCount, so it never reads the output as an
  // input.
  for (int pin = 0; pin < inputs && pin < out; ++pin) {
    if (!GetInputValue(parts, i, pin)) missing = true;
    if (IsArray(p.term[pin].value)) anyArray = true;
  }
  double result = NOVALUE;
  if (missing || inputs < 0 || inputs >= MAX_TERMINALS) {
    result = NOVALUE;
  } else if (anyArray && (inputs == 2 || inputs == 3)) {
    // Any array input switches to the cell-by-cell engines. The three-input engine takes the
    // invert flag as an int, while the two-input engine takes it as the scale argument, which 57
    // and 58 read as inversion.
    const bool ok = inputs == 3
                        ? ArrayLogicOp(p.term[0].value, p.term[1].value, p.term[2].value, parts, i, k.logicOp, p.invertOutput)
                        : ArrayBinaryOp(p.term[0].value, p.term[1].value, parts, i, k.logicOp, p.invertOutput ? 1.0 : 0.0);
    result = ok ? parts[i].arraySlots[0] : NOVALUE;
  } else {
    result = GateResult(k, p, inputs);  // every input has just been read
  }
  PartSetOutput(win, parts, count, i, out, result);
}

// Skips gates with an odd input count or any undriven input. Each remaining gate gets a held
// output, an output value and a report.
void GateResetAll(const GateKind& k, WINDOW win, Part* parts, int count) {
  for (int32_t i : PartsOfType(parts, count, k.type)) {
    Part& p = parts[i];
    const int inputs = p.inputCount;
    if (inputs != 2 && inputs != 3) continue;
    if (!PinDriven(parts, p, 0) || !PinDriven(parts, p, 1)) continue;
    if (inputs == 3 && !PinDriven(parts, p, 2)) continue;
    const int out = GateOutputPin(p);
    switch (p.choice) {
      case GATE_START_NORMAL: {
        double v = 0.0;
        // A normal start needs a value on every driver; if one is missing the gate is skipped and
        // keeps its earlier output.
        if (!GateEvaluate(k, parts, i, &v)) continue;
        p.held[out] = v;
        break;
      }
      // The start level is taken after inversion. Starts high with invert set holds 0.0.
      case GATE_START_HIGH: p.held[out] = p.invertOutput ? 0.0 : 5.0; break;
      case GATE_START_LOW: p.held[out] = p.invertOutput ? 5.0 : 0.0; break;
      default: break;
    }
    p.term[out].value = p.held[out];
    p.hasValue = 1;
    PartReportOutput(win, parts, count, i);
  }
}

void GateRememberDefaults(const GateKind& k, int inputs, int invert) {
  SettingsSetInt(k.invertKey, invert);
  SettingsSetInt(k.inputsKey, inputs);
  SettingsSave();
}

namespace {
// Delete returns early, before DialogCommonEvent. Every other event, Tab included, then reaches
// DialogCommonEvent for OK and Cancel.
int32_t GateDialogHandler(WINDOW win, EVENT* ev) {
  auto* r = static_cast<GateDialogRecord*>(xvt_vobj_get_data(win));
  if (!r) return 0;
  switch (ev->type) {
    case E_CREATE:
      // Caches the radio handles so ShowInputs and ShowStart can check one button within each
      // group.
      for (int j = 0; j < 2; ++j) r->inputRadios[j] = xvt_win_get_ctl(win, kTwoInputs + j);
      for (int j = 0; j < 3; ++j) r->startRadios[j] = xvt_win_get_ctl(win, kNormal + j);
      xvt_ctl_set_checked(xvt_win_get_ctl(win, kInvert), r->invert != 0);
      ShowStart(*r);
      ShowInputs(*r);
      break;
    case E_CHAR:
      // Tab flips Invert Output.
      if (ev->v.chr.ch == K_TAB) ToggleInvert(win, *r);
      break;
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case kDelete:
          DialogEnd(win, &r->result, kDelete);
          return 0;
        case kInvert:
          ToggleInvert(win, *r);
          break;
        case kNormal:
        case kStartsHigh:
        case kStartsLow:
          r->startMode = ev->v.ctl.id - kNormal;
          ShowStart(*r);
          break;
        case kTwoInputs:
        case kThreeInputs:
          r->inputs = ev->v.ctl.id == kTwoInputs ? 2 : 3;
          ShowInputs(*r);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  DialogCommonEvent(win, ev, kOk, kCancel, &r->result);
  return 0;
}
}  // namespace

int GateDialog(const GateKind& k, WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  GateDialogRecord r{&k, p->invertOutput, p->choice, {}, {}, p->inputCount, kCancel};
  const int result = PartRunSettingsDialog(win, i, k.dialogResource, GateDialogHandler, &r, &r.result);
  // Delete returns 1 and Cancel returns 0; nothing is saved in either case.
  if (result != kOk) return result == kDelete ? 1 : 0;
  GateRememberDefaults(k, r.inputs, r.invert);
  PartErase(win, i);
  // The part is fetched again after the erase. If it is gone, the function returns 1 without
  // applying anything.
  p = PartOfWindow(win, i);
  if (!p) return 1;
  p->invertOutput = r.invert ? 1 : 0;
  p->choice = r.startMode;
  p->inputCount = r.inputs == 3 ? 3 : 2;
  GateSetTerminals(*p);
  // A rebuilt gate starts from a held output of 0.0 on its new output pin.
  p->held[GateOutputPin(*p)] = 0.0;
  GateLayout(k, win, i);
  PartRedraw(win, i);
  return 1;
}
