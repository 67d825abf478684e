/*
 * Implements the Integrated Circuit part, whose behaviour is a whole circuit read from another
 * file and kept in the part's own interior parts array. FindIntegratedCircuits fills a shared,
 * case-insensitively sorted list of files that have pins, and the dialog picks a file and a body
 * from that list. LoadIntegratedCircuitRecord reads the chosen file into the interior and derives
 * the pin counts from its Input and Output parts. Geometry turns those counts and the body mode
 * into the body and pin rectangles that drawing, outlining and hit testing use. Propagate and Tick
 * pass outer input values to interior Input parts, run or advance the interior, then hash the
 * interior Output values onto the output pins and propagate outward on a change.
 */
#include "circuit/integrated_circuit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "arrays/arraylist.h"
#include "circuit/circuit_hooks.h"
#include "circuit/circuit_reader.h"
#include "circuit/circuit_scan.h"
#include "circuit/folders.h"
#include "circuit/inner_window.h"
#include "circuit/pins.h"
#include "core/dispatch.h"
#include "core/family_hooks.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/propagate.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/workspace_window.h"
#include "circuit/lesson_build.h"
#include "circuit/lessons.h"
#include "circuit/packages.h"
#include "support/color_settings.h"
#include "support/part_symbols.h"
#include "support/progress.h"
#include "support/settings.h"
#include "support/sorting.h"
#include "toolkit/xvt.h"

namespace fs = std::filesystem;

// Control ids that the handler relies on: 5 is the name list, 9 the body list, 10 the subdirectory
// check, 6 Refresh, and 1, 2, 3 and 7 close the dialog with that id as the result. Buttons 3 and 7
// are shown only when an existing part is being edited.
XVT_RES_WINDOW(IC_DIALOG_RESOURCE, "Select an integrated circuit.", Text(4, "Name:"),
               ListButton(5).W(260), Text(8, "Body:"), ListButton(9).W(200),
               Check(10, "Also Search Subdirectories"), DefButton(1, "OK"), Button(2, "Cancel"),
               Button(3, "Delete"), Button(7, "Internal View..."), Button(6, "Refresh List"));

