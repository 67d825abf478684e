// Array Table: outputs an array read from an array file of the Funcgen
// folder. Its dialog lists the folder's array files with their shapes and
// opens the table editor to make or change one, or deletes one.
//
// The part keeps one array: it is read again only when the file's path,
// size, modification time or inode changed since the last read, and the
// same array (same id) takes the new contents.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "arrays/array_file.h"
#include "arrays/array_folders.h"
#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "core/part_window.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace_draw.h"
#include "parts/arraymath/array_table_parts.h"
#include "parts/arraymath/module_frame.h"
#include "parts/files/file_op_frame.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/crc32.h"
#include "support/part_symbols.h"
#include "support/terminals.h"
#include "toolkit/xvt_res.h"

// Control ids here are the ones the handler and helpers look up: 21 the file list, 60 and 61 the
// shape lines, 50 to 53 the file buttons, and 10, 11 and 12 end the dialog, with 12 shown only for
// a part that already exists.
XVT_RES_WINDOW(3381, "Array Table Settings", GroupBegin(19, "Array Files"), Text(20, "Name:"),
               ListButton(21).W(260), Text(60, "").W(300), Text(61, "").W(300), Button(51, "New..."),
               Button(50, "Edit...").SameRow(), Button(52, "Delete...").SameRow(), Button(53, "Refresh").SameRow(),
               GroupEnd(), DefButton(10, "OK"), Button(11, "Cancel"), Button(12, "Delete"));

namespace fs = std::filesystem;

