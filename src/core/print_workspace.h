// Printing a workspace's circuit on one page (scaled to fit, never enlarged
// beyond the printer's resolution over the screen's, centred, with the
// circuit's name in the corner) and the page setup. The toolkit's print
// record lives for the whole process and is kept in "print.set" in the
// start-up folder; a missing, damaged or foreign file gives the defaults.
#pragma once

#include "toolkit/xvt_res.h"
#include "toolkit/xvt_types.h"

inline constexpr char PRINT_SETTINGS_FILE[] = "print.set";

// File menu 131 "P&rint Setup...".
void PrinterSetup();
// The print procedure (run by xvt_print_start_thread with the workspace).
bool PrintWorkspace(WINDOW win);
// Draws the circuit's extent into the current band of the print window.
void PrintCircuitImage(WINDOW printWin, double scale, RCT* extent);
// File menu 130 "&Print...": leaves placing mode, holds the clock while the
// print procedure starts, and starts it.
void PrintCommand(WINDOW win);

// The process-wide record (made and read from "print.set" on first use);
// null when none could be made. size gets the record's size.
PRINT_RCD* PrintRecordObtain(int32_t* size);
// Writes the record to "print.set" in the start-up folder; false on failure.
bool PrintRecordSave();
// Forgets the record (tests).
void PrintRecordReset();

// The union of the parts' bounds, from the inverted rectangle.
RCT CircuitExtent(WINDOW win);
// The print scale for a picture of w x h pixels on a page of pageW x pageH,
// starting from the resolution ratio: shrunk to fit, never enlarged.
double FitPrintScale(double ratio, int w, int h, int pageW, int pageH);
// The destination of a picture scaled by s, centred in a client rectangle.
RCT CentredPrintRect(const RCT& source, double s, const RCT& client);
