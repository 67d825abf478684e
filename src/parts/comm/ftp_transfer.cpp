// FTP File Transfer: each rising Strobe fetches a file from an FTP server
// into a local file, or stores a local file on the server.
#include <cstdio>
#include <string>

#include "core/part_window.h"
#include "core/propagate.h"
#include "parts/comm/comm_common.h"
#include "parts/comm/comm_parts.h"
#include "support/net_client.h"
#include "support/part_files.h"
#include "toolkit/xvt_res.h"

// Control ids used below: list 11 is the function (param 0) and radios 81/82 are the transfer mode
// (param 1). Edits 21, 51 and 71 hold the name text's three fields, and edits 31 and 41 hold the
// second text's two fields. Buttons 1, 2 and 3 are OK, Cancel and Delete.
XVT_RES_WINDOW(2353, "Ftp File Transfer Settings", Text(1011, "Function:"), ListButton(11).W(180),
               GroupBegin(15, "Remote (on the web)"), Text(1021, "Web URL:"), Edit(21).W(260),
               Text(1031, "Account:"), Edit(31).W(160), Text(1041, "Password:"), Masked(41).W(160),
               Text(1051, "Path/Name:"), Edit(51).W(260), GroupEnd(), GroupBegin(60, "Local (on this computer)"),
               Text(1071, "Path\\Name:"), Edit(71).W(260), GroupEnd(), Text(1080, "Transfer Mode:"),
               Radio(81, "Binary").NewGroup(), Radio(82, "ASCII").SameRow(), DefButton(1, "OK"),
               Button(2, "Cancel"), Button(3, "Delete"));

namespace {

// The level written to the Error or Done output. Inputs count as high above 2.0.
constexpr double kHigh = 5.0;
// Indexed by p.choice, which is passed as the first argument of FtpTransfer: 0 gets a file, 1 puts
// one.
constexpr const char* kFunctions[] = {"Get File from Web", "Put File on Web"};
// Indexed by p.choice2. Only 1 (ASCII) sends "A" to the transfer; any other value sends "I".
constexpr const char* kModes[] = {"Binary", "ASCII"};

// Shows the first two tab-separated fields of the name, host and remote name, on two rows, each
// cut to a width of 131. The local name is not drawn.
void DrawFtpNames(WINDOW win, const Part& p, int x, int y) {
  std::string f[3];
  CommSplitFields(p.name, f, 3);
  CommDrawCut(win, x - 67, y + 29, f[0].c_str(), 131);
  CommDrawCut(win, x - 67, y + 44, f[1].c_str(), 131);
}

// Pin 0 is the Strobe input. Pins 1 and 2 are the Error and Done outputs that Propagate writes.
constexpr ModulePin kPins[] = {
    {-75, 0, true, PinLook::Oval, "Strobe", LabelAt::BodyLeft, 2},
    {75, -8, false, PinLook::Oval, "Error", LabelAt::BodyRight, 2},
    {75, 8, false, PinLook::Oval, "Done", LabelAt::BodyRight, 2},
};
constexpr ModuleText kTexts[] = {{-65, -35, TextAlign::Left, nullptr, {ModuleField::Choice}, kFunctions, 2},
                                 {-45, -20, TextAlign::Left, nullptr, {ModuleField::Choice2}, kModes, 2}};
// Settings keys with default 0, so a new part starts as Get File in Binary mode.
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, "FTPGET_FUNCTION", 0},
                                   {{ModuleField::Choice2}, "FTPGET_MODE", 0}};
constexpr ModuleControl kControls[] = {{ModuleCtl::List, 11, 0, kFunctions, 2}, {ModuleCtl::Radio, 81, 1, kModes, 2}};
// Host, remote name and local name in the name text; account and password
// in the second text.
constexpr CommTextField kFields[] = {{21, false, 0, 512}, {51, false, 1, 512}, {71, false, 2, 512},
                                     {31, true, 0, 512},  {41, true, 1, 512}};

