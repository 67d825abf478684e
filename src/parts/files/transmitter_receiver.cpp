// Transmitter and Receiver: values sent without wires through 32
// process-wide channels. A Transmitter writes its channel whenever it is
// propagated; a Receiver takes the channel at each clock tick, so values
// cross windows and integrated circuits.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/family_hooks.h"
#include "core/part_window.h"
#include "core/workspace.h"
#include "core/propagate.h"
#include "parts/arraymath/module_frame.h"
#include "parts/files/file_op_frame.h"
#include "parts/files/files_parts.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/value_colors.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(1923, "Transmitter Settings", Text(4, "Channel:"), ListButton(5).W(60), Text(10, "Name:"),
               Edit(11).W(200), DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));
XVT_RES_WINDOW(1663, "Receiver Settings", Text(4, "Channel:"), ListButton(5).W(60), DefButton(1, "OK"),
               Button(2, "Cancel"), Button(3, "Delete"));

// This table is shared by every Transmitter and Receiver in the process. The code reads state 1 as
// transmitting, 2 as disabled and 3 as reset.
TransmitterChannel TransmitterChannels[TRANSMITTER_CHANNELS];

// Every channel returns to state 3 with value 0, and names are kept unless clearNames is nonzero.
// Receivers on a reset channel then drop their value in ReceiverTickPropagate.
void ResetTransmitterChannels(short clearNames) {
  for (TransmitterChannel& c : TransmitterChannels) {
    c.value = 0.0;
    c.state = 3;
    if (clearNames) c.name[0] = 0;
  }
}

namespace {

constexpr const char* kChannels[] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                                     "11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "21",
                                     "22", "23", "24", "25", "26", "27", "28", "29", "30", "31"};
// The single parameter, the part's setting, holds the channel number.
constexpr ModuleParam kParams[] = {{{ModuleField::Setting}, nullptr, 0}};
constexpr ModuleControl kTransmitterControls[] = {{ModuleCtl::List, 5, 0, kChannels, 32},
                                                  {ModuleCtl::EditText, 11, 1}};
constexpr ModuleControl kReceiverControls[] = {{ModuleCtl::List, 5, 0, kChannels, 32}};

// A setting strictly between -1 and 32 truncates to 0..31, so 31.9 gives 31 and -0.5 gives 0.
// Anything else means no channel (-1).
int ChannelOf(const Part& p) { return p.setting > -1.0 && p.setting < 32.0 ? static_cast<int>(p.setting) : -1; }

// The channels last accepted in each type's dialog: a new part's channel.
int g_lastTransmitterChannel = 0, g_lastReceiverChannel = 0;

// The channel proposed for a new part: the lowest one the other type uses
// and this type does not, else the lowest this type does not use, else 0.
int PickChannel(WINDOW win, bool transmitter) {
  // Suppose Transmitters sit on channels 0 and 1 and a Receiver on 1. A new Receiver gets 0, which
  // only a Transmitter uses. A new Transmitter finds no channel used only by Receivers, so it gets
  // 2, the lowest one it does not use.
  bool mine[TRANSMITTER_CHANNELS] = {}, other[TRANSMITTER_CHANNELS] = {};
  if (const Workspace* ws = PartWorkspaceOf(win)) {
    for (int i = 0; i < ws->partCount; ++i) {
      const Part& p = ws->parts[i];
      if (p.type != TRANSMITTER_TYPE && p.type != RECEIVER_TYPE) continue;
      const int c = ChannelOf(p);
      if (c < 0) continue;
      ((p.type == TRANSMITTER_TYPE) == transmitter ? mine : other)[c] = true;
    }
  }
  for (int c = 0; c < TRANSMITTER_CHANNELS; ++c)
    if (other[c] && !mine[c]) return c;
  for (int c = 0; c < TRANSMITTER_CHANNELS; ++c)
    if (!mine[c]) return c;
  return 0;
}

void StartTransmitterDialog(WINDOW win, int i, ModuleWorking& w) {
  // Only a new part (i < 0) gets a proposed channel; an existing part keeps its own.
  if (i < 0) w.v[0] = PickChannel(win, true);
}
void StartReceiverDialog(WINDOW win, int i, ModuleWorking& w) {
  if (i < 0) w.v[0] = PickChannel(win, false);
}
// The accepted channel is stored here, and TransmitterCreated or ReceiverCreated copies it into
// the new part's setting.
void TransmitterAccepted(const ModuleWorking& w) { g_lastTransmitterChannel = static_cast<int>(w.v[0]); }
void ReceiverAccepted(const ModuleWorking& w) { g_lastReceiverChannel = static_cast<int>(w.v[0]); }
void TransmitterCreated(Part& p) { p.setting = g_lastTransmitterChannel; }
void ReceiverCreated(Part& p) { p.setting = g_lastReceiverChannel; }

