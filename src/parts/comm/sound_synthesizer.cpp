// Sound Synthesizer: a tone of a pitch, amplitude and duration, shaped by an
// attack, sustain and decay envelope, as a square, sawtooth or sine wave or
// a sum of harmonics picked in the Harmonic Table.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <sstream>
#include <string>

#include "arrays/elementwise.h"
#include "core/part_window.h"
#include "core/propagate.h"
#include "media/sound_device.h"
#include "media/wave_file.h"
#include "parts/comm/comm_common.h"
#include "parts/comm/comm_parts.h"
#include "parts/logic/part_common.h"
#include "toolkit/xvt_res.h"

// Control ids are the ones kControls binds: list 5 is the wave type, and edits 11, 13 and 15 are
// the attack, sustain and decay shares. Button 6 opens the Harmonic Table through SynthButton.
XVT_RES_WINDOW(9743, "Sound Synthesizer Settings", GroupBegin(8, "Wave Specification:"),
               Text(1005, "Wave Type:"), ListButton(5).W(180), Button(6, "Edit Harmonics..."), GroupEnd(),
               GroupBegin(9, "Envelope Proportions:"), Text(1011, "Attack:"), Edit(11).W(70),
               Text(1013, "Sustain:"), Edit(13).W(70), Text(1015, "Decay:"), Edit(15).W(70), GroupEnd(),
               DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));
// List 11 holds the presets and button 20 clears the table. Text edit 31 holds one "harmonic
// amplitude" line per harmonic, which HarmonicsReadTable parses.
XVT_RES_WINDOW(4558, "Harmonic Table", Text(1011, "Preset:"), ListButton(11).W(200), Button(20, "Clear"),
               Text(1021, "Harmonic:"), Text(1022, "Amplitude:").SameRow(), GroupBegin(30, ""),
               TextEdit(31).Size(220, 16 * 16 + 8), GroupEnd(), DefButton(1, "OK"), Button(2, "Cancel"));

