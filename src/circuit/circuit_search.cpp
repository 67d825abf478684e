/*
 * Runs the modal Search By Content dialog and the file searches behind it. The handler fills the
 * kinds list from the part catalog plus a final old-components entry. Search Now turns the chosen
 * row into a CircuitSearchQuery, asks for a name fragment for four types, and calls
 * SearchCircuits. SearchCircuits tests each .cct file of the Circuits folder, or of every folder
 * directly under the start-up folder, line by line or, for old components, with a full part scan
 * comparing versions. Entries from sub-folders carry a backslash-separated folder prefix that
 * CircuitSearchEntryPath undoes for Open and Delete, so the record keeps which mode made the list.
 * Settings persist in globals only when the dialog ends with Done or Open.
 */
#include "circuit/circuit_search.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "circuit/circuit_hooks.h"
#include "circuit/circuit_scan.h"
#include "circuit/circuit_writer.h"
#include "circuit/folders.h"
#include "support/confined_files.h"
#include "support/core_hooks.h"
#include "support/part_symbols.h"
#include "support/small_dialogs.h"
#include "toolkit/xvt.h"

namespace fs = std::filesystem;

namespace {

// Control ids; kDone and kOpen also serve as the results CloseWith stores.
constexpr int32_t kDone = 10;
constexpr int32_t kKinds = 20;
constexpr int32_t kLabel = 30;
constexpr int32_t kSearchNow = 40;
constexpr int32_t kStatus = 50;
constexpr int32_t kResults = 60;
constexpr int32_t kOpen = 80;
constexpr int32_t kDelete = 90;
constexpr int32_t kSubFolders = 95;
constexpr int32_t kWrite = 96;
// Appended to the kinds list after every catalog row.
constexpr const char* kOldComponents = "Files with old components";
// Circuit files are small; a line longer than this is cut when compared.
constexpr size_t kMaxTextFragment = 8192;

XVT_RES_WINDOW(CIRCUIT_SEARCH_RESOURCE, "Search By Content",
               Text(kLabel, "List Files Containing:"), ListButton(kKinds).W(300),
               Button(kSearchNow, "Search Now").Inline(),
               Check(kSubFolders, "Search All Sub Directories"),
               Text(kStatus, "Ready to start search.").W(440), ListBox(kResults).W(440).Lines(14),
               Button(kOpen, "Open").Disabled(), Button(kDone, "Done"),
               Button(kDelete, "Delete...").Disabled(), Button(kWrite, "Write...").Disabled());

// Remembered from one opening of the dialog to the next.
bool g_subFolders = false;
// Whether the entries of the last finished search carry a folder prefix; Open and Delete need it
// to rebuild a path.
bool g_lastSearchSubFolders = false;

// The four types FragmentPrompt has a prompt for; their kinds-list entries end in "...".
bool TakesFragment(int32_t type) { return type == 47 || type == 48 || type == 50 || type == 79; }

const char* FragmentPrompt(int32_t type) {
  switch (type) {
    case 47: return "Enter Optional Integrated Circuit Name Fragment (case matters)";
    case 48: return "Enter Optional Advanced Logic Name Fragment (case matters)";
    case 50: return "Enter Optional Note Contents Fragment (case matters)";
    default: return "Enter Optional Information Title Fragment (case matters)";
  }
}

// The text between a line's first "<" and first ">", or null.
bool LineElementName(const char* line, std::string* name, const char** after) {
  // Both are the first on the line, so "</part>" gives "/part" and "<a>x</a>" gives "a"; a '>'
  // before the first '<' makes the line no element.
  const char* open = std::strchr(line, '<');
  const char* close = std::strchr(line, '>');
  if (!open || !close || close < open) return false;
  name->assign(open + 1, close);
  *after = close + 1;
  return true;
}

// The file itself, not what a link planted in its place points at.
FILE* OpenForLines(const char* fileName) { return fileName ? ConfinedFopenFile(fileName, "rb") : nullptr; }

void SetStatus(WINDOW dlg, const char* text) {
  if (WINDOW c = xvt_win_get_ctl(dlg, kStatus)) xvt_vobj_set_title(c, text);
}

void Enable(WINDOW dlg, int32_t id, bool on) {
  if (WINDOW c = xvt_win_get_ctl(dlg, id)) xvt_vobj_set_enabled(c, on);
}

void RefreshAfterSearch(WINDOW dlg) {
  WINDOW list = xvt_win_get_ctl(dlg, kResults);
  const int n = list ? xvt_list_count_all(list) : 0;
  // The first result is selected, so Open and Delete act on something as soon as they are enabled.
  if (n > 0) xvt_list_set_sel(list, 0, true);
  Enable(dlg, kOpen, n > 0);
  Enable(dlg, kDelete, n > 0);
  Enable(dlg, kWrite, n > 0);
  char text[96];
  if (n == 0) std::snprintf(text, sizeof text, "Search Complete. No matching files found.");
  else if (n == 1) std::snprintf(text, sizeof text, "Search Complete. One matching file found.");
  else std::snprintf(text, sizeof text, "Search Complete. Found %d matching files.", n);
  SetStatus(dlg, text);
}

bool CopySelectedEntry(WINDOW dlg, CircuitSearchRecord* r) {
  WINDOW list = xvt_win_get_ctl(dlg, kResults);
  const int sel = list ? xvt_list_get_sel_index(list) : -1;
  // False when nothing is selected; otherwise the selected text goes into r->entry.
  if (sel < 0) return false;
  return xvt_list_get_elt(list, sel, r->entry, sizeof r->entry);
}

void CloseWith(WINDOW dlg, CircuitSearchRecord* r, int32_t result) {
  // Stored before the window goes, since CircuitSearchDialog reads it from the record afterwards.
  r->result = result;
  xvt_vobj_destroy(dlg);
}

}  // namespace

