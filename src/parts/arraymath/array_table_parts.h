// The array parts that gather, store, tabulate and save arrays and that
// examine files: Array Data Gather, Array Data Store, Array Table with its
// table editor, Array Saver, Array Tabbed Saver and Reader, Array File CRC
// and Array File Info. Each is a module on the part module frame.
#pragma once

#include <cstdint>
#include <string>

#include "core/dispatch.h"
#include "core/part.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/module_frame.h"
#include "arrays/table_buffers.h"
#include "support/numeric_helpers.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_res.h"

inline constexpr int ARRAYDATASTORE_TYPE = 149;
inline constexpr int ARRAYTABLE_TYPE = 167;
inline constexpr int ARRAYSAVER_TYPE = 180;
inline constexpr int ARRAYTABBEDSAVER_TYPE = 246;
inline constexpr int ARRAYTABBEDREADER_TYPE = 247;
inline constexpr int ARRAYFILECRC_TYPE = 278;
inline constexpr int ARRAYDATAGATHER_TYPE = 297;
inline constexpr int ARRAYFILEINFO_TYPE = 309;

VX_MODULE_DECLARE(ArrayFileCrc)
VX_MODULE_DECLARE(ArrayFileInfo)
VX_MODULE_DECLARE(ArraySaver)
VX_MODULE_DECLARE(ArrayTabbedSaver)
VX_MODULE_DECLARE(ArrayTabbedReader)
VX_MODULE_DECLARE(ArrayTable)
int ArrayTableCreateNamed(WINDOW win, const char* name, short place);
VX_MODULE_DECLARE(ArrayDataGather)
VX_MODULE_DECLARE(ArrayDataStore)

// A save that failed: said on the standard error stream and in a message.
void ArraySaveFailed(const std::string& name);
// The savers' evaluation after the File Name pin is read: the edge of Write
// File Now with a value on Array writes through `write` (false: failed).
// True when it wrote.
bool ArraySaverStep(WINDOW win, Part* parts, int i, bool (*write)(Part*, int));
// Array File CRC, Array File Info and Array Tabbed Reader: `op` on a rising
// pin 0, the result's labels set, and a report while the part holds an array.
void ArrayFileReadPropagate(WINDOW win, Part* parts, int count, int i, bool (*op)(Part*, int, double*),
                            const char* parameterLabel, const char* dimensionLabel);

// Array Table's dialogs: the Funcgen folder's array files whose header
// reads, sorted by name (without ".arr"), shared by all workspaces.
void LoadArrayFileList(short reload);
int ArrayFileListCount();
int FindArrayFileListEntry(const std::string& name);
bool GetArrayFileListEntry(int k, std::string* name);
// Asks, then removes name + ".arr" from the Funcgen folder.
bool DeleteArrayFile(const char* name);
// The last table chosen: the proposal for a new part.
const std::string& ArrayTableName();
// Shapes the table editor takes.
bool ArrayTableEditable(int parameters, int dimensions, const int32_t sizes[]);
// The table editor: with load, on the file name (without ".arr"). True
// after OK, with name then holding the saved file's name with ".arr".
bool EditArrayTable(char* name, int size, short load);
// Cells of the table editor.
void FormatTableDouble(char* out, int size, double v);
void FormatTableSingle(char* out, int size, double v);
void FormatTableLong(char* out, int size, int32_t v);
// A cell that is not a finite number (or, for the whole-number types, not a
// whole number of 32 bits) sets *bad to how it reads and reads as empty.
double ParseTableDouble(const char* line, int* position, NumberText* bad = nullptr);
int32_t ParseTableLong(const char* line, int* position, NumberText* bad = nullptr);
std::string ParseTableText(const char* line, int* position, int width);

// The table editor's buffer, one per opening: cells of the double, whole
// number and text columns (NOVALUE, -6 and the empty text when empty).
struct ArrayTableBuffer {
  int result = 0;
  int parameters = 1, dimensions = 1;
  double doubles[TABLE_COLUMNS][TABLE_POINTS];
  int32_t longs[TABLE_COLUMNS][TABLE_POINTS];
  char texts[TABLE_COLUMNS][TABLE_POINTS][TABLE_TEXT];
  int rows = 0, columns = 0;
  std::string name;   // without ".arr"
  size_t nameRoom = 0;  // the caller's buffer: name + ".arr" must fit in it
  char dimensionLabels[2][20] = {};
  char parameterLabels[TABLE_COLUMNS][20] = {};
  char codes[TABLE_COLUMNS] = {};
  bool refreshing = false;  // controls are being set by the editor
};
void ArrayTableFillText(TXEDIT values, const ArrayTableBuffer& b);
// The row numbers beside the value text: each line that holds a row shows
// the index it is saved under (empty lines are skipped and show none).
void ArrayTableFillIndex(TXEDIT index, TXEDIT values);
std::string ArrayTableRowNumbers(const std::string& text);
// The value text read into the buffer; the note on the first cell that is
// not a number of its column's type ("" when every cell reads).
std::string ArrayTableParseText(TXEDIT values, ArrayTableBuffer& b);
// The value text as the editor shows it (1000 lines), and its reading.
std::string ArrayTableText(const ArrayTableBuffer& b);
std::string ArrayTableParseLines(const std::string& text, ArrayTableBuffer& b);

// Array Data Gather and Array Data Store.
// What tells the two apart in the body they share: input pins 0 .. inputs - 1
// come first, the array output next.
// The most one Array Data Gather or Array Data Store array may hold.
inline constexpr int64_t ARRAY_DATA_MAX_BYTES = int64_t{256} << 20;
struct ArrayDataRow {
  const ModuleRow* module;
  const char* stem;  // the settings keys' stem
  int32_t resource;  // the settings dialog
  int inputs;
  bool store;  // Array Data Store: a file name, cleared cells, one trigger mode
  void (*texts)(WINDOW win, const Part& p, Part* parts, int i, int x, int y);
};
// The part's array made from choice, choice2, shorts and colors (cells
// without value, or cleared), labelled by the second text.
bool ArrayDataMakeArray(Part* parts, int i, bool noValue);
std::string ArrayDataMemoryText(int parameters, int dimensions, const uint32_t ranges[], const char codes[]);
int ArrayDataDialog(WINDOW win, int i, const ArrayDataRow& row);
void ArrayDataDraw(WINDOW win, int i, const RCT* clip, const ArrayDataRow& row);
// The start of both Propagates: reads the inputs (rose, high and driven per
// input), makes the array of a part without one (setting *report), and
// tells whether the data trigger fires: a rise of input 2, or with gate,
// input 2 high (once a tick while the clock runs). At most 9 inputs.
bool ArrayDataTriggered(WINDOW win, Part* parts, int i, const ArrayDataRow& row, bool gate, bool rose[],
                        bool high[], bool driven[], bool* report);
