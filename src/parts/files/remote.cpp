// Remote: when its mode's condition holds, writes its Value input into every
// Constant, Constant Factor, Constant Offset, Slider or Switch of its
// workspace whose type and two texts it names, propagates each of them and
// marks the workspace modified, so the new settings are saved with the
// circuit.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/part_window.h"
#include "core/parts_array.h"
#include "core/workspace_draw.h"
#include "core/workspace_window.h"
#include "parts/arraymath/module_frame.h"
#include "parts/control/constant.h"
#include "parts/control/constant_factor.h"
#include "parts/control/slider.h"
#include "parts/control/switch_part.h"
#include "parts/files/files_parts.h"
#include "parts/logic/constant_offset.h"
#include "parts/logic/part_common.h"
#include "support/dialog_common.h"
#include "toolkit/xvt_res.h"

namespace {

// The dialog's control ids are the three buttons and the three list buttons that the resource
// declares.
constexpr int REMOTE_DIALOG = 7913;
constexpr int kOk = 1, kCancel = 2, kDelete = 3, kTypeList = 11, kModeList = 21, kLabelList = 31;

XVT_RES_WINDOW(REMOTE_DIALOG, "Set Remote Settings", Text(10, "Target Type:"), ListButton(kTypeList).W(160),
               Text(20, "Mode:"), ListButton(kModeList).W(160), Text(30, "Labels:"), ListButton(kLabelList).W(300),
               Button(kOk, "OK"), Button(kCancel, "Cancel"), Button(kDelete, "Delete"));

// The order of kTargets is the order of the Target Type list, so row k of that list selects
// kTargets[k].
struct TargetType {
  int type;
  const char* name;
};
constexpr TargetType kTargets[] = {{CONSTANT_TYPE, "Constant"},
                                   {ATTENUATOR_TYPE, "Constant Factor"},
                                   {OFFSET_TYPE, "Constant Offset"},
                                   {SLIDER_TYPE, "Slider"},
                                   {SWITCH_TYPE, "Switch"}};
constexpr const char* kModes[] = {"On Change", "When Enabled", "On Strobe"};
// Indexed by Mode, this gives the label drawn beside pin 1. On Change ignores pin 1, so it reads
// "n/c".
constexpr const char* kPinLabels[] = {"n/c", "Enable", "Strobe"};
enum Mode { kOnChange = 0, kWhenEnabled = 1, kOnStrobe = 2 };

const char* TargetName(int type) {
  for (const TargetType& t : kTargets)
    if (t.type == type) return t.name;
  return "";
}

// Gives the type's row in kTargets and in the Target Type list, or -1 for any other type.
int TargetIndex(int type) {
  for (int k = 0; k < 5; ++k)
    if (kTargets[k].type == type) return k;
  return -1;
}

// A part is driven only when its type is the Remote's choice and both texts match the Remote's
// name and text2 exactly, compared case by case with strcmp.
bool IsTarget(const Part& target, const Part& remote) {
  return target.type == remote.choice && std::strcmp(target.name, remote.name) == 0 &&
         std::strcmp(target.text2, remote.text2) == 0;
}

// Bit b of the value as a 32-bit two's-complement integer, truncated toward
// zero (values past the range take its nearest end, NaN is 0).
int32_t ToInt32(double v) {
  // v == v is false only for NaN.
  if (!(v == v)) return 0;
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::trunc(v));
}

// Writes the value into the target as its type takes it; the value the
// target holds afterwards.
double WriteTarget(Part& t, double v) {
  switch (t.type) {
    case SLIDER_TYPE:
      // The slider snaps the raw value. The value it holds after snapping is returned, not the
      // value written.
      t.doubles[0] = v;
      SliderSnapValue(&t);
      return t.doubles[0];
    case SWITCH_TYPE: {
      // A Switch takes the integer's low bits, one per toggle. The value 6.7 truncates to 6
      // (binary 110); with three toggles the shorts become 0, 1, 1. The returned 5.0 or 0.0
      // follows bit 0 alone.
      const int32_t bits = ToInt32(v);
      const int n = SwitchToggleCount(t);
      for (int b = 0; b < n; ++b) t.shorts[b] = static_cast<int16_t>((bits >> b) & 1);
      return (bits & 1) ? 5.0 : 0.0;
    }
    default: t.setting = v; return v;
  }
}

