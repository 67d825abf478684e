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
#include "toolkit/xvt.h"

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
