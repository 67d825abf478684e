// The 2D View windows of a workspace: numbering, opening and raising,
// closing, the event handler with scrolling and the coordinates status bar,
// the menu commands and the Axes and Grids dialogs.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "circuit/circuit_hooks.h"
#include "core/app.h"
#include "core/family_hooks.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/workspace_layout.h"
#include "core/workspace_window.h"
#include "media/jpeg_files.h"
#include "parts/display/display_common.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/small_dialogs.h"
#include "toolkit/window_owner.h"
#include "view2d/view2d.h"

namespace {



// The Options popup nests World Background. CheckMapItems checks its three map items so that at
// most one is on, and OnCommand toggles Show Coordinates.
XVT_RES_MENU(VIEW2D_MENU_BAR, xres::Popup(1, "&File"), xres::Item(VIEW2D_CMD_PRINT, "&Print..."),
             xres::Item(VIEW2D_CMD_PRINT_SETUP, "P&rint Setup..."),
             xres::Item(VIEW2D_CMD_SAVE_JPEG, "Save Image to Jpeg..."), xres::Separator(),
             xres::Item(VIEW2D_CMD_SHOW_WORKSPACE, "Show Workspace"),
             xres::Item(VIEW2D_CMD_HIDE_WORKSPACE, "Hide Workspace"), xres::Separator(),
             xres::Item(VIEW2D_CMD_CLOSE, "&Close"), xres::Item(VIEW2D_CMD_EXIT, "Exit"), xres::PopupEnd(),
             xres::Popup(2, "&Options"), xres::Item(VIEW2D_CMD_BACKGROUND, "Background Color..."),
             xres::Item(VIEW2D_CMD_COORDINATES, "Show Coordinates").Checkable(),
             xres::Popup(3, "World Background"), xres::Item(VIEW2D_CMD_MAP_NONE, "None").Checkable(),
             xres::Item(VIEW2D_CMD_MAP_LOW, "Low Resolution").Checkable(),
             xres::Item(VIEW2D_CMD_MAP_HIGH, "High Resolution").Checkable(),
             xres::Item(VIEW2D_CMD_LAND_COLOR, "Land Color..."),
             xres::Item(VIEW2D_CMD_OUTLINE_COLOR, "Outline Color..."), xres::PopupEnd(), xres::Separator(),
             xres::Item(VIEW2D_CMD_H_SCALE, "Horizontal Scale..."),
             xres::Item(VIEW2D_CMD_H_CENTER, "Horizontal Center..."),
             xres::Item(VIEW2D_CMD_V_SCALE, "Vertical Scale..."),
             xres::Item(VIEW2D_CMD_V_CENTER, "Vertical Center..."), xres::Separator(),
             xres::Item(VIEW2D_CMD_AXES, "Axes..."), xres::Item(VIEW2D_CMD_GRIDS, "Grids..."),
             xres::PopupEnd());

// The control id of the coordinates status bar, which exists only while coordinates are shown.
constexpr int kStatusBarId = 432;

// ---------------------------------------------------------------------------
// The Axes and Grids dialogs: one table of controls over the settings block.

enum class FieldKind : uint8_t { Check, Color, Real, Size };
// Binds one dialog control id to one View2DSettings field at a byte offset. The kind says how the
// field is read: Check as uint16_t, Color as COLOR, Real as double and Size as int32_t.
struct FieldCtl {
  int id;
  FieldKind kind;
  size_t offset;
  // RunFieldDialog raises any Real or Size value below this to it. Check and Color entries never
  // read it.
  double floor;  // applied on OK (0: none)
};

// Offsets are taken relative to View2DSettings, and At adds them to a settings block's address.
#define V2(f) offsetof(View2DSettings, f)
// Ids follow AXIS_GROUP: base b is the axis check, b+1 its swatch and b+3 the offset edit. Each
// later row steps by 10. For the vertical group b is 55, so its Minor Tics size edit is 55 + 21 =
// 76. Spacings have a floor of 2.0, tic sizes 1 and label sizes 2.
const FieldCtl kAxesFields[] = {
    {15, FieldKind::Check, V2(showXAxis), 0},          {16, FieldKind::Color, V2(XAxisColor), 0},
    {18, FieldKind::Real, V2(XAxisOffset), 0},         {21, FieldKind::Check, V2(showXMajorTic), 0},
    {22, FieldKind::Color, V2(XMajorTicColor), 0},     {24, FieldKind::Real, V2(XMajorTicSpacing), 2.0},
    {26, FieldKind::Size, V2(XMajorTicSize), 1},       {31, FieldKind::Check, V2(showXMinorTic), 0},
    {32, FieldKind::Color, V2(XMinorTicColor), 0},     {34, FieldKind::Real, V2(XMinorTicSpacing), 2.0},
    {36, FieldKind::Size, V2(XMinorTicSize), 1},       {41, FieldKind::Check, V2(showXLabel), 0},
    {42, FieldKind::Color, V2(XLabelColor), 0},        {44, FieldKind::Real, V2(XLabelSpacing), 2.0},
    {46, FieldKind::Size, V2(XLabelSize), 2},          {55, FieldKind::Check, V2(showYAxis), 0},
    {56, FieldKind::Color, V2(YAxisColor), 0},         {58, FieldKind::Real, V2(YAxisOffset), 0},
    {61, FieldKind::Check, V2(showYMajorTic), 0},      {62, FieldKind::Color, V2(YMajorTicColor), 0},
    {64, FieldKind::Real, V2(YMajorTicSpacing), 2.0},  {66, FieldKind::Size, V2(YMajorTicSize), 1},
    {71, FieldKind::Check, V2(showYMinorTic), 0},      {72, FieldKind::Color, V2(YMinorTicColor), 0},
    {74, FieldKind::Real, V2(YMinorTicSpacing), 2.0},  {76, FieldKind::Size, V2(YMinorTicSize), 1},
    {81, FieldKind::Check, V2(showYLabel), 0},         {82, FieldKind::Color, V2(YLabelColor), 0},
    {84, FieldKind::Real, V2(YLabelSpacing), 2.0},     {86, FieldKind::Size, V2(YLabelSize), 2},
};
// Ids follow GRID_PAIR(21) and GRID_PAIR(51): b is the check, b+1 the swatch, b+3 the spacing, and
// b+10 starts the minor row. Ids 21 to 34 also occur in kAxesFields with other meanings, so each
// table only works with its own resource.
const FieldCtl kGridFields[] = {
    {21, FieldKind::Check, V2(showXMajorGrid), 0},     {22, FieldKind::Color, V2(XMajorGridColor), 0},
    {24, FieldKind::Real, V2(XMajorGridSpacing), 2.0}, {31, FieldKind::Check, V2(showXMinorGrid), 0},
    {32, FieldKind::Color, V2(XMinorGridColor), 0},    {34, FieldKind::Real, V2(XMinorGridSpacing), 2.0},
    {51, FieldKind::Check, V2(showYMajorGrid), 0},     {52, FieldKind::Color, V2(YMajorGridColor), 0},
    {54, FieldKind::Real, V2(YMajorGridSpacing), 2.0}, {61, FieldKind::Check, V2(showYMinorGrid), 0},
    {62, FieldKind::Color, V2(YMinorGridColor), 0},    {64, FieldKind::Real, V2(YMinorGridSpacing), 2.0},
};
#undef V2

// An empty group that display::MakeSwatch fills with a field's colour when the dialog is created.
#define SWATCH(id) Group(id, "").Size(70, 44)
// Every id is an offset from b, and the group box takes b-5, so the boxes are 10 and 50. No table
// entry names the Text labels.
#define AXIS_GROUP(b, name)                                                                                  \
  GroupBegin(b - 5, name), Check(b, "Axis Line"), SWATCH(b + 1), Text(b + 2, "Offset:"), Edit(b + 3).W(70), \
      Check(b + 6, "Major Tics"), SWATCH(b + 7), Text(b + 8, "Spacing:"), Edit(b + 9).W(70),                \
      Text(b + 10, "Size:"), Edit(b + 11).W(50), Check(b + 16, "Minor Tics"), SWATCH(b + 17),               \
      Text(b + 18, "Spacing:"), Edit(b + 19).W(70), Text(b + 20, "Size:"), Edit(b + 21).W(50),              \
      Check(b + 26, "Labels"), SWATCH(b + 27), Text(b + 28, "Spacing:"), Edit(b + 29).W(70),                \
      Text(b + 30, "Size:"), Edit(b + 31).W(50), GroupEnd()
// OK is 1 and Cancel is 2, matching the okId that RunFieldDialog sets and the cancel id that
// FieldDialogHandler passes to DialogCommonEvent.
XVT_RES_WINDOW(VIEW2D_AXES_RESOURCE, "2D View Axis Setup", AXIS_GROUP(15, "Horizontal"), NewColumn(),
               AXIS_GROUP(55, "Vertical"), DefButton(1, "OK"), Button(2, "Cancel"));
#define GRID_PAIR(b)                                                                                 \
  Check(b, "Major Lines"), SWATCH(b + 1), Text(b + 2, "Spacing:"), Edit(b + 3).W(70),               \
      Check(b + 10, "Minor Lines"), SWATCH(b + 11), Text(b + 12, "Spacing:"), Edit(b + 13).W(70)
XVT_RES_WINDOW(VIEW2D_GRIDS_RESOURCE, "2D View Grid Setup", GroupBegin(10, "Horizontal Grid"), GRID_PAIR(21),
               GroupEnd(), NewColumn(), GroupBegin(50, "Vertical Grid"), GRID_PAIR(51), GroupEnd(),
               DefButton(1, "OK"), Button(2, "Cancel"));
// The 2D Canvas edits the same fields and closes with "Done".
XVT_RES_WINDOW(VIEW2D_CANVAS_AXES_RESOURCE, "Canvas Axis Setup", AXIS_GROUP(15, "Horizontal"), NewColumn(),
               AXIS_GROUP(55, "Vertical"), DefButton(4, "Done"));
XVT_RES_WINDOW(VIEW2D_CANVAS_GRIDS_RESOURCE, "Canvas Grid Setup", GroupBegin(10, "Horizontal Grid"), GRID_PAIR(21),
               GroupEnd(), NewColumn(), GroupBegin(50, "Vertical Grid"), GRID_PAIR(51), GroupEnd(),
               DefButton(4, "Done"));

// The handler reads this state through the dialog's window data. Controls edit copy in place, and
// result starts at 2 so that a dialog closed any other way counts as cancelled. okId is 1 for the
// view dialogs and 4 for the canvas ones.
struct FieldDialog {
  View2DSettings copy;
  const FieldCtl* fields;
  int count;
  int result;
  int okId;
};

// Reads the bytes at offset as a T. T must be the field's real type, which is chosen by the
// FieldKind of its entry.
template <class T>
T& At(View2DSettings& s, size_t offset) {
  return *reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(&s) + offset);
}

