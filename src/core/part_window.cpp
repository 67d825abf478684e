/*
 * Helpers shared by part types for reaching a window's workspace and parts, creating parts in two
 * steps and running settings dialogs. PartAppend fills a record past the part count and
 * PartFinishCreate enters placing mode before counting it, so callers use them in that order.
 */
#include "core/part_window.h"

#include <cstdio>

#include "core/part_dialog.h"
#include "core/parts_array.h"
#include "core/window_hooks.h"
#include "core/workspace_commands.h"
#include "support/part_symbols.h"

Workspace* PartWorkspaceOf(WINDOW win) { return win ? WorkspaceOfWindow(win) : nullptr; }

Part* PartOfWindow(WINDOW win, int i) {
  Workspace* ws = PartWorkspaceOf(win);
  // Null for a window without a workspace, a workspace without an array, or an index outside
  // 0..partCount-1.
  if (!ws || !ws->parts || i < 0 || i >= ws->partCount) return nullptr;
  return &ws->parts[i];
}

void PartWindowPoint(WINDOW win, const Part& p, int k, int* x, int* y) {
  const Workspace* ws = PartWorkspaceOf(win);
  *x = p.x[k] - (ws ? ws->hScroll : 0);
  *y = p.y[k] - (ws ? ws->vScroll : 0);
}

int PartAppend(WINDOW win, int type, const char* name) {
  Workspace* ws = PartWorkspaceOf(win);
  if (!ws) return -1;
  const int n = ws->partCount;
  // The array grows to exactly n + 1 records, so every append reallocates; partCount stays n until
  // PartFinishCreate.
  SetPartsCapacity(&ws->parts, &ws->capacity, n + 1);
  InitPart(ws->parts, n);
  Part& p = ws->parts[n];
  p.type = type;
  p.version = static_cast<uint32_t>(PartTypeVersion(type));
  // Long names are cut to fit the field and the result is always terminated.
  std::snprintf(p.name, sizeof p.name, "%s", name ? name : "");
  p.pointCount = 1;
  p.x[0] = ws->hScroll + 50;
  p.y[0] = ws->vScroll + 100;
  return n;
}

void PartFinishCreate(WINDOW win) {
  Workspace* ws = PartWorkspaceOf(win);
  if (!ws) return;
  BeginPlacingPart(win);
  ws->partCount += 1;
}

bool PartDialogButtonEvent(WINDOW dlg, const EVENT* ev, int* result) {
  int end = 0;
  if (ev->type == E_CONTROL) {
    const int id = ev->v.ctl.id;
    if (id == PART_DIALOG_OK || id == PART_DIALOG_CANCEL || id == PART_DIALOG_DELETE) end = id;
  } else if (ev->type == E_CHAR) {
    if (ev->v.chr.ch == K_ENTER) end = PART_DIALOG_OK;
    else if (ev->v.chr.ch == K_ESC) end = PART_DIALOG_CANCEL;
  } else if (ev->type == E_CLOSE) {
    end = PART_DIALOG_CANCEL;
  }
  // Any other event leaves *result untouched and returns false, so the dialog's own handler takes
  // it.
  if (end == 0) return false;
  *result = end;
  xvt_vobj_destroy(dlg);
  return true;
}

int PartRunSettingsDialog(WINDOW win, int i, int32_t resource, EVENT_HANDLER handler, void* info,
                          const int* result) {
  // The dialog's handler must have stored its result in *result, through info, by the time this
  // returns; Delete then removes part i and rebuilds the circuit.
  xvt_win_create_res(resource, xvt_app_task_window(), EM_ALL, handler, info);
  if (*result == PART_DIALOG_DELETE) DeletePart(win, i);
  return *result;
}
