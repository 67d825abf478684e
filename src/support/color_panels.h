// Colour chooser panels that take the place of a placeholder control in a
// dialog: an RGB slider panel, a 9 x 7 grid of colour patches and a list of
// named colour swatches. Each reports a change by sending its dialog a
// control event with the placeholder's id.
#pragma once

#include <cstdint>

#include "support/color_settings.h"
#include "toolkit/xvt.h"

inline constexpr int GRID_COLUMNS = 9;
inline constexpr int GRID_ROWS = 7;

WINDOW RgbSliderPanelCreate(WINDOW dialog, int ctlId);
COLOR RgbSliderPanelGetColor(WINDOW panel);
void RgbSliderPanelSetColor(WINDOW panel, COLOR c);

WINDOW ColorGridCreate(WINDOW dialog, int ctlId);
COLOR ColorGridGetColor(WINDOW grid);
void ColorGridSelectNearest(WINDOW grid, COLOR c);

WINDOW ColorSwatchListCreate(WINDOW dialog, ColorEntry* entries, int count, intptr_t value,
                             int ctlId);
int ColorSwatchListGetSelection(WINDOW list);
void ColorSwatchListDraw(WINDOW list);

// Patch colours and picking, for callers and tests.
COLOR ColorGridPatchColor(int column, int row);
void ColorGridNearest(COLOR c, int* column, int* row);
// Tab and arrow moves from (column, row); key is K_TAB or an arrow key.
void ColorGridMove(int key, int* column, int* row);
// The ladder colour of cell i (0..15) of a slider column (0 red, 1 green, 2 blue).
COLOR RgbLadderColor(COLOR current, int column, int cell);
