// The Advanced Logic part: a digital part whose behaviour is a table of the
// Tables folder (logic_table.h). Each column is a terminal; the first row
// whose conditions hold assigns the outputs.
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "parts/logic/logic_table.h"
#include "toolkit/xvt.h"

inline constexpr int LOGICTABLE_TYPE = 48;
inline constexpr int ADVANCED_LOGIC_DIALOG = 4653;
inline constexpr int LOGIC_TABLE_EDITOR = 4458;
inline constexpr int LOGIC_TABLE_VIEWER = 4459;

void RegisterAdvancedLogicPart();

void AdvancedLogicCreate(WINDOW win, const char* tableName, int size);
int AdvancedLogicDialog(WINDOW win, int i);
void SetLogicPinsFromTable(Part* parts, int i);
void AdvancedLogicLayout(WINDOW win, int i);
void AdvancedLogicDraw(WINDOW win, int i, const RCT* clip);
void AdvancedLogicOutline(WINDOW win, int i);
int AdvancedLogicHitTest(WINDOW win, int i, PNT p);
void AdvancedLogicPropagate(WINDOW win, Part* parts, int count, int i);
// One evaluation of the part against its table; true when an output changed.
bool EvaluateLogicTable(Part* parts, int i, const LogicTable& table, bool first);
// The row matched at the last evaluation, -1 for none.
int AdvancedLogicMatchedRow(const Part& p);

// The modal table editor: name is the table's file name (existing) or
// receives the name it was saved under; true when closed with OK.
bool OpenLogicTableEditor(char* name, int size, bool existing);
// The viewer of the workspace's popup target part: its table with the row
// matched last and the live level of every pin.
void OpenLogicTableWindow(WINDOW win);
void RefreshLogicViewer(WINDOW viewer);
// The scrolling grid of a viewer (NULL_WIN for another window).
WINDOW LogicViewerGrid(WINDOW viewer);
void RegisterLogicTableViewer();