void DrawRemote(WINDOW win, const Part& p, int x, int y) {
  // A choice2 outside 0..2 draws no pin label.
  const int mode = p.choice2 >= 0 && p.choice2 <= 2 ? p.choice2 : -1;
  ModuleDrawText(win, x - 23, y - 3, TextAlign::Left, TargetName(p.choice));
  ModuleDrawText(win, x - 23, y + 13, TextAlign::Left, p.name);
  ModuleDrawText(win, x - 23, y + 29, TextAlign::Left, p.text2);
  if (mode >= 0) ModuleDrawText(win, x - 80 + 4, y + 13, TextAlign::Left, kPinLabels[mode]);
}

// Pin 0 is the Value input, and its held value fills the body. Pin 1 has no fixed label here;
// DrawRemote labels it by mode.
constexpr ModulePin kPins[] = {{-85, -8, true, PinLook::Oval, "Value", LabelAt::RightOfPin, 4},
                               {-85, 8, true, PinLook::Oval}};
constexpr ModuleText kTexts[] = {
    {-73, -19, TextAlign::Left, "Remote"},
    {-12, -19, TextAlign::Left, "%s", {ModuleField::Choice2}, kModes, 3},
};

const ModuleRow kRemoteRow{
    .type = REMOTE_TYPE, .name = "Remote", .pins = kPins, .pinCount = 2, .inputCount = 2,
    .body = {-35, -80, 35, 80}, .marginTop = 1, .marginBottom = 1, .marginLeft = 11, .marginRight = 1,
    .texts = kTexts, .textCount = 2, .fill = FillFrom::HeldOfPin, .fillPin = 0,
    .placeCursor = CURSOR_PLACE, .drawExtra = DrawRemote, .nameLabel = false, .corner = 5,
    .dialogCreates = true,
};

// Holds the working state of the dialog. target is an index into ws->parts, not a list row, so it
// still names the same part when the label list is re-sorted.
struct DialogRecord {
  Workspace* ws = nullptr;
  int type = CONSTANT_TYPE;
  int mode = kOnStrobe;
  int target = 0;
  bool existing = false;
  int result = kCancel;
};

// The lowest-index part of the type (with the texts, when given).
int FirstOfType(const Workspace& ws, int type, const Part* texts) {
  // A null texts argument matches any part of the type. RemoteDialog passes the Remote itself, so
  // its name and text2 select the part it currently drives.
  for (int i = 0; i < ws.partCount; ++i) {
    const Part& q = ws.parts[i];
    if (q.type != type) continue;
    if (texts && (std::strcmp(q.name, texts->name) != 0 || std::strcmp(q.text2, texts->text2) != 0)) continue;
    return i;
  }
  return -1;
}

// The candidates of the chosen type as the toolkit's sorted list orders
// them: entry text and part index.
std::vector<std::pair<std::string, int>> Labels(const DialogRecord& r) {
  // Parts with both texts empty are left out, and each entry is cut to 49 characters. Every entry
  // carries its part index as slist data, so the index still identifies the part after sorting.
  SLIST sorted = xvt_slist_create();
  for (int i = 0; i < r.ws->partCount; ++i) {
    const Part& q = r.ws->parts[i];
    if (q.type != r.type || (!q.name[0] && !q.text2[0])) continue;
    std::string entry = std::string(q.name) + " " + q.text2;
    if (entry.size() > 49) entry.resize(49);
    xvt_slist_add_sorted(sorted, entry.c_str(), i, false, false);
  }
  std::vector<std::pair<std::string, int>> out;
  // Each text is copied into the vector before the list is destroyed.
  for (SLIST_ELT e = xvt_slist_get_first(sorted); e; e = xvt_slist_get_next(sorted, e)) {
    intptr_t part = -1;
    const char* text = xvt_slist_get(sorted, e, &part);
    out.emplace_back(text, static_cast<int>(part));
  }
  xvt_slist_destroy(sorted);
  return out;
}

