// Buss In and Buss Out: a bus joins distant terminals without a wire. The
// join itself happens in the connectivity rebuild (the output reaching a Buss
// In drives every Buss Out of the same bus name and what touches them); the
// parts only show the bus. Their drawing and dialogs come with the workspace
// window; until then they show as placeholders.
#pragma once

#include "core/part.h"
#include "toolkit/xvt_types.h"

inline constexpr int BUSSIN_TYPE = 318;
inline constexpr int BUSSOUT_TYPE = 319;

void BussInPropagate(WINDOW win, Part* parts, int count, int i);
void BussOutPropagate(WINDOW win, Part* parts, int count, int i);
void RegisterBussParts();
