/*
 * Keeps one print record for the whole process and prints a workspace's circuit through it. The
 * record is made and read from the settings file in the start-up folder on first use, and saved
 * back after page setup and after every print. PrintCommand holds a running clock and hands
 * PrintWorkspace to the toolkit's print thread. PrintWorkspace takes the printer-to-screen
 * resolution ratio as the scale and shrinks it to fit the page. For each band it draws the whole
 * circuit into a pixmap by shifting the workspace's scroll origin, then lays the parts out again
 * and reports the output file. CircuitExtent, FitPrintScale and CentredPrintRect are the pure
 * helpers it uses.
 */
#include "core/print_workspace.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "circuit/circuit_writer.h"
#include "circuit/folders.h"
#include "core/dispatch.h"
#include "core/run_control.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/workspace_draw.h"
#include "core/workspace_window.h"
#include "support/settings.h"
#include "toolkit/xvt.h"

namespace {

constexpr COLOR kWhite = 0x0BFFFFFF;

// Null until PrintRecordObtain makes a record, and again after Forget; size is whatever
// xvt_print_create reported.
struct PrintRecordState {
  PRINT_RCD* record = nullptr;
  int32_t size = 0;
};
// A function-local static, made on first call and shared by every function below.
PrintRecordState& Record() {
  static PrintRecordState state;
  return state;
}

// Gives the file inside the start-up folder, or the bare file name when the toolkit reports no
// start-up path.
void SettingsPath(char* out, int32_t size) {
  DIRECTORY startup;
  SetStartupDirectory(&startup);
  if (startup.path[0])
    JoinFolderPath(out, size, startup.path, PRINT_SETTINGS_FILE);
  else
    std::snprintf(out, static_cast<size_t>(size), "%s", PRINT_SETTINGS_FILE);
}

// Destroys the record so that the next PrintRecordObtain makes a fresh one and reads the settings
// file again.
void Forget() {
  PrintRecordState& s = Record();
  if (s.record) xvt_print_destroy(s.record);
  s.record = nullptr;
  s.size = 0;
}

// A paused clock counts as stopped, so PrintCommand neither stops nor restarts it.
bool ClockRunning(const Workspace* ws) { return ws && ws->running && !ws->paused; }

// Parts lay out their rectangles from the scroll origin; after printing they
// go back to the window's.
void LayoutAgain(WINDOW win, Workspace* ws) {
  // Skips parts whose type has no Layout slot or is not built.
  for (int i = 0; i < ws->partCount; ++i)
    if (auto layout = PartClassOf(ws->parts[i].type).Layout; layout && PartTypeBuilt(ws->parts[i].type))
      layout(win, i);
}

}  // namespace

// When xvt_print_create fails the state stays null, so every later call tries again; *size is
// still written, 0 then.
PRINT_RCD* PrintRecordObtain(int32_t* size) {
  PrintRecordState& s = Record();
  if (!s.record) {
    s.record = xvt_print_create(&s.size);
    if (s.record) {
      char path[FOLDER_PATH_SIZE + 32];
      SettingsPath(path, sizeof path);
      // A missing, damaged or foreign file leaves the default record.
      XvtPrintLoadSettings(s.record, path);
    }
  }
  if (size) *size = s.size;
  return s.record;
}

bool PrintRecordSave() {
  PrintRecordState& s = Record();
  if (!s.record) return false;
  char path[FOLDER_PATH_SIZE + 32];
  SettingsPath(path, sizeof path);
  return XvtPrintSaveSettings(*s.record, path);
}

void PrintRecordReset() { Forget(); }

// Does nothing without a valid record; the setup dialog edits the record in place before it is
// saved.
void PrinterSetup() {
  PRINT_RCD* record = PrintRecordObtain(nullptr);
  if (!xvt_print_is_valid(record)) return;
  xvt_dm_post_page_setup(record);
  PrintRecordSave();  // a file that cannot be written is skipped silently
}

// Starts inverted so the first part's bounds replace every side. Example: bounds {10,20,50,80} and
// {40,0,90,60} give {10,0,90,80}. With no parts the inverted rectangle is returned and its width
// and height are negative.
RCT CircuitExtent(WINDOW win) {
  RCT e{30000, 30000, -30000, -30000};
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return e;
  for (int i = 0; i < ws->partCount; ++i) {
    const RCT& b = ws->parts[i].boundsRect;
    e.top = std::min(e.top, b.top);
    e.left = std::min(e.left, b.left);
    e.bottom = std::max(e.bottom, b.bottom);
    e.right = std::max(e.right, b.right);
  }
  return e;
}

// A non-positive ratio counts as 1. Example: ratio 4, w 1000, pageW 3000: 3000/4 = 750 < 1000, so
// the scale becomes 3. Then h 500, pageH 4000: 4000/3 ≈ 1333 ≥ 500, so it stays 3. A zero or
// negative size is left out, as for an empty circuit.
double FitPrintScale(double ratio, int w, int h, int pageW, int pageH) {
  double scale = ratio > 0.0 ? ratio : 1.0;
  if (w > 0 && pageW / scale < w) scale = static_cast<double>(pageW) / w;
  if (h > 0 && pageH / scale < h) scale = static_cast<double>(pageH) / h;
  return scale;
}

