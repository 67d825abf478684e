/*
 * Routes each service call through the process-wide CoreHooks table and supplies a fallback when
 * the owner has not installed that pointer. The array and catalog queries fall back to false, 0 or
 * -1, the folder lookup to the named folder under the current working directory, and the workspace
 * lookup to the window's attached data. Callers never test the pointers themselves; a subsystem
 * installs its hook by writing the field through CoreHooksGet.
 */
#include "support/core_hooks.h"

#include "toolkit/xvt.h"

#include <cstdio>
#include <filesystem>
#include <string>

// A function-local static, so the table exists from the first call on, starts with every pointer
// null, and every caller reads and edits the same one.
CoreHooks& CoreHooksGet() {
  static CoreHooks hooks;
  return hooks;
}

bool HookIsArray(double value) {
  const CoreHooks& h = CoreHooksGet();
  return h.isArray != nullptr && h.isArray(value);
}

uint32_t HookArrayChecksumOf(double value) {
  const CoreHooks& h = CoreHooksGet();
  return h.arrayChecksumOf != nullptr ? h.arrayChecksumOf(value) : 0u;
}

bool HookArrayGetShapeAndTypes(double value, uint16_t* paramCount, uint16_t* dimCount,
                               uint32_t sizes[], int maxDims, char typeCodes[], int maxParams) {
  const CoreHooks& h = CoreHooksGet();
  return h.arrayGetShapeAndTypes != nullptr &&
         h.arrayGetShapeAndTypes(value, paramCount, dimCount, sizes, maxDims, typeCodes,
                                 maxParams);
}

bool HookArrayGetChangeCount(double value, uint16_t* count) {
  const CoreHooks& h = CoreHooksGet();
  return h.arrayGetChangeCount != nullptr && h.arrayGetChangeCount(value, count);
}

int HookArrayIndexOf(double value) {
  const CoreHooks& h = CoreHooksGet();
  return h.arrayIndexOf != nullptr ? h.arrayIndexOf(value) : -1;
}

int HookCatalogRowCount() {
  const CoreHooks& h = CoreHooksGet();
  return h.catalogRowCount != nullptr ? h.catalogRowCount() : 0;
}

bool HookCatalogRow(int row, int* type, int* choice, const char** name) {
  const CoreHooks& h = CoreHooksGet();
  return h.catalogRow != nullptr && h.catalogRow(row, type, choice, name);
}

// With no hook, kind is joined onto the current working directory. It fails for a null or empty
// buffer, an unreadable directory, or a path with no room for its terminating NUL: a 12-character
// path with size 12 gives false.
bool HookFolderPath(const char* kind, char* out, int size) {
  const CoreHooks& h = CoreHooksGet();
  if (h.folderPath != nullptr) return h.folderPath(kind, out, size);
  if (out == nullptr || size <= 0) return false;
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::current_path(ec) / kind;
  if (ec) return false;
  const std::string s = p.string();
  if (static_cast<int>(s.size()) >= size) return false;
  std::snprintf(out, static_cast<size_t>(size), "%s", s.c_str());
  return true;
}

// Without a hook, the window's attached data pointer is taken as the Workspace; a null window
// gives null.
Workspace* HookWorkspaceOfWindow(WINDOW win) {
  const CoreHooks& h = CoreHooksGet();
  if (h.workspaceOfWindow != nullptr) return h.workspaceOfWindow(win);
  if (win == nullptr) return nullptr;
  return static_cast<Workspace*>(xvt_vobj_get_data(win));
}