namespace {

// File names of usable circuits, sorted without regard to case and free of duplicates. Empty means
// not yet searched or invalidated; IntegratedCircuitDialog searches again when it finds it empty.
std::vector<std::string> g_list;
// Index into g_list of the last file confirmed with OK. It is the default selection for a new part
// and is stored in each new record's choice.
int g_rememberedPosition = 0;

// The order matches the choice2 body values, because the body list's selection index is stored
// directly as the mode.
const char* const kBodyNames[] = {"Tiny", "Small", "Normal", "With Reset and Pause"};

// Compares lowercased bytes; when one name is a prefix of the other, the shorter sorts first, so
// "and" comes before "AND2".
int CompareNoCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t k = 0; k < n; ++k) {
    const int ca = std::tolower(static_cast<unsigned char>(a[k]));
    const int cb = std::tolower(static_cast<unsigned char>(b[k]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Inserts at the case-insensitive lower bound to keep the order. A name that equals an existing
// one apart from case is dropped, so the spelling found first is kept.
void AddSortedUnique(std::vector<std::string>& list, const std::string& name) {
  auto it = std::lower_bound(list.begin(), list.end(), name, [](const std::string& a, const std::string& b) {
    return CompareNoCase(a, b) < 0;
  });
  if (it != list.end() && CompareNoCase(*it, name) == 0) return;
  list.insert(it, name);
}

Workspace* WorkspaceFor(WINDOW win) { return WorkspaceOfWindow(win); }

// Returns null when there is no workspace or no parts, or when the index is out of range, so
// callers may pass -1.
Part* PartOf(WINDOW win, int i) {
  Workspace* ws = WorkspaceFor(win);
  if (!ws || !ws->parts || i < 0 || i >= ws->partCount) return nullptr;
  return &ws->parts[i];
}

// Without a workspace both offsets are 0.
void ScrollOf(WINDOW win, int* h, int* v) {
  Workspace* ws = WorkspaceFor(win);
  *h = ws ? ws->hScroll : 0;
  *v = ws ? ws->vScroll : 0;
}

int CountType(const Part* parts, int count, int type) {
  int n = 0;
  for (int i = 0; parts && i < count; ++i)
    if (parts[i].type == type) ++n;
  return n;
}

// Lowercases the name, turns backslashes into slashes and keeps only the last path component, so
// "Gates\\Adder.CKT" becomes "adder.ckt".
std::string NormalName(const char* name) {
  std::string s = name ? name : "";
  for (char& c : s) {
    if (c == '\\') c = '/';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  const size_t slash = s.rfind('/');
  return slash == std::string::npos ? s : s.substr(slash + 1);
}

// True when an Integrated Circuit inside the interior, at any depth, names
// the same file and could not be loaded: the reader refused it because the
// file holds itself.
bool HoldsItself(const Part* parts, int count, const std::string& self, int depth) {
  // Nesting deeper than 64 counts as holding itself, so an endless chain is refused instead of
  // recursing without bound.
  if (depth > 64) return true;
  for (int i = 0; parts && i < count; ++i) {
    const Part& p = parts[i];
    if (p.type != INTEGCKT_TYPE) continue;
    // An Integrated Circuit with no interior carries a name the reader left unloaded; a match with
    // this file's name means a self-reference.
    if (!p.interior && NormalName(p.name) == self) return true;
    if (p.interior && HoldsItself(p.interior, p.interiorCount, self, depth + 1)) return true;
  }
  return false;
}

// Frees each interior part's resources before shrinking the array to nothing. Zeroing the pointer
// and counts afterwards makes later checks see a part with no interior.
void FreeInterior(Part* p) {
  if (!p->interior) return;
  for (int k = 0; k < p->interiorCount; ++k) FreePartResources(p->interior, k);
  int capacity = p->interiorCapacity;
  SetPartsCapacity(&p->interior, &capacity, 0);
  p->interior = nullptr;
  p->interiorCount = 0;
  p->interiorCapacity = 0;
}

// Reset and Pause pins count as high only strictly above 2.0, so exactly 2.0 is low.
bool Above2(double v) { return v > 2.0; }

// Hashes NOVALUE once, on the first call, and reuses it afterwards.
uint32_t NoValueHash() {
  static const uint32_t h = ValueHash(NOVALUE);
  return h;
}

// Output check: new hashes of the output pins from the interior Output
// parts; copy (when asked) the values. Returns true when anything changed.
// Propagating a part without a value (its hashes cleared by a rebuild or
// reset), any value is a change: the cleared hash would pass for that of
// 0.0 and leave its readers without one.
bool CheckOutputs(Part& p, bool copy) {
  bool changed = false;
  // Output pins follow all input pins. With inputCount 3 and terminalCount 5, pins 3 and 4 are
  // checked.
  const int first = std::clamp(p.inputCount, 0, MAX_TERMINALS);
  const int last = std::clamp(p.terminalCount, 0, MAX_TERMINALS);
  for (int pin = first; pin < last; ++pin) {
    const int j = p.innerPin[pin];
    if (j < 0 || j >= p.interiorCount) continue;
    const Part& inner = p.interior[j];
    // The Output part's value counts only while it holds one: one that no
    // value has reached since a reset (nothing drives it, or its driver has
    // none) keeps the number its record was made or read with, which its
    // own window shows as none. Its hasValue is kept by its own propagation.
    const double v = inner.hasValue ? inner.term[0].value : NOVALUE;
    // When copying into a part that has no value yet, the old hash is replaced by the no-value
    // hash, so the first real value always counts as a change.
    const bool had = inner.hasValue && (p.hasValue || !copy);
    const uint32_t old = had ? p.term[pin].hash : NoValueHash();
    const uint32_t now = ValueHash(v);
    p.term[pin].hash = now;
    if (now != old) changed = true;
    // When copying, the value is compared as well as the hash, so two values with equal hashes are
    // still copied and reported.
    if (copy && !(p.term[pin].value == v)) {
      p.term[pin].value = v;
      changed = true;
    }
  }
  return changed;
}

// True only when the interior's Input and Output part counts equal the part's input pins (Reset
// and Pause excluded) and its output pins. An interior that gained an Input since the part was
// made gives false, and Propagate then does nothing.
bool PinsMatchInterior(const Part& p) {
  int inputs = CountType(p.interior, p.interiorCount, IC_INPUT_TYPE);
  const int outputs = CountType(p.interior, p.interiorCount, IC_OUTPUT_TYPE);
  inputs -= IntegratedCircuitInputPins(p);
  return inputs == 0 && outputs - IntegratedCircuitOutputPins(p) == 0;
}

// Centres the text horizontally on centre by subtracting half its measured width.
void SetTextBaselineCentred(WINDOW win, const char* text, int centre, int baseline) {
  const int w = xvt_dwin_get_text_width(win, text, -1);
  xvt_dwin_draw_text(win, centre - w / 2, baseline, text, -1);
}

}  // namespace

// ---- The list of usable files ----------------------------------------------

const std::vector<std::string>& IntegratedCircuitList() { return g_list; }

// Searches the local circuits folder and, when enabled, the remote one. First-level subfolders of
// the local folder are searched only when the SEARCH_SUBDIRECTORIES setting is on. All files are
// counted first so the progress bar knows its total. Only files for which CircuitHasPins is true
// are kept. g_list is replaced as a whole at the end.
void FindIntegratedCircuits() {
  std::vector<fs::path> folders;
  folders.push_back(FolderPath(FOLDER_CIRCUITS, 0));
  if (Folders().circuitsRemoteEnabled) folders.push_back(FolderPath(FOLDER_CIRCUITS, 1));
  std::vector<std::vector<fs::path>> files;
  int total = 0;
  for (const fs::path& f : folders) {
    files.push_back(CircuitFilesIn(f));
    total += static_cast<int>(files.back().size());
  }
  std::vector<std::pair<std::string, std::vector<fs::path>>> subFiles;
  if (SettingsGetInt("SEARCH_SUBDIRECTORIES", 0) != 0) {
    for (const fs::path& sub : CircuitSubFolders(folders[0])) {
      subFiles.emplace_back(sub.filename().string(), CircuitFilesIn(sub));
      total += static_cast<int>(subFiles.back().second.size());
    }
  }
  Progress* progress = ProgressOpen("Seaching for Integrated Circuits", total);
  std::vector<std::string> list;
  int done = 0;
  for (const auto& group : files)
    for (const fs::path& f : group) {
      if (CircuitHasPins(f.string().c_str())) AddSortedUnique(list, f.filename().string());
      ProgressStep(progress, ++done);
    }
  for (const auto& [folder, group] : subFiles)
    for (const fs::path& f : group) {
      // Subfolder entries keep their folder, as in "gates\\and.ckt", so the same file name in two
      // folders gives two entries.
      if (CircuitHasPins(f.string().c_str())) AddSortedUnique(list, folder + "\\" + f.filename().string());
      ProgressStep(progress, ++done);
    }
  ProgressClose(progress);
  g_list = std::move(list);
}

// Empties the list and the remembered position, so the next dialog searches again.
void IntegratedCircuitListResetForTests() {
  g_list.clear();
  g_rememberedPosition = 0;
}

// Clears the list when any of the given parts is an Input or Output pin part, because such parts
// change which files have pins. When the list is already empty, nothing is scanned.
void InvalidateIntegratedCircuitList(Part* parts, int count) {
  if (g_list.empty()) return;
  for (int i = 0; parts && i < count; ++i)
    if (parts[i].type == IC_INPUT_TYPE || parts[i].type == IC_OUTPUT_TYPE) {
      g_list.clear();
      return;
    }
}

// Strips up to two trailing extensions: "adder.ic.ckt" becomes "adder", and "a.b.c.d" becomes
// "a.b".
std::string IntegratedCircuitListName(const std::string& fileName) {
  std::string s = fileName;
  for (int k = 0; k < 2; ++k) {
    const size_t dot = s.rfind('.');
    if (dot != std::string::npos) s.resize(dot);
  }
  return s;
}

// ---- Making parts ------------------------------------------------------------

int IntegratedCircuitInputPins(const Part& p) {
  int n = std::clamp(p.inputCount, 0, MAX_TERMINALS);
  // In Reset-and-Pause mode the last two input pins are not interior inputs; an input count of 1
  // in that mode gives 0.
  if (p.choice2 == IC_WITH_RESET_PAUSE) n = std::max(0, n - 2);
  return n;
}

int IntegratedCircuitOutputPins(const Part& p) {
  // The output count is whatever terminals remain after the clamped input count, itself clamped to
  // the terminal range.
  return std::clamp(p.terminalCount - std::clamp(p.inputCount, 0, MAX_TERMINALS), 0, MAX_TERMINALS);
}

// On success the pins are laid out with Input-part pins first, then Reset and Pause, then outputs.
// With 3 Inputs, 2 Outputs and Reset-and-Pause, inputCount is 5 (Reset at 3, Pause at 4) and
// terminalCount is 7. An unreadable file sets *unreadable; a self-holding file or one with too
// many pins posts an error and returns false without setting it.
bool LoadIntegratedCircuitRecord(Part* p, const char* fileName, int mode, bool* unreadable) {
  if (unreadable) *unreadable = false;
  std::snprintf(p->name, sizeof p->name, "%s", fileName ? fileName : "");
  p->type = INTEGCKT_TYPE;
  p->version = static_cast<uint32_t>(PartTypeVersion(INTEGCKT_TYPE));
  p->choice2 = std::clamp(mode, 0, 3);
  // Clearing this makes MapIntegratedCircuitPins rebuild innerPin when the part is next drawn or
  // evaluated.
  p->innerPinsMapped = 0;
  p->inputCount = 0;
  p->inputCount2 = 0;
  p->terminalCount = 0;
  for (int k = 0; k < MAX_TERMINALS; ++k) {
    p->term[k].isInput = p->term[k].isOutput = p->term[k].driven = 0;
    p->term[k].driverPart = p->term[k].driverPin = -1;
    p->innerPin[k] = -1;
  }
  char name[PART_TEXT_SIZE];
  std::memcpy(name, p->name, sizeof name);
  if (!OpenCircuitFile(name, &p->interior, &p->interiorCount, &p->interiorCapacity, nullptr,
                       CIRCUIT_OPEN_SEARCH, 0, nullptr, 1, 1)) {
    FreeInterior(p);
    if (unreadable) *unreadable = true;
    return false;
  }
  NotePartLinksChanged();
  // Checked after the read, because the reader leaves a self-referencing inner Integrated Circuit
  // without an interior, which HoldsItself looks for.
  if (HoldsItself(p->interior, p->interiorCount, NormalName(name), 0)) {
    xvt_dm_post_error("Circuit '%s' holds itself as an integrated circuit; it cannot be used.", name);
    FreeInterior(p);
    return false;
  }
  const int inputs = CountType(p->interior, p->interiorCount, IC_INPUT_TYPE);
  const int outputs = CountType(p->interior, p->interiorCount, IC_OUTPUT_TYPE);
  const int extra = p->choice2 == IC_WITH_RESET_PAUSE ? 2 : 0;
  if (inputs + outputs + extra > MAX_TERMINALS) {
    xvt_dm_post_error(
        "Circuit '%s' has %d inputs and outputs; an integrated circuit can have at most %d pins%s.",
        name, inputs + outputs, MAX_TERMINALS, extra ? " with its Reset and Pause pins" : "");
    FreeInterior(p);
    return false;
  }
  p->inputCount = inputs + extra;
  p->inputCount2 = outputs;
  p->terminalCount = p->inputCount + outputs;
  for (int k = 0; k < p->terminalCount; ++k) {
    p->term[k].isInput = k < p->inputCount ? 1 : 0;
    p->term[k].isOutput = k < p->inputCount ? 0 : 1;
  }
  // Starts the interior from its reset state, with no window to redraw.
  ResetAllParts(NULL_WIN, p->interior, p->interiorCount, 0);
  return true;
}

// Adds the part 50 right and 100 down from the scroll origin. A file that loads, or one that is
// merely unreadable, gives a part and returns true; the other load failures return false and add
// nothing.
bool CreateIntegratedCircuitPart(WINDOW win, const char* fileName, bool placing, int mode) {
  Workspace* ws = WorkspaceFor(win);
  if (!ws) return false;
  Part record;
  std::memset(static_cast<void*>(&record), 0, sizeof record);
  InitPart(&record, 0);
  // A file that cannot be read still makes the part: without interior and
  // pins, drawn with a cross, until the file is there again.
  bool unreadable = false;
  if (!LoadIntegratedCircuitRecord(&record, fileName, mode, &unreadable) && !unreadable)
    return false;
  record.x[0] = ws->hScroll + 50;
  record.y[0] = ws->vScroll + 100;
  record.pointCount = 1;
  record.choice = g_rememberedPosition;
  const int n = ws->partCount;
  // Capacity must grow before slot n is written.
  SetPartsCapacity(&ws->parts, &ws->capacity, n + 1);
  ws->parts[n] = record;
  NotePartLinksChanged();
  if (placing) {
    // The placing hook runs while the record is already stored but before partCount includes it.
    if (auto begin = PartPlacingHooksGet().BeginPlacingPart) begin(win);
    ws->partCount = n + 1;
    if (win) xvt_win_set_cursor(win, CURSOR_PLACE);
  } else {
    ws->partCount = n + 1;
  }
  return true;
}

// A mode below 0 keeps the old body. Either way the part ends up last in the array. old is copied
// before anything changes, because DeletePart and the memmove shift the array. Undo is recorded
// before the change.
void ReplaceIntegratedCircuit(WINDOW win, int partIndex, const char* fileName, int mode) {
  Workspace* ws = WorkspaceFor(win);
  if (!ws || partIndex < 0 || partIndex >= ws->partCount) return;
  const Part old = ws->parts[partIndex];
  if (mode < 0) mode = old.choice2;
  std::string file = fileName ? fileName : "";
  Part record;
  std::memset(static_cast<void*>(&record), 0, sizeof record);
  InitPart(&record, 0);
  const bool loaded = LoadIntegratedCircuitRecord(&record, file.c_str(), mode);
  if (auto undo = PartPlacingHooksGet().RecordUndo) undo(win);
  const int n = ws->partCount;
  if (loaded) {
    record.x[0] = old.x[0];
    record.y[0] = old.y[0];
    record.pointCount = 1;
    record.choice = g_rememberedPosition;
    DeletePart(win, partIndex);
    SetPartsCapacity(&ws->parts, &ws->capacity, ws->partCount + 1);
    ws->parts[ws->partCount] = record;
    ws->partCount += 1;
  } else {
    // The part stays as it was, moved last as a replaced part would be.
    std::memmove(static_cast<void*>(ws->parts + partIndex), ws->parts + partIndex + 1,
                 sizeof(Part) * static_cast<size_t>(n - partIndex - 1));
    ws->parts[n - 1] = old;
  }
  NotePartLinksChanged();
  if (auto draw = PartPlacingHooksGet().DrawPart) draw(win, ws->partCount - 1);
}

// ---- The dialog ----------------------------------------------------------------

namespace {

// Shared between the dialog and its handler. position indexes g_list, mode is the body index,
// searchSub mirrors the setting, editing marks an existing part, and result is the id of the
// control that closed the dialog.
struct IcDialogInfo {
  int position;
  int mode;
  int searchSub;
  bool editing;
  int result;
};

// Shows names without their extensions; a selection is made only when position lies inside the
// list.
void FillNames(WINDOW win, const IcDialogInfo* info) {
  WINDOW list = xvt_win_get_ctl(win, 5);
  if (!list) return;
  xvt_list_clear(list);
  for (const std::string& name : g_list) xvt_list_add(list, -1, IntegratedCircuitListName(name).c_str());
  if (info->position >= 0 && info->position < static_cast<int>(g_list.size()))
    xvt_list_set_sel(list, info->position, true);
}

// The result is stored before the window is destroyed; IntegratedCircuitDialog reads it after
// xvt_win_create_res returns.
void EndIcDialog(WINDOW win, IcDialogInfo* info, int result) {
  info->result = result;
  xvt_vobj_destroy(win);
}

int32_t IcDialogHandler(WINDOW win, EVENT* ev) {
  auto* info = static_cast<IcDialogInfo*>(xvt_vobj_get_data(win));
  if (!info) xvt_dm_post_fatal_exit("IntegratedCircuitHandler Info zero");
  switch (ev->type) {
    case E_CREATE: {
      FillNames(win, info);
      WINDOW body = xvt_win_get_ctl(win, 9);
      for (const char* b : kBodyNames) xvt_list_add(body, -1, b);
      xvt_list_set_sel(body, std::clamp(info->mode, 0, 3), true);
      xvt_ctl_set_checked(xvt_win_get_ctl(win, 10), info->searchSub != 0);
      xvt_vobj_set_visible(xvt_win_get_ctl(win, 3), info->editing);
      xvt_vobj_set_visible(xvt_win_get_ctl(win, 7), info->editing);
      break;
    }
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case 5: {
          const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(win, 5));
          if (sel >= 0) info->position = sel;
          break;
        }
        case 9: {
          const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(win, 9));
          if (sel >= 0) info->mode = sel;
          break;
        }
        case 10:
          // Toggles and saves the setting at once; the list itself changes only when Refresh List
          // searches again.
          info->searchSub = info->searchSub ? 0 : 1;
          xvt_ctl_set_checked(xvt_win_get_ctl(win, 10), info->searchSub != 0);
          SettingsSetInt("SEARCH_SUBDIRECTORIES", info->searchSub);
          break;
        case 6:
          FindIntegratedCircuits();
          // A refreshed list may be shorter, so a position past its end falls back to 0.
          if (info->position >= static_cast<int>(g_list.size())) info->position = 0;
          FillNames(win, info);
          break;
        case 1:
        case 2:
        case 3:
        case 7:
          EndIcDialog(win, info, ev->v.ctl.id);
          break;
        default:
          break;
      }
      break;
    case E_CHAR:
      if (ev->v.chr.ch == K_ENTER) {
        EndIcDialog(win, info, 1);
      } else if (ev->v.chr.ch == K_ESC) {
        EndIcDialog(win, info, 2);
      } else if (ev->v.chr.ch == K_TAB && !g_list.empty()) {
        // Tab moves the selection on and wraps: with 3 names, index 2 goes to 0.
        info->position = (info->position + 1) % static_cast<int>(g_list.size());
        xvt_list_set_sel(xvt_win_get_ctl(win, 5), info->position, true);
      }
      break;
    case E_CLOSE:
      EndIcDialog(win, info, 2);
      break;
    case E_UPDATE:
      xvt_dwin_clear(win, static_cast<COLOR>(xvt_vobj_get_attr(win, ATTR_BACK_COLOR)));
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace

// Returns 1 when a part was created, replaced, deleted or its interior opened, and 0 on cancel or
// when no usable file exists. A partIndex below 0 creates a new part.
int IntegratedCircuitDialog(WINDOW win, int partIndex) {
  if (g_list.empty()) FindIntegratedCircuits();
  if (g_list.empty()) {
    xvt_dm_post_message(
        "First create an integrated circuit (IC) by saving a circuit that contains at least one input or "
        "output pin.");
    return 0;
  }
  Part* p = partIndex >= 0 ? PartOf(win, partIndex) : nullptr;
  IcDialogInfo info{};
  info.searchSub = SettingsGetInt("SEARCH_SUBDIRECTORIES", 0);
  // Defaults to Cancel, so closing the window without a button counts as cancel.
  info.result = 2;
  if (p) {
    info.position = p->choice;
    info.mode = p->choice2;
    info.editing = true;
  } else {
    info.position = g_rememberedPosition;
    info.mode = IC_NORMAL;
  }
  // A stored position that no longer fits the current list becomes 0.
  if (info.position < 0 || info.position >= static_cast<int>(g_list.size())) info.position = 0;
  xvt_win_create_res(IC_DIALOG_RESOURCE, xvt_app_task_window(), EM_ALL, IcDialogHandler, &info);
  switch (info.result) {
    case 1: {
      g_rememberedPosition = info.position;
      const std::string name = g_list[static_cast<size_t>(info.position)];
      if (p)
        ReplaceIntegratedCircuit(win, partIndex, name.c_str(), info.mode);
      else
        CreateIntegratedCircuitPart(win, name.c_str(), true, info.mode);
      SettingsSave();
      return 1;
    }
    // Delete is visible only when editing, so partIndex names an existing part here.
    case 3:
      DeletePart(win, partIndex);
      return 1;
    case 7:
      // OpenInnerCircuitWindow opens the workspace's context-menu part, so this part is made that
      // part first.
      if (Workspace* ws = WorkspaceFor(win)) ws->popupPart = partIndex;
      OpenInnerCircuitWindow(win);
      return 1;
    default:
      return 0;
  }
}

// ---- Pins, geometry and drawing ------------------------------------------------

void MapIntegratedCircuitPins(Part* parts, int index) {
  Part& p = parts[index];
  if (p.innerPinsMapped) return;
  for (int k = 0; k < MAX_TERMINALS; ++k) p.innerPin[k] = -1;
  // Records read from a file carry their pin flags only; the counts follow.
  const int limit = std::clamp(p.terminalCount, 0, MAX_TERMINALS);
  int inputs = 0;
  for (int k = 0; k < limit; ++k)
    if (p.term[k].isInput) ++inputs;
  p.inputCount = inputs;
  p.inputCount2 = limit - inputs;
  for (int type : {IC_INPUT_TYPE, IC_OUTPUT_TYPE}) {
    int ys[MAX_TERMINALS];
    int idx[MAX_TERMINALS];
    int n = 0;
    // At most MAX_TERMINALS interior parts of each type are considered.
    for (int i = 0; i < p.interiorCount && n < MAX_TERMINALS; ++i)
      if (p.interior[i].type == type) {
        ys[n] = p.interior[i].y[0];
        idx[n] = i;
        ++n;
      }
    SortWithIndex(ys, idx, n);
    int k = 0;
    for (int pin = 0; pin < limit && k < n; ++pin) {
      const bool wanted = type == IC_INPUT_TYPE ? p.term[pin].isInput != 0 : p.term[pin].isOutput != 0;
      if (!wanted) continue;
      if (type == IC_INPUT_TYPE && p.choice2 == IC_WITH_RESET_PAUSE && pin >= inputs - 2) break;
      p.innerPin[pin] = idx[k++];
    }
  }
  p.innerPinsMapped = 1;
}

// The body is 44, 60 or 120 wide by mode, and 16 high per pin on the busier side. Modes 2 and 3
// add room above and below. In mode 1 with 3 inputs and 2 outputs at y 100, H is 48, the body
// spans 76 to 124, input centres are 84, 100 and 116, and output centres are 92 and 108.
void IntegratedCircuitGeometry(Part* p, int hScroll, int vScroll) {
  const int x = p->x[0] - hScroll;
  const int y = p->y[0] - vScroll;
  const int mode = std::clamp(p->choice2, 0, 3);
  const int n = IntegratedCircuitInputPins(*p);
  const int m = IntegratedCircuitOutputPins(*p);
  const int H = 16 * std::max(n, m);
  const int half = mode == 0 ? 22 : (mode == 1 ? 30 : 60);
  int top = y - H / 2, bottom = y + H / 2;
  if (mode == 2) {
    top -= 20;
    bottom += 10;
  } else if (mode == 3) {
    top -= 20;
    bottom += 20;
  }
  auto S = [](int v) { return static_cast<short>(v); };
  p->bodyRect = RCT{S(top), S(x - half), S(bottom), S(x + half)};
  const int inL = mode == 0 ? x - 32 : (mode == 1 ? x - 40 : x - 70);
  const int outL = mode == 0 ? x + 22 : (mode == 1 ? x + 30 : x + 60);
  int pin = 0;
  for (int k = 0; k < n && pin < MAX_TERMINALS; ++k, ++pin) {
    const int c = y - 8 * (n - 1) + 16 * k;
    p->pinRect[pin] = RCT{S(c - 5), S(inL), S(c + 5), S(inL + 10)};
  }
  // Reset and Pause sit below the body, after the Input-part pins, which matches their place at
  // inputCount-2 and inputCount-1.
  if (mode == 3 && pin + 1 < MAX_TERMINALS) {
    const int t = y + H / 2 + 20;
    p->pinRect[pin++] = RCT{S(t), S(x - 35), S(t + 10), S(x - 25)};
    p->pinRect[pin++] = RCT{S(t), S(x + 25), S(t + 10), S(x + 35)};
  }
  for (int k = 0; k < m && pin < MAX_TERMINALS; ++k, ++pin) {
    const int c = y - 8 * (m - 1) + 16 * k;
    p->pinRect[pin] = RCT{S(c - 5), S(outL), S(c + 5), S(outL + 10)};
  }
  // The bounds widen by 11 each side for the pins. In modes 0 and 1 they gain 18 more on top for
  // the title drawn above the body.
  RCT b = p->bodyRect;
  b.left = S(b.left - 11);
  b.right = S(b.right + 11);
  b.top = S(b.top - 1 - (mode <= 1 ? 18 : 0));
  b.bottom = S(b.bottom + 1 + (mode == 3 ? 10 : 0));
  p->boundsRect = b;
}

// Cuts at the first dot, then keeps what follows the first caret, so "lib^adder.ckt" becomes
// "adder".
std::string IntegratedCircuitTitle(const char* name) {
  std::string s = name ? name : "";
  const size_t dot = s.find('.');
  if (dot != std::string::npos) s.resize(dot);
  const size_t caret = s.find('^');
  if (caret != std::string::npos) s = s.substr(caret + 1);
  return s;
}

void IntegratedCircuitLayout(WINDOW win, int i) {
  if (Part* p = PartOf(win, i)) {
    int h, v;
    ScrollOf(win, &h, &v);
    IntegratedCircuitGeometry(p, h, v);
  }
}

// Maps the pins first, since the labels need innerPin, and computes the geometry before the clip
// test. Nothing is drawn when the bounds miss the clip. The drawing tools are saved and restored
// around the drawing.
void IntegratedCircuitDraw(WINDOW win, int i, const RCT* clip) {
  Workspace* ws = WorkspaceFor(win);
  Part* p = PartOf(win, i);
  if (!p) return;
  int h, v;
  ScrollOf(win, &h, &v);
  MapIntegratedCircuitPins(ws->parts, i);
  IntegratedCircuitGeometry(p, h, v);
  const RCT& b = p->boundsRect;
  if (clip && (b.right <= clip->left || b.left >= clip->right || b.bottom <= clip->top ||
               b.top >= clip->bottom))
    return;
  bool anyDriven = false;
  // Unused colour is chosen when no input pin, Reset and Pause included, is driven.
  for (int k = 0; k < p->inputCount && k < MAX_TERMINALS; ++k) anyDriven |= p->term[k].driven != 0;
  COLOR fill = !anyDriven ? UnusedPartColor : (p->shorted ? ShortCircuitColor : 0x00EEEEEE);
  DRAW_CTOOLS saved;
  xvt_dwin_get_draw_ctools(win, &saved);
  CPEN pen;
  pen.width = p->selected != p->bandMark ? 3 : 1;
  CBRUSH brush;
  brush.color = fill;
  xvt_dwin_set_cpen(win, &pen);
  xvt_dwin_set_cbrush(win, &brush);
  xvt_dwin_draw_rect(win, &p->bodyRect);
  int leading = 0, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(win, &leading, &ascent, &descent);
  std::string title = IntegratedCircuitTitle(p->name);
  const int room = p->bodyRect.right - p->bodyRect.left - 4;
  while (!title.empty() && xvt_dwin_get_text_width(win, title.c_str(), -1) > room) title.pop_back();
  const int centre = (p->bodyRect.left + p->bodyRect.right) / 2;
  const int mode = std::clamp(p->choice2, 0, 3);
  // Modes 0 and 1 write the title above the body, in the room the bounds reserve; modes 2 and 3
  // write it inside the body's top.
  if (mode <= 1)
    SetTextBaselineCentred(win, title.c_str(), centre, p->bodyRect.top - leading - descent);
  else
    SetTextBaselineCentred(win, title.c_str(), centre, p->bodyRect.top + leading + ascent);
  pen.width = 1;
  brush.color = TerminalColor;
  xvt_dwin_set_cpen(win, &pen);
  xvt_dwin_set_cbrush(win, &brush);
  const int limit = std::clamp(p->terminalCount, 0, MAX_TERMINALS);
  for (int k = 0; k < limit; ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
  if (mode == 3 && p->inputCount >= 2) {
    const RCT& r = p->pinRect[p->inputCount - 2];
    const RCT& q = p->pinRect[p->inputCount - 1];
    SetTextBaselineCentred(win, "Reset", (r.left + r.right) / 2, r.top - 4);
    SetTextBaselineCentred(win, "Pause", (q.left + q.right) / 2, q.top - 4);
  }
  // Without an interior, the body is crossed out and the file name is written below it.
  if (!p->interior) {
    xvt_dwin_draw_set_pos(win, PNT{p->bodyRect.top, p->bodyRect.left});
    xvt_dwin_draw_line(win, PNT{p->bodyRect.bottom, p->bodyRect.right});
    xvt_dwin_draw_set_pos(win, PNT{p->bodyRect.top, p->bodyRect.right});
    xvt_dwin_draw_line(win, PNT{p->bodyRect.bottom, p->bodyRect.left});
    SetTextBaselineCentred(win, p->name, centre, p->bodyRect.bottom + leading + ascent);
  } else {
    for (int k = 0; k < limit; ++k) {
      const int j = p->innerPin[k];
      if (j < 0 || j >= p->interiorCount) continue;
      const char* label = p->interior[j].name;
      const RCT& r = p->pinRect[k];
      if (p->term[k].isOutput) {
        const int w = xvt_dwin_get_text_width(win, label, -1);
        xvt_dwin_draw_text(win, r.left - 4 - w, r.bottom, label, -1);
      } else {
        xvt_dwin_draw_text(win, r.right + 4, r.bottom, label, -1);
      }
    }
  }
  xvt_dwin_set_draw_ctools(win, &saved);
}

// Draws only the body and pins, with no fill, title or labels.
void IntegratedCircuitOutline(WINDOW win, int i) {
  Part* p = PartOf(win, i);
  if (!p) return;
  int h, v;
  ScrollOf(win, &h, &v);
  IntegratedCircuitGeometry(p, h, v);
  xvt_dwin_draw_rect(win, &p->bodyRect);
  const int limit = std::clamp(p->terminalCount, 0, MAX_TERMINALS);
  for (int k = 0; k < limit; ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

// Only the body counts as a hit; a point on a pin outside it gives 0.
int IntegratedCircuitHitTest(WINDOW win, int i, PNT pt) {
  Part* p = PartOf(win, i);
  if (!p) return 0;
  int h, v;
  ScrollOf(win, &h, &v);
  IntegratedCircuitGeometry(p, h, v);
  return xvt_rect_has_point(&p->bodyRect, pt) ? 1 : 0;
}

// ---- Evaluation --------------------------------------------------------------------

void IntegratedCircuitReset(WINDOW, Part* parts, int count) {
  for (int i = 0; parts && i < count; ++i) {
    Part& p = parts[i];
    if (p.type != INTEGCKT_TYPE || !p.interior) continue;
    ResetAllParts(p.window, p.interior, p.interiorCount, 0);
    if (p.window) {
      InnerWindowRestart(p.window);
      InnerWindowAdvance(p.window, 0.0, true);
    }
  }
}

// Does nothing unless the interior's pins match. Input pins without a driver leave their interior
// Input untouched. hasValue is set only after CheckOutputs, so the first pass compares against no
// value.
void IntegratedCircuitPropagate(WINDOW win, Part* parts, int count, int index) {
  Part* p = &parts[index];
  if (!p->interior || p->interiorCount <= 0) return;
  MapIntegratedCircuitPins(parts, index);
  if (!PinsMatchInterior(*p)) return;
  const int n = IntegratedCircuitInputPins(*p);
  for (int k = 0; k < n; ++k) {
    if (p->term[k].driverPart < 0) continue;
    GetInputValue(parts, index, k);
    const int j = p->innerPin[k];
    if (j < 0 || j >= p->interiorCount) continue;
    p->interior[j].term[0].value = p->term[k].value;
    IcInputTerminalTickPropagate(p->window, p->interior, p->interiorCount, j);
  }
  if (p->choice2 == IC_WITH_RESET_PAUSE && p->inputCount >= 2) {
    const int reset = p->inputCount - 2;
    const int pause = p->inputCount - 1;
    const double before = p->term[reset].value;
    // Resets only on a rising edge through 2.0: 0 to 5 resets, while 5 to 5 or 1 to 2 does not.
    if (GetInputValue(parts, index, reset) && before < 2.0 && Above2(p->term[reset].value)) {
      ResetAllParts(p->window, p->interior, p->interiorCount, 0);
      if (p->window) {
        InnerWindowRestart(p->window);
        InnerWindowAdvance(p->window, 0.0, true);
      }
    }
    // While Pause is high, outputs are neither checked nor copied, and hasValue is left unchanged.
    if (GetInputValue(parts, index, pause) && Above2(p->term[pause].value)) return;
  }
  const bool changed = CheckOutputs(*p, true);
  p->hasValue = 1;
  if (changed) {
    MarkDependents(parts, index, count);
    PropagateChanges(win, parts, count);
  }
}

// Writes each mapped input's current value into its interior Input part, starting from NOVALUE
// before ReadInputValue. It then advances the interior by dt, updates the output hashes without
// copying values, and propagates outward on a change. The inner window advances last, after the
// interior.
void IntegratedCircuitTick(WINDOW win, Workspace* ws, Part* parts, int count, int index, double dt) {
  Part* p = &parts[index];
  if (!p->interior || p->interiorCount <= 0) return;
  MapIntegratedCircuitPins(parts, index);
  const int n = IntegratedCircuitInputPins(*p);
  for (int k = 0; k < n; ++k) {
    const int j = p->innerPin[k];
    if (j < 0 || j >= p->interiorCount) continue;
    double v = NOVALUE;
    ReadInputValue(parts, index, k, &v);
    p->interior[j].term[0].value = v;
  }
  AdvanceParts(p->window, ws, p->interior, p->interiorCount, dt);
  if (CheckOutputs(*p, false)) {
    MarkDependents(parts, index, count);
    PropagateChanges(win, parts, count);
  }
  InnerWindowAdvance(p->window, dt, false);
}

// ---- Registration ----------------------------------------------------------------

namespace {

// The pin index argument is ignored; a new part always opens the dialog with -1.
void IcCreateSlot(WINDOW win, int) { IntegratedCircuitDialog(win, -1); }

void IcPurgeReplace(WINDOW win, int i, const char* file, int mode) { ReplaceIntegratedCircuit(win, i, file, mode); }
void LoadPackageCommand(WINDOW) { LoadPackage(); }
void OpenLessonEntry(WINDOW win, int command) { OpenLessonCommand(win, command); }

}  // namespace

// Registers the pin parts first, then the Integrated Circuit class, built once as a static. The
// same Propagate serves both propagation and tick propagation. It also installs the reset hook,
// the list invalidation hook and the workspace and lesson services.
void RegisterIntegratedCircuitParts() {
  RegisterIcPinParts();
  static const PartClass ic = [] {
    PartClass c;
    c.Create = IcCreateSlot;
    c.Layout = IntegratedCircuitLayout;
    c.Draw = IntegratedCircuitDraw;
    c.Outline = IntegratedCircuitOutline;
    c.Dialog = IntegratedCircuitDialog;
    c.HitTest = IntegratedCircuitHitTest;
    c.Propagate = IntegratedCircuitPropagate;
    c.TickPropagate = IntegratedCircuitPropagate;
    c.Tick = IntegratedCircuitTick;
    c.TimeDriven = 1;
    c.sourceEval = SourceEval::None;
    c.tickPropagateEval = TickPropagateEval::TickPropagate;
    c.button = 429;
    c.commands[0] = 772;
    return c;
  }();
  static const PartFamilyEntry rows[] = {{INTEGCKT_TYPE, &ic}};
  RegisterPartFamily(rows);
  RegisterPartHook(PartHook::IntegratedCircuitReset, INTEGCKT_TYPE, IntegratedCircuitReset);
  CircuitHooksGet().invalidateIntegratedCircuitList = InvalidateIntegratedCircuitList;
  WorkspaceServices& services = WorkspaceServicesGet();
  services.ReplaceIntegratedCircuit = IcPurgeReplace;
  services.OpenInnerCircuitWindow = OpenInnerCircuitWindow;
  services.LoadPackage = LoadPackageCommand;
  services.ShowCircuitRequirements = ShowCircuitRequirements;
  services.WorkspaceCreated = LessonsMenu;
  services.CloseInstructions = CloseInstructions;
  services.OpenLessonEntry = OpenLessonEntry;
  services.LessonPartPositions = LessonPartPositions;
  services.LessonStepFirstPart = LessonStepFirstPart;
  services.BuildLesson = BuildLesson;
  services.EditLesson = EditLesson;
  WindowHooksGet().NotifyLessonAnimationEnded = LessonAnimationEnded;
}
