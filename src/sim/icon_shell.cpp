/*
 * Keeps, for each icon type, a sorted list of circuit file names. FindIcons builds it by scanning
 * the local circuits folder and, when enabled, the remote one, keeping the files
 * CircuitHasOneTemplate accepts for the family. IconDialog builds the list on first use and runs a
 * picker whose handler edits a PickerInfo held on IconDialog's stack. It then either creates a new
 * icon through IconCreateNamed, renames and reloads an existing one, or deletes it. While the
 * simulation runs, IconStepInner advances the icon's interior parts and returns its template, into
 * which IconWritePosition stores the icon's point and direction.
 */
#include "sim/icon_shell.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "circuit/circuit_scan.h"
#include "circuit/folders.h"
#include "circuit/inner_window.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/workspace.h"
#include "core/workspace_draw.h"
#include "parts/display/display_common.h"
#include "sim/sim.h"
#include "sim/sim_common.h"
#include "support/progress.h"
#include "support/settings.h"
#include "toolkit/xvt.h"

namespace fs = std::filesystem;

namespace {

// Compares lowercased bytes, and a shorter name that is a prefix sorts first: "abc" against "ABD"
// gives -1, "Car" against "car.cir" gives -1, and "CAR" against "car" gives 0.
int CompareNoCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t k = 0; k < n; ++k) {
    const int ca = std::tolower(static_cast<unsigned char>(a[k]));
    const int cb = std::tolower(static_cast<unsigned char>(b[k]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// State shared with PickerHandler. position is the highlighted index. result is the closing code:
// 1 for OK or Enter, 2 for Cancel, Esc or close, 3 for Delete.
struct PickerInfo {
  const IconFamily* family;
  int position;
  bool existing;
  int result;
};

void FillPicker(WINDOW dlg, const PickerInfo& info) {
  WINDOW list = xvt_win_get_ctl(dlg, 5);
  if (!list) return;
  xvt_list_clear(list);
  const IconPickerList& l = IconListOf(*info.family);
  for (int k = 0; k < static_cast<int>(l.names.size()); ++k)
    xvt_list_add(list, -1, IconListEntry(*info.family, k).c_str());
  if (info.position >= 0 && info.position < static_cast<int>(l.names.size()))
    xvt_list_set_sel(list, info.position, true);
}

void EndPicker(WINDOW dlg, PickerInfo& info, int result) {
  info.result = result;
  xvt_vobj_destroy(dlg);
}

int32_t PickerHandler(WINDOW dlg, EVENT* ev) {
  auto* info = static_cast<PickerInfo*>(xvt_vobj_get_data(dlg));
  if (!info) return 0;
  const int count = static_cast<int>(IconListOf(*info->family).names.size());
  switch (ev->type) {
    case E_CREATE:
      FillPicker(dlg, *info);
      // Control 3, whose code makes IconDialog delete the part, is shown only when an existing
      // icon is edited.
      xvt_vobj_set_visible(xvt_win_get_ctl(dlg, 3), info->existing);
      break;
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case 5: {
          const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, 5));
          if (sel >= 0) info->position = sel;
          break;
        }
        case 6:
          FindIcons(*info->family);
          // A rescan may shorten the list, so an index past its end falls back to 0.
          if (info->position >= static_cast<int>(IconListOf(*info->family).names.size())) info->position = 0;
          FillPicker(dlg, *info);
          break;
        case 1: case 2: case 3: EndPicker(dlg, *info, ev->v.ctl.id); break;
        default: break;
      }
      break;
    case E_CHAR:
      if (ev->v.chr.ch == K_ENTER) {
        EndPicker(dlg, *info, 1);
      } else if (ev->v.chr.ch == K_ESC) {
        EndPicker(dlg, *info, 2);
      } else if (ev->v.chr.ch == K_TAB && count > 0) {
        // Tab moves the highlight round the list: with 4 entries, position 3 goes to 0.
        info->position = (info->position + 1) % count;
        xvt_list_set_sel(xvt_win_get_ctl(dlg, 5), info->position, true);
      }
      break;
    case E_CLOSE: EndPicker(dlg, *info, 2); break;
    case E_UPDATE: xvt_dwin_clear(dlg, static_cast<COLOR>(xvt_vobj_get_attr(dlg, ATTR_BACK_COLOR))); break;
    default: break;
  }
  return 0;
}

}  // namespace

namespace {
std::map<int, IconPickerList>& IconLists() {
  // The map is never freed, so references from IconListOf stay valid to program end; inserting a
  // new type does not move existing lists.
  static auto* lists = new std::map<int, IconPickerList>();
  return *lists;
}
}  // namespace

IconPickerList& IconListOf(const IconFamily& f) { return IconLists()[f.iconType]; }

void IconListsResetForTests() { IconLists().clear(); }

