/*
 * Runs the settings dialog that the recorder types share and handles their paper: pixmap rebuild,
 * reset, the time under a column, and pen rows. Each type's RecorderType table supplies the
 * control ids, the settings prefix and the hooks. RecorderDialog copies a part into a
 * RecorderDialogInfo and the handler edits that copy. On OK the values go to the settings and the
 * part, and a new pixmap is made when a size or the labels change. Pen recorders keep each pen's
 * row as a 16-bit value in typeArea. ReadPens moves driven inputs into those rows, and
 * PensPropagate and PensTick draw each segment from the old row to the new one through the
 * PenTrace hooks.
 */
#include "parts/display/recorder_common.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/catalog.h"
#include "core/parts_array.h"
#include "core/workspace.h"
#include "support/dialog_common.h"
#include "support/label_edit.h"
#include "support/saved_counts.h"
#include "support/settings.h"
#include "support/small_dialogs.h"

namespace chart {

namespace {

// Results of the dialog, whatever the type's control ids.
enum : int { kOk = 1, kCancel = 2, kDelete = 3, kSaveImage = 4, kPrintImage = 5 };

// The Tab key steps the count 1 .. kTabCount, 1.
constexpr int kTabCount = 8;

// Half sizes stay within 61 .. 4000 pixels.
int HalfSize(int v) { return std::clamp(v, 61, 4000); }

// The dialog's copy of the part; only OK copies it back. type supplies the control ids that events
// are compared with.
struct RecorderDialogInfo {
  const RecorderType* type;
  char name[PART_TEXT_SIZE];
  char text2[PART_TEXT_SIZE];
  double top, bottom, speed;
  int halfW, halfH;
  int labels;
  int units;
  int reverse;
  int count;
  COLOR colors[kMaxPens];
  int result;
};

bool LimitsAndSpeedValid(const RecorderDialogInfo& d) {
  // The limits must differ and the speed must lie in 0.001 .. 300. A NaN speed fails as well.
  return d.top != d.bottom && d.speed >= 0.001 && d.speed <= 300.0;
}

void UpdateOk(WINDOW dlg, const RecorderDialogInfo& d) {
  const int crowded = d.type->crowdedCount;
  // Example: with a crowded count of 8, a count of 9 and a half height of 61, OK is disabled.
  DialogSetEnabled(dlg, d.type->ids.ok, LimitsAndSpeedValid(d) && !(crowded > 0 && d.count > crowded && d.halfH < 70));
}

// An id of 0 is a control the type lacks: it reads as unchecked and is never set.
bool Checked(WINDOW dlg, int id) { return id != 0 && xvt_ctl_is_checked(xvt_win_get_ctl(dlg, id)); }
void SetChecked(WINDOW dlg, int id, bool on) {
  if (id != 0) xvt_ctl_set_checked(xvt_win_get_ctl(dlg, id), on);
}

void ReadFields(WINDOW dlg, RecorderDialogInfo* d) {
  const RecorderControls& c = d->type->ids;
  DialogNumberField(dlg, c.top, &d->top);
  DialogNumberField(dlg, c.bottom, &d->bottom);
  DialogNumberField(dlg, c.speed, &d->speed);
  d->halfH = ReadSizeCombo(xvt_win_get_ctl(dlg, c.height), d->halfH);
  d->halfW = ReadSizeCombo(xvt_win_get_ctl(dlg, c.width), d->halfW);
  DialogGetText(dlg, c.title, d->name, sizeof d->name);
  // Bit 1 is value labels and bit 2 is time labels. reverse is read only when the type has that
  // box; otherwise it keeps its value.
  d->labels = (Checked(dlg, c.valueLabels) ? 1 : 0) | (Checked(dlg, c.timeLabels) ? 2 : 0);
  if (c.reverse != 0) d->reverse = Checked(dlg, c.reverse) ? 1 : 0;
}

int32_t RecorderDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<RecorderDialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d) return 0;
  const RecorderControls& c = d->type->ids;
  // The sizes are the fields flagged true. When DialogRefusesNumbers refuses the event, nothing
  // else is done.
  if (DialogRefusesNumbers(dlg, ev, c.ok, {{c.top, false}, {c.bottom, false}, {c.speed, false}, {c.height, true}, {c.width, true}})) return 0;
  auto end = [&](int result) {
    if (result == kOk) ReadFields(dlg, d);
    DialogEnd(dlg, &d->result, result);
  };
  switch (ev->type) {
    case E_CREATE: {
      DialogSetText(dlg, c.title, d->name);
      SetFieldNumber(dlg, c.top, "%g", d->top);
      SetFieldNumber(dlg, c.bottom, "%g", d->bottom);
      SetFieldNumber(dlg, c.speed, "%.8f", d->speed);
      FillSizeCombo(xvt_win_get_ctl(dlg, c.height), d->halfH);
      FillSizeCombo(xvt_win_get_ctl(dlg, c.width), d->halfW);
      SetChecked(dlg, c.valueLabels, (d->labels & 1) != 0);
      SetChecked(dlg, c.timeLabels, (d->labels & 2) != 0);
      SetChecked(dlg, c.reverse, d->reverse != 0);
      static const char* const kUnitNames[3] = {"Seconds", "Minutes", "Hours"};
      display::FillList(dlg, c.units, kUnitNames, 3, d->units);
      // The count list runs from 1 to the type's maxCount. Swatches are made only for types that
      // edit colours.
      FillCountList(dlg, c.countList, 1, d->type->maxCount, d->count);
      if (d->type->swatches > 0) MakeSwatches(dlg, c.swatchFirst, d->colors, d->type->swatches);
      DialogSelectField(dlg, c.top);
      UpdateOk(dlg, *d);
      break;
    }
    case E_CONTROL: {
      const int id = ev->v.ctl.id;
      if (id == c.ok) {
        end(kOk);
      } else if (id == c.cancel) {
        end(kCancel);
      } else if (id == c.del) {
        end(kDelete);
      } else if (id == c.saveImage) {
        end(kSaveImage);
      } else if (id == c.printImage) {
        end(kPrintImage);
      } else if (c.editLabels != 0 && id == c.editLabels) {
        // The labels are edited in a copy, so text2 changes only when the label dialog reports
        // success.
        char labels[PART_TEXT_SIZE];
        std::snprintf(labels, sizeof labels, "%s", d->text2);
        if (EditLabelsDialog(d->count, labels, sizeof labels)) std::snprintf(d->text2, sizeof d->text2, "%s", labels);
      } else if (id == c.top || id == c.bottom || id == c.height || id == c.speed) {
        // Editing a limit, the height or the speed re-reads every field and rechecks OK.
        ReadFields(dlg, d);
        UpdateOk(dlg, *d);
      } else if (id == c.units) {
        const int sel = display::ListSelection(dlg, c.units);
        if (sel >= 0) d->units = sel;
      } else if (id == c.countList) {
        const int sel = display::ListSelection(dlg, c.countList);
        // List entry 0 is a count of 1.
        if (sel >= 0) d->count = sel + 1;
        UpdateOk(dlg, *d);
      }
      break;
    }
    case E_CHAR:
      if (ev->v.chr.ch == K_ENTER) {
        // Enter leaves out OK's count rule.
        ReadFields(dlg, d);
        // Enter with equal limits or an out-of-range speed does nothing.
        if (LimitsAndSpeedValid(*d)) end(kOk);
      } else if (ev->v.chr.ch == K_ESC) {
        end(kCancel);
      } else if (ev->v.chr.ch == K_TAB) {
        // Tab steps the count from 1 to 8 and back to 1, whatever the type's maxCount.
        d->count = d->count >= kTabCount ? 1 : d->count + 1;
        xvt_list_set_sel(xvt_win_get_ctl(dlg, c.countList), d->count - 1, true);
        UpdateOk(dlg, *d);
      }
      break;
    case E_CLOSE: end(kCancel); break;
    default: break;
  }
  return 0;
}

