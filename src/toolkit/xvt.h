// The window toolkit layer: application object, windows and their events,
// drawing into windows, pixmaps and print pages, images, fonts, message
// boxes, timers, string lists, clipboard, memory and the file system.
// Plain C++ calls named like the portable toolkit the program was written
// for; Qt stays behind them (src/toolkit/*.cpp). Controls, resource dialogs,
// menus, pickers, text edit and printing are declared in xvt_res.h.
//
// Everything runs on the GUI thread. Drawing calls are meant for update
// events (E_UPDATE) and for pixmaps; drawing "at once" on a window outside an
// update goes to the window's overlay (ghost outlines, rubber bands), which
// is repainted over the window's picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolkit/xvt_types.h"

// ---------------------------------------------------------------------------
// Events

enum EVENT_TYPE : int32_t {
  E_CREATE = 0,
  E_DESTROY = 1,
  E_FOCUS = 2,
  E_SIZE = 3,
  E_UPDATE = 4,
  E_CLOSE = 5,
  E_MOUSE_DOWN = 6,
  E_MOUSE_UP = 7,
  E_MOUSE_MOVE = 8,
  E_MOUSE_DBL = 9,
  E_CHAR = 10,
  E_VSCROLL = 11,
  E_HSCROLL = 12,
  E_COMMAND = 13,
  E_FONT = 14,
  E_CONTROL = 15,
  E_TIMER = 16,
  E_QUIT = 17,
  E_HELP = 18,
  E_USER = 19,
};

// Event masks for xvt_win_create / xvt_win_set_event_mask: bit (1 << type)
// lets events of that type through.
using EVENT_MASK = int32_t;
inline constexpr EVENT_MASK EM_NONE = 0;
inline constexpr EVENT_MASK EM_ALL = -1;

// Scroll kinds of E_VSCROLL / E_HSCROLL and of scroll-bar controls.
enum SCROLL_CONTROL : int32_t {
  SC_NONE = 0,
  SC_LINE_UP = 1,    // or left
  SC_LINE_DOWN = 2,  // or right
  SC_PAGE_UP = 3,
  SC_PAGE_DOWN = 4,
  SC_THUMB = 5,       // thumb released at pos
  SC_THUMBTRACK = 6,  // thumb moving at pos
};

// Which scroll bar: a window's own horizontal or vertical bar, or the
// scroll-bar control itself (HVSCROLL).
enum SCROLL_TYPE : int32_t { HSCROLL = 0, VSCROLL = 1, HVSCROLL = 2 };

// Kinds of toolkit objects. Types below 12 are windows; from 12 on controls.
enum WIN_TYPE : int32_t {
  W_NONE = 0,
  W_DOC = 1,    // document window (menu bar, frame, scroll bars)
  W_PLAIN = 2,  // plain bordered window
  W_DBL = 3,    // double-bordered window
  W_PRINT = 4,  // print window (a printer page)
  W_TASK = 5,   // the task window
  W_SCREEN = 6, // the screen
  W_NO_BORDER = 7,
  W_PIXMAP = 8,  // off-screen pixmap
  W_MODAL = 9,   // modal dialog
  W_MODELESS = 10,
  WC_PUSHBUTTON = 12,
  WC_RADIOBUTTON = 13,
  WC_CHECKBOX = 14,
  WC_HSCROLL = 15,
  WC_VSCROLL = 16,
  WC_EDIT = 17,
  WC_TEXT = 18,
  WC_LBOX = 19,
  WC_LISTBUTTON = 20,
  WC_LISTEDIT = 21,
  WC_TEXTEDIT = 22,
  WC_GROUPBOX = 23,
  WC_ICON = 24,
  WC_DEFPUSHBUTTON = 25,
  WC_MASKEDIT = 26,
  WC_TOOLBAR = 27,
  WC_STATUSBAR = 28,
};