// The Receiver's channel list names each channel as its Transmitter does.
void RefreshReceiverList(WINDOW dlg, const ModuleWorking& w, int id) {
  // Acts only for id 0. Each refill lists all 32 channels with the names currently transmitted on
  // them, then reselects the working channel.
  if (id != 0) return;
  const WINDOW list = xvt_win_get_ctl(dlg, 5);
  if (!list) return;
  xvt_list_clear(list);
  for (int c = 0; c < TRANSMITTER_CHANNELS; ++c) {
    char entry[40];
    std::snprintf(entry, sizeof entry, "%d - %s", c, TransmitterChannels[c].name);
    xvt_list_add(list, -1, entry);
  }
  const int c = static_cast<int>(w.v[0]);
  if (c >= 0 && c < TRANSMITTER_CHANNELS) xvt_list_set_sel(list, c, true);
}

// Enabled: the value's colour, else light grey.
COLOR TransmitterFill(const Part& p, int) {
  if (p.shorted) return ShortCircuitColor;
  return p.term[1].value > 2.0 ? ValueToColor(p.term[0].value) : static_cast<COLOR>(0x00EEEEEE);
}
// By the channel: transmitting, the value's colour; disabled, light grey;
// reset (or no channel), unused.
COLOR ReceiverFill(const Part& p, int) {
  if (p.shorted) return ShortCircuitColor;
  const int c = ChannelOf(p);
  if (c < 0) return UnusedPartColor;
  switch (TransmitterChannels[c].state) {
    // The colour follows held[0] from the last tick, not the channel's current value.
    case 1: return ValueToColor(p.held[0]);
    case 2: return static_cast<COLOR>(0x00EEEEEE);
    default: return UnusedPartColor;
  }
}

void DrawTransmitter(WINDOW win, const Part& p, int x, int y) {
  char text[32];
  PartFormat(text, sizeof text, "Ch %d", static_cast<int>(p.setting));
  ModuleDrawText(win, x + 58, y + 9, TextAlign::Right, text);
  // At most the 29 characters a channel name holds.
  const char* shown = p.text2[0] ? p.text2 : "Value";
  // strnlen stops at 29 characters, so a long or unterminated text2 still draws at most 29.
  const std::string name(shown, strnlen(shown, 29));
  DrawTextCut(win, x - 38, y - 2, name.c_str(), 96);
}

void DrawReceiver(WINDOW win, const Part& p, int x, int y) {
  char text[32];
  PartFormat(text, sizeof text, "Ch %d", static_cast<int>(p.setting));
  ModuleDrawText(win, x - 43, y + 9, TextAlign::Left, text);
  const int c = ChannelOf(p);
  const char* name = c >= 0 && TransmitterChannels[c].name[0] ? TransmitterChannels[c].name : "Value";
  ModuleDrawText(win, x + 48, y - 2, TextAlign::Right, name);
}

constexpr ModulePin kTransmitterPins[] = {{-45, -8, true, PinLook::Oval}, {-45, 8, true, PinLook::Oval}};
constexpr ModuleText kTransmitterTexts[] = {{-35, -21, TextAlign::Left, "Transmitter"},
                                            {-38, 9, TextAlign::Left, "Enable"}};
constexpr ModulePin kReceiverPins[] = {{55, -8, false, PinLook::Oval}, {55, 8, false, PinLook::Oval}};
constexpr ModuleText kReceiverTexts[] = {{-33, -21, TextAlign::Left, "Receiver"},
                                         {48, 9, TextAlign::Right, "Ready"}};