namespace {

// Every tone is made at this many samples per second, as mono 16-bit.
constexpr int kRate = 44100;
// The order matches the mode numbers in SynthesizeSamples: 0 square, 1 sawtooth, 2 sine and 3
// harmonics.
constexpr const char* kWaveNames[] = {"Square Wave Mode", "Sawtooth Mode", "Sine Wave Mode", "Harmonic Mode"};

// h holds harmonic numbers as multiples of the pitch and a holds their relative amplitudes; only
// the first count entries are used.
struct Preset {
  const char* name;
  int count;
  double h[16];
  double a[16];
};
#define VX_H(...) {__VA_ARGS__}
// Three rows come from measured spectra; the others are shaped after the
// instruments' usual spectra (strong low partials for the brass and the
// bassoon's formant near its fourth and fifth harmonics, odd harmonics for
// the clarinets, a quickly falling series for the flutes).
constexpr Preset kPresets[20] = {
    {"Clarinet 156 Hz", 14, VX_H(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14),
     VX_H(1.0, 0.04, 0.99, 0.12, 0.53, 0.11, 0.26, 0.05, 0.24, 0.07, 0.02, 0.03, 0.02, 0.03)},
    {"Clarinet 233 Hz", 14, VX_H(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0),
     VX_H(1.0, 0.05, 0.75, 0.08, 0.45, 0.06, 0.22, 0.04, 0.15, 0.03, 0.06, 0.02, 0.02, 0.0)},
    {"Clarinet 698 Hz", 5, VX_H(1, 2, 3, 4, 5), VX_H(1.0, 0.12, 0.35, 0.05, 0.08)},
    {"Euphonium 58 Hz", 16, VX_H(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16),
     VX_H(0.35, 0.7, 1.0, 0.85, 0.65, 0.5, 0.4, 0.3, 0.22, 0.16, 0.12, 0.09, 0.07, 0.05, 0.03, 0.02)},
    {"Euphonium 175 Hz", 6, VX_H(1, 2, 3, 4, 5, 6), VX_H(1.0, 0.6, 0.35, 0.2, 0.1, 0.05)},
    {"Trombone 155 Hz", 9, VX_H(1, 2, 3, 4, 5, 6, 7, 8, 9), VX_H(0.45, 0.8, 1.0, 0.75, 0.55, 0.38, 0.25, 0.15, 0.08)},
    {"Trombone 175 Hz", 8, VX_H(1, 2, 3, 4, 5, 6, 7, 8), VX_H(0.5, 0.85, 1.0, 0.7, 0.45, 0.28, 0.15, 0.08)},
    {"Trombone 233 Hz", 6, VX_H(1, 2, 3, 4, 5, 6), VX_H(0.7, 1.0, 0.75, 0.45, 0.25, 0.12)},
    {"Saxophone 262 Hz", 5, VX_H(1, 2, 3, 4, 5), VX_H(1.0, 0.55, 0.4, 0.22, 0.12)},
    {"Saxophone 330 Hz", 5, VX_H(1, 2, 3, 4, 5), VX_H(1.0, 0.5, 0.3, 0.18, 0.1)},
    {"Saxophone 392 Hz", 6, VX_H(1, 2, 3, 4, 5, 6), VX_H(1.0, 0.45, 0.28, 0.15, 0.08, 0.04)},
    {"Flute 247 Hz", 10, VX_H(1, 2, 3, 4, 5, 6, 7, 8, 9, 10),
     VX_H(1.0, 0.65, 0.35, 0.2, 0.12, 0.08, 0.05, 0.03, 0.02, 0.01)},
    {"Flute 349 Hz", 5, VX_H(1, 2, 3, 4, 5), VX_H(1.0, 0.4, 0.15, 0.06, 0.02)},
    {"Flute 440 Hz", 6, VX_H(1, 2, 3, 4, 5, 6), VX_H(1.0, 0.3, 0.1, 0.05, 0.02, 0.01)},
    {"Bassoon 110 Hz", 15, VX_H(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
     VX_H(0.2, 0.35, 0.55, 0.8, 1.0, 0.85, 0.6, 0.42, 0.3, 0.22, 0.15, 0.1, 0.07, 0.04, 0.02)},
    {"Bassoon 123 Hz", 13, VX_H(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13),
     VX_H(0.22, 0.4, 0.65, 0.9, 1.0, 0.75, 0.5, 0.32, 0.2, 0.12, 0.07, 0.04, 0.02)},
    {"Bassoon 247 Hz", 6, VX_H(1, 2, 3, 4, 5, 6), VX_H(0.55, 1.0, 0.7, 0.35, 0.15, 0.06)},
    {"Square Wave", 8, VX_H(1, 3, 5, 7, 9, 11, 13, 15),
     VX_H(1.0, 0.3333, 0.2, 0.1428, 0.1111, 0.0909, 0.0769, 0.0666)},
    {"Saw Tooth", 8, VX_H(1, 2, 3, 4, 5, 6, 7, 8), VX_H(1.0, 0.5, 0.3333, 0.25, 0.2, 0.1666, 0.1428, 0.125)},
    {"Triangle Wave", 5, VX_H(1, 3, 5, 7, 9), VX_H(1.0, 0.1111, 0.04, 0.0204, 0.0123)},
};
#undef VX_H

// Settings handed to SoundSynthesizerToneFunction: mode is the wave type and attack, sustain and
// decay are the envelope shares. harmonics and amplitudes point at the part's table, with
// harmonics in thousandths.
struct ToneContext {
  int32_t mode, attack, sustain, decay, count;
  const int16_t* harmonics;
  const double* amplitudes;
};

// The harmonics being edited in the open dialogs.
struct HarmonicSet {
  // h stores harmonics in thousandths, so 1.5 is stored as 1500; this lets a harmonic up to 32.767
  // fit the part's int16 storage.
  int count = 0;
  int32_t h[16] = {};
  double a[16] = {};
};
// Shared by three functions: SoundSynthesizerDialog loads it from the part, HarmonicsDialog edits
// it, and StoreHarmonics writes it back to the part after OK.
HarmonicSet g_working;

void DrawWaveName(WINDOW win, const Part& p, int x, int y) {
  // An out-of-range choice is shown as the square wave, the same mode SynthesizeSamples falls back
  // to.
  const int mode = p.choice >= 0 && p.choice <= 3 ? p.choice : 0;
  ModuleDrawText(win, x, y + 46, TextAlign::Centre, kWaveNames[mode]);
}

// Button 6 is enabled only while the wave type list holds 3, Harmonic Mode.
void EnableHarmonics(WINDOW dlg, const ModuleWorking& w, int) {
  if (WINDOW b = xvt_win_get_ctl(dlg, 6)) xvt_vobj_set_enabled(b, static_cast<int>(w.v[0]) == 3);
}

// Runs after OK. choice2 gets the count and the first count entries of shorts and doubles get the
// table; the rest are zeroed so no earlier harmonics stay behind.
void StoreHarmonics(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  p->choice2 = g_working.count;
  for (int k = 0; k < 16; ++k) {
    const bool used = k < g_working.count;
    p->shorts[k] = static_cast<int16_t>(used ? g_working.h[k] : 0);
    p->doubles[k] = used ? g_working.a[k] : 0.0;
  }
}

// Index 0 strobes, and 1 to 3 are pitch, amplitude and duration. SoundSynthesizerToneFunction
// clamps these three to the ranges in their labels.
constexpr ModulePin kPins[] = {
    {-95, -24, true, PinLook::Oval, "Play Now", LabelAt::RightOfPin, 2},
    {-95, -8, true, PinLook::Oval, "Pitch (10 - 22K Hz)", LabelAt::RightOfPin, 2},
    {-95, 8, true, PinLook::Oval, "Amplitude (0.0 - 10.0)", LabelAt::RightOfPin, 2},
    {-95, 24, true, PinLook::Oval, "Duration (0.01 - 20.0 Sec.)", LabelAt::RightOfPin, 2},
};
constexpr ModuleText kTexts[] = {{-60, -36, TextAlign::Left, "Sound Synthesizer"}};
// These fields hold the wave type, attack, sustain and decay, which SoundSynthesizerPropagate
// reads as choice, setting, setting2 and multiplier.
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, "SYNTHSOUND_TYPE", 0},
                                   {{ModuleField::Setting}, "SYNTHSOUND_ATTACK", 10},
                                   {{ModuleField::Setting2}, "SYNTHSOUND_SUSTAIN", 20},
                                   {{ModuleField::Multiplier}, "SYNTHSOUND_DECAY", 70}};