int32_t FieldDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<FieldDialog*>(xvt_vobj_get_data(dlg));
  if (!d) return 0;
  // On confirm, every Real and Size edit is checked as a number first, with Size edits flagged as
  // whole numbers. A failed read returns before DialogCommonEvent, so the dialog stays open.
  if (DialogConfirms(ev, d->okId)) {
    std::vector<DialogNumber> numbers;
    for (int k = 0; k < d->count; ++k)
      if (d->fields[k].kind == FieldKind::Real || d->fields[k].kind == FieldKind::Size)
        numbers.push_back({d->fields[k].id, d->fields[k].kind == FieldKind::Size});
    if (!DialogNumbersRead(dlg, numbers.data(), static_cast<int>(numbers.size()))) return 0;
  }
  // Handles the okId and cancel (2) buttons and stores which one closed the dialog. Once it takes
  // the event, nothing below runs.
  if (DialogCommonEvent(dlg, ev, d->okId, 2, &d->result)) return 0;
  char text[64];
  if (ev->type == E_CREATE) {
    for (int k = 0; k < d->count; ++k) {
      const FieldCtl& f = d->fields[k];
      WINDOW ctl = xvt_win_get_ctl(dlg, f.id);
      switch (f.kind) {
        case FieldKind::Check: xvt_ctl_set_checked(ctl, At<uint16_t>(d->copy, f.offset) != 0); break;
        case FieldKind::Color: display::MakeSwatch(dlg, f.id, &At<COLOR>(d->copy, f.offset)); break;
        case FieldKind::Real:
          // %g shows 2.5 as "2.5" and 1000000 as "1e+06".
          std::snprintf(text, sizeof text, "%g", At<double>(d->copy, f.offset));
          DialogSetText(dlg, f.id, text);
          break;
        case FieldKind::Size:
          std::snprintf(text, sizeof text, "%d", At<int32_t>(d->copy, f.offset));
          DialogSetText(dlg, f.id, text);
          break;
      }
    }
  } else if (ev->type == E_CONTROL) {
    // Each control event writes straight into copy, so copy is already current when OK is pressed.
    for (int k = 0; k < d->count; ++k) {
      const FieldCtl& f = d->fields[k];
      if (f.id != ev->v.ctl.id) continue;
      if (f.kind == FieldKind::Check) {
        uint16_t& on = At<uint16_t>(d->copy, f.offset);
        // The value is flipped in the copy and the box is set to match, rather than read back from
        // the control. Any nonzero value becomes 0.
        on = on ? 0 : 1;
        xvt_ctl_set_checked(xvt_win_get_ctl(dlg, f.id), on != 0);
      } else if (f.kind == FieldKind::Real || f.kind == FieldKind::Size) {
        if (f.kind == FieldKind::Real)
          DialogNumberField(dlg, f.id, &At<double>(d->copy, f.offset));
        else
          DialogWholeNumberField(dlg, f.id, &At<int32_t>(d->copy, f.offset));
      }
    }
  }
  return 0;
}

