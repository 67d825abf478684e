// The 3D View window: opening it for a workspace (non-modal, at most one),
// its menu, mouse rotation, resizing, the main lighting dialog, the dirty
// flag that coalesces renders, and the services the core calls.
//
// In a desktop session the window is a Qt window with an OpenGL widget
// (view3d_qt.h). Under the offscreen platform it is a toolkit window whose
// picture comes from the offscreen OpenGL context (gl_offscreen.h): each
// render draws the owner's scene there and the window shows the pixels read
// back.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "circuit/circuit_records.h"
#include "core/family_hooks.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/workspace_window.h"
#include "parts/display/display_common.h"
#include "support/dialog_common.h"
#include "support/geometry.h"
#include "support/settings.h"
#include "support/small_dialogs.h"
#include "support/value_colors.h"
#include "toolkit/window_owner.h"
#include "toolkit/xvt_res.h"
#include "toolkit/xvt_test.h"
#include "view3d/gl_offscreen.h"
#include "view3d/scene3d.h"
#include "view3d/view3d.h"
#include "view3d/view3d_parts.h"
#include "view3d/view3d_qt.h"

// Keeps at most one 3D View per process, bound to one workspace through the shared runtime (owner,
// window, dirty, dragging) and the saved state (position, outer size, angles, background).
// Open3DView chooses the Qt window in a desktop session and the toolkit window otherwise. Each
// path sets owner and dirty before its window exists, so the first paint renders the scene. Redraw
// requests only set dirty and invalidate, while commands, drags and resizes call Render3DView
// directly. InstallView3DServices must run first: it sets the default state once and registers the
// lighting dialog and the core hooks.
XVT_RES_MENU(VIEW3D_MENU_BAR, xres::Popup(1, "File"), xres::Item(VIEW3D_CMD_CLOSE, "Close"), xres::PopupEnd(),
             xres::Popup(2, "Options"), xres::Item(VIEW3D_CMD_BACKGROUND, "Set Background Color..."),
             xres::Item(VIEW3D_CMD_LIGHTING, "Set Main Lighting..."), xres::PopupEnd(), xres::Popup(3, "Views"),
             xres::Item(VIEW3D_CMD_ORIGINAL, "Set Original View"), xres::Item(VIEW3D_CMD_TOP, "Set Top View"),
             xres::Item(VIEW3D_CMD_BOTTOM, "Set Bottom View"), xres::Item(VIEW3D_CMD_FRONT, "Set Front View"),
             xres::Item(VIEW3D_CMD_BACK, "Set Back View"), xres::Item(VIEW3D_CMD_LEFT, "Set Left View"),
             xres::Item(VIEW3D_CMD_RIGHT, "Set Right View"), xres::PopupEnd());

