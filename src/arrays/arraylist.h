// The ArrayList store: the one process-wide table of multi-dimensional,
// multi-parameter arrays. Arrays travel on wires and sit in part slots as
// array ids (doubles at or below -999000000, issued downward, never reused).
// Records stay in creation order, so ids descend along the table and a lookup
// is a binary search; a table index is valid only until the next deletion and
// a record's address only until the next creation.
//
// Cell data is stored compactly, one contiguous buffer per parameter, cells
// of the parameter's element type (8 bytes for D down to 1 byte for C/c,
// 16..2048 bytes for the text types s..z).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/part.h"

// ---------------------------------------------------------------------------
// Element types

inline constexpr int ARRAY_TYPE_COUNT = 14;

struct ArrayTypeInfo {
  char code;
  const char* shortName;
  const char* longName;
  int32_t size;  // cell size in bytes
};

// Rows in type-chooser order: D F L S C c s t u v w x y z.
extern const ArrayTypeInfo ArrayTypeTable[ARRAY_TYPE_COUNT];

// Row of a code in ArrayTypeTable; 0 (the Double row) for an unknown code.
int ArrayTypeIndex(char code);
// Cell size of a code; 0 for an unknown code.
int ArrayTypeSize(char code);
bool ArrayIsTypeCode(char code);
bool ArrayIsTextCode(char code);     // s..z
bool ArrayIsIntegerCode(char code);  // C c S L
bool ArrayIsNumericCode(char code);  // D F L S C c

// No-value markers per element type (D holds NOVALUE itself; S, C, c have
// none; a text cell's no-value form is the empty text).
inline constexpr int32_t ARRAY_LONG_NOVALUE = -6;
inline constexpr uint32_t ARRAY_SINGLE_NOVALUE_BITS = 0xFF7FFF8Bu;
inline constexpr float ARRAY_SINGLE_NOVALUE = std::bit_cast<float>(ARRAY_SINGLE_NOVALUE_BITS);

// ---------------------------------------------------------------------------
// The record and the table

inline constexpr double ARRAY_FIRST_ID = -999000000.0;
inline constexpr int ARRAY_LABEL_SIZE = 20;  // 19 characters and a terminator
inline constexpr int ARRAY_MAX_OP_DIMS = 32;  // operations refuse 32 dimensions or more

struct ArrayLabel {
  char text[ARRAY_LABEL_SIZE];
};

struct ArrayRecord {
  double id = 0.0;
  uint16_t changeCount = 0;
  int16_t parameters = 0;
  int16_t dimensions = 0;
  int32_t elementCount = 0;
  std::vector<int32_t> sizes;                 // one per dimension
  std::vector<char> types;                    // one code per parameter
  std::vector<std::vector<unsigned char>> data;  // one buffer per parameter
  std::vector<ArrayLabel> parameterLabels;
  std::vector<ArrayLabel> dimensionLabels;
  uint32_t checksum = 0;
  // CRC from 0 of each parameter's first cellCrcCount cells, as of the last
  // checksum (-1: none), so an append re-reads only the new cells.
  std::vector<uint32_t> cellCrcs;
  int32_t cellCrcCount = -1;
};

namespace arraylist_detail {
// The table itself; use the functions below.
extern std::vector<ArrayRecord> records;
// The id the next creation will get; live ids lie in (nextId, ARRAY_FIRST_ID].
extern double nextId;
bool CheckCellFailed(int tableIndex, int element, int param);
bool IsLiveId(double value);
}  // namespace arraylist_detail

// Records in use (indices 0 .. ArrayListCount() - 1).
inline int ArrayListCount() { return static_cast<int>(arraylist_detail::records.size()); }
// Record at a table index; not checked.
inline ArrayRecord& ArrayRecordAt(int tableIndex) {
  return arraylist_detail::records[static_cast<size_t>(tableIndex)];
}
// The id the next creation will get.
double ArrayNextId();

// Largest number of bytes one array may hold over all its parameters. Shapes
// from files, wires and settings are checked against it in 64-bit arithmetic
// before anything is allocated.
int64_t ArraySizeCap();
void ArraySetSizeCap(int64_t bytes);
// Checks a shape without allocating: known codes, counts that fit the record,
// non-negative sizes, an element count within 32 bits and a byte total within
// the cap. *elements and *bytes (either may be null) receive the totals.
bool ArrayShapeFits(int parameters, int dimensions, const int32_t sizes[], const char codes[],
                    int64_t* elements = nullptr, int64_t* bytes = nullptr);

// ---------------------------------------------------------------------------
// Lookup by id

// True when value names a live array. *index is the caller's cached table
// index: tried first, and written only on success.
bool ArrayFind(double value, uint32_t* index);
bool ArrayFind(double value, int* index);
// Inline so that the values of every propagation, which are nearly never
// ids, are refused by two comparisons (NaN fails both).
inline bool IsArray(double value) {
  return value <= ARRAY_FIRST_ID && value > arraylist_detail::nextId && arraylist_detail::IsLiveId(value);
}
// The array's checksum (the wire hash of an array value); 0 for a non-array.
uint32_t ArrayChecksumOf(double value);

