// Limit, In Range and Is Prime: one input on the left of a right-pointing
// triangle, one output at its apex, and a scalar element function applied
// to a single value or, cell by cell, to an array. The Limit holds its input
// between two limits, the In Range tells whether it lies between them, the
// Is Prime whether it is a prime number.
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int LIMITER_TYPE = 32;
inline constexpr int INRANGE_TYPE = 229;
inline constexpr int ISPRIME_TYPE = 131;

// Element functions: values = {input, output}; context = {low, high}.
int LimiterClampElement(void* context, double* values);
int InRangeTestElement(void* context, double* values);
int IsPrimeTestElement(void* context, double* values);

// What the three types share; each type's module holds one of these.
struct LimitKind {
  int type;
  const char* nameText;
  const char* lowKey;
  const char* highKey;
  int (*element)(void* context, double* values);
  char code;              // element type of an array result, 0: the input's
  int dialogResource;     // 0: the buttons-only dialog of the Is Prime
  void (*mark)(WINDOW win, int x, int y);  // drawn on the body
  bool showsLimits;
};

void LimitCreate(const LimitKind& k, WINDOW win);
void LimitLayout(WINDOW win, int i);
void LimitDraw(const LimitKind& k, WINDOW win, int i, const RCT* clip);
void LimitOutline(WINDOW win, int i);
int LimitHitTest(WINDOW win, int i, PNT p);
int LimitDialog(const LimitKind& k, WINDOW win, int i);
void LimitPropagate(const LimitKind& k, WINDOW win, Part* parts, int count, int i);
// A limit as drawn on the body: "%.2f" without trailing zeros and point
// within -100..100, else "**".
void LimitText(double v, char* out, int size);

void LimiterCreate(WINDOW win);
void LimiterDraw(WINDOW win, int i, const RCT* clip);
int LimiterDialog(WINDOW win, int i);
void LimiterPropagate(WINDOW win, Part* parts, int count, int i);
void InRangeCreate(WINDOW win);
void InRangeDraw(WINDOW win, int i, const RCT* clip);
int InRangeDialog(WINDOW win, int i);
void InRangePropagate(WINDOW win, Part* parts, int count, int i);
void IsPrimeCreate(WINDOW win);
void IsPrimeDraw(WINDOW win, int i, const RCT* clip);
int IsPrimeDialog(WINDOW win, int i);
void IsPrimePropagate(WINDOW win, Part* parts, int count, int i);

void RegisterLimitParts();
