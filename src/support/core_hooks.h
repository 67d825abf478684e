// Services that the drawing and dialog helpers need from subsystems built
// above the support library: the ArrayList store, the component catalog,
// the workspace behind a window and the folder set. Each is a function
// pointer that its owner installs at start-up; until then the helpers behave
// as if there were no arrays, no catalog rows and the folders of mode 0.
#pragma once

#include <cstdint>

#include "toolkit/xvt_types.h"

struct Workspace;

struct CoreHooks {
  // ArrayList store (Part of the arrays subsystem).
  bool (*isArray)(double value) = nullptr;
  uint32_t (*arrayChecksumOf)(double value) = nullptr;
  bool (*arrayGetShapeAndTypes)(double value, uint16_t* paramCount, uint16_t* dimCount,
                                uint32_t sizes[], int maxDims, char typeCodes[],
                                int maxParams) = nullptr;
  bool (*arrayGetChangeCount)(double value, uint16_t* count) = nullptr;
  int (*arrayIndexOf)(double value) = nullptr;

  // Component catalog: row count and one row (type id, choice or -1, name).
  int (*catalogRowCount)() = nullptr;
  bool (*catalogRow)(int row, int* type, int* choice, const char** name) = nullptr;

  // The Workspace record of a workspace or inner-circuit window. Unset, the
  // window's data is taken as the record.
  Workspace* (*workspaceOfWindow)(WINDOW win) = nullptr;

  // Folder of a kind ("Documentation", "Funcgen" ...), written into out.
  // Unset, the folder of that name under the start-up folder.
  bool (*folderPath)(const char* kind, char* out, int size) = nullptr;
};

// The process-wide hook table.
CoreHooks& CoreHooksGet();

// Calls through the hooks with the fallbacks described above.
bool HookIsArray(double value);
uint32_t HookArrayChecksumOf(double value);
bool HookArrayGetShapeAndTypes(double value, uint16_t* paramCount, uint16_t* dimCount,
                               uint32_t sizes[], int maxDims, char typeCodes[], int maxParams);
bool HookArrayGetChangeCount(double value, uint16_t* count);
int HookArrayIndexOf(double value);
int HookCatalogRowCount();
bool HookCatalogRow(int row, int* type, int* choice, const char** name);
Workspace* HookWorkspaceOfWindow(WINDOW win);
bool HookFolderPath(const char* kind, char* out, int size);
