// The component catalog: one row per placeable component with its display
// name, the part type and variant it creates, and where its palette button
// and menu item are; the descriptions live in part_info.h. It gives every
// part type its display name, which is also the default name of a new part.
#pragma once

#include <cstdint>

struct CatalogRow {
  int32_t menuGroup;    // menu or submenu listing the component's command
  int32_t menuCommand;  // command of that menu item (0: made through its class record)
  int32_t category;     // palette page of its button
  int32_t toolId;       // palette button that creates it
  int32_t type;         // part type it creates
  int32_t choice;       // variant of the type, -1 for a type without variants
  const char* name;
};

inline constexpr int CATALOG_ROWS = 361;
extern const CatalogRow ComponentCatalog[CATALOG_ROWS];

int CatalogCount();
// "Wire" for wires; the name of the first row of the type; "unknown".
const char* PartTypeName(int type);
// The row a part of this type and choice shows (first row whose choice is -1
// or equal), -1 when none.
int CatalogRowOf(int type, int choice);
// Lets the support library's name labels and searches read the catalog.
void InstallCatalogHooks();