// Reads lines until an element named name whose text, up to the next '<', equals value. Meeting
// stopName returns stopMatches != 0, and with stopMatches set the first name element decides. E.g.
// "choice", "", "/part", 1: a part with no choice line or an empty one matches; <choice>3</choice>
// does not.
bool FindElementValueLine(XmlSource* src, const char* name, const char* value,
                          const char* stopName, int16_t stopMatches) {
  char line[XML_LINE_SIZE];
  std::string element;
  const char* after = nullptr;
  while (XmlReadLine(src, line) >= 0) {
    if (!LineElementName(line, &element, &after)) continue;
    if (stopName && element == stopName) return stopMatches != 0;
    if (element != name) continue;
    const char* end = std::strchr(after, '<');
    const std::string text = end ? std::string(after, end) : std::string(after);
    if (text == value) return true;
    if (stopMatches) return false;
  }
  return false;
}

// Only the first name element before stopName is tested. When its line has no '<', following lines
// are joined with '\n' until one has it or the text reaches kMaxTextFragment.
bool FindElementTextFragment(XmlSource* src, const char* name, const char* fragment,
                             const char* stopName) {
  char line[XML_LINE_SIZE];
  std::string element;
  const char* after = nullptr;
  while (XmlReadLine(src, line) >= 0) {
    if (!LineElementName(line, &element, &after)) continue;
    if (stopName && element == stopName) return false;
    if (element != name) continue;
    // The text may go on over further lines (long texts stand on their own).
    std::string text;
    const char* end = std::strchr(after, '<');
    text.assign(after, end ? end : after + std::strlen(after));
    while (!end && text.size() < kMaxTextFragment && XmlReadLine(src, line) >= 0) {
      end = std::strchr(line, '<');
      text += '\n';
      text.append(line, end ? static_cast<size_t>(end - line) : std::strlen(line));
    }
    // A plain substring test, so case matters, as the prompts say.
    return text.find(fragment) != std::string::npos;
  }
  return false;
}

