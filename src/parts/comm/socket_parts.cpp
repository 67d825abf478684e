// Socket Connect opens a TCP connection while its Connect input is high and
// hands it on as a handle; Socket Client sends one command line on each
// rising Strobe and turns the answer into a number, a text or numbers.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "arrays/arraylist.h"
#include "core/part_window.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "numeric/device_arrays.h"
#include "parts/comm/comm_common.h"
#include "parts/comm/comm_parts.h"
#include "support/net_client.h"
#include "support/settings.h"
#include "toolkit/xvt_res.h"

// Edit 11 is the port (param 0, p.choice), and edit 21 is the host kept in the part's name.
XVT_RES_WINDOW(2303, "Socket Connect Settings", Text(1011, "Socket:"), Edit(11).W(90), Text(1021, "URL:"),
               Edit(21).W(280), DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));
// Edit 31 is the command kept in the part's name, and list 41 is the output mode (param 0,
// p.choice).
XVT_RES_WINDOW(2343, "Socket Client Settings", Text(1031, "Command:"), Edit(31).W(280), Text(1041, "Output Mode:"),
               ListButton(41).W(160), DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

namespace {

// The level written to Error, Connected and Done.
constexpr double kHigh = 5.0;

// ---- Socket Connect ---------------------------------------------------------

// The title leaves no room for the port beside it: the port ends the host's
// row, and the host is cut short of it.
void DrawConnectHost(WINDOW win, const Part& p, int x, int y) {
  char port[16];
  std::snprintf(port, sizeof port, "%d", p.choice);
  const int width = xvt_dwin_get_text_width(win, port, -1);
  ModuleDrawText(win, x + 67, y + 29, TextAlign::Right, port);
  // For example, a port text 28 wide leaves the host 131 - 28 - 6 = 97, with 6 as the gap between
  // them.
  CommDrawCut(win, x - 67, y + 29, p.name, 131 - width - 6);
}

// Pin 3 at the top carries the socket handle to Socket Client parts; it is 0 while nothing is
// connected.
constexpr ModulePin kConnectPins[] = {
    {-75, 0, true, PinLook::Oval, "Connect", LabelAt::BodyLeft, 2},
    {75, -8, false, PinLook::Oval, "Error", LabelAt::BodyRight, 2},
    {75, 8, false, PinLook::Oval, "Connected", LabelAt::BodyRight, 2},
    {0, -40, false, PinLook::Oval},
};
constexpr ModuleText kConnectTexts[] = {{-65, -20, TextAlign::Left, "Socket Connect"}};
// A new part's port defaults to 123 unless the settings hold another.
constexpr ModuleParam kConnectParams[] = {{{ModuleField::Choice}, "SOCKETCONNECT_SOCKET", 123}};
constexpr ModuleControl kConnectControls[] = {{ModuleCtl::EditInt, 11, 0}};
constexpr CommTextField kConnectFields[] = {{21, false, -1, 512}};

// The fill follows the Connected pin (fillPin 2).
const ModuleRow kConnectRow{
    .type = SOCKETCONNECT_TYPE,
    .name = "Socket Connect",
    .pins = kConnectPins,
    .pinCount = 4,
    .body = {-35, -70, 35, 70},
    .marginTop = 11, .marginBottom = 1, .marginLeft = 11, .marginRight = 11,
    .texts = kConnectTexts,
    .textCount = 1,
    .fill = FillFrom::ValueOfPin,
    .fillPin = 2,
    .params = kConnectParams,
    .paramCount = 1,
    .dialog = {.resource = 2303, .controls = kConnectControls, .controlCount = 1, .afterOk = CommAfterOk},
    .drawExtra = DrawConnectHost,
    .nameLabel = false,
    .corner = 10,
    .fillOf = CommShortedValueFill,
};

// The connection a part holds goes with the part.
void SocketConnectRelease(Part* parts, int i) {
  // Only values from 1 up to below 1e9 count as handles, so 0, negatives and NaN close nothing.
  // Zeroing afterwards makes a second call close nothing.
  const double s = parts[i].term[3].value;
  if (s >= 1.0 && s < 1e9) SocketClose(static_cast<int>(s));
  parts[i].term[3].value = 0.0;
}

// ---- Socket Client ----------------------------------------------------------

constexpr const char* kModes[] = {"Numeric Scalar", "Text", "Numeric Array"};

// The command is shown cut to a width of 151.
void DrawClientCommand(WINDOW win, const Part& p, int x, int y) { CommDrawCut(win, x - 77, y + 39, p.name, 151); }

// Pin 5 at the bottom takes the handle from Socket Connect. Pin 1 can add text to the command.
constexpr ModulePin kClientPins[] = {
    {-85, -8, true, PinLook::Oval, "Strobe", LabelAt::BodyLeft, 2},
    {-85, 8, true, PinLook::Oval, "Command", LabelAt::BodyLeft, 2},
    {85, -16, false, PinLook::Oval, "Error", LabelAt::BodyRight, 2},
    {85, 0, false, PinLook::Oval, "Done", LabelAt::BodyRight, 2},
    {85, 16, false, PinLook::Oval, "Response", LabelAt::BodyRight, 2},
    {0, 50, true, PinLook::Oval},
};
constexpr ModuleText kClientTexts[] = {{-75, -25, TextAlign::Left, "Socket Client"}};
// The output mode defaults to 1, Text.
constexpr ModuleParam kClientParams[] = {{{ModuleField::Choice}, "SOCKETCLIENT_MODE", 1}};
constexpr ModuleControl kClientControls[] = {{ModuleCtl::List, 41, 0, kModes, 3}};
constexpr CommTextField kClientFields[] = {{31, false, -1, 512}};

// The fill follows the Done pin (fillPin 3).
const ModuleRow kClientRow{
    .type = SOCKETCLIENT_TYPE,
    .name = "Socket Client",
    .pins = kClientPins,
    .pinCount = 6,
    .body = {-40, -80, 45, 80},
    .marginTop = 1, .marginBottom = 11, .marginLeft = 11, .marginRight = 11,
    .texts = kClientTexts,
    .textCount = 1,
    .fill = FillFrom::ValueOfPin,
    .fillPin = 3,
    .params = kClientParams,
    .paramCount = 1,
    .dialog = {.resource = 2343, .controls = kClientControls, .controlCount = 1, .afterOk = CommAfterOk},
    .drawExtra = DrawClientCommand,
    .nameLabel = false,
    .corner = 10,
    .fillOf = CommShortedValueFill,
};

// Parts the connect routine may leave marked while it waits stay as they
// are; the report comes once the outputs are final.
void Report(WINDOW win, Part* parts, int count, int i) {
  parts[i].hasValue = 1;
  SettleAfterChange(win, parts, count, i);
}

}  // namespace

int SocketConnectDialog(WINDOW win, int i) {
  CommDialogState& d = CommDialog();
  d = CommDialogState{};
  d.fields = kConnectFields;
  d.count = 1;
  d.focus = 21;
  CommLoadTexts(win, i);
  // A new part (i < 0) starts with the remembered URL.
  if (i < 0) {
    char host[PART_TEXT_SIZE] = {};
    SettingsGetString("SOCKETCONNECT_URL", host, sizeof host);
    d.texts[0] = host;
  }
  const int end = CommRunDialog(win, kConnectRow, i);
  // Cancel returns 0 and Delete returns 1, neither saving the URL.
  if (end != COMM_OK) return end != COMM_CANCEL;
  // Only texts of 1 to 32 characters are remembered as the default.
  const std::string& host = d.texts[0];
  SettingsSetString("SOCKETCONNECT_URL", host.size() <= 32 ? host.c_str() : "");
  SettingsSave();
  // A connection already held follows the edited address at its next
  // exchange; the clients keep the same handle.
  if (const Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr) {
    const double s = p->term[3].value;
    // The same handle range as SocketConnectRelease. The port and host just edited are given to
    // the open connection.
    if (s >= 1.0 && s < 1e9) SocketRetarget(static_cast<int>(s), static_cast<uint16_t>(p->choice), p->name);
  }
  return 1;
}

void SocketConnectPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  bool wasHigh = false, isHigh = false;
  if (!CommReadEdge(parts, i, 0, &wasHigh, &isHigh)) return;
  bool acted = false;
  // On a rising edge with a host name, the outputs are cleared, any handle still held is closed,
  // and a new connection is made.
  if (isHigh && !wasHigh && p.name[0]) {
    p.term[1].value = 0.0;
    p.term[2].value = 0.0;
    SocketConnectRelease(parts, i);  // a connection still held is not lost
    const int s = SocketConnect(static_cast<uint16_t>(p.choice), p.name);
    // A handle of 1 or more means connected. It is published on pin 3 for the clients.
    if (s >= 1) {
      p.term[2].value = kHigh;
      p.term[3].value = s;
    } else {
      p.term[1].value = kHigh;
      p.term[3].value = 0.0;
    }
    acted = true;
  } else if (wasHigh && !isHigh) {
    SocketConnectRelease(parts, i);
    p.term[1].value = p.term[2].value = p.term[3].value = 0.0;
    acted = true;
  }
  // A part that already has a value and saw no edge does not settle again.
  if (p.hasValue && !acted) return;
  Report(win, parts, count, i);
}

