// Measuring and drawing text: tab stops, word wrapping inside a rectangle,
// aligned and small-capital text, three-part header lines and a few
// rectangle helpers.
#pragma once

#include "toolkit/xvt.h"

int TabbedTextWidth(WINDOW win, int x, int y, const char* text, int n, const int* stops);
int TabbedTextDraw(WINDOW win, int x, int y, const char* text, int n, const int* stops);

// Nonzero when text remained that did not fit. The measure form sets
// rect->bottom and rect->right to what the text needs.
int WrapText(WINDOW win, RCT* rect, const char* text, int len, const int* stops, bool draw);
int WrapTextMeasure(WINDOW win, RCT* rect, const char* text, int len, const int* stops);
int WrapTextDraw(WINDOW win, RCT* rect, const char* text, int len, const int* stops);

void CenterRectIn(const RCT* outer, RCT* inner);
int PointQuadrant(PNT p, const RCT* r);
void DrawTextAligned(WINDOW win, int x, int y, const char* text, int len, int align,
                     int vertical, int mode, RCT* bounds);

struct HeaderInfo {
  long page;
  const char* file;
  const char* sheet;
  const char* user;
  const char* extra;
};
int ExpandHeaderTokens(const char* src, char* out, int size, const HeaderInfo* info);

void StyledTextDraw(WINDOW win, int x, int y, const char* text, int len, int style);
int StyledTextWidth(WINDOW win, const char* text, int len, int style);