// The view's settings change only if the dialog closes with result 1. After that, floors are
// applied, the copy replaces the settings, and each listed field is stored as the default for new
// views. True tells the caller to redraw.
bool RunFieldDialog(View2DWindow* view, int resource, const FieldCtl* fields, int count) {
  if (!view) return false;
  FieldDialog d{view->settings, fields, count, 2, 1};
  if (!DialogRun(resource, FieldDialogHandler, &d) || d.result != 1) return false;
  for (int k = 0; k < count; ++k) {
    const FieldCtl& f = fields[k];
    // For example, a major tic spacing of 0.5 becomes 2.0, and a label size of 1 becomes 2.
    if (f.kind == FieldKind::Real && At<double>(d.copy, f.offset) < f.floor) At<double>(d.copy, f.offset) = f.floor;
    if (f.kind == FieldKind::Size && At<int32_t>(d.copy, f.offset) < f.floor)
      At<int32_t>(d.copy, f.offset) = static_cast<int32_t>(f.floor);
  }
  view->settings = d.copy;
  // Only the fields in this table are stored. Other settings keep their saved defaults.
  for (int k = 0; k < count; ++k) Store2DViewSetting(view->settings, fields[k].offset);
  SettingsSave();
  return true;
}

// ---------------------------------------------------------------------------
// Windows

