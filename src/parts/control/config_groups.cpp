/*
 * Runs the Configure Constants dialog and the calls that use its config groups: named lists of
 * items, each a part type, two labels and a setting, which set Constant, Constant Factor, Constant
 * Offset, Slider and Switch parts. BuildRows makes one row of controls per such part; LoadGroup
 * fills the rows from the current group and StoreGroup writes the checked rows back, so the
 * handler stores before switching group, adding one, exporting or closing. The Window record is
 * shared with the handler through the dialog's data, and its result tells ConfigGroupsOpen whether
 * values were applied or names fixed. ConfigApplyGroup applies a group by name without the dialog,
 * matching items to parts by type and labels.
 */
#include "parts/control/config_groups.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/dispatch.h"
#include "core/part_window.h"
#include "core/parts_array.h"
#include "core/workspace_draw.h"
#include "core/workspace_window.h"
#include "parts/control/constant.h"
#include "parts/control/constant_factor.h"
#include "parts/control/slider.h"
#include "parts/control/switch_part.h"
#include "parts/logic/constant_offset.h"
#include "parts/logic/part_common.h"
#include "support/dialog_common.h"
#include "support/part_symbols.h"
#include "support/safe_save.h"
#include "support/small_dialogs.h"

namespace {

// Per-row controls use these base ids plus the row index, so row 3's Include box is 4003.
constexpr int kList = 12, kNew = 20, kDelete = 22, kExport = 23, kArea = 50, kBar = 51;
constexpr int kCopyAll = 34, kClearAll = 35, kFixNames = 36, kSetNow = 1, kDone = 2;
constexpr int kRowHeight = 40;
constexpr int kTypeId = 1000, kTopId = 2000, kBottomId = 3000, kIncludeId = 4000, kValueId = 5000;

XVT_RES_WINDOW(CONFIG_GROUPS_WINDOW, "Configure Constants", Text(10, "Configurations:"), ListButton(kList).W(220),
               Button(kNew, "New...").SameRow(), Button(kDelete, "Delete...").SameRow(),
               Button(kExport, "Export...").SameRow(), Text(40, "Part Type").W(155), Text(41, "Labels").SameRow().W(170),
               Text(42, "Config Settings").SameRow(), Group(kArea, "").Size(545, 240),
               VScroll(kBar).SameRow().H(240), Button(kCopyAll, "Copy All Values"),
               Button(kClearAll, "Clear All Values").SameRow(), Button(kFixNames, "Fix Ambigious Names").SameRow(),
               Button(kSetNow, "Set Constants Now"), Button(kDone, "Done"));

// A label shorter than CONFIG_LABEL_CHARS must match exactly; a longer one matches on its first
// CONFIG_LABEL_CHARS characters, the most that CopyLabel keeps.
bool LabelsMatch(const char* itemLabel, const char* partLabel) {
  if (std::strlen(itemLabel) < static_cast<size_t>(CONFIG_LABEL_CHARS)) return std::strcmp(itemLabel, partLabel) == 0;
  return std::strncmp(itemLabel, partLabel, CONFIG_LABEL_CHARS) == 0;
}

// Copies at most CONFIG_LABEL_CHARS characters and at most size - 1, always ending the string.
void CopyLabel(char* out, size_t size, const char* label) {
  size_t n = std::strlen(label);
  if (n > CONFIG_LABEL_CHARS) n = CONFIG_LABEL_CHARS;
  if (n > size - 1) n = size - 1;
  std::memcpy(out, label, n);
  out[n] = '\0';
}

// Formats left-justified in 30 columns, then strips the padding, so 2.5 becomes "2.5".
void FormatValue(char* buf, int size, double v) {
  PartFormat(buf, size, "%-30.15g", v);
  for (int n = static_cast<int>(std::strlen(buf)); n > 0 && buf[n - 1] == ' '; --n) buf[n - 1] = '\0';
}

// part indexes the workspace's parts; ambiguous marks a part that shares its type and labels with
// another row's part.
struct Row {
  int part;
  bool ambiguous;
};

// current is the group shown, -1 for none; scroll is in pixels; done stops event handling once the
// dialog is destroyed.
struct Window {
  WINDOW dlg = NULL_WIN;
  WINDOW owner = NULL_WIN;
  Workspace* ws = nullptr;
  bool allowApply = true;
  int current = -1;
  int scroll = 0;
  std::vector<Row> rows;
  bool result = false;
  bool done = false;
};

WINDOW Ctl(const Window& w, int id) { return xvt_win_get_ctl(w.dlg, id); }
bool Checked(const Window& w, int r) {
  WINDOW c = Ctl(w, kIncludeId + r);
  return c && xvt_ctl_is_checked(c);
}
void SetRow(const Window& w, int r, bool on, const char* value) {
  if (WINDOW c = Ctl(w, kIncludeId + r)) xvt_ctl_set_checked(c, on);
  DialogSetText(w.dlg, kValueId + r, value);
}
// Shows the part's present value, ticked, in row r.
void FillRowWithPart(const Window& w, int r) {
  char buf[64];
  FormatValue(buf, sizeof buf, ConfigPartValue(w.ws->parts[w.rows[static_cast<size_t>(r)].part]));
  SetRow(w, r, true, buf);
}
bool ValidGroup(const Window& w) { return w.current >= 0 && w.current < w.ws->configGroupCount; }

RCT AreaRect(const Window& w) {
  RCT r{};
  if (WINDOW a = Ctl(w, kArea)) xvt_vobj_get_outer_rect(a, &r);
  return r;
}

// Places every row's controls at the scroll position; rows outside the
// area are hidden.
void PlaceRows(const Window& w) {
  const RCT area = AreaRect(w);
  // Each column's left and right edges within the area, and its top and bottom offsets within a
  // row, for type, top label, bottom label, Include box and value.
  const int xs[5][2] = {{5, 155}, {160, 240}, {245, 325}, {330, 410}, {415, 535}};
  const int ys[5][2] = {{3, 40}, {3, 40}, {3, 40}, {-1, 36}, {3, 30}};
  const int ids[5] = {kTypeId, kTopId, kBottomId, kIncludeId, kValueId};
  for (size_t r = 0; r < w.rows.size(); ++r) {
    const int top = area.top + static_cast<int>(r) * kRowHeight - w.scroll;
    // A row is shown only when it fits wholly in the area: in an area 240 high at scroll 0, rows 0
    // .. 5 show and row 6 is hidden.
    const bool shown = top >= area.top && top + kRowHeight <= area.bottom + 1;
    for (int c = 0; c < 5; ++c) {
      WINDOW ctl = Ctl(w, ids[c] + static_cast<int>(r));
      if (!ctl) continue;
      RCT rc{top + ys[c][0], area.left + xs[c][0], top + ys[c][1], area.left + xs[c][1]};
      // Keeps the Include box, placed one pixel above its row, from poking above the area.
      if (rc.top < area.top) rc.top = area.top;
      xvt_vobj_move(ctl, &rc);
      xvt_vobj_set_visible(ctl, shown);
    }
  }
}

void BuildRows(Window& w) {
  const Workspace& ws = *w.ws;
  for (int i = 0; i < ws.partCount; ++i)
    if (ConfigRowPart(ws.parts[i])) w.rows.push_back(Row{i, false});
  // Row a is marked when any other row's part matches a's type and labels as an item would store
  // them.
  for (size_t a = 0; a < w.rows.size(); ++a)
    for (size_t b = 0; b < w.rows.size(); ++b)
      if (a != b && ConfigSameLabels(ws.parts[w.rows[a].part], ws.parts[w.rows[b].part])) w.rows[a].ambiguous = true;
  for (size_t r = 0; r < w.rows.size(); ++r) {
    const Part& p = ws.parts[w.rows[r].part];
    const int k = static_cast<int>(r);
    // Controls start at a placeholder rectangle; PlaceRows moves them into place.
    const RCT rc{0, 0, 20, 80};
    xvt_ctl_create(w.dlg, WC_TEXT, kTypeId + k, &rc, ConfigTypeName(p.type), 0);
    xvt_ctl_create(w.dlg, WC_TEXT, kTopId + k, &rc, p.name, 0);
    xvt_ctl_create(w.dlg, WC_TEXT, kBottomId + k, &rc, p.text2, 0);
    WINDOW check = xvt_ctl_create(w.dlg, WC_CHECKBOX, kIncludeId + k, &rc, "Include", 0);
    xvt_ctl_create(w.dlg, WC_EDIT, kValueId + k, &rc, "", 0);
    // An ambiguous part cannot be included, as a group item would match its twin as well.
    if (check && w.rows[r].ambiguous) xvt_vobj_set_enabled(check, false);
  }
  PlaceRows(w);
  const RCT area = AreaRect(w);
  const int content = static_cast<int>(w.rows.size()) * kRowHeight;
  const int visible = area.bottom - area.top;
  // The scroll range is the content below the visible height: ten rows are 400 high, so an area
  // 240 high scrolls 0 .. 160, and 0 when all fit.
  if (WINDOW bar = Ctl(w, kBar)) xvt_sbar_set_range(bar, HVSCROLL, 0, content > visible ? content - visible : 0);
}

void LoadGroup(Window& w) {
  // An index past the last group falls back to group 0; with no groups, nothing is loaded.
  if (w.current >= w.ws->configGroupCount) w.current = 0;
  if (!ValidGroup(w)) return;
  const ConfigGroup& g = w.ws->configGroups[w.current];
  // Every row is cleared first, then the first item matching its part ticks it and shows the
  // item's setting.
  for (size_t r = 0; r < w.rows.size(); ++r) {
    const int k = static_cast<int>(r);
    SetRow(w, k, false, "");
    const Part& p = w.ws->parts[w.rows[r].part];
    for (int it = 0; it < g.itemCount; ++it) {
      if (!ConfigItemMatches(g.items[it], p)) continue;
      char buf[64];
      FormatValue(buf, sizeof buf, g.items[it].setting);
      SetRow(w, k, true, buf);
      break;
    }
  }
}

// The group's items are rebuilt from the checked rows only; the handler has already checked that
// their fields read.
void StoreGroup(Window& w) {
  if (!ValidGroup(w)) return;
  ConfigGroup& g = w.ws->configGroups[w.current];
  std::vector<ConfigItem> items;
  for (size_t r = 0; r < w.rows.size(); ++r) {
    if (!Checked(w, static_cast<int>(r))) continue;
    const Part& p = w.ws->parts[w.rows[r].part];
    ConfigItem item{};
    item.type = p.type;
    CopyLabel(item.topLabel, sizeof item.topLabel, p.name);
    CopyLabel(item.bottomLabel, sizeof item.bottomLabel, p.text2);
    DialogNumberField(w.dlg, kValueId + static_cast<int>(r), &item.setting);
    items.push_back(item);
  }
  // With no row checked the group ends up with no items.
  if (items.empty()) {
    std::free(g.items);
    g.items = nullptr;
    g.itemCount = 0;
    return;
  }
  void* grown = std::realloc(g.items, sizeof(ConfigItem) * items.size());
  if (!grown) return;  // the group keeps the items it had
  g.items = static_cast<ConfigItem*>(grown);
  std::memcpy(static_cast<void*>(g.items), items.data(), sizeof(ConfigItem) * items.size());
  g.itemCount = static_cast<int32_t>(items.size());
}

void FillList(Window& w) {
  WINDOW list = Ctl(w, kList);
  if (!list) return;
  xvt_list_clear(list);
  for (int g = 0; g < w.ws->configGroupCount; ++g) xvt_list_add(list, -1, w.ws->configGroups[g].name);
  if (ValidGroup(w)) xvt_list_set_sel(list, w.current, true);
}

void ClearRows(const Window& w) {
  for (size_t r = 0; r < w.rows.size(); ++r) SetRow(w, static_cast<int>(r), false, "");
}

void NewGroup(Window& w) {
  char name[50] = "";
  // A cancelled name leaves everything as it was; otherwise the current group's rows are saved
  // before the new group is appended.
  if (!RunCommentDialog("Name this config group", name, sizeof name)) return;
  StoreGroup(w);
  ConfigGroup* g = ConfigGroupAppend(w.ws);
  if (!g) return;  // the groups stay as they were
  std::snprintf(g->name, sizeof g->name, "%s", name);
  // The new group starts with every row cleared and becomes the current one.
  ClearRows(w);
  w.current = w.ws->configGroupCount - 1;
  FillList(w);
}

void DeleteGroup(Window& w) {
  if (!ValidGroup(w)) return;
  Workspace& ws = *w.ws;
  std::free(ws.configGroups[w.current].items);
  // Later groups move down one place, taking their item arrays with them.
  for (int g = w.current; g + 1 < ws.configGroupCount; ++g) ws.configGroups[g] = ws.configGroups[g + 1];
  --ws.configGroupCount;
  if (ws.configGroupCount == 0) {
    std::free(ws.configGroups);
    ws.configGroups = nullptr;
  }
  w.current = ws.configGroupCount > 0 ? 0 : -1;
  FillList(w);
  // With no groups left the rows are not reloaded.
  if (w.current == 0) LoadGroup(w);
}

void ExportGroup(Window& w) {
  if (!ValidGroup(w)) return;
  FILE_SPEC fs{};
  xvt_fsys_get_dir(&fs.dir);
  std::snprintf(fs.type, sizeof fs.type, "txt");
  std::snprintf(fs.name, sizeof fs.name, "Config");
  const FL_STATUS st = xvt_dm_post_file_save(&fs, "Save the configuraton.");
  // FL_BAD reports an error; any other status but FL_OK quietly skips the save.
  if (st == FL_BAD) {
    xvt_dm_post_error("Bad file - not saved.");
    return;
  }
  if (st != FL_OK) return;
  char dir[256] = "";
  xvt_fsys_convert_dir_to_str(&fs.dir, dir, sizeof dir);
  char path[512];
  const std::string joined = std::string(dir) + "/" + fs.name;
  // A joined path of 512 characters or more is not saved.
  if (joined.size() >= sizeof path) return;
  std::memcpy(path, joined.c_str(), joined.size() + 1);
  EnsureExtension(path, sizeof path, "txt");
  const std::string text = ConfigGroupText(w.ws->configGroups[w.current]);
  SafeSaveBytes(path, text.data(), text.size());  // a file that cannot be made is skipped
}

// The values of the chosen rows (whole numbers for a Switch's toggles); the
// first that does not read says why and keeps the window as it is.
bool RowsRead(const Window& w) {
  std::vector<DialogNumber> fields;
  for (size_t r = 0; r < w.rows.size(); ++r)
    if (Checked(w, static_cast<int>(r)))
      fields.push_back({kValueId + static_cast<int>(r), w.ws->parts[w.rows[r].part].type == SWITCH_TYPE});
  return DialogNumbersRead(w.dlg, fields.data(), static_cast<int>(fields.size()));
}

void ApplyRows(Window& w) {
  for (size_t r = 0; r < w.rows.size(); ++r) {
    if (w.rows[r].ambiguous || !Checked(w, static_cast<int>(r))) continue;
    const int i = w.rows[r].part;
    const int id = kValueId + static_cast<int>(r);
    double v = 0.0;
    int32_t n = 0;
    // Switch rows take a whole number and other rows any number; a field that does not read leaves
    // its part as it was.
    if (w.ws->parts[i].type == SWITCH_TYPE ? DialogWholeNumberField(w.dlg, id, &n) : DialogNumberField(w.dlg, id, &v))
      ConfigApplyValue(w.owner, w.ws->parts, w.ws->partCount, i, w.ws->parts[i].type == SWITCH_TYPE ? n : v);
  }
}

// Gives each later part of a type that shares the labels of an earlier one
// a numbered second text.
void FixNames(Window& w) {
  Workspace& ws = *w.ws;
  // Each type is numbered on its own; n starts at the highest "#k" already in its second texts, so
  // an existing "#3" makes the next one "#4".
  for (int type : {CONSTANT_TYPE, ATTENUATOR_TYPE, OFFSET_TYPE, SLIDER_TYPE, SWITCH_TYPE}) {
    int n = 0;
    for (int i = 0; i < ws.partCount; ++i) {
      if (ws.parts[i].type != type) continue;
      if (const char* hash = std::strchr(ws.parts[i].text2, '#')) {
        const int v = std::atoi(hash + 1);
        if (v > n) n = v;
      }
    }
    for (int i = 0; i < ws.partCount; ++i) {
      if (ws.parts[i].type != type) continue;
      for (int j = i + 1; j < ws.partCount; ++j) {
        Part& q = ws.parts[j];
        if (q.type != type || std::strcmp(q.name, ws.parts[i].name) != 0 ||
            std::strcmp(q.text2, ws.parts[i].text2) != 0)
          continue;
        // The old suffix goes, the rest is cut to 7 characters and "#n" is added, so "Pressure"
        // becomes "Pressur#4".
        if (char* hash = std::strchr(q.text2, '#')) *hash = '\0';
        if (std::strlen(q.text2) > 6) q.text2[7] = '\0';
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "#%d", ++n);
        std::strncat(q.text2, suffix, sizeof q.text2 - std::strlen(q.text2) - 1);
      }
    }
  }
}