constexpr ModuleControl kControls[] = {{ModuleCtl::List, 5, 0, kWaveNames, 4},
                                       {ModuleCtl::EditInt, 11, 1},
                                       {ModuleCtl::EditInt, 13, 2},
                                       {ModuleCtl::EditInt, 15, 3}};

const ModuleRow kRow{
    .type = SYNTHSOUND_TYPE,
    .name = "Sound Synthesizer ",
    .pins = kPins,
    .pinCount = 4,
    .body = {-55, -90, 55, 90},
    .marginTop = 1, .marginBottom = 1, .marginLeft = 11, .marginRight = 1,
    .texts = kTexts,
    .textCount = 1,
    .fill = FillFrom::ValueOfPin,
    .fillPin = 0,
    .params = kParams,
    .paramCount = 4,
    .dialog = {.resource = 9743,
               .controls = kControls,
               .controlCount = 4,
               .deleteAlways = true,
               .erase = false,
               .redraw = false,
               .refresh = EnableHarmonics,
               .afterOk = StoreHarmonics},
    .alwaysPlace = true,
    .drawExtra = DrawWaveName,
    .fillOf = CommStrobeLogicFill,
};

// Entry 0 is a prompt, so list index k stands for kPresets[k - 1].
void ShowPresetList(WINDOW dlg) {
  WINDOW list = xvt_win_get_ctl(dlg, 11);
  if (!list) return;
  xvt_list_clear(list);
  xvt_list_add(list, -1, "Select preset harmonics");
  for (const Preset& p : kPresets) xvt_list_add(list, -1, p.name);
  xvt_list_set_sel(list, 0, true);
}

