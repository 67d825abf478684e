// Part descriptions for the status line: the index, display name and the
// values that matter for each type, or why a part shows nothing (not in use,
// output shorted). Types with a class record describe themselves; a few
// families with plots or images describe the item under the pointer through
// hooks they fill; every other type is described by the table here. With the
// Control key held the line becomes a wiring dump of the part.
#pragma once

#include "toolkit/xvt_types.h"

void DescribePart(WINDOW win, PNT point, int i);
void DebugDescribePart(WINDOW win, PNT point, int i);
// Builds the description into line without showing it; false when the part
// shows nothing (the status line keeps its text).
bool BuildPartDescription(WINDOW win, PNT point, int i, char* line, int size);

// Describe functions and names of other families, filled by them.
using FamilyDescribeFn = void (*)(WINDOW win, int i, PNT point, char* line, int size);
using FamilyDescribeNoPointFn = void (*)(WINDOW win, int i, char* line, int size);
struct DescribeHooks {
  // By type id: the families that describe the item under the pointer.
  FamilyDescribeFn pointDescribe[347] = {};
  // Roads and car icons.
  FamilyDescribeNoPointFn roadDescribe = nullptr;
  FamilyDescribeNoPointFn digitalCarIconDescribe = nullptr;
  FamilyDescribeNoPointFn analogCarIconDescribe = nullptr;
  const char* (*dateTimeModeName)(int choice) = nullptr;
  // State of transmitter channel c: 1 value (in *value), 2 no carrier, 3 unused.
  int (*transmitterChannelState)(int c, double* value) = nullptr;
  // Element k of parameter p of the array in a part's first array slot.
  bool (*arrayElement)(double arrayId, int parameter, int k, double* value) = nullptr;
};
DescribeHooks& DescribeHooksGet();
