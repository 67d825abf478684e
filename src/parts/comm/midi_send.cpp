// MIDI Send: edges on the trigger input send program changes and notes
// (one per element of array inputs, so an array of notes plays a chord).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "arrays/elementwise.h"
#include "core/propagate.h"
#include "parts/comm/comm_common.h"
#include "parts/comm/comm_parts.h"
#include "parts/comm/midi_ports.h"
#include "parts/logic/part_common.h"
#include "toolkit/xvt_res.h"

// Control ids: list 11 is the trigger type (param 0), list 15 the program (param 1), edit 17 the
// port (param 2) and edit 13 the channel (param 3).
XVT_RES_WINDOW(9943, "MIDI Send Settings", Text(1011, "Trigger Type:"), ListButton(11).W(120), Text(1017, "Port:"),
               Edit(17).W(60), Text(1013, "Channel:"), Edit(13).W(60), Text(1015, "Program:"),
               ListButton(15).W(220), DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

namespace {

// Indexed by p.choice. Strobe (0) sends only on a rising edge with nonzero velocity. Gate (1)
// sends on both edges: note on when rising, note off when falling.
constexpr const char* kTriggers[] = {"Strobe", "Gate"};

struct NoteContext {
  // These values go to MidiSendNoteFunction. on is 1 for a note on and 0 for a note off.
  int32_t on, program, channel, port;
};

void DrawMidiExtra(WINDOW win, const Part& p, int x, int y) {
  // The trigger input's label follows the trigger type.
  const RCT& r = p.pinRect[0];
  ModuleDrawText(win, r.right + 2, r.bottom, TextAlign::Left, p.choice ? "Gate" : "Strobe");
  char name[64];
  // On channel 9 the label names the drum of the Note input; on any other channel it names the
  // program in choice2, clamped to 0..127.
  if (p.shorts[1] != 9) {
    std::snprintf(name, sizeof name, "%s", MidiProgramNames[std::clamp(p.choice2, 0, 127)]);
  } else {
    const double v = p.term[1].value;
    // Non-finite or huge values count as note 0, to keep the int conversion in range. For example,
    // 38.7 becomes 38, which shows "38 Snare Drum 1"; 90 shows "Percussion 90".
    const int note = std::isfinite(v) && std::fabs(v) < 1e6 ? static_cast<int>(v) : 0;
    if (note - 35 >= 0 && note - 35 < 47) std::snprintf(name, sizeof name, "%s", MidiDrumNames[note - 35]);
    else std::snprintf(name, sizeof name, "Percussion %d", note);
  }
  ModuleDrawText(win, x - 70, y + 49, TextAlign::Left, name);
}

// Applied to the dialog's working values. The program is held to 0..127, and the port and channel
// to 0..15.
void FixMidi(ModuleWorking& w) {
  w.v[1] = std::clamp(w.v[1], 0.0, 127.0);
  w.v[2] = std::clamp(w.v[2], 0.0, 15.0);
  w.v[3] = std::clamp(w.v[3], 0.0, 15.0);
}

// Pin 0 is the trigger input. Its label is drawn by DrawMidiExtra because it changes with the
// trigger type.
constexpr ModulePin kPins[] = {
    {-85, -24, true, PinLook::Oval},
    {-85, -8, true, PinLook::Oval, "Note (0 - 127)", LabelAt::RightOfPin, 2},
    {-85, 8, true, PinLook::Oval, "Velocity (0 - 127)", LabelAt::RightOfPin, 2},
};
// The title row shows the port number and the lower row shows the channel.
constexpr ModuleText kTexts[] = {{-50, -38, TextAlign::Left, "MIDI Send     %d", {ModuleField::Shorts, 0}},
                                 {-40, 32, TextAlign::Left, "Channel %d", {ModuleField::Shorts, 1}}};
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, "MIDISEND_TRIGGER", 0},
                                   {{ModuleField::Choice2}, "MIDISEND_PROGRAM", 0},
                                   {{ModuleField::Shorts, 0}, "MIDISEND_PORT", 0},
                                   {{ModuleField::Shorts, 1}, "MIDISEND_CHANNEL", 0}};