namespace {

// The saved outer size is the client size plus the frame and menu bar.
constexpr int kFrameWidth = 8, kFrameHeight = 46;

// Owned here: replaced when the client size changes and destroyed on E_DESTROY. It stays null
// until a render succeeds, and E_UPDATE takes null as a cue to render.
XVT_IMAGE g_frame = nullptr;  // the last render, shown by the window

// Used once at install and on each test reset. The angles match the Original view command, and the
// 300 by 300 outer size gives a 292 by 254 client.
void DefaultState() {
  View3DState& st = View3DStateGet();
  st.open = 0;
  st.x = st.y = 100;
  st.width = st.height = 300;
  st.backRed = st.backGreen = st.backBlue = 0.0f;
  st.xAngle = -317.0;
  st.yAngle = -93.0;
}

// Clamped to 1, so a saved outer size smaller than the frame still gives a nonzero picture; e.g. a
// saved width of 5 gives 1, not -3.
int ClientWidth() { return std::max(1, View3DStateGet().width - kFrameWidth); }
int ClientHeight() { return std::max(1, View3DStateGet().height - kFrameHeight); }

// Renders the owner's scene offscreen into g_frame.
bool RenderFrame() {
  // Returns false without touching g_frame when the offscreen context cannot be made at this size.
  // A workspace that no longer exists renders an empty scene.
  View3DRuntime& rt = View3DRuntimeGet();
  const int w = ClientWidth(), h = ClientHeight();
  if (!GLOffscreenBegin(w, h)) return false;
  Workspace* ws = WorkspaceOfWindow(rt.owner);
  // The viewport is the saved outer size, larger than the picture.
  Render3DScene(ws ? ws->parts : nullptr, ws ? ws->partCount : 0, View3DStateGet().width, View3DStateGet().height,
                ws);
  std::vector<uint8_t> rgb;
  GLOffscreenReadRgb(w, h, &rgb);
  int32_t fw = 0, fh = 0;
  // The image is reused only when its size matches the client; otherwise it is freed and one of
  // the new size is made.
  if (g_frame) xvt_image_get_dimensions(g_frame, &fw, &fh);
  if (!g_frame || fw != w || fh != h) {
    if (g_frame) xvt_image_destroy(g_frame);
    g_frame = xvt_image_create(XVT_IMAGE_RGB, w, h, nullptr);
  }
  // A failed creation leaves g_frame null, so the next E_UPDATE tries to render again.
  if (!g_frame) return false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The read-back holds three bytes per pixel, row by row. They are packed as 0xRRGGBB,
      // widened before shifting; e.g. bytes 255, 128, 0 give 0xFF8000.
      const uint8_t* px = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      xvt_image_set_pixel(g_frame, x, y, (COLOR{px[0]} << 16) | (COLOR{px[1]} << 8) | px[2]);
    }
  return true;
}

// Only stores the angles; each caller renders afterwards.
void SetAngles(double x, double y) {
  View3DState& st = View3DStateGet();
  st.xAngle = x;
  st.yAngle = y;
}

// Cancelling the picker changes nothing. Otherwise the color is saved to settings at once, copied
// into the state as GL floats, and rendered.
void BackgroundCommand() {
  View3DState& st = View3DStateGet();
  COLOR c = RgbToColor(st.backRed, st.backGreen, st.backBlue);
  if (!PickColorDialog(&c)) return;
  SettingsSetInt("VIEW_3D_BACKGROUND_COLOR", static_cast<int>(c));
  SettingsSave();
  float rgba[4];
  ColorToGLFloat4(c, rgba);
  st.backRed = rgba[0], st.backGreen = rgba[1], st.backBlue = rgba[2];
  Render3DView();
}