// Extra data of E_CONTROL, by the kind of control that sent it.
struct CONTROL_INFO {
  WIN_TYPE type = W_NONE;
  WINDOW win = nullptr;  // the control
  struct {
    SCROLL_CONTROL what = SC_NONE;
    int32_t pos = 0;
  } sbar;
  struct {
    bool dbl_click = false;
  } lbox;
  struct {
    bool focus_change = false;  // the edit gained or lost the focus
    bool active = false;        // with focus_change: it gained it
  } edit;
  int32_t item = 0;        // toolbar button id, list index... (control specific)
  void* data = nullptr;    // control specific
};

struct EVENT {
  EVENT_TYPE type = E_CREATE;
  struct V {
    struct {
      PNT where;  // window (client) coordinates
      bool shift = false;
      bool control = false;
      bool alt = false;
      bool dbl = false;
      int16_t button = 0;  // 0 left, 1 right, 2 middle
    } mouse;
    struct {
      int32_t ch = 0;  // key code: character (< 256) or a K_* code
      bool shift = false;
      bool control = false;
      bool alt = false;
      bool virtual_key = false;  // ch is a K_* code
    } chr;
    bool active = false;  // E_FOCUS: the window gained the focus
    struct {
      int32_t tag = 0;  // menu item id
      bool shift = false;
      bool control = false;
    } cmd;
    struct {
      int32_t height = 0;  // new client size
      int32_t width = 0;
    } size;
    struct {
      RCT rct;  // area to repaint, client coordinates
    } update;
    struct {
      SCROLL_CONTROL what = SC_NONE;
      int32_t pos = 0;
    } scroll;
    struct {
      int32_t id = 0;
    } timer;
    struct {
      int32_t id = 0;
      void* ptr = nullptr;
    } user;
    struct {
      int32_t id = 0;  // control id
      CONTROL_INFO ci;
    } ctl;
    struct {
      XVT_FNTID font_id = nullptr;
    } font;
    struct {
      WINDOW obj = nullptr;
      int32_t tag = 0;
      int32_t tid = 0;
    } help;
    struct {
      bool query = false;  // true: the session asks whether we may quit
    } quit;
  } v;
};

// Event handlers return 0 (the value is kept for the caller of
// xvt_win_dispatch_event).
using EVENT_HANDLER = int32_t (*)(WINDOW win, EVENT* ev);

// Key codes of E_CHAR beyond the characters. 8 Backspace, 9 Tab, 13 Enter,
// 27 Escape and 127 Delete come as themselves.
inline constexpr int32_t K_BS = 8;
inline constexpr int32_t K_TAB = 9;
inline constexpr int32_t K_ENTER = 13;
inline constexpr int32_t K_ESC = 27;
inline constexpr int32_t K_DEL = 127;
inline constexpr int32_t K_UP = 301;
inline constexpr int32_t K_DOWN = 302;
inline constexpr int32_t K_RIGHT = 303;
inline constexpr int32_t K_LEFT = 304;
inline constexpr int32_t K_PREV = 305;   // page up
inline constexpr int32_t K_NEXT = 306;   // page down
inline constexpr int32_t K_LHOME = 307;  // line home
inline constexpr int32_t K_LEND = 308;   // line end
inline constexpr int32_t K_HOME = 309;   // control + home
inline constexpr int32_t K_END = 310;    // control + end
inline constexpr int32_t K_INS = 311;
inline constexpr int32_t K_WLEFT = 312;  // word left (control + left)
inline constexpr int32_t K_WRIGHT = 313;
inline constexpr int32_t K_BTAB = 314;  // back tab
inline constexpr int32_t K_HELP = 315;
inline constexpr int32_t K_CLEAR = 317;  // clears a field
inline constexpr int32_t K_COPY = 328;
inline constexpr int32_t K_CUT = 329;
inline constexpr int32_t K_PASTE = 330;
inline constexpr int32_t K_F1 = 331;  // F1 .. F24 are 331 .. 354
inline constexpr int32_t K_F2 = 332;
inline constexpr int32_t K_F3 = 333;
inline constexpr int32_t K_F4 = 334;
inline constexpr int32_t K_F5 = 335;
inline constexpr int32_t K_F6 = 336;
inline constexpr int32_t K_F7 = 337;
inline constexpr int32_t K_F8 = 338;
inline constexpr int32_t K_F9 = 339;
inline constexpr int32_t K_F10 = 340;
inline constexpr int32_t K_F11 = 341;
inline constexpr int32_t K_F12 = 342;

