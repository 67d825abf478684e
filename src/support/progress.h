// A progress window for long operations, shown only once an operation has
// run for more than two seconds.
#pragma once

#include "toolkit/xvt.h"

inline constexpr int PROGRESS_RESOURCE = 689;

struct Progress {
  char title[85];
  int total;
  int current;
  int step;
  RCT bar;
  RCT frame;
  int deadline;
  WINDOW window;
};

Progress* ProgressOpen(const char* title, int total);
void ProgressStep(Progress* p, int count);
void ProgressClose(Progress* p);

// Percent done and the filled width of a bar frame of the given width; both
// 0 while total is not above 0.
int ProgressPercent(int current, int total);
int ProgressFilledWidth(int percent, int frameWidth);
