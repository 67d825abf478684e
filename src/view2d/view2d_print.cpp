// Printing a 2D View: its own print record (kept in "print.set" like the
// workspace's), the page setup, and the print that fits the drawn extent of
// the last redraw around the page centre. Printing runs on the GUI thread,
// so the parts are read where they are changed.
#include <cstdio>
#include <string>

#include "circuit/folders.h"
#include "core/print_workspace.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "support/settings.h"
#include "view2d/view2d.h"

namespace {

PRINT_RCD* g_record = nullptr;

void RecordPath(char* out, int size) {
  DIRECTORY startup;
  SetStartupDirectory(&startup);
  if (startup.path[0])
    JoinFolderPath(out, size, startup.path, PRINT_SETTINGS_FILE);
  else
    std::snprintf(out, static_cast<size_t>(size), "%s", PRINT_SETTINGS_FILE);
}

PRINT_RCD* Record() {
  if (!g_record) {
    int32_t size = 0;
    g_record = xvt_print_create(&size);
    if (g_record) {
      char path[FOLDER_PATH_SIZE + 32];
      RecordPath(path, sizeof path);
      // A missing, damaged or foreign file leaves the fresh record.
      if (!XvtPrintLoadSettings(g_record, path) || !xvt_print_is_valid(g_record)) {
        xvt_print_destroy(g_record);
        g_record = xvt_print_create(&size);
      }
    }
  }
  return g_record;
}

void SaveRecord() {
  if (!g_record) return;
  char path[FOLDER_PATH_SIZE + 32];
  RecordPath(path, sizeof path);
  XvtPrintSaveSettings(*g_record, path);
}

}  // namespace

void View2DPrintRecordReset() {
  if (g_record) xvt_print_destroy(g_record);
  g_record = nullptr;
}

void View2DPageSetup() {
  PRINT_RCD* rec = Record();
  if (!xvt_print_is_valid(rec)) return;
  xvt_dm_post_page_setup(rec);
  SaveRecord();  // also after a cancelled setup
}

void Print2DViewBand(WINDOW p, const View2DWindow& view, const Workspace* ws, double m, const RCT& page) {
  xvt_dwin_clear(p, view.settings.backgroundColor);
  const int cx = (page.left + page.right) / 2;
  const int cy = (page.top + page.bottom) / 2;
  Draw2DViewLayers(p, view, cx, cy, page, m);
  if (ws)
    Render2DViewParts(p, ws->parts, ws->partCount, cx, cy, nullptr, view.settings.XScale * m,
                      view.settings.YScale * m, view.number);
}

bool Print2DView(WINDOW win) {
  View2DWindow* view = View2DRecord(win);
  if (!view) return false;
  // The drawn extent must be that of the parts as they are now.
  if (view->dirty) Redraw2DViewRecord(view);
  PRINT_RCD* rec = Record();
  if (!xvt_print_is_valid(rec)) {
    View2DPrintRecordReset();
    return false;
  }
  if (!xvt_print_open()) return false;
  const WINDOW p = xvt_print_create_win(rec, "View");
  if (!p) {
    xvt_print_close();
    return false;
  }
  // Screen pixels per inch are the view window's: the print window's are its dots.
  const double screen = static_cast<double>(xvt_vobj_get_attr(win, ATTR_SCREEN_HRES));
  double m = screen > 0 ? static_cast<double>(xvt_vobj_get_attr(p, ATTR_PRINTER_HRES)) / screen : 1.0;
  RCT page;
  xvt_vobj_get_client_rect(p, &page);
  const int cx = (page.left + page.right) / 2;
  const int cy = (page.top + page.bottom) / 2;
  const RCT& e = view->drawnExtent;
  if (-e.left * m > cx) m = static_cast<double>(cx) / -e.left;
  if (e.right * m > cx) m = static_cast<double>(cx) / e.right;
  if (e.bottom * m > cy) m = static_cast<double>(cy) / e.bottom;
  if (-e.top * m > cy) m = static_cast<double>(cy) / -e.top;
  char family[41] = {};
  SettingsGetString("FONT_FAMILY", family, sizeof family);
  xvt_dwin_set_font_family(p, family[0] ? family : "helvetica");
  xvt_dwin_set_font_style(p, XVT_FS_NONE);
  const Workspace* ws = view->owner ? WorkspaceOfWindow(view->owner) : nullptr;
  if (xvt_print_open_page(rec)) {
    while (xvt_print_get_next_band()) Print2DViewBand(p, *view, ws, m, page);
    xvt_print_close_page(rec);
  }
  xvt_vobj_destroy(p);
  xvt_print_close();
  SaveRecord();
  // The printer is a PDF file: say where it went, or that it could not be written.
  std::string output;
  if (xvt_print_last_output(&output)) {
    xvt_dm_post_note("The view was printed to the file \"%s\".", output.c_str());
    return true;
  }
  xvt_dm_post_error("The view could not be printed: the file \"%s\" cannot be written.", output.c_str());
  return false;
}