// ---------------------------------------------------------------------------
// Drawing tools

enum PAT_STYLE : int32_t {
  PAT_NONE = 0,
  PAT_HOLLOW = 1,  // draws nothing (a hollow brush or pen)
  PAT_SOLID = 2,
  PAT_HORZ = 3,
  PAT_VERT = 4,
  PAT_FDIAG = 5,
  PAT_BDIAG = 6,
  PAT_CROSS = 7,
  PAT_DIAGCROSS = 8,
  PAT_RUBBER = 9,  // dotted rubber-band pen
};

enum PEN_STYLE : int32_t { P_SOLID = 0, P_DOT = 1, P_DASH = 2 };

enum DRAW_MODE : int32_t {
  M_COPY = 0,
  M_OR = 1,
  M_XOR = 2,  // drawing the same figure twice restores the picture
  M_CLEAR = 3,
  M_NOT_COPY = 4,
  M_NOT_OR = 5,
  M_NOT_XOR = 6,
  M_NOT_CLEAR = 7,
};

struct CPEN {
  int16_t width = 0;  // 0 and 1 draw one pixel wide
  PAT_STYLE pat = PAT_SOLID;
  PEN_STYLE style = P_SOLID;
  COLOR color = COLOR_BLACK;
};

struct CBRUSH {
  PAT_STYLE pat = PAT_SOLID;
  COLOR color = COLOR_WHITE;
};

struct DRAW_CTOOLS {
  CPEN pen;
  CBRUSH brush;
  DRAW_MODE mode = M_COPY;
  COLOR fore_color = COLOR_BLACK;  // text colour
  COLOR back_color = COLOR_WHITE;  // text background when opaque_text
  bool opaque_text = false;
};

// Font style bits.
inline constexpr uint32_t XVT_FS_NONE = 0;
inline constexpr uint32_t XVT_FS_BOLD = 1;
inline constexpr uint32_t XVT_FS_ITALIC = 2;
inline constexpr uint32_t XVT_FS_UNDERLINE = 16;
inline constexpr uint32_t XVT_FS_OUTLINE = 32;
inline constexpr uint32_t XVT_FS_SHADOW = 64;
inline constexpr uint32_t XVT_FS_INVERSE = 128;
inline constexpr uint32_t XVT_FS_BLINK = 256;
inline constexpr uint32_t XVT_FS_STRIKEOUT = 512;

// ---------------------------------------------------------------------------
// Application

struct XVT_CONFIG {
  int32_t menu_bar_ID = 0;
  int32_t about_box_ID = 0;
  const char* base_appl_name = "";
  const char* appl_name = "";
  const char* taskwin_title = "";
};

// Creates the application and the task window, sends the task handler
// E_CREATE and runs the event loop until xvt_app_destroy. Returns the exit
// status (0). LC_NUMERIC is "C" from here on; SIGTERM, SIGHUP, SIGINT and
// SIGQUIT arrive as E_QUIT to the task window.
int xvt_app_create(int argc, char** argv, uint32_t flags, EVENT_HANDLER eh,
                   const XVT_CONFIG* config);
// Ends the event loop: destroys every window (each gets E_DESTROY) and lets
// xvt_app_create return.
void xvt_app_destroy();
// Runs the events that are waiting, then returns.
void xvt_app_process_pending_events();
// Runs only the waiting repaints (no input, no timers), so that work that
// waits for a device or the network keeps the windows drawn without letting
// anything else of the program run in between.
void xvt_app_process_paint_events();
// A copy of the application's default drawing tools: 1-pixel solid black
// pen, solid white brush, copy mode, black text.
DRAW_CTOOLS* xvt_app_get_default_ctools(DRAW_CTOOLS* ct);
// The task window (null before xvt_app_create).
WINDOW xvt_app_task_window();

// Milliseconds since the program started (steady clock); what the Parts read
// as the process clock.
int32_t xvt_process_clock();

// ---------------------------------------------------------------------------
// Windows

