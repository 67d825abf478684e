// Array Sequencer: a saved integrated circuit loaded as the part's interior
// and run once per array element, repeatedly, each pass feeding the last
// pass's outputs back in.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "arrays/arraylist.h"
#include "circuit/circuit_scan.h"
#include "circuit/folders.h"
#include "core/part_window.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace_draw.h"
#include "numeric/sequencer_op.h"
#include "parts/arraybuild/array_search_parts.h"
#include "support/progress.h"

namespace {

// name is the file name, folder is 0 or 1 from the scan loop, and shown is the text listed in the
// dialog.
struct Found {
  std::string name;
  int folder;
  std::string shown;
};
// A single list is shared by the dialog list callbacks, Store and Press. FindSequencerCircuits
// fills it and ForgetSequencerCircuits empties it.
std::vector<Found>& Circuits() {
  static std::vector<Found> list;
  return list;
}

// Compares case-insensitively by lowering each byte as unsigned char. "Amp.ic" and "amp.IC" are
// each not less than the other, and that makes the duplicate check treat them as one.
bool LessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

// The name cut at its last '.', and again at the last '.' of what remains.
std::string Shown(std::string s) {
  // Cuts at most two extensions. "filter.v2.ic" becomes "filter.v2" and then "filter". A name with
  // no dot is kept whole.
  for (int k = 0; k < 2; ++k)
    if (const size_t dot = s.rfind('.'); dot != std::string::npos) s.resize(dot);
  return s;
}

// Pin 0 sits above the body, pin 1 (the repeat count) to its left and pin 2 (the array) below.
constexpr PNT kPins[] = {ShellCorner(-5, -35), ShellCorner(-70, -5), ShellCorner(-5, 25)};

// choice2 == 1 means parameters map by name. Any other value shows By Position.
void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int x, int) {
  const Part& p = parts[i];
  ShellTextCentred(win, x, g.body.top + 16, "Sequencer");
  ShellText(win, g.pin[1].right + 4, g.pin[1].bottom, "times");
  if (p.choice2 == 1) ShellText(win, x + 4, g.pin[1].bottom, "By Name");
  else ShellText(win, x - 8, g.pin[1].bottom, "By Position");
  // strnlen stops at the field size, so a name that fills p.name with no terminator is still read
  // safely.
  std::string name(p.name, strnlen(p.name, sizeof p.name));
  // The shown name is cut at its first '.' and then loses everything up to its first '^'.
  // "lib^amp.ic" becomes "lib^amp" and then "amp".
  if (const size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  if (const size_t caret = name.find('^'); caret != std::string::npos) name.erase(0, caret + 1);
  const int room = g.body.right - g.body.left - 4;
  while (!name.empty() && xvt_dwin_get_text_width(win, name.c_str(), -1) > room) name.pop_back();
  ShellTextCentred(win, x, g.body.bottom - 4, name.c_str());
}

// Feeds the dynamic circuit list. The list asks for items only below this count, which keeps
// CircuitShown's index in range.
int CircuitCount() { return static_cast<int>(Circuits().size()); }
const char* CircuitShown(int k) { return Circuits()[static_cast<size_t>(k)].shown.c_str(); }

// kCircuitList is the control id, while kCircuitControl is that control's index in kControls,
// where the record keeps its value.
constexpr int kCircuitList = 35, kRefresh = 36, kCircuitControl = 1;
// The order matches choice2: 0 maps by position and 1 maps by name, as Texts reads it.
const char* const kMappings[] = {"Position", "Name"};

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 34, .text = "Name:"},
    {.kind = ShellCtlKind::List, .id = kCircuitList, .field = ShellField::Choice, .width = 240,
     .dynamicCount = CircuitCount, .dynamicItem = CircuitShown},
    {.kind = ShellCtlKind::Button, .id = kRefresh, .text = "Refresh List"},
    {.kind = ShellCtlKind::Text, .id = 44, .text = "Connect parameters to terminals by:"},
    {.kind = ShellCtlKind::List, .id = 45, .field = ShellField::Choice2, .items = kMappings, .count = 2},
};