struct TableRecord {
  HarmonicSet set;
  int result = 2;
};

// Works on a private copy of the harmonic set, which is copied out only through result 1. That
// needs OK with a table that parses.
int32_t HarmonicsHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<TableRecord*>(xvt_vobj_get_data(dlg));
  if (!r) return 0;
  TXEDIT tx = xvt_win_get_tx(dlg, 31);
  int end = 0;
  switch (ev->type) {
    case E_CREATE:
      HarmonicsShowTable(tx, r->set.count, r->set.h, r->set.a);
      ShowPresetList(dlg);
      break;
    case E_CLOSE: end = 2; break;
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case 11: {
          const int k = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, 11));
          // The prompt at index 0 and anything past the 20 presets are ignored.
          if (k < 1 || k > 20) break;
          const Preset& p = kPresets[k - 1];
          r->set = HarmonicSet{};
          r->set.count = p.count;
          for (int j = 0; j < p.count; ++j) {
            // Preset harmonics are turned into thousandths, so 3 becomes 3000.
            r->set.h[j] = static_cast<int32_t>(p.h[j] * 1000.0);
            r->set.a[j] = p.a[j];
          }
          HarmonicsShowTable(tx, r->set.count, r->set.h, r->set.a);
          break;
        }
        case 20:
          r->set = HarmonicSet{};
          HarmonicsShowTable(tx, 0, r->set.h, r->set.a);
          break;
        case 1:
          // A table that fails to parse keeps the dialog open; HarmonicsReadTable has already
          // shown the note.
          if (HarmonicsReadTable(tx, &r->set.count, r->set.h, r->set.a)) end = 1;
          break;
        case 2: end = 2; break;
        default: break;
      }
      break;
    default: break;
  }
  if (end) {
    r->result = end;
    xvt_vobj_destroy(dlg);
  }
  return 0;
}

void SynthButton(WINDOW, int id) {
  // Opens the table on the harmonics being edited. Changes made there reach the part only if the
  // settings dialog then ends with OK, which runs StoreHarmonics.
  if (id == 6) HarmonicsDialog(true);
}

}  // namespace

// Always writes 16 lines, with blank lines past count. Each used line shows the harmonic and the
// amplitude with three decimals, separated by a tab, so 1500 is shown as 1.500.
void HarmonicsShowTable(TXEDIT tx, int count, const int32_t* h, const double* a) {
  std::string text;
  for (int k = 0; k < 16; ++k) {
    if (k < count) {
      char line[64];
      std::snprintf(line, sizeof line, "%.3f\t%.3f", h[k] / 1000.0, a[k]);
      text += line;
    }
    if (k < 15) text += '\n';
  }
  xvt_tx_set_text(tx, text.c_str());
}

// Reads up to 16 lines, and the first line that yields no number ends the table, so count is the
// number of lines before it. The outputs are written only when every line read is valid.
bool HarmonicsReadTable(TXEDIT tx, int* count, int32_t* h, double* a) {
  const std::string text = xvt_tx_get_text(tx);
  std::istringstream in(text);
  std::string line;
  int k = 0;
  int32_t hh[16] = {};
  double aa[16] = {};
  for (; k < 16 && std::getline(in, line); ++k) {
    double x = 0.0, y = 0.0;
    // The space in the format also matches the tab that HarmonicsShowTable writes.
    const int n = std::sscanf(line.c_str(), "%lf %lf", &x, &y);
    if (n <= 0) break;
    const char* missing = nullptr;
    if (n == 1) missing = "Amplitude value is missing on line %d.";
    else if (!(x >= 0.0 && x <= 32.767)) missing = "Harmonic value must lie from 0 to 32.767 on line %d.";
    if (missing) {
      xvt_dm_post_note(missing, k + 1);
      // Selects the rejected line so the user sees which one to change.
      xvt_tx_set_sel(tx, k, 0, k, 1 << 20);
      return false;
    }
    hh[k] = static_cast<int32_t>(x * 1000.0);
    aa[k] = y;
  }
  *count = k;
  // All 16 slots are copied, so entries past count come out as 0.
  std::copy(std::begin(hh), std::end(hh), h);
  std::copy(std::begin(aa), std::end(aa), a);
  return true;
}