// Window creation flags.
inline constexpr uint32_t WSF_NONE = 0x0000;
inline constexpr uint32_t WSF_SIZE = 0x0001;  // sizeable
inline constexpr uint32_t WSF_CLOSE = 0x0002;
inline constexpr uint32_t WSF_HSCROLL = 0x0004;
inline constexpr uint32_t WSF_VSCROLL = 0x0008;
inline constexpr uint32_t WSF_INVISIBLE = 0x0010;
inline constexpr uint32_t WSF_DISABLED = 0x0020;
inline constexpr uint32_t WSF_FLOATING = 0x0040;
inline constexpr uint32_t WSF_ICONIZABLE = 0x0080;
inline constexpr uint32_t WSF_ICONIZED = 0x0100;
inline constexpr uint32_t WSF_MAXIMIZED = 0x0200;
inline constexpr uint32_t WSF_NO_MENUBAR = 0x0800;

// Window attributes (xvt_vobj_get_attr / set_attr).
inline constexpr int32_t ATTR_BACK_COLOR = 100;       // dialog background COLOR
inline constexpr int32_t ATTR_CTL_LINE_HEIGHT = 202;  // one line of a list button
inline constexpr int32_t ATTR_SCREEN_WINDOW = 300;
inline constexpr int32_t ATTR_TASK_WINDOW = 301;
inline constexpr int32_t ATTR_SCREEN_HRES = 402;   // pixels per inch of a window
inline constexpr int32_t ATTR_SCREEN_VRES = 403;
inline constexpr int32_t ATTR_PRINTER_HRES = 406;  // dots per inch of a print window
inline constexpr int32_t ATTR_PRINTER_VRES = 407;
inline constexpr int32_t ATTR_EVENT_HOOK = 710;  // XVT_EVENT_HOOK, see below
inline constexpr int32_t ATTR_SUPPRESS_MENU_ACCEL = 10008;  // accepted, no effect

// Called for every event of every window before its handler; a hook that
// returns false keeps the event from the handler. Set with
// xvt_vobj_set_attr(NULL_WIN, ATTR_EVENT_HOOK, (intptr_t)hook); read the
// previous one first and call it on.
using XVT_EVENT_HOOK = bool (*)(WINDOW win, EVENT* ev);

// Mouse cursors.
using CURSOR = int32_t;
inline constexpr CURSOR CURSOR_ARROW = 0;
inline constexpr CURSOR CURSOR_IBEAM = 1;
inline constexpr CURSOR CURSOR_CROSS = 2;
inline constexpr CURSOR CURSOR_PLUS = 3;
inline constexpr CURSOR CURSOR_WAIT = 4;
inline constexpr CURSOR CURSOR_HAND = 5;
inline constexpr CURSOR CURSOR_PLACE = 128;  // the program's placing cursor

// Creates a window of type W_DOC, W_PLAIN, W_DBL, W_NO_BORDER, W_MODAL or
// W_MODELESS. rct is the client rectangle in the parent's coordinates (null:
// the toolkit chooses); parent is the task window, the screen window or null
// (task window). E_CREATE reaches eh before the call returns; a W_MODAL
// window runs its own event loop and the call returns when it is destroyed.
// Returns null when no window could be made.
WINDOW xvt_win_create(WIN_TYPE type, const RCT* rct, const char* title, int32_t menu_rid,
                      WINDOW parent, uint32_t win_flags, EVENT_MASK mask, EVENT_HANDLER eh,
                      void* app_data);