// Rescans the folders and rebuilds the list in place. The earlier selection index is restored only
// if it still falls within the new count.
void Press(WINDOW dlg, int id, ShellDialogValues& v) {
  if (id != kRefresh) return;
  FindSequencerCircuits();
  WINDOW list = xvt_win_get_ctl(dlg, kCircuitList);
  if (!list) return;
  xvt_list_clear(list);
  for (int k = 0; k < CircuitCount(); ++k) xvt_list_add(list, -1, CircuitShown(k));
  if (v.values[kCircuitControl] >= 0 && v.values[kCircuitControl] < CircuitCount())
    xvt_list_set_sel(list, v.values[kCircuitControl], true);
}

// The chosen circuit becomes the name text; its interior is loaded after.
void Store(Part& p, const ShellDialogValues& v) {
  // An index outside the list leaves the part's name unchanged. snprintf cuts a long file name to
  // fit p.name.
  const int k = v.values[kCircuitControl];
  if (k >= 0 && k < CircuitCount())
    std::snprintf(p.name, sizeof p.name, "%s", Circuits()[static_cast<size_t>(k)].name.c_str());
}

// Frees each interior part's resources and then shrinks the storage to zero. The null pointer it
// leaves makes ArraySequencerPropagate skip the part.
void FreeInterior(Part& p) {
  if (!p.interior) return;
  for (int k = 0; k < p.interiorCount; ++k) FreePartResources(p.interior, k);
  SetPartsCapacity(&p.interior, &p.interiorCapacity, 0);
  p.interior = nullptr;
  p.interiorCount = 0;
  p.interiorCapacity = 0;
}

// Set only while ArraySequencerDialog runs ArrayShellDialog, so that Reload can tell an edit from
// a new placement.
bool g_editing = false;  // the dialog is changing a part already placed

// Declared ahead so that Reload can rebuild the part from kRow, which is defined after it.
const ArrayShellRow& Row();

// A new part loads its circuit in place. An edited one is deleted and made
// again at its point, so nothing of the old circuit's state lives on; the
// caller recorded the undo step before the dialog opened.
void Reload(WINDOW win, Part* parts, int i) {
  // A newly placed part holds no old circuit. Any interior and arrays are freed, then subcircuit 0
  // is loaded under the name Store wrote.
  if (!g_editing) {
    FreeInterior(parts[i]);
    ArrayFreePartArrays(parts, i);
    LoadPartSubcircuit(parts, i, 0);
    return;
  }
  // The old part is copied by value before it is deleted, because only its name, choice, choice2
  // and point carry over.
  const Part old = parts[i];
  ErasePart(win, i);
  DeletePart(win, i);
  // placing is false, so the new part is counted at once rather than going through the
  // place-with-cursor path.
  const int n = ArrayShellCreate(win, Row(), false);
  if (n < 0) return;
  Part* made = PartOfWindow(win, n);
  std::memcpy(made->name, old.name, sizeof made->name);
  made->choice = old.choice;
  made->choice2 = old.choice2;
  made->x[0] = old.x[0];
  made->y[0] = old.y[0];
  // The subcircuit loads before layout and drawing, so the part appears with its new interior.
  LoadPartSubcircuit(PartWorkspaceOf(win)->parts, n, 0);
  ArrayShellLayout(win, Row(), n);
  DrawPart(win, n, nullptr);
}

// Only pins 1 (count) and 2 (array) are inputs, and pin 0 is the output. Pins 0 and 2 are drawn as
// array terminals. Reload runs after Store has written the name.
const ArrayShellRow kRow = {
    .type = ARRAYSEQUENCER_TYPE,
    .name = "Array Sequencer",
    .fixedPins = 3,
    .fixedInputs = 0b110,
    .body = ShellRect(-60, -25, 60, 25),
    .pinCorners = kPins,
    .arrayPins = 0b101,
    .texts = Texts,
    .resource = 2928,
    .title = "Select an integrated circuit to sequence.",
    .okId = 11,
    .cancelId = 13,
    .deleteId = 14,
    .controls = kControls,
    .controlCount = 5,
    .afterOk = Reload,
    .dialogStore = Store,
    .press = Press,
};

const ArrayShellRow& Row() { return kRow; }

}  // namespace