// Event handler of the toolkit window; it always returns 0.
int32_t View3DHandler(WINDOW win, EVENT* ev) {
  View3DRuntime& rt = View3DRuntimeGet();
  switch (ev->type) {
    case E_UPDATE:
      // Renders only when something asked for it or nothing has been drawn yet, so repeated paints
      // of an unchanged scene reuse the last frame.
      if (rt.dirty || !g_frame) RenderFrame();
      if (g_frame) {
        // RCT fields run top, left, bottom, right, so this covers the whole client from the origin
        // and the image is drawn unscaled.
        const RCT r{0, 0, static_cast<short>(ClientHeight()), static_cast<short>(ClientWidth())};
        xvt_dwin_draw_image(win, g_frame, &r, &r);
      }
      break;
    case E_SIZE: View3DResized(ev->v.size.width, ev->v.size.height); break;
    case E_CHAR:
      // Escape (27) closes the window just as the close box does.
      if (ev->v.chr.ch == 27) xvt_vobj_destroy(win);
      break;
    case E_MOUSE_DOWN:
      // Only button 0 starts a drag. Moves and button releases pass on for any button, and a move
      // does nothing unless a drag started.
      if (ev->v.mouse.button == 0) View3DMouseDown(ev->v.mouse.where.h, ev->v.mouse.where.v);
      break;
    case E_MOUSE_MOVE: View3DMouseMove(ev->v.mouse.where.h, ev->v.mouse.where.v); break;
    case E_MOUSE_UP: View3DMouseUp(); break;
    case E_COMMAND: View3DCommand(ev->v.cmd.tag); break;
    case E_CLOSE: xvt_vobj_destroy(win); break;
    case E_DESTROY:
      // The runtime is cleared only when the destroyed window is the current view window, but the
      // frame is freed in either case.
      if (rt.window == win) {
        rt.window = nullptr;
        rt.owner = nullptr;
        rt.dragging = false;
        View3DStateGet().open = 0;
      }
      if (g_frame) xvt_image_destroy(g_frame);
      g_frame = nullptr;
      break;
    default: break;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Main lighting dialog

enum : int {
  kDirectionGroup = 10,
  kXText = 11,
  kX = 12,
  kYText = 21,
  kY = 22,
  kZText = 23,
  kZ = 24,
  kColorText = 42,
  kColorSwatch = 43,
  // OK and Cancel use ids 1 and 2; whichever ends the dialog is stored in result.
  kLightingOk = 1,
  kLightingCancel = 2,
};

// Registered under VIEW3D_LIGHTING_RESOURCE by InstallView3DServices. The untitled group is the
// control on which E_CREATE makes the color swatch.
const xres::Ctl kLightingDialog[] = {
    xres::GroupBegin(kDirectionGroup, "Direction"),
    xres::Text(kXText, "X:"),
    xres::Edit(kX).W(70),
    xres::Text(kYText, "Y:"),
    xres::Edit(kY).W(70),
    xres::Text(kZText, "Z:"),
    xres::Edit(kZ).W(70),
    xres::GroupEnd(),
    xres::Text(kColorText, "Color of Light:"),
    xres::Group(kColorSwatch, "").Size(70, 44),
    xres::DefButton(kLightingOk, "OK"),
    xres::Button(kLightingCancel, "Cancel"),
};

// The dialog's data: the handler writes direction, color and result into it, and the caller reads
// them after xvt_win_create_res returns.
struct LightingInfo {
  double direction[3];
  COLOR color;
  // Starts as kLightingCancel, so closing by the close box counts as cancel.
  int result;
};

int32_t LightingHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<LightingInfo*>(xvt_vobj_get_data(dlg));
  // Events that arrive before the data is attached are ignored.
  if (!d) return 0;
  static const int kFields[] = {kX, kY, kZ};
  char text[64];
  switch (ev->type) {
    case E_CREATE:
      // The swatch is bound to d->color by address; nothing else in this handler writes the color.
      display::MakeSwatch(dlg, kColorSwatch, &d->color);
      for (int k = 0; k < 3; ++k) {
        // Shown with two decimals; e.g. 1.0 appears as 1.00.
        std::snprintf(text, sizeof text, "%.2f", d->direction[k]);
        DialogSetText(dlg, kFields[k], text);
      }
      DialogSelectField(dlg, kX);
      break;
    case E_CONTROL:
      // OK is refused, and the dialog stays open, while any of the three fields fails to read as a
      // number.
      if (ev->v.ctl.id == kLightingOk && !DialogNumbersRead(dlg, {{kX, false}, {kY, false}, {kZ, false}})) break;
      if (ev->v.ctl.id == kLightingOk || ev->v.ctl.id == kLightingCancel) {
        d->result = ev->v.ctl.id;
        xvt_vobj_destroy(dlg);
        break;
      }
      // Any other control event from a direction field stores that field's number into direction
      // as it is edited.
      for (int k = 0; k < 3; ++k)
        if (ev->v.ctl.id == kFields[k]) DialogNumberField(dlg, kFields[k], &d->direction[k]);
      break;
    case E_CLOSE: xvt_vobj_destroy(dlg); break;
    case E_UPDATE: xvt_dwin_clear(dlg, xvt_vobj_get_attr(dlg, ATTR_BACK_COLOR)); break;
    default: break;
  }
  return 0;
}

// The workspace hook takes a function that returns nothing, so Open3DView's int is dropped here.
void OpenFromService(WINDOW win) { Open3DView(win); }

// True when either kind of window exists: the toolkit window or the Qt window.
bool ViewOpen() { return View3DRuntimeGet().window || View3DQtIsOpen(); }

// Closes whichever of the two windows exists. Destroying the toolkit window clears the runtime
// through its E_DESTROY.
void CloseView() {
  View3DRuntime& rt = View3DRuntimeGet();
  if (rt.window) xvt_vobj_destroy(rt.window);
  View3DQtClose();
}

// "3D view for" the workspace window's title.
void TitleFor(WINDOW workspace, char* title, size_t size) {
  char base[256] = {};
  xvt_vobj_get_title(workspace, base, sizeof base);
  // The caller's 300 bytes hold the 12-character prefix, at most 255 characters of the workspace
  // title, and the terminator.
  std::snprintf(title, size, "3D view for %.255s", base);
}

}  // namespace