void xvt_vobj_destroy(WINDOW win);
bool xvt_vobj_is_valid(WINDOW win);
WIN_TYPE xvt_vobj_get_type(WINDOW win);
WINDOW xvt_vobj_get_parent(WINDOW win);
void* xvt_vobj_get_data(WINDOW win);
void xvt_vobj_set_data(WINDOW win, void* data);
// Copies the title (or a control's text) into buf (size bytes with the NUL)
// and returns buf; null for no window.
char* xvt_vobj_get_title(WINDOW win, char* buf, int size);
void xvt_vobj_set_title(WINDOW win, const char* title);
// The outer width a document window needs for its title bar to show title
// whole.
int xvt_win_title_width(const char* title);
void xvt_vobj_set_visible(WINDOW win, bool visible);
bool xvt_vobj_is_visible(WINDOW win);
void xvt_vobj_set_enabled(WINDOW win, bool enabled);
bool xvt_vobj_is_enabled(WINDOW win);
void xvt_vobj_raise(WINDOW win);
// Client area: left = top = 0, right/bottom = width/height.
RCT* xvt_vobj_get_client_rect(WINDOW win, RCT* rct);
// Outer rectangle in the parent's coordinates.
RCT* xvt_vobj_get_outer_rect(WINDOW win, RCT* rct);
// Moves and sizes the window; rct is its outer rectangle in the parent.
void xvt_vobj_move(WINDOW win, const RCT* rct);
// Translates points from one window's client coordinates to another's; a
// null or screen window stands for screen coordinates.
void xvt_vobj_translate_points(WINDOW from, WINDOW to, PNT* pnts, int count);
intptr_t xvt_vobj_get_attr(WINDOW win, int32_t attr);
void xvt_vobj_set_attr(WINDOW win, int32_t attr, intptr_t value);

void xvt_scr_set_focus_vobj(WINDOW win);
WINDOW xvt_scr_get_focus_vobj();
void xvt_scr_beep();

void xvt_win_set_event_mask(WINDOW win, EVENT_MASK mask);
// Calls the window's handler with ev at once (through the event hook and the
// event mask) and returns its result. E_UPDATE repaints the window.
int32_t xvt_win_dispatch_event(WINDOW win, EVENT* ev);
// Queues ev for win; it is dispatched from the event loop.
void xvt_win_post_event(WINDOW win, const EVENT* ev);
void xvt_win_set_cursor(WINDOW win, CURSOR cursor);
// Mouse capture: the window gets every mouse event until released.
void xvt_win_trap_pointer(WINDOW win);
void xvt_win_release_pointer();

// A window's own scroll bars (type HSCROLL or VSCROLL), and scroll-bar
// controls (type HVSCROLL). Moving a bar sends E_HSCROLL / E_VSCROLL (a
// control sends E_CONTROL); setting the position sends nothing.
void xvt_sbar_set_range(WINDOW win, SCROLL_TYPE type, int32_t min, int32_t max);
void xvt_sbar_get_range(WINDOW win, SCROLL_TYPE type, int32_t* min, int32_t* max);
void xvt_sbar_set_pos(WINDOW win, SCROLL_TYPE type, int32_t pos);
int32_t xvt_sbar_get_pos(WINDOW win, SCROLL_TYPE type);
// Thumb size in range units (a page).
void xvt_sbar_set_proportion(WINDOW win, SCROLL_TYPE type, int32_t proportion);
int32_t xvt_sbar_get_proportion(WINDOW win, SCROLL_TYPE type);

// ---------------------------------------------------------------------------
// Drawing. A drawable is a window (inside its E_UPDATE: its back buffer;
// otherwise its overlay), a pixmap or a print window.

void xvt_dwin_set_draw_ctools(WINDOW win, const DRAW_CTOOLS* ct);
DRAW_CTOOLS* xvt_dwin_get_draw_ctools(WINDOW win, DRAW_CTOOLS* ct);
void xvt_dwin_set_cpen(WINDOW win, const CPEN* pen);
void xvt_dwin_set_cbrush(WINDOW win, const CBRUSH* brush);
void xvt_dwin_set_fore_color(WINDOW win, COLOR color);
void xvt_dwin_set_back_color(WINDOW win, COLOR color);

