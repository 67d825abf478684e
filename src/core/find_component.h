// Find a Component: a modal window that lists the catalog's components whose
// name or description holds a search text, steps through them, and can bring
// a component's palette button into view, highlighted.
#pragma once

#include <cstdint>

#include "toolkit/xvt_types.h"

struct EVENT;

inline constexpr int FIND_COMPONENT_RESOURCE = 9133;
inline constexpr int FIND_COMPONENT_SEARCH_SIZE = 20;

// The window's record; it lives with the caller while the window is open.
struct FindComponentState {
  WINDOW owner;      // the workspace window
  TXEDIT list;       // control 20: name, description and a blank paragraph per entry
  WINDOW scrollBar;  // control 21
  char searchText[FIND_COMPONENT_SEARCH_SIZE];
  uint16_t paletteFlag;  // the owner has a tool palette
  // Beyond the window's data: what the list shows now.
  int32_t paragraphs;   // 3 per entry
  int32_t selected;     // selected paragraph, -1 for none
  int32_t firstLine;    // first visible line
  bool filling;         // our own changes of the search field are no edits
};

// Opens the window for the workspace window win (Help menu, and "Go To: Find
// It..." of the Component Description).
void FindComponent(WINDOW win);
// The same with the caller's record (filled here from win).
void FindComponentRun(WINDOW win, FindComponentState* st);
int32_t FindComponentHandler(WINDOW win, EVENT* ev);

// True when pattern occurs in text, letter case ignored; an empty pattern is
// found. Texts of 1499 characters or more are refused with a message.
bool ContainsIgnoringCase(const char* text, const char* pattern);
// Whether catalog row `row` matches a search text (empty: every row).
bool ComponentMatches(int row, const char* search);

void FillComponentList(FindComponentState* st);
void UpdateComponentListScrollbar(WINDOW win, FindComponentState* st);
void ScrollComponentList(WINDOW win, FindComponentState* st, int what, int pos);
// Shows the palette page of the selected entry with its button highlighted.
void ShowComponentInPalette(WINDOW win, FindComponentState* st);

void InstallFindComponentServices();
