// Plain types of the window-toolkit layer: handles, rectangles, points,
// colours, events and drawing tools. Light on purpose: the core records and
// every subsystem include it; Qt never appears here.
#pragma once

#include <cstdint>

// Opaque handles. A WINDOW names a drawable: a window, a control, a dialog,
// a pixmap or a print window.
struct XvtWindow;
struct XvtImage;
struct XvtSlist;
struct XvtSlistElt;
struct XvtMenu;
struct XvtFont;
struct XvtTextEdit;
struct XvtPrintRecord;
struct XvtClipboard;

using WINDOW = XvtWindow*;
using PIXMAP = XvtWindow*;       // pixmaps are drawables like windows
using XVT_IMAGE = XvtImage*;
using SLIST = XvtSlist*;
using SLIST_ELT = XvtSlistElt*;
using XVT_FNTID = XvtFont*;
using TXEDIT = XvtTextEdit*;
using PRINT_RCD = XvtPrintRecord;

inline constexpr WINDOW NULL_WIN = nullptr;
inline constexpr WINDOW TASK_WIN_PLACEHOLDER = nullptr;

// Window coordinates: h to the right, v downward. 32-bit so that a canvas
// larger than 32,767 pixels never wraps.
struct PNT {
  int32_t v = 0;
  int32_t h = 0;
};

struct RCT {
  int32_t top = 0;
  int32_t left = 0;
  int32_t bottom = 0;
  int32_t right = 0;
};

// 32-bit colour: high byte names a standard colour, low three bytes are RGB.
using COLOR = uint32_t;
inline constexpr COLOR COLOR_BLACK = 0x07000000u;
inline constexpr COLOR COLOR_RED = 0x01FF0000u;
inline constexpr COLOR COLOR_GREEN = 0x0200FF00u;
inline constexpr COLOR COLOR_BLUE = 0x030000FFu;
inline constexpr COLOR COLOR_CYAN = 0x0400FFFFu;
inline constexpr COLOR COLOR_MAGENTA = 0x05FF00FFu;
inline constexpr COLOR COLOR_YELLOW = 0x06FFFF00u;
inline constexpr COLOR COLOR_DKGRAY = 0x08404040u;
inline constexpr COLOR COLOR_GRAY = 0x09808080u;
inline constexpr COLOR COLOR_LTGRAY = 0x0AC0C0C0u;
inline constexpr COLOR COLOR_WHITE = 0x0BFFFFFFu;

inline constexpr COLOR XvtMakeColor(int r, int g, int b) {
  return (static_cast<COLOR>(r & 0xFF) << 16) | (static_cast<COLOR>(g & 0xFF) << 8) |
         static_cast<COLOR>(b & 0xFF);
}
inline constexpr int XvtColorRed(COLOR c) { return static_cast<int>((c >> 16) & 0xFF); }
inline constexpr int XvtColorGreen(COLOR c) { return static_cast<int>((c >> 8) & 0xFF); }
inline constexpr int XvtColorBlue(COLOR c) { return static_cast<int>(c & 0xFF); }

// Directory and file specification records.
struct DIRECTORY {
  char path[1024] = {};
};

struct FILE_SPEC {
  DIRECTORY dir;
  char type[6] = {};
  char name[257] = {};
  char creator[6] = {};
};