void xvt_dwin_draw_set_pos(WINDOW win, PNT p);
PNT xvt_dwin_get_pos(WINDOW win);
// A line from the pen position to p with the pen; p becomes the position.
void xvt_dwin_draw_line(WINDOW win, PNT p);
// Open line through the points with the pen.
void xvt_dwin_draw_polyline(WINDOW win, const PNT* pnts, int count);
// Closed polygon: filled with the brush, outlined with the pen.
void xvt_dwin_draw_polygon(WINDOW win, const PNT* pnts, int count);
// Rectangles, ovals, arcs and pies: filled with the brush and outlined with
// the pen; right and bottom are exclusive (a rectangle covers right - left
// pixels).
void xvt_dwin_draw_rect(WINDOW win, const RCT* rct);
void xvt_dwin_draw_roundrect(WINDOW win, const RCT* rct, int oval_width, int oval_height);
void xvt_dwin_draw_oval(WINDOW win, const RCT* rct);
// Arc of the oval in rct, counter-clockwise from the ray towards start to the
// ray towards stop; the arc is drawn with the pen only.
void xvt_dwin_draw_arc(WINDOW win, const RCT* rct, PNT start, PNT stop);
void xvt_dwin_draw_pie(WINDOW win, const RCT* rct, PNT start, PNT stop);
// Text with its baseline at y, starting at x; len -1 draws the whole text.
void xvt_dwin_draw_text(WINDOW win, int x, int y, const char* s, int len);
// Fills the whole drawable with color.
void xvt_dwin_clear(WINDOW win, COLOR color);
// Limits drawing to rct; null removes the limit.
void xvt_dwin_set_clip(WINDOW win, const RCT* rct);
// Asks for an E_UPDATE of rct (null: the whole client area).
void xvt_dwin_invalidate_rect(WINDOW win, const RCT* rct);
// Runs the pending E_UPDATE of the window now.
void xvt_dwin_update(WINDOW win);
// Moves the pixels of rct (null: client area) by (dh, dv) and invalidates
// the uncovered strip.
void xvt_dwin_scroll_rect(WINDOW win, const RCT* rct, int dh, int dv);
// Copies the source rectangle of the pixmap into the dest rectangle of win,
// scaling when the sizes differ.
void xvt_dwin_draw_pmap(WINDOW win, PIXMAP pmap, const RCT* dest, const RCT* source);
void xvt_dwin_draw_image(WINDOW win, XVT_IMAGE image, const RCT* dest, const RCT* source);

// Fonts of a drawable (default: "helvetica", 10 points, plain).
void xvt_dwin_set_font(WINDOW win, XVT_FNTID font);
// The drawable's own font object (not to be destroyed; copy it to keep it).
XVT_FNTID xvt_dwin_get_font(WINDOW win);
void xvt_dwin_set_font_family(WINDOW win, const char* family);
void xvt_dwin_set_font_size(WINDOW win, int32_t size);
void xvt_dwin_set_font_style(WINDOW win, uint32_t style);
int xvt_dwin_get_text_width(WINDOW win, const char* s, int len);
void xvt_dwin_get_font_metrics(WINDOW win, int* leading, int* ascent, int* descent);

// Font objects. Families: "helvetica", "times", "fixed", "system" and the
// usual Windows face names map to installed fonts.
XVT_FNTID xvt_font_create();
void xvt_font_destroy(XVT_FNTID font);
void xvt_font_copy(XVT_FNTID dest, XVT_FNTID src);
bool xvt_font_is_valid(XVT_FNTID font);
void xvt_font_set_family(XVT_FNTID font, const char* family);
bool xvt_font_get_family(XVT_FNTID font, char* buf, int size);
void xvt_font_set_size(XVT_FNTID font, int32_t size);
int32_t xvt_font_get_size(XVT_FNTID font);
void xvt_font_set_style(XVT_FNTID font, uint32_t style);
uint32_t xvt_font_get_style(XVT_FNTID font);
void xvt_font_set_native_desc(XVT_FNTID font, const char* desc);
bool xvt_font_get_native_desc(XVT_FNTID font, char* buf, int size);
// Binds the font to a drawable; the mapped family names the installed font.
void xvt_font_map(XVT_FNTID font, WINDOW win);
bool xvt_font_is_mapped(XVT_FNTID font);
bool xvt_font_get_family_mapped(XVT_FNTID font, char* buf, int size);
int32_t xvt_font_get_size_mapped(XVT_FNTID font);

// ---------------------------------------------------------------------------
// Pixmaps and images

enum XVT_PIXMAP_TYPE : int32_t { XVT_PIXMAP_NONE = 0, XVT_PIXMAP_DEFAULT = 1 };

// An off-screen drawable of width x height pixels (white at first), for the
// window win (null: the screen). Null for a size below 1 or too large.
PIXMAP xvt_pmap_create(WINDOW win, XVT_PIXMAP_TYPE type, int32_t width, int32_t height,
                       void* reserved);