// With edit false the table starts empty instead of from the working set. g_working changes only
// on OK.
bool HarmonicsDialog(bool edit) {
  TableRecord r;
  if (edit) r.set = g_working;
  xvt_win_create_res(4558, xvt_app_task_window(), EM_ALL, HarmonicsHandler, &r);
  if (r.result != 1) return false;
  g_working = r.set;
  return true;
}

// Builds n = kRate × duration samples, so 0.5 seconds gives 22050. Attack, sustain and decay are
// shares of their sum: 10, 20 and 70 of 44100 samples give 4410 rising, 8820 held and 30870
// falling.
std::vector<int16_t> SynthesizeSamples(double f, int level, double duration, int mode, int attack, int sustain,
                                       int decay, int count, const int16_t* H, const double* W) {
  const int n = static_cast<int>(kRate * duration);
  std::vector<int16_t> out(n > 0 ? static_cast<size_t>(n) : 0);
  if (n <= 0) return out;
  const double total = static_cast<double>(attack) + sustain + decay;
  // A share of 0, or a zero total that makes the quotient non-finite, still gets one sample. This
  // keeps the 1/la and 1/ld steps below from dividing by zero.
  auto length = [&](int part) {
    const double q = static_cast<double>(n) * part / total;
    const int v = std::isfinite(q) ? static_cast<int>(q) : 0;
    return v < 1 ? 1 : v;
  };
  const int la = length(attack), ls = length(sustain);
  // Decay takes whatever samples are left, at least one.
  int ld = n - la - ls;
  if (ld < 1) ld = 1;
  const double A = level;
  double e = 0.0;
  // Square and sawtooth keep a level and a counter through the period.
  const int period = static_cast<int>(kRate / f), half = period / 2;
  // Saw step per sample: with A = 32000 at 440 Hz, 2 × 440 × 32000 / 44100 truncates to 638. The
  // ramp therefore climbs about 2A over one period.
  const int step = static_cast<int>(2.0 * f * A / kRate);
  double squareLevel = A, sawLevel = -A;
  int counter = 0;
  double wsum = 0.0;
  // Harmonic weights are divided by their sum, so the summed amplitudes equal A; a zero sum gives
  // silence.
  for (int j = 0; j < count; ++j) wsum += W[j];
  for (int k = 0; k < n; ++k) {
    double x = 0.0;
    switch (mode) {
      case 1:
        x = sawLevel;
        ++counter;
        sawLevel += step;
        // Once the counter passes the period, the ramp restarts at -A.
        if (counter > period) {
          sawLevel = -A;
          counter = 0;
        }
        break;
      case 2: x = A * std::sin(k * 2.0 * std::numbers::pi * f / kRate); break;
      case 3:
        for (int j = 0; j < count && wsum != 0.0; ++j)
          x += std::sin(k * 2.0 * std::numbers::pi * (f / kRate) * H[j] / 1000.0) * (A * W[j] / wsum);
        break;
      default:
        x = squareLevel;
        ++counter;
        if (counter > period) {
          squareLevel = A;
          counter = 0;
        } else if (counter == half) {
          squareLevel = -A;
        }
        break;
    }
    // The envelope e scales each sample, and the product is truncated to int32 with its low 16
    // bits kept.
    out[static_cast<size_t>(k)] = static_cast<int16_t>(static_cast<int32_t>(x * e) & 0xFFFF);
    // e climbs by 1/la over the attack, holds through the sustain and falls by 1/ld after it.
    if (k < la) e += 1.0 / la;
    else if (k > la + ls) e -= 1.0 / ld;
  }
  return out;
}