int SocketConnectCreateWith(WINDOW win, const char* host, int port, short place) {
  const int n = ModuleCreateNamed(win, kConnectRow, host, place);
  // The host becomes the part's name and the port goes into choice.
  if (Part* p = n >= 0 ? &PartWorkspaceOf(win)->parts[n] : nullptr) p->choice = port;
  return n;
}

int SocketClientDialog(WINDOW win, int i) {
  CommDialogState& d = CommDialog();
  d = CommDialogState{};
  d.fields = kClientFields;
  d.count = 1;
  d.focus = 31;
  CommLoadTexts(win, i);
  return CommRunDialog(win, kClientRow, i) != COMM_CANCEL;
}

void SocketClientPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  bool wasHigh = false, isHigh = false;
  if (!CommReadEdge(parts, i, 0, &wasHigh, &isHigh)) return;
  double sv = 0.0;
  if (!ReadInputValue(parts, i, 5, &sv)) return;
  // Any value outside 1 to below 1e9 means no connection (0). The cleaned value is stored back on
  // pin 5.
  const int s = sv >= 1.0 && sv < 1e9 ? static_cast<int>(sv) : 0;
  p.term[5].value = s;
  char command[PART_TEXT_SIZE + 1];
  std::snprintf(command, sizeof command, "%s", p.name);
  double cv = 0.0;
  if (ReadInputValue(parts, i, 1, &cv)) {
    p.term[1].value = cv;
    int t = -1;
    // When the Command input is a text array with at least one element, its first cell is appended
    // to the part's own command, truncated to fit PART_TEXT_SIZE. For example, "GET " plus "temp"
    // gives "GET temp".
    if (ArrayFind(cv, &t) && ArrayIsTextParameter(t, 0) && ArrayElementCountAt(t) > 0) {
      const size_t used = std::strlen(command);
      std::snprintf(command + used, PART_TEXT_SIZE - used, "%s", ArrayTextCell(t, 0, 0));
    }
  }
  bool acted = false;
  // Nothing is sent unless the combined command is nonempty.
  if (isHigh && !wasHigh && command[0]) {
    p.term[2].value = p.term[3].value = 0.0;
    // Without a connection Error rises, Response becomes 0, and Done stays low.
    if (s < 1) {
      p.term[2].value = kHigh;
      p.term[4].value = 0.0;
    } else {
      char reply[PART_TEXT_SIZE + 1];
      // The reply buffer holds up to PART_TEXT_SIZE characters. n of 1 or more means an answer
      // arrived.
      const int n = SocketExchange(s, command, reply, PART_TEXT_SIZE);
      double response = 0.0;
      if (n >= 1) {
        // Mode 0 parses a leading number, so "3.5 V" gives 3.5. Modes 1 and 2 build an array from
        // the reply and output its handle from arraySlots[0], or 0 when that fails.
        switch (p.choice) {
          case 0: response = std::atof(reply); break;
          case 1: response = SocketClientArrayOp(parts, i, reply) ? p.arraySlots[0] : 0.0; break;
          case 2: response = SocketClientArrayOp2(parts, i, reply) ? p.arraySlots[0] : 0.0; break;
          default: break;
        }
      }
      // Done rises even when no answer came, with Response 0.
      p.term[4].value = response;
      p.term[3].value = kHigh;
    }
    acted = true;
  }
  if (p.hasValue && !acted) return;
  Report(win, parts, count, i);
}

int SocketClientCreateWith(WINDOW win, const char* command, int mode, short place) {
  const int n = ModuleCreateNamed(win, kClientRow, command, place);
  // The command becomes the part's name and the output mode goes into choice.
  if (Part* p = n >= 0 ? &PartWorkspaceOf(win)->parts[n] : nullptr) p->choice = mode;
  return n;
}

VX_COMM_SLOTS(SocketConnect, kConnectRow, SocketConnectRelease)
VX_COMM_SLOTS(SocketClient, kClientRow, nullptr)
