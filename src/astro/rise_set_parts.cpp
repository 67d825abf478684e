// Sunrise Sunset (type 119) and Moonrise Moonset (type 120): local clock
// times of rising and setting for a date and a place.
#include "astro/astro_part_frame.h"
#include "astro/astro_parts.h"
#include "astro/earth_orientation.h"
#include "astro/rise_set.h"
#include "core/part_dialog.h"
#include "core/propagate.h"
#include "support/numeric_helpers.h"
#include "toolkit/xvt_res.h"

namespace {

// Builds a dialog resource with the angle-unit list in control 16 and OK, Cancel and Delete
// buttons. Ids 8412 and 8492 match the resource fields of the two rows.
#define VX_RISE_SET_DIALOG(rid, title)                                                                      \
  XVT_RES_WINDOW(rid, title, Text(15, "Latitude/Longitude:"), ListButton(16).W(100), DefButton(PART_DIALOG_OK, "OK"), \
                 Button(PART_DIALOG_CANCEL, "Cancel"), Button(PART_DIALOG_DELETE, "Delete"))
VX_RISE_SET_DIALOG(8412, "Sunrise Sunset");
VX_RISE_SET_DIALOG(8492, "Moonrise Moonset");
#undef VX_RISE_SET_DIALOG

// Pins 0 to 5 are the inputs that ReadPlace reads by position. Pins 6 to 9 are the rise hour/valid
// and set hour/valid pairs that SetEvent writes.
const AstroPinRow kPins[] = {
    {-100, -40, true, "Year"},          {-100, -24, true, "Month"},
    {-100, -8, true, "Day"},            {-100, 8, true, "Latitude", AstroMark::Angle},
    {-100, 24, true, "Longitude", AstroMark::Angle}, {-100, 40, true, "Time Zone (Hr)"},
    {90, -24, false, "Rise Hour"},      {90, -8, false, "Rise Valid"},
    {90, 8, false, "Set Hour"},         {90, 24, false, "Set Valid"}};

// The two parts differ only in type, names, resource, settings key and colour pin. The list stores
// the chosen angle unit in choice2, which ReadPlace uses.
AstroPartRow RiseSetRow(int type, const char* paletteName, const char* dialogName, const char* title, int resource,
                          const char* key, int colorPin) {
  AstroPartRow s;
  s.type = type;
  s.paletteName = paletteName;
  s.dialogName = dialogName;
  s.body = RCT{-65, -90, 65, 90};
  s.pinCount = 10;
  s.inputCount = 6;
  s.pins = kPins;
  s.title1 = title;
  s.title1Baseline = -49;
  s.nameLabel = true;
  s.colorPin = colorPin;
  s.resource = resource;
  s.dialogTitle = title;
  s.listCount = 1;
  s.lists[0] = {15, "Latitude/Longitude:", 16, kAstroAngleUnits, 3, AstroField::Choice2, key};
  return s;
}

const AstroPartRow kSun = RiseSetRow(SUNRISESET_TYPE, "Sunrise Sunset ", "Sunrise Sunset ", "Sunrise Sunset", 8412,
                                       "SUNRISESET_MODE", 0);
const AstroPartRow kMoon = RiseSetRow(MOONRISESET_TYPE, "Moonrise Moonset", "Moonrise Moonset ", "Moonrise Moonset",
                                        8492, "MOONRISE_ANGLE_MODE", 6);

struct Place {
  int32_t year, month, day;
  double latitude, longitude, tz;
};

// Reads the six inputs; false when any has no value.
bool ReadPlace(Part* parts, int i, Place* out) {
  bool all = true;
  // GetInputValue is called first, so every input is evaluated even after one has failed.
  for (int k = 0; k < 6; ++k) all = GetInputValue(parts, i, k) && all;
  if (!all) return false;
  const Part& p = parts[i];
  // Latitude and longitude are divided by the factor of the unit held in choice2; the time zone
  // stays in hours.
  const double f = AngleUnitFactor(p.choice2);
  *out = Place{SaturateToInt32(p.term[0].value), SaturateToInt32(p.term[1].value), SaturateToInt32(p.term[2].value),
               p.term[3].value / f, p.term[4].value / f, p.term[5].value};
  return true;
}

// The valid pin after each hour pin reads 5.0 or 0.0, and an invalid hour becomes NOVALUE.
void SetEvent(Part& p, int hourPin, bool valid, double hour) {
  p.term[hourPin].value = valid ? hour : NOVALUE;
  p.term[hourPin + 1].value = valid ? 5.0 : 0.0;
}

}  // namespace

VX_ASTRO_FRAME_SLOTS(SunriseSunset, kSun)
VX_ASTRO_FRAME_SLOTS(MoonriseMoonset, kMoon)

void SunriseSunsetPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  Place at{};
  double rise = 0.0, set = 0.0;
  uint16_t riseValid = 0, setValid = 0;
  // When any input is missing, the valid flags stay 0, so both hours become NOVALUE.
  if (ReadPlace(parts, i, &at))
    SunRiseSet(at.year, at.month, at.day, at.latitude, at.longitude, at.tz, &rise, &riseValid, &set, &setValid);
  SetEvent(p, 6, riseValid != 0, rise);
  SetEvent(p, 8, setValid != 0, set);
  const bool changed = OutputsChanged(parts, i);
  // The part is redrawn each time, but dependents are marked and propagated only when an output
  // changed.
  if (win) xvt_dwin_invalidate_rect(win, &p.boundsRect);
  if (changed) {
    MarkDependents(parts, i, count);
    PropagateChanges(win, parts, count);
  }
}

void MoonriseMoonsetPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  Place at{};
  if (ReadPlace(parts, i, &at)) {
    double rise = 0.0, set = 0.0;
    int32_t flags = 0;
    MoonRiseSet(at.year, at.month, at.day, at.latitude, at.longitude, at.tz, &rise, &set, &flags);
    SetEvent(p, 6, !(flags & RISE_NONE), rise);
    SetEvent(p, 8, !(flags & SET_NONE), set);
  } else {
    SetEvent(p, 6, false, 0.0);
    SetEvent(p, 8, false, 0.0);
  }
  if (OutputsChanged(parts, i)) SettleAfterChange(win, parts, count, i);
}
