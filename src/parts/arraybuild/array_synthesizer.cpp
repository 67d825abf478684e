// Array Synthesizer: an array built from ranges on its inputs, every
// combination of up to eight parameter ranges, or one to three dimensions
// filled with zeros, ones, sums or products.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "arrays/synthesizer.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_search_parts.h"
#include "support/array_label_edit.h"
#include "support/settings.h"
#include "support/terminals.h"

namespace {

// Up to eight parameter or dimension groups, each with three input pins and one set-up word in
// shorts.
constexpr int kMaxIndexes = 8;

// A set-up word: type code, input mode and start default.
int16_t Pack(int code, int mode, int start) {
  // Bits 0-7 hold the type code, bits 8-11 the input mode and bits 12-15 the start default; larger
  // values are masked to fit.
  return static_cast<int16_t>((code & 0xFF) | ((mode & 0xF) << 8) | ((start & 0xF) << 12));
}
char CodeOf(int16_t w) { return static_cast<char>(w & 0xFF); }
int ModeOf(int16_t w) { return (w >> 8) & 0xF; }
// The cast to unsigned stops a set top bit (start 8 or more) from sign-extending in the shift.
int StartOf(int16_t w) { return (static_cast<uint16_t>(w) >> 12) & 0xF; }

int Groups(const Part& p) { return std::clamp(p.choice, 1, kMaxIndexes); }
// Three inputs per group, for example 4 groups give 12 input pins.
int InputPins(const Part& p) { return 3 * Groups(p); }

void Geometry(const Part& p, ShellGeometry* g) {
  const int n = InputPins(p);
  g->body = ShellRect(-60, -8 * n - 15, 60, 8 * n + 10);
  ShellPin(g, 0, -5, -8 * n - 25);
  // Input pins 1..n run down the left side 16 units apart, centred on the body.
  for (int k = 1; k <= n; ++k) ShellPin(g, k, -70, -8 * (n - 1) + 16 * (k - 1));
}

// Field k of the tab-separated text.
void Field(const char* text, int k, char* out, int size) {
  // Skips k tabs; if the text has fewer than k tabs, s becomes null and the field is empty. For
  // example "a\tb\tc" with k = 1 gives "b".
  const char* s = text;
  for (; k > 0 && s; --k) {
    s = std::strchr(s, '\t');
    if (s) ++s;
  }
  int n = 0;
  while (s && s[n] && s[n] != '\t' && n < size - 1) ++n;
  // The length is capped at size - 1, so a long field is cut off instead of overflowing out.
  std::snprintf(out, size, "%.*s", n, s ? s : "");
}

const char* const kFills[] = {"Zeros", "Ones", "Sums", "Products"};

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int x, int) {
  const Part& p = parts[i];
  ShellTextCentred(win, x, g.body.top + 16, "Synthesizer");
  for (int k = 0; k < Groups(p); ++k) {
    char label[64];
    Field(p.text2, k, label, sizeof label);
    const int mode = ModeOf(p.shorts[k]);
    // The pin words follow the input mode: mode 0 reads Start, Stop, Step, mode 1 Start, Count,
    // Step and mode 2 Start, Count, Stop, matching kInputs.
    const char* words[3] = {"Start", mode == 0 ? "Stop" : "Count", mode == 2 ? "Stop" : "Step"};
    for (int j = 0; j < 3; ++j) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "%d %s %s", k, words[j], label);
      const RCT& r = g.pin[1 + 3 * k + j];
      // Each label is cut to what fits in 112 units; a zero length draws nothing.
      const int len = FitTextLength(win, 112, buf);
      if (len > 0) xvt_dwin_draw_text(win, r.right + 4, r.bottom, buf, len);
    }
  }
  ShellText(win, x - 8, g.body.top + 32, p.choice2 == 0 ? "Parameter" : "Dimension");
  // A fill name is shown only for the four dimension modes, where choice2 - 1 indexes kFills.
  if (p.choice2 >= 1 && p.choice2 <= 4) ShellText(win, x + 4, g.body.top + 48, kFills[p.choice2 - 1]);
}