namespace {

// Pin 0 is the array output drawn as a terminal and pin 1 the name input drawn as an oval;
// ArrayTableDraw draws them in that order and Propagate reads the name from pin 1.
constexpr ModulePin kPins[] = {{0, -30, false, PinLook::Terminal}, {-75, 0, true, PinLook::Oval}};
// The body {-25, -70, 25, 70} and the margins 11 and 1 are written out again by hand in
// ArrayTableDraw's rectangles and clip test, so a change here needs the same change there.
const ModuleRow kRow{
    .type = ARRAYTABLE_TYPE, .name = "Array Table", .pins = kPins, .pinCount = 2, .inputCount = 1,
    .body = {-25, -70, 25, 70}, .marginTop = 11, .marginBottom = 1, .marginLeft = 1, .marginRight = 1,
    .fill = FillFrom::ArraySlot0, .alwaysPlace = true, .placeCursor = CURSOR_PLACE, .nameLabel = false,
    .dialogCreates = true,
};

// The dialogs' shared state: the last table chosen and the folder's list.
struct ListEntry {
  std::string name;  // without ".arr"
  // Read by ArrayFileReadHeader in LoadArrayFileList, with its fileName set to the full file name
  // before the read.
  ArrayFileHeader header;
};
// Holds the name with ".arr", at most 255 characters; filled from the first list entry while empty
// and replaced on OK in ArrayTableDialog.
std::string g_tableName;
std::vector<ListEntry> g_list;
// Lets LoadArrayFileList skip the folder scan unless a reload is asked for.
bool g_listLoaded = false;

// What the part last read, in its state doubles: the name's CRC, size,
// modification time (seconds, nanoseconds), inode, device and the array id.
enum CacheSlot { kName = 0, kSize, kSec, kNsec, kInode, kDevice, kArray, kCacheSlots };

// Fills every slot but kArray from stat of the resolved path; false when the name does not resolve
// or stat fails, which Propagate treats as no file.
bool FileKey(const char* name, double key[kCacheSlots]) {
  fs::path path;
  if (!ArrayResolveFileName(ArrayFuncgenFolder(), name, false, &path, nullptr)) return false;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  // The CRC of the full path stands for the name, so another file with the same size and time
  // still counts as changed.
  key[kName] = Crc32Update(0, reinterpret_cast<const uint8_t*>(path.c_str()), static_cast<int>(path.native().size()));
  key[kSize] = static_cast<double>(st.st_size);
  key[kSec] = static_cast<double>(st.st_mtim.tv_sec);
  key[kNsec] = static_cast<double>(st.st_mtim.tv_nsec);
  key[kInode] = static_cast<double>(st.st_ino);
  key[kDevice] = static_cast<double>(st.st_dev);
  return true;
}

// Reads the file named by the name text into the part's array (made or
// reshaped under its id). A header that does not read gives -1, values that
// do not read 0 (a damaged file leaves an array of the same shape as it
// was), a read 1.
int ReadTable(Part* parts, int i) {
  Part& p = parts[i];
  ArrayFileHeader h{};
  // An unreadable header leaves the part's array untouched.
  if (!ArrayFileReadHeader(p.name, &h)) return -1;
  int32_t sizes[10];
  // The header's dimension count bounds the copy into the int32_t sizes that the array calls take.
  for (int d = 0; d < h.dimensions; ++d) sizes[d] = h.sizes[d];
  int t = -1;
  bool ok = true;
  // No array under slot 0 yet: one is made with the header's shape.
  if (!ArrayFind(p.arraySlots[0], &t)) {
    ok = ArrayNewPartArray(parts, i, 0, h.parameters, h.dimensions, sizes, h.types);
  } else {
    const ArrayRecord& r = ArrayRecordAt(t);
    // The array is reshaped only when the parameter count, dimension count, any size or any type
    // code differs; an unchanged shape keeps the array and only its values are read again.
    bool same = r.parameters == h.parameters && r.dimensions == h.dimensions;
    for (int d = 0; same && d < h.dimensions; ++d) same = r.sizes[d] == sizes[d];
    for (int k = 0; same && k < h.parameters; ++k) same = r.types[k] == h.types[k];
    if (!same) ok = ArrayResizePartArray(parts, i, 0, h.parameters, h.dimensions, sizes, h.types);
  }
  // A failed make or reshape is reported like an unreadable header.
  if (!ok) return -1;
  return ArrayFileReadIntoPart(parts, i) ? 1 : 0;
}

void LabelText(WINDOW dlg, int id, const char* text) {
  // A control id that does not exist is skipped without error.
  if (WINDOW c = xvt_win_get_ctl(dlg, id)) xvt_vobj_set_title(c, text);
}

// Lives on ArrayTableDialog's stack and reaches the handler as the window data; result starts at
// 11, the Cancel id, and ArrayTableDialog acts only on 10 or 12.
struct DialogRecord {
  std::string name;  // working name, without extension
  bool existing = false;
  WINDOW dialog = NULL_WIN;
  int result = 11;
};

std::string StripExt(const std::string& s) {
  char buf[PART_TEXT_SIZE];
  // The copy through a PART_TEXT_SIZE buffer cuts a longer name to fit before StripExtension runs.
  std::snprintf(buf, sizeof buf, "%s", s.c_str());
  StripExtension(buf);
  return buf;
}

// The shape line of texts 60 and 61, stopping with "..." past 200 characters.
std::string ShapeText(int count, const char* one, const char* many, auto item) {
  char buf[64];
  std::string s;
  // A count of 1 uses the singular opening, any other the format with the count; three parameters
  // of type 'D' give "3 Parameters ( D, D, D )".
  if (count == 1) s = one;
  else {
    PartFormat(buf, sizeof buf, many, count);
    s = buf;
  }
  for (int k = 0; k < count; ++k) {
    // The length is checked before each item, so the text may pass 200 by one item before "..." is
    // added, and the closing " )" is then left off.
    if (s.size() > 200) {
      s += "...";
      return s;
    }
    if (k > 0) s += ",";
    s += item(k);
  }
  return s + " )";
}

void RefreshInfo(DialogRecord& r) {
  // Both shape lines are cleared first, so no selection or an unreadable header leaves them empty
  // and Edit disabled.
  LabelText(r.dialog, 60, "");
  LabelText(r.dialog, 61, "");
  bool editable = false;
  const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(r.dialog, 21));
  std::string name;
  if (sel >= 0 && GetArrayFileListEntry(sel, &name)) {
    ArrayFileHeader h{};
    if (ArrayFileReadHeader((name + ".arr").c_str(), &h)) {
      const std::string params = ShapeText(h.parameters, "1 Parameter (", "%d Parameters (", [&](int k) {
        return std::string(" ") + h.types[k];
      });
      const std::string dims = ShapeText(h.dimensions, "1 Dimension (", "%d Dimensions (", [&](int k) {
        std::string item = " ";
        return item += std::to_string(h.sizes[k]);
      });
      LabelText(r.dialog, 60, params.c_str());
      LabelText(r.dialog, 61, dims.c_str());
      // Edit is offered only for shapes the table editor can show.
      editable = ArrayTableEditable(h.parameters, h.dimensions, h.sizes);
    }
  }
  if (WINDOW edit = xvt_win_get_ctl(r.dialog, 50)) xvt_vobj_set_enabled(edit, editable);
}