Workspace* OwnerWorkspace(const View2DWindow* view) {
  // Null for a null view or a view with no owner, so callers check the result before using it.
  return view && view->owner ? WorkspaceOfWindow(view->owner) : nullptr;
}

// Replaces any existing pixmap. The pixmap is 16 pixels wider than the client area. If creation
// fails the pixmap stays null and E_UPDATE draws nothing.
void MakePixmap(WINDOW win, View2DWindow* view) {
  if (view->pixmap) xvt_pmap_destroy(view->pixmap);
  view->pixmap = xvt_pmap_create(win, XVT_PIXMAP_DEFAULT, view->clientWidth + 16, view->clientHeight, nullptr);
  // The record rides on the pixmap as its data, as it does for the exporter's pixmap.
  if (view->pixmap) xvt_vobj_set_data(view->pixmap, view);
}

void MakeStatusBar(WINDOW win, View2DWindow* view) {
  // The bar is created once and kept; its title is cleared each time this runs.
  if (!view->statusBar) view->statusBar = statbar_create(win, kStatusBarId);
  if (view->statusBar) statbar_set_title(view->statusBar, "");
}

void DropStatusBar(View2DWindow* view) {
  if (view->statusBar) xvt_vobj_destroy(view->statusBar);
  view->statusBar = nullptr;
}

// Mode 0 is none, 1 low resolution and 2 high resolution. Any other value leaves every item
// unchecked.
void CheckMapItems(WINDOW win, int mode) {
  xvt_menu_set_item_checked(win, VIEW2D_CMD_MAP_NONE, mode == 0);
  xvt_menu_set_item_checked(win, VIEW2D_CMD_MAP_LOW, mode == 1);
  xvt_menu_set_item_checked(win, VIEW2D_CMD_MAP_HIGH, mode == 2);
}

// Both flags stay false unless the map hook is installed. The outline flag allows mode 1 and
// highRes allows mode 2.
void MapFlags(bool* outline, bool* highRes) {
  *outline = *highRes = false;
  if (auto f = View2DMapHooksGet().mapsAvailable) f(outline, highRes);
}

// The range is the canvas size, and the thumb's proportion is the visible part, never more than
// the canvas. With a 1000-wide canvas and a 560-wide client, the proportion is 560.
void SetScrollBars(WINDOW win, View2DWindow* view) {
  xvt_sbar_set_range(win, HSCROLL, 0, view->canvasWidth);
  xvt_sbar_set_range(win, VSCROLL, 0, view->canvasHeight);
  xvt_sbar_set_proportion(win, HSCROLL, std::min(view->clientWidth, view->canvasWidth));
  xvt_sbar_set_proportion(win, VSCROLL, std::min(view->clientHeight, view->canvasHeight));
  // A window grown while scrolled to the end would otherwise show past the
  // canvas with the thumb at the end.
  view->scrollH = ScrollOriginOnCanvas(view->scrollH, view->canvasWidth, view->clientWidth);
  view->scrollV = ScrollOriginOnCanvas(view->scrollV, view->canvasHeight, view->clientHeight);
  xvt_sbar_set_pos(win, HSCROLL, view->scrollH);
  xvt_sbar_set_pos(win, VSCROLL, view->scrollV);
}

void OnCreate(WINDOW win, View2DWindow* view) {
  RCT client;
  xvt_vobj_get_client_rect(win, &client);
  view->window = win;
  view->clientHeight = client.bottom - client.top;
  view->clientWidth = client.right - client.left;
  // A pixmap that already exists is kept.
  if (!view->pixmap) MakePixmap(win, view);
  if (view->showCoordinates) MakeStatusBar(win, view);
  SetScrollBars(win, view);
  xvt_menu_set_item_checked(win, VIEW2D_CMD_COORDINATES, view->showCoordinates != 0);
  bool outline = false, highRes = false;
  MapFlags(&outline, &highRes);
  int& mode = view->settings.mapBackground;
  // A saved mode that needs map data which isn't available, or that is out of range, falls back to
  // none. For example, mode 2 with only low-resolution data becomes 0.
  if ((mode == 1 && !outline) || (mode == 2 && !highRes) || mode < 0 || mode > 2) mode = 0;
  CheckMapItems(win, mode);
  // Marks the view so that the first E_UPDATE draws the picture into the pixmap before copying it.
  view->dirty = true;
  // Above its workspace, so that a click there (Run) leaves the view in sight.
  xvt_vobj_set_owner(win, view->owner);
  // The window was created with WSF_INVISIBLE and is shown only once it is set up.
  xvt_vobj_set_visible(win, true);
}