bool CircuitContainsPart(const char* fileName, int32_t type, int32_t choice, const char* fragment) {
  // Read line by line from the file itself, with no CRC check.
  FILE* f = OpenForLines(fileName);
  if (!f) return false;
  XmlSource src = XmlSourceOfFile(f);
  bool found = false;
  if (XmlFindElementLine(&src, "workspace")) {
    const char* symbol = PartTypeSymbol(type);
    char choiceText[16];
    std::snprintf(choiceText, sizeof choiceText, "%d", choice);
    // Name texts are stored escaped; so is the fragment looked for.
    char escaped[ESCAPED_TEXT_SIZE] = {};
    if (fragment) EscapeXmlText(fragment, escaped, sizeof escaped);
    // Each pass finds the next part of the type anywhere further on, then tests only that part's
    // lines, up to its "/part".
    while (!found && FindElementValueLine(&src, "type", symbol, nullptr, 0)) {
      // A non-empty fragment overrules choice; choice below 0 takes any part of the type, above 0
      // needs that number, and 0 needs the choice missing or empty.
      if (escaped[0]) found = FindElementTextFragment(&src, "comment", escaped, "/part");
      else if (choice < 0) found = true;
      else if (choice > 0) found = FindElementValueLine(&src, "choice", choiceText, "/part", 0);
      else found = FindElementValueLine(&src, "choice", "", "/part", 1);
    }
  }
  std::fclose(f);
  return found;
}

// The scan's own result is not used: a version difference met before damage still counts.
bool CircuitHasOtherVersions(const char* fileName) {
  bool other = false;
  ScanCircuitParts(fileName, false, [&](const char* symbol, int32_t, int32_t version) {
    // Parts with an empty type symbol are passed over.
    if (!symbol[0]) return true;
    if (version != PartTypeVersion(PartTypeFromSymbol(symbol))) other = true;
    return !other;
  });
  return other;
}

void SearchCircuitFiles(const fs::path& folder, const char* prefix, const CircuitSearchQuery& query,
                        std::vector<std::string>* results, int32_t* matches, int32_t* searched,
                        const std::function<void(int32_t, int32_t)>& progress) {
  for (const fs::path& file : CircuitFilesIn(folder)) {
    const std::string path = file.string();
    const bool match = query.oldComponents
                           ? CircuitHasOtherVersions(path.c_str())
                           : CircuitContainsPart(path.c_str(), query.type, query.choice,
                                                 query.fragment.c_str());
    if (match) {
      const std::string name = file.filename().string();
      // E.g. a.cct found in folder Lab with prefix "Lab" is stored as "Lab\a.cct"; with an empty
      // prefix just as "a.cct".
      results->push_back(prefix && prefix[0] ? std::string(prefix) + "\\" + name : name);
      ++*matches;
    }
    ++*searched;
    // Called after every file, match or not, with totals running across all folders of one search.
    if (progress) progress(*matches, *searched);
  }
}

std::vector<std::string> SearchCircuits(const CircuitSearchQuery& query, bool subFolders,
                                        const std::function<void(int32_t, int32_t)>& progress) {
  std::vector<std::string> results;
  int32_t matches = 0;
  int32_t searched = 0;
  if (!subFolders) {
    SearchCircuitFiles(FolderPath(FOLDER_CIRCUITS), "", query, &results, &matches, &searched,
                       progress);
    return results;
  }
  // One level below the start-up folder; its own files are not searched.
  DIRECTORY startup{};
  SetStartupDirectory(&startup);
  // Each folder's own name becomes the prefix of its entries.
  for (const fs::path& folder : CircuitSubFolders(startup.path))
    SearchCircuitFiles(folder, folder.filename().string().c_str(), query, &results, &matches,
                       &searched, progress);
  return results;
}

// Undoes SearchCircuitFiles' naming. In sub-folder mode the entry is split at its first backslash,
// the folder is resolved in the start-up folder and the rest in that folder; without a backslash
// it fails. Otherwise the entry is resolved in the Circuits folder.
bool CircuitSearchEntryPath(const char* entry, bool lastSearchSubFolders, fs::path* out) {
  if (!entry || !entry[0]) return false;
  if (lastSearchSubFolders) {
    const char* slash = std::strchr(entry, '\\');
    if (!slash) return false;
    DIRECTORY startup{};
    SetStartupDirectory(&startup);
    const std::string folderName(entry, slash);
    fs::path folder;
    if (!ResolveNameInFolder(startup.path, folderName.c_str(), &folder)) return false;
    return ResolveNameInFolder(folder, slash + 1, out);
  }
  return ResolveNameInFolder(FolderPath(FOLDER_CIRCUITS), entry, out);
}