// Rebuilds the list in the order Labels gives. With selectTarget, the row whose part index equals
// r.target is selected. After a type change no row is selected, although target already points at
// the first part of that type.
void FillLabels(WINDOW dlg, const DialogRecord& r, bool selectTarget) {
  WINDOW list = xvt_win_get_ctl(dlg, kLabelList);
  xvt_list_clear(list);
  const auto labels = Labels(r);
  for (size_t k = 0; k < labels.size(); ++k) {
    xvt_list_add(list, -1, labels[k].first.c_str());
    if (selectTarget && labels[k].second == r.target) xvt_list_set_sel(list, static_cast<int>(k), true);
  }
}

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  // Until a record is attached to the window, every event is ignored.
  auto* r = static_cast<DialogRecord*>(xvt_vobj_get_data(dlg));
  if (!r) return 0;
  switch (ev->type) {
    case E_CREATE: {
      WINDOW types = xvt_win_get_ctl(dlg, kTypeList), modes = xvt_win_get_ctl(dlg, kModeList);
      for (const TargetType& t : kTargets) xvt_list_add(types, -1, t.name);
      for (const char* m : kModes) xvt_list_add(modes, -1, m);
      // Preselects from the record, so an existing Remote opens on its current type and mode.
      if (TargetIndex(r->type) >= 0) xvt_list_set_sel(types, TargetIndex(r->type), true);
      if (r->mode >= 0 && r->mode <= 2) xvt_list_set_sel(modes, r->mode, true);
      FillLabels(dlg, *r, true);
      xvt_vobj_set_visible(xvt_win_get_ctl(dlg, kDelete), r->existing);
      return 0;
    }
    case E_CHAR:
      // Escape cancels; Enter does nothing.
      if (ev->v.chr.ch == K_ESC) DialogEnd(dlg, &r->result, kCancel);
      return 0;
    case E_CLOSE: DialogEnd(dlg, &r->result, kCancel); return 0;
    case E_CONTROL: break;
    default: return 0;
  }
  // Only E_CONTROL events reach this switch.
  switch (ev->v.ctl.id) {
    case kOk:
    case kCancel:
    case kDelete: DialogEnd(dlg, &r->result, ev->v.ctl.id); return 0;
    case kTypeList: {
      const int k = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, kTypeList));
      if (k < 0 || k >= 5) return 0;
      r->type = kTargets[k].type;
      // Changing the type resets the target to the first part of that type, or -1 when there is
      // none. Pressing OK without picking a label then aims at that part.
      r->target = FirstOfType(*r->ws, r->type, nullptr);
      FillLabels(dlg, *r, false);
      return 0;
    }
    case kModeList: {
      const int k = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, kModeList));
      if (k >= 0 && k <= 2) r->mode = k;
      return 0;
    }
    case kLabelList: {
      // Labels is recomputed so that row k maps to the same sorted order FillLabels used, provided
      // the workspace has not changed while the dialog is open.
      const auto labels = Labels(*r);
      const int k = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, kLabelList));
      if (k >= 0 && k < static_cast<int>(labels.size())) r->target = labels[static_cast<size_t>(k)].second;
      return 0;
    }
    default: return 0;
  }
}

}  // namespace

VX_MODULE_SLOTS(RemoteFrame, kRemoteRow)

void RemoteFramePropagate(WINDOW, Part*, int, int) {}

int RemoteCreateNamed(WINDOW win, int type, int mode, const char* name, const char* text2) {
  // The texts may be a target's, which move when the parts array grows.
  const std::string first = name ? name : "", second = text2 ? text2 : "";
  // ModuleCreateNamed may move the texts, which is why they were copied first. p is fetched only
  // after creation.
  const int i = ModuleCreateNamed(win, kRemoteRow, first.c_str(), 1);
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (!p) return -1;
  p->choice = type;
  p->choice2 = mode;
  p->direction = 1;
  std::snprintf(p->name, sizeof p->name, "%s", first.c_str());
  std::snprintf(p->text2, sizeof p->text2, "%s", second.c_str());
  return i;
}

