// Private to the toolkit layer (src/toolkit/*.cpp): the records behind the
// WINDOW, XVT_IMAGE and XVT_FNTID handles and the helpers that the window
// core and the control/dialog half share. Qt may appear here, never in the
// public headers.
//
// For the control and dialog half:
// - A resource window is made with XvtWinNew (the frame and client area,
//   nothing sent yet), its controls with XvtCtlNew (a widget placed in the
//   window's client area, registered in the window's id map), then
//   XvtWinSendCreate (E_CREATE, the posted E_SIZE / E_UPDATE), XvtWinShow and,
//   for a modal window, XvtWinRunModal (returns when the window is gone).
// - XvtDispatch delivers an event to a window's handler (through the event
//   hook and the event mask), e.g. E_CONTROL from a control to its window.
// - A control's kind-specific text and scroll-bar behaviour goes in a class
//   derived from XvtControl, kept by the control's record.
// - Menu bar, toolbar and status bar widgets are put in the frame with
//   XvtWinSetMenuBar / XvtWinSetToolBar / XvtWinSetStatusBar; the client
//   area shrinks to make room.
// - A print window is XvtWinNewDrawable(W_PRINT, device): every xvt_dwin_*
//   call draws on device; XvtEndPainting ends the painter before a new page.
#pragma once

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/xvt.h"

class QEventLoop;
class QPainter;
class QPaintDevice;
class QScrollBar;
class QFontMetrics;
class XvtCanvas;
class XvtFrame;

inline constexpr uint32_t XVT_WINDOW_MAGIC = 0x58574E44u;  // "XWND"
inline constexpr uint32_t XVT_FONT_MAGIC = 0x58464E54u;
inline constexpr uint32_t XVT_IMAGE_MAGIC = 0x58494D47u;

// Kind-specific behaviour of a control; the control half derives from it.
struct XvtControl {
  virtual ~XvtControl() = default;
  virtual void SetText(WINDOW self, const char* text);
  virtual std::string GetText(WINDOW self);
  virtual void SbarSetRange(WINDOW self, int32_t min, int32_t max);
  virtual void SbarGetRange(WINDOW self, int32_t* min, int32_t* max);
  virtual void SbarSetPos(WINDOW self, int32_t pos);
  virtual int32_t SbarGetPos(WINDOW self);
  virtual void SbarSetProportion(WINDOW self, int32_t proportion);
  virtual int32_t SbarGetProportion(WINDOW self);
};

struct XvtFont {
  uint32_t magic = XVT_FONT_MAGIC;
  std::string family = "helvetica";
  int32_t size = 10;  // points
  uint32_t style = XVT_FS_NONE;
  std::string native;
  bool mapped = false;
  bool windowOwned = false;  // a drawable's own font: xvt_font_destroy ignores it
};

struct XvtImage {
  uint32_t magic = XVT_IMAGE_MAGIC;
  XVT_IMAGE_FORMAT format = XVT_IMAGE_RGB;
  QImage image;  // Format_RGB32
};

// Where the drawing calls of one drawable go, with one painter kept open
// while drawing continues.
struct XvtSurface {
  QImage image;                     // windows (back buffer), pixmaps
  QPaintDevice* device = nullptr;   // print windows: the printer
  std::unique_ptr<QPainter> painter;
  bool stateDirty = true;           // tools, clip or font changed
  int stateMode = -1;               // what the painter is set up for
};

struct XvtWindow {
  uint32_t magic = XVT_WINDOW_MAGIC;
  uint64_t serial = 0;  // unique for the process: an address is not, once freed
  WIN_TYPE type = W_NONE;
  WINDOW parent = nullptr;
  std::vector<WINDOW> children;  // child windows and controls, creation order
  EVENT_HANDLER handler = nullptr;
  EVENT_MASK mask = EM_ALL;
  void* data = nullptr;
  std::string title;
  uint32_t flags = 0;
  int32_t menuRid = 0;
  int32_t ctlId = 0;  // controls: the resource id
  bool created = false;     // E_CREATE has returned; E_SIZE may follow
  bool destroying = false;
  bool visible = false;
  bool maximized = false;  // top-level: asked to show maximized
  bool enabled = true;
  QEventLoop* modalLoop = nullptr;  // while W_MODAL runs
  int32_t clientW = 0;      // client area size
  int32_t clientH = 0;
  bool modalRunning = false;
  CURSOR cursor = CURSOR_ARROW;
  WINDOW owner = nullptr;  // a window this one is kept above

  // Widgets (windows): the top-level frame, the client area, scroll bars,
  // and the bars the control half adds.
  QPointer<XvtFrame> frame;
  QPointer<XvtCanvas> canvas;
  QPointer<QScrollBar> hbar;
  QPointer<QScrollBar> vbar;
  QPointer<QWidget> menuBar;
  QPointer<QWidget> toolBar;
  QPointer<QWidget> statusBar;
  int32_t sbMin[2] = {0, 0};  // own scroll bars [HSCROLL], [VSCROLL]
  int32_t sbMax[2] = {100, 100};
  int32_t sbProp[2] = {1, 1};
  int32_t sbPos[2] = {0, 0};
  int32_t sizeSentW = -1;  // client size of the last E_SIZE
  int32_t sizeSentH = -1;