void xvt_pmap_destroy(PIXMAP pmap);

enum XVT_IMAGE_FORMAT : int32_t {
  XVT_IMAGE_NONE = 0,
  XVT_IMAGE_CL8 = 1,
  XVT_IMAGE_RGB = 2,  // pixels 0x00RRGGBB
  XVT_IMAGE_MONO = 3,
};

// A true-colour image of width x height pixels, black at first. Null for a
// size below 1 or too large.
XVT_IMAGE xvt_image_create(XVT_IMAGE_FORMAT format, int32_t width, int32_t height,
                           void* reserved);
void xvt_image_destroy(XVT_IMAGE image);
void xvt_image_get_dimensions(XVT_IMAGE image, int32_t* width, int32_t* height);
// 0x00RRGGBB; 0 outside the image.
COLOR xvt_image_get_pixel(XVT_IMAGE image, int32_t x, int32_t y);
void xvt_image_set_pixel(XVT_IMAGE image, int32_t x, int32_t y, COLOR color);
void xvt_image_fill_rect(XVT_IMAGE image, COLOR color, const RCT* rct);
// Copies (and scales) the pixmap's source rectangle into the image's dest.
void xvt_image_get_from_pmap(XVT_IMAGE image, PIXMAP pmap, const RCT* dest,
                             const RCT* source);
// Reads the bytes of a .bmp file, read by a caller that opens its files
// without following links; null when it cannot be read, with the reason in
// why (whySize bytes) when given: bytes that are no bitmap (a PNG, a JPEG)
// are "not a BMP file". A picture whose header asks for more than
// XVT_IMAGE_READ_MAX_BYTES decoded (width x height x 4) is refused before any
// of it is decoded, so that a small file cannot take a large memory; no
// picture within that needs a file larger than XVT_IMAGE_READ_FILE_MAX.
inline constexpr int64_t XVT_IMAGE_READ_MAX_BYTES = int64_t{64} * 1024 * 1024;
inline constexpr int64_t XVT_IMAGE_READ_FILE_MAX = XVT_IMAGE_READ_MAX_BYTES + (int64_t{1} << 20);
XVT_IMAGE xvt_image_read_bmp_data(const void* data, size_t size, char* why = nullptr, size_t whySize = 0);

// ---------------------------------------------------------------------------
// Message boxes. The text is shown literally. The format follows printf; a
// text from outside (a file name, user data) must go through "%s".

