// The tool palette of a workspace window: a toolbar of picture buttons (the
// run controls, the wire tools and one of 21 categories of part buttons,
// chosen with a list), tooltips, the pressed pictures of the on/off tools and
// of the buttons whose parts are being placed. Button pictures are drawn
// from the parts themselves: each type's own drawing, rendered small.
#pragma once

#include <cstdint>

#include "toolkit/xvt_types.h"

struct Workspace;

struct PaletteRow {
  int32_t toolId;       // command the button sends, 0 for a separator
  int32_t pressedIcon;  // picture shown while an on/off tool is on, 0 for none
  int32_t width;        // 0: the toolbar's default (24)
  const char* help;     // tooltip
  int32_t partType;     // type the tool creates, -1 for a command, 0 for none
};

struct ToolButton {
  int32_t id;
  uint16_t kind;  // 8 separator, 4 picture button, 5 toggle, 2 list
  char iconName[6];
  int32_t toolId;
  int32_t pressedIconId;
  int32_t width;
  char help[95];
  WINDOW control;
};

inline constexpr int PALETTE_CATEGORIES = 21;
inline constexpr int PALETTE_COMMON_ROWS = 12;
inline constexpr int PALETTE_LIST_ID = 1234;
inline constexpr int TOOL_WIRE = 401;
inline constexpr int TOOL_REPEAT_WIRE = 958;

int PaletteCategorySize(int category);
// The category's rows after the common ones; null outside 0..20.
const PaletteRow* PaletteCategoryTable(int category);
const PaletteRow* PaletteCommonRows();
const char* PaletteCategoryName(int category);

void ShowToolPalette(WINDOW win, int category);
// The width the window's toolbar needs for the widest of the 21 pages.
int PaletteWidestPageWidth(WINDOW win);
void CreateToolPalette(WINDOW win, int category);
void CreateRunToolPalette(WINDOW win);
void BuildToolControls(WINDOW win, int category);
void BuildRunToolControls(WINDOW win);
void DestroyToolPalette(WINDOW win);
// Frees the tool records as well (the window goes away).
void FreeToolPalette(WINDOW win);
void SetToolInfo(WINDOW win, int toolId, int pressedIconId, int width, const char* help);
int FindToolIndex(const Workspace* ws, int toolId);
void SetToolIcon(WINDOW win, ToolButton* t, short pressed);
void SetToolPressed(WINDOW win, int toolId, short pressed);
void ShowToolPressedIcon(WINDOW win, int toolId, short pressed);
void HighlightPlacingButtons(WINDOW win, short extra);
int PaletteButtonOffset(WINDOW win, int type);
// The category list's selection, -1 without a list.
int PaletteListSelection(WINDOW win);

int TypeToButtonId(int type);
int FunctionModeButtonId(int mode);
int ImageFilterModeButtonId(int mode);
int ImageInvertModeButtonId(int mode);
// The tool of a part, by its type and, for the types with several tools, its mode.
int PartButtonId(int type, int choice);

// Button pictures: "#%d" of a tool id is its picture, of tool id + 500 the
// highlighted one; drawn on first use.
void InstallPalettePictures();
// Draws the picture of a tool (id as named) into a new image of size x size.
XVT_IMAGE RenderToolPicture(int pictureId, int size);
