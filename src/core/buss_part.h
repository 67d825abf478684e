// The window side of the Buss In and Buss Out parts: creating them with a
// bus name, laying out their one terminal, drawing the labelled box in the
// bus's colour, hit testing, and their settings dialogs. The bus itself is
// joined by the connectivity rebuild (buss.h).
#pragma once

#include <string>

#include "core/part.h"
#include "toolkit/xvt_types.h"

struct EVENT;

inline constexpr int BUSSIN_RESOURCE = 7320;
inline constexpr int BUSSOUT_RESOURCE = 7321;

void BussInCreate(WINDOW win, int variant);
void BussOutCreate(WINDOW win, int variant);
void BussInAdd(WINDOW win, const char* name, const char* busName);
void BussOutAdd(WINDOW win, const char* name, const char* busName);
void BussInLayout(WINDOW win, int i);
void BussOutLayout(WINDOW win, int i);
void BussInDraw(WINDOW win, int i, const RCT* clip);
void BussOutDraw(WINDOW win, int i, const RCT* clip);
void BussInOutline(WINDOW win, int i);
void BussOutOutline(WINDOW win, int i);
int BussInHitTest(WINDOW win, int i, PNT p);
int BussOutHitTest(WINDOW win, int i, PNT p);
int BussInDialog(WINDOW win, int i);
int BussOutDialog(WINDOW win, int i);
int32_t BussInDialogHandler(WINDOW win, EVENT* ev);
int32_t BussOutDialogHandler(WINDOW win, EVENT* ev);

// The bus name a new Buss Out takes: the last one chosen for a Buss In.
const std::string& LastBusName();
void SetLastBusName(const char* name);
// The next free name from "AAA" to "ZZZ" after the given one.
void NextBusName(char name[4]);

void RegisterBussPartWindows();