// ---------------------------------------------------------------------------
// Creation, resizing, deletion

// Table index of a new record, or -1. New cells are zero bytes.
int ArrayNew(int parameters, int dimensions, const int32_t sizes[], const char codes[]);
// Makes an array in slot 0..15 of part partIndex. A slot in use frees ALL the
// part's arrays first.
bool ArrayNewPartArray(Part* parts, int partIndex, int slot, int parameters, int dimensions,
                       const int32_t sizes[], const char codes[]);
bool ArrayNewPartArray3(Part* parts, int partIndex, int slot, int parameters, int dimensions,
                        int32_t size0, int32_t size1, int32_t size2, const char codes[]);
// Keeps the cells when only the last dimension's size changes (new cells get
// the number 0); otherwise rebuilds the record empty under the same id. On
// failure the record is left exactly as it was.
bool ArrayResize(int tableIndex, int parameters, int dimensions, const int32_t sizes[],
                 const char codes[]);
bool ArrayResizePartArray(Part* parts, int partIndex, int slot, int parameters, int dimensions,
                          const int32_t sizes[], const char codes[]);
// Room for `elements` cells in every parameter buffer without changing the
// shape, so that growing the last dimension one step at a time by ArrayResize
// copies nothing until the room is used up. False when the room would pass
// the size cap or cannot be had; the cells and the shape never change.
bool ArrayReserve(int tableIndex, int64_t elements);
void ArrayDelete(int tableIndex);
// Deletes every live array named in the part's 16 slots and zeroes those
// slots; other slot values are left alone. Always true.
bool ArrayFreePartArrays(Part* parts, int partIndex);
// Text cells emptied, numeric cells 0, then ArrayChanged.
bool ArrayClear(double value);
// Raises the change counter (1 .. 30001, then 0) and recomputes the checksum.
uint32_t ArrayChanged(int tableIndex);
// Same result as ArrayChanged for an owner that only wrote cells from
// firstNew on since the last checksum (an array grown at its end): the cells
// before it are not read again, so the cost follows the change.
uint32_t ArrayChangedFrom(int tableIndex, int32_t firstNew);
bool ArrayChangedById(double value);
// Start-up: the 3x3 identity (-999000000) and the 4x4 identity (-999000001).
bool ArrayListInit();
// Empties the store, restarts ids at -999000000 and restores the default
// size cap (the state before ArrayListInit).
void ArrayListResetForTests();
// Walks every part's slots (and the interior parts of parts that carry a
// circuit); posts a message for the first slot that names no live array.
bool ArrayValidatePartSlots(Part* parts, int count, int level);

// ---------------------------------------------------------------------------
// Per-record accessors by table index; not checked (callers check first).

int ArrayElementSize(int tableIndex, int param);
bool ArrayIsTextParameter(int tableIndex, int param);
bool ArrayIsIntegerParameter(int tableIndex, int param);
int ArrayTextLength(int tableIndex, int param);
// Address of text cell (element, param); null for a parameter that is not text.
char* ArrayTextCell(int tableIndex, int element, int param);
int ArrayParameterCountAt(int tableIndex);
int ArrayDimensionCountAt(int tableIndex);
int ArrayDimensionSizeAt(int tableIndex, int dim);
char ArrayTypeCodeAt(int tableIndex, int param);
int ArrayElementCountAt(int tableIndex);
// Raw cell buffer of a parameter, for loops over one type.
inline unsigned char* ArrayParameterData(int tableIndex, int param) {
  return ArrayRecordAt(tableIndex).data[static_cast<size_t>(param)].data();
}
template <class T>
T* ArrayParameterDataAs(int tableIndex, int param) {
  return reinterpret_cast<T*>(ArrayParameterData(tableIndex, param));
}

// True when the cell exists; otherwise posts one of the six "Memory Error: "
// messages (at most one per operation, see ArrayOperationScope).
inline bool ArrayCheckCell(int tableIndex, int element, int param) {
  const auto& recs = arraylist_detail::records;
  if (tableIndex >= 0 && static_cast<size_t>(tableIndex) < recs.size()) {
    const ArrayRecord& r = recs[static_cast<size_t>(tableIndex)];
    if (param >= 0 && param < r.parameters && element >= 0 && element < r.elementCount) return true;
  }
  return arraylist_detail::CheckCellFailed(tableIndex, element, param);
}

// An array operation: while one is open, the cell check posts only its first
// failure, so a loop over many bad cells shows one message. Scopes nest.
void ArrayOperationBegin();
void ArrayOperationEnd();
struct ArrayOperationScope {
  ArrayOperationScope() { ArrayOperationBegin(); }
  ~ArrayOperationScope() { ArrayOperationEnd(); }
  ArrayOperationScope(const ArrayOperationScope&) = delete;
  ArrayOperationScope& operator=(const ArrayOperationScope&) = delete;
};

// The rest of the store's interface lives in the headers below.
#include "arrays/array_shape.h"     // IWYU pragma: export
#include "arrays/element_access.h"  // IWYU pragma: export
#include "arrays/multi_index.h"     // IWYU pragma: export