void Scroll(Window& w, const EVENT* ev) {
  const RCT area = AreaRect(w);
  const int visible = area.bottom - area.top;
  const int content = static_cast<int>(w.rows.size()) * kRowHeight;
  int pos = w.scroll;
  switch (ev->v.ctl.ci.sbar.what) {
    // A line moves one row and a page the visible height less one row; the result is held within 0
    // .. the scroll range.
    case SC_LINE_UP: pos -= kRowHeight; break;
    case SC_LINE_DOWN: pos += kRowHeight; break;
    case SC_PAGE_UP: pos -= visible - kRowHeight; break;
    case SC_PAGE_DOWN: pos += visible - kRowHeight; break;
    case SC_THUMB:
    case SC_THUMBTRACK: pos = ev->v.ctl.ci.sbar.pos; break;
    default: return;
  }
  const int most = content > visible ? content - visible : 0;
  pos = pos < 0 ? 0 : pos > most ? most : pos;
  w.scroll = pos;
  PlaceRows(w);
  if (WINDOW bar = Ctl(w, kBar)) xvt_sbar_set_pos(bar, HVSCROLL, pos);
}

void Close(Window& w, bool result) {
  w.result = result;
  w.done = true;
  xvt_vobj_destroy(w.dlg);
}

int32_t Handler(WINDOW dlg, EVENT* ev) {
  auto* w = static_cast<Window*>(xvt_vobj_get_data(dlg));
  // Events after Close are ignored, as is any dialog without its record.
  if (!w || w->done) return 0;
  switch (ev->type) {
    case E_CREATE:
      w->dlg = dlg;
      BuildRows(*w);
      FillList(*w);
      LoadGroup(*w);
      // LoadGroup may have moved current to group 0, so the list is filled again to select the
      // group actually shown.
      FillList(*w);
      // Export starts disabled and is enabled when a group with items is chosen from the list.
      DialogSetEnabled(dlg, kExport, false);
      // When allowApply is false, Set Constants Now and Fix Ambigious Names stay disabled.
      DialogSetEnabled(dlg, kSetNow, w->allowApply);
      DialogSetEnabled(dlg, kFixNames, w->allowApply);
      return 0;
    case E_CLOSE: Close(*w, false); return 0;
    case E_UPDATE: DialogClear(dlg); return 0;
    case E_CONTROL: break;
    default: return 0;
  }
  const int id = ev->v.ctl.id;
  const bool storesRows = id == kList || id == kNew || id == kExport || id == kSetNow || id == kFixNames || id == kDone;
  // These actions store or apply the row values, so every checked field must read first; on
  // failure the list goes back to the current group and nothing changes.
  if (storesRows && !RowsRead(*w)) {
    if (id == kList && ValidGroup(*w)) xvt_list_set_sel(Ctl(*w, kList), w->current, true);
    return 0;
  }
  if (id >= kIncludeId && id < kIncludeId + static_cast<int>(w->rows.size())) {
    const int r = id - kIncludeId;
    // The toolkit has already flipped the box.
    if (Checked(*w, r)) FillRowWithPart(*w, r);
    else SetRow(*w, r, false, "");
    return 0;
  }
  switch (id) {
    case kList: {
      WINDOW list = Ctl(*w, kList);
      const int sel = list ? xvt_list_get_sel_index(list) : -1;
      // A click that leaves no list selection is ignored.
      if (sel < 0) return 0;
      StoreGroup(*w);
      w->current = sel;
      LoadGroup(*w);
      if (ValidGroup(*w) && w->ws->configGroups[w->current].itemCount > 0) DialogSetEnabled(dlg, kExport, true);
      return 0;
    }
    case kNew: NewGroup(*w); return 0;
    case kDelete: DeleteGroup(*w); return 0;
    case kExport: ExportGroup(*w); return 0;
    case kCopyAll:
      for (size_t r = 0; r < w->rows.size(); ++r)
        if (!w->rows[r].ambiguous) FillRowWithPart(*w, static_cast<int>(r));
      return 0;
    case kClearAll: ClearRows(*w); return 0;
    case kSetNow:
      // Values reach the parts first, then the group is stored, and the dialog ends with result
      // true.
      ApplyRows(*w);
      StoreGroup(*w);
      Close(*w, true);
      return 0;
    case kFixNames:
      // The group is stored before renaming, so its items take the labels parts had before
      // FixNames.
      StoreGroup(*w);
      FixNames(*w);
      Close(*w, true);
      return 0;
    case kDone:
      StoreGroup(*w);
      Close(*w, false);
      return 0;
    case kBar: Scroll(*w, ev); return 0;
    default: return 0;
  }
}

}  // namespace