// Returns 0 on Cancel or when there is no workspace or part. Returns 1 once a Remote was created,
// changed or deleted.
int RemoteDialog(WINDOW win, int i) {
  Workspace* ws = PartWorkspaceOf(win);
  if (!ws) return 0;
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  DialogRecord r;
  r.ws = ws;
  if (p) {
    r.type = p->choice;
    r.mode = p->choice2;
    // An existing Remote preselects the first part that matches its type and texts. When none
    // matches, index 0 is used.
    r.target = FirstOfType(*ws, p->choice, p);
    if (r.target < 0) r.target = 0;
  }
  r.existing = p != nullptr;
  PartRunDialog(REMOTE_DIALOG, DialogHandler, &r);
  if (r.result == kCancel) return 0;
  if (r.result == kDelete) {
    // Delete on a Remote that does not exist yet only closes the dialog, and still reports 1.
    if (p) DeletePart(win, i);
    return 1;
  }
  // FirstOfType's -1, or an index past partCount, gives no target.
  const Part* target = r.target >= 0 && r.target < ws->partCount ? &ws->parts[r.target] : nullptr;
  if (!p) {
    // A new Remote with no valid target is still made, with type 0, mode On Change and empty
    // texts.
    if (ws->partCount == 0 || !target) RemoteCreateNamed(win, 0, 0, "", "");
    else RemoteCreateNamed(win, r.type, r.mode, target->name, target->text2);
    return 1;
  }
  // The part is erased before its settings change so the old drawing goes away, and redrawn after.
  PartErase(win, i);
  p->choice = r.type;
  p->choice2 = r.mode;
  // The target's texts, when there is one of the chosen type.
  if (target && target->type == r.type) {
    std::snprintf(p->name, sizeof p->name, "%s", target->name);
    std::snprintf(p->text2, sizeof p->text2, "%s", target->text2);
  }
  PartRedraw(win, i);
  return 1;
}

void RemoteCreate(WINDOW win, int) { RemoteDialog(win, -1); }

void RemotePropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // Pin 1 matters only in the When Enabled and On Strobe modes. On Change acts on pin 0 alone.
  const bool needsPin1 = p.choice2 == kWhenEnabled || p.choice2 == kOnStrobe;
  auto ready = [&](int pin) { return p.term[pin].driven && parts[p.term[pin].driverPart].hasValue; };
  // Nothing is done until every input the mode needs has a driver that holds a value.
  if (!ready(0) || (needsPin1 && !ready(1))) return;
  const double oldValue = p.term[0].value;
  // The old and new pin-1 levels are compared against 2.0. On Strobe acts only on a rise, for
  // example from 0 to 5, and not while the level stays high.
  const bool oldHigh = p.term[1].value > 2.0;
  p.term[0].value = parts[p.term[0].driverPart].term[p.term[0].driverPin].value;
  if (ready(1)) p.term[1].value = parts[p.term[1].driverPart].term[p.term[1].driverPin].value;
  const bool newHigh = p.term[1].value > 2.0;
  if (!p.hasValue) {
    p.hasValue = 1;
    PartInvalidate(win, p);
  }
  // The check uses ==, so a NaN input counts as changed on every pass.
  const bool changed = !(p.term[0].value == oldValue);
  bool act = false;
  switch (p.choice2) {
    case kOnChange: act = changed; break;
    case kWhenEnabled: act = newHigh && changed; break;
    case kOnStrobe: act = !oldHigh && newHigh; break;
    default: break;
  }
  // Without a window, nothing is written to any target.
  if (!act || !win) return;
  for (int j = 0; j < count; ++j) {
    // The Remote skips itself. After the loop, held[0] is what the last target holds once written.
    if (j == i || !IsTarget(parts[j], p)) continue;
    // Each target is propagated right after it is written, so its outputs follow the new value.
    p.held[0] = WriteTarget(parts[j], p.term[0].value);
    PropagatePart(win, parts, count, j);
  }
  RedrawWorkspace(win, true, nullptr);
  SetWorkspaceModified(win, 1, 0);
}

const PartClass& RemoteClass() {
  static const PartClass c = [] {
    PartClass r = RemoteFrameClass();
    r.Create = RemoteCreate;
    r.Dialog = RemoteDialog;
    r.Propagate = RemotePropagate;
    return r;
  }();
  return c;
}