// Sizes come from the scaled edges, and centring uses only client.right and client.bottom, which
// takes the client's left and top as 0. Example: scaled width 300 in a client 1000 wide gives left
// 350, right 650.
RCT CentredPrintRect(const RCT& source, double s, const RCT& client) {
  const int top = static_cast<int>(source.top * s);
  const int bottom = static_cast<int>(source.bottom * s);
  const int left = static_cast<int>(source.left * s);
  const int right = static_cast<int>(source.right * s);
  const int height = bottom - top;
  const int width = right - left;
  RCT dest;
  dest.left = static_cast<short>((client.right - width) / 2);
  dest.top = static_cast<short>((client.bottom - height) / 2);
  dest.right = static_cast<short>(dest.left + width);
  dest.bottom = static_cast<short>(dest.top + height);
  return dest;
}

// The pixmap is the extent at screen size; the scaling to the page happens only in
// xvt_dwin_draw_pmap.
void PrintCircuitImage(WINDOW printWin, double scale, RCT* extent) {
  Workspace* ws = WorkspaceOfWindow(printWin);
  if (!ws || !extent) return;
  const RCT e = *extent;  // every band renders from the circuit's own extent
  const int width = e.right - e.left;
  const int height = e.bottom - e.top;
  PIXMAP pmap = width > 0 && height > 0
                    ? xvt_pmap_create(ws->window, XVT_PIXMAP_DEFAULT, width, height, nullptr)
                    : nullptr;
  // An empty extent or a failed pixmap draws nothing for this band.
  if (!pmap) return;
  xvt_vobj_set_data(pmap, ws);
  const int32_t vScroll = ws->vScroll, hScroll = ws->hScroll;
  // Moving the scroll origin to the extent's top-left corner lays every part out relative to the
  // pixmap, so the extent's corner lands at pixel 0,0.
  ws->vScroll += e.top;
  ws->hScroll += e.left;
  xvt_dwin_clear(pmap, kWhite);
  DrawAllParts(pmap, true, nullptr);
  RCT client;
  xvt_vobj_get_client_rect(printWin, &client);
  const RCT dest = CentredPrintRect(e, scale, client);
  const RCT source{0, 0, static_cast<short>(height), static_cast<short>(width)};
  xvt_dwin_draw_pmap(printWin, pmap, &dest, &source);
  // The scroll is restored, but the parts' rectangles keep their pixmap positions until
  // LayoutAgain runs after the job.
  ws->vScroll = vScroll;
  ws->hScroll = hScroll;
  xvt_pmap_destroy(pmap);
}

bool PrintWorkspace(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return false;
  PRINT_RCD* record = PrintRecordObtain(nullptr);
  // An invalid record is dropped, so the next print starts from a new one read from the file.
  if (!xvt_print_is_valid(record)) {
    Forget();
    return false;
  }
  if (!xvt_print_open()) return false;
  WINDOW printWin = xvt_print_create_win(record, "Circuit");
  if (!printWin) {
    // The job is closed again, so that the next print can open one.
    xvt_print_close();
    return false;
  }
  // Printer dots per screen pixel.
  const double printerRes = static_cast<double>(xvt_vobj_get_attr(printWin, ATTR_PRINTER_HRES));
  const double screenRes = static_cast<double>(xvt_vobj_get_attr(win, ATTR_SCREEN_HRES));
  // Example: 600 printer dots over 96 screen pixels gives 6.25; an unreported screen resolution
  // gives 1.
  double scale = screenRes > 0 ? printerRes / screenRes : 1.0;
  RCT extent = CircuitExtent(win);
  RCT client;
  xvt_vobj_get_client_rect(printWin, &client);
  scale = FitPrintScale(scale, extent.right - extent.left, extent.bottom - extent.top,
                        client.right - client.left, client.bottom - client.top);

  // PrintCircuitImage finds the workspace through the print window and draws nothing without it.
  xvt_vobj_set_data(printWin, ws);
  SetWorkspaceTitle(printWin);
  char family[40] = {};
  // An empty setting falls back to helvetica.
  SettingsGetString("FONT_FAMILY", family, sizeof family);
  xvt_dwin_set_font_family(printWin, family[0] ? family : "helvetica");
  xvt_dwin_set_font_style(printWin, XVT_FS_NONE);

  if (xvt_print_open_page(record)) {
    // Every band the toolkit hands out gets the whole picture and the name.
    while (xvt_print_get_next_band()) {
      char name[200];
      CircuitBaseName(ws->fileSpec.name, name, sizeof name);
      PrintCircuitImage(printWin, scale, &extent);
      xvt_dwin_draw_text(printWin, 50, 50, name, -1);
    }
    xvt_print_close_page(record);
  }
  xvt_vobj_destroy(printWin);
  xvt_print_close();
  // Drawing left the parts laid out for the pixmap; this puts them back at window positions.
  LayoutAgain(win, ws);
  PrintRecordSave();
  // The printer is a PDF file: say where it went, or that it could not be written.
  std::string output;
  if (xvt_print_last_output(&output)) {
    xvt_dm_post_note("The circuit was printed to the file \"%s\".", output.c_str());
    return true;
  }
  // On failure output may hold nothing, so the message can show an empty name.
  xvt_dm_post_error("The circuit could not be printed: the file \"%s\" cannot be written.", output.c_str());
  return false;
}

void PrintCommand(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  // Placing mode is left before the print thread starts.
  HookLeavePlacingMode(win);
  const bool clock = ClockRunning(ws);
  // The clock is stopped before the print thread starts, so parts do not change while the job
  // runs.
  if (clock) StopClock(win);
  xvt_print_start_thread(PrintWorkspace, win);
  if (clock && ClockRunning(ws)) StartClock(win);
}