bool ConfigRowPart(const Part& p) {
  switch (p.type) {
    case CONSTANT_TYPE:
    case ATTENUATOR_TYPE:
    case SLIDER_TYPE:
    case OFFSET_TYPE: return true;
    // A Switch is listed only when setting2 is not 1.0.
    case SWITCH_TYPE: return p.setting2 != 1.0;
    default: return false;
  }
}

const char* ConfigTypeName(int type) {
  switch (type) {
    case CONSTANT_TYPE: return "Constant";
    case ATTENUATOR_TYPE: return "Constant Factor";
    case SWITCH_TYPE: return "Switch";
    case SLIDER_TYPE: return "Slider";
    case OFFSET_TYPE: return "Constant Offset";
    default: return "";
  }
}

// A Switch's value is a bit mask: toggle k adds 2^k, so toggles 0 and 2 on give 5.
double ConfigPartValue(const Part& p) {
  switch (p.type) {
    case SLIDER_TYPE: return p.doubles[0];
    case SWITCH_TYPE: {
      double bits = 0.0;
      for (int k = 0; k < SwitchToggleCount(p); ++k)
        if (p.shorts[k]) bits += std::ldexp(1.0, k);
      return bits;
    }
    default: return p.setting;
  }
}

void ConfigApplyValue(WINDOW win, Part* parts, int count, int i, double v) {
  Part& p = parts[i];
  switch (p.type) {
    case SLIDER_TYPE:
      p.doubles[0] = v;
      PropagatePart(win, parts, count, i);
      return;
    case SWITCH_TYPE: {
      // Truncated toward zero; out of range or NaN switches every toggle off.
      const long long bits = std::isfinite(v) && std::fabs(v) < 9.0e15 ? static_cast<long long>(v) : 0;
      // Bit k sets toggle k, so 6 turns on toggles 1 and 2.
      for (int k = 0; k < SwitchToggleCount(p); ++k) p.shorts[k] = static_cast<int16_t>((bits >> k) & 1);
      SwitchResetInit(win, parts, count, i);
      return;
    }
    default:
      p.setting = v;
      PropagatePart(win, parts, count, i);
      return;
  }
}

