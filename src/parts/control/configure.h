// The Configure part: applies the configuration group it names whenever its
// input rises.
#pragma once

#include "core/part.h"
#include "core/workspace.h"
#include "toolkit/xvt.h"

inline constexpr int CONFIGURE_TYPE = 313;
inline constexpr int CONFIGURE_DIALOG = 7973;

void RegisterConfigurePart();
int ConfigureDialog(WINDOW win, int i);
void ConfigureLayout(WINDOW win, int i);
void ConfigureDraw(WINDOW win, int i, const RCT* clip);
void ConfigureOutline(WINDOW win, int i);
int ConfigureHitTest(WINDOW win, int i, PNT pt);
void ConfigurePropagate(WINDOW win, Workspace* ws, Part* parts, int i);
