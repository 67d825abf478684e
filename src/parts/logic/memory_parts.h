// The Memory Stack (up to 31 values pushed and popped on strobe edges, LIFO
// or FIFO) and the Read Only Memory (a byte string read out byte by byte).
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int MEMORYSTACK_TYPE = 15;
inline constexpr int READONLYMEMORY_TYPE = 16;
inline constexpr int MEMORYSTACK_DIALOG = 1353;
inline constexpr int READONLYMEMORY_DIALOG = 1253;
inline constexpr int MEMORYSTACK_CAPACITY = 31;

void RegisterMemoryParts();

void MemoryStackCreate(WINDOW win);
int MemoryStackDialog(WINDOW win, int i);
void MemoryStackLayout(WINDOW win, int i);
void MemoryStackDraw(WINDOW win, int i, const RCT* clip);
void MemoryStackOutline(WINDOW win, int i);
int MemoryStackHitTest(WINDOW win, int i, PNT p);
void MemoryStackPropagate(WINDOW win, Part* parts, int count, int i);
// Values held (kept in the last inner-pin entry, which this type has free).
int MemoryStackCount(const Part& p);

int ReadOnlyMemoryDialog(WINDOW win, int i);
void ReadOnlyMemoryLayout(WINDOW win, int i);
void ReadOnlyMemoryDraw(WINDOW win, int i, const RCT* clip);
void ReadOnlyMemoryOutline(WINDOW win, int i);
int ReadOnlyMemoryHitTest(WINDOW win, int i, PNT p);
void ReadOnlyMemoryPropagate(WINDOW win, Part* parts, int count, int i);