// The client size and the outer top-left corner go into the settings as well, so SaveSettingsHook
// writes the window's current geometry. The pixmap is rebuilt at the new size before the redraw.
void OnSize(WINDOW win, View2DWindow* view, int height, int width) {
  view->clientHeight = height;
  view->clientWidth = width;
  view->settings.height = height;
  view->settings.width = width;
  RCT outer;
  xvt_vobj_get_outer_rect(win, &outer);
  view->settings.top = outer.top;
  view->settings.left = outer.left;
  SetScrollBars(win, view);
  MakePixmap(win, view);
  Redraw2DViewRecord(view);
}

// A line moves 10 pixels. A page moves the client size less a margin of 50 vertically or 20
// horizontally. The thumb gives a target position, so the change is the target minus pos.
void OnScroll(WINDOW win, View2DWindow* view, const EVENT* ev, bool vertical) {
  int32_t& pos = vertical ? view->scrollV : view->scrollH;
  const int client = vertical ? view->clientHeight : view->clientWidth;
  const int canvas = vertical ? view->canvasHeight : view->canvasWidth;
  const int margin = vertical ? 50 : 20;
  int change = 0;
  switch (ev->v.scroll.what) {
    case SC_LINE_UP: change = -10; break;
    case SC_LINE_DOWN: change = 10; break;
    case SC_PAGE_UP: change = margin - client; break;
    case SC_PAGE_DOWN: change = client - margin; break;
    case SC_THUMB:
    case SC_THUMBTRACK: change = ev->v.scroll.pos - pos; break;
    default: break;
  }
  if (change == 0) return;
  const int before = pos;
  // For example, with a canvas of 1000, a client of 320 and pos 700, a page down (+270) gives 970,
  // which is clamped to 680. A canvas smaller than the client pins pos at 0.
  pos = std::clamp(pos + change, 0, std::max(0, canvas - client));
  // A move already clamped at an end changes nothing and skips the redraw.
  if (pos == before) return;
  xvt_sbar_set_pos(win, vertical ? VSCROLL : HSCROLL, pos);
  Redraw2DViewRecord(view);
}

void ShowCoordinates(View2DWindow* view, PNT where) {
  if (!view->showCoordinates || !view->statusBar) return;
  int originX = 0, originY = 0;
  View2DOrigin(*view, &originX, &originY);
  char text[96];
  // Pixels become world units from the view origin. Y is taken as origin minus pointer because
  // screen y grows downward. With origin (280, 160), scales of 10 and the pointer at (300, 100),
  // this shows X = 2, Y = 6.
  std::snprintf(text, sizeof text, "X = %g, Y = %g", (where.h - originX) / view->settings.XScale,
                (originY - where.v) / view->settings.YScale);
  statbar_set_title(view->statusBar, text);
}

// A picked colour stored as the default for new views.
void PickSettingColor(View2DWindow* view, uint32_t* field, size_t offset) {
  COLOR c = *field;
  // A cancelled picker leaves the field, the defaults and the picture unchanged.
  if (!PickColorDialog(&c)) return;
  *field = c;
  Store2DViewSetting(view->settings, offset);
  SettingsSave();
  Redraw2DViewRecord(view);
}

// The value is saved under the given key. For the centres, this stores a field of the view itself,
// not of its settings block, as the default.
void EnterSettingValue(View2DWindow* view, const char* title, const char* label, double* field,
                       const char* key) {
  double v = *field;
  if (!EnterDoubleDialog(title, label, &v)) return;
  *field = v;
  SettingsSetFloat(key, v);
  SettingsSave();
  Redraw2DViewRecord(view);
}

void SetMapMode(WINDOW win, View2DWindow* view, int mode) {
  bool outline = false, highRes = false;
  MapFlags(&outline, &highRes);
  // A mode whose map data isn't available is ignored, leaving the menu checks as they were.
  if ((mode == 1 && !outline) || (mode == 2 && !highRes)) return;
  view->settings.mapBackground = mode;
  CheckMapItems(win, mode);
  SettingsSetFloat("VIEW_2D_MAP_WORLD_BACKGROUND", mode);
  SettingsSave();
  Redraw2DViewRecord(view);
}