// One runtime for the whole process, made on first use; this is why at most one 3D View exists.
View3DRuntime& View3DRuntimeGet() {
  static View3DRuntime rt;
  return rt;
}

// Closes any open view before the runtime is replaced by a default one and the saved state is
// reset.
void View3DResetForTests() {
  CloseView();
  View3DRuntimeGet() = View3DRuntime{};
  DefaultState();
}

// Loads the light from settings, defaulting to white light along (1, 1, 1); the fourth element of
// both arrays is 0.
void InitMainLight() {
  View3DRuntime& rt = View3DRuntimeGet();
  rt.lightColor[0] = static_cast<float>(SettingsGetFloat("VIEW_LIGHT_COLOR_RED", 1.0));
  rt.lightColor[1] = static_cast<float>(SettingsGetFloat("VIEW_LIGHT_COLOR_GREEN", 1.0));
  rt.lightColor[2] = static_cast<float>(SettingsGetFloat("VIEW_LIGHT_COLOR_BLUE", 1.0));
  rt.lightColor[3] = 0.0f;
  rt.lightDirection[0] = static_cast<float>(SettingsGetFloat("VIEW_LIGHT_DIRECTION_X", 1.0));
  rt.lightDirection[1] = static_cast<float>(SettingsGetFloat("VIEW_LIGHT_DIRECTION_Y", 1.0));
  rt.lightDirection[2] = static_cast<float>(SettingsGetFloat("VIEW_LIGHT_DIRECTION_Z", 1.0));
  rt.lightDirection[3] = 0.0f;
  float rgba[4];
  // The background floats come from the saved COLOR, replacing whatever the state held.
  ColorToGLFloat4(static_cast<COLOR>(SettingsGetInt("VIEW_3D_BACKGROUND_COLOR", 0)), rgba);
  View3DState& st = View3DStateGet();
  st.backRed = rgba[0], st.backGreen = rgba[1], st.backBlue = rgba[2];
}

// Stores the light in the runtime and saves it to settings at once. The fourth elements are left
// unchanged, and nothing is rendered here.
void SetMainLight(float red, float green, float blue, float x, float y, float z) {
  View3DRuntime& rt = View3DRuntimeGet();
  const float color[3] = {red, green, blue}, direction[3] = {x, y, z};
  static const char* const kColorKeys[] = {"VIEW_LIGHT_COLOR_RED", "VIEW_LIGHT_COLOR_GREEN", "VIEW_LIGHT_COLOR_BLUE"};
  static const char* const kDirectionKeys[] = {"VIEW_LIGHT_DIRECTION_X", "VIEW_LIGHT_DIRECTION_Y",
                                               "VIEW_LIGHT_DIRECTION_Z"};
  for (int k = 0; k < 3; ++k) {
    rt.lightColor[k] = color[k];
    rt.lightDirection[k] = direction[k];
    SettingsSetFloat(kColorKeys[k], color[k]);
    SettingsSetFloat(kDirectionKeys[k], direction[k]);
  }
  SettingsSave();
}

// Starts from the current light and writes it back only on OK, returning whether it did. The
// direction is edited as double and narrowed back to float.
bool MainLightingDialog() {
  View3DRuntime& rt = View3DRuntimeGet();
  LightingInfo d{{rt.lightDirection[0], rt.lightDirection[1], rt.lightDirection[2]},
                 RgbToColor(rt.lightColor[0], rt.lightColor[1], rt.lightColor[2]),
                 kLightingCancel};
  xvt_win_create_res(VIEW3D_LIGHTING_RESOURCE, xvt_app_task_window(), EM_ALL, LightingHandler, &d);
  if (d.result != kLightingOk) return false;
  float rgba[4];
  ColorToGLFloat4(d.color, rgba);
  SetMainLight(rgba[0], rgba[1], rgba[2], static_cast<float>(d.direction[0]), static_cast<float>(d.direction[1]),
               static_cast<float>(d.direction[2]));
  return true;
}