// Both counts are limited to 1 .. maxCount.
int PartCount(const RecorderType& t, const Part& p) {
  return t.countIsPens ? std::clamp(p.inputCount, 1, t.maxCount)
                       : std::clamp<int>(p.shorts[t.colorCountShort], 1, t.maxCount);
}

void Remember(const RecorderType& t, const RecorderDialogInfo& d) {
  // A key is the prefix, an underscore and the name. Example: prefix P gives P_TOP_LIMIT.
  auto key = [&](const char* name) { return std::string(t.prefix) + "_" + name; };
  SettingsSetFloat(key("TOP_LIMIT").c_str(), d.top);
  SettingsSetFloat(key("BOTTOM_LIMIT").c_str(), d.bottom);
  SettingsSetInt(key(t.countKey).c_str(), d.count);
  SettingsSetFloat(key("SPEED").c_str(), d.speed);
  SettingsSetInt(key("X_SIZE").c_str(), d.halfW);
  SettingsSetInt(key("Y_SIZE").c_str(), d.halfH);
  SettingsSetInt(key("LABELS").c_str(), d.labels);
  SettingsSetInt(key("UNITS").c_str(), d.units);
  if (t.ids.reverse != 0) SettingsSetInt(key("REVERSE").c_str(), d.reverse);
  SettingsSave();
}

}  // namespace

