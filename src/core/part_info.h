// What the program tells the user about its components: a short, plain
// description of every component of the catalog, the Component Description
// window a part's popup menu opens, and the About window.
#pragma once

#include <cstdint>

#include "core/part.h"
#include "toolkit/xvt_types.h"

struct EVENT;

// One description per component name of the catalog.
struct PartDescription {
  const char* name;
  const char* text;
};
int PartDescriptionCount();
const PartDescription& PartDescriptionAt(int k);
// The description of catalog row `row` ("" outside the catalog).
const char* ComponentDescription(int row);

inline constexpr int PART_INFORMATION_RESOURCE = 9147;
inline constexpr int ABOUT_RESOURCE = 988;
inline constexpr int PART_INFORMATION_CLOSED = 10;
inline constexpr int PART_INFORMATION_FIND_IT = 11;

// The Component Description window's record.
struct PartInformationState {
  const char* name;
  const char* description;
  int32_t result;  // PART_INFORMATION_CLOSED or PART_INFORMATION_FIND_IT
};

// Shows the catalog entry of a part of the workspace window win; "Go To:
// Find It..." then opens Find a Component for the same window.
void ShowPartInformation(WINDOW win, const Part* part);
int32_t PartInformationHandler(WINDOW win, EVENT* ev);

void ShowAboutBox();
int32_t AboutBoxHandler(WINDOW win, EVENT* ev);

// Fills the workspace window's information services (kept when already set).
void InstallPartInfoServices();