  // Controls: the widget and its behaviour; windows: their controls by id.
  QPointer<QWidget> widget;
  std::unique_ptr<XvtControl> control;
  std::map<int32_t, WINDOW> controls;

  // Drawing state.
  DRAW_CTOOLS tools;
  PNT pos;
  bool hasClip = false;
  RCT clip;
  XvtFont font;  // what xvt_dwin_get_font hands out
  QFont qfont;
  bool fontBuilt = false;  // qfont follows font
  std::unique_ptr<QFontMetrics> metrics;  // of qfont, made when first needed

  // Pictures: back buffer (windows, pixmaps) or printer, and the overlay of
  // XOR drawing done on a window outside its update.
  XvtSurface back;
  XvtSurface overlay;
  bool overlayUsed = false;
  bool inUpdate = false;
  RCT updateRect;
  bool dirty = false;  // invalidated area waits for E_UPDATE
  RCT dirtyRect;
  bool updatePosted = false;
};

// Valid window record, or nullptr.
XvtWindow* XvtWin(WINDOW win);
// The window only while it is the one a deferred call was made for, not a
// later window that took its freed address.
XvtWindow* XvtWinSame(XvtWindow* w, uint64_t serial);

// Creates the window record with its frame and client area; no event yet.
XvtWindow* XvtWinNew(WIN_TYPE type, const RCT* rct, const char* title, int32_t menu_rid,
                     WINDOW parent, uint32_t win_flags, EVENT_MASK mask, EVENT_HANDLER eh,
                     void* app_data);
// A drawable without widgets (W_PIXMAP, W_PRINT) drawing on device (null:
// its own image of width x height).
XvtWindow* XvtWinNewDrawable(WIN_TYPE type, QPaintDevice* device, int32_t width,
                             int32_t height);
// E_CREATE now; E_SIZE and E_UPDATE posted for the event loop.
void XvtWinSendCreate(XvtWindow* w);
// Shows the frame unless WSF_INVISIBLE or test mode.
void XvtWinShow(XvtWindow* w);
// Runs a nested event loop until w is destroyed (test mode: until the
// modal script hook and the handler have closed it).
void XvtWinRunModal(XvtWindow* w);
// Called in test mode when a modal window starts its loop; the dialog half
// sets it to drive scripted dialogs. After it returns a window that still
// exists is closed (E_CLOSE, then destroyed).
extern void (*XvtTestModalHook)(WINDOW win);

// A control of window parent: widget becomes a child of the client area at
// rct (client coordinates). Registered by id in parent->controls.
XvtWindow* XvtCtlNew(XvtWindow* parent, WIN_TYPE type, int32_t id, QWidget* widget,
                     std::unique_ptr<XvtControl> control, const RCT* rct);

void XvtWinSetMenuBar(XvtWindow* w, QWidget* bar);
void XvtWinSetToolBar(XvtWindow* w, QWidget* bar);
void XvtWinSetStatusBar(XvtWindow* w, QWidget* bar);
// Lays out the frame again (after a bar changed size).
void XvtWinRelayout(XvtWindow* w);

// Delivers ev to the window's handler through the event hook and mask.
int32_t XvtDispatch(XvtWindow* w, EVENT* ev);

// Ends the painter of the window's picture (before a new page, before the
// picture is read).
void XvtEndPainting(XvtWindow* w);

// COLOR to Qt's ARGB (the standard-colour byte dropped).
inline QRgb XvtQRgb(COLOR c) { return 0xFF000000u | (c & 0x00FFFFFFu); }

// The installed family for a toolkit or Windows family name.
QString XvtMapFamily(const std::string& family);
QFont XvtQFont(const XvtFont& f);

// Toolkit key code of a Qt key event (0: none).
int32_t XvtMapKey(int qtKey, int qtModifiers, const QString& text);

// Test mode: records instead of showing.
bool XvtTestMode();

// xvt_test_reset's part in each file: what the file keeps for the process
// goes back to its start-up state.
void XvtServicesResetForTests();
void XvtDialogsResetForTests();
void XvtPickersResetForTests();
void XvtMenusResetForTests();
void XvtPrintResetForTests();
void XvtOpenDocumentResetForTests();

// Lets go of the menu tree and item table of a window that is being destroyed.
void XvtMenuForget(WINDOW win);

// Every message box, picker, popup menu and modal window runs inside one of
// these. A quit request (a quit signal) closes whatever runs as Cancel, makes the
// boxes that follow return at once, and reaches the task window as E_QUIT
// when the last of them has returned.
// When it ends, the window that was active before gets the keyboard back.
class XvtModalScope {
 public:
  explicit XvtModalScope(QWidget* shown = nullptr);
  ~XvtModalScope();
  XvtModalScope(const XvtModalScope&) = delete;
  XvtModalScope& operator=(const XvtModalScope&) = delete;

 private:
  QPointer<QWidget> before_;
};
// Once the event loop is back from what closed (a menu, a box, a dialog):
// frame becomes the active window again, and unless a control of its own
// has the keyboard, its client area has it (never the menu bar).
void XvtGiveBackFocus(QWidget* frame);
bool XvtQuitPending();
// Counts an event loop that can read a quit request (see OnQuitSignal).
struct XvtLoopScope {
  XvtLoopScope();
  ~XvtLoopScope();
};
// The window a box should belong to: the active one unless it is hidden or
// on its way out (a box on the stack must never be deleted with its parent).
QWidget* XvtBoxParent();