// Returns 1 after Delete or OK, and 0 otherwise.
int RecorderDialog(WINDOW win, int i, const RecorderType& t) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  RecorderDialogInfo d{};
  d.type = &t;
  std::snprintf(d.name, sizeof d.name, "%s", p->name);
  std::snprintf(d.text2, sizeof d.text2, "%s", p->text2);
  d.top = p->setting;
  d.bottom = p->setting2;
  d.speed = p->multiplier;
  d.halfW = HalfSize(p->choice);
  d.halfH = HalfSize(p->choice2);
  d.labels = p->shorts[2] & t.labelMask;
  // Units are limited to seconds, minutes or hours.
  d.units = std::clamp<int>(p->shorts[3], 0, 2);
  // The reverse flag lives in shorts[6], and only types with a reverse box read it.
  d.reverse = t.ids.reverse != 0 && p->shorts[6] != 0;
  d.count = PartCount(t, *p);
  for (int k = 0; k < t.swatches; ++k) d.colors[k] = static_cast<COLOR>(p->colors[k]);
  d.result = kCancel;
  xvt_win_create_res(t.resource, xvt_app_task_window(), EM_ALL, RecorderDialogHandler, &d);
  switch (d.result) {
    case kDelete: DeletePart(win, i); return 1;
    case kSaveImage:
    case kPrintImage: {
      // The picture is saved or printed with the ring the type builds from the part.
      const Ring ring = t.ring(*p);
      SaveOrPrintPicture(win, i, d.result == kPrintImage, &ring);
      return 0;
    }
    case kOk: break;
    default: return 0;
  }
  if (t.defaultColors)
    for (int k = 0; k < t.swatches; ++k) t.defaultColors[k] = static_cast<int32_t>(d.colors[k]);
  Remember(t, d);
  t.layout(win, *p);
  // The layout is done at the old size, and its first pin is saved for RelayoutKeepingPin before
  // any field changes.
  const RCT before = p->pinRect[0];
  display::InvalidatePart(win, *p);
  std::snprintf(p->name, sizeof p->name, "%s", d.name);
  if (t.ids.editLabels != 0) std::snprintf(p->text2, sizeof p->text2, "%s", d.text2);
  p->setting = d.top;
  p->setting2 = d.bottom;
  p->multiplier = d.speed;
  p->shorts[3] = static_cast<int16_t>(d.units);
  for (int k = 0; k < t.swatches; ++k) p->colors[k] = static_cast<int32_t>(d.colors[k]);
  // A pen count becomes the input count, and pens past it stop being inputs. A colour count goes
  // into its shorts entry, and the part keeps one input.
  if (t.countIsPens) {
    p->inputCount = p->terminalCount = d.count;
    for (int k = 0; k < t.maxCount; ++k) p->term[k].isInput = k < d.count ? 1 : 0;
  } else {
    p->shorts[t.colorCountShort] = static_cast<int16_t>(d.count);
    p->inputCount = p->terminalCount = 1;
  }
  // The pixmap is rebuilt only when a size or the label bits change. A stored size outside 61 ..
  // 4000 also counts as a change, because d holds the limited value.
  if (d.halfW != p->choice || d.halfH != p->choice2 || d.labels != (p->shorts[2] & t.labelMask)) {
    p->choice = d.halfW;
    p->choice2 = d.halfH;
    p->shorts[2] = static_cast<int16_t>(d.labels);
    if (p->pixmap) xvt_pmap_destroy(p->pixmap);
    p->pixmap = nullptr;
    t.rebuild(win, i);
  }
  if (t.ids.reverse != 0) p->shorts[6] = static_cast<int16_t>(d.reverse);
  display::RelayoutKeepingPin(win, *p, before, t.layout, t.rects);
  return 1;
}

bool RecorderTime(WINDOW win, const Part& p, int h, double* time, const char** unit) {
  const Workspace* ws = display::WorkspaceOf(win);
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int X = HalfSize(p.choice);
  // Each column to the right of the paper's left edge (x - X + 2) is 100 / multiplier / 61 seconds
  // earlier. Example: with multiplier 1 and simTime 10, a column 9 pixels in gives 10 - 14.75 =
  // -4.75, so the result is false.
  double t = (ws ? ws->simTime : 0.0) + (x - X + 2 - h) * 100.0 / p.multiplier / 61.0;
  *unit = "Seconds";
  // A value of 1 means minutes, 2 means hours, and anything else means seconds.
  if (p.shorts[3] == 1) {
    t /= 60.0;
    *unit = "Minutes";
  } else if (p.shorts[3] == 2) {
    t /= 3600.0;
    *unit = "Hours";
  }
  *time = t;
  return h >= x - X + 2 && t >= 0;
}

void RebuildRecorder(WINDOW win, int i, const RecorderSteps& s) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  // The picture is as large as the chart: a saved size beyond the size
  // list's is cut, and said.
  SavedCountBound(&p->choice, INT32_MIN, 4000, PartTypeName(p->type), "half width");
  SavedCountBound(&p->choice2, INT32_MIN, 4000, PartTypeName(p->type), "half height");
  // After the upper cut, both sizes are raised to at least 61.
  p->choice = HalfSize(p->choice);
  p->choice2 = HalfSize(p->choice2);
  int w = 0, h = 0;
  s.pixmapSize(*p, &w, &h);
  p->pixmap = xvt_pmap_create(win, XVT_PIXMAP_DEFAULT, w, h, nullptr);
  s.clear(win, i);
}