const char* const kModes[] = {"Parameter Mode", "Dimension Mode, Zero Fill", "Dimension Mode, One Fill",
                              "Dimension Mode, Sum Fill", "Dimension Mode, Product Fill"};
const char* const kInputs[] = {"Start, Stop, Step", "Start, Count, Step", "Start, Count, Stop"};
const char* const kTypes[] = {"Double", "Single", "Long Integer", "Short Integer", "Character", "Unsigned Char."};
// Parallel to kTypes: the type list stores the character code, not the list position.
const int kCodes[] = {'D', 'F', 'L', 'S', 'C', 'c'};
const char* const kStarts[] = {"Zero", "(Count-1)*Step/2"};

// Control indexes; own[0..7] hold the set-up words, own[8] the index shown.
constexpr int kMode = 1, kCount = 3, kRadio0 = 5, kAll = 13, kInput = 15, kType = 17, kStart = 19;
// own[kShown] tracks which index's set-up word the lists show; it is compared with the radio
// choice on each refresh.
constexpr int kShown = 8;

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 20, .text = "Mode:"},
    {.kind = ShellCtlKind::List, .id = 21, .field = ShellField::Choice2, .items = kModes, .count = 5, .width = 220},
    {.kind = ShellCtlKind::Text, .id = 25, .text = "Parameters:"},
    {.kind = ShellCtlKind::List, .id = 26, .field = ShellField::Choice, .key = "ARRAYSYNTH_PARAMS", .defaultValue = 1,
     .count = kMaxIndexes, .first = 1},
    {.kind = ShellCtlKind::GroupBegin, .id = 30, .text = "Param Setup"},
    {.kind = ShellCtlKind::Radio, .id = 40, .text = "0", .radioValue = 0},
    {.kind = ShellCtlKind::Radio, .id = 41, .text = "1", .radioValue = 1},
    {.kind = ShellCtlKind::Radio, .id = 42, .text = "2", .radioValue = 2},
    {.kind = ShellCtlKind::Radio, .id = 43, .text = "3", .radioValue = 3},
    {.kind = ShellCtlKind::Radio, .id = 44, .text = "4", .radioValue = 4},
    {.kind = ShellCtlKind::Radio, .id = 45, .text = "5", .radioValue = 5},
    {.kind = ShellCtlKind::Radio, .id = 46, .text = "6", .radioValue = 6},
    {.kind = ShellCtlKind::Radio, .id = 47, .text = "7", .radioValue = 7},
    {.kind = ShellCtlKind::Check, .id = 88, .text = "Select All Parameters At Once"},
    {.kind = ShellCtlKind::Text, .id = 50, .text = "Input:"},
    {.kind = ShellCtlKind::List, .id = 51, .items = kInputs, .count = 3, .width = 160},
    {.kind = ShellCtlKind::Text, .id = 60, .text = "Type:"},
    {.kind = ShellCtlKind::List, .id = 61, .items = kTypes, .values = kCodes, .count = 6, .width = 160},
    {.kind = ShellCtlKind::Text, .id = 70, .text = "Start default:"},
    {.kind = ShellCtlKind::List, .id = 71, .items = kStarts, .count = 2, .width = 160},
    {.kind = ShellCtlKind::Button, .id = 80, .text = "Edit Labels..."},
    {.kind = ShellCtlKind::GroupEnd},
};
constexpr int kControlCount = sizeof kControls / sizeof kControls[0];

void ShowList(WINDOW dlg, int id, int index) {
  if (WINDOW l = xvt_win_get_ctl(dlg, id)) xvt_list_set_sel(l, index, true);
}

