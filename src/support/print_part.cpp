/*
 * Prints one part on a page of its own. PrintPart stores the part's index in g_printedPart and
 * starts PrintPartProc as a print thread. The procedure opens the printer with the Print Setup
 * record, derives a scale from the printer and screen resolutions, and shifts the workspace scroll
 * by the part's body corner. For each band it calls DrawPartToPage, which redraws the part into a
 * white pixmap and copies it, centred and scaled, onto the page. Afterwards the scroll is
 * restored, the part is laid out again, and PrintSaysWhere reports where the output went.
 */
#include "support/print_part.h"

#include <string>

#include "core/dispatch.h"
#include "core/print_workspace.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/workspace_draw.h"
#include "support/settings.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_res.h"

namespace {

constexpr COLOR kWhite = 0x0BFFFFFF;

// One part print at a time: the part the print procedure draws.
int g_printedPart = -1;

}  // namespace

void PrintPart(WINDOW ws, int part) {
  g_printedPart = part;
  xvt_print_start_thread(PrintPartProc, ws);
}

bool PrintPartProc(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  const int part = g_printedPart;
  // The index is read when the print thread runs, later than PrintPart set it. A part removed in
  // between fails this range check instead of indexing past the parts.
  if (!ws || part < 0 || part >= ws->partCount) return false;
  // The record of Print Setup, so that the chosen page and printer serve
  // here too.
  PRINT_RCD* record = PrintRecordObtain(nullptr);
  if (!xvt_print_is_valid(record) || !xvt_print_open()) return false;
  WINDOW printWin = xvt_print_create_win(record, ws->parts[part].name);
  if (!printWin) {
    xvt_print_close();
    return false;
  }
  const RCT body = ws->parts[part].bodyRect;
  const int w = body.right - body.left;
  const int h = body.bottom - body.top;
  const double printerRes = static_cast<double>(xvt_vobj_get_attr(printWin, ATTR_PRINTER_HRES));
  const double screenRes = static_cast<double>(xvt_vobj_get_attr(win, ATTR_SCREEN_HRES));
  RCT client;
  xvt_vobj_get_client_rect(printWin, &client);
  // Printer pixels per screen pixel; for example, 600 over 96 gives 6.25. A screen resolution of 0
  // falls back to 1.0 instead of dividing by zero.
  const double scale = FitPrintScale(screenRes > 0 ? printerRes / screenRes : 1.0, w, h,
                                     client.right - client.left, client.bottom - client.top);

  xvt_vobj_set_data(printWin, ws);
  const int32_t vScroll = ws->vScroll, hScroll = ws->hScroll;
  ws->vScroll += body.top;
  ws->hScroll += body.left;
  // RCT fields run top, left, bottom, right, so this is the body's size placed at 0,0.
  RCT origin{0, 0, static_cast<short>(h), static_cast<short>(w)};
  char family[40] = {};
  SettingsGetString("FONT_FAMILY", family, sizeof family);
  xvt_dwin_set_font_family(printWin, family[0] ? family : "helvetica");
  xvt_dwin_set_font_style(printWin, XVT_FS_NONE);
  if (xvt_print_open_page(record)) {
    while (xvt_print_get_next_band()) DrawPartToPage(printWin, scale, &origin);
    xvt_print_close_page(record);
  }
  ws->vScroll = vScroll;
  ws->hScroll = hScroll;
  // The part's rectangles follow the window's origin again.
  if (auto layout = PartClassOf(ws->parts[part].type).Layout; layout && PartTypeBuilt(ws->parts[part].type))
    layout(win, part);
  xvt_vobj_destroy(printWin);
  xvt_print_close();
  return PrintSaysWhere("part");
}

bool PrintSaysWhere(const char* what) {
  std::string output;
  if (xvt_print_last_output(&output)) {
    xvt_dm_post_note("The %s was printed to the file \"%s\".", what, output.c_str());
    return true;
  }
  xvt_dm_post_error("The %s could not be printed: the file \"%s\" cannot be written.", what, output.c_str());
  return false;
}

void DrawPartToPage(WINDOW printWin, double scale, RCT* body) {
  Workspace* ws = WorkspaceOfWindow(printWin);
  const int part = g_printedPart;
  if (!ws || !body || part < 0 || part >= ws->partCount) return;
  const int w = body->right - body->left;
  const int h = body->bottom - body->top;
  PIXMAP pmap = w > 0 && h > 0 ? xvt_pmap_create(ws->window, XVT_PIXMAP_DEFAULT, w, h, nullptr) : nullptr;
  if (!pmap) return;
  xvt_vobj_set_data(pmap, ws);
  xvt_dwin_clear(pmap, kWhite);
  DrawPart(pmap, part, nullptr);
  RCT client;
  xvt_vobj_get_client_rect(printWin, &client);
  const RCT source{0, 0, static_cast<short>(h), static_cast<short>(w)};
  const RCT dest = CentredPrintRect(source, scale, client);
  xvt_dwin_draw_pmap(printWin, pmap, &dest, &source);
  xvt_pmap_destroy(pmap);
}
