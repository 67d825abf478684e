// The parts that show texts: the Text Display (the text an array carries,
// wrapped into a frame), the Digital Message Display (one of two messages
// chosen by a logic level) and the Analog Message Display (a row of a
// message table chosen by a value), with the message table files (".msg"),
// their process-wide cache and the table editor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/part.h"
#include "toolkit/xvt_types.h"

inline constexpr int MESSAGE_TYPE = 51;
inline constexpr int MESSAGE2_TYPE = 124;
inline constexpr int TEXTDISPLAY_TYPE = 163;

inline constexpr int TEXTDISPLAY_SETTINGS_RESOURCE = 8118;
inline constexpr int MESSAGE_SETTINGS_RESOURCE = 8116;
inline constexpr int MESSAGE2_SETTINGS_RESOURCE = 8117;
inline constexpr int MESSAGE_TABLE_EDITOR_RESOURCE = 8119;

// The text block of the message displays (per-type integers, not saved):
// width, height and line count.
inline constexpr int MESSAGE_BLOCK_W = 0, MESSAGE_BLOCK_H = 1, MESSAGE_BLOCK_L = 2;
// Their body and bounds from the text block, and their input terminal left
// of the body.
void MessageDisplayRects(WINDOW win, Part& p);
void MessageDisplayPin(WINDOW win, Part& p);

// Registers the three rows (called by the display family).
void RegisterMessageParts();

// ---- Text Display ----------------------------------------------------------
void TextDisplayCreate(WINDOW win, int variant);
void TextDisplayCreateDefault(WINDOW win);
void TextDisplayLayout(WINDOW win, int i);
void TextDisplayDraw(WINDOW win, int i, const RCT* clip);
void TextDisplayOutline(WINDOW win, int i);
int TextDisplayHitTest(WINDOW win, int i, PNT p);
void TextDisplayPropagate(WINDOW win, Part* parts, int count, int i);
int TextDisplayDialog(WINDOW win, int i);
// Draws text wrapped into lines of width W (at most L of them) centred on
// (cx, cy) in the given size; returns the number of lines drawn.
int TextDisplayDrawLines(WINDOW win, int cx, int cy, const char* text, int W, int L, int size);

// ---- Digital Message Display -----------------------------------------------
void DigitalMessageDisplayCreateNamed(WINDOW win, const char* trueText, const char* falseText);
void DigitalMessageDisplayMeasure(WINDOW win, int i);
void DigitalMessageDisplayLayout(WINDOW win, int i);
void DigitalMessageDisplayDraw(WINDOW win, int i, const RCT* clip);
void DigitalMessageDisplayOutline(WINDOW win, int i);
int DigitalMessageDisplayHitTest(WINDOW win, int i, PNT p);
void DigitalMessageDisplayPropagate(WINDOW win, Part* parts, int count, int i);
void DigitalMessageDisplayTick(WINDOW win, struct Workspace* ws, Part* parts, int count, int i, double dt);
int DigitalMessageDisplayDialog(WINDOW win, int i);
// Whether the message of the part's present level flashes.
bool DigitalMessageDisplayFlashes(const Part& p, bool high);

// ---- Message tables --------------------------------------------------------
inline constexpr int MESSAGE_ROWS = 50;
inline constexpr int MESSAGE_TEXT = 100;      // 99 characters and the end
inline constexpr int MESSAGE_COMMENT = 512;   // 511 characters and the end
inline constexpr int MESSAGE_NAME = 256;

struct MessageTable {
  int count = 0;
  double low[MESSAGE_ROWS];
  double high[MESSAGE_ROWS];
  int32_t textColor[MESSAGE_ROWS];
  int32_t backColor[MESSAGE_ROWS];
  char text[MESSAGE_ROWS][MESSAGE_TEXT];
  char comment[MESSAGE_COMMENT];
  char name[MESSAGE_NAME];
};

// An empty table: every row the default row (0, 0, black on white, no text).
void MessageTableClear(MessageTable* t);
// The table in its file form (LF line ends). Empty texts become one blank,
// in the table too.
std::string MessageTableFormat(MessageTable* t);
// Reads a table from the bytes of a file. A damaged file is refused whole:
// false, *why says what is wrong, and t is left cleared.
bool MessageTableParse(const std::string& bytes, MessageTable* t, std::string* why);
// Reads the named table from the local Tables folder, else the remote one.
bool MessageTableRead(const char* name, MessageTable* t, std::string* why = nullptr);
// Writes a table: with ask, under a name the user gives (in the Tables
// folder); else under its own name in the local Tables folder. Failures are
// reported to the user.
bool MessageTableWrite(MessageTable* t, bool ask);

// The cache of the tables in the Tables folders.
struct MessageTableEntry {
  std::string name;
  int folder = 0;
  std::unique_ptr<MessageTable> table;  // loaded on first use
};
void MessageTableScan(bool rescan);
MessageTable* MessageTableFind(const char* name);
int MessageTableIndex(const char* name);
MessageTableEntry* MessageTableEntryAt(int index);
int MessageTableCount();
// Removes the file of entry index from the folder it was listed in.
bool MessageTableRemoveFile(int index);
// Frees the cache (tests start afresh with it).
void MessageTableForget();
// The last table name confirmed in the settings dialog.
const char* MessageTableLastName();
void MessageTableSetLastName(const char* name);

// ---- Analog Message Display ------------------------------------------------
void AnalogMessageDisplayCreateNamed(WINDOW win, const char* tableName);
void AnalogMessageDisplayMeasure(WINDOW win, int i);
void AnalogMessageDisplayLayout(WINDOW win, int i);
void AnalogMessageDisplayDraw(WINDOW win, int i, const RCT* clip);
void AnalogMessageDisplayOutline(WINDOW win, int i);
int AnalogMessageDisplayHitTest(WINDOW win, int i, PNT p);
void AnalogMessageDisplayPropagate(WINDOW win, Part* parts, int count, int i);
int AnalogMessageDisplayDialog(WINDOW win, int i);

// ---- Message Table Editor --------------------------------------------------
// Edits the table named in name (edit set) or a new one; true after "Save".
// A new table's saved name is copied into name.
bool MessageTableEditor(char* name, int size, bool edit);
// The row commands of the editor, on a table and its current row.
void MessageTableDeleteRow(MessageTable* t, int* row);
bool MessageTableInsertRow(MessageTable* t, int* row);