void FindIcons(const IconFamily& f) {
  xvt_win_set_cursor(xvt_app_task_window(), CURSOR_WAIT);
  // The local folder is scanned first, so when both folders hold a name (ignoring case) the local
  // entry is the one kept.
  std::vector<fs::path> folders{FolderPath(FOLDER_CIRCUITS, 0)};
  if (Folders().circuitsRemoteEnabled) folders.push_back(FolderPath(FOLDER_CIRCUITS, 1));
  std::vector<std::vector<fs::path>> files;
  int total = 0;
  for (const fs::path& folder : folders) {
    files.push_back(CircuitFilesIn(folder));
    total += static_cast<int>(files.back().size());
  }
  Progress* progress = ProgressOpen(f.progress, total);
  IconPickerList& l = IconListOf(f);
  l.names.clear();
  l.folders.clear();
  // Files are counted before filtering so the progress window knows its total; every file steps
  // it, whether it qualifies or not.
  int done = 0;
  for (size_t which = 0; which < files.size(); ++which)
    for (const fs::path& file : files[which]) {
      if (CircuitHasOneTemplate(file.string().c_str(), f.templateType, f.iconType)) {
        const std::string name = file.filename().string();
        // Binary search with the case-blind order keeps names sorted, and a name equal to one
        // already listed is dropped.
        auto it = std::lower_bound(l.names.begin(), l.names.end(), name,
                                   [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
        if (it == l.names.end() || CompareNoCase(*it, name) != 0) {
          // folders stays parallel to names. Its offset is taken from it before names.insert can
          // invalidate that iterator.
          l.folders.insert(l.folders.begin() + (it - l.names.begin()), static_cast<int>(which));
          l.names.insert(it, name);
        }
      }
      ProgressStep(progress, ++done);
    }
  ProgressClose(progress);
  l.built = true;
  xvt_win_set_cursor(xvt_app_task_window(), CURSOR_ARROW);
}

// Out of range gives an empty string. The name is cut at its first dot, so "Sedan.cir" at index 2
// shows "Sedan", or "2) Sedan" when the family is numbered.
std::string IconListEntry(const IconFamily& f, int k) {
  const IconPickerList& l = IconListOf(f);
  if (k < 0 || k >= static_cast<int>(l.names.size())) return {};
  std::string name = l.names[static_cast<size_t>(k)];
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  if (!f.numbered) return name;
  char buf[PART_TEXT_SIZE + 16];
  std::snprintf(buf, sizeof buf, "%d) %s", k, name.c_str());
  return buf;
}

void IconCreateNamed(const IconFamily& f, WINDOW win, const char* fileName) {
  Part* p = sim::NewPart(win, f.iconType, fileName, f.startDx, f.startDy);
  if (!p) return;
  // A new icon starts on the last chosen index with no terminals; the family's initNew, when set,
  // runs after that.
  p->choice = IconListOf(f).last;
  p->terminalCount = 0;
  p->inputCount = 0;
  p->inputCount2 = 0;
  if (f.initNew) f.initNew(*p);
  Workspace* ws = display::WorkspaceOf(win);
  LoadAndPrimeSubcircuit(ws->parts, ws->partCount);
  display::BeginPlacingAndCount(win);
  xvt_win_set_cursor(win, CURSOR_CROSS);
}

int IconDialog(const IconFamily& f, WINDOW win, int partIndex) {
  IconPickerList& l = IconListOf(f);
  // An empty list triggers a scan. If the list is still empty, the family's message is shown and
  // no picker opens.
  if (l.names.empty()) FindIcons(f);
  if (l.names.empty()) {
    xvt_dm_post_message("%s", f.emptyText);
    return 0;
  }
  Part* p = partIndex >= 0 ? display::PartOf(win, partIndex) : nullptr;
  // result starts at 2, so a picker closed without setting it counts as cancel. A stored choice
  // outside the list falls back to 0.
  PickerInfo info{&f, p ? p->choice : l.last, p != nullptr, 2};
  if (info.position < 0 || info.position >= static_cast<int>(l.names.size())) info.position = 0;
  xvt_win_create_res(f.resource, xvt_app_task_window(), EM_ALL, PickerHandler, &info);
  switch (info.result) {
    case 1: {
      l.last = info.position;
      const std::string name = l.names[static_cast<size_t>(info.position)];
      if (!p) {
        IconCreateNamed(f, win, name.c_str());
        return 1;
      }
      ErasePart(win, partIndex);
      // The interior is reloaded only when the name differs, compared case-sensitively; picking
      // the same file keeps the current inner state.
      if (name != p->name) {
        p->choice = info.position;
        std::snprintf(p->name, sizeof p->name, "%s", name.c_str());
        Workspace* ws = display::WorkspaceOf(win);
        LoadAndPrimeSubcircuit(ws->parts, partIndex);
      }
      display::InvalidatePart(win, *p);
      return 1;
    }
    case 3:
      // Delete while creating has no part to remove and returns 0.
      if (p) DeletePart(win, partIndex);
      return p ? 1 : 0;
    default:
      return 0;
  }
}

Part* IconTemplate(const IconFamily& f, Part& icon) {
  // Returns the first interior part of the family's template type; a null interior or no match
  // gives null.
  for (int k = 0; icon.interior && k < icon.interiorCount; ++k)
    if (icon.interior[k].type == f.templateType) return &icon.interior[k];
  return nullptr;
}

Part* IconStepInner(const IconFamily& f, Part& icon, Workspace* ws, double dt) {
  if (!icon.interior || icon.interiorCount <= 0) return nullptr;
  AdvanceParts(icon.window, ws, icon.interior, icon.interiorCount, dt);
  return IconTemplate(f, icon);
}

// GlobalPositionTick reads these three slots back from the template to build its outputs.
void IconWritePosition(Part& tmpl, const Part& icon, double direction) {
  tmpl.state[SIM_ICON_X] = icon.x[0];
  tmpl.state[SIM_ICON_Y] = icon.y[0];
  tmpl.state[SIM_ICON_DIRECTION] = direction;
}

void IconResetInner(Part& icon) {
  if (icon.interior && icon.interiorCount > 0) ResetAllParts(icon.window, icon.interior, icon.interiorCount, 0);
  if (icon.window) {
    InnerWindowRestart(icon.window);
    InnerWindowAdvance(icon.window, 0.0, true);
  }
}