bool DeleteCircuitFile(const char* entry, bool lastSearchSubFolders) {
  ASK_RESPONSE answer = xvt_dm_post_ask(
      "Cancel", "Delete", nullptr,
      "Are you sure you want to permanently delete Circuit named \"%s\"", entry);
  // RESP_2 is the second button, Delete.
  if (answer != RESP_2) return true;
  fs::path path;
  std::error_code ec;
  // An entry that cannot be resolved and a failed remove give the same message.
  if (!CircuitSearchEntryPath(entry, lastSearchSubFolders, &path) || !fs::remove(path, ec)) {
    xvt_dm_post_error("Error - file not deleted.");
    return false;
  }
  return true;
}

void RunCircuitSearch(CircuitSearchRecord* r, WINDOW dlg) {
  WINDOW kinds = xvt_win_get_ctl(dlg, kKinds);
  WINDOW list = xvt_win_get_ctl(dlg, kResults);
  const int sel = kinds ? xvt_list_get_sel_index(kinds) : -1;
  const int rows = HookCatalogRowCount();
  CircuitSearchQuery query;
  if (sel < 0) return;
  // An index past the catalog rows is the old-components entry E_CREATE appended last.
  if (sel >= rows) {
    query.oldComponents = true;
  } else {
    const char* name = nullptr;
    if (!HookCatalogRow(sel, &query.type, &query.choice, &name)) return;
    if (TakesFragment(query.type)) {
      char fragment[201] = {};
      // Cancelling the prompt ends the search with the list already cleared.
      if (!RunCommentDialog(FragmentPrompt(query.type), fragment, sizeof fragment)) return;
      query.fragment = fragment;
    }
  }
  std::vector<std::string> results =
      SearchCircuits(query, r->subFolders, [dlg](int32_t matches, int32_t searched) {
        char text[128];
        if (matches == 0)
          std::snprintf(text, sizeof text, "Searching... No matches found out of %d files searched.",
                        searched);
        else if (matches == 1)
          std::snprintf(text, sizeof text, "Searching... Found 1 match out of %d files searched.",
                        searched);
        else
          std::snprintf(text, sizeof text, "Searching... Found %d matches out of %d files searched.",
                        matches, searched);
        SetStatus(dlg, text);
      });
  for (const std::string& entry : results)
    if (list) xvt_list_add(list, -1, entry.c_str());
  // Set after the search, so entries are decoded by the mode that made them even if the box is
  // toggled later.
  r->lastSearchSubFolders = r->subFolders;
}