void FillList(DialogRecord& r, bool reload) {
  LoadArrayFileList(reload);
  WINDOW list = xvt_win_get_ctl(r.dialog, 21);
  // The list is rebuilt from g_list in its sorted order, so a list index equals a g_list index,
  // which GetArrayFileListEntry and FindArrayFileListEntry rely on.
  xvt_list_clear(list);
  for (const ListEntry& e : g_list) xvt_list_add(list, -1, e.name.c_str());
}

void SelectEntry(DialogRecord& r) {
  WINDOW list = xvt_win_get_ctl(r.dialog, 21);
  // An empty folder clears the working name and disables the list.
  if (g_list.empty()) {
    r.name.clear();
    xvt_vobj_set_enabled(list, false);
    return;
  }
  if (!r.name.empty()) {
    // A name no longer in the list keeps r.name but selects nothing.
    const int k = FindArrayFileListEntry(r.name);
    if (k >= 0) xvt_list_set_sel(list, k, true);
  } else {
    // An empty name takes the first entry's name.
    r.name = g_list[0].name;
  }
  xvt_vobj_set_enabled(list, true);
}

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  // Events that arrive before the record is attached are ignored.
  auto* r = static_cast<DialogRecord*>(xvt_vobj_get_data(dlg));
  if (!r) return 0;
  int end = ModuleDialogEnding(dlg, ev, 10, 11);
  if (end == 10) end = 0;  // Enter does not end this dialog
  if (ev->type == E_CREATE) {
    r->dialog = dlg;
    // The cached list is used here; only the buttons rescan the folder.
    FillList(*r, false);
    SelectEntry(*r);
    if (WINDOW del = xvt_win_get_ctl(dlg, 12)) xvt_vobj_set_visible(del, r->existing);
    RefreshInfo(*r);
  } else if (ev->type == E_CONTROL) {
    const int id = ev->v.ctl.id;
    switch (id) {
      case 10:
      case 11:
      // The three buttons end the dialog with their own id; 12 makes ArrayTableDialog delete the
      // part.
      case 12: end = id; break;
      case 21: {
        std::string name;
        // An index outside the list leaves the working name as it was.
        if (GetArrayFileListEntry(xvt_list_get_sel_index(xvt_win_get_ctl(dlg, 21)), &name)) r->name = name;
        break;
      }
      case 50: {
        char buf[PART_TEXT_SIZE];
        // EditArrayTable writes the saved name, with ".arr", back into this buffer, hence a
        // PART_TEXT_SIZE copy rather than the string.
        std::snprintf(buf, sizeof buf, "%s", r->name.c_str());
        if (EditArrayTable(buf, PART_TEXT_SIZE, 1)) {
          // The folder is rescanned before selecting, since the saved file may be new or saved
          // under another name.
          FillList(*r, true);
          r->name = StripExt(buf);
          SelectEntry(*r);
        }
        break;
      }
      case 51: {
        char buf[PART_TEXT_SIZE] = {};
        // An empty buffer and load 0 open the editor on a new table.
        if (EditArrayTable(buf, sizeof buf, 0)) {
          r->name = StripExt(buf);
          FillList(*r, true);
          SelectEntry(*r);
        }
        break;
      }
      case 52:
        // The file is removed only after the user confirms; the name is cleared so SelectEntry
        // falls back to the first entry.
        if (!r->name.empty() && DeleteArrayFile(r->name.c_str())) {
          FillList(*r, true);
          r->name.clear();
          SelectEntry(*r);
        }
        break;
      case 53:
        // Rescans the folder and falls back to the first entry.
        FillList(*r, true);
        r->name.clear();
        SelectEntry(*r);
        break;
      default: break;
    }
    // The shape lines and Edit button follow every control event unless the dialog is ending.
    if (!end) RefreshInfo(*r);
  }
  ModuleDialogEnd(dlg, &r->result, end);
  return 0;
}

}  // namespace

bool ArrayTableEditable(int parameters, int dimensions, const int32_t sizes[]) {
  // One dimension takes 1 to 10 parameters and up to 1000 rows; two dimensions take one parameter
  // at up to 1000 by 10, so sizes {1000, 11} are refused, as is any other dimension count.
  if (dimensions == 1) return parameters >= 1 && parameters <= 10 && sizes[0] <= 1000;
  return dimensions == 2 && parameters == 1 && sizes[0] <= 1000 && sizes[1] <= 10;
}

