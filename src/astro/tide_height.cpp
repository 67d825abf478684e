// Tide Height (type 203): the tide at one station for the date on its
// inputs: the station's position, the day's heights every 5 minutes and a
// table of the day's high and low waters.
#include <cstdio>
#include <string>
#include <vector>

#include "arrays/result_arrays.h"
#include "astro/astro_part_frame.h"
#include "astro/astro_parts.h"
#include "astro/tide_files.h"
#include "astro/tide_prediction.h"
#include "core/part_dialog.h"
#include "core/part_window.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace_draw.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "toolkit/xvt_res.h"

namespace {

constexpr COLOR kBodyColor = 0xDD55FF;
// Control ids of the state and station lists, shared by the dialog resource, the rows and the
// handler.
constexpr int kStateList = 18, kStationList = 21;

XVT_RES_WINDOW(3694, "Tide Height", Text(17, "State:"), ListButton(kStateList).W(200), Text(20, "Station:"),
               ListButton(kStationList).W(300), DefButton(PART_DIALOG_OK, "OK"), Button(PART_DIALOG_CANCEL, "Cancel"),
               Button(PART_DIALOG_DELETE, "Delete"));

// direction holds the station id set by TideHeightPropagate; 0 or no value draws nothing.
void StationCaption(WINDOW win, const Part& p, int x, int y) {
  if (!p.hasValue || p.direction == 0) return;
  char text[32];
  std::snprintf(text, sizeof text, "Station: %d", p.direction);
  AstroDrawText(win, x - 60, y + 50, text);
}

// Three date inputs come first, then latitude, longitude and the two array outputs that
// TideHeightPropagate writes by position.
const AstroPinRow kPins[] = {{-85, -16, true, "Year"},        {-85, 0, true, "Month"},
                              {-85, 16, true, "Day"},          {75, -24, false, "Latitude"},
                              {75, -8, false, "Longitude"},    {75, 8, false, "Heights(ft.)"},
                              {75, 24, false, "High/Low"}};

const AstroPartRow kRow = [] {
  AstroPartRow s;
  s.type = TIDEHEIGHT_TYPE;
  s.paletteName = "Tide Height";
  s.dialogName = "Tide Height ";
  s.body = RCT{-55, -75, 55, 75};
  s.pinCount = 7;
  s.inputCount = 3;
  s.pins = kPins;
  s.title1 = "Tide Height";
  s.title1Baseline = -39;
  s.nameLabel = true;
  s.fixedColor = kBodyColor;
  s.resource = 3694;
  s.dialogTitle = "Tide Height";
  // Only the keys and fields of a new part; the dialog is the part's own.
  s.listCount = 2;
  s.lists[0] = {17, "State:", kStateList, nullptr, 0, AstroField::Choice, "TIDEHEIGHT_STATE"};
  s.lists[1] = {20, "Station:", kStationList, nullptr, 0, AstroField::Choice2, "TIDEHEIGHT_STATION"};
  s.drawExtra = StationCaption;
  return s;
}();

// Passed to the dialog as its data. result starts at cancel, so closing without a button reads as
// cancel.
struct DialogRecord {
  int state, station;
  bool isNew;
  int result;
};

// The list is cleared first, so a state out of range leaves it empty. Each line is the id and the
// name, for example "12 Harbor".
void RefreshStations(WINDOW dlg, const DialogRecord& r) {
  WINDOW list = xvt_win_get_ctl(dlg, kStationList);
  if (!list) return;
  xvt_list_clear(list);
  const std::vector<std::string>& files = TideFileList();
  if (r.state < 0 || r.state >= static_cast<int>(files.size())) return;
  std::vector<std::string> names;
  std::vector<int32_t> ids;
  TideStationList(files[static_cast<size_t>(r.state)], &names, &ids);
  for (size_t k = 0; k < names.size(); ++k) {
    char line[96];
    std::snprintf(line, sizeof line, "%d %s", ids[k], names[k].c_str());
    xvt_list_add(list, -1, line);
  }
  if (r.station >= 0 && r.station < static_cast<int>(names.size())) xvt_list_set_sel(list, r.station, true);
}

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<DialogRecord*>(xvt_vobj_get_data(dlg));
  // Button events are handled and recorded in result before any other processing.
  if (!r || PartDialogButtonEvent(dlg, ev, &r->result)) return 0;
  if (ev->type == E_CREATE) {
    // A new part has nothing to delete.
    if (r->isNew) xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), false);
    if (WINDOW list = xvt_win_get_ctl(dlg, kStateList)) {
      xvt_list_clear(list);
      for (const std::string& state : TideStateList()) xvt_list_add(list, -1, state.c_str());
      if (r->state >= 0 && r->state < static_cast<int>(TideStateList().size())) xvt_list_set_sel(list, r->state, true);
    }
    RefreshStations(dlg, *r);
  } else if (ev->type == E_CONTROL) {
    const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, ev->v.ctl.id));
    if (ev->v.ctl.id == kStateList && sel >= 0) {
      r->state = sel;
      r->station = 0;  // a new state starts at its first station
      RefreshStations(dlg, *r);
    } else if (ev->v.ctl.id == kStationList && sel >= 0) {
      r->station = sel;
    }
  }
  return 0;
}