int32_t CircuitSearchHandler(WINDOW dlg, EVENT* ev) {
  // The record CircuitSearchDialog passed to xvt_dlg_create_res.
  auto* r = static_cast<CircuitSearchRecord*>(xvt_vobj_get_data(dlg));
  if (!r) xvt_dm_post_fatal_exit("CircuitSearchHandler: no record");
  switch (ev->type) {
    case E_CREATE: {
      WINDOW kinds = xvt_win_get_ctl(dlg, kKinds);
      const int rows = HookCatalogRowCount();
      // One entry per catalog row, blank when a row cannot be read, so list index equals row index
      // for RunCircuitSearch.
      for (int i = 0; kinds && i < rows; ++i) {
        int type = 0;
        int choice = 0;
        const char* name = nullptr;
        if (!HookCatalogRow(i, &type, &choice, &name) || !name) name = "";
        std::string text = name;
        if (TakesFragment(type)) text += "...";
        xvt_list_add(kinds, -1, text.c_str());
      }
      if (kinds) {
        xvt_list_add(kinds, -1, kOldComponents);
        xvt_list_set_sel(kinds, 0, true);
      }
      if (WINDOW c = xvt_win_get_ctl(dlg, kSubFolders)) xvt_ctl_set_checked(c, r->subFolders);
      break;
    }
    case E_CLOSE:
      CloseWith(dlg, r, 0);
      break;
    case E_CHAR:
      // Enter refreshes buttons and status from the current list without searching.
      if (ev->v.chr.ch == K_ESC) CloseWith(dlg, r, 0);
      else if (ev->v.chr.ch == K_ENTER) RefreshAfterSearch(dlg);
      break;
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case kDone:
          CloseWith(dlg, r, kDone);
          break;
        case kSearchNow: {
          // Open and Delete stay off during the search; RefreshAfterSearch turns them back on when
          // results exist.
          Enable(dlg, kOpen, false);
          Enable(dlg, kDelete, false);
          if (WINDOW list = xvt_win_get_ctl(dlg, kResults)) xvt_list_clear(list);
          SetStatus(dlg, "Searching...");
          xvt_win_set_cursor(dlg, CURSOR_WAIT);
          RunCircuitSearch(r, dlg);
          xvt_win_set_cursor(dlg, CURSOR_ARROW);
          RefreshAfterSearch(dlg);
          break;
        }
        case kResults:
          // Each click copies the selection into the record; a double-click also opens it.
          if (CopySelectedEntry(dlg, r) && ev->v.ctl.ci.lbox.dbl_click) CloseWith(dlg, r, kOpen);
          break;
        case kOpen:
          if (CopySelectedEntry(dlg, r)) CloseWith(dlg, r, kOpen);
          break;
        case kDelete: {
          WINDOW list = xvt_win_get_ctl(dlg, kResults);
          const int sel = list ? xvt_list_get_sel_index(list) : -1;
          char entry[256] = {};
          // The entry leaves the list only when DeleteCircuitFile returns true.
          if (sel >= 0 && xvt_list_get_elt(list, sel, entry, sizeof entry) &&
              DeleteCircuitFile(entry, r->lastSearchSubFolders)) {
            xvt_list_rem(list, sel);
            RefreshAfterSearch(dlg);
          }
          break;
        }
        case kSubFolders:
          // Toggled on the record only; it is kept for the next opening only when the dialog ends
          // with Done or Open.
          r->subFolders = !r->subFolders;
          if (WINDOW c = xvt_win_get_ctl(dlg, kSubFolders)) xvt_ctl_set_checked(c, r->subFolders);
          break;
        case kWrite: {
          WINDOW list = xvt_win_get_ctl(dlg, kResults);
          // Every entry of the list is written, not just the selected one.
          SLIST entries = xvt_slist_create();
          char entry[256];
          for (int i = 0; list && i < xvt_list_count_all(list); ++i)
            if (xvt_list_get_elt(list, i, entry, sizeof entry)) xvt_slist_add_at_pos(entries, -1, entry, 0);
          SaveFileList(entries);
          xvt_slist_destroy(entries);
          break;
        }
        default:
          break;
      }
      break;
    default:
      break;
  }
  return 0;
}

void CircuitSearchDialog(WINDOW win) {
  // Lives on this stack frame; the handler reaches it through the dialog's data pointer.
  CircuitSearchRecord r;
  r.owner = win;
  r.subFolders = g_subFolders;
  r.lastSearchSubFolders = g_lastSearchSubFolders;
  if (win) xvt_win_set_cursor(win, CURSOR_WAIT);
  xvt_dlg_create_res(W_MODAL, CIRCUIT_SEARCH_RESOURCE, EM_ALL, CircuitSearchHandler, &r);
  if (win) xvt_win_set_cursor(win, CURSOR_ARROW);
  // Closing the window or pressing Escape stores 0, so this opening's settings are not remembered.
  if (r.result != kDone && r.result != kOpen) return;
  g_subFolders = r.subFolders;
  g_lastSearchSubFolders = r.lastSearchSubFolders;
  if (r.result != kOpen) return;
  fs::path path;
  // Rebuilt with the mode of the search that listed the entry; a failure opens nothing.
  if (!CircuitSearchEntryPath(r.entry, r.lastSearchSubFolders, &path)) return;
  DIRECTORY folder{};
  std::snprintf(folder.path, sizeof folder.path, "%s", path.parent_path().c_str());
  const std::string name = path.filename().string();
  // The circuit opens from its own folder in a new window, and only when that hook is set.
  if (CircuitHooksGet().openCircuitInNewWindow)
    CircuitHooksGet().openCircuitInNewWindow(&folder, name.c_str(), 0);
}
