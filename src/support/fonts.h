// Fonts from description texts and back: the portable form (family, size
// and style words separated by commas) or the toolkit's native descriptor,
// including a Windows-style "WIN:" face specification.
#pragma once

#include <string>

#include "toolkit/xvt.h"

struct FontHandle {
  std::string desc;     // descriptor text of the font, empty when none
  int kind = 0;         // 0 empty, 3 holds a toolkit font owned by this handle
  XVT_FNTID font = nullptr;
};

struct FontInfo {
  char family[256];
  char nativeDesc[256];
  char mappedFamily[256];
  bool bold;
  bool italic;
  bool underline;
  bool strikeout;
  int size;
};

// A Windows logical font, as a "WIN:" specification converts to.
struct LogicalFont {
  int height;
  int weight;
  int italic;
  int underline;
  int strikeout;
  int charSet;
  int outPrecision;
  int clipPrecision;
  int quality;
  int pitchAndFamily;
  char faceName[32];
};

int FontFromText(WINDOW win, const char* text, FontHandle* fh);
void FontHandleFree(FontHandle* fh);
const char* FontText(WINDOW win, XVT_FNTID font);
char* FontToPortableText(WINDOW win, XVT_FNTID font, char* buf, int size);
const char* FontTextFromFontEvent(WINDOW win, const EVENT* ev);
void FontCharWidths(WINDOW win, int* average, int* widest);
void CursorScreenPosition(PNT* p);
// Records the pointer's last known screen position (the hint tracking does).
void CursorSetScreenPosition(PNT p);

void FontScaleHeight(WINDOW win, FontHandle* fh, double factor);
int FontHandleSize(WINDOW win, FontHandle* fh);
int FontHandleInfo(WINDOW win, FontHandle* fh, FontInfo* info);

// "WIN:" specification (without the prefix) to a logical font, with the
// window's vertical pixels per inch; false when a field is missing.
bool WinSpecToLogicalFont(const char* spec, int pixelsPerInch, LogicalFont* lf);
// The native descriptor of a logical font.
void LogicalFontDescriptor(const LogicalFont& lf, char* out, int size);