// Always returns 0. If a view is already open it is raised, whatever workspace asked, and not
// rebound.
int Open3DView(WINDOW workspace) {
  View3DRuntime& rt = View3DRuntimeGet();
  if (ViewOpen()) {
    if (rt.window) xvt_vobj_raise(rt.window);
    View3DQtRaise();
    return 0;
  }
  if (!WorkspaceOfWindow(workspace)) return 0;
  View3DState& st = View3DStateGet();
  char title[300];
  TitleFor(workspace, title, sizeof title);
  // Desktop session: owner and dirty are set before the Qt window opens, so its first paint
  // renders the scene. On failure, owner is cleared again.
  if (!xvt_test_enabled()) {
    InitMainLight();
    rt.owner = workspace;
    rt.dirty = true;
    if (!View3DQtOpen(workspace, title, st.x, st.y, ClientWidth(), ClientHeight())) {
      rt.owner = nullptr;
      xvt_dm_post_error("The 3D View cannot be opened: no OpenGL window.");
      return 0;
    }
    st.open = 1;
    return 0;
  }
  std::string why;
  // Offscreen platform: the context is tried at the client size first, so a failure is reported
  // with its reason before any state changes.
  if (!GLOffscreenBegin(ClientWidth(), ClientHeight(), &why)) {
    xvt_dm_post_error("The 3D View cannot be opened: %s.", why.c_str());
    return 0;
  }
  InitMainLight();
  InitGLFont();
  rt.owner = workspace;
  rt.dirty = true;
  // The client rectangle at the saved position, moved by the toolkit when it would cover the
  // workspace's bars.
  RCT rect{static_cast<short>(st.y), static_cast<short>(st.x), static_cast<short>(st.y + ClientHeight()),
           static_cast<short>(st.x + ClientWidth())};
  xvt_vobj_place_below_bars(workspace, &rect);
  rt.window = xvt_win_create(W_DOC, &rect, title, VIEW3D_MENU_BAR, xvt_app_task_window(), WSF_SIZE | WSF_CLOSE,
                             EM_ALL, View3DHandler, nullptr);
  if (!rt.window) {
    rt.owner = nullptr;
    xvt_dm_post_error("The 3D View cannot be opened: no window.");
    return 0;
  }
  xvt_vobj_set_owner(rt.window, workspace);
  st.open = 1;
  return 0;
}

void Close3DViewOf(WINDOW workspace) {
  View3DRuntime& rt = View3DRuntimeGet();
  // Only the owner's request closes the view; requests from other workspaces do nothing.
  if (!workspace || !WorkspaceOfWindow(workspace) || !ViewOpen() || rt.owner != workspace) return;
  CloseView();
}

void Retitle3DViewOf(WINDOW workspace) {
  View3DRuntime& rt = View3DRuntimeGet();
  // Retitles both windows that may exist; a call for another workspace is ignored.
  if (!workspace || !ViewOpen() || rt.owner != workspace) return;
  char title[300];
  TitleFor(workspace, title, sizeof title);
  if (rt.window) xvt_vobj_set_title(rt.window, title);
  View3DQtSetTitle(title);
}

void Request3DViewRedraw() {
  View3DRuntime& rt = View3DRuntimeGet();
  // Coalesces requests: while dirty is set, further requests return at once, and the toolkit
  // window's next E_UPDATE sees the flag and renders.
  if (!ViewOpen() || rt.dirty) return;
  rt.dirty = true;
  if (rt.window) xvt_dwin_invalidate_rect(rt.window, nullptr);
  View3DQtUpdate();
}

// Renders the toolkit window now, unlike Request3DViewRedraw, which only marks and invalidates.
// The dirty flag is not touched here.
void Render3DView() {
  View3DRuntime& rt = View3DRuntimeGet();
  // The Qt window paints when the event loop next runs: once however often
  // it was asked.
  View3DQtUpdate();
  if (!rt.window) return;
  RenderFrame();
  xvt_dwin_invalidate_rect(rt.window, nullptr);
}

