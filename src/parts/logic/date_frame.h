// The body, terminals, labels and base-year dialog that the three date
// converters share; each is a row of it.
#pragma once

#include "core/part.h"
#include "toolkit/xvt.h"

struct DateFrameRow {
  int type;
  int version;
  const char* settingsKey;  // the base year a new part takes
  int dialogId;
  int terminals;
  int inputs;
  // Terminals of the left and right columns, top to bottom, with the text
  // drawn beside each; the "Julian Day" terminal has the base year below.
  int left[3];
  const char* leftText[3];
  int leftCount;
  int right[3];
  const char* rightText[3];
  int rightCount;
  bool textArray;  // body colour from the output array, else the date colour
};

void DateFrameAddPart(const DateFrameRow& row, WINDOW win, const char* name, bool place);
void DateFrameLayout(const DateFrameRow& row, WINDOW win, int i);
void DateFrameDraw(const DateFrameRow& row, WINDOW win, int i, const RCT* clip);
void DateFrameOutline(const DateFrameRow& row, WINDOW win, int i);
int DateFrameHitTest(WINDOW win, int i, PNT pt);
int DateFrameDialog(const DateFrameRow& row, WINDOW win, int i);
// The part's Julian day: the input plus the epoch for base year 2000 AD.
double DateFrameJulianDay(const Part& p, double input);