void xvt_dm_post_error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void xvt_dm_post_message(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void xvt_dm_post_note(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void xvt_dm_post_warning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// A burst of boxes: between xvt_dm_burst_begin and the matching
// xvt_dm_burst_end, error, message, note and warning boxes are held instead
// of shown; the end shows each distinct one once, in the order first posted,
// or drops those held since its begin when show is false. Bursts nest: the
// outermost end shows what is left. Outside a burst, a box is not opened
// while its twin is still open (a timer posting the same error again).
void xvt_dm_burst_begin();
void xvt_dm_burst_end(bool show);
// Shows the message, then ends the program with exit status 1.
[[noreturn]] void xvt_dm_post_fatal_exit(const char* fmt, ...)
    __attribute__((format(printf, 1, 2)));

// Answers of xvt_dm_post_ask: the first button (the default), the second,
// the third; RESP_NONE when the box could not be shown.
enum ASK_RESPONSE : int32_t { RESP_DEFAULT = 0, RESP_2 = 1, RESP_3 = 2, RESP_NONE = 127 };
// Up to three buttons: btn2 and btn3 may be null.
ASK_RESPONSE xvt_dm_post_ask(const char* btn1, const char* btn2, const char* btn3,
                             const char* fmt, ...) __attribute__((format(printf, 4, 5)));

// ---------------------------------------------------------------------------
// Timers: E_TIMER with the id reaches the window every interval
// milliseconds (1 ms timers are precise). 0 means no timer.

int32_t xvt_timer_create(WINDOW win, int32_t interval_ms);
void xvt_timer_destroy(int32_t id);

// ---------------------------------------------------------------------------
// String lists: texts with a data value each, in insertion or sorted order.

SLIST xvt_slist_create();
void xvt_slist_destroy(SLIST list);
bool xvt_slist_is_valid(SLIST list);
int xvt_slist_count(SLIST list);
SLIST_ELT xvt_slist_get_first(SLIST list);
SLIST_ELT xvt_slist_get_next(SLIST list, SLIST_ELT elt);
// The element's text (owned by the list); data (may be null) gets its value.
char* xvt_slist_get(SLIST list, SLIST_ELT elt, intptr_t* data);
// The element's data in place (writable).
intptr_t* xvt_slist_get_data(SLIST_ELT elt);
// Inserts after elt (null: at the front).
bool xvt_slist_add_at_elt(SLIST list, SLIST_ELT elt, const char* text, intptr_t data);
// Inserts at position pos (-1 or past the end: at the end).
bool xvt_slist_add_at_pos(SLIST list, int pos, const char* text, intptr_t data);
// Inserts in ascending order (after equal texts). With unique, an equal text
// already present keeps the list unchanged and gives false.
bool xvt_slist_add_sorted(SLIST list, const char* text, intptr_t data, bool unique,
                          bool case_sensitive);
bool xvt_slist_rem(SLIST list, SLIST_ELT elt);
SLIST_ELT xvt_slist_find_str(SLIST list, const char* text);

// ---------------------------------------------------------------------------
// Clipboard (text)

enum CB_FORMAT : int32_t { CB_TEXT = 0, CB_PICT = 1, CB_APPL = 2 };

bool xvt_cb_open(bool writing);
bool xvt_cb_close();
// A buffer of size bytes to fill and hand to xvt_cb_put_data.
char* xvt_cb_alloc(size_t size);
bool xvt_cb_put_data(CB_FORMAT format, const char* name, size_t size, char* data);
bool xvt_cb_has_format(CB_FORMAT format, const char* name);
// The clipboard's text (NUL terminated, owned by the clipboard until
// xvt_cb_free_data or xvt_cb_close); size gets its length.
char* xvt_cb_get_data(CB_FORMAT format, const char* name, size_t* size);
void xvt_cb_free_data();

// ---------------------------------------------------------------------------
// Memory (the C heap; blocks from these go back through xvt_mem_free)

void* xvt_mem_alloc(size_t size);
void* xvt_mem_zalloc(size_t size);
void* xvt_mem_realloc(void* block, size_t size);
void xvt_mem_free(void* block);
// Gives the heap's free memory back to the system once the windows destroyed
// so far are gone (their widgets go from the event loop).
void xvt_mem_release_unused();

// ---------------------------------------------------------------------------
// File system. A DIRECTORY holds a folder path; FILE_SPEC a folder and name.

// The process's current folder.
bool xvt_fsys_get_dir(DIRECTORY* dir);
// Makes dir the process's current folder; false when it cannot be entered.
bool xvt_fsys_set_dir(const DIRECTORY* dir);
// Text to folder: false when the text does not name an existing folder.
bool xvt_fsys_convert_str_to_dir(const char* path, DIRECTORY* dir);
// Folder to text (at most size bytes with the NUL).
bool xvt_fsys_convert_dir_to_str(const DIRECTORY* dir, char* buf, int size);
// Names in the current folder whose extension is type (null or "" or "*":
// any) and that match pattern ("*" and "?" wild, case ignored), sorted;
// folders too when dirs is set. Null when the folder cannot be read.
SLIST xvt_fsys_list_files(const char* type, const char* pattern, bool dirs);

// ---------------------------------------------------------------------------
// Rectangles

bool xvt_rect_has_point(const RCT* rct, PNT p);  // right and bottom exclusive
// dest = the overlap of a and b (dest may be null); false when they do not
// overlap.
bool xvt_rect_intersect(RCT* dest, const RCT* a, const RCT* b);
void xvt_rect_offset(RCT* rct, int32_t dh, int32_t dv);
bool xvt_rect_is_empty(const RCT* rct);

// Controls, resource windows and dialogs, menus, pickers, text edit, print.
#include "toolkit/xvt_res.h"