void Refresh(WINDOW dlg, const int32_t[]) {
  ShellDialogValues* v = ShellDialogOf(dlg);
  if (!v) return;
  // The group count is clamped to 1..8; radios at or above it are disabled further down.
  const int n = std::clamp(v->values[kCount], 1, kMaxIndexes);
  int& shown = v->own[kShown];
  // The radio choice is read from the first radio slot, and an index at or beyond the count falls
  // back to 0.
  int chosen = std::clamp(v->values[kRadio0], 0, kMaxIndexes - 1);
  if (chosen >= n) chosen = 0;
  // A new choice loads that index's word into the lists before anything is stored, so switching
  // never copies the old index's settings onto the new one.
  if (chosen != shown) {
    // Another index: its settings into the lists.
    shown = chosen;
    const int16_t w = static_cast<int16_t>(v->own[shown]);
    v->values[kInput] = ModeOf(w);
    v->values[kType] = CodeOf(w);
    v->values[kStart] = StartOf(w);
  } else {
    // Same index: the list values are packed back into its word, and with Select All checked into
    // all eight words.
    const int16_t w = Pack(v->values[kType], v->values[kInput], v->values[kStart]);
    for (int k = 0; k < kMaxIndexes; ++k)
      if (k == shown || v->values[kAll]) v->own[k] = w;
  }
  // Every radio slot gets the shown index so the next refresh reads the same choice, whichever
  // slot it takes.
  for (int k = 0; k < kMaxIndexes; ++k) v->values[kRadio0 + k] = shown;
  ShowList(dlg, 51, v->values[kInput]);
  // The type list is selected by matching the stored code against kCodes rather than by using the
  // code as a position.
  for (int t = 0; t < 6; ++t)
    if (kCodes[t] == v->values[kType]) ShowList(dlg, 61, t);
  ShowList(dlg, 71, v->values[kStart]);
  for (int k = 0; k < kMaxIndexes; ++k) {
    if (WINDOW r = xvt_win_get_ctl(dlg, 40 + k)) {
      xvt_ctl_set_checked(r, k == shown);
      // Radios stay usable only below the group count and only while Select All is off.
      xvt_vobj_set_enabled(r, k < n && !v->values[kAll]);
    }
  }
  const bool params = v->values[kMode] == 0;
  if (WINDOW t = xvt_win_get_ctl(dlg, 25)) xvt_vobj_set_title(t, params ? "Parameters:" : "Dimensions:");
  if (WINDOW c = xvt_win_get_ctl(dlg, 88))
    xvt_vobj_set_title(c, params ? "Select All Parameters At Once" : "Select All Dimensions At Once");
}

void Load(const Part& p, ShellDialogValues& v) {
  for (int k = 0; k < kMaxIndexes; ++k) v.own[k] = p.shorts[k];
  // -1 never equals a clamped radio choice, so the first refresh takes the load branch.
  v.own[kShown] = -1;  // the first refresh shows index 0
  for (int k = 0; k < kMaxIndexes; ++k) v.values[kRadio0 + k] = 0;
}

void Store(Part& p, const ShellDialogValues& v) {
  for (int k = 0; k < kMaxIndexes; ++k) p.shorts[k] = static_cast<int16_t>(v.own[k]);
  // Index 0's mode, type and start default are saved as the defaults that Init packs into a new
  // part.
  SettingsSetInt("ARRAYSYNTH_MODE", ModeOf(p.shorts[0]));
  SettingsSetInt("ARRAYSYNTH_TYPE", CodeOf(p.shorts[0]));
  SettingsSetInt("ARRAYSYNTH_ZERODEFAULT", StartOf(p.shorts[0]));
  SettingsSave();
  std::snprintf(p.text2, sizeof p.text2, "%s", v.text);
  // The input count is recomputed from the current group count, three per group.
  p.inputCount = InputPins(p);
}

void Press(WINDOW, int id, ShellDialogValues& v) {
  if (id != 80) return;
  const int n = std::clamp(v.values[kCount], 1, kMaxIndexes);
  const bool params = v.values[kMode] == 0;
  // In parameter mode the label editor gets n parameters by one dimension; in dimension mode one
  // parameter by n dimensions.
  EditArrayLabelsDialog(params ? n : 1, params ? 1 : n, v.text, sizeof v.text);
}

void Init(Part& p) {
  // Missing settings default to type 'D', input mode 0 and start default 0; the same word goes to
  // all eight groups.
  const int16_t w = Pack(SettingsGetInt("ARRAYSYNTH_TYPE", 'D'), SettingsGetInt("ARRAYSYNTH_MODE", 0),
                         SettingsGetInt("ARRAYSYNTH_ZERODEFAULT", 0));
  for (int k = 0; k < kMaxIndexes; ++k) p.shorts[k] = w;
}

