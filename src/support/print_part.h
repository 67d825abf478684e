// Printing one part (charts, plotters, images) on one page: the part draws
// itself into a pixmap the size of its body, which goes onto the page
// scaled to the printer's resolution (shrunk to fit when larger) and centred.
// One part print at a time.
#pragma once

#include "toolkit/xvt_types.h"

// Remembers the part and starts the print procedure.
void PrintPart(WINDOW ws, int part);
// The print procedure; true when a page was printed.
bool PrintPartProc(WINDOW ws);
// Draws the remembered part for one band of the page.
void DrawPartToPage(WINDOW printWin, double scale, RCT* body);
// After a print job has closed: says which PDF file it wrote ("The <what>
// was printed to the file ...") or that the file could not be written;
// true when it was written.
bool PrintSaysWhere(const char* what);