void OnCommand(WINDOW win, View2DWindow* view, int tag) {
  Workspace* ws = OwnerWorkspace(view);
  switch (tag) {
    // Printing runs on the print thread with this window as its argument.
    case VIEW2D_CMD_PRINT: xvt_print_start_thread(Print2DView, win); break;
    case VIEW2D_CMD_PRINT_SETUP: View2DPageSetup(); break;
    case VIEW2D_CMD_SAVE_JPEG: Save2DViewImage(win); break;
    case VIEW2D_CMD_SHOW_WORKSPACE:
      // Only a change is applied, and the workspace's hidden flag is kept in step with its
      // visibility.
      if (ws && ws->hidden) {
        xvt_vobj_set_visible(view->owner, true);
        ws->hidden = 0;
      }
      break;
    case VIEW2D_CMD_HIDE_WORKSPACE:
      if (ws && !ws->hidden) {
        xvt_vobj_set_visible(view->owner, false);
        ws->hidden = 1;
      }
      break;
    case VIEW2D_CMD_CLOSE: Close2DViewWindow(win); break;
    case VIEW2D_CMD_EXIT:
      // The application quits only when SaveAllWorkspaces returns true.
      if (SaveAllWorkspaces()) AppQuit();
      break;
    case VIEW2D_CMD_BACKGROUND:
      PickSettingColor(view, &view->settings.backgroundColor, offsetof(View2DSettings, backgroundColor));
      break;
    case VIEW2D_CMD_COORDINATES:
      // The flag is copied to the workspace, which later views of it inherit when they open, and
      // it is also saved as the application default.
      view->showCoordinates = view->showCoordinates ? 0 : 1;
      xvt_menu_set_item_checked(win, VIEW2D_CMD_COORDINATES, view->showCoordinates != 0);
      if (ws) ws->twoDViewCoordinates = view->showCoordinates;
      SettingsSetInt("TWO_D_VIEW_COORDINATES", view->showCoordinates);
      SettingsSave();
      if (view->showCoordinates)
        MakeStatusBar(win, view);
      else
        DropStatusBar(view);
      break;
    case VIEW2D_CMD_MAP_NONE: SetMapMode(win, view, 0); break;
    case VIEW2D_CMD_MAP_LOW: SetMapMode(win, view, 1); break;
    case VIEW2D_CMD_MAP_HIGH: SetMapMode(win, view, 2); break;
    case VIEW2D_CMD_LAND_COLOR:
      PickSettingColor(view, &view->settings.mapLandColor, offsetof(View2DSettings, mapLandColor));
      break;
    case VIEW2D_CMD_OUTLINE_COLOR:
      PickSettingColor(view, &view->settings.mapOutlineColor, offsetof(View2DSettings, mapOutlineColor));
      break;
    case VIEW2D_CMD_H_SCALE:
      EnterSettingValue(view, "Horizontal", "Scale:", &view->settings.XScale, "VIEW_2D_H_SCALE");
      break;
    case VIEW2D_CMD_H_CENTER:
      EnterSettingValue(view, "Horizontal", "Center:", &view->hCenter, "VIEW_2D_H_CENTER");
      break;
    case VIEW2D_CMD_V_SCALE:
      EnterSettingValue(view, "Vertical", "Scale:", &view->settings.YScale, "VIEW_2D_V_SCALE");
      break;
    case VIEW2D_CMD_V_CENTER:
      EnterSettingValue(view, "Vertical", "Center:", &view->vCenter, "VIEW_2D_V_CENTER");
      break;
    case VIEW2D_CMD_AXES:
      // The dialogs return true only on OK, so a cancel causes no redraw.
      if (View2DAxesDialog(view)) Redraw2DViewRecord(view);
      break;
    case VIEW2D_CMD_GRIDS:
      if (View2DGridsDialog(view)) Redraw2DViewRecord(view);
      break;
    default: break;
  }
}

// The workspace table entry that names this window.
void ClearTableEntry(View2DWindow* view) {
  Workspace* ws = OwnerWorkspace(view);
  // The slot is cleared only if it still names this window. Close2DViewNumber empties the slot
  // before destroying the window, and another window may hold the number by then.
  if (ws && view->number >= 0 && view->number < MAX_2D_VIEWS && ws->views2d[view->number] == view->window)
    ws->views2d[view->number] = nullptr;
}

// View records outlive nothing: the window's destroy event frees its own.
void SaveSettingsHook(Workspace* ws, View2DSettings* out) {
  // The settings written are those of view 0 when it is open. Otherwise they are the loaded
  // defaults.
  if (WINDOW w = View2DOfWorkspace(ws, 0)) {
    if (View2DWindow* view = View2DRecord(w)) {
      *out = view->settings;
      return;
    }
  }
  View2DWindow defaults;
  Load2DViewSettings(&defaults);
  *out = defaults.settings;
}

