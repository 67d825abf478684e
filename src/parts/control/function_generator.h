// The Function Generator: its output is its input looked up in a function
// table (point_table.h) named by the part's name text; an array input is
// looked up cell by cell. The table editor and file deletion used by its
// dialog live here too.
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int FUNCGEN_TYPE = 72;
inline constexpr int FUNCGEN_DIALOG = 3284;
inline constexpr int POINT_TABLE_EDITOR = 4958;

void RegisterFunctionGeneratorPart();

void FunctionGeneratorAdd(WINDOW win, const char* fileName);
void FunctionGeneratorLayout(WINDOW win, int i);
void FunctionGeneratorDraw(WINDOW win, int i, const RCT* clip);
void FunctionGeneratorOutline(WINDOW win, int i);
int FunctionGeneratorHitTest(WINDOW win, int i, PNT p);
int FunctionGeneratorDialog(WINDOW win, int i);
void FunctionGeneratorPropagate(WINDOW win, Part* parts, int count, int i);
void FunctionGeneratorDescribe(WINDOW win, int i, PNT p, char* text, int size);

// The table editor: name is a file name (existing) or receives the new
// file's name; true when it ended with OK.
bool EditPointTable(char* name, int size, bool existing);
// Asks, then removes the table file; true when it was removed.
bool DeletePointTableFile(const char* name);
