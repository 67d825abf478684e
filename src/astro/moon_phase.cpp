// Moon Phase (type 122): a lunation count in, the Julian Day of the phase
// its fraction selects out (.00 New, .25 First Quarter, .50 Full, .75 Last).
#include "astro/astro_parts.h"

#include "astro/astro_part_frame.h"
#include "astro/astro_time.h"
#include "astro/lunar_theory.h"
#include "core/part_dialog.h"
#include "core/propagate.h"
#include "toolkit/xvt_res.h"

namespace {

// Settings dialog: list 16 picks the base year that the row below stores in the part's choice.
XVT_RES_WINDOW(1574, "Moon Phase", Text(15, "Base Year:"), ListButton(16).W(90), DefButton(PART_DIALOG_OK, "OK"),
               Button(PART_DIALOG_CANCEL, "Cancel"), Button(PART_DIALOG_DELETE, "Delete"));

// One input on the left, the lunation count; one output on the right, the Julian Day.
const AstroPinRow kPins[] = {{-80, 0, true, "Cycle"}, {70, 0, false, "Julian Day"}};

const AstroPartRow kRow = {
    .type = MOONPHASE_TYPE,
    .paletteName = "Moon Phase",
    .dialogName = "Moon Phase ",
    .body = RCT{-30, -70, 30, 70},
    .pinCount = 2,
    .inputCount = 1,
    .pins = kPins,
    .title1 = "Moon Phase",
    .title1Baseline = -14,
    .nameLabel = true,
    .colorPin = 1,
    .baseYearPin = 1,
    .baseYearDy = 15,
    .baseYearField = AstroField::Choice,
    .resource = 1574,
    .dialogTitle = "Moon Phase",
    .listCount = 1,
    .lists = {{15, "Base Year:", 16, kAstroBaseYears, 2, AstroField::Choice, "MOONPHASE_MODE"}},
};

}  // namespace

VX_ASTRO_FRAME_SLOTS(MoonPhase, kRow)

void MoonPhasePropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // Converts the count to a Julian Day and then to the pin's form for the chosen base year;
  // without an input value the output becomes NOVALUE.
  if (GetInputValue(parts, i, 0)) p.term[1].value = PinFromJulianDay(MoonPhaseJulianDay(p.term[0].value), p.choice);
  else p.term[1].value = NOVALUE;
  // Only a changed output settles downstream parts, so an unchanged answer does not propagate
  // again.
  if (OutputChanged(parts, i, 1)) SettleAfterChange(win, parts, count, i);
}
