// Sum and Product: at each rising edge of the strobe input they capture the
// value input and add it to (multiply it into) their total; a reset input at
// or above 5.0 restarts the total at the start input's value.
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int SUM_TYPE = 113;
inline constexpr int PRODUCT_TYPE = 114;

struct AccumulatorKind {
  int type;
  const char* nameText;
  const char* displayName;
  int dialogResource;
  double (*step)(double total, double value);  // the capture
  const PNT* sign;                              // polyline offsets (dy, dx)
  int signPoints;
};

void AccumulatorCreate(const AccumulatorKind& k, WINDOW win);
void AccumulatorLayout(WINDOW win, int i);
void AccumulatorDraw(const AccumulatorKind& k, WINDOW win, int i, const RCT* clip);
void AccumulatorOutline(WINDOW win, int i);
int AccumulatorHitTest(WINDOW win, int i, PNT p);
int AccumulatorDialog(const AccumulatorKind& k, WINDOW win, int i);
void AccumulatorPropagate(const AccumulatorKind& k, WINDOW win, Part* parts, int count, int i);
void AccumulatorDescribe(const AccumulatorKind& k, WINDOW win, int i, char* text, int size);
void AccumulatorResetAll(const AccumulatorKind& k, WINDOW win, Part* parts, int count);

const PartClass* SumClassInit();
void SumCreate(WINDOW win, int variant);
void SumDraw(WINDOW win, int i, const RCT* clip);
int SumDialog(WINDOW win, int i);
void SumPropagate(WINDOW win, Part* parts, int count, int i);
void SumDescribe(WINDOW win, int i, int zero, PNT p, char* text, int size);
void SumResetInit(Part* parts, int i);
void SumResetAll(WINDOW win, Part* parts, int count);

const PartClass* ProductClassInit();
void ProductCreate(WINDOW win, int variant);
void ProductDraw(WINDOW win, int i, const RCT* clip);
int ProductDialog(WINDOW win, int i);
void ProductPropagate(WINDOW win, Part* parts, int count, int i);
void ProductDescribe(WINDOW win, int i, int zero, PNT p, char* text, int size);
void ProductResetInit(Part* parts, int i);
void ProductResetAll(WINDOW win, Part* parts, int count);