// Labels after a build or an edit: the parameter labels from the text, the
// text after the N-th tab as dimension labels.
void ApplyLabels(const Part& p) {
  // Labels go onto the array held in the part's first array slot; nothing is done when that slot
  // holds no array.
  const double id = p.arraySlots[0];
  if (!IsArray(id)) return;
  ArraySetParameterLabels(id, p.text2);
  const char* s = p.text2;
  // After skipping one tab per group, what is left is used as dimension labels; with too few tabs
  // s is null and dimension labels are not set.
  for (int k = 0; k < Groups(p) && s; ++k) {
    s = std::strchr(s, '\t');
    if (s) ++s;
  }
  if (s) ArraySetDimensionLabels(id, s);
}

void AfterOk(WINDOW, Part* parts, int i) { ApplyLabels(parts[i]); }

const ArrayShellRow kRow = {
    .type = ARRAYSYNTH_TYPE,
    .name = "Array Synthesizer",
    .fixedPins = 1,
    .fixedInputs = 0,
    .countFn = InputPins,
    .geometry = Geometry,
    .arrayPins = 0b1,
    .texts = Texts,
    .resource = 8464,
    .title = "Array Synthesizer",
    .okId = 12,
    .cancelId = 13,
    .deleteId = 14,
    .controls = kControls,
    .controlCount = kControlCount,
    .dialogRefresh = Refresh,
    .afterOk = AfterOk,
    .dialogLoad = Load,
    .dialogStore = Store,
    .press = Press,
    .initFields = Init,
};

}  // namespace

void ArraySynthesizerPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // A group choice above 8 is reset to 1 before the groups are read.
  if (p.choice > kMaxIndexes) p.choice = 1;
  const int n = Groups(p);
  double numbers[3 * kMaxIndexes];
  int kinds[kMaxIndexes];
  char codes[kMaxIndexes];
  bool startMissing[kMaxIndexes] = {};
  bool ok = true;
  for (int k = 0; k < n; ++k) {
    kinds[k] = ModeOf(p.shorts[k]);
    codes[k] = CodeOf(p.shorts[k]);
    for (int j = 0; j < 3; ++j) {
      const int pin = 1 + 3 * k + j;
      // For each group, pin 1 + 3k is read as start, then the second value, then the third.
      if (GetInputValue(parts, i, pin)) {
        numbers[3 * k + j] = p.term[pin].value;
      } else if (j == 0) {
        numbers[3 * k] = 0.0;
        startMissing[k] = true;
      } else if (j == 1) {
        ok = false;
      } else {
        // A missing third value defaults to 1.
        numbers[3 * k + 2] = 1.0;
      }
    }
  }
  for (int k = 0; ok && k < n; ++k) {
    // Centring applies only to a missing start whose start default is 1.
    if (!startMissing[k] || StartOf(p.shorts[k]) != 1) continue;
    double* v = &numbers[3 * k];
    // With Start, Stop, Step the start becomes -stop. With Start, Count, Step, count 5 and step 2
    // give -(5 - 1) * 2 / 2 = -4, so the values run -4, -2, 0, 2, 4. Any other mode starts at 0.
    if (kinds[k] == SYNTH_START_STOP_STEP) v[0] = -v[1];
    else if (kinds[k] == SYNTH_START_COUNT_STEP) v[0] = -(std::trunc(v[1]) - 1) * v[2] / 2;
    else v[0] = 0.0;
  }
  if (ok) {
    // choice2 0 builds in parameter mode; otherwise choice2 - 1 is passed on as the fill for
    // dimension mode.
    ok = p.choice2 == 0 ? ArraySynthesizerOp(parts, i, numbers, kinds, codes, n)
                        : ArraySynthesizerOp2(parts, i, numbers, kinds, codes, n, p.choice2 - 1);
  }
  // Labels are reapplied after each successful build.
  if (ok) ApplyLabels(p);
  ArrayShellFinish(win, parts, count, i, 0, ok);
}

VX_ARRAY_SHELL_SLOTS(ArraySynthesizer, kRow)
