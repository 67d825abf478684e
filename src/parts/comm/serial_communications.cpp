// Serial Communications holds a serial port's settings; it does no port
// input or output, and its output carries no value.
#include "core/propagate.h"
#include "parts/comm/comm_common.h"
#include "parts/comm/comm_parts.h"
#include "toolkit/xvt_res.h"

// Unlike the other comm dialogs, OK, Cancel and Delete are ids 11, 13 and 14. kRow's dialog passes
// those ids.
XVT_RES_WINDOW(2678, "Serial Communications Settings", Text(1021, "Serial Port:"), ListButton(21).W(120),
               Text(1031, "Port Speed:"), ListButton(31).W(120), DefButton(11, "OK"), Button(13, "Cancel"),
               Button(14, "Delete"));

namespace {

// p.choice indexes the ports and p.choice2 the speeds. Both are only stored and shown in the
// dialog.
constexpr const char* kPorts[] = {"COM1", "COM2", "COM3", "COM4"};
constexpr const char* kSpeeds[] = {"4800", "9600", "14400", "19200", "28800", "38400", "57600", "115200"};

// Pin 0 is the output at the top. Pins 1 and 2 are the Send and Recieve inputs, and pin 3 is the
// input terminal at the bottom.
constexpr ModulePin kPins[] = {
    {0, -45, false, PinLook::Terminal},
    {-45, -8, true, PinLook::Oval, "Send", LabelAt::RightOfPin, 4},
    {-45, 8, true, PinLook::Oval, "Recieve", LabelAt::RightOfPin, 4},
    {0, 45, true, PinLook::Terminal},
};
constexpr ModuleText kTexts[] = {{0, -24, TextAlign::Centre, "Serial COM"}};
// No settings keys, so neither choice has a remembered default.
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, nullptr, 0}, {{ModuleField::Choice2}, nullptr, 0}};
constexpr ModuleControl kControls[] = {{ModuleCtl::List, 21, 0, kPorts, 4}, {ModuleCtl::List, 31, 1, kSpeeds, 8}};

const ModuleRow kRow{
    .type = SERIALCOMMUNICATION_TYPE,
    .name = "Serial Communications",
    .pins = kPins,
    .pinCount = 4,
    .inputCount = 1,
    .layoutWritesTerminalCount = true,
    .body = {-40, -40, 40, 40},
    .marginTop = 11, .marginBottom = 11, .marginLeft = 11, .marginRight = 1,
    .texts = kTexts,
    .textCount = 1,
    .fill = FillFrom::ArraySlot0,
    .params = kParams,
    .paramCount = 2,
    .dialog = {.resource = 2678, .ok = 11, .cancel = 13, .del = 14, .controls = kControls, .controlCount = 2,
               .writeSettings = false, .erase = false, .redraw = false},
};

}  // namespace

int SerialCommunicationsDialog(WINDOW win, int i) { return ModuleDialog(win, kRow, i, ModuleDialogHandler); }

// Recieve's stored value is read before the inputs are fetched, so the comparison below sees
// whether these reads moved it above 2.0.
void SerialCommunicationsPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  const bool recieveWasHigh = p.term[2].value > 2.0;
  const bool got3 = GetInputValue(parts, i, 3) != 0;
  const bool got1 = GetInputValue(parts, i, 1) != 0;
  const bool got2 = GetInputValue(parts, i, 2) != 0;
  // Until all three inputs have values the part keeps no value and does not settle.
  if (!got3 || !got1 || !got2) return;
  p.hasValue = 1;
  // The output always carries NOVALUE.
  p.term[0].value = NOVALUE;
  // Only a rise of Recieve settles the neighbours; other input changes do not.
  if (!recieveWasHigh && p.term[2].value > 2.0) SettleAfterChange(win, parts, count, i);
}

VX_COMM_SLOTS(SerialCommunications, kRow, nullptr)