void FindSequencerCircuits() {
  // The wait cursor is shown while both folders are read and every file is checked for pins.
  xvt_win_set_cursor(xvt_app_task_window(), CURSOR_WAIT);
  // The files are listed first, so the progress window knows its total.
  std::vector<std::vector<std::filesystem::path>> files;
  int total = 0;
  for (int folder = 0; folder < 2; ++folder) {
    DIRECTORY dir{};
    // Stops at the first folder that cannot be made current, so folder 1 is not listed if folder 0
    // fails.
    if (!SetCircuitsDirectory(folder, &dir)) break;
    std::vector<std::filesystem::path>& listed = files.emplace_back(CircuitFilesIn(FolderPath(FOLDER_CIRCUITS, folder)));
    total += static_cast<int>(listed.size());
  }
  Progress* progress = ProgressOpen("Seaching for Integrated Circuits", total);
  std::vector<Found> list;
  int done = 0;
  for (size_t folder = 0; folder < files.size(); ++folder) {
    DIRECTORY dir{};
    // The folder is made current again for the pin check, matching the listing pass.
    if (!SetCircuitsDirectory(static_cast<int>(folder), &dir)) break;
    for (const std::filesystem::path& path : files[folder]) {
      const std::string name = path.filename().string();
      // A name already found, ignoring case, is skipped, so folder 0's copy wins over folder 1's.
      const bool known = std::any_of(list.begin(), list.end(), [&](const Found& f) {
        return !LessNoCase(f.name, name) && !LessNoCase(name, f.name);
      });
      if (!known && CircuitHasPins(path.string().c_str()))
        list.push_back({name, static_cast<int>(folder), Shown(name)});
      // Every listed file advances the progress bar, including duplicates and files without pins,
      // so the count ends at total.
      ProgressStep(progress, ++done);
    }
  }
  ProgressClose(progress);
  // Sorted by name ignoring case. The result replaces the shared list in one step.
  std::sort(list.begin(), list.end(), [](const Found& a, const Found& b) { return LessNoCase(a.name, b.name); });
  Circuits() = std::move(list);
}

// Emptying the list makes the next ArraySequencerDialog scan the folders again.
void ForgetSequencerCircuits() { Circuits().clear(); }

// A part with no loaded circuit returns without touching its output.
void ArraySequencerPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  if (!p.interior) return;
  int inputs = 0, outputs = 0;
  ArraySequencerCountPins(p, &inputs, &outputs);
  // Both the repeat count on pin 1 and the array on pin 2 must be connected.
  bool ok = GetInputValue(parts, i, 2) && GetInputValue(parts, i, 1);
  if (ok) {
    // The array's parameter count must equal both the circuit's input and output pin counts. For
    // example, 3 parameters need 3 inputs and 3 outputs, and an array with 0 parameters always
    // fails.
    const int params = ArrayParameterCount(p.term[2].value);
    ok = params > 0 && params == inputs && params == outputs &&
         ArraySequencerOp(parts, i, p.term[2].value, ShellWhole(p.term[1].value));
  }
  // Pin 0 takes array slot 0 on success and NOVALUE otherwise.
  ArrayShellFinish(win, parts, count, i, 0, ok);
}

int ArraySequencerDialog(WINDOW win, int i);

namespace {

// These wrappers bind the shell routines to kRow for the part class. Create places with the
// cursor.
void Create(WINDOW win, int) { ArrayShellCreate(win, kRow, true); }
void Layout(WINDOW win, int i) { ArrayShellLayout(win, kRow, i); }
void Draw(WINDOW win, int i, const RCT* clip) { ArrayShellDraw(win, kRow, i, clip); }
void Outline(WINDOW win, int i) { ArrayShellOutline(win, kRow, i); }
int HitTest(WINDOW win, int i, PNT pt) { return ArrayShellHitTest(win, kRow, i, pt); }

}  // namespace

// With no circuit that has pins there is nothing to sequence: say how to
// make one instead of opening the list.
int ArraySequencerDialog(WINDOW win, int i) {
  // The folders are scanned only when the list is empty. The error is shown only if a scan still
  // finds nothing.
  if (Circuits().empty()) FindSequencerCircuits();
  if (Circuits().empty()) {
    xvt_dm_post_error(
        "First create an integrated circuit (IC) by saving a circuit that contains at least one output pin.");
    return 0;
  }
  // i >= 0 means an existing part is being edited. The flag is cleared again once the dialog
  // returns, before anything else can read it.
  g_editing = i >= 0;
  const int result = ArrayShellDialog(win, kRow, i);
  g_editing = false;
  return result;
}

// Built once on first call. Building it registers the dialog resource through ArrayShellClass.
const PartClass* ArraySequencerClass() {
  static const PartClass c =
      ArrayShellClass(kRow, Create, Layout, Draw, Outline, HitTest, ArraySequencerDialog, ArraySequencerPropagate);
  return &c;
}