void SynthesizeTone(double pitch, int level, double duration, int mode, int attack, int sustain, int decay,
                    int count, const int16_t* harmonics, const double* amplitudes) {
  const std::vector<int16_t> samples =
      SynthesizeSamples(pitch, level, duration, mode, attack, sustain, decay, count, harmonics, amplitudes);
  // The image holds two bytes per mono sample at kRate.
  std::vector<uint8_t> image = WaveImageNew(1, kRate, 16, samples.size() * 2);
  if (image.empty()) return;
  uint32_t o = WAVE_HEADER_SIZE;
  for (int16_t s : samples) o = WavePutU16(image.data(), o, s);
  SoundPlayImage(image.data(), image.size(), true);
}

// values holds pitch, amplitude and duration. A NaN in any of them skips the tone, and the rest
// are clamped before use.
int SoundSynthesizerToneFunction(void* context, double* values) {
  const auto* c = static_cast<const ToneContext*>(context);
  double pitch = values[0], amplitude = values[1], duration = values[2];
  if (std::isnan(pitch) || std::isnan(amplitude) || std::isnan(duration)) return 0;
  pitch = std::clamp(pitch, 10.0, 22000.0);
  amplitude = std::clamp(amplitude, 0.0, 10.0);
  duration = std::clamp(duration, 0.01, 20.0);
  // Amplitude 10 gives level 32000, which is within int16 range.
  const int level = static_cast<int>(3200 * amplitude);
  // count is clamped to the 16 table slots.
  SynthesizeTone(pitch, level, duration, c->mode, c->attack, c->sustain, c->decay, std::clamp(c->count, 0, 16),
                 c->harmonics, c->amplitudes);
  return 0;
}

// Loads the part's harmonics into g_working before the dialog opens, so Edit Harmonics starts from
// them; with no part, it starts empty.
int SoundSynthesizerDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  g_working = HarmonicSet{};
  if (p) {
    g_working.count = std::clamp(p->choice2, 0, 16);
    for (int k = 0; k < 16; ++k) {
      g_working.h[k] = p->shorts[k];
      g_working.a[k] = p->doubles[k];
    }
  }
  CommDialogState& d = CommDialog();
  d = CommDialogState{};
  d.button = SynthButton;
  return ModuleDialog(win, kRow, i, CommDialogHandler);
}

void SoundSynthesizerPropagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  // A part with more than four terminals is left alone, which keeps the pin index inside args.
  if (p.terminalCount > 4) return;
  double args[4] = {};
  bool wasHigh = false, isHigh = false;
  for (int pin = 0; pin < p.terminalCount; ++pin) {
    double v = 0.0;
    // The first unreadable input ends the call.
    if (!ReadInputValue(parts, i, pin, &v)) return;
    if (pin == 0) {
      // wasHigh tests the stored strobe against 2.0 and isHigh tests the new value; the new strobe
      // value is stored at once.
      wasHigh = p.term[0].value > 2.0;
      p.term[0].value = v;
      isHigh = v > 2.0;
    }
    args[pin] = v;
  }
  // Once the part has a value, nothing happens unless the strobe crossed 2.0.
  if (isHigh == wasHigh && p.hasValue) return;
  p.hasValue = 1;
  // A tone starts when the stored strobe was not high and the new one is non-zero.
  if (!wasHigh && args[0] != 0.0) {
    // Non-finite settings and magnitudes of 2e9 or more become 0.
    auto toInt = [](double v) { return std::isfinite(v) && std::fabs(v) < 2e9 ? static_cast<int32_t>(v) : 0; };
    ToneContext c{p.choice, toInt(p.setting), toInt(p.setting2), toInt(p.multiplier), p.choice2, p.shorts, p.doubles};
    // Pitch, amplitude and duration are handed to ArrayApplyFunction along with the tone function
    // and its context.
    double values[ARRAY_APPLY_MAX_VALUES] = {args[1], args[2], args[3]};
    ArrayApplyFunction(values, 3, 0, parts, i, &c, SoundSynthesizerToneFunction, 0);
  }
  if (win) PartInvalidate(win, p);
}

VX_COMM_SLOTS(SoundSynthesizer, kRow, nullptr)