void Refresh3DView(WINDOW workspace) {
  View3DRuntime& rt = View3DRuntimeGet();
  const Workspace* ws = workspace ? WorkspaceOfWindow(workspace) : nullptr;
  // The workspace passed only gates the call; the change check looks at the owner's scene.
  if (!ws || ws->suppressUpdates || !ViewOpen()) return;
  // Cars, lights and gates move without propagating: their scene is compared.
  if (!rt.dirty && Scene3DChanged(WorkspaceOfWindow(rt.owner))) rt.dirty = true;
  if (!rt.dirty) return;
  Render3DView();
}

// Close and background return directly, and BackgroundCommand renders itself. Lighting renders
// even when the dialog is cancelled, and unknown commands do nothing.
void View3DCommand(int command) {
  View3DRuntime& rt = View3DRuntimeGet();
  // Preset angles are divided by angleFactor, while Original and Top are stored as they are; e.g.
  // with f = 2, Front stores -45.
  const double f = rt.angleFactor;
  switch (command) {
    case VIEW3D_CMD_CLOSE: CloseView(); return;
    case VIEW3D_CMD_BACKGROUND: BackgroundCommand(); return;
    case VIEW3D_CMD_LIGHTING:
      MainLightingDialog();
      break;
    case VIEW3D_CMD_ORIGINAL: SetAngles(-317.0, -93.0); break;
    case VIEW3D_CMD_TOP: SetAngles(0.0, 0.0); break;
    case VIEW3D_CMD_BOTTOM: SetAngles(-180.0 / f, 0.0); break;
    case VIEW3D_CMD_FRONT: SetAngles(-90.0 / f, 0.0); break;
    case VIEW3D_CMD_BACK: SetAngles(-90.0 / f, 180.0 / f); break;
    case VIEW3D_CMD_LEFT: SetAngles(-90.0 / f, 90.0 / f); break;
    case VIEW3D_CMD_RIGHT: SetAngles(-90.0 / f, -90.0 / f); break;
    default: return;
  }
  Render3DView();
}

// The anchor is the pointer minus the current angles, so the first move continues from the present
// view instead of jumping.
void View3DMouseDown(int x, int y) {
  View3DRuntime& rt = View3DRuntimeGet();
  const View3DState& st = View3DStateGet();
  rt.dragging = true;
  // e.g. with yAngle -93 and a press at x 50, anchorX is 143; a move to x 60 then sets yAngle to
  // -83.
  rt.anchorX = static_cast<int16_t>(x - static_cast<int>(st.yAngle));
  rt.anchorY = static_cast<int16_t>(y - static_cast<int>(st.xAngle));
}

void View3DMouseMove(int x, int y) {
  View3DRuntime& rt = View3DRuntimeGet();
  if (!rt.dragging) return;
  // Horizontal motion turns yAngle and vertical motion turns xAngle, one unit per pixel.
  SetAngles(y - rt.anchorY, x - rt.anchorX);
  Render3DView();
}

void View3DMouseUp() { View3DRuntimeGet().dragging = false; }

// The inverse of ClientWidth and ClientHeight; e.g. a 400 by 300 client is saved as 408 by 346.
void View3DResized(int clientWidth, int clientHeight) {
  View3DState& st = View3DStateGet();
  st.width = clientWidth + kFrameWidth;
  st.height = clientHeight + kFrameHeight;
  Render3DView();
}

// Later calls register the dialog and hooks again, but only the first call resets the state, so
// later calls keep the angles and size.
void InstallView3DServices() {
  static bool once = false;
  if (!once) {
    once = true;
    DefaultState();
  }
  XvtResAddWindow(VIEW3D_LIGHTING_RESOURCE, "Main Lighting Settings", kLightingDialog);
  WorkspaceServices& s = WorkspaceServicesGet();
  s.Open3DView = OpenFromService;
  s.Close3DViewOf = Close3DViewOf;
  s.Retitle3DViewOf = Retitle3DViewOf;
  EngineServicesGet().Refresh3DView = Refresh3DView;
}
