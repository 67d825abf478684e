// Wires: a polyline of 2 to 10 points whose first and last points carry its
// two terminals. A wire conducts between the terminals its ends touch (the
// connectivity rebuild passes the driver on); its Propagate reports the value
// it carries so that the conductor is drawn in the value's colour. Also the
// geometry that mouse editing and the wire popup use.
#pragma once

#include "core/part.h"
#include "toolkit/xvt_types.h"

struct EVENT;

inline constexpr int WIRE_TYPE = 29;
inline constexpr int WIRE_SETTINGS_RESOURCE = 320;

int WirePenWidth(int insulation, int conductor);
void WireCreate(WINDOW win);
void WireCreateNamed(WINDOW win, const char* name);
void WireLayout(WINDOW win, int part);
void WireDraw(WINDOW win, int part, const RCT* clip);
void WireOutline(WINDOW win, int part);
int WireDialog(WINDOW win, int part);
int32_t WireDialogHandler(WINDOW win, EVENT* ev);
int WireHitTest(WINDOW win, int part, PNT p);
void WireDescribe(WINDOW win, int part, char* out, int size);
void WirePropagate(WINDOW win, Part* parts, int count, int part);
void WirePointRect(WINDOW win, int part, int k, RCT* r);
bool WireSegmentHit(WINDOW win, int part, int a, int b, PNT p);
bool WireStraighten(WINDOW win, int part);
bool WireRemoveStraightCorners(WINDOW win, int part, int k);
bool WireCornerIsStraight(WINDOW win, int part, int k);
void WireRemovePoint(Part* parts, int part, int k);
bool WireSplit(WINDOW win, int part);
bool WireInBand(WINDOW win, int part);

void RegisterWireParts();