void LoadArrayFileList(short reload) {
  if (g_listLoaded && !reload) return;
  g_list.clear();
  g_listLoaded = true;
  std::error_code ec;
  // A directory error ends the scan quietly, keeping what was gathered so far.
  for (fs::directory_iterator it(ArrayFuncgenFolder(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    // Only names longer than ".arr" that end in it are taken: "a.arr" passes, ".arr" alone does
    // not.
    if (file.size() < 5 || file.compare(file.size() - 4, 4, ".arr") != 0) continue;
    ListEntry e{file.substr(0, file.size() - 4), {}};
    std::snprintf(e.header.fileName, sizeof e.header.fileName, "%s", file.c_str());
    // A file whose header does not read is left out of the list.
    if (!ArrayFileReadHeader(file.c_str(), &e.header)) continue;
    g_list.push_back(e);
  }
  // std::string comparison sorts by byte value, so uppercase names come before lowercase ones.
  std::sort(g_list.begin(), g_list.end(), [](const ListEntry& a, const ListEntry& b) { return a.name < b.name; });
  // The first sorted name becomes the proposal only while none is set.
  if (g_tableName.empty() && !g_list.empty()) g_tableName = g_list[0].name + ".arr";
}

int ArrayFileListCount() { return static_cast<int>(g_list.size()); }

int FindArrayFileListEntry(const std::string& name) {
  // Linear search returning the first match, or -1 when the name is absent.
  for (size_t k = 0; k < g_list.size(); ++k)
    if (g_list[k].name == name) return static_cast<int>(k);
  return -1;
}

bool GetArrayFileListEntry(int k, std::string* name) {
  if (k < 0 || k >= static_cast<int>(g_list.size())) return false;
  *name = g_list[static_cast<size_t>(k)].name;
  return true;
}

bool DeleteArrayFile(const char* name) {
  // Only the Delete answer continues; Cancel returns false without a message.
  if (xvt_dm_post_ask("Delete", "Cancel", nullptr,
                      "Are you sure you want to permanently delete Array File named \"%s\"", name) != RESP_DEFAULT)
    return false;
  fs::path path;
  std::error_code ec;
  const std::string file = std::string(name) + ".arr";
  // A name that does not resolve or a remove that fails, including a file already gone, for which
  // fs::remove returns false, gives the one error message.
  if (!ArrayResolveFileName(ArrayFuncgenFolder(), file, true, &path, nullptr) || !fs::remove(path, ec)) {
    xvt_dm_post_error("Error - file not deleted.");
    return false;
  }
  return true;
}

const std::string& ArrayTableName() { return g_tableName; }

int ArrayTableCreateNamed(WINDOW win, const char* name, short place) {
  return ModuleCreateNamed(win, kRow, name, place);
}
// Index -1 opens the dialog for a new part, created on OK.
void ArrayTableCreate(WINDOW win, int) { ArrayTableDialog(win, -1); }
void ArrayTableLayout(WINDOW win, int i) { ModuleLayout(win, kRow, i); }
void ArrayTableOutline(WINDOW win, int i) { ModuleOutline(win, kRow, i); }
int ArrayTableHitTest(WINDOW win, int i, PNT p) { return ModuleHitTest(win, kRow, i, p); }
int32_t ArrayTableDialogHandler(WINDOW dlg, EVENT* ev) { return DialogHandler(dlg, ev); }

// The body comes after the terminals, always in the array's colour.
void ArrayTableDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* pp = PartAt(win, i, &x, &y);
  if (!pp) return;
  Part& p = *pp;
  // Rectangles are top, left, bottom, right: the body is 50 high and 140 wide around the part's
  // point, the bounds 11 above and 1 beyond each other side.
  p.bodyRect = RCT{y - 25, x - 70, y + 25, x + 70};
  p.boundsRect = RCT{p.bodyRect.top - 11, p.bodyRect.left - 1, p.bodyRect.bottom + 1, p.bodyRect.right + 1};
  // Parts outside the clip area return before layout or drawing.
  if (!PartClipMeets(clip, p.boundsRect)) return;
  ModuleLayout(win, kRow, i);
  const int pen = PartPenWidth(p);
  PartSetTools(win, pen, TerminalColor);
  // The output terminal shows whether the part holds a value.
  DrawOutputTerminal(win, &p.pinRect[0], p.hasValue != 0);
  xvt_dwin_draw_oval(win, &p.pinRect[1]);
  PartRestoreTools(win);
  // The body takes the colour of the array in slot 0.
  PartSetTools(win, pen, ArrayColor(p.arraySlots[0]));
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  PartRestoreTools(win);
  ModuleDrawText(win, x - 35, y - 11, TextAlign::Left, "Array Table");
  ModuleDrawText(win, x - 62, y + 4, TextAlign::Left, "Name Input");
  std::string name = p.name;
  // The last four characters, taken to be ".arr", are dropped: "wave.arr" shows "wave", and a name
  // of four or fewer shows nothing.
  name.resize(name.size() > 4 ? name.size() - 4 : 0);
  DrawTextCut(win, x - 62, y + 20, name.c_str(), 125);
}

int ArrayTableDialog(WINDOW win, int i) {
  // Index -1 means a new part; an index with no part returns 0 without opening anything.
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  DialogRecord r;
  // An existing part proposes its own name, a new one the last table chosen.
  r.name = StripExt(p ? p->name : g_tableName);
  r.existing = p != nullptr;
  // r stays on this stack and its result is read right after the call.
  xvt_win_create_res(3381, xvt_app_task_window(), EM_ALL, ArrayTableDialogHandler, &r);
  // Delete returns 1 for a new part too, with nothing to delete.
  if (r.result == 12) {
    if (p) DeletePart(win, i);
    return 1;
  }
  if (r.result != 10) return 0;
  g_tableName = r.name + ".arr";
  if (g_tableName.size() > 255) g_tableName.resize(255);
  if (p) {
    // The old array is freed, so the next Propagate finds no array under slot 0, makes a new one
    // and misses the cache on the array id.
    ErasePart(win, i);
    ArrayFreePartArrays(PartWorkspaceOf(win)->parts, i);
    p = PartOfWindow(win, i);
    // The name is cut to the part's name field.
    std::snprintf(p->name, sizeof p->name, "%s", g_tableName.c_str());
    DrawPart(win, i, nullptr);
  } else {
    ArrayTableCreateNamed(win, g_tableName.c_str(), 1);
  }
  return 1;
}

void ArrayTablePropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  double name = NOVALUE;
  // name starts as NOVALUE for ReadInputValue to fill.
  ReadInputValue(parts, i, 1, &name);
  p.term[1].value = name;
  std::string fromWire;
  // A name from the wire, limited to PART_TEXT_SIZE - 5 so ".arr" and the terminator fit, replaces
  // the part's name; otherwise the name set in the dialog stays.
  if (FileNameFromInput(name, &fromWire, PART_TEXT_SIZE - 5))
    std::snprintf(p.name, sizeof p.name, "%s.arr", fromWire.c_str());
  double key[kCacheSlots] = {};
  const bool found = FileKey(p.name, key);
  key[kArray] = p.arraySlots[0];
  // A hit needs the file found, the array still existing and all seven slots equal to the state,
  // array id included; then nothing is read and the output is sent again.
  const bool same = found && IsArray(p.arraySlots[0]) && std::equal(key, key + kCacheSlots, p.state);
  if (!same) {
    // The state is cleared before reading, so a failed read leaves no key that could match next
    // time.
    std::fill(p.state, p.state + kCacheSlots, 0.0);
    const int read = found ? ReadTable(parts, i) : -1;
    // Without a file the output keeps its id, whose cells hold no value any
    // more; a damaged one leaves the array as it was.
    if (read < 0 && IsArray(parts[i].arraySlots[0])) ArraySetAllNoValue(parts[i].arraySlots[0]);
    // Both failures return with nothing cached and the output left as it was, so the next
    // Propagate tries to read again.
    if (read <= 0) return;
    // The id is read again because ReadTable may have just made the array.
    key[kArray] = parts[i].arraySlots[0];
    std::copy(key, key + kCacheSlots, parts[i].state);
  }
  // The output carries the array's id, not its values.
  parts[i].term[0].value = parts[i].arraySlots[0];
  parts[i].hasValue = 1;
  MarkDependents(parts, i, count);
  PropagateChanges(win, parts, count);
}

const PartClass& ArrayTableClass() {
  // Built once, on the first call.
  static const PartClass c = [] {
    PartClass k = ModuleClass(kRow, ArrayTableDraw, ArrayTableLayout, ArrayTableDialog, ArrayTableOutline,
                              ArrayTableCreate, ArrayTableHitTest, ArrayTablePropagate);
    k.ResetInit = nullptr;  // the array stays across resets
    k.sourceEval = SourceEval::Propagate;
    return k;
  }();
  return c;
}
