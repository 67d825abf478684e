// Advanced Logic tables: the table record, the ".tbl" text format with its
// reader and writer, and the process-wide catalog of the tables in the
// Tables folders (local, then remote), each loaded on first use.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int LOGIC_PINS = 33;
inline constexpr int LOGIC_ROWS = 50;
inline constexpr int LOGIC_LABEL = 20;
inline constexpr int LOGIC_PIN_NAME = 10;
inline constexpr int LOGIC_ROW_NAME = 8;
inline constexpr int LOGIC_DESCRIPTION = 512;
inline constexpr int LOGIC_FILE_NAME = 256;
// A .tbl file larger than this is refused unread.
inline constexpr long LOGIC_TABLE_FILE_MAX = 1 << 18;

// Input codes: 0 don't care, 1 low, 2 high, 3 rising, 4 falling; output
// codes: 0 don't care, 1 low, 2 high, 3 internal, 4 inverted internal; -1 a
// character the reader did not know.
struct LogicTable {
  int32_t pinCount;
  int32_t rowCount;
  char iconLabel[LOGIC_LABEL];
  char pinNames[LOGIC_PINS][LOGIC_PIN_NAME];
  uint16_t startHigh[LOGIC_PINS];
  char rowNames[LOGIC_ROWS][LOGIC_ROW_NAME];
  int32_t inputCode[LOGIC_ROWS][LOGIC_PINS];
  int32_t outputCode[LOGIC_ROWS][LOGIC_PINS];
  int32_t reference[LOGIC_ROWS][LOGIC_PINS];
  char description[LOGIC_DESCRIPTION];
  char fileName[LOGIC_FILE_NAME];
};

// An all-zero table.
void ClearLogicTableRecord(LogicTable* t);

// Parses a file's text into t (its file name untouched). A text whose
// counts, names or references do not fit the table is refused whole: false
// with the reason in *why and t unchanged.
bool ParseLogicTable(const std::string& text, LogicTable* t, std::string* why);
// The text the writer makes; empty when the table has no code at all.
std::string FormatLogicTable(const LogicTable& t);
// Reads the named file from the local Tables folder, else the remote one.
bool ReadLogicTable(const char* fileName, LogicTable* t, std::string* why = nullptr);
// Writes the table under its file name into the local Tables folder through
// a temporary file. False for an empty table or when writing fails.
bool WriteLogicTableFile(const LogicTable& t, std::string* why = nullptr);
// The saving step of the editor: with ask the user names the file first
// ("Save Advanced Logic Table."); the table's file name becomes the name
// written. Failures post their message.
bool WriteLogicTable(LogicTable* t, bool ask);

// The catalog.
void ScanLogicTables(bool force);
// The table of that file name, exact, else in another letter case; loads it
// on first use. Null when it is not listed or cannot be read.
LogicTable* FindLogicTable(const char* name);
int LogicTableCount();
// The listed file name of entry k ("" outside the catalog).
const char* LogicTableName(int k);
// The index of the entry named exactly name, or -1.
int FindLogicTableIndex(const char* name);
// Removes the file of a listed table from the folder it was listed in.
bool RemoveLogicTableFile(const char* name);
// Pins that some row gives an output code: output pins; the rest inputs.
bool LogicColumnIsOutput(const LogicTable& t, int column);
