// Configuration groups: named lists of settings for the operator inputs of a
// circuit (Constants, Constant Factors, Constant Offsets, Sliders and toggle
// Switches), edited in the "Configure Constants" window, saved with the
// circuit and applied by the Configure part.
#pragma once

#include <string>

#include "circuit/circuit_records.h"
#include "core/part.h"
#include "core/workspace.h"
#include "toolkit/xvt.h"

inline constexpr int CONFIG_GROUPS_WINDOW = 1583;
// Labels keep 19 characters; longer part labels match on those.
inline constexpr int CONFIG_LABEL_CHARS = 19;

// True for a part that has a row in the window.
bool ConfigRowPart(const Part& p);
// The display name of a row type ("Constant", "Switch" ...).
const char* ConfigTypeName(int type);
// The part's value as a group stores it (a Switch: its toggles as bits).
double ConfigPartValue(const Part& p);
// Gives part i the value and evaluates it again.
void ConfigApplyValue(WINDOW win, Part* parts, int count, int i, double v);
// Whether the part is the one an item names.
bool ConfigItemMatches(const ConfigItem& item, const Part& p);
// Whether two parts would be named by the same item.
bool ConfigSameLabels(const Part& a, const Part& b);
// Applies every group of that name to the matching parts; the workspace is
// redrawn and marked modified.
void ConfigApplyGroup(WINDOW win, Workspace* ws, const char* name);
// The text of the exported file.
std::string ConfigGroupText(const ConfigGroup& g);

bool ConfigGroupsOpen(WINDOW win, int allowApply, int groupIndex);
void ConfigGroupsFree(WINDOW win);
// Installs the window's services for the workspace menus.
void RegisterConfigGroups();