// The heights table takes 288 curve samples, 5 minutes apart over 24 hours.
bool MakeTables(Part* parts, int i, const TidePrediction& t) {
  if (!TideHeightTableOp(parts, i, t.curve, 288)) return false;
  double heights[TIDE_MAX_EXTREMA], times[TIDE_MAX_EXTREMA];
  char kinds[TIDE_MAX_EXTREMA];
  for (int k = 0; k < t.extremaCount; ++k) {
    heights[k] = t.extrema[k].correctedHeight;
    // Sample index becomes hours, so an extremum at 150 gives 12.5.
    times[k] = t.extrema[k].time * 24.0 / 288.0;
    kinds[k] = t.extrema[k].kind;
  }
  return TideHeightTableOp2(parts, i, heights, times, kinds, t.extremaCount);
}

}  // namespace

VX_ASTRO_FRAME_SLOTS_NO_DIALOG(TideHeight, kRow)

int TideHeightCreateNamed(WINDOW win, const char* name, bool interactive) {
  const int n = AstroPartCreate(win, kRow, interactive);
  // The name is copied and cut to the size of p->name.
  if (Part* p = n >= 0 ? &PartWorkspaceOf(win)->parts[n] : nullptr) std::snprintf(p->name, sizeof p->name, "%s", name);
  return n;
}

// A negative i opens the dialog for a new part. Returns 1 after OK or Delete, and 0 on cancel or a
// missing folder.
int TideHeightDialog(WINDOW win, int i) {
  if (!TideDataPresent()) {
    xvt_dm_post_warning("Can't find 'TideData' directory.");
    return 0;
  }
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  // An existing part starts from its own choices; a new one starts from the last saved settings.
  DialogRecord r{p ? p->choice : SettingsGetInt("TIDEHEIGHT_STATE", 0),
                 p ? p->choice2 : SettingsGetInt("TIDEHEIGHT_STATION", 0), p == nullptr, PART_DIALOG_CANCEL};
  xvt_win_create_res(3694, xvt_app_task_window(), EM_ALL, DialogHandler, &r);
  if (r.result == PART_DIALOG_DELETE) {
    if (p) DeletePart(win, i);
    return 1;
  }
  if (r.result != PART_DIALOG_OK) return 0;
  // Saved so the next new part starts from this choice.
  SettingsSetInt("TIDEHEIGHT_STATE", r.state);
  SettingsSetInt("TIDEHEIGHT_STATION", r.station);
  SettingsSave();
  // An existing part is redrawn with its new choices but not propagated here.
  if (p) {
    ErasePart(win, i);
    p->choice = r.state;
    p->choice2 = r.station;
    DrawPart(win, i, nullptr);
  } else {
    TideHeightCreateNamed(win, "Tide Height ", false);
  }
  return 1;
}

void TideHeightPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  bool valid = true;
  // GetInputValue comes first, so every input is evaluated even after one has failed.
  for (int k = 0; k < 3; ++k) valid = GetInputValue(parts, i, k) && valid;
  const int year = SaturateToInt32(p.term[0].value), month = SaturateToInt32(p.term[1].value), day = SaturateToInt32(p.term[2].value);
  // Predictions are made only for years 2001 to 2030.
  valid = valid && year >= 2001 && year <= 2030 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
  TidePrediction t;
  t.date = TideDate{month, day, year};
  // choice and choice2 are the file and station indexes that TideLoadStation reads.
  valid = valid && TidePredictDay(p.choice, p.choice2, &t) && MakeTables(parts, i, t);
  if (valid) {
    p.direction = t.station.id;
    // Tenths of an arc minute make 600 per degree, so 37 degrees and 150 tenths give 37.25.
    p.term[3].value = t.station.latitudeDegrees + t.station.latitudeTenths / 600.0;
    p.term[4].value = t.station.longitudeDegrees + t.station.longitudeTenths / 600.0;
    // The array slots that MakeTables filled are passed on as the output values.
    p.term[5].value = p.arraySlots[0];
    p.term[6].value = p.arraySlots[1];
  } else {
    p.term[3].value = p.term[4].value = p.term[5].value = p.term[6].value = NOVALUE;
  }
  if (OutputsChanged(parts, i)) SettleAfterChange(win, parts, count, i);
}