bool ConfigItemMatches(const ConfigItem& item, const Part& p) {
  return item.type == p.type && LabelsMatch(item.topLabel, p.name) && LabelsMatch(item.bottomLabel, p.text2);
}

bool ConfigSameLabels(const Part& a, const Part& b) {
  ConfigItem item{};
  item.type = a.type;
  CopyLabel(item.topLabel, sizeof item.topLabel, a.name);
  CopyLabel(item.bottomLabel, sizeof item.bottomLabel, a.text2);
  return ConfigItemMatches(item, b);
}

// Every group with this name is applied, each item to every part it matches; when win is given the
// workspace is redrawn and marked modified even if nothing matched.
void ConfigApplyGroup(WINDOW win, Workspace* ws, const char* name) {
  if (!ws || !name || !*name) return;
  for (int g = 0; g < ws->configGroupCount; ++g) {
    const ConfigGroup& group = ws->configGroups[g];
    if (std::strcmp(group.name, name) != 0) continue;
    for (int it = 0; it < group.itemCount; ++it)
      for (int i = 0; i < ws->partCount; ++i)
        if (ConfigItemMatches(group.items[it], ws->parts[i]))
          ConfigApplyValue(win, ws->parts, ws->partCount, i, group.items[it].setting);
  }
  if (win) {
    RedrawWorkspace(win, true, nullptr);
    SetWorkspaceModified(win, 1, 0);
  }
}