void OpenNumberedService(WINDOW win) {
  View2DSettings file{};
  // The settings stored in the workspace's file are used when present. With null, Open2DViewWindow
  // keeps the loaded defaults.
  Open2DViewNumbered(win, View2DSettingsFromFile(WorkspaceOfWindow(win), &file) ? &file : nullptr);
}

void OpenForPartsService(WINDOW win) {
  View2DSettings file{};
  Open2DViewsForParts(win, View2DSettingsFromFile(WorkspaceOfWindow(win), &file) ? &file : nullptr);
}

// These variants never read file settings.
void OpenNumberedPlain(WINDOW win) { Open2DViewNumbered(win, nullptr); }
void OpenForPartsPlain(WINDOW win) { Open2DViewsForParts(win, nullptr); }

}  // namespace

void View2DEditCanvasFields(View2DSettings* s, bool axes) {
  // okId 4 is the Done button. The floors in the tables are not applied here, and nothing is
  // stored as a default: the caller gets the values as edited.
  FieldDialog d{*s, axes ? kAxesFields : kGridFields,
                static_cast<int>(axes ? std::size(kAxesFields) : std::size(kGridFields)), 2, 4};
  // Done and the close box both keep what was typed.
  DialogRun(axes ? VIEW2D_CANVAS_AXES_RESOURCE : VIEW2D_CANVAS_GRIDS_RESOURCE, FieldDialogHandler, &d);
  *s = d.copy;
}

bool View2DAxesDialog(View2DWindow* view) {
  return RunFieldDialog(view, VIEW2D_AXES_RESOURCE, kAxesFields, std::size(kAxesFields));
}

bool View2DGridsDialog(View2DWindow* view) {
  return RunFieldDialog(view, VIEW2D_GRIDS_RESOURCE, kGridFields, std::size(kGridFields));
}

// Each workspace has at most one window per number. Asking for one that is open focuses and raises
// it instead.
void Open2DViewWindow(WINDOW workspace, const View2DSettings* settings, int number) {
  Workspace* ws = WorkspaceOfWindow(workspace);
  if (!ws || number < 0 || number >= MAX_2D_VIEWS) return;
  if (WINDOW open = ws->views2d[number]) {
    xvt_scr_set_focus_vobj(open);
    xvt_vobj_raise(open);
    return;
  }
  auto* view = new View2DWindow();
  view->owner = workspace;
  view->number = number;
  // New windows are offset by a random amount, and the rectangle is 320 high and 560 wide.
  const int top = VxRand() / 1000 + 80;
  const int left = VxRand() / 1000 + 40;
  RCT rect{static_cast<short>(top), static_cast<short>(left), static_cast<short>(top + 320),
           static_cast<short>(left + 560)};
  // What the running circuit draws stays in sight of the Run button.
  xvt_vobj_place_below_bars(workspace, &rect);
  // Defaults are loaded first, then file settings replace the whole block, then the coordinates
  // flag comes from the workspace.
  Load2DViewSettings(view);
  if (settings) view->settings = *settings;
  view->showCoordinates = ws->twoDViewCoordinates;
  char base[256] = {};
  xvt_vobj_get_title(workspace, base, sizeof base);
  char title[300];
  // For example, a workspace titled Demo opening view 3 gives "2D view for Demo (3)".
  std::snprintf(title, sizeof title, "2D view for %s (%d)", base, number);
  // The table names the window before its create event, so that the first
  // redraw finds it.
  const WINDOW win = xvt_win_create(W_DOC, &rect, title, VIEW2D_MENU_BAR, xvt_app_task_window(),
                                    WSF_SIZE | WSF_CLOSE | WSF_HSCROLL | WSF_VSCROLL | WSF_INVISIBLE, EM_ALL,
                                    View2DEventHandler, view);
  // If the window can't be created, the record is freed and the slot is set to the null handle.
  if (!win) {
    xvt_scr_beep();
    delete view;
  }
  ws->views2d[number] = win;
}

void Open2DViewNumbered(WINDOW workspace, const View2DSettings* settings) {
  int number = 0;
  // The dialog starts at 0, and cancelling it opens nothing.
  if (!EnterIntDialog("Select a window number.", "Number:", &number)) return;
  // The table holds 0..14: larger numbers open 14, negative ones 0.
  Open2DViewWindow(workspace, settings, std::clamp(number, 0, MAX_2D_VIEWS - 1));
}

void Open2DViewsForParts(WINDOW workspace, const View2DSettings* settings) {
  Workspace* ws = WorkspaceOfWindow(workspace);
  if (!ws) return;
  bool wanted[MAX_2D_VIEWS] = {};
  // Collects each view number used by a valid part whose type has a 2D view entry. Each number
  // then opens once, in ascending order.
  for (int i = 0; i < ws->partCount; ++i) {
    const Part& p = ws->parts[i];
    if (p.magic != PART_MAGIC) continue;
    const int n = View2DNumberOf(p);
    if (n >= 0 && View2DEntryOf(p.type)) wanted[n] = true;
  }
  for (int n = 0; n < MAX_2D_VIEWS; ++n)
    if (wanted[n]) Open2DViewWindow(workspace, settings, n);
}