constexpr ModuleControl kControls[] = {{ModuleCtl::List, 11, 0, kTriggers, 2},
                                       {ModuleCtl::List, 15, 1, MidiProgramNames, 128},
                                       {ModuleCtl::EditInt, 17, 2},
                                       {ModuleCtl::EditInt, 13, 3}};

const ModuleRow kRow{
    .type = MIDISEND_TYPE,
    .name = "MIDI Send ",
    .pins = kPins,
    .pinCount = 3,
    .body = {-55, -80, 55, 80},
    .marginTop = 1, .marginBottom = 1, .marginLeft = 11, .marginRight = 1,
    .texts = kTexts,
    .textCount = 2,
    .fill = FillFrom::ValueOfPin,
    .fillPin = 0,
    .params = kParams,
    .paramCount = 4,
    .dialog = {.resource = 9943,
               .controls = kControls,
               .controlCount = 4,
               .deleteAlways = true,
               .erase = false,
               .redraw = false,
               .fix = FixMidi},
    .alwaysPlace = true,
    .drawExtra = DrawMidiExtra,
    .fillOf = CommStrobeLogicFill,
};

}  // namespace

// Called with note and velocity values. NaN passes the clamp unchanged and becomes byte 0; other
// values are clamped to 0..127 and truncated, so 60.9 sends note 60. Returns MidiSendNote's 0 or
// 1.
int MidiSendNoteFunction(void* context, double* values) {
  const auto* c = static_cast<const NoteContext*>(context);
  const double note = std::isnan(values[0]) ? values[0] : std::clamp(values[0], 0.0, 127.0);
  const double velocity = std::isnan(values[1]) ? values[1] : std::clamp(values[1], 0.0, 127.0);
  const auto toByte = [](double v) { return static_cast<uint8_t>(std::isnan(v) ? 0 : static_cast<int>(v)); };
  return MidiSendNote(toByte(note), toByte(velocity), std::clamp(c->channel, 0, 15), static_cast<short>(c->on),
                      std::clamp(c->program, 0, 127), std::clamp(c->port, 0, 15));
}

int MidiSendDialog(WINDOW win, int i) { return ModuleDialog(win, kRow, i, ModuleDialogHandler); }

void MidiSendPropagate(WINDOW win, Part* parts, int count, int i) {
  (void)count;
  Part& p = parts[i];
  // A part with more than four terminals is left unchanged.
  if (p.terminalCount > 4) return;
  double args[3] = {};
  bool wasHigh = false, isHigh = false;
  for (int pin = 0; pin < p.terminalCount && pin < 3; ++pin) {
    double v = 0.0;
    // Stops at the first input without a value, before any note is sent.
    if (!ReadInputValue(parts, i, pin, &v)) return;
    if (pin == 0) {
      wasHigh = p.term[0].value > 2.0;
      p.term[0].value = v;
      isHigh = v > 2.0;
    } else {
      args[pin] = v;
      p.term[pin].value = v;  // the drum name follows the Note input
    }
  }
  p.hasValue = 1;
  // Without an edge nothing is sent. On channel 9 the part is still redrawn, because the drum name
  // follows the Note input.
  if (isHigh == wasHigh) {
    if (win && p.shorts[1] == 9) PartInvalidate(win, p);
    return;
  }
  // In Gate mode both edges send, whatever the velocity. In Strobe mode a falling edge, or a rise
  // with velocity 0, sends nothing.
  const bool send = p.choice ? true : (isHigh && args[2] != 0.0);
  if (send) {
    NoteContext c{isHigh ? 1 : 0, p.choice2, p.shorts[1], p.shorts[0]};
    double values[ARRAY_APPLY_MAX_VALUES] = {args[1], args[2]};
    // Note and velocity go in as the two values, with c as the context. For array inputs,
    // MidiSendNoteFunction is applied once per element.
    ArrayApplyFunction(values, 2, 0, parts, i, &c, MidiSendNoteFunction, 0);
  }
  if (win) PartInvalidate(win, p);
}

VX_COMM_SLOTS(MidiSend, kRow, nullptr)
