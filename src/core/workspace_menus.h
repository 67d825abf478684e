// The menu bar of a workspace window (resource 10) and its part popup menus
// (resource 6000), and the window's menu commands. The part menus list the
// palette's components (with the menu items that part classes register);
// a command whose work is not built yet says so with a note.
#pragma once

#include "toolkit/xvt_types.h"

inline constexpr int WORKSPACE_MENU_BAR = 10;

// Registers menu bar 10 and popup menu 6000 (again after the part classes
// changed).
void RegisterWorkspaceMenus();
// Shows popup index (0 Part, 1 Wire, 2 Background, 3 Car, 4 IC, 5 Icon,
// 6 Table) at a window point; the chosen command reaches the window.
void ShowPartPopup(WINDOW win, int index, PNT where);
// The window's E_COMMAND.
void WorkspaceCommand(WINDOW win, int tag);

// Defaults that part families keep for the menu items that store one before
// creating a part, and the mode entries; each family fills its own.
struct PartMenuHooks {
  void (*ScatterChartSetSymbols)(int symbols) = nullptr;
  void (*PieChartRememberSlices)(int slices) = nullptr;
  void (*SaveTrueDirection)(int direction) = nullptr;
  void (*SaveFalseDirection)(int direction) = nullptr;
  void (*AndGateRememberDefaults)(int inputs, int inverted) = nullptr;
  void (*OrGateRememberDefaults)(int inputs, int inverted) = nullptr;
  void (*SwitchSetDefault)(int momentary) = nullptr;
  void (*LogicAnalyzerRememberPens)(int pens) = nullptr;
  void (*PulseGeneratorSetOutMode)(int command) = nullptr;
  void (*PulseGeneratorCreate)(WINDOW win) = nullptr;
};
PartMenuHooks& PartMenuHooksGet();
