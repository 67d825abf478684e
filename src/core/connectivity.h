// Connectivity: which terminal reads which output follows from geometry
// alone. An output drives every terminal whose rectangle holds its
// connection point; wires carry the driver to their other end; a Buss In
// carries it to every Buss Out of its bus name. The first driver to reach a
// terminal wins (part order, then pin order); a second one marks the first
// driver's part as shorted. Terminals are found through a grid over their
// rectangles, which yields them in the same part-and-pin order as a scan.
#pragma once

#include "core/part.h"
#include "toolkit/xvt_types.h"

// Rebuild and reset of the window's circuit.
void RebuildCircuit(WINDOW win);
// Clears and recomputes every link of the array, then resets it; returns 1.
int ConnectTerminals(WINDOW win, Part* parts, int count);
// The link flood alone: clears every link, shorted flag and value hash, then
// floods from every output (no reset, no checks).
void LinkAllTerminals(Part* parts, int count);