void ResetRecorders(WINDOW win, const RecorderSteps& s, const PenTrace* pens) {
  Workspace* ws = display::WorkspaceOf(win);
  if (!ws || !ws->parts) return;
  for (int i = 0; i < ws->partCount; ++i) {
    Part& p = ws->parts[i];
    if (p.type != s.type) continue;
    // A part read from a file has no paper until its pixmap is made.
    if (!p.pixmap) RebuildRecorder(win, i, s);
    // A reset clears the paper, then draws a first column and the grid at time 0, then scrolls.
    // Pens, when given, go to their rows for the value 0.
    s.clear(win, i);
    s.newColumn(p);
    s.grid(p, 0.0);
    s.scroll(p);
    if (pens)
      for (int k = 0; k < pens->maxPens; ++k) SetPenRow(p, k, pens->rowOf(p, k, 0.0));
    display::InvalidatePart(win, p);
  }
}

// Pen rows are 16-bit values in typeArea, two bytes per pen at offset 2k. memcpy reads them
// whatever their alignment.
int PenRow(const Part& p, int k) {
  int16_t r;
  std::memcpy(&r, p.typeArea + 2 * k, sizeof r);
  return r;
}

void SetPenRow(Part& p, int k, int row) {
  // The cast cuts a row that is outside the 16-bit range.
  const int16_t r = static_cast<int16_t>(row);
  std::memcpy(p.typeArea + 2 * k, &r, sizeof r);
}

int PenCount(const Part& p, const PenTrace& t) { return std::clamp(p.inputCount, 1, t.maxPens); }

bool PenDriven(const Part* parts, int i, int k) {
  const Part& p = parts[i];
  // A driven terminal whose driver index is negative does not count.
  return p.term[k].driven && p.term[k].driverPart >= 0 && parts[p.term[k].driverPart].hasValue;
}

namespace {

// Reads the connected, driven pens: their values and new rows; old rows go
// to oldRows. Returns a bit per pen read.
uint32_t ReadPens(Part* parts, int i, const PenTrace& t, int oldRows[kMaxPens]) {
  Part& p = parts[i];
  uint32_t read = 0;
  for (int k = 0; k < PenCount(p, t); ++k) {
    if (!PenDriven(parts, i, k)) continue;
    // Only pens that are read get an old row; the others keep what the caller put in oldRows.
    oldRows[k] = PenRow(p, k);
    p.term[k].value = parts[p.term[k].driverPart].term[p.term[k].driverPin].value;
    SetPenRow(p, k, t.rowOf(p, k, p.term[k].value));
    // Bit k marks pen k as read.
    read |= 1u << k;
  }
  return read;
}

}  // namespace

void PensPropagate(WINDOW win, Part* parts, int i, const PenTrace& t) {
  Part& p = parts[i];
  int oldRows[kMaxPens] = {};
  const uint32_t read = ReadPens(parts, i, t, oldRows);
  // Rows are updated even without a pixmap, but segments are drawn only once a pixmap exists.
  if (!p.pixmap) return;
  for (int k = 0; k < PenCount(p, t); ++k) {
    if (!(read & (1u << k))) continue;
    const int row = PenRow(p, k);
    t.segment(p, k, oldRows[k], row);
    // The first pen read gives the part a value. The window is invalidated when a row moved or
    // when the value is new.
    const bool had = p.hasValue != 0;
    p.hasValue = 1;
    if (win && (row != oldRows[k] || !had)) xvt_dwin_invalidate_rect(win, &p.boundsRect);
  }
}

void PensTick(WINDOW win, Part* parts, int i, double dt, const RecorderSteps& s, const PenTrace& t) {
  Part& p = parts[i];
  // Until PensPropagate has read a pen into a pixmap, the paper does not move.
  if (!p.hasValue) return;
  int oldRows[kMaxPens] = {};
  const uint32_t read = ReadPens(parts, i, t, oldRows);
  // Over a long tick's columns before the last the pens hold their old rows.
  RecorderTick(win, p, dt, s, [&](bool held) {
    bool changed = false;
    for (int k = 0; k < PenCount(p, t); ++k) {
      if (!(read & (1u << k))) continue;
      const int row = held ? oldRows[k] : PenRow(p, k);
      // Only a segment that was drawn and moved off its old row counts as a change.
      if (t.segment(p, k, oldRows[k], row) && row != oldRows[k]) changed = true;
    }
    return changed;
  });
}

}  // namespace chart