// The fill follows the Done pin (fillPin 2). nameLabel is off because DrawFtpNames draws the
// name's fields itself.
const ModuleRow kRow{
    .type = FTPGET_TYPE,
    .name = "FTP File Transfer",
    .pins = kPins,
    .pinCount = 3,
    .body = {-50, -70, 50, 70},
    .marginTop = 1, .marginBottom = 1, .marginLeft = 11, .marginRight = 11,
    .texts = kTexts,
    .textCount = 2,
    .fill = FillFrom::ValueOfPin,
    .fillPin = 2,
    .params = kParams,
    .paramCount = 2,
    .dialog = {.resource = 2353, .controls = kControls, .controlCount = 2, .afterOk = CommAfterOk},
    .drawExtra = DrawFtpNames,
    .nameLabel = false,
    .corner = 10,
    .fillOf = CommShortedValueFill,
};

}  // namespace

int FtpSplitFields(const char* text, std::string* fields, int count) { return CommSplitFields(text, fields, count); }

// Creates the part with an empty name, then packs host, remote name and local name into name and
// account and password into text2, tab-separated. Each is truncated to PART_TEXT_SIZE. When n is
// negative nothing is filled and n is returned unchanged.
int FtpFileTransferCreateWith(WINDOW win, const char* host, const char* account, const char* password,
                              const char* remoteName, const char* localName, short place) {
  const int n = ModuleCreateNamed(win, kRow, "", place);
  if (Part* p = n >= 0 ? PartOfWindow(win, n) : nullptr) {
    std::snprintf(p->name, PART_TEXT_SIZE, "%s\t%s\t%s", host, remoteName, localName);
    std::snprintf(p->text2, PART_TEXT_SIZE, "%s\t%s", account, password);
  }
  return n;
}

// Resets the shared dialog state and binds the five text fields before loading the part's texts.
// The order matters because CommLoadTexts fills the fields just bound. Returns 1 for OK or Delete
// and 0 for Cancel.
int FtpFileTransferDialog(WINDOW win, int i) {
  CommDialogState& d = CommDialog();
  d = CommDialogState{};
  d.fields = kFields;
  d.count = 5;
  d.focus = 21;
  CommLoadTexts(win, i);
  const int end = CommRunDialog(win, kRow, i);
  // The circuit file format keeps the password as typed: say so once.
  static bool told = false;
  // d.texts[4] is the fifth field, the password edit 41. Because told is static, the note appears
  // at most once per program run, whichever FTP part is edited.
  if (end == COMM_OK && !d.texts[4].empty() && !told) {
    told = true;
    xvt_dm_post_note("The FTP password is saved in the circuit file as it was typed.");
  }
  return end != COMM_CANCEL;
}

void FtpFileTransferPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  double v = 0.0;
  // Without a Strobe value the part changes nothing and does not settle.
  if (!ReadInputValue(parts, i, 0, &v)) return;
  // The previous Strobe value is kept in term[0], so a rising edge is a move from at most 2.0 to
  // above 2.0.
  const bool wasHigh = p.term[0].value > 2.0, isHigh = v > 2.0;
  p.term[0].value = v;
  bool acted = false;
  if (isHigh && !wasHigh && p.name[0] && p.text2[0]) {
    // Both outputs are cleared first so that exactly one of them is high after this strobe.
    p.term[1].value = p.term[2].value = 0.0;
    std::string names[3], login[2];
    FtpSplitFields(p.name, names, 3);
    FtpSplitFields(p.text2, login, 2);
    // The local file follows the rule of every file part: inside the
    // start-up folder, both ways.
    std::string local;
    int r = FTP_FAILED;
    // A nonempty local name outside the start-up folder is refused, and r stays FTP_FAILED, which
    // raises Error. An empty local name goes on to the transfer with an empty path.
    if (!names[2].empty() && !PartFileRelative(names[2].c_str(), &local)) PartFileRefused(names[2].c_str());
    else
      r = FtpTransfer(p.choice, names[0].c_str(), login[0].c_str(), login[1].c_str(), names[1].c_str(),
                      local.c_str(), p.choice2 == 1 ? "A" : "I");
    (r ? p.term[1].value : p.term[2].value) = kHigh;
    acted = true;
  }
  // A part that already has a value and did nothing this time does not settle again, so a steady
  // Strobe causes no further propagation. The first call always settles.
  if (p.hasValue && !acted) return;
  p.hasValue = 1;
  SettleAfterChange(win, parts, count, i);
}

VX_COMM_SLOTS(FtpFileTransfer, kRow, nullptr)