void Close2DViewNumber(WINDOW workspace, int number) {
  Workspace* ws = WorkspaceOfWindow(workspace);
  if (!ws || number < 0 || number >= MAX_2D_VIEWS || !ws->views2d[number]) return;
  const WINDOW w = ws->views2d[number];
  // The slot is emptied before the destroy, so ClearTableEntry finds nothing left to clear.
  ws->views2d[number] = nullptr;
  xvt_vobj_destroy(w);
}

void Close2DViews(WINDOW workspace) {
  for (int n = 0; n < MAX_2D_VIEWS; ++n) Close2DViewNumber(workspace, n);
  // Every slot is closed before the workspace is forgotten.
  View2DForgetWorkspace(WorkspaceOfWindow(workspace));
}

void Close2DViewWindow(WINDOW win) {
  View2DWindow* view = View2DRecord(win);
  if (!view) return;
  const WINDOW owner = view->owner;
  Workspace* ws = OwnerWorkspace(view);
  // While the workspace is hidden, closing a view clears the whole workspace instead. If this is
  // the only window in the list, the workspace is shown again first.
  if (ws && ws->hidden) {
    const bool only = WindowListCount() == 1;
    if (only) {
      xvt_vobj_set_visible(owner, true);
      ws->hidden = 0;
    }
    ClearWorkspace(owner, only ? 0 : 1, 1, 0);
    return;
  }
  Close2DViewNumber(owner, view->number);
  // Also calls the Close3DViewOf service for the owner, when it is installed.
  if (auto close3D = WorkspaceServicesGet().Close3DViewOf) close3D(owner);
}

int32_t View2DEventHandler(WINDOW win, EVENT* ev) {
  View2DWindow* view = View2DRecord(win);
  if (!view) return 0;
  switch (ev->type) {
    case E_CREATE: OnCreate(win, view); break;
    // The data is detached before the delete, so any later event for this window finds no record
    // and returns at the check above.
    case E_DESTROY:
      ClearTableEntry(view);
      if (view->pixmap) xvt_pmap_destroy(view->pixmap);
      xvt_vobj_set_data(win, nullptr);
      delete view;
      break;
    case E_SIZE: OnSize(win, view, ev->v.size.height, ev->v.size.width); break;
    case E_UPDATE: {
      if (view->dirty) {
        view->dirty = false;  // no second invalidate from inside the update
        // The window is put back after the redraw, so redraws outside an update reach the window
        // again.
        const WINDOW keep = view->window;
        view->window = nullptr;
        Redraw2DViewRecord(view);
        view->window = keep;
      }
      if (!view->pixmap) break;
      // Copies only the client-sized top-left part of the pixmap, which is 16 pixels wider.
      const RCT r{0, 0, static_cast<short>(view->clientHeight), static_cast<short>(view->clientWidth)};
      xvt_dwin_draw_pmap(win, view->pixmap, &r, &r);
      break;
    }
    case E_CLOSE: Close2DViewWindow(win); break;
    case E_MOUSE_DOWN:
    case E_MOUSE_UP: View2DMouse(win, ev); break;
    case E_MOUSE_MOVE:
      // The status bar is updated before the mouse handler sees the move.
      ShowCoordinates(view, ev->v.mouse.where);
      View2DMouse(win, ev);
      break;
    case E_VSCROLL: OnScroll(win, view, ev, true); break;
    case E_HSCROLL: OnScroll(win, view, ev, false); break;
    case E_COMMAND: OnCommand(win, view, ev->v.cmd.tag); break;
    default: break;
  }
  return 0;
}

bool Save2DViewImage(WINDOW win) {
  View2DWindow* view = View2DRecord(win);
  if (!view || !view->pixmap) return false;
  // A view still waiting for its first update is drawn before its pixmap is written.
  if (view->dirty) Redraw2DViewRecord(view);
  return SaveImageJpegTo(view->pixmap);
}

// Points the workspace, engine and circuit hooks at this file's functions, so it must run before
// any of them is called. Open2DViews and Open2DViewsForParts read file settings, and
// Open2DViewNumbered does not.
void InstallView2DServices() {
  WorkspaceServices& s = WorkspaceServicesGet();
  s.Close2DViews = Close2DViews;
  s.Open2DViews = OpenNumberedService;
  s.Open2DViewNumbered = OpenNumberedPlain;
  s.Open2DViewsForParts = OpenForPartsService;
  (void)OpenForPartsPlain;
  EngineServicesGet().RedrawWholeWindow = RedrawWholeWindow;
  CircuitHooksGet().view2DSettingsForSave = SaveSettingsHook;
}