const ModuleRow kTransmitterRow{
    .type = TRANSMITTER_TYPE, .name = "Transmitter", .pins = kTransmitterPins, .pinCount = 2, .inputCount = 2,
    .body = {-38, -40, 20, 60}, .marginTop = 1, .marginBottom = 1, .marginLeft = 11, .marginRight = 1,
    .texts = kTransmitterTexts, .textCount = 2, .fill = FillFrom::ValueOfPin, .fillPin = 0,
    .params = kParams, .paramCount = 1,
    .dialog = {.resource = 1923, .controls = kTransmitterControls, .controlCount = 2, .writeSettings = false,
               .start = StartTransmitterDialog, .accepted = TransmitterAccepted},
    .placeCursor = CURSOR_PLACE, .drawExtra = DrawTransmitter, .corner = 10, .fillOf = TransmitterFill,
    .created = TransmitterCreated, .dialogCreates = true,
};
const ModuleRow kReceiverRow{
    .type = RECEIVER_TYPE, .name = "Receiver", .pins = kReceiverPins, .pinCount = 2,
    .body = {-38, -45, 20, 50}, .marginTop = 1, .marginBottom = 1, .marginLeft = 1, .marginRight = 11,
    .texts = kReceiverTexts, .textCount = 2, .fill = FillFrom::ValueOfPin, .fillPin = 0,
    .params = kParams, .paramCount = 1,
    .dialog = {.resource = 1663, .controls = kReceiverControls, .controlCount = 1, .writeSettings = false,
               .refresh = RefreshReceiverList, .start = StartReceiverDialog, .accepted = ReceiverAccepted},
    .placeCursor = CURSOR_PLACE, .drawExtra = DrawReceiver, .corner = 10, .fillOf = ReceiverFill,
    .created = ReceiverCreated, .dialogCreates = true,
};

}  // namespace

VX_MODULE_SLOTS(Transmitter, kTransmitterRow)
VX_MODULE_SLOTS(ReceiverFrame, kReceiverRow)

void TransmitterPropagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  // Both pins must be driven. An undriven pin returns without touching the channel, and a driver
  // without a value counts as 0.
  for (int k = 0; k < 2; ++k) {
    if (!p.term[k].driven) return;
    const Part& d = parts[p.term[k].driverPart];
    p.term[k].value = d.hasValue ? d.term[p.term[k].driverPin].value : 0.0;
  }
  const int c = ChannelOf(p);
  if (c < 0) return;
  TransmitterChannel& ch = TransmitterChannels[c];
  // next starts zeroed, so after copying at most sizeof name - 1 characters the name is still
  // terminated.
  TransmitterChannel next{};
  if (p.term[1].value > 2.0) {
    next.state = 1;
    next.value = p.term[0].value;
    // The channel's name field holds the first 29 characters.
    std::memcpy(next.name, p.text2, strnlen(p.text2, sizeof next.name - 1));
  } else {
    next.state = 2;
    next.value = 123443.0;
  }
  const uint32_t hash = ValueHash(next.value);
  // Returns early when the channel already holds this state, value and name, the hash is unchanged
  // and the part has a value. Otherwise the channel is overwritten, so the Transmitter propagated
  // last on a channel wins.
  if (next.value == ch.value && next.state == ch.state && hash == p.term[0].hash &&
      std::strcmp(next.name, ch.name) == 0 && p.hasValue)
    return;
  p.hasValue = 1;
  p.term[0].hash = hash;
  PartInvalidate(win, p);
  ch = next;
}

void ReceiverFramePropagate(WINDOW, Part*, int, int) {}

void ReceiverTick(WINDOW, Workspace*, Part* parts, int, int i, double) {
  Part& p = parts[i];
  const int c = ChannelOf(p);
  if (c < 0) return;
  const TransmitterChannel& ch = TransmitterChannels[c];
  // While the channel transmits, held[1] is 5.0, which drives Ready high. Disabled and reset
  // channels clear both held values, and any other state leaves them as they are.
  if (ch.state == 1) {
    p.held[0] = ch.value;
    p.held[1] = 5.0;
  } else if (ch.state == 2 || ch.state == 3) {
    p.held[0] = p.held[1] = 0.0;
  }
}

void ReceiverTickPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  const int c = ChannelOf(p);
  if (c < 0) return;
  // A reset channel withdraws the Receiver's value instead of putting out zeros.
  if (TransmitterChannels[c].state == 3) {
    p.hasValue = 0;
    return;
  }
  const uint32_t hash = ValueHash(p.held[0]);
  // Settles only when something changed, so an unchanged channel costs no propagation on each
  // tick.
  if (p.term[0].value == p.held[0] && p.term[1].value == p.held[1] && hash == p.term[0].hash && p.hasValue) return;
  p.term[0].hash = hash;
  p.term[0].value = p.held[0];
  p.term[1].value = p.held[1];
  p.hasValue = 1;
  SettleAfterChange(win, parts, count, i);
}

int ReceiverDialog(WINDOW win, int i) { return ReceiverFrameDialog(win, i); }

const PartClass& ReceiverClass() {
  static const PartClass c = [] {
    PartClass r = ReceiverFrameClass();
    r.Tick = ReceiverTick;
    // Values are taken from the channel in Tick and pushed to the pins in TickPropagate.
    r.TimeDriven = 1;
    r.TickPropagate = ReceiverTickPropagate;
    r.tickPropagateEval = TickPropagateEval::TickPropagate;
    return r;
  }();
  return c;
}