// The text is the name, the item count, then one tab-separated line per item.
std::string ConfigGroupText(const ConfigGroup& g) {
  std::string text = std::string(g.name) + "\n";
  char buf[256];
  PartFormat(buf, sizeof buf, "%d", g.itemCount);
  text += std::string(buf) + "\n";
  for (int it = 0; it < g.itemCount; ++it) {
    const ConfigItem& item = g.items[it];
    PartFormat(buf, sizeof buf, "%d\t%s\t%s\t%-30.15g", item.type, item.topLabel, item.bottomLabel, item.setting);
    text += std::string(buf) + "\n";
  }
  return text;
}

bool ConfigGroupsOpen(WINDOW win, int allowApply, int groupIndex) {
  Workspace* ws = PartWorkspaceOf(win);
  if (!ws) return false;
  Window w;
  w.owner = win;
  w.ws = ws;
  w.allowApply = allowApply != 0;
  w.current = groupIndex;
  // The handler reaches w through the dialog's data; its result is true only after Set Constants
  // Now or Fix Ambigious Names.
  PartRunDialog(CONFIG_GROUPS_WINDOW, Handler, &w);
  return w.result;
}

void ConfigGroupsFree(WINDOW win) {
  if (Workspace* ws = PartWorkspaceOf(win)) ConfigGroupsRelease(ws);
}

void RegisterConfigGroups() {
  WorkspaceServices& s = WorkspaceServicesGet();
  // Opened from the workspace, the dialog allows applying and starts on group 0.
  s.ConfigGroupsOpen = [](WINDOW win) { return ConfigGroupsOpen(win, 1, 0); };
  s.ConfigGroupsFree = ConfigGroupsFree;
}
